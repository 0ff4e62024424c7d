#pragma once
// A scratch SQLite file made with plain SQLite, and a Connection on it.

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "support/temp_dir.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace r14::db::test {

// Runs `sql` (several statements allowed) on the file with the bare SQLite library.
void execSqlite(const QString& file, const QString& sql);

class DbFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    // A closed connection on the scratch file, as user "scott".
    std::unique_ptr<Connection> newConnection() const;

    // Text of a single-value SELECT: "<NULL>" for NULL, else the value's plain text.
    QString scalar(const QString& sql);

    r14::test::TempDir dir;
    QString file;
    std::unique_ptr<Connection> conn;
};

} // namespace r14::db::test
