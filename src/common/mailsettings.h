#pragma once
// The e-mail settings in force for every e-mail the program sends: the built-in mailbox account or
// the company's own (QVEMAIL), the TLS numbers worked out from the method and version texts, the
// recipient list offered for mail to the support staff, and the send log "emaillog.txt".
//
// The built-in account is configuration, not code: its host, mailbox, payslip sender address and
// the support staff entries are settings of quorin.ini (keys below), its password is in the keyring
// under kBuiltInMailKey. A company's mail password and SMS token are read from the keyring
// (companySecretKey(comp, "mail") / "smstoken") and only when none is kept there from the row.
// Nothing here writes a password or token to a log, a dialog or a file.
//
// Whatever the version text says, every connection is TLS 1.2 or later with the server verified
// (platform/mail.h); `sslversionno` is kept for the screens that show it.
#include "platform/mail.h"

#include <QString>
#include <QStringList>

namespace qv {

// quorin.ini keys of the built-in account.
inline const QString kMailHostSetting = QStringLiteral("mail/host");
inline const QString kMailUserSetting = QStringLiteral("mail/user");
inline const QString kMailPortSetting = QStringLiteral("mail/port");       // 465 when not set
inline const QString kMailPayslipSenderSetting = QStringLiteral("mail/payslipsender");
inline const QString kMailCaFileSetting = QStringLiteral("mail/cafile");   // trusted authorities (PEM); empty: the system's
// The support staff entries 1 to 10: "mail/support<n>name" and "mail/support<n>address".
QString supportNameSetting(int n);
QString supportAddressSetting(int n);
// The maker's support address (copied on the e-mail screen's messages) and the fixed mailbox of the
// report e-mail (its sender and recipient).
inline const QString kMailSupportSetting = QStringLiteral("mail/supportaddress");
inline const QString kMailReportSetting = QStringLiteral("mail/reportaddress");
// The keyring key of the built-in mailbox's password.
inline const QString kBuiltInMailKey = QStringLiteral("builtin/mail");

struct MailSettings {
    QString emailserver;
    int emailport = 0;
    QString emailporttext;
    QString emailuser;
    QString emailpassword;
    QString sslmethod, sslversion;
    int sslversionno = 3;
    int tlsmode = 1;
    QString smsuser, smstoken;
    QString changed = QStringLiteral("N");
    QString foundflag = QStringLiteral("N");
    // The message being sent and its log.
    QString emaillogpath;
    QString emailfrom, emailto, emailtoname, emailsubject;
    QString emailoriginator;   // the sender's name last typed on the e-mail screen (closing line)
    QString emailcomment1, emailcomment2, emailcomment3, emailcomment4;
    QString emailok = QStringLiteral("N");
    // The recipient list: entries 1 to 100 (index 0 unused), `guycount` filled.
    QStringList guynames, guyaddresses;
    int guycount = 0;
};

// The program-wide settings in force.
MailSettings& mailvars();

void f400rdesettings();       // built-in when q1flag8 is "Y", else the company's; then the SMS user and token
void f401blvesettings();      // the built-in account, then f409sslversion
void f402clientesettings();   // the company's QVEMAIL row, or f403setupemail when it has none
void f403setupemail();        // the built-in account without the port text and numbers; changed "Y"
void f405rdemail();           // foundflag: does the company have a QVEMAIL row
void f409sslversion();        // sslversionno and tlsmode from the two texts
// The log in the program folder / in the company's log folder: made when missing, its path kept.
// False (with the reason) when the file cannot be made.
bool f420openlogfile(QString* error = nullptr);
bool f422openblvlogfolder(QString* error = nullptr);
// Appends the line of the message just sent, stamped with the time of writing. False (with the
// reason) when the line could not be written.
bool f421log(QString* error = nullptr);
// A message addressed from `emailfrom` to `emailto` with its read receipt to the company address;
// opens the program folder's log (false when it cannot be made).
bool f425setupemail(MailMessage& m, QString* error = nullptr);
void h200emailguys();

// The log line of f421log for a stamp (pure).
QString mailLogLine(const QString& date, const QString& time, const QString& comp, const MailSettings& s);
// The numbers of f409sslversion (pure).
int sslVersionNumber(const QString& sslversion);
int tlsModeNumber(const QString& sslmethod);

// True when the built-in account is configured (host, mailbox and its password in the keyring);
// otherwise `why` says what is missing.
bool builtInMailReady(QString* why = nullptr);
// The account of the settings in force, for sendMail.
MailAccount mailAccount();
// The built-in account (host, port, mailbox and its password) with the TLS use `tlsmode`.
MailAccount builtInMailAccount(int tlsmode);
// The built-in mailbox (for a comparison; never shown).
QString builtInMailbox();
// The company's own QVEMAIL row as it stands, never the built-in values: false when there is none.
// The password and the token are not read.
struct CompanyMailRow {
    QString server, user, sslmethod, sslversion, smsuser;
    QString port;              // "" when not set
    bool passwordKept = false, tokenKept = false;
};
bool readCompanyMailRow(CompanyMailRow& row);

} // namespace qv
