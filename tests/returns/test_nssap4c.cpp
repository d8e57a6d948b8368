// The NSSA P4C list's month names. The lists over a history the pay run made (the period windows,
// the amounts stored on the master record, the conversions, a rate of 0) are in the app tests
// (app_payrunnssap4c).
#include "returns/nssa/nssap4c.h"

#include <gtest/gtest.h>

namespace {

using namespace qv::nssa;

TEST(NssaP4c, MonthNames)
{
    EXPECT_EQ(p4cMonthName(1, "31/01/2025"), "January");
    EXPECT_EQ(p4cMonthName(12, ""), "December");
    // A weekly payroll's period 14 is named by the month of its end day.
    EXPECT_EQ(p4cMonthName(14, "04/04/2025"), "April");
    EXPECT_EQ(p4cMonthName(14, ""), "");
}

} // namespace
