#include "common/session.h"

#include <atomic>

#include "common/calendar.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/excel.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "common/worktables.h"
#include "db/database.h"
#include "db/dberror.h"

namespace qv {

struct Session::Parts {
    std::unique_ptr<Context> context = std::make_unique<Context>();
    std::unique_ptr<SharedVars> sharedVars = std::make_unique<SharedVars>();
    std::unique_ptr<SqlVars> sqlVars = std::make_unique<SqlVars>();
    std::unique_ptr<WorkListVars> workListVars = std::make_unique<WorkListVars>();
    std::unique_ptr<Database> sqlConnection1;

    std::function<void()> versionCheck;
    WorkListServices workListServices;
    YearControls yearControls;

    std::vector<CarriedForward> carriedForward;
    std::unique_ptr<Tqvexcelstd> excelForm;
    QString lastExcelReport;
    QString versionLabel;
};

Session::Session()
    : DbSession(CompanySessionTag{}), p_(std::make_unique<Parts>()), context_(p_->context.get()), sharedVars_(p_->sharedVars.get())
{
}

Session::Session(DbSession&& plain)
    : DbSession(CompanySessionTag{}, std::move(plain)), p_(std::make_unique<Parts>()), context_(p_->context.get()),
      sharedVars_(p_->sharedVars.get())
{
}

Session::~Session()
{
    // Closed while every part is still there; the data module's connection last, then the parts go.
    try {
        Session::end();
    } catch (...) {
    }
}

SqlVars& Session::sqlVars() { return *p_->sqlVars; }
WorkListVars& Session::workListVars() { return *p_->workListVars; }

Database& Session::sqlConnection1()
{
    if (!p_->sqlConnection1) {
        p_->sqlConnection1 = std::make_unique<Database>(sessionConnectionName(QStringLiteral("SQLConnection1")));
        // It only reads, and keeps a transaction open between its statements (until n404sqlfalse
        // or the session's end): a read-only one holds back no garbage collection.
        p_->sqlConnection1->setReadOnly(true);
    }
    return *p_->sqlConnection1;
}

std::function<void()>& Session::versionCheck() { return p_->versionCheck; }
WorkListServices& Session::workListServices() { return p_->workListServices; }
YearControls& Session::yearControls() { return p_->yearControls; }

std::vector<CarriedForward>& Session::carriedForward() { return p_->carriedForward; }
std::unique_ptr<Tqvexcelstd>& Session::excelForm() { return p_->excelForm; }
QString& Session::lastExcelReport() { return p_->lastExcelReport; }
QString& Session::versionLabel() { return p_->versionLabel; }
int Session::keptIndex()
{
    static std::atomic<int> next{0};
    return next++;
}

std::shared_ptr<void>& Session::keptSlot(int index)
{
    if (index >= int(kept_.size())) kept_.resize(size_t(index) + 1);
    return kept_[size_t(index)];
}

void Session::resetValues()
{
    *p_->context = Context{};
    *p_->sharedVars = SharedVars{};
    *p_->sqlVars = SqlVars{};
    *p_->workListVars = WorkListVars{};
}

void Session::end()
{
    // Both connections are closed even when the first fails; the first failure is reported.
    std::exception_ptr failure;
    try {
        if (p_->sqlConnection1) p_->sqlConnection1->close();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        DbSession::end();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

Session& takeOverCurrentSession()
{
    DbSession* s = currentDbSession();
    if (s && s->isCompanySession()) return static_cast<Session&>(*s);
    // None yet, or a plain one that the database layer began: a company session takes its place
    // (and the plain one's data module, which may already be in use).
    std::unique_ptr<DbSession> plain = releaseDbSession();
    std::unique_ptr<Session> next(plain ? new Session(std::move(*plain)) : new Session());
    plain.reset();
    Session& r = *next;
    beginDbSession(std::move(next));
    return r;
}

Session& beginSession()
{
    auto next = std::make_unique<Session>();
    Session& r = *next;
    beginDbSession(std::move(next));
    return r;
}

void endSession() { endDbSession(); }

ScopedSession::ScopedSession() { session_.makeCurrent(); }

ScopedSession::~ScopedSession() = default;

} // namespace qv
