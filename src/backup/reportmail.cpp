// The report e-mail.
#include "backup/reportmail.h"

#include "common/context.h"
#include "common/mailsettings.h"
#include "common/sharedvars.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/mail.h"
#include "platform/settings.h"

#include <QFileInfo>

namespace qv {

// Mails the report PDF to the one configured mailbox, which is both sender and recipient. The
// PDF's path is derived from the shared output file name, so that name must be set and the PDF
// written before emailreport runs. A failure is shown in a dialog and returned as false.
QString reportPdfPath(const QString& pdffolder, const QString& outfilename)
{
    QString name = outfilename;
    // Only the last dot counts: "dates.v2.txt" gives "dates.v2.pdf", and a name with no dot just
    // gains ".pdf".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    name = (dot >= 0 ? name.left(dot) : name) + QStringLiteral(".pdf");
    return joinPath(pdffolder, name);
}

bool emailreport(const QString& pdffolder)
{
    f400rdesettings();
    const Context& c = ctx();
    const QString box = setting(kMailReportSetting).toString().trimmed();
    MailMessage m;
    m.from = box;
    m.to = {box};
    m.subject = QStringLiteral("Masterfile Report");
    m.html = QStringLiteral("Please find attached the Masterfile Dates Report");
    const QString pdffile = reportPdfPath(pdffolder.isEmpty() ? c.pdffolder : pdffolder, vars().outfilename);
    m.attachments.push_back({pdffile, "application/pdf", "attachment1"});
    MailAccount account = mailAccount();
    // Overrides the TLS mode from the mail settings, so the connection is encrypted from its first
    // byte.
    account.tls = MailTls::Implicit;
    MailResult sent;
    // The first two branches set only the error text and rely on a new MailResult counting as not
    // sent.
    if (box.isEmpty())
        sent.error = QStringLiteral("The report mailbox is not set up.");
    else if (!QFileInfo(pdffile).isFile())
        sent.error = QStringLiteral("The report's PDF ") + pdffile + QStringLiteral(" was not found.");
    else
        sent = sendMail(account, m);
    if (!sent.sent) {
        dialogs().error(QStringLiteral("Error Sending Email\n") + (sent.serverReply.isEmpty() ? sent.error : sent.error + QLatin1Char(' ') + sent.serverReply));
        return false;
    }
    return true;
}

} // namespace qv
