/*
 * Works out the pay on which WCIF is charged and the WCIF of each pay point. For an employee,
 * d363accumallows and d369accumstime sum the viewed period's allowances and short time into
 * payemp(), and d367calcwcifamt then passes them to wcifBaseOf, which wcifHistoryBases shares. For
 * the company, d310wcifamt goes through the pay point table in ctx(), has d311calcwcif apply the
 * council rates to each entry's totals, and stores the results in one transaction.
 */
#include "payroll/calc/wcif.h"

#include "codes/councils.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/release.h"
#include "common/runtransaction.h"
#include "common/ytdvalues.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/ytdtotals.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

#include <algorithm>

namespace qv {

namespace {

using payhelp::is;
using payhelp::at;

// The ZiG rate of the period (the fixed one when the period has none).
using payhelp::zigRate;

bool insurableType(const QString& type)
{
    return is(type, "D") || is(type, "L") || is(type, "M") || is(type, "T") || is(type, "U");
}

// The viewed period is kept in one currency only.
bool singleCurrency(const QString& mode) { return is(mode, "A") || is(mode, "N"); }

// The council codes of the second to fifth council in use.
QString councilInUse(int slot)
{
    const Context& c = ctx();
    switch (slot) {
    case 2: return c.necslot2;
    case 3: return c.necslot3;
    case 4: return c.necslot4;
    case 5: return c.necslot5;
    default: return QString();
    }
}

// Reads council `code`; its WCIF percentage, or nothing (reported once a pass) when it is missing.
bool councilRate(const QString& code, long double& rate)
{
    // The context is left on the council read here, with neccode changed, so code that needs
    // another council afterwards must read it again.
    Context& c = ctx();
    c.neccode = code;
    f70readnec();
    if (is(c.foundflag, "Y")) {
        rate = c.necwcif;
        return true;
    }
    // The list remembers what has been reported: ten pay points with the same missing council
    // raise one message, until d310wcifamt empties the list for the next pass.
    PayRun& r = payrun();
    const QString shown = code.trimmed();
    if (!r.wcifmissingnecs.contains(shown)) {
        r.wcifmissingnecs << shown;
        dialogs().message(wcifNoCouncilText(shown));
    }
    rate = 0;
    return false;
}

} // namespace

QString wcifNoCouncilText(const QString& neccode)
{
    const QString council = ctx().neccaption.isEmpty() ? QStringLiteral("NEC") : ctx().neccaption;
    return QStringLiteral("No WCIF rate for ") + council + QStringLiteral(" ") + neccode + QStringLiteral(": it is not in the ")
           + council + QStringLiteral(" table, so its WCIF is left out of the pay points' WCIF");
}

// Adds to wcifallow and wcifusdallow without clearing them, so both must be zero before an
// employee's period is read, or the previous amounts stay in the base.
void d363accumallows()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const int p = c.viewperiod;
    const QString mode = at(c.periodcurrency, p);
    const bool zwlPeriod = c.viewyear == 2024 && is(at(c.periodprezig, p), "Y");
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select y1allow, y1rtgsamt, ") + ytdAllowValue() + QStringLiteral(", y1money from qvytdallow "
                       "where y1comp = ? and y1number = ? and y1year = ? and y1period = ? order by y1seq"),
        {c.c2comp, c.m1number, ytdYear(c.viewyear), p});
    while (q.next()) {
        const int code = q.value(0).toInt();
        const long double rtgs = q.value(1).toDouble();
        long double amount = q.value(2).toDouble();
        const QString money = q.value(3).toString().trimmed();
        // Brings 2024 amounts from before the ZiG to the later currency; at a rate of 10, 250
        // becomes 25.00. Lines with money "A" are kept as they stand.
        if (zwlPeriod && !is(money, "A"))
            amount = b10cents(amount / zigRate());
        if (code <= 0 || code == 95 || code == 99 || code == 100 || size_t(code) >= c.allowreg.size())
            continue;
        if (!insurableType(c.allowtypes[size_t(code)]) || !is(c.allowreg[size_t(code)], "Y"))
            continue;
        const QString flag = c.allowusd[size_t(code)];
        // In a single-currency period the whole amount goes to wcifallow whatever the allowance's
        // own flag says; the flag decides only in the other modes.
        if (singleCurrency(mode) || is(flag, "N"))
            e.wcifallow += amount;
        else if (is(flag, "B"))
            e.wcifallow += rtgs;   // the US$ part of a line in both currencies is not counted
        else
            e.wcifusdallow += amount;
    }
}

// Like the allowances, the short-time sums are added to registers that must start at zero. Only
// deductions of type "S" count, and a flag other than "N" sends the amount to the US$ sum.
void d369accumstime()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select y2dedn, y2amt from qvytddedn "
                       "where y2comp = ? and y2number = ? and y2year = ? and y2period = ? order by y2seq"),
        {c.c2comp, c.m1number, ytdYear(c.viewyear), c.viewperiod});
    while (q.next()) {
        const int code = q.value(0).toInt();
        const long double amount = q.value(1).toDouble();
        if (code == 96 || code == 116 || !is(at(c.dedntype, code), "S"))
            continue;
        if (is(at(c.dednusd, code), "N"))
            e.zwgstdedns += amount;
        else
            e.usdstdedns += amount;
    }
}

// Depends on its argument alone and changes no register, so the current run and the history get
// their bases by the same rule: allowances join the salary only when they are greater than it.
WcifBase wcifBaseOf(const WcifPeriod& p)
{
    WcifBase out;
    const QString& mode = p.mode;
    const long double rate = p.rate;
    out.compare = p.compare;
    if (!singleCurrency(mode))
        out.compare = b05frate(p.allow, rate) + p.usdAllow;
    out.local = p.netsal - p.zwgstdedns;
    if (is(mode, "C") || is(mode, "E")) {
        out.usd = p.usdsal - p.usdstdedns;
        out.usdEquivalent = b05frate(p.netsal - p.zwgstdedns, rate) + out.usd;
        // Both sides are in US$. Allowances worth 160 against a salary worth 150 are added, each
        // part in its own currency; at exactly 150 they are not.
        if (out.compare > out.usdEquivalent) {
            out.regular = true;
            out.usd += p.usdAllow;
            out.local += p.allow;
        }
        return out;
    }
    // The period's short-time lines as read above: in a period of two currencies the local lines
    // are counted in US$, as the pay run's deduction load counts them.
    const long double stdedns = (singleCurrency(mode) ? p.zwgstdedns : b05frate(p.zwgstdedns, rate)) + p.usdstdedns;
    out.local = p.netsal - stdedns;
    // With a salary of 300 and short time of 20, the base is 280. Allowances of 200 leave it so,
    // while allowances of 350 raise it to 630.
    if (p.allow > out.local) {
        out.regular = true;
        out.local += p.allow;
    }
    out.compare = out.local;
    return out;
}

bool wcifInsurableType(const QString& type) { return insurableType(type); }

WcifBases wcifHistoryBases(const WcifHistoryPeriod& h)
{
    const WcifBase base = wcifBaseOf(h.in);
    WcifBases out{base.local, base.usd};
    const QString& mode = h.in.mode;
    // In mode "A" back pay and leave pay go to the US$ base, and to the local base as well unless
    // usdChoiceB is set. Back pay of 40 and leave pay of 10 thus add 50 to one base or to both.
    if (!(h.usdChoiceB && is(mode, "A"))) out.local += h.backpaysal + h.zwllvepay;
    if (is(mode, "A"))
        out.usd += h.backpaysal + h.zwllvepay;
    else if (!is(mode, "N"))
        out.usd += h.usdlvepay + h.usbackpay;
    return out;
}

// Needs the sums of d363accumallows and d369accumstime for the same viewed period, so it runs
// after them.
void d367calcwcifamt()
{
    z81wcifversion();
    const Context& c = ctx();
    PayEmployee& e = payemp();
    WcifPeriod p;
    p.mode = at(c.periodcurrency, c.viewperiod);
    p.rate = c.c3crossrate;
    p.netsal = (long double)c.netsal;
    p.usdsal = (long double)c.m1nstsal;
    p.zwgstdedns = e.zwgstdedns;
    p.usdstdedns = e.usdstdedns;
    p.allow = e.wcifallow;
    p.usdAllow = e.wcifusdallow;
    p.compare = e.wcifcompare;
    const WcifBase b = wcifBaseOf(p);
    e.wcifallowflag = b.regular ? QStringLiteral("Y") : QStringLiteral("N");
    e.wcifsalusd = b.usdEquivalent;
    e.wcifcompare = b.compare;
    e.wcifbase = b.local;
    e.wcifusdbase = b.usd;
}

// Each council's share is rounded to cents before it is added. A total of 10,000 at 1 % gives
// 100.00, and 4,000 for a second council at 0.5 % adds 20.00, making 120.00. A council that is not
// found adds nothing, and the others still count.
void d311calcwcif()
{
    Context& c = ctx();
    PayRun& r = payrun();
    const int entry = r.wcifpptentry;
    const bool inTable = entry >= 1 && entry <= Context::kMaxPptEntries;
    const long double total = inTable ? c.ppttable[size_t(entry)].sum1 : 0;
    long double rate = 0;
    r.pptwcif = 0;
    if (councilRate(c.c2nec, rate))
        r.pptwcif = b10cents(total * rate / 100);
    for (int slot = 2; slot <= 5; ++slot) {
        const long double council = inTable && size_t(entry) < r.pptnectotals.size() ? r.pptnectotals[size_t(entry)][size_t(slot)] : 0;
        // Skipping empty totals also avoids a lookup, and a message, for a slot with no pay in it.
        if (council <= 0)
            continue;
        if (councilRate(councilInUse(slot), rate))
            r.pptwcif += b10cents(council * rate / 100);
    }
}

void d310wcifamt()
{
    Context& c = ctx();
    PayRun& r = payrun();
    r.totwcif = 0;
    r.wcifmissingnecs.clear();
    Table& t = dm().qvppttbl;
    t.setFiltered(false);
    t.ensureOpen();
    const int last = std::min(c.pptcount + 1, int(Context::kMaxPptEntries));
    try {
        RunTransaction run;
        for (int i = 1; i <= last; ++i) {
            const Context::PptEntry& e = c.ppttable[size_t(i)];
            c.c7ppt = e.pptcode;
            r.wcifpptentry = i;
            d311calcwcif();
            // Added before the row is looked up, so a pay point without a row in the table still
            // counts in the total.
            r.totwcif += r.pptwcif;
            if (!t.locate(QStringLiteral("p1comp;p1ppt"), {c.c2comp, e.pptcode}))
                continue;
            t.edit();
            t.field("p1print").setString(e.pptprinted);
            t.field("p1count1").setInteger(e.staffcount);
            t.field("p1count2").setInteger(e.repamt2count);
            t.field("p1total1").setFloat(double(r.pptwcif));
            t.field("p1total2").setFloat(double(e.sum1));
            t.field("p1btotal1").setFloat(double(e.sum0));
            t.post();
        }
        // Reached only when all rows have been posted; a database error jumps past it to the
        // message.
        run.commit();
    } catch (const DbError& err) {
        dialogs().message(QStringLiteral("The pay points' WCIF was not written: ") + err.message());
    }
    // Runs after success and failure alike, so the table is read afresh in both cases.
    t.close();
    t.open();
}

} // namespace qv
