#pragma once
// "Import Loan Transactions" (Tqvinlntran), two screens in one, chosen by the menu's report number
// when the screen is created:
//   1 "Loan Transactions by Period": the loan transactions of a period range deleted and read again
//     from a comma-separated file of the company's csv folder (input/loanimport.h), in the modes
//     "YTD", "Current" (the last period's repayments) and "Journals" (all but repayments), or only
//     deleted ("Just Delete");
//   2 "Adjust Loan Deductions": one period's loan deductions spread again over the loans.
// The button and F9 ask and run what the button shows; after a run that committed the screen closes.
#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace qv {

class Tqvinlntran : public QDialog {
public:
    explicit Tqvinlntran(QWidget* parent = nullptr);
    // The button (and F9): asks, then imports, deletes or adjusts. True when a run committed.
    bool btnreadClick();
    // The file chosen in the list (full path; empty when none).
    QString filePath() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormActivate();
    void setRange();
    void showRange();
    void listFiles();
    void takeFile();
    void modeChanged();
    void taskChanged();
    void pickRange(bool to);
    void pickFolder();
    bool runWithGauge(const std::function<bool()>& run);

    int reportno_ = 1;
    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtpaydate;
    QComboBox *cmbcurrent, *cmbtask, *cmbfilter;
    QLineEdit *edtscryear, *edtfromperiod, *edtfromdate, *edttoperiod, *edttodate;
    QLabel *lblfrom, *lblto, *lblmodified, *lblaction;
    QListWidget* flbcurrent;
    QLineEdit *edtfolder, *edtfilename, *edtmodified;
    QLineEdit *edtnumber, *edtcount, *edtstarttime, *edtcurrenttime;
    QProgressBar* gaugePaygen;
    QPushButton *btnread, *btnexit;
    QString path_;
    bool started_ = false;
};

} // namespace qv
