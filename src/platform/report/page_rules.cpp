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
    auto byLine = [](const Stroke& a, const Stroke& b) {
        if (a.vertical != b.vertical)
            return a.vertical < b.vertical;
        if (a.color != b.color)
            return a.color < b.color;
        return a.centre < b.centre;
    };
    std::sort(m_strokes.begin(), m_strokes.end(), byLine);
    std::vector<Stroke> merged;
    auto flush = [&](std::vector<Stroke>::iterator first, std::vector<Stroke>::iterator last) {
        // One family of nearly coincident strokes: join those whose extents meet.
        std::sort(first, last, [](const Stroke& a, const Stroke& b) { return a.from < b.from; });
        Stroke current = *first;
        for (auto it = first + 1; it != last; ++it) {
            if (it->from <= current.to + kTiny) {
                current.to = std::max(current.to, it->to);
                current.width = std::max(current.width, it->width);
                if (it->order < current.order) {
                    current.order = it->order;
                    current.centre = it->centre;
                }
            } else {
                merged.push_back(current);
                current = *it;
            }
        }
        merged.push_back(current);
    };
    auto start = m_strokes.begin();
    for (auto it = m_strokes.begin(); it != m_strokes.end(); ++it) {
        if (it->vertical != start->vertical || it->color != start->color
            || it->centre - start->centre > kMergeDistance) {
            flush(start, it);
            start = it;
        }
    }
    if (start != m_strokes.end())
        flush(start, m_strokes.end());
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
