// The NSSA P9 claim form's words: the 65th birthday, the age and the words of the form. The look-back
// over a history the pay run made (across two tax years, a period paid only in US$, an employee not
// leaving in the range) and the former employee's form from the archive the archive run wrote are
// in the app tests (app_payrunnssap9).
#include "reports/statutory/nssap9.h"

#include <gtest/gtest.h>

namespace {

using namespace qv::nssa;

TEST(NssaP9, Words)
{
    EXPECT_EQ(p9SixtyFifth("15/06/1960", "30/06/2025"), "15/06/2025");
    EXPECT_EQ(p9SixtyFifth("", "30/06/2025"), "30/06/2026");
    EXPECT_EQ(p9Age("15/06/1960", "14/06/2025"), 64);
    EXPECT_EQ(p9Age("15/06/1960", "15/06/2025"), 65);
    EXPECT_EQ(p9Age("", "15/06/2025"), 0);
    EXPECT_EQ(p9SexWord("M"), "Male");
    EXPECT_EQ(p9SexWord("F"), "Female");
    const std::pair<const char*, const char*> marital[] = {{"", "Single"}, {"S", "Single"}, {"M", "Married"}, {"D", "Divorced"},
                                                           {"W", "Widowed"}, {"X", "Separated"}};
    for (const auto& [code, word] : marital)
        EXPECT_EQ(p9MaritalWord(code), word) << code;
}

} // namespace
