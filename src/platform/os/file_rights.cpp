// What an open file does the same way on both systems: only closing its descriptor differs.
#include "platform/os/file_rights.h"

#include <utility>

namespace r14::os {

OpenFile::~OpenFile()
{
    close();
}

OpenFile::OpenFile(OpenFile&& other) noexcept
    : m_handle(std::exchange(other.m_handle, -1))
{
}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_handle = std::exchange(other.m_handle, -1);
    }
    return *this;
}

} // namespace r14::os
