// The deductions pass of the pay run: the slot walk, the loans with the interest line (and a second
// run of the period), the severance parts, the medical expenses and the first deduction row.
#include "payroll/paygen/rundeductions.h"

#include "payroll/records/controlaccum.h"
#include "payroll/paygen/paygen.h"
#include "common/context.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/ytdforecast.h"
#include "payroll/paygen/payerun.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/calc/slots.h"
#include "payrolltest.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class RunDeductions : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addEmployee(QStringLiteral("00001"));
        Context& c = ctx();
        c.c2paydate = QStringLiteral("10/01/2024");
        c.c2period = 2;
        c.viewperiod = 2;
        c.c2paid = QStringLiteral("M");
        c.c2pdaysleft = 40;
        c.c3finalfds = QStringLiteral("N");
        c.m1current = QStringLiteral("Y");
        c.m1unionfl = c.m1penfl = QStringLiteral("Y");
        c.pptcount = 1;
        c.pptindex = 1;
        paygen().currentpay = QStringLiteral("Y");
        paygen().forecastpay = QStringLiteral("Y");
        payemp().zwgforusd = QStringLiteral("X");
        for (int code = 1; code < 420; ++code) {
            c.dedntype[size_t(code)] = QStringLiteral("A");
            c.dednusd[size_t(code)] = code > 190 ? QStringLiteral("Y") : QStringLiteral("N");
        }
    }
    void slot(int i, int code, double amount)
    {
        payemp().dednslots[size_t(i)].code = code;
        payemp().dednslots[size_t(i)].amount = amount;
        payemp().dednslotcount = std::max(payemp().dednslotcount, i);
    }
    void addClear(int code, const QString& letter)
    {
        insertRow(QStringLiteral("QVDEDN"), {{"D1COMP", QStringLiteral("ABC")}, {"D1DEDN", code}, {"D1CLEAR", letter}, {"D1TYPE", QStringLiteral("A")}});
    }
    std::vector<std::pair<int, double>> slotLines()
    {
        std::vector<std::pair<int, double>> out;
        for (int i = 1; i <= 20; ++i)
            if (payemp().dednslots[size_t(i)].code != 0)
                out.emplace_back(payemp().dednslots[size_t(i)].code, payemp().dednslots[size_t(i)].amount);
        return out;
    }
    void installAllSteps(QStringList* calls)
    {
        for (const QString& name : deductionPassStepNames())
            installDeductionPassStep(name, [calls, name] { *calls << name; });
    }
};

TEST_F(RunDeductions, SeveranceTaxFreePartUpToTheCeiling)
{
    Context& c = ctx();
    c.taxfreesever = 3200;
    c.maxsever = 15100;
    const struct {
        double severance, taxable, taxfree;
    } cases[] = {
        {9000, 0, 3200},              // a third (3,000) is below the tax-free amount: wholly tax free
        {12000, 8000, 4000},          // a third (4,000) is tax free
        {30000, 24966.67, 5033.33},   // above the ceiling: a third of the ceiling
        {0, 0, 0},
    };
    for (const auto& k : cases) {
        clearPayEmployee();
        payemp().ytdseverance = k.severance / 2;
        payemp().severance = k.severance / 2;
        qv::severance();
        EXPECT_NEAR(double(payemp().p2ytdsever), k.severance, 1e-9);
        EXPECT_NEAR(double(payemp().p2ytsever), k.taxable, 1e-9) << k.severance;
        EXPECT_NEAR(double(payemp().p2ytaxfrees), k.taxfree, 1e-9) << k.severance;
        EXPECT_NEAR(double(payemp().p2ytdnincome), k.taxable, 1e-9);
        EXPECT_NEAR(double(payemp().p2totusd), k.taxable, 1e-9);
    }
}

// The severance of the period counts once in the US$ share, in the currency of its lines, whatever
// the severance step made of its taxable part (a severance of 12,000: 8,000 taxable, which stays in
// the year's US$ income as read). Two pays left: the regular US$ 100 and ZWG 300 count twice.
TEST_F(RunDeductions, SeveranceCountsOnceInTheUsdShare)
{
    Context& c = ctx();
    c.taxfreesever = 3200;
    c.maxsever = 15100;
    c.zwgonly = false;
    c.bothmode = true;
    c.q1flag94 = QStringLiteral("Y");
    c.c2taxyear = 2025;
    c.c3crossrate = 25;
    paygen().forecastpay = QStringLiteral("N");
    const struct {
        double usdline, zwgline;     // the severance of US$ lines and of ZWG lines
        double totusd, totrtgs, share;
    } cases[] = {
        // US$ 200 + 12,000 = 12,200 against 600: 12,200 / 12,800 = 0.953125
        {12000, 0, 12200, 600, 0.953125},
        // US$ 200 against 600 + 12,000 = 12,600: 200 / 12,800 = 0.015625
        {0, 12000, 200, 12600, 0.015625},
        // half in each: 6,200 against 6,600: 6,200 / 12,800 = 0.484375
        {6000, 6000, 6200, 6600, 0.484375},
    };
    for (const auto& k : cases) {
        clearPayEmployee();
        PayEmployee& e = payemp();
        e.severance = k.usdline + k.zwgline;
        qv::severance();
        ASSERT_EQ(std::llround(double(e.p2ytsever)), 8000);
        e.remainingpays = 2;
        e.p2regugross = 100;
        e.p2regzgross = 300;
        e.severanceother = k.usdline;
        e.severancezwg = k.zwgline;
        for (int pass = 1; pass <= 2; ++pass) {   // the gross-up takes the share again in every round
            usdshare();
            EXPECT_EQ(std::llround(double(e.p2totusd) * 100), std::llround(k.totusd * 100)) << k.usdline << " " << pass;
            EXPECT_EQ(std::llround(double(e.p2totrtgs) * 100), std::llround(k.totrtgs * 100)) << k.usdline << " " << pass;
            EXPECT_DOUBLE_EQ(double(e.usdsharepaye), k.share) << k.usdline << " " << pass;
            EXPECT_DOUBLE_EQ(double(e.p2nstprata), k.share * 100) << k.usdline << " " << pass;
        }
        e.nincomeread = 500;    // the year's US$ income as read
        bonusexemption();
        EXPECT_EQ(std::llround(double(e.p2ytdnincome)), 500 + 8000);
    }
}

TEST_F(RunDeductions, PercentageSplitOfABothCurrencyDeduction)
{
    Context& c = ctx();
    c.pcentmode = true;
    c.p7nstamt = 60;
    c.c3crossrate = 25;
    c.c2f6 = QStringLiteral("N");
    c.dednusd[45] = QStringLiteral("B");
    slot(1, 45, 100);
    qv::deductionslots();
    EXPECT_DOUBLE_EQ(payemp().slotusd[1], 60);
    EXPECT_DOUBLE_EQ(payemp().slotzwg[1], 1000);
    EXPECT_DOUBLE_EQ(double(payemp().usdotherdedns), 60);
    EXPECT_DOUBLE_EQ(double(payemp().zwgotherdedns), 1000);
    EXPECT_DOUBLE_EQ(double(payemp().m3odedns), 1060);
    // The slot gets its US$ twin (code + 220) with the US$ part, counted on the twin's row.
    EXPECT_EQ(slotLines(), (std::vector<std::pair<int, double>>{{45, 100}, {265, 60}}));
    EXPECT_EQ(codetotal(265, 1).dnum, 1);
    EXPECT_DOUBLE_EQ(double(codetotal(265, 1).dusd), 60);
    EXPECT_EQ(codetotal(45, 1).dnum, 1);
    // Counted once on the control lines: the code's own line holds the local part taken, the twin
    // the US$ part, and the deduction total (which the net pay lines subtract) their sum.
    EXPECT_DOUBLE_EQ(double(codetotal(45, 1).damt), 1000);
    EXPECT_DOUBLE_EQ(double(codetotal(45, 1).dusd), 0);
    EXPECT_DOUBLE_EQ(double(codetotal(265, 1).damt), 60);
    EXPECT_DOUBLE_EQ(double(codetotal(409, 1).damt), 1060);
    EXPECT_DOUBLE_EQ(double(codetotal(409, 1).dusd), 60);
}

// The US$ twin of a both-currency deduction is its code plus 220, but never one of the total rows
// 408 to 411: deductions 188 to 190 keep their line whole with both parts on their own row, and
// the deduction total stays the sum of the code rows, each part counted once.
TEST_F(RunDeductions, NoDeductionTwinLandsOnATotalRow)
{
    Context& c = ctx();
    c.pcentmode = true;
    c.p7nstamt = 60;
    c.c3crossrate = 25;
    c.c2f6 = QStringLiteral("N");
    const struct {
        int code, twin;
    } cases[] = {{141, 361}, {187, 407}, {188, 0}, {189, 0}, {190, 0}};
    for (const auto& k : cases) {
        clearPayEmployee();
        clearcodetotals();
        c.dednusd[size_t(k.code)] = QStringLiteral("B");
        slot(1, 4, 30);
        slot(2, k.code, 100);
        qv::deductionslots();
        std::vector<std::pair<int, double>> lines{{4, 30}, {k.code, 100}};
        if (k.twin != 0) lines.emplace_back(k.twin, 60);
        EXPECT_EQ(slotLines(), lines) << k.code;
        for (int column : {1, companycolumn()}) {
            long double damt = 0, dusd = 0;
            for (int row = 1; row < kFirstTotalRow; ++row) {
                damt += codetotal(row, column).damt;
                dusd += codetotal(row, column).dusd;
            }
            // 30 local, 1,000 local (40 at 25) and 60 US$, whichever row holds the US$ part.
            EXPECT_DOUBLE_EQ(double(damt), 1090) << k.code;
            EXPECT_DOUBLE_EQ(double(dusd), 60) << k.code;
            EXPECT_DOUBLE_EQ(double(codetotal(409, column).damt), double(damt)) << k.code;
            EXPECT_DOUBLE_EQ(double(codetotal(409, column).dusd), double(dusd)) << k.code;
            for (int row : {408, 410, 411}) {
                EXPECT_EQ(codetotal(row, column).dnum, 0) << k.code << " " << row;
                EXPECT_DOUBLE_EQ(double(codetotal(row, column).damt), 0) << k.code << " " << row;
                EXPECT_DOUBLE_EQ(double(codetotal(row, column).dusd), 0) << k.code << " " << row;
            }
            EXPECT_EQ(codetotal(409, column).dnum, 0) << k.code;
            EXPECT_DOUBLE_EQ(double(codetotal(k.code, column).dusd), k.twin != 0 ? 0 : 60) << k.code;
        }
        c.dednusd[size_t(k.code)] = QStringLiteral("N");
    }
}

// A local deduction comes off the local pay: for an employee of a two-currency company whose
// earnings lines held nothing local ("N"), his local salary is that pay; with neither, there is
// nothing local to take it from.
TEST_F(RunDeductions, LocalDeductionOfATwoCurrencyEmployee)
{
    Context& c = ctx();
    c.c2f6 = QStringLiteral("N");
    c.p7flag122 = QStringLiteral("E");
    c.dednusd[46] = QStringLiteral("Y");
    const struct {
        bool both;
        const char* mark;
        double zwgsalary;
        double zwg, usd;
    } cases[] = {
        {true, "N", 10000, 1200, 300},   // local and US$ salary, no lines: the local one pays it
        {true, "Y", 0, 1200, 300},       // local lines
        {true, "N", 0, 0, 300},          // US$ pay only: nothing local
        {false, "N", 0, 1200, 300},      // put on local pay only after the earnings load
        {false, "X", 25000, 1200, 300},
    };
    for (const auto& k : cases) {
        clearPayEmployee();
        payemp().zwgforusd = QString::fromLatin1(k.mark);
        c.bothmode = k.both;
        c.zwgonly = !k.both;
        c.m1salary = k.zwgsalary;
        slot(1, 4, 1200);
        slot(2, 46, 300);
        qv::deductionslots();
        EXPECT_DOUBLE_EQ(double(payemp().zwgotherdedns), k.zwg) << k.both << k.mark << k.zwgsalary;
        EXPECT_DOUBLE_EQ(double(payemp().usdotherdedns), k.usd) << k.both << k.mark << k.zwgsalary;
        EXPECT_DOUBLE_EQ(double(payemp().m3odedns), k.zwg + k.usd) << k.both << k.mark << k.zwgsalary;
    }
}

TEST_F(RunDeductions, WeekAndMonthEndDeductionsOfANonMonthlyCompany)
{
    Context& c = ctx();
    c.c2paid = QStringLiteral("W");
    addClear(40, QStringLiteral("2"));
    addClear(41, QStringLiteral("M"));
    addClear(42, QStringLiteral("U"));
    addClear(43, QStringLiteral("N"));
    const struct {
        const char* paydate;
        const char* monthend;
        std::vector<int> kept;
    } cases[] = {
        {"10/01/2024", "N", {40, 42, 43}},   // second week, not the month end
        {"03/01/2024", "N", {42, 43}},       // first week
        {"31/01/2024", "Y", {41, 43}},       // fifth week, month end
    };
    for (const auto& k : cases) {
        clearPayEmployee();
        payemp().zwgforusd = QStringLiteral("X");
        c.c2paydate = QString::fromLatin1(k.paydate);
        c.c2monthend = QString::fromLatin1(k.monthend);
        slot(1, 40, 10);
        slot(2, 41, 20);
        slot(3, 42, 30);
        slot(4, 43, 40);
        qv::deductionslots();
        std::vector<int> kept;
        for (const auto& l : slotLines()) kept.push_back(l.first);
        EXPECT_EQ(kept, k.kept) << k.paydate;
    }
    // A monthly company takes every deduction in every period.
    c.c2paid = QStringLiteral("M");
    clearPayEmployee();
    c.c2paydate = QStringLiteral("03/01/2024");
    slot(1, 40, 10);
    qv::deductionslots();
    EXPECT_EQ(slotLines().size(), 1u);
}

TEST_F(RunDeductions, UnionDuesCashAdvancesAndSwitchedOffDeductions)
{
    Context& c = ctx();
    c.m1salary = 1000;
    c.dedntype[60] = QStringLiteral("U");
    c.dednpercent[60] = 2;
    c.dedntype[70] = QStringLiteral("C");
    c.m1unionfl = QStringLiteral("N");
    slot(1, 60, 5);    // a fixed amount is replaced by 2 % of the pay
    slot(2, 70, 50);   // cash advance
    slot(3, 94, 7);    // union off for this employee
    qv::deductionslots();
    EXPECT_EQ(slotLines(), (std::vector<std::pair<int, double>>{{60, 20}, {70, 50}}));
    EXPECT_DOUBLE_EQ(double(payemp().cashadvance), 50);
    EXPECT_DOUBLE_EQ(paygen().cashpaid, 50);
    EXPECT_DOUBLE_EQ(double(payrun().pptcashpaid[1]), 50);
    EXPECT_DOUBLE_EQ(double(payemp().p2nec), 20);   // type "U" counts with NEC and subscriptions
    EXPECT_DOUBLE_EQ(double(payemp().zwgotherdedns), 70);
}

TEST_F(RunDeductions, InterestLineReplacesOnlyItsOwnRowsAndASecondRunIsTheSame)
{
    Context& c = ctx();
    c.c2paid = QStringLiteral("W");
    c.c2paydate = QStringLiteral("10/01/2024");
    c.c2monthend = QStringLiteral("N");
    c.p7flag106 = QStringLiteral("Y");
    c.p7loanint = 12;
    c.p7intdedncode = 120;
    c.q1flag46 = QStringLiteral("Y");
    insertRow(QStringLiteral("QVDEDN"), {{"D1COMP", QStringLiteral("ABC")}, {"D1DEDN", 501}, {"D1TYPE", QStringLiteral("C")}});
    insertRow(QStringLiteral("QVLOAN"), {{"L6COMP", QStringLiteral("ABC")}, {"L6NUMBER", QStringLiteral("00001")}, {"L6LOANNO", QStringLiteral("L1")},
                                         {"L6ACNT", QStringLiteral("501")}, {"L6AMT", 1100.0}, {"L6REPAY", 100.0}});
    addLess(1, 50, 30);
    addLess(2, 150, 40);   // a ZWG deduction above 100
    addLess(3, 250, 5);    // a US$ deduction (191-499)
    commit();

    struct Result {
        std::vector<Line> rows;
        std::vector<std::pair<int, double>> slotlist;
        double zwgother = 0, total = 0, interest = 0;
    };
    auto run = [&] {
        clearPayEmployee();
        payemp().zwgforusd = QStringLiteral("X");
        clearcodetotals();
        f350storeless();
        slotsandloans();
        Result r;
        r.rows = lines(QStringLiteral("QVLESS"));
        r.slotlist = slotLines();
        r.zwgother = double(payemp().zwgotherdedns);
        r.total = double(payemp().m3odedns);
        r.interest = double(payemp().loaninttotal);
        return r;
    };
    const Result first = run();
    const Result second = run();

    ASSERT_EQ(first.rows.size(), 4u);
    EXPECT_EQ(first.rows[0], lineOf(1, 50, 30));
    EXPECT_EQ(first.rows[1], lineOf(2, 150, 40));
    EXPECT_EQ(first.rows[2], lineOf(3, 250, 5));
    EXPECT_EQ(first.rows[3], lineOf(4, 120, 2.31));
    EXPECT_DOUBLE_EQ(first.interest, 2.31);
    // Deducted in the run that works it out: 30 + 40 + the interest + the repayment of 100.
    EXPECT_NEAR(first.zwgother, 172.31, 1e-9);
    EXPECT_NEAR(first.total, 172.31, 1e-9);

    EXPECT_EQ(second.rows, first.rows);
    EXPECT_EQ(second.slotlist, first.slotlist);
    EXPECT_DOUBLE_EQ(second.zwgother, first.zwgother);
    EXPECT_DOUBLE_EQ(second.total, first.total);
    EXPECT_DOUBLE_EQ(second.interest, 2.31);
    EXPECT_EQ(codetotal(50, 1).dnum, 1);
    // This period's interest and its repayment, once.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvlntran")).toInt(), 2);
}

TEST_F(RunDeductions, InterestCannotBeAddedWhenTenLinesAreTaken)
{
    Context& c = ctx();
    c.p7flag106 = QStringLiteral("Y");
    c.p7intdedncode = 120;
    for (int i = 1; i <= 10; ++i) addLess(i, 40 + i, 1);
    commit();
    f350storeless();
    payemp().loaninttotal = 2.31;
    addinterestline();
    EXPECT_TRUE(dialogs->saw(kTooManyDeductions + qv::kInterestOnLoan));
    EXPECT_EQ(lines(QStringLiteral("QVLESS")).size(), 10u);
    EXPECT_EQ(slotLines().size(), 10u);
}

TEST_F(RunDeductions, MedicalExpensesConvertTowardsThePayeCurrency)
{
    Context& c = ctx();
    c.periodrate[2] = 25;
    auto add = [&](int period, const QString& date, double amt, const QString& curr, const QString& refer) {
        insertRow(QStringLiteral("QVMEDEXP"), {{"M5COMP", QStringLiteral("ABC")}, {"M5NUMBER", QStringLiteral("00001")}, {"M5YEAR", 2024},
                                               {"M5PERIOD", period}, {"M5DATE", date}, {"M5REFER", refer}, {"M5AMT", amt}, {"M5CURR", curr}});
    };
    add(1, QStringLiteral("2024/01/03"), 10, QStringLiteral("U"), QStringLiteral("A"));    // US$ of an earlier period
    add(2, QStringLiteral("2024/01/10"), 100, QStringLiteral("R"), QStringLiteral("B"));   // ZWG of this period
    insertRow(QStringLiteral("QVMEDEXP"), {{"M5COMP", QStringLiteral("ABC")}, {"M5NUMBER", QStringLiteral("00001")}, {"M5YEAR", 2023},
                                           {"M5PERIOD", 1}, {"M5DATE", QStringLiteral("2023/01/03")}, {"M5REFER", QStringLiteral("C")},
                                           {"M5AMT", 999.0}, {"M5CURR", QStringLiteral("R")}});

    paygen().usdpaye = QStringLiteral("N");
    qv::medicalexpenses();
    EXPECT_DOUBLE_EQ(double(payemp().p2ymedexp), 250);   // US$ 10 x 25
    EXPECT_DOUBLE_EQ(double(payemp().p2cmedexp), 100);
    EXPECT_DOUBLE_EQ(double(payemp().p2medexp), 350);
    EXPECT_DOUBLE_EQ(double(payemp().medexpmonth[1]), 350);
    EXPECT_DOUBLE_EQ(double(payemp().medexpperiodzwg), 100);

    paygen().usdpaye = QStringLiteral("Y");
    qv::medicalexpenses();
    EXPECT_DOUBLE_EQ(double(payemp().p2ymedexp), 10);
    EXPECT_DOUBLE_EQ(double(payemp().p2cmedexp), 4);     // ZWG 100 / 25
    EXPECT_DOUBLE_EQ(double(payemp().p2medexp), 14);

    // Last pay of the year: this period's expenses count for the year.
    c.c2pdaysleft = 1;
    qv::medicalexpenses();
    EXPECT_DOUBLE_EQ(double(payemp().p2ymedexp), 14);
    EXPECT_DOUBLE_EQ(double(payemp().p2cmedexp), 0);

    paygen().forecastpay = QStringLiteral("N");
    qv::medicalexpenses();
    EXPECT_DOUBLE_EQ(double(payemp().p2medexp), 0);
}

TEST_F(RunDeductions, PassCallsItsStepsInOrderAndStopsWithoutOne)
{
    Context& c = ctx();
    c.c2f6 = QStringLiteral("N");
    QStringList calls;
    installAllSteps(&calls);
    payemp().p2pension = 50;
    payemp().p2extrapension = 100;
    calcdeductions();
    EXPECT_EQ(calls, (QStringList{kStepStartCounts, kStepYtdDeductions, kStepContributions, kStepAlwaysContribution,
                                  kStepMedicalAid, kStepYtdGross}));
    EXPECT_DOUBLE_EQ(double(payemp().p2exppension), 150);
    EXPECT_EQ(paygen().pptsfordays, 40);

    // A late starter gets no medical-aid step; a tax on the period alone expects only the extra.
    calls.clear();
    c.partyear = true;
    paygen().forecastpay = QStringLiteral("N");
    paygen().pptsfordays = 1;
    calcdeductions();
    EXPECT_FALSE(calls.contains(kStepMedicalAid));
    EXPECT_DOUBLE_EQ(double(payemp().p2exppension), 100);
    EXPECT_EQ(paygen().pptsfordays, 1);

    // A separate allowance run takes neither the slots nor the contributions.
    calls.clear();
    c.c2f6 = QStringLiteral("Y");
    calcdeductions();
    EXPECT_FALSE(calls.contains(kStepContributions));

    installDeductionPassStep(kStepYtdGross, nullptr);
    EXPECT_THROW(calcdeductions(), PayStepMissing);
}

TEST_F(RunDeductions, FirstDeductionRowDecidesWhetherThereIsAnythingToDeduct)
{
    checklessrows();
    EXPECT_EQ(payemp().firstlessmark, QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(paygen().firstlessamt, 0);

    addLess(2, 60, 35);
    addLess(1, 50, 0);
    checklessrows();
    EXPECT_EQ(payemp().firstlessmark, QStringLiteral("N"));

    exec(QStringLiteral("update qvless set l1amt = 12.5 where l1seq = 1"));
    checklessrows();
    EXPECT_EQ(payemp().firstlessmark, QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(paygen().firstlessamt, 12.5);
}

} // namespace
