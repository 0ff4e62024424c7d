// The host's settings text ("NAME=value" lines) on any bytes: the library's reader agrees with
// a plain reading (lines split at CR, LF or CR LF; the first line whose part before its first
// '=' is the name, in any case, gives the rest of the line), for the names the library reads
// and for a name taken from the input. The 8-bit entry point reads the same bytes (UTF-8 in the
// C locale) as a plain decoding does, to the last byte.

#include "fuzz_support.h"

#include "host/settings_text.h"

#include <QRegularExpression>

namespace {

QString plainValue(const QString& text, const QString& name)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : text.split(lineBreak)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace r14::fuzz;
    const QString text = textOf(data, size);
    const r14::host::SettingsText settings = r14::host::SettingsText::fromText(text);

    QStringList names = {QStringLiteral("SERVER NAME"), QStringLiteral("USER NAME"),
                         QStringLiteral("PASSWORD"), QStringLiteral("DEFAULT COMPANY")};
    const qsizetype eq = text.indexOf(u'=');
    if (eq > 0)
        names.append(text.left(eq).section(QRegularExpression(QStringLiteral("[\r\n]")), -1));
    for (const QString& name : names) {
        const QString got = settings.value(name);
        const QString expected = plainValue(text, name);
        require(got == expected, "the settings reader agrees with a plain reading", [&] {
            return QStringLiteral("%1: got '%2', expected '%3'").arg(name, got, expected);
        });
    }

    // The C locale reads as UTF-8: the 8-bit entry point keeps every byte that is no valid
    // sequence as U+FFFD, a sequence cut short by the text's end too, as a plain decoding does.
    const QByteArray bytes = bytesOf(data, size); // nul-terminated, as a host hands it over
    const QStringList fromAnsi = r14::host::SettingsText::fromAnsi(bytes.constData()).lines();
    const QStringList plain =
        r14::host::SettingsText::fromText(QString::fromUtf8(bytes.constData())).lines();
    require(fromAnsi == plain, "the 8-bit entry point decodes every byte", [&] {
        return QStringLiteral("got '%1', expected '%2'").arg(fromAnsi.join(u'|'), plain.join(u'|'));
    });
    return 0;
}
