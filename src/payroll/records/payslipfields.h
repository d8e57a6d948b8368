#pragma once
// The payment and payslip steps of the pay run: the payment-method texts, the printed description
// of every earnings line, the rounding line, and the order in which the employee's payslip records
// are written (QVPAYALLOW payslipallow.h, the deduction lines and QVPAYDEDN payslipdedn.h, QVPAYLINE
// paysliplines.h).
//
// Parameterless, as the run is: the employee is the context's current one (c2comp, m1number, the
// currency switches zwgonly, usdmode, bothmode, mixmode, pcentmode, the settings and parameter
// switches), the payslip line table is payemp().earnlines, the payslip kind linesregs().payslipkind,
// and the texts and sums the steps leave are the payslip block of payemp() (payrun.h).
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace qv {

class Table;

// The payment step: payment-method texts, line descriptions (ordinary run), the allowance record
// for payslip kinds "T", "B", "M" (or callmode "P"). An employee worked on his own has his payslip
// rows of this company cleared first, so that nothing of an earlier working survives.
void makepayment();
// The printed description of payslip lines 1 to 20 (payemp().printdesc), at most 20 characters.
void makelinedescriptions();
// The payslip step: line limits, the four sums cleared, the rounding line, the deduction lines,
// the short payslip record, and the employee added to the payslip list when he is paid in US$.
void makepayslip();

// The employee's QVPAYALLOW, QVPAYDEDN, QVPAYLINE and QVTMASTER rows of this company deleted.
void clearemployeepayslips();

// Writes the current employee's row of a payslip table (prefix "P3" for QVPAYALLOW and so on): the
// row is changed when it exists, else inserted with the company and employee as its key. Values are
// bound; texts are cut to their column. The data module's component of the table is refreshed.
// Throws qv::DbError when the row cannot be written.
using RowFields = std::vector<std::pair<QString, QVariant>>;
void writeemployeerow(const QString& table, const QString& prefix, const RowFields& fields, Table* component);

// The employee who receives this employee's pay (m1masterman, neither empty nor "99999"): his bank,
// branch and full name from QVMASTER, the account being this employee's m1masteracnt.
struct PayReceiver {
    bool found = false;
    int bank = 0, branch = 0;
    QString account, fullname;
};
PayReceiver payreceiver();
// "On " + the leave kind + " Leave Until " for a leave flag other than "H" and blank, else "".
QString returnfromleavetext(const QString& leaveflag);

inline const QString kRoundUp = QStringLiteral("Round Up");
inline const QString kRoundDown = QStringLiteral("Round Down");
inline const QString kRoundAllow = QStringLiteral("Round Allow");
inline const QString kBenefitSuffix = QStringLiteral("-Ben");

} // namespace qv
