#pragma once
// Bulk Input (Tqvbulk): one kind of period input keyed for the current staff one after another;
// each F9 is one save (input/bulkinput.h) and, with automatic call-up, moves on to the next
// employee; past the last one the screen closes.
#include "input/bulkinput.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvbulk : public QDialog {
public:
    explicit Tqvbulk(QWidget* parent = nullptr);

    void save();                   // btnupdate, F9
    void step(int by);             // next (1) or prior (-1); past either end the screen closes

private:
    BulkType type() const;
    void arrange();
    void showEmployee();
    void edtqtyExit();
    void workOut();
    void takeCode(bool allowance, int code);
    void fillList(QTableWidget* grid, const QString& sql);

    QComboBox *cmballded = nullptr, *cmbauto = nullptr;
    QLineEdit *edtcompany = nullptr, *edtcompanyname = nullptr, *edtyear = nullptr, *edtperiod = nullptr, *edtpaydate = nullptr,
              *edtempno = nullptr, *edtname = nullptr, *edtfirst = nullptr, *edtgrade = nullptr, *edtallowcode = nullptr,
              *edtdedn = nullptr, *edtdesc = nullptr, *edtqty = nullptr, *edtamt = nullptr, *edtrate = nullptr,
              *edtsalrate = nullptr;
    QLabel *lbldays = nullptr, *lblamt = nullptr, *lblrate = nullptr;
    QTableWidget *dbgallow = nullptr, *dbgdedn = nullptr;
    QPushButton *btnupdate = nullptr, *btnnext = nullptr, *btnprior = nullptr, *btnexit = nullptr;

    QStringList staff_;            // the current staff not absent, by number
    int at_ = -1;
    int allowcode_ = 0, dedncode_ = 0;
    QString allowType_;
    double allowRate_ = 0;
    double rate_ = 0, leaveRate_ = 0, overtimeBase_ = 0, gradeMinRate_ = 0;
    bool gradeBase_ = false;      // the allowance's overtime is on the grade's minimum-wage rate
    bool needsHoursPerDay_ = false;
};

} // namespace qv
