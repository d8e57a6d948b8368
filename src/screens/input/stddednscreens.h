#pragma once
// The standard deductions screens: "Import of Standard Deductions" (input/stddedimport.h) and
// "CSV files for Reimport" (input/stddedexport.h), each opened from its menu item.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvinstddedns : public QDialog {
public:
    explicit Tqvinstddedns(QWidget* parent = nullptr);
    // The button: the company's separator switch taken as the comma, then the read. F9 reads with
    // the separator the switch holds. Both check the file, ask "You are about to Import
    // Deductions from <path>" and run; the screen closes after a run that was committed.
    bool btnreadClick();
    bool runNow();
    QString filePath() const;
    int code() const { return code_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormActivate();
    void listFiles();
    void pickFolder();
    void takeFile();
    void chooseDeduction(int row);
    void choosePayPoint();
    void showPayPoint();
    bool run();

    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtperiod, *edtpdaysleft;
    QLineEdit *edtfilename, *edtfolder, *edtmodified, *edtlines, *edtdedn, *edtdesc, *edtfromppt, *edtfrompptdesc;
    QLineEdit *edtnumber, *edtcount, *edtemployees;
    QComboBox *cmbppt, *cmbspecific;
    QTableWidget* dbgdedn;
    QListWidget* flbcurrent;
    QPlainTextEdit *Memo1, *memo2;
    QProgressBar* gaugePaygen;
    QPushButton *btnread, *btnexit;
    int code_ = 90;
    bool activated_ = false;
};

// Registers "Tqvinstddedns" and "Tqvecurrstddedn" for the menu.
void installStdDednScreens();

} // namespace qv
