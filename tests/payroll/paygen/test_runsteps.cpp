// The calculation of one employee reached through the pay run's steps, installed as the program
// installs them: the run driver takes an employee through his dates, the earnings pass (money
// record and worked leave due), the year-to-date amounts and the deductions pass (year-to-date
// deductions, contributions, medical aid and the year's gross); a step that is not built yet
// stops the run and nothing of it is kept. Also the steps that join several routines (the run's
// clear step, the money-record reader, the contribution that always runs) and the cost
// allocation handed to the split-cost and daily-cost steps.
#include "payrolltest.h"

#include "payroll/calc/costsplit.h"
#include "payroll/paygen/costsplitsources.h"
#include "payroll/paygen/earningspass.h"
#include "payroll/paygen/grossup.h"
#include "payroll/calc/leavedue.h"
#include "payroll/records/moneyrecord.h"
#include "payroll/paygen/payerun.h"
#include "payroll/paygen/paygen.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/paygen/runcostsplit.h"
#include "payroll/paygen/rundates.h"
#include "payroll/paygen/rundeductions.h"
#include "payroll/paygen/runsteps.h"
#include "payroll/calc/statutory.h"
#include "payroll/calc/ytdforecast.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// What an employee's registers held when the run reached the write-back.
struct Seen {
    QString number;
    long double savings = 0, lvedue = 0, lvebf = 0, ytdpension = 0, ytdgross = 0, nssa = 0;
    double earnlinecount = 0;
};

class RunSteps : public paytest::PayrollTest {
protected:
    QList<Seen> seen;
    QStringList passSteps;   // the deductions-pass steps reached, in order

    void SetUp() override
    {
        PayrollTest::SetUp();
        Context& c = ctx();
        exec("insert into qvcompany (c2comp, c2name, c2taxyear, c2period, c2paydate, c2country, c2paid, c2sw, c2poweron) "
             "values ('ABC', 'Abc Ltd', 2024, 3, '25/03/2024', 'Zim', 'M', 'S', 'N')");
        c.c2taxyear = c.viewyear = 2024;
        c.c2period = 3;
        c.startperiod = 3;
        c.yearupdates = 2;
        c.c2pdaysleft = 10;
        c.c2paydate = "25/03/2024";
        c.c2paid = "M";
        c.c2country = "Zim";
        c.c3finalfds = "N";
        c.c2f6 = "N";
        c.p7flag43 = "N";
        c.p7flag68 = "B";
        c.p7flag122 = "N";
        c.p7flag82 = "N";
        c.p7flag88 = "N";
        c.q1flag96 = "N";
        c.zwgonly = true;
        c.absentmode = "Y";
        c.accesslevel = "Y";
        c.lvetype = "LE";
        c.lvemax = 0;
        for (const char* n : {"00001", "00002"}) {
            addEmployee(n);
            exec("update qvmaster set m1ppt = '  1', m1cost = 'ADMIN', m1absent = 'N', m1exemp = 'N', m1current = 'Y', "
                 "m1salary = 1000, m1rate = 1000, m1days = 1, m1endyr = 0, m1enddm = 0, m1lrate = 10 "
                 "where m1comp = 'ABC' and m1number = ?",
                 {QString(n)});
            insertRow("QVDATES", {{"D3COMP", "ABC"}, {"D3NUMBER", n}, {"D3START", "01/01/2020"}});
            addEarn(1, 1, 1000, 0, n);
            exec("update qvearn set e2curr = 'Y' where e2number = ?", {QString(n)});
            insertRow("QVPMASTER", {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", n}, {"P5CURRENT", "Y"}});
            insertRow("QVMTD", {{"M3COMP", "ABC"}, {"M3NUMBER", n}});
        }
        // The first employee: a money record, 5 days of leave brought forward and a pension
        // deduction of an earlier period. The second has none of these.
        insertRow("QVMONEY", {{"M2COMP", "ABC"}, {"M2NUMBER", "00001"}, {"M2SAVINGS", 15}, {"M2LVEDUE", 99}});
        insertRow("QVTRAN", {{"T1COMP", "ABC"}, {"T1NUMBER", "00001"}, {"T1YEAR", 2023}, {"T1PERIOD", 12}, {"T1ACTYEAR", 2023},
                             {"T1LVEALLOW", 5}, {"T1CILL", 0}});
        insertRow("QVYTDDEDN", {{"Y2COMP", "ABC"}, {"Y2NUMBER", "00001"}, {"Y2YEAR", 2024}, {"Y2PERIOD", 1}, {"Y2SEQ", 1},
                                {"Y2DEDN", 90}, {"Y2AMT", 40}, {"Y2MEDDEP", 0}});
        insertRow("QVYTDALLOW", {{"Y1COMP", "ABC"}, {"Y1NUMBER", "00001"}, {"Y1YEAR", 2024}, {"Y1PERIOD", 1}, {"Y1SEQ", 1},
                                 {"Y1ALLOW", 0}, {"Y1AMT", 1000}});
        commit();

        resetPayGen();
        clearPayEmployee();
        payrun() = PayRun{};
        payrun().empstatus = QStringLiteral("Y");
        for (const QString& name : payStepNames())
            installPayStep(name, [] {});
        installWiredSteps();
        // Not built yet: the payslip kind and statistics counts of the pass's first step.
        installDeductionPassStep(kStepStartCounts, [this] { passSteps << kStepStartCounts; });
        // The net-pay step leaves a gross to pay, so nobody is dropped for having nothing.
        installPayStep("calcnetpay", [] {
            paygen().gross = 1000;
            paygen().zwggross = 1000;
        });
        installPayStep("writeback", [this] {
            const PayEmployee& e = payemp();
            Seen s;
            s.number = ctx().m1number.trimmed();
            s.savings = e.m2savings;
            s.lvedue = e.m2lvedue;
            s.lvebf = e.m2lvebf;
            s.ytdpension = e.p2ytdpension;
            s.ytdgross = e.p2ytdgross;
            s.nssa = e.m2nssae;
            for (int i = 1; i <= 20; ++i)
                if (e.earnlines[size_t(i)].code != 0)
                    ++s.earnlinecount;
            seen << s;
        });
    }
    void TearDown() override
    {
        earningsreaders() = EarningsReaders{};
        grossupsteps() = GrossUpSteps{};
        costsplitsources() = CostSplitSources{};
        for (const QString& name : deductionPassStepNames())
            installDeductionPassStep(name, nullptr);
        PayrollTest::TearDown();
    }

    // The calculation's steps as the program installs them (installPaySteps).
    void installWiredSteps()
    {
        installPayStep("clearcodetotals", [] { clearruntotals(); });
        installPayStep("a211checkmcost", [] { a211checkmcost(); });
        installPayStep("preparesplitcosttables", [] { f208mcostrates(); });
        installPayStep("processdates", [] { employeedates(); });
        installPayStep("absentloans", [] { loansandinterest(); });
        installPayStep("e19findautocill", [] { e19findautocill(); });
        installPayStep("splitcosts", [] { splitcost(); });
        installPayStep("dailycosts", [] { dailycosts(); });
        installCostSplitSources();
        installPayStep("minimumwage", [] { minimumwage(); });
        installPayStep("readytdamounts", [] { readytdamounts(); });
        installPayStep("calcearnings", [] { calcearnings(); });
        earningsreaders().readmoney = [] { readmoneyrecord(); };
        earningsreaders().readleavedue = [] { readleavedue(); };
        installPayStep("calcdeductions", [] { calcdeductions(); });
        auto traced = [this](const QString& name, std::function<void()> routine) {
            installDeductionPassStep(name, [this, name, routine] {
                passSteps << name;
                routine();
            });
        };
        traced(kStepYtdDeductions, [] { readytddeductions(); });
        traced(kStepZimraDifferences, [] { zimradifferences(); });
        traced(kStepContributions, [] { contributions(); });
        traced(kStepAlwaysContribution, [] { alwayscontribution(); });
        traced(kStepMedicalAid, [] { medicalaidstep(); });
        traced(kStepYtdGross, [] { forecastincome(); });
        installPayStep("checklessrows", [] { checklessrows(); });
        grossupsteps().statutory = [] { qv::nssaandpension(); };
        grossupsteps().forecast = [] { forecastremaining(); };
    }

    int count(const QString& sql, const QVariantList& binds = {})
    {
        commit();
        return scalar(sql, binds).toInt();
    }
    std::string shown() { return dialogs->texts().join(" | ").toStdString(); }
};

TEST_F(RunSteps, TheRunReachesTheWiredCalculationOfEachEmployee)
{
    ASSERT_EQ(runPayDriver(), PayGenOutcome::Finished) << shown() << paygen().failures.join(" | ").toStdString();
    ASSERT_EQ(seen.size(), 2);
    const Seen& first = seen[0];
    EXPECT_EQ(first.number, QStringLiteral("00001"));
    EXPECT_DOUBLE_EQ(double(first.savings), 15) << "the earnings pass read the money record";
    EXPECT_DOUBLE_EQ(double(first.lvedue), 5) << "the leave due was worked from the history, not taken as stored";
    EXPECT_DOUBLE_EQ(double(first.lvebf), 5);
    EXPECT_GE(first.earnlinecount, 1) << "the slots were walked into earnings lines";
    EXPECT_DOUBLE_EQ(double(first.ytdpension), 40) << "the deductions pass read the year-to-date deductions";
    EXPECT_DOUBLE_EQ(double(first.ytdgross), 1000) << "the year's gross was worked";
    const Seen& second = seen[1];
    EXPECT_EQ(second.number, QStringLiteral("00002"));
    EXPECT_DOUBLE_EQ(double(second.savings), 0) << "no money row: nothing of the first employee's";
    EXPECT_DOUBLE_EQ(double(second.lvedue), 0);
    EXPECT_DOUBLE_EQ(double(second.ytdpension), 0);
    // The pass in its order for each employee (no ZIMRA differences without the setting).
    const QStringList pass{kStepStartCounts, kStepYtdDeductions, kStepContributions, kStepAlwaysContribution,
                           kStepMedicalAid, kStepYtdGross};
    EXPECT_EQ(passSteps, pass + pass);
}

TEST_F(RunSteps, AStepNotBuiltYetStopsTheRunAndKeepsNothing)
{
    installDeductionPassStep(kStepStartCounts, nullptr);   // as the program leaves it today
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Failed);
    EXPECT_TRUE(dialogs->last().contains(kStepStartCounts)) << shown();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(count("select count(*) from qvmtd where m3comp = 'ABC'"), 2) << "the period tables are as before";
    EXPECT_EQ(count("select count(*) from qvearn where e2comp = 'ABC' and e2curr = 'Y'"), 2);
    EXPECT_EQ(count("select count(*) from qvpmaster where p5comp = 'ABC' and p5current = 'Y'"), 2);
}

TEST_F(RunSteps, TheRunsClearStepEmptiesTheTotalsOfAnEarlierRun)
{
    PayRun& r = payrun();
    r.extrafundtotal = 22;
    r.pptoleave[1] = 1;
    r.pptoleave[2] = 3;
    r.usdpayetotal = 99.5;
    r.pptabsentees[1] = 2;
    r.curempcount = 4;
    r.lveinclude = QStringLiteral("Y");
    paystep::clearcodetotals();
    EXPECT_EQ(double(r.extrafundtotal), 0);
    EXPECT_EQ(r.pptoleave[1] + r.pptoleave[2], 0);
    EXPECT_EQ(double(r.usdpayetotal), 0);
    EXPECT_EQ(r.pptabsentees[1], 0);
    EXPECT_EQ(r.curempcount, 0);
    EXPECT_EQ(r.lveinclude, QStringLiteral("N"));
}

TEST_F(RunSteps, TheMoneyRecordReaderNeverTakesTheRowTheTableStoodOn)
{
    ctx().m1number = QStringLiteral("00001");
    readmoneyrecord();
    EXPECT_DOUBLE_EQ(double(payemp().m2savings), 15);
    clearPayEmployee();
    ctx().m1number = QStringLiteral("00002");
    readmoneyrecord();
    EXPECT_DOUBLE_EQ(double(payemp().m2savings), 0);
}

// The year's pension is limited to the cap of the year; when the contributions did not run (a
// Final FDS period) the cap per period is set by the step itself, so the pension is not lost.
TEST_F(RunSteps, TheContributionThatAlwaysRunsLimitsTheYearsPensionToTheYearsCap)
{
    Context& c = ctx();
    c.c2taxyear = 2025;
    c.taxcurrency = QStringLiteral("U");
    c.q1flag94 = QStringLiteral("Y");
    c.c3crossrate = 25;
    c.yearupdates = 3;
    struct Case {
        long double ytd, expected;
    } cases[] = {{500, 500}, {2000, 1350}};   // 450 a month x 3 updates
    for (const Case& k : cases) {
        clearPayEmployee();
        payemp().p2ytdpension = k.ytd;
        payemp().nssapenflag = QStringLiteral("Y");
        alwayscontribution();
        EXPECT_DOUBLE_EQ(double(payemp().p2ytdpension), double(k.expected)) << double(k.ytd);
        EXPECT_EQ(payemp().nssapenflag, QStringLiteral("N"));
    }
}

// The cost allocation handed to the run's steps: split rows valued into days, salary and overtime
// lines; daily rows into days, salary and rate.
TEST_F(RunSteps, SplitCostsTakeTheValuedRowsOfTheCostAllocation)
{
    Context& c = ctx();
    c.m1number = QStringLiteral("00001");
    c.m1cost = QStringLiteral("ADMIN");
    c.m1rate = 10;
    c.m1salary = 0;
    c.c2timehd = c.c2otimehd = QStringLiteral("H");
    c.allowrate[1] = 1.5;
    c.allowtypes[1] = QStringLiteral("O");
    insertRow("QVMCOST", {{"C10COMP", "ABC"}, {"C10NUMBER", "00001"}, {"C10COST", "FARM"}, {"C10HOURS", 30}, {"C10OTIME1", 2}});
    insertRow("QVMCOST", {{"C10COMP", "ABC"}, {"C10NUMBER", "00001"}, {"C10COST", "SHOP"}, {"C10HOURS", 10}, {"C10OTIME1", 0}});
    insertRow("QVMCOST", {{"C10COMP", "ABC"}, {"C10NUMBER", "00001"}, {"C10COST", "IDLE"}, {"C10HOURS", 0}});
    commit();
    f208mcostrates();
    const SplitCostTotals rows = splitcostrows();
    EXPECT_DOUBLE_EQ(rows.hours, 40);
    EXPECT_DOUBLE_EQ(rows.columns[1], 2);
    EXPECT_DOUBLE_EQ(rows.multipliers[1], 1.5);
    EXPECT_EQ(rows.costcentre, QStringLiteral("FARM")) << "none of the rows is his own cost centre: the first with time";
    EXPECT_EQ(count("select count(*) from qvmcost where c10comp = 'ABC' and c10cost = 'IDLE'"), 0) << "a row without time goes";
    EXPECT_DOUBLE_EQ(scalar("select c10amt from qvmcost where c10comp = 'ABC' and c10cost = 'FARM'").toDouble(), 300);

    // A row for his own cost centre keeps it.
    insertRow("QVMCOST", {{"C10COMP", "ABC"}, {"C10NUMBER", "00001"}, {"C10COST", "ADMIN"}, {"C10HOURS", 5}});
    commit();
    EXPECT_TRUE(splitcostrows().costcentre.isEmpty());
}

TEST_F(RunSteps, DailyCostsTakeTheValuedDaysOfTheCostAllocation)
{
    Context& c = ctx();
    c.m1number = QStringLiteral("00001");
    c.m1rate = 45;
    c.m1salary = 45;
    c.m1days = 1;
    exec("update qvmaster set m1rate = 45, m1salary = 45, m1days = 1 where m1comp = 'ABC' and m1number = '00001'");
    c.p7flag43 = QStringLiteral("D");
    for (int day = 1; day <= 2; ++day)
        insertRow("QVDAYMAN", {{"D9COMP", "ABC"}, {"D9NUMBER", "00001"}, {"D9DAY", day}, {"D9COST", "ADMIN"}, {"D9QTY", 5},
                               {"D9SPLIT", "Y"}});
    insertRow("QVDAYMAN", {{"D9COMP", "ABC"}, {"D9NUMBER", "00001"}, {"D9DAY", 3}, {"D9COST", "ADMIN"}, {"D9QTY", 0},
                           {"D9SPLIT", "Y"}});
    commit();
    installCostSplitSources();
    dailycosts();
    EXPECT_DOUBLE_EQ(c.m1days, 10);
    EXPECT_DOUBLE_EQ(c.m1salary, 450);
    EXPECT_DOUBLE_EQ(c.m1rate, 45);
    EXPECT_EQ(c.m1current, QStringLiteral("Y"));
    EXPECT_EQ(count("select count(*) from qvdayman where d9comp = 'ABC' and d9number = '00001'"), 2);

    // Without rows: nothing of the rows, the days worked are his own.
    exec("delete from qvdayman");
    commit();
    c.m1days = 7;
    const DailyCostTotals none = dailycostrows();
    EXPECT_FALSE(none.anyrows);
    EXPECT_DOUBLE_EQ(none.amount, 0);
}

} // namespace
