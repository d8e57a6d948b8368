#pragma once
// "Loan Code Maintenance": the company's loan codes (QVDEDN 500-550) on the shared reference-table
// shape. New codes 501-550; 501 "Standard Loan" is made on opening and never deleted; a code that
// loans or totals name is not deleted either. The US$ setting is refused while it would move this
// year's amounts or while loans of the code have a balance.
#include "codes/loancodesave.h"
#include "screens/codes/refscreen.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvldedn : public RefScreen {
public:
    explicit Tqvldedn(QWidget* parent = nullptr);

protected:
    void openTables() override;
    void loadRow(Table& t) override;
    void clearRow(bool forNewKey) override;
    bool checkRow() override;
    void writeRow(Table& t) override;
    QString undeletable(const QString& key) const override;
    QStringList gridColumns(Table& t) const override;
    QWidget* firstField() const override;
    void fieldEntered(QLineEdit* edit) override;
    void fieldLeft(QLineEdit* edit) override;

private:
    LoanCodeRow fromScreen() const;
    QString usdRefusal(const QString& wanted) const;
    void usdChanged();

    QLineEdit *edtcompany, *edtcompanyname, *edtloancode, *edtdedn, *edtdesc, *edtshort;
    QComboBox *cmbltype, *cmbnstflag;
    QTableWidget* dbgdedn;
    QPushButton *btntakeon, *btnupdate, *btndelete, *btnexit;
    QString typeLetter_ = QStringLiteral("M");
    QString usdStored_ = QStringLiteral("N");
    QString entered_;            // the description or abbreviation as it was before it was emptied
    bool loan501Made_ = false;
};

} // namespace qv
