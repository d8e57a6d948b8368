#pragma once
// The staff correction screen: one modal screen for the twelve corrections of
// repairs/staffcorrections.h. The menu item puts the task number in the report-number register
// (reportno) before it opens the screen; the screen shows the caption and the controls of that
// task (period range, year, employee, "Include Current Year", the list's file and folder), asks
// the task's question on its run button (F9) and runs the task as one repair run; its list button
// (F8, the image) writes the "Terminated Staff" list (task 11: the duplicate pass) and closes.
#include <QDialog>
#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace qv {

struct StaffTask;

class Tqvfixabsent : public QDialog {
    Q_OBJECT
public:
    explicit Tqvfixabsent(QWidget* parent = nullptr);

    void FormActivate();
    void btnfixClick();
    void btnexcelClick();
    void btnexitClick();
    void edtfromperiodClick();
    void edtscryearClick();
    void edtempnoExit();
    void cmbcurrentDblClick();

    int task() const { return task_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void show(QWidget* w, bool on);
    void showRange();
    void checkYear();
    void fillGrids(const StaffTask& t);
    void followRun();
    bool runs() const { return running_; }

    QLineEdit *edtcompany, *edtcompanyname, *edtfromperiod, *edtfromdate, *edttoperiod, *edttodate, *edtscryear;
    QComboBox* cmbcurrent;
    QLineEdit *edtstarttime, *edtcurrenttime, *edtnumber, *edtname, *edtread, *edtempcount, *edtwrite, *edtchg, *edtchgname;
    QLineEdit *edtfilename, *edtfolder, *edtempno, *Edit1;
    QLabel *lblwait, *lblwrite;
    QProgressBar* gaugePaygen;
    QTableWidget *dbgtran, *dbgytddedn;
    QPushButton *btnfix, *btnexit, *btnexcel, *imgexcel, *imgexit;
    std::map<QWidget*, QLabel*> labels_;

    int task_ = 0;
    int year_ = 0;
    int from_ = 0;
    int to_ = 0;
    int lastChanged_ = 0;
    QString file_;
    bool activated_ = false;
    bool running_ = false;
    QTableWidget* runGrid_ = nullptr;   // the list the run works through (tasks 4, 5 and 10)
    int runRow_ = -1;                   // the row the run has reached
    int shownRow_ = -1;                 // the row the list shows as current
};

} // namespace qv
