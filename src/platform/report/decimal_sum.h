#pragma once
// A sum of decimal values kept exact: each value is taken as a whole number of millionths
// (weights and amounts in the report carry three decimals, far fewer than that), so adding a
// month of weights gives the decimal total the figures add up to, with none of the binary
// noise a running double picks up (3160.799999999999 where the rows add up to 3160.8).
// A value or a total too large for that falls back to plain floating-point addition.

#include <cstdint>

namespace r14::report {

class DecimalSum
{
public:
    void add(double value);
    void clear() { *this = DecimalSum(); }
    // The nearest double to the exact total.
    double value() const;

private:
    std::int64_t m_millionths = 0;
    double m_rest = 0; // what did not fit the whole millionths
};

} // namespace r14::report
