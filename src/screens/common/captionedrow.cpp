/*
 * Builds a caption and its control side by side in a row widget and appends that row to the
 * caller's column layout, one shared template serving both the combo and the line-edit variant.
 */
#include "screens/common/captionedrow.h"

#include "screens/common/namedwidgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace qv {

namespace {

template <class Control>
CaptionedRow<Control> makeRow(QWidget* parent, QLayout* column, const QString& name, const QString& caption,
                              const QString& hint)
{
    auto* row = makeNamed<QWidget>(parent, QString(QStringLiteral("row") + name));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    // Dropping three characters gives the caption its name: for "cmbGrade" the row is
    // "rowcmbGrade" and the caption "lblGrade".
    QLabel* label = makeLabel(row, QString(QStringLiteral("lbl") + name.mid(3)), caption);
    auto* control = makeNamed<Control>(row, name);
    control->setToolTip(hint);
    h->addWidget(label, 1);
    h->addWidget(control);
    column->addWidget(row);
    return {row, label, control};
}

} // namespace

CaptionedRow<QComboBox> captionedCombo(QWidget* parent, QLayout* column, const QString& name, const QString& caption,
                                       const QStringList& items, const QString& hint)
{
    auto r = makeRow<QComboBox>(parent, column, name, caption, hint);
    r.control->setEditable(true);
    // Without this, pressing Return in the editable box would append the typed text to the
    // drop-down list.
    r.control->setInsertPolicy(QComboBox::NoInsert);
    r.control->addItems(items);
    return r;
}

CaptionedRow<QLineEdit> captionedEdit(QWidget* parent, QLayout* column, const QString& name, const QString& caption,
                                      const QString& hint)
{
    return makeRow<QLineEdit>(parent, column, name, caption, hint);
}

} // namespace qv
