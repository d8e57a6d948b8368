/*
 * Narrows the year-to-date tables to the current employee and the wanted year, periods or code,
 * and turns rows into registers of the pay run. The filter routines build a text from the context
 * and hand it to applyTo, which moves the master row before the filter goes on. The rounding and
 * subscription totals are zeroed and summed afresh at each call, so they can be worked again for
 * the same employee. The 2018 check stands apart: it reads the company's lines into memory,
 * gathers them per code with f323accumallow and has f324chgamts replace the stored totals inside
 * one transaction.
 */
#include "payroll/records/ytdtotals.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/runtransaction.h"
#include "common/sqlhelpers.h"
#include "db/filter.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

QString ytdNum(int v) { return QString::number(v); }

// Filter off, the text, filter on; the table opened on the current employee's rows, read once.
void applyTo(Table& t, const QString& text)
{
    // The master row has to move before the filter goes on, because the table shows the rows of
    // whichever employee the master stands on.
    standOnCurrentEmployee();
    t.applyFilter(text);
}

// "<p>year = viewyear and <p>period >= fromperiod and <p>period <= toperiod"
QString yearAndPeriods(const char* prefix)
{
    const Context& c = ctx();
    const QString p = QString::fromLatin1(prefix);
    return p + QStringLiteral("year = ") + ytdNum(c.viewyear) + QStringLiteral(" and ") + p + QStringLiteral("period >= ") +
           ytdNum(c.fromperiod) + QStringLiteral(" and ") + p + QStringLiteral("period <= ") + ytdNum(c.toperiod);
}

// The semester is added only when twosem is on and bysemester is "Y"; otherwise lines of both
// semesters pass. With prefix y1, year 2023, periods 3 to 5 and semester 2 the text becomes y1year
// = 2023 and y1period >= 3 and y1period <= 5 and y1sem = 2.
QString withSemester(const char* prefix)
{
    const Context& c = ctx();
    QString text = yearAndPeriods(prefix);
    if (c.twosem && c.bysemester == QLatin1String("Y"))
        text += QStringLiteral(" and ") + QString::fromLatin1(prefix) + QStringLiteral("sem = ") + ytdNum(c.semester);
    return text;
}

void setFilterText(const QString& text) { ctx().filtertext = text; }

} // namespace

// Applies whatever filtertext holds at the time. The other filter routines overwrite that text,
// some with y2, y7, y8 or s1 columns, so the caller must set it to y1 columns just before this
// call.
void e71fytdallow() { applyTo(dm().qvytdallowtbl, ctx().filtertext); }

void e78filterytdallowact()
{
    setFilterText(QStringLiteral("y1year = ") + ytdNum(ctx().viewyear));
    applyTo(dm().qvytdallowtbl, ctx().filtertext);
}

void e76ytdallowbycode()
{
    setFilterText(yearAndPeriods("y1") + QStringLiteral(" and y1allow = ") + ytdNum(ctx().allowcode));
    applyTo(dm().qvytdallowtbl, ctx().filtertext);
}

void e80filterytdallow()
{
    setFilterText(withSemester("y1"));
    applyTo(dm().qvytdallowtbl, ctx().filtertext);
}

void e79filterytddednact()
{
    setFilterText(QStringLiteral("y2year = ") + ytdNum(ctx().viewyear));
    applyTo(dm().qvytddedntbl, ctx().filtertext);
}

void e77ytddednbycode()
{
    setFilterText(yearAndPeriods("y2") + QStringLiteral(" and y2dedn = ") + ytdNum(ctx().dedncode));
    applyTo(dm().qvytddedntbl, ctx().filtertext);
}

void e81filterytddedn()
{
    setFilterText(withSemester("y2"));
    applyTo(dm().qvytddedntbl, ctx().filtertext);
}

void e85filterytdearn()
{
    setFilterText(QStringLiteral("y7year = ") + ytdNum(ctx().actyear));
    applyTo(dm().qvytdearntbl, ctx().filtertext);
}

void e87filterytdless()
{
    setFilterText(QStringLiteral("y8year = ") + ytdNum(ctx().actyear) + QStringLiteral(" and (y8dedn <> 96)"));
    applyTo(dm().qvytdlesstbl, ctx().filtertext);
}

void e128filtersubs()
{
    setFilterText(QStringLiteral("s1year = ") + ytdNum(ctx().viewyear));
    applyTo(dm().qvsubstbl, ctx().filtertext);
}

void e72maxallow()
{
    const Context& c = ctx();
    SqlVars& v = sqlvars();
    v.sqltable = QStringLiteral("qvytdallow");
    v.sqlfield = QStringLiteral("*");
    // The table holds every company's lines: only the current company's count.
    v.sqlwhere = QStringLiteral("where y1year = ? and y1allow > ? and y1comp = ?");
    // The values bind to the question marks by position: year, code limit, company. Keep this list
    // in step with the where text above.
    v.sqlwherebinds = {c.viewyear, 240, c.c2comp};
    const bool counted = n410sqlcount();
    // The variables are shared by later counts, so the condition and its values are taken out
    // again at once.
    v.sqlwhere.clear();
    v.sqlwherebinds.clear();
    // A count that fails is treated as no lines found. In 2021 a line of code 241 gives 220, while
    // code 240 alone gives 120 because the test is strictly above; from 2022 the answer is 220
    // whatever the count.
    payrun().usdallowfrom = ((counted && v.sqlcount > 0) || c.viewyear > 2021) ? 220 : 120;
}

void e74rndallow()
{
    Context& c = ctx();
    PayRun& r = payrun();
    // The brackets round the two codes keep the year condition on both of them. The text goes
    // straight to applyTo, so the caller's filtertext survives.
    applyTo(dm().qvytdallowtbl, QStringLiteral("(y1year = ") + ytdNum(c.viewyear) +
                                    QStringLiteral(") and ((y1allow = 99) or (y1allow = 95))"));
    r.roundtotal95 = r.roundtotal99 = 0;
    // A period without a ZiG rate of its own takes the standing rate; a period's own rate stays.
    if (c.c3zigrate <= 0) c.c3zigrate = kDefaultZigRate;
    Table& t = dm().qvytdallowtbl;
    for (t.first(); !t.eof(); t.next()) {
        // The filter lets only codes 95 and 99 through, so a row that is not 99 must be 95.
        if (t.field("y1allow").asInteger() == 99)
            r.roundtotal99 += t.field("y1amt").asFloat();
        else
            r.roundtotal95 += t.field("y1amt").asFloat();
    }
}

void e129subs()
{
    const Context& c = ctx();
    PayRun& r = payrun();
    r.substhis = r.subsearlier = r.substotal = 0;
    // Takes one subscription row into the registers, for both ways of reading below. With
    // startperiod 4, a row of 10 in period 3 and one of 15 in period 4 give subsearlier 10,
    // substhis 15 and substotal 25. Only rows not marked "Y" are converted, and only in bothmode.
    const auto add = [&](long double amount, bool usd, int period) {
        if (c.bothmode && !usd) amount = b05frate(amount);
        if (period == c.startperiod)
            r.substhis += double(amount);
        else
            r.subsearlier += double(amount);
    };
    if (standOnCurrentEmployee()) {
        // The employee's rows of the year, in the order of the subscriptions cursor filtered so
        // (one read of the company in a run).
        static const KeyedSelect subs{"s1amt, s2nstflag, s1period", "qvsubs", "s1comp", "s1number", "s1year = ?", "s1year, s1period"};
        // The keyed read does not use this text; it is set so that the context ends up the same as
        // after e128filtersubs on the other branch.
        setFilterText(QStringLiteral("s1year = ") + ytdNum(c.viewyear));
        KeyRows q = keyedRows(dm().ibquorin, subs, c.c2comp, c.m1number, {c.viewyear});
        while (q.next())
            add(q.value(0).toDouble(), q.value(1).toString().trimmed() == QLatin1String("Y"), q.value(2).toInt());
    } else {
        // Without a master row to stand on, the rows come from the filtered table instead and are
        // added by the same rule.
        e128filtersubs();
        Table& t = dm().qvsubstbl;
        for (t.first(); !t.eof(); t.next())
            add(t.field("s1amt").asFloat(), t.field("s2nstflag").asString() == QLatin1String("Y"), t.field("s1period").asInteger());
    }
    r.substotal = r.substhis + r.subsearlier;
}

void f30writeaway()
{
    const Context& c = ctx();
    const PayRun& r = payrun();
    const PayEmployee& e = payemp();
    if (!standOnCurrentEmployee()) return;
    Table& t = dm().qvytdtotalstbl;
    t.ensureOpen();
    // Row 0 is reused when it exists, so writing the same employee twice replaces his figures
    // instead of adding a second row. The key fields are filled only on a new row.
    if (t.locate(QStringLiteral("y10comp;y10number;y10seq"), {c.c2comp, c.m1number, 0})) {
        t.edit();
    } else {
        t.append();
        t.field("y10comp").setString(c.c2comp);
        t.field("y10number").setString(c.m1number);
        t.field("y10seq").setInteger(0);
    }
    t.field("y10a1code").setInteger(r.writeawaycode);
    t.field("y10a1amt").setFloat(r.writeawayamt1);
    t.field("y10a1qty").setFloat(r.writeawayqty1);
    // The one pending deduction code goes into both the a2 and the d1 code.
    t.field("y10a2code").setInteger(e.pendingdedn);
    t.field("y10d1code").setInteger(e.pendingdedn);
    t.field("y10a2amt").setFloat(r.writeawayamt2);
    t.field("y10a2qty").setFloat(r.writeawayqty2);
    t.field("y10d1amt").setFloat(r.writeawayamt3);
    t.field("y10d1qty").setFloat(r.writeawayqty3);
    t.field("y10d2amt").setFloat(r.writeawayamt4);
    t.field("y10d2qty").setFloat(r.writeawayqty4);
    // Written as 0 each time, so that an edited row does not keep an earlier code.
    t.field("y10d2code").setInteger(0);
    t.post();
    t.refresh();
}

void j75readytdmoney()
{
    Context& c = ctx();
    PayRun& r = payrun();
    // Both flags are set to "N" before the early returns, so a missing employee or row reads as
    // nothing found. rowamount is not reset here and keeps its former value in that case.
    c.foundflag = QStringLiteral("N");
    r.medaiddeps = QStringLiteral("N");
    if (!standOnCurrentEmployee()) return;
    Table& t = dm().qvytdmoneytbl;
    t.ensureOpen();
    if (!t.locate(QStringLiteral("y3comp;y3number;y3year"), {c.c2comp, c.m1number, c.viewyear})) return;
    const double gross = t.field("y3gross").asFloat();
    const double net = t.field("y3net").asFloat();
    c.rowamount = t.field("y3medaide").asFloat();
    if (t.field("y3medaiddep").asFloat() != 0) r.medaiddeps = QStringLiteral("Y");
    // A row whose gross and net are both 0 still delivers rowamount and medaiddeps, but counts as
    // not found.
    if (gross != 0 || net != 0) c.foundflag = QStringLiteral("Y");
}

bool f323accumallow(std::vector<AllowanceEntry>& entries, int code, double amount, double quantity)
{
    // Codes outside 1 to 98 and zero amounts are passed over yet return true, since false is kept
    // for a full list. The quantity of a zero-amount line is dropped with it.
    if (code < 1 || code > 98 || amount == 0) return true;
    for (AllowanceEntry& e : entries) {
        if (e.code == code) {
            e.amount += amount;
            e.quantity += quantity;
            return true;
        }
    }
    // The limit stops new codes only; a code already in the list was added to above and still
    // succeeds.
    if (entries.size() >= 50) return false;
    entries.push_back({code, amount, quantity});
    return true;
}

namespace {

// Result of the whole check. The amount is a signed sum, so differences of 50 and -50 leave
// imbalance at 0 while imbalances is 2.
struct Check2018 {
    int imbalances = 0;
    double imbalance = 0;
};

// f324chgamts: the employee's 2018 totals of codes 1-98 rewritten from his accumulated lines.
void f324chgamts(const QString& number, const std::vector<AllowanceEntry>& entries, Check2018& check)
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    // f329clearearn: the old rows go, their amounts make the old total.
    QSqlQuery q = db.exec(QStringLiteral("select sum(y7amt) from qvytdearn where y7comp = ? and y7number = ? and y7year = 2018 "
                                         "and y7allow >= 1 and y7allow <= 98"),
                          {c.c2comp, number});
    // The old total must be read before the delete below removes its rows. With no rows the sum is
    // null, which becomes 0.
    const double oldTotal = q.next() ? q.value(0).toDouble() : 0;
    db.exec(QStringLiteral("delete from qvytdearn where y7comp = ? and y7number = ? and y7year = 2018 and y7allow >= 1 and "
                           "y7allow <= 98"),
            {c.c2comp, number});
    // f330fixytdearn: one row per code.
    double newTotal = 0;
    for (const AllowanceEntry& e : entries) {
        // Lines of 100 and -100 under one code cancel out, and such a code gets no row.
        if (e.amount == 0) continue;
        try {
            db.exec(QStringLiteral("insert into qvytdearn (y7comp, y7number, y7year, y7allow, y7qty, y7amt) values (?, ?, 2018, ?, ?, ?)"),
                    {c.c2comp, number, e.code, e.quantity, e.amount});
            // Counted only after the insert has succeeded, so a row that failed shows up in the
            // difference as well as in the message.
            newTotal += e.amount;
        } catch (const DbError&) {
            dialogs().message(kYtdEarnPostingError + number);
        }
    }
    const double difference = newTotal - oldTotal;
    // A movement of up to 1 either way is tolerated: 0.60 is ignored, while -1.50 is counted and
    // added with its sign.
    if (std::fabs(difference) > 1) {
        ++check.imbalances;
        check.imbalance += difference;
    }
}

} // namespace

int f320chkytdallow(Progress* progress)
{
    Context& c = ctx();
    if (progress) progress->start(0, kCheck2018Wait);
    // The context stays on 2018 after the return, so a caller that needs another viewed year must
    // set it again.
    c.viewyear = 2018;
    dialogs().message(kCheck2018Start + kCheck2018Patience);
    Check2018 check;
    RunTransaction run;
    Table& t = dm().qvyallowctbl;
    t.setFiltered(false);
    t.setFilter(withCompany(QStringLiteral("(y1year = 2018) and (y1allow > 0) and (y1allow < 99)"), QStringLiteral("y1")));
    t.setFiltered(true);
    t.ensureOpen();
    // Every row is read before the employee totals change under the walk.
    struct Line {
        QString number;
        int code;
        double amount, quantity;
    };
    std::vector<Line> rows;
    for (t.first(); !t.eof(); t.next())
        rows.push_back({t.field("y1number").asString(), t.field("y1allow").asInteger(), t.field("y1amt").asFloat(),
                        t.field("y1qty").asFloat()});
    t.setFiltered(false);
    t.setFilter(QString());
    t.close();
    QString current;
    std::vector<AllowanceEntry> entries;
    // Lines are gathered for as long as the number stays the same, so the walk relies on an
    // employee's rows standing together. A number that came back later would start an empty list,
    // and its rewrite would delete the rows written the first time.
    for (const Line& l : rows) {
        if (l.number != current) {
            // An employee with no usable lines is left alone, because the rewrite would delete his
            // totals and put nothing back.
            if (!current.isEmpty() && !entries.empty()) f324chgamts(current, entries, check);
            current = l.number;
            entries.clear();
        }
        f323accumallow(entries, l.code, l.amount, l.quantity);
        if (progress) {
            progress->setCaption(l.number);
            progress->breathe();
        }
    }
    // The last employee of the company is rewritten too.
    if (!current.isEmpty() && !entries.empty()) f324chgamts(current, entries, check);
    // The deletes and inserts of the whole company are committed together, after the last
    // employee.
    run.commit();
    if (progress) progress->finish();
    if (check.imbalances > 0) {
        QString text = c.c2comp + QStringLiteral(" Employee Allowance Codes were not updated correctly in 2018 for ") +
                       QString::number(check.imbalances) + QStringLiteral(" instances with an imbalance of ") +
                       QString::number(check.imbalance, 'f', 2);
        if (std::fabs(check.imbalance) > 1000) text += QStringLiteral(" Please contact our offices if this amount is very large. ");
        text += QStringLiteral(" This happened when a given allowance code was used more than once in a given period");
        dialogs().message(text);
        dialogs().message(QStringLiteral("Please run the Final FDS to see if there are any shortfalls in PAYE"));
    }
    return check.imbalances;
}

} // namespace qv
