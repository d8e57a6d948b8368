// The sub-record openers of the employee screens and the master-file take-on sheet.
#include "screens/common/subrecords.h"

#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeefilters.h"
#include "platform/dialogs.h"
#include "screens/common/screenregistry.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <memory>

namespace qv {

namespace {

const QString k99999 = QStringLiteral("99999");

// The main menu's window (the menu shows itself again after the screen it opened has closed).
void hideMainMenu()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qvmenu"))
            w->hide();
}

// Creates the screen through the registry, shows it modally and frees it, also when showing it
// throws (the exception passes on). A screen that is not built says so.
void showScreen(const QString& screenName, bool maximised)
{
    std::unique_ptr<QDialog> screen(screens().create(screenName, nullptr));
    if (!screen) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    if (maximised)
        screen->setWindowState(screen->windowState() | Qt::WindowMaximized);
    screens().runModal(screen.get());
}

void openForEmployee(const QString& screenName, bool maximised = false)
{
    j43remember();
    showScreen(screenName, maximised);
}

} // namespace

void j43remember()
{
    Context& c = ctx();
    c.calledfrom = QStringLiteral("T");
    c.savedppt = c.m1ppt;
    c.savedemp = c.m1number;
}

void j44recall()
{
    Context& c = ctx();
    c.m1number = c.savedemp;
    c.m1ppt = c.savedppt;
    a80readmaster();
    Table& company = dm().qvcompanytbl;
    company.close();
    company.open();
}

void j01readfinancial()
{
    ctx().reportno = 2;
    openForEmployee(QStringLiteral("Tqvfinancial"));
}
void j10readmoney() { openForEmployee(QStringLiteral("Tqvwage")); }
void j20readleave() { openForEmployee(QStringLiteral("Tqvlvecap")); }
void j30readmedical() { openForEmployee(QStringLiteral("Tqvmedical")); }
void j33readphoto() { openForEmployee(QStringLiteral("Tqvphoto")); }
void j35readmexexp() { openForEmployee(QStringLiteral("Tqvmexp")); }
void j45simpleloan() { openForEmployee(QStringLiteral("Tqvleasyloan")); }
void j50personal() { openForEmployee(QStringLiteral("Tqvpersonal"), true); }
void j53showtrans()
{
    ctx().enquirykind = 1;
    j43remember();
    hideMainMenu();
    showScreen(QStringLiteral("Tqvtran"), true);
}

void d34createidnumber()
{
    ctx().reportno = 1;
    QList<QWidget*> hidden;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qvmenu") && w->isVisible())
            hidden << w;
    hideMainMenu();
    struct ShowAgain {
        QList<QWidget*>& menus;
        ~ShowAgain()
        {
            for (QWidget* w : menus) w->show();
        }
    } again{hidden};
    showScreen(QStringLiteral("Tqvqgidno"), false);
}

void j60previewmaster() { j60previewmaster(QStringLiteral("P")); }

void j60previewmaster(const QString& printmode)
{
    Context& c = ctx();
    Tqvdtm& d = dm();
    j43remember();
    c.filtertext = QStringLiteral("m1number = ") + quoted(c.m1number);
    d.qvbnktbl.ensureOpen();
    d.qvbranchtbl.ensureOpen();
    c.callmode = QStringLiteral("C");
    c.holdoutput = QStringLiteral("N");
    c.printmode = printmode;
    e30filtermaster();
    b58companyfolder();
    c.outfiletitle = c.c2comp + QStringLiteral(" Employee ") + c.m1number;
    h44filedate();
    vars().outfilename = c.outfiletitle + QStringLiteral(" -") + vars().filedate + QLatin1Char('.') + c.outfileext;
    showScreen(QStringLiteral("Tqvexmaster"), false);
    d.qvbnktbl.close();
    d.qvbranchtbl.close();
}

void j64previewblank()
{
    Context& c = ctx();
    j43remember();
    c.m1number = k99999;
    c.filtertext = QStringLiteral("m1number = ") + quoted(c.m1number);
    e30filtermaster();
    Table& m = dm().qvmastertbl.ensureOpen();
    if (m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, k99999}, Locate::CaseInsensitive)) {
        // The form prints without the standard headings by its own request (previewblanksheet);
        // the company's heading switch stays as it is for the reports after it.
        c.callmode = QStringLiteral("C");
        c.printmode = QStringLiteral("P");
        showScreen(QStringLiteral("Tqvblankmaster"), false);
    }
    e28filtercurrentmaster();
}

ReportTables n81definetables()
{
    Tqvdtm& d = dm();
    if (ctx().reportno == 1)
        return {&d.qvmastertbl, &d.qvpmastertbl, nullptr};
    return {&d.qvxmastertbl, &d.qvxpmastertbl, &d.qvxpayetbl};
}

} // namespace qv
