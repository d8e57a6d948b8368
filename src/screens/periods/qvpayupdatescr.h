#pragma once
// "Pay Update": the screen that closes the current pay period. It shows the company, the period
// being closed and the counts of employees; the update button (after a confirmation) or F9 runs
// the pay update of periods/payupdate.h and shows its progress. The screen closes after every
// press of the button, whatever the run did; `updatedone` is "Y" only when the run was committed.
#include <QDialog>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace qv {

class ScreenKeys;

class Tqvpayupdate : public QDialog {
    Q_OBJECT
public:
    explicit Tqvpayupdate(QWidget* parent = nullptr);

    void FormActivate();
    void btnupdateClick();
    // F9: the run without the question, while no run is busy.
    void btnupdateKeyDown();
    // Focus on the update button: says why a run would be refused.
    void btnupdateEnter();
    void btnexitClick();
    void imgexitClick() { btnexitClick(); }
    // The checks and the run, then the screen closes.
    void checkandrun();

    bool activated() const { return activated_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildForm();
    void showProgress();

    bool activated_ = false;
    ScreenKeys* keys_ = nullptr;

public:
    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtperiod, *edtpaydate, *edtpdaysleft, *edtmonthend, *edtpaid;
    QLineEdit *edtupdates, *edtlastupdate, *edtempcount, *edtytdemp, *edttotalstaff, *edtnumber, *edtname, *edtcount;
    QLineEdit *edtcurrent, *edtstarttime, *edtcurrenttime, *edtfile;
    QProgressBar* gaugeUpdate;
    QPushButton *btnupdate, *btnexit;
    QToolButton* imgexit;
};

} // namespace qv
