// The old pay generation: its set-up, start checks, the walk through the employees and the steps
// after the last one, in the pay generation's run frame (one transaction).
#include "payroll/oldpay/oldpaygen.h"
#include "common/flagtexts.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/oldpay/oldpaytotals.h"
#include "payroll/rules/payhelpers.h"

#include "codes/allowcodes.h"
#include "codes/councils.h"
#include "codes/dedncodes.h"
#include "codes/defaultrecords.h"
#include "codes/gradecategories.h"
#include "codes/paypoints.h"
#include "codes/pptreporttotals.h"
#include "codes/stores.h"
#include "codes/systemcodes.h"
#include "codes/taxyears.h"
#include "common/amounts.h"
#include "common/bulkresets.h"
#include "common/calendar.h"
#include "common/codesinuse.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/contextservices.h"
#include "common/dates.h"
#include "common/paramrec.h"
#include "common/paystate.h"
#include "common/periodsleft.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "common/startup.h"
#include "db/filter.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "db/walkonce.h"
#include "employees/codedescriptions.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/employeefilters.h"
#include "employees/employeeremoval.h"
#include "employees/idindexes.h"
#include "employees/personalfields.h"
#include "employees/rangechecks.h"
#include "payroll/rules/basicpay.h"
#include "payroll/records/controlaccum.h"
#include "payroll/records/cotaccum.h"
#include "payroll/calc/costsplit.h"
#include "payroll/rules/currencyswitches.h"
#include "payroll/calc/leavedue.h"
#include "payroll/paygen/masterwalkcolumns.h"
#include "payroll/records/moneyrecord.h"
#include "payroll/records/netpayment.h"
#include "payroll/calc/nssa.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrules_basic.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/paygen/rundates.h"
#include "payroll/calc/serviceallowances.h"
#include "payroll/paygen/runcostsplit.h"
#include "payroll/paygen/runchecks.h"
#include "payroll/rules/runrows.h"
#include "payroll/calc/slots.h"
#include "payroll/calc/statutory.h"
#include "payroll/calc/taxcredits.h"
#include "payroll/rules/usdperiods.h"
#include "payroll/records/ytdtotals.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace qv::oldpay {

namespace {

using flagtext::kY;
using flagtext::kN;
using payhelp::k99999;
using oldhelp::is;
using payhelp::isNo;
using payhelp::db;

// ---- the routines of the run that other parts provide ------------------------------------------------

const char* const kStepNames[] = {
    // per employee
    "clearworkvalues",   // working amounts and the bonus set-up
    "readmtd",           // the month-to-date row
    "deletepayerow",     // the PAYE working row of the period
    "loaninterest",      // loan interest of an employee not present
    "ytdallowances",     // year-to-date allowances
    "leavevalue",        // value of the leave taken
    "earnings", "deductions", "taxandnet", "prepaye",
    "netpay",            // net pay and payment totals of a current employee (pay step)
    "paymethods",        // payment method texts, rounding and the payslip allowance record (prepaye)
    "deductionlines",    // the payslip deduction lines and their pay-point totals (prepaye)
    "paydednrecord",     // the payslip deduction record and payslip line records (deduction lines)
    "paysliptype",       // the payslip kind of the employee (deductions step)
    "countcategories",   // the category counts of his pay point (deductions step)
    "mixedbonus",        // the tax-free bonus shared out in a mixed year
    "bonusworking",      // the tax-free bonus working of the period
    "postemployee",      // a current employee posted in full
    "postmtd",           // the month-to-date record (write-back)
    "postshortmtd",      // its short update in a run for an updated period (write-back)
    "postmoney",         // the money record (write-back)
    "paymentanalysis",   // payment method, bank transfer and coinage (write-back)
    "addppttotals",      // the pay point's totals of a current employee (posting)
    "postpmaster",       // the pay-master row of any other
    // after the last employee
    "companyandcontrols", "cashrecord", "cototsrecords",
};

struct OldSteps {
    QHash<QString, std::function<void()>> routines;
};
OldSteps& oldsteps() { return currentSession().kept<OldSteps>(); }

// The routine installed under `name`, run from a copy (a routine may install another in its place).
// The name is made into text once; the refusal's text only when there is no routine.
void runStep(const QString& name)
{
    const OldSteps& steps = oldsteps();
    const auto it = steps.routines.constFind(name);
    if (it == steps.routines.constEnd() || !*it)
        throw PayStepMissing(QStringLiteral("old ") + name);
    const std::function<void()> routine = *it;
    routine();
}

void step(const char* name) { runStep(QString::fromLatin1(name)); }

// The employee numbers of the walk: the rows of QVMASTER under the run's filter, in its order.
using payhelp::walkNumbers;

bool locateEmployee(const QString& number)
{
    Context& c = ctx();
    c.m1number = number;
    // The load's repairs of his row are not written here: readmaster finds them again and holds
    // them for the run's own write of the row.
    {
        const MasterRepairsHeld held;
        e51locatemaster();
    }
    return c.foundflag == kY;
}

// The walk's row of the employee, stood on without loading it: readmaster loads it once, after his
// working values are cleared (the load reads nothing those leave, and a load here would be redone).
bool standOnEmployee(const QString& number)
{
    Context& c = ctx();
    c.m1number = number;
    c.foundflag = dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive)
                      ? kY
                      : kN;
    return c.foundflag == kY;
}

void updateMaster(const QString& assignments, QVariantList binds)
{
    const Context& c = ctx();
    binds << c.c2comp << c.m1number;
    const KeyedWritesOf own(QStringLiteral("QVMASTER"), c.m1number);
    // Prepared once per text: the employees not paid share one or two shapes of it.
    const QString text = QStringLiteral("update qvmaster set ") + assignments + QStringLiteral(" where m1comp = ? and m1number = ?");
    QSqlQuery& q = db().prepared(text);
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        throw queryError(q, text);
    q.finish();
}

// The walk's columns of the master row: pay generation's, and the US$ account's that readmaster
// takes from the row stood on instead of reading the stored row again.
const QStringList& walkColumns()
{
    static const QStringList columns = payrunmastercolumns()
                                       + QStringList{QStringLiteral("m1nstacnt"), QStringLiteral("m1nstbank"), QStringLiteral("m1nstbranch")};
    return columns;
}

// e164nostroamts from the walk's row of the employee (the stored row: the run writes his row only
// after this, and the load's repairs are held apart from it), so a full run reads his master row
// once. The same rules as e164nostroamts: exact letters, the method "C" when blank, his US$ salary
// by the company's US$ switches.
void nostroFromWalk()
{
    Table& t = dm().qvmastertbl;
    e164nostrofrom(t.field("m1nstacnt").asString(), t.field("m1nstbank").asInteger(), t.field("m1nstbranch").asInteger(),
                   t.field("m1nstpmethod").asString(), [&] { return double(t.field("m1nstpcent").asFloat()); },
                   [&] { return double(t.field("m1nstsal").asFloat()); });
}

const QString kSplitCostsStop = QStringLiteral("The split costs are not set up");

// The company's cost centres as the employees' loads read them stand for the employee loop: held
// until QVCOST is written (forgetcostcentres) or the loop ends.
struct CostCentresHeld {
    CostCentresHeld() { holdcostcentres(true); }
    ~CostCentresHeld() { holdcostcentres(false); }
    CostCentresHeld(const CostCentresHeld&) = delete;
    CostCentresHeld& operator=(const CostCentresHeld&) = delete;
};

// So are the company's first pay point, cost centre and grade that a load takes for a missing one:
// read by the first load that needs them, not by every such employee's (the loop writes no pay
// point, grade or cost centre; the pay points' totals are written after it).
struct FirstRecordsHeld {
    FirstRecordsHeld() { holdfirstrecords(true); }
    ~FirstRecordsHeld() { holdfirstrecords(false); }
    FirstRecordsHeld(const FirstRecordsHeld&) = delete;
    FirstRecordsHeld& operator=(const FirstRecordsHeld&) = delete;
};

} // namespace

OldPayRun& oldrun() { return currentSession().kept<OldPayRun>(); }

void runOldPayStep(const QString& name) { runStep(name); }

void resetOldRun()
{
    oldrun() = OldPayRun{};
    oldwork() = OldWork{};
}

void installOldPayStep(const QString& name, std::function<void()> routine)
{
    if (routine)
        oldsteps().routines.insert(name, std::move(routine));
    else
        oldsteps().routines.remove(name);
}

QStringList oldPayStepNames()
{
    QStringList names;
    for (const char* n : kStepNames) names << QString::fromLatin1(n);
    return names;
}

// ---- the run ---------------------------------------------------------------------------------------

Outcome startOldPayGeneration()
{
    OldPayRun& r = oldrun();
    r.runopen = kY;
    r.runcompleted = kN;
    paygen().callerkind = kN;
    const PayGenOutcome outcome = runInPayFrame(r.fullrun, []() -> QString {
        try {
            if (oldrun().fullrun)
                removejunkrows();
            const QString refusal = startchecks();
            if (!refusal.isEmpty())
                return refusal;
            driver();
        } catch (const RunRefusal& e) {
            return e.message();
        }
        return QString();
    });
    // The company's pays left as the year has them, whatever the last employee's were.
    ctx().c2pdaysleft = r.companypdaysleft;
    switch (outcome) {
    case PayGenOutcome::Refused: r.runcompleted = kN; return Outcome::Refused;
    case PayGenOutcome::Failed: r.runcompleted = kN; return Outcome::Failed;
    case PayGenOutcome::Finished: break;
    }
    if (r.fullrun && r.runcompleted == kY)
        ctx().paygendone = kY;
    return Outcome::Finished;
}

QString startchecks()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    c.q1flag18 = kN;
    f119ppt999();
    paystep::f17readcobank();
    progress().setCaption(QStringLiteral("Please wait whilst Quorin Tables are initialised "));
    a139checkdate();
    // The last end-of-period date picked on the screen is the one the checks, the current staff
    // and the starter counts go by (and the one the run stores at its end), whatever the reloads
    // of the company context below read.
    const auto pickedEndDay = [&c, &r] {
        if (!r.lastendday.isEmpty())
            c.p7lastendday = r.lastendday;
    };
    pickedEndDay();
    paygen().stoprun = kN;
    const QString setup = [&]() -> QString {
        // Room for the pay points: a company beyond it is refused before anything is loaded.
        const int ppts = db().scalar(QStringLiteral("select count(*) from qvppt where p1comp = ? and p1ppt <> '999'"), {c.c2comp}).toInt();
        if (ppts > Context::kMaxPptEntries - 1)
            return tooManyPptsText();
        return runparameters() ? QString() : QStringLiteral("\x01");
    }();
    if (!setup.isEmpty() && setup != QLatin1String("\x01"))
        return setup;
    pickedEndDay();
    // Whether the year mixes currencies, from the company context the set-up has just read (the
    // modes its periods were paid in beside the company's present one), as pay generation has it:
    // the run's conversion of the year's amounts goes by it, whatever run came before in the session.
    paygen().mixedyear = mixedCurrencyYear();

    StartCheckInput in;
    in.paydate = c.c2paydate;
    in.lastendday = c.p7lastendday;
    in.country = c.c2country;
    in.taxyear = c.c2taxyear;
    in.finalfds = isNo(c.c3finalfds) ? kN : c.c3finalfds;
    in.zfinalfds = c.c3zfinalfds;
    in.currencymode = c.p7flag122;
    in.periodmode = c.periodmode;
    in.marketrateflag = c.q1flag55;
    in.marketrate = c.q1greyrate;
    in.crossrate = c.c3crossrate;
    in.auctionrate = c.q1auctionrate;
    in.mining = c.p7sector.trimmed() == QLatin1String("Min");
    in.yearupdates = c.yearupdates;
    in.startperiod = c.startperiod;
    in.period = c.c2period;
    in.costcentres = c.costfound == kY;
    in.pptunnamed = r.pptunnamed;
    in.fullrun = r.fullrun;
    in.stoprun = setup == QLatin1String("\x01");
    in.payupdated = c.p7flag88;
    bool silent = false;
    const QString msg = startCheckMessage(in, &silent);
    if (silent)
        return kSplitCostsStop;
    if (!msg.isEmpty())
        return msg;
    c.c2lastupdate = c.p7lastendday;
    progress().setCaption(QString());
    return QString();
}

bool runparameters()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    e00readppts();
    d400pptsortcode();
    taxtablesemester();
    c.fromperiod = 0;
    c.toperiod = c.c2period;
    a300maxnssa();
    if (c.c2paid != QLatin1String("M"))
        d343currentweeks();
    loadrunlists();
    selectstaff();
    a003startup();
    // The payslip layout the run prepares the payslips for, as pay generation takes it: the one
    // chosen on the screen, else the company's stored one read as the screens read it. The
    // parameter load alone turns the twenty-allowance layout into the bordered one in both
    // currencies, and the run then gave an employee with more than ten lines the bordered kind,
    // whom no part of the twenty-allowance payslips printed.
    if (!r.payslipname.isEmpty()) {
        c.pslipname = r.payslipname;
        d140pslipcode();
    } else {
        d141pslipname();
    }
    a217endcntr();
    numnecOfCurrentStaff();
    paygen().stoprun = kN;
    if (c.p7flag43 == kY) {
        paystep::a211checkmcost();
        if (paygen().stoprun != kY) {
            paystep::preparesplitcosttables();
            costrates();
        }
    }
    if (paygen().stoprun == kY) {
        paygen().stoprun = kN;
        return false;
    }
    // The leave provision codes, the period's control totals, the cost-centre payslips.
    r.provisionchecked = false;
    leaveprovision();
    if (r.fullrun)
        clearcurrentcontrols();
    if (c.p7flag68 == QLatin1String("C")) {
        db().exec(QStringLiteral("delete from qvcmaster where e3comp = ?"), {c.c2comp});
        f204clearcprint();
    }
    if (r.fullrun && !r.payslipname.isEmpty()) {
        c.pslipname = r.payslipname;
        d140pslipcode();
    }
    return true;
}

void taxtablesemester()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    const Semesters s = taxTableSemester(c.c2taxyear, c.twosem, c.periodmode, c.c2paydate, c.c3finalfds, c.c3zfinalfds,
                                         c.c3sem.trimmed().toInt());
    r.semester = c.semester = s.semester;
    r.taxsemester = c.taxsemester = s.taxsemester;
    r.taxsemkey = QString::number(s.taxsemester);
    // The bands are built in: a year without them is refused, as by the pay generation. The QVTAX
    // row of the year and semester is only read (the Tax Tables screen's exit adds none either).
    if (!hasTaxTables(c.c2taxyear))
        throw RunRefusal(noTaxTablesMessage(c.c2taxyear));
    if (taxTablesCarriedForward(c.c2taxyear))
        dialogs().message(carriedForwardNote(c.c2taxyear));
    dm().qvtaxtbl.close();
    a30parameters();
}

void loadrunlists()
{
    Context& c = ctx();
    PayGen& g = paygen();
    f77startnec();
    // The allowance codes as pay generation loads them, inside the run: the built-in codes (the
    // US$ salary, the roundings) are made when missing and every code's flags follow the company's
    // currencies before the employees are read.
    f48storeallows();
    loaddedncodes();
    e09startppt();
    loadpptlist();
    clearcompanytotals();
    clearppttotals();
    d15rdlvetype();
    a126nssapcent();
    d01recid();
    f101firstcost();
    loadmedicalaids();
    // Room for the medical aids: a society or scheme that does not fit would leave its members
    // paying nothing, so the run is refused, naming them.
    if (!g.medaidsleftout.isEmpty())
        throw RunRefusal(QStringLiteral("There are more medical aid societies or schemes than the run can hold: ")
                         + g.medaidsleftout.join(QStringLiteral(", ")));
    f136numgrades();
    (void)c;
}

void loaddedncodes()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    c30checkdcomp();
    f58storeloantype();
    f60readdedn();
    r.dednclass.fill(0);
    r.dednclear.fill(QString());
    QSqlQuery q = db().exec(QStringLiteral("select d1dedn, d1clear from qvdedn where d1comp = ?"), {c.c2comp});
    while (q.next()) {
        const int code = q.value(0).toInt();
        if (code < 0 || code >= int(r.dednclear.size()))
            continue;
        r.dednclear[size_t(code)] = q.value(1).toString().trimmed();
        if (code < 120)
            r.dednclass[size_t(code)] = dednClassOf(q.value(1).toString());
    }
    // Codes 191 to 499 are US$ deductions for every employee of the run, the first one included.
    for (int code = 191; code <= 499 && code < int(c.dednusd.size()); ++code)
        c.dednusd[size_t(code)] = QStringLiteral("Y");
}

void costrates() { f208mcostrates(); }

void loadpptlist()
{
    const Context& c = ctx();
    OldPayRun& r = oldrun();
    r.pptcodes = QStringList{QString()};
    r.pptnames = QStringList{QString()};
    r.totalpptindex = 0;
    r.lastppt.clear();
    r.pptunnamed = false;
    QSqlQuery q = db().exec(QStringLiteral("select p1ppt, p1desc from qvppt where p1comp = ? order by p1ppt"), {c.c2comp});
    QStringList codes, names;
    while (q.next()) {
        codes << q.value(0).toString();
        names << q.value(1).toString().trimmed();
    }
    if (codes.size() >= 2)
        r.lastppt = codes.at(codes.size() - 2);
    for (int i = 0; i < codes.size(); ++i) {
        const bool total = codes.at(i).trimmed() == QLatin1String("999");
        if (!total && names.at(i).isEmpty()) {
            r.pptunnamed = true;
            break;
        }
        r.pptcodes << codes.at(i);
        r.pptnames << names.at(i);
        if (total)
            r.totalpptindex = int(r.pptcodes.size()) - 1;
    }
    const size_t places = size_t(r.pptcodes.size());
    r.onleave.assign(places, 0);
    r.starters.assign(places, 0);
    r.leavers.assign(places, 0);
    r.absents.assign(places, 0);
    r.companyonleave = 0;
}

void clearcompanytotals()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    r.companybf = OldPayRun::BroughtForward{};
    r.finalpaycount = 0;
    r.finalpaylast.clear();
    c.c7ppt = QStringLiteral("999");
    if (c.yearupdates < 1)
        return;
    c.viewyear = c.c2taxyear;
    c.viewperiod = c.yearupdates;
    a315readcotots();
    if (c.foundflag == kY)
        r.companybf = {c.c7cfgross, c.c7cfnet, c.c7nstcfgross, c.c7nstcfnet, c.c7zwlcfgross, c.c7zwlcfnet};
}

void clearppttotals()
{
    OldPayRun& r = oldrun();
    const size_t places = size_t(r.pptcodes.size());
    r.onleave.assign(places, 0);
    r.starters.assign(places, 0);
    r.leavers.assign(places, 0);
    r.absents.assign(places, 0);
    r.codetotals.assign(places, OldPayRun::CodeTotals{});
    r.dedntotals.assign(places, OldPayRun::CodeTotals{});
    r.pptdedns.assign(places, 0);
    r.pptusddedns.assign(places, 0);
    r.pptemployer.assign(places, 0);
    r.pptusdemployer.assign(places, 0);
    r.roundings.assign(places, {});
    r.carriedneg = 0;
    r.payanalysis.assign(places, {});
    r.levybases.assign(places, {});
    r.pptnet.assign(places, 0);
    r.pptcashpaid.assign(places, 0);
    r.statusncoins = {};
    r.statusncoinvalue = {};
    r.coinremainder = r.statusncoinremainder = r.runnet = 0;
    r.cashcount.assign(places, {});
    r.cashamount.assign(places, {});
    r.pptbf.assign(places, OldPayRun::BroughtForward{});
    for (int i = 1; i < int(places); ++i)
        readpptbf(i);
    // The company-total accumulators of the pay points (and the NEC councils in use): a run never
    // adds to what an earlier run of the session left.
    clearcompanyaccum();
}

void readpptbf(int position)
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    if (position < 1 || position >= int(r.pptcodes.size()) || size_t(position) >= r.pptbf.size())
        return;
    c.c7ppt = r.pptcodes.at(position);
    c.viewyear = c.c2taxyear;
    c.viewperiod = c.yearupdates;
    c.c7cfgross = c.c7cfnet = c.c7nstcfgross = c.c7nstcfnet = 0;
    a315readcotots();
    OldPayRun::BroughtForward& bf = r.pptbf[size_t(position)];
    bf = OldPayRun::BroughtForward{};
    if (c.foundflag == kY)
        bf = {c.c7cfgross, c.c7cfnet, c.c7nstcfgross, c.c7nstcfnet, c.c7zwlcfgross, c.c7zwlcfnet};
}

void clearbonuslimits()
{
    OldPayRun& r = oldrun();
    m101anybonuses();
    r.notevalues = {{100, 50, 20, 10, 5, 2, 1}};
    r.cashsums.fill(0);
    r.companycash.fill(0);
    for (auto& counts : r.cashcount) counts.fill(0);
    for (auto& amounts : r.cashamount) amounts.fill(0);
}

void weekofmonth()
{
    OldPayRun& r = oldrun();
    const WeekOfMonth w = weekOfMonthOf(ctx().c2monthend);
    r.monthendrun = w.monthend;
    r.weekofmonth = w.week;
}

void addcodetotal(int position, int code, long double amount, long double quantity, long double usd, int count)
{
    OldPayRun& r = oldrun();
    if (position < 1 || size_t(position) >= r.codetotals.size() || code < 0 || code > 420)
        return;
    OldPayRun::CodeTotals& t = r.codetotals[size_t(position)];
    t.amount[size_t(code)] += amount;
    t.quantity[size_t(code)] += quantity;
    t.usd[size_t(code)] += usd;
    t.count[size_t(code)] += count;
}

void adddedntotal(int position, int code, long double amount, long double usd, int count, bool indedns)
{
    OldPayRun& r = oldrun();
    if (position < 1 || size_t(position) >= r.dedntotals.size() || code < 0 || code > 420)
        return;
    OldPayRun::CodeTotals& t = r.dedntotals[size_t(position)];
    t.amount[size_t(code)] += amount;
    t.usd[size_t(code)] += usd;
    t.count[size_t(code)] += count;
    if (indedns) {
        r.pptdedns[size_t(position)] += amount;
        r.pptusddedns[size_t(position)] += usd;
        // Row 409 is the pay point's total deductions (its net line, 410, is worked from it).
        t.amount[409] += amount;
        t.usd[409] += usd;
    }
}

void selectstaff()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    c.viewyear = c.c2taxyear;
    if (r.fullrun)
        db().exec(QStringLiteral("delete from qvpmaster where p5comp = ? and upper(trim(p5ppt)) = 'PPT' and upper(trim(p5number)) = 'NUMBE'"),
                  {c.c2comp});
    if (is(c.c3finalfds, "Y")) {
        c.fromperiod = 0;
        c.toperiod = c.yearupdates;
    }
    c.staffscope = QStringLiteral("C");
    e28filtercurrentmaster();
    r.currentstaff = countmasterrows();
    r.staffindb = db().scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ?"), {c.c2comp}).toInt();
    dm().qvpmastertbl.setFiltered(false);
}

void clearcurrentcontrols()
{
    // The period's control totals of this company, as the pay generation clears them.
    clearcontroltotals();
}

void removejunkrows()
{
    const Context& c = ctx();
    const QVariant stray = db().scalar(
        QStringLiteral("select first 1 m1number from qvmaster where m1comp = ? and trim(m1number) = 'No'"), {c.c2comp});
    if (stray.isNull())
        return;
    if (locateEmployee(stray.toString()) && !m05deleterecords())
        noteRunFailure(stray.toString(), QStringLiteral("could not be deleted"));
    db().exec(QStringLiteral("delete from qvpmaster where p5comp = ? and trim(p5number) = 'Mr'"), {c.c2comp});
}

void a06emptytables()
{
    const Context& c = ctx();
    static const char* const kTables[][2] = {
        {"qvcoin", "c4comp"},     {"qvallp", "a3comp"},     {"qvdedp", "d4comp"},  {"qvpayline", "p7comp"},
        {"qvpayallow", "p3comp"}, {"qvpaydedn", "p4comp"},  {"qvqpmaster", "q2comp"}, {"qvmtd", "m3comp"},
        {"qvbtransfer", "b7comp"},
    };
    for (const auto& t : kTables)
        db().exec(QStringLiteral("delete from %1 where %2 = ?").arg(QLatin1String(t[0]), QLatin1String(t[1])), {c.c2comp});
    if (c.p7flag52 == kY || c.p7flag68 == kY || !is(c.p7flag122, "N"))
        db().exec(QStringLiteral("delete from qvtmaster where t6comp = ?"), {c.c2comp});
}

namespace {

// After the walk of a full run: m2curr := 'N' on the company's money records the walk did not
// write (employees outside the walk, or passed without a record of this period), as the clearing
// of the marks at the start of the run left them; a record the walk wrote keeps the mark it was
// given. Only rows no statement of this transaction wrote are candidates (the walk's writes are
// the run's only ones on QVMONEY); of those, a row the walk posted unchanged keeps its mark too.
void clearunwrittenmoneymarks()
{
    OldPayRun& r = oldrun();
    clearmoneymarksnotwritten(r.moneywritten, true);
    r.moneywritten.clear();
}

} // namespace

void driver()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    PayGen& g = paygen();
    // What a full run knows of the tables it empties holds for this run only (see a06emptytables).
    endEmptiedTables();
    const EmptiedTablesScope emptied;
    r.payeperiodempty = false;
    r.pptselectnst.clear();
    // Only a full run clears what every employee carries: the bank amounts of the payers and the
    // current marks.
    if (r.fullrun) {
        if (c.p7flag99 == kY) {
            const QString where = QStringLiteral(" where m1comp = ? and m1masterman is not null and m1masterman <> '' and m1masterman <> '99999'");
            if (db().scalar(QStringLiteral("select count(*) from qvmaster") + where, {c.c2comp}).toInt() > 0)
                db().exec(QStringLiteral("update qvmaster set m1bankamt = 0") + where, {c.c2comp});
        }
        // The money records' marks are not cleared here: the walk writes each paid employee's
        // mark with his record, and clearunwrittenmoneymarks clears the others after it (a row
        // cleared here and written again by the walk is two updates of one row in the run).
        n442clearcurr(false);
        r.moneywritten.clear();
    }
    e72maxallow();
    clearbonuslimits();
    if (c.p7flag102 == kY)
        f152read50items();
    c.c7starttime = progress().currentTimeText();
    if (c.c2ytdemp <= 0)
        c.c2ytdemp = 100;
    progress().start(r.fullrun ? r.currentstaff : 1, QString());
    r.readcount = 0;
    r.currentcount = 0;
    const int period = c.c2period;
    const double rate = (period >= 0 && period < int(c.periodrate.size())) ? c.periodrate[size_t(period)] : 0;
    r.periodrate = rate > 0 ? rate : 1;
    b90necwcif();
    if (c.p7flag43 == QLatin1String("D") || c.p7flag43 == QLatin1String("W"))
        f121storecosts();
    r.companypdaysleft = c.c2pdaysleft;
    // The pay-master keys are read afresh by this run.
    forgetpmasterkeys();

    if (!r.fullrun) {
        if (!locateEmployee(r.runempno))
            throw RunRefusal(kInvalidEmployee);
        // What his last run paid is taken out of the payment tables (his notes and coins, his
        // transfer rows and his share of the rows he shares with others), from his stored records
        // before the run writes them again; his payment step then posts them as a full run does.
        withdrawtransfers();
        db().exec(QStringLiteral("delete from qvcoin where c4comp = ? and c4number = ?"), {c.c2comp, c.m1number});
        for (Table* t : {&dm().qvcointbl, &dm().qvbtransfertbl})
            if (t->isActive())
                t->refresh();
        doemployee();
        // Without a usable dates record he is not calculated (kept when he has pay history): the
        // run says so rather than finish as though he were paid.
        if (r.nameok == kY && r.datesok != kY)
            noteRunFailure(r.runempno, QStringLiteral("has no usable dates record"));
        else
            f261postearnings();
        return;
    }

    a06emptytables();
    // From here to the run's end an employee's row of the emptied payslip, MTD and coinage tables
    // is there only once the run has written it: the writers insert it without counting first,
    // and the PAYE row his calculation removed is not deleted again.
    beginEmptiedTables();
    // The PAYE working rows of the period: with none there now, no employee's is deleted before his
    // calculation writes it (each is walked once).
    r.payeemptyyear = c.c2taxyear;
    r.payeemptyperiod = c.c2period;
    r.payeperiodempty =
        db().scalar(QStringLiteral("select count(*) from qvpaye where p2comp = ? and p2taxyear = ? and p2period = ?"),
                    {c.c2comp, c.c2taxyear, c.c2period})
            .toInt()
        == 0;
    clearbankamounts();
    // The walk's cursor reads the rows as the resets above left them (once; each employee's own
    // row is then written through it).
    if (dm().qvmastertbl.isActive())
        dm().qvmastertbl.refresh();
    clearruncounts();
    c.p7period = 0;
    c.q1flag33 = kN;
    c.q1flag83 = kY;
    r.reccount = 0;
    g.stoprun = kN;
    c.m1number.clear();
    {
        // The walk goes forward once: the master cursor lets go of the employees it has passed, and
        // reads with each employee's row the columns the run asks for.
        const MasterWalkColumns masterColumns(dm().qvmastertbl, walkColumns(), "old pay generation");
        const PayRunDetailColumns detailColumns("old pay generation");
        const WalkOnce walkOnce(dm().qvmastertbl);
        const QStringList numbers = walkNumbers();
        const CostCentresHeld costCentresHeld;
        const FirstRecordsHeld firstRecordsHeld;
        // Every employee asks whether the company follows its own fortnightly periods-left rule:
        // the settings are read for it once.
        const FortnightlyRuleHeld fortnightlyRule;
        // The employees' new rows of the tables whose every failed write fails the run go to the
        // engine in blocks of one table; a row refused then is listed against its employee.
        HeldInserts heldInserts(db(), {QStringLiteral("QVPAYE"), QStringLiteral("QVPAYALLOW"), QStringLiteral("QVPAYDEDN"), QStringLiteral("QVPAYLINE"), QStringLiteral("QVMTD"), QStringLiteral("QVCOIN"), QStringLiteral("QVPMASTER")},
                                [] { return ctx().m1number; },
                                [](const QString& who, const QString& why, const QString&) { noteRunFailure(who, why); });
        for (const QString& number : numbers) {
            if (number.trimmed() == k99999)
                continue;   // the company-total row is never calculated, kept or deleted
            if (!standOnEmployee(number))
                continue;
            try {
                doemployee();
                if (r.nameok == kN) {
                    if (dialogs().confirm(kNoNameDelete)) {
                        if (m05deleterecords())
                            r.deleted << number.trimmed();
                        else
                            noteRunFailure(number, QStringLiteral("could not be deleted"));
                    }
                } else if (number.trimmed() == QLatin1String("Total")) {
                    if (m05deleterecords())
                        r.deleted << number.trimmed();
                    else
                        noteRunFailure(number, QStringLiteral("could not be deleted"));
                } else if (r.datesok != kY) {
                    // An unusable dates record is listed, never a reason to delete him with his
                    // records; with pay history ("D") he is kept, and listed too: he was not paid.
                    g.skipped << number.trimmed() + QStringLiteral(" ") + c.m1name.trimmed();
                } else {
                    // His own earnings lines written back: the run's whole reads of QVEARN keep
                    // the other employees' rows.
                    const KeyedWritesOf own(QStringLiteral("QVEARN"), c.m1number);
                    f261postearnings();
                }
            } catch (const PayStepMissing&) {
                throw;
            } catch (const RunRefusal&) {
                throw;
            } catch (const DbError& e) {
                noteRunFailure(number, e.message());
            } catch (const std::exception& e) {
                noteRunFailure(number, QString::fromUtf8(e.what()));
            }
            if (g.stoprun == kY)
                break;
        }
        heldInserts.end();
    }
    clearunwrittenmoneymarks();
    c.c2pdaysleft = r.companypdaysleft;
    if (g.stoprun != kY && g.failures.isEmpty() && db().runFailures().isEmpty())
        afterrun();
}

void doemployee()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    c.m1exemp = kN;
    clearemployee();
    readmaster();
    const QString number = c.m1number.trimmed();
    if (number == QLatin1String("Total")) {
        r.datesok = kN;
    } else if (number != k99999) {
        checknames();
        if (r.nameok == kY && r.datesok == kY)
            calcemployee();
    }
    // The load's repairs of his master row that no write of the row took up.
    postmasterrepairs();
}

void clearemployee()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    // The defaults of the employee's marks, made once (a whole run state per employee would build
    // its code tables every time).
    static const OldPayRun fresh;
    r.nameok = fresh.nameok;
    r.datesok = fresh.datesok;
    r.currentpost = fresh.currentpost;
    r.forecastyear = fresh.forecastyear;
    r.m2curr = fresh.m2curr;
    r.statustext.clear();
    r.usdpaid = fresh.usdpaid;
    r.payemode = fresh.payemode;
    r.pptindex = 1;
    r.leaveperiods = 0;
    r.leavevalue = 0;
    r.stdays = 0;
    r.daystocost = 0;
    r.markednotpaid = false;
    r.printsurname = r.printfirst = r.printgrade = r.printcost = r.printnumber = QString();
    // His working values start afresh here, whatever routine the step runs; the run's own step then
    // does not reset them a second time. So do the figures the shared routines keep of an employee
    // (his US$ marks, his periods paid in US$, his loans): another's are never his.
    oldwork() = OldWork{};
    clearPayEmployee();
    // Each employee starts from the company's pays left: another's own count is never his.
    c.c2pdaysleft = r.companypdaysleft;
    {
        struct JustCleared {
            bool& mark;
            explicit JustCleared(bool& m) : mark(m) { mark = true; }
            ~JustCleared() { mark = false; }
        } justCleared(r.workjustcleared);
        step("clearworkvalues");
    }
    step("readmtd");
    if (c.p7flag122 == QLatin1String("C") || (c.p7flag122 == QLatin1String("I") && c.p7flag123 == QLatin1String("B")))
        c.m1nstpcent = c.p7nstamt;
}

void readmaster()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    ++r.reccount;
    // The repairs of the load wait for the run's own write of the master row (one write of it;
    // doemployee posts those no write took up).
    {
        const MasterRepairsHeld held;
        e52masterfields();
    }
    // Current only as the status step finds him (present and not exempt): the stored mark is the
    // last run's, and an absent employee is never paid on it.
    c.m1current = kN;
    const Names names = cleanNames(c.m1name, c.m1first);
    if (names.surname != c.m1name.trimmed() || names.first != c.m1first.trimmed()) {
        c.m1name = names.surname;
        c.m1first = names.first;
        updateMaster(QStringLiteral("m1name = ?, m1first = ?"), {names.surname, names.first});
    }
    // The pay point's place in the run's list, and in the company's pay-point table for the shared
    // steps that count by it (starters, leavers, absentees of the dates step).
    findpptindex();
    r.pptindex = 1;
    for (int i = 1; i < r.pptcodes.size(); ++i)
        if (r.pptcodes.at(i).trimmed() == c.m1ppt.trimmed()) {
            r.pptindex = i;
            break;
        }
    progress().setCaption(c.m1number + QStringLiteral(" ") + c.m1first + QStringLiteral(" ") + c.m1name);
    // The further master fields, as the pay generation reads them (another employee's never stay:
    // the flags that skip some of them hold for the whole run).
    readRunFields();
    if (r.fullrun)
        nostroFromWalk();
    else
        e164nostroamts();
    PayGen& g = paygen();
    if (g.m1deductfun != kY)
        g.m1deductfun = kN;
    if (c.m1otherjob.trimmed().isEmpty())
        c.m1otherjob = kN;
    r.printsurname = c.m1name.left(25);
    r.printfirst = c.m1first.left(20);
    r.printgrade = c.m1grade;
    r.printcost = c.m1cost;
    r.printnumber = c.m1number;
    const QString status = dm().qvmastertbl.field("m1status").asString().trimmed();
    r.currentpost = postingKind(is(c.c3finalfds, "Y"), r.forecastyear, c.c2pdaysleft, status, c.m1current);
}

void checknames()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    r.nameok = kY;
    if (c.m1name.trimmed().isEmpty()) {
        if (!c.m1first.trimmed().isEmpty()) {
            c.m1name = c.m1first;
            updateMaster(QStringLiteral("m1name = ?"), {c.m1name});
        } else {
            m10anytrans();
            if (c.anytran != kY)
                r.nameok = kN;
        }
    }
    r.datesok = kY;
    if (r.nameok != kY)
        return;
    readdates();
    if (r.datesok == kN) {
        m10anytrans();
        if (c.anytran == kY)
            r.datesok = QStringLiteral("D");
    }
}

void readdates()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    c.m1exemp = kN;
    r.datesok = kN;
    holddateswrite(true);
    try {
        d05readdates();
    } catch (...) {
        holddateswrite(false);
        throw;
    }
    holddateswrite(false);
    // Usable: the record is there and its birth date holds only digits, blanks and "/".
    if (c.foundflag == kY && c.dobvalid == kY) {
        r.datesok = kY;
        datesstep();
    }
}

void calcemployee()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    employeestatus();
    loadslots();
    if (c.m1current == kY || c.m1absent == kY)
        leaveandpersonal();
    if (r.fullrun) {
        progress().breathe();
        ++r.readcount;
    }
    if (c.m1current == kY || r.fullrun) {
        step("earnings");
        if (c.m1current == kY)
            step("deductions");
        // Asked for the basic pay that yields his required net pay, the pay step works the basic out
        // in place of his tax and net (the run's screen never asks it).
        const PayGen& g = paygen();
        if (r.basicfromnet && (g.m1netreqd > 0 || g.m1usdnetreqd > 0 || g.m1zwlnetreqd > 0)) {
            c.q1flag72 = kY;
            netgrossup();
        } else {
            step("taxandnet");
        }
        step("prepaye");
    }
    if (r.basicfromnet)
        return;
    if (c.m1current == kY && r.currentpost != kN)
        step("postemployee");
    else
        step("postpmaster");
}

void employeestatus()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    if (r.payeperiodempty && c.c2taxyear == r.payeemptyyear && c.c2period == r.payeemptyperiod)
        notePayeRowRemoved(c.c2comp, c.m1number, c.c2taxyear, c.c2period);
    step("deletepayerow");
    if (c.m1exemp == kN || c.m1exemp == QLatin1String("E")) {
        if (is(c.m1absent, "N")) {
            if (c.p7flag43 != QLatin1String("D") && c.p7flag43 != QLatin1String("W"))
                c.m1current = kY;
        } else if (isNo(c.c2f6) && !is(c.c3finalfds, "Y")) {
            step("loaninterest");
        }
    }
    r.forecastyear = kY;
    if (c.q1flag7 == kY)
        c.m1otherjob = kN;
    currentdecision();
}

void currentdecision()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    const StatusDecision d = currentDecision({c.m1otherjob, c.c3finalfds, c.m1current, c.m1exemp, c.m1absent});
    c.m1current = d.current;
    r.currentpost = d.currentpost;
    r.m2curr = d.m2curr;
    r.statustext = d.text;
    progress().setCaption(c.m1number + QStringLiteral(" ") + c.m1name + QStringLiteral(" ") + d.text);
}

void notpaid()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    r.currentpost = kN;
    r.forecastyear = kN;
    step("clearworkvalues");
    c.m1current = kN;
    // His row marked once, with the load's repairs of it in the same write (another call for him,
    // the earnings' and then the payslip's, finds it marked).
    if (!r.markednotpaid) {
        QString assignments = QStringLiteral("m1herenow = ?, m1current = 'N'");
        QVariantList binds{r.currentpost};
        for (const auto& [column, value] : takemasterrepairs()) {
            assignments += QStringLiteral(", ") + QLatin1String(column) + QStringLiteral(" = ?");
            binds << value;
        }
        updateMaster(assignments, binds);
        r.markednotpaid = true;
    }
    r.m2curr = kN;
    f347lesscostppt();
}

void loadslots()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    r.usdpaid = kN;
    if (c.m1taxind == QLatin1String("C") || c.m1taxind == QLatin1String("D"))
        r.forecastyear = kN;
    const bool ordinary = !is(c.c3finalfds, "Y");
    if (ordinary) {
        {
            // His earnings lines take the stamps of his cost centre, currency and pay point: the
            // codes and quantities that the leave step reads for the whole company stay as read,
            // unless the COLA line may be added to them.
            const bool colaline = c.q1gcola > 0 && QStringView(c.q1flag26).trimmed() == kY && QStringView(c.q1flag29).trimmed() == kY;
            std::optional<KeyedWritesOf> own;
            if (!colaline)
                own.emplace(QStringLiteral("QVEARN"), c.m1number, &earninglinesread(), QVariantList{c.c2comp});
            f237storeallow();
        }
        f350storeless();
        if (c.p7flag43 == kY
            && db().scalar(QStringLiteral("select count(*) from qvmcost where c10comp = ? and c10number = ?"), {c.c2comp, c.m1number}).toInt() > 0)
            splitcostpay();
        if (c.p7flag43 == QLatin1String("D") || c.p7flag43 == QLatin1String("W"))
            dailycostpay();
        // Paid in US$: a US$ salary, or a US$ earnings line without one (the loaded lines' mark),
        // as pay generation takes his PAYE in US$ for either.
        if (c.mixmode && (c.m1nstsal > 0 || is(payemp().usdearn, "Y")))
            r.usdpaid = kY;
        // A US$ earnings line is US$ pay of the period, with or without a US$ salary: he is not
        // turned into an employee paid in local currency alone.
        if (c.bothmode && is(payemp().usdearn, "Y"))
            payemp().anyusdearn = kY;
    }
    if (!ordinary || r.forecastyear == kY || c.m1taxind == QLatin1String("C") || c.m1taxind == QLatin1String("D"))
        b31anyusd();
    if (c.m1otherjob == kY)
        r.forecastyear = kN;
    if (!ordinary) {
        const PayEmployee& e = payemp();
        if ((is(c.c3zfinalfds, "R") && e.anyzwlperiod != kY) || (is(c.c3zfinalfds, "U") && e.anyusdperiod != kY)) {
            notpaid();
            return;
        }
    }
    if (r.currentpost == kY)
        taxcurrency();
}

void taxcurrency()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    const bool ordinary = !is(c.c3finalfds, "Y");
    if (ordinary) {
        if (c.p7flag43 == kN)
            gradeandminwage();
        d180payesalary();
        keepshorttime();
        c.taxcurrency = (c.zwgonly && c.q1flag41 == kN) || (c.bothmode && r.usdpaid == kN && c.q1flag57 == kN)
                            ? QStringLiteral("Z")
                            : QStringLiteral("U");
    } else if (!is(c.c3zfinalfds, "U")) {
        c.taxcurrency = QStringLiteral("Z");
        c.zwgonly = true;
        c.bothmode = c.anyusd = c.usdmode = false;
    } else {
        c.taxcurrency = QStringLiteral("U");
        c.zwgonly = false;
        if (is(c.p7flag122, "A"))
            c.usdmode = true;
        else
            c.bothmode = true;
    }
    a60pdaysleft();
    paysleft();
}

// The period's short time as the basic pay worked it, kept in the month-to-date working for the
// steps after it (the short-time lines, the PAYE, the US$ gross and net, the month's record and the
// control lines): its local and US$ amounts, the amount the month's record files as the short time
// (the local one when he has a US$ part, else the whole of it with the short-time deductions) and
// its quantity in the unit of normal time. A separate allowance run and a final FDS run pay no
// salary and so no short time.
void keepshorttime()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    OldWork& w = oldwork();
    w.mtdlocalst = w.m3nststamt = w.t1stamt = w.m3stqty = 0;
    if (!isNo(c.c2f6) || is(c.c3finalfds, "Y") || c.m1stime == 0)
        return;
    const bool localpart = c.bothmode || c.pcentmode || (is(c.p7flag122, "E") && e.totshortamt != 0);
    w.mtdlocalst = e.zwgshortamt;
    w.m3nststamt = e.usdshortamt;
    w.t1stamt = localpart ? e.zwgshortamt : e.totshortamt;
    w.m3stqty = c.shortqty;
}

void paysleft()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    step("ytdallowances");
    const bool finalfds = is(c.c3finalfds, "Y");
    if (finalfds)
        r.payemode = is(c.c3zfinalfds, "U") ? (c.usdmode ? QStringLiteral("A") : QStringLiteral("U")) : QStringLiteral("Z");
    else if (c.zwgonly && c.q1flag41 == kN)
        r.payemode = QStringLiteral("Z");
    else if (c.usdmode)
        r.payemode = QStringLiteral("A");
    else if (r.usdpaid != kY || (!c.bothmode && !c.pcentmode))
        r.payemode = QStringLiteral("Z");
    else
        r.payemode = QStringLiteral("U");
    // The employee's own count holds for him only: the next employee starts from the company's.
    c.c2pdaysleft = paysLeftOf(finalfds, r.forecastyear, c.c2paid, c.twosem, c.taxcurrency,
                               shortTextToDate(c.c2paydate).month(), c.c2pdaysleft);
    c.viewperiod = c.c2period;
    b53yfactor();
}

void leaveandpersonal()
{
    Context& c = ctx();
    paystep::h80leaveflag();
    if (c.m1number.trimmed() != k99999 && c.p7flag43 != QLatin1String("W"))
        d75manrate();
    g25personalfields();
    // An employee with an e-mail address: the Payslips screen may offer to e-mail the slips.
    if (!c.p6longemail.trimmed().isEmpty())
        c.q1flag18 = kY;
    d108skillname();
}

void onleavecount()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    // Every employee's own leave periods are kept and counted.
    PayEmployee& e = payemp();
    e.m2lveperiods = keptLeavePeriods(e.m2lveperiods);
    r.leaveperiods = e.m2lveperiods;
    if (countsOnLeave(e.m2lveperiods, c.c2pdaysleft)) {
        if (r.pptindex >= 0 && size_t(r.pptindex) < r.onleave.size())
            ++r.onleave[size_t(r.pptindex)];
        ++r.companyonleave;
    }
}

void leavedue()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    normalleavedue();
    PayRun& pr = payrun();
    pr.lvetaken = -pr.lvetaken;
    const long double value = (long double)payemp().m2lveallow * c.m1lrate;
    leavevalue();
    r.leavevalue = double(b10cents(value));
    onleavecount();
}

void leaveprovision()
{
    OldPayRun& r = oldrun();
    if (r.provisionchecked)
        return;
    c32chgleaveprov();
    c34provisiondedns();
    r.provisionchecked = true;
}

void leavevalue()
{
    // The value of the leave taken, worked as the pay run works it.
    leavetakenvalue();
}

void costdays()
{
    const Context& c = ctx();
    OldPayRun& r = oldrun();
    r.daystocost = daysToCost(c.p7flag43, c.m1days, r.stdays, r.daystocost);
}

double daysToCost(const QString& p7flag43, double days, double stdays, double current)
{
    const QString flag = p7flag43.trimmed();
    if (flag == QLatin1String("D") || flag == QLatin1String("M"))
        return current;
    return days - stdays;
}

void gradeandminwage()
{
    Context& c = ctx();
    c.grademinrate = c.g1newmin = 0;
    c.minwageday = c.minezwgrate = c.mineusdrate = 0;
    minimumwage();
}

void gratuity()
{
    gratuityline();
}

void serviceaward()
{
    // The farm service figures when the parameter switch is on; the pay run has them the other way round.
    if (is(ctx().p7flag85, "Y"))
        d176farmservice();
    else
        d173service();
}

void autocill()
{
    b114autocill();
}

void dailycostpay()
{
    Context& c = ctx();
    const CostSplitSources& src = costsplitsources();
    if (!src.dailyrows)
        throw PayStepMissing(QStringLiteral("a255anydcosts"));
    const DailyCostTotals rows = src.dailyrows();
    if (rows.anyrows) {
        c.m1days = rows.days;
        c.m1salary = rows.amount;
        if (!is(c.p7flag43, "W")) {
            c.m1minwage = kN;
            c.m1rate = 0;
        }
    }
    if (c.m1salary > 0)
        c.m1current = kY;
}

void splitcostpay()
{
    Context& c = ctx();
    const CostSplitSources& src = costsplitsources();
    if (!src.splitrows)
        throw PayStepMissing(QStringLiteral("f207addmcost"));
    clearcostlines();
    const SplitCostTotals rows = src.splitrows();
    c.m1days = rows.hours;
    c.m1salary = double(b10cents((long double)c.m1days * c.m1rate));
    try {
        updateMaster(QStringLiteral("m1days = ?, m1salary = ?"), {c.m1days, c.m1salary});
    } catch (const DbError&) {
        noteRunFailure(c.m1number, kQvmasterPostError + c.m1number);
    }
    for (int k = 1; k <= 7; ++k)
        if (rows.columns[size_t(k)] != 0)
            oldcostline(k, rows.columns[size_t(k)], rows.multipliers[size_t(k)]);
}

void oldcostline(int column, double quantity, double multiplier)
{
    Context& c = ctx();
    const int code = costColumnCode(column);
    if (code == 0)
        return;
    const double lineqty = quantity * multiplier;
    const QString type = code < int(c.allowtypes.size()) ? c.allowtypes[size_t(code)].trimmed() : QString();
    c.allowcode = code;
    // An overtime code is valued at the employee's rate; any other code's amount is its quantity.
    c.rowamount = type == QLatin1String("O") ? costLineAmount(code, quantity, multiplier * c.m1rate) : double(b10cents(lineqty));
    payemp().rowqty = lineqty;
    f241newearn();
}

void funeral()
{
    // The pay run's funeral insurance, rule for rule.
    qv::funeral();
}

void necdeduction()
{
    necstep();
}

void usdtwinallowance(int code)
{
    Context& c = ctx();
    if (code < 0 || code > 220)
        return;
    const int twin = usdTwinCode(code);
    if (db().scalar(QStringLiteral("select count(*) from qvallow where a1comp = ? and a1allow = ?"), {c.c2comp, twin}).toInt() > 0)
        return;
    QSqlQuery q = db().exec(QStringLiteral("select a1type, coalesce(nullif(a1bigrate, 0), a1rate, 0), a1reg, a1clear, a1desc "
                                           "from qvallow where a1comp = ? and a1allow = ?"),
                            {c.c2comp, code});
    if (!q.next())
        return;
    const auto yesNo = [](const QString& flag) { return flag.trimmed() == QLatin1String("Y") ? QStringLiteral("Yes") : QStringLiteral("No"); };
    c.allowcode = twin;
    c.a1type = q.value(0).toString().trimmed();
    c.a1bigrate = q.value(1).toDouble();
    c.regflag = q.value(2).toString().trimmed();
    c.clearflag = q.value(3).toString().trimmed();
    c.a1desc = c.a1short = q.value(4).toString().trimmed();
    c.usdflag = kY;
    c.regcaption = yesNo(c.regflag);
    c.clearcaption = yesNo(c.clearflag);
    f16allowtdesc();
    f94newallow();
    if (db().scalar(QStringLiteral("select count(*) from qvallow where a1comp = ? and a1allow = ?"), {c.c2comp, twin}).toInt() == 0)
        noteRunFailure(c.m1number, QStringLiteral("the US$ allowance code ") + QString::number(twin) + QStringLiteral(" could not be made"));
}

void maxpension()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    r.maxpension = maxPensionOf(c.c2taxyear, c.taxcurrency, c.actyear, c.p7flag21, r.maxpension, c.c3crossrate);
    a300maxnssa();
}

void afterrun()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    e04updateppt();
    step("companyandcontrols");
    step("cashrecord");
    progress().setCaption(QStringLiteral("Updating Control Totals"));
    step("cototsrecords");
    // Codes with figures that the control totals' walk leaves out are named, never dropped unseen.
    if (const QStringList left = unwalkedcodes(); !left.isEmpty())
        dialogs().message(kCodesLeftOut + left.join(QStringLiteral(", ")));
    progress().setCaption(QStringLiteral("Updating Parameters"));
    writeparameters();
    r.runcompleted = kY;
    c.p7flag87 = kY;
    a71wrupdateflag();
}

void writeparameters()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    bool changed = false;
    if (c.p7flag37 == kN && r.mandev == QLatin1String("Yes")) {
        changed = true;
        c.p7flag37 = kY;
    }
    if (c.p7flag57 == kN && r.stds == QLatin1String("Yes")) {
        changed = true;
        c.p7flag57 = kY;
    }
    if (!r.lastendday.isEmpty())
        c.p7lastendday = r.lastendday;
    c.p7flag91 = QStringLiteral("G");
    QString assignments = QStringLiteral("p7lastendday = ?, p7flag91 = 'G'");
    QVariantList binds{c.p7lastendday};
    if (r.fullrun)
        assignments += QStringLiteral(", p7period = 0");
    if (changed) {
        assignments += QStringLiteral(", p7flag37 = ?, p7flag57 = ?");
        binds << c.p7flag37 << c.p7flag57;
    }
    if (c.p7flag87 == kY) {
        assignments += QStringLiteral(", p7flag35 = 'N', p7flag36 = 'N'");
        c.p7flag35 = c.p7flag36 = kN;
    }
    if (!is(c.p7flag122, "A") && !is(c.p7flag122, "N") && !is(c.p7flag68, "Y") && !is(c.p7flag68, "M")) {
        c.p7flag68 = QStringLiteral("B");
        assignments += QStringLiteral(", p7flag68 = 'B'");
    }
    binds << c.c2comp;
    db().exec(QStringLiteral("update qvparam set ") + assignments + QStringLiteral(" where p7comp = ?"), binds);
    c.q1flag7 = r.otherjob == QLatin1String("No") ? kN : kY;
    c.q1flag18 = kN;
    c.q1flag83 = kY;
    db().exec(QStringLiteral("update qvquest set q1flag18 = ?, q1flag33 = ?, q1flag7 = ?, q1flag83 = ? where q1comp = ? and q1seq = '0'"),
              {c.q1flag18, c.q1flag33, c.q1flag7, c.q1flag83, c.c2comp});
}

} // namespace qv::oldpay
