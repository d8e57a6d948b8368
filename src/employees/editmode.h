#pragma once
// Edit mode: in a company that several stations use ("Multi User" q1flag64 "Y", editmodeneeded),
// the employee screens open read-only and the operator switches edit mode on at the station
// (editmodeon) before the save button is offered (editallowed "Y"). While the switch is on, every
// employee the station loads is marked "Y" in M1EDITMODE; with it off, "N". The mark is written for
// other stations to see; nothing here refuses an employee because another station marked it.
// In a single-station company (editmodeoff) every loaded employee may be changed.
#include <QString>

class QObject;

namespace qv {

// Puts the QVMASTER row on which qvmastertbl stands into edit state, m1editmode := onoff, posts.
// A failed post shows "Cannot set Edit Mode for <m1number>" and gives false; the flags in memory
// keep their new values.
bool b343editmode(const QString& onoff);
// Re-applies the station's switch after an employee was loaded (end of e52masterfields).
void b341reseteditmode();
// The edit-mode toggle: switches off when the switch is on or the employee's mark is "Y" (label
// "&Enable Editing" in red), otherwise on (label "&Disable Edit Mode" in green), and writes the
// mark. edticon is not used; editlabel may be null.
void p10editmode(QObject* edticon, QObject* editlabel);
// Reads the M1EDITMODE column of the row on which qvmastertbl stands; no other effect.
void b345checkeditmode();
// A data-aware look-up control renamed "dblpnname" with its key value (property "keyValue") set
// to m1number.
void p01keyvalue(QObject* Sender);

inline const QString kCannotSetEditMode = QStringLiteral("Cannot set Edit Mode for ");
inline const QString kEnableEditing = QStringLiteral("&Enable Editing");
inline const QString kDisableEditMode = QStringLiteral("&Disable Edit Mode");

} // namespace qv
