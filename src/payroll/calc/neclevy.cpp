#include "payroll/calc/neclevy.h"

#include "codes/councils.h"
#include "codes/minwagegrades.h"
#include "common/amounts.h"
#include "common/context.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/serviceallowances.h"

#include <algorithm>

namespace qv {

namespace {

using payhelp::is;
using payhelp::at;

// Amounts at the period's cross rate; without a usable rate (0 or below, or 1) an amount stays as
// it is, as the shared conversions treat it.
using payhelp::rate;
long double necTimesRate(long double x) { return (rate() > 0 && rate() != 1) ? x * rate() : x; }

// The cap of a levy: only a maximum above 0 caps.
long double capped(long double amount, long double maximum) { return (maximum > 0 && amount > maximum) ? maximum : amount; }

bool wagesCompany() { return is(ctx().c2sw, "W"); }
bool commercialSector() { return is(ctx().p7sector, "Com") || ctx().p7sector.isEmpty(); }
bool agricSector() { return ctx().secagr || ctx().sechor; }

// The sum of the earnings-slot amounts.
long double slotTotal()
{
    long double total = 0;
    const PayEmployee& e = payemp();
    for (int i = 1; i <= 20; ++i)
        total += e.earnslots[size_t(i)].amount;
    return total;
}

// 1. The council's currency, the council switches read as the rules know them.
void councilCurrency()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    if (c.usdmode || c.zwgonly) {
        e.neccurr = QStringLiteral("N");
    } else if (c.necinuse >= 2) {
        // A council not among those in use takes the NEC deduction's currency, never the flag of
        // the council of the employee read before.
        c.empnecnst = at(c.dednusd, 92);
        b91whichnec();
        e.neccurr = c.empnecnst;
    } else {
        e.neccurr = at(c.dednusd, 92);
    }
    if (!is(c.necdedsal, "Y"))
        c.necdedsal = QStringLiteral("N");
    if (!is(c.necuseminwage, "Y") && !is(c.necuseminwage, "G"))
        c.necuseminwage = QStringLiteral("N");
    e.necusdpay = 0;
    f171checknecgrade();
}

// 2. The NEC-able pay.
void necablePay()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const QString& curr = e.neccurr;
    const long double salary = c.m1salary, usdsal = c.m1nstsal;
    if (c.secmin && is(c.necuserates, "Y") && is(c.q1flag73, "N") && is(c.necgradefound, "Y")) {
        e.necpay = (wagesCompany() ? b10cents((long double)c.g1newmin * c.c2normaltime) : (long double)c.g1necminimum)
                   + e.backpaysal;
    } else if (c.zwgonly && is(c.necuseminwage, "G") && is(c.p7flag122, "N")) {
        e.necpay = salary + e.t1allows;
    } else if (c.usdmode && is(c.p7flag122, "A")) {
        e.necpay = salary + e.zwgbackpaytotal;
    } else if (!c.pcentmode) {
        if (is(c.p7sector, "Min") && is(curr, "N")) {
            e.necpay = c.fullsalary;
        } else if (is(curr, "B")) {
            e.necusdpay = usdsal + e.usdbackpaysal;
            e.necpay = salary + e.zwgbackpaytotal;
        } else if (is(curr, "Y")) {
            e.necusdpay = b10cents(usdsal + e.usdbackpaysal + (rate() > 0 ? salary / rate() : salary));
            e.necpay = 0;
        } else {
            e.necpay = salary + e.backpaysal;
            if ((is(c.q1flag25, "Y") && is(c.p7flag122, "E")) || is(c.q1flag57, "Y"))
                e.necpay += b10cents(necTimesRate(usdsal + e.usdbackpaysal));
        }
    } else {
        const long double base = salary + e.backpaysal;
        if (is(curr, "B")) {
            e.necpay = b10cents(necTimesRate(base * (100 - (long double)c.p7nstamt))) / 100;
            e.necusdpay = b10cents(base * (long double)c.p7nstamt) / 100;
        } else if (is(curr, "Y")) {
            e.necusdpay = usdsal + e.backpaysal;
            e.necpay = 0;
        } else {
            e.necpay = b10cents(necTimesRate(base));
            e.necusdpay = 0;
        }
    }
}

// 3. Deductions from the NEC-able pay, and the council's cost-of-living allowance.
void necableDeductions(long double councilcola)
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    if (is(c.necdedsal, "Y"))
        e.necpay -= e.m2pensione + e.m2nssae;
    e.necpay += e.leavepayamt;
    const bool shortTime = is(c.q1flag62, "Y") || c.c2nec.trimmed().compare(QLatin1String("Agr"), Qt::CaseInsensitive) == 0
                           || (c.m1stime == c.m1days && c.m1stime != 0);
    if (!c.pcentmode && shortTime) {
        e.necpay -= e.zwgshortamt;
        if (is(c.q1flag57, "Y") && is(e.neccurr, "N"))
            e.necpay -= b10cents(necTimesRate(e.usdshortamt));
        e.necusdpay -= e.usdshortamt;
    }
    if (e.necpay < 0)
        e.necpay = 0;
    if (is(c.neccola, "Y"))
        e.necpay += councilcola;
}

// 4. The US$ levy.
void usdLevy()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    if (is(c.c2autonec, "Z") || is(c.m1paynec, "N") || (c.usdmode && is(c.p7flag122, "A"))
        || (c.zwgonly && is(c.p7flag122, "N"))) {
        e.m2usdnece = e.m2usdnecc = 0;
        return;
    }
    const bool usdInUse = (is(c.q1flag25, "Y") && c.m1nstsal != 0 && c.bothmode) || is(c.q1flag57, "Y") || c.pcentmode;
    if (!is(c.c2autonec, "Y") || !usdInUse || !(is(e.neccurr, "B") || is(e.neccurr, "Y")))
        return;
    if (is(c.necfflag, "C") && c.m1days > 0) {
        e.m2usdnece = e.m2usdnecc = b05frate(c.necfixedamt, rate());
    } else if ((c.m1nstsal > 0 && c.m1days > 0) || c.pcentmode) {
        long double base = e.necusdpay;
        if (is(c.necdedsal, "Y"))
            base -= e.m2nssaue;
        e.m2usdnece = capped(levyOf(base, c.necepcent), c.necmaxusd);
        e.m2usdnecc = capped(levyOf(base, c.neccpcent), c.necmaxusd);
    }
}

// 5. The ZWG levy.
void zwgLevy()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    if (is(c.c2autonec, "Z") || is(c.m1paynec, "N") || is(e.neccurr, "Y") || is(e.usdcalcmark, "N")) {
        e.m2nece = e.m2necc = 0;
    } else if (is(c.c2autonec, "Y")) {
        if (is(c.necfflag, "Y")) {
            e.m2nece = c.g1nece;
        } else if (is(c.necfflag, "C")) {
            e.m2nece = c.necfixedamt;
        } else {
            if (commercialSector()) {
                // The NEC-able allowances in ZWG: the ZWG lines as they stand, the US$ lines at the
                // cross rate.
                long double allow = c.bothmode ? e.necearnzwg + b10cents(necTimesRate(e.necearnusd)) : (long double)e.necearnmixed;
                if (allow > c.necmaxallows)
                    allow = c.necmaxallows;   // a maximum of 0 lets no allowance count
                e.necpay += allow;
            }
            e.necpay = capped(e.necpay, c.necmaxsal);
            e.m2nece = capped(levyOf(e.necpay, c.necepcent), c.necmax);
        }
        if (is(c.necfflag, "Y"))
            e.m2necc = c.g1nece;
        else if (is(c.necfflag, "C"))
            e.m2necc = c.necfixedamt;
        else
            e.m2necc = capped(levyOf(capped(e.necpay, c.necmaxsal), c.neccpcent), c.necmax);
    }
    e.m2nece = b10cents(e.m2nece);
    e.m2necc = b10cents(e.m2necc);
    if (is(c.necallcompany, "Y")) {
        e.m2necc += e.m2nece;
        e.m2nece = 0;
    }
}

// 6. Union dues.
void unionDues()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    if (!(is(c.c2f7, "Y") && is(c.m1unionfl, "Y"))) {
        if (is(c.m1unionfl, "N") || is(c.c2f7, "Z"))
            e.m2union = e.m2zunionb = e.m2usdunion = e.m2uunionb = 0;
        return;
    }
    const bool allUsd = c.usdmode && is(c.p7flag122, "A");
    const bool allZwg = c.zwgonly && is(c.p7flag122, "N");
    const bool rateBased = wagesCompany() && is(c.q1flag76, "Y");
    // The local basis of a union by the currency flag of its deduction code (94 the first union,
    // 125 the second): "Y" the dues are all taken in US$, "B" each salary pays in its own currency,
    // otherwise the US$ salary joins the local one at the cross rate. The US$ dues below follow the
    // same code's flag, so a US$ salary pays each union once.
    long double salary = 0;
    if (!c.pcentmode) {
        salary = rateBased ? b10cents((long double)c.m1rate * c.c2normaltime) : (long double)c.m1salary;
        if (is(c.q1flag76, "N"))
            salary -= allUsd ? (long double)c.m1stamt : (long double)e.zwgshortamt;
        e.necsalary = double(salary);
    }
    auto localBasis = [&](int code) -> long double {
        if (c.pcentmode)
            return e.necsalary;
        const QString& flag = at(c.dednusd, code);
        if (allUsd || allZwg)
            return salary;
        if (is(c.necuseminwage, "G"))
            return salary + slotTotal();
        if (is(flag, "Y"))
            return 0;
        if (is(flag, "B"))
            return salary;
        return salary + b10cents(necTimesRate(c.m1nstsal));
    };
    // A union whose code is kept in local currency has no US$ dues: the amount a run stored before
    // the code changed, or before he changed unions, would be taken beside the local dues that
    // already hold his US$ salary. A member pays only the union he belongs to.
    const bool usdKept = !is(c.p7flag122, "A");
    if (is(e.m2whichunion, "A")) {
        e.m2union = levyOf(localBasis(94), c.p7unionpcent);
        e.m2zunionb = e.m2uunionb = 0;
        if (usdKept && is(at(c.dednusd, 94), "N"))
            e.m2usdunion = 0;
    }
    if (is(c.q1flag75, "Y") && is(e.m2whichunion, "B")) {
        e.m2zunionb = levyOf(localBasis(125), c.q1unionbpcent);
        e.m2union = e.m2usdunion = 0;
        if (usdKept && is(at(c.dednusd, 125), "N"))
            e.m2uunionb = 0;
        if (is(c.p7flag122, "A")) {
            e.m2uunionb = e.m2zunionb;
            e.m2zunionb = 0;
        }
    }
    const bool usdBasis = ((c.m1nstsal > 0 || (agricSector() && c.farmusd)) && c.m1days > 0 && is(c.p7flag122, "E")) || c.pcentmode;
    if (!usdBasis)
        return;
    long double v = 0;
    if (c.pcentmode)
        v = e.necusdsalary;
    else
        v = rateBased ? b10cents((long double)c.m1nstrate * c.c2normaltime) : (long double)c.m1nstsal;
    if (is(c.q1flag76, "N") && !c.pcentmode)
        v -= e.usdshortamt;
    if (!is(at(c.dednusd, 94), "N") && is(e.m2whichunion, "A"))
        e.m2usdunion = levyOf(v, c.p7unionpcent);
    if (!is(at(c.dednusd, 125), "N") && is(e.m2whichunion, "B"))
        e.m2uunionb = levyOf(v, c.q1unionbpcent);
}

} // namespace

long double levyOf(long double base, long double percent)
{
    return roundEven(base * percent - 0.05L) / 100.0L;
}

void f65necdedn()
{
    d254cola();
    f65necdedn(payemp().colaamt);
}

void f65necdedn(long double councilcola)
{
    councilCurrency();
    necablePay();
    necableDeductions(councilcola);
    usdLevy();
    zwgLevy();
    unionDues();
}

void f380unionpercent() { f380unionpercent(payemp().perfpay, payemp().perfusdzwg); }

void f380unionpercent(long double perfpay, long double perfusdzwg)
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    e.unionusdbase = c.m1nstsal + perfusdzwg;
    e.unionzwgbase = c.m1salary + e.perfzwgpay;
    e.dednwork = b10cents(((long double)c.m1salary + perfpay) * (long double)at(c.dednpercent, c.dedncode) / 100);
}

void k10kenyannhif()
{
    PayRun& r = payrun();
    // bands: 0-999, 1,000-1,499, 1,500-1,999, then 1,000 wide from 2,000 to 15,999
    r.nhiflower[1] = 0;
    r.nhifupper[1] = 999;
    r.nhifamount[1] = 0;
    r.nhiflower[2] = 1000;
    r.nhifupper[2] = 1499;
    r.nhifamount[2] = 30;
    r.nhiflower[3] = 1500;
    r.nhifupper[3] = 1999;
    r.nhifamount[3] = 40;
    for (int i = 4; i <= 17; ++i) {
        r.nhiflower[size_t(i)] = 2000 + (i - 4) * 1000;
        r.nhifupper[size_t(i)] = r.nhiflower[size_t(i)] + 999;
        r.nhifamount[size_t(i)] = 40 + (i - 3) * 20;
    }
}

void k20nhifamt()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    PayRun& r = payrun();
    if (r.nhifupper[17] == 0)
        k10kenyannhif();
    e.m2nece = e.m2necc = 0;
    long double amount = 320;
    for (int i = 1; i <= 17; ++i) {
        if (r.nhifupper[size_t(i)] >= c.m1salary) {
            amount = r.nhifamount[size_t(i)];
            break;
        }
    }
    c.workamt = double(amount);
}

} // namespace qv
