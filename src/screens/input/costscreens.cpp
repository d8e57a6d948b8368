// The cost allocation screens, registered by name for the menu.
#include "screens/input/costscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/input/qvmultscr.h"

namespace qv {

void installCostScreens()
{
    ScreenRegistry& r = screens();
    r.registerScreen(QStringLiteral("Tqvmult"), [](QWidget* parent) -> QDialog* { return new Tqvmult(parent); });
}

} // namespace qv
