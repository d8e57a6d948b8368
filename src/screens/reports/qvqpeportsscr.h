#pragma once
// "Recommended Reports": the company's recommended set of current-period reports in one run after
// pay generation. One Yes/No box per report (a PDF and an Excel box for the reports with both), the
// choices kept per company in the settings row, and the batch (reports/common/recommendedbatch.h) that
// calls the month-end routines in their fixed order. F10 and F8 run the same batch.
#include <QDialog>
#include <QString>

#include <array>
#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qv {

class Tqvqpeports : public QDialog {
    Q_OBJECT
public:
    explicit Tqvqpeports(QWidget* parent = nullptr);

    void btnpdfClick();
    void btnexcelClick();
    void btnexitClick();
    // The batch without the question (both buttons end here after a Yes).
    void runBatch();
    QComboBox* box(const QString& name) const;
    QString endText() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormCreate();
    void showSettings();
    void showRows();
    void showEmployeeRange();
    void showFileName();
    void showTarmsRange();
    void showPeriods();
    void edtfrompptClick();
    void choosePeriod(const QString& end);
    void edtfolderClick();
    void edtpfolderClick();
    std::array<QString, 37> boxCodes() const;

    std::map<QString, QComboBox*> boxes_;
    std::map<QString, QLabel*> rowLabels_;
    QLineEdit *edtcompany, *edtcompanyname, *edtfromppt, *edtfrompptdesc, *edttoppt, *edttopptdesc;
    QLineEdit *edtfrommanno, *edtfromname, *edttomanno, *edttoname;
    QLineEdit *edtfolder, *edtfilename, *edtpfolder;
    QLineEdit *edtfromperiod, *edttoperiod, *edtfromdate, *edttodate;
    QLabel *lblwait, *lblstart, *lbltime, *lblcomplete, *lbltarms;
    QPushButton *btnpdf, *btnexcel, *btnexit;
    QToolButton *imgpdf, *imgexcel, *imgexit;
};

void installRecommendedReportsScreen();

} // namespace qv
