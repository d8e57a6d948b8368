#pragma once
// "Standard Import of an Excel File": the operator chooses the kind of file, its options, the
// allowance or deduction where the kind needs one, and the file; the read button (or F9) asks the
// confirmation and runs the import of input/importrun.h, then the screen closes.
#include "input/importrun.h"

#include <QDialog>

class QComboBox;
class QLabel;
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

    QLineEdit *edtcompany, *edtcompanyname, *edtlines, *edtfolder, *edtfilename, *edtmodified;
    QLineEdit *edttaxyear, *edtupdates, *edtperiod, *edtpdaysleft, *edtfromppt, *edtfrompptdesc;
    QComboBox *cmbad, *cmball, *cmbremove, *cmbppt, *cmbnegative, *cmbspecific, *cmbuniform;
    QLabel *lblall, *lblremove, *lblppt, *lblnegative, *lblgrid, *lbluniform;
    QTableWidget *dbgallow, *dbgdedn;
    QLineEdit *edttoperiod, *edttodate;
    QLabel* lbltoperiod;
    QComboBox* cmbtrans = nullptr;   // loan transactions cleared first: "All", "YTD", "None"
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
