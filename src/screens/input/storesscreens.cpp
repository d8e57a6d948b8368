// The stores, uniform-name, subscription and arrears screens, registered by name for the menu.
#include "screens/input/storesscr.h"
#include "screens/input/subsarrearsscr.h"

#include "screens/common/screenregistry.h"

namespace qv {

// Ties the name of each screen to a factory in the shared registry, so that a screen can be opened
// by a caller that holds only its name. No dialog is built here: each lambda makes a new one, with
// the parent handed to it, when it is called.
void installStoresScreens()
{
    ScreenRegistry& r = screens();
    r.registerScreen(QStringLiteral("Tqvitem"), [](QWidget* parent) -> QDialog* { return new Tqvitem(parent); });
    r.registerScreen(QStringLiteral("Tqvstore"), [](QWidget* parent) -> QDialog* { return new Tqvstore(parent); });
    r.registerScreen(QStringLiteral("Tqvinputstores"), [](QWidget* parent) -> QDialog* { return new Tqvinputstores(parent); });
    r.registerScreen(QStringLiteral("Tqvuname"), [](QWidget* parent) -> QDialog* { return new Tqvuname(parent); });
    r.registerScreen(QStringLiteral("Tqvsubs"), [](QWidget* parent) -> QDialog* { return new Tqvsubs(parent); });
    r.registerScreen(QStringLiteral("Tqvarrears"), [](QWidget* parent) -> QDialog* { return new Tqvarrears(parent); });
}

} // namespace qv
