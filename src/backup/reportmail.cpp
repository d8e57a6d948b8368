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

QString reportPdfPath(const QString& pdffolder, const QString& outfilename, const QString& outfileext)
{
    QString name = outfilename;
    const QString tail = QLatin1Char('.') + outfileext;
    if (!outfileext.isEmpty() && name.endsWith(tail))
        name = name.left(name.size() - tail.size()) + QStringLiteral(".pdf");
    return joinPath(pdffolder, name);
}

bool emailreport()
{
    f400rdesettings();
    const Context& c = ctx();
    const QString box = setting(kMailReportSetting).toString().trimmed();
    MailMessage m;
    m.from = box;
    m.to = {box};
    m.subject = QStringLiteral("Masterfile Report");
    m.html = QStringLiteral("Please find attached the Masterfile Dates Report");
    const QString pdffile = reportPdfPath(c.pdffolder, vars().outfilename, c.outfileext);
    m.attachments.push_back({pdffile, "application/pdf", "attachment1"});
    MailAccount account = mailAccount();
    account.tls = MailTls::Implicit;
    MailResult sent;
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
