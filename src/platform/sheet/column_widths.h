#pragma once
// The widths that fit a sheet's columns, learnt from what is written into them: a text by its
// longest line, a number by the length its number format shows it with. Widths are in the
// spreadsheet's own unit (the width of a digit of the default font), kept between a floor that
// holds a short heading and a ceiling past which a long text wraps the eye anyway.

#include <QString>

#include <vector>

namespace r14::sheet {

class ColumnWidths
{
public:
    void text(int column, const QString& value, bool bold = false);
    // `shownLength` is how many characters the cell shows.
    void shown(int column, int shownLength, bool bold = false);
    int columns() const { return int(m_widths.size()); }
    double width(int column) const;

    static constexpr double kMinimum = 6;
    static constexpr double kMaximum = 60;

private:
    void widen(int column, double width);
    std::vector<double> m_widths;
};

// What a number format such as "#,##0.000" or "0" shows besides the whole digits.
struct NumberShape
{
    int decimals = 0;
    bool grouped = false;
};
NumberShape numberShape(const QString& numberFormat);

// How many characters `value` takes in a number format of that shape: its whole digits with
// their thousands separators, its sign and its decimals.
int shownNumberLength(double value, const NumberShape& shape);

} // namespace r14::sheet
