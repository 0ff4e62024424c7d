#pragma once
// A banded report: page set-up, the data pipeline it reads, its bands and nested groups
// (outermost first), and a before-print handler that runs at the start of every production.
//
// Recipe:
//   Report r;                                 // A4 portrait, 6.35 mm margins
//   r.setPipeline(&data);                     // one detail line per row
//   r.addGroup("gDate", "DATA").header().setHeightMm(6);
//   auto* t = r.detail().add<DbText>("tValue"); t->setField("VALOR");
//   r.element<DbText>("tValue")->setWidthInches(1.5);
// A report built from a template file: see TemplateLoader.

#include "platform/report/band.h"
#include "platform/report/data_pipeline.h"
#include "platform/report/document_info.h"

#include <QMarginsF>
#include <QHash>
#include <QPageSize>
#include <QPageLayout>

namespace r14::report {

enum class ReportUnits { Inches, Millimetres };

class Report
{
public:
    explicit Report(const QString& name = {});
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& name() const { return m_name; }
    void setName(const QString& n) { m_name = n; }
    // The print job's name.
    const QString& documentName() const { return m_documentName; }
    void setDocumentName(const QString& n) { m_documentName = n; }
    // What a written file tells of the report (its title falls back to the document name).
    const DocumentInfo& documentInfo() const { return m_documentInfo; }
    void setDocumentInfo(const DocumentInfo& info) { m_documentInfo = info; }
    ReportUnits units() const { return m_units; }
    void setUnits(ReportUnits u) { m_units = u; }

    QPageSize pageSize() const { return m_pageSize; }
    void setPageSize(const QPageSize& s) { m_pageSize = s; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation o) { m_orientation = o; }
    // Margins in millimetres.
    QMarginsF marginsMm() const { return m_margins; }
    void setMarginsMm(const QMarginsF& m) { m_margins = m; }
    Micro pageWidth() const;
    Micro pageHeight() const;
    // Paper width less the side margins: the width of every band.
    Micro printableWidth() const;
    Micro printableHeight() const;

    // Not owned; must outlive every production of the report.
    DataPipeline* pipeline() const { return m_pipeline; }
    void setPipeline(DataPipeline* p) { m_pipeline = p; }

    Band& title() { return m_title; }
    Band& pageHeader() { return m_pageHeader; }
    Band& pageFooter() { return m_pageFooter; }
    Band& detail() { return m_detail; }
    Band& summary() { return m_summary; }
    const Band& title() const { return m_title; }
    const Band& pageHeader() const { return m_pageHeader; }
    const Band& pageFooter() const { return m_pageFooter; }
    const Band& detail() const { return m_detail; }
    const Band& summary() const { return m_summary; }

    Group& addGroup(const QString& name, const QString& breakField);
    const std::vector<std::unique_ptr<Group>>& groups() const { return m_groups; }

    // The outline of the produced document (PDF bookmarks): the groups whose starts it lists,
    // outermost first, each entry titled by a field of the group's first record (a date as
    // "dd/mm/yyyy"). Groups left out do not show; an empty list makes no outline.
    struct OutlineLevel
    {
        QString group;
        QString titleField;
    };
    void setOutline(std::vector<OutlineLevel> levels) { m_outline = std::move(levels); }
    const std::vector<OutlineLevel>& outline() const { return m_outline; }
    Group* findGroup(const QString& name) const;
    int groupIndex(const QString& name) const;

    // Every band, in print order: title, page header, group headers, detail, group footers
    // (innermost first), summary, page footer.
    std::vector<Band*> bands() const;
    Band* findBand(const QString& name) const;

    // Looks in this report and in its sub-reports. Handlers look elements up by name for every
    // band they print, so the names are kept in an index, rebuilt after an element is added
    // here or in a sub-report; like the rest of a report, not for use from two threads at once.
    Element* findElement(const QString& name) const;
    // Called by a band that adopted an element (the index of every enclosing report is stale).
    void elementsChanged();
    template <class T>
    T* element(const QString& name) const
    {
        Element* e = findElement(name);
        T* t = dynamic_cast<T*>(e);
        if (!t)
            throw std::invalid_argument(
                (e ? "report element of another kind: " : "no report element named ")
                + name.toStdString());
        return t;
    }

    // Whether a shown system variable in a visible band prints the page count (the layout then
    // counts pages first). Decided when a production starts: a page count shown later by a
    // handler prints the pages laid out so far.
    bool usesPageCount() const;

    void setBeforePrint(std::function<void()> handler) { m_beforePrint = std::move(handler); }
    void fireBeforePrint() const
    {
        if (m_beforePrint)
            m_beforePrint();
    }

    // The report a sub-report belongs to; null for a main report.
    Report* parentReport() const { return m_parent; }
    Report* rootReport();
    void setParentReport(Report* p) { m_parent = p; }

private:
    QString m_name;
    QString m_documentName = QStringLiteral("Report");
    DocumentInfo m_documentInfo;
    ReportUnits m_units = ReportUnits::Inches;
    QPageSize m_pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    DataPipeline* m_pipeline = nullptr;
    Report* m_parent = nullptr;
    Band m_title;
    Band m_pageHeader;
    Band m_pageFooter;
    Band m_detail;
    Band m_summary;
    std::vector<std::unique_ptr<Group>> m_groups;
    std::vector<OutlineLevel> m_outline;
    std::function<void()> m_beforePrint;
    const QHash<QString, Element*>& elementIndex() const;
    mutable QHash<QString, Element*> m_elementIndex;
    mutable bool m_elementIndexed = false;
};

} // namespace r14::report
