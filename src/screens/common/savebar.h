#pragma once
// The buttons below a settings screen's page, at the right: the update picture (hint "Update
// Record (F9)") and "Save (F9)", the exit picture (hint "Exit Screen (Esc)") and the hidden exit
// button. Each picture clicks its button and the exit button closes the screen; the screen
// connects Save to its own save and puts the row below its page:
//     const SaveExitBar bar = saveExitBar(this, QStringLiteral("E&xit "));
//     screen->addLayout(bar.layout);
//     connect(bar.btnupdate, &QPushButton::clicked, this, &Tqvxxx::save);
#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QToolButton;

namespace qv {

struct SaveExitBar {
    QHBoxLayout* layout = nullptr;   // not yet in a layout of the screen
    QToolButton* imgupdate = nullptr;
    QPushButton* btnupdate = nullptr;
    QToolButton* imgexit = nullptr;
    QPushButton* btnexit = nullptr;
};

// The buttons, children of `screen`, created in the tab order above.
SaveExitBar saveExitBar(QDialog* screen, const QString& exitCaption);

} // namespace qv
