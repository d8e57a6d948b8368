/*
 * Edits one employee's pay method, bank accounts, net-pay recipient and tax and statutory options,
 * or in bank mode the payment part without those options. Loading reads his record into loaded_
 * and spreads it over the boxes; saving copies loaded_, lays the boxes over the copy and writes
 * it. The shared context names the employee in hand (m1number) and marks unsaved edits (changed),
 * while the master table's position decides who is loaded or stepped from, so it is relocated
 * after work that may move it. Moving to another employee or closing first passes through
 * leaveEmployee, which can refuse. kind_ says who receives the net pay: "N" the employee, "Y"
 * another employee, "E" a non-employee.
 */
#include "screens/employees/qvfinancialscr.h"
#include "common/passwords.h"

#include "codes/councils.h"
#include "codes/ledgeraccounts.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "common/paymethods.h"
#include "common/paystate.h"
#include "common/runlock.h"
#include "common/startup.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/employeenames.h"
#include "employees/paymaster.h"
#include "platform/dialogs.h"
#include "screens/common/helpmemo.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlrules.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenfit.h"
#include "screens/common/screenregistry.h"
#include "screens/common/sortorders.h"
#include "screens/common/widgetfields.h"
#include "screens/employees/employeenavigator.h"
#include "employees/employeerefresh.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;
// These texts are box entries and also the values the code compares, as in layoutRecipient and
// collect, so both uses have to share the constants.
const QString kThisEmployee = QStringLiteral("This Employee");
const QString kAnotherEmployee = QStringLiteral("Another Employee");
const QString kNonEmployee = QStringLiteral("Non Employee");
const QString kOverride = QStringLiteral("Override");

// The comparison is exact, capital letters included: "Zim" matches, "ZIM" does not.
bool finIs(const QString& a, const char* b) { return a == QLatin1String(b); }

QString yesNo(bool yes) { return yes ? kYes : kNo; }

// The two found flags keep a bank or branch that is not on file apart from one whose name is
// blank.
struct BankNames {
    QString bank, branch, sortcaption;
    bool bankFound = false, branchFound = false;
};

// The names of a bank and branch of the company and the branch's sort-code caption.
BankNames bankNames(int bank, int branch)
{
    // Bank and branch are looked up independently, so a missing bank does not stop the branch from
    // being read.
    BankNames n;
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    QSqlQuery b = db.exec(QStringLiteral("select B3NAME from QVBNK where B3COMP = ? and B3BANK = ?"), {comp, bank});
    if (b.next()) {
        n.bankFound = true;
        n.bank = b.value(0).toString().trimmed();
    }
    QSqlQuery r = db.exec(
        QStringLiteral("select B1NAME, B1SORTCODE from QVBRANCH where B1COMP = ? and B1BANK = ? and B1BRANCH = ?"),
        {comp, bank, branch});
    if (r.next()) {
        n.branchFound = true;
        n.branch = r.value(0).toString().trimmed();
        const QString sort = r.value(1).toString().trimmed();
        // A branch without a sort code gets a caption saying so, while a branch that is not on
        // file leaves the caption empty.
        n.sortcaption = sort.isEmpty() ? QStringLiteral("Sortcode not set up yet") : QStringLiteral("Sortcode ") + sort;
    }
    return n;
}

// Replaces the grid's rows with the query's. The click handlers read codes back by column number,
// so the column order of the SQL text is fixed by them, and columns must not exceed what the query
// selects.
void fillGrid(QTableWidget* grid, const QString& sql, const QVariantList& binds, int columns)
{
    grid->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    while (q.next()) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        for (int col = 0; col < columns; ++col)
            grid->setItem(row, col, new QTableWidgetItem(q.value(col).toString().trimmed()));
    }
}

// A missing item reads as an empty text, which the bank and branch handlers then turn into 0.
QString cell(QTableWidget* grid, int row, int col)
{
    QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

} // namespace

// ---- the form ----

Tqvfinancial::Tqvfinancial(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvfinancial"));
    buildForm();
    // The filter carries the screen keys and opens the pickers on focus. It is installed after
    // buildForm so that it reaches every widget built there, including the line edits inside the
    // boxes; a widget added later would need it installed separately.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Builds the widgets and their connections. The order of creation is the tab order, and since
// Enter moves on with focusNextChild it is also the order in which Enter walks through the visible
// boxes.
void Tqvfinancial::buildForm()
{
    const QStringList yn{kYes, kNo};
    // The fields stand on a page that scrolls when the display is too small for them; Save stays
    // in view below it. The page comes first, so the fields keep their tab order on it.
    auto* page = makeNamed<QWidget>(this, "pnlpage");
    auto* outer = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtcompany->setMaximumWidth(60);
    top->addWidget(edtcompany);
    top->addWidget(edtcompanyname, 1);
    cmbcurrent = makeCombo(this, "cmbcurrent", {kNo, kYes}, listOnly());
    cmbsort = makeCombo(this, "cmbsort", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")}, listOnly());
    top->addWidget(makeLabel(this, "lblcurrent", QStringLiteral("Current Staff only")));
    top->addWidget(cmbcurrent);
    top->addWidget(makeLabel(this, "lblsort", QStringLiteral("Sort Option")));
    top->addWidget(cmbsort);
    outer->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* listSide = new QVBoxLayout;
    const QStringList people{QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                             QStringLiteral("Surname")};
    dbgmaster = makeGrid(this, "dbgmaster", people);
    // The headings follow the order of the texts in fillEmployeeList, which fills both grids from
    // one array. This grid differs by its fifth column, the ID number.
    dbgidmaster = makeGrid(this, "dbgidmaster", QStringList(people) << QStringLiteral("ID Number"));
    for (QTableWidget* g : {dbgmaster, dbgidmaster})
        g->setToolTip(QStringLiteral("Scroll up or down till you see the employee you want to work on then click the "
                                     "Employee Number on the grid"));
    listSide->addWidget(dbgmaster, 1);
    listSide->addWidget(dbgidmaster, 1);
    DBNav1 = makeEmployeeNavigator(this, QStringLiteral("DBNav1"), [this](const QString& which) { DBNav1Click(which); });
    listSide->addWidget(DBNav1);
    body->addLayout(listSide, 1);

    auto* form = new QGridLayout;
    int row = 0;
    // Lays out one row of the form: the caption in column 0 and up to three widgets in columns 1
    // to 3. A null widget leaves its cell empty, and a call uses up one row whatever it was given.
    auto put = [&](QWidget* l, QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
        if (l)
            form->addWidget(l, row, 0);
        if (a)
            form->addWidget(a, row, 1);
        if (b)
            form->addWidget(b, row, 2);
        if (c)
            form->addWidget(c, row, 3);
        ++row;
    };

    // Five characters is the width to which a24rspacejustify brings a typed number before it is
    // looked up.
    edtempno = makeEdit(this, "edtempno", {.maxLength = 5});
    lblppt = makeLabel(this, "lblppt", QString());
    // The employee drop-down: surnames keyed by employee number, shown in the menu modes.
    dblpname = makeCombo(this, "dblpname", {},
                         {.visibleItems = 40, .hint = QStringLiteral("Click on Drop Down Arrow to see list of Employees")});
    dblpname->setVisible(false);
    put(makeLabel(this, "lblempno", QStringLiteral("Employee Number")), edtempno, lblppt, dblpname);
    lblfirst = makeLabel(this, "lblfirst", QStringLiteral("First Name "));
    edtfirst = makeEdit(this, "edtfirst", true);
    put(lblfirst, edtfirst);
    lblstart = makeLabel(this, "lblstart", QStringLiteral("Start Date"));
    edtstart = makeEdit(this, "edtstart", true);
    lblenddate = makeLabel(this, "lblenddate", QStringLiteral("End Date"));
    edtenddate = makeEdit(this, "edtenddate", true);
    put(lblstart, edtstart, lblenddate, edtenddate);

    // payment
    ComboForm payMethods = listOnly();
    payMethods.visibleItems = 14;
    cmbpmethod = makeCombo(this, "cmbpmethod", {}, payMethods);
    put(makeLabel(this, "lblpmethod", QStringLiteral("Pay Method")), cmbpmethod);
    lblbank = makeLabel(this, "lblbank", QStringLiteral("Bank"));
    edtbank = makeEdit(this, "edtbank", {.maxLength = 5});
    edtbname = makeEdit(this, "edtbname", true);
    put(lblbank, edtbank, edtbname);
    lblbranch = makeLabel(this, "lblbranch", QStringLiteral("Bank Branch"));
    edtbranch = makeEdit(this, "edtbranch", {.maxLength = 5});
    edtbrname = makeEdit(this, "edtbrname", true);
    lblsortcode = makeLabel(this, "lblsortcode", QStringLiteral("Sort Code"));
    put(lblbranch, edtbranch, edtbrname, lblsortcode);
    lblacno = makeLabel(this, "lblacno", QStringLiteral("Bank Account Number"));
    edtacno = makeEdit(this, "edtacno", {.maxLength = 16});
    put(lblacno, edtacno);
    lblatype = makeLabel(this, "lblatype", QStringLiteral("Bank Account Type"));
    cmbatype = makeCombo(this, "cmbatype", {QStringLiteral("Savings"), QStringLiteral("Current")}, listOnly());
    put(lblatype, cmbatype);
    // The account type stays hidden, yet loadPayment fills the box and collect reads it, so the
    // stored type survives a save.
    lblatype->setVisible(false);
    cmbatype->setVisible(false);

    lblnstpmethod = makeLabel(this, "lblnstpmethod", QStringLiteral("US$ Pay Method"));
    cmbnstpmethod = makeCombo(this, "cmbnstpmethod", usdPayMethodNames(), listOnly());
    put(lblnstpmethod, cmbnstpmethod);
    lblnstbank = makeLabel(this, "lblnstbank", QStringLiteral("US$ Bank"));
    edtnstbank = makeEdit(this, "edtnstbank", {.maxLength = 5});
    edtnstbname = makeEdit(this, "edtnstbname", true);
    put(lblnstbank, edtnstbank, edtnstbname);
    lblnstbranch = makeLabel(this, "lblnstbranch", QStringLiteral("US$ Bank Branch"));
    edtnstbranch = makeEdit(this, "edtnstbranch", {.maxLength = 5});
    edtnstbrname = makeEdit(this, "edtnstbrname", true);
    lblnstsortcode = makeLabel(this, "lblnstsortcode", QString());
    put(lblnstbranch, edtnstbranch, edtnstbrname, lblnstsortcode);
    lblnstacnt = makeLabel(this, "lblnstacnt", QStringLiteral("US$ Acnt Number"));
    edtnstacnt = makeEdit(this, "edtnstacnt", {.maxLength = 16});
    put(lblnstacnt, edtnstacnt);
    lblwhichacnt = makeLabel(this, "lblwhichacnt", QStringLiteral("Use US$ Bank Acnt"));
    cmbwhichacnt = makeCombo(this, "cmbwhichacnt", yn, listOnly());
    cmbwhichacnt->setStyleSheet(QStringLiteral("background-color: aqua"));
    put(lblwhichacnt, cmbwhichacnt);

    lblaltbank = makeLabel(this, "lblaltbank", QStringLiteral("Alternative Bank"));
    edtaltbank = makeEdit(this, "edtaltbank", {.maxLength = 5});
    edtaltbnkdesc = makeEdit(this, "edtaltbnkdesc", true);
    put(lblaltbank, edtaltbank, edtaltbnkdesc);
    lblaltbranch = makeLabel(this, "lblaltbranch", QStringLiteral("Alternative Branch"));
    edtaltbranch = makeEdit(this, "edtaltbranch", {.maxLength = 5});
    edtaltbrdesc = makeEdit(this, "edtaltbrdesc", true);
    lblaltsortcode = makeLabel(this, "lblaltsortcode", QString());
    put(lblaltbranch, edtaltbranch, edtaltbrdesc, lblaltsortcode);
    lblaltacnt = makeLabel(this, "lblaltacnt", QStringLiteral("Alternative Acnt Number"));
    edtaltacnt = makeEdit(this, "edtaltacnt", {.maxLength = 16});
    put(lblaltacnt, edtaltacnt);

    // recipient
    lblhasmaster = makeLabel(this, "lblhasmaster", QStringLiteral("Net Pay Recipient"));
    cmbhasmaster = makeCombo(this, "cmbhasmaster", {kThisEmployee, kAnotherEmployee, kNonEmployee}, listOnly());
    put(lblhasmaster, cmbhasmaster);
    lblmasterman = makeLabel(this, "lblmasterman", QStringLiteral("Master Employee"));
    edtmasterman = makeEdit(this, "edtmasterman", {.maxLength = 5});
    // The 30 characters here and the 20 of the first name are the lengths to which collect cuts
    // the two names.
    edtmastername = makeEdit(this, "edtmastername", {.maxLength = 30, .readOnly = true});
    put(lblmasterman, edtmasterman, edtmastername);
    lblpayeefirst = makeLabel(this, "lblpayeefirst", QStringLiteral("First Name"));
    edtpayeefirst = makeEdit(this, "edtpayeefirst", {.maxLength = 20, .readOnly = true});
    put(lblpayeefirst, edtpayeefirst);
    lblpayeeid = makeLabel(this, "lblpayeeid", QStringLiteral("Master ID  No"));
    edtpayeeid = makeEdit(this, "edtpayeeid", {.maxLength = 15});
    put(lblpayeeid, edtpayeeid);
    lblnonempcell = makeLabel(this, "lblnonempcell", QStringLiteral("Cell No +"));
    edtnonempcell = makeEdit(this, "edtnonempcell", {.maxLength = 12});
    put(lblnonempcell, edtnonempcell);
    lblmacno = makeLabel(this, "lblmacno", QStringLiteral("Master Account Number"));
    edtmacno = makeEdit(this, "edtmacno", true);
    put(lblmacno, edtmacno);
    lblenter = makeLabel(this, "lblenter", QStringLiteral("Enter Master Account"));
    cmbenter = makeCombo(this, "cmbenter", yn, listOnly());
    put(lblenter, cmbenter);

    // tax and statutory options
    lbltaxind = makeLabel(this, "lbltaxind", QStringLiteral("Tax Indicator"));
    cmbtaxind = makeCombo(this, "cmbtaxind", taxIndicatorTexts(), listOnly());
    put(lbltaxind, cmbtaxind);
    lbltaxamt = makeLabel(this, "lbltaxamt", QStringLiteral("ZWL Tax Override"));
    edttaxamt = makeEdit(this, "edttaxamt", false);
    lblnsttaxamt = makeLabel(this, "lblnsttaxamt", QStringLiteral("US$ Tax Override"));
    edtnsttaxamt = makeEdit(this, "edtnsttaxamt", false);
    put(lbltaxamt, edttaxamt, lblnsttaxamt, edtnsttaxamt);
    edtzwgadjust = makeEdit(this, "edtzwgadjust", false);
    edtusdadjust = makeEdit(this, "edtusdadjust", false);
    auto* lblzwg = makeLabel(this, "lblzwgadjust", QStringLiteral("ZIMRAs ZWG PAYE"));
    auto* lblusd = makeLabel(this, "lblusdadjust", QStringLiteral("ZIMRAs US$ PAYE"));
    put(lblzwg, edtzwgadjust, lblusd, edtusdadjust);
    // The two adjustment amounts are hidden but still loaded by loadOptions and read by collect.
    for (QWidget* w : std::initializer_list<QWidget*>{lblzwg, edtzwgadjust, lblusd, edtusdadjust})
        w->setVisible(false);
    lblotherjob = makeLabel(this, "lblotherjob", QStringLiteral("Other Job This Year"));
    cmbotherjob = makeCombo(this, "cmbotherjob", yn, listOnly());
    lblchgotherjob = makeLabel(this, "lblchgotherjob", QString());
    put(lblotherjob, cmbotherjob, lblchgotherjob);

    lblnssafl = makeLabel(this, "lblnssafl", QStringLiteral("Deduct NSSA"));
    cmbnssafl = makeCombo(this, "cmbnssafl", {kYes, kNo, kOverride}, listOnly());
    edttempnssa = makeEdit(this, "edttempnssa", false);
    lblautonssa = makeLabel(this, "lblautonssa", QString());
    put(lblnssafl, cmbnssafl, edttempnssa, lblautonssa);
    lblpenfl = makeLabel(this, "lblpenfl", QStringLiteral("Deduct Pension"));
    cmbpenfl = makeCombo(this, "cmbpenfl", yn, listOnly());
    lblautopension = makeLabel(this, "lblautopension", QString());
    put(lblpenfl, cmbpenfl, lblautopension);
    lblpension1 = makeLabel(this, "lblpension1", QStringLiteral("Use First Pension "));
    cmbpension1 = makeCombo(this, "cmbpension1", yn, listOnly());
    lblpension2 = makeLabel(this, "lblpension2", QStringLiteral("Use Second Pension "));
    cmbpension2 = makeCombo(this, "cmbpension2", yn, listOnly());
    put(lblpension1, cmbpension1, lblpension2, cmbpension2);
    lblpenpcent = makeLabel(this, "lblpenpcent", QStringLiteral("First Pension %age"));
    edtpenpcent = makeEdit(this, "edtpenpcent", false);
    put(lblpenpcent, edtpenpcent);
    lblunionfl = makeLabel(this, "lblunionfl", QStringLiteral("Deduct Union"));
    cmbunionfl = makeCombo(this, "cmbunionfl", yn, listOnly());
    lblautounion = makeLabel(this, "lblautounion", QString());
    put(lblunionfl, cmbunionfl, lblautounion);
    lblwhichunion = makeLabel(this, "lblwhichunion", QStringLiteral("First or Second Union"));
    cmbwhichunion = makeCombo(this, "cmbwhichunion", {QStringLiteral("1st"), QStringLiteral("2nd")}, listOnly());
    put(lblwhichunion, cmbwhichunion);
    lbldeductfun = makeLabel(this, "lbldeductfun", QStringLiteral("Deduct Funeral Insurance"));
    cmbdeductfun = makeCombo(this, "cmbdeductfun", yn, listOnly());
    lblautofun = makeLabel(this, "lblautofun", QString());
    put(lbldeductfun, cmbdeductfun, lblautofun);
    lblpaynec = makeLabel(this, "lblpaynec", QStringLiteral("Deduct NEC"));
    cmbpaynec = makeCombo(this, "cmbpaynec", yn, listOnly());
    lblautonec = makeLabel(this, "lblautonec", QStringLiteral("Automatic NEC"));
    put(lblpaynec, cmbpaynec, lblautonec);
    lblnec = makeLabel(this, "lblnec", QStringLiteral("NEC"));
    edtnec = makeEdit(this, "edtnec", {.maxLength = 5, .readOnly = true});
    edtndesc = makeEdit(this, "edtndesc", true);
    put(lblnec, edtnec, edtndesc);
    cmbminwage = makeCombo(this, "cmbminwage", yn, listOnly());
    // Hidden as well, without a caption: the box carries the stored minimum-wage flag from
    // loadOptions to collect.
    cmbminwage->setVisible(false);
    lblblind = makeLabel(this, "lblblind", QStringLiteral("Blind"));
    cmbblind = makeCombo(this, "cmbblind", yn, listOnly());
    lbldisabled = makeLabel(this, "lbldisabled", QStringLiteral("Disabled"));
    cmbdisabled = makeCombo(this, "cmbdisabled", yn, listOnly());
    put(lblblind, cmbblind, lbldisabled, cmbdisabled);
    lblearly = makeLabel(this, "lblearly", QStringLiteral("Early Paid"));
    cmbearly = makeCombo(this, "cmbearly", {QStringLiteral("To Be Paid Early"), QStringLiteral("Already Paid"),
                                  QStringLiteral("No Early Payment")}, listOnly());
    lblfinalday = makeLabel(this, "lblfinalday", QStringLiteral("Final Pay"));
    cmbfinalday = makeCombo(this, "cmbfinalday", yn, listOnly());
    put(lblearly, cmbearly, lblfinalday, cmbfinalday);
    lbldept = makeLabel(this, "lbldept", QStringLiteral("Department"));
    edtdept = makeEdit(this, "edtdept", {.maxLength = 5, .readOnly = true});
    edtddesc = makeEdit(this, "edtddesc", true);
    put(lbldept, edtdept, edtddesc);
    body->addLayout(form, 2);

    // pickers
    auto* pickers = new QVBoxLayout;
    dbgbank = makeGrid(this, "dbgbank", {QStringLiteral("Bank"), QStringLiteral("Name")}, {.oneRow = false});
    dbgbranch = makeGrid(this, "dbgbranch", {QStringLiteral("Bank"), QStringLiteral("Branch"), QStringLiteral("Name")}, {.oneRow = false});
    dbgnec = makeGrid(this, "dbgnec", {QStringLiteral("NEC"), QStringLiteral("Name")}, {.oneRow = false});
    dbgdept = makeGrid(this, "dbgdept", {QStringLiteral("Department"), QStringLiteral("Description")}, {.oneRow = false});
    // The four pickers share one column and start hidden; openPicker shows one of them at a time.
    for (QTableWidget* g : {dbgbank, dbgbranch, dbgnec, dbgdept}) {
        g->setVisible(false);
        pickers->addWidget(g);
    }
    Memo1 = makeMemo(this, "Memo1", QString());
    Memo1->setVisible(false);
    pickers->addWidget(Memo1);
    pickers->addStretch(1);
    body->addLayout(pickers, 1);
    outer->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    btnupdate = placed(buttons, makeButton(this, "btnupdate", QStringLiteral("Save (F9)")));
    btnnext = placed(buttons, makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)")));
    btnprior = placed(buttons, makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)")));
    btnexit = placed(buttons, makeButton(this, "btnexit", QStringLiteral("E&xit Screen (Esc)")));
    imgf1 = placed(buttons, makeButton(this, "imgf1", QStringLiteral("F1"),
                                       {.hint = QStringLiteral("Press F1 Once to show and twice to hide")}));
    // Next, Prior and Exit are clicked by their keys and the screen's own steps.
    btnnext->setVisible(false);
    btnprior->setVisible(false);
    btnexit->setVisible(false);
    buttons->addStretch(1);
    auto* screen = new QVBoxLayout(this);
    screen->addWidget(scrollingPage(page), 1);
    screen->addLayout(buttons);

    connect(btnupdate, &QPushButton::clicked, this, &Tqvfinancial::BtnupdateClick);
    connect(btnnext, &QPushButton::clicked, this, &Tqvfinancial::btnnextClick);
    connect(btnprior, &QPushButton::clicked, this, &Tqvfinancial::btnpriorClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvfinancial::BitBtn2Click);
    connect(imgf1, &QPushButton::clicked, this, &Tqvfinancial::imgf1Click);
    // editingFinished can arrive more than once for one edit, since eventFilter also emits it by
    // hand before a screen key acts. edtempnoExit therefore compares the text with the text of
    // entry before doing anything.
    connect(edtempno, &QLineEdit::editingFinished, this, &Tqvfinancial::edtempnoExit);
    onEmployeeNumberClick(edtempno, [this] { edtempnoClick(); });
    connect(dbgmaster, &QTableWidget::cellClicked, this, [this](int r, int) { dbgmasterCellClick(r); });
    connect(dbgidmaster, &QTableWidget::cellClicked, this, [this](int r, int) { dbgidmasterCellClick(r); });
    connect(dblpname, &QComboBox::activated, this, &Tqvfinancial::dblpnameClick);
    connect(dbgbank, &QTableWidget::cellClicked, this, [this](int r, int) { dbgbankCellClick(r); });
    connect(dbgbranch, &QTableWidget::cellClicked, this, [this](int r, int) { dbgbranchCellClick(r); });
    connect(edtmasterman, &QLineEdit::editingFinished, this, &Tqvfinancial::edtmastermanExit);
    // Called once the edits exist, because its last loop wires whatever edits it finds that have
    // no handlers yet.
    wireBoxes();
    connect(dbgnec, &QTableWidget::cellClicked, this, [this](int r, int) { dbgnecCellClick(r); });
    connect(dbgdept, &QTableWidget::cellClicked, this, [this](int r, int) { dbgdeptCellClick(r); });
}

// Every edit and box behaves through the shared handlers: the focus colour on entry and the text
// of entry kept, the normal colour on leaving; a box's change and double-click by its list. Each
// box's own work follows once the shared handler has run.
void Tqvfinancial::wireBoxes()
{
    const QStringList yn{kYes, kNo};
    // Passed as the active condition: while an employee is being loaded the shared handlers are
    // switched off, so filling the boxes does not mark a change.
    const auto loaded = [this] { return !loading_; };
    // Remembers the edits given handlers of their own, so that the loop at the end does not wire
    // them a second time.
    QList<QLineEdit*> wired;
    const auto wireField = [&wired](QLineEdit* e, EditHandlers h) {
        wired << e;
        wireEdit(e, std::move(h));
    };
    // Wires one box: change and dblclick alter the text, after does the screen's own work. Boxes
    // that hold employee data leave through n22cmbbackchg; the two list boxes pass n19backcolour
    // instead, so that leaving them does not mark the employee as changed.
    const auto box = [&](QComboBox* b, ComboHandlers::Handler change, ComboHandlers::Handler dblclick,
                         std::function<void()> after = nullptr, ComboHandlers::Handler exit = n22cmbbackchg) {
        ComboHandlers h;
        h.enter = n09entercmb;
        h.exit = std::move(exit);
        h.change = std::move(change);
        h.dblclick = std::move(dblclick);
        h.after = std::move(after);
        h.active = loaded;
        h.everyText = false;
        wireCombo(b, h);
    };
    // A box with a list of its own: a text not in the list goes back to `reset`, a double-click
    // steps through the list; the change is marked against the text of entry.
    const auto listed = [](QStringList entries, QString reset) -> ComboHandlers::Handler {
        // The entries and the reset text are captured by value because the handler runs long after
        // wireBoxes has returned.
        return [entries, reset](TextField& f) {
            resetUnlisted(f, entries, reset);
            n05nory(f);
        };
    };
    const auto stepped = [](QStringList entries) -> ComboHandlers::Handler {
        return [entries](TextField& f) {
            stepInList(f, entries);
            n05nory(f);
        };
    };

    // The list boxes of the screen itself (not the employee's data): no change mark.
    box(cmbcurrent, [](TextField& f) { resetUnlisted(f, {kYes, kNo}, kYes); },
        [](TextField& f) { f.setText(toggledYesNo(f.text())); }, [this] { cmbcurrentClick(); }, n19backcolour);
    box(cmbsort, [this](TextField&) {
            ComboBoxField sort(cmbsort);
            LookupComboField look(dblpname);
            n232chgorder(sort, &look);
        },
        [this](TextField&) {
            ComboBoxField sort(cmbsort);
            LookupComboField look(dblpname);
            n233dblorder(sort, &look);
        },
        [this] { cmbsortChange(); }, n19backcolour);

    // payment
    // The main methods are the box's items (filled from the payment-method table on opening).
    box(cmbpmethod,
        [this](TextField& f) {
            QStringList methods;
            // The entries are read at the moment of the change, since FormActivate refills the box
            // on opening and a list copied here would still be empty.
            for (int i = 0; i < cmbpmethod->count(); ++i)
                methods << cmbpmethod->itemText(i);
            resetUnlisted(f, methods, QStringLiteral("Transfer"));
            n05nory(f);
        },
        [](TextField& f) {
            f.setText(nextMainPayMethod(f.text()));
            n05nory(f);
        },
        [this] { cmbpmethodChange(); });
    box(cmbnstpmethod, listed(usdPayMethodNames(), QStringLiteral("Cash")), stepped(usdPayMethodNames()),
        [this] { cmbnstpmethodChange(); });
    box(cmbatype,
        [](TextField& f) {
            f.setText(f.text().compare(QLatin1String("savings"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Savings")
                                                                                            : QStringLiteral("Current"));
            n05nory(f);
        },
        stepped({QStringLiteral("Savings"), QStringLiteral("Current")}));
    {
        // "Use US$ Bank Acnt" keeps its aqua: no focus colour, the highlight colour on leaving.
        ComboHandlers h;
        // The shared enter handler is not used for this box, so the text of entry has to be
        // recorded here; the change handlers compare against it.
        h.enter = [](TextField& f) { ctx().entrytext = f.text(); };
        h.exit = n17aquachg;
        h.change = n02chgno;
        h.dblclick = n04dblyes;
        h.active = loaded;
        h.everyText = false;
        wireCombo(cmbwhichacnt, h);
    }
    const QStringList recipients{kThisEmployee, kAnotherEmployee, kNonEmployee};
    box(cmbhasmaster, listed(recipients, kThisEmployee), stepped(recipients), [this] { cmbhasmasterExit(); });
    box(cmbenter, n01chgyes, n04dblyes, [this] { cmbenterExit(); });
    for (QLineEdit* a : {edtacno, edtaltacnt, edtnstacnt})
        wireField(a, {n08enteredit, n21edtbackchg, [this] { accountExit(); }, loaded});
    for (QLineEdit* e : {edtpayeeid, edtnonempcell, edtmastername, edtpayeefirst})
        wireField(e, {n08enteredit, n21edtbackchg,
                 [this, e] {
                     // The name is compared with its text of entry before keepEntryText replaces
                     // that text; the other way round no difference could be seen.
                     if (e == edtmastername && differsFromEntry(e) && kind_ == QLatin1String("Y")) {
                         setBox(cmbenter, kNo);
                         enterflag_ = QStringLiteral("N");
                     }
                     keepEntryText(e);
                 },
                 loaded});

    // tax and statutory options
    box(cmbtaxind, listed(taxIndicatorTexts(), taxIndicatorTexts().first()), stepped(taxIndicatorTexts()),
        [this] { cmbtaxindChange(); });
    // amountExit takes the place of the shared leaving handler because it has to refuse a bad
    // amount before the shared one reads the box.
    for (QLineEdit* a : {edttaxamt, edtnsttaxamt, edtzwgadjust, edtusdadjust, edttempnssa, edtpenpcent})
        wireField(a, {n08enteredit, [this, a](TextField& f) { amountExit(a, f); }, nullptr, loaded});
    const QStringList nssa{kYes, kNo, kOverride};
    box(cmbnssafl, listed(nssa, kYes), stepped(nssa), [this] { showNssaOverride(); });
    const QStringList unions{QStringLiteral("1st"), QStringLiteral("2nd")};
    box(cmbwhichunion, listed(unions, unions.first()), stepped(unions));
    const QStringList early{QStringLiteral("To Be Paid Early"), QStringLiteral("Already Paid"),
                            QStringLiteral("No Early Payment")};
    box(cmbearly,
        [](TextField& f) {
            // Turning the text into its code and back again leaves one of the known texts in the
            // box, whatever was typed.
            f.setText(earlyStatusText(earlyStatusCode(f.text())));
            n05nory(f);
        },
        stepped(early));
    // The Yes/No switches. A switch that reads a typed "no" (or, for blind, disabled and minimum
    // wage, "yes") as its list text folds the case first.
    for (QComboBox* b : {cmbotherjob, cmbpenfl, cmbpension1, cmbpension2, cmbunionfl, cmbdeductfun, cmbpaynec,
                         cmbminwage, cmbblind, cmbdisabled, cmbfinalday}) {
        ComboHandlers::Handler change;
        if (b == cmbpaynec || b == cmbpension1 || b == cmbpension2) {
            change = n01chgyes;
        } else if (b == cmbblind || b == cmbdisabled || b == cmbminwage) {
            change = [](TextField& f) {
                if (f.text().compare(kYes, Qt::CaseInsensitive) == 0)
                    f.setText(kYes);
                n02chgno(f);
            };
        } else {
            change = [](TextField& f) {
                if (f.text().compare(kNo, Qt::CaseInsensitive) == 0)
                    f.setText(kNo);
                n01chgyes(f);
            };
        }
        // yesNoSwitched runs after the switch has settled on its text, so it can compare that text
        // with the one of entry.
        box(b, change, n04dblyes, [this, b] { yesNoSwitched(b); });
    }

    // The rest: the colours only (the employee number, the look-up boxes and the display edits).
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(e->parent()) && !wired.contains(e))
            wireEdit(e, {n08enteredit, n18edtback, nullptr, nullptr});
    // The employee drop-down gets colours alone; a choice in it arrives through the activated
    // signal connected in buildForm.
    ComboHandlers colours;
    colours.enter = n09entercmb;
    colours.exit = n19backcolour;
    wireCombo(dblpname, colours);
}

// calledfrom "T" opens the screen on a single employee: the lists, the navigator and the sort and
// staff boxes are hidden and the number is read-only. Any other value gives the menu mode with all
// of them.
bool Tqvfinancial::menuMode() const { return ctx().calledfrom != QLatin1String("T"); }
// Report number 1 counts in menu mode alone; opened with calledfrom "T" the screen shows the full
// financial details even when reportno is 1.
bool Tqvfinancial::bankMode() const { return ctx().reportno == 1 && menuMode(); }

void Tqvfinancial::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can be shown again after being hidden; the flag keeps a second show from running
    // the opening again and dropping edits on screen.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// ---- boxes and change tracking ----

void Tqvfinancial::setBox(QComboBox* box, const QString& text)
{
    // Puts a loaded text into a box without setting off its handlers and makes it the text of
    // entry, so that differsFromEntry later sees the operator's changes alone.
    const QSignalBlocker block(box);
    const QSignalBlocker blockEdit(box->lineEdit());
    const int i = box->findText(text);
    // The index is set first because changing it rewrites the edit text. A text not in the list
    // gives index -1, which empties the edit, and setEditText then puts the text in.
    box->setCurrentIndex(i);
    box->setEditText(text);
    keepEntryText(box);
}

// Like setBox but leaves the text of entry alone, so the box can still count as changed when it is
// next handled.
void Tqvfinancial::showText(QComboBox* box, const QString& text)
{
    const QSignalBlocker block(box);
    const QSignalBlocker blockEdit(box->lineEdit());
    box->setCurrentIndex(box->findText(text));
    box->setEditText(text);
}

void Tqvfinancial::setBox(QLineEdit* box, const QString& text)
{
    const QSignalBlocker block(box);
    box->setText(text);
    keepEntryText(box);
}

// For changes that reach a box through setBox, such as a pick from a grid, and so pass by the
// shared change handlers. It does nothing while an employee is being loaded.
void Tqvfinancial::markChanged()
{
    if (!loading_)
        ctx().changed = QStringLiteral("Y");
}

bool Tqvfinancial::isYes(const QComboBox* box) const { return box->currentText() == kYes; }

// Turns the pay method shown into its code by searching the method list from slot 2, the same
// range FormActivate offers in the box. The layout, the checks and collect all ask here, so the
// box has to hold its text before any of them runs.
QString Tqvfinancial::pmCode() const
{
    Context& c = ctx();
    // Both context fields are put back at the end, because a mere question about the box must not
    // alter the employee's fields.
    const QString keep = c.pmethoddesc;
    const QString keepCode = c.m1pmethod;
    c.pmethoddesc = cmbpmethod->currentText();
    c.pmethodall = QStringLiteral("N");
    // "Bank Transfer" reads as "Transfer"; a name not in the table gives "B".
    QString code = QStringLiteral("B");
    // Example: with "Bank Transfer" in the box the search is made for "Transfer" and gives that
    // slot's code; a name found in no slot leaves the "B" set above.
    const QString desc = c.pmethoddesc == QLatin1String("Bank Transfer") ? QStringLiteral("Transfer") : c.pmethoddesc;
    for (int i = 2; i <= c.pmethodcount; ++i)
        if (c.pmethodlist[size_t(i)].name == desc)
            code = c.pmethodlist[size_t(i)].code;
    c.pmethoddesc = keep;
    c.m1pmethod = keepCode;
    return code;
}

// The same search for the US$ method, without the "Bank Transfer" reading; a name not in the list
// gives "B".
QString Tqvfinancial::nstPmCode() const
{
    const QString desc = cmbnstpmethod->currentText();
    const Context& c = ctx();
    for (int i = 2; i <= c.pmethodcount; ++i)
        if (c.pmethodlist[size_t(i)].name == desc)
            return c.pmethodlist[size_t(i)].code;
    return QStringLiteral("B");
}

void Tqvfinancial::clearBoxes()
{
    // Empties the employee's edits. The company edits keep their text, and the edits inside the
    // boxes are left out because they belong to their box.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (e == edtcompany || e == edtcompanyname || qobject_cast<QComboBox*>(e->parent()))
            continue;
        setBox(e, QString());
    }
}

// ---- opening ----

void Tqvfinancial::FormActivate()
{
    clearBoxes();
    // When startup fails there is no company to work with, so the screen closes before anything is
    // read.
    if (!a003startup()) {
        reject();
        return;
    }
    Context& c = ctx();
    // The first employee of an opening is loaded without being read afresh; loadCurrent sets the
    // flag once he is shown.
    shownOnce_ = false;
    // The company's colours: every box in the background colour, the focused one in the edit
    // colour; "Use US$ Bank Acnt" keeps its own aqua.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(e->parent())) {
            LineEditField f(e);
            n18edtback(f);
        }
    for (QComboBox* b : findChildren<QComboBox*>())
        if (b != cmbwhichacnt) {
            ComboBoxField f(b);
            n19backcolour(f);
        }
    // Has to come first: the box below, pmCode and nstPmCode all read the method list.
    n89savepmethods();
    {
        const QSignalBlocker block(cmbpmethod);
        cmbpmethod->clear();
        // Starts at slot 2 as pmCode does, so the names offered are the names it searches.
        for (int i = 2; i <= c.pmethodcount; ++i)
            cmbpmethod->addItem(c.pmethodlist[size_t(i)].name);
    }
    setWindowTitle(bankMode() ? QStringLiteral("Bank Account Details") : QStringLiteral("Financial Details"));
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    setBox(cmbcurrent, kYes);
    setBox(cmbhasmaster, kThisEmployee);
    kind_ = QStringLiteral("N");
    enterflag_ = QStringLiteral("N");
    lblblind->setVisible(!bankMode() && !finIs(c.c2country, "Zam") && !finIs(c.c2country, "Ken"));
    cmbblind->setVisible(lblblind->isVisible());
    f77startnec();
    // The options are laid out before anyone is loaded, because the opening may end without an
    // employee and the screen must still suit the company and mode.
    layoutOptions();

    if (menuMode()) {
        {
            ComboBoxField sort(cmbsort);
            LookupComboField look(dblpname);
            n225startmsort(sort, nullptr, &look);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{dblpname, dbgmaster, dbgidmaster, DBNav1})
            w->setVisible(true);
        // Staff scope and screenstart are read by the list start, so they are set before it; "C"
        // agrees with the Yes just put into the current-staff box.
        c.staffscope = QStringLiteral("C");
        c.screenstart = QStringLiteral("Y");
        g11startmaster();
        fillEmployeeList();
        // With c2showfirst "N" the screen opens with the list filled but nobody in hand.
        // haveEmployee_ false makes saveChecks refuse a save until a number has been entered or a
        // row chosen.
        if (c.c2showfirst == QLatin1String("N")) {
            haveEmployee_ = false;
            c.changed = QStringLiteral("N");
            edtempno->setFocus();
            return;
        }
        e51locatemaster();
        if (c.foundflag == QLatin1String("Y"))
            loadCurrent();
    } else {
        // One employee was chosen by the caller, so whatever could lead to another one is hidden
        // and his number is locked.
        for (QWidget* w : std::initializer_list<QWidget*>{btnnext, btnprior, cmbcurrent, cmbsort, dbgmaster, dbgidmaster,
                                                          DBNav1, dblpname})
            w->setVisible(false);
        edtempno->setReadOnly(true);
        lblfirst->setText(QStringLiteral("Fullname"));
        e48justreadpm();
        e51locatemaster();
        if (c.foundflag == QLatin1String("Y"))
            loadCurrent();
    }
}

// Rebuilds both grids and the drop-down from the master table, in the order and with the filter
// the table has now. Signals are blocked so that the refill is not taken for a choice, and the
// table goes back to the row it stood on.
void Tqvfinancial::fillEmployeeList()
{
    const QSignalBlocker block(dbgmaster);
    const QSignalBlocker blockId(dbgidmaster);
    const QSignalBlocker blockName(dblpname);
    dbgmaster->setRowCount(0);
    dbgidmaster->setRowCount(0);
    dblpname->clear();
    const Context& c = ctx();
    // With both names in the drop-downs (p7flag98 "B") the surname is followed by the name the
    // employee is known by.
    const bool both = c.p7flag98 == QLatin1String("B");
    Table& t = dm().qvmastertbl.ensureOpen();
    // An empty table has no row to mark; the empty bookmark tells the end of the method not to go
    // back.
    const Table::Bookmark here = t.isEmpty() ? Table::Bookmark() : t.bookmark();
    for (t.first(); !t.eof(); t.next()) {
        const QString cols[] = {t.field("m1ppt").asString().trimmed(), t.field("m1number").asString(),
                                t.field("m1first").asString().trimmed(), t.field("m1name").asString().trimmed(),
                                t.field("m1idno").asString().trimmed()};
        for (QTableWidget* g : {dbgmaster, dbgidmaster}) {
            const int row = g->rowCount();
            g->insertRow(row);
            // Running to the grid's own column count puts four texts into the first grid and all
            // five, with the ID number, into the second.
            for (int col = 0; col < g->columnCount(); ++col)
                g->setItem(row, col, new QTableWidgetItem(col == 1 ? cols[col].trimmed() : cols[col]));
            // The number is shown trimmed but kept in its stored form as item data, since
            // showInList compares that data with m1number.
            g->item(row, 1)->setData(Qt::UserRole, cols[1]);
        }
        QString shown = cols[3];
        if (both) {
            const QString nick = t.field("m1nickname").asString().trimmed();
            // The nickname is used when p7flag74 is "Y" and it is not blank, otherwise the first
            // name. The trim below removes the space left over when one of the two parts is blank.
            const QString known = c.p7flag74 == QLatin1String("Y") && !nick.isEmpty() ? nick : cols[2];
            shown = (shown + QLatin1Char(' ') + known).trimmed();
        }
        dblpname->addItem(shown, cols[1]);
    }
    if (!here.isEmpty())
        t.gotoBookmark(here);
}

void Tqvfinancial::showInList()
{
    // Moves the selection of the three lists to the employee in hand, with signals blocked so that
    // this does not count as a choice. A number not in the drop-down gives index -1 and clears its
    // selection.
    const QSignalBlocker block(dblpname);
    const QString number = ctx().m1number;
    dblpname->setCurrentIndex(dblpname->findData(number));
    for (QTableWidget* g : {dbgmaster, dbgidmaster}) {
        const QSignalBlocker blockGrid(g);
        for (int row = 0; row < g->rowCount(); ++row)
            if (g->item(row, 1) && g->item(row, 1)->data(Qt::UserRole).toString() == number) {
                g->selectRow(row);
                break;
            }
    }
}

// Reads the employee and the dates, money and personal tables afresh. False tells loadCurrent that
// he is no longer on file.
bool Tqvfinancial::refreshShown()
{
    Tqvdtm& d = dm();
    return refreshEmployeeForOtherStations({&d.qvdatestbl, &d.qvmoneytbl, &d.qvpersonaltbl});
}

// Puts the master table back on the employee named by m1number. It is called after work that may
// have moved the table, since e52masterfields and a11nextmaster go by the table's position; false
// means he is not in the list as it is filtered now.
bool Tqvfinancial::relocate()
{
    Context& c = ctx();
    Table& t = dm().qvmastertbl.ensureOpen();
    return t.locate(QStringLiteral("M1COMP;M1NUMBER"), {c.c2comp, c.m1number}, Locate::CaseInsensitive);
}

// ---- loading an employee ----

void Tqvfinancial::loadCurrent()
{
    Context& c = ctx();
    // Every way out of this method has to set the flag back, otherwise the handlers and
    // markChanged would stay silent for the rest of the session.
    loading_ = true;
    // In multi-user use every employee after the first is read afresh before his row is used.
    Table& t = dm().qvmastertbl.ensureOpen();
    if (shownOnce_ && !t.isEmpty()) {
        // The number is taken from the table's row, so it is the table's position that decides who
        // is loaded; callers place the table first.
        c.m1number = t.field("m1number").asString();
        if (!refreshShown()) {
            // He is no longer on file: nothing is in hand until another employee is chosen.
            clearBoxes();
            haveEmployee_ = false;
            loading_ = false;
            c.changed = QStringLiteral("N");
            return;
        }
    }
    e52masterfields();
    f71findnec();   // an employee whose council is not on file gets the company's
    // The council check may write to the employee or move the table, so his row is found again and
    // his fields are read a second time.
    relocate();
    e52masterfields();
    // loaded_ becomes the stored state that collect starts from and that saveEmployee compares
    // amounts with. Without a record nobody is in hand and the boxes are left as they are.
    haveEmployee_ = readFinancialRecord(c.c2comp, c.m1number, loaded_);
    if (!haveEmployee_) {
        loading_ = false;
        return;
    }
    shownOnce_ = true;
    setBox(edtempno, c.m1number.trimmed());
    if (menuMode())
        showInList();
    lblppt->setText(c.m1ppt + QStringLiteral(" /"));
    if (menuMode()) {
        QString known = !c.m1nickname.trimmed().isEmpty() ? c.m1nickname
                        : !c.m1first.trimmed().isEmpty()  ? c.m1first
                                                          : c.m1name;
        setBox(edtfirst, known);
    } else {
        setBox(edtfirst, (c.m1first.trimmed() + QLatin1Char(' ') + c.m1name.trimmed()).trimmed());
    }
    if (menuMode()) {
        // The nickname with its own caption takes the place of the first name when p7flag74 is "Y"
        // and a nickname is stored.
        if (c.p7flag74 == QLatin1String("Y") && !c.m1nickname.trimmed().isEmpty()) {
            lblfirst->setText(QStringLiteral("Nick Name"));
            setBox(edtfirst, c.m1nickname);
        } else {
            lblfirst->setText(QStringLiteral("First Name"));
            setBox(edtfirst, c.m1first);
        }
        // With p7flag98 "B" the drop-down already shows surname and first name or nickname
        // together, so the separate box is hidden.
        const bool both = c.p7flag98 == QLatin1String("B");
        lblfirst->setVisible(!both);
        edtfirst->setVisible(!both);
    }
    loadPayment();
    loadOptions();
    d05readdates();
    setBox(edtstart, z16usedash(c.d3start));
    // The end date and its caption appear only for an employee who has one.
    const bool hasEnd = !c.d3end.trimmed().isEmpty();
    setBox(edtenddate, hasEnd ? z16usedash(c.d3end) : QString());
    edtenddate->setVisible(hasEnd);
    lblenddate->setVisible(hasEnd);
    relocate();
    // Accepting a stored master during the load turns this box to Yes; it is set back so that an
    // employee starts with No.
    setBox(cmbenter, kNo);
    enterflag_ = QStringLiteral("N");
    loading_ = false;
    // Cleared last, so that nothing done while filling the boxes is asked about when he is left.
    c.changed = QStringLiteral("N");
}

void Tqvfinancial::loadPayment()
{
    Context& c = ctx();
    const FinancialRecord& r = loaded_;
    c.m1pmethod = r.pmethod;
    c.pmethodall = QStringLiteral("N");
    c.entrytext = cmbpmethod->currentText();
    // Finds the description for the code in m1pmethod. The box must show it before pmCode is asked
    // below, because pmCode reads the box.
    n93pmethod();
    setBox(cmbpmethod, c.pmethoddesc);
    const QString pm = pmCode();

    QString account = r.acnt;
    // A record without the full account text may still hold the account in acno and acnoxtra;
    // c93combineacnt joins them, and when it cannot the box stays empty.
    if (account.isEmpty() && !r.acno.isEmpty()) {
        c.m1acno = r.acno;
        c.m1acnoxtra = r.acnoxtra;
        c.m1acnt = r.acnt;
        if (c93combineacnt())
            account = c.m1acnt;
    }
    // For a mobile method with p7flag100 "Y" the box holds the employee's cell number instead of
    // an account, and collect writes it back to cell under the same condition.
    if (isMobileMethod(pm) && c.p7flag100 == QLatin1String("Y"))
        account = r.cell;
    setBox(edtacno, account);
    setBox(cmbatype, r.atype == QLatin1String("2") ? QStringLiteral("Current") : QStringLiteral("Savings"));
    setBank(1, r.bank, r.branch);

    // US$ fields count as used unless p7flag122 and periodmode are both "N", the same condition by
    // which layoutPayMethods shows them.
    const bool usdUsed = c.p7flag122 != QLatin1String("N") || c.periodmode != QLatin1String("N");
    if (usdUsed) {
        // A record without a US$ method is read as "C", and a code not in the list is shown as
        // "Transfer".
        QString npm = r.nstpmethod.isEmpty() ? QStringLiteral("C") : r.nstpmethod;
        QString name = QStringLiteral("Transfer");
        for (int i = 1; i <= c.pmethodcount; ++i)
            if (c.pmethodlist[size_t(i)].code == npm)
                name = c.pmethodlist[size_t(i)].name;
        setBox(cmbnstpmethod, name);
        setBank(2, r.nstbank, r.nstbranch);
        setBox(edtnstacnt, r.nstacnt);
    } else {
        // Without US$ use the hidden boxes still get a bank and branch, because collect reads
        // them: the company's lowest-numbered branch, or 0 and 0 when it has none.
        QSqlQuery first = dm().ibquorin.exec(
            QStringLiteral("select B1BANK, B1BRANCH from QVBRANCH where B1COMP = ? order by B1BANK, B1BRANCH"), {c.c2comp});
        const bool any = first.next();
        setBox(cmbnstpmethod, QStringLiteral("Cash"));
        setBank(2, any ? first.value(0).toInt() : 0, any ? first.value(1).toInt() : 0);
        setBox(edtnstacnt, QString());
    }
    // Yes needs both the stored "Y" and a periodmode other than "N".
    setBox(cmbwhichacnt, yesNo(r.whichacnt == QLatin1String("Y") && c.periodmode != QLatin1String("N")));

    if (c.p7flag127 == QLatin1String("Y")) {
        setBank(3, r.altbank, r.altbr);
        setBox(edtaltacnt, r.altacnt);
    }

    // recipient
    setBox(edtmasterman, QString());
    // The recipient boxes are emptied first, since the branches below fill just the ones that
    // apply and the previous employee's texts would otherwise remain.
    setBox(edtmastername, QString());
    setBox(edtpayeefirst, QString());
    setBox(edtpayeeid, QString());
    setBox(edtnonempcell, QString());
    setBox(edtmacno, QString());
    kind_ = QStringLiteral("N");
    // A separate recipient is possible with p7flag99 "Y" and a method other than cash; in any
    // other case the employee himself is shown.
    if (c.p7flag99 == QLatin1String("Y") && !isCashMethod(pm)) {
        // Master number 99999 marks a recipient who is not an employee, and his details are stored
        // in the record itself.
        if (r.masterman == QLatin1String("99999")) {
            kind_ = QStringLiteral("E");
            setBox(cmbhasmaster, kNonEmployee);
            setBox(edtmastername, r.payeename);
            setBox(edtpayeefirst, r.payeefirst);
            setBox(edtpayeeid, r.payeeid);
            setBox(edtnonempcell, r.nonempcell);
        } else if (!r.masterman.isEmpty()) {
            kind_ = QStringLiteral("Y");
            setBox(cmbhasmaster, kAnotherEmployee);
            layoutRecipient();
            // Reads the master's names, bank and account as they stand today. A master who no
            // longer qualifies brings up a question, and the answer may turn the recipient back to
            // this employee.
            acceptMaster(r.masterman);
        } else {
            setBox(cmbhasmaster, kThisEmployee);
        }
    } else {
        setBox(cmbhasmaster, kThisEmployee);
    }
    // This decides whether the recipient box is shown, and layoutRecipient derives kind_ from that
    // box, so kind_ is read after both.
    layoutPayMethods();
    layoutRecipient();
    const bool another = kind_ == QLatin1String("Y");
    // Bank and branch come from the master when another employee is paid; for anyone else the lock
    // of a previous employee is lifted here.
    edtbank->setReadOnly(another);
    edtbranch->setReadOnly(another);
}

// Fills one set of bank boxes: 1 the main bank, 2 the US$ bank, 3 the alternative bank; set is
// used as an index less one and must be one of these. Set 2, for instance, picks the second row of
// boxes and the second sort-code label. The numbers are shown even when the bank or branch is not
// on file, with the name left empty.
void Tqvfinancial::setBank(int set, int bank, int branch)
{
    const BankNames n = bankNames(bank, branch);
    QLineEdit* boxes[3][4] = {{edtbank, edtbname, edtbranch, edtbrname},
                              {edtnstbank, edtnstbname, edtnstbranch, edtnstbrname},
                              {edtaltbank, edtaltbnkdesc, edtaltbranch, edtaltbrdesc}};
    QLabel* sort[3] = {lblsortcode, lblnstsortcode, lblaltsortcode};
    QLineEdit** b = boxes[set - 1];
    setBox(b[0], QString::number(bank));
    setBox(b[1], n.bank);
    setBox(b[2], QString::number(branch));
    setBox(b[3], n.branchFound ? n.branch : QString());
    sort[set - 1]->setText(n.sortcaption);
}

// Works from general to particular: the bank boxes are shown, then hidden again for the methods
// that do not use them, so the order of the steps matters. Cash ends with no bank, account or
// recipient boxes; a mobile method with p7flag100 "Y" keeps the account box alone.
void Tqvfinancial::layoutPayMethods()
{
    Context& c = ctx();
    const QString pm = pmCode();
    const QString npm = nstPmCode();
    for (QWidget* w : std::initializer_list<QWidget*>{lblbank, edtbank, edtbname, lblbranch, edtbranch, edtbrname, lblsortcode})
        w->setVisible(true);
    // Example: p7flag122 "N" with periodmode "N" hides the US$ fields; if either has another value
    // the method box is shown, and the bank boxes follow when the method is not cash.
    const bool usd = !(c.p7flag122 == QLatin1String("N") && c.periodmode == QLatin1String("N"));
    lblnstpmethod->setVisible(usd);
    cmbnstpmethod->setVisible(usd);
    const bool usdBank = usd && !isCashMethod(npm);
    for (QWidget* w : std::initializer_list<QWidget*>{lblnstbank, edtnstbank, edtnstbname, lblnstbranch, edtnstbranch,
                                                      edtnstbrname, lblnstacnt, edtnstacnt})
        w->setVisible(usdBank);
    // A mobile US$ method needs no bank or branch, so only the account edit and its caption
    // remain.
    if (usdBank && isMobileMethod(npm))
        for (QWidget* w : std::initializer_list<QWidget*>{lblnstbank, edtnstbank, edtnstbname, lblnstbranch,
                                                          edtnstbranch, edtnstbrname})
            w->setVisible(false);
    lblnstsortcode->setVisible(usdBank && c.p7flag122 != QLatin1String("N"));
    lblwhichacnt->setVisible(c.p7flag122 == QLatin1String("A"));
    cmbwhichacnt->setVisible(c.p7flag122 == QLatin1String("A"));

    // The alternative bank is offered when p7flag127 is "Y", the method is not cash and p7flag99
    // is "N", so it does not appear together with the recipient box.
    const bool alt = c.p7flag127 == QLatin1String("Y") && !isCashMethod(pm) && c.p7flag99 == QLatin1String("N");
    for (QWidget* w : std::initializer_list<QWidget*>{lblaltbank, edtaltbank, edtaltbnkdesc, lblaltbranch, edtaltbranch,
                                                      edtaltbrdesc, lblaltsortcode, lblaltacnt, edtaltacnt})
        w->setVisible(alt);

    const bool ownAccount = kind_ != QLatin1String("Y");
    lblacno->setVisible(ownAccount);
    edtacno->setVisible(ownAccount);
    lblacno->setText(accountCaption(pm, c.p7flag100));
    if (isMobileMethod(pm) && c.p7flag100 == QLatin1String("Y"))
        for (QWidget* w : std::initializer_list<QWidget*>{lblbank, edtbank, edtbname, lblbranch, edtbranch, edtbrname,
                                                          lblsortcode})
            w->setVisible(false);
    if (isCashMethod(pm))
        for (QWidget* w : std::initializer_list<QWidget*>{lblbank, edtbank, edtbname, lblbranch, edtbranch, edtbrname,
                                                          lblsortcode, lblacno, edtacno})
            w->setVisible(false);

    const bool joint = c.p7flag99 == QLatin1String("Y") && !isCashMethod(pm);
    // When the recipient box is not offered, a choice left in it must not keep its effect, so
    // kind_ and the box go back to the employee himself.
    if (!joint) {
        kind_ = QStringLiteral("N");
        setBox(cmbhasmaster, kThisEmployee);
    }
    lblhasmaster->setVisible(joint);
    cmbhasmaster->setVisible(joint);
    // Comes last because it looks at whether the recipient box has just been shown or hidden.
    layoutRecipient();
}

void Tqvfinancial::layoutRecipient()
{
    // Hides the recipient fields, then shows the group for the choice in the box and sets kind_ to
    // match. kind_ follows from the box here, so whoever changes the box calls this before reading
    // kind_.
    const QString pm = pmCode();
    const QString who = cmbhasmaster->currentText();
    // isVisibleTo asks whether the box would be seen inside this dialog, which also holds while
    // the dialog itself is not on screen.
    const bool joint = cmbhasmaster->isVisibleTo(this);
    for (QWidget* w : std::initializer_list<QWidget*>{cmbenter, lblenter, edtmacno, lblmacno, edtpayeeid, lblpayeeid,
                                                      edtpayeefirst, lblpayeefirst, edtnonempcell, lblnonempcell,
                                                      edtmasterman})
        w->setVisible(false);
    lblmasterman->setVisible(joint);
    edtmastername->setVisible(joint);
    // The employee's own account comes back for methods other than cash; the branch for another
    // employee hides it again further down.
    if (!isCashMethod(pm)) {
        lblacno->setVisible(true);
        edtacno->setVisible(true);
    }
    if (!joint || who == kThisEmployee) {
        lblmasterman->setVisible(false);
        edtmastername->setVisible(false);
        kind_ = QStringLiteral("N");
        return;
    }
    if (who == kNonEmployee) {
        lblmasterman->setText(QStringLiteral("Recipient Name"));
        for (QWidget* w : std::initializer_list<QWidget*>{edtmastername, edtpayeefirst, lblpayeefirst, edtpayeeid,
                                                          lblpayeeid, edtnonempcell, lblnonempcell})
            w->setVisible(true);
        // The name edits are shared: open for typing here, read-only for a master employee, whose
        // names come from his own record.
        edtmastername->setReadOnly(false);
        edtpayeefirst->setReadOnly(false);
        kind_ = QStringLiteral("E");
        return;
    }
    lblmasterman->setText(QStringLiteral("Master Employee"));
    for (QWidget* w : std::initializer_list<QWidget*>{edtmasterman, cmbenter, lblenter, edtmacno, lblmacno, edtpayeefirst,
                                                      lblpayeefirst, edtnonempcell, lblnonempcell})
        w->setVisible(true);
    edtmastername->setReadOnly(true);
    edtpayeefirst->setReadOnly(true);
    // The master's account is used, so the employee's own account edit gives way to the master's.
    lblacno->setVisible(false);
    edtacno->setVisible(false);
    lblmacno->setText(isMobileMethod(pm) ? QStringLiteral("Master Cell Phone") : QStringLiteral("Master Account Number"));
    kind_ = QStringLiteral("Y");
}

void Tqvfinancial::loadOptions()
{
    Context& c = ctx();
    const FinancialRecord& r = loaded_;
    c.m1taxind = r.taxind;
    d100taxind();   // an unknown code reads as "A"
    setBox(cmbtaxind, c.taxindname);
    // Amounts are shown for a tax indicator that has them and as 0 for the others, whatever the
    // record holds.
    const bool amounts = taxIndicatorHasAmounts(c.m1taxind);
    setBox(edttaxamt, formatOverrideAmount(amounts ? r.taxamt : 0));
    setBox(edtnsttaxamt, formatOverrideAmount(amounts ? r.nsttaxamt : 0));
    setBox(edtzwgadjust, formatOverrideAmount(c.p7flag122 == QLatin1String("A") ? 0 : r.zwgadjust));
    setBox(edtusdadjust, formatOverrideAmount(c.p7flag122 == QLatin1String("N") ? 0 : r.usdadjust));
    // Three states: "Y" is Yes, "A" is Override and anything else No. collect turns them back the
    // same way.
    setBox(cmbnssafl, r.nssafl == QLatin1String("Y") ? kYes : r.nssafl == QLatin1String("A") ? kOverride : kNo);
    setBox(edttempnssa, formatOverrideAmount(r.nssae));
    // Pension counts as Yes unless the record says "N", while union, funeral insurance and the
    // flags further down need a stored "Y".
    setBox(cmbpenfl, yesNo(r.penfl != QLatin1String("N")));
    // One code covers both funds: "Y" is both, "1" the first, "2" the second. A stored "1"
    // therefore gives Yes here and No below.
    setBox(cmbpension1, yesNo(r.autopen == QLatin1String("Y") || r.autopen == QLatin1String("1")));
    setBox(cmbpension2, yesNo(r.autopen == QLatin1String("Y") || r.autopen == QLatin1String("2")));
    // A percentage of 0 stands for the company's rate. With a company rate of 5, a stored 0 is
    // shown as 5.
    setBox(edtpenpcent, formatOverrideAmount(r.penpcent == 0 ? c.c2pense : r.penpcent));
    setBox(cmbunionfl, yesNo(r.unionfl == QLatin1String("Y")));
    setBox(cmbwhichunion, r.whichunion == QLatin1String("B") ? QStringLiteral("2nd") : QStringLiteral("1st"));
    // council: the employee's (f71findnec has put a missing one right)
    c.neccode = c.m1nec;
    // Looks up the council by neccode, set just above; its name is used only when foundflag comes
    // back "Y", so an earlier council's name is not shown.
    f70readnec();
    setBox(edtnec, c.m1nec.trimmed());
    setBox(edtndesc, c.foundflag == QLatin1String("Y") ? c.necname : QString());
    setBox(cmbpaynec, yesNo(r.paynec != QLatin1String("N") && !finIs(c.c2country, "Zam")));
    setBox(cmbdeductfun, yesNo(r.deductfun == QLatin1String("Y")));
    setBox(cmbblind, yesNo(r.blind == QLatin1String("Y")));
    setBox(cmbdisabled, yesNo(r.disabled == QLatin1String("Y")));
    setBox(cmbminwage, yesNo(r.minwage == QLatin1String("Y")));
    setBox(cmbotherjob, yesNo(r.otherjob == QLatin1String("Y")));
    setBox(cmbearly, earlyStatusText(r.status));
    setBox(cmbfinalday, yesNo(r.flag3 == QLatin1String("Y")));
    if (c.p7flag2 == QLatin1String("Y")) {
        QSqlQuery d = dm().ibquorin.exec(QStringLiteral("select D7DEPT, D7DESC from QVDEPART where D7COMP = ? and D7DEPT = ?"),
                                         {c.c2comp, r.dept});
        // A blank department is not looked for in the result, so both boxes are emptied for an
        // employee without one or with a code not on file.
        const bool found = !r.dept.trimmed().isEmpty() && d.next();
        setBox(edtdept, found ? d.value(0).toString().trimmed() : QString());
        setBox(edtddesc, found ? d.value(1).toString().trimmed() : QString());
    }
    // Follows the values, because several groups depend on them: the two funds on the pension
    // switch, the union choice on the union switch, the override edits on the tax and NSSA boxes.
    layoutOptions();
}

// Decides which options this company and mode use. Bank mode hides the tax and statutory groups;
// otherwise a company setting of "Z" removes the NSSA, pension, union, funeral or NEC group. It is
// run on opening, after each load and when the pension or union switch changes.
void Tqvfinancial::layoutOptions()
{
    Context& c = ctx();
    const bool fin = !bankMode();
    for (QWidget* w : std::initializer_list<QWidget*>{lbltaxind, cmbtaxind, lblotherjob, cmbotherjob, lblchgotherjob,
                                                      lblstart, edtstart, lblearly, cmbearly, lbldisabled, cmbdisabled,
                                                      lblfinalday, cmbfinalday})
        w->setVisible(fin);
    const bool blindShown = fin && !finIs(c.c2country, "Zam") && !finIs(c.c2country, "Ken");
    lblblind->setVisible(blindShown);
    cmbblind->setVisible(blindShown);
    lblchgotherjob->setText(QStringLiteral("Auto Change Job is ") + yesNo(c.q1flag7 == QLatin1String("Y")));
    cmbdisabled->setToolTip(QString());
    // The same two boxes carry other captions in other countries. For "Zim" the captions given in
    // buildForm stand.
    if (finIs(c.c2country, "Ken")) {
        lbldisabled->setText(QStringLiteral("Main Income Elsewhere"));
        cmbdisabled->setToolTip(QStringLiteral("Employees have to have Zimra Clearance to use this option"));
        lblotherjob->setText(QStringLiteral("Other Job this year"));
    } else if (finIs(c.c2country, "Bot")) {
        lblotherjob->setText(QStringLiteral("Other Job This Year"));
    } else if (!finIs(c.c2country, "Zim")) {
        lblotherjob->setText(QStringLiteral("Month 1 / Other Job"));
    }

    const bool nssa = fin && c.c2autonssa != QLatin1String("Z");
    for (QWidget* w : std::initializer_list<QWidget*>{lblnssafl, cmbnssafl, lblautonssa})
        w->setVisible(nssa);
    lblautonssa->setText(c.c2autonssa == QLatin1String("Y") ? QStringLiteral("Automatic NSSA") : QStringLiteral("Manual NSSA"));
    showNssaOverride();
    const bool pension = fin && c.c2autopension != QLatin1String("Z");
    for (QWidget* w : std::initializer_list<QWidget*>{lblpenfl, cmbpenfl, lblautopension})
        w->setVisible(pension);
    lblautopension->setText(c.c2autopension == QLatin1String("N") ? QStringLiteral("Manual Pension")
                                                                 : QStringLiteral("Automatic Pension"));
    // The choice of fund makes sense only while pension is deducted, so these boxes come and go
    // with that switch.
    const bool twoPensions = pension && isYes(cmbpenfl);
    for (QWidget* w : std::initializer_list<QWidget*>{lblpension1, cmbpension1, lblpension2, cmbpension2})
        w->setVisible(twoPensions);
    // Shown under q1flag72 "N", the condition under which collect takes the percentage from the
    // box.
    lblpenpcent->setVisible(pension && c.q1flag72 == QLatin1String("N"));
    edtpenpcent->setVisible(pension && c.q1flag72 == QLatin1String("N"));
    const bool unionShown = fin && c.c2f7 != QLatin1String("Z");
    for (QWidget* w : std::initializer_list<QWidget*>{lblunionfl, cmbunionfl, lblautounion})
        w->setVisible(unionShown);
    lblautounion->setText(c.c2f7 == QLatin1String("Y") ? QStringLiteral("Automatic Union") : QStringLiteral("Manual Union"));
    lblwhichunion->setVisible(unionShown && c.q1flag75 == QLatin1String("Y") && isYes(cmbunionfl));
    // Asks isVisibleTo, so the box follows its caption even while the dialog is not yet on screen.
    cmbwhichunion->setVisible(lblwhichunion->isVisibleTo(this));
    const bool funeral = fin && c.p7autofun != QLatin1String("Z");
    for (QWidget* w : std::initializer_list<QWidget*>{lbldeductfun, cmbdeductfun, lblautofun})
        w->setVisible(funeral);
    lblautofun->setText(c.p7autofun == QLatin1String("Y") ? QStringLiteral("Automatic Funeral Insurance")
                                                          : QStringLiteral("Manual Funeral Insurance"));
    // The NEC group needs the country "Zim" besides a setting other than "Z".
    const bool nec = fin && c.c2autonec != QLatin1String("Z") && finIs(c.c2country, "Zim");
    for (QWidget* w : std::initializer_list<QWidget*>{lblpaynec, cmbpaynec, lblautonec, lblnec, edtnec, edtndesc})
        w->setVisible(nec);
    const bool dept = c.p7flag2 == QLatin1String("Y");
    for (QWidget* w : std::initializer_list<QWidget*>{lbldept, edtdept, edtddesc})
        w->setVisible(dept);
    layoutOverrides();
}

void Tqvfinancial::layoutOverrides()
{
    Context& c = ctx();
    // The text in the box is turned into m1taxind here, so after this call m1taxind agrees with
    // the box; cmbtaxindChange relies on that.
    c.taxindname = cmbtaxind->currentText();
    d101whattaxind();
    const bool shown = !bankMode() && taxIndicatorHasAmounts(c.m1taxind);
    lbltaxamt->setVisible(shown);
    edttaxamt->setVisible(shown);
    lbltaxamt->setText(c.p7flag122 == QLatin1String("A") ? QStringLiteral("US$ Tax Override")
                                                         : QStringLiteral("ZWL Tax Override"));
    // With p7flag122 "N" there is one amount, in ZWL; with "A" there is also one, captioned US$ in
    // the first edit; any other value shows both edits.
    const bool usd = shown && c.p7flag122 != QLatin1String("N") && c.p7flag122 != QLatin1String("A");
    lblnsttaxamt->setVisible(usd);
    edtnsttaxamt->setVisible(usd);
}

void Tqvfinancial::showNssaOverride()
{
    // The amount edit appears for Override alone, and not when the NSSA box itself is hidden.
    const bool over = cmbnssafl->currentText() == kOverride && cmbnssafl->isVisibleTo(this);
    lblnssafl->setText(over ? QStringLiteral("Temp NSSA Dedn") : QStringLiteral("Deduct NSSA"));
    edttempnssa->setVisible(over);
}

// ---- payment handlers ----

void Tqvfinancial::cmbpmethodChange()
{
    // The change can be reported again without a new text; an equal text ends here, so the layout
    // and focus are not disturbed.
    if (!differsFromEntry(cmbpmethod))
        return;
    set_ = 1;
    keepEntryText(cmbpmethod);
    layoutPayMethods();
    const QString pm = pmCode();
    // Moves to the first field the new method needs. For a bank method the focus goes to the bank
    // name, and its focus event opens the bank picker through eventFilter.
    if (cmbhasmaster->isVisibleTo(this))
        cmbhasmaster->setFocus();
    else if (isCashMethod(pm))
        btnupdate->setFocus();
    else if (isMobileMethod(pm))
        edtacno->setFocus();
    else
        edtbname->setFocus();
}

void Tqvfinancial::cmbnstpmethodChange()
{
    // Same guard as for the main method; the US$ fields are laid out again but the focus stays
    // where it is.
    if (!differsFromEntry(cmbnstpmethod))
        return;
    set_ = 2;
    keepEntryText(cmbnstpmethod);
    layoutPayMethods();
}

void Tqvfinancial::openPicker(QTableWidget* grid, int set)
{
    // set_ tells the later grid click which bank boxes to fill. The council and department pickers
    // pass 0, as they fill none and the bank grids are hidden while they are open.
    set_ = set;
    for (QTableWidget* g : {dbgbank, dbgbranch, dbgnec, dbgdept})
        g->setVisible(g == grid);
    // The employee list is squeezed while a picker is open; picking a branch, council or
    // department gives it its full height back.
    dbgmaster->setMaximumHeight(89);
    grid->setFocus();
}

// Lists the company's banks and remembers for which set a pick is meant.
void Tqvfinancial::bankClick(int set)
{
    if (set == 1 && kind_ == QLatin1String("Y"))
        return;   // another employee's bank is used
    fillGrid(dbgbank, QStringLiteral("select B3BANK, B3NAME from QVBNK where B3COMP = ? order by B3BANK"), {ctx().c2comp}, 2);
    openPicker(dbgbank, set);
}

void Tqvfinancial::branchClick(int set)
{
    if (set == 1 && kind_ == QLatin1String("Y"))
        return;
    // Lists the branches of the bank number now in the set's own box; a text that is no number
    // counts as bank 0.
    QLineEdit* bankBox = set == 1 ? edtbank : set == 2 ? edtnstbank : edtaltbank;
    fillGrid(dbgbranch,
             QStringLiteral("select B1BANK, B1BRANCH, B1NAME from QVBRANCH where B1COMP = ? and B1BANK = ? order by B1BRANCH"),
             {ctx().c2comp, bankBox->text().trimmed().toInt()}, 3);
    openPicker(dbgbranch, set);
}

void Tqvfinancial::dbgbankCellClick(int row)
{
    const int bank = cell(dbgbank, row, 0).toInt();
    // The lowest-numbered branch is taken along with the bank, so that the branch box does not
    // keep a branch of the previous bank. A bank without branches is refused for the same reason.
    QSqlQuery first = dm().ibquorin.exec(
        QStringLiteral("select B1BRANCH from QVBRANCH where B1COMP = ? and B1BANK = ? order by B1BRANCH"), {ctx().c2comp, bank});
    if (!first.next()) {
        // The set keeps the bank and branch it had.
        dialogs().message(kNoBranches);
        dbgbank->setFocus();
        return;
    }
    markChanged();
    setBank(set_, bank, first.value(0).toInt());
}

void Tqvfinancial::dbgbranchCellClick(int row)
{
    QLineEdit* branchBox = set_ == 1 ? edtbranch : set_ == 2 ? edtnstbranch : edtaltbranch;
    // Read before setBank overwrites the box; picking the branch already shown then marks no
    // change.
    const QString before = branchBox->text();
    const int bank = cell(dbgbranch, row, 0).toInt();
    const int branch = cell(dbgbranch, row, 1).toInt();
    setBank(set_, bank, branch);
    if (QString::number(branch) != before)
        markChanged();
    dbgbranch->setVisible(false);
    dbgmaster->setMaximumHeight(QWIDGETSIZE_MAX);
}

void Tqvfinancial::accountExit()
{
    // In bank mode with another employee's account there is nothing further to fill in, so the
    // focus goes straight to Save.
    if (bankMode() && kind_ == QLatin1String("Y"))
        btnupdate->setFocus();
}

void Tqvfinancial::cmbhasmasterExit()
{
    // With no new choice the fields are only laid out again, and the account typed so far stays.
    if (!differsFromEntry(cmbhasmaster)) {
        layoutRecipient();
        return;
    }
    keepEntryText(cmbhasmaster);
    // The account on screen belonged to the previous choice of recipient, so it has to be entered
    // anew.
    setBox(edtacno, QString());
    enterflag_ = QStringLiteral("N");
    // Sets kind_ from the new choice, which the lines below depend on.
    layoutRecipient();
    if (kind_ == QLatin1String("E")) {
        edtacno->setFocus();
    } else if (kind_ == QLatin1String("Y")) {
        showText(cmbenter, kYes);
        enterflag_ = QStringLiteral("Y");
        // The focus event of this edit runs edtmastermanEnter, which empties the master's fields
        // ready for a number.
        edtmasterman->setFocus();
    }
}

// Runs when the master number gets the focus: the recipient's fields are emptied so that nothing
// of an earlier master stays beside a new number. setBox makes the empty text the text of entry,
// so leaving the edit empty does nothing.
void Tqvfinancial::edtmastermanEnter()
{
    showText(cmbenter, kYes);
    enterflag_ = QStringLiteral("Y");
    for (QLineEdit* e : {edtmasterman, edtmastername, edtpayeefirst, edtnonempcell, edtmacno, edtpayeeid})
        setBox(e, QString());
}

void Tqvfinancial::edtmastermanExit()
{
    if (!differsFromEntry(edtmasterman))
        return;
    keepEntryText(edtmasterman);
    const QString typed = edtmasterman->text().trimmed();
    // 99999 is kept for recipients who are not employees and is not looked up as a master.
    if (typed.isEmpty() || typed == QLatin1String("99999"))
        return;
    Context& c = ctx();
    // Brought to the stored five-character form first, since it is compared with m1number and used
    // as a key.
    const QString number = a24rspacejustify(typed, 5);
    setBox(edtmasterman, number);
    // An employee cannot be his own master. Yes returns to the number for another try; No makes
    // him the recipient himself and moves on to the tax indicator.
    if (number == c.m1number) {
        if (dialogs().confirm(QStringLiteral("The Master Employee must be different to the current one - Do you want to "
                                             "Enter another one? "))) {
            edtmasterman->setFocus();
            return;
        }
        setBox(cmbhasmaster, kThisEmployee);
        setBox(edtmasterman, QString());
        layoutPayMethods();
        cmbtaxind->setFocus();
        return;
    }
    markChanged();
    acceptMaster(number);
}

// Checks a master employee and copies his names, bank and account into the boxes. Whether he
// qualifies depends on the pay method now shown and on p7flag100. True means the boxes are filled;
// false means the operator was asked and the recipient choice was set according to the answer.
bool Tqvfinancial::acceptMaster(const QString& number)
{
    Context& c = ctx();
    const QString pm = pmCode();
    const MasterEmployeeRow master = readMasterEmployee(c.c2comp, number);
    const QString failure = masterEmployeeFailure(master, pm, c.p7flag100);
    if (!failure.isEmpty()) {
        const bool again = dialogs().confirm(QStringLiteral("Employee No ") + number + QLatin1Char(' ') + failure
                                             + QStringLiteral(" Do you want to Enter another Employee? "));
        // Has no effect when the check runs as part of a load, because loading_ is set then.
        markChanged();
        if (again) {
            setBox(cmbhasmaster, kAnotherEmployee);
            showText(cmbenter, kYes);
            enterflag_ = QStringLiteral("Y");
            layoutRecipient();
            edtmasterman->setFocus();
        } else {
            // Giving up makes the employee his own recipient; layoutPayMethods then brings back
            // his account and resets kind_.
            setBox(cmbhasmaster, kThisEmployee);
            setBox(edtmasterman, QString());
            showText(cmbenter, kNo);
            enterflag_ = QStringLiteral("N");
            layoutPayMethods();
        }
        return false;
    }
    setBox(edtmasterman, number);
    setBox(edtmastername, master.name);
    setBox(edtpayeefirst, master.first);
    // Cell and ID number are taken from the employee's own record, not from the master's row.
    setBox(edtnonempcell, loaded_.nonempcell);
    setBox(edtpayeeid, loaded_.payeeid);
    // For a mobile method with p7flag100 "Y" the master is paid on his cell number, otherwise on
    // his account.
    setBox(edtmacno, isMobileMethod(pm) && c.p7flag100 == QLatin1String("Y") ? master.cell : master.acnt);
    showText(cmbenter, kYes);
    enterflag_ = QStringLiteral("Y");
    // The master's bank and branch go into the main set, from which collect saves them on this
    // employee's record; they are locked because they are not this employee's to change.
    setBank(1, master.bank, master.branch);
    edtbank->setReadOnly(true);
    edtbranch->setReadOnly(true);
    return true;
}

void Tqvfinancial::cmbenterExit()
{
    keepEntryText(cmbenter);
    // Yes points the focus at the employee list and makes another employee the recipient; No
    // changes the entry flag alone.
    if (isYes(cmbenter)) {
        enterflag_ = QStringLiteral("Y");
        kind_ = QStringLiteral("Y");
        dbgmaster->setFocus();
    } else {
        enterflag_ = QStringLiteral("N");
    }
}

// ---- tax and statutory handlers ----

void Tqvfinancial::cmbtaxindChange()
{
    if (!differsFromEntry(cmbtaxind))
        return;
    keepEntryText(cmbtaxind);
    ctx().p7flag87 = QStringLiteral("N");
    // Has to run before the test below, as it refreshes m1taxind from the box.
    layoutOverrides();
    if (taxIndicatorHasAmounts(ctx().m1taxind))
        edttaxamt->setFocus();
    else
        cmbotherjob->setFocus();
}

// An amount box left: a text that is no amount is refused with "Invalid Amount" (the box emptied,
// the focus back); a first-pension percentage changed to below 0 or above 50 with "Invalid
// Percentage" (the text of entry back). Otherwise the shared amount handler reads, marks and shows
// it; a box left empty stays empty (an amount of 0).
void Tqvfinancial::amountExit(QLineEdit* box, TextField& field)
{
    // The text is kept because the shared handler may rewrite the edit; the last step needs to
    // know whether it was blank before that.
    const QString text = box->text();
    if (!amountTextReadable(text)) {
        dialogs().message(kFinancialInvalidAmount);
        box->clear();
        box->setFocus();
        return;
    }
    // Only a changed percentage is checked, so passing through the edit does not refuse a value
    // that was already stored.
    if (box == edtpenpcent && text != ctx().entrytext) {
        double value = 0;
        bool empty = false;
        readAmountText(text, value, empty);
        if (!pensionPercentAllowed(value)) {
            dialogs().message(kInvalidPercentage);
            box->setText(ctx().entrytext);
            box->setFocus();
            return;
        }
    }
    // Runs after the refusals, so a bad amount is not marked as a change.
    n40chgamt(field);
    if (text.trimmed().isEmpty())
        box->clear();
}

void Tqvfinancial::yesNoSwitched(QComboBox* box)
{
    // An unchanged switch needs no further work.
    if (box->currentText() == ctx().entrytext)
        return;
    if (box == cmbfinalday)
        ctx().p7flag87 = QStringLiteral("N");
    // These two switches show or hide further boxes: the two funds and the first or second union.
    if (box == cmbpenfl || box == cmbunionfl)
        layoutOptions();
}

// The list of councils is not limited to the company, unlike those of banks, branches and
// departments.
void Tqvfinancial::edtnecEnter()
{
    fillGrid(dbgnec, QStringLiteral("select N2NEC, N2NAME from QVNEC order by N2NEC"), {}, 2);
    openPicker(dbgnec, 0);
}

void Tqvfinancial::dbgnecCellClick(int row)
{
    const QString code = cell(dbgnec, row, 0);
    // Compared before the boxes are overwritten; picking the council already shown marks no
    // change.
    if (code != edtnec->text().trimmed())
        markChanged();
    setBox(edtnec, code);
    setBox(edtndesc, cell(dbgnec, row, 1));
    dbgnec->setVisible(false);
    dbgmaster->setMaximumHeight(QWIDGETSIZE_MAX);
}

// Lists the company's departments; as with the councils, no bank set is involved.
void Tqvfinancial::edtdeptEnter()
{
    fillGrid(dbgdept, QStringLiteral("select D7DEPT, D7DESC from QVDEPART where D7COMP = ? order by D7DEPT"),
             {ctx().c2comp}, 2);
    openPicker(dbgdept, 0);
}

void Tqvfinancial::dbgdeptCellClick(int row)
{
    const QString code = cell(dbgdept, row, 0);
    // Same order as for the council: compare, mark, then fill the boxes.
    if (code != edtdept->text().trimmed())
        markChanged();
    setBox(edtdept, code);
    setBox(edtddesc, cell(dbgdept, row, 1));
    dbgdept->setVisible(false);
    dbgmaster->setMaximumHeight(QWIDGETSIZE_MAX);
}

// ---- saving ----

FinancialRecord Tqvfinancial::collect() const
{
    const Context& c = ctx();
    // Starting from the loaded record means that whatever is not set below is written back as it
    // was read.
    FinancialRecord r = loaded_;
    r.nstpmethod = nstPmCode();
    r.pmethod = pmCode();
    r.nstacnt = edtnstacnt->text().trimmed().left(16);
    // An empty US$ bank or branch keeps the loaded number instead of becoming 0.
    if (!edtnstbank->text().trimmed().isEmpty())
        r.nstbank = edtnstbank->text().trimmed().toInt();
    if (!edtnstbranch->text().trimmed().isEmpty())
        r.nstbranch = edtnstbranch->text().trimmed().toInt();
    // For cash the main bank boxes are hidden, so the loaded bank and branch are kept.
    if (!isCashMethod(r.pmethod)) {
        r.bank = edtbank->text().trimmed().toInt();
        r.branch = edtbranch->text().trimmed().toInt();
    }
    r.acnt = edtacno->text().trimmed();
    // Cleared first and filled again by kind_, so a record that changes back to the employee
    // himself no longer names a master.
    r.masterman.clear();
    r.masteracnt.clear();
    r.payeename.clear();
    r.payeeid.clear();
    if (kind_ == QLatin1String("Y")) {
        // The master's number is stored in the same five-character form in which employees are
        // looked up.
        r.masterman = a24rspacejustify(edtmasterman->text().trimmed(), 5);
        r.masteracnt = edtmacno->text();
        r.payeename = edtmastername->text();
        r.payeefirst = edtpayeefirst->text();
    } else if (kind_ == QLatin1String("E")) {
        // This number is what loadPayment recognises as a non-employee recipient.
        r.masterman = QStringLiteral("99999");
        r.payeename = edtmastername->text();
        r.payeeid = edtpayeeid->text();
        r.payeefirst = edtpayeefirst->text();
        r.nonempcell = edtnonempcell->text();
    }
    QString cutText;
    // The names are cut to 20 and 30 characters, and the results trimmed, before they go into the
    // record.
    a79smallname(r.payeefirst, cutText, 20);
    r.payeefirst = cutText.trimmed();
    a79smallname(r.payeename, cutText, 30);
    r.payeename = cutText.trimmed();
    r.whichacnt = cmbwhichacnt->currentText() == kNo ? QStringLiteral("N") : QStringLiteral("Y");
    r.atype = cmbatype->currentText() == QLatin1String("Savings") ? QStringLiteral("1") : QStringLiteral("2");
    if (c.p7flag127 == QLatin1String("Y")) {
        r.altbank = edtaltbank->text().trimmed().toInt();
        r.altbr = edtaltbranch->text().trimmed().toInt();
        r.altacnt = edtaltacnt->text().trimmed();
    }
    // The mirror of loadPayment: under this condition the account edit holds a cell number, of
    // which at most 12 characters are kept.
    if (isMobileMethod(r.pmethod) && c.p7flag100 == QLatin1String("Y"))
        r.cell = edtacno->text().trimmed().left(12);

    if (bankMode())
        return r;   // the tax and statutory options are written back as loaded
    // Combines the three pension answers into the one code that loadOptions splits again.
    r.autopen = autopenCode(isYes(cmbpenfl), isYes(cmbpension1), isYes(cmbpension2));
    r.flag3 = isYes(cmbfinalday) ? QStringLiteral("Y") : QStringLiteral("N");
    const QString nssa = cmbnssafl->currentText();
    // The reverse of loadOptions; a text that is neither No nor Override counts as Yes.
    r.nssafl = nssa == kNo ? QStringLiteral("N") : nssa == kOverride ? QStringLiteral("A") : QStringLiteral("Y");
    r.penfl = cmbpenfl->currentText() == kNo ? QStringLiteral("N") : QStringLiteral("Y");
    r.unionfl = cmbunionfl->currentText() == kNo ? QStringLiteral("N") : QStringLiteral("Y");
    r.deductfun = cmbdeductfun->currentText() == kNo ? QStringLiteral("N") : QStringLiteral("Y");
    r.paynec = isYes(cmbpaynec) ? QStringLiteral("Y") : QStringLiteral("N");
    r.status = earlyStatusCode(cmbearly->currentText());
    r.minwage = isYes(cmbminwage) ? QStringLiteral("Y") : QStringLiteral("N");
    r.blind = isYes(cmbblind) ? QStringLiteral("Y") : QStringLiteral("N");
    r.disabled = isYes(cmbdisabled) ? QStringLiteral("Y") : QStringLiteral("N");
    r.otherjob = isYes(cmbotherjob) ? QStringLiteral("Y") : QStringLiteral("N");
    // Council codes are stored right-justified to three characters: "7" becomes "7" after two
    // spaces. An empty edit leaves the loaded council.
    if (!edtnec->text().trimmed().isEmpty())
        r.nec = edtnec->text().trimmed().rightJustified(3, QLatin1Char(' '));
    if (c.p7flag2 == QLatin1String("Y"))
        r.dept = edtdept->text().trimmed();
    double value = 0;
    bool empty = false;
    // Tax: a code without override amounts stores both as 0.
    QString code = QStringLiteral("A");
    // The position in the list gives the letter: entry 0 is "A", entry 2 is "C". A text not in the
    // list stays "A".
    const int i = int(taxIndicatorTexts().indexOf(cmbtaxind->currentText()));
    if (i >= 0)
        code = QString(QChar(QLatin1Char('A').unicode() + i));
    const bool amounts = taxIndicatorHasAmounts(code);
    // An amount that cannot be read, or one under an indicator without amounts, is stored as 0.
    r.nsttaxamt = amounts && readAmountText(edtnsttaxamt->text(), value, empty) ? value : 0;
    r.taxamt = amounts && readAmountText(edttaxamt->text(), value, empty) ? value : 0;
    // Comes after the two amounts because the stored code is chosen with them in view.
    r.taxind = storedTaxIndicator(code, r.taxamt, r.nsttaxamt);
    // Unlike the tax amounts, an NSSA amount that cannot be read keeps the loaded value.
    r.nssae = readAmountText(edttempnssa->text(), value, empty) ? value : loaded_.nssae;
    if (c.q1flag72 == QLatin1String("N") && readAmountText(edtpenpcent->text(), value, empty))
        r.penpcent = value;
    r.whichunion = cmbwhichunion->currentText() == QLatin1String("2nd") ? QStringLiteral("B") : QStringLiteral("A");
    if (readAmountText(edtzwgadjust->text(), value, empty))
        r.zwgadjust = value;
    if (readAmountText(edtusdadjust->text(), value, empty))
        r.usdadjust = value;
    return r;
}

// Refuses a save, in this order, for an enquiry-only operator, when no employee is in hand, and
// for a non-employee recipient whose details are refused. The focus goes to the edit to put right.
bool Tqvfinancial::saveChecks()
{
    Context& c = ctx();
    if (c.accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquireOnly);
        edtempno->setFocus();
        return false;
    }
    if (!haveEmployee_ || c.m1number.trimmed().isEmpty()) {
        dialogs().message(kEnterEmployeeNumber);
        edtempno->setFocus();
        return false;
    }
    if (kind_ == QLatin1String("E")) {
        const SaveRefusal refusal =
            nonEmployeeRefusal(edtacno->text(), edtmastername->text(), edtpayeeid->text(), pmCode(), c.p7flag100);
        if (!refusal.message.isEmpty()) {
            dialogs().message(refusal.message);
            // The refusal names its edit by object name, so the names given in buildForm have to
            // stay in step with the rule.
            if (auto* box = findChild<QWidget*>(refusal.box))
                box->setFocus();
            return false;
        }
    }
    return true;
}

bool Tqvfinancial::saveEmployee()
{
    if (!saveChecks())
        return false;
    Context& c = ctx();
    // Unless p7flag89 is "N", nothing is saved while a major run holds the lock.
    if (c.p7flag89 != QLatin1String("N") && majorRunLocked())
        return false;
    const FinancialRecord r = collect();
    // The parts tell the save which optional fields to write, using the same conditions under
    // which collect took them from the boxes.
    FinancialSaveParts parts;
    parts.altAccount = c.p7flag127 == QLatin1String("Y");
    parts.dept = c.p7flag2 == QLatin1String("Y");
    parts.cell = isMobileMethod(r.pmethod) && c.p7flag100 == QLatin1String("Y");
    // Tax and NSSA amounts count as parts only when they differ from the loaded record, and not in
    // bank mode, where the options are not edited.
    parts.taxamt = !bankMode() && r.taxamt != loaded_.taxamt;
    parts.nssa = !bankMode() && r.nssae != loaded_.nssae;
    parts.penpcent = !bankMode() && c.q1flag72 == QLatin1String("N");
    const bool saved = saveFinancialRecord(c.c2comp, c.m1number, r, parts);
    // Done whether or not the save succeeded, because a later step goes from the table's position.
    relocate();
    if (!saved)
        return false;   // the edits stay on screen, still marked changed
    c.changed = QStringLiteral("N");
    // Loading him again makes loaded_ the record as now stored, so the next save compares with
    // that.
    loadCurrent();
    return true;
}

bool Tqvfinancial::leaveEmployee()
{
    // True means the employee may be left. With unsaved changes the operator is asked: No drops
    // them, Yes saves, and false comes back only when that save was refused or failed, in which
    // case the caller must stay.
    Context& c = ctx();
    if (c.changed != QLatin1String("Y"))
        return true;
    if (!dialogs().confirm(kSaveChangesQuestion)) {
        // Cleared so that a further step, such as closing, does not ask again about edits already
        // given up.
        c.changed = QStringLiteral("N");
        return true;
    }
    return saveEmployee();
}

void Tqvfinancial::BtnupdateClick()
{
    if (!saveEmployee())
        return;
    // In menu mode a save goes straight on to the next employee; for a single employee it closes
    // the screen.
    if (menuMode())
        btnnext->click();
    else
        BitBtn2Click();
}

void Tqvfinancial::moveOn(const QString& direction)
{
    Context& c = ctx();
    if (!leaveEmployee())
        return;
    // Multi-user: the list and the employee are read afresh before stepping.
    if (haveEmployee_ && shownOnce_)
        refreshShown();
    // The step is taken from the table's row, so the table is first put back on the employee in
    // hand.
    relocate();
    c.navdirection = direction;
    a11nextmaster();
    if (c.foundflag == QLatin1String("Y")) {
        loadCurrent();
        return;
    }
    // No employee lies further in that direction: the table returns to the last one and the screen
    // closes.
    relocate();
    BitBtn2Click();
}

void Tqvfinancial::btnnextClick() { moveOn(QStringLiteral("Y")); }
void Tqvfinancial::btnpriorClick() { moveOn(QStringLiteral("N")); }

// Common path for the two grids and the drop-down. A blank number is ignored, and a number not in
// the list loads nobody.
void Tqvfinancial::showNumber(const QString& number)
{
    Context& c = ctx();
    if (number.trimmed().isEmpty())
        return;
    if (!leaveEmployee()) {
        showInList();   // the employee in hand stays, with his edits
        return;
    }
    c.m1number = a24rspacejustify(number.trimmed(), 5);
    if (relocate())
        loadCurrent();
}

// Takes the stored form of the number from the item data, not the trimmed text on display.
void Tqvfinancial::dbgmasterCellClick(int row)
{
    QTableWidgetItem* item = dbgmaster->item(row, 1);
    showNumber(item ? item->data(Qt::UserRole).toString() : QString());
}

void Tqvfinancial::dbgidmasterCellClick(int row)
{
    QTableWidgetItem* item = dbgidmaster->item(row, 1);
    showNumber(item ? item->data(Qt::UserRole).toString() : QString());
}

void Tqvfinancial::dblpnameClick(int index)
{
    if (index < 0)
        return;
    showNumber(dblpname->itemData(index).toString());
}

void Tqvfinancial::DBNav1Click(const QString& which)
{
    if (!leaveEmployee())
        return;
    // With nobody in hand the navigator gets an empty number instead of one left over in the
    // context.
    if (!stepEmployeeNavigator(which, haveEmployee_ ? ctx().m1number : QString()))
        return;
    // The navigator has moved the table, so the number is taken from the row it stopped on before
    // he is loaded.
    ctx().m1number = dm().qvmastertbl.field("m1number").asString();
    loadCurrent();
}

void Tqvfinancial::edtempnoClick()
{
    // Menu modes: the box is emptied for the number of the employee wanted next, after the save
    // question. A refused save keeps the employee, his edits and his number.
    if (!menuMode() || edtempno->isReadOnly())
        return;
    if (!leaveEmployee())
        return;
    // The empty text becomes the text of entry, so leaving the edit without typing keeps the
    // employee on screen.
    setBox(edtempno, QString());
}

void Tqvfinancial::edtempnoExit()
{
    if (!menuMode() || !differsFromEntry(edtempno))
        return;
    Context& c = ctx();
    const QString typed = edtempno->text().trimmed();
    if (typed.isEmpty())
        return;
    if (!leaveEmployee()) {
        // The save was refused, so the number typed gives way to that of the employee still in
        // hand.
        setBox(edtempno, c.m1number.trimmed());
        return;
    }
    c.m1number = a24rspacejustify(typed, 5);
    if (relocate()) {
        loadCurrent();
    } else {
        dialogs().message(kInvalidEmployeeNumber);
        // The fields on screen do not belong to the number typed, so a save is refused until a
        // valid one is given. Keeping the wrong text as the text of entry stops the message from
        // appearing twice for it.
        haveEmployee_ = false;
        keepEntryText(edtempno);
    }
}

void Tqvfinancial::cmbcurrentClick()
{
    if (!differsFromEntry(cmbcurrent))
        return;
    keepEntryText(cmbcurrent);
    if (!leaveEmployee())
        return;
    Context& c = ctx();
    // Kept aside because restarting the list may leave another employee's number in the context.
    const QString number = c.m1number;
    c.staffscope = isYes(cmbcurrent) ? QStringLiteral("C") : QStringLiteral("A");
    c.screenstart = QStringLiteral("N");
    g11startmaster();
    fillEmployeeList();
    c.m1number = number;
    // If the employee is not in the list under the new scope, the first one is taken; an empty
    // list loads nobody.
    if (relocate() || (dm().qvmastertbl.first(), !dm().qvmastertbl.eof()))
        loadCurrent();
}

void Tqvfinancial::cmbsortChange()
{
    if (!differsFromEntry(cmbsort))
        return;
    keepEntryText(cmbsort);
    // The shared handler has already changed the order, so the lists are refilled in it. The same
    // employee stays in hand with his edits, hence no save question.
    fillEmployeeList();
    relocate();
    showInList();
}

void Tqvfinancial::imgf1Click()
{
    // Once shows the panel, twice hides it.
    if (Memo1->isVisible()) {
        Memo1->hide();
        return;
    }
    j20financial(Memo1);
}

// ---- closing ----

void Tqvfinancial::BitBtn2Click()
{
    close();
}

// Sends every reject through closeEvent, so Escape or the exit button cannot pass by the save
// question.
void Tqvfinancial::reject() { close(); }

void Tqvfinancial::closeEvent(QCloseEvent* e)
{
    // QDialog::closeEvent calls reject(), which closes again; the flag lets that second pass
    // through without asking or committing once more.
    if (closing_) {
        QDialog::closeEvent(e);
        return;
    }
    if (!leaveEmployee()) {
        e->ignore();
        return;
    }
    closing_ = true;
    // The closing work is committed here. A database error is shown but does not keep the screen
    // open.
    try {
        a70salgen();
        dm().ibquorin.commit();
    } catch (const DbError& err) {
        dialogs().message(err.message());
    }
    n198resetsort();
    QDialog::closeEvent(e);
    // reject() does not call the base class, so done() is what ends the dialog; the result is
    // Accepted however it was closed.
    done(QDialog::Accepted);
}

// ---- keys ----

void Tqvfinancial::keyPressEvent(QKeyEvent* e)
{
    // The keys click the same buttons as the mouse, and a hidden button still answers click(). F3
    // and F4 work in menu mode alone, and F9 does nothing for an enquiry-only operator.
    switch (e->key()) {
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    case Qt::Key_F9:
        if (ctx().accesslevel != QLatin1String("E"))
            btnupdate->click();
        return;
    case Qt::Key_F1: imgf1Click(); return;
    case Qt::Key_F3:
        if (menuMode())
            btnnext->click();
        return;
    case Qt::Key_F4:
        if (menuMode())
            btnprior->click();
        return;
    default: QDialog::keyPressEvent(e);
    }
}

bool Tqvfinancial::eventFilter(QObject* watched, QEvent* e)
{
    // Screen keys are caught here, before the focused widget can use them, and handed to
    // keyPressEvent; returning true keeps the widget from acting on them as well.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F1:
        case Qt::Key_F3:
        case Qt::Key_F4:
        case Qt::Key_F9:
            if (qobject_cast<QLineEdit*>(watched) || qobject_cast<QComboBox*>(watched)) {
                // A key does not take the focus away, so the edit's leaving work is set off by
                // hand; otherwise F9 would save before the last typed text had been checked and
                // accepted.
                if (auto* edit = qobject_cast<QLineEdit*>(watched))
                    emit edit->editingFinished();
            }
            keyPressEvent(k);
            return true;
        default: break;
        }
        if (watched == edtpenpcent && refuseNumberKey(k, NumericSet::Amount)) return true;
    } else if (e->type() == QEvent::FocusIn) {
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            // The focus of an editable box lies in its inner line edit, so the event is traced
            // back to the box.
            QWidget* box = qobject_cast<QComboBox*>(w->parent()) ? w->parentWidget() : w;
            if (box == edtmasterman)
                edtmastermanEnter();
            else if (box == edtbank || box == edtbname)
                bankClick(1);
            else if (box == edtbranch || box == edtbrname)
                branchClick(1);
            else if (box == edtnec || box == edtndesc)
                edtnecEnter();
            else if (box == edtdept || box == edtddesc)
                edtdeptEnter();
        }
    } else if (e->type() == QEvent::MouseButtonPress) {
        // The US$ and alternative sets open their pickers on a mouse click, not on focus, so
        // walking through them with the keyboard opens nothing.
        if (watched == edtnstbank || watched == edtnstbname)
            bankClick(2);
        else if (watched == edtnstbranch || watched == edtnstbrname)
            branchClick(2);
        else if (watched == edtaltbank || watched == edtaltbnkdesc)
            bankClick(3);
        else if (watched == edtaltbranch || watched == edtaltbrdesc)
            branchClick(3);
    }
    return QDialog::eventFilter(watched, e);
}

// Registers the screen under its class name with a factory, so it is built when it is opened by
// that name.
void installFinancialScreen()
{
    screens().registerScreen(QStringLiteral("Tqvfinancial"), [](QWidget* parent) { return new Tqvfinancial(parent); });
}

} // namespace qv
