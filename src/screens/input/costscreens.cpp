// The cost allocation screens, registered by name for the menu.
#include "screens/input/costscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/input/qvcbulkscr.h"
#include "screens/input/qvenqdailyscr.h"
#include "screens/input/qvmultscr.h"
#include "screens/input/qvqkdailyscr.h"
#include "screens/input/qvqkmultscr.h"

namespace qv {

// Each lambda builds a new dialog when called, so registering costs no widgets. The string is the
// key a screen is registered under, so a class renamed here needs its key kept in step with
// whoever asks for it. The parent is passed on to the screen's constructor.
void installCostScreens()
{
    ScreenRegistry& r = screens();
    r.registerScreen(QStringLiteral("Tqvcbulk"), [](QWidget* parent) -> QDialog* { return new Tqvcbulk(parent); });
    r.registerScreen(QStringLiteral("Tqvqkmult"), [](QWidget* parent) -> QDialog* { return new Tqvqkmult(parent); });
    r.registerScreen(QStringLiteral("Tqvqkdaily"), [](QWidget* parent) -> QDialog* { return new Tqvqkdaily(parent); });
    r.registerScreen(QStringLiteral("Tqvenqdaily"), [](QWidget* parent) -> QDialog* { return new Tqvenqdaily(parent); });
    r.registerScreen(QStringLiteral("Tqvmult"), [](QWidget* parent) -> QDialog* { return new Tqvmult(parent); });
}

} // namespace qv
