/*
 * Clears or sets current-period and loan marks for one company with direct statements, opening no
 * transaction here. With `money` off, n442clearcurr leaves QVMONEY alone; the caller then collects
 * the numbers it writes and hands them to clearmoneymarksnotwritten, which clears the rest. The
 * other two members count first, leave the count in sqlcount and update only above zero.
 */
#include "common/bulkresets.h"

#include "common/context.h"
#include "common/sqlhelpers.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>
#include <algorithm>

namespace qv {

void n442clearcurr(bool money)
{
    const QString comp = ctx().c2comp;
    Database& db = dm().ibquorin;
    sqlvars().sqlcount = 0;
    db.exec(QStringLiteral("update qvearn set e2curr = 'N' where e2comp = ?"), {comp});
    db.exec(QStringLiteral("update qvless set l1curr = 'N' where l1comp = ?"), {comp});
    db.exec(QStringLiteral("update qvloan set l6curr = 'N' where l6comp = ?"), {comp});
    if (money)
        db.exec(QStringLiteral("update qvmoney set m2curr = 'N' where m2comp = ?"), {comp});
    n404sqlfalse();
}

void clearmoneymarksnotwritten(const QSet<QString>& written, bool untouchedOnly)
{
    const QString comp = ctx().c2comp;
    Database& db = dm().ibquorin;
    // Collected in full, with the query out of scope, before the first update touches the same
    // table.
    QVariantList stale;
    {
        // "is distinct from" also finds null marks, which a plain "<>" would pass over.
        QString select = QStringLiteral("select m2number from qvmoney where m2comp = ? and m2curr is distinct from 'N'");
        if (untouchedOnly)
            select += QStringLiteral(" and rdb$record_version <> current_transaction");
        QSqlQuery q = db.exec(select, {comp});
        while (q.next()) {
            const QVariant number = q.value(0);
            // Trimmed only for the comparison; the value kept for the update is the key as stored.
            if (!written.contains(number.toString().trimmed()))
                stale << number;
        }
    }
    // A few at a time by their keys, one statement text for every batch (the last batch repeats
    // its last number).
    constexpr int kBatch = 32;
    QString sql = QStringLiteral("update qvmoney set m2curr = 'N' where m2comp = ? and m2number in (?");
    for (int k = 1; k < kBatch; ++k)
        sql += QStringLiteral(", ?");
    sql += QLatin1Char(')');
    for (qsizetype from = 0; from < stale.size(); from += kBatch) {
        QVariantList binds{comp};
        // With 40 numbers the second batch binds the 8 left and repeats the last one 24 times,
        // which changes nothing more.
        for (qsizetype k = 0; k < kBatch; ++k)
            binds << stale.at(std::min(from + k, stale.size() - 1));
        db.exec(sql, binds);
    }
}

void n495resetcurrent()
{
    const QString comp = ctx().c2comp;
    Database& db = dm().ibquorin;
    // Null and blank flags are not counted.
    const int count = db.scalar(QStringLiteral("select count(p5current) from qvpmaster where p5comp = ? and p5current <> ''"), {comp}).toInt();
    sqlvars().sqlcount = count;
    if (count > 0)
        db.exec(QStringLiteral("update qvpmaster set p5current = 'N' where p5comp = ?"), {comp});
}

void n498setloanflag()
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    // A viewed year of 2024 gives 2022.
    const int from = c.viewyear - 2;
    const int count = db.scalar(QStringLiteral("select count(l6number) from qvloan where l6comp = ? and l6taxyear >= ?"), {c.c2comp, from}).toInt();
    sqlvars().sqlcount = count;
    if (count > 0)
        db.exec(QStringLiteral("update qvmaster set m1flag1 = 'Y' where m1comp = ? and exists (select 1 from qvloan where qvloan.l6comp = "
                               "qvmaster.m1comp and qvloan.l6number = qvmaster.m1number and qvloan.l6taxyear >= ?)"),
                {c.c2comp, from});
}

} // namespace qv
