// The translation of the library's Oracle SQL into the embedded dialect, on any text: it
// never fails, and it is a fixed point: a translated statement translates again to the same
// text (a second pass that changed it would mean the first left Oracle forms behind, or
// produced forms it would itself rewrite). It keeps the bind parameters: the translated text,
// read again as the statement and the database read it, holds the same parameter names (a
// word written after a colon would make one up, a part left out would drop one). A text
// Oracle would refuse may be refused with Oracle's error (DbError), but never what the
// translation wrote itself. The run's -timeout makes a slow path a failure too.

#include "fuzz_support.h"

#include "platform/db/db_error.h"
#include "platform/db/oracle_translator.h"
#include "platform/db/sql_lexer.h"

#include <QSet>

namespace {

// Names in upper case, as the statement object matches them.
QSet<QString> bindNames(const QString& sql)
{
    QSet<QString> names;
    for (const r14::db::SqlToken& tok : r14::db::tokenizeSql(sql))
        if (tok.kind == r14::db::SqlToken::Param)
            names.insert(tok.paramName().toUpper());
    return names;
}

QString listed(const QSet<QString>& names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list.join(QStringLiteral(", "));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace r14::fuzz;
    const QString sql = textOf(data, size);
    const QString user = QStringLiteral("DEMO");
    QString once;
    try {
        once = r14::db::translateOracleToSqlite(sql, user);
    } catch (const r14::db::DbError&) {
        return 0;
    }
    const QSet<QString> given = bindNames(sql);
    const QSet<QString> written = bindNames(once);
    require(written == given, "the translation keeps the bind parameters", [&] {
        return QStringLiteral("in:   %1\nonce: %2\nparameters in: %3\nparameters once: %4")
            .arg(sql, once, listed(given), listed(written));
    });
    QString twice;
    try {
        twice = r14::db::translateOracleToSqlite(once, user);
    } catch (const r14::db::DbError& e) {
        propertyFailed("a translated statement translates again",
                       QStringLiteral("in:   %1\nonce: %2\n%3").arg(sql, once, QString::fromUtf8(e.what())));
    }
    require(twice == once, "a translated statement translates to itself",
            [&] { return QStringLiteral("in:    %1\nonce:  %2\ntwice: %3").arg(sql, once, twice); });
    return 0;
}
