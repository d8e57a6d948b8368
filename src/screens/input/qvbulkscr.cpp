/*
 * Captures one kind of figure for one employee after another: an allowance, a deduction, short
 * time, leave days or days worked. staff_ holds the employees in the chosen order and at_ the one
 * on screen, -1 for none; the rows of dblpname, dbgmaster and dbgidmaster follow staff_, so a row
 * number is also an index. showEmployee loads the figures, workOut gets the amount, and post hands
 * the entry to bulkSave. changed_ marks typing not yet saved; askSave belongs before a change of
 * employee, code or capture type, since post saves under their present values.
 */
#include "screens/input/qvbulkscr.h"

#include "common/context.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/adgen.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"
#include "screens/input/inputcontrols.h"
#include "screens/input/inputscreenhelpers.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QHash>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace qv {

namespace {


QString two(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
// Reads back what two() writes: "1,234.50" gives 1234.5. An empty box or a text that is no number
// gives 0, which is why a box emptied by a click is restored before it is read.
double number(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    return t.trimmed().toDouble();
}

} // namespace

Tqvbulk::Tqvbulk(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvbulk"));
    setWindowTitle(QStringLiteral("Bulk Input"));
    a003startup();
    // A database error here is shown, and the screen still opens.
    try {
        bulkPrepare();
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
    const Context& c = ctx();
    const bool wages = c.c2sw != QLatin1String("S");
    auto* top = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    int row = 0;
    auto add = [&](QLabel* l, QWidget* a, QWidget* b = nullptr, QWidget* d = nullptr) {
        form->addWidget(l, row, 0);
        form->addWidget(a, row, 1);
        if (b) form->addWidget(b, row, 2);
        if (d) form->addWidget(d, row, 3);
        ++row;
    };
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    add(makeLabel(this, "lblcompany", QStringLiteral("Company")), edtcompany, edtcompanyname);
    edtyear = makeEdit(this, "edtyear", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    edtyear->setText(QString::number(c.viewyear));
    edtperiod->setText(QString::number(c.viewperiod));
    edtpaydate->setText(c.c2paydate);
    add(makeLabel(this, "lblyear", QStringLiteral("Tax Year")), edtyear, edtperiod, edtpaydate);
    cmballded = makeCombo(this, "cmballded",
                          {QStringLiteral("Allowance"), QStringLiteral("Deduction"), QStringLiteral("Short Time"),
                           QStringLiteral("Leave Journal")});
    if (wages) cmballded->addItem(QStringLiteral("Days Worked"));
    cmballded->setCurrentText(wages ? QStringLiteral("Days Worked") : QStringLiteral("Allowance"));
    // The type is kept apart from the combo box: when the box changes, askSave() still has to save
    // under the old type.
    shown_ = typeOf(cmballded->currentText());
    add(makeLabel(this, "lblallded", QStringLiteral("Select Capture type")), cmballded);
    edtallowcode = makeEdit(this, "edtallowcode", false);
    edtdedn = makeEdit(this, "edtdedn", false);
    edtdesc = makeEdit(this, "edtdesc", true);
    add(makeLabel(this, "lblcode", QStringLiteral("Code")), edtallowcode, edtdedn, edtdesc);
    edtempno = makeEdit(this, "edtempno", false);
    edtname = makeEdit(this, "edtname", true);
    edtfirst = makeEdit(this, "edtfirst", true);
    edtgrade = makeEdit(this, "edtgrade", true);
    add(makeLabel(this, "lblempno", QStringLiteral("Employee Number")), edtempno, edtname, edtfirst);
    add(makeLabel(this, "lblgrade", QStringLiteral("Grade")), edtgrade);
    dblpname = makeCombo(this, "dblpname", {}, ComboForm{.hint = QStringLiteral("Click on Drop Down Arrow to see list of Employees")});
    cmbsort = makeCombo(this, "cmbsort", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")});
    // the navigator: first, prior, next and last employee of the order (it stops at either end)
    auto* DBNav1 = makeNamed<QWidget>(this, "DBNav1");
    auto* nav = new QHBoxLayout(DBNav1);
    nav->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* name;
        const char* text;
        int where;   // 0 first, 1 prior, 2 next, 3 last
    } navButtons[] = {{"DBNav1First", "|<", 0}, {"DBNav1Prior", "<", 1}, {"DBNav1Next", ">", 2}, {"DBNav1Last", ">|", 3}};
    for (const auto& n : navButtons) {
        QPushButton* b = makeButton(DBNav1, n.name, QString::fromLatin1(n.text));
        nav->addWidget(b);
        const int where = n.where;
        connect(b, &QPushButton::clicked, this, [this, where] {
            askSave();
            if (staff_.isEmpty()) return;
            const int last = int(staff_.size()) - 1;
            // Stays within the list: on the first employee, prior gives clamp(-1, 0, last) = 0.
            // With no employee on screen at_ is -1, and prior and next both lead to 0. step()
            // differs: it closes the screen past either end.
            const int to = where == 0 ? 0 : where == 3 ? last : std::clamp(at_ + (where == 1 ? -1 : 1), 0, last);
            go(to);
        });
    }
    add(makeLabel(this, "lblsort", QStringLiteral("Sort Option")), cmbsort, dblpname, DBNav1);
    lbldays = makeLabel(this, "lbldays", QStringLiteral("Quantity"));
    edtqty = makeEdit(this, "edtqty", false);
    add(lbldays, edtqty);
    lblamt = makeLabel(this, "lblamt", QStringLiteral("Amount"));
    edtamt = makeEdit(this, "edtamt", false);
    add(lblamt, edtamt);
    lblrate = makeLabel(this, "lblrate", QStringLiteral("Unit Rate"));
    edtrate = makeEdit(this, "edtrate", true);
    add(lblrate, edtrate);
    edtsalrate = makeEdit(this, "edtsalrate", true);
    lblsalrate = makeLabel(this, "lblsalrate", QStringLiteral("Rate of Pay"));
    add(lblsalrate, edtsalrate);
    cmbauto = makeCombo(this, "cmbauto", {QStringLiteral("Yes"), QStringLiteral("No")});
    add(makeLabel(this, "lblauto", QStringLiteral("Automatic Call Up")), cmbauto);
    top->addLayout(form);
    const QString cd = QStringLiteral("Cd"), desc = QStringLiteral("Description");
    dbgallow = makeGrid(this, "dbgallow", {cd, desc}, {.oneRow = false, .rowHeads = true, .stretchLast = true});
    dbgdedn = makeGrid(this, "dbgdedn", {cd, desc}, {.oneRow = false, .rowHeads = true, .stretchLast = true});
    dbgearn = makeGrid(this, "dbgearn", {QStringLiteral("Seq"), cd, desc, QStringLiteral("Quantity"), QStringLiteral("Amount")}, {.oneRow = false, .rowHeads = true, .stretchLast = true});
    dbgless = makeGrid(this, "dbgless", {cd, desc, QStringLiteral("Amount")}, {.oneRow = false, .rowHeads = true, .stretchLast = true});
    const QStringList people{QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                             QStringLiteral("Surname")};
    dbgmaster = makeGrid(this, "dbgmaster", people, {.oneRow = false, .rowHeads = true, .stretchLast = true});
    dbgidmaster = makeGrid(this, "dbgidmaster", QStringList(people) << QStringLiteral("ID Number"), {.oneRow = false, .rowHeads = true, .stretchLast = true});
    const QString gridHint = QStringLiteral("Scroll up or down till you see the employee you want to work on then click the "
                                            "Employee Number on the grid");
    dbgmaster->setToolTip(gridHint);
    dbgidmaster->setToolTip(gridHint);
    auto* lists = new QGridLayout;
    lists->addWidget(dbgallow, 0, 0);
    lists->addWidget(dbgdedn, 0, 0);
    lists->addWidget(dbgearn, 0, 1);
    lists->addWidget(dbgless, 0, 1);
    lists->addWidget(dbgmaster, 1, 0, 1, 2);
    lists->addWidget(dbgidmaster, 1, 0, 1, 2);
    top->addLayout(lists);
    // Both grids lie in the same cell and order() gives them the same rows, so the flag only
    // settles which one is seen.
    const bool idGrid = c.q1flag21 != QLatin1String("Y");
    dbgidmaster->setVisible(idGrid);
    dbgmaster->setVisible(!idGrid);
    auto* buttons = new QHBoxLayout;
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"));
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    for (QPushButton* b : {btnupdate, btnnext, btnprior, btnexit}) buttons->addWidget(b);
    top->addLayout(buttons);

    fillList(dbgallow, QStringLiteral("select A1ALLOW, A1DESC from QVALLOW where A1COMP = ? and A1ALLOW <> 0 and A1TYPE <> 'G' "
                                      "and A1TYPE <> 'D' order by A1ALLOW"));
    fillList(dbgdedn, QStringLiteral("select D1DEDN, D1DESC from QVDEDN where D1COMP = ? and D1DEDN <> 0 and D1DEDN < 90 "
                                     "order by D1DEDN"));
    if (dbgallow->rowCount() > 0) takeCode(true, dbgallow->item(0, 0)->text().toInt());
    if (dbgdedn->rowCount() > 0) takeCode(false, dbgdedn->item(0, 0)->text().toInt());
    loadStaff();

    // Connected only now, so that filling the box above did not call it. The order inside matters:
    // save under the old type, switch, show the boxes of the new type, then load its figures.
    connect(cmballded, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        askSave();   // what was typed belongs to the capture type shown until now
        shown_ = typeOf(t);
        arrange();
        showEmployee();
    });
    connect(cmbauto, &QComboBox::currentTextChanged, this, [this] {
        if (cmbauto->currentText() == QLatin1String("Yes")) showEmployee();
        edtempno->setFocus();
    });
    // The question comes first because post() saves under allowcode_, which takeCode() replaces.
    connect(dbgallow, &QTableWidget::cellClicked, this, [this](int r, int) {
        askSave();
        takeCode(true, dbgallow->item(r, 0)->text().toInt());
        showEmployee();
    });
    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int r, int) {
        askSave();
        takeCode(false, dbgdedn->item(r, 0)->text().toInt());
        showEmployee();
    });
    for (QTableWidget* g : {dbgmaster, dbgidmaster})
        connect(g, &QTableWidget::cellClicked, this, [this](int r, int) {
            askSave();
            go(r);
        });
    connect(dblpname, &QComboBox::activated, this, [this](int r) { go(r); });
    connect(cmbsort, &QComboBox::currentTextChanged, this, [this] { order(); });
    connect(edtempno, &QLineEdit::editingFinished, this, [this] { edtempnoExit(); });
    connect(edtallowcode, &QLineEdit::editingFinished, this, [this] { codeExit(true); });
    connect(edtdedn, &QLineEdit::editingFinished, this, [this] { codeExit(false); });
    connect(edtqty, &QLineEdit::editingFinished, this, [this] { edtqtyExit(); });
    // textEdited comes from typing and not from setText() or clear(), so loading an employee or
    // emptying a box by a click does not count as a change.
    for (QLineEdit* x : {edtqty, edtamt})
        connect(x, &QLineEdit::textEdited, this, [this, x] {
            changed_ = true;
            if (emptied_ == x) emptied_ = nullptr;   // typed into: what was there is gone for good
        });
    // The restore has to come before the formatting. An amount left empty stays empty; "1234.5"
    // becomes "1,234.50".
    connect(edtamt, &QLineEdit::editingFinished, this, [this] {
        putBackIfOnlyClicked();
        if (!edtamt->text().trimmed().isEmpty()) edtamt->setText(two(number(edtamt->text())));
    });
    connect(btnupdate, &QPushButton::clicked, this, &Tqvbulk::save);
    connect(btnnext, &QPushButton::clicked, this, [this] { step(1); });
    connect(btnprior, &QPushButton::clicked, this, [this] { step(-1); });
    connect(btnexit, &QPushButton::clicked, this, &QDialog::reject);
    // double-clicks step the capture type, the automatic call-up and the order
    QStringList captures{QStringLiteral("Allowance"), QStringLiteral("Deduction"), QStringLiteral("Leave Journal"),
                         QStringLiteral("Short Time")};
    if (wages) captures << QStringLiteral("Days Worked");
    stepOnDoubleClick(cmballded, captures);
    stepOnDoubleClick(cmbauto, {QStringLiteral("Yes"), QStringLiteral("No")});
    stepOnDoubleClick(cmbsort, {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")});

    // amounts and quantities take only what a number is written with, code boxes only digits
    auto* numeric = new NumericKeys(this);
    for (QLineEdit* x : {edtqty, edtamt, edtrate, edtsalrate}) x->installEventFilter(numeric);
    auto* codeKeys = new NumericKeys(this, true);
    for (QLineEdit* x : {edtallowcode, edtdedn}) x->installEventFilter(codeKeys);

    // the boxes keyed into take the edit colour while they have the focus; a click on the quantity
    // or the amount empties it for the new figure, one on the employee number the employee fields
    for (QLineEdit* x : {edtempno, edtallowcode, edtdedn, edtqty, edtamt}) {
        LineEditField f(x);
        n18edtback(f);
        wireEdit(x, {n08enteredit, n18edtback, nullptr, nullptr});
    }
    // Qt calls the filter installed last first, so a click reaches this screen before the key
    // filters above.
    for (QLineEdit* x : {edtqty, edtamt, edtempno}) x->installEventFilter(this);

    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { save(); });
    keys->on(ScreenKey::Next, [this] { step(1); });
    keys->on(ScreenKey::Prior, [this] { step(-1); });

    // order() fills the lists in which go() marks the row, so it runs first. With no staff, go(-1)
    // does nothing and no employee is shown.
    arrange();
    order();
    go(staff_.isEmpty() ? -1 : 0);
}

// Joins two sources: adgenSelect() decides who is in the list, QVMASTER supplies the names, and
// the trimmed number links them. p.number keeps the untrimmed form for later queries. An employee
// without a name row still gets a line with number and pay point. Rows are appended, so a second
// call would double the list.
void Tqvbulk::loadStaff()
{
    AdgenRequest current;
    current.option = 13;   // current staff who are not absent
    try {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select M1NUMBER, M1FIRST, M1NAME, M1IDNO from QVMASTER where M1COMP = ?"),
                                         {ctx().c2comp});
        QHash<QString, Person> names;
        while (q.next())
            names.insert(q.value(0).toString().trimmed(), Person{q.value(0).toString(), QString(), q.value(1).toString().trimmed(),
                                                       q.value(2).toString().trimmed(), q.value(3).toString().trimmed()});
        for (const AdgenEmployee& e : adgenSelect(current)) {
            Person p = names.value(e.number.trimmed());
            p.number = e.number;
            p.ppt = e.ppt.trimmed();
            staff_ << p;
        }
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
}

// Sorts staff_ and rebuilds the three lists from it, which keeps row and index equal. The sort
// makes at_ meaningless, so the employee's number is noted first and looked up afterwards. The
// figure boxes are not reloaded, so typing in progress stays.
void Tqvbulk::order()
{
    const QString keep = at_ >= 0 && at_ < staff_.size() ? staff_.at(at_).number : QString();
    const QString by = cmbsort->currentText();
    // Equal names are settled by the other name and then by the number. Numbers compare as text,
    // so "10" comes before "9" unless they are padded alike.
    std::stable_sort(staff_.begin(), staff_.end(), [&by](const Person& a, const Person& b) {
        if (by == QLatin1String("Surname"))
            return std::tie(a.surname, a.first, a.number) < std::tie(b.surname, b.first, b.number);
        if (by == QLatin1String("First Name"))
            return std::tie(a.first, a.surname, a.number) < std::tie(b.first, b.surname, b.number);
        return a.number < b.number;
    });
    filling_ = true;
    dblpname->clear();
    for (QTableWidget* g : {dbgmaster, dbgidmaster}) g->setRowCount(0);
    for (const Person& p : staff_) {
        dblpname->addItem(p.surname + QLatin1Char(' ') + p.first);
        for (QTableWidget* g : {dbgmaster, dbgidmaster}) {
            const int r = g->rowCount();
            g->insertRow(r);
            g->setItem(r, 0, new QTableWidgetItem(p.ppt));
            g->setItem(r, 1, new QTableWidgetItem(p.number));
            g->setItem(r, 2, new QTableWidgetItem(p.first));
            g->setItem(r, 3, new QTableWidgetItem(p.surname));
            if (g == dbgidmaster) g->setItem(r, 4, new QTableWidgetItem(p.idno));
        }
    }
    filling_ = false;
    at_ = -1;
    for (int i = 0; i < staff_.size(); ++i)
        if (staff_.at(i).number == keep) at_ = i;
    // setCurrentIndex() and selectRow() raise neither activated nor cellClicked, so marking the
    // row does not call go().
    if (at_ >= 0) {
        dblpname->setCurrentIndex(at_);
        for (QTableWidget* g : {dbgmaster, dbgidmaster}) g->selectRow(at_);
    }
}

// Shows the employee at an index of staff_; an index outside it is ignored. It asks nothing about
// unsaved typing itself, and showEmployee() overwrites the boxes.
void Tqvbulk::go(int at)
{
    if (at < 0 || at >= staff_.size()) return;
    at_ = at;
    showEmployee();
}

BulkType Tqvbulk::type() const { return shown_; }

// The texts must match the entries of cmballded letter for letter. Whatever is not listed here
// counts as Allowance, that entry included.
BulkType Tqvbulk::typeOf(const QString& t)
{
    if (t == QLatin1String("Deduction")) return BulkType::Deduction;
    if (t == QLatin1String("Short Time")) return BulkType::ShortTime;
    if (t == QLatin1String("Leave Journal")) return BulkType::LeaveJournal;
    if (t == QLatin1String("Days Worked")) return BulkType::DaysWorked;
    return BulkType::Allowance;
}

// Appends without emptying the grid first, so a second call would double the rows. The query takes
// one parameter, the company. Codes are written as plain numbers, because takeCode() and
// codeExit() compare them with toInt().
void Tqvbulk::fillList(QTableWidget* g, const QString& sql)
{
    try {
        QSqlQuery q = dm().ibquorin.exec(sql, {ctx().c2comp});
        while (q.next()) {
            const int r = g->rowCount();
            g->insertRow(r);
            g->setItem(r, 0, new QTableWidgetItem(QString::number(q.value(0).toInt())));
            g->setItem(r, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
        }
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
}

// Makes a code the current one of its kind. An allowance also brings its type, rate and A1MAYFLAG,
// on which arrange() and workOut() depend; a deduction needs only its text, taken from the list.
// The employee's figures for the new code are not loaded here; the handlers call showEmployee()
// for that.
void Tqvbulk::takeCode(bool allowance, int code)
{
    if (allowance) {
        allowcode_ = code;
        edtallowcode->setText(QString::number(code));
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select A1TYPE, A1BIGRATE, A1DESC, A1MAYFLAG from QVALLOW where A1COMP = ? and A1ALLOW = ?"),
                                         {ctx().c2comp, code});
        if (q.next()) {
            allowType_ = q.value(0).toString().trimmed();
            allowRate_ = q.value(1).toDouble();
            edtdesc->setText(q.value(2).toString().trimmed());
            gradeBase_ = q.value(3).toString().trimmed() == QLatin1String("Y");
        }
    } else {
        dedncode_ = code;
        edtdedn->setText(QString::number(code));
        for (int r = 0; r < dbgdedn->rowCount(); ++r)
            if (dbgdedn->item(r, 0)->text().toInt() == code) edtdesc->setText(dbgdedn->item(r, 1)->text());
        // type() is tested because the constructor takes a deduction code too while another
        // capture type is shown, and the message would be out of place then.
        if (code == 20 && ctx().p7flag102 == QLatin1String("Y") && type() == BulkType::Deduction)
            dialogs().message(kBulkStoresCodeText);
    }
    arrange();
}

// Shows and unlocks boxes by capture type, by the allowance's type and rate and by the deduction
// code. It has to run again whenever one of these changes; the quantity and the amount are left as
// they are.
void Tqvbulk::arrange()
{
    const BulkType t = type();
    const bool a = t == BulkType::Allowance, d = t == BulkType::Deduction;
    const bool storesCode = dedncode_ == 20 && ctx().p7flag102 == QLatin1String("Y");
    edtallowcode->setVisible(a);
    dbgallow->setVisible(a);
    edtdedn->setVisible(d);
    dbgdedn->setVisible(d);
    dbgearn->setVisible(a);
    dbgless->setVisible(d);
    edtdesc->setVisible(a || d);
    // A plain allowance has no rate and none of the types O, C and L: its amount is typed and no
    // quantity is asked. An allowance with a rate of 2.5 shows the quantity instead, and workOut()
    // fills its amount.
    const bool plain = a && allowRate_ == 0 && allowType_ != QLatin1String("O") && allowType_ != QLatin1String("C")
                       && allowType_ != QLatin1String("L");
    const bool qty = (a && !plain) || t == BulkType::ShortTime || t == BulkType::DaysWorked || t == BulkType::LeaveJournal;
    lbldays->setVisible(qty);
    edtqty->setVisible(qty);
    const Context& c = ctx();
    if (t == BulkType::ShortTime)
        lbldays->setText(c.c2stimehd == QLatin1String("D") ? QStringLiteral("Enter Days") : QStringLiteral("Enter Hours"));
    else if (t == BulkType::DaysWorked)
        lbldays->setText(c.c2timehd == QLatin1String("D") ? QStringLiteral("Enter Days") : QStringLiteral("Enter Hours"));
    else if (t == BulkType::LeaveJournal)
        lbldays->setText(QStringLiteral("Enter Days"));
    else
        lbldays->setText(QStringLiteral("Quantity"));
    lblamt->setVisible(t != BulkType::LeaveJournal);
    edtamt->setVisible(t != BulkType::LeaveJournal);
    // The amount can be typed only for a plain allowance or a deduction, and not for deduction 20
    // while p7flag102 is "Y". Elsewhere it is a result.
    edtamt->setReadOnly(!(plain || (d && !storesCode)));
    lblamt->setText(t == BulkType::DaysWorked ? QStringLiteral("Basic Wage") : QStringLiteral("Amount"));
    // Types L and C show no unit rate, while O shows its rate under the caption for overtime.
    const bool rated = a && !plain && allowType_ != QLatin1String("L") && allowType_ != QLatin1String("C");
    lblrate->setVisible(rated);
    edtrate->setVisible(rated);
    lblrate->setText(allowType_ == QLatin1String("O") ? QStringLiteral("Overtime Rate") : QStringLiteral("Unit Rate"));
    edtrate->setText(QString::number(allowRate_));
    // the rate of pay where the amount is worked out from it: short time, days worked, and the
    // allowances paid at the employee's own rate (overtime, leave and cash in lieu)
    const bool ownRate = allowType_ == QLatin1String("O") || allowType_ == QLatin1String("C") || allowType_ == QLatin1String("L");
    const bool salrate = t == BulkType::ShortTime || t == BulkType::DaysWorked || (a && ownRate);
    lblsalrate->setVisible(salrate);
    edtsalrate->setVisible(salrate);
}

// Sees clicks on edtempno, edtqty and edtamt before the box does, and still passes them on, so the
// box takes the focus and places the cursor as usual.
bool Tqvbulk::eventFilter(QObject* watched, QEvent* ev)
{
    if (ev->type() == QEvent::MouseButtonPress && watched == edtempno) {
        // a click on the employee number is the choice of another employee
        askSave();
        clearEmployee();
        return QDialog::eventFilter(watched, ev);
    }
    if (ev->type() == QEvent::MouseButtonPress && (watched == edtqty || watched == edtamt)) {
        auto* box = static_cast<QLineEdit*>(watched);
        // A read-only amount is a result and keeps its text. The second test covers another click
        // into a box already emptied: storing its empty text would lose the figure to put back.
        if (!box->isReadOnly() && !(emptied_ == box && box->text().isEmpty())) {
            // Only one emptied box can be remembered, so the other box gets its figure back before
            // this one takes its place.
            putBackIfOnlyClicked();
            emptied_ = box;
            emptiedText_ = box->text();
            keepEntryText(box);   // the text on entry, for the comparison on leaving
            box->clear();
        }
    }
    return QDialog::eventFilter(watched, ev);
}

// Has to run before the boxes are read. A box with "50.00" that is clicked and left shows "50.00"
// again; if something was typed and erased, it stays empty, because textEdited has already reset
// emptied_.
void Tqvbulk::putBackIfOnlyClicked()
{
    // A click alone changes no figure: a box emptied by one and left without anything typed gets
    // its text back, so that the save does not read it as 0 (and remove the line).
    if (emptied_ && emptied_->text().isEmpty()) emptied_->setText(emptiedText_);
    emptied_ = nullptr;
}

// Loads the employee at at_ afresh: the personal data, the rates workOut() needs, and the figure
// already held for the code or capture type. Whatever was typed in the boxes is overwritten, and
// changed_ ends as false because loaded figures are no change.
void Tqvbulk::showEmployee()
{
    if (at_ < 0 || at_ >= staff_.size()) return;
    // The text kept belongs to the employee shown before; put back later, it would land with this
    // one.
    emptied_ = nullptr;
    const Context& c = ctx();
    const QString number = staff_.at(at_).number;
    dblpname->setCurrentIndex(at_);
    for (QTableWidget* g : {dbgmaster, dbgidmaster}) g->selectRow(at_);
    const BulkEmployee emp = bulkEmployee(number);
    if (!emp.found) return;
    edtempno->setText(number);
    edtname->setText(emp.name);
    edtfirst->setText(emp.first);
    edtgrade->setText(emp.grade);
    rate_ = emp.rate;
    leaveRate_ = emp.leaveRate;
    overtimeBase_ = emp.overtimeBase;
    gradeMinRate_ = emp.gradeMinRate;
    edtsalrate->setText(QString::number(rate_));
    edtqty->clear();
    edtamt->clear();
    switch (type()) {
    case BulkType::Allowance:
    case BulkType::Deduction: {
        const bool a = type() == BulkType::Allowance;
        showLines(number);
        QTableWidget* lines = a ? dbgearn : dbgless;
        const int codeColumn = a ? 1 : 0, code = a ? allowcode_ : dedncode_;
        int held = -1;
        // Looks for the code in the lines showLines() has just filled, in column 1 for allowances
        // and 0 for deductions. If the code occurs twice, the last line counts.
        for (int r = 0; r < lines->rowCount(); ++r)
            if (lines->item(r, codeColumn)->text().toInt() == code) held = r;
        // Ten lines are the limit, but only for a code not yet held: with ten lines, one of them
        // for this code, that line can still be changed. Otherwise the screen moves on, and
        // changed_ is cleared so that step() does not ask. After the last employee step() closes
        // the screen.
        if (held < 0 && lines->rowCount() >= 10) {
            dialogs().message(a ? QStringLiteral("There are already 10 Allowances  for this Employee")
                                : QStringLiteral("There are already 10 Sundry Deductions  for this Employee"));
            changed_ = false;
            step(1);
            return;
        }
        if (held >= 0 && a) {
            edtqty->setText(lines->item(held, 3)->text());
            edtamt->setText(lines->item(held, 4)->text());
        } else if (held >= 0) {
            edtamt->setText(lines->item(held, 2)->text());
        }
        break;
    }
    case BulkType::ShortTime:
        edtqty->setText(two(emp.stime));
        edtamt->setText(two(c.c2sw == QLatin1String("S") ? emp.salary : emp.stamt));
        break;
    case BulkType::DaysWorked: edtqty->setText(two(emp.days)); break;
    case BulkType::LeaveJournal:
        try {
            edtqty->setText(two(bulkLeaveDays(number)));
        } catch (const DbError& e) {
            dialogs().message(e.message());
        }
        break;
    }
    // The amount loaded above goes into workOut() as typedAmount, so it has to be in the box
    // before this call.
    if (type() != BulkType::Deduction && !edtqty->text().isEmpty()) workOut();
    changed_ = false;
}

// Lists the allowances or deductions the employee already holds. The loop copies by position, so
// the columns of each select must stand in the order of the grid's columns. Lines without a value
// are left out and do not count towards the limit of ten.
void Tqvbulk::showLines(const QString& number)
{
    const bool a = type() == BulkType::Allowance;
    QTableWidget* g = a ? dbgearn : dbgless;
    g->setRowCount(0);
    try {
        QSqlQuery q = dm().ibquorin.exec(
            a ? QStringLiteral("select E2SEQ, E2ALLOW, coalesce(A1DESC, ''), E2QTY, E2AMT from QVEARN left join QVALLOW on "
                               "A1COMP = E2COMP and A1ALLOW = E2ALLOW where E2COMP = ? and E2NUMBER = ? and E2ALLOW > 0 and "
                               "(E2AMT <> 0 or E2QTY <> 0) order by E2SEQ")
              : QStringLiteral("select L1DEDN, coalesce(D1DESC, ''), L1AMT from QVLESS left join QVDEDN on D1COMP = L1COMP and "
                               "D1DEDN = L1DEDN where L1COMP = ? and L1NUMBER = ? and L1DEDN > 0 and L1DEDN < 500 and "
                               "L1AMT <> 0 order by L1SEQ"),
            {ctx().c2comp, number});
        while (q.next()) {
            const int r = g->rowCount();
            g->insertRow(r);
            const int cols = g->columnCount();
            for (int i = 0; i < cols; ++i) {
                // The last columns get two decimals: 3 and 4 of five for allowances (quantity and
                // amount), 2 of three for deductions. The description is text and the remaining
                // columns are whole numbers.
                const bool money = i >= cols - (a ? 2 : 1);
                const QString text = money ? two(q.value(i).toDouble())
                                   : i == (a ? 2 : 1) ? q.value(i).toString().trimmed()
                                                      : QString::number(q.value(i).toInt());
                g->setItem(r, i, new QTableWidgetItem(text));
            }
        }
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
}

// Collects the input for bulkAmount() and shows its result. The employee's rates come from the
// last showEmployee() and the allowance's type and rate from the last takeCode(), so both must be
// up to date. Leave has no amount, so edtamt is not written then.
void Tqvbulk::workOut()
{
    const Context& c = ctx();
    BulkAmountInput in;
    in.type = type();
    in.allowType = allowType_;
    in.allowRate = allowRate_;
    in.qty = number(edtqty->text());
    in.typedAmount = number(edtamt->text());
    in.rate = rate_;
    in.leaveRate = leaveRate_;
    in.overtimeBase = overtimeBase_;
    in.gradeMinRate = gradeMinRate_;
    in.gradeBase = gradeBase_;
    in.timeUnit = c.c2timehd;
    in.shortTimeUnit = c.c2stimehd;
    in.overtimeUnit = c.c2otimehd;
    in.hoursPerDay = c.c2hpday;
    const BulkAmount a = bulkAmount(in);
    // Kept for post(), which passes it to bulkSave() with the entry.
    needsHoursPerDay_ = a.needsHoursPerDay;
    if (a.needsHoursPerDay) dialogs().message(kBulkHoursPerDayText);
    if (in.type != BulkType::LeaveJournal) edtamt->setText(two(a.amount));
}

// A refused quantity becomes 0.00 and gets the focus back, and no amount is worked out. An
// accepted one is formatted, "7.5" to "7.50", and the amount follows. An empty box counts as 0.
void Tqvbulk::edtqtyExit()
{
    putBackIfOnlyClicked();
    const double q = number(edtqty->text());
    if (bulkQuantityRefused(type(), q)) {
        dialogs().message(kBulkMaxDaysText);
        edtqty->setText(two(0));
        edtqty->setFocus();
        return;
    }
    edtqty->setText(two(q));
    workOut();
}

// Saves the entry on screen and tells whether it was saved. No employee, no code, a refused
// quantity or a false from bulkSave() gives false, and changed_ is cleared only after a save that
// succeeded.
bool Tqvbulk::post()
{
    if (at_ < 0 || at_ >= staff_.size()) return false;
    putBackIfOnlyClicked();
    const BulkType t = type();
    if ((t == BulkType::Allowance && allowcode_ == 0) || (t == BulkType::Deduction && dedncode_ == 0)) {
        (t == BulkType::Allowance ? dbgallow : dbgdedn)->setFocus();
        return false;
    }
    // The save key can come while the cursor is still in the quantity, before editingFinished. So
    // the check and the calculation are done again here, and edtqtyExit() gives the message.
    if (edtqty->isVisible() && bulkQuantityRefused(t, number(edtqty->text()))) {
        edtqtyExit();
        return false;
    }
    if (edtqty->isVisible()) workOut();
    BulkEntry e;
    e.number = staff_.at(at_).number;
    e.type = t;
    e.code = t == BulkType::Allowance ? allowcode_ : dedncode_;
    e.qty = number(edtqty->text());
    e.amount = number(edtamt->text());
    e.usesQuantity = t == BulkType::Allowance && edtqty->isVisible();
    e.needsHoursPerDay = needsHoursPerDay_;
    if (!bulkSave(e)) return false;
    changed_ = false;
    return true;
}

void Tqvbulk::save()
{
    if (!post()) return;
    // After a "No" to the save question the operator is checking what he typed: the screen stays
    // with the employee until a "Yes" to the question lets the call-up go on.
    if (cmbauto->currentText() == QLatin1String("Yes") && !declined_) {
        // post() has cleared changed_, so step() asks nothing. After the last employee it closes
        // the screen.
        step(1);
        return;
    }
    // Reloading brings the saved line into the grid.
    showEmployee();
    edtempno->setFocus();
}

// Settles unsaved typing before something else takes its place. It returns false only when the
// operator said yes and post() did not save; with nothing typed or no employee on screen it
// returns true without asking.
bool Tqvbulk::askSave()
{
    if (!changed_ || at_ < 0 || at_ >= staff_.size()) return true;
    // Cleared before the question, so that a call made meanwhile does not ask again, and a "No"
    // drops the changes. declined_ keeps the answer for save() until the next question.
    changed_ = false;
    declined_ = !dialogs().confirm(QStringLiteral("Do you want to save the changes you made? "));
    if (declined_) return true;
    return post();
}

// Qt leads both accept() and reject() here, so one place asks for the exit button, Esc and the end
// of the list. The question must come before QDialog::done() hides the screen, because post() goes
// by which boxes are visible. closing_ lets it be asked once.
void Tqvbulk::done(int r)
{
    if (!closing_) {
        closing_ = true;
        askSave();
    }
    QDialog::done(r);
}

void Tqvbulk::edtempnoExit()
{
    const QString typed = edtempno->text().trimmed();
    // The number already on screen needs no search; without this test merely leaving the box would
    // reload the employee and overwrite typed figures.
    if (at_ >= 0 && at_ < staff_.size() && typed == staff_.at(at_).number.trimmed()) return;
    // Leading zeros do not matter: "007" and "7" both become "7", and "0" stays "0". The first
    // match in the present order is taken.
    auto bare = [](QString n) {
        n = n.trimmed();
        while (n.size() > 1 && n.startsWith(QLatin1Char('0'))) n.remove(0, 1);
        return n;
    };
    for (int i = 0; !typed.isEmpty() && i < staff_.size(); ++i)
        if (bare(staff_.at(i).number) == bare(typed)) {
            askSave();
            go(i);
            return;
        }
    // not one of the current staff: the employee fields are emptied and the focus stays
    clearEmployee();
    edtempno->setFocus();
}

// Empties the fields without asking, so typed figures are dropped; eventFilter() therefore calls
// askSave() first.
void Tqvbulk::clearEmployee()
{
    for (QLineEdit* x : {edtempno, edtname, edtfirst, edtgrade, edtqty, edtamt}) x->clear();
    at_ = -1;   // no employee on screen: nothing can be saved until one is chosen
    emptied_ = nullptr;
    changed_ = false;
}

// Takes a code that was typed instead of clicked. It must be in the list, otherwise a message
// follows and the held code returns. Left empty, the allowance box gets its code back, while the
// deduction box gets the focus again.
void Tqvbulk::codeExit(bool allowance)
{
    QLineEdit* box = allowance ? edtallowcode : edtdedn;
    QTableWidget* list = allowance ? dbgallow : dbgdedn;
    const int held = allowance ? allowcode_ : dedncode_;
    const QString typed = box->text().trimmed();
    if (typed.isEmpty()) {
        if (!allowance) box->setFocus();
        else box->setText(QString::number(held));
        return;
    }
    const int code = typed.toInt();
    // The same code again changes nothing; a reload would overwrite figures typed but not saved.
    if (code == held) return;
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->item(r, 0)->text().toInt() == code) {
            // The held code is still the old one during the question, so the typing is saved under
            // the code it was entered for.
            askSave();
            takeCode(allowance, code);
            showEmployee();
            return;
        }
    dialogs().message(allowance ? QStringLiteral("Invalid Allowance Code ") : QStringLiteral("Invalid code "));
    box->setText(QString::number(held));
}



// Moves one place on or back, for the next and prior buttons and keys and after a save. Past
// either end the screen closes: with three employees, at_ = 2 and by = 1 give 3, which is no
// index. With no employee on screen at_ is -1, so step(1) goes to the first.
void Tqvbulk::step(int by)
{
    askSave();
    const int next = at_ + by;
    if (next < 0 || next >= staff_.size()) {
        accept();
        return;
    }
    at_ = next;
    showEmployee();
}

} // namespace qv
