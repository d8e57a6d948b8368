// The grade-category allowance: the category rate by days absent less the grade's daily US$
// portion, for each day worked; its earnings slot, and in pay runs its stored line.
#include "payroll/calc/categoryallowance.h"

#include "common/context.h"
#include "payroll/rules/payrun.h"
#include "payrolltest.h"
#include "common/flagtexts.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

using qv::flagtext::Y;
using qv::flagtext::N;
// The two leading blanks are part of the key. The employee's context, the QVGRADE row and the
// QVCAT row take this same constant, so all three agree on one spelling.
const QString kGrade = QStringLiteral("  WGR1");
// The full-table test spells this code out as "code 45" in its expected message, so the two must
// change together.
constexpr int kCatCode = 45;

// One employee, one grade and one category, with figures that come out round: 312.00 over 26
// normal days is 12.00 a day, and a rate of 20.00 leaves 8.00 for each of 22 days, or 176.00. Each
// test alters some inputs and then calls f232catallow().
class CategoryAllowance : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        clearPayEmployee();
        // A fresh PayRun stops the onwagescreen switch of one test from reaching the next; that
        // switch decides whether the stored line is touched.
        payrun() = PayRun{};
        payrun().empstatus = Y;
        Context& c = ctx();
        c.p7catallow = kCatCode;
        c.c2normaltime = 26;
        c.m1days = 22;
        c.m1grade = kGrade;
        c.m1cat = QStringLiteral("A");
        addEmployee(QStringLiteral("00001"));
        // The same number in a second company shows that old lines are removed by company as well
        // as by number.
        addEmployee(QStringLiteral("00001"), QStringLiteral("XYZ"));
        insertRow(QStringLiteral("QVGRADE"), {{"G1COMP", QStringLiteral("ABC")}, {"G1GRADE", kGrade},
                                              {"G1DESC", QStringLiteral("Worker Grade 1")}, {"G1USDPORTION", 312.0}});
        // Rates by column: Zero Days 20, 2..6 Days Absent 21..25, 1 Day Absent 26.
        insertRow(QStringLiteral("QVCAT"), {{"C11COMP", QStringLiteral("ABC")}, {"C11GRADE", kGrade}, {"C11CAT", QStringLiteral("A")},
                                            {"C11DESC", QStringLiteral("Category A")}, {"C11DAY0", 20.0}, {"C11DAY1", 21.0},
                                            {"C11DAY2", 22.0}, {"C11DAY3", 23.0}, {"C11DAY4", 24.0}, {"C11DAY5", 25.0},
                                            {"C11DAY6", 26.0}});
        commit();
    }
    // Days absent reach the calculation through the master row, so the helper updates the table
    // and leaves the context alone.
    void setDaysOff(int days)
    {
        exec(QStringLiteral("update qvmaster set m1daysoff = ? where m1comp = 'ABC' and m1number = '00001'"), {days});
        commit();
    }
    // The slot of the category code (0 when none).
    double slotAmount(bool* present = nullptr)
    {
        for (int i = 1; i <= 20; ++i) {
            const auto& s = payemp().earnslots[size_t(i)];
            if (s.code == kCatCode) {
                if (present) *present = true;
                return s.amount;
            }
        }
        // A slot may hold a real amount of 0, so the flag is what tells an empty result from a
        // zero one.
        if (present) *present = false;
        return 0;
    }
};

struct DaysCase {
    int daysoff;
    double expected;   // (rate - 12.00) x 22 days
};

class CategoryByDays : public CategoryAllowance, public ::testing::WithParamInterface<DaysCase> {};

TEST_P(CategoryByDays, RateChosenByDaysAbsent)
{
    const DaysCase& k = GetParam();
    setDaysOff(k.daysoff);
    payrun().onwagescreen = Y;
    f232catallow();
    EXPECT_DOUBLE_EQ(double(payemp().catallow), k.expected) << k.daysoff << " days absent";
    bool present = false;
    EXPECT_DOUBLE_EQ(slotAmount(&present), k.expected);
    // This holds for 7 and -1 days too: the slot is taken even though its amount is 0.
    EXPECT_TRUE(present);
}

// The column numbers do not follow the days: 3 days absent reads c11day2, so (22 - 12) x 22 =
// 220.00. For 7 and -1 days there is no column, and the result is a plain 0, not 0 less the
// grade's portion (-264.00).
INSTANTIATE_TEST_SUITE_P(Columns, CategoryByDays,
                         ::testing::Values(DaysCase{0, 176.00},    // Zero Days: 20 - 12 = 8 a day
                                           DaysCase{1, 308.00},    // 1 Day Absent (c11day6): 26
                                           DaysCase{2, 198.00},    // 2 Day Absent (c11day1): 21
                                           DaysCase{3, 220.00}, DaysCase{4, 242.00}, DaysCase{5, 264.00},
                                           DaysCase{6, 286.00},    // 6 Day Absent (c11day5): 25
                                           DaysCase{7, 0}, DaysCase{-1, 0}));

TEST_F(CategoryAllowance, PayRunRewritesTheStoredLine)
{
    setDaysOff(0);
    addEarn(1, 10, 5);
    addEarn(3, kCatCode, 99);
    addEarn(12, kCatCode, 98);
    addEarn(2, kCatCode, 97, 0, QStringLiteral("00001"), QStringLiteral("XYZ"));
    commit();
    f232catallow();
    const auto rows = lines(QStringLiteral("QVEARN"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].code, 10);
    EXPECT_EQ(rows[1].seq, 2);   // the first free line number
    EXPECT_EQ(rows[1].code, kCatCode);
    EXPECT_DOUBLE_EQ(rows[1].amt, 176.00);
    EXPECT_DOUBLE_EQ(rows[1].qty, 0.0);
    // Another company's employee of the same number keeps his line.
    const auto other = lines(QStringLiteral("QVEARN"), QStringLiteral("00001"), QStringLiteral("XYZ"));
    ASSERT_EQ(other.size(), 1u);
    EXPECT_DOUBLE_EQ(other[0].amt, 97.0);
}

TEST_F(CategoryAllowance, NoCategoryDeletesTheOldLineAndWritesNone)
{
    // QVCAT has no row for category B, so there is no rate; the old line must still be deleted.
    ctx().m1cat = QStringLiteral("B");
    addEarn(1, kCatCode, 99);
    commit();
    f232catallow();
    EXPECT_DOUBLE_EQ(double(payemp().catallow), 0.0);
    EXPECT_TRUE(lines(QStringLiteral("QVEARN")).empty());
}

TEST_F(CategoryAllowance, NegativeAllowanceGoesIntoTheSlotOnly)
{
    // (10 - 12) x 22 = -44.00. The slot takes the negative amount, while the stored line is
    // deleted and not replaced.
    exec(QStringLiteral("update qvcat set c11day0 = 10"));
    setDaysOff(0);
    addEarn(1, kCatCode, 99);
    commit();
    f232catallow();
    EXPECT_DOUBLE_EQ(double(payemp().catallow), -44.00);
    EXPECT_DOUBLE_EQ(slotAmount(), -44.00);
    EXPECT_TRUE(lines(QStringLiteral("QVEARN")).empty());
}

TEST_F(CategoryAllowance, MonetaryDetailsScreenLeavesTheStoredLineAlone)
{
    setDaysOff(0);
    addEarn(1, kCatCode, 99);
    commit();
    payrun().onwagescreen = Y;
    f232catallow();
    EXPECT_DOUBLE_EQ(slotAmount(), 176.00);
    const auto rows = lines(QStringLiteral("QVEARN"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].amt, 99.0);
}

TEST_F(CategoryAllowance, NoNormalDaysGivesNoAllowanceAndIsReportedOnce)
{
    // The grade's portion is divided by the normal days, so 0 has to be caught first. The second
    // call proves that the message is not repeated.
    ctx().c2normaltime = 0;
    setDaysOff(0);
    payrun().onwagescreen = Y;
    f232catallow();
    EXPECT_DOUBLE_EQ(double(payemp().catallow), 0.0);
    f232catallow();
    EXPECT_EQ(dialogs->texts(), QStringList{kCategoryNoNormalDays});
}

TEST_F(CategoryAllowance, FullSlotTableIsReported)
{
    setDaysOff(0);
    payrun().onwagescreen = Y;
    // Codes 101 to 120 fill every slot, and none of them is 0 (free) or the category code.
    for (int i = 1; i <= 20; ++i) {
        payemp().earnslots[size_t(i)].code = 100 + i;
        payemp().earnslots[size_t(i)].amount = 1;
    }
    f232catallow();
    EXPECT_EQ(dialogs->texts(),
              QStringList{QStringLiteral("Earnings lines full - code 45 amount 176.00 not added for Employee Number 00001")});
}

TEST_F(CategoryAllowance, NoFreeLineIsReported)
{
    setDaysOff(0);
    // Ten lines with codes 11 to 20 use up the line numbers, and none is an old category line
    // whose deletion would free one.
    for (int seq = 1; seq <= 10; ++seq)
        addEarn(seq, 10 + seq, 1);
    commit();
    f232catallow();
    EXPECT_EQ(dialogs->texts(), QStringList{categoryNoLineText(QStringLiteral("00001"))});
    EXPECT_EQ(lines(QStringLiteral("QVEARN")).size(), 10u);
}

TEST_F(CategoryAllowance, CompanyWithoutACategoryCodeStoresNothing)
{
    // The amount is still worked out; with code 0 there is just nowhere to put it, since 0 also
    // marks a free slot.
    ctx().p7catallow = 0;
    setDaysOff(0);
    f232catallow();
    EXPECT_DOUBLE_EQ(double(payemp().catallow), 176.00);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(payemp().earnslots[size_t(i)].code, 0);
    EXPECT_TRUE(lines(QStringLiteral("QVEARN")).empty());
}

} // namespace
