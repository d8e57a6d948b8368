#pragma once
// The key filter of the number boxes of the input screens: digits, "+", ",", "-" and "." pass (only
// digits for a code box), backspace and the editing keys too; any other key that types something
// beeps, shows "Non Numeric Field" and is dropped. Enter moves to the next control, Esc closes the
// screen. Install one on each box (installEventFilter).
#include <QObject>

class QDialog;

namespace qv {

inline constexpr const char* kNonNumericFieldText = "Non Numeric Field";

class NumericKeys : public QObject {
public:
    explicit NumericKeys(QDialog* screen, bool digitsOnly = false);
    bool eventFilter(QObject* watched, QEvent* ev) override;

private:
    QDialog* screen_;
    bool digitsOnly_;
};

} // namespace qv
