// How a laid-out page looks to its reader: one rule per border, no stroke for a frame without
// width, numbers printed whole, texts elided rather than cut or overprinted, headings kept
// with the lines under them and a continued table under its heading rows.

#include "report_test_support.h"

#include "platform/report/page_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    QVariant value;
    const char* printed;
    bool shrinks;
    bool runsLeft; // wider than its cell even at 5 pt
};

class NumberFit : public PageLook, public ::testing::WithParamInterface<FitCase>
{
};

TEST_P(NumberFit, ANumberKeepsEveryDigit)
{
    const FitCase c = GetParam();
    auto* cell = addText(report.detail(), "value", "V", 100, 0, c.cellMm);
    cell->setDisplayFormat("#,0.000;-#,0.000");
    cell->setAlignment(TextAlign::Center);
    cell->setFont({"Arial", 8, false, false});
    data.addRow({"A", c.value, QString()});

    const PageDisplayList& page = firstPage();
    const auto run = std::find_if(page.texts.begin(), page.texts.end(),
                                  [&](const TextRun& t) { return page.text(t) == QString::fromUtf8(c.printed); });
    ASSERT_NE(run, page.texts.end()) << c.why;
    const double size = doc->fonts().spec(run->font).size;
    const double left = mmToPt(6.35 + 100), right = left + mmToPt(c.cellMm);
    EXPECT_EQ(size < 8, c.shrinks) << c.why;
    EXPECT_GE(size, 5) << c.why;
    if (c.runsLeft) {
        EXPECT_NEAR(run->x + run->width, right, 0.01) << c.why;
        EXPECT_LT(run->x, left) << c.why;
    } else {
        EXPECT_GE(run->x, left - 0.01) << c.why;
        EXPECT_LE(run->x + run->width, right + 0.01) << c.why;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, NumberFit,
    ::testing::Values(FitCase{"fits as it is", 30, 1234.5, "1.234,500", false, false},
                      FitCase{"a month's weight in a legend cell", 13, 28974404.0, "28.974.404,000", true, false},
                      FitCase{"too wide even at 5 pt", 8, 28974404.0, "28.974.404,000", true, true}));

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

// The rules of a page as the merge defines them, computed the plain way: every stroke sorted
// by direction, colour and centre; families of strokes whose centres lie within the merge
// distance of the family's first; in a family, extents that meet joined, at the centre of the
// one laid out first and with the widest pen; the rules in the order laid out.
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
    std::stable_sort(all.begin(), all.end(), [](const S& x, const S& y) {
        return std::tie(x.vertical, x.color, x.centre) < std::tie(y.vertical, y.color, y.centre);
    });
    std::vector<S> merged;
    for (size_t first = 0; first < all.size();) {
        size_t last = first;
        while (last < all.size() && all[last].vertical == all[first].vertical && all[last].color == all[first].color
               && all[last].centre - all[first].centre <= PageRules::kMergeDistance)
            ++last;
        std::vector<S> family(all.begin() + long(first), all.begin() + long(last));
        std::stable_sort(family.begin(), family.end(), [](const S& x, const S& y) { return x.from < y.from; });
        S now = family.front();
        for (size_t i = 1; i < family.size(); ++i) {
            const S& s = family[i];
            if (s.from <= now.to + 0.01) {
                now.to = std::max(now.to, s.to);
                now.width = std::max(now.width, s.width);
                if (s.order < now.order) {
                    now.order = s.order;
                    now.centre = s.centre;
                }
            } else {
                merged.push_back(now);
                now = s;
            }
        }
        merged.push_back(now);
        first = last;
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
