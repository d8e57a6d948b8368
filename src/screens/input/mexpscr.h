#pragma once
// "Medical Expenses" (Tqvmexp): an employee's medical expenses of the viewed tax year, each with
// its pay period, date, reference, society, amount and currency. The save and the delete are the
// functions of input/mexp.h, each one run with the pay-generated flag.
//
// List mode from the main menu (employee grid, name box, sort box, F3/F4; past either end it
// closes); single mode from an employee screen (calledfrom "T"). Under enquiry access the add
// button and the delete picture are hidden and F9/F6 do nothing.
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QDateEdit;
class QToolButton;

namespace qv {

class Tqvmexp : public QDialog {
    Q_OBJECT
public:
    explicit Tqvmexp(QWidget* parent = nullptr);

    bool saveClick();
    bool deleteClick();
    void btnaddClick();
    void btnnextClick();
    void btnpriorClick();
    void dbgmedexpCellClick(int row);
    bool singleMode() const { return single_; }
    QString shownEmployee() const { return shown_; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void buildScreen();
    void FormActivate();
    void fillEmployees();
    void showemployee(const QString& number);
    void fillExpenses();
    void showexpense(int row);
    void clearexpense();
    bool askchanges();
    void step(int direction);
    void closeScreen();

    QLineEdit *edtcompany = nullptr, *edttaxyear = nullptr, *edtperiod = nullptr, *edtpaydate = nullptr, *edtscryear = nullptr;
    QLineEdit *edtempno = nullptr, *edtfirst = nullptr, *edtrefer = nullptr, *edtamt = nullptr, *edtmedaid = nullptr, *edtmname = nullptr;
    QComboBox *dblpname = nullptr, *cmbsort = nullptr, *cmbperiod = nullptr, *cmbcurr = nullptr;
    QDateEdit* dtpdate = nullptr;
    QTableWidget *dbgmaster = nullptr, *dbgmedexp = nullptr, *dbgmedaid = nullptr;
    QPushButton *btnadd = nullptr, *btnupdate = nullptr, *btnnext = nullptr, *btnprior = nullptr;
    QToolButton *imgupdate = nullptr, *imgdelete = nullptr, *imgexit = nullptr;

    bool activated_ = false, single_ = false, enquiry_ = false, loading_ = false, changed_ = false;
    QString shown_, lastmedaid_ = QStringLiteral("CIM");
    QStringList employees_;
    struct Key {
        int period = 0;
        QString date, refer;
    };
    QList<Key> keys_;
    int shownRow_ = -1;
};

void installMedicalExpensesScreen();

} // namespace qv
