// The main menu: menu bar from the item table, status area, adaptation and the item frame.
#include "app/qvmenuscr.h"
#include "reports/user/reportdefs.h"
#include "common/bulkmarks.h"
#include "repairs/repairrun.h"
#include "common/runkind.h"
#include "common/passwords.h"
#include "common/session.h"
#include "employees/employeenumbers.h"
#include "employees/idindexes.h"
#include "payroll/paygen/paygen.h"
#include "periods/firstperiod.h"
#include "periods/paycalendar.h"
#include "periods/periodstart.h"

#include "app/menurepairs.h"
#include "app/menuversion.h"
#include "backup/cloudservice.h"
#include "backup/localbackup.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenregistry.h"
#include "common/calendar.h"
#include "common/archive.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/currency.h"
#include "common/formatting.h"
#include "common/paramrec.h"
#include "common/paystate.h"
#include "common/runtransaction.h"
#include "common/questrec.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/folders.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace qv {

namespace {

// Default action of the hooks b01version, backupDatabase, restoreDatabase and openLoanCorrection:
// an operator who picks such an item is told that nothing is there. Hooks that run unasked, such
// as backupReminder or logRunBackup, default to an empty function instead, so that no message
// appears out of nowhere.
void notBuilt()
{
    dialogs().message(kScreenNotBuilt);
}

// Just the exact capital "Y" counts as yes; an empty flag, "N" and every other letter are no. This
// matters for flags with more than two values: p7flag43 can also be "D" or "W", and both give
// false here.
bool yes(const QString& s)
{
    return s == QLatin1String("Y");
}

// The background of an edit or box.
void setMenuColour(QWidget* w, const QColor& colour)
{
    // The palette is copied, changed and set back, so the widget's other colours stay as they
    // were. Both roles are set because an edit paints its background with Base while a combo box
    // may use Button.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    w->setPalette(p);
}

// A handler that writes: a database failure is shown and nothing of it stays pending.
template <class F>
void saving(F&& f)
{
    try {
        f();
    } catch (const DbError& e) {
        // The rollback comes before the message, so no transaction is left open while the operator
        // reads it. If the rollback fails as well, that second error is swallowed and the first
        // one, which explains the trouble, is still shown.
        try {
            dm().ibquorin.rollback();
        } catch (const DbError&) {
        }
        dialogs().error(e.message());
    }
}

// A handler that only reads: a database failure is shown.
template <class F>
void reading(F&& f)
{
    try {
        f();
    } catch (const DbError& e) {
        // Unlike saving there is no rollback here, so work that writes must go through saving
        // instead.
        dialogs().error(e.message());
    }
}

// The request variables that the menu sets, by name (those of the context's own name table and
// the menu's block of the context).
QString* menuText(const QString& name)
{
    // Returns the address of the variable itself, so the caller can both read and assign it. The
    // lookup is case-sensitive and expects a lower-case name; setRequest lowers the name before it
    // calls.
    Context& c = ctx();
    // The table is static and built once, so it holds member pointers and not addresses: each call
    // applies them to the context that ctx() returns at that moment.
    static const QHash<QString, QString Context::*> own{
        {QStringLiteral("ytdpayslips"), &Context::ytdpayslips},
        {QStringLiteral("specificemps"), &Context::specificemps},
        {QStringLiteral("extractflag"), &Context::extractflag},
        {QStringLiteral("ytdallowflag"), &Context::ytdallowflag},
        {QStringLiteral("ytdexportflag"), &Context::ytdexportflag},
        {QStringLiteral("multmode"), &Context::multmode},
        {QStringLiteral("compositeflag"), &Context::compositeflag},
        {QStringLiteral("totalsbycompany"), &Context::totalsbycompany},
        {QStringLiteral("historymode"), &Context::historymode},
        {QStringLiteral("usdmedaid"), &Context::usdmedaid},
        {QStringLiteral("bfwdmode"), &Context::bfwdmode},
        {QStringLiteral("m1pmethod"), &Context::m1pmethod},
        {QStringLiteral("paymethodname"), &Context::paymethodname},
        {QStringLiteral("banklayout"), &Context::banklayout},
        {QStringLiteral("backupmode"), &Context::backupmode},
        {QStringLiteral("backupkind"), &Context::backupkind},
        {QStringLiteral("modeflag"), &Context::modeflag},
        {QStringLiteral("callmode"), &Context::callmode},
        {QStringLiteral("periodrange"), &Context::periodrange},
        {QStringLiteral("reportswitch"), &Context::reportswitch},
        {QStringLiteral("printmode"), &Context::printmode},
        {QStringLiteral("kindletter"), &Context::kindletter},
        {QStringLiteral("necindustry"), &Context::necindustry},
        {QStringLiteral("netpaykind"), &Context::netpaykind},
        {QStringLiteral("userreportmode"), &Context::userreportmode},
        {QStringLiteral("calledfrom"), &Context::calledfrom},
        {QStringLiteral("bysemester"), &Context::bysemester},
    };
    auto it = own.constFind(name);
    if (it != own.constEnd())
        return &(c.*(it.value()));
    // This one belongs to the report definitions and not to the context, so it can't be listed in
    // the table of Context members above.
    if (name == QLatin1String("specifickind"))
        return &reportdefvars().specifickind;
    return contextText(name);
}

// The whole-number counterpart of menuText, with the same lower-case rule. setRequest asks this
// one first, so a name known to both would be treated as a number.
int* menuInteger(const QString& name)
{
    Context& c = ctx();
    if (name == QLatin1String("reportno"))
        return &c.reportno;
    if (name == QLatin1String("exportno"))
        return &c.exportno;
    if (name == QLatin1String("enquirykind"))
        return &c.enquirykind;
    if (name == QLatin1String("screenmode"))
        return &c.screenmode;
    if (name == QLatin1String("optionno"))
        return &c.optionno;
    if (name == QLatin1String("specificcode"))
        return &reportdefvars().specificcode;
    return contextInteger(name);
}

// Items and menus that the adaptation hides under enquiry access; the frame refuses them (and
// everything below them) under that access even when they are reached some other way.
bool hiddenForEnquiry(const QString& path)
{
    // These entries are compared with the result of menuKey, so they must be spelt in the form it
    // returns. An item added here should be hidden in AdaptMenu as well, because this list makes
    // the frame refuse the item but does not take it off the menu.
    static const QStringList hidden{
        QStringLiteral("set up files"), QStringLiteral("recover database"), QStringLiteral("pay run|start of pay"),
        QStringLiteral("pay run|pay generation"), QStringLiteral("pay run|pay update to end pay run"),
        QStringLiteral("sundry options|leave options"), QStringLiteral("year end|zimra itf 16"), QStringLiteral("year end|print p6s"),
        QStringLiteral("year end|final fds run"), QStringLiteral("pay run|monetary changes|monetary details"),
        QStringLiteral("employees|monetary details"), QStringLiteral("employees|seldom used|termination dates"),
        QStringLiteral("employees|seldom used|subscriptions"),
    };
    const QString key = menuKey(path);
    // A path matches when it equals an entry or lies below it. "set up files|seldom
    // used|categories" is caught by "set up files"; the added bar keeps a longer sibling such as
    // "year end|print p6s again" from being caught by "year end|print p6s".
    for (const QString& h : hidden)
        if (key == h || key.startsWith(h + QLatin1Char('|')))
            return true;
    return false;
}

// The pay date and period shown as the current ones: the period's own pay day once the period has
// its calendar row; before the period is started (after the pay update of the period before it)
// the pay date and period the calendar gives it, the ones Start of Pay offers (period 1 of the next
// tax year once December's period is updated). The stored pay date belongs to the period before
// until then.
struct ShownPeriod {
    // Text in the form dd/MM/yyyy when it is worked out from the calendar; otherwise it is the
    // text as stored in the period row or the company record.
    QString payDate;
    int period = 0;
};
// Tries three sources in turn: the calendar row of the current period, a date worked out from the
// last row there is, and last the values stored with the company. The caller gets a period
// together with the date that belongs to it, since the two can differ from c2period and c2paydate.
ShownPeriod shownPeriod()
{
    const Context& c = ctx();
    try {
        // A row whose pay day is blank counts as not started, so the search goes on to the
        // worked-out date instead of showing an empty one.
        if (const auto row = readperiodrecord(c.c2comp, c.c2taxyear, c.c2period); row && !row->payDay.trimmed().isEmpty())
            return {row->payDay, c.c2period};
        // Applies when the last calendar row is older than the current period. With c2period 7 and
        // period 6 as the last row, the date for period 7 is reckoned from the pay day of period
        // 6.
        if (const auto last = lastperiodrecord(c.c2comp, c.c2taxyear); last && last->period < c.c2period) {
            // When the last row closes the tax year, the next pay run is period 1 of c2taxyear +
            // 1, whatever c2period says. An invalid first date is not shown; the code then tries
            // the ordinary next date.
            if (yearEndsWith(c.c2paid, last->period, last->payDay, c.c2taxyear)) {
                const QDate first = firstPeriodPayDate(c.c2taxyear + 1, c.c2paid);
                if (first.isValid())
                    return {first.toString(QStringLiteral("dd/MM/yyyy")), 1};
            }
            const QDate next = nextPayDate(c.c2paid, last->period, last->payDay, c.c2taxyear);
            if (next.isValid())
                return {next.toString(QStringLiteral("dd/MM/yyyy")), c.c2period};
        }
    } catch (const DbError&) {
    }
    // Reached when no usable date came out above or when the database failed on the way. The
    // failure is swallowed because this text is just a label, and the menu should still open.
    return {c.c2paydate, c.c2period};
}

} // namespace

// ---- hooks -----------------------------------------------------------------------------------

MenuHooks::MenuHooks()
    : readParameters([] { a30parameters(); }),
      readPayState([] { a69rdsalgen(); }),
      readCalendar([] { a139checkdate(); }),
      currencyCaption([] { a54currentcurrency(); }),
      b01version([] { notBuilt(); }),
      backupDatabase([] { notBuilt(); }),
      backupReminder([] {}),
      logRunBackup([] {}),
      restoreDatabase([] { notBuilt(); }),
      openLoanCorrection([] { notBuilt(); }),
      loadRates([] {}),
      adjustmentFix([] {}),
      reloadCompany([] { a01rdcompandparam(); }),
      anyUserLayouts([] { return true; }),
      makeIdIndex([] {
          // The operator is told only when d41makeidtbl reports success; a false result passes
          // without a message from here.
          if (d41makeidtbl())
              dialogs().message(QStringLiteral("The ID Number index has been rebuilt for all employees"));
      }),
      afterRestore([] {}),
      databaseUserName([] { return dm().UserName(); })
{
}

// The hooks belong to the current session and start out with the defaults above. The reference is
// returned so that they can be replaced. Callers in this file test a hook before they call it
// where it could be empty, because calling an empty std::function throws std::bad_function_call.
MenuHooks& menuHooks()
{
    return currentSession().kept<MenuHooks>();
}

// ---- checks and the use count ----------------------------------------------------------------

bool menuAnyStaff()
{
    // The check leaves its answer in ctx().anystaff and this function turns it into a bool. The
    // stored answer is a side effect that the STAFFQUIET step of runSteps relies on.
    a84anystaff();
    return ctx().anystaff == QLatin1String("Y");
}

// Uses the same ctx().anystaff as menuAnyStaff, so whichever of the two ran last decides what is
// stored there. Take the returned value rather than reading the field later.
bool menuAnyCurrentStaff()
{
    a83anycurrstaff();
    return ctx().anystaff == QLatin1String("Y");
}

// Runs the archive check afresh on each call; AdaptMenu calls it at every adaptation and the "A"
// step before an item that needs archived employees.
bool menuAnyArchive()
{
    a112anyarchive();
    return ctx().archivefound == QLatin1String("Y");
}

// Besides answering, this sets fromperiod, toperiod, viewyear and trancfound in the context.
// payUpdate ignores the returned value and reads trancfound.
bool menuAnyPeriodTransactions()
{
    Context& c = ctx();
    // The range is narrowed to the single current period: with c2period 7 the query counts rows
    // whose period lies between 7 and 7.
    c.fromperiod = c.toperiod = c.c2period;
    c.viewyear = c.c2taxyear;
    const int n = dm().ibquorin
                      .scalar(QStringLiteral("select count(*) from qvtran where t1comp = ? and t1year = ? and t1period between ? and ?"),
                              {c.c2comp, c.viewyear, c.fromperiod, c.toperiod})
                      .toInt();
    c.trancfound = n > 0 ? QStringLiteral("Y") : QStringLiteral("N");
    return n > 0;
}

// Adds one to the counter of the option in ctx().optionno for the month of the given day. The date
// is a parameter so that the caller decides it; CountOptionUse passes the computer's date. Set
// optionno before the call: zero or less means that there is nothing to count.
void menuCountOptionUse(const QDate& today)
{
    Context& c = ctx();
    if (c.optionno <= 0)
        return;
    // An operator with enquiry access writes nothing, the counter of the options' use included.
    if (c.accesslevel == QLatin1String("E"))
        return;
    // The counter's year is the computer's calendar year, kept apart from the year being viewed:
    // a viewed year moved on to it would turn the company's pay date into 31 January of that year
    // at the next load of the company record, and every payslip would print that date.
    const int year = today.year();
    // There is one column for each month, so a day in March gives u2show3. A column name can't be
    // bound as a parameter and is put into the statement text; it is built from a fixed word and a
    // month number, nothing typed by anyone.
    const QString column = QStringLiteral("u2show") + QString::number(today.month());
    Database& db = dm().ibquorin;
    // The order company, option, year is that of the placeholders in both the count and the
    // update, and of the first three columns of the insert.
    const QVariantList key{c.c2comp, c.optionno, year};
    const QVariant exists =
        db.scalar(QStringLiteral("select count(*) from qvusage where u2comp = ? and u2option = ? and u2year = ?"), key);
    // A row is created with just its own month filled. If it was inserted in March, April may
    // still be null, and coalesce turns that into 0 so that the first use in April gives 1; null +
    // 1 would stay null.
    if (exists.toInt() > 0)
        db.exec(QStringLiteral("update qvusage set %1 = coalesce(%1, 0) + 1 where u2comp = ? and u2option = ? and u2year = ?").arg(column),
                key);
    else
        db.exec(QStringLiteral("insert into qvusage (u2comp, u2option, u2year, %1) values (?, ?, ?, 1)").arg(column), key);
}

// ---- the form --------------------------------------------------------------------------------

Tqvmenu::Tqvmenu(QWidget* parent) : QDialog(parent)
{
    // The order of the calls below matters: the status area hands bar_ to its layout, so the bar
    // must exist first, and the two version labels are created by buildStatusArea before they are
    // given their text.
    setObjectName(QStringLiteral("qvmenu"));
    setWindowTitle(QStringLiteral("Quorin Menu"));
    buildMenuBar();
    buildStatusArea();
    lblvnumber->setText(QStringLiteral("Version Number ") + programVersionLabel());
    lblversion->setText(programVersionLabel());
}

Tqvmenu::~Tqvmenu() = default;

// Builds the menus from the item tables and fills the lookups used by the rest of the class.
// menus_ is keyed by the raw caption path with its ampersands, byPath_ by the menuKey form of the
// same path, byName_ by the lower-case item name, and defs_ leads from an action back to its table
// entry.
void Tqvmenu::buildMenuBar()
{
    bar_ = new QMenuBar(this);
    bar_->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the bar inside the window on platforms that would otherwise move it to a shared bar of
    // the desktop.
    bar_->setNativeMenuBar(false);
    // Top-level menus in bar order.
    for (const QString& caption : menuBarCaptions()) {
        QMenu* m = bar_->addMenu(caption);
        const QString key = menuKey(caption);
        // Object names carry no spaces, plus signs or slashes: "excel files + disc i/o" becomes
        // "excelfilesdiscio".
        m->setObjectName(key.split(QLatin1Char(' ')).join(QString()).remove(QLatin1Char('+')).remove(QLatin1Char('/')));
        menus_.insert(caption, m);
        byPath_.insert(key, m->menuAction());
    }
    for (const MenuItemDef& def : menuItems()) {
        const QStringList parts = QString::fromUtf8(def.path).split(QLatin1Char('|'));
        // The first part is looked up with its raw spelling, so it must be written exactly as in
        // menuBarCaptions(). An entry that names no such menu is skipped without a message.
        QMenu* parent = menus_.value(parts.first());
        if (!parent)
            continue;
        QString raw = parts.first();
        // Walks the parts between the top menu and the item itself. For "Reports|Labour
        // Costs|Daily Costs By Employee" the loop runs once, for "Labour Costs"; a path of two
        // parts has nothing between and skips the loop.
        for (int i = 1; i + 1 < parts.size(); ++i) {
            raw += QLatin1Char('|') + parts[i];
            QMenu* sub = menus_.value(raw);
            // A submenu is made by the first item that mentions it and reused by those after it,
            // so the order of the table decides where a submenu stands in its parent.
            if (!sub) {
                sub = parent->addMenu(parts[i]);
                sub->setObjectName(QStringLiteral("mnu") + menuKey(raw).remove(QRegularExpression(QStringLiteral("[^a-z0-9]"))));
                menus_.insert(raw, sub);
                byPath_.insert(menuKey(raw), sub->menuAction());
            }
            parent = sub;
        }
        QAction* a = nullptr;
        // A last part of "-" makes a separator. It gets no connection, but it is entered in the
        // lookups like an item, so it can be found by its name.
        if (parts.last() == QLatin1String("-")) {
            a = parent->addSeparator();
        } else {
            a = parent->addAction(parts.last());
            // The definition is looked up when the item is clicked. Mouse, keyboard and click()
            // all arrive here by way of the triggered signal and so go through runItem and its
            // access check.
            connect(a, &QAction::triggered, this, [this, a] {
                if (const MenuItemDef* d = defs_.value(a))
                    runItem(*d, a);
            });
        }
        a->setObjectName(QString::fromLatin1(def.name));
        // BeginItem reads this tag back as the item's number, which becomes ctx().menutag.
        a->setData(def.tag);
        byName_.insert(QString::fromLatin1(def.name).toLower(), a);
        // Separators in one menu share the same path, so the last one replaces the others in this
        // lookup; they can still be told apart by name.
        byPath_.insert(menuKey(QString::fromUtf8(def.path)), a);
        // The address of the table entry is kept, so the table returned by menuItems() must
        // outlive the menu. The same holds for menuHeadingItems() below.
        defs_.insert(a, &def);
    }
    // Submenu headings with an action of their own: clicking the heading runs it (see eventFilter).
    for (const MenuItemDef& def : menuHeadingItems()) {
        // Headings come after the items because their submenus are created by the items below
        // them. An entry whose path has no submenu is passed over.
        QAction* a = findPath(QString::fromUtf8(def.path));
        if (!a || !a->menu())
            continue;
        a->setObjectName(QString::fromLatin1(def.name));
        a->setData(def.tag);
        byName_.insert(QString::fromLatin1(def.name).toLower(), a);
        defs_.insert(a, &def);
        connect(a, &QAction::triggered, this, [this, a] {
            if (const MenuItemDef* d = defs_.value(a))
                runItem(*d, a);
        });
        // Dropping the last part gives the menu in which the heading stands. The event filter goes
        // on that menu because it is the one that receives the click; Qt opens a submenu on such a
        // click and does not trigger the heading. headingParents_ holds one heading for each
        // parent menu.
        QStringList parts = QString::fromUtf8(def.path).split(QLatin1Char('|'));
        parts.removeLast();
        if (QMenu* parent = menu(parts.join(QLatin1Char('|')))) {
            headingParents_.insert(parent, a);
            parent->installEventFilter(this);
        }
    }
    // Hidden at design time.
    menus_.value(QStringLiteral("S&tores"))->menuAction()->setVisible(false);
    menus_.value(QStringLiteral("Security"))->menuAction()->setVisible(false);
    // The starting state matters for an item that AdaptMenu touches just under some conditions.
    // Gratuity Payments, for instance, is left as it is when the company is not small and p7flag12
    // is not "Y", so it must begin hidden.
    for (const char* p : {"Reports|Current Deductions|Standard Deductions|Zimra US$ Adjustments",
                          "Reports|Current Deductions|Standard Deductions|Zimra ZWG Adjustments",
                          "Reports|Current Earnings|Seldom Used|Arrears Report", "YTD Enquiries|Other Transactions|Gratuity Payments",
                          "Reports|Current Earnings|Outstanding Salaries", "Reports|Reports by Period|Seldom Used|Hours Worked by Grade",
                          "Excel Files + Disc I/O|Disc File I/O|Old Mutual Disc"})
        setVisibleItem(QString::fromLatin1(p), false);
}

// Creates the widgets of the window body, lays them out from top to bottom and connects the
// buttons. Texts that depend on the company are filled in later by FormActivate, which runs each
// time the menu is shown.
void Tqvmenu::buildStatusArea()
{
    auto* outer = new QVBoxLayout(this);
    outer->setMenuBar(bar_);
    lblvnumber = makeLabel(this, "lblvnumber", QString());
    lblversion = makeLabel(this, "lblversion", QString());
    lbldbver = makeLabel(this, "lbldbver", QString());
    lblver = makeLabel(this, "lblver", QStringLiteral("Data Base Folder "));
    edtfolder = makeEdit(this, "edtfolder", true);
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    lbltaxyear = makeLabel(this, "lbltaxyear", QString());
    lblpaydate = makeLabel(this, "lblpaydate", QString());
    lblcurrency = makeLabel(this, "lblcurrency", QString());
    lblpaid = makeLabel(this, "lblpaid", QString());
    lblleave = makeLabel(this, "lblleave", QString());
    imgphoto = makeLabel(this, "imgphoto", QString());
    edtoperator = makeEdit(this, "edtoperator", false);
    edtcell = makeEdit(this, "edtcell", false);
    edtemail = makeEdit(this, "edtemail", false);
    // The filter lets eventFilter see focus and keys in the three contact edits: focus to notice a
    // change, F9 to save it.
    for (QLineEdit* e : {edtoperator, edtcell, edtemail})
        e->installEventFilter(this);
    // The keys are refused one by one (refuseNumberKey); the validator keeps pasted text to the same set.
    edtcell->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+,.\\-]*")), edtcell));
    btnupdatename = makeButton(this, "btnupdatename", QStringLiteral("Update Contact  (F9)"));
    lblcheck = makeLabel(this, "lblcheck", QString());
    lblwait = makeLabel(this, "lblwait", QString());
    lbldatabase = makeLabel(this, "lbldatabase", QStringLiteral("Please wait whilst we check your DataBase"));
    lbltable = makeLabel(this, "lbltable", QString());
    edttable = makeEdit(this, "edttable", true);
    edtname = makeEdit(this, "edtname", true);
    btnbackup = makeButton(this, "btnbackup", QStringLiteral("&Backup Data Base"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Quorin (Esc)"));
    butversion = makeButton(this, "butversion", QStringLiteral("Automatic Update of Database "));
    btncleareditmode = makeButton(this, "btncleareditmode", QStringLiteral("Reset Edit Modes"));
    btnselect = makeButton(this, "btnselect", QStringLiteral("Click Top Banner for Options"));
    btnsendbackup = makeButton(this, "btnsendbackup", QStringLiteral("Email us your Current &Backup"));
    btnsendemail = makeButton(this, "btnsendemail", QStringLiteral("Please &Email us your Feedback"));
    btnzimra = makeButton(this, "btnzimra", QStringLiteral("Zimra Website Public Notices"));
    btntinno = makeButton(this, "btntinno", QStringLiteral("Notes on Uploading Tin Numbers"));
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.hintIsText = false});
    imgexit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    imgexit->setAutoRaise(true);

    auto* company = new QHBoxLayout;
    company->addWidget(edtcompany);
    company->addWidget(edtcompanyname, 1);
    company->addWidget(imgphoto);
    outer->addLayout(company);
    auto* form = new QFormLayout;
    form->addRow(lblver, edtfolder);
    form->addRow(lbltaxyear, lblpaydate);
    form->addRow(lblcurrency, lblpaid);
    form->addRow(lblleave, lbldbver);
    form->addRow(lblvnumber, lblversion);
    form->addRow(edtoperator, edtcell);
    form->addRow(edtemail, btnupdatename);
    form->addRow(lbltable, edttable);
    outer->addLayout(form);
    // Both panels add themselves to the end of this layout, so the place of these two calls
    // decides where they appear. buildContactPanel also creates btncontact, which the second
    // button row below needs, and buildReminderPanel hides lblpaid and lblleave, which must exist
    // by now.
    buildReminderPanel();
    buildContactPanel();
    outer->addWidget(edtname);
    outer->addWidget(lblcheck);
    outer->addWidget(lblwait);
    outer->addWidget(lbldatabase);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnselect, btnbackup, butversion, btncleareditmode, btnexit}) buttons->addWidget(b);
    buttons->addWidget(imgexit);
    outer->addLayout(buttons);
    auto* more = new QHBoxLayout;
    for (QPushButton* b : {btnsendbackup, btnsendemail, btnzimra, btntinno, btncontact}) more->addWidget(b);
    outer->addLayout(more);
    // These appear when there is something to show: progress labels during a check or repair, and
    // btnupdatename once a contact detail has been changed.
    for (QWidget* w : std::initializer_list<QWidget*>{lblcheck, lblwait, lbldatabase, lbltable, edttable, edtname, btnupdatename})
        w->hide();

    // The Exit button asks through exitWithConfirmation, while the exit image, like Esc, leaves at
    // once.
    connect(btnexit, &QPushButton::clicked, this, &Tqvmenu::btnexitClick);
    connect(imgexit, &QToolButton::clicked, this, &Tqvmenu::ExitProgram);
    connect(btnbackup, &QPushButton::clicked, this, &Tqvmenu::btnbackupClick);
    connect(btnupdatename, &QPushButton::clicked, this, &Tqvmenu::btnupdatenameClick);
    // The e-mail buttons: the e-mail screen in its backup (9) or feedback (8) mode.
    auto sendEmail = [this](int mode) {
        // Sending a backup is refused under enquiry access; feedback remains open to every
        // operator.
        if (mode == 9 && ctx().accesslevel == QLatin1String("E")) {
            dialogs().message(kEnquireOnly);
            return;
        }
        ctx().reportno = mode;
        ctx().menutag = 0;
        // EndItem is called just when the screen ran. If it could not be created, showScreen has
        // not hidden the menu and there is nothing to restore.
        if (showScreen(QStringLiteral("Tqvemail"), nullptr, true, 0))
            EndItem();
    };
    connect(btnsendbackup, &QPushButton::clicked, this, [sendEmail] { sendEmail(9); });
    connect(btnsendemail, &QPushButton::clicked, this, [sendEmail] { sendEmail(8); });
    connect(btnzimra, &QPushButton::clicked, this, [] { screens().openWeb(QStringLiteral("zimranotices")); });
    connect(btntinno, &QPushButton::clicked, this, [] { screens().openWeb(QStringLiteral("zimranotices")); });
    connect(butversion, &QPushButton::clicked, this, [] {
        ctx().dbcheckmode = QStringLiteral("N");
        if (menuHooks().b01version)
            menuHooks().b01version();
    });
}

// Builds the four memo lines, the switch that keeps them open and the three labels about the last
// pay run. It starts closed; ShowReminder and btnmemoClick open and close it.
void Tqvmenu::buildReminderPanel()
{
    auto* grid = new QGridLayout;
    // The array runs from 0 to 3 but the object names from edtmemo1 to edtmemo4.
    for (int i = 0; i < 4; ++i) {
        edtmemo[i] = new QLineEdit(this);
        edtmemo[i]->setObjectName(QStringLiteral("edtmemo") + QString::number(i + 1));
        grid->addWidget(edtmemo[i], i, 0, 1, 3);
    }
    btnmemo = new QPushButton(QStringLiteral("&Show Reminder"), this);
    btnmemo->setObjectName(QStringLiteral("btnmemo"));
    // In a dialog a push button with auto-default takes Enter as a click when it has the focus.
    // Turned off, the key travels on to keyPressEvent, where Enter moves to the next control.
    btnmemo->setAutoDefault(false);
    btnupdate = new QPushButton(QStringLiteral("Update Memo (F9)"), this);
    btnupdate->setObjectName(QStringLiteral("btnupdate"));
    btnupdate->setAutoDefault(false);
    cmbmemo = new QComboBox(this);
    cmbmemo->setObjectName(QStringLiteral("cmbmemo"));
    cmbmemo->addItems({QStringLiteral("No"), QStringLiteral("Yes")});
    // Needed for the double click that turns the switch over, which eventFilter handles.
    cmbmemo->installEventFilter(this);
    lblmemo = new QLabel(QStringLiteral("Always Show Memo"), this);
    lblmemo->setObjectName(QStringLiteral("lblmemo"));
    lblcrossrate = new QLabel(this);
    lblcrossrate->setObjectName(QStringLiteral("lblcrossrate"));
    lblstartgen = new QLabel(this);
    lblstartgen->setObjectName(QStringLiteral("lblstartgen"));
    lbllastversion = new QLabel(this);
    lbllastversion->setObjectName(QStringLiteral("lbllastversion"));
    grid->addWidget(btnmemo, 4, 0);
    grid->addWidget(btnupdate, 4, 1);
    grid->addWidget(lblmemo, 5, 0);
    grid->addWidget(cmbmemo, 5, 1);
    grid->addWidget(lblcrossrate, 6, 0);
    grid->addWidget(lblstartgen, 6, 1);
    grid->addWidget(lbllastversion, 6, 2);
    // The cast relies on buildStatusArea having installed a QVBoxLayout, so this method can't be
    // called before that.
    static_cast<QVBoxLayout*>(layout())->addLayout(grid);

    // Hidden at design time, with the pay labels that show beside it.
    ctx().reminderhidden = QStringLiteral("Y");
    // The hidden widgets must agree with reminderhidden set to "Y" above: F9 and btnmemoClick go
    // by that flag and not by what is visible.
    for (QWidget* w : std::initializer_list<QWidget*>{edtmemo[0], edtmemo[1], edtmemo[2], edtmemo[3], btnupdate, cmbmemo, lblmemo,
                                                      lblcrossrate, lblstartgen, lbllastversion, lblpaid, lblleave})
        w->hide();

    connect(btnmemo, &QPushButton::clicked, this, &Tqvmenu::btnmemoClick);
    // The edit modes left set by stations that stopped while editing an employee.
    connect(btncleareditmode, &QPushButton::clicked, this, [] { runRepair(QString(), QString(), [](RepairRun&) { n540cleareditmodes(); }); });
    connect(btnupdate, &QPushButton::clicked, this, &Tqvmenu::btnupdateClick);
    // A choice of the operator (not the activation's own setting) changes the switch.
    connect(cmbmemo, &QComboBox::activated, this, [this] {
        // Whatever is not "Yes" is taken as "No"; the first letter, "Y" or "N", is what gets
        // stored.
        const QString text = cmbmemo->currentText() == QLatin1String("Yes") ? QStringLiteral("Yes") : QStringLiteral("No");
        reminderSwitch(text.left(1));
    });
}

// Creates an empty panel with its button. The rows are filled by LoadMakerContacts at each
// activation, which is why just the form layout is installed here.
void Tqvmenu::buildContactPanel()
{
    btncontact = new QPushButton(QStringLiteral("Show Brelcove Contact Details"), this);
    btncontact->setObjectName(QStringLiteral("btncontact"));
    btncontact->setAutoDefault(false);
    pnlcontacts = new QWidget(this);
    pnlcontacts->setObjectName(QStringLiteral("pnlcontacts"));
    // Passing the panel to the constructor installs the layout on it; LoadMakerContacts fetches it
    // back through pnlcontacts->layout().
    new QFormLayout(pnlcontacts);
    static_cast<QVBoxLayout*>(layout())->addWidget(pnlcontacts);
    pnlcontacts->hide();
    connect(btncontact, &QPushButton::clicked, this, &Tqvmenu::ToggleMakerContacts);
}

// Goes through menuKey, so a path can be given without the ampersands of the captions. Gives null
// when no item or submenu has that path.
QAction* Tqvmenu::findPath(const QString& path) const
{
    return byPath_.value(menuKey(path), nullptr);
}

// A name wins over a path. Names are compared in lower case, so "CashEmp" and "cashemp" find the
// same item.
QAction* Tqvmenu::item(const QString& nameOrPath) const
{
    if (QAction* a = byName_.value(nameOrPath.toLower(), nullptr))
        return a;
    return findPath(nameOrPath);
}

// Gives null both for an unknown path and for an item that is not a submenu.
QMenu* Tqvmenu::menu(const QString& captionPath) const
{
    QAction* a = findPath(captionPath);
    return a ? a->menu() : nullptr;
}

// Tells whether the operator could get to an item through the menus: it and every menu above it
// must be visible. Access rights are not looked at; runItem checks those when the item is run.
bool Tqvmenu::reachable(const QString& nameOrPath) const
{
    QAction* a = item(nameOrPath);
    if (!a || !a->isVisible())
        return false;
    const MenuItemDef* d = defs_.value(a);
    // An item found by its name has to be turned into its path before the menus above it can be
    // worked out. A submenu without a definition was found by its path, so the argument itself
    // serves.
    QString path = d ? QString::fromUtf8(d->path) : nameOrPath;
    QStringList parts = path.split(QLatin1Char('|'));
    // Strips one part at a time: for "Reports|Labour Costs|Daily Costs By Employee" it checks
    // "Reports|Labour Costs" and then "Reports". A path above that isn't in the lookup does not
    // count as hidden.
    while (parts.size() > 1) {
        parts.removeLast();
        QAction* up = findPath(parts.join(QLatin1Char('|')));
        if (up && !up->isVisible())
            return false;
    }
    return true;
}

// Runs an item as if it had been chosen by hand, including the checks in runItem. An unknown name
// does nothing.
void Tqvmenu::click(const QString& nameOrPath)
{
    if (QAction* a = item(nameOrPath))
        a->trigger();
}

// An unknown path is ignored, so a misspelt path in AdaptMenu changes nothing and gives no sign of
// it. Check the spelling against the item table when you add one.
void Tqvmenu::setVisibleItem(const QString& path, bool visible)
{
    if (QAction* a = findPath(path))
        a->setVisible(visible);
}

// Changes just the text on the screen. Lookups go by the path in the item table, so an item that
// was renamed is still found under its first path.
void Tqvmenu::setCaption(const QString& path, const QString& caption)
{
    if (QAction* a = findPath(path))
        a->setText(caption);
}

void Tqvmenu::keyPressEvent(QKeyEvent* e)
{
    // Enter moves to the next control; Esc leaves the menu (and so the program) at once.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The key is used up here; passed on to QDialog, Enter would press the default button.
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        ExitProgram();
        return;
    }
    // F9 saves the reminder lines while the reminder panel is open (never the empty or stale lines
    // of a closed one); in a changed contact edit it saves the contact details (eventFilter).
    if (e->key() == Qt::Key_F9) {
        if (ctx().reminderhidden != QLatin1String("Y"))
            btnupdate->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Serves three kinds of watched objects: the contact edits, the memo switch, and the menus that
// contain a heading with an action of its own. Returning true uses the event up; false lets the
// widget handle it as usual.
bool Tqvmenu::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* e = qobject_cast<QLineEdit*>(watched); e && (e == edtoperator || e == edtcell || e == edtemail)) {
        if (event->type() == QEvent::FocusIn) {
            contactEntered(e);
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving for a message box or a popup is not leaving the edit.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                contactLeft(e);
        } else if (event->type() == QEvent::KeyPress) {
            // F9 in a contact edit saves the contact details once a change has shown the button.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9 && btnupdatename->isVisibleTo(this)) {
                btnupdatename->click();
                return true;
            }
            // A refused key is used up by returning true, so it never reaches the edit; an
            // accepted one goes on to it.
            if (e == edtcell)
                return refuseNumberKey(static_cast<QKeyEvent*>(event), NumericSet::Amount);
        }
        return false;
    }
    if (watched == cmbmemo && event->type() == QEvent::MouseButtonDblClick) {
        // A double click turns the switch over.
        const QString text = cmbmemo->currentText() == QLatin1String("Yes") ? QStringLiteral("No") : QStringLiteral("Yes");
        // Setting the text from code does not send the activated signal that a choice by the
        // operator sends, so the new value is saved by the call that follows.
        cmbmemo->setCurrentText(text);
        reminderSwitch(text.left(1));
        return true;
    }
    if (auto* m = qobject_cast<QMenu*>(watched); m && event->type() == QEvent::MouseButtonRelease) {
        QAction* heading = headingParents_.value(m, nullptr);
        const auto* me = static_cast<QMouseEvent*>(event);
        // The release counts just when the mouse is over the heading itself and the heading is
        // visible and enabled; releases over other items of the same menu are left to Qt.
        if (heading && m->actionAt(me->position().toPoint()) == heading && heading->isVisible() && heading->isEnabled()) {
            while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            m->hide();
            // Triggered after the open menus have been closed, so that the item's screen does not
            // open under a popup that still holds the mouse.
            heading->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tqvmenu::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Every showing of the menu refreshes it from the database. Running it inside reading turns a
    // database failure into a message instead of an exception escaping from a Qt event handler.
    reading([this] { FormActivate(); });
}

// ---- activation and adaptation ---------------------------------------------------------------

void Tqvmenu::FormActivate()
{
    // Refreshes the whole window from the database and the context: parameters, labels, contact
    // edits, menu adaptation, loan wording and logo. It runs when the menu is shown and again from
    // EndItem if a screen ran while the menu stayed visible, so each step must bear being
    // repeated.
    Context& c = ctx();
    c.progtitle = QStringLiteral("Quorin");
    lblcheck->hide();
    // The parameters come first because the flags and texts used further down are taken from the
    // context that they fill.
    if (menuHooks().readParameters)
        menuHooks().readParameters();
    setMenuColour(cmbmemo, c.backcolour);
    // The text of the switch is set from code, which sends no activated signal, so displaying the
    // stored value does not write it back.
    if (c.q1flag85 == QLatin1String("Y")) {
        ShowReminder();
        cmbmemo->setCurrentText(QStringLiteral("Yes"));
    } else {
        cmbmemo->setCurrentText(QStringLiteral("No"));
    }
    // The caption has to be worked out before the next line copies it into the label.
    if (menuHooks().currencyCaption)
        menuHooks().currencyCaption();
    lblcurrency->setText(c.currcaption);
    const QString kind = c.c2sw == QLatin1String("W") ? QStringLiteral("Wages") : QStringLiteral("Salaries");
    // "W" is weekly, "F" fortnightly and whatever else monthly. With c2paid "F", c2sw "W" and
    // c2timehd "H" the label reads "Fortnightly Wages Paid by Hours".
    const QString freq = c.c2paid == QLatin1String("W")   ? QStringLiteral("Weekly ")
                         : c.c2paid == QLatin1String("F") ? QStringLiteral("Fortnightly ")
                                                          : QStringLiteral("Monthly ");
    const QString basis = c.c2timehd == QLatin1String("H") ? QStringLiteral(" Paid by Hours ") : QStringLiteral(" Paid by Days ");
    lblpaid->setText(freq + kind + basis);
    lblleave->setText(c.c2leavehd == QLatin1String("H") ? QStringLiteral(" Leave in Hrs") : QStringLiteral(" Leave in Days"));
    const ShownPeriod shown = shownPeriod();
    lblpaydate->setText(QStringLiteral("Pay Date ") + shown.payDate + QStringLiteral(" Period ") + QString::number(shown.period));
    for (QLineEdit* e : {edtoperator, edtcell, edtemail}) setMenuColour(e, c.backcolour);
    edtoperator->setText(c.c2contact);
    edtemail->setText(c.compemail);
    edtcell->setText(c.c2cell);
    // The edits were just filled from the context, so there is no change left to save.
    btnupdatename->hide();
    setWindowTitle(c.progtitle + QStringLiteral(" Menu"));
    LoadMakerContacts();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    // The constructor has put the program's version into lblversion, and the label is used here as
    // the source for the context.
    c.versiontext = lblversion->text();
    lbldbver->setText(QStringLiteral("Database Version ") + QString::number(c.dbversion));
    edtfolder->setText(c.dbfile);
    for (QLineEdit* e : edtmemo) setMenuColour(e, c.backcolour);
    // Resetting the edit modes of other stations is offered just where several users work on the
    // database.
    btncleareditmode->setVisible(c.severalusers);
    lbltaxyear->setText(QStringLiteral("Tax Year ") + QString::number(c.c2taxyear));
    AdaptMenu();

    // The company's word for "Loan".
    const QString word = QString(c.p7loanname).remove(QLatin1Char(' '));
    if (word.isEmpty())
        c.loanname = QStringLiteral("Loan");
    else
        c.loanname = c.p7loanname;
    if (word != QLatin1String("Loan")) {
        setCaption(QStringLiteral("Loans"), c.loanname + QStringLiteral("s"));
        setCaption(QStringLiteral("Loans|Loan Capture"), c.loanname + QStringLiteral(" Capture"));
        setCaption(QStringLiteral("Loans|Loan Codes"), c.loanname + QStringLiteral(" Codes"));
    }

    // Company logo.
    c.logofile.clear();
    imgphoto->clear();
    if (!c.p7logo.isEmpty()) {
        const QString file = QDir(rootFolder()).filePath(QStringLiteral("photos/") + c.p7logo + QStringLiteral(".jpg"));
        // A missing file passes quietly, while a file that is there but can't be read is reported.
        // The picture is scaled to a height of 64 pixels with its proportions kept.
        if (QFileInfo::exists(file)) {
            QPixmap pix;
            if (pix.load(file)) {
                imgphoto->setPixmap(pix.scaledToHeight(64));
                c.logofile = file;
            } else {
                dialogs().error(QStringLiteral("Cannot display this JPG file"));
            }
        }
    }
    // The backup reminder: once per log-on, at the menu's first activation, asked when the menu
    // is on the screen (a question asked while the window is still being shown leaves it without
    // its size). Later activations (after every item) do not ask again.
    screenRan_ = false;
    // The flag is set before the question is scheduled, so a second activation in the meantime
    // can't schedule another one.
    if (c.p7flag89 == QLatin1String("N") && !reminderAsked_) {
        reminderAsked_ = true;
        // With this as the context object the call is dropped if the menu is destroyed first.
        // Visibility is tested again when it runs, since the menu may have been hidden by an item
        // by then.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && menuHooks().backupReminder)
                reading([] { menuHooks().backupReminder(); });
        });
    }
    // ShowReminder may have put the focus on the first memo line; it is moved to the neutral
    // button at the end of the activation.
    btnselect->setFocus();
    setVisibleItem(QStringLiteral("Recover Database|Restore Cloud Backups"),
                   cloudBetaJoined());
}

// Shows, hides and renames items according to the operator's access, the company record and the
// parameter flags. The calls run from top to bottom and a later one overrides an earlier one for
// the same path, so keep the order when you add a rule. It makes the menu fit the company; the
// refusal of items under enquiry access is enforced in runItem.
void Tqvmenu::AdaptMenu()
{
    Context& c = ctx();
    // The pay state flags, p7flag87 among them, are read again here because items change them
    // while they run.
    if (menuHooks().readPayState)
        menuHooks().readPayState();
    if (menuHooks().readCalendar)
        menuHooks().readCalendar();
    const bool enquiry = c.accesslevel == QLatin1String("E");
    const bool small = c.p7flag72 == QLatin1String("Y");
    // Sets the same visibility on a list of paths. Hiding a submenu takes everything below it off
    // the screen without changing the state of the items inside.
    auto vis = [this](std::initializer_list<const char*> paths, bool v) {
        for (const char* p : paths) setVisibleItem(QString::fromLatin1(p), v);
    };

    // Once p7flag87 has been "N", exportAmtsGone_ stays set for the life of this menu object, so
    // the item does not come back even when the flag later turns to "Y".
    if (c.p7flag87 == QLatin1String("N"))
        exportAmtsGone_ = true;
    if (exportAmtsGone_)
        vis({"Pay Run|Useful Extras|Export Current Amts"}, false);
    // Both adjustments need p7flag87 to be "Y". After that p7flag122 decides: "N" hides the US$
    // item, "A" hides the ZWG item in the next line, and another value such as "E" shows both.
    vis({"Reports|Current Deductions|Standard Deductions|Zimra US$ Adjustments"}, yes(c.p7flag87) && c.p7flag122 != QLatin1String("N"));
    vis({"Reports|Current Deductions|Standard Deductions|Zimra ZWG Adjustments"}, yes(c.p7flag87) && c.p7flag122 != QLatin1String("A"));
    setCaption(QStringLiteral("Year End|Year to Date Reports|ZWG Medical Aid"), QStringLiteral("Medical Aid Code 93"));
    setCaption(QStringLiteral("Year End|Year to Date Reports|US$ Medical Aid"), QStringLiteral("US$ Medical Aid Code 83"));
    vis({"Pay Run|Signature / Coinage Reports|Detailed Signature Report", "Pay Run|Signature / Coinage Reports|Signature List by Pay Point",
         "Pay Run|Signature / Coinage Reports|Net Signature Listing", "Employees|Employee Masterfile|Farm Master"},
        true);
    vis({"Pay Run|Signature / Coinage Reports|Signature Listing"}, false);
    vis({"Reports|Current Deductions|Standard Deductions|US$ Pension"}, c.p7flag122 == QLatin1String("E") && c.q1flag24 != QLatin1String("B"));
    vis({"Pay Run|Bank Transfers|Standard Layouts|BancABC"}, yes(c.q1flag19));
    // An empty flag and "N" both hide the item; whatever else shows it.
    vis({"Set Up Files|Seldom Used|Categories"}, !c.p7flag119.isEmpty() && c.p7flag119 != QLatin1String("N"));

    // "D" and "W" both switch on the daily cost items and differ just in the wording. "Y" belongs
    // to multiple costing further down, so the two groups are never shown together by this flag.
    const bool daily = c.p7flag43 == QLatin1String("D") || c.p7flag43 == QLatin1String("W");
    vis({"Pay Run|Monetary Changes|Daily Quantities by Cost Centre", "Pay Run|Monetary Changes|Daily Cost Enquiry",
         "Reports|Labour Costs|Daily Costs By Cost Centre", "Reports|Labour Costs|Daily Costs By Employee",
         "Sundry Options|not used anymore|Empty Daily Costs Table"},
        daily);
    if (daily) {
        const QString word = c.p7flag43 == QLatin1String("D") ? QStringLiteral("Daily ") : QStringLiteral("Weekly ");
        // These are looked up by item name and given a whole new text. With "D" the first becomes
        // "Daily Quantities by Cost Centre", with "W" "Weekly Quantities by Cost Centre".
        const struct {
            const char* name;
            const char* text;
        } renames[] = {{"dailycost", "Quantities by Cost Centre"},
                       {"dailyenq", "Costs Enquiry by Employee"},
                       {"reports_labourcosts_dailycostsbycostcentre", "Costs by Cost Centre"},
                       {"reports_labourcosts_dailycostsbyemployee", "Costs by Employee"}};
        for (const auto& r : renames)
            if (QAction* a = item(QString::fromLatin1(r.name)))
                a->setText(word + QString::fromLatin1(r.text));
    }
    vis({"Recover Database|Copy Back Backup"}, c.p7flag94 == QLatin1String("C"));
    vis({"Employees|Seldom Used|Arrears", "Reports|Current Earnings|Seldom Used|Arrears Report"}, yes(c.p7flag114));
    const bool archive = menuAnyArchive();
    vis({"Employees|Employee Masterfile|Archived Employees", "YTD Enquiries|Archived Employees"}, archive);
    vis({"Reports|Current Earnings|Seldom Used|Coinage Analysis", "Pay Run|Signature / Coinage Reports|Cash Analysis|Cash Analysis by Employee"},
        c.c2sw == QLatin1String("S"));
    vis({"Reports|Current Earnings|Seldom Used|Non Transferable Net Amounts"}, c.p7minbank > 0);

    // The same items are listed in hiddenForEnquiry, which refuses them if they are reached in
    // some other way. Keep the two lists in step.
    vis({"Pay Run|Pay Update to End Pay Run", "Pay Run|Pay Generation", "Recover Database", "Sundry Options|Leave Options",
         "Year End|Zimra ITF 16", "Year End|Print P6s", "Year End|Final FDS Run", "Pay Run|Monetary Changes|Monetary Details",
         "Employees|Monetary Details"},
        !enquiry);
    btnbackup->setVisible(!enquiry);
    vis({"Set Up Files"}, !enquiry);
    // Applies just when the operator may change data; under enquiry access the parent menu is
    // hidden as a whole, so the items in it can be left alone.
    if (!enquiry)
        vis({"Set Up Files|Bank Account Details|Bank Names", "Set Up Files|Bank Account Details|Bank Branch Details",
             "Set Up Files|Bank Account Details|Company Bank", "Set Up Files|Seldom Used|Excel Codes", "Set Up Files|Seldom Used|Departments"},
            true);
    // There are three cases: enquiry access hides the item, a company in "Zim" shows it, and with
    // another country its present state is left alone.
    if (enquiry)
        vis({"Pay Run|Start of Pay"}, false);
    else if (c.c2country == QLatin1String("Zim"))
        vis({"Pay Run|Start of Pay"}, true);
    vis({"Employees|Seldom Used|Termination Dates"}, !enquiry && !small);
    // Under enquiry access these items are not touched here and keep the state they had.
    if (!enquiry)
        vis({"Employees|Seldom Used|Old / New Employers", "Employees|Seldom Used|Increase Basic Salary", "Employees|Seldom Used|Uniform Sizes",
             "Reports|Current Earnings|Payroll Summaries", "Reports|Other Options|User Defined Reports"},
            !small);
    vis({"Employees|Seldom Used|Subscriptions"}, !small && !enquiry);
    vis({"Leave|Import Leave Journals", "Leave|Leave Journals Listing", "Leave|Leave Transaction Report",
         "Excel Files + Disc I/O|Export Files|Export Leave Due", "Excel Files + Disc I/O|Export Files", "Excel Files + Disc I/O|Other Import Files",
         "Excel Files + Disc I/O|Disc File I/O|Baztech Clock Card Input", "Loans|Calculate Interest", "Loans|Current Report by Cost Centre",
         "Loans|Other Loan Reports|Interest Report", "Loans|Other Loan Reports|Journal Transaction CSV File",
         "Loans|Other Loan Reports|Loan Transaction Report", "Sundry Options|Enquiries|Employee Dates", "Sundry Options|Enquiries",
         "Sundry Options|not used anymore|Long Service Journals",
         "Sundry Options|not used anymore|Utilities|Seldom Used|Compare Transactions with Allow/Dedns", "Reports|Other Options|Formal Letters",
         "YTD Enquiries|Other Transactions|Medical Aid", "Reports|Labour Costs|Current Costs Per Employee",
         "Reports|Current Earnings|Overtime|Overtime by Cost Centre", "Reports|Current Earnings|Top 11 Allowances",
         "Reports|Current Earnings|Seldom Used", "Reports|Current Deductions|Top 10 Sundry Dedns", "Reports|Current Deductions|Seldom Used",
         "Reports|Current Deductions|Seldom Used|Mining Labour Return", "Reports|Reports by Period|Seldom Used|Rounding Bfwd and Allow",
         "Reports|Reports by Period|Seldom Used|Past Payslips", "Reports|Reports by Period|Deductions|2nd Pension"},
        !small);
    // Remembered like exportAmtsGone_: once the company was seen as small the submenu stays
    // hidden. The list above names items inside this submenu but not the submenu itself, so it
    // would not bring it back.
    if (small)
        seldomGone_ = true;
    if (seldomGone_)
        vis({"Reports|Reports by Period|Seldom Used"}, false);
    // If neither condition holds, the item keeps its state, which is hidden from the time the bar
    // was built.
    if (small)
        vis({"YTD Enquiries|Other Transactions|Gratuity Payments"}, false);
    else if (yes(c.p7flag12) && c.c2country == QLatin1String("Zim"))
        vis({"YTD Enquiries|Other Transactions|Gratuity Payments"}, true);
    // Asks for an explicit "N" and not just for something other than "Y", so an empty flag leaves
    // the item hidden although small is false.
    vis({"Excel Files + Disc I/O|Disc File I/O|Old Mutual Disc"}, c.p7flag72 == QLatin1String("N"));
    vis({"Stores", "Sundry Options|On Advisement from Brelcove|Clear Stores Usage Table"}, yes(c.p7flag102));
    vis({"Medical Aid"}, c.c2automedaid != QLatin1String("Z"));
    vis({"Set Up Files|Automatic Allowances"}, yes(c.p7flag4));
    vis({"Set Up Files|Automatic Deductions"}, yes(c.p7flag128));
    // Just "Y" shows these; "D" and "W" in the same flag stand for the daily cost items above.
    vis({"Reports|Labour Costs|Earnings Allocation Report", "Reports|Labour Costs|Multiple Cost Centre Report",
         "Pay Run|Monetary Changes|Multiple Costing"},
        yes(c.p7flag43));
    vis({"Reports|Reports by Period|Seldom Used|Hours Worked by Grade"}, yes(c.p7flag59));
    vis({"Reports|Current Earnings|Outstanding Salaries"}, yes(c.p7flag76));
    vis({"Pay Run|Signature / Coinage Reports|Cash Analysis|Botswana Coinage by Company"}, false);
    vis({"Set Up Files|Seldom Used|Account Numbers"}, true);
    vis({"Pay Run|Signature / Coinage Reports|Cash By Employee"}, true);
    if (QAction* a = item(QStringLiteral("cashemp")))
        a->setText(QStringLiteral("Cash Breakdown &By Employee"));
    vis({"Pay Run|Signature / Coinage Reports|Cash Analysis|Company Totals for Cash", "Pay Run|Signature / Coinage Reports|Cash Analysis|Coinage Pay Point Totals",
         "NSSA Returns", "NSSA Returns|NSSA Masterfile Data", "Medical Aid|Medical Expenses Takeon", "Medical Aid|Medical Expenses Report",
         "Reports|Reports by Period|Govt Stats|Quarterly Stats", "Reports|Reports by Period|Govt Stats|Wage Distribution",
         "Reports|Reports by Period|Govt Stats|Age Distribution", "YTD Enquiries|Other Transactions|Standard Deductions",
         "Year End|Year End Procedure", "Reports|Current Earnings|Seldom Used|Gratuity Report", "Reports|Current Earnings|All Allowances"},
        true);
    setCaption(QStringLiteral("Reports|Current Earnings|Payroll Summaries|Net/NSSA/NEC"), QStringLiteral("&Net/NSSA/NEC"));
    vis({"Reports|Reports by Period|NEC Reports", "Reports|Current Deductions|NEC Reports"}, true);
    // Without a caption for the company, the wording already on the two menus stays.
    if (!c.neccaption.isEmpty()) {
        setCaption(QStringLiteral("Reports|Reports by Period|NEC Reports|NEC"), c.neccaption);
        setCaption(QStringLiteral("Reports|Current Deductions|NEC Reports"), c.neccaption);
    }
}

// ---- the item frame ---------------------------------------------------------------------------

void Tqvmenu::BeginItem(QAction* sender)
{
    // Called by showScreen once the screen exists. The menu is hidden for as long as the item
    // runs, and EndItem brings it back, so each call needs a matching EndItem or another path that
    // shows the menu again.
    Context& c = ctx();
    hide();
    // The tag was put on the action by buildMenuBar; an item run without an action counts as tag
    // 0.
    c.menutag = sender ? sender->data().toInt() : 0;
    c.progtitle = QStringLiteral("Quorin");
    // A tag of 45 gives the title "Quorin Rep 45"; an item without a positive tag keeps the plain
    // program name.
    if (c.menutag > 0)
        c.progtitle = QStringLiteral("Quorin Rep ") + QString::number(c.menutag);
}

// Closes the frame opened by BeginItem: it renews the connection where just one station is at
// work, brings the menu back with fresh data and closes the contact panel. Items whose checks
// failed come here too, with the menu never hidden.
void Tqvmenu::EndItem()
{
    Context& c = ctx();
    lblcheck->hide();
    if (c.p7flag89 == QLatin1String("N")) {
        // One station works on the company: the connection is opened afresh after every item.
        Database& db = dm().ibquorin;
        if (db.isOpen()) {
            // The open tables are closed before the connection they depend on. Whatever still has
            // to be rolled back must be finished before this point, which is why runItem ends its
            // enquiry transaction first.
            dm().closeAll();
            db.close();
            db.open();
        }
    }
    // Shown again, the menu is activated again; one that stayed on the screen is activated again
    // only after a screen of the item ran (not after a check's message alone).
    if (isHidden())
        show();
    else if (screenRan_)
        FormActivate();
    // ToggleMakerContacts reverses the current state, so the panel is marked open first to make
    // sure that the call closes it.
    c.contactsclosed = QStringLiteral("N");
    ToggleMakerContacts();   // closes the panel
}

// Set ctx().optionno before the call. The month and year come from the computer's date, not from
// the pay period.
void Tqvmenu::CountOptionUse()
{
    menuCountOptionUse(QDate::currentDate());
}

void Tqvmenu::CheckStartOfPay()
{
    // This just gives the message; it neither returns a result nor stops anything. The caller has
    // to test p7flag88 itself, as payGeneration does.
    if (menuHooks().readPayState)
        menuHooks().readPayState();
    if (ctx().p7flag88 == QLatin1String("Y"))
        dialogs().message(QStringLiteral("Please run Start of Pay First"));
}

void Tqvmenu::CheckCurrentPayRun()
{
    // Brings the pay state and the company's period and automatic settings up to date, then tells
    // the operator if the pay run is not ready. Callers stop when p7flag87 is "N" afterwards.
    Context& c = ctx();
    if (menuHooks().readPayState)
        menuHooks().readPayState();
    Table& company = dm().qvcompanytbl;
    // The table is opened if need be and closed at the end in either case, so a caller that needs
    // it open has to open it again.
    if (!company.isActive())
        company.open();
    // If the company isn't found, the context keeps the values it had.
    if (company.locate(QStringLiteral("c2comp"), {c.c2comp}, Locate::CaseInsensitive)) {
        c.c2period = company.field("c2period").asInteger();
        c.c2autonssa = company.field("c2autonssa").asString();
        c.c2autopension = company.field("c2autopension").asString();
        c.c2automedaid = company.field("c2automedaid").asString();
        c.c2autonec = company.field("c2autonec").asString();
        c.c2f7 = company.field("c2f7").asString();
        c.c2f6 = company.field("c2f6").asString();
    }
    company.close();
    if (c.p7flag88 == QLatin1String("Y")) {
        dialogs().message(QStringLiteral("Please run Start of Pay First"));
        // With Start of Pay outstanding p7flag87 is forced to "N", so callers need to test just
        // that one flag to know that the pay run can't go on.
        c.p7flag87 = QStringLiteral("N");
    } else if (c.p7flag87 == QLatin1String("N")) {
        dialogs().message(QStringLiteral("Please Run Pay Generation first"));
    }
}

void Tqvmenu::ReloadCompany()
{
    if (menuHooks().reloadCompany)
        menuHooks().reloadCompany();
}

void Tqvmenu::RunAdjustmentFix()
{
    if (menuHooks().adjustmentFix)
        menuHooks().adjustmentFix();
}

void Tqvmenu::ResetEndYear()
{
    edtname->setText(QStringLiteral(" Resetting End Year"));
    RepairProgress p;
    // An empty text from the repair hides the label. It is hidden once more after the run, in case
    // the last text was not empty.
    p.status = [this](const QString& t) {
        lblwait->setText(t);
        lblwait->setVisible(!t.isEmpty());
    };
    n520sqlendyr(p);
    lblwait->hide();
}

// ---- backup, exit, reminders and contacts -----------------------------------------------------

void Tqvmenu::BackupDatabase()
{
    // The hook takes no arguments: backupkind and backupmode in the context tell it what is
    // wanted, so callers set both just before.
    if (menuHooks().backupDatabase)
        menuHooks().backupDatabase();
}

// Takes the place of QDialog::exec, whose event loop ends as soon as the dialog is hidden. This
// menu hides itself while an item runs, so it needs a loop of its own that ends through done
// alone.
int Tqvmenu::exec()
{
    // A second call while the first is still running is turned away with -1.
    if (loop_)
        return -1;
    setResult(0);
    doneWith_ = false;
    const bool wasModal = testAttribute(Qt::WA_ShowModal);
    setAttribute(Qt::WA_ShowModal, true);
    // The menu may be deleted while the loop runs. In that case no member may be touched any more,
    // so the method leaves with Rejected straight after the loop.
    QPointer<Tqvmenu> guard(this);
    QEventLoop loop;
    loop_ = &loop;
    show();
    // Showing the menu activates it, and done could already be called during that. Since exit on a
    // loop that hasn't started has no effect, the loop is not entered at all then.
    if (!doneWith_)
        loop.exec(QEventLoop::DialogExec);
    if (!guard)
        return QDialog::Rejected;
    // The loop is a local variable, so the pointer is cleared before the method ends; done must
    // not reach for it afterwards, and exec can be called again.
    loop_ = nullptr;
    setAttribute(Qt::WA_ShowModal, wasModal);
    return result();
}

void Tqvmenu::done(int r)
{
    // The flag is set first for the test in exec, then QDialog stores the result and hides the
    // window, and last the loop is released. exec reads the result after the loop, so it has to be
    // stored by then.
    doneWith_ = true;
    QDialog::done(r);
    if (loop_)
        loop_->exit();
}

void Tqvmenu::ExitProgram()
{
    // The start screen frees the menu when its modal run ends, and then ends the program.
    done(QDialog::Rejected);
}

void Tqvmenu::btnexitClick()
{
    // Starts as false, so a database failure during the confirmation leaves the operator in the
    // menu instead of ending the program.
    bool leave = false;
    reading([&] { leave = exitWithConfirmation(this); });
    if (leave)
        ExitProgram();
}

void Tqvmenu::btnbackupClick()
{
    Context& c = ctx();
    // The reads that prepare the backup depend on viewyear and viewperiod, so these are set first.
    // If one of the reads fails, the failure is shown and the backup still follows.
    reading([&c] {
        // The period record of the current period of the company's tax year (the use count may
        // have left the calendar year in viewyear).
        c.viewyear = c.c2taxyear;
        c.viewperiod = c.c2period;
        a236updatesscryear();
        a08rdcodate();
    });
    c.backupkind = QStringLiteral("N");
    c.backupmode = QStringLiteral("N");
    BackupDatabase();
}

void Tqvmenu::ShowReminder()
{
    // Opens the panel, loads the memo lines and shows the figures of the last pay run if there are
    // any. It lets a database failure through to its caller: btnmemoClick and showEvent both run
    // it inside reading.
    Context& c = ctx();
    c.reminderhidden = QStringLiteral("N");
    for (QWidget* w : std::initializer_list<QWidget*>{edtmemo[0], edtmemo[1], edtmemo[2], edtmemo[3], btnupdate, lblpaid, lblleave})
        w->show();
    const QStringList lines = LoadReminder();
    // If fewer than four lines are stored, value(i) gives an empty text for the missing ones, so
    // old text does not stay behind.
    for (int i = 0; i < 4; ++i) edtmemo[i]->setText(lines.value(i));
    btnmemo->setText(QStringLiteral("&Hide Reminder"));
    edtmemo[0]->setFocus();
    cmbmemo->show();
    lblmemo->show();

    // The last pay run of the company: its rate, its times and the release that ran it.
    c.c7ppt = QStringLiteral("999");
    c.viewyear = c.c2taxyear;
    // Picks the period last generated. With c2period 7 and yearupdates 6 it is period 7 once
    // p7flag87 is "Y" and otherwise period 6. If nothing has been updated this year, yearupdates
    // is 0 and the current period is used.
    c.viewperiod = c.p7flag87 == QLatin1String("Y") || c.yearupdates == 0 ? c.c2period : c.yearupdates;
    a315readcotots();
    // The three labels are filled and shown just when totals were found for that period.
    if (c.foundflag == QLatin1String("Y")) {
        lblcrossrate->setText(QStringLiteral("Interbank Rate ") + formatFloat(c.c7crossrate, QStringLiteral("#,##0.####")));
        lblstartgen->setText(QStringLiteral("Started ") + c.c7starttime + QStringLiteral(" Ended ") + c.c7endtime);
        lbllastversion->setText(QStringLiteral("Last Pay Generation Used Version ") + c.c7rel);
        for (QLabel* l : {lblcrossrate, lblstartgen, lbllastversion}) l->show();
    }
}

// Turns the panel over according to reminderhidden. Closing it also stores "N" as the switch, so
// the panel stays closed at later activations until the operator sets the switch to "Yes" again.
void Tqvmenu::btnmemoClick()
{
    Context& c = ctx();
    if (c.reminderhidden == QLatin1String("Y")) {
        reading([this] { ShowReminder(); });
        return;
    }
    c.reminderhidden = QStringLiteral("Y");
    for (QWidget* w : std::initializer_list<QWidget*>{edtmemo[0], edtmemo[1], edtmemo[2], edtmemo[3], btnupdate, lblpaid, lblleave,
                                                      lblstartgen, lbllastversion, lblcrossrate, cmbmemo, lblmemo})
        w->hide();
    btnmemo->setText(QStringLiteral("&Show Reminder"));
    cmbmemo->setCurrentText(QStringLiteral("No"));
    // Setting the combo box from code sends no signal, so the switch has to be saved here.
    saving([] { SaveReminderSwitch(QStringLiteral("N")); });
}

void Tqvmenu::btnupdateClick()
{
    QStringList lines;
    // All four lines are passed on, empty ones included, so each keeps its position when it is
    // loaded again.
    for (QLineEdit* e : edtmemo) lines << e->text();
    saving([&lines] { SaveReminder(lines); });
}

void Tqvmenu::reminderSwitch(const QString& letter)
{
    saving([&letter] { SaveReminderSwitch(letter); });
}

void Tqvmenu::contactEntered(QLineEdit* e)
{
    // Remembers the text at the moment the edit is entered; contactLeft compares with it to find
    // out whether something was changed.
    entryText_.insert(e, e->text());
    setMenuColour(e, ctx().editcolour);
}

void Tqvmenu::contactLeft(QLineEdit* e)
{
    setMenuColour(e, ctx().backcolour);
    // Without a remembered text there is nothing to compare with. The entry is removed at the end,
    // so each entering of the edit is judged once.
    const auto entered = entryText_.constFind(e);
    if (entered == entryText_.constEnd())
        return;
    // The button appears for a changed text that is not empty; emptying an edit does not offer to
    // save by itself. When the button is pressed, all three contact texts are saved, whichever of
    // them changed.
    if (!e->text().isEmpty() && e->text() != entered.value())
        btnupdatename->show();
    entryText_.remove(e);
}

void Tqvmenu::btnupdatenameClick()
{
    const QString name = edtoperator->text();
    const QString cell = edtcell->text();
    const QString email = edtemail->text();
    saving([&] { saveOperatorContact(name, cell, email); });
}

void Tqvmenu::LoadMakerContacts()
{
    // Rebuilds the panel's rows at each activation, so the old ones have to be removed first.
    Context& c = ctx();
    auto* form = static_cast<QFormLayout*>(pnlcontacts->layout());
    while (form->rowCount() > 0) form->removeRow(0);
    // Removing a form row deletes its widgets, so the pointers kept here no longer lead anywhere
    // and must go before ToggleMakerContacts walks through the list.
    contactFields_.clear();
    int n = 0;
    for (const MakerContact& m : makerContacts()) {
        ++n;
        auto* label = new QLabel(m.label, pnlcontacts);
        label->setObjectName(QStringLiteral("lblcontact") + QString::number(n));
        auto* value = new QLineEdit(m.value, pnlcontacts);
        value->setObjectName(QStringLiteral("edtcontact") + QString::number(n));
        value->setReadOnly(true);
        setMenuColour(value, c.backcolour);
        form->addRow(label, value);
        contactFields_ << label << value;
    }
    // Marked open and then toggled, the panel with its new rows ends up closed.
    c.contactsclosed = QStringLiteral("N");
    ToggleMakerContacts();
}

void Tqvmenu::ToggleMakerContacts()
{
    Context& c = ctx();
    // Whatever is not "Y", an empty flag included, counts as open and so leads to closing. The
    // flag is set to the new state in each branch.
    const bool close = c.contactsclosed != QLatin1String("Y");
    if (close) {
        btnsendbackup->show();
        btnzimra->show();
        c.contactsclosed = QStringLiteral("Y");
        btncontact->setText(QStringLiteral("Show Brelcove Contact Details"));
    } else {
        btnsendbackup->hide();
        c.contactsclosed = QStringLiteral("N");
        btncontact->setText(QStringLiteral("Hide Brelcove Contact Details"));
        btnzimra->hide();
    }
    for (QWidget* w : contactFields_) w->setVisible(!close);
    pnlcontacts->setVisible(!close);
}

// Carries out one assignment of the form name=value on a request variable. "reportno=17" sets a
// whole number, "modeflag=Y" a text. The result tells whether the name was known.
bool Tqvmenu::setRequest(const QString& assignment)
{
    const int eq = assignment.indexOf(QLatin1Char('='));
    // Refuses a text without an equals sign (-1) and one with no name before it (0).
    if (eq <= 0)
        return false;
    const QString name = assignment.left(eq).toLower();
    // Split at the first equals sign, so the value may contain further ones. An empty value is
    // allowed: it clears a text variable, and toInt turns it into 0 for a number.
    const QString value = assignment.mid(eq + 1);
    if (int* i = menuInteger(name)) {
        *i = value.toInt();
        return true;
    }
    if (QString* t = menuText(name)) {
        *t = value;
        return true;
    }
    return false;
}

// Works through the item's steps, separated by semicolons, in the order written, and gives false
// at the first check that fails. Later steps are then not carried out, though settings made by
// earlier ones stay. As semicolons separate the steps, a message inside a step can't contain one.
bool Tqvmenu::runSteps(const MenuItemDef& def, QStringList& afterCreate)
{
    Context& c = ctx();
    const QStringList steps = QString::fromUtf8(def.steps).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& s : steps) {
        if (s == QLatin1String("G")) {
            // CheckCurrentPayRun has told the operator the reason already, so this step just
            // stops. It has also refreshed c2f6, which the test for a separate allowance run uses.
            CheckCurrentPayRun();
            if (c.p7flag87 == QLatin1String("N"))
                return false;
            if ((def.flags & menuflag::SepRun) && isSeparateAllowanceRun(c.c2f6))
                return false;
        } else if (s.startsWith(QLatin1String("S:"))) {
            // The text after "S:" is the message for this item, so each item can word it in its
            // own way.
            if (!menuAnyStaff()) {
                dialogs().message(s.mid(2));
                btnexit->setFocus();
                return false;
            }
        } else if (s == QLatin1String("C")) {
            if (!menuAnyCurrentStaff()) {
                dialogs().message(QStringLiteral(" There are no Current Employees that are not absent"));
                btnexit->setFocus();
                return false;
            }
        } else if (s == QLatin1String("A")) {
            if (!menuAnyArchive()) {
                dialogs().message(QStringLiteral("No Archived Employees"));
                return false;
            }
        } else if (s == QLatin1String("L")) {
            // Without a hook the check passes; just a hook that answers false stops the item.
            if (menuHooks().anyUserLayouts && !menuHooks().anyUserLayouts()) {
                dialogs().message(QStringLiteral("No User Defined Reports have been set up yet"));
                return false;
            }
        } else if (s == QLatin1String("FDS")) {
            // An empty value and "N" let the report run; all other values are treated as a final
            // FDS run.
            if (!c.c3finalfds.isEmpty() && c.c3finalfds != QLatin1String("N")) {
                dialogs().message(QStringLiteral("This report is not available for a Final FDS Pay Run"));
                return false;
            }
        } else if (s == QLatin1String("FDSREADY")) {
            // The flag is read afresh first, because the report that sets it may have run since
            // the menu was activated.
            a33rdquest();
            if (c.q1flag52 == QLatin1String("N")) {
                dialogs().message(QStringLiteral("Please run the Complete YTD Totals Report"));
                return false;
            }
        } else if (s == QLatin1String("MANDEV")) {
            // One of the two flags set to "Y" is enough for the report to have something to show.
            if (!yes(c.p7flag37) && !yes(c.p7flag57)) {
                dialogs().message(QStringLiteral("Mandev and Stds Flags set to No so Nothing to Report!"));
                return false;
            }
        } else if (s.startsWith(QLatin1String("ASK:"))) {
            if (!dialogs().confirm(s.mid(4)))
                return false;
        } else if (s == QLatin1String("STAFFQUIET")) {
            // Runs the check for its effect on ctx().anystaff alone; the item goes on whatever the
            // answer.
            menuAnyStaff();
        } else if (s.startsWith(QLatin1String("N:"))) {
            // The use is counted at the point where the step stands. Put after the checks, it
            // counts just the items that really go ahead.
            c.optionno = s.mid(2).toInt();
            CountOptionUse();
        } else if (s.startsWith(QLatin1Char('@'))) {
            // Kept back without its "@" and carried out by showScreen after the screen has been
            // created, so that this value holds over one set during the creation.
            afterCreate << s.mid(1);
        } else {
            // Whatever is not a known step is tried as an assignment. The result is ignored, so a
            // misspelt name in the table passes without notice.
            setRequest(s);
        }
    }
    // The rates are loaded just after all steps have passed, so a refused item does not touch
    // them.
    if (def.flags & menuflag::LoadRates && menuHooks().loadRates)
        menuHooks().loadRates();
    return true;
}

bool Tqvmenu::showScreen(const QString& screenName, QAction* sender, bool beginItem, unsigned flags, const QStringList& afterCreate,
                         const std::function<void(QDialog*)>& prepare)
{
    // The screen has no parent and belongs to this pointer, so it is destroyed when the method
    // returns. If it can't be created, the menu has not been hidden yet and false tells the caller
    // to skip EndItem.
    std::unique_ptr<QDialog> screen(screens().create(screenName, nullptr));
    if (!screen) {
        dialogs().message(kScreenNotBuilt);
        return false;
    }
    // Order matters from here: the late assignments, then the reload of the company, then the
    // caller's own preparation. Each can build on the one before, and all are done before the
    // screen appears.
    for (const QString& a : afterCreate) setRequest(a);
    if (flags & menuflag::ReloadAfterCreate)
        ReloadCompany();
    if (prepare)
        prepare(screen.get());
    if (flags & menuflag::Maximised)
        screen->setWindowState(screen->windowState() | Qt::WindowMaximized);
    if (beginItem)
        BeginItem(sender);
    // Tells EndItem that a screen ran, so a menu that stayed visible is activated again.
    // FormActivate resets it.
    screenRan_ = true;
    screens().runModal(screen.get());
    return true;
}

void Tqvmenu::runItem(const MenuItemDef& def, QAction* action)
{
    // This check stands before everything else, so it covers the special items as well. An item is
    // refused for its ChangesData flag or for its place in the menus.
    if (ctx().accesslevel == QLatin1String("E") &&
        ((def.flags & menuflag::ChangesData) || hiddenForEnquiry(QString::fromUtf8(def.path)))) {
        dialogs().message(kEnquireOnly);
        return;
    }
    // An item that has nothing to run says so, as the items whose screen this build lacks do.
    if (def.opener == Opener::Nothing) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    // Special items branch off before the enquiry transaction below is opened; for them the access
    // check above is what applies, so set ChangesData on a new one that writes.
    if (def.opener == Opener::Special) {
        special(def, action);
        return;
    }
    // An operator with enquiry access changes nothing: what the item's screen and its reports
    // write as they run (their work rows, the marks and totals they keep, the options they
    // remember) goes into one transaction, rolled back once the screen has closed. A write that
    // failed in it is told, as it would have been.
    std::unique_ptr<RunTransaction> enquiry;
    const auto endEnquiry = [&enquiry] {
        // Resetting the pointer makes a second call do nothing, so the normal paths and the
        // failure path below can both call this.
        if (!enquiry) return;
        // The failures are collected before the rollback, but shown after it, so no transaction
        // stays open while the operator reads the message.
        const QStringList failed = dm().ibquorin.runFailures();
        enquiry->rollback();
        enquiry.reset();
        if (!failed.isEmpty()) dialogs().error(failed.join(QLatin1Char('\n')));
    };
    try {
        if (enquiryOnly()) enquiry = std::make_unique<RunTransaction>();
        QStringList afterCreate;
        if (!runSteps(def, afterCreate)) {
            // The transaction is ended before EndItem, which may close and reopen the connection
            // and reads the data for the menu again.
            endEnquiry();
            EndItem();
            return;
        }
        switch (def.opener) {
        case Opener::Web:
            screens().openWeb(QString::fromLatin1(def.screen));
            return;
        case Opener::Screen:
        case Opener::CommonReports:
        case Opener::YtdStdDeductions: {
            // Two kinds of item have a fixed screen; for the ordinary kind the table entry names
            // it.
            const QString name = def.opener == Opener::CommonReports      ? QStringLiteral("Tqveperreport")
                                 : def.opener == Opener::YtdStdDeductions ? QStringLiteral("Tqvestddedn")
                                                                          : QString::fromLatin1(def.screen);
            const bool shown = showScreen(name, action, true, def.flags, afterCreate);
            endEnquiry();
            if (!shown)
                return;
            // AdaptAfter adapts the menu while it is still hidden, AdaptAfterEnd once it is back
            // on the screen and EndItem has refreshed it.
            if (def.flags & menuflag::AdaptAfter)
                AdaptMenu();
            EndItem();
            if (def.flags & menuflag::AdaptAfterEnd)
                AdaptMenu();
            return;
        }
        case Opener::YtdReports:
        case Opener::UserExport: {
            // These two kinds run without BeginItem, so menutag and the title stay as they were
            // and the menu stays visible unless the entry asks for it to be hidden. That is also
            // why it must be shown again here if the screen could not be created.
            if (def.flags & menuflag::HideMenu)
                hide();
            const QString name = def.opener == Opener::YtdReports ? QStringLiteral("Tqveytdreport") : QStringLiteral("Tqvexreport");
            const bool shown = showScreen(name, action, false, def.flags, afterCreate);
            endEnquiry();
            if (!shown) {
                if (isHidden())
                    show();
                return;
            }
            EndItem();
            return;
        }
        default:
            return;
        }
    } catch (const DbError& e) {
        // The transaction has to be ended on this path too. It may fail on the same broken
        // connection, and that must not keep the menu from coming back.
        try {
            endEnquiry();
        } catch (const DbError&) {
            // The item's own failure is the one to tell.
        }
        // BeginItem may have hidden the menu before the failure; without this the operator would
        // be left with no window to go on from.
        if (isHidden())
            show();
        dialogs().error(e.message());
    }
}

// ---- the items with handlers of their own ------------------------------------------------------

void Tqvmenu::payGeneration(QAction* a, int variant)
{
    // variant 0: Pay Generation, 1: Old Pay Generation, 2: Final FDS Pay Generation
    Context& c = ctx();
    // Runs one of the three pay generations with its backups before and after. The checks and
    // questions come first, while the menu is still visible; the context flags set here steer the
    // backup hook and the screen.
    c.calledfrom = QStringLiteral("N");
    CheckStartOfPay();
    if (c.p7flag88 == QLatin1String("Y"))
        return;
    // All three variants are counted under the same option number.
    c.optionno = 590;
    CountOptionUse();
    if (variant != 2)
        c.backupactive = QStringLiteral("Y");
    c.backupkind = QStringLiteral("Y");
    c.backupmode = QStringLiteral("N");
    // The pay run counts as not generated from here on; the flag is set before the backup and
    // before the screen opens.
    c.p7flag87 = QStringLiteral("N");
    c.backupdone = QStringLiteral("N");
    // The question stands first in the condition, so it is asked even when no backup hook is
    // installed. Answering No goes straight on to the generation.
    if (dialogs().confirm(QStringLiteral("Do you want to Backup your Database before running the Pay Generation?")) && menuHooks().backupDatabase)
        menuHooks().backupDatabase();
    if (variant == 0) {
        // The parameters are read before q1flag98 is tested. With "G" in that flag the adjustment
        // fix is left out.
        a33rdquest();
        a312storenstusage();
        if (c.q1flag98 != QLatin1String("G"))
            RunAdjustmentFix();
    }
    c.callmode = QStringLiteral("C");
    // Cleared first so that a "Y" left from an earlier run can't be mistaken for this one.
    c.paygendone = QStringLiteral("N");
    if (!showScreen(variant == 1 ? QStringLiteral("Tqvoldpaygen") : QStringLiteral("Tqvpaygen"), a, true, 0))
        return;
    // The screen's run reached its end and was committed.
    if (paygen().runcompleted == QLatin1String("Y"))
        c.paygendone = QStringLiteral("Y");
    // The menu comes back before the closing backups, so their messages and the question appear
    // over it.
    EndItem();
    if (c.paygendone == QLatin1String("Y")) {
        // The button is hidden while the log backup runs, so it can't be pressed in the meantime.
        btnbackup->hide();
        if (menuHooks().logRunBackup)
            menuHooks().logRunBackup();
        btnbackup->show();
        c.backupkind = QStringLiteral("N");
        c.backupmode = QStringLiteral("N");
        if (dialogs().confirm(QStringLiteral("Do you want to Backup your Database after completing the Pay Generation?")) &&
            menuHooks().backupDatabase)
            menuHooks().backupDatabase();
    }
    if (variant != 2) {
        // The reminder button with the panel marked open: closes the panel.
        c.reminderhidden = QStringLiteral("N");
        btnmemo->click();
    }
}

void Tqvmenu::payUpdate(QAction* a)
{
    Context& c = ctx();
    // This is the one check that leaves without EndItem; all later outcomes pass through the call
    // at the end.
    if (!menuAnyStaff()) {
        dialogs().message(QStringLiteral("Please take on employees first"));
        btnexit->setFocus();
        return;
    }
    c.optionno = 598;
    CountOptionUse();
    CheckCurrentPayRun();
    // CheckCurrentPayRun has given the message already, so nothing is said here when the pay run
    // is not ready.
    if (c.p7flag87 != QLatin1String("N") && c.p7flag88 != QLatin1String("Y")) {
        // Called for trancfound, tested next. Transactions already present for the period mean
        // that the update has been made, and a second one is refused.
        menuAnyPeriodTransactions();
        if (c.trancfound != QLatin1String("N")) {
            dialogs().message(QStringLiteral("There are already transactions for period ") + QString::number(c.startperiod));
        } else {
            // Set to "Y" beforehand, so just the check for a final FDS run can turn it to "N" and
            // stop the update.
            c.anyflag = QStringLiteral("Y");
            if (c.c3finalfds == QLatin1String("Y"))
                a357checkforzero();
            if (c.anyflag == QLatin1String("N")) {
                dialogs().message(QStringLiteral("No Employees to run Pay Update for in this sector"));
            } else {
                c.updatedone = QStringLiteral("N");
                // updatedone was cleared just above, so "Y" means that the screen completed the
                // update now; the backup is offered in that case alone.
                if (showScreen(QStringLiteral("Tqvpayupdate"), a, true, 0) && c.updatedone == QLatin1String("Y")) {
                    c.backupkind = QStringLiteral("N");
                    c.backupmode = QStringLiteral("N");
                    if (dialogs().confirm(QStringLiteral("Do you want to Backup your Database after the Pay Update?")) &&
                        menuHooks().backupDatabase)
                        menuHooks().backupDatabase();
                }
                // Done whether or not the update was completed, since the screen may have changed
                // the pay state that decides which items are visible.
                AdaptMenu();
            }
        }
    }
    EndItem();
}

void Tqvmenu::special(const MenuItemDef& def, QAction* a)
{
    // Picks the action by the item's name from the table. The comparison is case-sensitive, and a
    // name without a branch here does nothing. Branches that open a screen through BeginItem call
    // EndItem when it has run; those that leave the menu visible mostly do without it.
    Context& c = ctx();
    const QString name = QString::fromLatin1(def.name);
    RepairProgress progress;
    // Progress texts go to lblcheck, table names to the pair below; an empty text hides them
    // again. The repaint draws at once, as a repair working in this thread doesn't return to the
    // event loop between texts.
    progress.status = [this](const QString& t) {
        lblcheck->setText(t);
        lblcheck->setVisible(!t.isEmpty());
        lblcheck->repaint();
    };
    progress.table = [this](const QString& t) {
        lbltable->setVisible(!t.isEmpty());
        edttable->setVisible(!t.isEmpty());
        edttable->setText(t);
        edttable->repaint();
    };
    // Gives back a function for showScreen's prepare argument, which sets the window title once
    // the screen exists.
    auto caption = [](const QString& text) { return [text](QDialog* d) { d->setWindowTitle(text); }; };

    try {
        if (name == QLatin1String("start1") || name == QLatin1String("YearEndPayDate1")) {
            // Both items open the same screen, but just the regular Start of Pay is counted as an
            // option in use.
            if (name == QLatin1String("start1")) {
                c.optionno = 580;
                CountOptionUse();
            }
            if (showScreen(QStringLiteral("Tqvcodates"), a, true, 0, {}, caption(QStringLiteral("Start of Pay"))))
                EndItem();
        } else if (name == QLatin1String("paygen")) {
            payGeneration(a, 0);
        } else if (name == QLatin1String("OldPayGeneration1")) {
            payGeneration(a, 1);
        } else if (name == QLatin1String("FinalFDSPayGeneration1")) {
            payGeneration(a, 2);
        } else if (name == QLatin1String("PayUpdate1")) {
            payUpdate(a);
        } else if (name == QLatin1String("PayUpdate2")) {
            CheckCurrentPayRun();
            // The message about a missing pay generation has been given by CheckCurrentPayRun.
            // EndItem follows just when the screen ran, as the menu is not hidden otherwise.
            if (c.p7flag87 != QLatin1String("N") && showScreen(QStringLiteral("Tqvpayupdate"), a, true, 0))
                EndItem();
        } else if (name == QLatin1String("ConverttoZIG1")) {
            c.backupkind = QStringLiteral("T");
            c.backupmode = QStringLiteral("N");
            // Cleared before the backup, so a "Y" found afterwards can only come from the backup
            // just made. An operator who answers No goes on to the conversion without one.
            c.backupdone = QStringLiteral("N");
            if (dialogs().confirm(QStringLiteral("Do you want to Backup your Database before the Conversion?"))) {
                if (menuHooks().backupDatabase) menuHooks().backupDatabase();
                // A backup asked for and not made: nothing is converted.
                if (c.backupdone != QLatin1String("Y")) {
                    dialogs().message(QStringLiteral("The Database has not been backed up - nothing has been converted"));
                    return;
                }
            }
            c.reportno = 17;
            if (showScreen(QStringLiteral("Tqvfixlvebf"), a, true, 0))
                EndItem();
            c.backupkind = QStringLiteral("V");
            c.backupmode = QStringLiteral("N");
            if (dialogs().confirm(QStringLiteral("Do you want to Backup your Database after completing the Conversion?")) &&
                menuHooks().backupDatabase)
                menuHooks().backupDatabase();
        } else if (name == QLatin1String("BankTransferDisc2")) {
            if (!menuAnyStaff()) {
                dialogs().message(QStringLiteral("No Employees in Database "));
                return;
            }
            CheckCurrentPayRun();
            if (c.p7flag87 == QLatin1String("N"))
                return;
            // Serves as the go-ahead for the rest of the branch: it is turned to "N" below when
            // there is nothing to transfer.
            c.kindletter = QStringLiteral("Y");
            a310anytransfers();
            // Transfers in either currency: a period paying its transfers in US$ only has its disc too.
            const int banks = c.c7bank + c.c7nstnobank;
            const int cells = c.mobileqty + c.usdmobileqty;
            const int others = c.transferqty + c.usdtransferqty;
            // Each sum joins two counts. With no bank transfers but usdmobileqty at 4, cells is 4
            // and the screen opens; all three sums must be zero or less for the message to appear.
            if (banks <= 0 && cells <= 0 && others <= 0) {
                dialogs().message(QStringLiteral("There are No Bank or Cell Phone Cash Transfers for this Pay Run - Return to Main Menu?"));
                c.kindletter = QStringLiteral("N");
            }
            if (c.kindletter == QLatin1String("Y")) {
                c.optionno = 596;
                CountOptionUse();
                if (showScreen(QStringLiteral("Tqvbanktfr"), a, true, 0))
                    EndItem();
            }
        } else if (name == QLatin1String("payecalc") || name == QLatin1String("OriginalPAYECalculation1")) {
            if (!menuAnyStaff()) {
                dialogs().message(QStringLiteral("Please take on employees first"));
                btnexit->setFocus();
                return;
            }
            // The calculation covers the periods updated so far: after six updates the range is 0
            // to 6.
            c.fromperiod = 0;
            c.toperiod = c.yearupdates;
            ReloadCompany();
            c.optionno = 610;
            CountOptionUse();
            if (name == QLatin1String("payecalc"))
                c.calledfrom = QStringLiteral("N");
            c.ytdallowflag = QStringLiteral("Y");
            // OriginalPAYECalculation1 keeps this screen. For payecalc the flag q1flag100 chooses
            // between the averaging screen and the standard one.
            QString screen = QStringLiteral("Tqvpayeallnewcalc");
            if (name == QLatin1String("payecalc"))
                screen = yes(c.q1flag100) ? QStringLiteral("Tqvpayaveragecalc") : QStringLiteral("Tqvpayezimracalc");
            if (showScreen(screen, a, true, 0))
                EndItem();
        } else if (name == QLatin1String("fdsdisc")) {
            if (!menuAnyStaff()) {
                dialogs().message(QStringLiteral("No Employees in Database "));
            } else {
                a33rdquest();
                if (c.q1flag52 == QLatin1String("N")) {
                    dialogs().message(QStringLiteral("Please run the Complete YTD Totals Report"));
                } else {
                    c.kindletter = QStringLiteral("W");
                    c.backupmode = QStringLiteral("N");
                    c.p7flag87 = QStringLiteral("N");
                    c.backupdone = QStringLiteral("N");
                    c.backupkind = QStringLiteral("W");
                    if (dialogs().confirm(QStringLiteral("Do you want to Backup your Database before running the ITF16?")) &&
                        menuHooks().backupDatabase)
                        menuHooks().backupDatabase();
                    c.backupactive = QStringLiteral("N");
                    showScreen(QStringLiteral("Tqvfdsdisc"), a, true, 0);
                }
            }
            // Reached after a failed check as well as after the screen; EndItem copes with a menu
            // that was never hidden.
            EndItem();
        } else if (name == QLatin1String("SendBrelcoveYourBackup1")) {
            c.backupkind = QStringLiteral("N");
            c.backupmode = QStringLiteral("Y");
            c.q1flag20 = QStringLiteral("M");
            btnbackup->hide();
            // The log backup says nothing when it succeeds (a failure says so itself): the
            // operator is told where the backup for the maker now is.
            backupvars().lastzip.clear();
            if (menuHooks().logRunBackup)
                menuHooks().logRunBackup();
            // lastzip was emptied before the backup, so a name found here belongs to the backup
            // just made and not to an earlier one.
            if (!backupvars().lastzip.isEmpty())
                dialogs().message(QStringLiteral("Your Backup for Brelcove has been made in ") +
                                  QDir::toNativeSeparators(backupvars().lastzip));
        } else if (name == QLatin1String("Backup3")) {
            c.backupkind = QStringLiteral("N");
            c.backupmode = QStringLiteral("N");
            if (menuHooks().backupDatabase)
                menuHooks().backupDatabase();
        } else if (name == QLatin1String("CopyBack") || name == QLatin1String("Restore1")) {
            // Both items share one hook, and reportno tells it which was chosen: 2 for CopyBack, 1
            // for Restore1.
            c.reportno = name == QLatin1String("CopyBack") ? 2 : 1;
            if (menuHooks().restoreDatabase)
                menuHooks().restoreDatabase();
        } else if (name == QLatin1String("RestoreCloud")) {
            // Marked before the screen is created, and set back on each way out: when the screen
            // is missing, and once it has closed.
            c.restoreactive = QStringLiteral("Y");
            std::unique_ptr<QDialog> screen(screens().create(QStringLiteral("TCloudRestore"), nullptr));
            if (!screen) {
                c.restoreactive = QStringLiteral("N");
                dialogs().message(kScreenNotBuilt);
                return;
            }
            a003startup();
            c.viewyear = c.c2taxyear;
            // As the other restores: the menu steps aside, and is done with only when a backup
            // was put back; otherwise the operator goes on in it.
            const bool shown = isVisible();
            hide();
            const bool restored = screens().runModal(screen.get()) == QDialog::Accepted;
            // The screen is destroyed before the database is opened again or its version is
            // checked, so nothing of it is left during that work.
            screen.reset();
            c.restoreactive = QStringLiteral("N");
            c.backupactive = QStringLiteral("N");
            if (!restored) {
                reopenAfterNoRestore();
                // The menu is shown again just if it was visible when the item was chosen.
                if (shown)
                    show();
                return;
            }
            // Ends the menu's exec with Accepted, whereas leaving the program gives Rejected, so
            // the caller can tell the two apart. The version check and the afterRestore hook still
            // run in this call before control returns there.
            accept();
            if (menuHooks().b01version)
                menuHooks().b01version();
            if (menuHooks().afterRestore)
                menuHooks().afterRestore();
        } else if (name == QLatin1String("ChangePassword1")) {
            showScreen(QStringLiteral("Tqvchgepwd"), nullptr, false, 0);
        } else if (name == QLatin1String("Users1")) {
            // Without a hook the user name is empty, and the item is refused like for any other
            // login that isn't the one named below.
            const QString user = menuHooks().databaseUserName ? menuHooks().databaseUserName() : QString();
            if (user != QLatin1String("GLOVEBIRD_OPS")) {
                dialogs().error(QStringLiteral("You do not have permissions to manage users."));
                return;
            }
            showScreen(QStringLiteral("Tqvuser"), nullptr, false, 0);
        } else if (name == QLatin1String("CheckDatabaseVersion1")) {
            RepairProgress p;
            // lbldatabase has a fixed text from buildStatusArea, so the progress text just decides
            // whether it is visible.
            p.status = [this](const QString& t) {
                lbldatabase->setVisible(!t.isEmpty());
                lbldatabase->repaint();
            };
            CheckDatabaseVersion(p);
        } else if (name == QLatin1String("checksem")) {
            CheckSemesterValues();
        } else if (name == QLatin1String("DeleteDuplicatePmaster1")) {
            DeleteDuplicatePmaster();
        } else if (name == QLatin1String("FidCorruptDatabase1")) {
            showScreen(QStringLiteral("TqvfixCorruption"), nullptr, false, 0);
        } else if (name == QLatin1String("ResetEndYear1")) {
            if (dialogs().confirm(QStringLiteral("Are you sure you want to Correct the End Dates ? ")))
                ResetEndYear();
        } else if (name == QLatin1String("DeleteMismatchedEmployees1")) {
            DeleteMismatchedEmployees();
        } else if (name == QLatin1String("ResetSalgen1")) {
            ResetSalgen();
        } else if (name == QLatin1String("Add1toPeriod1")) {
            AddOneToPeriod();
        } else if (name == QLatin1String("Subtract1fromPeriod1")) {
            SubtractOneFromPeriod();
        } else if (name == QLatin1String("MatchEndDates1")) {
            MatchEndDates(progress);
        } else if (name == QLatin1String("clearstores")) {
            ClearStoresUsage();
        } else if (name == QLatin1String("SetAllPayPoints1")) {
            SetAllPayPoints(progress);
        } else if (name == QLatin1String("RemoveaPayPoint2") || name == QLatin1String("RemoveAPayPoint1")) {
            // The older item of the same name removes the pay point too (it once opened the
            // archive of terminated staff, which deletes employees of every pay point).
            RemoveAPayPoint(progress);
        } else if (name == QLatin1String("CloudBackupSettings")) {
            showScreen(QStringLiteral("Tqvcloudsettings"), nullptr, false, 0);
            // The settings screen may have changed whether the cloud backup is joined. This item
            // runs without EndItem, so the menu is not activated again and the item has to be
            // adjusted here.
            setVisibleItem(QStringLiteral("Recover Database|Restore Cloud Backups"),
                           cloudBetaJoined());
        } else if (name == QLatin1String("CorrectAbsentFlag1")) {
            CorrectAbsentFlag(progress);
        } else if (name == QLatin1String("ResetAbsentFlag1")) {
            ResetAbsentFlag(progress);
        } else if (name == QLatin1String("CheckEndDates1")) {
            // A copy, so the redirection of the table names to lblwait holds for this check alone;
            // the status texts still go to lblcheck.
            RepairProgress p = progress;
            p.table = [this](const QString& t) {
                lblwait->setText(t);
                lblwait->setVisible(!t.isEmpty());
                lblwait->repaint();
            };
            CheckEndDates(p);
        } else if (name == QLatin1String("IDNumbers1")) {
            // The scope is set before the hook runs, as the hook takes no arguments.
            c.staffscope = QStringLiteral("A");
            if (menuHooks().makeIdIndex)
                menuHooks().makeIdIndex();
            EndItem();
        } else if (name == QLatin1String("Emptycosts")) {
            EmptyDailyCosts();
        } else if (name == QLatin1String("ResetBankstoDefault1")) {
            ResetBanksToDefault();
        } else if (name == QLatin1String("CorrrectLoanRepayments1")) {
            if (menuHooks().openLoanCorrection)
                menuHooks().openLoanCorrection();
        }
    } catch (const DbError& e) {
        // A screen opened through BeginItem has hidden the menu; after a failure it is brought
        // back before the message, so the operator can go on.
        if (isHidden())
            show();
        dialogs().error(e.message());
    }
}

} // namespace qv
