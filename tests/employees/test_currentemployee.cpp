// The current-employee record: loading, repairs written back, what a read never writes, the
// leaving rules of the full read and the companions.
#include "employees/currentemployee.h"
#include "employeerows.h"

#include "common/context.h"
#include "db/qvdtmscr.h"

using namespace qv;

namespace {

// Gives company ABC one pay point, one cost centre and one grade. They are the company's first
// records, which the load falls back on when an employee's own value is missing.
class CurrentEmployee : public emptest::EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        addPayPoint(QStringLiteral("ABC"), QStringLiteral("  1"));
        addCost(QStringLiteral("ABC"), QStringLiteral("ADMIN"));
        addGrade(QStringLiteral("ABC"), QStringLiteral("  WGR1"));
    }
    // The load takes its key from the context, so the number has to be set there first.
    void loadEmployee(const QString& number)
    {
        ctx().m1number = number;
        e51locatemaster();
    }
};

TEST_F(CurrentEmployee, LoadsTheRowAndLeavesAWellFormedEmployeeAsStored)
{
    // The row holds values that the load changes in memory only: an account with blanks, an empty
    // sex and pension flag, and a housing flag in lower case.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   12"),
                {{"M1ACNT", QStringLiteral("1234 5678 90")}, {"M1SEX", QString()}, {"M1PENFL", QString()},
                 {"M1HOUSING", QStringLiteral("y")}, {"M1PMETHOD", QStringLiteral("E")}});
    addDates(QStringLiteral("ABC"), QStringLiteral("   12"), QString(), QString());
    // Both rows are copied before the first read, since the comparison further down has to show
    // that neither the load nor the full read wrote to them.
    const QStringList before = masterRow(QStringLiteral("ABC"), QStringLiteral("   12"));
    const QStringList datesBefore = datesRow(QStringLiteral("ABC"), QStringLiteral("   12"));

    loadEmployee(QStringLiteral("   12"));
    const Context& c = ctx();
    EXPECT_EQ(c.foundflag, "Y");
    EXPECT_EQ(c.m1name, "Moyo");
    EXPECT_EQ(c.m1first, "Tendai");
    EXPECT_EQ(c.m1ppt, "  1");
    EXPECT_EQ(c.m1grade, "  WGR1");
    // m1acnt loses its blanks, while payacnt keeps the account as it is stored.
    EXPECT_EQ(c.m1acnt, "1234567890");
    EXPECT_EQ(c.payacnt, "1234 5678 90");
    // Empty flags take a default, sex M and pension Y. Housing "y" becomes N, because a lower-case
    // y does not count as yes.
    EXPECT_EQ(c.m1sex, "M");
    EXPECT_EQ(c.m1penfl, "Y");
    EXPECT_EQ(c.m1housing, "N");
    EXPECT_EQ(c.m1nssafl, "Y");
    EXPECT_EQ(c.m1inhouse, "I");
    EXPECT_EQ(c.m1editmode, "N");
    EXPECT_EQ(c.pmethoddesc, "EcoCash");
    EXPECT_DOUBLE_EQ(c.m1nettime, 22);
    EXPECT_DOUBLE_EQ(c.m1rate, 100);   // salaried: rate from salary over days

    // Reading wrote nothing: the employee row and its dates row are as they were.
    EXPECT_EQ(masterRow(QStringLiteral("ABC"), QStringLiteral("   12")), before);
    // The full read adds the dates row and the leaving rules to the load, and must leave both rows
    // alone too.
    a80readmaster();
    EXPECT_EQ(c.foundflag, "Y");
    EXPECT_EQ(masterRow(QStringLiteral("ABC"), QStringLiteral("   12")), before);
    EXPECT_EQ(datesRow(QStringLiteral("ABC"), QStringLiteral("   12")), datesBefore);
    // Dates that are empty in the table stay empty in the context; no default date is put in their
    // place.
    EXPECT_TRUE(c.d3birth.isEmpty());
    EXPECT_TRUE(c.d3start.isEmpty());
}

TEST_F(CurrentEmployee, SecondCurrencySalaryIsZeroedInMemoryButNotInTheTable)
{
    Context& c = ctx();
    // This mode with flag 25 at N makes the load zero the second-currency salary.
    c.p7flag122 = QStringLiteral("E");
    c.q1flag25 = QStringLiteral("N");
    c.q1flag60 = QStringLiteral("N");
    c.q1flag1 = QStringLiteral("N");
    c.q1flag57 = QStringLiteral("N");
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   20"), {{"M1NSTSAL", 300.0}});
    loadEmployee(QStringLiteral("   20"));
    EXPECT_DOUBLE_EQ(c.m1nstsal, 0);
    // The zero belongs to the context only. Writing it back would lose the stored 300 once the
    // settings change.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select M1NSTSAL from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   20'")).toDouble(), 300);
}

// One bad value in one column of the employee row and what the load must store in its place.
struct RepairCase {
    const char* column;
    QVariant stored;
    const char* expected;   // stored after the load (right blanks dropped)
};

// The fixture is already a gtest Test, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second Test base.
class Repairs : public CurrentEmployee, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(Repairs, AreWrittenBackForThisCompanyOnly)
{
    const RepairCase& rc = GetParam();
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   30"), {{rc.column, rc.stored}});
    // The same employee number in a second company of the same file.
    addEmployee(QStringLiteral("XYZ"), QStringLiteral("   30"), {{rc.column, rc.stored}});
    // XYZ gets a pay point of its own, so a missing pay point in ABC must be filled with ABC's "
    // 1" and not with this "  9".
    addPayPoint(QStringLiteral("XYZ"), QStringLiteral("  9"));
    const QStringList other = masterRow(QStringLiteral("XYZ"), QStringLiteral("   30"));
    loadEmployee(QStringLiteral("   30"));
    EXPECT_EQ(ctx().foundflag, "Y");
    // Only blanks on the right are dropped in this comparison; those on the left are part of the
    // key and have to match.
    EXPECT_EQ(masterText(QString::fromLatin1(rc.column), QStringLiteral("ABC"), QStringLiteral("   30")), QString::fromLatin1(rc.expected));
    EXPECT_EQ(masterRow(QStringLiteral("XYZ"), QStringLiteral("   30")), other);
}

// Short keys are right-aligned, the pay point to three characters ("7" to "  7") and the grade to
// six ("A1" to "    A1"). An empty key, or a grade of 0, takes the company's first record, and an
// empty pension number becomes "n/a".
INSTANTIATE_TEST_SUITE_P(Table, Repairs,
                         ::testing::Values(RepairCase{"M1PPT", QStringLiteral("7"), "  7"},
                                           RepairCase{"M1PPT", QString(), "  1"},
                                           RepairCase{"M1GRADE", QStringLiteral("A1"), "    A1"},
                                           RepairCase{"M1GRADE", QStringLiteral("     0"), "  WGR1"},
                                           RepairCase{"M1GRADE", QString(), "  WGR1"},
                                           RepairCase{"M1PENSIONNO", QString(), "n/a"},
                                           RepairCase{"M1COST", QString(), "ADMIN"}));

// A missing cost centre is the company's first one as this load finds it, whether the load read the
// company's first records for a missing grade as well or not; a later load reads it afresh.
TEST_F(CurrentEmployee, MissingCostCentreIsTheCompanysFirstAsTheLoadFindsIt)
{
    struct Case {
        const char* number;
        const char* grade;
        const char* cost;
        const char* expected;
    };
    // Cost and grade are missing together, then the cost alone, then the grade alone. The last
    // case also shows that a cost centre already given, SALES, is kept and not replaced by the
    // first one.
    const Case cases[] = {{"   40", "", "", "ADMIN"}, {"   41", "  WGR1", "", "ADMIN"}, {"   42", "", "SALES", "SALES"}};
    Context& c = ctx();
    for (const Case& k : cases) {
        addEmployee(QStringLiteral("ABC"), QLatin1String(k.number),
                    {{"M1GRADE", QLatin1String(k.grade)}, {"M1COST", QLatin1String(k.cost)}});
        dm().ibquorin.commit();   // the cursors read the new rows
        // Left-overs as if an earlier load had already found a first cost centre. A load that
        // trusted them would store OLD.
        c.firstcost = QStringLiteral("OLD");
        c.costfound = QStringLiteral("Y");
        loadEmployee(QLatin1String(k.number));
        EXPECT_EQ(c.m1cost, QLatin1String(k.expected)) << k.number;
        EXPECT_EQ(c.m1grade, "  WGR1") << k.number;
        EXPECT_EQ(masterText(QStringLiteral("M1COST"), QStringLiteral("ABC"), QLatin1String(k.number)), QLatin1String(k.expected))
            << k.number;
    }

    // The company's first cost centre changes between two loads. A value remembered from the loop
    // above would give ADMIN instead of BUDGET.
    exec(QStringLiteral("delete from qvcost where c1comp = 'ABC'"));
    addCost(QStringLiteral("ABC"), QStringLiteral("BUDGET"));
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   43"), {{"M1GRADE", QString()}, {"M1COST", QString()}});
    dm().ibquorin.commit();
    loadEmployee(QStringLiteral("   43"));
    EXPECT_EQ(c.m1cost, "BUDGET");
    EXPECT_EQ(c.firstcost, "BUDGET");
}

TEST_F(CurrentEmployee, MissingDatesRowIsCreatedEmptyAndTheEmployeeIsFound)
{
    // No dates row is added here, so the full read meets an employee without one.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   40"));
    ctx().m1number = QStringLiteral("   40");
    a80readmaster();
    EXPECT_EQ(ctx().foundflag, "Y");
    // The message is filled, with an empty date in it, although the employee is found. Callers
    // have to go by foundflag and not by whether there is a text.
    EXPECT_EQ(ctx().msgtext, "Employee    40 Terminated on  - Please Enter Another Number");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from QVDATES where D3COMP = 'ABC' and D3NUMBER = '   40'")).toInt(), 1);
    // No made-up birth or start date is stored.
    EXPECT_TRUE(scalar(QStringLiteral("select coalesce(D3BIRTH, '') || coalesce(D3START, '') from QVDATES where D3NUMBER = '   40'"))
                    .toString()
                    .trimmed()
                    .isEmpty());
}

// The staff scope chooses the wording of the refusal: C speaks of a current employee, A and P of
// the year.
struct NotFoundCase {
    const char* staffscope;
    const char* searcharchive;
    const char* message;
};

class NotFound : public CurrentEmployee, public ::testing::WithParamInterface<NotFoundCase> {};

TEST_P(NotFound, GivesTheReason)
{
    Context& c = ctx();
    c.staffscope = QString::fromLatin1(GetParam().staffscope);
    c.searcharchive = QString::fromLatin1(GetParam().searcharchive);
    // This number has no row at all, so the outcome depends on the two settings alone.
    c.m1number = QStringLiteral("   77");
    a80readmaster();
    EXPECT_EQ(c.foundflag, "N");
    EXPECT_EQ(c.msgtext, QString::fromLatin1(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Table, NotFound,
                         ::testing::Values(NotFoundCase{"C", "N", "Employee Number    77 is not a Current Employee"},
                                           NotFoundCase{"A", "N", "Employee Number    77 was not an Employee in 2024"},
                                           NotFoundCase{"P", "Y", "Employee Number    77 was not an Employee in 2024"}));

TEST_F(CurrentEmployee, LeaverOfAnEarlierPeriodByStaffScope)
{
    // Left 15/01/2024, before the last period end 29/02/2024: letter of 2024.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   50"));
    addDates(QStringLiteral("ABC"), QStringLiteral("   50"), QStringLiteral("01/01/1980"), QStringLiteral("01/01/2010"),
             QStringLiteral("15/01/2024"));
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   51"));
    addDates(QStringLiteral("ABC"), QStringLiteral("   51"), QStringLiteral("01/01/1980"), QStringLiteral("01/01/2010"));
    Context& c = ctx();

    c.staffscope = QStringLiteral("C");
    // The number put back into m1number when the read refuses an employee: after asking for 50 the
    // context stands on 51 again.
    c.entrytext = QStringLiteral("   51");
    c.m1number = QStringLiteral("   50");
    a80readmaster();
    EXPECT_EQ(c.m1exemp, "R");
    EXPECT_EQ(c.foundflag, "N");
    EXPECT_EQ(c.m1number, "   51");
    EXPECT_EQ(c.msgtext, "Employee    50 Terminated on 15/01/2024 - Please Enter Another Number");

    // The same leaver is accepted under scope P, since the year of leaving is the one being
    // viewed. The number then stays 50.
    c.staffscope = QStringLiteral("P");
    c.m1number = QStringLiteral("   50");
    a80readmaster();
    EXPECT_EQ(c.foundflag, "Y");
    EXPECT_EQ(c.m1number, "   50");
}

TEST_F(CurrentEmployee, LeaverInAYearWithoutLetterIsNotTakenForThisYearsLeaver)
{
    // Tax year 2027 has no leaving letter: a leaver of an earlier year is never matched to it.
    Context& c = ctx();
    // Both years and the three period dates move to 2027 together, so that the end date of
    // 15/06/2020 lies before the last period end.
    c.c2taxyear = c.viewyear = 2027;
    c.c2paydate = QStringLiteral("31/03/2027");
    c.p7lastendday = QStringLiteral("28/02/2027");
    c.c3endday = QStringLiteral("31/03/2027");
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   52"));
    addDates(QStringLiteral("ABC"), QStringLiteral("   52"), QString(), QString(), QStringLiteral("15/06/2020"));
    c.staffscope = QStringLiteral("P");
    c.m1number = QStringLiteral("   52");
    a80readmaster();
    // The leaver carries L, the letter of 2020, and the viewed year has an empty letter. The two
    // must not be taken as equal, or scope P would accept the employee.
    EXPECT_EQ(c.m1exemp, "L");
    EXPECT_TRUE(c.yearletter.isEmpty());
    EXPECT_EQ(c.foundflag, "N");
}

TEST_F(CurrentEmployee, AccountChoiceFollowsThisEmployeesCurrencySwitches)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("E");
    c.q1flag1 = QStringLiteral("Y");
    c.q1flag57 = QStringLiteral("N");
    // The choice hangs on the employee's pay point: the one with P1SELECTNST N leads to a single
    // currency and account choice N, the one with Y to both currencies and choice Y.
    addPayPoint(QStringLiteral("ABC"), QStringLiteral("  2"), {{"P1SELECTNST", QStringLiteral("N")}});
    addPayPoint(QStringLiteral("ABC"), QStringLiteral("  3"), {{"P1SELECTNST", QStringLiteral("Y")}});
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   61"), {{"M1PPT", QStringLiteral("  2")}});
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   62"), {{"M1PPT", QStringLiteral("  3")}});
    loadEmployee(QStringLiteral("   61"));
    EXPECT_TRUE(c.zwgonly);
    EXPECT_EQ(c.m1whichacnt, "N");
    // The next employee's choice is not the previous employee's.
    loadEmployee(QStringLiteral("   62"));
    EXPECT_FALSE(c.zwgonly);
    EXPECT_TRUE(c.bothmode);
    EXPECT_EQ(c.m1whichacnt, "Y");
    // Going back to the first employee checks the change in the other direction too, from both
    // currencies to one.
    loadEmployee(QStringLiteral("   61"));
    EXPECT_EQ(c.m1whichacnt, "N");
}

TEST_F(CurrentEmployee, JustReadLoadsNamesOnly)
{
    // The pay point is stored unpadded. The ordinary load would turn it into "  7" and write that
    // back, but this read has to leave it as "7" in the context and in the table.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   70"), {{"M1PPT", QStringLiteral("7")}});
    const QStringList before = masterRow(QStringLiteral("ABC"), QStringLiteral("   70"));
    ctx().m1number = QStringLiteral("   70");
    e49justrdmaster();
    EXPECT_EQ(ctx().foundflag, "Y");
    EXPECT_EQ(ctx().m1ppt, "7");
    EXPECT_EQ(masterRow(QStringLiteral("ABC"), QStringLiteral("   70")), before);
    ctx().m1number = QStringLiteral("   71");
    e49justrdmaster();
    EXPECT_EQ(ctx().foundflag, "N");
    EXPECT_EQ(ctx().msgtext, "Invalid Employee Number");
}

TEST_F(CurrentEmployee, AnyStaffIgnoresTheTotalsRowAndOtherCompanies)
{
    // Neither row counts as staff of ABC: 99999 is the totals row and number 10 belongs to XYZ.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("99999"));
    addEmployee(QStringLiteral("XYZ"), QStringLiteral("   10"));
    e54anystaff();
    EXPECT_EQ(ctx().anystaff, "N");
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   11"));
    // The table is closed so that the second call fetches the employee just added.
    dm().qvmastertbl.close();
    e54anystaff();
    EXPECT_EQ(ctx().anystaff, "Y");
    // The routine also leaves the number of the employee it found in the context, which replaces
    // the one held before.
    EXPECT_EQ(ctx().m1number, "   11");
}

TEST_F(CurrentEmployee, MinimumWageOfTheClothingCouncilRisesAfterTenYears)
{
    addGrade(QStringLiteral("ABC"), QStringLiteral("  CLO1"), 1000);
    // The two start dates are a day apart, on either side of ten years of service. The first gets
    // 5 percent on the grade's 1000, so 1000 x 1.05 = 1050; the second stays at 1000. The stored
    // salary of 10 is below both.
    const std::tuple<const char*, const char*, double> cases[] = {{"   91", "31/03/2014", 1050}, {"   92", "01/04/2014", 1000}};
    for (const auto& [number, start, salary] : cases) {
        addEmployee(QStringLiteral("ABC"), QString::fromLatin1(number),
                    {{"M1MINWAGE", QStringLiteral("Y")}, {"M1NEC", QStringLiteral("Clo")}, {"M1GRADE", QStringLiteral("  CLO1")},
                     {"M1SALARY", 10.0}});
        addDates(QStringLiteral("ABC"), QString::fromLatin1(number), QStringLiteral("01/01/1980"), QString::fromLatin1(start));
    }
    // A grade that is not on file leaves the salary as stored.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   93"),
                {{"M1MINWAGE", QStringLiteral("Y")}, {"M1GRADE", QStringLiteral("  NONE")}, {"M1SALARY", 700.0}});
    for (const auto& [number, start, salary] : cases) {
        loadEmployee(QString::fromLatin1(number));
        ASSERT_EQ(ctx().foundflag, "Y");
        EXPECT_DOUBLE_EQ(ctx().m1salary, salary) << number << " " << start;
        // The base rate has to follow the raised salary, not the stored one.
        EXPECT_DOUBLE_EQ(ctx().m1baserate, salary) << number;
    }
    loadEmployee(QStringLiteral("   93"));
    ASSERT_EQ(ctx().foundflag, "Y");
    EXPECT_DOUBLE_EQ(ctx().m1salary, 700);
}

TEST(Initials, AreCleanedForPrinting)
{
    // The result is five characters long here. A lower-case letter becomes a blank and a full stop
    // stays, so "j.k" gives a blank, a stop and a blank, then two blanks of padding.
    EXPECT_EQ(cleanInitials(QStringLiteral("j.k")), " .   ");
    EXPECT_EQ(cleanInitials(QStringLiteral("AB")), "AB   ");
    EXPECT_EQ(cleanInitials(QString()), "     ");
    EXPECT_EQ(cleanInitials(QStringLiteral("   ")), "     ");
    EXPECT_EQ(cleanInitials(QStringLiteral("T.M")), "T.M  ");
    EXPECT_EQ(upperIdKey(QStringLiteral("63-123456a78-x")), "63-123456A78-X");
    // The key is cut to 15 characters: of these 17 letters the last two are dropped.
    EXPECT_EQ(upperIdKey(QStringLiteral("abcdefghijklmnopq")), "ABCDEFGHIJKLMNO");
}

TEST_F(CurrentEmployee, PersonalRowIsCreatedWithTypeP)
{
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   80"));
    // The employee has to be loaded first, because e57personalrec works for the employee in the
    // context.
    loadEmployee(QStringLiteral("   80"));
    e57personalrec();
    EXPECT_EQ(ctx().p6etype, "P");
    EXPECT_EQ(ctx().p6visatype, "R");
    EXPECT_EQ(ctx().etypename, "Permanent");
    // Reads the row itself, as the context alone would not show that the personal row was stored.
    EXPECT_EQ(scalar(QStringLiteral("select P6ETYPE from QVPERSONAL where P6COMP = 'ABC' and P6NUMBER = '   80'")).toString().trimmed(), "P");
}

} // namespace

// A walk that declares only the load's columns on the master cursor loads every employee as the
// whole row does, with every switch on that makes the load read a column of its own.
TEST_F(CurrentEmployee, LoadReadsNoColumnBeyondItsOwnList)
{
    Context& c = ctx();
    c.p7flag119 = QStringLiteral("Y");
    c.p7flag99 = QStringLiteral("Y");
    c.q1flag57 = QStringLiteral("Y");
    c.p7flag39 = QStringLiteral("N");
    // Each optional column has a value of its own here, so that a column left out of the list
    // would show as a difference.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   71"),
                {{"M1CAT", QStringLiteral("C")}, {"M1BASEINZIM", 250.5}, {"M1MASTERMAN", QStringLiteral("   70")},
                 {"M1NORMALDAYS", 21.0}, {"M1NSTSAL", 300.0}, {"M1IDNO", QStringLiteral("63-123456A07")},
                 {"M1PENSIONNO", QString()}, {"M1COST", QString()}, {"M1GRADE", QStringLiteral("0")}});
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   72"), {{"M1PPT", QStringLiteral("1")}});
    // Loads an employee and returns the fields to compare. Their order matters, since the last
    // check takes the category by its position.
    auto loaded = [&](const QString& number) {
        loadEmployee(number);
        return QStringList{c.m1number, c.m1ppt, c.m1grade, c.m1cost, c.m1cat, QString::number(c.m1baseinzim),
                           c.m1masterman, QString::number(c.m1normaldays), QString::number(c.m1nstsal), c.idkey,
                           c.m1pensionno, c.empfullname, c.pmethoddesc, c.m1whichacnt, QString::number(c.m1rate)};
    };
    const QStringList whole71 = loaded(QStringLiteral("   71")), whole72 = loaded(QStringLiteral("   72"));
    Table& m = dm().qvmastertbl;
    // The column list belongs to the shared table, so it is kept here and put back after the
    // narrow loads; otherwise later loads would run with the short list.
    const QStringList declared = m.declaredFields();
    m.setDeclaredFields(e52columns());
    QStringList narrow71, narrow72;
    // An exception is caught by the macro, so a failing load still reaches the line that restores
    // the column list.
    EXPECT_NO_THROW(narrow71 = loaded(QStringLiteral("   71")));
    EXPECT_NO_THROW(narrow72 = loaded(QStringLiteral("   72")));
    m.setDeclaredFields(declared);
    EXPECT_EQ(narrow71, whole71);
    EXPECT_EQ(narrow72, whole72);
    // Shows that the optional category really was loaded; two lists that both lacked it would also
    // be equal.
    EXPECT_EQ(whole71.at(4), "C");
}

// Under a walk's hold every load takes the company's first records (for a missing grade, or the
// first cost centre for a missing cost centre alone) as its own read finds them: a second
// company's, and the pay-point count of a company without a pay point, included.
TEST_F(CurrentEmployee, HeldFirstRecordsAreWhatEachLoadWouldRead)
{
    // The three employees lack the grade, then both grade and cost centre, then the cost centre
    // alone, because the load reads the first records differently for each of these needs.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   60"), {{"M1GRADE", QString()}});
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   61"), {{"M1GRADE", QString()}, {"M1COST", QString()}});
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   63"), {{"M1COST", QString()}});
    // The second company has no pay point, grade or cost centre.
    addEmployee(QStringLiteral("XYZ"), QStringLiteral("   62"), {{"M1GRADE", QString()}, {"M1COST", QString()}});
    addEmployee(QStringLiteral("XYZ"), QStringLiteral("   64"), {{"M1COST", QString()}});
    dm().ibquorin.commit();
    Context& c = ctx();
    // The lambda below switches the company in the context, so the original is kept and restored
    // at the end.
    const QString company = c.c2comp;
    // One load, its repairs held and dropped so that every load finds the grade missing.
    auto load = [&](const char* comp, const char* number) {
        c.c2comp = QLatin1String(comp);
        // Starting values that no load gives. A field the load does not touch keeps its marker, so
        // the comparison also covers which fields are left alone.
        c.pptcount = 5;
        c.firstppt = c.firstpptdesc = c.firstcost = c.firstcostdesc = c.costfound = c.firstgrade = c.firstgradedesc = QStringLiteral("#");
        c.firstrate = -1;
        {
            // The repairs are taken off the list while the hold still stands, and the result is
            // ignored, so nothing is written when the block ends.
            const MasterRepairsHeld held;
            loadEmployee(QLatin1String(number));
            takemasterrepairs();
        }
        return QStringList{c.foundflag,  c.firstppt,      c.firstpptdesc, c.firstcost, c.firstcostdesc, c.costfound,
                           c.firstgrade, c.firstgradedesc, QString::number(c.firstrate), QString::number(c.pptcount),
                           c.m1grade,    c.m1cost};
    };
    // The order mixes companies and needs on purpose. A record held for ABC must not serve XYZ,
    // and after a load that needed only the cost centre the next one must still get its grade. XYZ
    // 62 comes twice running to cover a plain repeat.
    const std::pair<const char*, const char*> loads[] = {{"ABC", "   60"}, {"ABC", "   63"}, {"ABC", "   61"}, {"XYZ", "   64"},
                                                         {"XYZ", "   62"}, {"XYZ", "   62"}, {"ABC", "   63"}, {"ABC", "   60"},
                                                         {"XYZ", "   64"}};
    // The results without the hold, which serve as the measure for the same loads under it.
    std::vector<QStringList> own;
    for (const auto& [comp, number] : loads)
        own.push_back(load(comp, number));
    EXPECT_EQ(own[0].at(6), "  WGR1");
    // The second company's count must come out as 0. The 5 set before the load would mean the
    // count was not read.
    EXPECT_EQ(own[4].at(9), "0");
    // The cost centre alone missing: the company's first one, none in the second company.
    EXPECT_FALSE(own[1].at(11).isEmpty());
    EXPECT_EQ(own[1].at(11), own[1].at(3));
    // Without a cost centre in the company the load must say so with N, not leave the marker in
    // costfound.
    EXPECT_EQ(own[3].at(5), "N");
    holdfirstrecords(true);
    for (size_t i = 0; i < std::size(loads); ++i)
        EXPECT_EQ(load(loads[i].first, loads[i].second), own[i]) << i;
    // The hold has to end here, since other tests change the first records between loads and
    // expect them to be read afresh.
    holdfirstrecords(false);
    c.c2comp = company;
}

// The load of a report walk fills every field the walk reads (its range check, record checks,
// period rules and row writer) as the full load fills it, from its own columns alone, and holds
// the same repairs; under the company settings that change the salary and days work. The PAYE
// walk's load does so for the fields it fills (number, pay point, names, grade, cost centre,
// pension number, edit mode), from its fewer columns.
TEST_F(CurrentEmployee, WalkLoadFillsWhatTheWalkReadsAsTheFullLoad)
{
    addPayPoint(QStringLiteral("ABC"), QStringLiteral("  7"));
    addGrade(QStringLiteral("ABC"), QStringLiteral("  CLO1"), 1000);
    addGrade(QStringLiteral("ABC"), QStringLiteral("    A1"), 12.5);
    struct Emp {
        const char* number;
        QVariantMap columns;
    };
    // Number 50 is the plain case. The others need repairs (51, 52), have punctuation in the names
    // (53), fall under a minimum wage (54, 55), carry second-currency and short-time values (56),
    // or have neither days nor salary (57).
    const Emp emps[] = {
        {"   50", {}},
        {"   51", {{"M1PPT", QStringLiteral("7")}, {"M1GRADE", QStringLiteral("A1")}, {"M1PENSIONNO", QString()}, {"M1COST", QString()}}},
        {"   52", {{"M1PPT", QString()}, {"M1GRADE", QStringLiteral("     0")}, {"M1COST", QString()}}},
        {"   53", {{"M1GRADE", QString()}, {"M1FIRST", QStringLiteral("T.K. J.")}, {"M1NAME", QStringLiteral("Moyo, Ncube")}}},
        {"   54", {{"M1MINWAGE", QStringLiteral("Y")}, {"M1NEC", QStringLiteral("Clo")}, {"M1GRADE", QStringLiteral("  CLO1")},
                  {"M1SALARY", 10.0}, {"M1INHOUSE", QString()}}},
        {"   55", {{"M1MINWAGE", QStringLiteral("Y")}, {"M1GRADE", QStringLiteral("    A1")}, {"M1INHOUSE", QStringLiteral("H")},
                  {"M1RATE", 11.0}, {"M1DAYS", 20.0}, {"M1STIME", 2.0}}},
        {"   56", {{"M1NSTSAL", 300.0}, {"M1NSTRATE", 9.0}, {"M1STIME", 1.5}, {"M1STAMT", 99.0}, {"M1NETTIME", 3.0},
                  {"M1PMETHOD", QStringLiteral("C")}, {"M1ACNT", QStringLiteral(" 12 34 ")}, {"M1NET", 1234.56},
                  {"M1MEDAID", QStringLiteral("CIM")}, {"M1NEC", QStringLiteral("NEA")}, {"M1EDITMODE", QStringLiteral("Y")}}},
        {"   57", {{"M1DAYS", 0.0}, {"M1SALARY", 0.0}, {"M1RATE", 7.25}, {"M1NSTSAL", 120.0}, {"M1WHYLEFT", QStringLiteral("Cash")}}},
    };
    for (const Emp& e : emps) {
        addEmployee(QStringLiteral("ABC"), QLatin1String(e.number), e.columns);
        // A start in 2010 is more than ten years back, so number 54 gets the raised clothing
        // minimum.
        addDates(QStringLiteral("ABC"), QLatin1String(e.number), QStringLiteral("01/01/1980"), QStringLiteral("01/04/2010"));
    }
    dm().ibquorin.commit();

    Context& c = ctx();
    const QStringList declared = dm().qvmastertbl.declaredFields();
    // What the walk reads, after a load that started from values no load leaves.
    enum class Load { Full, Walk, Paye };
    // Runs one of the three loads from the same starting point and returns the held repairs
    // followed by 28 entries. The number of repairs varies, so the fixed part has to be counted
    // from the end.
    auto loadedAs = [&](const QString& number, Load load) {
        const bool walk = load != Load::Full;
        // A field that a load forgets keeps its marker and shows up as a difference from the full
        // load.
        for (QString* f : {&c.m1ppt, &c.m1name, &c.m1first, &c.m1grade, &c.m1cost, &c.m1pensionno, &c.m1minwage, &c.m1inhouse,
                           &c.m1nec, &c.m1medaid, &c.m1pmethod, &c.m1acnt, &c.m1editmode, &c.kindletter})
            *f = QStringLiteral("#");
        for (double* f : {&c.m1days, &c.m1nettime, &c.m1stime, &c.m1stamt, &c.m1rate, &c.m1salary, &c.m1nstsal, &c.m1nstrate, &c.m1net})
            *f = -1;
        c.m1number = number;
        Table& m = dm().qvmastertbl;
        // Closed before the column list changes, so that the table is opened again with the new
        // list.
        m.close();
        m.setDeclaredFields(load == Load::Paye ? e52payewalkcolumns() : walk ? e52walkcolumns() : declared);
        // The three field routines work on the row the table stands on and do not search for it
        // themselves.
        EXPECT_TRUE(m.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {c.c2comp, number}));
        QStringList out;
        {
            const MasterRepairsHeld held;
            if (load == Load::Paye)
                e52payewalkfields();
            else if (walk)
                e52walkfields();
            else
                e52masterfields();
            // The repairs are listed as column=value in the order they were held, so their order
            // is compared as well.
            for (const auto& [column, value] : takemasterrepairs())
                out << QLatin1String(column) + QLatin1Char('=') + value;
        }
        m.close();
        m.setDeclaredFields(declared);
        // With 17 significant digits two different doubles give different texts, so comparing the
        // texts is as strict as comparing the values.
        auto n = [](double v) { return QString::number(v, 'g', 17); };
        out << c.m1number << c.m1ppt << c.m1name << c.m1first << c.m1grade << c.m1cost << c.m1pensionno << c.m1minwage
            << c.m1inhouse << c.m1nec << c.m1medaid << c.m1pmethod << c.m1acnt << c.m1editmode << c.kindletter << c.editallowed
            << n(c.m1days) << n(c.m1nettime) << n(c.m1stime) << n(c.m1stamt) << n(c.m1rate) << n(c.m1salary) << n(c.m1nstsal)
            << n(c.m1nstrate) << n(c.m1net) << n(c.shortqty) << n(c.netsal)
            << QString::fromLatin1("%1%2%3%4%5%6%7").arg(c.zwgonly).arg(c.usdmode).arg(c.bothmode).arg(c.mixmode).arg(c.anyusd)
                   .arg(c.farmusd).arg(c.usdcodes);
        return out;
    };
    auto loaded = [&](const QString& number, bool walk) { return loadedAs(number, walk ? Load::Walk : Load::Full); };
    // What the PAYE walk's load fills of a load's list: the repairs, number to pension number,
    // edit mode to edit permission (the fields after the repairs are 28).
    auto payeFields = [](const QStringList& out) {
        // With four repairs the list has 32 entries and the fixed part starts at 4. The first call
        // then takes the repairs and seven fields, entries 0 to 10, and the second takes entries
        // 17 to 19.
        const qsizetype at = out.size() - 28;
        return out.mid(0, at + 7) + out.mid(at + 13, 3);
    };

    struct Settings {
        const char* sw;
        const char* mode;       // p7flag122
        const char* flag25;
    };
    // Wages and salaries companies both occur, and mode E comes with flag 25 off and on, as this
    // decides whether the second-currency salary is zeroed.
    const Settings settings[] = {{"S", "N", "Y"}, {"W", "E", "N"}, {"S", "E", "Y"}};
    for (const Settings& s : settings) {
        c.c2sw = QLatin1String(s.sw);
        c.p7flag122 = QLatin1String(s.mode);
        c.q1flag25 = QLatin1String(s.flag25);
        c.q1flag60 = QStringLiteral("N");
        c.q1flag1 = QStringLiteral("N");
        c.q1flag57 = QStringLiteral("N");
        for (const Emp& e : emps) {
            const QString number = QLatin1String(e.number);
            // The full load goes first and is the measure for the two shorter ones.
            const QStringList whole = loaded(number, false);
            QStringList walk;
            EXPECT_NO_THROW(walk = loaded(number, true)) << e.number;
            EXPECT_EQ(walk, whole) << e.number << " " << s.sw << s.mode;
            QStringList paye;
            EXPECT_NO_THROW(paye = loadedAs(number, Load::Paye)) << e.number;
            // Equal sizes mean equally many repairs, which payeFields needs to pick the same
            // positions from both lists.
            EXPECT_EQ(paye.size(), whole.size()) << e.number;
            EXPECT_EQ(payeFields(paye), payeFields(whole)) << e.number << " " << s.sw << s.mode;
        }
    }
    // The cases reach what they are there for: the repairs held, the full stops gone, the
    // clothing council's minimum, the second-currency salary zeroed (mode "E" without flag 25).
    EXPECT_EQ(loaded(QStringLiteral("   51"), true).mid(0, 4), (QStringList{QStringLiteral("m1ppt=  7"), QStringLiteral("m1grade=    A1"),
                                                                          QStringLiteral("m1cost=ADMIN"), QStringLiteral("m1pensionno=n/a")}));
    // The context still holds the last load, number 51, whose first name has no full stops to
    // lose.
    EXPECT_EQ(c.m1first, "Tendai");
    loaded(QStringLiteral("   53"), true);
    // "T.K. J." loses its full stops and keeps the blank.
    EXPECT_EQ(c.m1first, "TK J");
    loaded(QStringLiteral("   54"), true);
    // The stored salary of 10 is lifted to the grade's 1000 plus 5 percent, 1050.
    EXPECT_DOUBLE_EQ(c.m1salary, 1050);
    EXPECT_EQ(c.m1inhouse, "I");
    // The loop above ended with flag 25 at Y and mode E. Only the flag has to change for the
    // second-currency salary to be zeroed.
    c.q1flag25 = QStringLiteral("N");
    loaded(QStringLiteral("   56"), true);
    EXPECT_DOUBLE_EQ(c.m1nstsal, 0);
    EXPECT_EQ(c.m1acnt, "1234");
    // The row has edit mode Y, but after a load the context is expected to hold N.
    EXPECT_EQ(c.m1editmode, "N");
    EXPECT_EQ(loadedAs(QStringLiteral("   51"), Load::Paye).mid(0, 4), loaded(QStringLiteral("   51"), true).mid(0, 4));
    loadedAs(QStringLiteral("   53"), Load::Paye);
    EXPECT_EQ(c.m1first, "TK J");
    // Nothing was written by the loads: the repairs were held.
    EXPECT_EQ(masterText(QStringLiteral("M1PPT"), QStringLiteral("ABC"), QStringLiteral("   51")), "7");
}
