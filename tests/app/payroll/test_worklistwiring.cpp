// The work-list runs with the program's services installed: the month-to-date listing loads the
// company's pay-point table and writes its totals back to QVPPT, on a real company database with
// a second company beside it.
#include "app/worklistwiring.h"
#include "app/paystepwiring.h"
#include "payments/leaveflag.h"
#include "payroll/paygen/earningspass.h"
#include "payroll/paygen/grossup.h"
#include "payroll/paygen/paygen.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/runcostsplit.h"
#include "payroll/paygen/rundeductions.h"

#include "codes/pptreporttotals.h"
#include "common/companytest.h"
#include "common/context.h"
#include "common/worktables.h"
#include "platform/progress.h"
#include "support/fixtures.h"

#include "db/qvdtmscr.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class WorkListWiring : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::resetWorkListVars();
        qv::workListServices() = {};
        qv::progress().setProcessEvents(false);
        for (const char* comp : {"ABC", "XYZ"})
            for (const char* ppt : {"  1", "  2"})
                exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC, P1PRINT, P1COUNT1) values (?, ?, 'Pay point', 'Y', 5)"),
                     {QString::fromLatin1(comp), QString::fromLatin1(ppt)});
        employee("ABC", "    1", "  1");
        employee("ABC", "    2", "  1");
        employee("ABC", "    3", "  2");
        employee("XYZ", "    4", "  2");
    }
    void TearDown() override
    {
        qv::workListServices() = {};
        CompanyTest::TearDown();
    }
    void employee(const char* comp, const char* number, const char* ppt)
    {
        exec(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1CURRENT) values (?, ?, ?, 'Moyo', 'Y')"),
             {QString::fromLatin1(comp), QString::fromLatin1(number), QString::fromLatin1(ppt)});
    }
    QString ppt(const char* comp, const char* code)
    {
        const QVariant print = scalar(QStringLiteral("select P1PRINT from QVPPT where P1COMP = ? and P1PPT = ?"),
                                      {QString::fromLatin1(comp), QString::fromLatin1(code)});
        const QVariant count = scalar(QStringLiteral("select P1COUNT1 from QVPPT where P1COMP = ? and P1PPT = ?"),
                                      {QString::fromLatin1(comp), QString::fromLatin1(code)});
        return print.toString().trimmed() + QLatin1Char(' ') + count.toString();
    }
};

TEST_F(WorkListWiring, ListingLoadsThePayPointsAndWritesTheirTotalsBack)
{
    qv::installWorkListServices();
    ASSERT_TRUE(qv::workListServices().e00readppts);
    ASSERT_TRUE(qv::workListServices().e04updateppt);
    // Each employee of the listing counts in his pay point, as a report run counts him.
    qv::workListServices().f20pmaster = [] {
        qv::Context& c = qv::ctx();
        c.c7ppt = c.m1ppt;
        c.willprint = QStringLiteral("Y");
        qv::e03pptflag();
    };
    qv::worklistvars().readmode = QStringLiteral("X");
    qv::f01readmaster();
    const qv::Context& c = qv::ctx();
    EXPECT_EQ(c.pptcount, 2);
    EXPECT_EQ(c.ppttable[1].pptcode, QStringLiteral("  1"));
    EXPECT_EQ(c.ppttable[2].pptcode, QStringLiteral("  2"));
    EXPECT_EQ(c.ppttable[3].staffcount, 3);   // the company's totals entry
    EXPECT_EQ(ppt("ABC", "  1"), QStringLiteral("Y 2"));
    EXPECT_EQ(ppt("ABC", "  2"), QStringLiteral("Y 1"));
    // The other company's pay points are left as they were.
    EXPECT_EQ(ppt("XYZ", "  1"), QStringLiteral("Y 5"));
    EXPECT_EQ(ppt("XYZ", "  2"), QStringLiteral("Y 5"));
    EXPECT_TRUE(dialogs->entries().empty());
}

TEST_F(WorkListWiring, PayPointsNobodyIsListedInAreClearedBack)
{
    qv::installWorkListServices();
    qv::worklistvars().readmode = QStringLiteral("X");
    qv::f01readmaster();
    EXPECT_EQ(ppt("ABC", "  1"), QStringLiteral("N 0"));
    EXPECT_EQ(ppt("ABC", "  2"), QStringLiteral("N 0"));
    EXPECT_EQ(ppt("XYZ", "  1"), QStringLiteral("Y 5"));
}

// The earnings listing: each current employee of the company with a line of the chosen code is
// marked, once; the other company's lines count for nobody.
TEST_F(WorkListWiring, EarningsListingMarksTheHoldersOfTheChosenCode)
{
    qv::installWorkListServices();
    ASSERT_TRUE(qv::workListServices().f10readstd);
    exec(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT) values ('ABC', '    1', 1, 5, 10)"));
    exec(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT) values ('ABC', '    1', 2, 5, 20)"));
    exec(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT) values ('ABC', '    2', 1, 6, 10)"));
    exec(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT) values ('XYZ', '    2', 1, 5, 10)"));
    qv::payrun().chosencode = 5;
    qv::ctx().printcount = 0;
    qv::worklistvars().readmode = QStringLiteral("A");
    qv::f01readmaster();
    EXPECT_EQ(qv::ctx().printcount, 1);
}

// The cost master of scope "C" holds the current employees of the pay-point range, each once
// under his cost centre; nobody of the other company, nobody who has left.
TEST_F(WorkListWiring, TheCostMasterOfScopeCHoldsTheCurrentStaffOfTheRange)
{
    qv::installWorkListServices();
    exec(QStringLiteral("update QVMASTER set M1ENDYR = 0, M1ENDDM = 0, M1ABSENT = 'N', M1COST = 'ADM'"));
    exec(QStringLiteral("update QVMASTER set M1ENDYR = 2024, M1ENDDM = 100 where M1COMP = 'ABC' and M1NUMBER = '    2'"));
    exec(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1CURRENT, M1ENDYR, M1ENDDM, M1ABSENT, M1COST) "
                        "values ('ABC', '    5', '  1', 'Dube', 'Y', 0, 0, 'N', 'FARM')"));
    exec(QStringLiteral("insert into QVCMASTER (E3COMP, E3COST, E3NUMBER) values ('XYZ', 'ADM', '    4')"));
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2taxyear = c.viewyear = 2025;
    c.c3finalfds = QStringLiteral("N");
    c.absentmode = QStringLiteral("N");
    c.staffscope = QStringLiteral("C");
    c.fromppt = c.toppt = QStringLiteral("  1");
    c.pptfieldswitch = QStringLiteral("N");
    qv::f200createcmaster();
    QStringList rows;
    QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select E3COMP, E3COST, E3NUMBER from QVCMASTER order by E3COMP, E3COST, E3NUMBER"));
    while (q.next())
        rows << q.value(0).toString().trimmed() + QLatin1Char('/') + q.value(1).toString().trimmed() + QLatin1Char('/') + q.value(2).toString().trimmed();
    EXPECT_EQ(rows, QStringList({"ABC/ADM/1", "ABC/FARM/5", "XYZ/ADM/4"}));
}

// The program's pay steps: the routines that are built are installed under their step names (and
// into the earnings readers, the gross-up rounds, the deductions pass and the cost-split sources);
// the steps that are not built yet are not, so a run stops at them.
TEST_F(WorkListWiring, TheProgramInstallsTheSharedPayRunSteps)
{
    qv::installPaySteps();
    // Every step the run calls is installed.
    for (const QString& step : qv::payStepNames())
        EXPECT_TRUE(qv::payStepInstalled(step)) << step.toStdString();

    EXPECT_TRUE(qv::earningsreaders().readmoney);
    EXPECT_TRUE(qv::earningsreaders().readleavedue);
    EXPECT_TRUE(qv::grossupsteps().statutory);
    EXPECT_TRUE(qv::grossupsteps().forecast);
    EXPECT_TRUE(qv::costsplitsources().splitrows);
    EXPECT_TRUE(qv::costsplitsources().dailyrows);
    for (const QString& step : qv::deductionPassStepNames())
        EXPECT_TRUE(qv::deductionPassStepInstalled(step)) << step.toStdString();

    qv::paygen().m1lveflag = QStringLiteral("M");
    qv::paystep::h80leaveflag();
    EXPECT_EQ(qv::leaveflag().leavename, QStringLiteral("Maternity"));
    EXPECT_EQ(qv::leaveflag().onleave, QStringLiteral("Yes"));
}

// The run's clear step empties the run totals of an earlier run along with the control totals.
TEST_F(WorkListWiring, TheClearStepOfARunEmptiesTheRunTotals)
{
    qv::installPaySteps();
    qv::PayRun& r = qv::payrun();
    r.extrafundtotal = 22;
    r.pptoleave[1] = 2;
    r.usdpayetotal = 310.5;
    r.pptstarters[1] = 1;
    r.pptleavers[2] = 1;
    r.curempcount = 7;
    r.lveinclude = QStringLiteral("Y");
    qv::paystep::clearcodetotals();
    EXPECT_EQ(double(r.extrafundtotal), 0);
    EXPECT_EQ(r.pptoleave[1], 0);
    EXPECT_EQ(double(r.usdpayetotal), 0);
    EXPECT_EQ(r.pptstarters[1], 0);
    EXPECT_EQ(r.pptleavers[2], 0);
    EXPECT_EQ(r.curempcount, 0);
    EXPECT_EQ(r.lveinclude, QStringLiteral("N"));
}

} // namespace

