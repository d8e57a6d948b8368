// The e-mail settings in force (built-in or the company's own account), the recipient list and the
// send log, on a company database with the secrets in a memory keyring.
#include "common/mailsettings.h"
#include "companytest.h"

#include "platform/folders.h"
#include "platform/keyring.h"
#include "platform/settings.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

using qv::MailSettings;
using qv::mailvars;

namespace {

// Checks how the mail settings in force are put together and what is logged for a mail.
// f400rdesettings combines the program settings, the company's qvemail row and the keyring secrets
// into the shared mailvars(), and f409sslversion then turns the method and version texts into
// numbers. The log calls depend on order too: f420openlogfile or f422openblvlogfolder puts the
// path into mailvars(), and f421log appends to it. Each test gets its own root folder, memory
// keyring and empty settings.
class MailSettingsTest : public qvtest::CompanyTest {
protected:
    // Gives every test a complete built-in account: host and user in the settings, the password in
    // the keyring. Tests that need a gap take a part away again.
    void SetUp() override
    {
        CompanyTest::SetUp();
        // Stops the setup if the temporary folder could not be made, before its path becomes the
        // program root.
        ASSERT_TRUE(root.isValid());
        qv::setRootFolder(root.path());
        qv::ensureRootFolders();
        // Must come before the first store(), so that test secrets go to memory and not into the
        // keyring that was in place. That one is handed back here and kept for TearDown.
        previous = qv::setKeyring(std::make_unique<qv::MemoryKeyring>());
        qv::setSetting(qv::kMailHostSetting, QStringLiteral("smtp.builtin.test"));
        qv::setSetting(qv::kMailUserSetting, QStringLiteral("payroll@builtin.test"));
        qv::keyring().store(qv::kBuiltInMailKey, QStringLiteral("abcd efgh ijkl mnop"));
        // mailvars() outlives the fixture, so values from an earlier test would otherwise still be
        // there.
        mailvars() = MailSettings();
    }
    // Gives back the keyring and clears the root folder before the base class cleans up. The
    // temporary folder is deleted later, with the fixture's members, when the root no longer
    // points to it.
    void TearDown() override
    {
        qv::setKeyring(std::move(previous));
        qv::setRootFolder(QString());
        CompanyTest::TearDown();
    }
    // Server, user, port 587 and SMS user are the same in every row, so a case can recognise the
    // company's account by them. The values that vary are bound as parameters.
    void emailRow(const QString& password, const QString& method, const QString& version, const QString& token)
    {
        exec(QStringLiteral("insert into qvemail (e3comp, e3server, e3username, e3password, e3sslmethod, e3sslversion, e3port, "
                            "e3smsuser, e3token) values ('ABC', 'mail.abc.test', 'office@abc.test', ?, ?, ?, 587, 'abcsms', ?)"),
             {password, method, version, token});
    }
    QTemporaryDir root;
    // Owns the replaced keyring while the test runs. TearDown moves it back.
    std::unique_ptr<qv::Keyring> previous;
};

TEST_F(MailSettingsTest, SettingsInForceByAccountSwitch)
{
    // One row is an account switch, the state of table and keyring, and the settings expected from
    // them. The port is checked twice because number and text are set separately.
    struct Case {
        const char* name;
        const char* q1flag8;
        bool row;
        const char* keptPassword;   // the company's password in the keyring ("" none)
        const char* server;
        int port;
        const char* porttext;
        const char* password;
        const char* method;
        int versionno, tlsmode;
        const char* changed;
        const char* smsuser;
        const char* smstoken;
    };
    // A password or token in the keyring wins over the one in the row, and the row's password is
    // used when the keyring has none. Choosing the own account without a row falls back to the
    // built-in one and sets changed to "Y". The port text becomes 465 when the built-in account
    // was chosen by the switch, but keeps its earlier 25 after that fallback.
    const Case cases[] = {
        {"built-in", "Y", true, "kept pw", "smtp.builtin.test", 465, "465", "abcd efgh ijkl mnop", "Implicit", 3, 1, "N", "abcsms",
         "kept token"},
        {"own account, password kept", "N", true, "kept pw", "mail.abc.test", 587, "25", "kept pw", "Required", 4, 2, "N", "abcsms",
         "kept token"},
        {"own account, password still in the row", "N", true, "", "mail.abc.test", 587, "25", "row pw", "Required", 4, 2, "N", "abcsms",
         "kept token"},
        {"own account chosen without a row", "N", false, "", "smtp.builtin.test", 465, "25", "abcd efgh ijkl mnop", "Implicit", 3, 1,
         "Y", "", ""},
        {"built-in without a row", "Y", false, "", "smtp.builtin.test", 465, "465", "abcd efgh ijkl mnop", "Implicit", 3, 1, "N", "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("delete from qvemail"));
        // An earlier case may have stored this password. Left in place, it would hide the case
        // that has to read it from the row.
        qv::keyring().remove(qv::companySecretKey(QStringLiteral("ABC"), QStringLiteral("mail")));
        // Stored for every case, including those without a row. They still expect an empty
        // smstoken, so the token is taken over together with the row.
        qv::keyring().store(qv::companySecretKey(QStringLiteral("ABC"), QStringLiteral("smstoken")), QStringLiteral("kept token"));
        if (c.row)
            emailRow(QStringLiteral("row pw"), QStringLiteral("Required"), QStringLiteral("TLS"), QStringLiteral("row token"));
        // True when the text is not empty, as its first character is then not the terminator.
        if (*c.keptPassword)
            qv::keyring().store(qv::companySecretKey(QStringLiteral("ABC"), QStringLiteral("mail")), QString::fromUtf8(c.keptPassword));
        mailvars() = MailSettings();
        // A value that neither account uses, to show whether the call wrote the port text or left
        // it alone.
        mailvars().emailporttext = QStringLiteral("25");
        qv::ctx().q1flag8 = QString::fromLatin1(c.q1flag8);
        qv::f400rdesettings();
        qv::f409sslversion();   // the sender works the numbers out before it connects
        const MailSettings& s = mailvars();
        EXPECT_EQ(s.emailserver, QString::fromLatin1(c.server));
        EXPECT_EQ(s.emailport, c.port);
        EXPECT_EQ(s.emailporttext, QString::fromLatin1(c.porttext));
        EXPECT_EQ(s.emailpassword, QString::fromUtf8(c.password));
        EXPECT_EQ(s.sslmethod, QString::fromLatin1(c.method));
        EXPECT_EQ(s.sslversionno, c.versionno);
        EXPECT_EQ(s.tlsmode, c.tlsmode);
        EXPECT_EQ(s.changed, QString::fromLatin1(c.changed));
        EXPECT_EQ(s.smsuser, QString::fromLatin1(c.smsuser));
        EXPECT_EQ(s.smstoken, QString::fromLatin1(c.smstoken));
    }
}

// These lookups depend on their argument alone, so no database or fixture is needed.
TEST(MailSettingsNumbers, VersionAndMethodTexts)
{
    struct Case {
        const char* text;
        int version, mode;
    };
    // A text that is not known gives 3 in both lookups, as the empty one shows. Case matters:
    // "Implicit" is mode 1, but "implicit" falls to 3. "TLS" without a version has its own number,
    // 4, apart from "TLS v1".
    const Case cases[] = {{"SSL v2", 0, 3}, {"SSL v23", 1, 3},   {"SSL v3", 2, 3},    {"TLS", 4, 3},      {"TLS v1", 3, 3},
                          {"TSL v1", 3, 3}, {"", 3, 3},          {"No TLS", 3, 0},    {"Implicit", 3, 1}, {"Required", 3, 2},
                          {"Explicit", 3, 3}, {"implicit", 3, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(qv::sslVersionNumber(QString::fromLatin1(c.text)), c.version) << c.text;
        EXPECT_EQ(qv::tlsModeNumber(QString::fromLatin1(c.text)), c.mode) << c.text;
    }
}

TEST_F(MailSettingsTest, RecipientListHasElevenToThirteenEntries)
{
    // Entries 1 to 10 of the list come from these numbered settings. The number in each text shows
    // that name and address landed in the right slot.
    for (int n = 1; n <= 10; ++n) {
        qv::setSetting(qv::supportNameSetting(n), QStringLiteral("Staff%1").arg(n));
        qv::setSetting(qv::supportAddressSetting(n), QStringLiteral("staff%1@maker.test").arg(n));
    }
    struct Case {
        const char *aemail, *memail;
        int count;
        const char *name12, *name13;
    };
    // Accountant and manager are added when they have an address, and close up: with the manager
    // alone, he takes place 12 and place 13 stays empty.
    const Case cases[] = {{"", "", 11, "", ""},
                          {"acc@abc.test", "", 12, "Accountant", ""},
                          {"", "boss@abc.test", 12, "Manager", ""},
                          {"acc@abc.test", "boss@abc.test", 13, "Accountant", "Manager"}};
    qv::ctx().compemail = QStringLiteral("office@abc.test");
    for (const Case& c : cases) {
        qv::ctx().q1aemail = QString::fromLatin1(c.aemail);
        qv::ctx().q1memail = QString::fromLatin1(c.memail);
        qv::h200emailguys();
        const MailSettings& s = mailvars();
        EXPECT_EQ(s.guycount, c.count);
        EXPECT_EQ(s.guynames[1], QStringLiteral("Staff1"));
        EXPECT_EQ(s.guyaddresses[10], QStringLiteral("staff10@maker.test"));
        // Place 11 is the company itself, with the address from compemail.
        EXPECT_EQ(s.guynames[11], QStringLiteral("Operator"));
        EXPECT_EQ(s.guyaddresses[11], QStringLiteral("office@abc.test"));
        EXPECT_EQ(s.guynames[12], QString::fromLatin1(c.name12));
        EXPECT_EQ(s.guynames[13], QString::fromLatin1(c.name13));
        // The list has a fixed size and is filled from index 1, so guycount and not size() tells
        // how many entries are in use.
        EXPECT_EQ(s.guynames.size(), 101);
    }
}

TEST(MailLogLine, CommentsAndBlanks)
{
    // A local object is enough, because mailLogLine takes settings, date, time and company as
    // arguments and does not need mailvars().
    MailSettings s;
    s.emailsubject = QStringLiteral("#001-12 Payslip for December 2024 for J S");
    s.emailto = QStringLiteral("j@staff.test");
    struct Case {
        const char *c1, *c2, *c3, *c4, *expected;
    };
    // The blank after the address is written even without a comment. Comments 2 to 4 bring their
    // own leading blank and are left out when empty, which gives two blanks before "two" in the
    // third case. Carriage return and line feed each become a blank, so a comment cannot split an
    // entry over two lines.
    const Case cases[] = {
        {"", "", "", "", "15/01/2025 10:32:05 ABC #001-12 Payslip for December 2024 for J S Sent to j@staff.test "},
        {"Thank you", "", "", "", "15/01/2025 10:32:05 ABC #001-12 Payslip for December 2024 for J S Sent to j@staff.test Thank you"},
        {"", "two", "", "four", "15/01/2025 10:32:05 ABC #001-12 Payslip for December 2024 for J S Sent to j@staff.test  two four"},
        {"line\r\nbreak", "", "", "", "15/01/2025 10:32:05 ABC #001-12 Payslip for December 2024 for J S Sent to j@staff.test line  break"},
    };
    for (const Case& c : cases) {
        s.emailcomment1 = QString::fromLatin1(c.c1);
        s.emailcomment2 = QString::fromLatin1(c.c2);
        s.emailcomment3 = QString::fromLatin1(c.c3);
        s.emailcomment4 = QString::fromLatin1(c.c4);
        EXPECT_EQ(qv::mailLogLine(QStringLiteral("15/01/2025"), QStringLiteral("10:32:05"), QStringLiteral("ABC"), s),
                  QString::fromLatin1(c.expected));
    }
}

// The log is made when it is opened, one line is appended per send, and each line carries the
// time it was written, not the time the screen loaded the company.
TEST_F(MailSettingsTest, LogLinesCarryTheTimeOfSending)
{
    // Deliberately old values: a log line that used them instead of the clock would miss both
    // stamps taken below.
    qv::ctx().today = QStringLiteral("01/01/2020");
    qv::ctx().timenow = QStringLiteral("08:00:00");
    QString error;
    // Creates the file and records its path in mailvars(), which f421log needs.
    ASSERT_TRUE(qv::f420openlogfile(&error)) << error.toStdString();
    const QString path = qv::joinPath(qv::progFolder(), QStringLiteral("emaillog.txt"));
    EXPECT_EQ(mailvars().emaillogpath, path);
    ASSERT_TRUE(QFile::exists(path));
    mailvars().emailsubject = QStringLiteral("Hello");
    mailvars().emailto = QStringLiteral("a@x.com");
    // Taken before and after the writes, so the check still holds when the second changes between
    // them.
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    ASSERT_TRUE(qv::f421log(&error)) << error.toStdString();
    // The second write shows that the log is appended to: overwriting would leave one line, not
    // two.
    ASSERT_TRUE(qv::f421log(&error)) << error.toStdString();
    const QString after = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines) {
        // 19 characters are the length of "dd/MM/yyyy hh:mm:ss": 10 for the date, one blank and 8
        // for the time.
        const QString stamp = line.left(19);
        EXPECT_TRUE(stamp == before || stamp == after) << line.toStdString();
        EXPECT_TRUE(line.endsWith(QLatin1String(" ABC Hello Sent to a@x.com "))) << line.toStdString();
    }

    // The company's log folder for the backup mail.
    qv::ctx().compfolder = QStringLiteral("ABC");
    // Needs compfolder, set just above, and moves emaillogpath to the company's own log, so later
    // log calls would go there.
    ASSERT_TRUE(qv::f422openblvlogfolder(&error)) << error.toStdString();
    EXPECT_TRUE(mailvars().emaillogpath.endsWith(QLatin1String("/vorel/log/emaillog.txt"))) << mailvars().emaillogpath.toStdString();
    EXPECT_TRUE(QFile::exists(mailvars().emaillogpath));

    // A log that cannot be written is reported, not passed over.
    mailvars().emaillogpath = qv::joinPath(root.path(), QStringLiteral("missing/emaillog.txt"));
    // The folder "missing" was never made, so the file cannot be opened. The caller gets false and
    // an error text.
    EXPECT_FALSE(qv::f421log(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(MailSettingsTest, BuiltInAccountMustBeSetUpAndItsPasswordIsNeverInTheIni)
{
    QString why;
    // Host and password are both needed. SetUp supplied both, so this is the positive case before
    // each is taken away in turn.
    EXPECT_TRUE(qv::builtInMailReady(&why));
    qv::keyring().remove(qv::kBuiltInMailKey);
    EXPECT_FALSE(qv::builtInMailReady(&why));
    EXPECT_TRUE(why.contains(QLatin1String("password"))) << why.toStdString();
    // Put back before the host is cleared, so the next failure can have no cause but the host.
    qv::keyring().store(qv::kBuiltInMailKey, QStringLiteral("abcd efgh ijkl mnop"));
    qv::setSetting(qv::kMailHostSetting, QString());
    EXPECT_FALSE(qv::builtInMailReady(&why));

    qv::setSetting(qv::kMailHostSetting, QStringLiteral("smtp.builtin.test"));
    qv::ctx().q1flag8 = QStringLiteral("Y");
    qv::f400rdesettings();
    // mailAccount() is called after f400rdesettings has filled the settings, and hands the TLS
    // method on as an enum value instead of text.
    const qv::MailAccount a = qv::mailAccount();
    EXPECT_EQ(a.password, QStringLiteral("abcd efgh ijkl mnop"));
    EXPECT_EQ(a.tls, qv::MailTls::Implicit);
    QFile ini(qv::settingsFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Searches the raw file for the first half of the password, so a shortened copy would be found
    // as well.
    EXPECT_FALSE(ini.readAll().contains("abcd efgh"));
}

} // namespace
