// The old pay run's net pay: the PAYE split between the currencies with the levy each part holds, the
// add-back of a negative PAYE, a negative net carried forward (rows 97 and 409), and the roundings of
// the local and the US$ net, figure for figure with the pay generation's.
#include "common/context.h"
#include "payroll/records/controlaccum.h"
#include "payroll/calc/netrounding.h"
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qv;
using namespace qv::oldpay;

namespace {

long long netCents(long double v) { return std::llround(double(v) * 100); }
long long netCents(double v) { return std::llround(v * 100); }

class OldPayNet : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetOldRun();
        clearPayEmployee();
        Context& c = ctx();
        c.c3finalfds = "N";
        c.c2f6 = "N";
        c.c3zfinalfds = "";
        c.periodmode = "N";
        c.zwgonly = true;
        c.bothmode = c.pcentmode = c.usdmode = c.greyratepay = false;
        c.taxcurrency = "Z";
        c.q1flag41 = "N";
        c.q1flag17 = "N";
        c.q1flag65 = "N";
        c.m1pmethod = "B";
        c.m1taxind = "A";
        c.p7roundamt = 0;
        c.p7flag19 = "N";
        c.q1uroundamt = 0;
        c.q1flag43 = "N";
        c.m1days = 20;
        c.m1nstsal = 0;
        c.c3crossrate = 25;
        c.periodcrossrate = 25;
        OldPayRun& r = oldrun();
        r.fullrun = true;
        r.currentpost = "Y";
        r.forecastyear = "Y";
        r.pptcodes = QStringList{QString(), "  1", "999"};
        r.pptindex = 1;
        r.totalpptindex = 2;
        r.codetotals.assign(3, OldPayRun::CodeTotals{});
        r.dedntotals.assign(3, OldPayRun::CodeTotals{});
        r.pptdedns.assign(3, 0);
        r.pptusddedns.assign(3, 0);
        r.roundings.assign(3, {});
        OldWork& w = oldwork();
        w.anypay = "Y";
        w.divisor = 5;
    }
    // A local employee with a salary, one allowance, his deductions and PAYE.
    static void localPay(double salary, double allows, double dedns, double paye)
    {
        payemp().netsalary = salary;
        payemp().zwgnetsal = salary;   // the local salary of the percentage split
        OldWork& w = oldwork();
        w.t1allows = allows;
        w.p2gross = salary + allows;
        w.perioddedns = dedns;
        w.tax.p2paye = paye;
    }
};

} // namespace

// The levy each part of a PAYE in two currencies holds is the 3/103 part of that part.
TEST(OldPayNetRules, LevyPartsOfEachCurrency)
{
    PayeSplitInput in;
    in.bothcurr = true;
    in.usdpaye = true;
    in.periodmode = "B";
    in.paye = 1103.17;
    in.zregpaye = 1000.17;
    in.nregpaye = 103.00;
    in.crossrate = 25;
    const PayeSplit s = payeSplitOf(in);
    EXPECT_EQ(netCents(s.zpaye), 100017);
    EXPECT_EQ(netCents(s.nstpaye), 10300);
    EXPECT_EQ(netCents(s.rtaids), 2913);
    EXPECT_EQ(netCents(s.nstaids), 300);
    EXPECT_EQ(netCents(s.usdtotal), 10300 + 4001) << "103.00 + 1000.17 / 25";
    // Local-only pay: the whole PAYE, the levy as the tax step left it.
    PayeSplitInput local;
    local.zwgonly = true;
    local.paye = 250.00;
    local.levy = 7.28;
    const PayeSplit l = payeSplitOf(local);
    EXPECT_EQ(netCents(l.zpaye), 25000);
    EXPECT_EQ(netCents(l.nstpaye), 0);
    EXPECT_EQ(netCents(l.rtaids), 728);
    EXPECT_EQ(netCents(l.payenolevy), 25000 - 728);
}

// A negative PAYE in one currency set against the other, never a refund beyond what that currency
// deducted.
TEST(OldPayNetRules, AddBack)
{
    struct Case {
        const char* what;
        double zpaye, nstpaye, zytd, rate;
        double z, n, nstaddback, zwladdback;
    } cases[] = {
        {"local -10.00 against US$ 5.00 at 1", -10, 5, 0, 1, -5, 0, 5, 0},
        {"local -10.00 against US$ 5.00 at 25", -10, 5, 0, 25, 0, 4.60, 0.40, 0},
        {"local refund within the year's local PAYE", -10, 0, 6, 25, -6, 0, 0, 0},
        {"US$ -2.00 carried into local 100.00 at 25", 100, -2, 0, 25, 50, 0, 0, 50},
        {"both positive: as they stand", 100, 2, 0, 25, 100, 2, 0, 0},
    };
    for (const Case& k : cases) {
        PayeSplit s;
        s.zpaye = k.zpaye;
        s.nstpaye = k.nstpaye;
        addBackOf(s, k.zytd, k.rate);
        EXPECT_EQ(netCents(s.zpaye), netCents(k.z)) << k.what;
        EXPECT_EQ(netCents(s.nstpaye), netCents(k.n)) << k.what;
        EXPECT_EQ(netCents(s.nstaddback), netCents(k.nstaddback)) << k.what;
        EXPECT_EQ(netCents(s.zwladdback), netCents(k.zwladdback)) << k.what;
    }
}

// The rounding of a net: one rule for both runs.
TEST_F(OldPayNet, NetRoundingAsThePayGenerationRoundsIt)
{
    struct Case {
        const char* nearest;
        double net, amount, rounding;
    } local[] = {
        {"N", 1234.00, 5, 1.00}, {"N", 1235.00, 5, 0}, {"N", 101.20, 5, 3.80}, {"N", 105.00, 5, 0}, {"Y", 102.40, 5, -2.40},
    };
    Context& c = ctx();
    for (const Case& k : local) {
        SetUp();
        c.p7roundamt = k.amount;
        c.p7flag19 = k.nearest;
        localPay(k.net, 0, 0, 0);
        netpay();
        EXPECT_EQ(netCents(oldwork().roundall), netCents(k.rounding)) << k.net;
        EXPECT_EQ(netCents(oldwork().net.m3net), netCents(k.net + k.rounding)) << k.net;
        // The pay generation's routine on the same net.
        clearPayEmployee();
        clearcodetotals();
        clearpaymenttotals();
        c.pptcount = 2;
        c.pptindex = 1;
        paygen().netpay = k.net;
        roundnetpay();
        EXPECT_EQ(netCents(payemp().netrounding), netCents(k.rounding)) << k.net;
    }
    EXPECT_EQ(oldrun().roundings[1][0].count, 1) << "the last case rounded once";

    struct UsdCase {
        const char* down;
        double net, rounding;
    } usd[] = {{"N", 101.30, -0.30}, {"N", 57.00, 0}, {"N", 57.80, -0.80}, {"Y", 57.20, 0.80}, {"Y", 58.00, 0}};
    for (const UsdCase& k : usd) {
        EXPECT_EQ(netCents(usdNetRounding(k.net, 1, QString::fromLatin1(k.down) == QLatin1String("N"))), netCents(k.rounding)) << k.net;
        clearPayEmployee();
        c.q1uroundamt = 1;
        c.q1flag43 = k.down;
        c.bothmode = true;
        c.zwgonly = false;
        c.m1nstsal = k.net;
        roundusdnetpay();
        EXPECT_EQ(netCents(payemp().usdrounding), netCents(k.rounding)) << k.net;
    }
}

// US$ 101.30 rounded down: a "Round Down" line of -0.30; in the percentage split a local "Round Up"
// of 0.30 at the cross rate.
TEST_F(OldPayNet, UsdRoundingDownLines)
{
    Context& c = ctx();
    for (bool pcent : {false, true}) {
        SetUp();
        c.zwgonly = false;
        c.bothmode = !pcent;
        c.pcentmode = pcent;
        c.taxcurrency = "U";
        c.q1uroundamt = 1;
        c.q1flag43 = "N";
        c.m1nstsal = 101.30;
        OldWork& w = oldwork();
        localPay(1000, 0, 0, 0);
        netpay();
        EXPECT_EQ(netCents(w.uroundall), -30) << pcent;
        EXPECT_EQ(netCents(w.net.p2nstnet), 10100) << pcent;
        const auto& earn = payemp().earnslots;
        int down = 0, up = 0;
        for (const auto& s : earn) {
            if (s.code == 102) down = netCents(s.amount);
            if (s.code == 101) up = netCents(s.amount);
        }
        EXPECT_EQ(down, -30) << pcent;
        EXPECT_EQ(up, pcent ? 750 : 0) << pcent;
        EXPECT_EQ(netCents(w.net.m3net), pcent ? 100750 : 100000) << pcent;
    }
}

// A net of -120.00 in a normal run is carried forward: no net, no rounding, rows 97 and 409.
TEST_F(OldPayNet, NegativeNetIsCarriedForward)
{
    Context& c = ctx();
    c.p7roundamt = 5;
    localPay(500, 0, 520, 100);
    netpay();
    const OldWork& w = oldwork();
    EXPECT_EQ(netCents(w.net.m3net), 0);
    EXPECT_EQ(netCents(w.net.p2net), 0);
    EXPECT_EQ(netCents(w.net.m2negall), -12000);
    EXPECT_EQ(netCents(w.net.p5dedns), 52000 - 12000);
    EXPECT_EQ(netCents(w.roundall), 0) << "no rounding line";
    const OldPayRun& r = oldrun();
    for (int place : {1, 2}) {
        EXPECT_EQ(netCents(r.dedntotals[size_t(place)].amount[97]), -12000);
        EXPECT_EQ(r.dedntotals[size_t(place)].count[97], 1);
        EXPECT_EQ(netCents(r.dedntotals[size_t(place)].amount[409]), -12000);
    }
    EXPECT_EQ(netCents(r.carriedneg), -12000);
    // Not posted in full: nothing carried, the negative net stands.
    SetUp();
    oldrun().currentpost = "N";
    localPay(500, 0, 520, 100);
    netpay();
    EXPECT_EQ(netCents(oldwork().net.m3net), -12000);
    EXPECT_EQ(netCents(oldwork().net.m2negall), 0);
}

// Local pay: the net is the gross less PAYE, other deductions and deductions; the payslip totals.
TEST_F(OldPayNet, LocalNetAndTotals)
{
    localPay(1000, 250, 100, 120);
    oldwork().localotherdedns = 30;
    netpay();
    const NetPay& n = oldwork().net;
    EXPECT_EQ(netCents(n.m3gross), 125000);
    EXPECT_EQ(netCents(n.m3earnings), 25000);
    EXPECT_EQ(netCents(n.p5paye), 12000);
    EXPECT_EQ(netCents(n.m3net), 125000 - 12000 - 3000 - 10000);
    EXPECT_EQ(netCents(n.p2net), 125000 - 12000 - 10000);
    EXPECT_EQ(netCents(n.p5totdedns), 10000 + 3000 + 12000);
    EXPECT_EQ(netCents(n.p5mnet), netCents(n.m3net));
    EXPECT_EQ(netCents(n.p2nstnet), 0) << "local-only pay has no US$ net";
    // A final FDS run pays no salary or earnings.
    SetUp();
    ctx().c3finalfds = "Y";
    localPay(1000, 250, 0, 0);
    netpay();
    EXPECT_EQ(netCents(oldwork().net.m3gross), 0);
}

// Two currencies: each net is its own gross less its own deductions and PAYE; a negative US$ net is
// carried forward (PAYE in US$) and takes its deductions down with it.
TEST(OldPayNetRules, NetOfEachCurrency)
{
    NetPayInput in;
    in.bothcurr = true;
    in.days = 20;
    in.netsalary = 1000;
    in.t1allows = 200;
    in.p2ben = 30;
    in.usdben = 10;
    in.usdgross = 350;   // US$ salary 300 and US$ earnings 50
    in.dedns = 150;
    in.usddedns = 20;
    in.paye.zpaye = 100;
    in.paye.nstpaye = 30;
    in.carry = true;
    in.usdpaye = true;
    NetPay n = netPayOf(in);
    EXPECT_EQ(netCents(n.p2nstnet), 30000);
    EXPECT_EQ(netCents(n.m3gross), 120000);
    EXPECT_EQ(netCents(n.m3ben), 2000);
    EXPECT_EQ(netCents(n.p5dedns), 13000);
    EXPECT_EQ(netCents(n.p5paye), 10000);
    EXPECT_EQ(netCents(n.m3net), 97000);
    EXPECT_EQ(netCents(n.p5totdedns), 23000);
    EXPECT_EQ(netCents(n.m3nsttotdedns), 5000);
    EXPECT_EQ(netCents(n.p5mnet), 97000);
    // US$ PAYE above the US$ pay: the US$ net carried, never negative.
    in.paye.nstpaye = 400;
    n = netPayOf(in);
    EXPECT_EQ(netCents(n.p2nstnet), 0);
    EXPECT_EQ(netCents(n.m3nstnegall), -7000);
    EXPECT_EQ(netCents(n.usddedns), 2000 - 7000);
    EXPECT_EQ(netCents(n.m3net), 97000) << "the local net is its own";
    // Without the carry (not posted in full) the negative stands.
    in.carry = false;
    EXPECT_EQ(netCents(netPayOf(in).p2nstnet), -7000);
}
