#pragma once

// What every fuzz target shares: the input as text, and properties that stop the run.
// A property that fails aborts, so libFuzzer keeps the input as a crash file and prints its
// path; the message says which property and on what.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace r14::fuzz {

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QString textOf(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

[[noreturn]] inline void propertyFailed(const char* property, const QString& detail)
{
    std::fprintf(stderr, "property failed: %s\n%s\n", property, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

// Checks one property of the code under test; `detail` is built only when it fails.
template <typename Detail>
void require(bool holds, const char* property, Detail&& detail)
{
    if (!holds)
        propertyFailed(property, detail());
}

} // namespace r14::fuzz
