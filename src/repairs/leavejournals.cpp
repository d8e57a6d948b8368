/*
 * Turns leave of past years into journals by two repair runs. summariseleavebfwd folds each
 * employee's earlier transactions and pay-period rows into a few journals of the chosen year, then
 * zeroes or deletes what it has counted; archivecill reads the archive rows and leaves them as
 * they are. Both build Journal values and share insertJournal, but they treat a key already there
 * differently: the first adds to it through addJournal, the second leaves it and writes nothing.
 */
#include "repairs/leavejournals.h"

#include "common/amounts.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "repairs/fixmodes.h"
#include "platform/progress.h"

#include <QSqlQuery>
#include <QVariant>

namespace qv {

namespace {

const QString kLE = QStringLiteral("LE");

// One leave journal of QVLTRAN, keyed by company, employee, year, period, "LE", type, from-date.
struct Journal {
    QString number;
    int taxyear = 0;
    int period = 0;
    QString ttype;
    QString from;      // yyyy/mm/dd
    QString dates;     // l3datefrom, l3to, l3paydate: dd/mm/yyyy
    int actyear = 0;
    double qty = 0;
    QString tdesc;
    QString comment;
};

bool journalExists(Database& db, const QString& comp, const Journal& j)
{
    return db.scalar(QStringLiteral("select count(*) from qvltran where l3comp = ? and l3number = ? and l3taxyear = ? and "
                                    "l3period = ? and l3lvetype = ? and l3ttype = ? and l3from = ?"),
                     {comp, j.number, j.taxyear, j.period, kLE, j.ttype, j.from})
               .toInt() > 0;
}

// Plain insert without a look at the key: the callers test journalExists first, as a second row of
// the same key would clash. One date fills the from, to and pay date columns.
void insertJournal(Database& db, const QString& comp, const Journal& j)
{
    db.exec(QStringLiteral("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty, "
                           "l3datefrom, l3to, l3paydate, l3actyear, l3sem, l3tdesc, l3ldesc, l3comment) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', ?, 'Normal Leave', ?)"),
            {comp, j.number, j.taxyear, j.period, kLE, j.ttype, j.from, double(b11threedec(j.qty)), j.dates, j.dates, j.dates,
             j.actyear, j.tdesc, j.comment});
}

// Inserted, or the sum added to the journal of that key (a rerun adds 0 and keeps what is there).
void addJournal(Database& db, const QString& comp, const Journal& j, LeaveJournalResult& r)
{
    if (journalExists(db, comp, j)) {
        db.exec(QStringLiteral("update qvltran set l3qty = coalesce(l3qty, 0) + ? where l3comp = ? and l3number = ? and "
                               "l3taxyear = ? and l3period = ? and l3lvetype = ? and l3ttype = ? and l3from = ?"),
                {double(b11threedec(j.qty)), comp, j.number, j.taxyear, j.period, kLE, j.ttype, j.from});
        ++r.added;
    } else {
        insertJournal(db, comp, j);
        ++r.written;
    }
}

// First day of the chosen year: 1 January (1 February for 2009, the year the calendar moved).
QString firstDayOf(int year)
{
    return (year == 2009 ? QStringLiteral("01/02/") : QStringLiteral("01/01/")) + QString::number(year);
}

struct BfwdEmployee {
    QString number;
    QString name;
};

// The employees of the company not ended before the start of `year` (the viewed year), absentees out
// unless the company shows them.
QList<BfwdEmployee> employeesFrom(Database& db, const QString& comp, int year, const StaffRange& range = {})
{
    // An end year of null or 0 means not ended. With viewed year 2021 an employee ended in 2020 is
    // out and one ended in 2021 is in.
    QString sql = QStringLiteral("select m1number, m1name from qvmaster where m1comp = ? and m1number <> '99999' and "
                                 "(coalesce(m1endyr, 0) = 0 or m1endyr >= ?)");
    if (ctx().absentmode.trimmed() == QLatin1String("N")) sql += QStringLiteral(" and coalesce(m1absent, 'N') <> 'Y'");
    QVariantList binds{comp, year};
    sql += staffRangeCondition(range, binds);
    sql += QStringLiteral(" order by m1number");
    QSqlQuery q = db.exec(sql, binds);
    QList<BfwdEmployee> out;
    while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

void summariseEmployee(Database& db, const QString& comp, const QString& number, const LeaveBfwdOptions& o, LeaveJournalResult& r)
{
    const QString first = firstDayOf(o.year);
    const QString firstYf = yearFirstDate(first);
    double taken = 0, journals = 0, allowance = 0;
    if (o.summariseTaken) {
        // One condition serves the select and the delete, so exactly the rows counted are removed;
        // rows of no quantity stay. In year 2021 earlier rows T 3, T 2, J 4 and B 2 give 5 taken
        // and 6 in journals.
        const QString cond = QStringLiteral(" from qvltran where l3comp = ? and l3number = ? and l3lvetype = 'LE' and "
                                            "l3ttype in ('T', 'B', 'J') and l3actyear < ? and coalesce(l3qty, 0) <> 0");
        QSqlQuery q = db.exec(QStringLiteral("select l3ttype, l3qty") + cond, {comp, number, o.year});
        while (q.next()) {
            if (q.value(0).toString().trimmed() == QLatin1String("T"))
                taken += q.value(1).toDouble();
            else
                journals += q.value(1).toDouble();
        }
        db.exec(QStringLiteral("delete") + cond, {comp, number, o.year});
    }
    // The earlier years' pay-period rows: each CILL reversed under the row's own period.
    QSqlQuery t = db.exec(QStringLiteral("select t1year, t1period, t1paydate, coalesce(t1cill, 0), coalesce(t1lveallow, 0) from qvtran "
                                         "where t1comp = ? and t1number = ? and t1actyear < ? order by t1year, t1period"),
                          {comp, number, o.year});
    while (t.next()) {
        const double cill = t.value(3).toDouble();
        allowance += t.value(4).toDouble();
        if (cill != 0) {
            // Takes the chosen year but keeps the row's own period and, in the key, its own pay
            // date, so the same period of two earlier years with different pay dates gives two
            // journals. For 2021, a CILL of 5 in period 3 paid 25/03/2019 becomes period 3, from
            // 2019/03/25, quantity -5.
            Journal j{number, o.year, t.value(1).toInt(), QStringLiteral("J"), yearFirstDate(t.value(2).toString().trimmed()), first,
                      o.year, -cill, QStringLiteral("Archive CILL"), QStringLiteral("Archive CILL")};
            addJournal(db, comp, j, r);
        }
    }
    // Must follow the loop, which reads these fields. With them at 0, a rerun finds no CILL to
    // reverse and an allowance of 0 to add.
    db.exec(QStringLiteral("update qvtran set t1lveallow = 0, t1cill = 0, t1lvejnls = 0, t1lvetaken = 0, t1lveperiods = 0 "
                           "where t1comp = ? and t1number = ? and t1actyear < ?"),
            {comp, number, o.year});
    addJournal(db, comp, {number, o.year, 0, QStringLiteral("J"), firstYf, first, o.year, allowance, QStringLiteral("YTD Lve Allow"), QStringLiteral("Accum Allowance")}, r);
    if (o.summariseTaken && taken != 0)
        addJournal(db, comp, {number, o.year, 0, QStringLiteral("T"), firstYf, first, o.year, taken, QStringLiteral("YTD Lve Taken"), QStringLiteral("Accum Lve Taken")}, r);
    // Type "B" keeps this apart from the allowance journal: both have period 0 and the same
    // from-date, so under "J" the quantities would be added together.
    if (o.summariseTaken && journals != 0)
        addJournal(db, comp, {number, o.year, 0, QStringLiteral("B"), firstYf, first, o.year, journals, QStringLiteral("YTD Lve Taken"), QStringLiteral("Accum Journals")}, r);
}

} // namespace

QString yearFirstDate(const QString& d)
{
    const QStringList parts = d.trimmed().split(QLatin1Char('/'));
    // Text that is not three parts with a four-character last one comes back trimmed: 2021/03/05
    // ends in 05 and so stays as it is, while 5/3/2021 becomes 2021/03/05.
    if (parts.size() != 3 || parts[2].size() != 4) return d.trimmed();
    return parts[2] + QLatin1Char('/') + parts[1].rightJustified(2, QLatin1Char('0')) + QLatin1Char('/') + parts[0].rightJustified(2, QLatin1Char('0'));
}

RepairOutcome summariseleavebfwd(const LeaveBfwdOptions& options, LeaveJournalResult* result)
{
    const QString caption = QString::fromLatin1(fixMode(1)->run);
    LeaveJournalResult r;
    const RepairOutcome outcome = runRepair(fixQuestion(caption), fixClosing(caption), [&](RepairRun& run) {
        r = {};
        Database& db = dm().ibquorin;
        const QString comp = ctx().c2comp;
        // The staff are chosen by the viewed year, the amounts by options.year; the two need not
        // be equal.
        const QList<BfwdEmployee> staff = employeesFrom(db, comp, ctx().viewyear, options.range);
        run.progress().start(int(staff.size()));
        for (const BfwdEmployee& e : staff) {
            ++r.employees;
            run.progress().breathe(employeeCaption(e.number, e.name.trimmed()));
            summariseEmployee(db, comp, e.number, options, r);
        }
    });
    if (result) *result = r;
    return outcome;
}

RepairOutcome archivecill(const ArchivedCillOptions& o, LeaveJournalResult* result)
{
    const QString caption = QString::fromLatin1(fixMode(16)->run);
    LeaveJournalResult r;
    const RepairOutcome outcome = runRepair(fixQuestion(caption), fixClosing(caption), [&](RepairRun& run) {
        r = {};
        Database& db = dm().ibquorin;
        const QString comp = ctx().c2comp;
        // An archived employee no longer on file stops the run before anything is written.
        const QVariant missing = db.scalar(QStringLiteral("select first 1 x.x4number from qvxtran x where x.x4comp = ? and x.x4taxyear >= ? and "
                                                          "x.x4taxyear <= ? and not exists (select 1 from qvmaster m where m.m1comp = x.x4comp "
                                                          "and m.m1number = x.x4number) order by x.x4number"),
                                           {comp, o.fromYear, o.toYear});
        if (missing.isValid() && !missing.isNull()) {
            run.nothingToDo(QStringLiteral("Employee ") + missing.toString().trimmed() +
                            QStringLiteral(" of the archives is not on the Master File - please contact Brelcove support"));
            return;
        }
        const int total = db.scalar(QStringLiteral("select count(*) from qvxtran where x4comp = ? and x4taxyear >= ? and x4taxyear <= ?"),
                                    {comp, o.fromYear, o.toYear}).toInt();
        run.progress().start(total);
        // The order carries the walk: rows of one employee must come together for the totals, and
        // year then period makes his last row the latest, whose date and year the allowance
        // journal takes.
        QSqlQuery q = db.exec(QStringLiteral("select x4number, x4period, coalesce(x4cill, 0), x4paydate, x4taxyear, coalesce(x4lveallow, 0) "
                                             "from qvxtran where x4comp = ? and x4taxyear >= ? and x4taxyear <= ? "
                                             "order by x4number, x4taxyear, x4period"),
                              {comp, o.fromYear, o.toYear});
        QString previous;
        QString lastPaydate;
        int lastYear = 0;
        double accum = 0;
        // Writes the total of the employee held in previous, so it must run before previous and
        // accum are set for the next one. The fixed from-date and period 0 give one key per
        // employee and journal year; a journal found there is left as it is.
        auto writeAllowance = [&]() {
            Journal j{previous, o.journalYear, 0, QStringLiteral("J"), QStringLiteral("2021/12/31"), lastPaydate, lastYear, accum,
                      QStringLiteral("Leave Allow"), QStringLiteral("Leave Allowance")};
            if (!journalExists(db, comp, j)) {
                insertJournal(db, comp, j);
                ++r.written;
            }
        };
        while (q.next()) {
            const QString number = q.value(0).toString();
            const double cill = q.value(2).toDouble();
            const QString paydate = q.value(3).toString().trimmed();
            ++r.employees;
            run.progress().breathe(employeeCaption(number, QString()));
            if (number != previous) {
                // On a change of employee the one before is closed: rows of 2 and 2.5 for one
                // number give his journal of 4.5 when the next number comes. On the first row
                // previous is empty and there is none to close.
                if (!previous.isEmpty()) writeAllowance();
                previous = number;
                accum = 0;
            }
            // Set after the change of employee has been dealt with; set earlier, the journal of
            // the one before would get the next one's date and year.
            lastPaydate = paydate;
            lastYear = q.value(4).toInt();
            if (cill != 0) {
                Journal j{number, o.journalYear, q.value(1).toInt(), QStringLiteral("J"), yearFirstDate(paydate), paydate, lastYear, -cill,
                          QStringLiteral("Archive CILL"), QStringLiteral("Archive CILL")};
                // A rerun finds the journal and passes over it, so the CILL is not reversed twice.
                if (!journalExists(db, comp, j)) {
                    insertJournal(db, comp, j);
                    ++r.written;
                }
            }
            const double allow = q.value(5).toDouble();
            if (allow != 0) accum += double(b11threedec(allow));
        }
        // No further row comes to close the last employee, so it is done here; with no archive
        // rows previous is still empty and nothing is written.
        if (!previous.isEmpty()) writeAllowance();
    });
    if (result) *result = r;
    return outcome;
}

} // namespace qv
