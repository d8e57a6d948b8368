// The old pay generation's basic pay from a required net pay: the basic is tried, its net worked by
// the run's own NSSA, pension and PAYE steps, and corrected by the shortfall grossed up at the
// marginal tax rate until the net is within the tolerance (one currency, or each currency of pay in
// both against its own required net).
#include "payroll/oldpay/oldpaytotals.h"

#include "common/amounts.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/rules/overtime.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"

#include <cmath>

namespace qv::oldpay {

namespace {

constexpr int kLastTry = 40;   // the loop counter's last value: 41 tries at most
using payhelp::kUsdTolerance;

long double absl(long double v) { return v < 0 ? -v : v; }

} // namespace

long double marginalRateOf(long double t, const std::array<long double, 6>& l, const std::array<long double, 7>& rate)
{
    if (t < l[1])
        return rate[2] - 5;
    if (t < l[2])
        return rate[2];
    if (t < l[3])
        return rate[3];
    if (t < l[4])
        return rate[4];
    if (t < l[5])
        return rate[5];
    return rate[6];
}

GrossUpOne grossUpOneOf(long double required, long double tolerance, const std::function<GrossUpTry(long double)>& trial,
                        const std::function<long double(long double)>& rateof)
{
    GrossUpOne o;
    o.basic = required;
    long double previous = 0;
    for (int loop = 0; loop <= kLastTry;) {
        const GrossUpTry t = trial(o.basic);
        const long double factor = (100 - rateof(t.taxable)) / 100;
        // Money to the cent: the float error of the sums never keeps a net met to the cent from
        // stopping within a tolerance of 0.
        const long double shortfall = b10cents(required - t.net), excess = -shortfall;
        if ((shortfall >= 0 && shortfall <= tolerance) || (excess >= 0 && excess <= tolerance) || shortfall == previous)
            break;
        if (factor == 0) {
            // A marginal rate of 100: no correction can be grossed up.
            o.guarded = true;
            break;
        }
        ++o.tries;
        ++loop;
        o.basic += b10cents(shortfall / factor);
        previous = shortfall;
    }
    return o;
}

GrossUpTwo grossUpTwoOf(long double usdrequired, long double localrequired, long double localmargin, long double marketrate,
                        const std::function<GrossUpTwoTry(long double, long double)>& trial,
                        const std::function<long double(long double)>& rateof)
{
    GrossUpTwo o;
    const long double margin = localmargin < 5 ? 5 : localmargin;
    o.usdbasic = usdrequired;
    o.localbasic = localrequired;
    long double prevusd = 0, prevlocal = 0, prevstep = 0;
    for (int loop = 0; loop <= kLastTry;) {
        const GrossUpTwoTry t = trial(o.usdbasic, o.localbasic);
        if (marketrate == 0) {
            // The basic in US$ terms needs the market rate: without one the iteration stops here.
            o.guarded = true;
            break;
        }
        o.basicinusd = b10cents(o.localbasic / marketrate) + o.usdbasic;
        const long double factor = (100 - rateof(t.taxable)) / 100;
        const long double usdshort = b10cents(usdrequired - t.usdnet), localshort = b10cents(localrequired - t.localnet);
        // The stall test of the local side.
        const long double step = absl(localshort - prevlocal);
        const bool stalled = absl(prevstep - step) < margin;
        prevstep = step;
        if (stalled)
            break;
        if ((absl(usdshort) <= kUsdTolerance && absl(localshort) <= margin) || (usdshort == prevusd && localshort == prevlocal))
            break;
        if (factor == 0) {
            o.guarded = true;
            break;
        }
        ++o.tries;
        ++loop;
        if (absl(usdshort) > kUsdTolerance)
            o.usdbasic += b10cents(usdshort / factor);
        if (absl(localshort) > margin)
            o.localbasic += b10cents(localshort / factor);
        prevusd = usdshort;
        prevlocal = localshort;
    }
    return o;
}

void netgrossup()
{
    Context& c = ctx();
    PayGen& g = paygen();
    // The marginal rate from the bands in force: the first five upper limits and rates 1 to 6.
    const auto rateof = [&c](long double taxable) {
        std::array<long double, 6> limits{};
        std::array<long double, 7> rates{};
        for (int i = 1; i <= 5; ++i)
            limits[size_t(i)] = c.bandupper[size_t(i)];
        for (int i = 1; i <= 6; ++i)
            rates[size_t(i)] = c.bandrate[size_t(i)];
        return marginalRateOf(taxable, limits, rates);
    };
    // The year's income of each currency the PAYE is shared on, as the employee's step left it: the
    // share's working adds the period's pay over the pays left to it, so each try starts from these
    // again and shares its PAYE on its own basics alone (kept from try to try, every try's pay was
    // added to the last one's and the share drifted to the average of the tries).
    const long double starttotusd = oldwork().totusd, starttotrtgs = oldwork().totrtgs, starttotzwl = oldwork().totzwl;
    // The run's own steps on a trial basic.
    const auto work = [&c, starttotusd, starttotrtgs, starttotzwl]() {
        oldwork().totusd = starttotusd;
        oldwork().totrtgs = starttotrtgs;
        oldwork().totzwl = starttotzwl;
        // His gross and the year's expected gross on the trial salary, then NSSA, pension, PAYE.
        // In both currencies the period's salary is the whole of it in US$ terms, the local basic
        // at the period's rate with the US$ basic, as the basic pay step works it for the run; his
        // local salary stays the local basic.
        PayEmployee& pe = payemp();
        pe.netsalary = c.m1salary;
        if (c.bothmode && !c.farmusd && !payhelp::is(c.q1flag57, "Y") && c.yr2020on && c.c3crossrate > 0) {
            pe.netsalary = b10cents((long double)c.m1salary / c.c3crossrate) + (long double)c.m1nstsal;
            pe.zwgnetsal = c.m1salary;
            pe.usdnetsal = c.m1nstsal;
        }
        c.netsal = c.m1salary;
        // The pension base from the trial basic: the funds are a percentage of it.
        d195performrate();
        periodgross();
        expectedgross();
        nssaandpension();
        // The year's deductible pension with this trial's funds, as the deductions step works it:
        // the PAYE of the trial is on the pension the basic tried pays.
        OldWork& w = oldwork();
        w.p2exppension = (oldhelp::forecasting() ? w.ytdd.p2ytdpension : 0) + w.cred.p2extrapension;
        paye();
        const PayEmployee& e = payemp();
        IndicatorInput ind;
        ind.taxind = c.m1taxind;
        ind.finalfds = c.c3finalfds;
        ind.bothcurr = c.bothmode;
        ind.tax = w.tax.p2paye;
        ind.taxamt = e.m2taxamt;
        ind.nsttaxamt = e.m2nsttaxamt;
        ind.gross = w.p2gross;
        ind.benefits = w.p2ben;
        w.tax.p2paye = taxByIndicator(ind).tax;
    };
    const QString mode = c.periodmode.trimmed();
    QStringList cols;
    QVariantList values;
    int tries = 0;
    bool guarded = false;
    bool noMarketRate = false;
    if (mode == QLatin1String("A") || mode == QLatin1String("N")) {
        const long double tolerance = c.p7flag122.trimmed() == QLatin1String("A") ? c.q1uroundamt : c.q1zwlmargin;
        const GrossUpOne o = grossUpOneOf(
            g.m1netreqd, tolerance,
            [&](long double basic) {
                c.m1nstsal = 0;
                c.m1salary = double(basic);
                work();
                const PayEmployee& e = payemp();
                const OldWork& w = oldwork();
                // Both pension funds come off his pay.
                return GrossUpTry{basic - w.tax.p2paye - e.m2nssae - e.m2pensione - e.pension2e, w.taxamount};
            },
            rateof);
        tries = o.tries;
        guarded = o.guarded;
        cols << QStringLiteral("m1salary") << QStringLiteral("m1basicreqd");
        values << double(o.basic) << double(o.basic);
    } else {
        if (c.q1zwlmargin < 5)
            c.q1zwlmargin = 5;
        if (c.q1flag77.trimmed() == QLatin1String("Y")) {
            g.m1usdnetreqd = double(b10cents((long double)g.m1netreqd * c.p7nstamt / 100));
            g.m1zwlnetreqd = double(b10cents(((long double)g.m1netreqd - g.m1usdnetreqd) * c.q1greyrate));
        }
        const GrossUpTwo o = grossUpTwoOf(
            g.m1usdnetreqd, g.m1zwlnetreqd, c.q1zwlmargin, c.q1greyrate,
            [&](long double usd, long double local) {
                c.m1salary = double(local);
                c.m1nstsal = double(usd);
                work();
                const PayEmployee& e = payemp();
                const OldWork& w = oldwork();
                const long double usdpaye = w.mixed.nregpaye, localpaye = w.mixed.zregpaye;
                GrossUpTwoTry t;
                // The US$ NSSA and pension of the try, as the NSSA and pension step worked them.
                t.usdnet = usd - e.m2nssaue - usdpaye - e.m2penue;
                t.localnet = local - e.m2nssae - localpaye - e.m2pensione - e.pension2e;
                t.taxable = w.taxamount;
                return t;
            },
            rateof);
        tries = o.tries;
        guarded = o.guarded;
        noMarketRate = o.guarded && c.q1greyrate == 0;
        cols << QStringLiteral("m1usdbasicreqd") << QStringLiteral("m1zwlbasicreqd") << QStringLiteral("m1salary") << QStringLiteral("m1nstsal")
             << QStringLiteral("m1basicreqd");
        values << double(o.usdbasic) << double(o.localbasic) << double(o.localbasic) << double(o.usdbasic) << double(o.basicinusd);
    }
    if (guarded)
        dialogs().message(noMarketRate ? kGrossUpNoMarketRate : kGrossUpFactorZero);
    cols << QStringLiteral("m1numtries");
    values << tries;
    QStringList sets;
    for (const QString& col : cols)
        sets << col + QStringLiteral(" = ?");
    values << c.c2comp << c.m1number;
    dm().ibquorin.exec(QStringLiteral("update qvmaster set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where m1comp = ? and m1number = ?"),
                       values);
}

} // namespace qv::oldpay
