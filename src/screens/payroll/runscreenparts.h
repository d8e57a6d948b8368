#pragma once
// The parts the two pay generation screens (the pay generation and the old pay generation) have in
// common: their Yes/No boxes and switch handlers, their notes, buttons and button row, the colour of
// their read-only fields, the period's dates with the pays left, and the emptying of the
// cost-centre payslip rows when the payslip kind changes.
#include "screens/common/controlwiring.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QComboBox;
class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;

namespace qv {

// An editable box offering "Yes" and "No", named `name`.
QComboBox* runYesNoBox(QWidget* parent, const char* name);
// The handlers of a run switch box: entry coloured, `exit` on leaving, the screen's change and
// double-click steps, all quiet while `active` says no.
ComboHandlers runSwitchHandlers(std::function<bool()> active, std::function<void()> change, std::function<void()> dblclick,
                                ComboHandlers::Handler exit);
// The form's note number `number`, named "Memo<number>": read-only, a few lines high.
QPlainTextEdit* makeRunNote(QWidget* form, int number, const QString& text);
// The payslip kinds the runs' payslip box offers, in its order.
QStringList payslipChoices();

// The run button ("btngen", captioned `genCaption`), the one-employee run ("btn1gen"), the exit
// button and its image.
struct RunButtons {
    QPushButton *gen, *oneGen, *exit;
    QToolButton* imgexit;
};
RunButtons makeRunButtons(QWidget* form, const QString& genCaption);
// The runs at the left, the exit image and button at the right.
QHBoxLayout* runButtonRow(const RunButtons& b);

// Every line edit of `form` in the company's background colour.
void paintRunFields(QWidget* form);

// The fields that show the period's dates and pays left.
struct RunDateFields {
    QLineEdit *starttime, *currenttime, *longdate, *lastupdate, *endday, *pdaysleft;
    QDateEdit* endpicker;
    QLabel* toolow;   // "This Looks Too Low"
};
// Start and current time, the pay date and the last end-of-period date in long form (the picker
// set to it without its change signal), the normal days and the pays left with their warning.
void showRunDates(const RunDateFields& f);

// The cost-centre payslip rows of the company emptied, in a transaction of their own, when the
// payslip kind is "C"; a failure is shown.
void clearCostCentrePayslips();

// Marks a screen as preparing itself for as long as it lives (its boxes' handlers stay quiet).
class PreparingScope {
public:
    explicit PreparingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~PreparingScope() { flag_ = false; }
    PreparingScope(const PreparingScope&) = delete;
    PreparingScope& operator=(const PreparingScope&) = delete;

private:
    bool& flag_;
};

} // namespace qv
