#pragma once
// The end of a full pay run: the run's own settings stored back into the company's parameter
// record (QVPARAM) and settings record (QVQUEST); and the arrears of an employee added into the
// company totals when arrears are kept (p7flag114 "Y").
#include <QString>

namespace qv {

// The step "runendposting" of the run's end. QVPARAM: the last end-of-period date, "G" as the
// generation mark, the period counter of a full run, the levy switches the operator turned on, the
// printed marks of the all-allowances and all-deductions reports cleared after a generated run,
// the payslip type "B" for two-currency companies. QVQUEST (sequence "0", when there is one): the
// run's settings switches. A QVPARAM row that cannot be written is listed with the run's failures,
// so the run is undone whole.
void postparameters();

// The employee's arrears: brought forward from the history, paid now (m1pdnow), carried forward
// (brought forward - paid now + this period's net pay) and the master record's arrears (m1arrears)
// added at the employee's pay point; the brought-forward figure is stored as m1outstbal.
void addarrears();
// The arrears figures of the employee with `netpay` as this period's net pay: the arrears start,
// the history's balance brought forward, the amount paid now (m1pdnow), the master record's
// arrears (m1arrears) and the balance carried forward.
struct ArrearsFigures {
    double broughtforward = 0, paidnow = 0, arrears = 0;
    long double balance = 0;
};
ArrearsFigures arrearsfigures(double netpay);

// The rules of the parameter record (no database).
struct RunEndFlags {
    QString p7flag37, p7flag57, p7flag35, p7flag36, p7flag68;
};
struct RunEndInput {
    RunEndFlags stored;              // as the parameter record holds them
    QString mandev, stds;            // the screen's "Yes" / "No"
    QString p7flag87, p7flag122;
};
RunEndFlags runEndFlagsOf(const RunEndInput& in);

inline const QString kQvparamPostingError = QStringLiteral("Qvparam Posting Error ");

} // namespace qv
