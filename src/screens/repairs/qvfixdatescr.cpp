/*
 * Runs a check of termination dates behind one button and shows its counts while it works. Each
 * show event refreshes the company boxes; btnfixClick then does the whole job, taking figures from
 * two sources: the shared progress signal for times and gauge, and a callback for the employee and
 * the counters. The running flag guards the handlers and the keys during the check. Afterwards the
 * screen shows either the list file, an error, or the run button again for another try.
 */
#include "screens/repairs/qvfixdatescr.h"

#include "common/context.h"
#include "common/startup.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/repairs/repairscreenparts.h"
#include "platform/progress.h"
#include "repairs/terminationdates.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

Tqvfixdate::Tqvfixdate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvfixdate"));
    setWindowTitle(QStringLiteral("Check Termination Dates using YTD Transactions"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // The helper captures grid and row by reference, so it puts each box in whatever grid the
    // variable points to at the time of the call.
    auto box = [&](const char* name, const QString& caption) { return captionedBox(this, grid, row, name, caption); };
    edtcompany = box("edtcompany", QStringLiteral("Company"));
    edtcompanyname = box("edtcompanyname", QString());
    outer->addLayout(grid);
    QLabel* note = makeLabel(this, "lblnote",
                             QStringLiteral("This Program Reads through the Employee Transactions\n"
                                            "for the current year to check for any End Dates\n"
                                            "have been entered incorrectly.\n"
                                            "\n"
                                            "An Excel (CSV) file will be created with any changes\n"
                                            "once the process is complete. You can click on this file \n"
                                            "to see which Employees have been affected. Please rerun \n"
                                            "the Year End Comparison Program once this is done"));
    outer->addWidget(note);
    auto* counts = new QGridLayout;
    // Pointing grid at the second layout and resetting row sends the remaining boxes below the
    // note, starting from its row 0, through the same helper.
    grid = counts;
    row = 0;
    edtnumber = box("edtnumber", QStringLiteral("Employee Number"));
    edtname = box("edtname", QString());
    edtempcount = box("edtempcount", QStringLiteral("Total YTD Staff"));
    edtread = box("edtread", QStringLiteral("Employees Read"));
    edtwrite = box("edtwrite", QStringLiteral("Employees Amended"));
    edtstarttime = box("edtstarttime", QStringLiteral("Start Time"));
    edtcurrenttime = box("edtcurrenttime", QStringLiteral("Current Time"));
    edtfile = box("edtfile", QStringLiteral("List"));
    outer->addLayout(counts);
    lblwait = makeLabel(this, "lblwait", QStringLiteral("Please wait whilst the Tables are being opened"));
    lblwait->setVisible(false);
    outer->addWidget(lblwait);
    gauge = makeNamed<QProgressBar>(this, "gauge");
    outer->addWidget(gauge);
    // These boxes have nothing to show before a check: btnfixClick reveals the employee and the
    // times, and the list box appears only once a file has been written.
    for (QLineEdit* e : {edtnumber, edtname, edtstarttime, edtcurrenttime, edtfile}) e->setVisible(false);
    const RunButtons buttons = addRunButtons(this, outer, "btnfix", QStringLiteral("Check Termination Dates (F9)"));
    btnfix = buttons.run;
    btnexit = buttons.exit;
    connect(btnfix, &QPushButton::clicked, this, &Tqvfixdate::btnfixClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvfixdate::btnexitClick);
}

void Tqvfixdate::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void Tqvfixdate::FormActivate()
{
    edtcompany->setText(ctx().c2comp);
    edtcompanyname->setText(ctx().c2name);
}

// Handles the keys itself. During a check every key is dropped, so Escape cannot reach QDialog,
// which would close the screen. Enter moves to the next control instead of pressing a default
// button.
void Tqvfixdate::keyPressEvent(QKeyEvent* e)
{
    if (running) return;
    switch (e->key()) {
    case Qt::Key_F9:
        // The key follows the button: once a check has finished, btnfix stays hidden and F9 does
        // nothing more.
        if (btnfix->isVisible()) btnfixClick();
        return;
    case Qt::Key_Escape: btnexitClick(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void Tqvfixdate::btnfixClick()
{
    if (running) return;
    // The flag is set before any other work, so a key or click handled during the check cannot
    // start a second one.
    running = true;
    a003startup();
    // The staff total comes from the context, so it is read after the start-up call.
    edtempcount->setText(QString::number(ctx().c2ytdemp));
    edtread->setText(QStringLiteral("0"));
    edtwrite->setText(QStringLiteral("0"));
    for (QLineEdit* b : {edtnumber, edtname, edtstarttime, edtcurrenttime}) b->setVisible(true);
    btnfix->setVisible(false);
    btnexit->setVisible(false);
    Progress& p = progress();
    // The connection lasts for this check only. It is kept in conn so that it can be cut
    // afterwards; otherwise progress from other work would write into these boxes, and a second
    // try would connect twice.
    auto conn = connect(&p, &Progress::changed, this, [this, &p] {
        edtstarttime->setText(p.startTimeText());
        edtcurrenttime->setText(p.currentTimeText());
        // With a known total the gauge runs from 0 to 100 and takes the percentage. With no total
        // the maximum is 0, which Qt draws as a moving busy bar.
        gauge->setMaximum(p.total() > 0 ? 100 : 0);
        gauge->setValue(p.percent());
    });
    TerminationCheck result;
    const RepairOutcome outcome = checkterminationdates(&result, [this](const QString& number, const QString& name, int read, int amended) {
        edtnumber->setText(number);
        // An empty name leaves the previous one on show.
        if (!name.isEmpty()) edtname->setText(name);
        edtread->setText(QString::number(read));
        edtwrite->setText(QString::number(amended));
    });
    disconnect(conn);
    // A finished check may still have failed to write its list. The error text decides: if it is
    // filled it is shown, and the file box stays hidden.
    if (outcome == RepairOutcome::Done) {
        if (!result.listError.isEmpty()) {
            dialogs().error(result.listError);
        } else {
            edtfile->setText(result.listFile);
            edtfile->setVisible(true);
        }
    } else {
        btnfix->setVisible(true);   // nothing ran: it may be tried again
    }
    btnexit->setVisible(true);
    // Cleared only after the outcome has been dealt with, because btnexitClick refuses to close
    // the screen while it is set.
    running = false;
    btnexit->setFocus();
}

void Tqvfixdate::btnexitClick()
{
    if (running) return;
    accept();
}

} // namespace qv
