#pragma once
// "Loan Transaction Report" (Tqvqylntran): menu Loans > Other Loan Reports > Loan Transaction Report
// (reportno 1: preview, PDF, spreadsheet) and > Excel Trans for Recapture (reportno 2: the loan
// transaction file for re-input). Options: "Include Paid Up Loans", "Print Transactions", "Print
// Specific Loan Type" (with the loan-code grid), "Print Employee Totals", the page change per pay
// point and the period range of the current tax year. F5 previews and F9 writes the spreadsheet or
// re-input file at once; the images and buttons ask first. The screen closes after a run.
#include "screens/reports/reportframescr.h"

#include "reports/masterfile/loantransreport.h"

class QTableWidget;

namespace qv {

class Tqvqylntran : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqylntran(QWidget* parent = nullptr);

    LoanTransOptions loanOptions() const;
    const LoanTransResult& lastResult() const { return result_; }

    void cmbspecificChange();
    void dbgdednCellClick(int row);
    void periodBoxClick(bool from);

protected:
    QString fileTitle() const override { return loanTransTitle(loanOptions()); }
    bool dateInTitle() const override { return true; }
    bool runReport() override;
    void activateOptions() override;
    QString question(const QString& printmode) const override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showPeriods();
    void runAtOnce(const QString& printmode);

    int reportno_ = 1;
    int chosenCode_ = 0;
    bool atOnce_ = false;
    LoanTransResult result_;
    QComboBox *cmbpdup, *cmbtrans, *cmbspecific, *cmbemployee;
    QTableWidget* dbgdedn;
    QLabel *lblcode, *lbldesc;
    QLineEdit *edtdedn, *edtdesc, *edtscryear, *edtfromperiod, *edtfromdate, *edttoperiod, *edttodate;
};

// Registers Tqvqylntran, Tqvqkloanint and Tqvqgsubs (and the other listings of loans, leave and
// medical aid) in the screen registry.
void installLoanReportScreens();

} // namespace qv
