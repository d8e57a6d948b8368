#pragma once
// Personal fields of the current employee (QVPERSONAL, key P6COMP;P6NUMBER; qvpersonaltbl is a
// detail of the QVMASTER row on which qvmastertbl stands): the reader that copies the row into the
// context, the cell-number normalisation of employees paid by mobile money, the e-mail address
// check and the first recorded salary.
//
// The reader writes back two defaults (a long e-mail address taken from the short one, the
// next-of-kin type from the employee's sex); the others are kept in memory only. A write that the
// database refuses is reported ("Cannot save the personal details of Employee ...") and stops
// the routine, which then gives false.
#include <QString>

namespace qv {

bool g25personalfields();   // the personal fields of the current employee (creates a missing row)
void g26rdcell();           // cellno := P6CELL of the row in view
bool g27cellnumber();       // normalise cellno; store its first 12 characters when they changed
void g90validemail();       // g25personalfields, then foundflag "Y", "X", "A" or "N" for p6longemail
void g30firstsalary();      // firstsalary: t1salary of the first pay-history row from 2009, else m1salary
void g29checkcell();        // stricter check of cellno: foundflag, cellno, newcell

// Pure helpers.
// The normalised cell number of g27cellnumber (not cut) for payment method `pmethod`.
QString normalisedCell(const QString& cell, const QString& pmethod);
// The e-mail check of g90validemail: "Y" usable, "X" too short or no "@", "A" no "." after the
// "@", "N" a second "@" before any "." after the first.
QString emailCheck(const QString& email);
// The stricter cell check: the checked text ("Invalid Cell" when unusable) and whether it is usable.
QString checkedCell(const QString& cell, bool& usable);

inline const QString kInvalidCell = QStringLiteral("Invalid Cell");
inline const QString kCannotSavePersonal = QStringLiteral("Cannot save the personal details of Employee ");

} // namespace qv
