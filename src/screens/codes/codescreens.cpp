/*
 * Fills the shared screen registry with one factory per code-table dialog, keyed by the dialog's
 * class name as text, and supplies a default for the upgrade hook. Registering builds no dialog: a
 * factory runs when its screen is created by name, and hands back a new dialog under the parent it
 * was given. The hook takes the same path and asks the registry for the tax screen instead of
 * constructing it.
 */
#include "screens/codes/codescreens.h"

#include "db/qvdbver.h"
#include "screens/codes/qvbankscr.h"
#include "screens/codes/qvbranchscr.h"
#include "screens/codes/qvcatscr.h"
#include "screens/codes/qvcobankscr.h"
#include "screens/codes/qvcoparamscr.h"
#include "screens/codes/qvcostscr.h"
#include "screens/codes/qvdeptscr.h"
#include "screens/codes/qvgradescr.h"
#include "screens/codes/qvlocationscr.h"
#include "screens/codes/qvlvetypescr.h"
#include "screens/codes/qvmedaidscr.h"
#include "screens/codes/qvmschemescr.h"
#include "screens/codes/qvnecscr.h"
#include "screens/codes/qvpptscr.h"
#include "screens/codes/qvdednscr.h"
#include "screens/codes/qvearnscr.h"
#include "screens/codes/qvldednscr.h"
#include "screens/codes/qvparamscr.h"
#include "screens/codes/qvtaxscr.h"
#include "screens/common/screenregistry.h"

#include <memory>

namespace qv {

void installCodeScreens()
{
    // The return type is spelled out because new gives a pointer to the derived class while the
    // factory yields a QDialog*. The key is plain text that the compiler can't compare with the
    // class, so renaming one doesn't carry over to the other.
    screens().registerScreen(QStringLiteral("Tqvcoparam"),
                             [](QWidget* parent) -> QDialog* { return new Tqvcoparam(parent); });
    screens().registerScreen(QStringLiteral("Tqvbank"), [](QWidget* parent) -> QDialog* { return new Tqvbank(parent); });
    screens().registerScreen(QStringLiteral("Tqvbranch"),
                             [](QWidget* parent) -> QDialog* { return new Tqvbranch(parent); });
    screens().registerScreen(QStringLiteral("Tqvcobank"),
                             [](QWidget* parent) -> QDialog* { return new Tqvcobank(parent); });
    screens().registerScreen(QStringLiteral("Tqvcost"), [](QWidget* parent) -> QDialog* { return new Tqvcost(parent); });
    screens().registerScreen(QStringLiteral("Tqvdept"), [](QWidget* parent) -> QDialog* { return new Tqvdept(parent); });
    screens().registerScreen(QStringLiteral("Tqvgrade"), [](QWidget* parent) -> QDialog* { return new Tqvgrade(parent); });
    screens().registerScreen(QStringLiteral("Tqvnec"), [](QWidget* parent) -> QDialog* { return new Tqvnec(parent); });
    screens().registerScreen(QStringLiteral("Tqvcat"), [](QWidget* parent) -> QDialog* { return new Tqvcat(parent); });
    screens().registerScreen(QStringLiteral("Tqvppt"), [](QWidget* parent) -> QDialog* { return new Tqvppt(parent); });
    screens().registerScreen(QStringLiteral("Tqvlvetype"),
                             [](QWidget* parent) -> QDialog* { return new Tqvlvetype(parent); });
    screens().registerScreen(QStringLiteral("Tqvlocation"),
                             [](QWidget* parent) -> QDialog* { return new Tqvlocation(parent); });
    screens().registerScreen(QStringLiteral("Tqvmedaid"), [](QWidget* parent) -> QDialog* { return new Tqvmedaid(parent); });
    screens().registerScreen(QStringLiteral("Tqvmscheme"), [](QWidget* parent) -> QDialog* { return new Tqvmscheme(parent); });
    screens().registerScreen(QStringLiteral("Tqvearn"), [](QWidget* parent) -> QDialog* { return new Tqvearn(parent); });
    screens().registerScreen(QStringLiteral("Tqvdedn"), [](QWidget* parent) -> QDialog* { return new Tqvdedn(parent); });
    screens().registerScreen(QStringLiteral("Tqvldedn"),
                             [](QWidget* parent) -> QDialog* { return new Tqvldedn(parent); });
    screens().registerScreen(QStringLiteral("Tqvparam"),
                             [](QWidget* parent) -> QDialog* { return new Tqvparam(parent); });
    screens().registerScreen(QStringLiteral("Tqvautodedn"),
                             [](QWidget* parent) -> QDialog* { return new Tqvautodedn(parent); });
    // The hook below asks for the screen by this same text, so the two must be changed together.
    screens().registerScreen(QStringLiteral("Tqvtax"), [](QWidget* parent) -> QDialog* { return new Tqvtax(parent); });
    // An upgrade that added tax-table columns shows the Tax Tables screen once at its end.
    UpgradeHooks& h = upgradeHooks();
    // Set only while the hook is still empty: a handler installed earlier stays in place, and a
    // second call of this function changes nothing here.
    if (!h.openTaxTables)
        h.openTaxTables = [] {
            // No parent is passed, so the unique_ptr is the owner: it keeps the dialog alive
            // through runModal and deletes it when the lambda ends. If create gives null, nothing
            // is shown.
            std::unique_ptr<QDialog> screen(screens().create(QStringLiteral("Tqvtax"), nullptr));
            if (screen)
                screens().runModal(screen.get());
        };
}

} // namespace qv
