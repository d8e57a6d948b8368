#include "payroll/calc/netrounding.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/runkind.h"
#include "payroll/records/controlaccum.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"

#include <cmath>

namespace qv {

namespace {

using payhelp::is;

// Nearest whole number, a tie to the even one.
long double nearestEven(long double v) { return std::nearbyintl(v); }

// Adds a rounding to a pay-point column and to the company column.
void addToPpt(std::array<int, 202>& counts, std::array<long double, 202>& totals, long double amount)
{
    const int company = companycolumn();
    const int ppt = ctx().pptindex;
    for (int i : {ppt, company}) {
        if (i < 0 || i >= int(counts.size())) continue;
        counts[size_t(i)] += 1;
        totals[size_t(i)] += amount;
        if (ppt == company) break;
    }
}

// Puts an earnings line into the slots and into the control totals of the line.
void roundingLine(int code, long double amount, bool usd)
{
    Context& c = ctx();
    c.allowcode = code;
    c.rowamount = double(amount);
    payemp().rowqty = 0;
    f241newearn();
    addearningline(code, amount, 0, usd);
}

} // namespace

long double localNetRounding(long double net, double amount, bool nearest)
{
    if (amount <= 0)
        return 0;
    const long double q = net / amount;
    const long double n = nearest ? nearestEven(q) : nearestEven(q + 0.5L);
    const long double rounding = b10cents(n * amount) - net;
    if (std::fabs(double(rounding - amount)) < 0.005 || std::fabs(double(rounding)) < 0.005)
        return 0;
    return b10cents(rounding);
}

long double usdNetRounding(long double net, double amount, bool down)
{
    if (amount <= 0)
        return 0;
    const long double q = net / amount;
    const long double n = down ? nearestEven(q - 0.5L) : nearestEven(q + 0.5L);
    const long double rounding = b10cents(n * amount) - net;
    // A step of a whole rounding amount, either way, leaves an exact multiple as it is.
    if (std::fabs(std::fabs(double(rounding)) - amount) < 0.005 || std::fabs(double(rounding)) < 0.005)
        return 0;
    return b10cents(rounding);
}

void roundnetpay()
{
    const Context& c = ctx();
    PayGen& g = paygen();
    PayEmployee& e = payemp();
    e.netrounding = 0;
    e.roundallow = 0;
    e.m2roundall = 0;
    if (!is(c.q1flag17, "N") && !is(c.m1pmethod, "C")) return;
    if (c.p7roundamt <= 0) return;   // no rounding amount: nothing to round to
    const long double net = b10cents(g.netpay);
    const long double rounding = localNetRounding(net, c.p7roundamt, is(c.p7flag19, "Y"));
    if (rounding == 0) return;
    e.netrounding = rounding;
    e.roundallow = double(rounding);   // the payslip's rounding line
    e.m2roundall = double(rounding);   // the money record's rounding of the period
    e.p2gross += rounding;
    g.gross += double(rounding);
    g.netpay = double(net + rounding);
    e.grossbenefits += rounding;
    e.zwgearnings += rounding;
    e.zwggross += rounding;
    g.zwggross = double(e.zwggross);
    e.zwgnet += rounding;
    // The rounding is an earnings line of the control totals ("Round Up"), so that the gross and
    // net total lines, which take it, are the sums of their code lines.
    addearningline(101, rounding, 0, false);
    if (g.fullrun) addToPpt(payrun().pptroundcount, payrun().pptroundtotal, rounding);
}

void roundusdnetpay()
{
    const Context& c = ctx();
    PayGen& g = paygen();
    PayEmployee& e = payemp();
    PayRun& r = payrun();
    e.usdrounding = 0;
    e.usdroundzwg = 0;
    if (c.q1uroundamt <= 0) return;   // no US$ rounding amount
    long double usdnet = (long double)c.m1nstsal + e.usdregearn + e.usdirregearn - e.usdpayeamt - e.usdotherdedns - e.usddedns;
    if (c.bothmode) usdnet -= e.usdshortamt;
    usdnet = b10cents(usdnet);
    const bool down = is(c.q1flag43, "N");
    const long double rounding = usdNetRounding(usdnet, c.q1uroundamt, down);
    if (rounding == 0) return;
    if (!c.bothmode && !c.pcentmode) return;
    e.usdrounding = rounding;
    if (!down) {
        // Paid in US$: the US$ side's gross and net take it, the local gross does not.
        e.usdnet += rounding;
        e.usdgross += rounding;
        e.grossbenefits += rounding;
        e.usdregearn += double(rounding);
        e.p2nstallow += double(rounding);
        addToPpt(r.pptuproundcount, r.pptuproundtotal, rounding);
        r.usdroundtotal += rounding;
    } else {
        if (c.pcentmode) {
            e.usdroundzwg = b10cents(-rounding * c.periodcrossrate);
            r.usdroundtotal -= rounding;
            e.zwgnet += e.usdroundzwg;
            g.netpay += double(e.usdroundzwg);
            roundingLine(101, e.usdroundzwg, false);
            addToPpt(r.pptroundupcount, r.pptrounduptotal, e.usdroundzwg);
        }
        roundingLine(102, rounding, true);
        addToPpt(r.pptdownroundcount, r.pptdownroundtotal, rounding);
        e.usdregearn += double(rounding);
        e.p2nstallow += double(rounding);
        e.usdnet += rounding;
        e.usdgross += rounding;
        e.zwggross += e.usdroundzwg;
        e.zwgearnings += e.usdroundzwg;   // the "Round Up" line above is one of his earnings
        e.grossbenefits += e.usdroundzwg;
        e.p2gross += e.usdroundzwg;
        g.gross += double(e.usdroundzwg);
    }
    g.usdgross = double(e.usdgross);
    g.zwggross = double(e.zwggross);
}

bool runroundsnet()
{
    const Context& c = ctx();
    return isOrdinaryRun(c.c2f6) || (is(c.p7flag125, "Y") && is(payemp().sepbonusmark, "Y"));
}

bool hasperiodpay()
{
    const PayEmployee& e = payemp();
    return e.anyearn == QLatin1String("Y") || e.p2gross != 0 || e.usdgross != 0;
}

QString usdroundcaption(bool otherincome)
{
    if (otherincome) return QStringLiteral("Other Income");
    return is(ctx().q1flag43, "N") ? QStringLiteral("Round Down") : QStringLiteral("Round Allow");
}

void clearpaymenttotals()
{
    PayRun& r = payrun();
    r.pptroundcount = r.pptuproundcount = r.pptdownroundcount = r.pptroundupcount = {};
    r.pptroundtotal = r.pptuproundtotal = r.pptdownroundtotal = r.pptrounduptotal = {};
    r.usdroundtotal = 0;
    r.pptpaycount = r.pptusdpaycount = {};
    r.pptpaytotal = r.pptusdpaytotal = {};
    r.pptgrosstotal = r.pptnettotal = {};
    r.pptcashnet = {};
    r.companynet = 0;
    r.pptcoincount = {};
    r.pptcoinamt = {};
    r.pptcoinrem = {};
    r.statusncoincount = {};
    r.statusncoinamt = {};
    r.statusncoinrem = r.companycoinrem = 0;
}

} // namespace qv
