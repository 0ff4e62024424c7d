#include "platform/db/oracle_functions.h"

#include "platform/db/db_error.h"
#include "platform/db/oracle_date_text.h"
#include "platform/db/oracle_format.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace r14::db {

namespace {

// A text of the plain shape [blanks][sign]digits[blanks] (at most 18 digits) as a whole
// number: what the report's bound codes look like. Anything else goes the long way.
std::optional<qint64> plainInteger(std::string_view text)
{
    size_t i = 0, end = text.size();
    while (i < end && text[i] == ' ')
        ++i;
    while (end > i && text[end - 1] == ' ')
        --end;
    const bool negative = i < end && text[i] == '-';
    if (i < end && (text[i] == '-' || text[i] == '+'))
        ++i;
    if (i == end || end - i > 18)
        return std::nullopt;
    qint64 value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// One argument, read as Oracle sees it. Texts are handled as SQLite's UTF-8 bytes where the
// result is the same: these functions run for every row of a report.
struct Arg
{
    sqlite3_value* v;
    // The type the value came with (reading it as text may change what SQLite reports).
    int initialType = sqlite3_value_type(v);

    int type() const { return initialType; }
    std::string_view bytes() const
    {
        // A text is read where it lies: sqlite3_value_text would first copy a column's text to
        // end it with a NUL, which nothing here needs (SQLite documents TEXT read as a BLOB as
        // unchanged; the arguments arrive in UTF-8, the encoding these functions ask for).
        const auto* data = reinterpret_cast<const char*>(
            type() == SQLITE_TEXT ? sqlite3_value_blob(v) : sqlite3_value_text(v));
        return data ? std::string_view(data, size_t(sqlite3_value_bytes(v))) : std::string_view();
    }
    QString text() const
    {
        const std::string_view b = bytes();
        return QString::fromUtf8(b.data(), qsizetype(b.size()));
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
        if (const auto whole = plainInteger(bytes()))
            return double(*whole);
        return parseOracleNumber(text()).toDouble();
    }
    // Appends the Oracle text of the value (numbers without trailing zeros; NULL adds nothing).
    void appendText(std::string& out) const
    {
        switch (type()) {
        case SQLITE_INTEGER: {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, sqlite3_value_int64(v)).ptr;
            out.append(digits, size_t(end - digits));
            break;
        }
        case SQLITE_FLOAT: {
            const QByteArray text = oracleNumberText(sqlite3_value_double(v)).toUtf8();
            out.append(text.constData(), size_t(text.size()));
            break;
        }
        case SQLITE_NULL: break;
        default: out.append(bytes());
        }
    }
    // The Oracle text of the value: the value's own bytes when it is a text, else written
    // into `scratch`.
    std::string_view textView(std::string& scratch) const
    {
        if (type() == SQLITE_TEXT || type() == SQLITE_BLOB)
            return bytes();
        scratch.clear();
        appendText(scratch);
        return scratch;
    }
    QString asText() const
    {
        std::string scratch;
        const std::string_view t = textView(scratch);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
};

// The empty text is NULL, as in Oracle.
void resultText(sqlite3_context* ctx, std::string_view text)
{
    if (text.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void resultText(sqlite3_context* ctx, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    resultText(ctx, std::string_view(utf8.constData(), size_t(utf8.size())));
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
    std::string exprScratch, searchScratch;
    return expr.textView(exprScratch) == search.textView(searchScratch);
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
    if (firstResult.isNumber() && !result.isNumber()) {
        resultNumber(ctx, parseOracleNumber(result.text()));
    } else if (firstResult.type() == SQLITE_TEXT && !firstResult.isNull() && result.isNumber()) {
        std::string text;
        result.appendText(text);
        resultText(ctx, text);
    } else {
        sqlite3_result_value(ctx, chosen);
    }
}

// TO_CHAR's format, read on the first row and kept by SQLite for the following rows while
// the format argument is a constant.
struct ToCharFormat
{
    explicit ToCharFormat(const QString& format)
    {
        if (isDateFormat(format))
            date.emplace(format);
        else
            number.emplace(format);
    }
    std::optional<DateFormat> date;
    std::optional<NumberFormat> number;

    // The number as text, remembering the last one: a statement formats the same few codes
    // on row after row, and a format costs a couple of thousand instructions.
    std::string_view numberText(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        if (!lastNumber || *lastNumber != bits) {
            lastText = number->format(value).toStdString();
            lastNumber = bits;
        }
        return lastText;
    }
    // The same for a date in the storage shape: the rows of one slaughter day come one after
    // the other, and splitting and formatting a date costs about twenty times comparing it.
    // None when the text is not in the storage shape.
    std::optional<std::string_view> storageDateText(std::string_view storage)
    {
        if (!lastDate || *lastDate != storage) {
            DateParts parts;
            if (!storageDateParts(storage, parts))
                return std::nullopt;
            lastText.clear();
            date->append(lastText, parts);
            lastDate = std::string(storage);
        }
        return lastText;
    }
    std::optional<std::uint64_t> lastNumber;
    std::optional<std::string> lastDate; // as stored
    std::string lastText; // UTF-8, as the result goes to SQLite; a format is of dates or of numbers
};

void toChar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const Arg value{argv[0]};
    if (value.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string scratch;
    if (argc < 2) {
        resultText(ctx, value.textView(scratch));
        return;
    }
    auto* format = static_cast<ToCharFormat*>(sqlite3_get_auxdata(ctx, 1));
    std::unique_ptr<ToCharFormat> made;
    if (!format) {
        made = std::make_unique<ToCharFormat>(Arg{argv[1]}.asText());
        format = made.get();
    }
    if (format->date) {
        if (const std::optional<std::string_view> text = format->storageDateText(value.textView(scratch))) {
            resultText(ctx, *text);
        } else {
            QDateTime date = parseStorageDate(value.asText());
            if (!date.isValid())
                date = parseOracleDate(value.asText(), {});
            resultText(ctx, format->date->format(date));
        }
    } else {
        resultText(ctx, format->numberText(value.number()));
    }
    // SQLite may free the format at once (it says so): nothing uses it after this call.
    if (made)
        sqlite3_set_auxdata(ctx, 1, made.release(),
                            [](void* p) { delete static_cast<ToCharFormat*>(p); });
}

void toNumber(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Arg value{argv[0]};
    if (value.isNull())
        sqlite3_result_null(ctx);
    else if (value.isNumber())
        sqlite3_result_value(ctx, argv[0]);
    else if (const auto whole = plainInteger(value.bytes()))
        sqlite3_result_int64(ctx, *whole);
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
    std::string scratch;
    std::string_view text = value.textView(scratch);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    resultText(ctx, text);
}

// Where the character at `index` starts in UTF-8 text (its length for the end).
size_t byteOffsetOfCharacter(std::string_view text, qint64 index)
{
    size_t at = 0;
    for (; at < text.size(); ++at) {
        if ((uchar(text[at]) & 0xC0) != 0x80 && index-- == 0)
            break;
    }
    return at;
}

// A position or length as Oracle takes it: truncated toward zero. Values beyond any text are
// clamped, which keeps their meaning (before the start, past the end) and keeps the arithmetic
// on them in range. NaN is no number: SQLite keeps a NaN as NULL and no text reads as one, but
// should one arrive it is refused as Oracle refuses a text that is not a number.
qint64 wholeArgument(const Arg& arg)
{
    const double value = arg.number();
    if (std::isnan(value))
        throw DbError(oracleErrorText(1722));
    constexpr double limit = 1e15;
    return qint64(std::clamp(std::trunc(value), -limit, limit));
}

void substr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const Arg value{argv[0]};
    if (value.isNull() || Arg{argv[1]}.isNull() || (argc > 2 && Arg{argv[2]}.isNull())) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string scratch;
    const std::string_view bytes = value.textView(scratch);
    // Positions count UTF-16 units, as QString does: a character beyond U+FFFF counts twice,
    // so such texts go through QString; everything else is cut in place.
    const bool wide = std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0xF0; });
    const QString wideText = wide ? value.asText() : QString();
    const qint64 size = wide ? wideText.size()
                             : std::count_if(bytes.begin(), bytes.end(),
                                             [](char c) { return (uchar(c) & 0xC0) != 0x80; });
    const qint64 pos = wholeArgument(Arg{argv[1]});
    const qint64 start = pos > 0 ? pos - 1 : pos == 0 ? 0 : size + pos;
    if (start < 0 || start >= size) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 length = size - start;
    if (argc > 2) {
        const qint64 wanted = wholeArgument(Arg{argv[2]});
        if (wanted < 1) {
            sqlite3_result_null(ctx);
            return;
        }
        length = std::min(length, wanted);
    }
    if (wide) {
        resultText(ctx, wideText.mid(start, length));
        return;
    }
    const size_t from = byteOffsetOfCharacter(bytes, start);
    const size_t to = from + byteOffsetOfCharacter(bytes.substr(from), length);
    resultText(ctx, bytes.substr(from, to - from));
}

// A date met by text: its text in the session's date format. Any other value as text.
void appendTextAsOracle(const Arg& value, std::string& out)
{
    if (value.type() == SQLITE_TEXT) {
        const std::string_view text = value.bytes();
        if (!appendSessionDateText(text, out))
            out.append(text);
        return;
    }
    value.appendText(out);
}

QString textAsOracle(const Arg& value)
{
    std::string text;
    appendTextAsOracle(value, text);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The text of a concatenation, a buffer of the connection's that keeps its room from call to
// call: a report concatenates several times on every row. One call at a time uses it (SQLite
// runs a connection's functions one at a time, and none of these calls back into SQL), and it
// goes with the connection.
struct ConcatBuffer
{
    std::string text;
};

void concat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    std::string& text = static_cast<ConcatBuffer*>(sqlite3_user_data(ctx))->text;
    text.clear();
    for (int k = 0; k < argc; ++k)
        appendTextAsOracle(Arg{argv[k]}, text);
    resultText(ctx, text);
}

// `value LIKE pattern [ESCAPE e]` arrives as LIKE(pattern, value[, e]).
void like(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const Arg pattern{argv[0]}, value{argv[1]};
    if (pattern.isNull() || value.isNull() || (argc > 2 && Arg{argv[2]}.isNull())) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar escape;
    if (argc > 2) {
        const QString text = Arg{argv[2]}.asText();
        if (text.size() != 1)
            throw DbError(QStringLiteral("ORA-01425: escape character must be character string of length 1"));
        escape = text[0];
    }
    sqlite3_result_int(ctx, oracleLike(textAsOracle(value), pattern.asText(), escape) ? 1 : 0);
}

// What the translator puts in place of a date-shaped text literal compared with `other`.
void dateComparandFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Arg other{argv[0]}, literal{argv[1]};
    std::string date;
    if (other.type() == SQLITE_TEXT && dateComparand(other.bytes(), literal.asText(), date))
        resultText(ctx, date);
    else
        sqlite3_result_value(ctx, argv[1]);
}

// SQLite's own UPPER and LOWER change ASCII letters only; Oracle's change every letter
// ("Descrição" -> "DESCRIÇÃO"), which searches on Portuguese text rely on.
void upper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Arg value{argv[0]};
    if (value.isNull())
        sqlite3_result_null(ctx);
    else
        resultText(ctx, textAsOracle(value).toUpper());
}

void lower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Arg value{argv[0]};
    if (value.isNull())
        sqlite3_result_null(ctx);
    else
        resultText(ctx, textAsOracle(value).toLower());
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
        {"UPPER", 1, guarded<upper>, true},
        {"LOWER", 1, guarded<lower>, true},
        {"SYSDATE", 0, guarded<sysdate>, false},
        // Replaces SQLite's LIKE operator: case-sensitive and seeing dates as text.
        {"LIKE", 2, guarded<like>, true},
        {"LIKE", 3, guarded<like>, true},
        {"ORA_DATE_COMPARAND", 2, guarded<dateComparandFunction>, true},
    };
    bool ok = true;
    for (const Def& d : defs) {
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        ok = sqlite3_create_function_v2(db, d.name, d.argc, flags, nullptr, d.fn, nullptr, nullptr,
                                        nullptr)
                == SQLITE_OK
            && ok;
    }
    // On failure SQLite has run the destructor already.
    ok = sqlite3_create_function_v2(db, "ORA_CONCAT", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, new ConcatBuffer,
                                    guarded<concat>, nullptr, nullptr,
                                    [](void* buffer) { delete static_cast<ConcatBuffer*>(buffer); })
            == SQLITE_OK
        && ok;
    return ok;
}

} // namespace r14::db
