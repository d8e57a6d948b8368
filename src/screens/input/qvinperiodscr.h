#pragma once
// "Read Excel Period File": a whole period's current earnings or current deductions read from a
// CSV file (input/periodimport.h). One run per opening; the screen closes after it.
#include "screens/common/periodheading.h"
#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace qv {

class Tqvinperiod : public QDialog, protected PeriodHeading {
public:
    explicit Tqvinperiod(QWidget* parent = nullptr);
    // The button: asks "You are about to  Input Current Earnings from " and the path (or
    // the phrase of the chosen type), then runs; "Allowance Codes" and "Deduction Codes" read nothing.
    bool btnreadClick();
    // F9: runs at once, without the question.
    bool runNow();
    QString filePath() const;
    // The type letter of the chosen kind: "C", "D", "A" or "B".
    QChar typeLetter() const;

protected:
    void showEvent(QShowEvent* e) override;
    // Leaving (Exit, Esc, or after a run) marks the period's pay not generated.
    void reject() override;

private:
    void FormActivate();
    void listFiles();
    void takeFile();
    void leave();
    void pickFolder();
    bool run(bool ask);

    QLineEdit *edtfilename, *edtfolder, *edtmodified, *edtlines, *edtcount;
    QComboBox *cmbearn, *cmbad;
    QListWidget* flbcurrent;
    QProgressBar* gaugePaygen;
    QPushButton *btnread, *btnexit;
    bool activated_ = false;
    bool imported_ = false;   // an import was committed
};

// Registers "Tqvinperiod" for the menu.
void installPeriodFileScreens();

} // namespace qv
