#include "screens/company/companyscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/company/qvcoflagsscr.h"
#include "screens/company/qvcurrencyscr.h"
#include "screens/company/qvnewcompscr.h"

namespace qv {

void installCompanyScreens()
{
    screens().registerScreen(QStringLiteral("Tqvnewcomp"), [](QWidget* parent) -> QDialog* { return new Tqvnewcomp(parent); });
    screens().registerScreen(QStringLiteral("Tqvcurrency"), [](QWidget* parent) -> QDialog* { return new Tqvcurrency(parent); });
    screens().registerScreen(QStringLiteral("Tqvcoflags"), [](QWidget* parent) -> QDialog* { return new Tqvcoflags(parent); });
}

} // namespace qv
