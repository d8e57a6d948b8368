#pragma once
// The earnings side of the employee's payslip: one QVPAYALLOW row with up to 20 allowance lines in
// two blocks (lines 1 to 10 in ZWG, 11 to 20 in US$ when the payslip carries US$ amounts), the
// overtime, housing, transport and automatic-allowance totals and both payment-method texts.
//
// A line of the payslip line table (payemp().earnlines) takes one record line, or a US$ half (code
// plus 220; 95 keeps 95) and a ZWG half. The lines of each block are counted as the walk makes
// them: while they fit, every one keeps a line of its own; when more come, the first nine keep
// theirs and the rest are summed on the block's last line ("Sundry Allow" / "Sundry US$"), so no
// amount is lost and no block runs into the other.
#include <QString>

namespace qv {

// The row written (changed, or inserted when absent). A failed write is noted as a failure of the
// employee ("Payallow Posting error Employee Number ...").
void writepayallow();
// The number of lines of the payslip line table the row walks for the current employee: 20 on the
// twenty-allowance payslip (and for the bordered kind in both currencies), else 10.
int payallowWalk();
// The same for an employee of the payslip kind `kind`: the rule of both pay runs.
int payallowWalk(const QString& kind);

inline const QString kSundryAllow = QStringLiteral("Sundry Allow");
inline const QString kSundryUsd = QStringLiteral("Sundry US$");
inline const QString kPayallowError = QStringLiteral("Payallow Posting error Employee Number ");

} // namespace qv
