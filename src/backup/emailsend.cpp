// The e-mail screen's message, send and settings.
#include "backup/emailsend.h"

#include "common/context.h"
#include "common/mailsettings.h"
#include "common/passwords.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/keyring.h"
#include "platform/settings.h"

#include <QFileInfo>

namespace qv {

namespace {

const QString kBr2 = QStringLiteral("<br /><br />");

QString noBlanks(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

// Empty when the setting is blank; emailScreenMessage then leaves support out of both To and Cc.
QString supportAddress() { return setting(kMailSupportSetting).toString().trimmed(); }

// Only mode 8 can go without a file; emailBody applies the same condition.
bool wantsFile(const EmailForm& f) { return f.mode != 8 || f.addAttachment; }

} // namespace

// Copies the form into the shared context and mail settings, from which emailConfirmationText,
// emailBody and emailScreenMessage read the contact, cell, sender, subject and message; it has to
// run before them or they use the previous values. The sender is kept whole in emailfrom, but only
// its first 25 characters go to c2email.
void takeEmailForm(const EmailForm& f)
{
    Context& c = ctx();
    MailSettings& s = mailvars();
    c.c2email = f.fromAddress.left(25);
    s.emailfrom = f.fromAddress.trimmed();
    c.c2contact = f.contact.left(30);
    c.c2cell = f.cell.left(12);
    s.emailsubject = f.subject.left(80);
    s.emailoriginator = f.originator.left(25);
    s.emailcomment1 = f.message;
    s.emailcomment2.clear();
    s.emailcomment4.clear();
    // Only the blank character is removed here; line breaks and tabs stay.
    s.emailcomment3 = noBlanks(f.message);
}

// Returns the first refusal in the order of the tests, or nullopt when the form may be sent. The
// address, contact and cell are tested after the same cut that takeEmailForm makes, so what passes
// here is not blank once stored: an address typed after 25 blanks counts as missing.
std::optional<EntryRefusal> emailEntryCheck(const EmailForm& f)
{
    if (f.subject.trimmed().isEmpty())
        return EntryRefusal{QStringLiteral("Please enter an email subject description"), QStringLiteral("edtsubject")};
    if (f.originator.trimmed().isEmpty())
        return EntryRefusal{QStringLiteral("Please enter your Name as the Originator of this Email"), QStringLiteral("edtorigin")};
    if (f.fromAddress.left(25).trimmed().isEmpty())
        return EntryRefusal{QStringLiteral("Please enter your Email address"), QStringLiteral("edtfrom"), true};
    if (f.contact.left(30).trimmed().isEmpty())
        return EntryRefusal{QStringLiteral("Please enter your Contact Person"), QStringLiteral("edtcontact"), true};
    // The message is compulsory in modes 3, 8 and 9 only. One made up of blanks counts as empty,
    // whereas a line break alone is enough to pass.
    if ((f.mode == 3 || f.mode == 8 || f.mode == 9) && noBlanks(f.message).isEmpty())
        return EntryRefusal{f.mode == 3 ? QStringLiteral("Please let us know why you are sending us this Backup")
                                        : QStringLiteral("Please Enter a Comment for the EMail"),
                            QStringLiteral("memmessage")};
    // At least ten characters must remain of the first twelve after trimming: "082555123" (9) is
    // refused, "0825551234" (10) passes. Blanks between the digits count towards the length.
    if (f.cell.left(12).trimmed().size() <= 9)
        return EntryRefusal{QStringLiteral("Please enter a valid Cell Phone Number"), QStringLiteral("edtcell"), true};
    if (wantsFile(f) && !f.fileChosen)
        return EntryRefusal{QStringLiteral("Please Double Click on the File to Send in the Right Hand Grid"), QStringLiteral("lstfolders")};
    return std::nullopt;
}

// Starts from the address box and the current name and replaces them only when the combo's text
// matches a list entry from index 2 on. Without a match the starting values are returned with
// staff false.
Recipient findRecipient(const QString& comboText, const QString& addressBox, const QString& currentName)
{
    const MailSettings& s = mailvars();
    Recipient r{addressBox, currentName, false};
    const QString name = comboText.trimmed();
    // Entry 1 stands for the address in the box, so it returns before the loop, even if a later
    // entry bears the same name.
    if (s.guycount >= 1 && s.guynames.size() > 1 && name == s.guynames[1])
        return r;
    // Bounded by both guycount and the list's real size, as the two are kept separately; the first
    // of several equal names wins.
    for (int i = 2; i <= s.guycount && i < s.guynames.size(); ++i) {
        if (s.guynames[i] == name) {
            r.name = name;
            // A name without a matching address gives an empty recipient, not the one in the box.
            r.to = i < s.guyaddresses.size() ? s.guyaddresses[i] : QString();
            // True for entries 2 to 10 and false from 11 on; emailScreenMessage uses it to add the
            // support address.
            r.staff = i < 11;
            break;
        }
    }
    return r;
}

// The contact and cell come from the context and not from the form, so the operator confirms the
// values as takeEmailForm cut and stored them.
QString emailConfirmationText(const EmailForm& f, const Recipient& r, const QString& sizeText)
{
    const Context& c = ctx();
    QString t;
    // Mode 8 without an attachment and mode 9 name no file; the remaining cases show the file's
    // name without its folder.
    if (f.mode == 8 && !f.addAttachment) {
        t = QStringLiteral("Please confirm you would like to send this email to ") + r.name;
    } else if (f.mode == 9) {
        t = QStringLiteral("Please confirm that you would like to email \n\ra Backup of your Current Database  to ") + r.name +
            QLatin1Char('.');
    } else {
        t = QStringLiteral("Please confirm that you would like to email \n\r") + QFileInfo(f.filePath).fileName() +
            QStringLiteral(" to ") + r.name + QLatin1Char('.');
        if (f.mode == 8)
            t += QStringLiteral("\n\rThe File Size") + sizeText;
    }
    t += QStringLiteral("\n\rYour Contact Name is stored as ") + c.c2contact.trimmed() + QStringLiteral(" and \n\rYour Cell Number as ") +
         c.c2cell;
    return t;
}

// Builds the HTML from a greeting, a paragraph chosen by the kind of file, the operator's message
// and the closing. The contact details, message and originator are those stored by takeEmailForm;
// the file, its folder and the mode come from the form.
QString emailBody(const EmailForm& f, const QString& toname)
{
    const Context& c = ctx();
    const MailSettings& s = mailvars();
    const QString companyemail = c.compemail.trimmed();
    const QString file = QFileInfo(f.filePath).fileName();
    const bool attached = f.mode != 8 || f.addAttachment;
    // Modes 3, 6 and 7 fix the kind themselves, while mode 8 takes it from attachType: with a file
    // and "CSV" it gives the same paragraph as mode 7. In mode 9, or mode 8 without a file, it
    // stays empty and the file paragraph is left out.
    QString kind;   // the paragraph's kind
    if (f.mode == 3 || (f.mode == 8 && attached && f.attachType == QLatin1String("Backup")))
        kind = QStringLiteral("Backup");
    else if (f.mode == 6 || (f.mode == 8 && attached && f.attachType == QLatin1String("PDF")))
        kind = QStringLiteral("PDF");
    else if (f.mode == 7 || (f.mode == 8 && attached && f.attachType == QLatin1String("CSV")))
        kind = QStringLiteral("CSV");
    QString b = QStringLiteral("Dear ") + toname + QStringLiteral(",\n\r");
    const QString contactLine = kBr2 + QStringLiteral("Please contact ") + c.c2contact + QStringLiteral("on Cellphone ") + c.c2cell +
                                QStringLiteral(" if you need to ask any questions about this.");
    const QString mailLine = kBr2 + QStringLiteral(" My Email address is ") + companyemail;
    const QString copiedLine = kBr2 + QStringLiteral("This File was copied from ") + f.folderBox + QLatin1Char('.');
    const QString version = QStringLiteral(" We are currently using Version ") + c.releaseno + QStringLiteral(" of Quorin");
    if (kind == QLatin1String("Backup")) {
        b += kBr2 + QStringLiteral("Please find attached the Backup for  ") + c.c2name + QLatin1Char('.') + kBr2 +
             QStringLiteral("Our Company Code is ") + c.c2comp + QLatin1Char('.') + contactLine + mailLine + copiedLine + kBr2 +
             QStringLiteral("We are currently using Version ") + c.releaseno + QStringLiteral(" of Quorin");
    } else if (!kind.isEmpty()) {
        b += kBr2 + QStringLiteral("Please find the attached file ") + kBr2 + file + kBr2 + QStringLiteral(" Compiled in ") + kind +
             QStringLiteral(" format for ") + c.c2name + QLatin1Char('.') + contactLine + mailLine + copiedLine + version;
    }
    if (!s.emailcomment1.isEmpty())
        b += QStringLiteral("<br />") + s.emailcomment1;
    // With no file paragraph the contact line is missing too, so the address and cell number are
    // given here.
    if (f.mode == 8 && !f.addAttachment)
        b += kBr2 + QStringLiteral(" My Email address is ") + companyemail + kBr2 + QStringLiteral(" and my Cellphone number is ") + c.c2cell;
    b += kBr2 + QStringLiteral("Kind Regards") + QStringLiteral("<br />") + s.emailoriginator;
    return b;
}

// Takes the sender and subject from the shared mail settings and the rest from its arguments, so
// takeEmailForm must have run for this form.
MailMessage emailScreenMessage(const EmailForm& f, const Recipient& r, const QString& attachPath)
{
    const QString companyemail = ctx().compemail.trimmed();
    const QString support = supportAddress();
    MailMessage m;
    m.from = mailvars().emailfrom;
    m.to = {r.to};
    // Support becomes a second addressee when the recipient is one of the staff entries, except
    // for a backup.
    if (f.attachType != QLatin1String("Backup") && r.staff && !support.isEmpty())
        m.to << support;
    // Replies and the read receipt are directed to the company's address only if it passes as one
    // single address; otherwise both fields stay unset.
    if (isSingleMailAddress(companyemail)) {
        m.replyTo = {companyemail};
        m.readReceiptTo = companyemail;
    }
    // Mode 8 copies support whatever the operator chose; in other modes ccYes decides.
    if ((f.ccYes || f.mode == 8) && !support.isEmpty())
        m.cc = {support};
    m.subject = mailvars().emailsubject;
    m.html = emailBody(f, r.name);
    if (!attachPath.isEmpty())
        m.attachments.push_back({attachPath, "application/pdf", "attachment1"});
    return m;
}

// Sends the message and then writes its log line. The result tells only whether the mail went out:
// a log failure is shown but still returns true, since a caller that took it for a failed send
// could send the mail twice.
bool transmitEmail(const MailMessage& m, int mode, int tlsmode, const QString& toname)
{
    MailSettings& s = mailvars();
    QString error;
    // Opened before the send, but a failure here does not hold the mail back; it is kept in
    // logReady and reported afterwards.
    const bool logReady = mode == 9 ? f422openblvlogfolder(&error) : f420openlogfile(&error);
    s.emailok = QStringLiteral("Y");
    const MailResult sent = sendMail(builtInMailAccount(tlsmode), m);
    if (!sent.sent) {
        s.emailok = QStringLiteral("N");
        dialogs().error(QStringLiteral("Error Sending Email\n") + (sent.serverReply.isEmpty() ? sent.error : sent.error + QLatin1Char(' ') + sent.serverReply));
        return false;
    }
    dialogs().message(mode == 9 ? QStringLiteral("Backup Sent to ") + toname : QStringLiteral("Email Sent"));
    // Only the first addressee is recorded, not a support address added after it; empty when the
    // list is empty.
    s.emailto = m.to.value(0);
    // When the log did not open, f421log is not called, and error still holds what the opening
    // left there.
    if (!logReady || !f421log(&error))
        dialogs().message(QStringLiteral("The e-mail was sent, but its line in the e-mail log could not be written: ") + error);
    return true;
}

// A file of exactly the limit passes. A missing file has size 0 and passes as well, so this tells
// nothing about its existence.
bool backupSendable(const QString& path) { return QFileInfo(path).size() <= kLargestMailedBackup; }

// Stores the mail settings (modes 1 and 3) or the SMS settings (other modes). All refusals come
// before the first write; then the secret goes to the keyring, and the rows follow in one
// transaction. If the rows fail, the keyring is set back, so that the two stores do not drift
// apart.
EmailSave saveEmailSettings(const EmailSettingsForm& f)
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    // An operator who may only enquire sends mail and messages but stores no setting.
    if (c.accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquireOnly + QStringLiteral(": the settings were not saved."));
        return EmailSave::Refused;
    }
    // With p7flag89 at "N" the lock is not even asked for.
    if (c.p7flag89 != QLatin1String("N") && majorRunLocked())
        return EmailSave::Locked;
    // Its text promises that nothing was saved, so it may be used only above the keyring store.
    auto refuse = [](const QString& text) {
        dialogs().message(text + QStringLiteral(" Nothing was saved."));
        return EmailSave::Refused;
    };
    const bool mail = f.mode == 1 || f.mode == 3;
    // 45 is the room of both columns the address is split over below: 25 in c2email and 20 in
    // p7xemail.
    if (f.ourEmail.trimmed().size() > 45)
        return refuse(QStringLiteral("Our Email Address is longer than 45 characters."));
    if (f.contact.trimmed().size() > 30)
        return refuse(QStringLiteral("The Contact Person is longer than 30 characters."));
    if (f.cell.trimmed().size() > 12)
        return refuse(QStringLiteral("The Cell Number is longer than 12 characters."));
    // Stays 0 for the SMS settings, whose update does not write it.
    int port = 0;
    if (mail) {
        if (f.server.trimmed().size() > 35)
            return refuse(QStringLiteral("The Outgoing Mail Server is longer than 35 characters."));
        if (f.user.trimmed().size() > 35)
            return refuse(QStringLiteral("The User Name is longer than 35 characters."));
        bool ok = false;
        port = f.port.trimmed().toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            return refuse(QStringLiteral("The Port must be a number from 1 to 65535."));
    } else {
        if (f.smsuser.trimmed().size() > 20)
            return refuse(QStringLiteral("The SMS User Name is longer than 20 characters."));
        // Measured untrimmed, as the token is also stored exactly as typed.
        if (f.smstoken.size() > 50)
            return refuse(QStringLiteral("The SMS Token is longer than 50 characters."));
    }
    const QVariantList comp{c.c2comp};
    // An update that matches no row raises no error, so without this test the values would be lost
    // while the save reported success. A missing qvemail row is no obstacle; it is inserted below.
    if (db.scalar(QStringLiteral("select count(*) from qvcompany where c2comp = ?"), comp).toInt() == 0 ||
        db.scalar(QStringLiteral("select count(*) from qvparam where p7comp = ?"), comp).toInt() == 0)
        return refuse(QStringLiteral("The company's record is missing."));

    // The secret typed goes to the keyring; the previous one is put back when the rows fail.
    const QString key = companySecretKey(c.c2comp, mail ? QStringLiteral("mail") : QStringLiteral("smstoken"));
    QString secret = mail ? f.password : f.smstoken;
    // Read before the store below overwrites it, as the catch block needs the old value.
    const std::optional<QString> previous = keyring().read(key);
    if (secret.isEmpty() && !previous)   // one still kept in the row moves to the keyring
        secret = db.scalar(mail ? QStringLiteral("select e3password from qvemail where e3comp = ?")
                                : QStringLiteral("select e3token from qvemail where e3comp = ?"),
                           comp)
                     .toString()
                     .trimmed();
    // An empty box with an entry already in the keyring leaves secret empty, and that entry stays
    // untouched. The store comes before the rows because their update blanks the secret's column;
    // if the keyring refuses, no row has been changed yet.
    if (!secret.isEmpty()) {
        QString error;
        if (!keyring().store(key, secret, &error)) {
            dialogs().error(QStringLiteral("The settings were not saved: the ") +
                            (mail ? QStringLiteral("password") : QStringLiteral("token")) +
                            QStringLiteral(" could not be kept in the keyring (") + error + QStringLiteral(")."));
            return EmailSave::Failed;
        }
    }
    QString c2email, p7xemail;
    const QString email = f.ourEmail.trimmed();
    // An address of 30 characters puts 25 into c2email and the last 5 into p7xemail. A shorter one
    // leaves p7xemail empty, and it is written all the same so that the tail of an earlier long
    // address does not remain.
    if (email.size() > 25) {
        c2email = email.left(25);
        p7xemail = email.mid(25);
    } else {
        c2email = email;
    }
    Tqvdtm& dmod = dm();
    for (Table* t : {&dmod.qvcompanytbl, &dmod.qvparamtbl, &dmod.qvemailtbl})
        t->close();
    try {
        RunTransaction run;
        db.exec(QStringLiteral("update qvcompany set c2email = ?, c2cell = ?, c2contact = ? where c2comp = ?"),
                {c2email, f.cell.trimmed(), f.contact.trimmed(), c.c2comp});
        // A new row is inserted with its company code alone, so that the update after it finds a
        // row; the columns of the other kind of settings are left as they are.
        const bool row = db.scalar(QStringLiteral("select count(*) from qvemail where e3comp = ?"), comp).toInt() > 0;
        if (!row)
            db.exec(QStringLiteral("insert into qvemail (e3comp) values (?)"), comp);
        // A secret still held in the row in the clear goes: the keyring holds it.
        if (mail)
            db.exec(QStringLiteral("update qvemail set e3server = ?, e3username = ?, e3password = '', e3sslmethod = ?, "
                                   "e3sslversion = ?, e3port = ? where e3comp = ?"),
                    {f.server.trimmed(), f.user.trimmed(), f.sslmethod.left(10), f.sslversion.left(10), port, c.c2comp});
        else
            db.exec(QStringLiteral("update qvemail set e3smsuser = ?, e3token = '' where e3comp = ?"), {f.smsuser.trimmed(), c.c2comp});
        db.exec(QStringLiteral("update qvparam set p7xemail = ? where p7comp = ?"), {p7xemail, c.c2comp});
        run.commit();
    } catch (const DbError& e) {
        // The keyring is not part of the database transaction, so it is undone by hand: the old
        // secret is put back, or the new entry removed if there was none. An empty secret means
        // that nothing was stored and nothing has to be undone.
        if (!secret.isEmpty()) {
            if (previous)
                keyring().store(key, *previous);
            else
                keyring().remove(key);
        }
        dialogs().error(QStringLiteral("The settings were not saved: ") + e.message());
        return EmailSave::Failed;
    }
    // Reached only after the commit; a refused or failed save leaves the changed flag as it was.
    a003startup();
    mailvars().changed = QStringLiteral("N");
    return EmailSave::Written;
}

} // namespace qv
