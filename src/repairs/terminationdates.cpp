/*
 * Moves an end date that lies before an employee's first pay of the history range to that pay
 * date. checkterminationdates does the work inside one repair run: firstPays gathers the
 * employees, checkOne compares and writes, and restateStartEnd recomputes the master fields. The
 * date routines take their input from the shared context and variables and leave their answers
 * there, so those fields must be set right before each call. The list file is written after the
 * run, and only when its outcome is Done.
 */
#include "repairs/terminationdates.h"

#include "common/context.h"
#include "common/dates.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "platform/progress.h"
#include "reports/masterfile/amendeddates.h"

#include <QSqlQuery>

namespace qv {

namespace {

struct FirstPay {
    QString number, paydate;
};

// Each employee of the history's range with the pay date of his first row (number, year, period order).
std::vector<FirstPay> firstPays(Database& db, const Context& c)
{
    std::vector<FirstPay> out;
    QSqlQuery q = db.exec(QStringLiteral("select t1number, t1paydate from qvtran where t1comp = ? and t1year = ? and t1period >= ? "
                                         "and t1period <= ? order by t1number, t1year, t1period"),
                          {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
    while (q.next()) {
        const QString number = q.value(0).toString();
        // The order by puts the rows of one number next to each other, so a look at the last entry
        // is enough: periods 3, 4 and 5 leave only the pay date of 3, even when that date is
        // blank.
        if (!out.empty() && out.back().number == number) continue;
        out.push_back({number, q.value(1).toString().trimmed()});
    }
    return out;
}

// True when `earlier` is a date before `later` (by year, month, day).
bool before(const QString& earlier, const QString& later)
{
    ctx().datetext = earlier;
    vars().datetext2 = later;
    z17comparedates();
    // z17comparedates works on the two shared date texts and leaves its verdict in worknumber; 2
    // is read here as the first date being the earlier one.
    return vars().worknumber == 2;
}

void checkOne(Database& db, Context& c, const FirstPay& f, TerminationCheck& r)
{
    if (f.paydate.isEmpty()) return;
    QSqlQuery d = db.exec(QStringLiteral("select d3end, d3start from qvdates where d3comp = ? and d3number = ?"), {c.c2comp, f.number});
    if (!d.next()) return;
    const QString oldend = d.value(0).toString().trimmed();
    const QString start = d.value(1).toString().trimmed();
    // Bare separators count as no date, and the comparison stands last so that it runs only on a
    // filled end date.
    if (oldend.isEmpty() || oldend == QLatin1String("//") || !before(oldend, f.paydate)) return;

    int worked = 0;
    d20age(start, worked);
    db.exec(QStringLiteral("update qvdates set d3end = ?, d3worked = ? where d3comp = ? and d3number = ?"), {f.paydate, worked, c.c2comp, f.number});
    restateStartEnd(f.number, start, f.paydate);
    ++r.amended;
    // Removing the employee's line first keeps the insert below from leaving two lines with
    // sequence 1.
    db.exec(QStringLiteral("delete from qvtemp where t4comp = ? and t4number = ? and t4seq = 1"), {c.c2comp, f.number});
    // Pay point and name come from the context, which restateStartEnd has just pointed at this
    // employee, so the insert must stay after that call.
    db.exec(QStringLiteral("insert into qvtemp (t4comp, t4number, t4seq, t4ppt, t4name, t4date1, t4date3) values (?, ?, 1, ?, ?, ?, ?)"),
            {c.c2comp, f.number, c.m1ppt, c.m1name, oldend, f.paydate});
}

} // namespace

void restateStartEnd(const QString& number, const QString& start, const QString& end)
{
    Context& c = ctx();
    c.m1number = number;
    e49justrdmaster();
    if (c.foundflag != QLatin1String("Y")) return;
    c.m1absent = dm().qvmastertbl.field("m1absent").asString();
    // A blank absent flag is handed on as N.
    if (c.m1absent.trimmed().isEmpty()) c.m1absent = QStringLiteral("N");
    c.d3end = end;
    c.d3start = start;
    d86startend();
}

RepairOutcome checkterminationdates(TerminationCheck* result, const TerminationShow& show)
{
    TerminationCheck r;
    const RepairOutcome outcome = runRepair(kTerminationQuestion, QString(), [&](RepairRun& run) {
        // Reset inside the body, so that a repeated pass would count from zero.
        r = {};
        Database& db = dm().ibquorin;
        Context& c = ctx();
        // Both tables are closed without a filter, so one left on them cannot hide an employee
        // from the reads that follow.
        for (Table* t : {&dm().qvmastertbl, &dm().qvpmastertbl}) {
            t->setFilter(QString());
            t->close();
        }
        db.exec(QStringLiteral("delete from qvtemp where t4comp = ?"), {c.c2comp});
        const std::vector<FirstPay> employees = firstPays(db, c);
        run.progress().start(qint64(employees.size()));
        for (const FirstPay& f : employees) {
            ++r.read;
            const QVariant name = db.scalar(QStringLiteral("select m1name from qvmaster where m1comp = ? and m1number = ?"), {c.c2comp, f.number});
            if (show) show(f.number, name.toString().trimmed(), r.read, r.amended);
            run.progress().breathe(f.number);
            if (name.isNull()) continue;   // no master record: read, not checked
            checkOne(db, c, f, r);
        }
        // Inside the loop show runs before checkOne, so its amended count lacks the employee just
        // shown; this last call brings the counter up to date.
        if (show && !employees.empty()) show(employees.back().number, QString(), r.read, r.amended);
    });
    if (outcome == RepairOutcome::Done) {
        r.listFile = amendedDatesFile();
        if (!writeAmendedDates(r.listFile, &r.listError)) {
            r.listError = QStringLiteral("The list of amended dates could not be written to ") + r.listFile + QStringLiteral(": ") + r.listError;
            // An empty listFile beside a filled listError tells the caller that the dates were
            // committed but the list was not written; the outcome stays Done.
            r.listFile.clear();
        }
    }
    if (result) *result = r;
    return outcome;
}

} // namespace qv
