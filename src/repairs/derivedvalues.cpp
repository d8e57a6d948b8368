/*
 * Fills in stored values that can be worked out from other tables, in three separate repair runs.
 * pcentearnings turns the current employees' earnings into year-to-date allowance rows, splitting
 * flagged codes into a local and a US$ part. createallow100 adds missing rows of code 100 from the
 * US$ salary of the transactions. Both look for an existing row before they call insertAllowRow,
 * so rows already there keep their figures. settaxindicator instead overwrites, copying
 * month-to-date tax into the qvmoney row. The runs count what they read and wrote in a
 * DerivedResult, handed over if the caller asked for it.
 */
#include "repairs/derivedvalues.h"

#include "common/amounts.h"
#include "common/codereads.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "platform/progress.h"
#include "repairs/fixmodes.h"

#include <QSqlQuery>
#include <QVariant>

namespace qv {

namespace {

struct Current {
    QString number, name, cost, ppt;
};

// The current employees of the company (not ended, absentees out unless the company shows them).
QList<Current> currentStaff(Database& db)
{
    // An employee whose end year equals the viewed year is left out: viewing 2024, end years 0 and
    // 2025 stay, 2024 does not. Number 99999 is left out too.
    const Context& c = ctx();
    QString sql = QStringLiteral("select m1number, m1name, m1cost, m1ppt from qvmaster where m1comp = ? and m1number <> '99999' and "
                                 "(coalesce(m1endyr, 0) = 0 or m1endyr > ?)");
    if (c.absentmode.trimmed() == QLatin1String("N")) sql += QStringLiteral(" and coalesce(m1absent, 'N') <> 'Y'");
    QSqlQuery q = db.exec(sql + QStringLiteral(" order by m1number"), {c.c2comp, c.viewyear});
    QList<Current> out;
    while (q.next()) out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return out;
}

// Asks by sequence, whatever code the row carries; codeRowExists asks by code, whatever the
// sequence.
bool allowRowExists(Database& db, const QString& number, int year, int period, int seq)
{
    return db.scalar(QStringLiteral("select count(*) from qvytdallow where y1comp = ? and y1number = ? and y1year = ? and y1period = ? and y1seq = ?"),
                     {ctx().c2comp, number, year, period, seq})
               .toInt() > 0;
}

// Whether the employee has a year-to-date row of allowance `code` in the period, at any sequence.
bool codeRowExists(Database& db, const QString& number, int year, int period, int code)
{
    return db.scalar(QStringLiteral("select count(*) from qvytdallow where y1comp = ? and y1number = ? and y1year = ? and y1period = ? and y1allow = ?"),
                     {ctx().c2comp, number, year, period, code})
               .toInt() > 0;
}

// Filled by position in the braces of the callers, so moving or inserting a field would silently
// shift their values. pcentearnings leaves the employee, period and sequence fields blank for its
// `write` to set.
struct AllowRow {
    QString number;
    int year = 0, period = 0, seq = 0, allow = 0;
    double qty = 0, amt = 0, rtgs = 0, nst = 0;
    QString cost, ppt;
    int actyear = 0;
    QString money;
};

// Inserts without looking for an existing row; the callers check first. The company comes from the
// context and y1sem is fixed at '1'.
void insertAllowRow(Database& db, const AllowRow& r)
{
    db.exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1qty, y1amt, y1rtgsamt, y1nstamt, "
                           "y1cost, y1ppt, y1sem, y1actyear, y1money) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', ?, ?)"),
            {ctx().c2comp, r.number, r.year, r.period, r.seq, r.allow, r.qty, r.amt, r.rtgs, r.nst, r.cost, r.ppt, r.actyear, r.money});
}

// The companion code made when missing, from the earning's code, as a US$ code.
void ensureCompanion(Database& db, int code, int companion)
{
    const QString comp = ctx().c2comp;
    // An existing companion is left as it is, whatever its flag, so calling this for every flagged
    // earning makes the code once.
    if (db.scalar(QStringLiteral("select count(*) from qvallow where a1comp = ? and a1allow = ?"), {comp, companion}).toInt() > 0) return;
    QSqlQuery q = db.exec(QStringLiteral("select a1type, a1rate, a1reg, a1clear, a1short from qvallow where a1comp = ? and a1allow = ?"), {comp, code});
    // If the earning's own code has no row, these stay null and the name empty, and the companion
    // is still inserted.
    QVariant type, rate, reg, clear;
    QString shortName;
    if (q.next()) {
        type = q.value(0);
        rate = q.value(1);
        reg = q.value(2);
        clear = q.value(3);
        shortName = q.value(4).toString().trimmed();
    }
    // The short name serves as the description in full and as the short name cut to 12 characters.
    db.exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1rate, a1reg, a1clear, a1nstflag) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, 'Y')"),
            {comp, companion, shortName, shortName.left(12), type, rate, reg, clear});
}

} // namespace

// Code 5 has companion 125 up to 2021 and 225 from 2022 on.
int companionCode(int code, int year) { return code + (year < 2022 ? 120 : 220); }

RepairOutcome pcentearnings(DerivedResult* result)
{
    const QString caption = QString::fromLatin1(fixMode(5)->run);
    DerivedResult r;
    const RepairOutcome outcome = runRepair(fixQuestion(caption), fixClosing(caption), [&](RepairRun& run) {
        r = {};
        Database& db = dm().ibquorin;
        Context& c = ctx();
        const int year = c.viewyear, period = c.c2period;
        // Read for the viewed year rather than taken from the context. A missing row gives 0 and
        // is raised to 1 below, so the local part is then left unmultiplied.
        double cross = db.scalar(QStringLiteral("select c3crossrate from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                                 {c.c2comp, year, period})
                           .toDouble();
        if (cross < 1) cross = 1;
        f50readallow();
        const QList<Current> staff = currentStaff(db);
        run.progress().start(int(staff.size()));
        for (const Current& e : staff) {
            ++r.read;
            run.progress().breathe(employeeCaption(e.number, e.name.trimmed()));
            QSqlQuery q = db.exec(QStringLiteral("select e2allow, coalesce(e2amt, 0), coalesce(e2qty, 0) from qvearn where e2comp = ? and e2number = ? "
                                                 "order by e2seq"),
                                  {c.c2comp, e.number});
            struct Earn {
                int code;
                double amt, qty;
            };
            QList<Earn> earnings;
            while (q.next()) earnings.append({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble()});
            // Starts again for each employee and follows the e2seq order of his earnings. Codes 1,
            // 5 and 7 with only 5 flagged take sequence 1, then 2 and 3 for the two parts of 5,
            // then 4.
            int seq = 0;
            // Takes a copy of the row and fills in the fields shared by all rows of this employee
            // and period.
            auto write = [&](AllowRow row) {
                row.number = e.number;
                row.year = year;
                row.period = period;
                // The number is used up even when the row turns out to exist. With unchanged
                // earnings a second run therefore meets the same sequences and writes nothing;
                // counting only written rows would shift the later ones.
                row.seq = ++seq;
                row.cost = e.cost;
                row.ppt = e.ppt;
                row.actyear = year;
                if (allowRowExists(db, e.number, year, period, row.seq)) return;   // never amended
                insertAllowRow(db, row);
                ++r.written;
            };
            // Earnings with an amount of 0 are not skipped: they take a sequence and get a row
            // too.
            for (const Earn& earn : earnings) {
                // Checked before the array is indexed; a code outside it, like code 0, is treated
                // as not flagged.
                const bool inArrays = earn.code >= 0 && earn.code < int(c.allowusd.size());
                const QString flag = earn.code == 0 ? QStringLiteral("N") : (inArrays ? c.allowusd[size_t(earn.code)] : QStringLiteral("N"));
                if (flag == QLatin1String("Y")) {
                    // p7nstamt is the US$ share in percent. An earning of 200 at 25 percent and a
                    // cross rate of 4 gives 50 in US$ and (200 - 50) * 4 = 600 local.
                    const double usd = double(b10cents(earn.amt * c.p7nstamt / 100.0));
                    // Works from the rounded US$ part, so that the two parts together still make
                    // up the earning before the rate is applied.
                    const double local = double(b10cents((earn.amt - usd) * cross));
                    // The local part goes into both the amount and the RTGS column, the US$ part
                    // below into both the amount and the NST column.
                    write({{}, 0, 0, 0, earn.code, earn.qty, local, local, 0, {}, {}, 0, flag});
                    // The tax year chooses the offset here, while the row itself is filed under
                    // the viewed year.
                    const int companion = companionCode(earn.code, c.c2taxyear);
                    ensureCompanion(db, earn.code, companion);
                    write({{}, 0, 0, 0, companion, earn.qty, usd, 0, usd, {}, {}, 0, QStringLiteral("Y")});
                } else {
                    write({{}, 0, 0, 0, earn.code, earn.qty, earn.amt, 0, 0, {}, {}, 0, flag});
                }
            }
        }
    });
    if (result) *result = r;
    return outcome;
}

RepairOutcome createallow100(int fromPeriod, int toPeriod, DerivedResult* result)
{
    const QString caption = QString::fromLatin1(fixMode(6)->run);
    DerivedResult r;
    const RepairOutcome outcome = runRepair(fixQuestion(caption), fixClosing(caption), [&](RepairRun& run) {
        r = {};
        Database& db = dm().ibquorin;
        const Context& c = ctx();
        // The name stays a QVariant so that a null from the left join can be told from an empty
        // name.
        struct Tran {
            QString number;
            int period;
            double nst;
            QVariant cost, ppt, name;
        };
        // The rows are gathered before the loop, so the inserts do not run while the query is
        // still being read.
        QList<Tran> rows;
        // Each row with its own employee's cost centre and pay point (none when he is not on file).
        QSqlQuery q = db.exec(QStringLiteral("select t.t1number, t.t1period, coalesce(t.t1nstsalary, 0), m.m1cost, m.m1ppt, m.m1name from qvtran t "
                                             "left join qvmaster m on m.m1comp = t.t1comp and m.m1number = t.t1number "
                                             "where t.t1comp = ? and t.t1year = ? and t.t1period >= ? and t.t1period <= ? "
                                             "order by t.t1number, t.t1period"),
                              {c.c2comp, c.viewyear, fromPeriod, toPeriod});
        while (q.next()) rows.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3), q.value(4), q.value(5)});
        run.progress().start(int(rows.size()));
        for (const Tran& t : rows) {
            ++r.read;
            run.progress().breathe(employeeCaption(t.number, t.name.toString().trimmed()) + QLatin1Char('\t') +
                                   QString::number(t.nst, 'f', 2) + QLatin1Char('\t') + QString::number(t.period));
            // Comes before the check for a missing employee, so someone not on file is named only
            // when there is a US$ salary to post.
            if (t.nst == 0) continue;
            // A null name is how the left join shows that no master row matched. The employee is
            // listed with the period, so he can appear once for each period concerned.
            if (t.name.isNull()) {
                const QString who = t.number.trimmed() + QStringLiteral(" (period ") + QString::number(t.period) + QStringLiteral(")");
                if (!r.passedOver.contains(who)) r.passedOver << who;
                continue;
            }
            // Missing only when the period holds no US$ salary row at all: the pay update writes its
            // own under the next sequence of the period, and a second row would pay it twice.
            if (allowRowExists(db, t.number, c.viewyear, t.period, 24) || codeRowExists(db, t.number, c.viewyear, t.period, 100)) continue;
            // Filed at sequence 24 as code 100, with the salary in both the amount and the NST
            // column and a quantity of 0. The year is the viewed one, but y1actyear takes the tax
            // year.
            insertAllowRow(db, {t.number, c.viewyear, t.period, 24, 100, 0, t.nst, 0, t.nst, t.cost.toString(), t.ppt.toString(), c.c2taxyear,
                                QStringLiteral("Y")});
            ++r.written;
        }
        // The closing text is replaced only when someone was passed over; otherwise the one given
        // to runRepair stands.
        if (!r.passedOver.isEmpty())
            run.setClosing(fixClosing(caption) + QStringLiteral("\nNot on file, passed over: ") + r.passedOver.join(QStringLiteral(", ")));
    });
    if (result) *result = r;
    return outcome;
}

RepairOutcome settaxindicator(DerivedResult* result)
{
    const QString caption = QString::fromLatin1(fixMode(15)->run);
    DerivedResult r;
    const RepairOutcome outcome = runRepair(fixQuestion(caption), fixClosing(caption), [&](RepairRun& run) {
        r = {};
        Database& db = dm().ibquorin;
        const Context& c = ctx();
        const QList<Current> staff = currentStaff(db);
        run.progress().start(int(staff.size()));
        for (const Current& e : staff) {
            ++r.read;
            run.progress().breathe(employeeCaption(e.number, e.name.trimmed()));
            QSqlQuery m = db.exec(QStringLiteral("select coalesce(m3paye, 0), coalesce(m3nstpaye, 0) from qvmtd where m3comp = ? and m3number = ?"),
                                  {c.c2comp, e.number});
            // Without a month-to-date row there is no tax figure to copy, so neither table is
            // touched. Setting the indicator alone would leave it beside an old amount.
            if (!m.next()) {
                r.passedOver << e.number.trimmed();
                continue;
            }
            const double paye = m.value(0).toDouble(), nstpaye = m.value(1).toDouble();
            db.exec(QStringLiteral("update qvmaster set m1taxind = 'D', m1nsttaxind = 'D' where m1comp = ? and m1number = ?"), {c.c2comp, e.number});
            // An update changes existing rows only: an employee without a qvmoney row gets the
            // indicators but no amounts. He still counts as written, since the count is of
            // employees, not rows.
            db.exec(QStringLiteral("update qvmoney set m2taxamt = ?, m2nsttaxamt = ? where m2comp = ? and m2number = ?"), {paye, nstpaye, c.c2comp, e.number});
            ++r.written;
        }
        if (!r.passedOver.isEmpty())
            run.setClosing(fixClosing(caption) + QStringLiteral("\nNo month-to-date record, left as they were: ") + r.passedOver.join(QStringLiteral(", ")));
    });
    if (result) *result = r;
    return outcome;
}

} // namespace qv
