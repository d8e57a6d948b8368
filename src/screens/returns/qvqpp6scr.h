#pragma once
// "Year End P6 Tax Return" (Tqvqpp6): the P6 certificates of the return that the last ITF16 run
// stored (its pay-point range and single-pay-point mark from QVPARAM), for the tax year of
// P7TAXYEAR (never simply the current year: after the rollover last year's certificates are the
// ones to print), previewed or written as a PDF file (returns/zimra/zimrap6.h). The employer's
// address is read from the pay point or the parameters, not from another screen's memory. The year
// box chooses another year's certificates; the pay-point boxes narrow the return, and a range of
// one pay point offers its employee range (its first and last employee), so that one employee's
// certificate can be printed again.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qv {

class Tqvqpp6 : public QDialog {
    Q_OBJECT
public:
    explicit Tqvqpp6(QWidget* parent = nullptr);

    void FormCreate();
    void btnpreviewClick();
    void btnpdfClick();
    void btnexitClick();
    void cmbsemChange();
    void edtscryearClick();   // the year choice: another year's certificates
    void edtpfolderClick();   // the PDF folder box: the folder dialog
    void rangeChanged();      // a pay-point box left: the employee range of one pay point

    QString lastFile() const { return lastfile_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeYear();
    bool onePayPoint() const;
    void makefilename();
    bool print(bool pdf);
    int yearcode() const;

    QLineEdit *edtcompany, *edtcompanyname, *edtscryear, *edtfromppt, *edttoppt, *edtfrommanno, *edttomanno;
    QLineEdit *edtfilename, *edtpfolder;
    QComboBox *cmbsem, *cmbnstflag;
    QPushButton *btnpreview, *btnpdf, *btnexit;
    bool created_ = false;
    int year_ = 0;
    bool single_ = false, payPointHeadings_ = false;
    QString q1flag52_;
    QString lastfile_;
};

// Registers the P6 screen.
void installP6Screen();

} // namespace qv
