#pragma once
// "User Defined Reports" (Tqvexreport): runs one report definition of the company over the
// employees of the chosen pay points and employee range. Opened from the menu's user report
// items (the list of user reports, "Create Excel Input Sheet"), the predefined reports and
// exports by number (their definitions are written just before, reports/user/predefreports.h), report
// 33's client extract and the specific allowance (390) and deduction (395) exports, which choose
// their code in the allowance or deduction grid.
//
// A click in the list or a typed number chooses the definition; the year and period boxes open
// the period range dialog. F5 previews, F10 writes the PDF file, F8 the spreadsheet, F6 the blank
// input file, each after its question; every run closes the screen. The run and its outputs:
// reports/user/userreportrun.h, reports/user/userreportout.h; reports 112 and 113 write their code summary
// files (reports/ytd/ytdcodesummary.h).
#include "screens/reports/reportframescr.h"

class QTableWidget;

namespace qv {

class Tqvexreport : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvexreport(QWidget* parent = nullptr);
    ~Tqvexreport() override;

    void dbgreportCellClick(int row);
    void edtrepnoExit();
    void periodBoxClick();
    void btnblankClick();
    void codeCellClick(int row);

    // The questions of the outputs.
    QString question(const QString& printmode) const override;

protected:
    QString fileTitle() const override;
    bool dateInTitle() const override { return true; }
    bool runReport() override;
    void activateOptions() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fillList();
    void showDefinition();
    void showPeriods();
    void fillCodes();

    QString savedprogcaption;
    QString specifickind;
    bool blank_ = false;
    QTableWidget *dbgreport, *dbgallow, *dbgdedn;
    QLineEdit *edtrepno, *edtrepname, *edtscryear, *edtfromperiod, *edttoperiod, *edtcode, *edtdesc;
    QLabel *lblmtdytd, *lblallded, *lblwait;
    QComboBox *cmbqty, *cmbimport, *cmbusd;
    QPushButton* btnblank;
};

void installUserReportScreen();   // registers Tqvexreport

} // namespace qv
