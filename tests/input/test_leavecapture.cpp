// The leave figures of a leave type other than normal leave, summed from its transactions in
// each leave mode, read from a real company database and stored for the print.
#include "input/leavecapture.h"

#include "common/context.h"
#include "payroll/payrolltest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Rows of 2025 (the viewed year, current period 6) and one row of 2024.
const std::vector<LeaveRowFigure> kRows = {
    {"T", -2, 2025, 3}, {"T", -3, 2025, 6}, {"J", 5, 2025, 4}, {"B", 1.5, 2025, 1}, {"C", -4, 2025, 5}, {"T", -1, 2024, 11}, {"J", 2, 2024, 12},
};

// Rows, mode and expected sums. In each case due is bf + taken + journals; curtaken is the part of
// taken that falls in the current period and is not added again.
struct SumCase {
    const char* name;
    std::vector<LeaveRowFigure> rows;
    const char* mode;
    double bf, taken, journals, due, curtaken;
};

// For kRows, mode "Y" puts the 2024 rows into bf (-1 + 2 = 1) and sums 2025 as taken -2 - 3 = -5
// and journals 5 + 1.5 = 6.5. Mode "A" brings nothing forward: taken -6, journals 8.5. In both the
// "C" row of 2025 counts nowhere. Mode "M" brings forward all before period 6, the "C" row too: -2
// + 5 + 1.5 - 4 - 1 + 2 = 1.5, leaving -3 taken in the period.
const SumCase kSums[] = {
    {"TakenAndJournalCancel", {{"T", -2, 2025, 3}, {"T", -3, 2025, 4}, {"J", 5, 2025, 5}}, "Y", 0, -5, 5, 0, 0},
    {"BroughtForwardRowIsAJournal", {{"B", 4, 2025, 1}, {"T", -1, 2025, 6}}, "Y", 0, -1, 4, 3, -1},
    {"ModeYBringsEarlierYearsForward", kRows, "Y", 1, -5, 6.5, 2.5, -3},
    {"ModeACountsEveryYear", kRows, "A", 0, -6, 8.5, 2.5, -3},
    {"ModeMBringsEarlierPeriodsForward", kRows, "M", 1.5, -3, 0, -1.5, -3},
};

class OtherLeave : public ::testing::TestWithParam<SumCase> {};

TEST_P(OtherLeave, Sums)
{
    const SumCase& k = GetParam();
    const OtherLeaveSums s = sumOtherLeave(k.rows, QString::fromLatin1(k.mode), 2025, 6);
    EXPECT_DOUBLE_EQ(s.bf, k.bf);
    EXPECT_DOUBLE_EQ(s.taken, k.taken);
    EXPECT_DOUBLE_EQ(s.journals, k.journals);
    EXPECT_DOUBLE_EQ(s.due, k.due);
    EXPECT_DOUBLE_EQ(s.curtaken, k.curtaken);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, OtherLeave, ::testing::ValuesIn(kSums),
                         [](const ::testing::TestParamInfo<SumCase>& i) { return std::string(i.param.name); });

// Both companies hold the same rows for the same employee number, so a query without the company
// would double the figures, giving -10 taken instead of -5.
class LeaveFigures : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        Context& c = ctx();
        c.c2taxyear = c.viewyear = 2025;
        c.c2period = 6;
        c.m1number = QStringLiteral("00001");
        addEmployee(QStringLiteral("00001"));
        addEmployee(QStringLiteral("00001"), QStringLiteral("XYZ"));
        for (const char* comp : {"ABC", "XYZ"}) {
            addLeave(comp, 2025, 3, "SP", "T", "2025/03/01", -2);
            addLeave(comp, 2025, 4, "SP", "T", "2025/04/01", -3);
            addLeave(comp, 2025, 5, "SP", "J", "2025/05/01", 5);
            // Tax year 2024, but addLeave writes L3ACTYEAR 2025. This is the row that can be
            // brought forward, while the -11 row below, with L3ACTYEAR 2024, must stay out.
            addLeave(comp, 2024, 9, "SP", "J", "2024/09/01", 7);
            addLeave(comp, 2025, 5, "SI", "T", "2025/05/01", -9);
            // written in an earlier company year: not this year's
            insertRow(QStringLiteral("QVLTRAN"), {{"L3COMP", comp}, {"L3NUMBER", "00001"}, {"L3TAXYEAR", 2024}, {"L3PERIOD", 2},
                                                  {"L3LVETYPE", "SP"}, {"L3TTYPE", "T"}, {"L3FROM", "2024/02/01"}, {"L3QTY", -11},
                                                  {"L3ACTYEAR", 2024}});
        }
        dm().ibquorin.commit();
    }
    void addLeave(const char* comp, int year, int period, const char* lvetype, const char* ttype, const char* from, double qty)
    {
        insertRow(QStringLiteral("QVLTRAN"), {{"L3COMP", comp}, {"L3NUMBER", "00001"}, {"L3TAXYEAR", year}, {"L3PERIOD", period},
                                              {"L3LVETYPE", lvetype}, {"L3TTYPE", ttype}, {"L3FROM", from}, {"L3QTY", qty},
                                              {"L3ACTYEAR", 2025}});
    }
};

TEST_F(LeaveFigures, ViewedYearOfOneTypeOnly)
{
    ctx().lvetype = QStringLiteral("SP");
    payrun().lvemode = QStringLiteral("Y");
    // With false only the viewed year is summed: -2 - 3 + 5 = 0. The 7 of 2024 and the -9 of type
    // SI are left out.
    sumleavetype(false);
    EXPECT_DOUBLE_EQ(payrun().lvetaken, -5);
    EXPECT_DOUBLE_EQ(payrun().lvejournals, 5);
    EXPECT_DOUBLE_EQ(payrun().lvedue, 0);
    // every year: the earlier year's journal is brought forward under mode "Y"
    sumleavetype(true);
    // 7 - 5 + 5 = 7. Had the -11 row been counted, bf would be -4.
    EXPECT_DOUBLE_EQ(payrun().lvebf, 7);
    EXPECT_DOUBLE_EQ(payrun().lvedue, 7);
}

TEST_F(LeaveFigures, TheDueIsStoredForThePrint)
{
    ctx().lvetype = QStringLiteral("SP");
    refreshleave(false);
    // The due of the rows above is 0, which a column never written might also read as. The second
    // store, of 4.125, therefore proves the write; that number is exact in binary, so no rounding
    // enters the comparison.
    ASSERT_TRUE(storeLeaveDue(payrun().lvedue));
    dm().ibquorin.commit();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select m1amount1 from qvmaster where m1comp = 'ABC' and m1number = '00001'")).toDouble(), 0);
    ASSERT_TRUE(storeLeaveDue(4.125));
    dm().ibquorin.commit();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select m1amount1 from qvmaster where m1comp = 'ABC' and m1number = '00001'")).toDouble(), 4.125);
    EXPECT_NE(scalar(QStringLiteral("select m1amount1 from qvmaster where m1comp = 'XYZ' and m1number = '00001'")).toDouble(), 4.125);
}

} // namespace
