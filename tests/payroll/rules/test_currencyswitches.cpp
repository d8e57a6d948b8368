// The employee's currency switches in every currency mode, the pay point's US$ switch and share,
// the US$ account and derived US$ salary, and the year-level switches.
#include "payroll/rules/currencyswitches.h"

#include "codes/paypoints.h"
#include "common/companytest.h"
#include "common/context.h"
#include "payroll/rules/payrules_basic.h"
#include "payroll/rules/payrun.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// One currency mode and the eight switches it must give. The rows are filled by position with
// plain booleans, so a field moved or put in the middle would shift the expectations without a
// compile error.
struct ModeCase {
    const char* mode;
    bool zwgonly, anyusd, bothmode, usdmode, mixmode, pcentmode, usdcodes, bothnosplit;
};

// Needs no database, as the flags set in the test keep the pay point's switch and share out of it.
class CurrencyModes : public ::testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override { resetContext(); }
    void TearDown() override { resetContext(); }
};

TEST_P(CurrencyModes, SwitchesOfTheEmployee)
{
    const ModeCase& m = GetParam();
    Context& c = ctx();
    c.p7flag122 = QString::fromLatin1(m.mode);
    c.q1flag1 = c.q1flag57 = c.q1flag60 = c.q1flag25 = QStringLiteral("N");
    c.q1flag34 = QStringLiteral("Y");
    c.m1nstsal = 80;
    e162anynostra();
    EXPECT_EQ(c.zwgonly, m.zwgonly);
    EXPECT_EQ(c.anyusd, m.anyusd);
    EXPECT_EQ(c.bothmode, m.bothmode);
    EXPECT_EQ(c.usdmode, m.usdmode);
    EXPECT_EQ(c.mixmode, m.mixmode);
    EXPECT_EQ(c.pcentmode, m.pcentmode);
    EXPECT_EQ(c.usdcodes, m.usdcodes);
    EXPECT_EQ(c.bothnosplit, m.bothnosplit);
    EXPECT_FALSE(c.farmusd);
    EXPECT_FALSE(c.greyratepay);
    // Deriving the switches leaves the US$ salary in place in every mode of the table, "N"
    // included. It is d180payesalary that clears it later for a local-only employee.
    EXPECT_DOUBLE_EQ(c.m1nstsal, 80);
}

// In each row anyusd is the opposite of zwgonly. Modes "E" and "B" both give bothmode and differ
// in mixmode; "C" shares mixmode with "E" but adds pcentmode and usdcodes; "I" turns on anyusd and
// nothing else.
INSTANTIATE_TEST_SUITE_P(Table, CurrencyModes,
                         ::testing::Values(ModeCase{"N", true, false, false, false, false, false, false, false},
                                           ModeCase{"A", false, true, false, true, false, false, false, false},
                                           ModeCase{"E", false, true, true, false, true, false, false, true},
                                           ModeCase{"B", false, true, true, false, false, false, false, true},
                                           ModeCase{"C", false, true, false, false, true, true, true, false},
                                           ModeCase{"I", false, true, false, false, false, false, false, false}));

// Starts with the flags for pay point, split and grey rate at "N", so each test turns on just what
// it needs.
class CurrencySwitchesDb : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        clearPayEmployee();
        Context& c = ctx();
        c.m1number = QStringLiteral("00010");
        c.q1flag1 = c.q1flag57 = c.q1flag60 = c.q1flag25 = c.q1flag34 = QStringLiteral("N");
    }
    // selectnst is a QVariant so that a null can be stored as well as a letter; the share defaults
    // to 0, meaning none stored.
    void addPpt(const char* ppt, const QVariant& selectnst, double share = 0)
    {
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1selectnst, p1pcentsalary) values ('ABC', ?, ?, ?)"),
             {QString::fromLatin1(ppt), selectnst, share});
    }
};

TEST_F(CurrencySwitchesDb, PayPointWithoutUsdLeavesTheEmployeeLocalOnly)
{
    Context& c = ctx();
    addPpt("001", QStringLiteral("N"));
    addPpt("002", QVariant(QMetaType::fromType<QString>()));   // empty switch: US$ allowed
    c.q1flag1 = QStringLiteral("Y");
    for (const char* mode : {"A", "E", "C"}) {
        c.p7flag122 = QString::fromLatin1(mode);
        c.m1ppt = QStringLiteral("001");
        // Set again on each pass and before each pay point, because a pay point without US$ sets
        // it to 0.
        c.m1nstsal = 80;
        e162anynostra();
        EXPECT_EQ(c.p1selectnst, "N") << mode;
        EXPECT_DOUBLE_EQ(c.m1nstsal, 0) << mode;
        EXPECT_TRUE(c.zwgonly) << mode;
        EXPECT_FALSE(c.anyusd || c.bothmode || c.pcentmode) << mode;
        c.m1ppt = QStringLiteral("002");
        c.m1nstsal = 80;
        e162anynostra();
        EXPECT_EQ(c.p1selectnst, "Y") << mode;
        EXPECT_TRUE(c.anyusd) << mode;
        EXPECT_DOUBLE_EQ(c.m1nstsal, 80) << mode;
    }
    // A pay point the company does not have.
    c.m1ppt = QStringLiteral("009");
    e167usdinppt();
    // p1selectnst was "Y" from the last pass of the loop, so the "N" is set by this lookup and is
    // not a leftover.
    EXPECT_EQ(c.p1selectnst, "N");
}

// The share of each pay point is used once e00readppts has found one and set pctpptflag, so the
// load must come before the switches are derived. With the split on, bothnosplit is false,
// although plain mode "E" gives true.
TEST_F(CurrencySwitchesDb, SplitSalaryTakesThePayPointsShare)
{
    Context& c = ctx();
    addPpt("001", QStringLiteral("Y"), 40);
    addPpt("002", QStringLiteral("Y"), 0);
    c.p7flag122 = QStringLiteral("E");
    c.q1flag57 = QStringLiteral("Y");
    c.q1flag34 = QStringLiteral("Y");
    // The pay points' load finds the share of 40 and lets the switches take each one's share.
    ASSERT_TRUE(e00readppts());
    EXPECT_EQ(c.pctpptflag, QStringLiteral("Y"));
    c.m1ppt = QStringLiteral("001");
    e162anynostra();
    EXPECT_DOUBLE_EQ(c.p1pcentsalary, 40);
    EXPECT_TRUE(c.pptpcent);
    EXPECT_TRUE(c.usdcodes);
    EXPECT_FALSE(c.bothnosplit);
    c.m1ppt = QStringLiteral("002");   // no share stored: all in US$
    e162anynostra();
    // A stored 0 is read as 100, not as nothing in US$. pptpcent is then false, since there is no
    // real split.
    EXPECT_DOUBLE_EQ(c.p1pcentsalary, 100);
    EXPECT_FALSE(c.pptpcent);
}

// In mode "I" p7flag123 chooses the source of the US$ salary: "M" the stored 150, "P" the
// employee's own 25 % of the net 1000 = 250, and "B" the company's 30 % = 300.
TEST_F(CurrencySwitchesDb, UsdAccountAndDerivedUsdSalary)
{
    Context& c = ctx();
    exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1nstacnt, m1nstbank, m1nstbranch, m1nstsal, m1nstpcent) "
                        "values ('ABC', '00010', '7788', 3, 41, 150, 25)"));
    c.netsal = 1000;
    c.p7nstamt = 30;
    c.p7flag122 = QStringLiteral("I");
    // Starts at 0, so the 150 expected below has to come from the employee's row.
    c.m1nstsal = 0;
    c.p7flag123 = QStringLiteral("M");
    e164nostroamts();
    EXPECT_EQ(payemp().m1nstacnt, "7788");
    EXPECT_EQ(payemp().m1nstbank, 3);
    EXPECT_EQ(payemp().m1nstbranch, 41);
    EXPECT_EQ(c.m1nstpmethod, "C");   // empty: cash
    EXPECT_DOUBLE_EQ(c.m1nstsal, 150);
    c.p7flag123 = QStringLiteral("P");
    e164nostroamts();
    EXPECT_DOUBLE_EQ(c.m1nstpcent, 25);
    EXPECT_DOUBLE_EQ(c.m1nstsal, 250);
    c.p7flag123 = QStringLiteral("B");
    e164nostroamts();
    EXPECT_DOUBLE_EQ(c.m1nstpcent, 30);
    EXPECT_DOUBLE_EQ(c.m1nstsal, 300);
    // Percentage mode: the company's percentage of the net salary.
    c.p7flag122 = QStringLiteral("C");
    // Set by hand, because this test calls e164nostroamts without deriving the switches first. The
    // amount is 12.345 % of 1000 = 123.45.
    c.pcentmode = true;
    c.p7nstamt = 12.345;
    e164nostroamts();
    EXPECT_DOUBLE_EQ(c.m1nstsal, 123.45);
    // Other modes leave the US$ salary alone.
    c.pcentmode = false;
    c.p7flag122 = QStringLiteral("E");
    c.m1nstsal = 77;
    e164nostroamts();
    EXPECT_DOUBLE_EQ(c.m1nstsal, 77);
}

TEST_F(CurrencySwitchesDb, TwoSemesterYears)
{
    Context& c = ctx();
    for (int y = 2018; y <= 2026; ++y) {
        c.viewyear = y;
        e163twosem();
        // The years are a list and not a range: 2021 lies between them and is not a two-semester
        // year. The loop runs past both ends to catch a switch that is too wide.
        EXPECT_EQ(c.twosem, y == 2019 || y == 2020 || y == 2022 || y == 2023 || y == 2024) << y;
    }
}

// Tries one condition at a time: first the company's mode when there are no totals, then the kind
// of totals stored, then the zigused switch and the year.
TEST_F(CurrencySwitchesDb, OldLocalCurrencyIn2024)
{
    Context& c = ctx();
    c.yearupdates = 3;
    c.zigused = QStringLiteral("Y");
    c.p7flag122 = QStringLiteral("E");
    // No company totals at all, outside US$-only mode.
    e166zigflag();
    EXPECT_EQ(payrun().zigflag, "Y");
    c.p7flag122 = QStringLiteral("A");
    e166zigflag();
    EXPECT_EQ(payrun().zigflag, "N");
    // Only US$-only totals.
    addTotals(2024, 1, QStringLiteral("A"));
    e166zigflag();
    EXPECT_EQ(payrun().zigflag, "N");
    // A row does exist by now, but totals of a US$-only run do not count, so anyrows stays "N".
    EXPECT_EQ(c.anyrows, "N");
    // Totals in the local currency.
    addTotals(2024, 2, QStringLiteral("E"));
    e166zigflag();
    // The company's mode is still "A" here, so it is the stored total in mode "E" that turns the
    // flag on.
    EXPECT_EQ(payrun().zigflag, "Y");
    // Not without the year's ZiG switch, nor in another year.
    c.zigused = QStringLiteral("N");
    e166zigflag();
    EXPECT_EQ(payrun().zigflag, "N");
    // Put back to "Y" so that the final "N" is due to the year alone.
    c.zigused = QStringLiteral("Y");
    c.viewyear = 2025;
    e166zigflag();
    EXPECT_EQ(payrun().zigflag, "N");
}

} // namespace
