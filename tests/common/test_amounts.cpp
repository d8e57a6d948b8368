// Rounding and conversion of amounts: the exact cent of every case decides a payslip.
#include "common/amounts.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "support/fixtures.h"

#include <array>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// One amount and the exact double expected back. The tables below compare with EXPECT_EQ after a
// cast to double, so a result that is off in its last bit fails.
struct RoundCase {
    double in;
    double out;
};

// Shared variables are reset before a test, and the dialogs guard records the operator messages so
// that a test can count them. A rounding that should be quiet is checked by an empty list.
class AmountsTest : public ::testing::Test {
protected:
    void SetUp() override { qv::resetSharedVars(); }
    qvtest::ScriptedDialogsGuard dialogs;
};

TEST_F(AmountsTest, CentsRoundAnExactPositiveHalfCentDown)
{
    // Ties go to the lower number on both sides of zero: 0.375 gives 0.37, but -0.375 gives -0.38.
    // The rows 0.00509 and 0.0051 bracket the point where a positive amount starts to round up,
    // which lies a little above the half cent.
    const RoundCase cases[] = {
        {2.675, 2.67}, {2.676, 2.68}, {0.375, 0.37}, {-0.375, -0.38}, {-2.675, -2.68},
        {10.005, 10.00}, {100.015, 100.01}, {0.125, 0.12}, {0.0, 0.0}, {1e15, 1e15},
        {1234567.894, 1234567.89}, {-1234567.896, -1234567.90}, {0.005, 0.0}, {-0.005, -0.01},
        {0.00509, 0.0}, {0.0051, 0.01}, {99.999, 100.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(double(qv::b10cents(c.in)), c.out) << "input " << c.in;
    }
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(AmountsTest, CentsKeepTheInputInLastRounded)
{
    qv::b10cents(12.3456);
    EXPECT_EQ(double(qv::vars().lastrounded), 12.3456);
}

TEST_F(AmountsTest, CentsOfAnAmountTooLargeTellTheOperatorAndKeepTheAmount)
{
    const long double huge = LDBL_MAX / 10;
    // Compared as long double, because a cast to double could overflow on platforms where long
    // double has the wider range.
    EXPECT_EQ(qv::b10cents(huge), huge);
    const long double inf = INFINITY;
    EXPECT_EQ(qv::b10cents(inf), inf);
    ASSERT_EQ(dialogs->texts().size(), 2);
    EXPECT_EQ(dialogs->texts()[0], "This is too high to modify");
}

TEST_F(AmountsTest, CentsIgnoreTheCallersRoundingMode)
{
    std::fesetround(FE_UPWARD);
    const long double r = qv::b10cents(2.675);
    // The mode is read before it is put back, to prove that the call left FE_UPWARD in force.
    // Restoring FE_TONEAREST before the checks keeps a failed check from leaking the upward mode
    // into later tests.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(double(r), 2.67);
    EXPECT_EQ(mode, FE_UPWARD);
}

TEST_F(AmountsTest, FourDecimals)
{
    // Size matters here: 1.23456 rounds up to 1.2346, 999999999.123456 drops its last two digits,
    // and 1000000000.123456 comes back whole without a message.
    const RoundCase cases[] = {
        {1.23457, 1.2346}, {1.23456, 1.2346}, {1.23455, 1.2345}, {999999999.123456, 999999999.1234},
        {1000000000.123456, 1000000000.123456}, {-1.23457, -1.2346}, {0.0, 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(double(qv::b09fourdec(c.in)), c.out) << "input " << c.in;
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(AmountsTest, FourDecimalsOutsideTheWholeNumberRangeTellTheOperator)
{
    // Unlike the quiet 1000000000.123456 above, this amount comes back unchanged with a message.
    EXPECT_EQ(double(qv::b09fourdec(-1e15)), -1e15);
    EXPECT_EQ(dialogs->texts(), QStringList{"This is too high to modify"});
}

TEST_F(AmountsTest, ThreeDecimals)
{
    // The step up lies above six tenths of a thousandth: 2.0006 stays at 2.000 and 2.00061 becomes
    // 2.001.
    const RoundCase cases[] = {
        {2.0006, 2.000}, {2.00061, 2.001}, {0.0625, 0.062}, {10000000001.5, 10000000001.5}, {-2.00061, -2.001},
    };
    for (const auto& c : cases) EXPECT_EQ(double(qv::b11threedec(c.in)), c.out) << "input " << c.in;
    EXPECT_EQ(double(qv::b11threedec(-1e17)), -1e17);
    // One text in total also shows that the table above raised none.
    EXPECT_EQ(dialogs->texts(), QStringList{"This is too high to modify"});
}

TEST_F(AmountsTest, TwoDownCutsTowardZero)
{
    // The third decimal is dropped whatever the sign, so -2.679 becomes -2.67 and not -2.68.
    EXPECT_EQ(double(qv::b08twodown(2.679)), 2.67);
    EXPECT_EQ(double(qv::b08twodown(-2.679)), -2.67);
    EXPECT_EQ(double(qv::b08twodown(5.0)), 5.0);
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_EQ(double(qv::b08twodown(1e18)), 1e18);
    EXPECT_EQ(dialogs->texts(), QStringList{"There is an issue with Modifying 1E18"});
}

TEST_F(AmountsTest, ConversionsAtThePeriodRate)
{
    EXPECT_EQ(double(qv::b04nstamt(10.00, 25.5)), 255.00);
    // A rate of 1, zero, below zero or NaN converts one to one, yet the result is still rounded to
    // cents: 10.005 gives 10.00.
    EXPECT_EQ(double(qv::b04nstamt(10.005, 1)), 10.00);
    EXPECT_EQ(double(qv::b04nstamt(10.005, 0)), 10.00);
    EXPECT_EQ(double(qv::b04nstamt(10.005, -3)), 10.00);
    EXPECT_EQ(double(qv::b04nstamt(10.005, NAN)), 10.00);
    // This direction divides by the rate: 20.00 / 3 = 6.666... gives 6.67. A zero rate returns the
    // amount instead of dividing.
    EXPECT_EQ(double(qv::b05frate(10.00, 3)), 3.33);
    EXPECT_EQ(double(qv::b05frate(20.00, 3)), 6.67);
    EXPECT_EQ(double(qv::b05frate(20.00, 0)), 20.00);
    EXPECT_EQ(double(qv::b05frate(20.00, 1)), 20.00);
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(AmountsTest, ConversionsAtTheViewedPeriodsRate)
{
    qv::resetContext();
    // Without a rate argument the rate comes from periodrate at viewperiod. Filling with 1 makes
    // period 5 below a one to one case.
    qv::ctx().periodrate.fill(1);
    qv::ctx().periodrate[3] = 25.5;
    qv::ctx().periodrate[4] = 3;
    qv::ctx().viewperiod = 3;
    EXPECT_EQ(double(qv::b04nstamt(10.00)), 255.00);
    qv::ctx().viewperiod = 4;
    EXPECT_EQ(double(qv::b05frate(20.00)), 6.67);
    qv::ctx().viewperiod = 5;
    EXPECT_EQ(double(qv::b05frate(20.005)), 20.00);
    // a period outside the table converts one to one
    qv::ctx().viewperiod = 101;
    EXPECT_EQ(double(qv::b04nstamt(10.00)), 10.00);
    qv::ctx().viewperiod = -1;
    EXPECT_EQ(double(qv::b05frate(10.00)), 10.00);
}

TEST_F(AmountsTest, ShowFloat)
{
    // At most two decimals are shown, and trailing zeros go together with a bare decimal point:
    // 12.50 shows as 12.5 and 0.001 as 0.
    EXPECT_EQ(qv::e300showfloat(1234567.891), "1234567.89");
    EXPECT_EQ(qv::e300showfloat(0.001), "0");
    EXPECT_EQ(qv::e300showfloat(12.50), "12.5");
    EXPECT_EQ(qv::e300showfloat(12.00), "12");
    EXPECT_EQ(qv::e300showfloat(-3.456), "-3.46");
}

TEST_F(AmountsTest, DividingByAZeroDividerIsRefused)
{
    std::array<long double, 3> a{10, 20, 30};
    EXPECT_TRUE(qv::divideAmounts(a, 1000));
    EXPECT_EQ(double(a[1]), 0.02);
    // The array is divided in place, so a refusal must leave the earlier result, 20 / 1000 = 0.02,
    // untouched.
    EXPECT_FALSE(qv::divideAmounts(a, 0));
    EXPECT_EQ(double(a[1]), 0.02);
    EXPECT_EQ(dialogs->texts().size(), 1);

    qv::resetContext();
    std::array<long double, 8> work{1000, 2000, 0, 0, 0, 0, 0, 500};
    EXPECT_TRUE(qv::f35millions(work));   // the divider starts at 1
    EXPECT_EQ(double(work[1]), 2000.0);
    qv::ctx().dividerrate = 1000;
    EXPECT_TRUE(qv::f35millions(work));
    // The first pass divided by 1 and left 500, so this pass gives 500 / 1000 = 0.5. The zero
    // divider below must not change it.
    EXPECT_EQ(double(work[7]), 0.5);
    qv::ctx().dividerrate = 0;
    EXPECT_FALSE(qv::f35millions(work));
    EXPECT_EQ(double(work[7]), 0.5);
}

} // namespace
