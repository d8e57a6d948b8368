/*
 * Takes the mining labour return from its dialog to the preview or the printer. The first show
 * fills the boxes from the shared context, and clicks on the year and period boxes open the
 * choosers. Both output buttons go through countstaff, which builds the employee filter and leaves
 * its result in figures_, and then through runreturn, which lays those figures out with captions
 * taken from the context. runreturn reads figures_ unchecked, so it may follow only a countstaff
 * that returned true.
 */
#include "screens/returns/qvqgminingscr.h"

#include "common/captions.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "employees/photos.h"
#include "platform/dialogs.h"
#include "returns/stats/mininglabour.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenparts.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

Tqvqgmining::Tqvqgmining(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvqgmining"));
    setWindowTitle(QStringLiteral("Monthly Mining Labour Return"));
    makePeriodHeading(this, CompanyName);
    edtscryear = makeEdit(this, "edtscryear", true);
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    dtpfromdate = makeEdit(this, "dtpfromdate", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    dtptodate = makeEdit(this, "dtptodate", true);
    edtemployee = makeEdit(this, "edtemployee", true);
    edtread = makeEdit(this, "edtread", true);
    edttcount = makeEdit(this, "edttcount", true);
    lblwait = makeLabel(this, "lblwait", QStringLiteral("Please wait whilst Report is being set up"));
    lblwait->hide();
    // The filter turns a mouse press on one of these boxes into a call to the year or range
    // chooser; see eventFilter.
    for (QLineEdit* e : {edtscryear, edtfromperiod, dtpfromdate, edttoperiod, dtptodate})
        e->installEventFilter(this);
    retscr::FormRows rows(this);
    auto line = [&](const QString& caption, QWidget* a, QWidget* b = nullptr) { return rows.line(caption, a, b); };
    line(QStringLiteral("Company"), edtcompany, edtcompanyname);
    line(QStringLiteral("Current Tax Year"), edttaxyear);
    line(QStringLiteral("Updates This Year"), edtupdates);
    line(QStringLiteral("Pay Period"), edtperiod);
    line(QStringLiteral("Pay Days Left"), edtpdaysleft);
    // These three rows also name their labels, because FormActivate looks the labels up by those
    // names to hide them with their boxes. It uses the lookup result without a null check, so the
    // names must stay the same in both places.
    rows.line(QStringLiteral("Year to View"), edtscryear, nullptr, "lblyear");
    rows.line(QStringLiteral("Pay Period From"), edtfromperiod, dtpfromdate, "lblfromperiod");
    rows.line(QStringLiteral("Pay Period To"), edttoperiod, dtptodate, "lbltoperiod");
    line(QStringLiteral("Employee"), edtemployee);
    line(QStringLiteral("Records Read"), edtread);
    line(QStringLiteral("Employees to Print"), edttcount);
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnprint = makeButton(this, "btnprint", QStringLiteral("&Print (F8)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnpreview, btnprint, btnexit})
        buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(rows.grid);
    outer->addWidget(lblwait);
    outer->addLayout(buttons);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvqgmining::btnpreviewClick);
    connect(btnprint, &QPushButton::clicked, this, &Tqvqgmining::btnprintClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvqgmining::btnexitClick);
}

void Tqvqgmining::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog gets a show event each time it is shown; the flag limits loading to the first, so a
    // later show keeps what the user has chosen.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvqgmining::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    // The keys go through click(), so they take the same path as the mouse and do nothing while
    // the button is disabled.
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_F8: btnprint->click(); return;
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_Return:
    // Enter moves to the next field like Tab and does not reach QDialog, which would press the
    // default button.
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void Tqvqgmining::FormActivate()
{
    Context& c = ctx();
    // The mode is read from the context once, here; later steps use range_, so a change of
    // callmode while the dialog is open has no effect on it.
    range_ = c.callmode == QLatin1String("P");
    for (const char* name : {"lblyear", "lblfromperiod", "lbltoperiod"})
        findChild<QLabel*>(QLatin1String(name))->setVisible(range_);
    for (QLineEdit* e : {edtscryear, edtfromperiod, dtpfromdate, edttoperiod, dtptodate})
        e->setVisible(range_);
    try {
        a003startup();
    } catch (const std::exception& e) {
        dialogs().error(failureCause(e));
    }
    // A year left by another screen is kept; zero or less means none was chosen and falls back to
    // the current tax year.
    if (c.viewyear <= 0) c.viewyear = c.c2taxyear;
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    showStatusBoxes(edttaxyear, edtupdates, edtperiod, edtpdaysleft);
    edtscryear->setText(QString::number(c.viewyear));
    if (range_) {
        retscr::guarded([&] { c.yearupdates = retscr::updatesOfYear(c.c2comp, c.viewyear); });
        if (c.yearupdates > 0) {
            // Pulls a stored range back inside the year. With 8 updates and a stored range of 10
            // to 12, the start becomes 1 and the end 8; with 3 to 2, the start stays and the end
            // becomes 8. The start is corrected first because the test of the end compares against
            // it.
            if (c.fromperiod <= 0 || c.fromperiod > c.yearupdates) c.fromperiod = 1;
            if (c.toperiod < c.fromperiod || c.toperiod > c.yearupdates) c.toperiod = c.yearupdates;
            retscr::showRange(retscr::rangeBoxes(edtscryear, edtfromperiod, edttoperiod, dtpfromdate, dtptodate));
        }
    }
}

bool Tqvqgmining::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        const retscr::RangeBoxes b = retscr::rangeBoxes(edtscryear, edtfromperiod, edttoperiod, dtpfromdate, dtptodate);
        if (watched == edtscryear) retscr::chooseYear(b);
        else if (watched == edtfromperiod || watched == dtpfromdate) retscr::chooseRange(b, false);
        else if (watched == edttoperiod || watched == dtptodate) retscr::chooseRange(b, true);
    }
    // The press is handed on after the chooser closes, so the box still receives it.
    return QDialog::eventFilter(watched, e);
}

bool Tqvqgmining::countstaff()
{
    Context& c = ctx();
    // Empty or non-numeric text converts to 0, in which case the year in the context stands.
    if (edtscryear->text().toInt() > 0) c.viewyear = edtscryear->text().toInt();
    stats::MiningOptions o;
    o.comp = c.c2comp;
    o.range = range_;
    // Without a range the count is tied to the current tax year, even if the context still holds
    // another year to view.
    o.year = range_ ? c.viewyear : c.c2taxyear;
    o.fromPeriod = c.fromperiod;
    o.toPeriod = c.toperiod;
    // The tax year's employees, absentees among them, whatever another screen left.
    const QString absent = c.absentmode;
    // absentmode is shared with other screens, so it is changed only around the filter and the
    // count, and the saved value is put back below.
    c.absentmode = QStringLiteral("Y");
    c.staffscope = QStringLiteral("Y");
    bool ok = true;
    try {
        // The filter has to be built after the two modes are set and before lastmasterfilter is
        // copied into the options.
        e29filterytdmaster();
        o.masterFilter = c.lastmasterfilter;
        figures_ = stats::countMiningStaff(dm().ibquorin, o);
    } catch (const std::exception& e) {
        dialogs().error(failureCause(e));
        ok = false;
    }
    // Stands ahead of the failure return, so the caller's mode comes back after a caught error as
    // well as after success.
    c.absentmode = absent;
    if (!ok) return false;
    edtread->setText(QString::number(figures_.read));
    edttcount->setText(QString::number(figures_.total));
    // An empty count is reported here and returned as false, which keeps the callers from laying
    // out an empty return.
    if (figures_.total == 0) {
        dialogs().message(QStringLiteral("There are no records to Print"));
        return false;
    }
    return true;
}

void Tqvqgmining::runreturn(const QString& printmode)
{
    Context& c = ctx();
    lblwait->show();
    // The work below runs on the GUI thread, so pending events are handled now; otherwise the wait
    // label might not be painted until the report is finished.
    QApplication::processEvents();
    stats::MiningCaptions cap;
    cap.company = c.c2name;
    // A current-period return is treated as a range of one: period 5 becomes 5 to 5. This is set
    // before the captions are made.
    if (!range_) c.fromperiod = c.toperiod = c.c2period;
    try {
        // A failure here is shown but does not stop the return; it goes on with whatever captions
        // vars() holds.
        b40periodcaption();
    } catch (const std::exception& e) {
        dialogs().error(failureCause(e));
    }
    cap.range = vars().yearcaption;
    cap.date = vars().periodcaption + QStringLiteral("  ") + vars().datecaption;
    cap.updates = c.updatescaption;
    cap.version = c.versioncaption;
    cap.address1 = c.c2addr1;
    cap.address2 = c.c2addr2;
    cap.address3 = c.c2addr3;
    cap.email = c.c2email;
    cap.phone = c.c2phone;
    cap.cell = c.c2cell;
    try {
        cap.logo = d52printlogo();
    } catch (const std::exception&) {
        cap.logo = QImage();   // printed without the logo
    }
    stats::Tqvqgminingform form;
    form.build(figures_, cap);
    // This return has a single layout and writes no named file, hence the null second layout and
    // the empty name.
    retscr::sendLayout(printmode, *form.QuickRep1, nullptr, QString());
    lblwait->hide();
}

void Tqvqgmining::btnpreviewClick()
{
    Context& c = ctx();
    // The year must reach the context first, as the query for the number of updates uses it.
    if (edtscryear->text().toInt() > 0) c.viewyear = edtscryear->text().toInt();
    if (!retscr::guarded([&] { c.yearupdates = retscr::updatesOfYear(c.c2comp, c.viewyear); })) {
        reject();
        return;
    }
    // A year without updates has no periods to count, so the range is reset to 0 to 0 and
    // countstaff is skipped.
    if (c.yearupdates == 0) {
        dialogs().message(QStringLiteral("No Pay Updates Run this Year "));
        c.fromperiod = c.toperiod = 0;
    } else if (countstaff()) {
        runreturn(QStringLiteral("P"));
    }
    // Preview closes the dialog whatever the outcome, including an empty or failed count.
    reject();
}

void Tqvqgmining::btnprintClick()
{
    // Unlike preview, a failed or empty count leaves the dialog open, so the user can choose
    // another range.
    if (!countstaff()) return;
    runreturn(QStringLiteral("S"));
    reject();
}

void Tqvqgmining::btnexitClick() { reject(); }

// Registers a factory under the screen's name; a dialog is built each time the factory is called,
// owned by the parent it is given.
void installMiningReturnScreen()
{
    screens().registerScreen(QStringLiteral("Tqvqgmining"), [](QWidget* parent) -> QDialog* { return new Tqvqgmining(parent); });
}

} // namespace qv
