// Steps of the upgrade chain from version 331 on.
#include "db/upgradesteps.h"

namespace qv::upgrade {

// Filled in below as the steps are written; a count of 0 means "no steps yet".
extern const Action kStepsFrom331[] = {
    {0, Act::Log, "", 0},
};
extern const int kStepsFrom331Count = 0;

} // namespace qv::upgrade
