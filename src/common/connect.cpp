/*
 * Finds a company's database under the files folder, opens the shared connection on it and builds
 * the folders that output is written to. The routines pass values through the context: compfolder,
 * dbfolder and dbfile name the database, kindletter selects an output folder, newfolder holds the
 * folder last asked for and foundflag the result of a lookup. setCompanyFolder comes first,
 * because b69connectqvdtm opens the dbfile it sets and then starts the company. Tables are closed
 * before the connection, and the connection before its file is changed or moved.
 */
#include "common/connect.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/passwords.h"
#include "common/paystate.h"
#include "common/session.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace qv {

namespace {

// One file name serves every company, so the folder alone tells their databases apart.
const QString kDbName = QStringLiteral("vavarod.iru");

// Gives a reference to the callback held by the session, so setVersionCheck can assign through it
// and b73callmenu runs what was stored.
std::function<void()>& versionCheck() { return currentSession().versionCheck(); }
// The code is joined to the files folder as a single path part. A separator or ".." would lead to
// another folder, and an empty name or "." to the files folder itself.
bool validFolderName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// Leaves the folder in newfolder, so a caller that still needs the earlier value must keep it
// first, as b61subfolders does. Throws FolderError when the folder cannot be made.
void makeFolder(const QString& folder)
{
    ctx().newfolder = folder;
    b63makefolder();
}

// Copies `from` to `to` in blocks of 1 MiB. False (and no `to` left behind) on any failure.
bool copyFile(const QString& from, const QString& to)
{
    QFile in(from);
    QFile out(to);
    // NewOnly refuses a target that already exists, so an existing file is neither overwritten nor
    // removed by this early return.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    QByteArray block;
    bool ok = true;
    while (ok && !in.atEnd()) {
        block = in.read(1048576);
        // An empty block before the end of the input means a failed read and a short write a
        // failed copy; either ends the loop.
        ok = !block.isEmpty() && out.write(block) == block.size();
    }
    ok = ok && out.flush();
    out.close();
    if (!ok || out.size() != in.size()) {
        QFile::remove(to);
        return false;
    }
    return true;
}

// Opens the copied database on a connection of its own and checks that it holds the company.
bool copyHoldsCompany(const QString& file, const QString& comp)
{
    bool ok = false;
    // A fresh name for each check keeps this connection apart from the main one and from earlier
    // checks.
    const QString name = QStringLiteral("movecheck_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        // The inner block destroys the check connection before the function returns and the caller
        // renames the file.
        Database check(name);
        check.setDatabaseName(file);
        check.useAdminCredentials();
        try {
            check.open();
            const QVariant n = check.scalar(QStringLiteral("select count(*) from QVCOMPANY where C2COMP = ?"), {comp});
            ok = n.toInt() > 0;
            check.close();
        } catch (const DbError&) {
            ok = false;
        }
    }
    return ok;
}

// b62months is called first so that shortmonths is ready. The table is indexed from 1, and a month
// outside 1 to 12, such as that of an unreadable date, gives an empty name.
QString shortMonthName(int month)
{
    b62months();
    return (month >= 1 && month <= 12) ? ctx().shortmonths[size_t(month)] : QString();
}

} // namespace

void setVersionCheck(std::function<void()> check) { versionCheck() = std::move(check); }

// An exact match wins; failing that, a folder differing only in case is used, so code "ABC" finds
// "abc" where file names are case-sensitive. With no folder at all the code itself comes back,
// ready to name a new one. An empty result means the code cannot be a folder name.
QString companyFolderName(const QString& code)
{
    if (!validFolderName(code))
        return QString();
    const QDir files(filesFolder());
    if (files.exists(code))
        return code;
    const QStringList names = files.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& n : names)
        if (n.compare(code, Qt::CaseInsensitive) == 0)
            return n;
    return code;
}

// Builds the path without looking whether the file exists; c103checkfolder does that.
QString companyDatabaseFile(const QString& code)
{
    const QString folder = companyFolderName(code);
    return folder.isEmpty() ? QString() : joinPath(joinPath(filesFolder(), folder), kDbName);
}

// ------------------------------------------------------------------------ connection and start

bool setCompanyFolder(const QString& typed)
{
    Context& c = ctx();
    c.c2comp = typed.trimmed();
    c.filesfolder = filesFolder() + QLatin1Char('/');
    // The folder is looked up by the first three characters while c2comp keeps the whole trimmed
    // text: "abcd" looks for folder "abc".
    c.compfolder = companyFolderName(c.c2comp.left(3));
    if (c.compfolder.isEmpty()) {
        // Clearing both paths keeps the previous company's file from being opened by a later
        // b69connectqvdtm.
        c.dbfolder.clear();
        c.dbfile.clear();
        return false;
    }
    c.dbfolder = joinPath(filesFolder(), c.compfolder);
    c.dbfile = joinPath(c.dbfolder, kDbName);
    // True means the folder is there; the database file itself is tested in b69connectqvdtm.
    return QDir(c.dbfolder).exists();
}

// Returns quietly when the file is missing. A failure to open it is a DbError that goes on to the
// caller.
void b69connectqvdtm()
{
    if (!QFileInfo::exists(ctx().dbfile))
        return;
    b71connect();
    b70startcompany();
}

void b70startcompany()
{
    Context& c = ctx();
    // With readinitial "Y" a code that is not found may be replaced by the first company in the
    // table; otherwise c2comp itself must be there. Without a company none of the later steps run.
    if (c.readinitial == QLatin1String("Y"))
        a20rdinitialcomp();
    else
        a19rdcomp();
    if (c.foundflag != QLatin1String("Y"))
        return;
    b73callmenu();
    hashStoredPasswords();
    a00basicstart();
    b76mgpass();
}

// Connects again only when the connection was left closed. A failure is shown to the user and not
// passed on.
void reopenAfterNoRestore()
{
    try {
        if (!dm().ibquorin.isOpen())
            b71connect();
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
}

// The order matters: tables first, then the connection, and only then the new file name from
// dbfile.
void b71connect()
{
    Database& db = dm().ibquorin;
    dm().closeAll();
    db.close();
    db.setDatabaseName(ctx().dbfile);
    db.useAdminCredentials();
    db.open();
}

void b73callmenu()
{
    // The check is optional, and calling an empty std::function would throw.
    if (versionCheck())
        versionCheck()();
}

void b76mgpass()
{
    Context& c = ctx();
    // Blanks inside the password go as well as those at its ends; c2password keeps its text.
    c.cleanpass = c.c2password;
    c.cleanpass.remove(QLatin1Char(' '));
    b60csvfolder();
    // The files the screens write go under the company's own folder, not wherever the program
    // was started from: a log-on with no export folder chosen takes the company's csv folder.
    if (c.csvfolder.trimmed().isEmpty())
        c.csvfolder = companyCsvFolder();
}

// Looks the company up without regard to case and takes over the stored spelling, so "abc" may
// become "ABC". The table stays on the row found, and a04rdcompany, b79lastupdate and
// b161whichfolder read further fields from it. When nothing is found the name and period keep
// their old values.
void a19rdcomp()
{
    Context& c = ctx();
    c.foundflag = QStringLiteral("N");
    Table& t = dm().qvcompanytbl.ensureOpen();
    if (t.locate(QStringLiteral("C2COMP"), {c.c2comp.trimmed()}, Locate::CaseInsensitive)) {
        c.c2comp = t.field("c2comp").asString();   // the code as stored
        c.c2name = t.field("c2name").asString();
        c.c2period = t.field("c2period").asInteger();
        c.foundflag = QStringLiteral("Y");
    }
}

void a20rdinitialcomp()
{
    Context& c = ctx();
    c.foundflag = QStringLiteral("N");
    c.compexists = QStringLiteral("N");
    c.compfolder = companyFolderName(c.c2comp);
    a19rdcomp();
    if (c.foundflag == QLatin1String("Y")) {
        c.compexists = QStringLiteral("Y");
        return;
    }
    Table& t = dm().qvcompanytbl.ensureOpen();
    // The wanted code is not in this database, so its first company is taken instead; an empty
    // table leaves foundflag "N".
    t.first();
    if (t.eof())
        return;
    c.foundflag = QStringLiteral("Y");
    c.compexists = QStringLiteral("Y");
    c.c2comp = t.field("c2comp").asString();
    // The code "con", in any case, leaves the database where it is.
    if (c.c2comp.compare(QLatin1String("con"), Qt::CaseInsensitive) != 0)
        c100movedatabase();
    // The move may have closed the tables, so the company is read again through the connection now
    // open.
    a19rdcomp();
}

// Moves the database into the folder named after c2comp, unless it is already there or that folder
// has a database of its own. dbfile changes only after a completed move, so the reopening at the
// end uses the new file on success and the old one otherwise.
void c100movedatabase()
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    dm().closeAll();
    db.close();

    const QString oldFile = c.dbfile;
    const QString folderName = companyFolderName(c.c2comp);
    if (!folderName.isEmpty()) {
        const QString newFolder = joinPath(filesFolder(), folderName);
        const QString newFile = joinPath(newFolder, kDbName);
        const bool sameFile = QFileInfo(newFile).absoluteFilePath() == QFileInfo(oldFile).absoluteFilePath();
        if (QDir().mkpath(newFolder) && !sameFile && !QFileInfo::exists(newFile)) {
            progress().setCaption(QStringLiteral("One off move of Database - please wait a short while"));
            // The copy is made under a temporary name, opened and checked; only then does it take
            // the database's name and the old file go. On any failure the old file stays in use.
            const QString part = newFile + QStringLiteral(".part");
            // A part file left by an interrupted move would make copyFile fail, since it refuses
            // an existing target.
            QFile::remove(part);
            bool ok = copyFile(oldFile, part) && copyHoldsCompany(part, c.c2comp) && QFile::rename(part, newFile);
            if (!ok)
                QFile::remove(part);
            if (ok) {
                progress().setCaption(QStringLiteral("Operating Database Move Complete"));
                QFile::remove(oldFile);
                c.compfolder = folderName;
                c.dbfolder = newFolder;
                c.dbfile = newFile;
            }
        }
    }
    db.setDatabaseName(c.dbfile);
    db.useAdminCredentials();
    db.open();
}

// Reports through kindletter and not by an exception: "Y" when the database opened, "N" when
// dbfile is empty or the opening failed. An error while closing the old connection is ignored.
void b74connectdatabase()
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    try {
        dm().closeAll();
        db.close();
    } catch (const DbError&) {
    }
    c.kindletter = QStringLiteral("Y");
    if (c.dbfile.isEmpty()) {
        dialogs().message(QStringLiteral("except Data Base Name ") + c.dbfile);
        c.kindletter = QStringLiteral("N");
        return;
    }
    db.setDatabaseName(c.dbfile);
    db.useAdminCredentials();
    try {
        db.open();
    } catch (const DbError&) {
        c.kindletter = QStringLiteral("N");
    }
}

// Rebuilds dbfile from compfolder, which must therefore already name the right company.
void b75reconnectdb()
{
    Context& c = ctx();
    c.dbfile = joinPath(joinPath(filesFolder(), c.compfolder), kDbName);
    b71connect();
}

// Tests for the database file, so a company folder without one still gives "N".
void c103checkfolder()
{
    Context& c = ctx();
    const QString f = companyDatabaseFile(c.c2comp);
    c.foundflag = (!f.isEmpty() && QFileInfo::exists(f)) ? QStringLiteral("Y") : QStringLiteral("N");
}

// Leaves the connection closed and ignores errors on the way; b71connect opens it again.
void b68updatebin()
{
    try {
        dm().closeAll();
        dm().ibquorin.close();
    } catch (const DbError&) {
    }
}

// ------------------------------------------------------------------------ folders

void b63makefolder()
{
    // An existing folder is accepted as it is, and mkpath also makes missing parents.
    const QString& f = ctx().newfolder;
    if (QDir(f).exists())
        return;
    if (!QDir().mkpath(f))
        throw FolderError(QStringLiteral("Cannot create ") + f);
}

// Names the folder without making it; b60csvfolder makes it.
QString companyCsvFolder() { return joinPath(joinPath(filesFolder(), ctx().compfolder.trimmed()), QStringLiteral("csv")); }

void b60csvfolder()
{
    Context& c = ctx();
    c.drive.clear();   // no drive letters here; the tree hangs under the root folder
    makeFolder(joinPath(filesFolder(), c.compfolder));
    makeFolder(companyCsvFolder());
}

namespace {
// files/<company>/vorel/log, made when missing; logfolder names it.
void makeLogFolder()
{
    Context& c = ctx();
    const QString vorel = joinPath(joinPath(filesFolder(), c.compfolder), QStringLiteral("vorel"));
    makeFolder(vorel);
    c.logfolder = joinPath(vorel, QStringLiteral("log"));
    makeFolder(c.logfolder);
}
} // namespace

void b59logfolder()
{
    Context& c = ctx();
    makeLogFolder();
    c.backupfolder = joinPath(c.logfolder, QStringLiteral("backup"));
    makeFolder(c.backupfolder);
}

// Ends in b61subfolders with kindletter "P", so newfolder is then the period's output folder and
// not the email folder.
void b59logemailfolder()
{
    Context& c = ctx();
    makeLogFolder();
    makeFolder(joinPath(c.logfolder, QStringLiteral("email")));
    c.kindletter = QStringLiteral("P");
    b61subfolders();
}

namespace {
// Goes down one level at a time from the root folder, so newfolder ends at the bin folder.
void makeServerFolders(const char* maker)
{
    QString f = rootFolder();
    for (const char* part : {maker, "interbase", "bin"}) {
        f = joinPath(f, QLatin1String(part));
        makeFolder(f);
    }
}
} // namespace

void b65embarcaderofolder() { makeServerFolders("embarcadero"); }
void b464codegearfolder() { makeServerFolders("codegear"); }

// The result is in newfolder, where b58companyfolder picks it up. kindletter is left at "P".
void b57pdffolder()
{
    b59logfolder();
    ctx().kindletter = QStringLiteral("P");
    b61subfolders();
}

void b58companyfolder()
{
    Context& c = ctx();
    c.outfileext = QStringLiteral("csv");
    b57pdffolder();
    c.filesfolder = filesFolder() + QLatin1Char('/');
    c.csvfolder = joinPath(joinPath(filesFolder(), c.compfolder), c.outfileext);
    c.pdffolder = c.newfolder;
}

// Builds the company's output path, leaving the period's folder in outfolder and the one for
// kindletter in newfolder. An ordinary weekly run paid 25/03/2023 in viewyear 2023, with
// kindletter "P" and backupactive "N", gives the company folder, then 2023, the short month name,
// 25-03-2023 and Pdf.
void b61subfolders()
{
    Context& c = ctx();
    const QString kind = c.kindletter;
    const QString company = companyFolderName(c.c2comp);
    c.outfolder = joinPath(filesFolder(), company);
    if (c.viewyear > 0)
        makeFolder(joinPath(c.outfolder, QString::number(c.viewyear)));
    b62months();
    // The folders are named from the pay date (today's date while there is none); the company's
    // pay date itself is left as it is.
    const QString paydate = c.c2paydate.isEmpty() ? c.today : c.c2paydate;
    c.outfolder = joinPath(c.outfolder, QString::number(c.viewyear));

    // "T" and "V" belong to the whole year: they skip the month and final-run levels and sit
    // directly under the year folder.
    const bool tv = kind == QLatin1String("T") || kind == QLatin1String("V");
    if (!tv) {
        if (c.c3finalfds == QLatin1String("Y") || c.backupkind == QLatin1String("T")) {
            c.outfolder = joinPath(c.outfolder, QStringLiteral("Final FDS"));
            makeFolder(c.outfolder);
            QString sub;
            if (c.c3zfinalfds == QLatin1String("U") || c.finalfdsusd == QLatin1String("Y")) {
                c.currcaption = QStringLiteral("\\US$");
                sub = QStringLiteral("US$");
            } else {
                if (c.q1flag52.isEmpty())
                    c.c3sem = QString::number(c.semester);
                // Only "1" means the first semester; every other value, empty included, goes to
                // the second.
                sub = c.c3sem == QLatin1String("1") ? QStringLiteral("ZWL Sem 1") : QStringLiteral("ZWL Sem 2");
            }
            c.outfolder = joinPath(c.outfolder, sub);
            makeFolder(c.outfolder);
            if (c.backupkind == QLatin1String("T")) {
                c.outfolder = joinPath(c.outfolder, QStringLiteral("Before ITF 16"));
                makeFolder(c.outfolder);
            }
        } else {
            a236updatesscryear();
            c.outfolder = joinPath(c.outfolder, shortMonthName(splitDateParts(paydate).month));
            makeFolder(c.outfolder);
            if (c.c2paid != QLatin1String("M")) {
                // The slashes of the date become dashes, because a slash would split the name into
                // further folders.
                c.outfolder = joinPath(c.outfolder, QString(paydate).replace(QLatin1Char('/'), QLatin1Char('-')));
                makeFolder(c.outfolder);
            }
        }
    }

    struct KindSuffix {
        const char* kind;
        const char* suffix;
        bool recount;
    };
    static const KindSuffix kinds[] = {{"T", "Before ZWG Conversion", true}, {"V", "After ZWG Conversion", true},
                                       {"W", "Before ITF Creation", true},   {"U", "Update", true},
                                       {"A", "Before Gen", false},           {"N", "After Gen", false}};
    // A letter missing from the table keeps newfolder equal to outfolder. Rows with recount also
    // set viewperiod to the freshly counted yearupdates.
    c.newfolder = c.outfolder;
    for (const auto& k : kinds) {
        if (kind == QLatin1String(k.kind)) {
            c.newfolder = joinPath(c.outfolder, QString::fromLatin1(k.suffix));
            if (k.recount) {
                a236updatesscryear();
                c.viewperiod = c.yearupdates;
            }
            break;
        }
    }
    if (c.backupactive == QLatin1String("Y") || tv)
        b63makefolder();
    if (tv)
        return;
    if (kind == QLatin1String("Q")) {
        const QString pdf = joinPath(c.outfolder, QStringLiteral("Pdf"));
        // makeFolder overwrites newfolder, so the value chosen above is kept and put back after
        // the payslip folders are made.
        const QString keep = c.newfolder;
        makeFolder(pdf);
        c.payslippdffolder = joinPath(pdf, QStringLiteral("Payslips"));
        makeFolder(c.payslippdffolder);
        c.newfolder = keep;
        return;
    }
    if (c.backupactive == QLatin1String("N")) {
        // Pdf is added for ordinary runs only; a final run writes straight into its own folder.
        if (kind == QLatin1String("P") && c.c3finalfds == QLatin1String("N"))
            c.newfolder = joinPath(c.outfolder, QStringLiteral("Pdf"));
        b63makefolder();
    } else if (c.backupactive == QLatin1String("I")) {
        // The semester folder is an extra beside the result, so newfolder is restored before it is
        // made.
        const QString keep = c.newfolder;
        if (c.q1flag52 == QLatin1String("1"))
            makeFolder(joinPath(c.outfolder, QStringLiteral("YTD Totals Sem 1")));
        else if (c.q1flag52 == QLatin1String("2"))
            makeFolder(joinPath(c.outfolder, QStringLiteral("YTD Totals Sem 2")));
        c.newfolder = keep;
        b63makefolder();
    }
}

void b161whichfolder()
{
    Context& c = ctx();
    a19rdcomp();
    QString paydate = c.c2paydate;
    // a19rdcomp does not load the pay date, so it is taken from the row the lookup stopped on; the
    // context's date serves when the company is missing.
    if (c.foundflag == QLatin1String("Y"))
        paydate = dm().qvcompanytbl.field("c2paydate").asString();
    const DateParts d = splitDateParts(paydate);
    QString folder = joinPath(filesFolder(), companyFolderName(c.c2comp));
    makeFolder(folder);
    folder = joinPath(folder, QString::number(c.c2taxyear));
    makeFolder(folder);
    folder = joinPath(folder, shortMonthName(d.month));
    makeFolder(folder);
    if (c.c2paid != QLatin1String("M")) {
        folder = joinPath(folder, dateText(d, QLatin1Char('-')));
        makeFolder(folder);
        c.outfolder = folder;
    }
    folder = joinPath(folder, QStringLiteral("Pdf"));   // the period's one PDF folder, as b58companyfolder names it
    makeFolder(folder);
    c.pdffolder = folder;
}

// Gives a name only when exactly one company folder exists, so none or several return an empty
// text.
QString b64firstfolder()
{
    const QDir files(filesFolder());
    QStringList found;
    for (const QString& n : files.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort)) {
        QString name = n;
        name.remove(QLatin1Char('.'));
        // The screenshots folder sits beside the company folders but is not a company.
        if (name.isEmpty() || name.compare(QLatin1String("Screenshots"), Qt::CaseInsensitive) == 0)
            continue;
        found << name;
        // The search can stop early, since more than one folder already settles the answer.
        if (found.size() >= 4)
            break;
    }
    return found.size() == 1 ? found.first() : QString();
}

} // namespace qv
