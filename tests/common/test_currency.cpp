// Currency usage of a year, range usage, captions and the final FDS marks on a company database.
#include "common/codereads.h"
#include "common/companytest.h"
#include "common/currency.h"
#include "common/paystate.h"

namespace {

using namespace qv;
using qvtest::CompanyTest;

// Runs the currency usage routines against rows of a company database. A test inserts its rows,
// sets the inputs in the shared context, calls a routine and reads the result from the context or,
// for stored values, from the table by SQL. The set-up starts in tax year 2023 with company mode
// "C", and a test overrides what it needs. The main routine, a312storenstusage, works through the
// updated periods and derives the year's mode, summary and flags from their letters; the other
// tests cover ranges, captions, allowance codes, conversion rates and the final FDS marks.
class Currency : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2taxyear = 2023;
        c.viewyear = 2023;
        c.c2paydate = QStringLiteral("25/03/2023");
        c.p7flag122 = QStringLiteral("C");
    }
    // Reads the letter from the row of pay point '999' in the viewed year, so viewyear must be set
    // first. A null or blank column comes back as an empty string.
    QString storedLetter(int period)
    {
        return scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' "
                                     "and c7taxyear = ? and c7period = ?"),
                      {ctx().viewyear, period})
            .toString()
            .trimmed();
    }
};

TEST_F(Currency, APeriodWithoutALetterIsDecidedAndStoredOnlyByARun)
{
    struct Case { const char* mode; double rate; const char* expected; };
    // Rate 1 gives "N" even in mode "C". At 960 the modes "C" and "E" give their own letter, while
    // mode "N" gives "E".
    const Case cases[] = {{"C", 1.0, "N"}, {"C", 960, "C"}, {"E", 960, "E"}, {"N", 960, "E"}};
    for (const Case& k : cases) {
        // The run at the end of the previous case stored a letter, so the rows are built again;
        // otherwise the period would no longer be one without a letter.
        exec(QStringLiteral("delete from qvcotots"));
        exec(QStringLiteral("delete from qvcodates"));
        addTotals(2023, 1, QString());
        addPeriod(QStringLiteral("ABC"), 2023, 1, QStringLiteral("25/01/2023"), QStringLiteral("31/01/2023"), k.rate);
        dm().closeAll();
        Context& c = ctx();
        c.p7flag122 = QString::fromLatin1(k.mode);
        // One updated period with period 2 as the current one puts period 1 inside the scan.
        c.yearupdates = 1;
        c.c2period = 2;
        a312storenstusage();
        EXPECT_EQ(c.periodcurrency[1], QString::fromLatin1(k.expected)) << k.mode << " " << k.rate;
        EXPECT_TRUE(storedLetter(1).isEmpty()) << "an enquiry stores nothing";
        {
            // The scope object lives until the closing brace, so only the second call counts as a
            // run. The same call before it decides the letter but leaves the row empty.
            PeriodRunScope run;
            a312storenstusage();
        }
        EXPECT_EQ(storedLetter(1), QString::fromLatin1(k.expected)) << k.mode << " " << k.rate;
    }
}

TEST_F(Currency, AUsdCompanyGetsAOnlyAfterAUsdPeriod)
{
    // Period 1 supplies the US$ mode that the empty period 2 needs: with company mode "A" and a
    // year so far in "A", rate 960 is decided as "A".
    addTotals(2023, 1, QStringLiteral("A"));
    addTotals(2023, 2, QString());
    addPeriod(QStringLiteral("ABC"), 2023, 2, QStringLiteral("24/02/2023"), QStringLiteral("28/02/2023"), 960);
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("A");
    c.yearupdates = 2;
    c.c2period = 3;
    a312storenstusage();
    EXPECT_EQ(c.periodcurrency[2], QStringLiteral("A"));
    EXPECT_EQ(c.periodmode, QStringLiteral("A"));
    // Company mode and year mode are both "A", so nothing is mixed and a single currency is
    // reported.
    EXPECT_FALSE(c.mixedcurrency);
    EXPECT_EQ(c.singlecurrency, QStringLiteral("Y"));
    EXPECT_EQ(c.usagesummary, QStringLiteral("A"));
}

TEST_F(Currency, YearsBefore2019AreLocal)
{
    addTotals(2018, 1, QString());
    addPeriod(QStringLiteral("ABC"), 2018, 1, QStringLiteral("25/01/2018"), QStringLiteral("31/01/2018"), 960);
    Context& c = ctx();
    // The rate 960 would give a US$ letter in 2023; moving the viewed year to 2018 is enough to
    // make it "N".
    c.viewyear = 2018;
    c.yearupdates = 1;
    a312storenstusage();
    EXPECT_EQ(c.periodcurrency[1], QStringLiteral("N"));
    EXPECT_EQ(c.anyzwgperiod, QStringLiteral("Y"));
}

TEST_F(Currency, PeriodsThatDifferMakeAMixedYear)
{
    addTotals(2023, 1, QStringLiteral("A"));
    addTotals(2023, 2, QStringLiteral("A"));
    addTotals(2023, 3, QStringLiteral("E"));
    addTotals(2023, 4, QStringLiteral("N"));   // not updated yet: outside the scan
    addTotals(2023, 1, QStringLiteral("N"), QStringLiteral("001"));   // a pay point row: not read
    // Only period 1 gets a rate letter of its own. The others stay empty and fall back on
    // q1flag34, set to "B" below.
    exec(QStringLiteral("update qvcotots set c7usdlrate = 'U' where c7period = 1"));
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("A");
    c.q1flag34 = QStringLiteral("B");
    c.yearupdates = 3;
    c.c2period = 4;
    a312storenstusage();
    // The letters A, A, E take the year's mode to "B" and the summary from "A" to "Y".
    EXPECT_EQ(c.periodmode, QStringLiteral("B"));
    EXPECT_EQ(c.usagesummary, QStringLiteral("Y"));
    EXPECT_TRUE(c.mixedcurrency);
    EXPECT_TRUE(c.switchedtousd) << "US$ now, the period before was paid in both";
    EXPECT_EQ(c.singlecurrency, QStringLiteral("N"));
    // Both "N" rows lie outside what is read: one belongs to period 4, past the three updated
    // periods, the other to pay point 001. Reading either would turn this flag to "Y".
    EXPECT_EQ(c.anyzwgperiod, QStringLiteral("N"));
    EXPECT_EQ(c.periodcurrency[0], QStringLiteral("A"));
    EXPECT_EQ(c.periodcurrency[4], QStringLiteral("A"));   // the current period: the company mode
    EXPECT_EQ(c.periodusdlrate[1], QStringLiteral("U"));
    EXPECT_EQ(c.periodusdlrate[2], QStringLiteral("B"));   // empty: the settings value
    EXPECT_TRUE(c.twosem);
}

TEST_F(Currency, NoUpdatesGiveTheCompanyMode)
{
    Context& c = ctx();
    // An empty company mode is taken as "N" and written back to p7flag122, so later readers of the
    // context find a letter there.
    c.p7flag122.clear();
    c.yearupdates = 0;
    c.c2period = 1;
    a312storenstusage();
    EXPECT_EQ(c.p7flag122, QStringLiteral("N"));
    EXPECT_EQ(c.periodmode, QStringLiteral("N"));
    // With no updated period there is no letter to work on, and the summary stays at its starting
    // value "X".
    EXPECT_EQ(c.usagesummary, QStringLiteral("X"));
    EXPECT_FALSE(c.mixedcurrency);
}

TEST_F(Currency, UsageOfAPeriodRange)
{
    addTotals(2023, 1, QStringLiteral("A"));
    addTotals(2023, 2, QStringLiteral("N"));
    addTotals(2023, 3, QStringLiteral("E"));
    Context& c = ctx();
    // The letters are combined in period order: "A" then "N" gives "Z", and adding the "E" of
    // period 3 gives "N".
    c.fromperiod = 1;
    c.toperiod = 2;
    a303currentusd();
    EXPECT_EQ(c.rangeusage, QStringLiteral("Z"));
    c.toperiod = 3;
    a303currentusd();
    EXPECT_EQ(c.rangeusage, QStringLiteral("N"));
    // The range is narrowed after a wider one has left "N", which shows that each call starts
    // afresh: period 1 alone is all US$ and gives "Y".
    c.fromperiod = 1;
    c.toperiod = 1;
    a303currentusd();
    EXPECT_EQ(c.rangeusage, QStringLiteral("Y"));
}

TEST_F(Currency, AnyRows)
{
    Context& c = ctx();
    c.yearupdates = 2;
    // With no rows added, both answers are a definite "N" and not an empty string.
    a171anycotots();
    a169anyrtgs();
    EXPECT_EQ(c.anycotots, QStringLiteral("N"));
    EXPECT_EQ(c.anyrows, QStringLiteral("N"));
    // This row is enough for anycotots but leaves anyrows at "N". The later row for period 2, with
    // letter "E" and pay point 002, is the one that turns anyrows to "Y".
    addTotals(2023, 1, QStringLiteral("A"));
    dm().closeAll();
    a171anycotots();
    a169anyrtgs();
    EXPECT_EQ(c.anycotots, QStringLiteral("Y"));
    EXPECT_EQ(c.anyrows, QStringLiteral("N"));
    addTotals(2023, 2, QStringLiteral("E"), QStringLiteral("002"));
    dm().closeAll();
    a169anyrtgs();
    EXPECT_EQ(c.anyrows, QStringLiteral("Y"));
}

TEST_F(Currency, CaptionsOfTheCompanyModeAndOfAPeriod)
{
    exec(QStringLiteral("insert into qvquest (q1comp, q1seq, q1flag57, q1flag1) values ('ABC', '0', 'N', 'N')"));
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("C");
    // The caption shows the rest of the hundred: 100 - 25 = 75.00%.
    c.p7nstamt = 25;
    c.p7sector = QStringLiteral("Xyz");
    a54currentcurrency();
    EXPECT_EQ(c.currcaption, QStringLiteral("ZWG is 75.00% of US$ Gross "));
    c.p7flag122 = QStringLiteral("E");
    // The sector "Min" appears in the caption as "Mining". The mode "C" caption above carries no
    // sector at all.
    c.p7sector = QStringLiteral("Min");
    a54currentcurrency();
    EXPECT_EQ(c.currcaption, QStringLiteral("Both Currencies used - Mining"));

    // The company mode is still "E" here, so the US$ caption can only come from the letter of the
    // period in screenperiod.
    c.periodcurrency[3] = QStringLiteral("A");
    c.screenperiod = 3;
    a53currencyused();
    EXPECT_EQ(c.currcaption, QStringLiteral("All Payments in US$"));
}

TEST_F(Currency, AllowanceCodeInUsdUsesThePeriodAndTheCode)
{
    // The two codes carry flags opposite to the answers expected in a "C" period: code 128 has "N"
    // but is in US$, and code 50 has "Y" but is not. This proves that such a period overrules the
    // flag.
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1type, a1nstflag) values ('ABC', 128, 'C', 'N')"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1type, a1nstflag) values ('ABC', 50, 'O', 'Y')"));
    Context& c = ctx();
    // Both codes lie below this limit, so the rule for codes above it plays no part.
    c.maxallowcode = 220;
    c.viewperiod = 2;
    c.periodcurrency[2] = QStringLiteral("C");
    c.allowcode = 128;
    b23currencyused();
    EXPECT_EQ(c.codeinusd, QStringLiteral("Y"));
    c.allowcode = 50;
    b23currencyused();
    EXPECT_EQ(c.codeinusd, QStringLiteral("N"));
    c.periodcurrency[2] = QStringLiteral("E");
    b23currencyused();
    EXPECT_EQ(c.codeinusd, QStringLiteral("Y"));   // the code's own flag

    // The flag comes from the loaded code tables: a changed row counts once they are reloaded.
    exec(QStringLiteral("update qvallow set a1nstflag = 'N' where a1comp = 'ABC' and a1allow = 50"));
    b23currencyused();
    EXPECT_EQ(c.codeinusd, QStringLiteral("Y"));
    f50readallow();
    b23currencyused();
    EXPECT_EQ(c.codeinusd, QStringLiteral("N"));
}

TEST_F(Currency, SeparateCurrenciesOf2024)
{
    Context& c = ctx();
    c.viewyear = 2024;
    c.yearupdates = 4;
    c.separatefrom = 0;
    c.q1flag93 = QStringLiteral("N");
    c.sem1anyusd = QStringLiteral("N");
    c.sem2anyusd = QStringLiteral("Y");
    c.periodsemester.fill(1);
    // Semester 2 begins at period 4, one period after the mark set on period 3 below.
    c.periodsemester[4] = 2;
    c.periodsemester[5] = 2;
    c.periodseparate.fill(QString());
    c.periodseparate[3] = QStringLiteral("Y");
    b24separate2024();
    // The marked period 3 is the start, ahead of semester 2. Period 2 before it stays empty, and
    // the marks run on to period 5 although only four periods are updated.
    EXPECT_EQ(c.separatefrom, 3);
    EXPECT_TRUE(c.periodseparate[2].isEmpty());
    EXPECT_EQ(c.periodseparate[3], QStringLiteral("Y"));
    EXPECT_EQ(c.periodseparate[4], QStringLiteral("Y"));
    EXPECT_EQ(c.periodseparate[5], QStringLiteral("Y"));

    // The start and the marks are cleared first, or the result of the first call would still
    // stand. With q1flag93 at "Y" the separation begins at period 1, without a mark on any period.
    c.separatefrom = 0;
    c.periodseparate.fill(QString());
    c.q1flag93 = QStringLiteral("Y");
    b24separate2024();
    EXPECT_EQ(c.separatefrom, 1);
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(c.periodseparate[size_t(p)], QStringLiteral("Y")) << p;
}

TEST_F(Currency, ConversionRatesOfTheViewedYear)
{
    // Three rows differ in currency: "U", "N" and null. Only the "U" row keeps its rate both as
    // period rate and as conversion rate.
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3currency, c3crossrate) values "
                        "('ABC', 2023, 1, 'U', 900)"));
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3currency, c3crossrate) values "
                        "('ABC', 2023, 2, 'N', 950)"));
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3currency, c3crossrate) values "
                        "('ABC', 2023, 3, null, 990)"));
    h52moneyused();
    const Context& c = ctx();
    EXPECT_DOUBLE_EQ(c.periodrate[1], 900);
    EXPECT_DOUBLE_EQ(c.periodrate[2], 950);
    // A row without a currency reads as rate 1, whatever is stored; here 990 is ignored.
    EXPECT_DOUBLE_EQ(c.periodrate[3], 1.0);
    EXPECT_DOUBLE_EQ(c.periodconvrate[1], 900);
    // The "N" row keeps 950 as its period rate but converts at 1, so it does not add to ratecount,
    // which ends at 1.
    EXPECT_DOUBLE_EQ(c.periodconvrate[2], 1.0);
    EXPECT_EQ(c.ratecount, 1);
    EXPECT_EQ(c.anycurrencyflag, QStringLiteral("Y"));
    EXPECT_EQ(c.anyconverted, QStringLiteral("Y"));
}

TEST_F(Currency, RatesOfA2024PeriodStoredAtOneAreReadAsTheCalendarBuildReadsThem)
{
    // The company has moved on to 2025; the 2024 rows keep their stored rate 1.
    Context& c = ctx();
    c.c2taxyear = 2025;
    c.viewyear = 2024;
    // Three of the four rows hold rate 1 and should be replaced on reading. The fourth holds 14.2
    // and shows that a real rate is left alone.
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3currency, c3crossrate) values "
                        "('ABC', 2024, 1, '26/01/2024', 'U', 1)"));
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3currency, c3crossrate) values "
                        "('ABC', 2024, 2, '26/04/2024', 'U', 1)"));
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3currency, c3crossrate) values "
                        "('ABC', 2024, 3, '27/05/2024', 'U', 1)"));
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3currency, c3crossrate) values "
                        "('ABC', 2024, 4, '27/06/2024', 'U', 14.2)"));
    h52moneyused();
    EXPECT_DOUBLE_EQ(c.periodrate[1], 5903.39);
    EXPECT_DOUBLE_EQ(c.periodrate[2], 13.4823);
    EXPECT_DOUBLE_EQ(c.periodrate[3], 13.4823) << "a later month takes the period before's rate";
    EXPECT_DOUBLE_EQ(c.periodrate[4], 14.2) << "a rate other than 1 is kept";
    // The replaced rate reaches the conversion rate as well, since the row's currency is "U".
    EXPECT_DOUBLE_EQ(c.periodconvrate[1], 5903.39);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select c3crossrate from qvcodates where c3year = 2024 and c3period = 1")).toDouble(), 1.0)
        << "a read outside a run of 2024 stores nothing";

    // Rows of another year are read as stored.
    c.viewyear = 2023;
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3currency, c3crossrate) values "
                        "('ABC', 2023, 1, '26/01/2023', 'U', 1)"));
    h52moneyused();
    EXPECT_DOUBLE_EQ(c.periodrate[1], 1.0);
}

TEST_F(Currency, FinalFdsMarksInTheSettings)
{
    exec(QStringLiteral("insert into qvquest (q1comp, q1seq) values ('ABC', '0')"));
    Context& c = ctx();
    // "R" with semester 2 writes finalflag to q1flag69, while "U" further down writes it to
    // q1flag70 with the semester unchanged.
    c.c3zfinalfds = QStringLiteral("R");
    c.c3sem = QStringLiteral("2");
    c.finalflag = QStringLiteral("Y");
    a353updatequest();
    EXPECT_EQ(scalar(QStringLiteral("select q1flag69 from qvquest where q1comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    c.c3zfinalfds = QStringLiteral("U");
    c.finalflag = QStringLiteral("Z");
    a353updatequest();
    EXPECT_EQ(scalar(QStringLiteral("select q1flag70 from qvquest where q1comp = 'ABC'")).toString().trimmed(), QStringLiteral("Z"));

    c.c2taxyear = 2021;
    a357checkforzero();
    EXPECT_EQ(c.anyflag, QStringLiteral("N")) << "the US$ run is marked not required";
    c.c3zfinalfds = QStringLiteral("R");
    // No mark was written for semester 1, so the run still counts as required. The "Z" stored for
    // the US$ run does not affect it.
    c.c3sem = QStringLiteral("1");
    a357checkforzero();
    EXPECT_EQ(c.anyflag, QStringLiteral("Y"));
}

} // namespace
