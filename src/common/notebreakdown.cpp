/*
 * Splits a cash amount greedily, working in whole cents from the starting note down to 1 and
 * leaving the remainder as loose change.
 */
#include "common/notebreakdown.h"

#include "common/amounts.h"

#include <cmath>

namespace qv {

int firstNoteIndex(const QString& p7flag69)
{
    if (p7flag69 == QLatin1String("A")) return 1;
    if (p7flag69 == QLatin1String("B")) return 2;
    return 3;
}

NoteBreakdown breakIntoNotes(long double amount, int firstIndex)
{
    NoteBreakdown out;
    const long double rounded = b10cents(amount);
    if (!(rounded > 0)) {
        out.loose = rounded;
        return out;
    }
    // Whole cents, so that no note is counted on a fraction of a cent.
    long long left = std::llround(rounded * 100.0L);
    // From index 2, 187.35 is 18735 cents: one each of 50 three times over, then 20, 10, 5 and 2,
    // leaving 35 cents loose.
    for (int d = std::max(firstIndex, 1); d <= 7; ++d) {
        const long long note = kNoteValues[std::size_t(d)] * 100LL;
        const long long count = left / note;
        out.count[std::size_t(d)] = int(count);
        out.amount[std::size_t(d)] = static_cast<long double>(count * kNoteValues[std::size_t(d)]);
        left -= count * note;
    }
    out.loose = static_cast<long double>(left) / 100.0L;
    return out;
}

} // namespace qv
