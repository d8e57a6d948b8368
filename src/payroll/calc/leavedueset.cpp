// The leave due of every employee of the company, read at once and worked out in memory.
#include "payroll/calc/leavedueset.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/runkind.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/leavedue.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"

#include <QSqlQuery>
#include <algorithm>

namespace qv {

namespace {

using payhelp::db;
using payhelp::is;
using payhelp::three;

// Code of normal leave. Only this type has QVTRAN allowances, accrual and cash in lieu worked out
// here; other leave types are summed from their QVLTRAN rows alone.
const QString kLE = QStringLiteral("LE");

} // namespace

// Copies the registers into reg_ and loads the company's rows into emps_; needsWalk and figures
// then work from these two. Which tables and columns are read depends on the registers as they
// stand now, so a change of leave type, mode or viewed year needs a new read before figures is
// asked again.
void CompanyLeaveDue::read(bool listing)
{
    const Context& c = ctx();
    const PayRun& r = payrun();
    emps_.clear();
    Registers& g = reg_;
    g = Registers{};
    g.comp = c.c2comp;
    // Trimmed because it is later compared exactly with the trimmed leave type of each row.
    g.lvetype = c.lvetype.trimmed();
    g.lvemode = r.lvemode;
    g.lveinclude = r.lveinclude;
    g.lveaddallow = r.lveaddallow;
    g.lveyearmode = r.lveyearmode;
    g.callmode = paygen().callmode;
    g.p7flag81 = c.p7flag81;
    g.p7flag82 = c.p7flag82;
    g.p7flag88 = c.p7flag88;
    g.c3finalfds = c.c3finalfds;
    g.c2f6 = c.c2f6;
    g.c2paydate = c.c2paydate;
    g.viewyear = c.viewyear;
    g.c2taxyear = c.c2taxyear;
    g.c2period = c.c2period;
    g.yearupdates = c.yearupdates;
    g.fromperiod = c.fromperiod;
    g.actyear = c.actyear;
    g.lvemax = c.lvemax;
    g.allowtypes.assign(c.allowtypes.begin(), c.allowtypes.end());
    g.allowlvetype.assign(c.allowlvetype.begin(), c.allowlvetype.end());
    const int pptcount = std::min(c.pptcount, Context::kMaxPptEntries);
    // The pay point table is used from entry 1, and the count is capped so that a larger pptcount
    // cannot run past the array.
    for (int i = 1; i <= pptcount; ++i) {
        const QString code = c.ppttable[i].pptcode.trimmed();
        // The first entry of a code wins, as in e19findautocill; a later duplicate must not
        // replace it.
        if (!g.pptautocill.contains(code))
            g.pptautocill.insert(code, c.ppttable[i].pptautocill.trimmed());
    }

    const bool normal = g.lvetype == kLE;
    const bool finalFds = !g.c3finalfds.isEmpty() && !is(g.c3finalfds, "N");
    const bool current = g.viewyear == g.c2taxyear;

    QSqlQuery m = db().exec(QStringLiteral("select m1number, m1current, m1days, m1ppt from qvmaster where m1comp = ?"), {g.comp});
    while (m.next()) {
        // Employees are created only in this loop. The later queries attach rows to entries that
        // exist, so rows whose number is not in qvmaster are dropped.
        Employee& e = emps_[employeeKey(m.value(0).toString())];
        e.current = m.value(1).toString().trimmed();
        e.days = m.value(2).toDouble();
        e.ppt = m.value(3).toString();
    }
    // Every leave type: the walk's clean-up looks at all of them; the sums take this type's. The
    // comment tells the clean-up a maximum-leave journal; it runs only before the pay update.
    const bool cleanup = normal && current && is(g.lveinclude, "N") && !is(g.p7flag88, "Y");
    // Without the clean-up an empty literal stands in for the comment, which saves reading the
    // text and keeps column 8 in place, so the listing columns start at 9 either way.
    QSqlQuery l = db().exec(QStringLiteral("select l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty, l3actyear, ")
                                + (cleanup ? QStringLiteral("l3comment") : QStringLiteral("''"))
                                + (listing ? QStringLiteral(", l3paydate, l3refer, l3ldesc, l3tdesc, l3datefrom, l3to") : QString())
                                + QStringLiteral(" from qvltran where l3comp = ?"),
                            {g.comp});
    // The rows of an employee mostly follow one another: his entry is looked up once for them.
    QString lastNumber;
    auto it = emps_.end();
    // Leaves the shared iterator "it" on the employee of the row, and the loops below write
    // through it. A number that was not found is looked up again each time. The loops must not
    // insert into emps_, since that could invalidate the iterator.
    auto employeeOf = [&](const QVariant& number) {
        const QString n = employeeKey(number.toString());
        if (n != lastNumber || it == emps_.end()) {
            lastNumber = n;
            it = emps_.find(n);
        }
        return it;
    };
    while (l.next()) {
        if (employeeOf(l.value(0)) == emps_.end())
            continue;
        LeaveRow row;
        row.taxyear = l.value(1).toInt();
        row.period = l.value(2).toInt();
        row.lvetype = l.value(3).toString().trimmed();
        row.ttype = l.value(4).toString().trimmed();
        row.from = l.value(5).toString().trimmed();
        row.qty = l.value(6).toDouble();
        row.actyear = l.value(7).toInt();
        row.comment = l.value(8).toString();
        if (listing) {
            row.paydate = l.value(9).toString().trimmed();
            row.refer = l.value(10).toString().trimmed();
            row.ldesc = l.value(11).toString().trimmed();
            row.tdesc = l.value(12).toString().trimmed();
            row.datefrom = l.value(13).toString().trimmed();
            row.to = l.value(14).toString().trimmed();
        }
        it->leave.push_back(std::move(row));
    }
    if (normal) {
        QSqlQuery t = db().exec(QStringLiteral("select t1number, t1actyear, t1period, t1lveallow, t1cill")
                                    + (listing ? QStringLiteral(", t1year, t1paydate") : QString())
                                    + QStringLiteral(" from qvtran where t1comp = ?"),
                                {g.comp});
        lastNumber.clear();
        while (t.next()) {
            if (employeeOf(t.value(0)) == emps_.end())
                continue;
            TranRow row;
            row.actyear = t.value(1).toInt();
            row.period = t.value(2).toInt();
            row.allow = t.value(3).toDouble();
            row.cill = t.value(4).toDouble();
            if (listing) {
                row.year = t.value(5).toInt();
                row.paydate = t.value(6).toString().trimmed();
            }
            it->trans.push_back(std::move(row));
        }
    }
    // The leave allowance of the money record: this period's accrual.
    if (normal && isOrdinaryRun(g.c2f6) && !finalFds && !is(g.lveinclude, "Y")) {
        // The condition above matches the one under which figures uses m2lveallow in step 7, apart
        // from the employee's own current flag and days. The two must change together, or figures
        // would take an allowance that was never read.
        QSqlQuery q = db().exec(QStringLiteral("select m2number, m2lveallow from qvmoney where m2comp = ?"), {g.comp});
        lastNumber.clear();
        while (q.next())
            if (employeeOf(q.value(0)) != emps_.end())
                it->m2lveallow = q.value(1).toDouble();
    }
    // The earnings lines: this period's cash in lieu and leave pay, worked out in the current year.
    const bool cillWorked = normal && current && is(g.lveinclude, "N") && isOrdinaryRun(g.c2f6) && !finalFds && !is(g.lveyearmode, "N")
                            && !is(g.lveyearmode, "P");
    // The same gate as step 2 of figures, without the autocill test, which depends on each
    // employee's pay point. The lines come in line order, so the other leave types keep their
    // order of first appearance.
    if (cillWorked) {
        QSqlQuery q = db().exec(QStringLiteral("select e2number, e2allow, e2qty from qvearn where e2comp = ? order by e2number, e2seq"), {g.comp});
        lastNumber.clear();
        while (q.next())
            if (employeeOf(q.value(0)) != emps_.end())
                it->earn.push_back({q.value(1).toInt(), q.value(2).toDouble()});
    }
}

// Tells for which employees the full walk is needed instead of figures. An unknown employee gives
// false here as well, so only the result of figures shows that he is missing.
bool CompanyLeaveDue::needsWalk(const QString& number) const
{
    const Registers& g = reg_;
    auto it = emps_.constFind(employeeKey(number));
    if (it == emps_.cend() || g.lvetype != kLE)
        return false;
    const bool finalFds = !g.c3finalfds.isEmpty() && !is(g.c3finalfds, "N");
    // These are the conditions under which figures would take the stored m2lveallow as this
    // period's accrual; with p7flag81 "Y" the walk is asked for instead.
    if (is(g.p7flag81, "Y") && isOrdinaryRun(g.c2f6) && !finalFds && !is(g.lveinclude, "Y") && is(it->current, "Y") && it->days > 0)
        return true;
    // Under "P" the pay point decides autocill, and a blank pay point gives figures no code to
    // look it up by.
    return is(g.p7flag82, "P") && is(g.lveinclude, "N") && g.viewyear == g.c2taxyear && it->ppt.trimmed().isEmpty();
}

// Works out the leave due without writing to the database: the clean-up and the generated
// transactions touch only a local copy of the rows. On an unknown employee it returns false with
// out already reset.
bool CompanyLeaveDue::figures(const QString& number, LeaveDueFigures& out) const
{
    out = LeaveDueFigures{};
    auto it = emps_.constFind(employeeKey(number));
    if (it == emps_.cend())
        return false;
    const Registers& g = reg_;
    const Employee& e = *it;
    const bool normal = g.lvetype == kLE;
    const bool updated = is(g.p7flag88, "Y");
    const bool finalFds = !g.c3finalfds.isEmpty() && !is(g.c3finalfds, "N");
    const int vy = g.viewyear;

    // 1. start period of the walk
    int start;
    // lveinclude "Y" comes first and takes fromperiod. Otherwise an earlier year or mode "Y"
    // starts after the last updated period: with yearupdates 4 the start is 5. Other cases start
    // at c2period.
    if (is(g.lveinclude, "Y"))
        start = g.fromperiod;
    else if (vy < g.c2taxyear || is(g.lvemode, "Y"))
        start = g.yearupdates + 1;
    else
        start = g.c2period;
    out.lvestart = start;

    // 2. the leave rows as the walk leaves them once it has made the period's generated rows again
    // The stored rows, or (when the walk would change them) a copy changed as it would.
    const std::vector<LeaveRow>* walked = &e.leave;
    // Declared outside the block because walked may point to it until the sums are done. Employees
    // whose rows stay unchanged are summed without a copy.
    std::vector<LeaveRow> rows;
    double lveallowed = 0, lvecurrcill = 0;
    if (is(g.lveinclude, "N") && vy == g.c2taxyear && normal) {
        rows = e.leave;
        walked = &rows;
        if (!updated) {
            rows.erase(std::remove_if(rows.begin(), rows.end(),
                                      [&](const LeaveRow& row) {
                                          const bool maxJournal = row.ttype == QLatin1String("J") && row.lvetype == kLE && row.period >= start
                                                                  && row.actyear == g.c2taxyear
                                                                  && row.comment.trimmed().startsWith(QLatin1String("Exceeded"));
                                          // A maximum-leave journal from the start period on
                                          // counts as zero and so falls to the zero test below.
                                          // With start 5, such a journal in period 6 of the
                                          // current tax year goes, while one in period 4 stays.
                                          const double qty = maxJournal ? 0 : row.qty;
                                          const bool fromStart = row.period >= start && row.actyear == g.c2taxyear;
                                          // Three kinds of row go: zero quantities, types A, L and
                                          // C of any leave type from the start period on in the
                                          // current tax year, and normal-leave C rows of every
                                          // period and year.
                                          return qty == 0
                                                 || ((row.ttype == QLatin1String("A") || row.ttype == QLatin1String("L") || row.ttype == QLatin1String("C"))
                                                     && fromStart)
                                                 || (row.ttype == QLatin1String("C") && row.lvetype == kLE);
                                      }),
                       rows.end());
        }
        // Stays "N" unless p7flag82 is "Y", or is "P" and the employee's pay point says "Y". A pay
        // point that is not in the table also gives "N".
        QString autocill = QStringLiteral("N");
        if (is(g.p7flag82, "Y"))
            autocill = QStringLiteral("Y");
        else if (is(g.p7flag82, "P"))
            autocill = is(g.pptautocill.value(e.ppt.trimmed()), "Y") ? QStringLiteral("Y") : QStringLiteral("N");
        const bool none = !isOrdinaryRun(g.c2f6) || finalFds || is(g.lveyearmode, "N") || is(g.lveyearmode, "P");
        // lveyearmode "Y" or "W" works out the earnings lines even when autocill is "N"; the cases
        // in none rule it out whatever autocill says.
        if (!none && (is(autocill, "Y") || is(g.lveyearmode, "Y") || is(g.lveyearmode, "W"))) {
            double paydays = 0;
            QStringList otherTypes;
            QList<double> otherDays;
            for (const EarnRow& er : e.earn) {
                // The code indexes the allowance tables, so zero, negative and too large codes are
                // skipped before the cast to size_t.
                if (er.allow <= 0 || er.allow >= int(g.allowtypes.size()) || er.qty == 0)
                    continue;
                const QString type = g.allowtypes[size_t(er.allow)].trimmed();
                if (type == QLatin1String("C")) {
                    lvecurrcill += er.qty;
                } else if (type == QLatin1String("L") || type == QLatin1String("I")) {
                    const QString lt = g.allowlvetype[size_t(er.allow)].trimmed();
                    if (lt == kLE) {
                        paydays += er.qty;
                    } else {
                        // otherTypes and otherDays run in parallel, one entry per leave type.
                        // Lines of 2 and 1 days for the same type end as one entry of 3, and so as
                        // one transaction.
                        const int at = int(otherTypes.indexOf(lt));
                        if (at < 0) {
                            otherTypes << lt;
                            otherDays << er.qty;
                        } else {
                            otherDays[at] += er.qty;
                        }
                    }
                }
            }
            // After the pay update no transactions are made, but lvecurrcill has been summed above
            // and still comes off in step 6.
            if (!updated) {
                const QString from = leaveKeyDate(g.c2paydate);
                // Edits the row with the same key or adds a new one, as b112writeltran does. An L
                // row of this key filed under another actyear outlives the clean-up, and is then
                // overwritten and moved to the viewed year. Days are stored negative: 2.5 days
                // paid become -2.5.
                auto write = [&](const QString& ttype, const QString& lvetype, double days) {
                    const double qty = three(-(long double)days);
                    for (LeaveRow& row : rows) {
                        if (row.taxyear == g.actyear && row.period == start && row.lvetype == lvetype && row.ttype == ttype && row.from == from) {
                            row.qty = qty;
                            row.actyear = vy;
                            row.comment.clear();
                            return;
                        }
                    }
                    LeaveRow row;
                    row.taxyear = g.actyear;
                    row.period = start;
                    row.actyear = vy;
                    row.lvetype = lvetype;
                    row.ttype = ttype;
                    row.from = from;
                    row.qty = qty;
                    rows.push_back(std::move(row));
                };
                // This C row adds nothing to the sums below, because the current period takes only
                // T and L as leave taken. The days come off through lvecurrcill in step 6;
                // counting the row too would deduct them twice.
                if (lvecurrcill != 0)
                    write(QStringLiteral("C"), kLE, lvecurrcill);
                if (paydays != 0)
                    write(QStringLiteral("L"), kLE, paydays);
                for (int i = 0; i < otherTypes.size(); ++i)
                    if (otherDays[i] != 0)
                        write(QStringLiteral("L"), otherTypes[i], otherDays[i]);
            }
        }
    }

    // 3 to 5: the leave transactions of the type, then (normal leave) the pay periods' allowances.
    double lvebf = 0, lvetaken = 0, lvejournals = 0, lvecill = 0;
    const bool callC = is(g.callmode, "C");
    for (const LeaveRow& row : *walked) {
        if (row.lvetype != g.lvetype)
            continue;
        const double qty = three(row.qty);
        const int y = row.actyear, p = row.period;
        const QString& t = row.ttype;
        // The order of the branches matters: a row brought forward is taken whatever its type and
        // never reaches the tests below. In mode "M" with start 5, a row of period 3 goes to lvebf
        // and a T row of period 5 of the viewed year to lvetaken.
        if ((y < vy && !is(g.lvemode, "A")) || (is(g.lvemode, "M") && p < start)) {
            lvebf += qty;
        } else if (t == QLatin1String("J") || t == QLatin1String("B")) {
            // Outside mode "A", journals of the viewed year count up to the start period only for
            // callmode "C"; otherwise just those of the start period itself, and only with
            // lveinclude "Y".
            if (is(g.lvemode, "A") || (y == vy && p <= start && callC) || (y == vy && p == start && is(g.lveinclude, "Y")))
                lvejournals += qty;
        } else if (is(g.lvemode, "A") || (y == vy && p == start && is(g.lvemode, "M")) || (y == vy && p <= start && is(g.lvemode, "Y"))) {
            if (t == QLatin1String("T") || t == QLatin1String("L"))
                lvetaken += qty;
        }
    }
    if (normal) {
        for (const TranRow& tr : e.trans) {
            const int y = tr.actyear, p = tr.period;
            const double a = three(tr.allow);
            const double cill = three(tr.cill);
            // Earlier periods are brought forward net of cash in lieu: an allowance of 2.5 with 1
            // day cashed adds 1.5. With lveinclude "A", earlier years are brought forward even in
            // mode "A".
            if ((y < vy && (!is(g.lvemode, "A") || is(g.lveinclude, "A"))) || (is(g.lvemode, "M") && y == vy && p < start)) {
                lvebf += a - cill;
            } else if (is(g.lveyearmode, "P")) {
                // In this mode only the start period's allowance counts, while the cash in lieu of
                // every row not brought forward is deducted.
                if (y == vy && p == start)
                    lveallowed += a;
                lvecill -= cill;
            } else if ((is(g.lveinclude, "Y") && p == start && y == vy) || (is(g.lveinclude, "A") && y == vy) || is(g.lveinclude, "N")) {
                lveallowed += a;
                if (is(g.lveinclude, "Y"))
                    lvecill += cill;
                else
                    lvecill -= cill;
            }
        }
    }
    // 6.
    lvecill -= lvecurrcill;
    // A plain sum, because the parts carry their own sign. Brought forward 10, taken -3, cash in
    // lieu -2 and allowances 2.5 give 7.5.
    double lvedue = lvebf + lvetaken + lvejournals + lvecill + lveallowed;
    // 7. this period's accrual and the cut to the maximum
    double thisallow = 0;
    if (isOrdinaryRun(g.c2f6) && !finalFds && !is(g.lveinclude, "Y") && normal && is(e.current, "Y")) {
        if (e.days > 0)
            thisallow = e.m2lveallow;
        // The accrual joins the total before the cut, so it counts towards the maximum. After the
        // pay update it is left out, though lvethisallow still reports it.
        if (is(g.lveaddallow, "Y") && !updated)
            lvedue += thisallow;
        if (g.lvemax > 0 && is(g.lveinclude, "N") && lvedue > g.lvemax && !updated) {
            // The excess becomes a negative journal. With a maximum of 90 and 92.5 due, qty is
            // -2.5, which goes to lvejournals and brings the total to 90. A maximum of zero or
            // less means no cut.
            const double qty = three((long double)g.lvemax - lvedue);
            lvejournals += qty;
            lvedue += qty;
        }
    }
    // 8.
    if (is(g.lveaddallow, "Y") && !updated)
        lveallowed += thisallow;

    // lvedue received the accrual in step 7 and lveallowed only in step 8, under the same flags,
    // so the parts still add up to the total. Adding it to lvedue again here would count it twice.
    out.lvedue = three(lvedue);
    out.lvebf = three(lvebf);
    out.lvecurrcill = three(lvecurrcill);
    out.lvetaken = three(lvetaken);
    // These three and the accrual are passed on without a final rounding, unlike the figures
    // above.
    out.lvejournals = lvejournals;
    out.lveallowed = lveallowed;
    out.lvecill = lvecill;
    out.lvethisallow = thisallow;
    return true;
}

} // namespace qv
