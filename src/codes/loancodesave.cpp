/*
 * Turns loan type letters into words and back, checks an edited loan code, and fills its table
 * row. checkLoanCode tests the two texts first and reaches loanUsdRefusal, with its lookups, only
 * when both are present. writeLoanCodeRow repeats none of these checks and does not post, so the
 * caller runs the check before it and the post after it.
 */
#include "codes/loancodesave.h"

#include "codes/codeuse.h"
#include "db/table.h"

namespace qv {

QString loanTypeWord(const QString& letter)
{
    if (letter == QLatin1String("F")) return QStringLiteral("Fixed Interest");
    if (letter == QLatin1String("N")) return QStringLiteral("Interest Free");
    return QStringLiteral("Interest on Bal");
}

QString loanTypeLetter(const QString& word)
{
    if (word == QLatin1String("Fixed Interest")) return QStringLiteral("F");
    if (word == QLatin1String("Interest on Bal")) return QStringLiteral("M");
    if (word == QLatin1String("Interest Free")) return QStringLiteral("N");
    return QString();
}

QString loanUsdRefusal(const QString& comp, int year, int updates, int code, const QString& stored,
                       const QString& wanted)
{
    if (stored.isEmpty() || wanted == stored) return QString();
    // Outstanding balances are tested before the year's amounts, so when both stand in the way the
    // operator reads the balance message.
    if (loanBalancesOutstanding(comp, code))
        return QStringLiteral("Loans of Loan Code ") + QString::number(code) +
               QStringLiteral(" still have a balance: the US$ setting cannot change");
    if (currencyChangeRefused(CodeKind::Deduction, comp, year, updates, code, stored, wanted)) return kCurrencyUsedText;
    return QString();
}

LoanCodeCheck checkLoanCode(const QString& comp, int year, int updates, const LoanCodeRow& r, const QString& storedUsd)
{
    if (r.desc.trimmed().isEmpty()) return {LoanCodeField::Description, QStringLiteral("Please enter a Loan Description")};
    if (r.shortName.trimmed().isEmpty())
        return {LoanCodeField::Abbreviation, QStringLiteral("Please enter a Loan Abbreviation")};
    const QString refusal = loanUsdRefusal(comp, year, updates, r.code, storedUsd, r.nstflag);
    if (!refusal.isEmpty()) return {LoanCodeField::Usd, refusal};
    return {};
}

void writeLoanCodeRow(Table& t, const LoanCodeRow& r)
{
    // Going from letter to word and back settles unknown letters: "X" gives "Interest on Bal" and
    // so "M". D1TYPE and D1TDESC therefore agree in the row whatever r.type held.
    const QString type = loanTypeLetter(loanTypeWord(r.type));
    t.field("d1desc").setString(r.desc.left(20));
    t.field("d1short").setString(r.shortName.left(12));
    t.field("d1tdesc").setString(loanTypeWord(type));
    t.field("d1type").setString(type);
    t.field("d1nstflag").setString(r.nstflag == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N"));
}

} // namespace qv
