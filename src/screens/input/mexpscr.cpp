// The medical expenses take-on screen.
#include "screens/input/mexpscr.h"
#include "screens/input/employeelist.h"
#include "screens/common/namedwidgets.h"

#include "common/context.h"
#include "common/contextservices.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "input/mexp.h"
#include "platform/dialogs.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/input/inputscreenhelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {


using inputscr::kDateFormat;





// Works on a copy, so the context keeps its dashes: "05-03-2024" comes out as "05/03/2024".
QString mexpPayDate() { return QString(ctx().c2paydate).replace(QLatin1Char('-'), QLatin1Char('/')); }

} // namespace

Tqvmexp::Tqvmexp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvmexp"));
    setWindowTitle(QStringLiteral("Medical Expenses"));
    // Must be set before buildScreen, which chooses the button connections by it, and before the
    // key bindings below.
    enquiry_ = ctx().accesslevel == QLatin1String("E");
    buildScreen();
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] { closeScreen(); });
    if (!enquiry_) {
        keys->on(ScreenKey::Save, [this] { saveClick(); });
        keys->on(ScreenKey::Delete, [this] { deleteClick(); });
    }
    // single_ gets its value in FormActivate, after this constructor, so the test has to run at
    // the key press and not here.
    keys->on(ScreenKey::Next, [this] {
        if (!single_)
            btnnextClick();
    });
    keys->on(ScreenKey::Prior, [this] {
        if (!single_)
            btnpriorClick();
    });
}

// Lays out the boxes, grids and buttons, then connects the signals. Two flags govern the handlers:
// loading_ is set while code fills the boxes, and changed_ records an edit that askchanges may
// offer to save. New code that fills a combo box or the date has to set loading_ around it, or the
// filling counts as an edit.
void Tqvmexp::buildScreen()
{
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    edtscryear = makeEdit(this, "edtscryear", true);
    edtempno = makeEdit(this, "edtempno", false);
    edtfirst = makeEdit(this, "edtfirst", true);
    dblpname = makeCombo(this, "dblpname", {});
    cmbsort = makeCombo(this, "cmbsort", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")});
    edtrefer = makeEdit(this, "edtrefer", EditForm{.maxLength = 12});
    dtpdate = makeDate(this, "dtpdate", kDateFormat, DateForm{.calendar = false});
    edtamt = makeEdit(this, "edtamt", false);
    cmbperiod = makeCombo(this, "cmbperiod", {});
    edtmedaid = makeEdit(this, "edtmedaid", true);
    edtmname = makeEdit(this, "edtmname", true);
    cmbcurr = makeCombo(this, "cmbcurr", {QStringLiteral("ZWG"), QStringLiteral("US$")});
    int row = 0;
    // A caption and its box take two grid columns, so col 2 puts the label in column 4 and the box
    // in column 5. row is captured by reference and follows the ++row lines between the calls.
    auto put = [&](const char* caption, QWidget* w, int col) {
        g->addWidget(new QLabel(QString::fromLatin1(caption), this), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    g->addWidget(edtcompany, row++, 0, 1, 4);
    put("Tax Year", edttaxyear, 0);
    put("Pay Period", edtperiod, 1);
    put("Pay Date", edtpaydate, 2);
    ++row;
    put("Year to View", edtscryear, 0);
    put("Sort Option", cmbsort, 1);
    ++row;
    put("Employee Number", edtempno, 0);
    put("Name", dblpname, 1);
    put("First Name", edtfirst, 2);
    ++row;
    put("Reference", edtrefer, 0);
    put("Date", dtpdate, 1);
    put("Amount", edtamt, 2);
    ++row;
    put("Pay Period", cmbperiod, 0);
    put("Medical Aid", edtmedaid, 1);
    g->addWidget(edtmname, row, 4, 1, 2);
    ++row;
    put("US$ or ZWL", cmbcurr, 0);
    top->addLayout(g);

    auto* grids = new QHBoxLayout;
    dbgmaster = makeGrid(this, "dbgmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                                             QStringLiteral("Surname")});
    dbgmedexp = makeGrid(this, "dbgmedexp", {QStringLiteral("Period"), QStringLiteral("Date"), QStringLiteral("Reference"),
                                             QStringLiteral("Medical Aid"), QStringLiteral("Amount")});
    dbgmedaid = makeGrid(this, "dbgmedaid", {QStringLiteral("Code"), QStringLiteral("Name")});
    dbgmedaid->hide();
    grids->addWidget(dbgmaster);
    grids->addWidget(dbgmedexp, 2);
    grids->addWidget(dbgmedaid);
    top->addLayout(grids);

    auto* bar = new QHBoxLayout;
    btnadd = makeButton(this, "btnadd", QStringLiteral("&Add an Expense"), ButtonForm{.enterMayPress = true});
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"), ButtonForm{.enterMayPress = true});
    btnnext = makeButton(this, "btnnext", QStringLiteral("Next"), ButtonForm{.enterMayPress = true});
    btnprior = makeButton(this, "btnprior", QStringLiteral("Prior"), ButtonForm{.enterMayPress = true});
    btnnext->hide();
    btnprior->hide();
    imgupdate = makeImage(this, "imgupdate", "Update Record (F9)");
    imgdelete = makeImage(this, "imgdelete", "Delete Record (F6)");
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    bar->addWidget(btnadd);
    bar->addWidget(btnupdate);
    bar->addStretch();
    for (QToolButton* b : {imgupdate, imgdelete, imgexit})
        bar->addWidget(b);
    top->addLayout(bar);

    if (enquiry_) {
        for (QWidget* w : {static_cast<QWidget*>(btnadd), static_cast<QWidget*>(imgdelete)}) {
            w->hide();
            w->setEnabled(false);
        }
        // Save answers that enquiry access only looks.
        connect(btnupdate, &QPushButton::clicked, this, [this] { saveClick(); });
        connect(imgupdate, &QToolButton::clicked, this, [this] { saveClick(); });
    } else {
        connect(btnadd, &QPushButton::clicked, this, [this] { btnaddClick(); });
        connect(btnupdate, &QPushButton::clicked, this, [this] { saveClick(); });
        connect(imgupdate, &QToolButton::clicked, this, [this] { saveClick(); });
        connect(imgdelete, &QToolButton::clicked, this, [this] { deleteClick(); });
    }
    connect(imgexit, &QToolButton::clicked, this, [this] { closeScreen(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(dbgmedexp, &QTableWidget::cellClicked, this, [this](int r, int) { dbgmedexpCellClick(r); });
    // The row number indexes employees_ directly, so that list must keep the grid's order.
    // askchanges comes first because showemployee overwrites the boxes and clears changed_.
    connect(dbgmaster, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (r >= 0 && r < employees_.size() && askchanges())
            showemployee(employees_[r]);
    });
    connect(dblpname, &QComboBox::activated, this, [this](int i) {
        if (!loading_ && i >= 0 && askchanges())
            showemployee(dblpname->itemData(i).toString());
    });
    // Refills the list but keeps the shown employee; step later finds that employee's place in the
    // new order.
    connect(cmbsort, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_)
            fillEmployees();
    });
    // textEdited is raised by typing and not by setText, so these two need no loading_ test,
    // unlike the combo boxes and the date.
    for (QLineEdit* e : {edtrefer, edtamt})
        connect(e, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    // Tidies the amount when the box is left. A text that c01formatamt does not mark "Y" stays as
    // typed for the user to correct.
    connect(edtamt, &QLineEdit::editingFinished, this, [this] {
        if (edtamt->text().trimmed().isEmpty())
            return;
        QString after, good;
        long double value = 0;
        c01formatamt(edtamt->text(), after, value, good, 2);
        if (good == QLatin1String("Y"))
            edtamt->setText(after);
    });
    connect(cmbcurr, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_)
            changed_ = true;
    });
    connect(cmbperiod, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_)
            changed_ = true;
    });
    connect(dtpdate, &QDateEdit::dateChanged, this, [this] {
        if (!loading_)
            changed_ = true;
    });
    auto* medaidClick = makeButton(this, "btnmedaid", QStringLiteral("..."), ButtonForm{.enterMayPress = true});
    // Row 5 is the Medical Aid line, counting the company as row 0, and the society's name fills
    // columns 4 and 5. A line added above means changing this number.
    g->addWidget(medaidClick, 5, 6);
    connect(medaidClick, &QPushButton::clicked, this, [this] {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m4medaid, m4name from qvmedaid where m4comp = ? order by m4medaid"),
                                         {ctx().c2comp});
        // Without this a second press would list the same societies again.
        dbgmedaid->setRowCount(0);
        while (q.next())
            appendGridRow(dbgmedaid, {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
        dbgmedaid->show();
    });
    connect(dbgmedaid, &QTableWidget::cellClicked, this, [this](int r, int) {
        edtmedaid->setText(dbgmedaid->item(r, 0)->text());
        edtmname->setText(dbgmedaid->item(r, 1)->text());
        // setText on these boxes triggers no handler here, so the choice has to be marked by hand
        // for askchanges to notice it.
        changed_ = true;
        dbgmedaid->hide();
    });
}

// Qt sends a show event again after a hide, so activated_ limits FormActivate to the first one. It
// is set before the call, so a show event arriving while FormActivate runs cannot start it twice.
void Tqvmexp::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Loads the context into the header, then opens in single or list mode. viewyear has to be set
// before an employee is shown, because the expense queries select by it.
void Tqvmexp::FormActivate()
{
    Context& c = ctx();
    a003startup();
    single_ = c.calledfrom == QLatin1String("T");
    c.viewyear = c.c2taxyear;
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtscryear->setText(QString::number(c.viewyear));
    edtperiod->setText(QString::number(c.c2period));
    edtpaydate->setText(mexpPayDate());
    c.filtertext = QString();
    a236updatesscryear();
    f102firstmedaid();
    // The first item added to an empty combo box becomes current and raises a change signal, which
    // loading_ keeps from setting changed_. The periods must be in the box before clearexpense
    // picks the current one.
    loading_ = true;
    cmbperiod->addItems(mexpPeriods(c.yearupdates));
    loading_ = false;
    clearexpense();
    // Single mode hides the controls that lead to another employee and does not call
    // fillEmployees, so employees_ stays empty.
    if (single_) {
        for (QWidget* w : {static_cast<QWidget*>(btnnext), static_cast<QWidget*>(btnprior), static_cast<QWidget*>(dbgmaster),
                           static_cast<QWidget*>(dblpname), static_cast<QWidget*>(cmbsort)})
            w->hide();
        edtempno->setReadOnly(true);
        showemployee(c.savedemp.isEmpty() ? c.m1number : c.savedemp);
    } else {
        c.staffscope = QStringLiteral("C");
        fillEmployees();
        if (c.c2showfirst != QLatin1String("N") && !employees_.isEmpty())
            showemployee(employees_.first());
        else
            edtempno->setFocus();
    }
}

void Tqvmexp::fillEmployees()
{
    const QString order = employeeOrder(cmbsort->currentText());
    // An ORDER BY column cannot be a bound parameter, so the text from employeeOrder is joined to
    // the statement.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1ppt, m1number, m1first, m1name from qvmaster where m1comp = ? and "
                                                    "m1number <> '99999' and m1current = 'Y' order by ")
                                         + order,
                                     {ctx().c2comp});
    loading_ = true;
    fillEmployeeList(q, dbgmaster, dblpname, employees_);
    loading_ = false;
}

// Switches to one employee and ends with changed_ cleared, so a caller with unsaved edits must run
// askchanges first. A number that cannot be located leaves the screen as it was. Save and delete
// call it with the same number to read the expenses again.
void Tqvmexp::showemployee(const QString& number)
{
    Context& c = ctx();
    if (!locateChosenEmployee(number))
        return;
    shown_ = number;
    showChosenNumber(edtempno, dblpname, number, loading_);
    edtfirst->setText(c.m1first.trimmed());
    fillExpenses();
    // Three expenses give indexes 0 to 2, so row 2 is opened: the last by period, then date, then
    // reference. With none, the boxes are cleared for a first entry.
    if (keys_.isEmpty()) {
        clearexpense();
        btnadd->setFocus();
    } else {
        showexpense(int(keys_.size()) - 1);
    }
    changed_ = false;
}

// Fills the grid and keys_ side by side, so grid row n and keys_[n] are the same expense.
// showexpense and deleteClick rely on that pairing; sorting the grid by itself would break it.
void Tqvmexp::fillExpenses()
{
    const Context& c = ctx();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m5period, m5datefrom, m5refer, m5medaid, m5amt, m5date from qvmedexp where "
                                                    "m5comp = ? and m5number = ? and m5year = ? order by m5period, m5date, m5refer"),
                                     {c.c2comp, shown_, c.viewyear});
    dbgmedexp->setRowCount(0);
    keys_.clear();
    while (q.next()) {
        appendGridRow(dbgmedexp, {q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                           q.value(3).toString().trimmed(), formatFloat(q.value(4).toDouble(), QStringLiteral("###,###,##0.00"))});
        // The reference is kept untrimmed because showexpense compares it with m5refer in its
        // query.
        keys_ << Key{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString()};
    }
}

// Reads one expense by its full key into the boxes. A row outside keys_, or a record that is no
// longer there, changes nothing.
void Tqvmexp::showexpense(int row)
{
    const Context& c = ctx();
    if (row < 0 || row >= keys_.size())
        return;
    const Key& k = keys_[row];
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m5amt, m5medaid, m5curr from qvmedexp where m5comp = ? and m5number = ? and "
                                                    "m5year = ? and m5period = ? and m5datefrom = ? and m5refer = ?"),
                                     {c.c2comp, shown_, c.viewyear, k.period, k.date, k.refer});
    if (!q.next())
        return;
    loading_ = true;
    shownRow_ = row;
    edtrefer->setText(k.refer.trimmed());
    dtpdate->setDate(QDate::fromString(k.date, kDateFormat));
    edtamt->setText(formatFloat(q.value(0).toDouble(), QStringLiteral("###,###,##0.00")));
    // An expense stored without a society shows the context's firstmedaid, and the name is looked
    // up by that code.
    QString aid = q.value(1).toString().trimmed();
    if (aid.isEmpty())
        aid = c.firstmedaid;
    edtmedaid->setText(aid);
    edtmname->setText(dm().ibquorin.scalar(QStringLiteral("select m4name from qvmedaid where m4comp = ? and m4medaid = ?"), {c.c2comp, aid})
                          .toString()
                          .trimmed());
    cmbperiod->setCurrentText(QString::number(k.period));
    cmbcurr->setCurrentText(mexpCurrencyText(q.value(2).toString(), c.p7flag122));
    imgdelete->setVisible(!enquiry_);
    loading_ = false;
    changed_ = false;
}

void Tqvmexp::clearexpense()
{
    const Context& c = ctx();
    loading_ = true;
    // -1 means that the boxes hold no stored expense, so deleteClick refuses.
    shownRow_ = -1;
    edtamt->clear();
    dbgmedaid->hide();
    dtpdate->setDate(QDate::fromString(mexpPayDate(), kDateFormat));
    edtmedaid->setText(c.firstmedaid);
    edtmname->setText(c.firstmedaidname);
    cmbperiod->setCurrentText(QString::number(c.c2period));
    cmbcurr->setCurrentText(c.p7flag122 == QLatin1String("A") ? QStringLiteral("US$") : QStringLiteral("ZWG"));
    edtrefer->clear();
    imgdelete->hide();
    loading_ = false;
}

// Replaces the society set by clearexpense with that of the last successful save, so a run of
// expenses for one society needs no new choice. Until the first save lastmedaid_ is "CIM".
void Tqvmexp::btnaddClick()
{
    if (enquiry_)
        return;
    clearexpense();
    edtmedaid->setText(lastmedaid_);
    edtmname->setText(dm().ibquorin.scalar(QStringLiteral("select m4name from qvmedaid where m4comp = ? and m4medaid = ?"),
                                           {ctx().c2comp, lastmedaid_})
                          .toString()
                          .trimmed());
    edtrefer->setFocus();
}

void Tqvmexp::dbgmedexpCellClick(int row)
{
    showexpense(row);
    edtamt->setFocus();
}

bool Tqvmexp::saveClick()
{
    MedExpense e;
    e.number = shown_;
    e.year = ctx().viewyear;
    // toInt gives 0 for a text that is not a number.
    e.period = cmbperiod->currentText().toInt();
    e.date = dtpdate->date().toString(kDateFormat);
    e.refer = edtrefer->text();
    e.amount = double(readAmountText(edtamt->text(), 2, true).value);
    e.medaid = edtmedaid->text();
    e.currency = cmbcurr->currentText();
    // An empty answer means saved. Other text is taken as the object name of a line edit, which
    // gets the cursor; if no line edit has that name, the focus stays and the method still returns
    // false.
    const QString out = saveMedicalExpense(e);
    if (!out.isEmpty()) {
        if (QLineEdit* box = findChild<QLineEdit*>(out))
            box->setFocus();
        return false;
    }
    lastmedaid_ = e.medaid.trimmed();
    changed_ = false;
    // Opens the last row, not necessarily the saved one: after saving in period 2 while an expense
    // of period 5 exists, the period 5 one is shown.
    showemployee(shown_);
    return true;
}

bool Tqvmexp::deleteClick()
{
    // keys_ is indexed below, so the row must lie inside it.
    if (enquiry_ || shownRow_ < 0 || shownRow_ >= keys_.size())
        return false;
    if (!dialogs().okCancel(QStringLiteral("Are you sure you want to delete this expense")))
        return false;
    const Key k = keys_[shownRow_];
    const bool done = deleteMedicalExpense(shown_, ctx().viewyear, k.period, k.date, k.refer);
    // Reloads whether or not the delete worked, so the grid shows what the table now holds.
    showemployee(shown_);
    return done;
}

// Under enquiry access no question is put. Answering no drops the edits, as changed_ is cleared
// and the caller then loads other data or closes.
bool Tqvmexp::askchanges()
{
    if (changed_ && !enquiry_ && dialogs().confirm(QStringLiteral("Do you want to save the changes you made? ")))
        saveClick();
    changed_ = false;
    return true;
}

// Moves one place from the shown employee. In a list of 5, index 4 plus 1 gives 5, which is
// outside, so the screen closes.
void Tqvmexp::step(int direction)
{
    askchanges();
    const int at = int(employees_.indexOf(shown_));
    const int next = at + direction;
    // An employee missing from the list has index -1; without the test of at, a step of +1 would
    // land on index 0, the first employee.
    if (at < 0 || next < 0 || next >= employees_.size()) {
        closeScreen();
        return;
    }
    showemployee(employees_[next]);
}

void Tqvmexp::btnnextClick() { step(1); }
void Tqvmexp::btnpriorClick() { step(-1); }

// The common way out for the exit picture, the Leave key, step and reject. When step has already
// asked, changed_ is false, so the question is not put twice.
void Tqvmexp::closeScreen()
{
    askchanges();
    a70salgen();
    // Names the base version, because the overridden reject() comes back here and would recurse
    // without end.
    QDialog::reject();
}

// QDialog calls this for Esc and for the window's close button, so those also ask about changes
// and run a70salgen.
void Tqvmexp::reject() { closeScreen(); }

// The factory builds a new Tqvmexp at each call, so an opening starts with its flags and lists at
// their defaults.
void installMedicalExpensesScreen()
{
    screens().registerScreen(QStringLiteral("Tqvmexp"), [](QWidget* parent) -> QDialog* { return new Tqvmexp(parent); });
}

} // namespace qv
