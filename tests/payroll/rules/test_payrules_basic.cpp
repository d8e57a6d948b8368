// Pay rules run for every loaded employee: days worked, currency switches, the salary on loading,
// leaver codes and the payment-method caption.
#include "payroll/rules/payrules_basic.h"

#include "common/context.h"
#include "common/paymethods.h"
#include "employees/employeedates.h"
#include "employees/sectorminimums.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Each case writes input fields on the shared Context from ctx(), calls a pay rule that takes no
// arguments, and reads the result back from the same Context. The reset before and after each test
// keeps one test's values out of the next. Inside a test nothing is reset between calls, so a
// field not assigned again still holds what an earlier step or rule left there. The tables for
// days worked and leaver codes run the same body once per row, each on a fresh context.
class PayRules : public ::testing::Test {
protected:
    void SetUp() override { resetContext(); }
    void TearDown() override { resetContext(); }
};

// days and nettime are in the unit timehd names, stime in the unit stimehd names; hpday converts
// between the two.
struct BasicDaysCase {
    const char* timehd;
    const char* stimehd;
    double hpday, days, stime, nettime;
};

class DaysWorked : public PayRules, public ::testing::WithParamInterface<BasicDaysCase> {};

TEST_P(DaysWorked, ShortTimeInTheUnitOfNormalTime)
{
    const BasicDaysCase& d = GetParam();
    Context& c = ctx();
    c.c2timehd = QString::fromLatin1(d.timehd);
    c.c2stimehd = QString::fromLatin1(d.stimehd);
    c.c2hpday = d.hpday;
    c.m1days = d.days;
    c.m1stime = d.stime;
    d211daysworked();
    EXPECT_DOUBLE_EQ(c.m1nettime, d.nettime);
}

// Hours against days divide: 4 / 8 = 0.5, so 22 becomes 21.5. Days against hours multiply: 1 x 8
// off 176 leaves 168. With 0 hours per day there is no conversion, and the 4 comes off 22 as it
// stands.
INSTANTIATE_TEST_SUITE_P(Table, DaysWorked,
                         ::testing::Values(BasicDaysCase{"D", "D", 8, 22, 2, 20}, BasicDaysCase{"D", "H", 8, 22, 4, 21.5},
                                           BasicDaysCase{"H", "D", 8, 176, 1, 168}, BasicDaysCase{"D", "H", 0, 22, 4, 18}));

TEST_F(PayRules, SalaryOnLoadingShortTimeUnits)
{
    Context& c = ctx();
    c.c2sw = QStringLiteral("W");
    c.c2timehd = QStringLiteral("H");
    c.c2hpday = 8;
    c.m1rate = 10;
    c.m1days = 160;
    c.m1stime = 2;
    c.c2f6 = c.c3finalfds = QStringLiteral("N");
    c.c2pdaysleft = 3;
    // short time in days multiplies by hours per day
    c.c2stimehd = QStringLiteral("D");
    // 160 hours at 10 give 1600; 2 short days are 16 hours, worth 160, which leaves 1440 net.
    d197salwag();
    EXPECT_DOUBLE_EQ(c.m1salary, 1600);
    EXPECT_DOUBLE_EQ(c.m1stamt, 160);
    EXPECT_DOUBLE_EQ(c.shortqty, 16);
    EXPECT_DOUBLE_EQ(c.netsal, 1440);
    // any other unit that differs divides
    c.c2timehd = QStringLiteral("D");
    c.c2stimehd = QStringLiteral("H");
    c.m1days = 20;
    c.m1stime = 4;
    c.m1rate = 80;
    // 4 short hours / 8 = 0.5 day, and half a day at 80 is 40.
    d197salwag();
    EXPECT_DOUBLE_EQ(c.m1stamt, 40);
    EXPECT_DOUBLE_EQ(c.shortqty, 0.5);
    // no days: no net salary and no rates
    c.c2sw = QStringLiteral("S");
    c.m1days = 0;
    c.m1salary = 500;
    c.m1nstsal = 50;
    // The rate is the salary over the days, so 0 days must give 0 instead of a division by zero,
    // even with a salary of 500.
    d197salwag();
    EXPECT_DOUBLE_EQ(c.m1rate, 0);
    EXPECT_DOUBLE_EQ(c.m1nstrate, 0);
    EXPECT_DOUBLE_EQ(c.netsal, 0);
}

TEST_F(PayRules, FarmUsdEmployeeMovesTheSalaryToUsd)
{
    Context& c = ctx();
    c.secagr = true;
    c.p7flag122 = QStringLiteral("E");
    c.q1flag60 = QStringLiteral("Y");
    c.q1flag57 = QStringLiteral("N");
    c.q1flag1 = QStringLiteral("N");
    // Must run before d197salwag, which works with the currency switches left in the context here.
    e162anynostra();
    EXPECT_TRUE(c.farmusd);
    EXPECT_FALSE(c.farmzwg);
    EXPECT_FALSE(c.greyratepay);
    c.c2sw = QStringLiteral("S");
    c.m1salary = 300;
    c.m1days = 30;
    // The 300 moves across whole, leaving 0 behind, and 300 / 30 days gives the rate of 10.
    d197salwag();
    EXPECT_DOUBLE_EQ(c.m1nstsal, 300);
    EXPECT_DOUBLE_EQ(c.m1salary, 0);
    EXPECT_DOUBLE_EQ(c.m1nstrate, 10);
}

TEST_F(PayRules, CurrencyModeNLeavesZwgOnly)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("N");
    c.q1flag60 = QStringLiteral("Y");
    c.q1flag1 = QStringLiteral("N");
    c.q1flag57 = QStringLiteral("N");
    // Choosing local currency only must not wipe a US$ salary already on the employee; it is still
    // 100 after the call.
    c.m1nstsal = 100;
    e162anynostra();
    EXPECT_TRUE(c.zwgonly);
    EXPECT_FALSE(c.anyusd);
    EXPECT_FALSE(c.bothmode);
    EXPECT_TRUE(c.greyratepay);
    EXPECT_DOUBLE_EQ(c.m1nstsal, 100);
    c.p7flag122 = QStringLiteral("C");
    c.q1flag60 = QStringLiteral("N");
    // The context still holds the first call's switches, so zwgonly and greyratepay have to be
    // cleared here, not just left unset.
    e162anynostra();
    EXPECT_TRUE(c.pcentmode);
    EXPECT_TRUE(c.mixmode);
    EXPECT_TRUE(c.usdcodes);
    EXPECT_FALSE(c.zwgonly);
    EXPECT_FALSE(c.greyratepay);
}

// Dates are day/month/year text. An empty end means the employee has not left.
struct LeaverCase {
    const char* lastend;
    const char* periodend;
    const char* end;
    const char* country;
    const char* code;
};

class LeaverCodes : public PayRules, public ::testing::WithParamInterface<LeaverCase> {};

TEST_P(LeaverCodes, FromTheEndDate)
{
    const LeaverCase& l = GetParam();
    Context& c = ctx();
    c.c2taxyear = 2025;
    c.p7lastendday = QString::fromLatin1(l.lastend);
    c.c3endday = QString::fromLatin1(l.periodend);
    // The pay date stands in for an empty period end: 15/01/2025 is not after 31/01/2025, so that
    // row still gets E.
    c.c2paydate = QStringLiteral("31/01/2025");
    c.d3end = QString::fromLatin1(l.end);
    c.c2country = QString::fromLatin1(l.country);
    z45checkexemp();
    EXPECT_EQ(c.m1exemp, QString::fromLatin1(l.code));
    // The year letter follows the tax year set above, not the end date, so it is the same for
    // every row.
    EXPECT_EQ(c.yearletter, "T");
}

// An end after the last period's end and up to this period's end gives E, a later one N. An
// earlier one gives its year's code, such as R for 2024; for 2009 that depends on the country. The
// impossible month in 12/15/2024 still gives R.
INSTANTIATE_TEST_SUITE_P(
    Table, LeaverCodes,
    ::testing::Values(LeaverCase{"31/12/2024", "31/01/2025", "", "Zim", "N"},
                      LeaverCase{"31/12/2024", "31/01/2025", "15/11/2024", "Zim", "R"},
                      LeaverCase{"31/12/2024", "31/01/2025", "15/01/2025", "Zim", "E"},
                      LeaverCase{"31/12/2024", "31/01/2025", "15/02/2025", "Zim", "N"},
                      LeaverCase{"31/12/2024", "31/01/2025", "15/06/2023", "Zim", "Q"},
                      LeaverCase{"31/12/2010", "31/01/2011", "15/03/2009", "Zam", "8"},
                      LeaverCase{"31/12/2010", "31/01/2011", "15/03/2009", "Zim", "9"},
                      LeaverCase{"31/12/2024", "31/01/2025", "15/10/2006", "Zim", "6"},
                      LeaverCase{"31/12/2024", "", "15/01/2025", "Zim", "E"},   // empty period end: the pay date
                      LeaverCase{"31/12/2024", "31/01/2025", "12/15/2024", "Zim", "R"},
                      // a year the letters do not reach has no code of its own: a leaver by the period end
                      LeaverCase{"31/12/2027", "31/01/2028", "15/11/2027", "Zim", "E"},
                      LeaverCase{"31/12/2026", "31/01/2027", "15/11/2026", "Zim", "U"},
                      LeaverCase{"31/12/2015", "31/01/2016", "15/11/2015", "Zim", "J"}));

TEST_F(PayRules, PaymentMethodCaption)
{
    Context& c = ctx();
    n89savepmethods();
    for (const auto& [code, all, desc] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"E", "N", "EcoCash"}, {"Q", "N", "Cheque"}, {"A", "N", "Transfer"}, {"A", "Y", "All"}, {"X", "N", "Transfer"},
             {"", "N", "Transfer"}}) {
        c.m1pmethod = QString::fromLatin1(code);
        c.pmethodall = QString::fromLatin1(all);
        c.entrytext = QStringLiteral("Transfer");
        // Set back on each turn, so a Y from the EcoCash row cannot carry over into a row whose
        // caption stays the same.
        c.changed = QStringLiteral("N");
        n93pmethod();
        EXPECT_EQ(c.pmethoddesc, QString::fromLatin1(desc)) << code;
        EXPECT_EQ(c.changed, c.pmethoddesc == QLatin1String("Transfer") ? "N" : "Y");
    }
}

} // namespace
