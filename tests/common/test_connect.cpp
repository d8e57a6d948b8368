// Connection to a company by code, the one-off move of a database into its company's folder, the
// company folders and the stored passwords.
#include "loaderfixture.h"

#include "common/connect.h"
#include "common/passwords.h"
#include "common/startup.h"
#include "platform/passwordhash.h"

#include <QFileInfo>

using h6test::LoaderTest;
using qv::ctx;

namespace {

// Tests build company databases below the files folder, close them, and then go through the same
// steps as the start screen. The outcome is read from the context (compexists, c2comp, dbfile,
// compfolder), from the open connection and from the disk.
class Connect : public LoaderTest {
protected:
    // files/<folder>/vavarod.iru holding the companies `codes`; the connection is closed afterwards.
    QString databaseWith(const QString& folder, const QStringList& codes)
    {
        const QString file = placeDatabase(folder);
        connectFile(file);
        for (const QString& code : codes) {
            addCompany(code, code + " Ltd");
            addParam(code);
        }
        // The tables are closed before their connection. The file must be free afterwards, because
        // start opens it anew and may move it.
        qv::dm().closeAll();
        qv::dm().ibquorin.close();
        return file;
    }

    // What the start screen does with a typed code.
    bool start(const QString& typed)
    {
        qv::resetContext();
        const bool folder = qv::setCompanyFolder(typed);
        ctx().readinitial = "Y";
        ctx().compexists = "N";
        qv::b69connectqvdtm();
        return folder;
    }

    QString file(const QString& folder) { return qv::joinPath(qv::joinPath(qv::filesFolder(), folder), "vavarod.iru"); }
};

TEST_F(Connect, CompanyByCode)
{
    databaseWith("ABC", {"ABC"});
    ASSERT_TRUE(start("ABC"));
    EXPECT_EQ(ctx().compexists, "Y");
    EXPECT_EQ(ctx().c2comp, "ABC");
    EXPECT_EQ(ctx().c2name, "ABC Ltd");
    EXPECT_EQ(ctx().dbfile, file("ABC"));
    EXPECT_TRUE(qv::dm().ibquorin.isOpen());
    EXPECT_TRUE(QFileInfo(qv::joinPath(qv::filesFolder(), "ABC/csv")).isDir());
}

// The folder's own spelling wins over the typed one. The last check needs a file system that tells
// upper and lower case apart, since elsewhere "abc" would name the existing folder.
TEST_F(Connect, LowerCaseCodeFindsTheCompanyStoredInCapitals)
{
    databaseWith("ABC", {"ABC"});
    ASSERT_TRUE(start("abc"));
    EXPECT_EQ(ctx().compfolder, "ABC");
    EXPECT_EQ(ctx().c2comp, "ABC");
    EXPECT_EQ(ctx().compexists, "Y");
    EXPECT_FALSE(QFileInfo::exists(qv::joinPath(qv::filesFolder(), "abc"))) << "no second folder in other case";
}

// The three misses end at different stages: no folder, a folder without a database, and a database
// that opens but has no company. Only the first makes start return false; compexists is N for all
// three.
TEST_F(Connect, MissingFolderOrDatabaseOrCompany)
{
    EXPECT_FALSE(start("QQQ"));
    EXPECT_EQ(ctx().compexists, "N");
    EXPECT_FALSE(qv::dm().ibquorin.isOpen());

    QDir().mkpath(qv::joinPath(qv::filesFolder(), "EMP"));
    EXPECT_TRUE(start("EMP"));   // the folder exists, the database does not
    EXPECT_EQ(ctx().compexists, "N");

    databaseWith("NON", {});
    EXPECT_TRUE(start("NON"));   // a database without any company
    EXPECT_EQ(ctx().compexists, "N");
    EXPECT_EQ(ctx().foundflag, "N");
}

// The company code inside the database decides where it belongs, not the folder it was found in.
// Typing OLD therefore ends with XYZ connected, the file under XYZ, and dbfile and compfolder
// pointing there.
TEST_F(Connect, DatabaseOfAnotherCompanyIsMovedIntoThatCompanysFolder)
{
    const QString old = databaseWith("OLD", {"XYZ"});
    ASSERT_TRUE(start("OLD"));
    EXPECT_EQ(ctx().compexists, "Y");
    EXPECT_EQ(ctx().c2comp, "XYZ");
    EXPECT_EQ(ctx().dbfile, file("XYZ"));
    EXPECT_EQ(ctx().compfolder, "XYZ");
    EXPECT_TRUE(QFileInfo::exists(file("XYZ")));
    EXPECT_FALSE(QFileInfo::exists(old));
    // No partial copy under the .part name may stay beside the moved database.
    EXPECT_FALSE(QFileInfo::exists(file("XYZ") + ".part"));
    EXPECT_EQ(qv::dm().ibquorin.databaseName(), file("XYZ"));
    // A query is run as well as the name compared, because the connection has to work on the file
    // at its new place.
    EXPECT_EQ(value("select C2NAME from QVCOMPANY").toString().trimmed(), "XYZ Ltd") << "the moved file is in use";

    // The next start finds the company in its own folder.
    ASSERT_TRUE(start("XYZ"));
    EXPECT_EQ(ctx().dbfile, file("XYZ"));
    EXPECT_EQ(ctx().compexists, "Y");
}

// CON is the exception to the move: its database is used where it lies, even though the folder
// name differs from the code.
TEST_F(Connect, DatabaseOfCompanyConIsNeverMoved)
{
    const QString old = databaseWith("OLD", {"CON"});
    ASSERT_TRUE(start("OLD"));
    EXPECT_EQ(ctx().compexists, "Y");
    EXPECT_EQ(ctx().c2comp, "CON");
    EXPECT_EQ(ctx().dbfile, old);
    EXPECT_TRUE(QFileInfo::exists(old));
    EXPECT_FALSE(QFileInfo::exists(file("CON")));
}

// An existing database is never overwritten. OLD stays connected to its own file, although the
// company inside it is XYZ.
TEST_F(Connect, NoMoveWhenTheTargetAlreadyHoldsADatabase)
{
    const QString old = databaseWith("OLD", {"XYZ"});
    const QString target = databaseWith("XYZ", {"XYZ"});
    // Taken before the start, so that a target replaced or written to by the move would show as a
    // changed size.
    const qint64 targetSize = QFileInfo(target).size();
    ASSERT_TRUE(start("OLD"));
    EXPECT_EQ(ctx().dbfile, old);
    EXPECT_TRUE(QFileInfo::exists(old));
    EXPECT_EQ(QFileInfo(target).size(), targetSize);
    EXPECT_EQ(qv::dm().ibquorin.databaseName(), old);
}

// A failed move must not cost the user the company: the start still succeeds, on the old file. The
// closing query shows that the connection is usable and not just marked open.
TEST_F(Connect, FailedMoveLeavesTheOldFileInUse)
{
    const QString old = databaseWith("OLD", {"XYZ"});
    // The target folder cannot be made: a plain file stands in its place.
    QFile blocker(qv::joinPath(qv::filesFolder(), "XYZ"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(start("OLD"));
    EXPECT_EQ(ctx().dbfile, old);
    EXPECT_TRUE(QFileInfo::exists(old));
    EXPECT_TRUE(qv::dm().ibquorin.isOpen());
    EXPECT_EQ(qv::dm().ibquorin.databaseName(), old);
    EXPECT_EQ(value("select count(*) from QVCOMPANY").toInt(), 1);
}

// As a path, "X/Y" would mean a folder Y inside X, so the database stays put. companyFolderName
// answers such codes, and "..", with an empty string.
TEST_F(Connect, CompanyCodeThatCannotNameAFolderIsNotMoved)
{
    const QString old = databaseWith("OLD", {"X/Y"});
    ASSERT_TRUE(start("OLD"));
    EXPECT_EQ(ctx().dbfile, old);
    EXPECT_TRUE(QFileInfo::exists(old));
    EXPECT_EQ(qv::companyFolderName(".."), QString());
    EXPECT_EQ(qv::companyFolderName("a\\b"), QString());
}

// Company ABC started, paid monthly, at its pay date of March 2025.
class ConnectFolders : public Connect {
protected:
    // The values are set after start because start resets the context. They go into the context
    // only; the company row in the database keeps what addCompany stored.
    bool startMonthlyCompany()
    {
        databaseWith("ABC", {"ABC"});
        if (!start("ABC")) return false;
        auto& c = ctx();
        c.viewyear = 2025;
        c.c2taxyear = 2025;
        c.c2paydate = "31/03/2025";
        c.c2paid = "M";
        c.c3finalfds = "N";
        c.backupactive = "N";
        return true;
    }
};

// A monthly company gets year/month, and a weekly one a further folder for the pay date, such as
// 2025/Mar/07-03-2025. The steps share one context and one disk tree, so their order matters:
// folders made earlier are still there for later checks.
TEST_F(ConnectFolders, OutputFoldersOfMonthlyAndWeeklyCompanies)
{
    ASSERT_TRUE(startMonthlyCompany());
    auto& c = ctx();
    qv::b58companyfolder();
    EXPECT_EQ(c.pdffolder, qv::joinPath(qv::filesFolder(), "ABC/2025/Mar/Pdf"));
    EXPECT_TRUE(QFileInfo(c.pdffolder).isDir());
    EXPECT_EQ(c.csvfolder, qv::joinPath(qv::filesFolder(), "ABC/csv"));
    EXPECT_TRUE(QFileInfo(qv::joinPath(qv::filesFolder(), "ABC/vorel/log/backup")).isDir());

    // The context still has pay date 31/03/2025, so the folder 07-03-2025 expected below shows
    // that b161whichfolder takes the date from the company row. The frequency comes from the
    // context: setting only c2paid back to M, with W still stored, returns the monthly folder.
    sql("update QVCOMPANY set C2PAYDATE = '07/03/2025', C2PAID = 'W', C2TAXYEAR = 2025");
    c.c2paid = "W";
    qv::b161whichfolder();
    EXPECT_EQ(c.pdffolder, qv::joinPath(qv::filesFolder(), "ABC/2025/Mar/07-03-2025/Pdf"));
    EXPECT_TRUE(QFileInfo(c.pdffolder).isDir());
    c.c2paid = "M";
    qv::b161whichfolder();
    // One PDF folder a period, whichever routine names it (it was "Pdf" here and "pdf" there).
    EXPECT_EQ(c.pdffolder, qv::joinPath(qv::filesFolder(), "ABC/2025/Mar/Pdf"));
    // This also relies on a file system that distinguishes case, as "Pdf" exists at this point.
    EXPECT_FALSE(QFileInfo::exists(qv::joinPath(qv::filesFolder(), "ABC/2025/Mar/pdf")));

    c.c2paid = "W";
    // b61subfolders names its folder from the pay date in the context, so that is set here and not
    // in the database.
    c.c2paydate = "07/03/2025";
    c.kindletter = "A";
    qv::b61subfolders();
    // cleanPath evens out doubled or trailing separators before the comparison.
    EXPECT_EQ(QDir::cleanPath(c.newfolder), qv::joinPath(qv::filesFolder(), "ABC/2025/Mar/07-03-2025/Before Gen"));
    EXPECT_EQ(c.c2paydate, "07/03/2025") << "naming the folder leaves the pay date as it was";

    c.c2paydate = "31/03/2025";
    c.c2paid = "M";
    c.kindletter = "Q";
    qv::b61subfolders();
    EXPECT_EQ(c.payslippdffolder, qv::joinPath(qv::filesFolder(), "ABC/2025/Mar/Pdf/Payslips"));
    EXPECT_TRUE(QFileInfo(c.payslippdffolder).isDir());

    // With kindletter N and backupactive I, "After Gen" is made in either case, and q1flag52
    // decides about the semester folder: A leaves it out, 1 adds it. The A case has to run first,
    // since the folder would remain once made.
    c.kindletter = "N";
    c.backupactive = "I";
    c.q1flag52 = "A";
    qv::b61subfolders();
    EXPECT_FALSE(QFileInfo::exists(qv::joinPath(qv::filesFolder(), "ABC/2025/Mar/YTD Totals Sem 1")));
    EXPECT_TRUE(QFileInfo(qv::joinPath(qv::filesFolder(), "ABC/2025/Mar/After Gen")).isDir());
    c.q1flag52 = "1";
    qv::b61subfolders();
    EXPECT_TRUE(QFileInfo(qv::joinPath(qv::filesFolder(), "ABC/2025/Mar/YTD Totals Sem 1")).isDir());
}

// The folder routines may work with a date of their own, but must hand c2paydate back unchanged,
// even when it is empty and today's date was used in its place.
TEST_F(ConnectFolders, NamingTheFoldersLeavesThePayDateAsItWas)
{
    ASSERT_TRUE(startMonthlyCompany());
    auto& c = ctx();
    c.viewyear = c.c2taxyear = 2024;
    // A fixed today makes the case without a pay date predictable: it gives Feb/15-02-2024.
    c.today = "15/02/2024";
    struct Case {
        const char* paid;
        const char* paydate;
        const char* folder;   // the dated folder under ABC/2024
    };
    for (const Case& k : {Case{"W", "07/01/2024", "Jan/07-01-2024"}, Case{"F", "07/01/2024", "Jan/07-01-2024"},
                          Case{"M", "31/01/2024", "Jan"}, Case{"W", "", "Feb/15-02-2024"}}) {
        // Frequency and pay date are set once for each case and not for each kind, so a change
        // made by one call would carry into the next and be noticed.
        c.c2paid = k.paid;
        c.c2paydate = k.paydate;
        for (const char* kind : {"P", "Q", "A"}) {
            c.kindletter = kind;
            qv::b61subfolders();
            EXPECT_EQ(c.c2paydate, k.paydate) << k.paid << " " << kind;
            EXPECT_EQ(QDir::cleanPath(c.outfolder), qv::joinPath(qv::filesFolder(), QStringLiteral("ABC/2024/") + k.folder))
                << k.paid << " " << kind;
        }
        qv::b58companyfolder();
        EXPECT_EQ(c.c2paydate, k.paydate) << k.paid;
    }
}

// b59logemailfolder makes the email log folder but not the backup one. It also leaves kindletter
// at P and creates the PDF folder of the month, which callers that rely on kindletter must allow
// for.
TEST_F(ConnectFolders, LogEmailAndServerFolders)
{
    ASSERT_TRUE(startMonthlyCompany());
    auto& c = ctx();
    qv::b59logemailfolder();
    EXPECT_TRUE(QFileInfo(qv::joinPath(qv::filesFolder(), "ABC/vorel/log/email")).isDir());
    EXPECT_FALSE(QFileInfo::exists(qv::joinPath(qv::filesFolder(), "ABC/vorel/log/backup")));
    EXPECT_EQ(c.kindletter, "P");
    EXPECT_TRUE(QFileInfo(qv::joinPath(qv::filesFolder(), "ABC/2025/Mar/Pdf")).isDir());
    // These two folders lie below the root folder, not below the files folder of the companies.
    qv::b65embarcaderofolder();
    qv::b464codegearfolder();
    EXPECT_TRUE(QFileInfo(qv::joinPath(qv::rootFolder(), "embarcadero/interbase/bin")).isDir());
    EXPECT_TRUE(QFileInfo(qv::joinPath(qv::rootFolder(), "codegear/interbase/bin")).isDir());
}

// A plain file named "blk" makes it impossible to create "blk/sub". The error has to name the full
// path asked for.
TEST_F(Connect, FolderThatCannotBeMadeRaisesCannotCreate)
{
    QFile blocker(qv::joinPath(qv::filesFolder(), "blk"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ctx().newfolder = qv::joinPath(qv::filesFolder(), "blk/sub");
    // FAIL returns from the test and throws nothing, so the handler below cannot swallow a missing
    // error.
    try {
        qv::b63makefolder();
        FAIL() << "no error";
    } catch (const qv::FolderError& e) {
        EXPECT_EQ(e.message(), "Cannot create " + ctx().newfolder);
    }
}

// A name comes back only while there is exactly one company folder. Once DEF stands beside ABC the
// choice is ambiguous and the answer is empty.
TEST_F(Connect, FirstFolderScan)
{
    QDir().mkpath(qv::joinPath(qv::filesFolder(), "ABC"));
    EXPECT_EQ(qv::b64firstfolder(), "ABC");
    ASSERT_TRUE(qv::ensureRootFolders());  // the screenshots folder is not a company
    EXPECT_EQ(qv::b64firstfolder(), "ABC");
    QDir().mkpath(qv::joinPath(qv::filesFolder(), "DEF"));
    EXPECT_EQ(qv::b64firstfolder(), "");
}

// ---- passwords ----

class Passwords : public Connect {
protected:
    // Hashes need more room than the old password columns give, so the two columns of each table
    // are widened to 100 characters. The statements need an open connection to the database.
    void widen()
    {
        for (const char* s : {"alter table QVCOMPANY alter column C2PASSWORD type varchar(100)",
                              "alter table QVCOMPANY alter column C2SUPERPASS type varchar(100)",
                              "alter table QVPARAM alter column P7PWDA type varchar(100)",
                              "alter table QVPARAM alter column P7PWDB type varchar(100)"})
            sql(QString::fromLatin1(s));
    }
};

TEST_F(Passwords, ClearPasswordsAreHashedOnceTheColumnsAreWide)
{
    // a database from before the passwords were hashed
    connectFile(placeDatabase("ABC"));
    // The rows are added after this call so that the clear passwords land in narrow columns.
    qvtest::recreateWithNarrowPasswords(qv::dm().ibquorin);
    addCompany("ABC", "ABC Ltd");
    addParam("ABC");
    sql("update QVCOMPANY set C2PASSWORD = 'Se cr', C2SUPERPASS = 'boss'");
    sql("update QVPARAM set P7PWDA = 'adm', P7PWDB = 'look'");
    ctx().c2comp = "ABC";
    EXPECT_FALSE(qv::passwordColumnsWide());
    // Narrow columns are left alone and a new password is refused with an error, so the old one
    // remains valid and nothing is cut short.
    EXPECT_EQ(qv::hashStoredPasswords(), 0) << "narrow columns keep their values";
    EXPECT_THROW(qv::setCompanyPassword("x"), qv::DbError);
    EXPECT_EQ(value("select C2PASSWORD from QVCOMPANY").toString().trimmed(), "Se cr");

    widen();
    EXPECT_TRUE(qv::passwordColumnsWide());
    // Four values are hashed: two in QVCOMPANY and two in QVPARAM. The second run counts 0 because
    // it recognises hashes.
    EXPECT_EQ(qv::hashStoredPasswords(), 4);
    const QString stored = value("select C2PASSWORD from QVCOMPANY").toString();
    EXPECT_TRUE(qv::isPasswordHash(stored));
    // Neither the text as typed nor its compared form, in capitals without blanks, may be readable
    // in the stored value.
    EXPECT_FALSE(stored.contains("Se cr") || stored.contains("SECR"));
    EXPECT_TRUE(qv::isPasswordHash(value("select P7PWDB from QVPARAM").toString()));
    EXPECT_EQ(qv::hashStoredPasswords(), 0) << "hashes are not hashed again";

    // Log-on against the loaded context: case and blanks ignored.
    ASSERT_TRUE(qv::a00basicstart());
    struct Case { const char* typed; const char* access; };
    // The company password gives Y and P7PWDB gives E. P7PWDA is no password for the log-on: "adm"
    // is refused, as is an empty entry while a company password exists.
    for (const Case& cs : {Case{"secr", "Y"}, Case{"SE CR", "Y"}, Case{"LOOK", "E"}, Case{"adm", "N"}, Case{"", "N"}})
        EXPECT_EQ(qv::logonAccess(cs.typed), cs.access) << cs.typed;
}

TEST_F(Passwords, NewPasswordsAreStoredHashedAndSecondPasswordNeedsItsSwitch)
{
    databaseWith("ABC", {"ABC"});
    // databaseWith closes its connection, so it is opened again before the columns are altered.
    connectFile(file("ABC"));
    widen();
    ctx().c2comp = "ABC";
    ASSERT_TRUE(qv::a00basicstart());
    EXPECT_EQ(qv::logonAccess("anything"), "Y") << "no company password";

    qv::setCompanyPassword("Pass 1");
    // The first argument is the switch for the second password. While it is empty "view" is
    // refused, although it is stored; with "on" the same word gives E.
    qv::setSecondPasswords("", "view");
    // logonAccess compares with the values loaded in the context, so the stored passwords are
    // loaded again after each change.
    ASSERT_TRUE(qv::a00basicstart());
    EXPECT_TRUE(qv::isPasswordHash(ctx().c2password));
    EXPECT_EQ(qv::logonAccess("pass1"), "Y");
    EXPECT_EQ(qv::logonAccess("view"), "N") << "second password not in use";
    qv::setSecondPasswords("on", "view");
    ASSERT_TRUE(qv::a00basicstart());
    EXPECT_EQ(qv::logonAccess("view"), "E");
}

TEST_F(Passwords, NewPasswordsAreCommittedAtOnce)
{
    // Another connection (another station, or the next start of the program) must see them at
    // once: a password left uncommitted is lost when the program ends, and the log-on then takes
    // anything.
    databaseWith("ABC", {"ABC"});
    connectFile(file("ABC"));
    widen();
    ctx().c2comp = "ABC";
    ASSERT_TRUE(qv::a00basicstart());
    qv::setCompanyPassword("Pass 1");
    qv::setSupervisorPassword("Boss");
    qv::setSecondPasswords("on", "view");
    // The first connection stays open and is not closed or committed here, so the second one sees
    // only what the setters committed themselves. It needs a name of its own, because Qt
    // identifies connections by name.
    qv::Database other(qvtest::uniqueConnectionName("other"));
    other.setDatabaseName(file("ABC"));
    other.open();
    for (const char* statement : {"select C2PASSWORD from QVCOMPANY where C2COMP = 'ABC'",
                                  "select C2SUPERPASS from QVCOMPANY where C2COMP = 'ABC'",
                                  "select P7PWDA from QVPARAM where P7COMP = 'ABC'",
                                  "select P7PWDB from QVPARAM where P7COMP = 'ABC'"})
        EXPECT_TRUE(qv::isPasswordHash(other.scalar(QString::fromLatin1(statement)).toString())) << statement;
}

} // namespace
