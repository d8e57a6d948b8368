#pragma once
// "Current Loan Interest Transactions" (Tqvqkloanint): menu Loans > Other Loan Reports > Interest
// Report. Options: the tax year (a click opens the year choice), "Print All Periods", "Print Specific
// Loan Code" (with the loan-code grid) and the page change per pay point; every pay point is taken.
// Preview (F5) and PDF, each after its question; no spreadsheet. The screen closes after a run.
#include "screens/reports/reportframescr.h"

#include "reports/masterfile/loantransreport.h"

class QTableWidget;

namespace qv {

class Tqvqkloanint : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqkloanint(QWidget* parent = nullptr);

    LoanInterestReportOptions interestOptions() const;
    const LoanInterestResult& lastResult() const { return result_; }

    void cmbspecificChange();
    void dbgdednCellClick(int row);
    void edtscryearClick();

protected:
    QString fileTitle() const override { return QStringLiteral("Loan Interest"); }
    bool runReport() override;
    void activateOptions() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int chosenCode_ = 0;
    LoanInterestResult result_;
    QComboBox *cmball, *cmbspecific, *cmbabsent;
    QTableWidget* dbgdedn;
    QLabel *lblcode, *lbldesc;
    QLineEdit *edtloan, *edtldesc, *edtscryear;
};

} // namespace qv
