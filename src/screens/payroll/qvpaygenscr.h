#pragma once
// "Pay Generation ": the form of the pay run. It shows the period and rate settings the run will
// use, lets the operator set the run switches (payslip type, Mandev and Standards levies, the
// other-job override, ZIMRA differences) and the last end-of-period date, and shows the run's
// progress. The run button (and F9) starts the pay run of payroll/paygen/paygen.h in the chosen mode:
// the pay generation, or with callmode "XX" the payslip-master rebuild. The monetary details
// screen creates the form unseen, sets the employee and clicks btn1gen for a one-employee run.
// Every run path closes the form.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace qv {

class ScreenKeys;

class Tqvpaygen : public QDialog {
    Q_OBJECT
public:
    explicit Tqvpaygen(QWidget* parent = nullptr);

    void FormActivate();
    void btngenClick();
    void btn1genClick();
    void btnexitClick();
    void imgexitClick() { btnexitClick(); }
    // F9: the run in the chosen mode (the pay generation, or the rebuild in mode "XX").
    void btngenKeyDown();
    void cmbpayslipflagChange();
    void cmbpayslipflagDblClick();
    void cmbmandevChange();
    void cmbmandevDblClick();
    void cmbstdsChange();
    void cmbstdsDblClick();
    void cmbzimradiffsChange();
    void cmbzimradiffsDblClick();
    void cmbotherjobChange();
    void cmbotherjobDblClick();
    void dtpenddayChange();

    // Start and current time, the pay date and the last end-of-period date in long form (the
    // date also into the picker and the last-update box), the periods of the year, then the pays
    // left. When the screen opens and before a one-employee run.
    void runscreenstart();
    // Cost-centre payslips (p7flag68 "C"): the company's cost-centre payslip master emptied and
    // opened again, and every cost centre's print mark "N".
    void payslipkindchange();

    bool activated() const { return activated_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildForm();
    void prepareScreen();
    void separateCaption();
    void takeChoices();
    // The run in the chosen mode, then the form closes.
    void runChosenMode();

    bool activated_ = false;
    bool preparing_ = false;   // the screen puts its texts in: no change of the operator's
    ScreenKeys* keys_ = nullptr;

public:
    QPushButton *btngen, *btn1gen, *btnexit;
    QToolButton* imgexit;
    QProgressBar* gaugePaygen;
    QLineEdit *edtstarttime, *edtcurrenttime, *edtnumber, *edtname, *edtfirst, *edtempcount, *edtcount, *edtytdemp;
    QLineEdit *edtytd, *edthere, *edtppt, *edtpdesc, *edtidno, *edtytdcount;
    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtpdaysleft, *edtperiod, *edtfirstperiod;
    QLineEdit *edtmonthend, *edtroundamt, *edturoundamt, *edtmaxlve, *edtlongdate, *edtlastupdate, *edtendday;
    QDateEdit* dtpendday;
    QLabel *lblversion, *lblusenostra, *lblcrossrate, *lbluseparallel, *lblauctionrate, *lblstartgen, *lbllastversion;
    QLabel *lblseparate, *lblfinalfds, *lblautonssa, *lblcheck, *lblassumenojob, *lblpdaysleft, *lblmonthend;
    QLabel *lbluroundamt, *lblmandev, *lblstds, *lblpayslipflag, *lblzimradiffs, *lblcurrent;
    QComboBox *cmbpayslipflag, *cmbmandev, *cmbstds, *cmbotherjob, *cmbzimradiffs;
    QPlainTextEdit *Memo1, *Memo2, *Memo3, *Memo4, *Memo5;
};


} // namespace qv
