/*
 * Lets the user pick a tax year and a range of pay periods and then writes the pension fund's
 * contribution files for it. The boxes and the shared context from ctx() have to agree: choosing a
 * year or period changes the boxes, and makeoldmutualname copies the last period back to the
 * context to build the file name. The run takes its year and range from the boxes and its employee
 * filter from the context. FormActivate must therefore have filled both before btnexcelClick is
 * used.
 */
#include "screens/returns/qvoldmutualscr.h"

#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/outputnotices.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "platform/dialogs.h"
#include "returns/funds/oldmutual.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenparts.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

using retscr::guarded;
using retscr::rangeBoxes;

// Builds the widgets and their connections but loads no data; the boxes stay without company
// values until the first show runs FormActivate.
Tqvoldmutual::Tqvoldmutual(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvoldmutual"));
    setWindowTitle(QStringLiteral("Old Mutual Disc Creation"));
    retscr::FormRows rows(this);
    // The heading helper gets the addresses of the members and sets them, so it must run before
    // the event filters below use those pointers. The addresses are matched by position.
    retscr::makeFileHeading(this, rows, {&edtcompany, &edtcompanyname, &edttaxyear, &edtupdates, &edtperiod, &edtpdaysleft,
                                         &edtpaydate, &edtscryear, &edtfromperiod, &edtfromdate, &edttoperiod, &edttodate,
                                         &edtfilename, &edtfolder});
    edtpfolder = makeEdit(this, "edtpfolder", true);
    edtpfolder->setToolTip(QStringLiteral("Click here if you want to Change the Folder for the PDF File"));
    edtcreated = makeEdit(this, "edtcreated", true);
    lblwait = makeLabel(this, "lblwait", QStringLiteral("Creating the Old Mutual File"));
    lblwait->hide();
    // QLineEdit has no clicked signal, so these boxes send their mouse presses through
    // eventFilter, which opens the matching chooser.
    for (QWidget* w : std::initializer_list<QWidget*>{edtscryear, edtfromperiod, edttoperiod, edtfolder}) w->installEventFilter(this);
    rows.line(QStringLiteral("PDF Folder"), edtpfolder);
    rows.line(QStringLiteral("Records Created"), edtcreated);
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("&Excel File (F8)"));
    btnexcel->setToolTip(QStringLiteral("Create an Excel CSV File (F8)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnexcel);
    buttons->addWidget(btnexit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(rows.grid);
    outer->addWidget(lblwait);
    outer->addLayout(buttons);
    connect(btnexcel, &QPushButton::clicked, this, &Tqvoldmutual::btnexcelClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvoldmutual::reject);
    auto* keys = new ScreenKeys(this);
    // Going through click() makes the key take the same route as the mouse, including the button's
    // enabled state.
    keys->on(ScreenKey::Spreadsheet, [this] { btnexcel->click(); });
}

void Tqvoldmutual::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt sends a show event each time the dialog is shown, so the flag keeps a later show from
    // resetting the range the user chose. It is set before the call so that a show event arriving
    // during FormActivate does not start it again.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvoldmutual::FormActivate()
{
    Context& c = ctx();
    // These run first because the boxes below are filled from the context. The result of guarded
    // is not used here, so filling goes on with whatever the context holds.
    guarded([] {
        a003startup();
        b58companyfolder();
    });
    // Zero or less means that no year has been chosen yet; a year already in the context is kept.
    if (c.viewyear <= 0) c.viewyear = c.c2taxyear;
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edtpaydate->setText(c.c2paydate);
    showStatusBoxes(edttaxyear, edtupdates, edtperiod, edtpdaysleft);
    edtscryear->setText(QString::number(c.viewyear));
    // Both ends of the range start at the year's last updated period.
    c.fromperiod = c.toperiod = c.yearupdates;
    retscr::showRange(rangeBoxes(edtscryear, edtfromperiod, edttoperiod, edtfromdate, edttodate));
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
    // This has to follow showRange, because the name is built from the last period in edttoperiod.
    makeoldmutualname();
}

// Rebuilds the file name from the company folder and the file date. h44filedate takes no
// arguments, so the mode and last period go into the context before the call and the date is read
// from vars() after it. With folder "ABC " and file date "X" the name becomes "ABC MutualX.csv".
// An empty period box counts as 0.
void Tqvoldmutual::makeoldmutualname()
{
    Context& c = ctx();
    c.callmode = QStringLiteral("P");
    c.toperiod = edttoperiod->text().toInt();
    h44filedate();
    edtfilename->setText(c.compfolder.trimmed() + QStringLiteral(" Mutual") + vars().filedate + QStringLiteral(".csv"));
}

// Opens the chooser for the pressed box, then hands the event on to QDialog so that normal
// handling continues.
bool Tqvoldmutual::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        const retscr::RangeBoxes b = rangeBoxes(edtscryear, edtfromperiod, edttoperiod, edtfromdate, edttodate);
        if (watched == edtscryear) retscr::chooseYear(b);
        else if (watched == edtfromperiod) retscr::chooseRange(b, false);
        else if (watched == edttoperiod) retscr::chooseRange(b, true);
        else if (watched == edtfolder) {
            LineEditField f(edtfolder);
            n200chgfolder(f);
        }
        // A new year or range can change the file date, so the name is rebuilt; the folder is no
        // part of the name.
        if (watched != edtfolder) makeoldmutualname();
    }
    return QDialog::eventFilter(watched, e);
}

// Asks first, then selects the employees, writes the files and reports them. A refusal, a failed
// selection or a failed write leaves the screen open for another try; only a successful run closes
// it.
void Tqvoldmutual::btnexcelClick()
{
    Context& c = ctx();
    // The name is built with its "csv" extension: a folder holding "old" keeps its name.
    const QString path = QDir(edtfolder->text()).filePath(edtfilename->text());
    if (!dialogs().okCancel(QStringLiteral("Are you sure you want to Create this Old Mutual Excel File ") + path + QStringLiteral("?"))) {
        btnexit->setFocus();
        return;
    }
    funds::OldMutualOptions o;
    o.comp = c.c2comp;
    o.year = edtscryear->text().toInt();
    o.fromPeriod = edtfromperiod->text().toInt();
    o.toPeriod = edttoperiod->text().toInt();
    // An empty flag counts as "N", so the writer gets a definite mode.
    o.companyMode = c.p7flag122.isEmpty() ? QStringLiteral("N") : c.p7flag122;
    o.folder = edtfolder->text();
    o.folderName = c.compfolder.trimmed();
    // This is the date left by the last makeoldmutualname call, the same one used in the name on
    // screen.
    o.fileDate = vars().filedate;
    // The employees of the viewed year, absentees among them whatever another screen left.
    const QString absent = c.absentmode;
    c.absentmode = QStringLiteral("Y");
    c.staffscope = QStringLiteral("Y");
    // The filter is copied inside the guarded block, straight after it is built, because
    // lastmasterfilter is shared and another selection could replace it.
    const bool filtered = guarded([&] {
        e29filterytdmaster();
        o.masterFilter = c.lastmasterfilter;
    });
    // Put back before the result is tested, so a failed selection does not leave the changed mode
    // to other screens. The staff scope stays at "Y".
    c.absentmode = absent;
    if (!filtered) return;
    btnexcel->hide();
    btnexit->hide();
    lblwait->show();
    QDir().mkpath(o.folder);
    // Declared outside the guarded block so that it can be tested below; if the write is broken
    // off by an error, it keeps its initial values.
    funds::OldMutualResult r;
    guarded([&] { r = funds::writeOldMutualFiles(dm().ibquorin, o); });
    lblwait->hide();
    btnexcel->show();
    btnexit->show();
    if (!r.ok) {
        // An empty failure text gives no message here.
        if (!r.failure.isEmpty()) dialogs().message(r.failure);
        return;
    }
    edtcreated->setText(QString::number(r.written));
    lastfiles_ = r.files;
    reportFilesWritten(r.files);
    // Closes the dialog with the Rejected code even after success, so a caller learns of the
    // result from lastFiles() and not from the return code of exec().
    reject();
}

// Ties the screen name to a factory, so the dialog is built when the registry asks for it and
// belongs to the parent passed in.
void installOldMutualScreen()
{
    screens().registerScreen(QStringLiteral("Tqvoldmutual"), [](QWidget* parent) -> QDialog* { return new Tqvoldmutual(parent); });
}

} // namespace qv
