/*
 * Drives a family of payroll report screens: each collects options, starts one report and mostly
 * closes itself afterwards. One group extends the common report frame and supplies its options,
 * file title and runReport; the other consists of plain dialogs with their own buttons and keys.
 * They share the context and the output file variables, so a year, period or print mode set here
 * is what the report and the next screen find. Read-only boxes act as buttons through the event
 * filters. installPayRunCheckScreens registers the screens under the names by which they are
 * opened.
 */
#include "screens/reports/qvqhtranscr.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "reports/engine/reportheads.h"
#include "common/connect.h"
#include "common/startup.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/common/widgetfields.h"
#include "screens/reports/qvqahoursscr.h"
#include "screens/reports/reportwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

// The year set-up talks to this screen's year and semester boxes while it runs, and to whatever
// they were before once it is done (the screen may be gone when another screen asks).
class YearBoxes {
public:
    // held_ copies the current hooks before the body overwrites them, which is what lets the
    // destructor put them back. The label and the semester box may be null for a screen without
    // semesters; the year box is used untested and must exist.
    YearBoxes(QLineEdit* year, QLabel* lbl, QComboBox* sem) : held_(yearControls())
    {
        YearControls& y = yearControls();
        y.showYear = [year](const QString& t) { year->setText(t); };
        y.showSemester = [lbl, sem](bool on) {
            if (lbl)
                lbl->setVisible(on);
            if (sem)
                sem->setVisible(on);
        };
        y.setSemesterText = [sem](const QString& t) {
            if (!sem)
                return;
            // Signals are held back so that a semester written by the year set-up does not start
            // cmbsemChange while that set-up is still running.
            const QSignalBlocker b(sem);
            sem->setCurrentText(t);
        };
        // These screens have no period list to fill, and a filler left by another screen must not
        // stay in place during the set-up.
        y.fillPeriods = nullptr;
    }
    // Puts the former hooks back at the end of the scope. The lambdas hold plain pointers to the
    // widgets, so an instance must not outlive the screen; the callers keep it in a small block
    // around the set-up call.
    ~YearBoxes() { yearControls() = held_; }

private:
    YearControls held_;
};

// A grid of cells the operator clicks on, its rows numbered.
const GridForm kCellGrid{.pickRows = false, .oneRow = false, .rowHeads = true};

} // namespace

Tqvqhtran::Tqvqhtran(QWidget* parent) : ReportFrameScreen(QStringLiteral("qvqhtran"), QStringLiteral("YTD Transaction Report"), parent)
{
    // The report is a PDF: no spreadsheet output and no Excel folder.
    for (QWidget* w : {static_cast<QWidget*>(imgexcel), static_cast<QWidget*>(edtfolder),
                       static_cast<QWidget*>(findChild<QLabel*>(QStringLiteral("lblfolder")))})
        if (w)
            w->hide();
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblfilename")))
        l->setText(QStringLiteral("Excel File Name"));

    lblsem = makeLabel(this, "lblsem", QStringLiteral("Semester"));
    cmbsem = makeCombo(this, "cmbsem", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("All")}, listOnly(QStringLiteral("All")));
    edtscryear = makeEdit(this, "edtscryear", true);
    edtscryear->setToolTip(QStringLiteral("Click here to See figures for another financial year"));
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edttodate = makeEdit(this, "edttodate", true);
    auto* periods = new QGridLayout;
    periods->addWidget(makeLabel(this, "lblscryear", QStringLiteral("Year to View")), 0, 0);
    periods->addWidget(edtscryear, 0, 1);
    periods->addWidget(lblsem, 0, 2);
    periods->addWidget(cmbsem, 0, 3);
    periods->addWidget(makeLabel(this, "lblfromperiod", QStringLiteral("Pay Period From")), 1, 0);
    periods->addWidget(edtfromperiod, 1, 1);
    periods->addWidget(edtfromdate, 1, 2, 1, 2);
    periods->addWidget(makeLabel(this, "lbltoperiod", QStringLiteral("Pay Period To")), 2, 0);
    periods->addWidget(edttoperiod, 2, 1);
    periods->addWidget(edttodate, 2, 2, 1, 2);
    // optionRows is the frame's count of used rows. Taking the next number here keeps this grid
    // clear of the rows the frame and yesNoBox add.
    options->addLayout(periods, optionRows++, 0, 1, 2);
    cmbtrans = yesNoBox(QStringLiteral("cmbtrans"), QStringLiteral("lbltrans"), QStringLiteral("Print Transactions"), kYes);
    connect(cmbsem, &QComboBox::currentTextChanged, this, [this] { cmbsemChange(); });
    connect(cmbtrans, &QComboBox::currentTextChanged, this, [this] { settleYesNo(cmbtrans); });
    connect(cmbnewpage, &QComboBox::currentTextChanged, this, [this] { settleYesNo(cmbnewpage); });
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtfromdate),
                       static_cast<QWidget*>(edttoperiod), static_cast<QWidget*>(edttodate), static_cast<QWidget*>(cmbsem)})
        w->installEventFilter(this);
    // The line edit inside the box is a widget of its own and receives the double clicks and keys
    // itself, so a filter on the box alone would miss them. The box has to be editable, as
    // lineEdit() is null otherwise.
    cmbsem->lineEdit()->installEventFilter(this);
}

// Sets the defaults each time the options are activated. The call mode and the extension go into
// the context first, because yearSetUp runs the shared year set-up and ends by building the file
// name.
void Tqvqhtran::activateOptions()
{
    Context& c = ctx();
    cmbnewpage->setCurrentText(kNo);
    cmbtrans->setCurrentText(kYes);
    c.callmode = QStringLiteral("P");
    c.outfileext = QStringLiteral("pdf");
    yearSetUp();
}

// Prepares the screen for the viewed year. The shared set-up decides through the YearBoxes hooks
// whether the semester box appears, and that visibility is then read as the answer: with semesters
// the range comes from cmbsemChange, without them the range in the context is checked and shown.
void Tqvqhtran::yearSetUp()
{
    Context& c = ctx();
    c.lastyearok = QStringLiteral("Y");
    c.semallok = QStringLiteral("Y");
    c.semshowrange = QStringLiteral("Y");
    c.semchosen = QStringLiteral("Y");
    // Hidden before the set-up, which may show them again. Without this, a semester box left over
    // from the year viewed before would pass for one of the new year.
    lblsem->hide();
    cmbsem->hide();
    {
        // The block ends right after the call, so the shared hooks point at this screen's boxes
        // for the length of the set-up and no longer.
        const YearBoxes boxes(edtscryear, lblsem, cmbsem);
        a137thisyrlastyr();
    }
    edtscryear->setText(QString::number(c.viewyear));
    // isHidden and not isVisible: a box in a window that is not on the screen yet is not visible,
    // even when it is meant to be shown.
    if (!cmbsem->isHidden()) {
        cmbsemChange();
        return;
    }
    c.semchosen = QStringLiteral("N");
    const int last = std::max(1, c.yearupdates);
    // A range already held is kept if it fits the year, otherwise the whole year is taken. With 7
    // updates, 3 to 5 stays, while 3 to 9 becomes 1 to 7. With no updates last is 1, so the
    // fallback is 1 to 1. A start of 0 is accepted here.
    if (c.toperiod < 1 || c.toperiod > last || c.fromperiod > c.toperiod || c.fromperiod < 0) {
        c.fromperiod = 1;
        c.toperiod = last;
    }
    showPeriods();
}

// Hands the four boxes to n160newrange through adapters. The adapters live on the stack and
// RangeDisplay holds their addresses, so the display must not be kept after the call. The file
// name is built last, since its title comes from the same context.
void Tqvqhtran::showPeriods()
{
    LineEditField from(edtfromperiod), to(edttoperiod), fromdate(edtfromdate), todate(edttodate);
    RangeDisplay d;
    d.showedit1.text = &from;
    d.showedit2.text = &to;
    d.showedit3.text = &fromdate;
    d.showedit4.text = &todate;
    n160newrange(d);
    buildFileName();
}

QString Tqvqhtran::fileTitle() const
{
    const Context& c = ctx();
    // The semester counts for the title only when its box is shown and the context says one was
    // chosen; in a year without semesters yearSetUp has set semchosen to N.
    return ytdTranTitle(c.viewyear, c.twosem, !cmbsem->isHidden() && c.semchosen.trimmed() == QLatin1String("Y"), c.semester, c.periodmode);
}

// Runs when the semester text changes, and from yearSetUp when the year has semesters. n164chgsem
// gets the box along with the period boxes, after which the range is redrawn from the context.
void Tqvqhtran::cmbsemChange()
{
    ComboBoxField box(cmbsem);
    LineEditField from(edtfromperiod), to(edttoperiod), fromdate(edtfromdate), todate(edttodate);
    RangeDisplay d;
    d.showcombo.box = &box;
    d.showedit1.text = &from;
    d.showedit2.text = &to;
    d.showedit3.text = &fromdate;
    d.showedit4.text = &todate;
    {
        // The box is handed over for n164chgsem to work on; with its signals live, a text set
        // there would call this method again.
        const QSignalBlocker b(cmbsem);
        n164chgsem(d);
    }
    showPeriods();
}

// The double click goes the same way as a change of the semester, but through n165dblsem, and with
// the signals blocked for the same reason.
void Tqvqhtran::cmbsemDblClick()
{
    ComboBoxField box(cmbsem);
    LineEditField from(edtfromperiod), to(edttoperiod), fromdate(edtfromdate), todate(edttodate);
    RangeDisplay d;
    d.showcombo.box = &box;
    d.showedit1.text = &from;
    d.showedit2.text = &to;
    d.showedit3.text = &fromdate;
    d.showedit4.text = &todate;
    {
        const QSignalBlocker b(cmbsem);
        n165dblsem(d);
    }
    showPeriods();
}

// The full set-up runs again after the year change, because another year can differ in its
// semesters, its number of updates and its pay days.
void Tqvqhtran::edtscryearClick()
{
    LineEditField sender(edtscryear);
    n25chgyear(sender);
    yearSetUp();
}

// Opens the range dialog for one end of the range. kindletter must be set before the call, as it
// is the only thing here that tells the dialog which end was clicked. If no dialog is installed
// the operator gets a message and the range stays.
void Tqvqhtran::periodBoxClick(bool from)
{
    Context& c = ctx();
    c.kindletter = from ? QStringLiteral("F") : QStringLiteral("T");
    if (!rangeDialogs().showperiodrange) {
        dialogs().message(QStringLiteral("The range dialog is not available"));
        return;
    }
    rangeDialogs().showperiodrange();
    showPeriods();
}

// Collects the run's settings from the context and the boxes. A Yes/No box counts as Yes only on
// the exact text, which is why runReport settles both boxes before calling this.
YtdTranOptions Tqvqhtran::tranOptions() const
{
    const Context& c = ctx();
    YtdTranOptions o;
    o.year = c.viewyear;
    o.fromperiod = c.fromperiod;
    o.toperiod = c.toperiod;
    o.ranges = frameOptions();
    o.printTrans = cmbtrans->currentText() == kYes;
    o.newPage = cmbnewpage->currentText() == kYes;
    o.periodmode = c.periodmode;
    return o;
}

bool Tqvqhtran::runReport()
{
    settleYesNo(cmbtrans);
    settleYesNo(cmbnewpage);
    FrameCounts n;
    const bool ok = ytdTranReport(tranOptions(), n, &runprogress);
    // The counts are shown before the exit button is clicked, while the screen is still open.
    showCounts(n);
    // The screen closes after every run, whatever the output.
    btnexit->click();
    return ok;
}

void Tqvqhtran::keyPressEvent(QKeyEvent* e)
{
    // Only the preview has a key; the PDF is the image's alone and there is no spreadsheet.
    if (e->key() == Qt::Key_F10 || e->key() == Qt::Key_F8) {
        // Accepting the event ends the key here; an ignored key event would travel on to the
        // parent widget.
        e->accept();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

// Turns presses on the read-only boxes into dialogs and gives the semester box its own key
// handling. Returning true swallows the event, false lets the widget handle it, and what is not
// decided here goes to the frame's filter.
bool Tqvqhtran::eventFilter(QObject* watched, QEvent* e)
{
    if (!cmbsem)   // still being built
        return ReportFrameScreen::eventFilter(watched, e);
    // Tested before the key handling further down, which returns false for other events of this
    // box and would leave the double click to the box itself.
    if (e->type() == QEvent::MouseButtonDblClick && (watched == cmbsem || watched == cmbsem->lineEdit())) {
        cmbsemDblClick();
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear) {
            edtscryearClick();
            return true;
        }
        if (watched == edtfromperiod || watched == edtfromdate) {
            periodBoxClick(true);
            return true;
        }
        if (watched == edttoperiod || watched == edttodate) {
            periodBoxClick(false);
            return true;
        }
    }
    if (watched == cmbsem || watched == cmbsem->lineEdit()) {
        // The semester box is no Yes/No box: only the keys of the screen pass through the frame.
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // F5, Escape and Enter work as screen keys even while the semester box has the focus.
            // Other keys return false and go straight to the box, passing by the frame's filter.
            switch (k->key()) {
            case Qt::Key_F5:
            case Qt::Key_Escape:
            case Qt::Key_Return:
            case Qt::Key_Enter: keyPressEvent(k); return true;
            default: return false;
            }
        }
        return false;
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

// The report number is taken from the context once, at construction: 2 stays 2 and anything else
// becomes 1. A later change of the context therefore does not switch an open screen to the other
// listing halfway.
Tqvqkdedns::Tqvqkdedns(QWidget* parent)
    : ReportFrameScreen(QStringLiteral("qvqkdedns"), QStringLiteral("Current Standard Deductions"), parent), reportno_(ctx().reportno == 2 ? 2 : 1)
{
    // No Excel folder box; the PDF folder is only shown.
    for (QWidget* w : {static_cast<QWidget*>(edtfolder), static_cast<QWidget*>(findChild<QLabel*>(QStringLiteral("lblfolder")))})
        if (w)
            w->hide();
    edtpfolder->removeEventFilter(this);
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblfilename")))
        l->setText(QStringLiteral("Excel File Name"));
    btnexcel->setText(QStringLiteral("Excel"));
    connect(cmbnewpage, &QComboBox::currentTextChanged, this, [this] { settleYesNo(cmbnewpage); });
}

QString Tqvqkdedns::fileTitle() const
{
    return reportno_ == 2 ? QStringLiteral("Current Comp Std Dedns") : QStringLiteral("Current Std Dedns");
}

StdDednOptions Tqvqkdedns::dednOptions() const
{
    StdDednOptions o;
    o.reportno = reportno_;
    o.ranges = frameOptions();
    o.newPage = cmbnewpage->currentText() == kYes;
    return o;
}

// Asks the question itself, because its wording depends on the output: E is the spreadsheet, F the
// PDF and anything else the preview. A refusal leaves sent false, so the caller sees the same
// result as for a report that was not sent.
bool Tqvqkdedns::runReport()
{
    Context& c = ctx();
    // Copied at the start so that the question and the closing rule at the end go by the same
    // output, whatever happens to the context during the run.
    const QString mode = c.printmode;
    const QString ask = mode == QLatin1String("E") ? QStringLiteral("Are you sure you want to create this Excel File?")
                        : mode == QLatin1String("F") ? kPdfQuestion
                                                     : kPreviewQuestion;
    bool sent = false;
    if (dialogs().confirm(ask)) {
        settleYesNo(cmbnewpage);
        sent = stdDednReport(dednOptions());
    }
    // A preview or a PDF closes the screen, whatever the answer; the spreadsheet leaves it open.
    if (mode != QLatin1String("E"))
        btnexit->click();
    return sent;
}

void Tqvqkdedns::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10 || e->key() == Qt::Key_F8) {
        e->accept();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

// The frame's pay point and employee ranges and its page change are switched off, since this
// report takes just a year and the US$ choice.
Tqvqcototgn::Tqvqcototgn(QWidget* parent)
    : ReportFrameScreen(QStringLiteral("qvqcototgn"), QStringLiteral("Control Totals Bfwd / Cfwd Totals"), parent)
{
    pptRangeShown = false;
    employeeRangeShown = false;
    cmbnewpage->hide();
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblnewpage")))
        l->hide();
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblfilename")))
        l->setText(QStringLiteral("Excel File Name"));
    btnexcel->setText(QStringLiteral("Create &Excel File"));
    edtscryear = makeEdit(this, "edtscryear", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    dbgcodate = makeGrid(this, "dbgcodate", {QStringLiteral("Period"), QStringLiteral("Pay Date")}, kCellGrid);
    dbgcodate->setToolTip(QStringLiteral("Click on Pay Period Date you want to change"));
    lblnostra = makeLabel(this, "lblnostra", QStringLiteral("US$ Amounts"));
    // yesNoBox brings its own label, which is hidden; lblnostra stands in the grid instead, where
    // yearSetUp can show and hide it together with the box.
    cmbnostra = yesNoBox(QStringLiteral("cmbnostra"), QStringLiteral("lblnostra2"), QString(), kNo);
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblnostra2")))
        l->hide();
    auto* grid = new QGridLayout;
    grid->addWidget(makeLabel(this, "lblscryear", QStringLiteral("Tax Year")), 0, 0);
    grid->addWidget(edtscryear, 0, 1);
    grid->addWidget(makeLabel(this, "lblpaydate", QStringLiteral("Current Pay Date")), 1, 0);
    grid->addWidget(edtpaydate, 1, 1);
    grid->addWidget(lblnostra, 2, 0);
    grid->addWidget(cmbnostra, 2, 1);
    grid->addWidget(dbgcodate, 3, 0, 1, 2);
    options->addLayout(grid, optionRows++, 0, 1, 2);
    edtscryear->installEventFilter(this);
    // Connected after the box has its first value, so building the form does not already build a
    // file name.
    connect(cmbnostra, &QComboBox::currentTextChanged, this, [this] { cmbnostraChange(); });
}

// The year box must be filled before yearSetUp, which reads the year back from the box and not
// from the context.
void Tqvqcototgn::activateOptions()
{
    Context& c = ctx();
    edtpaydate->setText(c.c2paydate);
    edtscryear->setText(QString::number(c.viewyear));
    yearSetUp();
}

// Prepares the screen for the year in the year box: runs the shared set-up, decides whether the
// US$ choice applies, lists the year's pay days and rebuilds the file name. The box is the input,
// so a caller with a new year has to write it there first; text that is no number would count as
// year 0.
void Tqvqcototgn::yearSetUp()
{
    Context& c = ctx();
    c.viewyear = edtscryear->text().toInt();
    {
        // No semester label or box on this screen, hence the two nulls.
        const YearBoxes boxes(edtscryear, nullptr, nullptr);
        a137thisyrlastyr();
    }
    // Written back because the set-up works on viewyear in the context and the box has to show
    // what came out.
    edtscryear->setText(QString::number(c.viewyear));
    a312storenstusage();
    c.callmode = QStringLiteral("C");
    const QString mode = c.periodmode.trimmed();
    // The US$ choice appears when the period mode is neither N nor A, or when it differs from
    // p7flag122. Mode N with flag N gives no choice, mode N with flag A gives one, and a mode such
    // as B gives one whatever the flag says.
    const bool both = (mode != QLatin1String("N") && mode != QLatin1String("A")) || mode != c.p7flag122.trimmed();
    {
        // With live signals cmbnostraChange would run in the middle of the set-up and build the
        // file name before the box's visibility, which the title depends on, is settled.
        const QSignalBlocker b(cmbnostra);
        cmbnostra->setCurrentText(both ? kYes : kNo);
    }
    cmbnostra->setVisible(both);
    lblnostra->setVisible(both);
    // Shown again for each year, since an earlier No in the US$ box may have hidden it.
    imgexcel->setVisible(true);
    // The viewed year's calendar.
    dbgcodate->setRowCount(0);
    // The index is the period number, so the list starts at 1. Periods without a pay day are left
    // out, which means a row number is not a period number; the period is kept in column 0
    // instead.
    for (int p = 1; p < int(c.periodpayday.size()); ++p) {
        const QString payday = c.periodpayday[size_t(p)];
        if (payday.isEmpty())
            continue;
        const int row = dbgcodate->rowCount();
        dbgcodate->insertRow(row);
        dbgcodate->setItem(row, 0, new QTableWidgetItem(QString::number(p)));
        dbgcodate->setItem(row, 1, new QTableWidgetItem(payday));
    }
    buildFileName();
}

QString Tqvqcototgn::fileTitle() const
{
    // The US$ suffix needs the box to be shown as well as set to Yes, so a hidden box does not
    // mark the name.
    return QStringLiteral(" YTD Bfwd - Cfwd") + (!cmbnostra->isHidden() && cmbnostra->currentText() == kYes ? QStringLiteral(" US$") : QString());
}

// Settles the text to Yes or No first, because the Excel image and the file title both test for
// the exact Yes. After a change the image shows for Yes and is hidden for No.
void Tqvqcototgn::cmbnostraChange()
{
    settleYesNo(cmbnostra);
    imgexcel->setVisible(cmbnostra->currentText() == kYes);
    buildFileName();
}

// Lets the operator choose another year in the period range dialog, with kindletter G to tell it
// what is being asked for. Without an installed dialog the year stays as it is.
void Tqvqcototgn::edtscryearClick()
{
    Context& c = ctx();
    c.kindletter = QStringLiteral("G");
    if (!rangeDialogs().showperiodrange) {
        dialogs().message(QStringLiteral("The range dialog is not available"));
        return;
    }
    rangeDialogs().showperiodrange();
    // This copy has to come before yearSetUp: that method takes the year from the box and would
    // otherwise put the old year back into the context.
    edtscryear->setText(QString::number(c.viewyear));
    yearSetUp();
}

// An empty question lets the spreadsheet start without asking; the other outputs keep the frame's
// question.
QString Tqvqcototgn::question(const QString& printmode) const
{
    return printmode == QLatin1String("E") ? QString() : ReportFrameScreen::question(printmode);
}

bool Tqvqcototgn::runReport()
{
    const QString mode = ctx().printmode;
    // The same test as in fileTitle, so the amounts in the report agree with the US$ mark in its
    // name.
    const bool usd = !cmbnostra->isHidden() && cmbnostra->currentText() == kYes;
    const bool sent = bfcfReport(ctx().viewyear, usd);
    // The comma-separated file closes the screen.
    if (mode == QLatin1String("E"))
        btnexit->click();
    return sent;
}

void Tqvqcototgn::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10 || e->key() == Qt::Key_F8) {
        e->accept();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

bool Tqvqcototgn::eventFilter(QObject* watched, QEvent* e)
{
    if (edtscryear && watched == edtscryear && e->type() == QEvent::MouseButtonPress) {
        edtscryearClick();
        return true;
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

namespace {

// The company and the state of the pay year in read-only boxes.
void statusBoxes(QWidget* parent, QGridLayout* g)
{
    const Context& c = ctx();
    // Object names and texts in display order. The captions below are matched by position, so an
    // entry added or moved here must be added or moved there too. The company name carries an
    // empty caption, as it continues the company line.
    const std::pair<const char*, QString> boxes[] = {{"edtcompany", c.c2comp},
                                                     {"edtcompanyname", c.c2name},
                                                     {"edttaxyear", QString::number(c.c2taxyear)},
                                                     {"edtupdates", QString::number(c.yearupdates)},
                                                     {"edtperiod", QString::number(c.c2period)},
                                                     {"edtpdaysleft", QString::number(c.c2pdaysleft)}};
    const char* const captions[] = {"Company", "", "Tax Year", "Updates This Year", "Pay Period", "Pay Days Left"};
    int i = 0;
    for (const auto& [name, text] : boxes) {
        QLineEdit* e = makeEdit(parent, QString::fromLatin1(name), true);
        e->setText(text);
        // The label takes the box's name with the first three letters swapped: edtcompany gives
        // company after mid(3), and so lblcompany.
        g->addWidget(makeLabel(parent, QStringLiteral("lbl") + QString::fromLatin1(name).mid(3), QString::fromLatin1(captions[i])), i, 0);
        g->addWidget(e, i, 1);
        // The counter is both the caption index and the grid row. Six boxes fill rows 0 to 5,
        // which is why the dialogs using this function go on at row 6.
        ++i;
    }
}

} // namespace

Tqvqpayment::Tqvqpayment(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvqpayment"));
    setWindowTitle(QStringLiteral("Payment Schedule"));
    // Runs before statusBoxes, which copies values out of the context once and does not follow
    // later changes.
    a003startup();
    auto* g = new QGridLayout(this);
    statusBoxes(this, g);
    QLineEdit* pay = makeEdit(this, "edtpaydate", true);
    pay->setText(ctx().c2paydate);
    g->addWidget(makeLabel(this, "lblpaydate", QStringLiteral("Pay Date")), 6, 0);
    g->addWidget(pay, 6, 1);
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnprint = makeButton(this, "btnprint", QStringLiteral("&Print (F8)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    g->addWidget(btnpreview, 7, 0);
    g->addWidget(btnprint, 7, 1);
    g->addWidget(btnexit, 7, 2);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvqpayment::btnpreviewClick);
    connect(btnprint, &QPushButton::clicked, this, &Tqvqpayment::btnprintClick);
    connect(btnexit, &QPushButton::clicked, this, &QDialog::close);
}

// Both outputs use paymentSchedule, with false for the preview and true for the printer. The
// dialog closes afterwards without looking at a result.
void Tqvqpayment::btnpreviewClick()
{
    paymentSchedule(false);
    btnexit->click();
}

void Tqvqpayment::btnprintClick()
{
    paymentSchedule(true);
    btnexit->click();
}

// The keys click the buttons instead of calling the handlers, so a disabled button also disables
// its key. Enter moves to the next field; passed on to QDialog it would press the default button.
void Tqvqpayment::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_F8: btnprint->click(); return;
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// Opens on the current tax year and its latest period. The order matters: the years go into the
// context before a139checkdate, the end period is settled before the period list is made from it,
// and the company folder is set up before the output path is put together.
Tqvqcototp::Tqvqcototp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvqcototp"));
    setWindowTitle(QStringLiteral("Pay Point Costs"));
    Context& c = ctx();
    a003startup();
    auto* g = new QGridLayout(this);
    statusBoxes(this, g);
    c.viewyear = c.c2taxyear;
    c.workyear = c.viewyear;
    a139checkdate();
    // The current tax year is offered up to its current period, another year up to its number of
    // updates.
    c.toperiod = c.viewyear == c.c2taxyear ? c.c2period : c.yearupdates;
    edtpaydate = makeEdit(this, "edtpaydate", true);
    edtpaydate->setText(c.c2paydate);
    QStringList periods;
    for (int p = 1; p <= c.toperiod; ++p)
        periods << QString::number(p);
    cmbperiod = makeCombo(this, "cmbperiod", periods, {.visibleItems = 25, .current = QString::number(c.toperiod)});
    dbgcodate = makeGrid(this, "dbgcodate", {QStringLiteral("Period"), QStringLiteral("Pay Date")}, kCellGrid);
    for (int p = 1; p < int(c.periodpayday.size()); ++p) {
        if (c.periodpayday[size_t(p)].isEmpty())
            continue;
        const int row = dbgcodate->rowCount();
        dbgcodate->insertRow(row);
        dbgcodate->setItem(row, 0, new QTableWidgetItem(QString::number(p)));
        dbgcodate->setItem(row, 1, new QTableWidgetItem(c.periodpayday[size_t(p)]));
    }
    // A click in the calendar selects that period in the box. The number is read from column 0,
    // because periods without a pay day have no row and the row index would be off.
    connect(dbgcodate, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (QTableWidgetItem* it = dbgcodate->item(row, 0))
            cmbperiod->setCurrentText(it->text());
    });
    cmbnewpage = makeCombo(this, "cmbnewpage", {kYes, kNo}, {.editable = true, .current = kYes});
    // Any text other than Yes or No becomes No. Setting it fires the signal once more, but the
    // second pass finds a valid text and ends there.
    connect(cmbnewpage, &QComboBox::currentTextChanged, this, [this] {
        if (cmbnewpage->currentText() != kYes && cmbnewpage->currentText() != kNo)
            cmbnewpage->setCurrentText(kNo);
    });
    b58companyfolder();
    edtdirectto = makeEdit(this, "edtdirectto", true);
    edtdirectto->setText(c.csvfolder);
    edtdirectto->setToolTip(QStringLiteral("Click here to choose the Directory"));
    edtdirectto->installEventFilter(this);
    edtfilename = makeEdit(this, "edtfilename", true);
    vars().outfilename = kPptCostFile;
    // The full path goes into the shared variables and into the box; btnexcelClick later takes it
    // back from the box.
    vars().outfilepath = joinPath(c.csvfolder, kPptCostFile);
    edtfilename->setText(vars().outfilepath);
    // Row counter after the six status rows. The second widget of a pair moves it on, so a label
    // and its box share a row.
    int r = 6;
    g->addWidget(makeLabel(this, "lblpaydate", QStringLiteral("Pay Date")), r, 0);
    g->addWidget(edtpaydate, r++, 1);
    g->addWidget(makeLabel(this, "lblperiod", QStringLiteral("Pay Period")), r, 0);
    g->addWidget(cmbperiod, r++, 1);
    g->addWidget(dbgcodate, r++, 0, 1, 2);
    g->addWidget(makeLabel(this, "lblnewpage", QStringLiteral("Change Page for New Pay Point")), r, 0);
    g->addWidget(cmbnewpage, r++, 1);
    g->addWidget(makeLabel(this, "lbldirectto", QStringLiteral("Directory")), r, 0);
    g->addWidget(edtdirectto, r++, 1);
    g->addWidget(makeLabel(this, "lblfilename", QStringLiteral("Excel File Name")), r, 0);
    g->addWidget(edtfilename, r++, 1);
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Create &Excel File"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    g->addWidget(btnpreview, r, 0);
    g->addWidget(btnexcel, r, 1);
    g->addWidget(btnexit, r, 2);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvqcototp::btnpreviewClick);
    connect(btnexcel, &QPushButton::clicked, this, &Tqvqcototp::btnexcelClick);
    connect(btnexit, &QPushButton::clicked, this, &QDialog::close);
}

// Starts the preview by itself the first time the dialog is shown. Show events can come again, for
// instance after the window was hidden, and shownOnce_ keeps those from starting another run.
void Tqvqcototp::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        // The screen opens on the preview of the chosen period.
        QMetaObject::invokeMethod(btnpreview, &QPushButton::click, Qt::QueuedConnection);
    }
}

// Rebuilds name, path and box after the folder dialog, so all three follow csvfolder. With no
// dialog installed the folder stays the same and the values are merely written again.
void Tqvqcototp::directtoClick()
{
    Context& c = ctx();
    if (rangeDialogs().showexfolder)
        rangeDialogs().showexfolder();
    edtdirectto->setText(c.csvfolder);
    vars().outfilename = kPptCostFile;
    vars().outfilepath = joinPath(c.csvfolder, kPptCostFile);
    edtfilename->setText(vars().outfilepath);
}

// The gate before both outputs. It refuses the current period of the current year while p7flag87
// is N, and otherwise puts the chosen period into the context for the report. With current period
// 7, choosing 7 is then refused while 6 goes through. A refusal happens before the context is
// touched.
bool Tqvqcototp::periodReady()
{
    Context& c = ctx();
    const int period = cmbperiod->currentText().toInt();
    if (c.viewyear == c.c2taxyear && period == c.c2period && c.p7flag87.trimmed() == QLatin1String("N")) {
        dialogs().message(QStringLiteral("Please run Pay Generation first"));
        cmbperiod->setFocus();
        return false;
    }
    c.viewperiod = period;
    // A period outside the calendar or without a pay day leaves the present pay date alone.
    c.workyear = c.viewyear;
    // The chosen period's pay day becomes the program's pay date until the next reload.
    if (period >= 0 && period < int(c.periodpayday.size()) && !c.periodpayday[size_t(period)].isEmpty())
        c.c2paydate = c.periodpayday[size_t(period)];
    edtpaydate->setText(c.c2paydate);
    return true;
}

// The print mode is set after the gate, so a refused period leaves the former mode in the context
// and the dialog open for another choice.
void Tqvqcototp::btnpreviewClick()
{
    if (!periodReady())
        return;
    Context& c = ctx();
    c.printmode = QStringLiteral("P");
    pptCostReport(c.viewyear, c.viewperiod, c.c2paydate, cmbnewpage->currentText() == kYes);
    btnexit->click();
}

void Tqvqcototp::btnexcelClick()
{
    if (!periodReady())
        return;
    Context& c = ctx();
    c.printmode = QStringLiteral("E");
    // The path shown to the operator is the one used, even if another screen has changed the
    // shared variable since.
    vars().outfilepath = edtfilename->text();
    // No page change for the spreadsheet, whatever the box says.
    pptCostReport(c.viewyear, c.viewperiod, c.c2paydate, false);
    btnexit->click();
}

bool Tqvqcototp::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edtdirectto && e->type() == QEvent::MouseButtonPress) {
        directtoClick();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void Tqvqcototp::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// One class serves both listings. The flag picks the object name and title here and goes along to
// the report in controlOptions; the rest of the screen is common to both.
ControlByPeriodScreen::ControlByPeriodScreen(bool deductions, QWidget* parent)
    : ReportFrameScreen(deductions ? QStringLiteral("qvqgdcontrol") : QStringLiteral("qvqgcontrol"),
                        deductions ? QStringLiteral("Control Total Deductions by Period") : QStringLiteral("Control Total Allowances by Period"), parent),
      deductions_(deductions)
{
    employeeRangeShown = false;
    // Preview only: no files.
    for (QWidget* w : {static_cast<QWidget*>(imgpdf), static_cast<QWidget*>(imgexcel), static_cast<QWidget*>(edtfilename),
                       static_cast<QWidget*>(edtfolder), static_cast<QWidget*>(edtpfolder),
                       static_cast<QWidget*>(findChild<QLabel*>(QStringLiteral("lblfilename"))),
                       static_cast<QWidget*>(findChild<QLabel*>(QStringLiteral("lblfolder"))),
                       static_cast<QWidget*>(findChild<QLabel*>(QStringLiteral("lblpfolder")))})
        if (w)
            w->hide();
    edtscryear = makeEdit(this, "edtscryear", true);
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edttodate = makeEdit(this, "edttodate", true);
    auto* periods = new QGridLayout;
    periods->addWidget(makeLabel(this, "lblscryear", QStringLiteral("Year to View")), 0, 0);
    periods->addWidget(edtscryear, 0, 1);
    periods->addWidget(makeLabel(this, "lblfromperiod", QStringLiteral("Pay Period From")), 1, 0);
    periods->addWidget(edtfromperiod, 1, 1);
    periods->addWidget(edtfromdate, 1, 2);
    periods->addWidget(makeLabel(this, "lbltoperiod", QStringLiteral("Pay Period To")), 2, 0);
    periods->addWidget(edttoperiod, 2, 1);
    periods->addWidget(edttodate, 2, 2);
    options->addLayout(periods, optionRows++, 0, 1, 2);
    connect(cmbnewpage, &QComboBox::currentTextChanged, this, [this] { settleYesNo(cmbnewpage); });
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtfromdate),
                       static_cast<QWidget*>(edttoperiod), static_cast<QWidget*>(edttodate)})
        w->installEventFilter(this);
}

// The range is checked after a139checkdate and against the updates of the year, with at least 1 as
// the last period. With 5 updates, 2 to 4 is kept and 2 to 8 becomes 1 to 5. A start of 0 is
// replaced here as well.
void ControlByPeriodScreen::activateOptions()
{
    Context& c = ctx();
    cmbnewpage->setCurrentText(kNo);
    c.callmode = QStringLiteral("P");
    a139checkdate();
    const int last = std::max(1, c.yearupdates);
    if (c.toperiod < 1 || c.toperiod > last || c.fromperiod < 1 || c.fromperiod > c.toperiod) {
        c.fromperiod = 1;
        c.toperiod = last;
    }
    showPeriods();
}

void ControlByPeriodScreen::showPeriods()
{
    const Context& c = ctx();
    edtscryear->setText(QString::number(c.viewyear));
    // The frame's tax year box follows the viewed year too, so the two year boxes on the screen
    // agree.
    edttaxyear->setText(QString::number(c.viewyear));
    LineEditField from(edtfromperiod), to(edttoperiod), fromdate(edtfromdate), todate(edttodate);
    RangeDisplay d;
    d.showedit1.text = &from;
    d.showedit2.text = &to;
    d.showedit3.text = &fromdate;
    d.showedit4.text = &todate;
    n160newrange(d);
}

// After the year change the boxes are redrawn with the range as n25chgyear leaves it in the
// context.
void ControlByPeriodScreen::edtscryearClick()
{
    LineEditField sender(edtscryear);
    n25chgyear(sender);
    showPeriods();
}

// kindletter names the clicked end before the dialog opens. If no dialog is installed, the boxes
// are redrawn unchanged and without a message.
void ControlByPeriodScreen::periodBoxClick(bool from)
{
    Context& c = ctx();
    c.kindletter = from ? QStringLiteral("F") : QStringLiteral("T");
    if (rangeDialogs().showperiodrange)
        rangeDialogs().showperiodrange();
    showPeriods();
}

ControlByPeriodOptions ControlByPeriodScreen::controlOptions() const
{
    const Context& c = ctx();
    ControlByPeriodOptions o;
    o.deductions = deductions_;
    // The viewed year is the one listed and headed.
    o.year = c.viewyear;
    o.fromperiod = c.fromperiod;
    o.toperiod = c.toperiod;
    // The pay point range comes straight from the context and not through frameOptions; this
    // screen has no employee range to pass on.
    o.fromppt = c.fromppt;
    o.toppt = c.toppt;
    o.newPage = cmbnewpage->currentText() == kYes;
    return o;
}

// Refuses a year without updates, then runs the preview and shows its counts. The number of
// written records is put in the place of the marked ones. The screen stays open afterwards with
// the focus on the exit button.
bool ControlByPeriodScreen::runReport()
{
    Context& c = ctx();
    if (c.yearupdates == 0) {
        dialogs().message(kNoPayUpdatesThisYear);
        // The empty range shows as 0 to 0. It does not last, since activateOptions replaces a
        // start below 1.
        c.fromperiod = c.toperiod = 0;
        showPeriods();
        return false;
    }
    settleYesNo(cmbnewpage);
    ControlByPeriodResult r;
    const bool ok = controlByPeriodPreview(controlOptions(), r, &runprogress);
    FrameCounts n;
    n.read = r.read;
    n.marked = r.written;
    showCounts(n);
    btnexit->setFocus();
    return ok;
}

void ControlByPeriodScreen::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10 || e->key() == Qt::Key_F8) {
        e->accept();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

bool ControlByPeriodScreen::eventFilter(QObject* watched, QEvent* e)
{
    // edttodate is the last of the five boxes to be made, so it stands for all of them being
    // there.
    if (edttodate && e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear) {
            edtscryearClick();
            return true;
        }
        if (watched == edtfromperiod || watched == edtfromdate) {
            periodBoxClick(true);
            return true;
        }
        if (watched == edttoperiod || watched == edttodate) {
            periodBoxClick(false);
            return true;
        }
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

// Shows the company's cash analysis for the current year and period in a single grid row. The flag
// selects the object name and the set of denomination captions, and is kept for the preview.
Tqvcash::Tqvcash(QWidget* parent, bool pula) : QDialog(parent), pula_(pula)
{
    setObjectName(pula ? QStringLiteral("qvcashbots") : QStringLiteral("qvcash"));
    setWindowTitle(QStringLiteral("Cash Analysis for Company"));
    a003startup();
    auto* g = new QGridLayout(this);
    statusBoxes(this, g);
    QStringList heads;
    // Seven captions, each followed by a Value column, make columns 0 to 13; Other is column 14.
    for (int i = 0; i < 7; ++i)
        heads << QString::fromLatin1(pula ? kPulaCaptions[i] : kCashCaptions[i]) << QStringLiteral("Value");
    heads << QStringLiteral("Other");
    QTableWidget* grid = makeGrid(this, "dbgcash", heads, kCellGrid);
    auto rows = companyCashRows(ctx().c2taxyear, ctx().c2period);
    // A row alone is not enough, as its total can be without a value. In that case the grid keeps
    // its headings and stays empty.
    if (rows->count() > 0 && rows->at(0, QStringLiteral("total")).isValid()) {
        grid->insertRow(0);
        for (int i = 1; i <= 7; ++i) {
            // The fields are numbered from 1 and take two columns each: for i = 3, count3 goes to
            // column 4 and value3 to column 5.
            grid->setItem(0, 2 * (i - 1), new QTableWidgetItem(rows->at(0, QStringLiteral("count%1").arg(i)).toString()));
            grid->setItem(0, 2 * (i - 1) + 1, new QTableWidgetItem(rows->at(0, QStringLiteral("value%1").arg(i)).toString()));
        }
        grid->setItem(0, 14, new QTableWidgetItem(rows->at(0, QStringLiteral("other")).toString()));
    }
    g->addWidget(grid, 6, 0, 1, 3);
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnprint = makeButton(this, "btnprint", QStringLiteral("&Print (F8)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    g->addWidget(btnpreview, 7, 0);
    g->addWidget(btnprint, 7, 1);
    g->addWidget(btnexit, 7, 2);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvcash::btnpreviewClick);
    connect(btnexit, &QPushButton::clicked, this, &QDialog::close);
}

void Tqvcash::btnpreviewClick()
{
    companyCashPreview(pula_);
    btnexit->click();
}

void Tqvcash::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_F8: btnprint->click(); return;
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// Builds the early payment choice, the spreadsheet name and folder, and the buttons. The title
// goes into the context just before fileName, which makes both the shown name and the output path
// from it.
Tqvqcoinage::Tqvqcoinage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvqcoinage"));
    setWindowTitle(QStringLiteral("Coinage Analysis by Pay Point"));
    Context& c = ctx();
    a003startup();
    auto* g = new QGridLayout(this);
    statusBoxes(this, g);
    cmbearly = makeCombo(this, "cmbearly",
                         {QStringLiteral("Already Paid Early"), QStringLiteral("Print Early Paid Only"), QStringLiteral("Staff Not Paid Yet")},
                         {.editable = true, .current = QStringLiteral("Staff Not Paid Yet"),
                          .hint = QStringLiteral("This option allows you to print Early Paid employees")});
    connect(cmbearly, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // earlyMode gives N for the Staff Not Paid Yet choice. A text that leads to N but reads
        // differently is replaced by that caption, so the box shows what the report will do. The
        // blocked signal keeps this from calling itself.
        if (earlyMode(t) == QLatin1String("N") && t != QLatin1String("Staff Not Paid Yet")) {
            const QSignalBlocker b(cmbearly);
            cmbearly->setCurrentText(QStringLiteral("Staff Not Paid Yet"));
        }
    });
    // The filter sits on the box and on its line edit, since either can receive the double click
    // or the key.
    cmbearly->installEventFilter(this);
    cmbearly->lineEdit()->installEventFilter(this);
    b58companyfolder();
    edtfilename = makeEdit(this, "edtfilename", true);
    edtfilename->setToolTip(QStringLiteral("Click here if you want to Change the Folder for the Excel File"));
    edtfilename->installEventFilter(this);
    edtfolder = makeEdit(this, "edtfolder", true);
    g->addWidget(makeLabel(this, "lblearly", QStringLiteral("Print All / Early Paid")), 6, 0);
    g->addWidget(cmbearly, 6, 1);
    g->addWidget(makeLabel(this, "lblfilename", QStringLiteral("Excel File Name")), 7, 0);
    g->addWidget(edtfilename, 7, 1);
    g->addWidget(makeLabel(this, "lblfolder", QStringLiteral("Excel Folder")), 8, 0);
    g->addWidget(edtfolder, 8, 1);
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Excel  (F8)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    g->addWidget(btnpreview, 9, 0);
    g->addWidget(btnexcel, 9, 1);
    g->addWidget(btnexit, 9, 2);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvqcoinage::btnpreviewClick);
    connect(btnexcel, &QPushButton::clicked, this, &Tqvqcoinage::btnexcelClick);
    connect(btnexit, &QPushButton::clicked, this, &QDialog::close);
    c.outfiletitle = QStringLiteral("Cash by Pay Point");
    fileName();
}

// The box shows the bare title while the shared variables get the full name: with the extension
// csv, Cash by Pay Point becomes Cash by Pay Point.csv, joined to csvfolder. Must run again after
// a change of the title, the extension or the folder.
void Tqvqcoinage::fileName()
{
    Context& c = ctx();
    edtfilename->setText(c.outfiletitle);
    vars().outfilename = c.outfiletitle + QLatin1Char('.') + c.outfileext;
    vars().outfilepath = joinPath(c.csvfolder, vars().outfilename);
    edtfolder->setText(c.csvfolder);
}

// n200chgfolder works with the folder box, although the click is on the file name box. fileName
// then rebuilds the path from the folder in the context.
void Tqvqcoinage::edtfilenameClick()
{
    LineEditField sender(edtfolder);
    n200chgfolder(sender);
    fileName();
}

// Steps through the three choices: Staff Not Paid Yet, Print Early Paid Only, Already Paid Early,
// and back to the first. An unknown text also goes to the first.
void Tqvqcoinage::cmbearlyDblClick()
{
    const QString t = cmbearly->currentText();
    cmbearly->setCurrentText(t == QLatin1String("Staff Not Paid Yet")      ? QStringLiteral("Print Early Paid Only")
                             : t == QLatin1String("Print Early Paid Only") ? QStringLiteral("Already Paid Early")
                                                                           : QStringLiteral("Staff Not Paid Yet"));
}

void Tqvqcoinage::btnpreviewClick()
{
    ctx().printmode = QStringLiteral("P");
    coinageReport(cmbearly->currentText());
    btnexit->click();
}

void Tqvqcoinage::btnexcelClick()
{
    ctx().printmode = QStringLiteral("E");
    // The output variables are shared with other screens, so name and path are set afresh right
    // before the run.
    fileName();
    coinageReport(cmbearly->currentText());
    btnexit->click();
}

void Tqvqcoinage::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_F8: btnexcel->click(); return;
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool Tqvqcoinage::eventFilter(QObject* watched, QEvent* e)
{
    if (!btnexit)
        return QDialog::eventFilter(watched, e);
    if (e->type() == QEvent::MouseButtonDblClick && (watched == cmbearly || watched == cmbearly->lineEdit())) {
        cmbearlyDblClick();
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress && watched == edtfilename) {
        edtfilenameClick();
        return true;
    }
    if (e->type() == QEvent::KeyPress && (watched == cmbearly || watched == cmbearly->lineEdit())) {
        auto* k = static_cast<QKeyEvent*>(e);
        // These three work as screen keys while the early payment box has the focus; other keys
        // are left to the box.
        if (k->key() == Qt::Key_F5 || k->key() == Qt::Key_F8 || k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// One class for four listings, told apart by kind_. The kind fixes the name, the title and which
// parts of the frame remain. Salary covers two reports, chosen by the context's report number: 2
// for tax free usage, anything else for basic salary.
SeldomListingScreen::SeldomListingScreen(Kind kind, QWidget* parent)
    : ReportFrameScreen(kind == Kind::Rounding      ? QStringLiteral("qvqkrounding")
                        : kind == Kind::ShortTime   ? QStringLiteral("qvqkstime")
                        : kind == Kind::Salary      ? QStringLiteral("qvqksalary")
                                                    : QStringLiteral("qvqcnegbf"),
                        kind == Kind::Rounding      ? QStringLiteral("Current Rounding Deductions")
                        : kind == Kind::ShortTime   ? QStringLiteral("Current Short Time")
                        : kind == Kind::Salary      ? (ctx().reportno == 2 ? QStringLiteral("Tax Free Usage") : QStringLiteral("Basic Salary"))
                                                    : QStringLiteral("Negative Pay "),
                        parent),
      kind_(kind), reportno_(ctx().reportno == 2 ? 2 : 1)
{
    // Just these two kinds pass the frame's ranges to their reports in runReport; the other two
    // take none, so the range boxes are not offered.
    const bool ranges = kind == Kind::Rounding || kind == Kind::Salary;
    pptRangeShown = ranges;
    employeeRangeShown = ranges;
    // Hides a widget by its object name; a name that is not on the form is passed over.
    auto hide = [this](const char* name) {
        if (QWidget* w = findChild<QWidget*>(QLatin1String(name)))
            w->hide();
    };
    if (kind != Kind::Rounding) {
        hide("edtfolder");
        hide("lblfolder");
        imgexcel->setVisible(kind != Kind::NegativePay);
    }
    if (kind == Kind::Salary) {
        for (const char* n : {"edtfilename", "lblfilename", "edtpfolder", "lblpfolder"})
            hide(n);
    }
    if (kind == Kind::NegativePay) {
        hide("cmbnewpage");
        hide("lblnewpage");
        if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblfilename")))
            l->setText(QStringLiteral("PDF File Name"));
        // Made for negative pay alone. Code shared by the kinds must test the pointer first, as
        // activateOptions does.
        cmbabsent = yesNoBox(QStringLiteral("cmbabsent"), QStringLiteral("lblabsent"), QStringLiteral("Include Absent Staff"), kNo);
        connect(cmbabsent, &QComboBox::currentTextChanged, this, [this] { settleYesNo(cmbabsent); });
    }
    connect(cmbnewpage, &QComboBox::currentTextChanged, this, [this] { settleYesNo(cmbnewpage); });
}

void SeldomListingScreen::activateOptions()
{
    Context& c = ctx();
    if (kind_ == Kind::Salary) {
        // Read again on activation, because the context may have changed since the constructor;
        // the window title is set again to match.
        reportno_ = c.reportno == 2 ? 2 : 1;
        setWindowTitle(reportno_ == 2 ? QStringLiteral("Tax Free Usage") : QStringLiteral("Basic Salary"));
    }
    cmbnewpage->setCurrentText(kNo);
    if (cmbabsent)
        cmbabsent->setCurrentText(kNo);
    if (kind_ == Kind::NegativePay) {
        c.outfileext = QStringLiteral("pdf");
        // The period is part of this kind's file title, so it is set before the name is built.
        c.toperiod = c.c2period;
    }
}

QString SeldomListingScreen::fileTitle() const
{
    const Context& c = ctx();
    switch (kind_) {
    case Kind::Rounding: return QStringLiteral("RoundBf");
    case Kind::ShortTime: return QStringLiteral("Current Short Time ");
    case Kind::Salary: return reportno_ == 2 ? QStringLiteral("Tax Free Bonus") : QStringLiteral("Current Salary ");
    // Period 5 of 2024 gives Negative Pay Period 5-2024.
    case Kind::NegativePay: return QStringLiteral("Negative Pay Period ") + QString::number(c.toperiod) + QLatin1Char('-') + QString::number(c.viewyear);
    }
    return {};
}

// The rounding and negative-pay names stand right after the company code.
void SeldomListingScreen::fileName()
{
    // The other two kinds keep the name the frame gives them.
    if (kind_ != Kind::Rounding && kind_ != Kind::NegativePay)
        return;
    Context& c = ctx();
    // Company 01 with the extension pdf gives 01RoundBf.pdf, with nothing between code and title.
    vars().outfilename = c.c2comp + fileTitle() + QLatin1Char('.') + c.outfileext;
    vars().outfilepath = joinPath(folderUnderRoot(c.csvfolder), vars().outfilename);
    edtfilename->setText(vars().outfilename);
}

// The name is set after the frame's own show handling, so this one is what stands in the box and
// in the output variables.
void SeldomListingScreen::showEvent(QShowEvent* e)
{
    ReportFrameScreen::showEvent(e);
    fileName();
}

// Picks the question for the kind and output, runs the report if the answer allows it, and decides
// whether the screen closes. The mode is copied first, so the question and the closing rule go by
// the same output.
bool SeldomListingScreen::runReport()
{
    Context& c = ctx();
    const QString mode = c.printmode;
    fileName();
    QString ask;
    if (kind_ == Kind::Salary)
        ask = mode == QLatin1String("F")   ? kPdfQuestion
              : mode == QLatin1String("E") ? QStringLiteral("Are you sure you want to create this Excel File?")
                                           : QStringLiteral("Are you sure you want to Print this Report?");
    else if (kind_ == Kind::NegativePay)
        ask = mode == QLatin1String("F") ? QStringLiteral("Are you sure you want to Create this PDF") : QString();
    else if (kind_ == Kind::ShortTime)
        ask = mode == QLatin1String("F")   ? kPdfQuestion
              : mode == QLatin1String("E") ? QStringLiteral("Are you sure you want to Create this Excel File ")
                                           : kPreviewQuestion;
    else
        ask = mode == QLatin1String("F") ? kPdfQuestion : mode == QLatin1String("E") ? QString() : kPreviewQuestion;
    bool sent = false;
    // An empty question means the run starts at once: the negative pay preview and the rounding
    // spreadsheet. After a refusal nothing is run or counted and sent stays false.
    if (ask.isEmpty() || dialogs().confirm(ask)) {
        settleYesNo(cmbnewpage);
        const bool newPage = cmbnewpage->currentText() == kYes;
        FrameCounts n;
        switch (kind_) {
        case Kind::Rounding: sent = roundingReport(frameOptions(), newPage, n, &runprogress); break;
        case Kind::ShortTime: sent = shortTimeReport(newPage, n, &runprogress); break;
        // salaryReport takes no counter, so for this kind showCounts gets the untouched starting
        // values.
        case Kind::Salary: sent = salaryReport(reportno_, frameOptions(), newPage); break;
        case Kind::NegativePay: sent = negativePayReport(cmbabsent->currentText() == kYes, n, &runprogress); break;
        }
        showCounts(n);
    }
    // Which outputs close the screen: a preview always (the answer aside); the salary and negative
    // pay screens after any output.
    const bool closes = mode == QLatin1String("P") || kind_ == Kind::Salary || kind_ == Kind::NegativePay;
    if (closes)
        btnexit->click();
    return sent;
}

void SeldomListingScreen::keyPressEvent(QKeyEvent* e)
{
    // F8 and F10 end here for all four kinds, so the frame does not see them.
    if (e->key() == Qt::Key_F10 || e->key() == Qt::Key_F8) {
        e->accept();
        // The rounding screen's F10 is its spreadsheet.
        if (kind_ == Kind::Rounding && e->key() == Qt::Key_F10)
            btnexcel->click();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

// Registers a maker under each screen's name; the screen itself is built when its maker is called.
// It has to run before a screen is asked for by name. The new dialog belongs to the parent handed
// in, and with a null parent to whoever called the maker. The overtime screens are registered
// along with these.
void installPayRunCheckScreens()
{
    screens().registerScreen(QStringLiteral("Tqvqkrounding"), [](QWidget* parent) -> QDialog* { return new Tqvqkrounding(parent); });
    screens().registerScreen(QStringLiteral("Tqvqkstime"), [](QWidget* parent) -> QDialog* { return new Tqvqkstime(parent); });
    screens().registerScreen(QStringLiteral("Tqvqksalary"), [](QWidget* parent) -> QDialog* { return new Tqvqksalary(parent); });
    screens().registerScreen(QStringLiteral("Tqvqcnegbf"), [](QWidget* parent) -> QDialog* { return new Tqvqcnegbf(parent); });
    screens().registerScreen(QStringLiteral("Tqvcash"), [](QWidget* parent) -> QDialog* { return new Tqvcash(parent); });
    screens().registerScreen(QStringLiteral("Tqvcashbots"), [](QWidget* parent) -> QDialog* { return new Tqvcashbots(parent); });
    screens().registerScreen(QStringLiteral("Tqvqcoinage"), [](QWidget* parent) -> QDialog* { return new Tqvqcoinage(parent); });
    screens().registerScreen(QStringLiteral("Tqvqgcontrol"), [](QWidget* parent) -> QDialog* { return new Tqvqgcontrol(parent); });
    screens().registerScreen(QStringLiteral("Tqvqgdcontrol"), [](QWidget* parent) -> QDialog* { return new Tqvqgdcontrol(parent); });
    screens().registerScreen(QStringLiteral("Tqvqpayment"), [](QWidget* parent) -> QDialog* { return new Tqvqpayment(parent); });
    screens().registerScreen(QStringLiteral("Tqvqcototp"), [](QWidget* parent) -> QDialog* { return new Tqvqcototp(parent); });
    screens().registerScreen(QStringLiteral("Tqvqcototgn"), [](QWidget* parent) -> QDialog* { return new Tqvqcototgn(parent); });
    screens().registerScreen(QStringLiteral("Tqvqkdedns"), [](QWidget* parent) -> QDialog* { return new Tqvqkdedns(parent); });
    screens().registerScreen(QStringLiteral("Tqvqhtran"), [](QWidget* parent) -> QDialog* { return new Tqvqhtran(parent); });
    installOvertimeScreens();
}

} // namespace qv
