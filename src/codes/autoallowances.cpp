#include "codes/autoallowances.h"

#include "db/qvdtmscr.h"

namespace qv {

namespace {

QString typeOf(const QString& comp, int code)
{
    return dm().ibquorin.scalar(QStringLiteral("select A1TYPE from QVALLOW where A1COMP = ? and A1ALLOW = ?"), {comp, code})
        .toString()
        .trimmed();
}

} // namespace

bool autoAllowanceAllowed(const QString& comp, int code)
{
    if (!((code > 0 && code < 91) || code == 94)) return false;
    const QString type = typeOf(comp, code);
    return type == QLatin1String("T") || type == QLatin1String("B") || type == QLatin1String("N") ||
           type == QLatin1String("D");
}

QString autoBasis(const QString& letter)
{
    return letter == QLatin1String("G") || letter == QLatin1String("I") ? letter : QStringLiteral("C");
}

bool writeAutoAllowances(const QString& comp, const AutoSlots& autos, const QString& housingBasis,
                         const QString& transportBasis)
{
    Database& db = dm().ibquorin;
    if (db.scalar(QStringLiteral("select count(*) from QVPARAM where P7COMP = ?"), {comp}).toInt() == 0) return false;
    for (int i = 0; i < 4; ++i) {
        const AutoSlot& s = autos[size_t(i)];
        const bool used = s.on && s.code > 0;
        const int code = s.on ? s.code : 0;
        const double amount = !s.on || typeOf(comp, s.code) == QLatin1String("D") ? 0 : s.amount;
        const QString n = QString::number(i + 1);
        db.exec(QStringLiteral("update QVPARAM set P7ACODE%1 = ?, P7ALLAMT%1 = ?, P7AFLAG%1 = ? where P7COMP = ?").arg(n),
                {code, amount, used ? QStringLiteral("Y") : QStringLiteral("N"), comp});
    }
    db.exec(QStringLiteral("update QVPARAM set P7FLAG79 = ?, P7FLAG80 = ? where P7COMP = ?"),
            {autoBasis(housingBasis), autoBasis(transportBasis), comp});
    return true;
}

} // namespace qv
