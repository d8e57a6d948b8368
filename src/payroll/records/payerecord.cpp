/*
 * Replaces an employee's stored PAYE working for one period with a freshly calculated one.
 * preparepayerow clears the old row before the calculation; once payemp, paygen, payrun and the
 * context hold the results, writepayerow copies them, derives averages, forecasts and currency
 * splits, and inserts the row. Year-to-date PAYE and NSSA are summed from the stored rows of
 * earlier periods, so those rows must be in place before a later period is written. Deletes and
 * inserts are both noted under company, employee, year and period, which lets deletepayerow skip
 * its statement when the row is known to be absent.
 */
#include "payroll/records/payerecord.h"

#include "common/flagtexts.h"
#include "common/runkind.h"
#include "common/amounts.h"
#include "common/context.h"
#include "db/database.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "payroll/rules/payebands.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/rowinsert.h"
#include "payroll/rules/runrows.h"
#include "payroll/records/writeback.h"

#include <QSqlQuery>
#include <algorithm>
#include <exception>
#include <optional>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using payhelp::trimmedIs;
using payhelp::isNo;

// Average per period, rounded to cents: 90.00 over 4 periods gives 22.50. With no periods the
// result is 0, which avoids a division by zero for an employee who has none yet.
long double perperiod(long double total, long double periods) { return periods > 0 ? b10cents(total / periods) : 0; }

// Regular and irregular PAYE and employee NSSA of the year's earlier periods, from their rows.
struct EarlierRows {
    long double regpaye = 0, iregpaye = 0, nssa = 0;
};

// The year's earlier periods of an employee's QVPAYE rows.
const KeyedSelect kEarlierPaye{"p2regpaye, p2iregpaye, p2nssa", "qvpaye", "p2comp", "p2number", "p2taxyear = ? and p2period < ?", ""};

// The run's own writes of QVPAYE: the employee's row of the period being paid, never one of the
// earlier periods that kEarlierPaye reads with the same year and period.
struct OwnPayeWrites {
    // The key values are taken from the context at construction, so build this only once the
    // context holds the employee and period about to be written.
    OwnPayeWrites()
        : scope(QStringLiteral("QVPAYE"), ctx().m1number, &kEarlierPaye, {ctx().c2comp, ctx().c2taxyear, ctx().c2period})
    {
    }
    KeyedWritesOf scope;
};

// The select takes periods strictly below the current one: in period 4 it adds periods 1 to 3, and
// in period 1 it finds no rows and all three sums stay 0.
EarlierRows earlierRows()
{
    const Context& c = ctx();
    // Added up here in the order the rows are stored, as the engine's sum adds them (a run reads
    // the rows of the whole company at once; its own writes of QVPAYE are the employee's row of
    // the period alone, see OwnPayeWrites).
    KeyRows q = keyedRows(dm().ibquorin, kEarlierPaye, c.c2comp, c.m1number, {c.c2taxyear, c.c2period});
    // The index follows the column order of kEarlierPaye: 0 regular PAYE, 1 irregular PAYE, 2
    // NSSA. Change the select list and the three assignments below together. A null column counts
    // as 0.
    double sums[3] = {};
    while (q.next())
        for (int k = 0; k < 3; ++k)
            sums[k] += q.value(k).toDouble();
    EarlierRows out;
    out.regpaye = sums[0];
    out.iregpaye = sums[1];
    out.nssa = sums[2];
    return out;
}

} // namespace

void deletepayerow()
{
    const Context& c = ctx();
    if (payeRowKnownAbsent(c.c2comp, c.m1number, c.c2taxyear, c.c2period))
        return;
    // Must be a named local declared before the statement, so that it is still alive while the
    // delete runs.
    const OwnPayeWrites own;
    dm().ibquorin.exec(QStringLiteral("delete from qvpaye where p2comp = ? and p2number = ? and p2taxyear = ? and p2period = ?"),
                       {c.c2comp, c.m1number, c.c2taxyear, c.c2period});
    // Uses the same four key values as the check at the top, so that a repeated delete for this
    // employee, such as the one in writepayerow after preparepayerow, can be recognised as
    // needless.
    notePayeRowRemoved(c.c2comp, c.m1number, c.c2taxyear, c.c2period);
}

void readpayeholders()
{
    const Context& c = ctx();
    QStringList numbers;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select distinct p2number from qvpaye where p2comp = ? and p2taxyear = ? and p2period = ?"),
                                     {c.c2comp, c.c2taxyear, c.c2period});
    while (q.next())
        numbers << q.value(0).toString();
    // The list is handed over even when it is empty, since finding no holders is also an answer
    // for the period.
    notePayeRowHolders(c.c2comp, c.c2taxyear, c.c2period, numbers);
}

void preparepayerow()
{
    clearreceiverbankamts();
    deletepayerow();
}

bool writepayerow()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    const PayRun& r = payrun();
    PayEmployee& e = payemp();

    // Rounds the value in payemp itself, not a copy, so code that reads p2taxable after this call
    // sees the rounded amount, even if the post fails.
    e.p2taxable = b10cents(e.p2taxable);
    const EarlierRows earlier = earlierRows();
    // The row below is only ever inserted, so any row of the same key has to go first. The earlier
    // sums are unaffected, as they leave out the current period.
    deletepayerow();

    const bool ordinaryrun = isOrdinaryRun(c.c2f6);
    const bool finalfds = !isNo(c.c3finalfds);
    const bool twocurr = c.bothmode || c.pcentmode;
    // Periods paid in either currency count together, for example 3 and 2 make 5. This is the
    // divisor of the averages below, which become 0 when it is 0.
    const int dayssofar = e.zwlperiods + e.usperiods;
    const long double forecastperiods = g.pptsfordays;

    // The row is only added, never read back here: written straight to QVPAYE rather than through
    // the data module's cursor, which would read the employee's rows again for every employee.
    std::optional<RowInsert> row;
    try {
        // Constructed inside the try, so that a failure to set up the insert is reported in the
        // same way as a failed post.
        row.emplace(dm().ibquorin, QStringLiteral("QVPAYE"));
        RowInsert& t = *row;
        auto amt = [&t](const char* f, long double v) { t.field(f).setFloat(double(v)); };
        auto txt = [&t](const char* f, const QString& v) { t.field(f).setString(v); };
        auto num = [&t](const char* f, qint64 v) { t.field(f).setInteger(v); };

        // Identification and period state
        txt("p2comp", c.c2comp);
        txt("p2number", c.m1number);
        num("p2taxyear", c.c2taxyear);
        num("p2period", c.c2period);
        txt("p2zimraway", c.q1flag94);
        num("p2pdaysleft", c.c2pdaysleft);
        num("p2dpdaysleft", e.p2dpdaysleft);
        num("p2dayssofar", dayssofar);
        num("p2annualdays", qint64(e.p2annualdays));
        txt("p2moneyused", g.paycurrency);
        num("p2zwlperiods", e.zwlperiods);
        num("p2usperiods", e.usperiods);

        // Tax-free and taxable bonus
        amt("p2ytaxfreeb", e.p2ytaxfreeb);
        amt("p2ctaxfreeb", e.p2ctaxfreeb);
        amt("p2ytbonus", e.p2ytbonus);
        amt("p2ctbonus", e.p2ctbonus);
        amt("p2utaxfree", e.p2utaxfree);
        amt("p2ztaxfree", e.p2ztaxfree);
        amt("p2taxablebonus", e.p2taxablebonus);
        amt("p2utaxablebonus", e.p2utaxablebonus);
        amt("p2ztaxablebonus", e.p2ztaxablebonus);
        // Credits and the AIDS levy on them
        amt("p2mcredaids", e.p2mcredaids);
        amt("p2mcredandaids", e.p2mcredandaids);
        amt("p2ycredaids", e.p2ycredaids);
        amt("p2ycredandaids", e.p2ycredandaids);
        // Pension credits
        amt("p2upencred", e.p2upencred);
        amt("p2zpencred", e.p2zpencred);
        amt("p2ucpencred", e.p2ucpencred);
        amt("p2zcpencred", e.p2zcpencred);
        amt("p2zconvpencred", e.p2zconvpencred);
        // The bonus-limit percentages
        if (trimmedIs(c.q1flag67, "Y"))
            amt("p2pcentxbonus", b10cents(e.p2pcentxbonus));
        amt("p2otherxbonus", trimmedIs(c.q1flag67, "Y") ? b10cents(e.p2otherxbonus) : e.p2otherxbonus);
        // Medical credits
        amt("p2medaidcredit", e.p2medaidcredit);
        amt("p2ymedaidcredit", e.p2ymedaidcredit);
        // Half of the period's medical expenses counts as credit: 150.00 gives 75.00. The same
        // halves are written again as p2ucmedexp and p2zcmedexp further down.
        amt("p2umedcred", b10cents(e.medexpperiodusd / 2));
        amt("p2zmedcred", b10cents(e.medexpperiodzwg / 2));
        amt("p2nontaxable", e.p2nontaxable);
        // In other cases p2irreg is not set at all, rather than set to 0.
        if (ordinaryrun && (trimmedIs(c.q1flag94, "Y") || c.c2pdaysleft == 1))
            amt("p2irreg", e.p2irreg);

        // The current-period block
        if (c.c2pdaysleft < 1 || finalfds) {
            // Only these columns receive an explicit 0; the others of the block, such as p2nstsal
            // and p2nssa, are not assigned.
            for (const char* f : {"p2salary", "p2reggross", "p2regallow", "p2pension", "p2medaid", "p2nec", "p2shorttime"})
                amt(f, 0);
        } else {
            const long double regallow = e.t1allows - e.zwgshortamt;
            amt("p2salary", e.payesalary);
            amt("p2nstsal", e.usdsalary);
            amt("p2rtgssal", e.netsalary);
            amt("p2regallow", regallow);
            amt("p2rtgsallow", e.p2rtgsallow);
            amt("p2nstallow", ordinaryrun ? (long double)e.p2nstallow : regallow);
            amt("p2nstgr", e.usdgross - e.usdshortamt);
            amt("p2ben", e.p2ben);
            amt("p2reggross", e.p2reggross);
            amt("p2regugross", e.p2regugross);
            amt("p2regzgross", e.p2regzgross);
            amt("p2allgross", e.p2allgross);
            amt("p2allugross", e.p2regugross + e.p2nstirreg);
            amt("p2allzgross", e.p2regzgross + e.p2rtgsirreg);
            amt("p2extragross", e.p2extragross);
            // Multiplied first and rounded once: 8 forecast periods of 512.50 give 4100.00.
            amt("p2extraugross", b10cents(forecastperiods * e.p2regugross));
            amt("p2extrazgross", b10cents(forecastperiods * e.p2regzgross));
            amt("p2pension", e.p2pension);
            amt("p2medaid", e.p2medaid);
            amt("p2nec", e.p2nec);
            if (twocurr) {
                // Short time is stored with its sign turned, as a reduction: 30 and 20 become -30
                // and -20, with -50 as the total. An employee in usdmode alone takes the other
                // branch and uses m1stamt.
                amt("p2shorttime", -((long double)e.usdshortamt + e.zwgshortamt));
                amt("p2ushort", -e.usdshortamt);
                amt("p2zshort", -e.zwgshortamt);
            } else {
                amt("p2shorttime", -c.m1stamt);
            }
            amt("p2nssa", e.m2nssae);
        }

        // Year to date and averages: allowances and PAYE
        amt("p2ytdregallow", e.p2ytdregallow);
        amt("p2ytdzregallow", e.p2ytdzregallow);
        amt("p2ytduregallow", e.p2ytduregallow);
        amt("p2averegallow", e.p2averegallow);
        amt("p2avezregallow", perperiod(e.p2ytdzregallow, dayssofar));
        amt("p2aveuregallow", perperiod(e.p2ytduregallow, dayssofar));
        amt("p2ytdregpaye", earlier.regpaye);
        amt("p2ytdirregpaye", earlier.iregpaye);
        amt("p2averegpaye", perperiod(earlier.regpaye, dayssofar));
        // NSSA
        amt("p2ytdnssa", earlier.nssa);
        amt("p2extranssa", b10cents(forecastperiods * e.m2nssae));
        // Expected NSSA for the year is earlier periods plus this one plus the forecast: 90 + 30 +
        // 8 x 30 = 360.
        amt("p2expnssa", b10cents(earlier.nssa + e.m2nssae + forecastperiods * e.m2nssae));
        // Taxable, AIDS levy, gross, net
        amt("p2taxable", e.p2taxable);
        amt("p2naids", e.p2naids);
        amt("p2aids", e.p2aids);
        amt("p2gross", e.p2gross);
        amt("p2net", e.zwgnet);
        amt("p2nstnet", e.usdnet);
        // US$ PAYE and the negative PAYE added back. An employee paid wholly in US$ has his whole
        // PAYE in US$, beside the US$ gross and net of his whole pay: so has one paid in both
        // currencies whose pay is all in US$ (no local pay to share the PAYE with).
        const bool wholeusd = c.usdmode || (c.bothmode && !e.payesplit && trimmedIs(g.linecurrency, "A"));
        // zwgonly overrides wholeusd and keeps the PAYE at the split figure p2nstpaye.
        const long double nstpaye = wholeusd && !c.zwgonly ? (long double)e.usdpayeamt : (long double)e.p2nstpaye;
        // The add-back lifts a negative PAYE to 0: -12.50 gives an add-back of 12.50 and a
        // p2preaddback of 0, while 80.00 gives 0 and stays 80.00. The local currency line below
        // works alike.
        const long double nstaddback = nstpaye < 0 ? -nstpaye : 0;
        const long double zwladdback = e.p2zpaye < 0 ? -e.p2zpaye : 0;
        amt("p2nstpaye", nstpaye);
        amt("p2nstaddback", nstaddback);
        amt("p2zwladdback", zwladdback);
        amt("p2preaddback", nstpaye + nstaddback);
        amt("p2prezwladdback", e.p2zpaye + zwladdback);
        // Gross forecast
        amt("p2ytdgross", e.p2ytdgross);
        amt("p2expgross", e.p2expgross);
        amt("p2totusd", e.p2totusd);
        amt("p2totrtgs", e.p2totrtgs);
        amt("p2totzwl", e.p2regzgross - e.p2regugross);
        txt("p2zimorusd", g.paycurrency);
        // Irregular income
        amt("p2iregallow", e.p2iregallow);
        amt("p2nstirreg", e.p2nstirreg);
        amt("p2rtgsirreg", e.p2rtgsirreg);
        // Subscriptions
        amt("p2csubs", r.substhis);
        amt("p2ysubs", r.subsearlier);
        // PAYE before and after credits, credits
        amt("p2payebefore", e.p2payebefore);
        amt("p2payeafter", e.p2payeafter);
        amt("p2netpaye", e.p2netpaye);
        amt("p2taxcredits", e.p2taxcredits);
        amt("p2currtaxcredits", e.monthagecredit);
        // PAYE of the year
        amt("p2expregpaye", e.p2expregpaye);
        amt("p2regpaye", e.p2regpaye);
        amt("p2iregpaye", e.p2iregpaye);
        amt("p2ytdpaye", e.p2ytdpaye);
        amt("p2payeleft", e.p2payeleft);
        amt("p2ipaye", e.p2ipaye);
        amt("p2paye", e.p2paye);
        amt("p2zpaye", e.p2zpaye);
        amt("p2zimpaye", e.p2zimpaye);
        amt("p2xtrazimrapaye", e.p2xtrazimrapaye);
        amt("p2zytdpaye", e.p2zytdpaye);
        amt("p2nytdpaye", e.p2nytdpaye);
        amt("p2zigfromsem1", e.p2zigfromsem1);
        amt("p2nstprata", e.p2nstprata);
        amt("p2ytdnincome", e.p2ytdnincome);
        // The currency split of the PAYE: employees with US$ pay
        if (c.bothmode || c.usdmode || c.pcentmode) {
            // Only the US$ part is rounded; the local part is what remains, so the two always add
            // up to p2iregpaye. With 100.00 and a share of 0.3333 they are 33.33 and 66.67.
            const long double usdiregpaye = b10cents(e.p2iregpaye * e.usdsharepaye);
            amt("p2nexpregpaye", e.p2nexpregpaye);
            amt("p2zexpregpaye", e.p2zexpregpaye);
            amt("p2zpayeleft", e.p2zpayeleft);
            amt("p2npayeleft", e.p2npayeleft);
            amt("p2zregpaye", e.p2zregpaye);
            amt("p2nregpaye", e.p2nregpaye);
            amt("p2niregpaye", usdiregpaye);
            amt("p2ziregpaye", e.p2iregpaye - usdiregpaye);
            amt("p2ytdzincome", e.p2ytdzincome);
        }
        // Pension, NEC and medical-aid forecasts
        amt("p2extrapension", e.p2extrapension);
        amt("p2ytdpension", e.p2ytdpension);
        amt("p2exppension", e.p2exppension);
        amt("p2nstpendedn", e.p2nstpendedn);
        amt("p2extranec", e.p2extranec);
        amt("p2ytdnec", e.p2ytdnec);
        amt("p2expnec", e.p2expnec);
        amt("p2extramedaid", e.p2extramedaid);
        amt("p2ytdmedaid", e.p2ytdmedaid);
        amt("p2expmedaid", e.p2expmedaid);
        amt("p2medaidded", e.medaidemp);
        // Medical expenses
        amt("p2cmedexp", e.p2cmedexp);
        amt("p2ymedexp", e.p2ymedexp);
        // Without a forecast the year's figure is just the period's own expenses.
        amt("p2medexp", g.forecastpay == kN ? e.p2cmedexp : e.p2medexp);
        amt("p2cmedexpt", b10cents(e.p2cmedexp / 2));
        amt("p2ucmedexp", b10cents(e.medexpperiodusd / 2));
        amt("p2zcmedexp", b10cents(e.medexpperiodzwg / 2));
        // Bonus and severance
        amt("p2bonus", e.p2bonus);
        const bool usdpay = e.usdearn == kY || e.usdpaid == kY;
        amt("p2ytdbonus", e.ytdbonus + (usdpay && g.paycurrency == QLatin1String("U") ? e.ytdusdbonus : 0));
        long double firstsem = 0;
        // Adds the bonuses of earlier periods that fall in semester 1. Period numbers index both
        // arrays directly, so slot 0 is skipped, and both sizes are checked before reading.
        for (int p = 1; p < c.c2period && p < PayEmployee::kBonusPeriods && p < int(c.periodsemester.size()); ++p)
            if (c.periodsemester[size_t(p)] == 1)
                firstsem += e.bonusper[size_t(p)];
        // The current period's bonus comes from p2bonus, not bonusper, hence the loop stops before
        // it. If periods 1 to 6 are semester 1, period 5 gives bonuses 1 to 4 plus its own; period
        // 8 gives 1 to 6 only.
        if (c.c2period < int(c.periodsemester.size()) && c.periodsemester[size_t(c.c2period)] == 1)
            firstsem += e.p2bonus;
        amt("p2fbonus", firstsem);
        amt("p2amt6", e.taxfreebonus);
        amt("p2ytdsever", e.p2ytdsever);
        amt("p2ytsever", e.p2ytsever);
        amt("p2ytaxfrees", e.p2ytaxfrees);
        txt("p2fds", g.forecastpay);
        num("p2sem", c.semester);
        num("p2actyear", c.c2taxyear);
        writebandfields(t);
        // Falls back to 1, a factor that changes nothing, when there is no forecast or yfactor is
        // not positive.
        amt("p2makeannual", g.forecastpay == kY && e.yfactor > 0 ? e.yfactor : 1);
        txt("p2finalpayday", e.finalpayday);
        txt("p2belowfreebonus", e.p2taxablebonus <= 0 ? kY : kN);
        num("p2otherperiods", e.otherperiods);
        num("p2periodsworked", e.ytdperiods);
        // Noted before the post, so a failed post leaves at most a note of a row that is not
        // there; a later delete then simply finds nothing.
        notePayeRowWritten(c.c2comp, c.m1number, c.c2taxyear, c.c2period);
        const OwnPayeWrites own;
        t.post();
    } catch (const std::exception&) {
        // The old row is already deleted by now, so after a failure the employee has no row for
        // the period. The exception ends here, and the caller learns of it only through the false
        // result and the noted failure.
        noteRunFailure(c.m1number, kPayePostError + c.m1number);
        return false;
    }
    return true;
}

} // namespace qv
