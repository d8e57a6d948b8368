#pragma once
// The shape every code and reference-table screen shares (banks, branches, allowance, deduction
// and loan codes, cost centres, departments, grades ...): a grid of the company's rows, edits for
// the row shown, a key edit that finds an existing row, a hidden key-entry edit for a new row,
// and the same keys, colours, change marks, save question, save, delete and stepping.
//
// A screen derives from RefScreen, builds its widgets, describes its table in a RefShape and
// hands it to setShape(), then fills in the hooks: loadRow (the table's current row into the
// edits), clearRow, checkRow (its own checks), writeRow (the edits into the row being written),
// and where it needs them deleteDependants, onActivate and afterShow. See docs/how-to-add-a-screen.md,
// "How to add a reference-table screen".
//
// The screen always knows which key it stands on (shownKey) and in which state it is:
//  - Showing: a stored row is shown (or none, when the company has no rows);
//  - EnteringKey: the key-entry edit is open (also after a key it refused);
//  - Pending: a new key was accepted and waits for Save to insert its row.
// Save and Delete work on that key, located afresh, never on wherever the table's cursor stands:
// while the key-entry edit is open neither touches any row, and a pending key is only ever
// inserted. Every save and every delete passes the screen's checks and the major-run lock test
// and is written as one RunTransaction: committed whole, or nothing is kept and the failure is
// shown.
#include "screens/common/numberkeys.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Table;
class ScreenKeys;

// How a typed key becomes the stored key.
enum class KeyJustify {
    RightJustify,   // every "+" and blank removed, padded with blanks on the left to the width
    SpaceJustify,   // every blank removed, padded with blanks on the left to the width
    Number,         // a whole number (integer key columns)
    AsTyped,        // kept as typed (case and blanks), padded with blanks on the right to the width
    NoBlanks        // every blank removed, padded with blanks on the right to the width
};

// The stored form of a typed key: "" when nothing is left of it, or (Number) when it is not a
// whole number. A text key longer than its width keeps its first characters.
QString justifiedKey(const QString& typed, int width, KeyJustify how);


// What a guarded save came to.
enum class SaveOutcome { Saved, Refused, Failed };

// The save (or delete) of every reference screen: `checks` (false: refused, the check has told
// the operator and focused its field), then, when p7flag89 is not "N", the major-run lock test
// (a held lock asks the override question and refuses: the operator presses Update again), then
// `write` inside one RunTransaction, committed whole. A database failure rolls all of it back and
// is shown as `failureText` followed by the database's reason. The data module's tables are
// closed by the commit or rollback; the caller re-opens what it shows.
SaveOutcome guardedSave(const std::function<bool()>& checks, const std::function<void()>& write,
                        const QString& failureText);

// The description of a screen's main table.
struct RefShape {
    Table* table = nullptr;
    // Key columns of the table in order, the company column first and the row's own key last
    // ("b3comp;b3bank"); the values before the last come from RefScreen::parentKey().
    QString keyFields;
    KeyJustify justify = KeyJustify::RightJustify;
    int keyWidth = 0;              // text keys: the stored width; number keys: the edit's length
    int minNumber = 1;             // number keys: the range a new key must be in
    int maxNumber = 2147483647;
    QString outOfRangeText;        // "" refuses a number out of range without a message
    // Number keys: a new key inside minNumber..maxNumber that is still refused (a gap in the
    // range), with outOfRangeText. Empty: every number of the range may be taken on.
    std::function<bool(int number)> numberAllowed;
    // Messages; `typed` is the text as the operator typed it, `key` the stored key.
    std::function<QString(const QString& typed)> duplicateText;   // default "Record already exists"
    std::function<QString(const QString& typed)> missingText;     // key edit: a key not on file ("" silent)
    // Key edit: a second stored form tried when the justified key is not on file (default: none).
    std::function<QString(const QString& typed)> otherKey;
    // A typed new key the screen never takes on: its message, or "" to go on (default: none refused).
    std::function<QString(const QString& typed)> refusedKey;
    // The key-entry edit left empty: stay in it (the default), go back to the row shown before,
    // or close the screen. `rowBefore`: a row was shown when the take-on began.
    enum class EmptyEntry { Stay, Return, Close };
    std::function<EmptyEntry(bool rowBefore)> emptyEntry;
    // A stored key that ends the take-on: the row shown before comes back (default: none).
    std::function<bool(const QString& key)> abandonsEntry;
    std::function<QString(const QString& key)> deleteQuestion;    // the confirmation naming the row
    std::function<QString(const QString& key)> postErrorText;     // before the database's reason
    bool okCancel = false;         // the save question and delete confirmation as OK/Cancel
    bool askOnClose = true;        // the save question when the form closes
    bool refuseEnquiry = false;    // accesslevel "E": "Password only allows Operator to Enquire"
    bool exitPastEnd = false;      // stepping past either end leaves through the Exit button
    bool insertOnAccept = false;   // an accepted new key's row is written at once, its fields empty
    // Screens that read the company afresh when they open (a003startup or a01rdcompandparam):
    // run first by the activation; false (the company is gone, the reason shown) closes the screen.
    std::function<bool()> reloadContext;
};

class RefScreen : public QDialog {
public:
    enum class State { Showing, EnteringKey, Pending };

    State state() const { return state_; }
    // The key of the row shown or pending, as stored ("" when none).
    QString shownKey() const { return shownKey_; }
    bool hasRow() const { return !shownKey_.isEmpty(); }

    // ---- the operator's actions (buttons, keys and the tests call these) ----
    bool save();                    // btnupdate, its image, F9
    bool deleteRow();               // btndelete, its image, F6
    void takeOn();                  // the take-on button
    void keyEntryLeft();            // leaving the key-entry edit
    void keyEditLeft();             // leaving the key edit
    void keyEditClicked();          // a click in the key edit empties it
    bool step(bool forward);        // F3 / F4 and the Next / Prior buttons
    bool chooseKey(const QString& key);  // a grid row clicked
    // The navigator's First, Prior, Next and Last ("Insert" takes a new key on): the save
    // question, then the row reached is shown (at either end the row shown stays). A screen whose
    // navigator walks past its parent key (the categories of every grade) replaces it.
    virtual bool navigate(const QString& which);
    // The save question: true when the screen may go on (no change, No, or a save that was made).
    bool askSave();
    void leave();                   // the Exit button, its image, Esc

protected:
    explicit RefScreen(QWidget* parent = nullptr);

    // Call once the widgets exist. `keyEdit` shows the key, `keyEntry` takes a new one; `grid`
    // (may be null) lists the rows, its first column the key; `exitButton` closes the screen.
    void setShape(const RefShape& shape, QLineEdit* keyEdit, QLineEdit* keyEntry, QTableWidget* grid,
                  QPushButton* exitButton);
    const RefShape& shape() const { return shape_; }

    // ---- hooks ----
    // The key values before the row's own key (default: the company code).
    virtual QVariantList parentKey() const;
    // Opens the tables the screen reads (again after every commit); the default opens the main
    // table on the company's rows. closeTables() undoes it when the screen closes.
    virtual void openTables();
    virtual void closeTables();
    // The table's current row into the edits.
    virtual void loadRow(Table& t) = 0;
    // Empties the data fields: no row (forNewKey false) or a new key being taken on (true).
    virtual void clearRow(bool forNewKey) = 0;
    // The screen's own checks before a save: false shows the message, focuses the field.
    virtual bool checkRow() { return true; }
    // The edits into the row being written (the table is in edit or insert; company and key set).
    virtual void writeRow(Table& t) = 0;
    // The save's writing, inside its transaction: the default locates `key`, edits it (a pending
    // key that another station took meanwhile is refused) or inserts it, sets the key, writeRow,
    // posts, then writeOther. A screen whose rows are written by a save function of its own
    // replaces it; a DbError thrown here keeps none of the save.
    virtual void writeMain(const QString& key, bool pending);
    // Other rows a save writes with the main row, inside the same transaction, after it was posted.
    virtual void writeOther(const QString& key) { Q_UNUSED(key); }
    // After a save was committed (before the row is shown again).
    virtual void rowSaved(const QString& key) { Q_UNUSED(key); }
    // Rows that go with the main row, deleted inside the same transaction before it.
    virtual void deleteDependants(const QString& key) { Q_UNUSED(key); }
    // A row that may not be deleted: its message (shown), else "".
    virtual QString undeletable(const QString& key) const { Q_UNUSED(key); return QString(); }
    // After a row was deleted and the next one shown.
    virtual void afterDelete() {}
    // Activation after the standard steps (once per opening).
    virtual void onActivate() {}
    // After a row (or none) was shown.
    virtual void afterShow() {}
    // Where the focus goes once a new key is accepted, and the screen's own step then.
    virtual QWidget* firstField() const { return nullptr; }
    virtual void newKeyAccepted(const QString& key) { Q_UNUSED(key); }
    // A tracked edit was entered (after its colour) or left (after its change mark): the
    // screen's own steps.
    virtual void fieldEntered(QLineEdit* edit) { Q_UNUSED(edit); }
    virtual void fieldLeft(QLineEdit* edit) { Q_UNUSED(edit); }
    // The grid's text for the current row's columns after the key (default: none).
    virtual QStringList gridColumns(Table& t) const { Q_UNUSED(t); return {}; }

    // ---- helpers for the screens ----
    enum class Tracking { Colour, Changed, ChangedNotEmpty };
    // An edit painted editcolour while it has the focus; on leaving, Changed marks `changed` when
    // the text differs from the text on entry (ChangedNotEmpty only when it is not empty).
    void trackEdit(QLineEdit* edit, Tracking how = Tracking::Changed);
    // A Yes/No box: any other text becomes `fallback`, a double-click toggles, a change is marked.
    void trackYesNo(QComboBox* box, const QString& fallback = QStringLiteral("No"));
    // A numeric edit: keys outside `set` beep and show "Non Numeric Field".
    void numericEdit(QLineEdit* edit, NumericSet set);
    // Shows the row of `key` (or the first row when it is gone; none when the table is empty).
    void showKey(const QString& key);
    // Locates the row of `key` (parentKey() and key) in the main table.
    bool locateKey(const QString& key);
    // The main table's own key of its current row, as stored.
    QString keyOf(Table& t) const;
    // The current row has parentKey() (a detail table may stand on another master's rows).
    bool rowBelongs(Table& t) const;
    void fillGrid();
    // The navigator bar `name` over the main table: buttons name + "First", "Prior", "Next",
    // "Last" and, with `insert`, "Insert". The screen places it.
    QWidget* makeNavigator(const QString& name, bool insert);
    bool loading() const { return loading_ > 0; }
    ScreenKeys* keys() const { return keys_; }

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void activate();
    bool finish();                                     // the save question, then the tables closed
    QString ownKeyField() const;
    bool parentsMatch(Table& t) const;                 // the current row has parentKey(), wherever the cursor stands
    QString describedKey(const QString& key) const;   // the key as the operator reads it
    void leaveEntry();                                 // back to showing after a take-on
    void writeKey(Table& t, const QString& key);

    RefShape shape_;
    QPointer<QLineEdit> keyEdit_, keyEntry_;
    QPointer<QTableWidget> grid_;
    QPointer<QPushButton> exitButton_;
    ScreenKeys* keys_ = nullptr;
    State state_ = State::Showing;
    QString shownKey_;          // the row shown, or the pending key
    QString keyBeforeEntry_;    // the row shown when the take-on began
    QString keyEditEntry_;      // the key edit's text on entry
    QHash<QObject*, Tracking> tracked_;
    QHash<QObject*, NumericSet> numeric_;
    QHash<QObject*, QString> entered_;
    bool activated_ = false;
    bool closing_ = false;
    int loading_ = 0;
    bool inKeyExit_ = false;
};

} // namespace qv
