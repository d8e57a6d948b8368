#pragma once
// "Bank Branch Maintenance": the branches (QVBRANCH) of each of the company's banks, on the shared
// reference-table shape (refscreen.h). A bank is chosen in the bank grid; its branches 1 to 80
// are listed, shown and edited: name, sort code (held with exactly the bank's sort-code length),
// sender ID, the company's account at the branch and the branch's own number.
#include "screens/codes/refscreen.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

// The sort-code length of a bank: its stored one, or 5 for bank 3 and 7 for every other bank.
int bankSortLength(const QString& stored, int bank);
// A typed sort code held with `length` digits: blanks removed, zeros put in front. `tooLong` is
// set (and the code given back without its blanks) when it has more characters than that.
QString normalisedSortCode(const QString& typed, int length, bool* tooLong = nullptr);
// The message refusing a sort code longer than the bank's length.
QString sortCodeTooLongText(int length);

class Tqvbranch : public RefScreen {
public:
    explicit Tqvbranch(QWidget* parent = nullptr);
    // Makes bank `bank` current (the bank grid's click): the save question, then its first branch.
    bool chooseBank(int bank);
    int bank() const { return bank_; }

protected:
    QVariantList parentKey() const override;
    void openTables() override;
    void closeTables() override;
    void loadRow(Table& t) override;
    void clearRow(bool forNewKey) override;
    bool checkRow() override;
    void writeRow(Table& t) override;
    QStringList gridColumns(Table& t) const override;
    QWidget* firstField() const override;
    void newKeyAccepted(const QString& key) override;
    void afterDelete() override;
    void onActivate() override;
    void fieldLeft(QLineEdit* edit) override;

private:
    void setBank(int bank);
    void fillBanks();
    bool normaliseSortCode(bool markChange);

    QLineEdit *edtcompany, *edtcompanyname, *edtbank, *edtbankdesc, *edtbankno, *edtbrnch, *edtbranch, *edtdesc,
        *edtsortcode, *edtsendid, *edtacnt, *edtbranchno;
    QTableWidget *dbgbank, *dbgbranch;
    QPushButton *btntakeon, *btnupdate, *btnexit;
    int bank_ = 0;
    int sortLength_ = 7;
};

} // namespace qv
