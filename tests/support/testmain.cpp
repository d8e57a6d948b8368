// The main of every test binary, then GoogleTest. The tests of the program (tests/app) run in the
// program's own application object (qv::Application), the screens' tests in an offscreen
// QApplication, the report engine's an offscreen QGuiApplication (fonts and painting, no
// widgets); every other test binary a QCoreApplication, so that the engine is shown to need no
// widgets. Each test runs in a session of its own: the current session (db/dbsession.h,
// common/session.h) is ended before and after every test, so the next use begins a fresh one.
#include "db/dbsession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#ifdef QUORIN_TEST_PROGRAM
#include "app/program.h"
using TestApplication = qv::Application;
#elif defined(QUORIN_TEST_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(QUORIN_TEST_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace {

void endTheSession(const char* when, const char* test)
{
    try {
        qv::endDbSession();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[ session ] %s %s: the session did not close: %s\n", when, test, e.what());
    }
}

class SessionPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& t) override { endTheSession("before", t.name()); }
    void OnTestEnd(const ::testing::TestInfo& t) override { endTheSession("after", t.name()); }
};

// The tests of one area are one program; ctest runs each source file's tests as an entry of its
// own with --test-file=test_name.cpp. The file's tests become the filter, unless one was given.
// Returns false when the file holds no test of this program.
bool keepOnlyTheFile(const std::string& file)
{
    if (file.empty())
        return true;
    const std::string given = ::testing::GTEST_FLAG(filter);
    if (!given.empty() && given != "*")
        return true;
    const std::string tail = "/" + file;
    std::string filter;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const ::testing::TestInfo& t = *suite.GetTestInfo(j);
            const std::string where = t.file() ? t.file() : "";
            if (where.size() < tail.size() || where.compare(where.size() - tail.size(), tail.size(), tail) != 0)
                continue;
            if (!filter.empty())
                filter += ':';
            filter += std::string(t.test_suite_name()) + '.' + t.name();
        }
    }
    if (filter.empty())
        return false;
    ::testing::GTEST_FLAG(filter) = filter;
    return true;
}

// Takes --test-file=NAME out of the arguments.
std::string takeTestFile(int& argc, char** argv)
{
    static const char flag[] = "--test-file=";
    std::string file;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, sizeof flag - 1) == 0)
            file = argv[i] + sizeof flag - 1;
        else
            argv[out++] = argv[i];
    }
    argc = out;
    argv[argc] = nullptr;
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen display: the platform's own unless QUORIN_TEST_DISPLAY gives its size
    // ("1366x768"), as the screen-fit test asks for the smallest display the screens are made for.
    QTemporaryDir displayFolder;
    const QByteArray display = qgetenv("QUORIN_TEST_DISPLAY");
    const QList<QByteArray> wh = display.split('x');
    if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0 && displayFolder.isValid()) {
        const QString config = QDir(displayFolder.path()).filePath(QStringLiteral("display.json"));
        QFile f(config);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("{\"screens\": [{\"name\": \"display\", \"x\": 0, \"y\": 0, \"width\": " + wh[0] + ", \"height\": " + wh[1]
                    + ", \"logicalDpi\": 96, \"dpr\": 1}]}\n");
            f.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
        }
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The embedded engine keeps its lock tables in one folder for every process of the machine
    // unless told otherwise: a test program killed while it held one of them (a timeout, a
    // developer's ^C) would leave every later test waiting on it for good. Each test program, and
    // the second stations it starts (they inherit the setting), shares a folder of its own.
    QTemporaryDir lockFolder(QDir::temp().filePath(QStringLiteral("fblock-XXXXXX")));
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") && lockFolder.isValid())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder.path()));
    const std::string testFile = takeTestFile(argc, argv);
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Quorin Payroll"));
    ::testing::InitGoogleTest(&argc, argv);
    if (!keepOnlyTheFile(testFile)) {
        std::fprintf(stderr, "No test of this program is in %s\n", testFile.c_str());
        return 1;
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new SessionPerTest);
    const int result = RUN_ALL_TESTS();
    // The session's connections go while the application object is still there.
    endTheSession("after", "the last test");
    return result;
}
