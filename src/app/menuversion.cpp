#include "app/menuversion.h"

#include "codes/dedncodes.h"
#include "payroll/records/adjustmentfix.h"

#include "app/apphelpers.h"
#include "app/menurepairs.h"
#include "backup/localbackup.h"
#include "reports/common/monthendset.h"
#include "app/qvinitialscr.h"
#include "app/qvmenuscr.h"
#include "screens/common/screenregistry.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/outputnotices.h"
#include "common/paystate.h"
#include "common/questrec.h"
#include "common/startup.h"
#include "common/sqlhelpers.h"
#include "db/qvdtmscr.h"
#include "db/upgradefinish.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "reports/user/reportdefs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QDialog>
#include <QFileInfo>
#include <QWidget>

#ifndef QUORIN_FILE_VERSION
#define QUORIN_FILE_VERSION "1.0.836.1"
#endif

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;

using apphelpers::opened;

// The company's settings row (q1comp = c2comp, q1seq = "0") made current; false without it.
bool locateSettingsRow()
{
    Context& c = ctx();
    c.q1seq = QStringLiteral("0");
    return opened(dm().qvquesttbl).locate(QStringLiteral("Q1COMP;Q1SEQ"), {c.c2comp, c.q1seq});
}

// The version information the program carries: key, label, value.
struct VersionKey {
    const char* key;
    const char* label;
};
const VersionKey kVersionKeys[] = {
    {"CompanyName", "Company Name"},       {"FileDescription", "File Description"},
    {"FileVersion", "File Version"},       {"InternalName", "Internal Name"},
    {"LegalCopyright", "Legal Copyright"}, {"LegalTradeMarks", "Legal Trade Marks"},
    {"OriginalFilename", "Original Filename"}, {"ProductName", "Product Name:"},
    {"ProductVersion", "Product Version"}, {"Comments", "Comments"},
    {"Author", "Author"},                  {"Designer", "Designer"},
    {"E-Mail", "E-Mail"},                  {"Tel", "Tel"},
    {"Fax", "Fax"},                        {"UserLicense", "User License"},
};

QString versionValue(const char* key)
{
    const QString k = QString::fromLatin1(key);
    if (k == QLatin1String("FileVersion") || k == QLatin1String("ProductVersion"))
        return applicationFileVersion();
    if (k == QLatin1String("FileDescription"))
        return QStringLiteral("Quorin Payroll");
    if (k == QLatin1String("InternalName") || k == QLatin1String("OriginalFilename"))
        return QStringLiteral("quorin");
    if (k == QLatin1String("ProductName"))
        return QStringLiteral("Quorin");
    return QString();
}

bool isOwnProgram(const QString& fileName)
{
    const QString own = QCoreApplication::applicationFilePath();
    if (own.isEmpty() || fileName.isEmpty())
        return false;
    return QFileInfo(fileName).canonicalFilePath() == QFileInfo(own).canonicalFilePath();
}

} // namespace

// ------------------------------------------------------------------------ version check

int b01version(const StatusText& status)
{
    Context& c = ctx();
    if (status)
        status(QStringLiteral("Please wait whilst we check the Data Base Version"));
    UpgradeState& st = upgradeState();
    st.dbcheckmode = c.dbcheckmode.isEmpty() ? kN : c.dbcheckmode;
    st.dbfile = c.dbfile;
    st.dbfolder = c.dbfolder;
    st.c2comp = c.c2comp;
    st.c2country = c.c2country;
    dm().closeAll();
    // An upgrade works on a copy of the file: no other connection of ours may hold it open.
    SQLConnection1().close();
    const int version = checkDatabaseVersion(dm().ibquorin, st);
    c.dbversion = version;
    if (status)
        status(QStringLiteral("Database Version ") + QString::number(version));
    return version;
}

int butversionClick(const StatusText& status)
{
    ctx().dbcheckmode = kN;
    return b01version(status);
}

void installVersionCheck(const StatusText& status)
{
    // The start of a company runs the check in the mode the start screen chose (dbcheckmode "M"
    // from its Check Database box); the menu's own button always uses "N".
    setVersionCheck([status] { b01version(status); });
    UpgradeHooks& h = upgradeHooks();
    if (!h.readCompany)
        h.readCompany = [] {
            a19rdcomp();
            if (ctx().foundflag == kY)
                ctx().c2nec = dm().qvcompanytbl.field("c2nec").asString();
        };
    if (!h.savePayGeneratedFlag)
        h.savePayGeneratedFlag = [] { a70salgen(); };
}

// ------------------------------------------------------------------------ version resource

QString applicationFileVersion() { return QStringLiteral(QUORIN_FILE_VERSION); }

void ReadVersionInfo(const QString& fileName, QStringList& lines)
{
    lines.clear();
    if (!isOwnProgram(fileName)) {
        lines << QStringLiteral("No File Version Available");
        return;
    }
    for (const VersionKey& k : kVersionKeys) {
        const QString value = versionValue(k.key);
        if (!value.isEmpty())
            lines << QString::fromLatin1(k.label) + QLatin1Char('=') + value;
    }
    if (!lines.isEmpty())
        lines << QStringLiteral("Language= English (United Kingdom)");
}

QString GetApplicationVersion()
{
    QStringList lines;
    ReadVersionInfo(QCoreApplication::applicationFilePath(), lines);
    const QString label = QStringLiteral("File Version=");
    for (const QString& l : lines)
        if (l.startsWith(label))
            return l.mid(label.size());
    return QString();
}

// ------------------------------------------------------------------------ the menu's services

namespace {

// Shows a status text on a label of the window in front (the menu, or the start screen).
void showOnFrontLabel(const char* label, const QString& text, bool hideWhenEmpty)
{
    QWidget* front = QApplication::activeModalWidget();
    if (!front)
        front = QApplication::activeWindow();
    if (!front)
        return;
    if (auto* l = front->findChild<QLabel*>(QLatin1String(label))) {
        l->setText(text);
        l->setVisible(!hideWhenEmpty || !text.isEmpty());
        l->repaint();
    }
}

// The run-log texts go to lblcheck; an empty text hides it.
void showCheckText(const QString& text) { showOnFrontLabel("lblcheck", text, true); }

// The version texts go to lbldbver.
void showVersionText(const QString& text) { showOnFrontLabel("lbldbver", text, false); }

// The window a backup or screen of the menu's services hides while it runs: the modal window in
// front, or the menu that is still being activated (it is not modal until its activation ends).
QDialog* frontDialog()
{
    QWidget* front = QApplication::activeModalWidget();
    if (qobject_cast<Tqvmenu*>(front))
        return static_cast<QDialog*>(front);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<Tqvmenu*>(w); menu && menu->isVisible())
            return menu;
    return qobject_cast<QDialog*>(front);
}

} // namespace

RunLogServices& runLogServices()
{
    static RunLogServices s;
    return s;
}

void LogRunBackup(const StatusText& status, bool splitPay)
{
    Context& c = ctx();
    auto say = [&](const QString& t) {
        if (status) status(t);
    };
    auto run = [](const std::function<void()>& f) {
        if (f)
            f();
        else
            dialogs().message(kScreenNotBuilt);
    };
    const RunLogServices& s = runLogServices();
    if (c.q1flag20 == QLatin1String("N"))
        return;
    if (c.q1flag20 == QLatin1String("M")) {
        say(QStringLiteral("Creating Log file for Email Backup"));
        say(QStringLiteral("Sending Backup via Email"));
        run(s.d18brelcovelogbackup);
        say(QString());
        return;
    }
    c.printmode = c.q1flag20 == QLatin1String("E") ? QStringLiteral("E") : QStringLiteral("B");
    // The summaries are the run log's own, kept beside the log backup: no message a file.
    OutputNoticeHold logFiles;
    say(QStringLiteral("Creating Log file for Payroll Summary"));
    if (c.q1flag41 != QLatin1String("Y") && splitPay)
        run(s.d14printnstsummary);
    else
        run(s.d12printsummary);
    say(QStringLiteral("Completing Log"));
    run(s.d17logbackup);
    say(QString());
}

void installMenuServices()
{
    MenuHooks& h = menuHooks();
    // The combined summary is the log's for a company that pays in two currencies.
    h.logRunBackup = [] {
        const QString mode = ctx().p7flag122;
        LogRunBackup(showCheckText, mode == QLatin1String("E") || mode == QLatin1String("C"));
    };
    // The log step's summaries and zip backups (nobody installed others).
    RunLogServices& log = runLogServices();
    if (!log.d12printsummary)
        log.d12printsummary = [] { d12printsummary(); };
    if (!log.d14printnstsummary)
        log.d14printnstsummary = [] { d14printnstsummary(); };
    if (!log.d17logbackup)
        log.d17logbackup = [] { d17logbackup(); };
    if (!log.d18brelcovelogbackup)
        log.d18brelcovelogbackup = [] { d18brelcovelogbackup(); };
    // The user report items: a company's first use gets the sample layouts, so there is always a
    // list to show.
    h.anyUserLayouts = [] {
        h02anyreports();
        return ctx().anyrows == QLatin1String("Y");
    };
    h.b01version = [] { butversionClick(showVersionText); };
    h.backupDatabase = [] { BackupDatabase(frontDialog()); };
    h.backupReminder = [] { backupReminder(frontDialog()); };
    h.restoreDatabase = [] { RestoreDatabase(frontDialog()); };
    h.openLoanCorrection = [] { OpenLoanCorrection(frontDialog()); };
    // Before a pay generation: the US$ flags of the deduction codes, then the adjustment fix.
    h.adjustmentFix = [] {
        f60readdedn();
        n710adjustmentfix();
    };
    h.afterRestore = [] {
        if (Tqvinitial* s = Tqvinitial::instance())
            s->btnshowClick();
    };
    // "Check Database Version" sets dbcheckmode itself.
    repairHooks().b01version = [] { b01version(showVersionText); };
    screens().registerScreen(QStringLiteral("Tqvmenu"), [](QWidget* parent) -> QDialog* { return new Tqvmenu(parent); });
}

void RestoreDatabase(QDialog* menu)
{
    Context& c = ctx();
    if (!screens().has(QStringLiteral("Tqvrestore"))) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    c.restoreactive = kY;
    a003startup();
    c.viewyear = c.c2taxyear;
    QDialog* screen = screens().create(QStringLiteral("Tqvrestore"), nullptr);
    // The menu steps aside while the restore screen runs; it is done with only once a backup
    // has been put back (the restored company is then logged on afresh).
    const bool menuShown = menu && menu->isVisible();
    if (menu)
        menu->hide();
    c.backupdone = kN;
    bool restored = false;
    if (screen) {
        // The restore screen closes accepted only when it has put a backup back.
        restored = screens().runModal(screen) == QDialog::Accepted;
        if (restored) c.backupdone = QStringLiteral("Y");
        delete screen;
    }
    c.restoreactive = kN;
    if (!restored) {
        // Left without a restore: the company is as it was and the operator goes on in the menu.
        c.backupactive = kN;
        reopenAfterNoRestore();
        if (menuShown)
            menu->show();
        return;
    }
    if (menu)
        menu->accept();
    try {
        b71connect();
        c.backupactive = kN;
        butversionClick(showVersionText);
    } catch (const DbError& e) {
        if (!dynamic_cast<const UpgradeError*>(&e))
            dialogs().error(e.message());
        return;
    }
    if (menuHooks().afterRestore)
        menuHooks().afterRestore();
}

// ------------------------------------------------------------------------ backup and exit

void BackupDatabase(QWidget* parent)
{
    Context& c = ctx();
    if (!screens().has(QStringLiteral("Tqvbacke"))) {
        dialogs().message(kScreenNotBuilt);
        c.backupactive = kN;
        return;
    }
    Database& db = dm().ibquorin;
    dm().closeAll();
    if (db.isOpen())
        db.close();
    n404sqlfalse();
    QDialog* screen = screens().create(QStringLiteral("Tqvbacke"), parent);
    const bool wasVisible = parent && parent->isVisible();
    if (wasVisible)
        parent->hide();
    c.backupdone = kN;
    if (screen) {
        // The backup screen closes accepted only when it has made a backup.
        if (screens().runModal(screen) == QDialog::Accepted) c.backupdone = QStringLiteral("Y");
        delete screen;
    }
    // The connection first: showing the menu again activates it, and activation reads.
    db.open();
    if (wasVisible)
        parent->show();
    c.backupactive = kN;
}

bool backupReminder(QWidget* parent)
{
    Context& c = ctx();
    f373checkback();
    bool ran = false;
    if (c.q1backcount >= c.q1backmax && c.q1backcount > 0) {
        QString text = QStringLiteral("You have not done a backup of your Database recently. ");
        if (!c.lastbackupdate.trimmed().isEmpty())
            text = QStringLiteral("You have not done a backup of your Database") + QStringLiteral(" since ") +
                   c.lastbackupdate + QStringLiteral(" at ") + c.lastbackuptime + QStringLiteral(". ");
        c.backupkind = kN;
        c.backupmode = kN;
        if (c.q1backcount < c.q1backmax + 3) {
            if (dialogs().confirm(text + QStringLiteral("Would you like to backup your Database Now?"))) {
                BackupDatabase(parent);
                ran = true;
            }
        } else {
            dialogs().message(text + QStringLiteral("Please backup now to update the related Backup Details"));
            BackupDatabase(parent);
            ran = true;
        }
        c.backupactive = kN;
    }
    return ran;
}

bool exitWithConfirmation(QWidget* parent)
{
    Context& c = ctx();
    if (c.p7flag17 == kY && c.accesslevel != QLatin1String("E")) {
        c.backupkind = kN;
        c.backupmode = kN;
        const Answer a = dialogs().yesNoCancel(QStringLiteral("Would you like to Backup now?"));
        if (a == Answer::Yes)
            BackupDatabase(parent);
        return a != Answer::Cancel;
    }
    return dialogs().confirm(QStringLiteral("Confirm you want to exit menu?"));
}

// ------------------------------------------------------------------------ other shared routines

bool ResetAbsentFlags(const StatusText& status)
{
    Context& c = ctx();
    if (status)
        status(QStringLiteral("Please wait whilst we are  Resetting the Absent Flag"));
    Database& db = dm().ibquorin;
    db.commit();
    QString statement;
    bool ok = true;
    try {
        statement = QStringLiteral("select count(m1number) from qvmaster where m1comp = ?");
        if (db.scalar(statement, {c.c2comp}).toInt() > 0) {
            for (const char* letter : {"Y", "N"}) {
                statement = QStringLiteral(
                    "update qvpmaster set p5absent = ? where qvpmaster.p5comp = ? and exists (select m1absent from "
                    "qvmaster where qvmaster.m1comp = qvpmaster.p5comp and qvmaster.m1number = qvpmaster.p5number "
                    "and qvmaster.m1absent = ?)");
                db.exec(statement, {QString::fromLatin1(letter), c.c2comp, QString::fromLatin1(letter)});
            }
        }
        db.commit();
    } catch (const DbError& e) {
        try {
            db.rollback();
        } catch (const DbError&) {
        }
        dialogs().message(QStringLiteral("n403 sqltext ") + statement + QStringLiteral(" is not working") +
                          QLatin1Char(' ') + e.message());
        ok = false;
    }
    if (status)
        status(QString());
    n404sqlfalse();
    return ok;
}

void OpenLoanCorrection(QWidget* parent)
{
    Context& c = ctx();
    c.backupkind = kN;
    c.backupmode = kN;
    if (dialogs().confirm(QStringLiteral("We recommend that you Backup your database now before we correct Loan Repayments")))
        BackupDatabase(parent);
    QDialog* screen = screens().create(QStringLiteral("Tqvfixlntran"), parent);
    if (!screen) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    const bool wasVisible = parent && parent->isVisible();
    if (wasVisible)
        parent->hide();
    screens().runModal(screen);
    delete screen;
    if (wasVisible)
        parent->show();
}

// ------------------------------------------------------------------------ reminder lines

QStringList LoadReminder()
{
    QStringList lines{QString(), QString(), QString(), QString()};
    if (!locateSettingsRow())
        return lines;
    Table& t = dm().qvquesttbl;
    for (int i = 0; i < 4; ++i)
        lines[i] = t.field(QStringLiteral("q1memo") + QString::number(i + 1)).asString();
    return lines;
}

void SaveReminder(const QStringList& lines)
{
    Context& c = ctx();
    Table& t = dm().qvquesttbl;
    if (locateSettingsRow()) {
        t.edit();
    } else {
        t.append();
        t.field("q1comp").setString(c.c2comp);
        t.field("q1seq").setString(QStringLiteral("0"));
    }
    for (int i = 0; i < 4; ++i)
        t.field(QStringLiteral("q1memo") + QString::number(i + 1)).setString(lines.value(i).left(50));
    t.post();
    dm().ibquorin.commitRetaining();
}

void SaveReminderSwitch(const QString& letter)
{
    ctx().q1flag85 = letter;
    if (!locateSettingsRow())
        return;
    Table& t = dm().qvquesttbl;
    t.edit();
    t.field("q1flag85").setString(letter);
    t.post();
    dm().ibquorin.commitRetaining();
}

// ------------------------------------------------------------------------ contact details

void saveOperatorContact(const QString& name, const QString& cell, const QString& email)
{
    Context& c = ctx();
    const QString contact = name.left(30);
    const QString cellno = cell.left(12);
    const QString address = email.left(45);
    c.c2email = address.left(25);
    c.p7xemail = address.mid(25);
    c.compemail = address;
    a19rdcomp();
    if (c.foundflag == kY) {
        Table& t = dm().qvcompanytbl;
        t.edit();
        t.field("c2email").setString(c.c2email);
        t.field("c2contact").setString(contact);
        t.field("c2cell").setString(cellno);
        t.post();
        c.c2contact = contact;
        c.c2cell = cellno;
    }
    a19rdcomp();
    Table& p = opened(dm().qvparamtbl);
    if (p.locate(QStringLiteral("P7COMP"), {c.c2comp})) {
        p.edit();
        p.field("p7xemail").setString(c.p7xemail);
        p.post();
    }
    p.close();
    dm().ibquorin.commitRetaining();
}

// ------------------------------------------------------------------------ maker contacts

std::vector<MakerContact> makerContacts()
{
    // The support desk's numbers and addresses are settings of the installation
    // ("MakerContacts/<label>" = value); without any, the panel names where to find them.
    std::vector<MakerContact> out;
    const QString prefix = QStringLiteral("MakerContacts/");
    const QString list = setting(prefix + QStringLiteral("Labels"), QString()).toString();
    for (const QString& label : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out.push_back({label.trimmed(), setting(prefix + label.trimmed(), QString()).toString()});
    if (out.empty())
        out.push_back({QStringLiteral("Support"), QStringLiteral("Ask your Quorin supplier for the support desk's numbers")});
    return out;
}

} // namespace qv

// Only this file uses the version text.
#undef QUORIN_FILE_VERSION
