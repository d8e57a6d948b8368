// Statutory deductions of the run: mining employer addition, pension forecast and cap, pension
// credits, the NEC column, funeral insurance, the medical-aid credit and the credits with their
// AIDS levy.
#include "payroll/calc/statutory.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "payroll/records/moneyrecord.h"
#include "payroll/paygen/paygen.h"
#include "payroll/payrolltest.h"
#include "payroll/rules/payrun.h"
#include "support/fixtures.h"
#include "common/flagtexts.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {
long long statutoryCents(long double v) { return std::llround(double(v * 100)); }
} // namespace

namespace {

using qv::flagtext::Y;
using qv::flagtext::N;

class Statutory : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetContext();
        clearPayEmployee();
        payrun() = PayRun{};
        resetPayGen();
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2taxyear = c.viewyear = 2025;
        c.c2paid = QStringLiteral("M");
        c.c2paydate = QStringLiteral("25/04/2025");
        c.c3finalfds = N;
        c.c2f6 = N;
        c.p7flag122 = N;
        c.periodsinyear = 12;
        c.c2pdaysleft = 9;
        paygen().pptsfordays = 9;
        paygen().forecastpay = Y;
    }
    void TearDown() override { resetContext(); }
};

TEST_F(Statutory, FuneralInsuranceBySwitches)
{
    struct Case {
        const char* company;
        const char* employee;
        double net, epcent, cpcent;
        double stored;           // amount of the money record before the step
        double fune, func;
    };
    const Case cases[] = {
        {"Y", "Y", 333.33, 1.5, 2.0, 0, 5.00, 6.67},   // 499.995 -> 500 / 100; 666.66 -> 667 / 100
        {"Y", "Y", 1000.00, 0.125, 0, 0, 1.25, 0},
        {"Z", "Y", 333.33, 1.5, 2.0, 9.99, 0, 0},       // the company has no funeral scheme
        {"Y", "N", 333.33, 1.5, 2.0, 9.99, 0, 0},       // the employee is not a member
        {"N", "Y", 333.33, 1.5, 2.0, 9.99, 9.99, 9.99}, // entered on the money record: kept as it is
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2 %3").arg(k.company, k.employee).arg(k.net).toStdString());
        Context& c = ctx();
        c.p7autofun = QString::fromLatin1(k.company);
        paygen().m1deductfun = QString::fromLatin1(k.employee);
        c.netsal = k.net;
        c.p7fune = k.epcent;
        c.p7func = k.cpcent;
        payemp().m2fune = payemp().m2func = k.stored;
        qv::funeral();
        EXPECT_DOUBLE_EQ(double(payemp().m2fune), k.fune);
        EXPECT_DOUBLE_EQ(double(payemp().m2func), k.func);
    }
}

TEST_F(Statutory, MedicalAidCreditHalfOfEachMonthCutToWholeUnits)
{
    PayEmployee& e = payemp();
    e.monthmedaid[1] = 101;
    e.monthmedaid[2] = 55;
    e.monthmedaid[3] = 77;
    e.monthmedaid[5] = 500;     // after the pay date's month: not counted
    e.medcreditbase = 40;       // the period's employee medical aid, paid in April
    medicalaidcredit();
    EXPECT_DOUBLE_EQ(double(e.p2ymedaidcredit), 135);   // 50 + 27 + 38 + 20
    EXPECT_DOUBLE_EQ(double(e.p2medaidcredit), 20);
    // Worked again (the gross-up does), the period is still counted once.
    medicalaidcredit();
    EXPECT_DOUBLE_EQ(double(e.p2ymedaidcredit), 135);
    EXPECT_DOUBLE_EQ(double(e.monthmedaid[4]), 0);
    // Taxed on the period alone: no credit.
    paygen().forecastpay = N;
    medicalaidcredit();
    EXPECT_DOUBLE_EQ(double(e.p2ymedaidcredit), 0);
    EXPECT_DOUBLE_EQ(double(e.p2medaidcredit), 0);
}

TEST_F(Statutory, EmployeeWithMedicalAidCreditGetsTheCreditsAndLevyOnce)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.monthmedaid[1] = 101;
    e.monthmedaid[2] = 55;
    e.monthmedaid[3] = 77;
    e.p2ytdmedaid = 233;
    c.m2medaide = 40;
    c.m2medaiddep = 15;
    e.agenowcredit = 75;
    c.ageytdcredit = 300;
    vars().yearendage = 60;   // entitled to the elderly person's credit
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        medicalaidforecast();
        EXPECT_DOUBLE_EQ(double(e.yearmedaid), 273);
        EXPECT_DOUBLE_EQ(double(e.p2medaid), 55);          // employee + dependants
        EXPECT_DOUBLE_EQ(double(e.p2expmedaid), 660);      // 12 periods x 55 (taxed on the year)
        EXPECT_DOUBLE_EQ(double(e.p2medaidcredit), 20);
        EXPECT_DOUBLE_EQ(double(e.p2ymedaidcredit), 135);
        EXPECT_DOUBLE_EQ(double(e.p2mcredaids), 2.85);     // 3 % of 95
        EXPECT_DOUBLE_EQ(double(e.p2mcredandaids), 97.85);
        // The year to date: 135 of medical-aid credit, 300 of earlier age credits and this period's 75.
        EXPECT_DOUBLE_EQ(double(e.p2ycredaids), 15.30);    // 3 % of 510
        EXPECT_DOUBLE_EQ(double(e.p2ycredandaids), 525.30);
    }
}

// The medical expenses are credited by half with the medical aid: this period's among the
// period's credits, the earlier periods' and this period's among the year's, with the levy on each.
TEST_F(Statutory, MedicalExpensesCreditedByHalfWithThePeriodsAndTheYearsCredits)
{
    PayEmployee& e = payemp();
    e.monthmedaid[1] = 101;
    e.monthmedaid[2] = 55;
    e.monthmedaid[3] = 77;
    e.p2ytdmedaid = 233;
    ctx().m2medaide = 40;
    e.medexpperiod = 1000;   // this period's expenses, in the currency of his PAYE
    e.medexpyear = 300.50;   // the earlier periods'
    medicalaidforecast();
    EXPECT_DOUBLE_EQ(double(e.p2medaidcredit), 20);
    EXPECT_DOUBLE_EQ(double(e.p2mcredaids), 15.60);      // 3 % of 20 + 500
    EXPECT_DOUBLE_EQ(double(e.p2mcredandaids), 535.60);
    EXPECT_DOUBLE_EQ(double(e.p2ycredaids), 23.56);      // 3 % of 135 + 650.25, to the cent
    EXPECT_DOUBLE_EQ(double(e.p2ycredandaids), 808.81);
}

// Only the credits the employee is entitled to count: the elderly person's over 55 at the end of
// the year, the blind and the disabled persons' by the master's marks, and none for staff taxed on
// the period alone.
TEST_F(Statutory, TaxCreditsOnlyOfTheKindsTheEmployeeIsEntitledTo)
{
    struct Case {
        int yearendage;
        const char *blind, *disabled, *forecast;
        double now, year;
    };
    const Case cases[] = {
        {40, "N", "N", "Y", 0, 0},
        {55, "N", "N", "Y", 0, 0},
        {56, "N", "N", "Y", 10, 100},
        {40, "Y", "N", "Y", 20, 200},
        {40, "N", "Y", "Y", 40, 400},
        {60, "Y", "Y", "Y", 70, 700},
        {60, "Y", "Y", "N", 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.yearendage << k.blind << k.disabled << k.forecast);
        Context& c = ctx();
        PayEmployee& e = payemp();
        vars().yearendage = k.yearendage;
        c.m1blind = QString::fromLatin1(k.blind);
        c.m1disabled = QString::fromLatin1(k.disabled);
        paygen().forecastpay = QString::fromLatin1(k.forecast);
        e.agenowcredit = 10;
        e.blindnowcredit = 20;
        e.disablednowcredit = 40;
        c.ageytdcredit = 100;
        c.blindytdcredit = 200;
        c.disabledytdcredit = 400;
        medicalaidforecast();
        EXPECT_DOUBLE_EQ(double(e.p2taxcredits), k.now);
        EXPECT_DOUBLE_EQ(double(e.p2ytaxcredits), k.year);
        // The year's credit total (with its levy) holds this period's credits as well.
        EXPECT_DOUBLE_EQ(double(e.p2ycredandaids), double(b10cents((k.now + k.year) * 1.03L)));
    }
}

TEST_F(Statutory, MedicalAidForecastOnThePeriodAlone)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    paygen().forecastpay = N;
    e.p2ytdmedaid = 120;
    c.m2medaide = 40;
    medicalaidforecast();
    EXPECT_DOUBLE_EQ(double(e.p2extramedaid), 360);   // 9 pays left x 40
    EXPECT_DOUBLE_EQ(double(e.p2expmedaid), 520);     // 120 + 40 + 360
    // A negative employee amount forecasts nothing.
    c.m2medaide = -40;
    medicalaidforecast();
    EXPECT_DOUBLE_EQ(double(e.p2extramedaid), 0);
}

TEST_F(Statutory, AgeCreditTakenOffForWeeklyStaffOverFiftyFive)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.c2paid = QStringLiteral("W");
    c.d3birth = QStringLiteral("10/10/1965");   // 60 at the end of 2025
    c.agecredit = 20;
    e.agenowcredit = 15;
    c.ageytdcredit = 100;
    vars().yearendage = 60;
    medicalaidforecast();
    EXPECT_DOUBLE_EQ(double(e.p2taxcredits), 0);    // never below 0
    EXPECT_DOUBLE_EQ(double(e.p2ytaxcredits), 80);
    // Under 55 nothing is taken off the credits he is entitled to (here the blind person's).
    c.d3birth = QStringLiteral("10/10/1975");
    vars().yearendage = 50;
    e.agenowcredit = 0;
    c.ageytdcredit = 0;
    c.m1blind = QStringLiteral("Y");
    e.blindnowcredit = 15;
    c.blindytdcredit = 100;
    medicalaidforecast();
    EXPECT_DOUBLE_EQ(double(e.p2taxcredits), 15);
    EXPECT_DOUBLE_EQ(double(e.p2ytaxcredits), 100);
}

TEST_F(Statutory, MiningEmployerAdditionCountedOncePerEmployee)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.p7sector = QStringLiteral("Min");
    c.m1salary = 1000;
    e.m2pensionc = 50;
    minefund();
    EXPECT_DOUBLE_EQ(double(e.minefund), 22.00);
    minefund();   // a second pass for the same employee
    EXPECT_DOUBLE_EQ(double(payrun().extrafundtotal), 22.00);
    // The next employee without an employer pension adds nothing.
    clearPayEmployee();
    minefund();
    EXPECT_DOUBLE_EQ(double(payrun().extrafundtotal), 22.00);
    // Another sector adds nothing.
    clearPayEmployee();
    payemp().m2pensionc = 50;
    c.p7sector = QStringLiteral("Com");
    minefund();
    EXPECT_DOUBLE_EQ(double(payrun().extrafundtotal), 22.00);
}

TEST_F(Statutory, NssaAndPensionStepOfAMiningEmployee)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.p7sector = QStringLiteral("Min");
    c.m1salary = 1000;
    c.m1nssafl = N;               // no NSSA for this employee
    c.c2autopension = Y;
    c.m1penfl = Y;
    c.q1flag72 = Y;
    c.c2pense = 5;
    c.c2pensc = 7.5;
    c.dednusd[90] = N;
    c.zwgonly = true;
    c.empage = 40;
    c.taxcurrency = QStringLiteral("Z");
    c.q1flag94 = Y;
    c.c3crossrate = 26.5;
    e.penscheme = QStringLiteral("Y");
    e.penbase = 1000;
    qv::nssaandpension();
    EXPECT_DOUBLE_EQ(double(e.m2nssae), 0);
    EXPECT_DOUBLE_EQ(double(e.m2pensione), 50);
    EXPECT_DOUBLE_EQ(double(e.m2pensionc), 75);
    EXPECT_DOUBLE_EQ(double(payrun().extrafundtotal), 22.00);
    EXPECT_DOUBLE_EQ(double(e.p2extrapension), 600);         // 50 x 12 periods
    EXPECT_DOUBLE_EQ(double(e.pencapperiod), 11925);         // 2025, ZWG tax: 450 at the cross rate
    EXPECT_DOUBLE_EQ(double(e.pendedzwg), 50);               // under the cap
    EXPECT_EQ(e.nssapenflag, N);
    // A tiny cap of the period limits the ZWG deductible inside the step.
    c.taxcurrency = QStringLiteral("U");
    e.penbase = 20000;
    qv::nssaandpension();
    EXPECT_DOUBLE_EQ(double(e.m2pensione), 1000);
    EXPECT_DOUBLE_EQ(double(e.pencapperiod), 450);
    EXPECT_DOUBLE_EQ(double(e.pendedzwg), 450);
    EXPECT_DOUBLE_EQ(double(payrun().extrafundtotal), 22.00);   // the same employee: not added again
}

// Both currencies with local earnings: the pension lines of the forecast are taken in US$, but the
// local deductible keeps them in the local currency, so the credits convert them once.
TEST_F(Statutory, PensionLinesConvertedOnceForAnEmployeeTaxedInUsd)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.c2taxyear = 2025;
    c.c3crossrate = 25;
    c.q1flag57 = N;
    c.q1flag94 = Y;
    c.p7flag122 = QStringLiteral("E");
    c.zwgonly = false;
    c.bothmode = true;
    paygen().paycurrency = QStringLiteral("U");
    e.zwgearn = Y;
    e.m2nssae = 450;
    e.pensiontypetotal = 250;   // 10.00 US$
    e.pencapperiod = 450;
    pensionforecast();
    EXPECT_DOUBLE_EQ(double(e.pendedzwg), 700);
    pensioncredits();
    EXPECT_EQ(statutoryCents(e.p2zconvpencred), statutoryCents(28.00L));   // (450 + 250) / 25
}

// An employee taxed in US$ with ZWG medical aid: his forecast, his year's figure and his credit
// base take the ZWG contributions at the cross rate, whether his ZWG pay is paid in ZWG or not.
TEST_F(Statutory, MedicalAidForecastInUsdConvertsTheZwgContributions)
{
    for (const char* zwgearn : {"Y", "N"}) {
        SCOPED_TRACE(zwgearn);
        Context& c = ctx();
        PayEmployee& e = payemp();
        c.c2taxyear = 2025;
        c.c3crossrate = 25;
        c.zwgonly = false;
        c.bothmode = true;
        c.p7flag122 = QStringLiteral("E");
        paygen().paycurrency = QStringLiteral("U");
        e.zwgearn = QString::fromLatin1(zwgearn);
        e.p2ytdmedaid = 30;   // US$, the year's earlier months
        c.m2medaide = 600;    // ZWG 600 = US$ 24
        c.m2medaiddep = 150;  // ZWG 150 = US$ 6
        c.m2nstmedaide = 10;
        c.m2umedaiddep = 5;
        medicalaidforecast();
        EXPECT_EQ(statutoryCents(e.p2medaid), statutoryCents(45.00L));        // 24 + 10 + 6 + 5
        EXPECT_EQ(statutoryCents(e.medcreditbase), statutoryCents(34.00L));   // 24 + 10
        EXPECT_EQ(statutoryCents(e.yearmedaid), statutoryCents(64.00L));      // 30 + 24 + 10
        EXPECT_EQ(statutoryCents(e.p2expmedaid), statutoryCents(12 * 45.00L));
    }
}

TEST_F(Statutory, PensionForecastMonthlyAndWeekly)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.m2pensione = 50;
    e.m2nssae = 20;
    e.pensiontypetotal = 10;
    pensionforecast();
    EXPECT_DOUBLE_EQ(double(e.p2pension), 80);
    EXPECT_DOUBLE_EQ(double(e.penforecastzwg), 960);
    EXPECT_DOUBLE_EQ(double(e.p2extrapension), 960);
    // The final pay day forecasts the current amount only.
    e.finalpayday = Y;
    pensionforecast();
    EXPECT_DOUBLE_EQ(double(e.p2extrapension), 80);
    // Weekly with monthly pension: NSSA and lines weekly, pension by the months left (April to December).
    e.finalpayday = N;
    c.c2paid = QStringLiteral("W");
    c.c2f2 = Y;
    c.periodsinyear = 52;
    pensionforecast();
    EXPECT_DOUBLE_EQ(double(e.p2extrapension), 52 * 20 + 9 * 50 + 52 * 10);
    // Nothing is forecast in a final FDS period.
    c.c3finalfds = Y;
    pensionforecast();
    EXPECT_DOUBLE_EQ(double(e.p2extrapension), 0);
}

TEST_F(Statutory, PensionCapSharedBetweenTheCurrencies)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.q1flag94 = Y;
    c.p7flag122 = QStringLiteral("E");
    c.c3crossrate = 25;
    c.taxcurrency = QStringLiteral("U");
    e.pendedzwg = 2500;   // 100.00 US$
    e.m2penue = 300;
    e.m2nssaue = 100;
    e.pencapperiod = 450;
    c.yearupdates = 1;
    pensioncap();
    EXPECT_DOUBLE_EQ(double(e.penusdshare), 360);   // 450 / 500 x 400
    EXPECT_DOUBLE_EQ(double(e.penzwgshare), 90);
    // Under the cap the two deductibles stand.
    e.m2penue = 200;
    pensioncap();
    EXPECT_DOUBLE_EQ(double(e.penusdshare), 300);
    EXPECT_DOUBLE_EQ(double(e.penzwgshare), 100);
    // Outside the step in ZWG only: the year's pension is limited to the cap of the year.
    c.p7flag122 = N;
    c.yearupdates = 4;
    e.p2ytdpension = 2000;
    pensioncap();
    EXPECT_DOUBLE_EQ(double(e.p2ytdpension), 1800);
    // Without q1flag94 the US$ pension deduction of the period is limited.
    c.q1flag94 = N;
    e.p2nstpendedn = 5000;
    pensioncap();
    EXPECT_DOUBLE_EQ(double(e.p2nstpendedn), 1800);
}

TEST_F(Statutory, PensionCreditsByCurrency)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.m2nssaue = 1;
    e.m2penue = 2;
    e.m2usdnece = 3;
    e.m2usdunion = 4;
    e.m2uunionb = 5;
    e.m2nece = 10;
    e.m3othernec = 20;
    e.m2nssae = 30;
    e.m2union = 40;
    e.m2pensione = 50;
    e.pension2e = 60;
    e.pensiontypetotal = 70;
    e.pendedzwg = 100;
    e.m2zunionb = 7;
    c.zwgonly = true;
    pensioncredits();
    EXPECT_DOUBLE_EQ(double(e.p2ucpencred), 15);
    EXPECT_DOUBLE_EQ(double(e.p2zcpencred), 280);
    EXPECT_DOUBLE_EQ(double(e.p2zconvpencred), 295);
    c.zwgonly = false;
    c.usdmode = true;
    c.p7flag122 = QStringLiteral("E");
    pensioncredits();
    EXPECT_DOUBLE_EQ(double(e.p2zconvpencred), 10 + 20 + 100 + 40 + 7);
    c.usdmode = false;
    c.bothmode = true;
    pensioncredits();   // taxed in ZWG: the local credits as they stand
    EXPECT_DOUBLE_EQ(double(e.p2zconvpencred), 10 + 20 + 100 + 40);
}

// An employee in both currencies taxed in US$ has the credits taken off a regular gross in US$:
// the local ones at the cross rate (25) beside the US$ ones, the deductible pension of the two
// currencies limited to the period's cap when the cap is shared (q1flag94 "Y").
TEST_F(Statutory, PensionCreditsOfAnEmployeeTaxedInUsd)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.zwgonly = false;
    c.bothmode = true;
    c.p7flag122 = QStringLiteral("E");
    c.c3crossrate = 25;
    paygen().paycurrency = QStringLiteral("U");
    e.m2nece = 10;
    e.m3othernec = 20;
    e.m2union = 40;          // local NEC and union: 70 / 25 = 2.80
    e.pendedzwg = 100;       // local deductible pension: 100 / 25 = 4.00
    e.m2penue = 2;
    e.m2nssaue = 1;
    e.pendedusd = 3;         // US$ pension and NSSA
    e.m2usdnece = 3;
    e.m2usdunion = 4;
    e.m2uunionb = 5;
    e.usddeductible = 6;     // US$ NEC, unions and before-tax deductions: 18.00
    const struct {
        const char* q94;
        long double cap, credit;
    } cases[] = {
        {"N", 0, 2.80L + 4 + 3 + 18},
        {"Y", 450, 2.80L + 4 + 3 + 18},   // 7.00 of pension, under the cap
        {"Y", 5, 2.80L + 5 + 18},         // pension limited to 5.00: US$ 5 / 7 x 3 = 2.14, local 2.86
    };
    for (const auto& k : cases) {
        c.q1flag94 = QString::fromLatin1(k.q94);
        e.pencapperiod = k.cap;
        pensioncredits();
        EXPECT_EQ(statutoryCents(e.p2zconvpencred), statutoryCents(k.credit)) << k.q94 << " cap " << double(k.cap);
    }
    // B of the records: US$ salary only, US$ NSSA 31.50 and nothing local.
    e.m2nece = e.m3othernec = e.m2union = e.pendedzwg = 0;
    e.m2usdnece = e.m2usdunion = e.m2uunionb = e.usddeductible = e.m2penue = 0;
    e.m2nssaue = e.pendedusd = 31.50L;
    e.pencapperiod = 450;
    pensioncredits();
    EXPECT_EQ(statutoryCents(e.p2zconvpencred), statutoryCents(31.50L));
}

TEST(PensionCap, ByYearCurrencyAndFrequency)
{
    struct Case {
        int year;
        const char* curr;
        double cross;
        const char* freq;
        long double cap;
    };
    const Case cases[] = {
        {2019, "Z", 0, "M", 3000},
        {2019, "U", 0, "W", 3000},
        {2021, "Z", 0, "M", 240000},
        {2022, "Z", 0, "M", 390000},
        {2022, "U", 0, "M", 3000},
        {2024, "Z", 0, "M", 1500000},
        {2024, "U", 0, "W", 3000},                    // 2024 keeps the monthly cap for weekly payrolls
        {2025, "U", 26.5, "M", 450},
        {2025, "U", 26.5, "W", 450.0L * 12 / 52},
        {2025, "U", 26.5, "F", 450.0L * 12 / 26},
        {2025, "Z", 26.5, "M", 11925},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(k.year).arg(k.curr, k.freq).toStdString());
        EXPECT_DOUBLE_EQ(double(pensionCapOf(k.year, QString::fromLatin1(k.curr), k.cross, QString::fromLatin1(k.freq))),
                         double(k.cap));
    }
}

// From 2025 the run's cap is the US$ 450 rule whether or not the year's PAYE is shared between the
// periods: a database whose switch q1flag94 is "N" used to get the 2023 cap of 1,500,000 ZWG or
// US$ 3,000 a period.
TEST_F(Statutory, PensionCapFrom2025IsTheSameWhateverTheSharingSwitch)
{
    struct Case {
        const char* flag94;
        const char* curr;
        const char* freq;
        long double cap;
    };
    const Case cases[] = {
        {"Y", "Z", "M", 11925},
        {"N", "Z", "M", 11925},
        {"N", "U", "M", 450},
        {"N", "U", "W", 450.0L * 12 / 52},
        {" ", "U", "M", 450},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(k.flag94, k.curr, k.freq).toStdString());
        Context& c = ctx();
        c.q1flag94 = QString::fromLatin1(k.flag94);
        c.taxcurrency = QString::fromLatin1(k.curr);
        c.c2paid = QString::fromLatin1(k.freq);
        c.c3crossrate = 26.5;
        payemp().pencapperiod = 0;
        setpensioncap();
        EXPECT_DOUBLE_EQ(double(payemp().pencapperiod), double(k.cap));
    }
}

// The NEC column with subscriptions needs the company database (the subscriptions are read).
class StatutoryNec : public paytest::PayrollTest {};

TEST_F(StatutoryNec, NecColumnAndForecastWorkedAfreshEachPass)
{
    Context& c = ctx();
    c.c2paid = QStringLiteral("M");
    c.c2paydate = QStringLiteral("25/04/2024");
    c.c2f3 = c.c2f4 = N;
    c.periodsinyear = 12;
    c.c3finalfds = N;
    paygen().pptsfordays = 9;
    paygen().forecastpay = Y;
    PayEmployee& e = payemp();
    e.m2nece = 10;
    e.m3othernec = 2;
    e.m2union = 5;
    e.ytdnecread = 30;
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        subsandnec();
        EXPECT_DOUBLE_EQ(double(e.p2nec), 17);
        EXPECT_DOUBLE_EQ(double(e.p2extranec), 204);
        EXPECT_DOUBLE_EQ(double(e.p2ytdnec), 30);
        EXPECT_DOUBLE_EQ(double(e.p2expnec), 204);
    }
    // Weekly, outside month end, the levy and dues of c2f3 / c2f4 "Y" count as 0.
    c.c2paid = QStringLiteral("W");
    c.c2monthend = N;
    c.c2f3 = c.c2f4 = Y;
    paygen().forecastpay = N;
    subsandnec();
    EXPECT_DOUBLE_EQ(double(e.p2nec), 0);
    EXPECT_DOUBLE_EQ(double(e.p2expnec), 30);
}

} // namespace
