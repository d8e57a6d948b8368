// The multiple cost centre entry screen.
#include "screens/input/qvmultscr.h"

#include "codes/allowcodes.h"
#include "common/boxkey.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/adgen.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/controlwiring.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"
#include "screens/input/inputcontrols.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

// Used for the entry boxes and totals; the narrower mask below is for the cells of the saved rows.
const QString kMultMask = QStringLiteral("#,###,###,###,##0.00");
const QString kMultGridMask = QStringLiteral("##,##0.00");

QString multMoney(double v) { return formatFloat((long double)v, kMultMask); }

// Reads a typed quantity. A blank box counts as zero, so a quantity emptied by a click and left
// that way becomes 0.00. When the text cannot be read the result is false and value is not
// touched.
bool multReadTyped(const QString& text, double& value)
{
    QString after, good;
    long double v = 0;
    c01formatamt(text.trimmed().isEmpty() ? QStringLiteral("0") : text, after, v, good, 2);
    if (good != QLatin1String("Y")) return false;
    value = double(v);
    return true;
}

} // namespace

// Builds and wires the screen; the data is loaded by FormActivate on the first show.
Tqvmult::Tqvmult(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvmult"));
    setWindowTitle(QStringLiteral("Multiple Cost Centre Entry"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* head = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    edtempno = makeEdit(this, "edtempno", EditForm{.maxLength = 5});
    edtname = makeEdit(this, "edtname", true);
    edtfirst = makeEdit(this, "edtfirst", true);
    dblpname = makeCombo(this, "dblpname", {},
                         ComboForm{.visibleItems = 30, .hint = QStringLiteral("Click on Drop Down Arrow to see list of Employees")});
    cmbsort = makeCombo(this, "cmbsort", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")});
    edtcost = makeEdit(this, "edtcost", EditForm{.maxLength = 6});
    edtcostdesc = makeEdit(this, "edtcostdesc", true);
    edtrate = makeEdit(this, "edtrate", true);
    edtsalary = makeEdit(this, "edtsalary", true);
    lblrate = makeLabel(this, "lblrate", QStringLiteral("Hourly Rate"));
    cmbcostorder = makeCombo(this, "cmbcostorder", {QStringLiteral("Employee"), QStringLiteral("Cost")});
    cmbauto = makeCombo(this, "cmbauto", {QStringLiteral("Yes"), QStringLiteral("No")});
    // r moves on with the r++ in the last widget of each grid row, so the order of these calls
    // sets the layout.
    int r = 0;
    head->addWidget(edtcompany, r, 0, 1, 3);
    head->addWidget(edtpaydate, r++, 3);
    head->addWidget(new QLabel(QStringLiteral("Employee Number"), this), r, 0);
    head->addWidget(edtempno, r, 1);
    head->addWidget(dblpname, r, 2);
    head->addWidget(edtfirst, r++, 3);
    head->addWidget(edtname, r, 2);
    head->addWidget(new QLabel(QStringLiteral("Sort Option"), this), r, 0);
    head->addWidget(cmbsort, r++, 1);
    head->addWidget(new QLabel(QStringLiteral("Cost Centre"), this), r, 0);
    head->addWidget(edtcost, r, 1);
    head->addWidget(edtcostdesc, r++, 2, 1, 2);
    head->addWidget(lblrate, r, 0);
    head->addWidget(edtrate, r, 1);
    head->addWidget(new QLabel(QStringLiteral("Salary"), this), r, 2);
    head->addWidget(edtsalary, r++, 3);
    head->addWidget(new QLabel(QStringLiteral("Capture by Cost or Employee"), this), r, 0);
    head->addWidget(cmbcostorder, r, 1);
    head->addWidget(new QLabel(QStringLiteral("Automatic Call Up"), this), r, 2);
    head->addWidget(cmbauto, r++, 3);
    left->addLayout(head);

    auto* cols = new QGridLayout;
    lblotunits = makeLabel(this, "lblotunits", QStringLiteral("Hours"));
    lbltotunits = makeLabel(this, "lbltotunits", QStringLiteral("Hours"));
    cols->addWidget(lblotunits, 0, 1);
    cols->addWidget(lbltotunits, 0, 3);
    // One pass builds a whole column: caption, quantity, amount and total. The same index k is
    // used in edtqty, edtamt, edttotal, cols_, qty_ and amt_, so these have to keep one order.
    // Column 0 is normal time and has object names of its own; the others are numbered, such as
    // edtotime1 and edtamt1.
    for (int k = 0; k < kMultColumns; ++k) {
        const QByteArray n = QByteArray::number(k);
        lblcol[size_t(k)] = makeLabel(this, QString::fromLatin1("lblcol" + n), QString());
        edtqty[size_t(k)] = makeEdit(this, k == 0 ? "edthours" : ("edtotime" + n).constData(), false);
        edtamt[size_t(k)] = makeEdit(this, k == 0 ? "edtbasic" : ("edtamt" + n).constData(), true);
        edttotal[size_t(k)] = makeEdit(this, ("edttotal" + n).constData(), true);
        cols->addWidget(lblcol[size_t(k)], k + 1, 0);
        cols->addWidget(edtqty[size_t(k)], k + 1, 1);
        cols->addWidget(edtamt[size_t(k)], k + 1, 2);
        cols->addWidget(edttotal[size_t(k)], k + 1, 3);
        for (QLineEdit* e : {edtqty[size_t(k)], edtamt[size_t(k)]}) e->installEventFilter(new NumericKeys(this));
        EditHandlers h;
        h.active = [this] { return !loading_; };
        h.exit = [](TextField&) {};   // the reading is the column's own (quantityExit)
        // k is captured by value because the loop variable is gone by the time the handler runs.
        h.after = [this, k] { quantityExit(k); };
        wireEdit(edtqty[size_t(k)], std::move(h));
    }
    left->addLayout(cols);
    dbgmult = makeGrid(this, "dbgmult",
                       {QStringLiteral("Cost"), QStringLiteral("Normal"), QStringLiteral("Normal "), QStringLiteral("1.5 Qty"),
                        QStringLiteral("Time&Half"), QStringLiteral("Double Qty"), QStringLiteral("Double Amt"), QStringLiteral("OTime3"),
                        QStringLiteral("Otime 3 Amt")});
    left->addWidget(dbgmult, 1);
    auto* bar = new QHBoxLayout;
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Press F6 to Clear Table"));
    btncreate = makeButton(this, "btncreate", QStringLiteral("Press F7 to Create New Files"));
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    imgupdate = makeImage(this, "imgupdate", "Update Record (F9)");
    imgdelete = makeImage(this, "imgdelete", "Clear Multiple Cost Centre Table");
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    // Two rows of buttons, so that the screen fits a 1280-pixel display.
    auto* bar2 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnupdate, btndelete, btncreate}) bar->addWidget(w);
    bar->addStretch();
    for (QToolButton* b : {imgupdate, imgdelete, imgexit}) bar->addWidget(b);
    for (QWidget* w : std::initializer_list<QWidget*>{btnnext, btnprior, btnexit}) bar2->addWidget(w);
    bar2->addStretch();
    left->addLayout(bar);
    left->addLayout(bar2);
    top->addLayout(left, 3);
    auto* right = new QVBoxLayout;
    dbgpmaster = makeGrid(this, "dbgpmaster", {QStringLiteral("Ppt"), QStringLiteral("Number"), QStringLiteral("Name")});
    dbgcost = makeGrid(this, "dbgcost", {QStringLiteral("Cost"), QStringLiteral("Description")});
    right->addWidget(dbgpmaster, 1);
    right->addWidget(dbgcost, 1);
    top->addLayout(right, 1);

    connect(btnupdate, &QPushButton::clicked, this, [this] { btnupdateClick(); });
    connect(imgupdate, &QToolButton::clicked, this, [this] { btnupdateClick(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { btndeleteClick(); });
    connect(imgdelete, &QToolButton::clicked, this, [this] { imgdeleteClick(); });
    connect(btncreate, &QPushButton::clicked, this, [this] { btncreateClick(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { reject(); });
    // The grid row is an index into staff_, which loadStaff sorts before filling the grid from it.
    connect(dbgpmaster, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0 && row < staff_.size()) chooseEmployee(staff_.at(row).number);
    });
    // The list shows names, so the employee's key travels in the item data. activated fires for
    // the operator's choice and not when code moves the index.
    connect(dblpname, &QComboBox::activated, this, [this](int i) {
        if (!loading_ && i >= 0) chooseEmployee(dblpname->itemData(i).toString());
    });
    connect(dbgcost, &QTableWidget::cellClicked, this, [this](int row, int) { dbgcostCellClick(row); });
    connect(dbgmult, &QTableWidget::cellClicked, this, [this](int row, int) { dbgmultCellClick(row); });
    connect(cmbsort, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_) loadStaff();
    });
    stepOnDoubleClick(cmbcostorder, {QStringLiteral("Employee"), QStringLiteral("Cost")});
    stepOnDoubleClick(cmbauto, {QStringLiteral("Yes"), QStringLiteral("No")});
    // Finds the stored key for the typed number and shows that employee. Leaving the box with the
    // shown employee's number does nothing, which matters because the box is left often. A number
    // outside staff_ is reported and the shown one put back.
    connect(edtempno, &QLineEdit::editingFinished, this, [this] {
        if (loading_) return;
        const QString typed = edtempno->text().trimmed();
        if (typed.isEmpty()) return;
        QString number = typed;
        for (const Person& p : staff_)
            if (p.number.trimmed() == typed) number = p.number;
        if (number == shown_) return;
        const auto at = std::find_if(staff_.begin(), staff_.end(), [&](const Person& p) { return p.number == number; });
        if (at == staff_.end()) {
            dialogs().message(QStringLiteral("Invalid Employee Number"));
            edtempno->setText(shown_);
            return;
        }
        chooseEmployee(number);
    });
    // Both sides are compared in key form, so leaving the box without a new code has no effect.
    // The question about changes comes before takeCost because save writes under cost_, which must
    // still be the old cost centre. A cost centre without a saved row opens with zero quantities.
    connect(edtcost, &QLineEdit::editingFinished, this, [this] {
        if (loading_ || boxKey(edtcost->text(), KeyKind::CostCentre) == cost_) return;
        askchanges();
        if (takeCost(edtcost->text())) {
            const auto at = std::find_if(rows_.begin(), rows_.end(), [this](const MultRow& row) { return row.cost == cost_; });
            showRow(at == rows_.end() ? nullptr : &*at);
        }
    });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { btnupdateClick(); });
    keys->on(ScreenKey::Next, [this] { btnnextClick(); });
    keys->on(ScreenKey::Prior, [this] { btnpriorClick(); });
    keys->on(ScreenKey::Delete, [this] { btndeleteClick(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
    // F7 is this screen's own key: every control passes it here.
    installEventFilter(this);
    // Must remain the last step of the constructor: findChildren returns the controls that exist
    // now, and one created later would not pass F7 on.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Handles the F7 key and clicks in the quantity boxes. F7 is consumed, while a click goes on to
// the box after it has been emptied.
bool Tqvmult::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F7
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        btncreateClick();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && !loading_) {
        // A click in a quantity empties it for the new figure; leaving it re-reads what is there.
        for (QLineEdit* box : edtqty)
            if (watched == box && !box->isReadOnly()) box->clear();
    }
    return QDialog::eventFilter(watched, event);
}

// activated_ limits the loading to the first show; a second run would reset the two capture
// options and offer the creation of files again.
void Tqvmult::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Decides what stays put when the employee changes. In cost order showemployee keeps the current
// cost centre; otherwise it opens the employee's first saved row.
bool Tqvmult::byCost() const { return cmbcostorder->currentText() == QLatin1String("Cost"); }

// Loads the company settings, column captions, cost centres and staff, in that order, and then
// shows an employee if one is wanted.
void Tqvmult::FormActivate()
{
    Context& c = ctx();
    a01rdcompandparam();
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    edtpaydate->setText(c.c2paydate);
    loading_ = true;
    cmbcostorder->setCurrentText(QStringLiteral("Employee"));
    cmbauto->setCurrentText(QStringLiteral("Yes"));
    loading_ = false;
    // A failure here is reported and the screen still opens.
    try {
        f48storeallows();
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
    cols_ = multColumns();
    units_ = multUnits();
    for (int k = 0; k < kMultColumns; ++k) {
        lblcol[size_t(k)]->setText(cols_.caption[size_t(k)]);
        // A column that is not in use disappears as a whole, caption and total included, but it
        // keeps its index in the arrays.
        for (QWidget* w : std::initializer_list<QWidget*>{lblcol[size_t(k)], edtqty[size_t(k)], edtamt[size_t(k)], edttotal[size_t(k)]})
            w->setVisible(cols_.visible[size_t(k)]);
    }
    lblrate->setText(c.c2timehd == QLatin1String("D") ? QStringLiteral("Daily Rate") : QStringLiteral("Hourly Rate"));
    const QString otUnit = c.c2otimehd == QLatin1String("D") ? QStringLiteral("Days") : QStringLiteral("Hours");
    lblotunits->setText(otUnit);
    lbltotunits->setText(otUnit);
    dbgcost->setRowCount(0);
    costs_.clear();
    // costs_ gets one key for each grid row in the same loop, so dbgcostCellClick can use the row
    // as an index. The list keeps leading spaces, which the trimmed grid text loses.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select C1COST, C1DESC from QVCOST where C1COMP = ? and C1COST <> 'zzzzzz' order by C1COST"),
                                     {c.c2comp});
    while (q.next()) {
        costs_ << withoutTrailingSpace(q.value(0).toString());   // the key as stored
        appendGridRow(dbgcost, {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    }
    loadStaff();
    // With no rows for the company the operator is offered the creation straight away. If he
    // agrees, btncreateClick also shows the first employee.
    if (dm().ibquorin.scalar(QStringLiteral("select count(*) from QVMCOST where C10COMP = ?"), {c.c2comp}).toInt() == 0)
        btncreateClick();
    // Skipped when the step above has already shown someone, or when the company setting is N.
    if (shown_.isEmpty() && c.c2showfirst != QLatin1String("N") && !staff_.isEmpty()) showemployee(staff_.first().number);
}

// Rebuilds the staff list in the chosen sort order. The employee on screen is not changed, and
// step finds his new position by his number.
void Tqvmult::loadStaff()
{
    const Context& c = ctx();
    staff_.clear();
    try {
        AdgenRequest current;
        current.option = 13;   // current staff who are not absent
        QSet<QString> taken;
        // The selection gives the keys of those who may be captured; the query below adds pay
        // point and names and is filtered by this set.
        for (const AdgenEmployee& e : adgenSelect(current)) taken.insert(e.number);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select M1NUMBER, M1PPT, M1FIRST, M1NAME from QVMASTER where M1COMP = ?"), {c.c2comp});
        while (q.next()) {
            Person p{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                     q.value(3).toString().trimmed()};
            // Puts the stored form of the number back in place of the trimmed one. If the
            // selection holds "  123", a row trimmed to "123" gets "  123" again, so that the
            // contains test and the later lookups match.
            for (const QString& n : taken)
                if (n.trimmed() == p.number) p.number = n;
            if (taken.contains(p.number)) staff_ << p;
        }
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
    const QString by = cmbsort->currentText();
    // Equal surnames or first names are ordered by number, so Next and Prior follow a fixed
    // sequence.
    std::stable_sort(staff_.begin(), staff_.end(), [&by](const Person& a, const Person& b) {
        if (by == QLatin1String("Surname")) return std::tie(a.surname, a.number) < std::tie(b.surname, b.number);
        if (by == QLatin1String("First Name")) return std::tie(a.first, a.number) < std::tie(b.first, b.number);
        return a.number < b.number;
    });
    loading_ = true;
    dblpname->clear();
    dbgpmaster->setRowCount(0);
    for (const Person& p : staff_) {
        dblpname->addItem(p.surname + QLatin1Char(' ') + p.first, p.number);
        appendGridRow(dbgpmaster, {p.ppt, p.number, p.surname + QLatin1Char(' ') + p.first});
    }
    loading_ = false;
}

// The question comes first because showemployee replaces shown_ and the quantities, after which a
// save would have the wrong employee and figures.
void Tqvmult::chooseEmployee(const QString& number)
{
    askchanges();
    showemployee(number);
}

// Makes an employee current: reads his details and saved rows, refreshes totals and grid, then
// chooses the row to edit. It does not ask about unsaved changes, so callers have to do that
// beforehand.
void Tqvmult::showemployee(const QString& number)
{
    Context& c = ctx();
    // Other stations' saves are seen once the transaction in hand is committed.
    if (c.p7flag89 == QLatin1String("Y") && !shown_.isEmpty()) {
        try {
            n00commit();
        } catch (const DbError& e) {
            dialogs().message(e.message());
        }
    }
    emp_ = multEmployee(number);
    if (!emp_.found) return;
    shown_ = number;
    // The shared context follows the screen, so code that reads m1number from it gets the shown
    // employee.
    c.m1number = number;
    loading_ = true;
    edtempno->setText(number.trimmed());
    edtname->setText(emp_.name);
    edtfirst->setText(emp_.first);
    const int at = dblpname->findData(number);
    if (at >= 0) dblpname->setCurrentIndex(at);
    for (int row = 0; row < staff_.size(); ++row)
        if (staff_.at(row).number == number) dbgpmaster->setCurrentCell(row, 1);
    loading_ = false;
    // Read before the totals and the choice of row, as both work from rows_.
    rows_ = multRows(number);
    showTotals();
    if (!byCost()) {
        // In employee order the first saved row is opened. Without one, his own cost centre is
        // taken with zero quantities.
        const QString cost = rows_.empty() ? emp_.cost : rows_.front().cost;
        if (!takeCost(cost)) {
            clearRow();
        } else {
            showRow(rows_.empty() ? nullptr : &rows_.front());
        }
    } else {
        // In cost order cost_ is carried over from the previous employee. If this one has a row
        // for it, that row is shown; if not, the boxes are blank for a new entry.
        const auto row = std::find_if(rows_.begin(), rows_.end(), [this](const MultRow& r) { return r.cost == cost_; });
        if (row != rows_.end())
            showRow(&*row);
        else
            clearRow();
    }
}

// Recalculates the totals and refills the grid from rows_, one line per row in the same order,
// which lets the click and delete handlers index rows_ by grid row. totals_ is also handed to
// saveMultRow, so call this after each reload of rows_.
void Tqvmult::showTotals()
{
    totals_ = multTotals(rows_);
    for (int k = 0; k < kMultColumns; ++k) edttotal[size_t(k)]->setText(multMoney(totals_[size_t(k)]));
    dbgmult->setRowCount(0);
    for (const MultRow& r : rows_)
        appendGridRow(dbgmult, {r.cost.trimmed(), formatFloat(r.qty[0], kMultGridMask), formatFloat(r.amt[0], kMultGridMask), formatFloat(r.qty[1], kMultGridMask),
                                formatFloat(r.amt[1], kMultGridMask), formatFloat(r.qty[2], kMultGridMask), formatFloat(r.amt[2], kMultGridMask),
                                formatFloat(r.qty[3], kMultGridMask), formatFloat(r.amt[3], kMultGridMask)});
}

// Makes the cost centre of `text` (a typed box, a shown row or a stored key, each taken in its
// stored, right-justified form) the current one when it exists; an unknown one is told and the
// field emptied and focused.
bool Tqvmult::takeCost(const QString& text)
{
    // The key form is what the table is searched with and what cost_ holds, so it can be compared
    // directly with the cost of a saved row.
    const QString code = boxKey(text, KeyKind::CostCentre);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select C1DESC from QVCOST where C1COMP = ? and C1COST = ?"), {ctx().c2comp, code});
    if (code.isEmpty() || !q.next()) {
        dialogs().message(QStringLiteral("Invalid Cost ") + text.trimmed());
        // Clearing cost_ as well as the boxes means a code retyped afterwards counts as new in the
        // edtcost handler and is looked up again.
        cost_.clear();
        loading_ = true;
        edtcost->clear();
        edtcostdesc->clear();
        loading_ = false;
        edtcost->setFocus();
        return false;
    }
    cost_ = code;
    loading_ = true;
    edtcost->setText(code.trimmed());
    edtcostdesc->setText(q.value(0).toString().trimmed());
    loading_ = false;
    return true;
}

// Empties the entry for a cost centre without figures. The blank text is recorded as the entry
// text, so leaving an untouched box does not look like an edit.
void Tqvmult::clearRow()
{
    qty_ = {};
    amt_ = {};
    loading_ = true;
    for (int k = 0; k < kMultColumns; ++k) {
        edtqty[size_t(k)]->clear();
        edtamt[size_t(k)]->clear();
        keepEntryText(edtqty[size_t(k)]);
    }
    loading_ = false;
    changed_ = false;
}

// Puts a saved row into the entry, or zeros for a null pointer. Only the quantities are taken from
// the row; value() works the amounts out anew at the present rate. The row is copied, so the
// pointer need not outlive the call.
void Tqvmult::showRow(const MultRow* row)
{
    qty_ = row ? row->qty : MultFigures{};
    value();
    loading_ = true;
    for (int k = 0; k < kMultColumns; ++k) {
        edtqty[size_t(k)]->setText(multMoney(qty_[size_t(k)]));
        // quantityExit compares with this text. Without it, simply leaving the box would count as
        // a change.
        keepEntryText(edtqty[size_t(k)]);
    }
    loading_ = false;
    changed_ = false;
    edtqty[0]->setFocus();
}

// Values the row in hand: the days its normal time gives, the working rate and salary on them, the
// overtime base rate the rate routines give for them.
void Tqvmult::value()
{
    const double days = multDays(qty_[0], units_);
    // Rate and salary start from the employee's own figures each time. Starting from the last
    // result would apply the adjustment for days on top of itself with each quantity entered.
    rate_ = emp_.rate;
    salary_ = emp_.salary;
    multWorkingPay(ctx().c2sw == QLatin1String("S"), days, rate_, salary_);
    // A separate reading for the days worked, of which only the overtime base is used; emp_ keeps
    // the employee's unadjusted figures.
    const MultEmployee onDays = multEmployee(shown_, days);
    amt_ = multValues(qty_, cols_, rate_, onDays.overtimeBase);
    showValues();
}

void Tqvmult::showValues()
{
    loading_ = true;
    for (int k = 0; k < kMultColumns; ++k) edtamt[size_t(k)]->setText(multMoney(amt_[size_t(k)]));
    edtrate->setText(multMoney(rate_));
    edtsalary->setText(multMoney(salary_));
    loading_ = false;
}

// Takes over quantity k when its box is left and revalues the row. An overtime box that has not
// changed ends here at once. Normal time is revalued even when unchanged, and it marks a change
// only if the box held text before.
void Tqvmult::quantityExit(int k)
{
    QLineEdit* box = edtqty[size_t(k)];
    const bool differs = differsFromEntry(box);
    if (k == 0) {
        if (differs && !entryTextOf(box).isEmpty()) changed_ = true;
    } else {
        if (!differs) return;
        changed_ = true;
    }
    double v = 0;
    // Unreadable text sends the focus back and leaves qty_ with the last good figure.
    if (!multReadTyped(box->text(), v)) {
        box->setFocus();
        return;
    }
    qty_[size_t(k)] = v;
    loading_ = true;
    // The tidied text becomes the new entry text. Typing 7.5 stores 7.5 and shows 7.50, and
    // leaving the box again then finds no difference.
    box->setText(multMoney(v));
    keepEntryText(box);
    loading_ = false;
    value();
}

// A save by key leaves the focus where it is, so the box being typed in has not yet run its exit.
// This runs it, so that the figure is part of the save.
void Tqvmult::leaveFocusedBox()
{
    QWidget* f = focusWidget();
    for (int k = 0; k < kMultColumns; ++k)
        if (f == edtqty[size_t(k)]) quantityExit(k);
}

bool Tqvmult::btnupdateClick()
{
    leaveFocusedBox();
    return save(false);
}

// Writes the row in hand for the shown employee and cost centre. fromPrompt is set when askchanges
// calls: the operator is then already on his way elsewhere, and afterSave would move the screen to
// another employee in between.
bool Tqvmult::save(bool fromPrompt)
{
    MultRow row;
    row.cost = cost_;
    row.qty = qty_;
    row.amt = amt_;
    // The answer is empty for a completed save; otherwise it can name the field to go to, and the
    // figures stay as typed.
    const QString out = saveMultRow(shown_, row, totals_);
    if (out == QLatin1String("edtcost")) edtcost->setFocus();
    if (out == QLatin1String("edtempno")) edtempno->setFocus();
    if (!out.isEmpty()) return false;
    changed_ = false;
    // Read back so that the totals and the grid include the row just written.
    rows_ = multRows(shown_);
    showTotals();
    if (!fromPrompt) afterSave();
    return true;
}

// With automatic call up the next employee follows; on the last one step does nothing and the
// saved row stays on screen. Otherwise the same employee is shown again, with the focus where the
// next choice is made, on the cost grid or the employee number.
void Tqvmult::afterSave()
{
    if (cmbauto->currentText() == QLatin1String("Yes")) {
        step(1);
        return;
    }
    showemployee(shown_);
    if (byCost())
        dbgcost->setFocus();
    else
        edtempno->setFocus();
}

// Offers to save before the row in hand is replaced. The dialog takes the focus, which can set off
// the exit handler of the number or cost box and lead back here; prompting_ stops a second
// question. changed_ is lowered afterwards whatever the answer.
void Tqvmult::askchanges()
{
    if (prompting_) return;
    prompting_ = true;
    if (changed_ && dialogs().confirm(QStringLiteral("Do you want to save the changes you made? "))) save(true);
    changed_ = false;
    prompting_ = false;
}

// Moves within staff_ and stays put at either end. If the shown employee is no longer in the list,
// at is -1, so Next goes to the first employee and Prior does nothing.
void Tqvmult::step(int direction)
{
    int at = -1;
    for (int row = 0; row < staff_.size(); ++row)
        if (staff_.at(row).number == shown_) at = row;
    const int to = at + direction;
    if (to < 0 || to >= staff_.size()) return;
    showemployee(staff_.at(to).number);
}

void Tqvmult::btnnextClick()
{
    askchanges();
    step(1);
}

void Tqvmult::btnpriorClick()
{
    askchanges();
    step(-1);
}

// Changes to the clicked cost centre for the same employee. As with a typed code, pending changes
// are settled first, while cost_ is still the old one.
void Tqvmult::dbgcostCellClick(int row)
{
    if (row < 0 || row >= costs_.size()) return;
    askchanges();
    if (!takeCost(costs_.at(row))) return;
    const auto at = std::find_if(rows_.begin(), rows_.end(), [this](const MultRow& r) { return r.cost == cost_; });
    // No saved row yet: the boxes are blank and the focus is on normal time, ready for typing.
    if (at == rows_.end()) {
        clearRow();
        edtqty[0]->setFocus();
    } else {
        showRow(&*at);
    }
}

// Opens a saved row for change; its cost centre has to be current before its quantities are shown,
// as a save is written under cost_.
void Tqvmult::dbgmultCellClick(int row)
{
    if (row < 0 || row >= int(rows_.size())) return;
    askchanges();
    dbgmult->setCurrentCell(row, 0);
    if (takeCost(rows_[size_t(row)].cost))
        showRow(&rows_[size_t(row)]);
    else
        clearRow();
}

// Deletes the one row that is current in the grid of saved rows, once confirmed; emptying is
// imgdeleteClick's work. True means that a row was deleted.
bool Tqvmult::btndeleteClick()
{
    const int row = dbgmult->currentRow();
    if (shown_.isEmpty() || row < 0 || row >= int(rows_.size())) return false;
    if (!dialogs().confirm(kMultDeleteRow)) return false;
    if (!deleteMultRow(shown_, rows_[size_t(row)].cost)) return false;
    rows_ = multRows(shown_);
    showTotals();
    if (rows_.empty()) {
        clearRow();
    } else {
        // Refilling the grid loses the current row, so one is chosen again: the row that moved up,
        // or the new last one. Deleting index 2 of three leaves two rows and gives min(2, 1) = 1.
        const int to = std::min(row, int(rows_.size()) - 1);
        dbgmult->setCurrentCell(to, 0);
        if (takeCost(rows_[size_t(to)].cost)) showRow(&rows_[size_t(to)]);
    }
    // Comes last because showRow puts the focus on the normal time box.
    edtempno->setFocus();
    return true;
}

// Runs emptyMultCost after a yes and then shows the employee again, since rows_, the totals and
// the grid still hold what was read before.
bool Tqvmult::imgdeleteClick()
{
    if (!dialogs().confirm(kMultEmpty)) return false;
    if (!emptyMultCost()) return false;
    if (!shown_.isEmpty()) showemployee(shown_);
    return true;
}

// Runs the recreation after a yes; it is reached from the button, from F7 and from FormActivate
// when the company has no rows. False means that it was declined or did not run.
bool Tqvmult::btncreateClick()
{
    if (!dialogs().confirm(kMultRecreate)) return false;
    Progress progress;
    const MultRecreate done = recreateMultCost(&progress);
    if (!done.ran) return false;
    // Figures typed before the recreation are dropped here, so the next move does not offer to
    // save them into the new rows.
    changed_ = false;
    if (!staff_.isEmpty()) showemployee(staff_.first().number);
    return true;
}

} // namespace qv
