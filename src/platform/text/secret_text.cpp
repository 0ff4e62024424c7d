#include "platform/text/secret_text.h"

#include <cstddef>

namespace r14::text {

namespace {

// Written through a volatile pointer: the compiler may not drop stores to memory that is freed
// right after them.
void overwrite(void* start, std::size_t bytes)
{
    volatile unsigned char* p = static_cast<volatile unsigned char*>(start);
    for (std::size_t i = 0; i < bytes; ++i)
        p[i] = 0;
}

// The whole allocation behind the object's characters, shared or not.
template<typename T>
void overwriteBuffer(QArrayDataPointer<T>& data)
{
    if (!data.isMutable())
        return;
    T* start = data.data() - data.freeSpaceAtBegin();
    overwrite(start, std::size_t(data.constAllocatedCapacity()) * sizeof(T));
}

template<typename Text>
bool wipeIfAlone(Text& text)
{
    const bool alone = !text.data_ptr().isShared() || !text.data_ptr().isMutable();
    if (alone)
        overwriteBuffer(text.data_ptr());
    text = Text();
    return alone;
}

} // namespace

void wipe(QString& text)
{
    overwriteBuffer(text.data_ptr());
    text = QString();
}

void wipe(QByteArray& bytes)
{
    overwriteBuffer(bytes.data_ptr());
    bytes = QByteArray();
}

void wipe(QStringList& texts)
{
    for (QString& text : texts)
        overwriteBuffer(text.data_ptr());
    texts = QStringList();
}

bool wipeUnlessShared(QString& text)
{
    return wipeIfAlone(text);
}

bool wipeUnlessShared(QByteArray& bytes)
{
    return wipeIfAlone(bytes);
}

} // namespace r14::text
