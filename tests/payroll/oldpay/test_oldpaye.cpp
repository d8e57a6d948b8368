// The old pay run's PAYE: the forecast of the year through the bands, the irregular income at the
// margin, what is left of the year spread over the pays left (each division guarded), and the split
// between the currencies of a mixed year taxed in US$.
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/amounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace qv;
using namespace qv::oldpay;

namespace {

using paytest::centsOf;

// A year's bands: nothing up to 1,000.00, 20 % above.
PayeInput year(long double expgross, int ownpaysleft, long double ytdpaye = 0)
{
    PayeInput in;
    in.expgross = expgross;
    in.ownpaysleft = in.paysleft = ownpaysleft;
    in.ytdpaye = ytdpaye;
    in.bandtax = [](long double taxable) { return std::max<long double>(0, taxable - 1000) * 20 / 100; };
    return in;
}

} // namespace

TEST(OldPayPaye, ForecastOfTheYear)
{
    struct Case {
        const char* what;
        PayeInput in;
        long long before, naids, payeleft, regpaye, paye;
    };
    PayeInput irregular = year(13000, 10, 500);
    irregular.irreg = 1000;
    PayeInput lastpay = year(13000, 1, 500);
    PayeInput nopays = year(13000, 0, 500);
    nopays.forecast = false;
    PayeInput nopaysforecast = year(13000, 0, 500);
    const Case cases[] = {
        {"below band 1", year(900, 10), 0, 0, 0, 0, 0},
        {"exactly band 1: no levy", year(1000, 10), 0, 0, 0, 0, 0},
        {"regular: 2,400.00 and its levy less 500.00 over 10", year(13000, 10, 500), 240000, 7200, 197200, 19720, 19720},
        {"more paid than the year's tax: the refund", year(13000, 10, 3000), 240000, 7200, -52800, -5280, -52800},
        {"one pay left: all of it", lastpay, 240000, 7200, 197200, 197200, 197200},
        {"no pays left without a forecast: all of it", nopays, 240000, 7200, 247200, 247200, 247200},
        {"no pays left of his own: one", nopaysforecast, 240000, 7200, 197200, 197200, 197200},
        {"irregular income at the margin with its levy", irregular, 240000, 7200 + 600, 197200, 19720, 19720 + 20600},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Paye p = payeOf(k.in);
        EXPECT_EQ(centsOf(p.p2payebefore), k.before);
        EXPECT_EQ(centsOf(p.p2naids), k.naids);
        EXPECT_EQ(centsOf(p.p2payeleft), k.payeleft);
        EXPECT_EQ(centsOf(p.p2regpaye), k.regpaye);
        EXPECT_EQ(centsOf(p.p2paye), k.paye);
    }
}

TEST(OldPayPaye, CreditsAndTheMedicalExpenses)
{
    PayeInput in = year(13000, 10);
    in.taxcredits = 400;
    in.medaidcredit = 1000;
    in.cmedexp = 12.5;
    const Paye p = payeOf(in);
    EXPECT_EQ(centsOf(p.p2payeafter), 200000);
    EXPECT_EQ(centsOf(p.p2netpaye), 100000);
    EXPECT_EQ(centsOf(p.p2naids), 3000);
    EXPECT_EQ(centsOf(p.p2paye), 10300 - 1250);
    // credits above the tax: nothing, never a negative year's PAYE
    in.medaidcredit = 5000;
    EXPECT_EQ(centsOf(payeOf(in).p2expregpaye), 0);
}

// Worked by hand: a year's PAYE of 3,000.00 (US$), a US$ share of 0.3333, 500.00 local and 300.00
// US$ paid so far, 6 pays left at 25 local units to the US$.
TEST(OldPayPaye, MixedYearSplit)
{
    MixedSplitInput in;
    in.expregpaye = 3000;
    in.nstprata = 0.3333L;
    in.zytdpaye = 500;
    in.nytdpaye = 300;
    in.paysleft = 6;
    in.crossrate = 25;
    in.usdearnmark = "Y";
    MixedSplit o = mixedSplitOf(in);
    EXPECT_EQ(centsOf(o.nexpregpaye), 99990);
    EXPECT_EQ(centsOf(o.localpart), 200010);
    EXPECT_EQ(centsOf(o.zpayeleft), 150010);
    EXPECT_EQ(centsOf(o.npayeleft), 69990);
    EXPECT_EQ(centsOf(o.zregpaye), 625042) << "1,500.10 x 25 over 6, in local currency";
    EXPECT_EQ(centsOf(o.nregpaye), 11665);
    EXPECT_EQ(centsOf(o.regpaye), 11665 + 25002) << "the period's PAYE in US$";

    // The last pay: local credit beyond the local tax moves to the US$ side as far as it has tax.
    MixedSplitInput last;
    last.expregpaye = 1000;
    last.nstprata = 0.5L;
    last.zmedcred = 700;
    last.umedcred = 100;
    last.lastpay = true;
    last.paysleft = 1;
    last.crossrate = 25;
    last.usdearnmark = "Y";
    o = mixedSplitOf(last);
    EXPECT_EQ(centsOf(o.zmedcred), 50000);
    EXPECT_EQ(centsOf(o.umedcred), 30000);
    EXPECT_EQ(centsOf(o.zpayeleft), 0);
    EXPECT_EQ(centsOf(o.npayeleft), 20000) << "400 less the 200 of credit it took over";
    EXPECT_EQ(centsOf(o.nregpaye), 20000);

    // A refund above what the local currency deducted this year is cut to it.
    last.zmedcred = 600;
    last.umedcred = 600;
    last.zytdpaye = 20;
    last.nytdpaye = 40;
    o = mixedSplitOf(last);
    EXPECT_EQ(centsOf(o.zpayeleft), -2000);
    EXPECT_EQ(centsOf(o.npayeleft), -4000);
    EXPECT_EQ(centsOf(o.zregpaye), -50000) << "the local refund at the period's rate";

    // Both currencies with tax left in the last pay of one without US$ earnings: all in US$.
    MixedSplitInput usd = in;
    usd.usdearnmark = "N";
    usd.paysleft = 1;
    o = mixedSplitOf(usd);
    EXPECT_TRUE(o.allusd);
    EXPECT_EQ(centsOf(o.payeleft), 150010 + 69990);
    EXPECT_EQ(centsOf(o.nytdpaye), 80000);
    EXPECT_EQ(centsOf(o.zytdpaye), 0);
}

TEST(OldPayPaye, CurrencyShareByTaxYear)
{
    struct Case {
        const char* what;
        int year, semester;
        bool localonly;
        long double totusd, totrtgs, totzwl, periodusd, periodlocal;
        int paysleft;
        long double share;
    } cases[] = {
        {"2019, semester 2: none", 2019, 2, false, 100, 900, 1000, 0, 0, 0, 0},
        {"2019: US$ at the rate against the whole", 2019, 1, false, 100, 750, 1000, 0, 0, 0, 0.25L},
        {"2019 without income: none, no division", 2019, 1, false, 0, 0, 0, 0, 0, 0, 0},
        {"2021 paid locally only: none", 2021, 1, true, 300, 600, 900, 100, 200, 3, 0},
        {"2021: the year with the pays left", 2021, 1, false, 300, 600, 900, 100, 200, 3, 0.3333L},
        {"2021 without income: as it stands", 2021, 1, false, 0, 0, 0, 0, 0, 3, 1},
        {"2025: the year with the pays left", 2025, 1, false, 300, 600, 900, 100, 200, 3, 0.3333L},
        {"2025 paid locally only: none", 2025, 1, true, 300, 600, 900, 100, 200, 3, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CurrencyShareInput in;
        in.taxyear = k.year;
        in.semester = k.semester;
        in.localonly = k.localonly;
        in.crossrate = 2.5L;
        in.totusd = k.totusd;
        in.totrtgs = k.totrtgs;
        in.totzwl = k.totzwl;
        in.periodusd = k.periodusd;
        in.periodlocal = k.periodlocal;
        in.paysleft = k.paysleft;
        EXPECT_EQ(std::llround(double(currencyShareOf(in).nstprata) * 10000), std::llround(double(k.share) * 10000));
    }
}

TEST(OldPayPaye, GrossAndDeductionsOfThePeriod)
{
    GrossDednInput base;
    base.netsal = 5000;
    base.allows = 500;
    base.nssae = base.nssac = 100;
    base.fune = 10;
    base.func = 20;
    base.pensione = 200;
    base.pension2e = 50;
    base.nece = 5;
    base.medaid = 30;
    base.union1 = 4;
    base.union2 = 1;
    base.pensionc = 300;
    base.gratuity = 60;
    base.necc = 5;
    base.medaidc = 40;
    base.negbf = 7;
    struct Case {
        const char* what;
        GrossDednInput in;
        long long gross, dedns, employer;
    };
    GrossDednInput weekly = base;
    weekly.monthly = false;
    weekly.f3 = weekly.f4 = weekly.f5 = false;
    GrossDednInput leave = base;
    leave.multiplier = 3;
    GrossDednInput separate = base;
    separate.separaterun = true;
    GrossDednInput final = base;
    final.finalfds = true;
    final.usdnegbf = 3;
    final.payeusd = true;
    const Case cases[] = {
        {"monthly: every group", base, 550000, 100 * (100 + 7 + 10 + 285 + 5), 100 * (100 + 20 + 405)},
        {"weekly: only the pension taken every pay", weekly, 550000, 100 * (100 + 7 + 10 + 250), 100 * (100 + 20 + 360)},
        {"two leave periods ahead: three periods' worth", leave, 550000, 100 * (300 + 7 + 30 + 855 + 5),
         100 * (300 + 60 + 1215)},
        {"separate allowance run: the allowances", separate, 50000, 0, 0},
        {"final FDS run: the negative pay brought forward", final, 0, 1000, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const GrossDedn o = grossAndDeductionsOf(k.in);
        EXPECT_EQ(centsOf(o.gross), k.gross);
        EXPECT_EQ(centsOf(o.dedns), k.dedns);
        EXPECT_EQ(centsOf(o.employer), k.employer);
    }
    // Two currencies: a US$ negative balance brought forward is among his deductions and his US$
    // deductions alike, so the local deductions (the one less the other) keep none of it.
    GrossDednInput both = base;
    both.usdpart = true;
    const GrossDedn without = grossAndDeductionsOf(both);
    both.usdnegbf = 40;
    const GrossDedn with = grossAndDeductionsOf(both);
    EXPECT_EQ(centsOf(with.usddedns - without.usddedns), 4000);
    EXPECT_EQ(centsOf(with.dedns - with.usddedns), centsOf(without.dedns - without.usddedns));
    // Nothing paid: the period's figures cleared, unless his first deduction is negative.
    GrossDednInput none = base;
    none.netsal = none.allows = 0;
    EXPECT_TRUE(grossAndDeductionsOf(none).cleared);
    none.negativefirst = true;
    const GrossDedn kept = grossAndDeductionsOf(none);
    EXPECT_TRUE(kept.untouched);
    EXPECT_FALSE(kept.cleared);
}

TEST(OldPayPaye, IrregularSplit)
{
    // 206.00 of irregular PAYE, 300 of 1,000 irregular income in US$, 25 to the US$.
    IrregularSplit s = irregularSplitOf(206, 300, 1000, 25);
    EXPECT_EQ(std::llround(double(s.share) * 10000), 3000);
    EXPECT_EQ(centsOf(s.usd), 6180);
    EXPECT_EQ(centsOf(s.local), 360500) << "144.20 at 25";
    // a negative US$ base counts as none; nothing to split by: nothing split
    s = irregularSplitOf(206, -5, 1000, 25);
    EXPECT_EQ(centsOf(s.usd), 0);
    EXPECT_EQ(centsOf(s.local), 515000);
    s = irregularSplitOf(206, 300, 0, 25);
    EXPECT_EQ(centsOf(s.usd + s.local), 0);
}
