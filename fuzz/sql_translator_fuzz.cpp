// The translation of the library's Oracle SQL into the embedded dialect, on any text: it
// never fails, and it is a fixed point: a translated statement translates again to the same
// text (a second pass that changed it would mean the first left Oracle forms behind, or
// produced forms it would itself rewrite). A text Oracle would refuse may be refused with
// Oracle's error (DbError), but never what the translation wrote itself. The run's -timeout
// makes a slow path a failure too.

#include "fuzz_support.h"

#include "platform/db/db_error.h"
#include "platform/db/oracle_translator.h"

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
