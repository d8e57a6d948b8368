#pragma once
// The screen's widgets handed to the shared control handlers (controlfields.h): a combo box as a
// list box or an employee look-up box, a label, a table view as a data grid, and any widget as a
// control that is shown, hidden or focused. A line edit goes through qv::LineEditField.
#include "screens/common/controlfields.h"

#include <QPointer>

class QAbstractItemView;
class QComboBox;
class QLabel;
class QWidget;

namespace qv {

// Text, colour and list of a combo box. Setting a text that is not in the list of a combo box that
// is not editable leaves it on no entry (the text then reads empty).
class ComboBoxField : public ListBox {
public:
    explicit ComboBoxField(QComboBox* box);
    QString text() const override;
    void setText(const QString& text) override;
    void setFocus() override;
    void setBackground(const QColor& colour) override;
    QStringList items() const override;
    void clearItems() override;
    void addItem(const QString& item) override;

private:
    QPointer<QComboBox> box_;
};

// An employee look-up box: each entry's data (Qt::UserRole) is the employee number; the list field
// is kept as the box's property "listfield" for the screen that fills the entries.
class LookupComboField : public LookupBox {
public:
    explicit LookupComboField(QComboBox* box);
    void setListField(const QString& field) override;
    QString listField() const override;
    bool selectKey(const QString& number) override;

private:
    QPointer<QComboBox> box_;
};

class LabelWidgetField : public LabelField {
public:
    explicit LabelWidgetField(QLabel* label);
    QString text() const override;
    void setText(const QString& text) override;
    void setVisible(bool visible) override;

private:
    QPointer<QLabel> label_;
};

// A table or list view: its font, the text colour of its cells and the gradient of its header and
// selection (the property "gradient" records the choice).
class GridWidgetField : public GridField {
public:
    explicit GridWidgetField(QAbstractItemView* grid);
    void setFontSize(int points) override;
    void setFontStyle(bool bold, bool italic) override;
    void setFontColour(const QColor& colour) override;
    void setGradientStyle(bool gradient) override;
    void setVisible(bool visible) override;

private:
    QPointer<QAbstractItemView> grid_;
};

class WidgetControl : public ShownControl {
public:
    explicit WidgetControl(QWidget* widget);
    void setVisible(bool visible) override;
    void setFocus() override;

private:
    QPointer<QWidget> widget_;
};

} // namespace qv
