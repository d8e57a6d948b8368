#pragma once
// Two seldom-used repairs of the company's stored loans, each one qv::RunTransaction under the
// major-run lock, touching the current company only:
//
// correcttransactions ("Correct Loan Transactions"): the current tax year's loan transactions of
// every employee rebuilt from the year-to-date loan deductions (code 98) the pay updates recorded:
// the year's transactions are removed and each period's code-98 amount is spread again over the
// loans as repayments. A period amount that finds no loan with a balance is not written anywhere:
// those employees and periods are listed after the run. A period with a loan deduction but no pay
// date in the period calendar refuses the whole run (its repayments would have no key date).
//
// deleteoldloans ("Delete Old Zimbabwe $ Loans"): every loan dated before February 2009 with its
// transactions. A loan whose date does not read as a date is kept and listed.
#include <QString>
#include <QStringList>

namespace qv {

class Progress;

enum class LoanCorrection { Done, NoLoans, Failed };

// `leftOver` gets "Employee <n> period <p>: <amount> not spread" lines.
LoanCorrection correcttransactions(QStringList* leftOver = nullptr, Progress* progress = nullptr);

// True when committed; `undated` gets "Employee <n> loan <l>: date \"...\"" lines.
bool deleteoldloans(QStringList* undated = nullptr, int* deleted = nullptr);

} // namespace qv
