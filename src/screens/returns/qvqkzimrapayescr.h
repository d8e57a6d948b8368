#pragma once
// "Zimra PAYE Amounts" (Tqvqkzimrapaye): ZIMRA's PAYE figures of one month, or of all months of
// the year up to the last updated one, per employee of a pay-point and employee range
// (returns/zimra/zimrapayeprint.h), previewed (F5), written as a PDF file (F10) or, for one
// month, as a comma-separated spreadsheet (F8).
#include "screens/common/periodheading.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qv {

class Tqvqkzimrapaye : public QDialog, public PeriodHeading {
    Q_OBJECT
public:
    explicit Tqvqkzimrapaye(QWidget* parent = nullptr);

    void btnpreviewClick();
    void btnpdfClick();
    void btnexcelClick();
    void btnexitClick();
    void cmbmonthExit();
    void cmbrangeChange();
    void edtscryearClick();
    void edtpptClick();

    QString lastFile() const { return lastfile_; }
    int highestMonth() const { return highest_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormActivate();
    void buildfilename();
    bool runreport(const QString& printmode);
    bool allMonths() const;
    int lastUpdatedMonth() const;
    void findFigures();

    QLineEdit* edtscryear;
    QLineEdit *edtfromppt, *edtfrompptdesc, *edttoppt, *edttopptdesc, *edtfrommanno, *edtfromname, *edttomanno, *edttoname;
    QLineEdit *edtfilename, *edtfolder, *edtpfolder;
    QComboBox *cmbrange, *cmbmonth, *cmbnewpage;
    QLabel* lblmonth;
    QPushButton *btnpreview, *btnpdf, *btnexcel, *btnexit;
    QToolButton *imgpreview, *imgpdf, *imgexcel, *imgexit;
    bool activated_ = false, found_ = false;
    int highest_ = 1, month_ = 1;
    QString lastfile_, basename_;
};

// "Current PAYE Report" (Tqvqkcfpaye): the current period's PAYE working rows of the current
// employees, previewed (F5) or printed (F8); either closes the screen. No menu item opens it.
class Tqvqkcfpaye : public QDialog {
    Q_OBJECT
public:
    explicit Tqvqkcfpaye(QWidget* parent = nullptr);
    void btnpreviewClick();
    void btnprintClick();
    void cmbmonth1DblClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void run(const QString& printmode);
    QLineEdit *edttaxyear, *edtupdates, *edtperiod, *edtpdaysleft, *dtppaydate, *dbedtcomp, *dbedtname;
    QComboBox* cmbmonth1;
    QPushButton *btnpreview, *btnprint, *btnexit;
    bool activated_ = false;
};

// Registers both screens.
void installZimraPayePrintScreen();

inline const QString kNotYetAvailable = QStringLiteral("This option is not yet available - pleaes export by specific month");

} // namespace qv
