#pragma once
// Month-to-date reads of the current employee, the steps of the month-to-date listing over all
// employees, and the filter conditions that leave out the leavers of earlier tax years. The pay
// frequency of the employee's pay point is e183whenpaid (common/codereads.h); the leaver code
// itself is z45checkexemp (payrules_basic.h).
#include <QString>

namespace qv {

// The employee's QVMTD row (c2comp, m1number) into the month-to-date registers and mtdcompany
// (the employer's share); foundflag := "Y". No row reads as zeros.
void f11readakmtd();
// m2negall and m2roundall of the employee's QVMONEY row; 0 when the employee has none.
void f12readmoney();
// One employee of the standard-deductions listing: a current employee of the chosen council (or
// any current employee when staffscope is "Y") is read, allocated and, when marked, written to
// the summary row; the pay-master step (f20pmaster) follows in every case.
void f10readstd();
// The earnings check of the listing: yesflag "Y" (and markcount + 1) when one of the employee's
// QVEARN lines holds the chosen allowance code with an amount.
void f13readearn();
// The eight amounts of the summary row from the month-to-date values; the employee is marked for
// printing when any is not 0.
void f15allocate();
// The deductions step of the listing: nothing to do.
void f14readless();
// filtertext extended with the conditions that leave out m1exemp (z44mexemp) or p5exemp
// (z43exemp) codes of the years before the viewed tax year.
void z44mexemp();
void z43exemp();
// The condition alone, for a field name and a tax year (" m1exemp <> '4' and m1exemp <> '5'").
QString earlierLeaversCondition(const QString& field, int viewyear);

} // namespace qv
