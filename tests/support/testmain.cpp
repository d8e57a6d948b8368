// The main of every test binary, then GoogleTest. The tests of the program (tests/app) run in the
// program's own application object (qv::Application), the screens' tests in an offscreen
// QApplication, the report engine's an offscreen QGuiApplication (fonts and painting, no
// widgets); every other test binary a QCoreApplication, so that the engine is shown to need no
// widgets. Each test runs in a session of its own: the current session (db/dbsession.h,
// common/session.h) is ended before and after every test, so the next use begins a fresh one.
#include "db/dbsession.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <exception>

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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Quorin Payroll"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SessionPerTest);
    const int result = RUN_ALL_TESTS();
    // The session's connections go while the application object is still there.
    endTheSession("after", "the last test");
    return result;
}
