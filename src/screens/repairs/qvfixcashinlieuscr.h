#pragma once
// "Correct CILL" and "Journalise Annual Leave" (the menu item's `reportno` 1 or 2): the CILL and
// leave columns of the pay-period rows rebuilt, and the earlier years' CILL and leave allowance
// journalised, through the runs of repairs/cashinlieu.h. "Correct CILL (F9)" and F9 close the
// screen after their run; the journal run leaves it open.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QWidget;

namespace qv {

class ScreenKeys;

class Tqvfixcashinlieu : public QDialog {
    Q_OBJECT
public:
    explicit Tqvfixcashinlieu(QWidget* parent = nullptr);

    int mode() const { return mode_; }
    void FormActivate();
    void btncillClick();
    void btnfixClick();
    void btnjournalClick();
    void imgexitClick();
    void edtfromperiodExit();
    void edttoperiodExit();

    // A click on the year or a period box: the period-range dialog, when the program has one.
    void edtfromperiodClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRun(bool running);
    QString periodDate(int period) const;
    int year() const;

    int mode_ = 1;
    bool activated_ = false;
    bool running_ = false;
    ScreenKeys* keys_ = nullptr;
    QLineEdit *edtcompany, *edtcompanyname, *edtscryear, *edtfromperiod, *edtfromdate, *edttoperiod, *edttodate;
    QLineEdit *edtstart, *edtcurrent, *edtnumber, *edtname, *edtread, *edttotal, *edtcurrentstaff;
    QLabel *lblfromperiod, *lbltoperiod, *lblwait;
    QComboBox* cmbqty;
    QPushButton *btncill, *btnjournal, *btnfix, *btnexit;
    QToolButton* imgexit;
    QWidget* pnlprogress;
    QProgressBar* gaugePaygen;
};

} // namespace qv
