#pragma once
// "Cost Centre Maintenance": the company's cost centres (QVCOST, the "zzzzzz" totals line never
// listed) on the shared reference-table shape (refscreen.h): name, department and pay point chosen
// from their lists, and, for companies that split labour costs (p7flag43 "W" or "D"), the split
// and task settings with the task quantity, amount, unit rate and the task allowance. A cost
// centre still named by an employee is not deleted.
#include "screens/codes/refscreen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

// The unit rate of a task: amount over quantity to four decimals, 0 when the quantity is not above 0.
long double costUnitRate(long double quantity, long double amount);

class Tqvcost : public RefScreen {
public:
    explicit Tqvcost(QWidget* parent = nullptr);

protected:
    void openTables() override;
    void closeTables() override;
    void loadRow(Table& t) override;
    void clearRow(bool forNewKey) override;
    bool checkRow() override;
    void writeRow(Table& t) override;
    QString undeletable(const QString& key) const override;
    QStringList gridColumns(Table& t) const override;
    QWidget* firstField() const override;
    void newKeyAccepted(const QString& key) override;
    void onActivate() override;
    void fieldEntered(QLineEdit* edit) override;
    void fieldLeft(QLineEdit* edit) override;

private:
    bool splitting() const;
    void layoutTask();
    void showAmounts();
    void showLookup(QTableWidget* grid);
    void fillLookups();
    void deptChosen(int row);
    void pptChosen(int row);
    void allowChosen(int row);
    QString pptName(const QString& ppt) const;

    QLineEdit *edtcompany, *edtcompanyname, *edtcentre, *edtcost, *edtdesc, *edtdept, *edtdeptdesc, *edtppt, *edtpdesc,
        *edttqty, *edttamt, *edttrate, *edtallow, *edtadesc;
    QComboBox *cmbnosplit, *cmbtask;
    QLabel *lbldept, *lblnosplit, *lbltask, *lbltqty, *lbltamt, *lbltrate, *lblallow;
    QTableWidget *dbgcost, *dbgdept, *dbgppt, *dbgallow;
    QPushButton *btntakeon, *btnupdate, *btndelete, *btnexit, *btnnext, *btnprior;
    long double quantity_ = 0, amount_ = 0;
    int allow_ = 0;
    QString unit_;
};

} // namespace qv
