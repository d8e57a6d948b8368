#pragma once
// Rounding of money amounts and conversion between the local currency and US$.
//
// Amounts in memory are extended precision (long double: the 80-bit x87 format on x86-64); the
// tables hold doubles. Every rounding here works in extended precision under round-to-nearest
// (half to even), so each routine gives the same cent on every machine:
//   b10cents    cents: nearest of (amount x 100 - 0.01), so an exact positive half cent goes down
//   b09fourdec  four decimals: nearest of (amount x 10000 - 0.1); above 1e9 unchanged
//   b11threedec three decimals: nearest of (amount x 1000 - 0.1); above 1e10 unchanged
//   b08twodown  cut to cents toward zero
// A rounding that cannot be done tells the operator and hands back the amount unrounded.
#include <QString>
#include <span>

namespace qv {

// ---- rounding (each copies its input into vars().lastrounded first, as the callers expect) ----
long double b10cents(long double invalue);
long double b09fourdec(long double invalue);
long double b11threedec(long double invalue);
long double b08twodown(long double invalue);
// Round(x): the nearest whole number, an exact half to the even one (extended precision); a value
// that is not a number or is out of range is handed back as it is.
long double roundEven(long double invalue);
// A percentage of an amount as the contributions take it: Round(base x percent) / 100.
long double pcentOf(long double base, long double percent);

// ---- conversions at the rate of a period (local-currency units per US$) ----
// A rate of 0, below 0, 1 or not a number converts one to one; the result is rounded to cents.
long double b04nstamt(long double invalue, long double rate);   // US$ -> local currency
long double b05frate(long double invalue, long double rate);    // local currency -> US$
// The same at the viewed period's rate, ctx().periodrate[ctx().viewperiod].
long double b04nstamt(long double invalue);
long double b05frate(long double invalue);
// The exchange rate of a period from a 101-entry rate table; 1 for a period outside 0..100.
long double periodRate(std::span<const double> periodrates, int period);

// ---- display ----
// The amount with the mask "########0.##": no thousands separators, at most two decimals,
// trailing zeros and a trailing point dropped (12.50 -> "12.5", 12.00 -> "12").
QString e300showfloat(long double invalue);

// ---- report divider ----
// Divides each amount by `divider`. A divider of 0 (or not a number) leaves the amounts as they are
// and says so; the function then returns false.
bool divideAmounts(std::span<long double> amounts, long double divider);
// Divides the report work amounts handed over (the sums repsum1..repsum4 and the four further work
// amounts of a report) by the report divider ctx().dividerrate.
bool f35millions(std::span<long double> workamounts);

// Messages of this topic.
inline const QString kTooHighToModify = QStringLiteral("This is too high to modify");
inline const QString kIssueWithModifying = QStringLiteral("There is an issue with Modifying ");

} // namespace qv
