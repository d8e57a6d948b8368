// Text messages through the bulk-SMS gateway and their log.
#include "backup/smsgateway.h"

#include "common/context.h"
#include "common/mailsettings.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/personalfields.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/settings.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUuid>

namespace qv {

namespace {

// QUrl encodes the UTF-8 bytes. It also turns "+" into "%2B", which keeps the plus sign of a phone
// number from being read as a blank in a query string.
QString enc(const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); }

QString gatewayAddress()
{
    const QString g = setting(kSmsGatewaySetting).toString().trimmed();
    return g.isEmpty() ? kDefaultSmsGateway : g;
}

} // namespace

SmsVars& smsvars()
{
    // One set of values serves the whole process. b414checkcell, b401datetime, b410sendsms and
    // b400writelog hand their results to each other through it.
    static SmsVars v;
    return v;
}

QString smsRequestUrl(const QString& gateway, const QString& user, const QString& token, const QString& op, const QString& to,
                      const QString& msg)
{
    QString url = gateway + QStringLiteral("?app=ws&u=") + enc(user) + QStringLiteral("&h=") + enc(token) + QStringLiteral("&op=") +
                  enc(op);
    // Recipient and text are added just for "pv"; for another operation, such as a credit query,
    // they are ignored even if given. The gateway is joined unencoded and must not have a query of
    // its own, since "?" follows it.
    if (op == QLatin1String("pv"))
        url += QStringLiteral("&to=") + enc(to) + QStringLiteral("&msg=") + enc(msg);
    return url;
}

SmsReply smsRequest(const QString& user, const QString& token, const QString& op, const QString& to, const QString& msg)
{
    SmsReply r;
    HttpRequest rq;
    rq.method = "POST";
    rq.url = smsRequestUrl(gatewayAddress(), user, token, op, to, msg);
    rq.headers = {{"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
                  {"User-Agent", "Mozilla/3.0 (compatible; Quorin)"},
                  {"Content-Type", "application/x-www-form-urlencoded"}};
    rq.caFile = setting(kSmsCaFileSetting).toString().trimmed();
    // The waits are 15 seconds for the connection and 60 seconds for the whole exchange.
    rq.connectTimeoutMs = 15000;
    rq.totalTimeoutMs = 60000;
    rq.maxBytes = 65536;
    const HttpResult res = httpRequest(rq);
    // Set before the checks, so each early return below reports a transport failure. It is cleared
    // once a readable JSON reply is in hand.
    r.transport = true;
    if (!res.transferred()) {
        r.error = QStringLiteral("The SMS gateway could not be reached: ") + res.error;
        return r;
    }
    if (!res.ok()) {
        r.error = QStringLiteral("The SMS gateway answered ") + QString::number(res.status) + QLatin1Char(' ') +
                  QString::fromLatin1(res.reason).trimmed();
        return r;
    }
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(res.body, &perr);
    // The key must be present. A JSON object without it says nothing about acceptance and is
    // reported as unreadable, not as success.
    if (perr.error != QJsonParseError::NoError || !doc.isObject() || !doc.object().contains(QStringLiteral("error_string"))) {
        r.error = QStringLiteral("The SMS gateway's answer could not be read (it is not the expected JSON reply).");
        return r;
    }
    r.transport = false;
    const QJsonObject o = doc.object();
    const QJsonValue e = o.value(QStringLiteral("error_string"));
    if (e.isNull()) {
        r.ok = true;
    } else {
        r.error = e.isString() ? e.toString() : e.toVariant().toString();
        // The word "null" sent as a string counts as acceptance, just like a real JSON null.
        if (r.error == QLatin1String("null")) {
            r.ok = true;
            r.error.clear();
        } else if (r.error.isEmpty()) {
            // Gives the caller a text to show when the error is an empty string or a value that
            // does not convert to text.
            r.error = QStringLiteral("The SMS gateway refused the message without saying why.");
        }
    }
    const QJsonValue cr = o.value(QStringLiteral("credit"));
    // The credit may arrive as a number or as text; a reply without one leaves an empty string.
    r.credit = cr.isDouble() ? QString::number(cr.toDouble()) : cr.toVariant().toString();
    return r;
}

CellCheck checkCellNumber(const QString& picked)
{
    QString n = picked;
    n.remove(QLatin1Char('-'));
    n.remove(QLatin1Char(' '));
    // The result starts as invalid with the number untouched, and changes only if a shape below
    // fits and consists of digits.
    CellCheck out{picked, false};
    auto allDigits = [](const QString& s) {
        for (QChar ch : s)
            if (!ch.isDigit() || ch.unicode() > 127)
                return false;
        return true;
    };
    // "077-123 4567" has ten characters after cleaning, loses its "0" and becomes "263771234567";
    // "771234567" gives the same. A number starting with "+263" has thirteen characters and fits
    // no shape.
    QString normal;
    if (n.size() == 12 && n.startsWith(QLatin1String("263")))
        normal = n;
    else if (n.size() == 9)
        normal = QStringLiteral("263") + n;
    else if (n.size() == 10 && n.startsWith(QLatin1Char('0')))
        normal = QStringLiteral("263") + n.mid(1);
    // Only "263" and nine digits is a number a message (or someone's net pay) can go to.
    if (normal.size() == 12 && allDigits(normal)) {
        out.number = normal;
        out.valid = true;
    }
    return out;
}

void b414checkcell()
{
    Context& c = ctx();
    // Has to run before the cell fields of the context are read below.
    g25personalfields();
    const QString master = c.m1masterman.trimmed();
    // The master number "99999" selects the non-employee's cell, another non-blank one the linked
    // employee's, and a blank one the employee's own.
    const QString picked = master == QLatin1String("99999") ? c.m1nonempcell : !master.isEmpty() ? c.jointcell : c.cellno;
    const CellCheck k = checkCellNumber(picked);
    SmsVars& v = smsvars();
    v.cellwork = picked;
    v.cellnumber = k.number;
    // b410sendsms does not look at this flag, so the caller must test it before sending. An
    // invalid number stays in cellnumber as it was picked.
    v.cellvalid = k.valid ? QStringLiteral("Y") : QStringLiteral("N");
}

std::function<QDateTime()>& smsClock()
{
    static std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    return clock;
}

void b401datetime()
{
    SmsVars& v = smsvars();
    // The clock is read once, so date and time belong to the same moment even around midnight. 5
    // March 2024, 14:07:09 gives "05/03/2024", "240305" and "140709".
    const QDateTime now = smsClock()();
    v.datetext = now.date().toString(QStringLiteral("dd/MM/yyyy"));
    v.logdate = now.date().toString(QStringLiteral("yyMMdd"));
    v.logtime = now.time().toString(QStringLiteral("hhmmss"));
}

bool b410sendsms(SmsReply* out)
{
    f400rdesettings();
    const MailSettings& s = mailvars();
    SmsVars& v = smsvars();
    // cellnumber is kept without the plus sign, which is added here: "263771234567" is sent as
    // "+263771234567".
    const SmsReply r = smsRequest(s.smsuser, s.smstoken, QStringLiteral("pv"), QStringLiteral("+") + v.cellnumber, v.msgtext);
    if (out)
        *out = r;
    if (!r.ok) {
        const QString text = QStringLiteral("SMS not sent to +") + v.cellnumber + QStringLiteral(" status ") + r.error;
        dialogs().message(text);
    }
    return r.ok;
}

namespace {

const QString kLogKeyCount = QStringLiteral("select count(*) from qvlogit where l8comp = ? and l8number = ? and l8date = ? "
                                            "and l8time = ? and l8type = ? and l8seq = ?");

// The first free sequence number of a log key on `db` (stops once past 100).
int logSeq(Database& db, const QVariantList& key)
{
    int seq = 1;
    // Tries 1 to 100 in turn. If all are taken the result is 101, which has not been checked, so
    // b400writelog counts once more before inserting.
    while (seq <= 100 && db.scalar(kLogKeyCount, key + QVariantList{seq}).toInt() > 0)
        ++seq;
    return seq;
}

} // namespace

int b417logseq(const QString& comp, const QString& number, const QString& date, const QString& time, const QString& type)
{
    return logSeq(dm().ibquorin, {comp, number, date, time, type});
}

bool b400writelog(SmsReply* reply)
{
    Context& c = ctx();
    SmsVars& v = smsvars();
    // The time is taken before the message is sent, because logdate and logtime become part of the
    // log key.
    b401datetime();
    if (!b410sendsms(reply))
        return false;
    // The record of a message that went is kept whatever the run does afterwards: it is written
    // and committed on a connection of its own.
    Database& own = dm().ibquorin;
    // The random suffix keeps the connection name distinct from that of any other log connection.
    Database db(QStringLiteral("smslog_") + QUuid::createUuid().toString(QUuid::Id128));
    db.setDatabaseName(own.databaseName());
    // The new connection uses the same database as the main one and the same user, or the
    // administrator's credentials when no user is recorded there.
    if (!own.openedUser().isEmpty())
        db.setCredentials(own.openedUser(), own.openedPassword());
    else
        db.useAdminCredentials();
    try {
        db.open();
        const QVariantList key{c.c2comp, c.m1number, v.logdate, v.logtime, v.logtype};
        const int seq = logSeq(db, key);
        v.seqno = seq;
        if (db.scalar(kLogKeyCount, key + QVariantList{seq}).toInt() > 0) {
            db.rollback();
            db.close();
            dialogs().message(QStringLiteral("log record exists"));
            // The answer is true although no row was added: the result says whether the message
            // went, not whether it was logged.
            return true;
        }
        const QString master = c.m1masterman.trimmed();
        const bool linked = !master.isEmpty();
        // The key and seq fill the first six placeholders, so their order must match both this
        // column list and kLogKeyCount. The texts are cut to a fixed length; twelve characters
        // hold "263" and nine digits.
        db.exec(QStringLiteral("insert into qvlogit (l8comp, l8number, l8date, l8time, l8type, l8seq, l8cell, l8amt1, l8fulldate, "
                               "l8comment, l8field1, l8field2) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                key + QVariantList{seq, v.cellnumber.left(12), v.amount, c.c2paydate.left(10), QStringLiteral("Net Pay"),
                                   linked ? master.left(20) : QString(), linked ? c.jointfirst.left(20) : QString()});
        db.commit();
        db.close();
    } catch (const DbError& e) {
        // A second failure during the rollback is swallowed so that the first error is the one
        // shown.
        try {
            if (db.isOpen()) {
                db.rollback();
                db.close();
            }
        } catch (const DbError&) {
        }
        dialogs().error(QStringLiteral("The SMS to +") + v.cellnumber + QStringLiteral(" was sent, but its log record could not be written: ") +
                        e.message());
    }
    return true;
}

} // namespace qv
