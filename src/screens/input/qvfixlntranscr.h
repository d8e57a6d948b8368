#pragma once
// "Correct Loan Transactions" (Tqvfixlntran): rebuilds the tax year's loan transactions of every
// employee from the loan deductions the pay updates recorded (input/loanrepairs.h). The button shows
// the progress, runs and closes; F9 runs without closing. A company without loans is told so and
// the screen closes at once.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace qv {

class Tqvfixlntran : public QDialog {
public:
    explicit Tqvfixlntran(QWidget* parent = nullptr);
    void btnfixClick();
    // The run (F9). True when it committed.
    bool correcttransactions();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormActivate();

    QLineEdit *edtcompany, *edtcompanyname, *edtnumber, *edtname, *edtloanno, *edtperiod, *edtytdemp, *edtytd;
    QLineEdit *edtstarttime, *edtcurrenttime;
    QProgressBar* gaugePaygen;
    QLabel* lblnone;
    QPlainTextEdit* Memo2;
    QPushButton *btnfix, *btnexit;
    bool started_ = false;
};

} // namespace qv
