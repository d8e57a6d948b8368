/*
 * Makes the button row and returns plain pointers to its widgets, which are created with the
 * screen as their parent; the struct itself owns nothing. The exit button has to stay in the row,
 * because PersonalFrame::addButton looks up its position there to insert further buttons.
 */
#include "screens/employees/personalbuttons.h"

#include "screens/common/namedwidgets.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace qv {

PersonalButtons makePersonalButtons(QWidget* screen, QBoxLayout* row)
{
    PersonalButtons b{};
    b.update = placed(row, makeButton(screen, "btnupdate", QStringLiteral("Save (F9)")));
    b.next = placed(row, makeButton(screen, "btnnext", QStringLiteral("&Next Employee (F3)")));
    b.prior = placed(row, makeButton(screen, "btnprior", QStringLiteral("P&rior Employee (F4)")));
    b.show = placed(row, makeButton(screen, "btnshow", QStringLiteral("Show Photo")));
    b.exit = placed(row, makeButton(screen, "btnexit", QStringLiteral("E&xit Screen (Esc)")));
    b.imgupdate = placed(row, makeImage(screen, "imgupdate", QStringLiteral("Update Record (F9)"), {.hintIsText = false}));
    b.imgexit = placed(row, makeImage(screen, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.hintIsText = false}));
    return b;
}

} // namespace qv
