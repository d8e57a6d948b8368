// One PDF per employee and the payslip e-mail.
#include "reports/payslips/payslipeach.h"

#include "common/captions.h"
#include "common/calendar.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/mailsettings.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "employees/personalfields.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/mail.h"
#include "platform/progress.h"
#include "platform/settings.h"
#include "reports/payslips/payslipforms.h"
#include "reports/payslips/payslips.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/engine/reportshared.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QThread>
#include <QThreadPool>
#include <QTime>
#include <algorithm>
#include <chrono>
#include <deque>
#include <future>
#include <memory>

namespace qv {

namespace {

using reportshared::is;

// Text made of spaces alone comes back empty, as the count then reaches the end of the string.
QString ltrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace()) ++i;
    return s.mid(i);
}

// For each value put into the HTML body of the e-mail: a name with "&" or "<" would otherwise be
// read as markup. The subject is plain text and does not go through it.
QString esc(const QString& s) { return s.toHtmlEscaped(); }

// Filled step by step in the run: the names need e, the tag and fileName need e and the names, and
// the file path needs all of them.
struct EachEmployee {
    SlipEmployee e;
    SlipNames names;
    QString pptdesc;
    QString fileName;   // the name in the file name and the e-mail
    QString tag;
    QString file;       // the PDF's full path
};

// The names of this company's employees and pay points, read once for the run (a statement per
// employee took a fair part of the run's own time).
struct RunNames {
    QHash<QString, SlipNames> employees;   // by number
    QHash<QString, QString> ppts;          // description by code
    RunNames()
    {
        const Context& c = ctx();
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number, m1name, m1first, m1inits, m1sex from qvmaster where m1comp = ?"),
                                         {c.c2comp});
        // SlipNames is filled by position and not in the order of the select: first name (column
        // 2), surname (column 1), initials, sex.
        while (q.next())
            employees.insert(withoutTrailingSpace(q.value(0).toString()), {withoutTrailingSpace(q.value(2).toString()), withoutTrailingSpace(q.value(1).toString()),
                                                            withoutTrailingSpace(q.value(3).toString()), withoutTrailingSpace(q.value(4).toString())});
        QSqlQuery p = dm().ibquorin.exec(QStringLiteral("select p1ppt, p1desc from qvppt where p1comp = ?"), {c.c2comp});
        while (p.next()) ppts.insert(withoutTrailingSpace(p.value(0).toString()), p.value(1).toString());
    }
};

// A number or pay point missing from the tables gives empty names or an empty description, not an
// error.
void slipEachReadNames(EachEmployee& x, const RunNames& names)
{
    x.names = names.employees.value(x.e.number);
    x.pptdesc = names.ppts.value(x.e.ppt);
}

// The one address the employee's personal record gives (the long address, else the short one),
// read for this company's employee alone: an employee without a record has none.
QString personalAddress(const QString& number)
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p6longemail, p6email from qvpersonal where p6comp = ? and p6number = ?"),
                                     {ctx().c2comp, number});
    if (!q.next()) return QString();
    // A long address of spaces only counts as empty and gives way to the short one. The text is
    // returned as stored, so the caller still has to check that it is one valid address.
    const QString longemail = q.value(0).toString().trimmed();
    return longemail.isEmpty() ? q.value(1).toString().trimmed() : longemail;
}

// Needs fileName to be set already; it heads each line of the list of employees who got no e-mail.
QString who(const EachEmployee& x) { return x.e.number + QLatin1Char(' ') + x.fileName; }

} // namespace

// Pay point "01" and number "A 12" give "#01-A12 ": every space inside is removed, then one is
// added at the end. The subject kept for the e-mail log relies on that last space, as it joins the
// tag and the text directly.
QString slipFileTag(const QString& ppt, const QString& number)
{
    QString tag = QStringLiteral("#") + ppt + QLatin1Char('-') + number;
    return tag.remove(QLatin1Char(' ')) + QLatin1Char(' ');
}

// Sort letter "F" gives first name and surname, but only when there is a first name; otherwise the
// initials are closed up, so "J P" and Smith give "JP Smith". Without initials the surname stands
// alone.
QString slipFileName(const SlipNames& n, const QString& sortLetter)
{
    const QString inits = QString(n.inits).remove(QLatin1Char(' '));
    QString name;
    if (is(sortLetter, "F") && !n.first.trimmed().isEmpty())
        name = n.first.trimmed() + QLatin1Char(' ') + n.surname;
    else if (inits.isEmpty())
        name = n.surname;
    else
        name = inits + QLatin1Char(' ') + n.surname;
    return ltrim(name);
}

// Company AB, letter M, period 3, tag "#01-15 ", J Smith and Head Office give "AB M Pay ", the
// file date, then "(3) #01-15  J Smith - Head Office". The two spaces after the tag are its own
// and the one added here. The description is cut to 15 characters before it is trimmed, so leading
// spaces use up part of the 15.
QString slipFileTitle(const QString& comp, const QString& letter, const QString& filedate, int period, const QString& tag,
                      const QString& name, const QString& pptDesc)
{
    return comp + QLatin1Char(' ') + letter + QStringLiteral(" Pay ") + filedate + QLatin1Char('(') + QString::number(period)
           + QStringLiteral(") ") + tag + QLatin1Char(' ') + name + QStringLiteral(" - ") + withoutTrailingSpace(ltrim(pptDesc.left(15)));
}

SlipMailText slipMailText(const SlipMailInputs& in)
{
    SlipMailText t;
    t.name = in.fileName;
    const QString inits = in.names.inits.trimmed();
    if (!in.names.first.trimmed().isEmpty()) {
        t.greeting = in.names.first.trimmed();
    } else {
        // Without a first name the file name is replaced by the first initial and surname:
        // initials "JP" and Smith give "J Smith", greeted as "Mr. J Smith" for sex "M". This name
        // also goes into the subject and the body.
        t.name = inits.isEmpty() ? in.names.surname : inits.left(1) + QLatin1Char(' ') + in.names.surname;
        t.greeting = (is(in.names.sex, "M") ? QStringLiteral("Mr. ") : QStringLiteral("Ms. ")) + t.name;
    }
    const DateParts d = splitDateParts(in.paydate);
    // monthName is asked for the month plus 12, so a pay date in March passes 15 and not 3.
    t.subject = QStringLiteral("Payslip for ") + monthName(d.month + 12) + QLatin1Char(' ') + QString::number(d.year)
                + QStringLiteral(" for ") + t.name;
    QString b = QStringLiteral("Dear ") + esc(t.greeting) + QStringLiteral(",\n\r");
    b += QStringLiteral("<br /><br />Please find attached the PDF for  ") + esc(t.name) + QLatin1Char('.');
    for (const QString& comment : in.comments)
        if (!comment.isEmpty()) b += QStringLiteral("<br /><br />") + esc(comment);
    b += QStringLiteral("<br /><br />Please contact ") + esc(in.contact) + QStringLiteral("on Cellphone ") + esc(in.cell)
         + QStringLiteral(" if you need to ask any questions about this.");
    b += QStringLiteral("<br /><br /> My Email address is ") + esc(in.companyemail);
    b += QStringLiteral("<br /><br />Kind Regards");
    b += QStringLiteral("<br />") + esc(in.originator);
    t.html = b;
    return t;
}

// Walks the selected employees in order and makes one PDF for each. Without e-mail the drawn
// documents go to background writers and are counted by settle; with e-mail each file is written,
// checked and sent before the next employee. pdfrunstate steers the loop: "N" waits for the layout
// to be approved, "Y" runs, "C" stops. True means at least one PDF file was written.
bool runpdfeach()
{
    Context& c = ctx();
    PayslipRequest& r = payslipreq();
    const bool email = is(r.emailslips, "Y");
    // The request is shared and outlives the run, so the counts and lists of an earlier run are
    // cleared before anything can return.
    r.pdfcount = 0;
    r.emailcount = 0;
    r.pdffiles.clear();
    r.noemail.clear();
    r.eachnumber.clear();
    r.eachname.clear();
    r.eachread = 0;
    r.eachstart = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    n412mastercount();
    r.currentempcount = sqlvars().empcountactive;
    if (email) {
        QString why;
        if (!builtInMailReady(&why)) {
            dialogs().message(why);
            r.pdfrunstate = QStringLiteral("C");
            return false;
        }
    }
    // Cut to 70 characters for the e-mail log only; the e-mail itself takes the full comments from
    // the request.
    QString comments[4];
    for (int i = 0; i < 4; ++i) comments[i] = r.longcomments[size_t(i)].left(70);

    c.kindletter = QStringLiteral("Q");
    b61subfolders();
    h44filedate();
    // Copied once, so all the file names of the run carry the same date even if the shared field
    // changes while payslips are printed.
    const QString filedate = vars().filedate;
    const bool ranges = !is(r.specificstaff, "Y");
    const QStringList printed = payslipPrintedPayPoints(ranges);
    const std::vector<SlipEmployee> employees = payslipEachSelection();

    MailSettings& mail = mailvars();
    QString sender;
    if (email) {
        f401blvesettings();
        // The payslip sender of the settings comes first; when it is blank the mail account's user
        // is the sender.
        sender = setting(kMailPayslipSenderSetting).toString().trimmed();
        if (sender.isEmpty()) sender = mail.emailuser;
    }
    r.pdfrunstate = email ? QStringLiteral("N") : QStringLiteral("Y");
    const PayslipRowCache companyRows;   // the company's payslip rows read once for the run
    const RunNames names;
    // One payslip a file: the run says at its end where they went, not a message a payslip.
    OutputNoticeHold slipNotices;
    bool writeFailed = false;
    // Without e-mail each payslip's PDF is written beside the run by a writer per processor (at
    // most eight): drawing it and embedding its fonts, which the PDF writer does anew for every
    // file, is most of a payslip's time, while the run's own reads take a fraction of it. Each file
    // is written whole or not at all as ever; the results are taken in the run's order. With
    // e-mail each file is written before it is sent.
    struct Pending {
        QString file;
        std::future<QString> error;   // empty when written
    };
    std::deque<Pending> pending;
    // Declared after pending and so destroyed before it: the pool waits for its running writers
    // when it goes. Each task owns its document and file name and needs nothing else from this
    // function.
    QThreadPool writers;
    // The lower bound keeps at least one writer whatever the system reports: 2 processors give 2
    // writers, 16 give 8.
    writers.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 8));
    // Takes results from the front only, so a file that is ready waits for the ones before it. It
    // runs in the run's own flow and not on a writer, which is why it may show messages and change
    // the request.
    auto settle = [&](bool all) {
        while (!pending.empty()) {
            Pending& p = pending.front();
            // With 8 writers the queue counts as full at 16 files. The get below then waits for
            // the oldest one, which keeps the number of drawn documents held in memory bounded
            // however long the run is.
            const bool full = pending.size() >= size_t(2 * writers.maxThreadCount());
            if (!all && !full && p.error.wait_for(std::chrono::seconds(0)) != std::future_status::ready) break;
            const QString error = p.error.get();
            if (error.isEmpty()) {
                ++r.pdfcount;
                r.pdffiles << p.file;
            } else {
                writeFailed = true;
                c.msgtext = QStringLiteral("Cannot Create PDF File ") + p.file + QStringLiteral(" Please Press Enter to continue without it");
                dialogs().message(QStringLiteral("Error ") + c.msgtext);
            }
            pending.pop_front();
        }
    };
    // The sink refers to variables of this function, so it must be taken away on every way out;
    // declared after them, this is destroyed first.
    struct SinkScope {
        ~SinkScope() { setSlipPdfSink({}); }
    } sinkScope;
    if (!email)
        setSlipPdfSink([&](rep::Document&& doc, const QString& file) {
            // A packaged task cannot be copied, while the pool's start takes a function that can
            // be, hence the shared pointer. The document is moved in, so the writer has it to
            // itself.
            auto task = std::make_shared<std::packaged_task<QString()>>([d = std::move(doc), file]() {
                QString error;
                if (rep::writePdf(d, file, &error)) return QString();
                // An empty text means written, so a failure that brings no text of its own must
                // still return something.
                return error.isEmpty() ? QStringLiteral("not written") : error;
            });
            pending.push_back({file, task->get_future()});
            writers.start([task] { (*task)(); });
        });
    bool first = true;
    bool sendFailed = false;
    const QString outputMode = c.printmode;
    Progress& progress = qv::progress();
    progress.start(qint64(employees.size()), QStringLiteral("Individual PDF Payslips"));
    // Declared outside the loop because the code after a failed e-mail goes on from the employee
    // where it stopped.
    size_t i = 0;
    for (; i < employees.size() && !is(r.pdfrunstate, "C"); ++i) {
        EachEmployee x;
        x.e = employees[i];
        slipEachReadNames(x, names);
        x.tag = slipFileTag(x.e.ppt, x.e.number);
        x.fileName = slipFileName(x.names, r.pslipsort);
        const QString title = slipFileTitle(c.c2comp, r.typeletter, filedate, c.c2period, x.tag, x.fileName, x.pptdesc);
        // A "/" in a name or pay point description would be taken as a folder separator in the
        // path, so it is removed.
        x.file = joinPath(c.payslippdffolder, QString(title).remove(QLatin1Char('/')) + QStringLiteral(".pdf"));
        r.eachnumber = x.e.number;
        r.eachname = x.fileName;
        ++r.eachread;
        progress.breathe(x.e.number + QLatin1Char(' ') + x.fileName);

        if (email && first) {
            // The operator approves the layout on the first employee's payslip before anything is
            // written or sent.
            c.printmode = QStringLiteral("P");
            if (printOneSlip(x.e, printed, ranges, QString())) ++r.pdfcount;
            // Stopping is the default: only a yes to both questions sets "Y", and the second is
            // not asked after a no to the first. On "C" the loop ends before any file is written
            // or e-mail sent.
            r.pdfrunstate = QStringLiteral("C");
            if (dialogs().confirm(kLayoutUnhappy) && dialogs().confirm(kLayoutSure)) r.pdfrunstate = QStringLiteral("Y");
            if (is(r.pdfrunstate, "C")) break;
        }
        first = false;
        c.printmode = QStringLiteral("F");
        const bool written = printOneSlip(x.e, printed, ranges, x.file);
        if (!email) {
            settle(false);   // handed to the writers: counted when written
            continue;
        }
        if (written) {
            ++r.pdfcount;
            r.pdffiles << x.file;
        }
        const QString address = personalAddress(x.e.number);
        // r.printed tells the two reasons apart: above zero there was a payslip but its file
        // failed, otherwise the employee had none to print.
        if (!written) {
            r.noemail << who(x) + (r.printed > 0 ? QStringLiteral(": the payslip PDF could not be written") : QStringLiteral(": no payslip"));
            continue;
        }
        if (address.isEmpty()) {
            r.noemail << who(x) + QStringLiteral(": no e-mail address");
            continue;
        }
        // Both checks must pass: the form of the address, and that it is a single one, so that a
        // payslip is not sent to several people from one field.
        if (emailCheck(address) != QLatin1String("Y") || !isSingleMailAddress(address)) {
            r.noemail << who(x) + QStringLiteral(": the e-mail address \"") + address.simplified() + QStringLiteral("\" is not one valid address");
            continue;
        }

        SlipMailInputs in;
        in.names = x.names;
        in.fileName = x.fileName;
        in.paydate = c.c2paydate;
        for (int k = 0; k < 4; ++k) in.comments[k] = r.longcomments[size_t(k)];
        in.contact = c.c2contact;
        in.cell = c.c2cell;
        in.companyemail = c.compemail.trimmed();
        in.originator = mail.emailoriginator;
        const SlipMailText text = slipMailText(in);
        QString error;
        f420openlogfile(&error);
        MailMessage m;
        m.from = sender;
        m.to = {address};
        if (isSingleMailAddress(in.companyemail)) m.readReceiptTo = in.companyemail;
        m.subject = text.subject;
        m.html = text.html;
        m.attachments.push_back({x.file, "application/pdf", "attachment1"});
        const MailResult sent = sendMail(mailAccount(), m);
        ++r.emailcount;
        // A failed send ends the whole run. The state becomes "C" and the continue still moves i
        // on, so after a failure at index 4 the employees from index 5 are the ones listed below
        // as not reached.
        if (!sent.sent) {
            dialogs().message(kSmtpFailed + QLatin1Char('\n') + (sent.serverReply.isEmpty() ? sent.error : sent.serverReply));
            r.noemail << who(x) + QStringLiteral(": the e-mail could not be sent");
            r.pdfrunstate = QStringLiteral("C");
            sendFailed = true;
            continue;
        }
        if (is(r.specificstaff, "Y")) dialogs().message(kEmailSentFor + x.e.number);
        mail.emailsubject = x.tag + text.subject;
        mail.emailto = address;
        mail.emailcomment1 = comments[0];
        mail.emailcomment2 = comments[1];
        mail.emailcomment3 = comments[2];
        mail.emailcomment4 = comments[3];
        // The e-mail has already gone, so a failed log entry is only reported and the run
        // continues.
        if (!f421log(&error))
            dialogs().message(QStringLiteral("The payslip of Employee ") + x.e.number + QStringLiteral(" was e-mailed, but the e-mail log could not be written: ")
                              + error);
    }
    // Waits for the files still being written. The count, the file list and writeFailed are
    // complete only after this, and the closing message and the return value depend on them.
    settle(true);
    progress.finish();
    // The loop switched the shared print mode to "P" or "F"; the caller's choice is put back.
    c.printmode = outputMode;
    if (sendFailed) {
        for (; i < employees.size(); ++i) {
            EachEmployee x;
            x.e = employees[i];
            slipEachReadNames(x, names);
            x.fileName = slipFileName(x.names, r.pslipsort);
            r.noemail << who(x) + QStringLiteral(": not reached, the run ended after a failed e-mail");
        }
    }
    const QString noneFor = r.noemail.isEmpty() ? QString() : kNoEmailTo + QLatin1Char('\n') + r.noemail.join(QLatin1Char('\n'));
    // At most one closing message appears. A run stopped at the layout question ends without one,
    // and so does a run without e-mail in which a file failed, since that error was shown when it
    // was found.
    if (email && is(r.pdfrunstate, "Y"))
        dialogs().message(noneFor.isEmpty() ? kEmailsSent : kEmailsSent + QStringLiteral("\n\n") + noneFor);
    else if (sendFailed)
        dialogs().message(noneFor);
    else if (!email && !writeFailed && !r.pdffiles.isEmpty())
        dialogs().message(QString::number(r.pdffiles.size()) + (r.pdffiles.size() == 1 ? QStringLiteral(" payslip PDF file") : QStringLiteral(" payslip PDF files"))
                          + QStringLiteral(" written in ") + QDir::toNativeSeparators(c.payslippdffolder)
                          + (r.pdffiles.size() == 1 ? QStringLiteral(": ") + QFileInfo(r.pdffiles.first()).fileName() : QString()));
    // Left pointing at the payslip folder after the run, unlike the print mode, which is restored.
    c.pdffolder = c.payslippdffolder;
    return !r.pdffiles.isEmpty();
}

} // namespace qv
