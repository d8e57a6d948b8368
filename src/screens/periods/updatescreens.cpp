/*
 * Maps a screen name to a factory that makes a new dialog, owned by its parent.
 */
#include "screens/periods/updatescreens.h"

#include "screens/common/screenregistry.h"
#include "screens/periods/qvpayupdatescr.h"

namespace qv {

void installUpdateScreens()
{
    screens().registerScreen(QStringLiteral("Tqvpayupdate"), [](QWidget* parent) -> QDialog* { return new Tqvpayupdate(parent); });
}

} // namespace qv
