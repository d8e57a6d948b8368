/*
 * Builds three export dialogs: earnings and deductions for one period, leave due days, and the
 * standard Excel layouts. In each, the constructor makes and wires the widgets, the first show
 * runs FormActivate() to fill them, and changes to the inputs that shape the output name rebuild
 * it. create() then copies the boxes into an options struct, hides the buttons, and hands the
 * struct to an export routine while a local Progress feeds the gauge. The dialogs share the global
 * ctx(): the viewed year, its number of updates and its pay days live there, so a change of year
 * must refresh them before any period box is filled. installExportScreens() makes the dialogs
 * available by name.
 */
#include "screens/exports/exportscreens.h"

#include "common/calendar.h"
#include "common/boxkey.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "common/paystate.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "exports/leavedueexport.h"
#include "exports/reimportfiles.h"
#include "exports/stdlayouts.h"
#include "exports/sheetcells.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportheads.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/input/inputcontrols.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

// Date and time are both cut from one reading of the clock, so a run at midnight cannot pair the
// old date with the new time. The result looks like "05/03/2024 14:07", on the 24-hour clock.
QString runOnText()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + now.toString(QStringLiteral("hh:mm"));
}

// The period number is used directly as the index into periodpayday. A negative number, or one at
// or past the size of the list, gives an empty text instead of reading outside it, so callers may
// pass whatever the period box holds.
QString payDayOf(int period)
{
    const Context& c = ctx();
    return period >= 0 && size_t(period) < c.periodpayday.size() ? c.periodpayday[size_t(period)] : QString();
}

// A double click on a list box chooses its next entry, after the last one the first.
class NextOnDoubleClick : public QObject {
public:
    // The box is also the parent, so the filter is deleted together with the box it points to.
    explicit NextOnDoubleClick(QComboBox* box) : QObject(box), box_(box) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // An editable box has a line edit that receives the mouse events itself, so the filter
        // accepts events from either object. An empty list is left out because the remainder by
        // count() below would divide by zero.
        if ((watched == box_ || watched == box_->lineEdit()) && e->type() == QEvent::MouseButtonDblClick && box_->count() > 0) {
            // With three entries, index 2 gives (2 + 1) % 3 = 0, back at the first. With nothing
            // selected the index is -1, which gives 0 as well.
            box_->setCurrentIndex((box_->currentIndex() + 1) % box_->count());
            // Returning true stops the event here, so the line edit does not also select a word on
            // the double click.
            return true;
        }
        return false;
    }

private:
    QComboBox* box_;
};

// Pads an employee number on the left to five characters: "42" becomes three spaces and "42".
// Longer text is kept whole, and a blank box gives an empty text rather than five spaces.
QString number5(const QString& t) { return t.trimmed().isEmpty() ? QString() : t.trimmed().rightJustified(5, QLatin1Char(' ')); }
// Brings a pay point box into its key form, so that two boxes can be compared by key and not by
// how they were typed.
QString ppt3(const QString& t) { return boxKey(t, KeyKind::PayPoint); }

} // namespace

// ---- Current Earnings and Deductions ----

Tqvecurrentpay::Tqvecurrentpay(QWidget* parent) : QDialog(parent)
{
    // The signals wired below form a chain: a year change runs yearChanged(), which ends in
    // periodChanged(), which ends in rebuildName(). setText() does not emit editingFinished, so
    // code that fills a box has to call the matching handler itself.
    setObjectName(QStringLiteral("qvecurrentpay"));
    setWindowTitle(QStringLiteral("Current Earnings and Deductions"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    makePeriodHeading(this, PayDate);
    edtscryear = makeEdit(this, "edtscryear", false);
    edtfromperiod = makeEdit(this, "edtfromperiod", false);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edtfromppt = makeEdit(this, "edtfromppt", false);
    edttoppt = makeEdit(this, "edttoppt", false);
    edtfrommanno = makeEdit(this, "edtfrommanno", false);
    edttomanno = makeEdit(this, "edttomanno", false);
    edtfilename = makeEdit(this, "edtfilename", true);
    edtfolder = makeEdit(this, "edtfolder",
                         EditForm{.readOnly = true,
                                  .hint = QStringLiteral("Click here if you want to Change the Folder for the Excel File")});
    edtpfolder = makeEdit(this, "edtpfolder", true);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtcount = makeEdit(this, "edtcount", true);
    edtfound = makeEdit(this, "edtfound", true);
    addPairedRows(this, g,
                   {{"Company", edtcompany},         {"Current Tax Year", edttaxyear}, {"Updates This Year", edtupdates},
                    {"Pay Period", edtperiod},       {"Pay Days Left", edtpdaysleft},  {"Pay Date", edtpaydate},
                    {"Year to View", edtscryear},    {"Period", edtfromperiod},        {"Period Date", edtfromdate},
                    {"From Pay Point", edtfromppt},  {"To Pay Point", edttoppt},       {"From Employee", edtfrommanno},
                    {"To Employee", edttomanno},     {"File Name", edtfilename},       {"Excel Folder", edtfolder},
                    {"PDF Folder", edtpfolder},      {"Employee", edtnumber},          {"Records Read", edtcount},
                    {"Employees Found", edtfound}});
    top->addLayout(g);
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    top->addWidget(gaugePaygen);
    // These belong to a run and stay hidden until create() shows them.
    for (QWidget* w : std::initializer_list<QWidget*>{edtnumber, edtcount, edtfound, gaugePaygen}) w->hide();
    auto* bar = new QHBoxLayout;
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Create Excel File (F10)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    bar->addWidget(btnexcel);
    bar->addWidget(btnexit);
    top->addLayout(bar);
    connect(btnexcel, &QPushButton::clicked, this, [this] { create(); });
    connect(btnexit, &QPushButton::clicked, this, &QDialog::reject);
    onClick(edtfolder, [this] {
        if (pickExcelFolder(edtfolder)) rebuildName();
    });
    connect(edtscryear, &QLineEdit::editingFinished, this, [this] { yearChanged(); });
    // The year box takes digits, "+", ",", "-" and "." only.
    edtscryear->installEventFilter(new NumericKeys(this));
    // A click in the year or the period opens the period dialog; in a pay point, the range dialog.
    auto choosePeriod = [this] {
        const RangeDialogs& d = rangeDialogs();
        // A handler that is not installed, or one that answers false, leaves the boxes as they
        // were.
        if (!d.showperiodrange || !d.showperiodrange()) return;
        const Context& c = ctx();
        // Both values are copied before anything else runs, because c refers to the live context:
        // yearChanged() ends in periodChanged(), which overwrites fromperiod with that year's
        // default period.
        const int year = c.viewyear, period = c.fromperiod;
        if (edtscryear->text().trimmed().toInt() != year) {
            // Another year: its calendar first.
            edtscryear->setText(QString::number(year));
            yearChanged();
            // The chosen period belongs to the chosen year, so it is dropped when yearChanged()
            // has fallen back to another one.
            if (ctx().viewyear != year) return;   // a year without updates: back to the tax year
        }
        edtfromperiod->setText(QString::number(period));
        periodChanged();
    };
    // The year box: the tax-year dialog, then the chosen year's calendar and its last period.
    onClick(edtscryear, [this] {
        // Here the handler is only tested for being installed; the dialog itself is reached
        // through n25chgyear(), which works on the year box through the LineEditField wrapper.
        if (!rangeDialogs().showperiodrange) return;
        LineEditField year(edtscryear);
        n25chgyear(year);
        yearChanged();
    });
    onClick(edtfromperiod, choosePeriod);
    // The dialog leaves its answer in ctx() and vars(). After the four boxes are filled, the
    // employee boxes are shown or hidden to suit the new pay points, and the name is rebuilt by
    // hand since setText() triggers neither.
    auto chooseRange = [this] {
        const RangeDialogs& d = rangeDialogs();
        if (!d.showpprange || !d.showpprange()) return;
        edtfromppt->setText(ctx().fromppt);
        edttoppt->setText(ctx().toppt);
        edtfrommanno->setText(vars().firstemp);
        edttomanno->setText(vars().lastemp);
        showEmployeeRange();
        rebuildName();
    };
    onClick(edtfromppt, chooseRange);
    onClick(edttoppt, chooseRange);
    connect(edtfromperiod, &QLineEdit::editingFinished, this, [this] { periodChanged(); });
    for (QLineEdit* e : {edtfromppt, edttoppt, edtfrommanno, edttomanno})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            showEmployeeRange();
            rebuildName();
        });
    auto* keys = new ScreenKeys(this);
    // The key bound as Pdf starts the Excel run on this screen. It reaches create() without the
    // button, which is why create() checks for a run under way itself.
    keys->on(ScreenKey::Pdf, [this] { create(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void Tqvecurrentpay::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog gets a show event each time it is shown again. The flag limits the set-up to the
    // first one, so later shows keep what the user has entered.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvecurrentpay::FormActivate()
{
    Context& c = ctx();
    // ytd_ selects the specific-period form of the screen. It has to be set before yearChanged()
    // runs below, because the default period and the source of the pay day both depend on it.
    ytd_ = c.callmode == QLatin1String("P") || c.reportno == 2;
    if (!a003startup()) {
        reject();
        return;
    }
    setWindowTitle(ytd_ ? QStringLiteral("Export of details for a Specific Period") : QStringLiteral("Export of details for the Current Period"));
    showPeriodHeading();
    edtfromppt->setText(c.fromppt);
    edttoppt->setText(c.toppt);
    edtscryear->setText(QString::number(c.c2taxyear));
    // Hidden boxes are still filled by yearChanged(), and create() reads the year and period from
    // them in both forms of the screen.
    for (QWidget* w : std::initializer_list<QWidget*>{edtscryear, edtfromperiod, edtfromdate}) w->setVisible(ytd_);
    b58companyfolder();
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
    showEmployeeRange();
    // Comes last because it fills the year, the period, the period date and the file name in one
    // pass, using ytd_ as set above.
    yearChanged();
}

// Makes the typed year the viewed one and refreshes everything that hangs on it. Text that is no
// number, zero or a negative number counts as the current tax year.
void Tqvecurrentpay::yearChanged()
{
    Context& c = ctx();
    bool ok = false;
    const int year = edtscryear->text().trimmed().toInt(&ok);
    c.viewyear = ok && year > 0 ? year : c.c2taxyear;
    a139checkdate();
    a236updatesscryear();   // the updates of that year, not of the year viewed before
    // A year without updates has nothing to show, so the view returns to the current tax year and
    // the calendar and update count are loaded again. The tax year itself is exempt: at its start
    // it has no updates and is still valid.
    if (c.yearupdates == 0 && c.viewyear != c.c2taxyear) {
        c.viewyear = c.c2taxyear;
        a139checkdate();
        a236updatesscryear();
    }
    // Written back because the year in use may differ from the one typed.
    edtscryear->setText(QString::number(c.viewyear));
    // With 7 updates done, the specific-period form proposes period 7, the last one updated, and
    // the current-period form proposes 8, the one being worked on. With none done both give 1.
    const int period = ytd_ ? std::max(1, c.yearupdates) : c.yearupdates + 1;
    edtfromperiod->setText(QString::number(period));
    periodChanged();
}

// Takes the period from its box as a range of one, with from and to equal. Text that is no number
// counts as 0, and a period outside the calendar leaves the date blank. The date is set before the
// name is rebuilt, since the name may be made from it.
void Tqvecurrentpay::periodChanged()
{
    Context& c = ctx();
    const int period = edtfromperiod->text().trimmed().toInt();
    c.fromperiod = c.toperiod = period;
    edtfromdate->setText(payDayOf(period));
    rebuildName();
}

// An employee range has a meaning only within a single pay point, so the boxes appear when both
// pay points have the same key. Two blank boxes are equal too but mean no limit, hence the
// separate test for blank.
void Tqvecurrentpay::showEmployeeRange()
{
    const bool one = !edtfromppt->text().trimmed().isEmpty() && ppt3(edtfromppt->text()) == ppt3(edttoppt->text());
    edtfrommanno->setVisible(one);
    edttomanno->setVisible(one);
}

// The specific-period form takes the pay day from the period date box, so that box has to be
// current before this is called; the other form takes it from the context.
void Tqvecurrentpay::rebuildName()
{
    const QString payDay = ytd_ ? edtfromdate->text() : ctx().c2paydate;
    edtfilename->setText(reimportFileName(ytd_, true, payDay));
}

// Joins the folder and name as shown on the screen. create() does not use this path: it hands the
// run the folder and the pay day.
QString Tqvecurrentpay::earningsPath() const { return joinedPath(edtfolder->text(), edtfilename->text()); }

// Returns true only when the run has finished. Refusing the question closes the screen and gives
// false; a run that fails or throws also gives false but leaves the screen open.
bool Tqvecurrentpay::create()
{
    if (!btnexcel->isVisible()) return false;   // a run is under way
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to create this Excel File?"))) {
        accept();
        return false;
    }
    const Context& c = ctx();
    ReimportOptions o;
    o.yearToDate = ytd_;
    o.year = edtscryear->text().trimmed().toInt();
    o.period = edtfromperiod->text().trimmed().toInt();
    o.fromPpt = ppt3(edtfromppt->text());
    o.toPpt = ppt3(edttoppt->text());
    // isVisibleTo() asks whether the box itself is shown within this dialog. Hidden boxes may
    // still hold numbers from an earlier choice, and those must not narrow the export.
    if (edtfrommanno->isVisibleTo(this)) {
        o.fromEmp = number5(edtfrommanno->text());
        o.toEmp = number5(edttomanno->text());
    }
    o.folder = edtfolder->text();
    o.program = repvars().progname;
    o.version = c.versioncaption;
    // The same choice of pay day as in rebuildName(), so the run and the name on the screen go by
    // the same date.
    o.payDay = ytd_ ? edtfromdate->text() : c.c2paydate;
    o.periodDate = longDateText(shortTextToDate(o.payDay));
    o.runOn = runOnText();
    // Hiding the buttons also marks the run as under way: the visibility test at the top of
    // create() turns away a second start from the keyboard.
    btnexcel->hide();
    btnexit->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{edtnumber, edtcount, edtfound, gaugePaygen}) w->show();
    Progress p;
    // The lambda holds a reference to the local p. That holds good because p is also the sender,
    // so the connection ends when p is destroyed.
    connect(&p, &Progress::changed, this, [this, &p] {
        gaugePaygen->setValue(p.percent());
        edtcount->setText(QString::number(p.count()));
    });
    ReimportRun run;
    // Stays false when the run throws, so an exception and an ordinary failure take the same way
    // out below.
    bool done = false;
    try {
        done = runReimportFiles(o, run, &p);
    } catch (const std::exception& e) {
        dialogs().error(QString::fromLocal8Bit(e.what()));
    }
    // Set after failed runs as well, showing the count that run holds at that point.
    edtfound->setText(QString::number(run.employees));
    btnexcel->show();
    btnexit->show();
    if (!done) return false;
    // A finished run can still have left rows out; they are listed one to a line before the screen
    // closes.
    if (!run.unplaced.isEmpty())
        dialogs().message(QStringLiteral("These rows have no place among the ten slots and are not in the files:\n") + run.unplaced.join(QLatin1Char('\n')));
    accept();
    return true;
}

// ---- Export Leave Due Days ----

Tqvlveinout::Tqvlveinout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvlveinout"));
    setWindowTitle(QStringLiteral("Export Leave Due Days"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    makePeriodHeading(this, PayDate);
    // The object name is "directto", unlike the member name, so a search for this widget by name
    // has to use that text.
    edtfolder = makeEdit(this, "directto",
                         EditForm{.readOnly = true, .hint = QStringLiteral("Click here to choose the folder of the file")});
    edtfilename = makeEdit(this, "edtfilename", true);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtcount = makeEdit(this, "edtcount", true);
    edtcurremp = makeEdit(this, "edtcurremp", true);
    cmbcurrent = makeCombo(this, "cmbcurrent", {kYes, kNo}, ComboForm{.editable = true});
    optionBox(cmbcurrent, {kYes, kNo}, kNo);
    addPairedRows(this, g,
                   {{"Company", edtcompany},       {"Current Tax Year", edttaxyear}, {"Updates This Year", edtupdates},
                    {"Pay Period", edtperiod},     {"Pay Days Left", edtpdaysleft},  {"Pay Date", edtpaydate},
                    {"Include Current Leave", cmbcurrent}, {"Folder", edtfolder},    {"File", edtfilename},
                    {"Employee", edtnumber},       {"Records Read", edtcount},       {"Current Employees", edtcurremp}});
    top->addLayout(g);
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    top->addWidget(gaugePaygen);
    for (QWidget* w : std::initializer_list<QWidget*>{edtnumber, edtcount, edtcurremp, gaugePaygen}) w->hide();
    auto* bar = new QHBoxLayout;
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Create Excel File for Leave Due"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    bar->addWidget(btnexcel);
    bar->addWidget(btnexit);
    top->addLayout(bar);
    connect(btnexcel, &QPushButton::clicked, this, [this] { create(); });
    connect(btnexit, &QPushButton::clicked, this, &QDialog::reject);
    onClick(edtfolder, [this] {
        // The file box shows the full path on this screen, so a new folder means a new text there
        // too.
        if (pickExcelFolder(edtfolder)) rebuildPath();
    });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void Tqvlveinout::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvlveinout::FormActivate()
{
    Context& c = ctx();
    if (!a003startup()) {
        reject();
        return;
    }
    showPeriodHeading();
    // Current leave is included unless the user changes the box.
    cmbcurrent->setCurrentText(kYes);
    b58companyfolder();
    edtfolder->setText(c.csvfolder);
    rebuildPath();
}

// Unlike on the other two screens, edtfilename holds folder and name together here, and path()
// returns it as it stands. It must be rebuilt after each change of folder, or the file would go to
// the old one.
void Tqvlveinout::rebuildPath() { edtfilename->setText(joinedPath(edtfolder->text(), leaveDueFileName())); }

QString Tqvlveinout::path() const { return edtfilename->text(); }

// Starts without asking for confirmation, closes the screen after a finished run and stays open
// after a failed one. The result tells the caller which it was.
bool Tqvlveinout::create()
{
    if (!btnexcel->isVisible()) return false;
    LeaveDueOptions o;
    o.path = path();
    // The box can be typed in, and any text other than the exact Yes text counts as no.
    o.includeCurrent = cmbcurrent->currentText() == kYes;
    o.version = ctx().versioncaption;
    btnexcel->hide();
    btnexit->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{edtnumber, edtcount, edtcurremp, gaugePaygen}) w->show();
    Progress p;
    // One signal refreshes all four displays; total() fills the box labelled Current Employees and
    // caption() the one labelled Employee. The connection ends with p, which the lambda refers to.
    connect(&p, &Progress::changed, this, [this, &p] {
        gaugePaygen->setValue(p.percent());
        edtcount->setText(QString::number(p.count()));
        edtcurremp->setText(QString::number(p.total()));
        edtnumber->setText(p.caption());
    });
    LeaveDueRun run;
    bool done = false;
    try {
        done = runLeaveDueExport(o, run, &p);
    } catch (const std::exception& e) {
        dialogs().error(QString::fromLocal8Bit(e.what()));
    }
    btnexcel->show();
    btnexit->show();
    if (done) accept();
    return done;
}

// ---- Standard Excel Files ----

Tqvexstd::Tqvexstd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvexstd"));
    setWindowTitle(QStringLiteral("Standard Excel Files"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    makePeriodHeading(this, PayDate);
    edtrepno = makeEdit(this, "edtrepno", true);
    edtscryear = makeEdit(this, "edtscryear", false);
    edtfromperiod = makeEdit(this, "edtfromperiod", false);
    edttoperiod = makeEdit(this, "edttoperiod", false);
    edtfromppt = makeEdit(this, "edtfromppt", false);
    edttoppt = makeEdit(this, "edttoppt", false);
    edtfrommanno = makeEdit(this, "edtfrommanno", false);
    edttomanno = makeEdit(this, "edttomanno", false);
    edtcode = makeEdit(this, "edtcode", false);
    edtcodedesc = makeEdit(this, "edtcodedesc", true);
    edtfilename = makeEdit(this, "edtfilename", true);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtcount = makeEdit(this, "edtcount", true);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtstart = makeEdit(this, "edtstart", true);
    edtnow = makeEdit(this, "edtnow", true);
    // A name may be typed: it is looked up in the list shown, a name not in it giving the first
    // layout.
    cmbstdreport = makeCombo(this, "cmbstdreport", {}, ComboForm{.editable = true, .keepList = true, .visibleItems = 24});
    cmbxtra = makeCombo(this, "cmbxtra", {QStringLiteral("Blank"), QStringLiteral("Allowance"), QStringLiteral("Deduction")});
    cmbabsent = makeCombo(this, "cmbabsent", {kYes, kNo}, ComboForm{.editable = true});
    cmbusd = makeCombo(this, "cmbusd", {kYes, kNo}, ComboForm{.editable = true});
    cmbppthd = makeCombo(this, "cmbppthd", {kYes, kNo}, ComboForm{.editable = true});
    cmbtotals = makeCombo(this, "cmbtotals", {kYes, kNo}, ComboForm{.editable = true});
    for (QComboBox* b : {cmbabsent, cmbusd, cmbppthd, cmbtotals}) optionBox(b, {kYes, kNo}, kNo);
    // Cells picked one at a time, the row numbers shown.
    dbgcodes = makeGrid(this, "dbgcodes", 2, GridForm{.pickRows = false, .oneRow = false, .rowHeads = true});
    addPairedRows(this, g,
                   {{"Company", edtcompany},          {"Current Tax Year", edttaxyear},   {"Updates This Year", edtupdates},
                    {"Pay Period", edtperiod},        {"Pay Days Left", edtpdaysleft},    {"Pay Date", edtpaydate},
                    {"Report", cmbstdreport},         {"Report Number", edtrepno},        {"Blank / Allowance / Deduction", cmbxtra},
                    {"Code", edtcode},                {"", edtcodedesc},                  {"Include Absent Staff", cmbabsent},
                    {"Convert Amts to US$", cmbusd},  {"Pay Point Header", cmbppthd},     {"Output Totals", cmbtotals},
                    {"Year to Accumulate", edtscryear}, {"From Period", edtfromperiod},   {"To Period", edttoperiod},
                    {"From Pay Point", edtfromppt},   {"To Pay Point", edttoppt},         {"From Employee", edtfrommanno},
                    {"To Employee", edttomanno},      {"File Name", edtfilename},         {"Folder", edtfolder},
                    {"Employee", edtnumber},          {"Employees to Print", edtcount},   {"Start Time", edtstart},
                    {"Current Time", edtnow}});
    top->addLayout(g);
    top->addWidget(dbgcodes);
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    top->addWidget(gaugePaygen);
    for (QWidget* w : std::initializer_list<QWidget*>{edtnumber, edtstart, edtnow, gaugePaygen}) w->hide();
    auto* bar = new QHBoxLayout;
    btnoptions = makeButton(this, "btnoptions", QStringLiteral("Show Basic Options (F1)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Excel File (F10)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    for (QPushButton* b : {btnoptions, btnexcel, btnexit}) bar->addWidget(b);
    top->addLayout(bar);
    connect(btnoptions, &QPushButton::clicked, this, [this] { toggleList(); });
    connect(btnexcel, &QPushButton::clicked, this, [this] { create(); });
    connect(btnexit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmbstdreport, &QComboBox::currentIndexChanged, this, [this] { layoutChosen(); });
    // A double click moves to the next layout (after the last one back to the first) and steps the
    // input kind through Blank, Allowance and Deduction.
    connect(cmbstdreport->lineEdit(), &QLineEdit::editingFinished, this, [this] { nameTyped(); });
    cmbstdreport->installEventFilter(new NextOnDoubleClick(cmbstdreport));
    // The filter is a child of the box, so findChild() returns the one installed on the line
    // above. The text part of an editable box receives its own mouse events and needs the same
    // filter.
    cmbstdreport->lineEdit()->installEventFilter(cmbstdreport->findChild<NextOnDoubleClick*>());
    stepOnDoubleClick(cmbxtra, {QStringLiteral("Blank"), QStringLiteral("Allowance"), QStringLiteral("Deduction")});
    connect(cmbxtra, &QComboBox::currentIndexChanged, this, [this] { kindChanged(); });
    connect(cmbabsent, &QComboBox::currentTextChanged, this, [this] { rebuildName(); });
    // item() is used without a null test because fillGrid() puts an item in both columns of each
    // row it adds.
    connect(dbgcodes, &QTableWidget::cellClicked, this, [this](int row, int) {
        edtcode->setText(dbgcodes->item(row, 0)->text());
        edtcodedesc->setText(dbgcodes->item(row, 1)->text());
        rebuildName();
    });
    for (QLineEdit* e : {edtfromperiod, edttoperiod, edtfromppt, edttoppt, edtfrommanno, edttomanno, edtcode})
        connect(e, &QLineEdit::editingFinished, this, [this] { rebuildName(); });
    connect(edtscryear, &QLineEdit::editingFinished, this, [this] { yearChosen(); });
    for (QLineEdit* e : {edtscryear, edtfromperiod, edttoperiod}) e->installEventFilter(new NumericKeys(this, true));
    auto choosePeriods = [this] {
        const RangeDialogs& d = rangeDialogs();
        if (!d.showperiodrange || !d.showperiodrange()) return;
        const Context& c = ctx();
        // Copied before viewyear is cleared, because c refers to that same context.
        const int year = c.viewyear, from = c.fromperiod, to = c.toperiod;
        // yearChosen() loads a calendar only when the year differs from viewyear. The zero makes
        // them differ even when the dialog has already stored the new year there.
        ctx().viewyear = 0;   // the chosen year's calendar is built again
        edtscryear->setText(QString::number(year));
        yearChosen();
        edtfromperiod->setText(QString::number(from));
        edttoperiod->setText(QString::number(to));
        rebuildName();
    };
    onClick(edtscryear, choosePeriods);
    onClick(edtfromperiod, choosePeriods);
    onClick(edttoperiod, choosePeriods);
    auto chooseRange = [this] {
        const RangeDialogs& d = rangeDialogs();
        if (!d.showpprange || !d.showpprange()) return;
        edtfromppt->setText(ctx().fromppt);
        edttoppt->setText(ctx().toppt);
        edtfrommanno->setText(vars().firstemp);
        edttomanno->setText(vars().lastemp);
        rebuildName();
    };
    onClick(edtfromppt, chooseRange);
    onClick(edttoppt, chooseRange);
    onClick(edtfolder, [this] {
        if (pickExcelFolder(edtfolder)) {
            // The extension is set when a folder has been picked: xls if the flag is "Y",
            // otherwise csv. It has to precede rebuildName(), which puts it in the file name.
            ext_ = ctx().p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
            rebuildName();
        }
    });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Options, [this] { toggleList(); });
    keys->on(ScreenKey::Pdf, [this] { create(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void Tqvexstd::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvexstd::FormActivate()
{
    Context& c = ctx();
    if (!a003startup()) {
        reject();
        return;
    }
    c.callmode = QStringLiteral("C");
    showPeriodHeading();
    edtscryear->setText(QString::number(c.c2taxyear));
    // The viewed year is set before a139checkdate(), and the period boxes below are filled after
    // it from yearupdates.
    c.viewyear = c.c2taxyear;
    a139checkdate();
    edtfromperiod->setText(QStringLiteral("1"));
    // The range runs from period 1 to the last update, for example 1 to 7 after seven updates.
    // With no updates it is 1 to 1, never ending at 0.
    edttoperiod->setText(QString::number(std::max(1, c.yearupdates)));
    edtfromppt->setText(c.fromppt);
    edttoppt->setText(c.toppt);
    cmbabsent->setCurrentText(kYes);
    cmbppthd->setCurrentText(kNo);
    cmbtotals->setCurrentText(kNo);
    b58companyfolder();
    edtfolder->setText(c.csvfolder);
    // toggleList() flips this flag first, so starting from true opens the screen with the full
    // list. The call comes last because it ends in rebuildName(), which reads the boxes filled
    // above.
    shortList_ = true;
    toggleList();
}

// Switches between the short and the full list and starts again at the first entry. The button
// caption names the list that the next press will bring.
void Tqvexstd::toggleList()
{
    shortList_ = !shortList_;
    btnoptions->setText(shortList_ ? QStringLiteral("Show All Options (F1)") : QStringLiteral("Show Basic Options (F1)"));
    // Clearing and refilling would emit index changes and run layoutChosen() on a half-built list.
    // The signals are held back, and it is called once at the end instead.
    const QSignalBlocker block(cmbstdreport);
    cmbstdreport->clear();
    for (const StdLayoutName& n : shortList_ ? stdLayoutFewNames() : stdLayoutNames()) cmbstdreport->addItem(n.name);
    cmbstdreport->setCurrentIndex(0);
    layoutChosen();
}

// Turns the position in the list shown into a layout number. In the full list the first entry,
// index 0, is layout 1, and no selection (-1) also gives 1. In the short list the entry is mapped
// by stdLayoutOfShortEntry(). Callers subtract 1 to index stdLayoutNames(), so the result must not
// fall below 1.
int Tqvexstd::layout() const
{
    const int entry = cmbstdreport->currentIndex() + 1;
    return shortList_ ? stdLayoutOfShortEntry(entry) : std::max(1, entry);
}

// Shows the inputs that the chosen layout uses and hides the others. kindChanged() comes last
// since it also settles the code boxes and rebuilds the file name.
void Tqvexstd::layoutChosen()
{
    const int l = layout();
    const StdLayoutName& n = stdLayoutNames()[size_t(l - 1)];
    // This is the position in the list on display, not the layout number in l.
    edtrepno->setText(QString::number(cmbstdreport->currentIndex() + 1));
    cmbppthd->setVisible(l == 10 || l == 11);
    cmbtotals->setVisible(l == 10 || l == 11);
    for (QWidget* w : std::initializer_list<QWidget*>{edtscryear, edtfromperiod, edttoperiod}) w->setVisible(n.periods);
    cmbxtra->setVisible(l == 1);
    showUsd();
    kindChanged();
}

// Matches the typed name against the list without regard to case and takes the first hit. An
// unknown name leaves entry at 0, the first layout.
void Tqvexstd::nameTyped()
{
    const QString typed = cmbstdreport->currentText().trimmed();
    int entry = 0;
    for (int i = 0; i < cmbstdreport->count(); ++i)
        if (cmbstdreport->itemText(i).compare(typed, Qt::CaseInsensitive) == 0) {
            entry = i;
            break;
        }
    if (entry != cmbstdreport->currentIndex())
        cmbstdreport->setCurrentIndex(entry);   // the layout is chosen again
    else
        cmbstdreport->setEditText(cmbstdreport->itemText(entry));
}

// Reads viewyear and yearupdates from the context, so it must run after a change of year has
// refreshed them.
void Tqvexstd::showUsd()
{
    const int l = layout();
    const Context& c = ctx();
    // The viewed year's own periods decide, not the mode the company pays in today.
    const bool twoCurrencies = yearPaysTwoCurrencies(c.viewyear, c.yearupdates);
    const bool usd = twoCurrencies && l != 1 && l != 5 && l != 22 && l != 23 && l != 24;
    cmbusd->setVisible(usd);
    // Sets the choice anew at each call: Yes when the box is offered, No when it is hidden. A
    // choice made by the user therefore lasts until the next change of layout or year.
    cmbusd->setCurrentText(usd ? kYes : kNo);
}

// Loads the calendar and updates only for a valid year other than the one viewed. Bad input is
// replaced by the viewed year. Unlike yearChanged() on the earnings screen, a year without updates
// is kept, and the period boxes are left alone.
void Tqvexstd::yearChosen()
{
    Context& c = ctx();
    bool ok = false;
    const int year = edtscryear->text().trimmed().toInt(&ok);
    if (ok && year > 0 && year != c.viewyear) {
        c.viewyear = year;
        a139checkdate();   // the chosen year's period calendar and updates
        a236updatesscryear();
    }
    edtscryear->setText(QString::number(c.viewyear));
    showUsd();
    rebuildName();
}

// A code is needed only for layout 1 with Allowance or Deduction. For that layout the kind also
// sets absent staff: Yes for Blank, No for the other two. Other layouts keep the user's choice.
void Tqvexstd::kindChanged()
{
    const QString kind = cmbxtra->currentText();
    const bool code = layout() == 1 && kind != QLatin1String("Blank");
    if (layout() == 1) cmbabsent->setCurrentText(kind == QLatin1String("Blank") ? kYes : kNo);
    for (QWidget* w : std::initializer_list<QWidget*>{edtcode, edtcodedesc, dbgcodes}) w->setVisible(code);
    // The grid is filled before the name is rebuilt, because filling it may put a code in the box
    // that the name options include.
    if (code) fillGrid();
    rebuildName();
}

// Lists the company's allowances, or its deductions numbered 1 to 80, in order of number. The
// company is bound as a parameter to the placeholder in either query.
void Tqvexstd::fillGrid()
{
    const bool allow = cmbxtra->currentText() == QLatin1String("Allowance");
    // Dropping the rows also deletes their items, which the table owns, so a refill starts empty.
    dbgcodes->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(allow ? QStringLiteral("select A1ALLOW, A1DESC from QVALLOW where A1COMP = ? order by A1ALLOW")
                                           : QStringLiteral("select D1DEDN, D1DESC from QVDEDN where D1COMP = ? and D1DEDN between 1 and 80 order by D1DEDN"),
                                     {ctx().c2comp});
    while (q.next()) {
        const int r = dbgcodes->rowCount();
        dbgcodes->insertRow(r);
        dbgcodes->setItem(r, 0, new QTableWidgetItem(q.value(0).toString()));
        dbgcodes->setItem(r, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
    // Only an empty code box takes the first row; a code typed or clicked before is kept when the
    // grid is filled again.
    if (dbgcodes->rowCount() > 0 && edtcode->text().isEmpty()) {
        edtcode->setText(dbgcodes->item(0, 0)->text());
        edtcodedesc->setText(dbgcodes->item(0, 1)->text());
    }
}

// Gathers just the options passed on for the file name, then shows or hides the employee boxes.
// create() relies on that visibility, so this must run after a change to either pay point.
void Tqvexstd::rebuildName()
{
    StdLayoutOptions o;
    o.layout = layout();
    const QString kind = cmbxtra->currentText();
    o.inputKind = kind == QLatin1String("Allowance") ? QLatin1Char('A') : kind == QLatin1String("Deduction") ? QLatin1Char('D') : QLatin1Char('B');
    o.code = edtcode->text().trimmed().toInt();
    o.includeAbsent = cmbabsent->currentText() == kYes;
    o.fromPeriod = edtfromperiod->text().trimmed().toInt();
    o.toPeriod = edttoperiod->text().trimmed().toInt();
    o.fromPpt = ppt3(edtfromppt->text());
    o.toPpt = ppt3(edttoppt->text());
    // One filled box is enough to count as narrowed, whereas the employee boxes need both filled
    // and equal. With only From Pay Point filled, narrow is true and the employee boxes stay
    // hidden.
    const bool narrow = !o.fromPpt.isEmpty() || !o.toPpt.isEmpty();
    edtfilename->setText(stdLayoutFileName(o, ctx().c2paydate, narrow, ext_));
    const bool one = !o.fromPpt.isEmpty() && o.fromPpt == o.toPpt;
    edtfrommanno->setVisible(one);
    edttomanno->setVisible(one);
}

// Used both for the question in create() and for the path given to the run, so the file written is
// the one the user agreed to.
QString Tqvexstd::outfilepath() const { return joinedPath(edtfolder->text(), edtfilename->text()); }

// Reads the options afresh from the boxes and runs the layout. Unlike the other two screens, this
// one stays open after a finished run, so another layout can be exported straight away.
bool Tqvexstd::create()
{
    if (!btnexcel->isVisible()) return false;
    if (!dialogs().okCancel(QStringLiteral(" You are about to export Information to ") + outfilepath())) return false;
    const Context& c = ctx();
    StdLayoutOptions o;
    o.layout = layout();
    const QString kind = cmbxtra->currentText();
    o.inputKind = kind == QLatin1String("Allowance") ? QLatin1Char('A') : kind == QLatin1String("Deduction") ? QLatin1Char('D') : QLatin1Char('B');
    o.code = edtcode->text().trimmed().toInt();
    o.includeAbsent = cmbabsent->currentText() == kYes;
    // The visibility test keeps conversion off for layouts and years where the box is not offered.
    o.convertUsd = cmbusd->isVisibleTo(this) && cmbusd->currentText() == kYes;
    o.pptHeader = cmbppthd->currentText() == kYes;
    o.totals = cmbtotals->currentText() == kYes;
    o.year = edtscryear->text().trimmed().toInt();
    // A layout that takes no periods leaves both at the defaults of StdLayoutOptions, whatever the
    // hidden boxes contain.
    if (stdLayoutNames()[size_t(o.layout - 1)].periods) {
        o.fromPeriod = edtfromperiod->text().trimmed().toInt();
        o.toPeriod = edttoperiod->text().trimmed().toInt();
    }
    o.fromPpt = ppt3(edtfromppt->text());
    o.toPpt = ppt3(edttoppt->text());
    // rebuildName() shows these boxes only for a single pay point; otherwise the employee limits
    // keep their defaults.
    if (edtfrommanno->isVisibleTo(this)) {
        o.fromEmp = number5(edtfrommanno->text());
        o.toEmp = number5(edttomanno->text());
    }
    o.path = outfilepath();
    o.program = repvars().progname;
    o.version = c.versioncaption;
    o.periodCaption = QStringLiteral("Pay Date ") + payDayOf(c.c2period);
    // Date and time come from one reading of the clock, so they belong to the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    o.runDate = now.toString(QStringLiteral("dd/MM/yyyy"));
    o.runTime = now.toString(QStringLiteral("hh:mm"));
    btnexcel->hide();
    btnexit->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{edtnumber, edtstart, edtnow, gaugePaygen}) w->show();
    Progress p;
    connect(&p, &Progress::changed, this, [this, &p] {
        gaugePaygen->setValue(p.percent());
        edtnumber->setText(p.caption());
        edtstart->setText(p.startTimeText());
        edtnow->setText(p.currentTimeText());
    });
    StdLayoutRun run;
    bool done = false;
    try {
        done = runStdLayout(o, run, &p);
    } catch (const std::exception& e) {
        dialogs().error(QString::fromLocal8Bit(e.what()));
    }
    edtcount->setText(QString::number(run.employees));
    btnexcel->show();
    btnexit->show();
    // Notes are shown only for a finished run; a run that threw has already shown its error.
    if (done && !run.notes.isEmpty()) dialogs().message(run.notes.join(QLatin1Char('\n')));
    return done;
}

// Registers a factory for each screen, so no dialog is built until one is asked for. The texts are
// the lookup keys and must match the names by which the screens are opened, so a renamed class
// does not by itself call for a new key.
void installExportScreens()
{
    screens().registerScreen(QStringLiteral("Tqvexstd"), [](QWidget* parent) -> QDialog* { return new Tqvexstd(parent); });
    screens().registerScreen(QStringLiteral("Tqvecurrentpay"), [](QWidget* parent) -> QDialog* { return new Tqvecurrentpay(parent); });
    screens().registerScreen(QStringLiteral("Tqvlveinout"), [](QWidget* parent) -> QDialog* { return new Tqvlveinout(parent); });
}

} // namespace qv
