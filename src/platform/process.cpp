#include "platform/process.h"

#include <QProcess>

#include <csignal>

namespace qv {

ProcessResult runProcess(const QString& program, const QStringList& arguments, const ProcessOptions& options)
{
    ProcessResult r;
    QProcess p;
    p.setProcessEnvironment(options.environment);
    // The program may hold signals blocked for its own reading of them; a child starts with none.
    p.setChildProcessModifier([] {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
    });
    if (!options.workingFolder.isEmpty()) p.setWorkingDirectory(options.workingFolder);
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

} // namespace qv
