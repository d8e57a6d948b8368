#include "screens/input/loanscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/input/qvleasyloanscr.h"
#include "screens/input/qvlntranscr.h"
#include "screens/input/qvloanintscr.h"

namespace qv {

void installLoanScreens()
{
    screens().registerScreen(QStringLiteral("Tqvleasyloan"), [](QWidget* parent) -> QDialog* { return new Tqvleasyloan(parent); });
    screens().registerScreen(QStringLiteral("Tqvlntran"), [](QWidget* parent) -> QDialog* { return new Tqvlntran(parent); });
    screens().registerScreen(QStringLiteral("Tqvloanint"), [](QWidget* parent) -> QDialog* { return new Tqvloanint(parent); });
}

} // namespace qv
