#pragma once
// "Leave Types": the company's leave types (QVLVETYPE; two-character codes kept as typed, so "le"
// is not "LE") on the shared reference-table shape (refscreen.h): description, maximum leave,
// leave allowance, year-end reset and accumulation. A new type's row is written as soon as its
// code is accepted. The normal leave type "LE", and types named by allowance codes or leave
// transactions, are not deleted.
#include "screens/codes/refscreen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvlvetype : public RefScreen {
public:
    explicit Tqvlvetype(QWidget* parent = nullptr);

protected:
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

private:
    void accumLeft();

    QLineEdit *edtcompany, *edtcompanyname, *edtleavetype, *edtlvetype, *edtdesc, *edtmax, *edtlveallow;
    QComboBox *cmbreset, *cmbaccum;
    QLabel* lblaccum;
    QListWidget* Memo1;
    QTableWidget* dbglvetype;
    QPushButton *btnnew, *btnupdate, *btndelete, *btnexit;
    long double allowance_ = 0;
};

} // namespace qv
