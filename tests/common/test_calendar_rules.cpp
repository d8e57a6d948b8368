// The decision rules of the period calendar, without a database.
#include "common/calendar.h"

#include <gtest/gtest.h>

namespace {

using namespace qv;

TEST(CalendarRules, SplitSwapsDayAndMonthWhenTheMonthIsAbove12)
{
    // The middle part, 25, cannot be a month, so it is taken as the day and 3 becomes the month.
    const DateParts d = splitDateParts(QStringLiteral("03/25/2024"));
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.day, 25);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(dateText(d), QStringLiteral("25/03/2024"));
    // Day and month are padded to two digits, and the separator asked for replaces the default
    // slash.
    EXPECT_EQ(dateText(splitDateParts(QStringLiteral("5-4-2024")), QLatin1Char('-')), QStringLiteral("05-04-2024"));
    EXPECT_FALSE(splitDateParts(QString()).valid);
    EXPECT_FALSE(splitDateParts(QStringLiteral("ab/03/2024")).valid);
    // The month comes back as text with its leading zero.
    EXPECT_EQ(monthPartAsWritten(QStringLiteral("31/01/2024")), QStringLiteral("01"));
}

// Plain texts (digits, blanks, "/" and "-") are read in one pass; these are the edges where that
// pass and the general split must agree.
TEST(CalendarRules, SplitOfPlainAndOtherTexts)
{
    struct Case { const char* text; bool valid; int day, month, year; };
    // Day first is the rule where both readings are possible: 01/02/2025 is 1 February. 13/12/2025
    // stands as written, while 12/13/2025 is turned round because 13 is no month. Both land on 13
    // December.
    const Case cases[] = {
        {"01/02/2025", true, 1, 2, 2025},
        {" 1 / 2 / 2025 ", true, 1, 2, 2025},
        {"1-2/2025", true, 1, 2, 2025},
        {"13/12/2025", true, 13, 12, 2025},
        {"12/13/2025", true, 13, 12, 2025},
        {"01/02/2025/7", true, 1, 2, 2025},       // parts after the year are passed over
        {"01/02/2025/x", true, 1, 2, 2025},
        {"01/02/2025123", true, 1, 2, 20251},     // the year keeps 5 digits
        {"01/02/20x5", false, 0, 0, 0},
        {"01//2025", false, 0, 0, 0},
        {"/02/2025", false, 0, 0, 0},
        {"01/02/", false, 0, 0, 0},
        {"01/02", false, 0, 0, 0},
        {"   ", false, 0, 0, 0},
        {"0000000001/02/2025", true, 1, 2, 2025},  // a long part with its leading zeros
        {"99999999999/02/2025", false, 0, 0, 0},   // beyond a whole number
        {"+1/02/2025", true, 1, 2, 2025},
        {"01\t/02/2025", true, 1, 2, 2025},
    };
    for (const Case& k : cases) {
        const QString text = QString::fromLatin1(k.text);
        const DateParts d = splitDateParts(text);
        EXPECT_EQ(d.valid, k.valid) << k.text;
        // For a refused text just the valid flag is checked; the zeros in those rows are fillers
        // and say nothing about the parts returned.
        if (k.valid) {
            EXPECT_EQ(d.day, k.day) << k.text;
            EXPECT_EQ(d.month, k.month) << k.text;
            EXPECT_EQ(d.year, k.year) << k.text;
        }
    }
}

TEST(CalendarRules, SemesterOfAPeriod)
{
    // The stored semester counts where finalFds is Y; the rows with N or an empty mark pass 0 and
    // are decided by the date.
    struct Case { int year, month, day; const char* finalFds; int stored; int expected; };
    // The last two rows show the mark at work: November 2025 and March 2023 would both be semester
    // 1 by date, but the stored 2 wins.
    const Case cases[] = {
        {2023, 8, 25, "N", 0, 2},   // August of a year before 2024
        {2023, 7, 31, "N", 0, 1},
        {2022, 12, 20, "", 0, 2},
        {2024, 4, 5, "N", 0, 1},    // up to 5 April 2024: semester 1
        {2024, 4, 6, "N", 0, 2},
        {2024, 3, 25, "N", 0, 1},
        {2024, 12, 20, "N", 0, 2},
        {2025, 11, 25, "N", 0, 1},  // from 2025 every period is in semester 1
        {2025, 11, 25, "Y", 2, 2},  // a done final FDS run keeps its stored semester
        {2023, 3, 25, "Y", 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(periodSemesterOf(c.year, c.month, c.day, QString::fromLatin1(c.finalFds), c.stored), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(CalendarRules, CurrentSemester)
{
    const QString Y = QStringLiteral("Y"), N = QStringLiteral("N");
    // In 2024 the date decides even with N as the last argument: 6 April gives 2 and 5 April gives
    // 1. In the 2023 lines below, August gives 2 with Y there and 1 with N.
    EXPECT_EQ(currentSemesterOf(2024, true, N, 0, 4, 6, false, N), 2);
    EXPECT_EQ(currentSemesterOf(2024, true, N, 0, 4, 5, false, N), 1);
    EXPECT_EQ(currentSemesterOf(2023, true, N, 0, 8, 25, true, Y), 2);
    EXPECT_EQ(currentSemesterOf(2023, true, N, 0, 8, 25, true, N), 1);   // only when one semester is chosen
    EXPECT_EQ(currentSemesterOf(2023, true, Y, 1, 8, 25, true, Y), 1);   // the done final run decides
    // A stored value of 3 counts as semester 2, although February alone would give 1.
    EXPECT_EQ(currentSemesterOf(2023, true, Y, 3, 2, 25, true, Y), 2);
    // Here the year outranks the mark: a done final run with a stored 2 still gives 1.
    // periodSemesterOf differs, as it returns the stored 2 for a done period of 2025.
    EXPECT_EQ(currentSemesterOf(2025, false, Y, 2, 2, 25, false, Y), 1); // no semesters in 2025
}

TEST(CalendarRules, Default2024Rates)
{
    // An empty expected value means that no default applies and the rate is left to the caller.
    struct Case { int period; double rate; int month, day; double previous; std::optional<double> expected; };
    // The month picks the rate, not the period number: period 1 gets 5903.39 in January but
    // nothing in May, where it has no predecessor to copy. In April the day decides: the 5th still
    // copies the previous 12313.04, the 10th gives 13.4823.
    const Case cases[] = {
        {1, 1.0, 1, 25, 1.0, 5903.39},
        {2, 1.0, 2, 25, 5903.39, 8501.28},
        {3, 1.0, 3, 25, 8501.28, 12313.04},
        {4, 1.0, 4, 5, 12313.04, 12313.04},
        {4, 1.0, 4, 10, 12313.04, 13.4823},
        {5, 1.0, 5, 25, 13.4823, 13.4823},   // later months copy the previous period
        {1, 1.0, 5, 25, 1.0, std::nullopt},   // ... but not period 1
        {2, 1.5, 2, 25, 1.0, std::nullopt},   // only a rate of exactly 1 is replaced
        {2, 0.0, 2, 25, 1.0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(default2024Rate(c.period, c.rate, c.month, c.day, c.previous), c.expected)
            << "period " << c.period << " month " << c.month;
}

TEST(CalendarRules, YearTexts)
{
    // One form is unpadded and the other has two-digit parts. 2009 starts on 1 February in both.
    EXPECT_EQ(yearStartText(2024), QStringLiteral("1/1/2024"));
    EXPECT_EQ(yearStartDateText(2024), QStringLiteral("01/01/2024"));
    EXPECT_EQ(yearStartText(2009), QStringLiteral("1/2/2009"));
    EXPECT_EQ(yearStartDateText(2009), QStringLiteral("01/02/2009"));

    // A step back lowers the year by one, but 2009 wraps to 2023. Text that is empty, not a number
    // or too early, such as 1999, also lands on 2023.
    const std::pair<const char*, const char*> back[] = {
        {"2025", "2024"}, {"2024", "2023"}, {"2010", "2009"}, {"2009", "2023"}, {"2026", "2025"}, {"2027", "2026"},
        {"1999", "2023"}, {"", "2023"}, {"abcd", "2023"},
    };
    for (const auto& [from, to] : back)
        EXPECT_EQ(yearTextBack(QString::fromLatin1(from)), QString::fromLatin1(to)) << from;

    // Unlike the step back, a check keeps a usable year as it is, 2009 included, and replaces the
    // rest with 2025.
    const std::pair<const char*, const char*> checked[] = {
        {"1999", "2025"}, {"2009", "2009"}, {"2017", "2017"}, {"2025", "2025"}, {"", "2025"},
        // A year after the last with tables is kept, to be refused by name where tables are needed.
        {"2026", "2026"}, {"2027", "2027"}, {"2100", "2025"},
    };
    for (const auto& [from, to] : checked)
        EXPECT_EQ(yearTextChecked(QString::fromLatin1(from)), QString::fromLatin1(to)) << from;
}

TEST(CalendarRules, YearClassSwitches)
{
    // The fields s1 to s5 stand for elements 1 to 5 of yr2019to2022. In this table they cover 2019
    // and 2020, then 2019 to 2022, then 2019, 2020 and 2021 singly.
    struct Case { int year; bool on2020, to2023, y2223, y2224, y2024, y2025, s1, s2, s3, s4, s5; };
    // The years on both sides of a switch pin its limits: 2019 and 2020 for the start of yr2020on,
    // 2023 and 2024 for the end of yr2020to2023. 2026 has just the open-ended yr2020on set.
    const Case cases[] = {
        {2018, false, false, false, false, false, false, false, false, false, false, false},
        {2019, false, false, false, false, false, false, true, true, true, false, false},
        {2020, true, true, false, false, false, false, true, true, false, true, false},
        {2021, true, true, false, false, false, false, false, true, false, false, true},
        {2022, true, true, true, true, false, false, false, true, false, false, false},
        {2023, true, true, true, true, false, false, false, false, false, false, false},
        {2024, true, false, false, true, true, false, false, false, false, false, false},
        {2025, true, false, false, false, false, true, false, false, false, false, false},
        {2026, true, false, false, false, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const YearClass y = yearClassOf(c.year);
        EXPECT_EQ(y.yr2020on, c.on2020) << c.year;
        EXPECT_EQ(y.yr2020to2023, c.to2023) << c.year;
        EXPECT_EQ(y.yr2022to2023, c.y2223) << c.year;
        EXPECT_EQ(y.yr2022to2024, c.y2224) << c.year;
        // Element 1 marks 2024 and element 2 marks 2025, so the index is not an offset from the
        // year in the name.
        EXPECT_EQ(y.yr2024[1], c.y2024) << c.year;
        EXPECT_EQ(y.yr2024[2], c.y2025) << c.year;
        EXPECT_EQ(y.yr2019to2022[1], c.s1) << c.year;
        EXPECT_EQ(y.yr2019to2022[2], c.s2) << c.year;
        EXPECT_EQ(y.yr2019to2022[3], c.s3) << c.year;
        EXPECT_EQ(y.yr2019to2022[4], c.s4) << c.year;
        EXPECT_EQ(y.yr2019to2022[5], c.s5) << c.year;
    }
    for (int y : {2019, 2020, 2022, 2023, 2024})
        EXPECT_TRUE(isTwoSemesterYear(y)) << y;
    // 2021 is a single-semester year although its neighbours 2020 and 2022 have two.
    for (int y : {2018, 2021, 2025})
        EXPECT_FALSE(isTwoSemesterYear(y)) << y;
}

TEST(CalendarRules, EndDaysFillOneColumnOfAGap)
{
    YearEndDays table{};
    // Passed to the calls below, which keep the last stored period in it; that is how a gap is
    // noticed.
    int last = 0;
    storeYearEndDay(table, last, 2023, 1, QStringLiteral("31/01/2023"));
    storeYearEndDay(table, last, 2023, 2, QStringLiteral("28/02/2023"));
    // The last stored period is 2, so this call fills column 3 as well as its own column 5 and
    // skips column 4.
    storeYearEndDay(table, last, 2023, 5, QStringLiteral("31/05/2023"));
    const auto& row = table[23];
    EXPECT_EQ(row[1], QStringLiteral("31/01/2023"));
    EXPECT_EQ(row[2], QStringLiteral("28/02/2023"));
    EXPECT_EQ(row[3], QStringLiteral("31/05/2023"));
    EXPECT_TRUE(row[4].isEmpty());
    EXPECT_EQ(row[5], QStringLiteral("31/05/2023"));
    EXPECT_EQ(last, 5);

    // Years and periods outside the table are not stored (and do not crash).
    storeYearEndDay(table, last, 2051, 1, QStringLiteral("x"));
    storeYearEndDay(table, last, 2023, 101, QStringLiteral("x"));
    // The year 2000 would map to row 0, which must stay empty. A refused call must also leave last
    // alone, or the next valid call would see a false gap.
    storeYearEndDay(table, last, 2000, 1, QStringLiteral("x"));
    EXPECT_EQ(last, 5);
    EXPECT_TRUE(table[0][1].isEmpty());
}

// A 2023 monthly year with 10 updates, reported by semester: semester 1 is January to July.
TEST(CalendarRules, SemesterRangesOfA2023Year)
{
    SemesterRanges r;
    const int yearupdates = 10;
    for (int p = 1; p <= 12; ++p) {
        // Day 28 exists in every month, so one day serves for twelve end dates.
        const DateParts end{28, p, 2023, true};
        extendSemesterRanges(r, p, periodSemesterOf(2023, p, 25, QStringLiteral("N"), 0), end, 1, 2023,
                             yearupdates, QStringLiteral("Y"));
    }
    EXPECT_EQ(r.sem1from, 1);
    EXPECT_EQ(r.sem1to, 7);
    EXPECT_EQ(r.sem2from, 8);
    // The limit follows the calendar and not the 10 updates: periods 11 and 12 still extend
    // semester 2.
    EXPECT_EQ(r.sem2to, 12);
    EXPECT_EQ(r.semfrom, 1);
    EXPECT_EQ(r.semto, 7);

    const RangeChoice one = chooseSemesterRange(r, 0, 1, 1, 2023, yearupdates, 11, QStringLiteral("Y"), QStringLiteral("Y"));
    EXPECT_EQ(one.fromperiod, 1);
    EXPECT_EQ(one.toperiod, 7);
    // Differs from the call before in the fourth argument alone, the semester asked for, and so
    // returns 8 to 12 instead of 1 to 7.
    const RangeChoice two = chooseSemesterRange(r, 0, 1, 2, 2023, yearupdates, 11, QStringLiteral("Y"), QStringLiteral("Y"));
    EXPECT_EQ(two.fromperiod, 8);
    EXPECT_EQ(two.toperiod, 12);
    // Not by semester: the whole year up to the updates.
    const RangeChoice all = chooseSemesterRange(r, 0, 1, 1, 2023, yearupdates, 11, QStringLiteral("N"), QStringLiteral("N"));
    EXPECT_EQ(all.fromperiod, 1);
    EXPECT_EQ(all.toperiod, yearupdates);
}

TEST(CalendarRules, SemesterRangesOf2024SplitAfter5April)
{
    SemesterRanges r;
    const int updates = 6;
    // Day and month in which periods 1 to 6 end. Two of them end in April: period 4 on the 5th,
    // the last day of semester 1, and period 5 on the 30th, already in semester 2.
    const int endDays[][2] = {{31, 1}, {29, 2}, {31, 3}, {5, 4}, {30, 4}, {31, 5}};
    for (int p = 1; p <= 6; ++p) {
        const DateParts end{endDays[p - 1][0], endDays[p - 1][1], 2024, true};
        extendSemesterRanges(r, p, periodSemesterOf(2024, end.month, end.day, QStringLiteral("N"), 0), end, 2, 2024,
                             updates, QStringLiteral("Y"));
    }
    EXPECT_EQ(r.sem1from, 1);
    EXPECT_EQ(r.sem1to, 4);
    EXPECT_EQ(r.sem2from, 5);
    EXPECT_EQ(r.sem2to, 6);
    const RangeChoice c = chooseSemesterRange(r, 0, 1, 2, 2024, updates, 7, QStringLiteral("Y"), QStringLiteral("Y"));
    EXPECT_EQ(c.fromperiod, 5);
    EXPECT_EQ(c.toperiod, 6);
    // 2025 is never split.
    const RangeChoice y25 = chooseSemesterRange(r, 0, 1, 2, 2025, updates, 7, QStringLiteral("Y"), QStringLiteral("Y"));
    EXPECT_EQ(y25.fromperiod, 1);
    EXPECT_EQ(y25.toperiod, updates);
}

TEST(CalendarRules, OneSemesterChosenWithoutPeriodsFallsBackToTheUpdates)
{
    SemesterRanges r;   // nothing read
    // Semester 2 is asked for but has no periods, so both ends become 4, the number of updates,
    // and the semester returned is 1, not the 2 requested.
    const RangeChoice c = chooseSemesterRange(r, 0, 1, 2, 2023, 4, 5, QStringLiteral("Y"), QStringLiteral("Y"));
    EXPECT_EQ(c.fromperiod, 4);
    EXPECT_EQ(c.toperiod, 4);
    EXPECT_EQ(c.semester, 1);
}

} // namespace
