#pragma once
// The frame of the settings screens (System Settings, Company Parameters, Currency Flags, Unusual
// Company Flags): whichever way the screen closes (Exit, Esc, the window's close) it closes down
// once through the screen's own closedown, F9 presses its Save button (`btnupdate`) and Enter
// moves to the next field. A screen with keys of its own takes them first in ownKey. The
// screen keeps its captioned lists and fields by name; in its event filter a kept one takes the
// shared entry colour, and F9 and Esc in any of its fields save and close.
#include <QDialog>
#include <QHash>
#include <QString>

class QComboBox;
class QKeyEvent;
class QLineEdit;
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

    // The kept list (its own line edit counts as the list) or kept field an event is for; both
    // null for any other widget.
    struct Watched {
        QComboBox* box = nullptr;
        QLineEdit* edit = nullptr;
    };
    Watched watchedControl(QObject* watched) const;
    // Entering a kept list or field: the shared entry colour.
    static void enterColour(const Watched& w);
    // F9 presses Save and Esc closes the screen: true when the key was one of them.
    bool saveOrLeaveKey(const QKeyEvent* k);

    QPushButton* btnupdate = nullptr;
    QHash<QString, QComboBox*> combos_;
    QHash<QString, QLineEdit*> edits_;
};

} // namespace qv
