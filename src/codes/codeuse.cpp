/*
 * Answers whether a pay code may be deleted or given another currency or type, by counting the
 * rows that hold it. Each check builds or picks a count query and passes it to one helper, which
 * turns the count into yes or no. Nothing is written and no state is kept: company, year and code
 * come in as arguments, and the caller acts on the answer. Column names in the SQL come from fixed
 * texts, while the values are bound.
 */
#include "codes/codeuse.h"

#include "db/qvdtmscr.h"

#include <QSqlQuery>
#include <QVariantList>

namespace qv {

const QString kCurrencyUsedText = QStringLiteral("This Code has already been used this Year with a different US$ Setting");

namespace {

// Expects a query whose first column is a count; a result without a row reads as false.
bool any(const QString& sql, const QVariantList& values)
{
    QSqlQuery q = dm().ibquorin.exec(sql, values);
    return q.next() && q.value(0).toInt() > 0;
}

struct Use {
    const char* sql;     // one "?" for the company, one for the code
    const char* text;    // what the message names
};

// The holders of a code, per kind, in the order the operator is told of them.
constexpr Use kAllowanceUses[] = {
    {"select count(*) from QVYTDCALLOW where Y6COMP = ? and Y6ALLOW = ?", "it has YTD Totals"},
    {"select count(*) from QVEARN where E2COMP = ? and E2ALLOW = ?", "employees have it in their pay"},
    {"select count(*) from QVPARAM where P7COMP = ? and ? in (P7ACODE1, P7ACODE2, P7ACODE3, P7ACODE4)",
     "it is an Automatic Allowance"},
    {"select count(*) from QVALLOW where A1COMP = ? and A1BACKPAYCODE = ?", "it is another code's Backpay Code"},
};
// A test such as "? in (column, column)" compares one bound code with several columns, so each
// entry still takes just the company and the code, in that order.
constexpr Use kDeductionUses[] = {
    {"select count(*) from QVYTDCDEDN where Y7COMP = ? and Y7DEDN = ?", "it has YTD Totals"},
    {"select count(*) from QVLESS where L1COMP = ? and L1DEDN = ?", "employees have it in their pay"},
    {"select count(*) from QVQUEST where Q1COMP = ? and Q1SEQ = '0' and ? in (Q1DCODE1, Q1DCODE2, Q1DCODE3, Q1DCODE4)",
     "it is an Automatic Deduction"},
    {"select count(*) from QVDEDN where D1COMP = ? and ? in (D1BACKDEDN, D1USDBACKDEDN)", "it is another code's Backpay Code"},
};
// The loan account is a text column, so the numeric code is cast to text and the column trimmed:
// code 12 then matches "12" stored with trailing blanks.
constexpr Use kLoanUses[] = {
    {"select count(*) from QVLOAN where L6COMP = ? and trim(L6ACNT) = cast(? as varchar(10))", "employees have loans on it"},
    {"select count(*) from QVYTDCDEDN where Y7COMP = ? and Y7DEDN = ?", "it has YTD Totals"},
    {"select count(*) from QVLESS where L1COMP = ? and L1DEDN = ?", "employees have it in their pay"},
};

bool usd(const QString& letter) { return letter == QLatin1String("Y") || letter == QLatin1String("J"); }

} // namespace

QString codeInUse(CodeKind kind, const QString& comp, int code)
{
    // A generic lambda, since the three lists are arrays of different lengths. It stops at the
    // first holder found, so the order of a list decides which reason is shown.
    auto first = [&](const auto& uses) -> QString {
        for (const Use& u : uses)
            if (any(QString::fromLatin1(u.sql), {comp, code}))
                return QStringLiteral("Cannot Delete this code as ") + QString::fromLatin1(u.text);
        return QString();
    };
    switch (kind) {
    case CodeKind::Allowance: return first(kAllowanceUses);
    case CodeKind::Deduction: return first(kDeductionUses);
    case CodeKind::Loan: return first(kLoanUses);
    }
    return QString();
}

// Refuses only when the year's updated periods hold amounts in a currency that the change affects.
// For example, "Y" to a local setting looks for US$ amounts, and a local setting to "Y" looks for
// local ones.
bool currencyChangeRefused(CodeKind kind, const QString& comp, int year, int updates, int code,
                           const QString& stored, const QString& wanted)
{
    if (stored == wanted) return false;
    const bool allowance = kind == CodeKind::Allowance;
    const QString local = allowance ? QStringLiteral("C6AZWL") : QStringLiteral("C6DZWL");
    const QString dollars = allowance ? QStringLiteral("C6AUSD") : QStringLiteral("C6DUSD");
    const QString codeColumn = allowance ? QStringLiteral("C6ACODE") : QStringLiteral("C6DCODE");
    const bool both = wanted == QLatin1String("B");
    const bool wasBoth = stored == QLatin1String("B");
    // The currency whose amounts the new setting would take over at the other type.
    QStringList dropped;
    if (!both && usd(wanted)) dropped << local;                 // to US$: local amounts would move
    if (!both && !usd(wanted)) {
        if (usd(stored) || wasBoth) dropped << dollars;         // back to local: US$ amounts would move
    }
    // Going from local to "B" is checked for deductions only; an allowance may make that change
    // without a query.
    if (!allowance && both && !wasBoth && !usd(stored)) dropped << local;
    if (allowance && wasBoth && usd(wanted)) dropped << local;
    // No currency is affected, as between two local settings, so the history need not be read.
    if (dropped.isEmpty()) return false;
    QString sql = QStringLiteral("select count(*) from QVCONTROL where C6COMP = ? and C6TAXYEAR = ? and C6PERIOD <= ? "
                                 "and C6PPT = ? and ") + codeColumn + QStringLiteral(" = ? and (");
    // The columns are joined with "or", so a non-zero amount in one of them is enough to refuse.
    for (int i = 0; i < dropped.size(); ++i)
        sql += (i ? QStringLiteral(" or ") : QString()) + dropped[i] + QStringLiteral(" <> 0");
    sql += QLatin1Char(')');
    // The values must follow the order of the placeholders; the code comes last because its column
    // is added after C6PPT.
    return any(sql, {comp, year, updates, QStringLiteral("999"), code});
}

} // namespace qv

namespace qv {

// Looks at single rows, not their sum, so 50 and -50 in two periods still count as amounts. Every
// kind other than an allowance, loans included, is looked up in the deduction columns.
bool amountsInUpdatedPeriods(CodeKind kind, const QString& comp, int year, int updates, int code)
{
    const QString sql = kind == CodeKind::Allowance
                            ? QStringLiteral("select count(*) from QVCONTROL where C6COMP = ? and C6TAXYEAR = ? and C6PERIOD <= ? "
                                             "and C6PPT = ? and C6ACODE = ? and (C6AAMT <> 0 or C6AZWL <> 0 or C6AUSD <> 0)")
                            : QStringLiteral("select count(*) from QVCONTROL where C6COMP = ? and C6TAXYEAR = ? and C6PERIOD <= ? "
                                             "and C6PPT = ? and C6DCODE = ? and (C6DAMT <> 0 or C6DZWL <> 0 or C6DUSD <> 0)");
    return any(sql, {comp, year, updates, QStringLiteral("999"), code});
}

// Only builds the text; asking it and acting on the reply are left to the caller. The sentence
// starts with `what`, so pass it as a subject.
QString typeChangeQuestion(const QString& what)
{
    return what + QStringLiteral(" has amounts in this year's updated periods. The year's PAYE will take them at the new "
                                 "type, and the forecast reads every row of the year at the code's current type. "
                                 "Change it (Yes/No)");
}

// Compares with "not zero", so an overpaid loan with a negative balance counts as outstanding too.
bool loanBalancesOutstanding(const QString& comp, int code)
{
    return any(QStringLiteral("select count(*) from QVLOAN where L6COMP = ? and trim(L6ACNT) = cast(? as varchar(10)) "
                              "and L6BAL <> 0"),
               {comp, code});
}

} // namespace qv
