#pragma once
// The control totals (QVCONTROL) in the other currency, for the open company.
#include <QString>
#include <array>
#include <vector>

namespace qv {

// The ZWL-to-ZWG divisor of 2024: the stored local amounts of periods paid in ZWL over it.
inline constexpr const char* kZigDivisor = "2498.7242";

// The stored ZWG columns of the control rows: for each period 1 to toperiod of viewyear that is
// ZiG-marked (periodprezig "Y"), not paid in US$ only (periodcurrency not "A") and whose own
// company-total row says no ZiG conversion was used (c7zigused, read for that period: "Y" in tax
// years after 2024) or when `localconvert` is "Y" (the reports' switch, reports/common/commonqueries.h):
// c6azwl / c6dzwl := c6aamt / c6damt divided by the divisor, cut to cents by the database. A
// repair: it joins the caller's run (a refused statement throws and fails it).
void n576convertcontrols(const QString& localconvert);

// A control amount converted for a report at its period's cross rate: mode "N" divides by the
// rate, "A" multiplies by it, both rounded to cents; any other mode keeps the amount. False (no
// figure) for "N" or "A" without a rate: nothing can be converted.
bool convertControlAmount(const QString& mode, double rate, double amount, double* converted);

// One control row with its amounts converted for a report (convertControlAmount). Nothing is
// written: the reports hold the pair in memory.
struct ConvertedControl {
    QString ppt;
    int seq = 0;
    int acode = 0, dcode = 0;
    long double aamt = 0, damt = 0;                  // as stored
    bool converted = false;                          // false: no rate for a mode that needs one
    long double convertedaamt = 0, converteddamt = 0;
};
// The control rows of period `period` of `year` (pay point `ppt`, every pay point when empty), in
// pay-point and line order, with the period's mode `mode` and cross rate `crossrate`.
std::vector<ConvertedControl> w01convertcontrols(int year, int period, const QString& ppt, const QString& mode, double crossrate);

// The US$ marks of the company-total control rows: [code][period] of codes 1 to 400 (the row's
// sequence) for periods fromperiod to toperiod of viewyear: c6amoney / c6dmoney of the row, empty
// when the period has no such row; every other entry "N".
struct UsdFlags {
    std::vector<std::array<QString, 201>> allow, dedn;   // 422 codes
};
UsdFlags n428rdusdflags();

} // namespace qv
