#include "host/host_error.h"

#include "host/r14quartos.h"

#include "platform/os/structured_exception.h"
#include "session/locale_encoding.h"

#include <algorithm>
#include <cstring>

namespace r14::host {

namespace {

// Plain arrays: the texts must stay where the host's handler finds them after the raise, and a
// thread's copy needs no destructor (none runs reliably for a library unloaded before its
// threads end). An 8-bit code page takes at most three bytes for a UTF-16 unit (UTF-8).
struct KeptFailure
{
    char16_t wide[kMaxHostMessage + 1];
    std::size_t wideLength;
    char narrow[3 * kMaxHostMessage + 1];
    std::size_t narrowLength;
};

thread_local KeptFailure t_failure;

} // namespace

QString hostText(const QString& message)
{
    if (message.size() <= kMaxHostMessage)
        return message;
    static constexpr QLatin1StringView gap(" [...] ");
    const qsizetype tail = kMaxHostMessage / 4;
    qsizetype head = kMaxHostMessage - tail - gap.size();
    qsizetype from = message.size() - tail;
    // Never between the halves of a surrogate pair.
    if (message.at(head - 1).isHighSurrogate())
        --head;
    if (message.at(from).isLowSurrogate())
        ++from;
    return message.left(head) + gap + message.mid(from);
}

QByteArray hostMessage(const QString& message)
{
    return r14::session::toLocaleEncoding(hostText(message));
}

void keepFailure(const QString& message)
{
    const QString text = hostText(message);
    const QByteArray bytes = r14::session::toLocaleEncoding(text);
    KeptFailure& kept = t_failure;
    kept.wideLength = std::size_t(std::min<qsizetype>(text.size(), kMaxHostMessage));
    std::memcpy(kept.wide, text.utf16(), kept.wideLength * sizeof(char16_t));
    kept.wide[kept.wideLength] = u'\0';
    kept.narrowLength = std::min(std::size_t(bytes.size()), sizeof kept.narrow - 1);
    std::memcpy(kept.narrow, bytes.constData(), kept.narrowLength);
    kept.narrow[kept.narrowLength] = '\0';
}

void raiseKeptFailure()
{
    const KeptFailure& kept = t_failure;
    if (r14::os::raisesStructuredExceptions())
        r14::os::raiseStructuredException(R14QUARTOS_FAILURE_CODE, kept.wide, kept.wideLength, kept.narrow, kept.narrowLength);
    throw HostError(kept.narrow);
}

} // namespace r14::host
