#include "payroll/paygen/runchecks.h"

#include "common/flagtexts.h"
#include "payroll/records/controlaccum.h"
#include "payroll/rules/payhelpers.h"

#include "codes/allowcodes.h"
#include "codes/councils.h"
#include "codes/dedncodes.h"
#include "codes/defaultrecords.h"
#include "codes/gradecategories.h"
#include "codes/leavetypes.h"
#include "codes/minwagegrades.h"
#include "codes/paypoints.h"
#include "codes/systemcodes.h"
#include "codes/taxyears.h"
#include "common/calendar.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/dates.h"
#include "common/paramrec.h"
#include "common/paystate.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "employees/employeefilters.h"
#include "employees/idindexes.h"
#include "employees/rangechecks.h"
#include "payroll/calc/nssa.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/records/zimrafigures.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QDate>
#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using payhelp::isNo;
using payhelp::db;

// The payslip layout the run prepares the payslips for: the one chosen on the pay generation
// screen, else the company's stored one read as the screens read it (an empty or unknown letter is
// the bordered payslip), so a run started without the screen prepares what the Payslips screen
// prints.
void takepayslipchoice()
{
    Context& c = ctx();
    const PayGen& g = paygen();
    if (!g.payslipname.isEmpty()) {
        c.pslipname = g.payslipname;
        d140pslipcode();
    } else {
        d141pslipname();
    }
}

} // namespace

int frequencyFactor(const QString& paid, int current)
{
    if (paid == QLatin1String("M")) return 12;
    if (paid == QLatin1String("W")) return 52;
    if (paid == QLatin1String("F")) return 26;
    if (paid == QLatin1String("T")) return 18;
    return current;
}

bool zwlRatePeriod(int taxyear, int paymonth) { return taxyear == 2024 && paymonth >= 1 && paymonth <= 3; }

InterbankRate interbankRateCheck(double rate, int taxyear, int paymonth)
{
    if (rate > kHighestIntermarketRate && !zwlRatePeriod(taxyear, paymonth))
        return InterbankRate::TooHigh;
    if (!(rate > kLowestIntermarketRate))
        return InterbankRate::TooLow;
    return InterbankRate::Accepted;
}

QString semesterStartDate(int taxyear)
{
    switch (taxyear) {
    case 2020: return QStringLiteral("01/08/2020");
    case 2022: return QStringLiteral("01/08/2022");
    case 2023: return QStringLiteral("01/08/2023");
    default: return QStringLiteral("06/04/2024");
    }
}

QString incompatibleYearMessage(int taxyear, const QString& paydate, int paydateyear)
{
    return QStringLiteral("The Tax Year ") + QString::number(taxyear) + QStringLiteral(" and Pay Date ") + paydate
           + QStringLiteral(" are incompatable") + QStringLiteral(" Year1 ") + QString::number(paydateyear);
}

QString samePayDateMessage(const QString& paydate, const QString& lastendday)
{
    return QStringLiteral("Same Pay date ") + paydate + QStringLiteral(" as last Pay Run ") + lastendday
           + QStringLiteral(" Please correct in Start of Pay");
}

RunCheckInput RunCheckInput::fromContext()
{
    const Context& c = ctx();
    RunCheckInput in;
    in.paydate = c.c2paydate;
    in.lastendday = c.p7lastendday;
    in.country = c.c2country;
    in.taxyear = c.c2taxyear;
    in.finalfds = c.c3finalfds.isEmpty() ? kN : c.c3finalfds;
    in.separaterun = isNo(c.c2f6) ? kN : c.c2f6;
    in.currencymode = c.p7flag122;
    in.usdbonuscode = payrun().usdbonuscode;
    in.usdbonusflag = c.q1flag89;
    const int code = in.usdbonuscode;
    if (code > 0 && code < int(c.allowusd.size()))
        in.usdbonuscodecurrency = c.allowusdflags.value(code, c.allowusd[size_t(code)]);
    in.marketrateflag = c.q1flag55;
    in.marketrate = c.q1greyrate;
    in.crossrate = c.c3crossrate;
    in.yearupdates = c.yearupdates;
    in.startperiod = c.startperiod;
    in.costcentres = c.costfound == kY;
    return in;
}

QString runCheckMessage(const RunCheckInput& in)
{
    const QDate pay = shortTextToDate(in.paydate);
    const QDate lastEnd = shortTextToDate(in.lastendday);
    const bool ordinary = in.finalfds != kY;
    // Step 5: the pay date's year against the tax year (Zimbabwe).
    const bool yearsDiffer = in.country == QLatin1String("Zim") && pay.isValid() && pay.year() != in.taxyear;

    if (ordinary && pay.isValid() && lastEnd.isValid() && pay < lastEnd)
        return kLastEndDateWrong;
    if (in.separaterun != kN && in.currencymode == QLatin1String("E") && in.usdbonuscode > 0 && in.usdbonusflag == kY
        && in.usdbonuscodecurrency == kN)
        return kUsdBonusCodeZwg;
    if (in.currencymode == kN && in.marketrateflag == kY && in.marketrate <= 1)
        return kSetMarketRate;
    switch (interbankRateCheck(in.crossrate, in.taxyear, pay.isValid() ? pay.month() : 0)) {
    case InterbankRate::TooHigh: return kRateTooHigh;
    case InterbankRate::TooLow: return kRateTooLow;
    case InterbankRate::Accepted: break;
    }
    if (yearsDiffer)
        return incompatibleYearMessage(in.taxyear, in.paydate, pay.year());
    if (in.yearupdates == in.startperiod)
        return kAddOnePeriod;
    if (!in.costcentres)
        return kNoCostCentres;
    return QString();
}

PeriodCheckInput PeriodCheckInput::fromContext()
{
    const Context& c = ctx();
    PeriodCheckInput in;
    in.fullrun = paygen().fullrun;
    in.payupdated = c.p7flag88;
    in.finalfds = c.c3finalfds.isEmpty() ? kN : c.c3finalfds;
    in.yearupdates = c.yearupdates;
    in.paydate = c.c2paydate;
    in.lastendday = c.p7lastendday;
    in.period = c.c2period;
    return in;
}

QString periodCheckMessage(const PeriodCheckInput& in)
{
    if (in.fullrun && in.payupdated == kY)
        return kRunStartOfPay;
    if (in.finalfds != kY && in.yearupdates >= 1 && in.paydate == in.lastendday)
        return samePayDateMessage(in.paydate, in.lastendday);
    // The period tables of the run hold periods up to kMaxRunPeriod; a higher one cannot be run.
    if (in.period > kMaxRunPeriod)
        return kPeriodTooHigh;
    return QString();
}

// ---- the sequence ---------------------------------------------------------------------------------

QString checkrun()
{
    PayGen& g = paygen();
    Context& c = ctx();
    g.runbusy = kY;
    c.q1flag18 = kN;
    payrun().bonuscode = isNo(c.c2f6) ? 0 : c.c2f6value;
    payrun().usdbonuscode = payrun().bonuscode > 0 ? payrun().bonuscode + 220 : 0;

    f119ppt999();
    paystep::f17readcobank();
    progress().setCaption(QStringLiteral("Please wait whilst Quorin Tables are initialised "));

    a139checkdate();
    loadrunparameters();
    if (c.foundflag == QLatin1String("T"))   // the tax year has no tables
        return c.msgtext;

    const QString msg = runCheckMessage(RunCheckInput::fromContext());
    if (!msg.isEmpty())
        return msg;
    if (g.stoprun == kY)
        return g.failures.isEmpty() ? QStringLiteral("The split costs are not set up") : g.failures.join('\n');

    progress().setCaption(QString());
    // Period check.
    c.c2lastupdate = c.p7lastendday;
    return periodCheckMessage(PeriodCheckInput::fromContext());
}

void loadrunparameters()
{
    PayGen& g = paygen();
    Context& c = ctx();
    g.starttime = progress().currentTimeText();

    e00readppts();
    d400pptsortcode();
    if (!selecttaxtable()) {
        c.foundflag = QStringLiteral("T");
        return;
    }
    c.fromperiod = 0;
    c.toperiod = c.c2period;

    a300maxnssa();
    e186filterzimratax();
    if (c.c2paid != QLatin1String("M"))
        d343currentweeks();
    e122controlrates();

    if (c.c2period == 1 && c.p7flag122 == QLatin1String("A")) {
        a236updatesscryear();
        if (c.prevyearupdates > 0) {
            const QVariant use = db().scalar(
                QStringLiteral("select c7usenostra from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear = ? and "
                               "c7period = ?"),
                {c.c2comp, c.c2taxyear - 1, c.prevyearupdates});
            c.c7usenostra = use.toString().trimmed();
        }
    }

    loadcodesandtotals();
    f170latestrates();
    countstaff();

    a003startup();
    takepayslipchoice();
    g.runbusy = kY;

    a217endcntr();
    numnecOfCurrentStaff();
    if (g.basicfromnet)
        dm().qvtrantbl.setFiltered(false);

    g.stoprun = kN;
    if (c.p7flag43 == kY) {
        paystep::a211checkmcost();
        if (g.stoprun != kY)
            paystep::preparesplitcosttables();
    }
    if (g.stoprun != kY)
        prepareoutputs();
}

bool selecttaxtable()
{
    Context& c = ctx();
    c.taxsemester = 1;
    c.semester = 1;
    if (c.twosem && c.periodmode != QLatin1String("A")) {
        const QDate pay = shortTextToDate(c.c2paydate);
        const QDate start = shortTextToDate(semesterStartDate(c.c2taxyear));
        c.semester = (pay.isValid() && start.isValid() && pay >= start) ? 2 : 1;
        if (c.c3finalfds == kY)
            c.taxsemester = c.c3zfinalfds == QLatin1String("U") ? 1 : qMax(1, c.c3sem.trimmed().toInt());
        else
            c.taxsemester = c.semester;
    }
    // The year's tables are built in; the QVTAX row of the year and semester records that the
    // year is set up (the Tax Tables screen's exit does the same). A year without tables stops.
    if (!hasTaxTables(c.c2taxyear)) {
        c.msgtext = noTaxTablesMessage(c.c2taxyear);
        return false;
    }
    // A year after the last built-in one works with that year's tables: the run says so once.
    if (taxTablesCarriedForward(c.c2taxyear))
        dialogs().message(carriedForwardNote(c.c2taxyear));
    const QString sem = QString::number(c.taxsemester);
    const QVariant found = db().scalar(QStringLiteral("select count(*) from qvtax where t2taxyear = ? and t2semester = ?"),
                                       {c.c2taxyear, sem});
    if (found.toInt() == 0)
        db().exec(QStringLiteral("insert into qvtax (t2taxyear, t2semester) values (?, ?)"), {c.c2taxyear, sem});
    dm().qvtaxtbl.close();
    a30parameters();
    return true;
}

void loadcodesandtotals()
{
    PayGen& g = paygen();
    Context& c = ctx();
    f77startnec();
    // The allowance codes are loaded as the code screens load them: the built-in codes (80 and 93
    // to 111, among them the US$ salary and the roundings the run writes lines under) are made when
    // missing and every code's flags are brought to the company's currencies before the run reads
    // them, inside the run, so that they are committed with it or not at all.
    f48storeallows();
    c30checkdcomp();
    // The provision codes are made before the deduction codes are read, so that the first run
    // reads them as every later run does and the code table is left as a second run leaves it.
    c32chgleaveprov();
    c34provisiondedns();
    f58storeloantype();
    f60readdedn();
    g.dednclass.fill(0);
    {
        QSqlQuery q = db().exec(QStringLiteral("select d1dedn, d1clear from qvdedn where d1comp = ? and d1dedn < 120"), {c.c2comp});
        while (q.next()) {
            const int code = q.value(0).toInt();
            const QString cls = q.value(1).toString().trimmed();
            const int n = cls.size() == 1 ? cls.toInt() : 0;
            if (code >= 0 && code < int(g.dednclass.size()))
                g.dednclass[size_t(code)] = (n >= 1 && n <= 5) ? n : 0;
        }
    }
    e09startppt();
    c.c7ppt = QStringLiteral("999");
    a319accumbfwds();
    paystep::clearcodetotals();
    for (int i = 1; i <= companycolumn() && i < int(c.ppttable.size()); ++i) {
        Context::PptEntry& e = c.ppttable[size_t(i)];
        e.pptprinted = kN;
        e.staffcount = e.repamt2count = e.pptytdstaff = 0;
        e.sum0 = e.sum1 = e.acntsum1 = e.acntsum2 = 0;
        e.loansum.fill(0);
    }
    d15rdlvetype();
    a126nssapcent();
    d01recid();
    g.pptcoins.assign(size_t(companycolumn() + 1), 0);
    f101firstcost();
    loadmedicalaids();
    f136numgrades();
}

void loadmedicalaids()
{
    PayGen& g = paygen();
    Context& c = ctx();
    g.medaids.clear();
    g.medaidsleftout.clear();
    QSqlQuery aids = db().exec(QStringLiteral("select m4medaid, m4name from qvmedaid where m4comp = ? order by m4medaid"), {c.c2comp});
    struct Aid {
        QString code, name;
    };
    std::vector<Aid> list;
    while (aids.next()) list.push_back({aids.value(0).toString(), aids.value(1).toString().trimmed()});
    for (const Aid& a : list) {
        QSqlQuery q = db().exec(QStringLiteral("select m6scheme, m6desc, m6self, m6spouse, m6kids, m6deps, m6cself, m6cspouse, "
                                               "m6ckids, m6cdeps from qvmscheme where m6comp = ? and m6medaid = ? order by m6scheme"),
                                {c.c2comp, a.code});
        PayGen::MedAid aid;
        aid.code = QString(a.code).remove(QLatin1Char(' '));
        aid.name = a.name;
        while (q.next()) {
            PayGen::Scheme s;
            s.code = q.value(0).toString().trimmed();
            s.desc = q.value(1).toString().trimmed();
            s.self = q.value(2).toDouble();
            s.spouse = q.value(3).toDouble();
            s.kids = q.value(4).toDouble();
            s.deps = q.value(5).toDouble();
            s.cself = q.value(6).toDouble();
            s.cspouse = q.value(7).toDouble();
            s.ckids = q.value(8).toDouble();
            s.cdeps = q.value(9).toDouble();
            if (s.self == 0 && s.spouse == 0 && s.kids == 0 && s.deps == 0 && s.cself == 0 && s.cspouse == 0 && s.ckids == 0
                && s.cdeps == 0)
                continue;
            if (int(aid.schemes.size()) == PayGen::kMaxSchemes) {
                g.medaidsleftout << aid.code + QLatin1Char('/') + s.code;
                continue;
            }
            aid.schemes.push_back(s);
        }
        if (aid.schemes.empty())
            continue;
        if (int(g.medaids.size()) == PayGen::kMaxMedAids) {
            g.medaidsleftout << aid.code;
            continue;
        }
        g.medaids.push_back(aid);
    }
    if (!g.medaids.empty())
        c.q1compmedaid = g.medaids.front().code;
    // A society or scheme beyond the table's room is not used by the run: the operator is told which.
    if (!g.medaidsleftout.isEmpty())
        progress().setCaption(QStringLiteral("Medical aid schemes not used (no room): ") + g.medaidsleftout.join(QStringLiteral(", ")));
}

// The cursor is opened on its first row as before, but its rows are counted by the engine: a full
// read here (every column of every current employee) would be thrown away. The cursor's SELECT
// has no other condition than its filter when it has no master and nothing waits to be posted;
// otherwise, or when the filter gives no condition the engine can take, it is read as before.
int countmasterrows()
{
    Table& t = dm().qvmastertbl.ensureOpen();
    if (t.masterSource() != nullptr || t.state() != TableState::Browse || t.updatesPending())
        return t.recordCount();
    QString sql = QStringLiteral("select count(*) from ") + t.tableName();
    QVariantList binds;
    if (t.filtered() && !t.filter().trimmed().isEmpty()) {
        const SqlCondition cond = parseFilterOn(db().meta(t.tableName()), t.filter());
        if (cond.sql.isEmpty())
            return t.recordCount();
        sql += QStringLiteral(" where (") + cond.sql + QStringLiteral(")");
        binds = cond.binds;
    }
    return db().scalar(sql, binds).toInt();
}

void countstaff()
{
    PayGen& g = paygen();
    Context& c = ctx();
    c.viewyear = c.c2taxyear;
    if (g.fullrun)
        db().exec(QStringLiteral("delete from qvpmaster where p5comp = ? and p5number = 'Numbe' and p5ppt = 'Ppt'"), {c.c2comp});
    if (c.c3finalfds == kY && g.callerkind == QLatin1String("C")) {
        c.fromperiod = 0;
        c.toperiod = c.yearupdates;
    }
    c.staffscope = QStringLiteral("C");
    e28filtercurrentmaster();
    g.currentstaff = countmasterrows();
    const QVariant all = db().scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ? and m1number <> '99999'"), {c.c2comp});
    g.staffindb = all.toInt();
    dm().qvpmastertbl.setFiltered(false);
}

void prepareoutputs()
{
    PayGen& g = paygen();
    Context& c = ctx();
    if (g.fullrun)
        clearcontroltotals();
    if (c.p7flag68 == QLatin1String("C") && g.callerkind == kN) {
        db().exec(QStringLiteral("delete from qvcmaster where e3comp = ?"), {c.c2comp});
        f204clearcprint();
    }
    if (g.fullrun)
        takepayslipchoice();
}

void clearcontroltotals()
{
    PayGen& g = paygen();
    Context& c = ctx();
    progress().setCaption(QStringLiteral(" Clearing First Current Control Totals"));
    db().exec(QStringLiteral("delete from qvcontrol where c6actyear = ? and c6period = ? and c6comp = ?"),
              {c.c2taxyear, c.startperiod, c.c2comp});
    progress().setCaption(QStringLiteral(" Clearing Second Current Control Totals"));
    db().exec(QStringLiteral("delete from qvcotots where c7actyear = ? and c7period = ? and c7comp = ?"),
              {c.c2taxyear, c.startperiod, c.c2comp});
    if (c.p7flag114 == kY)
        paystep::cleararrearstotals();
    c.p7flag87 = kN;
    (void)g;
}

} // namespace qv
