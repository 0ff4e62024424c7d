#include "session/locale_encoding.h"

#include "platform/os/code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>
#include <utility>

namespace r14::session {

// Only Qt's own codecs: a Qt built with ICU would take any other name too, and encode what a
// code page cannot hold as its substitute control character instead of "?", so the same
// text would give other bytes than on a Qt without ICU (Windows).
QString decodeFrom(QByteArrayView bytes, const char* codeset)
{
    // Stateless: the bytes are the whole text, so a sequence its end cuts short is invalid and
    // decodes to U+FFFD; a decoder that keeps state would hold it back for more input that
    // never comes, and the text would lose it.
    if (const auto own = QStringConverter::encodingForName(codeset))
        return QStringDecoder(*own, QStringConverter::Flag::Stateless).decode(bytes);
    // The fallback only when it is the answer: the text may hold a password (the host's
    // settings), and a decoded copy made for nothing would be freed with it.
    if (std::optional<QString> text = r14::os::decodeCodePage(bytes, codeset))
        return std::move(*text);
    return QString::fromUtf8(bytes);
}

QByteArray encodeTo(const QString& text, const char* codeset)
{
    if (const auto own = QStringConverter::encodingForName(codeset))
        return QStringEncoder(*own).encode(text);
    if (std::optional<QByteArray> bytes = r14::os::encodeCodePage(text, codeset))
        return std::move(*bytes);
    return text.toUtf8();
}

QString fromLocaleEncoding(QByteArrayView bytes)
{
    return decodeFrom(bytes, r14::os::systemCodePage().constData());
}

QByteArray toLocaleEncoding(const QString& text)
{
    return encodeTo(text, r14::os::systemCodePage().constData());
}

} // namespace r14::session
