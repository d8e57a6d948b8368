#pragma once
// The major-run lock of a company (QVCOMPANY C2POWERON "Y" while a pay update, a period reversal
// or a company take-on runs) and the company-record marks of the single-employee calculation.
//
// Taking the lock is one check-and-set statement in a transaction of its own, so two stations can
// never both hold it. Only an operator with full access (accesslevel "Y") may override a lock.
#include <QString>

namespace qv {

// The test a changing screen makes before it saves or runs: true when the screen must stop
// (multi-user mode and a major run holds the lock; the operator has been asked about an override).
bool majorRunLocked();

// Takes the lock for the current company; false when another run holds it (or the company row
// is missing). Committed at once on a connection of its own, so other stations see it.
bool takeMajorRunLock();
// The same on the database `databaseName` for company `comp` (a run on another connection).
bool takeMajorRunLock(const QString& databaseName, const QString& comp);
// Clears the lock of the current company, committed at once.
void releaseMajorRunLock();

void a18checkpower();       // p7flag90 := C2POWERON read afresh after a commit
void a15cannotrun();        // the override question
void a17poweroff();         // clears the lock in the company row and commits
void c53clearindpaye();     // C2INDPAYE "N", C2EMPLTOCALC empty
void c40closecompany();     // calledfrom -> C2INDPAYE, m1number -> C2EMPLTOCALC
void c55readsinpaye();      // reads them back
// Is the employee master table open? Shows the matching text; true when it is.
bool a14checkactive();

} // namespace qv
