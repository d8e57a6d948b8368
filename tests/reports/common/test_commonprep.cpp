// The twelve-month list and the search for the last three periods over a company with two tax
// years of periods, pay-point totals beside the company totals, a final-FDS run, a bonus run and
// two periods in one month, beside a second company with periods of its own. The calendar is
// written by hand for its marks: the final-FDS and bonus runs' marks and a monthly company's second
// pay day in one month come from choices of the clerk the pay-run fixture does not make. The same
// two routines over a calendar the runs made: tests/app/reports/test_payruncommonprep.cpp.
#include "reports/common/commonprep.h"

#include "common/companytest.h"
#include "common/context.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace qv;

namespace {

class CommonPrepTest : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // 2024: monthly, period 6 a final-FDS run, period 8 a bonus run, periods 11 and 12 both in
        // December; 2025: periods 1 to 5, period 4 a final-FDS run.
        for (int p = 1; p <= 12; ++p) {
            const int month = p == 11 ? 12 : p;
            const QString payday = QStringLiteral("%1/%2/2024").arg(p == 11 ? 5 : p == 12 ? 20 : 25, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
            period(QStringLiteral("ABC"), 2024, p, payday, p == 6 || p == 12, p == 8);
        }
        for (int p = 1; p <= 5; ++p)
            period(QStringLiteral("ABC"), 2025, p, QStringLiteral("25/%1/2025").arg(p, 2, 10, QLatin1Char('0')), p == 4, false);
        // The other company: its own September and a period 6 this one does not have.
        period(QStringLiteral("XYZ"), 2025, 3, QStringLiteral("25/09/2025"), false, false);
        period(QStringLiteral("XYZ"), 2025, 6, QStringLiteral("25/06/2025"), false, false);
        dm().ibquorin.commit();
    }

    // A calendar row with its company-total row and, for this company, a pay point's totals row.
    void period(const QString& comp, int year, int p, const QString& payday, bool finalfds, bool bonus)
    {
        const QString fds = finalfds ? QStringLiteral("Y") : QStringLiteral("N");
        // By hand: a calendar row carrying a final-FDS mark or a second pay day in a month.
        addPeriod(comp, year, p, payday, payday, 1.0, fds);
        for (const QString& ppt : {QStringLiteral("999"), QStringLiteral("001")}) {
            // By hand: the totals rows carrying the final-FDS and bonus-run marks.
            addTotals(year, p, QString(), ppt, comp);
            exec(QStringLiteral("update qvcotots set c7finalfds = ?, c7bonusrun = ? where c7comp = ? and c7ppt = ? and c7taxyear = ? and c7period = ?"),
                 {fds, bonus ? QStringLiteral("Y") : QStringLiteral("N"), comp, ppt, year, p});
        }
    }
};

QStringList captions(const std::vector<ListedMonth>& months)
{
    QStringList out;
    for (const ListedMonth& m : months)
        out << QStringLiteral("%1 %2 %3").arg(m.caption).arg(m.month).arg(m.taxyear);
    return out;
}

// Latest first, each month once, this company only, no final-FDS or bonus runs, at most twelve;
// periods of the viewed year beyond its updates are left out.
TEST_F(CommonPrepTest, TwelveMonthList)
{
    struct Case {
        int viewyear, updates;
        QStringList expected;
    };
    const Case cases[] = {
        {2025, 3,
         {"03/25 3 2025", "02/25 2 2025", "01/25 1 2025", "12/24 12 2024", "10/24 10 2024", "09/24 9 2024", "07/24 7 2024",
          "05/24 5 2024", "04/24 4 2024", "03/24 3 2024", "02/24 2 2024", "01/24 1 2024"}},
        // Without updates in 2025: only the year before, fewer than twelve.
        {2025, 0,
         {"12/24 12 2024", "10/24 10 2024", "09/24 9 2024", "07/24 7 2024", "05/24 5 2024", "04/24 4 2024", "03/24 3 2024",
          "02/24 2 2024", "01/24 1 2024"}},
        // A year with no periods before it in the table.
        {2024, 2, {"02/24 2 2024", "01/24 1 2024"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(captions(listmonths(QStringLiteral("ABC"), c.viewyear, c.updates)).join(QStringLiteral(", ")).toStdString(),
                  c.expected.join(QStringLiteral(", ")).toStdString())
            << c.viewyear << " updates " << c.updates;
}

TEST_F(CommonPrepTest, LastThreePeriods)
{
    struct Case {
        bool generated;
        int current, updates;
        std::array<YearPeriod, 3> expected;
    };
    const Case cases[] = {
        // From the generated current period, past the final-FDS run.
        {true, 5, 4, {{{2025, 5}, {2025, 3}, {2025, 2}}}},
        // From the last update.
        {false, 4, 3, {{{2025, 3}, {2025, 2}, {2025, 1}}}},
        // Into the year before, past its final-FDS run in period 12.
        {false, 3, 2, {{{2025, 2}, {2025, 1}, {2024, 11}}}},
        // Fewer than two updates: from the year before's last period.
        {false, 2, 1, {{{2024, 11}, {2024, 10}, {2024, 9}}}},
        // A current period without a pay date of this company ends the search at once (the other
        // company has a period 6).
        {true, 6, 5, {{{2025, 0}, {2025, 0}, {2025, 0}}}},
    };
    for (const Case& c : cases) {
        const auto got = findlast3periods(QStringLiteral("ABC"), 2025, c.current, c.generated, c.updates);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(got[i].year, c.expected[i].year) << "current " << c.current << " pair " << i;
            EXPECT_EQ(got[i].period, c.expected[i].period) << "current " << c.current << " pair " << i;
        }
    }
}

} // namespace
