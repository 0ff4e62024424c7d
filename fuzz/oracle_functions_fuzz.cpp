// The Oracle functions the embedded database registers, called as SQL calls them, with any
// arguments: numbers of every size (infinities, NaN, huge and tiny), integers at their ends,
// texts and NULL. A call gives a value or Oracle's error as SQLite's error; it never reaches
// undefined behaviour (the sanitizers stop the run) or takes long (the run's -timeout).

#include "fuzz_support.h"

#include "platform/db/oracle_functions.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <sqlite3.h>

#include <limits>
#include <string>

namespace {

const char* const kCalls[] = {
    "SELECT TO_CHAR(?1)",        "SELECT TO_CHAR(?1, ?2)",     "SELECT TO_NUMBER(?1)",
    "SELECT TO_NUMBER(?1, ?2)",  "SELECT TO_DATE(?1)",         "SELECT TO_DATE(?1, ?2)",
    "SELECT SUBSTR(?1, ?2)",     "SELECT SUBSTR(?1, ?2, ?3)",  "SELECT NVL(?1, ?2)",
    "SELECT DECODE(?1, ?2, ?3)", "SELECT DECODE(?1, ?2, ?3, ?4)", "SELECT TRIM(?1)",
    "SELECT UPPER(?1)",          "SELECT LOWER(?1)",           "SELECT ORA_CONCAT(?1, ?2, ?3)",
    "SELECT TO_CHAR(TO_DATE(?1, ?2), ?3)", "SELECT TO_NUMBER(TO_CHAR(?1, ?2))",
    "SELECT ?1 LIKE ?2",         "SELECT ?1 LIKE ?2 ESCAPE ?3",
};

void bindOne(sqlite3_stmt* stmt, int index, FuzzedDataProvider& in)
{
    static const double kSpecial[] = {0.0, -0.0, 1e300, -1e300, 1e-300,
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::quiet_NaN(),
                                      9.2233720368547758e18, -9.2233720368547758e18};
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
        sqlite3_bind_null(stmt, index);
        break;
    case 1:
        sqlite3_bind_int64(stmt, index, in.ConsumeIntegral<sqlite3_int64>());
        break;
    case 2:
        sqlite3_bind_double(stmt, index, in.ConsumeFloatingPoint<double>());
        break;
    case 3:
        sqlite3_bind_double(stmt, index, in.PickValueInArray(kSpecial));
        break;
    default: {
        const std::string text = in.ConsumeRandomLengthString(64);
        sqlite3_bind_text(stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

sqlite3* database()
{
    static sqlite3* db = [] {
        sqlite3* handle = nullptr;
        if (sqlite3_open(":memory:", &handle) != SQLITE_OK || !r14::db::registerOracleFunctions(handle))
            r14::fuzz::propertyFailed("the Oracle functions register", QString());
        return handle;
    }();
    return db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const char* sql = in.PickValueInArray(kCalls);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(database(), sql, -1, &stmt, nullptr) != SQLITE_OK)
        r14::fuzz::propertyFailed("every call prepares", QString::fromUtf8(sql));
    for (int i = 1, n = sqlite3_bind_parameter_count(stmt); i <= n; ++i)
        bindOne(stmt, i, in);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        // Reading the value as text and as a number exercises the result's own conversions.
        sqlite3_column_text(stmt, 0);
        sqlite3_column_double(stmt, 0);
    }
    r14::fuzz::require(rc == SQLITE_ROW || rc == SQLITE_ERROR, "a call gives a value or an error",
                       [&] { return QStringLiteral("%1: code %2").arg(QString::fromUtf8(sql)).arg(rc); });
    sqlite3_finalize(stmt);
    return 0;
}
