// The end of a full pay run on a company database: the company counts and control totals, the cash
// and company totals and the run's settings written in the run's one transaction from what the
// employees added up; the control-totals report written only after the commit; and a refused
// total row undoing the whole run, leaving the pay-generated flag and the earlier totals as they
// were, with no report.
#include "payrolltest.h"

#include "payroll/records/cashtotals.h"
#include "payroll/records/companytotals.h"
#include "payroll/records/controlaccum.h"
#include "payroll/records/controltotals.h"
#include "payroll/records/cotaccum.h"
#include "payroll/paygen/paygen.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/runendposting.h"

using namespace qv;

namespace {

// Runs the pay driver for three employees of equal pay. Their working is replaced by fixed
// figures, while the steps that add up and write the totals are the real ones, so the expected
// totals are three times the figures of the calcnetpay and writeback steps installed in SetUp.
class AfterRunTest : public paytest::PayrollTest {
protected:
    int reports = 0;
    // Starts as true, and the row count below at -1, so that the checks on them fail unless the
    // report step has run.
    bool reportInRun = true;
    int reportRows = -1;

    void SetUp() override
    {
        PayrollTest::SetUp();
        Context& c = ctx();
        exec("insert into qvcompany (c2comp, c2name, c2taxyear, c2period, c2paydate, c2country, c2paid, c2sw, c2poweron) "
             "values ('ABC', 'Abc Ltd', 2024, 3, '25/03/2024', 'Zim', 'M', 'S', 'N')");
        exec("insert into qvparam (p7comp, p7flag87, p7flag88, p7flag37, p7flag57) values ('ABC', 'N', 'Y', 'N', 'N')");
        exec("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Head Office')");
        exec("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '999', 'Totals')");
        // The totals of an earlier run of the period, which a failed run must leave.
        exec("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6aamt) values ('ABC', '999', 2024, 3, 1, 77)");
        // The company row an earlier run of the period left, which a failed run must leave as it is
        // (the run's steps are stubbed here: only its ending is under test).
        exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7count) values ('ABC', '999', 2024, 3, 77)");
        exec("insert into qvcash (c5comp, c5z50k) values ('ABC', 77)");
        c.c2period = c.startperiod = 3;
        c.c2paydate = "25/03/2024";
        c.c2paid = "M";
        c.c2country = "Zim";
        c.c2pdaysleft = 9;
        c.c3finalfds = "N";
        c.p7flag43 = "N";
        c.p7flag68 = "B";
        c.p7flag122 = "N";
        c.p7flag87 = "N";
        c.p7flag88 = "Y";
        c.salgenread = "N";
        c.updateread = "Y";
        c.absentmode = "Y";
        c.accesslevel = "Y";
        // One pay point at index 1; the entry after it, 999, is for the company as a whole and is
        // not included in the count.
        c.pptcount = 1;
        c.ppttable[1].pptcode = "  1";
        c.ppttable[2].pptcode = "999";
        for (const char* n : {"00001", "00002", "00003"}) {
            addEmployee(n);
            exec("update qvmaster set m1ppt = '  1', m1cost = 'ADMIN', m1absent = 'N', m1exemp = 'N', m1current = 'Y', "
                 "m1salary = 1000, m1endyr = 0, m1enddm = 0 where m1comp = 'ABC' and m1number = ?",
                 {QString(n)});
            insertRow("QVDATES", {{"D3COMP", "ABC"}, {"D3NUMBER", n}, {"D3START", "01/01/2020"}});
        }
        commit();

        // The accumulators are reached through free functions and outlive a fixture, so they are
        // cleared here; otherwise figures of an earlier test could be added to those of this one.
        resetPayGen();
        clearcodetotals();
        clearcompanyaccum();
        payrun() = PayRun{};
        // The named steps are first made to do nothing, and the ones needed are then installed
        // over them. The loop has to come first, as it would otherwise wipe them out.
        for (const QString& name : payStepNames())
            installPayStep(name, [] {});
        // Kept real because the writeback step below adds to the column this one finds,
        // k.pptindex.
        installPayStep("findpptindex", [] { findpptindex(); });
        // 1000 gross less 100 of deductions gives 900, in agreement with the 60 and 40 that the
        // writeback step posts.
        installPayStep("calcnetpay", [] {
            paygen().gross = 1000;
            paygen().zwggross = 1000;
            paygen().netpay = 900;
        });
        // The write-back as the records of the employee leave it: his month-to-date row, his
        // payslip lines in the control accumulators and his pay in the payment totals.
        installPayStep("writeback", [] {
            const Context& k = ctx();
            // His month-to-date row as the real write-back writes it (the step is stubbed: the test is of
            // the run's ending, not of the employee's working).
            dm().ibquorin.exec("insert into qvmtd (m3comp, m3number, m3netsal, m3gross, m3net, m3paye, m3dedns) values (?, ?, 1000, "
                               "1000, 900, 60, 40)",
                               {k.c2comp, k.m1number});
            // The deductions are added as code 100, then 50, but the control rows come out by
            // code: over three employees code 50 fills row 1 with 3 x 40 = 120 and code 100 fills
            // row 2 with 3 x 60 = 180, the amount the first test looks for in row 2.
            addearningline(1, 1000, 22, false);
            adddeductionline(100, 60, false);
            adddeductionline(50, 40, false);
            PayRun& r = payrun();
            // The figures are added twice, to the employee's pay point and to the company column,
            // since both have total rows of their own; with one left out the two would disagree.
            // The 18 notes of 50 make up the 900 of net pay.
            for (int i : {k.pptindex, companycolumn()}) {
                r.pptgrosstotal[size_t(i)] += 1000;
                r.pptnettotal[size_t(i)] += 900;
                r.pptpaycount[size_t(i)][PayRun::Cash] += 1;
                r.pptpaytotal[size_t(i)][PayRun::Cash] += 900;
                r.pptcoincount[size_t(i)][2] += 18;
                r.pptcoinamt[size_t(i)][2] += 900;
            }
        });
        // From here the real routines are installed: the first two add to the accumulators, and
        // the next four write counts, cash, company totals and settings to the tables.
        installPayStep("addcountcategories", [] { addcountcategories(); });
        installPayStep("accumulatecompanytotals", [] { accumulatecompanytotals(); });
        installPayStep("controltotals", [] { postcompanycounts(); });
        installPayStep("cashtotals", [] { postcashtotals(); });
        installPayStep("companytotals", [] { writecompanytotals(); });
        installPayStep("runendposting", [] { postparameters(); });
        installControlLevies([] {});
        // Replaces the report and records what it would find when called: whether the run's
        // transaction is still open, and the company count in the table, which is 3 after this run
        // but 77 if the earlier row were still there.
        installPayStep("d11printcotots", [this] {
            ++reports;
            reportInRun = dm().ibquorin.inRun();
            reportRows = dm().ibquorin.scalar("select c7count from qvcotots where c7comp = 'ABC' and c7ppt = '999'").toInt();
        });
    }
    QVariant value(const QString& sql)
    {
        commit();
        return scalar(sql);
    }
};

TEST_F(AfterRunTest, TotalsEqualTheEmployeesAndTheReportFollowsTheCommit)
{
    ASSERT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(value("select c7count from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7period = 3").toInt(), 3);
    EXPECT_EQ(value("select c7count from qvcotots where c7comp = 'ABC' and c7ppt = '  1' and c7period = 3").toInt(), 3);
    EXPECT_DOUBLE_EQ(value("select c7rtgross from qvcotots where c7comp = 'ABC' and c7ppt = '999'").toDouble(),
                     value("select sum(m3gross) from qvmtd where m3comp = 'ABC'").toDouble());
    // Three employees at 60 make 180; the cash amount on the next line is 3 x 900 = 2700.
    EXPECT_DOUBLE_EQ(value("select c7payeamt from qvcotots where c7comp = 'ABC' and c7ppt = '999'").toDouble(), 180);
    EXPECT_DOUBLE_EQ(value("select c7cashamt from qvcotots where c7comp = 'ABC' and c7ppt = '999'").toDouble(), 2700);
    EXPECT_DOUBLE_EQ(value("select c6aamt from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6period = 3 and c6seq = 1").toDouble(),
                     3000)
        << "the earlier rows of the period are replaced";
    EXPECT_EQ(value("select c6acode from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6period = 3 and c6seq = 1").toInt(), 1);
    EXPECT_DOUBLE_EQ(value("select c6damt from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6period = 3 and c6seq = 2").toDouble(),
                     180);
    // Index 2 of the coin tables lands in this column: 3 x 18 = 54 pieces, with their value of 54
    // x 50 = 2700 checked next.
    EXPECT_EQ(value("select c5z20k from qvcash where c5comp = 'ABC'").toInt(), 54) << "18 notes of 50 for each employee";
    EXPECT_DOUBLE_EQ(value("select c5zamt2 from qvcash where c5comp = 'ABC'").toDouble(), 2700);
    EXPECT_EQ(value("select p7flag87 from qvparam where p7comp = 'ABC'").toString().trimmed(), "Y");
    EXPECT_EQ(value("select p7flag91 from qvparam where p7comp = 'ABC'").toString().trimmed(), "G");
    EXPECT_EQ(ctx().p7flag87, "Y");
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(reportInRun) << "the report is written after the run's commit";
    EXPECT_EQ(reportRows, 3);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(" | ").toStdString();
}

TEST_F(AfterRunTest, RepeatedRunGivesTheSameRows)
{
    // Turns the control and company total rows into text lines ordered by their keys, so that two
    // runs can be compared line by line whatever order the rows are stored in.
    auto snapshot = [this] {
        commit();
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec("select c6ppt, c6seq, c6acode, c6aamt, c6dcode, c6damt, c6anum, c6dnum from qvcontrol where "
                                         "c6comp = 'ABC' order by c6ppt, c6seq");
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 8; ++i) row << q.value(i).toString();
            out << row.join(',');
        }
        QSqlQuery t = dm().ibquorin.exec("select c7ppt, c7count, c7rtgross, c7payeamt, c7cashamt, c7net from qvcotots where c7comp = 'ABC' "
                                         "order by c7ppt");
        while (t.next()) {
            QStringList row;
            for (int i = 0; i < 6; ++i) row << t.value(i).toString();
            out << row.join(',');
        }
        return out;
    };
    ASSERT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    const QStringList first = snapshot();
    // The same clearing as in SetUp, so that the second run starts from zero; with the first run's
    // amounts still held, a total of 3000 could become 6000.
    clearcodetotals();
    clearcompanyaccum();
    payrun() = PayRun{};
    ASSERT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(snapshot(), first);
    // Two empty snapshots would compare equal as well, so the first must hold rows.
    EXPECT_FALSE(first.isEmpty());
}

TEST_F(AfterRunTest, RefusedTotalsRowUndoesTheRunWithoutAReport)
{
    exec("create exception cotots_refused 'refused'");
    // The exception has to be committed before the trigger that names it is created, and the
    // trigger before the run that is to hit it.
    commit();
    // Fires on update and not on insert. The company row 999 exists from SetUp and is therefore
    // updated, which is why the message names that pay point.
    exec("create trigger cotots_refuse for qvcotots before update as begin exception cotots_refused; end");
    commit();
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Failed);
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->last().contains("Company Cotots Amt too high Pay Point 999")) << dialogs->last().toStdString();
    EXPECT_EQ(reports, 0) << "no report of a run that was rolled back";
    // The switches in memory are checked beside the stored one, because rolling back the database
    // does not by itself undo a change to the context.
    EXPECT_EQ(ctx().p7flag87, "N") << "the pay is not marked generated";
    EXPECT_EQ(ctx().p7flag88, "Y");
    EXPECT_EQ(value("select p7flag87 from qvparam where p7comp = 'ABC'").toString().trimmed(), "N");
    // A single row, still holding 77, shows both that the run's new control rows are gone and that
    // the earlier one is back.
    EXPECT_EQ(value("select count(*) from qvcontrol where c6comp = 'ABC'").toInt(), 1) << "the earlier control rows stay";
    EXPECT_DOUBLE_EQ(value("select c6aamt from qvcontrol where c6comp = 'ABC'").toDouble(), 77);
    EXPECT_EQ(value("select c5z50k from qvcash where c5comp = 'ABC'").toInt(), 77);
    EXPECT_EQ(value("select c7count from qvcotots where c7comp = 'ABC' and c7ppt = '999'").toInt(), 77);
}

TEST_F(AfterRunTest, ReportThatIsNotAvailableLeavesTheRunPosted)
{
    // An empty function, unlike the do-nothing [] {} used in SetUp, makes the step unavailable.
    // The run is already committed by then, so the outcome stays Finished and the missing report
    // is told in one dialog.
    installPayStep("d11printcotots", {});
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Finished);
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->last().contains("the control totals report was not written")) << dialogs->last().toStdString();
    EXPECT_EQ(value("select p7flag87 from qvparam where p7comp = 'ABC'").toString().trimmed(), "Y");
}

} // namespace
