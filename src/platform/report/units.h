#pragma once
// Report geometry is stored in thousandths of a millimetre (integers, so a template written in
// millimetres round-trips exactly); code reads and writes it in inches or millimetres, and the
// layout works in PDF points (1/72 in).

#include <QtGlobal>

namespace r14::report {

using Micro = qint32; // thousandths of a millimetre

constexpr double kMicroPerInch = 25400.0;
constexpr double kMicroPerMm = 1000.0;
constexpr double kPointsPerInch = 72.0;

inline Micro microFromInches(double inches) { return Micro(qRound64(inches * kMicroPerInch)); }
inline Micro microFromMm(double mm) { return Micro(qRound64(mm * kMicroPerMm)); }
inline double inchesFromMicro(Micro m) { return m / kMicroPerInch; }
inline double mmFromMicro(Micro m) { return m / kMicroPerMm; }
inline double pointsFromMicro(Micro m) { return m * kPointsPerInch / kMicroPerInch; }

} // namespace r14::report
