#include "support/childrun.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace qvtest {

int runChildTest(const QByteArray& testName, const QByteArray& name, const QByteArray& value)
{
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    QByteArray filter = "--gtest_filter=" + testName;
    std::vector<char*> argv{const_cast<char*>(self.constData()), filter.data(), nullptr};
    QByteArray variable = name + '=' + value;
    // The child kills itself, so it never removes its own temporary folders (its template company,
    // its scratch files): it makes them under a folder of ours, removed when it has ended.
    QTemporaryDir childTemp;
    QByteArray tmpdir = "TMPDIR=" + QFile::encodeName(childTemp.path());
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (qstrncmp(*e, "TMPDIR=", 7) != 0)
            env.push_back(*e);
    env.push_back(variable.data());
    if (childTemp.isValid())
        env.push_back(tmpdir.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return status;
}

bool killedBySigkill(int status) { return status >= 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

} // namespace qvtest
