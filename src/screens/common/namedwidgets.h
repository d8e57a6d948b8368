#pragma once
// The controls a screen builds in code, each named so that the screen's handlers and the tests
// find it by name. Every screen makes its named controls through these routines: makeNamed for
// any widget, the others for the controls whose make-up the screens share.
#include <QAnyStringView>
#include <QString>
#include <QStringList>

#include <utility>
class QAbstractButton;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace qv {

// A new W, named: the constructor's own arguments first, the parent last (QLabel(caption, parent),
// QTableView(parent), ...).
template <class W, class... Args>
W* makeNamed(QWidget* parent, QAnyStringView name, Args&&... args)
{
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(name);
    return w;
}
// A line edit beyond a plain typed or read-only field.
struct EditForm {
    int maxLength = 0;                       // 0 keeps the line edit's own limit
    bool readOnly = false;
    Qt::FocusPolicy focus = Qt::StrongFocus; // NoFocus: Tab passes a shown-only field by
    Qt::Alignment alignment = {};            // none keeps the line edit's own (left)
    QString hint = {};                       // the tooltip
    int wholeUpTo = 0;                       // > 0: only whole numbers from 0 to this are typed
};
// A field the operator reads and does not change: read-only and passed by Tab.
inline EditForm shownOnly(int maxLength = 0)
{
    return EditForm{.maxLength = maxLength, .readOnly = true, .focus = Qt::NoFocus};
}
QLineEdit* makeEdit(QWidget* parent, QAnyStringView name, bool readOnly);
QLineEdit* makeEdit(QWidget* parent, QAnyStringView name, const EditForm& form);
struct ComboForm {
    bool editable = false;
    bool keepList = false; // a typed text is never added to the list (no insert on Enter)
    int visibleItems = 0;  // > 0: the rows its list shows before it scrolls
    QString current = {};  // the text it starts with (an item, or any text of an editable one)
    QString hint = {};     // the tooltip
};
// An editable list that takes only its own items: a typed text is never added.
inline ComboForm listOnly()
{
    return ComboForm{.editable = true, .keepList = true};
}
// The same, starting with the given text.
inline ComboForm listOnly(const QString& current)
{
    return ComboForm{.editable = true, .keepList = true, .current = current};
}
QComboBox* makeCombo(QWidget* parent, QAnyStringView name, const QStringList& items, ComboForm form = {});
QLabel* makeLabel(QWidget* parent, QAnyStringView name, const QString& caption);
// A list the operator picks from: cells never edited in place; by default one whole row at a time
// and no row numbers.
struct GridForm {
    bool pickRows = true;     // a click picks the whole row, not one cell
    bool oneRow = true;       // one row at a time, not Qt's extended (Shift/Ctrl) picking
    bool rowHeads = false;    // the numbered row heads on the left stay shown
    bool stretchLast = false; // the last column fills the rest of the width
    QString hint = {};        // the tooltip
};
QTableWidget* makeGrid(QWidget* parent, QAnyStringView name, const QStringList& heads, GridForm form = {});
// A grid of the given number of columns, its heads Qt's own numbers until the screen names them.
QTableWidget* makeGrid(QWidget* parent, QAnyStringView name, int columns, GridForm form = {});
struct ImageForm {
    bool hintIsText = true;             // false: the hint is the tooltip only
    QAbstractButton* clicks = nullptr;  // a button that a click on the image clicks
    QString text = {};                  // not empty: the image's own text ("Exit"), the hint then its tooltip only
};
// An image button: its hint is its text (unless the form says not, or gives a text of its own) and
// its tooltip.
QToolButton* makeImage(QWidget* parent, QAnyStringView name, const QString& hint, ImageForm form = {});
struct ButtonForm {
    bool enterMayPress = false; // true keeps Qt's own auto-default (Enter in a field of a dialog presses it)
    QString hint = {};          // the tooltip
};
// A button that Enter in a field does not press, unless its form says it may.
QPushButton* makeButton(QWidget* parent, QAnyStringView name, const QString& caption, const ButtonForm& form = {});
struct DateForm {
    bool calendar = true; // false: the date is typed only, no calendar drops down
};
// A date box whose calendar drops down (unless its form says not), showing its date in the given
// display format.
QDateEdit* makeDate(QWidget* parent, QAnyStringView name, const QString& format, DateForm form = {});
// A text the operator reads and does not change.
QPlainTextEdit* makeMemo(QWidget* parent, QAnyStringView name, const QString& text);

// Puts a control at the end of a row or column and returns it, so that a control is named,
// made and placed in one statement.
template <class Layout, class W>
W* placed(Layout* layout, W* w)
{
    layout->addWidget(w);
    return w;
}

// A new last row of text cells.
void appendGridRow(QTableWidget* grid, const QStringList& cells);

} // namespace qv
