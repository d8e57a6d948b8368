/*
 * Gives the settings screens their common closing and key handling: closeEvent and done both run
 * the subclass's closedown before QDialog continues, and a key press goes to Save, the next field
 * or QDialog once ownKey has declined it.
 */
#include "screens/common/settingsscreen.h"

#include "screens/common/controlhandlers.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/widgetfields.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

SettingsScreen::SettingsScreen(QWidget* parent) : QDialog(parent) {}

bool SettingsScreen::ownKey(QKeyEvent*) { return false; }

// Finds an edit by object name and then compares pointers, so another edit with the same name is
// not taken for the kept one.
SettingsScreen::Watched SettingsScreen::watchedControl(QObject* watched) const
{
    Watched w;
    for (QComboBox* b : std::as_const(combos_))
        if (watched == b || watched == b->lineEdit())
            w.box = b;
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && edits_.value(edit->objectName()) == edit)
        w.edit = edit;
    return w;
}

void SettingsScreen::enterColour(const Watched& w)
{
    if (w.box) {
        ComboBoxField field(w.box);
        n09entercmb(field);
    } else if (w.edit) {
        LineEditField field(w.edit);
        n08enteredit(field);
    }
}

// click() does nothing on a disabled button, so F9 saves only while Save is enabled; the key still
// counts as taken.
bool SettingsScreen::saveOrLeaveKey(const QKeyEvent* k)
{
    if (k->key() == Qt::Key_F9) {
        btnupdate->click();
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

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
    // Enter is caught here because QDialog would press its default button with it. Esc goes on to
    // QDialog, which rejects the dialog and so reaches done().
    switch (e->key()) {
    case Qt::Key_F9: btnupdate->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

} // namespace qv
