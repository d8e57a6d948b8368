#pragma once
// Increase Basic Salary (Tqvincrbasic): the salary or rate of pay of the current staff (of one pay
// point or grade, or all) changed by a percentage, an amount or to a fixed amount; the run is
// runIncrease (input/incrbasic.h). With a supervisor password the run waits until it is given.
#include "input/incrbasic.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Progress;

class Tqvincrbasic : public QDialog {
public:
    explicit Tqvincrbasic(QWidget* parent = nullptr);
    void calculate(bool ask);   // btngen (ask) or F9 (no question)

private:
    void setLabels();
    void edtamtExit();
    void edtsuperpassExit();
    void fillLists();   // the pay-point and grade lists, read afresh
    void fillList(QTableWidget* grid, const QString& sql);
    IncrRequest request() const;

    QLineEdit *edtcompany = nullptr, *edtcompanyname = nullptr, *edtamt = nullptr, *edtsuperpass = nullptr,
              *edtppt = nullptr, *edtpdesc = nullptr, *edtgrade = nullptr, *edtgdesc = nullptr, *edtnumber = nullptr,
              *edtname = nullptr;
    QLabel *lblamt = nullptr, *lblsuperpass = nullptr, *lblround = nullptr, *lblcurrency = nullptr;
    QComboBox *cmbratesal = nullptr, *cmbchoice = nullptr, *cmbincrease = nullptr, *cmbround = nullptr,
              *cmbcurrency = nullptr, *cmballppts = nullptr, *cmballgrades = nullptr;
    QTableWidget *dbgppt = nullptr, *dbggrade = nullptr;
    QPushButton *btngen = nullptr, *btnexit = nullptr;
    Progress* progress_ = nullptr;
    bool allowed_ = true;   // the supervisor password has been given (or there is none)
};

} // namespace qv
