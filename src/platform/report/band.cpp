/*
 * Fills bands with named elements and builds each group's header and footer bands. An element
 * enters through adopt(), which checks its name, links it to the band and then notifies the
 * report.
 */
#include "platform/report/band.h"

#include "platform/report/report.h"

namespace r14::report {

Band::Band(Report* report, BandKind kind, const QString& name, Group* group)
    : m_report(report)
    , m_kind(kind)
    , m_name(name)
    , m_group(group)
{
}

Element* Band::findElement(const QString& name) const
{
    for (const auto& e : m_elements) {
        if (e->name() == name)
            return e.get();
    }
    return nullptr;
}

void Band::adopt(std::unique_ptr<Element> e)
{
    if (e->name().isEmpty())
        throw std::invalid_argument("a report element needs a name");
    // Both checks run before anything changes, so a throw leaves the band as it was. A band
    // without a report skips this one.
    if (m_report && m_report->rootReport()->findElement(e->name()))
        throw std::invalid_argument("duplicate report element name: " + e->name().toStdString());
    e->m_band = this;
    if (e->kind() == ElementKind::SubReport) {
        auto* sub = static_cast<SubReport*>(e.get());
        sub->report().setParentReport(m_report);
        m_subReports.push_back(sub);
    } else if (e->kind() == ElementKind::DbMemo || e->kind() == ElementKind::DbText) {
        m_fieldTexts.push_back(static_cast<const DbText*>(e.get()));
    }
    // The band owns the element from here; the raw pointers stored above stay valid because the
    // object itself doesn't move.
    m_elements.push_back(std::move(e));
    if (m_report)
        m_report->elementsChanged();
}

// A group named "City" gets bands "CityHeader" and "CityFooter", both holding this group's
// address.
Group::Group(Report* report, const QString& name, const QString& breakField)
    : m_name(name)
    , m_field(breakField)
    , m_header(report, BandKind::GroupHeader, name + QStringLiteral("Header"), this)
    , m_footer(report, BandKind::GroupFooter, name + QStringLiteral("Footer"), this)
{
}

} // namespace r14::report
