// The in-memory dataset and its grid model: typed fields, navigation, bookmarks, editing,
// sorting and provider flags.

#include "db_fixture.h"

#include "platform/db/column_appender.h"
#include "platform/db/db_error.h"
#include "platform/db/mem_dataset.h"
#include "platform/db/mem_dataset_model.h"
#include "platform/db/while_waiting.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace r14::db::test {

class DatasetTest : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        execSqlite(file, QStringLiteral(
            "CREATE TABLE \"QORVA_PCP.FAMILIA\" (CODIGO NUMBER(5), DESCRICAO VARCHAR2(40),"
            " GRUPO NUMBER(2), PESO NUMBER(10,3), DIA VARCHAR2(10));"
            "INSERT INTO \"QORVA_PCP.FAMILIA\" VALUES (10, 'Traseiro', 1, 80.5, '05/03/2019');"
            "INSERT INTO \"QORVA_PCP.FAMILIA\" VALUES (20, 'Dianteiro', 3, NULL, NULL);"
            "INSERT INTO \"QORVA_PCP.FAMILIA\" VALUES (30, 'Ponta de Agulha', 2, 12, '06/03/2019');"
            "INSERT INTO \"QORVA_PCP.FAMILIA\" VALUES (40, 'Traseiro B', 1, 79, NULL);"));
    }

    void openFamilies(MemDataset& ds)
    {
        Query q(*conn);
        q.setText(QStringLiteral("SELECT 0 SEL, CODIGO, DESCRICAO, GRUPO, PESO, DIA,"
                                 " MAX(DIA) OVER () ULTIMO FROM QORVA_PCP.FAMILIA ORDER BY CODIGO"));
        ds.open(q);
        EXPECT_FALSE(q.isOpen()) << "the query is released once the rows are loaded";
    }

    static QList<int> codes(const MemDataset& ds) { return codesOf(ds, QStringLiteral("CODIGO")); }

    static QList<int> codesOf(const MemDataset& ds, const QString& field)
    {
        QList<int> out;
        const int col = ds.fieldIndex(field);
        for (int row = 0; row < ds.recordCount(); ++row)
            out.append(ds.value(row, col).toInt());
        return out;
    }
};

TEST_F(DatasetTest, LoadsTypedFieldsWithDeclaredOverrides)
{
    MemDataset ds;
    ds.setFieldType(QStringLiteral("dia"), FieldType::DateTime); // a text column holding dates
    openFamilies(ds);
    ASSERT_EQ(ds.recordCount(), 4);
    const struct
    {
        const char* name;
        FieldType type;
    } fields[] = {{"SEL", FieldType::Integer},   {"CODIGO", FieldType::Integer},
                  {"DESCRICAO", FieldType::String}, {"GRUPO", FieldType::Integer},
                  {"PESO", FieldType::Float},    {"DIA", FieldType::DateTime},
                  {"ULTIMO", FieldType::String}};
    for (const auto& f : fields)
        EXPECT_EQ(ds.fieldByName(QString::fromLatin1(f.name)).type(), f.type) << f.name;
    EXPECT_EQ(ds.value(0, ds.fieldIndex(QStringLiteral("DIA"))), QVariant(QDateTime(QDate(2019, 3, 5), QTime(0, 0))));
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("descricao")), 2);
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("NADA")), -1);
    EXPECT_THROW(ds.fieldByName(QStringLiteral("NADA")), DbError);
}

TEST_F(DatasetTest, ShowsValuesAsTheLibraryWritesThem)
{
    MemDataset ds;
    ds.setFieldType(QStringLiteral("DIA"), FieldType::DateTime);
    openFamilies(ds);
    const int peso = ds.fieldIndex(QStringLiteral("PESO"));
    const int dia = ds.fieldIndex(QStringLiteral("DIA"));
    EXPECT_EQ(ds.displayText(0, peso), QStringLiteral("80,5"));
    EXPECT_EQ(ds.displayText(1, peso), QString()) << "NULL shows as empty text";
    EXPECT_EQ(ds.displayText(0, dia), QStringLiteral("05/03/2019")) << "midnight shows the date only";

    Query q(*conn);
    q.setText(QStringLiteral("SELECT DATA_PEDIDO FROM QORVA_VEN.PEDIDO ORDER BY 1"));
    ds.open(q);
    EXPECT_EQ(ds.displayText(1, 0), QStringLiteral("06/03/2019 14:07:09"));
}

TEST_F(DatasetTest, NavigatesWithEofAndBof)
{
    MemDataset ds;
    openFamilies(ds);
    QList<int> seen;
    for (ds.first(); !ds.eof(); ds.next())
        seen.append(ds.value(QStringLiteral("CODIGO")).toInt());
    EXPECT_EQ(seen, (QList<int>{10, 20, 30, 40}));
    EXPECT_EQ(ds.recNo(), 3) << "next past the end stays on the last row";
    ds.last();
    EXPECT_TRUE(ds.eof());
    ds.prior();
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.recNo(), 2);
    ds.first();
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 0);

    Query empty(*conn);
    empty.setText(QStringLiteral("SELECT CODIGO FROM QORVA_PCP.FAMILIA WHERE 1 = 0"));
    ds.open(empty);
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.eof() && ds.bof());
    EXPECT_EQ(ds.recNo(), -1);
    EXPECT_TRUE(ds.value(QStringLiteral("CODIGO")).isNull());
}

TEST_F(DatasetTest, SortIsStableAndBookmarksFollowTheRecord)
{
    MemDataset ds;
    openFamilies(ds);
    ASSERT_TRUE(ds.locate(QStringLiteral("DESCRICAO"), QStringLiteral("ponta de agulha"), Qt::CaseInsensitive));
    const MemDataset::Bookmark mark = ds.bookmark();
    ds.sort(ds.fieldIndex(QStringLiteral("GRUPO")));
    EXPECT_EQ(codes(ds), (QList<int>{10, 40, 30, 20})) << "equal groups keep their order";
    EXPECT_EQ(ds.value(QStringLiteral("CODIGO")).toInt(), 30) << "the current record stays current";
    ds.sort(ds.fieldIndex(QStringLiteral("PESO")), Qt::DescendingOrder);
    EXPECT_EQ(codes(ds), (QList<int>{10, 40, 30, 20})) << "NULL sorts last when descending";
    ds.first();
    ASSERT_TRUE(ds.gotoBookmark(mark));
    EXPECT_EQ(ds.value(QStringLiteral("CODIGO")).toInt(), 30);
    EXPECT_FALSE(ds.locate(QStringLiteral("CODIGO"), 99));
    EXPECT_FALSE(ds.locate(QStringLiteral("CODIGO"), QStringLiteral("abc")));
    EXPECT_TRUE(ds.locate(QStringLiteral("CODIGO"), QStringLiteral("40")));
}

// Sorting by several keys in memory puts the rows where the database's ORDER BY puts them:
// numbers before texts, an integer beside a real compared exactly, texts by code point (a
// character beyond U+FFFF after U+FF21, where UTF-16 units would put it before), an empty text
// before every other text, reals across signs and magnitudes (-0.0 equal to 0.0), integers to
// both ends of their range, NULLs first or last as the key says, whatever the direction; and
// rows equal in every key keep their loaded order (N, the final key of the reference). The same
// when the order is found on a worker while the caller's window paints (WhileWaiting).
TEST_F(DatasetTest, SortByKeysPutsRowsWhereTheDatabasesOrderByPutsThem)
{
    execSqlite(file, QStringLiteral(
        "CREATE TABLE MIX (N INTEGER, K1, K2 NUMBER, K3 REAL, K4 INTEGER);"
        "INSERT INTO MIX VALUES (1, 'b', 1, -1.5, -5), (2, 10, NULL, 0.0, 3),"
        " (3, NULL, 2, 2.25, 9223372036854775807), (4, '', 1, 1e300, -9223372036854775808),"
        " (5, 9.5, 1, -1e300, 0), (6, 'a', 2.5, NULL, NULL), (7, 9007199254740993, 1, -0.0, 3),"
        " (8, 9007199254740992.0, 2, -1.5, -5), (9, char(65313), 1, 0.5, 7),"
        " (10, char(119070), 1, 2.25, -1), (11, 'b', 1, NULL, 0), (12, NULL, NULL, 0.0, NULL),"
        " (13, char(233), 2, -0.25, 3), (14, 9, 2, 1e-300, -5), (15, 'b', 2.5, -1e-300, 7),"
        " (16, -0.5, 1, 1e300, 3), (17, 0, 2.5, 0.5, 9223372036854775807)"));
    struct Case
    {
        const char* orderBy;
        std::vector<SortKey> keys; // columns: 0 N, 1 K1, 2 K2, 3 K3 (reals), 4 K4 (integers)
    };
    const Case cases[] = {
        {"K1 NULLS LAST", {{1, Qt::AscendingOrder, true}}},
        {"K1 DESC NULLS FIRST", {{1, Qt::DescendingOrder, false}}},
        {"K2 NULLS FIRST, K1 DESC NULLS LAST", {{2, Qt::AscendingOrder, false}, {1, Qt::DescendingOrder, true}}},
        {"K2 DESC NULLS LAST, K1 NULLS FIRST", {{2, Qt::DescendingOrder, true}, {1, Qt::AscendingOrder, false}}},
        {"K3 NULLS LAST, K4 DESC NULLS FIRST", {{3, Qt::AscendingOrder, true}, {4, Qt::DescendingOrder, false}}},
        {"K4 NULLS LAST, K3 DESC NULLS LAST", {{4, Qt::AscendingOrder, true}, {3, Qt::DescendingOrder, true}}},
    };
    const auto everyCase = [&](bool aside, const Case& c) {
        std::optional<WhileWaiting> pumping;
        if (aside)
            pumping.emplace([] {});
        MemDataset sorted;
        Query loaded(*conn);
        loaded.setText(QStringLiteral("SELECT N, K1, K2, K3, K4 FROM MIX ORDER BY N"));
        sorted.open(loaded);
        ASSERT_TRUE(sorted.locate(QStringLiteral("N"), 5));
        sorted.sort(c.keys);
        EXPECT_EQ(sorted.value(QStringLiteral("N")).toInt(), 5) << "the current record stays current";

        MemDataset expected;
        Query reference(*conn);
        reference.setText(QStringLiteral("SELECT N FROM MIX ORDER BY %1, N").arg(QLatin1String(c.orderBy)));
        expected.open(reference);
        QList<int> want;
        for (int row = 0; row < expected.recordCount(); ++row)
            want << expected.value(row, 0).toInt();
        EXPECT_EQ(codesOf(sorted, QStringLiteral("N")), want) << c.orderBy << (aside ? " (aside)" : "");
    };
    for (const bool aside : {false, true}) {
        for (const Case& c : cases)
            everyCase(aside, c);
    }
}

// A result read in parts holds what one read of the whole holds: every value with its type,
// and equal values found equal across the parts (a group break compares the places of texts:
// two places for one text would break a group that is not broken), whether a part is read
// here or was loaded elsewhere (and edited there); a part with other fields is refused and
// leaves the dataset closed.
TEST_F(DatasetTest, AResultReadInPartsHoldsTheRowsOfOneRead)
{
    const QString part = QStringLiteral("SELECT CODIGO, DESCRICAO, GRUPO, PESO, DIA FROM QORVA_PCP.FAMILIA"
                                        " WHERE CODIGO %1");
    const auto query = [&](const QString& where) {
        auto q = std::make_unique<Query>(*conn);
        q->setText(part.arg(where));
        return q;
    };
    const auto declared = [](MemDataset& ds) { ds.setFieldType(QStringLiteral("DIA"), FieldType::DateTime); };
    // The parts share rows (30 in the first two, 10 in the first and the third): their texts
    // are found in more than one.
    MemDataset whole;
    declared(whole);
    Query all(*conn);
    all.setText(part.arg(QLatin1String("<= 30")) + QStringLiteral(" UNION ALL ") + part.arg(QLatin1String("> 20"))
                + QStringLiteral(" UNION ALL ") + part.arg(QLatin1String("= 10")));
    whole.open(all);
    ASSERT_TRUE(whole.locate(QStringLiteral("CODIGO"), 40));
    whole.edit();
    whole.setValue(QStringLiteral("DESCRICAO"), QStringLiteral("Ponta de Agulha"));
    whole.post();

    MemDataset elsewhere; // as a second session's rows arrive: loaded, then handed over
    declared(elsewhere);
    elsewhere.open(*query(QStringLiteral("> 20")));
    ASSERT_TRUE(elsewhere.locate(QStringLiteral("CODIGO"), 40));
    elsewhere.edit();
    elsewhere.setValue(QStringLiteral("DESCRICAO"), QStringLiteral("Ponta de Agulha")); // an edited place
    elsewhere.post();

    MemDataset parts;
    declared(parts);
    {
        MemDataset::Loader loader(parts);
        loader.read(*query(QStringLiteral("<= 30")));
        loader.take(elsewhere);
        loader.read(*query(QStringLiteral("= 10")));
        EXPECT_FALSE(parts.isOpen()) << "open once every part is in";
        loader.finish();
    }
    EXPECT_FALSE(elsewhere.isOpen());
    ASSERT_TRUE(parts.isOpen());
    ASSERT_EQ(parts.recordCount(), whole.recordCount());
    for (int row = 0; row < whole.recordCount(); ++row) {
        for (int col = 0; col < whole.fieldCount(); ++col) {
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(row).arg(whole.field(col).name()).toStdString());
            EXPECT_EQ(parts.value(row, col), whole.value(row, col));
            EXPECT_EQ(parts.value(row, col).metaType(), whole.value(row, col).metaType());
            for (int other = 0; other < whole.recordCount(); ++other)
                EXPECT_EQ(parts.sameValue(row, other, col), whole.sameValue(row, other, col)) << other;
        }
    }
    parts.sort(parts.fieldIndex(QStringLiteral("DESCRICAO")));
    EXPECT_EQ(codes(parts), (QList<int>{20, 30, 30, 40, 10, 10}));

    // Parts of more than one batch: the rows handed over join on the appending thread, between
    // batches of the parts read here.
    const QString numbers = QStringLiteral(
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 7500)"
        " SELECT I, 'T' || (I % 7) AS TEXTO, CASE WHEN I % 5 = 0 THEN NULL ELSE I * 0.5 END AS METADE"
        " FROM N WHERE I %1");
    const auto numbersQuery = [&](const QString& where) {
        auto q = std::make_unique<Query>(*conn);
        q->setText(numbers.arg(where));
        return q;
    };
    MemDataset big, bigWhole, bigElsewhere;
    bigWhole.open(*numbersQuery(QStringLiteral("> 0")));
    bigElsewhere.open(*numbersQuery(QStringLiteral("BETWEEN 2501 AND 5000")));
    {
        MemDataset::Loader loader(big);
        loader.read(*numbersQuery(QStringLiteral("<= 2500")));
        loader.take(bigElsewhere);
        loader.read(*numbersQuery(QStringLiteral("> 5000")));
        loader.finish();
    }
    ASSERT_EQ(big.recordCount(), 7500);
    for (int row = 0; row < 7500; ++row) {
        for (int col = 0; col < 3; ++col) {
            ASSERT_EQ(big.value(row, col), bigWhole.value(row, col)) << row << " " << col;
            ASSERT_EQ(big.sameValue(row, (row + 7) % 7500, col), bigWhole.sameValue(row, (row + 7) % 7500, col))
                << row << " " << col;
        }
    }

    MemDataset other;
    Query fewer(*conn);
    fewer.setText(QStringLiteral("SELECT CODIGO, DESCRICAO FROM QORVA_PCP.FAMILIA"));
    other.open(fewer);
    {
        MemDataset::Loader loader(parts);
        loader.read(*query(QStringLiteral("<= 30")));
        EXPECT_THROW(loader.take(other), DbError);
    }
    EXPECT_FALSE(parts.isOpen());
    EXPECT_EQ(parts.recordCount(), 0);
}

TEST_F(DatasetTest, EditsOneRowAtATime)
{
    MemDataset ds;
    openFamilies(ds);
    const int sel = ds.fieldIndex(QStringLiteral("SEL"));
    EXPECT_THROW(ds.setValue(QStringLiteral("SEL"), 1), DbError) << "not in edit mode";

    ds.setRecNo(1);
    ds.edit();
    ds.setValue(QStringLiteral("SEL"), QStringLiteral("1"));
    EXPECT_EQ(ds.value(1, sel), QVariant(qlonglong(0))) << "storage changes only on post";
    EXPECT_EQ(ds.value(QStringLiteral("SEL")), QVariant(qlonglong(1)));
    ds.post();
    EXPECT_EQ(ds.value(1, sel), QVariant(qlonglong(1)));

    ds.edit();
    ds.setValue(QStringLiteral("SEL"), 0);
    ds.cancel();
    EXPECT_EQ(ds.value(1, sel), QVariant(qlonglong(1)));

    ds.edit();
    ds.setValue(QStringLiteral("SEL"), 0);
    ds.next(); // moving posts
    EXPECT_EQ(ds.value(1, sel), QVariant(qlonglong(0)));

    ds.fieldByName(QStringLiteral("DESCRICAO")).setRequired(true);
    ds.edit();
    EXPECT_THROW(ds.setValue(QStringLiteral("GRUPO"), QStringLiteral("x")), DbError);
    ds.setValue(QStringLiteral("DESCRICAO"), QVariant());
    EXPECT_THROW(ds.post(), DbError);
    ds.cancel();
}

TEST_F(DatasetTest, ProviderFlagsDefaultToUpdateAndWhere)
{
    MemDataset ds;
    openFamilies(ds);
    MemField& codigo = ds.fieldByName(QStringLiteral("CODIGO"));
    EXPECT_EQ(codigo.providerFlags(), ProviderFlags(pfInUpdate) | pfInWhere);
    EXPECT_FALSE(codigo.required());
    codigo.setProviderFlags(ProviderFlags(pfInUpdate) | pfInWhere | pfInKey);
    EXPECT_TRUE(ds.field(1).providerFlags().testFlag(pfInKey));
}

TEST_F(DatasetTest, ModelShowsFieldsAndWritesEditableOnes)
{
    MemDataset ds;
    MemDatasetModel model(&ds);
    openFamilies(ds);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 7);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("DESCRICAO"));
    EXPECT_EQ(model.index(0, 4).data().toString(), QStringLiteral("80,5"));

    ds.fieldByName(QStringLiteral("CODIGO")).setProviderFlags(pfHidden);
    model.setHideHiddenFields(true);
    EXPECT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("DESCRICAO"));

    EXPECT_FALSE(model.setData(model.index(2, 0), 1)) << "fields are read-only unless made editable";
    model.setFieldEditable(QStringLiteral("sel"), true);
    EXPECT_TRUE(model.setData(model.index(2, 0), 1));
    EXPECT_EQ(ds.value(2, 0), QVariant(qlonglong(1)));

    model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("Traseiro B"));
}


// A cell comes back as it went in: its type, NULL apart from an empty text, every bit of a
// double, a date-time's spec; equal values shared across rows must not blur any of that.
// Equal texts are found by the block they share; a text freed while loading must not lend its
// block's address to the next text (the allocator hands the same block out again at once).
// Large results are stored a batch of rows at a time on a second thread while the next rows
// are read: every row arrives, in order, at the sizes around a batch's edge.
TEST_F(DatasetTest, RowsAroundTheBatchEdgesArriveWholeAndInOrder)
{
    const int batch = ColumnAppender::kBatchRows;
    for (const int rows : {0, 1, batch - 1, batch, batch + 1, 2 * batch, 3 * batch + 7}) {
        SCOPED_TRACE(rows);
        Query q(*conn);
        q.setText(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 FROM DUAL WHERE :LINHAS > 0 "
                                 "UNION ALL SELECT I + 1 FROM N WHERE I < :LINHAS) "
                                 "SELECT I, 'T' || MOD(I, 7) TEXTO, CASE WHEN MOD(I, 5) = 0 THEN NULL "
                                 "ELSE I / 4.0 END METADE FROM N ORDER BY I"));
        q.param(QStringLiteral("LINHAS")).setAsInteger(rows);
        MemDataset ds;
        ds.open(q);
        ASSERT_EQ(ds.recordCount(), rows);
        int wrong = 0;
        for (int r = 0; r < rows; ++r) {
            const int i = r + 1;
            const QVariant half = ds.value(r, 2);
            wrong += ds.value(r, 0).toInt() != i
                || ds.value(r, 1).toString() != QStringLiteral("T%1").arg(i % 7)
                || (i % 5 == 0 ? !half.isNull() : half.toDouble() != i / 4.0);
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(DatasetTest, AStatementFailingAfterSomeBatchesLeavesTheDatasetClosed)
{
    Query q(*conn);
    q.setText(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 FROM DUAL UNION ALL SELECT I + 1 FROM N "
                             "WHERE I < 5000) SELECT I, CASE WHEN I = 3000 THEN TO_NUMBER('x') "
                             "ELSE 'T' || I END TEXTO FROM N"));
    MemDataset ds;
    EXPECT_THROW(ds.open(q), DbError);
    EXPECT_FALSE(ds.isOpen());
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_EQ(ds.fieldCount(), 0);
}

TEST(MemColumnTest, TextsMadeAndFreedOneByOneKeepTheirValues)
{
    MemColumn column;
    const QString kept = QStringLiteral("Dianteiro").repeated(2);
    QStringList wanted;
    for (int row = 0; row < 200; ++row) {
        const QString text = row % 3 == 0 ? kept : QString::number(row % 7).repeated(18);
        column.append(QVariant(text));
        wanted << text;
    }
    column.finishLoading();
    for (int row = 0; row < 200; ++row)
        EXPECT_EQ(column.at(row).toString(), wanted[row]) << row;
}

// Columns hold their cells in blocks of 16,384: rows on both sides of the block edges, rows
// joined from a column loaded elsewhere (starting within a block), reordered twice through one
// spare, and ranked, keep their values.
TEST(MemColumnTest, RowsAcrossBlockEdgesKeepTheirValuesThroughJoinAndReorder)
{
    const auto valueOf = [](int row) {
        switch (row % 4) {
        case 0: return QVariant(QStringLiteral("T%1").arg(row % 97));
        case 1: return QVariant(QMetaType::fromType<QString>());
        case 2: return QVariant(row * 0.5);
        default: return QVariant(qlonglong(row));
        }
    };
    constexpr int kFirst = 20000, kOther = 17000, kRows = kFirst + kOther;
    MemColumn column, other;
    for (int row = 0; row < kFirst; ++row)
        column.append(valueOf(row));
    for (int row = kFirst; row < kRows; ++row)
        other.append(valueOf(row));
    column.append(other);
    column.finishLoading();
    ASSERT_EQ(column.size(), kRows);
    for (int row = 0; row < kRows; ++row)
        ASSERT_EQ(column.at(row), valueOf(row)) << row;

    std::vector<int> reversed(kRows), shuffled(kRows);
    for (int i = 0; i < kRows; ++i) {
        reversed[size_t(i)] = kRows - 1 - i;
        shuffled[size_t(i)] = int((qint64(i) * 7919) % kRows); // 7919 is prime to kRows
    }
    MemColumn::Spare spare;
    column.permute(reversed, spare);
    column.permute(shuffled, spare);
    for (int i = 0; i < kRows; ++i)
        ASSERT_EQ(column.at(i), valueOf(kRows - 1 - shuffled[size_t(i)])) << i;

    MemColumn numbers;
    for (int row = 0; row < kRows; ++row)
        numbers.append(QVariant(double((row * 7919) % kRows)));
    numbers.finishLoading();
    const std::vector<std::uint32_t> ranks = numbers.ranks();
    for (int row = 0; row < kRows; ++row)
        ASSERT_EQ(ranks[size_t(row)], std::uint32_t((row * 7919) % kRows) + 1) << row;
}

// Keys name values for callers that keep what they made of one: equal keys, equal values,
// whatever becomes of the column later (edits, another load into a column moved from).
TEST(MemColumnTest, KeysNameOneValueForAsLongAsTheColumnLives)
{
    MemColumn column;
    for (const char* text : {"Traseiro", "Dianteiro", "Traseiro"})
        column.append(QVariant(QString::fromLatin1(text)));
    column.append(QVariant(2.5));
    column.append(QVariant(qlonglong(2)));
    column.finishLoading();
    EXPECT_EQ(column.key(0), column.key(2));
    EXPECT_NE(column.key(0), column.key(1));
    EXPECT_NE(column.key(3), column.key(4));

    const MemColumn::Key traseiro = column.key(0);
    column.set(0, QVariant(QStringLiteral("Ponta de Agulha")));
    EXPECT_NE(column.key(0), traseiro);
    EXPECT_EQ(column.key(2), traseiro);
    EXPECT_EQ(column.at(2).toString(), QStringLiteral("Traseiro"));

    // A column moved from and loaded again holds other values in the same places.
    MemColumn moved = std::move(column);
    EXPECT_EQ(moved.key(2), traseiro);
    column.append(QVariant(QStringLiteral("Dianteiro")));
    column.finishLoading();
    EXPECT_NE(column.key(0), moved.key(2)); // place 0 of each
    MemColumn assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.key(2), traseiro);
    moved.append(QVariant(QStringLiteral("Dianteiro")));
    EXPECT_NE(moved.key(0), assigned.key(2));
}

TEST(MemColumnTest, GivesBackEveryValueExactly)
{
    const QDateTime local(QDate(2019, 3, 5), QTime(6, 30));
    const QDateTime utc(QDate(2019, 3, 5), QTime(6, 30), Qt::UTC);
    double nanWithPayload = 0;
    const quint64 nanBits = 0x7ff8'0000'dead'beefULL;
    std::memcpy(&nanWithPayload, &nanBits, sizeof nanBits);
    const QVariant values[] = {
        QVariant(QMetaType::fromType<QString>()), QVariant(QString()), QVariant(QStringLiteral("")),
        QVariant(QStringLiteral("Traseiro")), QVariant(QStringLiteral("traseiro")),
        QVariant(int(7)), QVariant(qlonglong(7)), QVariant(7.0), QVariant(-0.0), QVariant(0.0),
        QVariant(nanWithPayload), QVariant(qlonglong(std::numeric_limits<qlonglong>::min())),
        QVariant(std::numeric_limits<int>::min()), QVariant(QMetaType::fromType<double>()),
        QVariant(QMetaType::fromType<QDateTime>()), QVariant(local), QVariant(utc),
        QVariant(local.date()), QVariant(local.time()), QVariant(true), QVariant(QByteArray("\0x", 2)),
    };
    // Twice over, so the second half is shared with the first.
    MemColumn column;
    for (int pass = 0; pass < 2; ++pass)
        for (const QVariant& v : values)
            column.append(v);
    column.finishLoading();
    const auto same = [](const QVariant& got, const QVariant& want) {
        if (got.metaType() != want.metaType() || got.isNull() != want.isNull())
            return false;
        if (want.typeId() == QMetaType::Double && !want.isNull()) {
            const double a = got.toDouble(), b = want.toDouble();
            return std::memcmp(&a, &b, sizeof a) == 0;
        }
        if (want.typeId() == QMetaType::QDateTime && !want.isNull())
            return got.toDateTime().timeSpec() == want.toDateTime().timeSpec() && got == want;
        return got == want;
    };
    const qsizetype n = qsizetype(std::size(values));
    ASSERT_EQ(column.size(), 2 * n);
    for (qsizetype row = 0; row < 2 * n; ++row)
        EXPECT_TRUE(same(column.at(row), values[row % n]))
            << row << ": " << qPrintable(column.at(row).toString()) << " as "
            << column.at(row).metaType().name() << ", wanted " << values[row % n].metaType().name();

    // Rows compare as QVariant compares them, and read as numbers as QVariant converts them.
    const qsizetype emptyText = 1, text = 3, sameText = n + 3, otherCase = 4, zero = 9, minusZero = 8,
                    nan = 10, intSeven = 5, doubleSeven = 7, nullDouble = 13;
    const struct
    {
        qsizetype a, b;
        bool same;
    } pairs[] = {{text, sameText, true},   {text, otherCase, false},    {zero, minusZero, true},
                 {nan, nan + n, false},    {intSeven, doubleSeven, true}, {emptyText, text, false},
                 {nullDouble, nullDouble + n, true}};
    for (const auto& p : pairs)
        EXPECT_EQ(column.sameAs(p.a, p.b), p.same) << p.a << " and " << p.b;
    // Every pair, shared or not: a NULL text, a null and an empty one are all equal, as are
    // 0.0 and -0.0, while NaN is equal to nothing.
    for (qsizetype a = 0; a < 2 * n; ++a)
        for (qsizetype b = 0; b < 2 * n; ++b)
            EXPECT_EQ(column.sameAs(a, b), values[a % n] == values[b % n]) << a << " and " << b;
    for (qsizetype row = 0; row < n; ++row) {
        bool isNull = false;
        const double got = column.number(row, &isNull);
        EXPECT_EQ(isNull, values[row].isNull()) << row;
        if (!isNull && !std::isnan(values[row].toDouble())) {
            EXPECT_EQ(got, values[row].toDouble()) << row;
        }
    }

    // An edit after loading, then a reorder: each row keeps its own value.
    column.set(1, QVariant(QStringLiteral("Dianteiro")));
    column.set(2, QVariant(2.5));
    std::vector<int> reversed(size_t(2 * n));
    for (qsizetype i = 0; i < 2 * n; ++i)
        reversed[size_t(i)] = int(2 * n - 1 - i);
    MemColumn::Spare spare;
    column.permute(reversed, spare);
    EXPECT_EQ(column.at(2 * n - 2), QVariant(QStringLiteral("Dianteiro")));
    EXPECT_EQ(column.at(2 * n - 3), QVariant(2.5));
    EXPECT_TRUE(same(column.at(2 * n - 1), values[0]));
    EXPECT_TRUE(same(column.at(0), values[n - 1]));
    // An edited text equal to a loaded one is stored apart and still compares equal.
    column.set(0, QVariant(QStringLiteral("Traseiro")));
    EXPECT_TRUE(column.sameAs(0, 2 * n - 1 - 3));
}

} // namespace r14::db::test
