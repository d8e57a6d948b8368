#pragma once
// The save of an employee's sundry personal details ("Personal Details" of the personal screens):
// employment type, skill, marital status, spouse, children, tax-authority name, postal address,
// comment, home language and next of kin, in one transaction with the pay-generated flag.
#include <QString>

namespace qv {

// What the screen shows: the boxes' texts and the edits' texts.
struct SundryDetails {
    QString etypename, skillname, mstatname, langname, kintext;
    QString spouse, kids, zimraname, addr1, addr2, addr3, addr4, postcode, comment, kin;
};

// Writes `d` for employee `number` of the current company. Checks first: the employee is on file;
// the number of children is a whole number (an empty text is 0; otherwise "Non Numeric Field" and
// nothing is written). Then one qv::RunTransaction: QVPERSONAL (every other field of the row, the
// licence dates among them, keeps its value), QVMASTER (skill, language) and with `payChanged`
// p7flag87 "N". The texts go to their codes through the shared code routines (an employment type
// text not on the list keeps the stored code). Returns "" when committed, kEmployeeSaveStopped when
// refused (already told), else the failure's text; on any failure nothing is kept.
QString saveSundryDetails(const QString& number, const SundryDetails& d, bool payChanged);

inline const QString kNonNumericField = QStringLiteral("Non Numeric Field");

} // namespace qv
