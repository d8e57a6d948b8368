// Leave journals, leave brought forward, leave taken and the leave journal file.
#include "importtest.h"
#include "db/dberror.h"
#include "input/leavefileimport.h"

#include <gtest/gtest.h>

using namespace importtest;
using qv::import::LeaveFileKind;

namespace {

// Runs the leave file import on small files written by the tests and reads the leave rows back.
// SetUp gives companies ABC and XYZ the same employee number with one older journal each, so a
// test sees both what a run replaces in ABC and that XYZ keeps its row. A run goes through runKind
// or, in the derived fixture, journal; leaveRows then turns QVLTRAN into text lines compared whole
// or by position. For refused files the tables are compared before and after.
class LeaveFilesTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        qv::Context& c = qv::ctx();
        c.c2period = c.viewperiod = 3;
        c.c2paydate = QStringLiteral("31/03/2024");
        // Semester 2 tells apart where a row's semester comes from: days taken and the leave
        // journal file are expected with 2, the rows of the Journal kind with 1.
        c.semester = 2;
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '  1', 'Head')", {comp});
            leave(comp, "    1", "2023/12/31", 5);
        }
        exec("update QVMASTER set M1SALARY = 0 where M1COMP = 'ABC' and M1NUMBER = '    3'");
        commit();
    }
    void leave(const QString& comp, const QString& n, const QString& from, double qty)
    {
        // Year 2023 and period 12 are fixed, so the seeded row sorts before its employee's 2024
        // rows and is rows[0] as long as it survives. leaveRows shows the columns left out here as
        // 0 or empty.
        exec("insert into QVLTRAN (L3COMP, L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM, L3QTY) values (?, ?, 2023, 12, 'LE', 'J', ?, ?)",
             {comp, n, from, qty});
    }
    qv::import::ImportResult runKind(LeaveFileKind kind, const QByteArray& body, const QString& from = "01/03/2024",
                                     std::function<void(int)> afterWrite = {})
    {
        const auto r = qv::import::runLeaveFileImport(kind, from, file("Ppt,No,Days\n" + body), nullptr, std::move(afterWrite));
        commit();
        return r;
    }
    // The leave rows of company ABC: number, tax year, period, type, from, qty, value, description, comment, semester, actual year.
    QStringList leaveRows(const QString& comp = "ABC")
    {
        commit();
        QStringList out;
        // Numbers padded with blanks on the left sort as text in numeric order. coalesce turns a
        // null into 0 or an empty text, so a null value and a stored 0 look alike here.
        QSqlQuery q = qv::dm().ibquorin.exec(
            "select L3NUMBER, L3TAXYEAR, L3PERIOD, L3TTYPE, L3FROM, L3QTY, coalesce(L3VALUE, 0), trim(L3TDESC), trim(coalesce(L3COMMENT, '')), "
            "coalesce(L3SEM, ''), coalesce(L3ACTYEAR, 0), coalesce(L3DATEFROM, ''), coalesce(L3TO, '') from QVLTRAN where L3COMP = ? "
            "order by L3NUMBER, L3FROM, L3TTYPE",
            {comp});
        while (q.next()) {
            QStringList cells;
            // The bound must match the 13 columns selected; tests pick cells by position, 6 for
            // the value and 7 for the description. Trimming takes the padding off the employee
            // number.
            for (int i = 0; i < 13; ++i) cells << q.value(i).toString().trimmed();
            out << cells.join('|');
        }
        return out;
    }
};

TEST_F(LeaveFilesTest, JournalsOverwriteTheirKeyAndAddOnAnotherDate)
{
    // SetUp adds only pay point 1, so the line with pay point 9 gives employee 3 no row, yet the
    // file is committed. The 1.23456 days are stored to four decimals as 1.2346.
    ASSERT_TRUE(runKind(LeaveFileKind::Journal, "1,1,2.5,x\n1,2,1.23456,x\n9,3,4,x\n").committed);
    EXPECT_EQ(leaveRows(), QStringList({"1|2023|12|J|2023/12/31|5|0||||0||",
                                        "1|2024|3|J|2024/03/01|2.5|0|Journal|Excel Input|1|2024|01/03/2024|01/03/2024",
                                        "2|2024|3|J|2024/03/01|1.2346|0|Journal|Excel Input|1|2024|01/03/2024|01/03/2024"}));
    // The same employee twice in one file: refused, nothing written.
    const auto journals = leaveRows();
    const auto twice = runKind(LeaveFileKind::Journal, "1,1,3,x\n1,2,1,x\n1,1,4,x\n");
    EXPECT_FALSE(twice.committed);
    EXPECT_EQ(twice.refused, QStringList({"Line 4, employee 1: line 2 is for the same employee; a file gives each one line"}));
    EXPECT_EQ(leaveRows(), journals);
    ASSERT_TRUE(runKind(LeaveFileKind::Journal, "1,1,3,x\n").committed);   // the same From Date: written over
    ASSERT_TRUE(runKind(LeaveFileKind::Journal, "1,1,1,x\n", "15/03/2024").committed);
    QStringList rows = leaveRows();
    // The seeded row, employee 1 on 1 and on 15 March, and employee 2 on 1 March; a row added
    // instead of overwritten would make five.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[1].startsWith("1|2024|3|J|2024/03/01|3|")) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith("1|2024|3|J|2024/03/15|1|")) << rows[2].toStdString();
    EXPECT_EQ(leaveRows("XYZ").size(), 1);
    EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");
    EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'XYZ'"), "Y");
}

// Two lines of one employee not on file: created for both, one journal would replace the other,
// so the file is refused once the questions are answered, and no employee is made.
TEST_F(LeaveFilesTest, AnEmployeeToBeCreatedTwiceRefusesTheFile)
{
    // Each question about 603 gets Yes, so both its lines stay in and meet in the duplicate check;
    // a line answered No would be passed over.
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    const auto rows = leaveRows();
    const auto r = runKind(LeaveFileKind::Journal, "1,603,2,x\n1,2,1,x\n1,603,3,x\n");
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(r.refused, QStringList({"Line 4, employee 603: line 2 is for the same employee; a file gives each one line"}));
    EXPECT_EQ(value("select count(*) from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '  603'").toInt(), 0);
    EXPECT_EQ(leaveRows(), rows);
}

TEST_F(LeaveFilesTest, UnknownEmployeesAreOfferedWithoutAName)
{
    // Answers are used in the order queued: No for 601, Yes for 602.
    dialogs->answer(qv::Answer::No);
    dialogs->answer(qv::Answer::Yes);
    const auto r = runKind(LeaveFileKind::Journal, "1,601,2,x\n1,602,3,x\n");
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_TRUE(dialogs->saw(qv::import::leaveCreateQuestion("601", "", "1")));
    EXPECT_EQ(value("select count(*) from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '  601'").toInt(), 0);
    EXPECT_EQ(text("select M1PPT from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '  602'"), "  1");
    const QStringList rows = leaveRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[1].startsWith("602|2024|3|J|2024/03/01|3|"));
    ASSERT_EQ(r.skipped.size(), 1);
    EXPECT_TRUE(r.skipped.first().contains("601"));
}

TEST_F(LeaveFilesTest, LeaveDueReplacesThisCompanysHistory)
{
    // The seeded 2023 row of employee 1 goes as well, leaving just the two brought-forward rows.
    const auto r = runKind(LeaveFileKind::LeaveDue, "1,1,20,x\n1,2,12,x\n");
    ASSERT_TRUE(r.committed);
    const QStringList rows = leaveRows();
    ASSERT_EQ(rows.size(), 2);
    for (const QString& row : rows) EXPECT_EQ(row.section('|', 7, 7), "B/Forward") << row.toStdString();
    EXPECT_EQ(leaveRows("XYZ").size(), 1);
}

TEST_F(LeaveFilesTest, LeaveTakenIsStoredAsMinusTheDaysAndReplacesItsKey)
{
    // Within one file the same employee and from date twice refuses the file: one row would
    // replace the other.
    const auto before = snapshot();
    const auto rowsBefore = leaveRows();
    // Employee 3 shares the from date of the pair, but another number is another key. The pair is
    // written 5/3/2024 and the message gives it in full as 05/03/2024.
    const auto twice = runKind(LeaveFileKind::Taken, "1,3,2,05/03/2024,06/03/2024,Funeral,Moyo\n1,1,2,5/3/2024,6/3/2024,Trip,Moyo\n"
                                                     "1,1,3,5/3/2024,7/3/2024,Trip again,Moyo\n");
    EXPECT_FALSE(twice.committed);
    EXPECT_EQ(twice.refused, QStringList({"Line 4, employee 1: line 3 is for the same employee and from date 05/03/2024; a file gives each one line"}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(leaveRows(), rowsBefore);
    ASSERT_TRUE(runKind(LeaveFileKind::Taken, "1,1,2,5/3/2024,6/3/2024,Trip,Moyo\n").committed);
    // A later file's line replaces the row of its key.
    const auto r = runKind(LeaveFileKind::Taken, "1,3,2,05/03/2024,06/03/2024,Funeral,Moyo\n1,1,3,5/3/2024,7/3/2024,Trip again,Moyo\n");
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    const QStringList rows = leaveRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[1].startsWith("1|2024|3|T|2024/03/05|-3|")) << rows[1].toStdString();
    EXPECT_TRUE(rows[1].endsWith("|Leave Taken|Trip again|2|2024|05/03/2024|07/03/2024")) << rows[1].toStdString();
    EXPECT_EQ(rows[2], "3|2024|3|T|2024/03/05|-2|0|Leave Taken|Funeral|2|2024|05/03/2024|06/03/2024");   // no salary: no value
    // Valued as the standard import values the same days of an employee paid alike.
    qv::import::ImportOptions o;
    // The line begins with the pay point, which the standard import must be told. Employee 2 takes
    // the same three days as employee 1, so both imports should give one value.
    o.pptIncluded = true;
    ASSERT_TRUE(run("Leave Taken", "h\n1,2,3,05/03/2024,07/03/2024,r,c,n,x\n", o).committed);
    // Needed beside the comparison below, since two zero values would also be equal.
    EXPECT_NE(rows[1].section('|', 6, 6), "0");
    EXPECT_EQ(text("select L3VALUE from QVLTRAN where L3COMP = 'ABC' and L3NUMBER = '    2' and L3TTYPE = 'T'"), rows[1].section('|', 6, 6));
}

TEST_F(LeaveFilesTest, BadLeaveFilesChangeNothing)
{
    auto snap = [&] {
        auto s = snapshot();
        // The leave rows are added by hand, as the history that Leave Due replaces is what a
        // failed run could lose.
        s["QVLTRAN"] = rows("QVLTRAN");
        return s;
    };
    const auto before = snap();
    // The first case has a good line before the bad one (2O ends in the letter O), so a good line
    // must not get through alone. Days taken are given as a positive number and stored negated; -2
    // is refused.
    const struct {
        const char* name;
        LeaveFileKind kind;
        QByteArray body;
    } cases[] = {
        {"days not a number", LeaveFileKind::LeaveDue, "1,1,20,x\n1,2,2O,x\n"},
        {"number too long", LeaveFileKind::LeaveDue, "1,123456,20,x\n"},
        {"from date", LeaveFileKind::Taken, "1,1,2,31/02/2024,,c,n\n"},
        {"days taken below 0", LeaveFileKind::Taken, "1,1,-2,01/03/2024,,c,n\n"},
    };
    for (const auto& c : cases) {
        const auto r = runKind(c.kind, c.body);
        EXPECT_FALSE(r.committed) << c.name;
        EXPECT_EQ(snap(), before) << c.name;
    }
    // Leave Due and a missing file: the history stays.
    EXPECT_FALSE(qv::import::runLeaveFileImport(LeaveFileKind::LeaveDue, "01/03/2024", dir.filePath("none.csv")).committed);
    EXPECT_FALSE(runKind(LeaveFileKind::LeaveDue, "1,1,20,x\n1,2,12,x\n", "01/03/2024", [](int line) {
                     if (line == 3) throw qv::DbError(QStringLiteral("disk full"));
                 }).committed);
    EXPECT_EQ(snap(), before);
}

// ---- the leave journal file ----

class LeaveJournalFileTest : public LeaveFilesTest {
protected:
    // The options are a copy, so filling in the date leaves the caller's untouched. By default two
    // heading lines are skipped; a body without them needs headerLines set to 0.
    qv::import::ImportResult journal(const QByteArray& body, qv::import::LeaveJournalOptions o = {})
    {
        if (o.date.isEmpty()) o.date = QStringLiteral("31/03/2024");
        const auto r = qv::import::runLeaveJournalFile(o, file(body, "adallow.csv"));
        commit();
        return r;
    }
    double money(const char* column, const QString& n)
    {
        return value(QStringLiteral("select %1 from QVMONEY where M2COMP = 'ABC' and M2NUMBER = ?").arg(QLatin1String(column)), {n}).toDouble();
    }
};

TEST_F(LeaveJournalFileTest, OneJournalPerEmployeeAndTheLeaveFigures)
{
    // The Company Totals line writes no row but does not end the reading: the third row found is
    // employee 3's, from the line after it. Days are kept to two decimals, 10.506 becoming 10.51.
    const auto r = journal("Report\nPpt,No,Days,Name\n1,1,10.506,Moyo\n1,2,4,Moyo\nCompany Totals,,14.5,\n1,3,99,Moyo\n");
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    const QStringList rows = leaveRows();
    ASSERT_EQ(rows.size(), 3);   // the earlier journal of employee 1 is gone
    EXPECT_EQ(rows[0], "1|2024|3|J|2024/03/31|10.51|0|Journal|Leave Brought Forward|2|2024|31/03/2024|31/03/2024");
    EXPECT_TRUE(rows[1].startsWith("2|2024|3|J|2024/03/31|4|"));
    EXPECT_EQ(money("M2LVEBF", "    1"), 10.51);
    EXPECT_EQ(leaveRows("XYZ").size(), 1);
    EXPECT_EQ(qv::ctx().c2taxyear, 2024);
    // The brought-forward days count once in the leave due, whatever else the leave routine adds.
    const double due = money("M2LVEDUE", "    1");
    // The second file gives employee 1 0 days, so whatever else enters his leave due cancels out
    // in the difference. Counted twice, the days would give 21.02.
    ASSERT_TRUE(journal("h\nh\n1,1,0,Moyo\n").committed);
    EXPECT_NEAR(due - money("M2LVEDUE", "    1"), 10.51, 1e-9);
}

TEST_F(LeaveJournalFileTest, OldNumbersAndRefusals)
{
    exec("insert into QVNEWNO (N3COMP, N3OLDNO, N3NUMBER) values ('ABC', '  900', '    2')");
    commit();
    qv::import::LeaveJournalOptions o;
    o.oldNumbers = true;
    o.headerLines = 0;   // F9
    // The text is longer than the 40 characters kept in the row's comment, so the expected row
    // breaks off at "the o".
    o.description = QStringLiteral("Take-on of the leave balances from the old payroll system");
    ASSERT_TRUE(journal("1,900,6,Moyo\n", o).committed);
    const QStringList found = leaveRows();
    // The file names employee 2 only, yet the seeded row of employee 1 is gone: a committed file
    // replaces the whole leave history of the company.
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].startsWith("2|2024|3|J|2024/03/31|6|0|Journal|Take-on of the leave balances from the o|")) << found[0].toStdString();
    auto s = snapshot();
    s["QVLTRAN"] = rows("QVLTRAN");
    // A line without a pay point refuses the file: the leave history stays.
    const auto r = journal("h\nh\n1,1,3,Moyo\n,2,4,Moyo\n");
    EXPECT_FALSE(r.committed);
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused.first().contains("Blank pay point - please check input file"));
    auto after = snapshot();
    after["QVLTRAN"] = rows("QVLTRAN");
    EXPECT_EQ(after, s);
}

} // namespace
