#include "session/locale_encoding.h"

#include "platform/os/code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace r14::session {

QString decodeFrom(QByteArrayView bytes, const char* codeset)
{
    QStringDecoder decoder(codeset);
    if (decoder.isValid())
        return decoder.decode(bytes);
    return r14::os::decodeCodePage(bytes, codeset).value_or(QString::fromUtf8(bytes));
}

QByteArray encodeTo(const QString& text, const char* codeset)
{
    QStringEncoder encoder(codeset);
    if (encoder.isValid())
        return encoder.encode(text);
    return r14::os::encodeCodePage(text, codeset).value_or(text.toUtf8());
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
