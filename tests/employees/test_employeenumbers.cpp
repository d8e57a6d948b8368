// Employee numbers: justification, zero-prefix retries, the number fields' handlers, the free-number
// check, the renumbering table and the part-year starter check.
#include "employees/employeenumbers.h"
#include "employeerows.h"

#include "common/context.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"

#include "common/textfield.h"

using namespace qv;

namespace {

// Gives company ABC a pay point, a cost centre and a grade before each test. The tests add their
// own employees, so each starts without any from here.
class Numbers : public emptest::EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        addPayPoint(QStringLiteral("ABC"), QStringLiteral("  1"));
        addCost(QStringLiteral("ABC"), QStringLiteral("ADMIN"));
        addGrade(QStringLiteral("ABC"), QStringLiteral("  WGR1"));
    }
};

// Blanks are removed wherever they stand, then the text is cut to five characters or padded on the
// left: "1 2" becomes "   12" and "1234567" becomes "12345". Leading zeros are kept, so "00012"
// and "   12" remain different numbers. The context keeps both the result and the text as typed.
TEST(NumberForm, TypedNumbersAreRightJustifiedToFive)
{
    resetContext();
    qv::PlainTextField edit;
    for (const auto& [typed, shown] : std::initializer_list<std::pair<const char*, const char*>>{
             {"12", "   12"}, {"1 2", "   12"}, {"1234567", "12345"}, {"00012", "00012"}, {" 7 ", "    7"}}) {
        edit.setText(QString::fromLatin1(typed));
        n11number(&edit, 5);
        EXPECT_EQ(edit.text(), QString::fromLatin1(shown)) << typed;
        EXPECT_EQ(ctx().resulttext, QString::fromLatin1(shown));
        EXPECT_EQ(ctx().typedtext, QString::fromLatin1(typed));
    }
    // entrytext holds the number the field had on entry. The typed "12" is justified before the
    // comparison, so it counts as unchanged; "13" differs and sets both flags.
    ctx().entrytext = QStringLiteral("   12");
    ctx().changed = ctx().regenflag = QStringLiteral("N");
    edit.setText(QStringLiteral("12"));
    n12numberchg(&edit, 5);
    EXPECT_EQ(ctx().changed, "N");
    edit.setText(QStringLiteral("13"));
    n12numberchg(&edit, 5);
    EXPECT_EQ(ctx().changed, "Y");
    EXPECT_EQ(ctx().regenflag, "Y");
    resetContext();
}

struct ZeroCase {
    const char* typed;
    const char* onfile;     // the one employee of the company
    const char* found;      // "Y"/"N"
    const char* lasttried;  // m1number afterwards
};

// Takes the database from Numbers and the case from the parameter, so each case starts on its own
// set-up with a single employee.
class ZeroPrefix : public Numbers, public ::testing::WithParamInterface<ZeroCase> {};

TEST_P(ZeroPrefix, TriesLeadingZerosUpToFiveCharacters)
{
    const ZeroCase& z = GetParam();
    addEmployee(QStringLiteral("ABC"), QString::fromLatin1(z.onfile));
    ctx().m1number = QString::fromLatin1(z.typed);
    // Looks for the number with one more leading zero each time until it is found or five
    // characters are full. m1number keeps the last form tried, also when nothing was found.
    b21zeroprefix();
    EXPECT_EQ(ctx().foundflag, QString::fromLatin1(z.found));
    EXPECT_EQ(ctx().m1number, QString::fromLatin1(z.lasttried));
}

// From "   12" the tries are 012, 0012 and 00012, justified to five. With "  012" on file the
// search stops at the first of them; with only "  999" on file it runs to the end and leaves
// "00012" behind.
INSTANTIATE_TEST_SUITE_P(Table, ZeroPrefix,
                         ::testing::Values(ZeroCase{"    7", "00007", "Y", "00007"},   // 07, 007, 0007, 00007
                                           ZeroCase{"   12", "  012", "Y", "  012"},
                                           ZeroCase{"   12", "00012", "Y", "00012"},
                                           ZeroCase{"   12", "  999", "N", "00012"},
                                           ZeroCase{" 1234", "01234", "Y", "01234"},
                                           // five digits are not cut to four: 12345 never matches 01234
                                           ZeroCase{"12345", "01234", "N", "12345"}));

// Employee 21 is current and present, employee 22 is marked absent. The test types one number
// after another into the same field, so each step builds on the state left by the one before.
TEST_F(Numbers, TypedNumberOfAnAbsentEmployeeIsRefusedWhileAbsenteesAreHidden)
{
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   21"));
    addDates(QStringLiteral("ABC"), QStringLiteral("   21"), QString(), QString());
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   22"), {{"M1ABSENT", QStringLiteral("Y")}});
    addDates(QStringLiteral("ABC"), QStringLiteral("   22"), QString(), QString());
    Context& c = ctx();
    c.staffscope = QStringLiteral("A");
    c.m1number = QStringLiteral("   21");
    // The field handler compares with this text to tell whether the number was changed.
    c.entrytext = QStringLiteral("   21");
    c.absentmode = QStringLiteral("N");
    c.showabsent = QStringLiteral("N");
    qv::PlainTextField edit;
    edit.setText(QStringLiteral("22"));
    // The refusal clears the field but keeps employee 21 current, and foundflag stays Y because a
    // current employee still stands.
    n13rdempno(&edit);
    EXPECT_EQ(dialogs->texts(), QStringList{kAbsentHidden});
    EXPECT_EQ(c.foundflag, "Y");
    EXPECT_EQ(c.m1number, "   21");
    EXPECT_TRUE(edit.text().isEmpty());

    // Unchanged: nothing is looked up.
    edit.setText(QStringLiteral("   21"));
    c.foundflag = QStringLiteral("Y");
    n13rdempno(&edit);
    EXPECT_EQ(dialogs->texts().size(), 1);
    EXPECT_EQ(c.foundflag, "Y");

    // A number not on file: the reason is shown and the previous employee stays current.
    edit.setText(QStringLiteral("23"));
    n13rdempno(&edit);
    EXPECT_EQ(c.foundflag, "N");
    EXPECT_EQ(c.m1number, "   21");
    EXPECT_EQ(dialogs->texts().last(), "Employee Number    23 was not an Employee in 2024");
    EXPECT_TRUE(edit.text().isEmpty());

    // The same number that was refused above is accepted once absentees may be shown, and the
    // field then shows it justified to five.
    c.showabsent = QStringLiteral("Y");
    edit.setText(QStringLiteral("22"));
    n13rdempno(&edit);
    EXPECT_EQ(c.m1number, "   22");
    EXPECT_EQ(edit.text(), "   22");
}

// Here the search is expected to fail: anyrows N means that the number is free and Y that it is
// taken. 99999 is refused even though no employee has it.
TEST_F(Numbers, NewNumberMustBeFree)
{
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   31"));
    addDates(QStringLiteral("ABC"), QStringLiteral("   31"), QString(), QString());
    Context& c = ctx();
    c.staffscope = QStringLiteral("C");
    qv::PlainTextField edit;
    edit.setText(QStringLiteral("99999"));
    n10empno(&edit);
    EXPECT_EQ(c.anyrows, "N");
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_EQ(dialogs->texts().last(), "Employee Number 99999 is invalid");

    // A taken number empties both the field and m1number, so the refused number cannot be carried
    // on into a new record.
    edit.setText(QStringLiteral("31"));
    n10empno(&edit);
    EXPECT_EQ(c.anyrows, "Y");
    EXPECT_EQ(dialogs->texts().last(), "Employee Number    31 terminated on ");
    EXPECT_TRUE(c.m1number.isEmpty());
    EXPECT_TRUE(edit.text().isEmpty());
    // the current-staff filter is back on
    EXPECT_NE(dm().qvmastertbl.filter().indexOf(QStringLiteral("m1endyr")), -1);

    edit.setText(QStringLiteral("32"));
    n10empno(&edit);
    EXPECT_EQ(c.anyrows, "N");
    EXPECT_EQ(c.m1number, "   32");
    EXPECT_EQ(edit.text(), "   32");
}

// Each row leads from an old number to its new one. The test stores such rows, follows them and
// corrects the name on one.
TEST_F(Numbers, RenumberingTable)
{
    addEmployee(QStringLiteral("ABC"), QStringLiteral("  200"));
    Context& c = ctx();
    c.prevnumber = QStringLiteral("  100");
    c.newnumber = QStringLiteral("  200");
    c.m1name = QStringLiteral("Moyo");
    b29storenewno();
    b29storenewno();   // recorded once
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from QVNEWNO where N3COMP = 'ABC'")).toInt(), 1);
    // Asking for 100 moves m1number on to 200 and keeps the number asked for in askednumber.
    // foundflag is Y only because employee 200 is on file.
    c.m1number = QStringLiteral("  100");
    b37readnewno();
    EXPECT_EQ(c.foundflag, "Y");
    EXPECT_EQ(c.askednumber, "  100");
    EXPECT_EQ(c.m1number, "  200");

    // An old number whose new number no longer exists.
    c.prevnumber = QStringLiteral("  101");
    c.newnumber = QStringLiteral("  201");
    b29storenewno();
    c.m1number = QStringLiteral("  101");
    // m1number has moved on to 201 even though no such employee exists, so foundflag must be
    // checked before m1number is used.
    b37readnewno();
    EXPECT_EQ(c.foundflag, "N");
    EXPECT_EQ(c.m1number, "  201");

    c.m1number = QStringLiteral("  100");
    c.m1name = QStringLiteral("Ncube");
    // Finds the row by the old number in m1number and replaces only the name.
    b28newnoname();
    EXPECT_EQ(scalar(QStringLiteral("select N3NAME from QVNEWNO where N3COMP = 'ABC' and N3OLDNO = '  100'")).toString().trimmed(), "Ncube");
}

// The only employee at first belongs to XYZ and must not count for ABC. The check also copies
// c2period to periodnow and leaves the master table closed.
TEST_F(Numbers, AnyStaffChecks)
{
    Context& c = ctx();
    c.c2period = 7;
    addEmployee(QStringLiteral("XYZ"), QStringLiteral("    1"));
    a84anystaff();
    EXPECT_EQ(c.anystaff, "N");
    EXPECT_EQ(c.periodnow, 7);
    EXPECT_FALSE(dm().qvmastertbl.isActive());
    // An employee whose service ended in 2023 still counts as staff for a84anystaff but not as
    // current staff for a83anycurrstaff, so anystaff goes from Y back to N.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    1"), {{"M1ENDYR", 2023}, {"M1ENDDM", 100}});
    a84anystaff();
    EXPECT_EQ(c.anystaff, "Y");
    a83anycurrstaff();
    EXPECT_EQ(c.anystaff, "N");
    EXPECT_EQ(c.absentmode, "N");
}

struct StartCase {
    const char* start;
    const char* otherjob;
    bool partyear;
};

class StarterCheck : public Numbers, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StarterCheck, PartYearFromFirstFebruaryOrAnotherJob)
{
    const StartCase& s = GetParam();
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   41"), {{"M1OTHERJOB", QString::fromLatin1(s.otherjob)}});
    addDates(QStringLiteral("ABC"), QStringLiteral("   41"), QStringLiteral("01/01/1980"), QString::fromLatin1(s.start));
    ctx().m1number = QStringLiteral("   41");
    // Makes the employee in m1number the current one, which the start check then works on.
    e51locatemaster();
    // Starts at Y, so that a change to N can only come from the check.
    ctx().fullyearflag = QStringLiteral("Y");
    // The case with an empty start date must come through without an exception and count as a full
    // year.
    EXPECT_NO_THROW(b27checkstart());
    EXPECT_EQ(ctx().partyear, s.partyear);
    EXPECT_EQ(ctx().fullyearflag, s.partyear ? "N" : "Y");
}

// In tax year 2024 a start on 1 February makes a part year and one on 31 January does not. A start
// in 2023 makes a part year only when the employee had another job.
INSTANTIATE_TEST_SUITE_P(Table, StarterCheck,
                         ::testing::Values(StartCase{"01/02/2024", "N", true}, StartCase{"31/01/2024", "N", false},
                                           StartCase{"15/03/2023", "N", false}, StartCase{"15/03/2023", "Y", true},
                                           StartCase{"", "N", false}));

} // namespace
