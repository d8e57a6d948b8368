#pragma once
// "Current Mandev & Stds Levy" (Tqvqkmandev): the current period's stored manpower development and
// standards levies of the current, present employees of a pay-point (and employee) range
// (returns/stats/mandev.h), previewed (F5), written as a PDF file (F10) or as a spreadsheet (F8).
#include "screens/common/periodheading.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qv {

class Tqvqkmandev : public QDialog, public PeriodHeading {
    Q_OBJECT
public:
    explicit Tqvqkmandev(QWidget* parent = nullptr);

    // Produces the report in the output ctx().printmode names ("P", "F", "E"), for the chosen
    // pay-point range; the month-end set calls it too. False when it failed (said so).
    bool a33preview();
    void btnpreviewClick();
    void btnpdfClick();
    void btnexcelClick();
    void btnexitClick();
    void edtpptClick();

    QString lastFile() const { return lastfile_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormCreate();
    void showfilename();
    void showemployeerange();
    bool a36makepdf();

    QLineEdit *edtfromppt, *edtfrompptdesc, *edttoppt, *edttopptdesc, *edtfrommanno, *edtfromname, *edttomanno, *edttoname;
    QLineEdit *edtfilename, *edtfolder, *edtpfolder;
    QComboBox *cmbnewpage, *cmbzimd;
    QPushButton *btnpreview, *btnpdf, *btnexcel, *btnexit;
    QToolButton *imgpreview, *imgpdf, *imgexcel, *imgexit;
    QString lastfile_, basename_;
};

// The report without the screen, for the month-end set: the form made, the current period
// ("C") and the context's pay-point range kept, output as ctx().printmode names. False when it
// failed (said so), and silently for a separate allowance run (C2F6 other than "N").
bool d45mandev();

void installMandevScreen();

} // namespace qv
