/*
 * Turns SIGTERM and SIGINT into an ordinary event-loop quit: both functions use one signal set,
 * blocked first, then read from a descriptor.
 */
#include "app/termination.h"

#include "db/fbdriver.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace qv {

namespace {

sigset_t terminationSignals()
{
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGINT);
    return s;
}

// Stays -1 when signalfd fails, so a later install call tries again.
int signalFd = -1;

} // namespace

void blockTerminationSignals()
{
    const sigset_t s = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

void installTerminationHandler(QObject* parent)
{
    if (signalFd >= 0) return;
    refuseEngineShutdownOnSignal();
    const sigset_t s = terminationSignals();
    signalFd = signalfd(-1, &s, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signalFd < 0) return;
    auto* notifier = new QSocketNotifier(signalFd, QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
        signalfd_siginfo info;
        // Empties the descriptor, or the notifier would fire again; being non-blocking, the last
        // read returns -1 and ends the loop.
        while (::read(signalFd, &info, sizeof info) == ssize_t(sizeof info)) {
        }
        QApplication::closeAllWindows();
        QApplication::quit();
    });
}

} // namespace qv
