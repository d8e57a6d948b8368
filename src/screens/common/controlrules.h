#pragma once
// The rules behind the shared control handlers (controlhandlers.h) as plain functions of texts and
// lists, so that a screen's boxes and edits behave the same everywhere: the fixed lists of the
// combo boxes and their double-click cycles, the flag letters, the list choosers, the reading of
// typed numbers and the look of the data grids.
#include <QString>
#include <QStringList>
#include <array>

namespace qv {

// ---- fixed-list boxes ----
enum class FixedList { YesNo, YesNoNone, MaritalStatus, EmploymentType, Citizen, Language, Payslip, Kin };
// The entries in cycle order.
const QStringList& fixedListEntries(FixedList list);
// The double-click step: the entry after `text`; the first entry after the last one and for any
// text not in the list (compared exactly, letter case and blanks included).
QString nextInCycle(const QStringList& entries, const QString& text);
// The change rule: a text of the list stays, any other text becomes `reset`.
QString keptOrReset(const QStringList& entries, const QString& text, const QString& reset);
// The Yes/No toggle: "Yes" becomes "No", every other text "Yes".
QString toggledYesNo(const QString& text);
// The flag letter of a Yes/No/None box: "No" N, "None" Z, anything else Y.
QString yesNoNoneFlag(const QString& text);
// The first letter of a text ("" for an empty one).
QString firstLetter(const QString& text);

// ---- list choosers over elements 1..count of a list ----
// The number of the element equal to `text`; 0 when none is (or the text is empty).
int listIndexOf(const std::array<QString, 101>& list, int count, const QString& text);
// The element chosen by a change: the matching one, else 1.
int chosenOnChange(const std::array<QString, 101>& list, int count, const QString& text);
// The element chosen by a double-click: the one after the matching one, 1 after the last one or
// when none matches.
int chosenOnDoubleClick(const std::array<QString, 101>& list, int count, const QString& text);

// ---- typed numbers ----
// The message of a typed text that is not a number:
// Conversion failed: "<text>" is not a valid number.
QString conversionFailedMessage(const QString& text);
// The work amount of a typed text: every "," and blank removed; empty gives 0. False (value 0)
// when the rest is not a number.
bool readWorkAmount(const QString& text, long double& value);
// The whole number of a typed integer edit: blanks around it ignored, empty gives 0. False when
// the text is not a whole number within the range of an int.
bool readWholeNumber(const QString& text, int& value);
// Whether the amount formatter (c01formatamt) takes a typed text without a message: at most one
// point, no sign after the first character, and a number once "," and blanks are dropped (an
// empty text is 0). A screen that refuses a bad amount with a message of its own asks this first.
bool amountTextReadable(const QString& text);
// The limit check of an amount box: "This Amount is too High" only above `highest`; below
// `lowest`, "This Amount is too Low". A box whose rule allows negative amounts passes a
// negative `lowest`. Empty when the amount lies within the limits.
QString amountLimitMessage(long double value, long double lowest, long double highest);

// ---- screen set-up ----
// The font style of the data grids by the grid-style switch: "B" bold, "I" italic, any other
// letter (also "T") bold and italic.
struct GridFontStyle {
    bool bold = true;
    bool italic = true;
};
GridFontStyle gridFontStyle(const QString& p7flag40);
// The update button of the employee screens is shown when the employee may be changed and the
// list holds an employee, or when the company does not use edit mode (q1flag64 "N").
bool updateButtonShown(const QString& editallowed, const QString& anystaff, const QString& q1flag64);
// The name an employee is known by: the nickname, else the first name, else the surname.
QString knownAsName(const QString& nickname, const QString& first, const QString& surname);

} // namespace qv
