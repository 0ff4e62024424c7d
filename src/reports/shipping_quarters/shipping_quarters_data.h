#pragma once
// The data side of the shipping-quarters report: the four query chains (query -> in-memory
// dataset), the saved design texts of the two report queries, the quarter group of the chosen
// family and the emission-date flag. ShippingQuartersRun calls the steps of a run in order
// and arranges the layout between them; read the rows here after a run.
//
// Supported, in the order a run calls them:
//   openLookups()              production lines (current company first) and families
//   saveQueryTexts()           keep the design texts with their markers (once per showing)
//   resolveQuarterGroup(f)     quarter group of the chosen family -> referencia_rastreabilidade
//   checkDates(f) .. readEmissionDateFlag(f)
//                              reset both queries from the saved texts, bind every parameter,
//                              fill the markers of the active filters, open the report rows,
//                              read the emission-date flag; NoData when no row qualifies
//   openLegend(f)              legend rows, run while the report prints (legend box ticked)
//
// On the embedded database the rows' statement is read in its parts (db::readInParts), each
// made distinct by the reader (Query::setDistinctByReader), all of one state of the file,
// and the parts are put together in order before the rows are sorted. A
// second session reads beside the main one: the second part there while the main one reads
// the others, then the legend's statement while the report is laid out, and openLegend() takes
// its rows. When that session cannot be had, or a run there fails, the statement runs on the
// main session, so a fault shows there in its usual words. A file with a write-ahead log has
// its parts read on one session (each session would read the state of its own start).
// setReadLegendAhead(false) leaves the legend to openLegend() (the CSV export never prints it);
// setReadRowsOnTwoSessions(false) reads every part on the main session.
//
// Not supported: editing rows; the datasets are read-only results. Nothing here shows a
// message: "no data" is an outcome (noDataMessage() holds the text the caller shows) and
// bad filter values raise ShippingQuartersError; database errors arrive as db::DbError.

#include "platform/db/background_query.h"
#include "platform/db/connection.h"
#include "platform/db/mem_dataset.h"
#include "platform/db/query.h"
#include "reports/shipping_quarters/shipping_quarters_filter.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace r14::shipping {

class ShippingQuartersData
{
public:
    enum class OpenResult { Opened, NoData };

    // The markers the run replaces, once in each branch of both report queries.
    static const QString MarkerDataAbate;
    static const QString MarkerDataCarregamento;
    static const QString MarkerRomaneio;
    // Our own, in the own-slaughter branches: Oracle's ORDERED hint on the embedded database,
    // a plain comment on Oracle, whose planner is left to choose.
    static const QString MarkerJoinOrder;

    static QString noDataMessage();

    explicit ShippingQuartersData(db::Connection& connection);
    ~ShippingQuartersData();
    ShippingQuartersData(const ShippingQuartersData&) = delete;
    ShippingQuartersData& operator=(const ShippingQuartersData&) = delete;

    // Opens cds_LinhaProducao and cds_Familia (they stay open).
    void openLookups();

    // Keeps the current texts of Q_Relatorio and Q_Legenda in SQL_QRelatorio / SQL_QLegenda.
    void saveQueryTexts();

    // referencia_rastreabilidade from the family of filter.family: 0 for family 0; the
    // family's group when the family exists; unchanged when it does not. A group that is
    // empty or not a number raises ShippingQuartersError.
    void resolveQuarterGroup(const ShippingQuartersFilter& filter);

    // The steps of a run, in order; the emission flag is read only when rows exist.
    // An empty date while its filter is on raises ShippingQuartersError.
    static void checkDates(const ShippingQuartersFilter& filter);
    void resetQueries();
    void applyEmbeddedJoinOrder();
    void bindReportParameters(const ShippingQuartersFilter& filter);
    void applySlaughterDateFilter(const ShippingQuartersFilter& filter);
    void applyLoadingDateFilter(const ShippingQuartersFilter& filter);
    void applyPackingListFilter(const ShippingQuartersFilter& filter);
    void prepareLegend(const ShippingQuartersFilter& filter);
    OpenResult openReport();
    void readEmissionDateFlag(const ShippingQuartersFilter& filter);

    // Opens the legend rows with the text and parameters prepared by the last run; returns
    // whether the legend has rows. With the legend box unticked it runs nothing and
    // returns false.
    bool openLegend(const ShippingQuartersFilter& filter);
    // Whether openReport() starts the legend's statement on a second session (default on).
    void setReadLegendAhead(bool on) { m_readLegendAhead = on; }
    // Whether openReport() reads a part of the rows on a second session (default on).
    void setReadRowsOnTwoSessions(bool on) { m_readRowsOnTwoSessions = on; }

    db::Query& Q_LinhaProducao() { return m_qLinhaProducao; }
    db::Query& Q_Familia() { return m_qFamilia; }
    db::Query& Q_Relatorio() { return m_qRelatorio; }
    db::Query& Q_Legenda() { return m_qLegenda; }
    db::MemDataset& cds_LinhaProducao() { return m_cdsLinhaProducao; }
    db::MemDataset& cds_Familia() { return m_cdsFamilia; }
    db::MemDataset& cds_Relatorio() { return m_cdsRelatorio; }
    db::MemDataset& cdsLegenda() { return m_cdsLegenda; }

    // The design texts, saved by saveQueryTexts().
    QString SQL_QRelatorio;
    QString SQL_QLegenda;
    // Quarter group of the chosen family; 0 = every group.
    qint32 referencia_rastreabilidade = 0;
    // Whether the report header prints the emission date.
    bool ImprimiDataEmissao = false;

    // The connection, or LibraryError once it is gone.
    db::Connection& connection() const;

private:
    // The filters the report and its legend share, bound on either query.
    void bindFilterParameters(db::Query& q, const ShippingQuartersFilter& filter) const;
    static void filterBySlaughterDate(db::Query& q, const ShippingQuartersFilter& filter,
                                      const QString& clause);
    static void filterByLoadingDate(db::Query& q, const ShippingQuartersFilter& filter);
    static void filterByPackingList(db::Query& q, const ShippingQuartersFilter& filter);

    QPointer<db::Connection> m_connection;
    db::Query m_qLinhaProducao;
    db::Query m_qFamilia;
    db::Query m_qRelatorio;
    db::Query m_qLegenda;
    db::MemDataset m_cdsLinhaProducao;
    db::MemDataset m_cdsFamilia;
    db::MemDataset m_cdsRelatorio;
    db::MemDataset m_cdsLegenda;

    bool m_readLegendAhead = true;
    bool m_readRowsOnTwoSessions = true;
    bool m_legendWanted = false;
    int m_legendJob = -1; // the legend's place among the second session's queries
    // Declared last: destroyed first, so its thread ends before anything it was copied from.
    std::unique_ptr<db::BackgroundQuery> m_secondSession;
};

} // namespace r14::shipping
