/*
 * Sets, clears and copies one-column marks on the current company's rows, with checked names
 * spliced into the text and values bound. Most members take one path: a count decides whether the
 * statement is issued, and both run inside the transaction that whole() opens or joins. The
 * generic members are driven by the shared SQL work variables, so the caller fills table, field
 * and condition entries first and finds the last statement, and often a new condition, left there.
 * n449setcurrent only prepares the condition that n450setp5ok uses, so it has to run first. The
 * fixed members name their own tables and take year, periods or report number from the context.
 */
#include "common/bulkmarks.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "common/sqlhelpers.h"
#include "common/tablehelpers.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>
#include <QVariant>

namespace qv {

namespace {

using flagtext::Y;

using tablehelpers::db;
// Bound to the company condition of a statement: after the value of a SET clause, if there is one,
// and ahead of the binds of any further condition.
QString comp() { return ctx().c2comp; }

// A name that goes into a statement: a plain column or table name, else the member is refused.
QString name(const QString& n)
{
    // Names cannot be bound as parameters, so they are checked before they are spliced into a
    // statement. A dotted name is refused too, because the statements add the table qualifier
    // themselves and compOf takes the first two letters as the column prefix.
    if (!isSqlName(n) || n.contains(QLatin1Char('.'))) throw DbError(QStringLiteral("\"%1\" is not a table or column name").arg(n));
    return n.toLower();
}

// The company column of a table, from the prefix of one of its columns ("p5current" -> "p5comp").
QString compOf(const QString& column) { return name(column).left(2) + QStringLiteral("comp"); }

// The first list is taken by value, so the caller's list stays as it was. The order of the result
// has to follow the order of the question marks in the statement.
QVariantList cat(QVariantList a, const QVariantList& b)
{
    a.append(b);
    return a;
}

// The guard: sqlcount := count(column) of table under the condition (which follows "where" and
// the company condition: " and ..." or empty).
int guard(const QString& table, const QString& column, const QString& more = QString(), const QVariantList& binds = {})
{
    // count(column) skips nulls, so a column that is null in all the rows concerned gives 0 and
    // the caller leaves the table alone. `more` is appended unchanged and has to bring its own
    // leading " and ".
    SqlVars& v = sqlvars();
    v.sqltext = QStringLiteral("select count(%1) as icount from %2 where %3 = ?").arg(name(column), name(table), compOf(column)) + more;
    v.sqlcount = db().scalar(v.sqltext, cat({comp()}, binds)).toInt();
    return v.sqlcount;
}

// One statement of a member; a refusal throws and ends the member.
void issue(const QString& statement, const QVariantList& binds)
{
    // The text is stored before it runs, so after a refusal sqltext still shows the statement that
    // failed.
    sqlvars().sqltext = statement;
    db().exec(statement, binds);
}

// A member's statements in one transaction: joined to the caller's run, or a small run of its own.
template <class F>
void whole(F body)
{
    // The commit is reached only when the body returns; an exception passes it by and the changes
    // are undone. A `return` inside a member's lambda ends just the lambda, so a member whose
    // guard finds nothing still commits, with nothing changed.
    RunTransaction run;
    body();
    run.commit();
}

// column := 'N' on the company's rows, when any row has a value in `counted`.
void resetColumn(const QString& table, const QString& column, const QString& counted)
{
    // One row with a value in `counted` is enough: the update then covers all the company's rows,
    // and those holding null get 'N' as well.
    if (guard(table, counted) > 0)
        issue(QStringLiteral("update %1 set %2 = 'N' where %3 = ?").arg(name(table), name(column), compOf(column)), {comp()});
}

// " and <cond>" for a caller's condition text that starts with "where" (or is empty).
QString andOf(const QString& where)
{
    // The brackets keep an "or" in the caller's text from escaping the company condition: "where a
    // = 1 or b = 2" becomes " and (a = 1 or b = 2)". The test ignores case, so the "Where " that
    // n449setcurrent writes is stripped too.
    QString w = where.trimmed();
    if (w.isEmpty()) return {};
    if (w.startsWith(QLatin1String("where "), Qt::CaseInsensitive)) w = w.mid(6);
    return QStringLiteral(" and (") + w + QLatin1Char(')');
}

// The employee marks of the pay-master rows from QVTRAN rows under `cond` (t1 columns).
void markPmasterFromTran(const QString& mark, const QString& cond, const QVariantList& binds)
{
    // `cond` serves twice, in the count on qvtran alone and inside the correlated subquery, so its
    // columns must be valid in both and its binds follow the company each time. The mark is only
    // ever set here; a caller that wants a fresh start has to reset it first.
    if (guard(QStringLiteral("qvtran"), QStringLiteral("t1number"), QStringLiteral(" and ") + cond, binds) <= 0) return;
    issue(QStringLiteral("update qvpmaster set %1 = 'Y' where p5comp = ? and exists (select t1number from qvtran where "
                         "qvtran.t1comp = qvpmaster.p5comp and qvtran.t1number = qvpmaster.p5number and %2)")
              .arg(name(mark), cond),
          cat({comp()}, binds));
}

// The employees' current marks of a table from the month-to-date rows.
void currentFromMtd(const QString& table, const QString& number, const QString& flag)
{
    // Any month-to-date row of the company lets the update run; the subquery then picks the
    // employees. Rows without a match keep the value they had, since nothing is cleared here.
    if (guard(QStringLiteral("qvmtd"), QStringLiteral("m3number")) <= 0) return;
    issue(QStringLiteral("update %1 set %2 = 'Y' where %3 = ? and exists (select m3number from qvmtd where qvmtd.m3comp = %1.%3 "
                         "and qvmtd.m3number = %1.%4)")
              .arg(name(table), name(flag), compOf(number), name(number)),
          {comp()});
}

// The three question marks stand in the order year, first period, last period, which rangeBinds
// must match. Both ends belong to the range: 3 to 5 takes periods 3, 4 and 5.
QString rangeCond(const QString& year, const QString& period)
{
    return QStringLiteral("%1 = ? and %2 >= ? and %2 <= ?").arg(year, period);
}
// Read from the context at each call. A fromperiod above toperiod matches no row, so guards built
// on it give 0.
QVariantList rangeBinds()
{
    const Context& c = ctx();
    return {c.viewyear, c.fromperiod, c.toperiod};
}

} // namespace

// ---- generic ----------------------------------------------------------------------------------

void n443execsql()
{
    // The old condition is dropped so that a later member reading sqlwhere is not narrowed by it.
    // There is no count here: rows holding null get 'N' too, and sqlcount keeps its earlier value.
    SqlVars& v = sqlvars();
    v.sqlwhere.clear();
    v.sqlwherebinds.clear();
    whole([&] {
        issue(QStringLiteral("update %1 set %2 = 'N' where %3 = ?").arg(name(v.sqltable), name(v.sqlfield), compOf(v.sqlfield)), {comp()});
    });
}

// sqlfield is the column counted and sqlfield5 the column written, both under the same condition.
// When sqlfield is null in all the matching rows, nothing is written.
void n430sqlreset()
{
    SqlVars& v = sqlvars();
    whole([&] {
        if (guard(v.sqltable, v.sqlfield, andOf(v.sqlwhere), v.sqlwherebinds) <= 0) return;
        // The binds follow the text: the new value for the SET clause, then the company, then
        // those of the condition.
        issue(QStringLiteral("update %1 set %2 = ? where %3 = ?").arg(name(v.sqltable), name(v.sqlfield5), compOf(v.sqlfield5)) + andOf(v.sqlwhere),
              cat({v.sqlvalue, comp()}, v.sqlwherebinds));
    });
}

void n435clearflag()
{
    SqlVars& v = sqlvars();
    // Copied rather than used directly, so that sqlwhere shows the condition last applied while
    // sqlwhere2 stays ready for another call.
    v.sqlwhere = v.sqlwhere2;
    v.sqlwherebinds = v.sqlwhere2binds;
    whole([&] {
        if (guard(v.sqltable, v.sqlfield4, andOf(v.sqlwhere), v.sqlwherebinds) <= 0) return;
        issue(QStringLiteral("update %1 set %2 = 'N' where %3 = ?").arg(name(v.sqltable), name(v.sqlfield4), compOf(v.sqlfield4)) + andOf(v.sqlwhere),
              cat({comp()}, v.sqlwherebinds));
    });
}

void n434setcurr()
{
    SqlVars& v = sqlvars();
    whole([&] {
        const QString t = name(v.sqltable), t2 = name(v.sqltable2);
        // A partner row must agree in company as well as in key, since the same number can occur
        // in several companies. The arguments go in with one call, so inserted text is not
        // searched again for place marks.
        const QString exists = QStringLiteral(" and exists (select %1 from %2 where %2.%3 = %4.%5 and %2.%6 = %4.%7 and %2.%1 = 'Y')")
                                   .arg(name(v.sqlfield2), t2, compOf(v.sqlfield3), t, compOf(v.sqlfield4), name(v.sqlfield3), name(v.sqlfield4));
        // Kept for whoever reads the work variables afterwards; the two statements below use
        // `exists` directly.
        v.sqlwhere = QStringLiteral("where ") + compOf(v.sqlfield) + QStringLiteral(" = ?") + exists;
        v.sqlwherebinds = {comp()};
        // The count is taken on the mark itself, so if it is null in all the rows that have a
        // partner, none of them is marked.
        if (guard(t, v.sqlfield, exists) <= 0) return;
        issue(QStringLiteral("update %1 set %2 = 'Y' where %3 = ?").arg(t, name(v.sqlfield), compOf(v.sqlfield)) + exists, {comp()});
    });
}

namespace {
// Works the other way round from n434setcurr: the rows counted are in sqltable, the rows written
// in sqltable2.
void markPartnerRows(bool onlyMarked)
{
    SqlVars& v = sqlvars();
    const QString t = name(v.sqltable), t2 = name(v.sqltable2);
    // Qualified with the table because it stands inside the subquery, next to the columns of the
    // table being updated; the guard reads sqltable alone and needs no qualifier.
    const QString marked = onlyMarked ? QStringLiteral(" and %1.%2 = 'Y'").arg(t, name(v.sqlfield4)) : QString();
    v.sqlwhere = onlyMarked ? QStringLiteral(" where ") + name(v.sqlfield4) + QStringLiteral("='Y'") : QString();
    v.sqlwherebinds.clear();
    if (guard(t, v.sqlfield, onlyMarked ? QStringLiteral(" and ") + name(v.sqlfield4) + QStringLiteral(" = 'Y'") : QString()) <= 0) return;
    issue(QStringLiteral("update %1 set %2 = 'Y' where %3 = ? and exists (select %4 from %5 where %5.%6 = %1.%3 and %5.%4 = %1.%7%8)")
              .arg(t2, name(v.sqlfield3), compOf(v.sqlfield2), name(v.sqlfield), t, compOf(v.sqlfield), name(v.sqlfield2), marked),
          {comp()});
}
} // namespace

void n446mtdcurr()
{
    whole([] { markPartnerRows(false); });
}

// Needs sqlfield4 filled in besides the fields n446mtdcurr uses; an invalid name there throws
// before a statement is issued.
void n447runsql()
{
    whole([] { markPartnerRows(true); });
}

void n438setnonzeroes()
{
    SqlVars& v = sqlvars();
    whole([&] {
        const QString t = name(v.sqltable), t2 = name(v.sqltable2);
        // A null amount is not "<> 0" in SQL, so a partner row holding null does not count. The
        // extra condition from sqlwhere3 goes inside the subquery and narrows the partner rows,
        // not the rows being marked.
        const QString exists = QStringLiteral(" and exists (select %1 from %2 where %2.%3 = %4.%5 and %2.%6 = %4.%7 and %2.%1 <> 0%8)")
                                   .arg(name(v.sqlfield2), t2, compOf(v.sqlfield3), t, compOf(v.sqlfield), name(v.sqlfield3), name(v.sqlfield),
                                        andOf(v.sqlwhere3));
        v.sqlwhere = QStringLiteral("where ") + compOf(v.sqlfield) + QStringLiteral(" = ?") + exists;
        v.sqlwherebinds = cat({comp()}, v.sqlwhere3binds);
        // The key column is counted, not the mark, so a mark that is still null everywhere does
        // not stop the update.
        if (guard(t, v.sqlfield, exists, v.sqlwhere3binds) <= 0) return;
        issue(QStringLiteral("update %1 set %2 = 'Y' where %3 = ?").arg(t, name(v.sqlfield4), compOf(v.sqlfield4)) + exists,
              cat({comp()}, v.sqlwhere3binds));
    });
}

void n449setcurrent()
{
    SqlVars& v = sqlvars();
    const Context& c = ctx();
    const QString t = name(v.sqltable);
    // The binds stand as first period, last period, year, unlike the order of rangeBinds: periods
    // 3 to 5 of 2023 give 3, 5, 2023. Text and binds have to be changed together.
    if (c.callmode == QLatin1String("P")) {
        v.sqlwhere3 = QStringLiteral("%1.%2 >= ? and %1.%2 <= ? and %1.%3 = ?").arg(t, name(v.sqlfield4), name(v.sqlfield6));
        v.sqlwhere3binds = {c.fromperiod, c.toperiod, c.viewyear};
    } else {
        v.sqlwhere3 = QStringLiteral("%1.%2 = 'Y'").arg(t, name(v.sqlfield4));
        v.sqlwhere3binds.clear();
    }
    // Appended last in both text and binds, so the order holds for either branch above.
    if (c.kindletter != QLatin1String("T")) {
        v.sqlwhere3 += QStringLiteral(" and %1.%2 = ?").arg(t, name(v.sqlfield5));
        v.sqlwhere3binds.append(v.selcode);
    }
    // sqlwhere3 stays without the leading word because n450setp5ok puts " and " in front of it;
    // sqlwhere is the form that starts with "Where ".
    v.sqlwhere = QStringLiteral("Where ") + v.sqlwhere3;
    v.sqlwherebinds = v.sqlwhere3binds;
}

void n450setp5ok()
{
    SqlVars& v = sqlvars();
    whole([&] {
        const QString t = name(v.sqltable);
        // sqlwhere3 must hold a condition, as " and " is put before it unconditionally. Its
        // columns belong to sqltable, which is read both here and inside the subquery below.
        if (guard(t, v.sqlfield, QStringLiteral(" and ") + v.sqlwhere3, v.sqlwhere3binds) <= 0) return;
        // The condition is joined on after the names are filled in, so a percent sign in it is
        // left alone.
        issue(QStringLiteral("update qvpmaster set p5fmedaid = 'Y' where p5comp = ? and exists (select %1 from %2 where %2.%3 = "
                             "qvpmaster.p5comp and %2.%1 = qvpmaster.p5number and ")
                      .arg(name(v.sqlfield), t, compOf(v.sqlfield))
                  + v.sqlwhere3 + QLatin1Char(')'),
              cat({comp()}, v.sqlwhere3binds));
    });
}

void n453sqlppt()
{
    SqlVars& v = sqlvars();
    const Context& c = ctx();
    whole([&] {
        const QString t = name(v.sqltable), t2 = name(v.sqltable2);
        const QString yearCode = QStringLiteral(" and %1 = ? and %2 = ?").arg(name(v.sqlfield5), name(v.sqlfield6));
        // The period range serves only as the test whether to run: one row inside it lets the
        // update go over all rows of that year and code, whatever their period. The upper end
        // comes first in the text, hence toperiod before fromperiod in the binds.
        if (guard(t, v.sqlfield, yearCode + QStringLiteral(" and %1 <= ? and %1 >= ?").arg(name(v.sqlfield8)),
                  {c.viewyear, c.allowcode, c.toperiod, c.fromperiod})
            <= 0)
            return;
        // Used twice, to fetch the value and to test that it exists. Without the second use, rows
        // lacking a partner would be set to null; "first 1" keeps several partners from making the
        // subquery fail.
        const QString partner = QStringLiteral("from %1 where %1.%2 = %3.%4 and %1.%5 = %3.%6")
                                    .arg(t2, compOf(v.sqlfield2), t, compOf(v.sqlfield), name(v.sqlfield2), name(v.sqlfield));
        issue(QStringLiteral("update %1 set %2 = (select first 1 %3 %4) where %5 = ?").arg(t, name(v.sqlfield3), name(v.sqlfield4), partner, compOf(v.sqlfield))
                  + yearCode + QStringLiteral(" and exists (select 1 %1)").arg(partner),
              {comp(), c.viewyear, c.allowcode});
    });
}

// ---- fixed ------------------------------------------------------------------------------------

void n445setcurrstatus()
{
    // The three tables share one transaction, so a refusal on qvloan also takes back the marks set
    // on qvearn and qvless.
    whole([] {
        currentFromMtd(QStringLiteral("qvearn"), QStringLiteral("e2number"), QStringLiteral("e2curr"));
        currentFromMtd(QStringLiteral("qvless"), QStringLiteral("l1number"), QStringLiteral("l1curr"));
        currentFromMtd(QStringLiteral("qvloan"), QStringLiteral("l6number"), QStringLiteral("l6curr"));
    });
    // Comes after the commit, so the marks are settled before the connections are released; a
    // refusal above skips it.
    n404sqlfalse();
}

void n444costusage()
{
    whole([] {
        // Both resets run without a count, so cost centres without a mark get 'N' too, and a
        // company without month-to-date rows ends with none marked.
        issue(QStringLiteral("update qvcost set c1flag1 = 'N' where c1comp = ?"), {comp()});
        issue(QStringLiteral("update qvcost set c1print = 'N' where c1comp = ?"), {comp()});
        if (guard(QStringLiteral("qvmtd"), QStringLiteral("m3cost")) > 0)
            issue(QStringLiteral("update qvcost set c1flag1 = 'Y' where c1comp = ? and exists (select m3cost from qvmtd where "
                                 "qvmtd.m3comp = qvcost.c1comp and qvmtd.m3cost = qvcost.c1cost)"),
                  {comp()});
        // Seven marked cost centres give 8 and none gives 1, while sqlcount holds the plain
        // number.
        ctx().costcount = guard(QStringLiteral("qvcost"), QStringLiteral("c1cost"), QStringLiteral(" and c1flag1 = 'Y'")) + 1;
    });
}

void n433earnless()
{
    whole([] {
        struct T {
            const char *table, *flag, *number;
        };
        for (const T& t : {T{"qvearn", "e2curr", "e2number"}, T{"qvless", "l1curr", "l1number"}}) {
            const QString table = QString::fromLatin1(t.table), flag = QString::fromLatin1(t.flag), number = QString::fromLatin1(t.number);
            // Cleared first, so that an employee who is no longer current, or has no master row,
            // ends on 'N'. Both steps count the flag itself: if it is null throughout, neither
            // runs.
            resetColumn(table, flag, flag);
            if (guard(table, flag) > 0)
                issue(QStringLiteral("update %1 set %2 = 'Y' where %3 = ? and exists (select m1current from qvmaster where "
                                     "qvmaster.m1comp = %1.%3 and qvmaster.m1number = %1.%4 and qvmaster.m1current = 'Y')")
                          .arg(table, flag, compOf(flag), number),
                      {comp()});
        }
    });
}

void b436sett1moved()
{
    whole([] {
        const QString cond = rangeCond(QStringLiteral("t1year"), QStringLiteral("t1period"));
        // Counted on the employee number rather than on t1moved, so rows whose mark is still null
        // are reset as well.
        if (guard(QStringLiteral("qvtran"), QStringLiteral("t1number"), QStringLiteral(" and ") + cond, rangeBinds()) > 0)
            issue(QStringLiteral("update qvtran set t1moved = 'N' where t1comp = ? and ") + cond, cat({comp()}, rangeBinds()));
    });
}

void n437setpmaster()
{
    whole([] {
        resetColumn(QStringLiteral("qvpmaster"), QStringLiteral("p5fmedaid"), QStringLiteral("p5fmedaid"));
        const bool pension = ctx().reportno == 4;
        // The prefix put in front qualifies only the first column, which is why the second brings
        // its own. The result reads "qvtran.t1year = ? and qvtran.t1period >= ? and
        // qvtran.t1period <= ?".
        const QString cond = QStringLiteral("qvtran.") + rangeCond(QStringLiteral("t1year"), QStringLiteral("qvtran.t1period"));
        // One pass per column makes this an "or": an employee with 50 in the first and 0 in the
        // second is marked by the first pass, and the second does not take the mark away.
        for (const QString& column : pension ? QStringList{QStringLiteral("t1pensione"), QStringLiteral("t1pensionc")}
                                             : QStringList{QStringLiteral("t1penue"), QStringLiteral("t1penuc")})
            markPmasterFromTran(QStringLiteral("p5fmedaid"), QStringLiteral("qvtran.%1 <> 0 and ").arg(column) + cond, rangeBinds());
    });
}

void n620setfmedaid()
{
    whole([] {
        // Both amounts are tested in one condition, so a single row must hold both: 50 and 0 does
        // not qualify here, though it does in n437setpmaster. Nothing is reset first, so earlier
        // marks remain.
        markPmasterFromTran(QStringLiteral("p5fmedaid"),
                            rangeCond(QStringLiteral("qvtran.t1year"), QStringLiteral("qvtran.t1period"))
                                + QStringLiteral(" and qvtran.t1pensione <> 0 and qvtran.t1pensionc <> 0"),
                            rangeBinds());
    });
}

void n501sqltran()
{
    Context& c = ctx();
    SqlVars& v = sqlvars();
    // Overwrites the caller's kindletter and work variables and does not restore them. "T" makes
    // n449setcurrent leave out the selcode test, so sqlfield5 need not be set.
    c.kindletter = QStringLiteral("T");
    v.selcode = 0;
    v.sqltable = QStringLiteral("qvtran");
    v.sqlfield = QStringLiteral("t1number");
    v.sqlfield4 = QStringLiteral("t1period");
    v.sqlfield6 = QStringLiteral("t1year");
    n449setcurrent();
    if (c.callmode != QLatin1String("P")) {
        // Not a range of past periods: the rows of the viewed year (a 'Y' test on the period is no test).
        v.sqlwhere3 = QStringLiteral("qvtran.t1year = ?");
        v.sqlwhere3binds = {c.viewyear};
        v.sqlwhere = QStringLiteral("Where ") + v.sqlwhere3;
        v.sqlwherebinds = v.sqlwhere3binds;
    }
    // Runs last because it reads sqlwhere3 and its binds, which must belong together whichever way
    // they were set above.
    n450setp5ok();
}

void n505flaganytrans()
{
    whole([] {
        markPmasterFromTran(QStringLiteral("p5fmedaid"), rangeCond(QStringLiteral("qvtran.t1year"), QStringLiteral("qvtran.t1period")),
                            rangeBinds());
    });
}

void n487anyrtgs()
{
    whole([] {
        // p5fmedaid decides whether to run, not the two columns written, so these are reset even
        // when they are null everywhere.
        if (guard(QStringLiteral("qvpmaster"), QStringLiteral("p5fmedaid")) <= 0) return;
        issue(QStringLiteral("update qvpmaster set p5anynts = 'N' where p5comp = ?"), {comp()});
        issue(QStringLiteral("update qvpmaster set p5anyrtgs = 'N' where p5comp = ?"), {comp()});
    });
}

void n497resetm1flag()
{
    whole([] { resetColumn(QStringLiteral("qvmaster"), QStringLiteral("m1flag1"), QStringLiteral("m1flag1")); });
}

void n540cleareditmodes()
{
    whole([] { resetColumn(QStringLiteral("qvmaster"), QStringLiteral("m1editmode"), QStringLiteral("m1editmode")); });
}

void n682setnstpmethod()
{
    whole([] {
        // "first 1" keeps the subquery to one value, and the closing exists leaves rows without a
        // master row untouched. A master row whose m1pmethod is null does count, and the null is
        // copied.
        issue(QStringLiteral("update qvpmaster set p5nstpmethod = (select first 1 m1pmethod from qvmaster where qvmaster.m1comp = "
                             "qvpmaster.p5comp and qvmaster.m1number = qvpmaster.p5number) where p5comp = ? and exists (select 1 from "
                             "qvmaster where qvmaster.m1comp = qvpmaster.p5comp and qvmaster.m1number = qvpmaster.p5number)"),
              {comp()});
    });
}

void n688resetzimratax()
{
    whole([] {
        // The month comes from the SQL work variables, not the context, so the caller must have
        // set it. The same pair serves the count and the delete, which keeps the two on the same
        // rows.
        const QVariantList binds{ctx().viewyear, sqlvars().thismonth};
        if (guard(QStringLiteral("qvzimratax"), QStringLiteral("z2number"), QStringLiteral(" and z2year = ? and z2period = ?"), binds) > 0)
            issue(QStringLiteral("delete from qvzimratax where z2comp = ? and z2year = ? and z2period = ?"), cat({comp()}, binds));
    });
}

// Opens no transaction and commits nothing. Only DbError is turned into "N", any other exception
// passes through, and since 0 comes back either way the result says nothing about success.
int ExecmgSql(const QStringList& lines)
{
    Context& c = ctx();
    c.stepok = Y;
    try {
        db().exec(lines.join(QLatin1Char('\n')));
    } catch (const DbError&) {
        c.stepok = QStringLiteral("N");
    }
    return 0;
}

} // namespace qv
