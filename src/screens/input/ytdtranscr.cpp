// The year-to-date transaction enquiry.
#include "screens/input/ytdtranscr.h"
#include "screens/input/employeelist.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"

#include "common/calendar.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/formatting.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/lasttransactions.h"
#include "input/ytdtranprint.h"
#include "payroll/rules/currencyswitches.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/ytdtotals.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "reports/ytd/exceltrans.h"
#include "reports/engine/reportheads.h"
#include "reports/ytd/tranrows.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/common/yearsemesterboxes.h"
#include "screens/input/inputscreenhelpers.h"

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


using inputscr::yesNoText;

// Used for the amount cells of the period grids and for the Current Salary box, so both show money
// alike.
const QString kYtdGridMask = QStringLiteral("###,###,##0.00");
const QString kAll = QStringLiteral("All");

// Describes one period grid. The columns and heads lists run in parallel: choosegrid fills the
// cells in the order of columns, while buildScreen takes the headings from heads, so an entry
// added to one needs its partner at the same place in the other. The archive flag decides whether
// xtranRows or tranRows supplies the rows.
struct GridDef {
    const char* name;
    bool archive;
    QStringList columns, heads;
};

// The order of this table is a contract. gridIndex works out a position in it, and the arrays of
// grid members in buildScreen and choosegrid are written in the same order, so a grid that is
// added or moved has to change in all of those places together.
const std::vector<GridDef>& gridDefs()
{
    // The letter case of the column names carries meaning: choosegrid asks the row readers only
    // for names that do not start with a lower-case "t1", and isAmount compares the names exactly
    // as they are spelled here.
    static const std::vector<GridDef> defs = {
        {"dbgtran", false,
         {"T1PERIOD", "T1PAYDATE", "t1rel", "t1pdaysleft", "t1currency", "T1NETSAL", "T1ALLOWS", "T1GROSS", "T1PAYE", "T1DEDNS", "T1ODEDNS",
          "T1NET", "T1NETTIME"},
         {"Period", "Pay Date", "Release", "Days Left", "Curr", "Net Salary", "Allowances", "Gross", "PAYE", "Std Dedns", "Other Dedns",
          "Net", "Net Time"}},
        {"dbgxtran", true,
         {"X4PERIOD", "X4PAYDATE", "X4NETSAL", "X4ALLOWS", "X4GROSS", "X4NET", "X4PAYE", "X4DEDNS", "X4ODEDNS", "X4NETTIME"},
         {"Period", "Pay Date", "Net Salary", "Allowances", "Gross", "Net", "PAYE", "Std Dedns", "Other Dedns", "Net Time"}},
        {"dbgntran", false,
         {"T1PERIOD", "T1PAYDATE", "t1rel", "T1PENSIONE", "T1MEDAIDTOT", "T1NSSAE", "T1NECE", "T1UNION", "T1SAVINGS"},
         {"Period", "Pay Date", "Release", "Pension", "Medical Aid", "NSSA", "NEC", "Union", "Savings"}},
        {"dbgxntran", true,
         {"X4PERIOD", "X4PAYDATE", "X4PENSIONE", "X4MEDAIDE", "X4MEDAIDDEP", "X4NSSAE", "X4NECE", "X4UNION"},
         {"Period", "Pay Date", "Pension", "Medaid E", "Medaid Dep", "NSSA", "NEC", "Union"}},
        {"dbgmtran", false,
         {"T1PERIOD", "T1PAYDATE", "t1rel", "T1MEDAIDE", "T1MEDAIDC", "T1MEDAIDDEP", "T1MEDAIDTOT"},
         {"Period", "Pay Date", "Release", "Medaid E", "Medaid C", "Medaid Dep", "Medaid Total"}},
        {"dbgxmtran", true, {"X4PERIOD", "X4PAYDATE", "X4MEDAIDE", "X4MEDAIDDEP", "X4MEDAIDC"},
         {"Period", "Pay Date", "Medaid E", "Medaid Dep", "Medaid C"}},
    };
    return defs;
}

// The grid of a mode: 0/1 summarised, 2/3 standard deductions, 4/5 medical aid (the second of
// each pair the old format's).
int gridIndex(int mode, bool oldFormat)
{
    // Each mode owns a pair of neighbouring entries, with the old format second. Medical aid in
    // the old format gives 4 + 1 = 5, which is dbgxmtran; an unlisted mode falls back to the
    // summarised pair.
    const int base = mode == kTranStdDedns ? 2 : mode == kTranMedAid ? 4 : 0;
    return base + (oldFormat ? 1 : 0);
}

// Any column not listed here counts as an amount. A new text column has to be added to the list,
// or choosegrid would turn its text into a number and show that instead. The comparison is
// case-sensitive.
bool isAmount(const QString& column)
{
    static const QStringList texts = {"T1PERIOD", "T1PAYDATE", "t1rel", "t1pdaysleft", "t1currency", "X4PERIOD", "X4PAYDATE"};
    return !texts.contains(column);
}

} // namespace

// Only the widgets and keys are set up here; the data is read by FormCreate when the dialog is
// first shown. The mode is copied from the context once, so a later change of enquirykind does not
// affect an open screen.
Tqvtran::Tqvtran(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvtran"));
    mode_ = ctx().enquirykind;
    // A mode other than the two special ones becomes summarised, so the rest of the class can rely
    // on mode_ being one of three values.
    if (mode_ != kTranStdDedns && mode_ != kTranMedAid)
        mode_ = kTranSummarised;
    setWindowTitle(tranModeCaption(mode_));
    buildScreen();
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] { QDialog::reject(); });
    keys->on(ScreenKey::Preview, [this] { output(QStringLiteral("P")); });
    keys->on(ScreenKey::Pdf, [this] { output(QStringLiteral("F")); });
    // The key gets the same mode test as the icon, because hiding imgexcel does not stop the key
    // from arriving.
    keys->on(ScreenKey::Spreadsheet, [this] {
        if (mode_ == kTranSummarised)
            output(QStringLiteral("E"));
    });
    // In single mode FormCreate returns before it fills the employee list, so a step would not
    // find the shown employee in it and would close the dialog. The two stepping keys are
    // therefore ignored.
    keys->on(ScreenKey::Next, [this] {
        if (!single_)
            btnnextClick();
    });
    keys->on(ScreenKey::Prior, [this] {
        if (!single_)
            btnpriorClick();
    });
}

// Creates the widgets in layout order and connects the signals last, when the members they use
// have been assigned.
void Tqvtran::buildScreen()
{
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    g->addWidget(edtcompany, 0, 0, 1, 6);
    // Each entry gives the caption, the address of the member that receives the new box, its
    // object name and its read-only flag. Only Year to View and Employee Number can be typed in;
    // the others just display.
    const CellGrid cells = addCaptionedCells(this, g, 1, 3, {{"Tax Year", &edttaxyear, "edttaxyear", true},
                                                             {"Updates This Year", &edtupdates, "edtupdates", true},
                                                             {"Pay Period", &edtperiod, "edtperiod", true},
                                                             {"Pay Days Left", &edtdaysleft, "edtdaysleft", true},
                                                             {"Pay Date", &edtpaydate, "edtpaydate", true},
                                                             {"Year to View", &edtscryear, "edtscryear", false},
                                                             {"Employee Number", &edtempno, "edtempno", false},
                                                             {"First Name", &edtfirst, "edtfirst", true},
                                                             {"Pay Point", &edtppt, "edtppt", true},
                                                             {"Current Salary", &edtsalary, "edtsalary", true},
                                                             {"Date of Birth", &edtbirth, "edtbirth", true},
                                                             {"Age on Pay Date", &edtage, "edtage", true},
                                                             {"Start Date", &edtstart, "edtstart", true},
                                                             {"Years Worked", &edtworked, "edtworked", true},
                                                             {"Termination Date Known", &edtterminated, "edtterminated", true},
                                                             {"Termination Date", &edtenddate, "edtenddate", true},
                                                             {"Current Employee", &edtcurrent, "edtcurrent", true},
                                                             {"Absent", &edtabsent, "edtabsent", true},
                                                             {"Start of Contract Date", &edtcontract, "edtcontract", true},
                                                             {"Last Day of Work", &edtlasttrandate, "edtlasttrandate", true},
                                                             {"File Name", &edtfilename, "edtfilename", true}});
    // These two captions are kept because they are hidden and shown together with their boxes: the
    // termination date by loademployee, the file name by FormCreate.
    lblenddate = cells.captions.value(edtenddate);
    lblfilename = cells.captions.value(edtfilename);
    const int row = cells.nextRow;
    lblsem = new QLabel(QStringLiteral("Semester"), this);
    cmbsem = makeCombo(this, "cmbsem", {QStringLiteral("1"), QStringLiteral("2"), kAll});
    cmbsort = makeCombo(this, "cmbsort", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")});
    dblpname = makeCombo(this, "dblpname", {});
    g->addWidget(lblsem, row, 0);
    g->addWidget(cmbsem, row, 1);
    g->addWidget(new QLabel(QStringLiteral("Sort Option"), this), row, 2);
    g->addWidget(cmbsort, row, 3);
    g->addWidget(new QLabel(QStringLiteral("Name"), this), row, 4);
    g->addWidget(dblpname, row, 5);
    top->addLayout(g);
    // Events of the year and semester boxes pass through eventFilter below, which offers them to
    // yearBoxes_ first.
    edtscryear->installEventFilter(this);
    cmbsem->installEventFilter(this);
    // Has to follow the creation of the three widgets, since their pointers are handed over by
    // value. The address of loading_ is passed too, so the helper and this screen share one flag,
    // and a chosen year comes back through changeYear.
    yearBoxes_ = YearSemesterBoxes(edtscryear, lblsem, cmbsem, &loading_, [this](int year) { changeYear(year); });

    auto* grids = new QHBoxLayout;
    dbgmaster = makeGrid(this, "dbgmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                                             QStringLiteral("Surname")});
    dbgidmaster = makeGrid(this, "dbgidmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                                                 QStringLiteral("Surname"), QStringLiteral("ID Number")});
    grids->addWidget(dbgmaster);
    grids->addWidget(dbgidmaster);
    // The array holds the addresses of the members, so the loop can both create the grids and
    // store them. Its order has to match gridDefs().
    QTableWidget** periodGrids[] = {&dbgtran, &dbgxtran, &dbgntran, &dbgxntran, &dbgmtran, &dbgxmtran};
    int k = 0;
    // The grids are created hidden side by side; choosegrid later makes one of them visible.
    for (const GridDef& d : gridDefs()) {
        *periodGrids[k] = makeGrid(this, d.name, d.heads);
        (*periodGrids[k])->hide();
        grids->addWidget(*periodGrids[k], 3);
        ++k;
    }
    top->addLayout(grids);

    auto* bar = new QHBoxLayout;
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("&Prior"));
    btnnext->hide();
    btnprior->hide();
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("E&xit"));
    imgpreview = makeImage(this, "imgpreview", "Preview Report (F5)");
    imgpdf = makeImage(this, "imgpdf", "Create a PDF File of this Report (F10)");
    imgexcel = makeImage(this, "imgexcel", "Create an Excel CSV File (F8)");
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    bar->addWidget(btnnext);
    bar->addWidget(btnprior);
    bar->addStretch();
    for (QToolButton* b : {imgpreview, imgpdf, imgexcel, imgexit})
        bar->addWidget(b);
    bar->addWidget(BitBtn3);
    top->addLayout(bar);

    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { QDialog::reject(); });
    connect(imgpreview, &QToolButton::clicked, this, [this] { output(QStringLiteral("P")); });
    connect(imgpdf, &QToolButton::clicked, this, [this] { output(QStringLiteral("F")); });
    connect(imgexcel, &QToolButton::clicked, this, [this] {
        if (mode_ == kTranSummarised)
            output(QStringLiteral("E"));
    });
    // The loading_ test keeps changes made by the program itself from being handled as if the user
    // had picked a semester.
    connect(cmbsem, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_)
            cmbsemChange();
    });
    // A new sort order refills the list only. The employee on display stays, and later steps go on
    // from his place in the new order.
    connect(cmbsort, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_)
            fillEmployees();
    });
    // The clicked row number is used directly as an index into employees_, so the rows of both
    // lists must stay in the order of that list.
    for (QTableWidget* list : {dbgmaster, dbgidmaster})
        connect(list, &QTableWidget::cellClicked, this, [this](int r, int) {
            if (r >= 0 && r < employees_.size())
                showtranemployee(employees_[r]);
        });
    for (QTableWidget** grid : periodGrids) {
        // The pointer is copied so that the lambda can hold it by value and does not depend on the
        // loop variable after this function ends.
        QTableWidget* gw = *grid;
        connect(gw, &QTableWidget::cellClicked, this, [gw](int, int) { gw->raise(); });
    }
    // Qt sends activated only for a choice by the user, not when code sets the index. The employee
    // number travels as the item's data, because names need not be unique.
    connect(dblpname, &QComboBox::activated, this, [this](int at) {
        if (!loading_ && at >= 0)
            showtranemployee(dblpname->itemData(at).toString());
    });
    // Qt sends editingFinished on Enter and again when the box loses focus, so one entry can
    // arrive twice; the comparison with shown_ drops the repeat.
    connect(edtempno, &QLineEdit::editingFinished, this, [this] {
        if (loading_ || single_)
            return;
        const QString typed = edtempno->text().trimmed();
        if (typed.isEmpty()) {
            edtempno->setText(entryText_);
            return;
        }
        // Brings the entry to five characters, right-aligned with spaces: "42" becomes "   42",
        // and of "0001234" the last five, "01234", are kept.
        const QString number = typed.right(5).rightJustified(5, QLatin1Char(' '));
        if (number == shown_)
            return;
        // entryText_ changes only after an employee has been located, so an unknown number gives
        // way here to the last one accepted.
        if (!showtranemployee(number))
            edtempno->setText(entryText_);
    });
}

// Returning true tells Qt that the event has been dealt with and must not reach the box itself.
bool Tqvtran::eventFilter(QObject* watched, QEvent* event)
{
    if (yearBoxes_.filter(watched, event)) return true;
    return QDialog::eventFilter(watched, event);
}

// Qt can send a show event more than once in a dialog's life, for example after it was hidden. The
// flag makes the first one load the data and lets later ones leave the screen as it is.
void Tqvtran::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormCreate();
    }
}

// Sets up the shared context first, then the heading boxes, and loads an employee last, since
// loademployee needs the view year, the semester and filedate_ to be in place.
void Tqvtran::FormCreate()
{
    Context& c = ctx();
    a003startup();
    single_ = c.calledfrom == QLatin1String("T");
    c.callmode = QStringLiteral("P");
    c.lastyearok = QStringLiteral("Y");
    // The view year starts at the current tax year and is set before setupyear runs, the same
    // order that changeYear keeps.
    c.viewyear = c.c2taxyear;
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtperiod->setText(QString::number(c.c2period));
    edtdaysleft->setText(QString::number(c.c2pdaysleft));
    setupyear();
    // replace() changes the string it is called on, so it works on a copy; the context keeps its
    // dashes, and the next line still needs that form.
    edtpaydate->setText(QString(c.c2paydate).replace(QLatin1Char('-'), QLatin1Char('/')));
    c.datetext = c.c2paydate;
    z11splitdate();
    // z11splitdate has split datetext into its parts. Day and month are padded to two digits, so
    // day 5 and month 3 give "0503", followed by yeartext2. buildfilename uses the result for each
    // employee.
    filedate_ = c.daytext.rightJustified(2, QLatin1Char('0')) + c.monthtext.rightJustified(2, QLatin1Char('0')) + vars().yeartext2;
    b58companyfolder();

    const bool excel = mode_ == kTranSummarised;
    imgexcel->setVisible(excel);
    lblfilename->setVisible(excel);
    edtfilename->setVisible(excel);
    // One employee is shown, taken from savedemp or, if that is empty, from m1number. The early
    // return skips the filling of the employee list.
    if (single_) {
        for (QWidget* w : {static_cast<QWidget*>(btnnext), static_cast<QWidget*>(btnprior), static_cast<QWidget*>(dbgmaster),
                           static_cast<QWidget*>(dbgidmaster)})
            w->hide();
        edtempno->setReadOnly(true);
        showtranemployee(c.savedemp.isEmpty() ? c.m1number : c.savedemp);
        return;
    }
    // The flag chooses between the two employee lists, which differ only in the ID Number column;
    // both are filled either way.
    const bool ids = c.q1flag21 == QLatin1String("Y");
    dbgidmaster->setVisible(ids);
    dbgmaster->setVisible(!ids);
    fillEmployees();
    // Without employees shown_ stays empty, and output and changeYear test for that before they
    // use it.
    if (!employees_.isEmpty())
        showtranemployee(employees_.first());
}

// Shared by the opening of the screen and by changeYear; both set ctx().viewyear before the call.
void Tqvtran::setupyear()
{
    yearBoxes_.setUpYear([] { a137thisyrlastyr(); });
    edtupdates->setText(QString::number(ctx().yearupdates));
    yearBoxes_.takeSemester();
}

void Tqvtran::fillEmployees()
{
    const Context& c = ctx();
    const QString order = employeeOrder(cmbsort->currentText());
    // A sort order cannot be a bound value, so employeeOrder's text is joined to the statement,
    // while the company is bound. Number 99999 is left out of the list and so cannot be reached by
    // stepping.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1ppt, m1number, m1first, m1name, m1idno from qvmaster where m1comp = ? and "
                                                    "m1number <> '99999' order by ") +
                                         order,
                                     {c.c2comp});
    // Raised only after the query has run, so an exception from the query cannot leave the flag on
    // and the handlers that test it silent.
    loading_ = true;
    fillEmployeeList(q, dbgmaster, dblpname, employees_, dbgidmaster);
    loading_ = false;
}

// Callers get false both for a number that is not found and for a failed read; only the failed
// read brings up a message here.
bool Tqvtran::showtranemployee(const QString& number)
{
    try {
        return loademployee(number);
    } catch (const DbError& err) {
        dialogs().error(QStringLiteral("Cannot read Employee Number ") + number + QLatin1Char('\n') + err.message());
        return false;
    }
}

bool Tqvtran::loademployee(const QString& number)
{
    Context& c = ctx();
    // Comes before any change to the boxes or to shown_, so a number that is not found leaves the
    // previous employee on display.
    if (!locateChosenEmployee(number))
        return false;
    a80readmaster();
    // Has to be set before choosegrid and buildfilename, which take the employee from shown_ and
    // not from a parameter.
    shown_ = number;
    entryText_ = number;
    showChosenNumber(edtempno, dblpname, number, loading_);
    LineEditField first(edtfirst);
    n23first(first);
    edtsalary->setText(formatFloat(c.m1salary, kYtdGridMask));
    edtppt->setText(c.m1ppt.trimmed());

    QSqlQuery d = dm().ibquorin.exec(QStringLiteral("select d3birth, d3start, d3end, d3contract from qvdates where d3comp = ? and d3number = ?"),
                                     {c.c2comp, number});
    QString birth, start, end, contract;
    // An employee without a dates row is not an error: the four texts stay empty and he counts as
    // not terminated.
    if (d.next()) {
        birth = d.value(0).toString().trimmed();
        start = d.value(1).toString().trimmed();
        end = d.value(2).toString().trimmed();
        contract = d.value(3).toString().trimmed();
    }
    d307lasttrandate();
    // Makes sure the context names the shown employee before the period rows are read;
    // cmbsemChange does the same before its own call of choosegrid.
    c.m1number = number;
    choosegrid();
    int age = 0, worked = 0;
    // One routine serves both figures: it puts the years since birth into age and the years since
    // the start date into worked.
    d20age(birth, age);
    d20age(start, worked);
    edtbirth->setText(birth);
    edtage->setText(QString::number(age));
    edtstart->setText(start);
    edtworked->setText(QString::number(worked));
    // A termination date on file is what makes the employee count as terminated; without one, the
    // date box and its caption disappear together.
    const bool ended = !end.isEmpty();
    edtterminated->setText(yesNoText(ended));
    edtenddate->setText(end);
    edtenddate->setVisible(ended);
    lblenddate->setVisible(ended);
    // Without a contract date of its own, the contract is taken to begin on the start date.
    edtcontract->setText(contract.isEmpty() ? start : contract);
    edtlasttrandate->setText(c.lasttrandate.trimmed().isEmpty() ? QStringLiteral("None") : c.lasttrandate.trimmed());
    // Blank values fall different ways: anything but "N" counts as a current employee, but only
    // "Y" counts as absent.
    edtcurrent->setText(yesNoText(c.m1current.trimmed() != QLatin1String("N")));
    edtabsent->setText(yesNoText(c.m1absent.trimmed() == QLatin1String("Y")));
    buildfilename();
    return true;
}

// Rebuilds the period grid for shown_ from the view year and semester in the context, so both must
// be settled before the call.
void Tqvtran::choosegrid()
{
    const Context& c = ctx();
    // The semester number is passed on only if the company works with two semesters and one has
    // been chosen; otherwise it is 0. print builds its selection by the same rule, and the two
    // must agree for the paper to match the screen.
    TranSelection s{shown_, c.viewyear, c.semesterchoice == QLatin1String("Y") && c.twosem ? c.semester : 0};
    // Remembered as a member because print later picks the report layout from it.
    oldFormat_ = oldFormatYear(s);
    const int shownGrid = gridIndex(mode_, oldFormat_);
    QTableWidget* grids[] = {dbgtran, dbgxtran, dbgntran, dbgxntran, dbgmtran, dbgxmtran};
    for (QTableWidget* gw : grids)
        gw->hide();
    QTableWidget* grid = grids[shownGrid];
    const GridDef& def = gridDefs()[size_t(shownGrid)];
    // Collects the columns to ask the row reader for. The test is case-sensitive: of the 13
    // columns of dbgtran, t1rel, t1pdaysleft and t1currency are held back and 10 are passed on.
    // The loop below still looks up all 13, so the reader has to supply those three by itself.
    QStringList stored;
    for (const QString& col : def.columns)
        if (!col.startsWith(QLatin1String("t1")))
            stored << col;
    std::unique_ptr<rep::MemoryRows> rows = def.archive ? xtranRows(s, stored) : tranRows(s, stored);
    // Removes the old rows but keeps the headings.
    grid->setRowCount(0);
    for (int r = 0; r < rows->count(); ++r) {
        QStringList cells;
        for (const QString& col : def.columns) {
            // The rows are addressed by lower-case names, whatever the case in gridDefs(). An
            // empty value in an amount column converts to 0.
            const QVariant v = rows->at(r, col.toLower());
            cells << (isAmount(col) ? formatFloat(v.toDouble(), kYtdGridMask) : v.toString().trimmed());
        }
        appendGridRow(grid, cells);
    }
    grid->show();
}

QString Tqvtran::fileName() const { return edtfilename->text(); }

// The name depends on the employee, the mode and the semester box, so it is rebuilt after each
// change of employee or semester.
void Tqvtran::buildfilename()
{
    const Context& c = ctx();
    edtfilename->setText(tranFileName({c.c2comp, shown_, c.m1name.trimmed(), filedate_, mode_, c.twosem, cmbsem->currentText()}));
}

// The semester has to be settled and taken into the context before choosegrid reads it. Only the
// grid and the file name are redone, as the personal details do not depend on the semester.
void Tqvtran::cmbsemChange()
{
    yearBoxes_.settleSemester();
    yearBoxes_.takeSemester();
    if (!shown_.isEmpty()) {
        ctx().m1number = shown_;
        choosegrid();
    }
    buildfilename();
}

void Tqvtran::edtscryearClick() { yearBoxes_.yearClick(); }

// The whole employee is loaded again, because another year may also switch between the old and the
// current format.
void Tqvtran::changeYear(int year)
{
    Context& c = ctx();
    c.viewyear = year;
    setupyear();
    if (!shown_.isEmpty())
        showtranemployee(shown_);
}

void Tqvtran::step(int direction)
{
    const int at = int(employees_.indexOf(shown_));
    const int next = at + direction;
    // The test of at is needed on its own: an employee missing from the list gives -1, and a step
    // forward from there would land on 0, the first employee. From the last of three, 2 + 1 = 3
    // equals the size and closes the dialog.
    if (at < 0 || next < 0 || next >= employees_.size()) {
        QDialog::reject();
        return;
    }
    showtranemployee(employees_[next]);
}

void Tqvtran::btnnextClick() { step(1); }
void Tqvtran::btnpriorClick() { step(-1); }

void Tqvtran::showIcons(bool on)
{
    for (QToolButton* b : {imgpreview, imgpdf, imgexit})
        b->setVisible(on);
    imgexcel->setVisible(on && mode_ == kTranSummarised);
}

// Wraps print so that the screen is restored on every path: whether it succeeds, is declined or
// ends in a DbError, the report objects are released, the employee is loaded again and the icons
// return.
bool Tqvtran::output(const QString& mode)
{
    if (shown_.isEmpty()) {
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
    repvars().currep.reset();
    repvars().excelrep.reset();
    // print writes to the shared context, so the employee is read again to bring context and
    // screen back in line.
    showtranemployee(remembered);
    showIcons(true);
    return ok;
}

bool Tqvtran::print(const QString& mode)
{
    Context& c = ctx();
    if (mode == QLatin1String("E") && mode_ != kTranSummarised)
        return false;
    // Both questions come before anything is changed, so a refusal leaves the context and the
    // icons as they were.
    if (mode == QLatin1String("F") && !dialogs().confirm(QStringLiteral("Are you sure you want to Create this PDF?")))
        return false;
    if (mode == QLatin1String("E") && !dialogs().confirm(QStringLiteral("Are you sure you want to create this Excel File?")))
        return false;
    const QString remembered = shown_;
    showIcons(false);
    c.printmode = mode;
    c.holdoutput = QStringLiteral("N");
    c.callmode = QStringLiteral("P");
    // Covers the periods updated so far in the year and at least the first: 7 updates give 1 to 7,
    // and 0 updates still give 1 to 1.
    c.fromperiod = 1;
    c.toperiod = std::max(1, c.yearupdates);
    repvars().headingmode = QStringLiteral("Z");
    vars().outfilename = edtfilename->text() + QLatin1Char('.') + (c.outfileext.isEmpty() ? QStringLiteral("csv") : c.outfileext);
    vars().outfilepath = joinPath(folderUnderRoot(c.csvfolder), vars().outfilename);
    // The master record is read again before the heading is built, since its names and pay point
    // come from the context.
    c.m1number = remembered;
    a80readmaster();
    const TranSelection sel{remembered, c.viewyear, c.semesterchoice == QLatin1String("Y") && c.twosem ? c.semester : 0};
    TranPrintHead head{remembered, c.m1first.trimmed(), c.m1name.trimmed(), c.m1ppt.trimmed(), c.viewyear, QString()};
    bool ok = false;
    if (mode == QLatin1String("E")) {
        // Creates the folder along with any missing parents; one that already exists is no error.
        QDir().mkpath(folderUnderRoot(c.csvfolder));
        exceltransvars().archived = QStringLiteral("N");
        ok = prepexceltrans();
    } else if (mode_ == kTranSummarised) {
        // Runs before the two round totals are read from payrun() and handed to the form.
        e74rndallow();
        TranEnquiryForm form;
        form.open(sel, head, payrun().roundtotal99, payrun().roundtotal95);
        // The layout follows the format that choosegrid found, so the print agrees with the grid
        // on screen. The form is a local object and has to stay alive until n114pdatehds has
        // returned.
        form.selectPrinted(oldFormat_ ? form.QuickRep2 : form.QuickRep1, QString());
        ok = n114pdatehds();
    } else if (mode_ == kTranStdDedns) {
        // The heading names a semester only if the rows are limited to one, by the same two
        // conditions as in the selection above.
        if (c.twosem && c.semesterchoice == QLatin1String("Y"))
            head.semester = QStringLiteral("Semester ") + QString::number(c.semester);
        TranPrintsForm form;
        form.open(sel, head);
        form.selectPrinted(oldFormat_ ? form.QuickRep2 : form.QuickRep1, QString());
        ok = n114pdatehds();
    } else {
        TranPrintsForm form;
        // Medical aid shares the form class with the standard deductions but opens it with the
        // period rate and uses its third and fourth layouts.
        form.openMedAid(sel, head, c.periodrate);
        form.selectPrinted(oldFormat_ ? form.QuickRep4 : form.QuickRep3, QString());
        ok = n114pdatehds();
    }
    return ok;
}

// Has to run before the screen can be opened by its name; the dialog itself is created only when
// the registry calls the function.
void installTranEnquiryScreen()
{
    screens().registerScreen(QStringLiteral("Tqvtran"), [](QWidget* parent) -> QDialog* { return new Tqvtran(parent); });
}

} // namespace qv
