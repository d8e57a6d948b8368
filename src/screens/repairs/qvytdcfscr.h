#pragma once
// "Compare File Balances": for a tax year and a range of pay periods, the pay figures of the
// history, the year-to-date rows by period and the control totals side by side, with a mark beside
// each figure that does not agree, the differences in gross and net and a one-line verdict
// (repairs/balancecompare.h). Reached from Pay Run > Useful Extras > Check YTD Totals and from
// Year End > Compare File Balances.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvytdcf : public QDialog {
    Q_OBJECT
public:
    explicit Tqvytdcf(QWidget* parent = nullptr);

    void FormActivate();
    void edtscryearClick();
    void periodClick();   // the Pay Period Range dialog, from either period box
    void btnaccumClick();
    void btnexitClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setupYear();           // counts, calendar, filters of the grids, range and caption
    void fillTotals();          // the company-total rows of the range into the shown grid
    void showRange();
    void compare();

    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtscryear, *edtfromperiod, *edttoperiod, *edtfromdate,
        *edttodate, *edtcurrent, *edtytd, *edtstaff, *edtcotstaff;
    QLabel *lblversion, *lblusenostra, *lblwait, *lblverdict1, *lblverdict2;
    QTableWidget *dbgcotots, *dbgpcotots, *grdfigures;
    QPushButton *btnaccum, *imgexit, *btnexit;
    bool activated = false;
    bool running = false;
};

void installRepairScreens();

} // namespace qv
