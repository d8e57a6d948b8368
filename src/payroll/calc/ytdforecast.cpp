/*
 * Builds the year-to-date side of one employee's tax forecast: it reads the year's allowance and
 * deduction rows, settles the currency of each, decides how much bonus is exempt and forms the
 * expected gross of the year. Data passes through the shared objects ctx(), payemp() and paygen()
 * rather than parameters, so the order of calls matters. The allowance reading comes first and the
 * deduction reading second; the PAYE differences and the income forecast then work on those
 * totals. The trial of a basic pay comes last and reuses the year's gross and taxable bonus that
 * the income forecast left.
 */
#include "payroll/calc/ytdforecast.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/ytdvalues.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/linecurrency.h"
#include "payroll/paygen/payerun.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/calc/statutory.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/tranreads.h"
#include "payroll/rules/usdperiods.h"
#include "payroll/records/zimrafigures.h"

#include <QSqlQuery>
#include <algorithm>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using payhelp::trimmedIs;
using payhelp::isNo;
using payhelp::trimmedFinalFds;

// An index outside the table gives an empty string, which matches none of the types, modes or
// flags compared below, so an unexpected code or period in a stored row cannot read past the
// table.
template <class A>
QString textAt(const A& a, int i)
{
    return i >= 0 && i < int(a.size()) ? a[size_t(i)].trimmed() : QString();
}
// An index outside the table gives 0; callers that divide or pick an array slot by the result have
// their own guard for it.
template <class A>
long double numAt(const A& a, int i)
{
    return i >= 0 && i < int(a.size()) ? (long double)a[size_t(i)] : 0.0L;
}

QString periodMode(int p) { return textAt(ctx().periodcurrency, p); }
// Anything other than "Y", including a blank or a period outside the table, becomes N, so later
// code may test for either value and cover every case.
QString usdMark(int p) { return textAt(payemp().usdperiod, p) == Y ? Y : N; }
QString usdDednMark(int p) { return textAt(payemp().usddedperiod, p) == Y ? Y : N; }
QString currentMode() { return periodMode(ctx().c2period); }
// A missing, zero or negative rate becomes 1, because callers divide by the result.
long double rateOf(int p)
{
    const long double r = numAt(ctx().periodrate, p);
    return r > 0 ? r : 1;
}
bool taxedInUsd() { return paygen().usdpaye == Y; }
bool forecast() { return paygen().forecastpay == Y; }
// In a year without two semesters each period qualifies, whatever semester is asked for.
bool inTaxSemester(int p, int sem) { return !ctx().twosem || numAt(ctx().periodsemester, p) == sem; }
// Guards the fixed-size per-period bonus arrays. A bonus row beyond them gets no per-period entry
// but can still enter the year's totals.
bool isBonusIndex(int p) { return p >= 0 && p < PayEmployee::kBonusPeriods; }

// The semester of the tax tables for the year-to-date reads: in an ordinary period the semester of
// the pay date as the run's tax-table choice worked it (2 from the year's semester start date, so
// from 6 April 2024 the ZWL periods of the first semester stay out of the ZWG working).
int taxsemester(bool allowances)
{
    const Context& c = ctx();
    const int paysem = c.semester == 2 ? 2 : 1;
    if (!trimmedFinalFds())
        return paysem;
    // With "U" the allowances are read for semester 1 while the deductions still follow c3sem. A
    // c3sem that is blank, not a number or not above zero falls back to the semester of the pay
    // date.
    if (allowances && trimmedIs(c.c3zfinalfds, "U"))
        return 1;
    const int s = c.c3sem.trimmed().toInt();
    return s > 0 ? s : paysem;
}

// Cuts the two bonus amounts of a period to the cap: the US$ part from the four-decimal ratio and
// the bonus the rest, so that the two add up to the cap.
void cuttocap(long double& bonus, long double& usdbonus, long double cap)
{
    if (bonus + usdbonus <= cap)
        return;
    if (bonus == 0) {
        usdbonus = cap;
    } else if (usdbonus == 0) {
        bonus = cap;
    } else {
        // A local 600 and US$ 300 under a cap of 700 give the ratio 0.3333, so the US$ part
        // becomes 233.31 and the local part 466.69.
        usdbonus = b10cents(cap * b09fourdec(usdbonus / (bonus + usdbonus)));
        bonus = cap - usdbonus;
    }
}

// A zero limit gives 0 percent instead of a division by zero; 350 against a limit of 700 gives 50.
long double percentOf(long double amount, long double limit) { return limit != 0 ? amount / limit * 100.0L : 0; }

// The bonus of the year as the exemption counts it.
long double yearbonus()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    const PayGen& g = paygen();
    // In these two cases the bonuses of both currencies count together against one limit.
    // Otherwise the US$ total joins the local one only under the narrower test below.
    if (((c.bothmode || c.pcentmode) && taxedInUsd() && forecast() && e.usdearn == Y)
        || (c.c2taxyear == 2024 && currentMode() != QLatin1String("A")))
        return e.ytdusdbonus + e.ytdbonus;
    long double b = e.ytdbonus;
    // Mode "A" is left out because readytdallowances then already puts the US$ bonus rows into
    // ytdbonus.
    if (e.anyusdperiod == Y && taxedInUsd() && g.paycurrency == QLatin1String("U") && currentMode() != QLatin1String("A"))
        b += e.ytdusdbonus;
    return b;
}

// The reading adds to these fields row by row and payemp() outlives a single reading, so without
// this reset a second reading would double the year.
void clearallowancetotals()
{
    PayEmployee& e = payemp();
    e.ytdsalary = e.ytdallows = e.p2nontaxable = e.p2ytdnincome = e.p2ytdzincome = 0;
    e.ytdbonus = e.ytdusdbonus = e.ytdzwgbonusper = e.ytdusdbonusper = 0;
    e.ytdseverance = e.ytdtypee = e.ytdrounding = 0;
    e.p2ytdregallow = e.p2ytdzregallow = e.p2ytduregallow = 0;
    e.twousd = e.twozwg = e.twousdwork = e.twozwgwork = 0;
    e.ytdallowsread = e.nincomeread = e.zincomeread = 0;
    e.bonusper.fill(0);
    e.usdbonusper.fill(0);
    e.storedbonusper.fill(0);
}

} // namespace

// Returns Y for a US$ row and N for a local one; the first test that matches decides, so the order
// of the tests is part of the rule. As a side effect the line rule leaves the row's two currency
// parts in linenstamt and linezigamt, which readytdallowances picks up straight after the call.
QString ytdrowcurrency(int p, int code, long double amount)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const int usdfrom = payrun().usdallowfrom;
    const QString type = textAt(c.allowtypes, code);
    const bool leavetype = type == QLatin1String("C") || type == QLatin1String("L");
    QString flag = textAt(c.allowusd, code);
    // For the leave types "C" and "L" the company settings override the allowance's own US$ flag.
    // With usdcodes set, only q1flag34 "Y" together with a code below 221 keeps the row local.
    if (trimmedIs(c.q1flag34, "U") && leavetype)
        flag = Y;
    else if (c.usdcodes && leavetype)
        flag = (trimmedIs(c.q1flag34, "Y") && code < 221) ? N : Y;

    // The shared line rule gives the row's ZWG and US$ parts.
    const int savedperiod = c.viewperiod, savedcode = c.allowcode;
    // The line rule takes its period, code and amount from the shared context, so the row is put
    // there for the call and the caller's values are restored afterwards. linevalue is not
    // restored and keeps the row's amount.
    const double savedamount = c.rowamount;
    c.viewperiod = p;
    c.allowcode = code;
    c.rowamount = double(amount);
    e.linevalue = double(amount);
    e190allownstflag();
    c.viewperiod = savedperiod;
    c.allowcode = savedcode;
    c.rowamount = savedamount;

    const QString mode = periodMode(p);
    const QString mark = usdMark(p);
    if (mode == QLatin1String("A"))
        return Y;
    if (mode == QLatin1String("C") || (mark == Y && (type == QLatin1String("O") || type == QLatin1String("C")))) {
        // The period's own leave rate mark decides here, and only a blank one falls back to
        // q1flag34. Both "U" and "Y" mean US$.
        if (code < 221 && type == QLatin1String("C")) {
            QString lr = textAt(c.periodusdlrate, p);
            if (lr.isEmpty())
                lr = trimmedIs(c.q1flag34, "U") ? Y : N;
            return (lr == QLatin1String("U") || lr == Y) ? Y : N;
        }
        // In mode "C" the code's position against usdfrom decides the currency, with 95 and 100 as
        // exceptions: they skip this test and reach the one below that returns Y, however high
        // usdfrom is.
        if (code <= usdfrom && code != 95 && code != 100 && mode == QLatin1String("C"))
            return N;
        if (code <= usdfrom && type == QLatin1String("O") && flag == QLatin1String("B") && mode == QLatin1String("E"))
            return N;
        if (code > usdfrom || code == 95 || code == 100)
            return Y;
        return N;
    }
    // Code 8 needs its own tests ahead of the general ones: with q1flag60 "Y" it is US$ in mode
    // "E" even when the period has no US$ mark, and otherwise it is local even in a marked period.
    if (code == 8 && mode == QLatin1String("E") && trimmedIs(c.q1flag60, "Y"))
        return Y;
    if (code == 8 && mark == Y)
        return N;
    if (code == 0 && (mode == QLatin1String("E") || mark == N))
        return N;
    if (mode == QLatin1String("N") || mark == N)
        return N;
    // Flag "B" stands for an allowance payable in both currencies, so the code range tells them
    // apart: up to usdfrom the row is local, above it US$.
    if (flag == QLatin1String("B"))
        return code <= usdfrom ? N : Y;
    return flag == Y ? Y : N;
}

// Brings a local row to US$ when the pay currency is "U". US$ rows, zero amounts and runs in
// another currency pass through unchanged, so the caller may send every row through here.
long double ytdrowamount(int p, int code, long double amount, const QString& rowcurrency)
{
    const PayGen& g = paygen();
    if (g.paycurrency != QLatin1String("U") || rowcurrency == Y || amount == 0)
        return amount;
    const QString mode = periodMode(p);
    if (!(g.mixedyear == Y || mode == QLatin1String("C") || usdMark(p) == Y))
        return amount;
    const bool zwgrowEC = mode == QLatin1String("E") || mode == QLatin1String("C");
    // Modes "E", "C" and "N" convert each local row at the rate of the row's own period, not
    // today's. In any other mode except "A" only the salary, code 0, is converted.
    if (zwgrowEC || (code == 0 && mode != QLatin1String("A")) || mode == QLatin1String("N"))
        return b05frate(amount, rateOf(p));
    return amount;
}

void readytdamounts() { readytdallowances(); }

// Each row goes through three stages: its currency and amount, the per-period bonus arrays, and
// then the year's totals if the row counts. The bonus arrays are filled before the counting test,
// so they also hold bonuses that the totals leave out. Run it before readytddeductions, which
// reduces the twousdwork built here.
void readytdallowances()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    clearallowancetotals();
    const int year = c.viewyear;
    const int sem = taxsemester(true);
    const QString curmode = currentMode();
    const bool twoqualifies = (c.bothmode || c.pcentmode || c.usdmode) && trimmedIs(c.q1flag94, "N") && isNo(c.m1otherjob);
    const bool ordinaryrun = isNo(c.c2f6);
    Database& db = dm().ibquorin;

    struct Row {
        int period, code, seq;
        long double amt;
    };
    // The rows are gathered in full before the walk, so the delete inside the loop does not run
    // against a result set that is still being read.
    std::vector<Row> rows;
    // The rows the US$ periods walk of this working has just read (b32chkytdallows), else read here.
    std::vector<YtdAllowRow> kept;
    if (takeytdallowrows(year, 0, c.yearupdates, kept)) {
        rows.reserve(kept.size());
        for (const YtdAllowRow& k : kept)
            rows.push_back({k.period, k.allow, k.seq, (long double)k.amt});
    } else {
        QSqlQuery q = db.exec(QStringLiteral("select y1period, y1allow, y1seq, ") + ytdAllowValue() + QStringLiteral(" from qvytdallow where y1comp = ? and "
                                             "y1number = ? and y1year = ? and y1period >= 0 and y1period <= ? "
                                             "order by y1period, y1seq"),
                              {c.c2comp, c.m1number, year, c.yearupdates});
        while (q.next())
            rows.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), (long double)q.value(3).toDouble()});
    }

    for (const Row& r : rows) {
        const int p = r.period, code = r.code;
        // A row with this sequence, code and year is removed from the table instead of being
        // counted, so this reading can write to the database. The kept rows are forgotten first,
        // since they would still contain the deleted one.
        if (r.seq == 60 && code == 100 && year == 2023) {
            forgetytdallowrows();
            db.exec(QStringLiteral("delete from qvytdallow where y1comp = ? and y1number = ? and y1year = ? and y1period = ? "
                                   "and y1seq = ?"),
                    {c.c2comp, c.m1number, year, p, r.seq});
            continue;
        }
        const QString type = textAt(c.allowtypes, code);
        const QString rowcurr = ytdrowcurrency(p, code, r.amt);
        // Taken at once, because the ytdrowcurrency call for the next row overwrites both fields.
        const long double usdpart = e.linenstamt, zwgpart = e.linezigamt;
        long double amount = ytdrowamount(p, code, r.amt, rowcurr);
        const long double stored = r.amt;
        const QString mode = periodMode(p);
        const QString mark = usdMark(p);
        const bool usdrow = rowcurr == Y;

        // Only in mode "E" taxed in US$ are the two currencies kept in separate arrays. In the
        // other cases bonusper holds the whole bonus of the period.
        if (type == QLatin1String("X") && isBonusIndex(p)) {
            if (taxedInUsd() && mode == QLatin1String("E")) {
                if (usdrow)
                    e.usdbonusper[size_t(p)] += amount;
                else
                    e.bonusper[size_t(p)] += amount;
            } else if (year < 2024) {
                e.bonusper[size_t(p)] += stored;
            } else {
                // Tax year 2024 restated the local-currency bonus at the period's rate for the
                // shared limit; from 2025 the local currency is stored as it is taxed.
                if (!taxedInUsd() && year == 2024) {
                    // Starts from the stored figure so that the rate is applied once, and replaces
                    // amount for the totals further down as well. A stored 1,400 at a rate of 14
                    // becomes 100.
                    amount = stored / rateOf(p);
                }
                e.bonusper[size_t(p)] += amount;
                e.storedbonusper[size_t(p)] += stored;
            }
        }

        // In a period paid in US$ only every row of the year counts, but in 2024 a period before the
        // changeover that is no US$ period of the employee (a ZWL month) stays out: the year's
        // factor counts his US$ periods and the periods left only, and the PAYE and deductions of
        // such a month are not read either (its income taken alone, on the bands of the US$ months,
        // with none of the PAYE it paid set against it, was taxed a second time).
        const bool usdyear = curmode == QLatin1String("A") && !(year == 2024 && mark == N);
        // Outside mode "A" a row counts only in a forecast and only when the period's US$ mark
        // agrees with the tax currency. The semester test applies to local tax alone: with two
        // semesters and sem 2, an unmarked period of semester 1 is left out.
        const bool counted = c.c2taxyear == year && amount != 0
                             && (usdyear
                                 || (forecast()
                                     && ((!taxedInUsd() && inTaxSemester(p, sem) && mark == N) || (taxedInUsd() && mark == Y))));
        if (!counted)
            continue;

        // Codes 95 and 99 are kept out of the non-taxable and income totals, so that the carried
        // rounding is not taken for earnings.
        const bool rounding = code == 99 || code == 95;
        if (type == QLatin1String("N") && !rounding) {
            e.p2nontaxable += amount;
        } else if (!rounding) {
            // twousdwork starts equal to twousd, and the code 116 deductions are later taken off
            // the work copy only. Severance, type "S", stays out of these and of the income
            // totals.
            if (twoqualifies && type != QLatin1String("S")) {
                if (usdrow) {
                    e.twousd += amount;
                    e.twousdwork += amount;
                } else {
                    e.twozwg += amount;
                    e.twozwgwork += amount;
                }
            }
            if (type != QLatin1String("S")) {
                if (usdrow)
                    e.p2ytdnincome += amount;
                else
                    e.p2ytdzincome += amount;
            }
            // A counted row in one currency sets the other currency's mark to N; a year with rows
            // in both leaves both at N.
            if (usdrow)
                e.zwgshare = N;
            else
                e.usdshare = N;
        }

        // The code tests for salary come first and win over the type, so codes 0 and 100 are
        // salary however the allowance table classes them.
        if (code == 0 || code == 100) {
            e.ytdsalary += amount;
        } else if (type == QLatin1String("X")) {
            const bool nperiod = mode == QLatin1String("N");
            if (usdrow && curmode != QLatin1String("A"))
                e.ytdusdbonus += amount;
            else
                e.ytdbonus += (year == 2024 && !taxedInUsd() && nperiod) ? stored : amount;
            // The bonus is part of ytdallows at this stage; bonusexemption takes it out again
            // through the two per-currency figures below.
            e.ytdallows += (year == 2024 && nperiod && mark == N) ? stored : amount;
            if (mode == QLatin1String("A") || usdrow)
                e.ytdusdbonusper += stored;
            else
                e.ytdzwgbonusper += amount;
        } else if (type == QLatin1String("S")) {
            e.ytdseverance += amount;
        } else if (code == 92) {
            e.ytdallows += amount;
        } else if (rounding) {
            e.ytdrounding += amount;
        } else if (type == QLatin1String("N")) {
            // non-taxable: counted above only
        } else {
            e.ytdallows += amount;
            if (type == QLatin1String("E") && ordinaryrun)
                e.ytdtypee += amount;
        }

        static const QStringList regular = {QStringLiteral("D"), QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("T"),
                                            QStringLiteral("U")};
        if (textAt(c.allowreg, code) == Y && regular.contains(type)) {
            e.p2ytdregallow += amount;
            // With usdmode or zwgonly set, the local part goes to p2ytdzregallow whatever the
            // allowance's own flag says. Otherwise that flag picks one part of the row and the
            // other part is not added.
            if (c.usdmode || c.zwgonly)
                e.p2ytdzregallow += zwgpart;
            else if (textAt(c.allowusd, code) == Y)
                e.p2ytduregallow += usdpart;
            else
                e.p2ytdzregallow += zwgpart;
        }
    }
    // Half of the type "E" allowances is left untaxed: 500 was added in full above and 250 comes
    // off here.
    e.ytdallows -= b10cents(e.ytdtypee / 2.0L);
    // Copies of the totals as read. bonusexemption starts from them each time, so running it again
    // does not subtract the bonus twice.
    e.ytdallowsread = e.ytdallows;
    e.nincomeread = e.p2ytdnincome;
    e.zincomeread = e.p2ytdzincome;
}

// Brings each deduction row to the tax currency, drops the rows outside the taxed periods and
// routes the rest by code or type. zimradifferences depends on the PAYE totals left here.
void readytddeductions()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.ytddednround = e.p2ytdpension = e.p2ytdnec = e.ytdshorttime = e.p2ytdmedaid = 0;
    e.p2ytdpaye = e.p2zytdpaye = e.p2nytdpaye = e.ytdpayezwgstored = 0;
    e.zytdpension = e.uytdpension = e.zytdnec = e.uytdnec = e.zytdmedaid = e.uytdmedaid = 0;
    e.monthmedaid.fill(0);
    const int sem = taxsemester(false);
    b35anyusddedns();
    const PayGen& g = paygen();
    const bool taxusd = g.paycurrency == QLatin1String("U");
    const bool twocurr = c.bothmode || c.pcentmode;
    const bool finalU = trimmedFinalFds() && trimmedIs(c.c3zfinalfds, "U");

    struct Row {
        int code, period, year;
        long double amt, meddep;
    };
    std::vector<Row> rows;
    {
        static const KeyedSelect ytddedns{"y2dedn, y2period, y2year, y2amt, y2meddep", "qvytddedn", "y2comp", "y2number",
                                          "y2year = ?", "y2period, y2seq"};
        KeyRows q = keyedRows(dm().ibquorin, ytddedns, c.c2comp, c.m1number, {c.viewyear});
        while (q.next())
            rows.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), (long double)q.value(3).toDouble(),
                            (long double)q.value(4).toDouble()});
    }
    // These codes are converted even when the deduction table marks them as US$; other codes with
    // that mark are taken as already in US$.
    static const QList<int> usdconverted = {88, 90, 91, 92, 94, 125};
    for (const Row& r : rows) {
        const int p = r.period, code = r.code;
        const QString mode = periodMode(p);
        const QString mark = usdMark(p);
        const QString dednmark = usdDednMark(p);
        const bool usdcode = textAt(c.dednusd, code) == Y;
        long double amount = r.amt;
        if (taxusd && amount != 0 && (twocurr || g.mixedyear == Y || mark == Y)) {
            // Codes 100 and 131 convert as soon as the outer test holds. The rest also need a mode
            // other than "A" and a period marked US$ for pay or for deductions.
            if (code == 100 || code == 131)
                amount = b05frate(amount, rateOf(p));
            else if ((!usdcode || usdconverted.contains(code)) && mode != QLatin1String("A") && (dednmark == Y || mark == Y))
                amount = b05frate(amount, rateOf(p));
        }
        bool counted = false;
        if (r.year == c.c2taxyear && amount != 0) {
            // Unlike the allowances, a deduction can count on the period's US$ deduction mark
            // alone. With "U" that mark is required, and mode "N" needs the pay mark too. A run
            // that is neither a forecast nor a final one counts no rows.
            if (finalU)
                counted = dednmark == Y && (mode != QLatin1String("N") || mark == Y);
            else if (forecast() || trimmedFinalFds())
                counted = (!taxedInUsd() && inTaxSemester(p, sem) && mark == N) || (taxedInUsd() && (mark == Y || dednmark == Y));
        }
        if (!counted)
            continue;
        const QString type = textAt(c.dedntype, code);
        const bool usdpart = mode == QLatin1String("A") || usdcode;
        // Every amount added to the pension, NEC or medical aid total also goes through this
        // split, so each of those totals equals the sum of its local and US$ parts. Keep the two
        // additions together.
        auto split = [usdpart](long double& zwg, long double& usd, long double v) { (usdpart ? usd : zwg) += v; };
        if (code == 99) {
            e.ytddednround += amount;
        } else if (code == 81 || code == 84 || code == 91) {
            e.p2ytdpension += amount;
            split(e.zytdpension, e.uytdpension, amount);
        } else if (code == 82 || code == 92 || code == 94 || code == 115 || code == 125 || code == 126 || type == QLatin1String("B")) {
            e.p2ytdnec += amount;
            split(e.zytdnec, e.uytdnec, amount);
        } else if (type == QLatin1String("S")) {
            if (code == 96) {
                // b123checktran works on the viewed period, so that is switched to the row's
                // period and put back. The code 96 row counts as short time only when the check
                // finds salary for that period.
                const int saved = c.viewperiod;
                c.viewperiod = p;
                b123checktran();
                c.viewperiod = saved;
                if (tranregs().salarycheck == Y)
                    e.ytdshorttime += amount;
            } else if (code == 116) {
                // Code 116 lowers the US$ working figure instead of ytdshorttime, so it does not
                // reduce the year's gross in forecastincome.
                e.twousdwork -= amount;
            } else {
                e.ytdshorttime += amount;
            }
        } else if (code == 88 || code == 90 || type == QLatin1String("P")) {
            e.p2ytdpension += amount;
            split(e.zytdpension, e.uytdpension, amount);
        }
        // A separate test, not a further branch: a row already routed above, for example one with
        // code 83 and type "B", counts as medical aid as well.
        if (type == QLatin1String("M") || code == 83 || code == 93) {
            const long double net = amount - r.meddep;
            e.p2ytdmedaid += net;
            split(e.zytdmedaid, e.uytdmedaid, net);
            const int month = int(numAt(c.periodcalmonth, p));
            // A period without a calendar month gives 0 and stays out of the monthly figures,
            // though the year's totals above include it.
            if (month >= 1 && month <= 12)
                e.monthmedaid[size_t(month)] += net;
        }
        if (code == 100) {
            e.p2ytdpaye += amount;
            (mode == QLatin1String("A") ? e.p2nytdpaye : e.p2zytdpaye) += amount;
            // Keeps the PAYE as stored, before conversion, because zimradifferences compares it
            // with a figure of its own, ytdzimconv.
            if (mode == QLatin1String("N"))
                e.ytdpayezwgstored += r.amt;
        } else if (code == 111) {
            e.p2ytdpaye += amount;
            if (!taxedInUsd())
                e.p2nytdpaye += amount;
        } else if (code == 131) {
            e.p2ytdpaye += amount;
            e.p2zytdpaye += amount;
            e.ytdpayezwgstored += r.amt;
        } else if (code == 132) {
            e.p2ytdpaye += amount;
            e.p2nytdpaye += amount;
        }
    }
    e.ytdnecread = e.p2ytdnec;
}

// Each difference is the ytdzim figure less the PAYE read from the deductions, so 250 against 240
// gives 10 and a negative result means more was deducted. readytddeductions must have run for the
// same employee.
void zimradifferences()
{
    PayEmployee& e = payemp();
    e.ytdzimusd = e.ytdzimzwg = e.ytdzimconv = 0;
    e197ytdzimra();
    const QString mode = currentMode();
    e.usdpayeadjust = b10cents((long double)e.ytdzimusd - e.p2nytdpaye);
    e.zwgconvdiff = e.zwgpayeadjust = 0;
    // Mode "A" keeps only the US$ difference, mode "N" adds the one on stored local PAYE, and the
    // other modes have all three.
    if (mode != QLatin1String("A"))
        e.zwgconvdiff = b10cents((long double)e.ytdzimconv - e.ytdpayezwgstored);
    if (mode != QLatin1String("A") && mode != QLatin1String("N"))
        e.zwgpayeadjust = b10cents((long double)e.ytdzimzwg - e.p2zytdpaye);
    // zwgconvdiff stays out of this sum, so in mode "N" the extra is the US$ difference alone.
    e.p2xtrazimrapaye = b10cents(e.usdpayeadjust + e.zwgpayeadjust);
}

// Starts from the tax table's limits and replaces them by tax year and tax currency; a year that
// matches no branch keeps the table's figures. bonuscurrencysplit and bonusexemptsplit both rely
// on the results.
void bonuslimits()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const int year = c.c2taxyear;
    const bool usdtax = taxedInUsd() && currentMode() != QLatin1String("N");
    e.taxfreebonus = c.taxfreebonus;
    e.bonuslimit2 = c.bonuslimit2;
    if (year == 2019) {
        // The order of this chain matters: the US$ branch comes before the single years, so 2021
        // taxed in US$ gets 700 and not 25,000.
        e.taxfreebonus = 1000;
    } else if (year >= 2020 && usdtax) {
        e.taxfreebonus = year >= 2025 ? 320 : 700;
        e.bonuslimit2 = 700;
    } else if (year == 2021) {
        e.taxfreebonus = 25000;
        e.bonuslimit2 = 100000;
    } else if (year == 2022 || year == 2023) {
        e.taxfreebonus = 100000;
        e.bonuslimit2 = 500000;
    } else if (year == 2024) {
        e.taxfreebonus = e.bonuslimit2 = 700;
    } else if (year >= 2025) {
        // Taxed in local currency: the tax tables of the local currency carry the year's tax-free
        // bonus in US$, so its limit is that figure's local value at the period's rate, in a
        // company paying local currency alone as in one paying both.
        const long double rate = c.c3crossrate > 0 ? (long double)c.c3crossrate : 1;
        // If the table carries 320 and the rate is 25, both limits become 8,000.
        e.taxfreebonus = e.bonuslimit2 = b10cents((long double)c.taxfreebonus * rate);
    } else if (year == 2020) {
        e.taxfreebonus = 5000;
        e.bonuslimit2 = c.paydatesem == 2 ? 25000 : 5000;
    }
    if (year >= 2022 && year <= 2024) {
        e.zwgbonuslimit = year == 2024 ? 700 : 7500000;
        e.usdbonuslimit = 700;
    } else {
        // Years without limits of their own share the year's second limit.
        e.zwgbonuslimit = e.usdbonuslimit = e.bonuslimit2;
    }
    // Must follow the chain above, because it overwrites what the 2020 branches set.
    if (year == 2020 && c.paydatesem == 2 && taxedInUsd() && e.anyusdperiod == Y && currentMode() != QLatin1String("A")) {
        e.taxfreebonus = 320;
        e.bonuslimit2 = 25000;
    }
    if (year >= 2019 && year <= 2022) {
        long double total = e.bonusytd;
        if (year == 2020 && c.paydatesem == 2 && taxedInUsd() && e.anyusdperiod == Y && currentMode() != QLatin1String("A"))
            total += b10cents(e.usdbonusytd * (c.c3crossrate > 0 ? c.c3crossrate : 1));
        // The part of the tax-free bonus already used this year. In 2020 it comes off the second
        // limit: a local total of 9,000 uses the full 5,000, so 25,000 falls to 20,000.
        const long double exempted = std::min<long double>(e.taxfreebonus, total);
        if (year == 2020) {
            if (taxedInUsd() && (currentMode() == QLatin1String("A") || e.anyusdperiod == Y))
                e.bonuslimit2 = 320 - exempted;
            else if (e.anyusdperiod != Y)
                e.bonuslimit2 = e.bonuslimit2 - exempted;
        }
    }
}

// Lets two currencies share one exemption by measuring each bonus as a percentage of its own limit
// and spending 100 percent in period order. With both limits at 700, a local 350 in a mode "N"
// period uses 50 percent, and a later US$ 500 is cut to 350, which uses the rest.
void bonuscurrencysplit()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    long double first = 0, second = 0;
    e.p2pcentxbonus = e.otherxbonuspcent = e.otherxbonusamt = 0;
    const long double zl = e.zwgbonuslimit, ul = e.usdbonuslimit;
    const bool taxzwg = !taxedInUsd();
    if (e.ytdbonus != 0 || e.ytdusdbonus != 0) {
        // Periods are clamped to the array size, and the walk starts at 1, so a bonus held in
        // period 0 uses no percentage.
        const int last = std::min(c.yearupdates, PayEmployee::kBonusPeriods - 1);
        for (int p = 1; p <= last; ++p) {
            const long double remaining = 100 - first - second;
            // A remainder of 0.1 percent or less counts as used up, so rounding leftovers do not
            // open a tiny further exemption. Periods flagged as bonus runs are skipped.
            if (remaining > 100 || remaining <= 0.1L || !isNo(textAt(c.periodbonusrun, p)))
                continue;
            long double bonus = e.bonusper[size_t(p)], usdbonus = e.usdbonusper[size_t(p)];
            if (periodMode(p) == QLatin1String("N")) {
                if (bonus == 0)
                    continue;
                const long double counted = std::min(bonus, b10cents(remaining * zl / 100));
                const long double pct = percentOf(counted, zl);
                first += pct;
                if (taxzwg) {
                    e.p2pcentxbonus += pct;
                } else {
                    e.otherxbonuspcent += pct;
                    e.otherxbonusamt += counted / rateOf(p);
                }
            } else if (bonus != 0 || usdbonus != 0) {
                // Outside mode "N" both amounts are measured against the US$ limit and capped
                // together, so they cannot each claim the whole remainder.
                cuttocap(bonus, usdbonus, b10cents(remaining * ul / 100));
                if (bonus > 0) {
                    const long double pct = percentOf(bonus, ul);
                    first += pct;
                    (taxzwg ? e.otherxbonuspcent : e.p2pcentxbonus) += pct;
                }
                if (usdbonus > 0) {
                    const long double pct = percentOf(usdbonus, ul);
                    second += pct;
                    (taxzwg ? e.otherxbonuspcent : e.p2pcentxbonus) += pct;
                }
            }
        }
    }
    e.zwgtaxfreeper = e.usdtaxfreeper = 0;
    const long double remaining = 100 - first - second;
    if ((e.zwgbonus != 0 || e.usdbonus != 0) && !trimmedFinalFds() && remaining > 0.01L && remaining <= 100) {
        if (taxzwg) {
            // With 50 percent left of a 700 limit the cap is 350. A local bonus of 2,800 at a rate
            // of 14 is 200, so all of it is exempt.
            e.zwgtaxfreeper = std::min(e.zwgbonus / rateOf(c.c2period), b09fourdec(remaining * zl / 100));
        } else {
            long double bonus = e.zwgbonus, usdbonus = e.usdbonus;
            cuttocap(bonus, usdbonus, b09fourdec(remaining * ul / 100));
            if (taxedInUsd()) {
                e.zwgtaxfreeper = bonus;
                e.usdtaxfreeper = usdbonus;
            }
        }
    }
    // p2otherxbonus changes its meaning with this flag: a percentage when it is "Y", otherwise an
    // amount converted at the periods' rates.
    if (trimmedIs(c.q1flag67, "Y")) {
        e.p2pcentxbonus = b10cents(e.p2pcentxbonus);
        e.p2otherxbonus = b10cents(e.otherxbonuspcent);
    } else {
        e.p2otherxbonus = e.otherxbonusamt;
    }
}

void bonusexemptsplit()
{
    PayEmployee& e = payemp();
    const long double limit2 = e.bonuslimit2;
    const long double ztot = e.ytdzwgbonusper + e.zwgbonus;
    const long double utot = e.usdbonus + e.ytdusdbonusper;
    e.usdexempt = e.zwgexempt = 0;
    // Below the limit everything is exempt. A forecast reports the year's bonus including this
    // period, any other run the period's bonus alone.
    if (ztot + utot < limit2) {
        e.usdexempt = forecast() ? utot : e.usdbonus;
        e.zwgexempt = forecast() ? ztot : e.zwgbonus;
        e.p2ctaxfreeb = e.zwgbonus + e.usdbonus;
        return;
    }
    if (forecast()) {
        const long double total = ztot + utot;
        // A US$ 600 and a local 400 under a limit of 700 give the ratio 0.6, so 420 is exempt in
        // US$ and 280 in local currency.
        const long double ratio = total != 0 ? b09fourdec(utot / total) : 0;
        if (total != 0) {
            e.usdexempt = b10cents(ratio * limit2);
            e.zwgexempt = b10cents((1 - ratio) * limit2);
        }
    } else {
        // Only what the year's earlier bonuses left of the limit is shared out. With 500 used of
        // 700, a period bonus of 300, half of it US$, gets 100 exempt in each currency.
        const long double left = limit2 - std::min(yearbonus(), limit2);
        const long double periodtotal = e.zwgbonus + e.usdbonus;
        // Without a bonus in the period nothing of the limit is used now.
        if (left > 0 && periodtotal != 0) {
            const long double ratio = b09fourdec(e.usdbonus / periodtotal);
            e.usdexempt = b10cents(ratio * left);
            e.zwgexempt = b10cents((1 - ratio) * left);
            // Replaces the period figures that bonuscurrencysplit may have set just before in
            // forecastincome.
            e.usdtaxfreeper = e.usdexempt;
            e.zwgtaxfreeper = e.zwgexempt;
        }
    }
    const long double earlier = e.ytdzwgbonusper + e.ytdusdbonusper;
    // With a limit of 700 and 500 paid earlier, 200 is left, and bonusexemption then taxes 100 of
    // a period bonus of 300.
    e.p2ctaxfreeb = earlier > limit2 ? 0 : limit2 - earlier;
}

// Turns the exemption into the taxable bonus and takes the bonus out of the year's allowances, so
// that it is not taxed a second time as ordinary income. bonuslimits must have run, since the cap
// is bonuslimit2.
void bonusexemption()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    bonusexemptsplit();
    const long double yb = yearbonus();
    e.p2ytaxfreeb = std::min(yb, e.bonuslimit2);
    e.p2ytbonus = yb - e.p2ytaxfreeb;
    e.p2ctbonus = e.p2bonus - std::min(e.p2bonus, e.p2ctaxfreeb);
    // The year's US$ income as read, with the taxable severance the severance step added to it.
    e.p2ytdnincome = e.nincomeread + e.usdincomesever;
    e.p2ytdzincome = e.zincomeread;
    if (c.bothmode && taxedInUsd() && e.usdearn == Y) {
        // Worked per currency and never below zero, so an exemption larger than one currency's
        // bonus does not reduce the taxable bonus of the other.
        e.p2utaxablebonus = std::max(0.0L, e.usdbonus + e.ytdusdbonus - e.usdexempt);
        e.p2ztaxablebonus = std::max(0.0L, e.zwgbonus + e.ytdbonus - e.zwgexempt);
        e.p2taxablebonus = e.p2utaxablebonus + e.p2ztaxablebonus;
        e.p2ytdnincome -= e.ytdusdbonusper;
        e.p2ytdzincome -= e.ytdzwgbonusper;
    } else {
        e.p2utaxablebonus = e.p2ztaxablebonus = 0;
        e.p2taxablebonus = e.p2ctbonus + e.p2ytbonus;
    }
    e.ytdallows = e.ytdallowsread - e.ytdusdbonusper - e.ytdzwgbonusper;
    e.p2utaxfree = e.usdexempt;
    e.p2ztaxfree = e.zwgexempt;
}

// Forms the year's expected gross from the totals read earlier. The steps build on each other:
// limits, percentage split, regular gross, exemption, then the sum.
void forecastincome()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    // The limits depend on the tax currency, known only now.
    bonuslimits();
    const bool split = trimmedIs(c.q1flag67, "Y")
                       && ((c.bothmode && e.usdearn == Y) || (c.pcentmode && forecast())
                           || (c.c2taxyear == 2024 && currentMode() != QLatin1String("A")));
    if (split)
        bonuscurrencysplit();
    regulargross();
    bonusexemption();
    e.p2ytdgross = b10cents(e.ytdsalary + e.ytdallows - e.ytdshorttime);
    const bool ordinary = !trimmedFinalFds();
    const bool separate = !isNo(c.c2f6);
    if (ordinary) {
        // In a forecast, an extra gross of 6,000, a year to date of 3,000 and a taxable bonus of
        // 200 give 9,200. Without one, the year to date is left out.
        e.p2expgross = forecast() ? e.p2extragross + e.p2ytdgross : e.p2extragross;
        e.p2expgross += e.p2taxablebonus;
        if (!separate)
            e.p2expgross += e.p2irreg;
    } else {
        e.p2expgross = e.p2ytdgross;
    }
    if (ordinary && !separate && g.pptsfordays > 1 && forecast() && trimmedIs(c.p7flag30, "N"))
        e.p2expgross -= c.bothmode ? e.usddeductionallowance : e.deductionallowance;
    const bool separatepaid = e.zwgbonus != 0 || e.usdbonus != 0;
    // Separate and final runs stop here and leave the two rounding fields as they were, unless
    // p7flag125 is "Y" and a bonus is paid.
    if ((separate || !ordinary) && !(trimmedIs(c.p7flag125, "Y") && separatepaid))
        return;
    // The carried rounding as the period's rounding (worked afresh, never added twice).
    e.periodrounding = e.zwgforusd != N ? e.roundcarried : 0;
    e.usdperiodrounding = ((trimmedIs(c.p7flag122, "E") || c.pcentmode) && e.usdearnpay == Y) ? e.m2uroundbf : 0;
}

// Reworks the expected gross for one trial basic. It changes only what depends on that basic and
// takes p2ytdgross and p2taxablebonus as forecastincome left them, so that function must have run
// first.
void forecastremaining()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    const QString mode = currentMode();
    // The basics of the trial (the gross-up sets them): one currency has only the ZWG one.
    if (mode != QLatin1String("N") && mode != QLatin1String("A")) {
        // The trial basic is held in US$ when both currencies are paid: US$ 400 and a local 2,800
        // at a rate of 14 give 600. A rate that is not set counts as 1.
        const long double cross = c.c3crossrate > 0 ? c.c3crossrate : 1;
        e.forecastbasic = e.usdbasic + b10cents(e.zwgbasic / cross);
    } else {
        e.forecastbasic = e.zwgbasic + e.usdbasic;
    }
    // The taxable income of the year is formed as the PAYE step forms it for an ordinary pay of
    // the trial basic, so that the net the search reaches is the net the run then pays: the
    // pension credits of the contributions just worked on the trial basic come off the period's
    // regular gross (the basic and the regular cash allowances), and the periods still to come
    // are forecast from it.
    // Irregular income is none in basic-from-net mode, as the PAYE step has it.
    e.p2iregallow = e.p2irreg = 0;
    pensioncredits();
    e.p2reggross = e.forecastbasic + e.p5cashallow;
    // The regular gross of each currency, which the PAYE is shared between the currencies on, is
    // that of the basics tried: left on the pay he came in with, each round shared its PAYE as that
    // pay would, and the basics found paid another net in each currency than the one asked.
    if (mode != QLatin1String("N") && mode != QLatin1String("A") && !trimmedFinalFds()) {
        // The US$ salary part moves by the basic tried; the local salary part, as the regular gross
        // took it, is the local basic tried at the run's rate.
        e.p2regugross = e.usdreggross + (e.usdbasic - e.regbasicusd) + e.usdshare1;
        const bool localsalary = c.c2pdaysleft != 0 && !c.pcentmode && (trimmedIs(c.q1flag57, "Y") || !c.usdmode);
        // Takes the old salary part out of the local regular gross and puts the trial one in. When
        // the salary is not paid as a local one, nothing is put back and only the allowances
        // remain.
        e.p2regzgross = e.regzwgallow - e.regzwgsalary + (localsalary ? e.zwgbasic / payhelp::usableRate(g.runrate) : 0);
    }
    forecastregulargross();
    const bool separate = !isNo(c.c2f6);
    if (trimmedFinalFds()) {
        e.p2expgross = e.p2ytdgross;
    } else {
        // The same sum as in forecastincome but without the irregular income, which was set to
        // zero above. The deduction allowance below follows the same conditions there, so a change
        // to one belongs in both.
        e.p2expgross = (forecast() ? e.p2extragross + e.p2ytdgross : e.p2extragross) + e.p2taxablebonus;
        if (!separate && g.pptsfordays > 1 && forecast() && trimmedIs(c.p7flag30, "N"))
            e.p2expgross -= c.bothmode ? e.usddeductionallowance : e.deductionallowance;
    }
    // Comes last, once p2expgross stands for the basic being tried.
    taxableincome();
}

} // namespace qv
