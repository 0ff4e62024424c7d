/*
 * Holds a report's page geometry, bands and groups, and answers lookups over them. bands() gives
 * the order that the searches and the page count check walk through. Element lookup goes through a
 * name index that is built on first use and takes in sub-reports, so elementsChanged has to be
 * called on a report whenever its elements change.
 */
#include "platform/report/report.h"

namespace r14::report {

Report::Report(const QString& name)
    : m_name(name)
    , m_title(this, BandKind::Title, QStringLiteral("title"))
    , m_pageHeader(this, BandKind::PageHeader, QStringLiteral("pageHeader"))
    , m_pageFooter(this, BandKind::PageFooter, QStringLiteral("pageFooter"))
    , m_detail(this, BandKind::Detail, QStringLiteral("detail"))
    , m_summary(this, BandKind::Summary, QStringLiteral("summary"))
{
}

Report::~Report() = default;

Micro Report::pageWidth() const
{
    // The page size is given for portrait, so landscape swaps the sides: A4 is 210 mm wide in
    // portrait and 297 mm in landscape.
    const QSizeF mm = m_pageSize.size(QPageSize::Millimeter);
    return microFromMm(m_orientation == QPageLayout::Portrait ? mm.width() : mm.height());
}

Micro Report::pageHeight() const
{
    const QSizeF mm = m_pageSize.size(QPageSize::Millimeter);
    return microFromMm(m_orientation == QPageLayout::Portrait ? mm.height() : mm.width());
}

Micro Report::printableWidth() const
{
    // Margins wider than the page give 0, not a negative width.
    return qMax(0, pageWidth() - microFromMm(m_margins.left() + m_margins.right()));
}

Micro Report::printableHeight() const
{
    return qMax(0, pageHeight() - microFromMm(m_margins.top() + m_margins.bottom()));
}

Group& Report::addGroup(const QString& name, const QString& breakField)
{
    if (findGroup(name))
        throw std::invalid_argument("duplicate group name: " + name.toStdString());
    m_groups.push_back(std::make_unique<Group>(this, name, breakField));
    // The group is held by pointer, so this reference stays valid when later additions make the
    // vector grow.
    return *m_groups.back();
}

Group* Report::findGroup(const QString& name) const
{
    const int i = groupIndex(name);
    return i < 0 ? nullptr : m_groups[size_t(i)].get();
}

int Report::groupIndex(const QString& name) const
{
    for (size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i]->name() == name)
            return int(i);
    }
    return -1;
}

std::vector<Band*> Report::bands() const
{
    auto* self = const_cast<Report*>(this);
    std::vector<Band*> out{&self->m_title, &self->m_pageHeader};
    for (const auto& g : m_groups)
        out.push_back(&g->header());
    out.push_back(&self->m_detail);
    // Footers run in reverse so that groups nest: with groups A and B the order is header A,
    // header B, detail, footer B, footer A.
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it)
        out.push_back(&(*it)->footer());
    out.push_back(&self->m_summary);
    out.push_back(&self->m_pageFooter);
    return out;
}

Band* Report::findBand(const QString& name) const
{
    for (Band* b : bands()) {
        if (b->name() == name)
            return b;
    }
    return nullptr;
}

Element* Report::findElement(const QString& name) const
{
    return elementIndex().value(name, nullptr);
}

// Builds the index if it is stale, recursing into sub-reports, which build and keep their own. The
// reference shows new contents after a rebuild, so callers should not hold iterators across
// element changes.
const QHash<QString, Element*>& Report::elementIndex() const
{
    if (m_elementIndexed)
        return m_elementIndex;
    m_elementIndex.clear();
    auto take = [this](const QString& name, Element* e) {
        if (!m_elementIndex.contains(name)) // the first of a name wins, as in a linear search
            m_elementIndex.insert(name, e);
    };
    // This report's own bands first, then its sub-reports in print order.
    const std::vector<Band*> all = bands();
    for (Band* b : all) {
        for (const auto& e : b->elements())
            take(e->name(), e.get());
    }
    // A second pass, so that an element of this report wins over one of the same name in a
    // sub-report, even one in an earlier band.
    for (Band* b : all) {
        for (const auto& e : b->elements()) {
            if (auto* sub = dynamic_cast<SubReport*>(e.get())) {
                const QHash<QString, Element*>& inner = sub->report().elementIndex();
                for (auto it = inner.cbegin(); it != inner.cend(); ++it)
                    take(it.key(), it.value());
            }
        }
    }
    m_elementIndexed = true;
    return m_elementIndex;
}

void Report::elementsChanged()
{
    // Each ancestor's index contains this report's elements, so all of them up to the root become
    // stale.
    for (Report* r = this; r; r = r->m_parent)
        r->m_elementIndexed = false;
}

// Hidden bands and elements are skipped, along with any sub-report inside them, so a page count
// that would not be shown does not count.
bool Report::usesPageCount() const
{
    for (Band* b : bands()) {
        if (!b->isVisible())
            continue;
        for (const auto& e : b->elements()) {
            if (!e->isShown())
                continue;
            if (auto* v = dynamic_cast<SystemVariable*>(e.get()); v && v->needsPageCount())
                return true;
            if (auto* sub = dynamic_cast<SubReport*>(e.get()); sub && sub->report().usesPageCount())
                return true;
        }
    }
    return false;
}

Report* Report::rootReport()
{
    Report* r = this;
    while (r->m_parent)
        r = r->m_parent;
    return r;
}

} // namespace r14::report
