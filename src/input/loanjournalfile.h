#pragma once
// The loan transaction journal of a tax year as a comma-separated file ("Journal Transaction CSV
// File", the file "<company>LoanJnl.<ext>"): per employee with counted loans his initial loan (the
// original amounts and every transaction dated before the year), the transactions of each month
// of the year, their total and the loans' balances; a last line with the company totals.
//
// The loans' balances are worked out again first (and written to the loans) in one
// qv::RunTransaction under the major-run lock; only after that commits is the file written, under
// a temporary name in the same folder and then moved over the old file, so a failure never leaves a
// half file or changes a loan without the file. A value holding the separator is written in double
// quotes. The file is in code page 1252 with CR LF line ends, as the other spreadsheet outputs.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

class Progress;

struct LoanJournalOptions {
    int taxyear = 0;
    QString fromppt, toppt;        // pay-point range (empty: all)
    QString fromemp, toemp;        // employee range (empty: all)
    int code = 0;                  // one loan code (0: all)
    QDateTime runOn;               // the "Run on" stamp
};

struct LoanJournalRow {
    QString ppt, pptdesc, number, name;
    double initial = 0;
    double months[12] = {};
    double total = 0;
    double balance = 0;
};

// The rows of the employees with counted loans, in pay-point and employee order (balances worked
// out again and committed). False when the run failed (shown) or the lock is held.
bool buildjournal(const LoanJournalOptions& o, std::vector<LoanJournalRow>& rows, Progress* progress = nullptr);

// The file's lines (no line ends) for the rows.
QStringList journalLines(const LoanJournalOptions& o, const std::vector<LoanJournalRow>& rows);

// buildjournal, then the file `path` written whole. True when written.
bool writeLoanJournal(const LoanJournalOptions& o, const QString& path, Progress* progress = nullptr);

} // namespace qv
