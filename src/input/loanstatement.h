#pragma once
// The statement of one loan ("Loan Transactions for Given Employee", form Tqvqlntran): the employee,
// the loan (number, date, reference, comment, original amount, current deduction, balance, code),
// one line per transaction (date, tax year, period, the amount under "Journals" for every type but
// repayments and under "Repayments" for type "R", reference, comment), the loan's figures again
// and the end-of-report line. A report: it reads, never writes.
#include "reports/engine/reportrender.h"

#include <QString>

namespace qv {

// The filled statement of loan `loanno` of employee `number` (current company); `balance` is the
// balance shown on the screen. An empty document (no pages) when the loan is not on file.
rep::Document loanStatement(const QString& number, const QString& loanno, double balance);

// Sends it to `printmode`'s output: "P" the preview, "F" the PDF file `pdfPath`. True when it went
// out; a failure has been shown.
bool printloan(const QString& number, const QString& loanno, double balance, const QString& printmode, const QString& pdfPath);

} // namespace qv
