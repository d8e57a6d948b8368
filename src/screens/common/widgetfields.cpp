/*
 * Adapters that let the shared control handlers work on Qt widgets through plain interfaces. Each
 * class keeps its widget in a QPointer, which turns null when the widget is destroyed, and its
 * methods test that pointer first: without a widget they do nothing or give an empty result. The
 * adapters do not own their widgets, so one can be made on the stack for a single call and dropped
 * again. Colours go through the widget's palette and fonts through a changed copy of its font.
 */
#include "screens/common/widgetfields.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace qv {

ComboBoxField::ComboBoxField(QComboBox* box) : box_(box) {}
LookupComboField::LookupComboField(QComboBox* box) : box_(box) {}
LabelWidgetField::LabelWidgetField(QLabel* label) : label_(label) {}
GridWidgetField::GridWidgetField(QAbstractItemView* grid) : grid_(grid) {}
WidgetControl::WidgetControl(QWidget* widget) : widget_(widget) {}

QString ComboBoxField::text() const { return box_ ? box_->currentText() : QString(); }

void ComboBoxField::setText(const QString& text)
{
    if (!box_) return;
    // An editable box takes the text as it stands, whether or not the list has it, and its current
    // index does not move.
    if (box_->isEditable()) {
        box_->setEditText(text);
        return;
    }
    // findText gives -1 for a text not in the list, and index -1 is no entry. Case counts: "yes"
    // does not find "Yes".
    box_->setCurrentIndex(box_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ComboBoxField::setFocus()
{
    if (box_) box_->setFocus();
}

void ComboBoxField::setBackground(const QColor& colour)
{
    if (!box_) return;
    QPalette p = box_->palette();
    p.setColor(QPalette::Base, colour);
    // Which of the two roles paints the box depends on the style and on whether it is editable, so
    // both are set.
    p.setColor(QPalette::Button, colour);
    box_->setPalette(p);
    // The line edit inside an editable box has a palette of its own; lineEdit() is null for a box
    // that is not editable.
    if (QLineEdit* edit = box_->lineEdit()) {
        QPalette e = edit->palette();
        e.setColor(QPalette::Base, colour);
        edit->setPalette(e);
    }
}

QStringList ComboBoxField::items() const
{
    QStringList list;
    if (box_)
        for (int i = 0; i < box_->count(); ++i)
            list << box_->itemText(i);
    return list;
}

void ComboBoxField::clearItems()
{
    if (!box_) return;
    // Clearing an editable box also empties its text; the text stays until set again.
    const QString keep = box_->isEditable() ? box_->currentText() : QString();
    box_->clear();
    if (box_->isEditable()) box_->setEditText(keep);
}

void ComboBoxField::addItem(const QString& item)
{
    if (!box_) return;
    const QString keep = box_->isEditable() ? box_->currentText() : QString();
    // Counted before the entry goes in, since afterwards a first entry can't be told from a later
    // one. A box that is not editable keeps the first entry as its current one.
    const bool wasEmpty = box_->count() == 0;
    box_->addItem(item);
    // Adding the first entry makes it current; an editable box keeps the text it showed.
    if (wasEmpty && box_->isEditable()) box_->setEditText(keep);
}

void LookupComboField::setListField(const QString& field)
{
    if (box_) box_->setProperty("listfield", field);
}

QString LookupComboField::listField() const { return box_ ? box_->property("listfield").toString() : QString(); }

bool LookupComboField::selectKey(const QString& number)
{
    if (!box_) return false;
    // findData looks in Qt::UserRole and gives the first match; an unknown number leaves the
    // selection as it was.
    const int i = box_->findData(number);
    if (i < 0) return false;
    box_->setCurrentIndex(i);
    return true;
}

QString LabelWidgetField::text() const { return label_ ? label_->text() : QString(); }

void LabelWidgetField::setText(const QString& text)
{
    if (label_) label_->setText(text);
}

void LabelWidgetField::setVisible(bool visible)
{
    if (label_) label_->setVisible(visible);
}

void GridWidgetField::setFontSize(int points)
{
    // QFont needs a point size above zero, so zero or less leaves the font alone.
    if (!grid_ || points <= 0) return;
    QFont f = grid_->font();
    f.setPointSize(points);
    grid_->setFont(f);
}

void GridWidgetField::setFontStyle(bool bold, bool italic)
{
    if (!grid_) return;
    QFont f = grid_->font();
    f.setBold(bold);
    f.setItalic(italic);
    grid_->setFont(f);
}

void GridWidgetField::setFontColour(const QColor& colour)
{
    if (!grid_) return;
    QPalette p = grid_->palette();
    p.setColor(QPalette::Text, colour);
    grid_->setPalette(p);
}

void GridWidgetField::setGradientStyle(bool gradient)
{
    if (!grid_) return;
    // setStyleSheet replaces the grid's whole own sheet, and switching the gradient off empties
    // it, so other rules for this grid can't be kept there.
    grid_->setProperty("gradient", gradient);
    if (gradient)
        grid_->setStyleSheet(QStringLiteral(
            "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d0d0d0); }"));
    else
        grid_->setStyleSheet(QString());
}

void GridWidgetField::setVisible(bool visible)
{
    if (grid_) grid_->setVisible(visible);
}

void WidgetControl::setVisible(bool visible)
{
    if (widget_) widget_->setVisible(visible);
}

void WidgetControl::setFocus()
{
    if (widget_) widget_->setFocus();
}

} // namespace qv
