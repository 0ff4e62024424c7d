/*
 * Runs one SQL statement written for Oracle, with :NAME parameters, either on the embedded SQLite
 * handle or through Qt's SQL driver. Each change of the text goes through textChanged(), which
 * closes the running statement and rebuilds the parameters. open() and execute() share run() and
 * runOnce(): preparedText() makes the text to send, startSqlite() or startQt() binds and starts
 * it, and describeFields() fixes the column types. Rows then come one at a time through next(),
 * with m_eof marking the end. The reading methods tell the two paths apart by whether m_sqliteRows
 * is set.
 */
#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/distinct_rows.h"
#include "platform/db/oracle_format.h"
#include "platform/db/oracle_date_text.h"
#include "platform/db/oracle_translator.h"
#include "platform/db/sql_lexer.h"
#include "platform/db/sql_union.h"
#include "platform/db/sqlite_glue.h"
#include "platform/db/sqlite_rows.h"
#include "platform/db/value_convert.h"
#include "platform/text/secret_text.h"

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace r14::db {

namespace {

// An empty text gives no lines at all, where split() alone would give one empty line. "a\r\nb"
// gives "a" and "b"; a lone "\r" stays inside its line.
QStringList linesOf(const QString& text)
{
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return normalized.isEmpty() ? QStringList() : normalized.split(u'\n');
}

// The tokens' texts, each overwritten by its last holder (secret_text.h).
void wipeTexts(SqlTokens& tokens)
{
    for (SqlToken& token : tokens)
        r14::text::wipeUnlessShared(token.text);
    tokens.clear();
}

} // namespace

// --- Param ------------------------------------------------------------------------------------

void Param::setValue(const QVariant& value)
{
    // Setting a null still counts as binding: run() refuses only a parameter that was never given
    // a value.
    m_value = value;
    m_type = fieldTypeOf(value.metaType());
    m_bound = true;
}

void Param::setAsFloat(double value)
{
    setValue(QVariant(value));
}

void Param::setAsInteger(qint64 value)
{
    setValue(QVariant(qlonglong(value)));
}

void Param::setAsString(const QString& value)
{
    setValue(QVariant(value));
}

void Param::setAsDate(const QDate& value)
{
    // An invalid date becomes a null that still carries the date type, so the parameter's type
    // does not depend on whether there was a value.
    setValue(value.isValid() ? QVariant(value) : QVariant(QMetaType::fromType<QDate>()));
}

void Param::setAsDateTime(const QDateTime& value)
{
    setValue(value.isValid() ? QVariant(value) : QVariant(QMetaType::fromType<QDateTime>()));
}

void Param::clear(FieldType typeForNull)
{
    // A typed null, bound: the statement runs with NULL here. unbind() differs in that run() then
    // throws until a value is set again.
    m_value = QVariant(metaTypeOf(typeForNull));
    m_type = typeForNull;
    m_bound = true;
}

void Param::unbind()
{
    m_value = QVariant();
    m_type = FieldType::Unknown;
    m_bound = false;
}

// --- RowMemo ---------------------------------------------------------------------------------

RowMemo::RowMemo(std::vector<FieldType> asTypes)
    : m_asTypes(std::move(asTypes))
{
}

RowMemo::~RowMemo() = default;

// --- Query: text and parameters ---------------------------------------------------------------

Query::Query(Connection& connection)
    : m_connection(&connection)
{
}

Query::~Query()
{
    close();
    forgetSecret();
}

Connection& Query::connection() const
{
    if (!m_connection)
        throw DbError(QStringLiteral("The statement's connection no longer exists"));
    return *m_connection;
}

void Query::setLines(const QStringList& lines)
{
    // Must come before the assignment: it overwrites the lines held now and drops the secret flag,
    // which would otherwise be applied to the new lines.
    forgetSecret();
    m_lines = lines;
    textChanged();
}

void Query::setText(const QString& text)
{
    setLines(linesOf(text));
}

void Query::addLine(const QString& line)
{
    // The whole text is read again for its parameters on each call, so a text of many lines is
    // cheaper to set with setLines().
    m_lines.append(line);
    textChanged();
}

void Query::setLine(int index, const QString& line)
{
    if (index < 0 || index >= m_lines.size())
        throw DbError(QStringLiteral("Line %1 is out of range (the text has %2 lines)")
                          .arg(index)
                          .arg(m_lines.size()));
    m_lines[index] = line;
    textChanged();
}

void Query::clear()
{
    // With no text left there are no parameter tokens either, so textChanged() drops the
    // parameters too.
    setLines({});
}

void Query::setTextWithSecret(const QString& before, const QString& secret, const QString& after)
{
    forgetSecret();
    QString text = before + secret + after;
    m_lines = linesOf(text);
    // Set before textChanged(), whose guard looks at this flag to decide whether to wipe its own
    // copies of the text.
    m_holdsSecret = true;
    textChanged();
    // Set after textChanged(), which clears it. From here on the trace shows this masked text, and
    // traceError() cuts messages down to their code.
    m_tracedText = before + QStringLiteral("<secret>") + after;
    r14::text::wipeUnlessShared(text); // kept when it is the one line
}

// Each line overwritten unless a copy of it is still held elsewhere.
void Query::forgetSecret()
{
    if (!m_holdsSecret)
        return;
    for (QString& line : m_lines)
        r14::text::wipeUnlessShared(line);
    m_lines.clear();
    m_holdsSecret = false;
}

Query::Statement Query::statement() const
{
    Statement s{m_lines, {}, m_tracedText, m_distinctByReader};
    for (const auto& p : m_params)
        s.params.push_back(*p);
    return s;
}

void Query::setStatement(const Statement& statement)
{
    // The order matters: setLines() clears the traced text and builds the parameters that the loop
    // below fills. Values whose names the text does not use are passed over, so one part of a
    // UNION ALL can take the whole statement's parameters.
    setLines(statement.lines);
    m_tracedText = statement.tracedText;
    m_distinctByReader = statement.distinctByReader;
    for (const Param& from : statement.params) {
        if (Param* p = findParam(from.name()))
            *p = from;
    }
}

// An error may quote the statement it was given; for a text holding a secret only the
// server's code is traced.
QString Query::traceError(const QString& message) const
{
    if (m_tracedText.isEmpty())
        return message;
    const int code = DbError(message).oracleCode();
    // The code is padded to five digits, so 942 is traced as "ORA-00942"; a message without a code
    // is traced as "failed".
    return code ? QStringLiteral("ORA-%1").arg(code, 5, 10, QLatin1Char('0')) : QStringLiteral("failed");
}

// Rebuilds the parameter list from the text's tokens. A parameter whose name is still used, in any
// case, keeps its object, value and type, so pointers to it stay good; one no longer used is
// destroyed at the end, and pointers to it with it.
void Query::textChanged()
{
    m_tracedText.clear();
    close();
    QString joined = text();
    SqlTokens tokens = tokenizeSql(joined);
    const auto wipeCopies = qScopeGuard([&] {
        if (m_holdsSecret) {
            wipeTexts(tokens);
            r14::text::wipeUnlessShared(joined);
        }
    });
    std::vector<std::unique_ptr<Param>> rebuilt;
    for (const SqlToken& tok : std::as_const(tokens)) {
        if (tok.kind != SqlToken::Param)
            continue;
        const QString name = tok.paramName();
        // A name used several times is one parameter, spelled as at its first use: ":Id" and later
        // ":ID" give a single "Id".
        const bool seen = std::any_of(rebuilt.begin(), rebuilt.end(), [&](const auto& p) {
            return p->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (seen)
            continue;
        // Entries already moved to the new list are null here, hence the test of p before its name
        // is read.
        auto old = std::find_if(m_params.begin(), m_params.end(), [&](const auto& p) {
            return p && p->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (old != m_params.end()) {
            rebuilt.push_back(std::move(*old));
            rebuilt.back()->m_name = name;
        } else {
            rebuilt.push_back(std::make_unique<Param>(name));
        }
    }
    m_params = std::move(rebuilt);
}

QList<Param*> Query::params() const
{
    QList<Param*> out;
    out.reserve(qsizetype(m_params.size()));
    for (const auto& p : m_params)
        out.append(p.get());
    return out;
}

Param* Query::findParam(const QString& name) const
{
    // The name may be given with or without its leading colon.
    QString bare = name.startsWith(u':') ? name.mid(1) : name;
    for (const auto& p : m_params) {
        if (p->name().compare(bare, Qt::CaseInsensitive) == 0)
            return p.get();
    }
    return nullptr;
}

Param& Query::param(const QString& name)
{
    if (Param* p = findParam(name))
        return *p;
    throw DbError(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Query::clearParams()
{
    for (auto& p : m_params)
        p->unbind();
}

// --- Query: running ---------------------------------------------------------------------------

QString Query::preparedText(QStringList& bindOrder, bool* distinctLeftOut) const
{
    // The copies are separate variables declared ahead of the guard, so they are still alive when
    // it runs on the way out, including by an exception.
    QString joined = text();
    SqlTokens source = tokenizeSql(joined);
    SqlTokens translated;
    SqlTokens tokens = source;
    // The later copies first: they may share the earlier ones' texts.
    const auto wipeCopies = qScopeGuard([&] {
        if (m_holdsSecret) {
            wipeTexts(tokens);
            wipeTexts(translated);
            wipeTexts(source);
            r14::text::wipeUnlessShared(joined);
        }
    });
    const Connection& c = connection();
    if (c.isSqlite()) {
        // Oracle reads a text bound against a date as a date; which texts look like one is
        // known only now.
        QSet<QString> dateTextParams;
        // Names go in upper case because the translator looks them up that way. The set depends on
        // the current values, so the text is translated anew on each run.
        for (const auto& p : m_params) {
            if (p->value().typeId() == QMetaType::QString && looksLikeSessionDate(p->value().toString()))
                dateTextParams.insert(p->name().toUpper());
        }
        translated = translateOracleToSqlite(source, c.userName(), dateTextParams);
        tokens = withoutOuterSelectAll(translated);
        // A caller that passes no distinctLeftOut cannot drop duplicates itself, so DISTINCT stays
        // in its text. The flag is set only when the word was really taken out, and the caller
        // must then filter the rows.
        if (m_distinctByReader && distinctLeftOut) {
            if (std::optional<SqlTokens> plain = withoutDistinct(tokens)) {
                tokens = std::move(*plain);
                *distinctLeftOut = true;
            }
        }
    }
    QString sql;
    // Each use of a parameter becomes its own "?", with its name added to bindOrder. "a = :X AND b
    // = :Y AND c = :X" gives three marks and the order X, Y, X, so X's value is bound twice.
    for (const SqlToken& tok : tokens) {
        if (tok.kind == SqlToken::Param) {
            bindOrder.append(tok.paramName());
            sql += u'?';
        } else {
            sql += tok.text;
        }
    }
    return sql;
}

QVariant Query::bindValue(const Param& p) const
{
    const QVariant& v = p.value();
    const bool sqlite = connection().isSqlite();
    // A typed null passes as it is; a value with no type at all is bound as a null text.
    if (v.isNull())
        return v.isValid() ? v : QVariant(QMetaType::fromType<QString>());
    switch (v.typeId()) {
    case QMetaType::QString:
        // Oracle keeps no empty strings: '' is NULL.
        return v.toString().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : v;
    case QMetaType::QDate:
        // A date takes the same stored text form as a date with time, at the start of its day; the
        // Qt path hands the value over unchanged.
        return sqlite ? QVariant(storageDateText(v.toDate().startOfDay())) : v;
    case QMetaType::QDateTime:
        return sqlite ? QVariant(storageDateText(v.toDateTime())) : v;
    case QMetaType::Bool:
        return QVariant(v.toBool() ? 1 : 0);
    default:
        return v;
    }
}

void Query::open()
{
    run(true);
}

void Query::execute()
{
    run(false);
}

void Query::run(bool wantRows)
{
    close();
    // Checked before the connection is opened, so a forgotten value fails without touching the
    // database.
    for (const auto& p : m_params) {
        if (!p->isBound())
            throw DbError(QStringLiteral("Parameter '%1' has no value").arg(p->name()));
    }
    Connection& c = connection();
    c.open();
    m_trace.startStatement(c.traceLabel(), m_tracedText.isEmpty() ? text() : m_tracedText, params());
    try {
        runOnce(wantRows);
    } catch (const std::exception& e) {
        m_trace.finish(traceError(QString::fromUtf8(e.what())));
        throw;
    }
    // runOnce() has already fetched the first row, so it is counted here; next() counts those
    // after it.
    if (!wantRows)
        m_trace.setRowsAffected(m_rowsAffected);
    else if (!m_eof)
        m_trace.addRow();
    if (!wantRows || m_eof)
        m_trace.finish();
    // The connection knows this query as open until close() takes it out, even when there were no
    // rows. A statement run by execute() has already been released and is not entered.
    if (wantRows)
        c.m_openQueries.insert(this);
}

// Prepares, binds and runs the statement through Qt's driver, up to the first row.
QSqlError Query::startQt()
{
    QSqlDatabase db = connection().database();
    // Returned and not thrown, so that runOnce() can ask whether the connection was lost and try
    // once more.
    if (!db.isOpen())
        return QSqlError(oracleErrorText(3114), QString(), QSqlError::ConnectionError);
    m_query = std::make_unique<QSqlQuery>(db);
    // Rows are only ever read forwards, which spares the driver from caching them; Qt needs this
    // set before the statement is prepared.
    m_query->setForwardOnly(true);
    m_query->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    QStringList order;
    QString sql = preparedText(order);
    // Qt's copies of a secret statement's text share this buffer: overwritten once it ran.
    const auto wipeSql = qScopeGuard([&] {
        if (m_holdsSecret)
            r14::text::wipe(sql);
    });
    if (!m_query->prepare(sql))
        return m_query->lastError();
    // Binding is by position, in the order of the "?" marks. findParam() finds each name because
    // the parameters were built from this same text.
    for (const QString& name : order)
        m_query->addBindValue(bindValue(*findParam(name)));
    if (!m_query->exec())
        return m_query->lastError();
    return QSqlError();
}

// The same on the SQLite handle; the first step is taken here, as Qt's driver does in exec().
QSqlError Query::startSqlite()
{
    const Connection& c = connection();
    sqlite3* handle = c.database().isOpen() ? c.sqliteHandle() : nullptr;
    if (!handle)
        return QSqlError(oracleErrorText(3114), QString(), QSqlError::ConnectionError);
    m_sqliteRows = std::make_unique<SqliteRows>(handle);
    QStringList order;
    bool distinctHere = false;
    QString sql = preparedText(order, &distinctHere);
    const auto wipeSql = qScopeGuard([&] {
        if (m_holdsSecret)
            r14::text::wipeUnlessShared(sql);
    });
    // Stands in for the DISTINCT left out of the text. It is in place before the first step, so
    // the first row is compared with the later ones too.
    if (distinctHere)
        m_sqliteRows->setDistinct(std::make_unique<DistinctRows>());
    QList<QVariant> values;
    for (const QString& name : order)
        values.append(bindValue(*findParam(name)));
    // Stops at the first step that fails, and errorText() then tells what went wrong there.
    if (!m_sqliteRows->prepare(sql) || !m_sqliteRows->bindAll(values) || !m_sqliteRows->step())
        return QSqlError(QString(), m_sqliteRows->errorText(), QSqlError::StatementError);
    return QSqlError();
}

void Query::release()
{
    if (m_query)
        m_query->finish();
    m_query.reset();
    if (m_sqliteRows) {
        // The handle is looked up afresh, and is null once the connection object is gone.
        m_sqliteRows->finish(m_connection ? r14::db::sqliteHandle(m_connection->database()) : nullptr);
        m_sqliteRows.reset();
    }
}

void Query::runOnce(bool wantRows)
{
    Connection& c = connection();
    const bool sqlite = c.isSqlite();
    const auto attempt = [&] { return sqlite ? startSqlite() : startQt(); };

    QSqlError error;
    try {
        error = attempt();
        if (error.isValid() && c.autoReconnect() && c.isConnectionLost(error)) {
            // The failed statement is let go before the connection is made again, as it belongs to
            // the old one. There is a single retry: an error from the second attempt is reported
            // below.
            release();
            c.reconnect();
            error = attempt();
        }
    } catch (...) {
        // Also reached when the reconnection itself throws, so no half-started statement is left
        // behind.
        release();
        throw;
    }
    if (error.isValid()) {
        release();
        // The database's own message comes first; the driver's text serves only when that is
        // empty. startSqlite() puts its message in the driver's place or the database's as Qt's
        // error type allows, so both are looked at.
        QString text = error.databaseText().trimmed();
        if (text.isEmpty())
            text = error.driverText().trimmed();
        if (sqlite)
            text = oracleMessageFromSqlite(text);
        throw DbError(text);
    }
    if (!wantRows) {
        // Read before release(), which destroys the object that knows the count.
        m_rowsAffected = sqlite ? m_sqliteRows->changes() : m_query->numRowsAffected();
        release();
        return;
    }
    // A statement without columns is found out only after it has run, so an UPDATE passed to
    // open() has been carried out by the time this throws.
    if (sqlite ? m_sqliteRows->columnCount() == 0 : m_query->record().isEmpty()) {
        release();
        throw DbError(QStringLiteral("The statement returns no rows; run it with execute()"));
    }
    describeFields();
    // startSqlite() has already stepped to the first row, while Qt's query stands before it and
    // needs next().
    m_eof = sqlite ? m_sqliteRows->atEnd() : !m_query->next();
    checkRowError();
}

void Query::describeFields()
{
    // Shared by all queries and counted atomically, so no two runs have the same number. readRow()
    // relies on this to notice that a memo was last used with another run or another query.
    static std::atomic<std::uint64_t> runs{0};
    m_run = ++runs;
    m_fields.clear();
    if (m_sqliteRows) {
        for (int i = 0; i < m_sqliteRows->columnCount(); ++i) {
            const ColumnKind kind = columnKindFromDeclaredType(m_sqliteRows->declaredType(i));
            m_fields.append({m_sqliteRows->columnName(i), deliveredType(kind)});
        }
        return;
    }
    const QSqlRecord record = m_query->record();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        m_fields.append({field.name(), deliveredType(columnKindFromQtField(field))});
    }
}

FieldType Query::deliveredType(const ColumnKind& kind) const
{
    // An expression column has no declared type; it stays Unknown, and fieldType() then goes by
    // the current value.
    return kind.kind == SourceKind::Unknown
        ? FieldType::Unknown
        : connection().deliveredType(kind.kind, kind.precision, kind.scale);
}

// A failure while stepping ends the rows; it reaches the caller as the statement's error.
void Query::checkRowError()
{
    // Both drivers report a failed step as the end of the rows, so an error is looked for only
    // there.
    if (!m_eof)
        return;
    QString text;
    if (m_sqliteRows && !m_sqliteRows->errorText().isEmpty()) {
        text = oracleMessageFromSqlite(m_sqliteRows->errorText());
    } else if (m_query && m_query->lastError().isValid()) {
        const QSqlError error = m_query->lastError();
        text = error.databaseText().trimmed();
        if (text.isEmpty())
            text = error.driverText().trimmed();
        if (connection().isSqlite())
            text = oracleMessageFromSqlite(text);
    } else {
        return;
    }
    // The error text is taken and traced before close(), which destroys the objects holding it and
    // ends the trace without a message.
    m_trace.finish(traceError(text));
    close();
    throw DbError(text);
}

void Query::close()
{
    m_trace.finish();
    // The connection may be gone by now, since the destructor calls this too. Text and parameter
    // values are kept, so the query can be opened again.
    if (m_connection)
        m_connection->m_openQueries.remove(this);
    release();
    m_fields.clear();
    m_eof = true;
}

void Query::next()
{
    if (!isOpen())
        throw DbError(QStringLiteral("The statement is not open"));
    // Going on past the end is allowed and does nothing.
    if (m_eof)
        return;
    if (m_sqliteRows) {
        m_sqliteRows->step();
        m_eof = m_sqliteRows->atEnd();
    } else {
        m_eof = !m_query->next();
    }
    if (!m_eof)
        m_trace.addRow();
    checkRowError();
    if (m_eof)
        m_trace.finish();
}

// --- Query: reading ---------------------------------------------------------------------------

QString Query::fieldName(int index) const
{
    return index >= 0 && index < m_fields.size() ? m_fields[index].name : QString();
}

FieldType Query::fieldType(int index) const
{
    if (index < 0 || index >= m_fields.size())
        return FieldType::Unknown;
    if (m_fields[index].type != FieldType::Unknown)
        return m_fields[index].type;
    // An expression column: the kind of the current value.
    return m_eof ? FieldType::Unknown : fieldTypeOf(value(index).metaType());
}

int Query::fieldIndex(const QString& name) const
{
    // When two columns share a name, the first one is found; the other can be read by its index.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Query::requireField(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name));
    return i;
}

QVariant Query::value(int index) const
{
    // No current row or an index out of range gives an invalid value, whereas the overload by name
    // throws for an unknown column.
    if (!isOpen() || m_eof || index < 0 || index >= m_fields.size())
        return {};
    const QVariant raw = m_sqliteRows ? m_sqliteRows->raw(index) : m_query->value(index);
    return deliverValue(raw, m_fields[index].type);
}

QVariant Query::value(const QString& name) const
{
    return value(requireField(name));
}

QString Query::asString(const QString& name) const
{
    return valueText(value(name));
}

QDateTime Query::asDateTime(const QString& name) const
{
    return toDateTime(value(name));
}

void Query::readRow(RowMemo& memo, QVariant* row) const
{
    // Without a current row nothing is written and the caller's values stay as they were.
    // Otherwise `row` must have room for fieldCount() values.
    if (!isOpen() || m_eof)
        return;
    const int count = fieldCount();
    // The column memos are checked once per run, not per row. On a new run a column whose field
    // type and requested type are unchanged keeps its memo; the others start afresh.
    if (memo.m_run != m_run) {
        if (int(memo.m_columns.size()) != count)
            memo.m_columns.assign(count, {});
        for (int i = 0; i < count; ++i) {
            ColumnMemo& column = memo.m_columns[i];
            // Requested types may be fewer than the columns: with two given for three columns, the
            // third counts as Unknown.
            const FieldType asType = i < int(memo.m_asTypes.size()) ? memo.m_asTypes[i] : FieldType::Unknown;
            if (column.fieldType != m_fields[i].type || column.asType != asType) {
                column = ColumnMemo();
                column.fieldType = m_fields[i].type;
                column.asType = asType;
            }
        }
        memo.m_run = m_run;
    }
    if (m_sqliteRows) {
        m_sqliteRows->readRow(memo.m_columns, row);
        return;
    }
    for (int i = 0; i < count; ++i)
        row[i] = memo.m_columns[i].deliver(m_query->value(i));
}

} // namespace r14::db
