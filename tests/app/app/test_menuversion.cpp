// The main menu's services: version check, version information, backup reminder and exit,
// reminder lines and the operator's contact details, on a company database.
#include "db/upgradesteps.h"
#include "app/menuversion.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenregistry.h"
#include "common/connect.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "platform/folders.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using qv::ctx;
using qv::dm;

namespace {

// Runs the tests on a copy of the company template under a temporary root, with the shared context
// and the global connection pointing at company ABC, so the services and the assertions work on
// the same session. Tests arrange rows through sql(), call a service, then read the result through
// value() and the recorded dialog texts. Context, data module and screen registry are global and
// outlive a test, which is why SetUp and TearDown both reset them.
class MenuServicesTest : public ::testing::Test {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    // Counted by the modal runner when a dialog named qvbacke is run; the table tests set it back
    // to 0 for each case.
    int backups = 0;

    void SetUp() override
    {
        qv::resetContext();
        const QString dir = qv::joinPath(qv::filesFolder(), QStringLiteral("ABC"));
        QDir().mkpath(dir);
        const QString file = qv::joinPath(dir, QStringLiteral("vavarod.iru"));
        // QFile::copy does not overwrite, so this also requires that no company file stands there
        // yet.
        ASSERT_TRUE(QFile::copy(qvtest::companyTemplateFile(), file));
        // The copy takes over the template's permissions, and a read-only template would make the
        // inserts below fail.
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ctx().dbfile = file;
        ctx().dbfolder = dir;
        // Takes no arguments, so the file and folder must already be in the context; the inserts
        // below need the open connection.
        qv::b71connect();
        sql(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAYDATE, C2COUNTRY) "
                           "values ('ABC', 'Company ABC', 2025, 3, '31/03/2025', 'Zim')"));
        // Holds P7XEMAIL, where the contact test expects the second part of a long e-mail address.
        sql(QStringLiteral("insert into QVPARAM (P7COMP) values ('ABC')"));
        // Tests start without a settings row: the reminder test counts on 0 rows, and
        // settingsRow() adds the single row for the others.
        sql(QStringLiteral("delete from QVQUEST"));
        ctx().c2comp = QStringLiteral("ABC");
        // Replaces the modal loop: the dialog is not shown, so no test waits for an operator.
        // Backup screens are recognised by object name, and other dialogs just return 0, the value
        // of QDialog::Rejected.
        qv::screens().setModalRunner([this](QDialog* d) {
            if (d->objectName() == QLatin1String("qvbacke")) {
                ++backups;
                EXPECT_FALSE(dm().ibquorin.isOpen());   // the backup runs with the connection closed
            }
            return 0;
        });
    }

    // The runner holds this fixture's pointer, so it must be gone before the fixture is destroyed.
    // Datasets are closed before the connection they read from.
    void TearDown() override
    {
        qv::screens().unregisterScreen(QStringLiteral("Tqvbacke"));
        qv::screens().setModalRunner({});
        dm().closeAll();
        dm().ibquorin.close();
        qv::resetContext();
    }

    // Left out of SetUp because one test needs the backup screen to be absent. The object name
    // must match the one the modal runner compares.
    void registerBackup()
    {
        qv::screens().registerScreen(QStringLiteral("Tqvbacke"), [](QWidget* p) {
            auto* d = new QDialog(p);
            d->setObjectName(QStringLiteral("qvbacke"));
            return d;
        });
    }

    // Closes open datasets before the statement and commits after it, so arranged rows do not hang
    // on a transaction that is still open when a service closes the connection.
    void sql(const QString& statement, const QVariantList& binds = {})
    {
        dm().closeAll();
        dm().ibquorin.exec(statement, binds);
        dm().ibquorin.commit();
    }
    // Gives a single value and, unlike sql(), neither closes datasets nor commits; some tests
    // therefore call closeAll() before reading what a service wrote.
    QVariant value(const QString& statement, const QVariantList& binds = {})
    {
        return dm().ibquorin.scalar(statement, binds);
    }
    // Adds the row with sequence '0', the same key SaveReminder writes. It inserts without looking
    // for an existing row, so callers delete first when they repeat it.
    void settingsRow(int backmax, int backcount, const QString& backdate = QString(), const QString& backtime = QString())
    {
        sql(QStringLiteral("insert into QVQUEST (Q1COMP, Q1SEQ, Q1BACKMAX, Q1BACKCOUNT, Q1BACKDATE, Q1BACKTIME) "
                           "values ('ABC', '0', ?, ?, ?, ?)"),
            {backmax, backcount, backdate, backtime});
    }
};

TEST_F(MenuServicesTest, VersionCheckOnACurrentDatabase)
{
    QStringList texts;
    ctx().dbcheckmode = QStringLiteral("M");   // the button always checks in the normal mode
    const int v = qv::butversionClick([&](const QString& t) { texts << t; });
    EXPECT_EQ(v, qv::upgrade::kCurrentVersion);
    EXPECT_EQ(ctx().dbversion, qv::upgrade::kCurrentVersion);
    EXPECT_EQ(ctx().dbcheckmode, QStringLiteral("N"));
    // The whole list is compared, so one more status line, such as progress from an upgrade step,
    // fails the test.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Please wait whilst we check the Data Base Version"),
                                  QStringLiteral("Database Version %1").arg(qv::upgrade::kCurrentVersion)}));
    // The connection is open again and the tables read.
    EXPECT_TRUE(dm().ibquorin.isOpen());
    EXPECT_EQ(value(QStringLiteral("select count(*) from QVCOMPANY")).toInt(), 1);
}

// Calls b01version directly, so mode M stays in force, where the button would set it back to N.
// Steps that run again on an up-to-date database must raise no error and keep the company row.
TEST_F(MenuServicesTest, CheckModeRunsTheLateStepsAgain)
{
    ctx().dbcheckmode = QStringLiteral("M");
    QStringList texts;
    EXPECT_EQ(qv::b01version([&](const QString& t) { texts << t; }), qv::upgrade::kCurrentVersion);
    // value(1) gives an empty string when there are too few lines, so the test fails here instead
    // of reading past the end.
    EXPECT_EQ(texts.value(1), QStringLiteral("Database Version %1").arg(qv::upgrade::kCurrentVersion));
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from QVCOMPANY")).toInt(), 1);
}

TEST_F(MenuServicesTest, VersionInformation)
{
    QStringList lines;
    qv::ReadVersionInfo(QCoreApplication::applicationFilePath(), lines);
    // Must stop the test on failure, because last() below is not valid on an empty list.
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.contains(QStringLiteral("File Version=") + qv::applicationFileVersion()));
    EXPECT_TRUE(lines.contains(QStringLiteral("Product Name:=Quorin")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Language= ")));
    EXPECT_EQ(qv::GetApplicationVersion(), qv::applicationFileVersion());

    // Nothing creates this file. The list still holds the lines of the first call, so the exact
    // comparison also shows that the old content is replaced and not added to.
    qv::ReadVersionInfo(root.file(QStringLiteral("other.exe")), lines);
    EXPECT_EQ(lines, QStringList{QStringLiteral("No File Version Available")});
}

// Pins the steps around the limit. With a limit of 10, a count of 9 is silent, 10 and 12 ask, and
// 13 makes the backup without asking. A limit of 0 with a count of 10 gives the same question as a
// limit of 10.
TEST_F(MenuServicesTest, BackupReminder)
{
    registerBackup();
    struct Case {
        int backmax, backcount;
        const char* date;
        qv::Answer answer;
        const char* asked;     // confirmation text, "" none
        const char* told;      // message text, "" none
        int backups;
    } cases[] = {
        {10, 10, "", qv::Answer::Yes,
         "You have not done a backup of your Database recently. Would you like to backup your Database Now?", "", 1},
        {10, 12, "01/02/2025", qv::Answer::No,
         "You have not done a backup of your Database since 01/02/2025 at 10:15:00. Would you like to backup your "
         "Database Now?", "", 0},
        {10, 13, "", qv::Answer::Yes, "",
         "You have not done a backup of your Database recently. Please backup now to update the related Backup "
         "Details", 1},
        {10, 9, "", qv::Answer::Yes, "", "", 0},
        {0, 0, "", qv::Answer::Yes, "", "", 0},    // a count of 0 never reminds
        {0, 10, "", qv::Answer::Yes,               // q1backmax 0 reads as 10
         "You have not done a backup of your Database recently. Would you like to backup your Database Now?", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backcount);
        sql(QStringLiteral("delete from QVQUEST"));
        // The time is filled in for every case, yet the text names a date and time only when the
        // date is filled; with an empty date it says "recently".
        settingsRow(c.backmax, c.backcount, QString::fromLatin1(c.date), QStringLiteral("10:15:00"));
        dialogs->clear();
        dialogs->answer(c.answer);
        backups = 0;
        const bool ran = qv::backupReminder();
        EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm),
                  *c.asked ? QStringList{QString::fromLatin1(c.asked)} : QStringList{});
        EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Message),
                  *c.told ? QStringList{QString::fromLatin1(c.told)} : QStringList{});
        EXPECT_EQ(backups, c.backups);
        // The result tells whether a backup ran, not whether the operator was reminded: the case
        // answered No gives false.
        EXPECT_EQ(ran, c.backups > 0);
        EXPECT_TRUE(dm().ibquorin.isOpen());
        // The silent cases do not check these two fields, since no backup was offered or made
        // there.
        if (c.backups > 0 || *c.asked) {
            EXPECT_EQ(ctx().backupkind, QStringLiteral("N"));
            EXPECT_EQ(ctx().backupactive, QStringLiteral("N"));
        }
        // The cases with counts 13, 9 and 0 ask nothing, so their queued answer would still be
        // waiting when the next case asks its question.
        while (dialogs->pendingAnswers() > 0)
            dialogs->confirm(QString());   // drop an unused answer
    }
}

TEST_F(MenuServicesTest, BackupWithoutTheBackupScreenSaysSo)
{
    qv::BackupDatabase();
    EXPECT_EQ(dialogs->last(), qv::kScreenNotBuilt);
    // The connection must be open again even when there was no screen to run.
    EXPECT_TRUE(dm().ibquorin.isOpen());
}

// The question depends on both fields: flag Y with access Y offers a backup, any other pair listed
// gets the plain confirmation. No means different things: at the backup question it leaves without
// a backup and only Cancel stays, while at the plain confirmation No stays.
TEST_F(MenuServicesTest, ExitWithAndWithoutBackupQuestion)
{
    registerBackup();
    struct Case {
        const char* flag17;
        const char* access;
        qv::Answer answer;
        const char* asked;
        bool ends;
        int backups;
    } cases[] = {
        {"Y", "Y", qv::Answer::Yes, "Would you like to Backup now?", true, 1},
        {"Y", "Y", qv::Answer::No, "Would you like to Backup now?", true, 0},
        {"Y", "Y", qv::Answer::Cancel, "Would you like to Backup now?", false, 0},
        {"Y", "E", qv::Answer::Yes, "Confirm you want to exit menu?", true, 0},
        {"N", "Y", qv::Answer::No, "Confirm you want to exit menu?", false, 0},
        {"N", "Y", qv::Answer::Yes, "Confirm you want to exit menu?", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag17) + c.access + std::to_string(int(c.answer)));
        ctx().p7flag17 = QString::fromLatin1(c.flag17);
        ctx().accesslevel = QString::fromLatin1(c.access);
        dialogs->clear();
        // Every case asks exactly one question, so no answer is left over for the next one.
        dialogs->answer(c.answer);
        backups = 0;
        EXPECT_EQ(qv::exitWithConfirmation(), c.ends);
        EXPECT_EQ(dialogs->texts(), QStringList{QString::fromLatin1(c.asked)});
        EXPECT_EQ(backups, c.backups);
    }
}

TEST_F(MenuServicesTest, ReminderLines)
{
    // Four lines come back even without a settings row, so a caller can rely on the positions.
    EXPECT_EQ(qv::LoadReminder(), (QStringList{QString(), QString(), QString(), QString()}));
    // Without a row the switch is not written anywhere.
    qv::SaveReminderSwitch(QStringLiteral("Y"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from QVQUEST")).toInt(), 0);

    const QString longLine = QString(60, QLatin1Char('x'));
    // SaveReminder makes the missing row, which the switch alone does not. The line of 60
    // characters comes back as 50, and the empty third line keeps its place, so "Leave" stays
    // fourth.
    qv::SaveReminder({QStringLiteral("Pay NSSA"), longLine, QString(), QStringLiteral("Leave")});
    EXPECT_EQ(value(QStringLiteral("select count(*) from QVQUEST where Q1COMP = 'ABC' and Q1SEQ = '0'")).toInt(), 1);
    EXPECT_EQ(qv::LoadReminder(),
              (QStringList{QStringLiteral("Pay NSSA"), QString(50, QLatin1Char('x')), QString(), QStringLiteral("Leave")}));

    // A list shorter than four is accepted, and the second save changes the existing row: the
    // count stays 1.
    qv::SaveReminder({QStringLiteral("Changed")});
    EXPECT_EQ(qv::LoadReminder().value(0), QStringLiteral("Changed"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from QVQUEST")).toInt(), 1);

    qv::SaveReminderSwitch(QStringLiteral("Y"));
    dm().closeAll();
    EXPECT_EQ(value(QStringLiteral("select Q1FLAG85 from QVQUEST")).toString().trimmed(), QStringLiteral("Y"));
}

TEST_F(MenuServicesTest, OperatorContactDetails)
{
    struct Case {
        const char* email;
        const char* c2email;
        const char* p7xemail;
    } cases[] = {
        {"short@example.org", "short@example.org", ""},
        {"exactly25chars@example.o", "exactly25chars@example.o", ""},
        {"payroll.officer@someexample.org", "payroll.officer@someexamp", "le.org"},
        {"a.very.long.address.for.payroll@department.example.org", "a.very.long.address.for.p",
         "ayroll@department.ex"},   // cut to 45 first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        qv::saveOperatorContact(QStringLiteral("A Name That Is Much Longer Than Thirty Characters"),
                                QStringLiteral("+263 77 123 4567"), QString::fromLatin1(c.email));
        dm().closeAll();
        EXPECT_EQ(value(QStringLiteral("select C2EMAIL from QVCOMPANY where C2COMP = 'ABC'")).toString().trimmed(),
                  QString::fromLatin1(c.c2email));
        EXPECT_EQ(value(QStringLiteral("select P7XEMAIL from QVPARAM where P7COMP = 'ABC'")).toString().trimmed(),
                  QString::fromLatin1(c.p7xemail));
        EXPECT_EQ(value(QStringLiteral("select C2CONTACT from QVCOMPANY where C2COMP = 'ABC'")).toString().trimmed(),
                  QStringLiteral("A Name That Is Much Longer Tha"));
        EXPECT_EQ(value(QStringLiteral("select C2CELL from QVCOMPANY where C2COMP = 'ABC'")).toString().trimmed(),
                  QStringLiteral("+263 77 123"));   // 12 characters, the last a blank
    }
    for (QChar ch : QStringLiteral("0123456789+,-."))
        EXPECT_TRUE(qv::numericKeyAllowed(ch, qv::NumericSet::Amount)) << ch.toLatin1();
    // Character 8 is the backspace; refusing it would keep the operator from correcting an amount.
    EXPECT_TRUE(qv::numericKeyAllowed(QChar(8), qv::NumericSet::Amount));
    for (QChar ch : QStringLiteral("a /#"))
        EXPECT_FALSE(qv::numericKeyAllowed(ch, qv::NumericSet::Amount)) << ch.toLatin1();
}

TEST_F(MenuServicesTest, AbsentFlagsFollowTheEmployeesOfTheCompany)
{
    // Both companies get the same employee numbers, so an update that matched on the number alone
    // would show up in XYZ. The X in P5ABSENT is neither Y nor N, so either result proves that the
    // flag was copied from QVMASTER.
    for (const char* comp : {"ABC", "XYZ"}) {
        sql(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1ABSENT) values (?, '1', 'Y')"), {comp});
        sql(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1ABSENT) values (?, '2', 'N')"), {comp});
        for (const char* number : {"1", "2"})
            sql(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5ABSENT) values (?, '001', ?, 'X')"),
                {comp, number});
    }
    QStringList texts;
    EXPECT_TRUE(qv::ResetAbsentFlags([&](const QString& t) { texts << t; }));
    EXPECT_EQ(texts.value(0), QStringLiteral("Please wait whilst we are  Resetting the Absent Flag"));
    auto absent = [this](const char* comp, const char* number) {
        return value(QStringLiteral("select P5ABSENT from QVPMASTER where P5COMP = ? and P5NUMBER = ?"), {comp, number})
            .toString()
            .trimmed();
    };
    EXPECT_EQ(absent("ABC", "1"), QStringLiteral("Y"));
    EXPECT_EQ(absent("ABC", "2"), QStringLiteral("N"));
    // Another company's rows are not touched.
    EXPECT_EQ(absent("XYZ", "1"), QStringLiteral("X"));
    EXPECT_EQ(absent("XYZ", "2"), QStringLiteral("X"));
}

TEST_F(MenuServicesTest, LoanCorrectionOffersABackupFirst)
{
    registerBackup();
    qv::screens().unregisterScreen(QStringLiteral("Tqvfixlntran"));   // the screen of another part
    dialogs->answer(qv::Answer::Yes);
    qv::OpenLoanCorrection();
    // The order counts: the recommendation is answered before the missing screen is reported, so
    // the backup has been made although the correction cannot open.
    EXPECT_EQ(dialogs->texts(),
              (QStringList{QStringLiteral("We recommend that you Backup your database now before we correct Loan Repayments"),
                           qv::kScreenNotBuilt}));
    EXPECT_EQ(backups, 1);
}

TEST_F(MenuServicesTest, MakerContactsAlwaysHaveContent)
{
    EXPECT_FALSE(qv::makerContacts().empty());
}

} // namespace

// The log after a pay run follows the settings switch q1flag20.
TEST(RunLog, FollowsTheLogSwitch)
{
    // This test has no fixture, so it brings its own guard to catch the messages checked at the
    // end.
    qvtest::ScriptedDialogsGuard d;
    // The table shows that an empty flag acts as B, and that d14 replaces d12 only when q1flag41
    // is N and the split is asked for; either one alone still gives d12.
    struct Case {
        const char* flag;
        const char* q1flag41;
        bool split;
        QStringList calls;
        const char* printmode;
    } cases[] = {
        {"N", "Y", false, {}, ""},
        {"M", "Y", false, {"d18"}, ""},
        {"E", "Y", false, {"d12", "d17"}, "E"},
        {"B", "Y", true, {"d12", "d17"}, "B"},
        {"", "N", true, {"d14", "d17"}, "B"},
        {"", "N", false, {"d12", "d17"}, "B"},
    };
    for (const Case& c : cases) {
        // Clears the printmode of the case before, which the cases expecting an empty one depend
        // on.
        qv::resetContext();
        qv::ctx().q1flag20 = QLatin1String(c.flag);
        qv::ctx().q1flag41 = QLatin1String(c.q1flag41);
        QStringList calls, texts;
        // The services are global, and the functions set here refer to this pass's local lists, so
        // they must be replaced before those lists go out of use.
        qv::RunLogServices& s = qv::runLogServices();
        s.d12printsummary = [&] { calls << "d12"; };
        s.d14printnstsummary = [&] { calls << "d14"; };
        s.d17logbackup = [&] { calls << "d17"; };
        s.d18brelcovelogbackup = [&] { calls << "d18"; };
        qv::LogRunBackup([&](const QString& t) { texts << t; }, c.split);
        EXPECT_EQ(calls, c.calls) << c.flag;
        EXPECT_EQ(qv::ctx().printmode, QLatin1String(c.printmode)) << c.flag;
        // last() needs a list with content, and a case that calls no routine need not have
        // reported a status.
        if (!c.calls.isEmpty()) {
            EXPECT_TRUE(texts.last().isEmpty()) << "the status is cleared at the end";
        }
    }
    // A routine that is not in this build is said so, not passed over in silence.
    qv::runLogServices() = {};
    // With no routines installed, B reports twice, once for the summary and once for the log
    // backup.
    qv::ctx().q1flag20 = "B";
    qv::LogRunBackup();
    EXPECT_EQ(d->texts(), QStringList({qv::kScreenNotBuilt, qv::kScreenNotBuilt}));
}
