// Leave due, the maximum-leave journal, cash in lieu of leave and the period's leave transactions.
#include "payroll/calc/leavedue.h"

#include "common/runkind.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/session.h"
#include "db/filter.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/leaverates.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"

#include <QSqlQuery>
#include <optional>
#include <vector>

namespace qv {

namespace {

using payhelp::db;
using payhelp::is;
using payhelp::three;

// The period's update has run. From then on the walk adds no accrual to the due and neither
// deletes, writes nor journals any leave transaction of its own.
bool payUpdateDone(const Context& c) { return is(c.p7flag88, "Y"); }
// An empty c3finalfds counts as not done, the same as "N"; other values count as done.
bool finalFdsDone(const Context& c) { return !c.c3finalfds.isEmpty() && !is(c.c3finalfds, "N"); }
bool hasDays(const Context& c) { return c.m1days > 0; }
bool normalLeave(const Context& c) { return c.lvetype.trimmed() == QLatin1String("LE"); }

// What one leave walk (b99leavedue, from its start to its end) reads and may read again before it
// ends: the leave allowance of the employee's money record, which nothing in the walk writes, and
// the employee's leave transactions as the maximum-leave clean-up read them, for as long as nothing
// has deleted or written one (the clean-up deleting none, b112writeltran forgetting them).
struct LeaveWalk {
    bool on = false;
    QString comp, number;
    // Empty until the first read, so that a stored allowance of 0 is still remembered as read.
    std::optional<double> allow;
    struct Row {
        QString lvetype, ttype;
        int actyear = 0, period = 0;
        double qty = 0;
    };
    // Tells an employee without transactions (held, no rows) from rows that are not known; rows
    // may be used only while this is true.
    bool rowsHeld = false;
    std::vector<Row> rows;
};
LeaveWalk& leavewalk() { return currentSession().kept<LeaveWalk>(); }

// The walk of the current employee, on for the scope's life.
struct LeaveWalkScope {
    // Starts from an empty walk, so nothing held for an earlier employee survives, and ties it to
    // the company and number current now.
    LeaveWalkScope()
    {
        const Context& c = ctx();
        LeaveWalk& w = leavewalk();
        w = LeaveWalk{};
        w.on = true;
        w.comp = c.c2comp;
        w.number = c.m1number;
    }
    ~LeaveWalkScope() { leavewalk() = LeaveWalk{}; }
    // A copy would clear the session's walk when it is destroyed, while the first scope is still
    // in use.
    LeaveWalkScope(const LeaveWalkScope&) = delete;
    LeaveWalkScope& operator=(const LeaveWalkScope&) = delete;
};

// The walk in progress of the current employee, or none.
LeaveWalk* walkOfEmployee(const Context& c)
{
    // Company and number are compared on each call, so if the context moves to another employee
    // within the scope, the held values are not handed out for him.
    LeaveWalk& w = leavewalk();
    return w.on && w.comp == c.c2comp && w.number == c.m1number ? &w : nullptr;
}

// Takes the allowance from the walk if it was read before, then from the money cursor, and last
// from the database. Outside a walk nothing is remembered.
double moneyLeaveAllow(const Context& c)
{
    LeaveWalk* w = walkOfEmployee(c);
    if (w && w->allow)
        return *w->allow;
    // The money cursor standing on the employee's row with no edit in hand holds what is stored
    // (nothing writes the allowance but that cursor); else it is read.
    Table& money = dm().qvmoneytbl;
    // The row must be in Browse state, since a cursor in edit could show a value not yet stored,
    // and must belong to this very employee.
    const bool held = money.isActive() && money.state() == TableState::Browse && !money.eof()
                      && money.field("m2comp").asString() == c.c2comp && money.field("m2number").asString() == c.m1number;
    const double allow = held ? money.field("m2lveallow").asFloat()
                              : db().scalar(QStringLiteral("select m2lveallow from qvmoney where m2comp = ? and m2number = ?"),
                                            {c.c2comp, c.m1number}).toDouble();
    if (w)
        w->allow = allow;
    return allow;
}

// The employee's leave transactions change: what the walk holds of them goes.
void forgetLeaveRows()
{
    // Works on the session's walk without asking whose it is; outside a walk it has nothing to
    // clear. The allowance is kept, as transactions do not change it.
    LeaveWalk& w = leavewalk();
    w.rowsHeld = false;
    w.rows.clear();
}

// Stores days used as a negative quantity: 3 days of leave pay become -3, so that summing the rows
// lowers the leave due. The tax year and working year of the row are not set here; b105currentcill
// sets them beforehand.
void writeGenerated(PayRun& r, Context& c, const QString& ttype, const QString& desc, const QString& refer,
                    const QString& lvetype, double days)
{
    r.lvettype = ttype;
    r.lvetdesc = desc;
    r.lverefer = refer;
    r.lvecomment.clear();
    r.rowlvetype = lvetype;
    r.lveqty = -days;
    // b112writeltran takes the row's period from viewperiod, so the start period of the walk is
    // lent to it for the write and the caller's value put back.
    const int keep = c.viewperiod;
    c.viewperiod = r.lvestart;
    b112writeltran();
    c.viewperiod = keep;
}

} // namespace

// Turns "5/3/2024" into "2024/03/05", so that keys compare as text in date order. Text without
// exactly three parts comes back only trimmed.
QString leaveKeyDate(const QString& ddmmyyyy)
{
    const QStringList p = ddmmyyyy.trimmed().split(QLatin1Char('/'));
    if (p.size() != 3)
        return ddmmyyyy.trimmed();
    return p[2] + QLatin1Char('/') + p[1].rightJustified(2, QLatin1Char('0')) + QLatin1Char('/') + p[0].rightJustified(2, QLatin1Char('0'));
}

// Rounds after the sum is complete, and only these four registers; journals, accruals and the cash
// in lieu of past periods stay as b99leavedue left them.
void b100lvedue()
{
    PayRun& r = payrun();
    b99leavedue();
    r.lvedue = three(r.lvedue);
    r.lvebf = three(r.lvebf);
    r.lvecurrcill = three(r.lvecurrcill);
    r.lvetaken = three(r.lvetaken);
}

// Builds the leave due in a fixed order: generated rows are renewed first, then the transactions
// are summed, then the accruals, and last comes the accrual of this period with the cut to the
// maximum. Each step relies on registers left by the one before.
void b99leavedue()
{
    Context& c = ctx();
    PayRun& r = payrun();
    // Must stand before the first read, so that the allowance and the transactions are fetched
    // once and shared by the steps below.
    const LeaveWalkScope walk;
    const int vy = c.viewyear;
    // 1. start period of the walk
    if (is(r.lveinclude, "Y"))
        r.lvestart = c.fromperiod;
    else if (vy < c.c2taxyear || is(r.lvemode, "Y"))
        r.lvestart = c.yearupdates + 1;
    else
        r.lvestart = c.c2period;
    // 2. the current period's generated rows made again
    r.lveallowed = 0;
    // Only a normal-leave walk of the current tax year with lveinclude "N" may touch stored rows;
    // other views only add up.
    if (is(r.lveinclude, "N") && vy == c.c2taxyear && normalLeave(c)) {
        // Deleting comes before b104workoutcill because a total that has become zero writes no
        // row, and the old row would otherwise stay in the sums.
        if (!payUpdateDone(c))
            b109delcurrentmaxleave();
        b104workoutcill();
    }
    // 3.
    r.lvedue = r.lvejournals = r.lvepaydays = r.lvecill = r.lvebf = r.lvecurtaken = 0;
    // lvecurrcill is left out of the reset above, since b104workoutcill has just worked it out and
    // it is still to be deducted. The filter text is started afresh because b95filterltran appends
    // to it; b107lvetrans does not use it.
    c.filtertext = QStringLiteral("l3qty <>  0");
    b95filterltran();
    // 4, 5.
    b107lvetrans();
    // Has to follow b107lvetrans, which sets lvebf to zero before adding the transactions; the
    // accruals brought forward are added on top. Other leave types have transactions only.
    if (normalLeave(c))
        b103tranleave();
    // 6.
    r.lvecill -= r.lvecurrcill;
    // Days used are already negative here, so everything is added: brought forward 10, taken -3,
    // journals 0, cash in lieu -2 and accrued 5 give 10 days due.
    r.lvedue = r.lvebf + r.lvetaken + r.lvejournals + r.lvecill + r.lveallowed;
    // 7. this period's accrual and the maximum-leave journal
    r.lvethisallow = 0;
    if (isOrdinaryRun(c.c2f6) && !finalFdsDone(c) && !is(r.lveinclude, "Y") && normalLeave(c) && is(c.m1current, "Y")) {
        // An employee without days in the period accrues nothing.
        if (hasDays(c)) {
            r.lvethisallow = moneyLeaveAllow(c);
            // The pro-rata calculation leaves its result in payemp(), which replaces the full
            // allowance just read.
            if (is(c.p7flag81, "Y")) {
                d213prorataleave();
                r.lvethisallow = payemp().m2lveallow;
            }
        }
        if (is(r.lveaddallow, "Y") && !payUpdateDone(c))
            r.lvedue += r.lvethisallow;
        // A maximum of 0 means no limit. With a maximum of 90 and 92.5 days due, the journal is
        // -2.5 and the due becomes 90.
        if (c.lvemax > 0 && is(r.lveinclude, "N") && r.lvedue > c.lvemax && !payUpdateDone(c)) {
            r.lveqty = three((long double)c.lvemax - r.lvedue);
            // The transactions were summed before this journal existed, so it is added to the
            // registers by hand as well as written.
            r.lvejournals += r.lveqty;
            r.lvedue += r.lveqty;
            r.lvettype = QStringLiteral("J");
            r.lvetdesc = QStringLiteral("Journal");
            r.lvetaxyear = c.c2taxyear;
            // b154maxleave recognises this row by a comment that begins with "Exceeded"; the text
            // and that test must stay in step, or the next walk would not remove the journal
            // before working out a new one.
            r.lvecomment = kExceededMaxLeave;
            r.lverefer = QStringLiteral("Overmax");
            r.rowlvetype = QStringLiteral("LE");
            // The journal belongs to the current period and tax year, whatever is being viewed,
            // and b112writeltran takes both from the context; the viewed values are restored
            // afterwards.
            const int keepView = c.viewperiod;
            const int keepWork = c.workyear;
            c.viewperiod = c.c2period;
            c.workyear = c.c2taxyear;
            b112writeltran();
            c.viewperiod = keepView;
            c.workyear = keepWork;
        }
    }
    // 8.
    if (is(r.lveaddallow, "Y") && !payUpdateDone(c))
        r.lveallowed += r.lvethisallow;
}

// Sorts each transaction of the leave type into brought forward, journals or taken, by year,
// period and lvemode. lvepaydays is added to but not cleared here, so a caller must set it to zero
// first, as b99leavedue does.
void b107lvetrans()
{
    const Context& c = ctx();
    PayRun& r = payrun();
    const QString type = c.lvetype.trimmed();
    const int vy = c.viewyear;
    r.lvetaken = normalLeave(c) ? r.lvepaydays : 0;
    r.lvebf = r.lvecurtaken = r.lvejournals = 0;
    const bool callC = is(paygen().callmode, "C");
    auto add = [&](const QString& lvetype, int y, int p, const QString& t, double stored) {
        if (lvetype != type)
            return;
        const double qty = three(stored);
        // In mode "M" with start period 5 of the viewed year, a row of period 3 is brought
        // forward, a "T" row of period 5 is taken, and one of period 6 has no part in the due.
        // Mode "A" brings nothing forward.
        if ((y < vy && !is(r.lvemode, "A")) || (is(r.lvemode, "M") && p < r.lvestart)) {
            r.lvebf += qty;
        } else if (t == QLatin1String("J") || t == QLatin1String("B")) {
            // A journal that meets none of these conditions enters neither the journals nor the
            // due.
            if (is(r.lvemode, "A") || (y == vy && p <= r.lvestart && callC) || (y == vy && p == r.lvestart && is(r.lveinclude, "Y")))
                r.lvejournals += qty;
        } else if (is(r.lvemode, "A") || (y == vy && p == r.lvestart && is(r.lvemode, "M"))
                   || (y == vy && p <= r.lvestart && is(r.lvemode, "Y"))) {
            // Both kinds count as taken, and "L" also as paid leave. A "C" row is passed over in
            // this branch, because cash in lieu reaches the due through lvecill.
            if (t == QLatin1String("T") || t == QLatin1String("L"))
                r.lvetaken += qty;
            if (t == QLatin1String("L"))
                r.lvepaydays += qty;
        }
        // Tested apart from the branches above, so one row can count here and in another total;
        // lvecurtaken is for information and is not part of the due.
        if (t == QLatin1String("T") && y == vy && (p == r.lvestart || is(r.lveinclude, "A")))
            r.lvecurtaken += qty;
    };
    // The rows the walk's clean-up has just read, when it changed none and nothing was written since.
    const LeaveWalk* w = walkOfEmployee(c);
    if (w && w->rowsHeld) {
        // Held quantities are as stored, and the rounding happens in the shared step, so both ways
        // of reading give the same totals.
        for (const LeaveWalk::Row& row : w->rows)
            add(row.lvetype, row.actyear, row.period, row.ttype, row.qty);
        return;
    }
    QSqlQuery q = db().exec(QStringLiteral("select l3lvetype, l3actyear, l3period, l3ttype, l3qty from qvltran "
                                           "where l3comp = ? and l3number = ?"),
                            {c.c2comp, c.m1number});
    while (q.next())
        add(q.value(0).toString().trimmed(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString().trimmed(),
            q.value(4).toDouble());
}

// Adds the accrual and cash in lieu of the pay transactions to lvebf, lveallowed and lvecill
// without clearing them, so the caller must have done so.
void b103tranleave()
{
    const Context& c = ctx();
    PayRun& r = payrun();
    const int vy = c.viewyear;
    static const KeyedSelect leaveallowances{"t1actyear, t1period, t1lveallow, t1cill", "qvtran", "t1comp", "t1number", "", ""};
    KeyRows q = keyedRows(db(), leaveallowances, c.c2comp, c.m1number);
    while (q.next()) {
        const int y = q.value(0).toInt();
        const int p = q.value(1).toInt();
        const double a = three(q.value(2).toDouble());
        const double cill = three(q.value(3).toDouble());
        // Past periods are brought forward net: 2.5 days accrued and 1 cashed add 1.5.
        if ((y < vy && (!is(r.lvemode, "A") || is(r.lveinclude, "A"))) || (is(r.lvemode, "M") && y == vy && p < r.lvestart)) {
            r.lvebf += a - cill;
        } else if (is(r.lveyearmode, "P")) {
            // In year mode "P" only the start period's accrual counts, while cash in lieu is
            // deducted for all rows that were not brought forward.
            if (y == vy && p == r.lvestart)
                r.lveallowed += a;
            r.lvecill -= cill;
        } else if ((is(r.lveinclude, "Y") && p == r.lvestart && y == vy) || (is(r.lveinclude, "A") && y == vy)
                   || is(r.lveinclude, "N")) {
            r.lveallowed += a;
            if (is(r.lveinclude, "Y"))
                r.lvecill += cill;
            else
                r.lvecill -= cill;
        }
    }
}

// Settles whether cash in lieu is automatic, adds its earnings line if so, and then lets
// b105currentcill total the lines. The early returns leave lvecurrcill at 0 and write no generated
// rows.
void b104workoutcill()
{
    Context& c = ctx();
    PayRun& r = payrun();
    // Loaded now because b114autocill below turns this accrual into the cash-in-lieu line.
    if (!finalFdsDone(c) && hasDays(c))
        r.lvethisallow = moneyLeaveAllow(c);
    r.lvecurrcill = 0;
    r.lvetaken = 0;
    if (normalLeave(c)) {
        // Looking at a chosen period never pays out leave by itself. Otherwise p7flag82 decides:
        // "Y" for all employees, "P" by the pay point's own setting.
        if (is(r.lveinclude, "Y"))
            r.autocill = QStringLiteral("N");
        else if (is(c.p7flag82, "Y"))
            r.autocill = QStringLiteral("Y");
        else if (is(c.p7flag82, "P"))
            e19findautocill();
        else
            r.autocill = QStringLiteral("N");
        if (isSeparateAllowanceRun(c.c2f6) || finalFdsDone(c) || is(r.lveyearmode, "N") || is(r.lveyearmode, "P")) {
            r.lvecurrcill = 0;
            return;
        }
        // The automatic line has to be in its slot before b105currentcill adds up the slots, or it
        // would be missing from the total.
        if (is(r.autocill, "Y"))
            b114autocill();
        else if (!is(r.lveyearmode, "Y") && !is(r.lveyearmode, "W"))
            return;
    }
    b105currentcill();
}

const KeyedSelect& earninglinesread()
{
    static const KeyedSelect lines{"e2allow, e2qty", "qvearn", "e2comp", "e2number", "", "e2seq"};
    return lines;
}

// Totals the days of the employee's earnings lines by the type of their allowance code, then
// stores the totals as generated transactions when the period is still open.
void b105currentcill()
{
    Context& c = ctx();
    PayRun& r = payrun();
    r.lvecurrcill = r.lvepaydays = r.lveother = 0;
    r.otherlvetype.clear();
    r.otherlvetypes.clear();
    r.otherlvedays.clear();
    // Both years go into the rows written below: lvetaxyear is part of the key, workyear becomes
    // the row's actual year.
    r.lvetaxyear = c.actyear;
    c.workyear = c.viewyear;

    auto take = [&](int code, double qty) {
        // Code 0 is an empty slot, and a code beyond the table has no type to look up.
        if (code <= 0 || code >= int(c.allowtypes.size()) || qty == 0)
            return;
        const QString type = c.allowtypes[code].trimmed();
        if (type == QLatin1String("C")) {
            r.lvecurrcill += qty;
        } else if (type == QLatin1String("L") || type == QLatin1String("I")) {
            const QString lt = c.allowlvetype[code].trimmed();
            if (lt == QLatin1String("LE")) {
                r.lvepaydays += qty;
            } else {
                r.lveother += qty;
                r.otherlvetype = lt;
                // Days of one leave type are merged, 2 and 1 giving a single entry of 3. The rows
                // written below share period, transaction type and date, so a second row of the
                // same type would overwrite the first instead of adding to it.
                const int at = r.otherlvetypes.indexOf(lt);
                if (at < 0) {
                    r.otherlvetypes << lt;
                    r.otherlvedays << qty;
                } else {
                    r.otherlvedays[at] += qty;
                }
            }
        }
    };
    // While the slots are active they hold the lines being worked on, including an automatic one
    // just added; otherwise the stored lines are used.
    if (!is(r.slotsactive, "N")) {
        const PayEmployee& e = payemp();
        for (int i = 1; i <= 20; ++i)
            take(e.earnslots[i].code, e.earnslots[i].quantity);
    } else {
        // In a run the company's lines are read once and each employee takes his own.
        KeyRows q = keyedRows(db(), earninglinesread(), c.c2comp, c.m1number);
        while (q.next())
            take(q.value(0).toInt(), q.value(1).toDouble());
    }

    // The same limits as for the deletion in b99leavedue, so rows are written only where the old
    // ones have been cleared.
    if (is(r.lveinclude, "N") && c.viewyear == c.c2taxyear && !payUpdateDone(c)) {
        if (r.lvecurrcill != 0)
            writeGenerated(r, c, QStringLiteral("C"), QStringLiteral("CILL"), QStringLiteral("CILL"), QStringLiteral("LE"), r.lvecurrcill);
        if (r.lvepaydays != 0)
            writeGenerated(r, c, QStringLiteral("L"), QStringLiteral("Leave Pay"), QStringLiteral("Lvepay"), QStringLiteral("LE"), r.lvepaydays);
        for (int i = 0; i < r.otherlvetypes.size(); ++i) {
            if (r.otherlvedays[i] != 0)
                writeGenerated(r, c, QStringLiteral("L"), QStringLiteral("Other Leave"), QStringLiteral("sundlve"), r.otherlvetypes[i],
                               r.otherlvedays[i]);
        }
    }
}

// The period and year tests spare the maximum-leave journals of earlier periods, which remain part
// of the employee's history.
bool b154maxleave(const QString& ttype, const QString& lvetype, int period, int actyear, const QString& comment)
{
    const Context& c = ctx();
    return ttype.trimmed() == QLatin1String("J") && lvetype.trimmed() == QLatin1String("LE") && period >= payrun().lvestart
           && actyear == c.c2taxyear && comment.trimmed().startsWith(QLatin1String("Exceeded"));
}

// Removes the rows that the walk generates itself, so that they can be made again without counting
// twice. Rows are gathered first and deleted after the read, so the table does not change while it
// is being read.
void b109delcurrentmaxleave()
{
    const Context& c = ctx();
    const PayRun& r = payrun();
    static const KeyedSelect leavetrans{"l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty, l3actyear, l3comment", "qvltran",
                                        "l3comp", "l3number", "", ""};
    KeyRows q = keyedRows(db(), leavetrans, c.c2comp, c.m1number);
    struct Key {
        QVariant year, period, lvetype, ttype, from;
    };
    QList<Key> doomed;
    // In the walk the rows are held for its read of the leave transactions (b107lvetrans).
    LeaveWalk* w = walkOfEmployee(c);
    if (w)
        forgetLeaveRows();
    while (q.next()) {
        const QString lt = q.value(2).toString().trimmed();
        const QString t = q.value(3).toString().trimmed();
        const int period = q.value(1).toInt();
        const int actyear = q.value(6).toInt();
        double qty = q.value(5).toDouble();
        // Kept before the quantity is set to zero below, so the held row shows what is stored.
        if (w)
            w->rows.push_back({lt, t, actyear, period, qty});
        // Zero serves as the mark for deletion, shared with rows that really have no days.
        if (b154maxleave(t, lt, period, actyear, q.value(7).toString()))
            qty = 0;
        const bool currentYearFromStart = period >= r.lvestart && actyear == c.c2taxyear;
        // "A", "L" and "C" rows go from the start period on in the current tax year; a "C" row of
        // normal leave goes whatever its period. Rows of other types stay unless their quantity is
        // zero.
        if (qty == 0 || ((t == QLatin1String("A") || t == QLatin1String("L") || t == QLatin1String("C")) && currentYearFromStart)
            || (t == QLatin1String("C") && lt == QLatin1String("LE")))
            doomed.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
    }
    // One deletion makes the held list differ from the table, so it is dropped and b107lvetrans
    // reads again.
    if (w) {
        if (doomed.isEmpty())
            w->rowsHeld = true;
        else
            forgetLeaveRows();
    }
    // The key values are passed as they were read, not trimmed, so they match the stored row.
    for (const Key& k : doomed)
        db().exec(QStringLiteral("delete from qvltran where l3comp = ? and l3number = ? and l3taxyear = ? and l3period = ? and "
                                 "l3lvetype = ? and l3ttype = ? and l3from = ?"),
                  {c.c2comp, c.m1number, k.year, k.period, k.lvetype, k.ttype, k.from});
}

// Pays out the period's accrual as an earnings line: 2.5 days at a rate of 40 give 100.00.
// lvethisallow must be set beforehand.
void b114autocill()
{
    Context& c = ctx();
    PayRun& r = payrun();
    PayEmployee& e = payemp();
    if (!hasDays(c))
        r.lvethisallow = 0;
    const double rate = is(c.q1flag34, "U") ? e.usdleaverate : c.m1lrate;
    c.allowcode = 8;
    e.rowqty = r.lvethisallow;
    c.rowamount = double(b10cents((long double)r.lvethisallow * rate));
    // Without active slots, days or a positive amount the registers are filled but no line is
    // added.
    if (hasDays(c) && c.rowamount > 0 && is(r.slotsactive, "Y"))
        f241newearn();
}

// Makes the same choice as b104workoutcill without its lveinclude test, and switches the slots on,
// which b114autocill needs to add its line and b105currentcill to read it.
void b117setupcill()
{
    const Context& c = ctx();
    PayRun& r = payrun();
    if (is(c.p7flag82, "Y"))
        r.autocill = QStringLiteral("Y");
    else if (is(c.p7flag82, "P"))
        e19findautocill();
    else
        r.autocill = QStringLiteral("N");
    r.slotsactive = QStringLiteral("Y");
}

// The first entry with the employee's pay point decides; a pay point that is not in the table
// gives "N".
void e19findautocill()
{
    const Context& c = ctx();
    QString found = QStringLiteral("N");
    // The count is held to the table's size, so the loop cannot run past its last entry.
    const int count = std::min(c.pptcount, Context::kMaxPptEntries);
    for (int i = 1; i <= count; ++i) {
        if (c.ppttable[i].pptcode.trimmed() == c.m1ppt.trimmed()) {
            found = c.ppttable[i].pptautocill.trimmed() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
            break;
        }
    }
    payrun().autocill = found;
    paygen().autocill = found;
}

// Writes one transaction from the registers, replacing the row with the same key if there is one,
// so a repeated run does not add a second. Callers set viewperiod, workyear and lvetaxyear first.
void b112writeltran()
{
    Context& c = ctx();
    PayRun& r = payrun();
    const QString lt = r.rowlvetype.trimmed();
    r.lveldesc = lt == QLatin1String("LE") ? QStringLiteral("Normal Leave") : QStringLiteral("Other Leave");
    r.lveqty = three(r.lveqty);
    const QString from = leaveKeyDate(c.c2paydate);
    // Carries the sign of the quantity: -3 days at a rate of 40 are worth -120.00.
    const double value = double(b10cents((long double)c.m1lrate * r.lveqty));
    // The order must match the seven conditions of both where clauses and the last seven columns
    // of the insert.
    const QVariantList key{c.c2comp, c.m1number, r.lvetaxyear, c.viewperiod, lt, r.lvettype, from};
    // The walk's held rows are out of date from here on, so b107lvetrans must read the table
    // again.
    forgetLeaveRows();
    const int found = db().scalar(QStringLiteral("select count(*) from qvltran where l3comp = ? and l3number = ? and l3taxyear = ? "
                                                 "and l3period = ? and l3lvetype = ? and l3ttype = ? and l3from = ?"),
                                  key).toInt();
    // Follows the column order shared by the update and the insert, which lets one list, with the
    // key behind it, serve both.
    QVariantList rest{c.c2paydate, QString::number(c.semester), c.workyear, c.c2paydate, c.c2paydate, r.lveqty, value,
                      r.lvetdesc, r.lveldesc, r.lvecomment, r.lverefer};
    if (found > 0) {
        db().exec(QStringLiteral("update qvltran set l3datefrom = ?, l3sem = ?, l3actyear = ?, l3to = ?, l3paydate = ?, l3qty = ?, "
                                 "l3value = ?, l3tdesc = ?, l3ldesc = ?, l3comment = ?, l3refer = ? where l3comp = ? and "
                                 "l3number = ? and l3taxyear = ? and l3period = ? and l3lvetype = ? and l3ttype = ? and l3from = ?"),
                  rest + key);
    } else {
        db().exec(QStringLiteral("insert into qvltran (l3datefrom, l3sem, l3actyear, l3to, l3paydate, l3qty, l3value, l3tdesc, "
                                 "l3ldesc, l3comment, l3refer, l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from) "
                                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  rest + key);
    }
}

// Looks up one transaction by its full key, taken from the context and the registers. If it is not
// found, only foundflag changes and the registers keep their earlier values.
void b96readltran()
{
    Context& c = ctx();
    PayRun& r = payrun();
    QSqlQuery q = db().exec(QStringLiteral("select l3from, l3lvetype, l3period, l3datefrom, l3to, l3ttype, l3qty, l3comment, l3refer "
                                           "from qvltran where l3comp = ? and l3number = ? and l3taxyear = ? and l3period = ? and "
                                           "l3lvetype = ? and l3ttype = ? and l3from = ?"),
                            {c.c2comp, c.m1number, c.viewyear, c.rowperiod, c.lvetype, r.lvettype, r.lvefrom});
    c.foundflag = q.next() ? QStringLiteral("Y") : QStringLiteral("N");
    if (c.foundflag != QLatin1String("Y"))
        return;
    r.lvefrom = q.value(0).toString().trimmed();
    r.rowlvetype = q.value(1).toString().trimmed();
    c.rowperiod = q.value(2).toInt();
    r.lvedatefrom = q.value(3).toString().trimmed();
    r.lveto = q.value(4).toString().trimmed();
    r.lvettype = q.value(5).toString().trimmed();
    r.lveqty = q.value(6).toDouble();
    r.lvecomment = q.value(7).toString().trimmed();
    r.lverefer = q.value(8).toString().trimmed();
}

// Appends to filtertext, so it must be set afresh before each call or the conditions pile up.
void b95filterltran()
{
    Context& c = ctx();
    QString f = c.filtertext;
    if (!f.isEmpty())
        f += QStringLiteral(" and ");
    const QString lt = c.lvetype.trimmed();
    f += QStringLiteral("l3lvetype = ") + quoted(lt);
    // Normal leave is carried over from year to year and needs its whole history; other leave is
    // limited to the viewed year.
    if (lt != QLatin1String("LE"))
        f += QStringLiteral(" and l3actyear = ") + QString::number(c.viewyear);
    c.filtertext = f;
}

} // namespace qv
