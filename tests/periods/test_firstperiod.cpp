// The first pay period of a tax year: pay date, end day, the end of the period before and the
// month-end mark, by frequency.
#include "periods/firstperiod.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

// Renders a date as the day/month/year text the expectations are written in, so a failed
// comparison prints readable dates.
QString d(const QDate& date) { return qv::calendarDate(date); }

TEST(FirstPeriod, PayDateOfAYearWithoutRows)
{
    // Weekly and both fortnightly codes land on day 7 and day 14, so the first period runs from 1
    // January: 14 January less 14 days is 31 December. Monthly pay falls on the 27th, before its
    // period ends.
    EXPECT_EQ(d(qv::firstPeriodPayDate(2025, QStringLiteral("M"))), QStringLiteral("27/01/2025"));
    EXPECT_EQ(d(qv::firstPeriodPayDate(2025, QStringLiteral("W"))), QStringLiteral("07/01/2025"));
    EXPECT_EQ(d(qv::firstPeriodPayDate(2025, QStringLiteral("F"))), QStringLiteral("14/01/2025"));
    EXPECT_EQ(d(qv::firstPeriodPayDate(2025, QStringLiteral("B"))), QStringLiteral("14/01/2025"));
}

TEST(FirstPeriod, EndDayAndEndOfThePeriodBefore)
{
    struct C {
        const char* paid;
        QDate pay;
        const char* end;
        const char* before;
    };
    // For M the pay day within the month does not matter: the period ends on the month's last day
    // and the one before on the previous month's last day. For W, F and B the period ends on the
    // pay date itself and the one before 7 or 14 days earlier, so B on 20 June gives 6 June.
    const C cases[] = {
        {"M", QDate(2026, 1, 27), "31/01/2026", "31/12/2025"},
        {"M", QDate(2026, 2, 10), "28/02/2026", "31/01/2026"},
        {"M", QDate(2028, 2, 29), "29/02/2028", "31/01/2028"},   // a leap day keeps its own day
        {"M", QDate(2028, 2, 10), "29/02/2028", "31/01/2028"},   // February of a leap year ends on the 29th
        {"M", QDate(2028, 3, 15), "31/03/2028", "29/02/2028"},
        {"M", QDate(2026, 3, 15), "31/03/2026", "28/02/2026"},
        {"M", QDate(2026, 4, 5), "30/04/2026", "31/03/2026"},
        {"M", QDate(2026, 5, 5), "31/05/2026", "30/04/2026"},
        {"W", QDate(2026, 1, 7), "07/01/2026", "31/12/2025"},
        {"W", QDate(2026, 12, 14), "14/12/2026", "07/12/2026"},
        {"F", QDate(2026, 1, 14), "14/01/2026", "31/12/2025"},
        {"B", QDate(2026, 6, 20), "20/06/2026", "06/06/2026"},
    };
    for (const C& c : cases) {
        // The cases share the same two checks, so the trace names the frequency and pay date that
        // failed.
        SCOPED_TRACE(std::string(c.paid) + " " + c.pay.toString().toStdString());
        EXPECT_EQ(d(qv::periodEndDay(QString::fromLatin1(c.paid), c.pay)), QString::fromLatin1(c.end));
        EXPECT_EQ(d(qv::endOfPeriodBefore(QString::fromLatin1(c.paid), c.pay)), QString::fromLatin1(c.before));
    }
}

TEST(FirstPeriod, PayDateOutsideTheYearTakesTheCalendarsDate)
{
    // A pay date inside the tax year is kept, even in August, and the month follows it.
    const qv::FirstPeriod in = qv::firstPeriodOf(2026, QStringLiteral("W"), QDate(2026, 8, 3));
    EXPECT_EQ(d(in.payDay), QStringLiteral("03/08/2026"));
    EXPECT_EQ(in.monthEnd, QStringLiteral("N"));
    EXPECT_EQ(in.mdesc, QStringLiteral("No"));
    EXPECT_EQ(in.month, 8);

    // A 2026 date does not belong to 2025, so it is dropped whole: end day, previous end and month
    // all follow the replacement 27 January, none the August date.
    const qv::FirstPeriod out = qv::firstPeriodOf(2025, QStringLiteral("M"), QDate(2026, 8, 3));
    EXPECT_EQ(d(out.payDay), QStringLiteral("27/01/2025"));
    EXPECT_EQ(d(out.endDay), QStringLiteral("31/01/2025"));
    EXPECT_EQ(d(out.lastEndDay), QStringLiteral("31/12/2024"));
    EXPECT_EQ(out.monthEnd, QStringLiteral("Y"));
    EXPECT_EQ(out.mdesc, QStringLiteral("Yes"));
    EXPECT_EQ(out.month, 1);

    // A null date lies in no year and takes the same fallback.
    EXPECT_EQ(d(qv::firstPeriodOf(2025, QStringLiteral("F"), QDate()).payDay), QStringLiteral("14/01/2025"));
}

} // namespace
