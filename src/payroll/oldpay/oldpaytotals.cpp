// The old pay generation: the per-employee steps that clear his working values and add him into the
// totals of his pay point.
#include "payroll/oldpay/oldpaytotals.h"

#include "codes/paramswitches.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/runkind.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "payroll/records/cotaccum.h"
#include "payroll/records/mtdrecord.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/runendposting.h"
#include "platform/dialogs.h"

namespace qv::oldpay {

using namespace cot;

namespace {

using oldhelp::is;
bool oneOf(const QString& s, std::initializer_list<const char*> list)
{
    const QString t = s.trimmed();
    for (const char* v : list)
        if (t == QLatin1String(v))
            return true;
    return false;
}

} // namespace

// The period of the year's last update, or period 0 of the year before when the year has none.
long double lastSalaryOf(const QString& comp, const QString& number, int taxyear, int updates)
{
    const int year = updates > 0 ? taxyear : taxyear - 1, period = updates > 0 ? updates : 0;
    // One row at most (the key is the company, number, year and period); a run reads the
    // company's rows of that period once.
    static const KeyedSelect lastsalary{"t1salary", "qvtran", "t1comp", "t1number", "t1year = ? and t1period = ?", ""};
    KeyRows q = keyedRows(dm().ibquorin, lastsalary, comp, number, {year, period});
    return q.next() ? q.value(0).toDouble() : 0;
}

OldCategories& oldcategories() { return currentSession().kept<OldCategories>(); }

// ---- per employee -------------------------------------------------------------------------------

void clearworkvalues()
{
    if (!oldrun().workjustcleared)
        oldwork() = OldWork{};
    oldcategories() = OldCategories{};
    readmtd();
    bonuslimits();
}

void readmtd() { clearmtdvalues(); }

QString oldPayslipKindOf(const OldSlipKindInput& in)
{
    const QString layout = in.p7flag68.trimmed();
    QString kind;
    if (in.pcentsplit)
        kind = QStringLiteral("B");
    else if (layout == QLatin1String("T"))
        kind = in.earningslines >= 10 ? QStringLiteral("T") : QStringLiteral("B");
    else if (oneOf(layout, {"A", "B", "K", "C", "L", "P"}))
        kind = QStringLiteral("B");
    else if (oneOf(layout, {"Y", "M"}) && in.usdsalary > 0 && !in.usdonly)
        kind = QStringLiteral("B");
    else
        kind = layout == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("M");
    if (kind == QLatin1String("T") && (in.pcentsplit || in.bothcurr))
        kind = QStringLiteral("B");
    return kind;
}

void paysliptype()
{
    const Context& c = ctx();
    OldSlipKindInput in;
    in.p7flag68 = c.p7flag68;
    in.pcentsplit = c.pcentmode;
    in.bothcurr = c.bothmode;
    in.usdonly = c.usdmode;
    in.earningslines = payemp().loadedcount;
    in.usdsalary = c.m1nstsal;
    oldwork().payslipkind = oldPayslipKindOf(in);
}

void countcategories()
{
    const Context& c = ctx();
    const OldPayRun& r = oldrun();
    const PayEmployee& e = payemp();
    CototsAccum& p = cototsaccum(c.pptindex);
    OldCategories& k = oldcategories();
    const QString kind = oldwork().payslipkind;
    // 1. The payslip count.
    if (is(r.usdpaid, "Y") && (c.bothmode || c.pcentmode || (c.usdmode && is(c.q1flag1, "Y"))))
        ++p[c7uprint];
    else if (kind == QLatin1String("T") || kind == QLatin1String("Y"))
        ++p[c7nprint];
    else
        ++p[c7bprint];
    // 2. Sex and age band of a current employee (55 and over: no band).
    if (is(c.m1current, "Y")) {
        ++p[is(c.m1sex, "F") ? c7female : c7male];
        switch (ageBandOf(c.empage)) {
        case 1: ++p[c7age1]; break;
        case 2: ++p[c7age2]; break;
        case 3: ++p[c7age3]; break;
        default: break;
        }
    }
    // 3.-4. Blind, aged (above 55 at the end of the tax year), with their credits.
    if (is(c.m1blind, "Y")) {
        ++p[c7blind];
        k.taxcredits += e.blindnowcredit;
    }
    if (vars().yearendage > 55) {
        ++p[c7aged];
        k.taxcredits += e.agenowcredit;
    }
    // 5. Tax on the period alone ("Normal PAYE") or on the year's forecast (FDS); "Other Job"
    // counts the staff with another job.
    if (is(r.forecastyear, "N"))
        ++p[c7normal];
    else
        ++p[c7fds];
    if (is(c.m1otherjob, "Y"))
        ++p[c7otherjob];
    // 6. Tax directive.
    if (oneOf(c.m1taxind, {"B", "C", "D", "E"}))
        ++p[c7taxdir];
    // 7. Disabled.
    if (is(c.m1disabled, "Y")) {
        ++p[c7disabled];
        k.taxcredits += e.disablednowcredit;
    }
}

bool placeNecCouncil(std::array<QString, 4>& places, const QString& company, const QString& council)
{
    const QString nec = council.trimmed();
    if (nec == company.trimmed())
        return false;
    for (QString& slot : places) {
        if (slot == nec)
            return false;
        if (slot.isEmpty()) {
            slot = nec;
            return false;
        }
    }
    places[3] = nec;
    return true;
}

void addppttotals()
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    const OldWork& w = oldwork();
    const PayEmployee& e = payemp();
    const PayGen& g = paygen();
    CototsAccum& p = cototsaccum(c.pptindex);
    // His month-to-date row as the write-back left it (kept as written, else read).
    takewrittenmtd();
    const MtdFigures m = readmtdfigures();
    const bool ordinary = isOrdinaryRun(c.c2f6);
    const bool daysleft = c.c2pdaysleft > 0;
    // 1. Salary, net salary, benefits, leave value, short time.
    if (ordinary && daysleft) {
        ++p[c7basic];
        p[c7salary] += c.m1salary;
        p[c7netsal] += m.netsal;
        p[c7ben] += m.ben;
        p[c7leaveval] += r.leavevalue;
        if (m.stime != 0) {
            p[c7stamt] += m.stime;
            p[c7qtystime] += m.stqty;
            ++p[c7shorttime];
        }
    }
    // 2.-3. Allowances, deductions, other deductions.
    if (daysleft)
        p[c7allows] += m.earnings;
    p[c7dedns] += m.dedns;
    p[c7odedns] += m.odedns;
    // 4. The NEC councils met.
    if (daysleft && placeNecCouncil(companyaccum().runnecs, c.c2nec, c.m1nec))
        dialogs().message(kTooManyNecCodes);
    // 5. The employee counted under the levy lines of the control totals.
    levycounts();
    // The month's levies and their bases.
    p[c7wcif] += w.wcif;
    p[c7wcifamt] += w.wcifamt;
    // 6. PAYE with the AIDS levy it contains (the 3/103 part of the PAYE in its own currency, as
    // the month-to-date record holds it).
    if (m.paye != 0) {
        ++p[c7paye];
        p[c7payeamt] += m.paye;
        p[c7payenoaids] += (long double)m.paye - m.aids;
        p[c7aidsamt] += m.aids;
    }
    // 7.-8. Roundings.
    if (m.roundall != 0 && is(c.p7flag125, "Y")) {
        p[c7roundall] += m.roundall;
        p[c7roundbf] += m.roundbf;
    }
    const bool usdmodemixed = c.usdmode && is(g.mixedyear, "Y");
    if ((m.uroundall != 0 || m.uroundbf != 0) && (c.bothmode || c.pcentmode || usdmodemixed)) {
        p[c7uroundall] += m.uroundall;
        p[c7uroundbf] += m.uroundbf;
    }
    // 9. The contributions of an ordinary run outside a final FDS run.
    if (ordinary && !is(c.c3finalfds, "Y")) {
        const bool monthly = is(c.c2paid, "M") || is(c.c2monthend, "Y");
        if ((monthly || is(c.c2f2, "N")) && (e.m2pensione != 0 || e.m2taxable != 0)) {
            ++p[c7pension];
            p[c7pensionamt] += m.pensione;
        }
        if (!is(g.m1status, "N")) {
            ++p[c7early];
            p[c7earlyamt] += b10cents(w.net.m3net);
        }
        if (e.m2nssae != 0 || e.m2nssac != 0) {
            ++p[c7nssa];
            p[c7nssaamt] += e.m2nssae;
            p[c7nssai] += e.m2nssai;
        } else {
            ++p[c7nonssa];
        }
        if (e.m2nssaue != 0 || e.m2nssauc != 0)
            p[c7nssauamt] += e.m2nssaue;
        if (e.loaninttotal > 0)
            p[c7loanint] += e.loaninttotal;
        if (e.loanbaltotal > 0 || e.loanrepaytotal > 0 || e.usdloanrepaytotal > 0 || e.usdloanbaltotal > 0) {
            p[c7loanbal] += e.loanbaltotal;
            p[c7usloanbal] += e.usdloanbaltotal;
        }
        if (e.loanrepaytotal != 0 || e.usdloanrepaytotal != 0) {
            ++p[c7loans];
            p[c7loanamt] += e.loanrepaytotal;
            p[c7usloanamt] += e.usdloanrepaytotal;
        }
        // His own salary of his last updated period, read for him.
        const long double before = b10cents(lastSalaryOf(c.c2comp, c.m1number, c.c2taxyear, c.yearupdates)), now = b10cents(c.m1salary);
        if (before != now && before > 0)
            ++p[c7basicchg];
        if ((monthly || is(c.c2f3, "N")) && m.nece != 0) {
            ++p[c7nec];
            p[c7necamt] += m.nece;
        }
        if ((monthly || is(c.c2f4, "N")) && m.union_ != 0) {
            ++p[c7union];
            p[c7unionamt] += m.union_;
        }
        if (e.m2savings != 0) {
            ++p[c7savings];
            p[c7savingsamt] += m.savings;
        }
        if (monthly || is(c.c2f5, "N")) {
            if (m.medaidc != 0 || (long double)m.medaide + m.medaiddep != 0) {
                ++p[c7medaid];
                p[c7medaidamt] += (long double)m.medaide + m.medaiddep;
            }
            if (m.nstmedaidc != 0 || (long double)m.nstmedaide + m.umedaiddep != 0) {
                ++p[c7medaid];
                p[c7medaidamt] += (long double)m.nstmedaide + m.umedaiddep;
            }
        }
        if (m.fune != 0 || m.func != 0) {
            ++p[c7fun];
            p[c7funamt] += m.fune;
        }
    }
    // 10. Arrears: each employee's own, brought forward from his history.
    if (is(c.p7flag114, "Y")) {
        const ArrearsFigures f = arrearsfigures(double(w.takehome));
        p[c7cfwd] += f.balance;
        p[c7pdnow] += f.paidnow;
        p[c7bfwd] += f.broughtforward;
        p[c7arrears] += f.arrears;
        dm().ibquorin.exec(QStringLiteral("update qvmaster set m1outstbal = ? where m1comp = ? and m1number = ?"),
                           {f.broughtforward, c.c2comp, c.m1number});
    }
}

} // namespace qv::oldpay
