#include "screens/codes/codescreens.h"

#include "screens/common/screenregistry.h"

namespace qv {

void installCodeScreens()
{
    // Each screen of this folder registers here under its class name.
}

} // namespace qv
