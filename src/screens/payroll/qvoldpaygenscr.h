#pragma once
// "Old Pay Generation": the form of the old pay run (payroll/oldpay/oldpaygen.h). It shows the period,
// the currency mode and the rates the run will use, lets the operator set the payslip preference,
// the two levy accumulations, the other-job override and the last end-of-period date, and shows the
// run's progress. F9 (or its button) runs every employee, Monetary PAYE Calc the employee the
// employee screens last chose; the form closes after every run or refused start. A committed full
// run writes the period's control totals report.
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

class Tqvoldpaygen : public QDialog {
    Q_OBJECT
public:
    explicit Tqvoldpaygen(QWidget* parent = nullptr);

    void FormActivate();
    void btngenClick();
    void btn1genClick();
    void btnexitClick();
    void imgexitClick() { btnexitClick(); }
    // F9 while no run has begun: the start checks and the run, then the form closes.
    void btngenKeyDown();
    void cmbpayslipflagChange();
    void cmbpayslipflagDblClick();
    void cmbmandevChange();
    void cmbmandevDblClick();
    void cmbstdsChange();
    void cmbstdsDblClick();
    void cmbotherjobChange();
    void cmbotherjobDblClick();
    void dtpenddayChange();
    // Start and current time, the pay date and the last end-of-period date in long form, the pays
    // left with "This Looks Too Low" when they are too few.
    void showdates();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildForm();
    void setupscreen();
    void showrunsettings();
    void showseparaterun();   // the separate allowance run's caption, or none
    void clearcostprint();
    void runOld();

    bool activated_ = false;
    bool preparing_ = false;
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
    QLabel *lbluroundamt, *lblmandev, *lblstds, *lblpayslipflag, *lblotherjob, *lblcurrent, *lblmaxlve;
    QComboBox *cmbpayslipflag, *cmbmandev, *cmbstds, *cmbotherjob;
    QPlainTextEdit *Memo1, *Memo2, *Memo3;
};

} // namespace qv
