#pragma once
// "Financial Details" / "Bank Account Details": how and where each employee's net pay is paid
// (pay methods, the main, US$ and alternative accounts, the net-pay recipient) and, in Financial
// mode, the tax indicator and overrides and the statutory and pay switches.
//
// Modes: reportno 1 with calledfrom "N" is Bank account mode (the tax and statutory boxes are
// hidden and written back as loaded); reportno 2 is Financial mode, from the menu (calledfrom "N")
// or for the one remembered employee (calledfrom "T", no list, the screen closes after a save).
// A save writes the employee's QVMASTER, QVMONEY and (for mobile money paid to the cell number)
// QVPERSONAL rows and the pay-generated flag in one transaction (employees/financialdetails.h).
#include "employees/financialdetails.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace qv {

class TextField;

class Tqvfinancial : public QDialog {
    Q_OBJECT
public:
    explicit Tqvfinancial(QWidget* parent = nullptr);

    void FormActivate();
    void BtnupdateClick();
    void btnnextClick();
    void btnpriorClick();
    void BitBtn2Click();
    void imgf1Click();
    void edtempnoExit();
    // A click in the employee-number box (menu modes): the save question, then the box emptied.
    void edtempnoClick();
    void dbgmasterCellClick(int row);
    void dbgidmasterCellClick(int row);
    void dblpnameClick(int index);
    // The navigator: "First", "Prior", "Next" or "Last".
    void DBNav1Click(const QString& which);
    void cmbcurrentClick();
    void cmbsortChange();

    // payment (account sets: 1 main, 2 US$, 3 alternative)
    // The own work of a box once the shared change or double-click handler has taken its text.
    void cmbpmethodChange();
    void cmbnstpmethodChange();
    void bankClick(int set);
    void branchClick(int set);
    void dbgbankCellClick(int row);
    void dbgbranchCellClick(int row);
    void accountExit();
    void cmbhasmasterExit();
    void edtmastermanEnter();
    void edtmastermanExit();
    void cmbenterExit();

    // tax and statutory options
    void cmbtaxindChange();
    void amountExit(QLineEdit* box, TextField& field);
    void yesNoSwitched(QComboBox* box);   // the own work of a Yes/No switch after the shared handler
    void edtnecEnter();
    void dbgnecCellClick(int row);
    void edtdeptEnter();
    void dbgdeptCellClick(int row);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override;

private:
    void buildForm();
    void wireBoxes();

    bool menuMode() const;
    bool bankMode() const;
    void fillEmployeeList();
    void showInList();                  // the employee in hand selected in the grids and the drop-down
    void showNumber(const QString& number);   // grid or drop-down pick: save question, then load
    bool refreshShown();                // multi-user: what other stations wrote, read afresh
    void loadCurrent();                 // the employee on which qvmastertbl stands
    bool relocate();                    // tables reopened and qvmastertbl on m1number again
    void loadPayment();
    void loadOptions();
    void layoutPayMethods();
    void layoutRecipient();
    void layoutOptions();
    void layoutOverrides();
    void showNssaOverride();
    void setBank(int set, int bank, int branch);
    bool acceptMaster(const QString& number);
    void clearBoxes();

    // Runs every check of Save; false (with the message shown) when the employee cannot be saved.
    bool saveChecks();
    // Checks, lock, one-transaction write; on success the employee is reloaded.
    bool saveEmployee();
    // The save question on leaving an employee: true when the screen may move on.
    bool leaveEmployee();
    void moveOn(const QString& direction);
    FinancialRecord collect() const;

    void setBox(QComboBox* box, const QString& text);
    void setBox(QLineEdit* box, const QString& text);
    void showText(QComboBox* box, const QString& text);   // shown, entry text kept
    void markChanged();                 // a pick from a grid changed the employee
    QString pmCode() const;
    QString nstPmCode() const;
    bool isYes(const QComboBox* box) const;
    void openPicker(QTableWidget* grid, int set);

    QLineEdit *edtcompany, *edtcompanyname, *edtempno, *edtfirst, *edtstart, *edtenddate;
    QLabel *lblfirst, *lblppt, *lblenddate;
    QComboBox *cmbcurrent, *cmbsort, *dblpname;
    QTableWidget *dbgmaster, *dbgidmaster;
    QWidget* DBNav1;

    QComboBox *cmbpmethod, *cmbatype, *cmbnstpmethod, *cmbwhichacnt;
    QLineEdit *edtbank, *edtbname, *edtbranch, *edtbrname, *edtacno;
    QLabel *lblsortcode, *lblacno, *lblbank, *lblbranch, *lblatype;
    QLineEdit *edtnstbank, *edtnstbname, *edtnstbranch, *edtnstbrname, *edtnstacnt;
    QLabel *lblnstpmethod, *lblnstbank, *lblnstbranch, *lblnstacnt, *lblnstsortcode, *lblwhichacnt;
    QLineEdit *edtaltbank, *edtaltbnkdesc, *edtaltbranch, *edtaltbrdesc, *edtaltacnt;
    QLabel *lblaltbank, *lblaltbranch, *lblaltacnt, *lblaltsortcode;
    QComboBox *cmbhasmaster, *cmbenter;
    QLineEdit *edtmasterman, *edtmastername, *edtpayeefirst, *edtpayeeid, *edtnonempcell, *edtmacno;
    QLabel *lblhasmaster, *lblmasterman, *lblpayeefirst, *lblpayeeid, *lblnonempcell, *lblmacno, *lblenter;
    QTableWidget *dbgbank, *dbgbranch;

    QComboBox *cmbtaxind, *cmbotherjob, *cmbnssafl, *cmbpenfl, *cmbpension1, *cmbpension2, *cmbunionfl, *cmbwhichunion;
    QComboBox *cmbdeductfun, *cmbpaynec, *cmbminwage, *cmbblind, *cmbdisabled, *cmbearly, *cmbfinalday;
    QLineEdit *edttaxamt, *edtnsttaxamt, *edtzwgadjust, *edtusdadjust, *edttempnssa, *edtpenpcent;
    QLineEdit *edtnec, *edtndesc, *edtdept, *edtddesc;
    QLabel *lbltaxind, *lbltaxamt, *lblnsttaxamt, *lblotherjob, *lblchgotherjob, *lblnssafl, *lblautonssa;
    QLabel *lblpenfl, *lblpension1, *lblpension2, *lblpenpcent, *lblautopension, *lblunionfl, *lblwhichunion;
    QLabel *lblautounion, *lbldeductfun, *lblautofun, *lblpaynec, *lblnec, *lblautonec, *lblblind, *lbldisabled;
    QLabel *lblearly, *lblfinalday, *lbldept, *lblstart;
    QTableWidget *dbgnec, *dbgdept;

    QPushButton *btnupdate, *btnnext, *btnprior, *btnexit, *imgf1;
    QPlainTextEdit* Memo1;

    FinancialRecord loaded_;            // the record as loaded (what a save starts from)
    QString kind_ = QStringLiteral("N");     // recipient: "N" this employee, "Y" another, "E" non-employee
    QString enterflag_ = QStringLiteral("N");
    int set_ = 1;                       // account set of the open bank or branch picker
    bool haveEmployee_ = false;
    bool shownOnce_ = false;            // an employee has been shown since the screen opened
    bool activated_ = false;
    bool closing_ = false;
    bool loading_ = false;
};

// Registers "Tqvfinancial" in the screen registry.
void installFinancialScreen();

} // namespace qv
