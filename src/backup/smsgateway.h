#pragma once
// Text messages through the bulk-SMS web gateway: one request per message (or credit query),
// answered by a small JSON object; the normalisation of cell numbers to "263" and nine digits; the
// net-pay message with its row in the message log QVLOGIT.
//
// The gateway's address is a setting (https by default: the request carries the account's token).
// Every value of the query is URL-encoded, so an "&" or "#" in a user name, token, number or text
// never starts another parameter. Error texts never carry the address.
#include <QDateTime>
#include <QString>
#include <functional>

namespace qv {

// quorin.ini keys.
inline const QString kSmsGatewaySetting = QStringLiteral("sms/gateway");       // the address ending in "index.php"
inline const QString kSmsCaFileSetting = QStringLiteral("sms/cafile");         // trusted authorities (PEM); empty: the system's
inline const QString kSmsTestNumberSetting = QStringLiteral("sms/testnumber"); // the e-mail screen's test message
inline const QString kSmsTestTextSetting = QStringLiteral("sms/testtext");
inline const QString kDefaultSmsGateway = QStringLiteral("https://bulksms.quorin.co.zw/index.php");

// The working values of the SMS routines.
struct SmsVars {
    QString cellnumber, cellwork, cellvalid = QStringLiteral("N");
    QString msgtext, logtype = QStringLiteral("N");
    QString logdate, logtime, datetext;
    int seqno = 0;
    double amount = 0;           // the net pay stated in the message
};
SmsVars& smsvars();

// The request's address: the gateway, then app, u, h, op and (to send) to and msg, each value
// URL-encoded.
QString smsRequestUrl(const QString& gateway, const QString& user, const QString& token, const QString& op,
                      const QString& to = {}, const QString& msg = {});

struct SmsReply {
    bool ok = false;            // the gateway answered "error_string": null
    QString error;              // the gateway's error, or what went wrong on the way (never the address)
    QString credit;             // the credit query's answer
    bool transport = false;     // no answer came (connection, TLS, HTTP status, not JSON)
};

// POSTs one request to the gateway of the settings ("op" "pv" with `to` and `msg`, or "cr").
SmsReply smsRequest(const QString& user, const QString& token, const QString& op, const QString& to = {},
                    const QString& msg = {});

// The cell-number rule: "-" and blanks removed; 12 characters valid when they begin "263"; 9 or
// 10 characters become "263" and nine digits (a leading "0" of ten dropped); any other shape is
// invalid and the number is given back as picked.
struct CellCheck {
    QString number;
    bool valid = false;
};
CellCheck checkCellNumber(const QString& picked);

// Picks the current employee's cell number (the non-employee payee's, the linked employee's or the
// employee's own, read with the personal fields) into smsvars().cellnumber and cellvalid.
void b414checkcell();
// logdate (yymmdd) and logtime (hhmmss) from the clock.
void b401datetime();
// The clock b401datetime reads (replaceable for tests).
std::function<QDateTime()>& smsClock();
// Sends msgtext to "+" cellnumber with the company's gateway account. A refusal is shown as
// "SMS not sent to +<number> status <error>"; false for a refusal or a failure on the way.
bool b410sendsms(SmsReply* reply = nullptr);
// The first free sequence number of the log key (at most 101).
int b417logseq(const QString& comp, const QString& number, const QString& date, const QString& time, const QString& type);
// Sends the net-pay message and, when the gateway accepted it, writes its QVLOGIT row on a
// connection of its own, committed at once. The employee context (c2comp, m1number, the joint
// payee) and smsvars() (msgtext, logtype, amount, cellnumber) are the caller's. True when the
// message went; `reply` receives the gateway's answer.
bool b400writelog(SmsReply* reply = nullptr);

} // namespace qv
