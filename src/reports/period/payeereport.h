#pragma once
// Report 57 of the Common Reports, "Current Payee Report" (Tqvqdpayee): the people the period's
// net pay goes to, in the alphabetical order of the payee index (QVALPHA): the payee's name, the
// employee paid through him, the account, the payee's ID number, whether the account is the
// employee's own ("Yes"), another employee's ("Other") or a non-employee's ("No"), the cell number
// and the net pay; the count and the total.
//
// The record check (addpayeeindex, reports/common/commonrecords.h) skips cash and cheque employees and
// those not paid by the chosen method, and writes the payee row of an employee with a net pay
// above 0 (the run empties this company's payee rows first).
#include "reports/engine/engineframe.h"

namespace qv {

inline const QString kPayeeTitle = QStringLiteral("Current Payee Report");

class PayeeForm : public LayoutForm {
public:
    PayeeForm();
    void open();   // this company's payee rows in key order
    int rowCount() const;
};

// The opener and preparer: printed or spreadsheet. True when the report went out.
bool printpayee();

} // namespace qv
