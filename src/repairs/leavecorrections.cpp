/*
 * Runs the ticked leave corrections in two stages inside one repair run. runLeaveCorrections first
 * does the company-wide writes (leave type, emptying the leave transactions), then builds a Walk
 * for each employee and hands it to correctEmployee, which calls the steps in a fixed order. The
 * steps share the Walk: they read the options from it and add to its result, so counts and the
 * list of unmoved transactions build up over the whole staff. leaveChoiceRefusal and
 * leaveConfirmation serve the caller before the run; the run does not call them itself.
 */
#include "repairs/leavecorrections.h"

#include "common/amounts.h"
#include "common/calendar.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "platform/progress.h"

#include <QSqlQuery>
#include <vector>

namespace qv {

namespace {

// What the steps for one employee need. The references must outlive the Walk; r is the one result
// of the whole run, so steps add to it and do not reset it.
struct Walk {
    Database& db;
    const LeaveOptions& o;
    QString comp;
    int taxyear = 0;
    QString number;
    LeaveRunResult& r;
    const LeaveRowShow& rowShow;
};

// The money record of the employee as the ticked boxes set it (nothing to set: left as it is).
void writeMoney(Walk& w)
{
    const LeaveOptions& o = w.o;
    // Clear All goes before Clear Previous Years: it zeroes the leave due as well as the leave
    // brought forward, the other just the latter. These are fixed values and not sums, so a second
    // call for the same employee changes nothing more.
    if (o.clear)
        w.db.exec(QStringLiteral("update qvmoney set m2lvedue = 0, m2lvebf = 0 where m2comp = ? and m2number = ?"), {w.comp, w.number});
    else if (o.previous)
        w.db.exec(QStringLiteral("update qvmoney set m2lvebf = 0 where m2comp = ? and m2number = ?"), {w.comp, w.number});
    if (o.lveallow)
        w.db.exec(QStringLiteral("update qvmoney set m2lveallow = ? where m2comp = ? and m2number = ?"),
                  {double(b11threedec(o.newAllowance)), w.comp, w.number});
}

// Step 1: previous years' transactions, or the journals written when the maximum was exceeded.
void previousOrReverse(Walk& w)
{
    // With this box ticked the reversal below is not reached, even when both are ticked. In tax
    // year 2021 rows of 2020 go and those of 2021 stay.
    if (w.o.previous) {
        w.db.exec(QStringLiteral("delete from qvltran where l3comp = ? and l3number = ? and l3actyear < ?"), {w.comp, w.number, w.taxyear});
        return;
    }
    QSqlQuery q = w.db.exec(QStringLiteral("delete from qvltran where l3comp = ? and l3number = ? and l3ttype = 'J' and l3lvetype = 'LE' "
                                           "and l3comment starting with 'Exceeded' and l3actyear = ?"),
                            {w.comp, w.number, w.taxyear});
    if (q.numRowsAffected() > 0) writeMoney(w);
}

// Step 3: sick-leave rows of 2009 described as normal leave become "LE" rows; the leave due takes
// each converted quantity.
void sickToNormal(Walk& w)
{
    struct Row {
        int period;
        QString ttype, from;
        double qty;
    };
    // Read in full first, since the loop inserts into and deletes from the table this query reads.
    std::vector<Row> rows;
    QSqlQuery q = w.db.exec(QStringLiteral("select l3period, l3ttype, l3from, l3qty from qvltran where l3comp = ? and l3number = ? and l3taxyear = 2009 "
                                           "and l3lvetype = 'SI' and l3ldesc starting with 'N'"),
                            {w.comp, w.number});
    while (q.next()) rows.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble()});
    for (const Row& r : rows) {
        const QVariantList key{w.comp, w.number, 2009, r.period, r.ttype, r.from};
        const bool twin = w.db.scalar(QStringLiteral("select count(*) from qvltran where l3comp = ? and l3number = ? and l3taxyear = ? and l3period = ? "
                                                     "and l3lvetype = 'LE' and l3ttype = ? and l3from = ?"),
                                      key)
                              .toInt()
                          > 0;
        // If an "LE" row with the same remaining key is there, a copy would clash with it: nothing
        // is copied or added to the leave due, and the sick row is still deleted below.
        if (!twin) {
            // Copied before the delete, as the sick row itself is the source. A column left out of
            // the two lists would not reach the new row.
            w.db.exec(QStringLiteral("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty, l3to, l3paydate, "
                                     "l3tdesc, l3ldesc, l3value, l3comment, l3sem, l3actyear, l3refer, l3datefrom, l3moved, l5ppt) "
                                     "select l3comp, l3number, l3taxyear, l3period, 'LE', l3ttype, l3from, l3qty, l3to, l3paydate, l3tdesc, l3ldesc, "
                                     "l3value, l3comment, l3sem, l3actyear, l3refer, l3datefrom, l3moved, l5ppt from qvltran "
                                     "where l3comp = ? and l3number = ? and l3taxyear = ? and l3period = ? and l3lvetype = 'SI' and l3ttype = ? and l3from = ?"),
                      key);
            // A null leave due counts as 0: with 4.5 due, a converted row of 2 gives 6.5.
            w.db.exec(QStringLiteral("update qvmoney set m2lvedue = coalesce(m2lvedue, 0) + ? where m2comp = ? and m2number = ?"), {r.qty, w.comp, w.number});
        }
        writeMoney(w);
        w.db.exec(QStringLiteral("delete from qvltran where l3comp = ? and l3number = ? and l3taxyear = ? and l3period = ? and l3lvetype = 'SI' "
                                 "and l3ttype = ? and l3from = ?"),
                  key);
    }
}

// Step 4: the from-period's transactions of the working year move to the to-period; one whose new
// key is taken stays where it is and is named.
void changePeriod(Walk& w)
{
    const LeaveOptions& o = w.o;
    struct Row {
        int taxyear;
        QString lvetype, ttype, from;
    };
    std::vector<Row> rows;
    // The rows are chosen by l3actyear but keyed by l3taxyear, which may differ, so each row
    // carries its own tax year into the check and the update.
    QSqlQuery q = w.db.exec(QStringLiteral("select l3taxyear, l3lvetype, l3ttype, l3from from qvltran where l3comp = ? and l3number = ? and l3period = ? "
                                           "and l3actyear = ? order by l3taxyear, l3lvetype, l3ttype, l3from"),
                            {w.comp, w.number, o.fromPeriod, o.year});
    while (q.next()) rows.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    for (const Row& r : rows) {
        // With equal periods each row would find itself as the taken key, so check and update are
        // passed over; the row still counts as amended.
        if (o.toPeriod != o.fromPeriod) {
            const bool taken = w.db.scalar(QStringLiteral("select count(*) from qvltran where l3comp = ? and l3number = ? and l3taxyear = ? and l3period = ? "
                                                          "and l3lvetype = ? and l3ttype = ? and l3from = ?"),
                                           {w.comp, w.number, r.taxyear, o.toPeriod, r.lvetype, r.ttype, r.from})
                                   .toInt()
                               > 0;
            // Moving onto a taken key would clash with the row there, so this one is named, as in
            // "Employee 12 year 2021 period 3 LE/T 2021/03/05", and the continue keeps it out of
            // the amended count.
            if (taken) {
                w.r.notMoved << QStringLiteral("Employee ") + w.number.trimmed() + QStringLiteral(" year ") + QString::number(r.taxyear)
                                    + QStringLiteral(" period ") + QString::number(o.fromPeriod) + QLatin1Char(' ') + r.lvetype.trimmed()
                                    + QLatin1Char('/') + r.ttype.trimmed() + QLatin1Char(' ') + r.from.trimmed();
                continue;
            }
            w.db.exec(QStringLiteral("update qvltran set l3period = ? where l3comp = ? and l3number = ? and l3taxyear = ? and l3period = ? "
                                     "and l3lvetype = ? and l3ttype = ? and l3from = ?"),
                      {o.toPeriod, w.comp, w.number, r.taxyear, o.fromPeriod, r.lvetype, r.ttype, r.from});
        }
        ++w.r.amended;
    }
}

// Qt gives -1 when the number of rows is not known; taking that as 0 keeps the amended count from
// going down.
int deleted(QSqlQuery&& q) { return std::max(0, q.numRowsAffected()); }

// Step 6: the journal of the from-period for an employee paid in it.
void createJournal(Walk& w, const QString& paydate)
{
    const LeaveOptions& o = w.o;
    // The days are added, not set: 2 on the row and 1.5 to add give 3.5, and a second run adds
    // them again. The update is also the test of whether the employee has a row in that period.
    QSqlQuery t = w.db.exec(QStringLiteral("update qvtran set t1lvejnls = coalesce(t1lvejnls, 0) + ? where t1comp = ? and t1number = ? and t1year = ? "
                                           "and t1period = ?"),
                            {o.days, w.comp, w.number, w.taxyear, o.fromPeriod});
    if (t.numRowsAffected() <= 0) return;
    const DateParts d = splitDateParts(paydate);
    const QString shown = d.valid ? dateText(d) : paydate;
    // The key holds the date year first and padded, so 5 March 2021 is 2021/03/05; the shown
    // columns take dateText's form. A date that cannot be split goes into both unchanged.
    const QString yearFirst = d.valid ? QStringLiteral("%1/%2/%3").arg(d.year, 4, 10, QLatin1Char('0')).arg(d.month, 2, 10, QLatin1Char('0')).arg(d.day, 2, 10, QLatin1Char('0'))
                                      : paydate;
    const QVariantList key{w.comp, w.number, w.taxyear, o.fromPeriod, yearFirst};
    QSqlQuery old = w.db.exec(QStringLiteral("select l3qty, l3comment from qvltran where l3comp = ? and l3number = ? and l3taxyear = ? and l3period = ? "
                                             "and l3lvetype = 'LE' and l3ttype = 'J' and l3from = ?"),
                              key);
    if (old.next()) {
        // A journal of the same key takes the sum, since a second row could not have that key; its
        // dates and texts are overwritten.
        const double qty = old.value(0).toDouble() + o.days;
        w.db.exec(QStringLiteral("update qvltran set l3datefrom = ?, l3to = ?, l3paydate = ?, l3sem = '1', l3actyear = ?, l3qty = ?, l3tdesc = 'Journal', "
                                 "l3ldesc = 'Normal Leave', l3comment = 'Global Journal Adjustment' where l3comp = ? and l3number = ? and l3taxyear = ? "
                                 "and l3period = ? and l3lvetype = 'LE' and l3ttype = 'J' and l3from = ?"),
                  {shown, shown, shown, w.taxyear, qty, w.comp, w.number, w.taxyear, o.fromPeriod, yearFirst});
    } else {
        w.db.exec(QStringLiteral("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3datefrom, l3to, l3paydate, l3sem, "
                                 "l3actyear, l3qty, l3tdesc, l3ldesc, l3comment) values (?, ?, ?, ?, 'LE', 'J', ?, ?, ?, ?, '1', ?, ?, 'Journal', "
                                 "'Normal Leave', 'Global Journal')"),
                  {w.comp, w.number, w.taxyear, o.fromPeriod, yearFirst, shown, shown, shown, w.taxyear, o.days});
    }
}

// Step 9 with "Clear All" or "Clear Previous Years": the employee's history rows walked in key
// order, each one's leave fields cleared ("Clear Previous Years": of rows of an earlier year only)
// and the row (its year and period) shown; the screens hear of it as the run's progress is shown.
void clearHistory(Walk& w)
{
    struct Row {
        int year, period, actyear;
        bool earlier;
    };
    std::vector<Row> rows;
    // The tax year is bound first because its placeholder stands in the select list. A null
    // t1actyear falls to the else branch, so Clear Previous Years leaves such a row alone.
    QSqlQuery q = w.db.exec(QStringLiteral("select t1year, t1period, t1actyear, case when t1actyear < ? then 1 else 0 end from qvtran "
                                           "where t1comp = ? and t1number = ? order by t1year, t1period"),
                            {w.taxyear, w.comp, w.number});
    while (q.next()) rows.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt() == 1});
    for (const Row& row : rows) {
        if (w.o.clear || row.earlier)
            w.db.exec(QStringLiteral("update qvtran set t1lveallow = 0, t1lvejnls = 0, t1lvetaken = 0, t1cill = 0 where t1comp = ? and t1number = ? "
                                     "and t1year = ? and t1period = ?"),
                      {w.comp, w.number, row.year, row.period});
        if (w.rowShow) w.rowShow(row.actyear, row.period);
        progress().refresh();
    }
}

// The order of the steps decides the result when several boxes are ticked. changePeriod goes
// before the reversals of jnl and revcill, so transactions moved to another period are no longer
// found in the from-period and stay; createJournal goes before jnl, which takes the new journal
// away again when both work on the same year.
void correctEmployee(Walk& w, const QString& paydate)
{
    const LeaveOptions& o = w.o;
    const QString& c = w.comp;
    const QString& n = w.number;
    if (o.reverse || o.previous) previousOrReverse(w);
    if (o.remove)
        w.db.exec(QStringLiteral("update qvtran set t1lveallow = 0 where t1comp = ? and t1number = ? and t1actyear = ? and t1period = ?"),
                  {c, n, o.year, o.fromPeriod});
    if (o.sick) sickToNormal(w);
    if (o.period) changePeriod(w);
    // 2008 is fixed here whatever the year box holds: type "A" rows of that tax year go whatever
    // their l3actyear, type "P" rows just when l3actyear is 2008 too.
    if (o.cill)
        w.r.amended += deleted(w.db.exec(QStringLiteral("delete from qvltran where l3comp = ? and l3number = ? and l3taxyear = 2008 and (l3ttype = 'A' "
                                                        "or (l3ttype = 'P' and l3actyear = 2008))"),
                                         {c, n}));
    if (o.journal) createJournal(w, paydate);
    if (o.jnl) {
        w.r.amended += deleted(w.db.exec(QStringLiteral("delete from qvltran where l3comp = ? and l3number = ? and l3ttype = 'J' and l3period = ? "
                                                        "and l3actyear = ?"),
                                         {c, n, o.fromPeriod, o.year}));
        w.db.exec(QStringLiteral("update qvtran set t1lvejnls = 0 where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"),
                  {c, n, o.year, o.fromPeriod});
    }
    if (o.revcill)
        w.r.amended += deleted(w.db.exec(QStringLiteral("delete from qvltran where l3comp = ? and l3number = ? and l3ttype = 'C' and l3period = ? "
                                                        "and l3actyear = ?"),
                                         {c, n, o.fromPeriod, o.year}));
    if (o.clear || o.previous) clearHistory(w);
    if (o.y2008)
        w.db.exec(QStringLiteral("update qvtran set t1cill = 0 where t1comp = ? and t1number = ? and t1actyear = ?"), {c, n, o.year});
    if (o.pastleave || o.range) {
        const int last = o.range ? o.toPeriod : o.fromPeriod;
        // One loop serves both boxes: a single period has last equal to fromPeriod, a range from 3
        // to 5 writes 3, 4 and 5. With fromPeriod above toPeriod a range writes nothing. The days
        // are set and not added, so a rerun gives the same.
        for (int p = o.fromPeriod; p <= last; ++p)
            w.db.exec(QStringLiteral("update qvtran set t1lveallow = ? where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"),
                      {o.days, c, n, w.taxyear, p});
        writeMoney(w);
    }
    if (o.clear || o.lveallow || o.previous || o.journal) writeMoney(w);
}

} // namespace

int LeaveOptions::ticked() const
{
    int n = 0;
    // Each box must be in this list: one left out would, when ticked alone, count as nothing
    // ticked, be refused by leaveChoiceRefusal and end runLeaveCorrections before its walk.
    for (bool b : {reverse, lveallow, clear, maximum, previous, journal, pastleave, range, remove, sick, cill, jnl, y2008, period, revcill})
        n += b ? 1 : 0;
    return n;
}

// The order of the tests is the order of precedence, not that of the struct. The closing message
// uses this text, so with several boxes ticked it names just the first.
QString leaveRunCaption(const LeaveOptions& o)
{
    namespace lc = leavecaption;
    if (o.clear) return lc::clear;
    if (o.cill) return lc::cill;
    if (o.y2008) return lc::y2008 + QStringLiteral(" for ") + QString::number(o.year);
    if (o.jnl) return lc::jnl;
    if (o.revcill) return lc::revcill;
    if (o.previous) return lc::previous;
    if (o.period) return lc::period;
    if (o.sick) return lc::sick;
    if (o.remove) return lc::remove;
    if (o.range) return lc::range;
    if (o.journal) return lc::journal;
    if (o.reverse) return lc::reverse;
    if (o.lveallow) return lc::lveallow;
    if (o.pastleave) return lc::pastleave;
    if (o.maximum) return lc::maximum;
    return {};
}

QString leaveChoiceRefusal(const LeaveOptions& o)
{
    if (o.ticked() == 0) return kLeaveTickOne;
    if (o.clear && o.previous) return kLeaveOneClear;
    if (o.range && (o.journal || o.pastleave)) return kLeaveOneOfThose;
    return {};
}

QString leaveConfirmation(const LeaveOptions& o)
{
    const QString ask = QStringLiteral("Are you sure you want to ");
    if (o.ticked() == 1) return ask + leaveRunCaption(o);
    return ask + QStringLiteral("Correct Leave as per the ticked choices?");
}

QString leavePeriodPayDate(int year, int period)
{
    const Context& c = ctx();
    if (period >= 101) return c.c2paydate;
    const QVariant v = dm().ibquorin.scalar(QStringLiteral("select c3payday from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                                            {c.c2comp, year, period});
    return v.toString().trimmed();
}

RepairOutcome runLeaveCorrections(const LeaveOptions& o, LeaveRunResult* result, const LeaveShow& show, const QString& question,
                                  const LeaveRowShow& rowShow)
{
    LeaveRunResult r;
    const QString caption = leaveRunCaption(o);
    RepairRun run(question, caption + QStringLiteral(" now complete"));
    const RepairOutcome outcome = run.exec([&](RepairRun& rr) {
        r = {};
        Database& db = dm().ibquorin;
        const Context& c = ctx();
        if (o.maximum)
            db.exec(QStringLiteral("update qvlvetype set l2max = ? where l2comp = ? and l2lvetype = 'LE'"), {o.maximumDays, c.c2comp});
        if (o.lveallow)
            db.exec(QStringLiteral("update qvlvetype set l2lveallow = ? where l2comp = ? and l2lvetype = 'LE'"), {o.newAllowance, c.c2comp});
        // Done once for the company before the walk, so it also takes rows of employees the walk
        // does not visit, such as 99999.
        if (o.clear) db.exec(QStringLiteral("delete from qvltran where l3comp = ?"), {c.c2comp});
        // Nothing is left for the walk when Set Maximum Leave Days is the one box ticked (1 equals
        // 1) or none is (0 equals 0). The maximum with another box gives 2 against 1 and goes on.
        if (o.ticked() == (o.maximum ? 1 : 0)) return;

        struct Employee {
            QString number, name;
        };
        std::vector<Employee> staff;
        QSqlQuery q = db.exec(QStringLiteral("select m1number, m1name from qvmaster where m1comp = ? and m1number <> '99999' order by m1number"), {c.c2comp});
        while (q.next()) staff.push_back({q.value(0).toString(), q.value(1).toString().trimmed()});
        // The date the screen shows for the from-period: of the year in its year box.
        const QString paydate = o.journal ? leavePeriodPayDate(o.year > 0 ? o.year : c.c2taxyear, o.fromPeriod) : QString();
        rr.progress().start(qint64(staff.size()));
        for (const Employee& e : staff) {
            ++r.read;
            Walk w{db, o, c.c2comp, c.c2taxyear, e.number, r, rowShow};
            correctEmployee(w, paydate);
            if (show) show(e.number, e.name, r.read, r.amended);
            rr.progress().breathe(e.number);
        }
        // Unmoved transactions do not fail the run: the other changes are kept and the closing
        // text is replaced by one listing them.
        if (!r.notMoved.isEmpty())
            rr.setClosing(caption + QStringLiteral(" now complete\n\nThese transactions were left where they were: their new period already "
                                                   "holds a transaction with the same key:\n")
                          + r.notMoved.join(QLatin1Char('\n')));
    });
    // Handed over whatever the outcome, so the caller must look at the outcome first: after a
    // rollback the counts can tell of changes that were not kept.
    if (result) *result = r;
    return outcome;
}

} // namespace qv
