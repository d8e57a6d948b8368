#pragma once
// Registers the NSSA by-period, P4C and P9 screens and the NEC return screens.
namespace qv {
void installNssaNecScreens();
}
