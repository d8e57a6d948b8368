// The pay run's driver on a company database: the walk of the employees, the whole-run rollback
// when an employee fails, a one-employee run that leaves the others' marks, the employee without
// a dates record, a step that is not available yet, and the payslip-master rebuild. The
// calculation steps that later work provides are replaced here by small routines that leave a
// visible trace (or fail on purpose), so the tests see exactly what the driver does around them.
#include "payrolltest.h"

#include "common/bulkresets.h"
#include "common/sqlhelpers.h"
#include "employees/employeefilters.h"
#include "payroll/calc/leaverates.h"
#include "payroll/records/moneywriteback.h"
#include "payroll/records/payerecord.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/paygen.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/paygen/runchecks.h"
#include "payroll/paygen/rundates.h"
#include "platform/settings.h"
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <cstdio>

using namespace qv;

namespace {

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
        commit();

        resetPayGen();
        for (const QString& name : payStepNames())
            installPayStep(name, [] {});
        // The net-pay step leaves a gross to pay, so nobody is dropped for having nothing.
        installPayStep("calcnetpay", [] {
            paygen().gross = 1000;
            paygen().zwggross = 1000;
        });
        installPayStep("writeback", [this] {
            calculated << ctx().m1number;
            dm().ibquorin.exec("update qvmaster set m1gross = 123 where m1comp = ? and m1number = ?", {ctx().c2comp, ctx().m1number});
        });
    }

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
    EXPECT_EQ(count("select count(*) from qvmtd where m3comp = 'ABC'"), 0) << "the period work tables were emptied";
    EXPECT_EQ(count("select count(*) from qvmtd where m3comp = 'XYZ'"), 1) << "only this company's";
    EXPECT_EQ(earnMark("00001", "XYZ"), "Y") << "another company's current marks stay";
    EXPECT_EQ(payMark("00001", "XYZ"), "Y");
    EXPECT_EQ(payMark("00002"), "N") << "the full run reset this company's pay-master marks";
    EXPECT_EQ(paygen().runcompleted, "Y");
    EXPECT_EQ(paygen().runfinished, "Y");
    EXPECT_EQ(value("select c2poweron from qvcompany where c2comp = 'ABC'"), "N") << "the major-run lock is released";
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(" | ").toStdString();
}

// The run's staff count is taken by the engine under the master cursor's filter, not by reading
// the cursor: it must be exactly what the cursor holds (a leaver of an earlier year, the company
// total row and another company's employee left out, a leaver of a later year counted).
TEST_F(PayGenTest, StaffCountIsWhatTheCurrentStaffCursorHolds)
{
    addEmployee("00004");
    addEmployee("00005");
    addEmployee("99999");
    exec("update qvmaster set m1ppt = '  1', m1absent = 'N', m1endyr = 2001, m1enddm = 101 where m1comp = 'ABC' and m1number = '00004'");
    exec("update qvmaster set m1ppt = '  1', m1absent = 'N', m1endyr = 2999, m1enddm = 101 where m1comp = 'ABC' and m1number = '00005'");
    exec("update qvmaster set m1ppt = '  1', m1absent = 'N', m1endyr = 0, m1enddm = 0 where m1comp = 'ABC' and m1number = '99999'");
    commit();
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(paygen().currentstaff, 4) << "00001-00003 and the later leaver 00005";
    e28filtercurrentmaster();
    EXPECT_EQ(dm().qvmastertbl.ensureOpen().recordCount(), paygen().currentstaff) << "the cursor read to its end holds as many";
}

// The run pays exactly the employees the current-staff cursor holds, in its order, whatever a
// screen left on the master cursor before the run: nothing open, a selection of one employee, or
// another order and another company's employees. Here the ID numbers order the employees otherwise
// than their numbers; a leaver of an earlier year is left out, the company-total row is not paid.
TEST_F(PayGenTest, TheRunPaysTheEmployeesOfTheCurrentStaffCursorInItsOrder)
{
    addEmployee("00004");
    addEmployee("00005");
    addEmployee("99999");
    exec("update qvmaster set m1ppt = '  1', m1absent = 'N', m1endyr = 2001, m1enddm = 101 where m1comp = 'ABC' and m1number = '00004'");
    exec("update qvmaster set m1ppt = '  1', m1absent = 'N', m1endyr = 0, m1enddm = 0, m1idno = '' where m1comp = 'ABC' and m1number in ('00005', '99999')");
    exec("update qvmaster set m1idno = 'ZZ1', m1name = 'Banda' where m1comp = 'ABC' and m1number = '00001'");
    // 00005 is paid as the others are, run after run.
    exec("update qvmaster set m1cost = 'ADMIN', m1exemp = 'N', m1current = 'Y', m1salary = 1000 where m1comp = 'ABC' and m1number = '00005'");
    insertRow("QVDATES", {{"D3COMP", "ABC"}, {"D3NUMBER", "00005"}, {"D3START", "01/01/2020"}});
    addEarn(1, 1, 1000, 0, "00005");
    insertRow("QVPMASTER", {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", "00005"}, {"P5CURRENT", "Y"}});
    commit();
    enum class Left { Closed, OneEmployee, NameOrderOtherCompany };
    for (const Left left : {Left::Closed, Left::OneEmployee, Left::NameOrderOtherCompany}) {
        SCOPED_TRACE(int(left));
        Table& m = dm().qvmastertbl;
        m.close();
        if (left == Left::OneEmployee) {
            m.applyFilter(QStringLiteral("(m1comp = 'ABC') and (m1number = '00002')"));
        } else if (left == Left::NameOrderOtherCompany) {
            m.setIndexFieldNames(QStringLiteral("M1COMP;M1NAME"));
            m.applyFilter(QStringLiteral("(m1comp = 'XYZ')"));
        }
        resetPayGen();
        calculated.clear();
        ASSERT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
        e28filtercurrentmaster();
        QStringList held;
        for (m.ensureOpen().first(); !m.eof(); m.next())
            if (m.field("m1number").asString() != "99999")
                held << m.field("m1number").asString();
        if (left == Left::NameOrderOtherCompany) {
            // The Moyos tie in name order: which of them comes first is the engine's.
            ASSERT_FALSE(calculated.isEmpty());
            EXPECT_EQ(calculated.front(), "00001") << "Banda before the Moyos";
            QStringList sorted = calculated;
            sorted.sort();
            EXPECT_EQ(sorted, (QStringList{"00001", "00002", "00003", "00005"}));
            held.sort();
            EXPECT_EQ(sorted, held);
        } else {
            EXPECT_EQ(calculated, (QStringList{"00005", "00002", "00003", "00001"})) << "in ID-number order";
            EXPECT_EQ(calculated, held);
        }
        m.close();
        m.setIndexFieldNames(QStringLiteral("M1COMP;M1IDNO"));
    }
}

TEST_F(PayGenTest, AbsentEmployeeIsNotCurrentWhateverTheLastRunLeft)
{
    // The master row still says current from an earlier run; he is absent now.
    exec("update qvmaster set m1absent = 'Y', m1current = 'Y' where m1comp = 'ABC' and m1number = '00002'");
    commit();
    QStringList deductions;
    installPayStep("calcdeductions", [&deductions] { deductions << ctx().m1number; });
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(deductions, (QStringList{"00001", "00003"})) << "no deductions pass for the absent employee";
    EXPECT_EQ(calculated, (QStringList{"00001", "00003"})) << "nor a write-back as current staff";
}

TEST_F(PayGenTest, FullRunMarksEveryPayMasterRowIncludingOneNeverMarked)
{
    // A row no run has marked yet (the company-total row the take-on writes) among marked ones.
    insertRow("QVPMASTER", {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", "99999"}});
    exec("update qvpmaster set p5current = null where p5comp = 'ABC'");
    commit();
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(count("select count(*) from qvpmaster where p5comp = 'ABC' and p5current = 'N'"), 4);
    EXPECT_EQ(payMark("00001", "XYZ"), "Y") << "another company's rows stay";
}

TEST_F(PayGenTest, FailureOnTheSecondEmployeeLeavesEveryTableAsBefore)
{
    struct Failure {
        const char* name;
        std::function<void()> fail;
    };
    const std::vector<Failure> failures = {
        {"a failed post", [] { noteRunFailure(ctx().m1number, "Master File Posting Error Employee Number " + ctx().m1number); }},
        {"a database error", [] { dm().ibquorin.exec("update qvmaster set m1nosuchcolumn = 1"); }},
        {"the payment step stops the run", [] { paygen().stoprun = "Y"; }},
        {"a duplicate ID number", [] { paygen().idcheckok = "N"; }},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        dialogs->clear();
        calculated.clear();
        installPayStep("writeback", [this, f] {
            calculated << ctx().m1number;
            dm().ibquorin.exec("update qvmaster set m1gross = 123 where m1comp = ? and m1number = ?", {ctx().c2comp, ctx().m1number});
            if (ctx().m1number == "00002")
                f.fail();
        });
        EXPECT_EQ(runPayDriver(), PayGenOutcome::Failed);
        EXPECT_EQ(count("select count(*) from qvmaster where m1gross = 123"), 0) << "the first employee's write-back is undone";
        EXPECT_EQ(count("select count(*) from qvmtd where m3comp = 'ABC'"), 3) << "the emptied work tables are back";
        for (const char* n : {"00001", "00002", "00003"}) {
            EXPECT_EQ(earnMark(n), "Y") << n;
            EXPECT_EQ(payMark(n), "Y") << n;
        }
        EXPECT_EQ(paygen().runcompleted, "N");
        ASSERT_EQ(dialogs->texts().size(), 1) << "one message, and no finish after it";
        EXPECT_TRUE(dialogs->last().contains("nothing has been posted")) << dialogs->last().toStdString();
        if (QString(f.name) == "a failed post") {
            EXPECT_TRUE(dialogs->last().contains("Employee 00002: Master File Posting Error Employee Number 00002"));
        }
    }
}

TEST_F(PayGenTest, EveryFailingEmployeeIsListed)
{
    installPayStep("writeback", [] {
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
    g.fullrun = false;
    g.callerkind = "C";
    g.runempno = "00002";
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(calculated, QStringList{"00002"});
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

// A one-employee run after a full run in the same session (the master cursor as the walk left
// it, the last employee paid current) pays the employee asked for, whichever place he had in the
// walk, and one employee after another likewise.
TEST_F(PayGenTest, AOneEmployeeRunAfterAFullRunPaysTheEmployeeAsked)
{
    PayGen& g = paygen();
    for (const QStringList& asked : {QStringList{"00001"}, QStringList{"00002"}, QStringList{"00003"}, QStringList{"00003", "00001", "00002"}}) {
        SCOPED_TRACE(asked.join(',').toStdString());
        g.fullrun = true;
        g.callerkind = "N";
        calculated.clear();
        ASSERT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
        ASSERT_EQ(calculated, (QStringList{"00001", "00002", "00003"}));
        ASSERT_EQ(ctx().m1number, "00003") << "the last employee paid";
        for (const QString& n : asked) {
            g.fullrun = false;
            g.callerkind = "C";
            g.runempno = n;
            calculated.clear();
            EXPECT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
            EXPECT_EQ(calculated, QStringList{n});
            EXPECT_EQ(ctx().m1number, n);
        }
    }
}

TEST_F(PayGenTest, EmployeeWithoutDatesRecordIsSkippedAndListedNeverDeleted)
{
    exec("delete from qvdates where d3number = '00002'");
    commit();
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(calculated, (QStringList{"00001", "00003"}));
    EXPECT_EQ(count("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '00002'"), 1);
    EXPECT_EQ(count("select count(*) from qvearn where e2comp = 'ABC' and e2number = '00002'"), 1);
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->last().contains("00002")) << dialogs->last().toStdString();
}

TEST_F(PayGenTest, NamelessEmployeeIsOfferedForDeletion)
{
    exec("update qvmaster set m1name = '', m1first = '' where m1number = '00003'");
    commit();
    dialogs->answer(qv::Answer::No);
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs->saw(kNoNameDelete));
    EXPECT_EQ(calculated, (QStringList{"00001", "00002"}));
    EXPECT_EQ(count("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '00003'"), 1) << "No keeps him";
}

TEST_F(PayGenTest, StepNotAvailableStopsTheRunAndKeepsNothing)
{
    installPayStep("writeback", {});
    EXPECT_FALSE(payStepInstalled("writeback"));
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Failed);
    EXPECT_TRUE(dialogs->last().contains("writeback")) << dialogs->last().toStdString();
    EXPECT_EQ(count("select count(*) from qvmtd where m3comp = 'ABC'"), 3);
    EXPECT_EQ(earnMark("00001"), "Y");
}

// Each full run of a period replaces the PAYE working rows of the period, the rows an earlier run
// of the same period wrote included; rows of other periods and companies stay.
TEST_F(PayGenTest, EveryRunOfThePeriodLeavesOnePayeRowPerEmployee)
{
    installPayStep("preparepayerow", [] { preparepayerow(); });
    installPayStep("writepayerow", [] {
        payemp().p2paye = 77;
        writepayerow();
    });
    const int year = count("select c2taxyear from qvcompany where c2comp = 'ABC'");
    const int period = count("select c2period from qvcompany where c2comp = 'ABC'");
    auto paye = [this](const char* comp, const char* number, int y, int p, double amount) {
        insertRow("QVPAYE", {{"P2COMP", comp}, {"P2NUMBER", number}, {"P2TAXYEAR", y}, {"P2PERIOD", p}, {"P2PAYE", amount}});
    };
    paye("ABC", "00002", year, period, 999);        // left by an earlier run of the period
    paye("ABC", "00003", year - 1, period, 555);    // another year's row of the same period number
    paye("XYZ", "00001", year, period, 444);        // another company's
    commit();
    const QString thisPeriod = "from qvpaye where p2comp = 'ABC' and p2taxyear = ? and p2period = ?";
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
        EXPECT_EQ(count("select count(*) " + thisPeriod, {year, period}), 3);
        EXPECT_EQ(count("select count(distinct p2number) " + thisPeriod, {year, period}), 3);
        EXPECT_EQ(count("select count(*) " + thisPeriod + " and p2paye = 77", {year, period}), 3) << "each row this run's";
        EXPECT_EQ(count("select count(*) from qvpaye where p2comp = 'ABC' and p2taxyear = ? and p2paye = 555", {year - 1}), 1);
        EXPECT_EQ(count("select count(*) from qvpaye where p2comp = 'XYZ' and p2paye = 444"), 1);
        // A one-employee run between full runs replaces his row alone.
        if (run == 2) {
            paygen().fullrun = false;
            paygen().runempno = "00002";
            ASSERT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
            EXPECT_EQ(count("select count(*) " + thisPeriod, {year, period}), 3);
            paygen().fullrun = true;
        }
    }
}

// A full run writes the current mark of each money record its walk writes and leaves every other
// one of the company not current, as if all had been cleared first; a run that fails keeps every
// mark as it was.
TEST_F(PayGenTest, MoneyMarksAreTheWalksOrNotCurrent)
{
    for (const char* n : {"00001", "00002", "00003"})
        insertRow("QVMONEY", {{"M2COMP", "ABC"}, {"M2NUMBER", n}, {"M2CURR", "Y"}});
    insertRow("QVMONEY", {{"M2COMP", "ABC"}, {"M2NUMBER", "00009"}, {"M2CURR", "A"}});   // no longer in the walk
    insertRow("QVMONEY", {{"M2COMP", "XYZ"}, {"M2NUMBER", "00001"}, {"M2CURR", "Y"}});
    commit();
    auto marks = [this] {
        QStringList out;
        for (const char* n : {"00001", "00002", "00003", "00009"})
            out << value("select m2curr from qvmoney where m2comp = 'ABC' and m2number = ?", {QString(n)});
        out << value("select m2curr from qvmoney where m2comp = 'XYZ'");
        return out;
    };
    struct Case {
        const char* name;
        QString failAt;   // the employee whose write-back fails, none when empty
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"a run that fails after the first write", "00002", {"Y", "Y", "Y", "A", "Y"}},
        {"a finished run", "", {"Y", "A", "N", "N", "Y"}},
        {"the same run again", "", {"Y", "A", "N", "N", "Y"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        installPayStep("writeback", [k] {
            const QString n = ctx().m1number;
            if (n == "00003")
                return;   // his money record is not written
            payrun().empstatus = n == "00002" ? "A" : "Y";
            ASSERT_TRUE(writemoney());
            if (n == k.failAt)
                noteRunFailure(n, "Qvmoney Posting Error Employee Number " + n);
        });
        EXPECT_EQ(runPayDriver(), k.failAt.isEmpty() ? PayGenOutcome::Finished : PayGenOutcome::Failed);
        EXPECT_EQ(marks(), k.expected);
    }
}

TEST_F(PayGenTest, ClearCurrentMarksOnlyThisCompany)
{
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
    installPayStep("writepaymaster", [] {
        dm().ibquorin.exec("insert into qvpmaster (p5comp, p5ppt, p5number, p5current) values (?, '  1', ?, 'R')",
                           {ctx().c2comp, ctx().m1number});
    });
    paygen().callmode = "XX";
    EXPECT_EQ(startPayGeneration(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(count("select count(*) from qvpmaster where p5comp = 'ABC' and p5current = 'R'"), 3);
    EXPECT_EQ(count("select count(*) from qvpmaster where p5comp = 'ABC'"), 3);
    EXPECT_EQ(payMark("00001", "XYZ"), "Y");
    EXPECT_TRUE(calculated.isEmpty()) << "no pay is calculated";
}

// A write that the routine making it catches and passes over (a dates post, the earnings
// write-back, the leave allowance on the money record, a statement of n402/n403) still fails the
// run: the run is rolled back whole and lists the employee. The failure is made by the database
// itself, through a trigger that refuses the second employee's write.
TEST_F(PayGenTest, AWriteThatARoutinePassesOverFailsTheWholeRun)
{
    Context& c = ctx();
    c.p7lastendday = "25/02/2024";
    c.c3endday = "25/03/2024";
    c.p7flag46 = "N";
    exec("create exception quorin_refused 'refused by the test'");
    for (const char* n : {"00001", "00002", "00003"})
        insertRow("QVMONEY", {{"M2COMP", "ABC"}, {"M2NUMBER", n}, {"M2LVEALLOW", 1.5}});
    commit();
    struct Case {
        const char* name;
        const char* table;        // the table whose write the trigger refuses for employee 00002
        const char* condition;
        std::function<void()> step;   // the routine, called from the earnings step ({} for none)
        const char* listed;
        QStringList written = {"00001", "00002", "00003"};   // employees who reach the write-back
    };
    const std::vector<Case> cases = {
        {"the dates record", "QVDATES", "new.d3number = '00002'", {}, "Employee 00002: Qvdates Posting Error Employee Number 00002"},
        {"the earnings write-back", "QVEARN", "new.e2number = '00002' and new.e2amt = 1500",
         [] { payemp().earnslots[1].amount = 1500; },   // the line as the calculation leaves it
         "Employee 00002: qvearn Invalid amendment for code 1 seq 1 manno 00002"},
        {"the leave allowance", "QVMONEY", "new.m2number = '00002' and new.m2lveallow <> old.m2lveallow",
         [] {
             Context& c = ctx();
             c.c2normaltime = 22;
             c.m1days = 22;
             c.m1normaldays = 22;
             c.m1stime = 4;
             c.lveallow = 2.5;
             d213prorataleave();
         },
         "Employee 00002: Qvmoney Posting Error Employee Number 00002"},
        {"a statement of n403", "QVMASTER", "new.m1gross = 7 and new.m1number = '00002'",
         [] {
             sqlvars().sqltext = "update qvmaster set m1gross = 7 where m1comp = ? and m1number = ?";
             sqlvars().sqlbinds = {ctx().c2comp, ctx().m1number};
             n403sqlnoamt();
         },
         "n403 sqltext update qvmaster set m1gross = 7"},
        {"a statement of n402", "QVMASTER", "new.m1gross = 7 and new.m1number = '00002'",
         [] {
             sqlvars().sqltext2 = "update qvmaster set m1gross = 7 where m1comp = ? and m1number = ?";
             sqlvars().sqlbinds2 = {ctx().c2comp, ctx().m1number};
             n402sql2instr();
         },
         "n402 sqltext2 update qvmaster set m1gross = 7"},
        // A write that throws leaves the employee part-way; what it left unwritten is not posted
        // under the next one.
        {"the earnings load", "QVEARN", "new.e2number = '00002' and new.e2curr = 'Y' and new.e2amt = 1000", {},
         "Employee 00002: qvearntbl:", {"00001", "00003"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        exec(QStringLiteral("create trigger quorin_refuse for %1 before insert or update as begin if (%2) then exception "
                            "quorin_refused; end")
                 .arg(QLatin1String(k.table), QLatin1String(k.condition)));
        commit();
        dialogs->clear();
        calculated.clear();
        installPayStep("processdates", [] { employeedates(); });
        installPayStep("calcearnings", k.step ? k.step : std::function<void()>([] {}));
        EXPECT_EQ(runPayDriver(), PayGenOutcome::Failed) << dialogs->texts().join(" | ").toStdString();
        EXPECT_EQ(calculated, k.written) << "the run goes on to find every failure";
        EXPECT_EQ(count("select count(*) from qvmaster where m1gross = 123"), 0) << "the other employees' write-backs are undone";
        EXPECT_EQ(count("select count(*) from qvmtd where m3comp = 'ABC'"), 3) << "the emptied work tables are back";
        EXPECT_EQ(paygen().runcompleted, "N");
        EXPECT_TRUE(dialogs->last().contains("nothing has been posted")) << dialogs->last().toStdString();
        EXPECT_TRUE(dialogs->last().contains(QLatin1String(k.listed))) << dialogs->last().toStdString();
        EXPECT_FALSE(dialogs->last().contains("Employee 00001")) << "only the employee whose write failed";
        EXPECT_FALSE(dialogs->last().contains("Employee 00003")) << "only the employee whose write failed";
        exec("drop trigger quorin_refuse");
        commit();
    }
}

// Why a full run did not start is always said: behind a company record that another station has
// in hand (its run going on after an override) as well as behind a lock that another run holds.
TEST_F(PayGenTest, EveryLockRefusalSaysWhy)
{
    setSetting("Database/RunLockTimeout", 0);
    dm().ibquorin.setLockTimeout(0);
    struct Case {
        const char* name;
        const char* statement;   // of the other station
        bool committed;
        const char* shown;
        const char* held = nullptr;   // a change the other station then keeps in hand
        Answer answer = Answer::No;   // to the override question
    };
    const std::vector<Case> cases = {
        {"the company record in hand elsewhere", "update qvcompany set c2name = 'Elsewhere' where c2comp = 'ABC'", false,
         "Pay Generation has not been started: the company record is being changed at another station"},
        {"the lock of another station's run", "update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'", true,
         "This is not permitted as a Major program is being run. Override (Yes/No)"},
        {"an override behind the other station's change", "update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'", true,
         "The mark could not be cleared: the company record is being changed at another station.",
         "update qvcompany set c2name = 'Elsewhere' where c2comp = 'ABC'", Answer::Yes},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        dialogs->clear();
        calculated.clear();
        Database station(qvtest::uniqueConnectionName("station"));
        station.setDatabaseName(dm().ibquorin.databaseName());
        station.open();
        station.exec(QLatin1String(k.statement));
        if (k.committed)
            station.commit();
        if (k.held)
            station.exec(QLatin1String(k.held));
        dialogs->setDefaultAnswer(k.answer);
        EXPECT_EQ(runPayDriver(), PayGenOutcome::Refused);
        EXPECT_TRUE(calculated.isEmpty());
        ASSERT_FALSE(dialogs->texts().isEmpty());
        EXPECT_EQ(dialogs->texts().size(), k.held ? 2 : 1) << dialogs->texts().join(" | ").toStdString();
        EXPECT_TRUE(dialogs->last().startsWith(QLatin1String(k.shown))) << dialogs->last().toStdString();
        station.rollback();
        station.exec("update qvcompany set c2poweron = 'N' where c2comp = 'ABC'");
        station.close();
    }
    dialogs->clear();
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
}

// The other program of CompanyInUseByAnotherProgram: it opens the company's file with its own
// embedded engine and keeps it open until its input is closed.
TEST(PayGenOtherProgram, KeepsTheCompanyOpen)
{
    const QString file = qEnvironmentVariable("QUORIN_TEST_KEEP_OPEN");
    if (file.isEmpty())
        GTEST_SKIP() << "started by CompanyInUseByAnotherProgram";
    Database other(QStringLiteral("other-program"));
    other.setDatabaseName(file);
    other.open();
    std::fputs("company-open\n", stdout);
    std::fflush(stdout);
    char buffer[64];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    other.close();
}

// A second program on this computer has the company open (the embedded engine lets one program
// have a file): pay generation says that the company is in use, not the engine's own words.
TEST_F(PayGenTest, CompanyInUseByAnotherProgram)
{
    const QString file = dm().ibquorin.databaseName();
    // This program's connection is closed, as the menu leaves it while it opens it afresh.
    dm().closeAll();
    dm().ibquorin.close();
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORIN_TEST_KEEP_OPEN"), file);
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PayGenOtherProgram.KeepsTheCompanyOpen")});
    ASSERT_TRUE(other.waitForStarted());
    QByteArray said;
    while (!said.contains("company-open") && other.waitForReadyRead(30000))
        said += other.readAllStandardOutput();
    ASSERT_TRUE(said.contains("company-open")) << said.toStdString();

    EXPECT_EQ(runPayDriver(), PayGenOutcome::Refused);
    ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs->last().contains(inUseElsewhereText(file))) << dialogs->last().toStdString();
    EXPECT_FALSE(dialogs->last().contains("engine instance")) << dialogs->last().toStdString();
    EXPECT_TRUE(calculated.isEmpty());

    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(30000));
    // Once the other program has closed the company the run goes ahead.
    dialogs->clear();
    EXPECT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(calculated, (QStringList{"00001", "00002", "00003"}));
}

// The run button's whole road: the checks load the parameters from the company's records; a
// refused check shows its message and writes nothing, a passing one runs the employees.
class PayGenStart : public PayGenTest {
protected:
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
    exec("update qvcodates set c3crossrate = 10 where c3period = 3");
    commit();
    EXPECT_EQ(startPayGeneration(), PayGenOutcome::Refused);
    EXPECT_EQ(dialogs->texts(), QStringList{kRateTooLow});
    EXPECT_TRUE(calculated.isEmpty());
    EXPECT_EQ(controlRows(), 1) << "the period's control totals are kept";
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
    EXPECT_EQ(calculated, (QStringList{"00001", "00002", "00003"}));
    EXPECT_EQ(controlRows(), 0) << "cleared for the run to write again";
    EXPECT_EQ(value("select p7flag87 from qvparam where p7comp = 'ABC'"), "Y") << "the period's pay is generated";
    EXPECT_EQ(count("select count(*) from qvmaster where m1comp = 'ABC' and trim(m1number) = 'No'"), 0);
    EXPECT_EQ(count("select count(*) from qvpmaster where p5comp = 'ABC' and trim(p5number) = 'Mr'"), 0);
    EXPECT_EQ(count("select count(*) from qvpmaster where p5comp = 'XYZ' and trim(p5number) = 'Mr'"), 1);
}

} // namespace
