#pragma once
// A screen's line edit handed to the routines below the screens as their `Sender`.
#include "common/textfield.h"

#include <QLineEdit>
#include <QPalette>

namespace qv {

class LineEditField : public TextField {
public:
    explicit LineEditField(QLineEdit* edit) : edit_(edit) {}
    QString text() const override { return edit_ ? edit_->text() : QString(); }
    void setText(const QString& text) override
    {
        if (edit_) edit_->setText(text);
    }
    void clear() override
    {
        if (edit_) edit_->clear();
    }
    void setFocus() override
    {
        if (edit_) edit_->setFocus();
    }
    void setBackground(const QColor& colour) override
    {
        if (!edit_) return;
        QPalette p = edit_->palette();
        p.setColor(QPalette::Base, colour);
        edit_->setPalette(p);
    }

private:
    QLineEdit* edit_;
};

} // namespace qv
