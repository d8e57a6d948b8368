#pragma once
// "Wage Distribution" (Tqvqdistribution; Reports > Reports by Period > Govt Stats > Wage
// Distribution): the viewed year, its period range, the pay-point range, the currency and the
// separate-pay-point choice, and the return of reports/ytd/wagedistribution.h. F5 previews and F10
// writes the PDF file, each after its question; the screen closes after either, whatever the answer.
// With `ages` it is "Age Distribution" (Tqvqages; Govt Stats > Age Distribution): the same ranges,
// no currency or pay-point choice, the age return of the same file.
#include "reports/ytd/wagedistribution.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class Tqvqdistribution : public QDialog {
    Q_OBJECT
public:
    explicit Tqvqdistribution(QWidget* parent = nullptr, bool ages = false);

    WageOptions wageOptions() const;
    void btnpreviewClick();
    void btnpdfClick();
    void btnexitClick();
    QString fileName() const;
    const WageResult& lastResult() const { return last_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormCreate();
    void showFileName();
    void output(const QString& printmode, const QString& question);
    int updates() const;

    QLineEdit *edtcompany, *edtcompanyname, *edtscryear, *edtfromperiod, *edttoperiod, *edtfromdate, *edttodate;
    QLineEdit *edtfromppt, *edtfrompptdesc, *edttoppt, *edttopptdesc, *edtfilename, *edtpfolder;
    QComboBox *cmbnostra, *cmbseparateppts;
    QLabel *lblnostra, *lblseparate;
    const bool ages_;
    QPushButton *btnpreview, *btnpdf, *btnexit;
    WageResult last_;
    QString firstppt_, lastppt_;
};

void installWageDistributionScreen();   // Tqvqdistribution and Tqvqages

} // namespace qv
