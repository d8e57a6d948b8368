// The pay calendar's rules: next pay dates, month-end marks, the start mode, rate limits, the
// year-end options and marks, the payment-currency captions and the contact details.
#include "periods/paycalendar.h"
#include "payroll/paygen/runchecks.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace qv;

// Runs nextPayDate once for each row. Weekly pay moves on 7 days, "F" and "B" move on 14, and days
// past the month's end carry into the next month: the 28th of January plus 7 is day 35, less 31
// gives the 4th of February. Monthly pay keeps the day of the last date but is cut to what the
// next month allows, so the 31st of May gives the 30th of June.
TEST(PayCalendar, NextPayDate)
{
    // The last date goes in as zero-filled text and the expected one comes out without leading
    // zeros, so the two date columns are not in the same form. A new row has to keep that
    // difference.
    struct C {
        const char* paid;
        int lastPeriod;
        const char* last;
        int year;
        const char* next;
    };
    // The December rows pair a step that still fits the month with one that does not: weekly pay
    // from the 18th gives the 25th, while the 26th plus 7 would leave the year and so returns the
    // last date unchanged. The fortnightly rows do the same at the 17th, which reaches the 31st,
    // and at the 20th, which would need day 34.
    const C cases[] = {
        {"W", 3, "24/01/2025", 2025, "31/1/2025"},
        {"W", 4, "28/01/2025", 2025, "4/2/2025"},
        {"W", 51, "26/12/2025", 2025, "26/12/2025"},    // December does not roll over
        {"W", 50, "18/12/2025", 2025, "25/12/2025"},
        {"F", 25, "20/12/2025", 2025, "20/12/2025"},
        {"F", 24, "17/12/2025", 2025, "31/12/2025"},
        {"B", 24, "17/12/2025", 2025, "31/12/2025"},
        {"M", 1, "31/01/2025", 2025, "28/2/2025"},
        {"M", 2, "28/02/2025", 2025, "28/3/2025"},
        {"M", 3, "28/03/2025", 2025, "28/4/2025"},      // the day never climbs back
        {"M", 5, "31/05/2025", 2025, "30/6/2025"},
        {"M", 0, "01/01/2025", 2025, "27/1/2025"},      // after the opening record
        {"M", 12, "27/12/2025", 2025, "27/12/2025"},    // a December date is repeated
        {"M", 1, "31/01/2028", 2028, "28/2/2028"},      // the monthly date is cut at 28, leap year or not
        {"W", 8, "22/02/2028", 2028, "29/2/2028"},      // a leap year's February has 29 days
        {"W", 8, "22/02/2027", 2027, "1/3/2027"},
        {"F", 4, "16/02/2028", 2028, "1/3/2028"},
        {"W", 9, "29/02/2028", 2028, "7/3/2028"},
        {"W", 20, "27/04/2025", 2025, "4/5/2025"},
        {"W", 30, "28/07/2025", 2025, "4/8/2025"},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(std::string(c.paid) + " " + c.last);
        // The date is compared through proposedDateText, so a failing row can come from the date
        // step or from its formatting.
        EXPECT_EQ(proposedDateText(nextPayDate(QString::fromLatin1(c.paid), c.lastPeriod, QString::fromLatin1(c.last), c.year)),
                  QString::fromLatin1(c.next));
    }
    // Text that cannot be read as a date must give an invalid QDate, not a date made up from the
    // year argument.
    EXPECT_FALSE(nextPayDate(QStringLiteral("W"), 1, QStringLiteral("not a date"), 2025).isValid());
}

// The result is the later of the two dates. An end on the 20th with pay on the 25th is moved up to
// the 25th, while an end that already lies after the pay date is left alone, even in another
// month.
TEST(PayCalendar, EndDateNeverBeforeThePayDate)
{
    EXPECT_EQ(endNotBeforePay(QDate(2025, 3, 20), QDate(2025, 3, 25)), QDate(2025, 3, 25));
    EXPECT_EQ(endNotBeforePay(QDate(2025, 4, 2), QDate(2025, 3, 25)), QDate(2025, 4, 2)) << "the following month stays";
    EXPECT_EQ(endNotBeforePay(QDate(2025, 3, 25), QDate(2025, 3, 25)), QDate(2025, 3, 25));
}

TEST(PayCalendar, FrequencyTables)
{
    struct C {
        const char* paid;
        int opening, lastPeriod;
    };
    // The two lookups are independent of each other: "T" has the opening count of a fortnightly
    // payroll, 26, but the last choosable period of a weekly one, 56. "F" and "B" also share 26
    // and then part at 30 and 28. The choosable periods go beyond the ordinary count in each row,
    // as 56 against 52 for weekly pay.
    const C cases[] = {{"W", 52, 56}, {"M", 12, 14}, {"F", 26, 30}, {"B", 26, 28}, {"T", 26, 56}};
    for (const C& c : cases) {
        SCOPED_TRACE(c.paid);
        EXPECT_EQ(openingPaysLeft(QString::fromLatin1(c.paid)), c.opening);
        EXPECT_EQ(lastChoosablePeriod(QString::fromLatin1(c.paid)), c.lastPeriod);
    }
}

// The limit is on the sum of the pays left and the updates done, and 55 is the largest sum
// accepted. 9 + 46 = 55 passes and 10 + 46 = 56 is too many; the last two cases put the same
// boundary on the pays left alone.
TEST(PayCalendar, PaysLeftWithTheUpdatesDone)
{
    EXPECT_TRUE(paysLeftTooMany(10, 46));
    EXPECT_FALSE(paysLeftTooMany(9, 46));
    EXPECT_FALSE(paysLeftTooMany(55, 0));
    EXPECT_TRUE(paysLeftTooMany(56, 0));
}

// Covers both directions between the week box's words and the stored mark. A mark of "Y" wins over
// whatever week is chosen. Otherwise weekly and fortnightly pay store the week's digit, while
// monthly pay ignores the week, so "Third" gives "N" there. An unknown word counts as no week in
// monthEndMarkOf, but weekMarkOf returns empty text for it.
TEST(PayCalendar, MonthEndMarkAndWeekBox)
{
    struct C {
        const char* mark;
        const char* paid;
        const char* week;
        const char* c3monthend;
        const char* c3mdesc;
    };
    const C cases[] = {
        {"Y", "W", "Third", "Y", "Yes"}, {"N", "W", "All", "N", "No"},   {"N", "W", "First", "1", "1st"},
        {"N", "F", "Second", "2", "2nd"}, {"N", "W", "Fifth", "5", "5th"}, {"N", "M", "Third", "N", "No"},
        {"N", "W", "Other", "N", "No"},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(std::string(c.mark) + c.paid + c.week);
        const MonthEndMark m = monthEndMarkOf(QString::fromLatin1(c.mark), QString::fromLatin1(c.paid), QString::fromLatin1(c.week));
        EXPECT_EQ(m.mark, QString::fromLatin1(c.c3monthend));
        EXPECT_EQ(m.desc, QString::fromLatin1(c.c3mdesc));
    }
    EXPECT_EQ(weekTextOf(QStringLiteral("4")), QStringLiteral("Fourth"));
    EXPECT_EQ(weekTextOf(QStringLiteral("N")), QStringLiteral("All"));
    EXPECT_EQ(weekMarkOf(QStringLiteral("All")), QStringLiteral("N"));
    EXPECT_TRUE(weekMarkOf(QStringLiteral("Sixth")).isEmpty());

    // Double-click: weekly pay goes on to "Fifth", every other frequency back after "Third".
    QString w = QStringLiteral("All");
    QStringList weekly;
    // The assignment inside the loop feeds each answer into the next call, so the list records one
    // continuous series of clicks from "All". Six steps bring weekly pay back to "All"; the
    // fortnightly loop below needs four.
    for (int i = 0; i < 6; ++i) weekly << (w = nextWeekText(w, QStringLiteral("W")));
    EXPECT_EQ(weekly, (QStringList{"First", "Second", "Third", "Fourth", "Fifth", "All"}));
    w = QStringLiteral("All");
    QStringList fortnightly;
    for (int i = 0; i < 4; ++i) fortnightly << (w = nextWeekText(w, QStringLiteral("F")));
    EXPECT_EQ(fortnightly, (QStringList{"First", "Second", "Third", "All"}));
}

// Checks which mode and which controls decideStartMode gives for a viewed period. "S" needs the
// period after the last update, in a year less than three years behind both today and the latest
// year. The year of today is fixed at 2026 in the loop, so the table does not change its meaning
// as time passes.
TEST(PayCalendar, StartMode)
{
    struct C {
        int viewyear, editperiod, yearupdates, latestyear;
        bool finalFds, stored;
        const char* mode;
        bool btnstart, btnupdate, imgdelete, pickers;
    };
    // The rows around the age limit change one year at a time. Viewing 2024 with the latest year
    // 2026 is a gap of 2 and still starts, a latest year of 2027 makes it 3 and refuses. Viewing
    // 2023 is refused although the latest year is only 1 ahead, since today is 3 ahead. The final
    // row shows that btnupdate can be on while the mode is "N".
    const C cases[] = {
        {2025, 4, 3, 2025, false, true, "S", true, false, false, true},    // the next period to start
        {2025, 4, 3, 2025, true, true, "S", true, false, false, false},    // a final FDS run hides the pickers
        {2024, 4, 3, 2026, false, true, "S", true, false, false, true},    // two years back still starts
        {2024, 4, 3, 2027, false, true, "N", false, false, false, false},  // three years before the latest
        {2023, 4, 3, 2024, false, true, "N", false, false, false, false},  // three years before today: nothing
        {2025, 2, 3, 2025, false, true, "N", false, false, false, false},  // an updated period
        {2026, 3, 0, 2025, false, true, "Y", true, true, true, false},     // a later period of a later year
        {2026, 3, 0, 2025, false, false, "Y", true, true, false, false},   // ... not stored: no delete image
        {2027, 1, 0, 2025, false, true, "N", false, true, false, false},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewyear) + "/" + std::to_string(c.editperiod));
        StartModeInput in;
        in.viewyear = c.viewyear;
        in.todayYear = 2026;
        in.editperiod = c.editperiod;
        in.yearupdates = c.yearupdates;
        in.latestyear = c.latestyear;
        in.finalFds = c.finalFds;
        in.storedRecord = c.stored;
        const StartMode m = decideStartMode(in);
        EXPECT_EQ(m.startmode, QString::fromLatin1(c.mode));
        EXPECT_EQ(m.btnstart, c.btnstart);
        EXPECT_EQ(m.btnupdate, c.btnupdate);
        EXPECT_EQ(m.imgdelete, c.imgdelete);
        EXPECT_EQ(m.pickers, c.pickers);
    }
    // A period is past when the updates have reached it in the same year: period 2 after 3 updates
    // is, period 4 is not. The same period 2 is not past once the viewed year lies beyond the
    // latest one.
    EXPECT_TRUE(isPastPeriod(2, 3, 2025, 2025));
    EXPECT_FALSE(isPastPeriod(4, 3, 2025, 2025));
    EXPECT_FALSE(isPastPeriod(2, 3, 2027, 2025));
    // The period may follow the last update and still be refused, because the mode has a say too:
    // 4 after 3 updates is taken with "S" and refused with "N".
    EXPECT_TRUE(mayStartPeriod(4, 3, 2025, 2025, QStringLiteral("S")));
    EXPECT_FALSE(mayStartPeriod(4, 3, 2025, 2025, QStringLiteral("N")));
    EXPECT_FALSE(mayStartPeriod(5, 3, 2026, 2025, QStringLiteral("Y")));
}

// Puts the same rate through interbankRefusal and runCheckMessage and requires them to agree in
// each currency mode. If the start took a rate that the run refuses, a period could be started and
// then not be paid.
TEST(PayCalendar, StartOfPayAndThePayRunTakeTheSameInterbankRatesInEveryMode)
{
    const QString high = QStringLiteral("Your Rates should not be higher than 4000 - please amend");
    const QString low = QStringLiteral("Your Rates should not be Lower than 10 - please amend");
    // A period that passes every other check of the run.
    RunCheckInput run;
    // The run reports one message for all its checks, so each other input must be acceptable.
    // Otherwise an unrelated refusal would be read as a verdict on the rate.
    run.paydate = QStringLiteral("25/04/2025");
    run.lastendday = QStringLiteral("25/03/2025");
    run.country = QStringLiteral("Zim");
    run.taxyear = 2025;
    run.yearupdates = 3;
    run.startperiod = 4;
    // A null pointer means that the rate is taken and stands for an empty refusal text. The two
    // sides have a pointer each because their messages are held separately, so the table does not
    // assume that the wording is the same.
    struct Rate {
        double rate;
        const QString* start;   // Start of Pay's refusal (none: taken)
        const QString* runs;    // the run's
    };
    // The lower limit is exclusive and the upper one inclusive: 10 is refused and 10.01 taken,
    // 4000 is taken and 4000.01 refused.
    const Rate rates[] = {{0, &low, &kRateTooLow},     {1, &low, &kRateTooLow},        {9.99, &low, &kRateTooLow},
                          {10, &low, &kRateTooLow},    {10.01, nullptr, nullptr},      {25, nullptr, nullptr},
                          {4000, nullptr, nullptr},    {4000.01, &high, &kRateTooHigh}, {12000, &high, &kRateTooHigh}};
    for (const char* mode : {"N", "A", "E", "C", "B", "I"}) {
        for (const Rate& r : rates) {
            SCOPED_TRACE(std::string("mode ") + mode + " rate " + std::to_string(r.rate));
            run.currencymode = QString::fromLatin1(mode);
            run.crossrate = r.rate;
            // The month passed here, 4, has to match the month in run.paydate, or the two checks
            // would be judging different periods.
            const QString startRefusal = interbankRefusal(r.rate, run.taxyear, 4);
            const QString runRefusal = runCheckMessage(run);
            EXPECT_EQ(startRefusal, r.start ? *r.start : QString());
            EXPECT_EQ(runRefusal, r.runs ? *r.runs : QString());
            EXPECT_EQ(startRefusal.isEmpty(), runRefusal.isEmpty()) << "a rate the start stores is one the run takes";
        }
    }
    // Tax year 2024: the months paid in ZWL (to March) take its rates of thousands a US$ at the
    // start and in the run alike; from April (ZWG) the ceiling holds again.
    run.taxyear = 2024;
    // One mode is enough from here on, as the loop above has already shown that the mode does not
    // alter the limits. The table lifts the ceiling for the first three months only; the lower
    // limit stays, so 10 is refused in March too.
    run.currencymode = QStringLiteral("E");
    const struct {
        const char* paydate;
        double rate;
        bool taken;
    } zwl[] = {{"25/01/2024", 5903.39, true}, {"26/02/2024", 8501.28, true}, {"25/03/2024", 12313.04, true},
               {"25/03/2024", 10, false},     {"25/04/2024", 4000.01, false}, {"25/04/2024", 13.4823, true}};
    for (const auto& z : zwl) {
        SCOPED_TRACE(std::string(z.paydate) + " rate " + std::to_string(z.rate));
        run.paydate = QString::fromLatin1(z.paydate);
        run.lastendday = QStringLiteral("01/01/2024");
        run.crossrate = z.rate;
        // Characters 3 and 4 of the day/month/year text are the month, so "25/03/2024" gives 3.
        // Both checks thus take the month from the same pay date.
        const QString startRefusal = interbankRefusal(z.rate, 2024, run.paydate.mid(3, 2).toInt());
        EXPECT_EQ(startRefusal.isEmpty(), z.taken) << startRefusal.toStdString();
        EXPECT_EQ(runCheckMessage(run).isEmpty(), z.taken) << runCheckMessage(run).toStdString();
    }
    // An entered rate of zero or less is replaced by 1, which leaves amounts unchanged when they
    // are multiplied or divided by it. The other entry has a floor of its own: 2000 and below
    // become 2500, and 2001 is the first value kept.
    EXPECT_EQ(enteredRate(0), 1.0);
    EXPECT_EQ(enteredRate(-5), 1.0);
    EXPECT_EQ(enteredRate(25.5), 25.5);
    EXPECT_EQ(enteredZigRate(1800), 2500.0);
    EXPECT_EQ(enteredZigRate(2000), 2500.0);
    EXPECT_EQ(enteredZigRate(2001), 2001.0);
}

// Pins the captions and the way switches fall back. In mode "C" or "N" the second argument "Y"
// selects a percentage caption, of gross or of net. The switch functions turn empty or unknown
// values into a usable default, so callers never have to handle a blank.
TEST(PayCalendar, CurrencyCaptionsAndSwitches)
{
    EXPECT_EQ(paymentCurrencyText(QStringLiteral("A"), QStringLiteral("N")), QStringLiteral("US $"));
    EXPECT_EQ(paymentCurrencyText(QStringLiteral("E"), QStringLiteral("N")), QStringLiteral("US$ and ZWG"));
    EXPECT_EQ(paymentCurrencyText(QStringLiteral("C"), QStringLiteral("Y")), QStringLiteral("%age of Gross"));
    EXPECT_EQ(paymentCurrencyText(QStringLiteral("N"), QStringLiteral("Y")), QStringLiteral("%age of Net"));
    EXPECT_EQ(paymentCurrencyText(QStringLiteral("N"), QStringLiteral("N")), QStringLiteral("ZWG"));
    EXPECT_EQ(interbankCaption(QStringLiteral("ZWL")), QStringLiteral("US /ZWL Interbank Rate"));
    // With true as the first argument the "U" given here becomes "Y". With false, "R" is kept,
    // while "Y" and empty text both fall to "U".
    EXPECT_EQ(secondCurrencyOf(true, QStringLiteral("U")), QStringLiteral("Y"));
    EXPECT_EQ(secondCurrencyOf(false, QStringLiteral("R")), QStringLiteral("R"));
    EXPECT_EQ(secondCurrencyOf(false, QStringLiteral("Y")), QStringLiteral("U"));
    EXPECT_EQ(secondCurrencyOf(false, QString()), QStringLiteral("U"));
    EXPECT_EQ(marketRateSwitch(QStringLiteral("Y")), QStringLiteral("Y"));
    EXPECT_EQ(marketRateSwitch(QString()), QStringLiteral("N"));
    EXPECT_EQ(salaryRateSwitch(QStringLiteral("I")), QStringLiteral("I"));
    EXPECT_EQ(salaryRateSwitch(QStringLiteral("X")), QStringLiteral("A"));
}

// Three kinds of switch are told apart: "N" or empty gives 0 for no separate run, "Y" gives code
// 4, and the digit 3 gives code 73, which is 70 plus the digit.
TEST(PayCalendar, SeparateAllowanceRunCode)
{
    EXPECT_EQ(separateRunCode(QStringLiteral("N")), 0);
    EXPECT_EQ(separateRunCode(QString()), 0);
    EXPECT_FALSE(isSeparateRun(QString())) << "an empty switch reads N";
    EXPECT_EQ(separateRunCode(QStringLiteral("Y")), 4);
    EXPECT_EQ(separateRunCode(QStringLiteral("3")), 73);
    EXPECT_TRUE(isSeparateRun(QStringLiteral("3")));
}

// Builds the input that the year-end tests start from. The viewed year and the company's tax year
// are set equal, because a separate run is recognised only when they agree; a test that wants them
// to differ changes one afterwards.
YearEndInput options(int year, int month, const char* paid = "M", const char* finalFds = "N")
{
    YearEndInput in;
    in.c2f6 = QStringLiteral("N");
    in.viewyear = in.c2taxyear = year;
    in.payMonth = month;
    in.c2paid = QString::fromLatin1(paid);
    in.finalFds = QString::fromLatin1(finalFds);
    in.periodmode = QStringLiteral("E");
    in.q1flag91 = QStringLiteral("Y");
    in.q1flag93 = QStringLiteral("N");
    return in;
}

// Shows when the final run is offered. In 2025 that starts in November, so October and July have
// none. Earlier years follow other months: March 2024 is offered but April is not, and July is
// offered in 2022 and 2023. In this table the last pay run appears only for the weekly December
// row.
TEST(PayCalendar, YearEndOptionsByMonthAndYear)
{
    struct C {
        int year, month;
        const char* paid;
        bool offered, lastPayRun;
    };
    const C cases[] = {
        {2025, 10, "M", false, false}, {2025, 11, "M", true, false}, {2025, 12, "W", true, true},
        {2025, 12, "M", true, false},  {2023, 7, "M", true, false},  {2022, 7, "M", true, false},
        {2025, 7, "M", false, false},  {2024, 3, "M", true, false},  {2024, 4, "M", false, false},
        {2023, 3, "M", false, false},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month) + c.paid);
        const YearEndOptions o = yearEndOptionsOf(options(c.year, c.month, c.paid));
        EXPECT_EQ(o.finalRunShown, c.offered);
        EXPECT_EQ(o.lastPayRunShown, c.lastPayRun);
        EXPECT_EQ(o.finalFds, QStringLiteral("N"));
        EXPECT_EQ(o.finalRunText, QStringLiteral("No"));
        if (c.offered) {
            EXPECT_EQ(o.finalRunCaption, QStringLiteral("Final FDS Pay Run of Tax Year"));
        }
    }
}

// A separate run takes over the caption: its label is shown while the final run's own box is
// hidden, and finalFds stays "N". The last pay run is offered here although the payroll is
// monthly, unlike in an ordinary monthly December.
TEST(PayCalendar, SeparateAllowanceRunCaption)
{
    YearEndInput in = options(2025, 12);
    in.c2f6 = QStringLiteral("3");
    YearEndOptions o = yearEndOptionsOf(in);
    EXPECT_EQ(o.finalRunCaption, QStringLiteral("Separate Allowance Run for Code 73"));
    EXPECT_TRUE(o.finalRunLabelShown);
    EXPECT_FALSE(o.finalRunShown);
    EXPECT_TRUE(o.lastPayRunShown);
    EXPECT_EQ(o.finalFds, QStringLiteral("N"));

    in.viewyear = 2024;   // another year than the company's: the ordinary options
    o = yearEndOptionsOf(in);
    EXPECT_TRUE(o.finalRunShown);
    EXPECT_EQ(o.finalRunCaption, QStringLiteral("Final FDS Pay Run of Tax Year"));

    in = options(2025, 12);
    in.c2f6 = QString();   // empty reads N: no separate run for code 0
    o = yearEndOptionsOf(in);
    EXPECT_EQ(o.finalRunCaption, QStringLiteral("Final FDS Pay Run of Tax Year"));
}

// Follows the two extra boxes of a final run. The currency box needs periodmode "E" and a year
// that still has it, and the semester box needs the local side. With no currency stored the local
// run "R" is assumed, and choosing "U" then hides the semester.
TEST(PayCalendar, FinalRunCurrencyAndSemesterBoxes)
{
    YearEndInput in = options(2023, 12, "M", "Y");
    YearEndOptions o = yearEndOptionsOf(in);
    EXPECT_EQ(o.finalRunText, QStringLiteral("Yes"));
    EXPECT_EQ(o.finalFds, QStringLiteral("Y"));
    EXPECT_TRUE(o.zimOrUsdShown);
    EXPECT_EQ(o.zimOrUsdText, QStringLiteral("ZWG"));
    EXPECT_EQ(o.zfinalFds, QStringLiteral("R"));
    EXPECT_TRUE(o.semesterShown);

    in.zfinalFds = QStringLiteral("U");
    o = yearEndOptionsOf(in);
    EXPECT_EQ(o.zimOrUsdText, QStringLiteral("US$"));
    EXPECT_FALSE(o.semesterShown);

    in = options(2023, 12, "M", "Y");
    in.periodmode = QStringLiteral("N");   // a local-only year: local FDS run, semester box
    o = yearEndOptionsOf(in);
    EXPECT_FALSE(o.zimOrUsdShown);
    EXPECT_EQ(o.zfinalFds, QStringLiteral("R"));
    EXPECT_TRUE(o.semesterShown);

    in.periodmode = QStringLiteral("C");
    o = yearEndOptionsOf(in);
    EXPECT_FALSE(o.zimOrUsdShown);
    EXPECT_FALSE(o.semesterShown);

    in = options(2025, 12, "M", "Y");   // after 2024 no currency or semester box
    o = yearEndOptionsOf(in);
    EXPECT_TRUE(o.finalRunShown);
    EXPECT_FALSE(o.zimOrUsdShown);
    EXPECT_FALSE(o.semesterShown);
}

// The semester depends on both year and month. In 2024 the second one begins in April and in 2023
// in August, while December 2021 and December 2025 both give 1. yearEndMarksOf must store the same
// number as text when no final run is chosen.
TEST(PayCalendar, Semesters)
{
    struct C {
        int year, month, sem;
    };
    const C cases[] = {{2024, 4, 2}, {2024, 3, 1}, {2023, 8, 2}, {2023, 7, 1}, {2022, 12, 2}, {2025, 12, 1}, {2021, 12, 1}};
    for (const C& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month));
        EXPECT_EQ(normalRunSemester(c.year, c.month), c.sem);
        YearEndMarksInput in;
        in.viewyear = c.year;
        in.payMonth = c.month;
        EXPECT_EQ(yearEndMarksOf(in).semester, QString::number(c.sem));
    }
}

// One input is changed step by step, so each block inherits the fields set before it and the order
// of the blocks matters.
TEST(PayCalendar, MarksWrittenForAFinalRun)
{
    YearEndMarksInput in;
    in.finalRunYes = true;
    in.lastPayRunYes = true;
    in.zimOrUsdText = QStringLiteral("ZWG");
    in.semesterText = QStringLiteral("1");
    in.mixedcurrency = true;
    in.q1flag91 = QStringLiteral("Y");
    in.periodmode = QStringLiteral("E");
    in.viewyear = 2023;
    in.payMonth = 12;
    YearEndMarks m = yearEndMarksOf(in);
    EXPECT_EQ(m.finalFds, QStringLiteral("Y"));
    EXPECT_EQ(m.lastPayRun, QStringLiteral("Y"));
    EXPECT_EQ(m.zfinalFds, QStringLiteral("R"));
    EXPECT_EQ(m.semester, QStringLiteral("1"));

    in.semesterText = QStringLiteral("2");
    EXPECT_EQ(yearEndMarksOf(in).semester, QStringLiteral("2"));

    // For a US$ run the semester is stored as "1" although the box still says "2" from the block
    // above.
    in.zimOrUsdText = QStringLiteral("US$");
    m = yearEndMarksOf(in);
    EXPECT_EQ(m.zfinalFds, QStringLiteral("U"));
    EXPECT_EQ(m.semester, QStringLiteral("1"));

    in.periodmode = QStringLiteral("N");   // a local-only year: always the local run
    in.semesterText = QStringLiteral("2");
    m = yearEndMarksOf(in);
    EXPECT_EQ(m.zfinalFds, QStringLiteral("R"));
    EXPECT_EQ(m.semester, QStringLiteral("2"));

    // The semester no longer comes from the box but from the viewed year and month, which also
    // give 2 here.
    in.finalRunYes = false;   // a normal run keeps the screen's FDS currency
    in.screenZfinalFds = QStringLiteral("N");
    m = yearEndMarksOf(in);
    EXPECT_EQ(m.finalFds, QStringLiteral("N"));
    EXPECT_EQ(m.zfinalFds, QStringLiteral("N"));
    EXPECT_EQ(m.semester, QStringLiteral("2")) << "December 2023 is in the second semester";
}

// The fields are checked in the order name, cell, email, and the first one that fails is reported.
// That is why the later message checks can leave the following fields empty. A name of two letters
// is refused and one of three passes; the cell number needs ten digits once the hyphens are
// removed.
TEST(PayCalendar, ContactDetails)
{
    struct C {
        const char* name;
        const char* cell;
        const char* email;
        ContactField field;
    };
    const C cases[] = {
        {"Jo", "0772-123-456", "a@b.co", ContactField::Name},
        {"Joe", "077-212-345", "a@b.co", ContactField::Cell},   // nine digits without the hyphens
        {"Joe", "0772123456", "ab.co", ContactField::Email},
        {"Joe", "0772123456", "a@bco", ContactField::Email},
        {"Joe", "0772-123-456", "a@b.co", ContactField::None},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.cell + " " + c.email);
        EXPECT_EQ(checkContact(QString::fromLatin1(c.name), QString::fromLatin1(c.cell), QString::fromLatin1(c.email)).field, c.field);
    }
    EXPECT_EQ(checkContact(QStringLiteral("Jo"), QString(), QString()).message, QStringLiteral("Please enter a Valid Contact Name"));
    EXPECT_EQ(checkContact(QStringLiteral("Joe"), QString(), QString()).message, QStringLiteral("Please enter a Valid Cell Phone Name"));
    EXPECT_EQ(checkContact(QStringLiteral("Joe"), QStringLiteral("0772123456"), QString()).message,
              QStringLiteral("Please enter a Valid Email Address"));

    const QString forty = QStringLiteral("payroll.office.manager@examplecompany.zw");
    // The length is asserted first, since the two checks below mean nothing unless the address is
    // longer than 25 characters. A length of 40 splits into 25 and 15.
    ASSERT_EQ(forty.size(), 40);
    EXPECT_EQ(splitEmail(forty).first, forty.left(25));
    EXPECT_EQ(splitEmail(forty).second, forty.mid(25));
    // QString() compares equal to an empty string, so this accepts a second part that is either
    // null or empty.
    EXPECT_EQ(splitEmail(QStringLiteral("a@b.co")).second, QString());
}

} // namespace
