// Company totals record of the run.
#include "payroll/records/companytotals.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/flagtexts.h"
#include "common/questrec.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/records/controlaccum.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "platform/progress.h"


namespace qv {

using namespace cot;

namespace {

using flagtext::kY;
using flagtext::kN;
using payhelp::k999;
using payhelp::trimmedIs;
using payhelp::db;

// The amounts rounded to cents before a pay point's row is written; the others as accumulated.
const Amount kPayPointRounded[] = {
    c7bfgross, c7bfnet, c7mandev, c7mandevamt, c7stds, c7stdsamt, c7wcif, c7wcifamt, c7salary, c7netsal, c7stamt,
    c7qtystime, c7gross, c7net, c7roundall, c7roundbf, c7allows, c7dedns, c7odedns, c7ben, c7cashpd, c7cashamt,
    c7chqamt, c7bankamt, c7ecoamt, c7textaamt, c7ntframt, c7otfrsamt, c7pensionamt, c7necamt, c7nssaamt, c7leaveval,
    c7nssai, c7earlyamt, c7savingsamt, c7unionamt, c7payeamt, c7aidsamt, c7payenoaids, c7medaidamt, c7medexp,
    c7cmedexp, c7loanamt, c7loanbal, c7loanint,
};
// The company amounts are sums of pay point amounts, so this list differs from the one above.
// c7funamt, for one, is left as accumulated on the pay point rows and rounded only here.
const Amount kCompanyRounded[] = {
    c7mandev, c7mandevamt, c7stds, c7stdsamt, c7wcif, c7wcifamt, c7salary, c7netsal, c7stamt, c7qtystime, c7gross,
    c7net, c7roundall, c7roundbf, c7allows, c7dedns, c7odedns, c7ben, c7bfgross, c7bfnet, c7cashamt, c7chqamt,
    c7bankamt, c7pensionamt, c7necamt, c7nssaamt, c7earlyamt, c7savingsamt, c7unionamt, c7payeamt, c7medaidamt,
    c7medexp, c7loanamt, c7loanbal, c7funamt,
};
// The levy groups are used twice, by rowfields to choose the columns written and by addcompanysums
// to choose the amounts added. An amount added to a group therefore changes both the rows and the
// company sums. This group needs p7flag37 at "Y".
const Amount kMandev[] = {c7mandev, c7mandevamt, c7usdmandev, c7usdmandevamt};
// Needs p7flag57 at "Y" in both places.
const Amount kStds[] = {c7stds, c7stdsamt, c7usdstds, c7usdstdsamt};
// This group has no switch of its own: rowfields writes these amounts like any other, and
// addcompanysums adds them whenever c3finalfds is "N".
const Amount kWcif[] = {c7wcif, c7wcifamt, c7usdwcif, c7usdwcifamt};
// Needs p7flag114 at "Y", for the columns as well as for the company sums.
const Amount kArrears[] = {c7arrears, c7bfwd, c7pdnow, c7cfwd};
// Left out when p7flag122 is "N"; any other value, a blank one included, lets them through.
const Amount kUsdTotals[] = {c7nstsal, c7nstallow, c7nstben, c7nstdedns, c7nstodedns, c7nstgr, c7nstpaye, c7nstnet};
// A pay point row leaves these out when p7flag122 is "N", but the company row writes them whatever
// the flag, and addcompanysums always adds them.
const Amount kUsdPayments[] = {c7nstcashamt, c7nstchqamt, c7nstbankamt, c7nstecoamt, c7nsttextaamt, c7nstotfrsamt};
// Added to the company under every setting, so the payment figures are summed even when c3finalfds
// keeps the ordinary amounts out.
const Amount kPayments[] = {c7cashamt, c7chqamt, c7bankamt, c7ecoamt, c7textaamt, c7otfrsamt, c7ntframt};
const Amount kBroughtForward[] = {c7bfgross, c7bfnet, c7nstbfgross, c7nstbfnet, c7zwlbfgross, c7zwlbfnet};

template <typename T, size_t N>
bool among(const T (&list)[N], T v)
{
    for (T x : list)
        if (x == v) return true;
    return false;
}

// The company column lies one past the loaded pay points, so it is tested before the table is
// read. The index is not checked further: callers must pass 1 to companycolumn().
QString pptCodeOf(int index)
{
    const Context& c = ctx();
    if (index == companycolumn()) return k999;
    return c.ppttable[size_t(index)].pptcode.left(3);
}

// The brought-forward values the run parameters loaded for a pay point (or "999").
void broughtforward(CototsAccum& a, const QString& code)
{
    // The two lists are parallel: slot i of one belongs to slot i of the other, and the loop ends
    // with the shorter. A code without a slot leaves the six amounts as they were.
    const std::vector<QString> codes = payPointSlots();
    const std::vector<CarriedForward>& cf = carriedForwardTotals();
    for (size_t i = 0; i < codes.size() && i < cf.size(); ++i) {
        if (codes[i].trimmed() != code.trimmed()) continue;
        a[c7bfgross] = cf[i].totalGross;
        a[c7bfnet] = cf[i].totalNet;
        a[c7nstbfgross] = cf[i].usdGross;
        a[c7nstbfnet] = cf[i].usdNet;
        a[c7zwlbfgross] = cf[i].localGross;
        a[c7zwlbfnet] = cf[i].localNet;
        return;
    }
}

void round(CototsAccum& a, const Amount* list, size_t n)
{
    for (size_t i = 0; i < n; ++i) a[list[i]] = b10cents(a[list[i]]);
}

// The column names and values of one row, kept in step: the position in one list is the position
// in the other, and writerow relies on that when it binds the values to the question marks. Each
// column may be set only once, as a second set would name it twice in the statement.
struct Writer {
    QStringList cols;
    QVariantList values;
    void set(const char* col, const QVariant& v)
    {
        cols << QLatin1String(col);
        values << v;
    }
    void set(Count f, const CototsAccum& a) { set(nameOf(f), a[f]); }
    void set(Amount f, const CototsAccum& a) { set(nameOf(f), double(a[f])); }
};

// The fields of a row: settings, counts and amounts under the conditions of the row's kind.
Writer rowfields(const CototsAccum& a, const QString& code, bool companyrow)
{
    // A column that is not set here is absent from the statement. An existing row then keeps its
    // stored value in that column, and a new row gets the database default, so leaving an amount
    // out is not the same as writing 0.
    const Context& c = ctx();
    Writer w;
    w.set("c7sem", QString::number(c.semester));
    w.set("c7actyear", c.c2taxyear);
    w.set("c7pdaysleft", c.c2pdaysleft);
    w.set("c7rel", c.releaseno.left(9));
    w.set("c7starttime", c.c7starttime.left(8));
    w.set("c7endtime", progress().currentTimeText().left(8));
    w.set("c7bonusrun", c.c2f6);
    w.set("c7averageway", c.q1flag100);
    w.set("c7zimraway", c.q1flag94);
    w.set("c7unionpaye", c.q1flag97);
    w.set("c7splitmoney", c.q1flag91);
    w.set("c7alltogether", c.q1flag93);
    // The flag is translated, not copied: "Y" is stored as "P" and everything else as "N".
    w.set("c7firstbonus", trimmedIs(c.q1flag67, "Y") ? QStringLiteral("P") : kN);
    w.set("c7incomeratio", c.q1flag66);
    w.set("c7useaddback", c.q1flag65);
    w.set("c7stdslevycurrency", c.q1flag63);
    w.set("c7usdlrate", c.q1flag34);
    w.set("c7usenostra", c.p7flag122);
    w.set("c7zigused", kY);
    w.set("c7finalfds", c.c3finalfds);
    w.set("c7fdssem", c.c3sem.trimmed().toInt());
    w.set("c7fdszimusd", c.c3zfinalfds);
    w.set("c7anynst", a.anynst ? kY : kN);
    w.set("c7anyrtgs", a.anyrtgs ? kY : kN);
    if (!companyrow)
        w.set("c7usdrate", c.c2usdrate);
    w.set("c7crossrate", c.c3crossrate);
    w.set("c7auctionrate", c.q1auctionrate);
    w.set("c7marketrate", c.q1greyrate);
    w.set("c7nstamt", c.p7nstamt);
    w.set("c7cnstamt", c.p7nstamt);
    // Only the company row carries these two. c7secondnec is "Y" as soon as the first entry of
    // runnecs is filled.
    if (companyrow) {
        w.set("c7compef", double(payrun().extrafundtotal));
        w.set("c7secondnec", companyaccum().runnecs[0].isEmpty() ? kN : kY);
    }
    for (int f = 0; f < kCounts; ++f)
        w.set(Count(f), a);
    const bool usd = !trimmedIs(c.p7flag122, "N");
    // Every amount is visited and the groups only take some out, so an amount added to the
    // enumeration is written without further change here, provided the table has a column of the
    // name that nameOf gives.
    for (int i = 0; i < kAmounts; ++i) {
        const Amount f = Amount(i);
        if (among(kMandev, f) && !trimmedIs(c.p7flag37, "Y")) continue;
        if (among(kStds, f) && !trimmedIs(c.p7flag57, "Y")) continue;
        if (among(kArrears, f) && !trimmedIs(c.p7flag114, "Y")) continue;
        if (among(kUsdTotals, f) && !usd) continue;
        // The company row is excepted, so its US$ payment columns are refreshed in every run.
        if (among(kUsdPayments, f) && !usd && !companyrow) continue;
        w.set(f, a);
    }
    w.set("c7zgross", double(a[c7gross]));
    w.set("c7znet", double(a[c7net]));
    // Carried forward is brought forward plus the period: 1,000.00 brought forward and a gross of
    // 250.00 give 1,250.00. The local pair adds the same c7gross and c7net to its own
    // brought-forward figures, and the US$ pair adds c7nstgr and c7nstnet. The brought-forward
    // amounts must therefore be in the accumulator before this is called.
    w.set("c7cfgross", double(a[c7bfgross] + a[c7gross]));
    w.set("c7cfnet", double(a[c7bfnet] + a[c7net]));
    w.set("c7zwlcfgross", double(a[c7zwlbfgross] + a[c7gross]));
    w.set("c7zwlcfnet", double(a[c7zwlbfnet] + a[c7net]));
    w.set("c7nstcfgross", double(a[c7nstbfgross] + a[c7nstgr]));
    w.set("c7nstcfnet", double(a[c7nstbfnet] + a[c7nstnet]));
    (void)code;
    return w;
}

// The row of (company, code, actyear, startperiod): edited in place when there is one, else inserted.
void writerow(const Writer& w, const QString& code)
{
    const Context& c = ctx();
    // The order of the key is that of the four conditions below and of the first four columns of
    // the insert. All three must change together.
    const QVariantList key{c.c2comp, code, c.actyear, c.startperiod};
    const bool exists = db().scalar(QStringLiteral("select count(*) from qvcotots where c7comp = ? and c7ppt = ? and c7taxyear = ? and "
                                                   "c7period = ?"),
                                    key)
                            .toInt()
                        > 0;
    if (exists) {
        QStringList sets;
        // Only the columns set by rowfields are updated, so the values come first in the binds and
        // the key last; the insert binds them the other way round.
        for (const QString& col : w.cols) sets << col + QStringLiteral(" = ?");
        db().exec(QStringLiteral("update qvcotots set %1 where c7comp = ? and c7ppt = ? and c7taxyear = ? and c7period = ?")
                      .arg(sets.join(QStringLiteral(", "))),
                  w.values + key);
    } else {
        QStringList marks;
        // The four extra marks are for the key columns: a row of 60 fields needs 64.
        for (int i = 0; i < w.cols.size() + 4; ++i) marks << QStringLiteral("?");
        db().exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, %1) values (%2)")
                      .arg(w.cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                  key + w.values);
    }
}

// The pay point's QVPPT counts.
void postpaypointcounts(const QString& code, int current, int year)
{
    // Only an update: a pay point without a QVPPT row is passed over without an error. A DbError
    // goes to the caller, which puts it on the list of failures.
    db().exec(QStringLiteral("update qvppt set p7curremp = ?, p7ytdemp = ? where p1comp = ? and p1ppt = ?"),
              {current, year, ctx().c2comp, code});
}

} // namespace

// The values are assigned, not added, so a second call for the same index gives the same result
// and replaces whatever these fields held. It must run before the column is rounded, written or
// added to the company.
void takeotherparts(int index)
{
    // Index 0 is no pay point, and an index past the last column has no accumulator; both are
    // ignored.
    if (index < 1 || index >= CompanyTotalsAccum::kColumns) return;
    const PayRun& r = payrun();
    CototsAccum& a = cototsaccum(index);
    const size_t i = size_t(index);
    // For starters, leavers and absentees an index past the end of the register takes its last
    // entry. The registers below are read at the index itself.
    a[c7new] = r.pptstarters[std::min(i, r.pptstarters.size() - 1)];
    a[c7left] = r.pptleavers[std::min(i, r.pptleavers.size() - 1)];
    a[c7absent] = r.pptabsentees[std::min(i, r.pptabsentees.size() - 1)];
    a[c7oleave] = r.pptoleave[i];
    a[c7cashpd] = r.pptcashnet[i];
    a[c7gross] = r.pptgrosstotal[i];
    a[c7net] = r.pptnettotal[i];
    // Local net pay by method.
    const auto& n = r.pptpaycount[i];
    const auto& t = r.pptpaytotal[i];
    a[c7cash] = n[PayRun::Cash];
    a[c7cashamt] = t[PayRun::Cash];
    // The names cross here: the Banks slot fills the cheque columns and the Transfer slot the bank
    // columns.
    a[c7chq] = n[PayRun::Banks];
    a[c7chqamt] = t[PayRun::Banks];
    a[c7bank] = n[PayRun::Transfer];
    a[c7bankamt] = t[PayRun::Transfer];
    a[c7ecoqty] = n[PayRun::EcoCash];
    a[c7ecoamt] = t[PayRun::EcoCash];
    a[c7textaqty] = n[PayRun::Mobile];
    a[c7textaamt] = t[PayRun::Mobile];
    a[c7otfrsqty] = n[PayRun::Other];
    a[c7otfrsamt] = t[PayRun::Other];
    a[c7ntfrqty] = n[PayRun::AboveMinimum];
    a[c7ntframt] = t[PayRun::AboveMinimum];
    // US$ net pay by method; the cash figures include the cheques (paid with the banks).
    const auto& un = r.pptusdpaycount[i];
    const auto& ut = r.pptusdpaytotal[i];
    // Five employees paid in cash and two by cheque give 7 in c7nstnocash and 2 in c7nstnochq.
    // Adding the two columns together would count the cheques twice.
    a[c7nstnocash] = un[PayRun::Cash] + un[PayRun::Banks];
    a[c7nstcashamt] = ut[PayRun::Cash] + ut[PayRun::Banks];
    a[c7nstnochq] = un[PayRun::Banks];
    a[c7nstchqamt] = ut[PayRun::Banks];
    a[c7nstnobank] = un[PayRun::Transfer];
    a[c7nstbankamt] = ut[PayRun::Transfer];
    a[c7nstecoqty] = un[PayRun::EcoCash];
    a[c7nstecoamt] = ut[PayRun::EcoCash];
    a[c7nsttextaqty] = un[PayRun::Mobile];
    a[c7nsttextaamt] = ut[PayRun::Mobile];
    a[c7nstotfrsqty] = un[PayRun::Other];
    a[c7nstotfrsamt] = ut[PayRun::Other];
    broughtforward(a, pptCodeOf(index));
}

// Adds to what the company already holds, so each pay point must be passed once and after its own
// rounding. The brought-forward gross and net are not summed here: the company has its own, loaded
// under "999".
void addcompanysums(CototsAccum& co, const CototsAccum& p)
{
    const Context& c = ctx();
    static const Count kAlways[] = {c7nprint, c7bprint, c7uprint, c7female, c7male, c7age1, c7age2, c7age3, c7blind,
                                    c7disabled, c7early, c7absent, c7taxdir, c7fds, c7normal, c7left, c7new, c7shift,
                                    c7oleave, c7nleave,
                                    c7count, c7aged, c7cash, c7chq, c7bank, c7ecoqty, c7textaqty, c7otfrsqty, c7ntfrqty,
                                    c7nstnocash, c7nstnochq, c7nstnobank, c7nstecoqty, c7nsttextaqty, c7nstotfrsqty,
                                    c7otherjob, c7paye, c7nstnogross, c7nstnoamt, c7nstnopaye, c7nstnonet, c7nstnoallows,
                                    c7nstnodedns, c7nstnoodedns, c7nstnoben, c7rtnosalary, c7rtnoallows, c7rtnogross,
                                    c7rtnodedns, c7rtnoodedns, c7rtnopaye, c7rtnonet, c7rtnoben};
    // With c2pdaysleft at 0 these counts are not added, and the company row shows 0 for them while
    // the pay point rows still show their own.
    static const Count kWhileDaysLeft[] = {c7basic, c7basicchg, c7shorttime, c7loans, c7medaid, c7nssa,
                                           c7nonssa, c7savings, c7union, c7pension, c7nec, c7fun};
    for (Count f : kAlways) co[f] += p[f];
    if (c.c2pdaysleft > 0)
        for (Count f : kWhileDaysLeft) co[f] += p[f];
    co.year += p.year;
    co.inuse += p.inuse;
    // The flags are joined by "or": a single pay point with such pay is enough to set the flag of
    // the company.
    co.anynst = co.anynst || p.anynst;
    co.anyrtgs = co.anyrtgs || p.anyrtgs;
    // The net is added outside the test below, unlike the gross.
    co[c7net] += p[c7net];

    // The test is for "N" and not for the absence of "Y", so a blank flag also keeps these amounts
    // out.
    if (trimmedIs(c.c3finalfds, "N")) {
        static const Amount kOrdinary[] = {c7gross, c7salary, c7netsal, c7stamt, c7qtystime, c7necamt, c7savingsamt,
                                           c7unionamt, c7medaidamt, c7pensionamt, c7loanamt, c7loanbal, c7usloanamt,
                                           c7usloanbal, c7loanint, c7allows, c7ben, c7nssaamt, c7nssauamt, c7leaveval,
                                           c7nssai, c7earlyamt, c7funamt, c7rtsalary, c7rtallows, c7rtgross, c7rtdedns,
                                           c7rtodedns, c7rtpaye, c7rtnet, c7rtben, c7zwgadjust, c7usdadjust};
        for (Amount f : kOrdinary) co[f] += p[f];
        if (trimmedIs(c.p7flag37, "Y"))
            for (Amount f : kMandev) co[f] += p[f];
        if (trimmedIs(c.p7flag57, "Y"))
            for (Amount f : kStds) co[f] += p[f];
        for (Amount f : kWcif) co[f] += p[f];
        if (trimmedIs(c.p7flag114, "Y"))
            for (Amount f : kArrears) co[f] += p[f];
        if (!trimmedIs(c.p7flag122, "N"))
            for (Amount f : kUsdTotals) co[f] += p[f];
    }
    static const Amount kAlwaysAmounts[] = {c7roundall, c7roundbf, c7uroundall, c7uroundbf, c7payeamt, c7aidsamt,
                                            c7payenoaids, c7dedns, c7odedns, c7medexp, c7cmedexp, c7cashpd};
    for (Amount f : kPayments) co[f] += p[f];
    for (Amount f : kUsdPayments) co[f] += p[f];
    for (Amount f : kAlwaysAmounts) co[f] += p[f];
}

// Each pay point column is completed, posted, rounded, written and added to the company in that
// order, and the company row is written last from the sums. A database error in one row is noted
// and the loop goes on, so a single run lists every row that failed.
void writecompanytotals()
{
    Context& c = ctx();
    const PayGen& g = paygen();
    const int company = companycolumn();
    const int savedindex = c.pptindex;
    CototsAccum& co = companyaccum().company;
    // The company is rebuilt from zero, so a second call does not add to the sums of the first.
    // The reset must come before the brought-forward figures are loaded, or it would wipe them.
    co = CototsAccum{};
    broughtforward(co, k999);
    progress().start(c.pptcount, QString());

    for (int k = 1; k < company; ++k) {
        progress().breathe();
        const QString code = pptCodeOf(k);
        // The current index follows the loop for whatever reads it from the context, and is put
        // back at the end.
        c.pptindex = k;
        takeotherparts(k);
        CototsAccum& p = cototsaccum(k);
        try {
            // Posted before the test for an unused pay point, so the QVPPT counts are also
            // refreshed for a pay point that nobody was paid at in this run.
            if (g.fullrun)
                postpaypointcounts(code, p[c7count], p.year);
        } catch (const DbError& e) {
            noteRunFailure(QString(), QStringLiteral("Qvppt Posting Error Pay Point Number ") + code + QLatin1Char(' ') + e.message());
        }
        // An earlier run of the period may have left a row for a pay point that now has no
        // employees. The row is deleted, and the pay point is not added to the company.
        if (p.inuse == 0) {
            db().exec(QStringLiteral("delete from qvcotots where c7comp = ? and c7ppt = ? and c7taxyear = ? and c7period = ?"),
                      {c.c2comp, code, c.actyear, c.startperiod});
            continue;
        }
        // Rounding comes before the row is written and before the company sum, so the company
        // agrees with the rows it is made of: two amounts of 10.004 are written as 10.00 each and
        // the company shows 20.00, not the 20.008 they came from.
        round(p, kPayPointRounded, std::size(kPayPointRounded));
        try {
            writerow(rowfields(p, code, false), code);
        } catch (const DbError& e) {
            noteRunFailure(QString(), QStringLiteral("Pay Point Cotots ") + code + QStringLiteral(" period ") + QString::number(c.startperiod)
                                          + QStringLiteral(" taxyear ") + QString::number(c.actyear) + QLatin1Char(' ') + e.message());
        }
        // Reached even when the row could not be written, so the company sums stay complete.
        addcompanysums(co, p);
    }

    // With no pay points loaded the loop above does not run at all, and column 1 is at once the
    // first column and the company column. Its figures are fetched and added once here, without a
    // pay point row.
    if (company == 1) {
        // No pay point but "999": the employees were counted at the company column itself.
        takeotherparts(1);
        addcompanysums(co, cototsaccum(1));
    }
    try {
        postpaypointcounts(k999, co[c7count], co.year);
    } catch (const DbError& e) {
        noteRunFailure(QString(), QStringLiteral("Qvppt Posting Error Pay Point Number 999 ") + e.message());
    }
    // Still needed after the pay points were rounded: c7funamt arrives unrounded, and so does
    // everything in the case of a single company column.
    round(co, kCompanyRounded, std::size(kCompanyRounded));
    try {
        writerow(rowfields(co, k999, true), k999);
    } catch (const DbError& e) {
        noteRunFailure(QString(), QStringLiteral("Company Cotots Amt too high Pay Point 999 ") + e.message());
    }
    c.pptindex = savedindex;
    dm().qvcototstbl.close();
    dm().qvppttbl.close();
    if (trimmedIs(c.c3finalfds, "Y"))
        b422nofdsready();
}

} // namespace qv
