#pragma once
// "Loans Report" (Tqvqgloanded; reports 153 and 2): the employees' loans by pay point, one line
// per loan: number, dates, code and description, original amount, deductions and journals to date,
// the current deduction and the balance. The current mode lists by the print option, the historic
// mode the loans outstanding as at a chosen period. ZWG and US$ loans print in separate column
// sets when both occur.
//
// The report writes nothing but its work rows: the loan lines (print mark, currency, the eight
// amounts; balance, repayment and paid so far from the non-writing loan routine) are held with the
// run, never posted to the loans or the employees.
#include "reports/engine/workrowframe.h"

namespace qv {

class Progress;

struct LoansReportOptions {
    QString loanoption = QStringLiteral("J");   // "J" deductions, "A" outstanding, "N" outstanding no deduction, "M" negative
    bool historic = false;                      // callmode "P"
    int year = 0, period = 0;                   // historic: as at this period of this tax year
    bool includeCurrent = true;                 // "Include Current Deduction"
    bool clearedToo = false;                    // "Print if Cleared after Current Dedn"
    double minbalance = 0;                      // "Minimum Balance"
    int code = 0;                               // "Print Specific Loan Code": the code, 0 every code
    QString codedesc;
    bool includeAbsent = false;                 // "Print Absent Employees"
    bool newPage = false;
    FrameOptions ranges;                        // the pay-point range (every pay point when empty)
};

struct LoansReportResult {
    bool ran = false;
    int read = 0, employees = 0, loans = 0;
    QString loanmix = QStringLiteral("X");       // "X" none, "N" ZWG only, "Y" US$ only, "B" both
};

// Whether the viewed period uses two currencies.
bool loansBothCurrencies();
// "lndedns", "lnbal", "lnbal nodedns" or "negative"; " Hist"; " Both" or " Single"; " <code>";
// the file date (the company code goes before it).
QString loansReportTitle(const LoansReportOptions& o);

bool runLoansReport(const LoansReportOptions& o, LoansReportResult& out, Progress* progress = nullptr);
rep::LayoutPtr loansReportLayout(const LoansReportOptions& o, const QString& printmode);
// The run and its output to ctx().printmode; with nothing printed "There are no records to Print /
// Output" is shown and nothing is written. True when the report went out.
bool loansReportOutput(const LoansReportOptions& o, LoansReportResult& out, Progress* progress = nullptr);

inline const QString kNoLoanRecords = QStringLiteral("There are no records to Print / Output");

} // namespace qv
