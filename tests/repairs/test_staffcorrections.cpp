// The corrections of the staff correction screen on small companies: each task's rows after it,
// against figures worked by hand; company XYZ holds the same rows under the same numbers and is
// never touched; a refused write leaves every table as before.
#include "common/companytest.h"

#include "repairs/balancecompare.h"
#include "repairs/staffcorrections.h"
#include "support/fixtures.h"
#include "support/tablerows.h"

#include <QSqlQuery>
#include <functional>

using qv::RepairOutcome;
using qv::StaffResult;
using qv::StaffTask;

namespace {

const QStringList kStaffFixTables{"QVTRAN", "QVLTRAN", "QVYTDDEDN", "QVYTDALLOW", "QVYTDLESS", "QVYTDCDEDN", "QVCONTROL", "QVCOTOTS", "QVTEMP",
                          "QVMASTER", "QVDATES", "QVPMASTER"};

class StaffCorrections : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    const QStringList comps{"ABC", "XYZ"};

    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::ctx().accesslevel = "Y";
        for (const QString& c : comps) exec("insert into qvcompany (c2comp, c2poweron) values (?, 'N')", {c});
    }
    // Every statement for both companies.
    void both(const QString& sql, QVariantList binds = {})
    {
        for (const QString& c : comps) {
            QVariantList b{c};
            b += binds;
            exec(sql, b);
        }
    }
    QStringList rowsOf(const QString& comp)
    {
        QStringList out;
        for (const QString& t : kStaffFixTables)
            for (const QString& r : qvtest::tableRows(t, false))
                if (r.startsWith(comp + "|")) out << t + ":" + r;
        return out;
    }
    double num(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toDouble(); }
    QString text(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toString().trimmed(); }
    RepairOutcome run(int task, int year, int from, int to, StaffResult* r = nullptr, const QString& number = QString())
    {
        qv::dm().ibquorin.commit();
        xyz = rowsOf("XYZ");
        StaffTask t;
        t.task = task;
        t.year = year;
        t.fromPeriod = from;
        t.toPeriod = to;
        t.number = number;
        const RepairOutcome o = qv::runStaffTask(t, r);
        EXPECT_EQ(rowsOf("XYZ"), xyz) << "the other company is untouched";
        return o;
    }
    QStringList xyz;
};

// ---- end dates (tasks 1 to 3) ----

TEST_F(StaffCorrections, AnEndDateBeforeTheLastPaidPeriodMovesToItsPayDate)
{
    for (int p = 1; p <= 3; ++p) {
        const QStringList pay{"25/01/2024", "25/02/2024", "25/03/2024"}, end{"31/01/2024", "29/02/2024", "31/03/2024"};
        for (const QString& c : comps) addPeriod(c, 2024, p, pay[p - 1], end[p - 1]);
        // Employee 1's paid row of each period, bare in both companies: this program links no take-on run
        // to make a company the pay runs could pay, and the end-date pass reads only the pay date.
        both("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1paydate) values (?, '    1', 2024, ?, 2024, ?)", {p, pay[p - 1]});
        // Employee 2's, the same: his blank end date is the one the pass leaves.
        both("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1paydate) values (?, '    2', 2024, ?, 2024, ?)", {p, pay[p - 1]});
    }
    both("insert into qvmaster (m1comp, m1number, m1name, m1ppt, m1endyr, m1absent) values (?, '    1', 'Moyo', '  1', 2024, 'N')");
    both("insert into qvmaster (m1comp, m1number, m1name, m1ppt, m1endyr, m1absent) values (?, '    2', 'Dube', '  1', 2024, 'N')");
    both("insert into qvdates (d3comp, d3number, d3start, d3end) values (?, '    1', '01/01/2020', '10/01/2024')");
    both("insert into qvdates (d3comp, d3number, d3start, d3end) values (?, '    2', '01/01/2020', '')");
    StaffResult r;
    EXPECT_EQ(run(3, 2024, 1, 3, &r), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(r.changed, 1) << "Changes Made";
    EXPECT_EQ(r.read, 2);
    EXPECT_EQ(text("select d3end from qvdates where d3comp = 'ABC' and d3number = '    1'"), "25/03/2024");
    EXPECT_EQ(text("select m1lastpd from qvmaster where m1comp = 'ABC' and m1number = '    1'"), "25/03/2024");
    EXPECT_EQ(text("select d3end from qvdates where d3comp = 'ABC' and d3number = '    2'"), "") << "a blank end date is left";
}

TEST_F(StaffCorrections, AbsentStaffWithoutAnEndYearAreTheOnesTask1Reads)
{
    for (const QString& c : comps) addPeriod(c, 2024, 1, "25/01/2024", "31/01/2024");
    for (const QString& c : comps) addPeriod(c, 2024, 2, "25/02/2024", "29/02/2024");
    // The last paid period of each of the three, bare (no take-on run in this program to make a company
    // for the pay runs): the pass reads its pay date only.
    for (const char* n : {"    1", "    2", "    3"})
        both("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1paydate) values (?, ?, 2024, 2, 2024, '25/02/2024')", {QString(n)});
    // 1 absent with an end date before his last paid period, 2 absent with none, 3 not absent.
    both("insert into qvmaster (m1comp, m1number, m1name, m1ppt, m1endyr, m1absent) values (?, '    1', 'Moyo', '  1', 0, 'Y')");
    both("insert into qvmaster (m1comp, m1number, m1name, m1ppt, m1endyr, m1absent) values (?, '    2', 'Dube', '  1', 0, 'Y')");
    both("insert into qvmaster (m1comp, m1number, m1name, m1ppt, m1endyr, m1absent) values (?, '    3', 'Ncube', '  1', 0, 'N')");
    for (const char* n : {"    1", "    3"})
        both("insert into qvdates (d3comp, d3number, d3start, d3end) values (?, ?, '01/01/2020', '10/01/2024')", {QString(n)});
    both("insert into qvdates (d3comp, d3number, d3start, d3end) values (?, '    2', '01/01/2020', '')");
    StaffResult r;
    EXPECT_EQ(run(1, 2024, 1, 2, &r), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(r.read, 2) << "the absent staff without an end year";
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(text("select d3end from qvdates where d3comp = 'ABC' and d3number = '    1'"), "25/02/2024");
    EXPECT_EQ(text("select d3end from qvdates where d3comp = 'ABC' and d3number = '    3'"), "10/01/2024") << "not absent: not read";
}

TEST_F(StaffCorrections, ARefusedEndDateIsReportedOnceAndNothingIsKept)
{
    for (const QString& c : comps) addPeriod(c, 2024, 1, "25/01/2024", "31/01/2024");
    for (const QString& c : comps) addPeriod(c, 2024, 2, "25/02/2024", "29/02/2024");
    for (const char* n : {"    1", "    2"}) {
        // Each one's last paid period, bare (no take-on run in this program to make a company for the pay
        // runs): the pass reads its pay date only.
        both("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1paydate) values (?, ?, 2024, 2, 2024, '25/02/2024')", {QString(n)});
        both("insert into qvmaster (m1comp, m1number, m1name, m1ppt, m1endyr) values (?, ?, 'Moyo', '  1', 2024)", {QString(n)});
        both("insert into qvdates (d3comp, d3number, d3start, d3end) values (?, ?, '01/01/2020', '10/01/2024')", {QString(n)});
    }
    exec("create exception no_dates 'the dates are refused'");
    qv::dm().ibquorin.commit();
    exec("create trigger qvdates_no for qvdates before update as begin if (new.d3number = '    2') then exception no_dates; end");
    qv::dm().ibquorin.commit();
    const QStringList before = rowsOf("ABC");
    EXPECT_EQ(run(2, 2024, 1, 2), RepairOutcome::Failed);
    EXPECT_EQ(rowsOf("ABC"), before) << "employee 1's new end date is not kept";
    ASSERT_EQ(dialogs->entries().size(), 1u) << dialogs->texts().join('\n').toStdString();
    EXPECT_TRUE(dialogs->last().contains("The dates of employee 2 could not be written")) << dialogs->last().toStdString();
    EXPECT_TRUE(dialogs->last().contains("the dates are refused"));
}

// ---- leave-period deductions (tasks 4 and 5) ----

class LeavePeriods : public StaffCorrections {
protected:
    void SetUp() override
    {
        StaffCorrections::SetUp();
        both("insert into qvmaster (m1comp, m1number, m1name) values (?, '    1', 'Moyo')");
        // A transaction paying two leave periods in advance, its deductions still for the three periods:
        // 100.00 of NEC that does not divide to the cent and a negative NSSA figure the division leaves.
        // Bare: this program links no take-on run to make a company for the pay update to write one.
        both("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1lveperiods, t1pensione, t1pensionc, t1nssae, t1nece, t1necc) "
             "values (?, '    1', 2024, 3, 2024, 2, 30, 15, -5, 100, 0)");
        // The pension row of that period at pension's own sequence (11), bare like the transaction.
        both("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2qty) values (?, '    1', 2024, 3, 11, 90, 30, 15)");
        // Sequence 13 holds another deduction in this period: the NEC row is not there.
        both("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2qty) values (?, '    1', 2024, 3, 13, 77, 100, 0)");
        // The year's totals of pension and NEC, and below the company's of pension, written to the figures
        // the differences are checked against (no pay run in this program to add them up).
        both("insert into qvytdless (y8comp, y8number, y8year, y8dedn, y8amt, y8qty) values (?, '    1', 2024, 90, 300, 150)");
        // NEC's year total (its period row is missing above).
        both("insert into qvytdless (y8comp, y8number, y8year, y8dedn, y8amt, y8qty) values (?, '    1', 2024, 92, 500, 0)");
        // The company's year total of pension.
        both("insert into qvytdcdedn (y7comp, y7year, y7dedn, y7amt, y7qty) values (?, 2024, 90, 3000, 1500)");
    }
    double tranField(const char* f) { return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = '    1'").arg(f)); }
};

TEST_F(LeavePeriods, DividingTakesTheRoundedDifferenceOffTheYearToDateRecords)
{
    StaffResult r;
    EXPECT_EQ(run(4, 2024, 1, 3, &r), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(tranField("t1pensione"), 10);
    EXPECT_EQ(tranField("t1pensionc"), 5);
    EXPECT_EQ(tranField("t1nece"), 33.33) << "100.00 over 3 periods, to the cent";
    EXPECT_EQ(tranField("t1nssae"), -5) << "a negative value is left";
    EXPECT_EQ(num("select y2amt from qvytddedn where y2comp = 'ABC' and y2seq = 11"), 10);
    EXPECT_EQ(num("select y2qty from qvytddedn where y2comp = 'ABC' and y2seq = 11"), 5);
    EXPECT_EQ(num("select y8amt from qvytdless where y8comp = 'ABC' and y8dedn = 90"), 280);
    EXPECT_EQ(num("select y8qty from qvytdless where y8comp = 'ABC' and y8dedn = 90"), 140);
    EXPECT_EQ(num("select y7amt from qvytdcdedn where y7comp = 'ABC' and y7dedn = 90"), 2980);
    EXPECT_EQ(num("select y7qty from qvytdcdedn where y7comp = 'ABC' and y7dedn = 90"), 1490);
    EXPECT_NEAR(num("select y8amt from qvytdless where y8comp = 'ABC' and y8dedn = 92"), 433.33, 1e-9) << "66.67 off";
    EXPECT_EQ(num("select y2amt from qvytddedn where y2comp = 'ABC' and y2seq = 13"), 100) << "another deduction at the sequence is not touched";
    ASSERT_EQ(r.named.size(), 1);
    EXPECT_TRUE(r.named[0].contains("deduction 92")) << r.named[0].toStdString();
}

TEST_F(LeavePeriods, MultiplyingLeavesTheYearToDateRecords)
{
    EXPECT_EQ(run(5, 2024, 1, 3), RepairOutcome::Done);
    EXPECT_EQ(tranField("t1pensione"), 90);
    EXPECT_EQ(tranField("t1nece"), 300);
    EXPECT_EQ(tranField("t1nssae"), -5);
    EXPECT_EQ(num("select y2amt from qvytddedn where y2comp = 'ABC' and y2seq = 11"), 30);
    EXPECT_EQ(num("select y8amt from qvytdless where y8comp = 'ABC' and y8dedn = 90"), 300);
}

TEST_F(LeavePeriods, ARefusedWriteLeavesEveryTableAsBefore)
{
    exec("create exception no_less 'the year total is refused'");
    qv::dm().ibquorin.commit();
    exec("create trigger qvytdless_no for qvytdless before update as begin if (new.y8dedn = 92) then exception no_less; end");
    qv::dm().ibquorin.commit();
    const QStringList before = rowsOf("ABC");
    EXPECT_EQ(run(4, 2024, 1, 3), RepairOutcome::Failed);
    EXPECT_EQ(rowsOf("ABC"), before);
    ASSERT_EQ(dialogs->entries().size(), 1u);
    EXPECT_TRUE(dialogs->last().contains("the year total is refused"));
}

// ---- leave taken (task 8) ----

TEST_F(StaffCorrections, EveryTransactionWithLeaveTakenGetsItsLeaveTakenRow)
{
    both("insert into qvmaster (m1comp, m1number, m1name) values (?, '    1', 'Moyo')");
    both("insert into qvmaster (m1comp, m1number, m1name) values (?, '    2', 'Dube')");
    // History rows with leave taken, bare (no take-on run in this program to make a company for the pay
    // runs): one of 2023 with no leave-taken row at all, the damage task 8 mends.
    both("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1sem, t1lvetaken) values (?, '    1', 2023, 2, '25/02/2023', '1', 2)");
    // One whose leave-taken row holds another figure (1 day, below).
    both("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1sem, t1lvetaken) values (?, '    1', 2024, 3, '25/03/2024', '1', 3)");
    // Employee 2's, whose period holds a journal only.
    both("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1sem, t1lvetaken) values (?, '    2', 2024, 3, '25/03/2024', '1', 4)");
    both("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty) values (?, '    1', 2024, 3, 'LE', 'T', "
         "'2024/03/25', 1)");
    // Employee 2's period holds a journal only.
    both("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty) values (?, '    2', 2024, 3, 'LE', 'J', "
         "'2024/03/01', 9)");
    StaffResult r;
    EXPECT_EQ(run(8, 2024, 1, 1, &r), RepairOutcome::Done);
    EXPECT_EQ(r.changed, 3);
    auto taken = [&](const char* n, int year, int period, const char* from) {
        return num("select l3qty from qvltran where l3comp = 'ABC' and l3number = ? and l3taxyear = ? and l3period = ? and l3lvetype = 'LE' "
                   "and l3ttype = 'T' and l3from = ?",
                   {QString(n), year, period, QString(from)});
    };
    EXPECT_EQ(taken("    1", 2023, 2, "2023/02/25"), 2) << "missing: written";
    EXPECT_EQ(text("select l3tdesc || l3ldesc || l3paydate || l3sem || l3actyear from qvltran where l3comp = 'ABC' and l3number = '    1' "
                   "and l3taxyear = 2023"),
              "Leave Taken    Normal Leave   25/02/202312023");
    EXPECT_EQ(taken("    1", 2024, 3, "2024/03/25"), 3) << "differing: amended";
    EXPECT_EQ(taken("    2", 2024, 3, "2024/03/25"), 4) << "a period with a journal still gets its leave taken";
    EXPECT_EQ(num("select l3qty from qvltran where l3comp = 'ABC' and l3number = '    2' and l3ttype = 'J'"), 9);
}

TEST_F(StaffCorrections, ARefusedLeaveTakenRowIsNamedAndNothingIsKept)
{
    both("insert into qvmaster (m1comp, m1number, m1name) values (?, '    1', 'Moyo')");
    // Two history rows with leave taken and no leave-taken rows, bare (no take-on run in this program to
    // make a company for the pay runs); period 3's is the one refused.
    both("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1sem, t1lvetaken) values (?, '    1', 2024, 2, '25/02/2024', '1', 2)");
    // Period 3's, refused by the trigger below.
    both("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1sem, t1lvetaken) values (?, '    1', 2024, 3, '25/03/2024', '1', 3)");
    exec("create exception no_leave 'refused'");
    qv::dm().ibquorin.commit();
    exec("create trigger qvltran_no for qvltran before insert as begin if (new.l3period = 3) then exception no_leave; end");
    qv::dm().ibquorin.commit();
    const QStringList before = rowsOf("ABC");
    EXPECT_EQ(run(8, 2024, 1, 1), RepairOutcome::Failed);
    EXPECT_EQ(rowsOf("ABC"), before) << "period 2's row is not kept";
    ASSERT_EQ(dialogs->entries().size(), 1u);
    EXPECT_TRUE(dialogs->last().startsWith("Posting Error 1 chkperiod 3 fromdate 2024/03/25")) << dialogs->last().toStdString();
}

// ---- short time of 2017 (task 6) ----

TEST_F(StaffCorrections, ShortTimeLeftInOtherDeductionsIsMovedOut)
{
    both("insert into qvmaster (m1comp, m1number, m1name) values (?, '    1', 'Moyo')");
    // History of 2017 with the short time (code 96) left in the other deductions, the form task 6
    // mends; bare, as no take-on run is linked here to make a company for the pay runs.
    both("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary, t1netsal, t1stamt, t1odedns) values (?, '    1', 2017, 5, 1000, 1000, 0, 100)");
    // Period 6's net salary differs from its salary: the task leaves it.
    both("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary, t1netsal, t1stamt, t1odedns) values (?, '    1', 2017, 6, 1000, 900, 0, 100)");
    // Period 5's short-time row, bare like its history row.
    both("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2actyear) values (?, '    1', 2017, 5, 30, 96, 40, 2017)");
    // Period 6's.
    both("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2actyear) values (?, '    1', 2017, 6, 30, 96, 40, 2017)");
    both("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6aamt) values (?, '999', 2017, 5, 0, 5000)");
    EXPECT_EQ(run(6, 2017, 1, 1), RepairOutcome::Done);
    EXPECT_EQ(num("select t1stamt from qvtran where t1comp = 'ABC' and t1period = 5"), 40);
    EXPECT_EQ(num("select t1netsal from qvtran where t1comp = 'ABC' and t1period = 5"), 960);
    EXPECT_EQ(num("select t1odedns from qvtran where t1comp = 'ABC' and t1period = 5"), 60);
    EXPECT_EQ(num("select c6aamt from qvcontrol where c6comp = 'ABC'"), 4960);
    EXPECT_EQ(num("select t1stamt from qvtran where t1comp = 'ABC' and t1period = 6"), 0) << "salary differs from net salary: left";
}

// ---- sundry deductions (task 10) ----

TEST_F(StaffCorrections, OtherDeductionsOfThePeriodFromTheSameCodesTheySelect)
{
    for (const char* n : {"    1", "    2"}) {
        both("insert into qvmaster (m1comp, m1number, m1name) values (?, ?, 'Moyo')", {QString(n)});
        // A history row whose other deductions (123) are not the sum of its period's rows, the damage
        // task 10 mends; bare, as no take-on run is linked here to make a company for the pay runs.
        both("insert into qvtran (t1comp, t1number, t1year, t1period, t1odedns) values (?, ?, 2024, 4, 123)", {QString(n)});
    }
    int seq = 1;
    for (const auto& [code, amt] : {std::pair{50, 10.0}, {82, 20.0}, {85, 5.0}, {87, 7.0}, {99, 1.0}, {100, 150.0}})
        // Employee 1's rows of period 4, each code the task selects or skips (50, 82, 85, 87, 99 and PAYE);
        // bare, as no take-on run is linked here to make a company for the pay runs.
        both("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values (?, '    1', 2024, 4, ?, ?, ?)", {seq++, code, amt});
    // A row of period 3: outside the period, not summed.
    both("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values (?, '    1', 2024, 3, 1, 50, 500)");
    EXPECT_EQ(run(10, 2024, 4, 4), RepairOutcome::Done);
    EXPECT_EQ(num("select t1odedns from qvtran where t1comp = 'ABC' and t1number = '    1'"), 16);
    EXPECT_EQ(num("select t1odedns from qvtran where t1comp = 'ABC' and t1number = '    2'"), 123) << "no rows: kept";
}

// ---- weekly NSSA insurable earnings (task 12) ----

TEST_F(StaffCorrections, WeeklyInsurableEarningsOf2023)
{
    both("insert into qvmaster (m1comp, m1number, m1name, m1endyr) values (?, '    1', 'Moyo', 0)");
    // The insurable earnings of 2023 in the form task 12 mends (periods 1 to 3 at the cross rate, 4 to
    // 7 as running totals): the pay update writes the period's own figure and its calendar's rate.
    both("insert into qvtran (t1comp, t1number, t1year, t1period, t1nssai, t1crossrate) values (?, '    1', 2023, 1, 1000, 10)");
    // Period 2 with no cross rate: the task names it and leaves it.
    both("insert into qvtran (t1comp, t1number, t1year, t1period, t1nssai, t1crossrate) values (?, '    1', 2023, 2, 500, 0)");
    for (int p = 4; p <= 7; ++p)
        // Periods 4 to 7 as running totals.
        both("insert into qvtran (t1comp, t1number, t1year, t1period, t1nssai, t1crossrate) values (?, '    1', 2023, ?, ?, 1)", {p, (p - 3) * 100});
    // Period 8 is past the seven periods the task mends.
    both("insert into qvtran (t1comp, t1number, t1year, t1period, t1nssai, t1crossrate) values (?, '    1', 2023, 8, 800, 1)");
    qv::ctx().viewyear = 2023;
    StaffResult r;
    EXPECT_EQ(run(12, 2023, 1, 8, &r), RepairOutcome::Done);
    QStringList got;
    QSqlQuery q = qv::dm().ibquorin.exec("select t1nssai from qvtran where t1comp = 'ABC' order by t1period");
    while (q.next()) got << QString::number(q.value(0).toDouble());
    EXPECT_EQ(got, QStringList({"100", "500", "100", "100", "100", "100", "800"}));
    ASSERT_EQ(r.named.size(), 1);
    EXPECT_TRUE(r.named[0].contains("period 2")) << "the row without a rate is named";
    EXPECT_TRUE(dialogs->last().contains("period 2")) << dialogs->last().toStdString();
}

// ---- a rebuilt transaction (task 9) ----

TEST_F(StaffCorrections, ATransactionRebuiltFromThePeriodsYearToDateSums)
{
    both("insert into qvallow (a1comp, a1allow, a1type) values (?, 40, 'B')");
    both("insert into qvmaster (m1comp, m1number, m1name, m1cost, m1ppt) values (?, '    7', 'Moyo', 'ADMIN', '  2')");
    both("insert into qvmaster (m1comp, m1number, m1name) values (?, '    8', 'Dube')");
    for (const QString& c : comps) addPeriod(c, 2024, 3, "25/03/2024", "31/03/2024", 1.0, "N", "1");
    int seq = 1;
    // The period's year-to-date rows of employee 7, whose history row is lost (the damage task 9 mends):
    // half a cent of rounding and a benefit among them. Bare: no take-on run is linked here to make a
    // company for the pay runs.
    for (const auto& [code, amt] : {std::pair{0, 1000.0}, {5, 200.0}, {99, 0.5}, {40, 50.0}})
        both("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, '    7', 2024, 3, ?, ?, ?)", {seq++, code, amt});
    // His deductions of the period: PAYE, pension and a sundry one.
    for (const auto& [code, amt, qty] : {std::tuple{100, 150.0, 0.0}, {90, 30.0, 15.0}, {50, 20.0, 0.0}})
        both("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2qty) values (?, '    7', 2024, 3, ?, ?, ?, ?)",
             {seq++, code, amt, qty});
    // A row of 2023 at the same period: another year, not summed.
    both("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, '    7', 2023, 3, 1, 0, 999)");
    EXPECT_EQ(run(9, 2024, 3, 3, nullptr, "    7"), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
    QSqlQuery q = qv::dm().ibquorin.exec(
        "select t1salary, t1netsal, t1nssai, t1allows, t1roundall, t1gross, t1paye, t1dedns, t1odedns, t1net, t1takehome, t1pensione, t1pensionc, "
        "t1medaidtot, t1paydate, t1sem, t1actyear, t1cost, t1ppt from qvtran where t1comp = 'ABC' and t1number = '    7'");
    ASSERT_TRUE(q.next());
    QStringList got;
    for (int i = 0; i < 19; ++i) got << q.value(i).toString().trimmed();
    EXPECT_EQ(got, QStringList({"1000", "1000", "1000", "200", "0.5", "1200.5", "150", "30", "20", "1000.5", "1020.5", "30", "15", "0", "25/03/2024", "1",
                                "2024", "ADMIN", "2"}));

    dialogs->clear();
    EXPECT_EQ(run(9, 2024, 3, 3, nullptr, "    8"), RepairOutcome::NothingToDo);
    EXPECT_EQ(num("select count(*) from qvtran where t1comp = 'ABC' and t1number = '    8'"), 0) << "no rows: nothing inserted";
    EXPECT_TRUE(dialogs->last().contains("no year-to-date figures")) << dialogs->last().toStdString();
}

// ---- duplicate pay-master list (task 11) ----

TEST_F(StaffCorrections, PayMasterRowsNumberedPerEmployeeWithoutLimit)
{
    both("insert into qvmaster (m1comp, m1number, m1name, m1ppt) values (?, '    1', 'Moyo', '  1')");
    both("insert into qvmaster (m1comp, m1number, m1name, m1ppt) values (?, '    2', 'Dube', '  2')");
    both("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname) values (?, '  1', '    1', 'Moyo', 'Tendai')");
    both("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname) values (?, '  3', '    1', 'Moyo', 'Tendai')");
    for (int p = 1; p <= 25; ++p)
        both("insert into qvpmaster (p5comp, p5ppt, p5number, p5name) values (?, ?, '    2', 'Dube')", {QString::number(p).rightJustified(3, ' ')});
    both("insert into qvpmaster (p5comp, p5ppt, p5number, p5name) values (?, '  1', '    9', 'Gone')");
    both("insert into qvtemp (t4comp, t4number, t4seq) values (?, 'old', 1)");
    StaffResult r;
    EXPECT_EQ(run(11, 2024, 1, 1, &r), RepairOutcome::Done);
    EXPECT_EQ(num("select count(*) from qvtemp where t4comp = 'ABC'"), 28);
    EXPECT_EQ(text("select list(trim(t4lno) || ':' || trim(t4ppt), ',') from (select t4lno, t4ppt from qvtemp where t4comp = 'ABC' and t4number = '    1' "
                   "order by t4seq)"),
              "1:1,3:1");
    EXPECT_EQ(num("select max(t4seq) from qvtemp where t4comp = 'ABC' and t4number = '    2'"), 25) << "no limit of 21";
    EXPECT_EQ(text("select '[' || trim(t4ppt) || ']' || trim(t4name) from qvtemp where t4comp = 'ABC' and t4number = '    9'"), "[]Gone")
        << "a missing master: listed, with no pay point";
    EXPECT_EQ(num("select count(*) from qvtemp where t4number = 'old' and t4comp = 'ABC'"), 0) << "rebuilt from empty";
}

// ---- control totals (task 7) ----

class ControlTotals : public StaffCorrections {
protected:
    void SetUp() override
    {
        StaffCorrections::SetUp();
        both("insert into qvallow (a1comp, a1allow, a1type) values (?, 40, 'B')");
        both("insert into qvmaster (m1comp, m1number, m1name, m1pmethod) values (?, '    1', 'Moyo', 'B')");
        both("insert into qvmaster (m1comp, m1number, m1name, m1pmethod) values (?, '    2', 'Dube', 'C')");
        both("insert into qvmaster (m1comp, m1number, m1name, m1pmethod) values (?, '    3', 'Ncube', 'C')");
        for (int period : {1, 2}) {
            int seq = 1;
            // Each period's year-to-date rows, bare (no take-on run in this program to make a company for the
            // pay runs): employee 3 is paid a benefit only.
            for (const auto& [n, code, amt, qty] : {std::tuple{"    1", 0, 1000.0, 22.0}, {"    1", 5, 100.0, 0.0}, {"    2", 0, 500.0, 22.0},
                                                    {"    3", 40, 70.0, 0.0}})
                both("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1qty) values (?, ?, 2024, ?, ?, ?, ?, ?)",
                     {QString(n), period, seq++, code, amt, qty});
            // Their deductions (code 111 on line 4 of the damaged control rows).
            for (const auto& [n, code, amt, qty] : {std::tuple{"    1", 100, 150.0, 0.0}, {"    1", 90, 30.0, 15.0}, {"    1", 50, 20.0, 0.0},
                                                    {"    1", 111, 10.0, 0.0}, {"    2", 100, 50.0, 0.0}})
                both("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2qty) values (?, ?, 2024, ?, ?, ?, ?, ?)",
                     {QString(n), period, seq++, code, amt, qty});
            // Their history rows, carrying the gross and net the totals add up.
            for (const auto& [n, gross, net] : {std::tuple{"    1", 1100.0, 890.0}, {"    2", 500.0, 450.0}, {"    3", 0.0, 0.0}})
                both("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1salary, t1netsal, t1gross, t1net) values (?, ?, 2024, ?, 2024, ?, ?, ?, ?)",
                     {QString(n), period, gross, gross, gross, net});
        }
        // The lines a pay run wrote for period 2, damaged by hand: line 1's salary, line 410 gone,
        // code 7 whose rows were removed since.
        line(1, 0, 999, 2, 50, 20, 1);
        line(2, 5, 100, 1, 90, 30, 1);
        line(3, 7, 60, 1, 100, 200, 2);
        line(4, QVariant(), 0, 0, 111, 10, 1);
        line(408, 408, 70, 0, QVariant(), 0, 0);
        line(409, 409, 100, 0, 409, 260, 0);
        line(411, 411, 1670, 2, 411, 1410, 2);
        // Period 1's company-total row with carried-forward figures of its own, so that period 2 is seen to
        // bring them forward; bare, as no take-on run is linked here to make a company for the pay runs.
        both("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7cfgross, c7cfnet) values (?, '999', 2024, 1, 5000, 4000)");
    }
    void line(int seq, const QVariant& acode, double aamt, int anum, const QVariant& dcode, double damt, int dnum)
    {
        both("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6aamt, c6anum, c6dcode, c6damt, c6dnum) "
             "values (?, '999', 2024, 2, ?, ?, ?, ?, ?, ?, ?)",
             {seq, acode, aamt, anum, dcode, damt, dnum});
    }
    QStringList lines(int period = 2)
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(
            "select c6seq, c6acode, c6aamt, c6anum, c6dcode, c6damt, c6dnum from qvcontrol where c6comp = 'ABC' and c6period = ? order by c6seq", {period});
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 7; ++i) cells << (q.value(i).isNull() ? QStringLiteral("-") : QString::number(q.value(i).toDouble()));
            out << cells.join(' ');
        }
        return out;
    }
};

TEST_F(ControlTotals, EachCodeOnItsOwnLineAndTheTotalsOn408To411)
{
    EXPECT_EQ(run(7, 2024, 2, 2), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
    const QStringList want{"1 0 1500 2 50 20 1", "2 5 100 1 90 30 1", "3 7 0 0 100 200 2", "4 - 0 0 111 10 1", "5 40 70 1 - - -",
                           "408 408 70 - - - -", "409 409 100 - 409 260 -", "410 410 1600 2 410 1340 2", "411 411 1670 2 411 1410 2"};
    EXPECT_EQ(lines(), want);
    QSqlQuery q = qv::dm().ibquorin.exec(
        "select c7bfgross, c7bfnet, c7cfgross, c7cfnet, c7salary, c7gross, c7net, c7allows, c7dedns, c7odedns, c7ben, c7payeamt, c7paye, c7count, "
        "c7fds, c7cashamt, c7bankamt, c7cash, c7bank, c7ecoqty from qvcotots where c7comp = 'ABC' and c7period = 2");
    ASSERT_TRUE(q.next());
    QStringList got;
    for (int i = 0; i < 20; ++i) got << QString::number(q.value(i).toDouble());
    EXPECT_EQ(got.join(' '), "5000 4000 6600 5340 1500 1600 1340 100 30 30 70 200 2 3 3 450 890 1 1 0")
        << "the all-benefit employee counts as read, under no payment method";

    // The comparison of the stored balances finds the control rows as the year-to-date rows.
    qv::ctx().viewyear = 2024;
    const qv::BalanceComparison cmp = qv::compareBalances(2024, 2, 2);
    for (qv::BalanceRow row : {qv::BrSalary, qv::BrGross, qv::BrPaye, qv::BrStdDedns, qv::BrOthDedns, qv::BrNet, qv::BrBenefits})
        EXPECT_NEAR(double(cmp.cells[qv::BcControl][row]), double(cmp.cells[qv::BcByPeriod][row]), 0.005) << qv::balanceRowLabel(row).toStdString();

    // Twice gives the same rows.
    EXPECT_EQ(run(7, 2024, 2, 2), RepairOutcome::Done);
    EXPECT_EQ(lines(), want);
}

// Rows the period holds beside the walk's employees change no figure: those of 99999 (with a master
// row of its own), of a number without a master row (on codes of their own too), and this number's
// or an employee's rows kept only under the other company.
TEST_F(ControlTotals, RowsOutsideTheWalkChangeNoFigure)
{
    const QStringList want{"1 0 1500 2 50 20 1", "2 5 100 1 90 30 1", "3 7 0 0 100 200 2", "4 - 0 0 111 10 1", "5 40 70 1 - - -",
                           "408 408 70 - - - -", "409 409 100 - 409 260 -", "410 410 1600 2 410 1340 2", "411 411 1670 2 411 1410 2"};
    const QString totals = "6600 5340 1500 1600 1340 100 30 30 70 200 2 3 3 450 890 1 1 0";
    auto cotots = [&] {
        QSqlQuery q = qv::dm().ibquorin.exec("select c7cfgross, c7cfnet, c7salary, c7gross, c7net, c7allows, c7dedns, c7odedns, c7ben, c7payeamt, "
                                             "c7paye, c7count, c7fds, c7cashamt, c7bankamt, c7cash, c7bank, c7ecoqty from qvcotots "
                                             "where c7comp = 'ABC' and c7period = 2");
        QStringList got;
        if (q.next())
            for (int i = 0; i < 18; ++i) got << QString::number(q.value(i).toDouble());
        return got.join(' ');
    };
    auto allow = [&](const QString& comp, const QString& n, int seq, int code, double amt) {
        // A period-2 allowance row of a number outside the walk (the cases below), bare: no take-on run is
        // linked here to make a company for the pay runs.
        exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1qty) values (?, ?, 2024, 2, ?, ?, ?, 0)",
             {comp, n, seq, code, amt});
    };
    auto dedn = [&](const QString& comp, const QString& n, int seq, int code, double amt) {
        // A period-2 deduction row of such a number.
        exec("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2qty) values (?, ?, 2024, 2, ?, ?, ?, 0)",
             {comp, n, seq, code, amt});
    };
    struct Case {
        const char* name;
        std::function<void()> add;
    };
    const std::vector<Case> cases{
        {"99999 with a master row",
         [&] {
             exec("insert into qvmaster (m1comp, m1number, m1name, m1pmethod) values ('ABC', '99999', 'Control', 'B')");
             allow("ABC", "99999", 1, 0, 800.25);
             allow("ABC", "99999", 2, 60, 12);
             dedn("ABC", "99999", 3, 100, 40.10);
             dedn("ABC", "99999", 4, 70, 3);
         }},
        {"a number without a master row",
         [&] {
             allow("ABC", "   77", 1, 0, 333.33);
             allow("ABC", "   77", 2, 40, 5);
             dedn("ABC", "   77", 3, 90, 1.11);
             dedn("ABC", "   77", 4, 111, 2);
         }},
        {"rows kept only under the other company",
         [&] {
             exec("insert into qvmaster (m1comp, m1number, m1name, m1pmethod) values ('ABC', '    4', 'Sibanda', 'C')");
             allow("XYZ", "    4", 1, 0, 900);
             allow("XYZ", "    2", 90, 60, 40);
             dedn("XYZ", "    1", 91, 100, 7);
         }},
    };
    for (size_t i = 0; i <= cases.size(); ++i) {
        // Each case alone, then all together.
        for (size_t k = 0; k < cases.size(); ++k)
            if (i == k || i == cases.size()) cases[k].add();
        const std::string name = i < cases.size() ? cases[i].name : "all together";
        EXPECT_EQ(run(7, 2024, 2, 2), RepairOutcome::Done) << name << ": " << dialogs->texts().join('\n').toStdString();
        EXPECT_EQ(lines(), want) << name;
        EXPECT_EQ(cotots(), totals) << name;
        exec("delete from qvmaster where m1comp = 'ABC' and m1number in ('99999', '    4')");
        for (const char* t : {"delete from qvytdallow where y1period = 2 and (y1number in ('99999', '   77', '    4') or y1seq >= 90 or "
                              "(y1comp = 'XYZ' and y1allow = 60))",
                              "delete from qvytddedn where y2period = 2 and (y2number in ('99999', '   77', '    4') or y2seq >= 90)"})
            exec(t);
    }
}

// The rounding of the net, kept by the pay update as code 99 (up) or 101 (down), is one control
// line, 101 ("Round Up"), as pay generation posts it; a line 99 an earlier rebuild wrote for it is
// emptied, so that the rounding counts once among the code lines.
TEST_F(ControlTotals, TheRoundingOfTheNetIsOneLineOf101)
{
    // Employee 1's net rounded up by 0.40 and employee 2's down by 0.30, rows of the codes the pay
    // update gives them, written by hand as the rest of this fixture (no take-on run is linked here).
    both("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1qty) values (?, '    1', 2024, 2, 50, 99, 0.40, 0)");
    // Employee 2's rounding down.
    both("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1qty) values (?, '    2', 2024, 2, 51, 101, -0.30, 0)");
    // A line carrying code 99, as an earlier rebuild wrote it.
    line(5, 99, 0.40, 1, QVariant(), 0, 0);
    EXPECT_EQ(run(7, 2024, 2, 2), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
    const QStringList want{"1 0 1500 2 50 20 1", "2 5 100 1 90 30 1", "3 7 0 0 100 200 2", "4 - 0 0 111 10 1", "5 99 0 0 - 0 0",
                           "6 40 70 1 - - -",    "7 101 0.1 2 - - -", "408 408 70 - - - -", "409 409 100.1 - 409 260 -",
                           "410 410 1600.1 2 410 1340.1 2", "411 411 1670.1 2 411 1410.1 2"};
    EXPECT_EQ(lines(), want);
    EXPECT_NEAR(num("select c7gross from qvcotots where c7comp = 'ABC' and c7period = 2"), 1600.10, 1e-9);
    EXPECT_NEAR(num("select c7allows from qvcotots where c7comp = 'ABC' and c7period = 2"), 100.10, 1e-9);
}

TEST_F(ControlTotals, TheFirstPeriodBringsNothingForward)
{
    EXPECT_EQ(run(7, 2024, 1, 1), RepairOutcome::Done);
    QSqlQuery q = qv::dm().ibquorin.exec("select c7bfgross, c7bfnet, c7cfgross, c7cfnet from qvcotots where c7comp = 'ABC' and c7period = 1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(QStringList({QString::number(q.value(0).toDouble()), QString::number(q.value(1).toDouble()), QString::number(q.value(2).toDouble()),
                           QString::number(q.value(3).toDouble())}),
              QStringList({"0", "0", "1600", "1340"}))
        << "the stored carried-forward figures of period 1 are replaced";
    EXPECT_EQ(lines(1).size(), 7) << "three code lines (allowance and deduction codes paired), four total lines";
}

} // namespace
