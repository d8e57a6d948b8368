#pragma once
// Medical-aid societies (QVMEDAID, key M4COMP;M4MEDAID) and schemes (QVMSCHEME, key
// M6COMP;M6MEDAID;M6SCHEME): reads into the medical-aid variables of the context, the first
// scheme, the first society used this month, the employee's medical-aid amounts, the print marks
// of the medical-aid report and one medical-expense record. The default societies of the company
// with the first scheme (f102firstmedaid, f107firstmscheme, f109mschemefields) are read with the
// company context and live with it (common/contextservices.h).
#include "common/contextservices.h"

#include <QString>

namespace qv {

void f106justrdmedaid();    // society medaidcode: foundflag, f105readmedaid
void f105readmedaid();      // the current society row: medaidcode, medaidname, medaidphone, medaidusd
// Society medaidcode (padded with blanks to three characters) and its scheme m1mscheme.
void f104locatemedaid();
void f108readmscheme();     // scheme (medaidcode, m1mscheme): foundflag, f109mschemefields
// firstmedaid := the society of the first month-to-date row with medical-aid amounts (current
// period, callmode "C"); medaidinuse; the further slots "None" / "Invalid Medaid".
void f102firstmedused();
void f108medaidmoney();     // the six medical-aid amounts of the current QVMONEY row
void f110clmedaidprint();   // M4PRINT "N" on every society of the company
void f111clmschemeprint();  // M6PRINT "N" on every scheme of the company
void f115setmedaid();       // M4PRINT "Y" on society medaidcode, then f116setmscheme
void f116setmscheme();      // M6PRINT "Y" on scheme (medaidcode, m1mscheme)
void f113filtermedaid();    // QVMEDAID: the company's societies marked printed
void f117filtermscheme();   // QVMSCHEME: the company's schemes marked printed
// The medical-expense record (m1number, viewyear, m5period, checkdate year-first, m5refer): foundflag.
void f118rdmexp();

} // namespace qv
