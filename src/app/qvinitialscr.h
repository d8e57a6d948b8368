#pragma once
// The start screen Tqvinitial, the program's main form: it takes the company code (or a company
// folder chosen with the mouse), connects the data module to the company's database, runs the
// version check and the context load, logs the operator on with the company password, does the
// start counter of the backup reminder and the one-off purge of very old rows, and then shows the
// main menu modally. When the menu closes the program ends.
//
// Screens of other subsystems are reached through the screen registry: the main menu "Tqvmenu",
// the company take-on "Tqvnewcomp". A build without one of them says so (kScreenNotBuilt).
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace qv {

// ---- one-off housekeeping at the entry into the menu ----
// The start counter of the backup reminder: the company's settings row counts one more start
// (q1backcount + 1) and a q1backmax of 0 is written back as 10; without the row nothing is written
// (q1backmax 10, q1backcount 0).
void countBackupStart();

// The one-off purge of very old rows of the current company (marked in q1flag99). Returns true
// when the purge is done or was done before (q1flag99 "Y" or "A"); false when a statement failed:
// nothing of that run is kept and q1flag99 stays unset, so the next start tries again.
// `status` receives the wait text.
bool purgeVeryOldRecords(const std::function<void(const QString&)>& status = {});

// The tables of the purge: table, count field, year field, company field and whether the fixed
// limit 2024 applies instead of the tax year - 8.
struct PurgeTable {
    const char* table;
    const char* countField;
    const char* yearField;
    const char* compField;   // "" for the shared tax tables
    bool fixedLimit;
};
const std::vector<PurgeTable>& purgeTables();

// What ends the program (the start screen calls it after the menu has closed, on Exit and Esc).
// The default asks the application to quit; tests replace it.
std::function<void()>& programEndHandler();

class Tqvinitial : public QWidget {
    Q_OBJECT
public:
    explicit Tqvinitial(QWidget* parent = nullptr);
    ~Tqvinitial() override;

    // The start screen of the program (the restore of the main menu runs its Show action).
    static Tqvinitial* instance();

    // ---- the screen's actions, by their established names ----
    void FormActivate();     // reset of the screen whenever it is shown
    void a00startup();       // folder list, file list and the pre-filled company code
    void edtcompExit();      // the company code was typed
    // The company named when the program was started (quorin --company CODE): typed into the
    // company box and connected, as if the operator had typed it; the password is still asked.
    void chooseCompany(const QString& code);
    void directtoEnter();    // the folder list was entered
    void directtoChange();   // a folder was chosen (change or double click)
    void directtoExit();     // the folder list was left
    void btnshowClick();     // the Show action
    void edtpassExit();      // the password was typed
    void btnexitClick();     // Exit: ends the program
    void takeOnConfirmation();          // F7 and the Show action without a company
    void serverFolderMaintenance();     // F11
    void btnbinClick();      // "Bin Test Database"
    void btnbrelcoveClick(); // download of the latest version

    // The folder the folder list shows.
    QString currentFolder() const { return folder_; }
    void setCurrentFolder(const QString& folder);
    bool programEnded() const { return ended_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void connectCompany();   // the connection of the chosen company
    void logOn();
    void enterMenu();
    void launchMenu();
    bool runTakeOn();        // the take-on screen; false when it is not available or made no company
    void endProgram();
    void refreshFolderList();
    void setStatus(const QString& text);
    bool handleKey(QObject* watched, int key);

    QLabel *lblcomp_, *lblpass_, *lblcheckgdb_, *lblcdrive_, *lbldouble_, *lbldatabase_, *lblversion_, *lblprog_,
        *lbldbver_, *lblwait_, *lblpsewait_, *lblstarttime_, *lblcurrenttime_, *lblnumber_, *lblread_;
    QLineEdit *edtcomp_, *edtpass_, *edtfilename_, *edtcompany_, *edtcompanyname_, *edtstarttime_,
        *edtcurrenttime_, *edtnumber_, *edtsurname_, *edtread_;
    QPushButton *btnshow_, *btnexit_, *btnbrelcove_, *btnbin_;
    QComboBox *cmbcheckgdb_, *dbcdrive_, *cmbfilter_;
    QListWidget *directto_, *flbcurrent_;
    QPlainTextEdit* Memo2_;
    QProgressBar* gaugeupdate_;

    QString folder_;
    QString folderEntered_ = QStringLiteral("N");
    QString entrytext_;
    bool ended_ = false;
    bool busy_ = false;
    int menuDepth_ = 0;            // menus running modally from this screen
    bool logonPending_ = false;    // a Show action from inside a menu (after a restore) asks for the password
};

} // namespace qv
