#pragma once
// The major-run lock of a company (QVCOMPANY C2POWERON "Y" while a pay update, a period reversal
// or a company take-on runs) and the company-record marks of the single-employee calculation.
//
// Taking the lock is one check-and-set statement in a transaction of its own, so two stations can
// never both hold it. Only an operator with full access (accesslevel "Y") may override a lock, and
// only a lock whose run is no longer alive (majorRunMarkHolder).
//
// Taking it never waits long: behind another transaction's uncommitted change of the company row
// the statement gives up after runLockTimeout() seconds (the setting "Database/RunLockTimeout",
// 3 by default) and the answer is Held. Before it, the data module's own pending work is posted
// and committed (as the lock check a18checkpower always did), so that our own process holds no
// change of that row; inside a run that has already written, nothing is committed and a change of
// the run's own to the company row ends in Held after the time-out. A failure that is not a lock
// (the file missing or open elsewhere, a lost connection) is Failed, with its text.
#include <QString>

namespace qv {

enum class RunLockAnswer { Taken, Held, Failed };

int runLockTimeout();
// Takes the lock of company `comp` on the database `databaseName`; `error` gets the text of a
// failure.
RunLockAnswer tryMajorRunLock(const QString& databaseName, const QString& comp, QString* error = nullptr);

// The test a changing screen makes before it saves or runs: true when the screen must stop
// (multi-user mode and a major run holds the lock; the operator has been asked about an override).
bool majorRunLocked();

// Takes the lock for the current company; false when another run holds it (or the company row
// is missing). Committed at once on a connection of its own, so other stations see it. A failure
// that is not a held lock is shown as an error before false is returned.
bool takeMajorRunLock();
// The same without a message: Taken, Held (set already, or the company row is being changed at
// another station: then `error` has the lock conflict's text) or Failed (with its text).
RunLockAnswer tryCurrentMajorRunLock(QString* error = nullptr);
// The same on the database `databaseName` for company `comp` (a run on another connection).
bool takeMajorRunLock(const QString& databaseName, const QString& comp);
// What a run that could not take the lock says, as pay generation does: a failure as an error;
// a lock set in the company row (another station's major run, or one that was stopped part way
// and left it set) with the override question (a15cannotrun); a company row in another
// station's hands with its own text. The run itself does not start.
void refuseHeldLock(RunLockAnswer answer, const QString& why);
// Which station holds a mark it took (the company row keeps it beside the mark): one token for the
// life of the session.
QString majorRunHolder();
// Clears the lock of the current company if this station holds it, committed at once: after an
// override the mark another station took since is its own, and stays until its run ends. When another station's transaction
// has the company row in hand (after an override, that station's own major run holds the lock),
// the lock is left to it and the operator is told so (no error: the run's work is not affected).
void releaseMajorRunLock();

// Whether the station that set the mark of company `comp` still runs: its run's connection still
// attached (Running), no longer (Gone: the run ended without clearing it, or the program stopped
// part way; also a mark without a holder), or it could not be told (Unknown, with `error`).
enum class MarkHolder { Running, Gone, Unknown };
MarkHolder majorRunMarkHolder(const QString& databaseName, const QString& comp, QString* error = nullptr);

inline const QString kHolderStillRunning = QStringLiteral(
    "The major program that set this mark is still running at another station, so the mark cannot be overridden. "
    "Please try later, once it has ended.");
inline const QString kHolderNotChecked = QStringLiteral(
    "Whether the major program that set this mark is still running could not be checked, so the mark was not overridden.");
inline const QString kMarkNotCleared = QStringLiteral(
    "The mark could not be cleared: the company record is being changed at another station. Please try again once "
    "that work has been saved.");

void a18checkpower();       // p7flag90 := C2POWERON read afresh after a commit
// The override question. Yes clears the mark ("Press Update to continue"; true) unless the run
// that set it is still alive, or the company row is in another station's hands (each said in our
// own words, the engine's text to the error log; false). No changes nothing (false).
bool a15cannotrun();
void a17poweroff();         // clears the lock in the company row and commits
void c53clearindpaye();     // C2INDPAYE "N", C2EMPLTOCALC empty
void c40closecompany();     // calledfrom -> C2INDPAYE, m1number -> C2EMPLTOCALC
void c55readsinpaye();      // reads them back
// Is the employee master table open? Shows the matching text; true when it is.
bool a14checkactive();

} // namespace qv
