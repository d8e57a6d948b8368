// The reversal of an updated pay period (see reversal.h).
#include "periods/reversal.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "periods/payupdaterows.h"
#include "periods/periodhelpers.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QSqlQuery>
#include <map>

namespace qv::reversal {

using namespace updaterows;

namespace {

using flagtext::kY;
using flagtext::kN;
using periodhelp::db;
using periodhelp::comp;
using periodhelp::is;

// What one code's lines of the period hold.
struct CodeSums {
    // One code may have several lines in a period; they are added up here so that each totals row
    // is changed once. `rtgs` is filled by the earnings only, `meddep` and `usdmoney` by the
    // deductions only.
    long double amt = 0, qty = 0, rtgs = 0, nst = 0, meddep = 0, usdmoney = 0;
};

// The working state of one reversal, handed from employee to employee. `bfgross` and `bfnet` start
// as the company's stored figures and fall by each history row taken back; reverseCompany() writes
// what is left.
struct Run {
    int year = 0, period = 0;
    bool leaveOnly = false;
    QString lastsem;                 // the semester of the last history row reversed
    long double bfgross = 0, bfnet = 0;
};

// Subtracts `subs` from the row of `keys`; false when there is no such row.
bool subtractFromRow(const QString& table, const Values& keys, const Values& subs)
{
    // With nothing to subtract the update would have an empty set list. This counts as done,
    // without asking whether the row exists.
    if (subs.cols.isEmpty()) return true;
    QStringList assignments, where;
    QVariantList binds;
    for (int i = 0; i < subs.cols.size(); ++i) {
        // The column name fills both places of %1. A stored 1000 less 250 becomes 750, and a null
        // less 250 becomes -250, where a plain subtraction would stay null.
        assignments << QStringLiteral("%1 = coalesce(%1, 0) - ?").arg(subs.cols[i]);
        binds << subs.vals[i];
    }
    for (int i = 0; i < keys.cols.size(); ++i) {
        where << keys.cols[i] + QStringLiteral(" = ?");
        binds << keys.vals[i];
    }
    QSqlQuery q = db().exec(QStringLiteral("update %1 set %2 where %3")
                                .arg(table, assignments.join(QStringLiteral(", ")), where.join(QStringLiteral(" and "))),
                            binds);
    // False means that no row matched. reverseYearTotals() makes that an error; the earnings and
    // deductions pass over it, as a missing totals row leaves nothing to lower.
    return q.numRowsAffected() > 0;
}

bool finalFdsPeriod(const Run& r)
{
    return is(db().scalar(QStringLiteral("select c3finalfds from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                          {comp(), r.year, r.period})
                  .toString(),
              "Y");
}

// The company's year pay totals less what the update added for this history row.
void reverseYearTotals(Run& r, const Row& t, bool fds)
{
    // The update writes the salary group of the history row only for a normal (not a separate
    // bonus) run outside a final FDS period, and adds those figures only then.
    const bool salaryGroup = t.contains(QStringLiteral("t1lveperiods")) && !t.value(QStringLiteral("t1lveperiods")).isNull();
    const QString mode = text(t, "t1usenostra");
    // PAYE in each currency as the update added it. A period of both currencies (or split by
    // percentage) keeps each in a column of its own; otherwise the local PAYE is what the
    // take-home leaves of the gross after the deductions and the US$ PAYE.
    long double usdpaye = amount(t, "t1paye");
    long double localpaye = 0;
    if (mode == QLatin1String("E") || mode == QLatin1String("C")) {
        usdpaye = amount(t, "t1nstpaye");
        localpaye = amount(t, "t1rtpaye");
    } else {
        if (mode == QLatin1String("N"))
            usdpaye = 0;
        // Gross 1000, deductions 150 and take-home 650 leave 200 for both PAYE parts. With a
        // t1paye of 120 the local part is 80; in mode N the US$ part is 0 and the whole 200 is
        // local.
        const long double bothpaye = amount(t, "t1gross") - amount(t, "t1dedns") - amount(t, "t1takehome");
        localpaye = b10cents(bothpaye - usdpaye);
    }

    Values keys, subs;
    keys.set(QStringLiteral("y4comp"), comp()).set(QStringLiteral("y4year"), r.year);
    auto take = [&](const char* y4, const char* t1) { subs.money(QLatin1String(y4), amount(t, t1)); };
    // In a final FDS period the year's gross and allowances stay as they are, while net,
    // deductions, PAYE and aids are still taken back.
    if (!fds) {
        take("y4gross", "t1gross");
        take("y4allows", "t1allows");
    }
    take("y4net", "t1net");
    take("y4dedns", "t1dedns");
    take("y4odedns", "t1odedns");
    subs.money(QStringLiteral("y4paye"), localpaye).money(QStringLiteral("y4nstpaye"), usdpaye);
    take("y4aids", "t1aids");
    if (salaryGroup) {
        // The two tables share these endings: "salary" stands for y4salary and t1salary. A name
        // added here must be a column of both.
        for (const char* f : {"salary", "stamt", "netsal", "ben", "cdedns", "pensione", "pensionc", "medaide", "medaidc",
                              "medaiddep", "nssae", "nssac", "nssai", "nece", "necc", "union", "savings", "saveback", "fune",
                              "func", "loanamt"}) {
            const QByteArray y4 = QByteArray("y4") + f, t1 = QByteArray("t1") + f;
            take(y4.constData(), t1.constData());
        }
    }
    // A missing totals row for the year stops the whole run: failureOfRun() catches the throw, and
    // the employees already reversed are rolled back together with this one.
    if (!subtractFromRow(QStringLiteral("qvytdcomp"), keys, subs))
        throw UpdateFailure(kNoYtdComp + QString::number(r.year));
}

void reverseEarnings(const Run& r, const QString& number, bool bonusRun)
{
    std::map<int, CodeSums> codes;
    {
        QSqlQuery q = db().exec(QStringLiteral("select y1allow, y1amt, y1qty, y1rtgsamt, y1nstamt from qvytdallow where y1comp = ? "
                                               "and y1number = ? and y1year = ? and y1period = ?"),
                                {comp(), number, r.year, r.period});
        while (q.next()) {
            CodeSums& s = codes[q.value(0).toInt()];
            s.amt += q.value(1).toDouble();
            s.qty += q.value(2).toDouble();
            s.rtgs += q.value(3).toDouble();
            s.nst += q.value(4).toDouble();
        }
    }
    for (const auto& [code, s] : codes) {
        // The employee's totals: codes with a period amount (amount, local or US$) that is not 0,
        // never 98, and 99 (the rounding) only from a separate bonus run.
        if ((s.amt != 0 || s.rtgs != 0 || s.nst != 0) && code != 98 && (code != 99 || bonusRun)) {
            // A code 98 with an amount of 40 never gets here but is still taken from the company's
            // totals below, and so is a 99 from a normal run.
            Values keys, subs;
            keys.set(QStringLiteral("y7comp"), comp()).set(QStringLiteral("y7number"), number).set(QStringLiteral("y7year"), r.year);
            keys.set(QStringLiteral("y7allow"), code);
            subs.money(QStringLiteral("y7qty"), s.qty).money(QStringLiteral("y7amt"), s.amt);
            subs.money(QStringLiteral("y7rtgsamt"), s.rtgs).money(QStringLiteral("y7nstamt"), s.nst);
            subtractFromRow(QStringLiteral("qvytdearn"), keys, subs);
        }
        // The company's totals: every code; the net salary (code 0) by its amount only.
        Values keys, subs;
        keys.set(QStringLiteral("y6comp"), comp()).set(QStringLiteral("y6year"), r.year).set(QStringLiteral("y6allow"), code);
        subs.money(QStringLiteral("y6amt"), s.amt);
        if (code != 0)
            subs.money(QStringLiteral("y6qty"), s.qty).money(QStringLiteral("y6rtgsamt"), s.rtgs).money(QStringLiteral("y6nstamt"), s.nst);
        subtractFromRow(QStringLiteral("qvytdcallow"), keys, subs);
    }
    // The lines go last, as the sums above were read from them. Once they are gone, a second
    // reversal of the period finds no codes and lowers nothing here.
    db().exec(QStringLiteral("delete from qvytdallow where y1comp = ? and y1number = ? and y1year = ? and y1period = ?"),
              {comp(), number, r.year, r.period});
}

void reverseDeductions(const Run& r, const QString& number)
{
    std::map<int, CodeSums> codes;
    {
        QSqlQuery q = db().exec(QStringLiteral("select y2dedn, y2amt, y2qty, y2ntsamt, y2meddep, y2money from qvytddedn where "
                                               "y2comp = ? and y2number = ? and y2year = ? and y2period = ?"),
                                {comp(), number, r.year, r.period});
        while (q.next()) {
            const int code = q.value(0).toInt();
            CodeSums& s = codes[code];
            s.amt += q.value(1).toDouble();
            s.qty += q.value(2).toDouble();
            s.nst += q.value(3).toDouble();
            if (code == 93) s.meddep += q.value(4).toDouble();
            // The US$ part is the amount of the lines marked Y, not the y2ntsamt column. A line of
            // 30 marked Y and one of 20 without the mark give `amt` 50 and `usdmoney` 30.
            if (is(q.value(5).toString(), "Y")) s.usdmoney += q.value(1).toDouble();
        }
    }
    for (const auto& [code, s] : codes) {
        // Codes from 500 up lower only the company's totals and codes below 1 only the employee's:
        // 600 skips this block, and 0 stops at the continue after it. A code whose lines cancel
        // out to 0 skips the employee's row as well.
        if (s.amt != 0 && code < 500) {
            Values keys, subs;
            keys.set(QStringLiteral("y8comp"), comp()).set(QStringLiteral("y8number"), number).set(QStringLiteral("y8year"), r.year);
            keys.set(QStringLiteral("y8dedn"), code);
            subs.money(QStringLiteral("y8qty"), s.qty).money(QStringLiteral("y8amt"), s.amt);
            // Sums of 0 are left out, so a null column stays null; subtracting 0 would turn it
            // into 0 through the coalesce.
            if (s.nst != 0) subs.money(QStringLiteral("y8ntsamt"), s.nst);
            if (s.meddep != 0) subs.money(QStringLiteral("y8meddep"), s.meddep);
            subtractFromRow(QStringLiteral("qvytdless"), keys, subs);
        }
        if (code < 1) continue;
        Values keys, subs;
        keys.set(QStringLiteral("y7comp"), comp()).set(QStringLiteral("y7year"), r.year).set(QStringLiteral("y7dedn"), code);
        subs.money(QStringLiteral("y7amt"), s.amt);
        if (s.usdmoney != 0) subs.money(QStringLiteral("y7ntsamt"), s.usdmoney);
        if (s.qty != 0) subs.money(QStringLiteral("y7qty"), s.qty);
        subtractFromRow(QStringLiteral("qvytdcdedn"), keys, subs);
    }
    db().exec(QStringLiteral("delete from qvytddedn where y2comp = ? and y2number = ? and y2year = ? and y2period = ?"),
              {comp(), number, r.year, r.period});
}

void reverseEmployee(Run& r, const QString& number)
{
    // Values are matched by position, so every statement that takes this list must name company,
    // employee, year and period in that order.
    const QVariantList binds{comp(), number, r.year, r.period};
    // A leave-only run removes the leave transactions, clears t1lveallow and returns; the rest of
    // the pay history and the totals stay.
    if (r.leaveOnly) {
        db().exec(QStringLiteral("delete from qvltran where l3comp = ? and l3number = ? and l3taxyear = ? and l3period = ?"), binds);
        db().exec(QStringLiteral("update qvtran set t1lveallow = 0 where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"),
                  binds);
        return;
    }
    // Read before the row is deleted, because the year totals, the brought-forward figures and the
    // semester below all come from it.
    const Row t = readRow(QStringLiteral("select * from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"), binds);
    bool bonusRun = false;
    // An employee without a history row is not counted and takes nothing from the company's year
    // pay totals, yet the period's other rows are still deleted and its earnings and deductions
    // reversed.
    if (!t.isEmpty()) {
        const bool fds = finalFdsPeriod(r);
        // An empty t1lveperiods marks a separate bonus run only outside a final FDS period, since
        // the update leaves the salary group unwritten in both cases. reverseEarnings() needs the
        // answer for code 99.
        bonusRun = !fds && t.value(QStringLiteral("t1lveperiods")).isNull();
        reverseYearTotals(r, t, fds);
        db().exec(QStringLiteral("delete from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"), binds);
        r.bfgross -= amount(t, "t1gross");
        r.bfnet -= amount(t, "t1net");
        r.lastsem = text(t, "t1sem");
        ++reversal().reversedcount;
    }
    db().exec(QStringLiteral("delete from qvltran where l3comp = ? and l3number = ? and l3taxyear = ? and l3period = ?"), binds);
    db().exec(QStringLiteral("delete from qvnorm where n1comp = ? and n1number = ? and n1taxyear = ? and n1period = ?"), binds);
    db().exec(QStringLiteral("delete from qvpaye where p2comp = ? and p2number = ? and p2taxyear = ? and p2period = ?"), binds);
    db().exec(QStringLiteral("delete from qvmedexp where m5comp = ? and m5number = ? and m5year = ? and m5period = ?"), binds);
    reverseEarnings(r, number, bonusRun);
    reverseDeductions(r, number);
    // Of the loan transactions only the update's own repayments: journals and interest of the
    // period stay.
    db().exec(QStringLiteral("delete from qvlntran where l5comp = ? and l5number = ? and l5taxyear = ? and l5period = ? and "
                             "l5type = 'R' and l5comment = 'Pay Update'"),
              binds);
    // The employee's last-gratuity date and long-service mark as the period's service row kept
    // them from before the update (a row written before it kept them has none: left as they are).
    const Row kept = readRow(QStringLiteral("select s2prevgratuity, s2prevlongservice from qvservice where s2comp = ? and s2number = ? "
                                            "and s2year = ? and s2period = ? and s2prevgratuity is not null"),
                             binds);
    if (!kept.isEmpty()) {
        // A kept text that is blank goes back as null, so the employee's column does not end up
        // holding an empty text.
        auto orNull = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
        db().exec(QStringLiteral("update qvpersonal set p6lastgratuity = ?, p6longservice = ? where p6comp = ? and p6number = ?"),
                  {orNull(text(kept, "s2prevgratuity")), orNull(text(kept, "s2prevlongservice")), comp(), number});
    }
    db().exec(QStringLiteral("delete from qvservice where s2comp = ? and s2number = ? and s2year = ? and s2period = ?"), binds);
}

void reverseCompany(const Run& r)
{
    const Context& c = ctx();
    // Only for Zim before 2010 do the deletes also ask for the semester: 2009 adds "and c6sem =
    // ?", 2010 does not.
    const bool bysem = r.year < 2010 && c.c2country.trimmed() == QLatin1String("Zim");
    // Period comes before year here, unlike in the employee's list. The semester is appended
    // because semPart() puts its placeholder last; the cost centre condition after it has none.
    QVariantList binds{comp(), r.period, r.year};
    QString sem;
    if (bysem) binds << r.lastsem;
    auto semPart = [&](const char* col) { return bysem ? QStringLiteral(" and %1 = ?").arg(QLatin1String(col)) : QString(); };
    db().exec(QStringLiteral("delete from qvcontrol where c6comp = ? and c6period = ? and c6taxyear = ?") + semPart("c6sem"), binds);
    db().exec(QStringLiteral("delete from qvcotots where c7comp = ? and c7period = ? and c7taxyear = ?") + semPart("c7sem"), binds);
    // Rows of a cost centre that qvcost does not list for the company stay.
    db().exec(QStringLiteral("delete from qvcntr where c8comp = ? and c8period = ? and c8taxyear = ?") + semPart("c8sem")
                  // The update writes the rows under the cost centre's code without its blanks.
                  + QStringLiteral(" and trim(c8cost) in (select trim(c1cost) from qvcost where c1comp = qvcntr.c8comp)"),
              binds);
    // Written as whole values and not subtracted in the statement: runReversal() read both figures
    // before the first employee, and each history row has lowered them since.
    db().exec(QStringLiteral("update qvcompany set c2bfgross = ?, c2bfnet = ? where c2comp = ?"),
              {double(r.bfgross), double(r.bfnet), comp()});
    db().exec(QStringLiteral("update qvparam set p7flag87 = 'N', p7flag88 = 'Y' where p7comp = ?"), {comp()});
}

QStringList employeesOf(const ReversalChoice& choice)
{
    QStringList numbers;
    if (choice.specific) {
        numbers << choice.employee;
        return numbers;
    }
    // The full list is read before the first employee is reversed. The numbers are not trimmed,
    // because they are bound as keys in the statements that follow.
    QSqlQuery q = db().exec(QStringLiteral("select m1number from qvmaster where m1comp = ? order by m1number"), {comp()});
    while (q.next()) numbers << q.value(0).toString();
    return numbers;
}

void runReversal(Run& r, const ReversalChoice& choice)
{
    ReversalRun& rv = reversal();
    const Row co = readRow(QStringLiteral("select c2bfgross, c2bfnet from qvcompany where c2comp = ?"), {comp()});
    r.bfgross = amount(co, "c2bfgross");
    r.bfnet = amount(co, "c2bfnet");
    const QStringList numbers = employeesOf(choice);
    progress().start(numbers.size(), r.leaveOnly ? QStringLiteral("Remove Leave Transaction") : QStringLiteral("Reverse Transaction"));
    for (const QString& number : numbers) {
        rv.number = number;
        rv.name = db().scalar(QStringLiteral("select m1name from qvmaster where m1comp = ? and m1number = ?"), {comp(), number})
                      .toString()
                      .trimmed();
        ++rv.readcount;
        progress().breathe();
        reverseEmployee(r, number);
        // An optional hook, called with 1, 2, 3 and so on. It runs inside the transaction, so an
        // exception from it undoes the run.
        if (rv.afterEmployee) rv.afterEmployee(rv.readcount);
    }
    // Reversing one employee, or leave alone, keeps the company's control rows, brought-forward
    // figures and pay flags as they are.
    if (!r.leaveOnly && !choice.specific) reverseCompany(r);
}

} // namespace

// The state is kept with the session and outlives a single run: the busy mark refuses a second
// start, and the counts stand until startReversal() sets them back to 0.
ReversalRun& reversal() { return currentSession().kept<ReversalRun>(); }

QString reversalQuestion(const ReversalChoice& choice, int period)
{
    QString q = QStringLiteral("Are you sure you want to remove ");
    if (choice.leaveOnly)
        q += QStringLiteral(" All leave Transactions for ");
    else if (choice.specific)
        q += QStringLiteral(" All Transactions for Employee Number ") + choice.employee + QStringLiteral(" ");
    else
        q += QStringLiteral(" All Transactions for ");
    return q + QStringLiteral("Pay Period ") + QString::number(period) + QStringLiteral("?");
}

ReversalOutcome startReversal(const ReversalChoice& in)
{
    ReversalRun& rv = reversal();
    if (rv.runbusy == kY) {
        dialogs().message(kReversalBusy);
        return ReversalOutcome::Refused;
    }
    ReversalChoice choice = in;
    bool ok = false;
    const int period = choice.periodText.trimmed().toInt(&ok);
    // Text such as "7a" or an empty box does not convert. 0 is refused too, so the opening
    // record's period cannot be reversed.
    if (!ok || period < 1) {
        dialogs().message(kPeriodNotNumber);
        return ReversalOutcome::Refused;
    }
    if (choice.specific) {
        if (choice.employee.trimmed().isEmpty()) {
            dialogs().message(kNoEmployeeNumber);
            return ReversalOutcome::Refused;
        }
        // The number as the master table keys it, as the employee-number boxes read it.
        choice.employee = a24rspacejustify(choice.employee, 5);
        const int found = db().scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ? and m1number = ?"),
                                      {comp(), choice.employee})
                              .toInt();
        if (found == 0) {
            dialogs().message(kEmployeeNotFound + choice.employee.trimmed());
            return ReversalOutcome::Refused;
        }
    }
    Run r;
    r.year = choice.year;
    r.period = period;
    r.leaveOnly = choice.leaveOnly;
    // Set only after the checks that return early; set before them, a refused choice would leave
    // the session marked as busy.
    rv.runbusy = kY;
    rv.readcount = rv.reversedcount = 0;
    QString failure;
    bool held = false;
    {
        // The inner block ends the transaction object before the progress is finished and a
        // failure message is shown.
        RunTransaction run;
        if (!run.takeMajorRunLock()) {
            held = true;
        } else {
            failure = failureOfRun(run, [&] {
                runReversal(r, choice);
                // The commit is part of the body, so a failing commit also comes back as text and
                // not as an exception.
                run.commit();
            });
        }
    }
    progress().finish();
    rv.runbusy = kN;
    if (held)
        return ReversalOutcome::Refused;   // said, with the override when the mark is set

    if (!failure.isEmpty()) {
        dialogs().message(failure + kReversalUndone);
        return ReversalOutcome::Failed;
    }
    // Follows what reverseCompany() stored, under the same condition and only once the run has
    // been committed, so the session's figures and flags agree with the records.
    if (!r.leaveOnly && !choice.specific) {
        Context& c = ctx();
        c.c2bfgross = double(r.bfgross);
        c.c2bfnet = double(r.bfnet);
        c.p7flag87 = c.salgenread = kN;
        c.p7flag88 = c.updateread = kY;
    }
    return ReversalOutcome::Finished;
}

} // namespace qv::reversal
