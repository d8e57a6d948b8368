/*
 * Starts child programs through QProcess, blocking the caller until they end or a limit passes,
 * and searches /proc for processes that hold a file. Single runs and pipes share prepare for their
 * setup, and both turn the way a program ended into an exit code, with -1 for a crash. A program
 * that fails to start is reported through its result's started flag and error text, not by an
 * exception. The /proc search is independent of the runs and keeps nothing between calls.
 */
#include "platform/process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// Must be called before start, since the environment, folder and child modifier are applied when
// the child is created. The modifier runs in the child between fork and exec, so only
// async-signal-safe calls belong in it.
void prepare(QProcess& p, const ProcessOptions& options)
{
    p.setProcessEnvironment(options.environment);
    // The program may hold signals blocked for its own reading of them; a child starts with none.
    p.setChildProcessModifier([] {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
    });
    if (!options.workingFolder.isEmpty()) p.setWorkingDirectory(options.workingFolder);
}

} // namespace

ProcessResult runProcess(const QString& program, const QStringList& arguments, const ProcessOptions& options)
{
    ProcessResult r;
    QProcess p;
    prepare(p, options);
    p.start(program, arguments);
    // Starting has its own limit of 10 seconds, which is not taken from options.timeoutMs.
    if (!p.waitForStarted(10000)) {
        r.errors = p.errorString().toUtf8();
        return r;
    }
    r.started = true;
    if (!options.input.isEmpty()) p.write(options.input);
    // The channel closes once the pending input is written. Without this, a program that reads its
    // input to the end would wait until the time-out.
    p.closeWriteChannel();
    if (!p.waitForFinished(options.timeoutMs)) {
        r.timedOut = true;
        p.kill();
        // Gives the killed child time to be reaped; what it wrote before the kill is still
        // returned.
        p.waitForFinished(5000);
        r.output = p.readAllStandardOutput();
        r.errors = p.readAllStandardError();
        return r;
    }
    r.output = p.readAllStandardOutput();
    r.errors = p.readAllStandardError();
    // A program that exits with 3 gives 3; one ended by a signal gives -1, although started is
    // true.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

PipeResult runPipe(const QString& firstProgram, const QStringList& firstArguments, const QString& secondProgram,
                   const QStringList& secondArguments, const ProcessOptions& options)
{
    PipeResult r;
    QProcess first, second;
    prepare(first, options);
    prepare(second, options);
    // Has to come before either start, because the pipe between the two is set up as they are
    // launched.
    first.setStandardOutputProcess(&second);
    first.start(firstProgram, firstArguments);
    second.start(secondProgram, secondArguments);
    const bool firstStarted = first.waitForStarted(10000);
    const bool secondStarted = second.waitForStarted(10000);
    if (!firstStarted || !secondStarted) {
        r.first.errors = firstStarted ? QByteArray() : first.errorString().toUtf8();
        r.second.errors = secondStarted ? QByteArray() : second.errorString().toUtf8();
        r.first.started = firstStarted;
        r.second.started = secondStarted;
        // When only one of the two started, it is ended here, so no half of the pipe outlives the
        // call.
        for (QProcess* p : {&first, &second})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        return r;
    }
    r.first.started = r.second.started = true;
    // Both are waited for in turn; what each writes to its standard error and the second to its
    // standard output is gathered as it comes, so neither blocks on a full channel.
    const QDeadlineTimer deadline(options.timeoutMs);
    for (;;) {
        const bool firstDone = first.state() == QProcess::NotRunning;
        const bool secondDone = second.state() == QProcess::NotRunning;
        if (firstDone && secondDone)
            break;
        if (deadline.hasExpired()) {
            for (QProcess* p : {&first, &second})
                if (p->state() != QProcess::NotRunning) {
                    p->kill();
                    p->waitForFinished(5000);
                }
            // Uses the states read at the top of this pass; after the kill both programs would
            // look finished.
            r.first.timedOut = !firstDone;
            r.second.timedOut = !secondDone;
            break;
        }
        QProcess& waitOn = firstDone ? second : first;
        // A short slice lets the loop look at both programs and the deadline again; with 50 ms
        // left the wait is 50, not 200.
        waitOn.waitForFinished(int(qMin<qint64>(deadline.remainingTime(), 200)));
        r.first.errors += first.readAllStandardError();
        r.second.output += second.readAllStandardOutput();
        r.second.errors += second.readAllStandardError();
    }
    // Collects what arrived after the loop's last read, including the remains of a killed program.
    r.first.errors += first.readAllStandardError();
    r.second.output += second.readAllStandardOutput();
    r.second.errors += second.readAllStandardError();
    // After a time-out the exit code keeps its initial -1.
    if (!r.first.timedOut)
        r.first.exitCode = first.exitStatus() == QProcess::NormalExit ? first.exitCode() : -1;
    if (!r.second.timedOut)
        r.second.exitCode = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    return r;
}

// Finds holders by comparing device and inode numbers rather than path texts, so another hard link
// to the same file also counts. A path that cannot be examined gives an empty list. The result is
// a snapshot: processes may open or close the file while the search runs.
std::vector<FileHolder> processesHoldingFile(const QString& path)
{
    std::vector<FileHolder> out;
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return out;
    const qint64 self = qint64(::getpid());
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : pids) {
        bool numeric = false;
        const qint64 pid = name.toLongLong(&numeric);
        // /proc also holds folders that are not processes; only names that are numbers are process
        // ids.
        if (!numeric || pid == self)
            continue;
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
        bool holds = false;
        // A descriptor folder that may not be read, or whose process has just ended, lists as
        // empty, and the process is passed over.
        for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat st {};
            // stat follows the descriptor to the file it has open, renamed or not.
            if (::stat(QFile::encodeName(fds + QLatin1Char('/') + fd).constData(), &st) == 0 && st.st_dev == target.st_dev &&
                st.st_ino == target.st_ino) {
                holds = true;
                break;
            }
        }
        if (!holds)
            continue;
        FileHolder h;
        h.pid = pid;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly))
            h.program = QFileInfo(QString::fromLocal8Bit(cmdline.readAll().split('\0').value(0))).fileName();
        // The command line can be empty or unreadable; the kernel's short name then serves. If
        // that fails too, the process is still reported, with an empty program name.
        if (h.program.isEmpty()) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
            if (comm.open(QIODevice::ReadOnly))
                h.program = QString::fromLocal8Bit(comm.readAll()).trimmed();
        }
        out.push_back(h);
    }
    // The folder names arrive in text order, where "1000" comes before "999"; this puts them in
    // numeric order.
    std::sort(out.begin(), out.end(), [](const FileHolder& a, const FileHolder& b) { return a.pid < b.pid; });
    return out;
}

} // namespace qv
