/*
 * Registers under a fixed name a factory that builds the import dialog on request.
 */
#include "screens/input/importscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/input/qvinputscr.h"

namespace qv {

void installImportScreens()
{
    screens().registerScreen(QStringLiteral("Tqvinput"), [](QWidget* parent) -> QDialog* { return new Tqvinput(parent); });
}

} // namespace qv
