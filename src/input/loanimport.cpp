/*
 * Replaces, deletes or corrects the loan transactions in qvlntran and then has the loan balances
 * worked out again. An import hands a set of operations to the import frame, which share one
 * LoanRun: lines are split and checked into plans, the operator is asked about employees not on
 * file, and the old range is deleted through the same routine that "Just Delete" uses. The
 * correction run takes another path: it spreads an employee's loan deduction for a period over the
 * loans again, using the repayments of the period before as the pattern. The delete and correction
 * runs do their writes in one transaction under the major run lock, and change the context only
 * after the commit.
 */
#include "input/loanimport.h"

#include "common/amounts.h"
#include "common/calendar.h"
#include "common/context.h"
#include "common/runtransaction.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/employeecreate.h"
#include "input/importjob.h"
#include "input/inputhelpers.h"
#include "input/loancapture.h"
#include "payroll/calc/loans.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QDate>
#include <QSqlQuery>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace qv {

namespace {

using inputhelpers::db;

// One transaction as the file gives it.
struct Line {
    // date is held as yyyy/MM/dd text, the form in which it is matched against l5date; writeLine
    // derives the dd/MM/yyyy form from it for l5trandate.
    QString number, loanno, date, type, refer, tdesc, comment;
    double amt = 0;
    int period = 0, taxyear = 0;
};

// What the run keeps between the frame's passes.
struct LoanRun {
    // Borrowed from the caller of importloantransactions, so it must stay alive for as long as the
    // operations can run.
    const LoanImportOptions* o = nullptr;
    int from = 1, to = 1;
    // Set by the leading step and read by the unknown step, so it only holds good while both work
    // on the same line.
    QString ppt;                                   // the pay point of the line being checked
    std::map<QString, std::pair<QString, QString>> unknown;   // number -> surname, pay point
    int deleted = 0;
};

bool isCurrent(const LoanImportOptions& o) { return o.mode == LoanImportMode::Current; }

// The transactions of the range that the import replaces (or "Just Delete" removes).
int deleteRange(const LoanImportOptions& o, int from, int to, Database& d)
{
    // Rows with tax year 0 count as belonging to the chosen year, and rows with a zero amount are
    // left in place. With neither of the two type conditions added below, repayments and journals
    // are both removed.
    QString del = QStringLiteral("delete from qvlntran where l5comp = ? and (l5taxyear = ? or l5taxyear = 0) and l5amt <> 0 and "
                                 "l5period >= ? and l5period <= ?");
    if (o.mode == LoanImportMode::Journals) del += QStringLiteral(" and l5type <> 'R'");
    if (isCurrent(o)) del += QStringLiteral(" and l5type = 'R'");
    QSqlQuery q = d.exec(del, {ctx().c2comp, o.taxyear, from, to});
    return q.numRowsAffected();
}

// Every loan's balance of the company worked out again.
void recalcbalances()
{
    // The numbers are gathered into a list first, so the walk below, which does its own database
    // work, does not run while this query is still being read.
    QSqlQuery q = db().exec(QStringLiteral("select distinct l6number from qvloan where l6comp = ? order by l6number"), {ctx().c2comp});
    QStringList numbers;
    while (q.next()) numbers << q.value(0).toString();
    const LoanWalkReads reads(db());
    for (const QString& number : numbers) {
        const LoanWritesOf own(storedKey(number));
        // b202allloans is given no employee, so loadLoanEmployee has to come first; a loan whose
        // employee cannot be loaded keeps the balance it has.
        if (!loadLoanEmployee(number)) continue;
        b202allloans();
    }
}

// The fields after the surname, checked; false (the plan refused) when one cannot be taken.
bool readLine(const LoanRun& run, import::LineFields& f, import::Plan& p, Line& l)
{
    // Each call of next() moves on one field, so the order of the reads is the column order of the
    // file. Moving or dropping one shifts the fields after it.
    const LoanImportOptions& o = *run.o;
    l.loanno = loanKey(f.next());
    const QString date = f.next();
    const QString amount = f.next();
    const auto amt = import::plainNumber(amount);
    if (!amt) {
        p.refuse(QStringLiteral("the amount \"%1\" is not a number").arg(amount));
        return false;
    }
    l.amt = double(*amt);
    // Lines of this mode are read no further than the amount; anything that follows it is ignored.
    if (isCurrent(o)) {
        // The date field is read and not used: the transaction takes the last period's pay date.
        l.type = QStringLiteral("R");
        // The pay date was checked before the import started, so this conversion cannot give an
        // empty key date.
        l.date = QDate::fromString(o.paydate, QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("yyyy/MM/dd"));
        l.tdesc = QStringLiteral("Repayment");
        l.comment = QStringLiteral("Pay Update");
        l.period = run.to;
        l.taxyear = o.taxyear;
        return true;
    }
    l.date = date;
    if (!QDate::fromString(l.date, QStringLiteral("yyyy/MM/dd")).isValid()) {
        p.refuse(QStringLiteral("the date \"%1\" is not a date (yyyy/mm/dd)").arg(l.date));
        return false;
    }
    l.type = f.next();
    if (l.type != QLatin1String("J") && l.type != QLatin1String("E") && l.type != QLatin1String("R") && l.type != QLatin1String("I")) {
        p.refuse(QStringLiteral("the type \"%1\" is not J, E, R or I").arg(l.type));
        return false;
    }
    l.refer = f.next().left(7);
    // Text that is not a number gives 0 here. For the tax year a 0, whether written or from
    // unreadable text, becomes the year of the run.
    l.period = f.next().toInt();
    l.taxyear = f.next().toInt();
    if (l.taxyear == 0) l.taxyear = o.taxyear;
    l.tdesc = f.next().left(10);
    l.comment = f.next().left(40);
    return true;
}

// The transaction of the line's key, made or written over: the columns the line gives, the others
// as they stood (empty when it is new).
void writeLine(const Line& l, Database& d)
{
    // The date was checked by readLine, or made from the checked pay date, so it parses. The five
    // matching columns are the transaction's key: a row already there under them is updated,
    // otherwise one is inserted.
    const QDate day = QDate::fromString(l.date, QStringLiteral("yyyy/MM/dd"));
    d.exec(QStringLiteral("update or insert into qvlntran (l5comp, l5number, l5loanno, l5date, l5type, l5trandate, l5amt, l5comment, "
                          "l5period, l5taxyear, l5actyear, l5tdesc, l5refer, l5sem) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1') "
                          "matching (l5comp, l5number, l5loanno, l5date, l5type)"),
           {ctx().c2comp, l.number, l.loanno, l.date, l.type, day.toString(QStringLiteral("dd/MM/yyyy")), l.amt, l.comment, l.period,
            l.taxyear, l.taxyear, l.tdesc, l.refer});
}

// The key of a loan in the set of the company's loans: the employee and loan numbers as the
// engine compares them (the blanks after each do not count).
QString loanId(const QString& number, const QString& loanno)
{
    // Only blanks at the end are dropped; leading ones are part of the key. The bar keeps the two
    // parts apart, so that 12 with 3 and 1 with 23 do not make the same id.
    const auto unpadded = [](QString t) {
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
        return t;
    };
    return unpadded(number) + QLatin1Char('|') + unpadded(loanno);
}

// The import's operations on the frame.
import::TypeOps loanImportOps(LoanRun& run)
{
    import::TypeOps ops;
    // The company's loans, read once for the lines' checks (the lines create none).
    ops.prepare = [](import::Job& job) {
        // Stored and file numbers both go through loanId, so a difference in trailing blanks alone
        // does not make a loan look absent.
        QSqlQuery q = db().exec(QStringLiteral("select l6number, l6loanno from qvloan where l6comp = ?"), {job.comp});
        while (q.next()) job.keys.insert(loanId(q.value(0).toString(), q.value(1).toString()));
        return QString();
    };
    ops.allEmployees = true;
    ops.majorRun = true;
    ops.oneLineEach = true;
    // Pay point, its description, then the employee number.
    ops.leading = [&run](import::Job&, import::LineFields& f, import::Plan& p) -> QString {
        // Must be worked out before the first next(), since rest() is what has not been read yet.
        // A wholly blank line returns an empty number without a skip reason, unlike a line that
        // merely lacks its pay point or number.
        const bool blank = f.rest().trimmed().isEmpty();
        run.ppt = f.next();
        const QString desc = f.next();
        const QString number = f.next();
        if (blank) return QString();
        if (run.ppt.isEmpty() || desc.isEmpty()) {
            p.skip(QStringLiteral("no pay point or pay point description"));
            return QString();
        }
        if (number.isEmpty()) p.skip(QStringLiteral("no employee number"));
        return number;
    };
    ops.check = [&run](import::Job& job, const import::Employee& e, import::LineFields& f, import::Plan& p) {
        if (f.next().isEmpty()) return p.skip(QStringLiteral("no surname"));
        Line l;
        l.number = e.number;
        if (!readLine(run, f, p, l)) return;
        // This lookup uses the set read in prepare, so it costs no query per line.
        if (!job.keys.contains(loanId(l.number, l.loanno)))
            return p.refuse(QStringLiteral("has no loan %1").arg(l.loanno.trimmed()));
        // A key that the delete step keeps cannot take the line.
        QSqlQuery q = db().exec(QStringLiteral("select l5taxyear, l5period from qvlntran where l5comp = ? and l5number = ? and "
                                               "l5loanno = ? and l5date = ? and l5type = ?"),
                                {job.comp, l.number, l.loanno, l.date, l.type});
        if (q.next()) {
            const int year = q.value(0).toInt(), period = q.value(1).toInt();
            // Mirrors the year and period conditions of deleteRange and must change with them.
            // When periods 3 to 5 are replaced, a row of the run's year in period 2 refuses the
            // line, because writing it would overwrite a transaction outside the range; one in
            // period 4 does not. A row of tax year 0 is judged by its period alone.
            if ((year != run.o->taxyear && year != 0) || period < run.from || period > run.to)
                return p.refuse(QStringLiteral("loan %1 already has this %2 transaction of %3 in tax year %4 period %5, outside the "
                                               "periods being replaced")
                                    .arg(l.loanno.trimmed(), l.type, l.date)
                                    .arg(year)
                                    .arg(period));
        }
        // The transaction's key: a second line of it would replace the first.
        p.key = QStringLiteral("loan number %1, date %2 and type %3").arg(l.loanno.trimmed(), l.date, l.type);
        // The line is captured by value because the write runs later, after this function's own
        // copy has gone.
        p.writes([l](Database& d) { writeLine(l, d); });
    };
    // Not on file: asked about once the whole file has passed (no loan yet, so its lines are passed over).
    ops.unknown = [&run](import::Job&, const QString& key, import::LineFields& f, import::Plan& p) {
        const QString surname = f.next();
        if (surname.isEmpty()) return p.skip(QStringLiteral("no surname"));
        Line l;
        if (!readLine(run, f, p, l)) return;
        // emplace keeps the first entry, so an employee with several lines is asked about once,
        // with the surname and pay point of the first line that could be read.
        run.unknown.emplace(key, std::make_pair(surname, run.ppt));
        p.skip(QStringLiteral("not on file"));
        p.reason += QLatin1Char('|') + l.loanno.trimmed();   // the loan, for the text once the operator has answered
    };
    ops.confirm = [&run](import::Job& job, std::vector<import::Plan>& plans) {
        std::set<QString> create;
        for (const auto& [number, who] : run.unknown)
            if (dialogs().confirm(QStringLiteral("Employee ") + number + QStringLiteral(" named ") + who.first + QStringLiteral(" ppt ")
                                  + who.second + QStringLiteral(" not on file - Would you like to Create a Basic Employee Record? ")))
                create.insert(number);
        for (import::Plan& p : plans) {
            // The bar after the text marks the skips made by the unknown step and separates the
            // loan number from it. Only the reason is rewritten: the plan stays a skip even when
            // the employee is to be created, as a new employee has no loan to post to.
            if (p.verdict != import::Plan::Skip || !p.reason.startsWith(QLatin1String("not on file|"))) continue;
            const QString loanno = p.reason.section(QLatin1Char('|'), 1);
            p.reason = create.count(p.employee) ? QStringLiteral("created; it has no loan %1 yet").arg(loanno) : QStringLiteral("not on file");
        }
        // The new employees in the run's transaction, before the lines.
        job.before.push_back([&run, create](Database&) {
            // b36newman takes no arguments, so the new employee's details are passed through the
            // context. The first names and ID number are cleared so that nothing is carried over
            // from whoever was there before.
            Context& c = ctx();
            for (const QString& number : create) {
                const auto& who = run.unknown.at(number);
                c.m1number = number;
                c.m1name = who.first;
                c.m1first.clear();
                c.m1idno.clear();
                c.m1ppt = a22rightjustify(who.second, 3);
                b36newman();
            }
        });
        // Queued to follow the lines, since balances worked out earlier would miss the
        // transactions being written.
        job.after.push_back([](Database&) { recalcbalances(); });
        return true;
    };
    // The count is kept in the run because the delete happens inside the frame; the caller reports
    // it only when the import was committed.
    ops.clear = [&run](import::Job&, Database& d) { run.deleted = deleteRange(*run.o, run.from, run.to, d); };
    return ops;
}

} // namespace

QString loanImportQuestion(const LoanImportOptions& o)
{
    if (!o.justDelete) return QStringLiteral("You are about to Import Loan Transactions from ") + o.path;
    return QStringLiteral("You are about to Delete Loan ")
           + (o.mode == LoanImportMode::Journals ? QStringLiteral(" Journals ") : QStringLiteral(" Transactions"));
}

// result may be null: the counts then go to a local that is thrown away. A result that is given is
// reset first, so it never shows figures of an earlier run.
bool importloantransactions(const LoanImportOptions& o, LoanImportResult* result, Progress* progress)
{
    LoanImportResult local;
    LoanImportResult& r = result ? *result : local;
    r = {};
    LoanRun run;
    run.o = &o;
    run.to = o.toperiod;
    // The current mode covers one period only, so fromperiod is ignored and the range closes on
    // toperiod.
    run.from = isCurrent(o) ? o.toperiod : o.fromperiod;

    if (o.justDelete) {
        try {
            RunTransaction t;
            // Taken before the first write, so giving up here leaves nothing to undo.
            if (!t.takeMajorRunLock()) return false;
            r.deleted = deleteRange(o, run.from, run.to, db());
            recalcbalances();
            db().exec(QStringLiteral("update qvparam set p7flag87 = 'N' where p7comp = ?"), {ctx().c2comp});
            t.commit();
        } catch (const DbError& err) {
            dialogs().message(QStringLiteral("The Loan Transactions were not deleted; nothing has been changed. ") + failureCause(err));
            return false;
        }
        // The context copies follow the stored flag only after the commit; set earlier, they would
        // disagree with the database if the delete failed.
        Context& c = ctx();
        c.p7flag87 = QStringLiteral("N");
        c.salgenread = c.p7flag87;
        return true;
    }

    // "Current" dates every line with the last period's pay date: without one the repayments would
    // share an empty key date.
    if (isCurrent(o) && !QDate::fromString(o.paydate, QStringLiteral("dd/MM/yyyy")).isValid()) {
        dialogs().message(QStringLiteral("Period %1 has no pay date: the repayments cannot be dated.").arg(o.toperiod));
        return false;
    }
    import::ImportOptions io;
    io.entry = QStringLiteral("Loan Transactions");
    io.headerLines = 2;
    io.remove = true;
    // The operations hold a reference to run, which therefore has to outlive runImport; the
    // deleted count is read from it afterwards.
    const import::TypeOps ops = loanImportOps(run);
    const import::ImportResult ir = import::runImport(ops, io, o.path, progress);
    r.refused = ir.refused;
    r.skipped = ir.skipped;
    r.written = ir.written;
    r.deleted = ir.committed ? run.deleted : 0;
    return ir.committed;
}

namespace {

// Gives the stored text as it is. Callers parse it as dd/MM/yyyy and take anything that does not
// parse as no pay date.
QString payDayOf(int year, int period)
{
    return db().scalar(QStringLiteral("select c3payday from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                       {ctx().c2comp, year, period})
        .toString()
        .trimmed();
}

// Rounds to the nearest whole number after multiplying, so 20.20 becomes exactly 2020 and sums can
// be compared without floating point residue.
qint64 centsOf(long double amount) { return qint64(std::llround(double(b10cents(amount)) * 100)); }

// prev and amt are currency amounts rounded by b10cents, not counts of cents; centsOf does the
// multiplying. The defaults matter: a loan with no repayment in the period before keeps prev at 0.
struct AdjustLoan {
    QString loanno;
    double bal = 0, repay = 0;
    long double prev = 0;   // the repayment of the period before, in cents
    bool has = false;       // a repayment in the chosen period
    long double amt = 0;    // its amount
};

// One employee's deduction D of the period spread again; true when it was.
bool adjustemployee(const QString& number, long double d, int period, const QString& key, const QString& prevKey,
                    const QString& payday, int sem)
{
    const Context& c = ctx();
    std::vector<AdjustLoan> loans;
    QSqlQuery q = db().exec(QStringLiteral("select l6loanno, l6bal, l6repay from qvloan where l6comp = ? and l6number = ? order by l6loanno"),
                            {c.c2comp, number});
    while (q.next()) {
        AdjustLoan l;
        l.loanno = q.value(0).toString();
        l.bal = q.value(1).toDouble();
        l.repay = q.value(2).toDouble();
        loans.push_back(l);
    }
    // Counts the loans that have a repayment in the chosen period or a balance other than zero.
    // The spread uses it to tell a sole candidate from one of several.
    int live = 0;
    qint64 sum = 0;
    for (AdjustLoan& l : loans) {
        const QVariantList k{c.c2comp, number, l.loanno};
        QSqlQuery r = db().exec(QStringLiteral("select l5amt from qvlntran where l5comp = ? and l5number = ? and l5loanno = ? and l5date = ? "
                                               "and l5type = 'R'"),
                                k + QVariantList{key});
        if (r.next()) {
            l.has = true;
            l.amt = b10cents(r.value(0).toDouble());
        }
        if (l.has || l.bal != 0) ++live;
        if (!prevKey.isEmpty()) {
            QSqlQuery pr = db().exec(QStringLiteral("select l5amt from qvlntran where l5comp = ? and l5number = ? and l5loanno = ? and "
                                                    "l5date = ? and l5type = 'R'"),
                                     k + QVariantList{prevKey});
            if (pr.next()) l.prev = b10cents(pr.value(0).toDouble());
        }
        // Written for every loan before the comparison below, so l6oldamt is refreshed even for an
        // employee whose deduction is then left alone.
        db().exec(QStringLiteral("update qvloan set l6oldamt = ? where l6comp = ? and l6number = ? and l6loanno = ?"),
                  QVariantList{double(l.prev)} + k);
        sum += centsOf(l.prev);
    }
    // Compared in whole cents: 10.10 and 20.20 make 30.30.
    if (live == 0 || sum != centsOf(d)) return false;
    // Example: a deduction of 50, where loans A and B repaid 20 and 30 the period before, but A
    // now carries all 50 and B has a balance. A's 50 is deleted and 20 inserted, leaving 30; B
    // gets the smaller of 30 and 30, leaving 0.
    long double rest = d;
    for (const AdjustLoan& l : loans) {
        if (rest <= 0) break;
        const QVariantList k{c.c2comp, number, l.loanno, key};
        bool deleted = false;
        if (l.has) {
            // A repayment larger than the one before is removed and made again below. One that is
            // equal or smaller stands, and its amount is taken off what is left to spread.
            if (l.prev < l.amt) {
                db().exec(QStringLiteral("delete from qvlntran where l5comp = ? and l5number = ? and l5loanno = ? and l5date = ? and "
                                         "l5type = 'R'"),
                          k);
                deleted = true;
            } else {
                rest -= l.amt;
                continue;
            }
        }
        // A loan without a repayment in the period is passed over when its balance is zero. One
        // whose repayment has just been deleted goes on regardless of balance, or its share would
        // be lost.
        if (!deleted && l.bal == 0) continue;
        long double amt;
        // The previous repayment is the first choice, capped at what is left. A loan that had none
        // takes its regular l6repay when several are live, or the whole remainder when it is the
        // only one.
        if (l.prev != 0)
            amt = std::min(rest, l.prev);
        else if (live > 1)
            amt = l.repay;
        else
            amt = rest;
        amt = b10cents(amt);
        // A plain insert is enough: either no repayment was found under this key or it was deleted
        // just above.
        db().exec(QStringLiteral("insert into qvlntran (l5comp, l5number, l5loanno, l5date, l5type, l5trandate, l5period, l5taxyear, "
                                 "l5actyear, l5amt, l5tdesc, l5comment, l5sem) values (?, ?, ?, ?, 'R', ?, ?, ?, ?, ?, 'Repayment', "
                                 "'Pay Update', ?)"),
                  k + QVariantList{payday, period, c.c2taxyear, c.c2taxyear, double(amt), QString::number(sem)});
        rest -= amt;
    }
    return true;
}

} // namespace

QString loanAdjustQuestion() { return QStringLiteral("You are about to Correct Loan Deductions"); }

bool adjustdeductions(int period, LoanAdjustResult* result, Progress* progress)
{
    LoanAdjustResult local;
    LoanAdjustResult& r = result ? *result : local;
    r = {};
    Context& c = ctx();
    const int year = c.c2taxyear;
    const QString payday = payDayOf(year, period);
    const QDate pay = QDate::fromString(payday, QStringLiteral("dd/MM/yyyy"));
    // Checked before the transaction opens, because the pay date is the key date of the repayments
    // that are looked up, deleted and inserted.
    if (!pay.isValid()) {
        dialogs().message(QStringLiteral("Period %1 of %2 has no pay date: the loan deductions cannot be corrected.").arg(period).arg(year));
        return false;
    }
    const QString key = pay.toString(QStringLiteral("yyyy/MM/dd"));
    QString prevKey;
    // Period 1 has no earlier period within the tax year, so the key stays empty; it also stays
    // empty when the period before has no valid pay date.
    if (period > 1) {
        const QDate before = QDate::fromString(payDayOf(year, period - 1), QStringLiteral("dd/MM/yyyy"));
        if (before.isValid()) prevKey = before.toString(QStringLiteral("yyyy/MM/dd"));
    }
    QSqlQuery sq = db().exec(QStringLiteral("select c3finalfds, c3sem from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                             {c.c2comp, year, period});
    int sem = 1;
    if (sq.next()) sem = periodSemesterOf(year, pay.month(), pay.day(), sq.value(0).toString().trimmed(), sq.value(1).toInt());
    try {
        RunTransaction run;
        if (!run.takeMajorRunLock()) return false;
        // The period's loan deductions of the employees on file.
        QSqlQuery q = db().exec(QStringLiteral("select y.y2number, y.y2amt from qvytddedn y where y.y2comp = ? and y.y2year = ? and "
                                               "y.y2period = ? and y.y2seq = 18 and exists (select 1 from qvmaster m where m.m1comp = "
                                               "y.y2comp and m.m1number = y.y2number) order by y.y2number"),
                                {c.c2comp, year, period});
        // The rows are copied out before the loop, which deletes and inserts transactions while it
        // goes through them.
        std::vector<std::pair<QString, double>> rows;
        while (q.next()) rows.emplace_back(q.value(0).toString(), q.value(1).toDouble());
        if (progress) progress->start(qint64(rows.size()), QStringLiteral("Correcting Loan Dedns for Period %1").arg(period));
        for (const auto& [number, amount] : rows) {
            if (progress) progress->breathe();
            const long double d = b10cents(amount);
            // Employees with nothing deducted count neither as adjusted nor as left.
            if (d <= 0) continue;
            if (adjustemployee(number, d, period, key, prevKey, payday, sem)) {
                ++r.adjusted;
                // The repayments have changed, so the employee's loans are worked out again within
                // the same transaction; employees left alone are not recalculated.
                if (loadLoanEmployee(number)) b202allloans();
            } else {
                ++r.left;
            }
        }
        db().exec(QStringLiteral("update qvparam set p7flag87 = 'N' where p7comp = ?"), {c.c2comp});
        run.commit();
    } catch (const DbError& err) {
        if (progress) progress->finish();
        dialogs().message(QStringLiteral("The Loan Deductions were not corrected; nothing has been changed. ") + failureCause(err));
        return false;
    }
    if (progress) progress->finish();
    // Reached only once the commit has succeeded, which keeps the context in step with the stored
    // flag when the run fails.
    c.p7flag87 = QStringLiteral("N");
    c.salgenread = c.p7flag87;
    return true;
}

} // namespace qv
