#pragma once
// "Past Payslip": the payslips of any updated pay period of a tax year, rebuilt from the history
// (reports/payslips/pastslips.h) and printed with the one-currency past payslip or, for a two-currency
// period, the both-currency past payslip (reports/payslips/pastsliplayouts.h), to the preview (F5) or a
// PDF file (F10). Opened from Reports > Reports by Period > Seldom Used > Past Payslips. The run
// reads only: the current period's payslip tables and every other table stay as they are.
#include "reports/payslips/pastslips.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace qv {

class Tqvqgpayslip : public QDialog {
    Q_OBJECT
public:
    explicit Tqvqgpayslip(QWidget* parent = nullptr);

    void btnpreviewClick();
    void btnpdfClick();
    void btnexitClick();
    void edtscryearClick();
    void cmbperiodClick();
    void rangeBoxClick();
    // The chosen period (fromperiod).
    int chosenPeriod() const;
    // Payslips printed by the last run.
    int printedCount() const { return printed_; }

    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtpdaysleft, *edtperiod, *edtscryear;
    QComboBox *cmbperiod, *cmbnewpage;
    QLabel *lblfromppt, *lbltoppt, *lblfrommanno, *lbltomanno, *lblcheck;
    QLineEdit *edtfromppt, *edtfrompptdesc, *edttoppt, *edttopptdesc, *edtfrommanno, *edtfromname, *edttomanno, *edttoname;
    QLineEdit *edtfilename, *edtpfolder;
    QLineEdit *edtnumber, *edtname, *edtempcount, *edtprint;
    QProgressBar* gaugePaygen;
    QToolButton *imgpreview, *imgpdf, *imgexit;
    QPushButton *btnpreview, *btnpdf, *btnexit;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildForm();
    void FormActivate();
    void setviewyear();
    void pastfilename();
    void showRanges();
    void showProgressBoxes(bool on);
    void run(const QString& printmode);
    // "Employee", "Records Read" and "Records to Print" from the last employee read.
    void showRead();

    bool activated_ = false;
    bool running_ = false;
    int printed_ = 0;
    PastSlipRead read_;
};

} // namespace qv
