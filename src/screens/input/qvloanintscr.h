#pragma once
// "Calculate Interest on Loans" (Tqvloanint): the interest percentage for this run (the company's
// to start with), all loan codes or one chosen code, and the run (input/loaninterest.h). The
// button asks first; F9 runs at once. After a run the screen closes.
#include "screens/input/companystatus.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvloanint : public QDialog {
public:
    explicit Tqvloanint(QWidget* parent = nullptr);
    void btncalcClick();     // asks, then runs
    void runinterest();      // the run without the question (F9)
    void btninterestClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormActivate();
    bool takePercent();
    void showCodeChoice();
    void takeCode(int row);

    CompanyStatus status_;
    QLineEdit *edtamt, *edtloancode, *edtloandesc, *edtnumber, *edtname, *edtcount, *edtempcount;
    QComboBox *cmbspecific, *cmbcurrent;
    QTableWidget* dbgdedn;
    QPushButton *btncalc, *btninterest, *btnexit;
    QPlainTextEdit* Memo1;
    bool started_ = false;
    double percent_ = 0;
    int code_ = 0;
};

} // namespace qv
