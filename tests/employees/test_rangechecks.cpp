// Range checks and employee flags: the pay-point and employee range of the reports, the joint-account
// employee, the automatic switches, the absent flags copied to the pay-master rows and the general
// flag m1flag4, on a real company database with a second company beside it.
#include "employees/rangechecks.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "employees/employeerows.h"

#include <gtest/gtest.h>

using emptest::EmployeeTest;
using namespace qv;

namespace {

TEST(RangeCheck, PayPointAndEmployeeRanges)
{
    // "R" means inside the chosen range, "N" outside it, and "Y" is the answer for number 99999,
    // which passes even with pay point 007 outside 001-001.
    struct Case {
        const char* from;
        const char* to;
        const char* ppt;
        const char* number;
        const char* result;
    } cases[] = {{"001", "001", "001", "00015", "R"}, {"001", "001", "001", "00021", "N"}, {"001", "001", "001", "00010", "R"},
                 {"001", "001", "001", "00020", "R"}, {"001", "001", "001", "00009", "N"}, {"001", "001", "002", "00015", "N"},
                 {"001", "001", "007", "99999", "Y"}, {"001", "005", "003", "00099", "R"}, {"001", "005", "005", "00001", "R"},
                 {"001", "005", "006", "00015", "N"}, {"002", "005", "001", "00015", "N"}};
    // The employee range 00010-00020 counts only when both pay-point ends are the same: in
    // 001-001, 00010 and 00020 are in, 00009 and 00021 are out. Over 001-005 it is ignored, so
    // 00099 in pay point 003 gives "R", while pay point 006 is out whatever the number.
    for (const Case& k : cases) {
        // The check reads and writes the shared context, so each case starts from an empty one and
        // cannot pass on the willprint of the case before.
        resetContext();
        Context& c = ctx();
        vars().firstemp = QStringLiteral("00010");
        vars().lastemp = QStringLiteral("00020");
        c.fromppt = QString::fromLatin1(k.from);
        c.toppt = QString::fromLatin1(k.to);
        c.m1ppt = QString::fromLatin1(k.ppt);
        c.m1number = QString::fromLatin1(k.number);
        e100checkrange();
        EXPECT_EQ(c.willprint, QString::fromLatin1(k.result)) << k.from << "-" << k.to << " " << k.ppt << " " << k.number;
    }
    // No employee range picked: one pay point's every employee is in it; one end alone bounds its side.
    const std::tuple<const char*, const char*, const char*, const char*> ends[] = {
        {"", "", "00015", "R"}, {"", "00020", "00021", "N"}, {"", "00020", "00001", "R"}, {"00010", "", "00009", "N"}, {"00010", "", "99998", "R"}};
    // An empty end leaves its side open: with only 00020 given, 00001 is in and 00021 is out. The
    // number 99998 tests the open upper side just below 99999, which would be answered with "Y" by
    // the table above.
    for (const auto& [first, last, number, result] : ends) {
        resetContext();
        Context& c = ctx();
        vars().firstemp = QString::fromLatin1(first);
        vars().lastemp = QString::fromLatin1(last);
        c.fromppt = c.toppt = c.m1ppt = QStringLiteral("001");
        c.m1number = QString::fromLatin1(number);
        e100checkrange();
        EXPECT_EQ(c.willprint, QString::fromLatin1(result)) << "[" << first << "-" << last << "] " << number;
    }
    // These plain tests have no fixture to clean up after them, so the shared context is emptied
    // here for the tests that follow.
    resetContext();
}

TEST(AbsentStatement, CarriesTheCompany)
{
    // The flag appears twice, as the value to set and as the condition on the employee, so one
    // statement handles one letter and both letters need a run. The company appears twice as well:
    // the outer condition limits the rows changed, and the inner one keeps a same-numbered
    // employee elsewhere from deciding the flag.
    EXPECT_EQ(resetAbsentStatement(QStringLiteral("Y"), QStringLiteral("ABC")),
              "UPDATE qvpmaster SET p5absent= 'Y' where qvpmaster.p5comp = 'ABC' and exists (Select m1number from qvmaster "
              "where qvmaster.m1number=qvpmaster.p5number and qvmaster.m1absent = 'Y' and qvmaster.m1comp = 'ABC')");
    // The quote in the company code is doubled in both places. A single one would end the SQL text
    // after the O.
    EXPECT_EQ(resetAbsentStatement(QStringLiteral("N"), QStringLiteral("O'K")),
              "UPDATE qvpmaster SET p5absent= 'N' where qvpmaster.p5comp = 'O''K' and exists (Select m1number from qvmaster "
              "where qvmaster.m1number=qvpmaster.p5number and qvmaster.m1absent = 'N' and qvmaster.m1comp = 'O''K')");
}

// Rows of ABC are the ones under test, and XYZ rows with the same numbers are added by the tests
// where a missing company condition would show.
class EmployeeFlags : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        ctx().c2taxyear = 2024;
        ctx().viewyear = 2024;
    }
    void addPm(const char* comp, const char* number, const char* absent)
    {
        insertRow(QStringLiteral("QVPMASTER"),
                  {{"P5COMP", comp}, {"P5PPT", "  1"}, {"P5NUMBER", number}, {"P5ABSENT", absent}});
    }
    QString pmAbsent(const char* comp, const char* number)
    {
        // An absent row also reads as an empty text, so an expected "Y" or "N" proves that the row
        // is there.
        return scalar("select P5ABSENT from QVPMASTER where P5COMP = ? and P5NUMBER = ?", {comp, number}).toString().trimmed();
    }
};

TEST_F(EmployeeFlags, JointAccountEmployee)
{
    // The values differ from those put into the context below, so it is visible which fields are
    // taken from the row and which stay.
    addEmployee("ABC", "   30", {{"M1NAME", "Banda"}, {"M1FIRST", "Grace"}, {"M1MASTERMAN", "   31"}, {"M1ACNT", "777001"},
                                  {"M1BANK", 5}, {"M1BRANCH", 12}, {"M1ABSENT", "Y"}, {"M1CURRENT", "N"}, {"M1PMETHOD", "B"},
                                  {"M1IDNO", "63123456X42"}, {"M1PPT", "  2"}, {"M1COST", "FARM"}});
    insertRow(QStringLiteral("QVPERSONAL"), {{"P6COMP", "ABC"}, {"P6NUMBER", "   30"}, {"P6CELL", "0772123456"}});
    // Number 31 exists only here. It makes the second call a real test of the company condition,
    // where a search by number alone would return "Elsewhere".
    addEmployee("XYZ", "   31", {{"M1NAME", "Elsewhere"}});
    Context& c = ctx();
    // The current employee's own account, which must come back in m1masteracnt when no joint
    // employee is found.
    c.m1acnt = QStringLiteral("555");
    c.m1name = QStringLiteral("Moyo");
    c.m1first = QStringLiteral("Tendai");
    c.m1number = QStringLiteral("   30");
    // Reads the employee named by m1number into the joint fields. The caller's m1name and m1first
    // have to survive, because they belong to the employee being worked on.
    e140readjoints();
    EXPECT_EQ(c.foundflag, "Y");
    EXPECT_EQ(c.jointname, "Banda");
    EXPECT_EQ(c.jointsurname, "Banda");
    EXPECT_EQ(c.jointfirst, "Grace");
    EXPECT_EQ(c.jointmasterman, "   31");
    EXPECT_EQ(c.m1masteracnt, "777001");
    EXPECT_EQ(c.jointbank, 5);
    EXPECT_EQ(c.jointbranch, 12);
    EXPECT_EQ(c.jointabsent, "Y");
    EXPECT_EQ(c.jointcurrent, "N");
    EXPECT_EQ(c.jointpmethod, "B");
    EXPECT_EQ(c.longidno, "63123456X42");
    EXPECT_EQ(c.jointppt, "  2");
    EXPECT_EQ(c.jointcost, "FARM");
    EXPECT_EQ(c.jointcell, "0772123456");
    EXPECT_EQ(c.fullnametext.trimmed(), "Grace Banda");
    EXPECT_EQ(c.m1name, "Moyo");   // the current employee's names stay
    EXPECT_EQ(c.m1first, "Tendai");

    c.m1number = QStringLiteral("   31");   // only in the other company
    e140readjoints();
    EXPECT_EQ(c.foundflag, "N");
    // The number keeps its leading blanks, hence the four spaces: one from the message and three
    // from "   31".
    EXPECT_EQ(c.msgtext, "Invalid Employee Number    31");
    // The account falls back from 777001 to the employee's own 555, and the joint fields of the
    // first call are emptied, so nothing of Banda remains.
    EXPECT_EQ(c.m1masteracnt, "555");
    EXPECT_EQ(c.jointname, "");
    EXPECT_EQ(c.longidno, "");
}

TEST_F(EmployeeFlags, AutomaticSwitchesNormalised)
{
    // Only a capital "Y" counts as on: the "y" in M1AUTO2 and the "x" in M1DAUTO2 must both be
    // written back as "N".
    addEmployee("ABC", "   40", {{"M1AUTO1", "Y"}, {"M1AUTO2", "y"}, {"M1AUTO3", "Y"}, {"M1AUTO4", "Y"}, {"M1HOUSING", "Y"},
                                  {"M1TRANSPORT", "Y"}, {"M1DAUTO1", "Y"}, {"M1DAUTO2", "x"}});
    addEmployee("ABC", "   41", {{"M1AUTO1", "Y"}, {"M1AUTO2", "Y"}, {"M1AUTO3", "Y"}, {"M1AUTO4", "Y"}, {"M1HOUSING", "Y"},
                                  {"M1TRANSPORT", "Y"}});
    Table& m = dm().qvmastertbl.ensureOpen();
    // e152moremaster works on the row the table stands on and takes no number, so the table has to
    // be placed before each call.
    ASSERT_TRUE(m.locate(QStringLiteral("m1comp;m1number"), {QStringLiteral("ABC"), QStringLiteral("   40")}));
    ASSERT_TRUE(e152moremaster());
    Context& c = ctx();
    EXPECT_EQ(c.kindletter, "Y");
    EXPECT_EQ(c.m1auto2, "N");
    EXPECT_EQ(masterText("M1AUTO2", "ABC", "   40"), "N");
    EXPECT_EQ(masterText("M1AUTO1", "ABC", "   40"), "Y");
    EXPECT_EQ(masterText("M1DAUTO1", "ABC", "   40"), "Y");
    EXPECT_EQ(masterText("M1DAUTO2", "ABC", "   40"), "N");
    // M1DAUTO4 was not given when the row was made; the normalising stores an explicit "N" for it.
    EXPECT_EQ(masterText("M1DAUTO4", "ABC", "   40"), "N");
    ASSERT_TRUE(m.locate(QStringLiteral("m1comp;m1number"), {QStringLiteral("ABC"), QStringLiteral("   41")}));
    ASSERT_TRUE(e152moremaster());
    EXPECT_EQ(c.kindletter, "N");
    EXPECT_EQ(masterText("M1DAUTO3", "ABC", "   41"), "N");
}

TEST_F(EmployeeFlags, AbsentFlagsCopiedWithinTheCompany)
{
    addEmployee("ABC", "   10", {{"M1ABSENT", "Y"}});
    addEmployee("ABC", "   11", {{"M1ABSENT", "N"}});
    addEmployee("XYZ", "   10", {{"M1ABSENT", "N"}});
    addEmployee("XYZ", "   11", {{"M1ABSENT", "Y"}});
    // Each pay-master flag starts as the opposite of its employee's flag, in both companies. Every
    // ABC row therefore has to change, and every XYZ row would change if the update reached it.
    addPm("ABC", "   10", "N");
    addPm("ABC", "   11", "Y");
    addPm("XYZ", "   10", "Y");
    addPm("XYZ", "   11", "N");
    dm().ibquorin.commit();
    ASSERT_TRUE(e160resetabsent());
    EXPECT_EQ(pmAbsent("ABC", "   10"), "Y");
    EXPECT_EQ(pmAbsent("ABC", "   11"), "N");
    // The other company's rows follow their own employees only when that company runs it.
    EXPECT_EQ(pmAbsent("XYZ", "   10"), "Y");
    EXPECT_EQ(pmAbsent("XYZ", "   11"), "N");
    EXPECT_TRUE(dialogs->texts().isEmpty());

    // With nobody absent every matched row becomes "N".
    exec("update QVMASTER set M1ABSENT = 'N' where M1COMP = 'ABC'");
    // Set to "Y" first, so that the "N" expected for both rows is again a change. Employee 10 has
    // to go from "Y" back to "N", which shows that clearing works as well as setting.
    exec("update QVPMASTER set P5ABSENT = 'Y' where P5COMP = 'ABC'");
    dm().ibquorin.commit();
    ASSERT_TRUE(e160resetabsent());
    EXPECT_EQ(pmAbsent("ABC", "   10"), "N");
    EXPECT_EQ(pmAbsent("ABC", "   11"), "N");
    EXPECT_EQ(pmAbsent("XYZ", "   10"), "Y");
}

TEST_F(EmployeeFlags, FlagFourMarksAndClears)
{
    // One reason to be left out per row: 11 is not flagged, 12 is flagged but absent, 99999 is the
    // special number, and the last one belongs to XYZ. Only employee 10 passes with absentmode
    // "N".
    addEmployee("ABC", "   10", {{"M1FLAG4", "Y"}});
    addEmployee("ABC", "   11", {{"M1FLAG4", "N"}});
    addEmployee("ABC", "   12", {{"M1FLAG4", "Y"}, {"M1ABSENT", "Y"}});
    addEmployee("ABC", "99999", {{"M1FLAG4", "Y"}});
    addEmployee("XYZ", "   10", {{"M1FLAG4", "Y"}});
    Context& c = ctx();
    c.absentmode = QStringLiteral("N");
    e68masterflag4();
    EXPECT_EQ(c.staffscope, "C");
    Table& m = dm().qvmastertbl.ensureOpen();
    QStringList listed;
    // Walks the table under the filter that e68masterflag4 left on it, so the list is exactly what
    // a later report would see.
    for (m.first(); !m.eof(); m.next())
        listed << m.field("m1comp").asString() + m.field("m1number").asString();
    EXPECT_EQ(listed, QStringList{"ABC   10"});

    // Cleared under the table's filter, here every row of the table: the other company's stays.
    m.setFiltered(false);
    ASSERT_TRUE(e69clearflag4());
    EXPECT_EQ(c.reccount, 4);
    // The count includes 12 and 99999, which the earlier filter hid; they are cleared because the
    // filter was switched off before the call.
    EXPECT_EQ(scalar("select count(*) from QVMASTER where M1COMP = 'ABC' and M1FLAG4 = 'Y'").toInt(), 0);
    EXPECT_EQ(masterText("M1FLAG4", "XYZ", "   10"), "Y");
}

} // namespace
