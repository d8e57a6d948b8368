#include "screens/common/namedwidgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace qv {

QLineEdit* makeEdit(QWidget* parent, QAnyStringView name, bool readOnly)
{
    return makeEdit(parent, name, EditForm{.readOnly = readOnly});
}
QLineEdit* makeEdit(QWidget* parent, QAnyStringView name, const EditForm& form)
{
    auto* e = makeNamed<QLineEdit>(parent, name);
    if (form.maxLength > 0)
        e->setMaxLength(form.maxLength);
    e->setReadOnly(form.readOnly);
    if (form.focus != e->focusPolicy())
        e->setFocusPolicy(form.focus);
    if (form.alignment)
        e->setAlignment(form.alignment);
    if (!form.hint.isEmpty())
        e->setToolTip(form.hint);
    if (form.wholeUpTo > 0)
        e->setValidator(new QIntValidator(0, form.wholeUpTo, e));
    return e;
}

QComboBox* makeCombo(QWidget* parent, QAnyStringView name, const QStringList& items, ComboForm form)
{
    auto* b = makeNamed<QComboBox>(parent, name);
    if (form.editable)
        b->setEditable(true);
    if (form.keepList)
        b->setInsertPolicy(QComboBox::NoInsert);
    b->addItems(items);
    if (form.visibleItems > 0)
        b->setMaxVisibleItems(form.visibleItems);
    if (!form.current.isNull())
        b->setCurrentText(form.current);
    if (!form.hint.isEmpty())
        b->setToolTip(form.hint);
    return b;
}

QLabel* makeLabel(QWidget* parent, QAnyStringView name, const QString& caption)
{
    return makeNamed<QLabel>(parent, name, caption);
}

QTableWidget* makeGrid(QWidget* parent, QAnyStringView name, int columns, GridForm form)
{
    auto* g = makeNamed<QTableWidget>(parent, name, 0, columns);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (form.pickRows)
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (form.oneRow)
        g->setSelectionMode(QAbstractItemView::SingleSelection);
    if (!form.rowHeads)
        g->verticalHeader()->hide();
    if (form.stretchLast)
        g->horizontalHeader()->setStretchLastSection(true);
    if (!form.hint.isEmpty())
        g->setToolTip(form.hint);
    return g;
}
QTableWidget* makeGrid(QWidget* parent, QAnyStringView name, const QStringList& heads, GridForm form)
{
    QTableWidget* g = makeGrid(parent, name, int(heads.size()), form);
    g->setHorizontalHeaderLabels(heads);
    return g;
}

QToolButton* makeImage(QWidget* parent, QAnyStringView name, const QString& hint, ImageForm form)
{
    auto* b = makeNamed<QToolButton>(parent, name);
    if (!form.text.isEmpty())
        b->setText(form.text);
    else if (form.hintIsText)
        b->setText(hint);
    b->setToolTip(hint);
    if (form.clicks)
        QObject::connect(b, &QToolButton::clicked, form.clicks, &QAbstractButton::click);
    return b;
}

QPushButton* makeButton(QWidget* parent, QAnyStringView name, const QString& caption, const ButtonForm& form)
{
    auto* b = makeNamed<QPushButton>(parent, name, caption);
    if (!form.enterMayPress)
        b->setAutoDefault(false);
    if (!form.hint.isEmpty())
        b->setToolTip(form.hint);
    return b;
}

QDateEdit* makeDate(QWidget* parent, QAnyStringView name, const QString& format, DateForm form)
{
    auto* d = makeNamed<QDateEdit>(parent, name);
    d->setDisplayFormat(format);
    if (form.calendar)
        d->setCalendarPopup(true);
    return d;
}
QPlainTextEdit* makeMemo(QWidget* parent, QAnyStringView name, const QString& text)
{
    auto* m = makeNamed<QPlainTextEdit>(parent, name, text);
    m->setReadOnly(true);
    return m;
}

void appendGridRow(QTableWidget* grid, const QStringList& cells)
{
    const int r = grid->rowCount();
    grid->insertRow(r);
    for (int col = 0; col < cells.size(); ++col)
        grid->setItem(r, col, new QTableWidgetItem(cells[col]));
}

} // namespace qv
