#include "platform/report/decimal_sum.h"

#include <cmath>

namespace r14::report {

namespace {

constexpr double kScale = 1e6;
// Whole millionths below this stay exact as a double, so the total converts back exactly.
constexpr double kLimit = 9007199254740992.0; // 2^53

} // namespace

void DecimalSum::add(double value)
{
    const double scaled = std::round(value * kScale);
    if (std::isfinite(scaled) && std::fabs(scaled) < kLimit) {
        const auto units = std::int64_t(scaled);
        if (std::fabs(double(m_millionths) + double(units)) < kLimit) {
            m_millionths += units;
            return;
        }
    }
    m_rest += value;
}

double DecimalSum::value() const
{
    return double(m_millionths) / kScale + m_rest;
}

} // namespace r14::report
