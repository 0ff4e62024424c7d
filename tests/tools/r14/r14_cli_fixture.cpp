/*
 * Starts the real r14 executable for each call and returns its exit code and both outputs as text.
 * SetUp() prepares the database and notes its path, reportArgs() puts that path on the command
 * line, and environment() fixes what the child process inherits. The free functions at the end
 * read and write the files that such runs consume or produce.
 */
#include "r14_cli_fixture.h"

#include <QFile>
#include <QProcess>

using namespace r14::test;

void R14CliTest::SetUp()
{
    fixture = std::make_unique<ShippingFixture>();
    database = fixture->connection().params().value(QStringLiteral("Database"));
    // The path is read first, then the test's own connection is closed so that it is not open
    // while r14 works on the file.
    fixture->connection().close();
}

QProcessEnvironment R14CliTest::environment(const QList<QPair<QString, QString>>& extraEnv) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the command chooses offscreen itself
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR")); // as under cron
    env.remove(QStringLiteral("R14_PASSWORD"));
    env.insert(QStringLiteral("R14_DRIVER"), QStringLiteral("sqlite"));
    env.insert(QStringLiteral("R14_ROLE_PASSWORD"), QStringLiteral("R14TESTROLEPASSWORD"));
    // Applied last, so a test can override the settings above. Only a null string removes a
    // variable; an empty but non-null one sets it to an empty value.
    for (const auto& [name, value] : extraEnv) {
        if (value.isNull())
            env.remove(name);
        else
            env.insert(name, value);
    }
    return env;
}

namespace {

// What r14 wrote, compared line by line: a Windows console program ends its lines with CR LF.
QString messageText(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
#ifdef Q_OS_WIN
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return text;
}

} // namespace

CliRun R14CliTest::r14(const QStringList& args, const QList<QPair<QString, QString>>& extraEnv)
{
    QProcess process;
    process.setProcessEnvironment(environment(extraEnv));
    process.start(QStringLiteral(R14_BIN), args);
    // Also false when the program could not be started. The failure is recorded and the call still
    // returns whatever was collected.
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), messageText(process.readAllStandardOutput()),
            messageText(process.readAllStandardError())};
}

CliRun R14CliTest::r14InShell(const QString& command, const QStringList& args,
                              const QList<QPair<QString, QString>>& extraEnv)
{
    QProcess process;
    process.setProcessEnvironment(environment(extraEnv));
    // bash takes the first word after the command as $0, so "r14" fills that place and `"$@"`
    // begins with the executable. A command such as `ulimit -f 8; "$@"` therefore runs r14 with
    // `args` under that limit.
    process.start(QStringLiteral("/bin/bash"),
                  QStringList{QStringLiteral("-c"), command, QStringLiteral("r14"), QStringLiteral(R14_BIN)} + args);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), messageText(process.readAllStandardOutput()),
            messageText(process.readAllStandardError())};
}

void R14CliTest::addThreeQuarters()
{
    // Order 1 gets 100.5 + 80.0 = 180.5 loaded and 98.25 + 79.5 = 177.75 at entry; order 2 gets
    // 20.25 and 20.0. Over both orders that is 200.75 loaded and 197.75 at entry.
    const struct { int family; double loaded; double entry; int order; } pieces[] = {
        {FamTraseiro, 100.5, 98.25, 1}, {FamDianteiro, 80.0, 79.5, 1}, {FamPontaAgulha, 20.25, 20.0, 2}};
    int sequence = 0;
    for (const auto& p : pieces) {
        Piece piece;
        piece.family = p.family;
        piece.loadedWeight = p.loaded;
        piece.entryWeight = p.entry;
        piece.order = p.order;
        piece.sequence = ++sequence;
        fixture->addPiece(piece);
    }
}

QStringList R14CliTest::reportArgs(const QString& command, const QString& output, QStringList extra) const
{
    // `extra` goes last, after the output path, so tests can append further options.
    return QStringList{command, QStringLiteral("--db"), database, QStringLiteral("--no-slaughter-filter"),
                       QStringLiteral("--no-loading-filter"), QStringLiteral("--company"), QStringLiteral("1"),
                       QStringLiteral("-o"), output}
        + extra;
}

QList<QStringList> readCsv(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QStringList> rows;
    const QString text = QString::fromUtf8(file.readAll());
    // Empty lines are dropped but empty fields are kept: "1,,3" gives three fields. A heading
    // line, if there is one, comes back as the first row.
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        rows << line.split(QLatin1Char(',')); // the fixture's values hold no comma or quote
    return rows;
}

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    // The marker tells a file that cannot be opened from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFileContent(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE leaves only this function, so the calling test carries on after a failure here.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}
