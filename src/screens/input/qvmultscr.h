#pragma once
// Tqvmult "Multiple Cost Centre Entry": an employee's time of the period split across cost
// centres, one row per cost centre (normal time and up to seven overtime columns, each valued).
// Captured employee by employee (or cost centre by cost centre); F9 saves the row, F6 deletes the
// row under the rows grid's cursor, F7 recreates the company's rows from the masters, the delete
// image empties them, F3/F4 step through the employees. The writes are those of input/multcost.h.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "input/multcost.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvmult : public QDialog {
public:
    explicit Tqvmult(QWidget* parent = nullptr);

    bool btnupdateClick();        // Save (F9)
    bool btndeleteClick();        // F6: the row under the rows grid's cursor
    bool imgdeleteClick();        // empty the company's rows
    bool btncreateClick();        // F7: recreate
    void btnnextClick();
    void btnpriorClick();
    void dbgcostCellClick(int row);
    void dbgmultCellClick(int row);
    void chooseEmployee(const QString& number);   // as a pick from the list (the save question first)

    QString shownEmployee() const { return shown_; }
    QString currentCost() const { return cost_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void loadStaff();
    void showemployee(const QString& number);
    void showRow(const MultRow* row);
    void clearRow();
    void value();
    void showValues();
    void showTotals();
    bool takeCost(const QString& code);
    void quantityExit(int k);
    void leaveFocusedBox();
    bool save(bool fromPrompt);
    void askchanges();
    void step(int direction);
    void afterSave();
    bool byCost() const;

    QLineEdit *edtcompany, *edtpaydate, *edtempno, *edtname, *edtfirst, *edtcost, *edtcostdesc, *edtrate, *edtsalary;
    std::array<QLineEdit*, kMultColumns> edtqty{}, edtamt{}, edttotal{};
    std::array<QLabel*, kMultColumns> lblcol{};
    QLabel *lblrate, *lblotunits, *lbltotunits;
    QComboBox *dblpname, *cmbsort, *cmbcostorder, *cmbauto;
    QTableWidget *dbgpmaster, *dbgcost, *dbgmult;
    QPushButton *btnupdate, *btndelete, *btncreate, *btnnext, *btnprior, *btnexit;
    QToolButton *imgupdate, *imgdelete, *imgexit;

    struct Person {
        QString number, ppt, first, surname;
    };
    QList<Person> staff_;
    QStringList costs_;
    MultColumns cols_;
    MultUnits units_;
    MultEmployee emp_;
    std::vector<MultRow> rows_;
    MultFigures qty_{}, amt_{}, totals_{};
    QString shown_, cost_;
    double rate_ = 0, salary_ = 0;
    bool activated_ = false, changed_ = false, loading_ = false, prompting_ = false;
};

} // namespace qv
