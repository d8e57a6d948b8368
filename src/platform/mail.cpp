// Outgoing e-mail: the message text and libcurl's SMTP client.
#include "platform/mail.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <curl/curl.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

namespace qv {

namespace {

void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool hasControl(const QString& s)
{
    // The category test adds the control characters above 0x7f. A line break let through here
    // could start a new header line in the message.
    for (const QChar ch : s)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f || ch.category() == QChar::Other_Control)
            return true;
    return false;
}

bool printableAscii(const QString& s)
{
    for (const QChar ch : s)
        if (ch.unicode() < 0x20 || ch.unicode() > 0x7e)
            return false;
    return true;
}

// Base64 in lines of 76 characters, each ended by CRLF.
QByteArray base64Lines(const QByteArray& data)
{
    // 100 bytes become 136 characters, in lines of 76 and 60. The reserve is then 136 + 2 + 2 =
    // 140, just what the two line ends need.
    const QByteArray b = data.toBase64();
    QByteArray out;
    out.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76) {
        out += b.mid(i, 76);
        out += "\r\n";
    }
    return out;
}

// A header text: as it is when plain ASCII, else as UTF-8 encoded words folded onto new lines.
QByteArray headerText(const QString& s)
{
    if (printableAscii(s))
        return s.toLatin1();
    QByteArray out;
    const QByteArray utf8 = s.toUtf8();
    // 45 bytes give 60 base64 characters: each encoded word stays within 75 characters.
    qsizetype i = 0;
    while (i < utf8.size()) {
        qsizetype n = std::min<qsizetype>(45, utf8.size() - i);
        // A byte of the form 10xxxxxx continues a character, so the cut moves back until the next
        // word would begin with a first byte. With 30 two-byte letters, byte 45 is such a byte:
        // the first word takes 44 bytes and the second the other 16.
        while (n > 1 && i + n < utf8.size() && (uchar(utf8[i + n]) & 0xC0) == 0x80)
            --n;   // never split a character
        // The blank after the line break marks a continued header; mail readers drop it between
        // two encoded words.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + utf8.mid(i, n).toBase64() + "?=";
        i += n;
    }
    return out;
}

bool addressList(const QStringList& list, QByteArray& out, QString* error)
{
    QByteArrayList parts;
    // The result is set only after every address has passed. An empty list succeeds with an empty
    // result, which lets the caller leave the header out.
    for (const QString& a : list) {
        if (!isSingleMailAddress(a)) {
            // Control characters are shown as "?" so that the refused address cannot break up the
            // error text.
            if (error)
                *error = QStringLiteral("\"%1\" is not a single e-mail address")
                             .arg(QString(a).replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")), QStringLiteral("?")));
            return false;
        }
        parts << a.toLatin1();
    }
    out = parts.join(", ");
    return true;
}

bool tokenChars(const QByteArray& s, const char* extra)
{
    if (s.isEmpty())
        return false;
    // The cast matters: isalnum is undefined for negative values, which a plain char above 0x7f
    // can have.
    for (const char ch : s)
        if (!(std::isalnum(uchar(ch)) || std::strchr(extra, ch)))
            return false;
    return true;
}

// The data is only pointed to, so the message must outlive the transfer; `at` is the offset of the
// next byte to send.
struct Upload {
    const QByteArray* data;
    qsizetype at = 0;
};

size_t readUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* u = static_cast<Upload*>(user);
    // Hands out what fits or what is left. 100 bytes with room for 64 go as 64, then 36, then 0,
    // which tells curl that the data has ended.
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), u->data->size() - u->at);
    std::memcpy(buffer, u->data->constData() + u->at, size_t(n));
    u->at += n;
    return size_t(n);
}

// The server's answers only (what the client sends, the login among it, is never kept).
int keepReply(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    const QByteArray lines(data, qsizetype(size));
    // Each line that is not empty replaces the one before, so the last line of the server's last
    // reply is what remains.
    for (const QByteArray& line : lines.split('\n')) {
        const QByteArray t = line.trimmed();
        if (!t.isEmpty())
            *static_cast<QString*>(user) = QString::fromUtf8(t);
    }
    return 0;
}

} // namespace

bool isSingleMailAddress(const QString& address)
{
    if (address.isEmpty() || address.size() > 254 || !printableAscii(address))
        return false;
    // These characters could join a second address to the first or close the angle brackets that
    // sendMail puts around it.
    static const QString forbidden = QStringLiteral(" ,;<>\"()[]\\:");
    for (const QChar ch : address)
        if (forbidden.contains(ch))
            return false;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // Refuses an address with no @ or with nothing before it, and one with a second @.
    if (at <= 0 || address.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    const QString domain = address.mid(at + 1);
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    return dot > 0 && !domain.endsWith(QLatin1Char('.')) && !domain.contains(QStringLiteral(".."));
}

bool buildMailMessage(const MailMessage& m, QByteArray& out, QString* error, const QDateTime& date,
                      const QByteArray& boundary)
{
    auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Cleared first and filled only at the very end, so after a refusal the caller holds no
    // half-built message.
    out.clear();
    if (!isSingleMailAddress(m.from))
        return refuse(QStringLiteral("The sender's e-mail address is not a single e-mail address"));
    if (m.to.isEmpty())
        return refuse(QStringLiteral("The e-mail has no recipient"));
    if (hasControl(m.subject))
        return refuse(QStringLiteral("The e-mail subject holds a line break or another control character"));
    if (!m.readReceiptTo.isEmpty() && !isSingleMailAddress(m.readReceiptTo))
        return refuse(QStringLiteral("The read-receipt address is not a single e-mail address"));
    QByteArray to, cc, replyTo;
    // addressList has already set the error, and the first bad list ends the check.
    if (!addressList(m.to, to, error) || !addressList(m.cc, cc, error) || !addressList(m.replyTo, replyTo, error))
        return false;

    // The addresses put in below have passed as printable ASCII, so toLatin1 loses nothing.
    QByteArray msg;
    msg += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    msg += "From: " + m.from.toLatin1() + "\r\n";
    msg += "To: " + to + "\r\n";
    if (!cc.isEmpty())
        msg += "Cc: " + cc + "\r\n";
    if (!replyTo.isEmpty())
        msg += "Reply-To: " + replyTo + "\r\n";
    if (!m.readReceiptTo.isEmpty())
        msg += "Disposition-Notification-To: " + m.readReceiptTo.toLatin1() + "\r\n";
    msg += "Subject: " + headerText(m.subject) + "\r\n";
    // The identifier is the boundary at the sender's domain, so the caller must pass a new
    // boundary for each message.
    msg += "Message-ID: <" + boundary + "@" + m.from.mid(m.from.indexOf(QLatin1Char('@')) + 1).toLatin1() + ">\r\n";
    msg += "MIME-Version: 1.0\r\n";
    // In a related message the first part is the main one, so the HTML goes first; it can refer to
    // the later parts by their content ids.
    msg += "Content-Type: multipart/related; type=\"text/html\"; boundary=\"" + boundary + "\"\r\n";
    msg += "\r\n";
    msg += "--" + boundary + "\r\n";
    msg += "Content-Type: text/html; charset=UTF-8\r\n";
    msg += "Content-Transfer-Encoding: base64\r\n\r\n";
    msg += base64Lines(m.html.toUtf8());
    for (const MailAttachment& a : m.attachments) {
        // The type goes into the header unquoted: "image/png" passes, but a blank or semicolon,
        // which could add a parameter, does not.
        if (!tokenChars(a.contentType, "/.+-_"))
            return refuse(QStringLiteral("An attachment's content type is not valid"));
        if (!a.contentId.isEmpty() && !tokenChars(a.contentId, ".-_@$"))
            return refuse(QStringLiteral("An attachment's content id is not valid"));
        const QString name = QFileInfo(a.path).fileName();
        QFile f(a.path);
        if (name.isEmpty() || !f.open(QIODevice::ReadOnly))
            return refuse(QStringLiteral("The attachment %1 cannot be read").arg(name));
        const QByteArray data = f.readAll();
        QByteArray nameParam;
        // A quote or backslash would upset the quoted form, so such names take the encoded form,
        // as names outside ASCII do. "report.pdf" stays as it is in quotes; "é.pdf" becomes
        // filename*=UTF-8''%C3%A9.pdf.
        if (printableAscii(name) && !name.contains(QLatin1Char('"')) && !name.contains(QLatin1Char('\\')))
            nameParam = "filename=\"" + name.toLatin1() + "\"";
        else if (!hasControl(name))
            nameParam = "filename*=UTF-8''" + name.toUtf8().toPercentEncoding();
        else
            return refuse(QStringLiteral("An attachment's file name holds a control character"));
        msg += "--" + boundary + "\r\n";
        msg += "Content-Type: " + a.contentType + "\r\n";
        msg += "Content-Transfer-Encoding: base64\r\n";
        if (!a.contentId.isEmpty())
            msg += "Content-ID: <" + a.contentId + ">\r\n";
        msg += "Content-Disposition: attachment; " + nameParam + "\r\n\r\n";
        msg += base64Lines(data);
    }
    // The two dashes at the end close the message; without them a reader may take it as cut short.
    msg += "--" + boundary + "--\r\n";
    out = msg;
    return true;
}

MailResult sendMail(const MailAccount& account, const MailMessage& m)
{
    MailResult r;
    // The settings are checked and the message is built before curl is started, so a mistake in
    // either opens no connection. A login without TLS is refused first, as it would send the
    // password in the clear.
    if (!account.user.isEmpty() && account.tls == MailTls::None) {
        r.error = QStringLiteral("The mail account logs in without TLS: choose Implicit, Required or Explicit TLS");
        return r;
    }
    // The host is placed in a URL, where a slash would start the path and an @ would turn the text
    // before it into a user name.
    if (account.host.isEmpty() || hasControl(account.host) || account.host.contains(QLatin1Char('/'))
        || account.host.contains(QLatin1Char('@')) || account.port <= 0 || account.port > 65535) {
        r.error = QStringLiteral("The mail server or its port is not valid");
        return r;
    }
    QByteArray body;
    // Base64 has no underscore, so the boundary cannot turn up inside an encoded part.
    const QByteArray boundary = "=_qv" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    if (!buildMailMessage(m, body, &r.error, QDateTime::currentDateTime(), boundary))
        return r;

    initCurl();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = QStringLiteral("The mail client could not be started");
        return r;
    }
    const bool implicit = account.tls == MailTls::Implicit;
    QString host = account.host;
    // An IPv6 address needs brackets, or its colons would run into the port; one that has them
    // already is left alone.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    // With smtps the connection is encrypted from its first byte; with smtp it starts plain and
    // may be upgraded.
    const QByteArray url = (implicit ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://")) + host.toUtf8() + ':'
                           + QByteArray::number(account.port);
    const QByteArray from = '<' + m.from.toLatin1() + '>';
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray caFile = account.caFile.toLocal8Bit();
    curl_slist* rcpt = nullptr;
    // The server delivers to this list, not to the message headers, so the Cc addresses have to be
    // in it too.
    for (const QString& a : m.to + m.cc)
        rcpt = curl_slist_append(rcpt, QByteArray('<' + a.toLatin1() + '>').constData());
    Upload upload{&body};
    char errbuf[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // With ALL the transfer fails unless TLS is in place; with TRY it goes on without. TLS that is
    // merely offered therefore becomes a must as soon as there is a login, and stays optional for
    // mail sent without one.
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     long(implicit || account.tls == MailTls::StartTlsRequired
                                  || (account.tls == MailTls::StartTlsOffered && !account.user.isEmpty())
                              ? CURLUSESSL_ALL
                          : account.tls == MailTls::StartTlsOffered ? CURLUSESSL_TRY
                                                                    : CURLUSESSL_NONE));
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    // Marks the transfer as one that sends data, which makes curl's SMTP client deliver a message
    // read through readUpload.
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(account.connectTimeoutMs));
    if (account.totalTimeoutMs > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(account.totalTimeoutMs));
    // curl keeps the pointer and writes to the buffer during the transfer, so the buffer must
    // outlive the handle.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, keepReply);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &r.serverReply);
    // curl calls keepReply only in verbose mode; with that function set, nothing goes to the
    // standard error output.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    const CURLcode rc = curl_easy_perform(curl);
    // curl does not copy the recipient list, so it can be freed only once the transfer is over.
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);
    if (rc == CURLE_OK) {
        r.sent = true;
        return r;
    }
    // Some errors leave the buffer empty; curl's general text for the code then stands in.
    QString why = QString::fromUtf8(errbuf).trimmed();
    if (why.isEmpty())
        why = QString::fromUtf8(curl_easy_strerror(rc));
    // The reason and the last reply may be shown, and a server could echo what it was sent, so the
    // password is masked in both. The test for an empty password is needed because replacing an
    // empty text would put asterisks between all the characters.
    if (!password.isEmpty())
        why.replace(account.password, QStringLiteral("*****"));
    if (!account.password.isEmpty())
        r.serverReply.replace(account.password, QStringLiteral("*****"));
    r.error = QStringLiteral("The e-mail was not sent: ") + why;
    return r;
}

} // namespace qv
