/*
 * Runs the removal of duplicate pay master records from a small dialog and shows its progress.
 * Showing the dialog fills the company and period boxes, and F9 or the button starts the run. The
 * run reports each step through a callback that fills the employee and count boxes. One flag,
 * running, is shared by the key and button handlers and turns them away until the run returns.
 */
#include "screens/repairs/qvfixpmasterscr.h"

#include "common/context.h"
#include "common/startup.h"
#include "platform/dialogs.h"
#include "screens/repairs/repairscreenparts.h"
#include "repairs/pmasterduplicates.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

Tqvfixpmaster::Tqvfixpmaster(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvfixpmaster"));
    setWindowTitle(QStringLiteral("Remove Duplicate PMaster Records"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    auto box = [&](const char* name, const QString& caption) { return captionedBox(this, grid, row, name, caption); };
    edtcompany = box("edtcompany", QStringLiteral("Company"));
    edtcompanyname = box("edtcompanyname", QString());
    edttaxyear = box("edttaxyear", QStringLiteral("Tax Year"));
    edtupdates = box("edtupdates", QStringLiteral("Updates This Year"));
    edtperiod = box("edtperiod", QStringLiteral("Pay Period"));
    edtpdaysleft = box("edtpdaysleft", QStringLiteral("Pay Days Left"));
    edtnumber = box("edtnumber", QStringLiteral("Employee"));
    edtname = box("edtname", QString());
    edtempcount = box("edtempcount", QStringLiteral("Records Read"));
    outer->addLayout(grid);
    // Progress boxes stay hidden until the first run; they are not hidden again, so the last
    // employee and count remain readable afterwards.
    for (QLineEdit* e : {edtnumber, edtname, edtempcount}) e->setVisible(false);
    const RunButtons buttons = addRunButtons(this, outer, "btnremove", QStringLiteral("&Remove Duplicate Pmaster Records (F9)"));
    btnremove = buttons.run;
    btnexit = buttons.exit;
    connect(btnremove, &QPushButton::clicked, this, &Tqvfixpmaster::btnremoveClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvfixpmaster::btnexitClick);
}

// There is no first-time guard, so the startup call and the header boxes are repeated on each show
// event.
void Tqvfixpmaster::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void Tqvfixpmaster::FormActivate()
{
    a003startup();
    const Context& c = ctx();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    showStatusBoxes(edttaxyear, edtupdates, edtperiod, edtpdaysleft);
}

// Drops keys during a run, Escape and F9 included. The command keys are dealt with before the
// digit check, so that check cannot refuse them.
void Tqvfixpmaster::keyPressEvent(QKeyEvent* e)
{
    if (running) return;
    switch (e->key()) {
    case Qt::Key_F9:
        // The button is hidden while a run is on, so F9 works only when the button itself could be
        // clicked.
        if (btnremove->isVisible()) btnremoveClick();
        return;
    case Qt::Key_Escape: btnexitClick(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    case Qt::Key_Backspace: return;
    default: break;
    }
    if (refuseNumberKey(e, NumericSet::Digits)) return;
    QDialog::keyPressEvent(e);
}

void Tqvfixpmaster::btnremoveClick()
{
    if (running) return;
    // Must be set before the work starts, so that a key or click handled during the run cannot
    // start a second one or close the dialog.
    running = true;
    for (QLineEdit* b : {edtnumber, edtname, edtempcount}) b->setVisible(true);
    btnremove->setVisible(false);
    btnexit->setVisible(false);
    // The call returns only when the run is over, so the callback can use the dialog's boxes
    // through this, and the lines below can put the buttons back.
    removeduplicatepmasters(nullptr, [this](const QString& number, const QString& name, int count) {
        edtnumber->setText(number);
        edtname->setText(name);
        edtempcount->setText(QString::number(count));
    });
    btnremove->setVisible(true);
    btnexit->setVisible(true);
    running = false;
    // Hiding the buttons took the focus off them; it goes to Exit, so that Enter or Space does not
    // start the removal again.
    btnexit->setFocus();
}

void Tqvfixpmaster::btnexitClick()
{
    if (running) return;
    accept();
}

} // namespace qv
