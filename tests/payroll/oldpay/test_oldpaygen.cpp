// The rules of the old pay generation that need no database: the start checks in their order with
// their messages, the semester of the tax table, the pension ceiling, the pays left, an employee's
// status and posting kind, his cleaned names, leave periods and deduction classes.
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/paygen/runchecks.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::oldpay;

namespace {

// A company that passes: tax year 2025, March pay date, both currencies at 4000.01.
StartCheckInput passingStart()
{
    // The record the start-check cases build on. Fields not set here keep the defaults of
    // StartCheckInput, and the "passing" case expects the whole to give no message. Anything added
    // to the start checks needs a passing value here, or the rows that expect an empty message
    // fail together.
    StartCheckInput in;
    in.paydate = "25/03/2025";
    // The last end day has to lie before the pay date: the same day and a day later are refused
    // with different messages. The same day passes only when yearupdates is 0 and startperiod is
    // 1, the first run of the year.
    in.lastendday = "25/02/2025";
    in.taxyear = 2025;
    in.currencymode = "E";
    in.periodmode = "E";
    in.crossrate = 25;
    in.marketrate = 30;
    in.auctionrate = 30;
    // Two updates done and period 3 being run: the count stays below the period. Raising it to 3
    // is what brings kAddOnePeriod.
    in.yearupdates = 2;
    in.startperiod = 3;
    in.period = 3;
    return in;
}

} // namespace

// Most rows break one rule on a passing record, often with a neighbour just inside the limit, such
// as period 120 against 121. The last rows break two rules at once, and the message returned shows
// which is looked at first: end day, then rate, cost centres, pay points and period.
TEST(OldPayRules, StartChecksEachMessageInItsOrder)
{
    struct Case {
        const char* what;
        // Edits a copy of the passing record, so a message can only come from the fields named in
        // the row. A change may need a second field to stay single: the rows that move the pay
        // date to 2024 move lastendday too, which keeps it before the pay date.
        std::function<void(StartCheckInput&)> change;
        // An empty string means the run may start. Refusals are compared with the program's own
        // constants and message functions, so rewording a message there does not break the row.
        QString message;
    } cases[] = {
        {"passing", [](StartCheckInput&) {}, ""},
        {"period 120", [](StartCheckInput& in) { in.period = 120; }, ""},
        {"period 121", [](StartCheckInput& in) { in.period = 121; }, kPeriodTooHigh},
        {"cross rate 10", [](StartCheckInput& in) { in.crossrate = 10; }, kSetIntermarketRate},
        {"cross rate 10, local mode", [](StartCheckInput& in) { in.crossrate = 10; in.currencymode = "N"; }, ""},
        {"cross rate 10, final FDS for ZWL", [](StartCheckInput& in) { in.crossrate = 10; in.finalfds = "Y"; in.zfinalfds = "R"; }, ""},
        {"cross rate 10, final FDS for US$", [](StartCheckInput& in) { in.crossrate = 10; in.finalfds = "Y"; in.zfinalfds = "U"; },
         kSetIntermarketRate},
        // A rate Start of Pay accepts (above 10 and at most 4000) is one this run accepts.
        {"cross rate 10.01", [](StartCheckInput& in) { in.crossrate = 10.01; }, ""},
        {"cross rate 4000", [](StartCheckInput& in) { in.crossrate = 4000; }, ""},
        {"market rate 1", [](StartCheckInput& in) { in.currencymode = "N"; in.marketrateflag = "Y"; in.marketrate = 1; }, kSetMarketRate},
        {"market rate 1.01", [](StartCheckInput& in) { in.currencymode = "N"; in.marketrateflag = "Y"; in.marketrate = 1.01; }, ""},
        {"market rate unasked", [](StartCheckInput& in) { in.currencymode = "N"; in.marketrate = 0; }, ""},
        {"auction rate, mining", [](StartCheckInput& in) { in.mining = true; in.auctionrate = 1; }, kSetAuctionRate},
        {"auction rate, not mining", [](StartCheckInput& in) { in.auctionrate = 1; }, ""},
        {"tax year against pay date", [](StartCheckInput& in) { in.paydate = "25/03/2024"; in.lastendday = "25/02/2024"; },
         incompatibleYearMessage(2025, "25/03/2024", 2024)},
        {"tax year, another country", [](StartCheckInput& in) { in.country = "Zam"; in.paydate = "25/03/2024"; in.lastendday = "25/02/2024"; }, ""},
        {"updates = period", [](StartCheckInput& in) { in.yearupdates = 3; }, kAddOnePeriod},
        {"no cost centre", [](StartCheckInput& in) { in.costcentres = false; }, kNoCostCentres},
        {"unnamed pay point", [](StartCheckInput& in) { in.pptunnamed = true; }, kNamePayPoints},
        {"pay update done", [](StartCheckInput& in) { in.payupdated = "Y"; }, kRunStartOfPay},
        {"pay update done, one employee", [](StartCheckInput& in) { in.payupdated = "Y"; in.fullrun = false; }, ""},
        {"same pay date", [](StartCheckInput& in) { in.lastendday = in.paydate; }, samePayDateMessage("25/03/2025", "25/03/2025")},
        {"same pay date, first run of the year", [](StartCheckInput& in) { in.lastendday = in.paydate; in.yearupdates = 0; in.startperiod = 1; },
         ""},
        {"last end day after the pay date", [](StartCheckInput& in) { in.lastendday = "26/03/2025"; }, kLastEndDateWrong},
        // the order: the first refusal wins
        {"end day and rate", [](StartCheckInput& in) { in.lastendday = "26/03/2025"; in.crossrate = 1; }, kLastEndDateWrong},
        {"rate and cost centre", [](StartCheckInput& in) { in.crossrate = 1; in.costcentres = false; }, kSetIntermarketRate},
        {"cost centre and pay points", [](StartCheckInput& in) { in.costcentres = false; in.pptunnamed = true; }, kNoCostCentres},
        {"pay points and period", [](StartCheckInput& in) { in.pptunnamed = true; in.period = 121; }, kNamePayPoints},
    };
    for (const Case& c : cases) {
        // A fresh record for each row; a shared one would carry the changes of earlier rows into
        // later ones.
        StartCheckInput in = passingStart();
        c.change(in);
        // Set to true beforehand so that the check has to clear it itself, both for a run that
        // passes and for one refused with a message.
        bool silent = true;
        EXPECT_EQ(startCheckMessage(in, &silent), c.message) << c.what;
        EXPECT_FALSE(silent) << c.what;
    }
    // The split-cost question answered No stops without a message, after the rate checks.
    StartCheckInput in = passingStart();
    in.stoprun = true;
    // The opposite start from the loop above: here the call has to set the flag. An empty message
    // alone would look like a pass, so a caller needs the flag to tell a silent stop from
    // permission to run.
    bool silent = false;
    EXPECT_EQ(startCheckMessage(in, &silent), "");
    EXPECT_TRUE(silent);
    // The same record still has stoprun set and the flag is still true from the call before. The
    // missing cost centre comes first, so its message is returned and the flag is cleared again.
    in.costcentres = false;
    EXPECT_EQ(startCheckMessage(in, &silent), kNoCostCentres);
    EXPECT_FALSE(silent);
}

TEST(OldPayRules, TaxTableSemester)
{
    struct Case {
        int year;
        const char* paydate;
        const char* mode;
        const char* finalfds;
        const char* zfinalfds;
        // periodsem is the semester stored for the period, and it is what the final FDS rows get
        // back as semester. taxsemester picks the tax table. The two differ in one row only, the
        // final FDS for US$, where semester 2 is taxed on table 1.
        int periodsem, semester, taxsemester;
    } cases[] = {
        // a 2024 date splits on 6 April, as in the pay generation (not on 1 August 2023: every 2024
        // date would then be semester 2, a ZWL period taxed on the ZWG bands)
        {2024, "05/04/2024", "E", "N", "", 0, 1, 1},
        {2024, "06/04/2024", "E", "N", "", 0, 2, 2},
        {2024, "25/01/2024", "N", "N", "", 0, 1, 1},
        {2019, "25/12/2019", "E", "N", "", 0, 1, 1},
        {2023, "31/07/2023", "E", "N", "", 0, 1, 1},
        {2023, "01/08/2023", "E", "N", "", 0, 2, 2},
        {2024, "25/10/2024", "A", "N", "", 0, 1, 1},    // mode "A": always 1
        {2024, "25/12/2024", "E", "Y", "U", 2, 2, 1},   // final FDS for US$: table 1
        {2024, "25/12/2024", "E", "Y", "R", 2, 2, 2},   // final FDS for ZWL: the period's semester
        {2025, "25/10/2025", "E", "N", "", 0, 1, 1},    // one semester
    };
    for (const Case& c : cases) {
        // The years passed as having two semesters. The flag alone does not give semester 2: 2019
        // has it set and 25 December 2019 still expects 1, while 2023 changes on 1 August.
        const bool twosem = c.year == 2019 || c.year == 2020 || c.year == 2022 || c.year == 2023 || c.year == 2024;
        // The mode goes before the pay date here, the reverse of their order in the rows. Both are
        // plain strings, so swapping them would still compile.
        const Semesters s = taxTableSemester(c.year, twosem, c.mode, c.paydate, c.finalfds, c.zfinalfds, c.periodsem);
        EXPECT_EQ(s.semester, c.semester) << c.year << " " << c.paydate;
        EXPECT_EQ(s.taxsemester, c.taxsemester) << c.year << " " << c.paydate;
    }
}

TEST(OldPayRules, MaxPensionByYearAndCurrency)
{
    struct Case {
        int year;
        const char* curr;
        // Matters in the 2007 and 2008 rows, where the same year and currency give different
        // ceilings by this value: 1007 gives 150,000, 3007 gives 300,000 and 2007 gives 450,000.
        int actyear;
        const char* flag21;
        double expected;
        // Rows that leave it out pass 0, and a 2025 local ceiling then stays at the US$ figure of
        // 5,400. With 25 a month is 450 x 25 = 11,250 and the year 135,000; with 26.7894 a month
        // is 12,055.23. US$ pay keeps 5,400 whatever the rate.
        double rate = 0;   // the period's cross rate
    } cases[] = {
        {2021, "U", 0, "N", 240000}, {2021, "Z", 0, "N", 240000}, {2022, "U", 0, "N", 3000},    {2022, "Z", 0, "N", 390000},
        {2024, "U", 0, "N", 3000},   {2023, "Z", 0, "N", 1500000}, {2025, "U", 0, "N", 5400},   {2025, "Z", 0, "N", 5400},
        {2015, "Z", 0, "N", 5400},   {2009, "Z", 0, "N", 3600},    {2008, "Z", 5008, "N", 0},   {2008, "Z", 4008, "N", 0},
        {2008, "Z", 6008, "N", 0},   {2008, "Z", 2008, "Y", 0},    {2008, "Z", 7008, "N", 8625000}, {2008, "U", 2008, "N", 2875000},
        {2007, "Z", 1007, "N", 150000}, {2007, "Z", 3007, "N", 300000}, {2007, "Z", 2007, "N", 450000},
        {2006, "Z", 0, "N", 777},     // the table's own figure stands
        // From 2025 the year's cap is twelve months of US$ 450, local pay at the cross rate.
        {2025, "U", 0, "N", 5400, 25}, {2025, "Z", 0, "N", 12 * 11250, 25}, {2026, "Z", 0, "N", 12 * 12055.23, 26.7894},
    };
    // Every row passes 777 as the table's figure. Only 2006 returns it, so a year that wrongly
    // fell through to the table would show at once.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(maxPensionOf(c.year, c.curr, c.actyear, c.flag21, 777, c.rate), c.expected) << c.year << " " << c.curr << " " << c.actyear;
}

TEST(OldPayRules, PaysLeft)
{
    // The company's own count is 4 in every row, a number no other rule gives, so it can only
    // appear where the forecast uses it. With two semesters and local PAYE the count is the length
    // of the semester the month falls in: 7 months for July and 5 for September make 12, and 35
    // and 17 weeks make 52. US$ PAYE ignores the semesters, and a final FDS run has none left even
    // with a forecast.
    struct Case {
        const char* what;
        bool finalfds;
        const char* forecast;
        const char* paid;
        bool twosem;
        const char* payecurr;
        int month, company, expected;
    } cases[] = {
        {"forecast: the company's", false, "Y", "M", false, "Z", 9, 4, 4},
        {"directive, monthly", false, "N", "M", false, "Z", 9, 4, 12},
        {"directive, weekly", false, "N", "W", false, "Z", 9, 4, 52},
        {"directive, fortnightly", false, "N", "F", false, "Z", 9, 4, 26},
        {"local PAYE, two semesters, September", false, "N", "M", true, "Z", 9, 4, 5},
        {"local PAYE, two semesters, September, weekly", false, "N", "W", true, "Z", 9, 4, 17},
        {"local PAYE, two semesters, September, fortnightly", false, "N", "F", true, "Z", 9, 4, 9},
        {"local PAYE, two semesters, July", false, "N", "M", true, "Z", 7, 4, 7},
        {"local PAYE, two semesters, March, weekly", false, "N", "W", true, "Z", 3, 4, 35},
        {"US$ PAYE, two semesters", false, "N", "M", true, "U", 9, 4, 12},
        {"final FDS", true, "Y", "M", false, "Z", 12, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paysLeftOf(c.finalfds, c.forecast, c.paid, c.twosem, c.payecurr, c.month, c.company), c.expected) << c.what;
}

TEST(OldPayRules, StatusAndPostingKind)
{
    struct Case {
        // Filled by position with five strings, so reordering the members of StatusInput would
        // change what the rows mean without a compile error.
        StatusInput in;
        // The marks move separately. An absent employee can still be current and posted while
        // m2curr is "A", and the "J" row stays current but is neither posted nor marked "Y" in
        // m2curr.
        const char *current, *post, *m2curr, *text;
    } cases[] = {
        {{"N", "N", "Y", "N", "N"}, "Y", "Y", "Y", "Current"},
        {{"N", "N", "N", "N", "N"}, "N", "N", "N", "Terminated"},
        {{"N", "N", "N", "E", "Y"}, "N", "N", "A", "Absent"},
        {{"N", "N", "Y", "N", "Y"}, "Y", "Y", "A", "Absent"},   // absent whatever m1current says
        {{"N", "N", "Y", "J", "N"}, "Y", "N", "N", "Current"},  // exempt: not posted in full
        {{"Y", "Y", "Y", "N", "N"}, "N", "N", "N", "Terminated"},   // other job in a final FDS run
        {{"Y", "N", "Y", "N", "N"}, "Y", "Y", "Y", "Current"},
    };
    for (const Case& c : cases) {
        const StatusDecision d = currentDecision(c.in);
        EXPECT_EQ(d.current, c.current) << c.text;
        EXPECT_EQ(d.currentpost, c.post) << c.text;
        EXPECT_EQ(d.m2curr, c.m2curr) << c.text;
        EXPECT_EQ(d.text, c.text);
    }
    // With the first argument true the second is returned as it stands; the "E" and "Y" behind it,
    // which decide in the calls below, have no effect.
    EXPECT_EQ(postingKind(true, "N", 5, "E", "Y"), "N");
    EXPECT_EQ(postingKind(true, "Y", 5, "", "N"), "Y");
    // Differs from the last call only in the third argument: 0 gives "Y" where 5 gives "N".
    EXPECT_EQ(postingKind(false, "Y", 0, "", "N"), "Y");
    EXPECT_EQ(postingKind(false, "Y", 5, "E", "N"), "E");
    // A "Y" in the fourth argument comes back as "P", unlike "E", which is returned unchanged.
    // Only when that argument is empty does the last one decide between "Y" and "N".
    EXPECT_EQ(postingKind(false, "Y", 5, "Y", "N"), "P");
    EXPECT_EQ(postingKind(false, "Y", 5, "", "Y"), "Y");
    EXPECT_EQ(postingKind(false, "Y", 5, "", "N"), "N");
}

TEST(OldPayRules, NamesLeavePeriodsClassesAndTwins)
{
    // Double quotes go before the first letter is raised, otherwise a name that starts with one
    // would keep its small letter. The long row shows the cuts: a surname of 40 letters to 35, a
    // first name of 32 to 30. An empty first name stays empty.
    struct Case {
        const char *surname, *first, *cleanSurname, *cleanFirst;
    } cases[] = {
        {"o\"brien", "tendai", "Obrien", "Tendai"},
        {"Moyo", "Tendai", "Moyo", "Tendai"},
        {"\"mpofu\"", "", "Mpofu", ""},
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmn", "abcdefghijklmnopqrstuvwxyzabcdef", "Abcdefghijklmnopqrstuvwxyzabcdefghi",
         "Abcdefghijklmnopqrstuvwxyzabcd"},
    };
    for (const Case& c : cases) {
        const Names n = cleanNames(c.surname, c.first);
        EXPECT_EQ(n.surname, c.cleanSurname);
        EXPECT_EQ(n.first, c.cleanFirst);
    }
    // A count out of range becomes 0 and is not cut to the nearest allowed value, so a 7 means no
    // leave periods at all.
    EXPECT_EQ(keptLeavePeriods(7), 0);
    EXPECT_EQ(keptLeavePeriods(-1), 0);
    EXPECT_EQ(keptLeavePeriods(5), 5);
    // Both numbers have to be above zero; either one at 0 means not on leave.
    EXPECT_FALSE(countsOnLeave(0, 4));
    EXPECT_TRUE(countsOnLeave(1, 4));
    EXPECT_TRUE(countsOnLeave(5, 1));
    EXPECT_FALSE(countsOnLeave(3, 0));
    EXPECT_FALSE(countsOnLeave(keptLeavePeriods(7), 4));
    EXPECT_EQ(dednClassOf("3"), 3);
    EXPECT_EQ(dednClassOf(" 5 "), 5);
    // A class outside the range gives 0, and "12" is not read as class 1 from its first digit.
    // Blanks around a valid digit are ignored.
    EXPECT_EQ(dednClassOf("6"), 0);
    EXPECT_EQ(dednClassOf(""), 0);
    EXPECT_EQ(dednClassOf("12"), 0);
    EXPECT_EQ(usdTwinCode(15), 235);
}

// The tax by indicator and the levy contained in it, as cents(3T / 103): a tax of 1000.17 holds a
// levy of 29.13 (rounding 3T to a whole unit first gave 29.14).
TEST(OldPayRules, TaxByIndicator)
{
    struct Case {
        const char* what;
        // Filled by position: the indicator, the final FDS mark, the switch for a directive in
        // both currencies, the worked tax, the directive's local and US$ amounts, then gross and
        // benefits. Indicator "E" leaves the worked tax of 55 aside: 20 % of 1,000 + 200 is
        // 240.00, holding a levy of 720 / 103 = 6.99.
        IndicatorInput in;
        long double tax, levy;
    } cases[] = {
        {"worked tax 100.00", {"A", "N", false, 100.00L, 0, 0, 0, 0}, 100.00L, 2.91L},
        {"levy of 1000.17", {"N", "N", false, 1000.17L, 0, 0, 0, 0}, 1000.17L, 29.13L},
        {"E: 20 % of gross and benefits", {"E", "N", false, 55, 0, 0, 1000, 200}, 240.00L, 6.99L},
        {"B adds the directive amount", {"B", "N", false, 100, 50, 0, 0, 0}, 150.00L, 4.37L},
        {"C: the directive amount", {"C", "N", false, 100, 80, 0, 0, 0}, 80.00L, 2.33L},
        {"final FDS, B: nothing", {"B", "Y", false, 100, 50, 0, 0, 0}, 0, 0},
        {"final FDS, A keeps the tax", {"A", "Y", false, 100, 50, 0, 0, 0}, 100.00L, 2.91L},
        {"tax to the cent", {"A", "N", false, 12.3449L, 0, 0, 0, 0}, 12.34L, 0.36L},
    };
    for (const Case& c : cases) {
        const IndicatorTax t = taxByIndicator(c.in);
        EXPECT_NEAR(double(t.tax), double(c.tax), 1e-9) << c.what;
        EXPECT_NEAR(double(t.levy), double(c.levy), 1e-9) << c.what;
        EXPECT_FALSE(t.directive) << c.what;
    }
    // A directive in both currencies gives each currency its own PAYE.
    const IndicatorTax d = taxByIndicator({"D", "N", true, 100, 80, 12.5L, 0, 0});
    // The local 80 is also returned as the tax. The US$ 12.50 stays out of it, because the two are
    // in different currencies, and the worked tax of 100 is not used.
    EXPECT_TRUE(d.directive);
    EXPECT_NEAR(double(d.usdpaye), 12.5, 1e-9);
    EXPECT_NEAR(double(d.localpaye), 80.0, 1e-9);
    EXPECT_NEAR(double(d.tax), 80.0, 1e-9);
}

// Severance: a third of the year's severance is tax-free, at least the low limit and at most the
// high one; below the low limit all of this period's is tax-free.
TEST(OldPayRules, SeveranceParts)
{
    struct Case {
        // The taxable part is the year's severance less the tax-free part, so it can exceed the
        // period's own amount: 3,000 now and 6,000 earlier make 9,000, a third is 3,000, and 6,000
        // is taxable. A third of 2,400 is 800, raised to 1,000; a third of 18,000 is 6,000, cut to
        // 5,000.
        long double period, earlier, taxfree, taxable;
    } cases[] = {
        {9000, 0, 3000, 6000},
        {2400, 0, 1000, 1400},
        {18000, 0, 5000, 13000},
        {600, 300, 600, 0},        // 900 below the low limit
        {3000, 6000, 3000, 6000},  // the year's 9,000 counts
        {1000, 0, 1000, 0},        // at the low limit
    };
    for (const Case& c : cases) {
        const SeveranceParts s = severanceParts(c.period, c.earlier, 1000, 5000);
        EXPECT_NEAR(double(s.taxfree), double(c.taxfree), 1e-9) << double(c.period) << " + " << double(c.earlier);
        EXPECT_NEAR(double(s.taxable), double(c.taxable), 1e-9) << double(c.period) << " + " << double(c.earlier);
    }
}

TEST(OldPayRules, WeekOfMonth)
{
    // Digits 1 to 5 give a week within the month, letters B to E the weeks 2 to 5 that also end
    // it. "N" is neither. "Y", an empty value and the unlisted "6" all count as month end with
    // week 0, so an unexpected value leads to month-end handling.
    struct Case {
        const char* value;
        bool monthend;
        int week;
    } cases[] = {
        {"N", false, 0}, {"1", false, 1}, {"2", false, 2}, {"5", false, 5}, {"B", true, 2}, {"C", true, 3},
        {"D", true, 4},  {"E", true, 5},  {"Y", true, 0},  {"", true, 0},   {"6", true, 0},
    };
    for (const Case& k : cases) {
        const WeekOfMonth w = weekOfMonthOf(QString::fromLatin1(k.value));
        EXPECT_EQ(w.monthend, k.monthend) << k.value;
        EXPECT_EQ(w.week, k.week) << k.value;
    }
}
