/*
 * Tests the routines that look up values, settings, the company logo and the server's time, and
 * the one that edits a query's text. Apart from that last one they are given no connection and
 * work on the current session, so the fixture keeps a connected module alive around each test.
 * Their failures differ: a bad name raises LibraryError, a database refusal raises DbError in
 * BuscarConfiguracao, and CarregarLogotipo answers any tested failure with a null image.
 */
#include "session/demo_session_module.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "session/date_format.h"
#include "session/global_library.h"
#include "session/library_error.h"
#include "session/shared_routines.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace r14::session;
using r14::db::DbError;
using r14::test::DemoSessionModule;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts connected and on company 1.
class SharedRoutines : public ::testing::Test
{
protected:
    void SetUp() override { session.connect("1"); }
    DemoSessionModule session;
};

TEST_F(SharedRoutines, BuscarValorTellsNullFromEmpty)
{
    session.exec("INSERT INTO \"QORVA_PCP.FAMILIA\"(CODIGO_FAMILIA, DESCRICAO) VALUES (9001, 'Traseiro teste')");
    session.exec("INSERT INTO \"QORVA_PCP.FAMILIA\"(CODIGO_FAMILIA, DESCRICAO) VALUES (9002, NULL)");
    // A null QVariant means that no row matched, while a matched row holding NULL gives empty
    // text. The last key is compared as one value; spliced into the statement it would have
    // matched every row.
    const struct { const char* why; QVariant key; const char* condition; QVariant expected; } cases[] = {
        {"found", 9001.0, "", QString("Traseiro teste")},
        {"row with a null value gives empty text", 9002.0, "", QString("")},
        {"no row gives Null", 9999.0, "", QVariant()},
        {"the condition narrows the search", 9001.0, "DESCRICAO LIKE 'X%'", QVariant()},
        {"the key is bound, never spliced", QString("9001 OR 1=1"), "", QVariant()},
    };
    for (const auto& c : cases) {
        const QVariant v = BuscarValor("QORVA_PCP.FAMILIA", "DESCRICAO", "CODIGO_FAMILIA", c.condition, c.key);
        // Both checks are needed, since a null variant and an empty text give the same toString().
        EXPECT_EQ(v.isNull(), c.expected.isNull()) << c.why;
        EXPECT_EQ(v.toString(), c.expected.toString()) << c.why;
    }
}

TEST_F(SharedRoutines, BuscarValorWritesDatesInTheShortDateFormat)
{
    // With 1 December the order shows: day first gives 01/12/2026, month first would give
    // 12/01/2026.
    setShortDateFormat("dd/MM/yyyy");
    session.exec("INSERT INTO \"QORVA_VEN.ROMANEIO\"(SEQUENCIAL_ROMANEIO, DATA) VALUES (987654, '2026-12-01 00:00:00')");
    EXPECT_EQ(BuscarValor("QORVA_VEN.Romaneio", "Data", "Sequencial_romaneio", "", QString("987654")).toString(),
              "01/12/2026");
}

TEST_F(SharedRoutines, TableAndColumnArgumentsMustBePlainNames)
{
    // Names cannot be bound like values, so they become part of the statement and have to be
    // checked first.
    EXPECT_THROW(BuscarValor("QORVA_PCP.FAMILIA; DROP TABLE X", "DESCRICAO", "CODIGO_FAMILIA", "", 1), LibraryError);
    EXPECT_THROW(BuscarConfiguracao("GERAR_ESTOQUE_ABATE FROM DUAL --"), LibraryError);
}

TEST_F(SharedRoutines, BuscarConfiguracaoReadsTheFirstRowOrNull)
{
    // Emptied first, so that the inserted row is the only one and therefore the first.
    session.exec("DELETE FROM \"QORVA.CONFIG_QORVA\"; INSERT INTO \"QORVA.CONFIG_QORVA\"(ID_CONFIG, GERAR_ESTOQUE_ABATE) VALUES (1, 'P')");
    EXPECT_EQ(BuscarConfiguracao("GERAR_ESTOQUE_ABATE").toString(), "P");
    session.exec("UPDATE \"QORVA.CONFIG_QORVA\" SET GERAR_ESTOQUE_ABATE = NULL");
    EXPECT_TRUE(BuscarConfiguracao("GERAR_ESTOQUE_ABATE").isNull());
    session.exec("DELETE FROM \"QORVA.CONFIG_QORVA\"");
    EXPECT_TRUE(BuscarConfiguracao("GERAR_ESTOQUE_ABATE").isNull());
    // A well-formed name passes the name check, so the unknown column is reported by the database,
    // as DbError.
    EXPECT_THROW(BuscarConfiguracao("NAO_EXISTE"), DbError);
}

QByteArray encoded(const char* format)
{
    // The sides differ so that the size check would notice width and height being swapped.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST_F(SharedRoutines, CarregarLogotipoAcceptsOnlyABitmapAndNeverRaises)
{
    // The JPEG is a valid image and is still refused, and the two letters BM alone do not make a
    // bitmap.
    const struct { const char* why; QByteArray content; bool isNullColumn; bool expectLogo; } cases[] = {
        {"a BMP", encoded("BMP"), false, true},
        {"a JPEG", encoded("JPEG"), false, false},
        {"garbage that starts like a BMP", QByteArray("BM not really"), false, false},
        {"a null column", {}, true, false},
    };
    for (const auto& c : cases) {
        if (c.isNullColumn)
            session.exec("UPDATE \"QORVA_FIS.EMPRESA\" SET LOGOTIPO = NULL WHERE CODIGO_EMPRESA = 1");
        else
            session.exec(QString("UPDATE \"QORVA_FIS.EMPRESA\" SET LOGOTIPO = x'%1' WHERE CODIGO_EMPRESA = 1")
                             .arg(QString::fromLatin1(c.content.toHex())));
        const QImage logo = CarregarLogotipo();
        EXPECT_EQ(!logo.isNull(), c.expectLogo) << c.why;
        if (c.expectLogo) {
            EXPECT_EQ(logo.size(), QSize(4, 3)) << c.why;
        }
    }
    Global_Library->SetEmpresa(99);
    EXPECT_TRUE(CarregarLogotipo().isNull()) << "no row for the company";
    // With the session closed and the password wrong, a new logon cannot succeed.
    session.connection().close();
    session.connection().params().setValue("Password", "wrong");
    EXPECT_TRUE(CarregarLogotipo().isNull()) << "a database error is swallowed";
}

TEST_F(SharedRoutines, SubstituirMarcadorSQLEditsEveryLineInPlace)
{
    r14::db::Query q(session.connection());
    // The lower-case marker and the one split over two lines must stay: matching is by exact case
    // and within one line. Both remain SQL comments, so the statement still runs.
    q.setLines({"SELECT 1 AS N FROM DUAL", "WHERE 1 = 1 /*FILTRO*/ /*FILTRO*/", "/*filtro*/ /*FIL", "TRO*/"});
    SubstituirMarcadorSQL(q, "/*FILTRO*/", "AND :P = 1");
    EXPECT_EQ(q.lines(), QStringList({"SELECT 1 AS N FROM DUAL", "WHERE 1 = 1 AND :P = 1 AND :P = 1",
                                      "/*filtro*/ /*FIL", "TRO*/"}));
    // Stops the test here if the parameter is missing, as the next lines depend on it.
    ASSERT_NE(q.findParam("P"), nullptr) << "the clause's parameter is part of the new text";
    q.param("P").setAsInteger(1);
    q.open();
    EXPECT_FALSE(q.eof());
}

TEST_F(SharedRoutines, DataHoraServidorReadsTheServerClock)
{
    // Day 13 cannot be read as a month, and the late time shows that more than the date is
    // returned.
    const QDateTime fixed(QDate(2026, 12, 13), QTime(23, 59, 58));
    session.setServerClock(fixed);
    EXPECT_EQ(DataHoraServidor(), fixed);
}

// Uses no fixture, so no module exists. The suite needs its own name because GoogleTest does not
// allow TEST and TEST_F in one suite.
TEST(SharedRoutinesWithoutSession, RaiseWhenTheSessionModuleIsGone)
{
    EXPECT_THROW(DataHoraServidor(), LibraryError);
    EXPECT_TRUE(CarregarLogotipo().isNull());
}

} // namespace
