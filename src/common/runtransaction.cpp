#include "common/runtransaction.h"

#include "common/runlock.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <exception>

namespace qv {

RunTransaction::RunTransaction() : RunTransaction(dm().ibquorin) {}

RunTransaction::RunTransaction(Database& db) : db_(db), joined_(db.inRun()) { db_.beginRun(); }

RunTransaction::~RunTransaction()
{
    if (!finished_) {
        try {
            end(false);
        } catch (...) {
            // Leaving on an error already: the rollback's own failure adds nothing to report.
        }
    }
}

bool RunTransaction::takeMajorRunLock()
{
    if (locked_) return true;
    QString why;
    const RunLockAnswer answer = tryCurrentMajorRunLock(&why);
    locked_ = answer == RunLockAnswer::Taken;
    if (locked_) return true;
    if (joined_) {
        // Inside the caller's run its override would be rolled back with it: the caller's own
        // run says why it stops.
        if (answer == RunLockAnswer::Failed)
            dialogs().error(QStringLiteral("The run lock of the company could not be taken: ") + why);
        return false;
    }
    // Nothing of the run is kept, and the override (committed at once) is asked outside it, so
    // that the mark a killed run left behind can be cleared from here as from pay generation.
    end(false);
    refuseHeldLock(answer, why);
    return false;
}

RunLockAnswer RunTransaction::tryMajorRunLock(QString* error)
{
    if (locked_) return RunLockAnswer::Taken;
    const RunLockAnswer answer = tryCurrentMajorRunLock(error);
    locked_ = answer == RunLockAnswer::Taken;
    return answer;
}

void RunTransaction::ownPeriod()
{
    if (!period_) period_ = std::make_unique<PeriodRunScope>();
}

void RunTransaction::commit() { end(true); }

void RunTransaction::rollback() { end(false); }

void RunTransaction::end(bool commitIt)
{
    if (finished_) return;
    finished_ = true;
    period_.reset();
    struct Release {
        bool locked;
        ~Release()
        {
            if (locked) releaseMajorRunLock();
        }
    } release{locked_};
    locked_ = false;
    db_.endRun(commitIt);
}

bool RunTransaction::active() { return dm().ibquorin.inRun(); }

namespace {

// Called from the handler of a failure: the database's reason for it in one line ("" when the
// failure in hand is not the database's).
QString causeInHand()
{
    const std::exception_ptr failure = std::current_exception();
    if (!failure)
        return QString();
    try {
        std::rethrow_exception(failure);
    } catch (const DbError& e) {
        return failureCause(e);
    } catch (...) {
    }
    return QString();
}

// `what` with the database's reason, when it is called from the handler of a database failure
// and does not say it already (a lock conflict: the record is being changed at another station).
QString withCause(const QString& what)
{
    const QString cause = causeInHand();
    if (cause.isEmpty() || what.contains(cause))
        return what;
    return what + QStringLiteral(": ") + cause;
}

} // namespace

QString runFailureLine(const QString& employee, const QString& what)
{
    const QString who = employee.trimmed();
    const QString text = withCause(what);
    return who.isEmpty() ? text : QStringLiteral("Employee ") + who + QStringLiteral(": ") + text;
}

void runWriteFailed(const QString& employee, const QString& what)
{
    if (!dm().ibquorin.failRun(runFailureLine(employee, what)))
        dialogs().message(withCause(what));
}

} // namespace qv
