/*
 * Runs a repair job over the employees from a dialog that locks itself while the job works. The
 * base class builds the boxes, fills in the company details on each show and handles buttons and
 * keys; a derived class supplies the wording and, through action(), the job. The running_ flag
 * ties these paths together: the button, F9 and the exit test it first, so a second job can't
 * start and the screen can't be accepted halfway. It must be cleared before btnexitClick is
 * called, or the exit does nothing.
 */
#include "screens/repairs/qvrenumberscr.h"

#include "common/context.h"
#include "common/startup.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/repairs/repairscreenparts.h"
#include "platform/progress.h"
#include "repairs/longids.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace qv {

RenumberFrame::RenumberFrame(const QString& objectName, const QString& button, const QString& question, bool totals, QWidget* parent)
    : QDialog(parent), question_(question), showTotal_(totals)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("Renumber Employees"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    auto box = [&](const char* name, const QString& caption) { return captionedBox(this, grid, row, name, caption); };
    edtcompany = box("edtcompany", QStringLiteral("Company"));
    edtcompanyname = box("edtcompanyname", QString());
    edtstarttime = box("edtstarttime", QStringLiteral("Start Time"));
    edtcurrenttime = box("edtcurrenttime", QStringLiteral("Current Time"));
    edtnumber = box("edtnumber", QStringLiteral("Employee Number"));
    edtname = box("edtname", QString());
    edtread = box("edtread", QStringLiteral("Employees Read"));
    edttotal = box("edttotal", QStringLiteral("Total Employees"));
    outer->addLayout(grid);
    gauge = makeNamed<QProgressBar>(this, "gauge");
    outer->addWidget(gauge);
    // Hidden until a confirmed run makes them visible; F9 leaves them hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{edtstarttime, edtcurrenttime, edtnumber, edtname, edtread, edttotal, gauge})
        w->setVisible(false);
    const RunButtons buttons = addRunButtons(this, outer, "btnfix", button);
    btnfix = buttons.run;
    btnexit = buttons.exit;
    connect(btnfix, &QPushButton::clicked, this, &RenumberFrame::btnfixClick);
    connect(btnexit, &QPushButton::clicked, this, &RenumberFrame::btnexitClick);
}

void RenumberFrame::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Runs on each show, so the boxes follow the context of the moment. a003startup comes before the
// context is read. viewyear becomes the year before the tax year: 2024 gives 2023.
void RenumberFrame::FormActivate()
{
    a003startup();
    Context& c = ctx();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    c.viewyear = c.c2taxyear - 1;
    edttotal->setText(QString::number(c.c2ytdemp));
}

// Drops keys while a job runs. Escape goes through btnexitClick and so accepts, where the QDialog
// default would reject; Enter moves the focus on instead of pressing a default button.
void RenumberFrame::keyPressEvent(QKeyEvent* e)
{
    if (running_) return;
    switch (e->key()) {
    case Qt::Key_F9:
        running_ = true;
        action(false);
        running_ = false;
        return;
    case Qt::Key_Escape: btnexitClick(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void RenumberFrame::btnfixClick()
{
    if (running_) return;
    if (dialogs().okCancel(question_)) {
        running_ = true;
        ctx().fromperiod = 0;
        // A QProgressBar whose minimum and maximum are both 0 turns into a busy indicator, so a
        // count of 0 employees still gets a maximum of 1.
        gauge->setMaximum(qMax(ctx().c2ytdemp, 1));
        gauge->setValue(0);
        const QString start = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
        edtstarttime->setText(start);
        edtcurrenttime->setText(start);
        edtread->setText(QStringLiteral("0"));
        for (QWidget* w : std::initializer_list<QWidget*>{edtstarttime, edtcurrenttime, edtnumber, edtname, edtread, gauge}) w->setVisible(true);
        edttotal->setVisible(showTotal_);   // only the renumbering shows the total
        btnfix->setVisible(false);
        btnexit->setVisible(false);
        action(true);
        // Cleared here because the btnexitClick below returns at once while the flag is set. After
        // Cancel that call is reached with the flag still false.
        running_ = false;
    }
    btnexitClick();
}

void RenumberFrame::btnexitClick()
{
    if (running_) return;
    accept();
}

Tqvrenumber::Tqvrenumber(QWidget* parent)
    : RenumberFrame(QStringLiteral("qvrenumber"), QStringLiteral("&Renumber Employees"),
                    QStringLiteral("Are you sure you want to Renumber your Employees?"), true, parent)
{
}

// The display flag has no effect here: the button and F9 make the same call, and no employee box
// is updated from it.
RepairOutcome Tqvrenumber::action(bool) { return renumberedswitch(); }

Tqvplongid::Tqvplongid(QWidget* parent)
    : RenumberFrame(QStringLiteral("qvplongid"), QStringLiteral("&Post Long ID  Numbers"),
                    QStringLiteral("Are you sure you want to Post the ID Numbers to Pmaster?"), false, parent)
{
}

RepairOutcome Tqvplongid::action(bool display)
{
    if (!display) return postlongids();
    // The callback captures this, so it is valid only while the dialog lives. Each call overwrites
    // the employee shown before and refreshes the clock.
    return postlongids(nullptr, [this](const QString& number, const QString& name, int read) {
        edtnumber->setText(number);
        edtname->setText(name);
        edtread->setText(QString::number(read));
        edtcurrenttime->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    });
}

} // namespace qv
