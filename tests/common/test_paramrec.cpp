// The parameter record loader: defaults, normalisation, write-back.
#include "loaderfixture.h"

#include "common/paramrec.h"

using h6test::LoaderTest;
using qv::ctx;

namespace {

// Loads a company's QVPARAM row with a30parameters and checks both sides of the result: the values
// in ctx() and what was written back to the row. The loader replaces empty or unlisted values, and
// the two sides can differ, since some corrections stay in memory. Company, dates and view year
// must be in ctx() beforehand, as the row is looked up and some defaults are derived from them.
// The last tests call the colour, divider, mask and loan name routines directly, without a
// database.
class ParamRec : public LoaderTest {
protected:
    // The base setup and the connection come first, because addCompany needs an open database.
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectFile(placeDatabase("ABC"));
        addCompany("ABC");
        auto& c = ctx();
        c.c2comp = "ABC";
        c.c2taxyear = c.viewyear = 2025;
        c.c2paydate = "31/03/2025";
        c.c2country = "Zim";
        c.c2sw = "S";
        c.c2name = "Test Company";
        c.today = "01/04/2025";
    }

    // Reads the row itself, bypassing ctx(), so a test can tell a value that was stored from one
    // corrected in memory. The column is put into the text because SQL cannot bind a column name.
    QString stored(const QString& column)
    {
        return value(QStringLiteral("select %1 from QVPARAM where P7COMP = 'ABC'").arg(column)).toString().trimmed();
    }
};

TEST_F(ParamRec, EmptyRowGetsDefaultsInMemoryAndWrittenBack)
{
    // The row holds no values of its own, so everything checked below is a default.
    addParam("ABC");
    qv::a30parameters();
    auto& c = ctx();
    EXPECT_EQ(c.foundflag, "Y");
    // In memory.
    EXPECT_EQ(c.p7flag87, "N");
    EXPECT_EQ(c.p7flag88, "N");
    EXPECT_EQ(c.p7flag122, "N");
    EXPECT_EQ(c.p7sector, "Com");
    EXPECT_TRUE(c.seccom);
    EXPECT_EQ(c.p7unionname, "Union");
    EXPECT_EQ(c.p7stimename, "Short Time");
    EXPECT_EQ(c.stimeshort, "Short Time");
    EXPECT_EQ(c.p7funname, "Funeral");
    // Taken from the company name in ctx(), as the last end day below is taken from today.
    EXPECT_EQ(c.p7farmname, "Test Company");
    EXPECT_EQ(c.p7flag97, "S");
    EXPECT_EQ(c.p7flag108, "Y");
    EXPECT_EQ(c.p7font, 8);
    EXPECT_EQ(c.p7lastendday, "01/04/2025");
    EXPECT_EQ(c.amtmask, QString());   // masks are a35mask's job
    // Written to the row: pension names, union percentage, p7flag103, and the switch set.
    EXPECT_EQ(stored("P7PENNAME"), "Pension");
    EXPECT_EQ(stored("P7PEN2NAME"), "2nd Pension");
    EXPECT_DOUBLE_EQ(value("select P7UNIONPCENT from QVPARAM").toDouble(), 2.0);
    EXPECT_EQ(stored("P7FLAG103"), "N");
    EXPECT_EQ(stored("P7FLAG14"), "Y");
    EXPECT_EQ(stored("P7FLAG15"), "Y");
    EXPECT_EQ(stored("P7FLAG20"), "Y");
    EXPECT_EQ(stored("P7FLAG24"), "A");
    EXPECT_EQ(stored("P7FLAG26"), "S");
    EXPECT_EQ(stored("P7FLAG30"), "Y");
    EXPECT_EQ(stored("P7STIMENAME"), "Short Time");
    EXPECT_EQ(stored("P7AUTOFUN"), "Z");
}

TEST_F(ParamRec, NormalisationRules)
{
    struct Case {
        const char* column;
        const char* storedValue;   // nullptr: left empty
        const char* expected;
    };
    // All rows go into the same QVPARAM record and are loaded once, so a column can appear here
    // one time at most. A second entry would overwrite the first.
    const Case cases[] = {
        // anything but "Y" becomes "N"
        {"p7flag2", "X", "N"},  {"p7flag7", "Y", "Y"},   {"p7flag11", nullptr, "N"},
        // anything but "N" becomes "Y"
        {"p7flag17", "Q", "Y"}, {"p7flag58", "N", "N"},  {"p7flag61", nullptr, "Y"},
        // empty becomes "N", other values kept
        {"p7flag33", nullptr, "N"}, {"p7flag34", "Q", "Q"},
        // fixed values
        {"p7flag1", "Y", "N"},  {"p7flag24", "Q", "A"},  {"p7flag30", "N", "Y"}, {"p7flag72", "Y", "N"},
        {"p7flag109", "Y", "N"},
        // value lists
        {"p7flag39", "Q", "I"}, {"p7flag40", "D", "T"},  {"p7flag79", "G", "G"}, {"p7flag80", "X", "C"},
        {"p7flag78", "F", "F"}, {"p7flag116", "H", "H"}, {"p7flag94", "Q", "Z"}, {"p7flag113", "X", "E"},
        {"p7flag23", "N", "A"}, {"p7flag26", "P", "P"},  {"p7autofun", "Q", "Z"},
        // rules of their own
        {"p7flag53", "Q", "Y"}, {"p7flag27", nullptr, "N"}, {"p7flag20", "B", "B"}, {"p7flag29", " ", "G"},
        {"p7flag123", nullptr, "M"}, {"p7flag83", nullptr, "B"}, {"p7flag22", "Q", "N"},
    };
    addParam("ABC");
    for (const auto& cs : cases)
        if (cs.storedValue)
            sql(QStringLiteral("update QVPARAM set %1 = ?").arg(cs.column), {QString::fromLatin1(cs.storedValue)});
    // p7flag40 is set by the grid-style routine the loader runs: always "T".
    qv::a30parameters();
    for (const auto& cs : cases)
        EXPECT_EQ(*qv::contextText(cs.column), QString::fromLatin1(cs.expected)) << cs.column;
}

TEST_F(ParamRec, CurrencyModeOutsideListIsStoredBackExceptIn2019)
{
    addParam("ABC");
    // "R" is not an accepted mode for the 2025 view year, so it is replaced in memory and in the
    // row as well.
    sql("update QVPARAM set P7FLAG122 = 'R', P7NSTAMT = 40");
    qv::a30parameters();
    EXPECT_EQ(ctx().p7flag122, "N");
    EXPECT_EQ(stored("P7FLAG122"), "N");

    // Set again because the load above has just stored "N". With view year 2019 the same "R" is
    // left alone on both sides.
    sql("update QVPARAM set P7FLAG122 = 'R'");
    ctx().viewyear = 2019;
    qv::a30parameters();
    EXPECT_EQ(ctx().p7flag122, "R");
    EXPECT_EQ(stored("P7FLAG122"), "R");
}

TEST_F(ParamRec, FarmCompanyInModeNSwitchesToBothCurrencies)
{
    addParam("ABC");
    // The agricultural sector together with P7FLAG85 makes this a farm company, and that turns
    // mode "N" into "E", which is also stored.
    sql("update QVPARAM set P7FLAG122 = 'N', P7SECTOR = 'Agr', P7FLAG85 = 'Y'");
    qv::a30parameters();
    EXPECT_TRUE(ctx().secagr && ctx().secfarm && ctx().sectorgroup);
    EXPECT_EQ(ctx().p7flag122, "E");
    EXPECT_EQ(stored("P7FLAG122"), "E");
}

TEST_F(ParamRec, FontIsHeldBetweenEightAndTen)
{
    addParam("ABC");
    // One value above the range, one below and one inside: 12 comes down to 10, 6 goes up to 8,
    // and 9 stays.
    for (auto [font, expected] : {std::pair{12, 10}, {6, 8}, {9, 9}}) {
        sql("update QVPARAM set P7FONT = ?", {font});
        qv::a30parameters();
        EXPECT_EQ(ctx().p7font, expected) << font;
    }
}

TEST_F(ParamRec, UnionPercentageComesFromTheCouncilOrTwo)
{
    // The council's percentage is found through c2nec and is used because the company's own row
    // has none yet.
    sql("insert into QVNEC (N2NEC, N2UNIONPCENT) values ('Eng', 1.5)");
    addParam("ABC");
    ctx().c2nec = "Eng";
    qv::a30parameters();
    EXPECT_DOUBLE_EQ(ctx().p7unionpcent, 1.5);
    EXPECT_DOUBLE_EQ(value("select P7UNIONPCENT from QVPARAM").toDouble(), 1.5);

    // The first load stored 1.5, which would now count as the company's own percentage. Zero is
    // treated as not set, so the default is looked up again.
    sql("update QVPARAM set P7UNIONPCENT = 0");
    // No QVNEC row has this code, so the percentage falls back to 2.
    ctx().c2nec = "Xyz";
    qv::a30parameters();
    EXPECT_DOUBLE_EQ(value("select P7UNIONPCENT from QVPARAM").toDouble(), 2.0);
}

TEST_F(ParamRec, WriteBackKeepsTheStoredMultiUserSwitch)
{
    addParam("ABC");
    sql("update QVPARAM set P7FLAG89 = 'Y'");   // this company works with several stations
    ctx().p7flag89 = "N";                      // as the start screen leaves it for the run
    qv::a30parameters();                       // empty switches: the set is written back
    // Shows that there was a write-back at all. Without one, P7FLAG89 would keep its "Y" and the
    // next check would prove nothing.
    EXPECT_EQ(stored("P7FLAG14"), "Y") << "the write-back ran";
    EXPECT_EQ(stored("P7FLAG89"), "Y");
    EXPECT_EQ(ctx().p7flag89, "N") << "the loader does not read the switch";
}

TEST_F(ParamRec, NothingWrittenWhenNoSwitchOfTheSetIsEmpty)
{
    addParam("ABC");
    // "Q" in P7FLAG2 is the marker: it becomes "N" in memory, so a write-back would have replaced
    // it in the row. The other switches are filled because a single empty one starts the
    // write-back.
    sql("update QVPARAM set P7FLAG29='W', P7FLAG20='Y', P7FLAG28='Y', P7FLAG27='N', P7FLAG30='Y', P7FLAG17='Y', "
        "P7FLAG14='Y', P7FLAG26='S', P7FLAG15='Y', P7FLAG21='Y', P7FOREX='N', P7FLAG18='N', P7FLAG2='Q', "
        "P7PENNAME='P', P7PEN2NAME='Q', P7UNIONPCENT=1, P7FLAG103='N'");
    qv::a30parameters();
    EXPECT_EQ(ctx().answerflag, "Y");
    EXPECT_EQ(ctx().p7flag2, "N");
    EXPECT_EQ(stored("P7FLAG2"), "Q") << "normalised in memory only";
}

TEST_F(ParamRec, MissingRowLeavesFoundFlagNAndWritesNothing)
{
    // An invalid value left in ctx() is corrected even without a row, so the rules run on what is
    // in memory.
    ctx().p7flag2 = "X";
    qv::a30parameters();
    EXPECT_EQ(ctx().foundflag, "N");
    EXPECT_EQ(ctx().p7flag2, "N");
    EXPECT_EQ(ctx().p7sector, "Com");
    // The defaults stay in memory: a missing row is not created.
    EXPECT_EQ(value("select count(*) from QVPARAM").toInt(), 0);
}

TEST_F(ParamRec, LastEndDayCategoryAllowanceAndWcif)
{
    addParam("ABC");
    // The date is read day first and padded to 05/03/2025. A "Y" in P7FLAG119 is turned into the
    // number of categories, "4", which also goes to categorycount.
    sql("update QVPARAM set P7LASTENDDAY = '5-3-2025', P7FLAG119 = 'Y', P7CATALLOW = 7, P7WCIF2 = 1.25");
    qv::a30parameters();
    EXPECT_EQ(ctx().p7lastendday, "05/03/2025");
    EXPECT_EQ(ctx().p7flag119, "4");
    EXPECT_EQ(ctx().categorycount, 4);
    EXPECT_EQ(ctx().p7catallow, 7);
    EXPECT_DOUBLE_EQ(ctx().c2wcif2, 1.25);
}

// ---- routines without the database ----

TEST(ParamRules, LoanName)
{
    // A name ending in "Loan" loses that word but keeps the blank before it, and foundflag becomes
    // "Y". "Advances" loses its last letter with foundflag "N", while one letter or an empty name
    // is left as it is.
    struct Case { const char* name; const char* loan; const char* found; };
    const Case cases[] = {{"Staff Loan", "Staff ", "Y"}, {"Advances", "Advance", "N"}, {"L", "L", "N"}, {"", "", "N"}};
    for (const auto& c : cases) {
        qv::resetContext();
        ctx().p7loanname = c.name;
        qv::a36loanname();
        EXPECT_EQ(ctx().loanname, c.loan) << c.name;
        EXPECT_EQ(ctx().foundflag, c.found) << c.name;
    }
}

TEST(ParamRules, Colours)
{
    qv::resetContext();
    auto& c = ctx();
    // "R" gives a red background, and the expected highlight is its complement: 255,0,0 against
    // 0,255,255.
    c.p7flag29 = "R";
    c.p7flag9 = "S";
    qv::a29editcolour();
    qv::a28backcolour();
    EXPECT_EQ(c.backcolour, QColor(255, 0, 0));
    EXPECT_EQ(c.editcolour, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(c.highlightcolour, QColor(0, 255, 255));
    // A letter without a colour of its own gives a white background.
    c.p7flag29 = "Q";
    c.p7flag9 = "W";
    qv::a29editcolour();
    qv::a28backcolour();
    EXPECT_EQ(c.backcolour, QColor(Qt::white));
    EXPECT_EQ(c.editcolour, QColor(0, 255, 0));
}

TEST(ParamRules, DividersAndMasks)
{
    qv::resetContext();
    auto& c = ctx();
    c.c2country = "Zim";
    c.c2taxyear = 2025;
    // The letter picks the unit in which amounts are shown: "M" divides by 1,000,000, and "S"
    // further down has rate 1, which leaves amounts as they are.
    c.p7flag25 = "M";
    qv::a39dividers();
    EXPECT_EQ(c.dividercaption, "$1M");
    EXPECT_EQ(c.dividertext, "1,000,000");
    c.p7flag25 = "B";
    qv::a39dividers();
    EXPECT_EQ(c.dividercaption, "$1B");
    c.p7flag25 = "S";
    qv::a39dividers();
    EXPECT_EQ(c.dividercaption, "$1");
    EXPECT_DOUBLE_EQ(c.dividerrate, 1);

    // p7flag15 decides on cents for the mask and the flags together: "Y" gives two decimals, and
    // "N" drops them from the mask and sets showcents2 to "N".
    c.p7flag15 = "Y";
    qv::a35mask();
    EXPECT_EQ(c.amtmask, "##,###,###,###,##0.00");
    EXPECT_EQ(c.showcents, "Y");
    c.p7flag15 = "N";
    qv::a35mask();
    EXPECT_EQ(c.amtmask, "##,###,###,###,##0");
    EXPECT_EQ(c.showcents2, "N");
}

} // namespace
