#pragma once
// "Loans Report" (Tqvqgloanded; menu Loans > Current Report by Pay Point, Loans > Other Loan Reports >
// Historical Loans and Year End > Year to Date Reports > Useful Reports > Loans Report): in the
// current mode the print option, "Include Current Deduction", "Print if Cleared after Current Dedn"
// and "Minimum Balance"; in the historic mode the year and the period; in both a specific loan code
// from the grid of codes 500 to 550, absent employees and the new-page box. F5 previews, F10 writes
// the PDF file, F8 the spreadsheet, each after its question; the screen stays open. The run writes
// nothing but its work rows (reports/masterfile/loansreport.h).
#include "screens/reports/reportframescr.h"

#include "reports/masterfile/loansreport.h"

class QTableWidget;

namespace qv {

class Tqvqgloanded : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqgloanded(QWidget* parent = nullptr);
    LoansReportOptions loansOptions() const;
    const LoansReportResult& lastResult() const { return result_; }
    // The month-end set's entry: the report in ctx().printmode without a question.
    bool a35preview();
    void dbgdednCellClick(int row);
    void edtscryearClick();
    void edtfromperiodClick();

protected:
    QString fileTitle() const override { return loansReportTitle(loansOptions()); }
    bool dateInTitle() const override { return true; }
    bool runReport() override;
    void activateOptions() override;
    QString question(const QString& printmode) const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void optionRule();
    void showPeriod();
    LoansReportResult result_;
    bool historic_ = false;
    int period_ = 0, code_ = 501;
    QString codedesc_;
    QComboBox *cmbprint, *cmbspecific, *cmbabsent, *cmbcurrent, *cmbclear, *cmbnegloans;
    QLabel *lblprint, *lblabsent, *lblminbal, *lblcurrent, *lblclear, *lblyear, *lblfromperiod, *lblcode, *lbldesc;
    QLineEdit *edtminbal, *edtscryear, *edtfromperiod, *edtfromdate, *edtloancode, *edtdesc;
    QTableWidget* dbgdedn;
};

} // namespace qv
