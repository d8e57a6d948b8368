#pragma once
// "NEC Maintenance": the industry councils (QVNEC, keyed by the council code alone: the table has
// no company column) with the rule by which the pay run works out each council's levy, on the
// shared reference-table shape (refscreen.h). The values the screen has no control for are kept
// as stored; a council still named by employees, pay points or companies is not deleted.
#include "codes/councilsave.h"
#include "screens/codes/refscreen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvnec : public RefScreen {
public:
    explicit Tqvnec(QWidget* parent = nullptr);

protected:
    QVariantList parentKey() const override { return {}; }
    void openTables() override;
    void closeTables() override;
    void loadRow(Table& t) override;
    void clearRow(bool forNewKey) override;
    bool checkRow() override;
    void writeRow(Table& t) override;
    void writeMain(const QString& key, bool pending) override;
    void rowSaved(const QString& key) override;
    QString undeletable(const QString& key) const override;
    void afterDelete() override;
    QStringList gridColumns(Table& t) const override;
    QWidget* firstField() const override;
    void onActivate() override;
    void fieldLeft(QLineEdit* edit) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool doubleClicked(QComboBox* box);   // a box's double-click step
    void showValues();
    void relayout();
    void fillCurrencyBox();
    CouncilValues fromScreen() const;

    QLineEdit *edtcompany, *edtcompanyname, *edtthisnec, *edtnec, *edtname, *edtphone, *edtcell, *edtwcif, *edtamt,
        *edtpercent, *edtcpercent, *edtmaxsalary, *edtmaxnec, *edtmaxusdnec, *edtmaxallowables, *edtcolallow,
        *edtcoladesc, *edtnecno, *edtaddr1, *edtaddr2, *edtaddr3;
    QComboBox *cmbfixed, *cmbcompnec, *cmbnssa, *cmbhardship, *cmbcola, *cmbnstflag, *cmbusenecmin;
    QTableWidget *dbgnec, *dbgallow;
    QLabel* Memo1;
    QPushButton *btnnew, *btnupdate, *btndelete, *btnexit;
    QHash<QWidget*, QLabel*> labels_;
    QHash<QLineEdit*, double*> amounts_;
    CouncilValues cur_;
    int inUse_ = 0;
    int busy_ = 0;
};

} // namespace qv
