#pragma once
// "Current Net Pay" (Tqvqknet): the employees of the current pay run with their net pay, per pay
// point, in the local currency and, in the two-currency modes, in US$. The form is never shown: the
// Common Reports run of report 48 (net-pay kind "N" the current net pay, "T" the non-transferable
// amounts) marks and filters the pay-master rows and the pay points, then printnetpay() fills the
// layouts from those rows and sends them out; the month-end set does the same.
//
//   QuickRep1  printed: "Pay Point" groups, a line per employee (number, surname, first name, start
//              date, grade, job, bank account, ID number, net pay, US$ net pay), "Employees Printed"
//              and "Pay Point Totals" per pay point, "Company Totals" and the end line.
//   QuickRep4  spreadsheet: a title line, a heading line, a line per employee, a totals line.
#include "reports/engine/engineframe.h"

#include <memory>

namespace qv {

class Tqvqknet : public LayoutForm {
public:
    Tqvqknet();
    // Reads the rows: the pay points of the data module's pay-point list (as the run filtered it)
    // and, under each, the pay-master rows of the run's filter with the employee's master, dates and
    // month-to-date rows.
    void open();
    int rowCount() const;
};

struct NetPayForms {
    std::unique_ptr<Tqvqknet> qvqknet;
};
NetPayForms& netpayforms();
Tqvqknet& createqvqknet();

// The preparer (prepnetpay): captions and switchable items by the net-pay kind, the payment
// method and the currency mode, the printed or spreadsheet layout handed to n114pdatehds. Frees the
// form after the output. True when the report went out.
bool prepnetpay();
// The opener of report 48 (scope "C"): creates the form and runs the preparer.
bool printnetpay();

inline const QString kNetPayTitle = QStringLiteral("Current Net Pay");

// The Common Reports run's rule of the non-transferable net pay (report 48): the employee of the
// payment method who is paid in cash, below the minimum bank amount or without an account, and why.
void paymentrule();

// The Common Reports run's opener of report 48: the non-transferable amounts say whether the cash
// staff were taken ("Include Cash Staff").
bool netpayopen();

} // namespace qv
