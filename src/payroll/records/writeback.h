#pragma once
// The write-back of an employee whose pay has been worked out: the NSSA insurable earnings of the
// period, the employee master record (QVMASTER) as the run rewrites it, and the order in which the
// master, month-to-date, pay-master and money records are posted.
//
// Order (writeback): insurable earnings; start and end dates normalised; an employee who is not
// current gets the short master write; a current one the month-to-date record (pay runs, call mode
// "C") and then the master record; the pay-master row (not for "99999"); for a current employee the
// money record, rounded first.
//
// The month-to-date record, the net-pay payment and the payslip's leave, loan and bank lines are
// routines of their own that the run's wiring installs here under these names:
//   "writemtd"          the month-to-date record
//   "shortmtd"          the short month-to-date update (call mode "P")
//   "netpaypayment"     the payment analysis and posting of the net pay
//   "payslipextralines" the leave, loan and bank lines of the payslip
// A routine that is not installed stops the run (PayStepMissing), so nothing half-written is kept.
#include <QString>
#include <functional>

namespace qv {

void installWriteBackCall(const QString& name, std::function<void()> routine);

// The whole write-back of the employee in hand (the run's writeback step).
void writeback();
// The current employee's master record. False (and the failure noted) when the post fails.
bool writemaster();
// The master record of an employee who is not current: name, grade, leaver code, flags.
bool writeleavermaster();
// The net pay to the cent for the coinage (payemp().coinagenet); for an employee whose status is
// "N", the cash paid to him in the period (his cash advances, paygen().cashpaid) added to the pay
// point's and the company's cash paid (payrun().pptcashnet).
void employeecashtotals();
// NSSA insurable earnings of the period (payemp().insurable): the ceiling per period times the
// periods the pay covers (leave periods paid in advance + 1) when that is above 0 and below the
// net salary less short time; else the net salary less short time, or 0 when that is negative.
void insurableearnings();
// A full run starts the bank amount (M1BANKAMT) of every employee of the company who receives net
// pay (no master employee of his own) at 0, once per walk, before any pay of the walk is posted;
// with p7flag99 other than "Y" nothing is done.
void clearreceiverbankamts();

inline const QString kMasterPostError = QStringLiteral("Master File Posting Error Employee Number ");

} // namespace qv
