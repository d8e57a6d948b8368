// The main of every test binary: an offscreen Qt application, then GoogleTest.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorin Payroll"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
