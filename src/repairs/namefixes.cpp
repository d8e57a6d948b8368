/*
 * Rewrites employee names in bulk, and records last pay dates with, on request, termination dates
 * derived from them. fixnames takes the stored names through case change, split and swap in that
 * order, then writes the master row and, depending on the options, the personal and pay-master
 * rows. The case and split routines exchange their texts through fields of the shared context,
 * which the small helpers here wrap. lastpaydates finds the latest pay date from the transactions
 * and writes it to the dates table. Both report through an optional show callback and a result
 * copied out after the run.
 */
#include "repairs/namefixes.h"

#include "common/context.h"
#include "common/dates.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "platform/progress.h"
#include "repairs/terminationdates.h"

#include <QSqlQuery>

namespace qv {

namespace {

const QString kAreYouSure = QStringLiteral("Are you sure you want to ");

// The three texts lowerCase hands back together; the job travels with the names because one call
// recases them all.
struct Names {
    QString surname, first, job;
};

// Lower case with capitals, from the stored fields (the shared routine's third text is the job).
Names lowerCase(const QString& surname, const QString& first, const QString& job)
{
    // d121lowercase takes its third text from p6exemployer and returns it in casethird. That field
    // is only borrowed for the job, so it is restored at once; casesurname and casefirst keep the
    // new texts.
    Context& c = ctx();
    const QString kept = c.p6exemployer;
    c.casesurname = surname;
    c.casefirst = first;
    c.p6exemployer = job;
    d121lowercase();
    c.p6exemployer = kept;
    return {c.casesurname, c.casefirst, c.casethird};
}

// Works in place through the same context fields as lowerCase, so lowerCase's results must be
// copied out before this is called, as its return value does.
void splitNames(QString& surname, QString& first)
{
    Context& c = ctx();
    c.casesurname = surname;
    c.casefirst = first;
    d122splitnames();
    surname = c.casesurname;
    first = c.casefirst;
}

// Recases the spouse and the four address lines. An employee without a personal row is left alone,
// as only an update is made.
void recasePersonal(Database& db, const QString& comp, const QString& number)
{
    QSqlQuery q = db.exec(QStringLiteral("select p6spouse, p6addr1, p6addr2, p6addr3, p6addr4 from qvpersonal where p6comp = ? and p6number = ?"),
                          {comp, number});
    if (!q.next()) return;
    QVariantList binds;
    // A null column stays null instead of turning into an empty string. The loop follows the
    // select's column order, which the update's placeholders repeat.
    for (int i = 0; i < 5; ++i) binds << (q.value(i).isNull() ? QVariant() : QVariant(d123firstletter(q.value(i).toString())));
    binds << comp << number;
    db.exec(QStringLiteral("update qvpersonal set p6spouse = ?, p6addr1 = ?, p6addr2 = ?, p6addr3 = ?, p6addr4 = ? "
                           "where p6comp = ? and p6number = ?"),
            binds);
}

} // namespace

// The first matching test decides the wording, so the order matters: lower with split must be told
// from lower alone before split is tested. An empty text means no option is set, and fixnames uses
// that as its signal to stop.
QString nameFixText(const NameFixOptions& o)
{
    if (o.inits) return QStringLiteral("Set Initials to First Char of First Name");
    if (o.swap) return QStringLiteral("Swap the First Name and Surname");
    if (o.upper) return QStringLiteral("Change Names to Upper Case");
    if (o.lower && !o.split) return QStringLiteral(" Change Names to Lower Case");
    if (o.lower) return QStringLiteral("Split the Names and Use Lower Case");
    if (o.split) return QStringLiteral("Split the Names");
    return QString();
}

QString lastPayText(bool setEnd)
{
    return setEnd ? QStringLiteral("Set Termination Date to Last Pay Date") : QStringLiteral("Write away last Pay Date for all Employees");
}

RepairOutcome fixnames(const NameFixOptions& o, NameFixResult* result, const NameFixShow& show)
{
    NameFixResult r;
    const QString text = nameFixText(o);
    // Returns before the question is asked; the caller's result is not touched.
    if (text.isEmpty()) return RepairOutcome::NothingToDo;
    const RepairOutcome outcome = runRepair(kAreYouSure + text, QString(), [&](RepairRun& run) {
        r = {};
        Database& db = dm().ibquorin;
        const Context& c = ctx();
        const bool nickname = c.p7flag74 == QLatin1String("Y");
        run.progress().start(0);
        QSqlQuery q = db.exec(QStringLiteral("select m1number, m1ppt, m1name, m1first, m1nickname, m1job from qvmaster "
                                             "where m1comp = ? and m1number <> '99999' and m1ppt >= ? and m1ppt <= ? "
                                             "order by m1idno, m1number"),
                              {c.c2comp, o.fromppt, o.toppt});
        while (q.next()) {
            const QString number = q.value(0).toString(), ppt = q.value(1).toString();
            const QString storedSurname = q.value(2).toString().trimmed(), storedFirst = q.value(3).toString().trimmed();
            const QString nick = q.value(4).toString().trimmed();
            QString job = q.value(5).toString();
            QString surname = storedSurname, first = storedFirst;
            if (o.split && !o.useSurname) std::swap(surname, first);
            ++r.read;
            run.progress().breathe(number);
            // Upper case wins when both cases are chosen, and the later tests for lower exclude
            // upper to match. An employee with a blank surname keeps his names as stored in this
            // step.
            if (o.upper && !surname.isEmpty()) {
                surname = storedSurname.toUpper();
                first = storedFirst.toUpper();
            } else if (o.lower && !surname.isEmpty()) {
                const Names n = lowerCase(storedSurname, storedFirst, job);
                surname = n.surname;
                first = n.first;
                job = n.job;
            }
            if (o.split) splitNames(surname, first);
            // Swapping needs both names, as otherwise a blank would move into the surname.
            if (o.swap && !surname.isEmpty() && !first.isEmpty()) std::swap(surname, first);
            // An employee with no first name gets his surname in m1first as well, and his initial
            // is then taken from it.
            const QString newFirst = (first.isEmpty() ? surname : first).left(20);
            QString assignments = QStringLiteral("m1name = ?, m1first = ?");
            QVariantList binds{surname.left(35), newFirst};
            // With both names blank there is no letter to take, so the stored initials are left
            // out of the update.
            if (!newFirst.isEmpty()) {
                assignments += QStringLiteral(", m1inits = ?");
                binds << newFirst.left(1);
            }
            // The job is written only for a lower-case run; other runs leave the column out of the
            // statement.
            if (o.lower && !o.upper) {
                assignments += QStringLiteral(", m1job = ?");
                binds << job;
            }
            binds << c.c2comp << number;
            db.exec(QStringLiteral("update qvmaster set ") + assignments + QStringLiteral(" where m1comp = ? and m1number = ?"), binds);
            if (o.lower && !o.upper) recasePersonal(db, c.c2comp, number);
            if (o.swap || o.split || (o.lower && !o.upper)) {
                const QString shortSurname = surname.left(25);
                // The nickname stands in for the first name only when the company flag is on and
                // one is stored. A first name of 20, a space and a surname of 25 make 46
                // characters, so the cut to 45 drops the last letter.
                const QString full = ((nickname && !nick.isEmpty()) ? nick : newFirst) + QLatin1Char(' ') + shortSurname;
                // The pay point is part of the key here, so only the row for the employee's own
                // m1ppt takes the new name.
                db.exec(QStringLiteral("update qvpmaster set p5name = ?, p5firstname = ?, p5fullname = ? "
                                       "where p5comp = ? and p5ppt = ? and p5number = ?"),
                        {shortSurname, newFirst, full.left(45), c.c2comp, ppt, number});
            }
            if (show) show(number, surname.left(35), newFirst, r.read);
        }
    });
    if (result) *result = r;
    return outcome;
}

RepairOutcome lastpaydates(bool setEnd, int terminationYear, LastPayResult* result, const LastPayShow& show)
{
    LastPayResult r;
    const RepairOutcome outcome = runRepair(kAreYouSure + lastPayText(setEnd), QString(), [&](RepairRun& run) {
        r = {};
        Database& db = dm().ibquorin;
        const QString comp = ctx().c2comp;
        run.progress().start(0);
        // Gives one row per employee with his latest transaction year. The pay date is then sought
        // in that year alone, taking the highest period that has a date.
        QSqlQuery q = db.exec(QStringLiteral("select t1number, max(t1year) from qvtran where t1comp = ? and t1number <> '99999' "
                                             "and t1year is not null group by t1number order by t1number"),
                              {comp});
        while (q.next()) {
            const QString number = q.value(0).toString();
            const int year = q.value(1).toInt();
            ++r.read;
            run.progress().breathe(number);
            // The pay date of his highest period of that year.
            const QString paydate = db.scalar(QStringLiteral("select first 1 t1paydate from qvtran where t1comp = ? and t1year = ? and "
                                                             "t1number = ? and t1paydate is not null and trim(t1paydate) <> '' "
                                                             "order by t1period desc"),
                                              {comp, year, number})
                                        .toString()
                                        .trimmed();
            if (show) show(number, paydate, r.read);
            // No date in his latest year means nothing is written for him; earlier years are not
            // tried. He has still been shown and counted as read.
            if (paydate.isEmpty()) continue;
            db.exec(QStringLiteral("update qvdates set d3lastworked = ? where d3comp = ? and d3number = ?"), {paydate, comp, number});
            ++r.written;
            if (!setEnd) continue;
            // z13separatedate works on datetext and datereg, so both are set first, and year1 is
            // read straight after the call.
            ctx().datetext = paydate;
            ctx().datereg = 1;
            z13separatedate();
            // With a termination year of 2024, someone last paid in 2023 is ended, while a last
            // pay date in 2024 leaves him current.
            if (ctx().year1 >= terminationYear) continue;
            QSqlQuery dates = db.exec(QStringLiteral("select d3start from qvdates where d3comp = ? and d3number = ?"), {comp, number});
            // Without a dates row there is no start date to pass on and no row to take the end
            // date, so he is not counted as ended.
            if (!dates.next()) continue;
            const QString start = dates.value(0).toString().trimmed();
            db.exec(QStringLiteral("update qvdates set d3end = ? where d3comp = ? and d3number = ?"), {paydate, comp, number});
            // Start and end are handed on together once d3end is written, the end being the same
            // pay date.
            restateStartEnd(number, start, paydate);
            ++r.ended;
        }
    });
    if (result) *result = r;
    return outcome;
}

} // namespace qv
