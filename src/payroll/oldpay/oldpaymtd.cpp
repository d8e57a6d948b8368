// The old pay generation's month-to-date record (QVMTD) of a current employee and his pay in the
// fixed rows (0, 100, 408 to 411) of the per-code control totals.
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/oldpay/oldpayliterals.h"

#include "common/amounts.h"
#include "common/context.h"
#include "codes/councils.h"
#include "db/qvdtmscr.h"
#include "employees/employeenames.h"
#include "payroll/records/cotaccum.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/payslipfields.h"
#include "payroll/rules/runrows.h"

#include <QHash>

#include <stdexcept>

namespace qv::oldpay {

namespace {

using oldhelp::is;

// The employee's contributions of the month as the month-to-date record takes them.
MtdContributionInput contributionInput()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    MtdContributionInput ci;
    ci.normal = is(c.c2f6, "N") && !is(c.c3finalfds, "Y");
    ci.leaveperiods = e.m2lveperiods;
    ci.pensione = e.m2pensione;
    ci.pensionc = e.m2pensionc;
    ci.medaide = c.m2medaide;
    ci.medaidc = c.m2medaidc;
    ci.medaiddep = c.m2medaiddep;
    ci.fune = e.m2fune;
    ci.func = e.m2func;
    ci.nece = e.m2nece;
    ci.necc = e.m2necc;
    ci.union1 = e.m2union;
    ci.monthly = is(c.c2paid, "M") || is(c.c2monthend, "Y");
    ci.f2 = is(c.c2f2, "Y");
    ci.f3 = is(c.c2f3, "Y");
    ci.f4 = is(c.c2f4, "Y");
    ci.f5 = is(c.c2f5, "Y");
    return ci;
}

QString medicalAidSociety()
{
    const QString own = paygen().m1medaid;
    return own.trimmed().isEmpty() ? ctx().q1compmedaid : own;
}

// A column named by a literal, made into a name once (found again by the literal's address).
const QString& columnName(const char* col)
{
    static LiteralChain<QString> names;
    return names.get(col, [](const char* c) { return QString::fromLatin1(c); });
}

} // namespace

MtdContributions mtdContributionsOf(const MtdContributionInput& in)
{
    MtdContributions o;
    if (!in.normal)
        return o;
    const long double m = in.leaveperiods + 1;
    o.pensione = b10cents(in.pensione * m);
    o.pensionc = b10cents(in.pensionc * m);
    o.medaide = b10cents(in.medaide * m);
    o.medaidc = b10cents(in.medaidc * m);
    o.medaiddep = b10cents(in.medaiddep * m);
    o.fune = b10cents(in.fune * m);
    o.func = b10cents(in.func * m);
    o.nece = b10cents(in.nece);
    o.necc = b10cents(in.necc);
    o.union1 = b10cents(in.union1);
    // A company not paid monthly carries a switched contribution only in its month-end run.
    if (!in.monthly) {
        if (in.f2) {
            o.pensione = o.pensionc = 0;
        }
        if (in.f5)
            o.medaide = o.medaidc = o.medaiddep = 0;
        if (in.f3)
            o.nece = o.necc = 0;
        if (in.f4)
            o.union1 = 0;
    }
    return o;
}

MtdLevies mtdLeviesOf(const MtdLevyInput& in)
{
    MtdLevies o;
    // The month salary by the pay basis.
    if (in.pcentsplit) {
        o.salary = in.netsal;
        o.usdsalary = in.usdsal;
    } else if (in.single) {
        o.salary = in.netsal;
    } else if (in.splitsalary) {
        o.salary = b10cents(in.rate * in.days);
        o.usdsalary = b10cents(in.usdrate * in.days);
    } else {
        o.salary = in.netsal;
        o.usdsalary = in.usdsal - in.usdshort;
    }
    if (!in.etypeN && in.normal)
        o.zwllvepay = o.salary + in.backpay;
    // WCIF on the month salary (none for employment type "N" or outside a normal run).
    if (!in.etypeN && in.normal) {
        o.wcifamt = o.salary;
        o.usdwcifamt = o.usdsalary + in.usdbackpay;
        o.wcif = b10cents(o.wcifamt * in.wcifrate / 100);
        o.usdwcif = b10cents(o.usdwcifamt * in.wcifrate / 100);
    }
    if (in.mandevon && !in.finalfds) {
        if (in.separaterun) {
            // The award of the run is his gross of the run, a bonus or not, each currency's in its
            // own base: the US$ award in the US$ base of an employee paid in both currencies, as
            // his US$ gross is in an ordinary run.
            o.mandevbase = in.sepaward;
            if (in.usdsepaward != 0) {
                if (in.single)
                    o.mandevbase += in.usdsepaward;
                else
                    o.usdmandevbase = in.usdsepaward;
            }
        } else {
            o.mandevbase = in.single ? in.total + in.totalben : in.gross + in.ben;
            if (!in.single)
                o.usdmandevbase = in.usdgross + in.usdben;
            if (in.pensionmonth)
                o.mandevbase += in.pensionc + in.pension2c;
            if (in.medaidmonth)
                o.mandevbase += in.medaidc;
            o.mandevbase += in.nssac;
        }
    }
    if (in.stdson && !in.finalfds) {
        if (in.separaterun) {
            // The award of the run, each currency's in its own: the US$ award a levy of its own
            // when the levy is kept in both currencies, else taken into the local one at the
            // period's rate, as the US$ gross of an ordinary run is.
            if (in.sepbonus) {
                o.stdsbase = in.sepaward;
                if (in.usdsepaward != 0) {
                    if (in.usdstdsbase && !in.single)
                        o.usdstdsbase = in.usdsepaward;
                    else
                        o.stdsbase += b10cents(in.usdsepaward * in.crossrate);
                }
            }
        } else {
            o.stdsbase = in.single ? in.total + in.totalben : in.gross + in.ben;
            if (!in.single) {
                const long double usd = in.usdgross + in.usdben;
                if (in.usdstdsbase)
                    o.usdstdsbase = usd;
                else
                    o.stdsbase += b10cents(usd * in.crossrate);
            }
        }
    }
    o.mandev = b10cents(o.mandevbase / 100);
    o.usdmandev = b10cents(o.usdmandevbase / 100);
    o.stds = b10cents(o.stdsbase / 200);
    o.usdstds = b10cents(o.usdstdsbase / 200);
    return o;
}

void paymenttotals()
{
    const Context& c = ctx();
    const OldWork& w = oldwork();
    const OldPayRun& r = oldrun();
    const bool normal = is(c.c2f6, "N");
    const bool notfinal = !is(c.c3finalfds, "Y");
    const bool twocurr = c.bothmode || c.pcentmode;
    const bool seppcent = !normal && c.pcentmode;
    const NetPay& n = w.net;
    const long double usdearn = w.t1nstearn + w.p2nstirreg, usdgross = w.t1nstgross, usdben = w.p2nstgr;
    auto allow = [&r](int code, long double amount, long double usd, long double qty, int count) {
        for (int place : {r.pptindex, r.totalpptindex})
            addcodetotal(place, code, amount, qty, usd, count);
    };
    // Row 0: the net salary; in two-currency pay the basic pay's, the whole salary in US$ terms
    // (the payslip's net salary is the local salary alone).
    const long double netsal = c.bothmode && !c.farmusd && !c.pcentmode ? payemp().netsalary : n.m3netsal;
    if (normal && notfinal && netsal != 0)
        allow(0, netsal, 0, c.m1days, 1);
    // Row 100: the US$ salary (and into rows 410 and 411).
    if (normal && notfinal && c.m1nstsal != 0 && (twocurr || (c.usdmode && is(c.q1flag1, "Y")))) {
        const long double usdsal = c.bothmode || c.pcentmode ? (long double)c.m1nstsal - w.m3nststamt : (long double)c.m1nstsal;
        allow(100, usdsal, usdsal, 0, 1);
        allow(410, usdsal, 0, 0, 0);
        allow(411, usdsal, 0, 0, 0);
    }
    // Row 408: US$ benefits.
    if (usdben != 0 && notfinal)
        allow(408, 0, usdben, 0, 1);
    // Row 409: allowances, the net rounding among them (its own line, 101, is one of them).
    if (notfinal && (w.t1allows != 0 || w.t1nstearn != 0 || w.p2nstirreg != 0 || w.roundall != 0)) {
        if (seppcent)
            allow(409, w.localseptotal + w.m3nstallow, w.m3nstallow, 0, 1);
        else
            allow(409, n.m3earnings + (twocurr ? usdearn : 0), twocurr ? usdearn : 0, 0, 1);
    }
    // Row 410: gross.
    if (notfinal && (w.p2gross != 0 || usdgross != 0)) {
        long double amount = seppcent ? w.localseptotal : n.m3gross, usd = 0;
        if (twocurr) {
            amount += seppcent ? w.m3nstallow : usdearn;
            usd = seppcent ? w.m3nstallow : usdgross;
        }
        allow(410, amount, usd, 0, 1);
    }
    // Row 411: gross and benefits.
    if (notfinal && (w.p2gross != 0 || usdgross != 0 || usdben != 0)) {
        long double amount = seppcent ? w.localseptotal : n.m3gross + n.m3ben, usd = 0;
        if (twocurr) {
            amount += seppcent ? w.m3nstallow : usdearn + usdben;
            usd = seppcent ? w.m3nstallow : usdgross + usdben;
        }
        allow(411, amount, usd, 0, 1);
    }
    // The right-hand sides of rows 410 and 411: what the gross leaves after all deductions.
    for (int place : {r.pptindex, r.totalpptindex}) {
        if (place < 1 || size_t(place) >= r.codetotals.size() || size_t(place) >= r.dedntotals.size())
            continue;
        const OldPayRun::CodeTotals& a = r.codetotals[size_t(place)];
        OldPayRun::CodeTotals& d = oldrun().dedntotals[size_t(place)];
        for (int row : {410, 411}) {
            d.amount[size_t(row)] = a.amount[size_t(row)] - d.amount[409];
            d.usd[size_t(row)] = a.usd[size_t(row)] - d.usd[409];
        }
        if (n.m3net != 0 || n.p2nstnet != 0)
            ++d.count[410];
        if (n.m3net != 0 || n.p2nstnet != 0 || usdben != 0)
            ++d.count[411];
        if (r.pptindex == r.totalpptindex)
            break;
    }
}

void postmtd()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    const PayGen& g = paygen();
    OldWork& w = oldwork();
    const OldPayRun& r = oldrun();
    const bool finalfds = is(c.c3finalfds, "Y");
    const bool normal = is(c.c2f6, "N") && !finalfds;
    const NetPay& n = w.net;
    const MtdContributionInput ci = contributionInput();
    const MtdContributions m = mtdContributionsOf(ci);
    // The second fund is taken with the first: a company not paid monthly that takes the pension
    // at the month end only shows none of it in the other pays.
    const bool secondfund = !(ci.normal && !ci.monthly && ci.f2);
    const long double pension2e = secondfund ? (long double)e.m2gratuity : 0;
    const long double pension2c = secondfund ? (long double)e.m2taxable : 0;
    // The employer-side figures of the month.
    MtdLevies lv;
    if (c.c2pdaysleft > 0) {
        b89whichnec();
        MtdLevyInput li;
        li.pcentsplit = c.pcentmode;
        li.bothcurr = c.bothmode;
        li.single = c.zwgonly || c.usdmode;
        li.splitsalary = is(c.q1flag57, "Y");
        li.normal = normal;
        li.finalfds = finalfds;
        li.separaterun = !is(c.c2f6, "N");
        li.etypeN = is(c.p6etype, "N");
        li.mandevon = !is(c.p7flag37, "N");
        li.stdson = !is(c.p7flag57, "N");
        li.usdstdsbase = is(c.q1flag63, "Y");
        li.pensionmonth = ci.monthly || !ci.f2;
        li.medaidmonth = ci.monthly || !ci.f5;
        li.sepbonus = w.separateaward();
        li.netsal = n.m3netsal;
        li.usdsal = c.m1nstsal;
        li.usdshort = w.m3nststamt;
        li.rate = c.m1rate;
        li.usdrate = c.m1nstrate;
        li.days = c.m1days;
        li.backpay = w.backpaylocal;
        li.usdbackpay = w.backpayusd;
        li.gross = n.m3gross;
        li.ben = n.m3ben;
        li.total = w.p2gross;
        li.totalben = w.p2ben;
        li.usdgross = w.t1nstgross;
        li.usdben = w.p2nstgr;
        li.pensionc = m.pensionc;
        li.pension2c = e.m2taxable;
        li.medaidc = m.medaidc;
        li.nssac = e.m2nssac;
        li.bonus = w.p2bonus;
        li.sepaward = w.septotal;
        li.usdsepaward = w.m3nstallow;
        li.wcifrate = c.empwcif;
        li.crossrate = c.c3crossrate;
        lv = mtdLeviesOf(li);
        w.wcif = lv.wcif;
        w.wcifamt = lv.wcifamt;
        w.levies = lv;
        OldPayRun& run = oldrun();
        for (int place : {run.pptindex, run.totalpptindex}) {
            if (place < 1 || size_t(place) >= run.levybases.size())
                continue;
            OldPayRun::LevyBases& b = run.levybases[size_t(place)];
            b.mandev += lv.mandevbase;
            b.usdmandev += lv.usdmandevbase;
            b.stds += lv.stdsbase;
            b.usdstds += lv.usdstdsbase;
            if (run.pptindex == run.totalpptindex)
                break;
        }
    }
    // The payroll register's grosses: the short time added back where the company shows it.
    long double prgross = n.m3gross, prnstgross = w.t1nstgross;
    const bool usdshare = c.bothmode || c.pcentmode;
    if (is(c.p7flag62, "N") && w.m3nststamt != 0 && !usdshare)
        prnstgross += w.m3nststamt;
    if (is(c.p7flag62, "N") && w.t1stamt != 0 && !usdshare)
        prgross += w.m3nststamt != 0 ? w.mtdlocalst : w.t1stamt;
    // The payroll register in US$: the US$ register gross in the agricultural sector for an employee
    // with US$ pay under q1flag60 "Y"; the US$ net and deductions unless q1flag60 is "N" or an
    // agricultural employee has no US$ pay.
    const bool agric = c.secagr || c.sechor;
    const bool usdregister = !is(c.q1flag60, "N") && !(is(c.q1flag60, "Y") && agric && !c.anyusd);
    if (agric && is(c.q1flag60, "Y") && c.anyusd)
        prgross = prnstgross;
    // The register's salary: the net salary of US$-only pay, else the US$ salary where the register
    // is in US$, the local salary where it is not.
    const long double prsalary = c.usdmode ? n.m3netsal
                                 : (is(c.q1flag60, "N") || (is(c.q1flag60, "Y") && (!agric || !c.anyusd))) ? (long double)c.m1salary
                                                                                                             : (long double)c.m1nstsal;
    // The year's medical aid, this period's included.
    const YtdDedns& y = w.ytdd;
    const long double ytdmedaide = y.m3medaide - y.m3nstytdmedaide + y.ytdmeddep + m.medaide + m.medaiddep;
    const long double ytdmedaidc = y.p4ytdmedaidc + m.medaidc;
    const long double nstytdmedaide = y.m3nstytdmedaide + c.m2nstmedaide + c.m2umedaiddep;
    const long double nstytdmedaidc = y.nstytdmedaidc + c.m2nstmedaidc;
    const bool usdpay = c.bothmode || c.pcentmode || c.usdmode;
    RowFields f;
    f.reserve(136);   // the whole row's columns (about 130): one allocation
    // The literals beside them, in the same order: the figures kept of an inserted row find their
    // columns by these, not by the names made of them (in any case: the lookup lowers them).
    std::vector<const char*> literals;
    literals.reserve(136);
    auto amt = [&f, &literals](const char* col, long double v) {
        f.emplace_back(columnName(col), double(b10cents(v)));
        literals.push_back(col);
    };
    auto txt = [&f, &literals](const char* col, const QString& v) {
        f.emplace_back(columnName(col), v);
        literals.push_back(col);
    };
    if (!finalfds) {
        amt("m3netsal", n.m3netsal);
        amt("m3salary", c.m1salary);
        amt("m3fullsalary", c.fullsalary);
        amt("m3prsalary", prsalary);
    }
    amt("m3rate", c.m1rate);
    amt("m3gross", n.m3gross);
    amt("m3prgross", prgross);
    amt("m3prnstgross", prnstgross);
    amt("m3nstgr", w.t1nstgross);
    amt("m3nontax", w.ytda.p2nontaxable);
    amt("m3paye", n.p5paye);
    amt("m3rtgspaye", w.payesplit.zpaye);
    amt("m3odedns", n.p5odedns);
    amt("m3dedns", n.p5dedns);
    amt("m3net", n.m3net);
    amt("m3rtgsnet", n.p5mnet);
    amt("m3nstnet", n.p2nstnet);
    amt("m3totdedns", n.p5totdedns);
    amt("m3nsttotdedns", n.m3nsttotdedns);
    amt("m3prnet", usdregister ? n.p2nstnet : n.m3net);
    amt("m3prtotdedns", usdregister ? n.m3nsttotdedns : n.p5totdedns);
    amt("m3takehome", w.takehome);
    amt("m3nstdedns", n.usddedns);
    amt("m3nstodedns", w.usdotherdedns);
    amt("m3nstaids", w.payesplit.nstaids);
    amt("m3rtaids", w.payesplit.rtaids);
    amt("m3rtgsgross", n.m3gross);
    // The company deductions are the company's own contributions of the month (the "Company" and
    // "Total Company" figures of the current reports), not the employee's deductions.
    amt("m3cdedns", normal ? m.pensionc + pension2c + m.medaidc + (long double)e.m2nssac + m.necc + m.func : 0);
    amt("m3nstpaye", w.payesplit.nstpaye);
    amt("m3nstallpaye", w.payesplit.usdtotal);
    amt("m3nstportion", w.p2nstprata);
    if (is(c.taxcurrency, "U")) {
        amt("m3nstnegall", n.m3nstnegall);
        amt("m3nstnegbf", e.m2nstnegbf);
    }
    amt("m3negall", n.m2negall);
    amt("m3negbf", e.m2negbf);
    amt("M3TAXFREE", w.bonus.ytaxfree + w.bonus.ctaxfree);
    amt("M3USEDSOFAR", w.bonus.ytaxfree);
    amt("M3OTHERTAXFREE", otherTaxFreeOf(w.bonus, false));
    if (!finalfds) {
        amt("m3earnings", n.m3earnings);
        // A separate allowance run with US$ lines (or split pay) keeps its US$ allowance total.
        const bool separate = !is(c.c2f6, "N");
        amt("m3nstallow", separate && (c.pcentmode || w.m3nstallow != 0) ? w.m3nstallow : w.t1nstearn + w.p2nstirreg);
    }
    if (normal) {
        amt("m3stime", w.t1stamt);
        amt("m3nststamt", w.m3nststamt);
        amt("m3stqty", w.m3stqty);
        amt("m3ben", n.m3ben);
        amt("m3nstsal", (long double)c.m1nstsal - w.m3nststamt);
        amt("m3usdsalary", c.m1nstsal);
        amt("m3nstben", w.p2nstgr);
        amt("m3pensione", m.pensione);
        amt("m3pensionc", m.pensionc);
        amt("m3penue", e.m2penue);
        amt("m3penuc", e.m2penuc);
        amt("m3medaide", m.medaide);
        amt("m3medaidc", m.medaidc);
        amt("m3medaiddep", m.medaiddep);
        amt("m3nstmedaide", c.m2nstmedaide);
        amt("m3umedaiddep", c.m2umedaiddep);
        amt("m3nstmedaidc", c.m2nstmedaidc);
        amt("m3nssae", e.m2nssae);
        amt("m3nssac", e.m2nssac);
        amt("m3nssai", e.m2nssai);
        txt("m3maxnssa", is(e.nssacapflag, "Y") ? QStringLiteral("Y") : QStringLiteral("N"));
        amt("m3usdnssae", e.m2nssaue);
        amt("m3usdnssac", e.m2nssauc);
        amt("m3nece", m.nece);
        amt("m3necc", m.necc);
        amt("m3usdunion", e.m2usdunion);
        amt("m3zunionb", e.m2zunionb);
        amt("m3uunionb", e.m2uunionb);
        amt("m3usdnece", e.m2usdnece);
        amt("m3usdnecc", e.m2usdnecc);
        amt("m3union", m.union1);
        amt("m3savings", e.m2savings);
        amt("m3loanamt", e.loanrepaytotal);
        amt("m3loanbal", e.loanbaltotal);
        amt("m3usdloanamt", e.usdloanrepaytotal);
        amt("m3usdloanbal", e.usdloanbaltotal);
        amt("m3backpaysal", w.m1backpaysal);
        amt("m3pension2e", pension2e);
        amt("m3pension2c", pension2c);
        amt("m3cmedexp", w.medexp.cmedexp);
        amt("m3ymedexp", w.medexp.ymedexp + w.medexp.cmedexp);
        amt("m3ytdmedaide", ytdmedaide);
        amt("m3ytdmedaidc", ytdmedaidc);
        amt("m3nstytdmedaide", nstytdmedaide);
        amt("m3nstytdmedaidc", nstytdmedaidc);
    }
    amt("m3aids", c.usdmode ? w.payesplit.nstaids : w.payesplit.rtaids);
    if (!finalfds && is(w.anypay, "Y") && (is(c.c2f6, "N") || (is(c.p7flag125, "Y") && w.separateaward()))) {
        amt("m3roundall", w.roundall);
        amt("m3roundbf", e.m2roundbf);
        if (w.uroundall != 0)
            amt("m3uroundall", w.uroundall);
        if (e.m2uroundbf != 0)
            amt("m3uroundbf", e.m2uroundbf);
    }
    amt("m3fune", m.fune);
    amt("m3func", m.func);
    amt("m3wcifamt", lv.wcifamt);
    amt("m3wcif", lv.wcif);
    amt("m3usdwcifamt", lv.usdwcifamt);
    amt("m3usdwcif", lv.usdwcif);
    amt("m3mandev", lv.mandev);
    amt("m3stds", lv.stds);
    amt("m3usdmandev", lv.usdmandev);
    amt("m3usdstds", lv.usdstds);
    amt("m3zwllvepay", lv.zwllvepay);
    amt("m3otime", w.ot1qty + w.ot2qty);
    amt("m3otimeamt", w.ot1sum + w.ot2sum);
    txt("m3empmedaid", medicalAidSociety());
    txt("m3scheme", g.m1mscheme);
    txt("m3medaidno", c.m1medaidno);
    txt("m3empnec", c.m1nec);
    txt("m3lveflag", c.p7flag34);
    txt("m3returnlve", is(c.p7flag34, "H") ? QString() : g.m1returnlve);
    txt("m3unionname", w.whichunion == QLatin1String("B") ? QStringLiteral("2nd Union") : c.p7unionname);
    txt("m3fullname", c.fullnametext.left(30));
    amt("m3cashpd", w.cashpaid);
    txt("m3ppt", c.m1ppt);
    txt("m3cost", c.m1cost);
    txt("m3grade", c.m1grade);
    txt("m3nec", c.m1nec);
    amt("m3ltakenval", e.leavevalue);
    amt("m3lvepay", w.leavepaylines);
    amt("m3usdlvepay", w.usdleavepaylines);
    // The leave allowance of the period valued at his leave rate, and at his US$ leave rate where
    // he has US$ pay.
    amt("m3lallowval", (long double)e.m2lveallow * c.m1lrate);
    amt("m3lallowusdval", usdpay ? (long double)e.m2lveallow * e.usdleaverate : 0);
    amt("m3nettime", c.m1nettime);
    txt("M3ZIMORUSD", c.taxcurrency);
    txt("m3twojobs", r.forecastyear);
    txt("m3anyusd", w.usdpayment ? QStringLiteral("Y") : QStringLiteral("N"));
    txt("m3anypay", w.anypay);
    // The stores issued to him, valued by the run's stores deduction (none in a final FDS run).
    amt("m3storesvalue", is(c.p7flag102, "Y") && !finalfds ? (long double)c.storesvalue : 0);
    // A row inserted where he had none (a full run emptied the table) holds these values alone: its
    // figures are kept as written, and the pay point's totals take them without reading it back.
    const bool inserted = knownAbsent(QStringLiteral("QVMTD"), c.m1number);
    forgetwrittenmtd();
    try {
        writeemployeerow(QStringLiteral("QVMTD"), QStringLiteral("M3"), f, &dm().qvmtdtbl);
    } catch (const std::exception& err) {
        // A run commits whole or not at all.
        throw std::runtime_error(
            (QStringLiteral("Qvmtd Posting Error Employee Number ") + c.m1number + QStringLiteral(": ") + QString::fromUtf8(err.what()))
                .toStdString());
    }
    if (inserted) {
        std::vector<std::pair<const char*, QVariant>> written;
        written.reserve(f.size());
        for (size_t k = 0; k < f.size(); ++k)
            written.emplace_back(literals[k], f[k].second);
        keepwrittenmtd(written);
    }
    paymenttotals();
}

void postshortmtd()
{
    Context& c = ctx();
    const PayEmployee& e = payemp();
    const PayGen& g = paygen();
    const OldWork& w = oldwork();
    const NetPay& n = w.net;
    const MtdContributions m = mtdContributionsOf(contributionInput());
    // The period's figures throughout: the row is the month's, and its net is the gross less what
    // was deducted from it (a year-to-date gross or PAYE beside the period's deductions would make a
    // net nobody was paid).
    const long double gross = b10cents(n.m3gross), odedns = b10cents(n.p5odedns), dedns = b10cents(n.p5dedns);
    const long double paye = b10cents(n.p5paye);
    const long double totdedns = odedns + dedns + paye;
    a182fullname();
    RowFields f;
    f.reserve(32);   // the short row: one allocation for its columns
    auto amt = [&f](const char* col, long double v) { f.emplace_back(columnName(col), double(b10cents(v))); };
    auto txt = [&f](const char* col, const QString& v) { f.emplace_back(columnName(col), v); };
    amt("m3netsal", n.m3netsal);
    amt("m3salary", n.m3netsal);
    amt("m3gross", gross);
    amt("m3odedns", odedns);
    amt("m3dedns", dedns);
    amt("m3paye", paye);
    amt("m3totdedns", totdedns);
    amt("m3net", gross - totdedns);
    amt("m3earnings", n.m3earnings);
    amt("m3ben", n.m3ben);
    amt("m3pensione", m.pensione);
    amt("m3medaide", m.medaide);
    amt("m3nssae", is(c.c2f6, "N") && !is(c.c3finalfds, "Y") ? (long double)e.m2nssae : 0);
    amt("m3nece", m.nece);
    amt("m3union", m.union1);
    amt("m3roundbf", e.m2roundbf);
    amt("m3roundall", w.roundall);
    amt("m3fune", m.fune);
    txt("m3empmedaid", medicalAidSociety());
    txt("m3scheme", g.m1mscheme);
    txt("m3medaidno", c.m1medaidno);
    txt("m3empnec", c.m1nec);
    txt("m3fullname", c.fullnametext.left(30));
    forgetwrittenmtd();
    try {
        writeemployeerow(QStringLiteral("QVMTD"), QStringLiteral("M3"), f, &dm().qvmtdtbl);
    } catch (const std::exception& err) {
        // A run commits whole or not at all.
        throw std::runtime_error(
            (QStringLiteral("Qvmtd Posting Error Employee Number ") + c.m1number + QStringLiteral(": ") + QString::fromUtf8(err.what()))
                .toStdString());
    }
}

} // namespace qv::oldpay
