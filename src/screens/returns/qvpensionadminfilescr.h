#pragma once
// "Ostrivel Excel File" (Tqvpensionadminfile): the pension administrator's files
// (returns/funds/pensionadmin.h) of a range of pay periods of the viewed tax year: the spreadsheet
// on "Excel File", the fixed-width file on F9. Either run closes the screen.
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qv {

class Tqvpensionadminfile : public QDialog {
    Q_OBJECT
public:
    explicit Tqvpensionadminfile(QWidget* parent = nullptr);
    void btnexcelClick();
    void btncreateClick();
    // The output path of the last run (empty when none was written).
    QString lastFile() const { return lastfile_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormActivate();
    void makeadminfilename();
    QString adminPath() const;
    bool selectadminstaff(bool current, QString& filter);
    bool currentCase() const;

    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtperiod, *edtpdaysleft, *edtpaydate, *edtscryear;
    QLineEdit *edtfromperiod, *edtfromdate, *edttoperiod, *edttodate, *edtfilename, *edtfolder;
    QLineEdit *edtnumber, *edtname, *edtcount, *edtempcount, *edtytd;
    QLabel* lblwait;
    QProgressBar* gaugebanktfr;
    QPushButton *btnexcel, *btncreate, *btnexit;
    bool activated_ = false;
    QString extension_;
    QString lastfile_;
};

void installPensionAdminFileScreen();

} // namespace qv
