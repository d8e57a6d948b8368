#pragma once
// "Import Loan Transactions": the loan transactions of a range of periods of a tax year replaced by
// the lines of a comma-separated file (two heading lines, then one transaction a line: pay point,
// its description, employee number, surname, loan number, key date "yyyy/mm/dd", amount, type,
// reference, period, tax year, description, comment), or only deleted ("Just Delete"); then every
// loan's balance is worked out again.
//
// The file runs through the import frame (importrun.h): read whole and checked before anything is
// written. It is refused, naming each line, for an amount that is not a plain number, a type other
// than "J", "E", "R", "I", a key date that is not a date, a loan the employee (on file) does not
// have, a transaction whose key already exists outside the tax year and period range being
// replaced, and a second line of one transaction (employee, loan, date and type). Lines without a pay point, its
// description, an employee number or a surname are skipped and listed. Employees not on file are
// asked about before anything is written and created in the same transaction (they have no loans
// yet, so their lines are listed as skipped). The delete, the writes, the balances and the
// pay-generated flag (P7FLAG87 "N") are one qv::RunTransaction under the major-run lock.
#include <QString>
#include <QStringList>

namespace qv {

class Progress;

enum class LoanImportMode { Ytd, Current, Journals };

struct LoanImportOptions {
    LoanImportMode mode = LoanImportMode::Ytd;
    bool justDelete = false;
    int taxyear = 0;
    int fromperiod = 1, toperiod = 1;   // in "Current" mode only the last period counts
    QString paydate;                    // pay date of the last period, "dd/mm/yyyy" ("Current" mode)
    QString path;                       // the file
};

struct LoanImportResult {
    QStringList refused;    // "Line n: ..." when the file was refused
    QStringList skipped;    // "Line n: ..." lines passed over
    int written = 0;
    int deleted = 0;
};

// The question asked before the run.
QString loanImportQuestion(const LoanImportOptions& o);

// The run. True when committed; a refusal or failure has been shown and nothing is kept.
bool importloantransactions(const LoanImportOptions& o, LoanImportResult* result = nullptr, Progress* progress = nullptr);

// "Adjust Loan Deductions": for one period of the company's tax year, each employee's loan
// deduction of that period (year-to-date deduction row 18) spread again over the employee's loans
// as repayments, when the loans' repayments of the period before add up to it (compared to the
// cent). Each loan's previous repayment is kept in L6OLDAMT. A period without a pay date in the
// calendar is refused (its repayments would have no key date). The changed employees' balances are
// worked out again and the pay is marked not generated (P7FLAG87 "N"): one qv::RunTransaction
// under the major-run lock. True when committed.
struct LoanAdjustResult {
    int adjusted = 0;   // employees whose deduction was spread again
    int left = 0;       // employees with a deduction whose previous repayments do not add up to it
};
QString loanAdjustQuestion();
bool adjustdeductions(int period, LoanAdjustResult* result = nullptr, Progress* progress = nullptr);

} // namespace qv
