/*
 * Puts the installers of the NSSA period, P4C, P9 and NEC return screens behind one call, run in
 * the order written.
 */
#include "screens/returns/nssanecscreens.h"

#include "screens/returns/qvnssap9scr.h"
#include "screens/returns/qvqgcommnecscr.h"
#include "screens/returns/qvqgengnecscr.h"
#include "screens/returns/qvqep4cscr.h"
#include "screens/returns/qvqgnssascr.h"

namespace qv {

void installNssaNecScreens()
{
    installNssaPeriodScreen();
    installP4cScreen();
    installP9Screens();
    installNecGradeScreens();
    installCommercialNecScreen();
}

} // namespace qv
