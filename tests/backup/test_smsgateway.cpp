// The SMS gateway against a local HTTPS stub (certificate made by the test): the request exactly
// as it arrives, the replies (accepted, refused, not JSON), the credit; the cell-number rule; the
// net-pay message's QVLOGIT row (numbered within a second, only for an accepted message, kept when
// the run around it fails).
#include "backup/smsgateway.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/mailsettings.h"
#include "common/runtransaction.h"
#include "db/qvdtmscr.h"
#include "platform/keyring.h"
#include "platform/settings.h"
#include "support/httpsstub.h"

#include <QSqlQuery>
#include <QUrlQuery>
#include <gtest/gtest.h>

using qv::ctx;
using qvtest::StubAnswer;

namespace {

// Points the program's gateway setting at a local HTTPS stub and swaps the keyring and the clock
// for ones the test controls. A test calls stub() with the answers in the order the requests will
// come, keeps the returned object alive while it sends, and then reads the recorded requests.
class SmsGateway : public h6test::LoaderTest {
protected:
    qvtest::TestCertificates certs;
    std::unique_ptr<qv::Keyring> previousKeyring;

    void SetUp() override
    {
        LoaderTest::SetUp();
        ASSERT_TRUE(certs.ok());
        connectFile(placeDatabase("ABC"));
        addCompany("ABC", "Abc Traders", 2025, 1, "31/03/2025");
        addParam("ABC");
        ctx().c2comp = "ABC";
        ctx().c2paydate = "31/03/2025";
        ctx().q1flag8 = "Y";
        // setKeyring hands back the keyring it replaces, and TearDown puts that one in place
        // again. Until then the tokens live in memory and the user's own keyring is not touched.
        previousKeyring = qv::setKeyring(std::make_unique<qv::MemoryKeyring>());
        // The stub's certificate is signed by the test's own authority, which the client would
        // reject unless it is named here.
        qv::setSetting(qv::kSmsCaFileSetting, certs.ca());
    }
    void TearDown() override
    {
        qv::setKeyring(std::move(previousKeyring));
        // The clock is global, so the fixed time that one test sets would otherwise stay for the
        // tests after it.
        qv::smsClock() = [] { return QDateTime::currentDateTime(); };
        LoaderTest::TearDown();
    }
    std::unique_ptr<qvtest::HttpsStub> stub(const std::vector<StubAnswer>& answers)
    {
        auto s = std::make_unique<qvtest::HttpsStub>(certs.make(QStringLiteral("sms"), QStringLiteral("IP:127.0.0.1"), true), answers);
        qv::setSetting(qv::kSmsGatewaySetting, s->base() + QStringLiteral("/index.php"));
        return s;
    }
    // The company's gateway account: the user name in the row, the token in the keyring.
    void account(const QString& user, const QString& token)
    {
        // The token column of the row is left empty on purpose: a token that reaches the gateway
        // can only have come from the keyring.
        sql(QStringLiteral("insert into qvemail (e3comp, e3smsuser, e3token) values ('ABC', ?, '')"), {user});
        qv::keyring().store(qv::companySecretKey(QStringLiteral("ABC"), QStringLiteral("smstoken")), token);
    }
    int logRows() { return value(QStringLiteral("select count(*) from qvlogit")).toInt(); }
};

// Uses values that would change the request if they were pasted in as they are. A bare "&to=1"
// would add a second recipient field, "#" would cut off the rest of the address, and "+" may be
// read as a space. Encoded, "a&b#c" travels as "a%26b%23c".
TEST_F(SmsGateway, TheRequestCarriesEveryValueEncodedInItsOrder)
{
    // The token never crosses in clear: the gateway is reached over https unless set otherwise.
    EXPECT_TRUE(qv::kDefaultSmsGateway.startsWith(QLatin1String("https://")));
    auto s = stub({StubAnswer::json(R"({"error_string": null})")});
    const qv::SmsReply r =
        qv::smsRequest(QStringLiteral("abc user"), QStringLiteral("a&b#c"), QStringLiteral("pv"), QStringLiteral("+263772000001&to=1"),
                       QStringLiteral("Net pay 1 & 2 #3"));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    const auto rq = s->requests();
    ASSERT_EQ(rq.size(), 1u);
    EXPECT_EQ(rq[0].method, "POST");
    EXPECT_EQ(rq[0].path, "/index.php?app=ws&u=abc%20user&h=a%26b%23c&op=pv&to=%2B263772000001%26to%3D1&msg=Net%20pay%201%20%26%202%20%233");
    const QUrlQuery q(QString::fromLatin1(rq[0].path.mid(rq[0].path.indexOf('?') + 1)));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("h"), QUrl::FullyDecoded), QStringLiteral("a&b#c"));
    // Six fields are app, u, h, op, to and msg; a seventh would mean that an "&" inside a value
    // had split it.
    EXPECT_EQ(q.queryItems().size(), 6);
    // The request is a POST, yet all its values travel in the query and the body stays empty.
    EXPECT_TRUE(rq[0].body.isEmpty());
}

TEST_F(SmsGateway, RepliesAcceptedRefusedOrUnreadable)
{
    // Only a JSON object whose error_string is null counts as accepted. A text there is passed on
    // as the error, while HTML, a JSON array and an object cut short all give the same fixed
    // message.
    const struct {
        QByteArray body;
        bool ok;
        QString error;
    } cases[] = {
        {R"({"error_string": null})", true, {}},
        {R"({"error_string": "Invalid destination"})", false, QStringLiteral("Invalid destination")},
        {"<html>Service unavailable</html>", false, QStringLiteral("The SMS gateway's answer could not be read (it is not the expected JSON reply).")},
        {R"(["error_string", null])", false, QStringLiteral("The SMS gateway's answer could not be read (it is not the expected JSON reply).")},
        {R"({"error_string": null)", false, QStringLiteral("The SMS gateway's answer could not be read (it is not the expected JSON reply).")},
    };
    for (const auto& c : cases) {
        auto s = stub({StubAnswer::json(c.body)});
        const qv::SmsReply r = qv::smsRequest(QStringLiteral("u"), QStringLiteral("t0ken"), QStringLiteral("pv"), QStringLiteral("+263772000001"),
                                              QStringLiteral("hi"));
        EXPECT_EQ(r.ok, c.ok) << c.body.toStdString();
        EXPECT_EQ(r.error, c.error) << c.body.toStdString();
        // The token is part of the request's address, so error texts must be free of it in every
        // case.
        EXPECT_FALSE(r.error.contains(QLatin1String("t0ken")));
    }
    // An HTTP error and the credit query.
    {
        auto s = stub({StubAnswer::error(503, "Busy")});
        const qv::SmsReply r = qv::smsRequest(QStringLiteral("u"), QStringLiteral("t0ken"), QStringLiteral("cr"));
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.contains(QLatin1String("t0ken")));
        // Qt's own network error text usually quotes the address, which holds the token. Looking
        // for "index.php" catches that text even if the token were written in another form.
        EXPECT_FALSE(r.error.contains(QLatin1String("index.php")));
    }
    auto s = stub({StubAnswer::json(R"({"error_string": null, "credit": 412.5})")});
    // A credit query names no recipient and no message, and those two fields are then left out of
    // the address altogether, not sent empty. The JSON number 412.5 comes back as text.
    const qv::SmsReply r = qv::smsRequest(QStringLiteral("u"), QStringLiteral("t"), QStringLiteral("cr"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.credit, QStringLiteral("412.5"));
    EXPECT_EQ(s->requests().at(0).path, "/index.php?app=ws&u=u&h=t&op=cr");
}

TEST_F(SmsGateway, CellNumbersBecome263AndNineDigits)
{
    // Hyphens and spaces are dropped first: "0772-123 456" becomes 0772123456, loses its 0 and
    // gets 263 in front, which makes 12 digits. A number that fits no rule comes back as it was
    // picked and marked invalid, so the user can be shown what was entered.
    const struct {
        const char* picked;
        const char* number;
        bool valid;
    } cases[] = {
        {"0772-123 456", "263772123456", true},   // 10 with a leading 0
        {"772123456", "263772123456", true},      // 9
        {"263772123456", "263772123456", true},   // 12 beginning 263
        {"264772123456", "264772123456", false},  // 12 beginning otherwise: kept as picked
        {"+263772123456", "+263772123456", false},
        {"7721234567", "7721234567", false},      // 10 not beginning 0: would be 13 digits
        {"077212345a", "077212345a", false},      // a letter
        {"0772123456a", "0772123456a", false},    // 11
        {"", "", false},
        {"12345678", "12345678", false},
    };
    for (const auto& c : cases) {
        const qv::CellCheck k = qv::checkCellNumber(QString::fromLatin1(c.picked));
        EXPECT_EQ(k.number, QString::fromLatin1(c.number)) << c.picked;
        EXPECT_EQ(k.valid, c.valid) << c.picked;
    }
}

// The field m1masterman decides whose number is used: empty takes the employee's own cell from
// QVPERSONAL, 99999 takes m1nonempcell, and another employee's number takes jointcell. Only the
// context changes between the steps while the QVMASTER row stays as it is, so the choice follows
// the context.
TEST_F(SmsGateway, TheEmployeesCellIsPickedFromThePayeeTheLinkOrHisOwn)
{
    sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1MASTERMAN, M1NONEMPCELL) values ('ABC', '00001', 'Moyo', 'Tendai', '', '')");
    sql("insert into QVPERSONAL (P6COMP, P6NUMBER, P6CELL) values ('ABC', '00001', '0772 111 222')");
    ctx().m1number = "00001";
    ctx().m1masterman = "";
    qv::b414checkcell();
    EXPECT_EQ(qv::smsvars().cellnumber, QStringLiteral("263772111222"));
    EXPECT_EQ(qv::smsvars().cellvalid, QStringLiteral("Y"));
    ctx().m1masterman = "99999";
    ctx().m1nonempcell = "0773333444";
    qv::b414checkcell();
    EXPECT_EQ(qv::smsvars().cellnumber, QStringLiteral("263773333444"));
    ctx().m1masterman = "00002";
    // Too short for any rule: the number is still stored as it stands, and only cellvalid tells a
    // caller that it must not be used.
    ctx().jointcell = "12345";
    qv::b414checkcell();
    EXPECT_EQ(qv::smsvars().cellnumber, QStringLiteral("12345"));
    EXPECT_EQ(qv::smsvars().cellvalid, QStringLiteral("N"));
}

// Four messages go out against four prepared answers: two accepted, one refused and one accepted
// inside a run that is rolled back. The log must grow by one row for each accepted message and for
// no other, so it ends at 3.
TEST_F(SmsGateway, NetPayMessagesAreLoggedOnlyWhenAcceptedAndStayWhenTheRunFails)
{
    // The "&" in the token shows that it is encoded in the request, and makes it easy to look for
    // in the messages at the end.
    account(QStringLiteral("abc"), QStringLiteral("tok&en"));
    auto s = stub({StubAnswer::json(R"({"error_string": null})"), StubAnswer::json(R"({"error_string": null})"),
                   StubAnswer::json(R"({"error_string": "No credit"})"), StubAnswer::json(R"({"error_string": null})")});
    const QDateTime at(QDate(2025, 3, 31), QTime(14, 5, 9));
    // The time is captured by value because the clock function stays in place until TearDown,
    // after this local variable is gone. Standing still at 14:05:09 on 31 March 2025, it puts both
    // messages into the same second and gives 250331 and 140509 in the row.
    qv::smsClock() = [at] { return at; };
    ctx().m1number = "00001";
    ctx().m1masterman = "";
    qv::SmsVars& v = qv::smsvars();
    v.cellnumber = "263772111222";
    v.msgtext = "Your net pay is 450.00";
    v.logtype = "N";
    v.amount = 450;
    // Two messages in one second: 1 and 2.
    EXPECT_TRUE(qv::b400writelog());
    EXPECT_TRUE(qv::b400writelog());
    EXPECT_EQ(logRows(), 2);
    EXPECT_EQ(value(QStringLiteral("select min(l8seq) || ',' || max(l8seq) from qvlogit")).toString(), QStringLiteral("1,2"));
    QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select l8date, l8time, l8cell, l8amt1, l8fulldate, l8comment from qvlogit where l8seq = 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), QStringLiteral("250331"));
    EXPECT_EQ(q.value(1).toString().trimmed(), QStringLiteral("140509"));
    EXPECT_EQ(q.value(2).toString().trimmed(), QStringLiteral("263772111222"));
    EXPECT_EQ(q.value(3).toDouble(), 450.0);
    EXPECT_EQ(q.value(4).toString().trimmed(), QStringLiteral("31/03/2025"));
    EXPECT_EQ(q.value(5).toString().trimmed(), QStringLiteral("Net Pay"));
    // Ends the open select before more statements run on the same connection.
    q.finish();
    const auto rq = s->requests();
    ASSERT_EQ(rq.size(), 2u);
    // The cell is held without a plus sign; the request adds it, and it arrives encoded as %2B.
    EXPECT_TRUE(rq[0].path.contains("&u=abc&h=tok%26en&op=pv&to=%2B263772111222&msg=Your%20net%20pay%20is%20450.00"));

    // Refused: shown, no row.
    dialogs->clear();
    EXPECT_FALSE(qv::b400writelog());
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("SMS not sent to +263772111222 status No credit")});
    EXPECT_EQ(logRows(), 2);

    // A run that fails after the message went keeps its row.
    {
        // The change of name belongs to the run's transaction and must vanish with it. The log row
        // has to be stored independently of that transaction, since a message that has gone out
        // can't be called back.
        qv::RunTransaction run;
        qv::dm().ibquorin.exec(QStringLiteral("update qvcompany set c2name = 'Changed' where c2comp = 'ABC'"));
        EXPECT_TRUE(qv::b400writelog());
    }   // left without commit: rolled back
    // Proves that the run really was rolled back; without it, the surviving log row would show
    // nothing.
    EXPECT_EQ(value(QStringLiteral("select c2name from qvcompany where c2comp = 'ABC'")).toString().trimmed(), QStringLiteral("Abc Traders"));
    EXPECT_EQ(logRows(), 3);
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.contains(QLatin1String("tok&en"))) << t.toStdString();
}

} // namespace
