// US$ periods of the viewed tax year for the current employee.
#include "payroll/rules/usdperiods.h"

#include "common/codereads.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "common/ytdvalues.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/employeeworking.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"

#include <QSqlQuery>
#include <algorithm>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using payhelp::is;

// Entry i of a period or code table, empty (or 0) outside it.
using payhelp::at;

// A bonus-run period: marked, never counted. An unmarked period is an ordinary run.
bool bonusRun(const Context& c, int p)
{
    // A mark other than N counts here even when it is not Y; the row walk in b32chkytdallows tests
    // for Y itself.
    const QString mark = at(c.periodbonusrun, p);
    return !mark.isEmpty() && mark != N;
}

// The last period the per-period registers can hold.
int lastPeriod(int p) { return std::min(p, PayEmployee::kPeriods - 1); }

// The rows b32chkytdallows read, with what they are the rows of.
struct KeptYtdAllowRows {
    // Takes its value from employeeworking() once the select has been issued, and must still equal
    // it when the rows are taken.
    quint64 working = 0;   // 0: none kept
    // The statement epoch of ibquorin just after the select; takeytdallowrows gives nothing once
    // it has moved on.
    quint64 epoch = 0;
    QString comp, number;
    int year = 0, from = 0, to = 0;
    std::vector<YtdAllowRow> rows;
};
KeptYtdAllowRows& keptytdallowrows() { return currentSession().kept<KeptYtdAllowRows>(); }

} // namespace

// Walks the rows in period and sequence order and marks each period's currency in usdperiod. It
// relies on b31anyusd having reset the period marks, firstytdperiod and the totals first, because
// it only adds to them.
void b32chkytdallows()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    for (int p = 1; p < PayEmployee::kPeriods; ++p)
        e.usdytdperiod[std::size_t(p)].clear();
    e.zwgchangeperiod = 0;
    ensureAllowTables();

    // Normally the walk starts at period 0, which holds the take-on row. A US$ final narrows it to
    // the chosen semester: with semfrom 7 and semto 12, period 0 is not read and takeonytd stays
    // N.
    int fromPeriod = 0, toPeriod = c.yearupdates;
    if (is(c.c3finalfds, "Y") && is(at(c.periodusdfinal, c.c2period), "Y")) {
        fromPeriod = c.semfrom;
        toPeriod = c.semto;
    }
    // In a pay run the rows are kept for the year-to-date allowances read of the same working.
    KeptYtdAllowRows& kept = keptytdallowrows();
    // Emptied before the select, and working is set only after it. If the select throws, working
    // is still 0 and no half-filled set can be taken.
    kept = KeptYtdAllowRows{};
    const bool keep = employeeworking() != 0;
    if (keep) {
        kept.comp = c.c2comp;
        kept.number = c.m1number;
        kept.year = c.viewyear;
        kept.from = fromPeriod;
        kept.to = toPeriod;
    }
    // Static because the KeyedSelect below is built from a pointer into this array, so the bytes
    // must live as long as it does.
    static const QByteArray columns = ("Y1PERIOD, Y1ALLOW, " + ytdAllowValue() + ", Y1SEQ").toLatin1();
    static const KeyedSelect ytdallows{columns.constData(), "QVYTDALLOW", "Y1COMP", "Y1NUMBER",
                                       "Y1YEAR = ? and Y1PERIOD >= ? and Y1PERIOD <= ?", "Y1PERIOD, Y1SEQ"};
    KeyRows q = keyedRows(dm().ibquorin, ytdallows, c.c2comp, c.m1number, {c.viewyear, fromPeriod, toPeriod});
    if (keep) {
        kept.working = employeeworking();
        kept.epoch = dm().ibquorin.statementEpoch();
    }
    while (q.next()) {
        const int p = q.value(0).toInt();
        const int code = q.value(1).toInt();
        const long double amount = q.value(2).toDouble();
        // Kept before the tests below, so the next reader also gets zero amounts and rows whose
        // period the registers cannot hold.
        if (keep)
            kept.rows.push_back({p, code, q.value(3).toInt(), q.value(2).toDouble()});
        c.viewperiod = p;
        c.allowcode = code;
        if (p < 0 || p >= PayEmployee::kPeriods)
            continue;
        const QString type = at(c.allowtypes, code);
        e.lineusdflag = at(c.allowusd, code);
        e.y1money = e.lineusdflag;
        // Period 0 is noted before the amount is tested, so a take-on row with a zero amount still
        // sets takeonytd.
        if (p == 0)
            e.takeonytd = Y;
        // 100 is the "none yet" value set by b31anyusd. Rows arrive in period order, so the first
        // one gives the lowest period, even with a zero amount.
        if (e.firstytdperiod == 100)
            e.firstytdperiod = p;
        if (code == 99 || (code == 8 && !is(c.periodmode, "A")))
            e.y1money = N;
        // From here on only rows with money count: a zero amount or code 99 leaves the period
        // without a year-to-date mark.
        if (amount == 0 || code == 99)
            continue;

        if (is(c.c3finalfds, "Y"))
            e.usdpaid = Y;
        QString& usd = e.usdperiod[std::size_t(p)];
        e.ytdperiod[std::size_t(p)] = Y;
        const int m = at(c.periodcalmonth, p);
        const bool knownMonth = m >= 1 && m <= 12;
        if (knownMonth)
            c.ytdmonth[std::size_t(m)] = Y;
        if (is(type, "P") || is(type, "R"))
            e.ytdbackpay = double(e.ytdbackpay + amount);

        // With tax currency Z a month has one start for each semester, otherwise a single start.
        // If month 6 holds period 6 (semester 1) and period 7 (semester 2), both with amounts, Z
        // gives starts 6 and 7; any other currency gives 6 and leaves the second at 0.
        if (knownMonth) {
            int& start1 = c.monthsem1start[std::size_t(m)];
            int& start2 = c.monthsem2start[std::size_t(m)];
            const int sem = at(c.periodsemester, p);
            if (is(e.taxcurr, "Z")) {
                if (start1 == 0 && sem == 1)
                    start1 = p;
                if (start2 == 0 && sem == 2)
                    start2 = p;
            } else if (start1 == 0) {
                start1 = p;
            }
        }

        // The first branch that fits decides. N is written only while the period's mark is still
        // empty, so a local-currency row cannot undo an earlier Y, whereas a later US$ row does
        // replace N. Type X rows never set usdcodemark, except through code 100.
        const QString pc = at(c.periodcurrency, p);
        if (is(pc, "A")) {
            usd = Y;
            if (!is(type, "X"))
                e.usdcodemark = Y;
        } else if (is(pc, "C") || code == 100) {
            usd = Y;
            if (code == 100)
                e.usdcodemark = Y;
        } else if (is(at(c.periodbonusrun, p), "Y") && is(pc, "E") && is(type, "X") && is(e.y1money, "Y")) {
            usd = Y;
        } else if (is(e.y1money, "Y") && code > 0 && !is(c.periodmode, "N") && !is(pc, "N")) {
            usd = Y;
            if (is(type, "X"))
                e.usdbonusytd = double(e.usdbonusytd + amount);
            else
                e.usdcodemark = Y;
        } else if (usd.isEmpty() && !is(type, "X")) {
            usd = N;
        }
    }
}

bool takeytdallowrows(int year, int fromPeriod, int toPeriod, std::vector<YtdAllowRow>& rows)
{
    const Context& c = ctx();
    KeptYtdAllowRows& kept = keptytdallowrows();
    // The test for 0 matters because employeeworking() is 0 outside a working and would otherwise
    // equal an empty set's working.
    const bool take = kept.working != 0 && kept.working == employeeworking() && kept.epoch == dm().ibquorin.statementEpoch()
                      && kept.comp == c.c2comp && kept.number == c.m1number && kept.year == year && kept.from == fromPeriod
                      && kept.to == toPeriod;
    if (take)
        rows = std::move(kept.rows);
    // Dropped on a mismatch as well, so a reader asking for other periods uses up the rows; `rows`
    // is then left as the caller passed it.
    kept = KeptYtdAllowRows{};
    return take;
}

void forgetytdallowrows() { keptytdallowrows() = KeptYtdAllowRows{}; }

// Resets the registers, walks the rows, adds the current period, spreads the US$ mark and only
// then counts. The order matters: the counts read marks that the earlier steps may have
// overwritten.
void b31anyusd()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const int updates = lastPeriod(c.yearupdates);

    e.takeonytd = N;
    // X is neither U nor Z, so the first period cannot pass for one that follows a US$ period.
    e.prevperiodcurr = QStringLiteral("X");
    e.firstytdperiod = 100;
    // The year's amounts are totalled afresh on every call.
    e.ytdbackpay = 0;
    e.usdbonusytd = 0;
    for (int m = 1; m <= 12; ++m) {
        c.ytdmonth[std::size_t(m)] = N;
        c.monthsem1start[std::size_t(m)] = 0;
        c.monthsem2start[std::size_t(m)] = 0;
    }
    for (int p = 0; p <= updates; ++p) {
        e.usdperiod[std::size_t(p)].clear();
        e.ytdperiod[std::size_t(p)] = N;
    }

    b32chkytdallows();

    e.sem1usd = N;
    e.sem2usd = N;
    e.allusdperiods = Y;
    // A semester other than 1, including the 0 of a period outside the table, counts as the
    // second.
    auto markSemester = [&](int p) {
        if (at(c.periodsemester, p) == 1)
            e.sem1usd = Y;
        else
            e.sem2usd = Y;
    };
    if (is(e.anyusdearn, "Y") || (c.m1nstsal != 0 && is(c.c3finalfds, "N"))) {
        if (c.c2period >= 0 && c.c2period < PayEmployee::kPeriods)
            e.usdperiod[std::size_t(c.c2period)] = Y;
        e.anyusdperiod = Y;
        markSemester(c.c2period);
    }
    // A period marked N and one with no mark both end allusdperiods. With no updates the loop does
    // not run and it stays Y.
    for (int p = 1; p <= updates; ++p) {
        if (is(e.usdperiod[std::size_t(p)], "Y")) {
            e.anyusdperiod = Y;
            markSemester(p);
        } else {
            e.allusdperiods = N;
        }
    }
    // One US$ period makes all periods up to the last update US$. If only period 5 of 12 was
    // marked, 1 to 12 become Y, while allusdperiods keeps the N found before the spread, which the
    // next test needs.
    if (is(e.anyusdperiod, "Y"))
        for (int p = 1; p <= updates; ++p)
            e.usdperiod[std::size_t(p)] = Y;

    if (is(c.q1flag91, "N") && is(e.allusdperiods, "N") && c.viewyear == 2024) {
        // The periods from the 2024 changeover on, by the semesters that hold US$ periods.
        c.sem1anyusd = e.sem1usd;
        // Both semester marks must be in the context before the call below; periodseparate and
        // separatefrom are read only after it.
        c.sem2anyusd = e.sem2usd;
        b24separate2024();
        for (int p = 1; p <= updates; ++p)
            if (is(at(c.periodseparate, p), "Y"))
                e.usdperiod[std::size_t(p)] = Y;
        e.zwgchangeperiod = c.separatefrom;
    }

    e.usperiods = e.zwlperiods = e.otherperiods = e.ytdperiods = e.ussem1periods = e.ussem2periods = 0;
    e.samesem = false;
    const bool finalRun = is(c.c3finalfds, "Y");
    // A c3sem that is not a number gives 0, which matches neither semester 1 nor 2.
    const int compareSem = finalRun ? c.c3sem.trimmed().toInt() : c.semester;
    const bool allSemesters = !is(c.semchosen, "Y");
    for (int p = 1; p <= updates; ++p) {
        QString& usd = e.usdperiod[std::size_t(p)];
        const bool ytd = is(e.ytdperiod[std::size_t(p)], "Y");
        const int sem = at(c.periodsemester, p);
        e.samesem = (finalRun && is(c.c3zfinalfds, "U")) ? true : sem == compareSem;
        // A period with a final FDS has its mark replaced from periodusdfinal and enters none of
        // the counts.
        if (is(at(c.periodfinalfds, p), "Y")) {
            usd = is(at(c.periodusdfinal, p), "U") ? Y : N;
        } else {
            // A period without amounts still counts as US$ when it comes after the first one and
            // the period before was US$. With US$ rows in ordinary periods 3 and 5 of 5, usperiods
            // becomes 3 and ytdperiods 2.
            if (ytd)
                ++e.ytdperiods;
            else if (p > e.firstytdperiod && is(e.prevperiodcurr, "U"))
                ++e.usperiods;
            if (is(usd, "Y") && ytd) {
                e.usdytdperiod[std::size_t(p)] = Y;
                if (!bonusRun(c, p)) {
                    ++e.usperiods;
                    if (sem == 1)
                        ++e.ussem1periods;
                    else if (sem == 2)
                        ++e.ussem2periods;
                }
            }
            // A bonus run still sets anyzwlperiod; only the count leaves it out. An empty mark
            // does neither.
            if (ytd && !usd.isEmpty() && !is(usd, "Y") && (e.samesem || allSemesters)) {
                e.anyzwlperiod = Y;
                if (!bonusRun(c, p))
                    ++e.zwlperiods;
            }
        }
        e.prevperiodcurr = is(usd, "Y") ? QStringLiteral("U") : QStringLiteral("Z");
        c.viewperiod = p;
    }

    // A take-on row replaces the counted figure with the number of updates: after 8 updates
    // usperiods is 8, whatever the loop counted. The other currency's count is left alone.
    if (is(e.takeonytd, "Y")) {
        if (is(c.periodmode, "N"))
            e.zwlperiods = c.yearupdates;
        else
            e.usperiods = c.yearupdates;
    }
}

// Uses the usdperiod marks, so b31anyusd has to run first for the same employee. Outside modes A,
// C and N, anyusdded becomes Y when at least one period is not yet settled as US$.
void b35anyusddedns()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const int updates = lastPeriod(c.yearupdates);
    e.anyusdded = N;
    for (int p = 1; p <= updates; ++p) {
        QString& ded = e.usddedperiod[std::size_t(p)];
        if (is(c.periodmode, "N"))
            ded = N;
        else if (is(c.periodmode, "A") || is(c.periodmode, "C"))
            ded = Y;
        else if (is(e.usdperiod[std::size_t(p)], "Y"))
            ded = Y;
        else
            e.anyusdded = Y;
    }
    // The deduction rows are read only when a period is still open; the three fixed modes have
    // settled them all.
    if (is(c.periodmode, "A") || is(c.periodmode, "C") || is(c.periodmode, "N") || !is(e.anyusdded, "Y"))
        return;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select Y2PERIOD from QVYTDDEDN where Y2COMP = ? and Y2NUMBER = ? and Y2YEAR = ? "
                                                    "and Y2PERIOD >= 0 and Y2PERIOD <= ? and Y2DEDN in (100, 131, 132, 111)"),
                                     {c.c2comp, c.m1number, c.viewyear, c.yearupdates});
    while (q.next()) {
        const int p = q.value(0).toInt();
        // The row's presence is enough, as its amount is not read. It counts only where the
        // period's currency is E or A.
        if (p >= 0 && p < PayEmployee::kPeriods && (is(at(c.periodcurrency, p), "E") || is(at(c.periodcurrency, p), "A")))
            e.usddedperiod[std::size_t(p)] = Y;
    }
}

} // namespace qv
