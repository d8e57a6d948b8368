#pragma once
// The 2025 PAYE adjustment rows rebuilt once per company: for every updated period of tax year
// 2025 whose company total holds an adjustment, each employee's other deductions of the period in
// QVTRAN are compared with the employee's ordinary year-to-date deductions of that period, and the
// difference is posted as deduction 131 (ZWG, sequence 43) or 132 (US$, sequence 44) with the same
// amount in QVTRAN t1zwgadjust / t1usdadjust. The settings switch q1flag98 becomes "G" at the end,
// so the pay-run menu runs it once. Everything is one run: a failed post is reported and nothing
// of the fix is kept (q1flag98 then stays as it was, and the fix runs again next time).
#include <QString>

namespace qv {

// The whole fix (the deduction codes' US$ flags, dednusd, loaded by f60readdedn first).
void n710adjustmentfix();
// The 2025 company totals' PAYE adjustments (c7zwgadjust, c7usdadjust of pay point "999") of every
// period that has a company-total row, summed again from the employees' code-131 and code-132
// year-to-date rows of the period (0 where there are none). Whole; joins the caller's run.
void n730fixcotots();

// One PAYE adjustment row of employee `number` for tax year 2025 and the current period
// (c2period), through the fix's row writer: code 131 (sequence 43) or 132 (sequence 44) with
// `amount` to the cent, inserted when absent, edited when different, removed at 0, and the
// employee's QVTRAN t1zwgadjust / t1usdadjust of the period set to it; pay must then be generated
// again (p7flag87 "N"). Whole; joins the caller's run; a failed post, an unknown employee or
// another code throws DbError and keeps nothing.
void n740postytddedn(const QString& number, int code, double amount);
// The ZWG adjustment (code 131) of the employee in the current period.
void n739fixperiod(const QString& number, double amount);

// The amount a side posts: the QVTRAN figure less the year-to-date sum, plus the code's existing
// adjustment sum when the period had adjustment rows before, to the cent.
double adjustmentAmount(double tranFigure, double ytdSum, double existing, bool hadAdjustments);
// True for the deduction codes that count in the year-to-date sums: everything but 81-98,
// 113-118 and 124-128 (85, 87 and 114 do count), 100 and 111.
bool countsInAdjustment(int code);

inline const QString kYtdDednPostError = QStringLiteral("qvytddedn Posting error. Employee ");
inline const QString kTranPostError = QStringLiteral("qvtran Posting error. Employee ");

} // namespace qv
