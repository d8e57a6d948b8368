#pragma once
// "Loan Transaction Report" (Tqvqylntran, report 1) and the loan transaction file for re-input
// (report 2): the employees' loans with their transactions of a range of pay periods of a tax year,
// per pay point, employee and loan.
//
// The run marks the employees of the tax year within the pay-point and employee range in the
// work rows (workrowframe.h, one transaction). An employee is marked when any loan it takes has a
// transaction (amount not 0) in the period range. A loan is taken unless it was paid up in another
// tax year, it has no amount and transactions are not printed, or a specific loan code is chosen
// and the loan has another one. Balances, repayments and paid-up states are worked out in memory
// (loanFigures: the balance after the standing repayment, as the pay run stores it): no loan or
// loan transaction is written. Every read is one grouped statement for the company.
//
// Printed loans of a marked employee: outstanding ones, with "Include Paid Up Loans" also those
// paid up in the tax year; with a specific code and transactions printed, only that code's.
//
// The re-input file is read back by the loan-transaction import, in its field order: pay point,
// description, number, surname, loan number, key date "yyyy/mm/dd" (as stored), amount, type,
// reference, period, tax year, description, comment, then the loan code.
#include "reports/engine/workrowframe.h"

#include <QString>

namespace qv {

class Progress;

struct LoanTransOptions {
    int reportno = 1;               // 1 the report (preview, PDF, spreadsheet); 2 the re-input file
    int year = 0;                   // the tax year (the current one)
    int fromperiod = 0, toperiod = 0;
    bool paidUp = true;             // "Include Paid Up Loans"
    bool transactions = true;       // "Print Transactions"
    bool specific = false;          // "Print Specific Loan Type"
    int code = 0;                   //   the chosen loan code
    bool employeeTotals = false;    // "Print Employee Totals"
    bool newPage = false;           // "Change Page for New Pay Point"
    FrameOptions ranges;            // pay points and, within one, employees
};

struct LoanTransResult {
    bool ran = false;
    int read = 0;       // "Records Read"
    int marked = 0;     // "Employees to Print"
    int loans = 0;      // loans printed
    int lines = 0;      // transaction lines printed
};

// "LoanTrans <year> Per <from>[ to <to>]<filedate>" without the company code.
QString loanTransTitle(const LoanTransOptions& o);

// The marking run. False when it failed (reported; nothing kept).
bool runLoanTransactions(const LoanTransOptions& o, LoanTransResult& out, Progress* progress = nullptr);

// The layout of `printmode` ("P"/"F" the printed one, "E" the spreadsheet of report 1 or the
// re-input file of report 2) filled from the marked work rows and the company's loans.
rep::LayoutPtr loanTransLayout(const LoanTransOptions& o, const QString& printmode, LoanTransResult* counts = nullptr);

// The layout sent to ctx().printmode's output under the current file name. True when it went out.
bool printLoanTransactions(const LoanTransOptions& o, LoanTransResult* counts = nullptr);

// The two together (the screen's run).
bool loanTransPreview(const LoanTransOptions& o, LoanTransResult& out, Progress* progress = nullptr);

// "Current Loan Interest Transactions" (Tqvqkloanint): the interest transactions (type "I") of the
// current period, or of every period of the viewed tax year, per pay point, employee and loan. An
// employee is marked when a loan of his with a balance above 0 (of the chosen code, when one is
// chosen) has such a transaction; only those loans print. "Loans Printed" counts loans.
struct LoanInterestReportOptions {
    int year = 0;                   // the viewed tax year
    int period = 0;                 // the current period (all periods: not used)
    bool allPeriods = false;        // "Print All Periods"
    bool specific = false;          // "Print Specific Loan Code"
    int code = 0;
    bool newPage = false;
};

struct LoanInterestResult {
    bool ran = false;
    int read = 0, marked = 0;
    int loans = 0, lines = 0;
};

bool runLoanInterest(const LoanInterestReportOptions& o, LoanInterestResult& out, Progress* progress = nullptr);
rep::LayoutPtr loanInterestLayout(const LoanInterestReportOptions& o, LoanInterestResult* counts = nullptr);
bool printLoanInterest(const LoanInterestReportOptions& o, LoanInterestResult* counts = nullptr);
bool loanInterestPreview(const LoanInterestReportOptions& o, LoanInterestResult& out, Progress* progress = nullptr);

} // namespace qv
