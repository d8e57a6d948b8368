#pragma once
// The shared shape of the current-period report screens: the company and the state of the pay year,
// the pay-point range (and, within one pay point, the employee range) through the range dialog, the
// page-change box, the folders and output file name, the progress boxes of a run, and the images of
// the three outputs and the exit. A screen adds its own option boxes to `options`, gives its file
// title and runs its report (reports/engine/workrowframe.h and its own layouts) in runReport().
//
// Keys, on the screen and every control: Enter moves to the next control, Esc closes, F5 previews,
// F10 writes the PDF file, F8 the spreadsheet file (each after its question; No leaves everything as
// it was). Yes/No boxes toggle on a double click and turn any other text into "No" when they change
// or lose the focus.
#include "platform/progress.h"
#include "reports/engine/workrowframe.h"

#include <QDialog>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace qv {

class ReportFrameScreen : public QDialog {
    Q_OBJECT
public:
    ~ReportFrameScreen() override;

    // The run's ranges as the screen shows them.
    FrameOptions frameOptions() const;

    void btnpreviewClick();
    void btnpdfClick();
    void btnexcelClick();
    void btnexitClick();
    // Opens the range dialog for the box entered last (kindletter "N", "Y", "A" or "B").
    void rangeBoxClick();
    void edtfolderClick();
    void edtpfolderClick();

    // The questions before each output.
    static inline const QString kPreviewQuestion = QStringLiteral("Are you sure you want to Preview this report?");
    static inline const QString kPdfQuestion = QStringLiteral("Are you sure you want to Create this PDF?");
    static inline const QString kExcelQuestion = QStringLiteral("Are you sure you want to Create this Excel File?");

protected:
    ReportFrameScreen(const QString& objectName, const QString& caption, QWidget* parent);

    // The title words of the output file ("All Current Allowances Per 6"); the frame puts the
    // company code before it and, unless dateInTitle(), the pay date after it.
    virtual QString fileTitle() const = 0;
    virtual bool dateInTitle() const { return false; }
    // The report in ctx().printmode ("P", "F" or "E"): the screen's run and its output. False when
    // it did not go out (the reason has been shown).
    virtual bool runReport() = 0;
    // Activation steps of the screen after the frame's (its own defaults and boxes).
    virtual void activateOptions() {}
    // The extension a click on the Excel folder gives the output file: "xls" with the company's
    // spreadsheet switch (p7flag109) "Y", else "csv".
    virtual QString excelExtension() const;
    // The question asked before an output of `printmode`; an empty text asks none.
    virtual QString question(const QString& printmode) const;

    // A Yes/No box with its label, added to `options`.
    QComboBox* yesNoBox(const QString& name, const QString& labelName, const QString& caption, const QString& initial);
    // The loan-code choice of the loan reports, one row of `options`: the chosen code and its
    // description (read-only, named as the screen names them) beside their captions "Loan Code"
    // (lblcode) and "Description" (lbldesc), and below them the list of codes (dbgdedn) the
    // operator picks one from. Each control goes into the screen's own member.
    struct LoanCodePanel {
        QLabel **lblcode, **lbldesc;
        QLineEdit **code, **desc;
        QTableWidget** list;
    };
    void makeLoanCodePanel(const LoanCodePanel& into, const char* codeName, const char* descName);
    // A Yes/No box's text made "Yes" or "No" (any other text "No").
    static void settleYesNo(QComboBox* box);
    // Rebuilds the output file name from fileTitle() and shows it with the folders.
    virtual void buildFileName();
    // Shows the run's counts.
    void showCounts(const FrameCounts& n);

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    // The progress of the screen's run: the employee in hand is shown as it moves.
    Progress runprogress;
    QGridLayout* options = nullptr;   // the screen's own boxes
    // The screen offers no pay-point range (false: the four pay-point boxes stay hidden), and the
    // employee range only for one pay point (false: never).
    bool pptRangeShown = true;
    bool employeeRangeShown = true;
    // The screen only previews: F8 and F10 (the spreadsheet and PDF keys) do nothing, on the screen
    // and in its boxes.
    bool previewOnly = false;
    void showRanges();
    int optionRows = 0;

    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtperiod, *edtpdaysleft;
    QLineEdit *edtfromppt, *edtfrompptdesc, *edttoppt, *edttopptdesc;
    QLabel *lblfromppt, *lbltoppt, *lblfrommanno, *lbltomanno;
    QLineEdit *edtfrommanno, *edtfromname, *edttomanno, *edttoname;
    QComboBox* cmbnewpage;
    QLineEdit *edtfilename, *edtfolder, *edtpfolder;
    QLabel *lblnumber, *lblempcount, *lblcount;
    QLineEdit *edtnumber, *edtname, *edtempcount, *edttcount;
    QLabel *imgpreview, *imgpdf, *imgexcel, *imgexit;
    QPushButton *btnpreview, *btnpdf, *btnexcel, *btnexit;

private:
    void FormActivate();
    void run(const QString& printmode);
    void showImages(bool on);

    bool activated_ = false;
    bool running_ = false;
    QString filetitle_;   // the shown name as the operator left it
};

} // namespace qv
