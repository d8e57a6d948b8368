#pragma once
// The one transaction of a run (pay generation, pay update, start of a period, imports, take-on).
// The settings file is read once for the run (SettingsReadOnce).
//
//     qv::RunTransaction run;              // what was pending before is committed first
//     if (!run.takeMajorRunLock()) return; // optional: the company's major-run lock
//     run.ownPeriod();                     // optional: the run owns the current period
//     ... every write: table posts, n402/n403, direct statements ...
//     run.commit();                        // all of it, or nothing
//
// Inside it, the data module's commits (n00commit, the reconnects of n402/n403, a screen's own
// commit) post and settle the tables but commit nothing, and n400sqlinstr and the counts and sums
// read through the run's own transaction, so they see what the run has written so far. When the
// scope is left without commit() (an error, an exception, an early return) every write of the run
// is rolled back. The lock, when taken, is cleared after the commit or rollback. Runs nest: an
// inner RunTransaction joins the outer one and only the outermost commits.
//
// A record writer that catches its own failure and goes on reports it with runWriteFailed(): inside
// a run that breaks the run (its commit() throws, listing every such failure, and nothing is kept);
// outside one the operator is told at once.
#include "common/paystate.h"
#include "common/runlock.h"
#include "platform/settings.h"

#include <memory>

namespace qv {

class Database;

class RunTransaction {
public:
    RunTransaction();                       // on the data module's connection
    explicit RunTransaction(Database& db);
    ~RunTransaction();
    RunTransaction(const RunTransaction&) = delete;
    RunTransaction& operator=(const RunTransaction&) = delete;

    // Takes the company's major-run lock (see runlock.h); false when it is held elsewhere or
    // cannot be taken. Then the run is over (nothing of it is kept) and the reason has been shown
    // as pay generation shows it (refuseHeldLock): a mark left set offers the override. Released
    // when the run ends.
    bool takeMajorRunLock();
    // The same without a message: the answer, and in `error` the text of a failure or of a lock
    // conflict, for the caller to explain.
    RunLockAnswer tryMajorRunLock(QString* error = nullptr);
    // The run owns the current period until it ends (PeriodRunScope).
    void ownPeriod();

    // Commits every write of the run. Throws DbError when the commit fails or the run was broken
    // by a rollback part way; then nothing of the run is kept.
    void commit();
    // Undoes every write of the run now.
    void rollback();
    bool finished() const { return finished_; }

    // A run's transaction is open on the data module's connection.
    static bool active();

private:
    void end(bool commitIt);
    Database& db_;
    bool joined_;   // begun inside another run on the same connection
    bool finished_ = false;
    bool locked_ = false;
    std::unique_ptr<PeriodRunScope> period_;
    SettingsReadOnce settings_;   // the run reads the settings file once
};

// A write that failed and was passed over by its caller (a post, a statement): `what` says what
// could not be written, `employee` whose record it was ("" for none). Inside a run on the data
// module's connection the run is broken and "Employee <employee>: <what>" joins its failures (the
// run lists them and rolls back whole); outside a run `what` is shown to the operator. Called from
// the handler of a database failure, the database's reason is added (see runFailureLine).
void runWriteFailed(const QString& employee, const QString& what);
// The line a failure of `employee` takes in a run's list of failures. Called from the handler of a
// database failure, the line ends with the database's reason unless `what` has it already.
QString runFailureLine(const QString& employee, const QString& what);

} // namespace qv
