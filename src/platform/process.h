#pragma once
// Runs an outside program and waits for it, with a time-out. Secrets reach the program through
// its environment, never its command line.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

struct ProcessResult {
    bool started = false;   // false: the program could not be started
    bool timedOut = false;  // killed after the time-out
    int exitCode = -1;      // valid when started and not timed out
    QByteArray output;      // standard output
    QByteArray errors;      // standard error
    bool ok() const { return started && !timedOut && exitCode == 0; }
};

struct ProcessOptions {
    int timeoutMs = 60000;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString workingFolder;
    QByteArray input;        // written to standard input, which is then closed
};

ProcessResult runProcess(const QString& program, const QStringList& arguments, const ProcessOptions& options = {});

// Two programs run at once, the standard output of the first feeding the standard input of the
// second ("first | second"), with one time-out for both (on expiry both are killed). Each result
// holds its program's standard error; the second's also its standard output. The environment,
// working folder and time-out of `options` serve both; its input is not used.
struct PipeResult {
    ProcessResult first, second;
    bool ok() const { return first.ok() && second.ok(); }
};
PipeResult runPipe(const QString& firstProgram, const QStringList& firstArguments, const QString& secondProgram,
                   const QStringList& secondArguments, const ProcessOptions& options = {});

// A process of this computer that holds a file open: its id and its program's name (the file name
// of its first argument). Only the processes this user may look into are seen.
struct FileHolder {
    qint64 pid = 0;
    QString program;
};
// The other processes holding `path` open (this one is left out), by process id.
std::vector<FileHolder> processesHoldingFile(const QString& path);

} // namespace qv
