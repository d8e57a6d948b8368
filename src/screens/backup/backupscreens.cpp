#include "screens/backup/backupscreens.h"

#include "screens/backup/qvbackescr.h"
#include "screens/backup/qvrestorescr.h"
#include "screens/common/screenregistry.h"

namespace qv {

void installBackupScreens()
{
    screens().registerScreen(QStringLiteral("Tqvbacke"), [](QWidget* parent) -> QDialog* { return new Tqvbacke(parent); });
    screens().registerScreen(QStringLiteral("Tqvrestore"), [](QWidget* parent) -> QDialog* { return new Tqvrestore(parent); });
}

} // namespace qv
