#pragma once
// The currency values of one year-to-date allowance or deduction line: whether it counts as US$,
// its US$, ZWG and ZiG parts, and the restatement of a 2024 ZWL amount in ZiG.
//
// The routines are parameterless like the other rules. Inputs: the line's period (viewperiod),
// code (allowcode or dedncode) and stored amount (rowamount, and linevalue for the line rules);
// the period tables of the viewed year (periodcurrency, periodprezig: "Y" while a 2024 period was
// still paid in ZWL, periodusdlrate: the leave-rate currency, "U" for US$), the per-code tables
// (allowtypes, allowusd, dednusd, allowmoney / dednmoney: a code's US$ flag per period, "X" where
// it was not used), the employee's US$ periods (payemp().usdperiod, b31anyusd) and the boundary
// of the US$ codes (payrun().usdallowfrom). Results: payemp().y1money, lineusdflag, linenstamt,
// justamt, rtgsamt, linezwgamt, linezigamt, zwgonlyamt, zwgmixamt.
#include <QString>

namespace qv {

// Rewrites the US$ split of every QVYTDALLOW row of the current employee's viewed year in periods
// 0 to toperiod (y1justrtgs, y1rtgsamt, y1nstamt, y1usdflag), in one run: every row or none.
// False when the rows could not be written (the operator has been told).
bool e177convertytdallow();
// The current employee located (e51locatemaster), ytdmode "Y", e177convertytdallow, then QVALLOW
// unfiltered. False when the employee is missing or the rewrite failed.
bool e175posnytdallow();
// y1money: whether the line counts as US$.
void e180usedus();
// justamt, rtgsamt, linenstamt: the line's amount split by its period's currency.
void e178usdvalues();
// The currency flag of an allowance line in its period and its US$, ZWG and ZiG amounts.
void e190allownstflag();
// The same for a deduction line; a 2024 ZWL amount is restated at the fixed ZiG rate of the
// changeover, and the period's own rate (c3zigrate) is left as it is.
void e195dednnstflag();

// A 2024 ZWL amount restated in ZiG for the reports. Both results start as copies of the two
// inputs; when the period of viewperiod was still paid in ZWL in tax year 2024 and the rule of
// the routine applies, both become cents(amount1 / 2498.7242). `usdflag` is the line's US$ flag
// ("Y" a US$ line). The period's own rate (c3zigrate) is left as it is.
void b33convertallrtgs(const QString& usdflag, long double& result, long double amount1, long double amount2,
                       long double& result2);
void b34convertdedrtgs(const QString& usdflag, long double& result, long double amount1, long double amount2,
                       long double& result2);
void b34convertcomprtgs(const QString& usdflag, long double& result, long double amount1, long double amount2,
                        long double& result2);

// The ZiG rate of the 2024 changeover.
inline constexpr long double kZigChangeoverRate = 2498.7242L;

} // namespace qv
