#pragma once
// "Summarise Leave Bfwd": the one screen of fourteen one-off repairs, the mode chosen by the menu
// item through `reportno` (repairs/fixmodes.h holds the captions). The screen shows the controls
// of its mode, gathers the choices and calls the mode's run (src/repairs/); every run asks its
// question, runs whole or not at all and the screen closes after it, whatever the answer.
#include "repairs/repairrun.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace qv {

class ScreenKeys;

class Tqvfixlvebf : public QDialog {
    Q_OBJECT
public:
    explicit Tqvfixlvebf(QWidget* parent = nullptr);

    int mode() const { return mode_; }
    void FormActivate();
    // The main button and F9 (also where the main button is hidden).
    void btnfixClick();
    // "Remove Records": one employee's rows of one period (modes 10 and 12).
    void btnupdateClick();
    void imgexitClick();
    void dbgallowCellClick(int row);
    void dbgloancodeCellClick(int row);
    void dbgmasterCellClick(int row);
    void edtempnoExit();
    void edtfromperiodExit();
    void edttoperiodExit();
    void edtscryearExit();

    // A click on a period or year box: the period-range dialog, when the program has one.
    void edtfromperiodClick();
    void edtscryearClick();
    void edtyearClick(QLineEdit* box);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupMode();
    void setupSpreadPaye();
    // The pay-point range (all pay points) and, for a single pay point, its first and last employee.
    void fillRanges();
    // The ranges the pass of modes 1, 2, 12 and 17 takes.
    StaffRange staffRange() const;
    void fillMaster();
    void showRun(bool running);
    // The transfer file's name and path for the period (modes 7 to 10).
    void buildfilename(int period);
    QString periodDate(int period) const;
    int yearIn(QLineEdit* box) const;
    // A year box of mode 16: a year after the current tax year minus one is refused and the box
    // keeps its year.
    void yearBoxExit(QLineEdit* box, int& kept);
    int fromYear_ = 0, toYear_ = 0, journalYear_ = 0;

    int mode_ = 0;
    bool activated_ = false;
    bool running_ = false;
    ScreenKeys* keys_ = nullptr;
    QLineEdit *edtcompany, *edtcompanyname, *edtscryear, *edtloancode, *edtlndesc, *edtcode, *edtdesc;
    QLineEdit *edtfromperiod, *edtfromdate, *edttoperiod, *edttodate, *edtfromyear, *edttoyear, *edtempno, *edtfullname;
    QLineEdit *edtfilename, *edtfolder, *edtfromppt, *edttoppt, *edtfrommanno, *edttomanno;
    QLineEdit *edtstart, *edtcurrent, *edtnumber, *edtname, *edtread, *edttotal, *edtsalary, *edtperiod;
    QLabel *lblscryear, *lblltaken, *lblloancode, *lblcode, *lblfromperiod, *lbltoperiod, *lblfromyear, *lbltoyear, *lblempno,
        *lblfullname, *lblfilename, *lblfolder, *lblread, *lbltotal, *lblsalary, *lblperiod, *lblfromppt, *lbltoppt,
        *lblfrommanno, *lbltomanno;
    QComboBox* cmbltaken;
    QPlainTextEdit* Memo1;
    QTableWidget *dbgallow, *dbgloancode, *dbgmaster;
    QPushButton *btnfix, *btnupdate, *btnexit;
    QToolButton* imgexit;
    QWidget* pnlprogress;
    QProgressBar* gaugePaygen;
    QString loanType_;
};

} // namespace qv
