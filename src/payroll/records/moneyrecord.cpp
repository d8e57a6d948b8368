/*
 * Fills the pay registers of the employee in hand from the row in qvmoneytbl and works out the
 * figures that hang on it: amounts carried forward, medical aid shares, leave, the deductions
 * taken off before tax and the pension cap. The results go to payemp() and ctx(), which the
 * functions share instead of passing values. locatemoney has to place the cursor before readmoney,
 * which runs the currency conversion and the medical aid scheme itself. readleavedue then replaces
 * the leave figures readmoney took from the row, and taxabledeductions relies on the carried pay,
 * pension and period counts readmoney left.
 */
#include "payroll/records/moneyrecord.h"

#include "codes/medicalaid.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/contextservices.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/leavedue.h"
#include "payroll/calc/nssa.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/rundates.h"

namespace qv {

namespace {

using payhelp::trimmedIs;
using payhelp::isNo;
bool ordinaryPeriod() { return isNo(ctx().c3finalfds); }
// Any c2f6 value that isNo does not accept makes the run a separate one.
bool separateRun() { return !isNo(ctx().c2f6); }
bool yes(const QString& s) { return s == QLatin1String("Y"); }

// The currency mode of the period before the current one (for period 1 the previous year's last
// company-total row, loaded by the run checks).
QString previousMode()
{
    const Context& c = ctx();
    if (c.c2period <= 1)
        return c.c7usenostra.trimmed();
    // periodcurrency is indexed by period number, so period 5 reads slot 4. A period beyond the
    // list gives an empty mode, which readmoney counts as neither "A" nor "N".
    const int p = c.c2period - 1;
    return p < int(c.periodcurrency.size()) ? c.periodcurrency[size_t(p)].trimmed() : QString();
}

// Which currencies the employee's salary pays him in this period: none without days or salary
// (such an employee is left out of the run), US$ and the local currency apart when paid in both,
// both parts of a salary split by percentage, else the one currency of his pay.
void salaryCurrencies(bool& usd, bool& zwg)
{
    const Context& c = ctx();
    usd = zwg = false;
    if (c.m1days == 0)
        return;
    // The order of the tests matters: paying in both currencies wins over the percentage split,
    // and only then is a single currency chosen. In the single-currency cases either salary field
    // counts, so an amount held only in m1nstsal still marks the employee as paid.
    if (c.bothmode) {
        usd = c.m1nstsal != 0;
        zwg = c.m1salary != 0;
    } else if (c.pcentmode) {
        usd = zwg = c.m1salary != 0;
    } else if (c.usdmode || trimmedIs(c.q1flag57, "Y")) {
        usd = c.m1salary != 0 || c.m1nstsal != 0;
    } else {
        zwg = c.m1salary != 0 || c.m1nstsal != 0;
    }
}

} // namespace

bool locatemoney()
{
    const Context& c = ctx();
    Table& t = dm().qvmoneytbl.ensureOpen();
    return t.locate(QStringLiteral("m2comp;m2number"), {c.c2comp, c.m1number});
}

void readmoney()
{
    Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    Table& t = dm().qvmoneytbl.ensureOpen();
    // The row is read wherever the cursor stands. At the end of the table every amount reads as 0
    // and every text as empty, so the rest of the function needs no separate path for an employee
    // without a row.
    const bool row = !t.eof();
    auto amt = [&t, row](const char* f) -> long double { return row ? (long double)t.field(f).asFloat() : 0.0L; };
    auto text = [&t, row](const char* f) { return row ? t.field(f).asString().trimmed() : QString(); };

    const QString autopen = g.m1autopen.trimmed();
    // "1" opens the first pension fund to typed amounts, "2" the second (further down) and "Y"
    // both; a company setting of "N" opens both for everyone. When a block is not entered, its
    // registers keep what payemp() already held.
    if (trimmedIs(c.c2autopension, "N") || autopen == QLatin1String("1") || autopen == QLatin1String("Y")) {
        e.m2pensione = amt("m2pensione");
        e.m2pensionc = amt("m2pensionc");
        e.m2penue = amt("m2penue");
        e.m2penuc = amt("m2penuc");
    }
    if (trimmedIs(c.q1flag72, "N")) {
        e.m2penpcent = amt("m2penpcent");
        // A percentage of 0 in the row means none was given, so the company's c2pense applies; an
        // employee cannot be set to 0 percent through this field.
        if (e.m2penpcent == 0)
            e.m2penpcent = c.c2pense;
    }
    if (trimmedIs(c.c2autonssa, "N") || trimmedIs(c.m1nssafl, "A")) {
        e.m2nssae = amt("m2nssae");
        e.m2nssac = amt("m2nssac");
        e.m2nssaue = amt("m2nssaue");
        e.m2nssauc = amt("m2nssauc");
    }
    if (trimmedIs(c.c2autopension, "N") || autopen == QLatin1String("2") || autopen == QLatin1String("Y")) {
        e.m2gratuity = amt("m2gratuity");
        e.m2taxable = amt("m2taxable");
        // The second fund as it stands: the pension rule keeps typed amounts.
        e.pension2e = e.m2gratuity;
        e.pension2c = e.m2taxable;
    }
    // Only settings other than "Y" and "Z" take the NEC amounts from the row; under those two the
    // registers are left alone.
    if (!trimmedIs(c.c2autonec, "Y") && !trimmedIs(c.c2autonec, "Z")) {
        e.m2nece = amt("m2nece");
        e.m2necc = amt("m2necc");
        e.m2usdnece = amt("m2usdnece");
        e.m2usdnecc = amt("m2usdnecc");
    }

    // Medical aid: nothing carried over from the employee before.
    c.m2medaide = c.m2medaidc = c.m2medaiddep = c.m2nstmedaide = c.m2nstmedaidc = c.m2umedaiddep = 0;
    // In a final or separate run the six amounts stay at 0. Otherwise "A" takes the amounts
    // through f108medaidmoney, which needs a row, while "Y" works them from the scheme tables and
    // needs none, provided the company setting is "Y" too.
    if (ordinaryPeriod() && !separateRun()) {
        if (g.m1paymedaid == QLatin1String("A") && !trimmedIs(c.c2automedaid, "Z")) {
            if (row)
                f108medaidmoney();
        } else if (trimmedIs(c.c2automedaid, "Y") && g.m1paymedaid == QLatin1String("Y")) {
            medicalaidscheme();
        }
    }
    // The sums add the local and US$ registers without conversion. That holds together because
    // placeschemeshares fills one set only, leaving the other at 0.
    e.medaidemp = (long double)c.m2medaide + c.m2nstmedaide;
    e.medaidcomp = (long double)c.m2medaidc + c.m2nstmedaidc;
    e.medaidall = e.medaidemp + e.medaidcomp + c.m2medaiddep + c.m2umedaiddep;

    // A tax amount from the row counts only for a tax indicator other than "A" or "E"; for those
    // two it is forced to 0, so a leftover figure in the row has no effect.
    const bool directive = !trimmedIs(c.m1taxind, "A") && !trimmedIs(c.m1taxind, "E");
    e.m2taxamt = directive ? amt("m2taxamt") : 0;
    e.m2nsttaxamt = directive ? amt("m2nsttaxamt") : 0;

    e.m2savings = amt("m2savings");
    if (!trimmedIs(c.m1unionfl, "N")) {
        e.m2union = amt("m2union");
        if (c.bothmode)
            e.m2usdunion = amt("m2usdunion");
    }

    e.m2negbf = amt("m2negbf");
    e.m2nstnegbf = amt("m2nstnegbf");
    e.m2zwgadjust = amt("m2zwgadjust");
    e.m2usdadjust = amt("m2usdadjust");
    e.m2roundbf = amt("m2roundbf");
    e.m2uroundbf = amt("m2uroundbf");
    // Conversion must come before roundcarried is copied and before the clearing below, otherwise
    // the copy would hold the amount in the old currency units.
    convertcarried();
    e.roundcarried = e.m2roundbf;

    // When the previous period ran in a mode other than "A" or "N", the rounding to carry is the
    // one in m2uroundbf. It is moved, not copied, so that it cannot be taken into account twice.
    if (trimmedIs(c.p7flag122, "A")) {
        const QString prev = previousMode();
        if (prev != QLatin1String("A") && prev != QLatin1String("N")) {
            e.roundcarried = e.m2uroundbf;
            e.m2uroundbf = 0;
        }
    }

    // The salary is pay of the period as much as an earnings line is: a salary-only employee keeps
    // the negative pay and rounding carried to him, and has them taken off this pay.
    bool usdsalary = false, zwgsalary = false;
    salaryCurrencies(usdsalary, zwgsalary);
    const bool usdlines = yes(e.usdearn) || usdsalary, zwglines = yes(e.zwgearn) || zwgsalary;
    // Only the first matching case applies. Without any pay both negative pay and rounding are
    // dropped; a final period drops negative pay but keeps rounding. When two currencies are in
    // play, each negative amount survives only if there is pay in its own currency to take it
    // from.
    if (!yes(e.anyearn) && !usdsalary && !zwgsalary) {
        e.m2negbf = e.m2nstnegbf = 0;
        e.roundcarried = e.m2roundbf = e.m2uroundbf = 0;
    } else if (!ordinaryPeriod()) {
        e.m2negbf = e.m2nstnegbf = 0;
    } else if (c.bothmode || c.pcentmode) {
        if (!usdlines) e.m2nstnegbf = 0;
        if (!zwglines) e.m2negbf = 0;
    } else if (separateRun()) {
        // A separate run leaves the rounding out but still carries the negative pay.
        e.roundcarried = e.m2roundbf = e.m2uroundbf = 0;
    } else {
        if (!usdlines && !c.pcentmode)
            e.m2uroundbf = 0;
        // Local rounding is kept without local pay under "A" and in US$ mode, since roundcarried
        // may by then hold the amount moved over from m2uroundbf.
        if (!zwglines && !trimmedIs(c.p7flag122, "A") && !c.pcentmode && !c.usdmode)
            e.roundcarried = e.m2roundbf = 0;
    }

    e.m2lveallow = double(amt("m2lveallow"));
    e.m2lveperiods = row ? t.field("m2lveperiods").asInteger() : 0;
    // Leave paid in advance covers 0 to 5 periods; anything else is taken as none.
    if (e.m2lveperiods < 0 || e.m2lveperiods > 5)
        e.m2lveperiods = 0;
    e.m2lvebf = amt("m2lvebf");
    e.m2lvedue = amt("m2lvedue");
    e.m2lvetaken = amt("m2lvetaken");
    e.m2fune = amt("m2fune");
    e.m2func = amt("m2func");
    e.m2whichunion = (text("m2whichunion") == QLatin1String("B") && !trimmedIs(c.q1flag75, "N")) ? QStringLiteral("B")
                                                                                         : QStringLiteral("A");
    // In US$ mode there is one pay to recover from, so both negative amounts are joined in m2negbf
    // and the second is cleared. This follows the clearing above, so only amounts that survived it
    // are joined.
    if (c.usdmode) {
        e.m2negbf += e.m2nstnegbf;
        e.m2nstnegbf = 0;
    }
    // The current period plus those paid in advance: 2 advance periods make 3 periods now. With 5
    // pays left that leaves 3 remaining pays; with 5 advance periods and 3 pays left the result is
    // held at 1, so in an ordinary period it does not fall to 0 through advance leave.
    e.periodsnow = e.m2lveperiods + 1;
    if (!ordinaryPeriod())
        e.remainingpays = 0;
    else
        e.remainingpays = e.m2lveperiods < c.c2pdaysleft ? c.c2pdaysleft - e.m2lveperiods : 1;
    if (separateRun() || !ordinaryPeriod())
        e.m2lveallow = 0;
}

void convertcarried()
{
    // Restates carried local amounts when the previous period of 2024 was marked in periodprezig.
    // Period 1 is left alone, as is a previous period in mode "A". Running it twice on the same
    // registers would divide by the rate twice.
    const Context& c = ctx();
    PayEmployee& e = payemp();
    if (c.c2taxyear != 2024 || c.c2period <= 1)
        return;
    const int prev = c.c2period - 1;
    if (previousMode() == QLatin1String("A") || prev >= int(c.periodprezig.size()) || c.periodprezig[size_t(prev)] != QLatin1String("Y"))
        return;
    const long double rate = c.c3zigrate;
    if (rate <= 0)   // no rate: nothing can be converted
        return;
    if (e.m2roundbf != 0)
        e.m2roundbf = b10cents(e.m2roundbf / rate);
    e.m2negbf = b10cents(e.m2negbf / rate);
    // In US$ mode the rounding goes one step further, into US$. A carried 100000 at a rate of 2500
    // becomes 40, and at a cross rate of 20 adds 2 to m2uroundbf. Without a cross rate the amount
    // passes over one to one.
    if (c.usdmode && e.m2roundbf != 0) {
        const long double cross = c.c3crossrate > 0 ? c.c3crossrate : 1;
        e.m2uroundbf += b10cents(e.m2roundbf / cross);
        e.m2roundbf = 0;
    }
}

void normalleavedue()
{
    Context& c = ctx();
    PayRun& r = payrun();
    // The leave type in ctx() is shared, so another type may still be loaded. It is read again
    // only when it differs from "LE", with the old maximum cleared first.
    if (c.lvetype.trimmed() != QLatin1String("LE")) {
        c.lvetype = QStringLiteral("LE");
        c.lvemax = 0;
        d15rdlvetype();
    }
    // b100lvedue takes no arguments: these settings go in through payrun(), and the results come
    // back there for readleavedue to pick up.
    r.lvemode = QStringLiteral("M");
    r.lveyearmode = QStringLiteral("Y");
    r.lveaddallow = QStringLiteral("Y");
    b100lvedue();
}

void readleavedue()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    PayRun& r = payrun();
    // Normal leave, worked as the pay run works it; the leave figures of the money record are
    // the worked ones from here on.
    normalleavedue();
    // Leave taken is held as zero or a negative number, whichever sign the calculation gave.
    if (r.lvetaken > 0)
        r.lvetaken = -r.lvetaken;
    e.m2lvedue = r.lvedue;
    e.m2lvebf = r.lvebf;
    e.m2lvetaken = r.lvetaken;
    e.leavevalue = b10cents((long double)c.m1lrate * e.m2lvedue);
    leavetakenvalue();
    if (e.m2lveperiods < 0 || e.m2lveperiods > 5)
        e.m2lveperiods = 0;
    // Each call adds the employee to the count of his pay point and to the company column, so a
    // second call for the same employee counts him again. The test on idx prevents a double count
    // when his index is the company column itself.
    if (e.m2lveperiods > 0 && c.c2pdaysleft > 0) {
        PayRun& r = payrun();
        const int idx = c.pptindex, company = c.pptcount + 1;
        if (idx >= 1 && idx < int(r.pptoleave.size()))
            ++r.pptoleave[size_t(idx)];
        if (company >= 1 && company < int(r.pptoleave.size()) && company != idx)
            ++r.pptoleave[size_t(company)];
    }
}

const PayGen::Scheme* employeescheme(QString* schemecurr)
{
    Context& c = ctx();
    const PayGen& g = paygen();
    // f104locatemedaid gets the codes through ctx() and answers there in foundflag and schemecurr,
    // so both codes must be set before the call.
    c.medaidcode = g.m1medaid;
    c.m1mscheme = g.m1mscheme;
    f104locatemedaid();
    if (schemecurr)
        *schemecurr = c.foundflag == QLatin1String("Y") ? c.schemecurr.trimmed() : QString();

    const PayGen::MedAid* aid = nullptr;
    // With a single medical aid on the list it is used whatever code the employee has. Otherwise
    // codes are compared with all spaces removed, so "AB 1" matches "AB1".
    if (g.medaids.size() == 1) {
        aid = &g.medaids.front();
    } else {
        const QString want = QString(g.m1medaid).remove(QLatin1Char(' '));
        for (const PayGen::MedAid& a : g.medaids)
            if (QString(a.code).remove(QLatin1Char(' ')) == want) {
                aid = &a;
                break;
            }
    }
    if (!aid)
        return nullptr;
    // The pointer returned leads into the list held by paygen(), so it is good only while that
    // list stays unchanged. Null means that no medical aid or no scheme matched.
    for (const PayGen::Scheme& s : aid->schemes)
        if (s.code.trimmed() == g.m1mscheme.trimmed())
            return &s;
    return nullptr;
}

SchemeShares schemeShares(const PayGen::Scheme& scheme, const SchemeMembers& m, int maxdeps, double maxmedaid)
{
    long double emp = 0, comp = 0, deps = 0;
    if (m.self) {
        emp += scheme.self;
        comp += scheme.cself;
    }
    if (m.wife) {
        emp += scheme.spouse;
        comp += scheme.cspouse;
    }
    emp += (long double)m.kids * scheme.kids;
    comp += (long double)m.kids * scheme.ckids;
    // For the children counted in nkids the employee bears the company's part as well as his own.
    emp += (long double)m.nkids * ((long double)scheme.kids + scheme.ckids);
    int depcount = m.deps;
    deps += (long double)depcount * scheme.deps;
    // A limit of 0 means no limit. With 5 dependants, a limit of 3, and rates of 10 (deps) and 4
    // (cdeps), the dependants' share is 50 plus 2 times 4, or 58, and the company pays 3 times 4,
    // or 12.
    if (maxdeps > 0 && depcount > maxdeps) {
        deps += (long double)(depcount - maxdeps) * scheme.cdeps;
        depcount = maxdeps;
    }
    comp += (long double)depcount * scheme.cdeps;
    if (maxmedaid > 0 && comp > maxmedaid) {
        const long double excess = comp - maxmedaid;
        comp = maxmedaid;
        if (deps < excess) {
            deps = 0;
            emp += excess;
        } else {
            deps -= excess;
        }
    }
    return {emp, comp, deps};
}

void placeschemeshares(const SchemeShares& s, const QString& schemecurr)
{
    Context& c = ctx();
    // The shares go to the US$ registers only if the run handles both currencies, the scheme is
    // marked "Y" and both the employee and the company are on automatic medical aid. The other
    // branch does not clear the US$ registers; it relies on readmoney having zeroed all six
    // beforehand.
    if ((c.bothmode || c.pcentmode) && schemecurr == QLatin1String("Y") && paygen().m1paymedaid == QLatin1String("Y")
        && trimmedIs(c.c2automedaid, "Y")) {
        c.m2nstmedaide = double(s.own);
        c.m2nstmedaidc = double(s.company);
        c.m2umedaiddep = double(s.deps);
        c.m2medaide = c.m2medaidc = c.m2medaiddep = 0;
    } else {
        c.m2medaide = double(s.own);
        c.m2medaidc = double(s.company);
        c.m2medaiddep = double(s.deps);
    }
}

void medicalaidscheme()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    QString schemecurr;
    const PayGen::Scheme* scheme = employeescheme(&schemecurr);
    // Without a matching scheme the zeros set by readmoney stand and nothing is deducted.
    if (!scheme)
        return;
    const SchemeMembers members{g.m1self == QLatin1String("Y"), g.m1wife == QLatin1String("Y"), g.m1mkids, g.m1mnkids, g.m1deps};
    placeschemeshares(schemeShares(*scheme, members, c.q1maxdeps, c.q1maxmedaid), schemecurr);
}

void taxabledeductions()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const bool modeE = trimmedIs(c.p7flag122, "E");
    const bool usdcurr = modeE || c.pcentmode || c.usdmode;
    // In US$ mode the contribution is m2penue alone; otherwise it is the first fund plus the
    // second, the latter taken from pension2e.
    e.pensioncontrib = c.usdmode ? e.m2penue : e.m2pensione + e.pension2e;
    long double total = e.pensioncontrib;
    if (ordinaryPeriod() && !separateRun()) {
        if (usdcurr)
            total += e.m2nstnegbf;
        // Funeral cover is taken for every period paid now, so 2 periods of advance leave make it
        // three times m2fune.
        if (!trimmedIs(c.dednusd[124], "N") && (modeE || c.pcentmode))
            total += e.m2fune * e.periodsnow;
        const bool pensionswitch = !trimmedIs(c.dednusd[84], "N");
        // The switch in dednusd[84] matters only in mode "E". US$ mode has its own branch because
        // m2penue is already in the total there as the pension contribution.
        if (!c.usdmode && ((modeE && pensionswitch) || !modeE)) {
            total += e.m2penue;
            total += e.m2gratuity + e.m2taxable;
        } else if (c.usdmode) {
            total += e.m2gratuity + e.m2taxable;
        }
    }
    // Union dues raise both the total and pensioncontrib, so whatever is later measured by
    // pensioncontrib includes them.
    if (!separateRun() && ordinaryPeriod()) {
        long double unions = 0;
        if (modeE && !c.pcentmode)
            unions = e.m2union;
        else
            unions = e.m2usdunion;
        total += unions;
        e.pensioncontrib += unions;
    }
    e.taxablededns = total;
}

long double pensionCapOf(int taxyear, const QString& taxcurrency, long double crossrate, const QString& frequency)
{
    // Currency makes no difference before 2022, and pay frequency none before 2025: up to 2024 the
    // same figure is returned for weekly and monthly pay.
    const bool usd = taxcurrency.trimmed() == QLatin1String("U");
    if (taxyear < 2020)
        return 3000;
    if (taxyear <= 2021)
        return 240000;
    if (taxyear == 2022)
        return usd ? 3000 : 390000;
    if (taxyear <= 2024)
        return usd ? 3000 : 1500000;
    // From 2025 the cap is US$ 450 a month whichever way the year's PAYE is shared (q1flag94): the
    // 2023 figures would let 1,500,000 ZWG or US$ 3,000 of pension off tax each period.
    long double cap = monthlyUsdPensionCapIn(taxcurrency, crossrate);
    // The monthly cap is spread over the year: US$ 450 times 12 over 52 gives about 103.85 a week,
    // and over 26 about 207.69 a fortnight. The result is not rounded here, and any other
    // frequency keeps the monthly figure.
    const QString f = frequency.trimmed();
    if (f == QLatin1String("W"))
        cap = cap * 12.0L / 52.0L;
    else if (f == QLatin1String("F"))
        cap = cap * 12.0L / 26.0L;
    return cap;
}

long double monthlyUsdPensionCapIn(const QString& taxcurrency, long double crossrate)
{
    if (taxcurrency.trimmed() == QLatin1String("U"))
        return 450.0L;
    // At a cross rate of 26 the cap is 11,700 in local currency. Without a rate it stays at 450,
    // which avoids a cap of 0.
    return b10cents(450.0L * (crossrate > 0 ? crossrate : 1));
}

void setpensioncap()
{
    const Context& c = ctx();
    // The tax year, tax currency, cross rate and pay frequency must already be in ctx() for the
    // employee in hand, since the cap is worked from them at this moment and kept in pencapperiod.
    payemp().pencapperiod = pensionCapOf(c.c2taxyear, c.taxcurrency, c.c3crossrate, c.c2paid);
    a300maxnssa();
}

} // namespace qv
