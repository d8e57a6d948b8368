// The earnings pass of the pay run.
#include "payroll/paygen/earningspass.h"

#include "codes/allowcodes.h"
#include "codes/grades.h"
#include "common/runkind.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/session.h"
#include "payroll/calc/categoryallowance.h"
#include "payroll/records/controlaccum.h"
#include "payroll/calc/earninglines.h"
#include "payroll/calc/leavedue.h"
#include "payroll/calc/leaverates.h"
#include "payroll/rules/overtime.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/paygen/rundates.h"
#include "payroll/calc/serviceallowances.h"
#include "payroll/calc/slots.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

namespace qv {

namespace {
struct UnpaidServiceLines {
    QStringList lines;
};
} // namespace

QStringList& unpaidServiceLines() { return currentSession().kept<UnpaidServiceLines>().lines; }

void noteUnpaidServiceLine(const QString& number, const QString& name, double amount)
{
    // Named once, however often the employee's earnings are worked out.
    const QString line = number.trimmed() + QLatin1Char(' ') + name.trimmed() + QStringLiteral(": code 91 ") + QString::number(amount, 'f', 2);
    if (!unpaidServiceLines().contains(line))
        unpaidServiceLines() << line;
}

namespace {

using payhelp::is;
using payhelp::cents;
using payhelp::finalFds;
using payhelp::ordinaryRun;
bool paysLeft(const Context& c) { return c.c2pdaysleft >= 1; }

using payhelp::codeText;
double codeRate(int code)
{
    const Context& c = ctx();
    return code >= 0 && code < int(c.allowrate.size()) ? c.allowrate[size_t(code)] : 0;
}
bool regular(int code) { return !is(codeText(ctx().allowreg, code), "N"); }
bool leavePay(const QString& type) { return is(type, "C") || is(type, "L"); }
bool typeIn(const QString& type, const char* letters) { return type.size() == 1 && QByteArray(letters).contains(type.at(0).toLatin1()); }

void emptySlot(int i)
{
    PayEmployee::EarnSlot& s = payemp().earnslots[size_t(i)];
    s.code = 0;
    s.amount = s.quantity = s.zwgtwin = s.usdtwin = 0;
}

// Value of a line worth `zwg` in ZWG and `usd` in US$ in the employee's PAYE currency.
double valueOf(double zwg, double usd)
{
    const Context& c = ctx();
    if (is(paygen().paycurrency, "U"))
        return (c.c3crossrate > 0 ? cents((long double)zwg / c.c3crossrate) : zwg) + usd;
    return zwg + (c.c3crossrate > 0 ? cents((long double)usd * c.c3crossrate) : usd);
}

// Step 7 of the slot walk: the employee's totals of the line in hand.
void addToTotals()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    const QString t = e.curtype;
    const QString flag = e.curflag;
    const double amount = e.curamount, zwg = e.curzwg, usd = e.curusd, value = e.curvalue;
    const bool reg = regular(e.curcode);

    if (typeIn(t, "PR")) {
        if (c.usdmode || c.zwgonly)
            e.m3backpaysal += amount;
        else if (is(flag, "Y"))
            e.m3usbackpay += usd;
        else
            e.m3backpaysal += zwg;
    } else if (typeIn(t, "BE")) {
        e.p2ben += amount;
        e.pcentben += zwg;
    } else {
        if (leavePay(t) && c.usdcodes) {
            e.t1allows += zwg + (e.leaveusd ? usd : 0);
            e.t1usdallows += e.leaveusd ? usd : 0;
        } else {
            e.t1allows += amount;
            e.t1usdallows += usd;
        }
        if (c.pcentmode)
            e.pcentearn += zwg;
    }
    if (c.yr2020on && !is(flag, "N"))
        e.usdearnfigure += usd;
    if (!is(flag, "Y"))
        e.zwgearnfigure += zwg;
    if (reg && typeIn(t, "DLMTU")) {
        if (c.zwgonly || c.usdmode) {
            e.m3regzwlallow += amount;
        } else if (is(flag, "Y")) {
            e.m3regusdallow += usd;
        } else if (is(flag, "B")) {
            e.m3regusdallow += usd;
            e.m3regzwlallow += zwg;
        } else {
            e.m3regzwlallow += zwg;
        }
        e.m3regbothallow += value;
    }
    if (is(t, "X")) {
        e.p2bonus += value;
        if (c.usdmode || ((c.bothmode || c.pcentmode) && is(flag, "Y") && is(g.paycurrency, "U")))
            e.usdbonus += value;
        else
            e.zwgbonus += value;
    } else if (is(t, "S")) {
        e.severance += value;
        if (c.bothmode) {
            if (is(flag, "N"))
                e.severancezwg += value;
            else
                e.severanceother += value;
        }
    } else if (is(t, "N") || typeIn(t, "PR")) {
        // nothing beyond the rows above
    } else if (is(t, "E")) {
        if (c.bothmode && !is(flag, "Y"))
            e.p2nstallow += value;
        e.teachfees += value;
        e.p5cashallow += value;
        // half of each fee is taken off the cash allowances (of this line: the fees before it
        // have had their half taken already)
        const double half = cents((long double)value / 2);
        e.p5cashallow -= half;
        if (g.basicfromnet)
            e.forecastben += half;
    } else if (!reg && !is(t, "B")) {
        e.p2irreg += value;
        if (c.pcentmode) {
            e.p2rtgsirreg += value - usd;
        } else if (c.bothmode) {
            if (leavePay(t) && is(c.q1flag25, "Y"))
                e.p2rtgsirreg += c.c3crossrate > 0 ? cents((long double)zwg / c.c3crossrate) : zwg;
            else if (is(flag, "N") && is(c.q1flag57, "N"))
                e.p2rtgsirreg += value;
        }
    } else {
        e.p5cashallow += value;
        if (c.usdmode || c.zwgonly || is(g.linecurrency, "A")) {
            e.p2nstallow += value;
        } else if (c.pcentmode) {
            e.p2nstallow += value - usd;
            e.regzwgallow += value - usd;
        } else if (c.bothmode && !is(flag, "Y")) {
            e.p2nstallow += value - usd;
            e.regzwgallow += value - usd;
            e.bothregzwgallow += value - usd;
        }
        if (g.basicfromnet && is(t, "B"))
            e.forecastben += value;
        if (ordinaryRun(c))
            e.zwgtotal += value;
    }
}

// After the slot walk: the US$ gross of the period, and in a separate allowance run the period's
// allowances, the separate-run amount and the bonus amounts of the period as the separate
// allowance lines left them.
void periodtotals()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    if (ordinaryRun(c)) {
        e.usdgross = (long double)e.usdgrosssal + e.usdgrossearn;
        return;
    }
    const LinesRegisters& l = linesregs();
    e.t1allows = l.periodgross;
    e.separateamt = (long double)l.sepamt1 + l.sepamt2;
    e.zwgbonus = l.bonusamt;
    e.usdbonus = l.usdbonusamt;
    e.p2bonus = l.bonusamt + l.usdbonusamt;
    e.usdgross = l.usdseptotal;
    // The separate amount is taxed in this run as the company's separate-bonus switch says, for the
    // run's code and its US$ code alike.
    e.bonusswitch1 = e.bonusswitch2 = c.c2sepbonus;
}

// The gratuity of the line in hand (the gratuity step of the employee's dates and awards).
void gratuityOfLine()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.allowcode = e.curcode;
    d70gratuity();
    e.curamount = cents(e.gratuity);
    e.curqty = c.empservice;
    if (is(e.curflag, "B")) {
        e.curusd = cents(e.usdgratuity);
        e.earnslots[size_t(e.curslot)].usdtwin = e.curusd;
    }
}

} // namespace

EarningsReaders& earningsreaders() { return currentSession().kept<EarningsReaders>(); }

void calcearnings()
{
    Context& c = ctx();
    PayGen& g = paygen();
    PayEmployee& e = payemp();
    linesregs().negativeamt = linesregs().usdnegativeamt = 0;
    e.backpaysal = e.usdbackpaysal = 0;
    e.m3backpaysal = e.m3usbackpay = 0;
    e.periodbackpay = 0;
    e.m2nece = e.m2necc = e.m2usdnece = e.m2usdnecc = 0;

    // the slots hold the employee's lines in an ordinary period (loaded before the pass): the
    // leave routines read them rather than the stored rows
    payrun().slotsactive = finalFds(c) ? QStringLiteral("N") : QStringLiteral("Y");
    const EarningsReaders& readers = earningsreaders();
    if (is(g.callmode, "C")) {
        if (!readers.readmoney)
            throw PayStepMissing(QStringLiteral("readmoney"));
        readers.readmoney();
    }
    if (!readers.readleavedue)
        throw PayStepMissing(QStringLiteral("readleavedue"));
    readers.readleavedue();
    if (is(g.callmode, "C"))
        earningslines();

    if (!finalFds(c) && e.t1allows == 0 && e.p2ben == 0 && ((c.m1salary == 0 && c.m1nstsal == 0) || c.m1days == 0)) {
        dropemployee();
        return;
    }
    if (is(c.m1current, "Y") && c.m1number.trimmed() != QLatin1String("99999")) {
        ++payrun().curempcount;
        progress().refresh();   // the run screen shows the count
    }
}

void earningslines()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const bool fds = finalFds(c);
    if (c.p7sector.trimmed() == QLatin1String("Agr") && is(c.q1flag42, "Y"))
        f129locategrade();
    if (is(c.p7flag12, "Y") && c.empservice >= 1 && !fds)
        serviceallowance();
    d190daysandrate();
    if (paysLeft(c) && !fds && is(c.p7flag4, "Y"))
        f240autoallow();
    e.teachfees = 0;
    e.sepbonusmark = QStringLiteral("N");
    e.lveallowdays = 0;
    if (!fds && c.m1days > 0)
        e.lveallowdays = payrun().lvethisallow;
    if (is(c.p7flag81, "Y") && !fds)
        d213prorataleave();
    if (is(payrun().autocill, "Y") && !fds && c.m1days > 0) {
        const QString keep = payrun().slotsactive;
        payrun().slotsactive = QStringLiteral("Y");
        b114autocill();
        payrun().slotsactive = keep;
    }

    e.linenumber = 0;
    clearlines();
    if (!fds) {
        e.timefromlines = 0;
        e.cashlieudays = 0;
        e.p2rtgsallow = 0;
        e.code7mark = QStringLiteral("N");
        for (int i = 1; i <= 20; ++i) {
            PayEmployee::EarnSlot& s = e.earnslots[size_t(i)];
            if (s.code < 1)
                continue;
            const int code = s.code;
            e.curslot = i;
            e.curcode = code;
            e.curamount = cents(s.amount);
            e.curqty = (code == 7 || code == 8) ? double(b11threedec(s.quantity)) : cents(s.quantity);
            e.curzwg = e.curusd = e.curvalue = 0;
            e.curvalued = false;
            e.curtype = codeText(c.allowtypes, code);
            e.curflag = codeText(c.allowusd, code);

            const bool keep91 = !is(c.p7flag12, "N") && !is(paygen().m1paynec, "N") && c.empservice > 0;
            if ((code == 91 && !keep91) || code == 101 || code == 102) {
                if (code == 91 && (e.curamount != 0 || e.curqty != 0))
                    noteUnpaidServiceLine(c.m1number, c.m1name, double(e.curamount));
                emptySlot(i);
                ++e.linenumber;
                continue;
            }
            if (is(e.curtype, "G"))
                gratuityOfLine();
            s.amount = e.curamount;
            s.quantity = e.curqty;
            if (e.curamount == 0 && e.curqty == 0)
                continue;

            c.allowcode = code;
            e181leavecode();
            if (e.leaveline)
                e.curflag = e.lineusdflag;
            if (!ordinaryRun(c)) {
                LinesRegisters& l = linesregs();
                const PayRun& r = payrun();
                if (code == r.bonuscode || (c.bothmode && code == r.usdbonuscode)) {
                    l.linecode = code;
                    l.lineamount = e.curamount;
                    l.linequantity = e.curqty;
                    addseparateallowance();
                    // The pay-master row marks an employee paid a separate allowance in either currency.
                    if (l.lineamount != 0)
                        e.sepbonusmark = QStringLiteral("Y");
                }
            } else {
                const bool autoCode = is(c.p7flag4, "Y")
                                      && (code == c.p7acode1 || code == c.p7acode2 || code == c.p7acode3 || code == c.p7acode4);
                const double rate = codeRate(code);
                if (autoCode) {
                    // taken unchanged
                } else if (typeIn(e.curtype, "OUCDLR")) {
                    allowancerate();
                    // A leave line is paid at the leave rate times its days, whatever amount it
                    // carried: the line kept for the period (which the pay update posts to the
                    // history) holds what was paid, in its own currency: a line at the US$ leave
                    // rate alone its US$ amount, a line of both currencies its local part (its US$
                    // part goes to the line's US$ amount and the US$ twin code).
                    if (leavePay(e.curtype))
                        s.amount = (e.curusd == 0 || c.usdmode) ? e.curamount : (e.curzwg == 0 ? e.curusd : e.curzwg);
                } else if (rate > 0 && !is(e.curtype, "F") && (code != c.q1gcola || is(c.q1flag26, "N"))) {
                    allowancerate();
                } else if (code == 7) {
                    e.code7mark = QStringLiteral("Y");
                } else if (!typeIn(e.curtype, "IFMG")) {
                    e.curqty = 0;
                    s.quantity = 0;
                }
                // The days paid in lieu of leave (T1CILL, which the leave due of the periods to come
                // takes off) are those of a cash-in-lieu line alone: the days of a leave-pay line
                // (types "L" and "I") come off as the leave-pay transaction the leave due writes for
                // the period, and counted here as well they would come off twice.
                if (typeIn(e.curtype, "C"))
                    e.cashlieudays += e.curqty;
                if (typeIn(e.curtype, "PR"))
                    e.periodbackpay += e.curamount;
                if (e.curamount == 0 && e.curusd == 0 && e.curqty == 0) {
                    emptySlot(i);
                    ++e.linenumber;
                    continue;
                }
                splitline();
                if (!finalFds(c))
                    addToTotals();
            }
            const PayRun& r = payrun();
            if (ordinaryRun(c)) {
                if (paysLeft(c))
                    slottotals();
            } else if (code == r.bonuscode || (c.bothmode && code == r.usdbonuscode)) {
                slottotals();
            }
        }
    }

    if (!fds)
        periodtotals();

    if (c.c2otimehd != c.c2timehd) {
        if (is(c.c2otimehd, "D"))
            e.timefromlines *= c.c2hpday;
        else if (c.c2hpday != 0)
            e.timefromlines /= c.c2hpday;
    }
    e.m3nettime = fds ? 0 : cents((long double)c.c2normaltime + e.timefromlines);

    if (ordinaryRun(c) && paysLeft(c) && c.m1days > 0 && !fds
        && (is(c.p7flag62, "Y") || is(paygen().usdslip, "Y") || c.mixmode))
        addshorttime();
}

void clearlines()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    e.earnlines = {};
    e.ot1amt = e.ot1hours = e.ot2amt = e.ot2hours = e.transportamt = e.housingamt = e.autoallow1 = e.autoallow2 = 0;
    e.p2rtgsallow = e.p2nstirreg = e.p2ben = e.p2bonus = e.p2irreg = e.p2rtgsirreg = e.p2nstallow = 0;
    e.t1allows = e.t1usdallows = e.t1nstben = e.usdregben = e.usdregearn = e.usdirregearn = e.usdregallow = 0;
    e.usdgrossearn = e.usdshare1 = e.usdshare2 = 0;
    e.m3backpaysal = e.m3usbackpay = e.m3regzwlallow = e.m3regusdallow = e.m3regbothallow = 0;
    e.pcentben = e.pcentearn = e.usdearnfigure = e.zwgearnfigure = 0;
    e.usdbonus = e.zwgbonus = e.severance = e.severancezwg = e.severanceother = e.usdirregsever = 0;
    e.usdbonuspart = e.usdirregbonus = 0;
    e.teachfees = e.p5cashallow = e.forecastben = e.regzwgallow = e.bothregzwgallow = e.zwgtotal = 0;
    e.usdgross = e.separateamt = 0;
    // the separate allowance lines of the employee start afresh too
    LinesRegisters& l = linesregs();
    l.zwgseptotal = l.usdseptotal = l.bonusamt = l.usdbonusamt = l.periodgross = l.sepamt1 = l.sepamt2 = 0;
    l.usdsepfigures = l.splitzwgtotal = l.splitusdtotal = 0;
    l.seppaid = QStringLiteral("N");
    if (!is(c.p7flag119, "N") && c.p7catallow > 0 && !c.m1cat.trimmed().isEmpty())
        f232catallow();
}

void allowancerate()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const QString t = e.curtype;
    const double qty = e.curqty;
    if (leavePay(t)) {
        // leave days at the leave rate; a two-currency leave line gets both parts
        double zwg = 0, usd = 0;
        if (c.usdmode) {
            usd = cents((long double)qty * (e.usdleaverate > 0 ? e.usdleaverate : c.m1lrate));
        } else if (c.pcentmode && (is(c.q1flag34, "N") || is(c.q1flag34, "U"))) {
            // A percentage of the gross in US$, the days worth their share of each part of his pay,
            // paid all in local currency (the US$ part at the period's rate) or all in US$ (the
            // local part, if any, at the period's rate), as Currency Flags' leave rate says.
            const long double cross = c.c3crossrate;
            if (is(c.q1flag34, "N"))
                zwg = cents((long double)qty * c.m1lrate) + cents((long double)qty * e.usdleaverate * cross);
            else
                usd = cents((long double)qty * e.usdleaverate) + (cross > 0 ? cents((long double)qty * c.m1lrate / cross) : 0);
        } else {
            zwg = cents((long double)qty * c.m1lrate);
            if (e.leaveusd)
                usd = cents((long double)qty * e.usdleaverate);
        }
        e.curzwg = zwg;
        e.curusd = usd;
        if (c.usdmode) {
            e.curamount = e.curvalue = usd;
        } else if (usd == 0) {
            e.curamount = e.curvalue = zwg;
            if (is(paygen().paycurrency, "U") && c.c3crossrate > 0)
                e.curvalue = cents((long double)zwg / c.c3crossrate);
        } else {
            e.curvalue = valueOf(zwg, usd);
            e.curamount = e.curvalue;
        }
        e.curvalued = true;
        return;
    }
    if (is(t, "O")) {
        c.allowcode = e.curcode;
        d194overtimerates();
        const long double mult = codeRate(e.curcode) > 0 ? codeRate(e.curcode) : 1;
        // The two overtime rates are worked only for pay in US$, in both currencies or by a
        // sector's own rates; anyone else has his overtime at the in-house rate per overtime unit.
        const bool ownrates = c.usdmode || c.bothmode || c.farmusd || is(c.q1flag57, "Y") || c.secmin
                              || (c.secagr && c.farm2025 && !is(e.curflag, "B"));
        const double zwgrate = ownrates ? e.zwgotrate : c.hperate;
        e.curzwg = cents((long double)qty * mult * zwgrate);
        e.curusd = c.zwgonly ? 0 : cents((long double)qty * mult * e.usdotrate);
        e.curamount = c.usdmode ? e.curusd : (is(e.curflag, "B") ? e.curzwg + e.curusd : e.curzwg);
        if (is(e.curflag, "Y") && !c.zwgonly)
            e.curamount = e.curusd;
        e.timefromlines += qty;
        return;
    }
    if (typeIn(t, "DU")) {
        const double rate = c.usdmode || (is(e.curflag, "Y") && !c.zwgonly) ? c.m1nstrate : c.m1rate;
        e.curamount = cents((long double)qty * rate);
        return;
    }
    e.curamount = cents((long double)qty * codeRate(e.curcode));
}

void splitline()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    const QString t = e.curtype;
    const QString flag = e.curflag;
    const double amount = e.curamount;

    if (!(leavePay(t) && e.curvalued)) {
        if (typeIn(t, "OG") && is(flag, "B") && !c.pcentmode) {
            e.p2rtgsallow += e.curzwg;
            e.curvalue = (c.c3crossrate > 0 ? cents((long double)e.curzwg / c.c3crossrate) : e.curzwg) + e.curusd;
            e.curvalued = true;
        } else {
            e.curusd = 0;
            e.curzwg = amount;
            e.curvalued = false;
            if (c.zwgonly) {
                e.curvalue = amount;
                e.curvalued = true;
            } else if (c.pcentmode) {
                const SplitLine s = pcentsplitline(amount, t, flag);
                e.curzwg = s.zwg;
                e.curusd = s.usd;
                e.curvalue = s.value;
                e.curvalued = true;
                controls().emp.lastsplitusd = s.usd;
            } else if (c.usdmode || (is(flag, "Y") && c.bothmode && is(g.usdpaye, "Y"))) {
                e.curusd = amount;
                e.curzwg = 0;
                e.curvalue = amount;
                e.curvalued = true;
            }
        }
    }
    if (e.curusd == 0) {
        if (is(t, "B") || (regular(e.curcode) && !typeIn(t, "NX")))
            e.p2rtgsallow += amount;
        if (!e.curvalued && c.c3crossrate > 0 && is(g.paycurrency, "U")) {
            e.curvalue = amount / c.c3crossrate;
            e.curvalued = true;
        }
        if (!e.curvalued) {
            e.curvalue = amount;
            e.curvalued = true;
        }
        return;
    }
    const double usd = e.curusd;
    const bool reg = regular(e.curcode);
    const bool ordinary = ordinaryRun(c);
    if (typeIn(t, "BE")) {
        e.t1nstben += usd;
        if (reg) {
            e.p2nstirreg += usd;
            e.usdregben += usd;
        }
    } else if (c.usdmode) {
        if (reg && ordinary) {
            e.usdregearn += usd;
            if (!is(t, "X"))
                e.usdregallow += usd;
        } else {
            e.usdirregearn += usd;
            if (is(t, "S"))
                e.usdirregsever += usd;
            if (!is(t, "X"))
                e.p2nstirreg += usd;
        }
        e.usdgrossearn += usd;
    } else if ((c.bothmode || c.pcentmode || is(c.q1flag57, "Y")) && ordinary) {
        if (is(t, "X")) {
            e.usdbonuspart += usd;
            if (!reg)
                e.usdirregbonus += usd;
        }
        if (reg) {
            if (!is(t, "X"))
                e.usdregallow += usd;
            e.usdregearn += usd;
        } else {
            e.usdirregearn += usd;
            if (is(t, "S"))
                e.usdirregsever += usd;
            if (!is(t, "X"))
                e.p2nstirreg += usd;
        }
        e.usdgrossearn += usd;
        if (c.pcentmode && is(codeText(c.allowreg, e.curcode), "Y") && !is(flag, "J") && !is(t, "N"))
            e.p2rtgsallow += e.curzwg;
    }
    if (!typeIn(t, "NSX") && reg && is(g.paycurrency, "U")) {
        e.usdshare1 += usd;
        e.usdshare2 += usd;
    }
}

void slottotals()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const int code = e.curcode;
    if (code == c.q1otime1) {
        e.ot1amt += e.curamount;
        e.ot1hours += e.curqty;
    } else if (code == c.q1otime2) {
        e.ot2amt += e.curamount;
        e.ot2hours += e.curqty;
    }
    if (code == 6)
        e.transportamt += e.curamount;
    if (code == 14)
        e.housingamt += e.curamount;
    if (code == c.p7acode1)
        e.autoallow1 += e.curamount;
    if (code == c.p7acode2)
        e.autoallow2 += e.curamount;
    if (e.curamount != 0 || e.curusd != 0)
        addearningsline();
}

void addearningsline()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const int code = e.curcode;
    const QString t = e.curtype;
    const QString flag = e.curflag;
    ++e.linenumber;
    const int n = e.linenumber;
    const QString desc = codeText(c.allowdesc, code);
    const QString shortdesc = desc.left(12);
    if (n >= 1 && n <= 20) {
        PayEmployee::EarnLine& l = e.earnlines[size_t(n)];
        l.code = code;
        l.amount = e.curamount;
        l.quantity = e.curqty;
        l.zwg = e.curzwg;
        l.usd = e.curusd;
        l.shortdesc = shortdesc;
        l.desc = ((c.bothmode || c.pcentmode) && n > 10 && e.curqty != 0) ? shortdesc : desc;
        l.type = t;
    }
    if (e.curslot >= 1 && e.curslot <= 20) {
        e.earnslots[size_t(e.curslot)].zwgtwin = e.curzwg;
        e.earnslots[size_t(e.curslot)].usdtwin = e.curusd;
    }
    if (n > 10 && !is(c.p7flag68, "T")) {
        // line 10 of the payslip gathers the lines that do not fit; a blank line 10 takes the line
        // instead of losing it
        PayEmployee::EarnLine& ten = e.earnlines[10];
        ten.amount += e.curzwg != 0 ? e.curzwg : e.curusd;
        ten.desc = kOtherIncome;
        ten.shortdesc = kOtherIncome;
    }
    if (c.pcentmode && code > 180) {
        dialogs().message(kRerunBelow181);
        payrun().controlsleftout << c.m1number + QStringLiteral(" code ") + QString::number(code) + QStringLiteral(" amount ")
                                        + QString::number(e.curamount, 'f', 2);
        return;
    }
    const int pi = c.pptindex;
    const int cc = companycolumn();
    const bool anyAmount = e.curamount != 0 || e.curusd != 0;
    if ((code >= 1 && code <= 100) || (code >= 121 && code <= 180) || (code >= 221 && code <= 407 && anyAmount)) {
        const bool usdPart = (is(c.p7flag122, "E") && is(flag, "Y") && !e.leaveline)
                             || (c.usdmode && is(c.q1flag1, "Y") && pi >= 1 && pi <= Context::kMaxPptEntries
                                 && is(c.ppttable[size_t(pi)].pptselectnst.trimmed(), "Y"));
        for (int col : {pi, cc}) {
            CodeTotal& ct = codetotal(code, col);
            ct.aamt += e.curamount;
            if (e.curamount != 0) {
                ct.aqty += e.curqty;
                ct.anum += 1;
            }
            if (usdPart)
                ct.ausd += e.curamount;
            if (col == cc && cc == pi)
                break;
        }
    }
    const bool twin = e.curusd != 0 && code <= 220
                      && ((c.pcentmode && !is(t, "C") && is(flag, "Y")) || (c.pcentmode && is(c.q1flag34, "Y") && leavePay(t))
                          || (is(flag, "B") && is(c.p7flag122, "E")) || (e.leaveline && e.leaveusd));
    if (twin) {
        const int twincode = code + 220;
        // The code tables in memory give a twin its code's type whether or not the twin is on file:
        // only its description, or its row, says it is there. Without the row the pay update books
        // the US$ part under a code that is no US$ code.
        const bool onfile = !codeText(c.allowdesc, twincode).isEmpty()
                            || payhelp::db().scalar(QStringLiteral("select count(*) from qvallow where a1comp = ? and a1allow = ?"), {c.c2comp, twincode})
                                       .toInt()
                                   > 0;
        if (!onfile) {
            c.backpaybase = code;
            f99newballow();
        }
        for (int col : {pi, cc}) {
            CodeTotal& ct = codetotal(twincode, col);
            ct.aamt += e.curusd;
            ct.aqty += e.curqty;
            ct.anum += 1;
            ct.ausd += e.curusd;
            if (col == cc && cc == pi)
                break;
        }
    }
}

} // namespace qv
