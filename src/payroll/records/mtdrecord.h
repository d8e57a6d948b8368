#pragma once
// The month-to-date record of the period (QVMTD, one row per employee): the employee's pay result
// as the payslips, period reports, control totals, exports and the pay update read it.
//
// The write-back of a current employee in a pay run calls mtdprepare (installed as "writemtd"):
// it builds the month-to-date working values (payemp().mtd) from the calculation registers, works
// the WCIF and employer levies (mtdlevies), zeroes the contributions that a non-monthly company
// takes at month end, rounds, writes the row and adds the employee into the pay-point control
// accumulators (controlaccum.h). The payslip call mode uses the short update (writemtdshort,
// installed as "shortmtd").
//
// Sources of the figures besides the obvious ones: the year's medical aid is the sum of the
// employee's QVTRAN rows of the tax year up to the last updated period; the pension working
// amounts the manpower-development base takes are the pension deductibles of the statutory step
// (pendedzwg, pendedusd); the payslip markers of the printed gross, net and total deductions are
// the employee's payslip kind (usdslip) and his US$ pay mark (usdearn).
#include <QString>

namespace qv {

// The month-to-date working values to 0 (the start of every employee).
void clearmtdvalues();
// The employee's working values of the run cleared: the year's tax-free bonus limits
// (bonuslimits) and the month-to-date working values.
void clearworkvalues();

// Working values, levies, month-end zeroing, rounding, the row, the control accumulators.
void mtdprepare();
// WCIF pay and levy, manpower-development and standards bases and levies of the employee, added
// to the pay point's totals (payrun().ppt...).
void mtdlevies();
// Every month-to-date working value and the rounding amounts to cents.
void mtdround();
// The pay periods the employee's pay covers, whose contributions it is charged: his leave periods
// paid ahead + 1 in an ordinary run outside a Final FDS period, else 1.
long double periodscovered();
// The employee's row written afresh: an earlier row of the employee is deleted first, so a second
// working of the same employee never leaves figures of the first. False (and the failure noted
// for the run) when the post fails.
bool writemtd();
// The short update of the last updated period: the salary, gross, deductions, PAYE, net and the
// contribution (of every period covered, as deducted) and name fields of the existing row; a
// missing row is inserted.
bool writemtdshort();

// The control-stage levies of one pay point (ctx().pptindex): its WCIF pay, levy bases and the
// levies its employees' records added up, handed to the control totals (controllevies).
void pptlevies();

// "Qvmtd Posting Error Employee Number "
inline const QString kMtdPostError = QStringLiteral("Qvmtd Posting Error Employee Number ");

} // namespace qv
