// The old pay generation's year-to-date reads: the deductions of the employee's earlier periods of
// the tax year (QVYTDDEDN) and his earnings of them (QVYTDALLOW), each row converted to his PAYE
// currency and added to the working values the PAYE step and the records use.
#include "payroll/oldpay/oldpaygen.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/ytdvalues.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/tranreads.h"
#include "payroll/rules/usdperiods.h"

#include <QHash>
#include <QSqlQuery>

namespace qv::oldpay {

namespace {

// Surrounding blanks are ignored, and an empty value is neither Y nor N, so isN is not the
// opposite of isY and the two must not be swapped for each other's negation.
bool isY(const QString& s) { return s.trimmed() == QLatin1String("Y"); }
bool isN(const QString& s) { return s.trimmed() == QLatin1String("N"); }

using payhelp::at;

// A rate of a period that converts: above 0 and not 1.
bool converts(long double rate) { return rate > 0 && rate != 1; }

} // namespace

// ---- year-to-date deductions ----------------------------------------------------------------------

YtdDedns ytdDeductionsOf(const YtdDednInput& in, const YtdDedns& start)
{
    YtdDedns o;
    // These two incomes come from the allowances side and are carried in because code 116 lowers
    // them below; the other figures take nothing from start.
    o.p2ytdnincome = start.p2ytdnincome;
    o.p2totusd = start.p2totusd;
    // Each row is converted, then filtered, then added by two separate chains of tests. The second
    // chain (codes 93, 83, 86, 100 and 111) runs whatever the first one did, so one row can count
    // in both, for example a code 93 of type P.
    for (const YtdDednRow& row : in.rows) {
        const int code = row.code;
        const int p = row.period;
        const long double a0 = row.amt;
        // Mode and rate belong to the row's own period, while the US$ flag and the type depend on
        // the code alone.
        const QString mode = in.mode(p).trimmed();
        const QString usdflag = in.usdflag(code).trimmed();
        const QString type = in.type(code).trimmed();
        const long double rate = in.rate(p);
        long double conv = a0;
        // Conversion to the PAYE currency.
        if ((in.bothcurr || in.pcentsplit || in.mixedyear) && in.usdpaye && a0 != 0) {
            // PAYE (code 100) is converted whatever its flag or mode. Another code must be
            // unflagged for US$ or be in the list, and its period must not be of mode A and must
            // have US$ tax or US$ pay; otherwise conv stays equal to a0.
            if (code == 100)
                conv = b05frate(a0, rate);
            else if ((usdflag != QLatin1String("Y") || code == 88 || code == 90 || code == 91 || code == 92 || code == 94
                      || code == 125)
                     && mode != QLatin1String("A") && (isY(in.usdtax(p)) || isY(in.usdpay(p))))
                conv = b05frate(a0, rate);
        } else if (in.taxyear == 2019 && in.taxsemester == 1) {
            if (mode == QLatin1String("I")) {
                if (code == 111 || (usdflag == QLatin1String("Y") && code != 100))
                    conv = converts(rate) ? b04nstamt(a0, rate) : a0;
            } else if (in.usdonly && in.bothcurr) {
                conv = converts(rate) ? b04nstamt(a0, rate) : a0;
            }
        }
        // Whether the row counts.
        if (row.year != in.taxyear || conv == 0)
            continue;
        // There are two ways for a row to count, this one and forecastrow. Both need a final FDS
        // run or a forecast, so with neither of them set no row passes and the result is just the
        // two carried figures.
        const bool usdsettle = in.finalfds && in.zfinalfds.trimmed() == QLatin1String("U") && mode != QLatin1String("N")
                               && isY(in.usdtax(p));
        // With local PAYE the row's period must be in the semester being taxed and be marked N for
        // US$ pay; with US$ PAYE it needs US$ pay or US$ tax, and the semester is not looked at.
        const bool forecastrow =
            (in.forecast || in.finalfds)
            && ((!in.usdpaye && in.semester(p) == in.taxsemester && isN(in.usdpay(p)))
                || (in.usdpaye && (isY(in.usdpay(p)) || isY(in.usdtax(p)))));
        if (!usdsettle && !forecastrow)
            continue;
        // The rounding brought forward is kept as stored, without the rate, and leaves the loop
        // here so that its type cannot put it into a second total.
        if (code == 99) {
            o.m3roundbf += a0;
            continue;
        }
        if (code <= 0)
            continue;
        const bool modeA = mode == QLatin1String("A");
        // Codes 81, 84 and 82 add the stored amount to the US$ figure and to the overall one
        // alike. Codes 91 and 92 below add conv to the overall figure and use a0 only for the US$
        // figure of a mode A period.
        if (code == 81 || code == 84) {
            o.ytdusdpension += a0;
            o.p2ytdpension += a0;
        } else if (code == 82) {
            o.ytdusdnec += a0;
            o.p2ytdnec += a0;
        } else if (code == 91) {
            (modeA ? o.ytdusdpension : o.ytdlocalpension) += modeA ? a0 : conv;
            o.p2ytdpension += conv;
            o.p2ytdnssa += conv;
        } else if (code == 92) {
            (modeA ? o.ytdusdnec : o.m3nece) += modeA ? a0 : conv;
            o.p2ytdnec += conv;
        } else if (code == 94 || code == 125 || code == 126) {
            // Code 126 goes to the US$ side in every mode. The overall p2ytdnec takes conv on both
            // paths.
            if (modeA || code == 126)
                o.ytdusdunion += a0;
            else
                o.m3union += conv;
            o.p2ytdnec += conv;
        } else if (code == 115) {
            o.ytdusdunion += a0;
            o.p2ytdnec += conv;
        } else if (type == QLatin1String("B")) {
            // The local side is gathered in ytdlocalnec, which also receives the local union and
            // NEC figures after the loop.
            if (modeA || (mode == QLatin1String("E") && usdflag == QLatin1String("Y")))
                o.ytdusdbeforetax += a0;
            else
                o.ytdlocalnec += conv;
            o.p2ytdnec += conv;
        } else if (type == QLatin1String("S")) {
            if (a0 != 0) {
                // A code 96 row counts only when the check is supplied and says yes for that
                // period; without a check function it is left out.
                if (code == 96) {
                    // The check is made on the row's own period.
                    if (in.salarycheck && in.salarycheck(p))
                        o.ytdshorttime += conv;
                } else {
                    o.ytdshorttime += conv;
                    // Code 116 also comes off the US$ incomes carried in: a conv of 50 turns a
                    // p2totusd of 1000 into 950, and p2ytdnincome falls by the same 50.
                    if (code == 116) {
                        o.p2totusd -= conv;
                        o.p2ytdnincome -= conv;
                    }
                }
            }
        } else if (code == 90 || code == 88 || type == QLatin1String("P")) {
            // Mode A adds the amount as stored, but a US$ code in mode E adds conv, because codes
            // 88 and 90 may have been converted above in spite of their flag.
            if (modeA)
                o.ytdusdpension += a0;
            else if (mode == QLatin1String("E") && usdflag == QLatin1String("Y"))
                o.ytdusdpension += conv;
            else
                o.ytdlocalpension += conv;
            o.p2ytdpension += conv;
        }
        // Medical aid, funeral and PAYE.
        if (code == 93 || code == 83) {
            // The dependants' part is split off first: a row of 100 with a meddep of 30 adds 30 to
            // ytdmeddep and 70 to m3medaide.
            const long double dep = row.meddep;
            const long double own = a0 - dep;
            o.ytdmeddep += dep;
            // Only p2ytdmedaid takes the converted own part; m3medaide and m3nstytdmedaide keep
            // the stored currency. The flag must be exactly N here, so a blank flag leaves the
            // amount unconverted.
            long double c = own;
            if (in.usdpaye && code == 93 && !modeA && usdflag == QLatin1String("N"))
                c = b05frate(own, rate);
            o.m3medaide += own;
            // The amount of a US$ row is in both m3medaide and m3nstytdmedaide, but its quantity
            // goes to one counter only.
            if (code == 83 || usdflag == QLatin1String("Y")) {
                o.m3nstytdmedaide += own;
                o.nstytdmedaidc += row.qty;
            } else
                o.p4ytdmedaidc += row.qty;
            o.p2ytdmedaid += c;
        } else if (code == 86) {
            o.m3fune += conv;
        } else if (code == 100) {
            // With US$ PAYE the tax is also split by the period's kind. A period that is not of
            // mode A and has no US$ earnings reaches p2ytdpaye alone.
            if (in.usdpaye) {
                if (modeA) {
                    o.p2nytdpaye += a0;
                } else if (isY(in.usdearn(p))) {
                    o.p2zytdpaye += conv;
                    o.ytdlocalpaye += a0;
                }
            }
            o.p2ytdpaye += conv;
        } else if (code == 111) {
            // With US$ PAYE the stored amount is used even if the general conversion above changed
            // conv.
            if (in.usdpaye) {
                o.p2ytdpaye += a0;
                o.p2nytdpaye += a0;
            } else {
                o.p2ytdpaye += conv;
            }
        }
    }
    // This has to wait for the end of the loop, since m3union and m3nece grow row by row. From
    // here on ytdlocalnec holds the local type B, union and NEC amounts together.
    o.ytdlocalnec += o.m3union + o.m3nece;
    return o;
}

// Call this after ytdallowances() for the same employee: it starts from the incomes that one
// leaves in oldwork() and writes them back lowered. A second call without a new ytdallowances()
// would take the code 116 amounts off twice.
void ytddeductions()
{
    Context& c = ctx();
    const PayGen& g = paygen();
    OldWork& w = oldwork();
    const PayEmployee& e = payemp();
    // The year figures are of the pay date's semester, or in a final FDS run of the period's own.
    const int taxsemester = isY(c.c3finalfds) ? c.c3sem.trimmed().toInt() : oldrun().semester;
    b35anyusddedns();

    YtdDednInput in;
    // The rows of a period and code in the order they were stored (their sequence): a run reads the
    // company's year once.
    static const KeyedSelect ytddedns{"y2dedn, y2qty, y2amt, y2period, y2year, y2meddep", "qvytddedn", "y2comp", "y2number",
                                      "y2year = ?", "y2period, y2dedn, y2seq"};
    // Rows are read for viewyear but counted only when their year equals c2taxyear, so when the
    // two differ nothing is added.
    KeyRows q = keyedRows(dm().ibquorin, ytddedns, c.c2comp, c.m1number, {c.viewyear});
    while (q.next()) {
        YtdDednRow r;
        r.code = q.value(0).toInt();
        r.qty = q.value(1).toDouble();
        r.amt = q.value(2).toDouble();
        r.period = q.value(3).toInt();
        r.year = q.value(4).toInt();
        r.meddep = q.value(5).toDouble();
        in.rows.push_back(r);
    }
    in.taxyear = c.c2taxyear;
    in.taxsemester = taxsemester;
    in.bothcurr = c.bothmode;
    in.pcentsplit = c.pcentmode;
    in.mixedyear = isY(g.mixedyear);
    in.usdonly = c.usdmode;
    in.usdpaye = c.taxcurrency.trimmed() == QLatin1String("U");
    in.forecast = isY(oldrun().forecastyear);
    in.finalfds = isY(c.c3finalfds);
    in.zfinalfds = c.c3zfinalfds;
    in.mode = [&c](int p) { return at(c.periodcurrency, p); };
    in.semester = [&c](int p) { return at(c.periodsemester, p); };
    in.rate = [&c](int p) { return periodRate(c.periodrate, p); };
    in.usdpay = [&e](int p) { return at(e.usdperiod, p); };
    in.usdearn = [&e](int p) { return at(e.usdytdperiod, p); };
    in.usdtax = [&e](int p) { return at(e.usddedperiod, p); };
    in.type = [&c](int code) { return at(c.dedntype, code); };
    in.usdflag = [&c](int code) { return at(c.dednusd, code); };
    // b123checktran() works on the context's viewperiod, so the row's period is lent to it and the
    // old one put back before anything else reads the context. Its answer is then taken from
    // tranregs().
    in.salarycheck = [&c](int p) {
        const int saved = c.viewperiod;
        c.viewperiod = p;
        b123checktran();
        c.viewperiod = saved;
        return isY(tranregs().salarycheck);
    };
    YtdDedns start;
    start.p2ytdnincome = w.ytda.p2ytdnincome;
    start.p2totusd = w.totusd;
    w.ytdd = ytdDeductionsOf(in, start);
    // The lowered incomes go back to both places they came from, so later steps reading ytda or
    // totusd see them net of code 116.
    w.ytda.p2ytdnincome = w.ytdd.p2ytdnincome;
    w.totusd = w.ytdd.p2totusd;
}

// ---- year-to-date allowances ----------------------------------------------------------------------

namespace {

// Tax year 2019, first semester: the rows of US$ periods and the US$ parts of the others at the
// period's rate.
long double convert2019(const YtdAllowInput& in, const YtdAllowRow& row)
{
    const QString mode = in.mode(row.period).trimmed();
    const long double rate = in.rate(row.period);
    if (mode == QLatin1String("A"))
        return converts(rate) ? b04nstamt(row.amt, rate) : row.amt;
    if (mode == QLatin1String("I")) {
        // Only the US$ part of a salary row is converted: an amt of 500 with an nstamt of 100
        // gives 400 plus the converted 100. A salary row without an nstamt goes on to the flag
        // test like the other codes.
        if (row.code == 0 && row.nstamt != 0)
            return row.amt - row.nstamt + (converts(rate) ? b04nstamt(row.nstamt, rate) : row.nstamt);
        if (in.usdflag(row.code).trimmed() == QLatin1String("Y"))
            return converts(rate) ? b04nstamt(row.amt, rate) : row.amt;
    }
    return row.amt;
}

} // namespace

// This works on its input alone. Rows to be removed are returned in deleted, and the caller does
// the database work.
YtdAllows ytdAllowancesOf(const YtdAllowInput& in)
{
    YtdAllows o;
    const bool payeU = in.payecurr.trimmed() == QLatin1String("U");
    for (const YtdAllowRow& row : in.rows) {
        const int p = row.period;
        const QString type = in.type(row.code).trimmed();
        const QString mode = in.mode(p).trimmed();
        const long double rate = in.rate(p);
        o.leavepaymark = in.currencyswitch && (type == QLatin1String("C") || type == QLatin1String("L"));
        // The row takes the currency letter of its own code in its period.
        const QString letter = in.letter(row.code, p).trimmed();
        long double a = row.amt;
        if (!payeU && in.usdpaye && type == QLatin1String("X") && letter == QLatin1String("Y") && mode == QLatin1String("E")) {
            a = b04nstamt(row.amt, rate);
        } else if (payeU && row.amt != 0 && (in.mixedyear || mode == QLatin1String("C"))) {
            // With US$ PAYE this picks the amounts held in local currency: codes lettered N in
            // modes E and C, the salary (code 0) outside mode A, and everything in mode N. The
            // others stay as stored.
            if ((letter == QLatin1String("N") && (mode == QLatin1String("E") || mode == QLatin1String("C")))
                || (row.code == 0 && mode != QLatin1String("A")) || mode == QLatin1String("N"))
                a = b05frate(row.amt, rate);
        } else if (in.taxyear == 2019 && in.taxsemester == 1) {
            a = convert2019(in, row);
        }
        // Such a row is dropped before the first total, so it adds to no figure, and is queued for
        // deletion.
        if (row.seq == 60 && row.code == 100 && row.year == 2023) {
            o.deleted.push_back(row);
            continue;
        }
        // The bonuses by period are gathered ahead of the year and US$ filters below, so they
        // include rows that the year's totals leave out. The range test guards the arrays against
        // a period outside them.
        if (type == QLatin1String("X") && p >= 0 && p < int(o.periodlocalbonus.size())) {
            if (payeU && mode == QLatin1String("E"))
                (letter == QLatin1String("Y") ? o.periodusdbonus : o.periodlocalbonus)[size_t(p)] += a;
            else
                o.periodlocalbonus[size_t(p)] += row.amt;
        }
        if (row.year != in.taxyear || a == 0)
            continue;
        // When the period being paid is of mode A, rows count only under a forecast, and then by
        // their period's US$ mark. With local PAYE the semester must match too, but one US$ period
        // in the year is enough. In other modes this filter is not applied.
        if (in.periodmode.trimmed() == QLatin1String("A")) {
            const bool usdp = isY(in.usdperiod(p));
            const bool counts = in.forecast
                                && ((!in.usdpaye && in.semester(p) == in.taxsemester && (usdp || in.paidusdyear))
                                    || (in.usdpaye && usdp));
            if (!counts)
                continue;
        }
        // Taxable income by currency, or non-taxable.
        const bool rounding = row.code == 95 || row.code == 99;
        // Codes 95 and 99 are roundings, neither taxable nor non-taxable here. They still enter
        // the earnings or benefits below, and m3roundall unless their type is X or S.
        if (type != QLatin1String("N") && !rounding) {
            if ((in.bothcurr || in.pcentsplit || in.usdonly) && !in.otherjob) {
                const bool usd = letter == QLatin1String("Y");
                // p2totzwl takes both currencies, and the letter then picks the side: 200 lettered
                // Y adds 200 to p2totzwl, p2totusd and p2ytdnincome. A letter other than Y counts
                // as local.
                o.p2totzwl += a;
                (usd ? o.p2totusd : o.p2totrtgs) += a;
                (usd ? o.usdincome : o.localincome) = true;
                (usd ? o.p2ytdnincome : o.p2ytdzincome) += a;
            }
        } else if (type == QLatin1String("N") && !rounding) {
            o.p2nontaxable += a;
        }
        (type == QLatin1String("B") ? o.m3ben : o.m3earnings) += a;
        // By code and type.
        const bool exemptrow = in.taxyear >= 2019 && in.taxyear <= 2022 && in.semester(p) == 1
                               && in.exemptbonus(row.code).trimmed() != QLatin1String("Y");
        if (row.code == 0 || row.code == 100) {
            o.m3netsal += a;
        } else if (type == QLatin1String("X") && !exemptrow) {
            // A type X row held back by exemptrow does not come here; it falls to the next branch
            // and is taxed as ordinary income, outside the bonus totals of the year. In mode A a
            // bonus goes to yearlocalbonus even when lettered Y.
            const bool local = letter != QLatin1String("Y") || mode == QLatin1String("A");
            (local ? o.yearlocalbonus : o.yearusdbonus) += a;
            o.ytdtaxable += a;
            // The US$ side takes the stored amount and the local side the converted one, so the
            // two can differ for the same row.
            if (mode == QLatin1String("A")
                || (mode != QLatin1String("N") && letter != QLatin1String("N") && in.payecurr.trimmed() != QLatin1String("Z")
                    && !in.override_))
                o.earlierusdbonus += row.amt;
            else
                o.earlierlocalbonus += a;
        } else if (type != QLatin1String("S")) {
            // Code 92 is taxable even when its type is N, which is why it is tested before the
            // type.
            if (row.code == 92)
                o.ytdtaxable += a;
            else if (rounding)
                o.m3roundall += a;
            else if (type != QLatin1String("N")) {
                o.ytdtaxable += a;
                if (type == QLatin1String("E") && in.ordinary)
                    o.teachersfees += a;
            }
        } else {
            o.ytdsever += a;
        }
    }
    // Half of the type E amounts is free of tax, worked once on the year's sum so that rounding is
    // not repeated for each row: 300 lowers ytdtaxable by 150. Outside an ordinary run the sum is
    // 0.
    o.ytdtaxable -= b10cents(o.teachersfees / 2);
    return o;
}

// This replaces ytda and the three income totals outright, so it can be repeated, but the lowering
// done by ytddeductions() is then lost and that step must follow again.
void ytdallowances()
{
    Context& c = ctx();
    const PayGen& g = paygen();
    const PayEmployee& e = payemp();
    OldWork& w = oldwork();
    Database& db = dm().ibquorin;
    YtdAllowInput in;
    // A run reads the company's rows of the year once (a delete below makes the next ones read singly).
    static const QByteArray columns = ("y1year, y1period, y1allow, y1seq, " + ytdAllowValue() + ", y1qty, y1nstamt").toLatin1();
    // The select is built on the buffer of columns, which is static too so that the pointer stays
    // good for later calls. The column text is therefore fixed at the first call.
    static const KeyedSelect ytdallows{columns.constData(), "qvytdallow", "y1comp", "y1number",
                                       "y1year = ? and y1period >= 0 and y1period <= ?", "y1period, y1allow, y1seq"};
    // Unlike the deductions, the periods stop at yearupdates; with no update yet only period 0 is
    // read.
    KeyRows q = keyedRows(db, ytdallows, c.c2comp, c.m1number, {c.viewyear, c.yearupdates});
    while (q.next()) {
        YtdAllowRow r;
        r.year = q.value(0).toInt();
        r.period = q.value(1).toInt();
        r.code = q.value(2).toInt();
        r.seq = q.value(3).toInt();
        r.amt = q.value(4).toDouble();
        r.qty = q.value(5).toDouble();
        r.nstamt = q.value(6).toDouble();
        in.rows.push_back(r);
    }
    const bool finalfds = isY(c.c3finalfds);
    in.taxyear = c.c2taxyear;
    in.taxsemester = finalfds ? (c.c3zfinalfds.trimmed() == QLatin1String("U") ? 1 : c.c3sem.trimmed().toInt())
                              : oldrun().semester;
    // The mode of the period being paid, not the year's usage so far: in the first US$-only month
    // after months paid in the local currency (2024's changeover) only his US$ periods count.
    in.periodmode = at(c.periodcurrency, c.c2period);
    in.payecurr = c.taxcurrency;
    in.usdpaye = c.taxcurrency.trimmed() == QLatin1String("U");
    in.forecast = isY(oldrun().forecastyear);
    in.ordinary = isN(c.c2f6) && !finalfds;
    in.mixedyear = isY(g.mixedyear);
    in.bothcurr = c.bothmode;
    in.pcentsplit = c.pcentmode;
    in.usdonly = c.usdmode;
    in.otherjob = isY(c.m1otherjob);
    in.paidusdyear = isY(e.anyusdperiod);
    in.currencyswitch = c.mixedcurrency;
    in.mode = [&c](int p) { return at(c.periodcurrency, p); };
    in.usdperiod = [&e](int p) { return at(e.usdperiod, p); };
    in.rate = [&c](int p) { return periodRate(c.periodrate, p); };
    in.semester = [&c](int p) { return at(c.periodsemester, p); };
    in.type = [&c](int code) { return at(c.allowtypes, code); };
    in.usdflag = [&c](int code) { return at(c.allowusd, code); };
    in.exemptbonus = [](int code) { return bonusFreeMark(code); };
    // The letter is worked from the usage of the row's own period, not of the one being paid, so
    // the same code can be US$ in one month and local in another.
    in.letter = [&c](int code, int p) {
        CodeCurrencyInput k;
        k.code = code;
        k.usage = at(c.periodcurrency, p);
        k.separate = at(c.periodseparate, p);
        k.type = at(c.allowtypes, code);
        k.usdflag = at(c.allowusd, code);
        k.maxallowcode = c.maxallowcode;
        k.q1flag60 = c.q1flag60;
        return codeInUsd(k);
    };
    w.ytda = ytdAllowancesOf(in);
    // The full key with the sequence is given, so other rows of the same code and period stay.
    for (const YtdAllowRow& r : w.ytda.deleted)
        db.exec(QStringLiteral("delete from qvytdallow where y1comp = ? and y1number = ? and y1year = ? and y1period = ? "
                               "and y1allow = ? and y1seq = ?"),
                {c.c2comp, c.m1number, r.year, r.period, r.code, r.seq});
    if (!w.ytda.deleted.empty())
        forgetytdallowrows();
    // The year's incomes by currency, which the year's deductions (US$ short time) lower.
    w.totzwl = w.ytda.p2totzwl;
    w.totrtgs = w.ytda.p2totrtgs;
    w.totusd = w.ytda.p2totusd;
}

} // namespace qv::oldpay
