// The stores item, stores usage and stores import screens.
#include "screens/input/storesscr.h"

#include "codes/stores.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/startup.h"
#include "common/textfield.h"
#include "db/qvdtmscr.h"
#include "input/storesimport.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/input/employeelist.h"
#include "screens/input/inputcontrols.h"
#include "screens/input/inputscreenhelpers.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The price mask shows two decimals. The quantity mask shows two and up to two more when they are
// there: 2.5 reads 2.50 and 0.125 reads 0.125. The usage screen puts its amounts and total through
// the quantity mask as well.
const QString kPriceMask = QStringLiteral("##,###,###,##0.00");
const QString kStoresQtyMask = QStringLiteral("#,###,###,##0.00##");

QString storesMoney(double v) { return formatFloat((long double)v, kPriceMask); }
QString qtyText(double v) { return formatFloat((long double)v, kStoresQtyMask); }

// An amount typed into a box, read with two decimals: none when refused (the reader told why).
bool storesReadTyped(const QString& text, double& value)
{
    // The value is copied out only after the reader answers "Y", so on a refusal the caller's
    // variable keeps what it held. The reformatted text in after is not used; callers write the
    // box themselves through their own mask.
    QString after, good;
    long double v = 0;
    c01formatamt(text, after, v, good, 2);
    if (good != QLatin1String("Y")) return false;
    value = double(v);
    return true;
}

using inputscr::caption;

} // namespace

// ---- Stores Codes ----

Tqvitem::Tqvitem(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvitem"));
    setWindowTitle(QStringLiteral("Stores Codes"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtitem = makeEdit(this, "edtitem", EditForm{.maxLength = 2});
    edtdesc = makeEdit(this, "edtdesc", EditForm{.maxLength = 20});
    edtabbrev = makeEdit(this, "edtabbrev", EditForm{.maxLength = 10});
    edtcost = makeEdit(this, "edtcost", false);
    edtsell = makeEdit(this, "edtsell", false);
    g->addWidget(edtcompany, 0, 0, 1, 2);
    const std::pair<const char*, QLineEdit*> rows[] = {{"Item Number", edtitem},  {"Description", edtdesc}, {"Report Heading", edtabbrev},
                                                       {"Cost Price", edtcost},   {"Selling Price", edtsell}};
    int r = 1;
    for (const auto& [text, box] : rows) {
        g->addWidget(caption(this, QString::fromLatin1(text)), r, 0);
        g->addWidget(box, r++, 1);
    }
    top->addLayout(g);
    dbgitem = makeGrid(this, "dbgitem", {QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("Cost"), QStringLiteral("Selling")});
    top->addWidget(dbgitem, 1);
    auto* bar = new QHBoxLayout;
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("&Save (F9)"));
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior (F4)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Delete"));
    // The button stays hidden but is still the one route to a deletion: the Delete key and
    // imgdelete both call its click(), which works on a hidden button.
    btndelete->hide();
    imgupdate = makeImage(this, "imgupdate", "Update Record (F9)");
    imgdelete = makeImage(this, "imgdelete", "Delete Record (F6)");
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    for (QWidget* w : std::initializer_list<QWidget*>{btnupdate, btnnext, btnprior, btndelete}) bar->addWidget(w);
    bar->addStretch();
    for (QToolButton* b : {imgupdate, imgdelete, imgexit}) bar->addWidget(b);
    top->addLayout(bar);

    for (QLineEdit* e : {edtcost, edtsell}) e->installEventFilter(new NumericKeys(this));
    // textEdited comes from typing and not from setText, so filling the boxes in showItem does not
    // mark the item as changed.
    for (QLineEdit* e : {edtdesc, edtabbrev, edtcost, edtsell})
        connect(e, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    // Leaving a price box rewrites an accepted figure in the price mask, so 12.5 becomes 12.50. A
    // refused text stays in the box, and btnupdateClick reads it again before anything is saved.
    for (QLineEdit* e : {edtcost, edtsell})
        connect(e, &QLineEdit::editingFinished, this, [e] {
            double v = 0;
            if (storesReadTyped(e->text(), v)) e->setText(storesMoney(v));
        });
    connect(edtitem, &QLineEdit::editingFinished, this, [this] { takeTypedItem(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { btnupdateClick(); });
    connect(imgupdate, &QToolButton::clicked, this, [this] { btnupdateClick(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { btndeleteClick(); });
    connect(imgdelete, &QToolButton::clicked, btndelete, &QPushButton::click);
    connect(imgexit, &QToolButton::clicked, this, [this] { reject(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(dbgitem, &QTableWidget::cellClicked, this, [this](int row, int) { dbgitemCellClick(row); });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { btnupdateClick(); });
    keys->on(ScreenKey::Next, [this] { btnnextClick(); });
    keys->on(ScreenKey::Prior, [this] { btnpriorClick(); });
    keys->on(ScreenKey::Delete, [this] { btndelete->click(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void Tqvitem::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog gets a show event each time it is shown again, so the flag limits the loading to
    // the first one. Without it a later show would go back to the first item and drop what was
    // typed.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvitem::FormActivate()
{
    Context& c = ctx();
    a01rdcompandparam();
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    prepareStoresItems();
    loadItems();
    // With an empty list this call does nothing, because showItem ignores an index outside items_.
    showItem(0);
}

// Refills items_ and the grid together in one order, so a grid row number is also an index into
// items_; dbgitemCellClick relies on that. It leaves shown_ and the edit boxes alone, so a caller
// has to show an item afterwards.
void Tqvitem::loadItems()
{
    items_ = storesItems();
    dbgitem->setRowCount(0);
    for (const StoresItem& i : items_)
        appendGridRow(dbgitem, {QString::number(i.code), i.desc, storesMoney(i.cost), storesMoney(i.sell)});
    const bool any = !items_.empty();
    for (QWidget* w : std::initializer_list<QWidget*>{edtitem, btnnext, btnprior}) w->setVisible(any);
}

// Puts one loaded item into the boxes and makes it the current one. An index outside the list
// leaves the boxes, shown_ and changed_ as they were. Text not yet saved is overwritten, so
// callers run askchanges first.
void Tqvitem::showItem(int index)
{
    if (index < 0 || index >= int(items_.size())) return;
    shown_ = index;
    const StoresItem& i = items_[size_t(index)];
    // While this is set, takeTypedItem returns at once, so filling the boxes cannot be taken for a
    // typed item number.
    loading_ = true;
    edtitem->setText(QString::number(i.code));
    edtdesc->setText(i.desc);
    edtabbrev->setText(i.abbrev);
    edtcost->setText(storesMoney(i.cost));
    edtsell->setText(storesMoney(i.sell));
    // The sundry slot keeps its description and report heading fixed, while its two prices stay
    // open to change. The flags are set for each item shown, so moving on to another item unlocks
    // the boxes again.
    const bool sundry = i.code == kSundrySlot;
    edtdesc->setReadOnly(sundry);
    edtabbrev->setReadOnly(sundry);
    dbgitem->setCurrentCell(index, 0);
    loading_ = false;
    changed_ = false;
}

int Tqvitem::shownCode() const { return shown_ >= 0 && shown_ < int(items_.size()) ? items_[size_t(shown_)].code : 0; }

// Looks the typed number up in items_ and moves to it. With codes 1, 2 and 5 loaded and 2 shown,
// typing 5 shows index 2, while typing 4 puts 2 back and returns the focus to the box. Text that
// is no number converts to 0, which the code > 0 test keeps from matching.
void Tqvitem::takeTypedItem()
{
    if (loading_) return;
    const int code = edtitem->text().trimmed().toInt();
    for (int k = 0; k < int(items_.size()); ++k)
        if (items_[size_t(k)].code == code && code > 0) {
            // Typing the number already shown asks nothing and leaves edits in the other boxes as
            // they are.
            if (k != shown_ && askchanges()) showItem(k);
            return;
        }
    edtitem->setText(QString::number(shownCode()));
    edtitem->setFocus();
}

// Saves the boxes under the code of the item shown, then reloads and shows the same position. Each
// refusal returns false before the reload, so the typed text stays on the screen for correction.
bool Tqvitem::btnupdateClick()
{
    if (shown_ < 0) return false;
    StoresItem i;
    // The code comes from the loaded list and not from edtitem: when askchanges saves on the way
    // to another item, that box already holds the number of the item to go to.
    i.code = shownCode();
    i.desc = edtdesc->text();
    i.abbrev = edtabbrev->text();
    if (!storesReadTyped(edtcost->text(), i.cost)) {
        edtcost->setFocus();
        return false;
    }
    if (!storesReadTyped(edtsell->text(), i.sell)) {
        edtsell->setFocus();
        return false;
    }
    // An empty answer means saved. Any other answer stops here, and "edtdesc" also names the box
    // that needs attention.
    const QString out = saveStoresItem(i);
    if (out == QLatin1String("edtdesc")) edtdesc->setFocus();
    if (!out.isEmpty()) return false;
    // The position is kept across the reload, and showItem then displays the values as reloaded
    // and clears changed_.
    const int at = shown_;
    loadItems();
    showItem(at);
    return true;
}

bool Tqvitem::btndeleteClick()
{
    if (shown_ < 0 || shown_ >= int(items_.size())) return false;
    const StoresItem i = items_[size_t(shown_)];
    if (!dialogs().confirm(QStringLiteral("Confirm you would like to Delete Item ") + QString::number(i.code) + QLatin1Char(' ') + i.desc))
        return false;
    if (!deleteStoresItem(i.code)) return false;
    // The position is kept, so once the reloaded list is one shorter, the item that followed the
    // deleted one is shown. After deleting index 4 of five items the list has four, 4 is past the
    // end, and index 3 is shown instead.
    const int at = shown_;
    loadItems();
    if (at < int(items_.size())) {
        showItem(at);
    } else {
        shown_ = -1;
        for (QWidget* w : std::initializer_list<QWidget*>{edtitem, btnnext, btnprior}) w->hide();
        if (!items_.empty()) showItem(int(items_.size()) - 1);
    }
    return true;
}

// Asks about pending edits and, on yes, saves through btnupdateClick. It clears changed_ whatever
// the answer and returns true in each case, so it does not hold a move back. With nothing changed
// there is no question.
bool Tqvitem::askchanges()
{
    if (changed_ && dialogs().confirm(QStringLiteral("Do you want to save the changes you made? "))) btnupdateClick();
    changed_ = false;
    return true;
}

void Tqvitem::btnnextClick()
{
    // The end of the list is tested before the question, so pressing Next on the last item neither
    // asks nor loses edits. A save inside askchanges shows the same index again, so shown_ + 1
    // still points to the following item.
    if (shown_ + 1 >= int(items_.size())) return;
    askchanges();
    showItem(shown_ + 1);
}

void Tqvitem::btnpriorClick()
{
    if (shown_ <= 0) return;
    askchanges();
    showItem(shown_ - 1);
}

// Clicking the row already shown also goes through the question, and then refills the boxes from
// items_. Answering no therefore takes the edits back to the loaded values.
void Tqvitem::dbgitemCellClick(int row)
{
    askchanges();
    showItem(row);
}

// The Leave key and the exit image come here, and QDialog also calls reject when its window is
// closed, so the question about pending edits comes up on each of these ways out.
void Tqvitem::reject()
{
    askchanges();
    QDialog::reject();
}

// ---- Stores Usage by Employee ----

Tqvstore::Tqvstore(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvstore"));
    setWindowTitle(QStringLiteral("Stores Usage by Employee"));
    a003startup();
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    left->addWidget(edtcompany);
    auto* head = new QGridLayout;
    edtempno = makeEdit(this, "edtempno", EditForm{.maxLength = 5});
    edtempno->installEventFilter(this);
    edtfirst = makeEdit(this, "edtfirst", true);
    dblpname = makeCombo(this, "dblpname", {});
    head->addWidget(caption(this, QStringLiteral("Employee Number")), 0, 0);
    head->addWidget(edtempno, 0, 1);
    head->addWidget(caption(this, QStringLiteral("Name")), 0, 2);
    head->addWidget(dblpname, 0, 3);
    head->addWidget(edtfirst, 0, 4);
    left->addLayout(head);
    auto* slotArea = new QWidget(this);
    auto* sg = new QGridLayout(slotArea);
    // The box arrays and values_ are indexed by slot number from 1, which is also the number in
    // the object names: slot 7 is edtq7 and edtq[7].
    for (int k = 1; k <= kStoresPositions; ++k) {
        const auto n = QByteArray::number(k);
        edtitem[size_t(k)] = makeEdit(slotArea, ("edtitem" + n).constData(), true);
        edtrate[size_t(k)] = makeEdit(slotArea, ("edtrate" + n).constData(), true);
        edtq[size_t(k)] = makeEdit(slotArea, ("edtq" + n).constData(), false);
        // An amount is worked out from the quantity and so is read-only, except in the sundry
        // slot, where the amount itself is typed.
        edtamt[size_t(k)] = makeEdit(slotArea, ("edtamt" + n).constData(), k != kSundrySlot);
        edtq[size_t(k)]->setProperty("Tag", k);
        // Slots run down 25 rows and then start a new block of four columns. Slot 25 lands in row
        // 24, column 0; slot 26 in row 0, column 4. The division must come before the
        // multiplication to give whole blocks.
        const int row = (k - 1) % 25, col = (k - 1) / 25 * 4;
        sg->addWidget(edtitem[size_t(k)], row, col);
        sg->addWidget(edtrate[size_t(k)], row, col + 1);
        sg->addWidget(edtq[size_t(k)], row, col + 2);
        sg->addWidget(edtamt[size_t(k)], row, col + 3);
        // Slots 1 to 20 and 35 to 50 take only number keys (no thousands separator); the others are
        // checked when left.
        if (k <= 20 || k >= 35) edtq[size_t(k)]->installEventFilter(new NumericKeys(this, false, false));
        edtq[size_t(k)]->installEventFilter(this);   // a click empties the quantity
        EditHandlers h;
        // Turns the handlers off while the screen fills its own boxes, so that showValues does not
        // lead back into slotExit.
        h.active = [this] { return !loading_; };
        h.exit = [](TextField&) {};   // the reading is the slot's own (slotExit)
        h.after = [this, k] { slotExit(k); };
        // The sundry slot is wired on its amount box, as its quantity box is hidden below;
        // slotExit makes the same choice of box.
        wireEdit(k == kSundrySlot ? edtamt[size_t(k)] : edtq[size_t(k)], std::move(h));
    }
    edtq[kSundrySlot]->hide();
    edtrate[kSundrySlot]->hide();
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(slotArea);
    scroll->setWidgetResizable(true);
    left->addWidget(scroll, 1);
    auto* totals = new QHBoxLayout;
    edttotal = makeEdit(this, "edttotal", true);
    totals->addWidget(caption(this, QStringLiteral("Total Stores Deduction")));
    totals->addWidget(edttotal);
    left->addLayout(totals);
    auto* bar = new QHBoxLayout;
    btnupdate2 = makeButton(this, "btnupdate2", QStringLiteral("&Save (F9)"));
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"));
    imgupdate = makeImage(this, "imgupdate", "Update Record (F9)");
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    for (QWidget* w : std::initializer_list<QWidget*>{btnupdate2, btnnext, btnprior}) bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(imgupdate);
    bar->addWidget(imgexit);
    left->addLayout(bar);
    top->addLayout(left, 3);
    dbgmaster = makeGrid(this, "dbgmaster", {QStringLiteral("Ppt"), QStringLiteral("Number"), QStringLiteral("First Name"), QStringLiteral("Surname")});
    // The record navigator under the list: the pending question, then the employee it leads to.
    DBNav1 = makeListNavigator(this, QStringLiteral("DBNav1"), [this](const QString& which) {
        const QString to = navigatorStep(which, employees_, shown_);
        if (to.isEmpty() || to == shown_) return;
        askchanges();
        showemployee(to);
    });
    auto* listSide = new QVBoxLayout;
    listSide->addWidget(dbgmaster, 1);
    listSide->addWidget(DBNav1);
    top->addLayout(listSide, 1);

    connect(btnupdate2, &QPushButton::clicked, this, [this] { btnupdate2Click(); });
    connect(imgupdate, &QToolButton::clicked, this, [this] { btnupdate2Click(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { reject(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    // The row clicked is used as an index into employees_, so the grid and that list must stay in
    // the same order.
    connect(dbgmaster, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row < 0 || row >= employees_.size()) return;
        askchanges();
        showemployee(employees_[row]);
    });
    connect(dblpname, &QComboBox::activated, this, [this](int i) {
        if (!loading_ && i >= 0) showemployee(dblpname->itemData(i).toString());
    });
    connect(edtempno, &QLineEdit::editingFinished, this, [this] {
        if (loading_) return;
        const QString typed = edtempno->text().trimmed();
        // An empty box is no choice of employee. The click handler in eventFilter empties it, and
        // leaving it that way keeps the current employee.
        if (typed.isEmpty()) return;
        // Employee numbers are compared in a form padded on the left to five characters, so typing
        // 123 looks for two spaces followed by 123. Without the padding a short number would not
        // be found in employees_.
        const QString number = typed.rightJustified(5, QLatin1Char(' '));
        if (number == shown_) return;
        if (!employees_.contains(number)) {
            dialogs().message(QStringLiteral("Invalid Employee Number"));
            // An unknown number puts the current one back, and the quantities and changed_ are not
            // touched.
            edtempno->setText(shown_);
            return;
        }
        askchanges();
        showemployee(number);
    });
    auto* keys = new ScreenKeys(this);
    // With access level "E" the Save key does nothing, and askchanges neither asks nor saves for
    // that level.
    keys->on(ScreenKey::Save, [this] {
        if (ctx().accesslevel != QLatin1String("E")) btnupdate2Click();
    });
    keys->on(ScreenKey::Next, [this] { btnnextClick(); });
    keys->on(ScreenKey::Prior, [this] { btnpriorClick(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void Tqvstore::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Watches mouse presses in the employee number and in the quantity boxes. The event is passed on
// to the base class, so the click still places the cursor as usual.
bool Tqvstore::eventFilter(QObject* watched, QEvent* ev)
{
    if (watched == edtempno && ev->type() == QEvent::MouseButtonPress && activated_ && !loading_) {
        // A click in the number is the choice of another employee: the pending question first
        // (entries not saved are dropped), then the box is emptied for the number.
        if (changed_) {
            askchanges();
            // Showing the same employee again reads the stored quantities back, which removes
            // entries the user chose not to save.
            showemployee(shown_);
        }
        loading_ = true;
        edtempno->clear();
        loading_ = false;
    }
    // A click in a quantity empties it for the new figure; leaving it reads what was typed (nothing is 0).
    if (ev->type() == QEvent::MouseButtonPress && activated_ && !loading_)
        for (int k = 1; k <= kStoresPositions; ++k)
            if (k != kSundrySlot && watched == edtq[size_t(k)]) edtq[size_t(k)]->clear();
    return QDialog::eventFilter(watched, ev);
}

void Tqvstore::FormActivate()
{
    Context& c = ctx();
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    // The item read goes before the loop, which takes the descriptions, list texts and selling
    // prices from the context.
    f152read50items();
    for (int k = 1; k <= kStoresPositions; ++k) {
        // Slots without a description are hidden but not dropped: showValues still goes through
        // them, so a quantity stored there still counts in the total.
        const bool named = !c.storeitemdesc[size_t(k)].isEmpty();
        edtitem[size_t(k)]->setText(c.choicelist[size_t(k)]);
        edtrate[size_t(k)]->setText(QString::number(c.storeitemsell[size_t(k)]));
        for (QLineEdit* e : {edtitem[size_t(k)], edtrate[size_t(k)], edtq[size_t(k)], edtamt[size_t(k)]}) e->setVisible(named);
        // The setVisible call just above would bring these two boxes back for a named sundry slot,
        // so they are hidden again here.
        if (k == kSundrySlot) {
            edtq[size_t(k)]->hide();
            edtrate[size_t(k)]->hide();
        }
    }
    // Lists the company's current employees, without number 99999 and without those marked absent.
    // A null m1absent counts as "N", so such employees are kept.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1ppt, m1number, m1first, m1name from qvmaster where m1comp = ? and m1number <> '99999' "
                                                    "and m1current = 'Y' and coalesce(m1absent, 'N') <> 'Y' order by m1number"),
                                     {c.c2comp});
    loading_ = true;
    fillEmployeeList(q, dbgmaster, dblpname, employees_);
    loading_ = false;
    changed_ = false;
    // Opens on the employee already chosen in the shared context when that number is in the list,
    // otherwise on the first. With an empty list no employee is shown.
    if (employees_.contains(c.m1number))
        showemployee(c.m1number);
    else if (!employees_.isEmpty())
        showemployee(employees_.first());
}

// Makes the given employee current: the heading boxes, the name list and the grid are moved to it,
// then its stored quantities replace values_. Entries not saved are lost at that point, so a
// caller that wants to keep them runs askchanges first.
void Tqvstore::showemployee(const QString& number)
{
    Context& c = ctx();
    // The choice is also kept in the shared context, where FormActivate looks for it when the
    // screen is next opened.
    c.m1number = number;
    shown_ = number;
    loading_ = true;
    edtempno->setText(number);
    const int at = dblpname->findData(number);
    if (at >= 0) dblpname->setCurrentIndex(at);
    const int row = int(employees_.indexOf(number));
    if (row >= 0) dbgmaster->setCurrentCell(row, 1);
    edtfirst->setText(dm().ibquorin.scalar(QStringLiteral("select m1first from qvmaster where m1comp = ? and m1number = ?"), {c.c2comp, number})
                          .toString()
                          .trimmed());
    loading_ = false;
    values_ = storesQuantities(number);
    showValues();
    changed_ = false;
}

void Tqvstore::showValues()
{
    const Context& c = ctx();
    long double total = 0;
    loading_ = true;
    for (int k = 1; k <= kStoresPositions; ++k) {
        const double amount = k == kSundrySlot ? values_[size_t(k)] : storesAmount(values_[size_t(k)], c.storeitemsell[size_t(k)]);
        total += amount;
        edtq[size_t(k)]->setText(qtyText(values_[size_t(k)]));
        edtamt[size_t(k)]->setText(qtyText(amount));
        // Keeps the text just written as the entry text that slotExit compares with, so a figure
        // filled in by the screen does not count as typed.
        keepEntryText(edtq[size_t(k)]);
        keepEntryText(edtamt[size_t(k)]);
    }
    edttotal->setText(qtyText(double(total)));
    loading_ = false;
}

// Takes a typed figure into values_ when its box is left. An unchanged box returns at once, which
// also makes a second call for the same entry harmless, since showValues has renewed the entry
// text by then.
void Tqvstore::slotExit(int slot)
{
    QLineEdit* box = slot == kSundrySlot ? edtamt[size_t(slot)] : edtq[size_t(slot)];
    if (!differsFromEntry(box)) return;
    // Set before the text is read, so a refused figure also leaves the screen marked as changed.
    // In that case values_ keeps the earlier figure and the focus goes back to the box.
    changed_ = true;
    double v = 0;
    if (!storesReadTyped(box->text(), v)) {
        box->setFocus();
        return;
    }
    values_[size_t(slot)] = v;
    showValues();
}

// A save started from the keyboard leaves the focus in the box, so its exit handling has not run
// yet. This takes the figure in first; without it the last quantity typed would be missing from
// the save.
void Tqvstore::leaveFocusedBox()
{
    QWidget* f = focusWidget();
    for (int k = 1; k <= kStoresPositions; ++k)
        if (f && (f == edtq[size_t(k)] || (k == kSundrySlot && f == edtamt[size_t(k)]))) slotExit(k);
}

// Takes in the box being edited, saves, and moves on to the next employee. A non-empty answer from
// saveStoresUsage stops it: the employee stays on screen, and "edtempno" sends the focus to the
// number.
bool Tqvstore::btnupdate2Click()
{
    leaveFocusedBox();
    const QString out = saveStoresUsage(shown_, values_, changed_);
    if (out == QLatin1String("edtempno")) edtempno->setFocus();
    if (!out.isEmpty()) return false;
    changed_ = false;
    // The entries are already saved, so the step is made without the question.
    step(1, false);
    return true;
}

bool Tqvstore::askchanges()
{
    // Saves directly instead of through btnupdate2Click, which would also step to the next
    // employee while the caller is about to show one of its own choice. What is written is
    // values_, the figures slotExit has accepted.
    if (changed_ && ctx().accesslevel != QLatin1String("E") && dialogs().confirm(QStringLiteral("Do you want to save the changes you made? ")))
        saveStoresUsage(shown_, values_, true);
    changed_ = false;
    return true;
}

// Moves by one place in employees_. With three employees and the last one shown, at is 2 and next
// is 3, which is out of range. After a save (ask false) the same employee is then shown again from
// the stored data; for Next and Prior nothing happens and pending entries stay.
void Tqvstore::step(int direction, bool ask)
{
    const int at = int(employees_.indexOf(shown_));
    const int next = at + direction;
    if (at < 0 || next < 0 || next >= employees_.size()) {
        if (!ask) showemployee(shown_);
        return;
    }
    if (ask) askchanges();
    showemployee(employees_[next]);
}

void Tqvstore::btnnextClick() { step(1, true); }
void Tqvstore::btnpriorClick() { step(-1, true); }

void Tqvstore::reject()
{
    askchanges();
    // Runs after the question, so a save made there is already done when it starts.
    a70salgen();
    QDialog::reject();
}

// ---- Read Stores ----

Tqvinputstores::Tqvinputstores(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvinputstores"));
    setWindowTitle(QStringLiteral("Read Stores"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // Has to come before the rows below, which copy the pointers of the heading boxes; these are
    // not created anywhere else in this constructor.
    makePeriodHeading(this, CompanyName);
    edtfilename = makeEdit(this, "edtfilename", false);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtmodified = makeEdit(this, "edtmodified", true);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtname = makeEdit(this, "edtname", true);
    edtcount = makeEdit(this, "edtcount", true);
    edtemployees = makeEdit(this, "edtemployees", true);
    edtstarttime = makeEdit(this, "edtstarttime", true);
    edtcurrenttime = makeEdit(this, "edtcurrenttime", true);
    const std::vector<std::pair<const char*, QWidget*>> rows = {
        {"Company", edtcompany},        {"", edtcompanyname},          {"Tax Year", edttaxyear},         {"Updates this Year", edtupdates},
        {"Pay Period", edtperiod},      {"Pay Days Left", edtpdaysleft}, {"Excel File Name", edtfilename}, {"Excel Folder", edtfolder},
        {"Last Modified", edtmodified}, {"Employee Number", edtnumber}, {"Name", edtname},                 {"Employees Read", edtcount},
        {"Number of Employees", edtemployees}, {"Start Time", edtstarttime}, {"Current Time", edtcurrenttime}};
    addPairedRows(this, g, rows);
    top->addLayout(g);
    const SheetFileFoot foot = addSheetFileFoot(this, top, QStringLiteral("E&xit (Esc)"), [this] { takeFile(); });
    flbcurrent = foot.files;
    btnread = foot.read;
    btnexit = foot.exit;
    flbcurrent->setToolTip(QStringLiteral("Click the file your selection"));
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    top->addWidget(gaugePaygen);
    // The counters, times and bar stay out of sight until run shows them.
    for (QWidget* w : std::initializer_list<QWidget*>{edtnumber, edtname, edtcount, edtemployees, edtstarttime, edtcurrenttime, gaugePaygen})
        w->hide();
    connect(btnread, &QPushButton::clicked, this, [this] { btnreadClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    auto* keys = new ScreenKeys(this);
    // The button asks for confirmation first, while the Save key starts the import directly.
    keys->on(ScreenKey::Save, [this] { runNow(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void Tqvinputstores::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvinputstores::FormActivate()
{
    Context& c = ctx();
    a003startup();
    showPeriodHeading();
    // Called before csvfolder is read for the folder box and the default file name.
    b58companyfolder();
    edtfolder->setText(c.csvfolder);
    edtfilename->setText(QDir(c.csvfolder).filePath(storesImportDefaultName()));
    // The list is built from the text of edtfolder, so the folder must be in that box by now.
    listFiles();
}

void Tqvinputstores::listFiles()
{
    listSheetFiles(flbcurrent, edtfolder->text());
}

void Tqvinputstores::takeFile()
{
    takeSheetFile(flbcurrent, edtfolder->text(), edtfilename, edtmodified);
}

QString Tqvinputstores::filePath() const { return edtfilename->text(); }

bool Tqvinputstores::btnreadClick()
{
    if (!dialogs().okCancel(QStringLiteral("You are about to Input Stores Details  from ") + filePath())) return false;
    return run();
}

bool Tqvinputstores::runNow() { return run(); }

bool Tqvinputstores::run()
{
    edtstarttime->setText(QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss")));
    // Counts current employees without number 99999. Absent ones are included here, unlike in the
    // list of the usage screen, so the two counts can differ. The figure is for display and does
    // not limit the import.
    edtemployees->setText(dm().ibquorin
                              .scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ? and m1current = 'Y' and m1number <> '99999'"),
                                      {ctx().c2comp})
                              .toString());
    for (QWidget* w : std::initializer_list<QWidget*>{edtnumber, edtname, edtcount, edtemployees, edtstarttime, edtcurrenttime, gaugePaygen})
        w->show();
    Progress& p = progress();
    // The progress object is shared, so the connection is made for this run alone and cut right
    // after it. Left in place, a second run would update the boxes twice for each change.
    auto conn = connect(&p, &Progress::changed, this, [this, &p] {
        gaugePaygen->setValue(p.percent());
        edtcount->setText(QString::number(p.count()));
        edtcurrenttime->setText(p.currentTimeText());
    });
    const import::ImportResult r = importStores(filePath(), &p);
    disconnect(conn);
    // The screen closes after every run; a refusal or failure has been shown.
    if (r.committed)
        accept();
    else
        QDialog::reject();
    return r.committed;
}

} // namespace qv
