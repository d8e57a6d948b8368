#include "screens/returns/nssanecscreens.h"

#include "screens/returns/qvqgnssascr.h"

namespace qv {

void installNssaNecScreens()
{
    installNssaPeriodScreen();
}

} // namespace qv
