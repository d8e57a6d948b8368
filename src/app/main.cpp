// The program's start: the data module, the start screen (the main form) and the message loop.
// The other screens are created when the menu opens them; the start screen shows the main menu
// after the log-on, and the program ends when the menu closes.
#include "app/menuversion.h"
#include "app/qvinitialscr.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/folders.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorin Payroll"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorin Payroll"));
    QApplication::setApplicationVersion(qv::applicationFileVersion());
    if (!qv::ensureRootFolders())
        qv::dialogs().error(QStringLiteral("Cannot create the folders under ") + qv::rootFolder());

    qv::dm();                                   // the data module
    qv::setProgramVersionLabel(qv::GetApplicationVersion());
    qv::installVersionCheck();                  // the check that the start of a company runs
    qv::installMenuServices();                  // the menu's backup, restore and version check
    qv::Tqvinitial start;                       // the start screen, the main form
    start.resize(900, 655);
    start.show();
    return app.exec();
}
