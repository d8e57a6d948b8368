// The old pay generation's net pay of a current employee: his PAYE split between the currencies with
// the levy each part holds, the net in local currency and in US$, a negative net carried forward
// instead of paid, and the local and US$ roundings of the net.
#include "payroll/oldpay/oldpaygen.h"

#include "common/amounts.h"
#include "common/context.h"
#include "payroll/calc/netrounding.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/pensionlevy.h"
#include "payroll/records/payslipfields.h"
#include "payroll/calc/slots.h"
#include "db/qvdtmscr.h"
#include "db/table.h"

#include <algorithm>

namespace qv::oldpay {

namespace {

using oldhelp::is;

// A local amount in US$ at the cross rate (none set: no US$ value).
long double netToUsd(long double local, long double rate) { return rate > 0 ? b10cents(local / rate) : 0; }

} // namespace

void addBackOf(PayeSplit& s, long double zytdpaye, long double crossrate)
{
    if (s.zpaye < 0 && s.nstpaye <= 0) {
        // No local refund beyond the local PAYE of the year so far.
        s.zpaye = std::max<long double>(s.zpaye, -std::max<long double>(zytdpaye, 0));
    } else if (s.zpaye < 0 && s.nstpaye > 0) {
        // The local refund set against the US$ PAYE, which stays at or above 0.
        const long double usd = std::min(netToUsd(-s.zpaye, crossrate), s.nstpaye);
        s.nstaddback = usd;
        s.nstpaye -= usd;
        s.zpaye = std::min<long double>(s.zpaye + b10cents(usd * crossrate), 0);
    } else if (s.zpaye > 0 && s.nstpaye < 0) {
        s.zwladdback = b10cents(-s.nstpaye * crossrate);
        s.zpaye -= s.zwladdback;
        s.nstpaye = 0;
    }
}

PayeSplit payeSplitOf(const PayeSplitInput& in)
{
    PayeSplit o;
    o.zpaye = o.p5paye = o.usdtotal = in.paye;
    o.rtaids = in.levy;
    const bool twoparts = in.usdonly || in.pcentsplit || (in.bothcurr && in.usdpaye);
    if (twoparts) {
        if (!in.directive) {
            const bool single = (!in.bothcurr && !in.pcentsplit && (is(in.periodmode, "A") || in.usdonly)) || !in.usdpaye;
            if (single) {
                long double paye = in.paye;
                if (paye < 0 && (in.divisor > 1 || !in.forecast))
                    paye = 0;
                o.zpaye = in.usdonly ? 0 : paye;
                o.nstpaye = in.usdonly ? paye : 0;
            } else if (in.separaterun) {
                o.nstpaye = in.niregpaye;
                o.zpaye = in.ziregpaye;
            } else {
                o.nstpaye = in.nregpaye + in.niregpaye - in.ucmedexp;
                o.zpaye = in.zregpaye + in.ziregpaye - in.zcmedexp;
                if (in.addbackrule || in.finalfds)
                    addBackOf(o, in.zytdpaye, in.crossrate);
            }
        } else {
            o.p5paye = in.taxamt;
            o.zpaye = in.usdonly ? 0 : in.taxamt;
            o.nstpaye = in.usdonly ? in.taxamt : in.nsttaxamt;
        }
        o.zpaye = b10cents(o.zpaye);
        o.nstpaye = b10cents(o.nstpaye);
        o.rtaids = a341aidspart(o.zpaye);
        o.nstaids = a341aidspart(o.nstpaye);
    }
    const bool whole = is(in.periodmode, "A") || is(in.periodmode, "N") || twoparts || (in.finalfds && is(in.zfinalfds, "R"));
    o.p2paye = b10cents(whole ? in.paye : o.zpaye);
    o.levy = b10cents(in.levy);
    o.payenolevy = o.p2paye - o.levy;
    o.usdtotal = o.nstpaye + netToUsd(o.zpaye, in.crossrate);
    return o;
}

NetPay netPayOf(const NetPayInput& in)
{
    NetPay o;
    const PayeSplit& p = in.paye;
    // 2. The PAYE of the payslip's currency.
    o.p5paye = in.zwgonly ? p.p2paye : (in.usdonly ? p.nstpaye : p.zpaye);
    const bool usdpart = in.bothcurr || in.pcentsplit || in.usdonly;
    long double usddedns = in.usddedns;
    // 3. The US$ net.
    if (usdpart)
        o.p2nstnet = in.usdgross - usddedns - in.usdotherdedns - p.nstpaye;
    // 4. The local salary, earnings and gross. The allowances of the period hold their local parts
    // (with the grey rate both parts, whose US$ side is taken off here).
    if (in.finalfds || (in.days == 0 && in.t1allows == 0)) {
        o.m3netsal = o.m3earnings = o.m3gross = 0;
    } else if (in.separaterun) {
        o.m3earnings = o.m3gross = in.septotal;
    } else {
        o.m3netsal = in.netsalary;
        if (in.pcentsplit) {
            o.m3earnings = in.pcentsum;
            o.m3ben = in.localben;
        } else if (in.zwgonly || in.usdonly) {
            o.m3earnings = in.t1allows;
            o.m3ben = in.p2ben;
        } else if (!in.q1flag41) {
            o.m3earnings = in.greyrate ? in.t1allows - in.usdearn - in.usdirreg : in.t1allows;
            o.m3ben = in.p2ben - in.usdben;
        }
    }
    if (!in.separaterun)
        o.m3gross = o.m3earnings + o.m3netsal;
    // 5. The deductions in the payslip's currency.
    if (!in.separaterun) {
        o.p5odedns = in.usdonly ? in.otherdedns + in.usdotherdedns : (!in.q1flag41 ? in.otherdedns : 0);
        o.p5dedns = in.usdonly ? in.dedns : in.dedns - usddedns;
    }
    // 6. The net.
    o.m3net = !in.q1flag41 ? o.m3gross - o.p5paye - o.p5odedns - o.p5dedns : o.m3gross - o.p5dedns;
    o.p2net = o.m3gross - o.p5paye - o.p5dedns;
    // 7. A negative net is carried forward, not paid: the deductions come down by it.
    if (in.carry && o.m3net < 0) {
        o.m2negall = b10cents(o.m3net);
        o.p5dedns += o.m2negall;
        o.m3net = o.p2net = 0;
    }
    // 9. A negative US$ net likewise, PAYE worked in US$.
    if (in.carry && in.usdpaye && (in.bothcurr || in.pcentsplit) && o.p2nstnet < 0) {
        o.m3nstnegall = b10cents(o.p2nstnet);
        usddedns += o.m3nstnegall;
        o.p2nstnet = 0;
    }
    o.usddedns = usddedns;
    // 11. The totals.
    // The local net: paid wholly in US$, the company's one currency, his net less the PAYE of it
    // all (the local share of the PAYE is of a pay in two currencies, and is 0 here).
    o.p5mnet = o.m3gross - (in.usdonly ? o.p5paye : p.zpaye) - o.p5odedns - o.p5dedns;
    o.m3net = b10cents(o.m3net);
    o.p5totdedns = o.p5dedns + o.p5odedns + o.p5paye;
    if (usdpart)
        o.m3nsttotdedns = usddedns + in.usdotherdedns + p.nstpaye;
    return o;
}

void netpay()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    OldWork& w = oldwork();
    OldPayRun& r = oldrun();
    const bool finalfds = is(c.c3finalfds, "Y");
    const bool separate = !is(c.c2f6, "N");
    const bool normal = !finalfds && !separate;
    // 1. The PAYE split.
    PayeSplitInput ps;
    ps.paye = w.tax.p2paye;
    ps.levy = w.levy;
    ps.zwgonly = c.zwgonly;
    ps.usdonly = c.usdmode;
    ps.bothcurr = c.bothmode;
    ps.pcentsplit = c.pcentmode;
    ps.usdpaye = is(c.taxcurrency, "U");
    ps.periodmode = c.periodmode;
    ps.directive = is(c.m1taxind, "C") || is(c.m1taxind, "D");
    ps.taxamt = e.m2taxamt;
    ps.nsttaxamt = e.m2nsttaxamt;
    ps.separaterun = separate;
    ps.finalfds = finalfds;
    ps.zfinalfds = c.c3zfinalfds;
    ps.forecast = is(r.forecastyear, "Y");
    ps.divisor = w.divisor;
    ps.nregpaye = w.mixed.nregpaye;
    ps.zregpaye = w.mixed.zregpaye;
    ps.niregpaye = w.irregsplit.usd;
    ps.ziregpaye = w.irregsplit.local;
    ps.ucmedexp = w.cred.p2ucmedexp;
    ps.zcmedexp = w.cred.p2zcmedexp;
    ps.addbackrule = is(c.q1flag65, "Y") && is(e.anyusdperiod, "N") && is(e.anyusdded, "N") && !c.pcentmode;
    ps.zytdpaye = w.ytdd.p2zytdpaye;
    ps.crossrate = c.c3crossrate;
    w.payesplit = payeSplitOf(ps);
    // 2.-11. The net.
    NetPayInput in;
    in.zwgonly = c.zwgonly;
    in.usdonly = c.usdmode;
    in.bothcurr = c.bothmode;
    in.pcentsplit = c.pcentmode;
    in.greyrate = c.greyratepay;
    in.finalfds = finalfds;
    in.separaterun = separate;
    in.q1flag41 = !is(c.q1flag41, "N");
    in.days = c.m1days;
    in.t1allows = w.t1allows;
    in.septotal = w.septotal;
    in.pcentsum = w.pcentsum;
    in.p2ben = w.p2ben;
    in.localben = w.localben;
    // The local salary of the period. In two-currency pay the basic pay's net salary is the whole
    // salary in US$ terms (the PAYE's base); the local gross and net take the local salary less its
    // short time, as pay generation keeps them.
    in.netsalary = c.pcentmode || (c.bothmode && !c.farmusd) ? e.zwgnetsal : e.netsalary;
    // The US$ gross: the US$ salary less its US$ short time (in two-currency pay, and in a
    // percentage of the gross paid in US$, whose US$ part loses its share of the short time as the
    // local part loses the rest) with the US$ earnings. A separate allowance run pays its allowance
    // alone: the month's own run pays the salary.
    const long double usdsalary = separate || (!c.bothmode && !c.pcentmode) ? 0 : (long double)c.m1nstsal - w.m3nststamt;
    in.usdgross = w.t1nstgross + usdsalary;
    in.usdearn = w.t1nstearn;
    in.usdirreg = w.p2nstirreg;
    in.usdben = w.p2nstgr;
    in.dedns = w.perioddedns;
    in.usddedns = w.periodusddedns;
    in.otherdedns = w.localotherdedns;
    in.usdotherdedns = w.usdotherdedns;
    in.paye = w.payesplit;
    in.carry = normal && is(r.currentpost, "Y") && is(w.anypay, "Y");
    in.usdpaye = is(c.taxcurrency, "U");
    w.net = netPayOf(in);
    // The PAYE above took the US$ lines apart from the US$ salary; from here the US$ gross is the
    // whole of it, the salary with the lines, as the US$ net was worked from it. The month-to-date
    // row, the money and PAYE records, the company's totals and the control lines post this one
    // figure, and the US$ rounding below adds to it.
    w.t1nstgross = in.usdgross;
    if (w.net.m2negall != 0) {
        r.carriedneg += w.net.m2negall;
        for (int place : {r.pptindex, r.totalpptindex}) {
            adddedntotal(place, 97, w.net.m2negall, 0, 1, false);
            adddedntotal(place, 409, w.net.m2negall, 0, 0, false);
        }
    }
    // 8. The local rounding.
    if (normal && is(w.anypay, "Y") && w.net.m3net > 0 && c.p7roundamt > 0)
        roundnet();
    if (w.net.m3nstnegall != 0) {
        for (int place : {r.pptindex, r.totalpptindex}) {
            adddedntotal(place, 117, w.net.m3nstnegall, w.net.m3nstnegall, 1, false);
            adddedntotal(place, 409, w.net.m3nstnegall, w.net.m3nstnegall, 0, false);
        }
    }
    // 10. The US$ rounding.
    if (normal && c.q1uroundamt > 0 && w.net.p2nstnet > 0 && is(w.anypay, "Y") && (c.bothmode || c.pcentmode))
        roundusdnet();
    w.net.m3net = b10cents(w.net.m3net);
    w.p2gross = b10cents(w.p2gross);
    // An employee paid wholly in US$ has his whole pay in the company's own figures (his salary,
    // his lines, his deductions, other deductions and PAYE, all in US$): his US$ side is that same
    // pay, so that it adds up as every currency's does (his US$ lines alone less his whole PAYE
    // left a negative US$ net).
    if (c.usdmode && !c.zwgonly) {
        w.t1nstgross = w.net.m3gross;
        w.net.usddedns = w.net.p5dedns;
        w.usdotherdedns = w.net.p5odedns;
        w.net.p2nstnet = w.net.m3net;
        w.net.m3nsttotdedns = w.net.p5totdedns;
    }
    // The payment markers: paid in US$ with any US$ figure; locally without one, or in both
    // currencies with any local pay beside it (as pay generation marks an employee with a local
    // salary or line), whose local payslip and payments would otherwise leave him out.
    w.usdpayment = c.usdmode || w.t1nstgross > 0 || w.payesplit.nstpaye != 0 || w.net.p2nstnet > 0 || w.p2nstgr > 0
                   || (c.m1nstsal != 0 && !separate);
    w.localpayment = !w.usdpayment || (c.bothmode && (c.m1salary != 0 || w.net.m3gross != 0));
}

void prepaye()
{
    const Context& c = ctx();
    OldWork& w = oldwork();
    OldPayRun& r = oldrun();
    const PayEmployee& e = payemp();
    const bool finalfds = is(c.c3finalfds, "Y");
    const bool separate = !is(c.c2f6, "N");
    // One employee run again: no column of an earlier working of his payslip survives (his
    // payments were taken out before he was read, and are posted again by the payment step).
    if (!r.fullrun)
        clearemployeepayslips();
    const bool nothing = w.p2ben == 0 && w.p2gross == 0 && w.t1nstgross == 0 && w.payesplit.p2paye == 0 && w.negallow == 0
                         && w.net.m2negall == 0 && w.payesplit.nstpaye == 0;
    if (!finalfds) {
        // A separate allowance run pays the employee whose allowance of the run is in either
        // currency: a US$ allowance of an employee paid in both currencies is among his US$
        // allowances (m3nstallow), not in the run's local total.
        if ((separate && w.p2bonus == 0 && w.septotal == 0 && w.m3nstallow == 0) || (nothing && w.negdedn != QLatin1String("Y")))
            notpaid();
    } else if (nothing && e.m2negbf == 0 && e.m2nstnegbf == 0) {
        r.currentpost = QStringLiteral("N");
    }
    if (is(r.currentpost, "N"))
        w.cashpaid = 0;
    if (!is(r.currentpost, "Y"))
        return;
    runOldPayStep(QStringLiteral("paymethods"));
    if (!is(c.m1taxind, "C") && !is(c.m1taxind, "D"))
        postpaye();
    runOldPayStep(QStringLiteral("deductionlines"));
}

namespace {

void countRounding(int kind, long double amount, bool fullrunonly)
{
    OldPayRun& r = oldrun();
    if (fullrunonly && !r.fullrun)
        return;
    for (int place : {r.pptindex, r.totalpptindex}) {
        if (place < 1 || size_t(place) >= r.roundings.size())
            continue;
        OldPayRun::RoundTotals& t = r.roundings[size_t(place)][size_t(kind)];
        ++t.count;
        t.total += amount;
        if (r.pptindex == r.totalpptindex)
            break;
    }
}

void roundingLine(int code, long double amount)
{
    Context& c = ctx();
    c.allowcode = code;
    c.rowamount = double(amount);
    payemp().rowqty = 0;
    f241newearn();
}

} // namespace

void roundnet()
{
    const Context& c = ctx();
    OldWork& w = oldwork();
    w.roundall = 0;
    if (!is(c.q1flag17, "N") && !is(c.m1pmethod, "C"))
        return;
    const long double net = b10cents(w.net.m3net);
    const long double rounding = localNetRounding(net, c.p7roundamt, is(c.p7flag19, "Y"));
    if (rounding == 0)
        return;
    w.roundall = rounding;
    w.net.m3net = net + rounding;
    w.net.p5mnet += rounding;
    w.p2gross += rounding;
    w.takehome += rounding;
    w.net.m3earnings += rounding;
    w.net.m3gross += rounding;
    countRounding(0, rounding, true);
    // The rounding is an earnings line of the control totals ("Round Up", code 101), as pay
    // generation's is: the total allowances and gross lines take it, so their code lines must.
    for (int place : {oldrun().pptindex, oldrun().totalpptindex})
        addcodetotal(place, 101, rounding, 0, 0, 1);
}

void roundusdnet()
{
    const Context& c = ctx();
    OldWork& w = oldwork();
    w.uroundall = w.uroundlocal = 0;
    long double usdnet = (long double)c.m1nstsal + w.t1nstearn + w.p2nstirreg - w.payesplit.nstpaye - w.usdotherdedns
                         - w.net.usddedns;
    if (c.bothmode || c.pcentmode)
        usdnet -= w.m3nststamt;
    usdnet = b10cents(usdnet);
    const bool down = is(c.q1flag43, "N");
    const long double rounding = usdNetRounding(usdnet, c.q1uroundamt, down);
    if (rounding == 0 || (!c.bothmode && !c.pcentmode))
        return;
    w.uroundall = rounding;
    if (!down) {
        w.net.p2nstnet += rounding;
        w.t1nstgross += rounding;
        w.p2gross += rounding;
        w.t1nstearn += rounding;
        countRounding(1, rounding, false);
        return;
    }
    if (c.pcentmode) {
        // What the US$ net gives up is paid in local currency.
        w.uroundlocal = b10cents(-rounding * c.c3crossrate);
        w.net.m3net += w.uroundlocal;
        roundingLine(101, w.uroundlocal);
        countRounding(3, w.uroundlocal, false);
    }
    roundingLine(102, rounding);
    countRounding(2, rounding, false);
    w.t1nstearn += rounding;
    w.net.p2nstnet += rounding;
    w.t1nstgross += rounding;
    w.net.m3gross += w.uroundlocal;
    w.p2gross += w.uroundlocal;
}

} // namespace qv::oldpay
