#pragma once
// The NSSA returns screen (Tqvqknssa), opened from the NSSA and year-end menu rows with `reportno`
// (1 deductions, 422 WCIF breakdown, any other the P4), `callmode` ("C" the current period, "P" a
// range of the viewed year) and the whole-year switch (`periodrange`) set. Preview (F5) and PDF
// (F10) print the return (returns/nssa/nssadeductions.h; the basic P4 form when "Basic Format" is
// chosen); the Excel file (F8) writes the P4 file and its workbook (returns/nssa/nssap4.h). Each
// is asked first; a separate allowance run has no NSSA return. The month-end report set runs the
// current P4 through monthEnd().
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace qv {

namespace nssa {
struct P4Options;
}

class Tqvqknssa : public QDialog {
public:
    explicit Tqvqknssa(QWidget* parent = nullptr);

    // Runs the return in `printmode` ("P" preview, "F" PDF, "E" the P4 file) after its question.
    // True when the output went out.
    bool a35preview(const QString& printmode);
    // The month-end report set: the current P4 in the currency box's default (ZWG for a company in
    // mode "N", else US$), all councils, the full format, without a question: `printmode` "F" its
    // PDF in the PDF folder, anything else the P4 file; a separate allowance run is skipped without
    // a message. True when written.
    bool monthEnd(const QString& printmode = QStringLiteral("E"));

    QString excelPath() const;   // the P4 text file (the workbook goes beside it)
    QString pdfPath() const;
    // The currency letter of the box: "Z", "U" or "B".
    QString currencyLetter() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormActivate();
    void optionsChanged();
    void periodsChanged();
    void takeCouncil(int row);
    void fillCurrencies(bool toDefault);
    void defaultRange();
    void yearChanged();
    void chooseRange(QLineEdit* box);   // the period, pay-point and folder boxes' dialogs
    void buildfilename();
    bool run(const QString& printmode);
    nssa::P4Options walkOptions() const;

    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtpdaysleft, *edtperiod, *edtpaydate;
    QLineEdit *edtscryear, *edtfromperiod, *edttoperiod, *edtfromppt, *edttoppt, *edtfrommanno, *edttomanno;
    QLineEdit *edtnec, *edtnecdesc, *edtwcif, *edtfilename, *edtfolder, *edtpfolder;
    QLineEdit *edtnumber, *edtcount, *edttcount;
    QLineEdit *edtstarttime, *edtcurrenttime;   // shown during a run
    QLabel *lblyear, *lblrange, *lblfrom, *lblto, *lblneconly, *lblnec, *lblwcif, *lblzimd, *lblbasic, *lblexport, *lblfromman, *lbltoman;
    QComboBox *cmbrange, *cmbneconly, *cmbzimd, *cmbbasic, *cmbtotals, *cmbexport, *cmbnewpage, *cmbdiffwcif;
    QTableWidget* dbgnec;
    QProgressBar* gauge;
    QPushButton *btnpreview, *btnpdf, *btnexcel, *btnexit;
    bool activated_ = false;
    bool monthEnd_ = false;
    bool wholeYear_ = false;
    int councilCount_ = 0;
    QString chosenCouncil_;
};

// Registers the NSSA returns screen.
// The month-end set's NSSA P4 (d53currnssap4): through monthEnd() with no window shown, the PDF
// when the set's `printmode` is "F", else the P4 file; nothing, silently, for a separate allowance
// run (C2F6 other than "N"). True when the output was written.
bool d53currnssap4();

void installNssaScreens();

} // namespace qv
