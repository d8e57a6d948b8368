// The employee dates record: ages, service years, the day numbers of the filters, the defaults of
// a read, the leaving letters of the tax years and the start and end markers written back.
#include "employees/employeedates.h"
#include "employeerows.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "payroll/rules/payrules_basic.h"

using namespace qv;

namespace {

// One row of the age table: the date counted from, the pay date counted to, and the completed
// years expected. Dates are day first, as d20age reads them.
struct AgeCase {
    const char* date;
    const char* paydate;
    int years;
};

// The pay date and the results lie in the shared context, so it is reset on both sides of each
// row. A row then can't pass on values left by the row before, and the tests that follow start
// clean.
class Ages : public ::testing::TestWithParam<AgeCase> {
protected:
    void SetUp() override { resetContext(); }
    void TearDown() override { resetContext(); }
};

TEST_P(Ages, AreCompletedYearsToThePayDate)
{
    // d20age takes the date to count from as an argument but the date to count to from c2paydate,
    // so the pay date has to be in place before the call.
    ctx().c2paydate = QString::fromLatin1(GetParam().paydate);
    // -1 is no possible age, so a call that left yrs unwritten would fail even in the rows that
    // expect 0.
    int yrs = -1;
    d20age(QString::fromLatin1(GetParam().date), yrs);
    EXPECT_EQ(yrs, GetParam().years);
    // The years come back twice, in the argument and in vars().ageyears, and the two must agree.
    EXPECT_EQ(vars().ageyears, GetParam().years);
}

// The year is complete on the anniversary itself: from 15/06/1980, the pay date 15/06/2025 gives
// 45 and the day before gives 44. Subtracting the calendar years alone would give 1 for 31/12/2024
// to 01/01/2025, where one day has passed and 0 is right. A mask without digits, "//", counts as
// an empty date.
INSTANTIATE_TEST_SUITE_P(Table, Ages,
                         ::testing::Values(AgeCase{"15/06/1980", "15/06/2025", 45}, AgeCase{"15/06/1980", "14/06/2025", 44},
                                           AgeCase{"01/01/2025", "31/12/2025", 0},   // same calendar year
                                           AgeCase{"31/12/2024", "01/01/2025", 0}, AgeCase{"01/03/2015", "28/02/2025", 9},
                                           AgeCase{"01/03/2015", "01/03/2025", 10},
                                           AgeCase{"", "01/03/2025", 0},             // an empty date is age 0
                                           AgeCase{"//", "01/03/2025", 0}));

// d90convertdate splits the end and start dates into a year and a day of the year, the pairs that
// the staff filters compare. There is no month 25, so 12/25/2024 can only be month first, and the
// turned text replaces d3end in the context.
TEST(DateDayNumbers, MonthFirstEndDateIsTurnedRound)
{
    resetContext();
    Context& c = ctx();
    // The tax year is the fallback for an empty start date, seen in the second call below.
    c.c2taxyear = 2025;
    c.d3end = QStringLiteral("12/25/2024");
    c.d3start = QStringLiteral("01/01/2020");
    d90convertdate();
    EXPECT_EQ(c.d3end, "25/12/2024");
    EXPECT_EQ(c.endyr, 2024);
    // 2024 is a leap year: 335 days to the end of November plus 25 give 360. The same date in 2023
    // is day 359.
    EXPECT_EQ(c.enddm, 360);
    EXPECT_EQ(c.startyr, 2020);
    EXPECT_EQ(c.startdm, 1);
    // With both dates empty the two sides differ. The end becomes year 0, day 0, which the filters
    // read as not having left. The start becomes the tax year, 2025, with day 0.
    c.d3end.clear();
    c.d3start.clear();
    d90convertdate();
    EXPECT_EQ(c.endyr, 0);
    EXPECT_EQ(c.enddm, 0);
    EXPECT_EQ(c.startyr, 2025);
    EXPECT_EQ(c.startdm, 0);
    // 31/02/2024 is no date either way round, as February has no day 31 and there is no month 31.
    // It raises an error and is not taken as empty.
    c.d3end = QStringLiteral("31/02/2024");
    EXPECT_THROW(d90convertdate(), std::exception);
    resetContext();
}

// d08numdob judges the characters and not the date. Full stops are turned into slashes, while
// blanks pass and stay, so "15 06 1980" is valid as it stands. A dash or a letter gives N and
// leaves the text as typed. The dash is refused here although d06datefields turns 15-06-1980 into
// 15/06/1980.
TEST(BirthDateCheck, AcceptsDigitsBlanksSlashesAndFullStops)
{
    resetContext();
    Context& c = ctx();
    // Each tuple holds the text entered, the flag expected in dobvalid and the text expected in
    // d3birth afterwards.
    for (const auto& [text, valid, after] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"15.06.1980", "Y", "15/06/1980"}, {"", "Y", ""}, {"15 06 1980", "Y", "15 06 1980"}, {"15-06-1980", "N", "15-06-1980"},
             {"1980/6/15x", "N", "1980/6/15x"}}) {
        c.d3birth = QString::fromLatin1(text);
        d08numdob();
        EXPECT_EQ(c.dobvalid, valid) << text;
        EXPECT_EQ(c.d3birth, after) << text;
    }
    resetContext();
}

// a82exempyear turns the tax year into one character. The table can't be replaced by counting
// through the alphabet: D for 2013 is followed by F for 2014, and M for 2021 by P for 2022.
TEST(LeavingLetters, AreTheTableAndNothingBeyondIt)
{
    resetContext();
    // The two years outside the table come last on purpose of the check: 2027 runs while
    // yearletter still holds the U of 2026, so the empty result shows that an unknown year clears
    // the old letter.
    const std::pair<int, const char*> cases[] = {{2009, "9"}, {2013, "D"}, {2014, "F"}, {2020, "L"}, {2021, "M"},
                                                 {2022, "P"}, {2025, "T"}, {2026, "U"}, {2027, ""},  {2008, ""}};
    for (const auto& [year, letter] : cases) {
        ctx().c2taxyear = year;
        a82exempyear();
        EXPECT_EQ(ctx().yearletter, QString::fromLatin1(letter)) << year;
    }
    resetContext();
}

// Base for the tests that read and write rows. It gives company ABC the pay point, cost code and
// grade for its employees. Employee numbers are right-aligned in five places, as in "    5" and "
// 15", and the tests use that padded form both in the calls and in the SQL.
class DatesRecord : public emptest::EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        addPayPoint(QStringLiteral("ABC"), QStringLiteral("  1"));
        addCost(QStringLiteral("ABC"), QStringLiteral("ADMIN"));
        addGrade(QStringLiteral("ABC"), QStringLiteral("  WGR1"));
    }
    // Makes the employee the current one, as the date routines called afterwards take no employee
    // number. The ASSERT leaves this helper but not the calling test, which runs on with its own
    // checks.
    void position(const QString& number)
    {
        ctx().m1number = number;
        e51locatemaster();
        ASSERT_EQ(ctx().foundflag, "Y");
    }
};

// A full read in one call: the birth date with full stops and the start date with short parts are
// normalised, the ages are worked out from them, and the result is stored in the same row.
TEST_F(DatesRecord, FullReadNormalisesAndWritesBack)
{
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    5"));
    addDates(QStringLiteral("ABC"), QStringLiteral("    5"), QStringLiteral("15.06.1980"), QStringLiteral("1/3/2015"));
    // Both ages run to this date, so it must be set before the read. It falls on the birthday
    // itself, which makes 45 and not 44. From 01/03/2015 it gives 10 completed years.
    ctx().c2paydate = QStringLiteral("15/06/2025");
    position(QStringLiteral("    5"));
    d05readdates();
    const Context& c = ctx();
    EXPECT_EQ(c.d3birth, "15/06/1980");
    EXPECT_EQ(c.d3start, "01/03/2015");
    EXPECT_EQ(c.empage, 45);
    EXPECT_EQ(c.empservice, 10);
    EXPECT_EQ(c.dateschanged, "Y");
    // The database is asked directly, because the context alone would look right even if nothing
    // had been written.
    EXPECT_EQ(scalar(QStringLiteral("select D3BIRTH from QVDATES where D3COMP = 'ABC' and D3NUMBER = '    5'")).toString().trimmed(), "15/06/1980");
    EXPECT_EQ(scalar(QStringLiteral("select D3AGE from QVDATES where D3COMP = 'ABC' and D3NUMBER = '    5'")).toInt(), 45);
    EXPECT_EQ(scalar(QStringLiteral("select D3WORKED from QVDATES where D3COMP = 'ABC' and D3NUMBER = '    5'")).toInt(), 10);
    // The row was there, so the message of the missing row must not appear.
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

// The employee gets no dates row here. The read must create one, report it once and carry on with
// empty dates and age 0.
TEST_F(DatesRecord, MissingRowIsCreatedEmptyAndReported)
{
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    6"));
    position(QStringLiteral("    6"));
    d05readdates();
    EXPECT_EQ(dialogs->texts(), QStringList{kSomethingWrongWithRecord});
    EXPECT_TRUE(ctx().d3birth.isEmpty());
    EXPECT_EQ(ctx().empage, 0);
    // An ASSERT, because the emptiness check after it could also pass on a row that isn't there.
    // The coalesce calls in that check make NULL and empty text count alike.
    ASSERT_FALSE(datesRow(QStringLiteral("ABC"), QStringLiteral("    6")).isEmpty());
    // No made-up birth or start date was stored.
    EXPECT_TRUE(scalar(QStringLiteral("select coalesce(D3BIRTH, '') || coalesce(D3START, '') from QVDATES where D3COMP = "
                                      "'ABC' and D3NUMBER = '    6'"))
                    .toString()
                    .trimmed()
                    .isEmpty());
    // The second read finds the row and reports nothing.
    d05readdates();
    // The list keeps the texts of the whole test, so a size of 1 means that the second read added
    // none.
    EXPECT_EQ(dialogs->texts().size(), 1);
}

TEST_F(DatesRecord, StarterCheckReadsAnEmptyStartAsFullYear)
{
    // (see the employee-number tests for the starter check itself) an empty start date has no
    // service and no age, and never raises an error
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    7"));
    // The row exists and its dates are empty, which is a different case from the missing row
    // above.
    addDates(QStringLiteral("ABC"), QStringLiteral("    7"), QString(), QString());
    position(QStringLiteral("    7"));
    EXPECT_NO_THROW(d07yrsworked());
    EXPECT_EQ(ctx().empservice, 0);
    EXPECT_NO_THROW(d24yearendage());
    EXPECT_EQ(vars().yearendage, 0);
}

// From ten completed years the rate rises by 5 percent: 200 becomes 210. The start date 31/03/2014
// reaches ten years on 31/03/2024, so the two pay dates stand on either side of the limit.
TEST_F(DatesRecord, ClothingCouncilIncreaseFromTenYears)
{
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    8"));
    addDates(QStringLiteral("ABC"), QStringLiteral("    8"), QStringLiteral("01/01/1980"), QStringLiteral("31/03/2014"));
    position(QStringLiteral("    8"));
    Context& c = ctx();
    c.c2paydate = QStringLiteral("31/03/2024");
    c.grademinrate = 200;
    d88clothingnec();
    EXPECT_EQ(c.empservice, 10);
    EXPECT_NEAR(c.grademinrate, 210, 1e-9);
    c.c2paydate = QStringLiteral("30/03/2024");
    // The increase is made in grademinrate itself, so the rate is put back to 200. Left at 210,
    // the second call could not show that nine years leave it alone.
    c.grademinrate = 200;
    d88clothingnec();
    // The pay date alone has moved, by one day, and the service follows it: d88clothingnec works
    // out the years afresh at this call.
    EXPECT_EQ(c.empservice, 9);
    EXPECT_DOUBLE_EQ(c.grademinrate, 200);
}

TEST_F(DatesRecord, MedicalAidJoinDateTakesTheStartDate)
{
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    9"));
    // The row is inserted column by column because it needs a stop date for the medical aid and
    // must have no D3JOINMED. That gap is what d09readmeddates fills from D3START.
    insertRow(QStringLiteral("QVDATES"), {{"D3COMP", QStringLiteral("ABC")}, {"D3NUMBER", QStringLiteral("    9")},
                                          {"D3START", QStringLiteral("01/02/2020")}, {"D3STOPMED", QStringLiteral("01/06/2023")}});
    position(QStringLiteral("    9"));
    d09readmeddates();
    EXPECT_EQ(ctx().d3joinmed, "01/02/2020");
    EXPECT_EQ(ctx().d3stopmed, "01/06/2023");
    // The date taken over is stored as well as held in the context, so later readers of the row
    // see it too.
    EXPECT_EQ(scalar(QStringLiteral("select D3JOINMED from QVDATES where D3NUMBER = '    9'")).toString().trimmed(), "01/02/2020");
}

// d97movedates copies the end and start markers from the dates row to the master and pay-master
// rows. Company XYZ has an employee with the same number and the same month-first end date, so an
// update keyed by number alone would change its rows and be seen.
TEST_F(DatesRecord, StoredMarkersReachThisCompanysRowsOnly)
{
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   15"));
    addDates(QStringLiteral("ABC"), QStringLiteral("   15"), QStringLiteral("01/01/1980"), QStringLiteral("01/01/2010"),
             QStringLiteral("12/25/2023"));
    addEmployee(QStringLiteral("XYZ"), QStringLiteral("   15"));
    addDates(QStringLiteral("XYZ"), QStringLiteral("   15"), QStringLiteral("01/01/1980"), QStringLiteral("01/01/2010"),
             QStringLiteral("12/25/2023"));
    insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", QStringLiteral("XYZ")}, {"P5PPT", QStringLiteral("  1")},
                                            {"P5NUMBER", QStringLiteral("   15")}});
    // The rows of XYZ are kept as they are before the run and compared in full afterwards, so a
    // change in any of the columns read is caught.
    const QStringList otherMaster = masterRow(QStringLiteral("XYZ"), QStringLiteral("   15"));
    const QStringList otherDates = datesRow(QStringLiteral("XYZ"), QStringLiteral("   15"));
    const QStringList otherPay = pmasterRows(QStringLiteral("XYZ"));
    position(QStringLiteral("   15"));
    d97movedates();
    // A reference to the shared context and not a copy, so the check after the second run sees the
    // new values.
    const Context& c = ctx();
    EXPECT_EQ(c.m1exemp, "Q");   // left in 2023, before the last period end (29/02/2024)
    EXPECT_EQ(c.m1current, "N");
    // Counts the end date that was turned round, 12/25/2023 to 25/12/2023.
    EXPECT_EQ(c.enddatefixes, 1);
    EXPECT_EQ(scalar(QStringLiteral("select M1ENDYR from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   15'")).toInt(), 2023);
    // Day 359: 2023 has 334 days to the end of November, plus 25.
    EXPECT_EQ(scalar(QStringLiteral("select M1ENDDM from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   15'")).toInt(), 359);
    EXPECT_EQ(scalar(QStringLiteral("select M1STARTYR from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   15'")).toInt(), 2010);
    EXPECT_EQ(scalar(QStringLiteral("select P5ENDDM from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '   15'")).toInt(), 359);
    EXPECT_EQ(scalar(QStringLiteral("select P5EXEMP from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '   15'")).toString().trimmed(), "Q");
    EXPECT_EQ(scalar(QStringLiteral("select D3END from QVDATES where D3COMP = 'ABC' and D3NUMBER = '   15'")).toString().trimmed(), "25/12/2023");
    // D3LEFT gets the same letter as the exempt marker in the master and pay-master rows.
    EXPECT_EQ(scalar(QStringLiteral("select D3LEFT from QVDATES where D3COMP = 'ABC' and D3NUMBER = '   15'")).toString().trimmed(), "Q");
    EXPECT_EQ(masterRow(QStringLiteral("XYZ"), QStringLiteral("   15")), otherMaster);
    EXPECT_EQ(datesRow(QStringLiteral("XYZ"), QStringLiteral("   15")), otherDates);
    EXPECT_EQ(pmasterRows(QStringLiteral("XYZ")), otherPay);
    // A second run finds nothing to correct.
    d97movedates();
    // Still 1. A second correction would make it 2, and a counter cleared at the start of the run
    // would make it 0.
    EXPECT_EQ(c.enddatefixes, 1);
}

// The normalising of the dates read leaves the dates, the ages and every date field of the context
// as checking each date in turn with a05checkpaydate, then the ages and the write, leaves them.
TEST_F(DatesRecord, NormalisingEndsAsCheckingEachDateInTurn)
{
    // One set of stored dates as text. The fields stand in the order in which the dates are
    // checked, with the contract after the start because it may be taken from it.
    struct Case {
        const char* birth;
        const char* start;
        const char* contract;
        const char* end;
        const char* pension;
        const char* service;
    } cases[] = {
        {"15/06/1980", "01/03/2015", "01/03/2015", "", "01/03/2015", "01/03/2015"},   // all in the common form
        {"15/06/1980", "01/03/2015", "", "12/25/2024", "", ""},                       // month first, contract from the start
        {"15/06/80", "01/03/2015", "", "", "01/03/2015", "05/03/15"},                  // two-digit years
        {"15/06/1980", "01/03/2015", "abc", "", "", "31/02/2016"},                     // not a date between common ones
        {"15/06/1980", "01/03/2015", "01/04/2015", "x/y/z", "", ""},                   // not a date last
        {"15/06/1980", "", "", "", "", ""},                                           // no start: no service
        {"15-06-1980", "1-3-2015", "1/3/2015", "", "", ""},                            // dashes and short parts
        {" 15/06/1980", "01/03/2015 ", "//", "/  /", "  ", "03/13/2024"},             // blanks, empty masks, month 13
        {"", "01/03/2015", "", "31.12.2024", "", "01/03/2015"},                        // no birth date
        {"29/02/2000", "28/02/2025", "", "", "", "15/06/2025"},
    };
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   17"));
    // These dates occur in no row of the table, so a stored value from the table can only come
    // from a write made by the test.
    addDates(QStringLiteral("ABC"), QStringLiteral("   17"), QStringLiteral("01/01/1980"), QStringLiteral("01/01/2010"),
             QStringLiteral("30/11/2023"));
    position(QStringLiteral("   17"));
    Context& c = ctx();
    c.c2paydate = QStringLiteral("15/06/2025");
    // Puts the context into the same state before each of the two ways. The texts "before" and the
    // sevens are marks: a working field that one way writes and the other leaves alone then
    // differs in the comparison.
    auto load = [&](const Case& k) {
        c.d3birth = QString::fromLatin1(k.birth);
        c.d3start = QString::fromLatin1(k.start);
        c.d3contract = QString::fromLatin1(k.contract);
        c.d3end = QString::fromLatin1(k.end);
        c.d3startpension = QString::fromLatin1(k.pension);
        c.d3servicedate = QString::fromLatin1(k.service);
        c.dateschanged = QStringLiteral("N");
        c.datechanged = QStringLiteral("N");
        c.checkdate = QStringLiteral("before");
        c.datetext = QStringLiteral("before");
        c.day1 = c.month1 = c.year1 = c.day2 = c.month2 = c.year2 = 7;
        vars().datebefore = QStringLiteral("before");
        vars().yeartext2 = QStringLiteral("before");
    };
    // What counts as no date: nothing but blanks, or a mask without digits. "  /  /  " is trimmed
    // to "/  /", which is why that form is in the test.
    auto empty = [](const QString& d) {
        const QString t = d.trimmed();
        return t.isEmpty() || t == QLatin1String("//") || t == QLatin1String("/  /");
    };
    // The plain way, used as the measure for d06datefields. Its order matters, since the working
    // fields compared by state() keep what the later calls leave in them.
    auto eachInTurn = [&] {
        auto check = [&](QString& date) {
            // An empty mask is cleared without a call to a05checkpaydate and without setting
            // dateschanged, so "//" alone is no reason to write the row.
            if (empty(date)) {
                date.clear();
                return;
            }
            // The flag of a single date goes into its own variable. It can turn dateschanged to Y
            // but not back to N, so one changed date is enough even if the dates after it are in
            // the common form.
            QString out, changed;
            a05checkpaydate(date, out, changed);
            if (changed == QLatin1String("Y"))
                c.dateschanged = QStringLiteral("Y");
            date = out;
        };
        check(c.d3birth);
        check(c.d3start);
        // Comes after the check of the start, so the contract takes the normalised text. In the
        // last row the filled contract, 28/02/2025, is the one reason for dateschanged to become
        // Y.
        if (empty(c.d3contract) && !empty(c.d3start)) {
            c.d3contract = c.d3start;
            c.dateschanged = QStringLiteral("Y");
        }
        check(c.d3contract);
        check(c.d3end);
        check(c.d3startpension);
        check(c.d3servicedate);
        d20age(c.d3birth, c.empage);
        // Without a start date d20age is not called a second time. vars().ageyears then keeps the
        // age, 45 in the row without a start, where a call with an empty date would set it to 0.
        c.empservice = 0;
        if (!empty(c.d3start))
            d20age(c.d3start, c.empservice);
        if (c.dateschanged == QLatin1String("Y"))
            d10writedates();
    };
    // Takes the results and the working fields as text, so the two ways compare in one step and a
    // failure shows both lists.
    auto state = [&] {
        const SharedVars& v = vars();
        return QStringList{c.d3birth, c.d3start, c.d3contract, c.d3end, c.d3startpension, c.d3servicedate,
                           QString::number(c.empage), QString::number(c.empservice), c.dateschanged, c.datechanged,
                           c.checkdate, c.datetext, c.daytext, c.monthtext, c.yeartext4, c.earlier, c.foundflag,
                           QString::number(c.datereg),
                           QStringLiteral("%1/%2/%3").arg(c.day1).arg(c.month1).arg(c.year1),
                           QStringLiteral("%1/%2/%3").arg(c.day2).arg(c.month2).arg(c.year2),
                           v.datebefore, v.yeartext2, v.dateconverted, QString::number(v.ageyears)};
    };
    // While the write is held, d10writedates leaves it owed, and takeheldateswrite tells whether
    // one is. The two ways can so be compared on whether they ask for a write.
    holddateswrite(true);
    for (const Case& k : cases) {
        load(k);
        eachInTurn();
        const QStringList expected = state();
        // Taken before the second way starts, so that a write owed by the first is not counted for
        // d06datefields.
        const bool expectedOwed = takeheldateswrite();
        load(k);
        d06datefields();
        EXPECT_EQ(state(), expected) << k.birth << " " << k.start << " " << k.contract << " " << k.end;
        EXPECT_EQ(takeheldateswrite(), expectedOwed) << k.birth;
    }
    // Writes go through again from here, as the last check reads the stored row.
    holddateswrite(false);
    // The common form is taken as it is; a date in another form is written back normalised.
    load(cases[0]);
    d06datefields();
    EXPECT_EQ(c.d3birth, "15/06/1980");
    EXPECT_EQ(c.dateschanged, "N");
    EXPECT_EQ(c.checkdate, "01/03/2015");
    // The row with dashes and short parts, chosen because its birth and start dates both need
    // normalising.
    load(cases[6]);
    d06datefields();
    EXPECT_EQ(c.d3birth, "15/06/1980");
    EXPECT_EQ(c.d3start, "01/03/2015");
    EXPECT_EQ(c.dateschanged, "Y");
    // The row began with 01/01/2010, so this value shows that the write reached the database.
    EXPECT_EQ(scalar(QStringLiteral("select D3START from QVDATES where D3COMP = 'ABC' and D3NUMBER = '   17'")).toString().trimmed(),
              "01/03/2015");
}

// d27checkenddate reports through two fields of the context, the mark X in willprint and the text
// in msgtext. The employee number keeps its leading blanks in the text, hence the wide gap before
// 16.
TEST_F(DatesRecord, EndDateOfAnEarlierYearIsReported)
{
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   16"));
    addDates(QStringLiteral("ABC"), QStringLiteral("   16"), QStringLiteral("01/01/1980"), QStringLiteral("01/01/2010"),
             QStringLiteral("30/11/2023"));
    position(QStringLiteral("   16"));
    d27checkenddate();
    EXPECT_EQ(ctx().willprint, "X");
    EXPECT_EQ(ctx().msgtext, "Termination Date 30/11/2023 for Employee Number    16 is Invalid - Please Correct in Personal Details");
}

} // namespace
