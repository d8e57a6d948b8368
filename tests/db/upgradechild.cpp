// The program that the upgrade crash tests start: it runs the version check of the program on a
// database file, and can stop itself with SIGKILL at a chosen point of the upgrade.
//
//   db_upgradechild FILE [--stop POINT[:STEP[:TEXT]]] [--stop-later MS] [--file-size-limit BYTES]
//
// POINT is before | run | done (a statement of the chain: about to run, run but not committed,
// committed) or copied | chaindone | inplace. A statement point matches the first statement of a
// step at or after STEP whose text holds TEXT (either may be left out). --stop-later MS kills the
// process MS milliseconds after the point instead of at it (the chain goes on meanwhile).
// --file-size-limit makes every file that this process writes stop at BYTES.
// Exit: 0 done (the version on stdout), 3 the check failed (its message on stderr), 2 bad use,
// 4 the chain completed without reaching the point to stop at.
#include "db/database.h"
#include "db/upgradefinish.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QStringList>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <thread>

namespace {

struct Stop {
    QString point;
    int step = 0;
    QString text;
    int laterMs = -1;
    bool fired = false;
};

qv::UpgradePoint pointOf(const QString& name, bool& ok)
{
    ok = true;
    if (name == QLatin1String("before")) return qv::UpgradePoint::BeforeStatement;
    if (name == QLatin1String("run")) return qv::UpgradePoint::StatementRun;
    if (name == QLatin1String("done")) return qv::UpgradePoint::StatementDone;
    if (name == QLatin1String("copied")) return qv::UpgradePoint::CopyMade;
    if (name == QLatin1String("chaindone")) return qv::UpgradePoint::ChainDone;
    if (name == QLatin1String("inplace")) return qv::UpgradePoint::CopyInPlace;
    ok = false;
    return qv::UpgradePoint::BeforeStatement;
}

[[noreturn]] void killSelf() { std::raise(SIGKILL); for (;;) std::this_thread::sleep_for(std::chrono::seconds(1)); }

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return 2;
    const QString file = args.takeFirst();
    Stop stop;
    qv::UpgradePoint point{};
    bool hasStop = false;
    while (!args.isEmpty()) {
        const QString opt = args.takeFirst();
        if (args.isEmpty()) return 2;
        const QString value = args.takeFirst();
        if (opt == QLatin1String("--stop")) {
            const QStringList parts = value.split(QLatin1Char(':'));
            bool ok = false;
            point = pointOf(parts.value(0), ok);
            if (!ok) return 2;
            stop.step = parts.value(1).toInt();
            stop.text = parts.mid(2).join(QLatin1Char(':'));
            hasStop = true;
        } else if (opt == QLatin1String("--stop-later")) {
            stop.laterMs = value.toInt();
        } else if (opt == QLatin1String("--file-size-limit")) {
            std::signal(SIGXFSZ, SIG_IGN);   // a write beyond the limit fails instead of ending the process
            rlimit lim{};
            lim.rlim_cur = lim.rlim_max = static_cast<rlim_t>(value.toLongLong());
            if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 2;
        } else {
            return 2;
        }
    }

    qv::setDialogs(std::make_unique<qv::ScriptedDialogs>());
    qv::UpgradeState state;
    if (hasStop) {
        state.watch = [&](qv::UpgradePoint p, int step, const QString& statement) {
            if (stop.fired || p != point) return;
            const bool isStatement = p == qv::UpgradePoint::BeforeStatement || p == qv::UpgradePoint::StatementRun ||
                                     p == qv::UpgradePoint::StatementDone;
            if (isStatement && (step < stop.step || !statement.contains(stop.text, Qt::CaseInsensitive))) return;
            stop.fired = true;
            if (stop.laterMs < 0) killSelf();
            std::thread([ms = stop.laterMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                killSelf();
            }).detach();
        };
    }

    qv::Database db(QStringLiteral("upgradechild"));
    db.setDatabaseName(file);
    db.useAdminCredentials();
    try {
        const int version = qv::checkDatabaseVersion(db, state);
        db.close();
        std::printf("%d\n", version);
    } catch (const qv::DbError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 3;
    }
    // A stop that was asked for and never came is a failure of the test's plan.
    return hasStop && !stop.fired ? 4 : 0;
}
