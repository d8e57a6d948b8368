// The period's company totals (QVCOTOTS) after the employee loop: a row for every pay point with
// employees in use and one for the company under "999" with the company sums, the fields that
// other steps of the run keep (payment methods, starters and leavers, gross and net), the
// brought-forward and carried-forward figures, the conditions of the company sums (Final FDS
// period, no pays left, levy and arrears switches), an existing row edited in place, the pay
// points' QVPPT counts, and a refused row failing the run.
#include "payrolltest.h"

#include "common/cototals.h"
#include "common/session.h"
#include "payroll/records/companytotals.h"
#include "payroll/records/controlaccum.h"
#include "payroll/records/cotaccum.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"

using namespace qv;
using namespace qv::cot;

namespace {

// Runs writecompanytotals() on a test database and reads QVCOTOTS and QVPPT back with SQL. SetUp
// writes the pay point rows, sets the period and switches in the context and empties the run's
// accumulators, which live outside the fixture. A test then fills pay point column 1, turns a
// switch if it needs one, calls the routine and checks the rows of "001", "002" and the company's
// "999". The accumulators have to be filled after SetUp and before the call, because the routine
// takes its figures from them. The read helpers commit first and look only at period 3 of 2024.
class CompanyTotalsTest : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        resetPayGen();
        Context& c = ctx();
        // "999" needs a QVPPT row as well, since the company's employee counts are read back from
        // it.
        for (const char* p : {"001", "002", "999"})
            exec("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, ?)", {QString(p), QString("Ppt ") + p});
        commit();
        // The company's column follows the last pay point, so two pay points put "999" in slot 3
        // of the table.
        c.pptcount = 2;
        c.ppttable[1].pptcode = "001";
        c.ppttable[2].pptcode = "002";
        c.ppttable[3].pptcode = "999";
        // Period 3 and year 2024 are also written out in the queries of amount(), value() and
        // rowsOf(); a change here has to be made there too.
        c.startperiod = 3;
        c.actyear = 2024;
        c.c2taxyear = 2024;
        c.semester = 2;
        // Any value but 0 lets the company row sum the deduction counts; the test for no pays left
        // sets 0.
        c.c2pdaysleft = 9;
        c.c3finalfds = "N";
        c.p7flag122 = "E";
        // With p7flag37 and p7flag114 at "N" the manpower and arrears fields stay null until a
        // test switches them on.
        c.p7flag37 = "N";
        c.p7flag57 = "N";
        c.p7flag114 = "N";
        c.c2f6 = "N";
        c.releaseno = "9.1";
        c.c7starttime = "08:00:00";
        clearruntotalsforthetest();
        // Brought forward from the year's earlier periods, per pay point and "999".
        currentSession().carriedForward() = {CarriedForward{100, 90, 10, 9, 110, 99}, CarriedForward{}, CarriedForward{100, 90, 10, 9, 110, 99}};
    }
    // The three stores are reached through functions and not held by the fixture, so without this
    // an earlier test's sums would be added to the next one's. It wipes payrun() whole and must
    // therefore run before twoEmployees().
    void clearruntotalsforthetest()
    {
        clearcodetotals();
        clearcompanyaccum();
        payrun() = PayRun{};
    }
    double amount(const char* field, const QString& ppt, const QString& comp = "ABC")
    {
        commit();
        return scalar(QStringLiteral("select %1 from qvcotots where c7comp = ? and c7ppt = ? and c7taxyear = 2024 and c7period = 3")
                          .arg(QLatin1String(field)),
                      {comp, ppt})
            .toDouble();
    }
    // Returns the QVariant unconverted, so that a test can tell a null field from a zero or an
    // empty text.
    QVariant value(const char* field, const QString& ppt)
    {
        commit();
        return scalar(QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = ? and c7taxyear = 2024 and c7period = 3")
                          .arg(QLatin1String(field)),
                      {ppt});
    }
    // amount() reads a single value and would not notice a duplicate; this count shows that a key
    // has exactly one row or none.
    int rowsOf(const QString& ppt)
    {
        commit();
        return scalar("select count(*) from qvcotots where c7comp = 'ABC' and c7ppt = ? and c7taxyear = 2024 and c7period = 3", {ppt}).toInt();
    }
    // Two employees at pay point 1 as the loop leaves them.
    void twoEmployees()
    {
        // Only column 1 is filled. The company's column stays empty here, so what "999" shows must
        // have been summed by the routine.
        CototsAccum& p = cototsaccum(1);
        // The count in use decides whether the pay point gets a row, and it is also what lands in
        // p7curremp.
        p.inuse = 2;
        p.year = 2;
        p[c7count] = 2;
        p[c7male] = 1;
        p[c7female] = 1;
        p[c7basic] = 2;
        p[c7basicchg] = 1;
        // The extra 0.004 shows the rounding: the row must hold 3000.00.
        p[c7salary] = 3000.004;
        p[c7paye] = 2;
        p[c7payeamt] = 412.5;
        p[c7loanamt] = 80;
        p[c7nstgr] = 300;
        p[c7nstnet] = 280;
        p[c7arrears] = 55;
        p[c7cfwd] = 75;
        p[c7wcif] = 12;
        p[c7mandev] = 30;
        PayRun& r = payrun();
        r.pptstarters[1] = 1;
        // Gross and net come from payrun(), not from the accumulator. The net of 2800 equals the
        // 800 in cash plus the 2000 by transfer set below.
        r.pptgrosstotal[1] = 3500;
        r.pptnettotal[1] = 2800;
        r.pptpaycount[1][PayRun::Cash] = 1;
        r.pptpaytotal[1][PayRun::Cash] = 800;
        r.pptpaycount[1][PayRun::Transfer] = 1;
        r.pptpaytotal[1][PayRun::Transfer] = 2000;
        r.pptusdpaycount[1][PayRun::Cash] = 1;
        r.pptusdpaytotal[1][PayRun::Cash] = 100;
        // The US$ cash fields take this in: count 1 + 1 = 2 and amount 100 + 180 = 280, which is
        // also the c7nstnet figure.
        r.pptusdpaycount[1][PayRun::Banks] = 1;   // a cheque
        r.pptusdpaytotal[1][PayRun::Banks] = 180;
    }
};

TEST_F(CompanyTotalsTest, PayPointAndCompanyRowsCarryTheRunsTotals)
{
    twoEmployees();
    // Rows an earlier run left at a pay point that has no employees in use now (the routine that
    // writes the company totals is tested alone, its run's other steps not in this program's test).
    exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7count) values ('ABC', '002', 2024, 3, 5)");
    // The same pay point's row of the period before.
    exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7count) values ('ABC', '002', 2024, 2, 5)");
    commit();
    writecompanytotals();
    EXPECT_TRUE(paygen().failures.isEmpty()) << paygen().failures.join(" | ").toStdString();
    EXPECT_EQ(rowsOf("001"), 1);
    EXPECT_EQ(rowsOf("002"), 0) << "a pay point without employees in use has no row";
    commit();
    // The removal of the stale "002" row is limited to the run's own period, so the row of period
    // 2 must survive.
    EXPECT_EQ(scalar("select count(*) from qvcotots where c7comp = 'ABC' and c7ppt = '002' and c7period = 2").toInt(), 1);
    // With employees at one pay point only, the company sums equal that pay point's figures, so
    // both rows can be held to the same numbers.
    for (const QString ppt : {"001", "999"}) {
        const std::string w = ppt.toStdString();
        EXPECT_EQ(amount("c7count", ppt), 2) << w;
        EXPECT_EQ(amount("c7male", ppt), 1) << w;
        EXPECT_EQ(amount("c7new", ppt), 1) << w;
        EXPECT_DOUBLE_EQ(amount("c7salary", ppt), 3000.00) << w << " to the cent";
        EXPECT_DOUBLE_EQ(amount("c7payeamt", ppt), 412.5) << w;
        EXPECT_DOUBLE_EQ(amount("c7gross", ppt), 3500) << w;
        EXPECT_DOUBLE_EQ(amount("c7zgross", ppt), 3500) << w;
        EXPECT_DOUBLE_EQ(amount("c7net", ppt), 2800) << w;
        EXPECT_DOUBLE_EQ(amount("c7bfgross", ppt), 110) << w;
        // Carried forward is brought forward plus this run: 110 + 3500 = 3610 gross and 99 + 2800
        // = 2899 net. The currency parts follow the same way, 100 + 3500 = 3600 and 10 + 300 =
        // 310.
        EXPECT_DOUBLE_EQ(amount("c7cfgross", ppt), 3610) << w;
        EXPECT_DOUBLE_EQ(amount("c7cfnet", ppt), 2899) << w;
        EXPECT_DOUBLE_EQ(amount("c7zwlcfgross", ppt), 3600) << w;
        EXPECT_DOUBLE_EQ(amount("c7nstcfgross", ppt), 310) << w;
        EXPECT_EQ(amount("c7cash", ppt), 1) << w;
        EXPECT_DOUBLE_EQ(amount("c7cashamt", ppt), 800) << w;
        EXPECT_EQ(amount("c7bank", ppt), 1) << w;
        EXPECT_DOUBLE_EQ(amount("c7bankamt", ppt), 2000) << w;
        EXPECT_EQ(amount("c7nstnocash", ppt), 2) << w << ": the US$ cash count includes the cheque";
        EXPECT_DOUBLE_EQ(amount("c7nstcashamt", ppt), 280) << w;
        EXPECT_DOUBLE_EQ(amount("c7wcif", ppt), 12) << w;
        EXPECT_EQ(value("c7sem", ppt).toString().trimmed(), "2") << w;
        EXPECT_EQ(value("c7rel", ppt).toString().trimmed(), "9.1") << w;
        EXPECT_EQ(value("c7usenostra", ppt).toString().trimmed(), "E") << w;
        EXPECT_EQ(value("c7anynst", ppt).toString().trimmed(), "N") << w;
        EXPECT_TRUE(value("c7mandev", ppt).isNull()) << w << ": manpower development only under p7flag37";
        EXPECT_TRUE(value("c7arrears", ppt).isNull()) << w << ": arrears only under p7flag114";
    }
    // The flag for a second NEC code belongs to the company row alone; at a pay point it stays
    // null.
    EXPECT_EQ(value("c7secondnec", "999").toString().trimmed(), "N");
    EXPECT_TRUE(value("c7secondnec", "001").isNull());
    // A second NEC code in the run.
    companyaccum().runnecs[0] = "N01";
    // The routine can be called again in the same test: the rows of the first call are there by
    // now and the "999" row takes the new flag.
    writecompanytotals();
    EXPECT_EQ(value("c7secondnec", "999").toString().trimmed(), "Y");
}

// Each switch opens its own fields: with p7flag114 on and p7flag37 off, arrears and c7cfwd are
// written while c7mandev stays null.
TEST_F(CompanyTotalsTest, ArrearsAreWrittenUnderTheirOwnSwitch)
{
    twoEmployees();
    ctx().p7flag114 = "Y";
    ctx().p7flag37 = "N";
    writecompanytotals();
    EXPECT_DOUBLE_EQ(amount("c7arrears", "001"), 55);
    EXPECT_DOUBLE_EQ(amount("c7cfwd", "999"), 75);
    EXPECT_TRUE(value("c7mandev", "001").isNull());
}

// The reverse of the arrears test: p7flag37 alone fills c7mandev in both rows and leaves c7arrears
// null.
TEST_F(CompanyTotalsTest, LevySwitchWritesTheManpowerFields)
{
    twoEmployees();
    ctx().p7flag37 = "Y";
    writecompanytotals();
    EXPECT_DOUBLE_EQ(amount("c7mandev", "001"), 30);
    EXPECT_DOUBLE_EQ(amount("c7mandev", "999"), 30);
    EXPECT_TRUE(value("c7arrears", "001").isNull());
}

TEST_F(CompanyTotalsTest, FinalFdsPeriodSumsOnlyNetPayeAndPayments)
{
    twoEmployees();
    // The switch acts on the summing into "999" only. Net, PAYE and payments still reach the
    // company row, the other fields checked there read 0, and "001" keeps its 3500 gross.
    ctx().c3finalfds = "Y";
    writecompanytotals();
    EXPECT_DOUBLE_EQ(amount("c7gross", "001"), 3500) << "the pay point keeps its own figures";
    EXPECT_DOUBLE_EQ(amount("c7gross", "999"), 0);
    EXPECT_DOUBLE_EQ(amount("c7salary", "999"), 0);
    EXPECT_DOUBLE_EQ(amount("c7loanamt", "999"), 0);
    EXPECT_DOUBLE_EQ(amount("c7wcif", "999"), 0);
    EXPECT_DOUBLE_EQ(amount("c7net", "999"), 2800);
    EXPECT_DOUBLE_EQ(amount("c7payeamt", "999"), 412.5);
    EXPECT_DOUBLE_EQ(amount("c7cashamt", "999"), 800);
}

TEST_F(CompanyTotalsTest, NoPaysLeftKeepsThePayPointsDeductionCountsOutOfTheCompanyRow)
{
    twoEmployees();
    // With 0 left, c7basic and c7basicchg are not summed into "999", though "001" still shows 2
    // and 1.
    ctx().c2pdaysleft = 0;
    writecompanytotals();
    EXPECT_EQ(amount("c7basicchg", "001"), 1);
    EXPECT_EQ(amount("c7basic", "001"), 2);
    EXPECT_EQ(amount("c7basicchg", "999"), 0);
    EXPECT_EQ(amount("c7basic", "999"), 0);
    EXPECT_EQ(amount("c7male", "999"), 1) << "the statistics are summed always";
}

// The existing row starts with count 9 and c7mandev 44. The count becomes 2, while 44 survives
// because p7flag37 is "N" and the field is not set; deleting and inserting the row again would
// lose it.
TEST_F(CompanyTotalsTest, SecondRunEditsTheRowsInPlace)
{
    twoEmployees();
    // The row a first run of the period wrote, which the second edits in place (the company
    // totals routine alone).
    exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7mandev, c7count) values ('ABC', '001', 2024, 3, 44, 9)");
    commit();
    ctx().q1flag67 = "Y";
    writecompanytotals();
    EXPECT_EQ(rowsOf("001"), 1);
    EXPECT_EQ(amount("c7count", "001"), 2);
    EXPECT_DOUBLE_EQ(amount("c7mandev", "001"), 44) << "a field the run does not set keeps its value";
    EXPECT_EQ(value("c7firstbonus", "001").toString().trimmed(), "P");
}

TEST_F(CompanyTotalsTest, PayPointCountsInQvppt)
{
    twoEmployees();
    // A year count of 3 beside 2 in use shows up any mix-up of p7ytdemp and p7curremp.
    cototsaccum(1).year = 3;
    writecompanytotals();
    commit();
    EXPECT_EQ(scalar("select p7curremp from qvppt where p1comp = 'ABC' and p1ppt = '001'").toInt(), 2);
    EXPECT_EQ(scalar("select p7ytdemp from qvppt where p1comp = 'ABC' and p1ppt = '001'").toInt(), 3);
    EXPECT_EQ(scalar("select p7ytdemp from qvppt where p1comp = 'ABC' and p1ppt = '999'").toInt(), 3);
    EXPECT_EQ(scalar("select p7curremp from qvppt where p1comp = 'ABC' and p1ppt = '002'").toInt(), 0);
    // A one-employee run leaves the pay points' counts; the company's are written always.
    exec("update qvppt set p7curremp = 7 where p1comp = 'ABC'");
    commit();
    // The 7 put in above differs from every count of the run, so "001" still at 7 proves it was
    // left alone, and "999" back at 2 proves it was written.
    paygen().fullrun = false;
    writecompanytotals();
    commit();
    EXPECT_EQ(scalar("select p7curremp from qvppt where p1comp = 'ABC' and p1ppt = '001'").toInt(), 7);
    EXPECT_EQ(scalar("select p7curremp from qvppt where p1comp = 'ABC' and p1ppt = '999'").toInt(), 2);
}

TEST_F(CompanyTotalsTest, RefusedRowFailsTheRun)
{
    exec("create exception cotots_refused 'refused'");
    commit();
    exec("create trigger cotots_refuse for qvcotots before insert as begin exception cotots_refused; end");
    commit();
    twoEmployees();
    writecompanytotals();
    // The first refusal does not end the routine: "001" fails, then "999" is tried and fails too.
    // "002" adds no failure because it has no employees in use.
    ASSERT_EQ(paygen().failures.size(), 2) << paygen().failures.join(" | ").toStdString();
    EXPECT_TRUE(paygen().failures.value(0).startsWith("Pay Point Cotots 001 period 3 taxyear 2024"));
    EXPECT_TRUE(paygen().failures.value(1).startsWith("Company Cotots Amt too high Pay Point 999"));
}

TEST_F(CompanyTotalsTest, CompanyWithoutPayPointsWritesTheCompanyRowFromItsOwnColumn)
{
    // Without pay points the company column is 0 + 1 = 1, so slot 1 must carry "999". Its figures
    // are put there directly and must be written as they stand, neither cleared nor added twice.
    ctx().pptcount = 0;
    ctx().ppttable[1].pptcode = "999";
    CototsAccum& p = cototsaccum(1);
    p.inuse = 1;
    p[c7count] = 1;
    p[c7payeamt] = 10;
    payrun().pptnettotal[1] = 90;
    writecompanytotals();
    EXPECT_EQ(amount("c7count", "999"), 1);
    EXPECT_DOUBLE_EQ(amount("c7payeamt", "999"), 10);
    EXPECT_DOUBLE_EQ(amount("c7net", "999"), 90);
}

} // namespace
