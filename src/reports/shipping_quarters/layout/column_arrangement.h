#pragma once
// Lays out the ten detail columns of ppRelatorio and the legend cells for the optional columns
// the user chose. Both functions depend only on the printable width (the width of the filter
// frame ppShapeFiltro) and the choices, so calling them again gives the same geometry.
//
// Supported: the four optional columns ("Câmara", "Conforme Para", "Horário da Expedição",
// "Peso (kg)") hidden in any combination; the hidden columns' shares are shared out equally to
// the visible ones and the last visible column stretches to the right edge. All arithmetic is in
// inches through the engine's geometry (a negative left edge or width is stored as 0).

namespace r14::report {
class Report;
}

namespace r14::shipping {

// The checked state of the form's column check boxes.
struct ColumnChoices
{
    bool ckbExibirCamara = true;
    bool ckbComformePara = true;
    bool ckbHorarioExpedicao = true;
    bool ckbPesoExpedicao = true;
};

// Throws std::invalid_argument when the report lacks one of the elements it arranges.
void ConfigurarColunas(r14::report::Report& report, const ColumnChoices& choices);
void ConfigurarLegenda(r14::report::Report& report, bool pesoExpedicao);

} // namespace r14::shipping
