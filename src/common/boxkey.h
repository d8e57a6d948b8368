#pragma once
// The stored form of the fixed-width keys the boxes of the screens hold: pay points, employee
// numbers, cost centres and grades, each right-justified with blanks in its width.
#include <QString>

namespace qv {

// The fixed-width keys a box holds.
enum class KeyKind {
    PayPoint,     // three characters
    Employee,     // employee number, five characters
    CostCentre,   // six characters
    Grade         // six characters
};

// The stored form of a key as a box shows or an operator types it: the one way a box's text
// becomes the key that is written or compared. Right-justified with blanks in the key's width, as
// the code screens create the keys: pay points and grades as a22rightjustify, employee numbers and
// cost centres as a24rspacejustify ("1" -> "  1" for a pay point, "     1" for a cost centre).
// A text that holds nothing but blanks (an open end of a range) gives "".
QString boxKey(const QString& text, KeyKind kind);
int keyWidth(KeyKind kind);

} // namespace qv
