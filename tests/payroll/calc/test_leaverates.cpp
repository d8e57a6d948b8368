// Leave: days per period, the company defaults, the leave rate in both currencies, the leave
// earned pro rata to the days worked and the currency of leave-pay lines.
#include "payroll/calc/leaverates.h"

#include "payroll/payrolltest.h"
#include "payroll/amounts.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

using paytest::kTol;

// Checks the leave routines by loading pay settings into the shared ctx(), calling one routine and
// reading what it leaves in ctx() and payemp(). The Leave fixture resets both before a test, so a
// test states just what differs from a salaried, monthly, ZWG-only employee with 22 days of 8
// hours. ProRataLeave adds database rows, because d213prorataleave also writes the leave earned to
// QVMONEY. Values from one call stay in place for the next, so the order of steps within a test
// matters.
class Leave : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetContext();
        clearPayEmployee();
        Context& c = ctx();
        c.c2sw = QStringLiteral("S");
        c.c2paid = QStringLiteral("M");
        c.c2leavewa = QStringLiteral("W");
        c.c2leavehd = c.c2timehd = c.c2stimehd = c.c2otimehd = QStringLiteral("D");
        c.c2hpday = 8;
        c.c2normaltime = 22;
        c.c2lvepp = 22;
        c.m1days = 22;
        c.m1normaldays = 22;
        c.p7flag122 = QStringLiteral("N");
        c.c3crossrate = 25;
        c.zwgonly = true;
    }
    void TearDown() override { resetContext(); }

    // Call it after SetUp, whose ZWG-only settings it overrides. The three fields change together
    // so that they agree with one another.
    static void bothCurrencies()
    {
        Context& c = ctx();
        c.p7flag122 = QStringLiteral("E");
        c.bothmode = true;
        c.zwgonly = false;
    }
};

struct DefaultCase {
    const char* paid;
    const char* basis;
    double lvepp, normaltime;
};

class LeaveDefaults : public Leave, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(LeaveDefaults, ForUnsetCompanyValues)
{
    const DefaultCase& d = GetParam();
    Context& c = ctx();
    c.c2paid = QString::fromLatin1(d.paid);
    c.c2leavewa = QString::fromLatin1(d.basis);
    // Zero is what counts as unset. SetUp gave all three a value, so without this line no default
    // would be applied.
    c.c2lvepp = c.c2normaltime = c.c2hpday = 0;
    d229defaults();
    EXPECT_DOUBLE_EQ(c.c2lvepp, d.lvepp);
    EXPECT_DOUBLE_EQ(c.c2normaltime, d.normaltime);
    EXPECT_DOUBLE_EQ(c.c2hpday, 8);
    // values that are set are kept
    c.c2lvepp = 1.5;
    c.c2normaltime = 3;
    c.c2hpday = 7.5;
    d229defaults();
    EXPECT_DOUBLE_EQ(c.c2lvepp, 1.5);
    EXPECT_DOUBLE_EQ(c.c2normaltime, 3);
    EXPECT_DOUBLE_EQ(c.c2hpday, 7.5);
}

// Normal time follows the pay frequency: 22 for "M", 10 for "F" and 5 for "W" and "B". Leave days
// follow the basis: an empty one, "A" or "B" gives 30, while "W" and "X" give 22, the same as the
// monthly normal time.
INSTANTIATE_TEST_SUITE_P(Table, LeaveDefaults,
                         ::testing::Values(DefaultCase{"M", "", 30, 22}, DefaultCase{"M", "W", 22, 22},
                                           DefaultCase{"M", "X", 22, 22}, DefaultCase{"F", "A", 30, 10},
                                           DefaultCase{"W", "B", 30, 5}, DefaultCase{"B", "", 30, 5}));

// A 2022 pay date with tax currency "U" splits the year: seven months up to 31 July and five from
// August, which add up to 12. Another year, currency "Z" or an empty date gives the whole 12.
TEST_F(Leave, MonthsOfTheHalfYear)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    for (const auto& [date, taxcurr, months] :
         std::initializer_list<std::tuple<const char*, const char*, int>>{{"31/07/2022", "U", 7}, {"31/08/2022", "U", 5},
                                                                         {"31/08/2022", "Z", 12}, {"31/08/2023", "U", 12},
                                                                         {"", "U", 12}}) {
        c.c2paydate = QString::fromLatin1(date);
        e.taxcurr = QString::fromLatin1(taxcurr);
        d229defaults();
        EXPECT_EQ(e.semmonths, months) << date << taxcurr;
    }
}

// Basis "W" takes the normal time, here 21; the other bases tried take calendar days by pay
// frequency: 30, 7 or 14. d223leavepp overwrites c2lvepp on each call, unlike d229defaults, which
// keeps a value already set.
TEST_F(Leave, DaysPerPeriod)
{
    Context& c = ctx();
    c.c2normaltime = 21;
    for (const auto& [basis, paid, days] : std::initializer_list<std::tuple<const char*, const char*, double>>{
             {"W", "M", 21}, {"A", "M", 30}, {"A", "W", 7}, {"X", "F", 14}, {"", "B", 14}}) {
        c.c2leavewa = QString::fromLatin1(basis);
        c.c2paid = QString::fromLatin1(paid);
        d223leavepp();
        EXPECT_DOUBLE_EQ(c.c2lvepp, days) << basis << paid;
    }
}

struct LeaveRateCase {
    const char* name;
    const char* sw;
    const char* basis;
    const char* leavehd;
    const char* timehd;
    double lvepp, normaldays, normaltime;
    double lrate, leavedays;
};

class LeaveRate : public Leave, public ::testing::WithParamInterface<LeaveRateCase> {};

// A ZWG salary of 2,200 (or a rate of 10) by basis and units.
TEST_P(LeaveRate, ByBasisAndUnits)
{
    const LeaveRateCase& r = GetParam();
    Context& c = ctx();
    c.c2sw = QString::fromLatin1(r.sw);
    c.c2leavewa = QString::fromLatin1(r.basis);
    c.c2leavehd = QString::fromLatin1(r.leavehd);
    c.c2timehd = QString::fromLatin1(r.timehd);
    c.c2lvepp = r.lvepp;
    c.m1normaldays = r.normaldays;
    c.c2normaltime = r.normaltime;
    // Salary and rate are both present in every case, so c2sw has to pick the right one.
    c.m1salary = 2200;
    c.m1rate = 10;
    d220lrate();
    EXPECT_NEAR(c.m1lrate, r.lrate, kTol);
    EXPECT_NEAR(payemp().leavedays, r.leavedays, kTol);
    EXPECT_NEAR(payemp().totlrate, r.lrate, kTol);
    EXPECT_DOUBLE_EQ(payemp().usdleaverate, 0);
}

// Normal days of 0 fall back to normal time, 2,200 / 20 = 110. Basis "A" divides by the leave days
// per period, 2,200 / 30 = 73.3333. Leave in hours divides the daily 100 by 8 hours, giving 12.5.
// In the salaried rows the number of days divided by comes back as leavedays.
INSTANTIATE_TEST_SUITE_P(
    Table, LeaveRate,
    ::testing::Values(LeaveRateCase{"normaldays", "S", "W", "D", "D", 22, 22, 22, 100, 22},
                      LeaveRateCase{"nonormaldays", "S", "W", "D", "D", 22, 0, 20, 110, 20},
                      LeaveRateCase{"basisA", "S", "A", "D", "D", 30, 22, 22, 73.3333, 30},
                      LeaveRateCase{"leaveinhours", "S", "W", "H", "D", 22, 22, 22, 12.5, 22},
                      // waged, leave in days, normal time in hours: per leave day
                      LeaveRateCase{"wagedX", "W", "X", "D", "H", 22, 22, 176, 80, 176},
                      LeaveRateCase{"wagedW", "W", "W", "D", "H", 22, 22, 176, 80, 22},
                      LeaveRateCase{"wagedB", "W", "B", "D", "H", 22, 22, 176, 640, 22}),
    [](const ::testing::TestParamInfo<LeaveRateCase>& i) { return std::string(i.param.name); });

TEST_F(Leave, PerformancePayNetSalaryAndCola)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.m1salary = 2000;
    c.m1normaldays = 20;
    e.perfpay = 100;
    e.perfamt = 60;
    e.perf93amt = 20;
    e.colaamount = 40;
    c.q1flag26 = QStringLiteral("Y");
    c.q1gcola = 5;
    d220lrate();
    EXPECT_DOUBLE_EQ(c.m1lrate, 108);   // (2,000 + 100 + 20 + 40) / 20
    // With this flag the whole perfamt of 60 replaces the 20 of perf93amt: (2,000 + 100 + 60 + 40)
    // / 20 = 110.
    c.p7flag50 = QStringLiteral("Y");
    d220lrate();
    EXPECT_DOUBLE_EQ(c.m1lrate, 110);   // code 90 counts too
    // The salary of 2,000 is still set, so a rate of 98 shows that netsal took its place: (1,800 +
    // 100 + 60) / 20. The cola amount of 40 is left out here.
    c.q1gcola = 0;
    c.netsal = 1800;
    c.q1flag36 = QStringLiteral("P");
    c.p1netovertime = QStringLiteral("Y");
    d220lrate();
    EXPECT_DOUBLE_EQ(c.m1lrate, 98);    // the net salary
}

struct CurrencyCase {
    const char* name;
    const char* q1flag34;
    bool usdcodes;
    double lrate, usdleaverate, totlrate;
};

class LeaveRateCurrency : public Leave, public ::testing::WithParamInterface<CurrencyCase> {};

// ZWG 2,500 and US$ 100 at 25 over 20 days.
TEST_P(LeaveRateCurrency, BothCurrencies)
{
    const CurrencyCase& k = GetParam();
    Context& c = ctx();
    bothCurrencies();
    c.q1flag34 = QString::fromLatin1(k.q1flag34);
    c.usdcodes = k.usdcodes;
    c.m1salary = 2500;
    c.m1nstsal = 100;
    c.m1normaldays = 20;
    d220lrate();
    EXPECT_NEAR(c.m1lrate, k.lrate, kTol);
    EXPECT_NEAR(payemp().usdleaverate, k.usdleaverate, kTol);
    EXPECT_NEAR(payemp().totlrate, k.totlrate, kTol);
}

// Worked over 20 days at 25: US$ only is (100 + 2,500 / 25) / 20 = 10; separate rates are 2,500 /
// 20 = 125 and 100 / 20 = 5; one ZWG rate is (2,500 + 100 x 25) / 20 = 250. However the day is
// split, totlrate is its whole worth in ZWG, 250.
INSTANTIATE_TEST_SUITE_P(
    Table, LeaveRateCurrency,
    ::testing::Values(
        // US$ only: no ZWG rate; the US$ salary plus the ZWG salary in US$
        CurrencyCase{"usdonly", "U", false, 0, 10, 250},
        // US$ codes: each currency's own rate
        CurrencyCase{"usdcodes", "N", true, 125, 5, 250},
        // otherwise one ZWG rate of both salaries
        CurrencyCase{"zwgrate", "N", false, 250, 0, 250}),
    [](const ::testing::TestParamInfo<CurrencyCase>& i) { return std::string(i.param.name); });

// p7nstamt is the US$ share in percent of a salary stated in US$. d220lrate stores that share, 40%
// of 1,000 = 400, in m1nstsal and turns the other 600 into ZWG. The US$ rate is 400 / 20 = 20 and
// the total 750 + 20 x 25 = 1,250.
TEST_F(Leave, PercentageModeSplitsTheSalary)
{
    Context& c = ctx();
    c.pcentmode = c.usdcodes = true;
    c.zwgonly = false;
    c.p7flag122 = QStringLiteral("C");
    c.p7nstamt = 40;
    c.m1salary = 1000;
    c.m1normaldays = 20;
    d220lrate();
    EXPECT_DOUBLE_EQ(c.m1nstsal, 400);
    EXPECT_DOUBLE_EQ(c.m1lrate, 750);              // 600 x 25 / 20
    EXPECT_DOUBLE_EQ(payemp().usdleaverate, 20);
    EXPECT_DOUBLE_EQ(payemp().totlrate, 1250);
    // a ZWG-only employee gets no US$ rate
    c.zwgonly = true;
    // Nothing is reset between the calls, so the US$ rate of 20 from the first one must be
    // cleared, not just left uncalculated.
    d220lrate();
    EXPECT_DOUBLE_EQ(payemp().usdleaverate, 0);
}

TEST_F(Leave, PercentageModeLeaveInUsdOnlyIsTheWholePay)
{
    // Leave paid in US$ only: a day is worth a day of his whole pay in US$ (US$ 1,000.00 over 20
    // days), not of its US$ share alone; there is no local rate.
    Context& c = ctx();
    c.pcentmode = c.usdcodes = true;
    c.zwgonly = false;
    c.p7flag122 = QStringLiteral("C");
    c.q1flag34 = QStringLiteral("U");
    c.p7nstamt = 40;
    c.m1salary = 1000;
    c.m1normaldays = 20;
    d220lrate();
    // The split into m1nstsal still happens, but it is not the base of the leave rate here: that
    // is 1,000 / 20 = 50, not 400 / 20 = 20.
    EXPECT_DOUBLE_EQ(c.m1nstsal, 400);
    EXPECT_DOUBLE_EQ(c.m1lrate, 0);
    EXPECT_DOUBLE_EQ(payemp().usdleaverate, 50);
    EXPECT_DOUBLE_EQ(payemp().totlrate, 1250);   // US$ 50.00 at 25
}

TEST_F(Leave, DaysAndRate)
{
    Context& c = ctx();
    c.m1salary = 2200;
    d190daysandrate();
    EXPECT_DOUBLE_EQ(c.hperate, 100);
    EXPECT_DOUBLE_EQ(c.m1lrate, 100);
    // no days: no daily rate, no leave rate
    c.m1days = 0;
    d190daysandrate();
    EXPECT_DOUBLE_EQ(c.hperate, 0);
    EXPECT_DOUBLE_EQ(c.m1lrate, 0);
}

struct LeaveLineCase {
    const char* type;
    bool usdcodes;
    const char* q1flag34;
    const char* mode;
    bool leaveline, leaveusd;
    const char* flag;          // lineusdflag afterwards ("-": left as it was)
};

class LeaveLine : public Leave, public ::testing::WithParamInterface<LeaveLineCase> {};

TEST_P(LeaveLine, Currency)
{
    const LeaveLineCase& l = GetParam();
    Context& c = ctx();
    c.allowcode = 8;
    c.allowtypes[8] = QString::fromLatin1(l.type);
    c.usdcodes = l.usdcodes;
    c.q1flag34 = QString::fromLatin1(l.q1flag34);
    c.p7flag122 = QString::fromLatin1(l.mode);
    // "-" is not a flag the routine sets, and both booleans start true, so the first row of the
    // table shows them being cleared.
    payemp().lineusdflag = QStringLiteral("-");
    payemp().leaveline = payemp().leaveusd = true;
    e181leavecode();
    EXPECT_EQ(payemp().leaveline, l.leaveline);
    EXPECT_EQ(payemp().leaveusd, l.leaveusd);
    EXPECT_EQ(payemp().lineusdflag, QString::fromLatin1(l.flag));
}

// Type "T" clears both booleans and leaves the flag alone. For the leave types "L" and "C", modes
// "A" and "N" give "N" even with US$ codes and q1flag34 "U". In modes "E" and "B", "U" gives "Y",
// US$ codes without it give "B", and neither gives "N".
INSTANTIATE_TEST_SUITE_P(Table, LeaveLine,
                         ::testing::Values(LeaveLineCase{"T", true, "U", "E", false, false, "-"},
                                           LeaveLineCase{"L", true, "N", "E", true, true, "B"},
                                           LeaveLineCase{"C", false, "U", "B", true, true, "Y"},
                                           LeaveLineCase{"L", false, "N", "E", true, false, "N"},
                                           LeaveLineCase{"L", true, "U", "A", true, false, "N"},
                                           LeaveLineCase{"C", true, "U", "N", true, false, "N"}));

// ---- leave earned this period -------------------------------------------------------------

class ProRataLeave : public paytest::PayrollTest {
protected:
    // The stored allowance of 1.5 differs from the 2.5 in lveallow and from the earned values
    // expected below, so a test can tell a rewritten row from an untouched one.
    void SetUp() override
    {
        PayrollTest::SetUp();
        addEmployee(QStringLiteral("00001"));
        insertRow(QStringLiteral("QVMONEY"), {{"M2COMP", QStringLiteral("ABC")}, {"M2NUMBER", QStringLiteral("00001")},
                                              {"M2LVEALLOW", 1.5}});
        commit();
        Context& c = ctx();
        c.c2leavewa = QStringLiteral("W");
        c.c2timehd = c.c2stimehd = QStringLiteral("D");
        c.c2hpday = 8;
        c.c2normaltime = 22;
        c.m1days = 22;
        c.m1normaldays = 22;
        c.lveallow = 2.5;
        c.c2f6 = c.c3finalfds = QStringLiteral("N");
    }
    // Reads the row of employee 00001 whatever m1number says, so a test about another employee can
    // check that this row was spared.
    double stored()
    {
        commit();
        return scalar(QStringLiteral("select M2LVEALLOW from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '00001'")).toDouble();
    }
};

struct ProRataCase {
    const char* name;
    const char* timehd;
    const char* stimehd;
    const char* basis;
    double days, normaltime, normaldays, stime, earned;
};

class ProRataLeaveCases : public ProRataLeave, public ::testing::WithParamInterface<ProRataCase> {};

TEST_P(ProRataLeaveCases, EarnedAndStored)
{
    const ProRataCase& p = GetParam();
    Context& c = ctx();
    c.c2timehd = QString::fromLatin1(p.timehd);
    c.c2stimehd = QString::fromLatin1(p.stimehd);
    c.c2leavewa = QString::fromLatin1(p.basis);
    c.m1days = p.days;
    c.c2normaltime = p.normaltime;
    c.m1normaldays = p.normaldays;
    c.m1stime = p.stime;
    d213prorataleave();
    EXPECT_NEAR(payemp().m2lveallow, p.earned, kTol);
    EXPECT_NEAR(stored(), p.earned, kTol);
}

// Short time is brought to the unit of normal time before it is taken off: 32 hours / 8 = 4 days,
// or 4 days x 8 = 32 hours, and (176 - 32) / 176 is the same fraction as 18 / 22. Over 20 normal
// days it is 2.5 x 18 / 20 = 2.25; with none set, 2.5 x 11 / 22 = 1.25.
INSTANTIATE_TEST_SUITE_P(
    Table, ProRataLeaveCases,
    ::testing::Values(
        // 2.5 x 18 / 22 = 2.045
        ProRataCase{"days", "D", "D", "W", 22, 22, 22, 4, 2.045},
        // 32 hours of short time are 4 days
        ProRataCase{"shorthours", "D", "H", "W", 22, 22, 22, 32, 2.045},
        // normal time in hours: 4 days of short time are 32 hours
        ProRataCase{"normalhours", "H", "D", "X", 176, 176, 22, 4, 2.045},
        ProRataCase{"hourshours", "H", "H", "X", 176, 176, 22, 32, 2.045},
        // basis "A" or "W" with normal days: over the normal days
        ProRataCase{"normaldaysA", "D", "D", "A", 22, 22, 20, 4, 2.25},
        ProRataCase{"normaldaysX", "D", "D", "X", 22, 22, 20, 4, 2.045},
        ProRataCase{"nonormaldays", "D", "D", "W", 11, 22, 0, 0, 1.25}),
    [](const ::testing::TestParamInfo<ProRataCase>& i) { return std::string(i.param.name); });

// The leave earned is still worked out in a final run, so payemp() holds 2.045 while the table
// keeps 1.5. Either flag alone holds back the write, which is why the first is set back to "N"
// before the second is tried.
TEST_F(ProRataLeave, NotWrittenInBonusOrFinalRuns)
{
    Context& c = ctx();
    c.m1stime = 4;
    c.c3finalfds = QStringLiteral("Y");
    d213prorataleave();
    EXPECT_NEAR(payemp().m2lveallow, 2.045, kTol);
    EXPECT_DOUBLE_EQ(stored(), 1.5);
    c.c3finalfds = QStringLiteral("N");
    c.c2f6 = QStringLiteral("Y");
    d213prorataleave();
    EXPECT_DOUBLE_EQ(stored(), 1.5);
    // no normal time: the stored value stays
    c.c2f6 = QStringLiteral("N");
    // Without normal time there is nothing to divide by. payemp() then gets the 1.5 of the row,
    // not the 2.5 of lveallow or the 2.045 of the first call.
    c.c2normaltime = 0;
    d213prorataleave();
    EXPECT_DOUBLE_EQ(payemp().m2lveallow, 1.5);
    EXPECT_DOUBLE_EQ(stored(), 1.5);
}

TEST_F(ProRataLeave, EmployeeWithoutMoneyRow)
{
    Context& c = ctx();
    addEmployee(QStringLiteral("00002"));
    commit();
    // m1number decides whose leave is worked out. With 22 of 22 days this employee earns the whole
    // 2.5, and having no QVMONEY row to hold it must not raise a dialog.
    c.m1number = QStringLiteral("00002");
    d213prorataleave();
    EXPECT_DOUBLE_EQ(payemp().m2lveallow, 2.5);
    EXPECT_TRUE(dialogs->entries().empty());
    EXPECT_DOUBLE_EQ(stored(), 1.5);   // the other employee's row is untouched
}

} // namespace
