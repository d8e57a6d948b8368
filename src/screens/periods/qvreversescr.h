#pragma once
// "Reverse Transaction": takes one updated pay period of the viewed tax year back out of the
// history, for every employee or for one (periods/reversal.h); opened with `screenmode` 2 it
// removes only the period's leave transactions ("Remove Leave Transaction"). The run button asks
// first and the screen closes after it; F9 runs at once and the screen stays, its buttons hidden,
// until Esc.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qv {

class ScreenKeys;

class Tqvreverse : public QDialog {
    Q_OBJECT
public:
    explicit Tqvreverse(QWidget* parent = nullptr);

    void FormActivate();
    void btnupdateClick();
    void btnupdateKeyDown();   // F9
    void btnexitClick();
    void cmbleaveDblClick();
    void cmbspecificDblClick();
    void cmbspecificExit();
    void edtempnoExit();
    void edtscryearClick();

    bool activated() const { return activated_; }
    // The mode the screen was opened in: 1 reverse, 2 remove leave.
    int reversemode() const { return reversemode_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildForm();
    void fillperiods();
    void run();
    void showProgress();

    bool activated_ = false;
    int reversemode_ = 1;
    int viewyear_ = 0;
    ScreenKeys* keys_ = nullptr;

public:
    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtscryear, *edtupdates, *edtperiod, *edtpdaysleft, *edtpaydate;
    QLineEdit *edtytdemp, *edtempno, *edtsurname, *edtnumber, *edtname, *edtcount;
    QComboBox *cmbperiod, *cmbleave, *cmbspecific;
    QProgressBar* gaugeUpdate;
    QPushButton *btnupdate, *btnexit;
};

} // namespace qv
