/*
 * Creates the demo database in three steps: parse reads the words into ParsedArgs, targetRefusal
 * looks at the output path, and createDemoDatabase does the writing. The first two steps finish
 * before any database is created, so bad input ends with exit code 2 and leaves an existing file
 * untouched. Later failures arrive as exceptions and are turned into exit codes in
 * runDemoDbCommand.
 */
#include "demo_db_command.h"

#include "command_line.h"
#include "credentials.h"

#include "hostdb/demo_database.h"
#include "hostdb/sqlite_util.h"
#include "platform/files/file_error.h"
#include "platform/files/replacing_file.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <optional>
#include <ostream>

namespace r14::tool {

namespace {

struct ParsedArgs
{
    // Empty until an output file has been read; parse relies on that to notice a second file and a
    // missing one. It may still be empty when help is set.
    QString path;
    hostdb::DemoOptions options;
    bool help = false;
};

// Parses the command's words; returns nullopt after writing a message for bad input.
std::optional<ParsedArgs> parse(const QStringList& args, std::ostream& err)
{
    ParsedArgs parsed;
    // Must agree with the default that demoDbUsage() prints.
    parsed.options.quarters = 20000;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Advances the loop's own i, so the value is not read again as a word. The reference arg
        // still names the option afterwards, and a value starting with "--" is accepted as a
        // value.
        auto needValue = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) {
                err << "demo-db: " << qUtf8Printable(arg) << " needs a value\n";
                return std::nullopt;
            }
            return args[++i];
        };
        // Returns at once, so later words are not checked and the output file may be absent. A bad
        // word before the help option is still reported as an error.
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            parsed.help = true;
            return parsed;
        } else if (arg == QLatin1String("--quarters")) {
            const auto value = needValue();
            if (!value)
                return std::nullopt;
            bool ok = false;
            const int n = value->toInt(&ok);
            // A number too large for an int fails the conversion, so it is refused here rather
            // than wrapped.
            if (!ok || n < 0) {
                err << "demo-db: --quarters takes a whole number of 0 or more, not '" << qUtf8Printable(*value) << "'\n";
                return std::nullopt;
            }
            parsed.options.quarters = n;
        } else if (arg == QLatin1String("--seed")) {
            const auto value = needValue();
            if (!value)
                return std::nullopt;
            bool ok = false;
            const qulonglong seed = value->toULongLong(&ok);
            if (!ok) {
                err << "demo-db: --seed takes a whole number, not '" << qUtf8Printable(*value) << "'\n";
                return std::nullopt;
            }
            parsed.options.seed = seed;
        } else if (arg == QLatin1String("--config-weight")) {
            const auto value = needValue();
            if (!value)
                return std::nullopt;
            // Exact and case-sensitive: "p" or "PS" is refused. What passes is one ASCII letter,
            // which makes the at(0) below valid.
            if (*value != QLatin1String("P") && *value != QLatin1String("S")) {
                err << "demo-db: --config-weight takes P or S, not '" << qUtf8Printable(*value) << "'\n";
                return std::nullopt;
            }
            parsed.options.configWeight = char(value->at(0).toLatin1());
        } else if (arg == QLatin1String("--force")) {
            // Only recorded here; the option is passed on to createDemoDatabase with the others.
            parsed.options.overwrite = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            err << "demo-db: unknown option " << qUtf8Printable(arg) << "\n";
            return std::nullopt;
        } else if (parsed.path.isEmpty()) {
            // The UsageError is caught here so that parse reports every bad input the same way,
            // with a message and nullopt.
            try {
                parsed.path = fileNameArgument(QStringLiteral("the output file"), arg);
            } catch (const UsageError& e) {
                err << "demo-db: " << e.what() << "\n";
                return std::nullopt;
            }
        } else {
            err << "demo-db: more than one output file given\n";
            return std::nullopt;
        }
    }
    if (parsed.path.isEmpty()) {
        err << "demo-db: the output file is missing\n";
        return std::nullopt;
    }
    return parsed;
}

// True for an SQLite database or an empty file: what --force may replace. Anything else
// (a report, a document given by mistake) is kept.
bool mayBeReplaced(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened for reading is not refused at this point; the attempt to write
    // it gives the reason.
    if (!file.open(QIODevice::ReadOnly))
        return true; // the write says why it cannot
    const QByteArray head = file.read(16);
    // The size of 16 is given explicitly so that the NUL ending the header counts: 15 characters
    // and one NUL. A non-empty file shorter than that compares unequal and is kept.
    return head.isEmpty() || head == QByteArrayView("SQLite format 3\0", 16);
}

// Why the output must not be written (a usage error), or an empty text.
QString targetRefusal(const ParsedArgs& parsed)
{
    // The path itself is judged first; the file's content is read only when the path was not
    // refused.
    if (const QString refused = r14::files::refusedOutputTarget(parsed.path); !refused.isEmpty())
        return refused;
    // Applies with or without --force. An existing database passes this test, and whether it may
    // be overwritten is left to createDemoDatabase, which receives the overwrite option.
    if (QFileInfo::exists(parsed.path) && !mayBeReplaced(parsed.path))
        return QStringLiteral("%1 exists and is not a database: it is not replaced")
            .arg(parsed.path);
    return {};
}

} // namespace

const char* demoDbUsage()
{
    return "r14 demo-db OUT.db [--quarters N] [--seed S] [--config-weight P|S] [--force]\n"
           "  Creates the embedded demo host database OUT.db: two companies, N shipped quarters\n"
           "  (default 20000), deterministic for a given seed (default 1). --config-weight sets\n"
           "  QORVA.CONFIG_QORVA.GERAR_ESTOQUE_ABATE (default S). An existing file is kept\n"
           "  unless --force is given. Its logon and role passwords are demo values (README).\n";
}

int runDemoDbCommand(const QStringList& args, std::ostream& out, std::ostream& err)
{
    const std::optional<ParsedArgs> parsed = parse(args, err);
    if (!parsed) {
        // parse has already written what was wrong, so only the usage text is added.
        err << "usage: " << demoDbUsage();
        return 2;
    }
    // Has to come before the target check, since a request for help may carry no path.
    if (parsed->help) {
        out << "usage: " << demoDbUsage();
        return 0;
    }
    if (const QString refused = targetRefusal(*parsed); !refused.isEmpty()) {
        err << "demo-db: " << qUtf8Printable(refused) << "\n";
        return 2;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        // Both the summary text and the elapsed time are printed only after this returns, so a
        // failed run prints neither.
        const hostdb::DemoSummary summary = hostdb::createDemoDatabase(parsed->path, parsed->options);
        out << qUtf8Printable(summary.describe());
        out << "Written in " << timer.elapsed() << " ms\n";
        return 0;
    } catch (const r14::files::FileError& e) {
        // Problems with the output file give exit code 3, as a failed standard output does in the
        // main program; database errors give 1.
        err << "demo-db: " << e.what() << "\n";
        return 3;
    } catch (const hostdb::HostDbError& e) {
        err << "demo-db: " << e.what() << "\n";
        return 1;
    }
}

} // namespace r14::tool
