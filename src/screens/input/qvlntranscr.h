#pragma once
// "Loan Journals" (Tqvlntran): journals and extra loans against an employee's existing loans. A
// journal or extra loan is keyed by its loan, date and type: saving the same date and type again
// changes it. Repayments and interest are shown but cannot be changed ("Transaction cannot be
// amended"). After a save the loan's balance is worked out again from its transactions.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvlntran : public QDialog {
public:
    explicit Tqvlntran(QWidget* parent = nullptr);
    void btnupdateClick();
    void btnaddClick();
    void btnnextClick();
    void btnpriorClick();
    void btnpreviewClick();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void FormCreate();
    void showEmployee(const QString& number);
    void showloan(const QString& loanno);
    void defaults();
    void findtransaction();
    void showTransaction(int row);
    bool cmbtypeExit();
    void edtamtExit();
    void step(int by);
    bool askSave();

    QLineEdit *edtcompany, *edtcompanyname, *edtyear, *edtperiod, *edtpaydate, *edtscryear;
    QLineEdit *edtempno, *edtname, *edtloanno, *edtamt, *edtrefer, *edtcomment, *edtbal;
    QDateEdit* dtpdate;
    QComboBox* cmbtype;
    QTableWidget *dbgpmaster, *dbgloan, *dbglntran;
    QPushButton *btnupdate, *btnadd, *btnpreview, *btnnext, *btnprior, *btnexit;
    bool started_ = false, loading_ = false, changed_ = false;
    QString number_;
    QStringList employees_;
    double prevAmt_ = 0, interest_ = 0;
    int taxyear_ = 0;
    QString balanceMode_ = QStringLiteral("Y");
};

} // namespace qv
