#pragma once
// "Cost Centre Analysis" (Tqvaccum): the options, ranges and folders of the cost centre analysis
// (exports/costanalysis.h) and its outputs: the report previewed (F5) or as a PDF (F10), the
// cost-centre spreadsheet, the Pastel CSV journal ("Pastel CSV File", shown when the screen is
// opened with printmode "A", as "NAV Interface" does) and the printed salaries journal (F8 when
// printmode is neither "P" nor "F"), and the repair "Reset Pay Points".
//
// Every output runs the analysis first, in one transaction (nothing stored but the work tables,
// the journal table and the company's cost marks is written); the files and previews come after
// its commit.
#include "exports/costanalysis.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qv {

class Tqvaccum : public QDialog {
    Q_OBJECT
public:
    explicit Tqvaccum(QWidget* parent = nullptr);

    // The report in the output of ctx().printmode ("P" preview, "F" PDF). False when it failed
    // (said so) or was refused.
    bool a09preview();
    // The spreadsheet file. False when it failed (said so) or was refused.
    bool b60excelcosts();
    // The Pastel journal file; the printed journal.
    bool writePastel();
    bool previewJournal();

    void btnpreviewClick();
    void btnpdfClick();
    void btnexcelClick();
    void btnpastelClick();
    void btnfixpptClick();
    void btndisplayClick();
    void btnexitClick();

    // The options of the analysis as the screen holds them.
    costs::CostOptions options() const;
    static bool periodsUsageReadsN(const costs::CostOptions& o);
    QString fileTitle() const { return filetitle_; }
    QString lastFile() const { return lastfile_; }
    bool busy() const { return busy_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormCreate();
    void FormActivate();
    void setcostfilename();
    void showRange();
    bool analyse(bool journal);
    bool splitCostCheck();
    void hideImages(bool hide);

    QLineEdit *edtcompany, *edtcompanyname, *edtpaydate, *edttaxyear, *edtupdates, *edtpdaysleft, *edtperiod, *edtytdemp;
    QLineEdit *edtscryear, *edtfromperiod, *edttoperiod, *edtfromdate, *edttodate;
    QLineEdit *edtfromppt, *edtfrompptdesc, *edttoppt, *edttopptdesc, *edtfrommanno, *edttomanno;
    QLineEdit *edtfromcost, *edtfromcostname, *edttocost, *edttocostname;
    QLineEdit *edtfilename, *edtfolder, *edtpfolder;
    QComboBox *cmbcurrent, *cmbboth, *cmbactual, *cmbusd, *cmbstime, *cmbaids, *cmbmedaid, *cmbnewpage, *cmbshowbyppt, *cmbrange;
    QPushButton *btnpreview, *btnpdf, *btnexcel, *btnpastel, *btnfixppt, *btndisplay, *btnexit;
    QToolButton *imgpreview, *imgpdf, *imgexcel, *imgexit;
    QLabel* lblstatus;
    QString filetitle_, lastfile_;
    std::vector<costs::WcifLine> wcif_;   // the last run's WCIF breakdown
    bool busy_ = false;   // reportbusy: the keys act only while no run has taken place
};

// The month-end set's analysis without the window: report 2 of the current period in the output
// of ctx().printmode ("F" the PDF, otherwise the spreadsheet); `file` gets the file written. False
// when it failed (said so).
bool d83costcentre(QString* file = nullptr);

void installCostAnalysisScreens();

} // namespace qv
