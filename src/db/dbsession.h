#pragma once
// The database part of a company session: the data module with its connection, the state of the
// version check and the hooks of the upgrade chain. dm(), upgradeState() and upgradeHooks() reach
// the current session's part. The company session (qv::Session, common/session.h) is a DbSession
// with the rest of what one open company holds; this library sees only this part of it.
//
// Ownership: the current session is either one the program owns (begun by beginDbSession, or made
// on first use when none is current) or one its maker owns and made current (makeCurrent). A
// session the program owns lives only while it is current: making another one current, or
// ending the current one, ends and frees it.
#include <QString>
#include <memory>

namespace qv {

class Tqvdtm;
struct UpgradeState;
struct UpgradeHooks;

class DbSession {
public:
    DbSession();
    // Leaves the current place when it holds it and closes the connection (errors swallowed: call
    // end() first to see them).
    virtual ~DbSession();
    DbSession(const DbSession&) = delete;
    DbSession& operator=(const DbSession&) = delete;

    // The data module, made on first use. Its connection is named "ibquorin" when no connection
    // of that name exists, else "ibquorin-<n>", so that two sessions never share a connection.
    Tqvdtm& dataModule();
    UpgradeState& upgradeState() { return *state_; }
    UpgradeHooks& upgradeHooks() { return *hooks_; }

    // Closes the session's connections as a close does: pending edits are posted and the
    // transaction is committed. Throws DbError when that fails. The session stays usable.
    virtual void end();

    // Makes this session the current one; its maker keeps owning it. A session the program owned
    // and that was current is ended and freed.
    void makeCurrent();
    bool isCurrent() const;

    // True for the company session (qv::Session); set only by its constructors.
    bool isCompanySession() const { return companySession_; }

protected:
    struct CompanySessionTag {};
    explicit DbSession(CompanySessionTag);
    // Takes over the parts of a plain session (its data module, version-check state and hooks
    // stay where they are in memory), for a company session made after the database layer
    // had already begun a plain one.
    DbSession(CompanySessionTag, DbSession&& plain);

private:
    std::unique_ptr<Tqvdtm> dm_;
    std::unique_ptr<UpgradeState> state_;
    std::unique_ptr<UpgradeHooks> hooks_;
    bool companySession_ = false;
};

// The current session; when none is current, a plain one is begun (the programs and tests of the
// database layer alone; the company session takes such a one over, see common/session.h).
DbSession& dbSession();
// The current session, or nullptr.
DbSession* currentDbSession();
// Makes `s` the current session, owned by the program; the program's previous one is ended and
// freed.
DbSession& beginDbSession(std::unique_ptr<DbSession> s);
// Ends the current session (its connections are closed as end() does) and frees it when the
// program owns it; then no session is current and the next use begins a fresh one. A failure to
// close is thrown after the session is freed.
void endDbSession();
// Hands over the current session when the program owns it (it is then no longer current);
// nullptr otherwise.
std::unique_ptr<DbSession> releaseDbSession();

// A Qt connection name for a session's connection: `base` when no connection of that name
// exists, else `base` + "-" + a number that makes it unique.
QString sessionConnectionName(const QString& base);

} // namespace qv
