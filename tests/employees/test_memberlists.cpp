// Cost-centre and medical-aid member lists: the two rebuilds (the current company's rows only,
// all or nothing, a refused row reported), the one-row writers, duplicate medical-aid numbers and
// the "tba" placeholders, with a second company's lists and employees left alone.
#include "employees/memberlists.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "employees/employeerows.h"
#include "employees/employeekeys.h"

#include <QObject>
#include <QVariant>
#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

using emptest::kAbc;
using emptest::kXyz;

using emptest::num;

// Test fixture with two companies. SetUp gives ABC a pay point, two cost centres and a grade, and
// gives XYZ list rows of its own. TearDown compares XYZ with the snapshot taken at the end of
// SetUp, so every test here also checks that the routine it calls kept to the current company.
class MemberListTest : public EmployeeTest {
protected:
    // Snapshot of the XYZ rows. It has to be taken after the last insert of SetUp, or the set-up's
    // own rows would show up as differences in TearDown.
    QStringList otherBefore;

    void SetUp() override
    {
        EmployeeTest::SetUp();
        // A filter left on by an earlier test would hide rows from the rebuilds, so the four list
        // tables start closed and unfiltered.
        for (qv::Table* t : {&qv::dm().qvmastertbl, &qv::dm().qvcmastertbl, &qv::dm().qvmsmcmastertbl, &qv::dm().qvmsmmastertbl}) {
            t->close();
            t->setFiltered(false);
            t->setFilter(QString());
        }
        addPayPoint(kAbc, QStringLiteral("  1"));
        addCost(kAbc, QStringLiteral("ADMIN"));
        addCost(kAbc, QStringLiteral("FARM"));
        addGrade(kAbc, QStringLiteral("  WGR1"));
        // The other company: same employee numbers, society, scheme and medical-aid numbers.
        addEmployee(kXyz, num(1), {{"M1MEDAID", QStringLiteral("  1")}, {"M1MSCHEME", QStringLiteral("B")},
                                   {"M1MEDAIDNO", QString()}});
        // Employee number and cost centre are the same as those used for ABC, so a delete or
        // lookup without the company in its condition would hit this row and fail in TearDown.
        insertRow(QStringLiteral("QVCMASTER"), {{"E3COMP", kXyz}, {"E3COST", QStringLiteral("ADMIN")}, {"E3NUMBER", num(1)}});
        // M100 is also the number the ABC tests store, so only the company tells the two listings
        // apart.
        insertRow(QStringLiteral("QVMSMMASTER"), {{"M8COMP", kXyz}, {"M8MEDAID", QStringLiteral("  1")}, {"M8MSCHEME", QStringLiteral("B")},
                                                  {"M8MEDAIDNO", QStringLiteral("M100")}, {"M8NUMBER", num(1)}});
        insertRow(QStringLiteral("QVMEDMASTER"), {{"M7COMP", kXyz}, {"M7MEDAID", QStringLiteral("  1")}, {"M7MSCHEME", QStringLiteral("B")},
                                                  {"M7NUMBER", num(1)}});
        // The print mark starts as N. Writing a member row sets it to Y for the society of the
        // current company, and this one has to stay N.
        insertRow(QStringLiteral("QVMEDAID"), {{"M4COMP", kXyz}, {"M4MEDAID", QStringLiteral("  1")}, {"M4PRINT", QStringLiteral("N")}});
        otherBefore = otherCompany();
    }
    void TearDown() override
    {
        // EXPECT and not ASSERT: a failed ASSERT would return at once and skip the base class's
        // TearDown.
        EXPECT_EQ(otherCompany(), otherBefore);
        EmployeeTest::TearDown();
    }
    // Turns each record into one string, its columns trimmed and joined with a bar, so cost ADMIN
    // with number "    1" reads "ADMIN|1". The padding of keys is therefore not checked through
    // this helper, and the order of the strings is that of the query: use "order by" when more
    // than one row is expected.
    QStringList rows(const QString& sql)
    {
        QSqlQuery q = qv::dm().ibquorin.exec(sql);
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString().trimmed();
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }
    // Joins all the XYZ rows a list routine could touch into one list. For the society only
    // M4PRINT is read. The employee's own master row is included because the placeholder routines
    // write to employees as well.
    QStringList otherCompany()
    {
        return rows(QStringLiteral("select * from QVCMASTER where E3COMP = 'XYZ'")) +
               rows(QStringLiteral("select * from QVMSMMASTER where M8COMP = 'XYZ'")) +
               rows(QStringLiteral("select * from QVMEDMASTER where M7COMP = 'XYZ'")) +
               rows(QStringLiteral("select M4PRINT from QVMEDAID where M4COMP = 'XYZ'")) + masterRow(kXyz, num(1));
    }
    // Employees in number order also in the ID-number order in which QVMASTER is walked.
    void staff(int n, const QVariantMap& extra)
    {
        // Works on a copy, and the M1IDNO set next replaces any value the caller passed, so the
        // walking order always follows n.
        QVariantMap cols = extra;
        // The number is filled with zeros to six digits, 2 giving 63-000002, so that text order
        // equals number order. Tests that depend on which employee comes first, such as the
        // duplicate and refused-row tests, rely on this.
        cols[QStringLiteral("M1IDNO")] = QStringLiteral("63-%1").arg(n, 6, 10, QLatin1Char('0'));
        addEmployee(kAbc, num(n), cols);
        addDates(kAbc, num(n), QStringLiteral("01/01/1980"), QStringLiteral("01/01/2020"));
    }
    // Makes the database itself refuse an insert into the table when the condition holds. The
    // condition goes into the trigger text as it is, so it names columns as new.COLUMN. The
    // exception and trigger names are fixed, which allows one call per test.
    void refuse(const QString& table, const QString& condition)
    {
        exec(QStringLiteral("create exception row_refused 'row refused'"));
        exec(QStringLiteral("create trigger row_refuse for %1 before insert as begin if (%2) then exception row_refused; end")
                 .arg(table, condition));
        // The commit puts the trigger in force before the routine runs. It also fixes the rows
        // inserted so far, so a rollback inside the routine cannot take them away.
        qv::dm().ibquorin.commit();
    }
    // Sets the range the medical-aid rebuild works in: pay point 1 only, and employees 1 to 99998.
    // Call it before b46createmsmmaster.
    void medicalRanges()
    {
        qv::Context& c = qv::ctx();
        c.fromppt = QStringLiteral("  1");
        c.toppt = QStringLiteral("  1");
        c.pptfieldswitch = QStringLiteral("N");
        qv::vars().firstemp = num(1);
        qv::vars().lastemp = num(99998);
    }
};

// ---- cost-centre list -----------------------------------------------------------------------

TEST_F(MemberListTest, CostCentreListIsRebuiltForTheCompanyOnly)
{
    staff(1, {{"M1COST", QStringLiteral("ADMIN")}});
    staff(2, {{"M1COST", QStringLiteral("FARM")}});
    // No employee 9 exists, so this row can only be left over from an earlier list and has to be
    // gone after the rebuild.
    insertRow(QStringLiteral("QVCMASTER"), {{"E3COMP", kAbc}, {"E3COST", QStringLiteral("OLD")}, {"E3NUMBER", num(9)}});
    qv::ctx().staffscope = QStringLiteral("A");
    // A plain QObject is enough to receive the progress display: setting "text" on it creates a
    // dynamic property, so no widget is needed.
    QObject shown;
    ASSERT_TRUE(qv::b43createcmaster(&shown));
    EXPECT_EQ(rows(QStringLiteral("select E3COST, E3NUMBER from QVCMASTER where E3COMP = 'ABC' order by E3NUMBER")),
              QStringList({QStringLiteral("ADMIN|1"), QStringLiteral("FARM|2")}));
    EXPECT_EQ(qv::ctx().reccount, 2);
    // The property holds the last employee handled, still padded, so it is compared with num(2)
    // and not with "2".
    EXPECT_EQ(shown.property("text").toString(), num(2));
    EXPECT_TRUE(dialogs->texts().isEmpty());
    // The run is committed: a rollback keeps the list.
    qv::dm().ibquorin.rollback();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from QVCMASTER where E3COMP = 'ABC'")).toInt(), 2);
}

TEST_F(MemberListTest, RefusedCostCentreRowIsReportedAndNothingIsKept)
{
    staff(1, {{"M1COST", QStringLiteral("ADMIN")}});
    staff(2, {{"M1COST", QStringLiteral("FARM")}});
    staff(3, {{"M1COST", QStringLiteral("ADMIN")}});
    // The old list has to come back after the failed run, which proves that the clearing of the
    // list is undone along with the new rows.
    insertRow(QStringLiteral("QVCMASTER"), {{"E3COMP", kAbc}, {"E3COST", QStringLiteral("OLD")}, {"E3NUMBER", num(9)}});
    qv::dm().ibquorin.commit();
    // The column holds the padded number, so the condition has to compare with five characters.
    refuse(QStringLiteral("QVCMASTER"), QStringLiteral("new.E3NUMBER = '    2'"));
    qv::ctx().staffscope = QStringLiteral("A");
    EXPECT_FALSE(qv::b43createcmaster());
    EXPECT_EQ(dialogs->texts(), QStringList({QStringLiteral("Posting Error Employee     2 Cost FARM")}));
    EXPECT_EQ(qv::ctx().reccount, 2);   // employee 3 was not reached
    // Employee 1 was accepted before employee 2 was refused, yet its row is missing here too: the
    // whole run is undone, not just the refused row.
    EXPECT_EQ(rows(QStringLiteral("select E3COST, E3NUMBER from QVCMASTER where E3COMP = 'ABC'")),
              QStringList({QStringLiteral("OLD|9")}));
}

TEST_F(MemberListTest, OneCostCentreRowIsReplacedAndTheCostDescriptionIsRead)
{
    // This row has the same company, cost centre and number as the first write below. The write
    // has to replace it, not add a second one or fail on it.
    insertRow(QStringLiteral("QVCMASTER"), {{"E3COMP", kAbc}, {"E3COST", QStringLiteral("ADMIN")}, {"E3NUMBER", num(4)}});
    // MINE exists as a cost centre, but only for XYZ, so a lookup without the company would find
    // "Other company".
    insertRow(QStringLiteral("QVCOST"), {{"C1COMP", kXyz}, {"C1PPT", QStringLiteral("  1")}, {"C1COST", QStringLiteral("MINE")},
                                         {"C1DESC", QStringLiteral("Other company")}});
    qv::Context& c = qv::ctx();
    c.m1number = num(4);
    c.m1cost = QStringLiteral("ADMIN");
    ASSERT_TRUE(qv::b45writecmaster());
    EXPECT_EQ(c.costdesc, QStringLiteral("Cost centre"));
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    // A row is replaced per cost centre and not per employee: after this write employee 4 is
    // listed under both ADMIN and FARM.
    c.m1cost = QStringLiteral("FARM");
    ASSERT_TRUE(qv::b45writecmaster());
    // A cost centre of another company only is not this company's: listed, described as removed.
    c.m1cost = QStringLiteral("MINE");
    // A missing cost centre is not a failure: the call still returns true and writes the row. Only
    // foundflag and the description tell the caller.
    ASSERT_TRUE(qv::b45writecmaster());
    EXPECT_EQ(c.costdesc, QStringLiteral("Cost Centre Removed"));
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    EXPECT_EQ(rows(QStringLiteral("select E3COST, E3NUMBER from QVCMASTER where E3COMP = 'ABC' order by E3COST")),
              QStringList({QStringLiteral("ADMIN|4"), QStringLiteral("FARM|4"), QStringLiteral("MINE|4")}));
}

// ---- medical-aid lists ----------------------------------------------------------------------

TEST_F(MemberListTest, MedicalAidMemberRowIsReplacedAndTheSocietyMarkedPrinted)
{
    // Both print marks start as N, so the Y checked at the end can only come from the routine.
    insertRow(QStringLiteral("QVMEDAID"), {{"M4COMP", kAbc}, {"M4MEDAID", QStringLiteral("  1")}, {"M4PRINT", QStringLiteral("N")}});
    insertRow(QStringLiteral("QVMSCHEME"), {{"M6COMP", kAbc}, {"M6MEDAID", QStringLiteral("  1")}, {"M6SCHEME", QStringLiteral("B")},
                                            {"M6PRINT", QStringLiteral("N")}});
    qv::Context& c = qv::ctx();
    c.m1number = num(1);
    c.medaidcode = QStringLiteral("  1");
    c.m1mscheme = QStringLiteral("B");
    ASSERT_TRUE(qv::b47writemedmaster());
    // The second call meets the row of the first. One row in the result shows that it is replaced.
    ASSERT_TRUE(qv::b47writemedmaster());
    EXPECT_EQ(rows(QStringLiteral("select M7MEDAID, M7MSCHEME, M7NUMBER from QVMEDMASTER where M7COMP = 'ABC'")),
              QStringList({QStringLiteral("1|B|1")}));
    EXPECT_EQ(scalar(QStringLiteral("select M4PRINT from QVMEDAID where M4COMP = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(scalar(QStringLiteral("select M6PRINT from QVMSCHEME where M6COMP = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
}

TEST_F(MemberListTest, PlaceholderNumbers)
{
    struct Case {
        const char* stored;
        int countBefore;
        const char* result;
    };
    // The count goes up by one before it is used: with countBefore 2 the stored "tba7" becomes
    // tba3, its own digit being ignored. An empty number and TBA in capitals count as placeholders
    // too. "TB" is too short to be one and stays, and a number of 13 characters is cut to 12.
    const Case cases[] = {{"", 0, "tba1"}, {"TBA", 0, "tba1"}, {"tba7", 2, "tba3"}, {"M100", 0, "M100"},
                          {"1234567890123", 0, "123456789012"}, {"TB", 0, "TB"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        qv::Context& c = qv::ctx();
        c.m1medaidno = QString::fromLatin1(k.stored);
        // The count is shared state that the call moves on, so each case sets its own starting
        // value.
        c.tbacount = k.countBefore;
        qv::b355tbamedaid();
        EXPECT_EQ(c.m1medaidno, QString::fromLatin1(k.result));
    }
}

TEST_F(MemberListTest, MedicalAidNumberListRefusesDuplicatesAndGivesPlaceholders)
{
    const QVariantMap society{{"M1MEDAID", QStringLiteral("1")}, {"M1MSCHEME", QStringLiteral("B")}};
    auto with = [&](const char* number) {
        QVariantMap m = society;
        m[QStringLiteral("M1MEDAIDNO")] = QString::fromLatin1(number);
        return m;
    };
    // Employee 1 comes first in the walk and so keeps M100. Employee 2 is then the duplicate.
    staff(1, with("M100"));
    staff(2, with("M100"));   // the same number: left out
    staff(3, with("TBA"));
    staff(4, with(""));
    insertRow(QStringLiteral("QVMSMMASTER"), {{"M8COMP", kAbc}, {"M8MEDAID", QStringLiteral("OLD")}, {"M8MSCHEME", QStringLiteral("A")},
                                              {"M8MEDAIDNO", QStringLiteral("X1")}, {"M8NUMBER", num(9)}});
    medicalRanges();
    qv::ctx().staffscope = QStringLiteral("A");
    qv::ctx().foundflag = QStringLiteral("N");
    // A duplicate does not fail the run, unlike a row the database refuses: it is reported, the
    // employee is left out and the walk goes on to employees 3 and 4.
    ASSERT_TRUE(qv::b46createmsmmaster());
    EXPECT_EQ(rows(QStringLiteral("select M8MEDAID, M8MSCHEME, M8MEDAIDNO, M8NUMBER from QVMSMMASTER where M8COMP = 'ABC' "
                                  "order by M8NUMBER")),
              QStringList({QStringLiteral("1|B|M100|1"), QStringLiteral("1|B|tba1|3"), QStringLiteral("1|B|tba2|4")}));
    EXPECT_EQ(dialogs->texts(), QStringList({QStringLiteral("Duplicate Medical Aid Number M100")}));
    // Only employees 3 and 4 needed placeholders, so the count ends at 2, the number in tba2.
    EXPECT_EQ(qv::ctx().tbacount, 2);
    // The placeholders are the list's own: the employees keep what was stored.
    EXPECT_EQ(masterText(QStringLiteral("M1MEDAIDNO"), kAbc, num(3)), QStringLiteral("TBA"));
}

TEST_F(MemberListTest, ReportsFortyFortyThreeAndSixtyFiveListEveryMemberUnderSchemeA)
{
    staff(1, {{"M1MEDAID", QStringLiteral("1")}, {"M1MSCHEME", QStringLiteral("B")}, {"M1MEDAIDNO", QStringLiteral("M100")}});
    medicalRanges();
    // The employee is stored under scheme B. Reports 40, 43 and 65 list him under A. Report 12
    // stands for the ordinary case and comes last, so it also shows that the A of the earlier
    // passes does not stay behind.
    for (int report : {40, 43, 65, 12}) {
        SCOPED_TRACE(report);
        qv::ctx().reportno = report;
        qv::ctx().staffscope = QStringLiteral("A");
        ASSERT_TRUE(qv::b46createmsmmaster());
        EXPECT_EQ(scalar(QStringLiteral("select M8MSCHEME from QVMSMMASTER where M8COMP = 'ABC'")).toString().trimmed(),
                  report == 12 ? QStringLiteral("B") : QStringLiteral("A"));
    }
}

TEST_F(MemberListTest, RefusedMedicalAidNumberIsReportedAndNothingIsKept)
{
    staff(1, {{"M1MEDAID", QStringLiteral("1")}, {"M1MSCHEME", QStringLiteral("B")}, {"M1MEDAIDNO", QStringLiteral("M100")}});
    // M200 is the number refused below. Employee 1 with M100 is written before it, so there is a
    // new row to undo.
    staff(2, {{"M1MEDAID", QStringLiteral("1")}, {"M1MSCHEME", QStringLiteral("B")}, {"M1MEDAIDNO", QStringLiteral("M200")}});
    insertRow(QStringLiteral("QVMSMMASTER"), {{"M8COMP", kAbc}, {"M8MEDAID", QStringLiteral("OLD")}, {"M8MSCHEME", QStringLiteral("A")},
                                              {"M8MEDAIDNO", QStringLiteral("X1")}, {"M8NUMBER", num(9)}});
    qv::dm().ibquorin.commit();
    refuse(QStringLiteral("QVMSMMASTER"), QStringLiteral("new.M8MEDAIDNO = 'M200'"));
    medicalRanges();
    qv::ctx().staffscope = QStringLiteral("A");
    EXPECT_FALSE(qv::b46createmsmmaster());
    // The failure is reported in three ways that have to agree: the return value, this flag and
    // the message naming the number and the employee.
    EXPECT_EQ(qv::ctx().mspostfailed, QStringLiteral("Y"));
    EXPECT_EQ(dialogs->texts(), QStringList({QStringLiteral("Cannot list Medical Aid Number M200 for Employee     2")}));
    EXPECT_EQ(rows(QStringLiteral("select M8MEDAIDNO from QVMSMMASTER where M8COMP = 'ABC'")), QStringList({QStringLiteral("X1")}));
}

TEST_F(MemberListTest, NextPlaceholderNeverReplacesARealStoredNumber)
{
    staff(1, {{"M1MEDAIDNO", QString()}});
    staff(2, {{"M1MEDAIDNO", QStringLiteral("M100")}});
    staff(3, {{"M1MEDAIDNO", QStringLiteral("tba5")}});
    qv::Context& c = qv::ctx();
    // Set once, outside the loop: the count rises with each call, also for employee 2, whose
    // stored number is kept.
    c.tbacount = 0;
    // What the employee record holds afterwards. The empty number becomes tba1, M100 stays
    // although the call hands out tba2, and the old placeholder tba5 gives way to tba3.
    const char* expectedStored[] = {"tba1", "M100", "tba3"};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        c.m1number = num(n);
        ASSERT_TRUE(qv::b50nexttba());
        // The shared field receives the new placeholder in all three cases, so after the call it
        // can differ from the employee's stored number, as it does for employee 2.
        EXPECT_EQ(c.m1medaidno, QStringLiteral("tba%1").arg(n));
        EXPECT_EQ(c.m1name, QStringLiteral("Moyo"));
        EXPECT_EQ(masterText(QStringLiteral("M1MEDAIDNO"), kAbc, num(n)), QString::fromLatin1(expectedStored[n - 1]));
    }
}

TEST_F(MemberListTest, DuplicateNumberGetsAPlaceholderAndIsListedUnderTheSociety)
{
    staff(2, {{"M1MEDAIDNO", QString()}});
    // tba2 is already taken by employee 7. The first call below gets tba1 and does not meet it;
    // the second one does.
    insertRow(QStringLiteral("QVMSMMASTER"), {{"M8COMP", kAbc}, {"M8MEDAID", QStringLiteral("  1")}, {"M8MSCHEME", QStringLiteral("B")},
                                              {"M8MEDAIDNO", QStringLiteral("tba2")}, {"M8NUMBER", num(7)}});
    qv::Context& c = qv::ctx();
    c.m1number = num(2);
    c.medaidcode = QStringLiteral("  1");
    c.m1mscheme = QStringLiteral("B");
    c.m1medaidno = QStringLiteral("M100");
    c.tbacount = 0;
    // The duplicate M100 is reported, then employee 2 is listed as tba1 under the same society and
    // scheme. The same placeholder goes into the employee record, which was empty.
    ASSERT_TRUE(qv::b49newtba());
    EXPECT_EQ(c.willprint, QStringLiteral("Y"));
    EXPECT_EQ(dialogs->texts(), QStringList({QStringLiteral("Duplicate Medical Aid Number for Employee     2 - medaid   1 medscheme B "
                                                            "medaidno M100")}));
    EXPECT_EQ(scalar(QStringLiteral("select M8NUMBER from QVMSMMASTER where M8COMP = 'ABC' and M8MEDAIDNO = 'tba1'")).toString().trimmed(),
              QStringLiteral("2"));
    EXPECT_EQ(masterText(QStringLiteral("M1MEDAIDNO"), kAbc, num(2)), QStringLiteral("tba1"));

    // The next placeholder is already listed: the employee is left out.
    dialogs->clear();
    // With the count at 1 the next placeholder is tba2, the one employee 7 holds.
    c.tbacount = 1;
    // Set back to N because the first call left it at Y. Otherwise the last check could not tell
    // whether the failed call had set it.
    c.willprint = QStringLiteral("N");
    EXPECT_FALSE(qv::b49newtba());
    // Only the last message is compared, as the call can report the duplicate number itself before
    // this one.
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("Duplicate Medical Aid Number tba2"));
    EXPECT_EQ(c.willprint, QStringLiteral("N"));
}

} // namespace
