// The tax credits of the 2024 changeover year that one month adds to the year's totals, with the
// company context of a company database.
#include "common/companytest.h"
#include "common/startup.h"

namespace {

using namespace qv;
using qvtest::CompanyTest;

// Adds one month's age, blind and disabled credits to the year's totals through b175year2024 and
// checks the outcome in the shared context. The set-up gives six periods over two semesters and
// two months that count, March and May. A test then sets its starting totals, semester and
// viewperiod, and puts the month number in rowperiod, before it makes the call. A month that
// counts also leaves its number in prevcalcperiod; one that does not leaves everything as it was.
class Credits2024 : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        // Periods 1-3 in semester 1; 4-6 in semester 2 at 13.5 to the US$.
        for (int p = 1; p <= 6; ++p) {
            c.periodsemester[size_t(p)] = p <= 3 ? 1 : 2;
            c.periodrate[size_t(p)] = p <= 3 ? 1.0 : 13.5;
        }
        c.taxcurrency = QStringLiteral("Z");
        c.agecredit = 10;
        c.blindcredit = 20;
        c.disabledcredit = 30.01;
        // March's first paid period is 2 (semester 1); May's is 5 (semester 2).
        c.ytdmonth[3] = QStringLiteral("Y");
        c.monthsem1start[3] = 2;
        c.ytdmonth[5] = QStringLiteral("Y");
        c.monthsem2start[5] = 5;
    }
    // Known starting totals let a test tell credits that were added from totals that were replaced
    // or left alone.
    void totals(double age, double blind, double disabled)
    {
        Context& c = ctx();
        c.ageytdcredit = age;
        c.blindytdcredit = blind;
        c.disabledytdcredit = disabled;
    }
};

TEST_F(Credits2024, SemesterOneAddsTheCreditsAsTheyStand)
{
    Context& c = ctx();
    // The totals start above zero to prove addition: 1 + 10 = 11, 2 + 20 = 22 and 3 + 30.01 =
    // 33.01.
    totals(1, 2, 3);
    c.semester = 1;
    c.viewperiod = 2;
    c.rowperiod = 3;
    b175year2024();
    EXPECT_DOUBLE_EQ(c.ageytdcredit, 11);
    EXPECT_DOUBLE_EQ(c.blindytdcredit, 22);
    EXPECT_DOUBLE_EQ(c.disabledytdcredit, 33.01);
    // The month from rowperiod is remembered here, not the period 2 from viewperiod.
    EXPECT_EQ(c.prevcalcperiod, 3);
}

TEST_F(Credits2024, SemesterTwoConvertsAtThePeriodsRate)
{
    Context& c = ctx();
    totals(0, 0, 0);
    c.semester = 2;
    // Period 5 carries the rate 13.5, so credits of 10, 20 and 30.01 become 135, 270 and 405.135
    // before rounding.
    c.viewperiod = 5;
    c.rowperiod = 5;
    b175year2024();
    EXPECT_DOUBLE_EQ(c.ageytdcredit, 135);
    EXPECT_DOUBLE_EQ(c.blindytdcredit, 270);
    EXPECT_DOUBLE_EQ(c.disabledytdcredit, 405.13);   // 405.135 rounded to cents, half a cent down
    EXPECT_EQ(c.prevcalcperiod, 5);
}

TEST_F(Credits2024, MonthsThatDoNotCountAddNothing)
{
    struct Case {
        const char* what;
        int semester, viewperiod, month;
        const char* taxcurrency;
        const char* ytdmonth;
    };
    // The case that counts is semester 1, period 2, month 3, "Z" and "Y". A row departs from it in
    // one value, or in two for month 5.
    const Case cases[] = {
        {"not the month's first paid period", 1, 3, 3, "Z", "Y"},
        {"semester being worked differs", 2, 2, 3, "Z", "Y"},
        {"tax worked in US$", 1, 2, 3, "U", "Y"},
        {"no allowance amounts in the month", 1, 2, 3, "Z", "N"},
        {"month without a first paid period", 1, 2, 4, "Z", "Y"},
        {"semester-two month looked at in semester one", 1, 5, 5, "Z", "Y"},
        {"no month", 1, 2, 0, "Z", "Y"},
        {"month out of range", 1, 2, 13, "Z", "Y"},
    };
    Context& c = ctx();
    for (const Case& k : cases) {
        totals(1, 2, 3);
        // Zero is no month, so a call that wrongly counted the month would show here as well as in
        // the totals.
        c.prevcalcperiod = 0;
        c.semester = k.semester;
        c.viewperiod = k.viewperiod;
        c.rowperiod = k.month;
        c.taxcurrency = QString::fromLatin1(k.taxcurrency);
        c.ytdmonth[3] = QString::fromLatin1(k.ytdmonth);
        // Month 4 gets the flag too, so that its row is turned away for lack of a first paid
        // period and not for the flag. Month 5 keeps the "Y" from the set-up.
        c.ytdmonth[4] = QString::fromLatin1(k.ytdmonth);
        b175year2024();
        EXPECT_DOUBLE_EQ(c.ageytdcredit, 1) << k.what;
        EXPECT_DOUBLE_EQ(c.blindytdcredit, 2) << k.what;
        EXPECT_DOUBLE_EQ(c.disabledytdcredit, 3) << k.what;
        EXPECT_EQ(c.prevcalcperiod, 0) << k.what;
    }
}

} // namespace
