#pragma once
// The company session: everything that belongs to one open company. It owns the company context
// (ctx()), the groups of program-wide values (vars(), sqlvars(), worklistvars()), the data module
// (dm()) with its connection, the second SQL connection (SQLConnection1()), the hooks that the
// layers above install (the version check, the work-list services, the year controls, the
// upgrade hooks), and the values kept between calls (the carried-forward company totals, the
// standard Excel input form and its last layout name, the program's version label, the version
// check's state). ctx(), dm() and the others reach the current session.
//
// The program begins one session in main() and ends it before the application object goes. The
// first use of ctx() or dm() begins one when none is current (the program owns it). A test gets
// a fresh one in one line:
//     qv::ScopedSession session;
// and the test runner ends the session after every test, so nothing is carried into the next.
// Two sessions may exist side by side; each has its own values and connections, and only the
// current one is reached through ctx(), dm() and the others (Session::makeCurrent).
//
// Hooks belong to the session: a new session starts with none, and whoever begins one installs
// the hooks it needs (main() installs the program's into the session it begins).
#include "db/dbsession.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

struct Context;
struct SharedVars;
struct SqlVars;
struct WorkListVars;
struct WorkListServices;
struct YearControls;
struct CarriedForward;
struct Tqvexcelstd;
class Database;

class Session : public DbSession {
public:
    Session();
    // Ends the session (errors swallowed: call end() first to see them), then frees it.
    ~Session() override;

    // ---- values ----
    // The run reaches the context and the shared values hundreds of times per employee: both are
    // read through pointers the session keeps, without a call.
    Context& context() { return *context_; }
    SharedVars& sharedVars() { return *sharedVars_; }
    SqlVars& sqlVars();
    WorkListVars& workListVars();

    // ---- connections (the data module: dataModule()) ----
    // The second connection, made on first use; named "SQLConnection1" (or "SQLConnection1-<n>"
    // while another session's exists).
    Database& sqlConnection1();

    // ---- hooks (upgradeHooks(): DbSession) ----
    std::function<void()>& versionCheck();
    WorkListServices& workListServices();
    YearControls& yearControls();

    // ---- values kept between calls ----
    std::vector<CarriedForward>& carriedForward();        // of the last a319accumbfwds
    std::unique_ptr<Tqvexcelstd>& excelForm();            // the standard Excel input form
    QString& lastExcelReport();                           // the layout name b300writeexcel wrote
    QString& versionLabel();                              // set by setProgramVersionLabel

    // Values of the layers above this one kept for the session (the pay run's registers, the
    // report engine's current layouts): one object of each type, made on first use and freed
    // with the session.
    template <class T>
    T& kept()
    {
        // Each type gets its own slot number once; the run asks for its registers thousands of
        // times per employee, so the slot is found by number rather than by the type's name.
        static const int index = keptIndex();
        if (std::size_t(index) < kept_.size()) {
            if (void* value = kept_[std::size_t(index)].get()) return *static_cast<T*>(value);
        }
        std::shared_ptr<void>& slot = keptSlot(index);
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Starts the context and the three groups of values afresh (resetContext); the connections,
    // hooks and kept values stay.
    void resetValues();

    // Closes the second connection and the data module's connection (pending edits posted, the
    // transaction committed). Throws DbError when either fails, after trying both.
    void end() override;

private:
    friend Session& takeOverCurrentSession();
    explicit Session(DbSession&& plain);
    static int keptIndex();
    std::shared_ptr<void>& keptSlot(int index);
    struct Parts;
    std::unique_ptr<Parts> p_;
    Context* context_ = nullptr;         // p_'s, for the whole life of the session
    SharedVars* sharedVars_ = nullptr;   // p_'s, likewise
    // The kept values by keptIndex(); freed before the parts, as the kept values may hold on to them.
    std::vector<std::shared_ptr<void>> kept_;
};

// Makes a company session current when none is (one owned by the program), taking over a plain
// database session that the database layer began first, data module and all; returns it.
Session& takeOverCurrentSession();

// The current session; when none is current, one is begun (owned by the program). A plain
// database session that the database layer began first is taken over, data module and all.
inline Session& currentSession()
{
    DbSession* s = currentDbSession();
    if (s && s->isCompanySession()) [[likely]]
        return static_cast<Session&>(*s);
    return takeOverCurrentSession();
}
// Begins a fresh session, owned by the program, and makes it current; the program's previous
// session is ended and freed.
Session& beginSession();
// Ends the current session: its connections are closed (pending edits posted, committed), then
// it is freed when the program owns it. No session is current afterwards. Throws DbError when
// closing fails (the session is freed all the same).
void endSession();

// A fresh session, current for the life of the object; at its end the session is ended and no
// session is current (the next use begins a fresh one).
class ScopedSession {
public:
    ScopedSession();
    ~ScopedSession();
    ScopedSession(const ScopedSession&) = delete;
    ScopedSession& operator=(const ScopedSession&) = delete;
    Session& operator*() { return session_; }
    Session* operator->() { return &session_; }

private:
    Session session_;
};

} // namespace qv
