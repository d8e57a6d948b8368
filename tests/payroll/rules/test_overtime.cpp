// Overtime and performance rates: the overtime-rated pay of the earnings slots, the pay base in
// both currencies (read by the pension rule), the in-house rate and the overtime rates.
#include "payroll/rules/overtime.h"

#include "payroll/payrolltest.h"
#include "payroll/rules/pensionlevy.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class Overtime : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetContext();
        clearPayEmployee();
        Context& c = ctx();
        c.c2sw = QStringLiteral("S");
        c.c2useperform = QStringLiteral("N");
        c.c2timehd = c.c2otimehd = QStringLiteral("D");
        c.c2hpday = 8;
        c.c2normaltime = 22;
        c.m1days = 22;
        c.p7flag122 = QStringLiteral("N");
        c.q1flag42 = c.q1flag36 = c.q1flag103 = c.q1flag79 = c.q1flag57 = QStringLiteral("N");
        c.dednusd[90] = QStringLiteral("N");
        c.c3crossrate = 25;
        for (int code : {5, 6, 7, 90, 93, 150, 151})
            c.allowtypes[size_t(code)] = QStringLiteral("T");
        for (size_t i = 0; i < c.allowusd.size(); ++i)
            c.allowusd[i] = QStringLiteral("N");
    }
    void TearDown() override { resetContext(); }

    static void slot(int i, int code, double amount, const char* keep = "N")
    {
        PayEmployee::EarnSlot& s = payemp().earnslots[size_t(i)];
        s.code = code;
        s.amount = amount;
        s.keep = QString::fromLatin1(keep);
    }
    static void bothCurrencies()
    {
        Context& c = ctx();
        c.p7flag122 = QStringLiteral("E");
        c.bothmode = true;
        c.zwgonly = false;
        c.anyusd = true;
    }
};

TEST_F(Overtime, CollectsTheOvertimeRatedPayOfTheSlots)
{
    Context& c = ctx();
    bothCurrencies();
    c.allowuseforrate[5] = QStringLiteral("Y");
    c.allowuseforrate[150] = QStringLiteral("Y");
    c.allowusd[150] = QStringLiteral("Y");
    c.allowtypes[7] = QStringLiteral("O");
    c.allowuseforrate[7] = QStringLiteral("Y");   // type "O" is never used for the rate
    c.q1servminecode = 151;
    c.q1flag103 = QStringLiteral("Y");
    c.c2useperform = QStringLiteral("P");
    slot(1, 5, 100);           // ZWG code used for the rate
    slot(2, 150, 10);          // US$ code used for the rate: 250 in ZWG
    slot(3, 6, 999);           // not used for the rate
    slot(4, 7, 55);
    slot(5, 90, 40);           // performance pay
    slot(6, 93, 60);
    slot(7, 151, 30);          // the mines' service allowance
    slot(8, 5, 77, "Y");       // a line kept for the run only
    d193performqamt();
    const PayEmployee& e = payemp();
    EXPECT_DOUBLE_EQ(e.perfusd, 10);
    EXPECT_DOUBLE_EQ(e.perfusdzwg, 250);
    EXPECT_DOUBLE_EQ(e.perfzwgsum, 230);
    EXPECT_DOUBLE_EQ(e.perfzwgpay, 230);
    EXPECT_DOUBLE_EQ(e.perfpay, 480);
    EXPECT_DOUBLE_EQ(e.perf93amt, 60);
    EXPECT_DOUBLE_EQ(e.perfamt, 0);

    // Performance pay not in use: codes 90 and 93 are left out; a company paying in US$ only
    // takes a US$ code as it stands.
    c.c2useperform = QStringLiteral("N");
    c.p7flag122 = QStringLiteral("A");
    d193performqamt();
    EXPECT_DOUBLE_EQ(e.perfusd, 0);
    EXPECT_DOUBLE_EQ(e.perfpay, 140);
    EXPECT_DOUBLE_EQ(e.perf93amt, 0);
}

struct UnitCase {
    const char* timehd;
    const char* otimehd;
    double hpday;
    double hperate;
};

class OvertimeUnits : public Overtime, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(OvertimeUnits, RatePerUnitOfOvertime)
{
    const UnitCase& u = GetParam();
    Context& c = ctx();
    c.c2timehd = QString::fromLatin1(u.timehd);
    c.c2otimehd = QString::fromLatin1(u.otimehd);
    c.c2hpday = u.hpday;
    c.m1salary = 2200;
    d193performqamt();
    d195performrate();
    EXPECT_DOUBLE_EQ(c.hperate, u.hperate);
    EXPECT_DOUBLE_EQ(payemp().penbase, 2200);
    EXPECT_DOUBLE_EQ(payemp().ratesave, c.m1rate);
}

INSTANTIATE_TEST_SUITE_P(Table, OvertimeUnits,
                         ::testing::Values(UnitCase{"D", "H", 8, 12.5},    // days to hours: divided
                                           UnitCase{"H", "D", 8, 800},     // hours to days: multiplied
                                           UnitCase{"D", "D", 8, 100},     // same unit
                                           UnitCase{"D", "H", 0, 100},     // no hours per day
                                           UnitCase{"D", "H", -2, 100}));

struct InHouseCase {
    const char* q1flag36;
    const char* netovertime;
    double hperate;
};

class SalariedRate : public Overtime, public ::testing::WithParamInterface<InHouseCase> {};

// A salaried employee's rate is the pay per day, less short time only under net overtime.
TEST_P(SalariedRate, NetOvertimeTakesShortTimeOff)
{
    const InHouseCase& k = GetParam();
    Context& c = ctx();
    c.m1salary = 2000;
    c.m1days = 20;
    c.m1stamt = 200;
    c.q1flag36 = QString::fromLatin1(k.q1flag36);
    c.p1netovertime = QString::fromLatin1(k.netovertime);
    payemp().perfpay = 200;
    d194overtimerates();
    EXPECT_DOUBLE_EQ(c.hperate, k.hperate);
    EXPECT_DOUBLE_EQ(payemp().prate, 2200);
}

INSTANTIATE_TEST_SUITE_P(Table, SalariedRate,
                         ::testing::Values(InHouseCase{"Y", "N", 100}, InHouseCase{"P", "Y", 100},
                                           InHouseCase{"P", "N", 110}, InHouseCase{"N", "Y", 110}));

TEST_F(Overtime, WagedRateAddsPerformanceServiceAndPerformancePerDay)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.c2sw = QStringLiteral("W");
    c.m1rate = 10;
    c.m1days = 22;
    e.perfamt = 44;            // 2 a day
    e.perfpay = 33;            // 1.5 a day
    e.servallow = 0.25;
    d194overtimerates();
    EXPECT_DOUBLE_EQ(e.perfdayrate, 1.5);
    EXPECT_DOUBLE_EQ(c.hperate, 11.5);   // performance pay in the rate only when in use
    c.c2useperform = QStringLiteral("P");
    c.q1flag103 = QStringLiteral("Y");
    d194overtimerates();
    EXPECT_DOUBLE_EQ(c.hperate, 13.75);
    EXPECT_DOUBLE_EQ(e.ratesave, 10);
}

TEST_F(Overtime, InHouseRatesByKind)
{
    Context& c = ctx();
    c.q1flag42 = QStringLiteral("Y");
    c.m1rate = 7;
    c.g1hortmin = 8;
    c.g1ourmin = 9;
    for (const auto& [kind, rate] : {std::pair{"A", 7.0}, {"H", 8.0}, {"I", 9.0}, {"", 9.0}}) {
        c.m1inhouse = QString::fromLatin1(kind);
        d194overtimerates();
        EXPECT_DOUBLE_EQ(c.hperate, rate) << kind;
    }
}

// Without days every rate per day is 0, never a division by zero.
TEST_F(Overtime, NoDaysGivesNoRates)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    bothCurrencies();
    c.m1days = 0;
    c.m1salary = 2500;
    c.m1nstsal = 100;
    c.c2useperform = QStringLiteral("Y");
    c.allowcode = 150;
    c.allowusd[150] = QStringLiteral("Y");
    e.perfpay = 50;
    e.perfamt = 20;
    d194overtimerates();
    EXPECT_DOUBLE_EQ(e.perfdayrate, 0);
    EXPECT_DOUBLE_EQ(e.usdotrate, 0);
    c.allowusd[150] = QStringLiteral("B");
    d194overtimerates();
    EXPECT_DOUBLE_EQ(e.usdotrate, 0);
    EXPECT_DOUBLE_EQ(e.zwgotrate, 0);
    clearPayEmployee();
    c.bothmode = false;
    c.p7flag122 = QStringLiteral("N");
    d194overtimerates();
    EXPECT_DOUBLE_EQ(c.hperate, 0);   // salaried
    c.c2sw = QStringLiteral("W");
    c.m1rate = 12;
    d194overtimerates();
    EXPECT_DOUBLE_EQ(c.hperate, 12);  // waged: the rate without the performance pay per day
    d200prate();
    EXPECT_DOUBLE_EQ(c.hperate, 0);
}

// The US$ overtime rate of a US$ code counts every amount once: the US$ salary and the US$
// codes' pay in US$, the ZWG salary and the other codes' pay converted to US$.
TEST_F(Overtime, UsdOvertimeRateCountsEachAmountOnce)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    bothCurrencies();
    c.allowusd[150] = QStringLiteral("Y");
    c.allowuseforrate[5] = c.allowuseforrate[150] = QStringLiteral("Y");
    c.m1salary = 2500;
    c.m1nstsal = 100;
    c.m1days = 10;
    slot(1, 150, 20);          // US$ 20 = ZWG 500
    slot(2, 5, 250);           // ZWG 250 = US$ 10
    d193performqamt();
    c.allowcode = 150;
    d195performrate();
    // (100 + 20) + (2500 + 250) / 25 = 230 over 10 days
    EXPECT_DOUBLE_EQ(e.usdotrate, 23);
    EXPECT_DOUBLE_EQ(e.zwgotrate, 0);
    // overtime in hours: per hour
    c.c2otimehd = QStringLiteral("H");
    d194overtimerates();
    EXPECT_DOUBLE_EQ(e.usdotrate, 2.875);

    // A ZWG code of a two-currency employee: the ZWG rate is the in-house rate.
    c.c2otimehd = QStringLiteral("D");
    c.allowcode = 5;
    d194overtimerates();
    EXPECT_DOUBLE_EQ(e.zwgotrate, c.hperate);
    EXPECT_DOUBLE_EQ(e.usdotrate, 0);
    // A code paid in both currencies: each rate from its own currency's pay.
    c.allowusd[7] = QStringLiteral("B");
    c.allowcode = 7;
    d194overtimerates();
    EXPECT_DOUBLE_EQ(e.usdotrate, 12);     // (100 + 20) / 10
    EXPECT_DOUBLE_EQ(e.zwgotrate, 275);    // (2500 + 250) / 10
    // US$ only: the in-house rate is the US$ overtime rate.
    c.bothmode = false;
    c.usdmode = true;
    d194overtimerates();
    EXPECT_DOUBLE_EQ(e.usdotrate, c.hperate);
}

TEST_F(Overtime, MiningRatesComeFromTheGrade)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.secmin = true;
    c.mineusdrate = 1.2;
    c.minezwgrate = 40;
    c.m1salary = 880;
    c.c2otimehd = QStringLiteral("H");
    c.allowcode = 6;
    c.allowusd[6] = QStringLiteral("B");
    d194overtimerates();
    EXPECT_DOUBLE_EQ(e.usdotrate, 1.2);    // converted only in two-currency mode
    EXPECT_DOUBLE_EQ(e.zwgotrate, 5);      // 40 a day, 8 hours a day
    bothCurrencies();
    d194overtimerates();
    EXPECT_DOUBLE_EQ(e.usdotrate, 0.15);
    c.allowusd[6] = QStringLiteral("N");
    d194overtimerates();
    EXPECT_DOUBLE_EQ(e.zwgotrate, c.hperate);
}

struct BaseCase {
    const char* name;
    const char* mode;          // "E" both currencies, "C" percentage, "N" ZWG only
    const char* flag90;
    const char* sw;
    const char* q1flag79;
    const char* p7flag41;
    double penbase, usdpenbase;
};

class PayBase : public Overtime, public ::testing::WithParamInterface<BaseCase> {};

TEST_P(PayBase, InBothCurrencies)
{
    const BaseCase& b = GetParam();
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.p7flag122 = QString::fromLatin1(b.mode);
    c.bothmode = c.p7flag122 == QLatin1String("E");
    c.pcentmode = c.p7flag122 == QLatin1String("C");
    c.dednusd[90] = QString::fromLatin1(b.flag90);
    c.c2sw = QString::fromLatin1(b.sw);
    c.q1flag79 = QString::fromLatin1(b.q1flag79);
    c.p7flag41 = QString::fromLatin1(b.p7flag41);
    c.q1flag25 = QStringLiteral("Y");
    c.allowusd[150] = QStringLiteral("Y");
    c.allowuseforrate[5] = c.allowuseforrate[150] = QStringLiteral("Y");
    c.m1salary = 2000;
    c.m1rate = 100;
    c.m1days = 20;
    c.c2normaltime = 22;
    c.m1nstsal = 80;
    c.m1nstrate = 4;
    c.m1stime = 1;
    c.m1stamt = 100;
    e.zwgnetsal = 1900;
    slot(1, 5, 250);
    slot(2, 150, 10);          // US$ 10 = ZWG 250
    d193performqamt();
    d195performrate();
    EXPECT_DOUBLE_EQ(double(e.penbase), b.penbase);
    EXPECT_DOUBLE_EQ(double(e.usdpenbase), b.usdpenbase);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PayBase,
    ::testing::Values(
        // ZWG only: salary + every overtime-rated pay, short time off only with p7flag41
        BaseCase{"zwg", "N", "N", "S", "N", "N", 2500, 0},
        BaseCase{"zwgshort", "N", "N", "S", "N", "Y", 2400, 0},
        BaseCase{"zwgwaged", "N", "N", "W", "Y", "N", 2700, 0},   // 100 x 22 + 500
        // both currencies, pension in ZWG: the US$ salary and pay converted in
        BaseCase{"bothzwg", "E", "N", "S", "N", "N", 2000 + 250 + 2000 + 250, 0},
        // both currencies, pension in US$: the ZWG base at the cross rate plus the US$ salary,
        // or for the rate-based waged base the US$ rate's pay plus the US$ codes' pay in US$
        BaseCase{"bothusd", "E", "Y", "S", "N", "N", 2250, 90 + 80},
        BaseCase{"bothusdwaged", "E", "Y", "W", "Y", "N", 2450, 98 + 88 + 10},
        // percentage mode: the ZWG part by the pension code's flag (the whole pay in ZWG for a ZWG code)
        BaseCase{"pcentB", "C", "B", "S", "N", "N", 1900 + 250, 0},
        BaseCase{"pcentY", "C", "Y", "S", "N", "N", 1900 + 250, 0},
        BaseCase{"pcentN", "C", "N", "S", "N", "N", 50000 + 250, 0}),
    [](const ::testing::TestParamInfo<BaseCase>& i) { return std::string(i.param.name); });

// The pension rule reads the pay base this rule leaves.
TEST_F(Overtime, PensionUsesThePayBase)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.m1salary = 1000;
    c.allowuseforrate[5] = QStringLiteral("Y");
    slot(1, 5, 234.5);
    c.c2autopension = c.m1penfl = QStringLiteral("Y");
    c.q1flag72 = QStringLiteral("Y");
    c.c2pense = 5;
    c.c2pensc = 0;
    c.zwgonly = true;
    c.empage = 40;
    e.penscheme = QStringLiteral("Y");
    d193performqamt();
    d195performrate();
    d191pension();
    EXPECT_DOUBLE_EQ(double(e.penbase), 1234.5);
    EXPECT_DOUBLE_EQ(double(e.m2pensione), 61.72);   // 6,172.5 to the even cent
}

TEST_F(Overtime, DailyPayRateForLeave)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.m1salary = 2000;
    c.m1days = 20;
    e.perfamt = 100;
    e.colaamount = 300;
    d200prate();
    EXPECT_DOUBLE_EQ(c.hperate, 105);
    c.q1flag26 = c.q1flag30 = QStringLiteral("Y");
    c.q1gcola = 40;
    d200prate();
    EXPECT_DOUBLE_EQ(e.prate, 2400);
    EXPECT_DOUBLE_EQ(c.hperate, 120);
}

class PerformanceEarnings : public paytest::PayrollTest {};

TEST_F(PerformanceEarnings, StoredCodes90And93)
{
    Context& c = ctx();
    addEmployee(QStringLiteral("00001"));
    addEmployee(QStringLiteral("00002"));
    addEarn(1, 90, 100.005);
    addEarn(2, 93, 50.25);
    addEarn(3, 5, 700);
    addEarn(1, 93, 999, 0, QStringLiteral("00002"));
    commit();
    c.c2useperform = QStringLiteral("Y");
    d206performamt();
    EXPECT_DOUBLE_EQ(payemp().perfamt, 150.25);   // an exact half cent goes down
    EXPECT_DOUBLE_EQ(payemp().perf93amt, 50.25);
    c.c2useperform = QStringLiteral("P");
    d206performamt();
    EXPECT_DOUBLE_EQ(payemp().perfamt, 0);
    EXPECT_DOUBLE_EQ(payemp().perf93amt, 0);
}

} // namespace
