#pragma once
// The short payslip record QVPAYLINE: six earnings lines and eleven deduction lines with short
// (12-character) descriptions, the payment method and the receiving account. The standard form
// for payslip kinds "Y", "M", "N"; the two-column form for kind "T" (earnings lines 11 to 20); and
// deduction lines 11 to 13 of the QVPAYDEDN copy for the payslip setting "P".
#include <QString>

namespace qv {

void writepayline();
void writepaylinewide();
void writepaylinededn();

inline const QString kSundry = QStringLiteral("Sundry");
inline const QString kOtherDedns = QStringLiteral("Other Dedns");
inline const QString kSundryDedns = QStringLiteral("Sundry Dedns");
inline const QString kNegativePay = QStringLiteral("Negative Pay");
inline const QString kPaylineError = QStringLiteral("Payline Posting Error Employee Number ");

} // namespace qv
