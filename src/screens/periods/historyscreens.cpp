/*
 * Puts the reversal and year-end screens in the screen registry under their class names, with
 * factories that build a new dialog for the given parent.
 */
#include "screens/periods/historyscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/periods/qvnewyearendscr.h"
#include "screens/periods/qvreversescr.h"

namespace qv {

void installHistoryScreens()
{
    screens().registerScreen(QStringLiteral("Tqvreverse"), [](QWidget* parent) -> QDialog* { return new Tqvreverse(parent); });
    screens().registerScreen(QStringLiteral("Tqvnewyearend"), [](QWidget* parent) -> QDialog* { return new Tqvnewyearend(parent); });
}

} // namespace qv
