#include "screens/repairs/recordrepairscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/repairs/qvfixdatescr.h"
#include "screens/repairs/qvfixpmasterscr.h"

namespace qv {

void installRecordRepairScreens()
{
    screens().registerScreen(QStringLiteral("Tqvfixpmaster"), [](QWidget* parent) -> QDialog* { return new Tqvfixpmaster(parent); });
    screens().registerScreen(QStringLiteral("Tqvfixdate"), [](QWidget* parent) -> QDialog* { return new Tqvfixdate(parent); });
}

} // namespace qv
