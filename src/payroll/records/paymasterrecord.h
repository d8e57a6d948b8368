#pragma once
// The pay master of the current period (QVPMASTER): one row per employee and pay point with the
// names, bank details, payment methods and the period's pay totals that the payslips, net-pay
// listings, bank and cash reports and the pay update read. Written by the run for every employee
// it reaches (not "99999") and by the payslip-master rebuild.
#include <QString>

namespace qv {

// The row of the current employee (c2comp, m1ppt, m1number), located without regard to case;
// edited when present, inserted when missing. P5GRADE holds the employee's grade, right-justified
// in six characters, as every reader prints it. False (and the failure noted) when the post fails.
bool writepaymaster();
// Basic-from-net mode: T1GROSS (country "Zam" only) and T1SALARY of the employee's QVTRAN row of
// the last updated period into payemp().lastgross / lastsalary; nothing when there is no row.
void readlastgross();

// The medical aid paid in the period (ZWG: employee, employer and dependants), M1MEDAIDPAY.
double medicalaidpaid();

// "Qvpmaster Posting Error Employee Number "
inline const QString kPmasterPostError = QStringLiteral("Qvpmaster Posting Error Employee Number ");

} // namespace qv
