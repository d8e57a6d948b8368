#pragma once
// A read on a connection of its own, in a thread of its own, while the caller goes on with its
// work on its own connection: for a large read that depends on nothing the caller writes before
// it needs the rows (a report's read of the whole company's history).
//
//   SeparateRead<Rows> read(ConnectionLogin::of(dm().ibquorin), [comp](SeparateConnection& db) {
//       Rows rows;
//       QSqlQuery q = db.exec(QStringLiteral("select ... where t1comp = ?"), {comp});
//       while (q.next()) { db.checkStop(); rows... }
//       return rows;
//   });
//   ... the caller's own work ...
//   Rows rows = read.take();   // waits for it; throws what the read threw
//
// The worker opens its connection itself (a Qt SQL connection belongs to the thread that made it)
// with the login it is given, reads in one read-only, read-committed transaction, and closes the
// connection before its result is handed over. The read function runs in the worker: it gets
// copies of what it needs (never the session, the context or the caller's connection, none of
// which may be touched from another thread) and returns its rows as plain values.
//
// The read stands for what the same statements would give on the caller's connection at about
// that moment: another connection's commit between the two is possible either way. A caller that
// needs its own uncommitted rows read must not use it.
//
// Nothing outlives the object: its destructor (and stop()) asks the read to stop at its next
// checkStop() and waits for the worker to end. A read that failed (its connection could not open,
// a statement failed) hands its error over at take() as DbError.
#include "db/dberror.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <utility>

namespace qv {

class Database;

// What it takes to open another connection to a database: plain copies, for another thread.
struct ConnectionLogin {
    QString host;   // "" for the embedded engine
    QString path;
    QString user;
    QString password;
    // The login the open connection `db` used.
    static ConnectionLogin of(const Database& db);
};

// The worker's own connection: opened in the thread that makes it, one read-only read-committed
// transaction, closed and removed when it goes.
class SeparateConnection {
public:
    // Throws DbError when the connection cannot open or its transaction cannot start.
    SeparateConnection(const ConnectionLogin& login, std::shared_ptr<const std::atomic<bool>> stop = {});
    ~SeparateConnection();
    SeparateConnection(const SeparateConnection&) = delete;
    SeparateConnection& operator=(const SeparateConnection&) = delete;

    // A statement in the connection's transaction, forward only. Throws DbError naming it.
    QSqlQuery exec(const QString& sql, const QVariantList& binds = {});
    // The owner asked the read to stop (its result will not be used).
    bool stopAsked() const { return stop_ && stop_->load(std::memory_order_relaxed); }
    // Throws when the owner asked the read to stop: a long read calls it between its rows.
    void checkStop() const;

private:
    QString name_;
    QSqlDatabase db_;
    std::shared_ptr<const std::atomic<bool>> stop_;
};

template <class T>
class SeparateRead {
public:
    using ReadFunction = std::function<T(SeparateConnection&)>;

    // `after`, when given, is another read's ended(): this one opens its connection at once but
    // starts reading only once that read has ended, so that the two do not compete for the
    // engine (the reads of one database on separate connections share its page cache and its
    // latches: two at once go little faster than one after the other).
    SeparateRead(ConnectionLogin login, ReadFunction read, std::shared_future<void> after = {})
        : stop_(std::make_shared<std::atomic<bool>>(false))
    {
        auto ended = std::make_shared<std::promise<void>>();
        ended_ = ended->get_future().share();
        std::packaged_task<T()> task([login = std::move(login), read = std::move(read), stop = stop_, after = std::move(after), ended]() -> T {
            struct Ended {
                std::promise<void>& p;
                ~Ended() { p.set_value(); }
            } end{*ended};
            SeparateConnection db(login, stop);
            while (after.valid() && after.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
                db.checkStop();
            return read(db);
        });
        result_ = task.get_future();
        worker_ = std::thread(std::move(task));
    }
    ~SeparateRead() { stop(); }
    SeparateRead(const SeparateRead&) = delete;
    SeparateRead& operator=(const SeparateRead&) = delete;

    // Waits for the read and hands its result over; throws what the read threw. Once only.
    T take()
    {
        if (worker_.joinable())
            worker_.join();
        if (!result_.valid())
            throw DbError(QStringLiteral("The separate read was taken already"));
        return result_.get();
    }
    // Ready once the read has ended, its result (or failure) handed over or not.
    std::shared_future<void> ended() const { return ended_; }
    // Asks the read to stop and waits for its worker to end; its result is dropped.
    void stop()
    {
        stop_->store(true, std::memory_order_relaxed);
        if (worker_.joinable())
            worker_.join();
        result_ = {};
    }

private:
    std::shared_ptr<std::atomic<bool>> stop_;
    std::future<T> result_;
    std::shared_future<void> ended_;
    std::thread worker_;
};

} // namespace qv
