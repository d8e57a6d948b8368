#pragma once
// The stored pay inputs of the open company converted out of the local currency (the multi-mode
// repair screen, modes 14 and 17).
//
// "Convert RTGS to US$" (converttousd, mode 14): every employee's local-currency earnings (every
// row; allowance 100 removed), his local-currency deductions (every row, not the first ten only), his
// brought-forward negative and rounding amounts and his salary are divided by the viewed period's
// cross rate (at least 1) to cents; the US$ salary is added to the salary. The company's QVQUEST
// row keeps the mark q1usdconverted "Y": a second run is refused with "It looks like you have
// already converted ZWL to US$" before any change.
//
// "Convert ZWL Salaries to ZIG" (converttozwg, mode 17): the local-currency earnings and deductions
// of the employees not ended before the viewed year are divided by the current period's ZiG rate
// (2498.7242 when the period has none) to cents, and salary and rate, kept first in the ZWL
// columns, to cents and four decimals (minimum-wage salaries and split salaries stay). Every
// employee and the company's q1flag84 are checked before the first change: a company marked
// converted, or an employee with a stored ZWL salary or rate, refuses the run with "It looks like
// you have already converted ZWL to ZIG" and nothing changed. q1flag84 is "Y" after the run.
//
// Each is one repair run (repairs/repairrun.h): whole or nothing, the company in every statement.
#include "repairs/repairrun.h"

#include <QString>
#include <functional>

namespace qv {

// The ZWL-to-ZWG divisor of 2024 as a number (common/convertcontrols.h has it as the text the
// statements use).
inline constexpr double kZigDivisorRate = 2498.7242;

struct ConversionResult {
    int employees = 0;
    double rate = 0;   // the rate divided by
};

RepairOutcome converttousd(ConversionResult* result = nullptr);
// `afterEmployee` (tests) is called with the count of employees written so far.
// Over the employees of `range` (the screen's pay-point and employee ranges).
RepairOutcome converttozwg(ConversionResult* result = nullptr, const std::function<void(int)>& afterEmployee = {},
                           const StaffRange& range = {});

} // namespace qv
