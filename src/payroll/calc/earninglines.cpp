#include "payroll/calc/earninglines.h"

#include "common/flagtexts.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"

#include "codes/dedncodes.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "payroll/records/controlaccum.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"

#include <algorithm>

namespace qv {

namespace {

using payhelp::is;
using flagtext::Y;
using flagtext::N;
using payhelp::rawCodeTextFrom1;

// The cross rate of the period; a rate that is not positive counts as 1.
long double crossRate()
{
    const double rate = ctx().c3crossrate;
    return rate > 0 ? rate : 1;
}

// Marks the slot just filled as a line of the run's own (not written back), with its description,
// cost centre and currency letter.
void markRunLine(int slot, const QString& desc, const QString& currency, double zwg, double usd)
{
    if (slot <= 0 || slot > 20) return;
    PayEmployee::EarnSlot& s = payemp().earnslots[size_t(slot)];
    s.keep = Y;
    s.zwgtwin = zwg;
    s.usdtwin = usd;
    LinesRegisters& r = linesregs();
    r.slotdesc[size_t(slot)] = desc;
    r.slotcost[size_t(slot)] = ctx().m1cost;
    r.slotcurrency[size_t(slot)] = currency;
}

} // namespace

LinesRegisters& linesregs() { return currentSession().kept<LinesRegisters>(); }

void clearpayslipdednlines()
{
    LinesRegisters& r = linesregs();
    r.dednlines.fill(PayslipDednLine{});
    r.linecounter = 1;
    r.zwglinecount = 0;
    r.dednoverflow = 0;
    r.employeelines = 0;
    r.usdneglines = 0;
}

SplitLine pcentsplitline(double amount, const QString& type, const QString& currencyflag)
{
    const Context& c = ctx();
    SplitLine out;
    const bool split = (type == QLatin1String("C")) ? !is(c.q1flag34, "N") : !is(currencyflag, "N");
    if (split) {
        out.usd = double(b10cents((long double)amount * c.p7nstamt / 100.0L));
        out.zwg = double(((long double)amount - out.usd) * crossRate());
        out.value = amount;
    } else {
        out.zwg = amount;
        out.value = c.c3crossrate > 0 ? double((long double)amount / c.c3crossrate) : 0;
    }
    return out;
}

// ---- separate allowance line ------------------------------------------------------------------

void addseparateallowance()
{
    Context& c = ctx();
    LinesRegisters& r = linesregs();
    const PayRun& run = payrun();
    const int code = r.linecode;
    const double amount = r.lineamount;
    const QString type = rawCodeTextFrom1(c.allowtypes, code);
    const QString flag = rawCodeTextFrom1(c.allowusd, code);
    const bool usdline = is(flag, "Y");

    // 1. The line's parts: split for a percentage split, else by the currency of the line.
    if (c.pcentmode) {
        const SplitLine s = pcentsplitline(amount, type, flag);
        r.linezwg = s.zwg;
        r.lineusd = s.usd;
    } else if (usdline || c.usdmode) {
        r.linezwg = 0;
        r.lineusd = amount;
    } else {
        r.linezwg = amount;
        r.lineusd = 0;
    }

    // 2. Which separate-allowance total and bonus amount the line feeds.
    if (is(paygen().paycurrency, "Z")) {
        r.zwgseptotal += amount;
        r.bonusamt = amount;
    } else if (c.bothmode && is(flag, "N") && c.c2taxyear >= 2020) {
        r.zwgseptotal += amount;
        r.bonusamt = double(b10cents((long double)amount / crossRate()));
    } else if (c.bothmode) {
        r.usdseptotal += amount;
        r.usdbonusamt = amount;
    } else {
        // Not paid in both currencies: each part goes to the total of its own currency. Paid
        // wholly in US$, an award of a bonus code is his US$ bonus of the period, as a bonus line
        // of an ordinary run is, and the year's tax-free bonus comes off it (any other award is
        // taxed whole at the margin).
        r.zwgseptotal += r.linezwg;
        r.usdseptotal += r.lineusd;
        if (c.usdmode && is(type, "X"))
            r.usdbonusamt = amount;
    }

    // 3. The period's gross and the employee's two separate amounts.
    r.periodgross += amount;
    if (is(type, "X"))
        r.sepamt2 += amount;
    else
        r.sepamt1 += amount;

    // 4. Irregular income; the US$ figures of a two-currency employee; the split totals.
    if (!is(type, "N")) {
        payemp().p2irreg += amount;
        const bool sepcode = (run.bonuscode > 0 && code == run.bonuscode) || (run.usdbonuscode > 0 && code == run.usdbonuscode);
        if (c.bothmode && sepcode && !usdline) r.usdsepfigures += amount;
        if (c.pcentmode) {
            r.splitzwgtotal += r.linezwg;
            r.splitusdtotal += r.lineusd;
        }
    }

    // 5. A separate allowance is paid.
    if (r.sepamt1 != 0 || r.sepamt2 != 0) r.seppaid = Y;

    // 6. The line into the first free earnings slot (not for a percentage split).
    if (!c.pcentmode) {
        c.allowcode = code;
        c.rowamount = amount;
        payemp().rowqty = r.linequantity;
        f241newearn();
    }
}

// ---- short time ---------------------------------------------------------------------------------

void addshorttime()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const QString desc = c.p7stimename.left(12);
    const bool bothAmounts = c.pcentmode || is(c.q1flag57, "Y") || c.bothmode;
    const double zwg = -e.zwgshortamt;
    const double usd = bothAmounts ? -e.usdshortamt : 0;

    // The ZWG line (code 3); without a ZWG amount it carries the US$ amount unless the US$ short
    // time has a line of its own.
    double amount3 = zwg;
    bool carriesUsd = false;
    if (amount3 == 0 && is(c.q1flag57, "N")) {
        amount3 = usd;
        carriesUsd = usd != 0;
    }
    c.allowcode = 3;
    c.rowamount = amount3;
    e.rowqty = 0;
    f241newearn();
    e.shorttimeline = true;
    markRunLine(e.newslot, desc, carriesUsd ? Y : N, carriesUsd ? 0 : amount3, carriesUsd ? amount3 : 0);

    // The US$ line (code 116).
    if (usd != 0 && (is(e.dedn3present, "Y") || is(c.q1flag57, "Y") || c.pcentmode)) {
        c.allowcode = 116;
        c.rowamount = usd;
        e.rowqty = 0;
        f242usdstearn();
        markRunLine(e.newusdslot, desc, Y, 0, usd);
    }
}

// ---- performance hours --------------------------------------------------------------------------

void performancehours()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    LinesRegisters& r = linesregs();
    if (!is(c.c2useperform, "N"))
        for (int i = 1; i <= 20; ++i) {
            PayEmployee::EarnSlot& s = e.earnslots[size_t(i)];
            s.quantity = double(b10cents(s.quantity));
        }
    if (c.c2timehd == c.c2otimehd && c.c2hpday > 0) {
        if (is(c.c2timehd, "H")) {
            r.normalhours *= c.c2hpday;
            r.overtimehours *= c.c2hpday;
        } else {
            r.normalhours /= c.c2hpday;
            r.overtimehours /= c.c2hpday;
        }
    }
    if (is(c.p7flag43, "D") || is(c.p7flag43, "M")) {
        if (is(c.p7flag14, "Y") && is(c.q1flag26, "Y"))
            r.daysbalance = e.daysworked;
        else
            r.daysbalance = e.daysworked + r.normalhours + r.overtimehours - r.daysallocated;
    }
}

// ---- US$ twin of a deduction code -----------------------------------------------------------------

void ensureusdtwincode()
{
    Context& c = ctx();
    LinesRegisters& r = linesregs();
    const int d = c.dedncode;
    const int twin = dednusdtwin(d);
    if (twin == 0 || twin >= int(c.dedncodetext.size())) return;
    const QString desc = (kUsdPrefix + rawCodeTextFrom1(c.dedndesc, d)).left(20);
    const QString type = rawCodeTextFrom1(c.dedntype, d);
    const QString shortname = rawCodeTextFrom1(c.dednshort, d);
    const int cls = paygen().dednclass[size_t(d)];
    c.dedncode = twin;
    const QVariant exists = dm().ibquorin.scalar(QStringLiteral("select count(*) from qvdedn where d1comp = ? and d1dedn = ?"),
                                                 {c.c2comp, twin});
    if (exists.toInt() == 0) {
        c.d1desc = desc;
        c.d1type = type;
        c.d1short = shortname;
        c.d1clear = N;
        c.d1percent = 0;
        c.usdflag = Y;
        c33writededn();
    }
    c.dedncodetext[size_t(twin)] = QString::number(twin);
    c.dedndesc[size_t(twin)] = desc;
    c.dedntype[size_t(twin)] = type;
    c.dednshort[size_t(twin)] = shortname;
    c.dednusd[size_t(twin)] = Y;
    paygen().dednclass[size_t(twin)] = cls;
    r.twinamount[size_t(twin)] = c.rowamount;
}

// ---- negative pay -------------------------------------------------------------------------------

void addnegativeline()
{
    const Context& c = ctx();
    LinesRegisters& r = linesregs();
    const double amount = r.negativeamt;
    if (r.linecounter >= 1 && r.linecounter <= 20) {
        PayslipDednLine& l = r.dednlines[size_t(r.linecounter)];
        l.code = is(paygen().twocurrlines, "Y") ? 97 : 0;
        l.amount = amount;
        l.desc = kNegativeAll;
        l.currency = N;
        ++r.linecounter;
        ++r.zwglinecount;
    } else {
        r.dednoverflow += amount;
    }
    ++r.employeelines;
    if (c.bothmode) ++r.usdneglines;
    const int index = std::clamp(c.pptindex, 0, LinesRegisters::kColumns - 1);
    const int company = std::clamp(companycolumn(), 0, LinesRegisters::kColumns - 1);
    for (int column : {index, company}) {
        r.negpay[size_t(column)] += amount;
        r.negpayall[size_t(column)] += amount;
        ++r.negcount[size_t(column)];
        if (company == index) break;
    }
}

void addusdnegativeline()
{
    const Context& c = ctx();
    LinesRegisters& r = linesregs();
    const int index = std::clamp(c.pptindex, 0, LinesRegisters::kColumns - 1);
    const int company = std::clamp(companycolumn(), 0, LinesRegisters::kColumns - 1);
    for (int column : {index, company}) {
        r.usdnegpay[size_t(column)] += r.usdnegativeamt;
        ++r.usdnegcount[size_t(column)];
        if (company == index) break;
    }
}

// ---- payslip line limits --------------------------------------------------------------------------

void linelimits()
{
    const Context& c = ctx();
    LinesRegisters& r = linesregs();
    if (!c.zwgonly && is(paygen().usdslip, "Y")) {
        r.maxdednlines = 10;
        r.maxdednlines2 = 20;
    } else {
        if (is(c.p7flag96, "Y"))
            r.maxdednlines = 5;
        else if (is(c.p7flag68, "P"))
            r.maxdednlines = 13;
        else if (is(r.payslipkind, "Y") || is(r.payslipkind, "M"))
            r.maxdednlines = 6;
        else
            r.maxdednlines = 10;
        r.maxdednlines2 = r.maxdednlines;
    }
    if (!is(c.p7flag68, "T")) {
        r.allowlinecount = std::min(r.allowlinecount, 10);
        r.dednlinecount = std::min(r.dednlinecount, 10);
    }
}

} // namespace qv
