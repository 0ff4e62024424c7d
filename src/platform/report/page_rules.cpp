#include "platform/report/page_rules.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace r14::report {

namespace {
constexpr double kTiny = 0.01; // points: rounding of millimetre geometry
}

void PageRules::add(bool vertical, double centre, double from, double to, float width, QRgb color)
{
    if (to - from <= kTiny || width <= 0 || !qAlpha(color))
        return;
    const Stroke stroke{vertical, color, float(centre), float(from), float(to), width, int(m_strokes.size())};
    // A table page brings a thousand strokes, most of them the shared edges of neighbouring
    // cells on one line: a stroke that meets the last one on exactly its line joins it here,
    // as the merge would join them, and the merge sorts a tenth as many.
    std::uint32_t centreBits = 0;
    std::memcpy(&centreBits, &stroke.centre, sizeof centreBits);
    const std::uint64_t line = (std::uint64_t(color) << 32) | centreBits;
    bool added = false;
    size_t& known = m_lastOnLine[vertical ? 1 : 0].find(line, m_strokes.size(), added);
    if (!added) {
        Stroke& last = m_strokes[known];
        if (stroke.from <= last.to + kTiny && last.from <= stroke.to + kTiny) {
            last.from = std::min(last.from, stroke.from);
            last.to = std::max(last.to, stroke.to);
            last.width = std::max(last.width, stroke.width);
            return;
        }
        known = m_strokes.size();
    }
    m_strokes.push_back(stroke);
}

size_t& PageRules::LastOnLine::find(std::uint64_t line, size_t index, bool& added)
{
    if (2 * (m_count + 1) > m_slots.size())
        grow();
    const size_t mask = m_slots.size() - 1;
    for (size_t i = size_t((line * 0x9E3779B97F4A7C15ULL) >> 32) & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.generation != m_generation) {
            slot = {line, index, m_generation};
            ++m_count;
            added = true;
            return slot.index;
        }
        if (slot.line == line) {
            added = false;
            return slot.index;
        }
    }
}

void PageRules::LastOnLine::clear()
{
    m_count = 0;
    if (++m_generation == 0) { // after four billion pages: slots of generation 0 must not look used
        m_slots.assign(m_slots.size(), Slot{});
        m_generation = 1;
    }
}

void PageRules::LastOnLine::grow()
{
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(std::max<size_t>(256, 2 * m_slots.size())));
    const std::uint32_t generation = m_generation;
    m_count = 0;
    for (const Slot& slot : old) {
        if (slot.generation == generation) {
            bool added = false;
            find(slot.line, slot.index, added);
        }
    }
}

void PageRules::addOutline(const QRectF& r, float penWidth, QRgb color)
{
    if (r.width() <= kTiny || r.height() <= kTiny)
        return;
    // Each edge reaches half a pen past the corners, so the four meet square.
    const double half = penWidth / 2.0;
    add(false, r.top(), r.left() - half, r.right() + half, penWidth, color);
    add(false, r.bottom(), r.left() - half, r.right() + half, penWidth, color);
    add(true, r.left(), r.top() - half, r.bottom() + half, penWidth, color);
    add(true, r.right(), r.top() - half, r.bottom() + half, penWidth, color);
}

void PageRules::addLine(const LineItem& l)
{
    if (qFuzzyCompare(l.from.y(), l.to.y()))
        add(false, l.from.y(), qMin(l.from.x(), l.to.x()), qMax(l.from.x(), l.to.x()), l.width, l.color);
    else if (qFuzzyCompare(l.from.x(), l.to.x()))
        add(true, l.from.x(), qMin(l.from.y(), l.to.y()), qMax(l.from.y(), l.to.y()), l.width, l.color);
    else if (l.width > 0)
        m_slanted.push_back(l);
}

void PageRules::takeInto(std::pmr::vector<LineItem>& lines)
{
    std::sort(m_strokes.begin(), m_strokes.end(), [](const Stroke& a, const Stroke& b) {
        if (a.vertical != b.vertical)
            return a.vertical < b.vertical;
        if (a.color != b.color)
            return a.color < b.color;
        return a.centre < b.centre;
    });
    // Two strokes belong to one rule when they lie close and their extents meet; a rule is
    // every stroke reached that way, however the strokes around it are spaced (a family cut
    // at a fixed distance from its first stroke split a border between two families).
    const size_t n = m_strokes.size();
    m_parent.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_parent[i] = i;
    auto root = [this](size_t i) {
        while (m_parent[i] != i)
            i = m_parent[i] = m_parent[m_parent[i]];
        return i;
    };
    for (size_t i = 1; i < n; ++i) {
        const Stroke& s = m_strokes[i];
        for (size_t j = i; j-- > 0;) {
            const Stroke& t = m_strokes[j];
            if (t.vertical != s.vertical || t.color != s.color || s.centre - t.centre > kMergeDistance)
                break;
            if (s.from <= t.to + kTiny && t.from <= s.to + kTiny) {
                const size_t a = root(i), b = root(j);
                if (a != b)
                    m_parent[std::max(a, b)] = std::min(a, b);
            }
        }
    }
    std::vector<Stroke> merged;
    std::vector<size_t> slot(n, SIZE_MAX); // a rule's place in merged, by its root
    for (size_t i = 0; i < n; ++i) {
        const Stroke& s = m_strokes[i];
        size_t& at = slot[root(i)];
        if (at == SIZE_MAX) {
            at = merged.size();
            merged.push_back(s);
            continue;
        }
        Stroke& rule = merged[at];
        rule.from = std::min(rule.from, s.from);
        rule.to = std::max(rule.to, s.to);
        rule.width = std::max(rule.width, s.width);
        if (s.order < rule.order) {
            rule.order = s.order;
            rule.centre = s.centre;
        }
    }
    m_strokes.clear();
    for (auto& lines : m_lastOnLine)
        lines.clear();

    // In the order laid out, so a page's pens come out in a stable order.
    std::sort(merged.begin(), merged.end(), [](const Stroke& a, const Stroke& b) { return a.order < b.order; });
    lines.reserve(lines.size() + merged.size() + m_slanted.size());
    for (const Stroke& s : merged) {
        LineItem l;
        l.width = s.width;
        l.color = s.color;
        if (s.vertical) {
            l.from = {s.centre, s.from};
            l.to = {s.centre, s.to};
        } else {
            l.from = {s.from, s.centre};
            l.to = {s.to, s.centre};
        }
        lines.push_back(l);
    }
    lines.insert(lines.end(), m_slanted.begin(), m_slanted.end());
    m_slanted.clear();
}

} // namespace r14::report
