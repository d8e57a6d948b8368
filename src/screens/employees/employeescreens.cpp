/*
 * Calls the install functions of the employee screens one after another, so that start-up needs a
 * single call. No result is checked and nothing is caught here: an exception from one install
 * function ends the sequence and the ones after it do not run. A new screen needs its header
 * included above and its own call in the list, or it is not registered from here.
 */
#include "screens/employees/employeescreens.h"

#include "screens/employees/qvcontextilescr.h"
#include "screens/employees/qvcontractscr.h"
#include "screens/employees/qvemployerscr.h"
#include "screens/employees/qvfinancialscr.h"
#include "screens/employees/qvmdmasterscr.h"
#include "screens/employees/qvmedicalscr.h"
#include "screens/employees/qvmtmasterscr.h"
#include "screens/employees/qvpersonalscr.h"
#include "screens/employees/qvphotoscr.h"
#include "screens/employees/qvuniformscr.h"
#include "screens/employees/qvpdatesscr.h"
#include "screens/employees/qvpdetailsscr.h"
#include "screens/employees/qvpnumbersscr.h"
#include "screens/employees/takeonpreview.h"
#include "screens/employees/qvwagescr.h"
#include "screens/employees/qvwarningscr.h"

namespace qv {

void installEmployeeScreens()
{
    // Each screen of the folder registers itself through its own install function.
    installFinancialScreen();
    installPersonalScreen();
    installMedicalScreen();
    installPhotoScreen();
    installPersonalNumbersScreen();
    installPersonalDatesScreens();
    installPersonalDetailsScreen();
    installEmployerScreens();
    installMtMasterScreen();
    installRetakeOnScreen();
    installWarningScreen();
    installContractScreen();
    installTextileContractScreen();
    installTakeOnSheets();   // the master-file take-on sheets' previews
    installWageScreen();
    installUniformScreen();
}

} // namespace qv
