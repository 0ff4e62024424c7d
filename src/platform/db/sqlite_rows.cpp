#include "platform/db/sqlite_rows.h"

#include "platform/db/distinct_rows.h"
#include "platform/db/value_convert.h"
#include "platform/text/secret_text.h"

#include <QByteArray>
#include <QDateTime>
#include <QScopeGuard>

#include <sqlite3.h>

namespace r14::db {

namespace {

// A number read as an integer (isInteger) or a real, carried through the column's types as
// deliverValue() carries it, when only Integer, Float and Unknown lie on the way; false when
// another type does, for the general conversion to handle.
bool numberThroughTypes(const ColumnMemo& memo, qint64 integer, double real, bool isInteger, QVariant& out)
{
    // The two types apply in turn, each to the result of the one before: a real 2.5 with Integer
    // and then Float becomes 3 and is delivered as the double 3.0. `out` is left untouched when
    // the answer is false.
    for (const FieldType type : {memo.fieldType, memo.asType}) {
        switch (type) {
        case FieldType::Unknown: break;
        case FieldType::Integer:
            if (!isInteger)
                integer = roundedInteger(real);
            isInteger = true;
            break;
        case FieldType::Float:
            if (isInteger)
                real = double(integer);
            isInteger = false;
            break;
        default: return false;
        }
    }
    out = isInteger ? QVariant(qlonglong(integer)) : QVariant(real);
    return true;
}

QString textOf(const void* utf16, int bytes)
{
    // SQLite counts bytes and QString counts UTF-16 units of two bytes: 10 bytes are 5 units.
    return QString(static_cast<const QChar*>(utf16), bytes / qsizetype(sizeof(QChar)));
}

} // namespace

SqliteRows::~SqliteRows()
{
    // Finalizing null does nothing, so this is harmless after finish() or a failed prepare().
    sqlite3_finalize(m_stmt);
}

void SqliteRows::finish(sqlite3* driverHandle)
{
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_atEnd = true;
    // The finalize above has to come first: sqlite3_close() refuses a handle that still has
    // statements, and sqlite3_next_stmt() would still find this one.
    if (driverHandle != m_db && sqlite3_next_stmt(m_db, nullptr) == nullptr)
        sqlite3_close(m_db);
}

bool SqliteRows::fail()
{
    // Must be read before another call on the same handle replaces the message.
    m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    m_atEnd = true;
    return false;
}

bool SqliteRows::prepare(const QString& sql)
{
    // A statement's text may hold a secret (a role's password): this copy is overwritten once
    // SQLite has read it.
    QByteArray utf8 = sql.toUtf8();
    const auto wipeUtf8 = qScopeGuard([&] { r14::text::wipe(utf8); });
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()) + 1, &m_stmt, &tail) != SQLITE_OK)
        return fail();
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        m_error = QStringLiteral("Unable to execute multiple statements at a time");
        return false;
    }
    if (!m_stmt) {
        m_error = QStringLiteral("The statement has no SQL to run");
        return false;
    }
    return true;
}

bool SqliteRows::bindAll(const QList<QVariant>& values)
{
    // SQLite answers with the highest parameter index, so a named parameter used twice in the text
    // takes one value.
    if (sqlite3_bind_parameter_count(m_stmt) != values.size()) {
        m_error = QStringLiteral("Parameter count mismatch");
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        // SQLite numbers parameters from 1, but columns from 0.
        const int at = i + 1;
        int rc = SQLITE_OK;
        // Tested before the type, because a null variant of an integer type would otherwise be
        // bound as 0.
        if (v.isNull()) {
            rc = sqlite3_bind_null(m_stmt, at);
        } else {
            switch (v.typeId()) {
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite take its own copy; `bytes` is gone before the
                // statement is stepped.
                rc = sqlite3_bind_blob(m_stmt, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(m_stmt, at, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, at, v.toDouble());
                break;
            case QMetaType::QTime:
                rc = sqlite3_bind_text16(m_stmt, at, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).utf16(),
                                         -1, SQLITE_TRANSIENT);
                break;
            default: {
                const QString text = v.toString();
                // The length is in bytes, not characters: "abc" passes 6.
                rc = sqlite3_bind_text16(m_stmt, at, text.utf16(), int(text.size() * sizeof(QChar)),
                                         SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            return fail();
    }
    return true;
}

bool SqliteRows::step()
{
    for (;;) {
        switch (sqlite3_step(m_stmt)) {
        case SQLITE_ROW:
            m_atEnd = false;
            if (!m_distinct || m_distinct->isFirst(m_stmt))
                return true;
            break;
        case SQLITE_DONE: m_atEnd = true; return true;
        default: return fail();
        }
    }
}

void SqliteRows::setDistinct(std::unique_ptr<DistinctRows> rows)
{
    m_distinct = std::move(rows);
}

int SqliteRows::changes() const
{
    return sqlite3_changes(m_db);
}

int SqliteRows::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString SqliteRows::columnName(int index) const
{
    // Qt's driver dropped the quotes of a quoted alias; names stay as they were.
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index)).remove(u'"');
}

QString SqliteRows::declaredType(int index) const
{
    const char* declared = sqlite3_column_decltype(m_stmt, index);
    return declared ? QString::fromUtf8(declared) : QString();
}

QVariant SqliteRows::raw(int index) const
{
    // The storage class is asked before the value is read, since a conversion makes SQLite's
    // answer undefined.
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, index));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, index)),
                                   sqlite3_column_bytes(m_stmt, index)));
    default: {
        // The text call comes before the byte count: it converts the value to UTF-16, and the
        // count then measures that form.
        const void* text = sqlite3_column_text16(m_stmt, index);
        return QVariant(textOf(text, sqlite3_column_bytes16(m_stmt, index)));
    }
    }
}

void SqliteRows::readRow(std::vector<ColumnMemo>& memo, QVariant* row) const
{
    // Each value is taken from the statement once and read through its own calls: a call on the
    // statement takes the connection's mutex, a value's do not (the row is read on the thread
    // that steps it). A row made distinct here has its values at hand already.
    sqlite3_value* const* values = m_distinct ? m_distinct->values().data() : nullptr;
    const int count = int(memo.size());
    for (int i = 0; i < count; ++i) {
        ColumnMemo& m = memo[i];
        sqlite3_value* value = values ? values[i] : sqlite3_column_value(m_stmt, i);
        switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER: {
            const qint64 integer = sqlite3_value_int64(value);
            if (numberThroughTypes(m, integer, 0, true, row[i]))
                break;
            if (m.lastInteger != integer) {
                m.lastIntegerValue = m.deliver(raw(i));
                m.lastInteger = integer;
            }
            row[i] = m.lastIntegerValue;
            break;
        }
        case SQLITE_FLOAT:
            if (!numberThroughTypes(m, 0, sqlite3_value_double(value), false, row[i]))
                row[i] = m.deliver(raw(i));
            break;
        case SQLITE_NULL:
            if (!m.nullKnown) {
                m.null = m.deliver(raw(i));
                m.nullKnown = true;
            }
            row[i] = m.null;
            break;
        case SQLITE_TEXT: {
            // Read where it lies: sqlite3_value_text would first copy a text that ends without
            // a NUL (a function's result, mostly) to end it with one, which the memo's key does
            // not need. SQLite documents TEXT read as a BLOB as the text unchanged.
            const char* bytes = static_cast<const char*>(sqlite3_value_blob(value));
            const int size = sqlite3_value_bytes(value);
            const auto hit = m.byRawText.constFind(QByteArray::fromRawData(bytes, size));
            if (hit != m.byRawText.constEnd()) {
                row[i] = *hit;
            } else {
                // The key is copied first: reading the value as UTF-16 frees these bytes.
                QByteArray key(bytes, size);
                row[i] = m.deliver(raw(i));
                m.byRawText.insert(std::move(key), row[i]);
            }
            break;
        }
        default: row[i] = m.deliver(raw(i)); break;
        }
    }
}

} // namespace r14::db
