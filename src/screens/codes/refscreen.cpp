/*
 * Carries the working cycle of a table-backed code screen, with a small state (Showing,
 * EnteringKey, Pending) and the shown key kept beside the table cursor. Activation opens the table
 * and shows the first row; stepping, grid clicks and the key edit then settle pending changes
 * through askSave before showKey loads another row. Writes go through guardedSave, after which the
 * tables are reopened and the row is located again by key. The change mark sits in the shared
 * context, so loads clear it and field exits set it. A derived class must call setShape before the
 * screen is shown, since most methods use the table it supplies.
 */
#include "screens/codes/refscreen.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"
#include "screens/common/widgetfields.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
// askSave puts this question through okCancel or confirm, depending on the shape.
const QString kSaveQuestion = QStringLiteral("Do you want to save the changes you made? ");
const QString kEnquireOnly = QStringLiteral("Password only allows Operator to Enquire");

// Counts a load in progress: the handlers of the fields leave the changes it makes alone.
struct Loading {
    // A counter instead of a flag lets one load run inside another: loading() stays true until the
    // outermost one ends. The destructor counts down on an early return or an exception too.
    explicit Loading(int& n) : n_(n) { ++n_; }
    ~Loading() { --n_; }
    int& n_;
};

} // namespace

// The result must match the stored column character for character, because locateKey and the
// comparisons with shownKey_ use it unchanged. An empty result means there is no usable key.
QString justifiedKey(const QString& typed, int width, KeyJustify how)
{
    switch (how) {
    case KeyJustify::Number: {
        // Blanks are removed before the conversion, so " 0 7" becomes "07", then 7, and comes back
        // as "7". "abc", or a number too large for an int, gives "".
        QString t = typed;
        t.remove(QLatin1Char(' '));
        bool ok = false;
        const int n = t.toInt(&ok);
        return ok ? QString::number(n) : QString();
    }
    case KeyJustify::SpaceJustify: {
        QString t = typed;
        t.remove(QLatin1Char(' '));
        return t.isEmpty() ? QString() : a24rspacejustify(typed, width);
    }
    case KeyJustify::NoBlanks: {
        QString t = typed;
        t.remove(QLatin1Char(' '));
        // With width 4, "A B" loses its blank and becomes "AB" plus two blanks on the right;
        // "ABCDEF" is cut to "ABCD".
        return t.isEmpty() ? QString() : t.left(width).leftJustified(width, QLatin1Char(' '));
    }
    case KeyJustify::AsTyped:
        // Blanks inside the text count here: with width 4, "A B" is stored as "A B" plus one
        // blank. Text made up of blanks alone still gives "".
        return typed.trimmed().isEmpty() ? QString() : typed.left(width).leftJustified(width, QLatin1Char(' '));
    case KeyJustify::RightJustify:
    default: {
        // The stripped copy serves the emptiness test, so "+ " counts as no key; the justify
        // routine receives the text as typed.
        QString t = typed;
        t.remove(QLatin1Char(' '));
        t.remove(QLatin1Char('+'));
        return t.isEmpty() ? QString() : a22rightjustify(typed, width);
    }
    }
}

SaveOutcome guardedSave(const std::function<bool()>& checks, const std::function<void()>& write,
                        const QString& failureText)
{
    // Checks run before the lock test and outside the transaction, so a refusal has written
    // nothing. An empty function skips them, as the delete and the immediate insert do.
    if (checks && !checks()) return SaveOutcome::Refused;
    try {
        if (majorRunLocked()) return SaveOutcome::Refused;
        // The order matters: an exception from write skips the commit, and run is destroyed before
        // the handler starts. The message box therefore waits for the operator after the
        // transaction object has gone.
        RunTransaction run;
        write();
        run.commit();
    } catch (const DbError& e) {
        const QString reason = failureCause(e);
        dialogs().message(failureText.isEmpty() ? reason : failureText + QLatin1Char('\n') + reason);
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

// ---- the screen ----

RefScreen::RefScreen(QWidget* parent) : QDialog(parent)
{
    // Created before the widgets, so that the keys of every widget reach it after the screen's
    // own filters (numeric edits) have had them.
    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Save, [this] { save(); });
    keys_->on(ScreenKey::Delete, [this] { deleteRow(); });
    keys_->on(ScreenKey::Next, [this] { step(true); });
    keys_->on(ScreenKey::Prior, [this] { step(false); });
}

// Fills in the missing texts, then wires the widgets. The grid and the edits may be null, but
// shape.table must point to a table that outlives the screen, because the pointer is used later
// without a test.
void RefScreen::setShape(const RefShape& shape, QLineEdit* keyEdit, QLineEdit* keyEntry, QTableWidget* grid,
                         QPushButton* exitButton)
{
    // The shape is copied, and the defaults go into the copy. Later code can call these four
    // functions without testing them; calling an empty std::function would throw.
    shape_ = shape;
    if (!shape_.duplicateText)
        shape_.duplicateText = [](const QString&) { return QStringLiteral("Record already exists"); };
    if (!shape_.missingText)
        shape_.missingText = [](const QString&) { return QStringLiteral("Record does not exist"); };
    if (!shape_.deleteQuestion)
        shape_.deleteQuestion = [](const QString& key) { return QStringLiteral("Delete Record ") + key.trimmed(); };
    if (!shape_.postErrorText)
        shape_.postErrorText = [](const QString&) { return QString(); };
    keyEdit_ = keyEdit;
    keyEntry_ = keyEntry;
    grid_ = grid;
    exitButton_ = exitButton;
    const bool number = shape_.justify == KeyJustify::Number;
    for (QLineEdit* e : {keyEdit, keyEntry}) {
        if (!e) continue;
        if (shape_.keyWidth > 0) e->setMaxLength(shape_.keyWidth);
        if (number) numericEdit(e, NumericSet::Digits);
        // numericEdit may already have installed this same filter. Qt keeps one entry per filter
        // object, so a key press still reaches eventFilter once.
        e->installEventFilter(this);
    }
    if (keyEntry) {
        keyEntry->hide();
        // Qt sends editingFinished for Enter and again when the focus goes, so one entry can
        // arrive twice. keyEntryLeft copes by testing the state and inKeyExit_.
        connect(keyEntry, &QLineEdit::editingFinished, this, [this] { keyEntryLeft(); });
    }
    if (keyEdit) connect(keyEdit, &QLineEdit::editingFinished, this, [this] { keyEditLeft(); });
    if (grid) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->verticalHeader()->hide();
        connect(grid, &QTableWidget::cellClicked, this, [this](int row, int) {
            if (!grid_ || !grid_->item(row, 0)) return;
            // The stored key comes from the item's user data, because the visible text of a padded
            // key is trimmed and would not locate the row.
            chooseKey(grid_->item(row, 0)->data(Qt::UserRole).toString());
        });
    }
    if (exitButton) connect(exitButton, &QPushButton::clicked, this, [this] { leave(); });
}

// The last column is the row's own key: "b3comp;b3bank" gives "b3bank".
QString RefScreen::ownKeyField() const { return shape_.keyFields.section(QLatin1Char(';'), -1).trimmed(); }

QVariantList RefScreen::parentKey() const { return {ctx().c2comp}; }

void RefScreen::openTables()
{
    Table& t = *shape_.table;
    const QString companyField = shape_.keyFields.section(QLatin1Char(';'), 0, 0).trimmed();
    const QString filter = companyField + QStringLiteral(" = ") + quoted(ctx().c2comp);
    // Reopens when the table is closed or carries another filter; otherwise the cursor stays where
    // it is. That lets locateKey and fillGrid call this freely. The filter covers the company
    // column alone, so further parent columns are tested by rowBelongs.
    if (!t.isActive() || t.filter() != filter || !t.filtered()) {
        t.close();
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
    }
}

void RefScreen::closeTables()
{
    Table& t = *shape_.table;
    t.close();
    t.setFiltered(false);
    t.setFilter(QString());
}

QString RefScreen::keyOf(Table& t) const
{
    // Going through the integer gives the same plain form as justifiedKey, such as "7", so keys
    // compare equal as text. Text keys keep their padding.
    if (shape_.justify == KeyJustify::Number) return QString::number(t.field(ownKeyField()).asInteger());
    return t.field(ownKeyField()).asString();
}

bool RefScreen::rowBelongs(Table& t) const
{
    if (t.isEmpty() || t.eof()) return false;
    return parentsMatch(t);
}

bool RefScreen::parentsMatch(Table& t) const
{
    const QStringList fields = shape_.keyFields.split(QLatin1Char(';'));
    const QVariantList parents = parentKey();
    // Stops before the last column, which is the row's own key. With "b3comp;b3bank" just b3comp
    // is compared, and blanks at either end are ignored on both sides.
    for (int i = 0; i + 1 < fields.size() && i < parents.size(); ++i) {
        const QVariant stored = t.field(fields[i].trimmed()).value();
        if (stored.toString().trimmed() != parents[i].toString().trimmed()) return false;
    }
    return true;
}

bool RefScreen::locateKey(const QString& key)
{
    // An empty key returns at once and leaves the cursor alone. Otherwise the values must follow
    // the order of keyFields: the parents first, then the row's own key.
    if (key.isEmpty()) return false;
    openTables();
    QVariantList values = parentKey();
    if (shape_.justify == KeyJustify::Number)
        values << key.toInt();
    else
        values << key;
    return shape_.table->locate(shape_.keyFields, values);
}

QString RefScreen::describedKey(const QString& key) const
{
    return shape_.justify == KeyJustify::Number ? key : key.trimmed();
}

void RefScreen::writeKey(Table& t, const QString& key)
{
    const QStringList fields = shape_.keyFields.split(QLatin1Char(';'));
    const QVariantList parents = parentKey();
    for (int i = 0; i + 1 < fields.size() && i < parents.size(); ++i) t.field(fields[i].trimmed()).set(parents[i]);
    if (shape_.justify == KeyJustify::Number)
        t.field(ownKeyField()).setInteger(key.toInt());
    else
        t.field(ownKeyField()).setString(key);
}

// Every change of the shown row ends here. A missing or empty key falls back to the first row with
// the right parents, or to cleared fields when there is none, so a caller needing that exact row
// must compare shownKey_ afterwards, as chooseKey does.
void RefScreen::showKey(const QString& key)
{
    // Held to the end of the method, so the texts set by loadRow, the grid fill and afterShow are
    // not taken for the operator's changes.
    Loading loading(loading_);
    Table& t = *shape_.table;
    openTables();
    bool found = locateKey(key);
    if (!found) {
        for (t.first(); !t.eof() && !rowBelongs(t); t.next()) {
        }
        found = rowBelongs(t);
    }
    if (found) {
        shownKey_ = keyOf(t);
        loadRow(t);
    } else {
        shownKey_.clear();
        clearRow(false);
    }
    state_ = State::Showing;
    if (keyEdit_) keyEdit_->setText(describedKey(shownKey_));
    if (keyEntry_) {
        keyEntry_->clear();
        keyEntry_->hide();
    }
    // Cleared after the fields are filled, so a freshly shown row starts without a pending save
    // question.
    ctx().changed = kN;
    fillGrid();
    afterShow();
}

void RefScreen::fillGrid()
{
    if (!grid_) return;
    Table& t = *shape_.table;
    openTables();
    QList<QStringList> rows;
    // This walk moves the table's cursor to the end. The rows are gathered first, and the final
    // locateKey puts the cursor back on the shown row.
    for (t.first(); !t.eof(); t.next())
        if (rowBelongs(t)) rows << (QStringList{keyOf(t)} + gridColumns(t));
    grid_->clearContents();
    grid_->setRowCount(int(rows.size()));
    int shownRow = -1;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& cells = rows[r];
        if (grid_->columnCount() < cells.size()) grid_->setColumnCount(int(cells.size()));
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(c == 0 ? describedKey(cells[c]) : cells[c]);
            if (c == 0) item->setData(Qt::UserRole, cells[0]);
            grid_->setItem(r, c, item);
        }
        if (cells[0] == shownKey_) shownRow = r;
    }
    // Selecting from code does not emit cellClicked, so this does not call chooseKey and start
    // another load.
    if (shownRow >= 0) grid_->selectRow(shownRow);
    locateKey(shownKey_);
}

// ---- activation and closing ----

void RefScreen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once per opening: a message box handing the focus back does not start the screen again.
    if (!activated_) {
        activated_ = true;
        activate();
    }
}

void RefScreen::activate()
{
    if (shape_.reloadContext && !shape_.reloadContext()) {
        // Set before closing, so that finish() returns at once: there is no row to save and no
        // table was opened here. The base reject is called directly to bypass leave().
        closing_ = true;
        QDialog::reject();
        return;
    }
    Context& c = ctx();
    if (auto* e = findChild<QLineEdit*>(QStringLiteral("edtcompany"))) e->setText(c.c2comp);
    if (auto* e = findChild<QLineEdit*>(QStringLiteral("edtcompanyname"))) e->setText(c.c2name);
    for (auto it = tracked_.cbegin(); it != tracked_.cend(); ++it) {
        if (auto* e = qobject_cast<QLineEdit*>(it.key())) {
            LineEditField f(e);
            f.setBackground(c.backcolour);
        } else if (auto* b = qobject_cast<QComboBox*>(it.key())) {
            ComboBoxField f(b);
            f.setBackground(c.backcolour);
        }
    }
    if (grid_) {
        GridWidgetField g(grid_);
        n80gridfont(g);
    }
    openTables();
    showKey(QString());
    onActivate();
}

bool RefScreen::finish()
{
    // Exit, Esc and the window's close button can lead here more than once in one closing. The
    // flag keeps the save question and the closing of the tables to a single pass. When the
    // operator's save fails, the flag stays false and the tables stay open.
    if (closing_) return true;
    if (shape_.askOnClose && !askSave()) return false;
    closing_ = true;
    closeTables();
    return true;
}

void RefScreen::leave()
{
    if (!finish()) return;
    // The qualified call is needed: plain reject() is overridden to call leave() and would come
    // straight back here.
    QDialog::reject();
}

void RefScreen::reject() { leave(); }

void RefScreen::closeEvent(QCloseEvent* e)
{
    if (!finish()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// ---- fields ----

void RefScreen::trackEdit(QLineEdit* edit, Tracking how)
{
    tracked_.insert(edit, how);
    edit->installEventFilter(this);
}

void RefScreen::trackYesNo(QComboBox* box, const QString& fallback)
{
    // Registered so that activate() paints the box; its entry, exit and change steps run through
    // wireCombo. The active test silences them while showKey or takeOn fills the fields.
    tracked_.insert(box, Tracking::Colour);
    ComboHandlers h;
    h.enter = n09entercmb;
    h.exit = n22cmbbackchg;
    h.change = fallback == QLatin1String("Yes") ? ComboHandlers::Handler(n01chgyes) : ComboHandlers::Handler(n02chgno);
    h.dblclick = n04dblyes;
    h.active = [this] { return !loading(); };
    wireCombo(box, h);
}

void RefScreen::numericEdit(QLineEdit* edit, NumericSet set)
{
    numeric_.insert(edit, set);
    edit->installEventFilter(this);
}

bool RefScreen::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto it = numeric_.constFind(watched);
        // Returning true consumes the key, so a refused character does not reach the edit.
        if (it != numeric_.cend() && refuseNumberKey(static_cast<QKeyEvent*>(e), it.value())) return true;
        break;
    }
    case QEvent::MouseButtonPress:
        if (watched == keyEdit_) keyEditClicked();
        break;
    case QEvent::FocusIn: {
        if (watched == keyEdit_) {
            keyEditEntry_ = keyEdit_->text();
            break;
        }
        auto it = tracked_.constFind(watched);
        if (it == tracked_.cend()) break;
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            entered_[watched] = edit->text();
            LineEditField f(edit);
            n08enteredit(f);
            fieldEntered(edit);
        }
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // A message box or a drop-down taking the focus is not leaving the field.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
        auto it = tracked_.constFind(watched);
        if (it == tracked_.cend()) break;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit) break;
        // The entry text sits in one shared context field, so this edit's own remembered text is
        // put there before the change test. With none remembered, the current text stands in and
        // no difference is seen.
        ctx().entrytext = entered_.value(watched, edit->text());
        LineEditField f(edit);
        if (loading())
            n18edtback(f);
        else if (it.value() == Tracking::Changed)
            n21edtbackchg(f);
        else if (it.value() == Tracking::ChangedNotEmpty)
            n17chg(f);
        else
            n18edtback(f);
        // The text just judged becomes the new baseline, so leaving again without a fresh entry
        // does not mark the same change twice.
        entered_[watched] = edit->text();
        fieldLeft(edit);
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, e);
}

// ---- the operator's actions ----

bool RefScreen::askSave()
{
    Context& c = ctx();
    if (c.changed != kY) return true;
    // Cleared before the question, so a focus change or close during the dialog does not ask
    // again. Answering No leaves it cleared, and the edits are dropped when the caller shows
    // another row.
    c.changed = kN;
    // While a new key is being typed there is no row the changes could go to.
    if (state_ == State::EnteringKey) return true;
    const bool yes = shape_.okCancel ? dialogs().okCancel(kSaveQuestion) : dialogs().confirm(kSaveQuestion);
    if (!yes) return true;
    if (save()) return true;
    // Not saved: the changes are still on the screen and the screen stays where it is.
    c.changed = kY;
    return false;
}

bool RefScreen::save()
{
    Context& c = ctx();
    if (state_ == State::EnteringKey) {
        if (keyEntry_) keyEntry_->setFocus();
        return false;
    }
    if (shownKey_.isEmpty()) return false;
    if (shape_.refuseEnquiry && c.accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquireOnly);
        return false;
    }
    const QString key = shownKey_;
    // Noted before the write, because showKey sets the state back to Showing. On failure the state
    // and the fields stay as they were, so a pending key can be saved again.
    const bool pending = state_ == State::Pending;
    const SaveOutcome outcome = guardedSave(
        [this] { return checkRow(); },
        [&] { writeMain(key, pending); },
        shape_.postErrorText(key));
    openTables();
    if (outcome != SaveOutcome::Saved) {
        locateKey(key);
        return false;
    }
    c.changed = kN;
    rowSaved(key);
    showKey(key);
    return true;
}

void RefScreen::writeMain(const QString& key, bool pending)
{
    Table& t = *shape_.table;
    if (locateKey(key)) {
        // Another station took the same new key meanwhile: its row is not overwritten.
        if (pending) throw DbError(shape_.duplicateText(describedKey(key)));
        t.edit();
    } else {
        // Also reached when a shown row has gone from the table in the meantime: it is inserted
        // again under its key. The key is set before writeRow, and the post comes before
        // writeOther so that dependent rows follow their main row.
        t.append();
        writeKey(t, key);
    }
    writeRow(t);
    t.post();
    writeOther(key);
}

bool RefScreen::deleteRow()
{
    if (state_ == State::EnteringKey) {
        if (keyEntry_) keyEntry_->setFocus();
        return false;
    }
    // A pending key has no row yet; nothing is deleted in its name.
    if (state_ == State::Pending || shownKey_.isEmpty()) return false;
    if (shape_.refuseEnquiry && ctx().accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquireOnly);
        return false;
    }
    const QString key = shownKey_;
    // Asked before the confirmation, so the operator does not agree to a delete that is then
    // refused.
    const QString refusal = undeletable(key);
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        return false;
    }
    const QString question = shape_.deleteQuestion(key);
    if (!(shape_.okCancel ? dialogs().okCancel(question) : dialogs().confirm(question))) return false;
    // The row shown afterwards: the one after it, else the one before.
    QString after;
    Table& t = *shape_.table;
    if (locateKey(key)) {
        // With rows 10, 20 and 30, deleting 20 chooses 30, and deleting 30 chooses 20. If 10 is
        // the sole row, after stays empty and showKey clears the fields. This must be settled now,
        // while the row still exists to step from.
        t.next();
        if (!t.eof() && rowBelongs(t) && keyOf(t) != key) {
            after = keyOf(t);
        } else if (locateKey(key)) {
            t.prior();
            if (rowBelongs(t) && keyOf(t) != key) after = keyOf(t);
        }
    }
    const SaveOutcome outcome = guardedSave(
        {},
        [&] {
            if (!locateKey(key)) throw DbError(shape_.missingText(describedKey(key)));
            deleteDependants(key);
            // Located a second time because deleteDependants may have moved the cursor, and
            // remove() acts on the current row.
            if (!locateKey(key)) throw DbError(shape_.missingText(describedKey(key)));
            shape_.table->remove();
        },
        shape_.postErrorText(key));
    openTables();
    if (outcome != SaveOutcome::Saved) {
        locateKey(key);
        return false;
    }
    showKey(after);
    if (keyEdit_) keyEdit_->setFocus();
    afterDelete();
    return true;
}

void RefScreen::takeOn()
{
    if (!askSave()) return;
    // Taken from Showing alone: pressing the button again during an entry, or with an unsaved key
    // 40 pending after row 10, still remembers 10 as the row to return to.
    if (state_ == State::Showing) keyBeforeEntry_ = shownKey_;
    state_ = State::EnteringKey;
    {
        Loading loading(loading_);
        clearRow(true);
    }
    ctx().changed = kN;
    if (keyEntry_) {
        keyEntry_->clear();
        keyEntry_->show();
        keyEntry_->setFocus();
    }
}

void RefScreen::leaveEntry()
{
    // Harmless in Showing, so step and navigate can call it unconditionally. It restores the key
    // and state but loads no fields; the caller follows with showKey.
    if (state_ == State::Showing) return;
    shownKey_ = keyBeforeEntry_;
    state_ = State::Showing;
    if (keyEntry_) {
        keyEntry_->clear();
        keyEntry_->hide();
    }
}

void RefScreen::keyEntryLeft()
{
    // Message boxes and focus changes below can fire editingFinished again, and the flag blocks
    // that inner call. Each return path must clear it, or later keys would be ignored.
    if (inKeyExit_ || state_ != State::EnteringKey || !keyEntry_) return;
    inKeyExit_ = true;
    const QString typed = keyEntry_->text();
    const QString key = justifiedKey(typed, shape_.keyWidth, shape_.justify);
    bool refuse = typed.trimmed().isEmpty();
    // Stay falls through to the refusal below, which puts the focus back in the edit. Return and
    // Close leave the entry state first, so the earlier key stands again.
    if (refuse && shape_.emptyEntry) {
        switch (shape_.emptyEntry(!keyBeforeEntry_.isEmpty())) {
        case RefShape::EmptyEntry::Return:
            leaveEntry();
            showKey(shownKey_);
            inKeyExit_ = false;
            return;
        case RefShape::EmptyEntry::Close:
            inKeyExit_ = false;
            leaveEntry();
            leave();
            return;
        case RefShape::EmptyEntry::Stay: break;
        }
    }
    // Text that yields no key, such as "abc" for a number, is refused without a message and left
    // in the edit.
    if (!refuse && key.isEmpty()) refuse = true;
    if (!refuse && shape_.abandonsEntry && shape_.abandonsEntry(key) && !keyBeforeEntry_.isEmpty()) {
        leaveEntry();
        showKey(shownKey_);
        inKeyExit_ = false;
        return;
    }
    if (!refuse && shape_.refusedKey) {
        const QString why = shape_.refusedKey(typed);
        if (!why.isEmpty()) {
            dialogs().message(why);
            keyEntry_->clear();
            refuse = true;
        }
    }
    if (!refuse && shape_.justify == KeyJustify::Number) {
        const int n = key.toInt();
        // The limits themselves are accepted: with the default minimum of 1, 1 passes and 0 is
        // refused. numberAllowed is asked just for numbers inside the range.
        if (n < shape_.minNumber || n > shape_.maxNumber || (shape_.numberAllowed && !shape_.numberAllowed(n))) {
            if (!shape_.outOfRangeText.isEmpty()) dialogs().message(shape_.outOfRangeText);
            keyEntry_->clear();
            refuse = true;
        }
    }
    if (!refuse && locateKey(key)) {
        dialogs().message(shape_.duplicateText(typed));
        keyEntry_->clear();
        refuse = true;
    }
    if (refuse) {
        // The key-entry edit stays open: Save and Delete touch no row meanwhile.
        keyEntry_->setFocus();
        inKeyExit_ = false;
        return;
    }
    if (shape_.insertOnAccept) {
        // The row is written now, with its key alone, under the same lock test as a save.
        const SaveOutcome outcome = guardedSave(
            {},
            [&] {
                // Tested again inside the transaction, since another station may have added the
                // key after the first test.
                if (locateKey(key)) throw DbError(shape_.duplicateText(typed));
                shape_.table->append();
                writeKey(*shape_.table, key);
                shape_.table->post();
            },
            shape_.postErrorText(key));
        openTables();
        if (outcome != SaveOutcome::Saved) {
            keyEntry_->clear();
            keyEntry_->setFocus();
            inKeyExit_ = false;
            return;
        }
        state_ = State::Showing;
        keyEntry_->hide();
        showKey(key);
        newKeyAccepted(key);
        if (QWidget* w = firstField()) w->setFocus();
        inKeyExit_ = false;
        return;
    }
    // Nothing is written yet. The key has no row until save() reaches writeMain, and stepping or
    // choosing another row drops it.
    state_ = State::Pending;
    shownKey_ = key;
    if (keyEdit_) keyEdit_->setText(describedKey(key));
    keyEntry_->hide();
    newKeyAccepted(key);
    if (QWidget* w = firstField()) w->setFocus();
    inKeyExit_ = false;
}

void RefScreen::keyEditClicked()
{
    if (!keyEdit_) return;
    keyEditEntry_ = keyEdit_->text();
    keyEdit_->clear();
}

void RefScreen::keyEditLeft()
{
    if (inKeyExit_ || !keyEdit_) return;
    inKeyExit_ = true;
    const QString typed = keyEdit_->text();
    const QString current = describedKey(shownKey_);
    // A click empties this edit, so leaving it blank means no search, and the shown key is put
    // back.
    if (typed.trimmed().isEmpty() || typed == current) {
        keyEdit_->setText(current);
        inKeyExit_ = false;
        return;
    }
    QString key = justifiedKey(typed, shape_.keyWidth, shape_.justify);
    if (!key.isEmpty() && !locateKey(key) && shape_.otherKey) {
        const QString other = shape_.otherKey(typed);
        // The second form replaces the key when it is on file; otherwise the first form goes on to
        // the missing message.
        if (!other.isEmpty() && locateKey(other)) key = other;
    }
    if (key.isEmpty() || !locateKey(key)) {
        if (const QString why = shape_.missingText(typed); !why.isEmpty()) dialogs().message(why);
        keyEdit_->setText(current);
        keyEdit_->setFocus();
        locateKey(shownKey_);
        inKeyExit_ = false;
        return;
    }
    // Asked after the search, so a mistyped key does not raise the save question. A save made here
    // moves the cursor and shows the old row; showKey then locates the wanted one afresh.
    if (!askSave()) {
        keyEdit_->setText(describedKey(shownKey_));
        inKeyExit_ = false;
        return;
    }
    showKey(key);
    inKeyExit_ = false;
}

bool RefScreen::step(bool forward)
{
    if (!askSave()) return false;
    leaveEntry();
    Table& t = *shape_.table;
    // The shown row may have gone, for instance deleted elsewhere. There is nothing to step from,
    // so showKey falls back to the first row.
    if (!locateKey(shownKey_)) {
        showKey(shownKey_);
        return false;
    }
    if (forward)
        t.next();
    else
        t.prior();
    const bool pastEnd = (forward ? t.eof() : t.bof()) || !rowBelongs(t);
    // The key comparison catches a cursor that did not move. The row is shown again before a
    // possible Exit click, which puts the cursor back on it.
    if (pastEnd || keyOf(t) == shownKey_) {
        showKey(shownKey_);
        if (shape_.exitPastEnd && exitButton_) exitButton_->click();
        return false;
    }
    showKey(keyOf(t));
    return true;
}

bool RefScreen::chooseKey(const QString& key)
{
    if (!askSave()) {
        // The click has already moved the grid's selection, so refilling selects the row still
        // shown.
        fillGrid();
        return false;
    }
    leaveEntry();
    showKey(key);
    return shownKey_ == key;
}

bool RefScreen::navigate(const QString& which)
{
    // Handled first because takeOn asks the save question itself.
    if (which == QLatin1String("Insert")) {
        takeOn();
        return state_ == State::EnteringKey;
    }
    if (!askSave()) return false;
    leaveEntry();
    Table& t = *shape_.table;
    openTables();
    const QString from = shownKey_;
    QString key;
    if (which == QLatin1String("First")) {
        t.first();
        while (!t.eof() && !rowBelongs(t)) t.next();
        if (!t.eof() && rowBelongs(t)) key = keyOf(t);
    } else if (which == QLatin1String("Last")) {
        t.last();
        if (!t.isEmpty()) {
            // The table's last row of this screen's rows (prior stays put at the first row).
            // Standing on the last row reads as past the end: its parents are compared instead.
            while (!parentsMatch(t)) {
                // An unchanged record number means prior() could go no further. Without this test
                // the loop would not end when no row has the right parents.
                const int at = t.recNo();
                t.prior();
                if (t.recNo() == at) break;
            }
            if (parentsMatch(t)) key = keyOf(t);
        }
    } else if (locateKey(from)) {
        if (which == QLatin1String("Next"))
            t.next();
        else
            t.prior();
        // Past either end no key is taken, so the starting row is shown again and the result is
        // false. Unlike step(), this does not press Exit.
        if (rowBelongs(t)) key = keyOf(t);
    }
    showKey(key.isEmpty() ? from : key);
    return !key.isEmpty() && key != from;
}

QWidget* RefScreen::makeNavigator(const QString& name, bool insert)
{
    auto* nav = makeNamed<QWidget>(this, name);
    auto* row = new QHBoxLayout(nav);
    row->setContentsMargins(0, 0, 0, 0);
    QStringList buttons{QStringLiteral("First"), QStringLiteral("Prior"), QStringLiteral("Next"), QStringLiteral("Last")};
    if (insert) buttons << QStringLiteral("Insert");
    for (const QString& which : buttons) {
        // Enter moves between the fields, it does not step the table.
        QPushButton* b = placed(row, makeButton(nav, name + which, which));
        // The name is captured by value because the loop variable is gone by the time of the
        // click. navigate is virtual, so a screen's own version is reached.
        connect(b, &QPushButton::clicked, this, [this, which] { navigate(which); });
    }
    return nav;
}

} // namespace qv
