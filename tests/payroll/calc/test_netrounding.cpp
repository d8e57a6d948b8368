// Net pay rounding: the local net to the company's rounding amount (up, or to the nearest), the
// US$ net of a two-currency employee up or down, the rounding lines and the pay-point counts.
#include "common/context.h"
#include "payroll/records/controlaccum.h"
#include "payroll/calc/netrounding.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qv;

namespace {

class NetRounding : public ::testing::Test {
protected:
    void SetUp() override
    {
        Context& c = ctx();
        c.pptcount = 2;
        c.pptindex = 1;
        c.q1flag17 = "N";
        c.p7roundamt = 5;
        c.p7flag19 = "N";
        c.q1uroundamt = 1;
        c.q1flag43 = "N";
        c.m1pmethod = "B";
        c.zwgonly = false;
        c.bothmode = true;
        c.pcentmode = false;
        c.usdmode = false;
        c.periodcrossrate = 25;
        clearcodetotals();
        clearpaymenttotals();
        clearPayEmployee();
        paygen().fullrun = true;
    }
    void localNet(double net)
    {
        paygen().netpay = net;
        payemp().zwgnet = net;
        payemp().zwggross = 300;
        payemp().p2gross = 300;
        paygen().gross = 300;
    }
    // A US$ net made of a salary and one deduction.
    void usdNet(double net)
    {
        ctx().m1nstsal = 100;
        PayEmployee& e = payemp();
        e.usddedns = 100 - net;
        e.usdnet = net;
        e.usdgross = 100;
    }
    static bool near(long double a, double b) { return std::fabs(double(a) - b) < 0.001; }
};

TEST_F(NetRounding, LocalNetRoundsUpOrToNearest)
{
    struct Case {
        const char* flag19;
        double net, rounded, rounding;
    } cases[] = {
        {"N", 101.20, 105.00, 3.80},   // up to the next multiple
        {"N", 105.00, 105.00, 0},      // an exact multiple stays
        {"Y", 102.40, 100.00, -2.40},  // to the nearest, down
        {"Y", 102.60, 105.00, 2.40},   // to the nearest, up
        {"Y", 100.00, 100.00, 0},
    };
    for (const Case& k : cases) {
        SetUp();
        ctx().p7flag19 = k.flag19;
        localNet(k.net);
        roundnetpay();
        SCOPED_TRACE(k.net);
        EXPECT_NEAR(paygen().netpay, k.rounded, 0.001);
        // The ZWG net, the local net of the currency split as well, is the rounded net.
        EXPECT_TRUE(near(payemp().zwgnet, k.rounded));
        EXPECT_TRUE(near(payemp().netrounding, k.rounding));
        EXPECT_TRUE(near(payemp().zwggross, 300 + k.rounding));
        EXPECT_NEAR(paygen().gross, 300 + k.rounding, 0.001);
        const int counted = k.rounding != 0 ? 1 : 0;
        EXPECT_EQ(payrun().pptroundcount[1], counted);
        EXPECT_EQ(payrun().pptroundcount[size_t(companycolumn())], counted);
        EXPECT_TRUE(near(payrun().pptroundtotal[1], k.rounding));
    }
}

TEST_F(NetRounding, CashOnlySwitchLeavesTransfersAlone)
{
    ctx().q1flag17 = "Y";
    localNet(101.20);
    roundnetpay();
    EXPECT_NEAR(paygen().netpay, 101.20, 0.001);
    EXPECT_TRUE(near(payemp().netrounding, 0));

    ctx().m1pmethod = "C";
    roundnetpay();
    EXPECT_NEAR(paygen().netpay, 105.00, 0.001);
}

TEST_F(NetRounding, OneEmployeeRunDoesNotCountThePayPoint)
{
    paygen().fullrun = false;
    localNet(101.20);
    roundnetpay();
    EXPECT_NEAR(paygen().netpay, 105.00, 0.001);
    EXPECT_EQ(payrun().pptroundcount[1], 0);
}

TEST_F(NetRounding, UsdRoundDownTestsTheSizeOfTheRounding)
{
    struct Case {
        double net, rounding;
    } cases[] = {{57.80, -0.80}, {57.00, 0}, {57.50, -0.50}, {57.01, -0.01}};
    for (const Case& k : cases) {
        SetUp();
        usdNet(k.net);
        roundusdnetpay();
        SCOPED_TRACE(k.net);
        EXPECT_TRUE(near(payemp().usdrounding, k.rounding));
        EXPECT_TRUE(near(payemp().usdnet, k.net + k.rounding));
        const PayEmployee::EarnSlot& s = payemp().earnslots[1];
        if (k.rounding != 0) {
            EXPECT_EQ(s.code, 102);
            EXPECT_NEAR(s.amount, k.rounding, 0.001);
            EXPECT_EQ(codetotal(102, 1).anum, 1);
            EXPECT_EQ(payrun().pptdownroundcount[1], 1);
        } else {
            EXPECT_EQ(s.code, 0);
            EXPECT_EQ(payrun().pptdownroundcount[1], 0);
        }
    }
}

TEST_F(NetRounding, UsdRoundUp)
{
    ctx().q1flag43 = "Y";
    usdNet(57.20);
    roundusdnetpay();
    EXPECT_TRUE(near(payemp().usdrounding, 0.80));
    EXPECT_TRUE(near(payemp().usdnet, 58.00));
    EXPECT_TRUE(near(payemp().usdgross, 100.80));
    EXPECT_EQ(payrun().pptuproundcount[1], 1);
    EXPECT_TRUE(near(payrun().usdroundtotal, 0.80));
    EXPECT_EQ(payemp().earnslots[1].code, 0);   // no line when rounding up

    SetUp();
    ctx().q1flag43 = "Y";
    usdNet(58.00);
    roundusdnetpay();
    EXPECT_TRUE(near(payemp().usdrounding, 0));
    EXPECT_TRUE(near(payemp().usdnet, 58.00));
}

TEST_F(NetRounding, UsdOnlyEmployeeIsNotRounded)
{
    ctx().bothmode = false;
    ctx().usdmode = true;
    usdNet(57.80);
    roundusdnetpay();
    EXPECT_TRUE(near(payemp().usdrounding, 0));
    EXPECT_TRUE(near(payemp().usdnet, 57.80));
    EXPECT_EQ(payemp().earnslots[1].code, 0);
}

TEST_F(NetRounding, PercentageSplitRoundDownGivesZwgEquivalent)
{
    ctx().bothmode = false;
    ctx().pcentmode = true;
    usdNet(57.80);
    localNet(1000);
    const long double earningsBefore = payemp().zwgearnings;
    roundusdnetpay();
    // The "Round Up" line is an earnings line: the earnings take it as the gross does.
    EXPECT_NEAR(double(payemp().zwgearnings - earningsBefore), 20.00, 0.001);
    // 0.80 at a cross rate of 25 is 20.00 ZWG, paid on the ZWG side with a "Round Up" line.
    EXPECT_TRUE(near(payemp().usdroundzwg, 20.00));
    EXPECT_TRUE(near(payemp().zwgnet, 1020.00));
    EXPECT_NEAR(paygen().netpay, 1020.00, 0.001);
    EXPECT_TRUE(near(payemp().zwggross, 320.00));
    EXPECT_EQ(payemp().earnslots[1].code, 101);
    EXPECT_NEAR(payemp().earnslots[1].amount, 20.00, 0.001);
    EXPECT_EQ(payemp().earnslots[2].code, 102);
    EXPECT_TRUE(near(payrun().usdroundtotal, 0.80));
}

TEST_F(NetRounding, Caption)
{
    EXPECT_EQ(usdroundcaption(true), "Other Income");
    EXPECT_EQ(usdroundcaption(false), "Round Down");
    ctx().q1flag43 = "Y";
    EXPECT_EQ(usdroundcaption(false), "Round Allow");
}

} // namespace
