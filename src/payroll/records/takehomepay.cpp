/*
 * Recomputes the stored take-home amounts of one employee and year in a single update, and leaves
 * the number of matching rows in sqlvars().sqlcount.
 */
#include "payroll/records/takehomepay.h"

#include "common/context.h"
#include "common/sqlhelpers.h"
#include "db/qvdtmscr.h"

namespace qv {

void n440takehomepay()
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    const QVariantList where{c.c2comp, c.viewyear, c.m1number};
    const QString condition = QStringLiteral(" where t1comp = ? and t1year = ? and t1number = ?");
    const int count = db.scalar(QStringLiteral("select count(t1number) from qvtran") + condition, where).toInt();
    sqlvars().sqlcount = count;
    // Without coalesce, one null amount would make the whole result null.
    if (count > 0)
        db.exec(QStringLiteral("update qvtran set t1takehome = coalesce(t1gross, 0) - coalesce(t1paye, 0) - coalesce(t1dedns, 0)") + condition, where);
}

} // namespace qv
