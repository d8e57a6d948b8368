// The program's start, in the order of its start-up forms:
//   1 the data module (dm()): the company session that holds it is begun here;
//   2 the start screen Tqvinitial, the main form;
//   3 the routine form: its routines are free functions, nothing to create;
//   4 the first main-menu instance: only its version label and version button were used before the
//     menu exists; here the version label is set from the compiled-in version and the version check
//     is installed for the start of a company (installVersionCheck);
//   5-9 Tqvoperate, Tqvbfboth, Tqvbfwd, Tqvqbnstpast, Tqvqbnstborder: screens of other parts,
//     created through the screen registry when they are first used.
// The start screen shows the main menu modally after the log-on; the program ends when it closes:
// the screens go first, then the session (its connections closed), then the application object.
#include "app/program.h"

#include "app/appscreens.h"
#include "app/menuversion.h"
#include "app/paystepwiring.h"
#include "app/qvinitialscr.h"
#include "app/worklistwiring.h"
#include "common/session.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "screens/codes/codescreens.h"
#include "screens/common/guidialogs.h"
#include "screens/company/companyscreens.h"
#include "screens/employees/employeescreens.h"
#include "screens/reports/previewdialog.h"

#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <exception>

namespace qv {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void reportEscapedException(const QString& text)
{
    // What the cut-off handler had written and not committed goes: it is not known to be whole.
    try {
        Database& db = dm().ibquorin;
        if (db.isOpen())
            db.rollback();
    } catch (const std::exception&) {
    }
    try {
        dialogs().error(text);
    } catch (const std::exception& e) {
        fprintf(stderr, "quorin: %s\n", e.what());
    }
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError& e) {
        reportEscapedException(e.message());
    } catch (const std::exception& e) {
        reportEscapedException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportEscapedException(QStringLiteral("An unexpected error stopped this action"));
    }
    return false;
}

int runProgram(const QStringList& arguments)
{
    QApplication::setApplicationName(QStringLiteral("Quorin Payroll"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorin Payroll"));
    QApplication::setApplicationVersion(applicationFileVersion());
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Quorin Payroll"));
    options.addHelpOption();
    const QCommandLineOption companyOption(QStringLiteral("company"),
                                           QStringLiteral("Connects the company with this code at start; the password is still asked."),
                                           QStringLiteral("code"));
    options.addOption(companyOption);
    options.process(arguments);
    setDialogs(std::make_unique<GuiDialogs>());
    if (!ensureRootFolders())
        dialogs().error(QStringLiteral("Cannot create the folders under ") + rootFolder());

    beginSession();                         // the context, the data module, the caches
    setProgramVersionLabel(GetApplicationVersion());
    installVersionCheck();                  // the check that the start of a company runs
    installMenuServices();                  // the menu's backup, restore and version check
    installWorkListServices();              // the pay-point table of the work-list runs
    installPaySteps();                      // the shared routines the pay run calls by step
    installAppScreens();                    // the database repair screens
    installCodeScreens();                   // the code and tax table screens
    installEmployeeScreens();               // the employee detail screens
    installCompanyScreens();                // the company take-on
    installReportPreview();                 // the preview window of the reports
    int result = 0;
    {
        Tqvinitial start;                   // the start screen, the main form
        start.resize(900, 655);
        start.show();
        if (options.isSet(companyOption)) {
            const QString code = options.value(companyOption);
            QTimer::singleShot(0, &start, [&start, code] { start.chooseCompany(code); });
        }
        result = QApplication::exec();
    }
    // The screens are gone; the session's connections close (pending edits posted, committed)
    // while the application object, and with it the database driver, is still there.
    try {
        endSession();
    } catch (const std::exception& e) {
        fprintf(stderr, "quorin: the company could not be closed: %s\n", e.what());
        dialogs().error(QString::fromLocal8Bit(e.what()));
        result = result ? result : 1;
    }
    setDialogs(nullptr);
    return result;
}

} // namespace qv
