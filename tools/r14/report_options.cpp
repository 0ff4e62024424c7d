/*
 * Turns the words after the command name into a ParsedReportOptions, and holds the usage text that
 * describes them. One loop reads the words from left to right; small lambdas take an option's
 * values and move the index past them. The first problem ends the parse with a message in the
 * result, so the caller tests help and error before it uses the options. Checks that involve
 * several options wait until the loop is over, because options may come in any order. Nothing is
 * opened or connected here: file names and the output pattern are only stored for
 * runReportCommand.
 */
#include "report_options.h"

#include "command_line.h"
#include "relative_dates.h"

#include <QTime>

namespace r14::tool {

namespace {

// The whole text must be a decimal number that fits 64 bits. "12.5", "12a", an empty text or a
// number too large gives nullopt instead of a shortened value, while "-5" is accepted.
std::optional<qint64> parseWhole(const QString& text) {
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

}  // namespace

// The day comes first when slashes are used: "03/04/2024" is 3 April. A day that does not exist,
// such as 31/02/2024, fails both formats and gives nullopt.
std::optional<QDate> parseCliDate(const QString& text) {
    for (const char* format : {"dd/MM/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(text.trimmed(), QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

// Tries the forms with a time first, then a date alone, for which `endOfDay` chooses the time.
// "15/03/2024" becomes 00:00:00 of that day as the start of a range and 23:59:59 as its end, so
// the last day is covered whole.
std::optional<QDateTime> parseCliDateTime(const QString& text, bool endOfDay) {
    const QString t = text.trimmed();
    for (const char* format : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "yyyy-MM-dd HH:mm:ss",
                               "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid())
            return dt;
    }
    if (const auto d = parseCliDate(t))
        return QDateTime(*d, endOfDay ? QTime(23, 59, 59) : QTime(0, 0, 0));
    return std::nullopt;
}

// `today` is the day that words such as "yesterday" are counted from. `requireOutput` is false for
// the command that can write to standard output. When an option is repeated the later one normally
// replaces the earlier, but --hide adds up.
ParsedReportOptions parseReportOptions(const QStringList& args, bool requireOutput, const QDate& today) {
    ParsedReportOptions result;
    ReportOptions& o = result.options;
    // Returns a copy of the result, which still carries the options read before the problem. A
    // non-empty error is what tells the caller not to use them.
    auto fail = [&result](const QString& message) {
        result.error = message;
        return result;
    };

    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // The values an option takes, or nothing when the arguments run out.
        auto values = [&](int count) -> std::optional<QStringList> {
            // The last value would stand at i + count, so that index must exist. With three words
            // and i = 1, one value fits and two do not. On failure i stays where it is.
            if (i + count >= args.size())
                return std::nullopt;
            QStringList v = args.mid(i + 1, count);
            // Leaves i on the last value taken, and the loop's ++i then reaches the next option.
            // The lambda must therefore run just once for each option.
            i += count;
            return v;
        };
        auto wholeOption = [&](qint64& target) -> bool {
            const auto v = values(1);
            if (!v)
                return false;
            // The target is written only after the number has been read, so a bad value leaves the
            // default in place. A missing value and an unreadable one both return false and share
            // the caller's message.
            const auto n = parseWhole(v->first());
            if (!n)
                return false;
            target = *n;
            return true;
        };

        try {
            // The credential options get the first claim on each word; a true result ends the work
            // on it. Their UsageError is turned into an error text, so callers meet bad arguments
            // in one form only.
            if (takeCredentialOption(args, i, o.credentials))
                continue;
        } catch (const UsageError& e) {
            return fail(QString::fromUtf8(e.what()));
        }
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            // Returns at once, before the checks for required options, so --help works alone. A
            // bad option standing before it still wins, and one after it is not read.
            result.help = true;
            return result;
        } else if (arg == QLatin1String("--db")) {
            const auto v = values(1);
            if (!v)
                return fail(QStringLiteral("--db needs a database file"));
            try {
                o.database = fileNameArgument(arg, v->first());
            } catch (const UsageError& e) {
                return fail(QString::fromUtf8(e.what()));
            }
            // This check reports by its return text instead of an exception; an empty text means
            // the name is accepted.
            if (const QString refusal = lineBreakRefusal(arg, o.database); !refusal.isEmpty())
                return fail(refusal);
        } else if (arg == QLatin1String("--settings")) {
            const auto v = values(1);
            if (!v)
                return fail(QStringLiteral("--settings needs a file in the host's settings format"));
            o.settingsFile = v->first();
        } else if (arg == QLatin1String("-o") || arg == QLatin1String("--output")) {
            const auto v = values(1);
            if (!v)
                return fail(QStringLiteral("%1 needs a file name").arg(arg));
            try {
                // The name is kept with its placeholders. runReportCommand expands them later,
                // when the production line and the dates are settled.
                o.output = fileNameArgument(arg, v->first());
            } catch (const UsageError& e) {
                return fail(QString::fromUtf8(e.what()));
            }
        } else if (arg == QLatin1String("--line")) {
            // Read into a local because o.line is optional: left unset, it makes chooseLine take
            // the first line open to the user.
            qint64 line = 0;
            if (!wholeOption(line))
                return fail(QStringLiteral("--line needs a production line id (a whole number)"));
            o.line = line;
        } else if (arg == QLatin1String("--family")) {
            if (!wholeOption(o.family))
                return fail(QStringLiteral("--family needs a family code (a whole number)"));
        } else if (arg == QLatin1String("--qualification")) {
            if (!wholeOption(o.qualification))
                return fail(QStringLiteral("--qualification needs a qualification code (a whole number)"));
        } else if (arg == QLatin1String("--packing-list")) {
            if (!wholeOption(o.packingList))
                return fail(QStringLiteral("--packing-list needs a packing-list number (a whole number)"));
        } else if (arg == QLatin1String("--order")) {
            if (!wholeOption(o.order))
                return fail(QStringLiteral("--order needs an order number (a whole number)"));
        } else if (arg == QLatin1String("--slaughter")
                   && i + 1 < args.size() && relativeDateRange(args.at(i + 1), today)) {
            // The condition above has already resolved this same word, so both the value and the
            // range exist here. Text that is not one of the words falls through to the next
            // branch, which expects two dates.
            const DateRange range = *relativeDateRange(values(1)->first(), today);
            o.slaughterFilter = true;
            o.slaughterFrom = range.first;
            o.slaughterTo = range.second;
        } else if (arg == QLatin1String("--slaughter")) {
            const auto v = values(2);
            // When fewer than two values are left, v is empty and both dates become nullopt, so
            // the one test below covers missing and unreadable dates.
            const auto from = v ? parseCliDate(v->at(0)) : std::nullopt;
            const auto to = v ? parseCliDate(v->at(1)) : std::nullopt;
            if (!from || !to)
                return fail(QStringLiteral("--slaughter needs two dates FROM TO (dd/mm/yyyy or yyyy-mm-dd) or one of %1")
                                .arg(QLatin1String(relativeDateWords())));
            o.slaughterFilter = true;
            o.slaughterFrom = from;
            o.slaughterTo = to;
        } else if (arg == QLatin1String("--no-slaughter-filter")) {
            // Clears only the flag and keeps the dates. A later --slaughter switches the filter on
            // again.
            o.slaughterFilter = false;
        } else if (arg == QLatin1String("--loading")) {
            const auto v = values(2);
            // A date and time written with a space must arrive as one quoted word; the "T" forms
            // need no quotes. With plain dates, 01/03/2024 02/03/2024 runs from 1 March 00:00:00
            // to 2 March 23:59:59.
            const auto from = v ? parseCliDateTime(v->at(0), false) : std::nullopt;
            const auto to = v ? parseCliDateTime(v->at(1), true) : std::nullopt;
            if (!from || !to)
                return fail(QStringLiteral(
                    "--loading needs two date-times FROM TO (dd/mm/yyyy [hh:mm[:ss]] or yyyy-mm-dd[Thh:mm[:ss]])"));
            o.loadingFilter = true;
            // Both ends must be set together: filterOf tests only loadingFrom and then reads
            // loadingTo as well.
            o.loadingFrom = from;
            o.loadingTo = to;
        } else if (arg == QLatin1String("--no-loading-filter")) {
            o.loadingFilter = false;
        } else if (arg == QLatin1String("--sif")) {
            const auto v = values(1);
            if (!v)
                return fail(QStringLiteral("--sif needs a SIF number (0 for all)"));
            o.sif = v->first();
        } else if (arg == QLatin1String("--sort")) {
            const auto v = values(1);
            // The numbers are cast to ShippingQuartersOrdering in filterOf, so they must keep
            // matching the values of that enum.
            if (v && v->first() == QLatin1String("sequence"))
                o.sort = 0;
            else if (v && v->first() == QLatin1String("loading-time"))
                o.sort = 1;
            else
                return fail(QStringLiteral("--sort takes sequence or loading-time"));
        } else if (arg == QLatin1String("--hide")) {
            const auto v = values(1);
            if (!v)
                return fail(QStringLiteral("--hide needs a list of columns: chamber,conforme,time,weight"));
            // Empty parts are skipped, so "chamber,,time" hides two columns. Each name only
            // switches a column off, which is why several --hide options add up.
            for (const QString& column : v->first().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString c = column.trimmed();
                if (c == QLatin1String("chamber"))
                    o.showChamber = false;
                else if (c == QLatin1String("conforme"))
                    o.showConforme = false;
                else if (c == QLatin1String("time"))
                    o.showTime = false;
                else if (c == QLatin1String("weight"))
                    o.showWeight = false;
                else
                    return fail(QStringLiteral("--hide: unknown column '%1' (chamber, conforme, time, weight)").arg(c));
            }
        } else if (arg == QLatin1String("--pdfa")) {
            o.pdfA = true;
        } else if (arg == QLatin1String("--progress")) {
            o.progress = true;
        } else if (arg == QLatin1String("--csv-profile")) {
            const auto v = values(1);
            if (v && v->first() == QLatin1String("rfc4180"))
                o.csvExcelBrazil = false;
            else if (v && v->first() == QLatin1String("excel-br"))
                o.csvExcelBrazil = true;
            else
                return fail(QStringLiteral("--csv-profile takes rfc4180 or excel-br"));
        } else if (arg == QLatin1String("--no-legend")) {
            o.showLegend = false;
        } else if (arg == QLatin1String("--company")) {
            const auto v = values(1);
            bool ok = false;
            // `ok` stays false when there is no value, so the test below catches both a missing
            // and an unreadable code.
            const double c = v ? v->first().toDouble(&ok) : 0.0;
            if (!ok)
                return fail(QStringLiteral("--company needs a company code (a number)"));
            o.company = c;
        } else {
            // A stray word without dashes ends here too, since no option takes free arguments.
            return fail(QStringLiteral("unknown option '%1'").arg(arg));
        }
    }

    // Together with the next check this leaves exactly one source set. runReportCommand relies on
    // that: an empty settingsFile means the database file and credentials are used.
    if (o.database.isEmpty() && o.settingsFile.isEmpty())
        return fail(QStringLiteral("--db FILE is required (or --settings FILE)"));
    if (!o.database.isEmpty() && !o.settingsFile.isEmpty())
        return fail(QStringLiteral("give either --db FILE or --settings FILE"));
    // For csv an empty output is valid and sends the rows to standard output.
    if (requireOutput && o.output.isEmpty())
        return fail(QStringLiteral("-o FILE is required"));
    return result;
}

// The three texts go in through a single arg() call, so a "%" sign inside one of them would not be
// taken for a marker. The credential help is appended afterwards for the same reason. The brackets
// around -o for csv mirror `requireOutput`, and xlsx gets an empty third text. A new option needs
// its line here as well as its branch in the parser.
QString reportOptionsUsage(const QString& command) {
    return QStringLiteral(
               "usage: r14 %1 --db FILE | --settings FILE [filters] %2\n"
               "\n"
               "  --db FILE                  the embedded database file (the embedded driver)\n"
               "  --settings FILE            the host's settings text (SERVER NAME=, USER NAME=,\n"
               "                             PASSWORD=, DEFAULT COMPANY= lines), connected with\n"
               "                             the deployment settings' driver (r14quartos.conf,\n"
               "                             R14_DRIVER); it holds the user and password\n"
               "  -o NAME                    the output file; {line}, {from} and {to} in its name\n"
               "                             become the production line and the first and last\n"
               "                             slaughter day (yyyy-mm-dd; the loading days without\n"
               "                             a slaughter filter, \"all\" without either)\n"
               "\n"
               "Filters (defaults are the report window's):\n"
               "  --line ID                  production line (default: the first line offered)\n"
               "  --family N                 product family; its quarter group is reported (0 = all)\n"
               "  --slaughter FROM TO        slaughter dates, dd/mm/yyyy or yyyy-mm-dd (default: today)\n"
               "  --slaughter WORD           today, yesterday, month (the 1st to today) or last-month;\n"
               "                             whole days of this machine's local time (TZ), 00:00:00\n"
               "                             to 23:59:59, counted from the date the command starts\n"
               "  --no-slaughter-filter      no slaughter-date filter\n"
               "  --loading FROM TO          loading date-times (default: the server's current time)\n"
               "  --no-loading-filter        no loading-date filter\n"
               "  --qualification N          qualification (0 = all)\n"
               "  --packing-list N           packing list (0 = none)\n"
               "  --order N                  order (0 = all)\n"
               "  --sif TEXT                 SIF of origin (0 = all)\n"
               "  --sort sequence|loading-time   order of the lines inside a lot\n"
               "  --hide chamber,conforme,time,weight   leave optional columns out\n"
               "  --no-legend                no legend\n"
               "  --company N                current company of the session\n"
               "%3")
               .arg(command,
                    command == QLatin1String("csv") ? QStringLiteral("[-o OUT.csv]") : QStringLiteral("-o OUT.%1").arg(command),
                    command == QLatin1String("csv")
                        ? QStringLiteral("  --csv-profile rfc4180|excel-br   rfc4180 (default): \",\" and the column names;\n"
                                         "                             excel-br: \";\", a UTF-8 byte-order mark, decimal\n"
                                         "                             commas, dd/mm/yyyy, the printed headings\n")
                        : command == QLatin1String("pdf")
                        ? QStringLiteral("  --progress                 progress lines on standard error when it is not a\n"
                                         "                             terminal (on a terminal one line is always redrawn)\n"
                                         "  --pdfa                     PDF/A-2b for archiving (XMP metadata, sRGB output intent)\n")
                        : QString())
        + QString::fromLatin1(credentialOptionsUsage());
}

}  // namespace r14::tool
