// The checks before a pay run: each refusal with its fixed message, the boundaries of the
// intermarket rate and of the period, and the tax-table semester start dates.
#include "payroll/paygen/runchecks.h"
#include "support/fixtures.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// A company that passes every check: tax year 2024, March pay date, both currencies, rate 25.
RunCheckInput passing()
{
    // The base case for both table tests, which copy it and change a few fields, so each field
    // must pass on its own. The start period is one above the year's updates (3 after 2) and the
    // pay date is later than the last end date; break either and most rows fail with the wrong
    // message.
    RunCheckInput in;
    in.paydate = "25/03/2024";
    in.lastendday = "25/02/2024";
    in.country = "Zim";
    in.taxyear = 2024;
    in.finalfds = "N";
    in.currencymode = "E";
    in.crossrate = 25;
    in.yearupdates = 2;
    in.startperiod = 3;
    in.costcentres = true;
    return in;
}

} // namespace

TEST(RunChecks, APassingCompanyHasNoMessage) { EXPECT_EQ(runCheckMessage(passing()), ""); }

// The floor is exclusive and the ceiling inclusive: 10.0 is refused and 10.01 passes, while from
// April 2024 4000.0 would be the last rate below the refused 4000.01. Each rate goes through the
// whole run check and then straight to the rate check, so the two cannot drift apart.
TEST(RunChecks, TheIntermarketRateIsHeldToOneRuleInEveryModeYearAndPeriod)
{
    struct Case {
        const char* mode;
        const char* paydate;
        const char* finalfds;
        double rate;
        // Empty means the rate is accepted; the second expectation relies on this as well.
        QString message;
    } cases[] = {{"E", "25/04/2024", "N", 10.0, kRateTooLow},   {"E", "25/04/2024", "N", 10.01, ""},
                 {"A", "25/04/2024", "N", 10.0, kRateTooLow},   {"A", "25/03/2024", "N", 10.01, ""},
                 {"N", "25/03/2024", "N", 1.0, kRateTooLow},    {"N", "25/03/2024", "N", 10.01, ""},
                 {"E", "25/03/2024", "N", 0.0, kRateTooLow},    {"E", "25/03/2024", "N", 4000.0, ""},
                 {"E", "25/04/2024", "N", 4000.01, kRateTooHigh}, {"N", "25/04/2024", "N", 4000.01, kRateTooHigh},
                 {"E", "25/04/2024", "Y", 12000.0, kRateTooHigh}, {"C", "25/03/2024", "N", 9.99, kRateTooLow},
                 // 2024 before April was paid in ZWL, at rates of thousands a US$: no ceiling, the
                 // floor as ever.
                 {"E", "25/03/2024", "N", 4000.01, ""},          {"E", "25/03/2024", "N", 12313.04, ""},
                 {"N", "25/03/2024", "N", 5903.39, ""},          {"A", "26/02/2024", "N", 8501.28, ""},
                 {"N", "26/02/2024", "N", 10.0, kRateTooLow}};
    for (const Case& c : cases) {
        // A fresh copy for each row, so that no mode, date or rate carries over. The February rows
        // pay on the 26th, one day after the last end date of the base case.
        RunCheckInput in = passing();
        in.currencymode = c.mode;
        in.paydate = c.paydate;
        in.finalfds = c.finalfds;
        in.crossrate = c.rate;
        EXPECT_EQ(runCheckMessage(in), c.message) << c.mode << " " << c.paydate << " " << c.rate;
        // Takes the two digits after the first slash, so "25/04/2024" gives 4. The year is passed
        // as a constant because every row is in 2024.
        const int month = QString::fromLatin1(c.paydate).mid(3, 2).toInt();
        EXPECT_EQ(interbankRateCheck(c.rate, 2024, month) == InterbankRate::Accepted, c.message.isEmpty()) << c.mode << " " << c.rate;
    }
}

TEST(RunChecks, EachRefusalInItsOrder)
{
    struct Case {
        const char* name;
        // Applied to a fresh passing input, so a row lists only the fields that cause its refusal.
        std::function<void(RunCheckInput&)> change;
        QString message;
    };
    const std::vector<Case> cases = {
        {"pay date before the last end date", [](RunCheckInput& in) { in.lastendday = "26/03/2024"; }, kLastEndDateWrong},
        {"US$ bonus code held as ZWG",
         [](RunCheckInput& in) {
             in.separaterun = "Y";
             in.usdbonuscode = 224;
             in.usdbonusflag = "Y";
             in.usdbonuscodecurrency = "N";
         },
         kUsdBonusCodeZwg},
        {"market rate not set",
         [](RunCheckInput& in) {
             // The cross rate stays at 25, so the intermarket check passes and the market rate of
             // 1 is what gets refused.
             in.currencymode = "N";
             in.marketrateflag = "Y";
             in.marketrate = 1;
         },
         kSetMarketRate},
        {"pay date in another year",
         [](RunCheckInput& in) {
             // Both dates move on a year, so the pay date still follows the last end date and only
             // the clash with tax year 2024 is left.
             in.paydate = "25/03/2025";
             in.lastendday = "25/02/2025";
         },
         "The Tax Year 2024 and Pay Date 25/03/2025 are incompatable Year1 2025"},
        {"period not increased", [](RunCheckInput& in) { in.startperiod = 2; }, kAddOnePeriod},
        {"no cost centres", [](RunCheckInput& in) { in.costcentres = false; }, kNoCostCentres},
        {"the earlier check wins",
         [](RunCheckInput& in) {
             // Three faults at once: dates out of order, a rate of 5 under the floor, and no cost
             // centres. Only the date message may come back.
             in.lastendday = "26/03/2024";
             in.crossrate = 5;
             in.costcentres = false;
         },
         kLastEndDateWrong},
    };
    for (const Case& c : cases) {
        RunCheckInput in = passing();
        c.change(in);
        EXPECT_EQ(runCheckMessage(in), c.message) << c.name;
    }
    // The same dates are refused in the table above for the base country; here the country alone
    // makes them pass.
    RunCheckInput other = passing();
    other.country = "Zam";
    other.paydate = "25/03/2025";
    other.lastendday = "25/02/2025";
    EXPECT_EQ(runCheckMessage(other), "") << "only a Zimbabwean company must keep the years together";
}

TEST(RunChecks, PeriodCheck)
{
    // One input is changed step by step, so every expectation depends on the assignments before
    // it. Moving or removing a step changes what the later ones test.
    PeriodCheckInput in;
    in.paydate = "25/03/2024";
    in.lastendday = "25/02/2024";
    in.yearupdates = 2;
    in.period = 3;
    EXPECT_EQ(periodCheckMessage(in), "");
    in.payupdated = "Y";
    EXPECT_EQ(periodCheckMessage(in), kRunStartOfPay);
    in.fullrun = false;
    EXPECT_EQ(periodCheckMessage(in), "") << "the monetary details calculation runs in an updated period";
    // Undoes the last two changes, so that the equal dates set next are the only reason for a
    // refusal.
    in.fullrun = true;
    in.payupdated = "N";
    in.lastendday = "25/03/2024";
    EXPECT_EQ(periodCheckMessage(in), "Same Pay date 25/03/2024 as last Pay Run 25/03/2024 Please correct in Start of Pay");
    // The dates are still equal; with no updates in the year there is no earlier run to compare
    // with.
    in.yearupdates = 0;
    EXPECT_EQ(periodCheckMessage(in), "") << "the first run of a year";
    in.lastendday = "25/02/2024";
    // The highest period is itself allowed, and the refusal begins one above it.
    in.period = kMaxRunPeriod;
    EXPECT_EQ(periodCheckMessage(in), "");
    in.period = kMaxRunPeriod + 1;
    EXPECT_EQ(periodCheckMessage(in), kPeriodTooHigh) << "beyond the run's period tables";
    in.period = 120;
    EXPECT_EQ(periodCheckMessage(in), kPeriodTooHigh);
}

TEST(RunChecks, FrequencyAndSemesterStart)
{
    EXPECT_EQ(frequencyFactor("M", 0), 12);
    EXPECT_EQ(frequencyFactor("W", 0), 52);
    EXPECT_EQ(frequencyFactor("F", 0), 26);
    EXPECT_EQ(frequencyFactor("T", 0), 18);
    // For B the factor is the second argument; the letters above ignore the 0 they are given.
    EXPECT_EQ(frequencyFactor("B", 7), 7);
    EXPECT_EQ(semesterStartDate(2020), "01/08/2020");
    EXPECT_EQ(semesterStartDate(2023), "01/08/2023");
    EXPECT_EQ(semesterStartDate(2024), "06/04/2024");
    // The year in the result need not be the year asked for: 2021 gives the same date as 2024.
    EXPECT_EQ(semesterStartDate(2021), "06/04/2024");
}
