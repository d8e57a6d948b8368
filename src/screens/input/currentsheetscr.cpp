/*
 * Provides three dialogs around the spreadsheets of the current pay: one chooses the allowance and
 * deduction codes, one writes the sheets of current allowances and deductions, and one writes a
 * chosen earnings file. The code dialog works on a copy of the codes in memory and stores it only
 * on saving. The two file dialogs start from the context after a003startup() succeeds, collect
 * their options from the boxes, hand the work to the run functions and report what was written.
 * Database and run errors are shown as messages and leave the dialog open.
 */
#include "screens/input/currentsheetscr.h"

#include "common/connect.h"
#include "common/captions.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/outputnotices.h"
#include "common/sharedvars.h"
#include "input/currentpay.h"
#include "screens/input/inputcontrols.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportheads.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

// ---- Codes for Current Excel Spreadsheet ----

Tqvexcodes::Tqvexcodes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvexcodes"));
    setWindowTitle(QStringLiteral("Codes for Current Excel Spreadsheet"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Nominated Allowances"), this), 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Nominated Deductions"), this), 0, 3, 1, 3);
    // Slots count from 0 in the arrays but from 1 in the widget names and labels: slot 0 is
    // edtacode1, and it sits in layout row 1 because row 0 holds the two headings.
    for (int i = 0; i < 7; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        // The joined name is a temporary that lasts only until the end of this statement, so its
        // constData() pointer must not be kept.
        acode[size_t(i)] = makeEdit(this, ("edtacode" + n).constData(), true);
        adesc[size_t(i)] = makeEdit(this, ("edtadesc" + n).constData(), true);
        dcode[size_t(i)] = makeEdit(this, ("edtdcode" + n).constData(), true);
        ddesc[size_t(i)] = makeEdit(this, ("edtddesc" + n).constData(), true);
        g->addWidget(new QLabel(QStringLiteral("Allowance %1").arg(i + 1), this), i + 1, 0);
        g->addWidget(acode[size_t(i)], i + 1, 1);
        g->addWidget(adesc[size_t(i)], i + 1, 2);
        g->addWidget(new QLabel(QStringLiteral("Deduction %1").arg(i + 1), this), i + 1, 3);
        g->addWidget(dcode[size_t(i)], i + 1, 4);
        g->addWidget(ddesc[size_t(i)], i + 1, 5);
        // The boxes are watched so that eventFilter() can open the matching list when one is
        // entered.
        for (QLineEdit* e : {acode[size_t(i)], adesc[size_t(i)], dcode[size_t(i)], ddesc[size_t(i)]}) e->installEventFilter(this);
    }
    top->addLayout(g);
    // Column 0 must stay the code and column 1 the description in both grids; FormShow(),
    // openGrid() and takeRow() read them by those positions.
    dbgallow = makeGrid(this, "dbgallow", {QStringLiteral("Allowance"), QStringLiteral("Description")});
    dbgdedn = makeGrid(this, "dbgdedn", {QStringLiteral("Deduction"), QStringLiteral("Description")});
    top->addWidget(dbgallow);
    top->addWidget(dbgdedn);
    auto* bar = new QHBoxLayout;
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("&Update Record (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    bar->addWidget(btnupdate);
    bar->addStretch();
    bar->addWidget(btnexit);
    top->addLayout(bar);
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    // Both grids share takeRow() and pass only the row; which grid and slot are meant comes from
    // the last openGrid().
    connect(dbgallow, &QTableWidget::cellClicked, this, [this](int row, int) { takeRow(row); });
    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int row, int) { takeRow(row); });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { save(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void Tqvexcodes::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormShow() appends to the grids, so running it at a second showing would list the codes
    // twice.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// Fills both lists with the company's codes that are allowed in the spreadsheet, then shows the
// stored choice of each slot. The lists come first because the slot descriptions are looked up in
// them, not in the database.
void Tqvexcodes::FormShow()
{
    const Context& c = ctx();
    try {
        QSqlQuery a = dm().ibquorin.exec(QStringLiteral("select A1ALLOW, A1DESC from QVALLOW where A1COMP = ? order by A1ALLOW"), {c.c2comp});
        while (a.next())
            if (excelAllowanceCode(a.value(0).toInt())) appendGridRow(dbgallow, {QString::number(a.value(0).toInt()), a.value(1).toString().trimmed()});
        QSqlQuery d = dm().ibquorin.exec(QStringLiteral("select D1DEDN, D1DESC from QVDEDN where D1COMP = ? order by D1DEDN"), {c.c2comp});
        while (d.next())
            if (excelDeductionCode(d.value(0).toInt())) appendGridRow(dbgdedn, {QString::number(d.value(0).toInt()), d.value(1).toString().trimmed()});
        codes_ = readExcelCodes();
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
    // Finds a code's description by walking the grid. A code that is not listed gives an empty
    // string, so its slot shows the number with no description.
    auto descOf = [](QTableWidget* grid, int code) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text().toInt() == code) return grid->item(r, 1)->text();
        return QString();
    };
    for (int i = 0; i < 7; ++i) {
        const int a = codes_.allow[size_t(i)], d = codes_.dedn[size_t(i)];
        // A code of zero or less means an unused slot and is shown as blank boxes rather than as
        // "0".
        acode[size_t(i)]->setText(a > 0 ? QString::number(a) : QString());
        adesc[size_t(i)]->setText(a > 0 ? descOf(dbgallow, a) : QString());
        dcode[size_t(i)]->setText(d > 0 ? QString::number(d) : QString());
        ddesc[size_t(i)]->setText(d > 0 ? descOf(dbgdedn, d) : QString());
    }
    // The lists stay hidden until a slot is entered; openGrid() shows the one that belongs to it.
    dbgallow->hide();
    dbgdedn->hide();
}

// Watches the 28 slot boxes and opens the list for the one entered. The event always goes on to
// the base class, so focus and clicks work as usual.
bool Tqvexcodes::eventFilter(QObject* watched, QEvent* e)
{
    // Entering a slot: by the keyboard or a click (not the focus the screen gives its first box).
    const bool entered = e->type() == QEvent::MouseButtonPress
                         || (e->type() == QEvent::FocusIn && (static_cast<QFocusEvent*>(e)->reason() == Qt::TabFocusReason
                                                              || static_cast<QFocusEvent*>(e)->reason() == Qt::BacktabFocusReason));
    if (entered) {
        for (int i = 0; i < 7; ++i) {
            // The code box and the description box of a slot are treated alike; either opens the
            // list for the same slot.
            if (watched == acode[size_t(i)] || watched == adesc[size_t(i)]) openGrid(true, i);
            if (watched == dcode[size_t(i)] || watched == ddesc[size_t(i)]) openGrid(false, i);
        }
    }
    return QDialog::eventFilter(watched, e);
}

void Tqvexcodes::openGrid(bool allowance, int slot)
{
    // The slot is remembered here because a later click in the grid tells takeRow() only the row.
    allowance_ = allowance;
    slot_ = slot;
    QTableWidget* grid = allowance ? dbgallow : dbgdedn;
    (allowance ? dbgdedn : dbgallow)->hide();
    grid->show();
    // The slot's present code is highlighted as a starting point. If the list does not hold it, no
    // row is selected here and an earlier selection stays.
    const int code = allowance ? codes_.allow[size_t(slot)] : codes_.dedn[size_t(slot)];
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text().toInt() == code) grid->selectRow(r);
}

// Puts the clicked code in the remembered slot, in memory and on screen; the database is untouched
// until save(). With allowance slot 3 open, clicking a row with code 105 sets codes_.allow[3] to
// 105 and shows it in edtacode4.
void Tqvexcodes::takeRow(int row)
{
    QTableWidget* grid = allowance_ ? dbgallow : dbgdedn;
    // A negative slot means there is no slot to fill, and the row test keeps item() from returning
    // null for a row outside the grid.
    if (slot_ < 0 || row < 0 || row >= grid->rowCount()) return;
    const int code = grid->item(row, 0)->text().toInt();
    (allowance_ ? codes_.allow : codes_.dedn)[size_t(slot_)] = code;
    (allowance_ ? acode : dcode)[size_t(slot_)]->setText(QString::number(code));
    (allowance_ ? adesc : ddesc)[size_t(slot_)]->setText(grid->item(row, 1)->text());
    grid->hide();
    btnupdate->setFocus();
}

// Stores all the slots together. The dialog closes only when that succeeds; after a database error
// it stays open with the choices intact, so saving can be tried again.
bool Tqvexcodes::save()
{
    try {
        saveExcelCodes(codes_);
    } catch (const DbError& e) {
        dialogs().message(QStringLiteral("The codes could not be saved: ") + e.message());
        return false;
    }
    accept();
    return true;
}

// ---- Current Allowances and Deductions ----

Tqvexshow::Tqvexshow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvexshow"));
    setWindowTitle(QStringLiteral("Current Allowances and Deductions"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    makePeriodHeading(this, PayDate);
    edtfilename = makeEdit(this, "edtfilename", true);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtcount = makeEdit(this, "edtcount", true);
    edttcount = makeEdit(this, "edttcount", true);
    edtcurremp = makeEdit(this, "edtcurremp", true);
    edtfilename->setToolTip(QStringLiteral("This File will be created in the Folder shown below"));
    edtfolder->setToolTip(QStringLiteral("Click here if you want to Change the Folder for the Excel File"));
    const std::vector<std::pair<const char*, QWidget*>> rows = {
        {"Company", edtcompany},         {"Current Tax Year", edttaxyear}, {"Updates This Year", edtupdates},
        {"Pay Days Left", edtpdaysleft}, {"Pay Period", edtperiod},        {"Pay Date", edtpaydate},
        {"File Name", edtfilename},      {"Folder", edtfolder},            {"Employee", edtnumber},
        {"Records Read", edtcount},      {"Employees to Print", edttcount}, {"Current Employees", edtcurremp}};
    addPairedRows(this, g, rows);
    top->addLayout(g);
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    top->addWidget(gaugePaygen);
    // The progress boxes mean nothing before a run, so they stay hidden until create() shows them.
    for (QWidget* w : std::initializer_list<QWidget*>{edtnumber, edtcount, edttcount, edtcurremp, gaugePaygen}) w->hide();
    auto* bar = new QHBoxLayout;
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Create Excel File (F8)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    // The visibility of this image doubles as the sign that no run is under way; create() tests
    // it, so it must not be hidden for any other reason.
    imgexcel = makeImage(this, "imgexcel", "Create an Excel CSV File (F8)");
    imgexit = makeImage(this, "imgexit", "Exit (Esc)");
    bar->addWidget(btnexcel);
    bar->addWidget(imgexcel);
    bar->addStretch();
    bar->addWidget(imgexit);
    bar->addWidget(btnexit);
    top->addLayout(bar);
    connect(btnexcel, &QPushButton::clicked, this, [this] { create(); });
    connect(imgexcel, &QToolButton::clicked, this, [this] { create(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { reject(); });
    // The proposed file name is worked out again only when a folder was really chosen; a declined
    // dialog leaves both boxes alone.
    onClick(edtfolder, [this] {
        if (pickExcelFolder(edtfolder)) edtfilename->setText(currentSheetName(QStringLiteral("showall")));
    });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Spreadsheet, [this] { create(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void Tqvexshow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Prepares the screen on its first showing. If a003startup() fails the dialog closes at once,
// before any box is filled.
void Tqvexshow::FormActivate()
{
    Context& c = ctx();
    if (!a003startup()) {
        reject();
        return;
    }
    showPeriodHeading();
    b58companyfolder();
    // The folder is read from the context after b58companyfolder() has run; keep that order.
    edtfolder->setText(c.csvfolder);
    edtfilename->setText(currentSheetName(QStringLiteral("showall")));
}

QString Tqvexshow::folder() const { return edtfolder->text(); }

// Asks, runs and reports. It returns true only when the sheets were written, and then the dialog
// closes; a refusal, a failure or an exception returns false and leaves it open.
bool Tqvexshow::create()
{
    // isVisible() is also false while the dialog itself is not shown, so a call made before
    // showing does nothing.
    if (!imgexcel->isVisible()) return false;   // a run is under way
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to create this Excel File?"))) return false;
    imgexcel->hide();
    imgexit->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{edtnumber, edtcount, edttcount, edtcurremp, gaugePaygen}) w->show();
    Progress p;
    // The lambda holds a reference to the local p. That works because p is also the sender: Qt
    // drops the connection when p is destroyed at the end of this method.
    connect(&p, &Progress::changed, this, [this, &p] {
        gaugePaygen->setValue(p.percent());
        edtcount->setText(QString::number(p.count()));
    });
    // Declared outside the try block because the employee count is read from it even when the run
    // throws.
    CurrentSheetsRun run;
    bool done = false;
    try {
        done = runCurrentSheets(folder(), repvars().progname, ctx().versioncaption, run, &p);
    } catch (const std::exception& e) {
        dialogs().message(QString::fromLocal8Bit(e.what()));
    }
    edttcount->setText(QString::number(run.employees));
    edtcurremp->setText(QString::number(run.employees));
    // The images come back after every outcome, caught exceptions included; if imgexcel stayed
    // hidden, the test at the top would refuse the next attempt.
    imgexcel->show();
    imgexit->show();
    if (done) {
        reportFilesWritten(run.files);
        accept();
    }
    return done;
}

// ---- Excel File Current Earnings ----

namespace {

using flagtext::kYes;
using flagtext::kNo;

} // namespace

Tqvexpay::Tqvexpay(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvexpay"));
    setWindowTitle(QStringLiteral("Excel File Current Earnings"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    makePeriodHeading(this, PayDate);
    edtfilename = makeEdit(this, "edtfilename", true);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtpfolder = makeEdit(this, "edtpfolder", true);
    edtppt = makeEdit(this, "edtppt", true);
    edtpptdesc = makeEdit(this, "edtpptdesc", true);
    cmballppts = makeCombo(this, "cmballppts", {kYes, kNo});
    // The same true is passed to paymentMethodCode() in create(); the two must agree for the text
    // chosen here to be turned back into its code.
    cmbpmethod = makeCombo(this, "cmbpmethod", paymentMethodItems(true));
    cmbabsent = makeCombo(this, "cmbabsent", {kYes, kNo});
    optionBox(cmballppts, {kYes, kNo}, kYes);
    optionBox(cmbabsent, {kYes, kNo}, kNo);
    const std::vector<std::pair<const char*, QWidget*>> rows = {
        {"Company", edtcompany},          {"Current Tax Year", edttaxyear}, {"Updates This Year", edtupdates},
        {"Pay Period", edtperiod},        {"Pay Days Left", edtpdaysleft},  {"Pay Date", edtpaydate},
        {"File Name", edtfilename},       {"Excel Folder", edtfolder},      {"PDF Folder", edtpfolder},
        {"Print All Pay Points", cmballppts}, {"Pay Method", cmbpmethod},   {"Include Absent Staff", cmbabsent},
        {"Specific Pay Point", edtppt},   {"", edtpptdesc}};
    addPairedRows(this, g, rows);
    top->addLayout(g);
    dbgppt = makeGrid(this, "dbgppt", {QStringLiteral("Pay Point"), QStringLiteral("Description")});
    top->addWidget(dbgppt);
    auto* bar = new QHBoxLayout;
    btninput = makeButton(this, "btninput", QStringLiteral("Create Excel Input File"));
    btncurrent = makeButton(this, "btncurrent", QStringLiteral("Current Earnings"));
    btndedns = makeButton(this, "btndedns", QStringLiteral("Standard Deductions"));
    btnnetpay = makeButton(this, "btnnetpay", QStringLiteral("Net Pay"));
    btnlvedue = makeButton(this, "btnlvedue", QStringLiteral("Leave Due"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    // The report number is the button's place in this list, from 1 for the input file to 5 for
    // leave due. The arrays in create() follow the same order, so a new button must go in the same
    // place in all of them.
    int report = 1;
    for (QPushButton* b : {btninput, btncurrent, btndedns, btnnetpay, btnlvedue}) {
        bar->addWidget(b);
        // report is captured by value, so each button keeps its own number although the variable
        // goes on counting.
        connect(b, &QPushButton::clicked, this, [this, report] { create(report); });
        ++report;
    }
    bar->addStretch();
    bar->addWidget(btnexit);
    top->addLayout(bar);
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmballppts, &QComboBox::currentTextChanged, this, [this] { showPayPoints(); });
    // The clicked pay point is copied to the boxes, and create() takes it from there rather than
    // from the grid's selection.
    connect(dbgppt, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row < 0 || row >= dbgppt->rowCount()) return;
        dbgppt->selectRow(row);
        edtppt->setText(dbgppt->item(row, 0)->text());
        edtpptdesc->setText(dbgppt->item(row, 1)->text());
    });
    onClick(edtfolder, [this] {
        // The extension is chosen again only after a folder is picked: "Y" in the flag gives xls
        // and anything else csv. The file name box shows the change the next time a name is
        // proposed.
        if (pickExcelFolder(edtfolder)) ext_ = ctx().p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    });
    onClick(edtpfolder, [this] { pickExcelFolder(edtpfolder); });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

// The pay point list is loaded at the first showing only, whereas FormActivate() runs at every
// showing and so refreshes the period, folders and buttons each time.
void Tqvexpay::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!created_) {
        created_ = true;
        cmballppts->setCurrentText(kYes);
        try {
            // Pay point 999 is left out of the list, and codes are cut to three characters.
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select P1PPT, P1DESC from QVPPT where P1COMP = ? and P1PPT <> '999' order by P1PPT"),
                                             {ctx().c2comp});
            while (q.next()) appendGridRow(dbgppt, {q.value(0).toString().left(3), q.value(1).toString().trimmed()});
        } catch (const DbError& ex) {
            dialogs().message(ex.message());
        }
        // The first pay point is proposed so that switching to a single pay point has a value
        // without a click. With no pay points the boxes keep what they had.
        if (dbgppt->rowCount() > 0) {
            edtppt->setText(dbgppt->item(0, 0)->text());
            edtpptdesc->setText(dbgppt->item(0, 1)->text());
        }
    }
    FormActivate();
}

// Resets the options and decides which files are on offer, from the context as it stands at this
// showing. A failed a003startup() closes the dialog instead.
void Tqvexpay::FormActivate()
{
    Context& c = ctx();
    if (!a003startup()) {
        reject();
        return;
    }
    cmbabsent->setCurrentText(kNo);
    cmbpmethod->setCurrentIndex(0);   // "All"
    showPeriodHeading();
    // The files of the period's figures only once its pay has been generated.
    const bool generated = c.p7flag87 != QLatin1String("N");
    // Only "N" hides these three; an empty flag counts as generated. The leave due button does not
    // depend on it.
    btncurrent->setVisible(generated);
    btndedns->setVisible(generated);
    btnnetpay->setVisible(generated);
    btninput->setVisible(c.p7flag121 != QLatin1String("Y"));
    b58companyfolder();
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
    // Report 4, net pay, supplies the name shown at first; create() replaces it with the name for
    // the button pressed.
    edtfilename->setText(currentPayFileName(4, ext_));
    showPayPoints();
}

// The list and its two boxes matter only when a single pay point is wanted, that is when "Print
// All Pay Points" is No.
void Tqvexpay::showPayPoints()
{
    const bool one = cmballppts->currentText() == kNo;
    for (QWidget* w : std::initializer_list<QWidget*>{dbgppt, edtppt, edtpptdesc}) w->setVisible(one);
}

QString Tqvexpay::folder() const { return edtfolder->text(); }

// Gathers the options for one report and runs it. Unlike the allowances and deductions screen it
// stays open after success, so several files can be made in one visit.
bool Tqvexpay::create(int report)
{
    QPushButton* buttons[] = {btninput, btncurrent, btndedns, btnnetpay, btnlvedue};
    // The range test comes first so that the array is never read outside its five entries. A
    // report whose button is hidden is refused, so the rules set in FormActivate() also bind
    // callers that do not click.
    if (report < 1 || report > 5 || !buttons[report - 1]->isVisible()) return false;
    // The name is shown before the question, and it stays in the box if the question is declined.
    edtfilename->setText(currentPayFileName(report, ext_));
    const bool one = cmballppts->currentText() == kNo;
    static const char* const asks[5] = {"Create Excel Input file ", "Create Excel File with Current Earnings ",
                                        "Create Excel File with Current Std Deductions ", "Create Excel File with Net Pay ",
                                        "Create Excel File for Leave Due "};
    // For report 4 and pay point 010 the question starts "Create Excel File with Net Pay" and ends
    // "for Pay Point 010"; for all pay points the ending is left off.
    const QString question = QString::fromLatin1(asks[report - 1]) + (one ? QStringLiteral(" for Pay Point ") + edtppt->text() : QString());
    if (!dialogs().okCancel(question)) return false;
    const Context& c = ctx();
    CurrentPayOptions o;
    o.report = report;
    // An empty pay point is passed when all are wanted, even though edtppt may still hold a code
    // while hidden.
    o.ppt = one ? edtppt->text() : QString();
    o.payMethod = paymentMethodCode(cmbpmethod->currentText(), true);
    o.includeAbsent = cmbabsent->currentText() == kYes;
    o.folder = folder();
    o.extension = ext_;
    // Must run before the period caption is read from the shared variables below.
    b41thisperiod();
    // The clock is read once so that the date and the time in runOn belong to the same moment,
    // even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    o.program = repvars().progname;
    o.version = c.versioncaption;
    o.period = vars().periodcaption;
    o.runOn = now.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + now.toString(QStringLiteral("hh:mm"));
    CurrentPayRun run;
    try {
        const bool written = runCurrentPay(o, run);
        // The file is reported only when the run says it was written; otherwise false goes back
        // with no message from here.
        if (written) reportFileWritten(run.path, true);
        return written;
    } catch (const std::exception& e) {
        dialogs().message(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// Makes the three dialogs available by class name; each lambda creates a new one on every call, so
// no state carries over from an earlier opening.
void installCurrentSheetScreens()
{
    screens().registerScreen(QStringLiteral("Tqvexcodes"), [](QWidget* parent) -> QDialog* { return new Tqvexcodes(parent); });
    screens().registerScreen(QStringLiteral("Tqvexshow"), [](QWidget* parent) -> QDialog* { return new Tqvexshow(parent); });
    screens().registerScreen(QStringLiteral("Tqvexpay"), [](QWidget* parent) -> QDialog* { return new Tqvexpay(parent); });
}

} // namespace qv
