// The e-mail settings in force, the recipient list and the send log.
#include "common/mailsettings.h"

#include "common/connect.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "platform/folders.h"
#include "platform/keyring.h"
#include "platform/settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace qv {

namespace {

const QString kImplicit = QStringLiteral("Implicit");
const QString kBuiltInVersion = QStringLiteral("TSL v1");
constexpr int kBuiltInPort = 465;

QString builtInHost() { return setting(kMailHostSetting).toString().trimmed(); }
QString builtInUser() { return setting(kMailUserSetting).toString().trimmed(); }
int builtInPort()
{
    bool ok = false;
    // An empty or non-numeric setting leaves ok false and gives 465, as does a number outside 1 to
    // 65535 such as 70000.
    const int port = setting(kMailPortSetting).toString().trimmed().toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : kBuiltInPort;
}
// A password missing from the keyring becomes an empty text, which builtInMailReady reports as
// missing.
QString builtInPassword() { return keyring().read(kBuiltInMailKey).value_or(QString()); }

// The company's secret from the keyring, else what the row still holds.
QString companySecret(const QString& what, const QVariant& fromRow)
{
    // Presence in the keyring decides, not content: an entry kept there as an empty text still
    // wins over the row.
    if (const std::optional<QString> kept = keyring().read(companySecretKey(ctx().c2comp, what)))
        return *kept;
    return fromRow.toString().trimmed();
}

bool makeLog(const QString& path, QString* error)
{
    MailSettings& s = mailvars();
    // The path is stored before the file is tried, so it stays set even when the file cannot be
    // made, and f421log will then try the same path.
    s.emaillogpath = path;
    if (QFileInfo::exists(path))
        return true;
    QFile f(path);
    // Opening for append creates the file but would not cut one that appeared since the check
    // above.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = QStringLiteral("The e-mail log ") + path + QStringLiteral(" cannot be made: ") + f.errorString();
        return false;
    }
    return true;
}

// A log line stays one line whatever a comment holds.
QString oneLine(QString text)
{
    // Line breaks, tabs and other control characters each become one blank, so the text keeps its
    // length; the loop works on the function's own copy.
    for (QChar& ch : text)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            ch = QLatin1Char(' ');
    return text;
}

} // namespace

QString supportNameSetting(int n) { return QStringLiteral("mail/support%1name").arg(n); }
QString supportAddressSetting(int n) { return QStringLiteral("mail/support%1address").arg(n); }

MailSettings& mailvars()
{
    static MailSettings s;
    return s;
}

// The match is exact and case-sensitive. Any text not listed gives 3, and so does the built-in
// version text.
int sslVersionNumber(const QString& sslversion)
{
    if (sslversion == QLatin1String("SSL v2"))
        return 0;
    if (sslversion == QLatin1String("SSL v23"))
        return 1;
    if (sslversion == QLatin1String("SSL v3"))
        return 2;
    if (sslversion == QLatin1String("TLS"))
        return 4;
    return 3;
}

// An empty or unknown method gives 3, the top of the range to which mailAccount clamps.
int tlsModeNumber(const QString& sslmethod)
{
    if (sslmethod == QLatin1String("No TLS"))
        return 0;
    if (sslmethod == QLatin1String("Implicit"))
        return 1;
    if (sslmethod == QLatin1String("Required"))
        return 2;
    return 3;
}

void f409sslversion()
{
    // Call this after changing sslmethod or sslversion: mailAccount reads the number in tlsmode,
    // not the text, so a changed method has no effect on the account until then.
    MailSettings& s = mailvars();
    s.sslversionno = sslVersionNumber(s.sslversion);
    s.tlsmode = tlsModeNumber(s.sslmethod);
}

void f401blvesettings()
{
    MailSettings& s = mailvars();
    s.emailserver = builtInHost();
    s.emailport = builtInPort();
    s.emailporttext = QString::number(s.emailport);
    s.emailuser = builtInUser();
    s.emailpassword = builtInPassword();
    s.sslmethod = kImplicit;
    s.sslversion = kBuiltInVersion;
    f409sslversion();
}

void f403setupemail()
{
    // Unlike f401blvesettings, this leaves emailporttext, sslversionno and tlsmode at their former
    // values, and marks the settings as changed.
    MailSettings& s = mailvars();
    s.emailserver = builtInHost();
    s.emailport = builtInPort();
    s.emailuser = builtInUser();
    s.emailpassword = builtInPassword();
    s.sslmethod = kImplicit;
    s.sslversion = kBuiltInVersion;
    s.changed = QStringLiteral("Y");
}

void f405rdemail()
{
    mailvars().foundflag =
        dm().ibquorin.scalar(QStringLiteral("select count(*) from qvemail where e3comp = ?"), {ctx().c2comp}).toInt() > 0
            ? QStringLiteral("Y")
            : QStringLiteral("N");
}

void f402clientesettings()
{
    MailSettings& s = mailvars();
    s.changed = QStringLiteral("N");
    s.foundflag = QStringLiteral("N");
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select e3server, e3username, e3password, e3sslmethod, e3sslversion, e3port, "
                                                    "e3token, e3smsuser from qvemail where e3comp = ?"),
                                     {ctx().c2comp});
    // Without a row foundflag stays "N", while f403setupemail turns changed to "Y"; the two flags
    // together tell a prefilled account from a stored one.
    if (!q.next()) {
        f403setupemail();
        return;
    }
    s.foundflag = QStringLiteral("Y");
    s.emailserver = q.value(0).toString().trimmed();
    s.emailuser = q.value(1).toString().trimmed();
    s.emailpassword = companySecret(QStringLiteral("mail"), q.value(2));
    s.sslmethod = q.value(3).toString().trimmed();
    s.sslversion = q.value(4).toString().trimmed();
    // A null port reads as 0 here, whereas readCompanyMailRow keeps it apart as an empty text.
    s.emailport = q.value(5).toInt();
    s.smstoken = companySecret(QStringLiteral("smstoken"), q.value(6));
    s.smsuser = q.value(7).toString().trimmed();
}

void f400rdesettings()
{
    MailSettings& s = mailvars();
    // Only the exact value "N" selects the company's account; any other value, an empty one
    // included, selects the built-in one.
    if (ctx().q1flag8 == QLatin1String("N"))
        f402clientesettings();
    else
        f401blvesettings();
    // The built-in path never touches these two fields, so without clearing them the values of a
    // company handled earlier would remain in the shared settings.
    s.smsuser.clear();
    s.smstoken.clear();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select e3smsuser, e3token from qvemail where e3comp = ?"), {ctx().c2comp});
    // The keyring is asked for the token only when the company has a row; with no row both fields
    // stay empty.
    if (q.next()) {
        s.smsuser = q.value(0).toString().trimmed();
        s.smstoken = companySecret(QStringLiteral("smstoken"), q.value(1));
    }
}

bool f420openlogfile(QString* error) { return makeLog(joinPath(progFolder(), QStringLiteral("emaillog.txt")), error); }

bool f422openblvlogfolder(QString* error)
{
    // This call comes first because the path is then built from the Context's logfolder.
    b59logfolder();
    return makeLog(joinPath(ctx().logfolder, QStringLiteral("emaillog.txt")), error);
}

QString mailLogLine(const QString& date, const QString& time, const QString& comp, const MailSettings& s)
{
    // The first comment is always added, even when empty, while the other three are skipped when
    // empty: comments "ok", "", "late" and "" end the line with "ok late".
    QString line = date + QLatin1Char(' ') + time + QLatin1Char(' ') + comp + QLatin1Char(' ') + s.emailsubject
                   + QStringLiteral(" Sent to ") + s.emailto + QLatin1Char(' ') + s.emailcomment1;
    for (const QString* c : {&s.emailcomment2, &s.emailcomment3, &s.emailcomment4})
        if (!c->isEmpty())
            line += QLatin1Char(' ') + *c;
    return oneLine(line);
}

bool f421log(QString* error)
{
    MailSettings& s = mailvars();
    const QDateTime now = QDateTime::currentDateTime();
    const QString line = mailLogLine(now.date().toString(QStringLiteral("dd/MM/yyyy")), now.time().toString(QStringLiteral("hh:mm:ss")),
                                     ctx().c2comp, s);
    QFile f(s.emaillogpath);
    // emaillogpath is empty until f420openlogfile or f422openblvlogfolder has run, so one of them
    // must come before this.
    if (s.emaillogpath.isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = QStringLiteral("The e-mail log ") + s.emaillogpath + QStringLiteral(" cannot be written: ") + f.errorString();
        return false;
    }
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    // QFile buffers its writes, so a full disk may show only at the flush; both results are
    // checked before the line counts as written.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        if (error)
            *error = QStringLiteral("The e-mail log ") + s.emaillogpath + QStringLiteral(" cannot be written: ") + f.errorString();
        return false;
    }
    return true;
}

bool f425setupemail(MailMessage& m, QString* error)
{
    MailSettings& s = mailvars();
    // The log is opened before anything else, so on failure neither the message nor emailok is
    // touched.
    if (!f420openlogfile(error))
        return false;
    s.emailok = QStringLiteral("Y");
    m = MailMessage();
    m.from = s.emailfrom;
    m.to = {s.emailto};
    m.readReceiptTo = ctx().compemail.trimmed();
    return true;
}

void h200emailguys()
{
    MailSettings& s = mailvars();
    // 101 entries make indexes 1 to 100 usable without an offset, and the fresh lists drop
    // whatever an earlier call left.
    s.guynames = QStringList(101, QString());
    s.guyaddresses = QStringList(101, QString());
    for (int n = 1; n <= 10; ++n) {
        s.guynames[n] = setting(supportNameSetting(n)).toString().trimmed();
        s.guyaddresses[n] = setting(supportAddressSetting(n)).toString().trimmed();
    }
    const Context& c = ctx();
    // The ten support entries keep their places even when their settings are blank, so the
    // operator is always entry 11 and the count starts there.
    s.guycount = 11;
    s.guynames[11] = QStringLiteral("Operator");
    s.guyaddresses[11] = c.compemail.trimmed();
    // Optional entries close up: with only a manager address, the manager is entry 12 and guycount
    // is 12; with both, the accountant is 12 and the manager 13.
    if (!c.q1aemail.trimmed().isEmpty()) {
        ++s.guycount;
        s.guynames[s.guycount] = QStringLiteral("Accountant");
        s.guyaddresses[s.guycount] = c.q1aemail.trimmed();
    }
    if (!c.q1memail.trimmed().isEmpty()) {
        ++s.guycount;
        s.guynames[s.guycount] = QStringLiteral("Manager");
        s.guyaddresses[s.guycount] = c.q1memail.trimmed();
    }
}

bool builtInMailReady(QString* why)
{
    // All gaps are gathered first so that one message can name them together. The port is not
    // checked because builtInPort always falls back to a usable number.
    QStringList missing;
    if (builtInHost().isEmpty())
        missing << QStringLiteral("the mail server");
    if (builtInUser().isEmpty())
        missing << QStringLiteral("the mailbox");
    if (builtInPassword().isEmpty())
        missing << QStringLiteral("the mailbox's password");
    if (missing.isEmpty())
        return true;
    if (why)
        *why = QStringLiteral("The e-mail account is not set up (") + missing.join(QStringLiteral(", "))
               + QStringLiteral(" missing): no e-mail can be sent.");
    return false;
}

MailAccount mailAccount()
{
    const MailSettings& s = mailvars();
    MailAccount a;
    a.host = s.emailserver;
    a.port = s.emailport;
    a.user = s.emailuser;
    a.password = s.emailpassword;
    // The clamp keeps the cast within 0 to 3 whatever number tlsmode holds.
    a.tls = MailTls(std::clamp(s.tlsmode, 0, 3));
    a.caFile = setting(kMailCaFileSetting).toString().trimmed();
    return a;
}

MailAccount builtInMailAccount(int tlsmode)
{
    // Reads the settings and keyring directly, so it neither depends on nor changes the account
    // currently in mailvars.
    MailAccount a;
    a.host = builtInHost();
    a.port = builtInPort();
    a.user = builtInUser();
    a.password = builtInPassword();
    a.tls = MailTls(std::clamp(tlsmode, 0, 3));
    a.caFile = setting(kMailCaFileSetting).toString().trimmed();
    return a;
}

QString builtInMailbox() { return builtInUser(); }

bool readCompanyMailRow(CompanyMailRow& row)
{
    row = CompanyMailRow();
    const QString comp = ctx().c2comp;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select e3server, e3username, e3sslmethod, e3sslversion, e3port, e3smsuser, "
                                                    "e3password, e3token from qvemail where e3comp = ?"),
                                     {comp});
    const bool found = q.next();
    if (found) {
        row.server = q.value(0).toString().trimmed();
        row.user = q.value(1).toString().trimmed();
        row.sslmethod = q.value(2).toString().trimmed();
        row.sslversion = q.value(3).toString().trimmed();
        row.port = q.value(4).isNull() ? QString() : QString::number(q.value(4).toInt());
        row.smsuser = q.value(5).toString().trimmed();
        row.passwordKept = !q.value(6).toString().trimmed().isEmpty();
        row.tokenKept = !q.value(7).toString().trimmed().isEmpty();
    }
    // The keyring is checked even when no row was found, so passwordKept or tokenKept can be true
    // although the function returns false. Only the fact that a secret exists is passed on, not
    // its text.
    row.passwordKept = row.passwordKept || keyring().read(companySecretKey(comp, QStringLiteral("mail"))).has_value();
    row.tokenKept = row.tokenKept || keyring().read(companySecretKey(comp, QStringLiteral("smstoken"))).has_value();
    return found;
}

} // namespace qv
