/*
 * Makes a company's zip backups and restores them, and works out the folders, stamps and size
 * texts that go with them. backupvars() and the shared context carry the state between the steps:
 * a caller sets the default folder, the zip folder, the name and the mode, then a24newzip builds
 * the file name, closes our connections, writes the zip, opens the database again and records the
 * stamp. The unattended log backups fill in the same values themselves and take the same path. A
 * restore likewise closes the connections, replaces the database through a staged copy and
 * connects again.
 */
#include "backup/localbackup.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/paystate.h"
#include "common/questrec.h"
#include "common/session.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "db/upgradesteps.h"
#include "platform/dialogs.h"
#include "platform/folders.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QDir>
#include <QFileInfo>
#include <QTime>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;

QString todayText()
{
    Context& c = ctx();
    // A date shorter than the ten characters of dd/MM/yyyy counts as not set. zipBaseName cuts the
    // day and month out by position and needs the full form.
    if (c.today.size() < 10)
        c.today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    return c.today;
}

// Closes every connection of ours to the company database.
void closeCompanyConnections()
{
    n404sqlfalse();
    dm().closeAll();
    if (dm().ibquorin.isOpen())
        dm().ibquorin.close();
}

QString companyDatabaseName()
{
    const QString name = dm().ibquorin.databaseName();
    return name.isEmpty() ? ctx().dbfile : name;
}

// Kind U: the period of the updates done; after the year's last update the closed year's December.
void updatePeriodForKindU()
{
    Context& c = ctx();
    a236updatesscryear();
    c.viewperiod = c.yearupdates;
    a08rdcodate();
    // With updates done but no period found, the pay date becomes 31 December of the year before
    // c2taxyear: tax year 2024 gives 31/12/2023. computeBackupStamp takes its digits from this
    // date, here 2312.
    if (c.foundflag != kY && c.yearupdates >= 1) {
        c.viewyear = c.c2taxyear - 1;
        c.c2paydate = QStringLiteral("31/12/") + QString::number(c.viewyear);
    }
}

QString makeKindFolder(const QString& kind)
{
    Context& c = ctx();
    c.kindletter = kind;
    if (kind == QLatin1String("U"))
        updatePeriodForKindU();
    b61subfolders();
    return c.newfolder;
}

} // namespace

BackupVars& backupvars() { return currentSession().kept<BackupVars>(); }

QString backupDefaultFolder()
{
    const Context& c = ctx();
    QString kind;
    // The first match decides: the letters T, V and W come before the pay state, and p7flag88
    // before p7flag87. With p7flag88 and backupkind both at Y the kind is therefore U, not A.
    if (c.backupkind == QLatin1String("T"))
        kind = QStringLiteral("T");
    else if (c.backupkind == QLatin1String("V"))
        kind = QStringLiteral("V");
    else if (c.backupkind == QLatin1String("W"))
        kind = QStringLiteral("W");
    else if (c.p7flag88 == kY)
        kind = QStringLiteral("U");
    else if (c.p7flag87 == kN || c.backupkind == kY)
        kind = QStringLiteral("A");
    else
        kind = QStringLiteral("N");
    return makeKindFolder(kind);
}

QString restoreDefaultFolder()
{
    const Context& c = ctx();
    const QString kind = c.p7flag88 == kY ? QStringLiteral("U") : c.p7flag87 == kN ? QStringLiteral("A") : QStringLiteral("N");
    return makeKindFolder(kind);
}

bool sameFolder(const QString& a, const QString& b)
{
    // An empty path matches nothing, not even another empty one. The log backups count on this to
    // get a stamp ending in OT.
    if (a.isEmpty() || b.isEmpty())
        return false;
    // canonicalFilePath resolves links but is empty for a path that does not exist, so both must
    // have one before they can be compared; otherwise the cleaned absolute paths are compared as
    // text.
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

QString computeBackupStamp(const QString& zipfolder)
{
    const Context& c = ctx();
    // A pay date of 31/05/2024 yields 2405. A missing part comes out as 00, so an incomplete date
    // still gives four digits.
    const QStringList parts = c.c2paydate.split(QLatin1Char('/'));
    const QString yy = parts.value(2).right(2).rightJustified(2, QLatin1Char('0'));
    const QString mm = parts.value(1).rightJustified(2, QLatin1Char('0'));
    QString suffix;
    // The folder is tested before the flags, so a zip outside the default folder is marked OT
    // whatever the pay state.
    if (!sameFolder(zipfolder, backupvars().defaultfolder))
        suffix = QStringLiteral("OT");
    else if (c.p7flag88 == kY)
        suffix = QStringLiteral("UP");
    else if (c.p7flag87 == kN)
        suffix = QStringLiteral("BG");
    else
        suffix = QStringLiteral("AG");
    return yy + mm + suffix;
}

QString zipBaseName()
{
    const Context& c = ctx();
    QString base = backupvars().outfilename;
    // Period 3 of tax year 2024 on 05/04/2024 adds "324 After 0504" in mode Y. In the other modes
    // outfilename stands alone.
    if (c.backupmode == kY || c.backupmode == QLatin1String("E")) {
        const QString today = todayText();
        base += QString::number(c.c2period) + QString::number(c.c2taxyear).right(2);
        base += c.backupmode == kY ? QStringLiteral(" After ") : QStringLiteral(" Sent to BLV ");
        base += today.mid(0, 2) + today.mid(3, 2);
    }
    return base;
}

bool a24newzip()
{
    Context& c = ctx();
    BackupVars& v = backupvars();
    v.starttime = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    // gbak logs in as the company connection did: on a server its administrator's password may
    // have been changed since the settings were written.
    const QString user = dm().ibquorin.openedUser();
    const QString password = dm().ibquorin.openedPassword();
    // The login is read before this call and the zip is written after it, when our own connections
    // no longer hold the database.
    closeCompanyConnections();
    const QString zip = joinPath(v.zipfolder, zipBaseName() + QStringLiteral(".zip"));
    VerifiedZipRequest rq;
    rq.database = companyDatabaseName();
    rq.company = c.c2comp;
    rq.zipFile = zip;
    rq.user = user;
    rq.password = password;
    rq.checkpoint = v.checkpoint;
    // The database is opened again whatever happens to the zip.
    BackupOutcome made;
    try {
        made = writeVerifiedZip(rq);
    } catch (const std::exception& e) {
        made.ok = false;
        made.error = QString::fromUtf8(e.what());
    } catch (...) {
        made.ok = false;
        made.error = QStringLiteral("the zip could not be written");
    }
    try {
        dm().ibquorin.open();
    } catch (const DbError& e) {
        // One message: the backup's own failure, when there is one, says why (the same holder).
        if (!made.ok)
            dialogs().error(QStringLiteral("The backup was not made, the earlier backup is kept: ") + made.error +
                            QStringLiteral("\nCannot change to Company folder"));
        else
            dialogs().error(QStringLiteral("Cannot change to Company folder ") + e.message());
        return false;
    }
    if (!made.ok) {
        dialogs().error(QStringLiteral("The backup was not made, the earlier backup is kept: ") + made.error);
        return false;
    }
    // Set before the stamp is tried: if recording the date fails the result is false, yet the zip
    // exists and its path is kept here.
    v.lastzip = zip;
    try {
        // Called for its side effect: c.today is filled in before f377resetback runs.
        todayText();
        v.backupstamp = computeBackupStamp(v.zipfolder);
        c.backupfolderused = v.backupstamp;
        f377resetback(v.starttime);
        dm().ibquorin.commit();
    } catch (const DbError& e) {
        dm().ibquorin.rollback();
        dialogs().error(QStringLiteral("The backup ") + zip + QStringLiteral(" was made but its date could not be recorded: ") +
                        e.message());
        return false;
    }
    if (c.backupmode == kN || c.backupmode.isEmpty())
        dialogs().message(QStringLiteral("Zip Backup Created in ") + v.zipfolder);
    return true;
}

namespace {

bool logBackup(const QString& mode)
{
    Context& c = ctx();
    // The zip goes into the log's backup folder; the folders are put back however it ends, so the
    // screens opened after the run's log step write into the company's own folders.
    struct FoldersKept {
        Context& c;
        const QString csv = c.csvfolder, pdf = c.pdffolder;
        ~FoldersKept()
        {
            c.csvfolder = csv;
            c.pdffolder = pdf;
        }
    } kept{c};
    if (c.backupfolder.isEmpty() || !QFileInfo(c.backupfolder).isDir())
        b59logfolder();
    BackupVars& v = backupvars();
    v.defaultfolder.clear();   // no screen shown: the stamp ends "OT"
    v.zipfolder = c.backupfolder;
    c.csvfolder = c.backupfolder;
    v.outfilename = c.c2comp + QStringLiteral(" quorinm");
    // zipBaseName reads the mode and the name, so both must be set before a24newzip. Unlike the
    // two folders above, they keep their new values afterwards.
    c.backupmode = mode;
    return a24newzip();
}

} // namespace

bool d17logbackup() { return logBackup(kY); }
bool d18brelcovelogbackup() { return logBackup(QStringLiteral("E")); }

bool restoreCompanyDatabase(RestoreKind kind, const QString& source)
{
    Context& c = ctx();
    const QString name = companyDatabaseName();
    // Refused before anything is closed, so the connection to a server database stays as it was.
    if (isServerDatabase(name)) {
        dialogs().message(serverRestoreText());
        return false;
    }
    closeCompanyConnections();
    StagedRestoreRequest rq;
    rq.kind = kind;
    rq.source = source;
    rq.company = c.c2comp;
    rq.workingFile = name;
    rq.ourVersion = upgrade::kCurrentVersion;
    rq.checkpoint = backupvars().checkpoint;
    const BackupOutcome done = restoreStaged(rq);
    if (!done.ok)
        dialogs().error(QStringLiteral("The database was not restored and is as it was: ") + done.error);
    // The connection is opened again after a failed restore too, because the company must stay
    // usable; the result still reports how the restore itself went.
    try {
        Database& db = dm().ibquorin;
        db.setDatabaseName(name);
        db.open();
    } catch (const DbError&) {
        dialogs().error(QStringLiteral("Cannot change to Company folder"));
        return false;
    }
    return done.ok;
}

std::vector<ListedFile> listFolderFiles(const QString& folder)
{
    std::vector<ListedFile> out;
    // QDir takes an empty path as the current directory, so without this test that directory's
    // files would be listed.
    if (folder.isEmpty())
        return out;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo& fi : files) {
        ListedFile f;
        f.name = fi.fileName();
        f.path = fi.absoluteFilePath();
        const QDateTime m = fi.lastModified();
        f.date = m.isValid() ? m.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("Unknown");
        f.time = m.isValid() ? m.toString(QStringLiteral("hh:mm")) : QStringLiteral("Unknown");
        out.push_back(f);
    }
    return out;
}

QString n310showsizes(const QString& file)
{
    const double mb = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
    QLocale en(QLocale::English);
    en.setNumberOptions(QLocale::DefaultNumberOptions);
    QString n;
    // 1,572,864 bytes are 1.5 mb: "1.50" loses its zero. Exactly 10 mb takes the lower branch,
    // where "10.00" shrinks to "10" and the test for a point stops the loop before the real zero
    // is cut. 1,536 mb is shown whole, with its comma.
    if (mb > 10) {
        n = en.toString(qRound64(mb));
    } else {
        n = en.toString(mb, 'f', 2);
        while (n.contains(QLatin1Char('.')) && (n.endsWith(QLatin1Char('0')) || n.endsWith(QLatin1Char('.'))))
            n.chop(1);
    }
    return QStringLiteral(" is ") + n + QStringLiteral(" mb");
}

QString backupSizesText(const QString& prefix, const QString& folder)
{
    const Context& c = ctx();
    QString text = QStringLiteral("File sizes for Company Code ") + c.c2comp;
    // The live database is looked up in the company's own folder, the three backup forms in the
    // folder passed in. A file that does not exist leaves no line in the text.
    const QString companyFolder = joinPath(filesFolder(), companyFolderName(c.c2comp));
    const struct {
        QString file;
        const char* label;
    } rows[] = {
        {joinPath(companyFolder, prefix + QStringLiteral(".gdb")), "Standard Quorinm Database "},
        {joinPath(folder, prefix + QStringLiteral(".zip")), "Normal Zipped Backup         "},
        {joinPath(folder, prefix + QStringLiteral(".ibk")), "IBConsole Backup                  "},
        {joinPath(folder, prefix + QStringLiteral(".ibk.zip")), "Zipped IBConsole Backup     "},
    };
    for (const auto& r : rows)
        if (QFileInfo(r.file).isFile())
            text += QStringLiteral("\n\r\n\r") + QString::fromLatin1(r.label) + n310showsizes(r.file);
    return text;
}

void p7flag94ToZ()
{
    Context& c = ctx();
    if (c.p7flag94 != QLatin1String("C"))
        return;
    Table& p = dm().qvparamtbl;
    if (!p.isActive())
        p.open();
    if (p.locate(QStringLiteral("P7COMP"), {c.c2comp})) {
        p.edit();
        p.field("p7flag94").setString(QStringLiteral("Z"));
        p.post();
    }
    p.close();
    dm().ibquorin.commit();
    // The context changes only after the commit: if an exception ends the function earlier,
    // p7flag94 is still C and the next call tries again.
    c.p7flag94 = QStringLiteral("Z");
}

} // namespace qv
