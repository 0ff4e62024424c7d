/*
 * Works out how a banded report maps onto a sheet. The printed database fields of the detail band
 * become the columns, left to right, with headings taken from labels in another band. The
 * remaining functions read a band against those columns: bandLines() gathers its texts into
 * printed lines, and bandTotals() ties its calculated figures to columns. The results hold
 * pointers to the report's elements, so the report must outlive them.
 */
#include "reports/shipping_quarters/export/report_sheet_plan.h"

#include "platform/report/report.h"

#include <algorithm>

namespace r14::shipping {

using namespace r14::report;

namespace {

// Texts whose tops lie this close share a printed line (the template nudges some by a few
// hundredths of a millimetre).
constexpr Micro kSameLine = 500;

bool sameBox(const Element& a, const Element& b)
{
    return a.left() == b.left() && a.width() == b.width();
}

// Tests the value's centre, with the label's right edge left out, so labels standing side by side
// do not both claim it: a label at 100 of width 50 takes centres from 100 to 149.
bool covers(const Element& label, const Element& value)
{
    const Micro centre = value.left() + value.width() / 2;
    return label.left() <= centre && centre < label.left() + label.width();
}

bool heads(const Label& label, const DbText& value, HeadingMatch match)
{
    return match == HeadingMatch::SameBox ? sameBox(label, value) : covers(label, value);
}

std::vector<const Label*> printedLabels(const Band& band)
{
    std::vector<const Label*> labels;
    for (const auto& e : band.elements()) {
        const auto* label = dynamic_cast<const Label*>(e.get());
        if (label && prints(*label) && !label->caption().isEmpty())
            labels.push_back(label);
    }
    return labels;
}

bool isHeading(const Label& label, const std::vector<SheetColumn>& columns)
{
    return std::any_of(columns.begin(), columns.end(),
                       [&](const SheetColumn& c) { return sameBox(label, *c.value); });
}

} // namespace

bool prints(const TextElement& element)
{
    return element.isShown() && element.width() > 0;
}

std::vector<SheetColumn> sheetColumns(const Report& report, const Band& headings, HeadingMatch match)
{
    std::vector<const DbText*> values;
    for (const auto& e : report.detail().elements()) {
        const auto* value = dynamic_cast<const DbText*>(e.get());
        if (value && prints(*value))
            values.push_back(value);
    }
    // Elements come in the band's own order, not by position; the stable sort keeps that order for
    // fields with the same left edge.
    std::stable_sort(values.begin(), values.end(),
                     [](const DbText* a, const DbText* b) { return a->left() < b->left(); });

    std::vector<const Label*> labels = printedLabels(headings);
    // A heading of two lines ("Horário da" over "Expedição") reads top to bottom.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const Label* a, const Label* b) { return a->top() < b->top(); });
    std::vector<SheetColumn> columns;
    // A field that no label heads still gets its column, with an empty heading.
    for (const DbText* value : values) {
        QStringList words;
        for (const Label* label : labels)
            if (heads(*label, *value, match))
                words << label->caption();
        columns.push_back({value, words.join(QLatin1Char(' '))});
    }
    return columns;
}

// Searches the groups from last to first and takes the first visible header with a printed label
// in exactly the box of a detail field. Returns null when there is none.
const Band* headingBand(const Report& report)
{
    const auto& groups = report.groups();
    for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
        const Band& header = (*g)->header();
        if (!header.isVisible())
            continue;
        for (const Label* label : printedLabels(header))
            for (const auto& e : report.detail().elements())
                if (const auto* value = dynamic_cast<const DbText*>(e.get()); value && sameBox(*label, *value))
                    return &header;
    }
    return nullptr;
}

std::vector<BandLine> bandLines(const Band& band, const std::vector<SheetColumn>& columns)
{
    std::vector<const TextElement*> texts;
    for (const auto& e : band.elements()) {
        const auto* text = dynamic_cast<const TextElement*>(e.get());
        // Calculated figures are left to bandTotals(); system variables are left out of the lines.
        if (!text || !prints(*text) || text->kind() == ElementKind::DbCalc
            || text->kind() == ElementKind::SystemVariable)
            continue;
        // A label in a column's box is that column's heading already and would show twice.
        if (const auto* label = dynamic_cast<const Label*>(text);
            label && (label->caption().isEmpty() || isHeading(*label, columns)))
            continue;
        texts.push_back(text);
    }
    std::stable_sort(texts.begin(), texts.end(),
                     [](const TextElement* a, const TextElement* b) { return a->top() < b->top(); });
    std::vector<BandLine> lines;
    Micro lineTop = 0;
    for (const TextElement* text : texts) {
        // Measured from the line's first text, not the previous one, so small steps cannot chain
        // into one long line: tops 1000, 1400 and 1600 give two lines, as 1600 is 600 past the
        // first.
        if (lines.empty() || text->top() - lineTop > kSameLine) {
            lines.emplace_back();
            lineTop = text->top();
        }
        lines.back().push_back(text);
    }
    // Only now is each line put left to right; sorting by left edge any earlier would mix the
    // lines.
    for (BandLine& line : lines)
        std::stable_sort(line.begin(), line.end(),
                         [](const TextElement* a, const TextElement* b) { return a->left() < b->left(); });
    return lines;
}

SheetTotals bandTotals(const Band& band, const std::vector<SheetColumn>& columns)
{
    SheetTotals result;
    const Label* caption = nullptr;
    for (const auto& e : band.elements()) {
        if (const auto* calc = dynamic_cast<const DbCalc*>(e.get()); calc && prints(*calc)) {
            // A total belongs to the column showing the same field, wherever it is printed. A
            // figure whose field has no column is dropped.
            for (int c = 0; c < int(columns.size()); ++c)
                if (columns[c].value->field() == calc->field()) {
                    result.totals.push_back({calc, c});
                    // When two columns show the same field, only the first gets the total.
                    break;
                }
        } else if (const auto* label = dynamic_cast<const Label*>(e.get());
                   label && prints(*label) && !label->caption().isEmpty()
                   && (!caption || label->left() < caption->left())) {
            // The leftmost label names the total; those after a figure are its unit.
            caption = label;
        }
    }
    // A caption without any total is not reported.
    if (!result.totals.empty() && caption)
        result.caption = caption->caption();
    return result;
}

} // namespace r14::shipping
