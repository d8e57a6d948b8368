#include "screens/common/numberkeys.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QChar>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QWidget>

namespace qv {

namespace {

class NumberKeyFilter : public QObject {
public:
    NumberKeyFilter(QObject* box, NumericSet set) : QObject(box), set_(set) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && refuseNumberKey(static_cast<QKeyEvent*>(e), set_)) return true;
        return QObject::eventFilter(watched, e);
    }

private:
    NumericSet set_;
};

} // namespace

bool numericKeyAllowed(QChar c, NumericSet set)
{
    if (c.isDigit() && c.unicode() < 128) return true;
    const char k = c.unicode() < 128 ? char(c.unicode()) : 0;
    switch (set) {
    case NumericSet::Amount: return k == '\b' || k == '+' || k == ',' || k == '-' || k == '.';
    case NumericSet::Code: return k == '\b' || k == ',' || k == '.';
    case NumericSet::Signed: return k == '\b' || k == '+' || k == '-' || k == '.';
    case NumericSet::Digits: return k == '\b';
    case NumericSet::DigitsNoBackspace: return false;
    }
    return false;
}

QString nonNumericField() { return QStringLiteral("Non Numeric Field"); }

bool numberKeyRefused(const QKeyEvent* key, NumericSet set)
{
    // Ctrl with a key is a command (copy, paste, select all), not a character typed; Ctrl with
    // Alt is AltGr, which types one.
    const Qt::KeyboardModifiers held = key->modifiers();
    if ((held & Qt::ControlModifier) && !(held & Qt::AltModifier)) return false;
    for (const QChar ch : key->text()) {
        if (ch == QLatin1Char('\b')) {
            if (!numericKeyAllowed(ch, set)) return true;
        } else if (ch.category() != QChar::Other_Control && !numericKeyAllowed(ch, set)) {
            return true;   // Enter, Esc, Tab and Delete type control characters: they pass
        }
    }
    return false;
}

bool refuseNumberKey(const QKeyEvent* key, NumericSet set, const QString& message)
{
    if (!numberKeyRefused(key, set)) return false;
    QApplication::beep();
    if (!message.isEmpty()) dialogs().message(message);
    return true;
}

void watchNumberKeys(QWidget* box, NumericSet set) { box->installEventFilter(new NumberKeyFilter(box, set)); }

void keepNumberText(QLineEdit* edit, NumericSet set, bool beep)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, set, beep](const QString& text) {
        QString kept;
        bool refused = false;
        for (const QChar ch : text) {
            if (ch != QLatin1Char('\b') && numericKeyAllowed(ch, set))
                kept += ch;
            else
                refused = true;
        }
        if (!refused) return;
        if (beep) QApplication::beep();
        edit->setText(kept);
        dialogs().message(nonNumericField());
    });
}

} // namespace qv
