#pragma once
// "YTD Reports" (Tqveytdreport): the year's figures for ZIMRA, opened from the menu with the report
// number set. Report 2, "Complete YTD Totals", runs here as its spreadsheet: after the question and
// the duplicate TIN check, the totals run (returns/zimra/zimraytdtotals.h) fills the work tables
// in one transaction and writes the per-employee file; a failure is reported once and keeps
// nothing. Report 10, the TaRMS return, writes its workbook (returns/zimra/zimratarms.h) over the
// periods its entry point asks for; report 15 reads ZIMRA's PAYE amounts from a file of the CSV
// folder into the PAYE adjustments (returns/zimra/zimrapayeimport.h); reports 11, 12 and 14 write the
// employee lists for ZIMRA (returns/zimra/zimradetails.h). Report 2 printed (preview or PDF) runs
// the totals with the final-FDS-ready mark and tax year in their transaction, then lays them out
// (reports/ytd/ytdtotalslayout.h).
#include "screens/common/yearsemesterboxes.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace qv {

namespace zimra {
struct YtdTotalsOptions;
}

class Tqveytdreport : public QDialog {
    Q_OBJECT
public:
    explicit Tqveytdreport(QWidget* parent = nullptr);

    void FormActivate();
    void btnpreviewClick();
    void btnpdfClick();
    void btnexcelClick();
    void btnexitClick();
    void cmbsemChange();
    void cmbrangeChange();
    void cmbshorttimeChange();
    void btnreadClick();        // report 15: the chosen file into the PAYE adjustments
    void ListView1Click();

    // The month-end set's TaRMS return (d95tarms): report 10 over the period range of the menu
    // item's switches, written without the question; duplicate TINs refuse it as on the screen.
    // True when the workbook was written.
    bool monthEndTarms();

    // The output file of the last spreadsheet run (for the caller and the tests).
    QString lastFile() const { return lastfile_; }

    // The year box's click: the period-range dialog's year choice; another year shows that
    // year's updates and range.
    void edtscryearClick();
    // The period boxes' clicks: the period-range dialog for the first ("F") or the last ("T")
    // period of the range.
    void edtperiodClick(bool last);
    // A pay-point box left: the range, with one pay point's first and last employee.
    void rangeChanged();
    void btnfaqClick();       // report 10: the help article on the TaRMS PAYE return
    void imgf1Click();        // report 10: shows or hides the help panel

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupyear();
    void changeYear(int year);
    void showOutputs();
    void startStatus();
    void endStatus();
    bool wholePptRange() const;
    bool onePayPoint() const;
    QString pptKey(const QLineEdit* box) const;
    void setscope();
    void makefilename();
    bool runexcel();
    bool runtarms();
    bool runlists();
    bool runpreview(bool pdf);
    zimra::YtdTotalsOptions ytdoptions() const;
    void tarmsrange();
    void FillListViewWithFiles();

    QLineEdit *edtcompany, *edtcompanyname, *edtpaydate, *edttaxyear, *edtupdates, *edtpdaysleft, *edtperiod;
    QLineEdit *edtrepno, *edtrepname, *edtscryear, *edtfromperiod, *edttoperiod, *edtfilename, *edtfolder;
    QComboBox *cmbsem, *cmbrange, *cmbshorttime, *cmbnewpage;
    QLabel* lblsem;
    YearSemesterBoxes yearBoxes_;
    bool loading_ = false;
    QComboBox *cmbempno, *cmbtemplate, *cmbnonfds;   // the TaRMS return's options
    QComboBox *cmbadjustamts, *cmbremove;            // the PAYE import's options
    QComboBox* cmbidno;                              // report 11's check version: "Sort by ID Number"
    QLineEdit *edtfromppt, *edttoppt, *edtfrommanno, *edttomanno, *edtpfolder;
    QPushButton *btnfaq, *imgf1;
    QLabel* lblhelp;                                 // the TaRMS help panel
    // The run's status: the employee being read, the count, the year's employees, the times.
    QLineEdit *edtnumber, *edtcount, *edtytdcount, *edtstarttime, *edtcurrenttime;
    QLabel* lblcount;
    QProgressBar* gauge;
    QMetaObject::Connection statusConn_;
    QString firstPpt_, lastPpt_;                     // the company's own pay points, as stored
    QListWidget* ListView1;                          // the files of the CSV folder, newest first
    QPushButton* btnread;
    QString importpath_;
    QPushButton *btnpreview, *btnpdf, *btnexcel, *btnexit;
    bool activated_ = false;
    bool running_ = false;
    int fromperiod_ = 1, toperiod_ = 1;
    QString lastfile_;
};

// Registers the screens of the returns.
void installReturnScreens();

// The month-end set's TaRMS return with no window shown (Tqveytdreport::monthEndTarms).
bool d95tarms();

} // namespace qv
