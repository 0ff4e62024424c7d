// The command line of `r14 pdf` and `r14 csv` on any arguments (the input split at line
// breaks): a parse gives options or a message, never both and never neither; a date or
// date-time it accepts, written in the report's own format, reads back the same.

#include "fuzz_support.h"

#include "report_options.h"

#include <QDateTime>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace r14::fuzz;
    const QString text = textOf(data, size);
    const QStringList args = text.split(u'\n');
    // Options naming files are read from the disk: leave them out, a fuzzer's path could be
    // a device that never ends.
    for (const QString& arg : args) {
        if (arg.startsWith(QLatin1String("--password-file")))
            return 0;
    }

    for (const bool requireOutput : {false, true}) {
        const r14::tool::ParsedReportOptions parsed = r14::tool::parseReportOptions(args, requireOutput);
        if (parsed.help)
            continue;
        if (parsed.error.isEmpty()) {
            const r14::tool::ReportOptions& o = parsed.options;
            require(!requireOutput || !o.output.isEmpty(), "an accepted command line has its output",
                    [&] { return args.join(u' '); });
        }
    }

    for (const QString& arg : args) {
        if (const std::optional<QDate> date = r14::tool::parseCliDate(arg)) {
            const QString written = date->toString(QStringLiteral("dd/MM/yyyy"));
            const std::optional<QDate> again = r14::tool::parseCliDate(written);
            require(again && *again == *date, "an accepted date reads back", [&] { return arg + QLatin1String(" -> ") + written; });
        }
        for (const bool endOfDay : {false, true}) {
            if (const std::optional<QDateTime> when = r14::tool::parseCliDateTime(arg, endOfDay)) {
                const QString written = when->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
                const std::optional<QDateTime> again = r14::tool::parseCliDateTime(written, endOfDay);
                require(again && *again == *when, "an accepted date-time reads back",
                        [&] { return arg + QLatin1String(" -> ") + written; });
            }
        }
    }
    return 0;
}
