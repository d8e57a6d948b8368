/*
 * Two repair runs over a company's loans, each a single transaction under the major-run lock.
 * correcttransactions rebuilds the tax year's loan repayments from the deductions recorded in
 * qvytddedn: correctemployee clears an employee's transactions of the year, then spreadperiod
 * shares each period's deduction among the loans in pay order. Every step depends on the one
 * before, since balanceOf works from the transactions written so far and l6oldamt carries the last
 * repayment forward. deleteoldloans removes loans dated before a fixed day, with their
 * transactions.
 */
#include "input/loanrepairs.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/inputhelpers.h"
#include "input/loancapture.h"
#include "payroll/calc/loans.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QDate>
#include <QSqlQuery>
#include <vector>

namespace qv {

namespace {

using inputhelpers::db;

// The order by loan number decides which loan is offered a deduction first in spreadperiod.
// Numbers are returned as stored, because they serve as keys.
std::vector<QString> loansOf(const QString& number)
{
    std::vector<QString> out;
    QSqlQuery q = db().exec(QStringLiteral("select l6loanno from qvloan where l6comp = ? and l6number = ? order by l6loanno"),
                            {ctx().c2comp, number});
    while (q.next()) out.push_back(q.value(0).toString());
    return out;
}

// The balance routine over one loan, capping the repayment only; the balance it leaves.
double balanceOf(const QString& loanno)
{
    // The routine reads its loan and switches from shared state, so loadLoanEmployee must already
    // have run for the employee who owns this loan.
    payemp().loanno = loanno;
    payrun().loanproject = QStringLiteral("R");
    payrun().lveinclude = QStringLiteral("N");
    payrun().loannetneg = QStringLiteral("Y");
    b200loanbal();
    return double(payemp().loanbal);
}

// The placeholders in the assignments come first in the statement, so their values must lead the
// binds; the three key values are appended here.
void setLoan(const QString& number, const QString& loanno, const QString& assignments, QVariantList binds)
{
    binds << ctx().c2comp << number << loanno;
    db().exec(QStringLiteral("update qvloan set ") + assignments + QStringLiteral(" where l6comp = ? and l6number = ? and l6loanno = ?"),
              binds);
}

// Offers the period's deduction to the loans in turn, each taking its previous repayment if that
// fits in what remains, otherwise as much as its balance allows. With 500 to spread, loan A
// (balance 300, l6oldamt 200) takes 200 and loan B (balance 1000, l6oldamt 0) takes the other 300,
// leaving aside any change b10cents makes.
void spreadperiod(const QString& number, int period, double total, const QString& paydate, QStringList* leftOver)
{
    const Context& c = ctx();
    const QDate pay = QDate::fromString(paydate, QStringLiteral("dd/MM/yyyy"));
    long double t = total;
    for (const QString& loanno : loansOf(number)) {
        if (t == 0) break;
        // Worked out afresh so that repayments inserted for earlier periods are already taken off;
        // a loan with nothing owing is passed over.
        const double b = balanceOf(loanno);
        const double o = db().scalar(QStringLiteral("select l6oldamt from qvloan where l6comp = ? and l6number = ? and l6loanno = ?"),
                                     {c.c2comp, number, loanno})
                             .toDouble();
        if (b <= 0) continue;
        long double x;
        if (o > 0 && o <= t)
            x = b <= o ? b : o;
        else
            x = b <= t ? b : t;
        // Rounded before it is subtracted, so t stays equal to the deduction less the amounts
        // really given out.
        x = b10cents(x);
        t -= x;
        if (x >= 0.0001L) {
            const QString key = pay.toString(QStringLiteral("yyyy/MM/dd"));
            const QVariantList k{c.c2comp, number, loanno, key, QStringLiteral("R")};
            // Clears a repayment already held under the same employee, loan, date and type, so the
            // insert replaces it. This also covers a row filed under another tax year, which
            // correctemployee's delete does not reach.
            db().exec(QStringLiteral("delete from qvlntran where l5comp = ? and l5number = ? and l5loanno = ? and l5date = ? and l5type = ?"),
                      k);
            db().exec(QStringLiteral("insert into qvlntran (l5comp, l5number, l5loanno, l5date, l5type, l5trandate, l5period, l5taxyear, "
                                     "l5actyear, l5amt, l5tdesc, l5comment, l5sem) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Repayment', "
                                     "'Pay Update', '1')"),
                      k + QVariantList{paydate, period, c.c2taxyear, c.c2taxyear, double(x)});
        }
        // A loan still owing keeps x as the previous repayment for the next period. An x of zero
        // goes into l6oldamt but leaves l6repay as it was, and a loan now paid off keeps both.
        if (balanceOf(loanno) > 0) {
            setLoan(number, loanno, QStringLiteral("l6oldamt = ?"), {double(x)});
            if (x > 0) setLoan(number, loanno, QStringLiteral("l6repay = ?"), {double(x)});
        }
    }
    // Whatever no loan could take is reported rather than forced onto a loan, provided b10cents
    // does not bring it to zero.
    if (b10cents(t) != 0 && leftOver)
        *leftOver << QStringLiteral("Employee %1 period %2: %3 not spread").arg(number.trimmed()).arg(period).arg(double(t), 0, 'f', 2);
}

// Must run after loadLoanEmployee. The first loop looks at the old transactions while they still
// exist; only then are they deleted and rebuilt period by period.
void correctemployee(const QString& number, QStringList* leftOver)
{
    const Context& c = ctx();
    const double ytd = db().scalar(QStringLiteral("select y8amt from qvytdless where y8comp = ? and y8number = ? and y8year = ? and "
                                                  "y8dedn = 98"),
                                   {c.c2comp, number, c.c2taxyear})
                           .toDouble();
    int counted = 0;
    double sum = 0;
    for (const QString& loanno : loansOf(number)) {
        const double bal = balanceOf(loanno);
        double last = 0;
        bool any = false;
        for (const LoanTransaction& t : loanTransactions(number, loanno)) {
            any = true;
            if (t.taxyear == c.c2taxyear) {
                ++counted;
                sum += t.amt;
            } else if (t.taxyear == c.c2taxyear - 1) {
                // The last listed amount of the year before becomes l6oldamt, the repayment the
                // first period's spread will try to repeat; it is 0 when there is none.
                last = t.amt;
            }
        }
        // A loan with a balance but no transactions at all counts too, so its employee is not
        // passed over by the test below.
        if (!any && bal > 0) ++counted;
        setLoan(number, loanno, QStringLiteral("l6oldamt = ?"), {last});
    }
    if (counted == 0 && ytd <= 0 && sum <= 0) return;
    db().exec(QStringLiteral("delete from qvlntran where l5comp = ? and l5number = ? and l5taxyear = ?"), {c.c2comp, number, c.c2taxyear});
    // The left join keeps a deduction whose period is missing from the calendar, so that the date
    // check below can refuse it instead of the amount vanishing. Rows come in period order because
    // each spread builds on the balances the previous one left.
    QSqlQuery q = db().exec(QStringLiteral("select y.y2period, y.y2amt, d.c3payday from qvytddedn y left join qvcodates d on d.c3comp = "
                                           "y.y2comp and d.c3year = ? and d.c3period = y.y2period where y.y2comp = ? and y.y2number = ? "
                                           "and y.y2actyear = ? and y.y2dedn = 98 order by y.y2year, y.y2period, y.y2seq"),
                            {c.c2taxyear, c.c2comp, number, c.c2taxyear});
    struct Row {
        int period;
        double amt;
        QString payday;
    };
    std::vector<Row> rows;
    while (q.next()) rows.push_back({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toString().trimmed()});
    for (const Row& r : rows) {
        // A repayment is keyed by its pay date: without one, the periods' repayments would share an
        // empty key and replace each other. The whole run is refused instead.
        if (r.amt != 0 && !QDate::fromString(r.payday, QStringLiteral("dd/MM/yyyy")).isValid())
            throw DbError(QStringLiteral("Employee %1: period %2 of %3 has no pay date in the period calendar")
                              .arg(number.trimmed())
                              .arg(r.period)
                              .arg(c.c2taxyear));
        // spreadperiod stops as soon as the amount is used up, and at once for a zero amount, so
        // this pass is what runs the routine over all the employee's loans in each period.
        for (const QString& loanno : loansOf(number)) balanceOf(loanno);
        spreadperiod(number, r.period, r.amt, r.payday, leftOver);
    }
}

} // namespace

LoanCorrection correcttransactions(QStringList* leftOver, Progress* progress)
{
    Context& c = ctx();
    const QString comp = c.c2comp;
    if (leftOver) leftOver->clear();
    try {
        RunTransaction run;
        if (!run.takeMajorRunLock()) return LoanCorrection::Failed;
        // With no loans there is nothing to rebuild: the flag alone is stored, and the context
        // copy follows only after the commit, so the two cannot differ if the commit throws.
        if (!db().scalar(QStringLiteral("select count(*) from qvloan where l6comp = ?"), {comp}).toInt()) {
            db().exec(QStringLiteral("update qvparam set p7flag78 = 'G' where p7comp = ?"), {comp});
            run.commit();
            c.p7flag78 = QStringLiteral("G");
            return LoanCorrection::NoLoans;
        }
        QSqlQuery q = db().exec(QStringLiteral("select m1number from qvmaster where m1comp = ? and m1number <> '99999' and (m1endyr = 0 or "
                                               "m1endyr is null or m1endyr >= ?) order by m1number"),
                                {comp, c.c2taxyear});
        QStringList numbers;
        while (q.next()) numbers << q.value(0).toString();
        if (progress) progress->start(numbers.size(), QStringLiteral("Correct Loan Transactions"));
        for (const QString& number : numbers) {
            if (progress) progress->breathe();
            // An employee who cannot be loaded is passed over without ending the run.
            if (!loadLoanEmployee(number)) continue;
            correctemployee(number, leftOver);
        }
        run.commit();
    } catch (const DbError& err) {
        if (progress) progress->finish();
        dialogs().message(QStringLiteral("The Loan Transactions were not corrected; nothing has been changed. ") + failureCause(err));
        // The amounts listed belong to spreads that were not kept, so the caller gets an empty
        // list.
        if (leftOver) leftOver->clear();
        return LoanCorrection::Failed;
    }
    if (progress) progress->finish();
    // Comes after the commit and is information only: the result is still Done. A caller passing
    // no list gets no such message.
    if (leftOver && !leftOver->isEmpty())
        dialogs().message(QStringLiteral("Loan deductions with no loan balance to take them:\n") + leftOver->join(QLatin1Char('\n')));
    return LoanCorrection::Done;
}

bool deleteoldloans(QStringList* undated, int* deleted)
{
    const QString comp = ctx().c2comp;
    if (undated) undated->clear();
    int count = 0;
    try {
        RunTransaction run;
        if (!run.takeMajorRunLock()) return false;
        QSqlQuery q = db().exec(QStringLiteral("select l6number, l6loanno, l6date from qvloan where l6comp = ? order by l6number, l6loanno"),
                                {comp});
        struct L {
            QString number, loanno, date;
        };
        std::vector<L> loans;
        while (q.next()) loans.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString().trimmed()});
        for (const L& l : loans) {
            const QDate d = QDate::fromString(l.date, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid()) {
                if (undated)
                    *undated << QStringLiteral("Employee %1 loan %2: date \"%3\"").arg(l.number.trimmed(), l.loanno.trimmed(), l.date);
                continue;
            }
            // The loan's date alone decides, not its balance: 31/01/2009 is deleted, 01/02/2009 is
            // kept.
            if (d >= QDate(2009, 2, 1)) continue;
            db().exec(QStringLiteral("delete from qvlntran where l5comp = ? and l5number = ? and l5loanno = ?"), {comp, l.number, l.loanno});
            db().exec(QStringLiteral("delete from qvloan where l6comp = ? and l6number = ? and l6loanno = ?"), {comp, l.number, l.loanno});
            ++count;
        }
        run.commit();
    } catch (const DbError& err) {
        dialogs().message(QStringLiteral("The old loans were not deleted; nothing has been changed. ") + failureCause(err));
        return false;
    }
    // Set only once the deletes are committed; on a failure or a refused lock the caller's value
    // is left untouched.
    if (deleted) *deleted = count;
    if (undated && !undated->isEmpty())
        dialogs().message(QStringLiteral("Loans kept because their date is not a date:\n") + undated->join(QLatin1Char('\n')));
    return true;
}

} // namespace qv
