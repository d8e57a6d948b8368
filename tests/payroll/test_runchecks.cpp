// The checks before a pay run: each refusal with its fixed message, the boundaries of the
// intermarket rate and of the period, and the tax-table semester start dates.
#include "payroll/runchecks.h"
#include "support/fixtures.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// A company that passes every check: tax year 2024, March pay date, both currencies, rate 12000.
RunCheckInput passing()
{
    // The tests change one or two fields of this input, so a message can be traced to that change.
    // A field that is not set here keeps its default.
    RunCheckInput in;
    in.paydate = "25/03/2024";
    in.lastendday = "25/02/2024";
    in.country = "Zim";
    in.taxyear = 2024;
    in.finalfds = "N";
    in.currencymode = "E";
    in.periodmode = "E";
    // 12000 is above the limit that applies from April 2024 and passes only because the pay date
    // is in March.
    in.crossrate = 12000;
    // Two updates and start period 3 belong together: the period to pay must be one more than the
    // last updated one.
    in.yearupdates = 2;
    in.startperiod = 3;
    in.costcentres = true;
    return in;
}

} // namespace

TEST(RunChecks, APassingCompanyHasNoMessage) { EXPECT_EQ(runCheckMessage(passing()), ""); }

TEST(RunChecks, HighRateRefusedFromAprilOf2024)
{
    RunCheckInput in = passing();
    // Both dates move on by a month, so the pay date stays after the last end date and the rate is
    // the only thing that can be refused.
    in.paydate = "25/04/2024";
    in.lastendday = "25/03/2024";
    EXPECT_EQ(runCheckMessage(in), kRateTooHigh) << "April, mode E, rate 12000";
    in.crossrate = 10000;
    EXPECT_EQ(runCheckMessage(in), "") << "10000 itself is not above the limit";
    in.crossrate = 12000;
    // Only the currency mode changes, while periodmode stays at E, so the limit goes by the
    // company's currency mode.
    in.currencymode = "N";
    EXPECT_EQ(runCheckMessage(in), "") << "a ZWG company is not held to it";
    in.currencymode = "E";
    in.finalfds = "Y";
    // In a Final FDS run the flag zfinalfds decides: R is let through with the same rate that U is
    // refused for.
    in.zfinalfds = "R";
    EXPECT_EQ(runCheckMessage(in), "") << "a Final FDS run for ZWG is not held to it";
    in.zfinalfds = "U";
    EXPECT_EQ(runCheckMessage(in), kRateTooHigh);
    in = passing();
    in.taxyear = 2025;
    in.paydate = "25/04/2025";
    in.lastendday = "25/03/2025";
    EXPECT_EQ(runCheckMessage(in), "") << "only tax year 2024";
}

TEST(RunChecks, LowRateBoundaryIsTheSameInEveryMode)
{
    // The values lie on both sides of the boundary: 10.0 is refused and 10.01 accepted. Mode N has
    // no lower limit of its own, so its 1.0 is refused as well.
    struct Case {
        const char* mode;
        double rate;
        bool refused;
    } cases[] = {{"E", 10.0, true}, {"E", 10.01, false}, {"A", 10.0, true}, {"A", 10.01, false},
                 {"N", 1.0, true},  {"N", 10.01, false}, {"E", 0.0, true}};
    for (const Case& c : cases) {
        RunCheckInput in = passing();
        in.currencymode = c.mode;
        in.periodmode = c.mode;
        in.crossrate = c.rate;
        EXPECT_EQ(runCheckMessage(in), c.refused ? kRateTooLow : QString()) << c.mode << " " << c.rate;
        // The separate rate test must give the same answer as the full check, or one place would
        // accept a rate that the other refuses.
        EXPECT_EQ(rateAcceptedForRun(c.rate), !c.refused);
    }
}

TEST(RunChecks, EachRefusalInItsOrder)
{
    // Each case changes a fresh passing input and names the message it must then give.
    struct Case {
        const char* name;
        std::function<void(RunCheckInput&)> change;
        QString message;
    };
    const std::vector<Case> cases = {
        {"pay date before the last end date", [](RunCheckInput& in) { in.lastendday = "26/03/2024"; }, kLastEndDateWrong},
        {"US$ bonus code held as ZWG",
         [](RunCheckInput& in) {
             // All four fields are needed for this refusal: a separate run, a bonus code, its
             // flag, and a currency of N for that code.
             in.separaterun = "Y";
             in.usdbonuscode = 224;
             in.usdbonusflag = "Y";
             in.usdbonuscodecurrency = "N";
         },
         kUsdBonusCodeZwg},
        {"market rate not set",
         [](RunCheckInput& in) {
             in.currencymode = "N";
             in.marketrateflag = "Y";
             in.marketrate = 1;
         },
         kSetMarketRate},
        {"pay date in another year",
         [](RunCheckInput& in) {
             // The last end date moves to 2025 as well and stays before the pay date, so the years
             // are what differ and not the order of the dates.
             in.paydate = "25/03/2025";
             in.lastendday = "25/02/2025";
         },
         "The Tax Year 2024 and Pay Date 25/03/2025 are incompatable Year1 2025"},
        {"period not increased", [](RunCheckInput& in) { in.startperiod = 2; }, kAddOnePeriod},
        {"no cost centres", [](RunCheckInput& in) { in.costcentres = false; }, kNoCostCentres},
        {"the earlier check wins",
         [](RunCheckInput& in) {
             // Three faults at once: the dates, a rate of 5 and no cost centres. Only the date
             // message comes back, because the check stops at the first fault it finds.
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
    RunCheckInput other = passing();
    // The dates are those of the case refused above for its year; with another country the same
    // input passes.
    other.country = "Zam";
    other.paydate = "25/03/2025";
    other.lastendday = "25/02/2025";
    EXPECT_EQ(runCheckMessage(other), "") << "only a Zimbabwean company must keep the years together";
}

TEST(RunChecks, PeriodCheck)
{
    PeriodCheckInput in;
    in.paydate = "25/03/2024";
    in.lastendday = "25/02/2024";
    in.yearupdates = 2;
    in.period = 3;
    EXPECT_EQ(periodCheckMessage(in), "");
    in.payupdated = "Y";
    EXPECT_EQ(periodCheckMessage(in), kRunStartOfPay);
    // The same updated period is refused for a full run and accepted for one that is not.
    in.fullrun = false;
    EXPECT_EQ(periodCheckMessage(in), "") << "the monetary details calculation runs in an updated period";
    in.fullrun = true;
    in.payupdated = "N";
    // Equal dates are refused once the year has an update. With no updates the same dates pass.
    in.lastendday = "25/03/2024";
    EXPECT_EQ(periodCheckMessage(in), "Same Pay date 25/03/2024 as last Pay Run 25/03/2024 Please correct in Start of Pay");
    in.yearupdates = 0;
    EXPECT_EQ(periodCheckMessage(in), "") << "the first run of a year";
    in.lastendday = "25/02/2024";
    // The highest period itself is still accepted and the next one is refused, so tables indexed
    // by period need an entry for kMaxRunPeriod.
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
    // For B the factor is the second argument, here 7; the other letters have fixed factors and
    // are called with 0.
    EXPECT_EQ(frequencyFactor("B", 7), 7);
    // 2020 and 2023 get 1 August of their own year, while 2024 has its own date in April.
    EXPECT_EQ(semesterStartDate(2020), "01/08/2020");
    EXPECT_EQ(semesterStartDate(2023), "01/08/2023");
    EXPECT_EQ(semesterStartDate(2024), "06/04/2024");
    EXPECT_EQ(semesterStartDate(2021), "06/04/2024");
}
