#pragma once
// "Current Loan Deductions by Cost Centre" (Tqvqgloancost): the options of the report
// (input/loancostreport.h), the loan-code choice, the output names, and the preview (F5), the
// spreadsheet file (F8) and the PDF file (F10), each asked first.
#include "screens/input/companystatus.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;
class QToolButton;

namespace qv {

struct LoanCostOptions;

class Tqvqgloancost : public QDialog {
public:
    explicit Tqvqgloancost(QWidget* parent = nullptr);
    // The outputs: "P" preview, "F" PDF, "E" spreadsheet. True when the report went out.
    bool output(const QString& mode);
    // The spreadsheet and PDF files the screen writes.
    QString excelPath() const;
    QString pdfPath() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormActivate();
    void optionsChanged();
    void takeCode(int row);
    void buildfilename();
    LoanCostOptions options() const;

    CompanyStatus status_;
    QComboBox *cmbprint, *cmbspecific, *cmbabsent, *cmbcurrent, *cmbclear, *cmbnewpage;
    QLabel *lblabsent, *lblcurrent, *lblclear, *lblminbal, *lblcode;
    QLineEdit *edtminbal, *edtloancode, *edtloandesc, *edtfilename, *edtfolder, *edtpfolder;
    QLineEdit *edtnumber, *edtcount, *edttcount;
    QTableWidget* dbgdedn;
    QProgressBar* gaugePaygen;
    QToolButton *imgpreview, *imgexcel, *imgpdf, *imgexit;
    QString ext_ = QStringLiteral("csv");
    double minbal_ = 0;
    int code_ = 501;
    bool started_ = false;
};

} // namespace qv
