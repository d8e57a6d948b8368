// Minimum wages by NEC sector: the sector's table in force at the pay date posted as grades,
// then the grade's minimum applied to a minimum-wage employee by the sector's rules.

#include "employees/sectorminimums.h"

#include "codes/sectorwages.h"
#include "common/paramrec.h"
#include "common/textfield.h"
#include "payroll/payrolltest.h"
#include "payroll/rules/payrules_basic.h"
#include "payroll/amounts.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

using paytest::kTol;

class MinimumWage : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addEmployee(QStringLiteral("00001"));
        commit();
        Context& c = ctx();
        c.c2sw = QStringLiteral("S");
        c.p7flag97 = QStringLiteral("S");
        c.c2normaltime = 22;
        c.m1days = 22;
        c.c2paid = QStringLiteral("M");
        c.c3crossrate = 1;
        c.changerates = QStringLiteral("Y");
        c.m1minwage = QStringLiteral("Y");
        c.q1flag42 = c.q1flag60 = c.q1flag61 = c.q1flag86 = c.q1flag25 = QStringLiteral("N");
        c.q1flag73 = QStringLiteral("Y");
        c.zwgonly = true;
    }

    // The sector's table at the pay date, posted as grades.
    void loadSector(const char* sector, const char* paydate)
    {
        Context& c = ctx();
        c.p7sector = QString::fromLatin1(sector);
        a38whichsector();
        c.c2paydate = QString::fromLatin1(paydate);
        runSectorLoader(c.p7sector);
        commit();
    }
    void bothCurrencies(double cross)
    {
        Context& c = ctx();
        c.p7flag122 = QStringLiteral("E");
        c.q1flag25 = QStringLiteral("Y");
        c.bothmode = true;
        c.zwgonly = false;
        c.anyusd = true;
        c.c3crossrate = cross;
    }
    void employeeOfGrade(const char* grade)
    {
        Context& c = ctx();
        c.m1grade = QString::fromLatin1(grade).rightJustified(6, QLatin1Char(' '));
        c.m1salary = c.m1rate = c.m1nstsal = c.m1nstrate = 0;
    }
};

struct SectorCase {
    const char* name;
    const char* sector;
    const char* paydate;
    const char* grade;
    double salary, rate;
};

class SectorMinimum : public MinimumWage, public ::testing::WithParamInterface<SectorCase> {};

// A ZWG-only salaried company: the grade's minimum of the table in force at the pay date.
TEST_P(SectorMinimum, ByPayDate)
{
    const SectorCase& k = GetParam();
    loadSector(k.sector, k.paydate);
    employeeOfGrade(k.grade);
    d80minwage();
    const Context& c = ctx();
    EXPECT_NEAR(c.m1salary, k.salary, kTol);
    EXPECT_NEAR(c.m1rate, k.rate, kTol);
    EXPECT_DOUBLE_EQ(c.m1nstsal, 0);
    EXPECT_FALSE(c.usdsalflag);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SectorMinimum,
    ::testing::Values(SectorCase{"MiningBefore", "Min", "30/06/2025", "1", 387.66, 17.6209},
                      SectorCase{"MiningFrom", "Min", "31/07/2025", "1", 391.39, 17.7904},
                      SectorCase{"MiningGrade13", "Min", "31/07/2025", "13", 907.77, 41.2623},
                      SectorCase{"FurnitureBefore", "Fur", "31/03/2025", "A", 80000, 3636.3636},
                      SectorCase{"FurnitureFrom", "Fur", "30/04/2025", "A", 234, 10.6364},
                      SectorCase{"Commercial", "Com", "31/08/2023", "1a", 265, 12.0454}),
    [](const ::testing::TestParamInfo<SectorCase>& i) { return std::string(i.param.name); });

// Mining in both currencies: the US$ part of the grade in US$, the rest converted at the cross
// rate, both pro rata to the days; the mining rates for overtime.
TEST_F(MinimumWage, MiningInBothCurrencies)
{
    Context& c = ctx();
    bothCurrencies(25);
    c.q1flag61 = QStringLiteral("Y");
    loadSector("Min", "31/07/2025");
    employeeOfGrade("1");
    d80minwage();
    // 391.39 of which US$ 266.14; ZWG (391.39 - 266.14) x 25 = 3,131.25
    EXPECT_NEAR(c.m1salary, 3131.25, kTol);
    EXPECT_NEAR(c.m1rate, 142.3295, kTol);
    EXPECT_NEAR(c.m1nstsal, 266.14, kTol);
    EXPECT_NEAR(c.m1nstrate, 12.0973, kTol);
    EXPECT_NEAR(c.minezwgrate, 142.3295, kTol);
    EXPECT_NEAR(c.mineusdrate, 12.0973, kTol);
    EXPECT_NEAR(c.fullsalary, 3131.25 + 6653.50, kTol);
    EXPECT_TRUE(c.usdsalflag);

    // half the days: both parts pro rata
    employeeOfGrade("1");
    c.m1days = 11;
    d80minwage();
    EXPECT_NEAR(c.m1nstsal, 133.07, kTol);
    EXPECT_NEAR(c.m1salary, 1565.62, kTol);
    EXPECT_NEAR(c.fullsalary, 1565.62 + 3326.75, kTol);

    // the table before July 2025
    loadSector("Min", "30/06/2025");
    employeeOfGrade("1");
    c.m1days = 22;
    d80minwage();
    EXPECT_NEAR(c.m1salary, 3101.25, kTol);   // (387.66 - 263.61) x 25
    EXPECT_NEAR(c.m1nstsal, 263.61, kTol);
}

TEST_F(MinimumWage, TextileSplitsTheGrade)
{
    Context& c = ctx();
    bothCurrencies(25);
    loadSector("Tex", "28/02/2025");
    employeeOfGrade("1");
    d80minwage();
    // monthly grade 1: US$ 82.80, and ZWG 101.20 at the cross rate
    EXPECT_NEAR(c.m1salary, 2530, kTol);
    EXPECT_NEAR(c.m1nstsal, 82.80, kTol);
    EXPECT_NEAR(c.fullsalary, 4600, kTol);
}

TEST_F(MinimumWage, FurnitureInBothCurrencies)
{
    Context& c = ctx();
    bothCurrencies(25);
    loadSector("Fur", "30/04/2025");
    employeeOfGrade("A");
    d80minwage();
    EXPECT_NEAR(c.m1salary, 234, kTol);
    EXPECT_NEAR(c.m1nstsal, 90, kTol);
    EXPECT_NEAR(c.m1nstrate, 4.0909, kTol);
    EXPECT_NEAR(c.fullsalary, 234 + 2250, kTol);
}

TEST_F(MinimumWage, InHouseRatesAndUnknownGradesLeaveThePayAlone)
{
    Context& c = ctx();
    loadSector("Min", "31/07/2025");
    employeeOfGrade("1");
    c.m1salary = 500;
    c.q1flag42 = QStringLiteral("Y");
    c.m1inhouse = QStringLiteral("I");
    exec(QStringLiteral("update QVGRADE set G1OURMIN = 3.5 where G1COMP = 'ABC' and G1GRADE = ?"), {c.m1grade});
    commit();
    dm().qvgradetbl.close();
    d80minwage();
    EXPECT_DOUBLE_EQ(c.m1salary, 500);
    EXPECT_DOUBLE_EQ(c.hperate, 3.5);

    c.q1flag42 = QStringLiteral("N");
    c.m1grade = QStringLiteral("    ZZ");
    c.bothmode = true;
    c.m1nstsal = 20;
    d80minwage();
    EXPECT_DOUBLE_EQ(c.m1salary, 500);
    EXPECT_TRUE(c.usdsalflag);
}

// No normal time in a large sector clears the pay instead of dividing by it.
TEST_F(MinimumWage, LargeSectorWithoutNormalTime)
{
    Context& c = ctx();
    c.secmin = c.sectorgroup = true;
    c.usdmin = 50;
    c.c2normaltime = 0;
    c.m1salary = 400;
    c.m1rate = 20;
    c.m1nstsal = 9;
    c.netsal = 300;
    d83mineminimum();
    EXPECT_DOUBLE_EQ(c.m1salary, 0);
    EXPECT_DOUBLE_EQ(c.m1rate, 0);
    EXPECT_DOUBLE_EQ(c.m1nstsal, 0);
    EXPECT_DOUBLE_EQ(c.m1nstrate, 0);
    EXPECT_DOUBLE_EQ(c.netsal, 0);
    // a negative ZWG remainder is floored at 0
    c.c2normaltime = 22;
    c.c2sw = QStringLiteral("W");
    c.m1rate = -5;
    d83mineminimum();
    EXPECT_DOUBLE_EQ(c.m1salary, 0);
    EXPECT_DOUBLE_EQ(c.m1nstsal, 50);
}

struct BasisCase {
    const char* basis;
    double normaltime;
    double newmin, minwage, usd, minwageday;
};

class BasisConversion : public MinimumWage, public ::testing::WithParamInterface<BasisCase> {};

TEST_P(BasisConversion, RatesAndPeriodSalaries)
{
    const BasisCase& b = GetParam();
    Context& c = ctx();
    c.p7flag97 = QString::fromLatin1(b.basis);
    c.c2normaltime = b.normaltime;
    c.g1newmin = 10.005;
    c.g1minwage = 9;
    c.g1usdportion = 4.4;
    d82minsw();
    EXPECT_NEAR(c.g1newmin, b.newmin, kTol);
    EXPECT_NEAR(c.g1minwage, b.minwage, kTol);
    EXPECT_NEAR(c.g1usdportion, b.usd, kTol);
    EXPECT_NEAR(c.minwageday, b.minwageday, kTol);
}

INSTANTIATE_TEST_SUITE_P(Table, BasisConversion,
                         ::testing::Values(BasisCase{"R", 22, 220.11, 198, 96.8, 0},   // rates times normal time, cents
                                           BasisCase{"S", 8, 10.005 / 8, 9, 0.55, 9.0 / 8},   // unrounded
                                           BasisCase{"S", 0, 0, 9, 4.4, 0}));

TEST_F(MinimumWage, SalariedCompanyWithRateGrades)
{
    Context& c = ctx();
    exec(QStringLiteral("insert into QVGRADE (G1COMP, G1GRADE, G1DESC, G1NEWMIN) values ('ABC', '    R1', 'Rate grade', 2.5)"));
    commit();
    c.p7sector = QStringLiteral("Con");
    a38whichsector();
    c.p7flag97 = QStringLiteral("R");
    c.m1grade = QStringLiteral("    R1");
    c.c2normaltime = 176;
    c.m1days = 176;
    d80minwage();
    EXPECT_NEAR(c.m1salary, 440, kTol);
    EXPECT_NEAR(c.m1rate, 2.5, kTol);
}

class FarmSplit : public MinimumWage {};

TEST_F(FarmSplit, FarmPaidInZwg)
{
    Context& c = ctx();
    c.secagr = true;
    c.farmzwg = true;
    c.c3crossrate = 25;
    c.usdmin = 40;
    c.m1salary = 100;
    c.m1days = 11;
    // not split: no US$ part; the salary at the cross rate, pro rata
    d81farmminimum();
    EXPECT_DOUBLE_EQ(c.m1nstsal, 0);
    EXPECT_FALSE(c.usdsalflag);
    EXPECT_NEAR(c.m1rate, 113.6364, kTol);
    EXPECT_NEAR(c.m1salary, 1250, kTol);
    // split in both currencies: the US$ minimum pro rata to the days
    c.bothmode = c.bothnosplit = true;
    c.zwgonly = false;
    c.m1salary = 100;
    d81farmminimum();
    EXPECT_NEAR(c.m1nstsal, 20, kTol);
    // excluded grade: the US$ minimum taken off the salary, not below 0
    c.g1exclude = QStringLiteral("Y");
    c.m1salary = 30;
    c.usdmode = true;
    d81farmminimum();
    EXPECT_DOUBLE_EQ(c.m1nstsal, 40);
    EXPECT_DOUBLE_EQ(c.m1salary, 0);
}

TEST_F(FarmSplit, FarmPaidInUsd)
{
    Context& c = ctx();
    c.secagr = true;
    c.farmzwg = false;
    c.q1flag57 = QStringLiteral("Y");
    c.q1flag60 = QStringLiteral("Y");
    c.usdmin = 5;
    c.m1days = 11;
    c.p7flag97 = QStringLiteral("R");
    c.m1rate = 3;
    c.m1salary = 66;
    d81farmminimum();
    EXPECT_DOUBLE_EQ(c.m1nstrate, 3);
    EXPECT_DOUBLE_EQ(c.m1nstsal, 38);   // 3 x 11 + 5
    EXPECT_DOUBLE_EQ(c.m1salary, 0);
    EXPECT_DOUBLE_EQ(c.m1rate, 0);
    c.p7flag97 = QStringLiteral("S");
    c.q1flag60 = QStringLiteral("N");
    c.g1newmin = 110;
    d81farmminimum();
    EXPECT_DOUBLE_EQ(c.m1nstrate, 5);
    EXPECT_DOUBLE_EQ(c.m1nstsal, 55);
    // horticulture and q1flag57 "N" leave the pay alone
    c.sechor = true;
    c.m1nstsal = 1;
    d81farmminimum();
    EXPECT_DOUBLE_EQ(c.m1nstsal, 1);
}

TEST_F(MinimumWage, MinimumWageCaption)
{
    Context& c = ctx();
    PlainTextField box;
    c.m1minwage = QStringLiteral("Y");
    d78minname(&box);
    EXPECT_EQ(box.text(), "Yes");
    c.m1minwage = QStringLiteral("N");
    d78minname(&box);
    EXPECT_EQ(box.text(), "No");
}

} // namespace
