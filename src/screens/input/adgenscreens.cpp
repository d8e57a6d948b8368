/*
 * Registers three input screens with the shared screen registry under their class names; no dialog
 * is built here, since each lambda makes one with the parent it is given when it is called.
 */
#include "screens/input/adgenscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/input/qvadgenscr.h"
#include "screens/input/qvbulkscr.h"
#include "screens/input/qvincrbasicscr.h"

namespace qv {

void installAdgenScreens()
{
    screens().registerScreen(QStringLiteral("Tqvadgen"), [](QWidget* parent) -> QDialog* { return new Tqvadgen(parent); });
    screens().registerScreen(QStringLiteral("Tqvincrbasic"), [](QWidget* parent) -> QDialog* { return new Tqvincrbasic(parent); });
    screens().registerScreen(QStringLiteral("Tqvbulk"), [](QWidget* parent) -> QDialog* { return new Tqvbulk(parent); });
}

} // namespace qv
