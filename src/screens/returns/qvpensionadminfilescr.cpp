/*
 * Writes a pension administrator's file for a range of pay periods, either as a sheet from the
 * Excel button or in a second form from F9. Both runs read the year and range from the boxes, use
 * currentCase to decide which employees to select, and write to the path given by adminPath. The
 * selection passes through the shared context, whose absentee mode is changed for the moment and
 * then restored. Either run ends by closing the screen, whether or not a file was written.
 */
#include "screens/returns/qvpensionadminfilescr.h"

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
#include "returns/funds/pensionadmin.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenparts.h"

#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

using retscr::guarded;
using retscr::rangeBoxes;

// Creates the widgets and connects them; company values come later, from FormActivate on the first
// show.
Tqvpensionadminfile::Tqvpensionadminfile(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvpensionadminfile"));
    setWindowTitle(QStringLiteral("Ostrivel Excel File"));
    retscr::FormRows rows(this);
    // Sets the heading members through their addresses, matched by position, so it must come
    // before the loop that installs event filters on four of them.
    retscr::makeFileHeading(this, rows, {&edtcompany, &edtcompanyname, &edttaxyear, &edtupdates, &edtperiod, &edtpdaysleft,
                                         &edtpaydate, &edtscryear, &edtfromperiod, &edtfromdate, &edttoperiod, &edttodate,
                                         &edtfilename, &edtfolder});
    edtnumber = makeEdit(this, "edtnumber", true);
    edtname = makeEdit(this, "edtname", true);
    edtcount = makeEdit(this, "edtcount", true);
    edtempcount = makeEdit(this, "edtempcount", true);
    edtytd = makeEdit(this, "edtytd", true);
    lblwait = makeLabel(this, "lblwait", QStringLiteral("Creating Ostrivel File"));
    lblwait->hide();
    gaugebanktfr = makeNamed<QProgressBar>(this, "gaugebanktfr");
    gaugebanktfr->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{edtscryear, edtfromperiod, edttoperiod, edtfolder}) w->installEventFilter(this);
    // The run's counters, hidden as the form has them.
    for (QLineEdit* hidden : {edtnumber, edtname, edtcount, edtempcount, edtytd}) hidden->hide();
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Excel File"));
    btncreate = makeButton(this, "btncreate", QStringLiteral("&Create Ostrivel Disc (F9)"));
    // The button stays hidden, but its action can still be reached through the Save key set up
    // below.
    btncreate->hide();
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnexcel);
    buttons->addWidget(btncreate);
    buttons->addWidget(btnexit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(rows.grid);
    outer->addWidget(lblwait);
    outer->addWidget(gaugebanktfr);
    outer->addLayout(buttons);
    connect(btnexcel, &QPushButton::clicked, this, &Tqvpensionadminfile::btnexcelClick);
    connect(btncreate, &QPushButton::clicked, this, &Tqvpensionadminfile::btncreateClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvpensionadminfile::reject);
    auto* keys = new ScreenKeys(this);
    // Calls the method directly, so the key does not depend on the state of the hidden button.
    keys->on(ScreenKey::Save, [this] { btncreateClick(); });   // F9
}

void Tqvpensionadminfile::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Loads the data on the first show only; a later show event would otherwise put the chosen
    // range back to its starting values.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvpensionadminfile::FormActivate()
{
    Context& c = ctx();
    guarded([] {
        a003startup();
        b58companyfolder();
    });
    // A viewed year already set in the context is kept; zero or less falls back to the company's
    // tax year.
    if (c.viewyear <= 0) c.viewyear = c.c2taxyear;
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edtpaydate->setText(c.c2paydate);
    edtytd->setText(QString::number(c.c2period));
    showStatusBoxes(edttaxyear, edtupdates, edtperiod, edtpdaysleft);
    edtscryear->setText(QString::number(c.viewyear));
    c.staffscope = QStringLiteral("Y");
    // The row period follows the company's current period, while the range on the next line starts
    // at the viewed year's last updated one; the two can differ.
    c.rowperiod = c.c2period;
    c.fromperiod = c.toperiod = c.yearupdates;
    retscr::showRange(rangeBoxes(edtscryear, edtfromperiod, edttoperiod, edtfromdate, edttodate));
    edtfolder->setText(c.csvfolder);
    // Comes after showRange, since the name depends on the last period shown in the box.
    makeadminfilename();
}

// Sets both the extension and the name without it; adminPath joins the two later. Only the exact
// flag "Y" gives xls, and anything else, an empty flag included, gives csv. The call mode and last
// period must be in the context before h44filedate runs, and the file date is read after it.
void Tqvpensionadminfile::makeadminfilename()
{
    Context& c = ctx();
    extension_ = c.p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    c.callmode = QStringLiteral("P");
    c.toperiod = edttoperiod->text().toInt();
    h44filedate();
    edtfilename->setText(c.compfolder.trimmed() + QStringLiteral(" Ostrivel") + vars().filedate);
}

// Puts the path together from the boxes at the moment of the call, so a changed folder or range is
// taken up. Folder "/out", name "N" and extension "xls" give "/out/N.xls".
QString Tqvpensionadminfile::adminPath() const
{
    return QDir(edtfolder->text()).filePath(edtfilename->text() + QLatin1Char('.') + extension_);
}

// Turns a press on one of the watched boxes into its chooser, and rebuilds the name afterwards
// because a new range can change the file date. The press still goes on to QDialog.
bool Tqvpensionadminfile::eventFilter(QObject* watched, QEvent* e)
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
        makeadminfilename();
    }
    return QDialog::eventFilter(watched, e);
}

// True only when the range is a single period and the flag is exactly "N". Periods 5 to 5 with "N"
// give true; 5 to 6, or an empty flag, give false.
bool Tqvpensionadminfile::currentCase() const
{
    return edtfromperiod->text().toInt() == edttoperiod->text().toInt() && ctx().p7flag88 == QLatin1String("N");
}

// The employees of the run: the period's current staff in the current case, else the viewed year's;
// absentees kept whatever another screen left.
bool Tqvpensionadminfile::selectadminstaff(bool current, QString& filter)
{
    // The filter functions take their settings from the context and leave their result there, so
    // the modes are set before the call and the filter is copied out inside the guarded block. On
    // failure the method returns false and the caller must not use the filter.
    Context& c = ctx();
    const QString absent = c.absentmode;
    c.absentmode = QStringLiteral("Y");
    c.staffscope = QStringLiteral("Y");
    const bool ok = guarded([&] {
        if (current) e28filtercurrentmaster();
        else e29filterytdmaster();
        filter = c.lastmasterfilter;
    });
    // Restored on failure as well, so the forced mode does not reach other screens. The staff
    // scope remains "Y".
    c.absentmode = absent;
    return ok;
}

// Asks for confirmation, selects the staff and writes the sheet, with the buttons replaced by the
// waiting label meanwhile. Every way out clicks the exit button, so the screen closes after a
// refusal, a failure or a success.
void Tqvpensionadminfile::btnexcelClick()
{
    Context& c = ctx();
    c.printmode = QStringLiteral("E");
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to create the Ostrivel file?"))) {
        btnexit->click();
        return;
    }
    funds::PensionAdminOptions o;
    o.comp = c.c2comp;
    o.year = edtscryear->text().toInt();
    o.fromPeriod = edtfromperiod->text().toInt();
    o.toPeriod = edttoperiod->text().toInt();
    // The same value goes to the writer and to the staff selection below, so that both treat the
    // run as the same case.
    o.current = currentCase();
    o.payDate = edtpaydate->text();
    if (selectadminstaff(o.current, o.masterFilter)) {
        btnexcel->hide();
        btnexit->hide();
        lblwait->show();
        const QString path = adminPath();
        QDir().mkpath(edtfolder->text());
        funds::PensionAdminResult r;
        // The result lives outside the guarded block; an error during the write leaves it at its
        // initial values for the test below.
        guarded([&] { r = funds::writePensionAdminSheet(dm().ibquorin, o, path); });
        lblwait->hide();
        btnexcel->show();
        btnexit->show();
        if (r.ok) {
            // Recorded only after a successful write, so a failed run keeps the earlier value.
            lastfile_ = path;
            edtcount->setText(QString::number(r.lines));
            reportFileWritten(path);
        } else if (!r.failure.isEmpty()) dialogs().message(r.failure);
    }
    btnexit->click();
}

// Follows the same steps as btnexcelClick, but with print mode "P", no question beforehand, the
// gauge in place of the waiting label, and writePensionAdminFile as the writer. The path also
// comes from adminPath, so for the same boxes both runs aim at the same file.
void Tqvpensionadminfile::btncreateClick()
{
    Context& c = ctx();
    c.printmode = QStringLiteral("P");
    funds::PensionAdminOptions o;
    o.comp = c.c2comp;
    o.year = edtscryear->text().toInt();
    o.fromPeriod = edtfromperiod->text().toInt();
    o.toPeriod = edttoperiod->text().toInt();
    o.current = currentCase();
    o.payDate = edtpaydate->text();
    // When the selection fails nothing is written, and control goes straight to the exit click.
    if (selectadminstaff(o.current, o.masterFilter)) {
        gaugebanktfr->show();
        const QString path = adminPath();
        QDir().mkpath(edtfolder->text());
        funds::PensionAdminResult r;
        guarded([&] { r = funds::writePensionAdminFile(dm().ibquorin, o, path); });
        gaugebanktfr->hide();
        if (r.ok) {
            lastfile_ = path;
            edtcount->setText(QString::number(r.lines));
            reportFileWritten(path);
        } else if (!r.failure.isEmpty()) dialogs().message(r.failure);
    }
    btnexit->click();
}

// Must run before the screen is asked for by name; the registry then builds a new dialog under the
// given parent.
void installPensionAdminFileScreen()
{
    screens().registerScreen(QStringLiteral("Tqvpensionadminfile"), [](QWidget* parent) -> QDialog* { return new Tqvpensionadminfile(parent); });
}

} // namespace qv
