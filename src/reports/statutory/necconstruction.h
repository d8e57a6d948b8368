#pragma once
// Report 16 of the Common Reports, `Tqvqdneccon` "Current NEC Construction": each member of an NEC
// (of the chosen council when one was chosen) per pay point with grade, NEC and ID numbers, birth
// date, his month-to-date pension and NEC contributions (employee and company) and their total;
// the spreadsheet adds the pay point, the council, the union and the construction surcharge (his
// current lines of deduction code 17). With the print-signature setting (p7flag58 "Y") the
// approval block ends the report and the end line stands at 210, otherwise at 45.
// The amounts are read with one statement each for the company; the deduction lines through a
// bound statement, so no filter is left on the data module's deduction table.
#include "reports/engine/engineframe.h"

#include <vector>

namespace qv {

enum class Amt;   // a period amount of the Common Reports run (reports/common/commonrun.h)

// The end line's place below the totals.
double necConstructionEndLine(const QString& p7flag58);

bool printcurrneccon();

// The Common Reports run's period rule of the NEC contributions: with `construction` (report 13)
// with the pension and union, else (report 36) with the salary; the amounts it reads.
void necconstructionrule(bool construction);
std::vector<Amt> necConstructionAmounts();

} // namespace qv
