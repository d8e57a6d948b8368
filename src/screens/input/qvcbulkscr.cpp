// The daily work by cost centre screen.
#include "screens/input/qvcbulkscr.h"

#include "common/text.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/adgen.h"
#include "platform/dialogs.h"
#include "screens/common/controlwiring.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"
#include "screens/input/inputcontrols.h"
#include "screens/input/inputscreenhelpers.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Captures, for one employee, day and cost centre at a time, the quantity worked, and shows the
// rate and amount that go with it. FormActivate fills the cost centre and staff lists once, then
// showemployee loads a person, settles the cost centre, lists the rows already captured and lets
// readQty fetch the quantity. Leaving a box runs its exit method, which updates qty_, cost_ or the
// day and, for a quantity or day, sets changed_; save writes from those fields, not from the
// boxes. Code that moves off an employee calls askchanges first, while changed_, shown_ and emp_
// still describe the old one. loading_ is held while code fills boxes, so that those writes are
// not taken for typing.
const QString kBulkQtyMask = QStringLiteral("##,###,###,##0.00");
// Up to five decimals, without trailing zeros: 12.5 shows as 12.5, where the quantity mask gives
// 12.50.
const QString kRateMask = QStringLiteral("##,###,###,##0.#####");

using inputscr::caption;

// A cost centre as typed, taken in its stored, right-justified form.
DailyCostCentre typedCost(const QString& text) { return dailyCostCentre(text); }

} // namespace

// Builds and wires the widgets but reads no data; that waits for the first show. The handlers
// return early while loading_ is set, so a method that fills boxes has to set it before and clear
// it after.
Tqvcbulk::Tqvcbulk(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvcbulk"));
    setWindowTitle(QStringLiteral("Daily Work by Cost Centre"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    edtempno = makeEdit(this, "edtempno", EditForm{.maxLength = 5});
    edtname = makeEdit(this, "edtname", true);
    edtfirst = makeEdit(this, "edtfirst", true);
    edtdayno = makeEdit(this, "edtdayno", false);
    edtcost = makeEdit(this, "edtcost", EditForm{.maxLength = 6});
    edtcostdesc = makeEdit(this, "edtcostdesc", true);
    edtqty = makeEdit(this, "edtqty", false);
    edtrate = makeEdit(this, "edtrate", true);
    edtamt = makeEdit(this, "edtamt", true);
    lblqty = makeLabel(this, "lblqty", QStringLiteral("Quantity"));
    lblrate = makeLabel(this, "lblrate", QStringLiteral("Task Rate"));
    cmbauto = makeCombo(this, "cmbauto", {QStringLiteral("Yes"), QStringLiteral("No")});
    int r = 0;
    g->addWidget(edtcompany, r, 0, 1, 2);
    g->addWidget(edttaxyear, r, 2);
    g->addWidget(edtperiod, r, 3);
    g->addWidget(edtpaydate, r++, 4);
    g->addWidget(caption(this, QStringLiteral("Employee Number")), r, 0);
    g->addWidget(edtempno, r, 1);
    g->addWidget(edtname, r, 2);
    g->addWidget(edtfirst, r++, 3);
    g->addWidget(caption(this, QStringLiteral("Day Number")), r, 0);
    g->addWidget(edtdayno, r++, 1);
    g->addWidget(caption(this, QStringLiteral("Cost Centre")), r, 0);
    g->addWidget(edtcost, r, 1);
    g->addWidget(edtcostdesc, r++, 2, 1, 2);
    g->addWidget(lblqty, r, 0);
    g->addWidget(edtqty, r, 1);
    g->addWidget(lblrate, r, 2);
    g->addWidget(edtrate, r, 3);
    g->addWidget(edtamt, r++, 4);
    g->addWidget(caption(this, QStringLiteral("Automatic Call Up")), r, 0);
    g->addWidget(cmbauto, r++, 1);
    left->addLayout(g);
    dbgcost = makeGrid(this, "dbgcost",
                       {QStringLiteral("Cost Centre"), QStringLiteral("Name"), QStringLiteral("Task Qty"), QStringLiteral("Task Amt"),
                        QStringLiteral("Rate"), QStringLiteral("Desc")});
    dbgnotask = makeGrid(this, "dbgnotask", {QStringLiteral("Cost Centre"), QStringLiteral("Name")});
    dbgdayman = makeGrid(this, "dbgdayman", {QStringLiteral("Day"), QStringLiteral("Cost"), QStringLiteral("Qty"), QStringLiteral("Amount")});
    left->addWidget(dbgcost, 1);
    left->addWidget(dbgnotask, 1);
    left->addWidget(dbgdayman, 1);
    auto* bar = new QHBoxLayout;
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("&Update Record (F9)"));
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    for (QWidget* w : std::initializer_list<QWidget*>{btnupdate, btnnext, btnprior, btnexit}) bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(imgexit);
    left->addLayout(bar);
    top->addLayout(left, 3);
    dbgpmaster = makeGrid(this, "dbgpmaster", {QStringLiteral("Ppt"), QStringLiteral("Number"), QStringLiteral("First Name"), QStringLiteral("Surname")});
    top->addWidget(dbgpmaster, 1);

    for (QLineEdit* e : {edtqty, edtrate, edtamt}) e->installEventFilter(new NumericKeys(this));
    // These boxes also pass through eventFilter, which empties them on a mouse press. Reaching
    // them by Tab or setFocus leaves their text alone.
    for (QLineEdit* e : {edtqty, edtempno, edtcost}) e->installEventFilter(this);
    dbgpmaster->installEventFilter(this);   // entering the list asks about a pending change
    for (QTableWidget* t : {dbgcost, dbgnotask}) t->installEventFilter(new NumericKeys(this));
    EditHandlers qh;
    qh.active = [this] { return !loading_; };
    qh.exit = [](TextField&) {};
    qh.after = [this] { qtyExit(); };
    wireEdit(edtqty, std::move(qh));
    EditHandlers dh;
    dh.active = [this] { return !loading_; };
    dh.exit = [](TextField&) {};
    dh.after = [this] { dayExit(); };
    wireEdit(edtdayno, std::move(dh));
    EditHandlers ch;
    ch.active = [this] { return !loading_; };
    ch.exit = [](TextField&) {};
    ch.after = [this] { costExit(); };
    wireEdit(edtcost, std::move(ch));
    // Switching the call-up on shows the employee in hand again.
    stepOnDoubleClick(cmbauto, {QStringLiteral("Yes"), QStringLiteral("No")}, [this] {
        if (!loading_ && cmbauto->currentText() == QLatin1String("Yes") && !shown_.isEmpty()) {
            showemployee(shown_);
            edtempno->setFocus();
        }
    });
    // Qt emits activated for a choice made by the user, not for a change made by code, so the
    // double-click step above carries its own copy of this action and the preset in FormActivate
    // triggers nothing.
    connect(cmbauto, &QComboBox::activated, this, [this] {
        if (!loading_ && cmbauto->currentText() == QLatin1String("Yes") && !shown_.isEmpty()) {
            showemployee(shown_);
            edtempno->setFocus();
        }
    });

    connect(btnupdate, &QPushButton::clicked, this, [this] { btnupdateClick(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { reject(); });
    connect(dbgpmaster, &QTableWidget::cellClicked, this, [this](int row, int) { dbgpmasterCellClick(row); });
    connect(dbgcost, &QTableWidget::cellClicked, this, [this](int row, int) { costCellClick(row); });
    connect(dbgnotask, &QTableWidget::cellClicked, this, [this](int row, int) { costCellClick(row); });
    // Runs on Enter as well as on loss of focus, so it can come twice for one entry; the
    // comparison with shown_ below ends the second run.
    connect(edtempno, &QLineEdit::editingFinished, this, [this] {
        if (loading_) return;
        const QString typed = edtempno->text().trimmed();
        if (typed.isEmpty()) return;
        QString number;
        // Both sides are compared without blanks, so a typed 12 finds a number stored as 12 with
        // padding. No match leaves number empty.
        for (const QString& n : staff_)
            if (n.trimmed() == typed) number = n;
        // emp_.found matters here: edtempnoClick resets emp_ but keeps shown_, so typing the same
        // number again after a click must load the employee afresh rather than stop.
        if (number == shown_ && !number.isEmpty() && emp_.found) return;
        // An unknown number stays in the box for correction; the names are cleared so that they do
        // not appear to belong to it.
        if (number.isEmpty()) {
            loading_ = true;
            edtname->clear();
            edtfirst->clear();
            loading_ = false;
            edtempno->setFocus();
            return;
        }
        // The question has to come before showemployee, which replaces shown_ and qty_, the values
        // a save would write.
        askchanges();
        showemployee(number);
    });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { btnupdateClick(); });
    keys->on(ScreenKey::Next, [this] { btnnextClick(); });
    keys->on(ScreenKey::Prior, [this] { btnpriorClick(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void Tqvcbulk::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The filling must happen once per dialog. FormActivate appends to staff_ and to the grids
    // without emptying them, so a second run after a hide and show would list everybody twice.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvcbulk::FormActivate()
{
    Context& c = ctx();
    a01rdcompandparam();
    loading_ = true;
    cmbauto->setCurrentText(QStringLiteral("No"));
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtperiod->setText(QString::number(c.c2period));
    edtpaydate->setText(c.c2paydate);
    edtdayno->setText(QString::number(dailyDay()));
    keepEntryText(edtdayno);
    loading_ = false;
    const bool tasks = dailyAnyTask();
    // One of the two cost centre grids is visible, depending on whether any tasks exist. Both are
    // filled below in the same order as costs_, so a clicked row is a valid index into costs_
    // whichever grid it came from.
    dbgcost->setVisible(tasks);
    dbgnotask->setVisible(!tasks);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select C1COST, C1DESC, C1CBUDG, C1MBUDG, C1YBUDG, C1UNIT from QVCOST where C1COMP = ? "
                                                    "and C1COST <> 'zzzzzz' order by C1COST"),
                                     {c.c2comp});
    costs_.clear();
    while (q.next()) {
        // The code is kept here as stored, blanks included, while the grids show it trimmed;
        // costCellClick looks it up from costs_, not from the cell.
        costs_ << q.value(0).toString();
        appendGridRow(dbgcost, {q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString(), q.value(3).toString(),
                                q.value(4).toString(), q.value(5).toString().trimmed()});
        appendGridRow(dbgnotask, {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    }
    try {
        AdgenRequest current;
        current.option = 13;   // current staff who are not absent
        // The selection decides who belongs, the master query gives the order and the names. An
        // employee is listed when his number, cut to five characters, is in this set.
        QSet<QString> taken;
        for (const AdgenEmployee& e : adgenSelect(current)) taken.insert(e.number);
        QSqlQuery m = dm().ibquorin.exec(QStringLiteral("select M1PPT, M1NUMBER, M1FIRST, M1NAME from QVMASTER where M1COMP = ? order by M1NUMBER"),
                                         {c.c2comp});
        while (m.next()) {
            const QString number = m.value(1).toString().left(5);
            if (!taken.contains(number)) continue;
            // staff_ and dbgpmaster grow together, one row for each number. The row clicks and the
            // highlighting in showemployee rely on equal indexes, so sorting or filtering one
            // alone would pick the wrong person.
            staff_ << number;
            appendGridRow(dbgpmaster, {m.value(0).toString().trimmed(), number.trimmed(), m.value(2).toString().trimmed(), m.value(3).toString().trimmed()});
        }
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
    // With an empty list nobody is shown: shown_ stays empty, save returns false and a step closes
    // the screen.
    if (!staff_.isEmpty()) showemployee(staff_.first());
}

// Loads an employee and refreshes the whole screen for him. It does not ask about unsaved typing,
// and readQty at its end clears changed_, so callers leaving an employee run askchanges
// beforehand.
void Tqvcbulk::showemployee(const QString& number)
{
    Context& c = ctx();
    // With this flag on, work is committed at each change or reload of the employee. The first
    // call has no one shown before it and so commits nothing. A failed commit is reported and the
    // employee is still loaded.
    if (c.p7flag89 == QLatin1String("Y") && !shown_.isEmpty()) {
        try {
            n00commit();
        } catch (const DbError& e) {
            dialogs().message(e.message());
        }
    }
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select M1NAME, M1FIRST, M1COST, M1RATE from QVMASTER where M1COMP = ? and M1NUMBER = ?"),
                                     {c.c2comp, number});
    // A number without a master record leaves the previous employee in hand, as shown_ and emp_
    // are not yet touched.
    if (!q.next()) return;
    shown_ = number;
    c.m1number = number;
    emp_ = MultEmployee{};
    emp_.found = true;
    emp_.number = number;
    emp_.name = q.value(0).toString().trimmed();
    emp_.first = q.value(1).toString().trimmed();
    // Only trailing blanks go, because cost centre codes are right-justified and the leading ones
    // are part of the stored form.
    emp_.cost = withoutTrailingSpace(q.value(2).toString());
    emp_.rate = q.value(3).toDouble();
    loading_ = true;
    edtempno->setText(number.trimmed());
    keepEntryText(edtempno);
    edtname->setText(emp_.name);
    edtfirst->setText(emp_.first);
    edtfirst->setVisible(!emp_.first.isEmpty());
    edtamt->clear();
    const int row = int(staff_.indexOf(number));
    if (row >= 0) dbgpmaster->setCurrentCell(row, 1);
    loading_ = false;
    // The cost centre is worked out for the first employee: from his first captured row, or from
    // his master record if he has none. After that it stays for the following employees until
    // another is typed or clicked, so a run of people can be keyed against one centre.
    if (!costChosen_) {
        const std::vector<DailyRow> rows = dailyRows(number);
        DailyCostCentre cc = dailyCostCentre(rows.empty() ? emp_.cost : rows.front().cost);
        // The removed centre is still displayed, but its found stays false and save refuses it.
        if (!cc.found) cc.desc = QStringLiteral("Cost Centre Removed");
        takeCost(cc);
        costChosen_ = true;
    }
    showRows();
    readQty();
}

// Makes c the current cost centre and sets its captions, which depend on the centre. It does not
// fetch the quantity, so a caller that changes the centre follows with readQty. costExit may pass
// cost_ itself to restore the box, which makes the assignment a harmless self-assignment.
void Tqvcbulk::takeCost(const DailyCostCentre& c)
{
    cost_ = c;
    loading_ = true;
    edtcost->setText(c.code.trimmed());
    keepEntryText(edtcost);
    edtcostdesc->setText(c.desc);
    lblqty->setText(dailyQtyCaption(c, ctx().c2timehd));
    lblrate->setText(dailyRateCaption(c, ctx().c2timehd));
    loading_ = false;
}

// Rebuilds the grid from the employee's rows, for whatever days dailyRows returns, not just the
// day in the box.
void Tqvcbulk::showRows()
{
    dbgdayman->setRowCount(0);
    for (const DailyRow& r : dailyRows(shown_))
        appendGridRow(dbgdayman, {QString::number(r.day), r.cost, formatFloat((long double)r.qty, kBulkQtyMask), formatFloat((long double)r.amt, kBulkQtyMask)});
}

// Fetches the stored quantity for the employee, day and cost centre in hand and replaces qty_ with
// it. Anything that changes one of those three must come first. The amount uses the full rate
// rather than its displayed text: 8 at 12.5 shows 100.00.
void Tqvcbulk::readQty()
{
    qty_ = dailyQty(shown_, dailyDay(), cost_.code);
    const double rate = dailyShownRate(cost_, emp_.rate);
    loading_ = true;
    edtqty->setText(formatFloat((long double)qty_, kBulkQtyMask));
    keepEntryText(edtqty);
    edtrate->setText(formatFloat((long double)rate, kRateMask));
    edtamt->setText(formatFloat(b10cents((long double)qty_ * rate), kBulkQtyMask));
    loading_ = false;
    if (suspended_)
        dbgpmaster->setFocus();
    else
        edtqty->setFocus();
    // What is on screen now equals what is stored, so nothing is pending. A caller that wants the
    // change mark set must do it after this call.
    changed_ = false;
}

bool Tqvcbulk::eventFilter(QObject* watched, QEvent* e)
{
    // activated_ keeps the list quiet until the first show, when there is no employee to ask
    // about.
    if (watched == dbgpmaster && e->type() == QEvent::FocusIn && !loading_ && activated_) askchanges();
    if (e->type() != QEvent::MouseButtonPress || loading_ || !activated_) return QDialog::eventFilter(watched, e);
    // A click in the quantity or the cost centre empties it for the new entry; leaving it reads what is there.
    if (watched == edtqty || watched == edtcost) static_cast<QLineEdit*>(watched)->clear();
    if (watched == edtempno) edtempnoClick();
    return QDialog::eventFilter(watched, e);
}

void Tqvcbulk::edtempnoClick()
{
    // A click in the number is the choice of another employee: the save question first, then the
    // employee's boxes emptied. Until a number is taken no employee is in hand, so nothing is saved.
    askchanges();
    // save returns false while emp_.found is false. shown_ is left as it was, so Next and Prior
    // still count from the employee last shown.
    emp_ = MultEmployee{};
    qty_ = 0;
    loading_ = true;
    for (QLineEdit* box : {edtempno, edtname, edtfirst}) box->clear();
    edtrate->setText(QStringLiteral("0.00"));
    edtqty->setText(QStringLiteral("0"));
    keepEntryText(edtqty);
    edtamt->setText(QStringLiteral("0"));
    keepEntryText(edtempno);
    loading_ = false;
    changed_ = false;
}

// Refreshes the displayed amount from qty_ after typing. The figure is for guidance: save passes
// on the quantity and not this amount.
void Tqvcbulk::showGuide() { edtamt->setText(formatFloat((long double)dailyGuideValue(qty_, cost_, emp_.rate), kBulkQtyMask)); }

void Tqvcbulk::qtyExit()
{
    // The text is compared with the one last kept by keepEntryText, so passing through the box
    // without a change neither reformats it nor marks it as changed.
    if (!differsFromEntry(edtqty)) return;
    QString after, good;
    long double v = 0;
    // An empty box counts as 0, so a click that empties 5.00, followed by leaving the box, gives a
    // quantity of 0.00 and marks a change.
    c01formatamt(edtqty->text().trimmed().isEmpty() ? QStringLiteral("0") : edtqty->text(), after, v, good, 2);
    if (good != QLatin1String("Y")) {
        edtqty->setFocus();
        return;
    }
    changed_ = true;
    qty_ = double(v);
    loading_ = true;
    edtqty->setText(formatFloat(v, kBulkQtyMask));
    keepEntryText(edtqty);
    loading_ = false;
    showGuide();
}

// Takes a new day number. A reading of 0 means the text was not accepted, and the day in force is
// put back.
void Tqvcbulk::dayExit()
{
    if (!differsFromEntry(edtdayno)) return;
    const int day = readDailyDay(edtdayno->text());
    loading_ = true;
    if (day == 0) {
        edtdayno->setText(QString::number(dailyDay()));
        keepEntryText(edtdayno);
        loading_ = false;
        return;
    }
    // The day must be set before readQty, which asks dailyDay() for the day to look up.
    setDailyDay(day);
    edtdayno->setText(QString::number(day));
    keepEntryText(edtdayno);
    loading_ = false;
    readQty();
    // Set last, since readQty has just cleared it: a change of day counts as a change to be saved.
    changed_ = true;
}

void Tqvcbulk::costExit()
{
    if (!differsFromEntry(edtcost)) return;
    if (edtcost->text().trimmed().isEmpty()) {
        edtcost->setFocus();
        return;
    }
    const DailyCostCentre c = typedCost(edtcost->text());
    if (!c.found) {
        dialogs().message(kDailyInvalidCost);
        // cost_ still holds the last good centre, so this restores the box and its description.
        // The quantity was not touched and needs no new reading.
        takeCost(cost_);
        edtcost->setFocus();
        return;
    }
    takeCost(c);
    costChosen_ = true;
    readQty();
}

void Tqvcbulk::costCellClick(int row)
{
    if (row < 0 || row >= costs_.size()) return;
    takeCost(dailyCostCentre(costs_.at(row)));
    costChosen_ = true;
    readQty();
}

bool Tqvcbulk::btnupdateClick()
{
    // F9 leaves the focus in the box being typed in, so its exit has not run yet and qty_, the day
    // or cost_ would be stale. Running it here takes the entry in; if it had already run, the
    // unchanged text makes it return at once.
    QWidget* f = focusWidget();
    if (f == edtqty) qtyExit();
    else if (f == edtdayno) dayExit();
    else if (f == edtcost) costExit();
    return save(false);
}

// Writes qty_ for the employee, day and cost centre in hand. From the prompt it stops after
// writing, because the code that asked does the moving itself; otherwise it goes on to the next
// employee or reloads this one so that the grid shows the new row.
bool Tqvcbulk::save(bool fromPrompt)
{
    if (shown_.isEmpty() || !emp_.found || !cost_.found) return false;
    // A text returned by saveDailyQty means the quantity was not saved; the screen then stays
    // where it is.
    if (!saveDailyQty(shown_, dailyDay(), cost_.code, qty_).isEmpty()) return false;
    // Cleared before step, which may close the screen through reject; otherwise askchanges there
    // would ask about work just saved.
    changed_ = false;
    if (fromPrompt) return true;
    if (cmbauto->currentText() == QLatin1String("Yes") && !suspended_) {
        step(1);
    } else {
        showemployee(shown_);
        // Must follow showemployee, whose readQty puts the focus on the quantity.
        edtempno->setFocus();
    }
    return true;
}

void Tqvcbulk::askchanges()
{
    // suspended_ stops a second question from opening inside the first, for instance when the
    // employee list receives the focus while the prompt is being handled.
    if (!changed_ || suspended_) return;
    suspended_ = true;
    if (dialogs().confirm(QStringLiteral("Do you want to save the changes you made? "))) save(true);
    changed_ = false;
    suspended_ = false;
}

// Moves by position in staff_ and closes the screen past either end. With three employees, a step
// of 1 from index 2 gives 3, which is outside the list. An empty list closes as well, as 0 is
// already out of range.
void Tqvcbulk::step(int direction)
{
    const int at = int(staff_.indexOf(shown_)) + direction;
    if (at < 0 || at >= staff_.size()) {
        reject();
        return;
    }
    showemployee(staff_.at(at));
}

void Tqvcbulk::btnnextClick()
{
    // Once this has run changed_ is false, so a step that ends in reject does not ask again.
    askchanges();
    step(1);
}

void Tqvcbulk::btnpriorClick()
{
    askchanges();
    step(-1);
}

void Tqvcbulk::dbgpmasterCellClick(int row)
{
    if (row < 0 || row >= staff_.size()) return;
    askchanges();
    showemployee(staff_.at(row));
}

// The exit buttons, the Leave key and a step past either end all close through here, as does
// closing the window in Qt, so the save question is put in one place.
void Tqvcbulk::reject()
{
    askchanges();
    QDialog::reject();
}

} // namespace qv
