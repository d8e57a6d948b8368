#pragma once
// The earnings pass of the pay run: the employee's 20 earnings slots turned into the earnings of
// the period. The leave steps (leave allowance days, pro-rata leave, cash in lieu of leave), then
// each slot rounded, priced by its type letter, split between ZWG and US$, added into the
// employee's earnings totals, entered as a payslip line (payemp().earnlines) and into the control
// accumulators (controlaccum.h).
//
// Parameterless, as the run is. The line in hand, the line table and the totals are the earnings
// block of payemp() (payrun.h); the employee's currency state is the context's (zwgonly, usdmode,
// bothmode, pcentmode) with the run's paycurrency and linecurrency (paygen()).
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// The money-record and leave-due reads that the pass starts with (the money record's step of the
// run); a pass whose readers are not installed stops the run (PayStepMissing) and keeps nothing.
struct EarningsReaders {
    std::function<void()> readmoney;      // the money record of the employee (callmode "C" only)
    std::function<void()> readleavedue;   // the leave due of the employee
};
EarningsReaders& earningsreaders();

// The stored lines of code 91 the run of the session did not pay: code 91 is paid only as the
// service allowance (the company's Service Allowance switch on, an employee with Deduct NEC and a
// completed year of service), so any other such line is left out of the pay and off the employee's
// lines; the run names each one when it has committed. "<number> <surname>: code 91 <amount>".
QStringList& unpaidServiceLines();
void noteUnpaidServiceLine(const QString& number, const QString& name, double amount);
inline const QString kUnpaidServiceLines =
    QStringLiteral("These lines of code 91 were not paid and have been taken off the employees' lines: code 91 is paid only as the "
                   "Service Allowance (the company's Service Allowance switched on, an employee with Deduct NEC and a completed "
                   "year of service):\n");

void calcearnings();
void earningslines();
void clearlines();
void splitline();
void slottotals();
void addearningsline();
// Prices the line in hand by its type letter: leave lines ("C", "L") at the leave rate, overtime
// ("O") from the overtime rates, days ("D", "U") at the employee's rate, others at the code's rate.
void allowancerate();

inline const QString kOtherIncome = QStringLiteral("Other Income");
inline const QString kRerunBelow181 = QStringLiteral("Please rerun with all Allowance codes < 181");

} // namespace qv
