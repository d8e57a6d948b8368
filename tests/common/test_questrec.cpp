// The settings record loader: row creation, defaults, normalisation, write-backs, backup counters.
#include "loaderfixture.h"

#include "common/questrec.h"

using h6test::LoaderTest;
using qv::ctx;

namespace {

// Checks a33rdquest, which loads a company's QVQUEST row into the context, creates the row if it
// is missing, normalises the values and writes a few of them back. SetUp opens the database placed
// for ABC and fills the context fields that the tests start from, such as year, currency mode,
// sector and today's date. A test then adds a bare row, sets the columns its rule needs, loads,
// and compares the context with stored(), which tells values changed in memory from values written
// back. The last test covers routines that read and reset the backup counters and set a mark in
// the same row.
class QuestRec : public LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectFile(placeDatabase("ABC"));
        addCompany("ABC");
        auto& c = ctx();
        c.c2comp = "ABC";
        c.c2taxyear = c.viewyear = 2025;
        c.c2sw = "S";
        c.p7flag122 = "N";
        c.p7sector = "Com";
        c.today = "01/04/2025";
    }

    // Sets the key columns only, so a load after it meets columns that no one has filled in. The
    // key has to match the one stored() reads.
    void addQuest() { sql("insert into QVQUEST (Q1COMP, Q1SEQ) values ('ABC', '0')"); }

    // A null column comes back as an empty string, so the tests cannot tell null from blank
    // through this method.
    QString stored(const QString& column)
    {
        return value(QStringLiteral("select %1 from QVQUEST where Q1COMP = 'ABC' and Q1SEQ = '0'").arg(column))
            .toString()
            .trimmed();
    }
};

TEST_F(QuestRec, MissingRowIsCreatedWithDefaultsWrittenBack)
{
    ctx().p7flag122 = "A";   // a missing row is made whatever the currency mode
    qv::a33rdquest();
    EXPECT_EQ(value("select count(*) from QVQUEST where Q1COMP = 'ABC' and Q1SEQ = '0'").toInt(), 1);
    EXPECT_EQ(stored("Q1FLAG1"), "N");
    EXPECT_EQ(stored("Q1OTIME1"), "1");
    EXPECT_EQ(stored("Q1OTIME2"), "2");
    EXPECT_EQ(ctx().q1otime1, 1);
    EXPECT_EQ(ctx().q1otime2, 2);
    // The flag tells that the row was not there when the load began, even though it exists by now.
    EXPECT_EQ(ctx().foundflag, "N");
}

TEST_F(QuestRec, OvertimeFactorsAndPensionSwitchAreStoredBack)
{
    addQuest();
    sql("update QVQUEST set Q1OTIME1 = 0, Q1OTIME2 = 0, Q1FLAG24 = 'Y'");
    qv::a33rdquest();
    EXPECT_EQ(stored("Q1OTIME1"), "1");
    EXPECT_EQ(stored("Q1OTIME2"), "2");
    EXPECT_EQ(stored("Q1FLAG24"), "Z");
    EXPECT_EQ(ctx().q1flag24, "Z");

    // A null Q1FLAG24 is defaulted in memory only, unlike the Y above, which was changed to Z in
    // the row as well. With Q1OTIME1 at 3 the 0 in Q1OTIME2 counts as a real entry and is kept.
    sql("update QVQUEST set Q1FLAG24 = null, Q1OTIME1 = 3, Q1OTIME2 = 0");
    qv::a33rdquest();
    EXPECT_EQ(ctx().q1flag24, "N");
    EXPECT_EQ(stored("Q1FLAG24"), "") << "an empty switch reads as N but stays empty";
    EXPECT_EQ(stored("Q1OTIME2"), "0") << "only both 0 are replaced";
}

TEST_F(QuestRec, PercentageInUsdIsHeldBetweenZeroAndHundred)
{
    addQuest();
    // Inside this loop the name stored is the value written, and it hides the fixture's method of
    // the same name. The result is therefore read from the context.
    for (auto [stored, expected] : {std::pair{150.0, 100.0}, {-5.0, 0.0}, {40.0, 40.0}}) {
        sql("update QVQUEST set Q1PCENTUSD = ?", {stored});
        qv::a33rdquest();
        EXPECT_DOUBLE_EQ(ctx().q1pcentusd, expected) << stored;
    }
}

TEST_F(QuestRec, MiningCompanyDefaults)
{
    addQuest();
    // The sector fields have to be set before the load, because the defaults are chosen while it
    // runs.
    ctx().p7sector = "Min";
    ctx().sectorgroup = true;
    qv::a33rdquest();
    EXPECT_EQ(ctx().q1flag58, "A");
    EXPECT_EQ(ctx().q1flag59, "A");
    EXPECT_EQ(ctx().q1flag61, "Y");
    EXPECT_EQ(ctx().q1flag25, "Y");
    EXPECT_DOUBLE_EQ(ctx().q1pcntsalary, 100);
}

TEST_F(QuestRec, ReportChoicesAndCodes)
{
    addQuest();
    sql("update QVQUEST set Q1REP2 = 'Y'");
    qv::a33rdquest();
    // The index is the number in the column name, so Q1REP2 arrives in entry 2. The unset entries
    // do not share one default: 1 and 3 become F, but 36 becomes N.
    EXPECT_EQ(ctx().reportchoice[1], "F");
    EXPECT_EQ(ctx().reportchoice[2], "Y");
    EXPECT_EQ(ctx().reportchoice[3], "F");
    EXPECT_EQ(ctx().reportchoice[36], "N");
    EXPECT_EQ(ctx().q1servallowcode, 91);
    EXPECT_EQ(ctx().q1servminecode, 91);
    EXPECT_EQ(ctx().q1compmedaid2, "None");
}

// Empty company medical-aid codes take the company's first and second societies; a stored code
// is kept; another company's societies are not this company's.
TEST_F(QuestRec, CompanyMedicalAidFromTheSocieties)
{
    // AAA sorts before ABC, so this society would come first if the load did not select by
    // company.
    sql("insert into QVMEDAID (M4COMP, M4MEDAID, M4NAME) values ('AAA', 'A', 'Theirs')");
    // P is inserted before M, yet M is expected as the first society: the order is a sorted one,
    // not the order of insertion.
    sql("insert into QVMEDAID (M4COMP, M4MEDAID, M4NAME) values ('ABC', 'P', 'Psmas')");
    sql("insert into QVMEDAID (M4COMP, M4MEDAID, M4NAME) values ('ABC', 'M', 'Cimas')");
    sql("insert into QVMSCHEME (M6COMP, M6MEDAID, M6SCHEME, M6DESC) values ('ABC', 'M', 'B', 'Plan B')");
    addQuest();
    qv::a33rdquest();
    EXPECT_EQ(ctx().q1compmedaid.trimmed(), "M");
    EXPECT_EQ(ctx().q1compmedaid2.trimmed(), "P");
    EXPECT_EQ(ctx().medaidinuse, "Y");
    // The scheme is the one on file for M, the society just chosen.
    EXPECT_EQ(ctx().m1mscheme, "B");

    sql("update QVQUEST set Q1COMPMEDAID = 'P', Q1COMPMEDAID2 = ''");
    // Only M is left for ABC. The stored P is kept although no society has that code any more, and
    // the second code becomes None because there is no second society.
    sql("delete from QVMEDAID where M4COMP = 'ABC' and M4MEDAID = 'P'");
    qv::a33rdquest();
    EXPECT_EQ(ctx().q1compmedaid.trimmed(), "P");
    EXPECT_EQ(ctx().q1compmedaid2, "None");
}

TEST_F(QuestRec, NormalisationRules)
{
    struct Case {
        const char* column;
        const char* storedValue;   // nullptr: empty
        const char* expected;
    };
    // Columns differ in what they accept and in their default. Q becomes N in q1flag10, Y in
    // q1flag9 and B in q1flag20, but is kept in q1flag17; a Y becomes Z in q1flag95 and N in
    // q1flag97. No column appears twice, so one load can serve the whole table.
    const Case cases[] = {
        {"q1flag10", "Q", "N"},     {"q1flag64", "Y", "Y"},      {"q1flag100", nullptr, "N"},
        {"q1flag9", "Q", "Y"},      {"q1flag91", "N", "N"},      {"q1flag40", nullptr, "Y"},
        {"q1flag16", nullptr, "N"}, {"q1flag17", "Q", "Q"},      {"q1flag33", nullptr, "Y"},
        {"q1flag20", "Q", "B"},     {"q1flag95", "Y", "Z"},      {"q1flag97", "Y", "N"},
        {"q1flag99", "A", "A"},     {"q1flag98", "G", "G"},      {"q1flag88", "W", "W"},
        {"q1flag28", nullptr, "U"}, {"q1flag45", nullptr, "S"},  {"q1flag56", "W", "S"},
        {"q1flag12", nullptr, "N"}, {"q1flag37", "Y", "N"},      {"q1flag77", "Y", "N"},
    };
    addQuest();
    // Cases with nullptr are skipped, which leaves their columns as addQuest made them.
    for (const auto& cs : cases)
        if (cs.storedValue)
            sql(QStringLiteral("update QVQUEST set %1 = ?").arg(cs.column), {QString::fromLatin1(cs.storedValue)});
    qv::a33rdquest();
    for (const auto& cs : cases)
        EXPECT_EQ(*qv::contextText(cs.column), QString::fromLatin1(cs.expected)) << cs.column;
    EXPECT_EQ(stored("Q1FLAG10"), "Q") << "normalised in memory only";
    EXPECT_EQ(ctx().p7flag75, "N");
}

// The percentage-of-net switch is the company's own: a stored "Y" reaches the context (the payslips,
// the summaries and the control totals print the net split by it), anything else is "N".
TEST_F(QuestRec, PercentageOfNetSwitchIsTheCompanys)
{
    addQuest();
    const std::pair<const char*, const char*> cases[] = {{"Y", "Y"}, {"N", "N"}, {"Q", "N"}, {nullptr, "N"}};
    for (const auto& [storedValue, expected] : cases) {
        // The null case binds a typed QVariant without a value, so the column is set to null and
        // not to some text.
        sql(QStringLiteral("update QVQUEST set Q1FLAG41 = ?"), {storedValue ? QVariant(QString::fromLatin1(storedValue)) : QVariant(QMetaType(QMetaType::QString))});
        // Three of the four cases expect N. Without this X, an N left from the round before would
        // pass even if the load never set the field.
        ctx().q1flag41 = QStringLiteral("X");
        qv::a33rdquest();
        EXPECT_EQ(ctx().q1flag41, QString::fromLatin1(expected)) << (storedValue ? storedValue : "empty");
    }
}

TEST_F(QuestRec, FinalFdsMarksAndUsers)
{
    addQuest();
    sql("update QVQUEST set Q1FLAG68 = 'Y', Q1FLAG70 = 'Z', Q1FLAG64 = 'Y'");
    qv::a33rdquest();
    EXPECT_EQ(ctx().finalfds1, "Y");
    EXPECT_EQ(ctx().finalfds2, "");
    // Of the columns set here only Q1FLAG70 holds Z, so this shows where the value comes from.
    EXPECT_EQ(ctx().finalfdsusd, "Z");
    EXPECT_TRUE(ctx().severalusers);
    EXPECT_FALSE(ctx().singleuser);
}

TEST_F(QuestRec, ColAllowanceCodeClashIsReported)
{
    addQuest();
    sql("update QVQUEST set Q1GCOLA = 12, Q1FLAG26 = 'Y'");
    // The same code 12 now stands in both places. It must be in the context before the load, which
    // is where the clash is found.
    ctx().p7acode2 = 12;
    qv::a33rdquest();
    EXPECT_TRUE(dialogs->saw("Please use a different code for the COL allowance"));
}

TEST_F(QuestRec, BackupCountersAndFdsReadyMark)
{
    qv::f373checkback();
    EXPECT_EQ(ctx().foundflag, "N");
    EXPECT_EQ(ctx().q1backmax, 10);
    qv::f377resetback();   // without the row nothing is written

    addQuest();
    // A stored maximum of 0 is treated like a missing one and read as 10, while the count of 7 is
    // taken as it stands.
    sql("update QVQUEST set Q1BACKCOUNT = 7, Q1BACKMAX = 0, Q1BACKFOLDER = 'F1'");
    qv::f373checkback();
    EXPECT_EQ(ctx().q1backcount, 7);
    EXPECT_EQ(ctx().q1backmax, 10);
    EXPECT_EQ(ctx().backupfolderused, "F1");

    // f377resetback stores the folder held in the context, so the caller has to set it first. The
    // date comes from the context's today and the time from the argument.
    ctx().backupfolderused = "F2";
    qv::f377resetback("10:11:12");
    EXPECT_EQ(stored("Q1BACKCOUNT"), "0");
    EXPECT_EQ(stored("Q1BACKTIME"), "10:11:12");
    EXPECT_EQ(stored("Q1BACKDATE"), "01/04/2025");
    EXPECT_EQ(stored("Q1BACKFOLDER"), "F2");

    // b421yesfdsready stores the semester number as the mark. The two calls after it write A and N
    // to the same column, so the last call decides.
    ctx().semester = 2;
    qv::b421yesfdsready();
    EXPECT_EQ(stored("Q1FLAG52"), "2");
    qv::b424setallready();
    EXPECT_EQ(stored("Q1FLAG52"), "A");
    qv::b422nofdsready();
    EXPECT_EQ(stored("Q1FLAG52"), "N");
}

} // namespace
