#pragma once
// "Pay Point / Employee Range": chooses the first and last pay point of a run (kindletter "N" from,
// "Y" to, "C" from without an employee range) and, inside one pay point, the first and last
// employee ("A" from, "B" to). The choice goes to fromppt, toppt, fromppttext, toppttext,
// vars().firstemp / lastemp and firstempname / lastempname; closing filters QVPPT to the range.
#include "screens/reports/rangeframe.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvaprange : public RangeFrame {
    Q_OBJECT
public:
    explicit Tqvaprange(QWidget* parent = nullptr);

    void FormActivate() override;
    void dbgfromCellClick(int row);
    void dbgtoCellClick(int row);
    void dbgfrommasterCellClick(int row);
    void dbgtomasterCellClick(int row);
    void openFromEmployees();
    void openToEmployees();
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void savechoice();
    void restorechoice();
    void showemprange();
    void applypptrange();
    void showBoxes();
    void showEmployeeBoxes(bool shown);
    void openPptGrid(QTableWidget* g, const QString& caption, const QString& current);
    void openEmployeeGrid(QTableWidget* g, const QString& caption, const QString& current);
    void fillPpts(QTableWidget* g);
    void fillEmployees(QTableWidget* g);
    // After a pay point was picked: the employee range when one pay point is left, else close.
    void afterPptChoice(const QString& picked);
    bool employeeRangeAllowed() const;

    QLineEdit *edtfromppt, *edtfrompptdesc, *edttoppt, *edttopptdesc;
    QLineEdit *edtfrommanno, *edtfromname, *edttomanno, *edttoname;
    QLabel *lblfromppt, *lbltoppt, *lblfromemp, *lbltoemp, *lblselect;
    QTableWidget *dbgfrom, *dbgto, *dbgfrommaster, *dbgtomaster;
    QPushButton* btnexit;

    QString savedfromppt_, savedtoppt_, savedfromtext_, savedtotext_, savedfirstemp_, savedlastemp_;
    QString savedfirstname_, savedlastname_;
    bool rangeapplied_ = false;
};

} // namespace qv
