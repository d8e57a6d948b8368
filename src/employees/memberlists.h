#pragma once
// Cost-centre and medical-aid member lists: QVCMASTER (E3COMP;E3COST;E3NUMBER), QVMEDMASTER
// (M7COMP;M7MEDAID;M7MSCHEME;M7NUMBER) and QVMSMMASTER (M8COMP;M8MEDAID;M8MSCHEME;M8MEDAIDNO,
// with M8NUMBER), the link tables that reports list employees from. They are rebuilt by report
// runs employee by employee from the current-employee record. The medical-aid number list refuses
// a second employee with the same society, scheme and number, and employees whose number is still
// to be advised get placeholder numbers "tba1", "tba2" ... counted in tbacount.
//
// The two rebuilds empty the current company's rows only and run in one transaction: a row the
// database refuses is reported and stops the rebuild, and nothing of it is kept. The one-row
// writers report a refused row and give false; their caller commits.
#include <QString>

class QObject;

namespace qv {

// QVCMASTER rebuilt for the employees of staffscope ("C" current staff, "Y" the chosen tax year,
// other letters everybody); Sender (a control with a "text" property, may be null) shows the
// employee in hand. False when it failed (reported; nothing kept).
bool b43createcmaster(QObject* Sender = nullptr);
// The employee's cost centre read (f122readcost), then b44postcmaster.
bool b45writecmaster();
// The employee's QVCMASTER row (c2comp, m1cost, m1number) replaced. A refused row is reported
// ("Posting Error Employee <number> Cost <cost>") and gives false.
bool b44postcmaster();
// The society and scheme marked printed (f115setmedaid); the employee's QVMEDMASTER row
// (c2comp, medaidcode, m1mscheme, m1number) replaced; a refused row is reported and gives false.
bool b47writemedmaster();
// QVMSMMASTER rebuilt for the chosen pay-point and employee ranges (current employees only when
// staffscope is "C"); tbacount starts at 0. False when it failed (reported; nothing kept).
bool b46createmsmmaster();
// The employee's medical-aid number (tidied by b355tbamedaid; scheme "A" for reports 40, 43 and
// 65) added to QVMSMMASTER under medaidkey when foundflag is "Y"; a number already listed shows
// "Duplicate Medical Aid Number <number>" and is left out. A refused row sets mspostfailed "Y".
void b48writemsmmaster();
// An employee with a duplicate number: the message, the next placeholder number (b50nexttba),
// and the row under medaidcode. False when it could not be listed (the message has been shown).
bool b49newtba();
// tbacount + 1; m1medaidno := "tba" + tbacount, written to the employee's QVMASTER row unless a
// real number is stored there (a stored number is never replaced by a placeholder); the names
// are read again (e49justrdmaster). False when the row could not be written (reported).
bool b50nexttba();
// The placeholder number: a number beginning "tba" (any case) or an empty one becomes "tba"
// followed by the next tbacount; the number is cut to 12 characters.
void b355tbamedaid();

inline const QString kDuplicateMedicalAidNumber = QStringLiteral("Duplicate Medical Aid Number ");

} // namespace qv
