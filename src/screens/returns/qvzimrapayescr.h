#pragma once
// "Amend Zimra PAYE Figures" (Tqvzimrapaye): ZIMRA's PAYE and AIDS levy of one employee and month
// (returns/zimra/zimraamend.h), shown, changed and saved, a month without a row created by the
// save. Employees of the viewed year are browsed by grid, number, surname list, F3/F4 and the
// navigator; past either end the screen closes. Changes are asked about before any move to
// another employee, month or year and before leaving; a save marks pay not generated.
#include "returns/zimra/zimraamend.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvzimrapaye : public QDialog {
    Q_OBJECT
public:
    explicit Tqvzimrapaye(QWidget* parent = nullptr);

    void btnnextClick();
    void btnpriorClick();
    void saveifallowed();    // F9, the save buttons and picture; then the next employee
    void closescreen();      // Esc, Exit and its picture
    void cmbmonthExit();
    void edtscryearClick();
    void edtempnoExit();
    void dbgmasterCellClick(int row);
    void cmbsortChange();
    void dblpnameClick(int index);

    QString shownEmployee() const { return number_; }
    int shownMonth() const { return month_; }
    bool changed() const { return changed_; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormActivate();
    void fillEmployees();
    void showemployee(const QString& number);
    void loadmonth();
    void showrow();
    void showyear();
    void askandsave();
    bool saverow();
    void amountExit(QLineEdit* edit);
    void showTotals();
    void clearAmounts();
    void step(int direction);
    int monthLimit() const;

    QLineEdit *edtcompany, *edtcompanyname, *edtyear, *edtperiod, *edtpaydate, *edtscryear, *edtempno, *edtfirst, *edttinno,
        *edtidno;
    QLineEdit *edtzimusd, *edtuaids, *edtzimrausd, *edtzimzwg, *edtzaids, *edtzimrazwg, *edtsftusd, *edtsftzwg;
    QList<QLabel*> usdLabels_, zwgLabels_;
    QComboBox *cmbmonth, *cmbsort, *dblpname;
    QLabel* lblmonth;
    QTableWidget *dbgmaster, *dbgzimratax;
    QPushButton *btnnext, *btnprior, *btnupdate, *BitBtn1, *btnexit;
    QToolButton *imgupdate, *imgexit;
    QWidget* DBNav1;

    bool activated_ = false, closing_ = false, changed_ = false, loading_ = false;
    QStringList numbers_;
    QString number_;          // the employee shown
    int year_ = 0, month_ = 1;   // the row held in memory
    zimra::ZimraMonthFigures figures_;
    QString entered_;         // an amount box's text when it got the focus
    QString monthEntered_;
};

void installZimraPayeScreens();

inline const QString kInvalidMonth = QStringLiteral(" is an Invalid Month - Please reenter a valid one");

} // namespace qv
