#pragma once
// The deductions pass of a current employee in the pay run: the walk over the deduction slots
// (union dues, deductions of a week of the month or of the month end, cash advances, the split of
// a deduction between US$ and ZWG and its US$ twin), the loans with the interest line, the
// severance parts and the medical expenses of the tax year; and the check of the employee's first
// deduction row that the payslip step uses.
//
// Parameterless, as the run has always been: the employee and his switches are the context's
// (ctx()), the run switches paygen()'s, the slots and the pass's totals payemp()'s (payrun.h).
//
// The pass also calls steps that other routines provide (the year-to-date deductions, the
// contributions, the medical aid, the year-to-date gross, the payslip kind and statistics counts).
// They are installed under the names below (installDeductionPassStep); a step the pass needs that
// is not installed stops the run with PayStepMissing, so a period is never worked without it.
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// ---- steps of other routines that the pass calls ------------------------------------------------
inline const QString kStepStartCounts = QStringLiteral("startcounts");             // payslip kind, statistics counts
inline const QString kStepYtdDeductions = QStringLiteral("readytddeductions");     // year-to-date deductions
inline const QString kStepZimraDifferences = QStringLiteral("zimradifferences");   // forecastpay "Y", q1flag96 "Y"
inline const QString kStepContributions = QStringLiteral("contributions");         // NSSA, pension, NEC, subscriptions ...
inline const QString kStepAlwaysContribution = QStringLiteral("alwayscontribution");   // the contribution that always runs
inline const QString kStepMedicalAid = QStringLiteral("medicalaid");               // medical aid (calls medicalexpenses)
inline const QString kStepYtdGross = QStringLiteral("ytdgross");                   // year-to-date gross

void installDeductionPassStep(const QString& name, std::function<void()> routine);
bool deductionPassStepInstalled(const QString& name);
QStringList deductionPassStepNames();

// ---- the pass --------------------------------------------------------------------------------------
// The whole pass, in order: startdeductions; ZIMRA's PAYE of the year (q1flag96 "Y"); the
// year-to-date deductions; the pays left used for tax; in an ordinary run outside a Final FDS
// period for a current employee the slots and loans and the contributions; the contribution that
// always runs; the expected pension; the severance; the medical aid unless the employee started
// late in the year or holds another job; the year-to-date gross.
void calcdeductions();
void startdeductions();
// The slot walk and, in an ordinary run outside a Final FDS period, the loans. The interest line
// of an earlier run of the same period is taken out of the slots first: the loan step makes it
// again, so a second run of the period gives the same deductions as the first.
void slotsandloans();
void deductionslots();
// One slot of the walk (slot ctx().seqno).
void deductionslot();
// The US$ twin of slot ctx().seqno: a new slot with the twin code and the slot's US$ part.
void usdtwindeduction();
// The totals by deduction type of ctx().dedncode with the amount ctx().rowamount.
void deductiontypetotals();
// Repayments and interest of the employee's loans, the interest line, the loan deductions in the
// other-deduction totals. Also called for absent staff.
void loansandinterest();
// Replaces the employee's interest line (the interest code p7intdedncode) with the interest of
// this run, as a QVLESS row and in the slots. Only rows of the interest code are replaced.
void addinterestline();
// Severance of the year: its taxable and tax-free parts.
void severance();
// Medical expenses of the tax year and of the period (QVMEDEXP), in the PAYE currency.
void medicalexpenses();
// The first QVLESS row of the employee: firstlessmark "Y" when its amount is not 0; the amount in
// paygen().firstlessamt.
void checklessrows();

// The week of the month of the period's pay date (1 to 5).
int payweekofmonth();

inline const QString kInterestOnLoan = QStringLiteral("Interest on Loan");

} // namespace qv
