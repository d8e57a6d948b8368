// The leave kind of an employee from his leave letter.
#include "payments/leaveflag.h"

#include <gtest/gtest.h>

using namespace qv;

// H, blank and empty mean not on leave and keep the letter as it was. An unknown letter such as
// "X" still counts as on leave, but is named "Normal" and rewritten to "N".
TEST(LeaveFlag, NameAnswerAndLetter)
{
    struct Case {
        const char *letter, *name, *onleave, *after;
    } cases[] = {
        {"H", "Normal", "No", "H"},    {" ", "Normal", "No", "H"},    {"", "Normal", "No", "H"},
        {"M", "Maternity", "Yes", "M"}, {"U", "Study", "Yes", "U"},    {"F", "Funeral", "Yes", "F"},
        {"S", "Special", "Yes", "S"},   {"I", "Sick", "Yes", "I"},     {"X", "Normal", "Yes", "N"},
        {"N", "Normal", "Yes", "N"},
    };
    for (const Case& k : cases) {
        // The flag object is shared, so it is cleared to keep the last case's answer from passing
        // for this one.
        leaveflag() = LeaveFlag{};
        leaveflag().leaveletter = QLatin1String(k.letter);
        h80leaveflag();
        EXPECT_EQ(leaveflag().leavename, QLatin1String(k.name)) << '"' << k.letter << '"';
        EXPECT_EQ(leaveflag().onleave, QLatin1String(k.onleave)) << '"' << k.letter << '"';
        EXPECT_EQ(leaveflag().leaveletter, QLatin1String(k.after)) << '"' << k.letter << '"';
    }
}
