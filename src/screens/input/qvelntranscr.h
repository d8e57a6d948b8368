#pragma once
// "Journal Transaction CSV File" (Tqvelntran): the loan transaction journal of a tax year written as
// one comma-separated file (input/loanjournalfile.h) for a pay-point and employee range and,
// optionally, one loan code. The button, F9 and F5 write the file; after it is written the screen
// closes.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvelntran : public QDialog {
public:
    explicit Tqvelntran(QWidget* parent = nullptr);
    // Writes the file (the button, F9, F5). True when written.
    bool exportcsv();
    // The file the screen writes: the folder and the file name shown.
    QString filePath() const;

protected:
    void showEvent(QShowEvent* e) override;
    // A click on a range box opens the pay-point and employee range dialog, on the folder the folder
    // dialog.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormActivate();
    void showCodeChoice();
    void takeCode(int row);
    void showEmployeeRange();
    void buildFileName();
    void pickRange(QLineEdit* box);
    void pickFolder();

    QLineEdit *edttaxyear, *edtupdates, *edtperiod, *edtpaydate, *edtcompany, *edtcompanyname, *edtytd;
    QLineEdit *edtscryear, *edtfromppt, *edttoppt, *edtfrommanno, *edttomanno;
    QLineEdit *edtdedn, *edtdesc, *edtfilename, *edtfolder;
    QLineEdit *edtnumber, *edtname, *edtempcount, *edttcount;
    QComboBox *cmbperiod, *cmbspecific, *cmbnewpage, *cmbzero, *cmbemployee;
    QTableWidget* dbgdedn;
    QPushButton *btnexcel, *btnexit;
    bool started_ = false;
    bool folderPicked_ = false;
    int code_ = 0;
};

} // namespace qv
