// The P6 certificates' year codes. The certificates themselves (a page per P6 row of the return,
// the totals page, the ranges, the pay points' marks) read the rows the ITF16 run writes from the
// pay run's history (app_payrunp6certificates).
#include "returns/zimra/zimrap6.h"

#include <gtest/gtest.h>

namespace {

using namespace qv::zimra;

TEST(ZimraP6, YearCodes)
{
    EXPECT_EQ(p6PrintYearCode(2024, 1, true, false), 20241);
    EXPECT_EQ(p6PrintYearCode(2024, 2, false, false), 20244);
    EXPECT_EQ(p6PrintYearCode(2021, 0, true, false), 1921);
    EXPECT_EQ(p6PrintYearCode(2021, 0, false, false), 2021);
    EXPECT_EQ(p6PrintYearCode(2020, 2, false, true), 1920);
    EXPECT_EQ(p6PrintYearCode(2025, 0, false, true), 2025);
}

} // namespace
