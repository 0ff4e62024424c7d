#include "hostdb/host_objects.h"

#include "hostdb/destination_table.h"
#include "hostdb/password_hash.h"
#include "hostdb/sqlite_util.h"
#include "platform/text/secret_text.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <unordered_map>

namespace r14::hostdb {

namespace {

// Prepared statements of the stored objects, kept per connection: the report calls them once
// per row, and preparing dominated their cost. Keyed by the SQL literal's address.
class StatementCache
{
public:
    SqliteStatement* find(const char* sql) const
    {
        const auto it = m_statements.find(sql);
        return it == m_statements.end() ? nullptr : it->second.get();
    }
    SqliteStatement& add(sqlite3* db, const char* sql)
    {
        auto& slot = m_statements[sql];
        slot = std::make_unique<SqliteStatement>(db, sql);
        return *slot;
    }
    // Statements keep their connection busy: they go before it closes.
    void clear() { m_statements.clear(); }

private:
    std::unordered_map<const char*, std::unique_ptr<SqliteStatement>> m_statements;
};

// Whether the database changed since the last look, through this connection or another one.
class DataVersion
{
public:
    bool moved(sqlite3* db)
    {
        unsigned int version = 0;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version);
        const sqlite3_int64 changes = sqlite3_total_changes64(db);
        const bool moved = version != m_version || changes != m_changes;
        m_version = version;
        m_changes = changes;
        return moved;
    }

private:
    unsigned int m_version = 0;
    sqlite3_int64 m_changes = -1;
};

// Results of a stored list function by its whole-number argument, kept while the database is
// unchanged: a report asks for the invoices of the same order on every one of its rows.
class ListMemo
{
public:
    // At most `limit` results are kept; past it the memo starts again.
    explicit ListMemo(size_t limit) : m_limit(limit) {}

    // Forgets everything when the database changed since the last call.
    void follow(sqlite3* db)
    {
        if (m_version.moved(db) || m_results.size() > m_limit)
            m_results.clear();
    }
    // nullptr when unknown; an empty optional for a NULL result.
    const std::optional<std::string>* find(sqlite3_int64 key) const
    {
        const auto it = m_results.find(key);
        return it == m_results.end() ? nullptr : &it->second;
    }
    void store(sqlite3_int64 key, std::optional<std::string> result) { m_results[key] = std::move(result); }

private:
    size_t m_limit;
    DataVersion m_version;
    std::unordered_map<sqlite3_int64, std::optional<std::string>> m_results;
};

// What the host keeps per database session.
struct SessionState
{
    QString user;                       // upper case
    bool roleEnabled = false;
    int internalDepth = 0;              // > 0 while a stored object reads its own tables
    std::optional<double> company;
    QString nlsDateFormat = QStringLiteral("DD-MON-RR");
    QString nlsNumericCharacters = QStringLiteral(".,");
    StatementCache statements;
    // A report has a few thousand orders, each on many rows.
    ListMemo invoiceLists{100000};
    // A carcass's quarters of one side come one after the other, and a report has a carcass
    // for every four of its rows: a short memory is enough, and stays small.
    ListMemo destinationLists[2 + 1]{ListMemo(256), ListMemo(256), ListMemo(256)}; // sides A, B, both
    // Past a few hundred carcasses read one at a time while the data stays the same, a large
    // report is running: every carcass's lists are read at once.
    DestinationTable destinations;
    DataVersion destinationsVersion;
    int destinationMisses = 0;
    bool destinationsUnfit = false; // the table holds values the bulk read does not compare
};

constexpr int kDestinationMissesBeforeTable = 512;

using StatePtr = std::shared_ptr<SessionState>;

SessionState& stateOf(sqlite3_context* ctx)
{
    return **static_cast<StatePtr*>(sqlite3_user_data(ctx));
}

// Stored objects read their tables with the owner's rights: the role guard lets these reads
// through. Kept for the statement's whole use because SQLite may re-prepare inside step().
// The statement comes from the connection's cache (`sql` must be a literal); a statement
// already running further up the call chain is not shared but prepared afresh.
class InternalRead
{
public:
    InternalRead(SessionState& state, sqlite3* db, const char* sql)
        : m_state(state)
    {
        ++m_state.internalDepth;
        try {
            m_stmt = m_state.statements.find(sql);
            if (!m_stmt)
                m_stmt = &m_state.statements.add(db, sql);
            else if (sqlite3_stmt_busy(m_stmt->handle()))
                m_stmt = &m_own.emplace(db, sql);
        } catch (...) {
            --m_state.internalDepth;
            throw;
        }
    }
    ~InternalRead()
    {
        m_stmt->reset();
        m_own.reset();
        --m_state.internalDepth;
    }
    InternalRead(const InternalRead&) = delete;
    InternalRead& operator=(const InternalRead&) = delete;
    SqliteStatement& operator*() { return *m_stmt; }
    SqliteStatement* operator->() { return m_stmt; }

private:
    SessionState& m_state;
    SqliteStatement* m_stmt = nullptr;
    std::optional<SqliteStatement> m_own;
};

void resultText(sqlite3_context* ctx, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, const QString& message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

QString valueText(sqlite3_value* value)
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return data ? QString::fromUtf8(data, sqlite3_value_bytes(value)) : QString();
}

// A numeric argument as PL/SQL would take it: NULL stays NULL, a number is used as is, a text
// must read as a number ('.' as decimal point), anything else is ORA-06502.
std::optional<double> numericArgument(sqlite3_value* value, bool* ok)
{
    *ok = true;
    switch (sqlite3_value_numeric_type(value)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    default: {
        const QString text = valueText(value).trimmed();
        if (text.isEmpty())
            return std::nullopt;  // Oracle has no empty string: '' is NULL
        const double number = text.toDouble(ok);
        return *ok ? std::optional<double>(number) : std::nullopt;
    }
    }
}

const char kNumericError[] = "ORA-06502: PL/SQL: numeric or value error: character to number conversion error";

void resultNumber(sqlite3_context* ctx, double value)
{
    // Whole codes come back as integers so they compare and print like the key columns. The
    // range is tested first: converting a double beyond qint64 is undefined.
    if (value > -9e15 && value < 9e15 && value == double(qint64(value)))
        sqlite3_result_int64(ctx, qint64(value));
    else
        sqlite3_result_double(ctx, value);
}

// ---- the stored objects ---------------------------------------------------------------------

void setRole(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    SessionState& state = stateOf(ctx);
    const QString role = valueText(argv[0]).trimmed().toUpper();
    QString password = valueText(argv[1]);
    const auto wipePassword = qScopeGuard([&] { r14::text::wipe(password); });
    try {
        InternalRead read(state, sqlite3_context_db_handle(ctx),
                          R"(SELECT SENHA_HASH FROM "QORVA.ROLE_SENHA" WHERE ROLE = ?)");
        read->bind(1, role);
        if (!read->step()) {
            resultError(ctx, QStringLiteral("ORA-01924: role '%1' not granted or does not exist").arg(role));
            return;
        }
        if (!verifyPassword(password, read->text(0))) {
            resultError(ctx, QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role));
            return;
        }
    } catch (const HostDbError& e) {
        resultError(ctx, e.message());
        return;
    }
    if (role == QLatin1String(kRoleName))
        state.roleEnabled = true;
    sqlite3_result_null(ctx);
}

void setNlsParameters(sqlite3_context* ctx, int, sqlite3_value**)
{
    SessionState& state = stateOf(ctx);
    state.nlsDateFormat = QStringLiteral("DD/MM/YYYY");
    state.nlsNumericCharacters = QStringLiteral(",.");
    sqlite3_result_null(ctx);
}

void nlsSessionParameter(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const SessionState& state = stateOf(ctx);
    const QString name = valueText(argv[0]).trimmed().toUpper();
    if (name == QLatin1String("NLS_DATE_FORMAT"))
        resultText(ctx, state.nlsDateFormat);
    else if (name == QLatin1String("NLS_NUMERIC_CHARACTERS"))
        resultText(ctx, state.nlsNumericCharacters);
    else
        sqlite3_result_null(ctx);
}

void setEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    bool ok = false;
    const std::optional<double> company = numericArgument(argv[0], &ok);
    if (!ok) {
        resultError(ctx, QString::fromLatin1(kNumericError));
        return;
    }
    // Oracle's NUMBER holds no infinity (and no magnitude of 1e126 or more).
    if (company && !(std::fabs(*company) < 1e126)) {
        resultError(ctx, QStringLiteral("ORA-01426: numeric overflow"));
        return;
    }
    stateOf(ctx).company = company;
    sqlite3_result_null(ctx);
}

void getEmpresa(sqlite3_context* ctx, int, sqlite3_value**)
{
    const SessionState& state = stateOf(ctx);
    if (state.company)
        resultNumber(ctx, *state.company);
    else
        sqlite3_result_null(ctx);
}

void permissaoEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    SessionState& state = stateOf(ctx);
    bool ok = false;
    const std::optional<double> company = numericArgument(argv[0], &ok);
    if (!ok) {
        resultError(ctx, QString::fromLatin1(kNumericError));
        return;
    }
    if (!company) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    try {
        InternalRead read(state, sqlite3_context_db_handle(ctx),
                          R"(SELECT 1 FROM "QORVA.USUARIO_EMPRESA" WHERE USUARIO = ? AND CODIGO_EMPRESA = ?)");
        read->bind(1, state.user).bind(2, *company);
        sqlite3_result_int(ctx, read->step() ? 1 : 0);
    } catch (const HostDbError& e) {
        resultError(ctx, e.message());
    }
}

// The first column of every row as text (NULL as empty). These lists run once per report row,
// so they stay in SQLite's UTF-8.
std::vector<std::string> firstColumn(SqliteStatement& stmt)
{
    std::vector<std::string> texts;
    while (stmt.step()) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.handle(), 0));
        texts.emplace_back(text ? text : "", text ? size_t(sqlite3_column_bytes(stmt.handle(), 0)) : 0);
    }
    return texts;
}

// The texts joined with ", "; none when there are no texts. A list of one empty text (a NULL
// column) is the empty text.
std::optional<std::string> joined(const std::vector<std::string>& texts)
{
    if (texts.empty())
        return std::nullopt;
    std::string out = texts.front();
    for (size_t k = 1; k < texts.size(); ++k)
        out.append(", ").append(texts[k]);
    return out;
}

// The list as the result: NULL when there is none.
void resultList(sqlite3_context* ctx, const std::optional<std::string>& list)
{
    if (list)
        sqlite3_result_text(ctx, list->data(), int(list->size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_null(ctx);
}

// Remembered only inside the read of a running statement, where SQLite has checked the file
// for other connections' commits and holds them off; never inside a transaction of this
// connection, whose rollback would leave no trace for the memo to notice.
bool memoAllowed(sqlite3* db, sqlite3_value* key)
{
    return sqlite3_value_type(key) == SQLITE_INTEGER && sqlite3_get_autocommit(db)
        && sqlite3_txn_state(db, "main") == SQLITE_TXN_READ;
}

// Sets the result from the memo when it knows the key.
bool answerFromMemo(sqlite3_context* ctx, ListMemo& memo, sqlite3* db, sqlite3_int64 key)
{
    memo.follow(db);
    const auto* known = memo.find(key);
    if (known)
        resultList(ctx, *known);
    return known != nullptr;
}

void notasPedido(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    SessionState& state = stateOf(ctx);
    sqlite3* db = sqlite3_context_db_handle(ctx);
    const bool memo = memoAllowed(db, argv[0]);
    const sqlite3_int64 order = memo ? sqlite3_value_int64(argv[0]) : 0;
    if (memo && answerFromMemo(ctx, state.invoiceLists, db, order))
        return;
    try {
        InternalRead read(state, db,
                          R"(SELECT NUMERO_NOTA FROM "QORVA_VEN.NOTA_FISCAL")"
                          R"( WHERE SEQUENCIAL_PEDIDO = ? ORDER BY NUMERO_NOTA)");
        sqlite3_bind_value(read->handle(), 1, argv[0]);
        std::optional<std::string> invoices = joined(firstColumn(*read));
        resultList(ctx, invoices);
        if (memo)
            state.invoiceLists.store(order, std::move(invoices));
    } catch (const HostDbError& e) {
        resultError(ctx, e.message());
    }
}

// The carcass side argument, trimmed and without regard to case ("a " is side A).
CarcassSide sideArgument(sqlite3_value* value)
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    std::string_view text = data ? std::string_view(data, size_t(sqlite3_value_bytes(value))) : std::string_view();
    if (std::any_of(text.begin(), text.end(), [](char c) { return uchar(c) >= 0x80; })) {
        // Blanks beyond ASCII around the side: rare enough for the long way.
        const QString side = valueText(value).trimmed().toUpper();
        return side == QLatin1String("A")    ? CarcassSide::A
               : side == QLatin1String("B")  ? CarcassSide::B
               : side == QLatin1String("AB") ? CarcassSide::Both
                                             : CarcassSide::Other;
    }
    while (!text.empty() && std::isspace(uchar(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(uchar(text.back())))
        text.remove_suffix(1);
    const auto is = [&](std::string_view wanted) {
        return text.size() == wanted.size()
            && std::equal(text.begin(), text.end(), wanted.begin(),
                          [](char x, char y) { return std::toupper(uchar(x)) == y; });
    };
    return is("A") ? CarcassSide::A : is("B") ? CarcassSide::B : is("AB") ? CarcassSide::Both : CarcassSide::Other;
}

// The table of every carcass's destination lists, read once a large report has asked for a
// few hundred carcasses one at a time while the data stayed the same; nullptr before that, or
// when the table holds values it does not compare as the reads of one carcass do.
const DestinationTable* destinationTable(SessionState& state, sqlite3* db)
{
    if (state.destinationsVersion.moved(db)) {
        state.destinations.clear();
        state.destinationMisses = 0;
        state.destinationsUnfit = false;
    }
    if (!state.destinations.isLoaded() && !state.destinationsUnfit
        && state.destinationMisses >= kDestinationMissesBeforeTable) {
        try {
            InternalRead codes(state, db,
                               R"(SELECT ID_DESTINO_ABATE, SIGLA FROM "QORVA_PEC.DESTINO_ABATE")"
                               R"( WHERE SIGLA IS NOT NULL)");
            InternalRead rows(state, db,
                              R"(SELECT ID_REGISTRO_ABATE, LADO, ID_DESTINO_ABATE)"
                              R"( FROM "QORVA_PEC.REGISTRO_ABATE_DESTINO" ORDER BY ID_REGISTRO_ABATE)");
            state.destinationsUnfit = !state.destinations.load(*codes, *rows);
        } catch (const HostDbError&) {
            state.destinations.clear();
            state.destinationsUnfit = true; // the reads of one carcass say why, if they fail too
        }
    }
    return state.destinations.isLoaded() ? &state.destinations : nullptr;
}

void concatenaDestino(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const CarcassSide side = sideArgument(argv[1]);
    // The stock-entry argument (argv[2]) is part of the host's signature; destinations here
    // depend on the carcass side only. The few codes are sorted and made distinct here rather
    // than in SQL, which would build a temporary table on every call (codeList).
    const char* sql = nullptr;
    if (side == CarcassSide::A || side == CarcassSide::B) {
        sql = R"(SELECT D.SIGLA FROM "QORVA_PEC.REGISTRO_ABATE_DESTINO" RD)"
              R"( JOIN "QORVA_PEC.DESTINO_ABATE" D ON D.ID_DESTINO_ABATE = RD.ID_DESTINO_ABATE)"
              R"( WHERE RD.ID_REGISTRO_ABATE = ?1 AND RD.LADO = ?2 AND D.SIGLA IS NOT NULL)";
    } else if (side == CarcassSide::Both) {
        // Without side-based disqualification the carcass conforms to what both sides do.
        sql = R"(SELECT D.SIGLA FROM "QORVA_PEC.REGISTRO_ABATE_DESTINO" RA)"
              R"( JOIN "QORVA_PEC.REGISTRO_ABATE_DESTINO" RB)"
              R"(   ON RB.ID_REGISTRO_ABATE = RA.ID_REGISTRO_ABATE AND RB.LADO = 'B')"
              R"(  AND RB.ID_DESTINO_ABATE = RA.ID_DESTINO_ABATE)"
              R"( JOIN "QORVA_PEC.DESTINO_ABATE" D ON D.ID_DESTINO_ABATE = RA.ID_DESTINO_ABATE)"
              R"( WHERE RA.ID_REGISTRO_ABATE = ?1 AND RA.LADO = 'A' AND D.SIGLA IS NOT NULL)";
    }
    if (!sql || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Each carcass has four quarters on the report, two a side: the list is asked for again
    // and again.
    SessionState& state = stateOf(ctx);
    sqlite3* db = sqlite3_context_db_handle(ctx);
    ListMemo& memo = state.destinationLists[int(side)];
    const bool memoOn = memoAllowed(db, argv[0]);
    const sqlite3_int64 carcass = memoOn ? sqlite3_value_int64(argv[0]) : 0;
    if (memoOn) {
        if (const DestinationTable* table = destinationTable(state, db)) {
            resultList(ctx, table->list(carcass, side));
            return;
        }
        if (answerFromMemo(ctx, memo, db, carcass))
            return;
        ++state.destinationMisses;
    }
    try {
        InternalRead read(state, db, sql);
        sqlite3_bind_value(read->handle(), 1, argv[0]);
        if (side != CarcassSide::Both)
            sqlite3_bind_text(read->handle(), 2, side == CarcassSide::A ? "A" : "B", 1, SQLITE_STATIC);
        std::optional<std::string> list = codeList(firstColumn(*read));
        resultList(ctx, list);
        if (memoOn)
            memo.store(carcass, std::move(list));
    } catch (const HostDbError& e) {
        resultError(ctx, e.message());
    }
}

void sysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    try {
        InternalRead read(stateOf(ctx), sqlite3_context_db_handle(ctx),
                          R"(SELECT VALOR FROM "QORVA.FIXED_DATE" ORDER BY VALOR LIMIT 1)");
        if (read->step() && !read->isNull(0)) {
            resultText(ctx, read->text(0));
            return;
        }
    } catch (const HostDbError& e) {
        resultError(ctx, e.message());
        return;
    }
    resultText(ctx, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// ---- role guard -----------------------------------------------------------------------------

int authorize(void* data, int action, const char* table, const char*, const char*, const char*)
{
    const auto& state = *static_cast<const SessionState*>(data);
    if (action != SQLITE_READ || state.roleEnabled || state.internalDepth > 0 || !table)
        return SQLITE_OK;
    return qstrnicmp(table, "QORVA", 5) == 0 ? SQLITE_DENY : SQLITE_OK;
}

// Called before SQLite checks for unfinished statements when the handle closes (with or without
// _v2), so the cached ones never keep the connection open.
int onTrace(unsigned event, void* data, void*, void*)
{
    if (event == SQLITE_TRACE_CLOSE)
        static_cast<SessionState*>(data)->statements.clear();
    return 0;
}

void deleteStatePtr(void* p)
{
    delete static_cast<StatePtr*>(p);
}

void registerFunction(sqlite3* db, const StatePtr& state, const char* name, int argc,
                      void (*fn)(sqlite3_context*, int, sqlite3_value**))
{
    // Each function holds its own reference: the state lives as long as the last of them.
    auto* holder = new StatePtr(state);
    const int rc = sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8, holder, fn, nullptr,
                                              nullptr, deleteStatePtr);
    if (rc != SQLITE_OK)  // sqlite3_create_function_v2 has already run the destructor
        throw HostDbError(QStringLiteral("Cannot register %1: %2")
                              .arg(QLatin1String(name), QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace

void checkLogon(sqlite3* db, const QString& userName, const QString& password)
{
    SqliteStatement stmt(db, R"(SELECT SENHA_HASH FROM "QORVA.USUARIO" WHERE NOME = ?)");
    stmt.bind(1, userName.trimmed().toUpper());
    if (!stmt.step() || !verifyPassword(password, stmt.text(0)))
        throw HostDbError(QString::fromLatin1(kLogonDenied));
}

void registerHostObjects(sqlite3* db, const QString& userName)
{
    auto state = std::make_shared<SessionState>();
    state->user = userName.trimmed().toUpper();

    // The authorizer and the close hook hold a plain pointer; the dummy function below keeps
    // the state alive until the handle closes (or objects are registered again, which
    // installs a new guard and hook).
    sqlite3_set_authorizer(db, authorize, state.get());
    sqlite3_trace_v2(db, SQLITE_TRACE_CLOSE, onTrace, state.get());
    registerFunction(db, state, "R14_HOSTDB_SESSION", 0, [](sqlite3_context* c, int, sqlite3_value**) {
        sqlite3_result_null(c);
    });
    registerFunction(db, state, "ORA_SET_ROLE", 2, setRole);
    registerFunction(db, state, "QORVA__SET_NLS_PARAMETERS", 0, setNlsParameters);
    registerFunction(db, state, "NLS_SESSION_PARAMETER", 1, nlsSessionParameter);
    registerFunction(db, state, "QORVA__PKG_QORVA__SET_EMPRESA", 1, setEmpresa);
    registerFunction(db, state, "QORVA__PKG_QORVA__GET_EMPRESA", 0, getEmpresa);
    registerFunction(db, state, "QORVA__PERMISSAO_EMPRESA", 1, permissaoEmpresa);
    registerFunction(db, state, "QORVA_VEN__NOTAS_PEDIDO", 1, notasPedido);
    registerFunction(db, state, "QORVA_PEC__PKG_DESTINO_ABATE__CONCATENA_DESTINO", 3, concatenaDestino);
    registerFunction(db, state, "SYSDATE", 0, sysdate);
}

} // namespace r14::hostdb
