#include "common/runtransaction.h"

#include "common/runlock.h"
#include "db/database.h"
#include "db/qvdtmscr.h"

namespace qv {

RunTransaction::RunTransaction() : RunTransaction(dm().ibquorin) {}

RunTransaction::RunTransaction(Database& db) : db_(db) { db_.beginRun(); }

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
    locked_ = qv::takeMajorRunLock();
    return locked_;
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

} // namespace qv
