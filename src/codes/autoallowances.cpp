/*
 * Decides which allowance codes may be paid automatically and stores the four automatic slots for
 * allowances and for deductions. Both writers first check that the company's settings row exists,
 * then update it slot by slot, building the numbered column names from the slot index. They
 * neither start nor commit a transaction, so a caller that needs all four slots to change together
 * must hold one open around the call.
 */
#include "codes/autoallowances.h"

#include "db/qvdtmscr.h"

#include <QSqlQuery>

namespace qv {

namespace {

// Trimmed so that a letter stored with padding still matches the one-letter comparisons.
QString typeOf(const QString& comp, int code)
{
    return dm().ibquorin.scalar(QStringLiteral("select A1TYPE from QVALLOW where A1COMP = ? and A1ALLOW = ?"), {comp, code})
        .toString()
        .trimmed();
}

} // namespace

bool autoAllowanceAllowed(const QString& comp, int code)
{
    // The range is tested first, so a code outside it never costs a query.
    if (!((code > 0 && code < 91) || code == 94)) return false;
    const QString type = typeOf(comp, code);
    return type == QLatin1String("T") || type == QLatin1String("B") || type == QLatin1String("N") ||
           type == QLatin1String("D");
}

QString autoBasis(const QString& letter)
{
    return letter == QLatin1String("G") || letter == QLatin1String("I") ? letter : QStringLiteral("C");
}

bool writeAutoAllowances(const QString& comp, const AutoSlots& autos)
{
    Database& db = dm().ibquorin;
    if (db.scalar(QStringLiteral("select count(*) from QVPARAM where P7COMP = ?"), {comp}).toInt() == 0) return false;
    for (int i = 0; i < 4; ++i) {
        const AutoSlot& s = autos[size_t(i)];
        const bool used = s.on && s.code > 0;
        const int code = s.on ? s.code : 0;
        // An off slot short-circuits before the type lookup. An allowance of type "D" keeps its
        // code and flag but loses its amount.
        const double amount = !s.on || typeOf(comp, s.code) == QLatin1String("D") ? 0 : s.amount;
        const QString n = QString::number(i + 1);
        // One arg call fills every %1, so the first pass writes P7ACODE1, P7ALLAMT1 and P7AFLAG1.
        // Values stay bound parameters.
        db.exec(QStringLiteral("update QVPARAM set P7ACODE%1 = ?, P7ALLAMT%1 = ?, P7AFLAG%1 = ? where P7COMP = ?").arg(n),
                {code, amount, used ? QStringLiteral("Y") : QStringLiteral("N"), comp});
    }
    // The count above guarantees a row here, which is why the result of next() is not tested.
    QSqlQuery q = db.exec(QStringLiteral("select P7FLAG79, P7FLAG80 from QVPARAM where P7COMP = ?"), {comp});
    q.next();
    const QString housing = autoBasis(q.value(0).toString().trimmed());
    const QString transport = autoBasis(q.value(1).toString().trimmed());
    db.exec(QStringLiteral("update QVPARAM set P7FLAG79 = ?, P7FLAG80 = ? where P7COMP = ?"), {housing, transport, comp});
    return true;
}

bool writeAutoDeductions(const QString& comp, const AutoSlots& autos)
{
    Database& db = dm().ibquorin;
    if (db.scalar(QStringLiteral("select count(*) from QVQUEST where Q1COMP = ? and Q1SEQ = '0'"), {comp}).toInt() == 0)
        return false;
    // Indexed by slot: the flags do not follow the slot numbers, and the first slot uses Q1FLAG5.
    // Reordering this list would attach flags to the wrong deductions.
    static const char* const flags[] = {"Q1FLAG5", "Q1FLAG2", "Q1FLAG3", "Q1FLAG4"};
    for (int i = 0; i < 4; ++i) {
        const AutoSlot& s = autos[size_t(i)];
        const bool used = s.on && s.code > 0;
        const QString n = QString::number(i + 1);
        // Unlike the allowance slots, there is no type test, so an on slot keeps its amount
        // whatever its code.
        db.exec(QStringLiteral("update QVQUEST set Q1DCODE%1 = ?, Q1DAMT%1 = ?, %2 = ? where Q1COMP = ? and Q1SEQ = '0'")
                    .arg(n, QString::fromLatin1(flags[i])),
                {s.on ? s.code : 0, s.on ? s.amount : 0.0, used ? QStringLiteral("Y") : QStringLiteral("N"), comp});
    }
    return true;
}

} // namespace qv
