#pragma once
// "Old Mutual Disc Creation" (Tqvoldmutual): the Old Mutual contribution files
// (returns/funds/oldmutual.h) of a range of pay periods of the viewed tax year, written on
// "Excel File (F8)" into the company's CSV folder; the run closes the screen.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class Tqvoldmutual : public QDialog {
    Q_OBJECT
public:
    explicit Tqvoldmutual(QWidget* parent = nullptr);
    void btnexcelClick();
    QStringList lastFiles() const { return lastfiles_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormActivate();
    void makeoldmutualname();

    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtperiod, *edtpdaysleft, *edtpaydate, *edtscryear;
    QLineEdit *edtfromperiod, *edtfromdate, *edttoperiod, *edttodate, *edtfilename, *edtfolder, *edtpfolder, *edtcreated;
    QLabel* lblwait;
    QPushButton *btnexcel, *btnexit;
    bool activated_ = false;
    QStringList lastfiles_;
};

void installOldMutualScreen();

} // namespace qv
