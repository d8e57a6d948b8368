// The old pay generation's money record read and the employee's current deductions: the standing
// amounts of QVMONEY taken as the company's automatic switches allow, and the deduction slots of
// the period tested, split between the currencies and added into the totals.
#include "payroll/oldpay/oldpaygen.h"

#include "codes/dedncodes.h"
#include "codes/medicalaid.h"
#include "common/amounts.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "payroll/records/moneyrecord.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"

#include <QSqlQuery>

namespace qv::oldpay {

namespace {

using oldhelp::is;
using payhelp::at;

// Pay of the period: a salary in either currency, or an earnings line with an amount.
bool hasPayThisPeriod()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    if (c.m1days != 0 && (c.m1salary != 0 || c.m1nstsal != 0))
        return true;
    for (int i = 1; i <= 20; ++i)
        if (e.earnslots[size_t(i)].amount != 0)
            return true;
    return false;
}

} // namespace

// ---- the money record -----------------------------------------------------------------------------

void readmoney()
{
    Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    OldWork& w = oldwork();
    // His own row, or none: never the row another employee left the table on.
    const bool row = locatemoney();
    Table& t = dm().qvmoneytbl.ensureOpen();
    auto amt = [&t, row](const char* f) -> long double { return row ? (long double)t.field(f).asFloat() : 0.0L; };
    auto text = [&t, row](const char* f) { return row ? t.field(f).asString().trimmed() : QString(); };
    const bool finalfds = is(c.c3finalfds, "Y");
    const bool ordinary = is(c.c2f6, "N") && !finalfds;

    const QString autopen = g.m1autopen.trimmed();
    if (is(c.c2autopension, "N") || autopen == QLatin1String("1") || autopen == QLatin1String("Y")) {
        e.m2pensione = amt("m2pensione");
        e.m2pensionc = amt("m2pensionc");
        e.m2penue = amt("m2penue");
        e.m2penuc = amt("m2penuc");
    }
    if (is(c.q1flag72, "N")) {
        e.m2penpcent = amt("m2penpcent");
        if (e.m2penpcent == 0)
            e.m2penpcent = c.c2pense;
    }
    if (is(c.c2autonssa, "N") || is(c.m1nssafl, "A")) {
        e.m2nssae = amt("m2nssae");
        e.m2nssac = amt("m2nssac");
        e.m2nssaue = amt("m2nssaue");
        e.m2nssauc = amt("m2nssauc");
        e.m2rtnssae = e.m2nssae;
    }
    if (is(c.c2autopension, "N") || autopen == QLatin1String("2") || autopen == QLatin1String("Y")) {
        e.m2gratuity = amt("m2gratuity");
        e.m2taxable = amt("m2taxable");
        // The second fund as it stands: the pension rule keeps typed amounts.
        e.pension2e = e.m2gratuity;
        e.pension2c = e.m2taxable;
    }
    if (!is(c.c2autonec, "Y") && !is(c.c2autonec, "Z")) {
        e.m2nece = amt("m2nece");
        e.m2necc = amt("m2necc");
        e.m2usdnece = amt("m2usdnece");
        e.m2usdnecc = amt("m2usdnecc");
    }
    // Medical aid: another employee's amounts never stay.
    c.m2medaide = c.m2medaidc = c.m2medaiddep = c.m2nstmedaide = c.m2nstmedaidc = c.m2umedaiddep = 0;
    if (ordinary) {
        if (g.m1paymedaid == QLatin1String("A") && !is(c.c2automedaid, "Z")) {
            if (row)
                f108medaidmoney();
        } else if (is(c.c2automedaid, "Y") && g.m1paymedaid == QLatin1String("Y")) {
            schememedaid();
        }
    }
    w.medaiddedn = (long double)c.m2medaide + c.m2medaiddep;
    w.usdmedaiddedn = (long double)c.m2nstmedaide + c.m2umedaiddep;
    w.medaidtotal = (long double)c.m2medaide + c.m2medaidc + c.m2medaiddep;

    const bool directive = !is(c.m1taxind, "A") && !is(c.m1taxind, "E");
    e.m2taxamt = directive ? amt("m2taxamt") : 0;
    e.m2nsttaxamt = directive ? amt("m2nsttaxamt") : 0;
    e.m2savings = amt("m2savings");
    // Union dues read only for a member: a non-member never pays the previous employee's.
    e.m2union = e.m2usdunion = e.m2zunionb = e.m2uunionb = 0;
    if (!is(c.m1unionfl, "N")) {
        e.m2union = amt("m2union");
        e.m2zunionb = amt("m2zunionb");
        if (c.bothmode) {
            e.m2usdunion = amt("m2usdunion");
            e.m2uunionb = amt("m2uunionb");
        }
    }

    // Rounding and negative pay brought forward are settled out of this period's pay: an employee
    // with no pay at all keeps them for a period that has some.
    const bool pay = hasPayThisPeriod();
    e.m2roundbf = amt("m2roundbf");
    e.m2uroundbf = amt("m2uroundbf");
    if (!is(c.c2f6, "N") || !pay) {
        e.m2roundbf = e.m2uroundbf = 0;
    } else if (c.bothmode && !(is(e.usdearn, "Y") || c.m1nstsal != 0)) {
        e.m2uroundbf = 0;
    } else if (c.bothmode && !w.ytda.localincome && !is(c.periodmode, "A")) {
        // Both currencies without local pay earlier in the year: nothing local to settle it from.
        // Paid locally only, his rounding is always settled from this pay.
        e.m2roundbf = 0;
    }
    w.roundbf = e.m2roundbf;
    if (c.c2period > 1 && is(c.periodmode, "A")) {
        const QString prev = at(c.periodcurrency, c.c2period - 1).trimmed();
        if (prev != QLatin1String("A") && prev != QLatin1String("N"))
            w.roundbf = 0;
    }
    e.m2negbf = pay ? amt("m2negbf") : 0;
    e.m2nstnegbf = pay ? amt("m2nstnegbf") : 0;
    w.negallow = 0;

    e.m2lveallow = amt("m2lveallow");
    e.m2lveperiods = row ? t.field("m2lveperiods").asInteger() : 0;
    e.m2lvebf = amt("m2lvebf");
    e.m2lvedue = amt("m2lvedue");
    e.m2lvetaken = amt("m2lvetaken");
    e.m2fune = amt("m2fune");
    e.m2func = amt("m2func");
    // The union he belongs to: the second only when he chose it and the company has one, else the
    // first. The union dues are worked out for that union, so a member who never chose one (an
    // empty choice) pays the first union's dues.
    w.whichunion = (text("m2whichunion") == QLatin1String("B") && !is(c.q1flag75, "N")) ? QStringLiteral("B") : QStringLiteral("A");
    e.m2whichunion = w.whichunion;
    if (c.usdmode && e.m2nstnegbf != 0) {
        e.m2negbf += e.m2nstnegbf;
        e.m2nstnegbf = 0;
    }
    w.periodscovered = e.m2lveperiods + 1;
    if (finalfds)
        w.paysleftfigure = 0;
    else if (e.m2lveperiods >= c.c2pdaysleft)
        w.paysleftfigure = 1;
    else if (w.m3stqty != 0 && w.m3stqty == (long double)c.m1days)
        w.paysleftfigure = 1;
    else
        w.paysleftfigure = c.c2pdaysleft - e.m2lveperiods;
    if (!ordinary)
        e.m2lveallow = 0;
}

// ---- current deductions ---------------------------------------------------------------------------

bool dednTakenThisWeek(const QString& c2paid, int codeweek, int currentweek, const QString& clear, bool monthendrun)
{
    if (c2paid.trimmed() == QLatin1String("M"))
        return true;
    if (codeweek > 0 && codeweek != currentweek)
        return false;
    if (clear.trimmed() == QLatin1String("M") && !monthendrun)
        return false;
    if (clear.trimmed() == QLatin1String("U") && monthendrun)
        return false;
    return true;
}

DednSplit dednSplitOf(long double amount, long double nstpcent, long double crossrate)
{
    DednSplit s;
    s.usd = b10cents(amount * nstpcent / 100);
    s.local = b10cents((amount - s.usd) * crossrate);
    return s;
}

void currentdeductions()
{
    const Context& c = ctx();
    // The loan interest line is the run's own (loanlines): a row of the interest code left by an
    // earlier run of the period (pay generation keeps its interest line as a deduction row) is not
    // taken again beside it.
    if (is(c.c2f6, "N") && is(c.c3finalfds, "N") && is(c.p7flag106, "Y") && c.p7intdedncode > 0)
        for (PayEmployee::DednSlot& s : payemp().dednslots)
            if (s.code == c.p7intdedncode)
                s = PayEmployee::DednSlot{};
    deductionslots();
    if (is(c.c2f6, "N") && is(c.c3finalfds, "N"))
        loanlines();
}

int usdtwincode(int code)
{
    Context& c = ctx();
    const int twin = code + 120;
    if (twin < 0 || twin >= int(c.dedntype.size()))
        return twin;
    Database& db = dm().ibquorin;
    QSqlQuery own = db.exec(QStringLiteral("select d1desc, d1short, d1type, d1clear from qvdedn where d1comp = ? and d1dedn = ?"),
                            {c.c2comp, code});
    const bool hasown = own.next();
    const QString desc = QStringLiteral("US$ ") + (hasown ? own.value(0).toString().trimmed() : at(c.dedndesc, code).trimmed());
    const QString shortdesc = hasown ? own.value(1).toString().trimmed() : at(c.dednshort, code);
    const QString type = hasown ? own.value(2).toString().trimmed() : at(c.dedntype, code);
    const QString clear = hasown ? own.value(3).toString().trimmed() : oldrun().dednclear[size_t(code)];
    QSqlQuery q = db.exec(QStringLiteral("select count(*) from qvdedn where d1comp = ? and d1dedn = ?"), {c.c2comp, twin});
    if (q.next() && q.value(0).toInt() == 0) {
        const int savedcode = c.dedncode;
        const QString savedtype = c.d1type, saveddesc = c.d1desc, savedclear = c.d1clear, savedshort = c.d1short,
                      savedusd = c.usdflag;
        const double savedpercent = c.d1percent;
        c.dedncode = twin;
        c.d1type = type;
        c.d1desc = desc;
        c.d1clear = clear;
        c.d1short = shortdesc;
        c.usdflag = QStringLiteral("Y");
        c.d1percent = 0;
        c33writededn(false);
        c.dedncode = savedcode;
        c.d1type = savedtype;
        c.d1desc = saveddesc;
        c.d1clear = savedclear;
        c.d1short = savedshort;
        c.usdflag = savedusd;
        c.d1percent = savedpercent;
    }
    c.dedntype[size_t(twin)] = type;
    c.dednusd[size_t(twin)] = QStringLiteral("Y");
    c.dedncodetext[size_t(twin)] = QString::number(twin);
    c.dedndesc[size_t(twin)] = desc;
    c.dednshort[size_t(twin)] = shortdesc;
    oldrun().dednclear[size_t(twin)] = clear;
    return twin;
}

void deductionslots()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    OldWork& w = oldwork();
    OldPayRun& r = oldrun();
    e.m2roundbf = double(b10cents(e.m2roundbf));
    for (int i = 1; i <= 20; ++i) {
        w.stageamt[size_t(i)] = e.dednslots[size_t(i)].amount;
        w.stagecode[size_t(i)] = e.dednslots[size_t(i)].code;
        w.dednslotdesc[size_t(i)].clear();
    }
    w.cashpaid = 0;
    const bool ordinary = is(c.c2f6, "N") && !is(c.c3finalfds, "Y");
    const bool monthendrun = is(c.c2monthend, "Y");
    // The slots of the period as loaded: the US$ part of a split deduction is put in a slot of its
    // own, which is never walked again (split once more it would be deducted again).
    std::array<bool, 21> loaded{};
    for (int i = 1; i <= 20; ++i)
        loaded[size_t(i)] = e.dednslots[size_t(i)].code != 0;
    for (int i = 1; i <= 20; ++i) {
        if (!loaded[size_t(i)])
            continue;
        PayEmployee::DednSlot& slot = e.dednslots[size_t(i)];
        const int code = slot.code;
        c.seqno = i;
        if ((code == 94 && is(c.m1unionfl, "N")) || ((code == 90 || code == 88) && is(c.m1penfl, "N"))) {
            f243zeroisededn();
            continue;
        }
        if (code < 1 || code > 190)
            continue;
        const int week = code < int(r.dednclass.size()) ? r.dednclass[size_t(code)] : 0;
        if (!dednTakenThisWeek(c.c2paid, week, r.weekofmonth, r.dednclear[size_t(code)], monthendrun)) {
            f243zeroisededn();
            continue;
        }
        long double amount = slot.amount;
        if (amount == 0)
            continue;
        const QString type = at(c.dedntype, code).trimmed();
        const QString usd = at(c.dednusd, code).trimmed();
        // Totals by type.
        if (type == QLatin1String("M")) {
            (usd == QLatin1String("Y") ? w.usdmedaid : w.localmedaid) += amount;
        } else if (type == QLatin1String("B")) {
            if (usd == QLatin1String("Y")) {
                w.necdeductible += amount;
                w.othernec += amount;
            } else {
                w.localbeforetax += amount;
            }
        } else if ((type == QLatin1String("P") || type == QLatin1String("N")) && usd == QLatin1String("N")) {
            w.pensiontype += amount;
        }
        if (type == QLatin1String("C")) {
            w.cashpaid += amount;
            r.cashadvances += amount;
        }
        // Currency.
        const bool split = c.pcentmode && usd == QLatin1String("B");
        DednSplit parts;
        if (!split) {
            if (usd == QLatin1String("Y") || (!c.bothmode && !c.pcentmode && is(c.q1flag57, "Y")))
                w.usdotherdedns += amount;
            else
                w.localotherdedns += amount;
        } else {
            parts = dednSplitOf(amount, c.p7nstamt, c.c3crossrate);
            w.localotherdedns += parts.local;
            w.totaldedns += parts.local;
            c.dedncode = code;
            c.rowamount = double(parts.usd);
            e.dednpcent = 0;
            f242newdedn();
            w.usdotherdedns += parts.usd;
            amount = parts.usd;
        }
        w.totaldedns += amount;
        // The pay point's code totals.
        const bool counted = (code >= 1 && code <= 100) || code == 114 || (code >= 141 && code <= 190);
        if (!ordinary || c.c2pdaysleft <= 0 || !counted)
            continue;
        if (!split) {
            const bool usdtotals =
                usd != QLatin1String("N")
                && (c.bothmode || c.pcentmode || (c.usdmode && is(c.q1flag1, "Y") && is(c.p1selectnst, "Y")));
            for (int place : {r.pptindex, r.totalpptindex}) {
                adddedntotal(place, code, amount, 0, 1, code != 96 && code != 116);
                if (usdtotals)
                    adddedntotal(place, code, 0, amount, 0, code != 116);
            }
        } else {
            // A split deduction: its local part under its own code, its US$ part under the twin
            // code, each counted once in the pay point's deductions of its currency.
            const int twin = usdtwincode(code);
            for (int place : {r.pptindex, r.totalpptindex}) {
                adddedntotal(place, code, parts.local, 0, 1, true);
                adddedntotal(place, twin, parts.usd, parts.usd, 1, false);
                if (place >= 1 && size_t(place) < r.pptusddedns.size())
                    r.pptusddedns[size_t(place)] += parts.usd;
            }
        }
    }
}

} // namespace qv::oldpay
