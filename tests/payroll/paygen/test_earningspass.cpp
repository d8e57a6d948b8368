// The earnings pass of the pay run: slot rounding and pricing, the line split between ZWG and US$,
// the payslip line table with its "Other Income" line, the control accumulators and the totals.
#include "payroll/paygen/earningspass.h"

#include "payroll/records/controlaccum.h"
#include "payroll/calc/earninglines.h"
#include "payroll/paygen/payerun.h"
#include "payroll/paygen/paygen.h"
#include "payroll/payrolltest.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/paygen/rundeductions.h"

#include "platform/progress.h"

#include <QThread>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class EarningsPass : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        clearPayEmployee();
        payrun() = PayRun{};
        resetPayGen();
        Context& c = ctx();
        c.c2period = 5;
        c.c2paydate = QStringLiteral("25/05/2024");
        c.c2pdaysleft = 8;
        c.c3finalfds = QStringLiteral("N");
        c.c2f6 = QStringLiteral("N");
        c.c2sw = QStringLiteral("S");
        c.c2paid = QStringLiteral("M");
        c.c2timehd = c.c2otimehd = c.c2stimehd = QStringLiteral("D");
        c.c2hpday = 8;
        c.c2normaltime = 22;
        c.m1days = 22;
        c.m1salary = 2200;
        c.m1current = QStringLiteral("Y");
        c.p7flag4 = c.p7flag12 = c.p7flag62 = c.p7flag81 = c.p7flag119 = c.p7flag68 = QStringLiteral("N");
        c.q1flag26 = c.q1flag34 = c.q1flag57 = QStringLiteral("N");
        c.pptcount = 1;
        c.pptindex = 1;
        c.zwgonly = true;
        clearcodetotals();
        code(10, "T", "N");
        code(11, "T", "N");
        code(12, "T", "N", 12.5);
        code(13, "F", "N", 12.5);
        code(9, "M", "N");
        code(7, "T", "N");
        code(20, "T", "Y");
        code(21, "T", "N");
        code(185, "T", "Y");
        code(30, "E", "N");
        for (int k = 40; k < 52; ++k)
            code(k, "T", "N");
    }

    static void code(int code, const char* type, const char* flag, double rate = 0, const char* reg = "Y")
    {
        Context& c = ctx();
        c.allowtypes[code] = QString::fromLatin1(type);
        c.allowusd[code] = QString::fromLatin1(flag);
        c.allowrate[code] = rate;
        c.allowreg[code] = QString::fromLatin1(reg);
        c.allowdesc[code] = QStringLiteral("Allowance number %1").arg(code);
    }
    static void slot(int i, int code, double amount, double qty = 0)
    {
        PayEmployee::EarnSlot& s = payemp().earnslots[i];
        s.code = code;
        s.amount = amount;
        s.quantity = qty;
    }
    static void percentSplit()
    {
        Context& c = ctx();
        c.zwgonly = false;
        c.pcentmode = true;
        c.p7flag122 = QStringLiteral("C");
        c.p7nstamt = 40;
        c.c3crossrate = 25;
    }
};

struct PriceCase {
    const char* name;
    int code;
    double amount, qty;
    double wantamount, wantqty;
    bool emptied;
};

class EarningsPricing : public EarningsPass, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(EarningsPricing, SlotAfterThePass)
{
    const PriceCase& k = GetParam();
    slot(1, k.code, k.amount, k.qty);
    earningslines();
    const PayEmployee::EarnSlot& s = payemp().earnslots[1];
    if (k.emptied) {
        EXPECT_EQ(s.code, 0);
        EXPECT_EQ(payemp().earnlines[1].code, 0);
        EXPECT_EQ(payemp().linenumber, 1);   // its line stays blank
        return;
    }
    EXPECT_EQ(s.code, k.code);
    EXPECT_DOUBLE_EQ(s.quantity, k.wantqty);
    EXPECT_DOUBLE_EQ(payemp().earnlines[1].amount, k.wantamount);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EarningsPricing,
    ::testing::Values(PriceCase{"quantityTimesRate", 12, 0, 5, 62.50, 5, false},
                      PriceCase{"manualOvertimeKeepsItsAmount", 13, 30, 5, 30, 5, false},
                      PriceCase{"quantityWithoutRateOrAmount", 10, 0, 5, 0, 0, true},
                      PriceCase{"amountLosesItsQuantity", 10, 40, 3, 40, 0, false},
                      PriceCase{"commissionKeepsTwoDecimals", 9, 10, 1.2348, 10, 1.23, false},
                      PriceCase{"code7KeepsThreeDecimals", 7, 10, 1.2348, 10, 1.235, false},
                      PriceCase{"amountRoundedToCents", 10, 10.456, 0, 10.46, 0, false},
                      PriceCase{"roundingLine101", 101, 0.4, 0, 0, 0, true},
                      PriceCase{"roundingLine102", 102, -0.4, 0, 0, 0, true}),
    [](const ::testing::TestParamInfo<PriceCase>& i) { return std::string(i.param.name); });

TEST_F(EarningsPass, RoundingLinesLeaveABlankLine)
{
    slot(1, 10, 100);
    slot(2, 101, 0.3);
    slot(3, 11, 50);
    earningslines();
    const PayEmployee& e = payemp();
    EXPECT_EQ(e.earnlines[1].code, 10);
    EXPECT_EQ(e.earnlines[2].code, 0);
    EXPECT_EQ(e.earnlines[3].code, 11);
    EXPECT_DOUBLE_EQ(e.earnlines[3].amount, 50);
    EXPECT_EQ(e.earnslots[2].code, 0);
    EXPECT_DOUBLE_EQ(codetotal(10, 1).aamt, 100);
    EXPECT_DOUBLE_EQ(codetotal(11, companycolumn()).aamt, 50);
    EXPECT_EQ(codetotal(11, companycolumn()).anum, 1);
}

TEST_F(EarningsPass, TwelveLinesShowOtherIncomeOnLineTen)
{
    for (int i = 1; i <= 12; ++i)
        slot(i, 39 + i, 10.0 * i);
    earningslines();
    const PayEmployee& e = payemp();
    EXPECT_EQ(e.linenumber, 12);
    EXPECT_EQ(e.earnlines[10].desc, qv::kOtherIncome);
    EXPECT_EQ(e.earnlines[10].shortdesc, qv::kOtherIncome);
    EXPECT_DOUBLE_EQ(e.earnlines[10].amount, 100 + 110 + 120);
    EXPECT_DOUBLE_EQ(e.earnlines[11].amount, 110);   // the table keeps the line itself
}

TEST_F(EarningsPass, ABlankLineTenStillGathersTheLinesThatDoNotFit)
{
    for (int i = 1; i <= 12; ++i)
        slot(i, 39 + i, 10.0 * i);
    slot(10, 101, 0.2);   // a rounding line leaves line 10 blank
    earningslines();
    const PayEmployee& e = payemp();
    EXPECT_EQ(e.earnlines[10].desc, qv::kOtherIncome);
    EXPECT_DOUBLE_EQ(e.earnlines[10].amount, 110 + 120);
}

TEST_F(EarningsPass, PayslipSettingTKeepsEveryLine)
{
    ctx().p7flag68 = QStringLiteral("T");
    for (int i = 1; i <= 12; ++i)
        slot(i, 39 + i, 10.0 * i);
    earningslines();
    EXPECT_DOUBLE_EQ(payemp().earnlines[10].amount, 100);
    EXPECT_NE(payemp().earnlines[10].desc, qv::kOtherIncome);
}

TEST_F(EarningsPass, PercentageSplitOfALine)
{
    percentSplit();
    PayEmployee& e = payemp();
    struct Case {
        const char* flag;
        double zwg, usd, value;
    } cases[] = {{"Y", 1500.00, 40.00, 100.00}, {"N", 100.00, 0, 4.00}};
    for (const Case& k : cases) {
        e.curcode = 20;
        e.curtype = QStringLiteral("T");
        e.curflag = QString::fromLatin1(k.flag);
        e.curamount = 100;
        e.curvalued = false;
        splitline();
        EXPECT_DOUBLE_EQ(e.curzwg, k.zwg) << k.flag;
        EXPECT_DOUBLE_EQ(e.curusd, k.usd) << k.flag;
        EXPECT_DOUBLE_EQ(e.curvalue, k.value) << k.flag;
    }
}

TEST_F(EarningsPass, PercentageSplitLinesInTheWalkAndTheirTwinCode)
{
    percentSplit();
    slot(1, 20, 100);
    slot(2, 21, 100);
    earningslines();
    const PayEmployee& e = payemp();
    EXPECT_DOUBLE_EQ(e.earnlines[1].zwg, 1500);
    EXPECT_DOUBLE_EQ(e.earnlines[1].usd, 40);
    EXPECT_DOUBLE_EQ(e.earnslots[1].usdtwin, 40);
    EXPECT_DOUBLE_EQ(e.earnslots[1].zwgtwin, 1500);
    EXPECT_DOUBLE_EQ(e.earnlines[2].zwg, 100);
    EXPECT_DOUBLE_EQ(e.earnlines[2].usd, 0);
    // the US$ part goes to the twin code 240 as well
    EXPECT_DOUBLE_EQ(codetotal(240, 1).aamt, 40);
    EXPECT_DOUBLE_EQ(codetotal(240, 1).ausd, 40);
    EXPECT_DOUBLE_EQ(codetotal(20, 1).aamt, 100);
    EXPECT_DOUBLE_EQ(e.pcentearn, 1600);
}

TEST_F(EarningsPass, ACodeAbove180OfAPercentageSplitIsReportedAndLeftOutOfTheControls)
{
    percentSplit();
    slot(1, 185, 100);
    slot(2, 21, 50);
    earningslines();
    EXPECT_TRUE(dialogs->saw(kRerunBelow181));
    EXPECT_DOUBLE_EQ(codetotal(185, 1).aamt, 0);
    EXPECT_DOUBLE_EQ(codetotal(21, 1).aamt, 50);
    ASSERT_EQ(payrun().controlsleftout.size(), 1);
    EXPECT_EQ(payrun().controlsleftout[0], QStringLiteral("00001 code 185 amount 100.00"));
    EXPECT_EQ(payemp().earnlines[1].code, 185);   // the payslip keeps the line
}

TEST_F(EarningsPass, TeachersFeesLeaveHalfInTheCashAllowances)
{
    slot(1, 30, 100);
    earningslines();
    EXPECT_DOUBLE_EQ(payemp().p5cashallow, 50);
    EXPECT_DOUBLE_EQ(payemp().teachfees, 100);
    EXPECT_DOUBLE_EQ(payemp().p2ben, 100);

    slot(2, 30, 100);
    earningslines();
    EXPECT_DOUBLE_EQ(payemp().p5cashallow, 100);
}

TEST_F(EarningsPass, TotalsOfRegularAndIrregularLines)
{
    code(50, "T", "N", 0, "N");
    slot(1, 10, 100);
    slot(2, 50, 30);
    earningslines();
    const PayEmployee& e = payemp();
    EXPECT_DOUBLE_EQ(e.t1allows, 130);
    EXPECT_DOUBLE_EQ(e.p2irreg, 30);
    EXPECT_DOUBLE_EQ(e.p5cashallow, 100);
    EXPECT_DOUBLE_EQ(e.m3regzwlallow, 100);
    EXPECT_DOUBLE_EQ(e.m3regbothallow, 100);
    EXPECT_DOUBLE_EQ(e.zwgearnfigure, 130);
    EXPECT_DOUBLE_EQ(e.zwgtotal, 100);
}

TEST_F(EarningsPass, WithoutTheMoneyReadersTheRunStops)
{
    earningsreaders() = EarningsReaders{};
    EXPECT_THROW(calcearnings(), PayStepMissing);
}

TEST_F(EarningsPass, CalcEarningsReadsThenCountsTheEmployee)
{
    QStringList calls;
    earningsreaders().readmoney = [&] { calls << QStringLiteral("money"); };
    earningsreaders().readleavedue = [&] { calls << QStringLiteral("leave") + payrun().slotsactive; };
    slot(1, 10, 100);
    calcearnings();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("money"), QStringLiteral("leaveY")}));
    EXPECT_EQ(payrun().curempcount, 1);
    EXPECT_DOUBLE_EQ(payemp().t1allows, 100);
    earningsreaders() = EarningsReaders{};
}

TEST_F(EarningsPass, TheCountOfCurrentEmployeesReachesTheRunScreen)
{
    earningsreaders().readmoney = [] {};
    earningsreaders().readleavedue = [] {};
    QList<int> shown;   // the count as the run screen reads it when told
    const QMetaObject::Connection link =
        QObject::connect(&progress(), &Progress::changed, [&] { shown << payrun().curempcount; });
    struct Case {
        const char* number;
        const char* current;
        int count;
        QList<int> shown;
    } cases[] = {{"00001", "Y", 1, {1}}, {"00002", "N", 1, {}}, {"99999", "Y", 1, {}}, {"00003", "Y", 2, {2}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.number);
        ctx().m1number = QString::fromLatin1(k.number);
        ctx().m1current = QString::fromLatin1(k.current);
        slot(1, 10, 100);
        shown.clear();
        QThread::msleep(120);   // the screens are told at most every 100 ms
        calcearnings();
        EXPECT_EQ(payrun().curempcount, k.count);
        EXPECT_EQ(shown, k.shown);
    }
    QObject::disconnect(link);
    earningsreaders() = EarningsReaders{};
}

TEST_F(EarningsPass, SeparateBonusMarkOfTheEmployee)
{
    code(4, "X", "N");
    struct Case {
        const char* name;
        const char* c2f6;
        int code;
        double amount;
        const char* mark;
    } cases[] = {{"separate run paying the bonus", "Y", 4, 500, "Y"},
                 {"separate run without the bonus line", "Y", 10, 500, "N"},
                 {"ordinary run with the bonus code", "N", 4, 500, "N"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clearPayEmployee();
        ctx().c2f6 = QString::fromLatin1(k.c2f6);
        payrun().bonuscode = QLatin1String(k.c2f6) == QLatin1String("N") ? 0 : 4;
        payemp().sepbonusmark = QStringLiteral("Y");   // left by the employee before
        slot(1, k.code, k.amount);
        earningslines();
        EXPECT_EQ(payemp().sepbonusmark, QString::fromLatin1(k.mark));
    }
}

// Overtime hours of a salaried employee paid in the local currency only: hours x the code's factor
// x the in-house rate (the day's pay, per hour when overtime is kept in hours).
TEST_F(EarningsPass, OvertimeOfAnEmployeePaidInOneCurrency)
{
    Context& c = ctx();
    code(14, "O", "N", 2);
    code(15, "O", "N", 1.5);
    const struct {
        int code;
        const char* otunit;
        double qty, want;
    } cases[] = {
        {14, "H", 10, 250},    // 2,200.00 / 22 days = 100.00 a day, 12.50 an hour, double
        {15, "H", 4, 75},      // time and a half
        {14, "D", 2, 400},     // overtime in days: the day's rate
    };
    for (const auto& k : cases) {
        clearPayEmployee();
        clearcodetotals();
        c.c2otimehd = QString::fromLatin1(k.otunit);
        slot(1, k.code, 0, k.qty);
        earningslines();
        EXPECT_EQ(payemp().earnslots[1].code, k.code) << k.code << k.otunit;
        EXPECT_DOUBLE_EQ(payemp().earnlines[1].amount, k.want) << k.code << k.otunit;
    }
}

} // namespace

namespace {

class EarningsPassTotals : public EarningsPass {
protected:
    static void bothCurrencies()
    {
        Context& c = ctx();
        c.zwgonly = false;
        c.bothmode = true;
        c.c3crossrate = 25;
        PayGen& g = paygen();
        g.usdpaye = QStringLiteral("Y");
        g.paycurrency = QStringLiteral("U");
        g.linecurrency = QStringLiteral("U");
    }
};

// A US$ irregular allowance of an employee paid in both currencies: it is US$ irregular income,
// part of the US$ gross with the US$ salary, kept out of the ZWG gross, and it weighs in the US$
// share of the PAYE.
TEST_F(EarningsPassTotals, UsdIrregularAllowanceReachesTheUsdGrossAndShare)
{
    bothCurrencies();
    Context& c = ctx();
    code(60, "T", "Y", 0, "N");   // irregular, US$
    code(61, "T", "N", 0, "N");   // irregular, ZWG
    slot(1, 10, 2500);            // regular ZWG: 100.00 in US$
    slot(2, 60, 80);
    slot(3, 61, 500);             // 20.00 in US$
    PayEmployee& e = payemp();
    e.usdgrosssal = 300;          // as the salary step leaves it
    earningslines();
    EXPECT_DOUBLE_EQ(double(e.usdirregearn), 80);
    EXPECT_DOUBLE_EQ(e.p2nstirreg, 80);
    EXPECT_DOUBLE_EQ(double(e.usdgross), 380);
    EXPECT_DOUBLE_EQ(double(e.p2rtgsirreg), 20);

    // The US$ share: 80 of US$ irregular income against 20 of ZWG irregular income.
    c.q1flag94 = QStringLiteral("Y");
    c.c2taxyear = 2024;
    e.remainingpays = 1;
    usdshare();
    EXPECT_DOUBLE_EQ(double(e.p2totusd), 80);
    EXPECT_DOUBLE_EQ(double(e.p2totrtgs), 20);
    EXPECT_DOUBLE_EQ(double(e.usdsharepaye), 0.8);

    // The net pay: the ZWG gross is the ZWG salary (2,200.00) and the ZWG lines, the US$ line left
    // out; the US$ net is the US$ gross less the US$ PAYE.
    paygen().currentpay = QStringLiteral("Y");
    e.p2nregpaye = 20;
    e.p2zregpaye = 500;
    e.usdearn = e.zwgearn = QStringLiteral("Y");
    deductiontotals();
    calcnetpay();
    EXPECT_DOUBLE_EQ(double(e.zwggross), 2200 + 3000);
    EXPECT_DOUBLE_EQ(double(e.usdpayeamt), 20);
    EXPECT_DOUBLE_EQ(double(e.usdnet), 360);
}

// A separate allowance run: the separate allowance lines make the period's allowances, the
// separate-run amount, the irregular income and the bonus of the period, which the gross and the
// ZWG gross then take; the next employee starts from nothing.
TEST_F(EarningsPassTotals, SeparateRunGrossOfTheEmployee)
{
    Context& c = ctx();
    c.c2f6 = QStringLiteral("Y");
    c.p7flag122 = QStringLiteral("N");
    code(4, "X", "N");
    payrun().bonuscode = 4;
    paygen().paycurrency = QStringLiteral("Z");
    paygen().currentpay = QStringLiteral("Y");
    slot(1, 4, 500);
    slot(2, 10, 100);   // not the separate allowance: no part of this run
    earningslines();
    PayEmployee& e = payemp();
    EXPECT_DOUBLE_EQ(e.t1allows, 500);
    EXPECT_DOUBLE_EQ(double(e.separateamt), 500);
    EXPECT_DOUBLE_EQ(e.p2irreg, 500);
    EXPECT_DOUBLE_EQ(e.p2bonus, 500);
    EXPECT_DOUBLE_EQ(e.zwgbonus, 500);
    deductiontotals();
    EXPECT_DOUBLE_EQ(double(e.p2gross), 500);
    regulargross();
    EXPECT_DOUBLE_EQ(double(e.p2gross), 500);
    // The irregular PAYE of 50.00 with its levy of 1.50 is the PAYE of the run.
    e.p2iregpaye = 50;
    calcnetpay();
    EXPECT_DOUBLE_EQ(double(e.zwggross), 500);
    EXPECT_DOUBLE_EQ(double(e.companypaye), 51.5);
    EXPECT_DOUBLE_EQ(double(e.zwgnet), 448.5);

    // The next employee's separate allowance is his own.
    clearPayEmployee();
    slot(1, 4, 200);
    earningslines();
    EXPECT_DOUBLE_EQ(payemp().t1allows, 200);
    EXPECT_DOUBLE_EQ(double(payemp().separateamt), 200);
    EXPECT_DOUBLE_EQ(linesregs().zwgseptotal, 200);
}

// A severance line of the period with the severance brought forward from the year: its taxable
// part is irregular income of the PAYE step.
TEST_F(EarningsPassTotals, SeveranceOfThePeriodReachesTheIrregularIncome)
{
    Context& c = ctx();
    c.taxfreesever = 3200;
    c.maxsever = 15100;
    code(70, "S", "N", 0, "N");
    slot(1, 70, 12000);
    PayEmployee& e = payemp();
    e.ytdseverance = 3000;   // paid earlier in the year
    earningslines();
    EXPECT_DOUBLE_EQ(e.severance, 12000);
    EXPECT_DOUBLE_EQ(e.p2irreg, 0);   // severance is not ordinary irregular income
    qv::severance();
    EXPECT_DOUBLE_EQ(double(e.p2ytdsever), 15000);
    EXPECT_DOUBLE_EQ(double(e.p2ytaxfrees), 5000);
    EXPECT_DOUBLE_EQ(double(e.p2ytsever), 10000);
    paygen().forecastpay = QStringLiteral("Y");
    e.remainingpays = 8;
    calcpaye();
    EXPECT_DOUBLE_EQ(double(e.p2iregallow), 10000);
    EXPECT_DOUBLE_EQ(double(e.p2irreg), 10000);
}

} // namespace
