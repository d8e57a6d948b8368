/*
 * Clears out paid-up loans, and turns a one-period jump in US$ PAYE into an earning balanced by a
 * temporary loan. Both repairs read their employees into a list first, then work through it inside
 * the body handed to runRepair, where the writes are made. removepaidloans relies on the figures
 * b200loanbalfigures returns, and passes it the employee through m1number in the shared context.
 * spreadpaye checks its two codes before the run starts, then pairs the earning it inserts with a
 * loan of the same amount. Counts gather in a local result that is copied out after the run.
 */
#include "repairs/loanrepairs.h"

#include "common/amounts.h"
#include "common/codereads.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/loans.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "repairs/fixmodes.h"

#include <QSqlQuery>
#include <QVariant>
#include <cmath>

namespace qv {

namespace {

// The leading spaces are part of the key. The test for an existing loan and the insert both use
// this constant, so they cannot disagree on the padding.
const QString kSpreadLoan = QStringLiteral("   101");

// The year of a date "dd/mm/yyyy" or "yyyy/mm/dd"; 0 when there is none.
int yearOf(const QString& date)
{
    // The length of the first part tells the two layouts apart: "2023/05/31" gives parts[0],
    // "31/05/2023" gives parts[2]. A blank date does not split in three and gives 0, which
    // removepaidloans then counts as earlier than the viewed year.
    const QStringList parts = date.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3) return 0;
    return parts[0].size() == 4 ? parts[0].toInt() : parts[2].toInt();
}

} // namespace

// Refreshes and deletes in one pass per employee: a loan must pass the date, balance and
// later-transaction tests in turn, and failing one keeps it. The counts are handed back whatever
// the outcome, so the caller must look at the outcome before trusting them.
RepairOutcome removepaidloans(int mode, PaidLoansResult* result, const StaffRange& range)
{
    const QString caption = QString::fromLatin1(fixMode(mode == 12 ? 12 : 2)->run);
    PaidLoansResult r;
    const RepairOutcome outcome = runRepair(fixQuestion(caption), fixClosing(caption), [&](RepairRun& run) {
        r = {};
        Database& db = dm().ibquorin;
        Context& c = ctx();
        const QString comp = c.c2comp;
        const int year = c.viewyear;
        // An end year of 0 or null means not ended. Someone who ended in the viewed year itself is
        // included here, whereas spreadpaye leaves him out.
        QString sql = QStringLiteral("select m1number, m1name from qvmaster where m1comp = ? and m1number <> '99999' and "
                                     "(coalesce(m1endyr, 0) = 0 or m1endyr >= ?)");
        if (c.absentmode.trimmed() == QLatin1String("N")) sql += QStringLiteral(" and coalesce(m1absent, 'N') <> 'Y'");
        QVariantList binds{comp, year};
        // The range condition is added behind the company and year, so its values must follow
        // theirs in binds; the placeholders are matched by position.
        sql += staffRangeCondition(range, binds);
        QSqlQuery staff = db.exec(sql + QStringLiteral(" order by m1number"), binds);
        QList<QPair<QString, QString>> people;
        while (staff.next()) people.append({staff.value(0).toString(), staff.value(1).toString()});
        run.progress().start(int(people.size()));
        // b200loanbalfigures is given only a loan number, so the employee reaches it through
        // c.m1number. The loop overwrites that field, and the value is put back afterwards for the
        // rest of the program.
        const QString savedNumber = c.m1number;
        for (const auto& [number, name] : people) {
            ++r.employees;
            run.progress().breathe(employeeCaption(number, name.trimmed()));
            c.m1number = number;
            QSqlQuery loans = db.exec(QStringLiteral("select l6loanno, l6date from qvloan where l6comp = ? and l6number = ? order by l6loanno"),
                                      {comp, number});
            // The loans are read in full before the loop, because the loop updates and deletes
            // rows of the same table.
            QList<QPair<QString, QString>> list;
            while (loans.next()) list.append({loans.value(0).toString(), loans.value(1).toString()});
            for (const auto& [loanno, date] : list) {
                // Every loan's balance fields are refreshed from its history, kept or not.
                LoanBalanceMode balance;
                balance.project = QStringLiteral("N");
                const LoanFigures f = b200loanbalfigures(loanno, balance);
                // Without worked-out figures the loan is neither updated nor deleted; a balance of
                // 0 here would prove nothing.
                if (!f.workedOut) continue;
                db.exec(QStringLiteral("update qvloan set l6bal = ?, l6repay = ?, l6pdsofar = ?, l6pdupdate = ?, l6endyear = ?, "
                                       "l6pdup = ? where l6comp = ? and l6number = ? and l6loanno = ?"),
                        {double(f.bal), double(f.repay), double(f.paid), f.pdupdate, f.endyear, f.pdup, comp, number, loanno});
                // With 2024 viewed, a loan dated 2023 with balance 0 goes on to the next test; one
                // dated 2024 stays even when it is paid up.
                if (yearOf(date) >= year || f.bal != 0) continue;
                // A loan granted in 2022 and paid off in 2024 stays while 2024 is viewed, since
                // its last transactions belong to that year. It can go once 2025 is viewed.
                const int movedLater = db.scalar(QStringLiteral("select count(*) from qvlntran where l5comp = ? and l5number = ? and "
                                                                "l5loanno = ? and l5taxyear >= ?"),
                                                 {comp, number, loanno, year})
                                           .toInt();
                if (movedLater > 0) continue;
                QSqlQuery d = db.exec(QStringLiteral("delete from qvlntran where l5comp = ? and l5number = ? and l5loanno = ?"),
                                      {comp, number, loanno});
                r.transRemoved += d.numRowsAffected();
                db.exec(QStringLiteral("delete from qvloan where l6comp = ? and l6number = ? and l6loanno = ?"), {comp, number, loanno});
                ++r.loansRemoved;
            }
        }
        c.m1number = savedNumber;
    });
    if (result) *result = r;
    return outcome;
}

// nearbyint follows the current rounding mode, by default halves to even: 7.50 / 3 is 2.5 and
// gives 2, not 3.
double spreadInstalment(double increase) { return std::nearbyint(increase / 3.0); }

// The first repayment takes up what rounding leaves, so that it and two instalments add up to the
// increase: 100.00 gives 100 - 2 * 33 = 34.00, and 7.50 gives 7.50 - 2 * 2 = 3.50.
double spreadRepayment(double increase) { return double(b10cents(increase - 2 * spreadInstalment(increase))); }

RepairOutcome spreadpaye(const SpreadPayeOptions& o, SpreadPayeResult* result)
{
    const QString caption = QString::fromLatin1(fixMode(4)->run);
    SpreadPayeResult r;
    Context& c = ctx();
    Database& db = dm().ibquorin;
    const QString comp = c.c2comp;
    // The increase is US$ PAYE: a code paid in local currency is refused before anything changes.
    const bool usdOnly = c.p7flag122.trimmed() == QLatin1String("A");
    if (!usdOnly) {
        f50readallow();
        // The range test must come first, as it guards the index into allowusd. A code outside the
        // table counts as not US$ and is refused.
        const bool allowOk = o.allowCode >= 0 && o.allowCode < int(c.allowusd.size()) && c.allowusd[size_t(o.allowCode)] == QLatin1String("Y");
        const QString loanFlag = db.scalar(QStringLiteral("select d1nstflag from qvdedn where d1comp = ? and d1dedn = ?"),
                                           {comp, o.loanCode.trimmed().toInt()})
                                     .toString()
                                     .trimmed();
        if (!allowOk || loanFlag != QLatin1String("Y")) {
            dialogs().message(QStringLiteral("The US$ PAYE increase is paid in US$: Allowance Code ") + QString::number(o.allowCode) +
                              QStringLiteral(" and Loan Code ") + o.loanCode.trimmed() +
                              QStringLiteral(" must both be US$ codes - nothing has been changed"));
            // This return comes before runRepair, so the question is not asked and the caller gets
            // zero counts.
            if (result) *result = r;
            return RepairOutcome::NothingToDo;
        }
    }
    const RepairOutcome outcome = runRepair(fixQuestion(caption), fixClosing(caption), [&](RepairRun& run) {
        r = {};
        const QString loanType = db.scalar(QStringLiteral("select d1type from qvdedn where d1comp = ? and d1dedn = ?"),
                                           {comp, o.loanCode.trimmed().toInt()})
                                     .toString()
                                     .trimmed();
        // The left join keeps employees with no row for the previous period; their t1nstpaye comes
        // back null and the loop skips them. The inner join drops month-to-date rows without an
        // employee, which is why those are looked up separately below.
        QString sql = QStringLiteral("select t.m3number, coalesce(t.m3nstpaye, 0), m.m1name, p.t1nstpaye from qvmtd t "
                                     "join qvmaster m on m.m1comp = t.m3comp and m.m1number = t.m3number "
                                     "left join qvtran p on p.t1comp = t.m3comp and p.t1number = t.m3number and p.t1year = ? and p.t1period = ? "
                                     "where t.m3comp = ? and (coalesce(m.m1endyr, 0) = 0 or m.m1endyr > ?)");
        if (c.absentmode.trimmed() == QLatin1String("N")) sql += QStringLiteral(" and coalesce(m.m1absent, 'N') <> 'Y'");
        sql += QStringLiteral(" order by t.m3number");
        // This counts the company's month-to-date rows before the ended and absent are filtered
        // out, so it can exceed the number of rows visited.
        const int total = db.scalar(QStringLiteral("select count(*) from qvmtd where m3comp = ?"), {comp}).toInt();
        run.progress().start(total);
        // The comparison stays within one tax year: in period 1 the period before would be 0. The
        // return leaves only this body, with nothing read or paid.
        if (c.c2period <= 1) return;   // period 1 is never spread
        // A month-to-date row whose employee is not on file is named, not paid.
        QSqlQuery orphans = db.exec(QStringLiteral("select t.m3number from qvmtd t where t.m3comp = ? and coalesce(t.m3nstpaye, 0) <> 0 and not exists "
                                                   "(select 1 from qvmaster m where m.m1comp = t.m3comp and m.m1number = t.m3number) "
                                                   "order by t.m3number"),
                                    {comp});
        while (orphans.next()) r.passedOver << orphans.value(0).toString().trimmed() + QStringLiteral(": not on the Master File");
        // previous stays a QVariant so that a missing figure can be told from a PAYE of 0.
        struct Row {
            QString number, name;
            double paye = 0;
            QVariant previous;
        };
        QList<Row> rows;
        // The year and period come first because their placeholders stand in the join, ahead of
        // those in the where clause.
        QSqlQuery q = db.exec(sql, {c.c2taxyear, c.c2period - 1, comp, c.viewyear});
        while (q.next()) rows.append({q.value(0).toString(), q.value(2).toString(), q.value(1).toDouble(), q.value(3)});
        for (const Row& row : rows) {
            ++r.read;
            run.progress().breathe(employeeCaption(row.number, row.name.trimmed()));
            // Without this test a missing figure would convert to 0 and the whole PAYE of the
            // period would be taken as an increase.
            if (row.previous.isNull()) continue;
            // Rounding to cents keeps binary fractions from passing as a tiny increase. PAYE of
            // 350.00 after 250.00 gives 100.00.
            const double increase = double(b10cents(row.paye - row.previous.toDouble()));
            if (increase <= 0) continue;
            const QString who = row.number.trimmed();
            // This also covers a rerun: an employee spread earlier still holding the earning is
            // passed over, not paid twice.
            if (db.scalar(QStringLiteral("select count(*) from qvearn where e2comp = ? and e2number = ? and e2allow = ?"),
                          {comp, row.number, o.allowCode})
                    .toInt() > 0) {
                r.passedOver << who + QStringLiteral(": already has Allowance Code ") + QString::number(o.allowCode);
                continue;
            }
            if (db.scalar(QStringLiteral("select count(*) from qvloan where l6comp = ? and l6number = ? and l6loanno = ?"),
                          {comp, row.number, kSpreadLoan})
                    .toInt() > 0) {
                r.passedOver << who + QStringLiteral(": already has Loan 101");
                continue;
            }
            // The first free earnings slot (1 to 20).
            QSqlQuery used = db.exec(QStringLiteral("select e2seq from qvearn where e2comp = ? and e2number = ?"), {comp, row.number});
            QList<int> taken;
            while (used.next()) taken << used.value(0).toInt();
            int slot = 0;
            // The loop ends at the first gap: with slots 1, 2 and 4 taken, slot becomes 3. It
            // stays 0 when all twenty are in use.
            for (int s = 1; s <= 20 && slot == 0; ++s)
                if (!taken.contains(s)) slot = s;
            if (slot == 0) {
                r.passedOver << who + QStringLiteral(": no free earnings slot");
                continue;
            }
            db.exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values (?, ?, ?, ?, 0, ?)"),
                    {comp, row.number, slot, o.allowCode, increase});
            // The loan opens with amount and balance both at the full increase, matching the
            // earning above. For 100.00 the repayment is 34.00.
            db.exec(QStringLiteral("insert into qvloan (l6comp, l6number, l6loanno, l6date, l6start, l6amt, l6comment, l6acnt, l6period, "
                                   "l6taxyear, l6repay, l6pcent, l6type, l6bal, l6refer, l6pdupdate, l6endyear) "
                                   "values (?, ?, ?, ?, ?, ?, 'Temporary Loan for high US$ PAYE', ?, ?, ?, ?, 0, ?, ?, 'US$PAYE', '', 0)"),
                    {comp, row.number, kSpreadLoan, c.c2paydate, c.c2paydate, increase, o.loanCode.trimmed(), c.c2period, c.c2taxyear,
                     spreadRepayment(increase), loanType, increase});
            ++r.spread;
        }
        if (!r.passedOver.isEmpty())
            run.setClosing(fixClosing(caption) + QStringLiteral("\nPassed over: ") + r.passedOver.join(QStringLiteral("; ")));
    });
    if (result) *result = r;
    return outcome;
}

} // namespace qv
