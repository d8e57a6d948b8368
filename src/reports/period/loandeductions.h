#pragma once
// Report 34 of the Common Reports, spreadsheet only ("Current Loan Deductions", Tqvqdlntran):
//
//   scope "C"  the current loan deductions: a line per loan whose balance and repayment, worked
//              out from the loan and its transactions as the pay run stores them, are both above
//              0: pay point, description, number, surname, first name, loan number, loan date,
//              deduction and balance. With "Excel Pay Point Totals" the description is left out
//              and the deduction follows the pay point.
//   other      the loan transactions: a line per loan of each listed employee: number, name,
//              loan number, loan code, the code's description, loan date, interest (transactions
//              "I"), journals ("J" and "E"), deductions to date ("R"), the current deduction and
//              the balance (L6BAL once the period is updated, L6BAL - L6REPAY before).
//
// The record check (loanrecord) selects an employee at his first loan with a balance and a
// repayment above 0. Everything is read for this company by bound statements and worked out in
// memory: no loan row is written and no filter is put on the data module's loan tables.
#include "reports/engine/engineframe.h"

#include <memory>

namespace qv {

inline const QString kLoanDeductionsTitle = QStringLiteral("Current Loan Deductions");

class LoanDeductionsForm : public LayoutForm {
public:
    LoanDeductionsForm();
    // Reads the rows of the current deductions (QuickRep2) or of the transactions (QuickRep3).
    void open(bool current);
    int rowCount() const;
};

// The record check of report 34 for ctx().m1number: selects the employee (willprint "Y") at his
// first loan (in loan-number order) whose worked-out balance and repayment are both above 0.
void loanrecord();

// The opener: the layout by the scope, the version caption, the spreadsheet written. True when
// the file was written.
bool printloantran();
bool preploantran();

} // namespace qv
