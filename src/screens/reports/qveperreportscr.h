#pragma once
// The Common Reports screen: the one parameter screen of the numbered common reports. The menu
// item sets the report number and scope; the screen shows the report's name, the period and
// pay-point ranges, the output file name and folders and the option boxes of the report, keeps
// the request in step with them, and starts the run (reports/common/commonrun.h) in the chosen output
// mode.
#include "reports/common/commonrun.h"

#include <QDialog>
#include <array>

class QComboBox;
class QDate;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqveperreport : public QDialog {
    Q_OBJECT
public:
    explicit Tqveperreport(QWidget* parent = nullptr);

    // The run in the current output mode (the month-end set calls it directly).
    bool b00stdpreview();

    void imgpreviewClick();
    void imgpdfClick();
    void imgexcelClick();
    // The spreadsheet run (the hidden Excel button, F8): its checks, the run and the screen after it.
    void btnexcelClick();
    void imgsmsClick();
    // F9: the report written as a PDF and e-mailed to the maker's report mailbox.
    void imgemailClick();
    void cmbbankChange();
    // The payment date picked: the date the transfer files of the run carry (reports 47 and 55).
    void dtppaydateChange(const QDate& date);
    // Closing gives the company its own pay date back.
    void done(int r) override;
    // "Composite Report": the control sheet and the current payroll summary as one PDF file.
    void btncompClick();
    void btncorrectClick();   // report 52 "Sum up Control Totals": the stored totals corrected
    void btnexitClick();
    void btnoptionsClick();
    void cmbreportChange();

    // The code and range boxes: the specific box opens the council or medical-aid grid, the code
    // panel shows the code of a code report with the grid to pick it from, the staff and range
    // boxes decide which period boxes are shown and which periods the run covers.
    void cmbnecChange();
    void cmbnecDblClick();
    void cmballChange();
    void cmballDblClick();
    void cmbrangeChange();
    void cmbrangeDblClick();
    void dbgmedaidCellClick(int row);
    void dbgnecCellClick(int row);
    void codeGridCellClick(QTableWidget* grid, int row);
    void edtcodeClick();
    void edtfromperiodClick();
    void edttoperiodClick();
    void edtfrompptClick();
    void edttopptClick();

    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtperiod, *edtpaydate, *edtrepno, *edtrepname;
    QLineEdit *edtscryear, *edtfromperiod, *edttoperiod, *edtfromppt, *edttoppt, *edtfilename, *edtfolder, *edtpfolder;
    QLineEdit *edtcode, *edtdesc, *edtfromdate, *edttodate;
    QLineEdit *edtreference, *edtcompacnt, *edtcobank;   // the transfer files' pay reference and paying account
    QLabel* lblreference;
    QLabel* lblpaydate;
    QDateEdit* dtppaydate;     // "Payment Date" of the transfer files
    QLabel* Memo1;             // the dual payment note of the transfer files
    QLabel *lblfromperiod, *lbltoperiod, *lblyear;
    QTableWidget *dbgnec, *dbgmedaid, *dbgallow, *dbgdedn, *dbgytdallow, *dbgytddedn, *dbgacontrol, *dbgdcontrol;
    QTableWidget *dbgbank, *dbgbranch;   // the specific bank and branch of a transfer file
    QComboBox* cmbreport;
    QLabel *lblpast, *lblwait, *lblallded;
    QToolButton *imgpreview, *imgpdf, *imgexcel, *imgsms, *imgexit;
    QPushButton *btnoptions, *btncorrect, *btncomp;
    // Reports 11 and 12: the most-used codes of the period in fourteen code boxes (edtcode1 ..
    // edtcode14) and their descriptions (edtdesc1 .. edtdesc14); entry 0 unused.
    std::array<QLineEdit*, 15> edtcodes{}, edtdescs{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void namesetup();          // report name, list, options, code panel, file name
    void optionsetup();        // the option boxes by the option rules
    void filename();           // the output file name from the request and the boxes
    CommonRunBoxes boxes() const;
    bool confirmAndRun(const QString& printmode, const QString& question);
    void specificpanel();
    void transferpanel();      // the paying bank, reference and action images of the transfer files
    void codepanel();
    void periodboxes();
    void rangerules();
    void necchoice();
    void medaidchoice();
    void pickperiodrange();
    // The code boxes of reports 11 and 12: shown for those two (hidden for every other report) and
    // emptied; entry n of the run's code list (topcodes()) described and shown in box n; the list
    // built again for the period the run reads, "No Allowances to Print" / "No Deductions to
    // Print" when no code qualifies (with `tell`).
    void showcodeboxes();
    void clearcodeboxes();
    void describetopcode(int n);
    void showtopcode(int n);
    void redescribecode(int n);
    void buildtopcodelist(bool tell);
    void pickpptrange();
    void showrange();
    void fillCodeGrid(QTableWidget* grid);
    QString boxText(const char* name) const;
    static int findRow(const QTableWidget* g, const QString& code);

    QComboBox* box(const QString& name) const;
    bool optionsshown_ = true;
    bool runbusy_ = false;
    bool filling_ = false;
    QString keptpaydate_;      // the company's pay date before a payment date was picked
    QString chosennec_, chosenmedaid_;   // the council and society of the specific box
    int chosenbank_ = 0, chosenbranch_ = 0;
    QString lastquestion_ = QStringLiteral("Are you sure you want to Preview this report");   // the SMS run asks it again   // the bank and branch of the specific box (report 55)
    void dbgbankCellClick(int row);
    void dbgbranchCellClick(int row);
};

} // namespace qv
