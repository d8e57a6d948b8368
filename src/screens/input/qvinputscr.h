#pragma once
// "Standard Import of an Excel File": the operator chooses the kind of file, its options, the
// allowance or deduction where the kind needs one, and the file; the read button (or F9) asks the
// confirmation and runs the import of input/importrun.h, then the screen closes.
#include "input/importfile.h"
#include "input/importrun.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace qv {

class ScreenKeys;

class Tqvinput : public QDialog {
public:
    explicit Tqvinput(QWidget* parent = nullptr);

    void toggleOptions();                   // F1: the short and the full type list
    void typeChanged();                     // maptype and showtypeoptions
    bool runImport();                       // btnread and F9
    void chooseFile(const QString& path);   // a click in the file list
    void fillFileList();                    // ListView1 from the folder, newest first
    import::ImportOptions options() const;
    const import::ImportResult& lastResult() const { return result_; }

    void choosePayPoint();                  // a click in the pay-point boxes: the range dialog, one pay point
    void choosePeriod();                    // a click in the period boxes of "Leave Allow": the period dialog

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void activate();
    void fillGrids();
    void chooseAllowance(int row);
    void chooseDeduction(int row);
    void showPayPoint();
    void showPeriod();
    void showLayoutHelp();                  // the help text of the chosen type's file layout
    void changeFolder();                    // a click in the folder box: "Change Excel Folder"
    void codeTyped(bool allowance);         // a code typed in the allowance or deduction box
    void startProgress();                   // the progress boxes at the start of a run
    void lineWritten(int lineNo, const QString& employee);

    QLineEdit *edtcompany, *edtcompanyname, *edtlines, *edtfolder, *edtfilename, *edtmodified;
    QLineEdit *edttaxyear, *edtupdates, *edtperiod, *edtpdaysleft, *edtfromppt, *edtfrompptdesc;
    QComboBox *cmbad, *cmball, *cmbremove, *cmbppt, *cmbnegative, *cmbspecific, *cmbuniform;
    QLabel *lblall, *lblremove, *lblppt, *lblnegative, *lblgrid, *lbluniform;
    QTableWidget *dbgallow, *dbgdedn;
    QLineEdit *edttoperiod, *edttodate;
    QLabel* lbltoperiod;
    QLabel* lblmodified;                    // "Last Modified", beside edtmodified
    QComboBox* cmbtrans = nullptr;   // loan transactions cleared first: "All", "YTD", "None"
    QLineEdit *edtallow, *edtadesc, *edtdedn, *edtddesc;   // the code chosen in the grid, or typed
    QLabel *lblallow, *lbldedn;
    QLineEdit* edtnewnumber;                // the new number an old employee number was written to
    // Progress of a run: employee number and name, records read, amount, number of employees,
    // the action, start and current time.
    QLineEdit *edtnumber, *edtname, *edtcount, *edtamt, *edtempcount, *edtstarttime, *edtcurrenttime;
    QLabel* lblaction;
    QList<std::pair<QString, QPlainTextEdit*>> memos_;   // the layout help texts by name
    // The file read along with the lines written during a run, one line in hand.
    std::unique_ptr<import::ImportLines> runFile_;
    int runLineNo_ = 0;
    QString runLine_;
    int runWritten_ = 0;
    QTreeWidget* ListView1;
    QProgressBar* gaugePaygen;
    QPushButton *btnoptions, *btnread, *btnexit;
    ScreenKeys* keys_ = nullptr;
    bool activated_ = false;
    bool allOptions_ = false;
    int code_ = 0;
    int period_ = 0, periodYear_ = 0;   // the period a leave-allowance import writes into
    QString desc_;
    QString path_;
    import::ImportResult result_;
};

} // namespace qv
