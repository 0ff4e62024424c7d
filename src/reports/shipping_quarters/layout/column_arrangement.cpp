/*
 * Recomputes the positions and widths of the report's columns and legend cells from the user's
 * choices. ConfigurarColunas places the heading frames from left to right, stretches the last
 * visible one, and then derives captions, detail cells and weight totals from those frames.
 * ConfigurarLegenda sets the widths of one legend row and copies them to the detail and total
 * rows. Both are driven by tables of element names, and their later steps read geometry stored by
 * earlier ones, so the order of the steps must be kept.
 */
#include "reports/shipping_quarters/layout/column_arrangement.h"

#include "platform/report/report.h"

#include <array>

namespace r14::shipping {

using r14::report::Element;
using r14::report::Micro;
using r14::report::Report;

namespace {

constexpr double kOverlap = 0.0104;          // neighbouring frames share one border
constexpr double kCaptionInset = 0.031300001; // text starts this far inside its frame
// Twice the inset, which leaves the same margin on both sides: a frame 1 inch wide gets a caption
// about 0.9374 wide, starting at 0.0313.
constexpr double kCaptionShrink = 0.06260002; // and is this much narrower than the frame

// The choice a column depends on; Always marks the six columns that no choice can hide.
enum class Shown { Always, Camara, Peso, Horario, ComformePara };

// One column by the names of its four elements. The heading frame is placed first and the other
// three take their geometry from it; share is the fraction of the printable width the column gets
// when nothing is hidden.
struct Column
{
    const char* headingFrame;
    const char* caption;
    const char* detailFrame;
    const char* value;
    double share;
    Shown shown;
};

// Left to right; the shares are the designed ones and add up to 0.9965.
constexpr std::array<Column, 10> kColumns{{
    {"ppreclblcamaCamara", "pplblcamaCamara", "pprecdbtcamaCamara", "ppdbtcamaCamara",
     0.0675550255, Shown::Camara},
    {"ppreclblcamaLote", "pplblcamaLote", "pprecdbtcamaLote", "ppdbtcamaLote", 0.0423792376,
     Shown::Always},
    {"ppreclblcamaSequencial", "pplblcamaSequencial", "pprecdbtcamaSequencial",
     "ppdbtcamaSequencial", 0.0933830139, Shown::Always},
    {"ppreclblcamaBanda", "pplblcamaBanda", "pprecdbtcamaBanda", "ppdbtcamaBanda", 0.0569633946,
     Shown::Always},
    {"ppreclblcamaSisbov", "pplblcamaSisbov", "pprecdbtcamaSisbov", "ppdbtcamaSisbov",
     0.1682073186, Shown::Always},
    {"ppreclblcamaPeso", "pplblcamaPeso", "pprecdbtcamaPeso", "ppdbtcamaPeso", 0.096271194,
     Shown::Peso},
    {"ppreclblcamaSif", "pplblcamaSif", "pprecdbtcamaSif", "ppdbtccamaSif", 0.0410568743,
     Shown::Always},
    // The heading has two caption lines; the value follows the second.
    {"ppreclblcamaHorarioExpedicao", "pplblcamaExpedicao", "pprecdbtcamaExpedicao",
     "ppdbtcamaExpedicao", 0.1099342631, Shown::Horario},
    {"ppreclblcamaHabilitacao", "pplblcamaHabilitacao", "pprecdbtcamaHabilitacao",
     "ppdbtcamaHabilitacao", 0.0953628236, Shown::Always},
    {"ppreclblcamaComformePara", "pplblcamaComformePara", "pprecdbtcamaComformePara",
     "ppdbtcamaComformePara", 0.2253868549, Shown::ComformePara},
}};
// Positions in kColumns of the two columns that can be the last visible one. They must be changed
// along with the table if rows are added, removed or moved.
constexpr std::size_t kHabilitacao = 8;
constexpr std::size_t kComformePara = 9;

bool isShown(Shown s, const ColumnChoices& c)
{
    switch (s) {
    case Shown::Always: return true;
    case Shown::Camara: return c.ckbExibirCamara;
    case Shown::Peso: return c.ckbPesoExpedicao;
    case Shown::Horario: return c.ckbHorarioExpedicao;
    case Shown::ComformePara: return c.ckbComformePara;
    }
    // Reached just for a value outside the enum, since each enumerator returns above.
    return true;
}

Element& el(const Report& r, const char* name)
{
    return *r.element<Element>(QString::fromLatin1(name));
}

// Copies the stored units without going through inches, so both elements get exactly the same
// edges.
void copyHorizontal(const Element& from, Element& to)
{
    to.setLeft(from.left());
    to.setWidth(from.width());
}

} // namespace

void ConfigurarColunas(Report& report, const ColumnChoices& choices)
{
    const double w = el(report, "ppShapeFiltro").widthInches();

    // Hidden columns hand their shares to the visible ones, in this order.
    double spare = 0;
    int count = 10;
    for (auto s : {Shown::Camara, Shown::ComformePara, Shown::Horario, Shown::Peso}) {
        if (!isShown(s, choices)) {
            for (const Column& c : kColumns)
                if (c.shown == s)
                    spare += c.share;
            // Each optional choice controls exactly one column, so one is taken off per hidden
            // choice. With just the Câmara column hidden, spare is 0.0675550255 and count 9: each
            // visible share grows by about 0.0075, and Lote goes from about 0.0424 to 0.0499. The
            // count never drops below 6, so the division further down is always defined.
            --count;
        }
    }

    // Each frame starts at the previous one's right edge less the overlap; the engine keeps the
    // left edge from going negative when the first columns are hidden.
    for (std::size_t k = 0; k < kColumns.size(); ++k) {
        const Column& c = kColumns[k];
        Element& frame = el(report, c.headingFrame);
        if (k == 0) {
            frame.setLeftInches(0);
        } else {
            const Element& prev = el(report, kColumns[k - 1].headingFrame);
            // Reads the geometry just stored for the previous frame, so the columns must be placed
            // in table order. A hidden column in the middle has width 0 but still takes off one
            // overlap, which moves the next frame a further 0.0104 to the left.
            frame.setLeftInches(prev.leftInches() + prev.widthInches() - kOverlap);
        }
        const double share = isShown(c.shown, choices) ? c.share + spare / count : 0.0;
        frame.setWidthInches(w * share);
    }

    // The last visible column reaches the right edge whatever the shares add up to.
    Element& value = el(report, kColumns[kComformePara].value);
    Element& last = el(report, kColumns[choices.ckbComformePara ? kComformePara : kHabilitacao]
                                   .headingFrame);
    value.setVisible(choices.ckbComformePara);
    // Replaces the width set in the loop. With w at 7.5 and a left edge at 6 the width becomes
    // 1.4896, so the frame ends one overlap inside w. This must precede the next loop, which
    // copies the heading frames to captions and detail cells.
    last.setWidthInches(w - last.leftInches() - kOverlap);

    for (const Column& c : kColumns) {
        const Element& frame = el(report, c.headingFrame);
        Element& caption = el(report, c.caption);
        caption.setLeftInches(frame.leftInches() + kCaptionInset);
        // For a hidden column this is negative and is stored as 0, so the caption and the value
        // copied from it have no width.
        caption.setWidthInches(frame.widthInches() - kCaptionShrink);
        copyHorizontal(frame, el(report, c.detailFrame));
        copyHorizontal(caption, el(report, c.value));
    }
    // Second caption line of the expedition time heading. It is not in kColumns, so it is aligned
    // here, once the first line has its final place.
    copyHorizontal(el(report, "pplblcamaExpedicao"), el(report, "pplblcamaHorario"));

    // The value is held as a plain Element, and stretching exists just for a memo, hence the cast;
    // another element type keeps its height behaviour.
    if (auto* memo = dynamic_cast<r14::report::DbMemo*>(&value))
        memo->setStretch(choices.ckbComformePara);

    // The group totals line up with the weight caption, so they can be placed only after the
    // captions. With weights hidden they take over its zero width instead of being made invisible.
    const Element& weightCaption = el(report, "pplblcamaPeso");
    for (const char* total : {"ppcalccamaProdutoPeso", "ppcalccamaNfPeso", "ppcalccamaDataPeso",
                              "ppcalccamaFamiliaPeso"})
        copyHorizontal(weightCaption, el(report, total));

    // Sif is the column right after the weight, so the unit labels start where the weight column
    // ends. Its left edge is final by now.
    const Micro sifLeft = el(report, "ppreclblcamaSif").left();
    for (const char* kg : {"pplblcamaFamiliaPeso", "pplblcamaDataPeso", "pplblcamaNfPeso",
                           "pplblcamaProdutoPeso"}) {
        Element& label = el(report, kg);
        label.setLeft(sifLeft);
        label.setVisible(choices.ckbPesoExpedicao);
    }
    // These two are not moved or resized here, so they have to be hidden explicitly when weights
    // are off.
    el(report, "pplblcamaTotalPeso").setVisible(choices.ckbPesoExpedicao);
    el(report, "ppcalccamaTotalPeso").setVisible(choices.ckbPesoExpedicao);
}

namespace {

// One legend column through its three rows. Cells come in pairs, pieces then weight, below a
// shared group box; groupBox and groupTitle are set just where pieces is true and are null in the
// weight cells.
struct LegendCell
{
    const char* frame;   // row-3 frame
    const char* caption; // row-3 caption
    const char* groupBox;
    const char* groupTitle;
    bool pieces;
    const char* detailFrame;
    const char* detailValue;
    const char* totalFrame;
    const char* total;
};

constexpr std::array<LegendCell, 8> kLegendCells{{
    {"ppreclblcamalegPecaTra", "pplblcamalegPecaTra", "pprctLegTraseiro", "pplblLegendaTraseiro",
     true, "pprecdbtcamalegPecaTra", "ppcdbtcamalegPecaTra", "ppreccalccamalegPecaTra",
     "ppcalccamalegPecaTra"},
    {"ppreclblcamalegTraseiro", "pplblcamalegTraseiro", nullptr, nullptr, false,
     "pprecdbtcamalegPesoTraseiro", "ppdbtcamalegPesoTraseiro", "ppreccalccamalegTraseiro",
     "ppcalccamalegTraseiro"},
    {"ppreclblcamalegPecaDia", "pplblcamalegPecaDia", "pprctLegDianteiro",
     "pplblLegendaDianteiro", true, "pprecdbtcamalegPecaDian", "ppdbtcamalegPecaDian",
     "ppreccalccamalegPecaDia", "ppcalccamalegPecaDia"},
    {"ppreclblcamalegdianteiro", "pplblcamalegDianteiro", nullptr, nullptr, false,
     "pprecdbtcamalegPesoDianteiro", "ppdbtcamalegPesoDianteiro", "ppreccalccamalegDianteiro",
     "ppdbtcamalegDianteiro"},
    {"ppreclblcamalegPecaAgulha", "pplblcamalegPecaAgulha", "pprctLegPA", "pplblLegendaPA", true,
     "pprecdbtcamalegPecaAgulha", "ppdbtcamalegPecaAgulha", "ppreccalccamalegPecaAgulha",
     "ppcalccamalegPecaAgulha"},
    {"ppreclblcamalegAgulha", "pplblcamalegAgulha", nullptr, nullptr, false,
     "pprecdbtcamalegPesoAgulha", "ppdbtcamalegPesoAgulha", "ppreccalccamalegAgulha",
     "ppcaclcamalegAgulha"},
    {"ppreclblcamalegPecasTotal", "pplblcamalegPesoTotal", "pprctLegTotalGeral",
     "pplblLegendaTotalGeral", true, "pprecdbtcamalegPecaTotal", "ppdbtcamalegPecaTotal",
     "ppreccalccamalegPecaTotal", "ppcalccamalegPecaTotal"},
    {"ppreclblcamalegGeral", "pplblcamalegTotal", nullptr, nullptr, false,
     "pprecdbtcamalegPesoGeral", "ppdbtcamalegPesoTotal", "ppreccalccamalegTotal",
     "ppcalccamalegTotal"},
}};

// Fixed widths in inches for the layout with weights. They restore the cells after a call without
// weights has widened or collapsed them, since the old widths are not kept anywhere.
constexpr double kLegendPiecesFrame = 0.5;
constexpr double kLegendWeightFrame = 0.65630001;
constexpr double kLegendPiecesCaption = 0.41679999;
constexpr double kLegendWeightCaption = 0.60420001;

} // namespace

void ConfigurarLegenda(Report& report, bool pesoExpedicao)
{
    // Without weights each pieces cell fills its group box and the weight cells vanish.
    for (const LegendCell& c : kLegendCells) {
        Element& frame = el(report, c.frame);
        Element& caption = el(report, c.caption);
        if (pesoExpedicao) {
            frame.setWidthInches(c.pieces ? kLegendPiecesFrame : kLegendWeightFrame);
            caption.setWidthInches(c.pieces ? kLegendPiecesCaption : kLegendWeightCaption);
        } else if (c.pieces) {
            // The group names may be read in this branch alone, because they are null for weight
            // cells. Group boxes are never resized here, so repeated calls find the same width.
            frame.setWidth(el(report, c.groupBox).width());
            caption.setWidth(el(report, c.groupTitle).width());
        } else {
            frame.setWidth(0);
            caption.setWidth(0);
        }
    }
    // A second pass carries each width down to the detail and total rows, so all three rows agree.
    // Left edges stay as they are.
    for (const LegendCell& c : kLegendCells) {
        const Micro frameWidth = el(report, c.frame).width();
        const Micro captionWidth = el(report, c.caption).width();
        el(report, c.detailFrame).setWidth(frameWidth);
        el(report, c.totalFrame).setWidth(frameWidth);
        el(report, c.detailValue).setWidth(captionWidth);
        el(report, c.total).setWidth(captionWidth);
    }
}

} // namespace r14::shipping
