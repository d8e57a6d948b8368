#pragma once
// "Quarterly Stats" (Tqvqquarter): the quarterly employment statistics of a calendar quarter of the
// viewed year and a pay-point range, in US$ or ZWG, separately or combined
// (returns/stats/quarterstats.h), previewed (F5), written as a PDF file or as a spreadsheet (F8);
// the screen stays open for another run.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qv {

class Tqvqquarter : public QDialog {
    Q_OBJECT
public:
    explicit Tqvqquarter(QWidget* parent = nullptr);

    void btnpreviewClick();
    void btnpdfClick();
    void btnexcelClick();
    void btnexitClick();
    void cmbquarterChange();
    void cmbcombineChange();
    void cmbnostraChange();

    QString lastFile() const { return lastfile_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormCreate();
    void setquarter();
    void showfilename();
    void askandrun(const QString& printmode, const QString& question);
    bool runstats(const QString& printmode);
    void pickppts();

    QLineEdit *edtcompany, *edtcompanyname, *edtscryear, *edtupdates, *edtytdstaff, *edtfromppt, *edttoppt, *edtfrompptdesc, *edttopptdesc;
    QLineEdit *edtfilename, *edtfolder, *edtpfolder, *edtread, *edtemployee;
    QComboBox *cmbquarter, *cmbcombine, *cmbnostra;
    QPushButton *btnpreview, *btnpdf, *btnexcel, *btnexit;
    QToolButton *imgpreview, *imgpdf, *imgexcel, *imgexit;
    bool activated_ = false;
    QString fullFrom_, fullTo_, basename_, lastfile_, title_;
};

void installQuarterStatsScreen();

} // namespace qv
