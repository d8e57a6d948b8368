#include "screens/periods/historyscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/periods/qvreversescr.h"

namespace qv {

void installHistoryScreens()
{
    screens().registerScreen(QStringLiteral("Tqvreverse"), [](QWidget* parent) -> QDialog* { return new Tqvreverse(parent); });
}

} // namespace qv
