// The period's basic pay in the two currencies, the split make-up, short time, the take-on
// salary and rate, the stored salary or rate, the rate difference and the pay date's period.
#include "payroll/rules/basicpay.h"

#include "common/amounts.h"
#include "common/companytest.h"
#include "common/context.h"
#include "common/textfield.h"
#include "payroll/rules/payrules_basic.h"
#include "payroll/rules/payrun.h"
#include "platform/settings.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Works the basic pay rules against a context and an employee record that start each test in a
// known state: a salaried company, 20 days worked against a normal time of 20. A test sets its
// company flags, calls mode() to derive the currency switches, sets the pay fields and then runs
// the rule, mostly d180payesalary. Results are read from both the context and payemp(), so a
// change to either side of the rule shows up here.
class BasicPay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ctx() and payemp() hand out shared objects, so values left by an earlier test would leak
        // into this one without the two resets. The defaults below have to come after them.
        resetContext();
        clearPayEmployee();
        Context& c = ctx();
        c.c2sw = QStringLiteral("S");
        c.c2timehd = c.c2stimehd = QStringLiteral("D");
        c.c2f6 = c.c3finalfds = QStringLiteral("N");
        c.q1flag1 = c.q1flag25 = c.q1flag57 = c.q1flag60 = QStringLiteral("N");
        c.p7flag30 = QStringLiteral("Y");
        c.p7flag62 = QStringLiteral("N");
        c.c2normaltime = 20;
        // Equal to the normal time, so a rate per day and a rate per unit of normal time agree: a
        // salary of 1000 gives 50 either way. Tests that must tell the two divisors apart change
        // one of them.
        c.m1days = 20;
    }
    void TearDown() override { resetContext(); }

    // The company's currency mode and the employee's switches from it.
    void mode(const char* letter)
    {
        ctx().p7flag122 = QString::fromLatin1(letter);
        // Derives bothmode, usdmode, pcentmode, farmusd and the like from the letter and the flags
        // as they stand at this moment. Flags such as q1flag57, q1flag60 or secagr must therefore
        // be set before mode() is called.
        e162anynostra();
    }
};

TEST_F(BasicPay, LocalCurrencyOnlySalary)
{
    Context& c = ctx();
    mode("N");
    c.m1salary = 1000;
    c.m1nstsal = 50;   // no US$ salary in mode "N"
    d180payesalary();
    const PayEmployee& e = payemp();
    EXPECT_EQ(e.salarycurr, "Z");
    EXPECT_DOUBLE_EQ(c.m1nstsal, 0);
    EXPECT_DOUBLE_EQ(c.fullsalary, 1000);
    // Without short time or overtime-rated pay, the gross, net and taxable figures are the same
    // 1000.
    for (double v : {e.netsalary, e.payesalary, e.zwgsalary, e.zwgnetsal, e.rtsalary, c.netsal})
        EXPECT_DOUBLE_EQ(v, 1000);
    EXPECT_DOUBLE_EQ(e.usdsalary, 0);
    EXPECT_EQ(e.zwgearn, "Y");
    EXPECT_EQ(e.usdonlymark, "N");
    EXPECT_EQ(e.usdpaid, "Y");
    EXPECT_EQ(e.usdearn, "N");
}

// Both the stand-alone rate rule and the full salary rule have to cope with zero days. With m1days
// 0 the divisions 1000 / 0 and 100 / 0 must come out as a rate of 0.
TEST_F(BasicPay, NoDaysGiveNoSalaryAndNoRates)
{
    Context& c = ctx();
    mode("E");
    payemp().anyusdearn = QStringLiteral("Y");
    c.m1salary = 1000;
    c.m1nstsal = 100;
    c.m1days = 0;
    d75manrate();
    EXPECT_DOUBLE_EQ(c.m1rate, 0);
    EXPECT_DOUBLE_EQ(c.m1nstrate, 0);
    d180payesalary();
    // Not just the rates: the net salary is 0 as well, although m1salary still holds 1000.
    EXPECT_DOUBLE_EQ(payemp().netsalary, 0);
    EXPECT_DOUBLE_EQ(c.netsal, 0);
    EXPECT_DOUBLE_EQ(c.m1nstrate, 0);
}

// One row of the short-time table: sw to rate are the inputs, stamt onwards the expected results.
// Rows are filled by position, so a new field belongs at the end or every row must be changed with
// it.
struct ShortCase {
    const char* sw;
    const char* stimehd;
    double hpday, stime, salary, rate;
    double stamt, zwgsalary, netsalary;
};

class LocalShortTime : public BasicPay, public ::testing::WithParamInterface<ShortCase> {};

// Local-currency employees: salaried companies take the salary per day, waged ones the rate;
// short time in hours against normal time in days is divided by the hours per day.
TEST_P(LocalShortTime, TakenFromTheSalary)
{
    const ShortCase& s = GetParam();
    Context& c = ctx();
    mode("N");
    c.c2sw = QString::fromLatin1(s.sw);
    c.c2stimehd = QString::fromLatin1(s.stimehd);
    c.c2hpday = s.hpday;
    // Differs from the normal time of 20 on purpose of the sums: 2200 / 22 is 100 a day, while
    // dividing by the normal time would give 110 and fail the rows.
    c.m1days = 22;
    c.m1stime = s.stime;
    c.m1salary = s.salary;
    c.m1rate = s.rate;
    d180payesalary();
    const PayEmployee& e = payemp();
    EXPECT_DOUBLE_EQ(c.m1stamt, s.stamt);
    EXPECT_DOUBLE_EQ(e.zwgshortamt, s.stamt);
    EXPECT_DOUBLE_EQ(e.usdshortamt, 0);
    EXPECT_DOUBLE_EQ(e.totshortamt, s.stamt);
    EXPECT_DOUBLE_EQ(e.zwgsalary, s.zwgsalary);
    EXPECT_DOUBLE_EQ(e.zwgnetsal, s.salary - s.stamt);
    EXPECT_DOUBLE_EQ(c.netsal, s.salary - s.stamt);
    EXPECT_DOUBLE_EQ(e.netsalary, s.netsalary);
}

// Row by row: 2 days x 2200 / 22 = 200; 16 hours / 8 = 2 days, so 200 again; a waged company takes
// 3 x the rate of 50 = 150; and 1000 / 22 = 45.4545 is rounded to 45.45 before it is taken off,
// which leaves 954.55.
INSTANTIATE_TEST_SUITE_P(Table, LocalShortTime,
                         ::testing::Values(ShortCase{"S", "D", 8, 2, 2200, 0, 200, 2000, 2000},
                                           ShortCase{"S", "H", 8, 16, 2200, 0, 200, 2000, 2000},
                                           ShortCase{"W", "D", 8, 3, 1100, 50, 150, 950, 950},
                                           ShortCase{"S", "D", 8, 1, 1000, 0, 45.45, 954.55, 954.55}));

// Two days at 2000 / 20 = 100 make 200 of short time. Under p7flag30 "N" that amount comes off
// c.netsal, but reaches the employee's netsalary only when fullyearflag is "N".
TEST_F(BasicPay, ShortTimeLeavesTheNetSalaryOfAFullYearStarterUnderP7flag30N)
{
    Context& c = ctx();
    mode("N");
    c.p7flag30 = QStringLiteral("N");
    c.m1salary = 2000;
    c.m1stime = 2;
    d180payesalary();
    EXPECT_DOUBLE_EQ(payemp().netsalary, 2000);
    EXPECT_DOUBLE_EQ(c.netsal, 1800);
    // Clears the employee's results but not the context, so the salary of 2000 and the 2 days of
    // short time still apply to the second working.
    clearPayEmployee();
    c.fullyearflag = QStringLiteral("N");   // a starter after January
    d180payesalary();
    EXPECT_DOUBLE_EQ(payemp().netsalary, 1800);
}

// When the short time equals the days worked, the overtime-rated pay is lost along with the
// salary: US$ 100 + 10 = 110 and local 1000 + 50 = 1050. The local loss is 1050 / 25 = 42 in US$,
// and 110 + 42 gives the total of 152.
TEST_F(BasicPay, WholePeriodLostInBothCurrencies)
{
    Context& c = ctx();
    mode("E");
    ASSERT_TRUE(c.bothmode);
    PayEmployee& e = payemp();
    e.anyusdearn = QStringLiteral("Y");
    e.perfusd = 10;
    e.perfzwgpay = 50;
    c.c3crossrate = 25;
    c.m1salary = 1000;
    c.m1nstsal = 100;
    c.m1stime = 20;
    d180payesalary();
    // The full salary is stated in local currency: 1000 + 100 x 25.
    EXPECT_DOUBLE_EQ(c.fullsalary, 3500);
    EXPECT_DOUBLE_EQ(c.m1nstrate, 5);
    EXPECT_DOUBLE_EQ(e.usdshortamt, 110);
    EXPECT_DOUBLE_EQ(e.zwgshortamt, 1050);
    EXPECT_DOUBLE_EQ(e.zshortusd, 42);
    EXPECT_DOUBLE_EQ(e.totshortamt, 152);
    // The US$ salary of 100 less the 110 lost. The result goes below zero because the 10 of
    // performance pay is in the loss but not in the salary it is taken from.
    EXPECT_DOUBLE_EQ(e.usdnetsal, -10);
    EXPECT_EQ(e.usdcalcmark, "Y");
    EXPECT_EQ(e.usdlinemark, "Y");
}

// Two of 20 days are lost: 2 x 100 / 20 = 10 in US$ and 2 x 1000 / 20 = 100 in local currency,
// which is 4 in US$ at a cross rate of 25.
TEST_F(BasicPay, PartOfThePeriodLostInBothCurrencies)
{
    Context& c = ctx();
    mode("E");
    PayEmployee& e = payemp();
    e.anyusdearn = QStringLiteral("Y");
    e.shorttimetotal = 7;
    c.c3crossrate = 25;
    c.m1salary = 1000;
    c.m1nstsal = 100;
    c.m1stime = 2;
    d180payesalary();
    EXPECT_DOUBLE_EQ(e.usdshortamt, 10);
    EXPECT_DOUBLE_EQ(e.zwgshortamt, 100);
    EXPECT_DOUBLE_EQ(e.rtgsallow, -100);
    EXPECT_DOUBLE_EQ(e.zshortusd, 4);
    // Short time of both currencies in US$: 10 + 4. The 7 already held in shorttimetotal is added
    // to totshortamt alone.
    EXPECT_DOUBLE_EQ(c.m1stamt, 14);
    EXPECT_DOUBLE_EQ(e.totshortamt, 21);   // with the short-time deduction lines
    EXPECT_DOUBLE_EQ(e.zwgnetsal, 900);
    EXPECT_DOUBLE_EQ(e.usdnetsal, 90);
}

// With yr2020on the tax base is in US$: 1000 / 3 = 333.33 plus the US$ salary of 50 gives a
// netsalary of 383.33. The local time rate stays in local currency, 1000 / 20 = 50.
TEST_F(BasicPay, BothCurrenciesFrom2020ConvertTheLocalSalary)
{
    Context& c = ctx();
    mode("E");
    PayEmployee& e = payemp();
    e.anyusdearn = QStringLiteral("Y");
    c.yr2020on = true;
    c.c3crossrate = 3;
    c.m1salary = 1000;
    c.m1nstsal = 50;
    d180payesalary();
    // The tolerance is narrow enough that a value rounded to 333.33 would fail, so rounding must
    // wait until netsalary is formed.
    EXPECT_NEAR(e.payesalary, 1000.0L / 3, 1e-9);   // unrounded
    EXPECT_DOUBLE_EQ(e.netsalary, 383.33);
    EXPECT_DOUBLE_EQ(e.zwgtimerate, 50);
    EXPECT_DOUBLE_EQ(e.usdreggross, 50);
    EXPECT_DOUBLE_EQ(e.usdgrosssal, 50);
    // A second working of the same employee gives the same US$ totals.
    d180payesalary();
    EXPECT_DOUBLE_EQ(e.usdreggross, 50);
    // No normal time: no time rate rather than a division by zero.
    c.c2normaltime = 0;
    d180payesalary();
    EXPECT_DOUBLE_EQ(e.zwgtimerate, 0);
    // No cross rate: no conversion.
    c.c3crossrate = 0;
    // With a cross rate of 0 the netsalary is the plain local 1000; the US$ 50 is not added to it,
    // as the two amounts cannot be brought to one currency.
    d180payesalary();
    EXPECT_DOUBLE_EQ(e.netsalary, 1000);
    EXPECT_DOUBLE_EQ(e.payesalary, 1000);
}

// Mode "E" first turns on bothmode. d180payesalary then finds neither a US$ salary nor US$
// earnings and switches the employee to local only, so code that runs after it sees other switches
// than code that runs before it.
TEST_F(BasicPay, TwoCurrenciesWithNothingInUsdFallBackToLocal)
{
    Context& c = ctx();
    mode("E");
    c.m1salary = 1000;
    d180payesalary();
    EXPECT_TRUE(c.zwgonly);
    EXPECT_FALSE(c.bothmode);
    EXPECT_FALSE(c.anyusd);
    EXPECT_EQ(payemp().taxcurr, "Z");
    EXPECT_EQ(payemp().taxinusd, "N");
    // A final FDS run keeps the two currencies.
    clearPayEmployee();
    // Needed again because the working above changed the switches themselves. Without it the
    // second half would start as a local-only employee and prove nothing about c3finalfds.
    mode("E");
    c.c3finalfds = QStringLiteral("Y");
    d180payesalary();
    EXPECT_TRUE(c.bothmode);
}

// Here m1salary is in US$ terms: 40 % of 1000 is 400 paid in US$, and the other 600 is paid as 600
// x 10 = 6000 in local currency. payesalary and zwgpartusd hold that local part in US$ (600),
// rtsalary and zwgnetsal hold it in local currency.
TEST_F(BasicPay, PercentageMode)
{
    Context& c = ctx();
    mode("C");
    ASSERT_TRUE(c.pcentmode);
    c.p7nstamt = 40;
    c.c3crossrate = 10;
    c.m1normaldays = 20;
    c.q1flag76 = QStringLiteral("Y");
    c.m1salary = 1000;
    d180payesalary();
    const PayEmployee& e = payemp();
    EXPECT_EQ(e.salarycurr, "B");
    EXPECT_DOUBLE_EQ(c.m1nstsal, 400);
    EXPECT_DOUBLE_EQ(c.m1nstrate, 20);
    EXPECT_DOUBLE_EQ(e.usdreggross, 400);
    EXPECT_DOUBLE_EQ(e.usdgrosssal, 400);
    EXPECT_DOUBLE_EQ(e.zwgpartusd, 600);
    EXPECT_DOUBLE_EQ(e.payesalary, 600);
    EXPECT_DOUBLE_EQ(e.rtsalary, 6000);
    EXPECT_DOUBLE_EQ(e.zwgnetsal, 6000);
    EXPECT_DOUBLE_EQ(e.usdsalary, 400);
    EXPECT_DOUBLE_EQ(e.zwgsalary, 6000);
    // The local part in US$ per unit of normal time: 600 / 20.
    EXPECT_DOUBLE_EQ(e.zwgtimerate, 30);
    // With q1flag76 "Y" the council's local base is the whole salary converted, 1000 x 10, while
    // its US$ base is just the US$ part of 400.
    EXPECT_DOUBLE_EQ(e.necsalary, 10000);
    EXPECT_DOUBLE_EQ(e.necusdsalary, 400);
    EXPECT_EQ(e.usdonlymark, "Y");
    EXPECT_EQ(e.usdearn, "Y");
    EXPECT_EQ(e.zwgonlymark, "N");
    // The council's local slot in both currencies takes the local salary; q1flag76 "N" the net.
    c.necslotnst1 = QStringLiteral("B");
    d180payesalary();
    EXPECT_DOUBLE_EQ(payemp().necsalary, 6000);
    c.q1flag76 = QStringLiteral("N");
    d180payesalary();
    EXPECT_DOUBLE_EQ(payemp().necsalary, 6000);
    EXPECT_DOUBLE_EQ(payemp().necusdsalary, 400);
}

// The split by percentage needs no divisor, so m1nstsal is still 400. What depends on days or
// normal time, the rates and here the council bases too, falls to 0.
TEST_F(BasicPay, PercentageModeWithoutDaysOrNormalTimeGivesZeroRates)
{
    Context& c = ctx();
    mode("C");
    c.p7nstamt = 40;
    c.c3crossrate = 10;
    c.m1salary = 1000;
    c.m1days = 0;
    c.c2normaltime = 0;
    c.q1flag76 = QStringLiteral("Y");
    d180payesalary();
    const PayEmployee& e = payemp();
    EXPECT_DOUBLE_EQ(c.m1nstsal, 400);
    EXPECT_DOUBLE_EQ(c.m1nstrate, 0);
    EXPECT_DOUBLE_EQ(e.zwgtimerate, 0);
    EXPECT_DOUBLE_EQ(e.necsalary, 0);
    EXPECT_DOUBLE_EQ(e.necusdsalary, 0);
}

// The short time is split in the same proportion as the salary: 40 of the 100 in US$, and 60 x 10
// = 600 in local currency. The salary parts fall to 400 - 40 = 360 and 600 - 60 = 540, the latter
// being 5400 in local currency.
TEST_F(BasicPay, PercentageModeShortTimeInBothCurrencies)
{
    Context& c = ctx();
    mode("C");
    c.p7nstamt = 40;
    c.c3crossrate = 10;
    c.m1salary = 1000;
    c.m1stime = 2;
    // An input in this mode, equal to 2 days x 1000 / 20. For local-currency employees the rule
    // works m1stamt out itself.
    c.m1stamt = 100;   // short time as loaded, in US$ terms
    d180payesalary();
    const PayEmployee& e = payemp();
    EXPECT_DOUBLE_EQ(e.usdshortamt, 40);
    EXPECT_DOUBLE_EQ(e.zwgshortamt, 600);
    EXPECT_DOUBLE_EQ(e.zshortusd, 60);
    EXPECT_DOUBLE_EQ(e.totshortamt, 100);
    EXPECT_DOUBLE_EQ(e.usdreggross, 360);
    EXPECT_DOUBLE_EQ(e.zwgpartusd, 540);
    EXPECT_DOUBLE_EQ(e.rtsalary, 5400);
}

// The base rate times the grey rate replaces the salary: 10 x 12.5 = 125, and 125 / 20 = 6.25 is
// the rate. The US$ salary of 30 is dropped because the mode is "N".
TEST_F(BasicPay, GreyRatePay)
{
    Context& c = ctx();
    c.q1flag60 = QStringLiteral("Y");
    mode("N");
    ASSERT_TRUE(c.greyratepay);
    c.m1baserate = 10;
    c.q1greyrate = 12.5;
    c.m1nstsal = 30;
    d180payesalary();
    EXPECT_DOUBLE_EQ(c.m1salary, 125);
    EXPECT_DOUBLE_EQ(payemp().necsalary, 125);
    EXPECT_DOUBLE_EQ(c.m1rate, 6.25);
    EXPECT_DOUBLE_EQ(payemp().netsalary, 125);
    EXPECT_DOUBLE_EQ(c.m1nstsal, 0);
    // No normal time: a zero rate.
    c.c2normaltime = 0;
    d180payesalary();
    // The salaried rate divides by the normal time and not by the days, which are still 20 here.
    EXPECT_DOUBLE_EQ(c.m1rate, 0);
    // A waged company: the rate is the grey rate, the salary rate x days.
    c.c2sw = QStringLiteral("W");
    c.m1days = 8;
    // The normal time is still 0 and does not matter to a waged company: 125 is taken as the rate
    // and 125 x 8 days gives 1000.
    d180payesalary();
    EXPECT_DOUBLE_EQ(c.m1rate, 125);
    EXPECT_DOUBLE_EQ(c.m1salary, 1000);
}

// Inputs up to crossrate, then the expected results. nstsal, nstrate and netsalary are in US$;
// salary and rate are in local currency.
struct SplitCase {
    const char* basis;
    double share, baserate, days, crossrate;
    double nstsal, nstrate, salary, rate, netsalary;
};

class SplitMakeUp : public BasicPay, public ::testing::WithParamInterface<SplitCase> {};

// Calls d182splitmakeup directly, without mode(), so the result depends on the share, the basis in
// p7flag97, the base rate, the days and the cross rate alone.
TEST_P(SplitMakeUp, PayPointShare)
{
    const SplitCase& s = GetParam();
    Context& c = ctx();
    c.p7flag97 = QString::fromLatin1(s.basis);
    c.p1pcentsalary = s.share;
    c.m1baserate = s.baserate;
    c.m1days = s.days;
    c.c3crossrate = s.crossrate;
    // Keeps the case off the grade's minimum wage, which is tried separately below.
    c.m1minwage = QStringLiteral("N");
    d182splitmakeup();
    EXPECT_NEAR(c.m1nstsal, s.nstsal, 1e-9);
    EXPECT_NEAR(c.m1nstrate, s.nstrate, 1e-9);
    EXPECT_NEAR(c.m1salary, s.salary, 1e-9);
    EXPECT_NEAR(c.m1rate, s.rate, 1e-9);
    EXPECT_NEAR(payemp().netsalary, s.netsalary, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitMakeUp,
    ::testing::Values(
        // share 100 %: nothing in the local currency
        SplitCase{"", 100, 500, 20, 25, 500, 25, 0, 0, 500},
        SplitCase{"R", 100, 10, 20, 25, 0, 10, 0, 0, 200},
        // by rate
        SplitCase{"R", 40, 10, 20, 25, 80, 4, 3000, 150, 200},
        // by salary: the local salary is kept to four decimals, not cents
        SplitCase{"", 40, 500, 20, 25.12345, 200, 10, 7537.035, 376.8517, 500},
        // no days: zero rates
        SplitCase{"", 40, 500, 0, 25, 200, 0, 7500, 0, 500}));

// At a share of 100 % by salary the US$ rate divides by the normal time: the days are 20 here, yet
// the rate is 0. The smaller shares in the table divide by the days.
TEST_F(BasicPay, SplitMakeUpWithoutNormalTimeGivesAZeroRate)
{
    Context& c = ctx();
    c.p1pcentsalary = 100;
    c.m1baserate = 500;
    c.c2normaltime = 0;
    d182splitmakeup();
    EXPECT_DOUBLE_EQ(c.m1nstsal, 500);
    EXPECT_DOUBLE_EQ(c.m1nstrate, 0);
    // A minimum-wage employee on the grade's minimum per period, held per unit of normal time.
    c.m1minwage = QStringLiteral("Y");
    c.p7flag97 = QStringLiteral("S");
    c.g1newmin = 2000;
    c.m1days = 20;
    // The normal time is still 0, so the minimum of 2000 has no value per unit and the full salary
    // comes to 0 rather than to a division by zero.
    d182splitmakeup();
    EXPECT_DOUBLE_EQ(c.fullsalary, 0);
}

// d180payesalary has to carry the split make-up through to the employee's fields. The inputs are
// those of the 40 % by-rate row above, so the same 80, 3000 and 200 are expected.
TEST_F(BasicPay, SplitModeSalary)
{
    Context& c = ctx();
    c.q1flag57 = QStringLiteral("Y");
    c.p7flag30 = QStringLiteral("N");
    mode("E");
    // Set after mode(), since the currency switches can themselves load the pay point's share into
    // this field.
    c.p1pcentsalary = 40;
    c.p7flag97 = QStringLiteral("R");
    c.m1baserate = 10;
    c.c3crossrate = 25;
    c.yr2020on = true;
    d180payesalary();
    const PayEmployee& e = payemp();
    EXPECT_EQ(e.salarycurr, "B");
    EXPECT_EQ(e.anyusdearn, "Y");
    EXPECT_DOUBLE_EQ(c.m1nstsal, 80);
    EXPECT_DOUBLE_EQ(c.m1salary, 3000);
    EXPECT_DOUBLE_EQ(e.netsalary, 200);   // not converted again
    EXPECT_DOUBLE_EQ(e.zwgsalary, 3000);
    // The local net salary is the local part, not the US$ base of 200.00.
    EXPECT_DOUBLE_EQ(e.zwgnetsal, 3000);
    EXPECT_DOUBLE_EQ(c.netsal, 3000);
    EXPECT_DOUBLE_EQ(e.usdsalary, 80);
    EXPECT_DOUBLE_EQ(e.usdgrosssal, 80);
    EXPECT_DOUBLE_EQ(e.usdreggross, 80);
    EXPECT_EQ(e.usdonlymark, "Y");
}

// secagr with q1flag60 "Y" in mode "E" gives farmusd, and the salary is then wholly in US$. Two
// days at 300 / 20 = 15 take 30 off, leaving 270, and the local figures stay 0.
TEST_F(BasicPay, FarmUsdSalary)
{
    Context& c = ctx();
    c.secagr = true;
    c.q1flag60 = QStringLiteral("Y");
    mode("E");
    ASSERT_TRUE(c.farmusd);
    c.m1nstsal = 300;
    c.m1salary = 0;
    c.m1stime = 2;
    d180payesalary();
    // A reference, so the checks after the later workings read the new values. They still find
    // 270, which shows that the short time is not taken off a second time.
    const PayEmployee& e = payemp();
    EXPECT_EQ(e.salarycurr, "U");
    EXPECT_DOUBLE_EQ(c.fullsalary, 300);
    EXPECT_DOUBLE_EQ(e.usdshortamt, 30);
    EXPECT_DOUBLE_EQ(e.netsalary, 270);
    EXPECT_DOUBLE_EQ(e.usdreggross, 270);
    EXPECT_DOUBLE_EQ(e.usdgrosssal, 270);
    EXPECT_DOUBLE_EQ(c.netsal, 0);
    EXPECT_DOUBLE_EQ(e.zwgsalary, 0);
    // A run switch never set is an ordinary run: the US$ gross salary stays.
    c.c2f6.clear();
    d180payesalary();
    EXPECT_DOUBLE_EQ(e.usdgrosssal, 270);
    // Any other company setting on the gross (c2f6 not "N") leaves no US$ gross salary.
    c.c2f6 = QStringLiteral("Y");
    d180payesalary();
    EXPECT_DOUBLE_EQ(e.usdgrosssal, 0);
}

// Rounding works on c.m1nstsal itself, and just for companies named in the setting.
TEST_F(BasicPay, UsdSalaryRoundedToCentsOnlyForListedCompanies)
{
    qvtest::TempRoot root;
    Context& c = ctx();
    c.c2comp = QStringLiteral("ABC");
    mode("A");
    ASSERT_TRUE(c.usdmode);
    // With no setting the list is empty, so the first working leaves 100.456 alone.
    EXPECT_TRUE(usdSalaryCentsCompanies().isEmpty());
    c.m1nstsal = 100.456;
    d180payesalary();
    EXPECT_DOUBLE_EQ(c.m1nstsal, 100.456);
    setSetting(QStringLiteral("Clients/UsdSalaryCentsCompanies"), QStringLiteral("XYZ, abc"));
    // The list is cut at the comma and blanks are trimmed, but letter case is kept. Company "ABC"
    // is still matched by the entry "abc" in the next working, so the comparison must ignore case.
    EXPECT_EQ(usdSalaryCentsCompanies(), QStringList({"XYZ", "abc"}));
    d180payesalary();
    EXPECT_DOUBLE_EQ(c.m1nstsal, 100.46);
    // A company that is not listed keeps its US$ salary as it is.
    c.c2comp = QStringLiteral("DEF");
    // Must be set again, because the previous working left the rounded 100.46 in the field.
    c.m1nstsal = 100.456;
    d180payesalary();
    EXPECT_DOUBLE_EQ(c.m1nstsal, 100.456);
}

// Fills the two display fields: the salary with a thousands separator and no padding zeros, and
// the rate as 1234.5 / 20 = 61.725, not rounded to cents.
TEST_F(BasicPay, TakeOnSalaryAndRate)
{
    Context& c = ctx();
    c.m1salary = 1234.5;
    c.c2lvepp = 2.5;
    c.c2leavehd = QStringLiteral("H");
    c.c2hpday = 8;
    PlainTextField salary, rate;
    d76calcrate(&salary, &rate);
    EXPECT_EQ(salary.text(), "1,234.5");
    EXPECT_EQ(rate.text(), "61.725");
    EXPECT_DOUBLE_EQ(c.m1lrate, 61.725);
    c.c2lvepp = 0;
    d76calcrate(&salary, &rate);
    // The leave rate is 0 when c2lvepp is 0, even though the salary and the days would give one.
    EXPECT_DOUBLE_EQ(c.m1lrate, 0);
    // Farm US$ employees show the US$ salary and rate.
    c.farmusd = true;
    // With farmusd the same call takes m1nstsal in place of m1salary: 300 / 20 = 15.
    c.m1nstsal = 300;
    d76calcrate(&salary, &rate);
    EXPECT_EQ(salary.text(), "300");
    EXPECT_EQ(rate.text(), "15");
}

// Inputs up to hpday, then the expected line. A rate of -1 means that the rate is not checked for
// that row.
struct LineCase {
    const char* what;
    int code;
    const char* type;
    double coderate, qty, entered;
    const char* timehd;
    const char* otimehd;
    double hpday;
    double amount, rate;
    int codeAfter;
    bool message;
};

class EarnLine : public BasicPay, public ::testing::WithParamInterface<LineCase> {};

TEST_P(EarnLine, ValuedFromItsQuantity)
{
    const LineCase& l = GetParam();
    qvtest::ScriptedDialogsGuard dialogs;
    Context& c = ctx();
    c.c2comp = c.allowtablescomp = QStringLiteral("ABC");   // the code tables are loaded
    // Plain type "T" without a rate everywhere, so only the code under test can bring in a rate.
    c.allowtypes.fill(QStringLiteral("T"));
    c.allowrate.fill(0);
    // The remainder keeps the index within 400 entries; the codes in the table are below that and
    // are used as they are.
    c.allowtypes[std::size_t(l.code % 400)] = QString::fromLatin1(l.type);
    c.allowrate[std::size_t(l.code % 400)] = l.coderate;
    // Each possible source of a rate has its own value (45.125 for leave, 10 for overtime, 1.5 for
    // back pay), so a wrong source shows in the amount.
    c.m1lrate = 45.125;
    c.hperate = 10;
    payemp().diffrate = 1.5;
    c.allowcode = 7;
    c.p7flag4 = QStringLiteral("Y");
    c.p7acode2 = 9;
    c.c2timehd = QString::fromLatin1(l.timehd);
    c.c2otimehd = QString::fromLatin1(l.otimehd);
    c.c2hpday = l.hpday;
    EarnLineValues line{l.code, l.qty, l.entered, -1};
    QString text = QStringLiteral("typed");
    f455qty(line, text);
    EXPECT_DOUBLE_EQ(line.amount, l.amount) << l.what;
    if (l.rate >= 0) {
        EXPECT_DOUBLE_EQ(line.rate, l.rate) << l.what;
    }
    EXPECT_EQ(line.code, l.codeAfter) << l.what;
    // The text of the input field is emptied when the line comes to nothing and is otherwise left
    // as typed.
    EXPECT_EQ(text, l.amount == 0 ? QString() : QStringLiteral("typed")) << l.what;
    EXPECT_EQ(dialogs->texts(), l.message ? QStringList{QStringLiteral("Please Correct Company Hours Per Day")} : QStringList())
        << l.what;
}

// Leave pays 2 x 45.125 = 90.25. A back-pay line uses diffrate, 10 x 1.5 = 15, for the code in
// allowcode alone; code 8 keeps the entered 12. The automatic allowance also keeps its 12, not 3 x
// 5. Overtime is 1.5 x 10 x 4 = 60 in the same unit, 60 / 8 = 7.5 for hours and 60 x 8 = 480 for
// days. With no hours per day the 60 stands and the message is shown. A quantity of 100000 clears
// the code as well as the amount.
INSTANTIATE_TEST_SUITE_P(
    Table, EarnLine,
    ::testing::Values(LineCase{"quantity too large", 5, "T", 2, 100000, 50, "D", "D", 8, 0, -1, 0, false},
                      LineCase{"code 200", 200, "T", 2, 3, 50, "D", "D", 8, 0, -1, 200, false},
                      LineCase{"leave pay", 5, "L", 2, 2, 0, "D", "D", 8, 90.25, 45.125, 5, false},
                      LineCase{"cash in lieu (a half cent goes down)", 5, "C", 0, 1, 0, "D", "D", 8, 45.12, 45.125, 5, false},
                      LineCase{"manual overtime", 5, "F", 2, 3, 33.333, "D", "D", 8, 33.33, 0, 5, false},
                      LineCase{"back-pay rate", 7, "R", 0, 10, 0, "D", "D", 8, 15, 1.5, 7, false},
                      LineCase{"another back-pay rate code", 8, "R", 0, 10, 12, "D", "D", 8, 12, -1, 8, false},
                      LineCase{"automatic allowance", 9, "T", 5, 3, 12, "D", "D", 8, 12, 5, 9, false},
                      LineCase{"no rate", 5, "T", 0, 3, 50, "D", "D", 8, 50, -1, 5, false},
                      LineCase{"gratuity", 5, "G", 10, 3, 50, "D", "D", 8, 50, -1, 5, false},
                      LineCase{"rate x quantity", 5, "T", 2.5, 4, 0, "D", "D", 8, 10, 2.5, 5, false},
                      LineCase{"no quantity", 5, "T", 2.5, 0, 7, "D", "D", 8, 0, 2.5, 5, false},
                      LineCase{"overtime in hours", 5, "O", 1.5, 4, 0, "D", "H", 8, 7.5, 1.5, 5, false},
                      LineCase{"overtime in the same unit", 5, "O", 1.5, 4, 0, "H", "H", 8, 60, 1.5, 5, false},
                      LineCase{"overtime in days", 5, "O", 1.5, 4, 0, "H", "D", 8, 480, 1.5, 5, false},
                      LineCase{"no hours per day", 5, "O", 1.5, 4, 0, "D", "H", 0, 60, 1.5, 5, true}));

// For the rules that read or store rows. The base SetUp runs first, and the employee number set
// here has to match the '00077' in the inserted rows.
class BasicPayDb : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        clearPayEmployee();
        ctx().m1number = QStringLiteral("00077");
    }
};

// The field that is stored follows the company type. A waged company stores the rate and derives
// the salary, 12.5 x 8 = 100; a salaried one stores the salary and derives the rate, 2000 / 20 =
// 100. The row starts with zeros, so the stored values can come only from the rule.
TEST_F(BasicPayDb, StoredSalaryOrRate)
{
    qvtest::ScriptedDialogsGuard dialogs;
    Context& c = ctx();
    exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1salary, m1rate) values ('ABC', '00077', 0, 0)"));
    c.c2sw = QStringLiteral("W");
    c.m1rate = 12.5;
    c.m1days = 8;
    d207fixsalrate();
    dm().ibquorin.commitRetaining();
    EXPECT_DOUBLE_EQ(c.m1salary, 100);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select m1rate from qvmaster where m1number = '00077'")).toDouble(), 12.5);
    c.c2sw = QStringLiteral("S");
    c.m1salary = 2000;
    c.m1days = 20;
    d207fixsalrate();
    dm().ibquorin.commitRetaining();
    EXPECT_DOUBLE_EQ(c.m1rate, 100);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select m1salary from qvmaster where m1number = '00077'")).toDouble(), 2000);
    // Confirms that both successful stores were silent, so the single text expected below belongs
    // to the missing row.
    EXPECT_TRUE(dialogs->texts().isEmpty());
    // No row to store into: said once, the run goes on.
    c.m1number = QStringLiteral("00078");
    c.m1salary = 3000;
    d207fixsalrate();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Qvmaster Posting Error Employee Number 00078")});
}

TEST_F(BasicPayDb, RateDifferenceToTheLastUpdatedPeriod)
{
    Context& c = ctx();
    c.viewyear = 2024;
    c.yearupdates = 3;
    c.m1rate = 12;
    f138diffrate();
    EXPECT_DOUBLE_EQ(payemp().diffrate, 12);   // no row: the last rate is 0
    // The history rows the rate difference reads, as the pay update posts them: the pay update is
    // not part of this program, which holds the pay routines only. His last updated period:
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1nettime) values "
                        "('ABC', '00077', 2024, 3, 1000, 100)"));
    // An earlier period's row, left aside: the difference is to the last updated period.
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1nettime) values "
                        "('ABC', '00077', 2024, 2, 500, 100)"));
    // Another company's row under the same number (two companies in one file).
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1nettime) values "
                        "('XYZ', '00077', 2024, 3, 900, 100)"));
    f138diffrate();
    // The last rate is 1000 / 100 = 10, so 12 - 10 = 2. Reading the earlier period would give 12 -
    // 5 = 7, and the other company's row 12 - 9 = 3.
    EXPECT_DOUBLE_EQ(payemp().diffrate, 2);
    // A net time of 0 counts as a last rate of 0, so the difference is the whole rate of 12 again.
    exec(QStringLiteral("update qvtran set t1nettime = 0 where t1comp = 'ABC' and t1period = 3"));
    f138diffrate();
    EXPECT_DOUBLE_EQ(payemp().diffrate, 12);
}

TEST_F(BasicPayDb, PeriodOfThePayDate)
{
    Context& c = ctx();
    addPeriod("ABC", 2024, 1, "31/01/2024", "31/01/2024");
    addPeriod("ABC", 2024, 2, "29/02/2024", "29/02/2024");
    addPeriod("ABC", 2024, 3, "28/03/2024", "31/03/2024");
    // Has the same dates as period 2 of the tested company, so a lookup that ignored the company
    // could return 7.
    addPeriod("XYZ", 2024, 7, "29/02/2024", "29/02/2024");
    c.c2paydate = QStringLiteral("29/02/2024");
    d196whichmonth();
    EXPECT_EQ(c.viewperiod, 2);
    c.c2paydate = QStringLiteral("15/05/2024");
    d196whichmonth();
    // A pay date that matches no period gives 1; the 2 from the previous lookup is not kept.
    EXPECT_EQ(c.viewperiod, 1);
}

} // namespace
