#include "app/mainwindow.h"
#include "platform/folders.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorin Payroll"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorin Payroll"));
    qv::ensureRootFolders();
    qv::MainWindow w;
    w.show();
    return app.exec();
}
