#pragma once
// The date routines that fill a screen's date picker and the edit that shows its date in words
// (the date texts themselves: common/dates.h).
class QDateEdit;
class QLineEdit;

namespace qv {

// datetext2 and datetext := the picker's date "dd/mm/yyyy"; then (a160makelong) datevalue and
// datetext "dd mmmm yyyy", shown in the edit on the screen colour. Nothing more when the picker
// is missing.
void a162date(QDateEdit* showpicker, QLineEdit* showedit1);
// Puts datetext ("dd/mm/yyyy" or "dd-mm-yyyy") into the picker, then a162date.
void a163showdtp(QDateEdit* showpicker, QLineEdit* showedit1);

} // namespace qv
