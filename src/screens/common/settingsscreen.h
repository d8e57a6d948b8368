#pragma once
// The frame of the settings screens (System Settings, Company Parameters, Currency Flags, Unusual
// Company Flags): whichever way the screen closes (Exit, Esc, the window's close) it closes down
// once through the screen's own closedown, F9 presses its Save button (`btnupdate`) and Enter
// moves to the next field. A screen with keys of its own takes them first in ownKey.
#include <QDialog>

class QKeyEvent;
class QPushButton;

namespace qv {

class SettingsScreen : public QDialog {
protected:
    explicit SettingsScreen(QWidget* parent = nullptr);

    // What the screen undoes as it closes: the tables it opened, the context not saved.
    virtual void closedown() = 0;
    // A key of the screen's own, before F9 and Enter: true when it took the key.
    virtual bool ownKey(QKeyEvent* e);

    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;

    QPushButton* btnupdate = nullptr;
};

} // namespace qv
