#include "platform/db/oracle_functions.h"

#include "platform/db/db_error.h"
#include "platform/db/oracle_format.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <sqlite3.h>

#include <optional>

namespace r14::db {

namespace {

// One argument, read as Oracle sees it.
struct Arg
{
    sqlite3_value* v;

    int type() const { return sqlite3_value_type(v); }
    QString text() const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v));
    }
    bool isNull() const
    {
        return type() == SQLITE_NULL || (type() == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
    }
    bool isNumber() const { return type() == SQLITE_INTEGER || type() == SQLITE_FLOAT; }
    double number() const
    {
        if (isNumber())
            return sqlite3_value_double(v);
        return parseOracleNumber(text()).toDouble();
    }
    // The Oracle text of the value (numbers without trailing zeros).
    QString asText() const
    {
        switch (type()) {
        case SQLITE_INTEGER: return oracleNumberText(qint64(sqlite3_value_int64(v)));
        case SQLITE_FLOAT: return oracleNumberText(sqlite3_value_double(v));
        case SQLITE_NULL: return {};
        default: return text();
        }
    }
};

void resultText(sqlite3_context* ctx, const QString& text)
{
    if (text.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, const QVariant& number)
{
    if (number.typeId() == QMetaType::LongLong)
        sqlite3_result_int64(ctx, number.toLongLong());
    else
        sqlite3_result_double(ctx, number.toDouble());
}

using Body = void (*)(sqlite3_context*, int, sqlite3_value**);

// Runs a function body and turns a DbError into an SQL error; no exception crosses SQLite.
template <Body body>
void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    try {
        body(ctx, argc, argv);
    } catch (const DbError& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void nvl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_value(ctx, Arg{argv[0]}.isNull() ? argv[1] : argv[0]);
}

// Compare `expr` and `search` in the kind of the first search value: numbers numerically
// (a non-numeric text raises ORA-01722), everything else as text.
bool decodeMatches(const Arg& expr, const Arg& search, bool numeric)
{
    if (expr.isNull() || search.isNull())
        return expr.isNull() && search.isNull();
    if (numeric)
        return expr.number() == search.number();
    return expr.asText() == search.asText();
}

void decode(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 3)
        throw DbError(QStringLiteral("ORA-00938: not enough arguments for function"));
    const Arg expr{argv[0]};
    const bool numeric = Arg{argv[1]}.isNumber();
    const Arg firstResult{argv[2]};
    sqlite3_value* chosen = nullptr;
    int k = 1;
    for (; k + 1 < argc; k += 2) {
        if (decodeMatches(expr, Arg{argv[k]}, numeric)) {
            chosen = argv[k + 1];
            break;
        }
    }
    if (!chosen && k < argc)
        chosen = argv[k]; // the default
    if (!chosen || Arg{chosen}.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    // The result takes the kind of the first result value.
    const Arg result{chosen};
    if (firstResult.isNumber() && !result.isNumber())
        resultNumber(ctx, parseOracleNumber(result.text()));
    else if (firstResult.type() == SQLITE_TEXT && !firstResult.isNull() && result.isNumber())
        resultText(ctx, result.asText());
    else
        sqlite3_result_value(ctx, chosen);
}

void toChar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const Arg value{argv[0]};
    if (value.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc < 2) {
        resultText(ctx, value.asText());
        return;
    }
    const QString format = Arg{argv[1]}.asText();
    if (isDateFormat(format)) {
        QDateTime date = parseStorageDate(value.asText());
        if (!date.isValid())
            date = parseOracleDate(value.asText(), {});
        resultText(ctx, formatOracleDate(date, format));
        return;
    }
    resultText(ctx, formatOracleNumber(value.number(), format));
}

void toNumber(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Arg value{argv[0]};
    if (value.isNull())
        sqlite3_result_null(ctx);
    else if (value.isNumber())
        sqlite3_result_value(ctx, argv[0]);
    else
        resultNumber(ctx, parseOracleNumber(value.text()));
}

void toDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const Arg value{argv[0]};
    if (value.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString format = argc > 1 ? Arg{argv[1]}.asText() : QString();
    // A date value (the storage shape) goes through text in the given format, as Oracle's
    // implicit conversion does: TO_DATE(d, 'DD/MM/YYYY') keeps the day and drops the time.
    const QDateTime stored = parseStorageDate(value.asText());
    QDateTime date;
    if (stored.isValid())
        date = format.isEmpty() ? stored : parseOracleDate(formatOracleDate(stored, format), format);
    else
        date = parseOracleDate(value.asText(), format);
    resultText(ctx, storageDateText(date));
}

void trim(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Arg value{argv[0]};
    if (value.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    QString text = value.asText();
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    resultText(ctx, text.mid(from, to - from));
}

void substr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const Arg value{argv[0]};
    if (value.isNull() || Arg{argv[1]}.isNull() || (argc > 2 && Arg{argv[2]}.isNull())) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = value.asText();
    qint64 pos = qint64(Arg{argv[1]}.number());
    qint64 start = pos > 0 ? pos - 1 : pos == 0 ? 0 : text.size() + pos;
    if (start < 0 || start >= text.size()) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 length = text.size() - start;
    if (argc > 2) {
        const double wanted = Arg{argv[2]}.number();
        if (wanted < 1) {
            sqlite3_result_null(ctx);
            return;
        }
        length = std::min<qint64>(length, qint64(wanted));
    }
    resultText(ctx, text.mid(start, length));
}

void concat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QString text;
    for (int k = 0; k < argc; ++k)
        text += Arg{argv[k]}.asText();
    resultText(ctx, text);
}

// SQLite's own UPPER and LOWER change ASCII letters only; Oracle's change every letter
// ("Descrição" -> "DESCRIÇÃO"), which searches on Portuguese text rely on.
void upper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Arg value{argv[0]};
    if (value.isNull())
        sqlite3_result_null(ctx);
    else
        resultText(ctx, value.asText().toUpper());
}

void lower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Arg value{argv[0]};
    if (value.isNull())
        sqlite3_result_null(ctx);
    else
        resultText(ctx, value.asText().toLower());
}

void sysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QDateTime now = QDateTime::currentDateTime();
    resultText(ctx, storageDateText(now.addMSecs(-now.time().msec())));
}

} // namespace

bool registerOracleFunctions(sqlite3* db)
{
    struct Def
    {
        const char* name;
        int argc;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    static const Def defs[] = {
        {"NVL", 2, guarded<nvl>, true},
        {"DECODE", -1, guarded<decode>, true},
        {"TO_CHAR", 1, guarded<toChar>, true},
        {"TO_CHAR", 2, guarded<toChar>, true},
        {"TO_NUMBER", 1, guarded<toNumber>, true},
        {"TO_NUMBER", 2, guarded<toNumber>, true},
        {"TO_DATE", 1, guarded<toDate>, true},
        {"TO_DATE", 2, guarded<toDate>, true},
        {"TRIM", 1, guarded<trim>, true},
        {"SUBSTR", 2, guarded<substr>, true},
        {"SUBSTR", 3, guarded<substr>, true},
        {"ORA_CONCAT", -1, guarded<concat>, true},
        {"UPPER", 1, guarded<upper>, true},
        {"LOWER", 1, guarded<lower>, true},
        {"SYSDATE", 0, guarded<sysdate>, false},
    };
    bool ok = true;
    for (const Def& d : defs) {
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        ok = sqlite3_create_function_v2(db, d.name, d.argc, flags, nullptr, d.fn, nullptr, nullptr,
                                        nullptr)
                == SQLITE_OK
            && ok;
    }
    // Oracle's LIKE tells upper from lower case; SQLite's does not unless asked.
    ok = sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    return ok;
}

} // namespace r14::db
