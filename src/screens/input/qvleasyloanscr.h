#pragma once
// "Loan Capture" (Tqvleasyloan): an employee's loans. The operator picks an employee, calls up one of
// his loans by number (or from the loan grid), changes it, takes on a new loan, deletes a loan
// without transactions, previews or writes the loan's statement as PDF, and sees the loan's
// transactions and the interest memo.
//
// List mode (from the main menu, calledfrom not "T"): the employee grid (current staff, or all
// staff), Next / Prior (F3 / F4; stepping past either end closes the screen), F6 deletes the shown
// loan and F2 every loan of the company. Single-employee mode (calledfrom "T", the monetary
// details' "&Loans"): the remembered employee only; F2, F3, F4 and F6 do nothing.
//
// The writes are the functions of input/loancapture.h: each is one transaction with the
// pay-generated flag, refused with enquiry-only access.
#include "input/loancapture.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvleasyloan : public QDialog {
public:
    explicit Tqvleasyloan(QWidget* parent = nullptr);

    // The actions the buttons and keys call.
    void btnupdateClick();
    void btntakeonClick();
    void btndeleteClick();
    void deleteAllClick();
    void btnnextClick();
    void btnpriorClick();
    void printloan(const QString& printmode);
    void btninterestClick();
    void btnexitClick();

    // The output file name of the PDF statement.
    QString pdfFileName() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void FormCreate();
    void fillEmployees();
    void showEmployee(const QString& number);
    void showloan(const QString& loanno);
    void newloandefaults();
    void fillLoanGrid();
    void fillTransactions();
    void edtloannoExit();
    void edtnewloanExit();
    void edtamtExit();
    void pickCode(int row);
    void step(int by);
    bool askSave();   // the pending-changes question; false when a Yes save was refused
    void markChanged() { if (!loading_) changed_ = true; }
    LoanDetails shownLoan() const;

    QLineEdit *edtcompany, *edtcompanyname, *edtyear, *edtperiod, *edtpaydate;
    QLineEdit *edtempno, *edtname, *edtfirst;
    QLabel* lblppt;
    QTableWidget* dbgmaster;
    QComboBox* cmbcurrent;
    QPushButton *btnnext, *btnprior;
    QLineEdit *edtloanno, *edtnewloan, *edtloancode, *edtlndesc, *edtpcent, *edtamt, *edtrepay, *edtbal, *edtrefer, *edtcomment;
    QLabel* lblpcent;
    QDateEdit* dtpdate;
    QTableWidget *dbgloan, *dbglntran, *dbgloancode;
    QPushButton *btnupdate, *btntakeon, *btninterest, *btnpreview, *btnpdf, *btndelete, *btnexit;
    QLineEdit *edtfilename, *edtpfolder;
    QPlainTextEdit* Memo1;
    QLabel* lblpreview;

    bool started_ = false;
    bool oneEmployee_ = false;
    bool loading_ = false;
    bool changed_ = false;
    bool existing_ = false;   // an existing loan is shown
    QString number_;
    QStringList employees_;
    double origAmt_ = 0, origBal_ = 0;
    int code_ = 501;
    QString type_ = QStringLiteral("M");
    QString amtEntry_;
};

} // namespace qv
