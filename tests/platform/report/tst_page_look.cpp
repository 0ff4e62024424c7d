// How a laid-out page looks to its reader: one rule per border, no stroke for a frame without
// width, numbers printed whole and at their size where there is room, texts elided rather than
// cut or overprinted (or wrapped, where the reader needs them whole), headings kept with the
// lines under them, footers with the lines above them, and a continued table under its
// heading rows.

#include "report_test_support.h"

#include "platform/report/page_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <tuple>

using namespace r14::report;
using namespace r14::report::test;

namespace {

constexpr double kOverlapInches = 0.0104; // neighbouring frames of a table overlap this much

double mmToPt(double mm) { return pointsFromMicro(microFromMm(mm)); }

class PageLook : public ::testing::Test
{
protected:
    PageLook()
    {
        setUpPlainPage(report, data);
    }

    // A frame of the detail line, `leftIn` and `widthIn` in inches as a column layout sets them.
    Shape* addFrame(const QString& name, double leftIn, double widthIn)
    {
        auto* frame = report.detail().add<Shape>(name);
        frame->setGeometryMm(0, 0, 0, 5);
        frame->setLeftInches(leftIn);
        frame->setWidthInches(widthIn);
        frame->setFullHeight(true);
        return frame;
    }

    const PageDisplayList& firstPage()
    {
        doc = std::make_unique<ReportDocument>(report);
        doc->start();
        doc->layoutAll();
        return doc->page(0);
    }

    MemoryPipeline data{{"G", "V", "T"}};
    Report report;
    std::unique_ptr<ReportDocument> doc;
};

// Frames chained as a table's columns are (each starting the overlap left of the previous
// one's right edge), with hidden columns of no width among them, and a frame of no width
// inside a wide one (a legend cell whose neighbour is hidden).
TEST_F(PageLook, EveryBorderPrintsAsOneRuleAndFramesWithoutWidthPrintNothing)
{
    const double widths[] = {1.0, 0.0, 0.8, 0.0, 1.2};
    double left = 0;
    double lastRight = 0;
    std::vector<double> borders{mmToPt(6.35)};
    for (size_t i = 0; i < std::size(widths); ++i) {
        addFrame(QString("col%1").arg(i), left, widths[i]);
        if (widths[i] > 0)
            borders.push_back(mmToPt(6.35) + (left + widths[i]) * 72);
        lastRight = left + widths[i];
        left = qMax(0.0, lastRight - kOverlapInches);
    }
    addFrame("hiddenInside", 0.5, 0);
    for (int i = 0; i < 3; ++i)
        data.addRow({"A", 1.0, QString()});

    const PageDisplayList& page = firstPage();
    EXPECT_TRUE(page.boxes.empty()) << "white fills on white paper paint nothing";
    std::vector<double> down;
    int across = 0;
    for (const LineItem& l : page.lines) {
        if (l.from.x() == l.to.x()) {
            down.push_back(l.from.x());
            EXPECT_NEAR(l.to.y() - l.from.y(), mmToPt(15) + l.width, 0.01) << "one rule through the three lines";
        } else {
            ++across;
        }
    }
    std::sort(down.begin(), down.end());
    ASSERT_EQ(down.size(), borders.size());
    for (size_t i = 0; i < borders.size(); ++i)
        EXPECT_NEAR(down[i], borders[i], PageRules::kMergeDistance) << "border " << i;
    EXPECT_EQ(across, 4) << "the top of each line and the bottom of the last";
}

struct FitCase
{
    const char* why;
    double cellMm;
    bool framed; // a cell frame 1 mm round the value's box: rules on both sides
    QVariant value;
    const char* printed;
    bool shrinks;
    bool runsLeft; // wider than its frame even at 5 pt
};

class NumberFit : public PageLook, public ::testing::WithParamInterface<FitCase>
{
};

// A number wider than its box keeps its size over the free room beside it; between rules it
// shrinks only as far as they demand, and it never loses a digit.
TEST_P(NumberFit, ANumberKeepsEveryDigit)
{
    const FitCase c = GetParam();
    auto* cell = addText(report.detail(), "value", "V", 100, 0, c.cellMm);
    cell->setDisplayFormat("#,0.000;-#,0.000");
    cell->setAlignment(TextAlign::Center);
    cell->setFont({"Arial", 8, false, false});
    if (c.framed) {
        auto* frame = report.detail().add<Shape>("frame");
        frame->setGeometryMm(99, 0, c.cellMm + 2, 5);
    }
    data.addRow({"A", c.value, QString()});

    const PageDisplayList& page = firstPage();
    const auto run = std::find_if(page.texts.begin(), page.texts.end(),
                                  [&](const TextRun& t) { return page.text(t) == QString::fromUtf8(c.printed); });
    ASSERT_NE(run, page.texts.end()) << c.why;
    const double size = doc->fonts().spec(run->font).size;
    const double left = mmToPt(6.35 + 100), right = left + mmToPt(c.cellMm);
    EXPECT_EQ(size < 8, c.shrinks) << c.why << ": " << size << " pt";
    EXPECT_GE(size, 5) << c.why;
    const double centre = (left + right) / 2;
    if (c.runsLeft) {
        EXPECT_NEAR(run->x + run->width, right, 0.01) << c.why;
        EXPECT_LT(run->x, left) << c.why;
    } else if (c.framed) {
        const double ruleLeft = left - mmToPt(1) + 0.25, ruleRight = right + mmToPt(1) - 0.25;
        EXPECT_GE(run->x, ruleLeft + 0.5 - 0.01) << c.why << ": clear of the left rule";
        EXPECT_LE(run->x + run->width, ruleRight - 0.5 + 0.01) << c.why << ": clear of the right rule";
    } else {
        EXPECT_NEAR(run->x + run->width / 2, centre, 0.01) << c.why << ": still centred on its box";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, NumberFit,
    ::testing::Values(FitCase{"fits as it is", 30, true, 1234.5, "1.234,500", false, false},
                      FitCase{"a month's weight with free room beside its box", 13, false, 28974404.0,
                              "28.974.404,000", false, false},
                      FitCase{"a weight a hair wider than its box, inside its frame", 15, true, 123456.7,
                              "123.456,700", false, false},
                      FitCase{"a month's weight between rules too close", 13, true, 28974404.0, "28.974.404,000",
                              true, false},
                      FitCase{"too wide even at 5 pt", 6, true, 28974404.0, "28.974.404,000", true, true}));

// A right-aligned total wider than its box grows leftwards at its size and stops a blank
// short of the caption beside it; a rule or a bar beside it stops it too.
TEST_F(PageLook, AGrowingTotalNeverOverprintsTheTextOrRuleBesideIt)
{
    for (const bool bar : {false, true}) {
        SCOPED_TRACE(bar ? "a bar between" : "a caption beside it");
        Report r;
        MemoryPipeline d{{"G", "V", "T"}};
        setUpPlainPage(r, d);
        Label* caption = addLabel(r.detail(), "pieces", "Peças", 41.8, 0, 9.3);
        caption->setFont({"Arial", 9, true, false});
        if (bar) {
            auto* rule = r.detail().add<Shape>("bar");
            rule->setGeometryMm(70, 0, 0.265, 5);
            rule->setFillColor(Qt::black);
            rule->setPenWidth(0);
        }
        auto* total = addCalc(r.detail(), "weight", "V", CalcKind::Sum, {}, 84, "#,0.000;-#,0.000");
        total->setWidth(microFromMm(15.3));
        total->setAlignment(TextAlign::Right);
        total->setFont({"Arial", 9, true, false});
        d.addRow({"A", 1234567890.0, QString()});

        ReportDocument document(r);
        document.start();
        document.layoutAll();
        const PageDisplayList& page = document.page(0);
        const TextRun* pieces = nullptr;
        const TextRun* weight = nullptr;
        for (const TextRun& t : page.texts) {
            if (page.text(t) == u"Peças")
                pieces = &t;
            if (page.text(t) == u"1.234.567.890,000")
                weight = &t;
        }
        ASSERT_TRUE(pieces && weight);
        EXPECT_EQ(document.fonts().spec(weight->font).size, 9) << "printed at its size";
        EXPECT_NEAR(weight->x + weight->width, mmToPt(6.35 + 84 + 15.3), 0.01) << "its right edge stays";
        const double limit = bar ? mmToPt(6.35 + 70 + 0.265) : pieces->x + pieces->width;
        EXPECT_GT(weight->x, limit) << "clear of what is beside it";
        if (bar) {
            EXPECT_TRUE(page.boxes.empty()) << "the bar prints as a rule";
            EXPECT_EQ(page.lines.size(), 1u);
        }
    }
}

TEST_F(PageLook, ATextTooLongForItsBoxEndsWithAnEllipsis)
{
    addText(report.detail(), "place", "T", 0, 0, 20);
    data.addRow({"A", 1.0, "Expedição Quartos Matriz de Campo Grande"});

    const PageDisplayList& page = firstPage();
    const TextRun& run = page.texts.back();
    EXPECT_TRUE(page.text(run).startsWith(u"Expedição")) << page.text(run).toString().toStdString();
    EXPECT_TRUE(page.text(run).endsWith(QChar(0x2026))) << page.text(run).toString().toStdString();
    EXPECT_LE(run.width, mmToPt(20) + 0.01);
}

// A right-aligned auto-sizing text grows leftwards over empty room only: a long one stops
// where the text beside it on the same line ends, and ends with an ellipsis.
TEST_F(PageLook, AGrowingTextNeverOverprintsItsNeighbour)
{
    addLabel(report.detail(), "order", "Pedido: <Todos>", 0, 0.5, 100);
    auto* sif = addText(report.detail(), "sif", "T", 150, 0, 30);
    sif->setAutoSize(true);
    sif->setAlignment(TextAlign::Right);
    data.addRow({"A", 1.0, QString("Serviço de Inspeção Federal - 123 - ") + QString("Campo Grande ").repeated(8)});

    const PageDisplayList& page = firstPage();
    const TextRun* order = nullptr;
    const TextRun* grown = nullptr;
    for (const TextRun& t : page.texts) {
        if (page.text(t) == u"Pedido: <Todos>")
            order = &t;
        if (page.text(t).startsWith(u"Serviço"))
            grown = &t;
    }
    ASSERT_TRUE(order && grown);
    EXPECT_GT(grown->x, order->x + order->width);
    EXPECT_TRUE(page.text(*grown).endsWith(QChar(0x2026)));
    EXPECT_NEAR(grown->x + grown->width, mmToPt(6.35 + 180), 0.01);
}

// Lines fill the first page so that a new group's heading would come last on it: the heading
// goes to the next page with its first line, and the first page ends on a line.
TEST_F(PageLook, AHeadingKeepsWithItsFirstLine)
{
    Group& g = report.addGroup("gOrder", "G");
    g.header().setHeightMm(10);
    addText(g.header(), "orderLine", "G", 0, 0);
    addText(report.detail(), "line", "T", 0, 0);
    const int perPage = int((297 - 2 * 6.35 - 10 - 5) / 5);
    for (int i = 0; i < perPage - 4; ++i) // the heading and 49 lines leave room for a heading alone
        data.addRow({"Pedido 1", 1.0, QString("linha %1").arg(i)});
    data.addRow({"Pedido 2", 1.0, QString("primeira")});

    const auto pages = allPageTexts(report);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].last().startsWith("linha ")) << qPrintable(pages[0].last());
    EXPECT_EQ(pages[1].mid(1, 2), QStringList({"Pedido 2", "primeira"}));
}

// The first order's lines fill the first page to where its footer no longer fits: its last
// line goes over with the footer, and the headings reprinted above them are the first
// order's own, not those of the order that follows.
TEST_F(PageLook, FootersKeepWithTheLastLineUnderTheirOwnGroupsHeadings)
{
    Group& g = report.addGroup("gOrder", "G");
    g.header().setHeightMm(10);
    addText(g.header(), "orderLine", "G", 0, 0);
    g.footer().setHeightMm(5);
    addLabel(g.footer(), "orderTotal", "Total do pedido", 0, 0);
    addText(g.footer(), "orderOfTotal", "G", 50, 0);
    addText(report.detail(), "line", "T", 0, 0);
    // 297 - 2 x 6.35 - 10 - 5 = 269.3 mm of body: the heading and 51 lines take 265 mm.
    for (int i = 0; i < 51; ++i)
        data.addRow({"Pedido 1", 1.0, QString("linha %1").arg(i)});
    data.addRow({"Pedido 2", 1.0, QString("primeira")});

    const auto pages = allPageTexts(report);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].last(), "linha 49");
    EXPECT_EQ(pages[1].mid(1, 5), QStringList({"Pedido 1", "linha 50", "Total do pedido", "Pedido 1", "Pedido 2"}));
}

// A list of invoices too long for its box goes on over further lines, broken between the
// numbers; the frame below it moves down by those lines, the grey bar behind it grows with
// them, and the next band starts below.
TEST_F(PageLook, AnIdentifyingTextWrapsBetweenWordsAndMovesWhatIsBelowItDown)
{
    Group& g = report.addGroup("gOrder", "G");
    g.header().setHeightMm(10);
    auto* bar = g.header().add<Shape>("bar");
    bar->setGeometryMm(0, 0, 100, 5);
    bar->setFillColor(QColor("#EFEFEF"));
    bar->setPenWidth(0);
    bar->setStretchWithBand(true);
    DbText* invoices = addText(g.header(), "invoices", "G", 0, 0.5, 30);
    invoices->setWordWrap(true);
    auto* heading = g.header().add<Shape>("heading");
    heading->setGeometryMm(0, 5, 50, 5);
    addText(report.detail(), "line", "T", 0, 0);
    const QString list = QStringLiteral("100011, 100012, 100013, 100014, 100015, 100016, 100017, 100018, 100019");
    data.addRow({list, 1.0, QString("linha")});

    const PageDisplayList& page = firstPage();
    QStringList lines;
    const TextRun* line = nullptr;
    for (const TextRun& t : page.texts) {
        if (page.text(t).startsWith(u"1000"))
            lines << page.text(t).toString();
        if (page.text(t) == u"linha")
            line = &t;
    }
    ASSERT_GE(lines.size(), 3) << qPrintable(lines.join('|'));
    EXPECT_EQ(lines.join(' '), list) << "every invoice, whole";
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(lines[i].endsWith(',')) << "broken between the numbers: " << qPrintable(lines[i]);
    const double lineHeight = doc->fonts().lineHeight(doc->fonts().indexOf(invoices->font()));
    const double grow = lines.size() * lineHeight - mmToPt(4);
    const double bodyTop = mmToPt(6.35 + 10);
    ASSERT_EQ(page.boxes.size(), 1u);
    EXPECT_NEAR(page.boxes[0].h, mmToPt(5) + grow, 0.01) << "the bar grows with the lines";
    const auto top = std::find_if(page.lines.begin(), page.lines.end(), [&](const LineItem& l) {
        return l.from.y() == l.to.y() && l.from.x() < mmToPt(6.35 + 1);
    });
    ASSERT_NE(top, page.lines.end());
    EXPECT_NEAR(top->from.y(), bodyTop + mmToPt(5) + grow, 0.01) << "the frame below moves down";
    ASSERT_TRUE(line);
    EXPECT_GT(line->y, bodyTop + mmToPt(10) + grow) << "the next band starts below the grown one";
}

TEST_F(PageLook, ASubReportRunningOntoANewPageRepeatsItsTitle)
{
    MemoryPipeline legend({"DESCRICAO"});
    for (int i = 0; i < 80; ++i)
        legend.addRow({QString("Linha %1").arg(i)});
    report.summary().setHeightMm(5);
    auto* sub = report.summary().add<SubReport>("legend");
    sub->setGeometryMm(0, 0, 190, 5);
    Report& child = sub->report();
    child.setPipeline(&legend);
    child.title().setHeightMm(10);
    addLabel(child.title(), "legendTitle", "Legenda", 0, 0);
    addLabel(child.title(), "legendCaption", "Habilitação", 0, 5);
    child.detail().setHeightMm(5);
    addText(child.detail(), "legendText", "DESCRICAO", 0, 0);
    data.addRow({"A", 1.0, QString()});

    // The legend moves to a page of its own, as a whole, and runs onto the next one.
    const auto pages = allPageTexts(report);
    ASSERT_EQ(pages.size(), 3u);
    int rows = 0;
    for (size_t p = 1; p < pages.size(); ++p) {
        const QStringList& page = pages[p];
        const qsizetype title = page.indexOf("Legenda");
        ASSERT_GE(title, 0) << "page " << p + 1;
        EXPECT_EQ(page.at(title + 1), "Habilitação");
        EXPECT_TRUE(page.at(title + 2).startsWith("Linha ")) << qPrintable(page.at(title + 2));
        rows += int(page.filter("Linha ").size());
    }
    EXPECT_EQ(rows, 80);
}

} // namespace

namespace {

// The rules of a page as the merge defines them, computed the plain way: two strokes of one
// direction and colour are joined when their centres lie within the merge distance and their
// extents meet; each set of strokes joined that way, directly or through others, is one rule
// spanning their extents, at the centre of the one laid out first and with the widest pen; the
// rules in the order laid out.
std::vector<LineItem> plainRules(const std::vector<LineItem>& strokes)
{
    struct S { bool vertical; QRgb color; float centre, from, to, width; int order; };
    std::vector<S> all;
    for (const LineItem& l : strokes) {
        const bool vertical = l.from.x() == l.to.x();
        const double c = vertical ? l.from.x() : l.from.y();
        const double a = vertical ? l.from.y() : l.from.x(), b = vertical ? l.to.y() : l.to.x();
        all.push_back({vertical, l.color, float(c), float(std::min(a, b)), float(std::max(a, b)), l.width, int(all.size())});
    }
    // Pairs are looked at in the order of their centres, so only near ones are compared.
    std::vector<size_t> byCentre(all.size());
    std::iota(byCentre.begin(), byCentre.end(), size_t(0));
    std::sort(byCentre.begin(), byCentre.end(), [&](size_t a, size_t b) { return all[a].centre < all[b].centre; });
    std::vector<size_t> up(all.size());
    std::iota(up.begin(), up.end(), size_t(0));
    auto top = [&](size_t i) {
        while (up[i] != i)
            i = up[i];
        return i;
    };
    for (size_t a = 0; a < byCentre.size(); ++a) {
        for (size_t b = a + 1; b < byCentre.size(); ++b) {
            const S& x = all[byCentre[a]];
            const S& y = all[byCentre[b]];
            if (y.centre - x.centre > PageRules::kMergeDistance)
                break;
            if (x.vertical == y.vertical && x.color == y.color && x.from <= y.to + 0.01 && y.from <= x.to + 0.01) {
                const size_t i = top(byCentre[a]), j = top(byCentre[b]);
                up[std::max(i, j)] = std::min(i, j); // a rule is named by its first stroke
            }
        }
    }
    std::vector<S> merged;
    std::vector<int> at(all.size(), -1);
    for (size_t i = 0; i < all.size(); ++i) {
        const S& s = all[i];
        const size_t r = top(i);
        if (at[r] < 0) {
            at[r] = int(merged.size());
            merged.push_back(s); // strokes in the order laid out: the rule's first comes first
            continue;
        }
        S& now = merged[size_t(at[r])];
        now.from = std::min(now.from, s.from);
        now.to = std::max(now.to, s.to);
        now.width = std::max(now.width, s.width);
    }
    std::sort(merged.begin(), merged.end(), [](const S& x, const S& y) { return x.order < y.order; });
    std::vector<LineItem> rules;
    for (const S& s : merged) {
        LineItem l;
        l.width = s.width;
        l.color = s.color;
        l.from = s.vertical ? QPointF(s.centre, s.from) : QPointF(s.from, s.centre);
        l.to = s.vertical ? QPointF(s.centre, s.to) : QPointF(s.to, s.centre);
        rules.push_back(l);
    }
    return rules;
}

} // namespace

// The border two frames share, beside the near rules of another table lower on the page (a
// legend under a report's lines): it prints as one rule, however the strokes around it lie.
TEST(PageRulesTest, ABorderBesideAnotherTablesNearRulesPrintsOnce)
{
    PageRules rules;
    auto vertical = [&](double x, double from, double to) {
        LineItem l;
        l.from = {x, from};
        l.to = {x, to};
        l.width = 0.5;
        l.color = qRgb(0, 0, 0);
        rules.addLine(l);
    };
    vertical(253.9, 100, 300);  // the right edge of one column
    vertical(254.65, 100, 300); // the left edge of the next, overlapping it by 0.75 pt
    vertical(252.0, 500, 600);  // the legend's cells, further down
    vertical(253.5, 500, 600);
    std::pmr::vector<LineItem> got;
    rules.takeInto(got);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].from.x(), 253.9, 1e-4) << "at the stroke laid out first";
    EXPECT_NEAR(got[1].from.x(), 252.0, 1e-4);
}

// Tables of random cells: shared and doubled edges, edges a hair apart, gaps, two colours and
// pens, in any order; one PageRules for every page, as a production uses it, and every tenth
// page a large table (hundreds of lines). The rules come out as the plain merge makes them,
// one for one.
TEST(PageRulesTest, MergesAsThePlainDefinitionDoes)
{
    std::mt19937 random(20261216);
    PageRules rules;
    for (int page = 0; page < 200; ++page) {
        std::vector<LineItem> strokes;
        const bool large = page % 10 == 9;
        const int cells = large ? 1500 : 1 + int(random() % 60);
        const unsigned columns = large ? 90 : 8, rows = large ? 160 : 10;
        for (int i = 0; i < cells; ++i) {
            const double x = double(random() % columns) * 40 + double(random() % 3) * 0.3;
            const double y = double(random() % rows) * 12 + (random() % 4 == 0 ? 0.7 : 0.0);
            const double w = 40 + (random() % 3 == 0 ? -3.0 : 0.4), h = 12 + (random() % 5 == 0 ? 2.0 : 0.0);
            const QRgb color = random() % 6 == 0 ? qRgb(128, 128, 128) : qRgb(0, 0, 0);
            const float pen = random() % 4 == 0 ? 1.0f : 0.5f;
            rules.addOutline(QRectF(x, y, w, h), pen, color);
            const double half = pen / 2.0;
            for (const auto& [from, to] : {std::pair{QPointF(x - half, y), QPointF(x + w + half, y)},
                                           std::pair{QPointF(x - half, y + h), QPointF(x + w + half, y + h)},
                                           std::pair{QPointF(x, y - half), QPointF(x, y + h + half)},
                                           std::pair{QPointF(x + w, y - half), QPointF(x + w, y + h + half)}}) {
                LineItem l;
                l.from = from;
                l.to = to;
                l.width = pen;
                l.color = color;
                strokes.push_back(l);
            }
        }
        std::pmr::vector<LineItem> got;
        rules.takeInto(got);
        const std::vector<LineItem> want = plainRules(strokes);
        ASSERT_EQ(got.size(), want.size()) << "page " << page;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].from, want[i].from) << "page " << page << " rule " << i;
            EXPECT_EQ(got[i].to, want[i].to) << "page " << page << " rule " << i;
            EXPECT_EQ(got[i].width, want[i].width) << "page " << page << " rule " << i;
            EXPECT_EQ(got[i].color, want[i].color) << "page " << page << " rule " << i;
        }
    }
}
