// The two-currency transaction enquiry.
#include "screens/reports/qvnsttranscr.h"

#include "common/calendar.h"
#include "common/codereads.h"
#include "common/codesinuse.h"
#include "common/connect.h"
#include "common/currency.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/dates.h"
#include "common/formatting.h"
#include "common/release.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/employeefilters.h"
#include "employees/employeenumbers.h"
#include "employees/paymaster.h"
#include "input/ytdtranprint.h"
#include "payroll/rules/currencyswitches.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/usdperiods.h"
#include "payroll/records/ytdtotals.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "reports/common/commonqueries.h"
#include "reports/ytd/exceltrans.h"
#include "reports/ytd/nsttranprint.h"
#include "reports/engine/reportheads.h"
#include "reports/ytd/tranrows.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/common/yearsemesterboxes.h"
#include "employees/employeerefresh.h"
#include "screens/input/employeelist.h"
#include "screens/reports/reportwidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Amount format for the grid cells and the salary box. fillgrid makes one exception, the Rate
// column, which takes the mask below because two decimals would cut a cross rate short.
const QString kMask = QStringLiteral("###,###,##0.00");
const QString kRateMask = QStringLiteral("###,##0.####");
// Does two jobs: it is the text of the third cmbsem entry, so semester tests compare against it,
// and buildfilename puts it into the file title. Changing the wording would change the file names
// too.
const QString kAll = QStringLiteral("All");

QString yesNo(bool yes) { return yes ? QStringLiteral("Yes") : QStringLiteral("No"); }
using reportwidgets::is;

// One transaction grid. name becomes the widget's object name, archive tells fillgrid to read the
// archived rows instead of rows_, and columns and heads run in parallel: cell n of a row comes
// from columns[n] and stands under heads[n]. Add or remove an entry in both lists together.
struct GridDef {
    const char* name;
    bool archive;
    QStringList columns, heads;
};

// The values are positions in gridDefs() and in grids_, which buildScreen fills in that same
// order. A grid added here must take the same place in gridDefs(), or choosegrid would show one
// grid while its columns came from another. The X entries are the grids with archive set.
enum Grid { Pay, Stored, Converted, Nssa, MedAid, Pension, XPay, XStatutory, XDeductions, XMedAid, GridCount };

// Built on the first call and kept for the life of the program, so the reference handed out stays
// valid. The column names are the keys that fillgrid passes to nstField, or, lowered, to the
// archived rows. The statutory and deduction grids repeat some columns on purpose, since each view
// shows its own choice of them.
const std::vector<GridDef>& gridDefs()
{
    static const QStringList nst = {"T1NSTSALARY", "T1NSTEARN", "T1NSTBEN", "T1NSTGROSS", "T1NSTPAYE", "T1NSTNET"};
    static const QStringList nstHeads = {"US$ Salary", "US$ Earn", "US$ Ben", "US$ Gross", "US$ PAYE", "US$ Net"};
    static const std::vector<GridDef> defs = {
        {"dbgtran", false,
         {"T1PERIOD", "T1PAYDATE", "t1rel", "t1pdaysleft", "t1currency", "T1NETSAL", "T1ALLOWS", "T1GROSS", "T1NET", "T1PAYE", "T1DEDNS",
          "T1ODEDNS", "T1NETTIME"},
         {"Period", "Pay Date", "Release", "Days Left", "Curr", "Net Salary", "Allowances", "Gross", "Net", "PAYE", "Std Dedns",
          "Other Dedns", "Net Time"}},
        {"dbgnsttran", false,
         QStringList{"T1PERIOD", "T1PAYDATE", "t1rel"} + nst +
             QStringList{"T1RTSALARY", "T1RTEARN", "T1RTBEN", "T1RTGROSS", "T1RTDEDNS", "T1RTODEDNS", "T1RTPAYE", "T1RTNET", "T1NETTIME"},
         QStringList{"Period", "Pay Date", "Release"} + nstHeads +
             QStringList{"ZWG Salary", "ZWG Earn", "ZWG Ben", "ZWG Gross", "ZWG Dedns", "ZWG Sundry", "ZWG PAYE", "ZWG Net", "Net Time"}},
        {"dbgconvtran", false,
         QStringList{"T1PERIOD", "T1PAYDATE", "t1rel"} + nst +
             QStringList{"T1AMT1", "T1AMT2", "T1AMT3", "T1AMT4", "T1AMT5", "T1AMT6", "T1AMT7", "T1AMT8", "T1NETTIME"},
         QStringList{"Period", "Pay Date", "Release"} + nstHeads +
             QStringList{"Salary", "Allow", "Benefits", "Gross", "Dedns", "Sundry", "PAYE", "Net", "Net Time"}},
        {"dbgntran", false,
         {"T1PERIOD", "T1PAYDATE", "T1VERSION", "T1AMT1", "T1AMT2", "T1AMT6", "T1AMT7", "T1AMT3", "T1AMT4", "T1AMT5", "T1AMT8", "T1AMT9"},
         {"Period", "Pay Date", "Version", "Emp NSSA", "Comp NSSA", "US$NSSAE", "US$ NSSAC", "Ins NSSA", "Emp NEC", "Comp NEC", "US$NECE",
          "US$ NECC"}},
        // "Rate": the period's cross rate (work column 12)
        {"dbgmtran", false,
         {"T1PERIOD", "T1PAYDATE", "t1rel", "T1AMT1", "T1AMT2", "T1AMT3", "T1AMT5", "T1AMT6", "T1AMT7", "T1AMT12"},
         {"Period", "Pay Date", "Release", "ZWG Emp Med", "ZWG Comp Medaid", "ZWG Dep", "US$ Emp", "US$ Comp", "US$ Dep", "Rate"}},
        // the union columns in currency order under their captions: ZWG (8), US$ (9), union B ZWG (10)
        // and US$ (11)
        {"dbgptran", false,
         {"T1PERIOD", "T1PAYDATE", "T1VERSION", "T1AMT1", "T1AMT2", "T1AMT4", "T1AMT5", "T1AMT6", "T1AMT7", "T1AMT8", "T1AMT9", "T1AMT10",
          "T1AMT11"},
         {"Period", "Pay Date", "Version", "Pension E", "Pension C", "Pension 2E", "Pension 2C", "US$ PenE", "US$ PenC", "ZWG Union",
          "US$ Union", "ZWG Union", "US$ Union B"}},
        {"dbgxtran", true,
         {"X4PERIOD", "X4PAYDATE", "X4NETSAL", "X4ALLOWS", "X4GROSS", "X4NET", "X4PAYE", "X4DEDNS", "X4ODEDNS", "X4NETTIME"},
         {"Period", "Pay Date", "Net Salary", "Allowances", "Gross", "Net", "PAYE", "Std Dedns", "Other Dedns", "Net Time"}},
        {"dbgxntran", true,
         {"X4PERIOD", "X4PAYDATE", "X4PENSIONE", "X4PENSIONC", "X4NSSAE", "X4NSSAC", "X4NSSAI", "X4NECE", "X4NECC", "X4PENSION2E",
          "X4PENSION2C"},
         {"Period", "Pay Date", "Pension E", "Pension C", "NSSA E", "NSSA C", "NSSA Ins", "NEC E", "NEC C", "Pension 2E", "Pension 2C"}},
        {"dbgxptran", true,
         {"X4PERIOD", "X4PAYDATE", "X4PENSIONE", "X4MEDAIDE", "X4MEDAIDDEP", "X4NSSAE", "X4NECE", "X4UNION"},
         {"Period", "Pay Date", "Pension", "Medaid E", "Medaid Dep", "NSSA", "NEC", "Union"}},
        {"dbgxmtran", true, {"X4PERIOD", "X4PAYDATE", "X4MEDAIDE", "X4MEDAIDDEP", "X4MEDAIDC"},
         {"Period", "Pay Date", "Medaid E", "Medaid Dep", "Medaid C"}},
    };
    return defs;
}

// Tells fillgrid which columns are copied as trimmed text; the others are converted to a number
// and formatted. The comparison is case sensitive, so a name must be spelled here as in
// gridDefs(), "t1rel" and not "T1REL". A text column left out of this list would show as 0.00.
bool isText(const QString& column)
{
    static const QStringList texts = {"T1PERIOD", "T1PAYDATE", "t1rel", "t1pdaysleft", "t1currency", "T1VERSION", "X4PERIOD", "X4PAYDATE"};
    return texts.contains(column);
}

QString titleOf(int view)
{
    switch (view) {
    case kNstNssa: return QStringLiteral("NSSA Transactions");
    case kNstMedAid: return QStringLiteral("Medical Aid Transactions");
    case kNstPension: return QStringLiteral("Pension / Union Transactions");
    default: return QStringLiteral("Summarised Transactions");
    }
}

// The view's part of the output file name, a shorter wording than the window title from titleOf.
// Any other view value falls to the summarised wording, as it does in titleOf.
QString kindOf(int view)
{
    switch (view) {
    case kNstNssa: return QStringLiteral("NSSA Trans");
    case kNstMedAid: return QStringLiteral("Med Aid Trans");
    case kNstPension: return QStringLiteral("Pension Trans");
    default: return QStringLiteral("Trans");
    }
}

} // namespace

// Fixes the view for the life of the screen and builds the widgets, but loads no company or
// employee data; that waits for the first showEvent. view_ must be settled before the report
// number, the title and buildScreen, because these or the handlers they set up depend on it.
Tqvnsttran::Tqvnsttran(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvnsttran"));
    view_ = ctx().enquirykind;
    // An enquiry kind other than the NSSA, medical aid and pension ones opens the summarised view,
    // so the switches on view_ further down can leave that case to their default branch.
    if (view_ != kNstNssa && view_ != kNstMedAid && view_ != kNstPension)
        view_ = kNstSummarised;
    ctx().reportno = nstReportNo(view_);   // the view's report number, as its menu item sets it
    setWindowTitle(titleOf(view_) + QStringLiteral(" for Combined Currencies"));
    buildScreen();
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] { QDialog::reject(); });
    keys->on(ScreenKey::Preview, [this] { output(QStringLiteral("P")); });
    keys->on(ScreenKey::Pdf, [this] { output(QStringLiteral("F")); });
    // The spreadsheet exists for the summarised view alone. output makes the same test again, so
    // the key, the button and the image cannot start it from another view.
    keys->on(ScreenKey::Spreadsheet, [this] {
        if (view_ == kNstSummarised)
            output(QStringLiteral("E"));
    });
}

// Creates the widgets and wires their signals. The handlers share loading_: code that fills a box
// itself sets the flag first and clears it afterwards, so that the change is not taken for the
// operator's. New code that writes to the number box, the semester box or the employee lists has
// to do the same.
void Tqvnsttran::buildScreen()
{
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    g->addWidget(edtcompany, 0, 0, 1, 6);
    const CellGrid cells = addCaptionedCells(this, g, 1, 3, {{"Tax Year", &edttaxyear, "edttaxyear", true},
                                                             {"Updates This Year", &edtupdates, "edtupdates", true},
                                                             {"Pay Period", &edtperiod, "edtperiod", true},
                                                             {"Pay Days Left", &edtdaysleft, "edtdaysleft", true},
                                                             {"Pay Date", &edtpaydate, "edtpaydate", true},
                                                             {"Year to View", &edtscryear, "edtscryear", true},
                                                             {"Employee Number", &edtempno, "edtempno", false},
                                                             {"Preferred Name", &edtfirst, "edtfirst", true},
                                                             {"Pay Point", &edtppt, "edtppt", true},
                                                             {"Current Salary", &edtsalary, "edtsalary", true},
                                                             {"Date of Birth", &edtbirth, "edtbirth", true},
                                                             {"Age", &edtage, "edtage", true},
                                                             {"Start Date", &edtstart, "edtstart", true},
                                                             {"Years Worked", &edtworked, "edtworked", true},
                                                             {"Contract Date", &edtcontract, "edtcontract", true},
                                                             {"Last Day of Work", &edtenddate, "edtenddate", true},
                                                             {"Terminated", &edtterminated, "edtterminated", true},
                                                             {"Current", &edtcurrent, "edtcurrent", true},
                                                             {"Absent", &edtabsent, "edtabsent", true},
                                                             {"File Name", &edtfilename, "edtfilename", true}});
    lblenddate = cells.captions.value(edtenddate);
    lblfilename = cells.captions.value(edtfilename);
    const int row = cells.nextRow;
    lblsem = new QLabel(QStringLiteral("Semester"), this);
    cmbsem = makeCombo(this, "cmbsem", {QStringLiteral("1"), QStringLiteral("2"), kAll});
    // Chosen before the change signal is connected further down, so it does not start cmbsemChange
    // while the screen is still being built.
    cmbsem->setCurrentText(kAll);   // every semester until one is chosen
    cmbsort = makeCombo(this, "cmbsort", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")});
    dblpname = makeCombo(this, "dblpname", {});
    dblpname->setToolTip(QStringLiteral("Click on Drop Down Arrow to see list of Employees"));
    g->addWidget(lblsem, row, 0);
    g->addWidget(cmbsem, row, 1);
    g->addWidget(new QLabel(QStringLiteral("Sort Option"), this), row, 2);
    g->addWidget(cmbsort, row, 3);
    g->addWidget(new QLabel(QStringLiteral("Employee"), this), row, 4);
    g->addWidget(dblpname, row, 5);
    top->addLayout(g);
    edtscryear->installEventFilter(this);
    cmbsem->installEventFilter(this);
    // The year and semester boxes are handled by this helper, which gets the address of loading_
    // to share the same guard and calls changeYear with the year chosen. It also sees the events
    // of this dialog first, through eventFilter.
    yearBoxes_ = YearSemesterBoxes(edtscryear, lblsem, cmbsem, &loading_, [this](int year) { changeYear(year); });
    cmbsort->installEventFilter(this);
    edtempno->installEventFilter(this);
    edtempno->setMaxLength(5);

    auto* nav = new QHBoxLayout;
    dbnfirst = makeButton(this, "dbnfirst", QStringLiteral("|<"));
    dbnprior = makeButton(this, "dbnprior", QStringLiteral("<"));
    dbnnext = makeButton(this, "dbnnext", QStringLiteral(">"));
    dbnlast = makeButton(this, "dbnlast", QStringLiteral(">|"));
    for (QPushButton* b : {dbnfirst, dbnprior, dbnnext, dbnlast})
        nav->addWidget(b);
    nav->addStretch();
    lblusd = makeLabel(this, "lblusd", QStringLiteral("US$ Amounts"));
    lblzwg = makeLabel(this, "lblzwg", QStringLiteral("ZWG Amounts"));
    lblnorate = makeLabel(this, "lblnorate", QString());
    lblnorate->hide();
    btnfront = makeButton(this, "btnfront", QStringLiteral("Bring Grid to Front"));
    nav->addWidget(lblnorate);
    nav->addWidget(lblusd);
    nav->addWidget(lblzwg);
    nav->addWidget(btnfront);
    top->addLayout(nav);

    auto* grids = new QHBoxLayout;
    const QString hint = QStringLiteral(
        "Scroll up or down till you see the employee you want to work on then click the Employee Number on the grid");
    dbgmaster = makeGrid(this, "dbgmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                                             QStringLiteral("Surname")});
    dbgidmaster = makeGrid(this, "dbgidmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                                                 QStringLiteral("Surname"), QStringLiteral("ID Number")});
    dbgmaster->setToolTip(hint);
    dbgidmaster->setToolTip(hint);
    grids->addWidget(dbgmaster, 1);
    grids->addWidget(dbgidmaster, 1);
    // grids_ receives the widgets in gridDefs() order, which is what lets a Grid value index both.
    // They start hidden; choosegrid hides the whole set and shows one. A click in a transaction
    // grid brings it to the front, which in two-currency mode gives it the employee list's room.
    for (const GridDef& d : gridDefs()) {
        QTableWidget* gw = makeGrid(this, d.name, d.heads);
        gw->hide();
        grids->addWidget(gw, 3);
        grids_.push_back(gw);
        connect(gw, &QTableWidget::cellClicked, this, [this](int, int) { bringToFront(true); });
    }
    top->addLayout(grids);

    auto* bar = new QHBoxLayout;
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Excel File "));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    imgpreview = makeImage(this, "imgpreview", "Preview Report (F5)");
    imgpdf = makeImage(this, "imgpdf", "Create a PDF File of this Report (F10)");
    imgexcel = makeImage(this, "imgexcel", "Create an Excel CSV File (F8)");
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    bar->addStretch();
    for (QPushButton* b : {btnpreview, btnpdf, btnexcel, btnexit})
        bar->addWidget(b);
    for (QToolButton* b : {imgpreview, imgpdf, imgexcel, imgexit})
        bar->addWidget(b);
    top->addLayout(bar);

    connect(btnexit, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { QDialog::reject(); });
    connect(btnpreview, &QPushButton::clicked, this, [this] { output(QStringLiteral("P")); });
    connect(imgpreview, &QToolButton::clicked, this, [this] { output(QStringLiteral("P")); });
    connect(btnpdf, &QPushButton::clicked, this, [this] { output(QStringLiteral("F")); });
    connect(imgpdf, &QToolButton::clicked, this, [this] { output(QStringLiteral("F")); });
    for (auto* b : {static_cast<QAbstractButton*>(btnexcel), static_cast<QAbstractButton*>(imgexcel)})
        connect(b, &QAbstractButton::clicked, this, [this] {
            if (view_ == kNstSummarised)
                output(QStringLiteral("E"));
        });
    connect(btnfront, &QPushButton::clicked, this, [this] { bringToFront(!front_); });
    connect(dbnfirst, &QPushButton::clicked, this, [this] { navigate(0); });
    connect(dbnprior, &QPushButton::clicked, this, [this] { navigate(1); });
    connect(dbnnext, &QPushButton::clicked, this, [this] { navigate(2); });
    connect(dbnlast, &QPushButton::clicked, this, [this] { navigate(3); });
    connect(cmbsem, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_)
            cmbsemChange();
    });
    // A new sort order refills the lists but leaves the employee on screen as he is. listEmployees
    // raises loading_ itself while it fills the boxes.
    connect(cmbsort, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_)
            listEmployees();
    });
    // Both lists are filled together from one query, and employees_ holds the numbers in the order
    // of their rows, so the row clicked is the index of the employee.
    for (QTableWidget* list : {dbgmaster, dbgidmaster})
        connect(list, &QTableWidget::cellClicked, this, [this](int r, int) {
            if (r >= 0 && r < employees_.size())
                showEmployee(employees_[r]);
        });
    // The activated signal comes from a choice by the operator and not from setCurrentIndex, so
    // loademployee can move this box without calling itself again. The employee number travels as
    // the item's data.
    connect(dblpname, &QComboBox::activated, this, [this](int at) {
        if (!loading_ && at >= 0)
            showEmployee(dblpname->itemData(at).toString());
    });
    connect(edtempno, &QLineEdit::editingFinished, this, [this] {
        if (loading_)
            return;
        const QString typed = edtempno->text().trimmed();
        if (typed.isEmpty())
            return;
        // The typed number read as every employee-number box reads it (its own messages for a
        // number not on file or an absentee hidden); then the employee shown.
        Context& c = ctx();
        // Both shared fields start from the employee on screen, so that after the read a different
        // number in m1number means a new employee, and the same number means there is nothing to
        // load.
        c.m1number = c.entrytext = shown_;
        LineEditField field(edtempno);
        // A message box takes the focus from the number box, and losing focus makes the line edit
        // send editingFinished again. With loading_ set that second signal returns at the top of
        // this handler instead of reading the number twice.
        loading_ = true;
        try {
            n13rdempno(&field);
        } catch (const DbError& err) {
            // After a database error the flag is forced to N, so the test below fails and the box
            // goes back to the employee shown.
            c.foundflag = QStringLiteral("N");
            dialogs().error(err.message());
        }
        loading_ = false;
        if (c.foundflag == QLatin1String("Y") && !c.m1number.isEmpty() && c.m1number != shown_) {
            showEmployee(c.m1number);
            return;
        }
        // Reached when the number was refused, could not be read or is the one already shown. The
        // shared number and the box both return to shown_, so the context and the screen go on
        // naming the same employee.
        c.m1number = shown_;
        loading_ = true;
        edtempno->setText(shown_);
        loading_ = false;
    });
}

bool Tqvnsttran::eventFilter(QObject* watched, QEvent* event)
{
    // The helper for the year and semester boxes looks first; an event it has dealt with goes no
    // further.
    if (yearBoxes_.filter(watched, event)) return true;
    if (watched == edtempno && event->type() == QEvent::MouseButtonPress) {
        // A click empties the number box for a new number.
        loading_ = true;
        edtempno->clear();
        loading_ = false;
    }
    if (watched == cmbsort && event->type() == QEvent::MouseButtonDblClick) {
        // A double-click steps the sort on: "Number", "Surname", "First Name".
        cmbsort->setCurrentIndex((cmbsort->currentIndex() + 1) % cmbsort->count());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tqvnsttran::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can be shown again during its life, and the start-up work belongs to the first
    // time. The flag is set before FormActivate, so a further show event arriving while that runs
    // does not start it a second time.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// N and A stand for one currency; whatever else periodmode holds counts as two. The answer decides
// between the one-column and two-currency grids, whether the grid can cover the list, the file
// name and which print is made.
bool Tqvnsttran::twoCurrencyMode() const
{
    const QString& m = ctx().periodmode;
    return !is(m, "N") && !is(m, "A");
}

// Loads the company, the year and the list, then the first employee. The order matters: setupyear
// uses currentRate_ and viewyear, so both are set before it; the choice of employee looks in
// employees_, so fillEmployees comes first; and bringToFront raises the grid that choosegrid has
// picked by then.
void Tqvnsttran::FormActivate()
{
    Context& c = ctx();
    a003startup();
    // The cross rate of the company's current period (read by key: the calendar component may
    // stand filtered to another year).
    currentRate_ = dm().ibquorin
                       .scalar(QStringLiteral("select c3crossrate from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                               {c.c2comp, c.c2taxyear, c.c2period})
                       .toDouble();
    f50readallow();   // the allowance captions
    c.callmode = QStringLiteral("P");
    c.lastyearok = QStringLiteral("Y");
    c.viewyear = c.c2taxyear;
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtperiod->setText(QString::number(c.c2period));
    edtdaysleft->setText(QString::number(c.c2pdaysleft));
    setupyear();
    edtpaydate->setText(c.c2paydate);
    c.datetext = c.c2paydate;
    z11splitdate();
    // Day and month are padded to two digits, so day 5 and month 3 give 0503, followed by the year
    // text. buildfilename ends every file name with this date. datetext has to hold the pay date
    // before z11splitdate runs.
    filedate_ = c.daytext.rightJustified(2, QLatin1Char('0')) + c.monthtext.rightJustified(2, QLatin1Char('0')) + vars().yeartext2;
    b58companyfolder();
    const bool excel = view_ == kNstSummarised;
    imgexcel->setVisible(excel);
    btnexcel->setVisible(excel);
    lblfilename->setVisible(excel);
    edtfilename->setVisible(excel);
    // The year's bonus-run and final-run marks and the per-code currency tables.
    m101anybonuses();
    e122controlrates();
    // The company's switch chooses between two lists with the same rows, one of them with the ID
    // Number column. bringToFront repeats this test whenever it shows or hides the list.
    const bool ids = c.q1flag21 == QLatin1String("Y");
    dbgidmaster->setVisible(ids);
    dbgmaster->setVisible(!ids);
    fillEmployees();
    // The employee current in the company context (the first listed when he is not in the list);
    // none at all when the company's switch says so: the operator picks one.
    QString first;
    if (c.c2showfirst != QLatin1String("N"))
        first = employees_.contains(c.m1number) ? c.m1number : employees_.isEmpty() ? QString() : employees_.first();
    // With no employee chosen, choosegrid still puts up the grid of the view. It has no rows,
    // because prepare, which reads them, runs from loademployee.
    if (!first.isEmpty())
        showEmployee(first);
    else
        choosegrid();
    // The summarised view's two-currency grid starts in front; the other views' behind the list.
    bringToFront(view_ == kNstSummarised);
    m101anybonuses();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Rebuilds what depends on the viewed year: the calendar, the semester box, the period facts in
// periods_ and combined_. It reads c.viewyear, so callers set that first. It does not reload the
// rows; showEmployee has to follow, since rows_ and totals_ were worked out with the old periods_.
void Tqvnsttran::setupyear()
{
    Context& c = ctx();
    std::array<double, 101> calendar{};
    yearBoxes_.setUpYear([&] {
        // The calendar build gives a period stored without a rate above 1 the rate of the period
        // read last: here the company's current period, as start-up read it (the shared value is
        // kept).
        struct Keep {
            double& value;
            const double was;
            ~Keep() { value = was; }
        } keep{c.periodcrossrate, c.periodcrossrate};
        // The shared cross rate is replaced just for the calendar build. Keep puts the old value
        // back when this block ends, also when the build throws. The rates are copied into
        // calendar inside the block, for nstCalendarRates further down.
        c.periodcrossrate = currentRate_;
        a137thisyrlastyr();
        calendar = c.periodrate;
    });
    // A company without two semesters has no semester to choose, so the box is held at All and the
    // tests on its text see the whole year.
    if (!c.twosem) yearBoxes_.showSemester(kAll);
    edtupdates->setText(QString::number(c.yearupdates));

    // The viewed year's period tables: currency modes, cross rates, the 2024 ZWL periods.
    a312storenstusage();
    // Starts from an empty set, so that currency modes, rates and ZWL marks of the year viewed
    // before cannot remain in periods the new year does not fill.
    periods_ = NstPeriods{};
    for (size_t p = 0; p < periods_.mode.size(); ++p)
        periods_.mode[p] = c.periodcurrency[p];
    nstReadPeriodFacts(c.viewyear, periods_);
    // The ZWL marks are read for 2024 alone; another year keeps them at their defaults with
    // zwlinuse off. The loop stops at the shorter of the two arrays, so a difference in their
    // sizes does no harm.
    if (c.viewyear == 2024) {
        z70version();
        e166zigflag();
        for (size_t p = 0; p < periods_.zwl.size() && p < c.periodprezig.size(); ++p)
            periods_.zwl[p] = c.periodprezig[p];
        periods_.zwlinuse = payrun().zigflag == QLatin1String("Y");
    } else {
        periods_.zwlinuse = false;
    }
    // The last argument tells the rate step whether the viewed year is the company's current tax
    // year. The call stands after the period facts and the ZWL marks, so it receives periods_ with
    // both in place.
    nstCalendarRates(periods_, calendar, c.viewyear, c.viewyear == c.c2taxyear);
    filterstep();
    // The year-to-date allowances of the year.
    e78filterytdallowact();
}

void Tqvnsttran::filterstep()
{
    const Context& c = ctx();
    yearBoxes_.takeSemester();
    // True when the whole of 2024 is shown: for a company with two semesters, All gives true and
    // semester 1 gives false, and another year is false whatever is chosen. prepare may still turn
    // it on for a semester with a ZWL row, so it calls filterstep first to start again from this
    // rule.
    combined_ = c.viewyear == 2024 && (!c.twosem || cmbsem->currentText() == kAll);
}

void Tqvnsttran::fillEmployees()
{
    // The employees of the viewed year (staffscope "P"): those who have not left before it; the
    // filter is the one g11startmaster puts on QVMASTER (company included, values quoted).
    Context& c = ctx();
    // The shared employee number is put back after the filter call, because FormActivate next
    // looks for that employee in the new list.
    const QString keep = c.m1number;
    c.staffscope = QStringLiteral("P");
    g11startmaster();
    c.m1number = keep;
    listEmployees();
}

// Refills both lists, the drop-down and employees_ from the last filter put on the employee file,
// in the chosen sort order. With no filter stored it falls back to the company's employees without
// number 99999. It leaves shown_ alone, so the employee on screen may be missing from the new
// list; navigate allows for that.
void Tqvnsttran::listEmployees()
{
    const Context& c = ctx();
    const QString filter = c.lastmasterfilter.isEmpty() ? withCompany(QStringLiteral("(m1number <> '99999')"), QStringLiteral("m1"))
                                                        : c.lastmasterfilter;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1ppt, m1number, m1first, m1name, m1idno from qvmaster where ") + filter +
                                     QStringLiteral(" order by ") + employeeOrder(cmbsort->currentText()));
    loading_ = true;
    fillEmployeeList(q, dbgmaster, dblpname, employees_, dbgidmaster);
    loading_ = false;
}

// The entry point for showing an employee. It turns a database error into a message and false,
// because most callers are signal handlers and an exception must not escape through Qt's event
// loop.
bool Tqvnsttran::showEmployee(const QString& number)
{
    try {
        return loademployee(number);
    } catch (const DbError& err) {
        dialogs().error(QStringLiteral("Cannot read Employee Number ") + number + QLatin1Char('\n') + err.message());
        return false;
    }
}

// Finds the employee, takes in changes from other stations, fills the boxes and ends in prepare.
// shown_ changes after both checks have passed; when either refuses, the shared number and the
// number box go back and the previous employee's rows stay on screen.
bool Tqvnsttran::loademployee(const QString& number)
{
    Context& c = ctx();
    const QString before = c.m1number;
    c.m1number = number;
    e51locatemaster();
    if (c.foundflag != QLatin1String("Y")) {
        c.m1number = before;
        dialogs().message(QStringLiteral("Invalid Employee Number"));
        loading_ = true;
        edtempno->setText(shown_);
        loading_ = false;
        return false;
    }
    // With several stations on the company: what the others wrote, before he is shown.
    if (!refreshEmployeeForOtherStations({&dm().qvytdallowtbl})) {
        c.m1number = before;
        loading_ = true;
        edtempno->setText(shown_);
        loading_ = false;
        return false;
    }
    a80readmaster();
    shown_ = number;
    loading_ = true;
    edtempno->setText(number);
    // findData gives -1 for an employee who is not in the current list, and the drop-down then
    // stays where it was.
    const int at = dblpname->findData(number);
    if (at >= 0)
        dblpname->setCurrentIndex(at);
    loading_ = false;
    LineEditField first(edtfirst);
    n23first(first);
    edtsalary->setText(formatFloat(c.m1salary, kMask));
    edtppt->setText(c.m1ppt.trimmed());
    QSqlQuery d = dm().ibquorin.exec(QStringLiteral("select d3birth, d3start, d3end, d3contract from qvdates where d3comp = ? and d3number = ?"),
                                     {c.c2comp, number});
    QString birth, start, end, contract;
    // An employee without a dates row keeps four empty texts: age and years worked start from 0,
    // he counts as not terminated and the end date box is hidden.
    if (d.next()) {
        birth = d.value(0).toString().trimmed();
        start = d.value(1).toString().trimmed();
        end = d.value(2).toString().trimmed();
        contract = d.value(3).toString().trimmed();
    }
    int age = 0, worked = 0;
    d20age(birth, age);
    d20age(start, worked);
    edtbirth->setText(birth);
    edtage->setText(QString::number(age));
    edtstart->setText(start);
    edtworked->setText(QString::number(worked));
    const bool ended = !end.isEmpty();
    edtterminated->setText(yesNo(ended));
    edtenddate->setText(end);
    edtenddate->setVisible(ended);
    lblenddate->setVisible(ended);
    // Without a contract date the start date is shown in its place.
    edtcontract->setText(contract.isEmpty() ? start : contract);
    // The two marks treat a blank differently: Current is Yes unless the mark is N, while Absent
    // is Yes on Y alone. An employee with both blank shows as current and not absent.
    edtcurrent->setText(yesNo(c.m1current.trimmed() != QLatin1String("N")));
    edtabsent->setText(yesNo(c.m1absent.trimmed() == QLatin1String("Y")));
    c.m1number = number;
    prepare();
    return true;
}

// Reads the rows of shown_ for the viewed year and semester, works out the converted amounts and
// totals, then redraws the grid and the file name. It runs at the end of loademployee, so a change
// of employee, semester or year comes here through showEmployee. The prints use the rows_, totals_
// and combined_ left by it.
void Tqvnsttran::prepare()
{
    Context& c = ctx();
    filterstep();
    // 0 asks for the whole year. A semester counts when one has been chosen and the company has
    // two; print builds its selection by the same rule, so the two must change together.
    const int semester = c.semesterchoice == QLatin1String("Y") && c.twosem ? c.semester : 0;
    rows_ = nstReadRows(shown_, c.viewyear, semester, periods_);
    // True when the selection has no rows of its own but the archive has some for the year. The
    // archive is asked without a semester and is not queried at all when rows_ has something.
    // choosegrid and the prints go over to the archived layouts on this mark.
    archivedonly_ = rows_.empty() && anyXtranRows(TranSelection{shown_, c.viewyear, 0});
    // ZWL and ZWG amounts are never shown or summed side by side: a selection with a row paid in
    // ZWL shows its ZWG columns converted, as the whole year does.
    if (c.viewyear == 2024 && !combined_)
        for (const NstRow& r : rows_)
            if (nstZwlRow(periods_, r.period))
                combined_ = true;
    // The employee's US$ tax periods.
    if (view_ == kNstSummarised || view_ == kNstMedAid) {
        b31anyusd();
        b35anyusddedns();
        const auto& ded = payemp().usddedperiod;
        // Goes through the whole of usdpaye and blanks the periods that ded does not reach, so
        // that no mark of the employee shown before stays behind.
        for (size_t p = 0; p < periods_.usdpaye.size(); ++p)
            periods_.usdpaye[p] = p < ded.size() ? ded[p] : QString();
    }
    NstOptions o;
    o.view = view_;
    o.viewyear = c.viewyear;
    o.combined2024 = combined_;
    // Blank switches get a default here, Y for the first and N for the second, without changing
    // the shared values.
    o.q1flag91 = c.q1flag91.isEmpty() ? QStringLiteral("Y") : c.q1flag91;
    o.q1flag93 = c.q1flag93.isEmpty() ? QStringLiteral("N") : c.q1flag93;
    // Must come after the period marks and options and before choosegrid, because the grid draws
    // rows_ as they stand after this pass. The totals also list the periods that had no rate.
    totals_ = nstWork(rows_, periods_, o);
    // The last report number of the settings row reads 0 after the enquiry's work (written once).
    if (c.q1lastrepno != 0)
        n544lastrepno(0);
    // The periods that could not be converted are named beside the grid: 3 and 4 give "No cross
    // rate for period 3, 4: not converted". An empty list clears and hides the label, so a warning
    // for the previous employee does not stay.
    QStringList periods;
    for (int p : totals_.norate)
        periods << QString::number(p);
    lblnorate->setText(periods.isEmpty() ? QString()
                                         : QStringLiteral("No cross rate for period ") + periods.join(QStringLiteral(", ")) +
                                               QStringLiteral(": not converted"));
    lblnorate->setVisible(!periods.isEmpty());
    choosegrid();
    buildfilename();
}

// Picks the grid from the view, the currency mode, combined_ and archivedonly_, hides the others
// and fills it. grid_ is stored before fillgrid runs, because fillgrid, bringToFront and shownGrid
// all go by it.
void Tqvnsttran::choosegrid()
{
    const bool other = twoCurrencyMode();
    int grid = Pay;
    // The archived grids are used in two-currency mode for an employee with archived rows alone; a
    // one-currency company keeps the ordinary grid, even if it is empty. In the summarised view
    // one currency gives Pay, while two currencies give Converted for the whole of 2024 and Stored
    // for a year such as 2025.
    if (!other || !archivedonly_) {
        switch (view_) {
        case kNstNssa: grid = Nssa; break;
        case kNstMedAid: grid = MedAid; break;
        case kNstPension: grid = Pension; break;
        default: grid = !other ? Pay : combined_ ? Converted : Stored; break;
        }
    } else {
        switch (view_) {
        case kNstNssa: grid = XStatutory; break;
        case kNstMedAid: grid = XMedAid; break;
        case kNstPension: grid = XDeductions; break;
        default: grid = XPay; break;
        }
    }
    grid_ = grid;
    for (QTableWidget* gw : grids_)
        gw->hide();
    // With one currency the list stays visible whatever front_ says, so the button has nothing to
    // switch and is hidden.
    btnfront->setVisible(other);
    const bool labels = other && view_ == kNstSummarised;
    lblusd->setVisible(labels);
    lblzwg->setVisible(labels);
    fillgrid();
    grids_[size_t(grid_)]->show();
}

void Tqvnsttran::fillgrid()
{
    QTableWidget* grid = grids_[size_t(grid_)];
    const GridDef& def = gridDefs()[size_t(grid_)];
    // appendGridRow adds to what is there, so the rows of the previous employee have to go first.
    grid->setRowCount(0);
    if (def.archive) {
        // The archived rows are read again at each fill, for the whole year whatever the semester,
        // which matches how archivedonly_ was decided. Their columns are looked up in lower case.
        const std::unique_ptr<rep::MemoryRows> rows = xtranRows(TranSelection{shown_, ctx().viewyear, 0}, def.columns);
        for (int r = 0; r < rows->count(); ++r) {
            QStringList cells;
            for (const QString& col : def.columns) {
                const QVariant v = rows->at(r, col.toLower());
                cells << (isText(col) ? v.toString().trimmed() : formatFloat(v.toDouble(), kMask));
            }
            appendGridRow(grid, cells);
        }
        return;
    }
    for (const NstRow& row : rows_) {
        QStringList cells;
        for (const QString& col : def.columns) {
            const QVariant v = nstField(row, col);
            if (isText(col))
                cells << v.toString().trimmed();
            else
                cells << formatFloat(v.toDouble(), col == QLatin1String("T1AMT12") ? kRateMask : kMask);
        }
        appendGridRow(grid, cells);
    }
}

void Tqvnsttran::bringToFront(bool front)
{
    front_ = front;
    btnfront->setText(front ? QStringLiteral("Send Grid to Back") : QStringLiteral("Bring Grid to Front"));
    // In front the transaction grid takes the employee list's room; at the back the list shows.
    const bool ids = ctx().q1flag21 == QLatin1String("Y");
    // The list gives way only when the grid is in front and two currencies are in use. front_ is
    // stored in either mode, and the button text follows it, offering the opposite of the present
    // state.
    const bool listShown = !front || !twoCurrencyMode();
    dbgmaster->setVisible(listShown && !ids);
    dbgidmaster->setVisible(listShown && ids);
    if (front)
        grids_[size_t(grid_)]->raise();
}

QString Tqvnsttran::shownGrid() const { return grids_[size_t(grid_)]->objectName(); }

QString Tqvnsttran::fileName() const { return edtfilename->text(); }

// Builds the title, name and path of the output from the view, the semester, the currency mode and
// the employee. It needs m1name of the employee shown, so a80readmaster must have run for him;
// prepare and print both see to that order.
void Tqvnsttran::buildfilename()
{
    Context& c = ctx();
    const QString sem = c.twosem && cmbsem->currentText() != kAll ? QStringLiteral(" Sem") + cmbsem->currentText() : QString();
    QString title = c.c2comp + QStringLiteral(" B YTD ") + kindOf(view_) + sem + (twoCurrencyMode() ? QStringLiteral("Both ") : QStringLiteral("Single ")) +
                    kAll;
    if (view_ == kNstSummarised) {
        // The summarised title ends with the company's switches, so files made under different
        // settings do not overwrite each other. With q1flag91 at N, q1flag93 at Y and p7flag122 at
        // N the ending is " SplitBZ"; with q1flag91 at Y and neither Z condition met it is "
        // AllU".
        const bool n91 = is(c.q1flag91, "N"), n93 = is(c.q1flag93, "N"), y93 = is(c.q1flag93, "Y");
        title += n91 && y93 ? QStringLiteral(" SplitB") : n91 && n93 ? QStringLiteral(" SplitS") : QStringLiteral(" All");
        title += is(c.p7flag122, "N") || is(c.c3zfinalfds, "R") ? QStringLiteral("Z") : QStringLiteral("U");
    }
    // The surname is cut to 16 characters, and slashes, backslashes and colons become underscores,
    // since they would be read as part of a path: "A/B" becomes "A_B".
    QString surname = c.m1name.trimmed().left(16);
    for (QChar& ch : surname)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':'))
            ch = QLatin1Char('_');
    c.outfiletitle = title;
    const QString name = title + QLatin1Char('-') + shown_ + QLatin1Char(' ') + surname + QLatin1Char('-') + filedate_;
    edtfilename->setText(name);
    // The extension falls back to csv when none is set. The name in the box is without it, while
    // the shared name and path carry it for the code that writes the file.
    vars().outfilename = name + QLatin1Char('.') + (c.outfileext.isEmpty() ? QStringLiteral("csv") : c.outfileext);
    vars().outfilepath = joinPath(folderUnderRoot(c.csvfolder), vars().outfilename);
}

// The new choice is settled before filterstep reads it. Loading the employee again then reads the
// rows of that semester; with nobody shown, only the grid needs choosing again, as combined_ may
// have changed.
void Tqvnsttran::cmbsemChange()
{
    yearBoxes_.settleSemester();
    filterstep();
    if (!shown_.isEmpty())
        showEmployee(shown_);
    else
        choosegrid();
}

void Tqvnsttran::edtscryearClick() { yearBoxes_.yearClick(); }

void Tqvnsttran::changeYear(int year)
{
    Context& c = ctx();
    c.viewyear = year;
    c.staffscope = QStringLiteral("P");
    e26swapyear();
    // The year is set again after e26swapyear, so setupyear works on the year chosen whatever that
    // call leaves in the shared field. The period tables and the list are then renewed before the
    // employee, whose rows are worked out from those tables.
    c.viewyear = year;
    setupyear();
    // The list follows the year e26swapyear filtered QVMASTER to.
    listEmployees();
    if (!shown_.isEmpty())
        showEmployee(shown_);
}

void Tqvnsttran::navigate(int how)
{
    if (employees_.isEmpty())
        return;
    // indexOf gives -1 when the employee shown is not in the list. Both steps then land on the
    // first one: back gives max(0, -2) = 0 and forward gives min(size - 1, 0) = 0. At either end
    // of the list the same limits hold the position, and the test at the end saves a needless
    // reload.
    const int at = int(employees_.indexOf(shown_));
    int next = 0;
    switch (how) {
    case 0: next = 0; break;
    case 1: next = std::max(0, at - 1); break;
    case 2: next = std::min(int(employees_.size()) - 1, at + 1); break;
    default: next = int(employees_.size()) - 1; break;
    }
    if (employees_[next] != shown_)
        showEmployee(employees_[next]);
}

// Hides the image buttons while a print runs and brings them back afterwards. The spreadsheet
// image needs the view test as well, or it would appear on views that have no spreadsheet.
void Tqvnsttran::showIcons(bool on)
{
    for (QToolButton* b : {imgpreview, imgpdf, imgexit})
        b->setVisible(on);
    imgexcel->setVisible(on && view_ == kNstSummarised);
}

// Runs one output, P for preview, F for PDF and E for spreadsheet, and then rebuilds the screen. A
// refused question or a database error goes through the same clearing and reload as a finished
// print, because print changes shared state and hides the images.
bool Tqvnsttran::output(const QString& mode)
{
    if (mode == QLatin1String("E") && view_ != kNstSummarised)
        return false;
    if (shown_.trimmed().isEmpty()) {
        edtempno->setFocus();
        return false;
    }
    const QString remembered = shown_;
    bool ok = false;
    try {
        ok = print(mode);
    } catch (const DbError& err) {
        dialogs().error(QStringLiteral("Cannot print the Transactions of Employee Number ") + remembered + QLatin1Char('\n') + err.message());
    }
    ExcelTransVars& x = exceltransvars();
    // The shared spreadsheet settings and report holders outlive this screen, so they are cleared
    // here; otherwise the copied rows of this employee would stay in them for the next run.
    x.workrows = nullptr;
    x.converted = false;
    repvars().currep.reset();
    repvars().excelrep.reset();
    // The list, the year and the employee again, as after every print.
    fillEmployees();
    setupyear();
    showEmployee(remembered);
    showIcons(true);
    return ok;
}

// Asks before a file is made, sets the shared print state, then takes one of four ways: the
// spreadsheet, the two-currency summary, the one-currency summary or the print of the view. The
// rows come from the last prepare, so what is printed is the selection on screen. The result is
// that of the final call, or false when the question is refused.
bool Tqvnsttran::print(const QString& mode)
{
    Context& c = ctx();
    if (mode == QLatin1String("F") && !dialogs().confirm(QStringLiteral("Are you sure you want to Create this PDF?")))
        return false;
    if (mode == QLatin1String("E") && !dialogs().confirm(QStringLiteral("Are you sure you want to create this Excel File?")))
        return false;
    showIcons(false);
    c.printmode = mode;
    c.holdoutput = QStringLiteral("N");
    c.callmode = QStringLiteral("P");
    repvars().headingmode = QStringLiteral("Z");
    c.m1number = shown_;
    // Read again for the employee shown, because the file name and the headings below take his
    // names and pay point from the shared fields.
    a80readmaster();
    buildfilename();
    const TranSelection sel{shown_, c.viewyear, c.semesterchoice == QLatin1String("Y") && c.twosem ? c.semester : 0};
    if (mode == QLatin1String("E")) {
        QDir().mkpath(folderUnderRoot(c.csvfolder));
        ExcelTransVars& x = exceltransvars();
        x.archived = QStringLiteral("N");
        x.converted = combined_;
        // The callback holds its own copies of the rows and period facts, so it does not depend on
        // members that the reload after the print replaces. It is set before prepexceltrans, which
        // gets no arguments and works from these shared settings.
        const std::vector<NstRow> rows = rows_;
        const NstPeriods periods = periods_;
        x.workrows = [rows, periods](const QStringList& fields) { return nstSpreadsheetRows(rows, periods, fields); };
        return prepexceltrans();
    }
    if (view_ == kNstSummarised && twoCurrencyMode()) {
        // combined_ picks the layout as it picked the grid, so the paper shows converted amounts
        // exactly when the screen does.
        NstTranForm form;
        form.open(rows_, totals_, {shown_, c.m1first.trimmed(), c.m1name.trimmed(), c.viewyear});
        form.selectPrinted(form.layout(combined_), QString());
        return n114pdatehds();
    }
    const TranPrintHead head{shown_, c.m1first.trimmed(), c.m1name.trimmed(), c.m1ppt.trimmed(), c.viewyear, QString()};
    if (view_ == kNstSummarised) {
        // One currency: the summarised print, its summary from the pass's totals.
        e74rndallow();
        TranEnquiryForm form;
        // 2024's periods paid in ZWL print in ZWG beside the others.
        form.open(nstZwgRows(rows_, periods_, TranEnquiryForm::fields()), sel, head, payrun().roundtotal99, payrun().roundtotal95);
        // The changes below are made to QuickRep1. An employee with archived rows alone is printed
        // with QuickRep2, which is chosen after them.
        rep::Layout& l = *form.QuickRep1;
        const NstTotals& t = totals_;
        const QString m = QStringLiteral("###,##0.00");
        // The rounding line: "US$ " and "ZWG " amounts after its caption, each only when not 0.
        l.element(QStringLiteral("qrscap1")).enabled = t.ytduroundall != 0 || t.ytdroundall != 0;
        // These two captions stay off because the currency is written into the value itself: a US$
        // rounding of 1.5 prints as "US$ 1.50". A currency whose rounding is 0 drops out of the
        // line, and the leading caption goes when both are 0.
        l.element(QStringLiteral("qrscap2")).enabled = false;
        l.element(QStringLiteral("qrscap3")).enabled = false;
        l.element(QStringLiteral("qrsval2")).caption = QStringLiteral("US$ ") + formatFloat(t.ytduroundall, m);
        l.element(QStringLiteral("qrsval2")).enabled = t.ytduroundall != 0;
        l.element(QStringLiteral("qrsval3")).caption = QStringLiteral("ZWG ") + formatFloat(t.ytdroundall, m);
        l.element(QStringLiteral("qrsval3")).enabled = t.ytdroundall != 0;
        const bool ben = t.totben != 0 || t.usdben != 0;
        // The ZWG benefits take precedence. With totben at 100 the first value prints 100.00 and
        // the second prints zwggrossben; with totben at 0 and usdben at 40 both print 40.00. With
        // neither, the six elements are switched off together.
        l.element(QStringLiteral("qrsval5")).caption = formatFloat(t.totben != 0 ? t.totben : t.usdben, m);
        l.element(QStringLiteral("qrsval7")).caption = formatFloat(t.totben != 0 ? t.zwggrossben : t.usdben, m);
        for (const char* name : {"qrscap4", "qrscap5", "qrscap6", "qrscap7", "qrsval5", "qrsval7"})
            l.element(QString::fromLatin1(name)).enabled = ben;
        form.selectPrinted(archivedonly_ ? form.QuickRep2 : form.QuickRep1, QString());
        return n114pdatehds();
    }
    TranPrintsForm form;
    form.openWork(nstMemoryRows(rows_, tranWorkFields()), sel, head);
    rep::LayoutPtr layout;
    // Each view has one layout for its own rows and one for an employee with archived rows alone.
    // The default branch is the pension view, since the summarised one has already returned above.
    switch (view_) {
    case kNstNssa: layout = archivedonly_ ? form.QuickRep6 : form.QuickRep5; break;
    case kNstMedAid: layout = archivedonly_ ? form.QuickRep4 : form.QuickRep3; break;
    default: layout = archivedonly_ ? form.QuickRep2 : form.QuickRep7; break;
    }
    form.selectPrinted(layout, QString());
    return n114pdatehds();
}

// Makes the screen known by name, so it can be opened without its class. The dialog gets the
// caller's parent widget, which in Qt deletes it along with itself.
void installNstTranScreen()
{
    screens().registerScreen(QStringLiteral("Tqvnsttran"), [](QWidget* parent) -> QDialog* { return new Tqvnsttran(parent); });
}

} // namespace qv
