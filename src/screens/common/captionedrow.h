#pragma once
// A caption beside its control, in a row widget of its own. The row is named "row<name>" and the
// caption "lbl<name without its three-letter prefix>", so a screen hides a whole row or recolours
// a caption by the control's name.
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QWidget;

namespace qv {

template <class Control>
struct CaptionedRow {
    QWidget* row;
    QLabel* label;
    Control* control;
};

// An editable combo that takes only its own items.
CaptionedRow<QComboBox> captionedCombo(QWidget* parent, QLayout* column, const QString& name, const QString& caption,
                                       const QStringList& items, const QString& hint = {});
CaptionedRow<QLineEdit> captionedEdit(QWidget* parent, QLayout* column, const QString& name, const QString& caption,
                                      const QString& hint = {});

} // namespace qv
