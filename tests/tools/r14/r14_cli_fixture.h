#pragma once
// `r14` run as a batch user runs it: a separate process on a small embedded host database,
// without a display.

#include "reports/shipping_quarters/shipping_fixture.h"
#include "support/temp_dir.h"

#include <QList>
#include <QPair>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>

// The tests that run r14 from bash (r14InShell) skip where bash cannot start it: a Windows
// r14.exe under Wine.
#ifdef Q_OS_WIN
#define R14_SKIP_WITHOUT_SHELL() GTEST_SKIP() << "runs r14 from bash (limits, redirections, devices), which cannot start r14.exe"
#else
#define R14_SKIP_WITHOUT_SHELL() static_cast<void>(0)
#endif

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

class R14CliTest : public ::testing::Test
{
protected:
    void SetUp() override;

    // The environment of every run: the embedded driver and the fixture's role password;
    // `extraEnv` adds to it, a null value removing the variable.
    QProcessEnvironment environment(const QList<QPair<QString, QString>>& extraEnv = {}) const;
    CliRun r14(const QStringList& args, const QList<QPair<QString, QString>>& extraEnv = {});
    // `command` run by bash (`"$@"` holds r14 and `args`), for limits and redirections.
    CliRun r14InShell(const QString& command, const QStringList& args,
                      const QList<QPair<QString, QString>>& extraEnv = {});

    // Three quarters of three groups on two orders; every filter but the dates lets them by.
    void addThreeQuarters();
    QStringList reportArgs(const QString& command, const QString& output, QStringList extra = {}) const;

    std::unique_ptr<r14::test::ShippingFixture> fixture;
    QString database;
    r14::test::TempDir dir;
};

QList<QStringList> readCsv(const QString& path);
QByteArray fileContent(const QString& path);
void writeFileContent(const QString& path, const QByteArray& bytes);
