#pragma once
// The end of the upgrade chain, the conversions it requests, and the version check that runs
// whenever the program starts on a company database.
#include "db/qvdbver.h"

#include <QString>

namespace qv {

class Database;

// The last action of the step of the current version: writes the pay-generated flag back and
// disconnects the database (the version check connects it again).
void FinishUpgrade(Tqvdbversion& v);

// The database version check of the main menu (b01version) without its labels: reads the stored
// version, creates DBVER and runs the whole chain when there is none, brings an older database up
// to the current version (in the check mode, dbcheckmode other than "N", the steps after 692 run
// again), then reconnects so that every table sees the new columns. Returns the version read back.
//
// A database at the current version is only read. When there is something to do, the chain never
// works on the only copy of a database file: `db` is closed, the file is copied next to itself
// (upgradeCopyName), `db` is pointed at the copy and the chain runs there (so the routines it
// calls in the layers above, through the data module, work on the copy too), together with the
// conversions and the tax tables screen that its steps ask for. Only when all of that has
// completed and the copy opens again holding the version it reached does the copy replace the
// file, in one atomic rename; `db` is then opened on the file again. A process killed on the
// way leaves the file as it was, at its old version: the next check throws away the copy it
// finds and begins again, and the conversions are asked for again by their steps. While a copy
// is being upgraded, a lock file next to it (upgradeLockName) keeps a second program from
// starting on the same file; a lock left by a process that has gone does not count.
//
// A database on a server ("host:path") cannot be copied as a file: its chain runs in place, as
// it always has (a kill part-way leaves the steps committed so far, and DBVER says which).
//
// Errors: when a step fails for a real reason the chain shows the error itself and this throws
// UpgradeError (a DbError); callers do not show it again. The copy is then thrown away and `db`
// is open on the file, which is left as it was. Any other failure on the way (no room for the
// copy, the copy or the rename failing, another program upgrading the same file) throws a plain
// DbError saying what failed, for the caller to show; the file is left as it was.
int checkDatabaseVersion(Database& db, UpgradeState& state = upgradeState());

// The names next to a database file of its copy being upgraded and of the lock of that work.
QString upgradeCopyName(const QString& databaseFile);
QString upgradeLockName(const QString& databaseFile);

} // namespace qv
