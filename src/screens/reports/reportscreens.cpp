/*
 * Opens the range and folder dialogs of the reports modally and makes the report screens available
 * by class name. The four launchers share one template, which builds a dialog, runs it through the
 * screen registry and hands back whether a choice closed it. The installer fills that same
 * registry with factories and puts three of the launchers in the shared range-dialog table,
 * through which the screens' range handlers reach them. It has to run before a screen is opened by
 * name or a handler uses that table.
 */
#include "screens/reports/reportscreens.h"

#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/qvacostrangescr.h"
#include "screens/reports/qvaperrangerscr.h"
#include "screens/reports/qvaprangescr.h"
#include "screens/reports/qvehelpscr.h"
#include "screens/reports/qvestddednscr.h"
#include "screens/reports/qveperreportscr.h"
#include "screens/reports/qvexfolderscr.h"
#include "screens/reports/qvqgpayslipscr.h"
#include "screens/reports/qvqpslipmenuscr.h"
#include "screens/reports/qvytdallowscr.h"
#include "screens/reports/qvqcototsscr.h"

#include <memory>

namespace qv {

namespace {

// Dialog needs a constructor taking a parent and a choiceMade() method. The parent is null so that
// the unique_ptr is the only owner; a Qt parent would delete the dialog as well.
template <class Dialog>
bool launch()
{
    // freed on every way out, an error from the dialog included
    std::unique_ptr<Dialog> form = std::make_unique<Dialog>(nullptr);
    screens().runModal(form.get());
    // Read while the dialog still exists: the result is taken before the unique_ptr frees it.
    return form->choiceMade();
}

} // namespace

bool showperiodrange() { return launch<Tqvaperrange>(); }
bool showpprange() { return launch<Tqvaprange>(); }
bool showcostrange() { return launch<Tqvacostrange>(); }
bool showexfolder() { return launch<Tqvexfolder>(); }

void installReportScreens()
{
    ScreenRegistry& r = screens();
    r.registerScreen(QStringLiteral("Tqvaperrange"), [](QWidget* parent) -> QDialog* { return new Tqvaperrange(parent); });
    r.registerScreen(QStringLiteral("Tqvaprange"), [](QWidget* parent) -> QDialog* { return new Tqvaprange(parent); });
    r.registerScreen(QStringLiteral("Tqvacostrange"), [](QWidget* parent) -> QDialog* { return new Tqvacostrange(parent); });
    r.registerScreen(QStringLiteral("Tqvqcotots"), [](QWidget* parent) -> QDialog* { return new Tqvqcotots(parent); });
    r.registerScreen(QStringLiteral("Tqvqcotota"), [](QWidget* parent) -> QDialog* { return new Tqvqcotota(parent); });
    r.registerScreen(QStringLiteral("Tqvexfolder"), [](QWidget* parent) -> QDialog* { return new Tqvexfolder(parent); });
    r.registerScreen(QStringLiteral("Tqvqpslipmenu"), [](QWidget* parent) -> QDialog* { return new Tqvqpslipmenu(parent); });
    r.registerScreen(QStringLiteral("Tqvqgpayslip"), [](QWidget* parent) -> QDialog* { return new Tqvqgpayslip(parent); });
    r.registerScreen(QStringLiteral("Tqveperreport"), [](QWidget* parent) -> QDialog* { return new Tqveperreport(parent); });
    installYtdAllowScreen();
    installYtdStdScreen();
    // The e-mail settings walkthrough: opened by its name, it runs its steps once shown.
    r.registerScreen(QStringLiteral("Tqvehelp"), [](QWidget* parent) -> QDialog* {
        auto* help = new Tqvehelp(parent);
        // Set before the screen is handed over, so the flag is already up when the show event
        // comes.
        help->setRunsWhenShown(true);
        return help;
    });
    RangeDialogs& d = rangeDialogs();
    d.showperiodrange = showperiodrange;
    d.showpprange = showpprange;
    d.showexfolder = showexfolder;
}

} // namespace qv
