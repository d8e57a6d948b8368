#pragma once
// The notes and coins a cash amount is paid in, shared by the pay run's coinage and the cash
// analysis: 100, 50, 20, 10, 5, 2 and 1 (index 1 to 7), from the starting note that the company
// switch p7flag69 names ("A" 100, "B" 50, any other value 20). Each count is the largest whole
// number of that note not above what is still to pay, so the notes never exceed the amount and
// notes plus loose change is always the amount to the cent.
#include <QString>
#include <array>

namespace qv {

inline constexpr std::array<int, 8> kNoteValues{0, 100, 50, 20, 10, 5, 2, 1};

// The index of the highest note given under p7flag69.
int firstNoteIndex(const QString& p7flag69);

struct NoteBreakdown {
    std::array<int, 8> count{};            // index 1 to 7
    std::array<long double, 8> amount{};   // count x note value
    long double loose = 0;                 // what is left below the smallest note, to the cent
};

// The amount (rounded to the cent first) in notes from `firstIndex` down; an amount of 0 or below
// gives no notes and is all loose change.
NoteBreakdown breakIntoNotes(long double amount, int firstIndex);

} // namespace qv
