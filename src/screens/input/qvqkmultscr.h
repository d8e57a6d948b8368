#pragma once
// Tqvqkmult "Multiple Cost Centre Report": the range of cost centres and the output names; the
// preview (F5), the spreadsheet file (F8) and the PDF file (F10), each asked first, run the report
// (input/multcostreport.h) and the screen closes once the report went out.
#include "screens/common/periodheading.h"
#include <QDialog>
#include <QStringList>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvqkmult : public QDialog, protected PeriodHeading {
public:
    explicit Tqvqkmult(QWidget* parent = nullptr);
    // "P" preview, "F" PDF, "E" spreadsheet. True when the report went out.
    bool output(const QString& mode);
    QString excelPath() const;
    QString pdfPath() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormActivate();

    QProgressBar* gaugePaygen;
    QLineEdit *edtfromcost, *edttocost, *edtfilename, *edtfolder, *edtpfolder, *edtnumber, *edtcount, *edttcount;
    QTableWidget *dbgfrom, *dbgto;
    QPushButton *btnpreview, *btnpdf, *btnexcel, *btnexit;
    QToolButton *imgpreview, *imgpdf, *imgexcel;
    QStringList costs_;
    QString ext_ = QStringLiteral("csv");
    bool activated_ = false;
};

} // namespace qv
