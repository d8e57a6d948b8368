#include "payroll/records/mtdrecord.h"

#include "codes/councils.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "common/text.h"
#include "db/database.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "employees/employeenames.h"
#include "payroll/records/controlaccum.h"
#include "payroll/records/cotaccum.h"
#include "payroll/calc/earninglines.h"
#include "payroll/records/controltotals.h"
#include "payroll/paygen/paygen.h"
#include "payroll/calc/netrounding.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/ytdforecast.h"
#include "payroll/rules/runrows.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <exception>
#include <utility>
#include <vector>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using payhelp::trimmedIs;
// A switch that is "N" or was never set.
using payhelp::isNo;

using payhelp::db;

long double mtdCents(long double v) { return b10cents(v); }

bool finalfdsperiod() { return !isNo(ctx().c3finalfds); }
bool ordinaryrun() { return isNo(ctx().c2f6); }
bool twocurrency() { return ctx().bothmode || ctx().pcentmode; }
// Paid in the local currency only, or wholly in US$: one currency, no US$ part.
bool singlecurrency() { return ctx().zwgonly || ctx().usdmode; }
// The company takes its contributions in every pay, not only at month end.
bool everypay() { return trimmedIs(ctx().c2paid, "M") || trimmedIs(ctx().c2monthend, "Y"); }

int pptslot()
{
    const int i = ctx().pptindex;
    return i < 1 || i > 201 ? 1 : i;
}

// The salary after short time of the month-to-date record (M3NETSAL): for a percentage split the
// local part his gross is paid in (his salary itself is his whole pay in US$ terms), as the old pay
// run stores it; otherwise the net salary. The control totals' salary line adds the same figure.
long double mtdnetsalary()
{
    const Context& c = ctx();
    return c.pcentmode && c.m1salary != 0 ? (long double)payemp().rtsalary : (long double)c.netsal;
}

// The benefits of the month-to-date record's own figures: the local part of an employee paid in
// both currencies; an employee paid wholly in US$ has every benefit in them, as his gross has every
// earning (the US$ twin keeps the US$ parts beside).
long double zwgbenefits()
{
    const PayEmployee& e = payemp();
    if (ctx().usdmode)
        return e.p2ben;
    return (long double)e.p2ben - e.t1nstben;
}

// The short-time deductions of an employee paid in one currency: every short-time line.
long double shorttimededn() { return payemp().zwgstdedns + payemp().usdstdedns; }

// The year's medical aid of the employee before this period: his QVTRAN rows of the tax year up
// to the last updated period.
struct YearMedicalAid {
    long double emp = 0, comp = 0, deps = 0, usdemp = 0, usdcomp = 0, usddeps = 0;
};

YearMedicalAid yearmedicalaid()
{
    const Context& c = ctx();
    YearMedicalAid y;
    // Added up here in the order the rows are stored, as the engine's sum adds them (a run reads
    // the rows of the whole company at once).
    static const KeyedSelect medicalaid{"t1medaide, t1medaidc, t1medaiddep, t1nstmedaide, t1nstmedaidc, t1umedaiddep", "qvtran",
                                        "t1comp", "t1number", "t1year = ? and t1period <= ?", ""};
    KeyRows q = keyedRows(db(), medicalaid, c.c2comp, c.m1number, {c.c2taxyear, c.yearupdates});
    double sums[6] = {};
    while (q.next())
        for (int k = 0; k < 6; ++k)
            sums[k] += q.value(k).toDouble();
    y.emp = sums[0];
    y.comp = sums[1];
    y.deps = sums[2];
    y.usdemp = sums[3];
    y.usdcomp = sums[4];
    y.usddeps = sums[5];
    return y;
}

// The employee's figures that the control accumulators add up.
void fillcontrolfigures()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    const PayEmployee& e = payemp();
    ControlFigures& f = controls().emp;
    f.salary = c.m1salary;
    f.mtdsalary = double(mtdnetsalary());
    f.daysworked = e.daysworked != 0 ? e.daysworked : c.m1days;
    f.usdsalary = e.usdsalary;
    f.usdshorttime = e.usdshortamt;
    f.zwgbenefits = double(zwgbenefits());
    f.usdbenefits = e.t1nstben;
    f.allowances = e.t1allows;
    f.usdregearn = e.usdregearn;
    f.usdirregearn = double(e.usdirregearn);
    f.zwgearnings = double(e.zwgearnings);
    f.usdearnings = e.usdregearn;
    f.gross = g.gross;
    f.usdgross = double(e.usdgross);
    f.zwgnet = double(e.zwgnet);
    f.usdnet = double(e.usdnet);
}

} // namespace

void clearmtdvalues() { payemp().mtd = PayEmployee::MtdValues{}; }

void clearworkvalues()
{
    bonuslimits();
    clearmtdvalues();
}

void mtdlevies()
{
    Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    PayRun& r = payrun();
    PayEmployee::MtdValues& m = e.mtd;
    const long double rate = c.c3crossrate;
    const int slot = pptslot();

    // 1. WCIF pay.
    long double wcif = 0, usdwcif = 0;
    if (c.pcentmode) {
        // The local part of the pay after its short time: the net salary of this mode is the whole
        // pay in US$ terms, whose US$ part is the US$ WCIF pay.
        wcif = (long double)e.zwgnetsal - e.zwgstdedns;
        usdwcif = e.usdsalary;
    } else if (singlecurrency()) {
        wcif = c.netsal;
    } else if (trimmedIs(c.q1flag57, "Y")) {
        wcif = mtdCents((long double)c.m1rate * c.m1days);
        usdwcif = mtdCents((long double)c.m1nstrate * c.m1days);
    } else {
        wcif = (long double)c.netsal - e.zwgstdedns;
        usdwcif = (long double)e.usdsalary - e.usdstdedns - e.usdshortamt;
    }

    // 2. Regular allowances of a period paid in both currencies. The WCIF pay at the cross rate
    // plus the US$ WCIF pay is the figure compared with the allowances: the regular allowances count
    // only when they are more than it.
    if (!trimmedIs(c.periodmode, "A") && !trimmedIs(c.periodmode, "N")) {
        const long double zwgallow = mtdCents(b05frate(e.m3regzwlallow, rate));
        e.m3regbothallow = double(zwgallow + e.m3regusdallow);
        const long double compare = mtdCents(b05frate(wcif, rate)) + usdwcif;
        if (compare < (long double)e.m3regbothallow - e.m3backpaysal - e.zwgleavepaytotal) {
            wcif += e.m3regzwlallow;
            usdwcif += e.m3regusdallow;
        }
    }

    // 3. No WCIF for an employment type "N", a separate allowance run or a Final FDS period.
    if (trimmedIs(c.p6etype, "N") || !ordinaryrun() || finalfdsperiod()) {
        wcif = usdwcif = 0;
    } else {
        wcif += (long double)e.m3backpaysal + e.zwgleavepaytotal;
    }

    // 4. The levy at the council's rate.
    r.pptwcifpay[size_t(slot)] += wcif;
    b89whichnec();
    m.wcifamt = wcif;
    m.wcif = mtdCents(wcif * (long double)c.empwcif / 100);
    if (c.necinuse > 1)
        r.pptwciflevy[size_t(slot)] += m.wcif;
    if (twocurrency()) {
        if (ordinaryrun() && !finalfdsperiod() && !trimmedIs(c.p6etype, "N"))
            usdwcif += (long double)e.m3usbackpay + e.usdleavepaytotal;
        r.pptusdwcifpay[size_t(slot)] += usdwcif;
        m.usdwcifamt = usdwcif;
        m.usdwcif = mtdCents(usdwcif * (long double)c.empwcif / 100);
        if (c.necinuse > 1)
            r.pptusdwciflevy[size_t(slot)] += m.usdwcif;
    } else {
        m.usdwcifamt = usdwcif;
        m.usdwcif = 0;
    }

    // 5. Manpower-development base.
    long double mandev = 0, usdmandev = 0;
    if (!trimmedIs(c.p7flag37, "N") && !finalfdsperiod()) {
        if (!ordinaryrun()) {
            // The award of the run is his gross of the run, each currency's in its own base: the
            // US$ award in the US$ base of an employee paid in both currencies, as his US$ gross
            // is in an ordinary run; paid in one currency, the award is in that currency already.
            const LinesRegisters& l = linesregs();
            mandev = l.zwgseptotal;
            const long double usdaward = l.usdseptotal;
            if (usdaward != 0) {
                if (singlecurrency())
                    mandev += usdaward;
                else if (twocurrency())
                    usdmandev = usdaward;
                else
                    mandev += mtdCents(b04nstamt(usdaward, rate));
            }
        } else {
            if (singlecurrency()) {
                mandev = (long double)g.gross + zwgbenefits() + c.m2nstmedaidc - shorttimededn();
            } else {
                mandev = e.zwggross + zwgbenefits() - e.zwgstdedns;
                if (twocurrency())
                    usdmandev = e.usdgross + (long double)e.t1nstben - e.usdstdedns;
            }
            // The pension and NSSA amounts each to the base of its own currency: an employee
            // with a US$ base has his US$ contributions there, not added unconverted to the local one.
            if (everypay() || isNo(c.c2f2)) {
                mandev += e.pendedzwg;
                if (!singlecurrency() && twocurrency())
                    usdmandev += e.pendedusd;
                else
                    mandev += e.pendedusd;
            }
            if (everypay() || isNo(c.c2f5))
                mandev += m.medaidc;
        }
    }
    // Standards base.
    long double stds = 0, usdstds = 0;
    if (!trimmedIs(c.p7flag57, "N") && !finalfdsperiod()) {
        if (!ordinaryrun()) {
            // The award of the run, each currency's in its own: paid in one currency (wholly in
            // US$), the award is in that currency already and goes into the base as it stands, as
            // his gross of an ordinary run does; paid in both, the US$ award a levy of its own when
            // the levy is kept in both currencies, else taken into the local one at the period's
            // rate, as the US$ gross of an ordinary run is.
            if (trimmedIs(e.sepbonusmark, "Y")) {
                const LinesRegisters& l = linesregs();
                stds = l.zwgseptotal;
                const long double usdaward = l.usdseptotal;
                if (usdaward != 0) {
                    if (singlecurrency())
                        stds += usdaward;
                    else if (trimmedIs(c.q1flag63, "Y"))
                        usdstds = usdaward;
                    else
                        stds += mtdCents(b04nstamt(usdaward, rate));
                }
            }
        } else if (singlecurrency()) {
            stds = (long double)g.gross + zwgbenefits() - shorttimededn();
        } else {
            stds = e.zwggross + zwgbenefits() - e.zwgstdedns;
            if (twocurrency()) {
                const long double usdbase = e.usdgross + (long double)e.t1nstben - e.usdstdedns;
                // "Stds Levy in Both Currencies": the US$ part a levy of its own, else taken into
                // the local levy at the period's rate.
                if (trimmedIs(c.q1flag63, "Y"))
                    usdstds = usdbase;
                else
                    stds += mtdCents(b04nstamt(usdbase, rate));
            }
        }
    }

    // 6. The bases into the pay point's totals; the levies.
    m.mandevbase = mandev;
    m.usdmandevbase = usdmandev;
    m.stdsbase = stds;
    m.usdstdsbase = usdstds;
    r.pptmandevbase[size_t(slot)] += mandev;
    r.pptusdmandevbase[size_t(slot)] += usdmandev;
    r.pptstdsbase[size_t(slot)] += stds;
    r.pptusdstdsbase[size_t(slot)] += usdstds;
    m.mandev = mtdCents(mandev / 100);
    m.usdmandev = mtdCents(usdmandev / 100);
    m.stds = mtdCents(stds / 200);
    m.usdstds = mtdCents(usdstds / 200);
    if (r.levymode >= 2) {
        r.pptmandev[size_t(slot)] += m.mandev;
        r.pptusdmandev[size_t(slot)] += m.usdmandev;
        r.pptstds[size_t(slot)] += m.stds;
        r.pptusdstds[size_t(slot)] += m.usdstds;
    }

    ControlFigures& f = controls().emp;
    f.zwgmandev = double(m.mandev);
    f.usdmandev = double(m.usdmandev);
    f.zwgstds = double(m.stds);
    f.usdstds = double(m.usdstds);
    f.wcifamt = double(m.wcifamt);
    f.usdwcifamt = double(m.usdwcifamt);
}

long double periodscovered()
{
    // Leave paid ahead is charged the contributions of the periods it covers, in an ordinary run
    // outside a Final FDS period; otherwise the pay covers its own period.
    if (finalfdsperiod() || !ordinaryrun())
        return 1;
    return payemp().m2lveperiods + 1;
}

void mtdround()
{
    PayEmployee& e = payemp();
    PayEmployee::MtdValues& m = e.mtd;
    for (long double* v : {&m.pensione, &m.pensionc, &m.nssae, &m.nssac, &m.nssai, &m.nece, &m.necc, &m.unionamt,
                           &m.savings, &m.medaide, &m.medaidc, &m.medaiddep, &m.ytdmedaide, &m.ytdmedaidc,
                           &m.usdytdmedaide, &m.usdytdmedaidc, &m.medexpperiod, &m.medexpyear, &m.fune, &m.func,
                           &m.pension2e, &m.pension2c, &m.rate, &m.salary, &m.gross, &m.net, &m.totdedns, &m.paye,
                           &m.dedns, &m.odedns, &m.cdedns, &m.aids, &m.negall, &m.negbf, &m.roundbf, &m.roundall,
                           &m.mandev, &m.stds, &m.usdmandev, &m.usdstds, &m.mandevbase, &m.stdsbase,
                           &m.usdmandevbase, &m.usdstdsbase, &m.wcifamt, &m.wcif, &m.usdwcifamt, &m.usdwcif,
                           &m.fdsearnings})
        *v = mtdCents(*v);
    e.usdrounding = mtdCents(e.usdrounding);
}

void mtdprepare()
{
    Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    PayEmployee::MtdValues& m = e.mtd;

    // 1. Contributions of the periods the pay covers.
    if (!finalfdsperiod() && ordinaryrun()) {
        const long double periods = periodscovered();
        m.pensione = e.m2pensione * periods;
        m.pensionc = e.m2pensionc * periods;
        m.medaide = (long double)c.m2medaide * periods;
        m.medaidc = (long double)c.m2medaidc * periods;
        m.medaiddep = (long double)c.m2medaiddep * periods;
        m.fune = e.m2fune * periods;
        m.func = e.m2func * periods;
        const YearMedicalAid y = yearmedicalaid();
        m.ytdmedaide = y.emp + y.deps + m.medaide + m.medaiddep;
        m.ytdmedaidc = y.comp + m.medaidc;
        m.usdytdmedaide = y.usdemp + y.usddeps + c.m2nstmedaide + c.m2umedaiddep;
        m.usdytdmedaidc = y.usdcomp + c.m2nstmedaidc;
        m.nssae = e.m2nssae * periods;
        m.nssac = e.m2nssac * periods;
        m.nssai = e.m2nssai * periods;
        m.nece = e.m2nece * periods;
        m.necc = e.m2necc * periods;
        m.unionamt = e.m2union;
        m.savings = e.m2savings;
        m.pension2e = e.pension2e;
        m.pension2c = e.pension2c;
        m.medexpperiod = e.p2cmedexp;
        // The year's medical expenses as the payslip shows them to date: this period's with them.
        m.medexpyear = e.p2ymedexp + e.p2cmedexp;
        m.rate = c.m1rate;
        m.salary = c.m1salary;
    }

    // 2. What every run copies; the levies start again.
    m.dedns = g.dedns;
    m.negall = e.m2negall;
    m.negbf = e.m2negbf;
    m.odedns = g.otherdedns;
    m.paye = g.paye;
    m.aids = c.usdmode ? e.usdaidspart : e.zwgaidspart;
    m.gross = g.gross;
    m.net = g.netpay;
    m.totdedns = g.totaldedns;
    m.roundbf = e.m2roundbf;
    m.roundall = e.netrounding;
    m.mandev = m.stds = m.usdmandev = m.usdstds = 0;
    m.mandevbase = m.stdsbase = m.usdmandevbase = m.usdstdsbase = 0;

    // 3. The levies while periods are left in the tax year.
    if (c.c2pdaysleft > 0)
        mtdlevies();

    // 4. A company that is not paid monthly and takes these at month end shows none of them now.
    if (ordinaryrun() && !trimmedIs(c.c2paid, "M") && !trimmedIs(c.c2monthend, "Y")) {
        // The second fund is taken with the first.
        if (trimmedIs(c.c2f2, "Y"))
            m.pensione = m.pensionc = m.pension2e = m.pension2c = 0;
        if (trimmedIs(c.c2f5, "Y"))
            m.medaide = m.medaidc = m.medaiddep = 0;
        if (trimmedIs(c.c2f3, "Y"))
            m.nece = m.necc = 0;
        if (trimmedIs(c.c2f4, "Y"))
            m.unionamt = 0;
    }

    // 5. Round, write, add into the control accumulators. The company deductions are the
    //    company's own contributions of the month (the "Company" and "Total Company" figures of the
    //    current reports), not the employee's deductions.
    mtdround();
    m.cdedns = ordinaryrun() && !finalfdsperiod() ? m.pensionc + m.pension2c + m.medaidc + m.nssac + m.necc + m.func : 0;
    writemtd();
    fillcontrolfigures();
    addcontroltotals();
}

namespace {

// The INSERT of the month-to-date row for the columns it names, in their order: made again only
// when a row names other columns than the last one (a run writes the same columns for nearly every
// employee). The names are the write-back's own literals, the same text at the same address.
struct MtdInsertText {
    std::vector<const char*> names;
    QString sql;
};

const QString& mtdinserttext(const std::vector<std::pair<const char*, QVariant>>& row)
{
    MtdInsertText& last = currentSession().kept<MtdInsertText>();
    bool same = !last.sql.isEmpty() && last.names.size() == row.size();
    for (size_t i = 0; same && i < row.size(); ++i)
        same = last.names[i] == row[i].first;
    if (same)
        return last.sql;
    QStringList names, marks;
    last.names.clear();
    for (const auto& column : row) {
        last.names.push_back(column.first);
        names << QString::fromLatin1(column.first);
        marks << QStringLiteral("?");
    }
    last.sql = QStringLiteral("insert into qvmtd (%1) values (%2)").arg(names.join(QStringLiteral(", ")),
                                                                        marks.join(QStringLiteral(", ")));
    return last.sql;
}

} // namespace

bool writemtd()
{
    Context& c = ctx();
    const PayGen& g = paygen();
    const PayEmployee& e = payemp();
    const PayRun& r = payrun();
    const PayEmployee::MtdValues& m = e.mtd;
    const bool ordinary = ordinaryrun();
    const bool finalfds = finalfdsperiod();
    auto two = [](long double v) { return double(mtdCents(v)); };

    std::vector<std::pair<const char*, QVariant>> f;
    auto amt = [&f, &two](const char* name, long double v) { f.emplace_back(name, two(v)); };
    auto text = [&f](const char* name, const QString& v) { f.emplace_back(name, v); };

    // The payslip's printed figures follow its US$ markers: the payslip kind and the US$ pay.
    const bool marker1 = g.usdslip == kY, marker2 = e.usdearn == kY;
    const bool printzwg = !trimmedIs(c.q1flag60, "Y") || (marker1 && !marker2);

    text("m3comp", c.c2comp);
    text("m3number", c.m1number);
    if (!finalfds) {
        amt("m3netsal", mtdnetsalary());
        amt("m3salary", m.salary);
        amt("m3fullsalary", c.fullsalary);
    }
    amt("m3rate", c.m1rate);
    amt("m3gross", m.gross);
    amt("m3nstsal", (long double)e.usdsalary - e.usdshortamt);
    amt("m3usdsalary", trimmedIs(c.p7flag62, "N") ? (long double)e.usdsalary - e.usdshortamt : (long double)e.usdsalary);
    long double prgross = m.gross;
    if (trimmedIs(c.p7flag62, "N") && e.totshortamt != 0 && !c.anyusd)
        prgross += e.totshortamt;
    if (trimmedIs(c.q1flag60, "Y") && marker1 && marker2)
        prgross = e.usdgross;
    amt("m3prgross", prgross);
    amt("m3prnstgross", e.usdgross);
    amt("m3nstgr", e.usdgross);
    amt("m3nontax", e.p2nontaxable);
    amt("m3paye", m.paye);
    amt("m3zwgadjust", e.m2zwgadjust);
    amt("m3usdadjust", e.m2usdadjust);
    amt("m3rtgspaye", e.zwgpayeamt);
    amt("m3odedns", m.odedns);
    amt("m3dedns", m.dedns);
    amt("m3net", m.net);
    // The local net of the currency split: the net paid in local currency, its rounding in it (the
    // net the old pay run stores here, and the one the signature list, the percentage payslip and
    // the salaries journal of a percentage company read).
    amt("m3rtgsnet", e.zwgnet);
    amt("m3nstnet", e.usdnet);
    amt("m3prnet", printzwg ? m.net : e.usdnet);
    amt("m3totdedns", m.totdedns);
    amt("m3nsttotdedns", e.usddedntotal);
    amt("m3prtotdedns", printzwg ? m.totdedns : e.usddedntotal);
    amt("m3takehome", g.netpay);
    amt("m3nstdedns", e.usddedns);
    amt("m3nstodedns", e.usdotherdedns);
    amt("m3nstaids", e.usdaidspart);
    amt("m3rtaids", e.zwgaidspart);
    amt("m3rtgsgross", e.zwggross);
    amt("m3cdedns", m.cdedns);
    amt("m3nstpaye", e.usdpayeamt);
    amt("m3nstallpaye", e.allcurrpaye);
    amt("m3nstportion", e.usdportion);
    if (g.paycurrency == QLatin1String("U"))
        amt("m3nstnegall", e.m2nstnegall);
    amt("m3nstnegbf", e.m2nstnegbf);
    amt("m3negall", m.negall);
    amt("m3negbf", m.negbf);
    amt("m3usedsofar", e.p2ytaxfreeb);
    amt("m3taxfree", e.p2ytaxfreeb + e.p2ctaxfreeb);
    amt("m3othertaxfree", e.p2otherxbonus + e.p2pcentxbonus);
    amt("m3prsalary", m.salary);
    amt("m3earnings", e.zwgearnings);
    long double nstallow = e.usdregearn + e.usdirregearn;
    if (!ordinary && c.bothmode)
        // A separate allowance run pays an employee paid in both currencies his US$ allowances of
        // the run alone: they are his US$ earnings, as they are his US$ gross.
        nstallow = linesregs().usdseptotal;
    else if (!ordinary && (c.pcentmode || (r.usdbonuscode > 0 && e.anyearn == kY)))
        nstallow = e.p2nstallow;
    amt("m3nstallow", nstallow);
    if (ordinary) {
        const bool zwgshort = c.bothmode || c.pcentmode || (trimmedIs(c.p7flag122, "E") && e.totshortamt != 0);
        amt("m3stime", zwgshort ? (long double)e.zwgshortamt : (long double)e.totshortamt);
        amt("m3nststamt", e.usdshortamt);
        amt("m3shortdamt", e.zwgstdedns);
        amt("m3shortudamt", e.usdstdedns);
        amt("m3stqty", c.shortqty);
        amt("m3ben", zwgbenefits());
        amt("m3nstben", e.t1nstben);
        amt("m3pensione", m.pensione);
        amt("m3pensionc", m.pensionc);
        // The US$ contributions, like the local ones, of every period the pay covers (leave paid
        // ahead is charged its contributions now).
        const long double periods = periodscovered();
        amt("m3penue", e.m2penue * periods);
        amt("m3penuc", e.m2penuc * periods);
        amt("m3medaide", m.medaide);
        amt("m3medaidc", m.medaidc);
        amt("m3medaiddep", m.medaiddep);
        amt("m3nstmedaide", c.m2nstmedaide * periods);
        amt("m3umedaiddep", c.m2umedaiddep);
        amt("m3nstmedaidc", c.m2nstmedaidc * periods);
        amt("m3nssae", m.nssae);
        amt("m3nssac", m.nssac);
        amt("m3nssai", m.nssai);
        text("m3maxnssa", e.nssacapflag == kY ? kY : kN);
        amt("m3usdnssae", e.m2nssaue * periods);
        amt("m3usdnssac", e.m2nssauc * periods);
        amt("m3nece", m.nece);
        amt("m3necc", m.necc);
        amt("m3othernec", e.m3othernec);
        amt("m3usdunion", e.m2usdunion);
        amt("m3zunionb", e.m2zunionb);
        amt("m3uunionb", e.m2uunionb);
        amt("m3usdnece", e.m2usdnece * periods);
        amt("m3usdnecc", e.m2usdnecc * periods);
        amt("m3union", m.unionamt);
        amt("m3savings", m.savings);
        amt("m3loanamt", e.loanrepaytotal);
        amt("m3loanbal", e.loanbaltotal);
        amt("m3usdloanamt", e.usdloanrepaytotal);
        amt("m3usdloanbal", e.usdloanbaltotal);
        amt("m3backpaysal", e.m3backpaysal);
        amt("m3usbackpay", e.m3usbackpay);
        amt("m3ytdmedaide", m.ytdmedaide);
        amt("m3ytdmedaidc", m.ytdmedaidc);
        amt("m3nstytdmedaide", m.usdytdmedaide);
        amt("m3nstytdmedaidc", m.usdytdmedaidc);
        amt("m3pension2e", m.pension2e);
        amt("m3pension2c", m.pension2c);
        amt("m3cmedexp", m.medexpperiod);
        amt("m3ymedexp", m.medexpyear);
        amt("m3regzwlallow", e.m3regzwlallow);
        amt("m3regusdallow", e.m3regusdallow);
        amt("m3regbothallow", e.m3regbothallow);
    }
    amt("m3aids", m.aids);
    const bool anypay = hasperiodpay();
    if (runroundsnet() && !finalfds && anypay &&
        (m.roundbf != 0 || m.roundall != 0)) {
        amt("m3roundall", m.roundall);
        amt("m3roundbf", m.roundbf);
    }
    if (e.usdrounding != 0 || e.m2uroundbf != 0) {
        amt("m3uroundall", e.usdrounding);
        amt("m3uroundbf", e.m2uroundbf);
    }
    amt("m3fune", m.fune);
    amt("m3func", m.func);
    amt("m3wcifamt", m.wcifamt);
    amt("m3wcif", m.wcif);
    amt("m3usdwcifamt", m.usdwcifamt);
    amt("m3usdwcif", m.usdwcif);
    amt("m3mandev", m.mandev);
    amt("m3stds", m.stds);
    amt("m3usdmandev", m.usdmandev);
    amt("m3usdstds", m.usdstds);
    f.emplace_back("m3otime", e.ot1hours + e.ot2hours);
    amt("m3otimeamt", (long double)e.ot1amt + e.ot2amt);
    const QString medaid = g.m1medaid.trimmed().isEmpty() ? c.m1medaid : g.m1medaid;
    text("m3empmedaid", medaid.trimmed().isEmpty() ? c.q1compmedaid : medaid);
    text("m3scheme", g.m1mscheme.trimmed().isEmpty() ? c.m1mscheme : g.m1mscheme);
    text("m3medaidno", c.m1medaidno);
    text("m3empnec", c.m1nec);
    text("m3nec", c.m1nec);
    const QString lveflag = g.m1lveflag.trimmed();
    text("m3lveflag", lveflag);
    text("m3returnlve", lveflag == QLatin1String("H") ? QString() : g.m1returnlve);
    text("m3unionname", trimmedIs(e.m2whichunion, "A") ? c.p7unionname : QStringLiteral("2nd Union"));
    a182fullname();
    text("m3fullname", c.fullnametext);
    amt("m3cashpd", g.cashpaid);
    text("m3ppt", c.m1ppt);
    text("m3cost", c.m1cost);
    text("m3grade", a22rightjustify(c.m1grade, 6));
    amt("m3lvepay", e.leavepaytotal);
    amt("m3ltakenval", e.lvetakenvalue);
    amt("m3lallowval", (long double)e.lveallowdays * c.m1rate);
    amt("m3lallowusdval", twocurrency() || c.usdmode ? (long double)e.lveallowdays * c.m1nstrate : 0);
    amt("m3zwllvepay", e.zwgleavepaytotal);
    amt("m3usdlvepay", e.usdleavepaytotal);
    f.emplace_back("m3nettime", e.m3nettime);
    text("m3zimorusd", g.paycurrency);
    text("m3twojobs", g.forecastpay);
    text("m3anyusd", e.usdearn == kY ? kY : kN);
    text("m3anypay", anypay ? kY : kN);
    amt("m3storesvalue", trimmedIs(c.p7flag102, "Y") ? (long double)c.storesvalue : 0);
    f.emplace_back("m3annualpdays", double(e.p2annualdays));

    const QString& insert = mtdinserttext(f);
    forgetwrittenmtd();
    try {
        if (!knownAbsent(QStringLiteral("QVMTD"), c.m1number))
            db().exec(QStringLiteral("delete from qvmtd where m3comp = ? and m3number = ?"), {c.c2comp, c.m1number});
        noteWritten(QStringLiteral("QVMTD"), c.m1number);
        QSqlQuery& q = db().prepared(insert);
        for (size_t i = 0; i < f.size(); ++i)
            q.bindValue(int(i), f[i].second);
        if (!q.exec())
            throw queryError(q, insert);
        q.finish();
    } catch (const std::exception&) {
        noteRunFailure(c.m1number, kMtdPostError + c.m1number);
        return false;
    }
    keepwrittenmtd(f);
    return true;
}

bool writemtdshort()
{
    Context& c = ctx();
    const PayGen& g = paygen();
    const PayEmployee& e = payemp();
    auto two = [](long double v) { return double(mtdCents(v)); };
    // The contributions deducted: those of every period the pay covers, as the full update has them.
    const long double periods = periodscovered();
    const long double deductions = (long double)g.otherdedns + g.dedns + g.paye;
    const QString medaid = g.m1medaid.trimmed().isEmpty() ? c.m1medaid : g.m1medaid;
    a182fullname();
    const std::vector<std::pair<const char*, QVariant>> f = {
        {"m3netsal", two(c.m1salary)},
        {"m3salary", two(c.m1salary)},
        {"m3gross", two(g.gross)},
        {"m3odedns", two(g.otherdedns)},
        {"m3dedns", two(g.dedns)},
        {"m3paye", two(g.paye)},
        {"m3totdedns", two(deductions)},
        {"m3net", two((long double)g.gross - deductions)},
        {"m3earnings", two(e.zwgearnings)},
        {"m3ben", two(zwgbenefits())},
        {"m3pensione", two((long double)e.m2pensione * periods)},
        {"m3medaide", two((long double)c.m2medaide * periods)},
        {"m3nssae", two((long double)e.m2nssae * periods)},
        {"m3nece", two((long double)e.m2nece * periods)},
        {"m3union", two(e.m2union)},
        {"m3roundbf", two(e.m2roundbf)},
        {"m3roundall", two(e.netrounding)},
        {"m3fune", two((long double)e.m2fune * periods)},
        {"m3empmedaid", medaid.trimmed().isEmpty() ? c.q1compmedaid : medaid},
        {"m3scheme", g.m1mscheme.trimmed().isEmpty() ? c.m1mscheme : g.m1mscheme},
        {"m3medaidno", c.m1medaidno},
        {"m3empnec", c.m1nec},
        {"m3fullname", c.fullnametext},
    };
    QStringList sets, names, marks;
    QVariantList values;
    for (const auto& [name, value] : f) {
        sets << QString::fromLatin1(name) + QStringLiteral(" = ?");
        names << QString::fromLatin1(name);
        marks << QStringLiteral("?");
        values << value;
    }
    forgetwrittenmtd();
    try {
        const bool present = !knownAbsent(QStringLiteral("QVMTD"), c.m1number)
                             && db().scalar(QStringLiteral("select count(*) from qvmtd where m3comp = ? and m3number = ?"),
                                            {c.c2comp, c.m1number}).toInt() > 0;
        noteWritten(QStringLiteral("QVMTD"), c.m1number);
        if (present) {
            QVariantList binds = values;
            binds << c.c2comp << c.m1number;
            db().exec(QStringLiteral("update qvmtd set %1 where m3comp = ? and m3number = ?").arg(sets.join(QStringLiteral(", "))),
                      binds);
        } else {
            QVariantList binds{c.c2comp, c.m1number};
            binds << values;
            db().exec(QStringLiteral("insert into qvmtd (m3comp, m3number, %1) values (?, ?, %2)")
                          .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                      binds);
        }
    } catch (const std::exception&) {
        noteRunFailure(c.m1number, kMtdPostError + c.m1number);
        return false;
    }
    return true;
}

} // namespace qv

namespace qv {

void pptlevies()
{
    const PayRun& r = payrun();
    const int index = ctx().pptindex;
    if (index < 1 || index >= int(r.pptmandevbase.size()))
        return;
    const size_t i = size_t(index);
    PayPointLevies l;
    l.levymode = r.levymode;
    l.mandevbase = r.pptmandevbase[i];
    l.usdmandevbase = r.pptusdmandevbase[i];
    l.stdsbase = r.pptstdsbase[i];
    l.usdstdsbase = r.pptusdstdsbase[i];
    l.mandev = r.pptmandev[i];
    l.usdmandev = r.pptusdmandev[i];
    l.stds = r.pptstds[i];
    l.usdstds = r.pptusdstds[i];
    l.wcifpay = r.pptwcifpay[i];
    l.usdwcifpay = r.pptusdwcifpay[i];
    l.wciflevy = r.pptwciflevy[i];
    l.usdwciflevy = r.pptusdwciflevy[i];
    controllevies(l);
}

} // namespace qv
