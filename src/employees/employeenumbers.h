#pragma once
// Employee numbers: five characters right-justified with blanks ("   12"); "99999" is the
// company-totals row and never a person. The exit handlers of the employee-number fields, the
// check that a new number is free, the old-to-new number table QVNEWNO, the any-employees checks
// of the menu and the part-year starter check of the pay run.
#include "common/textfield.h"
#include <QString>


namespace qv {

void n13rdempno(TextField* sender);              // employee-number field left: find the employee
void n10empno(TextField* sender);                // is the typed number free? anyrows "Y" in use
void n11number(TextField* sender, int iWidth);   // right-justify the typed number
void n12numberchg(TextField* sender, int iWidth);// as n11number; changed/regenflag when it changed
void a77findman();        // full read of m1number; back to prevnumber when not found
void b37readnewno();      // old number -> new number through QVNEWNO
void b29storenewno();     // record prevnumber -> newnumber in QVNEWNO
void b28newnoname();      // QVNEWNO name of m1number as an old number := m1name
void a84anystaff();       // anystaff over all employees; periodnow
void a83anycurrstaff();   // anystaff over current staff
void b27checkstart();     // partyear / fullyearflag of the pay run
void b21zeroprefix();     // find a number typed without its leading zeros

inline const QString kAbsentHidden = QStringLiteral("Employee is Absent and Show Absent set to No");

} // namespace qv
