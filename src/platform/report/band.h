#pragma once
// Bands and groups of a report.
//
// A band is a horizontal strip with a height and the elements it prints; it may grow with
// its content (a stretching memo or sub-report), may be hidden, and may have a before-print
// handler that runs each time the band is about to print (page headers on every page).
// A group breaks when its field changes from one record to the next; it prints a header
// before its first record and a footer after its last, and may keep itself together on one
// page, start a new page at each break, and reprint its header on a page it continues on.

#include "platform/report/element.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace r14::report {

class Group;
class Report;

enum class BandKind { Title, PageHeader, PageFooter, Detail, Summary, GroupHeader, GroupFooter };

class Band
{
public:
    Band(Report* report, BandKind kind, const QString& name, Group* group = nullptr);
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    void setName(const QString& n) { m_name = n; }
    Report* report() const { return m_report; }
    Group* group() const { return m_group; }

    Micro height() const { return m_height; }
    void setHeight(Micro h) { m_height = qMax(0, h); }
    double heightInches() const { return inchesFromMicro(m_height); }
    void setHeightInches(double h) { setHeight(microFromInches(h)); }
    void setHeightMm(double h) { setHeight(microFromMm(h)); }

    // Grows to hold stretching elements (memos, sub-reports; word-wrapping texts always grow it).
    bool stretch() const { return m_stretch; }
    void setStretch(bool s) { m_stretch = s; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }

    // Creates an element owned by this band; throws std::invalid_argument when the report
    // already has an element of that name.
    template <class T>
    T* add(const QString& name)
    {
        auto owned = std::make_unique<T>(name);
        T* e = owned.get();
        adopt(std::move(owned));
        return e;
    }
    const std::vector<std::unique_ptr<Element>>& elements() const { return m_elements; }
    Element* findElement(const QString& name) const;
    // The elements that may make the band grow (memos, and DB texts, which may wrap), in the
    // order they were added: the layout asks for them on every record, so they are kept apart
    // rather than picked out of elements().
    const std::vector<const DbText*>& fieldTexts() const { return m_fieldTexts; }
    const std::vector<const SubReport*>& subReports() const { return m_subReports; }

    void setBeforePrint(std::function<void()> handler) { m_beforePrint = std::move(handler); }
    void fireBeforePrint() const
    {
        if (m_beforePrint)
            m_beforePrint();
    }

private:
    void adopt(std::unique_ptr<Element> e);

    Report* m_report;
    BandKind m_kind;
    QString m_name;
    Group* m_group;
    Micro m_height = 0;
    bool m_stretch = false;
    bool m_visible = true;
    std::vector<std::unique_ptr<Element>> m_elements;
    std::vector<const DbText*> m_fieldTexts;
    std::vector<const SubReport*> m_subReports;
    std::function<void()> m_beforePrint;
};

class Group
{
public:
    Group(Report* report, const QString& name, const QString& breakField);

    const QString& name() const { return m_name; }
    const QString& breakField() const { return m_field; }
    void setBreakField(const QString& f) { m_field = f; }

    // Moved whole to the next page when it fits on a page but not on the rest of this one.
    bool keepTogether() const { return m_keepTogether; }
    void setKeepTogether(bool k) { m_keepTogether = k; }
    // Every break after the first starts a new page.
    bool newPage() const { return m_newPage; }
    void setNewPage(bool n) { m_newPage = n; }
    // The header prints again at the top of a page on which the group continues.
    bool reprintHeader() const { return m_reprint; }
    void setReprintHeader(bool r) { m_reprint = r; }

    Band& header() { return m_header; }
    Band& footer() { return m_footer; }
    const Band& header() const { return m_header; }
    const Band& footer() const { return m_footer; }

private:
    QString m_name;
    QString m_field;
    bool m_keepTogether = false;
    bool m_newPage = false;
    bool m_reprint = true;
    Band m_header;
    Band m_footer;
};

} // namespace r14::report
