#pragma once
// "Leave Transaction Report" (Tqvqgltran; menu Leave > Leave Transaction Report, report 69): the
// viewed tax year, the leave type (a click on the box shows the leave-type grid), "Current Employees
// Only" (the current tax year only), the pay-point and employee ranges. F5 previews and F9 writes the
// spreadsheet (normal leave only), each after its question; the PDF image asks too. The screen
// closes after a run.
//
// "Leave Journal Transaction Listing" (Tqvqglptran; menu Leave > Leave Journals Listing): the tax year
// from which rows are listed, the period range, "Transaction Type", "Print All Leave Types" with the
// leave-type box and "Current Employees Only". F5 previews after its question; PDF from its image.
#include "screens/reports/reportframescr.h"

#include "reports/masterfile/leavetrans.h"

class QTableWidget;

namespace qv {

class Tqvqgltran : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqgltran(QWidget* parent = nullptr);
    LeaveTransOptions leaveOptions() const;
    const LeaveTransResult& lastResult() const { return result_; }
    void edtltypeClick();
    void dbgltypeCellClick(int row);
    void edtscryearClick();

protected:
    QString fileTitle() const override { return leaveTransTitle(leaveOptions()); }
    bool dateInTitle() const override { return true; }
    bool runReport() override;
    void activateOptions() override;
    QString question(const QString& printmode) const override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showType();
    LeaveTransResult result_;
    QString lvetype_ = QStringLiteral("LE"), lvedesc_ = QStringLiteral("Normal Leave");
    QComboBox *cmbcurrent, *cmbspecific;
    QLabel* lblcurrent;
    QTableWidget* dbgltype;
    QLineEdit *edtscryear, *edtltype;
};

class Tqvqglptran : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqglptran(QWidget* parent = nullptr);
    LeaveJournalOptions journalOptions() const;
    void periodBoxClick(const QString& kind);

protected:
    QString fileTitle() const override { return QStringLiteral("LeaveTrans ") + QString::number(ctx_viewyear()); }
    bool dateInTitle() const override { return true; }
    bool runReport() override;
    void activateOptions() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    static int ctx_viewyear();
    void showPeriods();
    QComboBox *cmbtype, *cmball, *cmbltype, *cmbcurrent;
    QLabel* lblltype;
    QLineEdit *edtscryear, *edtfromperiod, *edtfromdate, *edttoperiod, *edttodate;
};

} // namespace qv
