#pragma once
// "Create ITF16 Files" (Tqvfdsdisc): the year-end ITF16 return from the YTD totals work table.
// It keeps the company's return details (TIN, physical address, contact, cell, e-mail; a pay
// point's own TIN and address for a pay-point return), checks them before a run and hands the
// run to returns/zimra/zimraitf16.h: the P6 rows, the marks and the parameters commit together
// and the .fds files are written after; a failure (a pay point missing from the pay point table,
// a value too long for its field) is reported once and keeps nothing. The screen takes the ZWG
// column of a currency pair (zwgcolumn "Y"), and a company whose YTD totals are not ready
// (q1flag52 "N") is refused.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

namespace zimra {
struct Itf16Result;
}

class Tqvfdsdisc : public QDialog {
    Q_OBJECT
public:
    explicit Tqvfdsdisc(QWidget* parent = nullptr);

    void FormCreate();
    void btncreateClick();
    void btnupdateClick();
    void btnexitClick();
    void btnitf16Click();
    void cmbspecificChange();
    void cmbpartChange();
    void cmbsemChange();
    void pptChange();        // a pay-point box was left with another code
    void detailChange();     // a detail box was left with another text

    // The .fds files of the last run (for the caller and the tests).
    QStringList lastFiles() const { return lastfiles_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // A click on a pay-point box opens the pay-point range dialog, on a period box the period
    // range dialog, on the folder or path box the output-folder dialog (the report engine's).
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void pickppt(QLineEdit* box);
    void pickperiods();
    void pickfolder();
    void chooseitf16ppt();
    void makeitf16name();
    bool checkitf16details();
    void createitf16();
    void showresults(const zimra::Itf16Result& r);
    bool saveitf16details();
    void readdetails();
    bool pptreturn() const;
    int semesternumber() const;

    QLineEdit *edtcompany, *edtcompanyname, *edtpaydate, *edtscryear, *edtupdates;
    QComboBox *cmbsem, *cmbspecific, *cmbpart;
    QLabel* lblfromppt;
    QLineEdit *edtfromppt, *edtfrompptdesc, *edttoppt, *edttopptdesc;
    QLineEdit *edtfromperiod, *edttoperiod;
    QLineEdit *edttinnumber, *edtpaddr1, *edtpaddr2, *edtpaddr3, *edtcontact, *edtcell, *Edtemail;
    QLineEdit *edtfilename, *edtfolder, *edtfilepathname;
    QLineEdit *edtread, *edtytdemps, *edtstarttime, *edtcurrenttime;
    // result boxes: set 1 "Just ZWG Payments", set 2 both currencies or US$
    QLabel *lblpay1, *lblpay2;
    QLineEdit *edtoutput1, *edtpaye1, *edtsalary1, *edtgross1, *edtstaff1;
    QLineEdit *edtoutput2, *edtpaye2, *edtsalary2, *edtgross2, *edtstaff2;
    QPushButton *btncreate, *btnupdate, *btnitf16, *btnexit;
    bool created_ = false, running_ = false, changed_ = false;
    QString firstppt_, lastppt_;
    QString chosenfolder_;   // the folder picked in the folder dialog (else the company's)
    QString pptdesc_, pptpayeno_, tinatchoice_;
    QStringList detailtexts_;
    QStringList lastfiles_;
};

// Registers the ITF16 screen.
void installFdsDiscScreen();

} // namespace qv
