/*
 * Runs the loan screen in one of two forms, fixed at construction by the report number: the import
 * or deletion of loan transactions, or, for report 2, the correction of loan deductions. On first
 * show FormActivate loads the company, the period range and the CSV files. The chosen year and
 * periods live in the global context, where the period dialog changes them, setRange resets them
 * and showRange displays them. btnreadClick gathers the settings, asks the operator and passes the
 * work to runWithGauge, which shows progress and closes the screen on success.
 */
#include "screens/input/qvinlntranscr.h"
#include "screens/common/namedwidgets.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "input/loanimport.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/progress.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace qv {

namespace {

// Kept as constants because the constructor and taskChanged both set the button's caption.
const QString kImportCaption = QStringLiteral("&Import Excel File (F9)");
const QString kDeleteCaption = QStringLiteral("&Delete  Transactions(F9)");

// The pay date of one period of the current company, as trimmed text. setRange takes an empty
// result to mean that the period has no pay date, and showRange shows it as a blank box.
QString payDayOf(int year, int period)
{
    return dm().ibquorin
        .scalar(QStringLiteral("select c3payday from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                {ctx().c2comp, year, period})
        .toString()
        .trimmed();
}

} // namespace

// Builds the widgets of both forms and hides those that the correction does not use. The data is
// left to FormActivate, which runs at the first show.
Tqvinlntran::Tqvinlntran(QWidget* parent) : QDialog(parent)
{
    // A value other than 2 means import. It is copied here, so a later change of the context does
    // not switch an open screen to the other form.
    reportno_ = ctx().reportno == 2 ? 2 : 1;
    setObjectName(QStringLiteral("qvinlntran"));
    setWindowTitle(QStringLiteral("Import Loan Transactions"));
    auto* top = new QVBoxLayout(this);
    auto* status = new QHBoxLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    for (QLineEdit* e : {edtcompany, edtcompanyname, edttaxyear, edtpaydate}) status->addWidget(e);
    top->addLayout(status);

    auto* form = new QGridLayout;
    cmbcurrent = makeCombo(this, "cmbcurrent", {QStringLiteral("YTD"), QStringLiteral("Current"), QStringLiteral("Journals")},
                           ComboForm{.editable = true});
    cmbtask = makeCombo(this, "cmbtask", {QStringLiteral("Import"), QStringLiteral("Just Delete")}, ComboForm{.editable = true});
    edtscryear = makeEdit(this, "edtscryear", false);
    edtfromperiod = makeEdit(this, "edtfromperiod", false);
    edtfromdate = makeEdit(this, "edtfromdate", false);
    edttoperiod = makeEdit(this, "edttoperiod", false);
    edttodate = makeEdit(this, "edttodate", false);
    lblfrom = makeLabel(this, "lblfrom", QStringLiteral("Pay Period From"));
    lblto = makeLabel(this, "lblto", QStringLiteral("Pay Period To"));
    auto* lblcurrent = makeLabel(this, "lblcurrent", QStringLiteral("Current, YTD or Journals"));
    auto* lbltask = makeLabel(this, "lbltask", QStringLiteral("Import or Just Delete"));
    form->addWidget(lblcurrent, 0, 0);
    form->addWidget(cmbcurrent, 0, 1);
    form->addWidget(lbltask, 1, 0);
    form->addWidget(cmbtask, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Tax Year"), this), 2, 0);
    form->addWidget(edtscryear, 2, 1);
    form->addWidget(lblfrom, 3, 0);
    form->addWidget(edtfromperiod, 3, 1);
    form->addWidget(edtfromdate, 3, 2);
    form->addWidget(lblto, 4, 0);
    form->addWidget(edttoperiod, 4, 1);
    form->addWidget(edttodate, 4, 2);
    top->addLayout(form);

    auto* files = new QFormLayout;
    edtfolder = makeEdit(this, "edtfolder", true);
    files->addRow(QStringLiteral("Folder"), edtfolder);
    cmbfilter = makeCombo(this, "cmbfilter", {QStringLiteral("All files (*.csv)|*.csv")});
    files->addRow(QStringLiteral("Files"), cmbfilter);
    flbcurrent = makeNamed<QListWidget>(this, "flbcurrent");
    files->addRow(QString(), flbcurrent);
    edtfilename = makeEdit(this, "edtfilename", true);
    files->addRow(QStringLiteral("File Name"), edtfilename);
    lblmodified = makeLabel(this, "lblmodified", QStringLiteral("Last Modified"));
    edtmodified = makeEdit(this, "edtmodified", true);
    files->addRow(lblmodified, edtmodified);
    top->addLayout(files);

    lblaction = makeLabel(this, "lblaction", QString());
    top->addWidget(lblaction);
    auto* prog = new QFormLayout;
    edtnumber = makeEdit(this, "edtnumber", true);
    edtcount = makeEdit(this, "edtcount", true);
    edtstarttime = makeEdit(this, "edtstarttime", true);
    edtcurrenttime = makeEdit(this, "edtcurrenttime", true);
    prog->addRow(QStringLiteral("Lines / Employees Read"), edtcount);
    prog->addRow(QStringLiteral("Start Time"), edtstarttime);
    prog->addRow(QStringLiteral("Current Time"), edtcurrenttime);
    top->addLayout(prog);
    edtnumber->hide();
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    gaugePaygen->setRange(0, 100);
    gaugePaygen->hide();
    top->addWidget(gaugePaygen);

    auto* buttons = new QHBoxLayout;
    btnread = makeButton(this, "btnread", kImportCaption);
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    buttons->addWidget(btnread);
    buttons->addWidget(btnexit);
    top->addLayout(buttons);

    const bool import = reportno_ == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{lblcurrent, cmbcurrent, lbltask, cmbtask, edtfolder, cmbfilter, flbcurrent,
                                                      edtfilename, lblmodified, edtmodified})
        w->setVisible(import);
    // Hiding a box leaves its row's label standing in a form layout, so the rows themselves are
    // switched off too.
    files->setRowVisible(edtfolder, import);
    files->setRowVisible(cmbfilter, import);
    files->setRowVisible(flbcurrent, import);
    files->setRowVisible(edtfilename, import);
    files->setRowVisible(edtmodified, import);
    btnread->setText(import ? kImportCaption : QStringLiteral("Correct Loan Dedns"));

    connect(btnread, &QPushButton::clicked, this, [this] { btnreadClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    // textActivated reports a choice by the operator and not a setCurrentIndex from code. That
    // keeps modeChanged from calling itself when it resets the box, and it is why the double-click
    // code calls modeChanged by hand. Typed text arrives through editingFinished.
    connect(cmbcurrent, &QComboBox::textActivated, this, [this] { modeChanged(); });
    connect(cmbcurrent->lineEdit(), &QLineEdit::editingFinished, this, [this] { modeChanged(); });
    connect(cmbtask, &QComboBox::textActivated, this, [this] { taskChanged(); });
    connect(cmbtask->lineEdit(), &QLineEdit::editingFinished, this, [this] { taskChanged(); });
    // Both signals are needed: a click on the row that is already current gives no row change, and
    // a move by keyboard or from code gives no click.
    connect(flbcurrent, &QListWidget::itemClicked, this, [this] { takeFile(); });
    connect(flbcurrent, &QListWidget::currentRowChanged, this, [this] { takeFile(); });
    // An editable combo box gets its mouse events in the inner line edit, so the filter is set
    // there and not on the combo.
    for (QWidget* w : std::initializer_list<QWidget*>{edtscryear, edtfromperiod, edtfromdate, edttoperiod, edttodate, edtfolder,
                                                      cmbcurrent->lineEdit(), cmbtask->lineEdit()})
        w->installEventFilter(this);
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { btnreadClick(); });
}

// The starting values are loaded at the first show alone; showing the screen again keeps what the
// operator has chosen.
void Tqvinlntran::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!started_) {
        started_ = true;
        FormActivate();
    }
}

// Gives the boxes their mouse actions: a double-click steps a combo box, a click on the folder,
// year or period boxes opens a picker. Returning true ends the event here, so the box itself does
// not handle it as well.
bool Tqvinlntran::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        // A double-click steps the box to its next value.
        if (watched == cmbcurrent->lineEdit()) {
            // "YTD" (0) goes to 1, and "Journals" (2) wraps to 3 % 3 = 0. Text not in the list is
            // found at -1 and so also goes to 0.
            const int next = (cmbcurrent->findText(cmbcurrent->currentText()) + 1) % 3;
            cmbcurrent->setCurrentIndex(next < 0 ? 0 : next);
            modeChanged();
            return true;
        }
        if (watched == cmbtask->lineEdit()) {
            cmbtask->setCurrentIndex(cmbtask->currentText() == QLatin1String("Import") ? 1 : 0);
            taskChanged();
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        if (watched == edtfolder) {
            pickFolder();
            return true;
        }
        if (watched == edtscryear || watched == edtfromperiod || watched == edtfromdate) {
            // An empty box opens no picker, but its click is still used up.
            if (!static_cast<QLineEdit*>(watched)->text().isEmpty()) pickRange(false);
            return true;
        }
        if (watched == edttoperiod || watched == edttodate) {
            if (!static_cast<QLineEdit*>(watched)->text().isEmpty()) pickRange(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Loads the screen in the order the steps depend on: the startup data before the company boxes,
// the year and mode before setRange, which reads both, and the folder before the file list.
void Tqvinlntran::FormActivate()
{
    a003startup();
    Context& c = ctx();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtpaydate->setText(c.c2paydate);
    edtscryear->setText(QString::number(c.c2taxyear));
    cmbcurrent->setCurrentIndex(0);
    cmbtask->setCurrentIndex(0);
    // Called by hand because setting the combo's index from code does not raise textActivated.
    setRange();
    if (reportno_ == 1) {
        b58companyfolder();
        edtfolder->setText(c.csvfolder);
        listFiles();
        // The default file: the company code followed by " input".
        const QString name = c.c2comp.trimmed() + QStringLiteral(" input");
        // MatchFixedString ignores case, so company "AB1" also finds "ab1 INPUT.CSV".
        const QList<QListWidgetItem*> found = flbcurrent->findItems(name + QStringLiteral(".csv"), Qt::MatchFixedString);
        if (!found.isEmpty()) {
            flbcurrent->setCurrentItem(found.first());
        } else {
            // With no such file the name is shown all the same, and takeFile builds its path
            // without a modified date. An import is then refused until a file that exists is
            // chosen.
            edtfilename->setText(name);
            takeFile();
        }
    }
}

// The range the run starts with: the year's last updated period (or the period after it, when the
// company's update of it is done and it has a pay date, for "YTD" and "Journals").
void Tqvinlntran::setRange()
{
    Context& c = ctx();
    const int year = edtscryear->text().toInt();
    // A year with no updated period gives 0, so that the test below looks at period 1.
    int last = dm().ibquorin
                   .scalar(QStringLiteral("select max(c8period) from qvcntr where c8comp = ? and c8taxyear = ?"), {c.c2comp, year})
                   .toInt();
    const bool single = reportno_ == 2 || cmbcurrent->currentText() == QLatin1String("Current");
    // If period 5 was updated last, the flag is "Y" and period 6 has a pay date, the range becomes
    // 1 to 6; in "Current" mode it stays 5 to 5.
    if (!single && c.p7flag88 == QLatin1String("Y") && !payDayOf(year, last + 1).isEmpty()) ++last;
    // Periods start at 1, also for a year without an update.
    if (last < 1) last = 1;
    // These context fields are the range itself: the period dialog works on them and btnreadClick
    // takes its periods from them, so the boxes are just a display.
    c.viewyear = year;
    c.toperiod = last;
    c.fromperiod = single ? last : 1;
    showRange();
}

// Shows the context's range. With a single period the "to" boxes disappear and the "from" box
// shows toperiod, the value that the run uses.
void Tqvinlntran::showRange()
{
    const Context& c = ctx();
    const bool single = reportno_ == 2 || cmbcurrent->currentText() == QLatin1String("Current");
    lblfrom->setText(single ? QStringLiteral("Specific Pay Period") : QStringLiteral("Pay Period From"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblto, edttoperiod, edttodate}) w->setVisible(!single);
    const int from = single ? c.toperiod : c.fromperiod;
    edtfromperiod->setText(QString::number(from));
    edtfromdate->setText(payDayOf(c.viewyear, from));
    edttoperiod->setText(QString::number(c.toperiod));
    edttodate->setText(payDayOf(c.viewyear, c.toperiod));
}

// Lets the operator pick one end of the range; to says whether a "to" box was clicked.
void Tqvinlntran::pickRange(bool to)
{
    Context& c = ctx();
    // The dialog is a callable registered elsewhere; calling it unset would fail, so the operator
    // gets a message instead.
    if (!rangeDialogs().showperiodrange) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    c.viewyear = edtscryear->text().toInt();
    c.kindletter = to ? QStringLiteral("T") : QStringLiteral("F");
    if (!rangeDialogs().showperiodrange()) return;
    edtscryear->setText(QString::number(c.viewyear));
    // In single-period mode the pick comes in through the "from" box but the run reads toperiod,
    // so it is copied over: with toperiod 7, picking 4 makes both 4.
    if (reportno_ == 2 || cmbcurrent->currentText() == QLatin1String("Current")) c.toperiod = to ? c.toperiod : c.fromperiod;
    // Keeps the range in order by lowering its start: 9 to 6 becomes 6 to 6.
    if (c.fromperiod > c.toperiod) c.fromperiod = c.toperiod;
    showRange();
}

// The extension is set before the folder dialog opens, and the folder is read back from the
// context afterwards. The dialog's result is not looked at; the list is simply read again.
void Tqvinlntran::pickFolder()
{
    Context& c = ctx();
    if (!rangeDialogs().showexfolder) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    c.outfileext = QStringLiteral("csv");
    rangeDialogs().showexfolder();
    edtfolder->setText(c.csvfolder);
    listFiles();
}

void Tqvinlntran::listFiles()
{
    // Signals are held back so that emptying and refilling the list does not set off takeFile
    // through currentRowChanged.
    flbcurrent->blockSignals(true);
    flbcurrent->clear();
    const QStringList names = QDir(edtfolder->text()).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    flbcurrent->addItems(names);
    flbcurrent->blockSignals(false);
}

// Works out the file's path from the list's current row or, if there is none, from the name
// already in the box. "JAN.csv" shows as "JAN", and the extension is put back for the path.
void Tqvinlntran::takeFile()
{
    if (QListWidgetItem* it = flbcurrent->currentItem()) {
        QString name = it->text();
        if (name.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) name.chop(4);
        edtfilename->setText(name);
    }
    // An empty name gives an empty path, which btnreadClick refuses, instead of a path to a file
    // called ".csv".
    path_ = edtfilename->text().isEmpty() ? QString() : QDir(edtfolder->text()).filePath(edtfilename->text() + QStringLiteral(".csv"));
    const QFileInfo info(path_);
    const bool there = !path_.isEmpty() && info.exists();
    edtmodified->setText(there ? info.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString());
    edtmodified->setVisible(there && reportno_ == 1);
    lblmodified->setVisible(there && reportno_ == 1);
}

QString Tqvinlntran::filePath() const { return path_; }

// Puts unlisted text back to "YTD" and then works out the range afresh, as it depends on the mode.
// A range picked earlier is replaced by this.
void Tqvinlntran::modeChanged()
{
    const QString t = cmbcurrent->currentText();
    if (t != QLatin1String("YTD") && t != QLatin1String("Current") && t != QLatin1String("Journals")) cmbcurrent->setCurrentIndex(0);
    setRange();
}

// Puts unlisted text back to "Import" and lets the button name what it will do.
void Tqvinlntran::taskChanged()
{
    if (cmbtask->currentText() != QLatin1String("Import") && cmbtask->currentText() != QLatin1String("Just Delete"))
        cmbtask->setCurrentIndex(0);
    btnread->setText(cmbtask->currentText() == QLatin1String("Import") ? kImportCaption : kDeleteCaption);
}

// Calls run and waits for it to return, showing its progress meanwhile. Success closes the screen;
// failure brings the buttons back for another try.
bool Tqvinlntran::runWithGauge(const std::function<bool()>& run)
{
    edtstarttime->setText(QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss")));
    edtcurrenttime->setText(edtstarttime->text());
    gaugePaygen->show();
    // The buttons are hidden so that neither a second start nor the exit can be clicked during the
    // run.
    btnread->hide();
    btnexit->hide();
    Progress& p = progress();
    auto conn = connect(&p, &Progress::changed, this, [this, &p] {
        gaugePaygen->setValue(p.percent());
        edtcount->setText(QString::number(p.count()));
        edtcurrenttime->setText(p.currentTimeText());
        lblaction->setText(p.caption());
    });
    const bool done = run();
    // The progress object is shared and outlives this run, so the link is cut; otherwise later
    // work would go on writing into these boxes.
    disconnect(conn);
    gaugePaygen->hide();
    if (!done) {
        // The refusal or failure has been shown; the operator can choose again or leave.
        btnread->show();
        btnexit->show();
        return false;
    }
    accept();
    return true;
}

// Checks the settings, asks the operator and starts the run. False means refused, cancelled or
// failed, and the screen stays open.
bool Tqvinlntran::btnreadClick()
{
    const Context& c = ctx();
    if (reportno_ == 2) {
        // The correction works on one period, and showRange has put the context's toperiod in this
        // box.
        const int period = edtfromperiod->text().toInt();
        if (!dialogs().okCancel(loanAdjustQuestion())) return false;
        return runWithGauge([period] { return adjustdeductions(period, nullptr, &progress()); });
    }
    LoanImportOptions o;
    const QString mode = cmbcurrent->currentText();
    o.mode = mode == QLatin1String("Current") ? LoanImportMode::Current
             : mode == QLatin1String("Journals") ? LoanImportMode::Journals
                                                  : LoanImportMode::Ytd;
    o.justDelete = cmbtask->currentText() == QLatin1String("Just Delete");
    bool ok = false;
    o.taxyear = edtscryear->text().toInt(&ok);
    // The year box can be typed in, so text, zero and negative numbers are refused before they
    // reach the query for the pay date.
    if (!ok || o.taxyear <= 0) {
        dialogs().message(QStringLiteral("Non Numeric Field"));
        return false;
    }
    o.toperiod = c.toperiod;
    // "Current" covers a single period, so both ends are toperiod.
    o.fromperiod = o.mode == LoanImportMode::Current ? c.toperiod : c.fromperiod;
    o.paydate = payDayOf(o.taxyear, o.toperiod);
    // "Just Delete" reads no file, so the path is neither checked nor passed on.
    if (!o.justDelete) {
        if (edtfilename->text().trimmed().isEmpty() || path_.isEmpty()) {
            dialogs().message(QStringLiteral("Please highlight a valid file"));
            return false;
        }
        // Looked up again at this point because the file may have been moved or deleted since it
        // was chosen.
        if (!QFileInfo::exists(path_)) {
            dialogs().message(QStringLiteral("File does not exist. Please click on required file"));
            return false;
        }
        o.path = path_;
    }
    // Asked last, because the question is made from the finished options.
    if (!dialogs().okCancel(loanImportQuestion(o))) return false;
    return runWithGauge([o] { return importloantransactions(o, nullptr, &progress()); });
}

} // namespace qv
