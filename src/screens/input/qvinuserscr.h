#pragma once
// "Import User Defined CSV File": a CSV file read by the columns of one of the company's user
// report layouts (input/userimport.h). One run per opening; the screen closes after it.
#include "screens/input/qvinbfwdscr.h"   // kDoubleClickFile, shared by the import screens

#include <QDialog>

#include "screens/input/qvinbfwdscr.h" // kDoubleClickFile, shared with the other file imports

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvinuser : public QDialog {
public:
    explicit Tqvinuser(QWidget* parent = nullptr);
    // The button: asks "You are about to Import Report Number ..." with OK and Cancel, then runs.
    bool btnreadClick() { return run(true); }
    // F9: runs at once, without the question.
    bool runNow() { return run(false); }
    // A typed layout number: loaded, or "Please enter a valid report number" and the old text back.
    bool chooseLayout(int number);
    QString filePath() const;

protected:
    void showEvent(QShowEvent* e) override;
    // Leaving (Exit, Esc, or after a run) marks the period's pay not generated.
    void reject() override;

private:
    void FormActivate();
    void listLayouts();
    void showLayout();
    void listFiles();
    void takeFile();
    bool run(bool ask);

    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtperiod, *edtpaydate, *edtrepno, *edtrepname;
    QLineEdit *edtfilename, *edtfolder, *edtmodified, *edtlines, *edtstart, *edtincr;
    QComboBox *cmbppt, *cmbcreate, *cmbnew, *cmbremove, *cmbuseid, *cmbusdate;
    QLabel* lblhelp;
    QTableWidget* dbgreport;
    QListWidget* flbcurrent;
    QProgressBar* gaugePaygen;
    QPushButton *btnread, *btnexit;
    QString shownNumber_;
    QString proposed_;   // the name proposed at activation: no file chosen yet
    bool imported_ = false;   // a run committed rows: the pay must be generated again
    bool activated_ = false;
};

// Registers "Tqvinuser" for the menu.
void installUserImportScreen();

inline const QString kValidReportNumber = QStringLiteral("Please enter a valid report number");

} // namespace qv
