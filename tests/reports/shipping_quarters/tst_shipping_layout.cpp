// Column and legend arrangement of the shipping-quarters report on its real template.

#include "platform/report/report.h"
#include "reports/shipping_quarters/layout/column_arrangement.h"
#include "reports/shipping_quarters/layout/shipping_quarters_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

using namespace r14::shipping;
using r14::report::Element;
using r14::report::Report;

namespace {

// Left to right on the page. The index k is shared with the expected, shares and shown arrays
// below, so a change of order here must be made in all of them.
const std::array<const char*, 10> kHeadingFrames{
    "ppreclblcamaCamara",  "ppreclblcamaLote",         "ppreclblcamaSequencial",
    "ppreclblcamaBanda",   "ppreclblcamaSisbov",       "ppreclblcamaPeso",
    "ppreclblcamaSif",     "ppreclblcamaHorarioExpedicao", "ppreclblcamaHabilitacao",
    "ppreclblcamaComformePara"};

constexpr double kW = 7.7677; // printable width of A4 less the margins, in inches
// Positions are stored as whole units, so inches read back carry a rounding error. The tolerance
// covers that and stays far below the 0.0104 in overlap.
constexpr double kTol = 0.00006;

// Googletest builds a new fixture for each test, so each one starts from a freshly loaded template
// and may move elements freely.
class ShippingLayout : public ::testing::Test
{
protected:
    std::unique_ptr<Report> report = loadShippingQuartersTemplate();
    Element& el(const char* name) { return *report->element<Element>(QString::fromLatin1(name)); }
    double left(const char* n) { return el(n).leftInches(); }
    double width(const char* n) { return el(n).widthInches(); }
    double right(const char* n) { return left(n) + width(n); }
};

TEST_F(ShippingLayout, TemplateHasThePrintableWidthOfA4)
{
    // The column layout takes its W from this shape, so the inch values expected below hold only
    // while the shape is kW wide.
    EXPECT_NEAR(width("ppShapeFiltro"), kW, kTol);
    EXPECT_EQ(report->printableWidth(), el("ppShapeFiltro").width());
}

TEST_F(ShippingLayout, AllColumnsShownMatchTheWorkedExample)
{
    // An empty ColumnChoices has to mean that every optional column is shown.
    ConfigurarColunas(*report, {});
    // Pairs of left and width in inches. Each left is the previous left plus the previous width
    // less 0.0104: 0 + 0.5247 - 0.0104 = 0.5143, then 0.5143 + 0.3292 - 0.0104 = 0.8331. The last
    // width is not its plain share of 1.7507 but what remains of the line: 7.7677 - 5.8962 -
    // 0.0104 = 1.8611.
    const std::array<std::pair<double, double>, 10> expected{{{0, 0.5247},
                                                              {0.5143, 0.3292},
                                                              {0.8331, 0.7254},
                                                              {1.5481, 0.4425},
                                                              {1.9802, 1.3066},
                                                              {3.2764, 0.7478},
                                                              {4.0138, 0.3189},
                                                              {4.3223, 0.8539},
                                                              {5.1658, 0.7408},
                                                              {5.8962, 1.8611}}};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(kHeadingFrames[k]);
        // The table is rounded to four decimals, so kTol would be too strict here.
        EXPECT_NEAR(left(kHeadingFrames[k]), expected[k].first, 0.0001);
        EXPECT_NEAR(width(kHeadingFrames[k]), expected[k].second, 0.0001);
    }
    EXPECT_NEAR(right("ppreclblcamaComformePara"), kW - 0.0104, kTol);

    // Captions sit inside their frames, detail cells under their headings.
    EXPECT_NEAR(left("pplblcamaSisbov"), left("ppreclblcamaSisbov") + 0.0313, kTol);
    // The caption is inset by 0.0313 in on both sides, hence twice that off the width.
    EXPECT_NEAR(width("pplblcamaSisbov"), width("ppreclblcamaSisbov") - 0.0626, kTol);
    // Detail elements take over the stored units of their heading, so these comparisons are exact.
    // The SISBOV column stands in for the pattern.
    EXPECT_EQ(el("pprecdbtcamaSisbov").left(), el("ppreclblcamaSisbov").left());
    EXPECT_EQ(el("pprecdbtcamaSisbov").width(), el("ppreclblcamaSisbov").width());
    EXPECT_EQ(el("ppdbtcamaSisbov").left(), el("pplblcamaSisbov").left());
    EXPECT_EQ(el("ppdbtcamaSisbov").width(), el("pplblcamaSisbov").width());
    // This column's heading has two captions, which must share one left and one width.
    EXPECT_EQ(el("pplblcamaHorario").left(), el("pplblcamaExpedicao").left());
    EXPECT_EQ(el("pplblcamaHorario").width(), el("pplblcamaExpedicao").width());
    EXPECT_EQ(el("ppdbtcamaExpedicao").width(), el("pplblcamaExpedicao").width());
    // Weight totals under the weight caption, "kg" right of the weight column.
    for (const char* total : {"ppcalccamaProdutoPeso", "ppcalccamaNfPeso", "ppcalccamaDataPeso",
                              "ppcalccamaFamiliaPeso"}) {
        EXPECT_EQ(el(total).left(), el("pplblcamaPeso").left()) << total;
        EXPECT_EQ(el(total).width(), el("pplblcamaPeso").width()) << total;
    }
    for (const char* kg : {"pplblcamaFamiliaPeso", "pplblcamaDataPeso", "pplblcamaNfPeso",
                           "pplblcamaProdutoPeso", "pplblcamaTotalPeso"})
        EXPECT_TRUE(el(kg).isVisible()) << kg;
    // The "kg" label begins where the next column's frame begins.
    EXPECT_EQ(el("pplblcamaFamiliaPeso").left(), el("ppreclblcamaSif").left());
    EXPECT_TRUE(el("ppdbtcamaComformePara").isVisible());
    EXPECT_TRUE(report->element<r14::report::DbMemo>("ppdbtcamaComformePara")->stretch());
}

// One choice of columns with its results worked out by hand. The test derives count and spare
// again from the shares, so a slip in a case fails before any geometry is compared.
struct HiddenCase
{
    const char* name;
    // Filled by position in the cases: Camara, ComformePara, HorarioExpedicao, PesoExpedicao.
    // Reordering the fields of ColumnChoices would hide other columns than the case names say.
    ColumnChoices choices;
    int count;
    // Sum of the hidden columns' shares, as a fraction of W and not in inches.
    double spare;
    // Heading frame of the rightmost visible column, the one that is stretched. It is Habilitacao
    // whenever ComformePara is hidden.
    const char* last;
};

class ShippingLayoutHidden : public ShippingLayout, public ::testing::WithParamInterface<HiddenCase>
{};

// Every hidden combination: visible columns share the spare equally, hidden ones are 0 wide,
// frames chain with the 0.0104 in overlap, the last visible column ends 0.0104 in short of W.
TEST_P(ShippingLayoutHidden, SpareIsSharedAndLastColumnStretches)
{
    const HiddenCase& c = GetParam();
    ConfigurarColunas(*report, c.choices);
    // Fractions of W in the order of kHeadingFrames. They add up to about 0.9965, and the overlaps
    // take off a little more, so the chain ends short of the right edge until the last column is
    // stretched.
    const std::array<double, 10> shares{0.0675550255, 0.0423792376, 0.0933830139, 0.0569633946,
                                        0.1682073186, 0.096271194,  0.0410568743, 0.1099342631,
                                        0.0953628236, 0.2253868549};
    // Four columns are optional; the other six are always shown, so count never falls below 6 and
    // the division by it further down is sound.
    const std::array<bool, 10> shown{c.choices.ckbExibirCamara, true, true, true, true,
                                     c.choices.ckbPesoExpedicao, true,
                                     c.choices.ckbHorarioExpedicao, true,
                                     c.choices.ckbComformePara};
    double spare = 0;
    int count = 0;
    for (std::size_t k = 0; k < 10; ++k) {
        if (shown[k])
            ++count;
        else
            spare += shares[k];
    }
    // Fatal checks, since every width expected below is built on count and spare.
    ASSERT_EQ(count, c.count);
    ASSERT_NEAR(spare, c.spare, 1e-9);

    double expectedLeft = 0;
    for (std::size_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(kHeadingFrames[k]);
        EXPECT_NEAR(left(kHeadingFrames[k]), expectedLeft, kTol);
        // The chain is laid with the shared widths; the last column is stretched afterwards.
        const bool isLast = std::string(kHeadingFrames[k]) == c.last;
        // With Camara hidden, Lote gets 7.7677 * (0.04238 + 0.06756 / 9) = 0.3875 in.
        const double chained = shown[k] ? kW * (shares[k] + spare / count) : 0.0;
        EXPECT_NEAR(width(kHeadingFrames[k]), isLast ? kW - expectedLeft - 0.0104 : chained,
                    kTol);
        // Steps on from the measured left, so rounding does not build up over ten columns. A
        // hidden column still moves the chain back by 0.0104; when that column is the first, the
        // result would be negative and is held at 0.
        expectedLeft = std::max(0.0, left(kHeadingFrames[k]) + chained - 0.0104);
        // Hidden columns are exactly 0 units wide; for the last heading only the tolerance check
        // above applies.
        if (!shown[k] && k != 9) {
            EXPECT_EQ(el(kHeadingFrames[k]).width(), 0);
        }
    }
    EXPECT_NEAR(right(c.last), kW - 0.0104, kTol);
    EXPECT_EQ(el("ppdbtcamaComformePara").isVisible(), c.choices.ckbComformePara);
    EXPECT_EQ(report->element<r14::report::DbMemo>("ppdbtcamaComformePara")->stretch(),
              c.choices.ckbComformePara);
    const bool peso = c.choices.ckbPesoExpedicao;
    // The "kg" labels and the grand total are switched off by visibility, while the group totals
    // and the detail cell below disappear by having no width.
    for (const char* kg : {"pplblcamaFamiliaPeso", "pplblcamaDataPeso", "pplblcamaNfPeso",
                           "pplblcamaProdutoPeso", "pplblcamaTotalPeso", "ppcalccamaTotalPeso"})
        EXPECT_EQ(el(kg).isVisible(), peso) << kg;
    if (!peso) {
        EXPECT_EQ(el("ppcalccamaFamiliaPeso").width(), 0);
        EXPECT_EQ(el("ppdbtcamaPeso").width(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ShippingLayoutHidden,
    ::testing::Values(HiddenCase{"CamaraHidden", {false, true, true, true}, 9, 0.0675550255,
                                 "ppreclblcamaComformePara"},
                      HiddenCase{"AllOptionalHidden", {false, false, false, false}, 6,
                                 0.4991473375, "ppreclblcamaHabilitacao"},
                      HiddenCase{"ComformeParaHidden", {true, false, true, true}, 9,
                                 0.2253868549, "ppreclblcamaHabilitacao"},
                      HiddenCase{"WeightHidden", {true, true, true, false}, 9, 0.096271194,
                                 "ppreclblcamaComformePara"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShippingLayout, CamaraHiddenMovesLoteToZero)
{
    ConfigurarColunas(*report, {false, true, true, true});
    EXPECT_EQ(el("ppreclblcamaCamara").width(), 0);
    EXPECT_EQ(el("ppreclblcamaLote").left(), 0);
    // 0.0075061139 is Camara's share of 0.0675550255 divided among the nine columns left.
    EXPECT_NEAR(width("ppreclblcamaLote"), kW * (0.0423792376 + 0.0075061139), kTol);
}

// The layout must be computed from the shares and W alone. If it started from the current
// geometry, widths set to 0 by an earlier call could not come back.
TEST_F(ShippingLayout, SameChoicesTwiceGiveSameGeometryAndChangesDoNotMix)
{
    ConfigurarColunas(*report, {});
    std::vector<std::pair<int, int>> first;
    for (const char* f : kHeadingFrames)
        first.emplace_back(el(f).left(), el(f).width());
    // Hides all four optional columns in between, so the calls that follow have widths and
    // visibility to restore.
    ConfigurarColunas(*report, {false, false, false, false});
    ConfigurarColunas(*report, {});
    ConfigurarColunas(*report, {});
    for (std::size_t k = 0; k < kHeadingFrames.size(); ++k) {
        EXPECT_EQ(el(kHeadingFrames[k]).left(), first[k].first) << kHeadingFrames[k];
        EXPECT_EQ(el(kHeadingFrames[k]).width(), first[k].second) << kHeadingFrames[k];
    }
    EXPECT_TRUE(el("ppcalccamaTotalPeso").isVisible());
}

TEST_F(ShippingLayout, OtherPrintableWidthScalesBySameShares)
{
    // Must come before the call, which reads the shape's width at that moment.
    el("ppShapeFiltro").setWidthInches(10.0);
    ConfigurarColunas(*report, {});
    EXPECT_NEAR(width("ppreclblcamaSisbov"), 10.0 * 0.1682073186, kTol);
    EXPECT_NEAR(width("ppreclblcamaCamara"), 10.0 * 0.0675550255, kTol);
    // The gap at the right edge is a fixed length and does not grow with the width.
    EXPECT_NEAR(right("ppreclblcamaComformePara"), 10.0 - 0.0104, kTol);
}

// The elements of one legend column from heading to total line. The box and title lend the piece
// columns their widths when weights are hidden.
struct LegendCellNames
{
    const char *frame, *caption, *box, *title, *detailFrame, *detailValue, *totalFrame, *total;
};

// Names are spelled as the template has them. Endings differ within one column, such as PecaDia
// and PecaDian, so they cannot be built from a common stem.
const std::array<LegendCellNames, 4> kPieces{{
    {"ppreclblcamalegPecaTra", "pplblcamalegPecaTra", "pprctLegTraseiro", "pplblLegendaTraseiro",
     "pprecdbtcamalegPecaTra", "ppcdbtcamalegPecaTra", "ppreccalccamalegPecaTra",
     "ppcalccamalegPecaTra"},
    {"ppreclblcamalegPecaDia", "pplblcamalegPecaDia", "pprctLegDianteiro",
     "pplblLegendaDianteiro", "pprecdbtcamalegPecaDian", "ppdbtcamalegPecaDian",
     "ppreccalccamalegPecaDia", "ppcalccamalegPecaDia"},
    {"ppreclblcamalegPecaAgulha", "pplblcamalegPecaAgulha", "pprctLegPA", "pplblLegendaPA",
     "pprecdbtcamalegPecaAgulha", "ppdbtcamalegPecaAgulha", "ppreccalccamalegPecaAgulha",
     "ppcalccamalegPecaAgulha"},
    {"ppreclblcamalegPecasTotal", "pplblcamalegPesoTotal", "pprctLegTotalGeral",
     "pplblLegendaTotalGeral", "pprecdbtcamalegPecaTotal", "ppdbtcamalegPecaTotal",
     "ppreccalccamalegPecaTotal", "ppcalccamalegPecaTotal"},
}};
// No box or title here: without weights these columns shrink to 0 and need no other width.
const std::array<LegendCellNames, 4> kWeights{{
    {"ppreclblcamalegTraseiro", "pplblcamalegTraseiro", nullptr, nullptr,
     "pprecdbtcamalegPesoTraseiro", "ppdbtcamalegPesoTraseiro", "ppreccalccamalegTraseiro",
     "ppcalccamalegTraseiro"},
    {"ppreclblcamalegdianteiro", "pplblcamalegDianteiro", nullptr, nullptr,
     "pprecdbtcamalegPesoDianteiro", "ppdbtcamalegPesoDianteiro", "ppreccalccamalegDianteiro",
     "ppdbtcamalegDianteiro"},
    {"ppreclblcamalegAgulha", "pplblcamalegAgulha", nullptr, nullptr,
     "pprecdbtcamalegPesoAgulha", "ppdbtcamalegPesoAgulha", "ppreccalccamalegAgulha",
     "ppcaclcamalegAgulha"},
    {"ppreclblcamalegGeral", "pplblcamalegTotal", nullptr, nullptr, "pprecdbtcamalegPesoGeral",
     "ppdbtcamalegPesoTotal", "ppreccalccamalegTotal", "ppcalccamalegTotal"},
}};

TEST_F(ShippingLayout, LegendWidthsWithAndWithoutWeights)
{
    std::map<std::string, int> leftsBefore;
    // Box and title are left out because they are null in kWeights.
    for (const auto& set : {kPieces, kWeights})
        for (const auto& c : set)
            for (const char* n : {c.frame, c.caption, c.detailFrame, c.detailValue,
                                  c.totalFrame, c.total})
                leftsBefore[n] = el(n).left();

    // The second true proves that the widths come back after the weights were hidden.
    for (bool peso : {true, false, true}) {
        SCOPED_TRACE(peso);
        ConfigurarLegenda(*report, peso);
        for (const auto& c : kPieces) {
            SCOPED_TRACE(c.frame);
            EXPECT_EQ(el(c.frame).width(),
                      peso ? r14::report::microFromInches(0.5) : el(c.box).width());
            EXPECT_EQ(el(c.caption).width(),
                      peso ? r14::report::microFromInches(0.41679999) : el(c.title).width());
        }
        for (const auto& c : kWeights) {
            SCOPED_TRACE(c.frame);
            EXPECT_EQ(el(c.frame).width(), peso ? r14::report::microFromInches(0.65630001) : 0);
            EXPECT_EQ(el(c.caption).width(), peso ? r14::report::microFromInches(0.60420001) : 0);
        }
        for (const auto& set : {kPieces, kWeights})
            for (const auto& c : set) {
                // Detail and total frames follow the heading frame, and their values follow the
                // caption, in both modes.
                EXPECT_EQ(el(c.detailFrame).width(), el(c.frame).width()) << c.detailFrame;
                EXPECT_EQ(el(c.totalFrame).width(), el(c.frame).width()) << c.totalFrame;
                EXPECT_EQ(el(c.detailValue).width(), el(c.caption).width()) << c.detailValue;
                EXPECT_EQ(el(c.total).width(), el(c.caption).width()) << c.total;
            }
    }
    // Only widths may change. The lefts still match the template after all three calls.
    for (const auto& [name, l] : leftsBefore)
        EXPECT_EQ(el(name.c_str()).left(), l) << name;
}

TEST_F(ShippingLayout, MissingElementIsAClearError)
{
    // A report with no template loaded, so the first element looked up is already missing.
    Report bare;
    EXPECT_THROW(ConfigurarColunas(bare, {}), std::invalid_argument);
    EXPECT_THROW(ConfigurarLegenda(bare, true), std::invalid_argument);
}

} // namespace
