#pragma once
// Outgoing e-mail: a message (one HTML part and file attachments, as multipart/related) built here
// and handed to libcurl's SMTP client, one connection per message.
//
// Safety: no CR, LF or other control character reaches a header (such a message is refused before
// anything is sent); every address is one plain address; an attachment is named by its file name
// alone. The connection is TLS 1.2 or later with the server's certificate and host name verified;
// with a login the TLS is never optional ("No TLS" is refused, STARTTLS is required). The password
// never appears in a result, an error text or the kept server reply.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

struct MailAttachment {
    QString path;                                  // the file sent; the part is named by its file name
    QByteArray contentType = "application/pdf";
    QByteArray contentId;                          // empty: none
};

struct MailMessage {
    QString from;
    QStringList to;
    QStringList replyTo;
    QString readReceiptTo;                         // Disposition-Notification-To (empty: none)
    QStringList cc;
    QString subject;
    QString html;                                  // the body, HTML as given (callers escape their texts)
    std::vector<MailAttachment> attachments;
};

// How the connection is secured (the QVEMAIL method texts "No TLS", "Implicit", "Required",
// "Explicit" give 0 to 3).
enum class MailTls { None = 0, Implicit = 1, StartTlsRequired = 2, StartTlsOffered = 3 };

struct MailAccount {
    QString host;
    int port = 465;
    QString user;                                  // empty: no login
    QString password;
    MailTls tls = MailTls::Implicit;
    QString caFile;                                // the authorities trusted instead of the system's (PEM)
    int connectTimeoutMs = 30000;
    int totalTimeoutMs = 180000;
};

struct MailResult {
    bool sent = false;
    QString error;                                 // for the operator; never holds the password
    QString serverReply;                           // the server's last answer ("535 5.7.8 ...")
};

// True for one plain address: local part, "@", a domain with a "." after the "@"; no blanks,
// commas, semicolons, angle brackets, quotes or control characters; at most 254 characters.
bool isSingleMailAddress(const QString& address);

// The message as sent (headers and MIME body, CRLF line ends). False, with the reason, when a
// header would carry a control character, an address is not a single address, there is no
// recipient, or an attachment cannot be read. `boundary` and `date` fixed make the text repeatable.
bool buildMailMessage(const MailMessage& m, QByteArray& out, QString* error, const QDateTime& date,
                      const QByteArray& boundary);

// Builds and sends; nothing is sent when the message or the account is refused.
MailResult sendMail(const MailAccount& account, const MailMessage& m);

} // namespace qv
