#pragma once
// Runs one test of the running test binary again as a child process and waits for it: the kill
// tests start a run in the child on the parent's database file, the child kills itself part-way,
// and the parent then looks at what the dead run left behind.
#include <QByteArray>

namespace qvtest {

// Starts this binary with --gtest_filter=`testName` and the environment variable `name`=`value`
// added, its output sent to /dev/null, and waits for it to end. Returns the wait status.
int runChildTest(const QByteArray& testName, const QByteArray& name, const QByteArray& value);

// True when the status says the child ended by SIGKILL.
bool killedBySigkill(int status);

} // namespace qvtest
