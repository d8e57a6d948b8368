// The start-up load of the company context on a real company database.
#include "loaderfixture.h"

#include "common/codereads.h"
#include "common/paystate.h"
#include "common/startup.h"

using h6test::LoaderTest;
using qv::ctx;

namespace {

// Starts each test with company ABC connected and chosen, but not loaded. A test first changes
// stored rows or context values and then calls the load itself.
class Startup : public LoaderTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the database, then the code, by which the load finds
        // its company row.
        LoaderTest::SetUp();
        connectAbcTraders();
        ctx().c2comp = "ABC";
    }

    QVariant companyValue(const QString& column)
    {
        // Reads the stored row and not the context, so a test can tell a correction made in memory
        // from one written back. A column name cannot be bound as a value, so it is put into the
        // text.
        return value(QStringLiteral("select %1 from QVCOMPANY where C2COMP = 'ABC'").arg(column));
    }
};

TEST_F(Startup, FullLoadFillsTheContextAndCreatesTheSettingsRow)
{
    // Zero hours, a zero rate and single-letter codes make the load supply its own values: 0 hours
    // become 8, a rate of 0 becomes 1, and code '7' becomes 77.
    sql("update QVCOMPANY set C2HPDAY = 0, C2USDRATE = 0, C2F6 = '7', C2NSSAP = 'B', C2TIMEHD = 'H'");
    ASSERT_TRUE(qv::a003startup());
    auto& c = ctx();
    EXPECT_EQ(c.c2name, "Abc Traders");
    EXPECT_EQ(c.compheading, "ABC Abc Traders");
    EXPECT_EQ(c.c2taxyear, 2025);
    EXPECT_EQ(c.viewyear, 2025);
    EXPECT_EQ(c.workyear, 2025);
    EXPECT_EQ(c.actyear, 2025);
    EXPECT_DOUBLE_EQ(c.c2hpday, 8);
    EXPECT_DOUBLE_EQ(c.c2usdrate, 1);
    EXPECT_EQ(c.c2f6value, 77);
    EXPECT_TRUE(c.nssapswitch);
    EXPECT_EQ(c.semester, 1);
    EXPECT_EQ(c.taxyeartext, "2025");
    EXPECT_EQ(c.compyear, "ABC/2025");
    EXPECT_EQ(c.empnochanged, "N");
    EXPECT_EQ(c.abcletters, "abcdefghijkl");
    EXPECT_EQ(c.currletter, "Y");
    EXPECT_EQ(c.zwgname, "ZWG");
    EXPECT_FALSE(c.today.isEmpty());
    EXPECT_TRUE(c.versioncaption.startsWith("Version "));
    EXPECT_EQ(c.filesfolder, qv::filesFolder() + "/");
    // The settings row in QVQUEST is written by the load itself.
    EXPECT_EQ(value("select count(*) from QVQUEST where Q1COMP = 'ABC'").toInt(), 1);
    EXPECT_EQ(c.amtmask, "##,###,###,###,##0.00");
}

TEST_F(Startup, CompanySwitchNormalisation)
{
    struct Case {
        const char* column;
        const char* stored;
        const char* expected;
    };
    // A letter the program does not know falls back to the default of its own switch: "Y" for
    // C2AUTOPENSION, "N" for C2AUTONEC. C2AUTOMEDAID keeps its "Z", so it must not be given the
    // same treatment.
    const Case cases[] = {
        {"C2AUTOPENSION", "Q", "Y"}, {"C2AUTOMEDAID", "Z", "Z"}, {"C2AUTONEC", "Q", "N"},
        {"C2F7", "Q", "N"},          {"C2USEPERFORM", "", "N"},  {"C2F2", "Q", "N"},
    };
    for (const auto& cs : cases)
        sql(QStringLiteral("update QVCOMPANY set %1 = ?").arg(cs.column), {QString::fromLatin1(cs.stored)});
    // Reading the record and settling the basics are two steps, and the values are compared after
    // both have run.
    ASSERT_TRUE(qv::a04rdcompany());
    qv::a004basics();
    // contextText finds a context field by its lower-case column name and returns a pointer to its
    // text.
    for (const auto& cs : cases)
        EXPECT_EQ(*qv::contextText(QString::fromLatin1(cs.column).toLower()), QString::fromLatin1(cs.expected))
            << cs.column;
}

TEST_F(Startup, AutoNecFollowsTheFarmSwitchOfThePreviousLoad)
{
    sql("update QVCOMPANY set C2AUTONEC = ''");
    // Must be set before the read, since a blank C2AUTONEC takes its value from the switch as it
    // stands in the context at that moment.
    ctx().p7flag85 = "Y";
    ASSERT_TRUE(qv::a04rdcompany());
    EXPECT_EQ(ctx().c2autonec, "Y");
}

TEST_F(Startup, CodeF6Value)
{
    // A digit is added to 70, so "9" gives 79. "N" and blank give 0, and other letters, such as
    // "Y" and "x", give 4. The first pair fixes the type for the rest of the list.
    for (auto [f6, expected] : {std::pair{"9", 79}, {"Y", 4}, {"N", 0}, {"", 0}, {"x", 4}}) {
        sql("update QVCOMPANY set C2F6 = ?", {QString::fromLatin1(f6)});
        ASSERT_TRUE(qv::a04rdcompany());
        qv::a004basics();
        EXPECT_EQ(ctx().c2f6value, expected) << f6;
    }
}

TEST_F(Startup, PayDateOfAnEarlierYearReadsAsJanuaryOfTheViewedYear)
{
    sql("update QVCOMPANY set C2PAYDATE = '30/11/2023'");
    // The viewed year has to be in place before the record is read, because the stored date is
    // compared with it. 2023 is earlier than 2024, so January's last day of 2024 is used.
    ctx().viewyear = 2024;
    ASSERT_TRUE(qv::a04rdcompany());
    EXPECT_EQ(ctx().c2paydate, "31/01/2024");
    EXPECT_EQ(ctx().companypaydate, "31/01/2024");
    EXPECT_EQ(companyValue("C2PAYDATE").toString().trimmed(), "30/11/2023") << "only in memory";
}

TEST_F(Startup, SemesterOfTheViewedYear)
{
    struct Case { int year; const char* paydate; int semester; };
    // The point where semester 2 begins depends on the year: by the end of April in 2024, but only
    // after July in 2023. In 2025 even December is still semester 1.
    const Case cases[] = {{2024, "30/04/2024", 2}, {2024, "31/03/2024", 1}, {2023, "31/07/2023", 1},
                          {2023, "31/08/2023", 2}, {2025, "31/12/2025", 1}};
    for (const auto& cs : cases) {
        sql("update QVCOMPANY set C2TAXYEAR = ?, C2PAYDATE = ?", {cs.year, QString::fromLatin1(cs.paydate)});
        ctx().viewyear = cs.year;
        ASSERT_TRUE(qv::a00basicstart());
        EXPECT_EQ(ctx().semester, cs.semester) << cs.year << " " << cs.paydate;
    }
}

TEST_F(Startup, PeriodRecordCorrectsZigAndCrossRates)
{
    // The row has a zero ZiG rate, a blank end day and a cross rate of 0.5, and leaves the two
    // final-return flags unset.
    sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3ENDDAY, C3ZIGRATE, C3CROSSRATE) "
        "values ('ABC', 2025, 3, '', 0, 0.5)");
    auto& c = ctx();
    c.c2paydate = "31/03/2025";
    c.viewyear = 2025;
    c.viewperiod = 3;
    c.p7flag122 = "E";
    c.c2taxyear = 2025;
    // a report or enquiry reading the period corrects its values in memory only
    qv::a09endpayday();
    EXPECT_EQ(c.foundflag, "Y");
    EXPECT_DOUBLE_EQ(c.c3zigrate, qv::kDefaultZigRate);
    EXPECT_DOUBLE_EQ(c.periodcrossrate, 0.5);
    // The blank end day is filled from the company pay date, and the unset flags read as "N" and
    // "U".
    EXPECT_EQ(c.c3endday, "31/03/2025");
    EXPECT_EQ(c.c3finalfds, "N");
    EXPECT_EQ(c.c3zfinalfds, "U");
    EXPECT_DOUBLE_EQ(value("select C3ZIGRATE from QVCODATES").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(value("select C3CROSSRATE from QVCODATES").toDouble(), 0.5);
    // a run that owns the period stores the corrections
    {
        // The scope object marks the time during which a run owns the period, so the same call now
        // writes to the row. The mark ends with the braces, and the call for period 4 below is an
        // ordinary read again.
        qv::PeriodRunScope run;
        qv::a09endpayday();
    }
    EXPECT_DOUBLE_EQ(value("select C3ZIGRATE from QVCODATES").toDouble(), qv::kDefaultZigRate);
    // The stored cross rate goes from 0.5 to 1, though the enquiry above left 0.5 in
    // periodcrossrate.
    EXPECT_DOUBLE_EQ(value("select C3CROSSRATE from QVCODATES").toDouble(), 1.0);

    c.viewperiod = 4;   // no row
    // A period without a row is reported through foundflag, and the end day still equals the
    // company pay date.
    qv::a09endpayday();
    EXPECT_EQ(c.foundflag, "N");
    EXPECT_EQ(c.c3endday, "31/03/2025");
}

TEST_F(Startup, MissingCompanyIsReportedAndNothingIsTakenFromAnotherRow)
{
    // A second company gives the load a wrong row to pick up; its name must not appear in the
    // context.
    addCompany("XYZ", "Other Company");
    ctx().c2comp = "QQQ";
    EXPECT_FALSE(qv::a003startup());
    EXPECT_TRUE(dialogs->saw("Company QQQ does not exist"));
    EXPECT_EQ(ctx().c2name, "");
    EXPECT_EQ(ctx().c2comp, "QQQ");
    EXPECT_EQ(ctx().foundflag, "N");
    // The settings row that a good load creates must not appear when the company is missing.
    EXPECT_EQ(value("select count(*) from QVQUEST").toInt(), 0) << "nothing written for a missing company";
}

TEST_F(Startup, LowerCaseCodeFindsTheCompany)
{
    ctx().c2comp = "abc";
    ASSERT_TRUE(qv::a003startup());
    // The context takes the code as it is stored, so later reads by company match exactly.
    EXPECT_EQ(ctx().c2comp, "ABC");
    EXPECT_EQ(ctx().c2name, "Abc Traders");
}

TEST_F(Startup, ChangeOfTheNumberOfPayUpdates)
{
    auto addLog = [this](int period) {
        // The period is padded to two digits, so period 5 is logged with pay date 28/05/2025.
        sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'zzzzzz', 2025, ?, ?)",
            {period, QStringLiteral("28/%1/2025").arg(period, 2, 10, QLatin1Char('0'))});
    };
    for (int p = 1; p <= 5; ++p)
        addLog(p);
    auto& c = ctx();
    c.c2taxyear = 2025;
    c.c2paydate = "31/05/2025";
    // A reportno of 2 lowers the number of updates by one and 1 raises it. The answer must be
    // queued before the call, which asks its question while it runs.
    c.reportno = 2;   // lower
    dialogs->answer(qv::Answer::Yes);
    qv::a07increaseperiod();
    EXPECT_TRUE(dialogs->saw("Are you sure you want to change the Number of Pay Updates from 5 to 4? "));
    // Lowering removes the log row of the highest period, here 5 of 5.
    EXPECT_EQ(value("select count(*) from QVCNTR where C8PERIOD = 5").toInt(), 0);
    EXPECT_EQ(c.yearupdates, 4);

    c.reportno = 1;   // raise
    dialogs->answer(qv::Answer::Yes);
    qv::a07increaseperiod();
    // The raised period gets a new row dated 31/05/2025. The old row had the 28th, so this is not
    // the deleted one come back.
    EXPECT_EQ(value("select C8PAYDATE from QVCNTR where C8PERIOD = 5 and C8COST = 'zzzzzz'").toString().trimmed(),
              "31/05/2025");
    EXPECT_EQ(c.yearupdates, 5);

    c.reportno = 1;
    dialogs->answer(qv::Answer::No);
    qv::a07increaseperiod();
    // Answering No leaves the rows and the number of updates as they were.
    EXPECT_EQ(value("select count(*) from QVCNTR").toInt(), 5);
    EXPECT_EQ(c.yearupdates, 5);
}

// ---- routines without the database ----

TEST(StartupRules, DateCheck)
{
    struct Case { const char* in; const char* out; const char* changed; };
    // Parts are padded with zeros and blanks are dropped. Day and month are swapped when the
    // second part cannot be a month, as in 03/25/2025. Padding is not a check of the value:
    // "5/3/25" becomes year 0025 and "0/0/0" stays a zero date. A date made of bare slashes
    // becomes empty and is reported as unchanged.
    const Case cases[] = {{"05/03/2025", "05/03/2025", "N"}, {"5-3-2025", "05/03/2025", "Y"},
                          {"03/25/2025", "25/03/2025", "Y"}, {"", "", "N"},
                          {"//        ", "", "N"},      {"5/3/25", "05/03/0025", "Y"},
                          {"01/02/20251", "01/02/20251", "N"}, {" 7/ 8 /2024", "07/08/2024", "Y"},
                          {"0/0/0", "00/00/0000", "Y"}};
    for (const auto& cs : cases) {
        qv::resetContext();
        // the parts' texts are made again whatever they held
        ctx().daytext = QStringLiteral("xyz");
        // Text far longer than a month, to show that old contents do not run into the new parts.
        ctx().monthtext = QString(40, QLatin1Char('m'));
        QString out, changed;
        qv::a05checkpaydate(cs.in, out, changed);
        EXPECT_EQ(out, cs.out) << cs.in;
        EXPECT_EQ(changed, cs.changed) << cs.in;
        // An empty date has no parts to compare. For the others, the three parts joined by slashes
        // must give the same text as the result.
        if (!out.isEmpty()) {
            EXPECT_EQ(ctx().daytext + '/' + ctx().monthtext + '/' + ctx().yeartext4, cs.out) << cs.in;
        }
    }
}

TEST(StartupRules, CurrencyCaptions)
{
    struct Case { const char* country; const char* letter; const char* mode; const char* name; const char* code; };
    // The country is looked at before the letter: Botswana's "Bot" gives Pula even with letter U.
    // For "Zim" the letter decides, except that mode A turns N into US$. The code can differ for
    // the same name: "US$" by mode A but "USD" by letter U.
    const Case cases[] = {{"Bot", "U", "N", "Pula", "Pul"},     {"Zam", "N", "N", "Kwacha", "KWA"},
                          {"Ken", "N", "N", "Kenya Sh", "KSh"}, {"Zim", "N", "N", "ZWG", "ZWG"},
                          {"Zim", "N", "A", "US$", "US$"},      {"Zim", "E", "N", "Euros", "Eur"},
                          {"Zim", "R", "N", "Rand", "ZAR"},     {"Zim", "U", "N", "US$", "USD"},
                          {"Zim", "Y", "N", "RTGS", "ZWG"}};
    for (const auto& cs : cases) {
        qv::resetContext();
        ctx().c2country = cs.country;
        ctx().currletter = cs.letter;
        ctx().p7flag122 = cs.mode;
        qv::b66usebase();
        EXPECT_EQ(ctx().basecurrname, cs.name) << cs.country << cs.letter;
        EXPECT_EQ(ctx().basecurrcode, cs.code) << cs.country << cs.letter;
    }
}

TEST(StartupRules, VersionDatesAndMonths)
{
    qv::resetContext();
    qv::setProgramVersionLabel("8.2.14 (build)");
    qv::a10version();
    // The label is cut at the first blank, so "(build)" does not reach the release number or the
    // caption.
    EXPECT_EQ(ctx().releaseno, "8.2.14");
    EXPECT_EQ(ctx().versioncaption, "Version 8.2.14");
    // Empties the label again, so the one set here is not picked up later in the session.
    qv::setProgramVersionLabel(QString());

    ctx().comparedate1 = "10/03/2025";
    ctx().comparedate2 = "09/03/2025";
    qv::a31comparedates();
    // "Y" means that the second date lies before the first; equal dates give "N".
    EXPECT_EQ(ctx().earlier, "Y");
    ctx().comparedate2 = "10/03/2025";
    qv::a31comparedates();
    EXPECT_EQ(ctx().earlier, "N");

    EXPECT_EQ(qv::b181whichmonth("March"), 3);
    // A name that is not recognised comes back as month 12, so callers get no sign that the lookup
    // failed.
    EXPECT_EQ(qv::b181whichmonth("Marzo"), 12);
    qv::b62endmonth();
    // The table is indexed by month from 1 and holds running day totals: 31 + 28 = 59 for February
    // and 365 for December.
    EXPECT_EQ(ctx().endmonth[2], 59);
    EXPECT_EQ(ctx().endmonth[12], 365);
    ctx().startpaydate = "31/13/2025";
    // Month 13 does not exist, and the number falls back to 1.
    EXPECT_EQ(qv::b67monthnumber(), 1);
}

} // namespace

namespace {

TEST_F(Startup, TheLoadChecksForArchivedEmployeesOfTheCompany)
{
    ASSERT_TRUE(qv::a003startup());
    EXPECT_EQ(ctx().archivefound, "N");
    // An archived employee of another company comes first, to show that the search is limited to
    // the loaded company.
    sql("insert into QVXMASTER (X2COMP, X2NUMBER) values ('XYZ', '00001')");
    ASSERT_TRUE(qv::a003startup());
    EXPECT_EQ(ctx().archivefound, "N");   // another company's former employee
    sql("insert into QVXMASTER (X2COMP, X2NUMBER) values ('ABC', '00007')");
    ASSERT_TRUE(qv::a003startup());
    EXPECT_EQ(ctx().archivefound, "Y");
    EXPECT_EQ(ctx().searcharchive, "Y") << "the employee read then looks among the archived too";
}

TEST_F(Startup, TheLoadSetsThePaymentMethodsAndTheGridStyle)
{
    sql("update QVPARAM set P7FLAG40 = 'I'");
    ASSERT_TRUE(qv::a003startup());
    auto& c = ctx();
    // The loop below reads thirteen entries, so a different count stops the test here.
    ASSERT_EQ(c.pmethodcount, 13);
    const char* expected[][2] = {{"All", "A"},     {"Cash", "C"},     {"Transfer", "B"}, {"EcoCash", "E"},
                                 {"ZB Bank", "Z"}, {"CBZ", "Y"},      {"TxtaCash", "T"}, {"Stanbic", "S"},
                                 {"Nedbank", "N"}, {"AgriBank", "F"}, {"AgriGold", "G"}, {"MyCash", "M"},
                                 {"Cheque", "Q"}};
    // The context list starts at index 1 and the expected array at 0, hence i - 1.
    for (int i = 1; i <= 13; ++i) {
        EXPECT_EQ(c.pmethodlist[size_t(i)].name, expected[i - 1][0]) << i;
        EXPECT_EQ(c.pmethodlist[size_t(i)].code, expected[i - 1][1]) << i;
    }
    // The stored 'I' gives the style "Bold Italic", and the flag in the context then reads "T"
    // instead of the stored letter.
    EXPECT_EQ(c.gridstyle, "Bold Italic");
    EXPECT_EQ(c.p7flag40, "T");
}

} // namespace

namespace {

TEST_F(Startup, CodeTablesAndPayPointFrequenciesAreReadAgainAfterALoad)
{
    ASSERT_TRUE(qv::a003startup());
    // A reference, so the same name also shows what the second load puts into the context.
    auto& c = ctx();
    c.q1flag80 = "Y";
    c.c2paid = "M";
    c.m1ppt = "001";
    sql("insert into QVPPT (P1COMP, P1PPT, P1PAIDHERE) values ('ABC', '001', 'M')");
    sql("insert into QVALLOW (A1COMP, A1ALLOW, A1TYPE) values ('ABC', 30, 'T')");
    // Takes the frequency from the pay point named in m1ppt. The next call fills the allowance
    // types, indexed by code, so row 30 lands in allowtypes[30].
    qv::e183whenpaid();
    qv::ensureAllowTables();
    EXPECT_EQ(c.taxpaid, "M");
    EXPECT_EQ(c.allowtypes[30], "T");

    // Both rows are changed directly in the database, so values kept from the first reading are
    // now out of date. If the load did not drop them, the checks below would still find "M" and
    // "T".
    sql("update QVPPT set P1PAIDHERE = 'W'");
    sql("update QVALLOW set A1TYPE = 'X'");
    ASSERT_TRUE(qv::a003startup());
    // Set again because the load reads company and settings values into the context.
    c.q1flag80 = "Y";
    c.c2paid = "M";
    qv::e183whenpaid();
    qv::ensureAllowTables();
    EXPECT_EQ(c.taxpaid, "W");
    EXPECT_EQ(c.allowtypes[30], "X");
}

} // namespace
