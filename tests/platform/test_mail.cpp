// The mail client against a local SMTP server (tests/support/smtpstub.py) with certificates made
// for the test: what arrives, and what never leaves this computer.
#include "platform/mail.h"
#include "support/smtpstub.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>

using qv::MailAccount;
using qv::MailMessage;
using qv::MailTls;
using qvtest::SmtpStub;
using qvtest::SmtpStubOptions;
using qvtest::TestCertificates;

namespace {

// The login the stub accepts; a test that wants a refusal changes the password in its own copy of
// the account.
const QString kPassword = QStringLiteral("abcd efgh ijkl mnop");

// Gives each test a certificate for the local server, a readable attachment and an account and
// message that can be delivered as they stand. account() and message() build new values on each
// call, so a test can spoil its copy without touching the next one.
class MailTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on with a missing
    // certificate or attachment.
    void SetUp() override
    {
        ASSERT_TRUE(certs.ok());
        good = certs.make(QStringLiteral("good"), QStringLiteral("IP:127.0.0.1,DNS:localhost"), true);
        ASSERT_TRUE(certs.ok());
        ASSERT_TRUE(dir.isValid());
        // Double blanks, brackets and a # are in the name on purpose: the receiver must get it
        // unchanged.
        pdf = dir.filePath(QStringLiteral("ABC B Pay  311224(12) #001-12  J S - Head office.pdf"));
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Holds what a mail transfer could spoil: control bytes, bare line feeds beside a CR LF,
        // and lines that begin with a dot. In SMTP a line of a single dot ends the message and a
        // leading dot is doubled, so these 5027 bytes come back equal only if they are encoded for
        // the journey.
        pdfBytes = QByteArray("%PDF-1.4\n") + QByteArray(5000, '\x07') + QByteArray("\n.\n..\r\n.end\n%%EOF\n");
        // The file is closed, and so fully written, when f goes out of scope at the end of SetUp,
        // before a test reads it.
        f.write(pdfBytes);
    }
    // The port is taken from the stub, so the stub must be running first. The time-outs, 10
    // seconds to connect and 30 in all, keep a stalled exchange from holding up the test run.
    MailAccount account(const SmtpStub& stub, MailTls tls = MailTls::Implicit) const
    {
        MailAccount a;
        a.host = QStringLiteral("127.0.0.1");
        a.port = stub.port();
        a.user = QStringLiteral("payslips@quorin.test");
        a.password = kPassword;
        a.tls = tls;
        // Makes the client accept the test authority, which no system store knows.
        a.caFile = certs.ca();
        a.connectTimeoutMs = 10000;
        a.totalTimeoutMs = 30000;
        return a;
    }
    // The ë in the subject and the text needs an encoding on the way, and the odd "\n\r" and
    // double blank in the HTML show whether the body is altered.
    MailMessage message() const
    {
        MailMessage m;
        m.from = QStringLiteral("payslips@quorin.test");
        m.to = {QStringLiteral("jane@staff.test")};
        m.replyTo = {QStringLiteral("office@abc.test")};
        m.readReceiptTo = QStringLiteral("office@abc.test");
        m.subject = QStringLiteral("Payslip for December 2024 for Zoë Dube");
        m.html = QStringLiteral("Dear Zoë,\n\r<br /><br />Please find attached the PDF for  Z Dube.");
        m.attachments.push_back({pdf, "application/pdf", "attachment1"});
        return m;
    }

    TestCertificates certs;
    TestCertificates::Pair good;
    // Removed with the attachment when the fixture is destroyed after each test.
    QTemporaryDir dir;
    QString pdf;
    // Kept beside the file so that the received payload can be compared byte by byte.
    QByteArray pdfBytes;
};

TEST_F(MailTest, ImplicitTlsDeliversTheHtmlAndTheAttachmentNamedByItsFileName)
{
    SmtpStub stub(good);
    const qv::MailResult r = qv::sendMail(account(stub), message());
    ASSERT_TRUE(r.sent) << r.error.toStdString() << " / " << r.serverReply.toStdString();
    // Either answer shows success: 250 accepts the message and 221 is the server's goodbye after
    // QUIT.
    EXPECT_TRUE(r.serverReply.startsWith(QLatin1String("221")) || r.serverReply.startsWith(QLatin1String("250")))
        << r.serverReply.toStdString();

    const auto msgs = stub.messages();
    ASSERT_EQ(msgs.size(), 1u);
    const qvtest::SmtpMessage& m = msgs[0];
    // The sender and recipient of the envelope, as given in the SMTP commands with their angle
    // brackets; the headers below carry the bare addresses.
    EXPECT_EQ(m.from, QStringLiteral("<payslips@quorin.test>"));
    EXPECT_EQ(m.rcpt, QStringList{QStringLiteral("<jane@staff.test>")});
    EXPECT_EQ(m.headers.value(QStringLiteral("to")), QStringLiteral("jane@staff.test"));
    EXPECT_EQ(m.headers.value(QStringLiteral("reply-to")), QStringLiteral("office@abc.test"));
    EXPECT_EQ(m.headers.value(QStringLiteral("disposition-notification-to")), QStringLiteral("office@abc.test"));
    EXPECT_EQ(m.headers.value(QStringLiteral("subject")), QStringLiteral("Payslip for December 2024 for Zoë Dube"));
    EXPECT_TRUE(m.headers.value(QStringLiteral("content-type-raw")).startsWith(QLatin1String("multipart/related; type=\"text/html\"")))
        << m.headers.value(QStringLiteral("content-type-raw")).toStdString();
    // ASSERT, because the lines below index both parts. The HTML has to come first, as the root of
    // the multipart/related message.
    ASSERT_EQ(m.parts.size(), 2u);
    EXPECT_EQ(m.parts[0].type, QStringLiteral("text/html"));
    EXPECT_EQ(QString::fromUtf8(m.parts[0].payload), message().html);
    EXPECT_EQ(m.parts[1].type, QStringLiteral("application/pdf"));
    EXPECT_EQ(m.parts[1].filename, QStringLiteral("ABC B Pay  311224(12) #001-12  J S - Head office.pdf"));
    EXPECT_EQ(m.parts[1].cid, QStringLiteral("<attachment1>"));
    EXPECT_EQ(m.parts[1].payload, pdfBytes);
    // Only the file name may travel, so the whole raw message is searched for the temporary
    // folder's path.
    EXPECT_FALSE(m.raw.contains(dir.path().toUtf8())) << "the folder of the attachment left the computer";
    // Logged in over TLS only.
    const QStringList verbs = stub.verbs();
    EXPECT_TRUE(verbs.contains(QStringLiteral("AUTH")));
}

TEST_F(MailTest, RequiredStartTlsUpgradesBeforeTheLogin)
{
    SmtpStubOptions o;
    o.mode = QStringLiteral("starttls");
    SmtpStub stub(good, o);
    // Against a server that does offer STARTTLS both modes must behave alike. One stub serves the
    // two rounds, hence two messages in the end.
    for (MailTls tls : {MailTls::StartTlsRequired, MailTls::StartTlsOffered}) {
        const qv::MailResult r = qv::sendMail(account(stub, tls), message());
        ASSERT_TRUE(r.sent) << r.error.toStdString();
    }
    EXPECT_EQ(stub.messages().size(), 2u);
    // Each event tells whether the connection was encrypted when the command came, so the order of
    // upgrade and login is checked for both deliveries together.
    for (const QJsonObject& e : stub.events()) {
        if (e.value(QStringLiteral("verb")).toString() == QLatin1String("AUTH")) {
            EXPECT_TRUE(e.value(QStringLiteral("tls")).toBool()) << "a login in the clear";
        }
    }
}

// Each of these connections must end before the login: nothing is sent, the password never
// travels and is in no text handed back.
TEST_F(MailTest, UnverifiedConnectionsEndBeforeTheLogin)
{
    // Its address is right and only the trusted signer is missing; the next certificate is the
    // reverse, properly signed but for another name. Each thus fails on one check alone.
    const TestCertificates::Pair selfSigned = certs.make(QStringLiteral("self"), QStringLiteral("IP:127.0.0.1"), false);
    const TestCertificates::Pair otherName = certs.make(QStringLiteral("other"), QStringLiteral("DNS:mail.elsewhere.test"), true);
    ASSERT_TRUE(certs.ok());
    struct Case {
        const char* name;
        TestCertificates::Pair cert;
        const char* mode;
        MailTls tls;
    };
    // The rows without STARTTLS use the good certificate, so only the missing upgrade can end
    // them. StartTlsOffered must stop there too and not fall back to a login in the clear.
    const std::vector<Case> cases = {
        {"untrusted certificate", selfSigned, "implicit", MailTls::Implicit},
        {"certificate for another host", otherName, "implicit", MailTls::Implicit},
        {"Explicit with a server without STARTTLS", good, "nostarttls", MailTls::StartTlsOffered},
        {"Required with a server without STARTTLS", good, "nostarttls", MailTls::StartTlsRequired},
        {"STARTTLS with an untrusted certificate", selfSigned, "starttls", MailTls::StartTlsRequired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpStubOptions o;
        o.mode = QString::fromLatin1(c.mode);
        // A new stub for each case, so that the commands and message count below belong to this
        // connection alone.
        SmtpStub stub(c.cert, o);
        const qv::MailResult r = qv::sendMail(account(stub, c.tls), message());
        EXPECT_FALSE(r.sent);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_FALSE(r.error.contains(kPassword));
        EXPECT_FALSE(r.serverReply.contains(kPassword));
        EXPECT_FALSE(stub.verbs().contains(QStringLiteral("AUTH"))) << stub.verbs().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(stub.count("message"), 0);
    }
}

TEST_F(MailTest, ARefusedLoginOrMessageIsReportedWithTheServersAnswer)
{
    SmtpStubOptions o;
    // Turns down the first message, after a login that succeeds; the client must hand back the
    // 554.
    o.refuse = {1};
    SmtpStub stub(good, o);
    qv::MailResult r = qv::sendMail(account(stub), message());
    EXPECT_FALSE(r.sent);
    EXPECT_TRUE(r.serverReply.startsWith(QLatin1String("554"))) << r.serverReply.toStdString();

    // The same stub and account with only the password changed, so the 535 can come from nothing
    // but the login.
    MailAccount wrong = account(stub);
    wrong.password = QStringLiteral("wxyz wxyz wxyz wxyz");
    r = qv::sendMail(wrong, message());
    EXPECT_FALSE(r.sent);
    EXPECT_TRUE(r.serverReply.startsWith(QLatin1String("535"))) << r.serverReply.toStdString();
    EXPECT_FALSE(r.error.contains(wrong.password));
    // Covers both attempts: a refused message is not counted as a message either.
    EXPECT_EQ(stub.count("message"), 0);
}

// Refused before any connection: a header that would carry a line break, anything but one plain
// address, a login without TLS, an attachment that cannot be read.
TEST_F(MailTest, UnsafeMessagesAreRefusedBeforeConnecting)
{
    // One working server for all cases: a refusal cannot be blamed on the connection, and its
    // event list must still be empty after the last case.
    SmtpStub stub(good);
    struct Case {
        const char* name;
        // Spoils one thing in a message and account that would otherwise be delivered. The account
        // is passed too because the last case changes only its TLS mode.
        std::function<void(MailMessage&, MailAccount&)> change;
    };
    const std::vector<Case> cases = {
        {"subject with a new header", [](MailMessage& m, MailAccount&) { m.subject += QStringLiteral("\r\nBcc: all@evil.test"); }},
        {"subject with a line feed", [](MailMessage& m, MailAccount&) { m.subject += QStringLiteral("\nX"); }},
        {"two addresses with a comma", [](MailMessage& m, MailAccount&) { m.to = {QStringLiteral("a@x.com, b@y.com")}; }},
        {"two addresses with a line break", [](MailMessage& m, MailAccount&) { m.to = {QStringLiteral("a@x.com\r\nb@y.com")}; }},
        {"an address in angle brackets", [](MailMessage& m, MailAccount&) { m.to = {QStringLiteral("<a@x.com>")}; }},
        {"a sender with a line break", [](MailMessage& m, MailAccount&) { m.from += QStringLiteral("\r\n"); }},
        {"a receipt address with a semicolon", [](MailMessage& m, MailAccount&) { m.readReceiptTo = QStringLiteral("a@x.com;b@y.com"); }},
        {"no recipient", [](MailMessage& m, MailAccount&) { m.to.clear(); }},
        {"a missing attachment", [](MailMessage& m, MailAccount&) { m.attachments[0].path += QStringLiteral(".gone"); }},
        {"a login without TLS", [](MailMessage&, MailAccount& a) { a.tls = MailTls::None; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MailMessage m = message();
        MailAccount a = account(stub);
        c.change(m, a);
        const qv::MailResult r = qv::sendMail(a, m);
        EXPECT_FALSE(r.sent);
        EXPECT_FALSE(r.error.isEmpty());
    }
    EXPECT_TRUE(stub.events().empty()) << "a refused message reached the server";
}

TEST(MailAddress, OneAddressOnly)
{
    struct Case {
        const char* address;
        bool ok;
    };
    const Case cases[] = {
        {"jane@staff.test", true},       {"j.dube+pay@mail.co.zw", true}, {"a@x.com, b@y.com", false},
        {"a@x.com,b@y.com", false},      {"a@x.com;b@y.com", false},      {"a@x.com\nb@y.com", false},
        {"a@x.com\r", false},            {"a b@x.com", false},            {"<a@x.com>", false},
        {"Jane <a@x.com>", false},       {"a@x", false},                  {"@x.com", false},
        {"a@@x.com", false},             {"a@x.com@y.com", false},        {"a@.com", false},
        {"a@x.com.", false},             {"a@x..com", false},             {"", false},
        {"\"a\"@x.com", false},          {"a\t@x.com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::isSingleMailAddress(QString::fromUtf8(c.address)), c.ok) << c.address;
}

TEST(MailText, RepeatableWithAFixedDateAndBoundary)
{
    MailMessage m;
    m.from = QStringLiteral("a@x.com");
    m.to = {QStringLiteral("b@y.com")};
    m.subject = QStringLiteral("Hello");
    m.html = QStringLiteral("<p>Hi</p>");
    QByteArray out;
    QString error;
    ASSERT_TRUE(qv::buildMailMessage(m, out, &error, QDateTime(QDate(2025, 1, 15), QTime(10, 32, 5), Qt::UTC), "BOUND"));
    const QByteArray expected = "Date: 15 Jan 2025 10:32:05 +0000\r\n"
                                "From: a@x.com\r\n"
                                "To: b@y.com\r\n"
                                "Subject: Hello\r\n"
                                "Message-ID: <BOUND@x.com>\r\n"
                                "MIME-Version: 1.0\r\n"
                                "Content-Type: multipart/related; type=\"text/html\"; boundary=\"BOUND\"\r\n"
                                "\r\n"
                                "--BOUND\r\n"
                                "Content-Type: text/html; charset=UTF-8\r\n"
                                "Content-Transfer-Encoding: base64\r\n"
                                "\r\n"
                                "PHA+SGk8L3A+\r\n"
                                "--BOUND--\r\n";
    // Compared byte for byte, CR LF included. Without an attachment the message is still
    // multipart/related with a single part, and unset addresses leave no empty Reply-To or receipt
    // header. The nine bytes of <p>Hi</p> become twelve base64 characters without padding.
    EXPECT_EQ(out, expected);
}

} // namespace
