#pragma once
// "Pay Point Maintenance": the company's pay points (QVPPT; pay point 999, the company-totals row,
// never listed, taken on or saved) on the shared reference-table shape (refscreen.h): name,
// address, tax and social-security numbers, the pay-run switches, the US$ share of the salary,
// the pay frequency and, as the company's switches offer them, the pay point's own bank accounts
// and industry council. Items the switches hide keep their stored values. A save marks the
// period's pay as not generated, in the same transaction; a pay point still named by employees is
// not deleted.
#include "screens/codes/refscreen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

// The US$ percentage a pay point keeps: a value above 100 or not above 0 becomes 100.
double pptUsdPercent(double typed);
// "When Paid" as shown for a stored letter (empty: the company's `companyPaid`).
QString pptPaidText(const QString& letter, const QString& companyPaid);

class Tqvppt : public RefScreen {
public:
    explicit Tqvppt(QWidget* parent = nullptr);

protected:
    void openTables() override;
    void loadRow(Table& t) override;
    void clearRow(bool forNewKey) override;
    bool checkRow() override;
    void writeRow(Table& t) override;
    QString undeletable(const QString& key) const override;
    QStringList gridColumns(Table& t) const override;
    QWidget* firstField() const override;
    void onActivate() override;
    void afterShow() override;
    void fieldLeft(QLineEdit* edit) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void layoutItems();
    void chooseFor(int account, bool branch);
    void bankChosen(int row);
    void branchChosen(int row);
    void necChosen(int row);
    void showBankNames(int account);
    void backToList();

    QLineEdit *edtcompany, *edtcompanyname, *edtpaypoint, *edtppt, *edtdesc, *edtaddr1, *edtaddr2, *edtaddr3, *edttin,
        *edtpayeno, *edtnssa, *edtpcent, *edtbank1, *edtbname1, *edtbranch1, *edtbrname1, *edtacnt1, *edtbank2,
        *edtbname2, *edtbranch2, *edtbrname2, *edtacnt2, *edtnec, *edtndesc, *edtwcif;
    QComboBox *cmbsalwag, *cmbautocill, *cmbnetovertime, *cmbselectnst, *cmbnostra, *cmbpaidhere;
    QLabel *lblbank1, *lblbranch1, *lblacnt1, *lblbank2, *lblbranch2, *lblacnt2, *lblnec, *lblwcif, *lblnssa,
        *lblautocill, *lblpcent, *lblselectnst, *lblnetovertime, *lblpaidhere;
    QTableWidget *dbgppt, *dbgbank, *dbgbranch, *dbgnec;
    QPushButton *btntakeon, *btnupdate, *btndelete, *btnexit;
    int account_ = 1;           // the account whose bank or branch is being chosen
    int bank_[3] = {0, 0, 0};   // [1] main, [2] US$
    int branch_[3] = {0, 0, 0};
    QString nec_;
    double wcif_ = 0;
    double percent_ = 100;
    bool payMarked_ = false;   // the save being made has marked pay not generated
};

} // namespace qv
