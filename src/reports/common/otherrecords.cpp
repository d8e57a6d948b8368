/*
 * Fills the numbered report row for the employee in ctx().m1number and decides whether he is
 * listed. The record routines read qvtran, qvmtd, qvearn, qvytdallow or qvdates for him, put
 * amounts into row(n) and set willprint to Y when he qualifies. None of them sets willprint back,
 * so a Y left from an earlier employee would stand. The report 19 pair differs: comparediffs works
 * on a row already filled, and compareSelects only returns its verdict.
 */
#include "reports/common/otherrecords.h"

#include "common/ytdvalues.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "employees/currentemployee.h"
#include "employees/personalfields.h"
#include "reports/common/coderecords.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::Y;
using reportshared::row;

// The employee's history figures of one period: PAYE and US$ PAYE; false when he has no row.
bool historyPaye(int year, int period, long double& paye, long double& nstpaye)
{
    // Both amounts are zeroed before any test, so a caller may ignore the result and still hold
    // zeros when there is no period or no row.
    const Context& c = ctx();
    paye = nstpaye = 0;
    if (period <= 0)
        return false;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1paye, t1nstpaye from qvtran where t1comp = ? and t1number = ? and t1year = ? "
                                                    "and t1period = ?"),
                                     {c.c2comp, c.m1number, year, period});
    if (!q.next())
        return false;
    paye = q.value(0).toDouble();
    nstpaye = q.value(1).toDouble();
    return true;
}

long double allowanceOf(int year, int period)
{
    // ytdAllowValue() supplies the expression to be summed and is spliced into the SQL text, while
    // the keys are bound. With no matching rows the sum is null and reads as 0.
    const Context& c = ctx();
    return dm().ibquorin.scalar(QStringLiteral("select sum(%1) from qvytdallow where y1comp = ? and y1number = ? and y1year = ? "
                                               "and y1period = ? and y1allow = ?").arg(ytdAllowValue()),
                                {c.c2comp, c.m1number, year, period, c.allowcode})
        .toDouble();
}

using reportshared::dateOf;

} // namespace

void last3payerecord()
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    // Clearing all ten amounts matters because the steps below skip those of a period without
    // history, which would otherwise keep the previous employee's figures.
    for (int k = 1; k <= 10; ++k)
        row(k) = 0;
    const auto& p = run.last3;
    long double paye = 0, nstpaye = 0;
    if (c.p7flag87.trimmed() == Y) {
        const QVariantList v = [&] {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3paye, m3nstpaye from qvmtd where m3comp = ? and m3number = ?"),
                                             {c.c2comp, c.m1number});
            return q.next() ? QVariantList{q.value(0), q.value(1)} : QVariantList{0, 0};
        }();
        paye = v[0].toDouble();
        nstpaye = v[1].toDouble();
    } else {
        historyPaye(p[0].year, p[0].period, paye, nstpaye);
    }
    row(1) = paye;
    row(2) = nstpaye;
    long double a = 0, b = 0;
    // Without a row for the second period the difference stays 0 instead of showing the whole
    // latest PAYE as a change.
    if (p[0].period > 0 && historyPaye(p[1].year, p[1].period, a, b)) {
        row(3) = a;
        row(5) = row(1) - row(3);
        if (c.mixedcurrency) {
            row(4) = b;
            row(6) = row(2) - row(4);
        }
    }
    // This step does not ask whether the second period had a row: with none there and 120 in the
    // third, row(3) is 0 and row(9) becomes -120.
    if (p[1].period > 0 && historyPaye(p[2].year, p[2].period, a, b)) {
        row(7) = a;
        row(9) = row(3) - row(7);
        if (c.mixedcurrency) {
            row(8) = b;
            row(10) = row(4) - row(8);
        }
    }
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
        if (row(k) != 0)
            c.willprint = Y;
}

void last3allowrecord()
{
    Context& c = ctx();
    const auto& p = commonrun().last3;
    row(1) = dm().ibquorin.scalar(QStringLiteral("select sum(e2amt) from qvearn where e2comp = ? and e2number = ? and e2allow = ?"),
                                  {c.c2comp, c.m1number, c.allowcode})
                 .toDouble();
    // A period of 0 means there is none, and its amount counts as 0. With 300 now, then 250 and
    // 250, row(5) is 50 and row(6) is 0.
    row(3) = p[0].period > 0 ? allowanceOf(p[0].year, p[0].period) : 0;
    row(4) = p[1].period > 0 ? allowanceOf(p[1].year, p[1].period) : 0;
    row(5) = row(1) - row(3);
    row(6) = row(3) - row(4);
    if (row(1) != 0 || row(3) != 0 || row(4) != 0)
        c.willprint = Y;
}

CompareDiffs comparediffs()
{
    CompareDiffs d;
    d.d[1] = b10cents(row(1) - row(5));
    d.d[2] = b10cents(row(2) - row(6));
    d.d[3] = b10cents(row(3) - row(7));
    d.d[4] = b10cents(row(4) - row(8));
    d.d[5] = b10cents(row(9) - row(10));
    d.d[6] = b10cents(row(11) - row(12));
    return d;
}

bool compareSelects(const CompareDiffs& d, bool allbox, bool grossdiffs)
{
    // The limits themselves pass: a difference of 1.00 does not select, 1.01 or -1.01 does.
    auto out = [](long double v) { return v > 1 || v < -1; };
    if (out(d.d[1]) || out(d.d[2]) || out(d.d[3]) || out(d.d[6]))
        return true;
    return !allbox && !grossdiffs && (out(d.d[4]) || out(d.d[5]));
}

void nssamasterrecord()
{
    Context& c = ctx();
    g25personalfields();
    d106mstat();
    g30firstsalary();
    d111homecountry();
    e58sexname();
    d103etype();
    // No condition is tested here, so every employee who reaches this routine is selected.
    row(3) = c.firstsalary;
    c.willprint = Y;
}

bool leftInRange(int reportno, const QString& leaving, const QString& todate, const QString& fromdate)
{
    // The year's opening date is kept as the calendar writes it ("1/1/2025"), the stored dates
    // in their full form: each is read in either.
    const QDate end = reportshared::parseDate(leaving), to = reportshared::parseDate(todate);
    // Both ends are exclusive. For report 41 with pay days 31/01 and 28/02, leaving on 15/02
    // selects, but leaving on either pay day does not.
    if (!end.isValid() || !to.isValid() || !(end < to))
        return false;
    if (reportno != 41)
        return true;
    const QDate from = reportshared::parseDate(fromdate);
    return from.isValid() && from < end;
}

void terminationrecord()
{
    Context& c = ctx();
    auto payday = [&](int period) {
        // The bounds check keeps a period outside the calendar from indexing past the vector;
        // entry 0 is never used.
        return period >= 1 && period < int(c.periodpayday.size()) ? c.periodpayday[size_t(period)] : QString();
    };
    const QString todate = payday(c.toperiod);
    const QString fromdate = c.fromperiod < 2 ? c.yearstart : payday(c.fromperiod - 1);
    const QString leaving = dm().ibquorin.scalar(QStringLiteral("select d3end from qvdates where d3comp = ? and d3number = ?"),
                                                 {c.c2comp, c.m1number})
                                .toString();
    if (leftInRange(c.reportno, leaving, todate, fromdate))
        c.willprint = Y;
}

} // namespace qv
