/*
 * Fills the screen registry with one factory per dialog, each under a string key, so that a screen
 * can be opened by name without including its class. No dialog is built here: a factory allocates
 * its screen with the given parent when it is called. The keys are a contract with the callers of
 * screens().create(), such as the cloud code that asks for "TCloudLogin" and
 * "TCloudBackupComment", so a renamed key has to change on both sides.
 */
#include "screens/backup/backupscreens.h"

#include "screens/backup/qvbackescr.h"
#include "screens/backup/qvcloudscreens.h"
#include "screens/backup/qvemailscr.h"
#include "screens/backup/qvexcelscr.h"
#include "screens/backup/qvexportscr.h"
#include "screens/backup/qvimportscr.h"
#include "screens/backup/qvqawebsitesscr.h"
#include "screens/backup/qvsmsscr.h"
#include "screens/backup/qvsplitscr.h"
#include "screens/backup/qvrestorescr.h"
#include "screens/common/screenregistry.h"

namespace qv {

void installBackupScreens()
{
    // The return type is spelled out because the lambda would otherwise deduce Tqvbacke* instead
    // of the QDialog* shared by the factories.
    screens().registerScreen(QStringLiteral("Tqvbacke"), [](QWidget* parent) -> QDialog* { return new Tqvbacke(parent); });
    screens().registerScreen(QStringLiteral("Tqvrestore"), [](QWidget* parent) -> QDialog* { return new Tqvrestore(parent); });
    screens().registerScreen(QStringLiteral("Tqvcloudsettings"), [](QWidget* parent) -> QDialog* { return new Tqvcloudsettings(parent); });
    screens().registerScreen(QStringLiteral("TCloudRestore"), [](QWidget* parent) -> QDialog* { return new TCloudRestore(parent); });
    screens().registerScreen(QStringLiteral("TCloudLogin"), [](QWidget* parent) -> QDialog* { return new TCloudLogin(parent); });
    screens().registerScreen(QStringLiteral("TCloudBackupComment"),
                             [](QWidget* parent) -> QDialog* { return new TCloudBackupComment(parent); });
    screens().registerScreen(QStringLiteral("Tqvemail"), [](QWidget* parent) -> QDialog* { return new Tqvemail(parent); });
    screens().registerScreen(QStringLiteral("Tqvsms"), [](QWidget* parent) -> QDialog* { return new Tqvsms(parent); });
    screens().registerScreen(QStringLiteral("Tqvqawebsites"), [](QWidget* parent) -> QDialog* { return new Tqvqawebsites(parent); });
    screens().registerScreen(QStringLiteral("Tqvexport"), [](QWidget* parent) -> QDialog* { return new Tqvexport(parent); });
    screens().registerScreen(QStringLiteral("Tqvimport"), [](QWidget* parent) -> QDialog* { return new Tqvimport(parent); });
    screens().registerScreen(QStringLiteral("Tqvexcel"), [](QWidget* parent) -> QDialog* { return new Tqvexcel(parent); });
    screens().registerScreen(QStringLiteral("Tqvsplit"), [](QWidget* parent) -> QDialog* { return new Tqvsplit(parent); });
    // This hook lets code that knows only cloudLoginScreen() open the login dialog. showCloudLogin
    // looks up "TCloudLogin" when it runs, so it relies on the registration above.
    cloudLoginScreen() = showCloudLogin;
}

} // namespace qv
