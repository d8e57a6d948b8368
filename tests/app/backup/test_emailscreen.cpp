// The e-mail screen from its menu items and the main menu's buttons, offscreen, against a local
// SMTP server and a local HTTPS stub for the SMS gateway (certificates made by the test): the
// messages of modes 3, 6, 7, 8 and 9 (recipients, copies, body, attachment, log line), the entry
// checks, the size limit of an e-mailed backup, Update per mode with its refusals and a failure
// part way, the credit query and test message, the SMS capture screen, the help form, the report
// e-mail and the useful websites. No dialog ever shows a password or a token.
#include "codescreenfixture.h"

#include "backup/emailsend.h"
#include "backup/localbackup.h"
#include "backup/reportmail.h"
#include "backup/smsgateway.h"
#include "common/mailsettings.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "platform/folders.h"
#include "platform/keyring.h"
#include "platform/settings.h"
#include "screens/backup/backupscreens.h"
#include "screens/reports/reportscreens.h"
#include "screens/reports/qvehelpscr.h"
#include "screens/reports/reportscreens.h"
#include "screens/backup/qvemailscr.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "support/smtpstub.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using qv::ctx;
using qvtest::StubAnswer;

namespace {

const QString kSupport = QStringLiteral("support@quorin.test");
const QString kBuiltInPassword = QStringLiteral("abcd efgh ijkl mnop");
// Entry n of the support list is element n - 1 here, so entry 6, the one the expected messages are
// addressed to unless a case picks another, is "Farai".
const char* const kStaff[] = {"Chipo", "Tendai", "Sam", "Tino", "Rufaro", "Farai", "Nyasha", "Kuda", "Tapiwa", "Vimbai"};

QString staffAddress(int n) { return QString::fromLatin1(kStaff[n - 1]).toLower() + QStringLiteral("@support.test"); }

// The ground each test stands on. SetUp points the mail settings at an SMTP stub and swaps the
// keyring for one in memory; a test then opens a screen, works its controls from a callback while
// the screen is up, and afterwards compares the dialogs shown, the messages the stub took, the
// database rows and the log files. The settings, keyring, link opener and backup maker are global,
// so what a test replaces among the last three has to be put back in TearDown.
class EmailScreen : public CodeScreenTest {
protected:
    qvtest::TempRoot root;   // the company, program and log folders of the test alone
    // One authority signs the certificates of both the mail stub and the SMS stub; its file goes
    // into the two CA settings, so that the clients can check either server.
    qvtest::TestCertificates certs;
    // Started in SetUp. The test of the sends replaces it for each case, so that messages() holds
    // that case's mail alone.
    std::unique_ptr<qvtest::SmtpStub> smtp;
    // Borrowed: the keyring belongs to qv::setKeyring's side after SetUp hands it over. The
    // pointer lets a test store or read secrets directly, and must not be used once TearDown has
    // put the earlier keyring back.
    qv::MemoryKeyring* keys = nullptr;
    std::unique_ptr<qv::Keyring> previousKeyring;
    QStringList opened;   // the web pages opened

    void SetUp() override
    {
        // The base goes first, because the steps below already use its database helper and its
        // dialog recorder.
        CodeScreenTest::SetUp();
        qv::installBackupScreens();
        // A fatal failure here leaves SetUp at once and the test body is not run, so no send is
        // tried without a certificate to check.
        ASSERT_TRUE(certs.ok());
        smtp = std::make_unique<qvtest::SmtpStub>(certs.make(QStringLiteral("mail"), QStringLiteral("IP:127.0.0.1"), true));
        auto k = std::make_unique<qv::MemoryKeyring>();
        // Taken before the move below, which leaves k empty.
        keys = k.get();
        previousKeyring = qv::setKeyring(std::move(k));
        // The built-in account's password lives in the keyring, while its host, port and user are
        // plain settings. AFailedSendSaysSoWritesNoLogLineAndCloses overwrites this one entry to
        // make the log-in fail.
        qv::keyring().store(qv::kBuiltInMailKey, kBuiltInPassword);
        qv::setSetting(qv::kMailHostSetting, QStringLiteral("127.0.0.1"));
        // The port is asked of the running stub, so the stub must exist before this setting is
        // written, and a new stub needs the setting written again.
        qv::setSetting(qv::kMailPortSetting, QString::number(smtp->port()));
        qv::setSetting(qv::kMailUserSetting, QStringLiteral("payslips@quorin.test"));
        qv::setSetting(qv::kMailCaFileSetting, certs.ca());
        qv::setSetting(qv::kMailSupportSetting, kSupport);
        qv::setSetting(qv::kSmsCaFileSetting, certs.ca());
        for (int n = 1; n <= 10; ++n) {
            qv::setSetting(qv::supportNameSetting(n), QString::fromLatin1(kStaff[n - 1]));
            qv::setSetting(qv::supportAddressSetting(n), staffAddress(n));
        }
        // These values come back in the expected messages: the contact signs the body, the address
        // is From, Reply-To and the receipt address, the cell number is quoted in the text, and
        // the pay date ends the report subjects.
        sql(QStringLiteral("update qvcompany set c2contact = 'Rudo Banda', c2cell = '0772000000', c2email = 'payroll@abc.test', "
                           "c2paydate = '31/03/2025' where c2comp = 'ABC'"));
        // With 'Y' the sends use the built-in account set up above.
        // TheCompanysOwnAccountWithoutARowOpensTheSettingsPanel turns the flag to 'N' to get the
        // company's own account instead.
        sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1flag8) values ('ABC', '0', 'Y')"));
        ctx().releaseno = QStringLiteral("7.1");
        // The callback keeps a pointer to this fixture, so it has to be taken out again before the
        // fixture is destroyed.
        qv::setWebLinkOpener([this](const QString& link) { opened << link; });
        // A question for which a test has queued no answer gets Yes, so confirmations let a send
        // go on by default.
        dialogs->setDefaultAnswer(qv::Answer::Yes);
    }
    void TearDown() override
    {
        // Nothing shown held a password or a token.
        for (const QString& t : dialogs->texts())
            for (const QString& secret : {kBuiltInPassword, QStringLiteral("new secret 1234567890"), QStringLiteral("tok&en 42")})
                EXPECT_FALSE(t.contains(secret)) << t.toStdString();
        // The opener set in SetUp would otherwise still write into this fixture's list after it is
        // gone.
        qv::setWebLinkOpener({});
        // One test puts in a maker that refers to its own local variables, which no longer exist
        // by now. Setting the real one back keeps a later test from calling it.
        qv::emailBackupMaker() = [] { return qv::d18brelcovelogbackup(); };
        smtp.reset();
        // The exchange hands back the in-memory keyring, and since nobody keeps it here it is
        // destroyed with this test's secrets. From this line on, keys points at nothing.
        qv::setKeyring(std::move(previousKeyring));
        // The base is taken down last, the reverse of SetUp, because the check of the dialog texts
        // above still needs its recorder.
        CodeScreenTest::TearDown();
    }
    // The cast is unchecked, so d has to be the e-mail screen; calling this on another form would
    // be undefined behaviour.
    static qv::Tqvemail* em(QDialog* d) { return static_cast<qv::Tqvemail*>(d); }
    static QPlainTextEdit* memo(QDialog* d, const char* name) { return w<QPlainTextEdit>(d, name); }
    // A file put into the folder the screen shows, then picked in the file list.
    static QString pick(QDialog* d, const QString& name, const QByteArray& content = "%PDF-1.4 test")
    {
        // The folder is read from the box at the moment of the call, so anything in a case that
        // may change the shown folder has to come before pick.
        const QString folder = e(d, "edtfolder")->text();
        QDir().mkpath(folder);
        QFile f(QDir(folder).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // The list was filled before the file existed. Changing to the same folder reads it again,
        // and without this the search below would not find the name.
        em(d)->folderChange(folder);
        auto* files = w<QListWidget>(d, "lstfiles");
        // The whole name has to match, so that "report.pdf" is not confused with a longer name
        // that contains it.
        const auto found = files->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        // Making the row current is what counts as choosing the file. When the name is missing the
        // failure is already recorded above, and the guard keeps first() from being called on an
        // empty list.
        if (!found.isEmpty()) files->setCurrentItem(found.first());
        return f.fileName();
    }
    // Opens the screen from a main-menu button, where openItem does it from a menu item. The body
    // is handed to the fixture through drive, which runs it with the dialog while the click is
    // still in progress.
    void openButton(const char* button, std::function<void(QDialog*)> body)
    {
        drive = std::move(body);
        // Cleared so that the name left by an earlier screen cannot satisfy the check at the end.
        screenName.clear();
        menu->findChild<QPushButton*>(QLatin1String(button))->click();
        // The body often refers to local variables of the calling test, so it must not stay behind
        // and run for a later dialog.
        drive = nullptr;
        EXPECT_EQ(screenName, QStringLiteral("Tqvemail"));
    }
    // Gives the last line that is not empty, or an empty string when the file cannot be opened or
    // holds no text. Tests that expect no new line compare the result before and after, which also
    // works when the log does not exist yet.
    QString lastLogLine(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QList<QByteArray> lines = f.readAll().split('\n');
        // A log that ends in a newline splits into one empty piece too many: "a\nb\n" gives "a",
        // "b" and "". Walking from the end past empty pieces returns "b".
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (!it->isEmpty()) return QString::fromUtf8(*it);
        return {};
    }
};

// ---- the sends ----

struct SendCase {
    // Shown with any failure of the case, since the cases share the same checks.
    const char* what;
    const char* opener;          // a menu item, or a main-menu button ("btn...")
    std::function<QString(QDialog*)> prepare;   // fills the screen; returns the attached file's name ("" none)
    // The expected recipients in the order of the headers. Together their counts also give the
    // number of envelope recipients, so an address that stands in both lists is counted twice.
    QStringList to, cc;
    QString subject;
    // An empty entry means two marks in a row: "a<br /><br />b" splits into "a", "" and "b". Only
    // this many pieces are compared, so a case may stop before the end of the body.
    QStringList bodyStart;       // the body's first pieces between "<br />" marks
};

// Runs one table of cases through the same steps: a new stub, the screen opened, the case's own
// preparation, a click on the send button, then the single message taken apart into headers,
// envelope, body and attachment. A case that differs only in its data needs no code of its own.
TEST_F(EmailScreen, EachModeSendsItsMessageWithItsRecipientsBodyAndAttachment)
{
    const std::vector<SendCase> cases = {
        {"mode 6 to a support staff entry: the support address joins To", "EmailReports1",
         [](QDialog* d) {
             memo(d, "memmessage")->setPlainText(QStringLiteral("Line one"));
             pick(d, QStringLiteral("report.pdf"));
             return QStringLiteral("report.pdf");
         },
         {staffAddress(6), kSupport}, {}, QStringLiteral("Quorin Reports for Abc Ltd PayDate 31/03/2025"),
         {QStringLiteral("Dear Farai,\n\r"), {}, QStringLiteral("Please find the attached file "), {}, QStringLiteral("report.pdf"), {},
          QStringLiteral(" Compiled in PDF format for Abc Ltd."), {},
          QStringLiteral("Please contact Rudo Bandaon Cellphone 0772000000 if you need to ask any questions about this."), {},
          QStringLiteral(" My Email address is payroll@abc.test"), {}}},
        {"mode 7 to the operator with a copy", "EmailSpreadsheets1",
         [](QDialog* d) {
             // "Operator" stands for the company itself, so the message goes to the company's own
             // address and the greeting reads "Dear Operator".
             c(d, "cmbrecipient")->setCurrentText(QStringLiteral("Operator"));
             // This switch is what brings the support address into Cc here; in this case it is not
             // joined to To.
             c(d, "cmbanycc")->setCurrentText(QStringLiteral("Yes"));
             pick(d, QStringLiteral("sheet.csv"), "a,b\r\n");
             return QStringLiteral("sheet.csv");
         },
         {QStringLiteral("payroll@abc.test")}, {kSupport}, QStringLiteral("Excel Files for Abc Ltd PayDate 31/03/2025"),
         {QStringLiteral("Dear Operator,\n\r"), {}, QStringLiteral("Please find the attached file "), {}, QStringLiteral("sheet.csv"), {},
          QStringLiteral(" Compiled in CSV format for Abc Ltd.")}},
        {"mode 3: a backup never copies the support address into To", "EmailBackup1",
         [](QDialog* d) {
             // A backup needs a reason in the message box, or the entry check refuses it; see
             // TheEntryChecksInTheirOrderWithTheirFocus.
             memo(d, "memmessage")->setPlainText(QStringLiteral("Year end"));
             pick(d, QStringLiteral("ABC backup.zip"), "PK zip");
             return QStringLiteral("ABC backup.zip");
         },
         {staffAddress(6)}, {}, QStringLiteral("Quorin Backup for Abc Ltd"),
         {QStringLiteral("Dear Farai,\n\r"), {}, QStringLiteral("Please find attached the Backup for  Abc Ltd."), {},
          QStringLiteral("Our Company Code is ABC."), {},
          QStringLiteral("Please contact Rudo Bandaon Cellphone 0772000000 if you need to ask any questions about this.")}},
        {"mode 8 without an attachment: the support address is copied whatever the CC switch says", "btnsendemail",
         [](QDialog* d) {
             e(d, "edtsubject")->setText(QStringLiteral("A question"));
             memo(d, "memmessage")->setPlainText(QStringLiteral("How do I"));
             // An empty name tells the shared checks to expect a message with the body as its only
             // part.
             return QString();
         },
         {staffAddress(6)}, {kSupport}, QStringLiteral("A question"),
         {QStringLiteral("Dear Farai,\n\r"), QStringLiteral("How do I"), {}, QStringLiteral(" My Email address is payroll@abc.test"), {},
          QStringLiteral(" and my Cellphone number is 0772000000"), {}, QStringLiteral("Kind Regards"), QStringLiteral("Rudo Banda")}},
        {"mode 8 with a PDF attached", "btnsendemail",
         [](QDialog* d) {
             e(d, "edtsubject")->setText(QStringLiteral("Look at this"));
             memo(d, "memmessage")->setPlainText(QStringLiteral("See attached"));
             // In mode 8 an attachment is optional, so it is switched on and given its type first.
             // pick comes last because it writes into whatever folder the screen shows by then.
             c(d, "cmbaddattach")->setCurrentText(QStringLiteral("Yes"));
             c(d, "cmbattachtype")->setCurrentText(QStringLiteral("PDF"));
             pick(d, QStringLiteral("payslips.pdf"));
             return QStringLiteral("payslips.pdf");
         },
         {staffAddress(6), kSupport}, {kSupport}, QStringLiteral("Look at this"),
         {QStringLiteral("Dear Farai,\n\r"), {}, QStringLiteral("Please find the attached file "), {}, QStringLiteral("payslips.pdf")}},
    };
    for (const SendCase& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh stub starts with no messages, so the count of one below refers to this case. Its
        // port may differ from the last one's, which is why the setting follows at once.
        smtp = std::make_unique<qvtest::SmtpStub>(certs.make(QStringLiteral("mail"), QStringLiteral("IP:127.0.0.1"), true));
        qv::setSetting(qv::kMailPortSetting, QString::number(smtp->port()));
        // Without this the "Email Sent" of the case before would satisfy the check below.
        dialogs->clear();
        QString file;
        bool closed = false;
        auto body = [&](QDialog* d) {
            file = k.prepare(d);
            w<QPushButton>(d, "btnemail")->click();
            // Read while the dialog still exists; after the body returns the pointer may no longer
            // be valid. A finished send is expected to have closed the screen by itself.
            closed = !d->isVisible();
        };
        // The prefix of the opener decides the route: "btnsendemail" is pressed on the main menu,
        // "EmailReports1" is chosen as a menu item.
        if (QByteArray(k.opener).startsWith("btn"))
            openButton(k.opener, body);
        else
            openItem(k.opener, "Tqvemail", body);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Email Sent"))) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        const auto msgs = smtp->messages();
        // Fatal on purpose, since everything below reads msgs[0]. It ends the whole test, so the
        // cases after a failing one are not tried.
        ASSERT_EQ(msgs.size(), 1u);
        const qvtest::SmtpMessage& m = msgs[0];
        EXPECT_EQ(m.headers.value(QStringLiteral("to")), k.to.join(QStringLiteral(", ")));
        // With no copies the expected text is empty, so a message with a Cc header that names
        // somebody fails here.
        EXPECT_EQ(m.headers.value(QStringLiteral("cc")), k.cc.join(QStringLiteral(", ")));
        EXPECT_EQ(m.headers.value(QStringLiteral("reply-to")), QStringLiteral("payroll@abc.test"));
        EXPECT_EQ(m.headers.value(QStringLiteral("disposition-notification-to")), QStringLiteral("payroll@abc.test"));
        EXPECT_EQ(m.headers.value(QStringLiteral("from")), QStringLiteral("payroll@abc.test"));
        EXPECT_EQ(m.headers.value(QStringLiteral("subject")), k.subject);
        // Counts the envelope, not the headers. In the last case To holds two addresses and Cc
        // one, the support address standing in both, so three recipients are expected and none is
        // merged away.
        EXPECT_EQ(m.rcpt.size(), k.to.size() + k.cc.size());
        // The body is always the first part; the attachment, if the case has one, is the second.
        ASSERT_EQ(m.parts.size(), file.isEmpty() ? 1u : 2u);
        EXPECT_EQ(m.parts[0].type, QStringLiteral("text/html"));
        const QStringList pieces = QString::fromUtf8(m.parts[0].payload).split(QStringLiteral("<br />"));
        // Checked apart from the comparison, so that a body that is too short is reported as such.
        ASSERT_GE(pieces.size(), k.bodyStart.size());
        EXPECT_EQ(pieces.mid(0, k.bodyStart.size()), k.bodyStart);
        if (!file.isEmpty()) {
            // The same type is expected for the PDF, the CSV and the ZIP; it is the file name that
            // tells them apart.
            EXPECT_EQ(m.parts[1].type, QStringLiteral("application/pdf"));
            EXPECT_EQ(m.parts[1].filename, file);
            EXPECT_EQ(m.parts[1].cid, QStringLiteral("<attachment1>"));
            // Wrapping the opener in QByteArray compares the text; two plain char pointers would
            // compare addresses. The sentence with the version is asked for in the report and
            // spreadsheet modes alone.
            if (QByteArray(k.opener) == "EmailReports1" || QByteArray(k.opener) == "EmailSpreadsheets1") {
                // The pieces are glued without their marks, so the sentence is found wherever it
                // stands in the body.
                EXPECT_TRUE(pieces.join(QString()).contains(QStringLiteral(". We are currently using Version ") + ctx().releaseno +
                                                             QStringLiteral(" of Quorin")));
            }
        }
        // Joining with the mark restores the body as it was sent, so this checks that the
        // signature is the very end and that a blank line precedes it.
        EXPECT_TRUE(pieces.join(QStringLiteral("<br />")).endsWith(QStringLiteral("<br /><br />Kind Regards<br />Rudo Banda")));
    }
    // The log line of the last mode-6-like send: " Sent to ", the address, the message and the
    // message without blanks.
    EXPECT_TRUE(lastLogLine(qv::joinPath(qv::progFolder(), QStringLiteral("emaillog.txt")))
                    .endsWith(QStringLiteral("Look at this Sent to ") + staffAddress(6) + QStringLiteral(" See attached Seeattached")));
}

// Pins the order of the fields in the log: company code, subject, " Sent to " with the address,
// the message, and the message again without its blanks.
TEST_F(EmailScreen, TheLogLineOfAReportPdf)
{
    openItem("EmailReports1", "Tqvemail", [](QDialog* d) {
        memo(d, "memmessage")->setPlainText(QStringLiteral("For the board"));
        pick(d, QStringLiteral("summary.pdf"));
        w<QPushButton>(d, "btnemail")->click();
    });
    ASSERT_EQ(smtp->messages().size(), 1u);
    const QString line = lastLogLine(qv::joinPath(qv::progFolder(), QStringLiteral("emaillog.txt")));
    // Only the end of the line is compared; whatever stands before the company code is left open.
    // "For the board" is expected once as typed and once as "Fortheboard".
    EXPECT_TRUE(line.endsWith(QStringLiteral(" ABC Quorin Reports for Abc Ltd PayDate 31/03/2025 Sent to ") + staffAddress(6) +
                              QStringLiteral(" For the board Fortheboard")))
        << line.toStdString();
}

// The failure is a real one: the stored password is changed, the log-in is refused by the stub,
// and the screen has to report it, leave the log alone and still close.
TEST_F(EmailScreen, AFailedSendSaysSoWritesNoLogLineAndCloses)
{
    keys->store(qv::kBuiltInMailKey, QStringLiteral("wrong"));
    // Compared with the same reading afterwards. If there is no log yet, both readings are empty
    // and the check still holds.
    const QString logBefore = lastLogLine(qv::joinPath(qv::progFolder(), QStringLiteral("emaillog.txt")));
    bool closed = false;
    openItem("EmailReports1", "Tqvemail", [&](QDialog* d) {
        pick(d, QStringLiteral("summary.pdf"));
        w<QPushButton>(d, "btnemail")->click();
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed);
    // The reason follows on the next line of the message and depends on the mail client, so only
    // the opening is compared.
    EXPECT_TRUE(dialogs->texts().last().startsWith(QStringLiteral("Error Sending Email\n")));
    EXPECT_FALSE(dialogs->saw(QStringLiteral("Email Sent")));
    EXPECT_TRUE(smtp->messages().empty());
    EXPECT_EQ(lastLogLine(qv::joinPath(qv::progFolder(), QStringLiteral("emaillog.txt"))), logBefore);
    // The outcome is also left in shared mail state, where code outside the screen can read it.
    EXPECT_EQ(qv::mailvars().emailok, QStringLiteral("N"));
}

TEST_F(EmailScreen, AMessageThatWentIsNotReportedFailedWhenItsLogLineCannotBeWritten)
{
    // The log's place is a folder: the line cannot be appended.
    const QString log = qv::joinPath(qv::progFolder(), QStringLiteral("emaillog.txt"));
    // A file of that name would keep the folder below from being made.
    QFile::remove(log);
    // Fatal, because with an ordinary log in place the test would pass through the normal path and
    // prove nothing about the failure.
    ASSERT_TRUE(QDir().mkpath(log));
    openItem("EmailReports1", "Tqvemail", [](QDialog* d) {
        pick(d, QStringLiteral("summary.pdf"));
        w<QPushButton>(d, "btnemail")->click();
    });
    // The message has to arrive before the log fails: a user who is told the send failed would
    // send it twice.
    EXPECT_EQ(smtp->messages().size(), 1u);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Email Sent")));
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.startsWith(QStringLiteral("Error Sending Email"))) << t.toStdString();
    EXPECT_TRUE(dialogs->texts().last().startsWith(QStringLiteral("The e-mail was sent, but its line in the e-mail log could not be written")))
        << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // Frees the name again, so that a log file can be made there.
    QDir(log).removeRecursively();
}

// Each case spoils one entry of an otherwise complete screen and expects one message, the screen
// still open and the cursor in the box to be mended. The cases cannot show two messages, since the
// first entry refused ends the send.
TEST_F(EmailScreen, TheEntryChecksInTheirOrderWithTheirFocus)
{
    struct Case {
        const char* opener;
        std::function<void(QDialog*)> spoil;
        QString text;
        const char* focus;      // nullptr: the box is not shown
        // Whether the contact details are expected to be open after the refusal. They are opened
        // when the entry at fault belongs to them, as the user could not reach it otherwise.
        bool panelOpened;
    };
    // The refused cell number "077200000" has nine characters, one below the limit. The message of
    // three blanks shows that blanks do not count as a reason.
    const std::vector<Case> cases = {
        {"EmailBackup1", [](QDialog* d) { e(d, "edtsubject")->clear(); }, QStringLiteral("Please enter an email subject description"),
         "edtsubject", false},
        {"EmailBackup1", [](QDialog* d) { e(d, "edtorigin")->clear(); },
         QStringLiteral("Please enter your Name as the Originator of this Email"), "edtorigin", false},
        {"EmailBackup1", [](QDialog* d) { e(d, "edtfrom")->clear(); }, QStringLiteral("Please enter your Email address"), nullptr, true},
        {"EmailBackup1", [](QDialog* d) { e(d, "edtcontact")->clear(); }, QStringLiteral("Please enter your Contact Person"), "edtcontact", true},
        {"EmailBackup1", [](QDialog* d) { memo(d, "memmessage")->setPlainText(QStringLiteral("   ")); },
         QStringLiteral("Please let us know why you are sending us this Backup"), "memmessage", false},
        {"btnsendemail", [](QDialog* d) { e(d, "edtsubject")->setText(QStringLiteral("Hi")); },
         QStringLiteral("Please Enter a Comment for the EMail"), "memmessage", false},
        {"EmailBackup1", [](QDialog* d) { e(d, "edtcell")->setText(QStringLiteral("077200000")); },
         QStringLiteral("Please enter a valid Cell Phone Number"), "edtcell", true},
        {"EmailBackup1", [](QDialog* d) { em(d)->folderChange(e(d, "edtfolder")->text()); },
         QStringLiteral("Please Double Click on the File to Send in the Right Hand Grid"), "lstfolders", false},
        {"btnsendemail",
         [](QDialog* d) {
             // Subject and comment are filled because their checks come before the one for the
             // file; an empty one would give its own message instead.
             e(d, "edtsubject")->setText(QStringLiteral("Hi"));
             memo(d, "memmessage")->setPlainText(QStringLiteral("x"));
             c(d, "cmbaddattach")->setCurrentText(QStringLiteral("Yes"));
             // Changing to the folder already shown drops the choice of a file, which leaves the
             // switched-on attachment without one.
             em(d)->folderChange(e(d, "edtfolder")->text());
         },
         QStringLiteral("Please Double Click on the File to Send in the Right Hand Grid"), "lstfolders", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text.toStdString());
        dialogs->clear();
        auto body = [&](QDialog* d) {
            // Filled in before the case spoils the screen, so the spoiled entry is the one thing
            // wrong. Mode 8 is left out, because one of its cases relies on the message box being
            // empty as it opens.
            if (QByteArray(k.opener) != "btnsendemail") memo(d, "memmessage")->setPlainText(QStringLiteral("Because"));
            k.spoil(d);
            w<QPushButton>(d, "btnemail")->click();
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(e(d, "edtourmail")->isVisible(), k.panelOpened);
            // With no focus anywhere the name is empty, which fails the comparison instead of
            // following a null pointer.
            if (k.focus) { EXPECT_EQ(d->focusWidget() ? d->focusWidget()->objectName() : QString(), QString::fromLatin1(k.focus)); }
        };
        if (QByteArray(k.opener).startsWith("btn"))
            openButton(k.opener, body);
        else
            openItem(k.opener, "Tqvemail", body);
        // The whole list is compared, so a second warning or a confirmation question after the
        // refusal would also fail.
        EXPECT_EQ(dialogs->texts(), QStringList{k.text});
    }
    // A cell number of ten characters passes (the default backup name counts as chosen).
    dialogs->clear();
    openItem("EmailBackup1", "Tqvemail", [](QDialog* d) {
        memo(d, "memmessage")->setPlainText(QStringLiteral("Because"));
        e(d, "edtcell")->setText(QStringLiteral("0772000000"));
        pick(d, QStringLiteral("quorinm.zip"), "PK");
        w<QPushButton>(d, "btnemail")->click();
    });
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Email Sent"))) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // The stub is the same for the whole test, so a count of one also shows that none of the
    // refused cases above sent anything.
    EXPECT_EQ(smtp->messages().size(), 1u);
}

// ---- mode 9: a fresh backup to the maker ----

TEST_F(EmailScreen, ABackupOfTwentyMegabytesIsSentOneOfTwentyPointZeroOneIsRefused)
{
    QTemporaryDir dir;
    qint64 size = 0;
    // Replaces the making of a real backup. The maker reads size when it is called, so each part
    // of the test sets size first and then presses the button.
    qv::emailBackupMaker() = [&] {
        const QString f = dir.filePath(QStringLiteral("ABC quorinm.zip"));
        QFile file(f);
        if (!file.open(QIODevice::WriteOnly)) return false;
        // Gives the file its length without writing data, which keeps the large cases quick.
        file.resize(size);   // sparse
        // This is how the screen learns which file to attach; the return value only says whether
        // the backup was made.
        qv::backupvars().lastzip = f;
        return true;
    };
    // A megabyte is 1048576 bytes, so a hundredth is 10485.76, rounded up to 10486. The total of
    // 20982006 bytes is the first that reads as 20.01 megabytes or more.
    size = 20LL * 1024 * 1024 + 10486;   // 20.01 megabytes
    openButton("btnsendbackup", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Email Backup of Payroll Database"));
        // In this mode the copy and the contact details are not the user's to choose, so their
        // controls are out of sight and the cursor starts in the message.
        EXPECT_FALSE(w<QComboBox>(d, "cmbanycc")->isVisible());
        EXPECT_FALSE(w<QPushButton>(d, "btncontacts")->isVisible());
        EXPECT_EQ(d->focusWidget(), memo(d, "memmessage"));
        memo(d, "memmessage")->setPlainText(QStringLiteral("Please look"));
        w<QPushButton>(d, "btnemail")->click();
    });
    // The text names the file and goes on with its size; the beginning and the end are compared,
    // and the figure between them is left open.
    EXPECT_TRUE(dialogs->texts().last().startsWith(QStringLiteral("The File Size of ") + dir.filePath(QStringLiteral("ABC quorinm.zip"))));
    EXPECT_TRUE(dialogs->texts().last().endsWith(
        QStringLiteral(" which cannot be sent by email Please contact Brelcove for help with using the alternative WeTransfer")));
    EXPECT_TRUE(smtp->messages().empty());

    dialogs->clear();
    size = 20LL * 1024 * 1024;
    // Two questions are expected: Yes lets the backup be made, and the No that follows turns the
    // send down once its size is known.
    dialogs->answer(qv::Answer::Yes);
    dialogs->answer(qv::Answer::No);   // offered; not sent (twenty megabytes through the test server take minutes)
    openButton("btnsendbackup", [](QDialog* d) {
        memo(d, "memmessage")->setPlainText(QStringLiteral("Please look"));
        w<QPushButton>(d, "btnemail")->click();
    });
    const QStringList texts = dialogs->texts();
    // Fatal, since the two texts are read by position below.
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("Please confirm that you would like to email \n\ra Backup of your Current Database  to Farai.\n\r"
                                       "Your Contact Name is stored as Rudo Banda and \n\rYour Cell Number as 0772000000"));
    // Exactly 20971520 bytes divide into 20 megabytes. The question itself is the proof that this
    // size is accepted, as the larger file got a refusal in its place.
    EXPECT_EQ(texts[1], QStringLiteral("The backup is now complete. \n\rThe File Size of ") + dir.filePath(QStringLiteral("ABC quorinm.zip")) +
                            QStringLiteral(" is 20 mb\n\r Are you sure you want to Continue"));
    EXPECT_TRUE(smtp->messages().empty());

    // A small backup goes, copied to the support address ("Send CC Email" is "Yes"), its log
    // line in the company's log folder.
    dialogs->clear();
    // Nothing is queued for this run, so its questions get the default Yes and the backup is
    // really sent.
    size = 4096;
    openButton("btnsendbackup", [](QDialog* d) {
        memo(d, "memmessage")->setPlainText(QStringLiteral("Please look"));
        w<QPushButton>(d, "btnemail")->click();
    });
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Backup Sent to Farai"))) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const auto msgs = smtp->messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].headers.value(QStringLiteral("cc")), kSupport);
    EXPECT_EQ(msgs[0].headers.value(QStringLiteral("to")), staffAddress(6));
    ASSERT_EQ(msgs[0].parts.size(), 2u);
    EXPECT_EQ(msgs[0].parts[1].filename, QStringLiteral("ABC quorinm.zip"));
    // A file that was only given a length reads back as zero bytes, so the full 4096 must come out
    // of the decoded attachment.
    EXPECT_EQ(msgs[0].parts[1].payload, QByteArray(4096, '\0'));
    // The line of this mode is looked up in the company's log folder, whereas the other sends are
    // read from the log in the program folder.
    EXPECT_TRUE(lastLogLine(qv::joinPath(ctx().logfolder, QStringLiteral("emaillog.txt")))
                    .contains(QStringLiteral("Latest Quorin Backup Abc Ltd Sent to ") + staffAddress(6) + QStringLiteral(" Please look")));
}

// ---- Update ----

TEST_F(EmailScreen, ModeOneShowsNoBuiltInValuesAndUpdateStoresTheMailGroup)
{
    // The company has no row in qvemail yet, so the boxes have nothing of its own to show, and
    // what must not appear in them is the built-in account.
    openItem("EmailSettings1", "Tqvemail", [&](QDialog* d) {
        // Every box is compared with each built-in value, not just its own, so a value shown in
        // the wrong box is caught too.
        for (const char* box : {"edtfrom", "edtserver", "edtuser", "edtport", "edtpassword"}) {
            EXPECT_TRUE(e(d, box)->isVisible()) << box;
            EXPECT_NE(e(d, box)->text(), QStringLiteral("127.0.0.1")) << box;
            EXPECT_NE(e(d, box)->text(), QStringLiteral("payslips@quorin.test")) << box;
            EXPECT_NE(e(d, box)->text(), kBuiltInPassword) << box;
        }
        EXPECT_FALSE(w<QPushButton>(d, "btnemail")->isVisible());
        QLineEdit* pw = e(d, "edtpassword");
        EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(pw->text().isEmpty());
        e(d, "edtserver")->setText(QStringLiteral("smtp.abc.test"));
        e(d, "edtuser")->setText(QStringLiteral("payroll@abc.test"));
        e(d, "edtport")->setText(QStringLiteral("587"));
        pw->setText(QStringLiteral("new secret 1234567890"));
        c(d, "cmbsslmethod")->setCurrentText(QStringLiteral("Required"));
        c(d, "cmbsslversion")->setCurrentText(QStringLiteral("TLS"));
        // Typed into the SMS part although the screen is in the mail mode; the column read below
        // has to stay empty.
        e(d, "edtsmsuser")->setText(QStringLiteral("not stored in mode 1"));
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_TRUE(pw->text().isEmpty());   // never filled back
    });
    QSqlQuery q = qv::dm().ibquorin.exec(
        QStringLiteral("select e3server, e3username, e3password, e3sslmethod, e3sslversion, e3port, e3smsuser from qvemail where e3comp = 'ABC'"));
    // Moves to the first row, without which no value could be read; a missing row ends the test
    // here.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), QStringLiteral("smtp.abc.test"));
    EXPECT_EQ(q.value(1).toString().trimmed(), QStringLiteral("payroll@abc.test"));
    // The password column stays empty: the secret is looked for in the keyring a few lines down.
    EXPECT_EQ(q.value(2).toString().trimmed(), QString());
    EXPECT_EQ(q.value(3).toString().trimmed(), QStringLiteral("Required"));
    EXPECT_EQ(q.value(4).toString().trimmed(), QStringLiteral("TLS"));
    EXPECT_EQ(q.value(5).toInt(), 587);
    EXPECT_EQ(q.value(6).toString().trimmed(), QString());
    // Ends the read, so that the query is no longer open when the next screen writes the same row.
    q.finish();
    // The key is built from the company code and the kind of secret, so companies, and mail and
    // SMS within one company, do not overwrite each other.
    EXPECT_EQ(keys->read(qv::companySecretKey(QStringLiteral("ABC"), QStringLiteral("mail"))), QStringLiteral("new secret 1234567890"));

    // An empty password box keeps the stored password.
    openItem("EmailSettings1", "Tqvemail", [&](QDialog* d) {
        // The server is shown again from the row, unlike the password, whose box opens empty.
        // Update therefore has to tell "left empty" from "to be cleared".
        EXPECT_EQ(e(d, "edtserver")->text(), QStringLiteral("smtp.abc.test"));
        e(d, "edtport")->setText(QStringLiteral("465"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    EXPECT_EQ(value(QStringLiteral("select e3port from qvemail where e3comp = 'ABC'")).toInt(), 465);
    EXPECT_EQ(keys->read(qv::companySecretKey(QStringLiteral("ABC"), QStringLiteral("mail"))), QStringLiteral("new secret 1234567890"));
}

// The reverse of the mail-settings test: what is typed into the server box must not reach the row
// when the screen is opened for SMS, and from mode 6 the contact details are stored beside the SMS
// account.
TEST_F(EmailScreen, SmsModesStoreTheSmsAccountAndNotTheMailServer)
{
    // The row exists beforehand, so a wrong update would show as a changed server instead of just
    // a missing one.
    sql(QStringLiteral("insert into qvemail (e3comp, e3server, e3port) values ('ABC', 'smtp.kept.test', 25)"));
    openItem("SMSSettings1", "Tqvemail", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("SMS Settings"));
        EXPECT_TRUE(e(d, "edtsmstoken")->isVisible());
        EXPECT_FALSE(e(d, "edtserver")->isVisible());
        e(d, "edtsmsuser")->setText(QStringLiteral("abcsms"));
        e(d, "edtsmstoken")->setText(QStringLiteral("tok&en 42"));
        // setText also works on a hidden box, so this puts a value where Update could pick it up
        // by mistake.
        e(d, "edtserver")->setText(QStringLiteral("smtp.changed.test"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    EXPECT_EQ(text(QStringLiteral("select e3smsuser from qvemail where e3comp = 'ABC'")), QStringLiteral("abcsms"));
    EXPECT_EQ(text(QStringLiteral("select e3token from qvemail where e3comp = 'ABC'")), QString());
    EXPECT_EQ(text(QStringLiteral("select e3server from qvemail where e3comp = 'ABC'")), QStringLiteral("smtp.kept.test"));
    EXPECT_EQ(keys->read(qv::companySecretKey(QStringLiteral("ABC"), QStringLiteral("smstoken"))), QStringLiteral("tok&en 42"));

    // Mode 6 with the contact details open: the contact details and the SMS account.
    openItem("EmailReports1", "Tqvemail", [](QDialog* d) {
        w<QPushButton>(d, "btncontacts")->click();
        e(d, "edtcell")->setText(QStringLiteral("0773999888"));
        // The address has 38 characters. The first 25, "accounts.payroll.dept@abc", are expected
        // in c2email and the other 13, "-traders.test", in p7xemail; a short address would not use
        // the second column.
        e(d, "edtourmail")->setText(QStringLiteral("accounts.payroll.dept@abc-traders.test"));
        e(d, "edtserver")->setText(QStringLiteral("smtp.changed.test"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    EXPECT_EQ(text(QStringLiteral("select e3server from qvemail where e3comp = 'ABC'")), QStringLiteral("smtp.kept.test"));
    EXPECT_EQ(text(QStringLiteral("select c2cell from qvcompany where c2comp = 'ABC'")), QStringLiteral("0773999888"));
    EXPECT_EQ(text(QStringLiteral("select c2email from qvcompany where c2comp = 'ABC'")), QStringLiteral("accounts.payroll.dept@abc"));
    EXPECT_EQ(text(QStringLiteral("select p7xemail from qvparam where p7comp = 'ABC'")), QStringLiteral("-traders.test"));
    // The shared context has to hold the address joined together again. trimmed() takes off any
    // padding left from the columns.
    EXPECT_EQ(ctx().compemail.trimmed(), QStringLiteral("accounts.payroll.dept@abc-traders.test"));
}

// Refusals must come before the first write. The test goes through the screen for the port, then
// straight to saveEmailSettings for the lengths, and checks each time that no qvemail row has
// appeared.
TEST_F(EmailScreen, RefusedSettingsWriteNothing)
{
    // No number at all, one above 65535 and one below 1.
    for (const char* port : {"", "70000", "0"}) {
        SCOPED_TRACE(port);
        dialogs->clear();
        openItem("EmailSettings1", "Tqvemail", [&](QDialog* d) {
            e(d, "edtserver")->setText(QStringLiteral("smtp.abc.test"));
            // A valid change made in the same Update. It must not be stored either, or half of the
            // screen would be saved while the message says nothing was.
            e(d, "edtcell")->setText(QStringLiteral("0773111222"));
            e(d, "edtport")->setText(QString::fromLatin1(port));
            w<QPushButton>(d, "btnupdate")->click();
        });
        EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("The Port must be a number from 1 to 65535. Nothing was saved.")});
        EXPECT_EQ(count(QStringLiteral("select count(*) from qvemail")), 0);
        EXPECT_EQ(text(QStringLiteral("select c2cell from qvcompany where c2comp = 'ABC'")), QStringLiteral("0772000000"));
    }
    // Lengths beyond the columns are refused, never cut.
    const struct {
        // 1 saves the mail account and 2 the SMS account, so each field is tried in a mode that
        // stores it.
        int mode;
        // Names the member of the form that gets the overlong text below.
        QString field;
        const char* text;
    } longOnes[] = {
        {1, QStringLiteral("ourEmail"), "Our Email Address is longer than 45 characters. Nothing was saved."},
        {1, QStringLiteral("server"), "The Outgoing Mail Server is longer than 35 characters. Nothing was saved."},
        {1, QStringLiteral("user"), "The User Name is longer than 35 characters. Nothing was saved."},
        {2, QStringLiteral("smsuser"), "The SMS User Name is longer than 20 characters. Nothing was saved."},
    };
    for (const auto& l : longOnes) {
        dialogs->clear();
        // The form is filled here and passed on directly, so nothing a screen's boxes do to the
        // text comes between.
        qv::EmailSettingsForm f;
        f.mode = l.mode;
        f.ourEmail = QStringLiteral("payroll@abc.test");
        // Valid, so that the port check cannot be the one that refuses.
        f.port = QStringLiteral("465");
        // One character more than each limit: 46 for the address with its 45, 21 for the SMS user
        // with its 20, and 36 for the server and the user with their 35.
        const QString tooLong(l.field == QLatin1String("ourEmail") ? 46 : l.field == QLatin1String("smsuser") ? 21 : 36, QLatin1Char('a'));
        if (l.field == QLatin1String("ourEmail")) f.ourEmail = tooLong;
        if (l.field == QLatin1String("server")) f.server = tooLong;
        if (l.field == QLatin1String("user")) f.user = tooLong;
        if (l.field == QLatin1String("smsuser")) f.smsuser = tooLong;
        EXPECT_EQ(qv::saveEmailSettings(f), qv::EmailSave::Refused);
        EXPECT_EQ(dialogs->texts(), QStringList{QString::fromLatin1(l.text)});
        EXPECT_EQ(count(QStringLiteral("select count(*) from qvemail")), 0);
    }
}

// Update touches three tables, and they have to change together. The database is made to refuse
// the change to qvparam, and the test then looks for leftovers in the other two and in the
// keyring.
TEST_F(EmailScreen, AFailureAtTheParameterRowLeavesAllThreeRows)
{
    sql(QStringLiteral("insert into qvemail (e3comp, e3server, e3port) values ('ABC', 'smtp.kept.test', 25)"));
    sql(QStringLiteral("create exception no_param_change 'parameters are locked'"));
    // The trigger fires on a change of p7xemail alone, so other updates of the row still work. "is
    // distinct from" also sees a change from or to null, which "<>" would not.
    sql(QStringLiteral("create trigger qvparam_locked for qvparam before update as begin if (new.p7xemail is distinct from old.p7xemail) then exception no_param_change; end"));
    openItem("EmailSettings1", "Tqvemail", [](QDialog* d) {
        e(d, "edtserver")->setText(QStringLiteral("smtp.new.test"));
        e(d, "edtport")->setText(QStringLiteral("587"));
        e(d, "edtpassword")->setText(QStringLiteral("new secret 1234567890"));
        e(d, "edtcell")->setText(QStringLiteral("0773111222"));
        // Long enough to need p7xemail for its last 13 characters. With an address that fits into
        // c2email the column might not change and the trigger would stay quiet.
        e(d, "edtourmail")->setText(QStringLiteral("accounts.payroll.dept@abc-traders.test"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    ASSERT_FALSE(dialogs->texts().isEmpty());
    EXPECT_TRUE(dialogs->texts().last().startsWith(QStringLiteral("The settings were not saved: "))) << dialogs->last().toStdString();
    EXPECT_EQ(text(QStringLiteral("select e3server from qvemail where e3comp = 'ABC'")), QStringLiteral("smtp.kept.test"));
    EXPECT_EQ(value(QStringLiteral("select e3port from qvemail where e3comp = 'ABC'")).toInt(), 25);
    EXPECT_EQ(text(QStringLiteral("select c2cell from qvcompany where c2comp = 'ABC'")), QStringLiteral("0772000000"));
    // The keyring does not take part in the database transaction, so this is checked by itself: a
    // password must not be left behind by settings that were not saved.
    EXPECT_FALSE(keys->read(qv::companySecretKey(QStringLiteral("ABC"), QStringLiteral("mail"))).has_value());
}

TEST_F(EmailScreen, WhileAMajorRunHoldsTheCompanyUpdateSavesNothing)
{
    // Marks the company as held by a major run, together with the flag in the next statement.
    sql(QStringLiteral("update qvparam set p7flag89 = 'Y' where p7comp = 'ABC'"));
    sql(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
    // Questions get No in this test, so nobody agrees to go on in spite of the run.
    dialogs->setDefaultAnswer(qv::Answer::No);
    openItem("EmailSettings1", "Tqvemail", [](QDialog* d) {
        e(d, "edtserver")->setText(QStringLiteral("smtp.new.test"));
        e(d, "edtport")->setText(QStringLiteral("587"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    // The wording is left open; what matters is that the user is told something and that no row
    // appears.
    EXPECT_FALSE(dialogs->texts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvemail")), 0);
}

// ---- SMS from the screens ----

TEST_F(EmailScreen, CreditAndTestMessageFromTheScreenAndTheCaptureScreen)
{
    const auto cert = certs.make(QStringLiteral("sms"), QStringLiteral("IP:127.0.0.1"), true);
    // The five answers are used in the order of the clicks: the credit query, two test messages
    // from the e-mail screen, then two sends from the capture screen. A click added or moved here
    // shifts every answer after it.
    qvtest::HttpsStub gateway(cert, {StubAnswer::json(R"({"error_string": null, "credit": 12})"), StubAnswer::json(R"({"error_string": null})"),
                                     StubAnswer::json(R"({"error_string": "Bad number"})"), StubAnswer::json(R"({"error_string": null})"),
                                     StubAnswer::json(R"({"error_string": "Invalid token"})")});
    qv::setSetting(qv::kSmsGatewaySetting, gateway.base() + QStringLiteral("/index.php"));
    qv::setSetting(qv::kSmsTestNumberSetting, QStringLiteral("+263772000001"));
    qv::setSetting(qv::kSmsTestTextSetting, QStringLiteral("Quorin test"));
    openItem("SMSSettings1", "Tqvemail", [](QDialog* d) {
        e(d, "edtsmsuser")->setText(QStringLiteral("abcsms"));
        e(d, "edtsmstoken")->setText(QStringLiteral("tok&en 42"));
        w<QPushButton>(d, "btncredit")->click();
        EXPECT_EQ(e(d, "edtcredit")->text(), QStringLiteral("12"));
        // The button has to be usable again once the answer is in.
        EXPECT_TRUE(w<QPushButton>(d, "btncredit")->isEnabled());
    });
    openItem("SMSSettings2", "Tqvemail", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Send an SMS"));
        EXPECT_TRUE(w<QPushButton>(d, "btnsendsms")->isVisible());
        e(d, "edtsmsuser")->setText(QStringLiteral("abcsms"));
        e(d, "edtsmstoken")->setText(QStringLiteral("tok&en 42"));
        // The two clicks get different answers: a null error_string gives "sent ok", and "Bad
        // number" is shown as the gateway wrote it.
        w<QPushButton>(d, "btnsendsms")->click();
        w<QPushButton>(d, "btnsendsms")->click();
    });
    openItem("SMS1", "Tqvsms", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("SMS Capture screen"));
        e(d, "edtusername")->setText(QStringLiteral("abcsms"));
        e(d, "edttoken")->setText(QStringLiteral("tok&en 42"));
        e(d, "edtnumber")->setText(QStringLiteral("0772 000 001"));
        // Again one accepted and one refused message; on this screen the good answer reads "sent".
        w<QPushButton>(d, "btnsend")->click();
        w<QPushButton>(d, "btnsend")->click();
    });
    // Four texts for five requests, since the credit goes into its box and not into a dialog.
    EXPECT_EQ(dialogs->texts(), (QStringList{QStringLiteral("sent ok"), QStringLiteral("Bad number"), QStringLiteral("sent"),
                                             QStringLiteral("Invalid token")}));
    const auto rq = gateway.requests();
    ASSERT_EQ(rq.size(), 5u);
    // The e-mail screen's credit query takes the token without its blanks; the others as typed.
    EXPECT_EQ(rq[0].path, "/index.php?app=ws&u=abcsms&h=tok%26en42&op=cr");
    // An "&" left as it is would end the token's parameter early, so it becomes %26. Likewise the
    // blank becomes %20 and the "+" of the number %2B.
    EXPECT_EQ(rq[1].path, "/index.php?app=ws&u=abcsms&h=tok%26en%2042&op=pv&to=%2B263772000001&msg=Quorin%20test");
    // Request 3 is the first one from the capture screen. The blanks in the number are passed on,
    // encoded, just as they were typed.
    EXPECT_EQ(rq[3].path, "/index.php?app=ws&u=abcsms&h=tok%26en%2042&op=pv&to=0772%20000%20001&msg=msg");
}

// ---- help, report e-mail, websites ----

// The help image runs the mail-settings walkthrough: its six steps, each after an OK.
TEST_F(EmailScreen, TheHelpImageRunsTheSixStepWalkthrough)
{
    // The help form belongs to the report screens, which SetUp does not install.
    qv::installReportScreens();
    // One OK for each step. Without them the questions would fall back on the default answer, Yes.
    for (int i = 0; i < 6; ++i) dialogs->answer(qv::Answer::Ok);
    int helps = 0;
    // The callback runs for two dialogs, one inside the other: first the e-mail screen, whose
    // image it clicks, then the help form that the click opens. The type tells them apart, and
    // returning from the help form keeps it from looking for the image there.
    drive = [&](QDialog* d) {
        if (qobject_cast<qv::Tqvehelp*>(d)) {
            ++helps;
            EXPECT_EQ(d->windowTitle(), QStringLiteral("EMail Settings"));
            return;
        }
        w<QToolButton>(d, "imgf1")->click();
    };
    menu->click(QStringLiteral("EmailSettings1"));
    drive = nullptr;
    EXPECT_EQ(helps, 1);
    QStringList steps;
    for (int s = 1; s <= 6; ++s) steps << qv::emailStepText(s);
    // Comparing the full list checks the order of the steps as well as their number.
    EXPECT_EQ(dialogs->texts(), steps);
}

TEST_F(EmailScreen, TheReportPdfIsFoundInAFolderNamedAfterTheExtensionAndSent)
{
    // The extension also stands in the folder and inside the name, and both must survive: only the
    // final ".csv" is exchanged. In the second call the name has no extension, so ".pdf" is added
    // and "xls" stays.
    EXPECT_EQ(qv::reportPdfPath(QStringLiteral("/r/csv files/csv"), QStringLiteral("ABC csv list.csv")),
              QStringLiteral("/r/csv files/csv/ABC csv list.pdf"));
    EXPECT_EQ(qv::reportPdfPath(QStringLiteral("/r/xls"), QStringLiteral("ABC xls list")), QStringLiteral("/r/xls/ABC xls list.pdf"));
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("csv reports"));
    QDir().mkpath(folder);
    QFile pdf(QDir(folder).filePath(QStringLiteral("Masterfile csv.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4 report");
    pdf.close();
    qv::setSetting(qv::kMailReportSetting, QStringLiteral("reports@quorin.test"));
    ASSERT_TRUE(qv::a003startup());
    // Set after the start-up routine, so that whatever it does to the shared context cannot
    // replace these values.
    ctx().pdffolder = folder;
    ctx().outfileext = QStringLiteral("csv");
    // The report is named by its CSV file; emailreport has to find "Masterfile csv.pdf" beside it,
    // in a folder whose own name contains "csv".
    qv::vars().outfilename = QStringLiteral("Masterfile csv.csv");
    const QString logBefore = lastLogLine(qv::joinPath(qv::progFolder(), QStringLiteral("emaillog.txt")));
    EXPECT_TRUE(qv::emailreport()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const auto msgs = smtp->messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].headers.value(QStringLiteral("subject")), QStringLiteral("Masterfile Report"));
    EXPECT_EQ(msgs[0].headers.value(QStringLiteral("to")), QStringLiteral("reports@quorin.test"));
    ASSERT_EQ(msgs[0].parts.size(), 2u);
    EXPECT_EQ(msgs[0].parts[1].filename, QStringLiteral("Masterfile csv.pdf"));
    EXPECT_EQ(msgs[0].parts[1].payload, QByteArray("%PDF-1.4 report"));
    EXPECT_EQ(lastLogLine(qv::joinPath(qv::progFolder(), QStringLiteral("emaillog.txt"))), logBefore);   // no log line

    // A missing PDF is a failed send.
    qv::vars().outfilename = QStringLiteral("Other.csv");
    // No "Other.pdf" was made, so the send has to fail over the attachment and not go out without
    // it.
    EXPECT_FALSE(qv::emailreport());
    EXPECT_TRUE(dialogs->texts().last().startsWith(QStringLiteral("Error Sending Email\n")));
}

TEST_F(EmailScreen, UsefulWebsitesOpenTheirPagesAndKeepTheHiddenControlsHidden)
{
    bool closed = false;
    openItem("reports_otheroptions_usefulwebsites", "Tqvqawebsites", [&](QDialog* d) {
        // In the order in which the buttons are found in the form, and with the captions exactly
        // as shown, including the blank after "Google". The clicks follow this order too, so
        // opened[0] and opened[5] belong to the first and the sixth caption.
        const QStringList captions{QStringLiteral("NSSA"), QStringLiteral("Brelcove"), QStringLiteral("Zimra"), QStringLiteral("Google "),
                                   QStringLiteral("Cimas"), QStringLiteral("Zimra Year End ITF16"), QStringLiteral("Brelcove Client Manager")};
        QStringList shown;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->isVisible()) shown << b->text();
        EXPECT_EQ(shown, captions);
        for (const QString& cap : captions)
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->text() == cap) b->click();
        // Checked after the clicks, so a control that one of the buttons brought into view would
        // be noticed.
        for (const char* hidden : {"btnzimraindividual", "lblzimraindividual", "btnmanpower", "btnquarterly", "btnvisit", "cmbspecific",
                                   "edtwebsite", "lblwebsite", "lnknssa", "lnkbrelcove", "lnkzimra", "lnkgoogle", "lnktutorial"})
            EXPECT_FALSE(d->findChild<QWidget*>(QLatin1String(hidden))->isVisible()) << hidden;
        // Sent to the dialog itself, so it does not matter which control has the focus.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d, &esc);
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed);
    // Fatal, as the list is read by position below.
    ASSERT_EQ(opened.size(), 7);
    for (const QString& a : opened) EXPECT_TRUE(a.startsWith(QStringLiteral("https://"))) << a.toStdString();
    EXPECT_EQ(opened[0], qv::ScreenRegistry::webAddress(QStringLiteral("sitenssa")));
    EXPECT_EQ(opened[5], qv::ScreenRegistry::webAddress(QStringLiteral("siteitf16")));
    // A set drops duplicates, so seven entries mean that no two buttons lead to the same page.
    EXPECT_EQ(QSet<QString>(opened.begin(), opened.end()).size(), 7);
}

TEST_F(EmailScreen, TheCompanysOwnAccountWithoutARowOpensTheSettingsPanel)
{
    // Sends now use the company's own account, for which there is no qvemail row yet. The screens
    // have to open on the settings, because nothing could be sent without them.
    sql(QStringLiteral("update qvquest set q1flag8 = 'N' where q1comp = 'ABC'"));
    openItem("SMSSettings2", "Tqvemail", [](QDialog* d) {
        EXPECT_TRUE(e(d, "edtsmstoken")->isVisible());
        EXPECT_TRUE(e(d, "edtsmsuser")->isVisible());
    });
    openItem("EmailBackup1", "Tqvemail", [](QDialog* d) {
        for (const char* box : {"edtserver", "edtuser", "edtport", "edtpassword"}) {
            EXPECT_TRUE(e(d, box)->isVisible()) << box;
            EXPECT_FALSE(e(d, box)->isReadOnly()) << box;
        }
        EXPECT_TRUE(e(d, "edtserver")->text().isEmpty());   // never the built-in host
        // The port box takes digits only; a letter is refused with a message.
        QLineEdit* port = e(d, "edtport");
        // The key has to arrive in this box, as both the digit check and the meaning of Esc belong
        // to it.
        port->setFocus();
        QTest::keyClick(port, Qt::Key_X);
        // The box held 465 on opening, and the refused letter has left it unchanged.
        EXPECT_EQ(port->text(), QStringLiteral("465"));
        // Esc in the port box runs Update.
        QTest::keyClick(port, Qt::Key_Escape);
        // Esc closes other forms here, such as the websites form, but in this box it must not.
        EXPECT_TRUE(d->isVisible());
    });
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Non Numeric Field")});
    // The row was written by the Esc above, since no Update button was pressed in this test.
    EXPECT_EQ(value(QStringLiteral("select e3port from qvemail where e3comp = 'ABC'")).toInt(), 465);
    // With its row in place the send screens open with the settings panel closed.
    openItem("SMSSettings2", "Tqvemail", [](QDialog* d) { EXPECT_FALSE(e(d, "edtsmstoken")->isVisible()); });
}

TEST_F(EmailScreen, LeavingWithChangedContactDetailsAsksToSaveThem)
{
    dialogs->answer(qv::Answer::Yes);
    openItem("EmailReports1", "Tqvemail", [](QDialog* d) {
        EXPECT_FALSE(w<QPushButton>(d, "btndll")->isVisible());   // the mail client has TLS
        w<QPushButton>(d, "btncontacts")->click();
        EXPECT_EQ(w<QPushButton>(d, "btncontacts")->text(), QStringLiteral("Hide Contact Details"));
        // The number is typed with key events instead of setText, because a QLineEdit reports an
        // edit by the user only for the former.
        QLineEdit* cell = e(d, "edtcell");
        cell->setFocus();
        // Selected so that the typing replaces the stored number instead of adding to it.
        cell->selectAll();
        QTest::keyClicks(cell, QStringLiteral("0774555666"));
        w<QToolButton>(d, "imgexit")->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Do you want to save the changes you made? ")});
    // The Yes queued at the start has to save the typed number on the way out, although Update was
    // not pressed.
    EXPECT_EQ(text(QStringLiteral("select c2cell from qvcompany where c2comp = 'ABC'")), QStringLiteral("0774555666"));
}

TEST_F(EmailScreen, TheTlsDownloadButtonOpensItsPageInTheBrowser)
{
    qv::setSetting(QStringLiteral("mail/tlsdownloadpage"), QStringLiteral("https://downloads.quorin.test/tls"));
    // click() needs the button to be enabled but not visible, so this works whether or not the
    // screen shows it.
    openItem("EmailReports1", "Tqvemail", [](QDialog* d) { w<QPushButton>(d, "btndll")->click(); });
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://downloads.quorin.test/tls")});
}

// Report 60's SMS run from the Common Reports screen: each employee paid by the chosen method with
// a good cell number gets his net-pay message, logged; the others none.
TEST_F(EmailScreen, NetPayMessagesFromTheCommonReportsSmsRun)
{
    qv::installReportScreens();
    const auto cert = certs.make(QStringLiteral("sms"), QStringLiteral("IP:127.0.0.1"), true);
    qvtest::HttpsStub gateway(cert, {StubAnswer::json(R"({"error_string": null})")});
    qv::setSetting(qv::kSmsGatewaySetting, gateway.base() + QStringLiteral("/index.php"));
    // The token column is left empty and the token goes into the keyring below, which is also
    // where the SMS settings screen stores it.
    sql(QStringLiteral("insert into qvemail (e3comp, e3smsuser, e3token) values ('ABC', 'abcsms', '')"));
    keys->store(qv::companySecretKey(QStringLiteral("ABC"), QStringLiteral("smstoken")), QStringLiteral("tok&en 42"));
    sql(QStringLiteral("update qvparam set p7flag83 = 'A' where p7comp = 'ABC'"));
    sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '001', 'Head Office')"));
    const struct {
        const char* number;
        const char* pmethod;
        double net;
        const char* cell;
    } staff[] = {{"00001", "B", 450, "0772 111 222"}, {"00002", "B", 300, "7721112223"}, {"00003", "C", 200, "0772333444"},
                 {"00004", "B", 0, "0772555666"}, {"00005", "Z", 120, "772 111 223"}};
    for (const auto& e : staff) {
        // The same number keys the employee's rows in the four tables filled below; the run needs
        // them to belong together.
        const QString n = QString::fromLatin1(e.number);
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1current, m1absent, m1endyr, m1enddm, m1pmethod, "
                           "m1net, m1acnt, m1idno) values ('ABC', ?, 'Moyo', 'Tendai', '001', 'Y', 'N', 0, 0, ?, ?, '12345', '63-123456-A-12')"),
            {n, QString::fromLatin1(e.pmethod), e.net});
        sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5endyr, p5enddm, p5absent, p5current, p5herenow) values "
                           "('ABC', '001', ?, 0, 0, 'N', 'Y', 'Y')"),
            {n});
        // The month's net each message quotes: the company of these screen tests is made by hand (no
        // take-on, no pay codes), so no pay generation runs on it; employee 00004's nil net and 00005's
        // pay method "Z" are among those left without a message.
        sql(QStringLiteral("insert into qvmtd (m3comp, m3number, m3netsal) values ('ABC', ?, ?)"), {n, e.net});
        sql(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6cell) values ('ABC', ?, ?)"), {n, QString::fromLatin1(e.cell)});
    }
    // The run covers a range of these codes. Both ends are '001', the code given to all five
    // employees.
    ctx().fromppt = QStringLiteral("001");
    ctx().toppt = QStringLiteral("001");
    drive = [](QDialog* d) {
        auto* sms = d->findChild<QToolButton*>(QStringLiteral("imgsms"));
        // Fatal for this callback alone: it returns from the lambda, and the test goes on to the
        // checks after the menu click.
        ASSERT_NE(sms, nullptr);
        EXPECT_TRUE(sms->isVisible());
        sms->click();
    };
    screenName.clear();
    menu->click(QStringLiteral("SMSNetPay1"));
    drive = nullptr;
    EXPECT_EQ(screenName, QStringLiteral("qveperreport")) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const auto rq = gateway.requests();
    // Two of the five employees get a message. Fatal, because both requests are read below.
    ASSERT_EQ(rq.size(), 2u) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // "0772 111 222" has lost its blanks and its leading 0 and gained 263, giving +263772111222,
    // with %2B for the plus. %24450 is an encoded dollar sign followed by the net of 450.
    EXPECT_TRUE(rq[0].path.contains("&to=%2B263772111222&msg=Testing%20Quorin%20Net%20Pay%20of%20%24450%20paid%20to%20"));
    EXPECT_TRUE(rq[0].path.contains("%20Acnt%20No%2012345%20ID%20No%2063-123456-A-12%20for%20Pay%20Date%2031%2F03%2F2025%20for%20Employee%2000001"));
    // The cell "772 111 223" has no leading 0 to lose, so it just gains the 263 and gives
    // +263772111223.
    EXPECT_TRUE(rq[1].path.contains("&to=%2B263772111223&msg="));
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvlogit where l8comp = 'ABC' and l8number = '00001' and l8comment = 'Net Pay'")), 1);
    // One line for each message sent and none for the employees passed over.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvlogit")), 2);

    // A gateway that cannot be reached is said once and the run sends nothing more.
    qv::setSetting(qv::kSmsGatewaySetting, QStringLiteral("https://127.0.0.1:1/index.php"));
    dialogs->clear();
    drive = [](QDialog* d) { d->findChild<QToolButton*>(QStringLiteral("imgsms"))->click(); };
    menu->click(QStringLiteral("SMSNetPay1"));
    drive = nullptr;
    int notSent = 0;
    // Each true adds one, which makes this a count of the matching texts.
    for (const QString& t : dialogs->texts()) notSent += t.startsWith(QStringLiteral("SMS not sent to +"));
    // Two messages were due, as in the first run. A single complaint shows that the run stopped at
    // the first failure.
    EXPECT_EQ(notSent, 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // Still the two lines of the first run, so an unsent message is not logged.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvlogit")), 2);
}

TEST_F(EmailScreen, TheFolderListEntersAFolderAndComesBackUp)
{
    openItem("EmailReports1", "Tqvemail", [](QDialog* d) {
        const QString top = e(d, "edtfolder")->text();
        const QString board = QDir(top).filePath(QStringLiteral("Board"));
        ASSERT_TRUE(QDir().mkpath(board));
        QFile f(QDir(board).filePath(QStringLiteral("minutes.pdf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // The folder was made after the screen had filled its lists, so they are read again.
        em(d)->folderChange(top);
        auto* folders = w<QListWidget>(d, "lstfolders");
        // Chooses an entry by its exact name and opens it with Return, as a user at the keyboard
        // would. If the name is missing, the ASSERT leaves this helper only, and the statements
        // after the call still run.
        auto enter = [&](const QString& name) {
            const auto items = folders->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1) << name.toStdString();
            folders->setCurrentItem(items.first());
            folders->setFocus();
            QTest::keyClick(folders, Qt::Key_Return);
        };
        enter(QStringLiteral("Board"));
        // cleanPath brings the expected path to the form the screen uses, without doubled
        // separators or ".." in it.
        EXPECT_EQ(e(d, "edtfolder")->text(), QDir::cleanPath(board));
        // Moving through the folders also changes the shared folder in the context, not just the
        // box.
        EXPECT_EQ(ctx().csvfolder, QDir::cleanPath(board));
        auto* files = w<QListWidget>(d, "lstfiles");
        // Fatal, because item(0) of an empty list would be a null pointer.
        ASSERT_EQ(files->count(), 1);
        EXPECT_EQ(files->item(0)->text(), QStringLiteral("minutes.pdf"));
        enter(QStringLiteral(".."));
        EXPECT_EQ(e(d, "edtfolder")->text(), QDir::cleanPath(top));
        // Nothing picked since the folder changed: the send is refused.
        w<QPushButton>(d, "btnemail")->click();
    });
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Please Double Click on the File to Send in the Right Hand Grid")});
}

// This mode has neither a send nor an Update, so the controls for both must be out of sight, while
// the company and the way to its contact details remain.
TEST_F(EmailScreen, ModeFiveShowsOnlyTheCommonControls)
{
    openItem("EmailPayslips1", "Tqvemail", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Email Settings"));
        for (const char* hidden : {"btnemail", "btnupdate", "edtserver", "edtsmstoken", "btnsendsms", "btncredit", "edtsubject"})
            EXPECT_FALSE(d->findChild<QWidget*>(QLatin1String(hidden))->isVisible()) << hidden;
        EXPECT_TRUE(e(d, "edtcompany")->isVisible());
        EXPECT_TRUE(w<QPushButton>(d, "btncontacts")->isVisible());
    });
}

} // namespace
