// Pay periods in the year and pay periods left: the tables, without a database.
#include "common/periodsleft.h"

#include <gtest/gtest.h>

namespace {

using namespace qv;

// Checks the pay-period rules as plain functions: values go in as a struct or as arguments and a
// count comes out, with no stored data involved. standardPeriodsLeft works out a count from
// frequency, month, week and year, and decidePeriodsLeft chooses between that count, the calendar
// row's count and fixed figures such as 0 or 1. Further tables cover the periods in a tax year,
// the short years, the monthly minimums, and the week and day helpers. Most tests walk a table of
// cases and print the case on failure, so a new rule usually needs just a new row.
StdPeriodsLeftInput input(const char* taxpaid, int month, int week, int year, const char* taxcurrency = "Z",
                          const char* mode = "N", bool cumulative = true)
{
    StdPeriodsLeftInput in;
    in.taxpaid = QString::fromLatin1(taxpaid);
    in.month = month;
    in.week = week;
    in.cumulative = cumulative;
    // A year outside 2022 to 2024 leaves both year flags false, so 2021 stands for an ordinary
    // year in the table below.
    in.yr2024 = year == 2024;
    in.yr2022to2023 = year == 2022 || year == 2023;
    in.taxcurrency = QString::fromLatin1(taxcurrency);
    in.p7flag122 = QString::fromLatin1(mode);
    return in;
}

TEST(PeriodsLeftRules, StandardCountByFrequencyAndYear)
{
    struct Case { StdPeriodsLeftInput in; int expected; const char* what; };
    // The expected figures are a base less the current position, and the base is one more than the
    // last position, so the current period counts as one left. An ordinary year gives 13 - 9 = 4
    // for September and 53 - 24 = 29 for week 24. A part year has a lower base: week 10 of 2023
    // gives 32 - 10 = 22. Without cumulative tax the position is 1, hence 13 - 1 = 12 and 53 - 1 =
    // 52.
    const Case cases[] = {
        // monthly
        {input("M", 3, 13, 2024, "Z"), 1, "March 2024, local-currency tables"},
        {input("M", 3, 13, 2024, "U"), 10, "March 2024, US$ tables"},
        {input("M", 5, 20, 2024, "Z"), 8, "May 2024: the normal year"},
        {input("M", 6, 25, 2023, "Z"), 2, "June 2023, local tables: 8 - 6"},
        {input("M", 6, 25, 2023, "U"), 7, "June 2023, US$ tables"},
        {input("M", 9, 38, 2023, "Z"), 4, "September 2023"},
        {input("M", 12, 51, 2021, "Z"), 1, "December"},
        {input("M", 9, 38, 2021, "Z", "N", false), 12, "not cumulative: position 1"},
        // weekly
        {input("W", 3, 10, 2023), 22, "ISO week 10 of 2023"},
        {input("W", 10, 40, 2023), 13, "ISO week 40 of 2023"},
        {input("W", 2, 6, 2024), 8, "2024 before April: 14 - 6"},
        {input("W", 6, 24, 2021), 29, "a normal year: 53 - 24"},
        {input("W", 6, 24, 2021, "Z", "N", false), 52, "not cumulative: week 1"},
        // tri-weekly
        {input("T", 2, 7, 2024, "Z", "N"), 2, "2024, local mode: 5 - 3"},
        {input("T", 2, 7, 2024, "Z", "A"), 16, "2024, US$ mode: 19 - 3"},
        {input("T", 5, 20, 2023, "Z", "N"), 4, "2023, local mode: 11 - 7"},
        {input("T", 12, 53, 2021), 1, "week 53: group 18"},
        {input("T", 1, 0, 2021), 1, "week 0: group 18"},
        // fortnightly and bi-weekly
        {input("F", 2, 7, 2024), 4, "2024 before April: 8 - 4"},
        {input("B", 5, 19, 2022), 6, "2022 before August: 16 - 10"},
        {input("F", 9, 36, 2022), 9, "September 2022: 27 - 18"},
        {input("F", 12, 53, 2021), 1, "week 53: group 26"},
        {input("F", 12, 52, 2021), 1, "week 52: group 26"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(standardPeriodsLeft(c.in), c.expected) << c.what;
}

TEST(PeriodsLeftRules, WeekGroups)
{
    // A group is the week divided by three, rounded up: week 4 falls in group 2 and week 52 in
    // group 18. Week 7 is in group 3, which gives the 5 - 3 = 2 of the table above.
    EXPECT_EQ(triWeekGroup(1), 1);
    EXPECT_EQ(triWeekGroup(3), 1);
    EXPECT_EQ(triWeekGroup(4), 2);
    EXPECT_EQ(triWeekGroup(52), 18);
    EXPECT_EQ(triWeekGroup(53), 18);
    // Week 0 goes to the last group, not the first, so it leaves 19 - 18 = 1 period and not a full
    // year.
    EXPECT_EQ(triWeekGroup(0), 18);
    EXPECT_EQ(twoWeekGroup(1), 1);
    EXPECT_EQ(twoWeekGroup(2), 1);
    EXPECT_EQ(twoWeekGroup(3), 2);
    EXPECT_EQ(twoWeekGroup(51), 26);
    EXPECT_EQ(twoWeekGroup(52), 26);
    // Rounding up would put week 53 in a group 27 and leave 27 - 27 = 0 periods; holding it at 26
    // keeps one.
    EXPECT_EQ(twoWeekGroup(53), 26);
    EXPECT_EQ(twoWeekGroup(0), 26);
}

TEST(PeriodsLeftRules, WhichFigureARunUses)
{
    // A plain fortnightly run with cumulative tax. The standard count 9 and the stored count 7
    // differ on purpose, so the result shows which source was used. Cases start again from base()
    // where an earlier change must not carry over.
    auto base = [] {
        PeriodsLeftInput in;
        in.c3finalfds = QStringLiteral("N");
        in.c3lastpayrun = QStringLiteral("N");
        in.cumulativetax = QStringLiteral("Y");
        in.taxpaid = QStringLiteral("F");
        in.q1flag80 = QStringLiteral("N");
        in.m1otherjob = QStringLiteral("N");
        in.viewyear = 2024;
        in.yearupdates = 5;
        in.standardCount = 9;
        in.storedCount = 7;
        return in;
    };
    PeriodsLeftInput in = base();
    EXPECT_EQ(decidePeriodsLeft(in), 7) << "the calendar row's figure";
    in.c3finalfds = QStringLiteral("Y");
    EXPECT_EQ(decidePeriodsLeft(in), 0) << "final FDS run done";
    in = base();
    in.cumulativetax = QStringLiteral("N");
    EXPECT_EQ(decidePeriodsLeft(in), 1) << "taxed period by period";
    in = base();
    in.taxpaid = QStringLiteral("M");
    EXPECT_EQ(decidePeriodsLeft(in), 9) << "monthly: the standard count";
    in = base();
    in.q1flag80 = QStringLiteral("Y");
    EXPECT_EQ(decidePeriodsLeft(in), 9) << "pay points with their own frequency";
    in = base();
    in.specialFortnightlyCompany = true;
    // With this rule on, the count depends on the updates done so far: 5 give 1 and 11 give 2, and
    // neither the 7 nor the 9 is used.
    EXPECT_EQ(decidePeriodsLeft(in), 1);
    in.yearupdates = 11;
    EXPECT_EQ(decidePeriodsLeft(in), 2);
    // The company setting and the 11 updates are still in place, so the return to 7 is due to this
    // flag alone.
    in.m1otherjob = QStringLiteral("Y");
    EXPECT_EQ(decidePeriodsLeft(in), 7) << "the client rule is for employees without another job";
    in = base();
    in.storedCount = 0;
    EXPECT_EQ(decidePeriodsLeft(in), 1) << "never below 1 ...";
    in.c3lastpayrun = QStringLiteral("Y");
    EXPECT_EQ(decidePeriodsLeft(in), 0) << "... unless it is the last pay run";
}

TEST(PeriodsLeftRules, PeriodsInTheTaxYear)
{
    struct Case { const char* paid; int month; bool twosem; const char* mode; int year; int periods; int months; };
    // In a split year the two parts add up to the whole: 7 + 5 = 12 months, 15 + 11 = 26
    // fortnights and 32 + 20 = 52 weeks. The split needs both twosem and a mode other than N, as
    // the September row with mode N still gives 12.
    const Case cases[] = {
        {"M", 5, false, "N", 2021, 12, 12},
        {"F", 5, false, "N", 2021, 26, 12},
        {"B", 5, false, "N", 2021, 26, 12},
        {"W", 5, false, "N", 2021, 52, 12},
        {"M", 5, true, "E", 2023, 7, 7},
        {"F", 5, true, "E", 2023, 15, 7},
        {"W", 5, true, "A", 2023, 32, 7},
        {"M", 9, true, "E", 2023, 5, 5},
        {"F", 9, true, "E", 2023, 11, 5},
        {"W", 9, true, "E", 2023, 20, 5},
        {"M", 9, true, "N", 2023, 12, 12},   // a local-only year is not split
        {"W", 5, false, "N", 2008, 9, 0},    // 2008, weekly, May: 9 periods; months unchanged
    };
    for (const Case& c : cases) {
        const PeriodsInYear p = periodsInTaxYear(QString::fromLatin1(c.paid), c.month, c.twosem,
                                                 QString::fromLatin1(c.mode), c.year);
        EXPECT_EQ(p.periods, c.periods) << c.paid << " " << c.month << " " << c.year;
        EXPECT_EQ(p.months, c.months) << c.paid << " " << c.month << " " << c.year;
    }
}

TEST(PeriodsLeftRules, ShortTaxYears2007To2009)
{
    struct Case { int year; const char* paid; int month; int expected; };
    // The month picks a block of the year and the result is the number of periods in that block.
    // For 2009, January gives 1, 4 or 2 and a later month 11, 48 or 24, which add up to 12, 52 and
    // 26. The 2010 row shows that a year without such a table gives 0, so 0 means no short-year
    // figure.
    const Case cases[] = {
        {2009, "M", 1, 1}, {2009, "M", 6, 11}, {2009, "W", 1, 4}, {2009, "W", 2, 48}, {2009, "F", 1, 2}, {2009, "B", 3, 24},
        {2008, "M", 3, 4}, {2008, "M", 4, 2}, {2008, "M", 8, 1}, {2008, "W", 1, 13}, {2008, "W", 7, 9}, {2008, "W", 12, 4},
        {2008, "F", 2, 6}, {2008, "F", 5, 4}, {2008, "F", 9, 2},
        {2007, "M", 6, 6}, {2007, "M", 7, 2}, {2007, "M", 9, 4}, {2007, "W", 1, 26}, {2007, "W", 8, 8}, {2007, "W", 12, 17},
        {2007, "F", 6, 12}, {2007, "F", 8, 4}, {2007, "F", 10, 9},
        {2010, "M", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortYearPeriods(c.year, QString::fromLatin1(c.paid), c.month), c.expected)
            << c.year << " " << c.paid << " " << c.month;
}

TEST(PeriodsLeftRules, MinimumOfWeeklyAndFortnightlyPay)
{
    // Entry 0 is a filler so that the month can be the index. The minimum is the months still to
    // come times 4 for weekly or 2 for fortnightly pay: April has 8 months after it, giving 32 and
    // 16, and December gives 0.
    const int weekly[] = {0, 44, 40, 36, 32, 28, 24, 20, 16, 12, 8, 4, 0};
    const int fortnightly[] = {0, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(minimumPeriodsLeft(QStringLiteral("W"), m, false), weekly[m]) << m;
        EXPECT_EQ(minimumPeriodsLeft(QStringLiteral("F"), m, false), fortnightly[m]) << m;
        EXPECT_EQ(minimumPeriodsLeft(QStringLiteral("B"), m, false), fortnightly[m]) << m;
        EXPECT_EQ(minimumPeriodsLeft(QStringLiteral("M"), m, false), 0) << m;
    }
    // May to July have no minimum in a two-semester year.
    for (int m : {5, 6, 7})
        EXPECT_EQ(minimumPeriodsLeft(QStringLiteral("F"), m, true), 0) << m;
    EXPECT_EQ(minimumPeriodsLeft(QStringLiteral("F"), 4, true), 16);
}

TEST(PeriodsLeftRules, IsoWeeksAndDaysOfTheYear)
{
    EXPECT_EQ(isoWeekOf(QDate(2023, 3, 8)), 10);
    EXPECT_EQ(isoWeekOf(QDate(2021, 1, 1)), 53);   // a Friday: still in the last week of 2020
    // This Monday's week contains Thursday 2 January 2025, so it is week 1 of the next year. A
    // week number must therefore not be paired with the calendar year of its date.
    EXPECT_EQ(isoWeekOf(QDate(2024, 12, 30)), 1);
    EXPECT_EQ(dayOfYearOf(QDate(2024, 12, 31)), 366);
    // 31 + 28 + 1 = 60, in a year without a leap day.
    EXPECT_EQ(dayOfYearOf(QDate(2023, 3, 1)), 60);
    // An invalid date gives 0, which the group functions above place in the last group.
    EXPECT_EQ(isoWeekOf(QDate()), 0);
}

} // namespace
