#pragma once
// One statement run straight on an SQLite handle, for Query on SQLite connections: Qt's driver
// turned every text into UTF-16, a QString and a QVariant for each row before anyone looked at
// it, which was most of the cost of loading a large result.
//
// Supported: one statement per text (anything but blanks after the first statement is
// refused), positional parameters bound from QVariants, stepping with errors in SQLite's own
// words, column names and declared types, and each value handed over as Qt's driver handed it
// (INTEGER as qlonglong, REAL as double, TEXT as QString, BLOB as QByteArray, NULL as a null
// QString), so deliverValue() sees the same input on both paths.
// readRow() delivers a whole row through per-column memos: a text or date already seen in the
// column costs a hash of its bytes and a copy of the value delivered the first time.

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace r14::db {

struct ColumnMemo;
class DistinctRows;

class SqliteRows
{
public:
    explicit SqliteRows(sqlite3* db) : m_db(db) {}
    ~SqliteRows(); // finalizes the statement, so the handle can close
    SqliteRows(const SqliteRows&) = delete;
    SqliteRows& operator=(const SqliteRows&) = delete;

    // Finalizes the statement. `driverHandle` is the handle Qt's driver holds now: when it is
    // another, the driver's close failed on this statement and let go of the handle (the link
    // was closed straight through Qt, under the Connection), and the handle is closed here;
    // while other statements remain on it, the last of them closes it.
    void finish(sqlite3* driverHandle);

    // Each of these returns false on failure, with errorText() set.
    bool prepare(const QString& sql);
    // Binds the values to the statement's parameters, in order (dates come as storage text,
    // which Query::bindValue makes of them).
    bool bindAll(const QList<QVariant>& values);
    // Moves to the next row (the first one after prepare and bind); atEnd() when there is none.
    // With rows made distinct here, passes over each row equal to an earlier one.
    bool step();
    void setDistinct(std::unique_ptr<DistinctRows> rows);

    bool atEnd() const { return m_atEnd; }
    QString errorText() const { return m_error; }
    // Rows changed by the last statement that changed rows on the handle.
    int changes() const;

    int columnCount() const;
    QString columnName(int index) const;
    QString declaredType(int index) const; // "" for an expression
    // The current row's value of a column as Qt's driver handed it over.
    QVariant raw(int index) const;
    // The current row's values, delivered through memo[i] into row[i] (both of columnCount()).
    void readRow(std::vector<ColumnMemo>& memo, QVariant* row) const;

private:
    bool fail();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_atEnd = true;
    QString m_error;
    std::unique_ptr<DistinctRows> m_distinct;
};

} // namespace r14::db
