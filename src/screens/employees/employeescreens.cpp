#include "screens/employees/employeescreens.h"

#include "screens/employees/qvfinancialscr.h"
#include "screens/employees/qvpersonalscr.h"

namespace qv {

void installEmployeeScreens()
{
    // Each screen of the folder registers itself through its own install function.
    installFinancialScreen();
    installPersonalScreen();
}

} // namespace qv
