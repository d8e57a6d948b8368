// The old pay run's year-to-date reads (the earlier periods' deductions and earnings, converted to
// the PAYE currency and counted or passed over), its money record read and the employee's current
// deductions (the week of the month, the split between the currencies, the twin code, the pay
// point's totals).
#include "payrolltest.h"

#include "common/runtransaction.h"
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payroll/amounts.h"

#include <cmath>
#include <map>

using namespace qv;
using namespace qv::oldpay;

namespace {

using paytest::centsOf;

// A year of six periods: 1-3 local ("N"), 4-6 both currencies ("E") at 25, all of semester 1.
struct Year {
    std::map<int, QString> usdpay, usdearn, usdtax;
    std::map<int, QString> dtype, dusd;
    std::map<int, int> sem;
    YtdDednInput dedn(std::vector<YtdDednRow> rows) const
    {
        YtdDednInput in;
        in.rows = std::move(rows);
        in.taxyear = 2025;
        in.taxsemester = 1;
        in.mode = [](int p) { return p >= 4 ? QStringLiteral("E") : QStringLiteral("N"); };
        in.rate = [](int p) { return p >= 4 ? 25.0L : 1.0L; };
        in.semester = [this](int p) { return sem.count(p) ? sem.at(p) : 1; };
        in.usdpay = [this](int p) { return usdpay.count(p) ? usdpay.at(p) : QStringLiteral("N"); };
        in.usdearn = [this](int p) { return usdearn.count(p) ? usdearn.at(p) : QStringLiteral("N"); };
        in.usdtax = [this](int p) { return usdtax.count(p) ? usdtax.at(p) : QStringLiteral("N"); };
        in.type = [this](int code) { return dtype.count(code) ? dtype.at(code) : QStringLiteral("A"); };
        in.usdflag = [this](int code) { return dusd.count(code) ? dusd.at(code) : QStringLiteral("N"); };
        return in;
    }
};

YtdDednRow drow(int code, double amt, int period, int year = 2025, double meddep = 0, double qty = 0)
{
    YtdDednRow r;
    r.code = code;
    r.amt = amt;
    r.period = period;
    r.year = year;
    r.meddep = meddep;
    r.qty = qty;
    return r;
}

} // namespace

// ---- year-to-date deductions --------------------------------------------------------------------------

TEST(OldPayYtdDeductions, EachRowByItsCodeAndCurrency)
{
    Year y;
    // Local PAYE (code 100) of 1,000.00 in a period of both currencies at 25, for an employee taxed
    // in US$ in a mixed year: 40.00; with the period's US$-earnings mark also the local parts.
    y.usdtax[4] = y.usdtax[5] = "Y";
    y.usdearn[5] = "Y";
    YtdDednInput in = y.dedn({drow(100, 1000, 4), drow(100, 1000, 5)});
    in.mixedyear = true;
    in.usdpaye = true;
    YtdDedns o = ytdDeductionsOf(in);
    EXPECT_EQ(centsOf(o.p2ytdpaye), 8000);
    EXPECT_EQ(centsOf(o.p2zytdpaye), 4000);
    EXPECT_EQ(centsOf(o.ytdlocalpaye), 100000);

    // Medical aid of 300.00 with 100.00 of dependants; rounding brought forward; an earlier year.
    in = y.dedn({drow(93, 300, 1, 2025, 100, 75), drow(99, 12.5, 2), drow(91, 50, 2, 2024)});
    o = ytdDeductionsOf(in);
    EXPECT_EQ(centsOf(o.m3medaide), 20000);
    EXPECT_EQ(centsOf(o.p2ytdmedaid), 20000);
    EXPECT_EQ(centsOf(o.ytdmeddep), 10000);
    EXPECT_EQ(centsOf(o.p4ytdmedaidc), 7500) << "the company's part, from the quantity";
    EXPECT_EQ(centsOf(o.m3roundbf), 1250);
    EXPECT_EQ(centsOf(o.p2ytdpension), 0) << "a row of an earlier year adds nothing";
    EXPECT_EQ(centsOf(o.p2ytdpaye + o.p2ytdnec + o.ytdshorttime), 0) << "code 99 only raises the rounding";

    // NSSA, NEC, union and a before-tax code in local periods; pension.
    y.dtype[45] = "B";
    y.dtype[60] = "P";
    in = y.dedn({drow(91, 10, 1), drow(92, 3, 1), drow(94, 4, 2), drow(45, 5, 2), drow(90, 20, 3), drow(60, 7, 3)});
    o = ytdDeductionsOf(in);
    EXPECT_EQ(centsOf(o.ytdlocalpension), 3700);
    EXPECT_EQ(centsOf(o.p2ytdpension), 3700);
    EXPECT_EQ(centsOf(o.m3nece), 300);
    EXPECT_EQ(centsOf(o.m3union), 400);
    EXPECT_EQ(centsOf(o.p2ytdnec), 1200);
    EXPECT_EQ(centsOf(o.ytdlocalnec), 500 + 400 + 300) << "before tax, then union and NEC";
}

TEST(OldPayYtdDeductions, WhichRowsCount)
{
    Year y;
    y.sem[2] = 2;
    y.usdpay[3] = "Y";
    YtdDednInput in = y.dedn({drow(91, 10, 1), drow(91, 20, 2), drow(91, 40, 3)});
    // Taxed locally with a forecast: only periods of the tax semester whose US$-pay mark is "N".
    YtdDedns o = ytdDeductionsOf(in);
    EXPECT_EQ(centsOf(o.p2ytdpension), 1000);
    // Without a forecast, outside a final FDS run, nothing counts.
    in.forecast = false;
    o = ytdDeductionsOf(in);
    EXPECT_EQ(centsOf(o.p2ytdpension), 0);
    // Taxed in US$: the periods marked US$.
    in.forecast = true;
    in.usdpaye = true;
    o = ytdDeductionsOf(in);
    EXPECT_EQ(centsOf(o.p2ytdpension), 4000);
}

// US$ short time (code 116) lowers the year's US$ income; local short time (code 96) counts only
// when its own period's history row holds a net salary equal to the salary.
TEST(OldPayYtdDeductions, ShortTime)
{
    Year y;
    y.dtype[96] = y.dtype[116] = "S";
    YtdDednInput in = y.dedn({drow(116, 50, 1), drow(96, 30, 2), drow(96, 70, 3)});
    std::vector<int> asked;
    in.salarycheck = [&asked](int p) {
        asked.push_back(p);
        return p == 3;
    };
    YtdDedns start;
    start.p2totusd = start.p2ytdnincome = 1000;
    const YtdDedns o = ytdDeductionsOf(in, start);
    EXPECT_EQ(centsOf(o.p2totusd), 95000);
    EXPECT_EQ(centsOf(o.p2ytdnincome), 95000);
    EXPECT_EQ(centsOf(o.ytdshorttime), 5000 + 7000);
    EXPECT_EQ(asked, (std::vector<int>{2, 3})) << "each row's own period is checked";
}

// ---- year-to-date allowances ------------------------------------------------------------------------

namespace {

qv::oldpay::YtdAllowRow arow(int code, double amt, int period, int year = 2025, int seq = 1)
{
    qv::oldpay::YtdAllowRow r;
    r.code = code;
    r.amt = amt;
    r.period = period;
    r.year = year;
    r.seq = seq;
    return r;
}

YtdAllowInput allowYear(std::vector<qv::oldpay::YtdAllowRow> rows, std::map<int, QString> types, std::map<int, QString> letters)
{
    YtdAllowInput in;
    in.rows = std::move(rows);
    in.taxyear = 2025;
    in.mode = [](int p) { return p >= 4 ? QStringLiteral("E") : QStringLiteral("N"); };
    in.usdperiod = [](int p) { return p >= 4 ? QStringLiteral("Y") : QStringLiteral("N"); };
    in.rate = [](int p) { return p >= 4 ? 25.0L : 20.0L; };
    in.semester = [](int) { return 1; };
    in.type = [types](int code) { return types.count(code) ? types.at(code) : QStringLiteral("A"); };
    in.usdflag = [](int) { return QStringLiteral("N"); };
    in.exemptbonus = [](int) { return QStringLiteral("Y"); };
    in.letter = [letters](int code, int) { return letters.count(code) ? letters.at(code) : QStringLiteral("N"); };
    return in;
}

} // namespace

TEST(OldPayYtdAllowances, TeachersFeesSalaryAndTheOldRow)
{
    // Teachers' fees of 1,000 in the year take 500.00 off the taxable income; the salary is the
    // net salary; the 2023 row of sequence 60 and code 100 is taken out and not counted.
    YtdAllowInput in = allowYear({arow(30, 600, 1), arow(30, 400, 2), arow(5, 250, 2), arow(0, 3000, 1)}, {{30, "E"}}, {});
    YtdAllows o = ytdAllowancesOf(in);
    EXPECT_EQ(centsOf(o.teachersfees), 100000);
    EXPECT_EQ(centsOf(o.ytdtaxable), 100000 + 25000 - 50000);
    EXPECT_EQ(centsOf(o.m3netsal), 300000);
    EXPECT_EQ(centsOf(o.ytdgross()), 100000 + 25000 - 50000 + 300000);
    EXPECT_EQ(centsOf(o.m3earnings), 425000);

    in = allowYear({arow(100, 77, 1, 2023, 60), arow(100, 88, 1, 2023, 61)}, {}, {});
    in.taxyear = 2023;
    o = ytdAllowancesOf(in);
    ASSERT_EQ(o.deleted.size(), 1u);
    EXPECT_EQ(o.deleted.front().seq, 60);
    EXPECT_EQ(centsOf(o.m3netsal), 8800);
}

TEST(OldPayYtdAllowances, ConvertedToThePayeCurrency)
{
    // Taxed in US$ in a mixed year: a local salary row (code 0) of a period of both currencies is
    // divided by that period's rate (25); a local-only period's row by its own (20).
    YtdAllowInput in = allowYear({arow(0, 2500, 4), arow(0, 100, 1)}, {}, {});
    in.payecurr = "U";
    in.usdpaye = true;
    in.mixedyear = true;
    YtdAllows o = ytdAllowancesOf(in);
    EXPECT_EQ(centsOf(o.m3netsal), 10000 + 500);
    // Each row takes the currency letter of its own code: a US$ code, then a local one.
    in = allowYear({arow(7, 40, 4), arow(8, 500, 4)}, {}, {{7, "Y"}, {8, "N"}});
    in.payecurr = "U";
    in.usdpaye = true;
    in.mixedyear = true;
    in.bothcurr = true;
    o = ytdAllowancesOf(in);
    EXPECT_EQ(centsOf(o.p2totusd), 4000);
    EXPECT_EQ(centsOf(o.p2totrtgs), 2000) << "500 at 25";
    EXPECT_EQ(centsOf(o.p2totzwl), 6000);
    EXPECT_TRUE(o.usdincome);
    EXPECT_TRUE(o.localincome);
}

// ---- on the company database ----------------------------------------------------------------------

class OldPayYtdTest : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        resetOldRun();
        Context& c = ctx();
        c.c2comp = "ABC";
        c.m1number = "00001";
        c.c2taxyear = c.viewyear = 2023;
        c.yearupdates = 5;
        c.c3finalfds = "N";
        c.c2f6 = "N";
        c.taxcurrency = "Z";
        c.periodmode = "N";
        for (auto& m : c.periodcurrency)
            m = "N";
        addEmployee("00001");
        addEmployee("00002");
        insertRow("QVYTDALLOW", {{"Y1COMP", "ABC"}, {"Y1NUMBER", "00001"}, {"Y1YEAR", 2023}, {"Y1PERIOD", 2}, {"Y1SEQ", 60},
                                 {"Y1ALLOW", 100}, {"Y1AMT", 77}});
        insertRow("QVYTDALLOW", {{"Y1COMP", "ABC"}, {"Y1NUMBER", "00001"}, {"Y1YEAR", 2023}, {"Y1PERIOD", 2}, {"Y1SEQ", 1},
                                 {"Y1ALLOW", 0}, {"Y1AMT", 1000}});
        insertRow("QVYTDALLOW", {{"Y1COMP", "XYZ"}, {"Y1NUMBER", "00001"}, {"Y1YEAR", 2023}, {"Y1PERIOD", 2}, {"Y1SEQ", 60},
                                 {"Y1ALLOW", 100}, {"Y1AMT", 77}});
        commit();
    }
    int oldRows(const char* comp)
    {
        return scalar(QStringLiteral("select count(*) from qvytdallow where y1comp = ? and y1seq = 60 and y1allow = 100"),
                      {QString::fromLatin1(comp)})
            .toInt();
    }
};

// The 2023 row of sequence 60 and code 100 goes in the run; a run that fails keeps it. Another
// company's row is never touched.
TEST_F(OldPayYtdTest, TheOldRowGoesWithTheRunOnly)
{
    {
        RunTransaction run;
        ytdallowances();
        EXPECT_EQ(centsOf(oldwork().ytda.m3netsal), 100000);
        EXPECT_EQ(oldRows("ABC"), 0);
        // not committed: rolled back
    }
    commit();
    EXPECT_EQ(oldRows("ABC"), 1);
    EXPECT_EQ(oldRows("XYZ"), 1);
    {
        RunTransaction run;
        ytdallowances();
        run.commit();
    }
    EXPECT_EQ(oldRows("ABC"), 0);
    EXPECT_EQ(oldRows("XYZ"), 1);
}

// A member's union dues never reach the next employee, who is not one; a money row is only ever
// the employee's own.
TEST_F(OldPayYtdTest, MoneyRecordOfEachEmployeeOnly)
{
    Context& c = ctx();
    insertRow("QVMONEY", {{"M2COMP", "ABC"}, {"M2NUMBER", "00001"}, {"M2UNION", 12.5}, {"M2ZUNIONB", 7.5}, {"M2SAVINGS", 30}, {"M2LVEPERIODS", 2},
                          {"M2ROUNDBF", 0.37}, {"M2NEGBF", 40}});
    commit();
    c.c2pdaysleft = 5;
    // Paid locally only, with a salary: the rounding and negative pay brought forward are settled.
    c.zwgonly = true;
    c.bothmode = c.usdmode = c.pcentmode = false;
    c.m1days = 22;
    c.m1salary = 5000;
    payemp().earnslots = {};
    c.m1number = "00001";
    c.m1unionfl = "Y";
    qv::oldpay::readmoney();
    EXPECT_EQ(centsOf(payemp().m2union), 1250);
    EXPECT_EQ(centsOf(payemp().m2zunionb), 750) << "the second union's dues";
    EXPECT_EQ(centsOf(payemp().m2savings), 3000);
    EXPECT_EQ(oldwork().periodscovered, 3);
    EXPECT_EQ(oldwork().paysleftfigure, 3);
    EXPECT_EQ(centsOf(oldwork().roundbf), 37);
    EXPECT_EQ(centsOf(payemp().m2negbf), 4000);
    // Nothing paid this period: they wait for a period with pay.
    c.m1salary = 0;
    qv::oldpay::readmoney();
    EXPECT_EQ(centsOf(oldwork().roundbf), 0);
    EXPECT_EQ(centsOf(payemp().m2negbf), 0);
    c.m1salary = 5000;
    c.m1number = "00002";
    c.m1unionfl = "N";
    qv::oldpay::readmoney();
    EXPECT_EQ(centsOf(payemp().m2union), 0) << "a non-member after a member pays no dues";
    EXPECT_EQ(centsOf(payemp().m2zunionb), 0) << "nor the second union's";
    EXPECT_EQ(centsOf(payemp().m2savings), 0) << "no money row: nothing of the previous employee's";
}

// ---- current deductions ------------------------------------------------------------------------------

TEST(OldPayDeductions, WeekOfTheMonthAndMonthEnd)
{
    struct Case {
        const char* paid;
        int codeweek, week;
        const char* clear;
        bool monthend, taken;
    } cases[] = {
        {"W", 0, 1, "M", false, false}, {"W", 0, 1, "U", false, true}, {"W", 0, 4, "M", true, true},
        {"W", 0, 4, "U", true, false},  {"W", 2, 2, "", false, true},  {"W", 2, 3, "", false, false},
        {"M", 2, 3, "M", false, true},  {"F", 0, 0, "", false, true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(dednTakenThisWeek(k.paid, k.codeweek, k.week, k.clear, k.monthend), k.taken)
            << k.paid << " " << k.codeweek << "/" << k.week << " " << k.clear << " " << k.monthend;
}

TEST_F(OldPayYtdTest, SplitDeductionUnderItsTwinCode)
{
    Context& c = ctx();
    OldPayRun& r = oldrun();
    insertRow("QVDEDN", {{"D1COMP", "ABC"}, {"D1DEDN", 45}, {"D1DESC", "Canteen"}, {"D1SHORT", "Canteen"}, {"D1TYPE", "A"},
                         {"D1CLEAR", "N"}, {"D1NSTFLAG", "B"}});
    commit();
    c.pcentmode = true;
    c.zwgonly = false;
    c.p7nstamt = 40;
    c.c3crossrate = 25;
    c.c2paid = "M";
    c.c2pdaysleft = 6;
    c.dedntype[45] = "A";
    c.dednusd[45] = "B";
    c.dedntype[96] = c.dedntype[116] = "S";
    c.dednusd[96] = "N";
    c.dednusd[116] = "Y";
    r.pptcodes = QStringList{QString(), "  1", "999"};
    r.pptindex = 1;
    r.totalpptindex = 2;
    r.dedntotals.assign(3, OldPayRun::CodeTotals{});
    r.pptdedns.assign(3, 0);
    r.pptusddedns.assign(3, 0);
    PayEmployee& e = payemp();
    e.dednslots = {};
    e.dednslots[1] = {45, 100, 0};
    e.dednslots[2] = {96, 30, 0};
    e.dednslots[3] = {116, 8, 0};
    {
        RunTransaction run;
        qv::oldpay::deductionslots();
        run.commit();
    }
    const OldWork& w = oldwork();
    EXPECT_EQ(centsOf(w.localotherdedns), 150000 + 3000);
    EXPECT_EQ(centsOf(w.usdotherdedns), 4000 + 800);
    EXPECT_EQ(scalar("select trim(d1desc) from qvdedn where d1comp = 'ABC' and d1dedn = 165").toString(), "US$ Canteen");
    EXPECT_EQ(scalar("select trim(d1type) from qvdedn where d1comp = 'ABC' and d1dedn = 165").toString(), "A");
    EXPECT_EQ(scalar("select count(*) from qvdedn where d1comp = 'XYZ' and d1dedn = 165").toInt(), 0);
    int usdline = 0;
    for (int i = 1; i <= 20; ++i)
        if (e.dednslots[size_t(i)].code == 45 && centsOf(e.dednslots[size_t(i)].amount) == 4000)
            usdline = i;
    EXPECT_GT(usdline, 3) << "the US$ part as a slot of its own";
    for (int place : {1, 2}) {
        const OldPayRun::CodeTotals& t = r.dedntotals[size_t(place)];
        EXPECT_EQ(centsOf(t.amount[45]), 150000);
        EXPECT_EQ(centsOf(t.usd[165]), 4000);
        EXPECT_EQ(t.count[165], 1);
        EXPECT_EQ(centsOf(t.amount[96]), 3000) << "counted under its code";
        EXPECT_EQ(t.count[96], 1);
        EXPECT_EQ(centsOf(r.pptdedns[size_t(place)]), 150000) << "short time is not in the pay point's deductions";
        EXPECT_EQ(centsOf(r.pptusddedns[size_t(place)]), 4000);
    }
}

// ---- deductibles and credits -----------------------------------------------------------------------

TEST(OldPayCredits, MedicalAidAndExpenses)
{
    // A monthly employee on a forecast with medical aid 100.00 and 5 periods left.
    MedCreditInput in;
    in.paysleft = 5;
    in.local = 100;
    in.ytdmedaid = 300;
    qv::oldpay::Credits o;
    medicalCreditsOf(in, o);
    EXPECT_EQ(centsOf(o.p2medaidded), 10000);
    EXPECT_EQ(centsOf(o.p2extramedaid), 50000);
    EXPECT_EQ(centsOf(o.p2expmedaid), 80000);
    EXPECT_EQ(centsOf(o.p2medaidcredit), 40000);
    // Weekly with the company's monthly medical-aid switch: the months left; the final pay day: one.
    in.monthly = false;
    in.f5 = true;
    in.monthsleft = 3;
    medicalCreditsOf(in, o);
    EXPECT_EQ(centsOf(o.p2extramedaid), 30000);
    in.finalpay = true;
    medicalCreditsOf(in, o);
    EXPECT_EQ(centsOf(o.p2extramedaid), 10000);
    // Nothing left: nothing extra.
    in.paysleft = 0;
    medicalCreditsOf(in, o);
    EXPECT_EQ(centsOf(o.p2extramedaid), 0);

    // Another job: the year is periods x the deductible; current expenses of 200.00 give a credit of
    // 100.00, and the current expenses figure becomes 103.00 (halved and the levy added).
    MedCreditInput other;
    other.fds = false;
    other.paysleft = 5;
    other.local = 100;
    other.cmedexp = 200;
    qv::oldpay::Credits p;
    medicalCreditsOf(other, p);
    EXPECT_EQ(centsOf(p.p2expmedaid), 120000);
    EXPECT_EQ(centsOf(p.p2cmedexpt), 10000);
    EXPECT_EQ(centsOf(p.cmedexp), 10300);

    // On a forecast, current expenses of 1,000.00 in local currency and US$ 50.00: each
    // currency's credit is half of its expenses with the levy, once (515.00 and US$ 25.75).
    MedCreditInput both;
    both.paysleft = 5;
    both.cmedexp = 2250;
    both.zcmedexp = 1000;
    both.ucmedexp = 50;
    qv::oldpay::Credits q;
    medicalCreditsOf(both, q);
    EXPECT_EQ(centsOf(q.p2zcmedexp), 51500);
    EXPECT_EQ(centsOf(q.p2ucmedexp), 2575);
}

TEST(OldPayCredits, PensionLimits)
{
    long double local = 0;
    // 2019: the deductible pension cut to 7.5 % of the expected gross.
    qv::oldpay::Credits o;
    o.p2exppension = o.p2nstpendedn = 9000;
    PensionLimitInput in;
    in.taxyear = 2019;
    in.expgross = 100000;
    pensionLimitOf(in, o, local);
    EXPECT_EQ(centsOf(o.p2nstpendedn), 750000);
    // From 2020: above the year's maximum it is cut to it.
    o.p2nstpendedn = 6000;
    in.taxyear = 2025;
    in.fds = false;
    in.maxpension = 5400;
    pensionLimitOf(in, o, local);
    EXPECT_EQ(centsOf(o.p2nstpendedn), 540000);
    // Taxed in US$ on a forecast: the year's expected pension in both currencies against the
    // maximum, the period's part scaled down with it.
    o.p2nstpendedn = 6500;
    in.fds = true;
    in.usdpaye = true;
    in.periodlocal = 1000;
    local = 1000;
    pensionLimitOf(in, o, local);
    EXPECT_EQ(centsOf(o.p2nstpendedn), 540000);
    EXPECT_EQ(centsOf(local), 83077) << "5400 / 6500 x 1000";
    // Within the maximum nothing is cut, however large the period's part (a year's expected
    // pension, not the year so far with one period, is what the maximum limits).
    o.p2nstpendedn = 5000;
    local = 4500;
    in.periodlocal = 4500;
    pensionLimitOf(in, o, local);
    EXPECT_EQ(centsOf(o.p2nstpendedn), 500000);
    EXPECT_EQ(centsOf(local), 450000);
}
