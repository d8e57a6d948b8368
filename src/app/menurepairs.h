#pragma once
// The repairs that run straight from the Sundry Options menu: each asks its question through
// qv::dialogs(), changes the current company's rows in one repair run (repairs/repairrun.h: the
// company's major-run lock, refused while another run holds it; one transaction of the data
// module, committed whole, or rolled back and reported once when the database refuses a
// statement) and reports the outcome only after a good commit. Called inside another repair run,
// a correction joins it. The menu passes its progress labels in as callbacks.
#include <QString>
#include <functional>

namespace qv {

// Where a repair shows its progress (the menu's lblcheck / lblwait / edttable); any may be empty.
struct RepairProgress {
    std::function<void(const QString&)> status;   // general status text; empty text hides it
    std::function<void(const QString&)> table;    // the table being changed; empty text hides it
};

// ---- the menu items -------------------------------------------------------------------------
void CheckDatabaseVersion(const RepairProgress& p = {});
void CheckSemesterValues();
void DeleteDuplicatePmaster();
void ResetEndYearItem(const RepairProgress& p = {});
void DeleteMismatchedEmployees();
void ResetSalgen();
void AddOneToPeriod();
void SubtractOneFromPeriod();
void MatchEndDates(const RepairProgress& p = {});
void ClearStoresUsage();
void SetAllPayPoints(const RepairProgress& p = {});
void RemoveAPayPoint(const RepairProgress& p = {});
void CorrectAbsentFlag(const RepairProgress& p = {});
void ResetAbsentFlag(const RepairProgress& p = {});
void CheckEndDates(const RepairProgress& p = {});
void EmptyDailyCosts();
void ResetBanksToDefault();

// ---- the corrections they run (each limited to the current company c2comp) -----------------
// Those returning bool say whether the run was committed (false: refused, or failed and shown).
bool n460setsem();                      // semester columns of tax year 2023 from the period calendar
// Counts employee numbers with more than one QVPMASTER row (returned), shows the count when
// showfound is "Y", and deletes the surplus rows whose pay point differs from the master's.
int n680removeduplicates();
// The same removal of duplicated employees' stale rows, without the count; the rows removed.
int n492fixduplicates();
int n590removeno();                     // QVPMASTER rows numbered "No" and three blanks
int n597DeleteMismatchedNumbers();      // asks; QVPMASTER rows without a QVMASTER row; -1 when cancelled
bool b463fixdates();                    // zero QVPMASTER end month / year from QVMASTER
bool n520sqlendyr(const RepairProgress& p = {});   // every QVPMASTER row takes its master's end dates
bool n523setppts(const RepairProgress& p = {});    // every employee table takes the master's pay point
bool n527separatecompany(const QString& payPoint, const RepairProgress& p = {});   // removes a pay point's rows
// Step 1-4: QVMASTER day, year, QVPMASTER day, year of employees paid in viewyear whose end day
// holds viewyear - 1.
bool n509checkenddates(int step, const RepairProgress& p = {});
bool emptyDailyCostsTable();            // the company's rows of the daily cost table

// The pay-point code as stored: three characters, right-aligned ("5" -> "  5").
QString payPointCode(const QString& typed);

// Hooks for the routines that other parts of the program provide; each default tells the
// operator that the option is not available yet.
struct RepairHooks {
    std::function<void()> b01version;       // the database version check (upgrade chain)
    std::function<void()> f172resetbanks;   // the company's bank list from the built-in defaults
};
RepairHooks& repairHooks();

} // namespace qv
