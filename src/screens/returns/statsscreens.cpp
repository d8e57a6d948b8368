/*
 * Lets a caller install the mining, manpower development and quarterly statistics screens with one
 * call.
 */
#include "screens/returns/statsscreens.h"

#include "screens/returns/qvqgminingscr.h"
#include "screens/returns/qvqkmandevscr.h"
#include "screens/returns/qvqquarterscr.h"

namespace qv {

void installStatsScreens()
{
    installMiningReturnScreen();
    installMandevScreen();
    installQuarterStatsScreen();
}

} // namespace qv
