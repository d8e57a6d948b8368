/*
 * Restamps the history rows of one company and year, taking the values from the period arrays in
 * the shared Context or, for n451setzimorusd, from matching qvtran rows. Each public routine opens
 * its own RunTransaction and commits as its last step, so a statement that throws never reaches
 * the commit. The period loops count rows through rowsOf and update only where some exist, leaving
 * viewperiod at the last period visited.
 */
#include "common/historystamps.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/paystate.h"
#include "common/runtransaction.h"
#include "common/sqlhelpers.h"
#include "common/tablehelpers.h"
#include "db/qvdtmscr.h"

#include <QVariant>

namespace qv {

namespace {

using tablehelpers::db;

struct HistoryTable {
    const char *table, *prefix;
};
const HistoryTable kHistory[] = {{"qvtran", "t1"}, {"qvytdallow", "y1"}, {"qvytddedn", "y2"}};

// Rows of `prefix` table of the company, year and period (the guard of each statement).
int rowsOf(const QString& table, const QString& prefix, int year, int period)
{
    SqlVars& v = sqlvars();
    // Only the table name and column prefix are spliced in, and the callers take both from fixed
    // texts; company, year and period are bound.
    v.sqltext = QStringLiteral("select count(%2number) as icount from %1 where %2comp = ? and %2year = ? and %2period = ?").arg(table, prefix);
    v.sqlcount = db().scalar(v.sqltext, {ctx().c2comp, year, period}).toInt();
    return v.sqlcount;
}

} // namespace

void n677correctsem()
{
    Context& c = ctx();
    // These steps come before the loop because it reads yearupdates and periodsemester.
    a236updatesscryear();
    c.workyear = c.viewyear;
    a139checkdate();
    RunTransaction run;
    for (const HistoryTable& h : kHistory) {
        const QString table = QString::fromLatin1(h.table), p = QString::fromLatin1(h.prefix);
        for (int period = 1; period <= c.yearupdates && period < int(c.periodsemester.size()); ++period) {
            c.viewperiod = period;
            c.semester = c.periodsemester[size_t(period)];
            if (rowsOf(table, p, c.viewyear, period) <= 0) continue;
            db().exec(QStringLiteral("update %1 set %2sem = ? where %2comp = ? and %2year = ? and %2period = ?").arg(table, p),
                      {QString::number(c.semester), c.c2comp, c.viewyear, period});
        }
    }
    // The copy in the Context follows only when a row was really changed, so it does not claim a
    // flag that the table lacks.
    if (db().exec(QStringLiteral("update qvquest set q1flag92 = 'Y' where q1comp = ? and q1seq = '0'"), {c.c2comp}).numRowsAffected() > 0)
        c.q1flag92 = QStringLiteral("Y");
    run.commit();
}

void n441setzimorusd()
{
    Context& c = ctx();
    RunTransaction run;
    for (int period = 1; period <= c.yearupdates && period < int(c.periodcurrency.size()); ++period) {
        c.viewperiod = period;
        if (rowsOf(QStringLiteral("qvytddedn"), QStringLiteral("y2"), c.viewyear, period) <= 0) continue;
        const QString stamp = c.periodcurrency[size_t(period)] == QLatin1String("A") ? QStringLiteral("A") : QStringLiteral("X");
        db().exec(QStringLiteral("update qvytddedn set y2zimorusd = ? where y2comp = ? and y2year = ? and y2period = ?"),
                  {stamp, c.c2comp, c.viewyear, period});
    }
    run.commit();
}

void n451setzimorusd()
{
    const Context& c = ctx();
    SqlVars& v = sqlvars();
    RunTransaction run;
    v.sqltext = QStringLiteral("select count(y2number) as icount from qvytddedn where y2comp = ? and y2year = ?");
    v.sqlcount = db().scalar(v.sqltext, {c.c2comp, c.viewyear}).toInt();
    if (v.sqlcount > 0) {
        const QString partner = QStringLiteral("from qvtran where qvtran.t1comp = qvytddedn.y2comp and qvtran.t1number = qvytddedn.y2number "
                                               "and qvtran.t1year = qvytddedn.y2year and qvtran.t1period = qvytddedn.y2period");
        // Without the exists test, a row with no partner would have its stamp overwritten with
        // null; "first 1" keeps the subquery to one value when several rows match.
        db().exec(QStringLiteral("update qvytddedn set y2zimorusd = (select first 1 t1zimorusd ") + partner
                      + QStringLiteral(") where y2comp = ? and y2year = ? and exists (select 1 ") + partner + QLatin1Char(')'),
                  {c.c2comp, c.viewyear});
    }
    run.commit();
}

} // namespace qv
