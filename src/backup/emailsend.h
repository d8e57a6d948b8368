#pragma once
// The e-mail screen's message and send: the entry checks, the recipient, the confirmation text,
// the HTML body by mode and attachment type, the message (To, CC, Reply-To, read receipt, one
// attachment), its transmission through the built-in account with its send-log line, the size
// limit of an e-mailed backup, and the screen's Update of the company's mail and SMS settings and
// contact details.
//
// The mail password and the SMS token are kept in the keyring (companySecretKey(comp, "mail") and
// "smstoken"); the QVEMAIL row keeps neither. An empty password or token box keeps the stored one.
#include "platform/mail.h"

#include <QString>
#include <optional>

namespace qv {

// What the screen holds when the send button is pressed.
struct EmailForm {
    int mode = 0;
    QString fromAddress;        // the originating address box
    QString contact, cell;      // the contact details panel's boxes
    QString subject, originator, message;
    bool contactPanelOpen = false;
    bool fileChosen = false;
    bool addAttachment = false; // mode 8: "Add an Attachment" is "Yes"
    QString attachType = QStringLiteral("Backup");   // "Backup", "PDF", "CSV"
    QString filePath;           // the file name box
    QString folderBox;
    QString recipientName;      // the recipient combo's text
    QString recipientAddress;   // the recipient address box
    bool ccYes = false;         // "Send CC Email"
};

// The first entry check that fails: its message, the box that takes the focus, and whether the
// contact details panel is toggled.
struct EntryRefusal {
    QString text;
    QString focus;
    bool togglePanel = false;
};
std::optional<EntryRefusal> emailEntryCheck(const EmailForm& f);
// Takes the form's values into the message variables (c2email, c2contact, c2cell, emailfrom,
// emailsubject, emailoriginator and the comments).
void takeEmailForm(const EmailForm& f);

struct Recipient {
    QString to, name;
    bool staff = false;          // entries 2 to 10: the maker's support staff
};
// The recipient of the combo's text: looked up from entry 2 (never when it is entry 1's name).
Recipient findRecipient(const QString& comboText, const QString& addressBox, const QString& currentName);

// The Yes/No question before the send; `sizeText` is " is <n> mb" (mode 8 with a file, mode 9).
QString emailConfirmationText(const EmailForm& f, const Recipient& r, const QString& sizeText);
// The message's HTML text.
QString emailBody(const EmailForm& f, const QString& toname);
// The whole message; the attachment is `attachPath` (empty: none).
MailMessage emailScreenMessage(const EmailForm& f, const Recipient& r, const QString& attachPath);

// Transmits through the built-in account (TLS use `tlsmode`), says "Email Sent" (mode 9 "Backup
// Sent to <name>") and appends the log line (mode 9 in the company's log folder); a failure is
// "Error Sending Email" and the error. A log line that cannot be written after the message went is
// reported as such, never as a failed send. True when the message went.
bool transmitEmail(const MailMessage& m, int mode, int tlsmode, const QString& toname);

// 20 megabytes: the largest backup that is e-mailed.
bool backupSendable(const QString& path);
inline constexpr qint64 kLargestMailedBackup = 20LL * 1024 * 1024;

// The screen's Update.
struct EmailSettingsForm {
    int mode = 0;
    QString ourEmail, contact, cell;
    QString server, user, password, sslmethod, sslversion, port;
    QString smsuser, smstoken;
};
enum class EmailSave { Written, Refused, Failed, Locked };
// Checks everything first (port 1 to 65535 in modes 1 and 3; an address over 45, a server or
// user name over 35 characters refused), then writes QVCOMPANY, QVEMAIL and QVPARAM in one
// transaction and commits; a failure says so and writes nothing.
EmailSave saveEmailSettings(const EmailSettingsForm& f);

} // namespace qv
