#pragma once
// The screen controls as the shared control handlers see them: a text box (qv::TextField, also the
// text of a combo box), a list box, a label, a data grid, an employee look-up box and a plain
// control that is shown, hidden or focused (a button, an image, a navigator). The screens hand in
// their widgets through the adapters of widgetfields.h; tests and runs use the Plain classes,
// which only keep the values.
#include "common/textfield.h"

#include <QColor>
#include <QString>
#include <QStringList>

namespace qv {

// A combo box: its text (TextField) and the entries of its drop-down list.
class ListBox : public TextField {
public:
    virtual QStringList items() const = 0;
    virtual void clearItems() = 0;
    virtual void addItem(const QString& item) = 0;
};

class LabelField {
public:
    virtual ~LabelField() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual void setVisible(bool visible) = 0;
};

// A data grid's font and drawing style.
class GridField {
public:
    virtual ~GridField() = default;
    virtual void setFontSize(int points) = 0;
    virtual void setFontStyle(bool bold, bool italic) = 0;
    virtual void setFontColour(const QColor& colour) = 0;
    virtual void setGradientStyle(bool gradient) = 0;
    virtual void setVisible(bool visible) = 0;
};

// A look-up box that lists employees: the field it shows and the employee it stands on.
class LookupBox {
public:
    virtual ~LookupBox() = default;
    virtual void setListField(const QString& field) = 0;
    virtual QString listField() const = 0;
    // Stands on the employee with this number (the box's key); false when the box has none.
    virtual bool selectKey(const QString& number) = 0;
};

// A button, an image or a navigator: shown, hidden, focused.
class ShownControl {
public:
    virtual ~ShownControl() = default;
    virtual void setVisible(bool visible) = 0;
    virtual void setFocus() = 0;
};

// ---- plain controls that keep their values ----

class PlainListBox : public ListBox {
public:
    explicit PlainListBox(QStringList items = {}, QString text = {}) : items_(std::move(items)), text_(std::move(text)) {}
    QString text() const override { return text_; }
    void setText(const QString& text) override { text_ = text; }
    void setFocus() override { focused_ = true; }
    void setBackground(const QColor& colour) override { background_ = colour; }
    QStringList items() const override { return items_; }
    void clearItems() override { items_.clear(); }
    void addItem(const QString& item) override { items_ << item; }
    bool focused() const { return focused_; }
    QColor background() const { return background_; }

private:
    QStringList items_;
    QString text_;
    bool focused_ = false;
    QColor background_;
};

class PlainLabel : public LabelField {
public:
    QString text() const override { return text_; }
    void setText(const QString& text) override { text_ = text; }
    void setVisible(bool visible) override { visible_ = visible; }
    bool visible() const { return visible_; }

private:
    QString text_;
    bool visible_ = true;
};

class PlainGrid : public GridField {
public:
    void setFontSize(int points) override { size = points; }
    void setFontStyle(bool b, bool i) override { bold = b, italic = i; }
    void setFontColour(const QColor& colour) override { colour_ = colour; }
    void setGradientStyle(bool g) override { gradient = g; }
    void setVisible(bool v) override { visible = v; }
    QColor colour() const { return colour_; }
    int size = 0;
    bool bold = false, italic = false, gradient = false, visible = true;

private:
    QColor colour_;
};

class PlainLookup : public LookupBox {
public:
    explicit PlainLookup(QStringList keys = {}) : keys_(std::move(keys)) {}
    void setListField(const QString& field) override { field_ = field; }
    QString listField() const override { return field_; }
    bool selectKey(const QString& number) override
    {
        if (!keys_.contains(number)) return false;
        selected = number;
        return true;
    }
    QString selected;

private:
    QStringList keys_;
    QString field_;
};

class PlainControl : public ShownControl {
public:
    void setVisible(bool v) override { visible = v; }
    void setFocus() override { focused = true; }
    bool visible = true, focused = false;
};

} // namespace qv
