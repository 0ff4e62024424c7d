#include "reports/shipping_quarters/shipping_quarters_data.h"

#include "reports/shipping_quarters/shipping_quarters_columns.h"
#include "reports/shipping_quarters/shipping_quarters_error.h"
#include "platform/db/parted_read.h"
#include "session/library_error.h"
#include "session/shared_routines.h"

#include <QFile>

// Resources of a static library are registered only when something refers to them.
static void initShippingQuartersSqlResources()
{
    Q_INIT_RESOURCE(shipping_quarters_sql);
}

namespace r14::shipping {

using db::FieldType;

const QString ShippingQuartersData::MarkerDataAbate = QStringLiteral("/*FILTRODATAABATE*/");
const QString ShippingQuartersData::MarkerDataCarregamento =
    QStringLiteral("/*FILTRODATACARREGAMENTO*/");
const QString ShippingQuartersData::MarkerRomaneio = QStringLiteral("/*FILTRARROMANEIO*/");
const QString ShippingQuartersData::MarkerJoinOrder = QStringLiteral("/*EMBEDDED_JOIN_ORDER*/");

namespace {

const QString kClauseDataAbate =
    QStringLiteral("AND R.DATA_ABATE BETWEEN :DATA_ABATE_INICIAL AND :DATA_ABATE_FINAL");
const QString kClauseDataCarregamento =
    QStringLiteral("AND IPL.DATA_MOVIMENTACAO BETWEEN :DATA_CARREGA_INI AND :DATA_CARREGA_FIM");
const QString kClauseRomaneio = QStringLiteral("AND  P.SEQUENCIAL_ROMANEIO   = :SEQUENCIAL_ROMANEIO");

QString designText(const char* name)
{
    initShippingQuartersSqlResources();
    // The statements are built into the library (shipping_quarters_sql.qrc).
    QFile file(QStringLiteral(":/shipping_quarters/sql/") + QLatin1String(name));
    const bool opened = file.open(QIODevice::ReadOnly);
    Q_ASSERT_X(opened, "designText", name);
    // A trailing line break would only add an empty line to the query's text.
    return opened ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

void declareTypes(db::MemDataset& dataset, std::span<const ShippingQuartersColumn> columns)
{
    for (const ShippingQuartersColumn& column : columns)
        dataset.setFieldType(QString(column.name), column.type);
}

// Sorted here, not by the statement: see q_relatorio.sql. The same order as the database's
// ORDER BY ... NULLS LAST (value_order.h), and stable, as the database's sort is, so that rows
// equal in every key keep the order in which the statement gave them.
void sortReportRows(db::MemDataset& rows)
{
    std::vector<db::SortKey> keys;
    for (QLatin1StringView name : reportOrder())
        keys.push_back({rows.fieldByName(QString(name)).index(), Qt::AscendingOrder, true});
    rows.sort(keys);
}

} // namespace

QString ShippingQuartersData::noDataMessage()
{
    return QStringLiteral("Não foi encontrado dados para a impressão do relatório!");
}

ShippingQuartersData::ShippingQuartersData(db::Connection& connection)
    : m_connection(&connection)
    , m_qLinhaProducao(connection)
    , m_qFamilia(connection)
    , m_qRelatorio(connection)
    , m_qLegenda(connection)
{
    m_qLinhaProducao.setText(designText("q_linha_producao.sql"));
    m_qFamilia.setText(designText("q_familia.sql"));
    m_qRelatorio.setText(designText("q_relatorio.sql"));
    m_qLegenda.setText(designText("q_legenda.sql"));
    declareTypes(m_cdsRelatorio, reportColumns());
    declareTypes(m_cdsLegenda, legendColumns());
}

ShippingQuartersData::~ShippingQuartersData() = default;

db::Connection& ShippingQuartersData::connection() const
{
    // A modeless window outlives the session module that LibExit frees with its connection.
    if (!m_connection)
        throw session::LibraryError(QStringLiteral(
            "not connected: the library's database session was released (LibExit); this window "
            "can no longer read the database"));
    return *m_connection;
}

void ShippingQuartersData::openLookups()
{
    m_cdsLinhaProducao.close();
    m_cdsLinhaProducao.open(m_qLinhaProducao);
    m_cdsFamilia.close();
    m_cdsFamilia.open(m_qFamilia);
}

void ShippingQuartersData::saveQueryTexts()
{
    SQL_QRelatorio = m_qRelatorio.text();
    SQL_QLegenda = m_qLegenda.text();
}

void ShippingQuartersData::resolveQuarterGroup(const ShippingQuartersFilter& filter)
{
    if (filter.family == 0) {
        referencia_rastreabilidade = 0;
        return;
    }
    const QVariant group = session::BuscarValor(
        QStringLiteral("qorva_pcp.familia"), QStringLiteral("referencia_rastreabilidade"),
        QStringLiteral("codigo_familia"), QString(), QVariant(filter.family));
    if (group.isNull() || !group.isValid())
        return; // no such family: the group of the previous run stays in force
    bool ok = false;
    const qint32 code = group.toString().trimmed().toInt(&ok);
    if (!ok) {
        throw ShippingQuartersError(
            QStringLiteral("A família %1 não possui grupo de rastreabilidade válido (\"%2\")!")
                .arg(QString::number(filter.family, 'f', 0), group.toString()));
    }
    referencia_rastreabilidade = code;
}

void ShippingQuartersData::checkDates(const ShippingQuartersFilter& filter)
{
    if (filter.slaughterDateFilter) {
        if (!filter.slaughterFrom.isValid())
            throw ShippingQuartersError(QStringLiteral("Informe a Data do Abate!"));
        if (!filter.slaughterTo.isValid())
            throw ShippingQuartersError(QStringLiteral("Informe a Data do Abate Final!"));
    }
    if (filter.loadingDateFilter) {
        if (!filter.loadingFrom.isValid())
            throw ShippingQuartersError(QStringLiteral("Informe a Data Inicial do Carregamento!"));
        if (!filter.loadingTo.isValid())
            throw ShippingQuartersError(QStringLiteral("Informe a Data Final do Carregamento!"));
    }
}

void ShippingQuartersData::resetQueries()
{
    if (SQL_QRelatorio.isEmpty() || SQL_QLegenda.isEmpty())
        throw ShippingQuartersError(
            QStringLiteral("Os textos das consultas do relatório não foram guardados."));
    for (auto [query, text] : {std::pair{&m_qRelatorio, &SQL_QRelatorio},
                               std::pair{&m_qLegenda, &SQL_QLegenda}}) {
        query->close();
        query->clear();
        query->clearParams();
        query->setText(*text);
    }
    m_secondSession.reset();
    m_cdsRelatorio.close();
    m_cdsLegenda.close();
}

// SQLite's planner started the own-slaughter branches from the stock entries without a receipt
// item, nearly every entry but estimated at one; in the written order the report's rows take
// about 7 % fewer instructions.
void ShippingQuartersData::applyEmbeddedJoinOrder()
{
    for (db::Query* q : {&m_qRelatorio, &m_qLegenda})
        db::applyEmbeddedJoinOrder(connection(), *q, MarkerJoinOrder);
}

void ShippingQuartersData::bindReportParameters(const ShippingQuartersFilter& filter)
{
    db::Query& q = m_qRelatorio;
    bindFilterParameters(q, filter);
    q.param(QStringLiteral("ORDEM")).setAsFloat(static_cast<int>(filter.ordering));
    q.param(QStringLiteral("listarConformePara")).setAsInteger(filter.showChamber ? 1 : 0);

    const QVariant weightConfig = session::BuscarConfiguracao(QStringLiteral("GERAR_ESTOQUE_ABATE"));
    const bool loadedWeight =
        !weightConfig.isNull() && weightConfig.toString() == QLatin1String("P");
    q.param(QStringLiteral("PESO_FINAL_EXPEDICAO")).setAsFloat(loadedWeight ? 1 : 0);
}

void ShippingQuartersData::applySlaughterDateFilter(const ShippingQuartersFilter& filter)
{
    db::Query& q = m_qRelatorio;
    filterBySlaughterDate(q, filter, kClauseDataAbate);
    if (filter.slaughterDateFilter)
        q.param(QStringLiteral("DATA_ABATE")).setAsDate(filter.slaughterFrom);
    else
        q.param(QStringLiteral("DATA_ABATE")).clear(FieldType::String);
}

void ShippingQuartersData::applyLoadingDateFilter(const ShippingQuartersFilter& filter)
{
    filterByLoadingDate(m_qRelatorio, filter);
}

void ShippingQuartersData::applyPackingListFilter(const ShippingQuartersFilter& filter)
{
    filterByPackingList(m_qRelatorio, filter);
}

// The legend counts what the report lists: the same filters, the same markers.
void ShippingQuartersData::prepareLegend(const ShippingQuartersFilter& filter)
{
    m_legendWanted = filter.showLegend;
    db::Query& q = m_qLegenda;
    bindFilterParameters(q, filter);
    filterBySlaughterDate(q, filter, kClauseDataAbate + QLatin1Char(' '));
    filterByLoadingDate(q, filter);
    filterByPackingList(q, filter);
}

void ShippingQuartersData::bindFilterParameters(db::Query& q, const ShippingQuartersFilter& filter) const
{
    q.param(QStringLiteral("ID_LINHA_PRODUCAO")).setAsFloat(filter.productionLine);
    q.param(QStringLiteral("REFERENCIA_RASTREABILIDADE")).setAsInteger(referencia_rastreabilidade);
    q.param(QStringLiteral("ID_DESTINO_ABATE")).setAsFloat(filter.qualification);
    q.param(QStringLiteral("codigo_sif")).setAsString(filter.sif);
    q.param(QStringLiteral("SEQUENCIAL_PEDIDO")).setAsFloat(filter.order);
}

void ShippingQuartersData::filterBySlaughterDate(db::Query& q, const ShippingQuartersFilter& filter,
                                                 const QString& clause)
{
    if (!filter.slaughterDateFilter)
        return;
    session::SubstituirMarcadorSQL(q, MarkerDataAbate, clause);
    q.param(QStringLiteral("DATA_ABATE_INICIAL")).setAsDate(filter.slaughterFrom);
    q.param(QStringLiteral("DATA_ABATE_FINAL")).setAsDate(filter.slaughterTo);
}

void ShippingQuartersData::filterByLoadingDate(db::Query& q, const ShippingQuartersFilter& filter)
{
    if (!filter.loadingDateFilter)
        return;
    session::SubstituirMarcadorSQL(q, MarkerDataCarregamento, kClauseDataCarregamento);
    q.param(QStringLiteral("DATA_CARREGA_INI")).setAsDateTime(filter.loadingFrom);
    q.param(QStringLiteral("DATA_CARREGA_FIM")).setAsDateTime(filter.loadingTo);
}

void ShippingQuartersData::filterByPackingList(db::Query& q, const ShippingQuartersFilter& filter)
{
    if (filter.packingList <= 0)
        return;
    session::SubstituirMarcadorSQL(q, MarkerRomaneio, kClauseRomaneio);
    q.param(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(filter.packingList);
}

ShippingQuartersData::OpenResult ShippingQuartersData::openReport()
{
    m_qRelatorio.close();
    m_qLegenda.close();
    m_cdsRelatorio.close();
    m_cdsLegenda.close();
    m_secondSession.reset();
    m_legendJob = -1;
    // A second SQLite session is a file handle; on Oracle it would be a second logon, which
    // the library does not make on its own. The legend's statement follows the rows' parts
    // there, read while the report is laid out.
    std::vector<db::BackgroundQuery::Job> followers;
    if (m_legendWanted && m_readLegendAhead && connection().isSqlite())
        followers.push_back(db::BackgroundQuery::job(m_qLegenda, m_cdsLegenda));
    const bool legendAhead = !followers.empty();
    // The report's columns are codes, names, numbers and dates that compare under BINARY.
    db::PartedRead read = db::readInParts(
        connection(), m_qRelatorio, m_cdsRelatorio,
        {.partsOnTwoSessions = m_readRowsOnTwoSessions, .distinctByReader = true}, std::move(followers));
    if (legendAhead && read.secondSession) {
        m_secondSession = std::move(read.secondSession);
        m_legendJob = int(read.firstFollower);
    }
    if (m_cdsRelatorio.isEmpty()) {
        m_secondSession.reset();
        return OpenResult::NoData;
    }
    sortReportRows(m_cdsRelatorio);
    return OpenResult::Opened;
}

void ShippingQuartersData::readEmissionDateFlag(const ShippingQuartersFilter& filter)
{
    ImprimiDataEmissao = false;
    db::Query query(connection());
    query.setLines({QStringLiteral("select data_emissao_relatorio"),
                    QStringLiteral("  from qorva_pec.parametros"),
                    QStringLiteral("  where codigo_empresa = :codigo_empresa")});
    // The company is that of the selected line's row in the line list.
    db::Param& company = query.param(QStringLiteral("CODIGO_EMPRESA"));
    if (m_cdsLinhaProducao.isOpen()
        && m_cdsLinhaProducao.locate(QStringLiteral("ID_LINHA_PRODUCAO"), filter.productionLine)) {
        const QVariant code = m_cdsLinhaProducao.value(QStringLiteral("CODIGO_EMPRESA"));
        if (code.isNull())
            company.clear(FieldType::Float);
        else
            company.setAsFloat(code.toDouble());
    } else {
        company.clear(FieldType::Float);
    }
    query.open();
    if (!query.eof()) {
        const QVariant flag = query.value(0);
        ImprimiDataEmissao = !flag.isNull() && flag.toDouble() == 1.0;
    }
}

bool ShippingQuartersData::openLegend(const ShippingQuartersFilter& filter)
{
    if (!filter.showLegend)
        return false;
    // The engine lays a report out twice (the first pass counts its pages) and asks for the
    // legend in both. Within one run (the run command closes the legend) it is read once, so
    // that both passes lay out the same rows and the large query does not run twice.
    db::Param& line = m_qLegenda.param(QStringLiteral("ID_LINHA_PRODUCAO"));
    const bool sameLine = line.isBound() && line.value() == QVariant(filter.productionLine);
    if (m_cdsLegenda.isOpen() && sameLine)
        return !m_cdsLegenda.isEmpty();
    if (const std::unique_ptr<db::BackgroundQuery> ahead = std::move(m_secondSession);
        ahead && m_legendJob >= 0 && sameLine && ahead->takeRows(size_t(m_legendJob), m_cdsLegenda))
        return !m_cdsLegenda.isEmpty();
    m_cdsLegenda.close();
    line.setAsFloat(filter.productionLine);
    m_cdsLegenda.open(m_qLegenda);
    return !m_cdsLegenda.isEmpty();
}

} // namespace r14::shipping
