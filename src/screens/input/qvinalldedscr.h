#pragma once
// "Read Allowances and Deductions ": every employee's current earnings or current deductions
// replaced from a CSV file (input/alldedimport.h). One run per opening; the screen closes after it.
#include "screens/common/periodheading.h"
#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace qv {

class Tqvinallded : public QDialog, protected PeriodHeading {
public:
    explicit Tqvinallded(QWidget* parent = nullptr);
    // The button: asks "You are about to Input old " with the option and the path, then runs;
    // Cancel leaves the screen.
    bool btnreadClick();
    // F9: runs at once, without the question.
    bool runNow();
    QString filePath() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormActivate();
    void listFiles();
    void pickFolder();
    void takeFile();
    bool run(bool ask);

    QLineEdit *edtfilename, *edtfolder, *edtmodified, *edtcount, *edtemployees;
    QComboBox* cmbad;
    QListWidget* flbcurrent;
    QProgressBar* gaugePaygen;
    QPushButton *btnread, *btnexit;
    bool activated_ = false;
};

// Registers "Tqvinallded" for the menu.
void installAllDedScreens();

} // namespace qv
