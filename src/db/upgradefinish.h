#pragma once
// The end of the upgrade chain, the conversions it requests, and the version check that runs
// whenever the program starts on a company database.
#include "db/qvdbver.h"

namespace qv {

class Database;

// The last action of the step of the current version: writes the pay-generated flag back and
// disconnects the database (the version check connects it again).
void FinishUpgrade(Tqvdbversion& v);

// The database version check of the main menu (b01version) without its labels: reads the stored
// version, creates DBVER and runs the whole chain when there is none, brings an older database up
// to the current version (in the check mode, dbcheckmode other than "N", the steps after 692 run
// again), then reconnects so that every table sees the new columns. Returns the version read back.
// When a step fails for a real reason the chain shows the error itself and this throws
// UpgradeError (a DbError); callers do not show it again.
int checkDatabaseVersion(Database& db, UpgradeState& state = upgradeState());

} // namespace qv
