// The leave capture screen.
#include "screens/input/leavecapscr.h"
#include "screens/input/employeelist.h"
#include "screens/common/namedwidgets.h"

#include "common/captions.h"
#include "common/codereads.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/contextservices.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "input/leavecapture.h"
#include "input/leaveprint.h"
#include "input/leavetrans.h"
#include "payroll/calc/leaverates.h"
#include "payroll/rules/overtime.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/input/leaveaddscr.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {


using flagtext::kYes;
using flagtext::kNo;
// Used for the brought-forward figure only. The other figures take kFigMask by default, except the
// leave value, which has its own two-decimal mask.
const QString kDueMask = QStringLiteral("##,###,###,##0.0##");
const QString kFigMask = QStringLiteral("##,###,###,##0.000");






QString fig(double v, const QString& mask = kFigMask) { return formatFloat(v, mask); }

} // namespace

Tqvlvecap::Tqvlvecap(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvlvecap"));
    setWindowTitle(QStringLiteral("Leave Capture"));
    // Must be set before buildScreen(), which decides from it whether the add button and the
    // transaction grid are connected at all.
    enquiry_ = ctx().accesslevel == QLatin1String("E");
    buildScreen();
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] { closeScreen(); });
    keys->on(ScreenKey::Preview, [this] { output(QStringLiteral("P")); });
    keys->on(ScreenKey::Spreadsheet, [this] { output(QStringLiteral("E")); });
    keys->on(ScreenKey::Pdf, [this] { output(QStringLiteral("F")); });
    // single_ is not known until FormActivate(), so it is tested when the key is pressed and not
    // when it is bound. In single mode F3 and F4 do nothing.
    keys->on(ScreenKey::Next, [this] {
        if (!single_)
            btnnextClick();
    });
    keys->on(ScreenKey::Prior, [this] {
        if (!single_)
            btnpriorClick();
    });
}

void Tqvlvecap::buildScreen()
{
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtempno = makeEdit(this, "edtempno", false);
    dblpname = makeCombo(this, "dblpname", {});
    edtfirst = makeEdit(this, "edtfirst", true);
    edtppt = makeEdit(this, "edtppt", true);
    edtpptname = makeEdit(this, "edtpptname", true);
    edtltype = makeEdit(this, "edtltype", true);
    cmball = makeCombo(this, "cmball", {kNo, kYes});
    edtscryear = makeEdit(this, "edtscryear", true);
    cmbcurrent = makeCombo(this, "cmbcurrent", {kYes, kNo});
    cmbsort = makeCombo(this, "cmbsort", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")});
    lblfirst = new QLabel(QStringLiteral("First Name"), this);
    int row = 0;
    // col counts caption and field pairs, not grid columns: pair 2 puts its caption in column 4
    // and its field in column 5.
    auto put = [&](const QString& caption, QWidget* w, int col) {
        g->addWidget(new QLabel(caption, this), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    // The company box spans four grid columns, the width of pairs 0 and 1, so the pay date beside
    // it starts at pair 2.
    g->addWidget(edtcompany, row, 0, 1, 4);
    put(QStringLiteral("Pay Date"), edtpaydate, 2);
    ++row;
    put(QStringLiteral("Current Tax Year"), edttaxyear, 0);
    put(QStringLiteral("Current Pay Period"), edtperiod, 1);
    put(QStringLiteral("Sort"), cmbsort, 2);
    ++row;
    put(QStringLiteral("Employee No"), edtempno, 0);
    put(QStringLiteral("Name"), dblpname, 1);
    // Placed by hand in the columns of pair 2 because put() makes its own label, and
    // FormActivate() needs this one to change its text to "Fullname".
    g->addWidget(lblfirst, row, 4);
    g->addWidget(edtfirst, row, 5);
    ++row;
    put(QStringLiteral("Pay Point"), edtppt, 0);
    put(QStringLiteral("Description"), edtpptname, 1);
    put(QStringLiteral("Leave Type"), edtltype, 2);
    ++row;
    put(QStringLiteral("Show All Years"), cmball, 0);
    put(QStringLiteral("Year to View"), edtscryear, 1);
    put(QStringLiteral("Current Year's Staff only"), cmbcurrent, 2);
    ++row;
    top->addLayout(g);

    lblfigures = makeLabel(this, "lblfigures", QStringLiteral("Leave This Year"));
    top->addWidget(lblfigures);
    auto* f = new QGridLayout;
    edtlvebf = makeEdit(this, "edtlvebf", true);
    edtlveallow = makeEdit(this, "edtlveallow", true);
    edtlvetaken = makeEdit(this, "edtlvetaken", true);
    edtother = makeEdit(this, "edtother", true);
    edtjournals = makeEdit(this, "edtjournals", true);
    edtlvedue = makeEdit(this, "edtlvedue", true);
    edtleaveallow = makeEdit(this, "edtleaveallow", true);
    edtthisleaveval = makeEdit(this, "edtthisleaveval", true);
    lbldue = makeLabel(this, "lbldue", QStringLiteral("Lve Due"));
    // A null caption stands for lbldue, whose text setLayoutForType() switches by leave type.
    // normalOnly marks the figures that are hidden, caption included, for every type but "LE".
    const struct {
        const char* caption;
        QLineEdit* edit;
        bool normalOnly;
    } figs[] = {{"Leave B/F", edtlvebf, true},   {"Lve Allow", edtlveallow, true}, {"Lve Taken", edtlvetaken, false},
                {"CILL", edtother, true},         {"Journals", edtjournals, false}, {nullptr, edtlvedue, false},
                {"Current Lve Allow", edtleaveallow, false}, {"Lve Value", edtthisleaveval, true}};
    int col = 0;
    for (const auto& x : figs) {
        QLabel* cap = x.caption ? new QLabel(QString::fromLatin1(x.caption), this) : lbldue;
        f->addWidget(cap, 0, col);
        f->addWidget(x.edit, 1, col);
        if (x.normalOnly)
            normalOnly_ << cap << x.edit;
        ++col;
    }
    normalOnly_ << lblfigures;
    top->addLayout(f);

    memspecial = makeMemo(this, "memspecial", kSpecialLeaveText);
    memspecial->hide();
    top->addWidget(memspecial);

    auto* grids = new QHBoxLayout;
    dbgltran = makeGrid(this, "dbgltran", {QStringLiteral("Period"), QStringLiteral("Pay Date"), QStringLiteral("Reference"),
                                           QStringLiteral("Transaction"), QStringLiteral("Leave"), QStringLiteral("Quantity"),
                                           QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Comment")});
    dbgltype = makeGrid(this, "dbgltype", {QStringLiteral("Type"), QStringLiteral("Description")});
    // The type list and the transaction grid take turns: btnlvetypeClick() shows this one and
    // hides dbgltran, and picking a type swaps them back.
    dbgltype->hide();
    dbgtran = makeGrid(this, "dbgtran", {QStringLiteral("Pay Date"), QStringLiteral("Period"), QStringLiteral("Lve Allow"),
                                         QStringLiteral("CILL"), QStringLiteral("Lve Taken"), QStringLiteral("Journals"),
                                         QStringLiteral("Lve Per")});
    dbgtran->setToolTip(QStringLiteral("Pay Period Transactions"));
    normalOnly_ << dbgtran;
    dbgmaster = makeGrid(this, "dbgmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                                             QStringLiteral("Surname")});
    grids->addWidget(dbgmaster);
    grids->addWidget(dbgltran, 2);
    grids->addWidget(dbgltype, 2);
    grids->addWidget(dbgtran, 2);
    top->addLayout(grids);

    auto* bar = new QHBoxLayout;
    btnchg = makeButton(this, "btnchg", QStringLiteral("&Add Transaction"), ButtonForm{.enterMayPress = true});
    btnlvetype = makeButton(this, "btnlvetype", QStringLiteral("Change &Leave Type"), ButtonForm{.enterMayPress = true});
    btnnext = makeButton(this, "btnnext", QStringLiteral("Next"), ButtonForm{.enterMayPress = true});
    btnprior = makeButton(this, "btnprior", QStringLiteral("Prior"), ButtonForm{.enterMayPress = true});
    // These two are not put in a layout and stay hidden; the F3 and F4 keys call the same handlers
    // directly.
    btnnext->hide();
    btnprior->hide();
    imgpreview = makeImage(this, "imgpreview", "Preview Report (F5)");
    imgexcel = makeImage(this, "imgexcel", "Create an Excel CSV File (F8)");
    imgpdf = makeImage(this, "imgpdf", "Create a PDF File of this Report (F10)");
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    bar->addWidget(btnchg);
    bar->addWidget(btnlvetype);
    bar->addStretch();
    for (QToolButton* b : {imgpreview, imgexcel, imgpdf, imgexit})
        bar->addWidget(b);
    top->addLayout(bar);

    // Under enquiry access neither the button nor a click on a transaction is connected. The
    // handlers are public, so they test enquiry_ again themselves.
    if (enquiry_) {
        btnchg->hide();
        btnchg->setEnabled(false);
    } else {
        connect(btnchg, &QPushButton::clicked, this, [this] { btnaddClick(); });
        connect(dbgltran, &QTableWidget::cellClicked, this, [this](int r, int) { dbgltranCellClick(r); });
    }
    connect(btnlvetype, &QPushButton::clicked, this, [this] { btnlvetypeClick(); });
    connect(dbgltype, &QTableWidget::cellClicked, this, [this](int r, int) { dbgltypeCellClick(r); });
    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(imgpreview, &QToolButton::clicked, this, [this] { output(QStringLiteral("P")); });
    connect(imgexcel, &QToolButton::clicked, this, [this] { output(QStringLiteral("E")); });
    connect(imgpdf, &QToolButton::clicked, this, [this] { output(QStringLiteral("F")); });
    connect(imgexit, &QToolButton::clicked, this, [this] { closeScreen(); });
    // currentTextChanged also fires when code changes the text, so loading_ must be tested before
    // any refresh is started.
    connect(cmball, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_)
            cmballChange();
    });
    connect(cmbcurrent, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_)
            cmbcurrentChange();
    });
    connect(cmbsort, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_)
            fillEmployees();
    });
    // The row is used directly as an index into employees_, so grid and list must hold the same
    // employees in the same order.
    connect(dbgmaster, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (r >= 0 && r < employees_.size())
            showemployee(employees_[r]);
    });
    // activated fires on a user's choice only, not when the box is filled or set by code. The
    // item's data, not its visible name, is the employee number.
    connect(dblpname, &QComboBox::activated, this, [this](int i) {
        if (!loading_ && i >= 0)
            showemployee(dblpname->itemData(i).toString());
    });
    // This fires on Enter and when the box loses focus. Numbers are five characters, right-aligned
    // with blanks: "12" is looked up as "   12", and of "1234567" the last five, "34567", are
    // used.
    connect(edtempno, &QLineEdit::editingFinished, this, [this] {
        const QString n = edtempno->text().trimmed();
        if (!loading_ && !n.isEmpty() && n != shown_)
            showemployee(n.right(5).rightJustified(5, QLatin1Char(' ')));
    });
}

void Tqvlvecap::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can get several show events, for example after being hidden. Only the first may run
    // FormActivate(), which would otherwise put year, leave type and employee back to their
    // starting values.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvlvecap::FormActivate()
{
    Context& c = ctx();
    a003startup();
    // "T" means an employee screen opened this one. The flag must be set before the branch below
    // and before showemployee(), which reads it to choose between full name and first name.
    single_ = c.calledfrom == QLatin1String("T");
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    edtpaydate->setText(QString(c.c2paydate).replace(QLatin1Char('-'), QLatin1Char('/')));
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtperiod->setText(QString::number(c.c2period));
    // The viewed year lives in the shared context, where the transaction and period queries read
    // it, so it has to be set before the first showemployee().
    c.viewyear = c.c2taxyear;
    edtscryear->setText(QString::number(c.viewyear));
    // "C" is the code cmbcurrentChange() uses for current staff only, in step with the box, whose
    // first entry is Yes.
    c.staffscope = QStringLiteral("C");
    c.lvetype = QStringLiteral("LE");
    c.lvedesc = QStringLiteral("Normal Leave");
    payrun().lvemode = QStringLiteral("Y");
    f50readallow();
    b58companyfolder();
    if (single_) {
        for (QWidget* w : {static_cast<QWidget*>(btnnext), static_cast<QWidget*>(btnprior), static_cast<QWidget*>(dbgmaster),
                           static_cast<QWidget*>(dblpname), static_cast<QWidget*>(cmbsort)})
            w->hide();
        edtempno->setReadOnly(true);
        lblfirst->setText(QStringLiteral("Fullname"));
        // The saved employee number goes first; the context's current number is used only when
        // none was saved.
        showemployee(c.savedemp.isEmpty() ? c.m1number : c.savedemp);
    } else {
        fillEmployees();
        // With c2showfirst at "N", or an empty list, shown_ stays empty. The refresh, the add
        // button and the print then return without doing anything until an employee is chosen.
        if (c.c2showfirst != QLatin1String("N") && !employees_.isEmpty())
            showemployee(employees_.first());
    }
}

// Any text other than Yes counts as a single-year view.
bool Tqvlvecap::allYears() const { return cmball->currentText() == kYes; }

void Tqvlvecap::fillEmployees()
{
    const Context& c = ctx();
    // A sort order cannot be a bound value, so its text is joined to the statement; the company is
    // bound.
    const QString order = employeeOrder(cmbsort->currentText());
    QString sql = QStringLiteral("select m1ppt, m1number, m1first, m1name from qvmaster where m1comp = ? and m1number <> '99999'");
    if (cmbcurrent->currentText() == kYes)
        sql += QStringLiteral(" and m1current = 'Y'");
    QSqlQuery q = dm().ibquorin.exec(sql + QStringLiteral(" order by ") + order, {c.c2comp});
    // Filling the grid and the name box can raise signals. While loading_ is set, the handlers
    // that test it ignore them, so no employee is loaded halfway through the fill.
    loading_ = true;
    fillEmployeeList(q, dbgmaster, dblpname, employees_);
    loading_ = false;
}

void Tqvlvecap::showemployee(const QString& number)
{
    Context& c = ctx();
    // When the employee cannot be located, the method leaves before shown_ changes, so the
    // previous employee and his figures stay on the screen.
    if (!locateChosenEmployee(number))
        return;
    shown_ = number;
    showChosenNumber(edtempno, dblpname, number, loading_);
    edtfirst->setText(single_ ? (c.m1first.trimmed() + QLatin1Char(' ') + c.m1name.trimmed()) : c.m1first.trimmed());
    edtppt->setText(c.m1ppt.trimmed());
    edtpptname->setText(dm().ibquorin.scalar(QStringLiteral("select p1desc from qvppt where p1comp = ? and p1ppt = ?"), {c.c2comp, c.m1ppt})
                            .toString()
                            .trimmed());
    // The rate has to be worked out before it is copied to lrate_. The copy is what prices the
    // leave due and what is handed to the add and change dialog.
    d200prate();
    d220lrate();
    lrate_ = c.m1lrate;
    // Each newly shown employee starts at normal leave, whatever type was viewed before. The code
    // is set again after the read, so the queries that follow see "LE" whatever the read left
    // there, and a type that is not found still gets a description.
    c.lvetype = QStringLiteral("LE");
    d15rdlvetype();
    if (c.foundflag != QLatin1String("Y"))
        c.lvedesc = QStringLiteral("Normal Leave");
    c.lvetype = QStringLiteral("LE");
    edtltype->setText(c.lvedesc.trimmed());
    memspecial->hide();
    refreshleave();
}

void Tqvlvecap::refreshleave()
{
    // Done before the test for an employee, so the year box and the heading follow the "Show All
    // Years" box even when nobody is shown.
    edtscryear->setVisible(!allYears());
    lblfigures->setText(allYears() ? QStringLiteral("Leave Summary") : QStringLiteral("Leave This Year"));
    if (shown_.isEmpty())
        return;
    // The qualifier picks the free function; inside the class the plain name means this method,
    // which takes no argument. It must run first, since showleavefigures() only displays what
    // payrun() holds.
    qv::refreshleave(allYears());
    showleavefigures();
    fillTransactions();
    fillPeriods();
    setLayoutForType();
}

void Tqvlvecap::showleavefigures()
{
    const Context& c = ctx();
    const PayRun& r = payrun();
    // A brought-forward amount belongs to one year, so the all-years view shows zero here.
    edtlvebf->setText(fig(allYears() ? 0 : r.lvebf, kDueMask));
    edtlvedue->setText(fig(r.lvedue));
    edtlveallow->setText(fig(r.lveallowed));
    edtleaveallow->setText(fig(r.lvethisallow));
    edtlvetaken->setText(fig(r.lvetaken));
    edtother->setText(fig(r.lvecill));
    edtjournals->setText(fig(r.lvejournals));
    // Value is the due times the leave rate: 12.5 due at a rate of 400 comes to 5000.
    edtthisleaveval->setText(fig(r.lvedue * lrate_, QStringLiteral("##,###,###,##0.00")));
    // Other leave types store their due at every refresh. Normal leave is left out here and is
    // stored by output() just before printing.
    if (c.lvetype.trimmed() != QLatin1String("LE"))
        storeLeaveDue(r.lvedue);
}

void Tqvlvecap::setLayoutForType()
{
    const bool normal = ctx().lvetype.trimmed() == QLatin1String("LE");
    for (QWidget* w : normalOnly_)
        w->setVisible(normal);
    if (normal)
        edtscryear->setVisible(!allYears());
    lbldue->setText(normal ? QStringLiteral("Lve Due") : QStringLiteral("Balance"));
}

void Tqvlvecap::fillTransactions()
{
    const Context& c = ctx();
    LeavePrintData d;
    d.allYears = allYears();
    // The first nine columns are the grid's columns in order, with the quantity at index 5. The
    // last three are not displayed and serve only the row key. Transactions with a zero quantity
    // are left out.
    QString sql = QStringLiteral("select l3period, l3paydate, l3refer, l3tdesc, l3ldesc, l3qty, l3datefrom, l3to, l3comment, l3taxyear, "
                                 "l3ttype, l3from from qvltran where l3comp = ? and l3number = ? and l3qty <> 0 and l3lvetype = ?");
    QVariantList binds{c.c2comp, c.m1number, c.lvetype.trimmed()};
    if (!d.allYears) {
        sql += QStringLiteral(" and l3taxyear = ?");
        binds << c.viewyear;
    }
    // Types other than normal leave are held to the viewed year by l3actyear, even with all years
    // chosen. With 2024 viewed, normal leave then lists every year, but another type lists only
    // rows whose l3actyear is 2024. The binds must be added in the order of the question marks.
    if (c.lvetype.trimmed() != QLatin1String("LE")) {
        sql += QStringLiteral(" and l3actyear = ?");
        binds << c.viewyear;
    }
    QSqlQuery q = dm().ibquorin.exec(sql + QStringLiteral(" order by l3taxyear, l3period, l3lvetype, l3ttype, l3from"), binds);
    dbgltran->setRowCount(0);
    // tranKeys_ runs parallel to the grid rows: dbgltranCellClick() uses the clicked row as its
    // index. Clear and fill the two together, or a click would open a different transaction.
    tranKeys_.clear();
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 9; ++i)
            cells << (i == 5 ? fig(q.value(i).toDouble()) : q.value(i).toString().trimmed());
        appendGridRow(dbgltran, cells);
        tranKeys_ << TranKey{q.value(9).toInt(), q.value(0).toInt(), q.value(10).toString().trimmed(), q.value(11).toString().trimmed(),
                             q.value(5).toDouble()};
    }
}

void Tqvlvecap::fillPeriods()
{
    const Context& c = ctx();
    // A period is listed when it has an allowance or cash in lieu; one with only leave taken or
    // journals is not. The outer brackets matter: without them the "or" would also bring in
    // periods of other employees.
    QString sql = QStringLiteral("select t1paydate, t1period, t1lveallow, t1cill, t1lvetaken, t1lvejnls, t1lveperiods from qvtran where "
                                 "t1comp = ? and t1number = ? and ((t1lveallow <> 0) or (t1cill <> 0))");
    QVariantList binds{c.c2comp, c.m1number};
    if (!allYears()) {
        sql += QStringLiteral(" and (t1year = ?)");
        binds << c.viewyear;
    }
    QSqlQuery q = dm().ibquorin.exec(sql + QStringLiteral(" order by t1year, t1period"), binds);
    dbgtran->setRowCount(0);
    while (q.next()) {
        QStringList cells{q.value(0).toString().trimmed(), q.value(1).toString()};
        for (int i = 2; i < 7; ++i)
            cells << fig(q.value(i).toDouble());
        appendGridRow(dbgtran, cells);
    }
}

void Tqvlvecap::step(int direction)
{
    // indexOf gives -1 when the shown employee is not in the list, and that closes the screen just
    // as stepping past an end does. With three employees, Next on the last asks for index 3 and
    // closes; Prior on the first asks for -1 and closes.
    const int at = int(employees_.indexOf(shown_));
    const int next = at + direction;
    if (at < 0 || next < 0 || next >= employees_.size()) {
        closeScreen();
        return;
    }
    showemployee(employees_[next]);
}

void Tqvlvecap::btnnextClick() { step(1); }
void Tqvlvecap::btnpriorClick() { step(-1); }

void Tqvlvecap::btnaddClick()
{
    if (enquiry_ || shown_.isEmpty())
        return;
    Context& c = ctx();
    // The dialog takes its input from this shared state, so all of it must be filled before
    // showleaveadd().
    LeaveDialogState& s = leavedialog();
    s.adding = true;
    // A new transaction belongs to the current tax year and pay period, not to the year being
    // viewed; its type and start date are blank and its quantity is zero.
    s.key = LeaveRowKey{c.c2taxyear, c.c2period, QString(), QString(), 0};
    s.due = payrun().lvedue;
    s.rate = lrate_;
    s.thisallow = payrun().lvethisallow;
    showleaveadd();
    // Runs once the modal dialog has closed. The view goes back to the current tax year, where the
    // new transaction was keyed, and showemployee() also returns the screen to normal leave.
    c.viewyear = c.c2taxyear;
    edtscryear->setText(QString::number(c.viewyear));
    showemployee(shown_);
}

void Tqvlvecap::dbgltranCellClick(int row)
{
    if (enquiry_ || row < 0 || row >= tranKeys_.size())
        return;
    // This refers into tranKeys_, which the refresh below clears and rebuilds. The key is copied
    // into the dialog state first; k must not be used after refreshleave().
    const TranKey& k = tranKeys_[row];
    LeaveDialogState& s = leavedialog();
    s.adding = false;
    s.key = LeaveRowKey{k.taxyear, k.period, k.ttype, k.from, k.qty};
    s.due = payrun().lvedue;
    s.rate = lrate_;
    s.thisallow = payrun().lvethisallow;
    showleaveadd();
    // Unlike after an add, the viewed year and leave type are kept, so the user returns to the
    // list he clicked in.
    refreshleave();
}

void Tqvlvecap::btnlvetypeClick()
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l2lvetype, l2desc from qvlvetype where l2comp = ? order by l2lvetype"),
                                     {ctx().c2comp});
    dbgltype->setRowCount(0);
    while (q.next())
        appendGridRow(dbgltype, {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    // The type list stands in for the transactions until a row is clicked; dbgltypeCellClick()
    // brings them back.
    dbgltran->hide();
    dbgltype->show();
}

void Tqvlvecap::dbgltypeCellClick(int row)
{
    if (row < 0 || row >= dbgltype->rowCount())
        return;
    Context& c = ctx();
    c.lvetype = dbgltype->item(row, 0)->text();
    d15rdlvetype();
    // Taken from the grid again after the read, so the refresh works with the clicked type
    // whatever the read left in the context.
    c.lvetype = dbgltype->item(row, 0)->text();
    edtltype->setText(c.lvedesc.trimmed());
    memspecial->setVisible(c.lvetype == QLatin1String("SP"));
    dbgltype->hide();
    dbgltran->show();
    refreshleave();
}

void Tqvlvecap::cmballChange()
{
    // Setting the text raises the change signal, which runs this method again with a valid "No".
    // The nesting therefore stops after one level.
    if (cmball->currentText() != kYes && cmball->currentText() != kNo)
        cmball->setCurrentText(kNo);
    refreshleave();
}

void Tqvlvecap::cmbcurrentChange()
{
    // "A" takes in all staff, "C" current staff only. The scope is set before the list is refilled
    // and the shown employee is located again.
    ctx().staffscope = cmbcurrent->currentText() == kNo ? QStringLiteral("A") : QStringLiteral("C");
    fillEmployees();
    // The employee stays the one to show even if the new list leaves him out, as with someone no
    // longer current. F3 or F4 then closes the screen, because step() does not find him.
    if (!shown_.isEmpty())
        showemployee(shown_);
}

void Tqvlvecap::edtscryearChange(int year)
{
    // The year box is read-only, so another year comes in through this call. The context must
    // change first, as the refresh reads the year from there and not from the box.
    ctx().viewyear = year;
    edtscryear->setText(QString::number(year));
    refreshleave();
}

bool Tqvlvecap::output(const QString& mode)
{
    Context& c = ctx();
    if (shown_.isEmpty())
        return false;
    // Only the two file outputs ask first; the preview starts at once. A refusal returns before
    // printmode is changed.
    if (mode == QLatin1String("F") && !dialogs().confirm(QStringLiteral("Are you sure you want to Create this PDF?")))
        return false;
    if (mode == QLatin1String("E") && !dialogs().confirm(QStringLiteral("Are you sure you want to create this Excel File?")))
        return false;
    c.printmode = mode;
    const bool all = allYears();
    const bool normal = c.lvetype.trimmed() == QLatin1String("LE");
    // The print reads its figures afresh; normal leave's due is stored for the print as any type's is.
    if (normal) {
        // showleavefigures() does not store the due for normal leave, so it is worked out and
        // stored here, and a failed store stops the print.
        qv::refreshleave(all);
        if (!storeLeaveDue(payrun().lvedue))
            return false;
    }
    const PayRun& r = payrun();
    LeavePrintData d;
    d.company = c.c2comp + QLatin1Char(' ') + c.c2name.trimmed();
    d.employee = shown_;
    d.surname = c.m1name.trimmed();
    d.paydate = edtpaydate->text();
    d.period = QString::number(c.c2period);
    d.updates = QStringLiteral("Pay Updates ") + QString::number(c.yearupdates);
    d.screenyear = QStringLiteral("Screen Year ") + QString::number(c.viewyear);
    d.ltypedesc = normal ? QString() : c.lvedesc.trimmed();
    d.normal = normal;
    d.allYears = all;
    // All the conditions must hold. With 2024 as the current tax year and 2023 viewed, the current
    // allowance is left off even for a current employee on normal leave.
    d.showCurrentAllow = c.c2f6 == QLatin1String("N") && c.c3finalfds == QLatin1String("N") && c.viewyear == c.c2taxyear && normal
                         && c.m1current == QLatin1String("Y");
    d.bf = r.lvebf;
    d.taken = r.lvetaken;
    d.cill = r.lvecill;
    d.journals = r.lvejournals;
    d.curallow = r.lvethisallow;
    // Read from the employee's master row, not from payrun(), so keep it after the storing step
    // above. A missing value becomes zero.
    d.normaldue = dm().ibquorin.scalar(QStringLiteral("select m1amount1 from qvmaster where m1comp = ? and m1number = ?"), {c.c2comp, shown_})
                      .toDouble();
    // The form is built from d, so the heading fields, the figures and the rows must all be in it
    // before build().
    readLeavePrintRows(d);
    LeaveEnquiryForm form;
    form.build(d);

    // Must run before vars().filedate is read for the file name below.
    h44filedate();
    const QString title = c.c2comp + QStringLiteral(" Leave ") + (all ? QStringLiteral(" all") : QString());
    // For company "01" and employee "   12" the name reads "01 Leave - Employee No    12-" and
    // then the file date. With all years it starts "01 Leave  all- Employee No", so the two views
    // do not overwrite each other's file.
    const QString base = title + QStringLiteral("- Employee No ") + shown_ + QStringLiteral("-") + vars().filedate.trimmed();
    QString error;
    bool ok = true;
    const QString folder = mode == QLatin1String("F") ? c.pdffolder : c.csvfolder;
    // Only the file outputs need a folder; a preview goes ahead without one.
    if (mode != QLatin1String("P") && folder.trimmed().isEmpty()) {
        dialogs().error(QStringLiteral("The company's output folder is not set"));
        return false;
    }
    if (mode == QLatin1String("P")) {
        // The preview takes its report from this shared holder and not as an argument; it is
        // emptied again below so that the report does not outlive this call there. Preview and PDF
        // use QuickRep1, the CSV file uses QuickRep2.
        repvars().currep = form.QuickRep1;
        ok = n100preview();
    } else if (mode == QLatin1String("F")) {
        const QString path = QDir(c.pdffolder).filePath(base + QStringLiteral(".pdf"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        ok = rep::writePdf(rep::render(*form.QuickRep1), path, &error);
        if (ok)
            dialogs().message(QStringLiteral("PDF File Created ") + path);
    } else {
        // The flag changes only the file's extension; the content is written as CSV in both cases.
        const QString ext = c.p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
        const QString path = QDir(c.csvfolder).filePath(base + QLatin1Char('.') + ext);
        QDir().mkpath(QFileInfo(path).absolutePath());
        ok = rep::writeCsv(rep::render(*form.QuickRep2, false), path, &error);
        if (ok)
            dialogs().message(QStringLiteral("Excel File Created ") + path);
    }
    // A preview does not fill in the error text, so its failure shows no message here and is
    // reported by the return value alone.
    if (!ok && !error.isEmpty())
        dialogs().error(error);
    repvars().currep.reset();
    // Puts the shown employee back as the current one and locates his master row again, so that
    // whatever is done next on the screen works on him.
    c.m1number = shown_;
    e51locatemaster();
    return ok;
}

void Tqvlvecap::closeScreen()
{
    // Runs on every way out: the exit picture, Esc, or stepping past either end of the list.
    a70salgen();
    // The base method is named on purpose: a plain reject() would call the override below, which
    // calls closeScreen() again without end.
    QDialog::reject();
}

// Qt calls reject() itself for Esc and for the window's close button, so the override is needed
// for those to pass through closeScreen() too.
void Tqvlvecap::reject() { closeScreen(); }

void installLeaveCaptureScreen()
{
    // The screen is opened by this name, so it must be registered before anything asks for it. The
    // factory builds a new dialog at each call, and so each opening starts with a fresh activated_
    // flag.
    screens().registerScreen(QStringLiteral("Tqvlvecap"), [](QWidget* parent) -> QDialog* { return new Tqvlvecap(parent); });
}

} // namespace qv
