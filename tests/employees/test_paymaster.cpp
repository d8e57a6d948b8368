// Pay-master rows: moves, walks that remove stale rows, creation, the range of a report screen
// and the removal of listed duplicates, with a second company in the same file left alone.
#include "employees/paymaster.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "employees/employeerows.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

// Fixture for the pay-master routines. The tests work on company ABC, while SetUp stores rows for
// XYZ and TearDown checks that they are unchanged. The helpers write and read QVPMASTER directly
// in SQL, so results are checked in the database and not through the table object the routines
// move about.
class PayMasterTest : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        // The data module outlives a test: no filter of an earlier one stays on.
        for (qv::Table* t : {&qv::dm().qvpmastertbl, &qv::dm().qvmastertbl, &qv::dm().qvppttbl}) {
            t->setFiltered(false);
            t->setFilter(QString());
        }
        // The other company: every write of these routines must leave it as it is.
        addEmployee(QStringLiteral("XYZ"), QStringLiteral("    1"), {{"M1PPT", QStringLiteral("  2")}});
        // The XYZ employee belongs to pay point 2, which makes this row under pay point 1 just the
        // kind the walk and the duplicate removal delete for ABC. If either ignored the company,
        // TearDown would find it gone.
        addPmaster(QStringLiteral("XYZ"), QStringLiteral("  1"), QStringLiteral("    1"), QStringLiteral("Other"));
        addPmaster(QStringLiteral("XYZ"), QStringLiteral("  2"), QStringLiteral("    1"), QStringLiteral("Other"));
        addPayPoint(QStringLiteral("XYZ"), QStringLiteral("  1"));
        otherBefore = pmasterRows(QStringLiteral("XYZ"));
    }
    void TearDown() override
    {
        // Checked with EXPECT so that the base class's TearDown still runs after a difference.
        EXPECT_EQ(pmasterRows(QStringLiteral("XYZ")), otherBefore);
        EmployeeTest::TearDown();
    }
    // Values in extra win over the four standard columns, as they are put into the map last.
    void addPmaster(const QString& comp, const QString& ppt, const QString& number, const QString& name,
                    const QVariantMap& extra = {})
    {
        QVariantMap cols{{"P5COMP", comp}, {"P5PPT", ppt}, {"P5NUMBER", number}, {"P5NAME", name}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            cols[it.key()] = it.value();
        insertRow(QStringLiteral("QVPMASTER"), cols);
    }
    // Reads one column of an ABC row. The column name is put into the statement text because a
    // parameter cannot stand for a column. Pay point and number must be passed padded, as stored,
    // while the result is trimmed: "  WGR1" comes back as "WGR1".
    QString pmText(const QString& column, const QString& ppt, const QString& number)
    {
        return scalar(QStringLiteral("select %1 from QVPMASTER where P5COMP = 'ABC' and P5PPT = ? and P5NUMBER = ?").arg(column),
                      {ppt, number})
            .toString()
            .trimmed();
    }
    // The condition is added after "and", so the default has to be a true expression to keep the
    // statement valid when all ABC rows are counted.
    int pmCount(const QString& where = QStringLiteral("1=1"))
    {
        return scalar(QStringLiteral("select count(*) from QVPMASTER where P5COMP = 'ABC' and ") + where).toInt();
    }
    // Sets up a move of employee 1 from pay point 1 to pay point 2.
    void prepareMove()
    {
        qv::Context& c = qv::ctx();
        c.m1number = QStringLiteral("    1");
        c.oldppt = QStringLiteral("  1");
        c.c7ppt = QStringLiteral("  2");
        // Grade and method differ from those the tests give the old row, so the result shows which
        // source was used.
        c.m1grade = QStringLiteral("  WGR9");
        c.m1pmethod = QStringLiteral("C");
        c.m1exemp = QStringLiteral("N");
        c.m1absent = QStringLiteral("N");
        c.m1current = QStringLiteral("Y");
        c.oldgrade = QStringLiteral("  OLD9");   // left from an earlier move: never carried
        // Three of the texts are longer than their columns on purpose: this one has 23 characters
        // for 20, the cost centre 7 for 6 and the display name 28 for 25. The move has to cut
        // them.
        c.pmfirst = QStringLiteral("Tendai Tafadzwa Rutendo");
        c.pmcost = QStringLiteral("FARM123");
        qv::vars().displayname = QStringLiteral("Moyo-Mutasa-Chinamasa-Nyathi");
    }
    QStringList otherBefore;
};

TEST_F(PayMasterTest, MoveCarriesMethodFullNameLongIdAndGradeOfTheOldRow)
{
    // The row to be moved. Grade WGR1 and method B compete with WGR9 and C from prepareMove, and
    // the old row has to win.
    addPmaster(QStringLiteral("ABC"), QStringLiteral("  1"), QStringLiteral("    1"), QStringLiteral("Old"),
               {{"P5GRADE", QStringLiteral("  WGR1")}, {"P5PMETHOD", QStringLiteral("B")},
                {"P5FULLNAME", QStringLiteral("Tendai Moyo")}, {"P5LONGID", QStringLiteral("63-123456A78")}});
    // A row already stands under the target pay point. Its method Z must not survive, and it must
    // not block the move.
    addPmaster(QStringLiteral("ABC"), QStringLiteral("  2"), QStringLiteral("    1"), QStringLiteral("Stale"),
               {{"P5PMETHOD", QStringLiteral("Z")}});
    prepareMove();
    qv::b82chgnormal();
    // Two rows went in and one remains: the old row and the stale one are both replaced by the
    // moved row.
    EXPECT_EQ(pmCount(), 1);
    EXPECT_EQ(pmText(QStringLiteral("P5GRADE"), QStringLiteral("  2"), QStringLiteral("    1")), QStringLiteral("WGR1"));
    EXPECT_EQ(pmText(QStringLiteral("P5PMETHOD"), QStringLiteral("  2"), QStringLiteral("    1")), QStringLiteral("B"));
    EXPECT_EQ(pmText(QStringLiteral("P5FULLNAME"), QStringLiteral("  2"), QStringLiteral("    1")), QStringLiteral("Tendai Moyo"));
    EXPECT_EQ(pmText(QStringLiteral("P5LONGID"), QStringLiteral("  2"), QStringLiteral("    1")), QStringLiteral("63-123456A78"));
    // Names, cost centre and flags are the new ones, cut to their columns.
    EXPECT_EQ(pmText(QStringLiteral("P5NAME"), QStringLiteral("  2"), QStringLiteral("    1")),
              QStringLiteral("Moyo-Mutasa-Chinamasa-Nya"));
    EXPECT_EQ(pmText(QStringLiteral("P5FIRSTNAME"), QStringLiteral("  2"), QStringLiteral("    1")),
              QStringLiteral("Tendai Tafadzwa Rute"));
    EXPECT_EQ(pmText(QStringLiteral("P5COST"), QStringLiteral("  2"), QStringLiteral("    1")), QStringLiteral("FARM12"));
    EXPECT_EQ(pmText(QStringLiteral("P5CURRENT"), QStringLiteral("  2"), QStringLiteral("    1")), QStringLiteral("Y"));
    // The table object is left standing on the new row, so code that goes on reading it sees pay
    // point 2. The value is read untrimmed here.
    EXPECT_EQ(qv::dm().qvpmastertbl.field("p5ppt").asString(), QStringLiteral("  2"));
}

TEST_F(PayMasterTest, MoveWithoutAnOldRowTakesTheEmployeesGrade)
{
    // No pay-master row exists for ABC, so there is nothing to carry. Grade and method then come
    // from m1grade and m1pmethod, and OLD9 in oldgrade must not be picked up.
    prepareMove();
    qv::b82chgnormal();
    EXPECT_EQ(pmCount(), 1);
    EXPECT_EQ(pmText(QStringLiteral("P5GRADE"), QStringLiteral("  2"), QStringLiteral("    1")), QStringLiteral("WGR9"));
    EXPECT_EQ(pmText(QStringLiteral("P5PMETHOD"), QStringLiteral("  2"), QStringLiteral("    1")), QStringLiteral("C"));
}

TEST_F(PayMasterTest, WalkRemovesRowsOfDeletedAndMovedEmployees)
{
    // Both employees belong to pay point 1, and number 2 is not on file. The four rows below are
    // therefore two good ones, one of a deleted employee and one under a pay point its employee
    // has left.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    1"), {{"M1PPT", QStringLiteral("  1")}});
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    3"), {{"M1PPT", QStringLiteral("  1")}});
    addDates(QStringLiteral("ABC"), QStringLiteral("    1"), QStringLiteral("01/01/1980"), QStringLiteral("01/01/2020"));
    addDates(QStringLiteral("ABC"), QStringLiteral("    3"), QStringLiteral("01/01/1980"), QStringLiteral("01/01/2020"));
    addPmaster(QStringLiteral("ABC"), QStringLiteral("  1"), QStringLiteral("    1"), QStringLiteral("Moyo"));
    addPmaster(QStringLiteral("ABC"), QStringLiteral("  1"), QStringLiteral("    2"), QStringLiteral("Gone"));   // deleted
    addPmaster(QStringLiteral("ABC"), QStringLiteral("  1"), QStringLiteral("    3"), QStringLiteral("Moyo"));
    addPmaster(QStringLiteral("ABC"), QStringLiteral("  2"), QStringLiteral("    3"), QStringLiteral("Moved"));  // moved away
    qv::Context& c = qv::ctx();
    qv::Table& t = qv::dm().qvpmastertbl;
    t.open();   // unfiltered: the other company's rows are in the list too
    // The walk starts from the row the table stands on, so the test places it on the first ABC
    // row.
    ASSERT_TRUE(t.locate(QStringLiteral("p5comp;p5ppt;p5number"), {QStringLiteral("ABC"), QStringLiteral("  1"), QStringLiteral("    1")}));
    c.navdirection = QStringLiteral("Y");
    // One call takes the walk from employee 1 to employee 3: the row of employee 2 in between is
    // deleted and the walk moves on by itself.
    qv::a12nextrec();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.m1number, QStringLiteral("    3"));
    EXPECT_EQ(pmCount(QStringLiteral("P5NUMBER = '    2'")), 0);
    qv::a12nextrec();   // onto 002/3: removed, and the walk ends on the employee's own row
    EXPECT_EQ(pmCount(QStringLiteral("P5NUMBER = '    3'")), 1);
    // Employees 1 and 3 keep their rows under pay point 1. Together with the count before, this
    // shows that it was the row under pay point 2 that went.
    EXPECT_EQ(pmCount(QStringLiteral("P5PPT = '  1'")), 2);
    // On past the company's last row: the other company's rows are passed by, not checked.
    ASSERT_TRUE(t.locate(QStringLiteral("p5comp;p5ppt;p5number"), {QStringLiteral("ABC"), QStringLiteral("  1"), QStringLiteral("    3")}));
    qv::a12nextrec();
    // E marks the end of the walk. The only rows left after this one belong to XYZ, and they must
    // not be offered as the next employee.
    EXPECT_EQ(c.foundflag, QStringLiteral("E"));
}

// A row of an employee on file under its pay point, only outside the list QVMASTER is filtered to
// (a leaver, an absentee), is passed by and kept.
TEST_F(PayMasterTest, WalkKeepsTheRowOfAnEmployeeOnFileOutsideTheList)
{
    for (const char* number : {"    1", "    2", "    3"}) {
        addEmployee(QStringLiteral("ABC"), QString::fromLatin1(number), {{"M1PPT", QStringLiteral("  1")}});
        addDates(QStringLiteral("ABC"), QString::fromLatin1(number), QStringLiteral("01/01/1980"), QStringLiteral("01/01/2020"));
        addPmaster(QStringLiteral("ABC"), QStringLiteral("  1"), QString::fromLatin1(number), QStringLiteral("Moyo"));
    }
    qv::Table& m = qv::dm().qvmastertbl;
    // Employee 2 stays on file but drops out of the filtered list. If the walk took "not in the
    // list" for "deleted", it would remove a valid row.
    m.setFilter(QStringLiteral("(m1comp = 'ABC') and (m1number <> '    2')"));
    m.setFiltered(true);
    // Closed and opened again so that the list is read with the new filter.
    m.close();
    m.open();
    qv::Context& c = qv::ctx();
    qv::Table& t = qv::dm().qvpmastertbl;
    t.open();
    ASSERT_TRUE(t.locate(QStringLiteral("p5comp;p5ppt;p5number"), {QStringLiteral("ABC"), QStringLiteral("  1"), QStringLiteral("    1")}));
    c.navdirection = QStringLiteral("Y");
    qv::a12nextrec();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.m1number, QStringLiteral("    3"));
    // The walk stopped on employee 3, yet the row it passed by is still there. Compare the test
    // before, where the employee is not on file and the row goes.
    EXPECT_EQ(pmCount(QStringLiteral("P5NUMBER = '    2'")), 1);
    EXPECT_EQ(pmCount(), 3);
}

TEST_F(PayMasterTest, WalkOntoADeletedEmployeeInTheLastRowEnds)
{
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    1"), {{"M1PPT", QStringLiteral("  1")}});
    addDates(QStringLiteral("ABC"), QStringLiteral("    1"), QStringLiteral("01/01/1980"), QStringLiteral("01/01/2020"));
    addPmaster(QStringLiteral("ABC"), QStringLiteral("  1"), QStringLiteral("    1"), QStringLiteral("Moyo"));
    // Employee 9 is not on file and has the last row, so after its removal there is no next row to
    // land on.
    addPmaster(QStringLiteral("ABC"), QStringLiteral("  1"), QStringLiteral("    9"), QStringLiteral("Gone"));
    qv::Context& c = qv::ctx();
    qv::Table& t = qv::dm().qvpmastertbl;
    // With the filter on ABC the list really ends at employee 9. In the earlier walk test XYZ rows
    // follow instead, so the two tests reach the end in different ways.
    t.setFilter(QStringLiteral("p5comp = 'ABC'"));
    t.setFiltered(true);
    t.open();
    t.first();
    c.navdirection = QStringLiteral("Y");
    qv::a12nextrec();
    // The walk has to report the end here and not stay on the removed row or go back to employee 1
    // as if he were the next.
    EXPECT_EQ(c.foundflag, QStringLiteral("E"));
    EXPECT_EQ(pmCount(), 1);
}

TEST_F(PayMasterTest, CreatedRowTakesTheEmployeeRecord)
{
    qv::Context& c = qv::ctx();
    // Employee 5 is not added to the file: the new row is built from the shared fields set here,
    // so these have to be filled before the call.
    c.m1number = QStringLiteral("    5");
    c.m1ppt = QStringLiteral("  1");
    // 30 characters, cut to the 25 of P5NAME, which leaves a single N of the last part.
    c.m1name = QStringLiteral("Chinamasa-Mutasa-Nyathi-Ndlovu");
    c.m1first = QStringLiteral("Rutendo");
    c.m1grade = QStringLiteral("  WGR1");
    c.m1cost = QStringLiteral("ADMIN");
    c.m1pmethod = QStringLiteral("T");
    c.endyr = 0;
    c.enddm = 0;
    c.startyr = 2024;
    c.startdm = 45;
    qv::a78createpmaster();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(pmText(QStringLiteral("P5NAME"), QStringLiteral("  1"), QStringLiteral("    5")), QStringLiteral("Chinamasa-Mutasa-Nyathi-N"));
    EXPECT_EQ(pmText(QStringLiteral("P5EXEMP"), QStringLiteral("  1"), QStringLiteral("    5")), QStringLiteral("E"));
    EXPECT_EQ(pmText(QStringLiteral("P5STARTDM"), QStringLiteral("  1"), QStringLiteral("    5")), QStringLiteral("45"));
    EXPECT_EQ(pmText(QStringLiteral("P5PMETHOD"), QStringLiteral("  1"), QStringLiteral("    5")), QStringLiteral("T"));
}

TEST_F(PayMasterTest, EmptyPayPointIsRefused)
{
    qv::ctx().m1ppt.clear();
    qv::a67locatepmaster();
    EXPECT_EQ(qv::ctx().foundflag, QStringLiteral("N"));
    // The trailing space belongs to the message text.
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Pay Point must have a value ")));
}

// Adds a temporary folder for the list file and four committed ABC rows: employees 1 and 2, each
// under pay points 1 and 2. One row of each employee is his own, the other a duplicate.
class DuplicateFileTest : public PayMasterTest {
protected:
    QTemporaryDir dir;
    // Writes the list and points outfilepath at it, which is where f44readduppmast looks. The
    // QFile closes when the helper returns, so the data is on disk before the test reads it. The
    // helper has to return void because ASSERT_TRUE needs that.
    void writeFile(const QByteArray& data)
    {
        const QString path = dir.filePath(QStringLiteral("dups.csv"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        qv::vars().outfilepath = path;
    }
    void SetUp() override
    {
        PayMasterTest::SetUp();
        addPayPoint(QStringLiteral("ABC"), QStringLiteral("  1"));
        addPayPoint(QStringLiteral("ABC"), QStringLiteral("  2"));
        addEmployee(QStringLiteral("ABC"), QStringLiteral("    1"), {{"M1PPT", QStringLiteral("  1")}});
        addEmployee(QStringLiteral("ABC"), QStringLiteral("    2"), {{"M1PPT", QStringLiteral("  2")}});
        // The names mark which rows may go: "Own" is the row under the employee's own pay point,
        // "Dup" the other one. The removal itself has to decide by the pay point in the employee
        // record.
        addPmaster(QStringLiteral("ABC"), QStringLiteral("  1"), QStringLiteral("    1"), QStringLiteral("Own"));
        addPmaster(QStringLiteral("ABC"), QStringLiteral("  2"), QStringLiteral("    1"), QStringLiteral("Dup"));
        addPmaster(QStringLiteral("ABC"), QStringLiteral("  1"), QStringLiteral("    2"), QStringLiteral("Dup"));
        addPmaster(QStringLiteral("ABC"), QStringLiteral("  2"), QStringLiteral("    2"), QStringLiteral("Own"));
        // Committed so that a test can roll back and still find the four rows.
        qv::dm().ibquorin.commit();
    }
};

TEST_F(DuplicateFileTest, MissingFileIsAnError)
{
    qv::vars().outfilepath = dir.filePath(QStringLiteral("none.csv"));
    qv::f44readduppmast();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Duplicate Excel File ") + qv::vars().outfilepath + QStringLiteral(" does not exist.")));
    // A missing file ends the run with the message and leaves all four rows in place.
    EXPECT_EQ(pmCount(), 4);
}

TEST_F(DuplicateFileTest, DuplicatesGoTheEmployeesOwnRowsStay)
{
    // The title, the heading and the totals line carry no employee number and are passed over.
    // Numbers are not padded in the file, so "2,Moyo,1" has to find pay point "  2" and number "
    // 1". The list names all four rows, but only 2/1 and 1/2 are duplicates. Pay point 7 does not
    // exist, and its line does not stop the run.
    writeFile("Duplicates\nPpt,Name,Number\nCompany Totals,,\n1,Moyo,1\n2,Moyo,1\n1,Moyo,2\n2,Moyo,2\n7,Nobody,1\n");
    qv::f44readduppmast();
    EXPECT_EQ(qv::ctx().dupsdone, QStringLiteral("Y"));
    EXPECT_EQ(qv::ctx().dupsdeleted, 2);
    // Committed before counting, so the two deletions are seen to hold.
    qv::dm().ibquorin.commit();
    EXPECT_EQ(pmCount(), 2);
    EXPECT_EQ(pmText(QStringLiteral("P5NAME"), QStringLiteral("  1"), QStringLiteral("    1")), QStringLiteral("Own"));
    EXPECT_EQ(pmText(QStringLiteral("P5NAME"), QStringLiteral("  2"), QStringLiteral("    2")), QStringLiteral("Own"));
}

TEST_F(DuplicateFileTest, ARowNotOnFileStopsBeforeAnythingIsDeleted)
{
    // Two valid duplicates stand before the line for employee 8, who has no row under the existing
    // pay point 1. A run that deleted line by line would have removed them before it met the bad
    // one.
    writeFile("Duplicates\nPpt,Name,Number\n2,Moyo,1\n1,Moyo,2\n1,Nobody,8\n");
    qv::f44readduppmast();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Employee Number     8 Pay Point   1 Not deleted")));
    EXPECT_EQ(qv::ctx().dupsdone, QStringLiteral("N"));
    // Still four rows after the rollback, so nothing of the stopped run was committed.
    qv::dm().ibquorin.rollback();
    EXPECT_EQ(pmCount(), 4);
}

TEST_F(PayMasterTest, EmptyRangeSaysSo)
{
    qv::Context& c = qv::ctx();
    // ABC has no employees in pay points 5 to 6.
    c.fromppt = QStringLiteral("  5");
    c.toppt = QStringLiteral("  6");
    c.staffscope = QStringLiteral("A");
    qv::a88firstandlast();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("No working Employees within Selected Range")));
    // Both ends of the range have to be empty, so that a caller cannot go on with the range of an
    // earlier report. They live in different places: the first employee in the shared variables,
    // the last in the context.
    EXPECT_TRUE(qv::vars().firstemp.isEmpty());
    EXPECT_TRUE(c.rangelastemp.isEmpty());
}

} // namespace
