// An employee's year-to-date allowance and deduction totals.
#include "screens/reports/qvytdearnscr.h"
#include "screens/common/namedwidgets.h"
#include "screens/input/employeelist.h"

#include "common/calendar.h"
#include "common/captions.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "platform/dialogs.h"
#include "reports/engine/reportheads.h"
#include "reports/ytd/tranrows.h"
#include "reports/ytd/ytdenquiry.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/reports/ytdenquiryparts.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {
// Shows one employee's allowance and deduction totals of a year beside his pay history, and prints
// the allowances as a preview or PDF. The employee list and the stepping between employees come
// from the base class; fillDetail supplies the three detail grids for the employee shown and the
// context's viewyear. Printing goes through output, which sets the shared print settings, reads
// the employee's record into the context, hands a form to the report engine and then shows the
// employee again.
const QString kGridMask = QStringLiteral("###,###,##0.00");
}

Tqvytdearn::Tqvytdearn(QWidget* parent) : YtdEmployeeEnquiry(parent)
{
    setObjectName(QStringLiteral("qvytdearn"));
    setWindowTitle(QStringLiteral("YTD Allowances & Deductions By Employee"));
    buildScreen();
    // F3 and F4 step; the outputs have no key of their own.
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] { QDialog::reject(); });
    keys->on(ScreenKey::Next, [this] { btnnextClick(); });
    keys->on(ScreenKey::Prior, [this] { btnpriorClick(); });
}

void Tqvytdearn::buildScreen()
{
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    g->addWidget(edtcompany, 0, 0, 1, 8);
    // buildChooser receives the addresses of the edit members and creates the fields behind them,
    // so FormActivate can write to these only after this call.
    buildChooser(g, {{"Tax Year", &edttaxyear, "edttaxyear", true},          {"Pay Updates", &edtupdates, "edtupdates", true},
                 {"Pay Days Left", &edtpdaysleft, "edtpdaysleft", true}, {"Pay Period", &edtperiod, "edtperiod", true},
                 {"Pay Date", &edtpaydate, "edtpaydate", true},          {"Transaction Year", &edtscryear, "edtscryear", false},
                 {"Employee Number", &edtempno, "edtempno", false},     {"First Name", &edtfirst, "edtfirst", true}});
    top->addLayout(g);

    auto* grids = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    dbgmaster = makeGrid(this, "dbgmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"), QStringLiteral("Surname")});
    left->addWidget(dbgmaster);
    DBNav1 = makeEmployeeNavigator();
    left->addWidget(DBNav1);
    grids->addLayout(left);
    dbgytdearn = makeGrid(this, "dbgytdearn", {QStringLiteral("Allow"), QStringLiteral("Description"), QStringLiteral("Qty"), QStringLiteral("Amount")});
    dbgdedn = makeGrid(this, "dbgdedn", {QStringLiteral("Dedn"), QStringLiteral("Description"), QStringLiteral("Amount")});
    dbgtran = makeGrid(this, "dbgtran", {QStringLiteral("Pay Date"), QStringLiteral("Net Salary"), QStringLiteral("Allowances"), QStringLiteral("Gross"),
                                         QStringLiteral("Net"), QStringLiteral("Benefits")});
    grids->addWidget(dbgytdearn);
    grids->addWidget(dbgdedn);
    grids->addWidget(dbgtran);
    top->addLayout(grids);

    auto* bar = new QHBoxLayout;
    imgpreview = makeImage(this, "imgpreview", "Preview Report (F5)");
    imgpdf = makeImage(this, "imgpdf", "Create a PDF File of this Report (F10)");
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"));
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    bar->addStretch();
    for (QToolButton* b : {imgpreview, imgpdf, imgexit})
        bar->addWidget(b);
    // These push buttons stay hidden but remain connected. Preview, PDF and exit have visible
    // image buttons doing the same, while next and prior have none in this bar and are reached by
    // their keys.
    for (QPushButton* b : {btnpreview, btnpdf, btnnext, btnprior, btnexit}) {
        b->hide();
        bar->addWidget(b);
    }
    top->addLayout(bar);

    connect(imgpreview, &QToolButton::clicked, this, [this] { output(QStringLiteral("P")); });
    connect(btnpreview, &QPushButton::clicked, this, [this] { output(QStringLiteral("P")); });
    connect(imgpdf, &QToolButton::clicked, this, [this] { output(QStringLiteral("F")); });
    connect(btnpdf, &QPushButton::clicked, this, [this] { output(QStringLiteral("F")); });
    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { QDialog::reject(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(dbgtran, &QTableWidget::cellClicked, this, [this](int, int) { dbgtran->raise(); });
    // Comes after the grids, navigator and edits have been created, as the wiring needs them in
    // place.
    wireChooser(dbgmaster, false);
}

void Tqvytdearn::FormActivate()
{
    Context& c = ctx();
    a003startup();
    c.callmode = QStringLiteral("P");
    c.showabsent = QStringLiteral("Y");
    c.staffscope = QStringLiteral("P");
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtperiod->setText(QString::number(c.c2period));
    edtpdaysleft->setText(QString::number(c.c2pdaysleft));
    // The replacement works on a copy, so the context keeps its own form of the date: 2024-03-31
    // there is shown as 2024/03/31.
    edtpaydate->setText(QString(c.c2paydate).replace(QLatin1Char('-'), QLatin1Char('/')));
    c.viewyear = c.c2taxyear;
    // Has to follow the line that sets viewyear and precede the year edit and the first employee,
    // since both depend on the year it settles on.
    a137thisyrlastyr();   // the previous year while this one has no pay update
    edtupdates->setText(QString::number(c.yearupdates));
    edtscryear->setText(QString::number(c.viewyear));
    fillEmployees();
    // The employee last held in the context is preferred when he is in the list. With employees 5,
    // 12 and 20, an m1number of 12 shows 12, and one of 99 shows 5. The empty check protects
    // first(), which needs at least one entry. With c2showfirst at "N", no employee is shown here.
    if (c.c2showfirst != QLatin1String("N") && !employees_.isEmpty())
        showEmployee(employees_.contains(c.m1number) ? c.m1number : employees_.first());
}

// Reads everything anew for the employee shown. Database errors are not caught here and pass to
// the caller.
void Tqvytdearn::fillDetail()
{
    const int year = ctx().viewyear;
    dbgytdearn->setRowCount(0);
    for (const YtdCodeTotal& t : employeeAllowTotals(shownEmployee(), year))
        appendGridRow(dbgytdearn, {QString::number(t.code), t.desc, formatFloat(t.qty, kGridMask), formatFloat(t.amt, kGridMask)});
    dbgdedn->setRowCount(0);
    for (const YtdCodeTotal& t : employeeDednTotals(shownEmployee(), year))
        appendGridRow(dbgdedn, {QString::number(t.code), t.desc, formatFloat(t.amt, kGridMask)});
    // One list serves both the read and the grid, and its order must match the headings given to
    // dbgtran: T1PAYDATE falls under "Pay Date" and T1BEN, the sixth, under "Benefits". A column
    // added here needs a heading there.
    const QStringList cols = {QStringLiteral("T1PAYDATE"), QStringLiteral("T1NETSAL"), QStringLiteral("T1ALLOWS"), QStringLiteral("T1GROSS"),
                              QStringLiteral("T1NET"), QStringLiteral("T1BEN")};
    std::unique_ptr<rep::MemoryRows> rows = tranRows({shownEmployee(), year, 0}, cols);
    fillYtdHistoryGrid(dbgtran, *rows, cols);
}

// Called by output to take the image buttons and the navigator off the screen while a report is
// made and to bring them back afterwards.
void Tqvytdearn::showIcons(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(imgpreview), static_cast<QWidget*>(imgpdf), static_cast<QWidget*>(imgexit), DBNav1})
        w->setVisible(on);
}

QString Tqvytdearn::pdfTitle() const
{
    Context& c = ctx();
    // callmode is shared and output has already set it to "P" for the report, so the value is kept
    // and put back once the file date is worked out.
    const QString keep = c.callmode;
    c.callmode = QStringLiteral("C");   // the file date of the current pay date
    h44filedate();
    c.callmode = keep;
    // The number is trimmed and the file date follows it with no space between. Company "AB" and
    // employee " 12 " give "AB YTD Allowances 12" and then the date text.
    return c.c2comp + QStringLiteral(" YTD Allowances ") + shownEmployee().trimmed() + vars().filedate;
}

bool Tqvytdearn::output(const QString& mode)
{
    Context& c = ctx();
    // With no employee shown, it leaves before any question is asked or any shared setting is
    // changed.
    if (shownEmployee().isEmpty())
        return false;
    // Only the PDF asks first; a refusal returns false with the screen untouched.
    if (mode == QLatin1String("F") && !dialogs().confirm(QStringLiteral("Are you sure you want to Create this PDF?")))
        return false;
    // Kept for the whole run, so the report, the error message and the final showEmployee all
    // refer to the same employee.
    const QString number = shownEmployee();
    bool ok = false;
    showIcons(false);
    try {
        c.printmode = mode;
        c.callmode = QStringLiteral("P");
        c.holdoutput = QStringLiteral("N");
        repvars().headingmode = QStringLiteral("N");
        // The PDF is named after this enquiry and employee, never after another screen's report.
        vars().outfilename = pdfTitle() + QStringLiteral(".csv");
        // a80readmaster takes no argument and works from m1number, so the number goes in first.
        // The names passed to the form below are read from the context after that call.
        c.m1number = number;
        a80readmaster();
        YtdEarnForm form;
        // Only the allowance totals go to this form, read again for the context's year; the
        // deduction grid has no part in the report.
        form.open(number, c.m1first.trimmed(), c.m1name.trimmed(), employeeAllowTotals(number, c.viewyear), lastYearRate(c.viewyear));
        form.selectPrinted(form.QuickRep1, QString());
        ok = n114pdatehds();
    } catch (const DbError& err) {
        dialogs().error(QStringLiteral("Cannot print the Allowances of Employee Number ") + number + QLatin1Char('\n') + err.message());
    }
    // Placed after the try block, so that this and the steps below run after a database error as
    // well as after a normal output. In the error case ok is still false.
    repvars().currep.reset();
    showIcons(true);
    // Shows the employee again through the base class, with the number kept at the start.
    showEmployee(number);
    return ok;
}

} // namespace qv
