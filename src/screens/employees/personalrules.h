#pragma once
// The decision tables of the "Personal Details" screen that need no database: the on-leave and
// leave-type boxes from the stored leave code and back, the citizenship codes, the payment methods
// that take the cell number as their account, and the date texts of the screen's pickers.
#include <QDate>
#include <QString>
#include <QStringList>

namespace qv {

// ---- leave ----
struct LeaveBoxes {
    QString onLeave;   // "Yes" / "No"
    QString type;      // "Normal", "Maternity", "Study", "Funeral", "Special", "Sick"
    QString code;      // the code as the screen holds it ("H" not on leave, "N" normal leave ...)
};
// "H", a blank or empty: not on leave, "Normal", code "H"; M, U, F, S, I their types; any other
// code on "Normal" leave with the code taken as "N".
LeaveBoxes leaveBoxesOf(const QString& code);
// The code saved for the two boxes: "H" when not on leave, else the code of the leave type
// ("Normal" N ... "Sick" I; any other text H).
QString leaveCodeOf(const QString& onLeave, const QString& type);
const QStringList& leaveTypeTexts();

// ---- citizenship ----
const QStringList& citizenTexts();     // in the order of the box
// The code saved for a citizenship text; any text not in the list is "Y" (Zimbabwe).
QString citizenCodeOf(const QString& text);
// The stored code as the screen takes it: an empty code is "B" in a company whose country is
// "Bot", else "Y".
QString citizenCodeShown(const QString& stored, const QString& country);

// ---- lists of the other boxes ----
const QStringList& maritalTexts();
const QStringList& employmentTypeTexts();
const QStringList& skillTexts();
// The double-click step of the skill box: the next level, "Skilled" after the last one and for
// any other text.
QString nextSkill(const QString& text);

// ---- accounts ----
// Mobile-money methods ("E" EcoCash, "Z" the other wallet) pay into the cell number: only they
// take it as their account number. A bank account ("B" and every other method) is never replaced.
bool takesCellAsAccount(const QString& pmethod);

// ---- dates ----
// A stored date text as a picker date (separators "/" or "-", day and month turned round when the
// month part is above 12); invalid for an empty or unreadable text.
QDate pickerDateOf(const QString& text);
// The "dd/mm/yyyy" text stored for a picker date.
QString storedDateText(const QDate& date);

} // namespace qv
