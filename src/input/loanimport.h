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
// have, and a transaction whose key already exists outside the tax year and period range being
// replaced. Lines without a pay point, its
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

} // namespace qv
