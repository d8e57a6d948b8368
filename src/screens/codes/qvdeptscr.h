#pragma once
// "Department Maintenance": the company's departments (QVDEPART), a number of up to six characters
// (letters allowed) and a description of 20, on the shared reference-table shape (refscreen.h).
// The central clearing department "One Ac" is never taken on here, and a department still named
// by a cost centre or an employee is not deleted.
#include "screens/codes/refscreen.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvdept : public RefScreen {
public:
    explicit Tqvdept(QWidget* parent = nullptr);

protected:
    void loadRow(Table& t) override;
    void clearRow(bool forNewKey) override;
    void writeRow(Table& t) override;
    QString undeletable(const QString& key) const override;
    QStringList gridColumns(Table& t) const override;
    QWidget* firstField() const override;

private:
    QLineEdit *edtcompany, *edtcompanyname, *edtdept, *edtacno, *edtdesc;
    QTableWidget* dbgdept;
    QPushButton *btnnew, *btnupdate, *btndelete, *btnexit;
};

} // namespace qv
