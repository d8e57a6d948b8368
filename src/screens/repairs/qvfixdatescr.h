#pragma once
// "Check Termination Dates using YTD Transactions" (Sundry Options > not used anymore > Check
// Termination Dates): the check of repairs/terminationdates.h behind F9, with the employee read,
// the counters, the times and a gauge while it runs, and the list file shown after it.
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qv {

class Tqvfixdate : public QDialog {
    Q_OBJECT
public:
    explicit Tqvfixdate(QWidget* parent = nullptr);

    void FormActivate();
    void btnfixClick();
    void btnexitClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLineEdit *edtcompany, *edtcompanyname, *edtnumber, *edtname, *edtempcount, *edtread, *edtwrite, *edtstarttime, *edtcurrenttime,
        *edtfile;
    QLabel* lblwait;
    QProgressBar* gauge;
    QPushButton *btnfix, *btnexit;
    bool running = false;
};

} // namespace qv
