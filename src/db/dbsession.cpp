/*
 * Keeps one process-wide slot for the current session: a plain pointer to it and, when the program
 * owns it, the owning pointer too. The functions that begin, end, release or replace a session
 * work on that slot, and a session clears its own entry when it is destroyed. The data module with
 * its connection is made at the first dataModule() call, so a session that is not asked for it
 * closes nothing at its end.
 */
#include "db/dbsession.h"

#include "db/qvdbver.h"
#include "db/qvdtmscr.h"

#include <QSqlDatabase>

namespace qv {

namespace {

struct Holder {
    DbSession* current = nullptr;
    std::unique_ptr<DbSession> owned;   // null, or the current session when the program owns it
    ~Holder()
    {
        // A program that did not end its session: it goes with the other statics.
        current = nullptr;
        // Freed when this body ends, while the holder's members still exist, because ~DbSession
        // reads holder().current.
        std::unique_ptr<DbSession> last = std::move(owned);
    }
};

Holder& holder()
{
    static Holder h;
    return h;
}

// Frees the program's own session unless it is `keep`.
void dropOwned(const DbSession* keep)
{
    Holder& h = holder();
    if (!h.owned || h.owned.get() == keep) return;
    // Out of the slot before it dies, since ~DbSession looks at the slot again.
    std::unique_ptr<DbSession> old = std::move(h.owned);
    if (h.current == old.get()) h.current = nullptr;
    old.reset();
}

} // namespace

DbSession::DbSession() : state_(std::make_unique<UpgradeState>()), hooks_(std::make_unique<UpgradeHooks>()) {}

DbSession::DbSession(CompanySessionTag) : DbSession() { companySession_ = true; }

DbSession::DbSession(CompanySessionTag, DbSession&& plain)
    : dm_(std::move(plain.dm_)), state_(std::move(plain.state_)), hooks_(std::move(plain.hooks_)), companySession_(true)
{
    // upgradeState() and upgradeHooks() dereference without a check, so the emptied session gets
    // new parts.
    plain.state_ = std::make_unique<UpgradeState>();
    plain.hooks_ = std::make_unique<UpgradeHooks>();
}

DbSession::~DbSession()
{
    Holder& h = holder();
    if (h.current == this) h.current = nullptr;
    try {
        DbSession::end();
    } catch (...) {
    }
}

Tqvdtm& DbSession::dataModule()
{
    if (!dm_) dm_ = std::make_unique<Tqvdtm>(sessionConnectionName(QStringLiteral("ibquorin")));
    return *dm_;
}

void DbSession::end()
{
    if (dm_) dm_->ibquorin.close();
}

void DbSession::makeCurrent()
{
    dropOwned(this);
    holder().current = this;
}

bool DbSession::isCurrent() const { return holder().current == this; }

DbSession& dbSession()
{
    Holder& h = holder();
    if (!h.current) beginDbSession(std::make_unique<DbSession>());
    return *h.current;
}

DbSession* currentDbSession() { return holder().current; }

DbSession& beginDbSession(std::unique_ptr<DbSession> s)
{
    Holder& h = holder();
    DbSession* p = s.get();
    dropOwned(p);
    // The previous owned session has been ended by now, before the new one takes its place.
    h.owned = std::move(s);
    h.current = p;
    return *p;
}

void endDbSession()
{
    Holder& h = holder();
    DbSession* s = h.current;
    h.current = nullptr;
    std::unique_ptr<DbSession> owned = std::move(h.owned);
    if (!s) return;
    // Closed while every part is still there; freed (when ours) whether or not that worked.
    s->end();
}

std::unique_ptr<DbSession> releaseDbSession()
{
    Holder& h = holder();
    if (!h.owned || h.owned.get() != h.current) return nullptr;
    h.current = nullptr;
    return std::move(h.owned);
}

QString sessionConnectionName(const QString& base)
{
    if (!QSqlDatabase::contains(base)) return base;
    // With "ibquorin" and "ibquorin-1" taken, the result is "ibquorin-2".
    for (int n = 1;; ++n) {
        const QString name = base + QLatin1Char('-') + QString::number(n);
        if (!QSqlDatabase::contains(name)) return name;
    }
}

} // namespace qv
