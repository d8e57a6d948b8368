#pragma once
// "Account Number Maintenance" (Tqvcostacnt): the general-ledger account of each department (or of
// all departments, "One Ac"), record type and payroll code that the journals post to
// (exports/accountnumbers.h); F9 saves, F6 deletes the account shown, F11 deletes every account of
// the company, F5 previews the list "Accounts by Department" and F8 writes it as a spreadsheet.
#include <QChar>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvcostacnt : public QDialog {
    Q_OBJECT
public:
    explicit Tqvcostacnt(QWidget* parent = nullptr);

    void btnupdateClick();
    void btndeleteClick();
    void btndeleteallClick();
    void btnpreviewClick();
    void btnexcelClick();
    void btnexitClick();
    void cmbadChange();

    QString spreadsheetPath() const;
    QString department() const { return dept_; }
    QChar letter() const { return letter_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void loadDepartments();
    void showDepartment(const QString& dept);
    void loadAccounts();
    void showAccountRow(int row);
    void showStartCode();
    void loadCodeGrid(QTableWidget* grid, const QString& sql);
    bool deptTyped();
    QString codeDescription(QChar letter, int code) const;

    QLineEdit *edtdept, *edtname, *edtcode, *edtdesc, *edtacno, *edtcompany, *edtcompanyname;
    QComboBox *cmbad, *cmball;
    QLabel *lblcode, *lblall;
    QTableWidget *dbgdepart, *dbgallow, *dbgdedn, *dbgdcomp, *dbgaacnt;
    QPushButton *btnupdate, *btndelete, *btndeleteall, *btnpreview, *btnexcel, *btnexit;
    QString dept_, deptOnEntry_, codeOnEntry_, acnoOnEntry_;
    QChar letter_ = QLatin1Char('G');
    bool changed_ = false;   // recchanged
};

void installAccountNumberScreen();

} // namespace qv
