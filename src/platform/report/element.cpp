/*
 * Implements millimetre geometry and the links between elements and regions. Each child points to
 * its region, and isShown() climbs those links; regions hold plain pointers and do not delete
 * their children.
 */
#include "platform/report/element.h"

#include "platform/report/report.h"

namespace r14::report {

Element::Element(ElementKind kind, const QString& name)
    : m_kind(kind)
    , m_name(name)
{
}

Element::~Element() = default;

void Element::setGeometryMm(double left, double top, double width, double height)
{
    setLeft(microFromMm(left));
    setTop(microFromMm(top));
    setWidth(microFromMm(width));
    setHeight(microFromMm(height));
}

bool Element::isShown() const
{
    for (const Element* e = this; e; e = e->m_region) {
        if (!e->m_visible)
            return false;
    }
    return true;
}

void Region::addChild(Element* e)
{
    if (!e || e == this)
        return;
    // Leaving the old list first keeps an element in one region; adding it again to the same
    // region moves it to the end.
    if (e->m_region)
        std::erase(e->m_region->m_children, e);
    e->m_region = this;
    m_children.push_back(e);
}

SubReport::SubReport(const QString& name)
    : Element(ElementKind::SubReport, name)
    , m_report(std::make_unique<Report>(name))
{
}

SubReport::~SubReport() = default;

} // namespace r14::report
