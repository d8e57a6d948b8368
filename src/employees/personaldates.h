#pragma once
// The save of an employee's dates ("Personal Dates", "Employee Termination Dates"): the
// termination and last working dates with the leaver data they decide (QVMASTER, QVPMASTER,
// QVDATES), and on the dates screen also the other dates, the leave state, the reason for leaving
// and the personal details kept with them, in one transaction with the pay-generated flag.
#include <QString>

namespace qv {

// What a screen shows. Dates are "dd/mm/yyyy" texts, "" for a date the employee does not have:
// an empty date is stored empty, never a date the screen made up.
struct PersonalDates {
    bool terminated = false;   // "Termination Date Known" (without an end date: not terminated)
    QString end, lastworked;
    bool full = false;         // the dates screen: the fields below are written too
    QString birth, start, contract, promdate, startpension, servicedate, ldate, lexpiry;
    QString leavecode, returnlve;   // "H" not on leave (the return date is then stored empty)
    QString reasontext;             // the reason box's text; an unknown text keeps the stored code
    QString comment, commentb, birthplace, musha;
};

// Writes `d` for employee `number` of the current company. Checks first, nothing written when one
// refuses (the operator has been told): the employee is on file; a termination date that differs
// from the stored one is not before the employee's last paid period (d295validend); the last
// working date is not after the termination date (d298cflastworking). Then one
// qv::RunTransaction: QVPERSONAL (dates screen), the leaver data (d87storedate: QVMASTER,
// QVPMASTER, QVDATES), the QVDATES row, the QVMASTER row, and with `payChanged` p7flag87 "N".
// Returns "" when committed, kEmployeeSaveStopped when refused (already told), else the failure's
// text; on any failure nothing is kept.
QString saveEmployeeDates(const QString& number, const PersonalDates& d, bool payChanged);

} // namespace qv
