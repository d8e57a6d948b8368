#pragma once
// "Adjust Leave Details" (Sundry Options > Leave Options > Adjust leave Details): fifteen option
// boxes, the values the ticked ones need (maximum, allowance, days, year, one period or a range),
// the choice check and the confirmation, then the corrections of repairs/leavecorrections.h as one
// run with the employee read, the counters, the times and a gauge; the screen closes after a run.
#include "repairs/leavecorrections.h"

#include <QDialog>
#include <map>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qv {

class Tqvfixmaxlve : public QDialog {
    Q_OBJECT
public:
    explicit Tqvfixmaxlve(QWidget* parent = nullptr);

    void FormActivate();
    void btnfixClick();
    void btnexitClick();
    void edtscryearClick();
    void cmbperiodClick();
    void cmbtoperiodClick();
    void edtmaximumExit();
    void edtlveallowExit();
    void edtqtyExit();

    // The options and values as they stand on the screen.
    LeaveOptions options() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showTranRow();
    void boxClicked(QCheckBox* box);
    void showValueFields();
    void fillPeriods();
    void showDates();
    void showField(QLineEdit* edit, bool on);
    QCheckBox* box(const char* name, const QString& caption, const QString& hint);

    QCheckBox *chbreverse, *chblveallow, *chbclear, *chbmaximum, *chbprevious, *chbjournal, *chbpastleave, *chbrange, *chbremove, *chbsick,
        *chbcill, *chbjnl, *chb2008, *chbperiod, *chbrevcill;
    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtperiod, *edtpdaysleft;
    QLineEdit *edtmaximum, *edtlveallow, *edtscryear, *edtqty, *edtdate, *edttodate;
    QComboBox *cmbperiod, *cmbtoperiod;
    QLineEdit *edtstarttime, *edtcurrenttime, *edtnumber, *edtname, *edtcount, *edtactyear, *edtlveperiod, *edtytdemp, *edtytd;
    QProgressBar* gaugePaygen;
    QPushButton *btnfix, *btnexit, *imgexit;
    std::map<QWidget*, QLabel*> labels_;

    int maximumDays_ = 0;
    double newAllowance_ = 0;
    double days_ = 0;
    int year_ = 0;
    int fromPeriod_ = 1;
    int toPeriod_ = 1;
    bool activated_ = false;
    bool running_ = false;
    std::pair<int, int> tranRow_{-1, -1};        // the history row (year, period) the run has reached
    std::pair<int, int> shownTranRow_{-1, -1};   // the one shown
};

} // namespace qv
