/*
 * Estimates column widths by counting characters, without measuring a font. Lengths pass through
 * shown() to widen(), which keeps the largest width met for a column, so cells may come in any
 * order. For a number, numberShape() and shownNumberLength() supply the length to give to shown().
 */
#include "platform/sheet/column_widths.h"

#include <QStringView>

#include <algorithm>
#include <cmath>

namespace r14::sheet {

namespace {

// Bold text runs about a tenth wider; the padding leaves room for the filter button of a
// heading and for the cell's margins.
constexpr double kBoldFactor = 1.1;
constexpr double kPadding = 2;

} // namespace

void ColumnWidths::text(int column, const QString& value, bool bold)
{
    qsizetype longest = 0;
    qsizetype start = 0;
    // Goes one step past the end so that the last line counts too: "ab\nabcd" gives 2, then 7 - 3
    // = 4.
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i == value.size() || value[i] == QLatin1Char('\n')) {
            longest = std::max(longest, i - start);
            start = i + 1;
        }
    }
    shown(column, int(longest), bold);
}

void ColumnWidths::shown(int column, int shownLength, bool bold)
{
    widen(column, shownLength * (bold ? kBoldFactor : 1.0) + kPadding);
}

void ColumnWidths::widen(int column, double width)
{
    if (column < 0)
        return;
    // Columns skipped on the way start at the minimum.
    if (column >= int(m_widths.size()))
        m_widths.resize(column + 1, kMinimum);
    m_widths[column] = std::clamp(std::max(m_widths[column], width), kMinimum, kMaximum);
}

double ColumnWidths::width(int column) const
{
    return column >= 0 && column < int(m_widths.size()) ? m_widths[column] : kMinimum;
}

NumberShape numberShape(const QString& numberFormat)
{
    NumberShape shape;
    const QString section = numberFormat.section(QLatin1Char(';'), 0, 0);
    const qsizetype point = section.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        // Stops at the first other character, so "0.00%" has 2 decimals.
        for (qsizetype i = point + 1; i < section.size() && (section[i] == QLatin1Char('0') || section[i] == QLatin1Char('#')); ++i)
            ++shape.decimals;
    }
    shape.grouped = section.left(point < 0 ? section.size() : point).contains(QLatin1Char(','));
    return shape;
}

int shownNumberLength(double value, const NumberShape& shape)
{
    const double whole = std::floor(std::fabs(value));
    // Below 1 the single digit is the leading zero, and log10(0) is avoided. Grouped with 3
    // decimals, -1234567.891 takes 7 + 2 + 4 + 1 = 14.
    const int digits = whole < 1 ? 1 : int(std::floor(std::log10(whole))) + 1;
    return digits + (shape.grouped ? (digits - 1) / 3 : 0) + (shape.decimals > 0 ? shape.decimals + 1 : 0)
        + (value < 0 ? 1 : 0);
}

} // namespace r14::sheet
