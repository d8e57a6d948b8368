#pragma once
// "Control Totals Report for Company ": the company's control sheet of a pay period
// (reports/period/controltotals.h), chosen by year, period box or pay calendar, previewed (F5), written
// as a PDF file (F10) or as a spreadsheet file (F8, or the Excel button after a question). Opened
// from the menu it previews the current period at once; before this period's pay generation it
// shows the last generated period.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace qv {

class Tqvqcotots : public QDialog {
    Q_OBJECT
public:
    // bypoint: the sheet by pay point ("Control Totals Report by Pay Point"): a block per pay point
    // of the chosen range (edtfromppt, edttoppt; every pay point at opening, another through the
    // range dialog on a click of a pay-point box), PDF or preview, the spreadsheet of every pay
    // point's lines after the Excel question (no F8), digits only in its boxes.
    explicit Tqvqcotots(QWidget* parent = nullptr, bool bypoint = false);
    ~Tqvqcotots() override;

    // Preview at once when the screen opens (the menu's way); off for a caller that drives it.
    bool runonopen = true;

    void FormActivate();
    void btnpreviewClick();
    void btnpdfClick();
    void btnexcelClick();
    void btnexitClick();
    void cmbperiodClick();
    void dbgcodateCellClick(int row);
    void edtscryearClick();
    // The calendar navigator (first, prior, next, last row): the row reached becomes the period
    // and the sheet is previewed at once.
    void DBNav1Click(int button);
    enum NavButton { nbFirst, nbPrior, nbNext, nbLast };

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void periodlist();         // the periods of the viewed year into the box and the calendar grid
    void showppts();           // the pay-point range into its four boxes
    void pptboxClick(QObject* box);   // the range dialog for the pay-point box clicked
    void filename();           // the file title and name of the chosen period
    void run(const QString& printmode);
    void excel();
    void print();
    void showcontrols(bool on);
    // The output images and buttons after a run: the images shown only when p7flag23 is "A"; the
    // buttons (by pay point only) when it is "N".
    void showicons();

    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtperiod, *edtpdaysleft, *edtpaydate;
    QLineEdit *edtscryear, *edtfilename, *edtfolder, *edtpfolder, *edtfromppt, *edttoppt, *edtfrompptdesc, *edttopptdesc;
    QComboBox *cmbperiod, *cmbformat;
    QTableWidget* dbgcodate;
    QLabel *lblwait, *lblformat;
    QPushButton *btnpreview, *btnpdf, *btnexcel, *btnexit;
    QToolButton *imgpreview, *imgpdf, *imgexcel, *imgexit;
    QWidget* DBNav1;
    bool bypoint_ = false;
    bool activated = false;
    bool running = false;
};

// "Control Totals Report by Pay Point".
class Tqvqcotota : public Tqvqcotots {
public:
    explicit Tqvqcotota(QWidget* parent = nullptr) : Tqvqcotots(parent, true) {}
};

} // namespace qv
