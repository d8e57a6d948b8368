#pragma once
// The save of an employee's numbers and contact details ("Personal Numbers"): his QVMASTER numbers
// (ID, TIN, NSSA, NEC, pension, medical aid, spouse's cell and ID), his QVPERSONAL numbers and
// contact details, the ID-number index and the pay-generated flag, in one transaction.
#include <QString>

namespace qv {

// What the screen shows, as typed.
struct PersonalNumbers {
    QString idno, tinno, nssano, necno, pensionno, medaidno, spousecell, spouseidno;
    QString email, bemail, cell, whatsapp, phone, kincell, policy, licence, lifeinsno, passport;
    QString citizencode;   // the one-letter code of the citizenship box
    QString resident;      // "Yes" / "No"
};

// Writes `n` for employee `number` of the current company whose ID was `shownIdno` when he was
// shown. Checks first (the employee is on file; nothing written otherwise), then one
// qv::RunTransaction: the ID index moved from the shown ID to the new one (unless p7flag39 is
// "I"), the QVPERSONAL row, the QVMASTER row, and with `payChanged` the period's pay-generated flag
// p7flag87 "N" in QVPARAM. Texts are cut to their stored widths. Only the mobile-money methods
// (isMobileMethod) take the cell number as their account (m1acnt), and only with p7flag100 "Y";
// a save that changes that account marks the pay not generated (p7flag87 "N") as `payChanged` does.
// Returns "" when committed, kEmployeeSaveStopped when a routine refused and has told the
// operator, else the failure's text; on any failure nothing is kept.
QString savePersonalNumbers(const QString& number, const QString& shownIdno, const PersonalNumbers& n, bool payChanged);

} // namespace qv
