#pragma once
// "Leave Report" (Tqvqgleave; menu Leave > Leave Report, Leave > Historical Report and Year End >
// Year to Date Reports > Leave Report): the viewed year, in historical mode the reported period,
// the leave type (a click on the box shows the leave-type grid), "Pay Point or Cost Centre Order"
// (normal leave), "Print Salary", "Convert All
// Amounts to ZWG", "Excel Pay Point Totals", "Month or Year to Date", "Current or YTD Employees",
// "Include Absent Staff", "Include Zero Balances" and the frame's ranges and new-page box. F5
// previews, F10 writes the PDF file, F8 the spreadsheet, each after its question; keys are dead
// during a run. The screen closes after every run, and after the spreadsheet question whatever
// the answer. The run writes nothing but its work rows (reports/masterfile/leavereport.h).
#include "screens/reports/reportframescr.h"

#include "reports/masterfile/leavereport.h"

class QTableWidget;

namespace qv {

class Tqvqgleave : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqgleave(QWidget* parent = nullptr);
    LeaveReportOptions leaveOptions() const;
    const LeaveReportResult& lastResult() const { return result_; }
    // The month-end set's entry points: the report to ctx().printmode without questions.
    bool a29preview();
    bool a31excel();
    void edtltypeClick();
    void dbgltypeCellClick(int row);
    void edtscryearClick();
    void dtpfromdateClick();

protected:
    QString fileTitle() const override { return leaveReportTitle(leaveOptions()); }
    bool dateInTitle() const override { return true; }
    bool runReport() override;
    void activateOptions() override;
    QString question(const QString& printmode) const override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void typeRule();
    void periodRule();
    void showPeriod();
    LeaveReportResult result_;
    bool historical_ = false, ytdEntry_ = false;
    int period_ = 0;
    QString lvetype_ = QStringLiteral("LE"), lvedesc_ = QStringLiteral("Normal Leave");
    QComboBox *cmbsalary, *cmbusd, *cmbptotals, *cmbmtd, *cmball, *cmbabsent, *cmbzero, *cmborder;
    QLabel* lblorder;
    QLabel *lblscryear, *lblfromperiod, *lblmtd, *lblallstaff, *lblusd;
    QTableWidget* dbgltype;
    QLineEdit *edtscryear, *edtfromperiod, *edtfromdate, *edtltype;
};

} // namespace qv
