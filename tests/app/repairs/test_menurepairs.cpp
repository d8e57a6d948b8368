// The repairs run straight from the Sundry Options menu, each on a small company fixture: what
// they ask, what they change, and that another company's rows are left alone.
#include "app/menurepairs.h"
#include "app/qvmenuscr.h"
#include "menufixture.h"

#include <QLineEdit>
#include <QSqlQuery>

#include <functional>
#include <vector>

using qv::Answer;
using qv::ctx;

namespace {

// The repairs take no company argument and work on the current one, ABC. Most tests therefore set
// up XYZ with the same fault and check that it is still there afterwards.
class RepairTest : public MenuDbTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because sql() needs its database and the company has to be
        // there before any repair runs. The lock starts as 'N', which is free.
        MenuDbTest::SetUp();
        // The company row carries the major-run lock every repair takes.
        sql(QStringLiteral("insert into qvcompany (c2comp, c2poweron) values ('ABC', 'N')"));
    }
    // Numbers are five characters and pay points three, padded on the left. Leading blanks count
    // when SQL compares text, so a plain "1" would not match '    1'. An end day and year of 0
    // stand for an employee who has not left.
    void master(const char* comp, const char* number, const char* ppt, int enddm = 0, int endyr = 0, const char* absent = "N")
    {
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1enddm, m1endyr, m1absent) values (?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(comp), QString::fromLatin1(number), QString::fromLatin1(ppt), enddm, endyr, QString::fromLatin1(absent)});
    }
    // Takes the same arguments as master(), but the absent flag is empty unless given, so a test
    // about that flag has to pass it.
    void pmaster(const char* comp, const char* number, const char* ppt, int enddm = 0, int endyr = 0, const char* absent = "")
    {
        sql(QStringLiteral("insert into qvpmaster (p5comp, p5number, p5ppt, p5enddm, p5endyr, p5absent) values (?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(comp), QString::fromLatin1(number), QString::fromLatin1(ppt), enddm, endyr, QString::fromLatin1(absent)});
    }
    int pmasters(const char* comp) { return count(QStringLiteral("select count(*) from qvpmaster where p5comp = ?"), {QString::fromLatin1(comp)}); }
    // The column name is put into the statement text because SQL takes only values as parameters.
    // Nothing orders the rows, so this suits employees with a single pay-master row, as the tests
    // calling it have.
    QString pmasterField(const char* field, const char* comp, const char* number)
    {
        return value(QStringLiteral("select %1 from qvpmaster where p5comp = ? and p5number = ?").arg(QString::fromLatin1(field)),
                     {QString::fromLatin1(comp), QString::fromLatin1(number)})
            .toString()
            .trimmed();
    }
};

// ABC starts with three rows: employee 1 at his master's pay point 1, the same employee at 2, and
// the "No" row. Only the first may stay. XYZ has the same duplicate and keeps both its rows.
TEST_F(RepairTest, DeleteDuplicatePmasterKeepsTheMastersPayPointAndRemovesTheNoRow)
{
    master("ABC", "    1", "  1");
    pmaster("ABC", "    1", "  1");
    pmaster("ABC", "    1", "  2");
    pmaster("ABC", "No   ", "  1");
    master("XYZ", "    1", "  1");
    pmaster("XYZ", "    1", "  1");
    pmaster("XYZ", "    1", "  2");

    // The queued No is used up by the first run. The second run finds nothing queued and goes
    // ahead, a pattern many tests below rely on.
    dialogs->answer(Answer::No);
    qv::DeleteDuplicatePmaster();
    EXPECT_EQ(pmasters("ABC"), 3);

    qv::DeleteDuplicatePmaster();
    // mid(1) drops the question of the refused run, since the list was not cleared in between. The
    // count in the message is 1 although two rows go: the "No" row is not counted as a duplicate.
    EXPECT_EQ(dialogs->texts().mid(1), (QStringList{QStringLiteral("Are you sure you want to Remove Duplicates? "),
                                                    QStringLiteral("Found 1 duplicates."), QStringLiteral("Duplicates Removed Successfully!")}));
    EXPECT_EQ(pmasters("ABC"), 1);
    // Checks which row was kept, as a count of 1 would also be right if the row at pay point 2 had
    // survived.
    EXPECT_EQ(text(QStringLiteral("select p5ppt from qvpmaster where p5comp = 'ABC'")), QStringLiteral("  1"));
    EXPECT_EQ(pmasters("XYZ"), 2);

    // Nothing duplicated: says so, and still removes the "No" row.
    pmaster("ABC", "No   ", "  1");
    // Clearing first makes sure that the message found below comes from this run.
    dialogs->clear();
    qv::DeleteDuplicatePmaster();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("No Duplicates to Remove.")));
    EXPECT_EQ(pmasters("ABC"), 1);
}

// A pay-master row is mismatched when its company has no master with that number. ABC's employee 2
// is one and goes. XYZ's employee 3 is one too, but belongs to the other company and stays.
TEST_F(RepairTest, DeleteMismatchedEmployeesAsksAndRemovesOnlyThisCompanysOrphans)
{
    master("ABC", "    1", "  1");
    pmaster("ABC", "    1", "  1");
    pmaster("ABC", "    2", "  1");
    pmaster("XYZ", "    3", "  1");
    dialogs->answer(Answer::No);
    qv::DeleteMismatchedEmployees();
    EXPECT_EQ(dialogs->last(), QStringLiteral("Operation canceled. No employees were removed."));
    // Both rows are still there, so the answer is asked for before anything is deleted.
    EXPECT_EQ(pmasters("ABC"), 2);
    qv::DeleteMismatchedEmployees();
    EXPECT_EQ(dialogs->last(), QStringLiteral("1 mismatched employees removed successfully."));
    EXPECT_EQ(pmasters("ABC"), 1);
    EXPECT_EQ(pmasters("XYZ"), 1);
    // A third run on the mended data shows that the repair can be repeated: it finds nothing and
    // says so with a message of its own.
    qv::DeleteMismatchedEmployees();
    EXPECT_EQ(dialogs->last(), QStringLiteral("No mismatched employees were found or removed."));
}

// Employee 1 has no pay-master end date and takes 6 and 2024 from his master. Employee 2 has 3 and
// 2023, which differ from his master's but are not missing, so they stay.
TEST_F(RepairTest, MatchEndDatesFillsOnlyTheMissingPmasterDates)
{
    master("ABC", "    1", "  1", 6, 2024);
    pmaster("ABC", "    1", "  1", 0, 0);
    master("ABC", "    2", "  1", 6, 2024);
    pmaster("ABC", "    2", "  1", 3, 2023);
    master("XYZ", "    1", "  1", 6, 2024);
    pmaster("XYZ", "    1", "  1", 0, 0);
    dialogs->answer(Answer::No);
    qv::MatchEndDates();
    // Still 0 after the No. The same field is read again below, after the run that goes ahead.
    EXPECT_EQ(pmasterField("p5endyr", "ABC", "    1"), QStringLiteral("0"));
    qv::MatchEndDates();
    EXPECT_EQ(dialogs->last(), QStringLiteral("The Pmaster Dates should now be correct"));
    EXPECT_EQ(pmasterField("p5enddm", "ABC", "    1"), QStringLiteral("6"));
    EXPECT_EQ(pmasterField("p5endyr", "ABC", "    1"), QStringLiteral("2024"));
    EXPECT_EQ(pmasterField("p5endyr", "ABC", "    2"), QStringLiteral("2023"));
    EXPECT_EQ(pmasterField("p5endyr", "XYZ", "    1"), QStringLiteral("0"));
}

// A current employee's stale pay-master end date goes too: his master's zeros are copied.
TEST_F(RepairTest, ResetEndYearCopiesTheMastersEndDatesOntoEveryPmasterRow)
{
    // Two cases: employee 1's zeros become 5 and 2025, and employee 2's 4 and 2020 become zeros.
    // The second is where this repair differs from MatchEndDates, which leaves a date that is
    // already filled.
    master("ABC", "    1", "  1", 5, 2025);
    pmaster("ABC", "    1", "  1", 0, 0);
    master("ABC", "    2", "  1", 0, 0);
    pmaster("ABC", "    2", "  1", 4, 2020);
    master("XYZ", "    1", "  1", 5, 2025);
    pmaster("XYZ", "    1", "  1", 0, 0);
    qv::ResetEndYearItem();
    // The first text is the question, which shows that this item asks before it writes. Nothing is
    // queued here, so the run goes ahead.
    EXPECT_EQ(dialogs->texts().first(), QStringLiteral("Are you sure you want to Correct the End Dates ? "));
    EXPECT_EQ(pmasterField("p5endyr", "ABC", "    1"), QStringLiteral("2025"));
    EXPECT_EQ(pmasterField("p5enddm", "ABC", "    1"), QStringLiteral("5"));
    EXPECT_EQ(pmasterField("p5endyr", "ABC", "    2"), QStringLiteral("0"));
    EXPECT_EQ(pmasterField("p5enddm", "ABC", "    2"), QStringLiteral("0"));
    EXPECT_EQ(pmasterField("p5endyr", "XYZ", "    1"), QStringLiteral("0"));
}

// The master says pay point 7 while the rows below say 1 and 2, so any column that the repair sets
// is easy to tell from one it leaves alone.
TEST_F(RepairTest, SetAllPayPointsGivesEveryEmployeeRowTheMastersPayPoint)
{
    master("ABC", "    1", "  7");
    master("XYZ", "    1", "  7");
    // The repair's input in this fixture of bare rows: a period whose current pay point (1) is not
    // the master's (7), only the keys and pay-point columns the repair reads ...
    sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1currppt) values ('ABC', '    1', 2025, 1, '  1', '  1')"));
    // ... and the same in the second company (two companies in one file), left as it is.
    sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1currppt) values ('XYZ', '    1', 2025, 1, '  1', '  1')"));
    // The pay row has a single pay point column, which follows the master. The period row has two,
    // and only t1currppt does.
    sql(QStringLiteral("insert into qvmoney (m2comp, m2number, m2ppt) values ('ABC', '    1', '  2')"));
    QStringList tables;
    qv::RepairProgress p;
    // The repair reports the table it is working on through this function. Empty texts are
    // skipped, so the list holds only named tables.
    p.table = [&](const QString& t) {
        if (!t.isEmpty())
            tables << t;
    };
    dialogs->answer(Answer::No);
    qv::SetAllPayPoints(p);
    // No table was reported, so the question comes before the first step and not between steps.
    EXPECT_TRUE(tables.isEmpty());
    qv::SetAllPayPoints(p);
    EXPECT_EQ(dialogs->last(), QStringLiteral("Pay Point allocation complete"));
    // The current pay point follows the master; the pay point the row was paid at stays.
    EXPECT_EQ(text(QStringLiteral("select t1currppt from qvtran where t1comp = 'ABC'")), QStringLiteral("  7"));
    // t1ppt must stay 1: moving it with the master would rewrite where past pay was paid.
    EXPECT_EQ(text(QStringLiteral("select t1ppt from qvtran where t1comp = 'ABC'")), QStringLiteral("  1"));
    EXPECT_EQ(text(QStringLiteral("select m2ppt from qvmoney where m2comp = 'ABC'")), QStringLiteral("  7"));
    EXPECT_EQ(text(QStringLiteral("select t1currppt from qvtran where t1comp = 'XYZ'")), QStringLiteral("  1"));
    // QVTRAN has a row here, and QVP6 is given none by this test but is reported all the same, so
    // the progress follows the list of tables and not the rows found.
    EXPECT_TRUE(tables.contains(QStringLiteral("QVTRAN")));
    EXPECT_TRUE(tables.contains(QStringLiteral("QVP6")));
}

// The point is the transaction: the list of tables is handled as one piece of work, so a failure
// at a later table must also take back what the earlier ones got.
TEST_F(RepairTest, ARepairThatFailsPartWayChangesNothing)
{
    master("ABC", "    1", "  7");
    // The repair's input as above: a current pay point that is not the master's.
    sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1currppt) values ('ABC', '    1', 2025, 1, '  1')"));
    // A damaged table further down the list: its statement fails after QVTRAN was changed.
    sql(QStringLiteral("alter table qvpaye drop p2ppt"));
    qv::dm().ibquorin.forgetMeta();
    qv::SetAllPayPoints();
    // ASSERT is used because first() on the next line needs a non-empty list.
    ASSERT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Error).size(), 1);
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).first().startsWith(QStringLiteral("The correction was not made: ")));
    // The value is 1 again and not the master's 7, so the change already made to QVTRAN was rolled
    // back.
    EXPECT_EQ(text(QStringLiteral("select t1currppt from qvtran")), QStringLiteral("  1"));
}

// Employee 1 at pay point 5 is to go from the master, the pay-master and the period table.
// Employee 2 at pay point 1 stays, and so does XYZ's employee at its own pay point 5.
TEST_F(RepairTest, RemoveAPayPointAsksForThePayPointAndRemovesOnlyItsRowsInThisCompany)
{
    master("ABC", "    1", "  5");
    master("ABC", "    2", "  1");
    pmaster("ABC", "    1", "  5");
    master("XYZ", "    1", "  5");
    // The removal's input in this fixture of bare rows: a period of the pay point to remove, only the
    // keys and the pay-point column the removal reads.
    sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1currppt) values ('ABC', '    1', 2025, 1, '  5')"));

    // Cancelled input, then a No to the question: nothing goes.
    dialogs->answer(Answer::Cancel);
    // This Cancel closes the input box, so no pay point is given and the run ends there.
    qv::RemoveAPayPoint();
    dialogs->answerText(QStringLiteral("5"));
    // Two dialogs follow one another, so two answers are queued in that order: Yes accepts the
    // typed 5, and No then turns down the question.
    dialogs->answer(Answer::Yes);   // the input box
    dialogs->answer(Answer::No);
    qv::RemoveAPayPoint();
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC'")), 2);
    // The question shows the code without its padding, so the user sees what he typed.
    EXPECT_TRUE(dialogs->texts().last().contains(QStringLiteral("Pay Point: 5")));

    // Only the text is queued this time. The box and the question both go ahead without a queued
    // answer.
    dialogs->answerText(QStringLiteral("5"));
    qv::RemoveAPayPoint();
    EXPECT_EQ(dialogs->last(), QStringLiteral("Pay Point Removal complete"));
    // The one left is employee 2. The number typed was "5" and the stored code is '  5', so the
    // removal must have padded it before comparing.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC'")), 1);
    EXPECT_EQ(pmasters("ABC"), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvtran")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'XYZ'")), 1);
    // A typed code is brought into stored form: outer blanks dropped, then padded on the left to
    // three characters. " 12 " becomes " 12", just as "5" above had to become "  5".
    EXPECT_EQ(qv::payPointCode(QStringLiteral(" 12 ")), QStringLiteral(" 12"));
}

// Both companies have the same daily row, so the two counts at the end tell a delete limited to
// one company from one that empties the table.
TEST_F(RepairTest, EmptyDailyCostsDeletesThisCompanysMonthOnly)
{
    sql(QStringLiteral("insert into qvdaily (d2comp, d2number, d2cost, d2day, d2qty) values ('ABC', '    1', 'C1', 3, 8)"));
    sql(QStringLiteral("insert into qvdaily (d2comp, d2number, d2cost, d2day, d2qty) values ('XYZ', '    1', 'C1', 3, 8)"));
    dialogs->answer(Answer::No);
    qv::EmptyDailyCosts();
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvdaily")), 2);
    qv::EmptyDailyCosts();
    EXPECT_EQ(dialogs->last(), QStringLiteral("Are you sure you want to Empty the Daily Cost Table for the Month? "));
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvdaily where d2comp = 'ABC'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvdaily where d2comp = 'XYZ'")), 1);
}

TEST_F(RepairTest, ClearStoresUsageAsksAndClearsThisCompany)
{
    sql(QStringLiteral("insert into qvstore (s3comp, s3number) values ('ABC', '    1')"));
    sql(QStringLiteral("insert into qvstore (s3comp, s3number) values ('XYZ', '    1')"));
    dialogs->answer(Answer::No);
    qv::ClearStoresUsage();
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvstore")), 2);
    qv::ClearStoresUsage();
    EXPECT_EQ(dialogs->last(), QStringLiteral("Are you sure you want to Clear the Stores Usage File?"));
    // The count takes in both companies. It falls from 2 to 1, so one company's row was cleared
    // and the other's was not.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvstore")), 1);
}

// Both absent-flag items rewrite the pay-master flags from the masterfile's, so both ask first:
// No leaves every flag as it was, Yes makes the company's follow the master (another company's stay).
TEST_F(RepairTest, AbsentFlagFollowsTheMasterAfterItsQuestionInBothItems)
{
    // The two items have the same signature, so a plain function pointer is enough to run both
    // through the same checks.
    struct Item {
        const char* name;
        void (*run)(const qv::RepairProgress&);
        const char* question;
    };
    const Item items[] = {
        {"Correct Absent Flag", &qv::CorrectAbsentFlag, "Are you sure you want to correct the Absent flag?"},
        {"Reset Absent Flag", &qv::ResetAbsentFlag, "Are you sure you want to reset the Absent flag?"},
    };
    // The flags disagree in both directions, Y over N for employee 1 and N over Y for employee 2.
    // A repair that only ever set the flag, or only ever cleared it, would fail on one of them.
    master("ABC", "    1", "  1", 0, 0, "Y");
    pmaster("ABC", "    1", "  1", 0, 0, "N");
    master("ABC", "    2", "  1", 0, 0, "N");
    pmaster("ABC", "    2", "  1", 0, 0, "Y");
    master("XYZ", "    1", "  1", 0, 0, "Y");
    pmaster("XYZ", "    1", "  1", 0, 0, "N");
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        // Puts the disagreement back for each item, as the first one has already mended the flags
        // when the second starts. There is no company in the condition, so XYZ's flag is reset to
        // N as well.
        sql(QStringLiteral("update qvpmaster set p5absent = 'N' where p5number = '    1'"));
        sql(QStringLiteral("update qvpmaster set p5absent = 'Y' where p5number = '    2'"));
        dialogs->clear();
        dialogs->answer(Answer::No);
        // An empty progress object is passed: the repair has to run without anyone listening to
        // its steps.
        item.run({});
        // The whole list is compared, so the question must be the only dialog. The same holds
        // after the Yes below: these items end without a closing message.
        EXPECT_EQ(dialogs->texts(), QStringList{QString::fromLatin1(item.question)});
        EXPECT_EQ(pmasterField("p5absent", "ABC", "    1"), QStringLiteral("N"));
        EXPECT_EQ(pmasterField("p5absent", "ABC", "    2"), QStringLiteral("Y"));
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        item.run({});
        EXPECT_EQ(dialogs->texts(), QStringList{QString::fromLatin1(item.question)});
        EXPECT_EQ(pmasterField("p5absent", "ABC", "    1"), QStringLiteral("Y"));
        EXPECT_EQ(pmasterField("p5absent", "ABC", "    2"), QStringLiteral("N"));
        // XYZ's master says Y, so a repair that ignored the company would have made this Y.
        EXPECT_EQ(pmasterField("p5absent", "XYZ", "    1"), QStringLiteral("N"));
    }
}

// Only an end day holding the year before the viewed one, of an employee paid in the viewed year,
// is mended (to day 1); the end year step then finds nothing. A current employee paid this year
// is not ended.
TEST_F(RepairTest, CheckEndDatesMendsAYearWrittenIntoTheEndDayOfEmployeesPaidInTheViewedYear)
{
    // The viewed year decides which end days count as damage: with 2025 it is a day of 2024, the
    // year before. It has to be set before the repair is called.
    ctx().viewyear = 2025;
    master("ABC", "    1", "  1", 2024, 0);
    pmaster("ABC", "    1", "  1", 2024, 0);
    master("ABC", "    2", "  1", 0, 0);      // current, paid this year
    pmaster("ABC", "    2", "  1", 0, 0);
    master("ABC", "    3", "  1", 2024, 0);   // no pay this year
    master("XYZ", "    1", "  1", 2024, 0);
    // Gives employees 1 and 2 of both companies a period in 2025. Employee 3 gets none, and that
    // alone is why his day of 2024 is left as it is.
    for (const char* c : {"ABC", "XYZ"})
        for (const char* n : {"    1", "    2"})
            // Bare rows saying who was paid in 2025 (the only columns the repair reads), beside
            // masters whose end day holds a year: the damage the repair mends, which no screen saves.
            sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period) values (?, ?, 2025, 1)"),
                {QString::fromLatin1(c), QString::fromLatin1(n)});
    QStringList steps;
    qv::RepairProgress p;
    p.table = [&](const QString& t) {
        if (!t.isEmpty())
            steps << t;
    };
    qv::CheckEndDates(p);
    // The number of steps is part of what is checked, so adding or removing a step in the repair
    // means changing this 4.
    EXPECT_EQ(steps.size(), 4);
    EXPECT_EQ(steps.first(), QStringLiteral("Updating m1enddm in Qvmaster Table"));
    EXPECT_EQ(dialogs->last(), QStringLiteral("The Masterfile Dates should now be correct"));
    // Reads day and year in one text, so employee 1 goes from "2024/0" to "1/0". Both columns must
    // be filled, as a null in either would make the whole text null.
    auto masterEnd = [&](const char* c, const char* n) {
        return text(QStringLiteral("select m1enddm || '/' || m1endyr from qvmaster where m1comp = ? and m1number = ?"),
                    {QString::fromLatin1(c), QString::fromLatin1(n)});
    };
    // Only the day is mended. The year stays 0 because the day is already 1 when the year step
    // looks for a wrongly placed year.
    EXPECT_EQ(masterEnd("ABC", "    1"), QStringLiteral("1/0"));
    EXPECT_EQ(pmasterField("p5enddm", "ABC", "    1"), QStringLiteral("1"));
    EXPECT_EQ(pmasterField("p5endyr", "ABC", "    1"), QStringLiteral("0"));
    // Being paid in the viewed year is not enough: this day is 0 and not 2024, so nothing is
    // written and he stays current.
    EXPECT_EQ(masterEnd("ABC", "    2"), QStringLiteral("0/0"));
    EXPECT_EQ(pmasterField("p5endyr", "ABC", "    2"), QStringLiteral("0"));
    EXPECT_EQ(masterEnd("ABC", "    3"), QStringLiteral("2024/0"));
    EXPECT_EQ(masterEnd("XYZ", "    1"), QStringLiteral("2024/0"));

    // A year without pay changes nothing.
    ctx().viewyear = 2026;
    // 2025 is now the year before the viewed one, so the day would qualify, but nobody has a
    // period in 2026 and the employee is left alone.
    master("ABC", "    4", "  1", 2025, 0);
    qv::CheckEndDates(p);
    EXPECT_EQ(masterEnd("ABC", "    4"), QStringLiteral("2025/0"));
}

TEST_F(RepairTest, CheckSemesterValuesRewritesTheSemestersOf2023FromTheCalendar)
{
    // The counter row reaches period 1 of 2023 and the calendar gives that period semester 2,
    // while the period row below says 1. The repair has to bring the row into line with the
    // calendar.
    sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period) values ('ABC', 'zzzzzz', 2023, 1)"));
    sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3sem) values ('ABC', 2023, 1, '2')"));
    // The repair's input: a period of 2023 (a year this fixture's company never paid) holding the
    // wrong semester, which the repair rewrites from the calendar ...
    sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1sem) values ('ABC', '    1', 2023, 1, '1')"));
    // ... and the same in the second company (two companies in one file), left as it is.
    sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1sem) values ('XYZ', '    1', 2023, 1, '1')"));
    // This question is turned down with Cancel and not with No, unlike most repairs here.
    dialogs->answer(Answer::Cancel);
    qv::CheckSemesterValues();
    EXPECT_EQ(value(QStringLiteral("select t1sem from qvtran where t1comp = 'ABC'")).toString(), QStringLiteral("1"));
    qv::CheckSemesterValues();
    EXPECT_EQ(value(QStringLiteral("select t1sem from qvtran where t1comp = 'ABC'")).toString(), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("select t1sem from qvtran where t1comp = 'XYZ'")).toString(), QStringLiteral("1"));
}

// The flag has to go from N to Y, and only in the run that is not refused. The table holds this
// one row, so the select needs no condition.
TEST_F(RepairTest, ResetSalgenMarksPayGeneratedOnlyAfterYes)
{
    sql(QStringLiteral("insert into qvparam (p7comp, p7flag87) values ('ABC', 'N')"));
    dialogs->answer(Answer::No);
    qv::ResetSalgen();
    EXPECT_EQ(value(QStringLiteral("select p7flag87 from qvparam")).toString(), QStringLiteral("N"));
    qv::ResetSalgen();
    EXPECT_EQ(dialogs->last(), QStringLiteral("Are you sure you want to Reset the Pay Generation Flag?"));
    EXPECT_EQ(value(QStringLiteral("select p7flag87 from qvparam")).toString(), QStringLiteral("Y"));
}

TEST_F(RepairTest, AddAndSubtractOneChangeTheNumberOfPayUpdatesAfterTheQuestion)
{
    // The number of pay updates is not a stored figure but the number of counter rows with cost
    // 'zzzzzz' in the tax year. Adding one inserts a row and subtracting one deletes a row.
    auto updates = [&] {
        return count(QStringLiteral("select count(*) from qvcntr where c8comp = 'ABC' and c8cost = 'zzzzzz' and c8taxyear = 2025"));
    };
    // The pay date lies in 2025, the tax year that updates() counts.
    ctx().c2paydate = QStringLiteral("25/01/2025");
    dialogs->answer(Answer::No);
    qv::AddOneToPeriod();
    EXPECT_EQ(updates(), 0);
    qv::AddOneToPeriod();
    // The second call shows that the count is read afresh: it asks about going from 1 to 2, not
    // from 0 to 1 again.
    qv::AddOneToPeriod();
    EXPECT_EQ(updates(), 2);
    EXPECT_EQ(dialogs->last(), QStringLiteral("Are you sure you want to change the Number of Pay Updates from 1 to 2? "));
    qv::SubtractOneFromPeriod();
    EXPECT_EQ(updates(), 1);
    // With two rows, periods 1 and 2, the highest must be the one that goes. If period 1 were
    // deleted the count would still be 1, but the maximum would be 2.
    EXPECT_EQ(value(QStringLiteral("select max(c8period) from qvcntr where c8comp = 'ABC'")).toInt(), 1);
    // Down to none, and no further: below 0 is refused without a question.
    qv::SubtractOneFromPeriod();
    EXPECT_EQ(dialogs->last(), QStringLiteral("Are you sure you want to change the Number of Pay Updates from 1 to 0? "));
    EXPECT_EQ(updates(), 0);
    // Cleared so that the list below can show the refusal as the only dialog, with no question
    // before it.
    dialogs->clear();
    qv::SubtractOneFromPeriod();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("The Number of Pay Updates is 0: it cannot be lowered")});
    EXPECT_EQ(updates(), 0);
    // The count kept in the context has to follow the rows down to 0.
    EXPECT_EQ(ctx().yearupdates, 0);
}

TEST_F(RepairTest, CheckDatabaseVersionRunsTheCheckInRepairModeOnlyAfterOk)
{
    QStringList modes;
    // auto makes a copy and not a reference, so the hooks can be put back at the end. The checks
    // in this test are all EXPECTs, which do not leave early and so cannot skip that line.
    auto saved = qv::repairHooks();
    // Stands in for the real check and records the mode at the moment it is called. Reading the
    // mode after the repair would not show what the check itself saw.
    qv::repairHooks().b01version = [&] { modes << ctx().dbcheckmode; };
    dialogs->answer(Answer::Cancel);
    qv::CheckDatabaseVersion();
    // An empty list means the check was not started at all after Cancel.
    EXPECT_TRUE(modes.isEmpty());
    qv::CheckDatabaseVersion();
    // Exactly one entry, "M", so the check ran once and the mode was already set by then.
    EXPECT_EQ(modes, QStringList{QStringLiteral("M")});
    EXPECT_EQ(dialogs->last(), QStringLiteral("Database check complete"));
    // The list was not cleared, so this first text comes from the cancelled run: the explanation
    // is given before the user can decide.
    EXPECT_EQ(dialogs->texts().first(),
              QStringLiteral("This option should recreate any fields that are giving an error  stating that a fields is missing"));
    // The hooks are shared by the whole program, so a lambda left here would keep a reference to
    // the local list after the test has ended.
    qv::repairHooks() = saved;
}

TEST_F(RepairTest, RepairItemsRunFromTheMenuWithItsProgressLabels)
{
    // The hooks are copied and then emptied before the menu is built, so that it does not need
    // parameter, calendar or pay-state rows that this small fixture does not have.
    auto saved = qv::menuHooks();
    qv::menuHooks().readParameters = [] {};
    qv::menuHooks().readCalendar = [] {};
    qv::menuHooks().currencyCaption = [] {};
    qv::menuHooks().readPayState = [] {};
    {
        // The menu lives in a block of its own, so it is destroyed before the hooks are put back.
        qv::Tqvmenu menu;
        master("ABC", "    1", "  4");
        sql(QStringLiteral("insert into qvmoney (m2comp, m2number, m2ppt) values ('ABC', '    1', '  2')"));
        // Goes through the menu item instead of calling the repair, so this also checks that the
        // caption is wired to the right function.
        menu.click(QStringLiteral("Sundry Options|On Advisement from Brelcove|Set All Pay Points"));
        EXPECT_EQ(text(QStringLiteral("select m2ppt from qvmoney")), QStringLiteral("  4"));
        // isVisibleTo tells whether the label would show if the menu were on screen. isVisible
        // would say no here whatever the label's own state, since the menu is not shown.
        EXPECT_FALSE(menu.edttable->isVisibleTo(&menu));
        EXPECT_EQ(menu.edttable->text(), QString());
    }
    qv::menuHooks() = saved;
}

// ---- every repair of the menu is one locked run -----------------------------------------------

// One menu repair: the rows it is given, a trigger that refuses its last write, and how it is run
// (answering its questions Yes).
struct MenuRun {
    // Also becomes the last part of the test's name, so it has to be unique in the table and made
    // of letters, digits and underscores only.
    const char* name;
    // Run in order before the repair. The rows must give it something to mend, as the lock test
    // expects the data to differ afterwards.
    std::vector<const char*> seed;
    // A trigger that raises the exception "refused", which the test creates first. Its condition
    // lets earlier writes through where the repair has several, so that there is something to roll
    // back.
    const char* refuse;
    // Takes the scripted dialogs because a repair with an input box needs its text queued. The
    // others ignore the argument.
    std::function<void(qv::ScriptedDialogs&)> run;
};

// GoogleTest finds this through the namespace of MenuRun, so it has to stay in the same one.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const MenuRun& r, std::ostream* os) { *os << r.name; }

// A new menu repair gets both tests below by adding an entry here. If it changes a table that
// rows() does not read, that table has to be added there too, or the comparisons would miss it.
const MenuRun kMenuRuns[] = {
    {"MatchEndDates",
     {"insert into qvmaster (m1comp, m1number, m1ppt, m1enddm, m1endyr) values ('ABC', '    1', '  1', 6, 2024)",
      "insert into qvpmaster (p5comp, p5number, p5ppt, p5enddm, p5endyr) values ('ABC', '    1', '  1', 0, 0)"},
     "create trigger refuse for qvpmaster before update as begin if (new.p5endyr <> old.p5endyr) then exception refused; end",
     [](qv::ScriptedDialogs&) { qv::MatchEndDates(); }},
    {"ResetEndYear",
     {"insert into qvmaster (m1comp, m1number, m1ppt, m1enddm, m1endyr) values ('ABC', '    1', '  1', 6, 2024)",
      "insert into qvmaster (m1comp, m1number, m1ppt, m1enddm, m1endyr) values ('ABC', '    2', '  1', 7, 2024)",
      "insert into qvpmaster (p5comp, p5number, p5ppt, p5enddm, p5endyr) values ('ABC', '    1', '  1', 0, 0)",
      "insert into qvpmaster (p5comp, p5number, p5ppt, p5enddm, p5endyr) values ('ABC', '    2', '  1', 0, 0)"},
     "create trigger refuse for qvpmaster before update as begin if (new.p5number = '    2') then exception refused; end",
     [](qv::ScriptedDialogs&) { qv::ResetEndYearItem(); }},
    {"CheckEndDates",
     {"insert into qvmaster (m1comp, m1number, m1ppt, m1enddm, m1endyr) values ('ABC', '    1', '  1', 2024, 0)",
      "insert into qvpmaster (p5comp, p5number, p5ppt, p5enddm, p5endyr) values ('ABC', '    1', '  1', 2024, 0)",
      // a bare row saying he was paid in 2025, beside the damaged end day the repair mends
      "insert into qvtran (t1comp, t1number, t1year, t1period) values ('ABC', '    1', 2025, 1)"},
     // the third step: the first has written by then
     "create trigger refuse for qvpmaster before update as begin exception refused; end",
     [](qv::ScriptedDialogs&) { qv::CheckEndDates(); }},
    {"SetAllPayPoints",
     {"insert into qvmaster (m1comp, m1number, m1ppt) values ('ABC', '    1', '  7')",
      // the repair's input: a current pay point that is not the master's
      "insert into qvtran (t1comp, t1number, t1year, t1period, t1currppt) values ('ABC', '    1', 2025, 1, '  1')",
      "insert into qvmoney (m2comp, m2number, m2ppt) values ('ABC', '    1', '  2')"},
     "create trigger refuse for qvmoney before update as begin exception refused; end",
     [](qv::ScriptedDialogs&) { qv::SetAllPayPoints(); }},
    {"RemoveAPayPoint",
     {"insert into qvmaster (m1comp, m1number, m1ppt) values ('ABC', '    1', '  5')",
      "insert into qvpmaster (p5comp, p5number, p5ppt) values ('ABC', '    1', '  5')",
      // the removal's input: a bare period of the pay point to remove
      "insert into qvtran (t1comp, t1number, t1year, t1period, t1currppt) values ('ABC', '    1', 2025, 1, '  5')"},
     "create trigger refuse for qvtran before delete as begin exception refused; end",
     [](qv::ScriptedDialogs& d) {
         // The text has to be queued before the call, as the input box is the first thing the
         // removal shows. The 5 matches the pay point '  5' of the rows above.
         d.answerText(QStringLiteral("5"));
         qv::RemoveAPayPoint();
     }},
    {"DeleteDuplicatePmaster",
     {"insert into qvmaster (m1comp, m1number, m1ppt) values ('ABC', '    1', '  1')",
      "insert into qvpmaster (p5comp, p5number, p5ppt) values ('ABC', '    1', '  1')",
      "insert into qvpmaster (p5comp, p5number, p5ppt) values ('ABC', '    1', '  2')",
      "insert into qvpmaster (p5comp, p5number, p5ppt) values ('ABC', 'No   ', '  1')"},
     // the "No" row goes after the duplicates
     "create trigger refuse for qvpmaster before delete as begin if (old.p5number = 'No   ') then exception refused; end",
     [](qv::ScriptedDialogs&) { qv::DeleteDuplicatePmaster(); }},
    {"DeleteMismatchedEmployees",
     {"insert into qvmaster (m1comp, m1number, m1ppt) values ('ABC', '    1', '  1')",
      "insert into qvpmaster (p5comp, p5number, p5ppt) values ('ABC', '    1', '  1')",
      "insert into qvpmaster (p5comp, p5number, p5ppt) values ('ABC', '    2', '  1')"},
     "create trigger refuse for qvpmaster before delete as begin exception refused; end",
     [](qv::ScriptedDialogs&) { qv::DeleteMismatchedEmployees(); }},
    {"CheckSemesterValues",
     {"insert into qvcntr (c8comp, c8cost, c8taxyear, c8period) values ('ABC', 'zzzzzz', 2023, 2)",
      "insert into qvcodates (c3comp, c3year, c3period, c3sem) values ('ABC', 2023, 1, '2')",
      "insert into qvcodates (c3comp, c3year, c3period, c3sem) values ('ABC', 2023, 2, '2')",
      // the repair's input: periods of 2023 holding the wrong semester
      "insert into qvtran (t1comp, t1number, t1year, t1period, t1sem) values ('ABC', '    1', 2023, 1, '1')",
      // (the second of them)
      "insert into qvtran (t1comp, t1number, t1year, t1period, t1sem) values ('ABC', '    1', 2023, 2, '1')"},
     "create trigger refuse for qvtran before update as begin if (new.t1period = 2) then exception refused; end",
     [](qv::ScriptedDialogs&) { qv::CheckSemesterValues(); }},
    {"n492fixduplicates",
     {"insert into qvmaster (m1comp, m1number, m1ppt) values ('ABC', '    1', '  1')",
      "insert into qvpmaster (p5comp, p5number, p5ppt) values ('ABC', '    1', '  1')",
      "insert into qvpmaster (p5comp, p5number, p5ppt) values ('ABC', '    1', '  2')",
      "insert into qvpmaster (p5comp, p5number, p5ppt) values ('ABC', '    1', '  3')"},
     "create trigger refuse for qvpmaster before delete as begin if (old.p5ppt = '  3') then exception refused; end",
     [](qv::ScriptedDialogs&) { qv::n492fixduplicates(); }},
};

// Builds on RepairTest for the company row and helpers, and takes the repair from the table. Both
// tests compare rows() before and after the run, so neither needs to know what a repair does.
class MenuRunLock : public RepairTest, public ::testing::WithParamInterface<MenuRun> {
protected:
    void SetUp() override
    {
        // Must come first: it opens the database and adds ABC's company row with the lock free,
        // which the seeds and the runs need.
        RepairTest::SetUp();
        // CheckEndDates needs this: its seeded end day is 2024, which counts as damage only when
        // the viewed year is 2025.
        ctx().viewyear = 2025;
        for (const char* statement : GetParam().seed) sql(QString::fromLatin1(statement));
        // Another company's rows of the same shapes, which no run may touch.
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt) values ('XYZ', '    1', '  5')"));
        // Chosen to tempt the repairs: this row's pay point 2 is not its master's 5, employee 2 in
        // the next row has no master, and pay point 5 is the one RemoveAPayPoint removes.
        sql(QStringLiteral("insert into qvpmaster (p5comp, p5number, p5ppt) values ('XYZ', '    1', '  2')"));
        sql(QStringLiteral("insert into qvpmaster (p5comp, p5number, p5ppt) values ('XYZ', '    2', '  5')"));
    }
    // Every row the runs can change, as text.
    QStringList rows()
    {
        // Each text begins with a letter for its table and then the company, as in "PXYZ    1
        // 20/0" for employee 1 at pay point 2 with no end date. The lock test cuts the company out
        // at that place.
        QStringList out;
        // coalesce is needed because the seeds leave many columns null, and joining a null would
        // turn the whole row into null, hiding any change in it.
        for (const char* q :
             {"select 'M' || m1comp || m1number || m1ppt || coalesce(m1enddm, 0) || '/' || coalesce(m1endyr, 0) from qvmaster",
              "select 'P' || p5comp || p5number || p5ppt || coalesce(p5enddm, 0) || '/' || coalesce(p5endyr, 0) from qvpmaster",
              "select 'T' || t1comp || t1number || t1year || t1period || coalesce(t1ppt, '') || coalesce(t1currppt, '') || coalesce(t1sem, '') from qvtran",
              "select 'Y' || m2comp || m2number || m2ppt from qvmoney"}) {
            QSqlQuery query = qv::dm().ibquorin.exec(QString::fromLatin1(q));
            while (query.next()) out << query.value(0).toString();
        }
        // The selects have no order by, and a run may change the order in which rows come back.
        // Sorting leaves only real differences.
        out.sort();
        return out;
    }
    QString lock() { return text(QStringLiteral("select c2poweron from qvcompany where c2comp = 'ABC'")); }
};

// Refused while another run holds the lock, with nothing changed and nothing said after the
// refusal; run after its release, which it leaves released.
TEST_P(MenuRunLock, RefusedWhileTheLockIsHeldAndRunAfterItsRelease)
{
    const QStringList before = rows();
    // Plays the part of another run by setting the lock directly in the company row.
    sql(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
    ctx().accesslevel = QStringLiteral("N");   // no override to offer
    GetParam().run(*dialogs);
    // Only the last dialog is compared, since a repair may put its question before it tries the
    // lock.
    EXPECT_EQ(dialogs->last(), QStringLiteral("This is not permitted as a Major program is being run."))
        << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(rows(), before);
    // The lock belongs to the other run, so a refused repair must not release it on its way out.
    EXPECT_EQ(lock(), QStringLiteral("Y"));

    sql(QStringLiteral("update qvcompany set c2poweron = 'N' where c2comp = 'ABC'"));
    // The access level is put back to Y after the refusal, so the second run starts with the
    // ordinary rights.
    ctx().accesslevel = QStringLiteral("Y");
    // Removes the refusal from the list before the run that is meant to succeed.
    dialogs->clear();
    GetParam().run(*dialogs);
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList after = rows();
    // Proves that the seeds gave the repair some work. If they did not, the unchanged rows after
    // the refusal above would mean nothing.
    EXPECT_NE(after, before);
    // Skips the table letter and takes the three characters of the company. ABC's rows are left
    // out, as they are expected to change.
    for (const QString& row : before)
        if (row.mid(1, 3) == QLatin1String("XYZ")) {
            EXPECT_TRUE(after.contains(row)) << row.toStdString();
        }
    // A finished run has to give the lock back, or the next major run would be refused.
    EXPECT_EQ(lock(), QStringLiteral("N"));
}

// A database that refuses the run's last write: every row as before, the failure shown once and
// nothing after it.
TEST_P(MenuRunLock, ARefusedLastWriteKeepsEveryRowAndIsReportedOnce)
{
    // Created before the trigger, which names it.
    sql(QStringLiteral("create exception refused 'refused'"));
    sql(QString::fromLatin1(GetParam().refuse));
    // Taken after the seeds and the trigger are in place, so any difference later comes from the
    // run itself.
    const QStringList before = rows();
    GetParam().run(*dialogs);
    const QStringList errors = dialogs->texts(qv::ScriptedDialogs::Kind::Error);
    // ASSERT stops the test here when there is no error, as first() below needs one.
    ASSERT_EQ(errors.size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("The correction was not made: "))) << errors.first().toStdString();
    // The error is also the last dialog, so no message of success follows a failed run.
    EXPECT_EQ(dialogs->last(), errors.first()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(rows(), before);
    // The lock must come free after a failure as well. Otherwise one refused write would block
    // later major runs.
    EXPECT_EQ(lock(), QStringLiteral("N"));
}

// Runs both tests for the nine entries, eighteen cases in all, and names each after its repair so
// that a failure or a test filter points straight at it.
INSTANTIATE_TEST_SUITE_P(MenuRepairs, MenuRunLock, ::testing::ValuesIn(kMenuRuns),
                         [](const ::testing::TestParamInfo<MenuRun>& info) { return std::string(info.param.name); });

} // namespace
