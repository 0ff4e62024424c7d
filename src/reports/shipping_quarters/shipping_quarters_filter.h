#pragma once
// The filter values of one report run, exactly as the report window's controls hold them.
// The window fills one from its controls and the r14 program from its options; a
// ShippingQuartersRun takes it, so the run is the same with or without a window.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace r14::shipping {

// Order of the lines inside a slaughter lot; the values are the radio group's item indexes.
enum class ShippingQuartersOrdering { SlaughterSequence = 0, LoadingTime = 1 };

struct ShippingQuartersFilter
{
    // Key of the selected production line (DBLookupComboBoxLinha).
    double productionLine = 0;
    // Family code (edtFamilia); 0 = every quarter group. The run filters by the family's
    // quarter group, never by the family itself.
    double family = 0;

    // Slaughter-date range (cbFiltrarDataAbate, cxDateEditDataAbate, cxDateEditDataAbateFinal).
    bool slaughterDateFilter = true;
    QDate slaughterFrom;
    QDate slaughterTo;

    // Loading date-and-time range (cbFiltrarDataCarregamento, cxDtCarregamentoInicial,
    // cxDtCarregamentoFinal).
    bool loadingDateFilter = true;
    QDateTime loadingFrom;
    QDateTime loadingTo;

    // Zero means "all" for the three numbers below (edtHabilitacao, edRomaneio, edtPedido);
    // a packing list filters only when it is above 0.
    double qualification = 0;
    double packingList = 0;
    double order = 0;
    // SIF of origin as typed (EdtSIF); "0" = every SIF. It reaches the database as text, so
    // the database decides what a non-number means.
    QString sif = QStringLiteral("0");

    ShippingQuartersOrdering ordering = ShippingQuartersOrdering::SlaughterSequence;

    // Display check boxes: ckbExibirCamara (it also chooses the row weight),
    // ckbComformePara, ckbHorarioExpedicao, ckbPesoExpedicao, CkB_ExibirLegenda.
    bool showChamber = true;
    bool showConformePara = true;
    bool showLoadingTime = true;
    bool showLoadingWeight = true;
    bool showLegend = true;

    // What the page header prints for the codes: the numeric fields as displayed ("0" format)
    // and the captions written beside them on leaving each field (filter_captions.h). The
    // defaults are those of code 0.
    QString familyText = QStringLiteral("0");
    QString packingListText = QStringLiteral("0");
    QString orderText = QStringLiteral("0");
    QString familyCaption = QStringLiteral("<Todas>");
    QString qualificationCaption = QStringLiteral("<Todas>");
    QString packingListCaption = QStringLiteral("<Nenhum>");
    QString orderCaption = QStringLiteral("<Todos>");
};

} // namespace r14::shipping
