/*
 * Turns argv into text and file names, refusing what can't be turned back into the same bytes.
 * Both functions decode, encode again and compare; the second works on text from the first.
 */
#include "command_line.h"

#include "credentials.h"

#include "session/locale_encoding.h"

#include <QFile>

namespace r14::tool {

using r14::session::fromLocaleEncoding;
using r14::session::toLocaleEncoding;

QStringList decodedArguments(int argc, char** argv, int first)
{
    QStringList args;
    for (int i = first; i < argc; ++i) {
        const QByteArrayView bytes(argv[i]);
        QString text = fromLocaleEncoding(bytes);
        if (toLocaleEncoding(text) != bytes) {
            throw UsageError(
                QStringLiteral("argument %1 is not valid text in the locale's character encoding")
                    .arg(i));
        }
        args << text;
    }
    return args;
}

QString fileNameArgument(const QString& option, const QString& value)
{
    // decodedArguments took the bytes whole: encoding the text gives them back.
    const QByteArray bytes = toLocaleEncoding(value);
    // Under a Latin-1 locale é is the single byte E9, which isn't UTF-8: it decodes to U+FFFD,
    // encodes as EF BF BD and so fails the comparison.
    QString name = QFile::decodeName(bytes);
    if (QFile::encodeName(name) != bytes)
        throw UsageError(
            QStringLiteral(
                "%1: the file name %2 is not UTF-8, the encoding file names are written in")
                .arg(option, value));
    return name;
}

} // namespace r14::tool
