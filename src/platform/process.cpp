#include "platform/process.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <csignal>

namespace qv {

namespace {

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
    if (!p.waitForStarted(10000)) {
        r.errors = p.errorString().toUtf8();
        return r;
    }
    r.started = true;
    if (!options.input.isEmpty()) p.write(options.input);
    p.closeWriteChannel();
    if (!p.waitForFinished(options.timeoutMs)) {
        r.timedOut = true;
        p.kill();
        p.waitForFinished(5000);
        r.output = p.readAllStandardOutput();
        r.errors = p.readAllStandardError();
        return r;
    }
    r.output = p.readAllStandardOutput();
    r.errors = p.readAllStandardError();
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
            r.first.timedOut = !firstDone;
            r.second.timedOut = !secondDone;
            break;
        }
        QProcess& waitOn = firstDone ? second : first;
        waitOn.waitForFinished(int(qMin<qint64>(deadline.remainingTime(), 200)));
        r.first.errors += first.readAllStandardError();
        r.second.output += second.readAllStandardOutput();
        r.second.errors += second.readAllStandardError();
    }
    r.first.errors += first.readAllStandardError();
    r.second.output += second.readAllStandardOutput();
    r.second.errors += second.readAllStandardError();
    if (!r.first.timedOut)
        r.first.exitCode = first.exitStatus() == QProcess::NormalExit ? first.exitCode() : -1;
    if (!r.second.timedOut)
        r.second.exitCode = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    return r;
}

} // namespace qv
