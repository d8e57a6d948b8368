#pragma once
// "Employee Medical Aid Contributions" (Tqvmedical): per employee, whether medical aid is deducted
// from the salary and whether the deduction follows the medical-aid tables, the society and
// scheme, the membership number, who is covered and the dates of joining and leaving the scheme.
// With the tables in use it shows the monthly contributions of the employee and of the company
// worked out from the scheme's rates (shown only; the pay run works them out again).
//
// Walk mode (calledfrom not "T", from the main menu): the current employees with Next, Prior, the
// employee grid and its navigator, the name look-up and the sort box. One-employee mode (calledfrom "T", from a
// sub-record opener): the remembered employee only; Save closes the screen.
//
// A save writes the master row, the dates row and the pay-generated flag in one transaction: all
// of it or nothing. The save question (Next, Prior, a grid pick, closing) runs every check Save
// runs; when the save is refused or fails the screen stays on the employee with the edits shown.
//
// The set-up (company context, tables, the employee shown) runs when the screen opens. The screen
// opens no other form, so it never runs again while the screen is up: the screen becoming active
// again (after a message box, or another window) keeps the employee and any edits not yet saved.
#include "employees/personaldetails.h"
#include "screens/employees/employeescreentexts.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace qv {

class TextField;

// ---- the rules of the screen ----

// Who is covered and the scheme's monthly rates (QVMSCHEME M6SELF .. M6CDEPS).
struct MedicalCover {
    bool self = false;
    bool spouse = false;
    int kids = 0;        // children on the medical aid (M1MKIDS)
    int notcovered = 0;  // children not covered by the company (M1MNKIDS)
    int deps = 0;        // other dependants (M1DEPS)
};
struct SchemeRates {
    double self = 0, spouse = 0, kids = 0, deps = 0;        // employee
    double cself = 0, cspouse = 0, ckids = 0, cdeps = 0;    // company
};
// Employee and company amounts, each rounded to four decimals. A child not covered by the company
// costs the employee both child rates.
struct MedicalContributions {
    long double self = 0, spouse = 0, kids = 0, deps = 0, notcovered = 0, total = 0;
    long double cself = 0, cspouse = 0, ckids = 0, cdeps = 0, ctotal = 0;
};
MedicalContributions medicalContributions(const MedicalCover& cover, const SchemeRates& rates);

// M1PAYMEDAID shown in the two combos: "Y" Yes/Yes, "N" No/No, any other code Yes/No.
struct PayMedaidTexts {
    QString deduct;   // "Deduct Medical Aid from Salary"
    QString tables;   // "Use Medical Aid Tables"
};
PayMedaidTexts payMedaidTexts(const QString& code);
// The code the two combos store: "N" unless the deduction reads "Yes"; then "Y" with the tables,
// else "A".
QString payMedaidCode(const QString& deduct, const QString& tables);

// A count box's text read as a whole number of people: empty is 0. The message when it is not a
// whole number or is negative; empty when the count is good.
QString medicalCountMessage(const QString& text, int& value);
inline const QString kNegativeCount = QStringLiteral("The number of children or dependants cannot be less than 0");

inline const QString kEnterMedicalScheme = QStringLiteral("Please enter a Medical Scheme");
inline const QString kEnterMedicalAid = QStringLiteral("Please enter a Medical Aid");
inline const QString kNoSchemesForThisAid = QStringLiteral("No Schemes for this Medical Aid ");
// kNonNumericField is the one of employees/personaldetails.h; the save question is the one the
// employee screens share.
using empscr::kSaveQuestion;

// ---- the screen ----

class Tqvmedical : public QDialog {
    Q_OBJECT
public:
    explicit Tqvmedical(QWidget* parent = nullptr);

    // Save (F9, the update image). True when the employee was written (or there was none).
    bool BitBtn1Click();
    void BitBtn2Click();        // Exit
    void btnnextClick();
    void btnpriorClick();
    void dbgmasterCellClick(int row);
    void dbgmedaidCellClick(int row);
    void dbgschemeCellClick(int row);
    void edtempnoExit();
    // Walk mode: a click in the employee-number box asks the save question, then empties the box.
    void edtempnoClick();
    // The navigator: "First", "Prior", "Next" or "Last" (the save question first).
    void DBNav1Click(const QString& which);

    // The save question; false when the operator's move must not go on (a save was refused or
    // failed: the edits stay on the screen).
    bool savePrompt();
    bool isOneEmployee() const { return oneEmployee_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void buildScreen();
    void FormActivate();
    // Reads and shows the employee on which QVMASTER stands.
    void showEmployee();
    // Multi-user use: what other stations wrote, read afresh (false: the employee is gone).
    bool refreshShown();
    void clearEmployee();
    void applyCombos();
    void recordVisibility();
    void detailsBlock();
    void workContributions();
    void locateEmployeeScheme();
    void fillSocieties();
    void fillSchemes();
    void fillEmployees();
    bool saveEmployee(bool thenLeave);
    bool writeEmployee();
    void loadDates();
    bool checkCounts();
    bool locateCurrent();
    void markChanged();
    void move(bool next);
    bool closeScreen();
    void setCombo(QComboBox* box, const QString& text);
    void setDate(QDateEdit* picker, const QString& date);
    QString dateText(const QDateEdit* picker) const;
    void countExit(QLineEdit* edit, int& value, TextField& field);

    QLineEdit *edtcompany, *edtcompanyname, *edtempno, *edtfirst;
    QLabel *lblfirst, *lblusemedaid, *lblrecord, *lblenddate, *lblstopdate;
    QComboBox *cmbpaymedaid, *cmbusemedaid, *cmbrecord, *cmbself, *cmbwife, *cmbstopmed, *cmbsort, *dblpname;
    QLineEdit *edtmedaid, *edtmdesc, *edtscheme, *edtdesc, *Edtmedaidno, *edtstart, *edtenddate;
    QDateEdit *dtpjoinmed, *dtpstopmed;
    QLineEdit *edtmkids, *edtmnkids, *edtdeps;
    QLineEdit *edtself, *edtspouse, *edtkids, *edtdepends, *edtmnkidsamt, *edttotal;
    QLineEdit *edtcself, *edtcspouse, *edtckids, *edtcdepends, *edtctotal;
    QTableWidget *dbgmaster, *dbgmedaid, *dbgscheme;
    QWidget* DBNav1;
    QPushButton *btnupdate, *btnexit, *btnnext, *btnprior;
    QToolButton *imgupdate, *imgexit;
    QWidget *detailsPanel, *contribPanel;

    bool oneEmployee_ = false;
    bool activated_ = false;
    bool loading_ = false;
    bool closing_ = false;
    bool employeeShown_ = false;
    bool recordShown_ = true;   // "Y" from activation until the first employee has been shown
    QString shownNumber_;
    QString paymedaid_ = QStringLiteral("N");
    QString mednst_;
    MedicalCover cover_;
    SchemeRates rates_;
};

// Registers "Tqvmedical" in the screen registry.
void installMedicalScreen();

} // namespace qv
