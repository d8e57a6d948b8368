#pragma once
// The edit box a routine was called from (the `Sender` of the screens' handlers), as the routines
// below the screens see it: its text, its background colour and the focus. The screens hand in
// their line edits through an adapter (screens/common/lineeditfield.h); runs and tests use
// PlainTextField, which only keeps the values.
#include <QColor>
#include <QString>

namespace qv {

class TextField {
public:
    virtual ~TextField() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual void clear() { setText(QString()); }
    virtual void setFocus() = 0;
    virtual void setBackground(const QColor& colour) = 0;
};

class PlainTextField : public TextField {
public:
    explicit PlainTextField(QString text = {}) : text_(std::move(text)) {}
    QString text() const override { return text_; }
    void setText(const QString& text) override { text_ = text; }
    void setFocus() override { focused_ = true; }
    void setBackground(const QColor& colour) override { background_ = colour; }
    bool focused() const { return focused_; }
    QColor background() const { return background_; }

private:
    QString text_;
    bool focused_ = false;
    QColor background_;
};

} // namespace qv
