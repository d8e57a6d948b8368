#include "screens/common/settingsscreen.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace qv {

SettingsScreen::SettingsScreen(QWidget* parent) : QDialog(parent) {}

bool SettingsScreen::ownKey(QKeyEvent*) { return false; }

void SettingsScreen::closeEvent(QCloseEvent* e)
{
    closedown();
    QDialog::closeEvent(e);
}

void SettingsScreen::done(int r)
{
    closedown();
    QDialog::done(r);
}

void SettingsScreen::keyPressEvent(QKeyEvent* e)
{
    if (ownKey(e))
        return;
    switch (e->key()) {
    case Qt::Key_F9: btnupdate->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

} // namespace qv
