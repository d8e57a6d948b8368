#pragma once
// Bulk Input (Tqvbulk): one kind of period input keyed for the current staff one after another;
// each F9 is one save (input/bulkinput.h) and, with automatic call-up, moves on to the next
// employee; past the last one the screen closes. The employee is chosen by number, from the
// employee grid, the name look-up or the navigator, in the order of the sort box; the grids below
// show his present allowance or deduction lines. Something typed and not saved is offered for
// saving before the screen changes employee or code, or closes.
#include "input/bulkinput.h"

#include <QDialog>
#include <QList>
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

protected:
    void done(int r) override;     // the save question before the screen closes
    bool eventFilter(QObject* watched, QEvent* ev) override;   // a click empties the number, quantity or amount

private:
    BulkType type() const;         // the capture type on screen
    static BulkType typeOf(const QString& text);
    void arrange();
    void showEmployee();
    void edtqtyExit();
    void workOut();
    void takeCode(bool allowance, int code);
    void fillList(QTableWidget* grid, const QString& sql);
    struct Person {
        QString number, ppt, first, surname, idno;
    };
    void loadStaff();
    void order();                  // the staff in the order of the sort box; grids and look-up refilled
    void go(int at);               // shows the employee at `at` of the order
    void showLines(const QString& number);
    bool post();                   // the save of the employee on screen
    bool askSave();                // false when a save was wanted and refused
    void edtempnoExit();
    void codeExit(bool allowance);
    void putBackIfOnlyClicked();
    void clearEmployee();          // no employee on screen

    QComboBox *cmballded = nullptr, *cmbauto = nullptr, *dblpname = nullptr, *cmbsort = nullptr;
    QLineEdit *edtcompany = nullptr, *edtcompanyname = nullptr, *edtyear = nullptr, *edtperiod = nullptr, *edtpaydate = nullptr,
              *edtempno = nullptr, *edtname = nullptr, *edtfirst = nullptr, *edtgrade = nullptr, *edtallowcode = nullptr,
              *edtdedn = nullptr, *edtdesc = nullptr, *edtqty = nullptr, *edtamt = nullptr, *edtrate = nullptr,
              *edtsalrate = nullptr;
    QLabel *lbldays = nullptr, *lblamt = nullptr, *lblrate = nullptr, *lblsalrate = nullptr;
    QTableWidget *dbgallow = nullptr, *dbgdedn = nullptr, *dbgmaster = nullptr, *dbgidmaster = nullptr, *dbgearn = nullptr,
                 *dbgless = nullptr;
    QPushButton *btnupdate = nullptr, *btnnext = nullptr, *btnprior = nullptr, *btnexit = nullptr;

    QList<Person> staff_;          // the current staff not absent, in the order of the sort box
    int at_ = -1;
    BulkType shown_ = BulkType::Allowance;
    bool changed_ = false;         // something typed and not saved
    QLineEdit* emptied_ = nullptr;  // the box a click emptied, until something is typed in it
    QString emptiedText_;          // ... and what it held
    bool declined_ = false;        // the save question last answered No: no automatic call-up till a Yes
    bool closing_ = false;
    bool filling_ = false;
    int allowcode_ = 0, dedncode_ = 0;
    QString allowType_;
    double allowRate_ = 0;
    double rate_ = 0, leaveRate_ = 0, overtimeBase_ = 0, gradeMinRate_ = 0;
    bool gradeBase_ = false;      // the allowance's overtime is on the grade's minimum-wage rate
    bool needsHoursPerDay_ = false;
};

} // namespace qv
