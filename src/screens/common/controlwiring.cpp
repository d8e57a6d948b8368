#include "screens/common/controlwiring.h"

#include "screens/common/widgetfields.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace qv {

namespace {

class ComboWatcher : public QObject {
public:
    ComboWatcher(QComboBox* box, ComboHandlers handlers) : QObject(box), box_(box), h_(std::move(handlers))
    {
        box->installEventFilter(this);
        if (QLineEdit* edit = box->lineEdit()) edit->installEventFilter(this);
        if (h_.everyText) {
            connect(box, &QComboBox::currentTextChanged, this, [this] { changed(); });
        } else {
            connect(box, &QComboBox::textActivated, this, [this] { changed(); });
            if (QLineEdit* edit = box->lineEdit()) connect(edit, &QLineEdit::editingFinished, this, [this] { changed(); });
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::FocusIn:
            // Moving between the box and its own line edit is no entry.
            if (!inside_ && h_.enter) {
                inside_ = true;
                ComboBoxField f(box_);
                h_.enter(f);
            }
            inside_ = true;
            break;
        case QEvent::FocusOut:
            if (box_->hasFocus() || (box_->lineEdit() && box_->lineEdit()->hasFocus())) break;
            inside_ = false;
            if (h_.exit) {
                ComboBoxField f(box_);
                h_.exit(f);
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (h_.dblclick) {
                run(h_.dblclick);
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, ev);
    }

private:
    void changed()
    {
        if (!h_.change || busy_ || (h_.active && !h_.active())) return;
        run(h_.change);
    }
    void run(const ComboHandlers::Handler& handler)
    {
        busy_ = true;
        ComboBoxField f(box_);
        handler(f);
        busy_ = false;
        if (h_.after) h_.after();
    }

    QComboBox* box_;
    ComboHandlers h_;
    bool busy_ = false;
    bool inside_ = false;
};

} // namespace

void wireCombo(QComboBox* box, ComboHandlers handlers)
{
    if (box) new ComboWatcher(box, std::move(handlers));
}

} // namespace qv
