// The pay update's driver: the checks, the run in one transaction, the employee loop, the company
// update and the run's closing steps.
#include "periods/payupdate.h"

#include "common/codereads.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/paramrec.h"
#include "common/paystate.h"
#include "common/questrec.h"
#include "common/release.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "common/sqlhelpers.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/filteredselect.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "periods/payupdaterows.h"
#include "periods/periodhelpers.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/ytdtotals.h"

#include <QDate>
#include <QTime>

namespace qv::update {

using namespace updaterows;

namespace {

using flagtext::kY;
using flagtext::kN;
using periodhelp::db;
using periodhelp::is;

QString timeText() { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss")); }

// The message of the post whose held row (of `table`, upper case) was refused.
QString heldPostError(const QString& table)
{
    if (table == QLatin1String("QVTRAN")) return kTranPostError;
    if (table == QLatin1String("QVYTDALLOW")) return kYtdAllowPostError;
    if (table == QLatin1String("QVYTDEARN")) return kYtdEarnPostError;
    if (table == QLatin1String("QVYTDDEDN")) return kYtdDednPostError;
    return kYtdLessPostError;
}

// "N" for an empty switch.
QString orN(const QString& s) { return s.trimmed().isEmpty() ? kN : s.trimmed(); }

// "N" and an empty switch give 0, a number n gives n + 70, and any other text gives 4: "3" becomes
// 73 and "Y" becomes 4.
int bonusCodeOf(const QString& c2f6)
{
    const QString v = c2f6.trimmed();
    if (v.isEmpty() || v == kN) return 0;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n + 70 : 4;
}

// The letters "B" to "E" stand beside the digits "2" to "5" and give the same index. Everything
// else, such as "N", "Y" or an empty mark, gives 0.
int monthIndexOf(const QString& monthend)
{
    const QString m = monthend.trimmed();
    if (m.size() == 1 && m.at(0) >= QLatin1Char('1') && m.at(0) <= QLatin1Char('5')) return m.at(0).digitValue();
    if (m == QLatin1String("B")) return 2;
    if (m == QLatin1String("C")) return 3;
    if (m == QLatin1String("D")) return 4;
    if (m == QLatin1String("E")) return 5;
    return 0;
}

// The company, parameter, settings and calendar records as they stand in the database.
void loadsettings()
{
    PayUpdate& u = payupdate();
    UpdateSettings& s = u.s;
    const QString comp = ctx().c2comp;
    const Row co = readRow(QStringLiteral("select * from qvcompany where c2comp = ?"), {comp});
    s.c2f2 = text(co, "c2f2");
    s.c2f3 = text(co, "c2f3");
    s.c2f4 = text(co, "c2f4");
    s.c2f5 = text(co, "c2f5");
    // An empty switch is turned into "N" because the run tests is(c2f6, "N") to recognise a normal
    // run; left empty, it would be handled as a separate one.
    s.c2f6 = orN(text(co, "c2f6"));
    s.c2monthend = text(co, "c2monthend");
    s.c2paid = text(co, "c2paid");
    s.c2sw = text(co, "c2sw");
    s.c2paydate = text(co, "c2paydate");
    s.c2pensionno = text(co, "c2pensionno");
    s.c2taxyear = integer(co, "c2taxyear");
    s.c2period = integer(co, "c2period");
    s.c2pdaysleft = integer(co, "c2pdaysleft");
    s.c2updates = integer(co, "c2updates");
    s.c2usdrate = amount(co, "c2usdrate");
    s.c2bfgross = amount(co, "c2bfgross");
    s.c2bfnet = amount(co, "c2bfnet");

    const Row p = readRow(QStringLiteral("select * from qvparam where p7comp = ?"), {comp});
    s.p7flag44 = text(p, "p7flag44");
    s.p7flag46 = text(p, "p7flag46");
    s.p7flag48 = text(p, "p7flag48");
    s.p7flag82 = text(p, "p7flag82");
    s.p7flag87 = orN(text(p, "p7flag87"));
    s.p7flag88 = text(p, "p7flag88");
    s.p7flag99 = text(p, "p7flag99");
    s.p7flag102 = text(p, "p7flag102");
    s.p7flag114 = text(p, "p7flag114");
    s.p7flag122 = text(p, "p7flag122");
    s.p7flag125 = text(p, "p7flag125");
    s.p7forex = text(p, "p7forex");
    s.p7nstamt = amount(p, "p7nstamt");
    s.p7roundamt = amount(p, "p7roundamt");
    s.p7longaward = integer(p, "p7longaward");
    s.p7intdedncode = integer(p, "p7intdedncode");

    const Row q = readRow(QStringLiteral("select * from qvquest where q1comp = ? and q1seq = '0'"), {comp});
    s.q1flag25 = text(q, "q1flag25");
    s.q1flag34 = text(q, "q1flag34");
    s.q1flag41 = text(q, "q1flag41");
    s.q1flag57 = text(q, "q1flag57");
    s.q1flag60 = text(q, "q1flag60");
    s.q12ndbonus = integer(q, "q12ndbonus");

    // The calendar row is found by the tax year and period just read from qvcompany, so the
    // company read has to come first.
    const Row d = readRow(QStringLiteral("select * from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                          {comp, s.c2taxyear, s.c2period});
    s.c3finalfds = is(text(d, "c3finalfds"), "Y") ? kY : kN;
    s.c3zfinalfds = text(d, "c3zfinalfds");
    s.c3sem = text(d, "c3sem");
    s.c3endday = text(d, "c3endday");
    // Without a calendar row the cross rate is 1 rather than the 0 an absent value would give, and
    // the end day below falls back on the pay date.
    s.c3crossrate = d.isEmpty() ? 1 : amount(d, "c3crossrate");
    if (s.c3endday.isEmpty()) s.c3endday = s.c2paydate;

    u.period = s.c2period;
    u.year = s.c2taxyear;
    u.bonuscode = bonusCodeOf(s.c2f6);
    u.monthindex = monthIndexOf(s.c2monthend);
}

// The code letters of the company's allowance and deduction codes.
void loadcodeletters()
{
    PayUpdate& u = payupdate();
    // Both maps are emptied first, so a code deleted since the last load does not keep its old
    // letters.
    u.allow.clear();
    u.dedn.clear();
    QSqlQuery a = db().exec(QStringLiteral("select a1allow, a1type, a1clear, a1nstflag from qvallow where a1comp = ?"), {ctx().c2comp});
    while (a.next())
        u.allow[a.value(0).toInt()] = {a.value(1).toString().trimmed(), a.value(2).toString().trimmed(), a.value(3).toString().trimmed()};
    QSqlQuery d = db().exec(QStringLiteral("select d1dedn, d1type, d1clear, d1nstflag from qvdedn where d1comp = ? and d1dedn < 101"),
                            {ctx().c2comp});
    while (d.next()) {
        DednLetters l{d.value(1).toString().trimmed(), d.value(2).toString().trimmed(), d.value(3).toString().trimmed(), 0};
        // A clear letter "1" to "5" is also kept as a number in `month`; any other letter leaves
        // it 0. The test on size and range comes before digitValue, so an empty letter is not
        // indexed.
        if (l.clear.size() == 1 && l.clear.at(0) >= QLatin1Char('1') && l.clear.at(0) <= QLatin1Char('5'))
            l.month = l.clear.at(0).digitValue();
        u.dedn[d.value(0).toInt()] = l;
    }
}

int semesterOf(const UpdateSettings& s)
{
    const QDate pay = QDate::fromString(s.c2paydate, QStringLiteral("dd/MM/yyyy"));
    // A pay date that can't be read gives month 0, which fails both month tests; semester 2 is
    // then reached only through the final FDS run in "U".
    const int month = pay.isValid() ? pay.month() : 0;
    const int y = s.c2taxyear;
    // In 2023 a pay date of 31/07/2023 gives semester 1 and 31/08/2023 gives 2. A final FDS run
    // with currency "U" gives 2 in 2022 to 2024 whatever the month.
    if ((y == 2024 && month > 3) || ((y == 2022 || y == 2023) && month > 7)
        || (is(s.c3finalfds, "Y") && is(s.c3zfinalfds, "U") && y >= 2022 && y <= 2024))
        return 2;
    return 1;
}

// The context seen by the shared routines the run calls: the company and period being closed.
void settleContext()
{
    // The viewed, active and working year and the viewed period are all set to the ones being
    // closed, so a shared routine does not work on another period the user was looking at.
    PayUpdate& u = payupdate();
    Context& c = ctx();
    c.c2taxyear = u.year;
    c.viewyear = c.actyear = c.workyear = u.year;
    c.c2period = c.viewperiod = u.period;
    c.c2f6 = u.s.c2f6;
    c.c2paydate = u.s.c2paydate;
    c.c2paid = u.s.c2paid;
    c.c2monthend = u.s.c2monthend;
    c.c3finalfds = u.s.c3finalfds;
    c.c3zfinalfds = u.s.c3zfinalfds;
    c.c3sem = u.s.c3sem;
    c.c3endday = u.s.c3endday;
    c.c3crossrate = c.periodcrossrate = double(u.s.c3crossrate);
    c.p7flag122 = u.s.p7flag122;
    c.staffscope = QStringLiteral("C");
}

// The employees of the run: current and present, in the master table's order.
QStringList selectemployees()
{
    Context& c = ctx();
    c.staffscope = QStringLiteral("C");
    // The filter text is put in the context before the two calls below. The select further down
    // takes its condition and its order from the master table itself.
    c.filtertext = QStringLiteral("(m1absent = ") + quoted(kN) + QStringLiteral(")") + QStringLiteral(" and (m1current = ")
                   + quoted(kY) + QStringLiteral(")");
    e36masterdate();
    e30filtermaster();
    // Only the numbers, in the cursor's order: walking the cursor would hold every master row.
    QStringList numbers;
    Table& t = dm().qvmastertbl.ensureOpen();
    // The table's index fields are separated by semicolons and SQL wants commas, hence the
    // replace. The numbers are collected before the loop starts, so changes the run makes to
    // master rows do not alter who is visited.
    QSqlQuery q = selectFiltered(db(), QStringLiteral("qvmaster"), QStringLiteral("m1number"), QStringLiteral("m1comp = ?"),
                                 {c.c2comp}, t.filter(), t.indexFieldNames().replace(QLatin1Char(';'), QLatin1Char(',')));
    while (q.next()) numbers << q.value(0).toString();
    // The filter is switched off before closing so that it does not stay active on the shared
    // table.
    t.setFiltered(false);
    t.close();
    return numbers;
}

// A history row of the period already stands for an employee the run would post.
bool historyThere()
{
    // A history row counts only if its employee also has a qvmtd row in this company. History of
    // people without month-to-date figures does not stop the run, since the loop skips them too.
    const PayUpdate& u = payupdate();
    return db().scalar(QStringLiteral("select count(*) from qvtran t where t.t1comp = ? and t.t1year = ? and t.t1period = ? and "
                                      "exists (select 1 from qvmtd m where m.m3comp = t.t1comp and m.m3number = t.t1number)"),
                       {ctx().c2comp, u.year, u.period})
               .toInt()
           > 0;
}

// Table and column names cannot be bound as parameters, so they are put into the text and must be
// fixed names from the code; the company is bound.
void emptyCompanyTable(const QString& table, const QString& compColumn)
{
    db().exec(QStringLiteral("delete from %1 where %2 = ?").arg(table, compColumn), {ctx().c2comp});
}

// Takes the start time set at the top of runupdate, so it belongs at the end of the same run. It
// updates the '999' control row of the period and adds none if there is no such row.
void stampcontrol()
{
    PayUpdate& u = payupdate();
    u.endtime = timeText();
    db().exec(QStringLiteral("update qvcotots set c7beginupdate = ?, c7endupdate = ? where c7comp = ? and c7ppt = '999' and "
                             "c7taxyear = ? and c7period = ?"),
              {u.begintime, u.endtime, ctx().c2comp, u.year, u.period});
}

} // namespace

// The state belongs to the current session, and every call gives a reference to it. Functions here
// pass results to each other through this object instead of through arguments.
PayUpdate& payupdate() { return currentSession().kept<PayUpdate>(); }

void resetPayUpdate()
{
    PayUpdate& u = payupdate();
    // The hook is set from outside the run, so it is saved and put back; all the other fields
    // return to their defaults.
    auto hook = u.afterEmployee;
    u = PayUpdate{};
    u.afterEmployee = hook;
}

// Fills the state before a run is started. startPayUpdate reads the settings again under its lock,
// so what is loaded here does not decide whether the run may go ahead.
void prepareupdate()
{
    PayUpdate& u = payupdate();
    u.runbusy = kN;
    loadsettings();
    loadcodeletters();
}

PayUpdateOutcome startPayUpdate()
{
    PayUpdate& u = payupdate();
    u.runbusy = kY;
    QString refusal;
    bool held = false;
    PayUpdateOutcome outcome = PayUpdateOutcome::Finished;
    QString failure;
    {
        // The transaction lives in this inner block and ends at its brace. The messages below are
        // shown after that, so the run does not stay open while a user reads a dialog.
        RunTransaction run;
        if (!run.takeMajorRunLock()) {
            held = true;
        } else {
            run.ownPeriod();
            // The walk's reads of each employee's rows come from reads of the whole company.
            db().setReadAhead(true);
            failure = failureOfRun(run, [&] {
                // The settings are read again now that the lock is held: another session may have
                // finished the update since this one loaded them, and the three tests must see
                // that.
                loadsettings();
                // The order decides which message is given: no pay generation first, then the
                // update flag, then history rows found. An empty `p7flag87` was loaded as "N" and
                // is refused here as well.
                if (is(u.s.p7flag87, "N"))
                    refusal = kRunPayGeneration;
                else if (is(u.s.p7flag88, "Y"))
                    refusal = kUpdateAlreadyDone;
                else if (historyThere())
                    refusal = kUpdateTwice;
                if (refusal.isEmpty()) {
                    // The commit follows directly on runupdate, so an exception thrown in the run
                    // passes over it and comes back as the text in `failure`.
                    runupdate();
                    run.commit();
                } else {
                    run.rollback();
                    outcome = PayUpdateOutcome::Refused;
                }
            });
            if (!failure.isEmpty())
                outcome = PayUpdateOutcome::Failed;
        }
    }
    // Reached on every outcome, so the progress display is closed and `runbusy` released after a
    // refusal or a failure too.
    progress().finish();
    u.runbusy = kN;
    if (held)
        return PayUpdateOutcome::Refused;   // said, with the override when the mark is set

    if (outcome == PayUpdateOutcome::Refused) {
        dialogs().message(refusal);
        return outcome;
    }
    if (outcome == PayUpdateOutcome::Failed) {
        dialogs().message(failure + QStringLiteral("\n\nThe Pay Update has been undone: nothing of this run was kept."));
        return outcome;
    }
    // Only a committed run gets this far. The context flags are brought into line with the ones
    // the run wrote to qvparam and qvcompany.
    Context& c = ctx();
    c.p7flag87 = c.salgenread = kN;
    c.p7flag88 = c.updateread = kY;
    c.c2f6 = kN;
    return outcome;
}

void runupdate()
{
    PayUpdate& u = payupdate();
    Context& c = ctx();
    u.begintime = timeText();
    u.readcount = u.postedcount = 0;
    u.pendingcommit = kN;
    // These totals are added to employee by employee. The state outlives a run within the session,
    // so without clearing them a second attempt would add to the sums of the first.
    u.earntotals.clear();
    u.ytdcomp = CompanyYearSums{};
    u.companyNone.clear();
    u.dedntotals.clear();
    // Period 1 opens the year, so its running gross and net start from 0; later periods go on from
    // the figures stored in the company row.
    u.s.c2bfgross = u.s.c2period == 1 ? 0 : u.s.c2bfgross;
    u.s.c2bfnet = u.s.c2period == 1 ? 0 : u.s.c2bfnet;
    if (u.year == 2024) {
        c.viewyear = u.year;
        z70version();
    }
    settleContext();
    // Needs the settings as loaded for this run, because the semester depends on the pay date, the
    // tax year and the final FDS marks.
    u.semester = semesterOf(u.s);

    // A company without cost centres gets its total line, so its update is logged and counted.
    a217endcntr();
    if (u.year == 2023) n681deletenstsal();
    // The pension-fund work table holds the records of this update only.
    emptyCompanyTable(QStringLiteral("qvoldmutual"), QStringLiteral("m7comp"));
    f50readallow();
    // loadsettings was repeated under the lock but the code letters were not, so they are read
    // again here inside the run's transaction.
    loadcodeletters();
    loadcostcentres();
    // The US$ code offset is worked out for every run, never taken from an earlier one.
    e72maxallow();
    // Copied straight after the call above, before any employee is posted.
    u.usdoffset = payrun().usdallowfrom;

    const QStringList numbers = selectemployees();
    progress().start(numbers.size(), QStringLiteral("Pay Update"));
    // The employees' history and year-to-date rows go to the engine in blocks of one table (a
    // failed post of any of them fails the update); a row refused when its block is sent fails
    // the update with that post's message for its employee.
    QString refusedRow;
    // A row may be refused long after it was handed over, when its block is sent. The first
    // function ties each row to the employee in hand, and the second keeps the first refusal only,
    // so the message names the original cause.
    HeldInserts heldInserts(db(), {QStringLiteral("QVTRAN"), QStringLiteral("QVYTDALLOW"), QStringLiteral("QVYTDEARN"), QStringLiteral("QVYTDDEDN"), QStringLiteral("QVYTDLESS")},
                            [] { return payupdate().number; },
                            [&refusedRow](const QString& who, const QString& why, const QString& table) {
                                if (refusedRow.isEmpty()) refusedRow = heldPostError(table) + who.trimmed() + QStringLiteral(" ") + why;
                            });
    for (const QString& number : numbers) {
        // The refusal is recorded by a callback, not thrown by it. Testing it at the head of each
        // turn stops the run before another employee is worked on.
        if (!refusedRow.isEmpty()) throw UpdateFailure(refusedRow);
        u.number = number;
        // `step` is set before each stage to name the table in hand, here and in postemployee. A
        // new stage should set it too, or the name of the stage before it stays.
        u.step = QStringLiteral("qvmaster");
        readmaster();
        u.step = QStringLiteral("qvdates");
        readdates();
        progress().breathe();
        // Counts every employee visited, also those skipped by the two tests below; `postedcount`
        // grows in postemployee only.
        ++u.readcount;
        if (is(u.s.c3finalfds, "Y") && is(u.otherjob, "Y")) continue;
        // His month-to-date figures, read once: whether he has any, and the figures posted.
        if (!readmtd()) continue;
        postemployee();
        if (u.afterEmployee) u.afterEmployee(u.postedcount);
    }
    // Sends the rows still held. This must come before the company's own updates, because a
    // refusal in the last block has not been seen by the test in the loop.
    if (!heldInserts.end() || !refusedRow.isEmpty()) throw UpdateFailure(refusedRow);

    // The company's year-to-date rows, cost centres and running totals are built from sums
    // gathered in the loop, so they are written after the last employee.
    postcompanyytd();
    writecostcentres();
    updatecompany();

    a231updatestaxyr();
    u.pendingcommit = kY;
    c.p7flag111 = kN;
    e63writedaymanflag();
    b422nofdsready();
    stampcontrol();
    if (is(u.s.c3finalfds, "Y")) {
        c.finalflag = kY;
        a353updatequest();
    }
    // The pay-state flags are part of the run: a run that is undone leaves them as they were.
    db().exec(QStringLiteral("update qvparam set p7flag87 = 'N', p7flag88 = 'Y' where p7comp = ?"), {c.c2comp});
    // The period's inputs of costing, stores and daily men are spent by this update.
    emptyCompanyTable(QStringLiteral("qvmcost"), QStringLiteral("c10comp"));
    emptyCompanyTable(QStringLiteral("qvstore"), QStringLiteral("s3comp"));
    emptyCompanyTable(QStringLiteral("qvdayman"), QStringLiteral("d9comp"));
}

namespace {

// The columns of his master, dates and personal rows the run uses: one read of the company each
// (keyed reads, see db/keyedread.h), handed out employee by employee, never all their columns.
const KeyedSelect kMasterRead{"m1name, m1ppt, m1cost, m1taxind, m1status, m1gross, m1rate, m1days, m1stime, m1nettime, "
                              "m1herenow, m1current, m1otherjob, m1grade, m1idno, m1inits, m1sex, m1pensionno, m1nssafl, "
                              "m1pdeps, m1baserate, m1bankamt, m1outstbal, m1pdnow",
                              "qvmaster", "m1comp", "m1number", "", ""};
const KeyedSelect kDatesRead{"d3birth, d3start, d3startpension, d3servicedate, d3end", "qvdates", "d3comp", "d3number", "", ""};
const KeyedSelect kPersonalRead{"p6etype, p6mstat, p6language", "qvpersonal", "p6comp", "p6number", "", ""};

// The k-th value of the row (a null value when there is no row), as Row's helpers take it.
struct FirstRow {
    KeyRows rows;
    // `rows` is declared before `found` and is therefore initialised first. The constructor moves
    // its argument into `rows` and then steps to the first row; swapping the two members would
    // call next() on an object not yet built.
    bool found;
    explicit FirstRow(KeyRows r) : rows(std::move(r)), found(rows.next()) {}
    QVariant value(int k) const { return found ? rows.value(k) : QVariant(); }
    QString text(int k) const { return value(k).toString().trimmed(); }
    long double amount(int k) const { return value(k).toDouble(); }
    int integer(int k) const { return value(k).toInt(); }
};

} // namespace

void readmaster()
{
    // Values are taken by position, 0 to 23, in the order of the column list in kMasterRead. A
    // column inserted in the middle of that list shifts every number after it.
    PayUpdate& u = payupdate();
    Context& c = ctx();
    const FirstRow m(keyedRows(db(), kMasterRead, c.c2comp, u.number));
    u.name = m.text(0);
    // Unlike the other texts, this one is not trimmed. It goes as it is into the context and into
    // the key of the qvpmaster read.
    u.ppt = m.value(1).toString();
    u.cost = m.text(2);
    u.taxind = m.text(3);
    u.status = m.text(4);
    u.gross = m.amount(5);
    u.rate = b09fourdec(m.amount(6));
    u.days = m.amount(7);
    u.stime = m.amount(8);
    u.nettime = m.amount(9);
    u.herenow = m.text(10);
    u.current = m.text(11);
    u.otherjob = m.text(12);
    u.grade = m.text(13);
    u.idno = m.text(14);
    u.inits = m.text(15);
    u.sex = m.text(16);
    u.pensionno = m.text(17);
    u.nssafl = m.text(18);
    u.pdeps = m.integer(19);
    u.baserate = m.amount(20);
    // The bank amount, and the balance and deduction below, are set to 0 when their switch is not
    // "Y". Setting them in both cases keeps the amounts of the employee before from being carried
    // over.
    u.bankamt = is(u.s.p7flag99, "Y") ? m.amount(21) : 0;
    const bool owing = is(u.s.p7flag114, "Y");
    u.outstbal = owing ? m.amount(22) : 0;
    u.pdnow = owing ? m.amount(23) : 0;
    c.m1number = u.number;
    c.m1ppt = u.ppt;
    c.m1cost = u.cost;
}

void readpersonaldates()
{
    PayUpdate& u = payupdate();
    // Any posting may call this; the first call for an employee reads and later ones return at
    // once. readdates clears the mark for each new employee, without which the dates of the one
    // before would be used.
    if (u.datesread) return;
    u.datesread = true;
    const QString comp = ctx().c2comp;
    const FirstRow d(keyedRows(db(), kDatesRead, comp, u.number));
    u.birth = d.text(0);
    u.start = d.text(1);
    u.pensionstart = d.text(2);
    u.servicedate = d.text(3);
    u.enddate = d.text(4);
    const FirstRow p(keyedRows(db(), kPersonalRead, comp, u.number));
    u.etype = p.text(0);
    // Only "M" counts as married; any other status, or no personal row, gives "N".
    u.married = is(p.text(1), "M") ? kY : kN;
    u.language = p.text(2);
    if (u.language.isEmpty()) u.language = QStringLiteral("E");
}

void readdates()
{
    PayUpdate& u = payupdate();
    const QString comp = ctx().c2comp;
    // His dates and personal rows are read only when a posting needs them (the long-service line,
    // the pension-fund record): most employees need neither.
    u.datesread = false;
    // An employee without a pay-master row is not flagged for a separate bonus run: nothing of
    // the employee read before stays.
    u.p5sepbonus = kN;
    u.p5herenow.clear();
    // The pay-master row is needed when the master row has no `herenow` or when the run is
    // separate. On a normal run postemployee posts everyone, so `p5sepbonus` is not decisive and
    // the read is saved.
    if (u.herenow.isEmpty() || !is(u.s.c2f6, "N")) {
        const Row pm = readRow(QStringLiteral("select p5sepbonus, p5herenow from qvpmaster where p5comp = ? and p5ppt = ? and p5number = ?"),
                               {comp, u.ppt, u.number});
        if (!pm.isEmpty()) {
            u.p5sepbonus = orN(text(pm, "p5sepbonus"));
            u.p5herenow = text(pm, "p5herenow");
        }
    }
}

void postemployee()
{
    PayUpdate& u = payupdate();
    const bool normal = is(u.s.c2f6, "N");
    const bool fds = is(u.s.c3finalfds, "Y");
    // Counted before the tests below, so on a separate run an employee without the bonus flag is
    // included although none of the main postings is made.
    ++u.postedcount;
    u.earnslots.clear();
    // The slots hold one employee's earnings and start empty each time. Codes 98 and 99 have fixed
    // slots of their own, whose codes must be set again after the reset.
    u.slot0 = u.slot98 = u.slot99 = EarnSlot{};
    u.slot98.code = 98;
    u.slot99.code = 99;
    u.step = QStringLiteral("qvmoney");
    readperiodfigures();
    monthendzero();
    // Loans and leave periods belong to a normal run that is not the final FDS run; the other
    // kinds pass them by.
    if (normal && !fds) {
        postloans();
        if (fig("m2lveperiods") > 0) multiplyleaveperiods();
    }
    // A normal run posts everybody it reaches, a separate allowance run only those whose
    // `p5sepbonus` is "Y".
    if (normal || is(u.p5sepbonus, "Y")) {
        u.step = QStringLiteral("qvearn");
        // A final FDS run posts no earnings, and for the same reason does not clear them below.
        // Deductions are posted and cleared on every kind of run.
        if (!fds) postearnings();
        u.step = QStringLiteral("qvless");
        postdeductions();
        u.step = QStringLiteral("qvtran");
        posttran();
        // The company's running gross and net grow by the period's figures of the employees
        // posted, the same figures as their history rows carry.
        u.s.c2bfgross += fig("m3gross");
        u.s.c2bfnet += fig("m3net");
        u.step = QStringLiteral("qvytdcomp");
        postytdcomp();
        u.step = QStringLiteral("qvytdcost");
        postcost();
        carryforward();
        if (u.s.c2pdaysleft > 0 && is(u.s.p7flag48, "Y") && !fds) postpension();
        // Clearing comes after the postings, the history row and the carry-forward, so that none
        // of them finds the period's rows already emptied.
        u.step = QStringLiteral("Clear qvearn");
        if (!fds) clearearnings();
        u.step = QStringLiteral("Clear qvless");
        clearless();
    }
    // On a separate run the master row is considered only if there is a loan amount, `p7flag44` is
    // "Y", or short time or `pdnow` stands against the employee. A normal run passes this test for
    // everyone.
    const bool first = normal || fig("m2loanamt") != 0 || is(u.s.p7flag44, "Y") || u.stime != 0 || u.pdnow > 0;
    if (first) {
        u.step = QStringLiteral("Clear qvmaster");
        // The second test keeps unchanged rows from being rewritten. On a normal run, status "N",
        // a tax letter other than "D", no `stime`, no `pdnow` and `p7flag44` off mean that
        // rollmaster is not called.
        const bool second = is(u.taxind, "D") || !is(u.status, "N") || u.stime > 0 || (is(u.s.p7flag44, "Y") && u.days > 0)
                            || u.pdnow > 0 || fds;
        if (second) rollmaster();
    }
}

void updatecompany()
{
    PayUpdate& u = payupdate();
    const UpdateSettings& s = u.s;
    const QString comp = ctx().c2comp;
    // Stops at 0: 1 becomes 0, and 0 stays 0 rather than going negative.
    const int daysleft = s.c2pdaysleft > 0 ? s.c2pdaysleft - 1 : 0;
    Values sets;
    // The period simply goes up by one and the tax year is not among the columns set, so opening a
    // new year is not done here.
    sets.set(QStringLiteral("c2updates"), s.c2updates + 1)
        .set(QStringLiteral("c2period"), u.period + 1)
        .money(QStringLiteral("c2bfgross"), s.c2bfgross)
        .money(QStringLiteral("c2bfnet"), s.c2bfnet)
        .set(QStringLiteral("c2costaccum"), kN)
        .set(QStringLiteral("c2f6"), kN)
        .set(QStringLiteral("c2pdaysleft"), daysleft);
    // A final FDS run leaves the date of the last update as it was, both in the row and in the
    // context below.
    if (!is(s.c3finalfds, "Y")) sets.set(QStringLiteral("c2lastupdate"), s.c2paydate);
    QStringList assignments;
    // Column names and values are kept in two lists of the same order, so each ? meets its own
    // value. The company is added last, for the where clause.
    for (const QString& col : sets.cols) assignments << col + QStringLiteral(" = ?");
    QVariantList binds = sets.vals;
    binds << comp;
    try {
        db().exec(QStringLiteral("update qvcompany set ") + assignments.join(QStringLiteral(", ")) + QStringLiteral(" where c2comp = ?"),
                  binds);
        // A file number that is still null counts as 0 and becomes 1.
        db().exec(QStringLiteral("update qvcobank set b4fileid = coalesce(b4fileid, 0) + 1 where b4comp = ?"), {comp});
    } catch (const DbError& e) {
        // The database error is thrown on as an UpdateFailure with its own text in front, so a
        // failure here undoes the whole run like a refused employee row.
        throw UpdateFailure(QStringLiteral("Company record Posting Error ") + e.message());
    }
    // The context repeats what was just written, so screens and routines that read it do not go on
    // with the old balance, pays left or flags.
    Context& c = ctx();
    c.c2pdaysleft = daysleft;
    c.c2bfgross = double(s.c2bfgross);
    c.c2bfnet = double(s.c2bfnet);
    c.c2f6 = kN;
    if (!is(s.c3finalfds, "Y")) c.c2lastupdate = s.c2paydate;
    c.p7flag87 = kN;
    c.p7flag88 = kY;
}

void n681deletenstsal()
{
    const QVariantList binds{ctx().c2comp, payupdate().year};
    // The rows are counted first and the delete is sent only if there are some. Just sequence 60
    // of allowance 100 in the year being closed is touched.
    const int count = db().scalar(QStringLiteral("select count(y1seq) from qvytdallow where y1comp = ? and y1year = ? and y1seq = 60 "
                                                 "and y1allow = 100"),
                                  binds)
                          .toInt();
    if (count > 0)
        db().exec(QStringLiteral("delete from qvytdallow where y1comp = ? and y1year = ? and y1seq = 60 and y1allow = 100"), binds);
}

// The number decides the noun: 1 gives "1 employee updated", while 0 and 2 give "employees".
QString payUpdateDoneMessage(int period, int year, int updated)
{
    return QStringLiteral("The Pay Update of period %1 of %2 is done: %3 %4 updated; the next period can be started "
                          "from Start of Pay")
        .arg(period)
        .arg(year)
        .arg(updated)
        .arg(updated == 1 ? QStringLiteral("employee") : QStringLiteral("employees"));
}

} // namespace qv::update
