#pragma once
// A statement on a Connection, its text kept as a list of lines (sent joined by line breaks).
//
// Parameters come from the text: every :NAME outside string literals, quoted identifiers and
// comments is one, names match without regard to case, ":=" is not one. The list is rebuilt
// whenever the text changes; a value stays bound while its name is still in the text.
// Every parameter must be bound (a value, or clear(type) for NULL) before the statement runs.
// The empty text binds as NULL, as Oracle has no empty string.
//
// open() gives a forward-only row set: after open() the first row is current (eof() when
// there is none), next() moves on. execute() runs a statement without rows (DML, PL/SQL
// procedure-call blocks). A connection that is not open is opened first; open() on
// an open statement runs it again with the current text and values.
// A statement that holds a secret (a role's password) is run with enableRole(), never here:
// errors here carry the server's words, which may quote the statement.
// The destructor releases everything; so does close(), and closing the connection.
// On SQLite the statement runs straight on the connection's handle (see SqliteRows); other
// drivers run through QSqlQuery. Values are delivered alike on both.
//
// Readers of many rows (MemDataset) take whole rows with readRow() and a RowMemo they own:
// a text or date repeated in a column is then converted once.

#include "platform/db/field_type.h"
#include "platform/db/sql_trace.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

class QSqlError;
class QSqlQuery;

namespace r14::db {

class Connection;
class SqliteRows;
struct ColumnMemo;
struct ColumnKind;

// What a reader keeps across the rows of an open statement for Query::readRow(): per column,
// the type the reader brings values to and the values already delivered. One memo may serve
// statements read one after the other into one dataset (the parts of a UNION ALL, whose
// branches repeat each other's orders, carcasses and times): a column keeps what it knows
// while its type stays the same, and starts afresh when the next statement gives it another.
class RowMemo
{
public:
    // asTypes[i], when given and not Unknown, is applied after the column's own type.
    explicit RowMemo(std::vector<FieldType> asTypes = {});
    ~RowMemo();
    RowMemo(const RowMemo&) = delete;
    RowMemo& operator=(const RowMemo&) = delete;

private:
    friend class Query;
    std::vector<FieldType> m_asTypes;
    std::vector<ColumnMemo> m_columns; // set up by the first readRow() of each run
    std::uint64_t m_run = 0;           // the run they were set up for
};

class Param
{
public:
    explicit Param(const QString& name) : m_name(name) {}

    QString name() const { return m_name; }
    void setValue(const QVariant& value);
    void setAsFloat(double value);
    void setAsInteger(qint64 value);
    void setAsString(const QString& value);
    void setAsDate(const QDate& value);
    void setAsDateTime(const QDateTime& value);
    // NULL of the given type.
    void clear(FieldType typeForNull = FieldType::Unknown);
    // Back to "no value bound".
    void unbind();

    QVariant value() const { return m_value; }
    FieldType type() const { return m_type; }
    bool isNull() const { return m_value.isNull(); }
    bool isBound() const { return m_bound; }

private:
    friend class Query;
    QString m_name;
    QVariant m_value;
    FieldType m_type = FieldType::Unknown;
    bool m_bound = false;
};

class Query
{
public:
    explicit Query(Connection& connection);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Connection& connection() const;

    // --- Text -------------------------------------------------------------------------------
    QStringList lines() const { return m_lines; }
    void setLines(const QStringList& lines);
    void setText(const QString& text);
    QString text() const { return m_lines.join(u'\n'); }
    // The text before + secret + after, traced with the secret written as <secret>. The query's
    // own copies of such a text (its lines, the translated and prepared statement) are
    // overwritten once done with, the lines when the query lets go of them (a new text, its
    // end); copies a caller took of them (lines(), statement()) are left to that caller.
    void setTextWithSecret(const QString& before, const QString& secret, const QString& after = QString());
    void addLine(const QString& line);
    void setLine(int index, const QString& line);
    int lineCount() const { return int(m_lines.size()); }
    void clear();

    // --- Parameters -------------------------------------------------------------------------
    // In order of first appearance in the text.
    QList<Param*> params() const;
    int paramCount() const { return int(m_params.size()); }
    // Throws DbError when the text has no such parameter.
    Param& param(const QString& name);
    Param* findParam(const QString& name) const;
    // Unbinds every parameter (the list itself follows the text).
    void clearParams();

    // --- Copies -----------------------------------------------------------------------------
    // The text and the parameters' values, as values another thread can take.
    struct Statement
    {
        QStringList lines;
        std::vector<Param> params;
        QString tracedText;
        bool distinctByReader = false;
    };
    Statement statement() const;
    // Takes a statement's text and values (closes the query first).
    void setStatement(const Statement& statement);

    // --- Running ----------------------------------------------------------------------------
    // On the embedded database a SELECT DISTINCT without compound, ORDER BY or LIMIT (alone or
    // as SELECT * FROM ( ... )) then runs without its DISTINCT, and the reader passes over the
    // rows equal to earlier ones, as the database would have (distinct_rows.h). For statements
    // whose texts compare under the BINARY collation. Any other statement runs as it is.
    void setDistinctByReader(bool byReader) { m_distinctByReader = byReader; }
    void open();
    void execute();
    void close();
    bool isOpen() const { return m_query || m_sqliteRows; }
    int rowsAffected() const { return m_rowsAffected; }

    // --- Reading the row set ----------------------------------------------------------------
    bool eof() const { return m_eof; }
    void next();
    int fieldCount() const { return int(m_fields.size()); }
    QString fieldName(int index) const;
    FieldType fieldType(int index) const;
    int fieldIndex(const QString& name) const; // -1 when absent
    // The value delivered in the field's type; a null QVariant for NULL.
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const { return value(name).isNull(); }
    QString asString(const QString& name) const;
    QDateTime asDateTime(const QString& name) const;
    // Every value of the current row, as value(i) then brought to the memo's type for the
    // column, into row[0 .. fieldCount()); equal texts of a column share one buffer across the
    // rows read with the same memo. Nothing on eof().
    void readRow(RowMemo& memo, QVariant* row) const;

private:
    struct FieldInfo
    {
        QString name;
        FieldType type = FieldType::Unknown; // Unknown: each value keeps its own kind
    };

    void textChanged();
    void forgetSecret();
    QString traceError(const QString& message) const;
    void run(bool wantRows);
    void runOnce(bool wantRows);
    QSqlError startQt();
    QSqlError startSqlite();
    void release();
    // `distinctLeftOut`: the DISTINCT left to the reader (setDistinctByReader).
    QString preparedText(QStringList& bindOrder, bool* distinctLeftOut = nullptr) const;
    QVariant bindValue(const Param& p) const;
    void describeFields();
    FieldType deliveredType(const ColumnKind& kind) const;
    void checkRowError();
    int requireField(const QString& name) const;

    QPointer<Connection> m_connection;
    QStringList m_lines;
    std::vector<std::unique_ptr<Param>> m_params;
    std::unique_ptr<QSqlQuery> m_query;        // drivers other than SQLite
    std::unique_ptr<SqliteRows> m_sqliteRows; // SQLite
    QList<FieldInfo> m_fields;
    std::uint64_t m_run = 0; // tells a run's fields from another's, of this query or another
    bool m_eof = true;
    int m_rowsAffected = -1;
    QString m_tracedText; // set while the text holds a secret
    bool m_holdsSecret = false;
    bool m_distinctByReader = false;
    SqlTraceRun m_trace;
};

} // namespace r14::db
