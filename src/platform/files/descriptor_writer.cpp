#include "platform/files/descriptor_writer.h"

#include "platform/files/file_error.h"
#include "platform/os/descriptor_io.h"

#include <cerrno>

namespace r14::files {

namespace {

// Below this a write waits in the buffer; what is larger goes to the descriptor at once.
constexpr qsizetype kBufferSize = 64 * 1024;

} // namespace

DescriptorWriter::DescriptorWriter(int fd, const QString& name)
    : m_fd(fd)
    , m_name(name)
{
    m_buffer.reserve(kBufferSize);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

DescriptorWriter::~DescriptorWriter() = default;

qint64 DescriptorWriter::readData(char*, qint64)
{
    return -1;
}

qint64 DescriptorWriter::writeData(const char* data, qint64 size)
{
    if (m_errno != 0)
        return -1;
    if (m_buffer.size() + size > kBufferSize && !drain())
        return -1;
    if (size >= kBufferSize)
        return send(data, size) ? size : -1;
    m_buffer.append(data, size);
    return size;
}

void DescriptorWriter::writeAll(QByteArrayView bytes)
{
    if (writeData(bytes.data(), bytes.size()) != bytes.size())
        throwFailure();
}

void DescriptorWriter::finish()
{
    if (m_errno == 0)
        drain();
    if (m_errno != 0)
        throwFailure();
}

bool DescriptorWriter::drain()
{
    const bool ok = send(m_buffer.constData(), m_buffer.size());
    m_buffer.clear();
    return ok;
}

bool DescriptorWriter::send(const char* data, qint64 size)
{
    // A write may stop short (a disk filling up, a file-size limit): the next one says why.
    while (size > 0) {
        const qint64 n = r14::os::writeToDescriptor(m_fd, data, size);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            // Nothing written and no error given: the file system has no room left.
            m_errno = n < 0 ? errno : ENOSPC;
            setErrorString(systemReason(m_errno));
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

void DescriptorWriter::throwFailure() const
{
    throw FileError::ofErrno(m_name, m_errno);
}

} // namespace r14::files
