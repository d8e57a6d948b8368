/*
 * Runs the installers of the leave, medical expenses, gratuity and transaction enquiry screens, so
 * a caller needs just this one function.
 */
#include "screens/input/leavescreens.h"

#include "screens/input/leaveaddscr.h"
#include "screens/input/leavecapscr.h"
#include "screens/input/mexpscr.h"
#include "screens/input/ytdtranscr.h"
#include "screens/input/ytdtranservice.h"

namespace qv {

void installLeaveScreens()
{
    installLeaveAddScreen();
    installLeaveCaptureScreen();
    installMedicalExpensesScreen();
    installGratuityScreen();
    installTranEnquiryScreen();
}

} // namespace qv
