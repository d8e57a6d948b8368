// The NEC returns by grade: the council code compared as the returns compare it. The returns
// themselves (the current period's grade totals for engineering, transport and mining, the
// clothing return's range totals, more than 100 grades refused, a refused write) read what the pay
// run stored (app_payrunnecreturns).
#include "returns/nec/necgrades.h"

#include <gtest/gtest.h>

namespace {

using namespace qv::nec;

TEST(NecGrades, CouncilKey)
{
    const std::pair<const char*, const char*> cases[] = {{"E1", " E1"}, {" E 1", " E1"}, {"ENG", "ENG"}, {"", "   "}, {"TRANS", "TRANS"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(councilKey(in), out) << in;
}

} // namespace
