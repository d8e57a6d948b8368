#pragma once
// The schema version record DBVER and the upgrade chain that brings a company database from any
// older version to the current one. The chain is data (upgradesteps.h); Tqvdbversion walks it,
// runs its statements one at a time, and offers the shared routines that steps call by name.
//
// Failures: a statement that fails because its change is there already (the column or table
// exists, or is already gone for a DROP, or a rename is done) is the expected outcome of a step
// run twice; it only sets `stepok` to "N". Any other failure stops the chain with an UpgradeError
// naming the step and the statement; what was not committed is undone and DBVER holds the version
// of the last step whose work is all committed, so the next start runs the failed step again.
//
// Commits: every statement commits on its own, except that column additions in the chain share a
// transaction until anything else runs. In the chain DBVER is written at each commit with the
// version at the end of the last completed step (a data conversion commits its step's version
// with its rows, so that it never runs twice).
//
// The version check of the program (checkDatabaseVersion, upgradefinish.h) runs the chain on a
// copy of the database file and puts the copy in place only when the chain has completed; the
// driver itself works on whatever file its connection names.
#include "db/database.h"
#include "db/dberror.h"
#include "db/upgradesteps.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// The points of an upgrade that a watcher is told of (tests stop the process at one of them).
enum class UpgradePoint {
    BeforeStatement,    // a statement of the chain is about to run
    StatementRun,       // it has run, its transaction is not yet committed
    StatementDone,      // it is committed (a column addition is committed with what runs next: not told)
    CopyMade,           // the copy of the database file is made, the chain has not begun
    ChainDone,          // the chain has completed on the copy and the copy is closed
    CopyInPlace         // the copy has replaced the database file, it is not yet opened again
};

// The values of an upgrade (one set per session).
struct UpgradeState {
    int dbversion = 0;                              // the version the check read
    int upgradetarget = upgrade::kCurrentVersion;   // target shown in the progress text
    QString stepok = QStringLiteral("Y");           // "N" after a statement whose change was there already
    QString dbcheckmode = QStringLiteral("N");      // anything but "N": the check re-runs the steps after 692
    QString convertbigrate = QStringLiteral("N");   // requests for the conversions after the chain
    QString convertnewmin = QStringLiteral("N");
    QString showtaxtables = QStringLiteral("N");
    QString dbfolder;                               // folder and file of the company database
    QString dbfile;
    QString c2comp;      // the company being upgraded: the conversions touch only its rows (every row when empty)
    QString c2country;   // country code of that company ("Zim", ...)
    // Told of each point of the upgrade with the step (0 outside the chain) and the statement;
    // empty in the program.
    std::function<void(UpgradePoint, int step, const QString& statement)> watch;
};

// The current session's state (db/dbsession.h; tests may make their own and pass it in).
UpgradeState& upgradeState();

// Calls from the chain into the layers above the database library. The program installs them
// into its session (each session has its own, empty at first); any left empty is skipped.
struct UpgradeHooks {
    std::function<void()> openTaxTables;         // the "Tax Tables " screen, shown modally
    std::function<void()> savePayGeneratedFlag;  // writes the pay-generated flag (a70salgen)
    std::function<void()> readCompany;           // re-reads the company record into the context (a19rdcomp)
};
UpgradeHooks& upgradeHooks();   // the current session's

// A statement of the chain that failed for a reason other than its change being there already.
class UpgradeError : public DbError {
public:
    UpgradeError(int step, const QString& statement, const QString& serverText);
    int step() const { return step_; }
    const QString& statement() const { return statement_; }
    const QString& serverText() const { return serverText_; }

private:
    int step_;
    QString statement_;
    QString serverText_;
};

// True when a server error text says that the object of the statement exists already, or, for a
// DROP, that it is gone already: the outcome of running a step a second time.
bool isExpectedUpgradeFailure(const QString& statement, const QString& serverText);

class Tqvdbversion {
public:
    explicit Tqvdbversion(Database& db, UpgradeState& state = upgradeState());

    Database& db() { return db_; }
    UpgradeState& state() { return st_; }
    // The upgrade log (first line "memInfo").
    const QStringList& memInfo() const { return memInfo_; }
    void Log(const QString& line) { memInfo_ << line; }
    // The step being run (0 outside the chain).
    int currentStep() const { return step_; }

    // ---- the version record ----
    void CreateVersionTable();
    // The stored version, 0 when DBVER cannot be read. In the chain: the version the steps have reached.
    int ReadVersion();
    // Logs the version and makes it the version of the database: DBVER holds it as its one row
    // from the next commit on (in the chain, once the step that stored it has completed).
    void StoreVersion(int version);

    // ---- running statements ----
    // Runs one statement in a transaction of its own and then stores `version` (0: the version
    // ReadVersion gives now). Sets stepok "Y", or "N" on an expected failure; returns whether the
    // statement ran. Any other failure throws UpgradeError.
    bool RunStatement(const QString& sql, int version = 0);
    bool RunStatement(const QStringList& lines, int version);
    // A statement executed directly on the version query: no version stored, stepok untouched.
    // Returns false on an expected failure; throws UpgradeError on any other.
    bool ExecDirect(const QString& sql);
    // A direct CREATE TABLE: on an expected failure shows `failMessage` (when not empty).
    bool CreateTableDirect(const QString& sql, const QString& failMessage = QString());
    // Commits what the chain did and drops what it had read (the old disconnect and connect).
    void Reconnect();
    // Commits and closes the connection; the driver opens it again when it next needs it.
    void Disconnect();

    // ---- the chain ----
    // Runs the chain from the step of `entry` (1..836) to its end, then the requested conversions.
    // Throws UpgradeError when a statement fails for a real reason (the conversions of the steps
    // that completed still run; the tax tables screen does not).
    void UpdateDatabase(int entry);
    // Ends the chain after the step of `version` (benchmarks and tests; the program runs every step).
    void setLastStep(int version) { lastStep_ = version; }
    // The connection names a copy of the database, which is thrown away when the chain fails: a
    // failure then leaves the database at `originalVersion` and runs none of the conversions.
    void setWorkingOnCopy(int originalVersion) { copyOf_ = originalVersion; }
    // The step that the chain runs first for an entry version (the shared-step groups).
    static int entryStep(int entry);
    // The version the check goes on from: the stored one, or at most 692 in the check mode (any
    // `dbcheckmode` but "N"), so that the steps after 692 run again.
    static int checkEntryVersion(int stored, const QString& dbcheckmode);

    // ---- routines the steps call (by name, through upgrade::findRoutine) ----
    // table creation
    void CreateMultipleCostTable();
    void CreateTerminatedTables();
    void CreateReportTable();
    void CreateFMasterTable();
    void CreateIdMasterTable();
    void CreateTitleTable();
    void CreateNewNumberTable();
    void CreateTempTable();
    void CreateCostMasterTable();
    void CreateMedicalMasterTable();
    void CreateMedicalNumberTable();
    void CreateIdNumberTable();
    void CreateBankAccountTable();
    void CreateStandardReportTable();
    void CreateUniformSizeTable();
    void CreateStoreTable();
    void CreateStockCodeTable();
    void CreateHistoricTranTable();
    void CreateAlphaTable();
    void CreateLocationTable();
    void CreateLogTable();
    void CreateCategoryTable();
    void CreateQuestTable();
    void CreateZimraTaxTable();
    void CreateMcostTable();
    void CreateTimeTable();
    void CreateTmasterTable();
    void CreateTpmasterTable();
    void CreateQpmasterTable();
    void CreateP6Table();
    void CreateJsageTable();
    void CreateJournalTables();
    void CreateAcntTable();
    void CreateUsageTable();
    void CreateSubsTable();
    void CreateXbankTable();
    void CreateZimpayTable();
    void CreateWarningTable();
    void CreateServiceTable();
    void CreateDaymanTable();
    void CreateDaycostTable();
    void CreateDcostTable();
    void CreateBtransferTable();
    void CreateEmailTable();
    void CreateNoteTable();
    void CreateUsersTable();
    void CreateXytdallowTable();
    void CreateXytdearnTable();
    void CreateXytddednTable();
    void CreateXytdlessTable();
    void AddXytdKeys();
    // column sets
    void AddCompanyDateColumns();
    void AddPMasterColumns();
    void AddMasterColumns();
    void AddLoanNoveltyColumns();
    void AddIdMasterColumns();
    void AddTranColumns();
    void AddCompanyTotalsColumns();
    void AddYtdTotalsColumns();
    void AddPersonalColumns();
    void AddNecColumns();
    void ExtendTaxBands();
    void RebuildTaxBands();
    void AddHousingTransportColumns();
    void AddSubsColumns();
    void DropOldYtdTables();
    void AddMcostColumns();
    void AddMtdColumns();
    void AddParamColumns();
    void AddParamFlags46();
    void AddGradeColumns();
    void AddXmasterColumns();
    void AddMoneyColumns();
    void AddCobankColumns();
    void d01money();
    void AddPptColumns();
    void AddReportColumns();
    void AddParamFlags111();
    // conversions and screens
    void ConvertNecTable();
    void ConvertBigRate();
    void ConvertNewMinimum();
    void OpenTaxTables();
    void ShowUpgradeProgress();
    void SavePayGeneratedFlag();
    // routines of single steps up to 330
    void RequestTaxTables();        // showtaxtables := "Y"
    void RequestNewMinimum();       // convertnewmin := "Y"
    void RequestBigRate();          // convertbigrate := "Y"
    void AddBigRateDirect();        // the direct A1BIGRATE of the step of 43
    void CreateDepartmentTable();   // QVDEPART (step of 25)
    void CreateSunJournalTable();   // QVJNL (step of 25)
    void CheckMtdColumns();         // the month-to-date check of the step of 50

private:
    void ensureOpen();
    void rollbackQuietly();
    int versionNow();               // the version as the steps see it
    int readStored();               // DBVER as the database holds it (0 when unreadable)
    void runStep(int version, int& next);
    void runConversions(bool afterFailure, int durable);
    void runColumns(const QString& prefix, const QStringList& columns);
    // Runs a statement and commits it (column additions in the chain are committed with what runs
    // next). False on an expected failure; any other failure throws UpgradeError.
    bool execute(const QString& sql, int version);
    bool isDoneRename(const QString& sql, const QString& serverText);
    bool hasColumnAlready(const QString& sql);
    static bool isColumnAdd(const QString& sql);
    void flushColumnAdds();
    // A data statement that must succeed, committed at once with the version the step has reached.
    void execData(const QString& sql, const QVariantList& binds = {});
    void writeVersionRow(int version);
    void commitWork(bool withStepVersion);
    void notify(UpgradePoint point, const QString& statement);
    [[noreturn]] void stopChain(const QString& statement, const QString& serverText);

    Database& db_;
    UpgradeState& st_;
    QStringList memInfo_{QStringLiteral("memInfo")};
    QHash<QString, QSet<QString>> columns_;   // columns of the tables, as last read
    int step_ = 0;
    int lastStep_ = upgrade::kCurrentVersion;
    int stored_ = -1;         // the version DBVER holds as last read or committed (-1: not known)
    QString storedDate_;      // its date when this driver committed it
    int logical_ = -1;        // the version last stored by a step or a statement (-1: as DBVER holds)
    bool inChain_ = false;
    int completed_ = 0;       // in the chain: the version at the end of the last completed step
    int lostFrom_ = -1;       // in the chain: completed_ before the first uncommitted change (-1: none)
    int floor_ = -1;          // in the chain: the highest version committed with a data change
    bool addsOpen_ = false;   // column additions run but not yet committed
    bool inColumnSet_ = false;
    int bigRateStep_ = 0;     // the steps that asked for the conversions
    int newMinStep_ = 0;
    int copyOf_ = -1;         // the version of the database whose copy the connection names (-1: none)
};

// The version check's calling order: reads the version (creating DBVER and running the whole
// chain when there is none), runs the chain from the version after it (from 693 in the check
// mode, for a database at 692 or above), and returns the version read back.
int runVersionCheck(Tqvdbversion& v);

namespace upgrade {

// Routines the steps call by name (Act::Call).
using Routine = void (*)(Tqvdbversion&);
struct RoutineEntry {
    const char* name;
    Routine fn;
};
// The shared routines and the routines of the steps up to 330 (qvdbver.cpp / upgradesteps_to330.cpp).
extern const RoutineEntry kRoutines[];
extern const int kRoutinesCount;
// The routines of the steps from 331 on, FinishUpgrade among them.
extern const RoutineEntry kRoutinesFrom331[];
extern const int kRoutinesFrom331Count;
// The routine of that name in either table, or nullptr.
Routine findRoutine(const QString& name);
// True for the routines of kRoutines.
bool isSharedRoutine(const QString& name);
// Every "ALTER TABLE ... ADD column" statement of the shared routines (tests and benchmarks build
// the layout a database had before the chain from these and the step tables).
QStringList columnSetStatements();

} // namespace upgrade

} // namespace qv
