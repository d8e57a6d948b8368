// The employee's year-to-date totals enquiry.
#include "screens/reports/qvytdscr.h"
#include "screens/common/namedwidgets.h"
#include "screens/input/employeelist.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "input/ytdtranprint.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/ytdtotals.h"
#include "platform/dialogs.h"
#include "common/formatting.h"
#include "reports/engine/reportheads.h"
#include "reports/ytd/tranrows.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/reports/ytdenquiryparts.h"
#include "screens/common/screenregistry.h"

#include <QApplication>
#include <QComboBox>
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

// The nine names stand in the same order as the nine headings given to dbgtran in buildScreen:
// T1PERIOD belongs under "Period", T1NET under "Net". A column added, dropped or moved here needs
// the same change there.
const char* const kTranCols[] = {"T1PERIOD", "T1PAYDATE", "T1SALARY", "T1ALLOWS", "T1GROSS", "T1DEDNS", "T1ODEDNS", "T1PAYE", "T1NET"};

} // namespace

// Makes the widgets and ties the keys without reading data; the boxes stay blank until
// FormActivate runs. Preview, next and prior call the same handlers as their buttons, so a change
// to a handler covers both.
Tqvytd::Tqvytd(QWidget* parent) : YtdEmployeeEnquiry(parent)
{
    setObjectName(QStringLiteral("qvytd"));
    setWindowTitle(QStringLiteral("Employee Year To Date Totals"));
    buildScreen();
    auto* keys = new ScreenKeys(this);
    // The qualified name calls QDialog's own reject, past any override of it in a class between.
    keys->on(ScreenKey::Leave, [this] { QDialog::reject(); });
    keys->on(ScreenKey::Preview, [this] { btnpreviewClick(); });
    keys->on(ScreenKey::Next, [this] { btnnextClick(); });
    keys->on(ScreenKey::Prior, [this] { btnpriorClick(); });
}

void Tqvytd::buildScreen()
{
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    g->addWidget(edtcompany, 0, 0);
    g->addWidget(edtcompanyname, 0, 1, 1, 3);
    // Each entry hands over the address of a pointer member, and this call is what sets it.
    // FormActivate writes to these edits without a null test, so an entry taken out here must lose
    // its line there too.
    buildChooser(g, {{"Tax Year", &edttaxyear, "edttaxyear", true},      {"Pay Updates", &edtupdates, "edtupdates", true},
                 {"Pay Period", &edtperiod, "edtperiod", true},      {"Pay Days Left", &edtpdaysleft, "edtpdaysleft", true},
                 {"Pay Date", &edtpaydate, "edtpaydate", true},      {"Financial Year", &edtscryear, "edtscryear", false},
                 {"Employee Number", &edtempno, "edtempno", false}, {"First Name", &edtfirst, "edtfirst", true}});
    top->addLayout(g);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    dbgpmaster = makeGrid(this, "dbgpmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                                               QStringLiteral("Surname")});
    left->addWidget(dbgpmaster);
    left->addWidget(makeEmployeeNavigator());
    middle->addLayout(left, 1);
    auto* sg = new QGridLayout;
    boxes.build(this, sg, 0, false);
    middle->addLayout(sg, 2);
    top->addLayout(middle);

    dbgtran = makeGrid(this, "dbgtran", {QStringLiteral("Period"), QStringLiteral("Pay Date"), QStringLiteral("Salary"), QStringLiteral("Allowances"),
                                         QStringLiteral("Gross"), QStringLiteral("Std Dedns"), QStringLiteral("Other Dedns"), QStringLiteral("PAYE"),
                                         QStringLiteral("Net")});
    top->addWidget(dbgtran);

    auto* bar = new QHBoxLayout;
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view Transactions (F5)"));
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    // A widget hidden explicitly stays hidden when its parent is shown, so these four take no room
    // in the bar although they are added to it below. Preview and exit have visible images
    // instead.
    for (QPushButton* b : {btnpreview, btnnext, btnprior, btnexit})
        b->hide();
    imgpreview = makeImage(this, "imgpreview", "Preview Report (F5)");
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    bar->addStretch();
    bar->addWidget(imgpreview);
    bar->addWidget(imgexit);
    for (QPushButton* b : {btnpreview, btnnext, btnprior, btnexit})
        bar->addWidget(b);
    top->addLayout(bar);

    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(btnpreview, &QPushButton::clicked, this, [this] { btnpreviewClick(); });
    connect(imgpreview, &QToolButton::clicked, this, [this] { btnpreviewClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { QDialog::reject(); });
    // Comes last because the employee grid and the chooser's edits must exist before they are
    // wired.
    wireChooser(dbgpmaster, true);
}

// Fills the screen from the shared context. The three settings follow a003startup, so its values
// for them cannot stand, and they are in place before fillEmployees builds the list.
void Tqvytd::FormActivate()
{
    Context& c = ctx();
    a003startup();
    c.callmode = QStringLiteral("P");
    c.showabsent = QStringLiteral("Y");
    c.staffscope = QStringLiteral("P");
    // The totals and the history rows are read by viewyear, not by c2taxyear, so it has to be set
    // before an employee is shown.
    c.viewyear = c.c2taxyear;
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtupdates->setText(QString::number(c.yearupdates));
    edtperiod->setText(QString::number(c.c2period));
    edtpdaysleft->setText(QString::number(c.c2pdaysleft));
    // The copy matters: replace changes the string it is called on, and the context must keep its
    // own form of the date. A date held as 2024-03-31 shows as 2024/03/31.
    edtpaydate->setText(QString(c.c2paydate).replace(QLatin1Char('-'), QLatin1Char('/')));
    edtscryear->setText(QString::number(c.viewyear));
    boxes.countryRule();
    fillEmployees();
    // Only "N" leaves the screen without an employee; a blank flag counts as yes. The empty test
    // protects first(), which needs an entry. With a list of 10 and 20, a current number of 20 is
    // kept, while 30 is not in the list and gives 10.
    if (c.c2showfirst != QLatin1String("N") && !employees_.isEmpty())
        showEmployee(employees_.contains(c.m1number) ? c.m1number : employees_.first());
}

// Both halves ask for shownEmployee() and viewyear afresh, which keeps the summary and the rows on
// the same employee and year.
void Tqvytd::fillDetail()
{
    boxes.fill(readEmployeeYtd(shownEmployee(), ctx().viewyear));
    fillTran();
}

void Tqvytd::fillTran()
{
    QStringList cols;
    for (const char* col : kTranCols)
        cols << QString::fromLatin1(col);
    // The rows belong to this function and are freed when it returns, so the grid has to be filled
    // before then. The same cols goes to the reader and to the grid, which keeps both in one
    // column order.
    std::unique_ptr<rep::MemoryRows> rows = tranRows({shownEmployee(), ctx().viewyear, 0}, cols);
    fillYtdHistoryGrid(dbgtran, *rows, cols);
}

// Prints through settings in the shared context and a temporary enquiry form. The result is false
// when no employee is shown or a DbError stops the work; otherwise it is what n114pdatehds
// returns.
bool Tqvytd::btnpreviewClick()
{
    Context& c = ctx();
    if (shownEmployee().isEmpty())
        return false;
    const QString number = shownEmployee();
    bool ok = false;
    try {
        c.printmode = QStringLiteral("P");
        c.callmode = QStringLiteral("P");
        c.holdoutput = QStringLiteral("N");
        repvars().headingmode = QStringLiteral("Z");
        // a80readmaster takes no argument, so the number reaches it through the context. The names
        // and pay point for the heading are taken from the context after it, not before.
        c.m1number = number;
        a80readmaster();
        // The layout follows the employee shown: the archive layout when his year is only in the
        // older history.
        const TranSelection sel{number, c.viewyear, 0};
        // Kept in a member because archivePrinted() is asked after the form is gone.
        archivePrinted_ = oldFormatYear(sel);
        TranPrintHead head{number, c.m1first.trimmed(), c.m1name.trimmed(), c.m1ppt.trimmed(), c.viewyear, QString()};
        // Has to come before form.open, which is handed the two rounding totals of payrun().
        e74rndallow();
        TranEnquiryForm form;
        form.open(sel, head, payrun().roundtotal99, payrun().roundtotal95);
        // The chosen report is a member of the local form, so the output must be finished before
        // the try block ends.
        form.selectPrinted(archivePrinted_ ? form.QuickRep2 : form.QuickRep1, QString());
        ok = n114pdatehds();
    } catch (const DbError& err) {
        dialogs().error(QStringLiteral("Cannot print the Transactions of Employee Number ") + number + QLatin1Char('\n') + err.message());
    }
    // Reached after success and after a DbError alike: the current report is dropped, and the
    // employee noted at the start is shown again.
    repvars().currep.reset();
    showEmployee(number);
    return ok;
}

} // namespace qv

#include "screens/reports/qvytdadscr.h"
#include "screens/reports/qvytdcodesscr.h"
#include "screens/reports/qvytdcompscr.h"
#include "screens/reports/qvytdearnscr.h"

namespace qv {

// Ties class names to factories. No dialog is built here; each call of a factory makes a new one
// under the parent given. The names are plain strings, so a caller must use the same spelling. The
// written return type makes each lambda return the common QDialog pointer.
void installYtdEnquiryScreens()
{
    ScreenRegistry& r = screens();
    r.registerScreen(QStringLiteral("Tqvytd"), [](QWidget* parent) -> QDialog* { return new Tqvytd(parent); });
    r.registerScreen(QStringLiteral("Tqvytdcomp"), [](QWidget* parent) -> QDialog* { return new Tqvytdcomp(parent); });
    r.registerScreen(QStringLiteral("Tqvytdcodes"), [](QWidget* parent) -> QDialog* { return new Tqvytdcodes(parent); });
    r.registerScreen(QStringLiteral("Tqvytdearn"), [](QWidget* parent) -> QDialog* { return new Tqvytdearn(parent); });
    r.registerScreen(QStringLiteral("Tqvytdad"), [](QWidget* parent) -> QDialog* { return new Tqvytdad(parent); });
    r.registerScreen(QStringLiteral("Tqvytdda"), [](QWidget* parent) -> QDialog* { return new Tqvytdda(parent); });
}

} // namespace qv
