#include "host/host_error.h"

#include "session/locale_encoding.h"

namespace r14::host {

QByteArray hostMessage(const QString& message)
{
    if (message.size() <= kMaxHostMessage)
        return r14::session::toLocaleEncoding(message);
    static constexpr QLatin1StringView gap(" [...] ");
    const qsizetype tail = kMaxHostMessage / 4;
    qsizetype head = kMaxHostMessage - tail - gap.size();
    qsizetype from = message.size() - tail;
    // Never between the halves of a surrogate pair.
    if (message.at(head - 1).isHighSurrogate())
        --head;
    if (message.at(from).isLowSurrogate())
        ++from;
    return r14::session::toLocaleEncoding(message.left(head) + gap + message.mid(from));
}

} // namespace r14::host
