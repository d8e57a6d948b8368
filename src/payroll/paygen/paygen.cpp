#include "payroll/paygen/paygen.h"

#include "common/flagtexts.h"
#include "payroll/records/controlaccum.h"
#include "payroll/rules/payhelpers.h"

#include "codes/councils.h"
#include "codes/defaultrecords.h"
#include "codes/pptreporttotals.h"
#include "codes/stores.h"
#include "common/bulkresets.h"
#include "common/codesinuse.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/dates.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/outputnotices.h"
#include "common/periodsleft.h"
#include "common/release.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "common/worktables.h"
#include "db/keyedread.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "db/walkonce.h"
#include "employees/codedescriptions.h"
#include "employees/currentemployee.h"
#include "employees/employeefilters.h"
#include "employees/employeenumbers.h"
#include "employees/employeeremoval.h"
#include "employees/personalfields.h"
#include "payroll/rules/basicpay.h"
#include "payroll/records/netpayment.h"
#include "payroll/records/cotaccum.h"
#include "payroll/rules/currencyswitches.h"
#include "payroll/calc/earninglines.h"
#include "payroll/paygen/earningspass.h"
#include "payroll/paygen/masterwalkcolumns.h"
#include "payroll/rules/employeeworking.h"
#include "payroll/rules/payrules_basic.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/payslipfields.h"
#include "payroll/records/payerecord.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/rules/pensionlevy.h"
#include "payroll/rules/runrows.h"
#include "payroll/paygen/runchecks.h"
#include "payroll/calc/slots.h"
#include "payroll/calc/taxcredits.h"
#include "payroll/rules/usdperiods.h"
#include "payroll/records/ytdtotals.h"
#include "payroll/records/zimrafigures.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QDir>
#include <QSqlQuery>
#include <optional>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using payhelp::k99999;
using payhelp::trimmedIs;
using payhelp::isNo;
using payhelp::db;

QString capitalFirst(QString s)
{
    if (!s.isEmpty()) s[0] = s.at(0).toUpper();
    return s;
}

void showTime() { paygen().lasttime = progress().currentTimeText(); }

// Lets the window breathe between employees of a full run.
void breathe() { progress().breathe(); }

QString failedRunMessage(const QStringList& failures)
{
    return QStringLiteral("Pay Generation did not finish and nothing has been posted. Please correct the following and "
                          "run it again:\n")
           + failures.join(QLatin1Char('\n'));
}

// The body of a run inside its one transaction. `body` returns "" when it ran, or the message
// that refused it (nothing written).
// What the end of a full run leaves for after its commit: the control-totals report is written
// only once the period's totals are committed, never for a run that was rolled back.
struct AfterCommit {
    bool printcotots = false;
};
AfterCommit& aftercommit() { return currentSession().kept<AfterCommit>(); }

// The pay flags as the run found them: a run that does not commit leaves them so, in the context
// as in the database.
struct PayFlags {
    QString p7flag87, p7flag88, salgenread, updateread;
    static PayFlags now()
    {
        const Context& c = ctx();
        return {c.p7flag87, c.p7flag88, c.salgenread, c.updateread};
    }
    void restore() const
    {
        Context& c = ctx();
        c.p7flag87 = p7flag87;
        c.p7flag88 = p7flag88;
        c.salgenread = salgenread;
        c.updateread = updateread;
    }
};

// The control-totals report of the committed run, in the company's report folder. The run is
// kept whatever the report does; a report that cannot be written says so.
void printcommittedtotals()
{
    if (!aftercommit().printcotots)
        return;
    aftercommit().printcotots = false;
    // The run's one closing message names the report it wrote; a report that failed has said so
    // and nothing more is said.
    OutputNoticeHold written;
    try {
        paystep::d03setupfolder();
        paystep::d11printcotots();
        if (!written.files().isEmpty())
            dialogs().message(QStringLiteral("The pay generation is posted; the control totals report is in ")
                              + QDir::toNativeSeparators(written.files().join(QStringLiteral(", "))));
    } catch (const PayStepMissing& e) {
        dialogs().message(QStringLiteral("The pay generation is posted; the control totals report was not written: the step ") + e.step()
                          + QStringLiteral(" is not available in this version"));
    } catch (const DbError& e) {
        dialogs().message(QStringLiteral("The pay generation is posted; the control totals report was not written: ") + e.message());
    } catch (const std::exception& e) {
        dialogs().message(QStringLiteral("The pay generation is posted; the control totals report was not written: ")
                          + QString::fromUtf8(e.what()));
    }
}

const QString kRunNotStarted = QStringLiteral("Pay Generation has not been started: ");

// Why a full run did not get the company's major-run lock. A lock set by another station's run (or
// left by a run that never ended) is met with the override question; a company record that another
// station has in hand (its run in progress after an override) and a lock that cannot be taken at
// all are said.
void refuselock(RunLockAnswer answer, const QString& why)
{
    if (answer == RunLockAnswer::Failed) {
        dialogs().error(QStringLiteral("The run lock of the company could not be taken: ") + why);
        return;
    }
    QString mark;
    try {
        mark = db().scalar(QStringLiteral("select c2poweron from qvcompany where c2comp = ?"), {ctx().c2comp}).toString();
    } catch (const DbError& e) {
        dialogs().message(kRunNotStarted + e.message());
        return;
    }
    if (trimmedIs(mark, "Y")) {
        try {
            a15cannotrun();
        } catch (const DbError& e) {
            // The override could not clear the lock (its row in another station's hands): its edit
            // is dropped, never posted later behind the other station's back.
            dm().qvcompanytbl.cancel();
            dialogs().message(kRunNotStarted + failureCause(e));
        }
        return;
    }
    if (!why.isEmpty()) {
        dialogs().message(kRunNotStarted + QStringLiteral("the company record is being changed at another station (a major run "
                                                          "may be in progress there). Try again once that work has been saved."));
        return;
    }
    dialogs().message(kRunNotStarted + QStringLiteral("another station started a major run of the company at the same moment, "
                                                      "or the company record is missing. Please try again."));
}

template <class Body>
PayGenOutcome inRun(bool lock, Body body)
{
    PayGen& g = paygen();
    g.failures.clear();
    g.skipped.clear();
    unpaidServiceLines().clear();
    g.stoprun = kN;
    g.idcheckok = kY;
    g.runcompleted = kN;
    aftercommit().printcotots = false;
    const PayFlags flags = PayFlags::now();
    std::optional<RunTransaction> run;
    try {
        // A connection left closed (a reopen between menu items that failed) is opened again, so
        // the run says why when the company cannot be reached.
        if (!db().isOpen())
            db().open();
        run.emplace();
    } catch (const DbError& e) {
        g.runbusy = kN;
        dialogs().message(kRunNotStarted + e.message());
        return PayGenOutcome::Refused;
    }
    if (lock) {
        // The lock is taken once, for this run; a refusal always says why.
        QString why;
        const RunLockAnswer answer = run->tryMajorRunLock(&why);
        if (answer != RunLockAnswer::Taken) {
            run->rollback();
            g.runbusy = kN;
            refuselock(answer, why);
            return PayGenOutcome::Refused;
        }
    }
    run->ownPeriod();
    db().setReadAhead(true);
    QString refusal;
    try {
        refusal = body();
    } catch (const PayStepMissing& e) {
        g.failures << QStringLiteral("The pay calculation step ") + e.step() + QStringLiteral(" is not available in this version");
    } catch (const DbError& e) {
        noteRunFailure(ctx().m1number, e.message());
    } catch (const std::exception& e) {
        noteRunFailure(ctx().m1number, QString::fromUtf8(e.what()));
    }
    progress().finish();
    // Writes that failed and were passed over by the routines that made them broke the run too.
    for (const QString& failure : db().runFailures())
        if (!g.failures.contains(failure))
            g.failures << failure;
    if (!refusal.isEmpty()) {
        run->rollback();
        flags.restore();
        aftercommit().printcotots = false;
        g.runbusy = kN;
        dialogs().message(refusal);
        return PayGenOutcome::Refused;
    }
    if (g.failures.isEmpty() && g.stoprun == kY)
        g.failures << QStringLiteral("The run was stopped by the payment step");
    if (g.failures.isEmpty() && g.idcheckok != kY)
        g.failures << QStringLiteral("A duplicate ID number was found");
    if (!g.failures.isEmpty()) {
        run->rollback();
        flags.restore();
        aftercommit().printcotots = false;
        g.runcompleted = kN;
        g.runfinished = kN;
        dialogs().message(failedRunMessage(g.failures));
        return PayGenOutcome::Failed;
    }
    try {
        run->commit();
    } catch (const DbError& e) {
        flags.restore();
        aftercommit().printcotots = false;
        g.runcompleted = kN;
        g.runfinished = kN;
        dialogs().message(failedRunMessage({e.message()}));
        return PayGenOutcome::Failed;
    }
    printcommittedtotals();
    if (!g.skipped.isEmpty())
        dialogs().message(QStringLiteral("These employees have no usable dates record and were not calculated:\n")
                          + g.skipped.join(QLatin1Char('\n')));
    if (!unpaidServiceLines().isEmpty())
        dialogs().message(kUnpaidServiceLines + unpaidServiceLines().join(QLatin1Char('\n')));
    return PayGenOutcome::Finished;
}

} // namespace

// Loads the master fields that the run reads beside the current-employee record.
void readRunFields()
{
    PayGen& g = paygen();
    const Context& c = ctx();
    Table& t = dm().qvmastertbl;
    auto text = [&t](const char* f) { return t.field(f).asString().trimmed(); };
    g.m1oldnumber = text("m1oldnumber");
    g.m1paynec = trimmedIs(text("m1paynec"), "N") ? kN : kY;
    g.m1autopen = text("m1autopen");
    payemp().penscheme = fundchoice(g.m1autopen);
    g.m1paymedaid = text("m1paymedaid");
    g.m1deductfun = text("m1deductfun");
    g.m1self = text("m1self");
    g.m1wife = text("m1wife");
    g.m1mkids = t.field("m1mkids").asInteger();
    g.m1mnkids = t.field("m1mnkids").asInteger();
    g.m1deps = t.field("m1deps").asInteger();
    g.m1medmember = text("m1medmember");
    g.m1medaid = text("m1medaid");
    g.m1mscheme = text("m1mscheme");
    g.m1lveflag = text("m1lveflag");
    g.m1returnlve = text("m1returnlve");
    g.m1blind = text("m1blind");
    g.m1disabled = text("m1disabled");
    const QString status = text("m1status");
    g.m1status = (status == QLatin1String("E") || status == kY) ? status : kN;
    g.m1netreqd = t.field("m1netreqd").asFloat();
    g.m1usdnetreqd = t.field("m1usdnetreqd").asFloat();
    g.m1zwlnetreqd = t.field("m1zwlnetreqd").asFloat();
    if (c.p7flag114 == kY) {
        g.m1pdnow = t.field("m1pdnow").asFloat();
        g.m1arrears = t.field("m1arrears").asFloat();
    }
    if (!isNo(c.p7flag119)) {
        g.m1daysoff = t.field("m1daysoff").asInteger();
        g.m1cat = text("m1cat");
    }
    if (g.m1medmember.isEmpty())
        g.m1medmember = (g.m1paymedaid == kY || g.m1paymedaid == QLatin1String("A")) ? kY : kN;
}

namespace {

// The employee in hand whose master row is marked as dropped already (cleared for each employee).
struct DroppedMaster {
    bool marked = false;
    QString comp, number;
};

void updateMaster(const QString& assignments, QVariantList binds)
{
    const Context& c = ctx();
    binds << c.c2comp << c.m1number;
    const KeyedWritesOf own(QStringLiteral("QVMASTER"), c.m1number);
    db().exec(QStringLiteral("update qvmaster set ") + assignments + QStringLiteral(" where m1comp = ? and m1number = ?"), binds);
}

// The employee's master row marked not current and not paid this period (m1current, m1herenow
// "N"), the load's repairs of the row in the same write; once per employee.
void marknotcurrent()
{
    const Context& c = ctx();
    DroppedMaster& dropped = currentSession().kept<DroppedMaster>();
    if (dropped.marked && dropped.comp == c.c2comp && dropped.number == c.m1number)
        return;
    QString assignments = QStringLiteral("m1herenow = 'N', m1current = 'N'");
    QVariantList binds;
    for (const auto& [column, value] : takemasterrepairs()) {
        assignments += QStringLiteral(", ") + QLatin1String(column) + QStringLiteral(" = ?");
        binds << value;
    }
    updateMaster(assignments, binds);
    dropped = {true, c.c2comp, c.m1number};
}

// Whether the employee's stored master row still says he is current or paid this period (an
// earlier run's marks). A row the cursor does not stand on counts as saying so.
bool masterrowsayscurrent()
{
    const Context& c = ctx();
    Table& m = dm().qvmastertbl;
    if (!m.isActive() || m.eof() || m.field("m1number").asString() != c.m1number)
        return true;
    return m.field("m1current").asString().trimmed() != kN || m.field("m1herenow").asString().trimmed() != kN;
}

// The employee numbers of the walk: the rows of QVMASTER under the run's filter, in its order.
using payhelp::walkNumbers;

bool locateEmployee(const QString& number)
{
    Context& c = ctx();
    c.m1number = number;
    e51locatemaster();
    return c.foundflag == kY;
}

// The employee the run pays next: the repairs that loading his master row makes wait for the
// run's write of the row (payemployee takes them up or posts them at its end).
bool locateRunEmployee(const QString& number)
{
    const MasterRepairsHeld held;
    return locateEmployee(number);
}

// Stray rows left by imports, removed at the start of a run (inside its transaction): an employee
// numbered "No" with all its records, and the pay-master row of an employee numbered "Mr".
void removestrayrecords()
{
    Context& c = ctx();
    const QVariant stray = db().scalar(
        QStringLiteral("select first 1 m1number from qvmaster where m1comp = ? and trim(m1number) = 'No'"), {c.c2comp});
    if (!stray.isNull()) {
        if (locateEmployee(stray.toString()) && !m05deleterecords())
            noteRunFailure(stray.toString(), QStringLiteral("could not be deleted"));
    }
    db().exec(QStringLiteral("delete from qvpmaster where p5comp = ? and trim(p5number) = 'Mr'"), {c.c2comp});
}

// The payslip-master rebuild of one employee: the row written as the run writes it.
void rebuildOne()
{
    paystep::writepaymaster();
}

} // namespace

PayGen& paygen() { return currentSession().kept<PayGen>(); }

void resetPayGen() { paygen() = PayGen{}; }

QString mixedCurrencyYear()
{
    const Context& c = ctx();
    const QString& year = c.periodmode;
    const bool oneCurrency = year == QLatin1String("N") || year == QLatin1String("A");
    return !oneCurrency || year != c.p7flag122 ? QStringLiteral("Y") : QStringLiteral("N");
}

void clearEmployeeRun()
{
    PayGen& g = paygen();
    const PayGen fresh;
    g.nameok = fresh.nameok;
    g.datesok = fresh.datesok;
    g.currentpay = fresh.currentpay;
    g.forecastpay = fresh.forecastpay;
    g.otherjobflag = fresh.otherjobflag;
    g.lateyear = fresh.lateyear;
    g.starter = fresh.starter;
    g.usdpaye = fresh.usdpaye;
    g.paycurrency = fresh.paycurrency;
    g.linecurrency = fresh.linecurrency;
    g.twocurrlines = fresh.twocurrlines;
    g.usdslip = fresh.usdslip;
    g.zwgslip = fresh.zwgslip;
    g.somethingtopay = fresh.somethingtopay;
    g.autocill = fresh.autocill;
    g.currency1 = g.currency2 = g.currency3 = kN;
    g.firstlessamt = 0;
    g.pptsfordays = 0;
    g.m1oldnumber = g.m1paynec = g.m1autopen = g.m1paymedaid = g.m1deductfun = g.m1self = g.m1wife = QString();
    g.m1medmember = g.m1medaid = g.m1mscheme = g.m1lveflag = g.m1returnlve = g.m1blind = g.m1disabled = QString();
    g.m1status = g.m1cat = QString();
    g.m1mkids = g.m1mnkids = g.m1deps = g.m1daysoff = 0;
    g.m1netreqd = g.m1usdnetreqd = g.m1zwlnetreqd = g.m1pdnow = g.m1arrears = 0;
    g.printsurname = g.printfirst = g.printgrade = g.printcost = QString();
    g.gross = g.paye = g.dedns = g.otherdedns = g.totaldedns = g.cashallow = 0;
    g.netpay = g.monthnet = g.cashpaid = g.carriedround = 0;
    g.usdgross = g.zwggross = g.negpaybf = 0;
    clearPayEmployee();
}

void noteRunFailure(const QString& employee, const QString& reason)
{
    const QString line = runFailureLine(employee, reason);
    paygen().failures << line;
    // The run cannot commit, whoever ends it.
    db().failRun(line);
}

// ---- entry points ---------------------------------------------------------------------------------

namespace {

// The payslip steps read the call mode from the company context, which the screens also set for
// their own reports (the monetary details screen opens with "P"): for the time of a run it is the
// run's own, and the caller's afterwards.
class RunCallMode {
public:
    RunCallMode() : kept_(ctx().callmode) { ctx().callmode = paygen().callmode; }
    ~RunCallMode() { ctx().callmode = kept_; }
    RunCallMode(const RunCallMode&) = delete;
    RunCallMode& operator=(const RunCallMode&) = delete;

private:
    QString kept_;
};

} // namespace

PayGenOutcome startPayGeneration()
{
    PayGen& g = paygen();
    if (g.callmode == QLatin1String("XX"))
        return rebuildPayMaster();
    const RunCallMode callmode;
    // The year-to-date amounts are converted by it: a run started from Monetary Details (one
    // employee) takes it from the company as the screen's run does.
    g.mixedyear = mixedCurrencyYear();
    return inRun(g.fullrun, [&g]() -> QString {
        if (g.fullrun)
            removestrayrecords();
        const QString refusal = checkrun();
        if (!refusal.isEmpty())
            return refusal;
        runpay();
        (void)g;
        return QString();
    });
}

PayGenOutcome runPayDriver()
{
    const RunCallMode callmode;
    return inRun(paygen().fullrun, []() -> QString {
        countstaff();
        runpay();
        return QString();
    });
}

PayGenOutcome runInPayFrame(bool lock, const std::function<QString()>& body) { return inRun(lock, body); }

PayGenOutcome rebuildPayMaster()
{
    return inRun(true, []() -> QString {
        PayGen& g = paygen();
        Context& c = ctx();
        removestrayrecords();
        c.filtertext = QStringLiteral("(m1number <> ") + quoted(k99999) + QStringLiteral(")");
        e30filtermaster();
        const QStringList numbers = walkNumbers();
        progress().start(numbers.size(), kRecreatingPmaster);
        db().exec(QStringLiteral("delete from qvpmaster where p5comp = ?"), {c.c2comp});
        g.recordcount = 0;
        for (const QString& number : numbers) {
            breathe();
            showTime();
            ++g.recordcount;
            if (!locateEmployee(number))
                continue;
            rebuildOne();
        }
        return QString();
    });
}

// ---- the driver -----------------------------------------------------------------------------------

namespace {

// The company's cost centres as the employees' loads read them stand for the employee loop: held
// until QVCOST is written (forgetcostcentres) or the loop ends.
struct CostCentresHeld {
    CostCentresHeld() { holdcostcentres(true); }
    ~CostCentresHeld() { end(); }
    void end() const { holdcostcentres(false); }
    CostCentresHeld(const CostCentresHeld&) = delete;
    CostCentresHeld& operator=(const CostCentresHeld&) = delete;
};

// A one-employee run starts the employee's period as a full run starts everyone's (a06emptytables,
// n442clearcurr, limited to him): his payslip lines, QVTMASTER and QVMTD rows and his bank transfers
// go and the current marks of his earnings, deductions, loans and money record are cleared. The
// run writes them again for a paid employee; one who is no longer paid keeps nothing of an earlier
// run.
void clearoneemployee()
{
    const Context& c = ctx();
    const QVariantList who{c.c2comp, c.m1number};
    clearemployeepayslips();
    withdrawtransfers();
    forgetwrittenmtd();
    db().exec(QStringLiteral("delete from qvmtd where m3comp = ? and m3number = ?"), who);
    db().exec(QStringLiteral("update qvearn set e2curr = 'N' where e2comp = ? and e2number = ?"), who);
    db().exec(QStringLiteral("update qvless set l1curr = 'N' where l1comp = ? and l1number = ?"), who);
    db().exec(QStringLiteral("update qvloan set l6curr = 'N' where l6comp = ? and l6number = ?"), who);
    db().exec(QStringLiteral("update qvmoney set m2curr = 'N' where m2comp = ? and m2number = ?"), who);
    Tqvdtm& d = dm();
    for (Table* t : {&d.qvmtdtbl, &d.qvearntbl, &d.qvlesstbl, &d.qvloantbl, &d.qvmoneytbl})
        if (t->isActive())
            t->refresh();
}

// An employee left part-way by a failure: an edit it left pending in a table is dropped, so that
// the next employee's moves do not post it again (and list the failure against him).
void abandonedits()
{
    for (Table* t : dm().components())
        t->cancel();
}

} // namespace

void runpay()
{
    PayGen& g = paygen();
    Context& c = ctx();
    // What the run knows of the tables it empties holds for this run only.
    endEmptiedTables();
    const EmptiedTablesScope emptied;

    // Employees whose net pay goes to another employee: their own bank amount is cleared.
    if (c.p7flag99 == kY && g.callerkind == kN) {
        const QString where = QStringLiteral(" where m1comp = ? and m1masterman is not null and m1masterman <> '' and m1masterman <> '99999'");
        const int count = db().scalar(QStringLiteral("select count(*) from qvmaster") + where, {c.c2comp}).toInt();
        if (count > 0)
            db().exec(QStringLiteral("update qvmaster set m1bankamt = 0") + where, {c.c2comp});
    }

    c.q1flag83 = kY;
    // Only a full run sets every employee's current marks again; a one-employee run keeps the others'.
    // The money records' marks are not cleared here: the walk writes each paid employee's mark with
    // his record, and clearmoneymarksnotwritten clears the others after it (a row cleared here and
    // written again by the walk would be two updates of one row in the run).
    if (g.fullrun)
        n442clearcurr(false);
    e72maxallow();
    if (g.fullrun) {
        n495resetcurrent();
        // Every pay-master row starts the run not current, also one that has never been marked
        // (the reset leaves a table whose marks are all empty alone), so that a second run of the
        // period finds the rows as the first left them.
        db().exec(QStringLiteral("update qvpmaster set p5current = 'N' where p5comp = ? and (p5current is null or p5current = '')"),
                  {c.c2comp});
    }

    if (c.c2taxyear == 2024)
        z70version();
    m101anybonuses();
    g.denominations = {0, 100, 50, 20, 10, 5, 2, 1};
    g.pptcoins.assign(size_t(companycolumn() + 1), 0);
    if (c.p7flag102 == kY)
        f152read50items();

    g.starttime = progress().currentTimeText();
    c.c7starttime = g.starttime;
    if (c.c2ytdemp <= 0)
        c.c2ytdemp = 100;
    progress().start(g.fullrun ? g.currentstaff : 1, QString());
    g.recordcount = 0;
    g.ytdempcount = 0;
    const int period = c.c2period;
    const double rate = (period >= 0 && period < int(c.periodrate.size())) ? c.periodrate[size_t(period)] : 0;
    g.runrate = rate > 0 ? rate : 1;
    vars().runrate = g.runrate;
    b90necwcif();
    e186filterzimratax();
    if (c.p7flag43 == QLatin1String("D") || c.p7flag43 == QLatin1String("W"))
        f121storecosts();

    // The walk asks for every employee whether the company follows its own fortnightly
    // periods-left rule: the settings are read for it once.
    const FortnightlyRuleHeld fortnightlyRule;
    if (g.fullrun) {
        g.singleemp = kN;
        c.q1flag33 = kN;
        a06emptytables();
        // Only the employees holding a PAYE working row of the period have it deleted before their
        // calculation writes it again.
        readpayeholders();
        c.p7period = 0;
        g.idcheckok = kY;
        g.stoprun = kN;
        c.m1number.clear();

        // The walk goes forward once: the master cursor lets go of the employees it has passed, and
        // reads with each employee's row the columns the run asks for.
        const MasterWalkColumns walkColumns(dm().qvmastertbl, payrunmastercolumns(), "pay generation");
        const PayRunDetailColumns detailColumns("pay generation");
        std::optional<WalkOnce> walkOnce(std::in_place, dm().qvmastertbl);
        const QStringList numbers = walkNumbers();
        const CostCentresHeld costCentresHeld;
        // The employees' new rows of the tables whose every failed write fails the run go to the
        // engine in blocks of one table; a row refused then is listed against its employee.
        HeldInserts heldInserts(db(), {QStringLiteral("QVPAYE"), QStringLiteral("QVPAYALLOW"), QStringLiteral("QVPAYDEDN"), QStringLiteral("QVMTD"), QStringLiteral("QVCOIN")}, [] { return ctx().m1number; },
                                [](const QString& who, const QString& why, const QString&) { noteRunFailure(who, why); });
        for (const QString& number : numbers) {
            if (number.trimmed() == k99999)
                continue;   // the company-total row is read, never calculated, posted or deleted
            if (!locateRunEmployee(number))
                continue;
            try {
                payemployee();
                if (g.nameok == kN) {
                    if (dialogs().confirm(kNoNameDelete) && !m05deleterecords())
                        noteRunFailure(number, QStringLiteral("could not be deleted"));
                } else if (number.trimmed() == QLatin1String("Total")) {
                    if (!m05deleterecords())
                        noteRunFailure(number, QStringLiteral("could not be deleted"));
                } else if (g.datesok != kY) {
                    // No usable dates record: not calculated, listed at the run's end; with pay
                    // history ("D") he is kept, his lines as they are.
                    g.skipped << number.trimmed() + QStringLiteral(" ") + c.m1name.trimmed();
                } else {
                    f261postearnings();
                }
            } catch (const PayStepMissing&) {
                throw;
            } catch (const DbError& e) {
                abandonedits();
                noteRunFailure(number, e.message());
            } catch (const std::exception& e) {
                abandonedits();
                noteRunFailure(number, QString::fromUtf8(e.what()));
            }
            if (g.stoprun == kY)
                break;
        }
        heldInserts.end();
        costCentresHeld.end();
        walkOnce.reset();
        clearmoneymarksnotwritten(moneyMarksWritten());
        if (g.idcheckok == kY && g.stoprun != kY && g.failures.isEmpty())
            afterrun();
    } else {
        if (!locateRunEmployee(g.runempno)) {
            noteRunFailure(g.runempno, QStringLiteral("Invalid Employee Number"));
        } else {
            g.singleemp = kY;
            // The basic-from-net search posts no pay records: what the last run wrote stays.
            if (!g.basicfromnet)
                clearoneemployee();
            payemployee();
            if (g.nameok == kY && g.datesok != kY)
                noteRunFailure(g.runempno, QStringLiteral("has no usable dates record"));
            else
                f261postearnings();
        }
    }
    g.runfinished = kY;
}

void a06emptytables()
{
    PayGen& g = paygen();
    const Context& c = ctx();
    const QString comp = c.c2comp;
    static const char* const kTables[][2] = {
        {"qvcoin", "c4comp"},     {"qvdedp", "d4comp"},     {"qvpayline", "p7comp"},  {"qvpayallow", "p3comp"},
        {"qvpaydedn", "p4comp"},  {"qvqpmaster", "q2comp"}, {"qvmtd", "m3comp"},      {"qvbtransfer", "b7comp"},
    };
    forgetwrittenmtd();
    for (const auto& t : kTables)
        db().exec(QStringLiteral("delete from %1 where %2 = ?").arg(QLatin1String(t[0]), QLatin1String(t[1])), {comp});
    const bool tmaster = c.p7flag52 == kY || c.p7flag68 == kY || (c.p7flag122 != kN && g.fullrun);
    if (tmaster)
        db().exec(QStringLiteral("delete from qvtmaster where t6comp = ?"), {comp});
    beginEmptiedTables();
}

void payemployee()
{
    PayGen& g = paygen();
    Context& c = ctx();
    const EmployeeWorkingScope working;
    c.m1exemp = kN;
    currentSession().kept<DroppedMaster>() = {};
    showTime();
    clearEmployeeRun();
    paystep::clearcontrolfigures();
    paystep::clearworkvalues();
    // The payslip deduction lines are the employee's own: none of the previous employee's stay.
    clearpayslipdednlines();
    if (c.p7flag122 == QLatin1String("C") || (c.p7flag122 == QLatin1String("I") && c.p7flag123 == QLatin1String("B")))
        c.m1nstpcent = c.p7nstamt;
    const int month = shortTextToDate(c.c2paydate).month();
    g.lateyear = (c.twosem && (month == 11 || month == 12)) ? kY : kN;

    readmaster();
    const QString number = c.m1number.trimmed();
    if (number == k99999 || number == QLatin1String("Total")) {
        if (number != k99999)
            g.datesok = kN;
    } else {
        checkname();
        if (g.nameok == kY && g.datesok == kY)
            calculateemployee();
    }
    // The load's repairs of the master row that no write of the row took up.
    postmasterrepairs();
}

void readmaster()
{
    PayGen& g = paygen();
    Context& c = ctx();
    c.m1current = kN;
    ++g.recordcount;
    // The repairs of the load wait for the run's own write of the master row (one write of it).
    {
        const MasterRepairsHeld held;
        e52masterfields();
    }

    QString surname = QString(c.m1name).remove(QLatin1Char('"')).trimmed().left(35);
    QString first = QString(c.m1first).remove(QLatin1Char('"')).trimmed().left(30);
    surname = capitalFirst(surname);
    first = capitalFirst(first);
    if (surname != c.m1name.trimmed() || first != c.m1first.trimmed()) {
        c.m1name = surname;
        c.m1first = first;
        updateMaster(QStringLiteral("m1name = ?, m1first = ?"), {surname, first});
    }

    paystep::findpptindex();
    progress().setCaption(c.m1number + QStringLiteral(" ") + c.m1first + QStringLiteral(" ") + c.m1name);
    readRunFields();
    e164nostroamts();

    g.printsurname = capitalFirst(c.m1name.left(25));
    g.printfirst = capitalFirst(c.m1first.left(20));
    g.printgrade = c.m1grade;
    g.printcost = c.m1cost;
    g.otherjobflag = kN;
    if (g.m1deductfun != kY)
        g.m1deductfun = kN;
}

void checkname()
{
    PayGen& g = paygen();
    Context& c = ctx();
    g.nameok = kY;
    if (c.m1name.trimmed().isEmpty()) {
        if (!c.m1first.trimmed().isEmpty()) {
            c.m1name = c.m1first;
            updateMaster(QStringLiteral("m1name = ?"), {c.m1name});
        } else {
            m10anytrans();
            if (c.anytran != kY)
                g.nameok = kN;
        }
    }
    g.datesok = kY;
    if (g.nameok != kY)
        return;
    // The dates cursor follows the employee's master row: the dates step reads the row from it next.
    const bool dates = dm().qvdatestbl.ensureOpen().locate(QStringLiteral("d3comp;d3number"), {c.c2comp, c.m1number});
    if (!dates)
        g.datesok = kN;
    else
        paystep::processdates();
    if (g.datesok == kN) {
        m10anytrans();
        if (c.anytran == kY)
            g.datesok = QStringLiteral("D");
    }
}

void calculateemployee()
{
    PayGen& g = paygen();
    Context& c = ctx();
    setstatus();
    prepareemployee();
    if (g.currentpay == kY || c.m1absent == kY)
        readpersonal();
    if (g.fullrun) {
        breathe();
        ++g.ytdempcount;
    }
    if (c.m1current == kY || g.fullrun) {
        paystep::calcearnings();
        if (c.m1current == kY)
            paystep::calcdeductions();
        showTime();
        calculatetax();
        writepayslip();
    }
    if (g.basicfromnet)
        return;
    if (c.m1current != kY || g.currentpay == kN) {
        g.gross = g.paye = g.dedns = g.otherdedns = g.totaldedns = g.cashallow = 0;
        g.netpay = g.monthnet = g.cashpaid = g.carriedround = 0;
        // His master row says he is not current, as his pay-master row does: the pay update takes
        // the current staff from the master rows.
        if (masterrowsayscurrent())
            marknotcurrent();
        paystep::writepaymaster();
    } else {
        postemployee();
    }
    g.lasttime = progress().currentTimeText();
}

void setstatus()
{
    PayGen& g = paygen();
    Context& c = ctx();
    showTime();
    paystep::preparepayerow();
    payrun().empstatus = kN;
    const bool notExempt = c.m1exemp == kN || c.m1exemp == QLatin1String("E");
    if (notExempt) {
        if (c.m1absent != kN) {
            if (isNo(c.c2f6) && isNo(c.c3finalfds))
                paystep::absentloans();
            // An absent employee is not current, whatever mark the last run left on his master row:
            // he is not paid, nor counted among the current staff.
            c.m1current = kN;
        } else if (c.p7flag43 != QLatin1String("D") && c.p7flag43 != QLatin1String("W")) {
            c.m1current = kY;
        }
    }
    g.forecastpay = kY;
    b27checkstart();
    if (c.m1otherjob == kY)
        g.otherjobflag = kY;
    if (c.partyear)
        g.forecastpay = kN;
    g.starter = c.partyear && c.m1otherjob != kY ? kY : kN;

    if (g.otherjobflag == kY && c.c3finalfds == kY)
        c.m1current = kN;
    g.currentpay = c.m1current == kY ? kY : kN;
    if (!notExempt) {
        payrun().empstatus = kN;
        g.currentpay = kN;
        // Nor is an exempt employee (gone before this period) current, whatever mark the last run
        // left on his master row.
        c.m1current = kN;
    } else if (c.m1absent == kY) {
        payrun().empstatus = QStringLiteral("A");
    } else {
        payrun().empstatus = c.m1current == kY ? kY : kN;
    }
    const QString here = c.m1absent == kY ? QStringLiteral("Absent") : (c.m1current == kY ? QStringLiteral("Current") : QStringLiteral("Terminated"));
    progress().setCaption(c.m1number + QStringLiteral(" ") + c.m1name + QStringLiteral(" ") + here);
}

void prepareemployee()
{
    PayGen& g = paygen();
    Context& c = ctx();
    PayEmployee& e = payemp();
    g.currency1 = g.currency2 = g.currency3 = kN;
    if (c.m1taxind == QLatin1String("C") || c.m1taxind == QLatin1String("D"))
        g.forecastpay = kN;
    if (c.p7flag82 == kY)
        g.autocill = kY;
    else if (c.p7flag82 == QLatin1String("P"))
        paystep::e19findautocill();
    else
        g.autocill = kN;
    payrun().autocill = g.autocill;

    const bool ordinary = isNo(c.c3finalfds);
    if (ordinary) {
        f237storeallow();
        f350storeless();
        if (c.p7flag43 == kY) {
            const int rows = db().scalar(QStringLiteral("select count(*) from qvmcost where c10comp = ? and c10number = ?"),
                                         {c.c2comp, c.m1number}).toInt();
            if (rows > 0)
                paystep::splitcosts();
        }
        if (c.p7flag43 == QLatin1String("D") || c.p7flag43 == QLatin1String("W"))
            paystep::dailycosts();
        if (c.bothmode && isNo(c.c2f6) && c.m1nstsal > 0)
            e.usdearn = kY;
        // A US$ earnings line is US$ pay of the period, with or without a US$ salary: he is not
        // turned into an employee paid in local currency alone.
        if (c.bothmode && is(e.usdearn, "Y"))
            e.anyusdearn = kY;
    }
    if (!ordinary || g.forecastpay == kY || c.m1taxind == QLatin1String("C") || c.m1taxind == QLatin1String("D"))
        b31anyusd();
    if (g.otherjobflag == kY)
        g.forecastpay = kN;
    if (!ordinary) {
        const QString z = c.c3zfinalfds;
        const QString ti = c.m1taxind;
        if ((z == QLatin1String("R") && e.anyzwlperiod != kY) || (z == QLatin1String("U") && e.anyusdperiod != kY)
            || ti == QLatin1String("B") || ti == QLatin1String("C") || ti == QLatin1String("E")) {
            dropemployee();
            return;
        }
    }
    if (g.currentpay == kY)
        choosecurrency();
}

void choosecurrency()
{
    PayGen& g = paygen();
    Context& c = ctx();
    PayEmployee& e = payemp();
    const bool ordinary = isNo(c.c3finalfds);
    if (ordinary) {
        int splitRows = 0;
        if (c.p7flag43 != kN)
            splitRows = db().scalar(QStringLiteral("select count(*) from qvmcost where c10comp = ? and c10number = ?"),
                                    {c.c2comp, c.m1number}).toInt();
        if (c.p7flag43 == kN || splitRows == 0)
            paystep::minimumwage();
        d180payesalary();
        const bool separate = !isNo(c.c2f6);
        // An employee in both currencies whose loaded lines hold no US$ pay is taxed in ZWG, unless
        // his basic salary has a US$ part: his taxable income is then worked in US$ terms (the
        // salary routine turns the local part into US$), and the ZWG bands would tax it as if it
        // were ZWG. Such an employee is taxed in US$ and the PAYE split between the currencies.
        const bool usdbasic = c.bothmode && c.m1nstsal > 0;
        const bool zwg = c.zwgonly || (c.bothmode && e.usdearnseen == kN && !separate && !usdbasic)
                         || (c.bothmode && e.usdearn == kN && c.q1flag57 == kN);
        g.usdpaye = zwg ? kN : kY;
        g.paycurrency = zwg ? QStringLiteral("Z") : QStringLiteral("U");
    } else {
        e.usdearn = kY;
        if (c.c3zfinalfds != QLatin1String("U")) {
            g.usdpaye = kN;
            g.paycurrency = QStringLiteral("Z");
            c.zwgonly = true;
            c.anyusd = c.bothmode = c.usdmode = c.mixmode = c.pcentmode = false;
        } else {
            g.usdpaye = kY;
            g.paycurrency = QStringLiteral("U");
            c.mixmode = true;
            if (c.p7flag122 == QLatin1String("A"))
                c.usdmode = true;
            else
                c.bothmode = true;
            c.zwgonly = false;
        }
    }
    // The pays left of a 2024 year count by the employee's own tax currency: it is his before
    // they are worked out, not the one the previous employee (or the previous run) left.
    c.taxcurrency = g.usdpaye == kY ? QStringLiteral("U") : QStringLiteral("Z");
    a60pdaysleft();
    paystep::readytdamounts();
    if (!ordinary)
        g.linecurrency = c.c3zfinalfds != QLatin1String("U") ? QStringLiteral("Z") : (c.usdmode ? QStringLiteral("A") : QStringLiteral("U"));
    else if (c.zwgonly)
        g.linecurrency = QStringLiteral("Z");
    else if (c.usdmode || (e.usdearnseen == kY && e.zwgearn == kN))
        g.linecurrency = QStringLiteral("A");
    else if ((c.bothmode && e.usdearn == kY) || c.pcentmode)
        g.linecurrency = QStringLiteral("U");
    else
        g.linecurrency = QStringLiteral("Z");
    const QString f68 = c.p7flag68;
    g.twocurrlines = ((c.p7flag52 == kY && c.p7flag122 == QLatin1String("E")) || c.bothmode || c.pcentmode
                      || f68 == QLatin1String("P") || f68 == kN || f68 == QLatin1String("M") || f68 == kY)
                         ? kY
                         : kN;
    if (!ordinary)
        g.pptsfordays = 0;
    else if (g.forecastpay == kN)
        g.pptsfordays = 1;
    else
        g.pptsfordays = c.c2pdaysleft;
    c.viewperiod = c.c2period;
    b53yfactor();
}

void readpersonal()
{
    Context& c = ctx();
    PayGen& g = paygen();
    paystep::h80leaveflag();
    if (g.m1paymedaid != kY && g.m1paymedaid != QLatin1String("A") && g.m1paymedaid != kN)
        g.m1paymedaid = c.p7flag85 == kY ? kN : kY;
    if (c.p7flag43 != QLatin1String("W"))
        d75manrate();
    g25personalfields();
    // An employee with an e-mail address: the Payslips screen offers e-mailing after this run.
    if (!c.p6longemail.trimmed().isEmpty())
        c.q1flag18 = kY;
    d108skillname();
}

void calculatetax()
{
    PayGen& g = paygen();
    Context& c = ctx();
    PayEmployee& e = payemp();
    if (g.basicfromnet && (g.m1netreqd > 0 || g.m1usdnetreqd > 0 || g.m1zwlnetreqd > 0)) {
        c.q1flag72 = kY;
        if (c.p7flag122 != QLatin1String("C") && c.p7flag75 == kY)
            paystep::grossup();
        return;
    }
    const bool current = c.m1current == kY;
    if (current && c.m1taxind != QLatin1String("C") && c.m1taxind != QLatin1String("D"))
        paystep::calcpaye();
    if (current) {
        paystep::deductiontotals();
        paystep::calcnetpay();
        g.usdslip = kN;
        g.zwgslip = kN;
        const bool usdAmounts = e.usdgrosssal != 0 || e.usdsalary != 0 || e.usdnetsal != 0 || e.usdreggross != 0;
        if (c.usdmode || (c.p7flag52 == kY && c.p7flag122 == QLatin1String("E")) || usdAmounts
            || (c.m1nstsal != 0 && isNo(c.c2f6)))
            g.usdslip = kY;
        else
            g.zwgslip = kY;
    }
}

void writepayslip()
{
    PayGen& g = paygen();
    Context& c = ctx();
    const bool ordinary = isNo(c.c3finalfds);
    g.somethingtopay = kY;
    if (ordinary) {
        if (!isNo(c.c2f6)) {
            if (payrun().bonuscode > 0 || payrun().usdbonuscode > 0) {
                double separate = 0;
                for (const auto& s : payemp().earnslots)
                    if (s.code != 0 && (s.code == payrun().bonuscode || s.code == payrun().usdbonuscode))
                        separate += s.amount;
                if (separate == 0)
                    dropemployee();
            }
        } else if (g.paye == 0 && g.gross == 0 && g.usdgross == 0 && g.zwggross == 0 && g.negpaybf == 0) {
            // The ZWG gross figure holds the allowances only; the gross holds the salary too, so an
            // employee paid a salary alone is never dropped as having nothing.
            paystep::checklessrows();
            if (g.firstlessamt == 0)
                dropemployee();
        }
    } else if (g.paye == 0 && g.usdgross == 0 && g.zwggross == 0 && g.negpaybf == 0) {
        g.somethingtopay = kN;
    }
    if (g.currentpay == kN) {
        g.carriedround = 0;
        return;
    }
    if (ordinary || g.somethingtopay == kY)
        paystep::makepayment();
    if (c.m1taxind != QLatin1String("C") && c.m1taxind != QLatin1String("D"))
        paystep::writepayerow();
    if (ordinary || g.somethingtopay == kY)
        paystep::makepayslip();
}

void dropemployee()
{
    PayGen& g = paygen();
    Context& c = ctx();
    g.currentpay = kN;
    g.forecastpay = kN;
    g.gross = g.paye = g.dedns = g.otherdedns = g.totaldedns = g.cashallow = 0;
    g.netpay = g.monthnet = g.cashpaid = g.carriedround = 0;
    c.m1current = kN;
    marknotcurrent();
    payrun().empstatus = kN;
    f347lesscostppt();
}

void postemployee()
{
    PayGen& g = paygen();
    Context& c = ctx();
    paystep::writeback();
    c.c7ppt = c.m1ppt;
    c.willprint = kY;
    e03pptflag();
    paystep::addcountcategories();
    if (g.fullrun)
        paystep::accumulatecompanytotals();
    if (c.p7flag68 == QLatin1String("C") && c.m1absent != kY && g.netpay > 0) {
        forgetcostcentres();   // it marks the cost centre in QVCOST
        // The list row goes under his own cost centre, not the one a report's list left behind.
        worklistvars().m1cost = c.m1cost;
        f203writecmaster();
    }
}

void afterrun()
{
    PayGen& g = paygen();
    Context& c = ctx();
    e04updateppt();
    // The company counts with the control totals, then the cash and the company totals: each is
    // written whole or the run is listed as failed and rolled back.
    paystep::controltotals();
    showTime();
    paystep::cashtotals();
    showTime();
    progress().setCaption(QStringLiteral("Updating Control Totals"));
    paystep::companytotals();
    progress().setCaption(QStringLiteral("Updating Parameters"));
    paystep::runendposting();
    // The control-totals report is written after the run has committed (printcommittedtotals).
    progress().setCaption(QStringLiteral("Control Totals to Log"));
    aftercommit().printcotots = true;
    c.c7ppt = QStringLiteral("999");
    c.dedncode = 409;
    a325rdcontrol();
    g.runcompleted = kY;
    c.p7flag87 = kY;
    a71wrupdateflag();
}

} // namespace qv
