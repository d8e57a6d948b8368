#include "screens/returns/statsscreens.h"

#include "screens/returns/qvqgminingscr.h"

namespace qv {

void installStatsScreens()
{
    installMiningReturnScreen();
}

} // namespace qv
