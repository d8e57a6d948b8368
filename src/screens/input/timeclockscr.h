#pragma once
// The time clocks' screens (input/timeclock.h).
//  - "Read Ezi File" (Tqvtimeezi): the EziTime (reportno 1, "*.asc") or Baztech (reportno 2,
//    "*.csv") export; "Show Short Time" and "Assume Absent if no Record?" (Yes/No, a double-click
//    toggles, any other text reads Yes); the two overtime codes chosen from the company's overtime
//    allowances in a grid that a click on a code box shows. The button asks "Are you sure you want
//    to Read this File?" and the screen closes on either answer; F9 runs without it.
//  - "Time Link Input" (Tqvtimelink): "timeclk.csv" in the data folder; the button marks the
//    employees not in the file absent, F9 reads without the marking. No menu item opens it.
#include "screens/input/bankfilescr.h"
#include "screens/common/periodheading.h"

class QComboBox;
class QTableWidget;

namespace qv {

class Tqvtimeezi : public BankFileScreen {
public:
    explicit Tqvtimeezi(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    QString defaultName() const override;
    QString question() const override;
    bool confirmRun() override;
    bool closesOnDecline() const override { return true; }
    bool runFile(const QString& path) override;

private:
    void showCodes();
    void chooseCode(int row);
    bool baztech_;
    QComboBox *cmbstime, *cmbabsent;
    QLineEdit *edtcode1, *edtdesc1, *edtcode2, *edtdesc2;
    QTableWidget* dbgallow;
    QLineEdit* choosing_ = nullptr;
    bool shown_ = false;
};

class Tqvtimelink : public QDialog, protected PeriodHeading {
public:
    explicit Tqvtimelink(QWidget* parent = nullptr);
    // The button: the marking, then the file; F9: the file alone. The screen closes after either.
    bool btnreadClick();
    bool runNow();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool run(bool mark);
    QLineEdit *edtfilename;
    QPushButton *btnread, *btnexit;
    bool activated_ = false;
};

// Registers "Tqvtimeezi" and "Tqvtimelink".
void installTimeClockScreens();

} // namespace qv
