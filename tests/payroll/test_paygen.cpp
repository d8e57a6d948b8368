// The pay run's driver on a company database: the walk of the employees, the whole-run rollback
// when an employee fails, a one-employee run that leaves the others' marks, the employee without
// a dates record, a step that is not available yet, and the payslip-master rebuild. The
// calculation steps that later work provides are replaced here by small routines that leave a
// visible trace (or fail on purpose), so the tests see exactly what the driver does around them.
#include "payrolltest.h"

#include "common/bulkresets.h"
#include "payroll/paygen.h"
#include "payroll/paysteps.h"
#include "payroll/runchecks.h"

#include <QSqlQuery>

using namespace qv;

namespace {

// Runs the pay driver over two companies that share an employee number and checks what it changes,
// keeps or undoes. SetUp commits three payable employees for ABC and one for XYZ, then replaces
// each calculation step with a routine that does nothing, except for a net-pay step that sets a
// gross and a write-back step that leaves a trace. A test swaps in its own steps, starts
// runPayDriver or startPayGeneration, and then reads the tables and the collected dialogs. The
// order matters: steps must be installed before the run, and the data committed before it too.
class PayGenTest : public paytest::PayrollTest {
protected:
    QStringList calculated;   // employees whose write-back step ran, in order

    void SetUp() override
    {
        PayrollTest::SetUp();
        monthlyCompany(QStringLiteral("ABC"), QStringLiteral("Abc Ltd"));
        monthlyCompany(QStringLiteral("XYZ"), QStringLiteral("Xyz Ltd"));
        for (const char* n : {"00001", "00002", "00003"}) {
            addEmployee(n);
            // Each employee starts as current with a salary, a pay point and a cost centre, and
            // the earnings, deduction and pay-master rows below are marked Y. A run that resets a
            // mark therefore shows up as a change from Y to N.
            exec("update qvmaster set m1ppt = '  1', m1cost = 'ADMIN', m1absent = 'N', m1exemp = 'N', m1current = 'Y', "
                 "m1salary = 1000, m1endyr = 0, m1enddm = 0 where m1comp = 'ABC' and m1number = ?",
                 {QString(n)});
            insertRow("QVDATES", {{"D3COMP", "ABC"}, {"D3NUMBER", n}, {"D3START", "01/01/2020"}});
            addEarn(1, 1, 1000, 0, n);
            addLess(1, 50, 10, n);
            exec("update qvearn set e2curr = 'Y' where e2number = ?", {QString(n)});
            exec("update qvless set l1curr = 'Y' where l1number = ?", {QString(n)});
            insertRow("QVPMASTER", {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", n}, {"P5CURRENT", "Y"}});
            insertRow("QVMTD", {{"M3COMP", "ABC"}, {"M3NUMBER", n}});
        }
        // Another company's rows are never touched.
        addEmployee("00001", "XYZ");
        addEarn(1, 1, 500, 0, "00001", "XYZ");
        exec("update qvearn set e2curr = 'Y' where e2comp = 'XYZ'");
        insertRow("QVPMASTER", {{"P5COMP", "XYZ"}, {"P5PPT", "  1"}, {"P5NUMBER", "00001"}, {"P5CURRENT", "Y"}});
        insertRow("QVMTD", {{"M3COMP", "XYZ"}, {"M3NUMBER", "00001"}});
        // The starting data is committed so that a rollback in a failing run returns to exactly
        // this state.
        commit();

        resetPayGen();
        // The empty steps make each name count as installed, since a missing step stops the run.
        // They go in first because the calls below, and those in the tests, replace them by name.
        for (const QString& name : payStepNames())
            installPayStep(name, [] {});
        // The net-pay step leaves a gross to pay, so nobody is dropped for having nothing.
        installPayStep("calcnetpay", [] {
            paygen().gross = 1000;
            paygen().zwggross = 1000;
        });
        // The list in memory shows who was reached and in what order, and a rollback does not
        // shorten it. The gross of 123 is written on the run's own connection, so it disappears
        // when the run is rolled back.
        installPayStep("writeback", [this] {
            calculated << ctx().m1number;
            dm().ibquorin.exec("update qvmaster set m1gross = 123 where m1comp = ? and m1number = ?", {ctx().c2comp, ctx().m1number});
        });
    }

    // The commit makes the check stricter: if a failed run left changes pending, they would become
    // permanent here and be seen. The trim removes the padding of fixed-width columns, so a mark
    // can be compared as plain text.
    QString value(const QString& sql, const QVariantList& binds = {})
    {
        commit();
        return scalar(sql, binds).toString().trimmed();
    }
    int count(const QString& sql, const QVariantList& binds = {})
    {
        commit();
        return scalar(sql, binds).toInt();
    }
    QString earnMark(const QString& number, const QString& comp = "ABC")
    {
        return value("select e2curr from qvearn where e2comp = ? and e2number = ?", {comp, number});
    }
    QString payMark(const QString& number, const QString& comp = "ABC")
    {
        return value("select p5current from qvpmaster where p5comp = ? and p5number = ?", {comp, number});
    }
};

TEST_F(PayGenTest, FullRunWalksEveryEmployeeAndCommits)
{
    installPayStep("calcearnings", [] {});
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(paygen().currentstaff, 3);
    EXPECT_EQ(calculated, (QStringList{"00001", "00002", "00003"}));
    EXPECT_EQ(count("select count(*) from qvmaster where m1comp = 'ABC' and m1gross = 123"), 3);
    // The work tables stay empty because the replaced steps write nothing back; in this test only
    // the emptying can be seen.
    EXPECT_EQ(count("select count(*) from qvmtd where m3comp = 'ABC'"), 0) << "the period work tables were emptied";
    EXPECT_EQ(count("select count(*) from qvmtd where m3comp = 'XYZ'"), 1) << "only this company's";
    EXPECT_EQ(earnMark("00001", "XYZ"), "Y") << "another company's current marks stay";
    EXPECT_EQ(payMark("00001", "XYZ"), "Y");
    // No step here marks the employees again, so the N of the reset is still there at the end.
    EXPECT_EQ(payMark("00002"), "N") << "the full run reset this company's pay-master marks";
    EXPECT_EQ(paygen().runcompleted, "Y");
    EXPECT_EQ(paygen().runfinished, "Y");
    EXPECT_EQ(value("select c2poweron from qvcompany where c2comp = 'ABC'"), "N") << "the major-run lock is released";
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(" | ").toStdString();
}

TEST_F(PayGenTest, AbsentEmployeeIsNotCurrentWhateverTheLastRunLeft)
{
    // The master row still says current from an earlier run; he is absent now.
    exec("update qvmaster set m1absent = 'Y', m1current = 'Y' where m1comp = 'ABC' and m1number = '00002'");
    commit();
    QStringList deductions;
    // The step holds a reference to a local list, so it must not be called after this test ends;
    // SetUp installs new steps for the next one.
    installPayStep("calcdeductions", [&deductions] { deductions << ctx().m1number; });
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    // Employee 00002 is left out of both lists, which shows that the driver goes by the absent
    // mark and not by the stored current mark.
    EXPECT_EQ(deductions, (QStringList{"00001", "00003"})) << "no deductions pass for the absent employee";
    EXPECT_EQ(calculated, (QStringList{"00001", "00003"})) << "nor a write-back as current staff";
}

TEST_F(PayGenTest, FullRunMarksEveryPayMasterRowIncludingOneNeverMarked)
{
    // A row no run has marked yet (the company-total row the take-on writes) among marked ones.
    insertRow("QVPMASTER", {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", "99999"}});
    // Null is set on purpose. In SQL a comparison with null is never true, so a reset that picked
    // its rows by the old mark would pass over these.
    exec("update qvpmaster set p5current = null where p5comp = 'ABC'");
    commit();
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    // Three employees and the company-total row make four.
    EXPECT_EQ(count("select count(*) from qvpmaster where p5comp = 'ABC' and p5current = 'N'"), 4);
    EXPECT_EQ(payMark("00001", "XYZ"), "Y") << "another company's rows stay";
}

TEST_F(PayGenTest, FailureOnTheSecondEmployeeLeavesEveryTableAsBefore)
{
    struct Failure {
        const char* name;
        std::function<void()> fail;
    };
    // A run can fail in four ways: a noted failure, an exception from the database, a stop flag
    // and a failed ID check. The outcome must be the same for each, so they share the checks
    // below.
    const std::vector<Failure> failures = {
        {"a failed post", [] { noteRunFailure(ctx().m1number, "Master File Posting Error Employee Number " + ctx().m1number); }},
        {"a database error", [] { dm().ibquorin.exec("update qvmaster set m1nosuchcolumn = 1"); }},
        {"the payment step stops the run", [] { paygen().stoprun = "Y"; }},
        {"a duplicate ID number", [] { paygen().idcheckok = "N"; }},
    };
    // The passes run on the same data without a new SetUp, so each relies on the one before having
    // put everything back.
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        dialogs->clear();
        calculated.clear();
        // The step is installed again in each pass with its own copy of the failure. It writes
        // before it fails, and it fails on the second employee, so there are already two
        // write-backs to undo.
        installPayStep("writeback", [this, f] {
            calculated << ctx().m1number;
            dm().ibquorin.exec("update qvmaster set m1gross = 123 where m1comp = ? and m1number = ?", {ctx().c2comp, ctx().m1number});
            if (ctx().m1number == "00002")
                f.fail();
        });
        EXPECT_EQ(runPayDriver(), PayGenOutcome::Failed);
        // The count would be 2 if the write-backs made before the failure had been kept.
        EXPECT_EQ(count("select count(*) from qvmaster where m1gross = 123"), 0) << "the first employee's write-back is undone";
        EXPECT_EQ(count("select count(*) from qvmtd where m3comp = 'ABC'"), 3) << "the emptied work tables are back";
        for (const char* n : {"00001", "00002", "00003"}) {
            EXPECT_EQ(earnMark(n), "Y") << n;
            EXPECT_EQ(payMark(n), "Y") << n;
        }
        EXPECT_EQ(paygen().runcompleted, "N");
        // This check must end the test if it fails, because the lines below read the last dialog.
        ASSERT_EQ(dialogs->texts().size(), 1) << "one message, and no finish after it";
        EXPECT_TRUE(dialogs->last().contains("nothing has been posted")) << dialogs->last().toStdString();
        // Only this failure carries a text of its own, so only here can the employee number and
        // message be looked for.
        if (QString(f.name) == "a failed post") {
            EXPECT_TRUE(dialogs->last().contains("Employee 00002: Master File Posting Error Employee Number 00002"));
        }
    }
}

TEST_F(PayGenTest, EveryFailingEmployeeIsListed)
{
    installPayStep("writeback", [] {
        // The first and third employees fail and the second does not. Seeing 00003 in the message
        // shows that the walk goes on after a noted failure and reports at the end.
        if (ctx().m1number != "00002")
            noteRunFailure(ctx().m1number, "Qvmtd Posting Error Employee Number " + ctx().m1number);
    });
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Failed);
    const QString text = dialogs->last();
    EXPECT_TRUE(text.contains("Employee 00001: Qvmtd")) << text.toStdString();
    EXPECT_TRUE(text.contains("Employee 00003: Qvmtd")) << text.toStdString();
    EXPECT_FALSE(text.contains("Employee 00002"));
}

TEST_F(PayGenTest, OneEmployeeRunLeavesTheOtherEmployeesMarks)
{
    PayGen& g = paygen();
    // These three settings choose a one-employee run: not a full run, the kind of caller, and the
    // employee number to pay.
    g.fullrun = false;
    g.callerkind = "C";
    g.runempno = "00002";
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(calculated, QStringList{"00002"});
    // In a full run the marks of these two would be reset before the walk. Here they must stay Y
    // in all three tables, since nothing in this run would set them again.
    for (const char* n : {"00001", "00003"}) {
        EXPECT_EQ(earnMark(n), "Y") << n;
        EXPECT_EQ(payMark(n), "Y") << n;
        EXPECT_EQ(value("select l1curr from qvless where l1comp = 'ABC' and l1number = ?", {QString(n)}), "Y") << n;
    }
    EXPECT_EQ(count("select count(*) from qvmtd where m3comp = 'ABC' and m3number <> '00002'"), 2)
        << "the period tables are not emptied: only his own row goes, for his run to write again";
    EXPECT_EQ(count("select count(*) from qvmtd where m3comp = 'ABC' and m3number = '00002'"), 0);
    EXPECT_EQ(g.singleemp, "Y");
}

TEST_F(PayGenTest, EmployeeWithoutDatesRecordIsSkippedAndListedNeverDeleted)
{
    // Only the dates record goes; the master and earnings rows stay, so the counts below show
    // whether the driver removes anything by itself.
    exec("delete from qvdates where d3number = '00002'");
    commit();
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(calculated, (QStringList{"00001", "00003"}));
    EXPECT_EQ(count("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '00002'"), 1);
    EXPECT_EQ(count("select count(*) from qvearn where e2comp = 'ABC' and e2number = '00002'"), 1);
    // The run still finishes, and its one message is the list of skipped employees.
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->last().contains("00002")) << dialogs->last().toStdString();
}

TEST_F(PayGenTest, NamelessEmployeeIsOfferedForDeletion)
{
    // Both name columns are emptied, which is what leads to the question about deletion.
    exec("update qvmaster set m1name = '', m1first = '' where m1number = '00003'");
    commit();
    // The answer has to be waiting before the run, because the question comes up in the middle of
    // the walk.
    dialogs->answer(qv::Answer::No);
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs->saw(kNoNameDelete));
    // Answering No keeps the record but does not pay him: he is left out of the walk's calculation
    // all the same.
    EXPECT_EQ(calculated, (QStringList{"00001", "00002"}));
    EXPECT_EQ(count("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '00003'"), 1) << "No keeps him";
}

TEST_F(PayGenTest, StepNotAvailableStopsTheRunAndKeepsNothing)
{
    // An empty function takes the place of the step, and payStepInstalled then reports it as not
    // installed.
    installPayStep("writeback", {});
    EXPECT_FALSE(payStepInstalled("writeback"));
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Failed);
    EXPECT_TRUE(dialogs->last().contains("writeback")) << dialogs->last().toStdString();
    // The work tables hold their three rows again, so nothing the run did before it stopped has
    // been kept.
    EXPECT_EQ(count("select count(*) from qvmtd where m3comp = 'ABC'"), 3);
    EXPECT_EQ(earnMark("00001"), "Y");
}

TEST_F(PayGenTest, ClearCurrentMarksOnlyThisCompany)
{
    // The two routines are called directly, without the driver. Between them they reset the marks
    // in the earnings, deductions and pay-master tables for the company in the Context.
    n442clearcurr();
    n495resetcurrent();
    commit();
    EXPECT_EQ(count("select count(*) from qvearn where e2comp = 'ABC' and e2curr = 'N'"), 3);
    EXPECT_EQ(count("select count(*) from qvless where l1comp = 'ABC' and l1curr = 'N'"), 3);
    EXPECT_EQ(count("select count(*) from qvpmaster where p5comp = 'ABC' and p5current = 'N'"), 3);
    EXPECT_EQ(earnMark("00001", "XYZ"), "Y");
    EXPECT_EQ(payMark("00001", "XYZ"), "Y");
}

TEST_F(PayGenTest, PayMasterRebuildEmptiesAndWritesThisCompanysRows)
{
    // The mark R tells rows written by this step from the Y rows of SetUp. Three R rows out of
    // three in all means the old ones were removed first and not added to.
    installPayStep("writepaymaster", [] {
        dm().ibquorin.exec("insert into qvpmaster (p5comp, p5ppt, p5number, p5current) values (?, '  1', ?, 'R')",
                           {ctx().c2comp, ctx().m1number});
    });
    // This mode makes startPayGeneration rebuild the pay master in place of a pay run.
    paygen().callmode = "XX";
    EXPECT_EQ(startPayGeneration(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(count("select count(*) from qvpmaster where p5comp = 'ABC' and p5current = 'R'"), 3);
    EXPECT_EQ(count("select count(*) from qvpmaster where p5comp = 'ABC'"), 3);
    EXPECT_EQ(payMark("00001", "XYZ"), "Y");
    EXPECT_TRUE(calculated.isEmpty()) << "no pay is calculated";
}

// The run button's whole road: the checks load the parameters from the company's records; a
// refused check shows its message and writes nothing, a passing one runs the employees.
class PayGenStart : public PayGenTest {
protected:
    // The parent's SetUp comes first, as it creates the company and employees that these records
    // belong to. The added parameters, cost centre, pay point and dates are what the checks read.
    void SetUp() override
    {
        PayGenTest::SetUp();
        insertRow("QVPARAM", {{"P7COMP", "ABC"}, {"P7LASTENDDAY", "25/02/2024"}, {"P7FLAG122", "N"}, {"P7FLAG88", "N"},
                              {"P7FLAG43", "N"}, {"P7FLAG68", "B"}, {"P7FLAG89", "N"}});
        insertRow("QVQUEST", {{"Q1COMP", "ABC"}, {"Q1SEQ", "0"}});
        insertRow("QVCOST", {{"C1COMP", "ABC"}, {"C1COST", "ADMIN"}, {"C1DESC", "Admin"}});
        insertRow("QVPPT", {{"P1COMP", "ABC"}, {"P1PPT", "  1"}, {"P1DESC", "Head Office"}});
        addPeriod("ABC", 2024, 1, "25/01/2024", "25/01/2024", 20);
        addPeriod("ABC", 2024, 2, "25/02/2024", "25/02/2024", 20);
        addPeriod("ABC", 2024, 3, "25/03/2024", "25/03/2024", 20);
        // Periods 1 and 2 are updated, which leaves period 3 as the one to pay.
        addUpdate("ADMIN", 2024, 1, "25/01/2024");
        addUpdate("ADMIN", 2024, 2, "25/02/2024");
        // Last period's control totals of the company, and this period's that the run clears.
        insertRow("QVCONTROL", {{"C6COMP", "ABC"}, {"C6PPT", "999"}, {"C6TAXYEAR", 2024}, {"C6ACTYEAR", 2024}, {"C6PERIOD", 3},
                                {"C6SEQ", 409}});
        commit();
    }
    int controlRows()
    {
        return count("select count(*) from qvcontrol where c6comp = 'ABC' and c6period = 3");
    }
};

TEST_F(PayGenStart, RefusedCheckShowsItsMessageAndWritesNothing)
{
    // A rate of exactly 10 is still refused, so this changes a passing company just enough to fail
    // one check.
    exec("update qvcodates set c3crossrate = 10 where c3period = 3");
    commit();
    EXPECT_EQ(startPayGeneration(), PayGenOutcome::Refused);
    EXPECT_EQ(dialogs->texts(), QStringList{kRateTooLow});
    EXPECT_TRUE(calculated.isEmpty());
    EXPECT_EQ(controlRows(), 1) << "the period's control totals are kept";
    // The refusal comes before the driver has emptied or reset anything, so the work rows and
    // current marks are as SetUp left them.
    EXPECT_EQ(count("select count(*) from qvmtd where m3comp = 'ABC'"), 3);
    EXPECT_EQ(earnMark("00001"), "Y");
    EXPECT_EQ(value("select c2poweron from qvcompany where c2comp = 'ABC'"), "N");
}

TEST_F(PayGenStart, PassingChecksRunTheEmployees)
{
    // Stray import rows: removed by the run, this company's only.
    addEmployee("   No");
    insertRow("QVPMASTER", {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", "   Mr"}});
    insertRow("QVPMASTER", {{"P5COMP", "XYZ"}, {"P5PPT", "  1"}, {"P5NUMBER", "   Mr"}});
    commit();
    EXPECT_EQ(startPayGeneration(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    // The stray employee is not in this list, so he is gone before the walk reaches him.
    EXPECT_EQ(calculated, (QStringList{"00001", "00002", "00003"}));
    EXPECT_EQ(controlRows(), 0) << "cleared for the run to write again";
    EXPECT_EQ(value("select p7flag87 from qvparam where p7comp = 'ABC'"), "Y") << "the period's pay is generated";
    EXPECT_EQ(count("select count(*) from qvmaster where m1comp = 'ABC' and trim(m1number) = 'No'"), 0);
    EXPECT_EQ(count("select count(*) from qvpmaster where p5comp = 'ABC' and trim(p5number) = 'Mr'"), 0);
    EXPECT_EQ(count("select count(*) from qvpmaster where p5comp = 'XYZ' and trim(p5number) = 'Mr'"), 1);
}

} // namespace
