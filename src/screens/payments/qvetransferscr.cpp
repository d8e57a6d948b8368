/*
 * Edits a company's bank transfer layouts one at a time, keeping the layout in hand in layout_ and
 * its number in shown_. The first showEvent runs activate, which refreshes the company, writes
 * standard layouts where the operator may, and passes the first layout to showLayout to fill the
 * boxes and the grid. Edits are noted in changed_ by the combo handlers and the event filter,
 * while loading_ marks the time when code fills the boxes. Moving to another layout goes through
 * askSave; save collects the boxes, posts them and shows the record as read back. With shown_ at 0
 * there is nothing to edit, and save, reset and deleteLayout refuse.
 */
#include "screens/payments/qvetransferscr.h"

#include "common/context.h"
#include "common/passwords.h"
#include "common/runtransaction.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/codes/refscreen.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenfit.h"
#include "screens/common/screenkeys.h"
#include "screens/common/widgetfields.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kOfferedKinds = 29;   // kinds 0 to 28: "Quote Company Acnt" is not offered
constexpr int kOfferedBanks = 11;   // every bank but "Other"
constexpr int kMinWidth = 20;
// The fallback bank: the box starts with it, returns to it when its text has no bank letter, and
// shows it for a stored letter that names no bank.
const QString kCabs = QStringLiteral("CABS");
const QString kNoLayouts = QStringLiteral("No Transfers have been set up yet");

} // namespace

// Searches the offered names alone, so the name of kind 29 gives 0 just as unknown text does. The
// result is therefore a valid index for transferFieldNames() whatever the text.
int offeredFieldKind(const QString& text)
{
    const QStringList& names = transferFieldNames();
    for (int i = 0; i < kOfferedKinds; ++i)
        if (names[i] == text) return i;
    return 0;
}

// Text that is not offered counts as kind 0 and so moves on to kind 1. The modulus is the number
// of offered kinds, not the length of the name list, which keeps kind 29 out of the cycle.
QString nextFieldKindText(const QString& text)
{
    const int kind = offeredFieldKind(text);
    return transferFieldNames()[(kind + 1) % kOfferedKinds];
}

// Walks the whole of layoutBanks(), so a double-click also reaches "Other", which the drop-down
// list leaves out. Unknown text starts again at the first bank.
QString nextLayoutBankText(const QString& text)
{
    const std::vector<LayoutBank>& banks = layoutBanks();
    for (std::size_t i = 0; i < banks.size(); ++i)
        if (banks[i].name == text) return banks[(i + 1) % banks.size()].name;
    return banks.front().name;
}

// Builds the widgets and wires their handlers without reading a layout; that waits for the first
// showing, when activate has refreshed the company.
Tqvetransfer::Tqvetransfer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvetransfer"));
    // The fields stand on a page that scrolls on a small display; the buttons stay in view.
    auto* page = new QWidget(this);
    setWindowTitle(QStringLiteral("Bank Transfer Layouts"));
    keys_ = new ScreenKeys(this);
    // F9 saves the layout in hand, shows it and leaves the screen.
    keys_->on(ScreenKey::Save, [this] {
        // accept() follows only a save that succeeded, so a refused or failed one does not close
        // the screen as if the work were done.
        if (shown_ > 0 && save()) accept();
    });
    keys_->on(ScreenKey::Delete, [this] { deleteLayout(); });

    edtcompany = makeEdit(this, QStringLiteral("edtcompany"), {.readOnly = true, .focus = Qt::NoFocus});
    edtcompanyname = makeEdit(this, QStringLiteral("edtcompanyname"), {.readOnly = true, .focus = Qt::NoFocus});
    edtrepno = makeEdit(this, QStringLiteral("edtrepno"), false);
    edtname = makeEdit(this, QStringLiteral("edtname"), EditForm{.maxLength = 30});
    QStringList banks;
    for (int i = 0; i < kOfferedBanks; ++i) banks << layoutBanks()[std::size_t(i)].name;
    cmbbank = makeCombo(this, "cmbbank", banks, ComboForm{.editable = true, .keepList = true, .current = kCabs});
    dbgreport = makeGrid(this, "dbgreport", {QStringLiteral("Number"), QStringLiteral("Layout Name")});
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("&Update"), ButtonForm{.hint = QStringLiteral("Update Record (F9)")});
    btnreset = makeButton(this, "btnreset", QStringLiteral("&Reset to Standard Layout"));
    imgdelete = makeButton(this, "imgdelete", QStringLiteral("Delete"), ButtonForm{.hint = QStringLiteral("Delete Record (F6)")});
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit"));

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    auto* body = new QHBoxLayout(page);
    body->addWidget(dbgreport, 1);
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Transfer Number"), this), 0, 0);
    form->addWidget(edtrepno, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Layout Name"), this), 1, 0);
    form->addWidget(edtname, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Bank"), this), 2, 0);
    form->addWidget(cmbbank, 2, 1);
    QStringList kinds;
    for (int k = 0; k < kOfferedKinds; ++k) kinds << transferFieldNames()[k];
    // Position i takes grid row 3 + i, below number, name and bank, while captions and widget
    // names count from 1: i = 0 is "Field 1" with cmbfield1 and Edtwidth1 in row 3.
    for (int i = 0; i < kLayoutPositions; ++i) {
        const QString n = QString::number(i + 1);
        auto* box = makeCombo(this, QStringLiteral("cmbfield") + n, kinds, listOnly());
        cmbfield[i] = box;
        Edtwidth[i] = makeEdit(this, QStringLiteral("Edtwidth") + n, EditForm{.maxLength = 4});
        // The dialog's eventFilter checks the keys of this box and notes its text on entry, to be
        // compared when the box is left.
        Edtwidth[i]->installEventFilter(this);
        form->addWidget(new QLabel(QStringLiteral("Field ") + n, this), 3 + i, 0);
        form->addWidget(box, 3 + i, 1);
        form->addWidget(Edtwidth[i], 3 + i, 2);

        ComboHandlers h;
        h.enter = [this, i](TextField& f) {
            n09entercmb(f);
            // Kept for each position, so that the exit handler can tell a real change from merely
            // passing through the box.
            kindOnEntry_[i] = f.text();
        };
        h.change = [](TextField& f) {
            const int kind = offeredFieldKind(f.text());
            // Valid text is left alone; anything else becomes the name of kind 0, so that save
            // finds an offered kind.
            if (transferFieldNames()[kind] != f.text()) f.setText(transferFieldNames()[kind]);
        };
        h.exit = [this, i](TextField& f) {
            n19backcolour(f);
            if (!loading_ && f.text() != kindOnEntry_[i]) markChanged();
        };
        h.dblclick = [this](TextField& f) {
            f.setText(nextFieldKindText(f.text()));
            // The step goes to another kind at once, so the change is marked here without waiting
            // for the box to be left.
            if (!loading_) markChanged();
        };
        // False while showLayout or showNone fills the boxes, since those texts come from the
        // program and not from the operator.
        h.active = [this] { return !loading_; };
        h.everyText = false;
        wireCombo(box, h);
    }
    body->addLayout(form, 2);
    outer->addWidget(scrollingPage(page), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnreset);
    buttons->addStretch(1);
    buttons->addWidget(imgdelete);
    buttons->addWidget(btnupdate);
    buttons->addWidget(btnexit);
    outer->addLayout(buttons);

    ComboHandlers bank;
    bank.enter = n09entercmb;
    bank.change = [](TextField& f) {
        // Keeps to texts that have a bank letter, because the letter and not the name is what save
        // stores.
        if (layoutBankLetter(f.text()).isEmpty()) f.setText(kCabs);
    };
    bank.exit = [this](TextField& f) {
        n19backcolour(f);
        // The bank box compares with the entry text held in the shared context, where the field
        // boxes each have their own kindOnEntry_.
        if (!loading_ && f.text() != ctx().entrytext) markChanged();
    };
    bank.dblclick = [this](TextField& f) {
        f.setText(nextLayoutBankText(f.text()));
        markChanged();
    };
    bank.active = [this] { return !loading_; };
    bank.everyText = false;
    wireCombo(cmbbank, bank);

    edtrepno->installEventFilter(this);
    edtname->installEventFilter(this);
    // editingFinished comes on Enter as well as on losing the focus, so numberLeft may run twice
    // for one entry and has to pass over an unchanged number quietly.
    connect(edtrepno, &QLineEdit::editingFinished, this, [this] { numberLeft(); });
    connect(dbgreport, &QTableWidget::cellClicked, this, [this](int row, int) {
        // The number comes from the data fillList stored on the first column, so a click on either
        // column finds the layout; a row without that item is ignored.
        if (QTableWidgetItem* item = dbgreport->item(row, 0)) chooseLayout(item->data(Qt::UserRole).toInt());
    });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
    connect(btnreset, &QPushButton::clicked, this, [this] { reset(); });
    connect(imgdelete, &QPushButton::clicked, this, [this] { deleteLayout(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
}

namespace {

// An operator with enquiry access sees the layouts and changes none: true (and said) then.
bool transferEnquiryOnly()
{
    // save, reset and deleteLayout test shown_ before calling this, so the message appears only
    // when the layout in hand would otherwise allow the action.
    if (ctx().accesslevel != QLatin1String("E")) return false;
    dialogs().message(kEnquireOnly);
    return true;
}

} // namespace

void Tqvetransfer::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once per opening: a message box handing the focus back does not rewrite the layouts again.
    if (!activated_) {
        activated_ = true;
        activate();
    }
}

// accept() and reject() both end here, so the shared table has its filter taken off and is closed
// in one place, whichever way the operator leaves.
void Tqvetransfer::done(int result)
{
    Table& t = dm().qvreporttbl;
    t.setFiltered(false);
    t.close();
    QDialog::done(result);
}

// Brings the screen to its first layout. A failed startup closes the screen, but a failure to
// write the standard layouts is only reported, and the layouts already stored are shown.
void Tqvetransfer::activate()
{
    Context& c = ctx();
    // The company as stored now, whatever another screen left in the context.
    if (!a003startup()) {
        reject();
        return;
    }
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    GridWidgetField g(dbgreport);
    n80gridfont(g);
    try {
        // The standard layouts a company lacks are written for it, but not for an operator who
        // may only enquire: he sees what is stored.
        if (c.accesslevel != QLatin1String("E")) {
            RunTransaction run;
            h120tfrlayouts();
            // Reached only if h120tfrlayouts raised nothing; a DbError leaves the block before the
            // commit.
            run.commit();
        }
    } catch (const DbError& e) {
        dialogs().message(QStringLiteral("The standard Bank Transfer Layouts could not be written\n") + failureCause(e));
    }
    // Called before the choice below because showNone leaves the grid as it is; showLayout fills
    // it a second time to select its row.
    fillList();
    const std::vector<TransferLayout> layouts = companyTransferLayouts();
    if (layouts.empty())
        showNone();
    else
        showLayout(layouts.front());
}

// Rebuilds the grid from the stored layouts, so a new name shows after a save. The selected row is
// the one whose number equals shown_, which must be set before the call; at 0 no layout is
// selected.
void Tqvetransfer::fillList()
{
    const std::vector<TransferLayout> layouts = companyTransferLayouts();
    dbgreport->clearContents();
    dbgreport->setRowCount(int(layouts.size()));
    for (int r = 0; r < int(layouts.size()); ++r) {
        auto* key = new QTableWidgetItem(QString::number(layouts[std::size_t(r)].number));
        key->setData(Qt::UserRole, layouts[std::size_t(r)].number);
        dbgreport->setItem(r, 0, key);
        dbgreport->setItem(r, 1, new QTableWidgetItem(layouts[std::size_t(r)].name));
        if (layouts[std::size_t(r)].number == shown_) dbgreport->selectRow(r);
    }
}

// Changes the boxes only: layout_ and the stored record keep their values until something else
// replaces them.
void Tqvetransfer::clearPositions()
{
    for (int i = 0; i < kLayoutPositions; ++i) {
        cmbfield[i]->setCurrentText(transferFieldNames()[0]);
        Edtwidth[i]->setText(QStringLiteral("0"));
    }
    cmbbank->setCurrentText(kCabs);
}

// The state without a layout. The name box carries the notice, and the number box and the buttons
// that act on a layout are hidden; showLayout brings them back.
void Tqvetransfer::showNone()
{
    loading_ = true;
    shown_ = 0;
    layout_ = TransferLayout{};
    clearPositions();
    edtrepno->clear();
    edtname->setText(kNoLayouts);
    imgdelete->hide();
    btnupdate->hide();
    edtrepno->hide();
    btnreset->hide();
    changed_ = false;
    loading_ = false;
}

// Makes l the layout in hand and fills the boxes from it. Edits not yet saved are lost here, so
// callers that must keep them go through askSave first.
void Tqvetransfer::showLayout(const TransferLayout& l)
{
    // Set before the first box is touched and cleared after the last, so that filling the boxes is
    // not taken for an edit.
    loading_ = true;
    layout_ = l;
    shown_ = l.number;
    edtrepno->show();
    btnupdate->show();
    edtrepno->setText(QString::number(l.number));
    edtname->setText(l.name);
    for (int i = 0; i < kLayoutPositions; ++i) {
        // A stored kind outside the name list is shown as kind 0: a -1, for instance, appears as
        // the first name, and the next save writes 0 in its place.
        const int kind = l.kinds[i];
        cmbfield[i]->setCurrentText(kind >= 0 && kind < transferFieldNames().size() ? transferFieldNames()[kind]
                                                                                       : transferFieldNames()[0]);
        Edtwidth[i]->setText(QString::number(l.widths[i]));
    }
    const QString bank = layoutBankName(l.letter);
    cmbbank->setCurrentText(bank.isEmpty() ? kCabs : bank);
    // Delete and Reset exclude each other: layout 1005 offers Reset, layout 1021 offers Delete.
    imgdelete->setVisible(l.number >= kFirstUserLayout);
    btnreset->setVisible(l.number < kFirstUserLayout);
    changed_ = false;
    ctx().changed = QStringLiteral("N");
    loading_ = false;
    // Comes after shown_ is set, because fillList selects the row by that number.
    fillList();
}

// Returns true when the caller may move on: nothing was changed, the operator gave the changes up,
// or they were saved. False means that a wanted save did not succeed and the edits are still in
// the boxes.
bool Tqvetransfer::askSave()
{
    if (!changed_) return true;
    // Cleared before the question, so a call arriving while the box is open does not ask again. A
    // save that fails sets it back.
    changed_ = false;
    if (!dialogs().confirm(QStringLiteral("Do you want to save the changes you made? "))) return true;
    if (save()) return true;
    changed_ = true;
    return false;
}

// The read comes after askSave because the save may have altered the very layout being chosen. If
// the layout is no longer stored, the one in hand stays.
bool Tqvetransfer::chooseLayout(int number)
{
    if (!askSave()) return false;
    const std::optional<TransferLayout> l = readTransferLayout(number);
    if (!l) return false;
    showLayout(*l);
    return true;
}

// Moves to the layout typed, or puts the number of the layout in hand back. Each refusal restores
// that number, so the box does not go on naming a layout other than the one shown.
void Tqvetransfer::numberLeft()
{
    if (loading_ || shown_ == 0) return;
    const QString typed = edtrepno->text().trimmed();
    const QString previous = QString::number(shown_);
    if (typed.isEmpty() || typed == previous) {
        edtrepno->setText(previous);
        return;
    }
    bool ok = false;
    const int number = typed.toInt(&ok);
    QString refusal;
    // 1000 is refused here, while 1001 goes on to the lookup. Text such as "1001.5", or a number
    // too large for an int, fails the conversion and gets the same message.
    if (!ok || number <= 1000)
        refusal = QStringLiteral("Invalid - Transfer Number must be > 1000");
    else if (!readTransferLayout(number))
        refusal = QStringLiteral("Please enter an existing Transfer number");
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        edtrepno->setText(previous);
        return;
    }
    // False here means a wanted save failed or the layout has gone since the lookup; the old
    // layout is still in hand.
    if (!chooseLayout(number)) edtrepno->setText(previous);
}

// Checks a width only if it differs from the one on entry, so a stored width below the minimum,
// such as the 0 of an unused position, can be passed through without a message.
void Tqvetransfer::widthLeft(int i)
{
    QLineEdit* e = Edtwidth[i];
    if (e->text() == widthOnEntry_[i]) return;
    // Empty or non-numeric text converts to 0, falls below the minimum and is refused like any
    // small number.
    const int width = e->text().trimmed().toInt();
    if (width < kMinWidth) {
        dialogs().message(QStringLiteral("Field width must be bigger than 20"));
        e->setText(widthOnEntry_[i]);
        return;
    }
    markChanged();
}

// Returns true only once the layout has been posted, which askSave and the F9 handler rely on
// before they move on or close.
bool Tqvetransfer::save()
{
    if (shown_ == 0 || transferEnquiryOnly()) return false;
    // A blank name stops the save. Yes goes back to the name box and No leaves the screen; both
    // return false, so that no caller takes it for saved.
    if (edtname->text().trimmed().isEmpty()) {
        if (dialogs().confirm(QStringLiteral("Please enter a Bank Transfer Layout Name")))
            edtname->setFocus();
        else
            reject();
        return false;
    }
    // Starts from the layout as read, so its number and whatever the boxes do not show are carried
    // over unchanged.
    TransferLayout l = layout_;
    l.name = edtname->text();
    l.letter = layoutBankLetter(cmbbank->currentText());
    if (l.letter.isEmpty()) l.letter = QStringLiteral("C");
    for (int i = 0; i < kLayoutPositions; ++i) {
        l.kinds[i] = offeredFieldKind(cmbfield[i]->currentText());
        l.widths[i] = Edtwidth[i]->text().trimmed().toInt();
    }
    const SaveOutcome outcome =
        guardedSave({}, [&] { h130postlayout(l); }, QStringLiteral("Bank Transfer Layout not saved ") + QString::number(l.number));
    // changed_ and the boxes are untouched at this point, so the operator can correct the entry
    // and try again.
    if (outcome != SaveOutcome::Saved) return false;
    changed_ = false;
    // Showing the record as read back makes layout_ match what is stored and puts a new name into
    // the grid.
    if (const std::optional<TransferLayout> again = readTransferLayout(l.number)) showLayout(*again);
    return true;
}

// Works on standard layouts only. Unsaved edits are not asked about: after the confirmation the
// stored definition replaces them on the screen.
bool Tqvetransfer::reset()
{
    if (shown_ == 0 || shown_ >= kFirstUserLayout || transferEnquiryOnly()) return false;
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to Reset this Bank Transfer Layout to the Standard one?")))
        return false;
    const int number = shown_;
    if (!standardTransferLayout(number)) return false;   // 1013 to 1020 have no standard definition
    const SaveOutcome outcome = guardedSave({}, [&] { h121stdlayouts(number); },
                                            QStringLiteral("Bank Transfer Layout not saved ") + QString::number(number));
    if (outcome != SaveOutcome::Saved) return false;
    if (const std::optional<TransferLayout> again = readTransferLayout(number)) showLayout(*again);
    return true;
}

// Works on user layouts only and then shows the first one left. Unsaved edits go with the deleted
// layout, since showLayout and showNone both clear changed_.
bool Tqvetransfer::deleteLayout()
{
    if (shown_ < kFirstUserLayout || transferEnquiryOnly()) return false;
    const int number = shown_;
    if (!dialogs().okCancel(QStringLiteral("Are you Sure you want to Delete Transfer Layout ") + QString::number(number)))
        return false;
    const SaveOutcome outcome =
        guardedSave({}, [&] {
            // Finding nothing to delete is raised as an error, so that it does not count as a
            // successful run.
            if (!deleteTransferLayout(number))
                throw DbError(QStringLiteral("Transfer Layout ") + QString::number(number) + QStringLiteral(" is not on file"));
        },
        QStringLiteral("Bank Transfer Layout not deleted ") + QString::number(number));
    if (outcome != SaveOutcome::Saved) return false;
    clearPositions();
    const std::vector<TransferLayout> layouts = companyTransferLayouts();
    if (layouts.empty())
        showNone();
    else
        showLayout(layouts.front());
    return true;
}

bool Tqvetransfer::eventFilter(QObject* watched, QEvent* e)
{
    // Stays -1 unless the watched widget is a width box, which lets one filter serve those boxes,
    // the number and the name.
    int position = -1;
    for (int i = 0; i < kLayoutPositions; ++i)
        if (watched == Edtwidth[i]) position = i;
    if (e->type() == QEvent::KeyPress && (position >= 0 || watched == edtrepno)) {
        // Returning true swallows a refused key before the box sees it. Widths take the digit set,
        // the transfer number the amount set.
        if (refuseNumberKey(static_cast<QKeyEvent*>(e), position >= 0 ? NumericSet::Digits : NumericSet::Amount)) return true;
    } else if (e->type() == QEvent::FocusIn) {
        if (position >= 0) widthOnEntry_[position] = Edtwidth[position]->text();
        if (watched == edtname) nameOnEntry_ = edtname->text();
    } else if (e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Losing the focus to another window or to a popup is not leaving the box, so no check
        // runs and no message appears then.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !loading_) {
            if (position >= 0) widthLeft(position);
            if (watched == edtname && edtname->text() != nameOnEntry_) markChanged();
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
