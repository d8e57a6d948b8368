// The old pay run's earnings step: the quantities of a slot rounded by its code, the slots that never
// reach the payslip, the payslip lines and their overflow into "Other Income", the per-code control
// totals, and a percentage split that cannot take a code above 180.
#include "payrolltest.h"

#include "payroll/oldpay/oldpaygen.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payroll/amounts.h"

#include <cmath>

using namespace qv;
using namespace qv::oldpay;

namespace {

using paytest::centsOf;

class OldPayEarnTest : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        resetOldRun();
        Context& c = ctx();
        c.c2comp = "ABC";
        c.c3finalfds = "N";
        c.c2f6 = "N";
        c.c2pdaysleft = 5;
        c.taxcurrency = "Z";
        c.p7flag4 = c.p7flag12 = c.p7flag81 = c.p7flag82 = "N";
        c.p7flag119 = "N";
        c.p7flag62 = "N";
        c.p7flag68 = "B";
        c.q1flag57 = c.q1flag25 = c.q1flag34 = "N";
        c.zwgonly = true;
        c.bothmode = c.pcentmode = c.usdmode = c.greyratepay = false;
        for (int code = 1; code <= 30; ++code) {
            c.allowtypes[size_t(code)] = "T";
            c.allowusd[size_t(code)] = "N";
            c.allowdesc[size_t(code)] = QStringLiteral("Allowance %1").arg(code);
            c.allowshort[size_t(code)] = QStringLiteral("Allowance number %1").arg(code);
        }
        c.allowtypes[101] = c.allowtypes[102] = "T";
        OldPayRun& r = oldrun();
        r.pptcodes = QStringList{QString(), "  1", "999"};
        r.pptindex = 1;
        r.totalpptindex = 2;
        r.codetotals.assign(3, OldPayRun::CodeTotals{});
        payemp().earnslots = {};
    }
    static void slot(int i, int code, double amount, double qty = 0)
    {
        PayEmployee::EarnSlot& s = payemp().earnslots[size_t(i)];
        s = PayEmployee::EarnSlot{};
        s.code = code;
        s.amount = amount;
        s.quantity = qty;
    }
};

} // namespace

TEST(OldPayEarn, WhereALineGoes)
{
    struct Case {
        int lines;
        const char* type;
        bool rule;
        int index;
        bool other;
    } cases[] = {
        {0, "B", false, 1, false},  {9, "B", true, 10, false},  {10, "B", true, 10, true},
        {10, "B", false, 10, true}, // past the room: into the last line, never past the list
        {10, "T", true, 10, true},  {10, "T", false, 11, false}, {19, "T", false, 20, false}, {20, "T", false, 20, true},
    };
    for (const Case& k : cases) {
        const LinePlace p = allowLinePlace(k.lines, k.type, k.rule);
        EXPECT_EQ(p.index, k.index) << k.lines << " " << k.type << " " << k.rule;
        EXPECT_EQ(p.otherincome, k.other) << k.lines << " " << k.type << " " << k.rule;
    }
}

TEST_F(OldPayEarnTest, SlotsLinesAndControlTotals)
{
    slot(1, 8, 100, 2.3456);
    slot(2, 9, 50, 2.3456);
    slot(3, 101, 70);
    slot(4, 102, 80);
    slot(5, 12, 33.333);
    earningslots();
    const PayEmployee& e = payemp();
    EXPECT_DOUBLE_EQ(e.earnslots[1].quantity, 2.346);
    EXPECT_DOUBLE_EQ(e.earnslots[2].quantity, 2.35);
    EXPECT_EQ(e.earnslots[3].code, 0) << "code 101 dropped";
    EXPECT_EQ(e.earnslots[4].code, 0) << "code 102 dropped";
    const OldWork& w = oldwork();
    ASSERT_EQ(w.linecount, 3);
    EXPECT_EQ(w.lines[1].code, 8);
    EXPECT_EQ(w.lines[2].code, 9);
    EXPECT_EQ(w.lines[3].code, 12);
    EXPECT_EQ(centsOf(w.lines[3].amount), 3333);
    EXPECT_EQ(w.lines[3].shortdesc.size(), 12);
    EXPECT_EQ(centsOf(w.t1allows), 10000 + 5000 + 3333);
    const OldPayRun& r = oldrun();
    for (int place : {1, 2}) {
        EXPECT_EQ(centsOf(r.codetotals[size_t(place)].amount[8]), 10000);
        EXPECT_EQ(r.codetotals[size_t(place)].count[12], 1);
        EXPECT_EQ(centsOf(r.codetotals[size_t(place)].amount[101]), 0);
    }
}

TEST_F(OldPayEarnTest, AnEleventhLineIsOtherIncome)
{
    Context& c = ctx();
    c.p7flag62 = "Y";
    for (int i = 1; i <= 11; ++i)
        slot(i, i + 10, 10 * i);
    earningslots();
    const OldWork& w = oldwork();
    EXPECT_EQ(w.linecount, 10);
    EXPECT_EQ(w.lines[10].desc, qv::oldpay::kOtherIncome);
    EXPECT_EQ(centsOf(w.lines[10].amount), 10000 + 11000);
    EXPECT_EQ(centsOf(w.t1allows), 100 * 10 * 66) << "every slot paid once";
    // Its control totals stay under its own code.
    EXPECT_EQ(centsOf(oldrun().codetotals[1].amount[21]), 11000);
}

TEST_F(OldPayEarnTest, PercentSplitRefusesCodesAbove180)
{
    Context& c = ctx();
    c.zwgonly = false;
    c.pcentmode = true;
    c.p7nstamt = 40;
    c.c3crossrate = 25;
    c.allowtypes[190] = "T";
    c.allowusd[190] = "N";
    slot(1, 190, 100);
    EXPECT_THROW(earningslots(), std::runtime_error);
}

// The time worked with the leave taken: in the leave rate's unit converted by the hours of a day,
// to the cent; none in a final FDS run.
TEST(OldPayNetTime, LeaveInTheUnitOfTheTimeWorked)
{
    struct Case {
        const char* what;
        double nettime, leave;
        const char *leaveunit, *timeunit;
        double hpday;
        bool finalfds;
        double expected;
    } cases[] = {
        {"same unit", 18, 2, "D", "D", 8, false, 20},
        {"leave in days, time in hours", 144, 2, "D", "H", 8, false, 160},
        {"leave in hours, time in days", 18, 12, "H", "D", 8, false, 19.5},
        {"leave in hours, time in days, to the cent", 18, 1, "H", "D", 3, false, 18.33},
        {"no hours of a day: the leave as it stands", 18, 2, "D", "H", 0, false, 20},
        {"final FDS", 18, 2, "D", "D", 8, true, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(centsOf(netTimeWithLeave(k.nettime, k.leave, k.leaveunit, k.timeunit, k.hpday, k.finalfds)),
                  std::llround(k.expected * 100))
            << k.what;
}

// The earnings step's days: the leave taken joins the time worked in the employee's register.
TEST_F(OldPayEarnTest, NetTimeTakesTheLeaveInItsUnit)
{
    Context& c = ctx();
    c.m1days = 20;
    c.c2leavehd = "D";
    c.c2timehd = "H";
    c.c2hpday = 8;
    payemp().m2lvetaken = 0;
    slot(1, 21, 300, 2);
    c.allowtypes[21] = "I";   // its quantity is leave taken
    earningslots();
    EXPECT_DOUBLE_EQ(payemp().m2lvetaken, 2.0);
    EXPECT_DOUBLE_EQ(c.m1nettime, double(oldwork().nettime) + 16.0) << "two days of leave are 16 hours";
}

// The earnings step walks the slots in a run for the current period only; a run for an updated
// period (call mode "P") leaves them to the records of that period.
TEST_F(OldPayEarnTest, TheSlotWalkOnlyForTheCurrentPeriod)
{
    Context& c = ctx();
    c.m1number = "00001";
    c.m1current = "Y";
    c.m1salary = 1000;
    c.m1days = 22;
    for (const char* mode : {"P", "C"}) {
        SCOPED_TRACE(mode);
        oldwork() = OldWork{};
        oldrun().callmode = mode;
        slot(1, 12, 500);
        earnings();
        EXPECT_EQ(oldwork().linecount, QLatin1String(mode) == QLatin1String("C") ? 1 : 0);
        EXPECT_EQ(centsOf(oldwork().t1allows), QLatin1String(mode) == QLatin1String("C") ? 50000 : 0);
    }
}

// The tax-free bonus of the period from the bonus the earnings step gathered: the year's limit less
// what earlier periods took, the rest taxable and taxed at the margin as irregular income.
TEST_F(OldPayEarnTest, BonusWorkingOfThePeriod)
{
    Context& c = ctx();
    c.allowtypes[20] = "X";
    c.periodmode = "N";
    paygen().usdpaye = "N";
    paygen().mixedyear = "N";
    oldrun().forecastyear = "Y";
    c.taxfreebonus = 1234;
    struct Case {
        const char* what;
        int year;
        double bonus, earlier;
        double ytaxfree, ctaxfree, ctbonus, irregular;
    } cases[] = {
        {"2022: 600,000 with none earlier", 2022, 600000, 0, 0, 500000, 100000, 100000},
        {"2022: 200,000 earlier", 2022, 600000, 200000, 200000, 300000, 300000, 300000},
        {"2021: below the limit", 2021, 50000, 0, 0, 50000, 0, 0},
        {"2025: the table's amount", 2025, 2000, 1000, 1000, 234, 1766, 1766},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        oldwork() = OldWork{};
        c.c2taxyear = k.year;
        oldwork().ytda.yearlocalbonus = k.earlier;
        slot(1, 20, k.bonus);
        earningslots();
        bonusworking();
        const BonusWork& b = oldwork().bonus;
        EXPECT_EQ(centsOf(oldwork().p2bonus), std::llround(k.bonus * 100));
        EXPECT_EQ(centsOf(b.ytaxfree), std::llround(k.ytaxfree * 100));
        EXPECT_EQ(centsOf(b.ctaxfree), std::llround(k.ctaxfree * 100));
        EXPECT_EQ(centsOf(b.ctbonus), std::llround(k.ctbonus * 100));
        EXPECT_EQ(centsOf(b.irregular), std::llround(k.irregular * 100));
    }
}

// A mixed year taxed in US$: the year's limit shared out over this period's bonuses, then over the
// bonuses of earlier periods without US$ use, latest first, until it is used up.
TEST_F(OldPayEarnTest, MixedBonusSharesTheLimitOut)
{
    Context& c = ctx();
    c.c2taxyear = 2022;
    c.periodmode = "E";
    c.taxcurrency = "U";
    c.zwgonly = false;
    c.bothmode = true;
    paygen().usdpaye = "Y";
    paygen().mixedyear = "Y";
    oldrun().forecastyear = "Y";
    c.yearupdates = 3;
    c.periodcurrency[1] = "N";
    c.periodcurrency[2] = "E";
    c.periodcurrency[3] = "E";
    PayEmployee& e = payemp();
    e.usdperiod[1] = e.usdperiod[2] = "N";
    e.usdperiod[3] = "Y";   // a period with US$ use takes nothing
    OldWork& w = oldwork();
    w.t1usdbonus = 300;
    w.localbonus = 100;
    w.ytda.periodlocalbonus[1] = 5000;
    w.ytda.periodlocalbonus[2] = 200;
    w.ytda.periodusdbonus[2] = 200;
    w.ytda.periodusdbonus[3] = 999;
    w.ytda.yearlocalbonus = 5200;
    w.ytda.yearusdbonus = 1199;
    mixedbonus();
    const BonusWork& b = w.bonus;
    EXPECT_EQ(centsOf(b.limits.taxfreebonus), 70000) << "US$ 700 in a two-currency period taxed in US$";
    EXPECT_EQ(centsOf(b.periodfreeusd), 30000);
    EXPECT_EQ(centsOf(b.periodfreelocal), 10000);
    // period 2: 300 left over 200 + 200, shared half and half
    EXPECT_EQ(centsOf(b.utaxfree()), 15000);
    EXPECT_EQ(centsOf(b.ztaxfree()), 15000);
    EXPECT_EQ(centsOf(b.used), 70000) << "period 1 finds the limit used up";
}

// Without a forecast the year's tax-free bonus left is divided between this period's local and US$
// bonus by their shares; with no bonus in the period nothing is divided.
TEST_F(OldPayEarnTest, BonusCurrencySplitWithoutAForecast)
{
    Context& c = ctx();
    c.c2taxyear = 2022;
    c.periodmode = "E";
    c.taxcurrency = "U";
    c.c2pdaysleft = 4;
    paygen().usdpaye = "Y";
    oldrun().forecastyear = "N";
    struct Case {
        double local, usd, firstlocal, firstusd;
    } cases[] = {{600, 400, 120, 80}, {0, 0, 0, 0}, {300, 0, 200, 0}};
    for (const Case& k : cases) {
        oldwork() = OldWork{};
        OldWork& w = oldwork();
        w.localbonus = k.local;
        w.t1usdbonus = k.usd;
        w.ytda.earlierlocalbonus = 500;   // with this period's, past the limit of US$ 700
        qv::oldpay::bonuslimits();
        w.bonus.ytaxfree = 500;           // tax-free already: 200 of the limit left
        qv::oldpay::bonuscurrencysplit();
        EXPECT_EQ(centsOf(w.bonus.firstlocal), std::llround(k.firstlocal * 100)) << k.local << "/" << k.usd;
        EXPECT_EQ(centsOf(w.bonus.firstusd), std::llround(k.firstusd * 100)) << k.local << "/" << k.usd;
        EXPECT_EQ(centsOf(w.bonus.periodfreeusd), centsOf(w.bonus.firstusd));
        EXPECT_EQ(centsOf(w.bonus.ztaxfree() + w.bonus.utaxfree()), std::llround((k.firstlocal + k.firstusd) * 100));
    }
}

// A mixed year taxed in US$ with the limits' percentages: the earlier periods' tax-free bonus is
// both the year's tax-free bonus and the first tax-free parts; the taxable income loses it once.
TEST_F(OldPayEarnTest, EarlierTaxFreeBonusComesOffTheTaxableOnce)
{
    Context& c = ctx();
    c.c2taxyear = 2022;
    c.periodmode = "E";
    c.taxcurrency = "U";
    c.zwgonly = false;
    c.bothmode = true;
    c.q1flag67 = "Y";
    c.yearupdates = 1;
    c.periodcurrency[1] = "E";
    c.periodfinalfds[1] = "N";
    paygen().usdpaye = "Y";
    paygen().mixedyear = "Y";
    oldrun().usdpaid = "Y";
    oldrun().forecastyear = "Y";
    OldWork& w = oldwork();
    w.ytda.periodlocalbonus[1] = 200;
    w.ytda.periodusdbonus[1] = 100;
    w.ytda.yearlocalbonus = 200;
    w.ytda.yearusdbonus = 100;
    bonusworking();
    EXPECT_EQ(centsOf(w.bonus.firstlocal), 20000);
    EXPECT_EQ(centsOf(w.bonus.firstusd), 10000);
    EXPECT_EQ(centsOf(w.bonus.ytaxfree), 30000);
    EXPECT_EQ(centsOf(w.bonus.offTaxable()), 30000) << "not 600: the first parts are within the year's tax-free bonus";
    // Taxed in local currency the limit shared out over an earlier local period lands in the local
    // tax-free amount, which the year's tax-free bonus (from the year's totals) already holds.
    oldwork() = OldWork{};
    c.taxcurrency = "Z";
    c.q1flag67 = "N";
    c.periodcurrency[1] = "N";
    c.periodrate[1] = 1;
    payemp().usdperiod[1] = "N";
    w.ytda.periodlocalbonus[1] = 200;
    w.ytda.yearlocalbonus = 200;
    mixedbonus();
    bonusworking();
    EXPECT_EQ(centsOf(w.bonus.directlocal), 20000);
    EXPECT_EQ(centsOf(w.bonus.ytaxfree), 20000);
    EXPECT_EQ(centsOf(w.bonus.offTaxable()), 20000) << "not 400";
}

// An irregular allowance is irregular income of the period: out of the regular income the forecast
// multiplies over the pays left, and (paid in two currencies) in the local irregular income. A bonus,
// a benefit and a non-taxable code are not.
TEST_F(OldPayEarnTest, IrregularAllowancesAreIrregularIncome)
{
    Context& c = ctx();
    for (int code : {21, 22, 23, 24, 25})
        c.allowreg[size_t(code)] = "N";
    c.allowtypes[22] = "X";
    c.allowtypes[23] = "B";
    c.allowtypes[24] = "N";
    struct Case {
        const char* what;
        bool both;
        double irregular, rtgsirreg;
    } cases[] = {
        {"paid locally only", false, 500, 0},
        {"paid in two currencies, a local code", true, 500, 500},
    };
    for (const Case& k : cases) {
        oldwork() = OldWork{};
        oldrun().codetotals.assign(3, OldPayRun::CodeTotals{});
        c.zwgonly = !k.both;
        c.bothmode = k.both;
        slot(1, 10, 1000);       // regular
        slot(2, 21, 300);        // irregular
        slot(3, 25, 200);        // irregular
        slot(4, 22, 400);        // a bonus: the bonus steps'
        slot(5, 23, 50);         // a benefit
        slot(6, 24, 70);         // not taxable
        earningslots();
        OldWork& w = oldwork();
        EXPECT_EQ(centsOf(w.p2irreg), std::llround(k.irregular * 100)) << k.what;
        EXPECT_EQ(centsOf(w.p2rtgsirreg), std::llround(k.rtgsirreg * 100)) << k.what;
        EXPECT_EQ(centsOf(w.p2bonus), 40000) << k.what;
        // The period's regular income: salary and the regular allowance only.
        payemp().netsalary = 2000;
        payemp().finalpayday = "N";
        oldrun().forecastyear = "Y";
        w.divisor = 5;
        periodgross();
        EXPECT_EQ(centsOf(w.regincome), (2000 + 1000 + 70) * 100) << k.what;
        EXPECT_EQ(centsOf(w.p2extragross), 4 * (2000 + 1000 + 70) * 100) << k.what << ": the irregular 500 not forecast";
    }
}

// The rounding brought forward goes into his other deductions in a normal run; in a final FDS run
// only with the company's switch and once the slot walk has valued his leave and time (the marker
// starts cleared for each employee).
TEST_F(OldPayEarnTest, RoundingBroughtForwardByTheLeavePayMarker)
{
    Context& c = ctx();
    installOldPayStep("bonusworking", [] { bonusworking(); });
    struct Case {
        const char* what;
        const char *finalfds, *flag125;
        bool walked;
        double expected;
    } cases[] = {
        {"normal run", "N", "N", true, 12.34},
        {"final FDS without the switch", "Y", "N", true, 0},
        {"final FDS with the switch, slots walked", "Y", "Y", true, 12.34},
        {"final FDS with the switch, no walk yet", "Y", "Y", false, 0},
    };
    for (const Case& k : cases) {
        oldwork() = OldWork{};
        c.c3finalfds = k.finalfds;
        c.p7flag125 = k.flag125;
        payemp().m2roundbf = 12.34;
        if (k.walked)
            earningslots();
        expectedgross();
        EXPECT_EQ(centsOf(oldwork().localotherdedns), std::llround(k.expected * 100)) << k.what;
    }
    installOldPayStep("bonusworking", {});
}

// A separate allowance run with the separate-bonus switch "Y": an award that is no bonus is taxed
// whole at the margin, in the currency of his PAYE (paid in both currencies and taxed in US$, the
// awards of US$ codes as they stand and those of local codes at their US$ value at the period's
// rate); a bonus is taxed on its taxable part. The year it is taxed on top of is his salary over
// the pays left, this one with them (the run pays none of it), and none of the award.
TEST_F(OldPayEarnTest, SeparateRunTaxesAnAwardThatIsNoBonusWhole)
{
    Context& c = ctx();
    installOldPayStep("bonusworking", [] {});
    c.c2f6 = "1";
    c.c2sepbonus = "Y";
    c.zwgonly = false;
    c.bothmode = true;
    c.yr2020on = true;
    c.c3crossrate = 25;
    oldrun().forecastyear = "Y";
    struct Case {
        const char* what;
        const char* taxcurrency;
        double local, usd, bonus, ctbonus;   // the run's local total, its US$ allowances, its bonus
        double irregular;
    } cases[] = {
        {"a US$ award, taxed in US$", "U", 0, 300, 0, 0, 300},
        {"a local award, taxed in US$", "U", 5000, 0, 0, 0, 200},
        {"both, taxed in US$", "U", 5000, 300, 0, 0, 500},
        {"a local award, taxed locally", "Z", 5000, 0, 0, 0, 5000},
        {"a US$ bonus within the tax-free bonus", "U", 0, 300, 300, 0, 0},
        {"a US$ bonus above it", "U", 0, 1000, 1000, 300, 300},
    };
    for (const Case& k : cases) {
        oldwork() = OldWork{};
        OldWork& w = oldwork();
        c.taxcurrency = k.taxcurrency;
        w.septotal = k.local;
        w.m3nstallow = k.usd;
        w.t1allows = k.local + k.usd;
        w.p2bonus = k.bonus;
        w.bonus.ctbonus = k.ctbonus;
        EXPECT_EQ(centsOf(separateIrregular()), std::llround(k.irregular * 100)) << k.what;
        payemp().netsalary = 1280;
        payemp().finalpayday = "N";
        w.divisor = 12;
        expectedgross();
        EXPECT_EQ(centsOf(w.regincome), 128000) << k.what;
        EXPECT_EQ(centsOf(w.expgross), 12 * 128000) << k.what;
    }
    installOldPayStep("bonusworking", {});
}
