#pragma once
// The key check of a box that takes a number: a typed character outside the box's set is refused
// with a beep and "Non Numeric Field", and the key goes no further. Keys that type no character
// pass unjudged: the moving and editing keys (arrows, Home, End, Delete), Enter, Esc, Tab, the
// function keys, and Ctrl with a key (copy, paste, select all). Backspace passes in every set but
// DigitsNoBackspace. A digit is one of "0" to "9" (another script's digit is refused).
//
// A screen calls refuseNumberKey from the key handler it already has (its event filter or
// keyPressEvent) and swallows the key when it says so; a box with no other handling can be given
// the shared filter (watchNumberKeys). A box that judges what was typed rather than each key (a
// paste too) takes keepNumberText.
#include <QString>

class QChar;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace qv {

// The characters a number box lets through.
enum class NumericSet {
    Amount,           // Backspace, "+", ",", "-", "." and digits
    Code,             // Backspace, ",", "." and digits
    Signed,           // Backspace, "+", "-", "." and digits
    Digits,           // Backspace and digits
    DigitsNoBackspace // digits only: Backspace too is refused
};
bool numericKeyAllowed(QChar c, NumericSet set);

// "Non Numeric Field"
QString nonNumericField();

// Whether the key press types a character a box of `set` refuses (nothing shown).
bool numberKeyRefused(const QKeyEvent* key, NumericSet set);

// The check itself: a refused key beeps and shows `message` (nothing when it is empty). True when
// the key was refused; the caller then swallows it.
bool refuseNumberKey(const QKeyEvent* key, NumericSet set, const QString& message = nonNumericField());

// Gives `box` the shared key check of `set` (an event filter owned by the box).
void watchNumberKeys(QWidget* box, NumericSet set);

// Once the text of `edit` is edited, every character outside `set` is taken out of it and
// "Non Numeric Field" shown (after a beep when `beep`).
void keepNumberText(QLineEdit* edit, NumericSet set, bool beep = true);

} // namespace qv
