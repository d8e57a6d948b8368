#include "screens/returns/statsscreens.h"

#include "screens/returns/qvqgminingscr.h"
#include "screens/returns/qvqkmandevscr.h"

namespace qv {

void installStatsScreens()
{
    installMiningReturnScreen();
    installMandevScreen();
}

} // namespace qv
