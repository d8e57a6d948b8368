#pragma once
// The main menu Tqvmenu: the menu bar built from the item table (menuitems.h), the status area,
// the adaptation of the items to the company's switches and the operator's access, and the one
// frame that every item runs: its checks, its use count, its request variables, then its screen
// from the screen registry (screenregistry.h), shown modally with the menu hidden. The panels
// (reminder lines, the operator's contact details, the maker's contacts) and the backup and exit
// buttons call the menu's services (menuversion.h); the screen keeps only their widgets.
#include "app/menuitems.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>

class QAction;
class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;

namespace qv {

// The routines of the menu that other parts of the program provide (backup, restore, version
// check, log after a pay run ...). Each default tells the operator that the option is not
// available yet, or does nothing where the menu only offers it; the owners install theirs.
// They belong to the company session (a new session starts with the defaults).
struct MenuHooks {
    MenuHooks();
    std::function<void()> readParameters;       // a30parameters
    std::function<void()> readPayState;         // a69rdsalgen
    std::function<void()> readCalendar;         // a139checkdate
    std::function<void()> currencyCaption;      // a54currentcurrency
    std::function<void()> b01version;           // the database version check (upgrade chain), run by the version button
    std::function<void()> backupDatabase;       // BackupDatabase
    std::function<void()> backupReminder;       // the backup reminder of the activation
    std::function<void()> logRunBackup;         // LogRunBackup
    std::function<void()> restoreDatabase;      // RestoreDatabase (reportno 1 or 2 set)
    std::function<void()> openLoanCorrection;   // OpenLoanCorrection
    std::function<void()> loadRates;            // f170latestrates
    std::function<void()> adjustmentFix;        // RunAdjustmentFix
    std::function<void()> reloadCompany;        // a01rdcompandparam
    std::function<bool()> anyUserLayouts;       // h02anyreports
    std::function<void()> makeIdIndex;          // d41makeidtbl
    std::function<void()> afterRestore;         // the start screen's Show action
    std::function<QString()> databaseUserName;  // the data module's UserName
};
MenuHooks& menuHooks();

// ---- checks and the use count, without a window ----
bool menuAnyStaff();          // a84anystaff: the company has employees (the totals row 99999 is none)
bool menuAnyCurrentStaff();   // a83anycurrstaff: employees that are neither absent nor terminated
bool menuAnyArchive();        // a112anyarchive: archived employees exist (archivefound)
bool menuAnyPeriodTransactions();   // CheckPeriodTransactions: history rows of the current period
// CountOptionUse: one use of ctx().optionno in the month of `today` (QVUSAGE).
void menuCountOptionUse(const QDate& today = QDate::currentDate());

// The message that refuses a changing item under enquiry access.

class Tqvmenu : public QDialog {
    Q_OBJECT
public:
    explicit Tqvmenu(QWidget* parent = nullptr);
    ~Tqvmenu() override;

    // The action of an item by its object name, or by its caption path ("Pay Run|Pay Generation",
    // accelerators and case ignored); nullptr when there is none.
    QAction* item(const QString& nameOrPath) const;
    // A submenu (or menu of the bar) by its caption path; nullptr when there is none.
    QMenu* menu(const QString& captionPath) const;
    // Is the item reachable: it and every menu above it visible.
    bool reachable(const QString& nameOrPath) const;
    // Runs the item as a click would.
    void click(const QString& nameOrPath);

    // The menu's modal run. The menu hides itself while an item's screen runs (BeginItem), which
    // would end QDialog::exec()'s run and with it the program; this run ends only when the menu
    // is done with (Exit, Esc, the window closed, a restore).
    int exec() override;
    void done(int r) override;

    // ---- shared routines of the menu ----
    void FormActivate();
    void AdaptMenu();
    void BeginItem(QAction* sender);
    void EndItem();
    void CountOptionUse();
    void CheckCurrentPayRun();
    void CheckStartOfPay();
    void ReloadCompany();
    void RunAdjustmentFix();
    void ResetEndYear();
    // The backup asked for by the operator or by an item (the backup screen, the menu hidden).
    void BackupDatabase();
    // Closes the menu; the start screen then ends the program.
    void ExitProgram();
    // The reminder panel: opened with its four lines and the last pay run's rate and times.
    void ShowReminder();
    // The maker contact panel: filled, then closed.
    void LoadMakerContacts();
    // Opens the maker contact panel when contactsclosed is "Y", else closes it.
    void ToggleMakerContacts();

    QLabel* lblcheck = nullptr;
    QLabel* lblwait = nullptr;
    QLineEdit* edttable = nullptr;
    QPushButton* btnbackup = nullptr;
    QPushButton* btnexit = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenuBar();
    void buildStatusArea();
    void buildReminderPanel();
    void buildContactPanel();
    // The handlers of the buttons and boxes.
    void btnexitClick();
    void btnbackupClick();
    void btnmemoClick();
    void btnupdateClick();
    void reminderSwitch(const QString& letter);   // cmbmemo changed or double-clicked
    void btnupdatenameClick();
    // The shared behaviour of the operator's contact edits: the text on entry, the focus colour,
    // and the update button once a text changed.
    void contactEntered(QLineEdit* e);
    void contactLeft(QLineEdit* e);
    void runItem(const MenuItemDef& def, QAction* action);
    // The steps of an item's row; false when a check stopped it.
    bool runSteps(const MenuItemDef& def, QStringList& afterCreate);
    bool setRequest(const QString& assignment);
    // Creates the screen, sets the after-creation values, shows it modally and frees it.
    // False when the screen is not part of this build (the fixed message is shown).
    bool showScreen(const QString& screenName, QAction* sender, bool beginItem, unsigned flags,
                    const QStringList& afterCreate = {}, const std::function<void(QDialog*)>& prepare = {});
    void special(const MenuItemDef& def, QAction* action);
    void payGeneration(QAction* a, int variant);
    void payUpdate(QAction* a);
    void setVisibleItem(const QString& path, bool visible);
    void setCaption(const QString& path, const QString& caption);
    QAction* findPath(const QString& path) const;

    QMenuBar* bar_ = nullptr;
    QHash<QString, QAction*> byName_;
    QHash<QString, QAction*> byPath_;        // menuKey of the caption path -> item or submenu action
    QHash<QString, QMenu*> menus_;           // menuKey -> menu
    QHash<QAction*, const MenuItemDef*> defs_;
    bool exportAmtsGone_ = false;
    bool seldomGone_ = false;
    bool reminderAsked_ = false;              // the backup reminder of this log-on has been asked
    bool screenRan_ = false;                  // an item's screen has run since the last activation
    QEventLoop* loop_ = nullptr;              // the menu's modal run (exec)
    bool doneWith_ = false;                   // done() since exec() began
    QHash<QLineEdit*, QString> entryText_;    // contact edit -> its text when it was entered
    QHash<QMenu*, QAction*> headingParents_;  // menu holding a heading with an action -> that heading

    QLabel* lblvnumber = nullptr;
    QLabel* lblversion = nullptr;
    QLabel* lbldbver = nullptr;
    QLabel* lblver = nullptr;
    QLineEdit* edtfolder = nullptr;
    QLineEdit* edtcompany = nullptr;
    QLineEdit* edtcompanyname = nullptr;
    QLabel* lbltaxyear = nullptr;
    QLabel* lblpaydate = nullptr;
    QLabel* lblcurrency = nullptr;
    QLabel* lblpaid = nullptr;
    QLabel* lblleave = nullptr;
    QLabel* imgphoto = nullptr;
    QLineEdit* edtoperator = nullptr;
    QLineEdit* edtcell = nullptr;
    QLineEdit* edtemail = nullptr;
    QPushButton* btnupdatename = nullptr;
    QLabel* lbldatabase = nullptr;
    QLabel* lbltable = nullptr;
    QLineEdit* edtname = nullptr;
    QPushButton* butversion = nullptr;
    QPushButton* btncleareditmode = nullptr;
    QPushButton* btnselect = nullptr;
    QPushButton* btnsendbackup = nullptr;
    QPushButton* btnsendemail = nullptr;
    QPushButton* btnzimra = nullptr;
    QPushButton* btntinno = nullptr;
    QToolButton* imgexit = nullptr;
    // The reminder panel.
    QLineEdit* edtmemo[4] = {nullptr, nullptr, nullptr, nullptr};
    QPushButton* btnmemo = nullptr;
    QPushButton* btnupdate = nullptr;
    QComboBox* cmbmemo = nullptr;
    QLabel* lblmemo = nullptr;
    QLabel* lblcrossrate = nullptr;
    QLabel* lblstartgen = nullptr;
    QLabel* lbllastversion = nullptr;
    // The maker contact panel.
    QPushButton* btncontact = nullptr;
    QWidget* pnlcontacts = nullptr;
    QList<QWidget*> contactFields_;   // its labels and edits
};

} // namespace qv
