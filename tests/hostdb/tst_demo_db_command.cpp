// `r14 demo-db`: argument checking, the refusal to overwrite, and what it prints.
#include "support/temp_dir.h"

#include "demo_db_command.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Runs the demo-db command inside the test process, with string streams in place of the console,
// so that its exit code and both output texts can be checked. The codes in use are 0 for success,
// 1 for a refused overwrite and 2 for bad arguments, the last together with a usage text.
struct CommandRun
{
    int code;
    std::string out;
    std::string err;
};

CommandRun run(const QStringList& args)
{
    std::ostringstream out, err;
    const int code = r14::tool::runDemoDbCommand(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(DemoDbCommand, RejectsBadArgumentsWithUsage)
{
    r14::test::TempDir tmp;
    const QString db = tmp.file(QStringLiteral("demo.db"));
    // Each list but the first begins with a usable path, so the refusal comes from what follows
    // it.
    const QStringList cases[] = {
        {},
        {db, QStringLiteral("--quarters")},
        {db, QStringLiteral("--quarters"), QStringLiteral("many")},
        {db, QStringLiteral("--quarters"), QStringLiteral("-5")},
        {db, QStringLiteral("--seed"), QStringLiteral("x1")},
        {db, QStringLiteral("--config-weight"), QStringLiteral("X")},
        {db, QStringLiteral("--colour")},
        {db, tmp.file(QStringLiteral("other.db"))},
    };
    for (const QStringList& args : cases) {
        const CommandRun r = run(args);
        EXPECT_EQ(r.code, 2) << qPrintable(args.join(' '));
        EXPECT_NE(r.err.find("usage: r14 demo-db"), std::string::npos) << qPrintable(args.join(' '));
        // Arguments must be checked in full before anything is created, since the path precedes
        // the bad one.
        EXPECT_FALSE(QFile::exists(db));
    }
}

TEST(DemoDbCommand, CreatesOnceAndOverwritesOnlyWithForce)
{
    r14::test::TempDir tmp;
    const QString db = tmp.file(QStringLiteral("demo.db"));
    const QStringList args{db, QStringLiteral("--quarters"), QStringLiteral("60"), QStringLiteral("--seed"),
                           QStringLiteral("3"), QStringLiteral("--config-weight"), QStringLiteral("P")};
    const CommandRun first = run(args);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.out.find("60 shipped quarters, GERAR_ESTOQUE_ABATE = P"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("Production lines:"), std::string::npos);
    EXPECT_NE(first.out.find("1 Traseiro: "), std::string::npos);
    EXPECT_EQ(first.out.find("R14DEMOROLEPASSWORD"), std::string::npos) << "no password is printed";

    // The arguments are unchanged, so the refusal can come only from the file that now exists.
    const CommandRun again = run(args);
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.err.find("already exists"), std::string::npos) << again.err;

    // Appends to a copy; the single added switch turns code 1 into 0.
    EXPECT_EQ(run(QStringList(args) << QStringLiteral("--force")).code, 0);
}

} // namespace
