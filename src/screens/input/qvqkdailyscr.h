#pragma once
// Tqvqkdaily, opened with a report number: "Daily Costs by Employee" (1), "Daily Costs by Cost
// Centre" (2) or the conversion of the old daily table (3). The outputs (preview F5, spreadsheet
// F8, PDF F10), each asked first, value the daily work (input/dailycost.h) and then send the
// report; for the conversion the preview button reads "Convert Daily Table" and runs it, after
// which only Exit is offered.
#include "screens/common/periodheading.h"
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvqkdaily : public QDialog, protected PeriodHeading {
public:
    explicit Tqvqkdaily(QWidget* parent = nullptr);
    // "P" preview (the conversion for report 3), "F" PDF, "E" spreadsheet. True when done.
    bool output(const QString& mode);
    QString excelPath() const;
    QString pdfPath() const;
    int reportNo() const { return report_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;   // the folder boxes open the folder dialog

private:
    void FormActivate();
    void buildfilename();
    void dayExit();

    QProgressBar* gaugePaygen;
    QLineEdit *edtfromcost, *edttocost, *edtday, *edtfilename, *edtfolder, *edtpfolder, *edtnumber, *edtcount;
    QComboBox *cmbspecific, *cmbselect, *cmbpmethod;
    QTableWidget *dbgfrom, *dbgto;
    QPushButton *btnpreview, *btnpdf, *btnexcel, *btnexit;
    QStringList costs_;
    QString ext_ = QStringLiteral("csv");
    int report_ = 1;
    bool activated_ = false;
};

} // namespace qv
