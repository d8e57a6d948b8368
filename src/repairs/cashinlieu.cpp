/*
 * Repairs the cash in lieu and leave figures held on the pay history rows. Each of the three
 * functions hands runRepair a question and a body that does the database work, counts into a local
 * CillResult and copies that to the caller afterwards. Two of them recompute t1cill from allowance
 * codes 7 and 8, one for a range of periods and the other for a whole year together with leave
 * taken. The third empties the figures of earlier years into leave journal entries. The first two
 * write the same column, so the later run decides what it holds.
 */
#include "repairs/cashinlieu.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "repairs/fixmodes.h"
#include "repairs/storedtext.h"
#include "platform/progress.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace qv {

namespace {

const QString kCillQuestion = QStringLiteral("Are you sure you want to correct the CILL?");

using repairtext::stored;

// Numbers pass through stored() here and in the list correctcill builds, so both sides of its
// lookup have the same form.
QSet<QString> employeesOnFile(Database& db)
{
    QSet<QString> out;
    QSqlQuery q = db.exec(QStringLiteral("select m1number from qvmaster where m1comp = ?"), {ctx().c2comp});
    while (q.next()) out.insert(stored(q.value(0)));
    return out;
}

} // namespace

// Clears t1cill over the range and then writes one summed quantity per employee and period. Both
// ends of the range are included. An employee without code 7 or 8 rows ends with zero, and so does
// one who is passed over, because the clearing does not look at the Master File.
RepairOutcome correctcill(int year, int fromPeriod, int toPeriod, CillResult* result)
{
    CillResult r;
    const RepairOutcome outcome = runRepair(kCillQuestion, QString(), [&](RepairRun& run) {
        r = {};
        Database& db = dm().ibquorin;
        const QString comp = ctx().c2comp;
        db.exec(QStringLiteral("update qvtran set t1cill = 0 where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ?"),
                {comp, year, fromPeriod, toPeriod});
        const QSet<QString> onFile = employeesOnFile(db);
        // Codes 7 and 8 of one period added together.
        QSqlQuery q = db.exec(QStringLiteral("select y1number, y1period, sum(coalesce(y1qty, 0)) from qvytdallow where y1comp = ? and y1year = ? "
                                             "and y1allow in (7, 8) and y1period >= ? and y1period <= ? group by y1number, y1period "
                                             "order by y1number, y1period"),
                              {comp, year, fromPeriod, toPeriod});
        struct Sum {
            QString number;
            int period;
            double qty;
        };
        // The sums are read to the end before the updates start, which also gives the progress
        // display its total.
        QList<Sum> sums;
        while (q.next()) sums.append({stored(q.value(0)), q.value(1).toInt(), q.value(2).toDouble()});
        run.progress().start(int(sums.size()));
        for (const Sum& s : sums) {
            ++r.read;
            run.progress().breathe(employeeCaption(s.number, QString()));
            if (!onFile.contains(s.number)) {
                // An employee can have a sum in several periods but is named only once in the
                // closing message.
                if (!r.passedOver.contains(s.number.trimmed())) r.passedOver << s.number.trimmed();
                continue;
            }
            QSqlQuery u = db.exec(QStringLiteral("update qvtran set t1cill = ? where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"),
                                  {s.qty, comp, s.number, year, s.period});
            // Counts employee and period pairs, not rows. Code 7 with 2 and code 8 with 1.5 in one
            // period are written as 3.5 and count as one change, or as none when the history has
            // no row for that period.
            r.changed += u.numRowsAffected() > 0 ? 1 : 0;
        }
        if (!r.passedOver.isEmpty())
            run.setClosing(QStringLiteral("Not on the Master File, passed over: ") + r.passedOver.join(QStringLiteral(", ")));
    });
    // The counts are copied whatever outcome is returned, so a caller should look at the outcome
    // first; a null pointer means they are not wanted.
    if (result) *result = r;
    return outcome;
}

// Works through the employees on the Master File one at a time and rebuilds both t1cill and
// t1lvetaken for all periods of the year. History rows of numbers not on the Master File are left
// as they are.
RepairOutcome rebuildcill(int year, CillResult* result)
{
    CillResult r;
    const RepairOutcome outcome = runRepair(kCillQuestion, QString(), [&](RepairRun& run) {
        r = {};
        Database& db = dm().ibquorin;
        const QString comp = ctx().c2comp;
        QSqlQuery staff = db.exec(QStringLiteral("select m1number, m1name from qvmaster where m1comp = ? order by m1number"), {comp});
        QList<QPair<QString, QString>> people;
        while (staff.next()) people.append({stored(staff.value(0)), staff.value(1).toString().trimmed()});
        run.progress().start(int(people.size()));
        for (const auto& [number, name] : people) {
            ++r.read;
            run.progress().breathe(employeeCaption(number, name));
            // The updates that follow add to the columns, so without this reset a second run would
            // double the figures.
            db.exec(QStringLiteral("update qvtran set t1cill = 0, t1lvetaken = 0 where t1comp = ? and t1number = ? and t1year = ?"), {comp, number, year});
            QSqlQuery a = db.exec(QStringLiteral("select y1period, y1allow, y1qty from qvytdallow where y1comp = ? and y1number = ? and y1year = ? "
                                                 "and y1allow in (7, 8) and coalesce(y1qty, 0) <> 0 order by y1period, y1seq"),
                                  {comp, number, year});
            QList<std::tuple<int, int, double>> rows;
            while (a.next()) rows.append({a.value(0).toInt(), a.value(1).toInt(), a.value(2).toDouble()});
            // The two codes are added row by row. Code 7 with 3 and code 8 with 2 in a period give
            // a t1cill of 5 and a t1lvetaken of 3; if the leave file has 4 days taken there, the
            // step below raises t1lvetaken to 7.
            for (const auto& [period, code, qty] : rows) {
                // Both codes are cash in lieu; code 7 is leave taken as well.
                if (code == 7)
                    db.exec(QStringLiteral("update qvtran set t1cill = coalesce(t1cill, 0) + ?, t1lvetaken = coalesce(t1lvetaken, 0) + ? "
                                           "where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"),
                            {qty, qty, comp, number, year, period});
                else
                    db.exec(QStringLiteral("update qvtran set t1cill = coalesce(t1cill, 0) + ? where t1comp = ? and t1number = ? and t1year = ? "
                                           "and t1period = ?"),
                            {qty, comp, number, year, period});
            }
            // Only "LE" rows of type "T" count, so the "J" entries journalleave writes are never
            // taken for leave taken.
            QSqlQuery l = db.exec(QStringLiteral("select l3period, sum(coalesce(l3qty, 0)) from qvltran where l3comp = ? and l3number = ? and "
                                                 "l3lvetype = 'LE' and l3ttype = 'T' and l3taxyear = ? group by l3period"),
                                  {comp, number, year});
            QList<QPair<int, double>> taken;
            while (l.next()) taken.append({l.value(0).toInt(), l.value(1).toDouble()});
            for (const auto& [period, qty] : taken)
                db.exec(QStringLiteral("update qvtran set t1lvetaken = coalesce(t1lvetaken, 0) + ? where t1comp = ? and t1number = ? and t1year = ? "
                                       "and t1period = ?"),
                        {qty, comp, number, year, period});
            // Goes up for each employee handled, even when no history row held a figure, so it
            // ends equal to the number read.
            ++r.changed;
        }
    });
    if (result) *result = r;
    return outcome;
}

// Moves the cash in lieu and leave allowance totals of all years before viewYear off the history
// rows and into the leave file, as at most two journal entries per employee.
RepairOutcome journalleave(int viewYear, CillResult* result)
{
    CillResult r;
    const RepairOutcome outcome = runRepair(QStringLiteral("Are you sure you want to Accumulate and Journal the Leave Allowances & CILL?"), QString(),
                                            [&](RepairRun& run) {
        r = {};
        Database& db = dm().ibquorin;
        const Context& c = ctx();
        const QString comp = c.c2comp;
        // The journal year comes from the company's tax year, not from viewYear, which only
        // selects the employees and the history years. The entry goes into the last period, 12 for
        // monthly pay and 52 otherwise.
        const int jy = c.c2taxyear - 1;
        const int period = c.c2paid.trimmed() == QLatin1String("M") ? 12 : 52;
        const QString y = QString::number(jy);
        // The employees of the viewed year, for every company alike.
        QString sql = QStringLiteral("select m1number, m1name from qvmaster where m1comp = ? and m1number <> '99999' and "
                                     "(coalesce(m1endyr, 0) = 0 or m1endyr >= ?)");
        // An employee with no absent mark counts as present and stays in the list.
        if (c.absentmode.trimmed() == QLatin1String("N")) sql += QStringLiteral(" and coalesce(m1absent, 'N') <> 'Y'");
        QSqlQuery staff = db.exec(sql + QStringLiteral(" order by m1number"), {comp, viewYear});
        QList<QPair<QString, QString>> people;
        while (staff.next()) people.append({stored(staff.value(0)), staff.value(1).toString().trimmed()});
        run.progress().start(int(people.size()));
        // Adds to an entry with the same employee, year, period and start date, or inserts one, so
        // a later run does not create a second entry for that day. The start date is written year
        // first and the other dates day first.
        auto journal = [&](const QString& number, const QString& from, const QString& date, double qty, const QString& comment) {
            const QVariantList key{comp, number, jy, period, from};
            const QString where = QStringLiteral(" where l3comp = ? and l3number = ? and l3taxyear = ? and l3period = ? and l3lvetype = 'LE' "
                                                 "and l3ttype = 'J' and l3from = ?");
            if (db.scalar(QStringLiteral("select count(*) from qvltran") + where, key).toInt() > 0) {
                // The quantity is bound ahead of the key because its placeholder stands before
                // those of the where clause.
                db.exec(QStringLiteral("update qvltran set l3qty = coalesce(l3qty, 0) + ?") + where, QVariantList{qty} + key);
            } else {
                db.exec(QStringLiteral("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3to, l3paydate, "
                                       "l3actyear, l3sem, l3qty, l3tdesc, l3ldesc, l3comment) values (?, ?, ?, ?, 'LE', 'J', ?, ?, ?, ?, '1', ?, "
                                       "'Journal', 'Normal Leave', ?)"),
                        {comp, number, jy, period, from, date, date, jy, qty, comment});
            }
            // Counts journal entries, so an employee with both figures adds two.
            ++r.changed;
        };
        for (const auto& [number, name] : people) {
            ++r.read;
            run.progress().breathe(employeeCaption(number, name));
            // A sum without grouping returns a row even when nothing matches; its nulls read as 0
            // and the employee is skipped below.
            QSqlQuery s = db.exec(QStringLiteral("select sum(coalesce(t1cill, 0)), sum(coalesce(t1lveallow, 0)) from qvtran where t1comp = ? and "
                                                 "t1number = ? and t1year < ? and (coalesce(t1cill, 0) <> 0 or coalesce(t1lveallow, 0) <> 0)"),
                                  {comp, number, viewYear});
            if (!s.next()) continue;
            const double cill = s.value(0).toDouble(), allow = s.value(1).toDouble();
            if (cill == 0 && allow == 0) continue;
            // Uses the same conditions as the sum, so exactly what was added up is cleared. A
            // repeated run then finds nothing left and cannot journal it twice.
            db.exec(QStringLiteral("update qvtran set t1cill = 0, t1lveallow = 0 where t1comp = ? and t1number = ? and t1year < ? and "
                                   "(coalesce(t1cill, 0) <> 0 or coalesce(t1lveallow, 0) <> 0)"),
                    {comp, number, viewYear});
            // Cash in lieu goes in as a negative quantity and the allowance as a positive one. For
            // journal year 2023, 5 and 22 become -5 on 2023/12/30 and 22 on 2023/12/31. The
            // separate days keep them apart, as the start date is part of the key.
            if (cill != 0) journal(number, y + QStringLiteral("/12/30"), QStringLiteral("30/12/") + y, -cill, QStringLiteral("YTD CILL"));
            if (allow != 0) journal(number, y + QStringLiteral("/12/31"), QStringLiteral("31/12/") + y, allow, QStringLiteral("YTD Leave Allow"));
        }
    });
    if (result) *result = r;
    return outcome;
}

} // namespace qv
