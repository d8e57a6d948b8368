#pragma once
// "Current Loan Deductions by Cost Centre" (Tqvqgloancost): the loans of the current employees of
// the period (of the tax year in the year mode; with both currencies, of every employee marked for
// a recent loan) grouped by the employee's cost centre, with the current deduction and, for the
// balance options, the loan amount, the deductions to date and the balance; totals per cost centre
// and for the company, in ZWG and US$ apart when both currencies are used.
//
// Four layouts (data for the report engine): single currency portrait and two currencies
// landscape for the preview and PDF, and the two spreadsheet layouts. The totals are the engine's
// group and report sums over the printed lines, so there is no limit on the number of cost centres,
// and a loan whose employee's cost centre is not on file is printed under its code as
// "Not on file" and counted: the company totals are the lines printed.
//
// Balances are worked out as the balance routine gives them but not kept (a report writes no stored
// figures); the run keeps only its marks: L6PRINT and L6USD of each loan examined and M1FLAG1 of
// each employee walked.
#include "reports/engine/reportrender.h"

#include <QChar>
#include <QString>

namespace qv {

class Progress;

struct LoanCostOptions {
    QChar option = QLatin1Char('J');   // "J" deductions, "A" outstanding, "N" outstanding without deduction, "M" negative
    int code = 0;                      // a specific loan code (0: all)
    bool absent = false;               // "Print Absent Employees"
    bool includeCurrent = true;        // "Include Current Deduction"
    bool cleared = false;              // "Print if Cleared after Current Dedn"
    double minbal = 0;                 // "Minimum Balance"
    bool newPage = false;              // "Change Page for New Cost Centre"
    bool yearMode = false;             // the employees of the tax year rather than the period's
};

// The option texts and letters of "Print Option", in list order.
QStringList loanCostOptionTexts();
QChar loanCostOptionLetter(const QString& text);

// Whether a loan with balance `bal` and current deduction `repay` is printed.
bool selectloan(const LoanCostOptions& o, double bal, double repay);

// The screen and report title: the company's loan name (when it is not "Loan") followed by
// " Current Deductions by Cost Centre".
QString loanCostTitle();
// The file name without folder and extension (company, option, code, currencies, date stamp).
QString loanCostFileName(const LoanCostOptions& o);

struct LoanCostReport {
    rep::Document doc;
    int employees = 0;    // employees printed
    int loans = 0;        // loans printed
    int read = 0;         // employees read
};

// The run: walks, keeps the marks, fills the layout for the output mode ("P" preview, "F" PDF,
// "E" spreadsheet). False when it failed (shown; nothing kept).
bool runloancost(const LoanCostOptions& o, const QString& outputMode, LoanCostReport& out, Progress* progress = nullptr);

} // namespace qv
