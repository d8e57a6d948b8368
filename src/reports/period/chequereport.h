#pragma once
// "Cheque Report for Current Pay Run" (Tqvqchq): the current employees paid by cheque in the
// current pay run (payment method "Q", a net pay other than 0), by pay point and employee, with the
// count and total of the listed cheques beside the company's stored cheque control totals of the
// period (its company-total row of QVCOTOTS). Read only; previewed.
#include "reports/engine/engineframe.h"

namespace qv {

struct ChequeLine {
    QString ppt, number, name;
    double net = 0;
};

// The listed cheques, in pay point then employee order.
std::vector<ChequeLine> chequeLines();

// The layout filled (lines and the control totals of the current period).
rep::LayoutPtr chequeReportLayout();

// The report to ctx().printmode's output; true when it went out.
bool printChequeReport();

inline const QString kChequeReportTitle = QStringLiteral("Cheque Report for Current Pay Run");

} // namespace qv
