// The stores, uniform-name, subscription and arrears screens, registered by name for the menu.
#include "screens/input/storesscr.h"

#include "screens/common/screenregistry.h"

namespace qv {

void installStoresScreens()
{
    ScreenRegistry& r = screens();
    r.registerScreen(QStringLiteral("Tqvitem"), [](QWidget* parent) -> QDialog* { return new Tqvitem(parent); });
    r.registerScreen(QStringLiteral("Tqvstore"), [](QWidget* parent) -> QDialog* { return new Tqvstore(parent); });
    r.registerScreen(QStringLiteral("Tqvinputstores"), [](QWidget* parent) -> QDialog* { return new Tqvinputstores(parent); });
}

} // namespace qv
