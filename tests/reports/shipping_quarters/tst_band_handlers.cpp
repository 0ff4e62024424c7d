// Print handlers of the shipping-quarters report, driven with a plain window state.

#include "platform/report/report.h"
#include "reports/shipping_quarters/layout/band_handlers.h"
#include "reports/shipping_quarters/layout/shipping_quarters_report.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace r14::shipping;
using r14::report::Label;

namespace {

// Drives the report's print handlers with no window and no database: a test loads the report
// template, sets plain fields on the fake window state, fires a handler and reads captions,
// visibility, tags or pictures back from the named elements. The fake also counts logo loads and
// legend openings, so a test can check how often a handler asks for them. Handlers are reached
// either through the report's own events after installBandHandlers, which go on using the state
// object passed in, or by a direct call with report and state.
struct FakeState : ShippingQuartersReportState
{
    bool emission = true;
    double familia = 0, romaneio = 0, pedido = 0;
    QString familiaText = "0", romaneioText = "0", pedidoText = "0";
    QString familiaLabel = "<Todas>", habilitacao = "<Todas>", romaneioIni = "<Nenhum>",
            pedidoLabel = "<Todos>";
    bool legendBox = true;
    bool legendHasRows = true;
    bool logoThrows = false;
    int logoCalls = 0;
    int legendOpens = 0;

    bool ImprimiDataEmissao() const override { return emission; }
    double edtFamiliaValue() const override { return familia; }
    QString edtFamiliaText() const override { return familiaText; }
    double edRomaneioValue() const override { return romaneio; }
    QString edRomaneioText() const override { return romaneioText; }
    double edtPedidoValue() const override { return pedido; }
    QString edtPedidoText() const override { return pedidoText; }
    QString lblFamilia() const override { return familiaLabel; }
    QString lblHabilitacao() const override { return habilitacao; }
    QString lblRomaneio_ini() const override { return romaneioIni; }
    QString lblDescricaoPedido() const override { return pedidoLabel; }
    bool CkB_ExibirLegenda() const override { return legendBox; }
    QImage CarregarLogotipo() override
    {
        // Counted before the throw, so a load that fails still counts as one call.
        ++logoCalls;
        if (logoThrows)
            throw std::runtime_error("unreadable logo");
        QImage logo(4, 2, QImage::Format_RGB32);
        logo.fill(Qt::red);
        return logo;
    }
    bool openLegend() override
    {
        // Counted even when the answer is false, so a legend that was asked for but is empty (1)
        // differs from one never asked for (0).
        ++legendOpens;
        return legendHasRows;
    }
};

class BandHandlers : public ::testing::Test
{
protected:
    // A new template for each test, so visibility and tags changed by one test cannot reach the
    // next.
    std::unique_ptr<r14::report::Report> report = loadShippingQuartersTemplate();
    FakeState state;
    QString caption(const char* n) { return report->element<Label>(n)->caption(); }
    bool visible(const char* n) { return report->element<r14::report::Element>(n)->isVisible(); }
};

TEST_F(BandHandlers, LogoIsFetchedOncePerWindowAndFailuresAreSwallowed)
{
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        // Template and state are both new in each round: whatever remembers the first load must
        // not carry over into the round where loading fails.
        auto fresh = loadShippingQuartersTemplate();
        FakeState s;
        s.logoThrows = fails;
        installBandHandlers(*fresh, s);
        fresh->fireBeforePrint();
        // The second firing must find the load already done, also after a throw: a failed logo is
        // not tried again.
        fresh->fireBeforePrint();
        EXPECT_EQ(s.logoCalls, 1);
        auto* image = fresh->element<r14::report::Image>("ppImage1");
        EXPECT_EQ(image->tag(), 1);
        EXPECT_EQ(image->picture().isNull(), fails);
    }
}

TEST_F(BandHandlers, HiddenLogoIsNotFetched)
{
    // The tag stays 0 here, so a hidden image is not marked as loaded either.
    report->element<r14::report::Image>("ppImage1")->setVisible(false);
    ppRelatorioBeforePrint(*report, state);
    EXPECT_EQ(state.logoCalls, 0);
    EXPECT_EQ(report->element<r14::report::Image>("ppImage1")->tag(), 0);
}

struct FilterCase
{
    const char* name;
    double familia, romaneio, pedido;
    const char *familiaLine, *romaneioLine, *pedidoLine;
};

class BandHandlersFilter : public BandHandlers, public ::testing::WithParamInterface<FilterCase>
{};

TEST_P(BandHandlersFilter, FilterLinesFollowTheWindow)
{
    const FilterCase& c = GetParam();
    state.familia = c.familia;
    state.familiaText = QString::number(c.familia);
    state.familiaLabel = c.familia ? QStringLiteral("TRASEIRO ESPECIAL") : QStringLiteral("<Todas>");
    state.romaneio = c.romaneio;
    state.romaneioText = QString::number(c.romaneio);
    // The chosen packing list gives the label a date, yet the expected line is "345": the number
    // alone is printed and the label text shows only for zero. The order line works the same way,
    // while the family line joins both as "12 - TRASEIRO ESPECIAL".
    state.romaneioIni = c.romaneio ? QStringLiteral("10/03/2024") : QStringLiteral("<Nenhum>");
    state.pedido = c.pedido;
    state.pedidoText = QString::number(c.pedido);
    state.pedidoLabel = c.pedido ? QStringLiteral("Pedido 77 - CLIENTE") : QStringLiteral("<Todos>");
    state.habilitacao = QStringLiteral("União Europeia");
    installBandHandlers(*report, state);
    report->findBand("ppHeaderBand1")->fireBeforePrint();
    EXPECT_EQ(caption("ppLbFamilia"), QString::fromUtf8(c.familiaLine));
    EXPECT_EQ(caption("ppLbRomaneio"), QString::fromUtf8(c.romaneioLine));
    EXPECT_EQ(caption("ppLbPedidoRel"), QString::fromUtf8(c.pedidoLine));
    EXPECT_EQ(caption("ppLbProcedencia"), QStringLiteral("União Europeia"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BandHandlersFilter,
    ::testing::Values(FilterCase{"AllZero", 0, 0, 0, "<Todas>", "<Nenhum>", "<Todos>"},
                      FilterCase{"AllSet", 12, 345, 77, "12 - TRASEIRO ESPECIAL", "345", "77"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BandHandlers, EmissionDateFollowsTheFlag)
{
    // Off, on and off again on the same report: the handler has to set both elements each time,
    // not just hide them.
    for (bool on : {false, true, false}) {
        state.emission = on;
        ppHeaderBand1BeforePrint(*report, state);
        EXPECT_EQ(visible("ppSystemVariable1"), on);
        EXPECT_EQ(visible("ppLabel3"), on);
    }
}

TEST_F(BandHandlers, LegendLoadedOnlyWhenTickedAndShownOnlyWithRows)
{
    struct Case
    {
        bool box, rows, shown;
        int opens;
    };
    // The first case has rows but an unticked box, so nothing may be opened. The three share one
    // report, so the last must show again what the earlier ones hid.
    for (const Case& c : {Case{false, true, false, 0}, Case{true, false, false, 1},
                          Case{true, true, true, 1}}) {
        FakeState s;
        s.legendBox = c.box;
        s.legendHasRows = c.rows;
        ppSummaryBand1BeforePrint(*report, s);
        EXPECT_EQ(visible("ppSubReportLegenda"), c.shown) << c.box << c.rows;
        EXPECT_EQ(s.legendOpens, c.opens) << c.box << c.rows;
    }
}

} // namespace
