// The notes a cash amount is paid in: the largest whole number of each note not above what is
// left, from the starting note of the company switch, and notes plus loose change always the
// amount to the cent.
#include "common/notebreakdown.h"

#include <gtest/gtest.h>

#include <cmath>

// Splits cash amounts into notes, first for chosen amounts and then over a sweep up to 1000.00.
// firstNoteIndex turns the company switch into a starting index, and breakIntoNotes works down
// from there, leaving the rest in loose. Indices 1 to 7 hold the notes; index 0 stays zero.
TEST(NoteBreakdown, CountsOfEachNote)
{
    // For 187.45 with "X": nine notes of 20 leave 7.45, then a 5 and a 2 leave 0.45 loose. A
    // negative amount gets no notes and stays whole in loose.
    struct Case {
        const char* flag;
        double amount;
        std::array<int, 8> counts;
        double loose;
    } cases[] = {{"X", 187.45, {0, 0, 0, 9, 0, 1, 1, 0}, 0.45}, {"A", 287.00, {0, 2, 1, 1, 1, 1, 1, 0}, 0},
                 {"X", 20.00, {0, 0, 0, 1, 0, 0, 0, 0}, 0},     {"X", 19.99, {0, 0, 0, 0, 1, 1, 2, 0}, 0.99},
                 {"X", 0.50, {}, 0.50},                         {"X", 500, {0, 0, 0, 25, 0, 0, 0, 0}, 0},
                 {"A", 199.99, {0, 1, 1, 2, 0, 1, 2, 0}, 0.99}, {"B", 199.99, {0, 0, 3, 2, 0, 1, 2, 0}, 0.99},
                 {"X", 0, {}, 0},                               {"X", -12.34, {}, -12.34}};
    for (const auto& k : cases) {
        const qv::NoteBreakdown b = qv::breakIntoNotes(k.amount, qv::firstNoteIndex(QString::fromLatin1(k.flag)));
        EXPECT_EQ(b.count, k.counts) << k.flag << " " << k.amount;
        EXPECT_NEAR(double(b.loose), k.loose, 1e-9) << k.flag << " " << k.amount;
    }
}

TEST(NoteBreakdown, NotesAndLooseChangeAreTheAmountForEveryCent)
{
    for (const char* flag : {"A", "B", "X"}) {
        const int first = qv::firstNoteIndex(QString::fromLatin1(flag));
        // 7 shares no factor with 100, so the sweep meets every cent ending without trying every
        // amount.
        for (long cents = 0; cents <= 100000; cents += 7) {
            const long double amount = cents / 100.0L;
            const qv::NoteBreakdown b = qv::breakIntoNotes(amount, first);
            long double paid = b.loose;
            for (int d = 1; d <= 7; ++d) {
                EXPECT_EQ(b.amount[std::size_t(d)], b.count[std::size_t(d)] * qv::kNoteValues[std::size_t(d)]);
                if (d < first) {
                    EXPECT_EQ(b.count[std::size_t(d)], 0);
                }
                paid += b.amount[std::size_t(d)];
            }
            // Rounding to whole cents absorbs the binary error of amounts such as 0.07.
            ASSERT_EQ(std::llround(paid * 100), cents) << flag << " " << double(amount);
            ASSERT_GE(b.loose, 0) << flag << " " << double(amount);
            ASSERT_LT(b.loose, 1) << flag << " " << double(amount);
        }
    }
}
