#pragma once
// The deduction side of the employee's payslip. The payslip step builds the payslip deduction line
// list (linesregs().dednlines, earninglines.h): PAYE and its adjustments, the contributions (NSSA,
// pension, NEC, medical aid, union, loans, funeral insurance), negative pay, the employee's own
// deduction slots and savings, each amount also added into the control accumulators; the
// write-back copies the list into the employee's QVPAYDEDN row, a ZWG block (lines 1 to 10) and a
// US$ block (11 to 20), with the leave, loan, return-from-leave, bank and payee fields.
//
// Bounds: ZWG lines past the payslip's line limit go to the deduction overflow ("Other Dedns"); a
// US$ line that finds no list entry goes to the further overflow sum (payemp().extraoverflow). In
// the record each block keeps its lines while they fit and sums the rest on its last line ("Sundry
// ZWG", "Sundry US$"), so the ZWG lines never run into the US$ block.
//
// Deduction codes 191 to 499 count as US$ codes (dednusd "Y") from the first employee on.
#include <QString>

namespace qv {

void buildstatlines();
void buildcontriblines();
void buildslotlines();
// The list copied into QVPAYDEDN (changed, or inserted when absent); for the payslip setting
// p7flag68 "P" also deduction lines 11 to 13 into QVPAYLINE. A failed write is noted as a failure
// of the employee ("Paydedn Posting Error Employee Number ...").
void writepaydedn();
// dednusd of codes 191 to 499 set to "Y".
void markusddedncodes();

// The record lines of the last copy (entries 1..20), read by the short payslip's lines 11 to 13.
struct PaydednRecord {
    int code = 0;
    double amount = 0;
    QString desc;
};
const PaydednRecord& paydednrecord(int line);

inline const QString kSundryZwg = QStringLiteral("Sundry ZWG");
inline const QString kPaydednError = QStringLiteral("Paydedn Posting Error Employee Number ");

} // namespace qv
