// Company totals and control totals on the company context.
#include "common/cototals.h"

#include "common/calendar.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "common/startup.h"
#include "common/texthelpers.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"

#include <array>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using texthelpers::kCompanyTotal;
// The values given to locate must follow the order of the fields named here.
const QString kCototsKey = QStringLiteral("c7comp;c7ppt;c7taxyear;c7period");
const QString kControlKey = QStringLiteral("c6comp;c6ppt;c6taxyear;c6period;c6seq");
constexpr int kMaxPayPoints = 100;
// The highest control line that e106fixcontrol adds up; its array has one more entry because lines
// start at 0.
constexpr int kLastCode = 420;
using texthelpers::num;
// Each condition gets its own brackets, so one that contains "or" keeps its meaning when joined
// with "and".
QString cond(const QString& text) { return QLatin1Char('(') + text + QLatin1Char(')'); }
QString joined(const QStringList& conditions) { return conditions.join(QStringLiteral(" and ")); }
QString controlCompany() { return cond(QStringLiteral("c6comp = ") + quoted(ctx().c2comp)); }

// The accumulators belong to the session, so the totals can still be read through
// carriedForwardTotals after a319accumbfwds has ended.
std::vector<CarriedForward>& accumulators() { return currentSession().carriedForward(); }

// The stored cross rate of a period of a year; 1 when the calendar has no row for it.
double crossRateOf(int year, int period)
{
    const QVariant v = dm().ibquorin.scalar(
        QStringLiteral("select c3crossrate from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
        {ctx().c2comp, year, period});
    return v.isNull() ? 1.0 : v.toDouble();
}

} // namespace

// The list's positions serve as slot numbers: a319accumbfwds keeps its accumulators in the same
// order.
std::vector<QString> payPointSlots()
{
    std::vector<QString> payPoints;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select p1ppt from qvppt where p1comp = ? and p1ppt <> ? order by p1ppt"), {ctx().c2comp, kCompanyTotal});
    // At most 100 pay points are taken; the company total comes on top of these.
    while (q.next() && int(payPoints.size()) < kMaxPayPoints)
        payPoints.push_back(q.value(0).toString().trimmed());
    // The query leaves the company total out and it is added here, so it comes last and is present
    // even for a company without pay points.
    payPoints.push_back(kCompanyTotal);
    return payPoints;
}

const std::vector<CarriedForward>& carriedForwardTotals() { return accumulators(); }

void a315readcotots()
{
    Context& c = ctx();
    // These counts are zeroed before the search, so a period without a row shows none. The other
    // figures aren't reset and keep what was read last.
    c.c7bank = 0;
    c.transferqty = 0;
    c.mobileqty = 0;
    c.c7nstnobank = 0;
    c.usdtransferqty = 0;
    c.usdmobileqty = 0;
    c.foundflag = N;
    Table& t = dm().qvcototstbl;
    t.setFiltered(false);
    t.ensureOpen();
    // The row is chosen by c7ppt, viewyear and viewperiod, which the caller must have set in the
    // context.
    if (t.locate(kCototsKey, {c.c2comp, c.c7ppt, c.viewyear, c.viewperiod})) {
        c.foundflag = Y;
        auto i = [&t](const char* f) { return t.field(QLatin1String(f)).asInteger(); };
        auto d = [&t](const char* f) { return t.field(QLatin1String(f)).asFloat(); };
        auto s = [&t](const char* f) { return t.field(QLatin1String(f)).asString(); };
        c.c7bank = i("c7bank");
        // The quantities add up two columns each, so 12 in c7otfrsqty and 3 in c7ntfrqty give 15
        // transfers.
        c.transferqty = i("c7otfrsqty") + i("c7ntfrqty");
        c.mobileqty = i("c7ecoqty") + i("c7textaqty");
        c.c7nstnobank = i("c7nstnobank");
        c.usdtransferqty = i("c7nstotfrsqty");
        c.usdmobileqty = i("c7nstecoqty") + i("c7nsttextaqty");
        c.c7cash = i("c7cash");
        c.c7ecoqty = i("c7ecoqty");
        c.c7textaqty = i("c7textaqty");
        c.c7bfgross = d("c7bfgross");
        c.c7bfnet = d("c7bfnet");
        c.c7cfgross = d("c7cfgross");
        c.c7cfnet = d("c7cfnet");
        c.c7nstcfgross = d("c7nstcfgross");
        c.c7nstcfnet = d("c7nstcfnet");
        c.c7zwlcfgross = d("c7zwlcfgross");
        c.c7zwlcfnet = d("c7zwlcfnet");
        c.c7cashpd = d("c7cashpd");
        c.c7compef = d("c7compef");
        c.c7nssaamt = d("c7nssaamt");
        c.c7nssauamt = d("c7nssauamt");
        c.c7auctionrate = d("c7auctionrate");
        c.c7crossrate = d("c7crossrate");
        c.c7nprint = i("c7nprint");
        c.c7bprint = i("c7bprint");
        c.c7uprint = i("c7uprint");
        c.c7nstnoamt = i("c7nstnoamt");
        c.c7nstnogross = i("c7nstnogross");
        c.c7nstnopaye = i("c7nstnopaye");
        c.c7nstnonet = i("c7nstnonet");
        c.c7rtnosalary = i("c7rtnosalary");
        c.c7rtnogross = i("c7rtnogross");
        c.c7rtnopaye = i("c7rtnopaye");
        c.c7rtnonet = i("c7rtnonet");
        c.c7usenostra = s("c7usenostra");
        c.c7rel = s("c7rel");
        c.c7starttime = s("c7starttime");
        c.c7endtime = s("c7endtime");
        c.c7pdaysleft = i("c7pdaysleft");
        c.zigused = s("c7zigused");
        c.c7bonusrun = s("c7bonusrun");
        c.q1flag67 = s("c7firstbonus");
    }
    // From here on the code runs with or without a row. zigused is settled first because the local
    // currency's name is derived from the settled value.
    c.zigused = zigUsedOf(c.viewyear, c.zigused);
    c.localname = localNameOf(c.viewyear, c.zigused);
    // Empty switches get their defaults here, so later tests needn't deal with an empty text.
    if (c.periodmode.isEmpty())
        c.periodmode = N;
    if (c.c7usenostra.isEmpty())
        c.c7usenostra = N;
    if (c.q1flag67.isEmpty())
        c.q1flag67 = QStringLiteral("P");
    // The dual-payslip decision is made by a function that sees just these inputs, so the fields
    // above must be loaded before it is called.
    DualPayslipInput in;
    in.p7flag68 = c.p7flag68;
    in.p7flag122 = c.p7flag122;
    in.c7nprint = c.c7nprint;
    in.c7bprint = c.c7bprint;
    in.rtnosalary = c.c7rtnosalary;
    in.rtnogross = c.c7rtnogross;
    in.rtnopaye = c.c7rtnopaye;
    in.rtnonet = c.c7rtnonet;
    in.nstnoamt = c.c7nstnoamt;
    in.nstnogross = c.c7nstnogross;
    in.nstnopaye = c.c7nstnopaye;
    in.nstnonet = c.c7nstnonet;
    const DualPayslips dual = dualPayslipsOf(in);
    // The decision and its two gap values go back to the context together.
    c.dualpayslips = dual.dualpayslips;
    c.rtgap = dual.rtgap;
    c.nstgap = dual.nstgap;
}

void a310anytransfers()
{
    // The company record first: the counts are those of the current period, not of a year or
    // period an earlier screen left in view.
    a04rdcompany();
    // Set after the company has been read, since a315readcotots picks its row by it.
    ctx().c7ppt = kCompanyTotal;
    dm().qvcototstbl.ensureOpen();
    a315readcotots();
}

void a319accumbfwds()
{
    Context& c = ctx();
    const std::vector<QString> payPoints = payPointSlots();
    std::vector<CarriedForward>& acc = accumulators();
    // The totals start from zero for every slot on each call, so running it again doesn't add the
    // year twice.
    acc.assign(payPoints.size(), CarriedForward{});

    Table& t = dm().qvcototstbl;
    // Takes the company's rows of the current tax year up to the last updated period.
    t.applyFilter(joined({cond(QStringLiteral("c7taxyear = ") + num(c.c2taxyear)),
                           cond(QStringLiteral("c7period <= ") + num(c.yearupdates)),
                           cond(QStringLiteral("c7comp = ") + quoted(c.c2comp))}));
    for (t.first(); !t.eof(); t.next()) {
        const int p = t.field(QStringLiteral("c7period")).asInteger();
        const QString ppt = t.field(QStringLiteral("c7ppt")).asString();
        const auto slot = std::find(payPoints.begin(), payPoints.end(), ppt);
        // Without this test a pay point missing from the list would index one past the last
        // accumulator.
        if (slot == payPoints.end())
            continue;   // a pay point no longer in the list
        PeriodFigures f;
        f.gross = t.field(QStringLiteral("c7gross")).asFloat();
        f.net = t.field(QStringLiteral("c7net")).asFloat();
        f.rtgross = t.field(QStringLiteral("c7rtgross")).asFloat();
        f.rtnet = t.field(QStringLiteral("c7rtnet")).asFloat();
        f.nstgross = t.field(QStringLiteral("c7nstgr")).asFloat();
        f.nstnet = t.field(QStringLiteral("c7nstnet")).asFloat();
        // The letter tells addToCarriedForward how the period was paid. A period outside 0 to 200
        // has no entry, so an empty letter is passed instead of reading past the array.
        const QString letter = (p >= 0 && p <= 200) ? c.periodcurrency[size_t(p)] : QString();
        addToCarriedForward(acc[size_t(slot - payPoints.begin())], letter, f);
    }
    // a320writecotots finds its rows by viewperiod, so it is set to the last updated period first.
    // It keeps that value afterwards.
    c.viewperiod = c.yearupdates;
    // Written after the scan has ended, because a320writecotots moves, closes and reopens the same
    // table.
    for (size_t i = 0; i < payPoints.size(); ++i)
        a320writecotots(payPoints[i], acc[i]);
}

void a320writecotots(const QString& ppt, const CarriedForward& cf)
{
    Context& c = ctx();
    Table& t = dm().qvcototstbl;
    t.ensureOpen();
    // Only an existing row is updated; a pay point without a row for that period is left out.
    if (!t.locate(kCototsKey, {c.c2comp, ppt, c.c2taxyear, c.viewperiod}))
        return;
    t.edit();
    t.field(QStringLiteral("c7zwlcfgross")).set(cf.localGross);
    t.field(QStringLiteral("c7zwlcfnet")).set(cf.localNet);
    t.field(QStringLiteral("c7nstcfgross")).set(cf.usdGross);
    t.field(QStringLiteral("c7nstcfnet")).set(cf.usdNet);
    // c7cfgross and c7cfnet hold the carried-forward pair in the company's main currency: local
    // for "N", US$ for "A". Under any other flag they keep their stored values, while the four
    // columns above are written in each case.
    if (c.p7flag122 == N) {
        t.field(QStringLiteral("c7cfgross")).set(cf.localGross);
        t.field(QStringLiteral("c7cfnet")).set(cf.localNet);
    } else if (c.p7flag122 == QLatin1String("A")) {
        t.field(QStringLiteral("c7cfgross")).set(cf.usdGross);
        t.field(QStringLiteral("c7cfnet")).set(cf.usdNet);
    }
    t.post();
    t.close();
    t.open();
}

void a323currcontrol()
{
    Context& c = ctx();
    Table& t = dm().qvcontroltbl;
    // Any kind but "A" is taken as a deduction.
    const QString code = c.codekind == QLatin1String("A") ? QStringLiteral("c6acode = ") + num(c.allowcode)
                                                           : QStringLiteral("c6dcode = ") + num(c.dedncode);
    // The period is the company's current one, but the year is the one in view. The pay points are
    // compared as texts.
    t.applyFilter(joined({cond(QStringLiteral("c6period = ") + num(c.c2period)),
                           cond(QStringLiteral("c6taxyear = ") + num(c.viewyear)),
                           cond(QStringLiteral("c6ppt >= ") + quoted(c.fromppt)),
                           cond(QStringLiteral("c6ppt <= ") + quoted(c.toppt)), cond(code), controlCompany()}));
    t.first();
    c.anyrows = t.isEmpty() ? N : Y;
}

void a325rdcontrol()
{
    Context& c = ctx();
    Table& t = dm().qvcontroltbl;
    t.setFiltered(false);
    t.ensureOpen();
    // The deduction code serves as the line sequence here, and a row that is found stays current
    // for the caller.
    const bool found = t.locate(kControlKey, {c.c2comp, c.c7ppt, c.viewyear, c.c2period, c.dedncode});
    c.foundflag = found ? Y : N;
}

void e105readcontrol()
{
    Context& c = ctx();
    Table& t = dm().qvcontroltbl;
    // Works on the control row the table stands on. The code is stored before the read routine is
    // called, since that routine takes no argument.
    if (c.kindletter == QLatin1String("A")) {
        c.allowcode = t.field(QStringLiteral("c6acode")).asInteger();
        e88readallow();
    } else {
        c.dedncode = t.field(QStringLiteral("c6dcode")).asInteger();
        f62read1dedn();
    }
}

void e112filter1control()
{
    Context& c = ctx();
    // The first conditions choose year, periods and company total; the kind letter then narrows
    // the lines. With a letter other than "A" or "D" no such limit is added.
    QStringList parts{cond(QStringLiteral("c6taxyear = ") + num(c.actyear)),
                      cond(QStringLiteral("c6period <= ") + num(c.toperiod)),
                      cond(QStringLiteral("c6period >= ") + num(c.fromperiod)),
                      cond(QStringLiteral("c6ppt = ") + quoted(kCompanyTotal))};
    if (c.kindletter == QLatin1String("A"))
        parts << QStringLiteral("(c6anum > 0) and (c6acode < 408)");
    else if (c.kindletter == QLatin1String("D"))
        parts << QStringLiteral("(c6dnum > 0) and (((c6dcode > 0) and (c6dcode < 85)) or ((c6dcode > 140) and (c6dcode < 181)))");
    parts << controlCompany();
    Table& t = dm().qvcontroltbl;
    t.applyFilter(joined(parts));
    t.refresh();
}

void e117filtercontroltotals()
{
    Context& c = ctx();
    QStringList parts{cond(QStringLiteral("c6taxyear = ") + num(c.viewyear)),
                      cond(QStringLiteral("c6period >= ") + num(c.fromperiod)),
                      cond(QStringLiteral("c6period <= ") + num(c.toperiod)),
                      cond(QStringLiteral("c6ppt >= ") + quoted(c.fromppt)),
                      cond(QStringLiteral("c6ppt <= ") + quoted(c.toppt))};
    const QString& k = c.kindletter;
    if (k == QLatin1String("A"))
        parts << QStringLiteral("(c6anum > 0) and (c6acode = ") + num(c.allowcode) + QLatin1Char(')');
    else if (k == QLatin1String("B"))
        parts << QStringLiteral("(c6dnum > 0) and (c6dcode = ") + num(c.dedncode) + QLatin1Char(')');
    else if (k == QLatin1String("D"))
        parts << QStringLiteral("(c6dnum > 0) and ((c6dcode = ") + num(c.dedncode) + QStringLiteral(") or (c6dcode = ")
                     + num(c.dedncode2) + QStringLiteral(") or (c6dcode = ") + num(c.dedncode3) + QStringLiteral("))");
    else if (k == QLatin1String("P"))
        parts << QStringLiteral("(c6anum > 0) and (c6acode = 410)");
    parts << controlCompany();
    dm().qvcontroltbl.applyFilter(joined(parts));
}

void e120currcontrol()
{
    Context& c = ctx();
    // Unlike e117filtercontroltotals this takes a single period of the company total, and the year
    // comes from actyear instead of viewyear.
    QStringList parts{cond(QStringLiteral("c6taxyear = ") + num(c.actyear)),
                      cond(QStringLiteral("c6period = ") + num(c.viewperiod)),
                      cond(QStringLiteral("c6ppt = ") + quoted(kCompanyTotal))};
    // Any letter but "A" selects the deductions here.
    if (c.kindletter == QLatin1String("A"))
        parts << QStringLiteral("(c6anum > 0) and (c6acode < 408)");
    else
        parts << QStringLiteral("(c6dnum > 0) and (c6dcode < 408)");
    parts << controlCompany();
    dm().qvcontroltbl.applyFilter(joined(parts));
}

void e118firstcallow()
{
    Context& c = ctx();
    Table& t = dm().qvcontroltbl;
    // 0 stands for "none found" and remains when the table is empty.
    c.allowcode = 0;
    t.ensureOpen();
    t.first();
    if (t.eof())
        return;
    int code = t.field(QStringLiteral("c6acode")).asInteger();
    // The first row may carry no allowance, so one further row is tried. If that has code 0 too,
    // allowcode stays 0 and nothing is read.
    if (code == 0) {
        t.next();
        if (!t.eof())
            code = t.field(QStringLiteral("c6acode")).asInteger();
    }
    if (code > 0) {
        c.allowcode = code;
        e88readallow();
    }
}

void e119firstcdedn()
{
    Context& c = ctx();
    Table& t = dm().qvcontroltbl;
    // An empty table leaves code 1, and the deduction isn't read then.
    c.dedncode = 1;
    t.ensureOpen();
    t.first();
    if (!t.eof()) {
        c.dedncode = t.field(QStringLiteral("c6dcode")).asInteger();
        f62read1dedn();
    }
}

void e115checkcontrolppts()
{
    Context& c = ctx();
    // The control rows are chosen first, by the kind letter, periods and pay points in the
    // context; the loop below walks through just these.
    e117filtercontroltotals();
    Table& ppt = dm().qvppttbl;
    // The pay points other than the company total, every print mark cleared.
    ppt.applyFilter(QStringLiteral("(p1ppt <> ") + quoted(kCompanyTotal) + QStringLiteral(") and (p1comp = ")
                         + quoted(c.c2comp) + QLatin1Char(')'));
    for (ppt.first(); !ppt.eof(); ppt.next()) {
        // Rows already marked "N" are passed over, which saves a write for each.
        if (ppt.field(QStringLiteral("p1print")).asString() != N) {
            ppt.edit();
            ppt.field(QStringLiteral("p1print")).set(N);
            ppt.post();
        }
    }
    Table& t = dm().qvcontroltbl;
    for (t.first(); !t.eof(); t.next()) {
        // The context fields are overwritten for each row, so after the loop they hold those of
        // the last one; foundflag too speaks for the last row alone.
        c.m1ppt = t.field(QStringLiteral("c6ppt")).asString();
        c.viewperiod = t.field(QStringLiteral("c6period")).asInteger();
        c.workyear = t.field(QStringLiteral("c6taxyear")).asInteger();
        c.rowamount = t.field(QStringLiteral("c6aamt")).asFloat();
        if (ppt.locate(QStringLiteral("p1comp;p1ppt"), {c.c2comp, c.m1ppt})) {
            c.foundflag = Y;
            // A pay point has a row for each matching period and line, but is marked once.
            if (ppt.field(QStringLiteral("p1print")).asString() != Y) {
                ppt.edit();
                ppt.field(QStringLiteral("p1print")).set(Y);
                ppt.post();
            }
        } else {
            c.foundflag = N;
        }
    }
    // This filter tests the marks just written, so it has to come last. It leaves the pay points
    // of the range that have at least one matching control row.
    ppt.applyFilter(joined({cond(QStringLiteral("p1ppt >= ") + quoted(c.fromppt)), cond(QStringLiteral("p1ppt <= ") + quoted(c.toppt)),
                             cond(QStringLiteral("p1print = ") + quoted(Y)), cond(QStringLiteral("p1comp = ") + quoted(c.c2comp))}));
}

void e109postcontrol(int period, int seq, double aamt, double aqty, double damt, double dqty, int anum, int dnum,
                     int acode, int dcode)
{
    Context& c = ctx();
    Table& t = dm().qvcontroltbl;
    // Adds a company-total row for the year in view without looking for an existing one, so the
    // caller must have checked that the line is missing.
    t.append();
    t.field(QStringLiteral("c6comp")).set(c.c2comp);
    t.field(QStringLiteral("c6ppt")).set(kCompanyTotal);
    t.field(QStringLiteral("c6taxyear")).set(c.viewyear);
    t.field(QStringLiteral("c6period")).set(period);
    t.field(QStringLiteral("c6seq")).set(seq);
    t.field(QStringLiteral("c6aamt")).set(aamt);
    t.field(QStringLiteral("c6aqty")).set(aqty);
    t.field(QStringLiteral("c6damt")).set(damt);
    t.field(QStringLiteral("c6dqty")).set(dqty);
    t.field(QStringLiteral("c6anum")).set(anum);
    t.field(QStringLiteral("c6dnum")).set(dnum);
    // A code is written only when its side has a count, so a line without deductions gets no
    // deduction code.
    if (anum != 0)
        t.field(QStringLiteral("c6acode")).set(acode);
    if (dnum != 0)
        t.field(QStringLiteral("c6dcode")).set(dcode);
    t.post();
}

void e106fixcontrol()
{
    Context& c = ctx();
    // The sums of one control line over the pay points. totalRow notes that the company total
    // already has the line.
    struct Sums {
        double aamt = 0, aqty = 0, damt = 0, dqty = 0;
        int anum = 0, dnum = 0, acode = 0, dcode = 0;
        bool totalRow = false;
    };
    // The calendar rows selected here decide which periods are repaired.
    e70filtercodates();
    Table& cal = dm().qvcodatestbl;
    std::vector<int> periods;
    // The periods are collected up front, so the work on the control table doesn't depend on the
    // calendar's position.
    for (cal.first(); !cal.eof(); cal.next())
        periods.push_back(cal.field(QStringLiteral("c3period")).asInteger());

    Table& t = dm().qvcontroltbl;
    for (const int p : periods) {
        const QString period = cond(QStringLiteral("c6taxyear = ") + num(c.viewyear)) + QStringLiteral(" and ")
                               + cond(QStringLiteral("c6period = ") + num(p)) + QStringLiteral(" and ") + controlCompany();
        t.applyFilter(period + QStringLiteral(" and (c6ppt = ") + quoted(kCompanyTotal) + QLatin1Char(')'));
        if (t.locate(QStringLiteral("c6seq"), {200}))
            continue;
        t.applyFilter(period);
        // Fresh sums for each period, so nothing carries over from the one before.
        std::array<Sums, kLastCode + 1> sums{};
        for (t.first(); !t.eof(); t.next()) {
            const int seq = t.field(QStringLiteral("c6seq")).asInteger();
            // A line outside 0 to 420 has no place in the array.
            if (seq < 0 || seq > kLastCode)
                continue;
            Sums& s = sums[size_t(seq)];
            // The total's own amounts are added below as well, but they do no harm: a line with
            // totalRow set isn't posted.
            if (t.field(QStringLiteral("c6ppt")).asString() == kCompanyTotal)
                s.totalRow = true;
            s.aamt += t.field(QStringLiteral("c6aamt")).asFloat();
            s.aqty += t.field(QStringLiteral("c6aqty")).asFloat();
            s.damt += t.field(QStringLiteral("c6damt")).asFloat();
            s.dqty += t.field(QStringLiteral("c6dqty")).asFloat();
            const int anum = t.field(QStringLiteral("c6anum")).asInteger();
            const int dnum = t.field(QStringLiteral("c6dnum")).asInteger();
            s.anum += anum;
            s.dnum += dnum;
            // The code is taken from a row that has a count, so a row without one can't overwrite
            // it; with several such rows the last one read stands.
            if (anum != 0)
                s.acode = t.field(QStringLiteral("c6acode")).asInteger();
            if (dnum != 0)
                s.dcode = t.field(QStringLiteral("c6dcode")).asInteger();
        }
        for (int seq = 0; seq <= kLastCode; ++seq) {
            const Sums& s = sums[size_t(seq)];
            if ((s.anum != 0 || s.dnum != 0) && !s.totalRow)
                e109postcontrol(p, seq, s.aamt, s.aqty, s.damt, s.dqty, s.anum, s.dnum, s.acode, s.dcode);
        }
    }
    t.setFiltered(false);
}

void e122controlrates()
{
    Context& c = ctx();
    // "X" marks a code and period without a control row, which keeps it apart from a row whose
    // currency mark is empty.
    for (auto& row : c.allowmoney)
        row.fill('X');
    for (auto& row : c.dednmoney)
        row.fill('X');
    Table& t = dm().qvcontroltbl;
    t.applyFilter(joined({cond(QStringLiteral("c6taxyear = ") + num(c.viewyear)), cond(QStringLiteral("c6period >= 1")),
                           cond(QStringLiteral("c6period <= ") + num(c.yearupdates)),
                           cond(QStringLiteral("c6ppt = ") + quoted(kCompanyTotal)), controlCompany()}));
    // Takes the first character of the mark, or a blank when it is empty.
    auto letter = [](const QString& s) { return s.isEmpty() ? ' ' : char(s.at(0).toLatin1()); };
    for (t.first(); !t.eof(); t.next()) {
        const int p = t.field(QStringLiteral("c6period")).asInteger();
        // Keeps the period inside the range filled here, 0 to 199, since yearupdates alone sets
        // the filter's upper limit.
        if (p < 0 || p >= 200)
            continue;
        const int acode = t.field(QStringLiteral("c6acode")).asInteger();
        const int dcode = t.field(QStringLiteral("c6dcode")).asInteger();
        // One row can supply both an allowance and a deduction, so the two codes are checked and
        // stored apart. When several rows share a code and period, the last one read counts.
        if (acode >= 0 && acode < 423)
            c.allowmoney[size_t(acode)][size_t(p)] = letter(t.field(QStringLiteral("c6amoney")).asString());
        if (dcode >= 0 && dcode < 423)
            c.dednmoney[size_t(dcode)][size_t(p)] = letter(t.field(QStringLiteral("c6dmoney")).asString());
    }
}

// The caller composes the condition in filtertext beforehand; it is applied as it stands.
void e110filtermtd() { dm().qvmtdtbl.applyFilter(ctx().filtertext); }

void a327checkxmas()
{
    Context& c = ctx();
    // Called before the loop below looks up allowance types by code.
    f50readallow();
    Table& t = dm().qvcontroltbl;
    t.applyFilter(joined({cond(QStringLiteral("c6taxyear = ") + num(c.c2taxyear)),
                           cond(QStringLiteral("c6ppt = ") + quoted(kCompanyTotal)), controlCompany()}));
    c.bonusnorate = N;
    // One hit settles the answer, so the scan ends there.
    for (t.first(); !t.eof() && c.bonusnorate != Y; t.next()) {
        const int code = t.field(QStringLiteral("c6acode")).asInteger();
        // The code is checked against the size of the type list before it is used as an index;
        // only allowances of type "X" go on to the rate test.
        if (code <= 0 || code >= int(c.allowtypes.size()) || c.allowtypes[size_t(code)] != QLatin1String("X"))
            continue;
        // A rate of 1 or less counts as no rate. crossRateOf gives 1 for a period without a
        // calendar row, so such a period sets the flag as well.
        if (crossRateOf(c.c2taxyear, t.field(QStringLiteral("c6period")).asInteger()) <= 1.0)
            c.bonusnorate = Y;
    }
    t.setFiltered(false);
}

} // namespace qv
