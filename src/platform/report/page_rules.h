#pragma once
// The rules of one page: every frame outline and line, collected as horizontal and vertical
// strokes and merged before the page is painted, so that a border two neighbouring frames
// share prints as one rule. Frames of a table are laid out overlapping by a fraction of a
// millimetre (or touching), and their own outlines would print as two strokes side by side;
// a chain of cells, rows or bars turns into long single rules instead.
//
// Merging: strokes of one colour and direction whose centres lie within kMergeDistance of one
// another and whose extents overlap or touch belong to one rule, and so does every stroke that
// meets any of them that way; a rule prints as one stroke, at the position of the one laid out
// first and with the widest pen among them. Slanted lines are kept as they are.

#include "platform/report/display_list.h"

#include <QRectF>
#include <cstdint>
#include <vector>

namespace r14::report {

class PageRules
{
public:
    // Closer than this (points), two parallel strokes read as a doubled rule.
    static constexpr double kMergeDistance = 2.5;

    // The outline of a rectangle, its pen centred on the edges; a rectangle without width or
    // height draws nothing.
    void addOutline(const QRectF& rect, float penWidth, QRgb color);
    void addLine(const LineItem& line);
    bool isEmpty() const { return m_strokes.empty() && m_slanted.empty(); }
    // Appends the merged rules to `lines` and forgets them.
    void takeInto(std::pmr::vector<LineItem>& lines);

private:
    struct Stroke
    {
        bool vertical;
        QRgb color;
        float centre; // x of a vertical stroke, y of a horizontal one
        float from, to; // its extent along the stroke, from < to
        float width;
        int order;
    };
    void add(bool vertical, double centre, double from, double to, float width, QRgb color);

    // The last stroke on each line of one direction, by colour and centre: open addressing in
    // one array kept from page to page and emptied by moving to the next page's generation (a
    // node per line, allocated and freed on every page, was a tenth of laying a page out).
    class LastOnLine
    {
    public:
        // The stroke index kept for the line, after keeping `index` there when there was none
        // (then `added`).
        size_t& find(std::uint64_t line, size_t index, bool& added);
        void clear();

    private:
        struct Slot
        {
            std::uint64_t line = 0;
            size_t index = 0;
            std::uint32_t generation = 0;
        };
        void grow();
        std::vector<Slot> m_slots;
        std::uint32_t m_generation = 1;
        size_t m_count = 0;
    };

    std::vector<Stroke> m_strokes;
    std::vector<size_t> m_parent; // the merge's rules as sets of strokes, kept for its memory
    LastOnLine m_lastOnLine[2]; // horizontal, vertical
    std::vector<LineItem> m_slanted;
};

} // namespace r14::report
