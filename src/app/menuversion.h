#pragma once
// Services of the main menu outside its item frame: the database version check that start-up runs
// through the menu, the program's version resource, the backup with its reminder and the exit, the
// reminder lines, the operator's contact details and the maker contact panel's content.
// The menu (qvmenuscr) owns the widgets and calls these; they work on the company context and the
// data module only, so that start-up and tests can call them without a menu window.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace qv {

// ---- version check ----
// The text shown while the check runs and the result line; the menu points it at lbldbver, the
// start screen at its own lbldbver. Empty: nothing shown.
using StatusText = std::function<void(const QString&)>;

// The database version check of the open company database (dbcheckmode "N": from the stored
// version; any other value: the steps after 692 run again). Shows "Please wait whilst we check
// the Data Base Version" and afterwards "Database Version " + version. dbversion := the version
// read back; the data module's connection is closed and opened again. A step that fails for a
// real reason has been reported by the chain; the UpgradeError is passed on to the caller.
int b01version(const StatusText& status = {});
// The menu's version button: dbcheckmode := "N", then b01version.
int butversionClick(const StatusText& status = {});
// Installs butversionClick as the version check that the start of a company runs (connect.h),
// with the status texts going to `status`, and the upgrade chain's hooks that re-read the company
// and write the pay-generated flag (when nobody installed them yet).
void installVersionCheck(const StatusText& status = {});

// ---- version resource ----
// The program carries its version information compiled in (there is no version resource on this
// platform). ReadVersionInfo gives "label=value" lines for the program's own file, in the order
// of the version keys, and a last "Language= " line; any other file gives the one line
// "No File Version Available".
QString applicationFileVersion();
void ReadVersionInfo(const QString& fileName, QStringList& lines);
// The "File Version" value of the program's own file.
QString GetApplicationVersion();

// ---- the menu's services ----
// Installs the routines above into the main menu (menu hooks: version check, backup, backup
// reminder, restore, Show action after a restore; the repair item "Check Database Version") and
// registers the menu "Tqvmenu" in the screen registry for the start screen.
void installMenuServices();

// The restore of the Recover Database menu: restoreactive "Y", the context reloaded, the restore
// screen (Tqvrestore) run with the menu closed, the database connected again, the version check,
// then the start screen's Show action (log-on and a new menu). A build without the restore screen
// says so and nothing changes.
void RestoreDatabase(QDialog* menu = nullptr);

// ---- the log after a pay run ----
// What the run log of a pay run needs from the operating-instructions routines (the payroll summary
// in one or two currencies, the log backup, the e-mailed log backup). Unset entries are routines
// not in this build: the log says so instead of doing them.
struct RunLogServices {
    std::function<void()> d12printsummary;
    std::function<void()> d14printnstsummary;
    std::function<void()> d17logbackup;
    std::function<void()> d18brelcovelogbackup;
};
RunLogServices& runLogServices();
// The log after a pay generation, by the settings switch q1flag20: "M" e-mails the log backup to the
// maker, "N" does nothing, any other value writes the payroll summary (printmode "E" for "E", else
// "B") and makes the log backup. `splitPay` is the pay generation's split-pay switch. The status
// texts go to `status` (the menu's lblcheck).
void LogRunBackup(const StatusText& status = {}, bool splitPay = false);

// ---- backup and exit ----
// Runs the backup screen (Tqvbacke) modally with the connections closed, then opens the
// connection again; backupactive := "N". A build without the backup screen says so. Callers set
// backupkind and backupmode first.
void BackupDatabase(QWidget* parent = nullptr);
// The backup reminder of the menu's activation (the caller tests p7flag89 == "N"). Returns true
// when a backup was run.
bool backupReminder(QWidget* parent = nullptr);
// The Exit button: true when the program is to end.
bool exitWithConfirmation(QWidget* parent = nullptr);

// ---- other shared routines of the menu ----
// The absent mark of each pay-master row (QVPMASTER) of the company from its employee's mark
// (QVMASTER m1absent "Y" or "N"), in one transaction. `status` receives the wait text.
// Returns false (nothing changed) when a statement fails; the failure is shown.
bool ResetAbsentFlags(const StatusText& status = {});
// "Correct Loan Transactions": offers a backup first, then runs the screen Tqvfixlntran.
void OpenLoanCorrection(QWidget* parent = nullptr);

// ---- reminder lines (QVQUEST q1memo1..4 of the company) ----
QStringList LoadReminder();                         // four lines; empty lines without the row
void SaveReminder(const QStringList& lines);        // each cut to 50 characters; row made when missing
void SaveReminderSwitch(const QString& letter);     // q1flag85, only when the row exists

// ---- the operator's contact details ----
// Saves name (30), cell number (12) and e-mail address (45, split at 25 into C2EMAIL and
// P7XEMAIL) of the company.
void saveOperatorContact(const QString& name, const QString& cell, const QString& email);

// ---- maker contact panel ----
struct MakerContact {
    QString label;
    QString value;
};
std::vector<MakerContact> makerContacts();

} // namespace qv
