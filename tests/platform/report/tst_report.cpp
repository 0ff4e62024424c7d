// Layout of synthetic reports: groups and totals, page breaking, stretching memos, regions,
// sub-reports and page numbers, checked on the laid-out display lists.

#include "report_test_support.h"

#include "platform/report/display_format.h"
#include "platform/report/font_table.h"

#include <gtest/gtest.h>

using namespace r14::report;
using namespace r14::report::test;

namespace {

// Builds small reports over in-memory rows, lays them out and compares the texts, rules and page
// counts that come out with figures worked out by hand. The fixture sets up a page frame and one
// detail field; a test then adds groups, bands or memos and rows, and lays the report out, through
// allPageTexts when texts are enough or through its own ReportDocument when it needs positions or
// page counts. Expected text lists begin with the page title, which is why many checks look at
// index 1 onwards. Row counts are derived from the page geometry, so changing the frame's band
// heights shifts where pages break.
const QString kWeight = QStringLiteral("#,0.000;-#,0.000");

class ReportLayout : public ::testing::Test
{
protected:
    // The value field is in the detail band of every test on this fixture, so a row with V = 1
    // adds "1,000" to the page's texts even where a test is about something else.
    ReportLayout()
    {
        setUpPlainPage(report, data);
        addText(report.detail(), "dValue", "V", 0, 0)->setDisplayFormat(kWeight);
    }

    // A group on field with a header "<prefix><value>" and a footer with count and sum.
    Group& addGroupWithTotals(const QString& name, const QString& field, const QString& prefix)
    {
        // Groups nest in the order they are added, so the outer one must be created first. Element
        // names are built from the group's name, which therefore has to differ from one call to
        // the next.
        Group& g = report.addGroup(name, field);
        g.header().setHeightMm(5);
        addLabel(g.header(), name + "Caption", prefix, 0, 0, 20);
        addText(g.header(), name + "Value", field, 20, 0, 20);
        g.footer().setHeightMm(5);
        // Passing the group's own name as the reset group makes count and sum start again at that
        // group's break; the summary's totals pass an empty name and run over the whole report.
        addCalc(g.footer(), name + "Count", "V", CalcKind::Count, name, 0);
        addCalc(g.footer(), name + "Sum", "V", CalcKind::Sum, name, 40, kWeight);
        // The group is handed back so that a test can set its one switch in the same statement, as
        // with setNewPage or setKeepTogether.
        return g;
    }

    // Both group values stay the same for the whole call, so one call makes one run of rows
    // without a break inside it. The memo column is left empty.
    void addRows(const QString& g1, const QString& g2, int count, double value = 1)
    {
        for (int i = 0; i < count; ++i)
            data.addRow({g1, g2, value, QString()});
    }

    // Counts detail lines on a page without group bands: 297 - 12.7 - 10 - 5 = 269.3 mm of body,
    // and 269.3 / 5 = 53.86, cut to 53. A group header of 5 mm on the page leaves room for 52. The
    // figures repeat the heights given in setUpPlainPage and have to change with them.
    int rowsPerPage() const
    {
        // Body height over the detail height, as the layout computes it.
        const double body = 297 - 2 * 6.35 - 10 - 5;
        return int(body / 5);
    }

    // A memo on the MEMO field that stretches its detail line.
    DbMemo* addMemo(const QString& name, double leftMm, double widthMm)
    {
        report.detail().setStretch(true);
        auto* memo = report.detail().add<DbMemo>(name);
        memo->setField("MEMO");
        memo->setGeometryMm(leftMm, 0, widthMm, 4);
        return memo;
    }

    // Prints "Página N de M", so the pages are counted before they are laid out; checks that
    // the count is the pages laid out, and gives it.
    int countedPagesLaidOut()
    {
        // Adds an element with a fixed name, and names are unique within a report, so a test can
        // call this once per report.
        report.pageFooter().add<SystemVariable>("pageNo")->setVariable(SystemVariableKind::PageNofM);
        ReportDocument doc(report);
        doc.start();
        EXPECT_TRUE(doc.pageCountKnown());
        // The count is read before layoutAll, so that it is the one made ahead and not a tally of
        // finished pages. Comparing the two afterwards is the point of the helper.
        const int counted = doc.pageCount();
        doc.layoutAll();
        EXPECT_EQ(doc.pagesLaidOut(), counted);
        return counted;
    }

    // Rows are given by position, in the order of these columns. The pipeline is declared before
    // the report, so it is destroyed after the report that was handed its address.
    MemoryPipeline data{{"G1", "G2", "V", "MEMO"}};
    Report report;
};

TEST_F(ReportLayout, NestedGroupTotalsResetAtTheirOwnBreaks)
{
    addGroupWithTotals("gOuter", "G1", "Outer ");
    addGroupWithTotals("gInner", "G2", "Inner ");
    addCalc(report.summary(), "grandCount", "V", CalcKind::Count, {}, 0);
    addCalc(report.summary(), "grandSum", "V", CalcKind::Sum, {}, 40, kWeight);
    report.summary().setHeightMm(5);
    data.addRow({"A", "x", 1.5, {}});
    data.addRow({"A", "x", 2.0, {}});
    data.addRow({"A", "y", 1234.5, {}});
    data.addRow({"B", "z", -4.25, {}});

    const QStringList texts = flatten(allPageTexts(report));
    // Footers close from the inside out. At the change from A to B the inner group y prints 1 and
    // 1.234,500, then the outer group prints 3 and 1,5 + 2 + 1234,5 = 1.238,000. Group x has
    // printed 2 and 3,500 before that, and the summary ends with 4 and 1238 - 4,25 = 1.233,750.
    const QStringList expected = {
        "Relatório de teste", "Outer ", "A", "Inner ", "x", "1,500", "2,000", "2", "3,500",
        "Inner ", "y", "1.234,500", "1", "1.234,500", "3", "1.238,000",
        "Outer ", "B", "Inner ", "z", "-4,250", "1", "-4,250", "1", "-4,250", "4", "1.233,750"};
    EXPECT_EQ(texts, expected);
}

TEST_F(ReportLayout, GroupWithNewPageStartsEachBreakOnAFreshPage)
{
    addGroupWithTotals("gDate", "G1", "Data ").setNewPage(true);
    addRows("01/02", "", 3);
    addRows("02/02", "", 2);
    addRows("03/02", "", 1);

    const auto pages = allPageTexts(report);
    ASSERT_EQ(pages.size(), 3u);
    for (size_t i = 0; i < pages.size(); ++i) {
        // The title, the caption and the group value are read below, so a page needs at least
        // three texts before at() may be used.
        ASSERT_GE(pages[i].size(), 3);
        EXPECT_EQ(pages[i].at(1), "Data ") << "page " << i + 1;
    }
    EXPECT_EQ(pages[1].at(2), "02/02");
    EXPECT_EQ(pages[2].at(2), "03/02");
}

TEST_F(ReportLayout, GroupHeaderIsReprintedOnEveryContinuationPage)
{
    addGroupWithTotals("gOuter", "G1", "Outer ");
    // Two pages' worth of rows, 106, spill onto a third page because the reprinted header takes
    // the place of one line: 52 + 52 + 2.
    addRows("A", "", rowsPerPage() * 2);

    const auto pages = allPageTexts(report);
    ASSERT_GE(pages.size(), 3u);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].mid(1, 2), QStringList({"Outer ", "A"})) << "page " << i + 1;
    }
}

TEST_F(ReportLayout, HeaderIsNotReprintedWhenSwitchedOff)
{
    addGroupWithTotals("gOuter", "G1", "Outer ").setReprintHeader(false);
    addRows("A", "", rowsPerPage() * 2);

    const auto pages = allPageTexts(report);
    ASSERT_GE(pages.size(), 2u);
    // With no header above it, the first text after the page title is a detail value; the rows all
    // hold 1, which prints as "1,000".
    EXPECT_EQ(pages[1].at(1), "1,000");
}

// Each case fills the page with a first group and asks where the second one begins. Both groups
// also carry a 5 mm header and a 5 mm footer, which count towards the room they need.
struct KeepTogetherCase
{
    const char* why;
    bool keepTogether;
    int firstGroupRows;
    int secondGroupRows;
    int secondHeaderPage; // 0-based page on which the second group's header prints
};

class KeepTogether : public ReportLayout, public ::testing::WithParamInterface<KeepTogetherCase>
{
};

TEST_P(KeepTogether, MovesAGroupThatFitsOnAPageWholeToTheNextPage)
{
    const KeepTogetherCase c = GetParam();
    addGroupWithTotals("gOuter", "G1", "Outer ").setKeepTogether(c.keepTogether);
    addRows("A", "", c.firstGroupRows);
    addRows("B", "", c.secondGroupRows);

    const auto pages = allPageTexts(report);
    int page = -1;
    // contains() matches whole texts, so only the header's value "B" is found, and the search
    // stops at the first page that has it. The page stays -1 if the header never prints, which
    // fails against every expected page.
    for (size_t i = 0; i < pages.size() && page < 0; ++i) {
        if (pages[i].contains("B"))
            page = int(i);
    }
    EXPECT_EQ(page, c.secondHeaderPage) << c.why;
}

// Forty rows with header and footer take 210 mm and leave 59.3 mm of the 269.3 mm body. Fifteen
// rows need 85 mm, so they move when kept together; after ten rows, 60 mm, 209.3 mm are left and
// they stay. Sixty rows need 310 mm, more than an empty page offers, so moving them would gain
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Groups, KeepTogether,
    ::testing::Values(
        KeepTogetherCase{"without keep-together the group starts on the rest of the page", false, 40, 15, 0},
        KeepTogetherCase{"a group that does not fit the rest but fits a page moves", true, 40, 15, 1},
        KeepTogetherCase{"a group that fits the rest of the page stays", true, 10, 15, 0},
        KeepTogetherCase{"a group longer than a page is not moved", true, 40, 60, 0}));

TEST_F(ReportLayout, LongMemoWrapsAtAnyCharacterAndStretchesEveryFrameOfItsLine)
{
    auto* frameA = report.detail().add<Shape>("frameA");
    frameA->setGeometryMm(0, 0, 40, 5);
    frameA->setStretchWithBand(true);
    auto* frameB = report.detail().add<Shape>("frameB");
    frameB->setGeometryMm(40, 0, 30, 5);
    frameB->setFullHeight(true);
    auto* memo = report.detail().add<DbMemo>("dMemo");
    memo->setField("MEMO");
    memo->setGeometryMm(41, 0, 25, 4);
    // The text has no spaces, so it can be wrapped only inside or between its comma-separated
    // parts.
    const QString longText = QString("EUA,UE,CHINA,HONGKONG,").repeated(4);
    data.addRow({"A", "", 1.0, longText});
    data.addRow({"A", "", 2.0, "CURTO"});

    ReportDocument doc(report);
    doc.start();
    doc.layoutAll();
    const PageDisplayList& page = doc.page(0);
    QStringList memoLines;
    for (const TextRun& t : page.texts) {
        // The page margin adds 6.35 mm, so the memo starts at 47.35 mm while the title and the
        // value field start at 6.35 mm; a threshold of 40 mm picks out the memo's lines. The
        // second row's text is left out because only the first row's wrapping is measured.
        if (t.x > pointsFromMicro(microFromMm(40)) && page.text(t) != u"CURTO") {
            memoLines << page.text(t).toString();
            EXPECT_LE(t.width, pointsFromMicro(memo->width()) + 0.01);
        }
    }
    EXPECT_GT(memoLines.size(), 3);
    EXPECT_EQ(memoLines.join(QString()), longText) << "wrapping keeps every character, in order";

    // Rows of frames print as rules: across, the top of each line and the bottom of the last;
    // down, one rule per border that runs through both lines.
    std::vector<float> across, down;
    // One condition chooses both the list and the coordinate kept: a horizontal rule gives its y
    // to `across`, a vertical one its x to `down`.
    for (const LineItem& l : page.lines)
        (l.from.y() == l.to.y() ? across : down).push_back(float(l.from.y() == l.to.y() ? l.from.y() : l.from.x()));
    std::sort(across.begin(), across.end());
    ASSERT_EQ(across.size(), 3u);
    // The two frames touch at 40 mm, so their borders lie at 0, 40 and 70 mm.
    EXPECT_EQ(down.size(), 3u);
    // The wrapped row was added first, so once sorted the gap between the first two rules is its
    // height and the next gap is the short row's.
    const double tallHeight = across[1] - across[0];
    EXPECT_NEAR(tallHeight, memoLines.size() * doc.fonts().lineHeight(0), 0.5);
    EXPECT_NEAR(across[2] - across[1], pointsFromMicro(microFromMm(5)), 0.01)
        << "the short line keeps the designed height";
}

TEST_F(ReportLayout, PagesCountedAheadAreThePagesLaidOutWhenMemosShareTheirTexts)
{
    // One text read by a wide memo, then by a narrow one that wraps it; texts repeat from row to
    // row, the same text both as one shared string and as equal copies. The count of pages
    // measures memos apart from the layout, so any text measured for the wrong memo shows as a
    // count that differs from the pages laid out.
    addMemo("dWide", 40, 150);
    addMemo("dNarrow", 20, 18);
    const QString shared = QString("EUA,UE,CHINA,").repeated(2);
    for (int i = 0; i < 3 * rowsPerPage(); ++i) {
        // Two rows in three hold the same 26 characters, once as the shared string and once built
        // anew, so a lookup by address and one by content take different paths; the third row's
        // short text comes between them.
        const QString text = i % 3 == 0 ? shared : i % 3 == 1 ? QString("EUA,UE,CHINA,").repeated(2) : QString("UE");
        data.addRow({"A", "", 1.0, text});
    }

    // The 159 rows would fill exactly three pages at their designed 5 mm, so more than four pages
    // can come only from stretched rows.
    EXPECT_GT(countedPagesLaidOut(), 4) << "the narrow memo's wrapped lines stretch its rows";
}

// Hands every text over as characters in one buffer of its own, rewritten at each call: the
// same address holds another text from one call to the next.
class RawTextPipeline : public DataPipeline
{
public:
    explicit RawTextPipeline(QStringList texts) : m_texts(std::move(texts)) {}
    int rowCount() const override { return int(m_texts.size()); }
    int columnIndex(const QString& name) const override { return name == "MEMO" ? 0 : -1; }
    // fromRawData makes a string over the buffer without copying it, so a returned value holds its
    // text only until the next call. Texts must fit the 64 characters of the buffer; the test's
    // have 24.
    QVariant value(int row, int column) const override
    {
        if (column != 0)
            return {};
        const QString& text = m_texts.at(row);
        std::copy(text.begin(), text.end(), m_buffer);
        return QString::fromRawData(m_buffer, text.size());
    }

private:
    QStringList m_texts;
    mutable QChar m_buffer[64];
};

TEST_F(ReportLayout, PagesCountedAheadFollowTextsThatShareAnAddress)
{
    QStringList texts;
    // Equal lengths at one address leave the characters themselves as the sole difference between
    // neighbouring rows, so a width remembered by address and length would be the wrong one.
    for (int i = 0; i < 3 * rowsPerPage(); ++i)
        texts << (i % 2 ? QString(24, 'i') : QString(24, 'W')); // one length, not one width
    RawTextPipeline raw(texts);
    report.setPipeline(&raw);
    addMemo("dMemo", 20, 18);
    EXPECT_GT(countedPagesLaidOut(), 3) << "the wide letters wrap";
}

TEST_F(ReportLayout, HiddenRegionHidesItsChildren)
{
    auto* region = report.summary().add<Region>("region");
    report.summary().setHeightMm(10);
    region->addChild(addLabel(report.summary(), "inRegionA", "Data do Abate:", 0, 0));
    region->addChild(addLabel(report.summary(), "inRegionB", "01/01/2024", 40, 0));
    addLabel(report.summary(), "outside", "sempre", 0, 5);
    data.addRow({"A", "", 1.0, {}});

    const QStringList shown = flatten(allPageTexts(report));
    EXPECT_TRUE(shown.contains("Data do Abate:"));
    EXPECT_TRUE(shown.contains("01/01/2024"));

    // The same report is laid out a second time with just this flag changed, so the difference
    // between the two text lists comes from the region alone.
    report.element<Region>("region")->setVisible(false);
    const QStringList hidden = flatten(allPageTexts(report));
    EXPECT_FALSE(hidden.contains("Data do Abate:"));
    EXPECT_FALSE(hidden.contains("01/01/2024"));
    EXPECT_TRUE(hidden.contains("sempre"));
    EXPECT_TRUE(report.element<Label>("inRegionA")->isVisible()) << "children keep their own flag";
}

TEST_F(ReportLayout, SubReportThatDoesNotFitTheRestOfThePageStartsANewPageWhole)
{
    MemoryPipeline legend({"DESCRICAO", "QTD"});
    for (int i = 0; i < 10; ++i)
        legend.addRow({QString("Linha %1").arg(i), i});
    report.summary().setHeightMm(6);
    addLabel(report.summary(), "grandTotal", "Total Geral", 0, 0);
    auto* sub = report.summary().add<SubReport>("legend");
    sub->setGeometryMm(0, 6, 190, 5);
    Report& child = sub->report();
    child.setPipeline(&legend);
    child.title().setHeightMm(6);
    addLabel(child.title(), "legendTitle", "Legenda", 0, 0);
    child.detail().setHeightMm(5);
    addText(child.detail(), "legendText", "DESCRICAO", 0, 0);
    child.summary().setHeightMm(5);
    addCalc(child.summary(), "legendSum", "QTD", CalcKind::Sum, {}, 0);
    // Forty-nine rows take 245 mm and leave 24.3 mm. The 6 mm summary band would fit there by
    // itself, but the legend needs 6 + 10 x 5 + 5 = 61 mm, so band and legend go over together.
    addRows("A", "", rowsPerPage() - 4);

    const auto pages = allPageTexts(report);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_FALSE(pages[0].contains("Legenda"));
    EXPECT_TRUE(pages[1].contains("Total Geral")) << "the band holding the sub-report moves with it";
    EXPECT_EQ(pages[1].filter("Linha ").size(), 10);
    // The QTD values 0 to 9 add up to 45, and none of the main report's rows enter the sum.
    EXPECT_TRUE(pages[1].contains("45")) << "sub-report totals run over its own records";
    EXPECT_EQ(report.element<Label>("legendTitle")->name(), "legendTitle") << "found through the parent";
}

// Lookups by name are answered from an index: it must follow elements added after a lookup,
// in the report, in a group added later and in a sub-report.
TEST_F(ReportLayout, ElementsAreFoundByNameHoweverLateTheyWereAdded)
{
    // The failed lookup has to come first: it gives the index a chance to be built without the
    // name, so the next lookup shows that a later addition is noticed.
    EXPECT_EQ(report.findElement("late"), nullptr);
    auto* late = addLabel(report.summary(), "late", "x", 0, 0);
    EXPECT_EQ(report.findElement("late"), late);

    Group& g = report.addGroup("gLater", "G1");
    auto* inGroup = addLabel(g.header(), "inGroup", "x", 0, 0);
    EXPECT_EQ(report.findElement("inGroup"), inGroup);

    auto* sub = report.summary().add<SubReport>("legend");
    EXPECT_EQ(report.findElement("legendTitle"), nullptr);
    auto* title = addLabel(sub->report().title(), "legendTitle", "Legenda", 0, 0);
    EXPECT_EQ(report.findElement("legendTitle"), title) << "added to the sub-report after its adoption";
    EXPECT_EQ(sub->report().findElement("legendTitle"), title);
    // Names are shared between a report and its sub-reports, so a name already used in the child
    // is refused in the parent.
    EXPECT_THROW(addLabel(report.title(), "legendTitle", "x", 0, 0), std::invalid_argument);
}

TEST_F(ReportLayout, PageNumberWithPageCountIsRightOnEveryPage)
{
    auto* pageNo = report.pageFooter().add<SystemVariable>("pageNo");
    pageNo->setVariable(SystemVariableKind::PageNofM);
    pageNo->setAlignment(TextAlign::Right);
    pageNo->setGeometryMm(150, 0, 40, 4);
    // That is 111 rows, laid out as 53 + 53 + 5, hence three pages.
    addRows("A", "", rowsPerPage() * 2 + 5);

    ReportDocument doc(report);
    doc.start();
    ASSERT_TRUE(doc.pageCountKnown()) << "counted before the first page is laid out";
    EXPECT_EQ(doc.pageCount(), 3);
    ASSERT_TRUE(doc.ensurePage(0));
    EXPECT_EQ(doc.pagesLaidOut(), 1) << "only as far as asked";
    doc.layoutAll();
    ASSERT_EQ(doc.pagesLaidOut(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pageTexts(doc, i).contains(QString("Página %1 de 3").arg(i + 1)));
}

TEST_F(ReportLayout, BeforePrintHandlersRunPerProductionAndPerBand)
{
    auto* filter = addLabel(report.pageHeader(), "filterText", "placeholder", 50, 0);
    int productions = 0;
    int headers = 0;
    report.setBeforePrint([&] { ++productions; });
    // The handler changes the caption before its band is printed, so each page shows the number of
    // its own header; a header handler run more than once for a page would make the second page
    // skip a number.
    report.pageHeader().setBeforePrint([&] { filter->setCaption(QString("cabeçalho %1").arg(++headers)); });
    addRows("A", "", rowsPerPage() + 2);

    const auto pages = allPageTexts(report);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(productions, 1);
    EXPECT_TRUE(pages[0].contains("cabeçalho 1"));
    EXPECT_TRUE(pages[1].contains("cabeçalho 2"));
}

// A pipeline that names its values (as the in-memory dataset does), so the layout keeps the
// texts it made of them: a key for each distinct text of a value.
class NamedValuesPipeline : public MemoryPipeline
{
public:
    using MemoryPipeline::MemoryPipeline;
    // Row and column leave no trace in the key, so rows with equal values get equal keys. The
    // display format is not part of it either, which is what lets the test below catch a text kept
    // under an earlier format.
    bool cellKey(int row, int column, CellKey* key) const override
    {
        if (row < 0 || row >= rowCount() || column < 0)
            return false;
        *key = {7, qHash(value(row, column).toString()), 0};
        return true;
    }
};

TEST(ReportTexts, KeptTextsOfAValueFollowTheFormatAHandlerSetsBetweenRows)
{
    NamedValuesPipeline data{{"V"}};
    Report report;
    setUpPlainPage(report, data);
    DbText* value = addText(report.detail(), "dValue", "V", 0, 0);
    // Enough rows of one value for the field to start keeping texts, then the handler's turns.
    constexpr int kSame = 40;
    for (int i = 0; i < kSame + 2; ++i)
        data.addRow({1234.5});
    data.addRow({0.0});
    data.addRow({0.0});
    const QString other = QStringLiteral("#,0.0");
    int row = 0;
    // The counter relies on the handler running once for each detail line. Rows 0 to 39 use the
    // weight format, row 40 onwards the other one, and blanking is on for row 43 alone, the second
    // zero.
    report.detail().setBeforePrint([&] {
        value->setDisplayFormat(row >= kSame ? other : kWeight);
        value->setBlankWhenZero(row == kSame + 3);
        ++row;
    });

    const QLocale locale;
    // Forty-four rows give 43 texts: 40 in the weight format, two of the same value in the other
    // format, and the first zero. They take 220 mm, so they stay on one page.
    QStringList wanted(kSame, formatNumber(1234.5, kWeight, locale));
    wanted << formatNumber(1234.5, other, locale) << formatNumber(1234.5, other, locale)
           << formatNumber(0.0, other, locale); // the last zero is blank
    const std::vector<QStringList> pages = allPageTexts(report);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].mid(1), wanted) << qPrintable(pages[0].join(u'|')); // after the title
}

TEST_F(ReportLayout, RightAlignedAutoSizeTextGrowsLeftwardsAndClippedTextEndsWithAnEllipsis)
{
    auto* grow = addText(report.summary(), "grow", "G1", 50, 0, 5);
    grow->setAutoSize(true);
    grow->setAlignment(TextAlign::Right);
    addText(report.summary(), "clipped", "G1", 100, 0, 10);
    addText(report.summary(), "zeroWidth", "G1", 150, 0, 0);
    report.summary().setHeightMm(5);
    data.addRow({"SIF 1234 - Inspeção Federal", "", 0.0, {}});

    ReportDocument doc(report);
    doc.start();
    doc.layoutAll();
    const PageDisplayList& page = doc.page(0);
    const auto& texts = page.texts;
    // The box starts at 50 mm and is 5 mm wide, so its right edge lies at 55 mm plus the 6.35 mm
    // margin. That edge must hold while the text extends to the left beyond the box.
    const double right = pointsFromMicro(microFromMm(6.35 + 55));
    auto grown = std::find_if(texts.begin(), texts.end(),
                              [&](const TextRun& t) { return page.text(t) == u"SIF 1234 - Inspeção Federal"; });
    ASSERT_NE(grown, texts.end());
    EXPECT_NEAR(grown->x + grown->width, right, 0.01);
    EXPECT_LT(grown->x, right - pointsFromMicro(microFromMm(5)));
    QStringList clipped;
    for (const TextRun& t : texts) {
        // Leaves out the grown copy, which prints whole, and keeps shortened ones. The field
        // without width would show up here as a second entry.
        if (page.text(t) != u"SIF 1234 - Inspeção Federal" && page.text(t).startsWith(u"SIF")) {
            clipped << page.text(t).toString();
            EXPECT_LE(t.width, pointsFromMicro(microFromMm(10)) + 0.01);
        }
    }
    // The zero-width copy prints nothing.
    ASSERT_EQ(clipped.size(), 1) << qPrintable(clipped.join('|'));
    EXPECT_TRUE(clipped[0].endsWith(QChar(0x2026))) << qPrintable(clipped[0]);
}

TEST_F(ReportLayout, ClippedTextKeepsACharacterMostlyInsideItsBox)
{
    FontTable fonts;
    const int font = fonts.indexOf(FontSpec{});
    const QString text = QStringLiteral("Banda");
    const double whole = fonts.textWidth(font, text);
    const double last = fonts.advance(font, u'a');
    EXPECT_EQ(fonts.clipCount(font, text, whole), 5);
    // Taking away 0.4 of the final "a" leaves 60% of it inside, so all five letters count; taking
    // away 0.6 leaves 40% and the count drops to four.
    EXPECT_EQ(fonts.clipCount(font, text, whole - last * 0.4), 5) << "a hair too narrow keeps the word";
    EXPECT_EQ(fonts.clipCount(font, text, whole - last * 0.6), 4) << "most of the letter outside drops it";
    EXPECT_EQ(fonts.clipCount(font, text, 0), 0);
}

struct NumberCase
{
    double value;
    const char* format;
    const char* expected;
};

class NumberFormat : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(NumberFormat, UsesTheRunningLocaleSeparators)
{
    const NumberCase c = GetParam();
    EXPECT_EQ(formatNumber(c.value, c.format), QString::fromUtf8(c.expected));
}

// The expected texts need a default locale with decimal commas and dots between thousands. A value
// that rounds to zero loses its minus sign, as -0.0001 gives "0,000"; a third section replaces
// zero itself, and letters after the digits are printed as they stand.
INSTANTIATE_TEST_SUITE_P(
    DisplayFormats, NumberFormat,
    ::testing::Values(NumberCase{1234.5672, "#,0.000;-#,0.000", "1.234,567"},
                      NumberCase{-1234.5, "#,0.000;-#,0.000", "-1.234,500"},
                      NumberCase{0.25, "#,0.000;-#,0.000", "0,250"},
                      NumberCase{1234567.0, "#,0.000;-#,0.000", "1.234.567,000"},
                      NumberCase{-0.0001, "#,0.000", "0,000"},
                      NumberCase{12.6, "0", "13"},
                      NumberCase{-3, "0", "-3"},
                      NumberCase{0, "0;-0;zero", "zero"},
                      NumberCase{5, "#,##0.00 kg", "5,00 kg"}));

TEST(DisplayFormat, DatesUseDayMonthYearAndMinutesAfterHours)
{
    const QDateTime t(QDate(2024, 3, 7), QTime(9, 5, 30));
    EXPECT_EQ(formatDateTime(t, "dd/mm/yyyy"), "07/03/2024");
    // The same "mm" gives 03 between day and year and 05 after "hh"; month and minute differ in
    // the sample time so that a mix-up would show.
    EXPECT_EQ(formatDateTime(t, "dd/mm/yyyy hh:mm"), "07/03/2024 09:05");
    EXPECT_EQ(formatValue(QVariant(0.0), "#,0.000", true), QString());
    EXPECT_EQ(formatValue(QVariant(QDate(2024, 3, 7)), {}, false), "07/03/2024");
}

} // namespace
