#pragma once
// Back pay on raised rates: for a range of past pay periods, every employee's past salary and
// overtime valued again at his current rate, the differences put into his current earnings and
// deductions as back-pay lines (QVEARN, QVLESS through the slots of slots.h) for the next pay run.
//
// Salary: a waged company's employee gets days then x (current rate - rate then) per period, a
// salaried one current salary - salary then (never below 0 a period); in a period paid in two
// currencies the US$ salary the same way. The ZWG total goes to allowance 12, the US$ total to 80.
// Overtime (type "O" allowances with a rate multiplier other than 0 and 1) is raised by the
// period's rate increase and goes under the allowance's back-pay code; the service allowance
// (p7flag12 "Y") under the service allowance's back-pay code. Deductions: pension, NEC and union
// (82, 84, 90, 92, 94, 115) take the current amount less the amount then; any other deduction up
// to 120 the amount then raised by the period's increase; each goes under its back-pay deduction
// code. Earlier back-pay lines are cleared first, so a second run over the same range gives the
// same lines.
#include <QString>
#include <QVariantList>

namespace qv {

class Progress;

struct BackPayRange {
    int fromyear = 0, toyear = 0;
    int fromperiod = 0, toperiod = 0;
};

// The checks of the calculate button, in order: "From Year cannot be greater than To Year",
// "From Period cannot be greater than To Period" (same year only); empty when the range is fine.
QString backPayRangeError(const BackPayRange& range);

// The condition of the range on a table whose year and period columns are <prefix>year and
// <prefix>period ("t1", "y1", "y2"): one year gives the year and the two periods, several years
// every period of those years. `binds` receives the values in order.
QString backPayRangeCondition(const QString& prefix, const BackPayRange& range, QVariantList& binds);
// The same with the values written in ("t1year = 2024 and t1period >= 1 and t1period <= 3").
QString backPayRangeFilter(const QString& prefix, const BackPayRange& range);

// The increase of a rate as a fraction of the rate then, to four decimals; 0 when the rate then
// is 0 or below (no increase can be measured on nothing).
long double rateIncrease(long double ratenow, long double ratethen);
// The salary back pay of one past period: waged, days x (rate now - salary then / days to four
// decimals); salaried, salary now - salary then, 0 when negative; in cents. 0 when days <= 0.
long double salaryBackPay(bool waged, long double days, long double salarythen, long double ratenow,
                          long double salarynow);

// Fixed codes of the calculation.
inline constexpr int kZwgBackPayCode = 12;
inline constexpr int kUsdBackPayCode = 80;
inline constexpr int kMaxBackPaySlots = 100;

struct BackPayCalcResult {
    bool done = false;       // committed
    int employees = 0;       // employees read
    int posted = 0;          // employees with back-pay lines posted
    long double zwgtotal = 0, usdtotal = 0;   // salary back pay posted (allowances 12 and 80)
};

// The calculation over the range for every employee of the year, as one run: everything or
// nothing. Sets the pay-generated flag p7flag87 to "N" in the run. A failure is reported once and
// leaves the database as it was. With a progress display the run shows each employee and pauses
// 10 ms per employee.
BackPayCalcResult calcBackPay(const BackPayRange& range, Progress* progress = nullptr);

inline const QString kBackPayRunCaption = QStringLiteral("Calculate Back Pay");
inline const QString kBackPayConfirm = QStringLiteral("Are you sure you want to Calculate Backpay?");
inline const QString kFromYearLater = QStringLiteral("From Year cannot be greater than To Year");
inline const QString kFromPeriodLater = QStringLiteral("From Period cannot be greater than To Period");
inline const QString kNoBackPayCode = QStringLiteral("No Backpay code set up for allowance ");
inline const QString kNoBackPayMatch = QStringLiteral("None of the backpay codes match ");
inline const QString kBackPayFailed = QStringLiteral("The back pay could not be calculated, nothing was changed: ");

} // namespace qv
