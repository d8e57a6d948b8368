/*
 * One dialog that serves a numbered set of staff corrections, the number being taken from reportno
 * in the context. FormActivate fits the caption, the visible boxes, the year and the period range
 * to the task. btnfixClick packs these into a StaffTask and calls runStaffTask, whose callback
 * fills the employee boxes and notes the row reached, while the progress signal moves the bar and
 * the list. The Excel button writes a list of staff instead and closes the dialog. The key, click
 * and button handlers turn back while runs() is true, so a run is not disturbed or started twice.
 */
#include "screens/repairs/qvfixabsentscr.h"

#include "common/calendar.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/paystate.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "repairs/leavecorrections.h"
#include "repairs/staffcorrections.h"
#include "reports/masterfile/duplicatepmasterlist.h"
#include "reports/masterfile/terminatedstaff.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/repairs/repairscreenparts.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kExcelQuestion = QStringLiteral("Are you sure you want to create this Excel File?");

// The tasks that work on pay periods; for the others the period boxes stay hidden and no pay dates
// are checked.
bool showsRange(int task) { return task == 4 || task == 5 || task == 9 || task == 10; }

} // namespace

Tqvfixabsent::Tqvfixabsent(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvfixabsent"));
    setWindowTitle(QStringLiteral("Change Absent Staff to Terminated"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // A read-only box and its caption in the next row, the caption kept under the box.
    auto shownBox = [&](const char* name, const QString& caption) {
        QLabel* label = nullptr;
        QLineEdit* e = captionedBox(this, grid, row, name, caption, &label);
        // A box without a label gets no entry here, and show() then switches the box alone.
        if (label) labels_[e] = label;
        return e;
    };
    edtcompany = shownBox("edtcompany", QStringLiteral("Company"));
    edtcompanyname = shownBox("edtcompanyname", QString());
    auto* lblcurrent = new QLabel(QStringLiteral("Include Current Year"), this);
    cmbcurrent = makeCombo(this, "cmbcurrent", {QStringLiteral("Yes"), QStringLiteral("No")});
    grid->addWidget(lblcurrent, row, 0);
    grid->addWidget(cmbcurrent, row++, 1);
    labels_[cmbcurrent] = lblcurrent;
    edtfromperiod = shownBox("edtfromperiod", QStringLiteral("Pay Period From"));
    edtfromdate = shownBox("edtfromdate", QString());
    edttoperiod = shownBox("edttoperiod", QStringLiteral("Pay Period To"));
    edttodate = shownBox("edttodate", QString());
    edtscryear = shownBox("edtscryear", QStringLiteral("Year "));
    edtempno = shownBox("edtempno", QStringLiteral("Employee Number"));
    // The employee number is typed by the user; the other boxes made by shownBox only display or
    // react to a click.
    edtempno->setReadOnly(false);
    Edit1 = shownBox("Edit1", QString());
    outer->addLayout(grid);

    auto* progressGrid = new QGridLayout;
    // shownBox holds grid and row by reference, so changing both here sends the boxes that follow
    // into the second grid, starting again at its top row.
    grid = progressGrid;
    row = 0;
    edtstarttime = shownBox("edtstarttime", QStringLiteral("Start Time"));
    edtcurrenttime = shownBox("edtcurrenttime", QStringLiteral("Current Time"));
    edtnumber = shownBox("edtnumber", QStringLiteral("Employee Number"));
    edtname = shownBox("edtname", QString());
    edtread = shownBox("edtread", QStringLiteral("Employees Read"));
    edtempcount = shownBox("edtempcount", QStringLiteral("Total Current Staff"));
    edtwrite = shownBox("edtwrite", QStringLiteral("Employees Terminated"));
    lblwrite = labels_[edtwrite];
    edtchg = shownBox("edtchg", QStringLiteral("Last Employee Changed"));
    edtchgname = shownBox("edtchgname", QString());
    edtfilename = shownBox("edtfilename", QStringLiteral("Excel File Name"));
    edtfolder = shownBox("edtfolder", QStringLiteral("Excel Folder"));
    edtfolder->setToolTip(QStringLiteral("Click here if you want to Change the Folder for the Excel File"));
    outer->addLayout(progressGrid);
    lblwait = placed(outer, makeLabel(this, "lblwait", QStringLiteral("Please wait whilst we fix this")));
    gaugePaygen = placed(outer, makeNamed<QProgressBar>(this, "gaugePaygen"));
    auto grid2 = [&](const char* name, const QStringList& heads) {
        QTableWidget* g = makeGrid(this, name, heads, {.pickRows = false, .oneRow = false, .rowHeads = true});
        g->setVisible(false);
        outer->addWidget(g);
        return g;
    };
    // Both lists have five headings because fillGrids copies five columns of the query, in this
    // order.
    dbgtran = grid2("dbgtran", {"T1NUMBER", "T1YEAR", "T1PERIOD", "T1PAYDATE", "T1LVEPERIODS"});
    dbgytddedn = grid2("dbgytddedn", {"Y2NUMBER", "Y2YEAR", "Per", "Amount", "Y2DEDN"});

    imgexcel = placed(outer, makeButton(this, "imgexcel", QStringLiteral("Excel"),
                                        {.hint = QStringLiteral("Create an Excel CSV File (F8)")}));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Excel  (F8)"));
    // Stays hidden; the visible imgexcel passes its click on to it. click() works on a hidden
    // button as long as it is enabled, and the same holds for imgexit and btnexit below.
    btnexcel->setVisible(false);
    const RunButtons buttons = addRunButtons(this, outer, "btnfix", QString());
    btnfix = buttons.run;
    btnfix->setText(QStringLiteral("Run (F9)"));   // the task's own caption when it is shown
    btnexit = buttons.exit;
    btnexit->setVisible(false);
    imgexit = makeButton(this, "imgexit", QStringLiteral("Exit"), {.hint = QStringLiteral("Exit Screen (Esc)")});
    outer->addWidget(imgexit);

    connect(btnfix, &QPushButton::clicked, this, &Tqvfixabsent::btnfixClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvfixabsent::btnexitClick);
    connect(imgexit, &QPushButton::clicked, btnexit, &QPushButton::click);
    connect(btnexcel, &QPushButton::clicked, this, &Tqvfixabsent::btnexcelClick);
    connect(imgexcel, &QPushButton::clicked, btnexcel, &QPushButton::click);
    connect(edtempno, &QLineEdit::editingFinished, this, &Tqvfixabsent::edtempnoExit);
    connect(cmbcurrent, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (t != QLatin1String("No") && t != QLatin1String("Yes")) cmbcurrent->setCurrentText(QStringLiteral("Yes"));
    });
    // The read-only period and year boxes act as buttons through the filter, which also catches
    // the double click on the combo box.
    for (QWidget* w : std::initializer_list<QWidget*>{edtfromperiod, edttoperiod, edtscryear, cmbcurrent}) w->installEventFilter(this);

    // Hidden until a task or a run shows them.
    for (QWidget* w : std::initializer_list<QWidget*>{cmbcurrent, edtfromperiod, edtfromdate, edttoperiod, edttodate, edtscryear, edtempno, Edit1,
                                                      edtstarttime, edtcurrenttime, edtnumber, edtname, edtread, edtempcount, edtwrite, edtchg,
                                                      edtchgname})
        show(w, false);
    lblwait->setVisible(false);
    gaugePaygen->setVisible(false);
}

// Switches a box together with its caption, so no label is left standing beside an empty place.
// Widgets without a caption in labels_ may be passed too.
void Tqvfixabsent::show(QWidget* w, bool on)
{
    w->setVisible(on);
    auto it = labels_.find(w);
    if (it != labels_.end() && it->second) it->second->setVisible(on);
}

void Tqvfixabsent::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvfixabsent::FormActivate()
{
    Context& c = ctx();
    // Read once at the first show; from here on the screen goes by task_ and not by the context.
    task_ = c.reportno;
    const QString caption = staffTaskCaption(task_);
    setWindowTitle(caption);
    // A task without a caption leaves the button at "Run (F9)".
    if (!caption.isEmpty())
        btnfix->setText(caption);
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    cmbcurrent->setCurrentText(QStringLiteral("No"));
    show(cmbcurrent, task_ == 1);
    // Tasks 8, 9, 10 and 12 offer no list, so the Excel button and the file boxes disappear. F8
    // looks at that button and is switched off with it.
    const bool list = !(task_ == 8 || task_ == 9 || task_ == 10 || task_ == 12);
    for (QWidget* w : std::initializer_list<QWidget*>{imgexcel, edtfilename, edtfolder}) show(w, list);
    a003startup();
    year_ = c.viewyear;
    edtscryear->setText(QString::number(year_));
    from_ = c.fromperiod;
    to_ = c.toperiod;
    if (showsRange(task_)) {
        a139checkdate();
        // Read again because the range to be used is the one the context holds after
        // a139checkdate().
        from_ = c.fromperiod;
        to_ = c.toperiod;
        const int dates = dm().ibquorin.scalar(QStringLiteral("select count(*) from qvcodates where c3comp = ? and c3year = ?"), {c.c2comp, year_}).toInt();
        // A year without pay dates is reported and the range set to 0 to 0, but the screen stays
        // open so that another year can be chosen.
        if (dates == 0) {
            dialogs().message(QStringLiteral("No Pay Dates for the year ") + QString::number(year_));
            from_ = to_ = 0;
        }
        if (task_ == 10) checkYear();
        showRange();
    }
    show(edtscryear, task_ == 10 || task_ == 9);
    show(edtempno, task_ == 9);
    show(Edit1, task_ == 9);
    // The check for duplicate pay-master rows writes its own list; every other task the list of
    // terminated staff.
    file_ = task_ == 11 ? duplicatePmastersFile() : terminatedStaffFile();
    edtfilename->setText(QFileInfo(file_).fileName());
    edtfolder->setText(c.csvfolder);
}

// Task 10 works on one period: a current year without pay updates gives way to the year before.
void Tqvfixabsent::checkYear()
{
    Context& c = ctx();
    // The year comes from the box, so callers must have written it there first.
    year_ = edtscryear->text().trimmed().toInt();
    c.viewyear = year_;
    a236updatesscryear();
    // With tax year 2025 not yet updated and 12 updates in 2024, the year becomes 2024 and the
    // period 12. It goes back one year at most; if that one has no updates either, the period is
    // 0.
    if (c.yearupdates == 0 && year_ == c.c2taxyear) {
        year_ -= 1;
        c.viewyear = year_;
        a236updatesscryear();
        a139checkdate();
        edtscryear->setText(QString::number(year_));
        to_ = c.yearupdates;
    }
    a312storenstusage();
    // Both ends are made equal because the task takes a single period, the end of the range.
    from_ = to_;
}

// The rows tasks 4 and 5 (transactions paying leave periods in advance) and task 10 (the period's
// sundry deductions) work through, listed as the run starts; the run then moves the list's current
// row along (followRun).
void Tqvfixabsent::fillGrids(const StaffTask& t)
{
    // Other tasks get no list; the null pointer makes followRun return at once.
    QTableWidget* g = task_ == 4 || task_ == 5 ? dbgtran : task_ == 10 ? dbgytddedn : nullptr;
    runGrid_ = g;
    // -1 stands for "no row yet", in the run as well as on the screen.
    runRow_ = shownRow_ = -1;
    if (!g) return;
    // The row number reported by the run is used as an index into this list, so the rows have to
    // stand in the order in which the run handles them.
    QSqlQuery q = staffTaskRows(t);
    g->setRowCount(0);
    while (q.next()) {
        const int row = g->rowCount();
        g->insertRow(row);
        for (int i = 0; i < 5; ++i) g->setItem(row, i, new QTableWidgetItem(q.value(i).toString().trimmed()));
    }
    g->setVisible(true);
}

// The list's current row moved to the row the run has reached: called as the run's progress is
// shown (at most every 50 ms), never for each row.
void Tqvfixabsent::followRun()
{
    // Does nothing without a list, before the first row, when the row is already current, or when
    // the run reports a row beyond the end of the list.
    if (!runGrid_ || runRow_ < 0 || runRow_ == shownRow_ || runRow_ >= runGrid_->rowCount()) return;
    shownRow_ = runRow_;
    runGrid_->setCurrentCell(shownRow_, 0);
    runGrid_->scrollToItem(runGrid_->item(shownRow_, 0));
}

void Tqvfixabsent::showRange()
{
    edtfromperiod->setText(QString::number(from_));
    edtfromdate->setText(leavePeriodPayDate(year_, from_));
    edttoperiod->setText(QString::number(to_));
    edttodate->setText(leavePeriodPayDate(year_, to_));
    show(edtfromperiod, true);
    show(edtfromdate, true);
    // Tasks 9 and 10 show only the first period box; the end of the range is still kept in to_.
    const bool to = task_ != 10 && task_ != 9;
    show(edttoperiod, to);
    show(edttodate, to);
}

// Serves both period boxes. Without an installed chooser, or when it returns false, year and range
// stay unchanged.
void Tqvfixabsent::edtfromperiodClick()
{
    if (runs() || !rangeDialogs().showperiodrange) return;
    if (!rangeDialogs().showperiodrange()) return;
    Context& c = ctx();
    year_ = c.viewyear;
    edtscryear->setText(QString::number(year_));
    from_ = c.fromperiod;
    to_ = c.toperiod;
    if (task_ == 10) from_ = to_;
    showRange();
}

void Tqvfixabsent::edtscryearClick()
{
    if (runs() || !rangeDialogs().showperiodrange) return;
    if (!rangeDialogs().showperiodrange()) return;
    Context& c = ctx();
    // Must come before checkYear(), which reads the year back from this box.
    edtscryear->setText(QString::number(c.viewyear));
    to_ = c.toperiod;
    if (task_ == 10) checkYear();
    showRange();
}

void Tqvfixabsent::edtempnoExit()
{
    const QString typed = edtempno->text().trimmed();
    if (typed.isEmpty()) {
        Edit1->clear();
        return;
    }
    // Numbers are looked up at a width of five, filled with spaces on the left: "12" becomes three
    // spaces and "12". A longer entry is not cut.
    const QString number = typed.rightJustified(5, QLatin1Char(' '));
    const QVariant name =
        dm().ibquorin.scalar(QStringLiteral("select m1name from qvmaster where m1comp = ? and m1number = ?"), {ctx().c2comp, number});
    // No name found: the typed text stays in the box so that it can be corrected. The padded
    // number is written back only after a hit.
    if (name.isNull()) {
        dialogs().message(QStringLiteral("Employee Number ") + typed + QStringLiteral(" does not exist"));
        Edit1->clear();
        return;
    }
    edtempno->setText(number);
    Edit1->setText(name.toString().trimmed());
}

void Tqvfixabsent::cmbcurrentDblClick() { cmbcurrent->setCurrentText(cmbcurrent->currentText() == QLatin1String("No") ? QStringLiteral("Yes") : QStringLiteral("No")); }

void Tqvfixabsent::btnfixClick()
{
    // The run button is hidden when a run starts and is not shown again, so the screen carries out
    // one run each time it is opened; F9 is held to the same rule here.
    if (runs() || !btnfix->isVisible()) return;
    // F9 leaves the cursor in the number box, so the check made on leaving it has not happened
    // yet.
    if (task_ == 9 && edtempno->hasFocus()) edtempnoExit();
    if (!dialogs().confirm(staffTaskQuestion(task_))) {
        imgexit->setVisible(true);
        return;
    }
    // Stays true until the run has returned and the last row has been shown.
    running_ = true;
    Context& c = ctx();
    lblwait->setVisible(true);
    // Brings the counts in sqlvars() up to date before one of them goes into the staff box below.
    n412mastercount();
    for (QWidget* w : std::initializer_list<QWidget*>{edtstarttime, edtcurrenttime, edtnumber, edtname, edtread, edtempcount}) show(w, true);
    for (QWidget* w : std::initializer_list<QWidget*>{btnfix, btnexit, imgexit, imgexcel}) w->setVisible(false);
    show(edtwrite, task_ == 3);
    show(edtchg, task_ == 3);
    show(edtchgname, task_ == 3);
    if (task_ == 3) lblwrite->setText(QStringLiteral("Changes Made"));
    const SqlVars& counts = sqlvars();
    // The staff total follows the task: 11 shows all employees on file, 12 those of the year, the
    // rest the present staff.
    edtempcount->setText(QString::number(task_ == 11 ? counts.empcountall : task_ == 12 ? counts.empcountyear : counts.empcountpresent));
    gaugePaygen->setVisible(true);
    gaugePaygen->setValue(0);
    edtread->setText(QStringLiteral("0"));

    StaffTask t;
    t.task = task_;
    t.year = year_;
    t.fromPeriod = from_;
    t.toPeriod = to_;
    // Passed untrimmed, so the leading spaces added by edtempnoExit are kept.
    t.number = edtempno->text();
    fillGrids(t);
    if (task_ == 7) {
        // The last updated period of the current tax year.
        c.viewyear = c.c2taxyear;
        // Needs the view year set just above. With 7 updates this year, both ends of the range
        // become 7.
        a236updatesscryear();
        t.year = c.c2taxyear;
        t.fromPeriod = t.toPeriod = c.yearupdates;
    }
    if (task_ == 12 || task_ == 1 || task_ == 2 || task_ == 3) c.viewyear = year_;
    Progress& p = progress();
    // progress() is shared and outlives this run, so the connection is kept in order to be cut
    // when the run is over.
    auto conn = connect(&p, &Progress::changed, this, [this, &p] {
        edtstarttime->setText(p.startTimeText());
        edtcurrenttime->setText(p.currentTimeText());
        // While the total is unknown the maximum is 0, which Qt draws as a moving busy bar; after
        // that the bar runs from 0 to 100 percent.
        gaugePaygen->setMaximum(p.total() > 0 ? 100 : 0);
        gaugePaygen->setValue(p.percent());
        followRun();
    });
    runStaffTask(t, nullptr, [this](const QString& stored, const QString& name, int read, int changed, int row) {
        // Only the row is noted here; the list itself is moved by followRun on the next progress
        // signal, which spares a redraw for every employee.
        runRow_ = row;
        // Only spaces at the end are removed; the leading ones belong to the number.
        QString number = stored;
        while (number.endsWith(QLatin1Char(' '))) number.chop(1);
        edtnumber->setText(number);
        edtname->setText(name);
        edtread->setText(QString::number(read));
        edtwrite->setText(QString::number(changed));
        // The count rises only when an employee was changed: going from 3 to 4 puts this one in
        // the boxes, while a further 4 for the next employee leaves them alone.
        if (changed > lastChanged_) {   // this employee was changed
            edtchg->setText(number);
            edtchgname->setText(name);
            lastChanged_ = changed;
        }
    });
    disconnect(conn);
    // Rows reached after the last progress signal would otherwise not be shown.
    followRun();   // where the run ended
    lblwait->setVisible(false);
    running_ = false;
    // Only the exit button returns, leaving the final figures on view until the user closes the
    // screen.
    imgexit->setVisible(true);
}

void Tqvfixabsent::btnexcelClick()
{
    if (runs()) return;
    if (!dialogs().confirm(kExcelQuestion)) return;
    if (task_ == 11) {
        StaffTask t;
        t.task = 11;
        // The duplicates list needs the task to be run first; it is written only if the outcome is
        // Done. The other tasks write the list of terminated staff for the year without a run.
        if (runStaffTask(t) != RepairOutcome::Done)
            return;   // the failure was shown
        QString error;
        int listed = 0;
        if (!writeDuplicatePmasters(file_, &listed, &error)) {
            dialogs().error(QStringLiteral("The list could not be written to ") + QDir::toNativeSeparators(file_) + QStringLiteral(": ") +
                            error);
            return;
        }
        // The file is written even when nothing was found, so the message names it in both cases.
        dialogs().message((listed == 0 ? QStringLiteral("No employee has more than one pay-master row; the list is in ")
                                       : QString::number(listed) + QStringLiteral(" duplicated pay-master rows are listed in ")) +
                          QDir::toNativeSeparators(file_));
    } else {
        QString error;
        if (!writeTerminatedStaff(file_, year_, &error))
            dialogs().error(QStringLiteral("The list could not be written to ") + file_ + QStringLiteral(": ") + error);
    }
    // Task 11 returns earlier on a failure and leaves the screen open; the other tasks come here
    // also after an error message.
    accept();
}

void Tqvfixabsent::btnexitClick()
{
    if (runs()) return;
    reject();
}

void Tqvfixabsent::keyPressEvent(QKeyEvent* e)
{
    // Swallows every key during a run, including Escape, with which QDialog would close the
    // window.
    if (runs()) return;
    switch (e->key()) {
    case Qt::Key_F9: btnfixClick(); return;
    case Qt::Key_F8:
        if (imgexcel->isVisible()) btnexcelClick();
        return;
    case Qt::Key_Escape: btnexitClick(); return;
    case Qt::Key_Return:
    // Enter moves to the next field; left to QDialog it could press the default button.
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool Tqvfixabsent::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtfromperiod || watched == edttoperiod) {
            edtfromperiodClick();
            // The press is consumed, as the chooser has already dealt with it.
            return true;
        }
        // In other tasks the year box is hidden, so a press on it is left to the default handling.
        if (watched == edtscryear && (task_ == 10 || task_ == 9)) {
            edtscryearClick();
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick && watched == cmbcurrent) {
        cmbcurrentDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
