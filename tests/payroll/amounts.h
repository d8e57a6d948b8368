#pragma once
// Amounts of the payroll tests compared: as whole cents, rounded to the cent, or within a
// tolerance of rates worked in floating point.
#include <cmath>

namespace paytest {

inline long long centsOf(long double v) { return std::llround(double(v) * 100); }
inline long double cents(long double v) { return std::round(v * 100) / 100; }

inline constexpr double kTol = 1e-9;

} // namespace paytest
