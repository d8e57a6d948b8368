/*
 * Puts the pay calendar in the screen registry, with a factory that builds a new dialog.
 */
#include "screens/periods/periodscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/periods/qvcodatesscr.h"

namespace qv {

void installPeriodScreens()
{
    screens().registerScreen(QStringLiteral("Tqvcodates"), [](QWidget* parent) -> QDialog* { return new Tqvcodates(parent); });
}

} // namespace qv
