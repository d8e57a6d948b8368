#pragma once
// A loan code as the Loan Code screen shows it, and its save: the checks, then the QVDEDN row of
// the loan code. A loan code's save leaves the pay-generated switch alone: loan codes carry no
// amounts of their own into the generated pay.
#include <QString>

namespace qv {

class Table;

// The loan type word of a stored letter ("Interest on Bal" for any letter but F and N), and a
// word's letter ("" for a text that is none of them).
QString loanTypeWord(const QString& letter);
QString loanTypeLetter(const QString& word);

struct LoanCodeRow {
    int code = 0;
    QString desc, shortName, type = QStringLiteral("M"), nstflag = QStringLiteral("N");
};

// Why the US$ setting of loan code `code` may not move from `stored` to `wanted` ("" when it may):
// loans of the code still have a balance, or amounts of the year would change currency.
QString loanUsdRefusal(const QString& comp, int year, int updates, int code, const QString& stored,
                       const QString& wanted);

// The first check a save of `r` fails, with the field the operator is sent back to. `storedUsd`
// is the US$ letter of the stored row ("" for a new code, whose setting is never refused).
enum class LoanCodeField { None, Description, Abbreviation, Usd };
struct LoanCodeCheck {
    LoanCodeField field = LoanCodeField::None;
    QString message;
    bool ok() const { return field == LoanCodeField::None; }
};
LoanCodeCheck checkLoanCode(const QString& comp, int year, int updates, const LoanCodeRow& r, const QString& storedUsd);

// The row's fields into QVDEDN's row in edit or insert (company and code already set).
void writeLoanCodeRow(Table& t, const LoanCodeRow& r);

} // namespace qv
