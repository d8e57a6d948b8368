#include "payroll/paygen/grossup.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/overtime.h"
#include "payroll/rules/payebands.h"
#include "payroll/paygen/payerun.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/paysteps.h"
#include "platform/dialogs.h"

#include <cmath>

namespace qv {

namespace {

constexpr int kLastRound = 40;   // the counter runs 0..40: at most 41 rounds
using payhelp::kUsdTolerance;
constexpr long double kMinZwgMargin = 5;

using payhelp::is;
using payhelp::usableRate;

// The search's state between rounds.
struct Search {
    long double tolerance = 0, zwgmargin = 0, usdtolerance = kUsdTolerance;
    long double prevdiff = 0, prevusddiff = 0, prevzwgdiff = 0;
    long double prevchange = 0;        // size of the ZWG difference's change one round before
    int counter = 0;
};

struct GrossUpState {
    GrossUpSteps steps;
    GrossUpResult result;
    Search search;
};

GrossUpState& grossUpState() { return currentSession().kept<GrossUpState>(); }

void runStep(const std::function<void()>& step, const char* name)
{
    if (!step)
        throw PayStepMissing(QString::fromLatin1(name));
    step();
}

// The pension base from the basics, then the statutory contributions, the taxable base, the PAYE
// and the tax indicator with them. The funds are a percentage of the pay the base holds: left on the
// pay the employee came in with, the run that then pays the basic found deducts more pension (and
// less PAYE) than the round did, and he takes home less than the net asked.
void calculateRound()
{
    d195performrate();
    runStep(grossUpState().steps.statutory, "nssaandpension");
    runStep(grossUpState().steps.forecast, "forecastremaining");
    calcpaye();
    applytaxindicator();
}

// Adjustment factor of the marginal rate; a rate of 100 or more leaves the difference as it is.
long double factorOf(long double taxable)
{
    const long double f = (100 - marginalrate(taxable)) / 100;
    return f > 0 ? f : 1;
}

bool within(long double diff, long double tolerance) { return diff >= -tolerance && diff <= tolerance; }
// Two differences of money are the same when they agree to a tenth of a cent (the salary values
// are held in double precision, the search in extended).
bool same(long double a, long double b) { return std::fabs(a - b) < 0.001L; }

// The PAYE of the round in each currency.
void roundPaye(long double& usd, long double& zwg)
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    usd = 0;
    zwg = 0;
    if (is(c.m1taxind, "C") || is(c.m1taxind, "D")) {
        zwg = e.payeworking;
        usd = c.bothmode ? e.m2nsttaxamt : 0;
    } else if (e.payesplit) {
        usd = e.p2nregpaye;
        zwg = e.p2zregpaye;
    } else if (is(paygen().paycurrency, "U")) {
        usd = e.payeworking;
    } else {
        zwg = e.payeworking;
    }
}

void writeMaster(const GrossUpResult& r)
{
    const Context& c = ctx();
    QVariantList binds;
    QString sets;
    if (r.twoCurrencies) {
        sets = QStringLiteral("m1usdbasicreqd = ?, m1zwlbasicreqd = ?, m1salary = ?, m1nstsal = ?, m1numtries = ?");
        binds << double(r.usdbasic) << double(r.zwgbasic) << double(r.zwgbasic) << double(r.usdbasic) << r.tries;
    } else {
        sets = QStringLiteral("m1salary = ?, m1basicreqd = ?, m1numtries = ?");
        binds << double(r.basic) << double(r.basic) << r.tries;
    }
    binds << c.c2comp << c.m1number;
    dm().ibquorin.exec(QStringLiteral("update qvmaster set ") + sets + QStringLiteral(" where m1comp = ? and m1number = ?"), binds);
}

} // namespace

GrossUpSteps& grossupsteps() { return grossUpState().steps; }
GrossUpResult& grossupresult() { return grossUpState().result; }

long double marginalrate(long double taxable)
{
    const Context& c = ctx();
    const auto u = [&](int b) { return (long double)c.bandupper[size_t(b)]; };
    const auto r = [&](int b) { return (long double)c.bandrate[size_t(b)]; };
    if (taxable < u(1))
        return r(2) - 5;
    if (taxable < u(2))
        return r(2);
    if (taxable < u(3))
        return r(3);
    if (taxable < u(4))
        return r(4);
    if (taxable < u(5))
        return r(5);
    return r(6);
}

bool grossuponecurrency()
{
    Context& c = ctx();
    const PayGen& g = paygen();
    const PayEmployee& e = payemp();
    GrossUpResult& r = grossUpState().result;
    Search& s = grossUpState().search;

    c.m1salary = double(r.basic);
    c.m1nstsal = 0;
    PayEmployee& emp = payemp();
    emp.zwgbasic = r.basic;
    emp.usdbasic = 0;
    calculateRound();
    ++r.rounds;
    // Both pension funds come off his pay.
    r.computednet = r.basic - e.payeworking - e.m2nssae - e.m2pensione - e.pension2e;
    // The difference is money: to the cent, so that the float error of the sums never keeps a net
    // met to the cent from ending the search within a tolerance of 0.
    const long double diff = b10cents(r.requirednet - r.computednet);
    const long double factor = factorOf(e.p2taxable);
    bool done = false;
    if ((diff >= 0 && diff <= s.tolerance) || (-diff >= 0 && -diff <= s.tolerance)) {
        r.end = GrossUpResult::End::Tolerance;
        done = true;
    } else if (!same(diff, s.prevdiff)) {
        ++r.tries;
        ++s.counter;
        r.basic += b10cents(diff / factor);
    } else {
        r.end = GrossUpResult::End::NoProgress;
        done = true;
    }
    s.prevdiff = diff;
    Q_UNUSED(g);
    return done;
}

bool grossuptwocurrencies()
{
    Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    GrossUpResult& r = grossUpState().result;
    Search& s = grossUpState().search;
    const long double market = usableRate(c.q1greyrate);

    if (s.zwgmargin < kMinZwgMargin)
        s.zwgmargin = kMinZwgMargin;
    c.m1salary = double(r.zwgbasic);
    c.m1nstsal = double(r.usdbasic);
    e.zwgbasic = r.zwgbasic;
    e.usdbasic = r.usdbasic;
    calculateRound();
    ++r.rounds;
    long double usdpaye = 0, zwgpaye = 0;
    roundPaye(usdpaye, zwgpaye);
    r.computedusdnet = r.usdbasic - e.m2nssaue - usdpaye - e.m2penue;
    // The second fund is the round's own (its money-record field holds what was last written back).
    r.computedzwgnet = r.zwgbasic - e.m2nssae - zwgpaye - e.m2pensione - e.pension2e;
    r.combinednet = r.computedusdnet + b10cents(r.computedzwgnet / market);
    r.combinedbasic = r.usdbasic + b10cents(r.zwgbasic / market);
    r.ratio = r.combinedbasic != 0 ? b09fourdec(r.combinednet / r.combinedbasic) : 0;
    const long double factor = factorOf(e.p2taxable);
    const long double usddiff = b10cents(r.requiredusdnet - r.computedusdnet);
    const long double zwgdiff = b10cents(r.requiredzwgnet - r.computedzwgnet);

    bool done = false;
    // Progress of the ZWG side: its change against the change one round before. It ends the
    // search only when the US$ side has settled too (within its tolerance or unchanged), so a
    // required net in one currency is not left behind by the other.
    const long double change = std::fabs(zwgdiff - s.prevzwgdiff);
    const bool usdSettled = within(usddiff, s.usdtolerance) || (r.rounds > 1 && same(usddiff, s.prevusddiff));
    if (r.rounds > 1 && usdSettled && std::fabs(change - s.prevchange) < s.zwgmargin
        && !(within(usddiff, s.usdtolerance) && within(zwgdiff, s.zwgmargin))) {
        r.end = GrossUpResult::End::NoProgress;
        done = true;
    } else if (within(usddiff, kUsdTolerance) && within(zwgdiff, s.zwgmargin)) {
        r.end = GrossUpResult::End::Tolerance;
        done = true;
    } else if (!same(usddiff, s.prevusddiff) || !same(zwgdiff, s.prevzwgdiff)) {
        ++r.tries;
        ++s.counter;
        s.usdtolerance = kUsdTolerance;
        if (!within(usddiff, s.usdtolerance))
            r.usdbasic += b10cents(usddiff / factor);
        if (!within(zwgdiff, s.zwgmargin))
            r.zwgbasic += b10cents(zwgdiff / factor);
    } else {
        r.end = GrossUpResult::End::NoProgress;
        done = true;
    }
    s.prevchange = change;
    // The basics go to the salary values of the PAYE step.
    c.m1salary = double(r.zwgbasic);
    c.m1nstsal = double(r.usdbasic);
    s.prevusddiff = usddiff;
    s.prevzwgdiff = zwgdiff;
    Q_UNUSED(g);
    return done;
}

void grossup()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    GrossUpResult& r = grossUpState().result;
    Search& s = grossUpState().search;
    r = GrossUpResult{};
    s = Search{};
    r.twoCurrencies = !is(c.periodmode, "A") && !is(c.periodmode, "N");
    s.zwgmargin = c.q1zwlmargin;
    bool done = false;
    if (!r.twoCurrencies) {
        r.requirednet = g.m1netreqd;
        r.basic = r.requirednet;
        s.tolerance = is(c.p7flag122, "A") ? c.q1uroundamt : c.q1zwlmargin;
        while (!done && s.counter <= kLastRound)
            done = grossuponecurrency();
    } else {
        if (is(c.q1flag77, "Y")) {
            r.requiredusdnet = b10cents((long double)g.m1netreqd * c.p7nstamt / 100);
            r.requiredzwgnet = b10cents((g.m1netreqd - r.requiredusdnet) * usableRate(c.q1greyrate));
        } else {
            r.requiredusdnet = g.m1usdnetreqd;
            r.requiredzwgnet = g.m1zwlnetreqd;
        }
        r.usdbasic = r.requiredusdnet;
        r.zwgbasic = r.requiredzwgnet;
        while (!done && s.counter <= kLastRound)
            done = grossuptwocurrencies();
    }
    if (!done)
        r.end = GrossUpResult::End::Rounds;
    writeMaster(r);
    if (r.end == GrossUpResult::End::NoProgress)
        dialogs().message(kGrossUpNoProgress);
    else if (r.end == GrossUpResult::End::Rounds)
        dialogs().message(kGrossUpRounds);
}

} // namespace qv
