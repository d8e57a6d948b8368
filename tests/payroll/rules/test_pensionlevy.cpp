// Pension contributions of the two funds and the AIDS levy.
#include "payroll/rules/pensionlevy.h"

#include "common/context.h"
#include "common/contextservices.h"
#include "payroll/rules/payrun.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class Pension : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetContext();
        clearPayEmployee();
        Context& c = ctx();
        c.c2autopension = QStringLiteral("Y");
        c.m1penfl = QStringLiteral("Y");
        c.q1flag72 = QStringLiteral("Y");
        c.c2pense = 5;
        c.c2pensc = 7.5;
        c.dednusd[90] = QStringLiteral("N");
        c.zwgonly = true;
        c.empage = 40;
        payemp().penscheme = QStringLiteral("Y");
        payemp().penbase = 1234.50;
    }
    void TearDown() override { resetContext(); }
};

TEST_F(Pension, CompanyPercentagesRoundHalfToEven)
{
    d191pension();
    const PayEmployee& e = payemp();
    // 1,234.50 x 5 = 6,172.5: the tie goes to the even cent.
    EXPECT_DOUBLE_EQ(double(e.m2pensione), 61.72);
    // 1,234.50 x 7.5 = 9,258.75 -> 9,259
    EXPECT_DOUBLE_EQ(double(e.m2pensionc), 92.59);
    EXPECT_DOUBLE_EQ(double(e.pentotal), 61.72);
    EXPECT_DOUBLE_EQ(double(e.m2penue), 0);
}

TEST_F(Pension, EmployeesOwnPercentageWhenTheSettingSaysSo)
{
    ctx().q1flag72 = QStringLiteral("N");
    payemp().m2penpcent = 3;
    d191pension();
    EXPECT_DOUBLE_EQ(double(payemp().m2pensione), 37.04);   // 3,703.5 -> 3,704
    EXPECT_DOUBLE_EQ(double(payemp().m2pensionc), 92.59);
    // The code's US$ flag "Y" leaves the local fund out of the pay of an employee paid in both
    // currencies (his fund is paid in US$) ...
    clearPayEmployee();
    payemp().penscheme = QStringLiteral("Y");
    payemp().penbase = 1000;
    payemp().m2penpcent = 3;
    ctx().dednusd[90] = QStringLiteral("Y");
    ctx().zwgonly = false;
    ctx().bothmode = true;
    ctx().m1nstsal = 150;
    payemp().usdpenbase = 200;
    d191pension();
    EXPECT_DOUBLE_EQ(double(payemp().m2pensione), 0);
    EXPECT_DOUBLE_EQ(double(payemp().m2pensionc), 0);
    EXPECT_DOUBLE_EQ(double(payemp().m2penue), 6);     // 3 % of the US$ pensionable pay
    // ... but not of one paid in local currency alone, who has no US$ pay to pay it from.
    clearPayEmployee();
    payemp().penscheme = QStringLiteral("Y");
    payemp().penbase = 1000;
    payemp().m2penpcent = 3;
    ctx().zwgonly = true;
    ctx().bothmode = false;
    ctx().m1nstsal = 0;
    d191pension();
    EXPECT_DOUBLE_EQ(double(payemp().m2pensione), 30);
    EXPECT_DOUBLE_EQ(double(payemp().m2pensionc), 75);
    EXPECT_DOUBLE_EQ(double(payemp().m2penue), 0);
}

struct AgeCase {
    int age;
    const char* q1flag104;
    bool pays;
};

class PensionAge : public Pension, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(PensionAge, SixtyFiveAndOverOnlyWhenTheSettingSaysSo)
{
    const AgeCase& a = GetParam();
    ctx().empage = a.age;
    ctx().q1flag104 = QString::fromLatin1(a.q1flag104);
    ctx().pension2ratea = 2;
    payemp().pension2e = 99;   // left from before: the age rule clears it
    d191pension();
    EXPECT_EQ(payemp().m2pensione != 0, a.pays);
    EXPECT_EQ(payemp().pension2e != 0, a.pays);
    if (a.pays) {
        EXPECT_DOUBLE_EQ(double(payemp().pension2e), 24.69);   // 2,469 -> 24.69
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PensionAge,
                         ::testing::Values(AgeCase{64, "Y", true}, AgeCase{65, "Y", false}, AgeCase{65, "N", true},
                                           AgeCase{80, "", true}));

TEST_F(Pension, TypedAmountsStandUnlessTheCompanyHasNoPension)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.c2autopension = QStringLiteral("N");
    e.m2pensione = 10.456;
    e.m2pensionc = 20.004;
    e.pension2e = 1.005;
    d191pension();
    EXPECT_DOUBLE_EQ(double(e.m2pensione), 10.46);
    EXPECT_DOUBLE_EQ(double(e.m2pensionc), 20.00);
    EXPECT_DOUBLE_EQ(double(e.pension2e), 1.00);   // an exact half cent goes down
    c.c2autopension = QStringLiteral("Z");
    d191pension();
    EXPECT_DOUBLE_EQ(double(e.m2pensione), 0);
    EXPECT_DOUBLE_EQ(double(e.m2pensionc), 0);
    EXPECT_DOUBLE_EQ(double(e.pension2e), 0);
    // The employee's switch off clears them too.
    c.c2autopension = QStringLiteral("N");
    c.m1penfl = QStringLiteral("N");
    e.m2pensione = 5;
    d191pension();
    EXPECT_DOUBLE_EQ(double(e.m2pensione), 0);
}

TEST_F(Pension, FundChoice)
{
    ctx().pension2ratea = 2;
    ctx().pension2rateb = 4;
    PayEmployee& e = payemp();
    e.penbase = 1000;
    e.penscheme = QStringLiteral("1");
    d191pension();
    EXPECT_DOUBLE_EQ(double(e.m2pensione), 50);
    EXPECT_DOUBLE_EQ(double(e.pension2e), 0);
    e.penscheme = QStringLiteral("2");
    d191pension();
    EXPECT_DOUBLE_EQ(double(e.m2pensione), 0);
    EXPECT_DOUBLE_EQ(double(e.pension2e), 20);
    EXPECT_DOUBLE_EQ(double(e.pension2c), 40);
    EXPECT_DOUBLE_EQ(double(e.pentotal), 20);
    e.penscheme = QStringLiteral("N");
    e.m2pensione = 3;
    d191pension();
    EXPECT_DOUBLE_EQ(double(e.m2pensione), 3);   // no scheme: the amounts are not worked out
}

TEST_F(Pension, NssaTakenOffTheFirstFundNeverBelowZero)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.c2nssap = QStringLiteral("B");
    e.penbase = 1000;
    e.m2nssae = 20;
    e.m2nssac = 100;
    d191pension();
    EXPECT_DOUBLE_EQ(double(e.m2pensione), 30);
    EXPECT_DOUBLE_EQ(double(e.m2pensionc), 0);
    // Not when the employee's own percentage is used.
    c.q1flag72 = QStringLiteral("N");
    e.m2penpcent = 5;
    d191pension();
    EXPECT_DOUBLE_EQ(double(e.m2pensione), 50);
}

TEST_F(Pension, UsdFundOfBothCurrencies)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.zwgonly = false;
    c.bothmode = true;
    c.m1nstsal = 300;
    c.yr2020on = true;
    c.c3crossrate = 25;
    c.taxcurrency = QStringLiteral("U");
    e.penbase = 1000;
    e.usdpenbase = 200;
    c.dednusd[90] = QStringLiteral("B");
    d191pension();
    EXPECT_DOUBLE_EQ(double(e.m2penue), 15);      // 5 % of the US$ salary
    EXPECT_DOUBLE_EQ(double(e.m2penuc), 22.5);
    EXPECT_DOUBLE_EQ(double(e.pentotal), 2);      // 50 / 25
    // The code flagged US$: the US$ pensionable salary, less the US$ short time.
    c.dednusd[90] = QStringLiteral("Y");
    c.p7flag41 = QStringLiteral("Y");
    c.m1stime = 1;
    e.usdshortamt = 40;
    d191pension();
    EXPECT_DOUBLE_EQ(double(e.m2penue), 8);       // 5 % of 160
    EXPECT_DOUBLE_EQ(double(e.m2pensione), 0);    // no local fund for a US$ code
    // Flagged local: no US$ fund.
    c.dednusd[90] = QStringLiteral("N");
    d191pension();
    EXPECT_DOUBLE_EQ(double(e.m2penue), 0);
}

TEST(SecondFundRates, ThousandthsOfAPercent)
{
    resetContext();
    Context& c = ctx();
    const struct {
        int scale;
        double rate;
    } cases[] = {{7500, 7.5}, {1, 0}, {5, 0}, {10, 0.01}, {0, 0}};
    for (const auto& k : cases) {
        c.c2scalea = k.scale;
        c.c2scaleb = k.scale;
        a338pension2();
        EXPECT_DOUBLE_EQ(c.pension2ratea, k.rate) << k.scale;
        EXPECT_DOUBLE_EQ(c.pension2rateb, k.rate) << k.scale;
    }
}

TEST(AidsLevy, LevyAndLevyPart)
{
    const struct {
        long double amount, levy, part;
    } cases[] = {{1000.0L, 30.0L, 29.13L}, {1030.0L, 30.90L, 30.0L}, {0, 0, 0}, {103.0L, 3.09L, 3.0L}, {0.5L, 0.01L, 0.01L}};
    for (const auto& k : cases) {
        EXPECT_DOUBLE_EQ(double(a339aidslevy(k.amount)), double(k.levy)) << double(k.amount);
        EXPECT_DOUBLE_EQ(double(a341aidspart(k.amount)), double(k.part)) << double(k.amount);
    }
}

} // namespace
