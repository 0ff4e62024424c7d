/*
 * Runs the shipping-quarters report without a window, turning one filter into opened rows, a
 * laid-out report and an outcome. execute() copies the filter into private state, has the data
 * object check, bind and filter its queries, and adjusts columns, captions and regions before the
 * rows are opened. The band handlers read that same state through RunState while the report
 * prints, so a later run changes what they see. open() has to come before the first execute(),
 * which neither opens the lookups nor saves the query texts itself.
 */
#include "reports/shipping_quarters/shipping_quarters_run.h"

#include "platform/report/report.h"
#include "reports/shipping_quarters/export/report_document_info.h"
#include "reports/shipping_quarters/layout/band_handlers.h"
#include "reports/shipping_quarters/layout/column_arrangement.h"
#include "reports/shipping_quarters/layout/shipping_quarters_report.h"
#include "reports/shipping_quarters/shipping_quarters_data.h"
#include "session/shared_routines.h"

namespace r14::shipping {

namespace {

// The display formats of the window's date and date-time fields, which the filter lines
// repeat.
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const QString kDateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// What the print handlers read while the report prints: the filter of the last run and the
// flag that run read.
class RunState final : public ShippingQuartersReportState
{
public:
    // Both arguments are kept as references, so they must outlive this object. In return the
    // handlers see a new filter as soon as execute() assigns it, with nothing to rebind.
    RunState(const ShippingQuartersFilter& filter, ShippingQuartersData& data)
        : m_filter(filter)
        , m_data(data)
    {
    }

    bool ImprimiDataEmissao() const override { return m_data.ImprimiDataEmissao; }
    double edtFamiliaValue() const override { return m_filter.family; }
    QString edtFamiliaText() const override { return m_filter.familyText; }
    double edRomaneioValue() const override { return m_filter.packingList; }
    QString edRomaneioText() const override { return m_filter.packingListText; }
    double edtPedidoValue() const override { return m_filter.order; }
    QString edtPedidoText() const override { return m_filter.orderText; }
    QString lblFamilia() const override { return m_filter.familyCaption; }
    QString lblHabilitacao() const override { return m_filter.qualificationCaption; }
    QString lblRomaneio_ini() const override { return m_filter.packingListCaption; }
    QString lblDescricaoPedido() const override { return m_filter.orderCaption; }
    bool CkB_ExibirLegenda() const override { return m_filter.showLegend; }
    QImage CarregarLogotipo() override { return r14::session::CarregarLogotipo(); }
    bool openLegend() override { return m_data.openLegend(m_filter); }

private:
    const ShippingQuartersFilter& m_filter;
    ShippingQuartersData& m_data;
};

} // namespace

// Opened is not a stop and yields a null string. The switch has no default label, so a compiler
// can warn when a new outcome is added without a message.
QString stopMessage(RunOutcome outcome)
{
    switch (outcome) {
    case RunOutcome::SlaughterDatesReversed:
        return QStringLiteral("A data final do abate é anterior à data inicial!");
    case RunOutcome::NoData:
        return ShippingQuartersData::noDataMessage();
    case RunOutcome::Opened:
        break;
    }
    return QString();
}

struct ShippingQuartersRun::Private
{
    explicit Private(r14::db::Connection& connection)
        : connection(connection)
        , data(connection)
        , state(filter, data)
        , layout(data.cds_Relatorio(), data.cdsLegenda())
    {
        // Installed once for the life of the object: later runs change what state reads, not the
        // handlers.
        installBandHandlers(layout.ppRelatorio(), state);
        layout.ppRelatorio().setDocumentName(QString::fromUtf16(kReportTitle));
    }

    void caption(const QString& label, const QString& text)
    {
        // The label must name an existing Label of the layout, since the result is used at once;
        // show() asks the same of its element name.
        layout.ppRelatorio().element<r14::report::Label>(label)->setCaption(text);
    }
    void show(const QString& element, bool visible)
    {
        layout.ppRelatorio().element<r14::report::Element>(element)->setVisible(visible);
    }

    r14::db::Connection& connection;
    // Members are built in this order: state refers to filter and data, and layout takes its
    // datasets from data, so each must stand below what it uses. Destruction goes the other way,
    // layout first.
    ShippingQuartersFilter filter;
    ShippingQuartersData data;
    RunState state;
    ShippingQuartersReport layout;
};

ShippingQuartersRun::ShippingQuartersRun(r14::db::Connection& connection)
    : d(std::make_unique<Private>(connection))
{
}

// Defaulted here, where Private is complete, because unique_ptr must see the whole type to delete
// it.
ShippingQuartersRun::~ShippingQuartersRun() = default;

void ShippingQuartersRun::open()
{
    d->data.openLookups();
    d->data.saveQueryTexts();
}

RunOutcome ShippingQuartersRun::execute(const ShippingQuartersFilter& filter)
{
    // Copied before any check, so filter() returns these values even when the run is stopped.
    const ShippingQuartersFilter& f = d->filter = filter;
    ShippingQuartersData& data = d->data;
    r14::report::Report& report = d->layout.ppRelatorio();

    data.resolveQuarterGroup(f);
    // A missing date is checkDates' to report, with its own message.
    if (f.slaughterDateFilter && f.slaughterFrom.isValid() && f.slaughterTo.isValid()
        && f.slaughterFrom > f.slaughterTo)
        return RunOutcome::SlaughterDatesReversed;
    // Equal dates get this far: 10/03 to 10/03 passes the test above, while 11/03 to 10/03 has
    // already returned.
    ShippingQuartersData::checkDates(f);

    // The object is reused and the calls below adapt the queries to this filter, so the reset has
    // to precede them.
    data.resetQueries();
    data.applyEmbeddedJoinOrder();
    ConfigurarColunas(report, {f.showChamber, f.showConformePara, f.showLoadingTime,
                               f.showLoadingWeight});
    if (f.showLegend)
        ConfigurarLegenda(report, f.showLoadingWeight);

    data.bindReportParameters(f);

    data.applySlaughterDateFilter(f);
    const bool slaughter = f.slaughterDateFilter;
    // With the filter off, an empty caption replaces the dates of an earlier run. The loading
    // caption further down is not cleared; its region is hidden instead.
    d->caption(QStringLiteral("ppLabelDataInicial"),
               slaughter ? f.slaughterFrom.toString(kDateFormat) : QString());
    d->caption(QStringLiteral("ppLabelDataFinal"),
               slaughter ? f.slaughterTo.toString(kDateFormat) : QString());

    data.applyLoadingDateFilter(f);
    if (f.loadingDateFilter)
        d->caption(QStringLiteral("ppLblCarregaIniFimRel"),
                   f.loadingFrom.toString(kDateTimeFormat) + QStringLiteral(" a ")
                       + f.loadingTo.toString(kDateTimeFormat));

    d->show(QStringLiteral("ppRegionDataAbate"), f.slaughterDateFilter);
    d->show(QStringLiteral("ppRegionDataCarregamento"), f.loadingDateFilter);

    data.applyPackingListFilter(f);
    data.prepareLegend(f);

    // By now the columns, captions and regions already follow the new filter, but a run without
    // rows leaves the emission flag and document info unread and unset.
    if (data.openReport() == ShippingQuartersData::OpenResult::NoData)
        return RunOutcome::NoData;
    data.readEmissionDateFlag(f);
    report.setDocumentInfo(runDocumentInfo(report, d->connection.userName()));
    return RunOutcome::Opened;
}

ShippingQuartersData& ShippingQuartersRun::data()
{
    return d->data;
}

r14::report::Report& ShippingQuartersRun::ppRelatorio()
{
    return d->layout.ppRelatorio();
}

const ShippingQuartersFilter& ShippingQuartersRun::filter() const
{
    return d->filter;
}

} // namespace r14::shipping
