/*
 * Fills the screen registry with one factory per company set-up screen, so that other code can
 * open a screen by its name without including its header.
 */
#include "screens/company/companyscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/company/qvcoflagsscr.h"
#include "screens/company/qvcompanyscr.h"
#include "screens/company/qvcurrencyscr.h"
#include "screens/company/qvnewcompscr.h"
#include "screens/company/qvsettingsscr.h"
#include "screens/company/qvuserscr.h"

namespace qv {

void installCompanyScreens()
{
    // No screen is built here: the lambda makes a new one with the given parent each time it is
    // run. The string is the key a caller must ask for.
    screens().registerScreen(QStringLiteral("Tqvnewcomp"), [](QWidget* parent) -> QDialog* { return new Tqvnewcomp(parent); });
    screens().registerScreen(QStringLiteral("Tqvcurrency"), [](QWidget* parent) -> QDialog* { return new Tqvcurrency(parent); });
    screens().registerScreen(QStringLiteral("Tqvcoflags"), [](QWidget* parent) -> QDialog* { return new Tqvcoflags(parent); });
    screens().registerScreen(QStringLiteral("Tqvsettings"), [](QWidget* parent) -> QDialog* { return new Tqvsettings(parent); });
    screens().registerScreen(QStringLiteral("Tqvcompany"), [](QWidget* parent) -> QDialog* { return new Tqvcompany(parent); });
    screens().registerScreen(QStringLiteral("Tqvuser"), [](QWidget* parent) -> QDialog* { return new Tqvuser(parent); });
    // Tqvchgepwd has no include of its own; its class comes in with one of the headers above.
    screens().registerScreen(QStringLiteral("Tqvchgepwd"), [](QWidget* parent) -> QDialog* { return new Tqvchgepwd(parent); });
}

} // namespace qv
