#pragma once
// "Detailed Employee Takeon": one employee at a time on one page (names, identity, allocation with
// the pay-point, cost-centre and grade look-ups, pay with the minimum-wage switch and the
// supervisor password, automatic allowances and deductions, personal details and dates), the
// company's current employees in a grid and a name look-up, taking on new numbers, removal of
// employees without transactions, the take-on sheet and the links to the employee's other screens.
//
// The save and the removal are the engine's (employees/employeetakeon.h): every field is checked
// before anything is written, and the rows of one save or removal are kept together or not at all.
#include "employees/employeetakeon.h"

#include <QDialog>
#include <QHash>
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

// The same screen serves the three smaller take-on screens: Basic Masterfile ("Tqvmhmaster"), Farm
// Master ("Tqvmfmaster") and Employee Names ("Tqvmgmaster"). Which controls a screen has is a table
// (kPresence in the source); which fields its save writes is the engine's (takeOnWrites).
class Tqvmtmaster : public QDialog {
    Q_OBJECT
public:
    explicit Tqvmtmaster(QWidget* parent = nullptr, TakeOnVariant variant = TakeOnVariant::Complete);
    ~Tqvmtmaster() override;

    void FormActivate();
    void btnupdateClick();     // Save (F9)
    void btndeleteClick();     // remove the employee (F6)
    void btntakeonClick();     // "&Take On New Employee"
    void btnnextClick();       // F3
    void btnpriorClick();      // F4
    void btneditClick();       // edit mode on / off
    void btnexitClick();
    void printSheet(const QString& printmode);   // F5 "P", F10 "F"
    void openLink(const QString& which);         // "personal", "financial", ... by button name
    // Leaves the employee shown for the one with this number (grid, look-up).
    void showEmployeeNumber(const QString& number);

    void btnblankClick();      // "Print Blank Form (F8)" (Basic Masterfile, Employee Names)
    TakeOnVariant variant() const { return variant_; }
    // Whether this screen has the control (object name) at all.
    bool has(const QString& name) const;

    // State for the tests.
    QString shownNumber() const { return shownNumber_; }
    bool takingOn() const { return !employeeShown_; }
    bool editModeOn() const { return editOn_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildScreen();
    QLineEdit* addEdit(QWidget* box, const QString& name, const QString& caption, bool display = false);
    QComboBox* addCombo(QWidget* box, const QString& name, const QString& caption, const QStringList& items);
    QDateEdit* addPicker(QWidget* box, const QString& name, const QString& caption);
    QPushButton* addButton(QWidget* box, const QString& name, const QString& caption);
    QTableWidget* addGrid(const QString& name, const QStringList& heads);
    void wireHandlers();

    // lists and navigation
    void fillLists();
    void fillLookup(QTableWidget* grid, const QString& sql);
    // Steps to the next (Y) or previous employee; false when there is none (closeAtEnd: the screen closes).
    bool navigate(const QString& direction, bool closeAtEnd = true);
    void navigatorClick(const QString& which);
    void edtempnoExit();
    void edtnumberExit();
    void setButtons();
    void reactivate();          // after a linked screen or the sheet: tables, employee again

    // showing
    void clearToDefaults();
    void showEmployee();
    void showPicker(QDateEdit* picker, const QString& date);
    void showAutomatics();
    void setTypedAmountEdits();
    void showTerm(bool ended);

    // field behaviour
    void enterControl(QObject* w);
    void leaveControl(QObject* w);
    void doubleClick(QComboBox* box);
    bool filterKey(QObject* w, QKeyEvent* k);
    void showLookup(const QString& which);
    void hideLookups();
    void lookupClicked(const QString& which, int row);
    void amountExit(QLineEdit* ed);
    void recalc();
    void superpassExit();
    void minwageChanged();
    void pickerChanged(QDateEdit* picker);
    void termChanged(bool toggle, bool clicked);
    void idnoExit();

    // the variants' own controls
    void hideAbsent();
    void showAccountFields();
    void showBank(int bank, int branch);
    void bankClicked(int row);
    void branchClicked(int row);
    void showCategoryGrid();
    void catClicked(int row);
    void catExit();
    void baserateExit();
    void showBaseRate();
    void currentChanged();
    void showEndDate(const QString& end);

    // saving, removing, leaving
    TakeOnEntry entry() const;
    bool asktosave();           // true when the screen may go on
    bool saveNow(bool fromQuestion);
    void resetEditMode();       // the edit mode this screen switched on, off again
    void closedown();
    void markChanged(bool payData = false);

    QHash<QString, QLineEdit*> edits_;
    QHash<QString, QComboBox*> combos_;
    QHash<QString, QDateEdit*> pickers_;
    QHash<QString, QLabel*> labels_;
    QHash<QString, QPushButton*> buttons_;
    QHash<QDateEdit*, QString> held_;      // the date each picker holds ("" when none)
    QLineEdit* e(const char* name) const { return edits_.value(QLatin1String(name)); }
    QComboBox* cmb(const char* name) const { return combos_.value(QLatin1String(name)); }
    QDateEdit* dtp(const char* name) const { return pickers_.value(QLatin1String(name)); }
    QPushButton* btn(const char* name) const { return buttons_.value(QLatin1String(name)); }

    QTableWidget *dbgmaster = nullptr, *dbgidmaster = nullptr;
    QTableWidget *dbgppt = nullptr, *dbgcost = nullptr, *dbggrade = nullptr;
    QTableWidget *dbgbank = nullptr, *dbgbranch = nullptr, *dbgcat = nullptr;
    QComboBox* dblmidno = nullptr;
    QLabel* lblsortcode = nullptr;
    QComboBox* dblpname = nullptr;
    QWidget* DBNav1 = nullptr;
    QToolButton *imgupdate = nullptr, *imgdelete = nullptr, *imgexit = nullptr, *imgpreview = nullptr,
                *imgpdf = nullptr, *editpencil = nullptr;
    QLabel* lblanytrans = nullptr;

    TakeOnVariant variant_ = TakeOnVariant::Complete;
    int bank_ = 0, branch_ = 0;     // Farm Master: the bank and branch shown
    QString masterman_;             // ... the employee this one is paid through
    QString heldEnd_;               // the variants: the end date as read (kept by the save)
    QString shownNumber_;           // the employee on screen ("" while none)
    QString shownPpt_, shownIdno_;  // pay point and ID as shown
    bool idAccepted_ = true;
    bool employeeShown_ = true;     // "N" while a new number is being taken on
    bool newEmployee_ = false;      // a number accepted and not yet saved
    bool payDataChanged_ = false;
    bool superUnlocked_ = true;
    bool passwordPending_ = false;  // a changed amount waits for the supervisor password
    QString pendingName_, pendingText_;   // the amount edit waiting and the text typed into it
    QString acceptedSalary_, acceptedRate_;
    bool editOn_ = false;           // this screen switched edit mode on for the employee shown
    QString editNumber_;            // ... for this employee
    bool loading_ = false;
    bool closed_ = false;
    bool active_ = false;
    bool inQuestion_ = false;
};

// Registers "Tqvmtmaster" in the screen registry.
void installMtMasterScreen();

} // namespace qv
