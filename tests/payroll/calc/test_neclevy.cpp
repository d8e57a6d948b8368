// The NEC levy and union dues: the levy rounding, the NEC-able pay of each currency case, caps,
// fixed amounts, the company paying all, short time, the commercial allowances, the council's
// cost of living, the unions in both currencies, the percentage deduction on the union basis and
// the banded contribution table.
#include "payroll/calc/neclevy.h"

#include "common/context.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"
#include "payrolltest.h"
#include "common/flagtexts.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

using qv::flagtext::Y;
using qv::flagtext::N;

// Fills the shared context and employee record by hand, runs f65necdedn and reads the levy bases,
// the levies and the union dues back from the employee record. SetUp gives a plain starting point
// in one currency, and each test changes just the settings it is about. The parameterised fixtures
// and the union fixture build on it, so they share that start. One allowance test uses the payroll
// test base instead, as its earnings are loaded from stored lines. The union percentage and the
// banded table have entry points of their own, tested at the end.
class NecLevy : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetContext();
        clearPayEmployee();
        // The context, the employee record and the run record outlive a single test, so the three
        // are reset before the settings are made.
        payrun() = PayRun{};
        // A ZWG-only commercial company with automatic NEC at 1.5 % each, no caps.
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2nec = QStringLiteral("Com");
        c.p7sector = QStringLiteral("Eng");
        // The currency mode is held twice, as this flag and as the booleans zwgonly, bothmode and
        // pcentmode. The tests set both by hand, so a test that changes the mode has to change the
        // flag and the booleans together.
        c.p7flag122 = N;
        c.zwgonly = true;
        c.c2autonec = Y;
        c.m1paynec = Y;
        c.c3crossrate = 1;
        c.necepcent = 1.5;
        c.neccpcent = 1.5;
        c.necfflag = QStringLiteral("P");
        c.m1days = 22;
        // Entry 92 gives the currency of the council levy and entry 94 that of the union dues: "N"
        // local, "Y" US$, "B" both.
        c.dednusd[92] = N;
        c.dednusd[94] = N;
        c.dednusd[125] = N;
        payemp().usdcalcmark = Y;
    }
    void TearDown() override { resetContext(); }
    // Returns the shared record itself, so values assigned through it are input to the next
    // calculation.
    PayEmployee& e() { return payemp(); }
    // Both currencies, mode "E", at 25 local units per US$, the council in both currencies.
    void bothCurrencies()
    {
        // Sets currencies only; the salaries m1salary (local) and m1nstsal (US$) are left to the
        // test. A test for a council paid purely in US$ overwrites entry 92 afterwards.
        Context& c = ctx();
        c.zwgonly = false;
        c.bothmode = true;
        c.p7flag122 = QStringLiteral("E");
        c.c3crossrate = 25;
        c.dednusd[92] = QStringLiteral("B");
    }
};

// A base, a rate in percent and the levy expected in whole cents.
struct LevyCase {
    double base, percent, expected;
};
class LevyRounding : public ::testing::TestWithParam<LevyCase> {};

// The limit lies slightly above the half cent: 1,000.34 at 1.5 % is 15.0051 and still gives 15.00,
// while 1,000.37 is 15.00555 and gives 15.01. The figures agree with taking 0.05 off the amount in
// cents before rounding: 1,500.51 becomes 1,500.46 and rounds to 1,500. A base or rate of 0 gives
// 0, not a negative cent.
TEST_P(LevyRounding, HalfCentGoesDown)
{
    const LevyCase& k = GetParam();
    EXPECT_DOUBLE_EQ(double(levyOf(k.base, k.percent)), k.expected) << k.base << " at " << k.percent;
}

INSTANTIATE_TEST_SUITE_P(Figures, LevyRounding,
                         ::testing::Values(LevyCase{1000.30, 1.5, 15.00}, LevyCase{1000.34, 1.5, 15.00},
                                           LevyCase{1000.37, 1.5, 15.01}, LevyCase{1000.00, 1.5, 15.00},
                                           LevyCase{1000.33, 1.5, 15.00}, LevyCase{1000.40, 1.5, 15.01},
                                           LevyCase{0, 1.5, 0}, LevyCase{2500, 0, 0}));

// The base is stored as it is, and both shares follow from it at 1.5 %. The US$ shares must be 0
// in a company that pays local money only.
TEST_F(NecLevy, ZwgLevyOnTheSalary)
{
    ctx().m1salary = 1000.37;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().necpay), 1000.37);
    EXPECT_DOUBLE_EQ(double(e().m2nece), 15.01);
    EXPECT_DOUBLE_EQ(double(e().m2necc), 15.01);
    EXPECT_DOUBLE_EQ(double(e().m2usdnece), 0.0);
    EXPECT_DOUBLE_EQ(double(e().m2usdnecc), 0.0);
    EXPECT_EQ(e().neccurr, N);
}

// A maximum for the salary the levy is worked on, and one for each share of the levy itself; 0
// means no maximum.
struct CapCase {
    double maxsal, maxnec;
    double employee, employer;
};
class NecCaps : public NecLevy, public ::testing::WithParamInterface<CapCase> {};

// The employer's rate is raised to 2 % so that a cap can hit one share alone. With 1,000 and 16,
// the salary of 2,000 counts as 1,000, giving 15.00 and 20.00; then only the employer's share is
// cut, to 16.00.
TEST_P(NecCaps, OnlyMaximaAboveZeroCap)
{
    const CapCase& k = GetParam();
    Context& c = ctx();
    c.m1salary = 2000;
    c.neccpcent = 2;
    c.necmaxsal = k.maxsal;
    c.necmax = k.maxnec;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2nece), k.employee);
    EXPECT_DOUBLE_EQ(double(e().m2necc), k.employer);
}

INSTANTIATE_TEST_SUITE_P(Maxima, NecCaps,
                         ::testing::Values(CapCase{0, 0, 30.00, 40.00}, CapCase{1000, 0, 15.00, 20.00},
                                           CapCase{0, 35, 30.00, 35.00}, CapCase{1000, 16, 15.00, 16.00}));

// The employee's 15.00 moves to the employer on top of his own 15.00.
TEST_F(NecLevy, CompanyPaysAll)
{
    ctx().m1salary = 1000;
    ctx().necallcompany = Y;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2nece), 0.0);
    EXPECT_DOUBLE_EQ(double(e().m2necc), 30.00);
}

// With a fixed amount the salary plays no part, or both shares would be 15.00. One figure serves
// for employee and employer, and a half cent goes down here as well: 12.345 is stored as 12.34.
TEST_F(NecLevy, FixedAmounts)
{
    Context& c = ctx();
    c.m1salary = 1000;
    c.necfflag = Y;   // by grade
    c.g1nece = 7.5;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2nece), 7.50);
    EXPECT_DOUBLE_EQ(double(e().m2necc), 7.50);
    c.necfflag = QStringLiteral("C");   // by company
    c.necfixedamt = 12.345;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2nece), 12.34);
    EXPECT_DOUBLE_EQ(double(e().m2necc), 12.34);
}

TEST_F(NecLevy, NoLevyWhenNotUsedOrNotPaid)
{
    ctx().m1salary = 1000;
    // Figures left from before, so that the zeros below show that the run clears them and does not
    // merely skip the levy.
    e().m2nece = e().m2necc = 99;
    ctx().c2autonec = QStringLiteral("Z");
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2nece), 0.0);
    EXPECT_DOUBLE_EQ(double(e().m2necc), 0.0);
    ctx().c2autonec = Y;
    ctx().m1paynec = N;
    e().m2nece = 99;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2nece), 0.0);
}

// With automatic levy "N" the amounts entered for the employee are kept and only rounded to cents;
// calculated ones would be 15.00 each. This differs from "Z" above, which clears them.
TEST_F(NecLevy, TypedAmountsStand)
{
    ctx().m1salary = 1000;
    ctx().c2autonec = N;
    e().m2nece = 12.345;
    e().m2necc = 20;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2nece), 12.34);
    EXPECT_DOUBLE_EQ(double(e().m2necc), 20.0);
}

// Pension 50 and NSSA 45 come off the salary, and back pay and leave pay are added, which gives
// 1,020.00 after the short time of 5. The argument is the cost of living: 300 counts only once
// neccola is "Y".
TEST_F(NecLevy, PensionNssaLeaveShortTimeAndCola)
{
    Context& c = ctx();
    c.m1salary = 1000;
    c.necdedsal = Y;
    c.q1flag62 = Y;
    e().m2pensione = 50;
    e().m2nssae = 45;
    e().leavepayamt = 100;
    e().zwgshortamt = 5;
    e().backpaysal = 20;
    f65necdedn(300);   // the council does not add its cost of living
    EXPECT_DOUBLE_EQ(double(e().necpay), 1000 + 20 - 95 + 100 - 5);
    c.neccola = Y;
    f65necdedn(300);
    EXPECT_DOUBLE_EQ(double(e().necpay), 1000 + 20 - 95 + 100 - 5 + 300);
    // Without a figure: the employee's lines of the council's cost-of-living code.
    c.neccolallow = 40;
    e().earnslots[1].code = 40;
    e().earnslots[1].amount = 120;
    e().earnslots[2].code = 41;
    e().earnslots[2].amount = 999;
    // Called without an argument, the calculation adds up the earnings slots whose code equals
    // neccolallow. Slot 1 with code 40 brings 120; the 999 under code 41 stays out.
    f65necdedn();
    EXPECT_DOUBLE_EQ(double(e().necpay), 1000 + 20 - 95 + 100 - 5 + 120);
    // A short time above the pay leaves nothing, never less.
    c.neccola = N;
    // The sum would be far below zero, so this shows that the base stops at 0 and no negative levy
    // arises.
    e().zwgshortamt = 5000;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().necpay), 0.0);
    EXPECT_DOUBLE_EQ(double(e().m2nece), 0.0);
}

// The same short time of 100 is ignored at first, then taken off for the farm council, whose name
// is matched without regard to case, and last for another council when the short days equal the
// paid days.
TEST_F(NecLevy, ShortTimeOnlyWhereTheCompanyDeductsIt)
{
    Context& c = ctx();
    c.m1salary = 1000;
    e().zwgshortamt = 100;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().necpay), 1000.0);
    c.c2nec = QStringLiteral("aGR");   // a farm council, in any letter case
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().necpay), 900.0);
    c.c2nec = QStringLiteral("Com");
    c.m1stime = c.m1days = 10;   // short time the whole period
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().necpay), 900.0);
}

// The maximum for allowances and the base expected from a salary of 1,000 with allowances of 200.
struct AllowCase {
    double maxallows, necpay;
};
class CommercialAllowances : public NecLevy, public ::testing::WithParamInterface<AllowCase> {};

// Here a maximum of 0 lets no allowance in, unlike the salary and levy maxima, where 0 means no
// limit. With 150 the allowances of 200 are cut to 150, and with 500 they count in full.
TEST_P(CommercialAllowances, CappedAtTheMaximum)
{
    Context& c = ctx();
    c.p7sector = QStringLiteral("Com");
    c.m1salary = 1000;
    c.necmaxallows = GetParam().maxallows;
    e().necearnmixed = 200;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().necpay), GetParam().necpay);
}

INSTANTIATE_TEST_SUITE_P(Maxima, CommercialAllowances,
                         ::testing::Values(AllowCase{0, 1000}, AllowCase{150, 1150}, AllowCase{500, 1200}));

// A commercial company paying both currencies at 25 ZWG to the US$, the council in both
// currencies at 1.5 %: the employee's NEC-able lines, loaded from his earnings as the run loads
// them, are a ZWG allowance of 400.00 and a US$ allowance of 20.00; a ZWG allowance of 1,000.00
// that the council does not levy stands beside them. The ZWG base is the ZWG salary 1,000.00 plus
// the ZWG line as it stands plus the US$ line at the cross rate:
//   1,000.00 + 400.00 + 20.00 x 25 = 1,900.00; levy 1.5 % = 28.50 each.
class CommercialAllowancesOfBothCurrencies : public paytest::PayrollTest {};

TEST_F(CommercialAllowancesOfBothCurrencies, ZwgLinesAsTheyStandAndUsdLinesAtTheCrossRate)
{
    addEmployee(QStringLiteral("00001"));
    Context& c = ctx();
    clearPayEmployee();
    c.m1days = 22;
    c.c2timehd = c.c2stimehd = QStringLiteral("D");
    // Each code gets a type and both flags first, so that codes 30 and 31 alone are levied and 31
    // alone is in US$. Code 32 thereby keeps its 1,000.00 out of the base.
    for (int code = 1; code < 300; ++code) {
        c.allowtypes[size_t(code)] = QStringLiteral("T");
        c.allowusd[size_t(code)] = N;
        c.allownecflag[size_t(code)] = N;
    }
    c.allownecflag[30] = Y;
    c.allownecflag[31] = Y;
    c.allowusd[31] = Y;
    addEarn(1, 30, 400);
    addEarn(2, 31, 20);
    addEarn(3, 32, 1000);
    c.seccom = true;
    c.p7sector = QStringLiteral("Com");
    c.c2nec = QStringLiteral("Com");
    c.bothmode = true;
    c.zwgonly = false;
    c.p7flag122 = QStringLiteral("E");
    c.c3crossrate = 25;
    c.dednusd[92] = QStringLiteral("B");
    c.c2autonec = Y;
    c.m1paynec = Y;
    c.necepcent = 1.5;
    c.neccpcent = 1.5;
    c.necfflag = QStringLiteral("P");
    // Well above the 900.00 of levied allowances, so the cap does not disturb the figures.
    c.necmaxallows = 5000;
    c.m1salary = 1000;
    c.m1nstsal = 100;
    // Must run before f65necdedn, since it loads the stored earnings lines into the employee
    // record, and after the code flags above, which sort them by currency and levy.
    f237storeallow();
    payemp().usdcalcmark = Y;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(payemp().necpay), 1900.0);
    EXPECT_DOUBLE_EQ(double(payemp().m2nece), 28.50);
    EXPECT_DOUBLE_EQ(double(payemp().m2necc), 28.50);
}

// The 200 would fit under the maximum of 500, but the sector is not "Com", so the salary alone is
// the base.
TEST_F(NecLevy, OtherSectorsAddNoAllowances)
{
    ctx().m1salary = 1000;
    ctx().necmaxallows = 500;
    e().necearnmixed = 200;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().necpay), 1000.0);
}

// The local salary is not lost: it is converted and joins the US$ base, and the levy is 410.00 at
// 1.5 % = 6.15 for each share. The local base and levy stay at 0.
TEST_F(NecLevy, CouncilPaidInUsdHasNoZwgLevy)
{
    bothCurrencies();
    Context& c = ctx();
    c.dednusd[92] = Y;
    c.q1flag57 = Y;
    c.m1salary = 2500;
    c.m1nstsal = 300;
    e().usdbackpaysal = 10;
    f65necdedn(0);
    EXPECT_EQ(e().neccurr, Y);
    EXPECT_DOUBLE_EQ(double(e().necpay), 0.0);
    EXPECT_DOUBLE_EQ(double(e().necusdpay), 410.0);   // 300 + 10 + 2,500 / 25
    EXPECT_DOUBLE_EQ(double(e().m2nece), 0.0);
    EXPECT_DOUBLE_EQ(double(e().m2usdnece), 6.15);
    EXPECT_DOUBLE_EQ(double(e().m2usdnecc), 6.15);
}

// Each salary is levied in its own currency without conversion. The US$ maximum of 2.50 cuts the
// 3.00 but leaves the local 30.00 as it is.
TEST_F(NecLevy, BothCurrenciesEachLevied)
{
    bothCurrencies();
    Context& c = ctx();
    c.q1flag25 = Y;
    c.m1salary = 2000;
    c.m1nstsal = 200;
    c.necmaxusd = 2.5;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().necpay), 2000.0);
    EXPECT_DOUBLE_EQ(double(e().necusdpay), 200.0);
    EXPECT_DOUBLE_EQ(double(e().m2nece), 30.00);
    EXPECT_DOUBLE_EQ(double(e().m2usdnece), 2.50);   // 3.00 capped
}

// The fixed amount is held in local money and divided by the rate: 250 / 25 = 10.00.
TEST_F(NecLevy, FixedCompanyAmountInUsdOnlyWhenDaysWerePaid)
{
    bothCurrencies();
    Context& c = ctx();
    c.q1flag57 = Y;
    c.necfflag = QStringLiteral("C");
    c.necfixedamt = 250;
    c.m1salary = 1000;
    c.m1nstsal = 100;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2usdnece), 10.00);
    EXPECT_DOUBLE_EQ(double(e().m2usdnecc), 10.00);
    // The record is cleared so that the 10.00 just calculated cannot be mistaken for a result of
    // the run without paid days; the mark has to be set again after that.
    clearPayEmployee();
    e().usdcalcmark = Y;
    c.m1days = 0;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2usdnece), 0.0);
    EXPECT_DOUBLE_EQ(double(e().m2usdnecc), 0.0);
    // Without a rate the fixed amount stays as it is (no division by zero).
    c.m1days = 22;
    c.c3crossrate = 0;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2usdnece), 250.0);
}

// p7nstamt is the US$ share in percent. Of the salary of 1,000, 70 % is turned into local money at
// 10, giving 7,000.00, and 30 % stays as 300.00 US$. Each part is then levied at 1.5 %.
TEST_F(NecLevy, PercentageModeSplitsTheSalary)
{
    Context& c = ctx();
    c.zwgonly = false;
    c.pcentmode = true;
    c.p7flag122 = QStringLiteral("C");
    c.p7nstamt = 30;
    c.c3crossrate = 10;
    c.dednusd[92] = QStringLiteral("B");
    c.m1salary = 1000;
    c.m1nstsal = 300;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().necpay), 7000.0);    // 70 % at 10
    EXPECT_DOUBLE_EQ(double(e().necusdpay), 300.0);  // 30 %
    EXPECT_DOUBLE_EQ(double(e().m2nece), 105.00);
    EXPECT_DOUBLE_EQ(double(e().m2usdnece), 4.50);
}

// The council's own rates replace the salary of 5,000 when the grade is in the wage table, and
// "a1" finds "A1" whatever the case. A wages company takes the minimum rate times normal time,
// 10.125 x 26 = 263.25; a salaries company takes the grade's minimum of 600. Back pay of 40 is
// added to either.
TEST_F(NecLevy, MiningCouncilRates)
{
    Context& c = ctx();
    c.secmin = true;
    c.p7sector = QStringLiteral("Min");
    c.necuserates = Y;
    c.q1flag73 = N;
    c.m1grade = QStringLiteral("    a1");
    c.necwagetable[1].grade = QStringLiteral("    A1");
    c.g1newmin = 10.125;
    c.g1necminimum = 600;
    c.c2normaltime = 26;
    c.m1salary = 5000;
    e().backpaysal = 40;
    c.c2sw = QStringLiteral("W");
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().necpay), 263.25 + 40);
    c.c2sw = QStringLiteral("S");
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().necpay), 640.0);
    // For a grade outside the table the full salary stands by itself: the back pay of 40 is not
    // added to the 5,100.
    c.m1grade = QStringLiteral("    b9");   // not a table grade: the full salary
    c.fullsalary = 5100;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().necpay), 5100.0);
}

// The employee's council is looked up among the slots in use, and the flag of the matching slot
// decides. "Min" sits in slot 2, so its "Y" wins over the "B" of deduction 92.
TEST_F(NecLevy, CurrencyOfTheEmployeesCouncilAmongThoseInUse)
{
    Context& c = ctx();
    c.zwgonly = false;
    c.bothmode = true;
    c.p7flag122 = QStringLiteral("E");
    c.necinuse = 2;
    c.necslot1 = QStringLiteral("Com");
    c.necslotnst1 = N;
    c.necslot2 = QStringLiteral("Min");
    c.necslotnst2 = Y;
    c.dednusd[92] = QStringLiteral("B");
    c.m1nec = QStringLiteral("Min");
    f65necdedn(0);
    EXPECT_EQ(e().neccurr, Y);
    // A council not in use takes the deduction's flag, not the one read for the last employee.
    c.m1nec = QStringLiteral("Oth");
    f65necdedn(0);
    EXPECT_EQ(e().neccurr, QStringLiteral("B"));
}

// ---- union dues ------------------------------------------------------------------------------

class UnionDues : public NecLevy {
protected:
    // The base SetUp has to come first, since it resets the context and would wipe the union
    // settings made here.
    void SetUp() override
    {
        NecLevy::SetUp();
        Context& c = ctx();
        c.c2f7 = Y;
        c.m1unionfl = Y;
        c.p7unionpcent = 1.5;
        c.q1unionbpcent = 2;
        c.m1salary = 1000.37;
    }
};

TEST_F(UnionDues, FirstUnionOnTheSalaryLessShortTime)
{
    ctx().q1flag76 = N;
    e().zwgshortamt = 0.07;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().necsalary), 1000.30);
    EXPECT_DOUBLE_EQ(double(e().m2union), 15.00);
    ctx().q1flag76 = Y;   // short time stays in
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2union), 15.01);
}

// The employee belongs to the second union, so its own rate of 2 % applies and the result goes to
// a separate field. The 9 left in the first union's field must be cleared, or he would pay both.
TEST_F(UnionDues, SecondUnion)
{
    ctx().q1flag75 = Y;
    e().m2whichunion = QStringLiteral("B");
    e().m2union = 9;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2zunionb), 20.01);   // 2,000.74 - 0.05
    EXPECT_DOUBLE_EQ(double(e().m2union), 0.0);
}

// The base is the rate times normal time, 40.0125 x 25 = 1,000.3125, rounded to 1,000.31 before
// the percentage. The salary of 1,000.37 would have given 15.01.
TEST_F(UnionDues, WagesCompanyOnTheRateForNormalTime)
{
    Context& c = ctx();
    c.c2sw = QStringLiteral("W");
    c.q1flag76 = Y;
    c.m1rate = 40.0125;
    c.c2normaltime = 25;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().necsalary), 1000.31);
    EXPECT_DOUBLE_EQ(double(e().m2union), 15.00);
}

// The two slots bring the base to 1,000.37 + 100 + 99.63 = 1,200.00. They carry no code and are
// not next to each other, so the sum has to run over the slots by amount.
TEST_F(UnionDues, GrossBasisAddsTheEarningsSlots)
{
    Context& c = ctx();
    c.zwgonly = false;
    c.bothmode = true;
    c.p7flag122 = QStringLiteral("B");
    c.q1flag76 = Y;
    c.necuseminwage = QStringLiteral("G");
    e().earnslots[1].amount = 100;
    e().earnslots[7].amount = 99.63;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2union), 18.00);   // 1,200.00 at 1.5 %
}

// With "B" each salary bears its own dues, 300 at 1.5 % being 4.50 US$. With "N" the US$ salary is
// converted instead, 300 x 25 = 7,500, and the dues are taken once, in local money, on 8,500.37.
TEST_F(UnionDues, UsdUnionInBothCurrencies)
{
    bothCurrencies();
    Context& c = ctx();
    c.q1flag76 = Y;
    c.dednusd[94] = QStringLiteral("B");
    c.m1nstsal = 300;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2union), 15.01);     // local salary only
    EXPECT_DOUBLE_EQ(double(e().m2usdunion), 4.50);
    c.dednusd[94] = N;                                 // local union on both salaries
    e().m2usdunion = 0;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2union), levyOf(1000.37 + 7500, 1.5));
    EXPECT_DOUBLE_EQ(double(e().m2usdunion), 0.0);
}

// An employee outside the union must lose amounts left in any of the four fields: both unions in
// both currencies.
TEST_F(UnionDues, NoUnionClearsTheDues)
{
    e().m2union = e().m2usdunion = e().m2zunionb = e().m2uunionb = 5;
    ctx().m1unionfl = N;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2union + e().m2usdunion + e().m2zunionb + e().m2uunionb), 0.0);
}

// The company's switch works differently from the employee's: with "N" here the run leaves the
// dues alone, so the 5 stays.
TEST_F(UnionDues, UnionSwitchOtherThanYOrZKeepsTheDues)
{
    e().m2union = 5;
    ctx().c2f7 = N;
    f65necdedn(0);
    EXPECT_DOUBLE_EQ(double(e().m2union), 5.0);
}

// ---- percentage deduction on the union basis and the banded table ---------------------------

TEST_F(NecLevy, PercentageDeductionOnTheUnionBasis)
{
    Context& c = ctx();
    c.dedncode = 60;
    c.dednpercent[60] = 5;
    c.m1salary = 1000;
    c.m1nstsal = 80;
    e().perfzwgpay = 150;
    // The arguments are overtime in local money and in US$. The deduction is taken on 1,000 +
    // 200.10, whereas the stored local base is 1,000 + 150 from perfzwgpay; the stored US$ base is
    // 80 + 20.
    f380unionpercent(200.10, 20);
    EXPECT_DOUBLE_EQ(double(e().dednwork), 60.00);   // 1,200.10 at 5 % = 60.005
    EXPECT_DOUBLE_EQ(double(e().unionzwgbase), 1150.0);
    EXPECT_DOUBLE_EQ(double(e().unionusdbase), 100.0);
    // Without arguments: the overtime rules' totals of the employee.
    e().perfpay = 400;
    e().perfusdzwg = 5;
    // Now perfpay and perfusdzwg take the place of the arguments: 1,400 at 5 % is 70.00, and the
    // US$ base is 80 + 5.
    f380unionpercent();
    EXPECT_DOUBLE_EQ(double(e().dednwork), 70.00);
    EXPECT_DOUBLE_EQ(double(e().unionusdbase), 85.0);
}

// A salary and the contribution of the band it falls in.
struct BandCase {
    double salary, contribution;
};
class NhifBands : public NecLevy, public ::testing::WithParamInterface<BandCase> {};

// The search stops at the first band whose upper limit reaches the salary, so 1,499 still pays 30
// and 1,500 pays 40. Above the last band the top amount of 320 holds, as for 20,000. The result is
// left in ctx().workamt, and the council levy fields are cleared.
TEST_P(NhifBands, FirstBandNotBelowTheSalary)
{
    ctx().m1salary = GetParam().salary;
    e().m2nece = e().m2necc = 9;
    k20nhifamt();
    EXPECT_DOUBLE_EQ(ctx().workamt, GetParam().contribution) << GetParam().salary;
    EXPECT_DOUBLE_EQ(double(e().m2nece + e().m2necc), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Bands, NhifBands,
                         ::testing::Values(BandCase{0, 0}, BandCase{999, 0}, BandCase{1000, 30}, BandCase{1499, 30},
                                           BandCase{1500, 40}, BandCase{2000, 60}, BandCase{2999, 60},
                                           BandCase{3000, 80}, BandCase{15000, 320}, BandCase{15999, 320},
                                           BandCase{20000, 320}));

// Checks single entries by index, so moving a band shows up here. Band 17 is the last one used in
// the figures above, from 15,000 to 15,999.
TEST_F(NecLevy, BandTable)
{
    k10kenyannhif();
    const PayRun& r = payrun();
    EXPECT_DOUBLE_EQ(double(r.nhiflower[17]), 15000.0);
    EXPECT_DOUBLE_EQ(double(r.nhifupper[17]), 15999.0);
    EXPECT_DOUBLE_EQ(double(r.nhifamount[16]), 300.0);
    EXPECT_DOUBLE_EQ(double(r.nhiflower[4]), 2000.0);
}

} // namespace
