// The old pay run's line steps: the slot of a separate allowance run in each currency mode, the
// short-time lines, the valuation of an allowance line by its type letter and by its code's rate,
// the US$ deductions of the period and the outstanding balance from the history.
#include "payrolltest.h"

#include "codes/taxyears.h"
#include "common/amounts.h"
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/records/netpayment.h"
#include "payroll/paygen/paygen.h"
#include "payroll/records/moneyrecord.h"
#include "payroll/rules/payebands.h"
#include "payroll/rules/pensionlevy.h"
#include "payroll/records/runendposting.h"
#include "db/qvdtmscr.h"
#include "payroll/amounts.h"

#include <QSqlQuery>

#include <cmath>
#include <functional>

using namespace qv;
using namespace qv::oldpay;

namespace {

using paytest::centsOf;

class OldPayLinesTest : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        resetOldRun();
        Context& c = ctx();
        c.c2taxyear = 2025;
        c.c3crossrate = 25;
        c.c3finalfds = "N";
        c.c2f6 = "N";
        c.taxcurrency = "Z";
        c.q1flag25 = c.q1flag34 = c.q1flag41 = c.q1flag42 = c.q1flag57 = "N";
        c.p7sector = "Man";
        payemp().earnslots.fill(PayEmployee::EarnSlot{});
    }
    // The currency switches of a mode: "N" local, "A" US$ only, "E" both, "C" percentage split.
    static void mode(const char* m)
    {
        Context& c = ctx();
        c.zwgonly = QLatin1String(m) == QLatin1String("N");
        c.usdmode = QLatin1String(m) == QLatin1String("A");
        c.bothmode = QLatin1String(m) == QLatin1String("E");
        c.pcentmode = c.usdcodes = QLatin1String(m) == QLatin1String("C");
    }
    static void code(int code, const char* kind, const char* flag, double rate = 0)
    {
        Context& c = ctx();
        c.allowtypes[size_t(code)] = kind;
        c.allowusd[size_t(code)] = flag;
        c.allowrate[size_t(code)] = rate;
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

// ---- the slot of a separate allowance run ------------------------------------------------------------

TEST_F(OldPayLinesTest, SeparateRunAllowanceInEachCurrencyMode)
{
    struct Expect {
        double septotal, localseptotal, localbonus, usdbonus, nstallow, nstgross, allows;
        double bonus, otherirreg, irreg, nstirreg, rtgsirreg, splitusd, linelocal, lineusd;
        double slotamount;   // the slot's amount after the step (re-entered outside the split)
    };
    struct Case {
        const char* what;
        const char* mode;
        const char* payecurr;
        int taxyear;
        const char *kind, *flag;
        double amount;
        Expect e;
    };
    const Case cases[] = {
        {"local PAYE: the amount is the local bonus", "N", "Z", 2025, "X", "N", 1000,
         {1000, 0, 1000, 0, 0, 0, 1000, 1000, 0, 1000, 0, 0, 0, 1000, 0, 1000}},
        {"both currencies, a local code in 2022: the bonus at the cross rate", "E", "U", 2022, "T", "N", 1000,
         {1000, 0, 2.5, 0, 0, 0, 1000, 0, 2.5, 2.5, 0, 2.5, 0, 1000, 0, 1000}},
        // Paid locally as in 2022: 1,000.00 local is never US$ 1,000.00.
        {"both currencies, a local code in 2025: the bonus at the cross rate", "E", "U", 2025, "T", "N", 1000,
         {1000, 0, 2.5, 0, 0, 0, 1000, 0, 2.5, 2.5, 0, 2.5, 0, 1000, 0, 1000}},
        {"both currencies, a US$ bonus code", "E", "U", 2025, "X", "Y", 300,
         {0, 0, 0, 300, 300, 300, 300, 300, 0, 300, 300, 0, 0, 300, 300, 300}},
        {"US$ only: the separate totals by currency", "A", "U", 2025, "X", "Y", 300,
         {300, 300, 0, 0, 0, 0, 300, 300, 0, 300, 0, 0, 0, 300, 0, 300}},
        {"non-taxable kind: no irregular income", "N", "Z", 2025, "N", "N", 80,
         {80, 0, 80, 0, 0, 0, 80, 0, 80, 0, 0, 0, 0, 80, 0, 80}},
        {"percentage split 40 %: the local part, the slot left alone", "C", "U", 2025, "T", "Y", 100,
         {1500, 1500, 0, 0, 40, 0, 1500, 0, 1500, 1500, 0, 1500, 40, 1500, 40, 100}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        resetOldRun();
        Context& c = ctx();
        mode(k.mode);
        c.taxcurrency = k.payecurr;
        c.c2taxyear = k.taxyear;
        c.c3crossrate = k.mode == QLatin1String("C") ? 25 : 400;
        c.p7nstamt = 40;
        c.c2f6 = "50";
        code(50, k.kind, k.flag);
        payemp().earnslots.fill(PayEmployee::EarnSlot{});
        slot(1, 50, k.amount, 3);
        separaterunallowance(1);
        const OldWork& w = oldwork();
        const Expect& e = k.e;
        EXPECT_EQ(centsOf(w.septotal), centsOf(e.septotal));
        EXPECT_EQ(centsOf(w.localseptotal), centsOf(e.localseptotal));
        EXPECT_EQ(centsOf(w.localbonus), centsOf(e.localbonus));
        EXPECT_EQ(centsOf(w.t1usdbonus), centsOf(e.usdbonus));
        EXPECT_EQ(centsOf(w.m3nstallow), centsOf(e.nstallow));
        EXPECT_EQ(centsOf(w.t1nstgross), centsOf(e.nstgross));
        EXPECT_EQ(centsOf(w.t1allows), centsOf(e.allows));
        EXPECT_EQ(centsOf(w.p2bonus), centsOf(e.bonus));
        EXPECT_EQ(centsOf(w.otherirreg), centsOf(e.otherirreg));
        EXPECT_EQ(centsOf(w.p2irreg), centsOf(e.irreg));
        EXPECT_EQ(centsOf(w.p2nstirreg), centsOf(e.nstirreg));
        EXPECT_EQ(centsOf(w.p2rtgsirreg), centsOf(e.rtgsirreg));
        EXPECT_EQ(centsOf(w.splitusdirreg), centsOf(e.splitusd));
        EXPECT_EQ(centsOf(w.linelocal), centsOf(e.linelocal));
        EXPECT_EQ(centsOf(w.lineusd), centsOf(e.lineusd));
        const PayEmployee::EarnSlot& s = payemp().earnslots[1];
        EXPECT_EQ(s.code, 50);
        EXPECT_EQ(centsOf(s.amount), centsOf(e.slotamount));
        EXPECT_EQ(s.quantity, k.mode == QLatin1String("C") ? 3 : 0) << "re-entered with no quantity";
        EXPECT_EQ(w.bonusinrun, e.irreg != 0) << "a separate run with a bonus or irregular income";
    }
}

TEST_F(OldPayLinesTest, PercentSplitOfASlot)
{
    struct Case {
        const char *what, *kind, *flag, *q1flag34;
        double amount, usd, local, value;
    } cases[] = {
        {"a code marked J is US$ whole", "T", "J", "N", 100, 100, 0, 100},
        {"a US$ code: 40 % US$, the rest local at 25", "T", "Y", "N", 100.01, 40, 1500.25, 100.01},
        {"a local code: its value at the cross rate", "T", "N", "N", 100, 0, 100, 4},
        {"cash in lieu split while q1flag34 is set", "C", "N", "Y", 100, 40, 1500, 100},
        {"cash in lieu local while q1flag34 is N", "C", "Y", "N", 100, 0, 100, 4},
    };
    for (const Case& k : cases) {
        const PercentSplit p = percentSplitOf(k.amount, k.kind, k.flag, 40, 25, k.q1flag34);
        EXPECT_EQ(centsOf(p.usd), centsOf(k.usd)) << k.what;
        EXPECT_EQ(centsOf(p.local), centsOf(k.local)) << k.what;
        EXPECT_EQ(centsOf(p.value), centsOf(k.value)) << k.what;
    }
    EXPECT_EQ(percentSplitOf(100, "T", "N", 40, 0, "N").value, 0) << "no cross rate: no value, no division";
}

// ---- short time -------------------------------------------------------------------------------------

TEST_F(OldPayLinesTest, ShortTimeLines)
{
    struct Case {
        const char* what;
        const char* mode;
        int taxyear;
        const char *q1flag25, *q1flag57, *dedn3;
        double local, usd;       // expected code-3 and code-116 amounts (0: no US$ line)
    } cases[] = {
        {"2022 both currencies with q1flag25: both parts, a US$ line for deduction 3", "E", 2022, "Y", "N", "Y", -300, -12},
        {"2022 both currencies, no deduction 3 and q1flag57 N: no US$ line", "E", 2022, "Y", "N", "N", -300, 0},
        {"2022 q1flag57: the US$ line whatever the deductions", "E", 2022, "N", "Y", "N", -300, -12},
        {"2025: the master's short time, local only", "E", 2025, "Y", "Y", "Y", -50, 0},
        {"2021 local pay: the master's short time", "N", 2021, "N", "N", "Y", -50, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        resetOldRun();
        Context& c = ctx();
        mode(k.mode);
        c.c2taxyear = k.taxyear;
        c.q1flag25 = k.q1flag25;
        c.q1flag57 = k.q1flag57;
        c.p7stimename = "Short Time Hours Lost";
        payemp().dedn3present = k.dedn3;
        payemp().earnslots.fill(PayEmployee::EarnSlot{});
        slot(1, 10, 500);
        OldWork& w = oldwork();
        w.mtdlocalst = 300;
        w.m3nststamt = 12;
        w.t1stamt = 50;
        w.m3stqty = 2.5;
        shorttimelines();
        const auto& earn = payemp().earnslots;
        EXPECT_EQ(earn[1].code, 10) << "the other line stays";
        EXPECT_EQ(earn[2].code, 3);
        EXPECT_EQ(centsOf(earn[2].amount), centsOf(k.local));
        EXPECT_EQ(earn[2].quantity, 2.5);
        EXPECT_EQ(earn[2].keep, "Y");
        EXPECT_EQ(w.slotdesc[2], "Short Time Hours Lost");
        EXPECT_EQ(w.slotshort[2], "Short Time H");
        int usdslot = 0;
        for (int i = 1; i <= 20; ++i)
            if (earn[size_t(i)].code == 116)
                usdslot = i;
        if (k.usd == 0) {
            EXPECT_EQ(usdslot, 0);
        } else {
            ASSERT_EQ(usdslot, 3) << "the next free slot";
            EXPECT_EQ(centsOf(earn[3].amount), centsOf(k.usd));
            EXPECT_EQ(earn[3].quantity, 2.5);
            EXPECT_EQ(earn[3].keep, "Y");
            EXPECT_EQ(w.slotdesc[3], "Short Time Hours Lost");
        }
    }
}

// ---- the US$ deductions of the period -----------------------------------------------------------------

TEST_F(OldPayLinesTest, UsdDeductionTotals)
{
    struct Case {
        const char* what;
        const char* mode;
        std::function<void(Context&, OldWork&)> change;
        double rtdedns, nstdedns, dedns;
    } cases[] = {
        {"local pay: everything local", "N", [](Context&, OldWork&) {}, 100, 0, 100},
        {"US$ only: all in US$ with the US$ statutory lines", "A", [](Context&, OldWork&) {}, 0, 111, 111},
        {"both currencies: the US$ pension and medical aid only", "E", [](Context&, OldWork&) {}, 100, 15, 115},
        {"both currencies, local pension code: medical aid only", "E", [](Context& c, OldWork&) { c.dednusd[90] = "N"; }, 100, 5, 105},
        {"both currencies with q1flag25: every US$ line", "E", [](Context& c, OldWork&) { c.q1flag25 = "Y"; }, 100, 21, 121},
        {"both currencies on a farm: every US$ line", "E", [](Context& c, OldWork&) { c.p7sector = "Agr"; }, 100, 21, 121},
        {"both currencies with a US$ share", "E", [](Context&, OldWork& w) { w.usdshare = 0.3333L; }, 100, 21, 121},
        {"the unions when the second is negative", "A",
         [](Context&, OldWork& w) {
             w.t1usdunion = 0;
             w.usdunion2 = -1;
         },
         0, 110, 110},
        {"US$ union above 0", "A", [](Context&, OldWork& w) { w.t1usdunion = 4; }, 0, 115, 115},
        {"q1flag41: no US$ statutory lines", "E", [](Context& c, OldWork&) { c.q1flag41 = "Y"; }, 100, 10, 110},
        {"separate allowance run: no US$ statutory lines", "A", [](Context& c, OldWork&) { c.c2f6 = "50"; }, 0, 100, 100},
        {"final FDS: no pension, no statutory lines", "E", [](Context& c, OldWork&) { c.c3finalfds = "Y"; }, 100, 0, 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        resetOldRun();
        Context& c = ctx();
        c.q1flag25 = c.q1flag41 = "N";
        c.c2f6 = "N";
        c.c3finalfds = "N";
        c.p7sector = "Man";
        c.dednusd[90] = "Y";
        mode(k.mode);
        OldWork& w = oldwork();
        w.m1dedns = 100;
        w.t1penue = 10;
        w.t1usdnssae = 5;
        w.t1usdnece = 1;
        w.t1nstmedaide = 3;
        w.t1umedaiddep = 2;
        w.t1usdunion = 0;
        k.change(c, w);
        usddeductiontotals();
        EXPECT_EQ(centsOf(w.t1rtdedns), centsOf(k.rtdedns));
        EXPECT_EQ(centsOf(w.t1nstdedns), centsOf(k.nstdedns));
        EXPECT_EQ(centsOf(w.m1dedns), centsOf(k.dedns));
        EXPECT_EQ(centsOf(w.m3cdedns), 10000) << "the month-to-date deductions as they stood";
    }
}

// ---- the valuation of an allowance line ---------------------------------------------------------------

TEST_F(OldPayLinesTest, ValueAllowanceByTypeLetter)
{
    struct Case {
        const char* what;
        const char* mode;
        int code;
        const char *kind, *flag;
        double rate, qty;
        std::function<void(Context&)> change;
        double amount, usd, leavepay, cilldays, othours;
    } cases[] = {
        {"cash in lieu of leave at the leave rate, its days among the cash-in-lieu days", "N", 12, "C", "N", 0, 2.5, [](Context&) {}, 30.86, 0,
         69.14, 2.5, 0},
        // Leave pay, of any code, is no cash in lieu: its days come off the leave due as leave pay.
        {"leave pay at the US$ leave rate (q1flag34 U): no cash-in-lieu days", "N", 12, "L", "N", 0, 3,
         [](Context& c) { c.q1flag34 = "U"; }, 12, 0, 88, 0, 0},
        {"leave pay of code 7: no cash-in-lieu days", "N", 7, "L", "N", 0, 3, [](Context&) {}, 37.04, 0, 62.96, 0, 0},
        // A percentage split: the days at each part's leave rate (local 10.00, US$ 4.00 a day), paid
        // as the company's leave rate says: all local (US$ 20.00 at 25 is 500.00), in the two
        // parts, or all in US$ (the local 50.00 at 25 is US$ 2.00).
        {"percentage split, leave in local currency: the US$ part at the cross rate added", "C", 12, "L", "N", 0, 5,
         [](Context& c) { c.m1lrate = 10; }, 550, 0, -450, 0, 0},
        {"percentage split, leave split: each part at its own rate", "C", 12, "L", "N", 0, 5,
         [](Context& c) {
             c.m1lrate = 10;
             c.q1flag34 = "Y";
         },
         50, 20, 50, 0, 0},
        {"percentage split, leave in US$: the local part at the cross rate added, the days among the cash-in-lieu days", "C", 12, "C", "N", 0, 5,
         [](Context& c) {
             c.m1lrate = 10;
             c.q1flag34 = "U";
         },
         22, 22, 78, 5, 0},
        {"days at the code's rate", "N", 30, "D", "N", 15, 2, [](Context&) {}, 30, 0, 100, 0, 0},
        {"days, q1flag42, a fixed-rate code", "N", 30, "D", "N", 15, 2,
         [](Context& c) {
             c.q1flag42 = "Y";
             c.allowgraderate[30] = "F";
         },
         30, 0, 100, 0, 0},
        {"days, q1flag42, per grade: the grade's bonus rate", "N", 30, "D", "N", 15, 2,
         [](Context& c) {
             c.q1flag42 = "Y";
             c.allowgraderate[30] = "G";
             c.g1bonusrate = 7.25;
         },
         14.50, 0, 100, 0, 0},
        {"days, q1flag42, in-house: the employee's rate", "N", 30, "D", "N", 15, 2,
         [](Context& c) {
             c.q1flag42 = "Y";
             c.allowgraderate[30] = "I";
         },
         24.69, 0, 100, 0, 0},
        {"units in hours: times the hours of a day", "N", 31, "U", "N", 0, 2,
         [](Context& c) {
             c.c2timehd = c.c2otimehd = "H";
             c.c2hpday = 8;
         },
         197.53, 0, 100, 0, 0},
        {"units in days", "N", 31, "U", "N", 0, 2, [](Context&) {}, 24.69, 0, 100, 0, 0},
        {"back-pay rate: the grade's rise", "N", 32, "R", "N", 0, 4,
         [](Context& c) {
             c.m1grade = "A1";
             Context::GradeListEntry g;
             g.code = "A1";
             g.column4 = 10;
             g.column5 = 12.5;
             c.gradelist = {g};
             c.gradecount = 1;
         },
         10, 0, 100, 0, 0},
        {"overtime at the in-house rate", "N", 1, "O", "N", 1.5, 3, [](Context&) {}, 55.56, 0, 100, 0, 3},
        {"overtime of a both-currency code", "E", 1, "O", "B", 1.5, 2, [](Context&) {}, 750, 30, 100, 0, 2},
        {"overtime of a US$ code", "E", 1, "O", "Y", 1.5, 2, [](Context&) {}, 60, 60, 100, 0, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        resetOldRun();
        Context& c = ctx();
        mode(k.mode);
        c.c2sw = "W";
        c.q1flag34 = c.q1flag42 = "N";
        c.c2timehd = c.c2otimehd = "D";
        c.c2hpday = 8;
        c.c3crossrate = 25;
        c.m1lrate = 12.3456;
        c.m1rate = 12.3456;
        c.m1salary = 5000;
        c.m1nstsal = 200;
        c.m1days = 20;
        payemp().usdleaverate = 4;
        code(k.code, k.kind, k.flag, k.rate);
        k.change(c);
        slot(3, k.code, 999, k.qty);
        OldWork& w = oldwork();
        w.leavepay = 100;
        valueallowance(3);
        const PayEmployee::EarnSlot& s = payemp().earnslots[3];
        EXPECT_EQ(s.code, k.code);
        EXPECT_EQ(s.quantity, k.qty);
        EXPECT_EQ(centsOf(s.amount), centsOf(k.amount));
        EXPECT_EQ(centsOf(s.usdtwin), centsOf(k.usd));
        EXPECT_EQ(centsOf(w.leavepay), centsOf(k.leavepay));
        EXPECT_EQ(centsOf(w.cashlieudays), centsOf(k.cilldays));
        EXPECT_EQ(centsOf(w.overtimehours), centsOf(k.othours));
        // The leave-pay lines' value for the month-to-date record, with its US$ part.
        const bool leavepay = QLatin1String(k.kind) == QLatin1String("L");
        EXPECT_EQ(centsOf(w.leavepaylines), leavepay ? centsOf(k.amount) : 0);
        EXPECT_EQ(centsOf(w.usdleavepaylines), leavepay ? centsOf(k.usd) : 0);
    }
}

TEST_F(OldPayLinesTest, ValueByCodeRate)
{
    code(40, "T", "N", 12.3456);
    slot(5, 40, 999, 2.5);
    valuebycoderate(5);
    EXPECT_EQ(centsOf(payemp().earnslots[5].amount), 3086) << "2.5 x 12.3456 = 30.864";
    EXPECT_EQ(payemp().earnslots[5].quantity, 2.5);
    code(41, "T", "N", 0);
    slot(6, 41, 999, 2.5);
    valuebycoderate(6);
    EXPECT_EQ(payemp().earnslots[6].amount, 0) << "a code without a rate is worth nothing";
}

// ---- the outstanding balance ----------------------------------------------------------------------

TEST_F(OldPayLinesTest, OutstandingBalanceFromTheHistory)
{
    Context& c = ctx();
    addEmployee("00001");
    // History from the arrears start (period 1 of 2024): 30.00 paid back, 50.00 net; the earlier
    // year is not counted.
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1payback, t1net) values ('ABC', '00001', 2024, 1, "
         "2024, 30, 50)");
    // Posted by the pay update, which is not part of this program (it holds the pay routines only).
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1payback, t1net) values ('ABC', '00001', 2023, 12, "
         "2023, 1000, 1000)");
    // The year before the arrears start.
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1payback, t1net) values ('XYZ', '00001', 2024, 1, "
         "2024, 7, 7)");
    commit();
    c.c2taxyear = 2024;
    c.c2period = 3;
    c.p7startarr = 124;
    c.m1number = "00001";
    paygen().m1arrears = 100;
    paygen().m1pdnow = 20;
    oldwork().takehome = 500.01L;
    outstandingbalance();
    const OldWork& w = oldwork();
    EXPECT_EQ(centsOf(w.arrearsbal), 12000) << "100 - 30 paid back + 50 net";
    EXPECT_EQ(centsOf(w.paidnow), 2000);
    EXPECT_EQ(centsOf(w.outstbal), 60001) << "120 - 20 + 500.01";
    EXPECT_EQ(centsOf(w.broughtforward), 10000);
}

// ---- the PAYE band split ------------------------------------------------------------------------------

// The split of an amount over the bands: widths of 0 in bands 1 and 2 against 3 to 7, band 8, the
// five bands of 2006, the first and top rates.
TEST_F(OldPayLinesTest, SplitOverTheBands)
{
    struct Case {
        const char* what;
        long double amount;
        std::array<double, 12> widths;
        int year;
        std::array<long double, 9> amts;   // bands 1..8 (entry 0 unused)
        long double total, toprate;
    };
    const Case cases[] = {
        {"below band 1's top", 999.99L, {0, 1000, 1000, 1000, 1000, 1000, 1000, 1000}, 2025, {0, 999.99L}, 99.999L, 0},
        {"exactly band 1: band 1 only", 1000, {0, 1000, 1000, 1000, 1000, 1000, 1000, 1000}, 2025, {0, 1000}, 100, 0},
        {"into band 3", 2500, {0, 1000, 1000, 1000, 1000, 1000, 1000, 1000}, 2025, {0, 1000, 1000, 500}, 425, 25},
        {"widths 0 in bands 1 and 2 take nothing, band 3 all", 500, {0, 0, 0, 0, 1000, 1000, 1000, 1000}, 2025,
         {0, 0, 0, 500}, 125, 25},
        {"a width 0 in band 4 takes the rest", 1000, {0, 100, 100, 100, 0, 100, 100, 100}, 2025, {0, 100, 100, 100, 700},
         10 + 20 + 25 + 210, 30},
        {"band 8 takes what is left", 1000, {0, 100, 100, 100, 100, 100, 100, 100}, 2025,
         {0, 100, 100, 100, 100, 100, 100, 100, 300}, 10 + 20 + 25 + 30 + 35 + 40 + 41 + 135, 45},
        {"2006: five bands, the rest untaxed", 1000, {0, 100, 100, 100, 100, 100, 100, 100}, 2006,
         {0, 100, 100, 100, 100, 100}, 10 + 20 + 25 + 30 + 35, 35},
        {"nothing to tax", -5, {0, 100, 100, 100, 100, 100, 100, 100}, 2025, {}, 0, 0},
    };
    Context& c = ctx();
    c.bandrate = {0, 10, 20, 25, 30, 35, 40, 41, 45};
    payemp().yfactor = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.actyear = k.year;
        c.bandwidth = k.widths;
        oldwork() = OldWork{};
        OldWork& w = oldwork();
        w.taxamount = k.amount;
        taxbands();
        for (int b = 1; b <= 8; ++b)
            EXPECT_EQ(centsOf(w.bandamt[size_t(b)]), centsOf(k.amts[size_t(b)])) << "band " << b;
        for (int b = 9; b <= 11; ++b) {
            EXPECT_EQ(w.bandamt[size_t(b)], 0);
            EXPECT_EQ(w.bandtax[size_t(b)], 0);
        }
        EXPECT_NEAR(double(w.bandtotal), double(k.total), 1e-9);
        EXPECT_EQ(w.toprate, k.toprate);
        EXPECT_EQ(w.firstrate, k.amount > 0 ? 10 : 0);
    }
}

// The tax of a pay is the published tables' figure to the cent. Taken band by band with each
// band's fraction of a cent below 0.99 dropped, a pay reaching several bands came out one or two
// cents below the tables (US$ weekly 692.31: 199.60 against the tables' 199.62).
TEST_F(OldPayLinesTest, BandTaxIsThePublishedTablesToTheCent)
{
    struct Case {
        long double pay, tax;
    } cases[] = {
        {23.08L, 0.00L}, {69.23L, 9.23L},   {69.26L, 9.24L},     {230.78L, 49.61L},   {461.54L, 118.84L},
        {461.55L, 118.85L}, {692.31L, 199.62L}, {692.32L, 199.62L}, {1384.99L, 476.69L},
    };
    Context& c = ctx();
    c.viewyear = c.c2taxyear = c.actyear = 2025;
    c.semester = 1;
    c.taxcurrency = "U";
    c.c2paid = "W";
    c.q1flag80 = "N";
    c.c2paydate = "15/05/2025";
    ASSERT_TRUE(a07thistaxyear());
    payemp().yfactor = 1;
    for (const Case& k : cases) {
        oldwork().taxamount = k.pay;
        taxbands();
        EXPECT_EQ(centsOf(taxcents(oldwork().bandtotal)), centsOf(k.tax)) << double(k.pay);
        // each band's tax as the walk leaves it, the bands adding up to the total
        long double sum = 0;
        for (int b = 1; b <= 8; ++b)
            sum += oldwork().bandtax[size_t(b)];
        EXPECT_NEAR(double(sum), double(oldwork().bandtotal), 1e-9) << double(k.pay);
    }
}

TEST_F(OldPayLinesTest, TaxBandsOfTheRunAndTheSavedCopy)
{
    Context& c = ctx();
    c.actyear = 2025;
    c.bandwidth = {0, 1000, 1000, 0};
    c.bandrate = {0, 0, 20, 25};
    payemp().yfactor = 1;
    OldWork& w = oldwork();
    w.taxamount = 2500;
    taxbands();
    savebands();
    EXPECT_EQ(centsOf(w.bandtotal), 20000 + 12500);
    EXPECT_EQ(w.toprate, 25);
    EXPECT_EQ(w.firstrate, 0);
    // A second split (regular and irregular income) leaves the saved one alone.
    w.taxamount = 500;
    taxbands();
    EXPECT_EQ(centsOf(w.bandtotal), 0);
    EXPECT_EQ(w.toprate, 0);
    EXPECT_EQ(centsOf(w.savedbandamt[3]), 50000);
    EXPECT_EQ(centsOf(w.savedbandtax[2]), 20000);
    EXPECT_EQ(centsOf(w.savedbandtax[3]), 12500);
}

// A band that one run and the other tax alike: the old split and the pay generation's walk, each
// rounded to the cent as its run rounds it.
TEST_F(OldPayLinesTest, SameBandTaxInBothRuns)
{
    Context& c = ctx();
    c.actyear = 2025;
    c.bandwidth = {0, 100000, 0};
    c.bandrate = {0, 20, 30};
    payemp().yfactor = 1;
    for (long double amount : {1234.56L, 1000.00L}) {
        oldwork().taxamount = amount;
        taxbands();
        const long double paygenTax = taxcents(qv::taxbands(amount));
        EXPECT_EQ(centsOf(oldwork().bandtotal), centsOf(paygenTax)) << double(amount);
    }
    EXPECT_EQ(centsOf(oldwork().bandtotal), 20000);
}

// ---- scheme medical aid -------------------------------------------------------------------------------

TEST_F(OldPayLinesTest, SchemeMedicalAidAsThePayRunWorksIt)
{
    struct Case {
        const char* what;
        const char *self, *wife;
        int kids, nkids, deps, maxdeps;
        double cdeps, maxmedaid;
        double own, company, dependants;
    } cases[] = {
        {"the company's cap above the dependants' share moves to his own", "Y", "N", 0, 0, 1, 0, 0, 500, 200, 500, 0},
        {"the cap taken from the dependants' share", "Y", "N", 0, 0, 3, 0, 0, 600, 50, 600, 250},
        {"kids without company share pay both amounts", "N", "N", 0, 2, 0, 0, 0, 0, 100, 0, 0},
        {"kids with company share", "N", "Y", 2, 0, 0, 0, 0, 0, 140, 100, 0},
        {"dependants beyond the company's maximum", "N", "N", 0, 0, 3, 1, 10, 0, 0, 10, 320},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Context& c = ctx();
        PayGen& g = paygen();
        PayGen::Scheme s;
        s.code = "S1";
        s.self = 50;
        s.cself = 650;
        s.spouse = 80;
        s.cspouse = 60;
        s.kids = 30;
        s.ckids = 20;
        s.deps = 100;
        s.cdeps = k.cdeps;
        g.medaids = {PayGen::MedAid{"A1", "Aid", {s}}};
        g.m1medaid = "A1";
        g.m1mscheme = "S1";
        g.m1self = k.self;
        g.m1wife = k.wife;
        g.m1mkids = k.kids;
        g.m1mnkids = k.nkids;
        g.m1deps = k.deps;
        c.q1maxdeps = k.maxdeps;
        c.q1maxmedaid = k.maxmedaid;
        mode("N");
        c.m2medaide = c.m2medaidc = c.m2medaiddep = -1;
        schememedaid();
        EXPECT_EQ(centsOf(c.m2medaide), centsOf(k.own));
        EXPECT_EQ(centsOf(c.m2medaidc), centsOf(k.company));
        EXPECT_EQ(centsOf(c.m2medaiddep), centsOf(k.dependants));
        const double own = c.m2medaide, company = c.m2medaidc, deps = c.m2medaiddep;
        c.m2medaide = c.m2medaidc = c.m2medaiddep = -1;
        medicalaidscheme();
        EXPECT_EQ(centsOf(c.m2medaide), centsOf(own)) << "the pay run's figure";
        EXPECT_EQ(centsOf(c.m2medaidc), centsOf(company));
        EXPECT_EQ(centsOf(c.m2medaiddep), centsOf(deps));
    }
}

TEST_F(OldPayLinesTest, SchemeMedicalAidCountsNoNegativeMembers)
{
    PayGen& g = paygen();
    PayGen::Scheme s;
    s.code = "S1";
    s.kids = 30;
    s.ckids = 20;
    s.deps = 100;
    g.medaids = {PayGen::MedAid{"A1", "Aid", {s}}};
    g.m1medaid = "A1";
    g.m1mscheme = "S1";
    g.m1self = g.m1wife = "N";
    g.m1mkids = -2;
    g.m1mnkids = -1;
    g.m1deps = -3;
    mode("N");
    schememedaid();
    EXPECT_EQ(ctx().m2medaide, 0);
    EXPECT_EQ(ctx().m2medaidc, 0);
    EXPECT_EQ(ctx().m2medaiddep, 0);
}

TEST_F(OldPayLinesTest, MedicalExpensesOfTheEmployeeAndYear)
{
    Context& c = ctx();
    c.c2taxyear = 2025;
    c.c2period = 5;
    c.c2pdaysleft = 8;
    c.taxcurrency = "Z";
    c.periodmode = "N";
    oldrun().periodrate = 25;
    const auto row = [this](const char* comp, const char* number, int year, int period, const char* refer, double amt, const char* curr) {
        exec("insert into qvmedexp (m5comp, m5number, m5year, m5period, m5date, m5refer, m5amt, m5curr) values (?, ?, ?, ?, ?, ?, ?, ?)",
             {comp, number, year, period, "01/05/2025", refer, amt, curr});
    };
    row("ABC", "00001", 2025, 5, "A", 100.10, "R");
    row("ABC", "00001", 2025, 5, "B", 4, "U");
    row("ABC", "00001", 2024, 5, "C", 999, "R");
    row("ABC", "00002", 2025, 5, "D", 999, "R");
    row("XYZ", "00001", 2025, 5, "E", 999, "R");
    commit();
    qv::oldpay::medicalexpenses();
    const MedExpenses& m = oldwork().medexp;
    EXPECT_EQ(centsOf(m.cmedexp), 10410) << "his two rows of the year only";
    EXPECT_EQ(centsOf(m.zcmedexp), 20010) << "100.10 + 4 x 25";
    EXPECT_EQ(centsOf(m.medexp), 10410);
}

// ---- loans and the first deduction --------------------------------------------------------------------

TEST_F(OldPayLinesTest, LoanLines)
{
    struct Case {
        const char* what;
        const char *acnt, *payslipkind, *separate;
        bool storedrow;
        double interestline;   // 0: no interest deduction
        double dedns, localother;   // the local other deductions: the repayment and the interest taken
        bool payslipfigures;
    } cases[] = {
        {"interest and repayment, the payslip row made", "501", "B", "N", false, 10, 100, 110, true},
        {"the payslip row there already is updated", "501", "B", "N", true, 10, 100, 110, true},
        {"a loan type without interest: no interest line", "502", "B", "N", false, 0, 100, 100, true},
        {"payslip layout M: no loan figures", "501", "M", "N", false, 10, 100, 110, false},
        {"a separate allowance run: no repayments in the totals", "501", "B", "50", false, 10, 0, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        exec("delete from qvlntran");
        exec("delete from qvloan");
        exec("delete from qvless");
        exec("delete from qvpaydedn");
        exec("delete from qvdedn");
        exec("delete from qvmaster");
        addEmployee("00001");
        for (const auto& [code, type] : {std::pair{501, "C"}, std::pair{502, "N"}})
            insertRow("QVDEDN", {{"D1COMP", "ABC"}, {"D1DEDN", code}, {"D1TYPE", type}, {"D1NSTFLAG", "N"}, {"D1DESC", "Loan"}});
        insertRow("QVLOAN", {{"L6COMP", "ABC"}, {"L6NUMBER", "00001"}, {"L6LOANNO", "L1"}, {"L6ACNT", k.acnt}, {"L6AMT", 1100},
                             {"L6REPAY", 100}, {"L6PCENT", 0}, {"L6TAXYEAR", 2024}, {"L6PERIOD", 1}});
        if (k.storedrow)
            insertRow("QVPAYDEDN", {{"P4COMP", "ABC"}, {"P4NUMBER", "00001"}, {"P4LOANAMT", 5}});
        commit();
        resetOldRun();
        clearPayEmployee();
        Context& c = ctx();
        c.c2paydate = "10/01/2024";
        c.c2period = 2;
        c.c2taxyear = 2024;
        c.c2paid = "M";
        c.p7flag106 = "Y";
        c.p7loanint = 12;
        c.p7intdedncode = 90;
        c.q1flag46 = "Y";
        c.m1current = "Y";
        c.m1number = "00001";
        c.c2f6 = k.separate;
        mode("N");
        oldwork().payslipkind = k.payslipkind;
        loanlines();
        const PayEmployee& e = payemp();
        EXPECT_EQ(centsOf(e.loanrepaytotal), 10000);
        int interestslot = 0;
        for (int i = 1; i <= 20; ++i)
            if (e.dednslots[size_t(i)].code == 90)
                interestslot = i;
        if (k.interestline == 0) {
            EXPECT_EQ(interestslot, 0);
        } else {
            ASSERT_GT(interestslot, 0);
            EXPECT_EQ(centsOf(e.dednslots[size_t(interestslot)].amount), centsOf(k.interestline));
            EXPECT_EQ(oldwork().dednslotdesc[size_t(interestslot)], "Interest on Loan");
        }
        EXPECT_EQ(centsOf(oldwork().m1dedns), centsOf(k.dedns));
        EXPECT_EQ(centsOf(oldwork().localotherdedns), centsOf(k.localother));
        EXPECT_EQ(oldwork().usdotherdedns, 0);
        commit();
        const int rows = scalar("select count(*) from qvpaydedn where p4comp = 'ABC' and p4number = '00001'").toInt();
        if (!k.payslipfigures) {
            EXPECT_EQ(rows, 0);
            continue;
        }
        ASSERT_EQ(rows, 1);
        EXPECT_EQ(centsOf(scalar("select p4loanamt from qvpaydedn where p4comp = 'ABC'").toDouble()), 10000);
        EXPECT_EQ(centsOf(scalar("select p4loanbal from qvpaydedn where p4comp = 'ABC'").toDouble()), centsOf(e.loanbaltotal));
    }
}

TEST_F(OldPayLinesTest, NegativeFirstDeduction)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> rows;   // sequence, amount
        const char* mark;
    } cases[] = {
        {"no deduction rows", {}, "N"},
        {"the first row negative", {{1, -5}, {2, 10}}, "Y"},
        {"a later row negative", {{1, 5}, {2, -10}}, "N"},
        {"the first row 0", {{1, 0}}, "N"},
    };
    for (const Case& k : cases) {
        exec("delete from qvless");
        for (const auto& [seq, amt] : k.rows)
            insertRow("QVLESS", {{"L1COMP", "ABC"}, {"L1NUMBER", "00001"}, {"L1SEQ", seq}, {"L1DEDN", 10 + seq}, {"L1AMT", amt}});
        insertRow("QVLESS", {{"L1COMP", "XYZ"}, {"L1NUMBER", "00001"}, {"L1SEQ", 0}, {"L1DEDN", 10}, {"L1AMT", -1}});
        commit();
        ctx().m1number = "00001";
        negativededuction();
        EXPECT_EQ(oldwork().negdedn, k.mark) << k.what;
        exec("delete from qvless");
    }
}

// ---- severance pay ------------------------------------------------------------------------------------

TEST_F(OldPayLinesTest, SeveranceAgainstTheTaxTableLimits)
{
    exec("insert into qvtax (t2taxyear, t2semester, t2lowsever, t2highsever) values (2025, '1', 1000, 5000)");
    exec("insert into qvtax (t2taxyear, t2semester, t2lowsever, t2highsever) values (2025, '2', 7, 7)");
    commit();
    struct Case {
        const char* what;
        double period, earlier;
        double taxfree, taxable;
    } cases[] = {
        {"a third of 9,000", 6000, 3000, 3000, 6000},
        {"the low limit above a third of 2,400", 2400, 0, 1000, 1400},
        {"the high limit below a third of 18,000", 18000, 0, 5000, 13000},
        {"below the low limit: this period's pay free", 300, 500, 300, 0},
    };
    for (const Case& k : cases) {
        resetOldRun();
        ctx().c2taxyear = 2025;
        oldrun().taxsemkey = "1";
        OldWork& w = oldwork();
        w.periodsever = k.period;
        w.ytdsever = k.earlier;
        w.totusd = 1;
        w.totrtgs = 2;
        w.totzwl = 3;
        qv::oldpay::severance();
        EXPECT_EQ(centsOf(w.ytaxfrees), centsOf(k.taxfree)) << k.what;
        EXPECT_EQ(centsOf(w.ytsever), centsOf(k.taxable)) << k.what;
        EXPECT_EQ(centsOf(w.totusd), centsOf(1 + k.taxable)) << k.what;
        EXPECT_EQ(centsOf(w.totrtgs), centsOf(2 + k.taxable)) << k.what;
        EXPECT_EQ(centsOf(w.totzwl), centsOf(3 + k.taxable)) << k.what;
    }
}

// ---- the run's accumulators ---------------------------------------------------------------------------

TEST_F(OldPayLinesTest, BroughtForwardOfTheCompanyAndEachPayPoint)
{
    Context& c = ctx();
    c.c2taxyear = 2024;
    c.yearupdates = 2;
    const auto row = [this](const char* comp, const char* ppt, int period, double gross) {
        // Company-total rows of the closed periods as the pay update leaves them (no pay update in this
        // program).
        exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7cfgross, c7cfnet, c7nstcfgross, c7nstcfnet, "
             "c7zwlcfgross, c7zwlcfnet) values (?, ?, 2024, ?, ?, ?, ?, ?, ?, ?)",
             {comp, ppt, period, gross, gross - 20, gross / 100, gross / 200, gross * 10, gross * 5});
    };
    row("ABC", "  1", 2, 100);
    row("ABC", "999", 2, 300);
    row("ABC", "  2", 1, 555);   // an earlier period
    row("XYZ", "  2", 2, 777);   // another company
    commit();
    OldPayRun& r = oldrun();
    r.pptcodes = QStringList{QString(), "  1", "  2", "999"};
    r.totalpptindex = 3;
    clearcompanytotals();
    clearppttotals();
    ASSERT_EQ(r.pptbf.size(), 4u);
    EXPECT_EQ(centsOf(r.pptbf[1].gross), 10000);
    EXPECT_EQ(centsOf(r.pptbf[1].net), 8000);
    EXPECT_EQ(centsOf(r.pptbf[1].nstgross), 100);
    EXPECT_EQ(centsOf(r.pptbf[1].nstnet), 50);
    EXPECT_EQ(centsOf(r.pptbf[1].zwlgross), 100000);
    EXPECT_EQ(centsOf(r.pptbf[1].zwlnet), 50000);
    EXPECT_EQ(r.pptbf[2].gross, 0) << "no row of this company's last updated period";
    EXPECT_EQ(centsOf(r.pptbf[3].gross), 30000);
    EXPECT_EQ(centsOf(r.companybf.gross), 30000);
    EXPECT_EQ(centsOf(r.companybf.zwlnet), 150000);

    // The code totals start empty for each position; a line goes to its own position only.
    addcodetotal(1, 20, 10.5L, 2, 0.42L, 1);
    addcodetotal(3, 20, 10.5L, 2, 0.42L, 1);
    addcodetotal(2, 421, 99, 0, 0, 1);   // outside the codes: ignored
    EXPECT_EQ(centsOf(r.codetotals[1].amount[20]), 1050);
    EXPECT_EQ(r.codetotals[1].count[20], 1);
    EXPECT_EQ(centsOf(r.codetotals[3].usd[20]), 42);
    EXPECT_EQ(r.codetotals[2].amount[20], 0);
    clearppttotals();
    EXPECT_EQ(r.codetotals[1].amount[20], 0) << "cleared with the run's accumulators";

    // A year without updates reads no company row.
    c.yearupdates = 0;
    clearcompanytotals();
    EXPECT_EQ(r.companybf.gross, 0);
}

} // namespace

// ---- the PAYE working record ------------------------------------------------------------------------

TEST(OldPayPayeRecord, CumulativeBandTaxes)
{
    std::array<long double, 12> tax{};
    for (int i = 1; i <= 8; ++i)
        tax[size_t(i)] = 10 * (i - 1);   // 0, 10, ..., 70
    const auto cum = cumulativeBandTaxes(tax, 2025, "1", "M");
    EXPECT_EQ(centsOf(cum[5]), 10000);
    EXPECT_EQ(centsOf(cum[7]), 21000);
    EXPECT_EQ(centsOf(cum[8]), 28000);
    struct Case {
        const char *semkey, *flag;
        double cum7;
    } y2008[] = {{"8", "M", 60 + 83375}, {"8", "B", 60 + 83.375}, {"8", "T", 60.08}, {"8", "N", 60},
                 {"7", "M", 60 + 371.25}, {"7", "B", 60.37}, {"7", "T", 60}, {"1", "M", 210}};
    for (const Case& k : y2008)
        EXPECT_NEAR(double(cumulativeBandTaxes(tax, 2008, k.semkey, k.flag)[7]), k.cum7, 1e-9) << k.semkey << k.flag;
    const auto five = cumulativeBandTaxes(tax, 2006, "1", "M");
    EXPECT_EQ(centsOf(five[5]), 10000);
    EXPECT_EQ(centsOf(five[8]), 0) << "the five-band year stops at band 5";
}

// The record is rebuilt whole at each run of the period; a final FDS run writes no regular income.
TEST_F(OldPayLinesTest, PayeRecordRebuiltWhole)
{
    Context& c = ctx();
    monthlyCompany("PAY", "Paye Record Ltd");
    c.c2comp = "PAY";
    c.m1number = "00007";
    c.c2pdaysleft = 10;
    mode("N");
    OldWork& w = oldwork();
    auto row = [&] {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select count(*), max(p2paye), max(p2salary), max(p2cumtax5), max(p2taxable), max(p2irreg) "
                                               "from qvpaye where p2comp = 'PAY' and p2number = '00007'"));
        q.next();
        return q;
    };
    for (int i = 1; i <= 8; ++i)
        w.savedbandtax[size_t(i)] = 10 * (i - 1);
    payemp().netsalary = 1000;
    w.payesplit.p2paye = 123.45;
    w.tax.p2taxable = 9876.544;
    w.p2irreg = 50;
    postpaye();
    w.payesplit.p2paye = 150;
    postpaye();
    QSqlQuery q = row();
    EXPECT_EQ(q.value(0).toInt(), 1) << "a rerun replaces the row";
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 150);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 100);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 9876.54);
    EXPECT_TRUE(q.value(5).isNull()) << "the irregular income only in the last period";
    c.c2pdaysleft = 1;
    postpaye();
    EXPECT_DOUBLE_EQ(row().value(5).toDouble(), 50);
    c.c3finalfds = "Y";
    postpaye();
    q = row();
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 0) << "no salary in a final FDS run";
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 50) << "the last period's irregular income in any run but a separate one";
    c.c2f6 = "X";
    postpaye();
    EXPECT_TRUE(row().value(5).isNull()) << "a separate allowance run";
}

// The PAYE record's local irregular income: in a separate run of two-currency pay with US$ lines and
// the separate-bonus switch "X", the run's bonus less its US$ bonus with its other irregular
// allowances (a US$ bonus line: none local; a local bonus: all of it); otherwise the local irregular
// allowances as gathered.
TEST_F(OldPayLinesTest, PayeRecordLocalIrregularIncome)
{
    const struct {
        const char* what;
        bool separate, both;
        int usdlines;
        const char* sepbonus;
        double bonus, usdbonus, other, local, expected;
    } cases[] = {
        {"US$ bonus line", true, true, 1, "X", 800, 800, 0, 0, 0},
        {"US$ award line (not a bonus)", true, true, 1, "X", 0, 300, 300, 0, 0},
        {"local bonus beside a US$ award", true, true, 1, "X", 500, 300, 300, 500, 500},
        {"switch \"Y\"", true, true, 1, "Y", 800, 800, 0, 40, 40},
        {"no US$ line", true, true, 0, "X", 500, 0, 0, 500, 500},
        {"a normal run", false, true, 1, "X", 800, 800, 0, 40, 40},
        {"local pay", true, false, 1, "X", 800, 800, 0, 40, 40},
    };
    for (const auto& k : cases) {
        RtgsIrregularInput in;
        in.separaterun = k.separate;
        in.bothcurr = k.both;
        in.usdlines = k.usdlines;
        in.sepbonus = k.sepbonus;
        in.bonus = k.bonus;
        in.usdbonus = k.usdbonus;
        in.otherirreg = k.other;
        in.localirreg = k.local;
        EXPECT_EQ(centsOf(rtgsIrregularOf(in)), centsOf(k.expected)) << k.what;
    }
    // Written by the record from the run's lines.
    Context& c = ctx();
    monthlyCompany("PRI", "Paye Irregular Ltd");
    c.c2comp = "PRI";
    c.m1number = "00008";
    c.c2pdaysleft = 10;
    mode("E");
    c.c2f6 = "1";
    c.c2sepbonus = "X";
    OldWork& w = oldwork();
    w.p2bonus = 500;
    w.t1usdbonus = 300;
    w.otherirreg = 300;
    w.p2rtgsirreg = 777;
    w.linecount = 2;
    w.lines[1].usd = 0;
    w.lines[2].usd = 300;
    postpaye();
    EXPECT_DOUBLE_EQ(scalar("select p2rtgsirreg from qvpaye where p2comp = 'PRI' and p2number = '00008'").toDouble(), 500);
    w.lines[2].usd = 0;
    postpaye();
    EXPECT_DOUBLE_EQ(scalar("select p2rtgsirreg from qvpaye where p2comp = 'PRI' and p2number = '00008'").toDouble(), 777)
        << "no US$ line: the local irregular allowances";
}

// The NSSA, subscription, forecast, bonus and band fields of the record from the run's figures: the
// year's NSSA is the earlier periods', this period's and the forecast's; the forecast's grosses are
// the regular income by currency times the pays the forecast counts.
TEST_F(OldPayLinesTest, PayeRecordNssaSubscriptionsAndForecastFields)
{
    Context& c = ctx();
    monthlyCompany("PAY", "Paye Record Ltd");
    c.c2comp = "PAY";
    c.m1number = "00008";
    c.c2pdaysleft = 6;
    c.c2period = 7;
    c.q1flag67 = "N";
    mode("E");
    c.taxcurrency = "U";
    for (int p = 1; p <= 12; ++p)
        c.periodsemester[size_t(p)] = p <= 6 ? 1 : 2;
    OldWork& w = oldwork();
    PayEmployee& e = payemp();
    oldrun().forecastyear = "Y";
    e.m2nssae = 45.5;
    w.ytdd.p2ytdnssa = 273;
    w.forecastpays = 5;
    w.regincome = 1000;
    w.usdregincome = 400;
    w.bonus.convlocal = 12.5;
    w.bonus.convusd = 7.25;
    w.ytda.periodlocalbonus[3] = 100;
    w.ytda.periodusdbonus[5] = 20;
    w.ytda.periodlocalbonus[7] = 999;   // not an earlier period
    w.p2bonus = 30;                      // this period's, in semester 2
    payrun().substhis = 15;
    payrun().subsearlier = 90;
    w.savedbandamt[11] = 1234;
    w.savedbandtax[11] = 56;
    postpaye();
    auto v = [this](const char* f) {
        return scalar(QStringLiteral("select %1 from qvpaye where p2comp = 'PAY' and p2number = '00008'").arg(QLatin1String(f))).toDouble();
    };
    struct Want {
        const char* field;
        double value;
    } wants[] = {{"p2nssa", 45.5},        {"p2ytdnssa", 273},     {"p2extranssa", 227.5},  {"p2expnssa", 273 + 45.5 + 227.5},
                 {"p2extraugross", 2000}, {"p2extrazgross", 3000}, {"p2csubs", 15},         {"p2ysubs", 90},
                 {"p2otherxbonus", 19.75}, {"p2fbonus", 120},      {"p2ramt11", 1234},      {"p2tamt11", 56}};
    for (const Want& k : wants)
        EXPECT_DOUBLE_EQ(v(k.field), k.value) << k.field;
    // Taxed in local currency: the local converted amount alone; this period in semester 1 counts.
    c.taxcurrency = "Z";
    c.periodsemester[7] = 1;
    postpaye();
    EXPECT_DOUBLE_EQ(v("p2otherxbonus"), 12.5);
    EXPECT_DOUBLE_EQ(v("p2fbonus"), 150);
    // Without the forecast the year's NSSA is the forecast's alone (which counts this period).
    oldrun().forecastyear = "N";
    postpaye();
    EXPECT_DOUBLE_EQ(v("p2expnssa"), 227.5);
}

// ---- the payslip allowance record -----------------------------------------------------------------

TEST(OldPayAllowColumns, LocalAndUsdSidesWithTheirSundries)
{
    auto items = [](int n, AllowWay way, int firstcode) {
        std::vector<AllowSlotIn> v;
        for (int i = 0; i < n; ++i) {
            AllowSlotIn s;
            s.code = firstcode + i;
            s.amount = 10 * (i + 1);
            s.way = way;
            s.text = QStringLiteral("Item %1").arg(i + 1);
            v.push_back(s);
        }
        return v;
    };
    // Twelve local items: nine columns, the rest summed in column 10.
    AllowColumns c = allowColumnsOf(items(12, AllowWay::Local, 21));
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(c.col[size_t(k)].code, 20 + k);
    EXPECT_EQ(c.col[10].desc, kOldSundryAllow);
    EXPECT_EQ(centsOf(c.col[10].amount), (100 + 110 + 120) * 100);
    // Ten: every one its own column, no sundry.
    c = allowColumnsOf(items(10, AllowWay::Local, 21));
    EXPECT_EQ(c.col[10].code, 30);
    EXPECT_FALSE(c.localsundry);
    // Ten US$ items: columns 11 to 18, the ninth and tenth in column 19.
    c = allowColumnsOf(items(10, AllowWay::Usd, 241));
    for (int k = 11; k <= 18; ++k)
        EXPECT_EQ(c.col[size_t(k)].code, 241 + k - 11);
    EXPECT_EQ(c.col[19].desc, kOldSundryUsd);
    EXPECT_EQ(centsOf(c.col[19].amount), (90 + 100) * 100);
    EXPECT_EQ(c.col[20].code, 0) << "never past the US$ side";
    // Two columns: the salary's US$ half under its twin, 95 under its own code, a US$ half alone.
    std::vector<AllowSlotIn> two(3);
    two[0] = {3, 1000, 40, 20, "Salary", AllowWay::TwoColumn};
    two[1] = {95, 50, 2, 0, "Code 95", AllowWay::TwoColumn};
    two[2] = {12, 0, 7, 0, "US$ only", AllowWay::TwoColumn};
    c = allowColumnsOf(two);
    EXPECT_EQ(c.col[11].code, 223);
    EXPECT_EQ(centsOf(c.col[11].amount), 4000);
    EXPECT_EQ(c.col[1].code, 3);
    EXPECT_EQ(centsOf(c.col[1].amount), 100000);
    EXPECT_EQ(c.col[12].code, 95);
    EXPECT_EQ(c.col[2].code, 95);
    EXPECT_EQ(c.col[13].code, 232);
    EXPECT_EQ(centsOf(c.col[13].amount), 700);
    EXPECT_EQ(c.col[3].code, 0) << "no local half of nothing";
}

// The payment method and the slots of a payslip of layout "B" written to the employee's row, the
// rounding slots by their own texts.
TEST_F(OldPayLinesTest, PayslipAllowanceRecord)
{
    Context& c = ctx();
    monthlyCompany("PAL", "Payslip Allow Ltd");
    c.c2comp = "PAL";
    c.m1number = "00009";
    c.m1pmethod = "C";
    c.c2pdaysleft = 5;
    c.p7flag62 = "N";
    c.p7flag68 = "B";
    mode("N");
    code(12, "T", "N");
    c.allowdesc[12] = "Housing Allowance";
    c.allowdesc[101] = "stored text";
    slot(1, 12, 250);
    slot(2, 101, 0.75);
    oldwork().payslipkind = "B";
    paymethods();
    EXPECT_EQ(c.q1flag33, "Y");
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p3all1, p3amt1, p3desc1, p3all2, p3desc2, p3paymethod from qvpayallow "
                                                    "where p3comp = 'PAL' and p3number = '00009'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 12);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 250);
    EXPECT_EQ(q.value(2).toString().trimmed(), "Housing Allowance");
    EXPECT_EQ(q.value(3).toInt(), 101);
    EXPECT_EQ(q.value(4).toString().trimmed(), "Round Up");
    EXPECT_FALSE(q.value(5).toString().trimmed().isEmpty());
    EXPECT_FALSE(q.next()) << "one row";
}

// ---- the payslip deduction lines ------------------------------------------------------------------

TEST(OldPayDednLines, LineLimit)
{
    struct Case {
        bool usdfigures;
        const char *flag96, *flag68, *layout;
        int limit;
    } cases[] = {{true, "Y", "P", "M", 20}, {false, "Y", "P", "M", 5}, {false, "N", "P", "M", 13},
                 {false, "N", "B", "B", 10}, {false, "N", "B", "Y", 6}, {false, "N", "B", "M", 6}};
    for (const Case& k : cases)
        EXPECT_EQ(dednLineLimit(k.usdfigures, k.flag96, k.flag68, k.layout), k.limit) << k.flag68 << k.layout;
}

class OldPayDednLinesTest : public OldPayLinesTest {
protected:
    void SetUp() override
    {
        OldPayLinesTest::SetUp();
        Context& c = ctx();
        mode("N");
        c.p7flag96 = "N";
        c.p7flag68 = "Y";   // the code switch on
        c.c2paid = "M";
        c.c2monthend = "N";
        c.c2f2 = c.c2f3 = c.c2f4 = c.c2f5 = "N";
        c.q1flag46 = "N";
        c.nssacaption = "NSSA";
        c.neccaption = "NEC";
        c.m2medaide = c.m2medaiddep = c.m2medaidc = 0;
        OldPayRun& r = oldrun();
        r.fullrun = false;
        r.pptcodes = QStringList{QString(), "  1", "999"};
        r.pptindex = 1;
        r.totalpptindex = 2;
        r.dedntotals.assign(3, OldPayRun::CodeTotals{});
        r.pptdedns.assign(3, 0);
        r.pptusddedns.assign(3, 0);
        r.pptemployer.assign(3, 0);
        r.pptusdemployer.assign(3, 0);
        oldwork().payslipkind = "Y";
        installOldPayStep("paydednrecord", [] {});   // the record is another step's
        PayEmployee& e = payemp();
        e.dednslots.fill(PayEmployee::DednSlot{});
        e.m2nssae = 10;
        e.m2nssac = 10;
        e.m2pensione = 50;
        e.m2pensionc = 75;
        e.m2fune = 4;
        e.m2func = 6;
    }
    void TearDown() override
    {
        installOldPayStep("paydednrecord", {});
        OldPayLinesTest::TearDown();
    }
    static void dedn(int i, int code, double amount)
    {
        PayEmployee::DednSlot& s = payemp().dednslots[size_t(i)];
        s.code = code;
        s.amount = amount;
        ctx().dedndesc[size_t(code)] = QStringLiteral("Deduction %1").arg(code);
        ctx().dednusd[size_t(code)] = "N";
    }
};

// Limit 6 with PAYE, NSSA, pension, funeral and nine deduction codes: the codes past the limit (up
// to 500) in the sundry total, loan codes above 500 not; PAYE never there.
TEST_F(OldPayDednLinesTest, PastTheLimitIntoTheSundryTotal)
{
    oldwork().payesplit.zpaye = 300;
    for (int i = 1; i <= 8; ++i)
        dedn(i, 20 + i, i);
    dedn(9, 510, 100);
    deductionlines();
    const DednLines& d = oldwork().dedn;
    EXPECT_EQ(d.limit, 6);
    EXPECT_EQ(d.line[1].text, "PAYE");
    EXPECT_EQ(d.line[2].code, 91);
    EXPECT_EQ(d.line[3].code, 90);
    EXPECT_EQ(d.line[4].code, 86);
    // Two own codes fit (PAYE, NSSA, pension, funeral count four of six).
    EXPECT_EQ(d.line[5].code, 21);
    EXPECT_EQ(d.line[6].code, 22);
    EXPECT_EQ(d.line[7].code, 0);
    EXPECT_EQ(centsOf(d.sundry), (3 + 4 + 5 + 6 + 7 + 8) * 100) << "codes 23 to 28, not the loan code 510";
    // The statutory totals of his pay point and of the company.
    const OldPayRun& r = oldrun();
    for (int place : {1, 2}) {
        EXPECT_EQ(centsOf(r.dedntotals[size_t(place)].amount[90]), 5000);
        EXPECT_EQ(centsOf(r.dedntotals[size_t(place)].employer[90]), 7500);
        EXPECT_EQ(r.dedntotals[size_t(place)].count[91], 1);
    }
}

// Back from two periods of unpaid leave: the statutory lines three times, PAYE not.
TEST_F(OldPayDednLinesTest, LeavePeriodsMultiplyTheStatutoryLines)
{
    oldwork().payesplit.zpaye = 300;
    oldwork().periodscovered = 3;
    deductionlines();
    const DednLines& d = oldwork().dedn;
    EXPECT_EQ(centsOf(d.line[1].amount), 30000);
    EXPECT_EQ(centsOf(d.line[2].amount), 3000);
    EXPECT_EQ(centsOf(d.line[3].amount), 15000);
    EXPECT_EQ(centsOf(d.line[4].amount), 1200);
}

// A weekly company outside the month-end run with c2f2 "Y": no pension line and no pension totals;
// without the code switch no statutory line but their totals.
TEST_F(OldPayDednLinesTest, WeeklyPensionAndTheCodeSwitch)
{
    Context& c = ctx();
    c.c2paid = "W";
    c.c2f2 = "Y";
    deductionlines();
    EXPECT_EQ(oldwork().dedn.line[1].code, 91);
    EXPECT_EQ(oldwork().dedn.line[2].code, 86);
    EXPECT_EQ(centsOf(oldrun().dedntotals[1].amount[90]), 0);
    oldrun().dedntotals.assign(3, OldPayRun::CodeTotals{});
    c.p7flag68 = "B";
    deductionlines();
    EXPECT_EQ(oldwork().dedn.next, 1) << "no line";
    EXPECT_EQ(centsOf(oldrun().dedntotals[1].amount[91]), 1000);
}

// The local rounding of an employee with US$ pay in the first of slots 1 to 6 without an amount,
// else in the sundry allowance; none without US$ pay or outside an ordinary run.
TEST_F(OldPayDednLinesTest, RoundAllowanceOnTheEarningsSide)
{
    EXPECT_EQ(roundAllowSlotOf({0, 5, 0, 1, 1, 1, 1}), 2);
    EXPECT_EQ(roundAllowSlotOf({0, 5, 5, 5, 5, 5, 5}), 0);
    OldWork& w = oldwork();
    PayEmployee& e = payemp();
    auto fill = [&e](int upto) {
        e.earnslots.fill(PayEmployee::EarnSlot{});
        for (int k = 1; k <= upto; ++k) {
            e.earnslots[size_t(k)].code = 10 + k;
            e.earnslots[size_t(k)].amount = 100;
        }
    };
    w.usdpayment = true;
    w.roundall = 0.6;
    fill(2);
    deductionlines();
    EXPECT_EQ(w.roundallowslot, 3);
    EXPECT_EQ(e.earnslots[3].code, 99);
    EXPECT_DOUBLE_EQ(e.earnslots[3].amount, 0.6);
    EXPECT_DOUBLE_EQ(double(w.sundry), 0);
    fill(6);
    deductionlines();
    EXPECT_EQ(w.roundallowslot, 0);
    EXPECT_DOUBLE_EQ(double(w.sundry), 0.6) << "in the sundry allowance when slots 1 to 6 are taken";
    EXPECT_EQ(e.earnslots[7].code, 0);
    fill(2);
    w.usdpayment = false;
    deductionlines();
    EXPECT_EQ(e.earnslots[3].code, 0) << "no US$ pay";
    w.usdpayment = true;
    ctx().c2f6 = "X";
    deductionlines();
    EXPECT_EQ(e.earnslots[3].code, 0) << "a separate allowance run";
}

// Each levy he pays counts him once in his pay point and in the company row, under its switch.
TEST_F(OldPayDednLinesTest, LevyCounts)
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    OldWork& w = oldwork();
    r.levybases.assign(3, OldPayRun::LevyBases{});
    w.levies.mandevbase = 1000;
    w.levies.usdmandevbase = 50;
    w.levies.stds = 5;
    w.levies.usdstds = 0.25;
    w.levies.usdwcif = 1.5;
    payemp().m2func = 6;
    c.p7flag37 = "Y";
    c.p7flag57 = "Y";
    c.q1flag63 = "N";
    levycounts();
    for (int place : {1, 2}) {
        const OldPayRun::LevyBases& b = r.levybases[size_t(place)];
        EXPECT_EQ(b.mandevcount, 1) << place;
        EXPECT_EQ(b.usdmandevcount, 1) << place;
        EXPECT_EQ(b.stdscount, 1) << place;
        EXPECT_EQ(b.usdstdscount, 0) << "the US$ standards levy only with q1flag63 \"Y\"";
        EXPECT_EQ(b.funeralcount, 1) << place;
        EXPECT_EQ(b.usdwcifcount, 1) << place;
    }
    c.p7flag37 = "N";
    c.q1flag63 = "Y";
    w.levies.usdwcif = 0;
    levycounts();
    EXPECT_EQ(r.levybases[1].mandevcount, 1) << "not accumulated: not counted";
    EXPECT_EQ(r.levybases[1].usdstdscount, 1);
    EXPECT_EQ(r.levybases[2].stdscount, 2);
    EXPECT_EQ(r.levybases[2].usdwcifcount, 1);
}

// The second union: its local line under the code switch and the limit, its US$ line always, both in
// the pay point's totals (the US$ one in the US$ totals too).
TEST_F(OldPayDednLinesTest, SecondUnionLines)
{
    PayEmployee& e = payemp();
    e.m2zunionb = 8;
    e.m2uunionb = 1.5;
    oldwork().periodscovered = 2;
    deductionlines();
    const DednLines& d = oldwork().dedn;
    // NSSA 91, pension 90, Union2 125, US$ Union2 126, funeral 86.
    EXPECT_EQ(d.line[3].code, 125);
    EXPECT_EQ(d.line[3].text, "Union2");
    EXPECT_EQ(centsOf(d.line[3].amount), 1600);
    EXPECT_EQ(d.line[4].code, 126);
    EXPECT_EQ(centsOf(d.line[4].amount), 300);
    EXPECT_EQ(d.line[5].code, 86);
    const OldPayRun& r = oldrun();
    for (int place : {1, 2}) {
        EXPECT_EQ(centsOf(r.dedntotals[size_t(place)].amount[125]), 1600);
        EXPECT_EQ(centsOf(r.dedntotals[size_t(place)].usd[126]), 300);
        EXPECT_EQ(r.dedntotals[size_t(place)].count[126], 1);
    }
    EXPECT_EQ(d.used, 4) << "the US$ line is not counted";
}

// The second union's dues are deducted from his pay with the union's and count in the deductible
// NEC and union dues.
TEST_F(OldPayDednLinesTest, SecondUnionDeductedAndDeductible)
{
    PayEmployee& e = payemp();
    OldWork& w = oldwork();
    e.netsalary = 1000;
    e.m2nssae = e.m2nssac = e.m2pensione = e.m2pensionc = e.m2fune = e.m2func = 0;
    e.m2union = 10;
    e.m2zunionb = 5;
    grossanddeductions();
    EXPECT_EQ(centsOf(w.perioddedns), 1500);
    necuniondeductible();
    EXPECT_EQ(centsOf(w.cred.p2nec), 1500);
}

// Totals without a line: the rounding brought forward under code 99 in the deductions; the short time
// of each currency under codes 96 and 116, outside them; no short time in a separate run.
TEST_F(OldPayDednLinesTest, RoundingAndShortTimeTotalsWithoutALine)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    OldWork& w = oldwork();
    OldPayRun& r = oldrun();
    e.m2nssae = e.m2nssac = e.m2pensione = e.m2pensionc = e.m2fune = e.m2func = 0;
    e.m2roundbf = 0.4;
    e.m2uroundbf = 0.3;
    mode("E");
    w.t1stamt = 50;
    w.m3nststamt = 5;
    c.m1salary = 1000;
    c.m1nstsal = 100;
    c.c2pdaysleft = 5;
    deductionlines();
    EXPECT_EQ(oldwork().dedn.next, 1) << "no line";
    for (int place : {1, 2}) {
        const OldPayRun::CodeTotals& t = r.dedntotals[size_t(place)];
        EXPECT_EQ(centsOf(t.amount[99]), 40);
        EXPECT_EQ(t.count[99], 1);
        EXPECT_EQ(centsOf(t.amount[96]), 5000);
        EXPECT_EQ(centsOf(t.amount[116]), 500);
        EXPECT_EQ(centsOf(t.usd[116]), 500);
        EXPECT_EQ(centsOf(t.amount[85]), 30);
        EXPECT_EQ(centsOf(t.usd[85]), 30);
        EXPECT_EQ(centsOf(r.pptdedns[size_t(place)]), 70) << "short time is no deduction";
    }
    r.dedntotals.assign(3, OldPayRun::CodeTotals{});
    c.c2f6 = "X";
    deductionlines();
    EXPECT_EQ(centsOf(r.dedntotals[1].amount[96]), 0);
    EXPECT_EQ(centsOf(r.dedntotals[1].amount[99]), 0);
}

// Twenty lines at most: lines that are always made past the twentieth go to the sundry total.
TEST(OldPayDednLines, NeverPastTheTwentiethLine)
{
    DednLines d;
    d.limit = 20;
    for (int i = 1; i <= 22; ++i)
        d.add(QStringLiteral("Line"), 100 + i, 1, LineRule::Always, true);
    EXPECT_EQ(d.next, 21);
    EXPECT_EQ(centsOf(d.sundry), 200);
}

// ---- the payslip deduction record ----------------------------------------------------------------

TEST(OldPayDednColumns, OtherDednsNeverPastColumnTwenty)
{
    auto entries = [](int n, bool usd) {
        std::vector<DednEntry> v;
        for (int i = 1; i <= n; ++i)
            v.push_back(DednEntry{i, (long double)i, QStringLiteral("D%1").arg(i), usd});
        return v;
    };
    // Limit 13 with a sundry total: "Other Dedns" in column 14.
    DednColumns c = dednColumnsOf(entries(5, false), 13, 7.5);
    EXPECT_EQ(c.col[14].text, qv::oldpay::kOtherDedns);
    EXPECT_EQ(centsOf(c.col[14].amount), 750);
    // Limit 20, twenty lines and a sundry total: the last column holds line 20 and the sundry.
    c = dednColumnsOf(entries(20, false), 20, 3);
    EXPECT_EQ(c.col[20].text, qv::oldpay::kOtherDedns);
    EXPECT_EQ(centsOf(c.col[20].amount), 2000 + 300);
    // Twelve US$ entries from column 11: two find no column and are in "Other Dedns".
    c = dednColumnsOf(entries(12, true), 20, 0);
    EXPECT_EQ(c.col[11].code, 1);
    EXPECT_EQ(c.col[19].code, 9);
    EXPECT_EQ(c.col[20].code, 10);
    long double total = 0;
    for (int k = 1; k <= 20; ++k)
        total += c.col[size_t(k)].amount;
    EXPECT_EQ(centsOf(total), 7800) << "every amount once: 1 + 2 + ... + 12";
}

TEST_F(OldPayDednLinesTest, DeductionRecordOfASeparateRunAndWithoutCodes)
{
    Context& c = ctx();
    monthlyCompany("PDD", "Pay Dedn Ltd");
    c.c2comp = "PDD";
    c.m1number = "00011";
    c.m1masterman = "";
    c.dedndesc[100] = "PAYE";
    c.dedndesc[111] = "US$ PAYE";
    c.q1flag9 = "Y";
    oldwork().payesplit.zpaye = 0;
    oldwork().payesplit.nstpaye = 0;
    OldWork& w = oldwork();
    w.dedn = DednLines{};
    w.dedn.codeswitch = true;
    w.dedn.line[1] = DednLine{100, 0, "PAYE"};
    w.dedn.line[2] = DednLine{111, 0, "US$ PAYE"};
    w.dedn.line[3] = DednLine{91, 12, "NSSA"};
    auto columns = [] {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p4ded1, p4desc1, p4ded2, p4ded3, p4amt3 from qvpaydedn "
                                                        "where p4comp = 'PDD' and p4number = '00011'"));
        q.next();
        return q;
    };
    c.c2f6 = "X";   // a separate allowance run: PAYE columns only, even at 0
    postpaydedn();
    QSqlQuery q = columns();
    EXPECT_EQ(q.value(0).toInt(), 100);
    EXPECT_EQ(q.value(2).toInt(), 111);
    EXPECT_EQ(q.value(3).toInt(), 0);
    // An ordinary run without codes (q1flag9 "N"): only the NSSA line has an amount.
    c.c2f6 = "N";
    c.q1flag9 = "N";
    postpaydedn();
    q = columns();
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(q.value(1).toString().trimmed(), "NSSA");
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 0) << "the row rewritten whole: the earlier column 3 is gone";
}

// Layout "M" with a negative pay: "Negative Pay" in the place of line 7, the sundry with line 6.
TEST_F(OldPayDednLinesTest, ShortLinesWithNegativePay)
{
    Context& c = ctx();
    monthlyCompany("PLN", "Pay Line Ltd");
    c.c2comp = "PLN";
    c.m1number = "00012";
    c.m1masterman = "";
    OldWork& w = oldwork();
    w.payslipkind = "M";
    w.dedn = DednLines{};
    for (int k = 1; k <= 7; ++k)
        w.dedn.line[size_t(k)] = DednLine{20 + k, (long double)k, QStringLiteral("Line %1").arg(k)};
    w.dedn.sundry = 10;
    w.net.m2negall = -40;
    paylinerecord();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p7damt6, p7ddesc6, p7damt7, p7ddesc7 from qvpayline "
                                                    "where p7comp = 'PLN' and p7number = '00012'"));
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 16);
    EXPECT_EQ(q.value(1).toString().trimmed(), qv::oldpay::kOtherDedns);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), -40);
    EXPECT_EQ(q.value(3).toString().trimmed(), "Negative Pay");
}

// The short payline: his rounding shown as "Round Allow" in its slot, or in the sundry amount 6 with
// slots 6 to 10 when it found no free slot.
TEST_F(OldPayDednLinesTest, ShortLinesShowTheRoundAllowance)
{
    Context& c = ctx();
    monthlyCompany("PLR", "Pay Line Rounding Ltd");
    c.c2comp = "PLR";
    c.m1number = "00013";
    c.m1masterman = "";
    OldWork& w = oldwork();
    PayEmployee& e = payemp();
    w.payslipkind = "Y";
    e.earnslots[2].code = 99;
    e.earnslots[2].amount = 0.4;
    e.earnslots[7].code = 12;
    e.earnslots[7].amount = 30;
    w.roundallowslot = 2;
    w.sundry = 0.6;
    paylinerecord();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p7adesc2, p7amt2, p7amt6, p7adesc6 from qvpayline where p7comp = 'PLR' and p7number = '00013'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), qv::oldpay::kRoundAllow);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 0.4);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 30.6);
    EXPECT_EQ(q.value(3).toString().trimmed(), "Sundry");
}

// ---- the write-back ----------------------------------------------------------------------------------

TEST(OldPayWriteBack, ReceiverBankAmount)
{
    EXPECT_EQ(centsOf(receiverBankAmount(true, 100, 250.5, 999)), 35050) << "a full run adds his net to what it started at 0";
    EXPECT_EQ(centsOf(receiverBankAmount(false, 350.5, 250.5, 400)), 65050) << "one employee: his net and those paid into him";
}

class OldPayWriteBackTest : public OldPayLinesTest {
protected:
    void SetUp() override
    {
        OldPayLinesTest::SetUp();
        Context& c = ctx();
        monthlyCompany("WBK", "Write Back Ltd");
        c.c2comp = "WBK";
        for (const char* n : {"00021", "00022"})
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1salary, m1bankamt, m1current, m1herenow, m1pmethod) "
                                "values ('WBK', '%1', 'Moyo', 'Tendai', 777, 0, 'Y', 'Y', 'B')")
                     .arg(QLatin1String(n)));
        exec("update qvmaster set m1masterman = '00021', m1net = 400 where m1comp = 'WBK' and m1number = '00022'");
        for (const char* s : {"postmtd", "postpmaster", "postmoney", "paymentanalysis"})
            installOldPayStep(QString::fromLatin1(s), [] {});
        c.m1number = "00021";
        c.m1name = "Moyo";
        c.m1first = "Tendai";
        c.m1pmethod = "B";
        c.m1masterman = "";
        c.p7flag99 = "Y";
        c.p7flag43 = "N";
        c.m1taxind = "A";
        c.m1grade = "G1";
        c.m1exemp = "N";
        OldPayRun& r = oldrun();
        r.currentpost = "Y";
        r.forecastyear = "Y";
    }
    void TearDown() override
    {
        for (const char* s : {"postmtd", "postshortmtd", "postpmaster", "postmoney", "paymentanalysis"})
            installOldPayStep(QString::fromLatin1(s), {});
        OldPayLinesTest::TearDown();
    }
};

// A one-employee run worked twice leaves the receiver's bank amount as his net and the net paid into
// him, never his net twice.
TEST_F(OldPayWriteBackTest, OneEmployeeRunTwiceKeepsTheBankAmount)
{
    Context& c = ctx();
    oldrun().fullrun = false;
    c.m1current = "Y";
    oldwork().net.m3net = 250;
    qv::oldpay::writeback();
    qv::oldpay::writeback();
    EXPECT_DOUBLE_EQ(scalar("select m1bankamt from qvmaster where m1comp = 'WBK' and m1number = '00021'").toDouble(), 650);
    EXPECT_DOUBLE_EQ(scalar("select m1net from qvmaster where m1comp = 'WBK' and m1number = '00021'").toDouble(), 250);
}

// The master row keeps the names of whoever the payment went to, as the payment step left them.
TEST_F(OldPayWriteBackTest, PayeeNamesAsThePaymentLeftThem)
{
    Context& c = ctx();
    oldrun().fullrun = true;
    c.m1current = "Y";
    oldwork().net.m3net = 250;
    installOldPayStep("paymentanalysis", [] {
        Context& cc = ctx();
        cc.payeesurname = "Dube";
        cc.m1payeefirst = "Rudo";
        cc.m1payeeid = "08-333333C33";
    });
    qv::oldpay::writeback();
    EXPECT_EQ(scalar("select m1payeename from qvmaster where m1comp = 'WBK' and m1number = '00021'").toString().trimmed(), "Dube");
    EXPECT_EQ(scalar("select m1payeefirst from qvmaster where m1comp = 'WBK' and m1number = '00021'").toString().trimmed(), "Rudo");
    EXPECT_EQ(scalar("select m1payeeid from qvmaster where m1comp = 'WBK' and m1number = '00021'").toString().trimmed(), "08-333333C33");
}

// Not current: only the status fields; the salary stays as stored.
TEST_F(OldPayWriteBackTest, NotCurrentWritesTheStatusFieldsOnly)
{
    Context& c = ctx();
    c.m1current = "N";
    c.m1salary = 5;
    oldrun().currentpost = "N";
    qv::oldpay::writeback();
    EXPECT_EQ(scalar("select m1current from qvmaster where m1comp = 'WBK' and m1number = '00021'").toString().trimmed(), "N");
    EXPECT_DOUBLE_EQ(scalar("select m1salary from qvmaster where m1comp = 'WBK' and m1number = '00021'").toDouble(), 777);
}

// The pay-master row: his grade and his own last gross; the same row at a second run; none for "99999".
TEST_F(OldPayWriteBackTest, PayMasterRecord)
{
    Context& c = ctx();
    oldrun().fullrun = true;
    c.m1current = "Y";
    c.m1ppt = "  1";
    c.c2taxyear = 2024;
    c.yearupdates = 2;
    c.c2country = "Zim";
    // His last updated period's history row (no pay update in this program).
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1gross) values ('WBK', '00021', 2024, 2, 1234.5)");
    // Another employee's row of the same period.
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1gross) values ('WBK', '00022', 2024, 2, 999)");
    oldwork().net.m3net = 250;
    postpmaster();
    postpmaster();
    EXPECT_EQ(scalar("select count(*) from qvpmaster where p5comp = 'WBK' and p5number = '00021'").toInt(), 1);
    EXPECT_EQ(scalar("select p5grade from qvpmaster where p5comp = 'WBK' and p5number = '00021'").toString().trimmed(), "G1");
    EXPECT_DOUBLE_EQ(scalar("select p5lastgross from qvpmaster where p5comp = 'WBK' and p5number = '00021'").toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(scalar("select p5net from qvpmaster where p5comp = 'WBK' and p5number = '00021'").toDouble(), 250);
    EXPECT_EQ(scalar("select p5fsave from qvpmaster where p5comp = 'WBK' and p5number = '00021'").toString().trimmed(), "N");
    c.m1number = "99999";
    postpmaster();
    EXPECT_EQ(scalar("select count(*) from qvpmaster where p5comp = 'WBK' and p5number = '99999'").toInt(), 0);
}

// The short month-to-date update of a run for an updated period: the period's figures (its net the
// gross less what was deducted from it), the contributions as the full record takes them (leave
// paid one period ahead: two periods' pension, medical aid and funeral; NSSA and NEC as they are),
// the names; every other field of the row as it was. A row missing is made.
TEST_F(OldPayWriteBackTest, ShortMonthToDateUpdate)
{
    Context& c = ctx();
    c.c2paid = "M";
    c.q1compmedaid = "CIM";
    c.m1medaidno = "MA-1";
    c.m1nec = "ENG";
    paygen().m1medaid = "";
    paygen().m1mscheme = "A";
    PayEmployee& e = payemp();
    e.m2lveperiods = 1;
    e.m2pensione = 55.55;
    c.m2medaide = 30.25;
    e.m2fune = 3.15;
    e.m2nssae = 45;
    e.m2nece = 12.35;
    e.m2union = 5;
    e.m2roundbf = 0.40;
    OldWork& w = oldwork();
    w.roundall = 0.60;
    w.net.m3netsal = 1000;
    w.net.m3earnings = 200;
    w.net.m3ben = 80;
    w.net.m3gross = 1200;
    w.net.p5odedns = 30;
    w.net.p5dedns = 70;
    w.net.p5paye = 150;
    auto v = [this](const char* f) {
        return scalar(QStringLiteral("select %1 from qvmtd where m3comp = 'WBK' and m3number = '00021'").arg(QLatin1String(f)));
    };
    postshortmtd();   // no row yet
    EXPECT_EQ(scalar("select count(*) from qvmtd where m3comp = 'WBK' and m3number = '00021'").toInt(), 1);
    exec("update qvmtd set m3mandev = 10, m3nstnet = 7 where m3comp = 'WBK' and m3number = '00021'");
    w.net.p5paye = 100;
    postshortmtd();
    EXPECT_EQ(scalar("select count(*) from qvmtd where m3comp = 'WBK' and m3number = '00021'").toInt(), 1);
    const struct {
        const char* field;
        double value;
    } amounts[] = {{"m3netsal", 1000},  {"m3salary", 1000},  {"m3gross", 1200},   {"m3odedns", 30},  {"m3dedns", 70},
                   {"m3paye", 100},     {"m3totdedns", 200}, {"m3net", 1000},     {"m3earnings", 200}, {"m3ben", 80},
                   {"m3pensione", 111.10}, {"m3medaide", 60.50}, {"m3fune", 6.30}, {"m3nssae", 45},  {"m3nece", 12.35},
                   {"m3union", 5},      {"m3roundbf", 0.40}, {"m3roundall", 0.60}, {"m3mandev", 10}, {"m3nstnet", 7}};
    for (const auto& k : amounts)
        EXPECT_DOUBLE_EQ(v(k.field).toDouble(), k.value) << k.field;
    EXPECT_EQ(v("m3empmedaid").toString().trimmed(), "CIM");
    EXPECT_EQ(v("m3scheme").toString().trimmed(), "A");
    EXPECT_EQ(v("m3medaidno").toString().trimmed(), "MA-1");
    EXPECT_EQ(v("m3empnec").toString().trimmed(), "ENG");
    EXPECT_EQ(v("m3fullname").toString().trimmed(), "Tendai Moyo");
}

// A run for an updated period (call mode "P") writes the master row, then the payslip deduction
// record and the short month-to-date update, and never the full month-to-date record; the current
// period's run the full record first and the deduction record only for layouts "T" and "B".
TEST_F(OldPayWriteBackTest, AnUpdatedPeriodTakesTheShortMonthToDateUpdate)
{
    Context& c = ctx();
    c.c2paid = "M";
    c.m1current = "Y";
    c.q1flag9 = "Y";
    OldWork& w = oldwork();
    w.payslipkind = "Y";
    w.net.m3netsal = 900;
    w.net.m3gross = 900;
    w.net.m3net = 900;
    w.dedn = DednLines{};
    w.dedn.line[1] = DednLine{91, 12, "NSSA"};
    QStringList calls;
    installOldPayStep("postmtd", [&calls] { calls << "postmtd"; });
    installOldPayStep("postshortmtd", [this, &calls] {
        calls << "postshortmtd";
        // The master row is written before it.
        EXPECT_DOUBLE_EQ(scalar("select m1net from qvmaster where m1comp = 'WBK' and m1number = '00021'").toDouble(), 875);
        postshortmtd();
    });
    auto dednRows = [this] { return scalar("select count(*) from qvpaydedn where p4comp = 'WBK' and p4number = '00021'").toInt(); };
    qv::oldpay::writeback();
    EXPECT_EQ(calls, QStringList{"postmtd"});
    EXPECT_EQ(dednRows(), 0) << "layout \"Y\" prints no deduction record";
    calls.clear();
    oldrun().callmode = "P";
    w.net.m3net = 875;
    w.net.m3gross = 875;
    qv::oldpay::writeback();
    EXPECT_EQ(calls, QStringList{"postshortmtd"});
    EXPECT_EQ(dednRows(), 1);
    EXPECT_EQ(scalar("select p4ded1 from qvpaydedn where p4comp = 'WBK' and p4number = '00021'").toInt(), 91);
    EXPECT_DOUBLE_EQ(scalar("select m3net from qvmtd where m3comp = 'WBK' and m3number = '00021'").toDouble(), 875);
}

// The payment analysis of a status "N" employee: a transfer of a net above the company's transfer
// limit (p7minbank) counts in a group of its own with his local net (never the US$ net); at the limit,
// without one, or paid in cash he counts by his method.
TEST_F(OldPayWriteBackTest, PaymentGroupOverTheTransferLimit)
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    // An account of his own: the payment step keeps each method as it stands (without one he is
    // paid in cash).
    c.m1acnt = "1000021";
    r.pptcodes = QStringList{QString(), "  1", "999"};
    r.pptindex = 1;
    r.totalpptindex = 2;
    c.c2coinall = "Z";   // no notes and coins
    c.q1flag37 = "N";
    c.m1nstpmethod = "C";
    paygen().m1status = "N";
    const struct {
        const char* method;
        double limit, net, usdnet;
        int group;
    } cases[] = {
        {"B", 5000, 6000, 40, 0}, {"B", 5000, 5000, 40, 2}, {"B", 0, 6000, 40, 2},
        {"E", 100, 150, 0, 0},    {"C", 5000, 6000, 0, 6},  {"Q", 100, 6000, 0, 6},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.method) + " limit " + std::to_string(k.limit) + " net " + std::to_string(k.net));
        r.payanalysis.assign(3, OldPayRun::PayAnalysis{});
        c.m1pmethod = k.method;
        c.p7minbank = k.limit;
        oldwork().net.m3net = k.net;
        oldwork().net.p2nstnet = k.usdnet;
        qv::oldpay::paymentanalysis();
        for (int place : {1, 2}) {
            const OldPayRun::PayAnalysis& a = r.payanalysis[size_t(place)];
            for (int g = 0; g <= 6; ++g) {
                EXPECT_EQ(a.count[size_t(g)], g == k.group ? 1 : 0) << "place " << place << " group " << g;
                EXPECT_EQ(centsOf(a.total[size_t(g)]), g == k.group ? centsOf(k.net) : 0) << "place " << place << " group " << g;
            }
        }
    }
}

// The money record: a separate allowance run leaves the contributions as stored; a final FDS run
// writes the leave and totals but none of the period groups.
TEST_F(OldPayWriteBackTest, MoneyRecordGroups)
{
    Context& c = ctx();
    exec("insert into qvmoney (m2comp, m2number, m2pensione, m2rtgross, m2nstpaye) values ('WBK', '00021', 33, 44, 0)");
    c.m1current = "Y";
    PayEmployee& e = payemp();
    e.m2pensione = 50;
    OldWork& w = oldwork();
    w.net.m3gross = 900;
    w.payesplit.nstpaye = 12;
    c.c2f6 = "X";
    postmoney();
    EXPECT_DOUBLE_EQ(scalar("select m2pensione from qvmoney where m2comp = 'WBK' and m2number = '00021'").toDouble(), 33);
    EXPECT_DOUBLE_EQ(scalar("select m2rtgross from qvmoney where m2comp = 'WBK' and m2number = '00021'").toDouble(), 900);
    c.c2f6 = "N";
    c.c3finalfds = "Y";
    w.net.m3gross = 700;
    postmoney();
    EXPECT_DOUBLE_EQ(scalar("select m2pensione from qvmoney where m2comp = 'WBK' and m2number = '00021'").toDouble(), 33);
    EXPECT_DOUBLE_EQ(scalar("select m2rtgross from qvmoney where m2comp = 'WBK' and m2number = '00021'").toDouble(), 900);
    EXPECT_DOUBLE_EQ(scalar("select m2nstpaye from qvmoney where m2comp = 'WBK' and m2number = '00021'").toDouble(), 12);
    c.c3finalfds = "N";
    postmoney();
    EXPECT_DOUBLE_EQ(scalar("select m2pensione from qvmoney where m2comp = 'WBK' and m2number = '00021'").toDouble(), 50);
    EXPECT_EQ(scalar("select count(*) from qvmoney where m2comp = 'WBK' and m2number = '00021'").toInt(), 1);
}

// The money record's leave journals (three decimals, every run), and in a normal run the savings
// brought back and the local-currency NSSA figures; a separate allowance run keeps those as stored.
TEST_F(OldPayWriteBackTest, MoneyRecordJournalsSavingsAndLocalNssa)
{
    Context& c = ctx();
    exec("insert into qvmoney (m2comp, m2number, m2saveback, m2rtnssae) values ('WBK', '00021', 7, 8)");
    c.m1current = "Y";
    PayEmployee& e = payemp();
    e.m2savings = 25;
    e.m2rtnssae = 11.5;
    e.m2rtnssac = 12.5;
    e.m2rtnssai = 1500;
    payrun().lvejournals = 1.2347;
    e.m2zunionb = 6;
    e.m2uunionb = 2;
    auto v = [this](const char* f) {
        return scalar(QStringLiteral("select %1 from qvmoney where m2comp = 'WBK' and m2number = '00021'").arg(QLatin1String(f))).toDouble();
    };
    c.c2f6 = "X";
    postmoney();
    EXPECT_DOUBLE_EQ(v("m2leavejnl"), 1.235);
    EXPECT_DOUBLE_EQ(v("m2saveback"), 7);
    EXPECT_DOUBLE_EQ(v("m2rtnssae"), 8);
    c.c2f6 = "N";
    postmoney();
    EXPECT_DOUBLE_EQ(v("m2saveback"), 25);
    EXPECT_DOUBLE_EQ(v("m2rtnssae"), 11.5);
    EXPECT_DOUBLE_EQ(v("m2rtnssac"), 12.5);
    EXPECT_DOUBLE_EQ(v("m2rtnssai"), 1500);
    EXPECT_DOUBLE_EQ(v("m2zunionb"), 6);
    EXPECT_DOUBLE_EQ(v("m2uunionb"), 2);
}

// ---- the month-to-date record ------------------------------------------------------------------------

TEST(OldPayMtd, ContributionsOfTheMonth)
{
    struct Case {
        const char* what;
        bool normal, monthly, f2;
        int leave;
        double pensione, medaide, fune, nece;
    } cases[] = {
        {"one leave period ahead: twice", true, true, false, 1, 200, 60, 8, 5},
        {"weekly, pension switch: none", true, false, true, 0, 0, 30, 4, 5},
        {"weekly, no switch: the period's", true, false, false, 0, 100, 30, 4, 5},
        {"not a normal run: none", false, true, false, 0, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        MtdContributionInput in;
        in.normal = k.normal;
        in.monthly = k.monthly;
        in.f2 = k.f2;
        in.leaveperiods = k.leave;
        in.pensione = 100;
        in.medaide = 30;
        in.fune = 4;
        in.nece = 5;
        const MtdContributions m = mtdContributionsOf(in);
        EXPECT_EQ(centsOf(m.pensione), centsOf(k.pensione)) << k.what;
        EXPECT_EQ(centsOf(m.medaide), centsOf(k.medaide)) << k.what;
        EXPECT_EQ(centsOf(m.fune), centsOf(k.fune)) << k.what;
        EXPECT_EQ(centsOf(m.nece), centsOf(k.nece)) << k.what << ": NEC is not multiplied";
    }
}

// A second run of the period updates the same row; the payment totals of a final FDS run are only
// the right-hand sides of rows 410 and 411.
TEST_F(OldPayDednLinesTest, MonthToDateRowAndPaymentTotals)
{
    Context& c = ctx();
    monthlyCompany("MTD", "Month To Date Ltd");
    c.c2comp = "MTD";
    c.m1number = "00031";
    c.m1days = 20;
    OldWork& w = oldwork();
    OldPayRun& r = oldrun();
    r.codetotals.assign(3, OldPayRun::CodeTotals{});
    w.net.m3netsal = 1000;
    w.net.m3earnings = 200;
    w.net.m3gross = 1200;
    w.net.m3net = 900;
    w.t1allows = 200;
    w.p2gross = 1200;
    r.dedntotals[1].amount[409] = 300;
    postmtd();
    postmtd();
    EXPECT_EQ(scalar("select count(*) from qvmtd where m3comp = 'MTD' and m3number = '00031'").toInt(), 1);
    EXPECT_DOUBLE_EQ(scalar("select m3net from qvmtd where m3comp = 'MTD' and m3number = '00031'").toDouble(), 900);
    // Twice posted, twice counted: rows 0 and 410 of his pay point.
    EXPECT_EQ(centsOf(r.codetotals[1].amount[0]), 2 * 100000);
    EXPECT_EQ(centsOf(r.codetotals[1].amount[410]), 2 * 120000);
    EXPECT_EQ(centsOf(r.dedntotals[1].amount[410]), 2 * 120000 - 30000);
    r.codetotals.assign(3, OldPayRun::CodeTotals{});
    c.c3finalfds = "Y";
    paymenttotals();
    for (int row : {0, 100, 408, 409, 410, 411})
        EXPECT_EQ(centsOf(r.codetotals[1].amount[size_t(row)]), 0) << row;
    EXPECT_EQ(centsOf(r.dedntotals[1].amount[410]), -30000) << "the right-hand side set again";
}

// The payroll register's figures in US$ or local currency by q1flag60, the sector and his US$ pay;
// the year's medical aid with this period's; the NSSA ceiling mark, the member number, the tax-free
// bonus used and converted, the second union's name and the leave allowance's values.
TEST_F(OldPayDednLinesTest, MonthToDateRegisterAndYearFigures)
{
    Context& c = ctx();
    monthlyCompany("MTR", "Month Register Ltd");
    c.c2comp = "MTR";
    c.m1number = "00032";
    c.p7flag62 = "Y";
    c.m1salary = 1000;
    c.m1nstsal = 60;
    c.fullsalary = 1100;
    c.m1medaidno = "MA-77";
    c.m1lrate = 40;
    c.p7unionname = "Workers Union";
    c.m2medaide = 10;
    c.m2medaiddep = 5;
    c.m2medaidc = 20;
    c.m2nstmedaide = 2;
    c.m2umedaiddep = 1;
    c.m2nstmedaidc = 3;
    OldWork& w = oldwork();
    OldPayRun& r = oldrun();
    r.codetotals.assign(3, OldPayRun::CodeTotals{});
    w.net.m3netsal = 1000;
    w.net.m3gross = 1200;
    w.net.m3net = 900;
    w.net.p2nstnet = 50;
    w.net.p5totdedns = 300;
    w.net.m3nsttotdedns = 20;
    w.t1nstgross = 70;
    w.ytdd.m3medaide = 100;       // own shares of the earlier periods, 30 of them US$
    w.ytdd.m3nstytdmedaide = 30;
    w.ytdd.ytdmeddep = 25;
    w.ytdd.p4ytdmedaidc = 200;
    w.ytdd.nstytdmedaidc = 9;
    w.bonus.ytaxfree = 700;
    w.bonus.convlocal = 4;
    w.bonus.convusd = 6;
    w.whichunion = "B";
    payemp().m2lveallow = 2.5;
    payemp().nssacapflag = "Y";
    payemp().m2zunionb = 9;
    auto text = [this](const char* f) {
        return scalar(QStringLiteral("select %1 from qvmtd where m3comp = 'MTR' and m3number = '00032'").arg(QLatin1String(f))).toString().trimmed();
    };
    auto v = [&text](const char* f) { return text(f).toDouble(); };
    struct Register {
        const char* flag60;
        bool agric, usdpay;
        double net, totdedns, salary, gross;
    } cases[] = {{"N", false, true, 900, 300, 1000, 1200},  {"Y", false, true, 50, 20, 1000, 1200},
                 {"Y", true, true, 50, 20, 60, 70},        {"Y", true, false, 900, 300, 1000, 1200},
                 {"X", false, false, 50, 20, 60, 1200}};
    for (const Register& k : cases) {
        SCOPED_TRACE(std::string(k.flag60) + (k.agric ? " agricultural" : "") + (k.usdpay ? " US$ pay" : ""));
        c.q1flag60 = k.flag60;
        c.secagr = k.agric;
        c.anyusd = k.usdpay;
        postmtd();
        EXPECT_DOUBLE_EQ(v("m3prnet"), k.net);
        EXPECT_DOUBLE_EQ(v("m3prtotdedns"), k.totdedns);
        EXPECT_DOUBLE_EQ(v("m3prsalary"), k.salary);
        EXPECT_DOUBLE_EQ(v("m3prgross"), k.gross);
    }
    EXPECT_DOUBLE_EQ(v("m3fullsalary"), 1100);
    EXPECT_DOUBLE_EQ(v("m3ytdmedaide"), 70 + 25 + 10 + 5);
    EXPECT_DOUBLE_EQ(v("m3ytdmedaidc"), 220);
    EXPECT_DOUBLE_EQ(v("m3nstytdmedaide"), 33);
    EXPECT_DOUBLE_EQ(v("m3nstytdmedaidc"), 12);
    EXPECT_EQ(text("m3maxnssa"), "Y");
    EXPECT_EQ(text("m3medaidno"), "MA-77");
    EXPECT_DOUBLE_EQ(v("m3usedsofar"), 700);
    EXPECT_DOUBLE_EQ(v("m3othertaxfree"), 10) << "the same sum as the PAYE record's p2otherxbonus";
    EXPECT_EQ(text("m3unionname"), "2nd Union");
    EXPECT_DOUBLE_EQ(v("m3zunionb"), 9);
    EXPECT_DOUBLE_EQ(v("m3lallowval"), 100);
    EXPECT_DOUBLE_EQ(v("m3lallowusdval"), 0) << "no US$ pay";
    w.whichunion = "A";
    w.leavepaylines = 150.5;
    w.usdleavepaylines = 4;
    c.p7flag102 = "Y";
    c.storesvalue = 33.25;
    postmtd();
    EXPECT_DOUBLE_EQ(v("m3storesvalue"), 33.25);
    c.p7flag102 = "N";
    w.t1nstearn = 80;
    w.m3nstallow = 25;
    postmtd();
    EXPECT_DOUBLE_EQ(v("m3storesvalue"), 0) << "stores not taken through the pay";
    EXPECT_DOUBLE_EQ(v("m3nstallow"), 80) << "a normal run: the US$ earnings";
    c.c2f6 = "X";
    postmtd();
    EXPECT_DOUBLE_EQ(v("m3nstallow"), 25) << "a separate run with US$ lines: its US$ allowance total";
    c.c2f6 = "N";
    EXPECT_EQ(text("m3unionname"), "Workers Union");
    EXPECT_DOUBLE_EQ(v("m3lvepay"), 150.5);
    EXPECT_DOUBLE_EQ(v("m3usdlvepay"), 4);
    EXPECT_EQ(scalar("select count(*) from qvmtd where m3comp = 'MTR' and m3number = '00032'").toInt(), 1);
}

// ---- payment and coinage -------------------------------------------------------------------------------

TEST(OldPayCoinage, NotesAndCoins)
{
    struct Case {
        const char* what;
        double amount;
        const char *country, *flag69;
        std::array<int, 8> count;
        double remainder;
    } cases[] = {
        {"187.00 from 100", 187, "Zim", "A", {0, 1, 1, 1, 1, 1, 1, 0}, 0},
        {"187.00 from 20", 187, "Zim", "X", {0, 0, 0, 9, 0, 1, 1, 0}, 0},
        {"187.00 from 50", 187, "Zim", "B", {0, 0, 3, 1, 1, 1, 1, 0}, 0},
        {"3.75", 3.75, "Zim", "X", {0, 0, 0, 0, 0, 0, 1, 1}, 0.75},
        {"another country from the first", 187, "Zam", "X", {0, 1, 1, 1, 1, 1, 1, 0}, 0},
    };
    for (const Case& k : cases) {
        const CoinBreakdown b = coinsOf(k.amount, k.country, k.flag69);
        long double total = b.remainder;
        for (int d = 1; d <= 7; ++d) {
            EXPECT_EQ(b.count[size_t(d)], k.count[size_t(d)]) << k.what << " note " << d;
            total += b.value[size_t(d)];
        }
        EXPECT_EQ(centsOf(b.remainder), centsOf(k.remainder)) << k.what;
        EXPECT_EQ(centsOf(total), centsOf(k.amount)) << k.what << ": notes and remainder are the amount";
    }
}

TEST(OldPayPayment, LocalPaymentGroups)
{
    struct Case {
        const char* method;
        bool over;
        int group;
    } cases[] = {{"B", true, 0}, {"C", true, 6}, {"Y", false, 1}, {"S", false, 1}, {"B", false, 2}, {"E", false, 3},
                 {"T", false, 4}, {"Z", false, 4}, {"X", false, 5}, {"Q", false, 6}};
    for (const Case& k : cases)
        EXPECT_EQ(localPayGroup(k.method, k.over), k.group) << k.method;
}

// Net pay to another employee: the payee is read, and his net paid into the payee's bank amount: a
// one-employee run works it out afresh (a rerun adds nothing twice), a full run adds it to what the
// walk has gathered; a payee who pays someone else himself stops the run with the message.
TEST_F(OldPayWriteBackTest, NetPayPaidToAnotherEmployee)
{
    Context& c = ctx();
    exec("insert into qvmaster (m1comp, m1number, m1name, m1first, m1net, m1current, m1herenow, m1bankamt) "
         "values ('WBK', '00023', 'Dube', 'Rudo', 100, 'Y', 'Y', 0)");
    c.m1number = "00022";
    c.m1masterman = "00021";
    oldwork().net.m3net = 400;
    for (int i = 0; i < 2; ++i) {
        payothermaster();
        creditreceiver(c.m1masterman.trimmed(), c.m1number, oldwork().net.m3net, false);
    }
    EXPECT_DOUBLE_EQ(scalar("select m1bankamt from qvmaster where m1comp = 'WBK' and m1number = '00021'").toDouble(), 400);
    creditreceiver(c.m1masterman.trimmed(), c.m1number, 250, true);
    EXPECT_DOUBLE_EQ(scalar("select m1bankamt from qvmaster where m1comp = 'WBK' and m1number = '00021'").toDouble(), 650);
    exec("update qvmaster set m1masterman = '00023' where m1comp = 'WBK' and m1number = '00021'");
    try {
        payothermaster();
        ADD_FAILURE() << "a payee with a payee of his own";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Employee 00022" + kPaidToSomeoneElse);
    }
    c.m1masterman = "00099";
    payothermaster();
    EXPECT_TRUE(c.m1masterman.isEmpty()) << "no such employee: nothing paid over";
}

// Paid to another employee: the transfer goes to the payee's account under his ID and names, by his
// payment method (cash when he is away); mobile money without a cell number is paid in cash.
TEST_F(OldPayWriteBackTest, PaidToThePayeeAsThePayeeIsPaid)
{
    Context& c = ctx();
    mode("N");
    exec("update qvmaster set m1acnt = '5550001', m1bank = 7, m1branch = 8, m1pmethod = 'E', m1absent = 'N', m1idno = '63-111111A11', "
         "m1name = 'Moyo', m1first = 'Tendai' where m1comp = 'WBK' and m1number = '00021'");
    c.m1number = "00022";
    c.m1name = "Ncube";
    c.m1first = "Sipho";
    c.m1idno = "63-222222B22";
    c.m1acnt = "9990002";
    c.m1masteracnt = "9990002";   // his own, as the write-back keeps it
    c.m1masterman = "00021";
    c.m1pmethod = "B";
    c.m1nstpmethod = "C";
    c.m1bank = 1;
    c.m1branch = 2;
    c.p7flag99 = "Y";
    c.p7flag100 = "N";
    c.cellno = "";
    oldwork().net.m3net = 400;
    paymethod();
    EXPECT_EQ(c.m1pmethod, "E") << "the payee's method";
    EXPECT_EQ(c.m1masteracnt, "5550001");
    EXPECT_EQ(c.payeesurname, "Moyo");
    EXPECT_EQ(c.m1payeefirst, "Tendai");
    EXPECT_EQ(c.m1payeeid, "63-111111A11");
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select b7acnt, b7field1, b7field2, b7field3, b7net from qvbtransfer where b7comp = 'WBK'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), "5550001");
    EXPECT_EQ(q.value(1).toString().trimmed(), "63-111111A11");
    EXPECT_EQ(q.value(2).toString().trimmed(), "Tendai");
    EXPECT_EQ(q.value(3).toString().trimmed(), "Moyo");
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 400);
    EXPECT_FALSE(q.next());
    // The payee away: paid in cash, nothing transferred.
    exec("delete from qvbtransfer");
    exec("update qvmaster set m1absent = 'Y' where m1comp = 'WBK' and m1number = '00021'");
    c.m1pmethod = "B";
    paymethod();
    EXPECT_EQ(c.m1pmethod, "C");
    EXPECT_EQ(scalar("select count(*) from qvbtransfer").toInt(), 0);
    // Mobile money of his own without a cell number.
    c.m1masterman = "";
    c.m1masteracnt = "9990002";
    c.m1pmethod = "E";
    c.p7flag100 = "Y";
    paymethod();
    EXPECT_EQ(c.m1pmethod, "C");
}

// The US$ net of a two-currency employee in a row of its own; the same account in both currencies
// stops the run, two empty accounts do not.
TEST_F(OldPayWriteBackTest, UsdTransferInItsOwnRow)
{
    Context& c = ctx();
    mode("E");
    c.p7flag99 = "N";
    c.p7flag100 = "N";
    c.q1flag57 = "N";
    c.m1pmethod = "B";
    c.m1nstpmethod = "B";
    c.m1bank = 1;
    c.m1branch = 2;
    c.m1acnt = "111";
    PayEmployee& e = payemp();
    e.m1nstbank = 3;
    e.m1nstbranch = 4;
    e.m1nstacnt = "222";
    OldWork& w = oldwork();
    w.net.m3net = 500;
    w.net.p2nstnet = 40;
    oldposttransfer();
    EXPECT_EQ(scalar("select count(*) from qvbtransfer where b7comp = 'WBK' and b7number = '00021'").toInt(), 2);
    EXPECT_EQ(scalar("select count(*) from qvbtransfer where b7comp = 'WBK' and b7number = '00021' and b7nst = 'Y'").toInt(), 1);
    e.m1nstacnt = "111";
    EXPECT_THROW(oldposttransfer(), std::runtime_error);
    c.m1acnt = "";
    c.m1pmethod = "C";
    e.m1nstacnt = "";
    EXPECT_NO_THROW(oldposttransfer());
    EXPECT_EQ(c.m1nstpmethod, "C") << "no US$ account: paid in cash";
}

// The employer's levies of the month: manpower development a hundredth of gross, benefits and the
// employer's contributions; standards a two-hundredth of gross and benefits; WCIF on the month salary.
TEST(OldPayMtd, LeviesOfTheMonth)
{
    MtdLevyInput in;
    in.single = true;
    in.mandevon = in.stdson = true;
    in.netsal = 8000;
    in.total = 9000;
    in.totalben = 1000;
    in.pensionc = 300;
    in.medaidc = 150;
    in.nssac = 50;
    in.wcifrate = 1.25;
    MtdLevies l = mtdLeviesOf(in);
    EXPECT_EQ(centsOf(l.mandevbase), 1050000);
    EXPECT_EQ(centsOf(l.mandev), 10500);
    EXPECT_EQ(centsOf(l.stds), 5000);
    EXPECT_EQ(centsOf(l.wcif), 10000);
    // A weekly company whose pension is taken at month end: not in the base outside it.
    in.pensionmonth = false;
    EXPECT_EQ(centsOf(mtdLeviesOf(in).mandevbase), 1020000);
    // Two currencies: the US$ standards base converted into the local one unless kept apart.
    in.single = false;
    in.bothcurr = true;
    in.gross = 6000;
    in.ben = 0;
    in.usdgross = 40;
    in.crossrate = 25;
    l = mtdLeviesOf(in);
    EXPECT_EQ(centsOf(l.stdsbase), 700000);
    in.usdstdsbase = true;
    l = mtdLeviesOf(in);
    EXPECT_EQ(centsOf(l.stdsbase), 600000);
    EXPECT_EQ(centsOf(l.usdstds), 20);
    // Employment type "N": no WCIF.
    in.etypeN = true;
    EXPECT_EQ(centsOf(mtdLeviesOf(in).wcif), 0);
    // A separate allowance run: the award of each currency in its own levy, the US$ award in the
    // local levy at the period's rate when the levy is not kept in both currencies.
    in.separaterun = true;
    in.sepbonus = true;
    in.bonus = 5300;
    in.sepaward = 5000;
    in.usdsepaward = 300;
    l = mtdLeviesOf(in);
    EXPECT_EQ(centsOf(l.stds), 2500);
    EXPECT_EQ(centsOf(l.usdstds), 150);
    in.usdstdsbase = false;
    l = mtdLeviesOf(in);
    EXPECT_EQ(centsOf(l.stdsbase), 1250000);
    EXPECT_EQ(centsOf(l.stds), 6250);
    EXPECT_EQ(centsOf(l.usdstds), 0);
    in.sepbonus = false;
    EXPECT_EQ(centsOf(mtdLeviesOf(in).stds), 0);
    // The manpower-development levy of the award, a bonus or not: each currency's in its own base
    // (local 50.00 and US$ 3.00); paid in one currency, the whole award in its one base.
    l = mtdLeviesOf(in);
    EXPECT_EQ(centsOf(l.mandevbase), 500000);
    EXPECT_EQ(centsOf(l.mandev), 5000);
    EXPECT_EQ(centsOf(l.usdmandevbase), 30000);
    EXPECT_EQ(centsOf(l.usdmandev), 300);
    in.single = true;
    in.bothcurr = false;
    l = mtdLeviesOf(in);
    EXPECT_EQ(centsOf(l.mandev), 5300);
    EXPECT_EQ(centsOf(l.usdmandev), 0);
}

// Loans as one "Loan Dedn" line, or (q1flag46 "Y") none: each loan code its own concern.
TEST_F(OldPayDednLinesTest, LoanLineByTheLoanSwitch)
{
    Context& c = ctx();
    payemp().loanrepaytotal = 75;
    dedn(1, 510, 75);
    deductionlines();
    int loanlines = 0, loancodes = 0;
    for (const DednLine& l : oldwork().dedn.line) {
        loanlines += l.code == 98 ? 1 : 0;
        loancodes += l.code > 500 ? 1 : 0;
    }
    EXPECT_EQ(loanlines, 1);
    EXPECT_EQ(loancodes, 1);
    c.q1flag46 = "Y";
    deductionlines();
    loanlines = loancodes = 0;
    for (const DednLine& l : oldwork().dedn.line) {
        loanlines += l.code == 98 ? 1 : 0;
        loancodes += l.code > 500 ? 1 : 0;
    }
    EXPECT_EQ(loanlines, 0) << "no Loan Dedn line";
    EXPECT_EQ(loancodes, 0) << "loan codes not listed";
}
