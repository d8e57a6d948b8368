// Validation and mending with gfix: a real clean database, and a stand-in gfix script that reports
// damage a given number of times, records its arguments and shows whether the password was passed
// on its command line.
#include "db/fixcorruption.h"
#include "platform/settings.h"
#include "support/fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A gfix stand-in: "-v" reports "data page errors" while the counter file says so; "-mend"
// lowers the counter. Every call appends its arguments, $ISC_USER and $ISC_PASSWORD to a log.
QString fakeGfix(const QTemporaryDir& dir, int damagedValidations, int exitCode = 0, bool hang = false)
{
    // The counter holds how many validations still report damage. With 1, the first "-v" reports
    // errors, "-mend" writes 0 and the next "-v" ends silently with status 0.
    QFile c(dir.filePath("count"));
    c.open(QIODevice::WriteOnly);
    c.write(QByteArray::number(damagedValidations));
    c.close();
    QString path = dir.filePath("gfix");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // The log line is written before the optional sleep, so even a run cut short leaves its
    // arguments behind. A mend exits 0 whatever the counter says; exitCode applies only to a
    // validation that reports damage. The first arg() call fills %1 and %2 together, which leaves
    // %3 for the exit code.
    QString script = QString(
                         "#!/bin/sh\n"
                         "D='%1'\n"
                         "echo \"$* user=$ISC_USER pw=$ISC_PASSWORD\" >> \"$D/log\"\n"
                         "%2"
                         "n=$(cat \"$D/count\")\n"
                         "if [ \"$1\" = \"-mend\" ]; then echo $((n-1)) > \"$D/count\"; echo mended; exit 0; fi\n"
                         "if [ \"$n\" -gt 0 ]; then echo 'Summary of validation errors'; echo 'Number of data page errors : 2'; exit %3; fi\n"
                         "exit 0\n")
                         .arg(dir.path(), hang ? "sleep 30\n" : "")
                         .arg(exitCode);
    f.write(script.toUtf8());
    // Closed before anything runs it: closing flushes the buffered text, and Linux refuses to
    // execute a file that is still open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList logLines(const QTemporaryDir& dir)
{
    QFile f(dir.filePath("log"));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST(FixCorruption, RealGfixFindsACleanDatabaseClean)
{
    QTemporaryDir keep;
    const QString file = keep.filePath("vavarod.iru");
    {
        qvtest::TempDatabase tdb;
        tdb.exec("CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY)");
        tdb.db().commit();
        // Committed and closed before the copy, so that the copied file holds the table and this
        // connection no longer has the database open.
        tdb.db().close();
        ASSERT_TRUE(QFile::copy(tdb.fileName(), file));
    }
    ASSERT_FALSE(qv::findGfix().isEmpty()) << "gfix is installed by scripts/setup.sh";
    qv::FixResult r = qv::f01FixDatabase(file);
    EXPECT_EQ(r.outcome, qv::FixOutcome::Clean) << r.lastOutput.toStdString();
    EXPECT_EQ(r.message, "Database validation completed successfully.");
    EXPECT_EQ(r.mendRuns, 0);
    // a file gfix cannot open is an error, never a verdict on the data
    qv::FixResult missing = qv::f01FixDatabase(keep.filePath("nothere.iru"));
    EXPECT_EQ(missing.outcome, qv::FixOutcome::Error);
    // A failed start must not lead to mending: the status alone, without a damage report, ends the
    // work at once.
    EXPECT_EQ(missing.mendRuns, 0);
    EXPECT_TRUE(missing.message.startsWith("Error during database repair: gfix ended with status")) << missing.message.toStdString();
}

TEST(FixCorruption, MendsUntilAFreshValidationIsClean)
{
    // Each mend takes one off the counter. With 3, validations see 3, 2, 1 and then 0, so three
    // mends are needed. With 99, the counter is still 93 after six mends, and the repair gives up
    // there.
    struct Case {
        int damaged;
        qv::FixOutcome outcome;
        int mends;
        const char* message;
    } cases[] = {
        {0, qv::FixOutcome::Clean, 0, "Database validation completed successfully."},
        {1, qv::FixOutcome::Mended, 1, "Database validation completed successfully."},
        {3, qv::FixOutcome::Mended, 3, "Database validation completed successfully."},
        {99, qv::FixOutcome::Failed, 6, "Validation failed. Please try again"},
    };
    for (const auto& c : cases) {
        // A new directory for each case, so neither the counter nor the log carries over from the
        // one before.
        QTemporaryDir dir;
        qv::FixOptions o;
        o.gfix = fakeGfix(dir, c.damaged);
        o.password = "adminpw";
        qv::FixResult r = qv::f01FixDatabase("/data/files/ABC/vavarod.iru", o);
        EXPECT_EQ(r.outcome, c.outcome) << c.damaged;
        EXPECT_EQ(r.mendRuns, c.mends) << c.damaged;
        EXPECT_EQ(r.message, c.message) << c.damaged;
        for (const QString& line : logLines(dir)) {
            // the password travels in the environment only
            EXPECT_TRUE(line.endsWith(" pw=adminpw")) << line.toStdString();
            // The script itself prints the password once, at the end of the line; a second
            // occurrence would mean it was also among the arguments.
            EXPECT_EQ(line.count("adminpw"), 1) << line.toStdString();
            EXPECT_TRUE(line.contains("/data/files/ABC/vavarod.iru"));
        }
    }
}

TEST(FixCorruption, RunsAsTheConfiguredAdministrator)
{
    // Everything from the settings: the gfix path, the administrator user and its password.
    qvtest::TempRoot root;
    QTemporaryDir dir;
    qv::setSetting("Tools/gfix", fakeGfix(dir, 1));
    qv::setSetting("Database Settings/user_name", "payadmin");
    qv::setSetting("Database Settings/password", "s3cret");
    qv::FixResult r = qv::f01FixDatabase("/data/files/ABC/vavarod.iru");
    EXPECT_EQ(r.outcome, qv::FixOutcome::Mended) << r.message.toStdString();
    const QStringList lines = logLines(dir);
    ASSERT_EQ(lines.size(), 3);  // validate, mend, validate
    for (const QString& line : lines) {
        EXPECT_TRUE(line.endsWith(" user=payadmin pw=s3cret")) << line.toStdString();
        EXPECT_EQ(line.count("payadmin"), 1) << line.toStdString();
        // SYSDBA is Firebird's built-in administrator; it must not slip in once another user is
        // configured.
        EXPECT_FALSE(line.contains("SYSDBA", Qt::CaseInsensitive)) << line.toStdString();
    }
    // a user given by the caller goes before the setting
    QTemporaryDir dir2;
    qv::FixOptions o;
    o.gfix = fakeGfix(dir2, 0);
    o.user = "repairer";
    qv::f01FixDatabase("x.iru", o);
    // The counter is 0, so a single validation is enough. Asserted first because first() needs a
    // list that is not empty.
    ASSERT_EQ(logLines(dir2).size(), 1);
    // User and password fall back separately: only the user was given here, so the password still
    // comes from the settings.
    EXPECT_TRUE(logLines(dir2).first().endsWith(" user=repairer pw=s3cret")) << logLines(dir2).first().toStdString();
}

TEST(FixCorruption, AFailingExitStatusIsNeverSuccess)
{
    QTemporaryDir dir;
    qv::FixOptions o;
    o.gfix = dir.filePath("gfix");
    QFile f(o.gfix);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\necho 'Data Page Errors in other capitals'\nexit 1\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qv::FixResult r = qv::f01FixDatabase("x.iru", o);
    EXPECT_EQ(r.outcome, qv::FixOutcome::Error);
    EXPECT_NE(r.message, "Database validation completed successfully.");
}

TEST(FixCorruption, MissingToolAndHungRun)
{
    qv::FixOptions missing;
    missing.gfix = "/nonexistent/gfix";
    EXPECT_EQ(qv::f01FixDatabase("x.iru", missing).message, "GFix not found. Please use ibconsole");

    QTemporaryDir dir;
    qv::FixOptions hung;
    // With no damage and exit status 0, this run would end clean if it were waited for, so the
    // error can only come from the 300 ms limit running out during the 30 second sleep.
    hung.gfix = fakeGfix(dir, 0, 0, true);
    hung.timeoutMs = 300;
    qv::FixResult r = qv::f01FixDatabase("x.iru", hung);
    EXPECT_EQ(r.outcome, qv::FixOutcome::Error);
    EXPECT_TRUE(r.message.startsWith("Error during database repair: gfix did not finish")) << r.message.toStdString();
}

} // namespace
