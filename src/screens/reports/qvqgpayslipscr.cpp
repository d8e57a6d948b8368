/*
 * Lets the user choose a year, one pay period and a pay-point or employee range, and prints the
 * payslips of that period to preview or PDF. The first show loads the company data through
 * FormActivate(), and setviewyear() then rebuilds what depends on the year: the period list, the
 * ranges and the file name. Choices are kept in ctx() and vars(), and run() copies them into a
 * request for runpastslips(). While a run is under way, running_ blocks a second run, the exit
 * button and the year and range choices, and lets the shared progress object drive the gauge.
 */
#include "screens/reports/qvqgpayslipscr.h"

#include "common/calendar.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/currency.h"
#include "codes/paypoints.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "employees/paymaster.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/progress.h"
#include "reports/payslips/pastsliplayouts.h"
#include "reports/engine/reportheads.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

} // namespace

// Only the widgets are made here. The data is loaded at the first show, so creating the dialog
// does not change the shared context.
Tqvqgpayslip::Tqvqgpayslip(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvqgpayslip"));
    setWindowTitle(QStringLiteral("Past Payslip"));
    buildForm();
}

void Tqvqgpayslip::buildForm()
{
    auto* grid = new QGridLayout;
    int row = 0;
    // Every box passes its keys to the screen first.
    const auto watched = [this](auto* w) {
        w->installEventFilter(this);
        return w;
    };
    // Places a label with one or two boxes on the next grid row. The row counter is captured by
    // reference and moves on with each call, so the order of the calls is the order on the screen.
    auto add = [&](QLabel* l, QWidget* w, QWidget* w2 = nullptr) {
        grid->addWidget(l, row, 0);
        grid->addWidget(w, row, 1);
        if (w2) grid->addWidget(w2, row, 2);
        ++row;
    };
    edtcompany = watched(makeEdit(this, "edtcompany", true));
    edtcompanyname = watched(makeEdit(this, "edtcompanyname", true));
    add(new QLabel(QStringLiteral("Company"), this), edtcompany, edtcompanyname);
    edttaxyear = watched(makeEdit(this, "edttaxyear", true));
    add(new QLabel(QStringLiteral("Tax Year"), this), edttaxyear);
    edtupdates = watched(makeEdit(this, "edtupdates", true));
    add(new QLabel(QStringLiteral("Updates This Year"), this), edtupdates);
    edtpdaysleft = watched(makeEdit(this, "edtpdaysleft", true));
    add(new QLabel(QStringLiteral("Pay Days Left"), this), edtpdaysleft);
    edtperiod = watched(makeEdit(this, "edtperiod", true));
    add(new QLabel(QStringLiteral("Current Pay Period"), this), edtperiod);
    edtscryear = watched(makeEdit(this, "edtscryear", true));
    edtscryear->setToolTip(QStringLiteral("Click here to See figures for another financial year"));
    add(new QLabel(QStringLiteral("Year to View"), this), edtscryear);
    // The list starts empty; setviewyear() fills it with the updated periods of the viewed year.
    cmbperiod = makeCombo(this, "cmbperiod", {});
    add(new QLabel(QStringLiteral("Pay Period "), this), cmbperiod);
    cmbnewpage = makeCombo(this, "cmbnewpage", {kYes, kNo}, {.editable = true});
    add(new QLabel(QStringLiteral("Change Page for New Pay Point"), this), cmbnewpage);
    lblfromppt = makeLabel(this, "lblfromppt", QStringLiteral("From Pay Point"));
    edtfromppt = watched(makeEdit(this, "edtfromppt", true));
    edtfrompptdesc = watched(makeEdit(this, "edtfrompptdesc", true));
    add(lblfromppt, edtfromppt, edtfrompptdesc);
    lbltoppt = makeLabel(this, "lbltoppt", QStringLiteral("To Pay Point"));
    edttoppt = watched(makeEdit(this, "edttoppt", true));
    edttopptdesc = watched(makeEdit(this, "edttopptdesc", true));
    add(lbltoppt, edttoppt, edttopptdesc);
    lblfrommanno = makeLabel(this, "lblfrommanno", QStringLiteral("From Employee"));
    edtfrommanno = watched(makeEdit(this, "edtfrommanno", true));
    edtfromname = watched(makeEdit(this, "edtfromname", true));
    add(lblfrommanno, edtfrommanno, edtfromname);
    lbltomanno = makeLabel(this, "lbltomanno", QStringLiteral("To Employee"));
    edttomanno = watched(makeEdit(this, "edttomanno", true));
    edttoname = watched(makeEdit(this, "edttoname", true));
    add(lbltomanno, edttomanno, edttoname);
    edtfilename = watched(makeEdit(this, "edtfilename", true));
    add(new QLabel(QStringLiteral("Excel  / PDF File Name"), this), edtfilename);
    edtpfolder = watched(makeEdit(this, "edtpfolder", true));
    add(new QLabel(QStringLiteral("PDF Folder"), this), edtpfolder);
    edtnumber = watched(makeEdit(this, "edtnumber", true));
    edtname = watched(makeEdit(this, "edtname", true));
    add(new QLabel(QStringLiteral("Employee"), this), edtnumber, edtname);
    edtempcount = watched(makeEdit(this, "edtempcount", true));
    add(new QLabel(QStringLiteral("Records Read"), this), edtempcount);
    edtprint = watched(makeEdit(this, "edtprint", true));
    add(new QLabel(QStringLiteral("Records to Print"), this), edtprint);
    lblcheck = makeLabel(this, "lblcheck", QStringLiteral("Checking to see which Employees to Print"));
    grid->addWidget(lblcheck, row++, 0, 1, 3);
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    grid->addWidget(gaugePaygen, row++, 0, 1, 3);

    imgpreview = makeImage(this, "imgpreview", QStringLiteral("Preview Report (F5)"));
    imgpdf = makeImage(this, "imgpdf", QStringLiteral("Create a PDF File of this Report (F10)"));
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"));
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"), {.enterMayPress = true});
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"), {.enterMayPress = true});
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Screen (Esc)"), {.enterMayPress = true});
    // The buttons are hidden but still do the work: the images and the function keys call click()
    // on them, which also works on a hidden button. They must stay enabled, as click() does
    // nothing on a disabled one.
    for (QPushButton* b : {btnpreview, btnpdf, btnexit})
        b->hide();
    auto* images = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(imgpreview), static_cast<QWidget*>(imgpdf), static_cast<QWidget*>(imgexit),
                       static_cast<QWidget*>(btnpreview), static_cast<QWidget*>(btnpdf), static_cast<QWidget*>(btnexit)})
        images->addWidget(w);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(images);

    // The images forward to the buttons, so the mouse and the keys take the same path into run()
    // and btnexitClick().
    connect(imgpreview, &QToolButton::clicked, btnpreview, &QPushButton::click);
    connect(imgpdf, &QToolButton::clicked, btnpdf, &QPushButton::click);
    connect(imgexit, &QToolButton::clicked, btnexit, &QPushButton::click);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvqgpayslip::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &Tqvqgpayslip::btnpdfClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvqgpayslip::btnexitClick);
    // activated is sent for a choice by the user and not for a change made in code, so
    // cmbperiodClick() does not run while setviewyear() refills the list.
    connect(cmbperiod, &QComboBox::activated, this, [this](int) { cmbperiodClick(); });
    // The page-change box keeps "Yes" or "No"; the printing does not read it.
    connect(cmbnewpage, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // Setting "No" sends the signal once more, this time with an accepted text, so the
        // correction stops after one step.
        if (t != kYes && t != kNo) cmbnewpage->setCurrentText(kNo);
    });
    // In an editable combo the mouse events go to the line edit inside it, so the filter for the
    // double click is put on that edit.
    cmbnewpage->lineEdit()->installEventFilter(this);
    cmbperiod->installEventFilter(this);

    Progress* p = &progress();
    // The progress object is shared with other work, so its signals are ignored unless this screen
    // has a run under way. With this as the receiver, the connection ends when the dialog is
    // destroyed.
    connect(p, &Progress::changed, this, [this, p] {
        if (!running_) return;
        // The maximum is kept at 1 or more because a QProgressBar with the range 0 to 0 shows a
        // busy bar. At the start the total is 0, which gives a maximum of 1 and a value of 0.
        gaugePaygen->setMaximum(int(qMax<qint64>(1, p->total())));
        // The count is capped at the total, since setValue() ignores a value above the maximum.
        gaugePaygen->setValue(int(qMin(p->count(), p->total())));
        lblcheck->setText(p->caption());
        showRead();
    });
}

// Activation happens at the first show only. Showing the dialog again after it was hidden keeps
// the year, period and ranges chosen before.
void Tqvqgpayslip::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Loads the company data and the starting ranges. The order matters: the employee count is read
// after n412mastercount(), and setviewyear() comes last because it takes the year from edtscryear,
// which is filled just above.
void Tqvqgpayslip::FormActivate()
{
    Context& c = ctx();
    cmbnewpage->setCurrentText(kNo);
    c.callmode = QStringLiteral("C");
    a003startup();
    n412mastercount();
    // Employees not ended before the tax year: the gauge's maximum.
    gaugePaygen->setMaximum(qMax(1, sqlvars().empcountyear));
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    showStatusBoxes(edttaxyear, edtupdates, edtperiod, edtpdaysleft);
    // A year already being viewed is kept; only an unset one, 0 or less, becomes the current tax
    // year.
    if (c.viewyear <= 0) c.viewyear = c.c2taxyear;
    edtscryear->setText(QString::number(c.viewyear));
    // The pay-point range without touching QVPPT: the print marks and counts of the last run stay.
    e09startppt(PptLoad::ReadOnly);
    // An employee range left by earlier work is dropped, so it cannot narrow this run unnoticed.
    vars().firstemp.clear();
    vars().lastemp.clear();
    showProgressBoxes(false);
    setviewyear();
}

// Makes the year in edtscryear the viewed year and rebuilds everything that hangs on it. Callers
// must put the year in the box first, because the context value is overwritten from there; text
// that is not a number gives 0.
void Tqvqgpayslip::setviewyear()
{
    Context& c = ctx();
    c.viewyear = edtscryear->text().trimmed().toInt();
    c.callmode = QStringLiteral("P");
    c.reportno = 191;
    a137thisyrlastyr();
    // The currency mode of each period of the viewed year decides the layout of its payslips.
    a312storenstusage();
    edtscryear->setText(QString::number(c.viewyear));
    edtupdates->setText(QString::number(c.yearupdates));
    cmbperiod->clear();
    // With no updates the loop adds nothing and the list stays empty.
    for (int p = 1; p <= c.yearupdates; ++p) cmbperiod->addItem(QString::number(p));
    // An earlier year opens at period 1, otherwise the latest update is taken. With 7 updates the
    // current year opens at 7; with 0 updates the period is 0, and run() then stops with a
    // message.
    const int period = c.viewyear < c.c2taxyear ? 1 : c.yearupdates;
    cmbperiod->setCurrentText(period > 0 ? QString::number(period) : QString());
    // Both ends get the same value because this screen prints one period at a time;
    // cmbperiodClick() keeps them equal as well.
    c.fromperiod = period;
    c.toperiod = period;
    a303currentusd();
    // Employees can be chosen only within a single pay point, so their first and last are looked
    // up in that case and before showRanges() displays them.
    if (c.fromppt == c.toppt) a88firstandlast();
    showRanges();
    // The file name comes last because it uses the pay day of c.toperiod, set above.
    pastfilename();
}

// Builds the output name from the company and the pay day of the chosen period, as title, dot and
// extension. It has to run again whenever the period changes, and run() calls it once more just
// before printing.
void Tqvqgpayslip::pastfilename()
{
    Context& c = ctx();
    b58companyfolder();
    c.callmode = QStringLiteral("P");
    // An extension already in the context is kept; "pdf" is only the default.
    if (c.outfileext.isEmpty()) c.outfileext = QStringLiteral("pdf");
    // Keeps the index between 0 and 200 before it is used on the pay-day list: a period of -1
    // reads entry 0.
    const int p = std::clamp(c.toperiod, 0, 200);
    c.outfiletitle = pastFileTitle(c.c2comp, c.periodpayday[size_t(p)]);
    vars().outfilename = c.outfiletitle + QLatin1Char('.') + c.outfileext;
    // Slashes are taken out so that a date in the name cannot be read as folders: 31/01 would
    // become 3101. remove() works on a copy, so vars().outfilename and the box keep the name as it
    // was built.
    vars().outfilepath = joinPath(folderUnderRoot(c.csvfolder), QString(vars().outfilename).remove(QLatin1Char('/')));
    edtfilename->setText(vars().outfilename);
    edtpfolder->setText(c.pdffolder);
}

// The start and end periods are kept equal here, so the start alone answers the question.
int Tqvqgpayslip::chosenPeriod() const { return ctx().fromperiod; }

// Sets both ends of the range to the picked period and renews the file name, which contains that
// period's pay day.
void Tqvqgpayslip::cmbperiodClick()
{
    Context& c = ctx();
    c.fromperiod = cmbperiod->currentText().trimmed().toInt();
    c.toperiod = c.fromperiod;
    pastfilename();
}

// Copies the ranges from the shared data to the boxes. Call it after anything that changes them,
// such as the range dialog.
void Tqvqgpayslip::showRanges()
{
    const Context& c = ctx();
    edtfromppt->setText(c.fromppt);
    edtfrompptdesc->setText(c.fromppttext);
    edttoppt->setText(c.toppt);
    edttopptdesc->setText(c.toppttext);
    // The employee range counts only inside one pay point. With 001 to 001 the employee boxes are
    // filled and shown; with 001 to 005 they are blanked and hidden, but the stored firstemp and
    // lastemp stay, and run() leaves them out by the same test.
    const bool one = c.fromppt == c.toppt;
    edtfrommanno->setText(one ? vars().firstemp : QString());
    edtfromname->setText(one ? c.firstempname : QString());
    edttomanno->setText(one ? vars().lastemp : QString());
    edttoname->setText(one ? c.lastempname : QString());
    for (QWidget* w : {static_cast<QWidget*>(lblfrommanno), static_cast<QWidget*>(lbltomanno), static_cast<QWidget*>(edtfrommanno),
                       static_cast<QWidget*>(edtfromname), static_cast<QWidget*>(edttomanno), static_cast<QWidget*>(edttoname)})
        w->setVisible(one);
}

// Shows the last employee reported by the run. The progress signal calls it during printing, and
// run() calls it at the start and the end.
void Tqvqgpayslip::showRead()
{
    edtnumber->setText(read_.number);
    edtname->setText(read_.name);
    edtempcount->setText(QString::number(read_.read));
    edtprint->setText(QString::number(read_.toPrint));
}

// The progress boxes and the action images take turns on the screen. Hiding the images does not
// stop the function keys, which is why run() and btnexitClick() test running_ themselves.
void Tqvqgpayslip::showProgressBoxes(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(edtnumber), static_cast<QWidget*>(edtname), static_cast<QWidget*>(edtempcount),
                       static_cast<QWidget*>(edtprint), static_cast<QWidget*>(lblcheck), static_cast<QWidget*>(gaugePaygen)})
        w->setVisible(on);
    for (QWidget* w : {static_cast<QWidget*>(imgpreview), static_cast<QWidget*>(imgpdf), static_cast<QWidget*>(imgexit)})
        w->setVisible(!on);
}

// Lets the user pick another year and then reloads the screen for it.
void Tqvqgpayslip::edtscryearClick()
{
    if (running_) return;
    Context& c = ctx();
    c.kindletter = QStringLiteral("G");
    LineEditField year(edtscryear);
    const bool chooser = bool(rangeDialogs().showperiodrange);
    n25chgyear(year);
    // Without an installed dialog, or with no valid year after the call, the screen is left as it
    // was and nothing is reloaded.
    if (!chooser || c.viewyear <= 0) return;
    // setviewyear() reads the year from this box, so the new value must be written there first;
    // otherwise the old year would be put back into the context.
    edtscryear->setText(QString::number(c.viewyear));
    setviewyear();
}

// Opens the range dialog for the box that last got the focus. That box has left its letter and
// value in the context through eventFilter(), so the dialog needs no arguments.
void Tqvqgpayslip::rangeBoxClick()
{
    Context& c = ctx();
    // An empty entrytext means that the box has no value to start from, for example an employee
    // box before a first employee is known; the click then does nothing.
    if (running_ || c.entrytext.isEmpty()) return;
    RangeDialogs& d = rangeDialogs();
    if (!d.showpprange) {
        dialogs().message(QStringLiteral("The range dialog is not available"));
        return;
    }
    d.showpprange();
    showRanges();
}

void Tqvqgpayslip::btnpreviewClick() { run(QStringLiteral("P")); }
void Tqvqgpayslip::btnpdfClick() { run(QStringLiteral("F")); }

// Asks, collects the choices and prints in mode "P" for preview or "F" for PDF. The checks come
// before the question, so the user is not asked about a run that cannot start.
void Tqvqgpayslip::run(const QString& printmode)
{
    if (running_) return;
    Context& c = ctx();
    c.printmode = printmode;
    if (c.yearupdates <= 0) {
        dialogs().message(kNoUpdatesThisYear);
        return;
    }
    const QString question = printmode == QLatin1String("F") ? QStringLiteral("Are you sure you want to Create this PDF?")
                                                              : QStringLiteral("Are you sure you want to Preview this report?");
    if (!dialogs().confirm(question)) return;
    // The request gets its own copies of the choices, taken after the user has agreed.
    PastSlipRequest rq;
    rq.comp = c.c2comp;
    rq.year = c.viewyear;
    rq.period = c.fromperiod;
    // The currency mode of the period selects the layout. The index is held between 0 and 200, and
    // a period with a blank mode falls back to p7flag122.
    rq.mode = c.periodcurrency[size_t(std::clamp(rq.period, 0, 200))].trimmed();
    if (rq.mode.isEmpty()) rq.mode = c.p7flag122;
    rq.fromppt = c.fromppt;
    rq.toppt = c.toppt;
    // Employee limits are passed for a single pay point only, as in showRanges(). Otherwise they
    // keep their default, so stored limits from an earlier choice have no part in the request.
    if (c.fromppt == c.toppt) {
        rq.firstemp = vars().firstemp;
        rq.lastemp = vars().lastemp;
    }
    pastfilename();
    // The flag is set before p.start(), because the progress handler ignores signals while it is
    // false.
    running_ = true;
    showProgressBoxes(true);
    Progress& p = progress();
    p.start(0, QStringLiteral("Checking to see which Employees to Print"));
    // The counts of the last run are cleared and shown at once, so old figures do not stand on the
    // screen until the first employee is read.
    printed_ = 0;
    read_ = PastSlipRead{};
    showRead();
    // The boxes follow the employees read as often as the progress tells the screen.
    const auto shown = [this](const PastSlipRead& r) { read_ = r; };
    // After an exception the flag and the boxes must be put back before it is passed on. If
    // running_ stayed true, the screen would refuse both a new run and its exit button.
    try {
        runpastslips(rq, &p, &printed_, shown);
    } catch (...) {
        p.finish();
        running_ = false;
        showProgressBoxes(false);
        throw;
    }
    p.finish();
    showRead();
    // showRead() has just put the number found for printing in this box, so the number actually
    // reported as printed has to be written after it.
    edtprint->setText(QString::number(printed_));
    running_ = false;
    showProgressBoxes(false);
}

void Tqvqgpayslip::btnexitClick()
{
    // The exit is ignored during a run, because runpastslips() still holds a pointer to printed_
    // and a callback that writes read_ in this object.
    if (running_) return;
    close();
}

// Sends the keys through the buttons, so the checks in their handlers apply. Escape must not reach
// QDialog, which would close the dialog without looking at running_, and Enter moves to the next
// box instead of pressing a button.
void Tqvqgpayslip::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5:
        btnpreview->click();
        return;
    case Qt::Key_F10:
        btnpdf->click();
        return;
    case Qt::Key_Escape:
        btnexit->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// Passes the screen's keys on from the focused box, notes which range box has the focus and opens
// the choice for a clicked box.
bool Tqvqgpayslip::eventFilter(QObject* watched, QEvent* e)
{
    Context& c = ctx();
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // These keys are taken before the box or combo can use them; other keys go on to the
        // widget as usual.
        if (k->key() == Qt::Key_F5 || k->key() == Qt::Key_F10 || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return
            || k->key() == Qt::Key_Enter) {
            keyPressEvent(k);
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick && watched == cmbnewpage->lineEdit()) {
        cmbnewpage->setCurrentText(cmbnewpage->currentText() == kYes ? kNo : kYes);
        return true;
    }
    // Records the letter and the present value of the range box for rangeBoxClick(). The event is
    // not consumed, so the box still gets its focus.
    if (e->type() == QEvent::FocusIn) {
        if (watched == edtfromppt || watched == edtfrompptdesc) {
            c.kindletter = QStringLiteral("N");
            c.entrytext = c.fromppt;
        } else if (watched == edttoppt || watched == edttopptdesc) {
            c.kindletter = QStringLiteral("Y");
            c.entrytext = c.toppt;
        } else if (watched == edtfrommanno || watched == edtfromname) {
            c.kindletter = QStringLiteral("A");
            c.entrytext = vars().firstemp;
        } else if (watched == edttomanno || watched == edttoname) {
            c.kindletter = QStringLiteral("B");
            c.entrytext = vars().lastemp;
        }
    }
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear) {
            edtscryearClick();
            return true;
        }
        if (watched == edtfromppt || watched == edtfrompptdesc || watched == edttoppt || watched == edttopptdesc || watched == edtfrommanno
            || watched == edtfromname || watched == edttomanno || watched == edttoname) {
            // setFocus() sends no FocusIn to a box that already has the focus. The event is
            // therefore also fed to this filter by hand, so that the letter and value belong to
            // the clicked box before rangeBoxClick() reads them; doing it twice merely stores the
            // same values again.
            static_cast<QWidget*>(watched)->setFocus();
            QFocusEvent in(QEvent::FocusIn);
            eventFilter(watched, &in);
            rangeBoxClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
