// Individual PDF payslips and the payslip e-mail: company ABC beside XYZ with the same employee
// numbers, a local SMTP server (tests/support/smtpstub.py) with a certificate made for the test.
// Each employee's message carries his own payslip alone (read back with pdftotext), to his own
// address; the log, the counters, the end message and the approval are checked; no password is
// in any text the run leaves.
#include "reports/payslipeach.h"
#include "reports/payslips.h"
#include "reports/reportoutput.h"

#include "common/companytest.h"
#include "common/connect.h"
#include "common/mailsettings.h"
#include "platform/folders.h"
#include "platform/keyring.h"
#include "platform/settings.h"
#include "reports/pdftext.h"
#include "support/fixtures.h"
#include "support/smtpstub.h"
#include "reports/previewviewers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::SmtpStub;
using qvtest::SmtpStubOptions;
using qvtest::TestCertificates;

namespace {

// SetUp stores this in the keyring. The first e-mail test later looks for it in the dialogs, the
// log and the settings file, so it must be text that nothing else writes.
const QString kPassword = QStringLiteral("abcd efgh ijkl mnop");

using reporttest::PreviewCounter;

// One employee as a test describes him; add() spreads the fields over the payroll tables. The
// defaults give a man of company ABC at 001 with p5anyrtgs "Y" and p5anynts "N", so a test sets
// only what differs.
struct SlipEmp {
    QString comp = QStringLiteral("ABC"), ppt = QStringLiteral("001"), number, surname, first, inits, sex = QStringLiteral("M");
    double salary = 0, overtime = 0, paye = 0, net = 0;
    double usdsal = 0, usdnet = 0;
    QString anyrtgs = QStringLiteral("Y"), anynts = QStringLiteral("N");
    QString email;           // p6longemail ("-": no personal row)
    QString shortEmail;      // p6email
};

// Two decimals, with a comma before each group of three digits: 7777.77 becomes "7,777.77" and 900
// becomes "900.00". The lookahead must reach the decimal point, which keeps the decimals
// ungrouped, and it consumes no digits, so larger numbers get every comma.
QString amount(double v) { return QString::number(v, 'f', 2).replace(QRegularExpression(QStringLiteral("(\\d)(?=(\\d{3})+\\.)")), QStringLiteral("\\1,")); }

// Every line of every page of a PDF held in memory.
QString attachedPdfText(const QByteArray& bytes, const QString& folder)
{
    // The same file is used for each attachment. WriteOnly truncates it, so nothing of the message
    // read before can show up in the next text.
    const QString file = folder + QStringLiteral("/attached.pdf");
    QFile f(file);
    // An empty text satisfies every "does not contain" check, so callers must also look for
    // something that has to be there, such as the employee's surname.
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write(bytes);
    // Closed before reading, so that all bytes are on disk when the PDF helpers open the file by
    // its name.
    f.close();
    QStringList lines;
    const int pages = qvtest::pdfPageCount(file);
    for (int p = 1; p <= pages; ++p) lines += qvtest::pdfPageLines(file, p);
    return lines.join(QLatin1Char('\n'));
}

// Fixture with ABC as the current company and XYZ filled beside it. A test adds its ABC employees,
// starts the SMTP stub if mail is wanted, calls request() with the stub's port and then
// b67preview(). Changes to payslipreq() belong between those last two calls, because request()
// resets it.
class PayslipEach : public qvtest::CompanyTest {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    // Holds the keyring that was in place before the test, so that TearDown can put it back.
    std::unique_ptr<Keyring> previousKeyring;
    TestCertificates certs;
    TestCertificates::Pair good;
    // The ABC employees in the order they were added; tests use the position as an index for the
    // expected values. XYZ employees are left out.
    std::vector<SlipEmp> emps;
    // Raised through the pointer that SetUp gives to PreviewCounter, once for each report shown.
    int previews = 0;

    void SetUp() override
    {
        CompanyTest::SetUp();
        ensureRootFolders();
        ASSERT_TRUE(certs.ok());
        // Made for the loopback address because the mail host set below is that same address; a
        // certificate for another name would not match the host the client connects to.
        good = certs.make(QStringLiteral("good"), QStringLiteral("IP:127.0.0.1"), true);
        ASSERT_TRUE(certs.ok());
        // The memory keyring must be in place before the password is stored on the next line, or
        // the test would write into the keyring used before.
        previousKeyring = setKeyring(std::make_unique<MemoryKeyring>());
        keyring().store(kBuiltInMailKey, kPassword);
        setSetting(kMailHostSetting, QStringLiteral("127.0.0.1"));
        setSetting(kMailUserSetting, QStringLiteral("payslips@quorin.test"));
        setSetting(kMailPayslipSenderSetting, QStringLiteral("payslips@quorin.test"));
        // The certificate authority made for the test, so that the client can check the stub's
        // certificate against it.
        setSetting(kMailCaFileSetting, certs.ca());
        // The mail settings object is shared between tests; a fresh one drops values held from an
        // earlier test.
        mailvars() = MailSettings();

        Context& c = ctx();
        c.c2name = QStringLiteral("ABC Holdings");
        c.compfolder = QStringLiteral("ABC");
        // Period and pay date show up in many expected texts: 25/06/2024 with period 6 gives
        // "250624(6)" in the file names, "June 2024" in the subjects and 2024/Jun in the folder.
        c.c2period = 6;
        c.c2paydate = QStringLiteral("25/06/2024");
        c.c2paid = QStringLiteral("M");
        // The blank at the end is deliberate data: the letter checked below has a single space
        // between this name and "on Cellphone".
        c.c2contact = QStringLiteral("Mary Clerk ");
        c.c2cell = QStringLiteral("0771234567");
        c.compemail = QStringLiteral("office@abc.test");
        c.p7lastendday = QStringLiteral("31/05/2024");
        c.c3finalfds = QStringLiteral("N");
        c.c2f6 = QStringLiteral("N");
        c.c2sw = QStringLiteral("S");
        c.p7flag122 = QStringLiteral("N");
        c.p7flag52 = QStringLiteral("N");
        c.p7flag62 = QStringLiteral("N");
        c.p7flag114 = QStringLiteral("N");
        c.q1flag41 = QStringLiteral("N");
        c.q1flag18 = QStringLiteral("Y");
        c.callmode = QStringLiteral("C");
        c.printmode = QStringLiteral("F");
        c.outfileext = QStringLiteral("pdf");
        c.csvfolder = root.path() + QStringLiteral("/csv");
        c.pdffolder = root.path() + QStringLiteral("/pdf");
        QDir().mkpath(c.csvfolder);
        QDir().mkpath(c.pdffolder);
        // Both companies get the same keys apart from the company code, so a query that forgets
        // the company would pick up rows of XYZ.
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            exec(QStringLiteral("insert into qvparam (p7comp, p7flag68) values (?, 'B')"), {comp});
            exec(QStringLiteral("insert into qvquest (q1comp, q1seq) values (?, '0')"), {comp});
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', ?)"),
                 {comp, comp == QLatin1String("ABC") ? QStringLiteral("Head office") : QStringLiteral("Elsewhere")});
            for (const char* p : {"001", "999"}) {
                addTotals(2024, 6, QStringLiteral("N"), QString::fromLatin1(p), comp);
                // An update changes nothing when the row is missing, so addTotals must have made
                // it first.
                exec(QStringLiteral("update qvcotots set c7gross = 5000, c7net = 4000, c7anyrtgs = 'Y', c7rtnogross = 3, c7nstnogross = 2 "
                                    "where c7comp = ? and c7ppt = ?"),
                     {comp, QString::fromLatin1(p)});
            }
        }
        // The other company: the same numbers, its own names, amounts and addresses.
        for (const char* n : {"00001", "00002", "00003", "00004", "00005"}) {
            // The surname, the amount 7777.77 and the description "Elsewhere" belong to XYZ alone,
            // so finding one of them in an ABC payslip proves that the companies were mixed.
            SlipEmp x;
            x.comp = QStringLiteral("XYZ");
            x.number = QString::fromLatin1(n);
            x.surname = QStringLiteral("Stranger");
            x.first = QStringLiteral("Other");
            x.salary = 7777.77;
            x.net = 7777.77;
            x.usdsal = 333.33;
            x.usdnet = 333.33;
            x.anynts = QStringLiteral("Y");
            x.email = QStringLiteral("stranger") + x.number + QStringLiteral("@xyz.test");
            add(x);
        }
        // Replaces the viewer, so that a preview is counted instead of being opened on the screen.
        rep::setReportViewer(std::make_unique<PreviewCounter>(&previews));
    }
    void TearDown() override
    {
        setKeyring(std::move(previousKeyring));
        CompanyTest::TearDown();
    }

    // Writes one employee into the master, month, allowance, deduction and personal tables. The
    // rows must agree with each other, since the payslip is built from them.
    void add(const SlipEmp& s)
    {
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5endyr, p5enddm, p5absent, p5current, p5herenow, p5anyrtgs, "
                            "p5anynts, p5pslip) values (?, ?, ?, 0, 0, 'N', 'Y', 'Y', ?, ?, 'B')"),
             {s.comp, s.ppt, s.number, s.anyrtgs, s.anynts});
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1inits, m1sex, m1ppt, m1cost, m1idno, m1job, m1grade) "
                            "values (?, ?, ?, ?, ?, ?, ?, 'C1', 'ID1', 'Clerk', 'G1')"),
             {s.comp, s.number, s.surname, s.first, s.inits, s.sex, s.ppt});
        // Overtime is stored as the earnings and PAYE as the total deductions. A salary of 1000
        // with overtime 200 and PAYE 50 gives a gross of 1200 and, from emp(), a net of 1150. The
        // same overtime and PAYE go into the allowance and deduction rows below.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3salary, m3net, m3earnings, m3prgross, m3totdedns, m3paye, m3nstsal, "
                            "m3nstnet, m3prnstgross) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {s.comp, s.number, s.salary, s.net, s.overtime, s.salary + s.overtime, s.paye, s.paye, s.usdsal, s.usdnet, s.usdsal});
        exec(QStringLiteral("insert into qvpayallow (p3comp, p3number, p3all1, p3desc1, p3amt1) values (?, ?, 5, 'Overtime', ?)"),
             {s.comp, s.number, s.overtime});
        exec(QStringLiteral("insert into qvpaydedn (p4comp, p4number, p4ded1, p4desc1, p4amt1) values (?, ?, 100, 'PAYE', ?)"),
             {s.comp, s.number, s.paye});
        // "-" leaves out the whole row, while an empty address still makes a row. These are two
        // separate ways of having no long address, and the run must cope with both.
        if (s.email != QLatin1String("-"))
            exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6longemail, p6email) values (?, ?, ?, ?)"),
                 {s.comp, s.number, s.email, s.shortEmail});
        if (s.comp == QLatin1String("ABC")) emps.push_back(s);
    }

    // Derives all amounts from the salary, so that employees with different salaries have
    // different figures: 1000 gives overtime 200, PAYE 50 and net 1150; 900 gives 190, 45 and
    // 1045. An empty first name leaves the initials empty too.
    SlipEmp emp(const char* number, const char* surname, const char* first, const char* email, double salary)
    {
        SlipEmp e;
        e.number = QString::fromLatin1(number);
        e.surname = QString::fromLatin1(surname);
        e.first = QString::fromLatin1(first);
        e.inits = e.first.left(1);
        e.email = QString::fromLatin1(email);
        e.salary = salary;
        e.overtime = 100 + salary / 10;
        e.paye = salary / 20;
        e.net = e.salary + e.overtime - e.paye;
        return e;
    }

    // Prepares a fresh request for individual PDFs, with or without e-mail. The stored options are
    // loaded first and the test's choices set after them, so the choices win. Without a port the
    // port setting stays as it was.
    void request(bool email, const QString& port = QString())
    {
        resetPayslipRequest();
        loadStoredPayslipOptions();
        PayslipRequest& r = payslipreq();
        r.earlychoice = QStringLiteral("A");
        r.typeletter = QStringLiteral("B");
        r.onepdfeach = QStringLiteral("Y");
        r.emailslips = email ? QStringLiteral("Y") : QStringLiteral("N");
        if (!port.isEmpty()) setSetting(kMailPortSetting, port);
    }

    // Read from the context at each call, because the run sets this folder; before a run or
    // b61subfolders() it does not yet point to the payslips.
    QString slipFolder() const { return ctx().payslippdffolder; }
    // A log that does not exist or cannot be opened reads as empty text.
    QString logText() const
    {
        QFile f(joinPath(progFolder(), QStringLiteral("emaillog.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Sorted by name. The employee number stands before the name in the file name, so within one
    // company and period the order is that of the numbers.
    QStringList pdfsWritten() const { return QDir(slipFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name); }
};

// Three kinds of employee in one run: one with a long address, one with no personal row and one
// with only the short address and no first name. The middle one shows that the address of the
// employee before him is not carried over.
TEST_F(PayslipEach, EachEmployeeGetsHisOwnSlipAtHisOwnAddressAndNothingOfTheOtherCompany)
{
    add(emp("00001", "Moyo", "Tendai", "tendai@staff.test", 1000));
    add(emp("00002", "Dube", "Rudo", "-", 900));   // no personal row, after one with an address
    SlipEmp third = emp("00003", "Ncube", "", "", 800);
    // Two initials show the different uses of the name: the file name joins them to "SK Ncube",
    // while subject and letter take the first one, "S Ncube".
    third.inits = QStringLiteral("S K");
    third.shortEmail = QStringLiteral("sk@staff.test");
    add(third);
    // Started before the request, which needs its port number.
    SmtpStub stub(good);
    request(true, QString::number(stub.port()));
    // Comments one and three are filled, two and four empty: the empty ones must leave no blank
    // paragraph in the letter. The signs in the third must be escaped in the HTML body but stay as
    // typed in the log.
    payslipreq().longcomments = {QStringLiteral("Thank you"), QString(), QStringLiteral("Bonus <next> month & more"), QString()};

    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ctx().payslippdffolder.endsWith(QLatin1String("/files/ABC/2024/Jun/Pdf/Payslips"))) << ctx().payslippdffolder.toStdString();
    const PayslipRequest& r = payslipreq();
    EXPECT_EQ(previews, 1);   // the approval preview of the first employee
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), (QStringList{kLayoutUnhappy, kLayoutSure}));
    EXPECT_EQ(r.pdfcount, 4);   // the preview counted
    // One less than the three employees: the one without an address still gets his PDF, but no
    // message.
    EXPECT_EQ(r.emailcount, 2);
    EXPECT_EQ(pdfsWritten(), (QStringList{QStringLiteral("ABC B Pay  250624(6) #001-00001  T Moyo - Head office.pdf"),
                                          QStringLiteral("ABC B Pay  250624(6) #001-00002  R Dube - Head office.pdf"),
                                          QStringLiteral("ABC B Pay  250624(6) #001-00003  SK Ncube - Head office.pdf")}))
        << pdfsWritten().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Message).value(0),
              kEmailsSent + QStringLiteral("\n\n") + kNoEmailTo + QStringLiteral("\n00002 R Dube: no e-mail address"));

    const auto msgs = stub.messages();
    ASSERT_EQ(msgs.size(), 2u);
    const QStringList expectedTo = {QStringLiteral("tendai@staff.test"), QStringLiteral("sk@staff.test")};
    for (size_t i = 0; i < msgs.size(); ++i) {
        // The second message belongs to the third employee, because the one at index 1 has no
        // address.
        const SlipEmp& e = emps[i == 0 ? 0 : 2];
        SCOPED_TRACE(e.number.toStdString());
        // The envelope recipient decides where the server delivers, so it is checked as well as
        // the "to" header, which is only text in the message.
        EXPECT_EQ(msgs[i].rcpt, QStringList{QLatin1Char('<') + expectedTo[int(i)] + QLatin1Char('>')});
        EXPECT_EQ(msgs[i].headers.value(QStringLiteral("to")), expectedTo[int(i)]);
        // Read receipts go to the company's own address from the context, not to the payslip
        // sender's address.
        EXPECT_EQ(msgs[i].headers.value(QStringLiteral("disposition-notification-to")), QStringLiteral("office@abc.test"));
        // Part 0 is the letter and part 1 the PDF.
        ASSERT_EQ(msgs[i].parts.size(), 2u);
        EXPECT_EQ(msgs[i].parts[1].cid, QStringLiteral("<attachment1>"));
        const QString text = attachedPdfText(msgs[i].parts[1].payload, root.path());
        EXPECT_TRUE(text.contains(e.surname)) << text.toStdString();
        // For the first employee these are 1,000.00, 200.00, 50.00 and 1,150.00.
        for (double a : {e.salary, e.overtime, e.paye, e.net})
            EXPECT_TRUE(text.contains(amount(a))) << amount(a).toStdString() << "\n" << text.toStdString();
        for (const SlipEmp& other : emps) {
            if (other.number != e.number) {
                EXPECT_FALSE(text.contains(other.surname)) << other.surname.toStdString();
            }
        }
        for (const char* foreign : {"Stranger", "7,777.77", "Elsewhere"}) EXPECT_FALSE(text.contains(QLatin1String(foreign))) << foreign;
    }
    EXPECT_EQ(msgs[0].headers.value(QStringLiteral("subject")), QStringLiteral("Payslip for June 2024 for T Moyo"));
    EXPECT_EQ(msgs[1].headers.value(QStringLiteral("subject")), QStringLiteral("Payslip for June 2024 for S Ncube"));
    // Compared as a whole, with the line break characters and the double space before the name.
    // With no first name and sex "M" the greeting falls back to "Mr." and the initial.
    EXPECT_EQ(QString::fromUtf8(msgs[1].parts[0].payload),
              QStringLiteral("Dear Mr. S Ncube,\n\r<br /><br />Please find attached the PDF for  S Ncube."
                             "<br /><br />Thank you<br /><br />Bonus &lt;next&gt; month &amp; more"
                             "<br /><br />Please contact Mary Clerk on Cellphone 0771234567 if you need to ask any questions about this."
                             "<br /><br /> My Email address is office@abc.test<br /><br />Kind Regards<br />"));
    // One login for each message sent.
    EXPECT_EQ(stub.count("auth"), 2);

    // One line for each message sent; the employee without an address leaves none.
    const QStringList log = logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].endsWith(QLatin1String(" ABC #001-00001 Payslip for June 2024 for T Moyo Sent to tendai@staff.test Thank you "
                                              "Bonus <next> month & more")))
        << log[0].toStdString();
    EXPECT_TRUE(log[1].contains(QLatin1String(" ABC #001-00003 Payslip for June 2024 for S Ncube Sent to sk@staff.test"))) << log[1].toStdString();

    // No password in any text the run left.
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.contains(kPassword));
    EXPECT_FALSE(logText().contains(kPassword));
    QFile ini(settingsFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Half of the password is enough to fail the test, so a value cut short in the settings file
    // is noticed too.
    EXPECT_FALSE(ini.readAll().contains("abcd efgh"));
}

// Five employees with the third message refused: the run must stop there, and the closing list
// must tell the failed one from those never tried.
TEST_F(PayslipEach, ARefusedThirdMessageEndsTheRunAndTheEndNamesWhoGotNothing)
{
    const char* names[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
    for (int i = 0; i < 5; ++i)
        add(emp(QStringLiteral("0000%1").arg(i + 1).toLatin1().constData(), names[i], "", QStringLiteral("p%1@staff.test").arg(i + 1).toLatin1().constData(),
                1000 + 100 * i));
    SmtpStubOptions o;
    // Messages are counted from 1, so this one is Charlie's.
    o.refuse = {3};
    SmtpStub stub(good, o);
    request(true, QString::number(stub.port()));
    b67preview();
    const PayslipRequest& r = payslipreq();
    // Each PDF is made just before its own message, so the refused employee has a file and the two
    // after him have none.
    EXPECT_EQ(pdfsWritten().size(), 3);
    EXPECT_EQ(stub.messages().size(), 2u);
    // The refused attempt is counted as well, although the stub accepted two messages.
    EXPECT_EQ(r.emailcount, 3);
    EXPECT_EQ(r.pdfrunstate, QStringLiteral("C"));
    EXPECT_EQ(logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2);
    const QStringList messages = dialogs->texts(ScriptedDialogs::Kind::Message);
    ASSERT_EQ(messages.size(), 2) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages[0].startsWith(kSmtpFailed + QStringLiteral("\n554"))) << messages[0].toStdString();
    EXPECT_EQ(messages[1], kNoEmailTo + QStringLiteral("\n00003 Charlie: the e-mail could not be sent"
                                                       "\n00004 Delta: not reached, the run ended after a failed e-mail"
                                                       "\n00005 Echo: not reached, the run ended after a failed e-mail"));
    // The general "sent" text must not appear after a failed run.
    EXPECT_FALSE(dialogs->saw(kEmailsSent));
}

TEST_F(PayslipEach, RefusedApprovalWritesAndSendsNothing)
{
    add(emp("00001", "Moyo", "Tendai", "tendai@staff.test", 1000));
    add(emp("00002", "Dube", "Rudo", "rudo@staff.test", 900));
    SmtpStub stub(good);
    // The approval asks two questions. The first pass answers No to the first; the second answers
    // Yes and then No. Either No must end the run.
    for (int no = 0; no < 2; ++no) {
        SCOPED_TRACE(no);
        request(true, QString::number(stub.port()));
        if (no == 1) dialogs->answer(Answer::Yes);
        dialogs->answer(Answer::No);
        EXPECT_FALSE(b67preview());
        EXPECT_TRUE(pdfsWritten().isEmpty());
        // The same state "C" as after a refused message: the run was ended early.
        EXPECT_EQ(payslipreq().pdfrunstate, QStringLiteral("C"));
    }
    // One preview in each pass: it is shown before the questions are answered.
    EXPECT_EQ(previews, 2);
    // No event at all, so the run did not even begin to talk to the server.
    EXPECT_TRUE(stub.events().empty());
    EXPECT_FALSE(dialogs->saw(kEmailsSent));
}

// The first value holds two addresses, the second a line break followed by a further mail header.
// Neither may reach the server, but both employees keep their PDF and the run still ends normally.
TEST_F(PayslipEach, AnAddressListIsNotAnAddressThePdfIsKept)
{
    add(emp("00001", "Moyo", "Tendai", "a@x.com, b@y.com", 1000));
    add(emp("00002", "Dube", "Rudo", "rudo@staff.test\r\nBcc: all@evil.test", 900));
    SmtpStub stub(good);
    request(true, QString::number(stub.port()));
    ASSERT_TRUE(b67preview());
    EXPECT_EQ(pdfsWritten().size(), 2);
    EXPECT_TRUE(stub.events().empty());
    // The message shows the line break inside the second value as a single space.
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Message).value(0),
              kEmailsSent + QStringLiteral("\n\n") + kNoEmailTo
                  + QStringLiteral("\n00001 T Moyo: the e-mail address \"a@x.com, b@y.com\" is not one valid address"
                                   "\n00002 R Dube: the e-mail address \"rudo@staff.test Bcc: all@evil.test\" is not one valid address"));
}

TEST_F(PayslipEach, WithoutEmailOnePdfPerEmployeeAndNoQuestions)
{
    add(emp("00001", "Moyo", "Tendai", "tendai@staff.test", 1000));
    add(emp("00002", "Dube", "Rudo", "rudo@staff.test", 900));
    keyring().remove(kBuiltInMailKey);   // no account needed without e-mail
    request(false);
    ASSERT_TRUE(b67preview());
    EXPECT_EQ(pdfsWritten().size(), 2);
    // The approval preview belongs to the e-mail run; plain files are written without it.
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("2 payslip PDF files written in ") + QDir::toNativeSeparators(ctx().payslippdffolder)}) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(payslipreq().pdfcount, 2);
    for (const QString& f : payslipreq().pdffiles) {
        const QString text = qvtest::pdfPageLines(f, 1).join(QLatin1Char('\n'));
        // The file name tells whose slip it is, and 1 - mine is the other employee.
        const int mine = f.contains(QLatin1String("Moyo")) ? 0 : 1;
        EXPECT_TRUE(text.contains(emps[size_t(mine)].surname));
        EXPECT_FALSE(text.contains(emps[size_t(1 - mine)].surname));
        EXPECT_FALSE(text.contains(QLatin1String("Stranger")));
    }
    // A second run replaces the files of the same names.
    request(false);
    ASSERT_TRUE(b67preview());
    EXPECT_EQ(pdfsWritten().size(), 2);

    // E-mailing without the account set up says so before anything is done.
    QDir(slipFolder()).removeRecursively();
    // Forgets the messages of the two runs before, so that the count below covers this request
    // alone.
    dialogs->clear();
    request(true);
    EXPECT_FALSE(b67preview());
    EXPECT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().value(0).startsWith(QLatin1String("The e-mail account is not set up"))) << dialogs->texts().value(0).toStdString();
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(pdfsWritten().isEmpty());
}

// The PDFs written beside the run: taken in the run's order, a file that cannot be written
// reported with its name while the others are written.
TEST_F(PayslipEach, WithoutEmailAFileThatCannotBeWrittenIsReportedAndTheOthersAreWrittenInOrder)
{
    add(emp("00001", "Moyo", "Tendai", "tendai@staff.test", 1000));
    add(emp("00002", "Dube", "Rudo", "rudo@staff.test", 900));
    add(emp("00003", "Ncube", "Farai", "farai@staff.test", 800));
    keyring().remove(kBuiltInMailKey);
    request(false);
    ASSERT_TRUE(b67preview());
    // A copy is needed, because the next request and run replace the list in payslipreq().
    const QStringList files = payslipreq().pdffiles;
    ASSERT_EQ(files.size(), 3);
    // Removed so that the files found at the end can only come from the second run.
    for (const QString& f : files) QFile::remove(f);
    // A folder where the second file goes: that file cannot be made.
    ASSERT_TRUE(QDir().mkpath(files[1]));
    dialogs->clear();
    request(false);
    // One file that cannot be written does not make the run fail.
    ASSERT_TRUE(b67preview());
    // The failed file is left out of the list and the others keep their order; the counter follows
    // the list.
    EXPECT_EQ(payslipreq().pdffiles, (QStringList{files[0], files[2]}));
    EXPECT_EQ(payslipreq().pdfcount, 2);
    // The error is the sole dialog: the usual message with the number of files does not follow it.
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Error Cannot Create PDF File ") + files[1]
                                            + QStringLiteral(" Please Press Enter to continue without it")});
    EXPECT_TRUE(QFileInfo(files[0]).isFile());
    EXPECT_TRUE(QFileInfo(files[2]).isFile());
    // The file after the failed one must still hold its own employee, not one shifted by the gap.
    EXPECT_TRUE(qvtest::pdfPageLines(files[2], 1).join(QLatin1Char(' ')).contains(QLatin1String("Ncube")));
}

TEST_F(PayslipEach, ModeEBothCurrencyEmployeeGetsTheBothCurrencySlipAlone)
{
    ctx().p7flag122 = QStringLiteral("E");
    SlipEmp both = emp("00001", "Moyo", "Tendai", "", 1000);
    // 250 is chosen so that "250.00" can come only from these two fields: the other amounts print
    // as 1,000.00, 200.00, 50.00 and 1,150.00.
    both.usdsal = 250;
    both.usdnet = 250;
    both.anynts = QStringLiteral("Y");
    add(both);
    add(emp("00002", "Dube", "Rudo", "", 900));
    request(false);
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(payslipreq().pdffiles.size(), 2);
    for (const QString& f : payslipreq().pdffiles) {
        // A single page shows that no other slip was added to the file.
        EXPECT_EQ(qvtest::pdfPageCount(f), 1) << f.toStdString();
        const QString text = qvtest::pdfPageLines(f, 1).join(QLatin1Char('\n'));
        if (f.contains(QLatin1String("Moyo"))) {
            EXPECT_TRUE(text.contains(QLatin1String("250.00"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QLatin1String("Dube")));
        } else {
            EXPECT_TRUE(text.contains(QLatin1String("Dube")));
            EXPECT_FALSE(text.contains(QLatin1String("Moyo")));
        }
        EXPECT_FALSE(text.contains(QLatin1String("Stranger")));
    }
}

// Mode "E" with e-mail: the employee paid in both currencies gets the both-currency slip; one with
// no payslip in the period gets no file and no e-mail, even when an earlier file of his name lies
// in the folder; picked employees get one "sent" message each.
TEST_F(PayslipEach, ModeEEmailSendsOnlySlipsWrittenInThisRun)
{
    ctx().p7flag122 = QStringLiteral("E");
    SlipEmp both = emp("00001", "Moyo", "Tendai", "tendai@staff.test", 1000);
    both.usdsal = 250;
    both.usdnet = 250;
    both.anynts = QStringLiteral("Y");
    add(both);
    SlipEmp none = emp("00002", "Dube", "Rudo", "rudo@staff.test", 900);
    none.anyrtgs = QStringLiteral("N");   // paid in neither currency this period: no payslip
    add(none);
    SmtpStub stub(good);
    request(true, QString::number(stub.port()));
    // Set after request(), which would otherwise clear the selection. The picked numbers are
    // filled from index 1.
    payslipreq().specificstaff = QStringLiteral("Y");
    payslipreq().picked[1] = QStringLiteral("00001");
    payslipreq().picked[2] = QStringLiteral("00002");
    // An earlier run's file of the same name.
    ctx().kindletter = QStringLiteral("Q");
    // Sets up the payslip folder before the run does, because slipFolder() is needed for the next
    // line and the folder must exist for the file to open.
    b61subfolders();
    // Must be exactly the name the run would give this employee, or the test would prove nothing.
    const QString stale = slipFolder() + QStringLiteral("/ABC B Pay  250624(6) #001-00002  R Dube - Head office.pdf");
    {
        QFile f(stale);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 an earlier payslip");
    }
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const auto msgs = stub.messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].headers.value(QStringLiteral("to")), QStringLiteral("tendai@staff.test"));
    const QString text = attachedPdfText(msgs[0].parts[1].payload, root.path());
    EXPECT_TRUE(text.contains(QLatin1String("250.00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Dube")));
    // The list holds what this run wrote; the earlier file is still in the folder but not in it.
    EXPECT_EQ(payslipreq().pdffiles.size(), 1);
    const QStringList messages = dialogs->texts(ScriptedDialogs::Kind::Message);
    // The picked employee without a payslip gets no "sent" message of his own, just a line in the
    // closing list.
    EXPECT_EQ(messages, (QStringList{kEmailSentFor + QStringLiteral("00001"),
                                     kEmailsSent + QStringLiteral("\n\n") + kNoEmailTo + QStringLiteral("\n00002 R Dube: no payslip")}));
}

// A message sent whose log line cannot be written is reported as sent and not logged, and the run
// goes on: never an error that would invite sending it again.
TEST_F(PayslipEach, ALogThatCannotBeWrittenIsReportedAndTheRunGoesOn)
{
    add(emp("00001", "Moyo", "Tendai", "tendai@staff.test", 1000));
    add(emp("00002", "Dube", "Rudo", "rudo@staff.test", 900));
    ASSERT_TRUE(QDir().mkpath(joinPath(progFolder(), QStringLiteral("emaillog.txt"))));   // a folder where the log should be
    SmtpStub stub(good);
    request(true, QString::number(stub.port()));
    ASSERT_TRUE(b67preview());
    EXPECT_EQ(stub.messages().size(), 2u);
    const QStringList messages = dialogs->texts(ScriptedDialogs::Kind::Message);
    ASSERT_EQ(messages.size(), 3) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages[0].startsWith(QLatin1String("The payslip of Employee 00001 was e-mailed, but the e-mail log could not be written")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith(QLatin1String("The payslip of Employee 00002 was e-mailed"))) << messages[1].toStdString();
    // Nothing is added to the closing text, because both employees did get their message.
    EXPECT_EQ(messages[2], kEmailsSent);
    for (const QString& m : messages) EXPECT_FALSE(m.contains(QLatin1String("Error Sending Email")));
}

// Needs no database or mail server: the name functions are called directly with their inputs.
TEST(PayslipEachNames, FileNamesGreetingsAndSubjects)
{
    // The first five fields are inputs, the last three the expected results.
    struct Case {
        const char *first, *surname, *inits, *sex, *sort;
        const char *fileName, *greeting, *subjectName;
    };
    // Sort "F" puts the first name into file name and subject, or the initials when there is none;
    // "N" uses the initials. The greeting takes the first name whenever there is one, whatever the
    // sort, and otherwise a title by sex with the first initial, or the surname alone.
    const Case cases[] = {
        {"", "S", "J K", "M", "N", "JK S", "Mr. J S", "J S"},
        {"", "S", "", "M", "N", "S", "Mr. S", "S"},
        {"", "S", "J", "F", "N", "J S", "Ms. J S", "J S"},
        {"Jane", "S", "J", "F", "N", "J S", "Jane", "J S"},
        {"Jane", "S", "J", "F", "F", "Jane S", "Jane", "Jane S"},
        {"", "S", "J", "M", "F", "J S", "Mr. J S", "J S"},
    };
    for (const Case& c : cases) {
        SlipMailInputs in;
        in.names = {QString::fromLatin1(c.first), QString::fromLatin1(c.surname), QString::fromLatin1(c.inits), QString::fromLatin1(c.sex)};
        // The mail text is not given the sort. The two "Jane" cases have the same names and differ
        // only in this file name, and that is how the subject comes out as "J S" or "Jane S".
        in.fileName = slipFileName(in.names, QString::fromLatin1(c.sort));
        in.paydate = QStringLiteral("31/12/2024");
        EXPECT_EQ(in.fileName, QString::fromLatin1(c.fileName)) << c.first << "|" << c.inits << "|" << c.sort;
        const SlipMailText t = slipMailText(in);
        EXPECT_EQ(t.greeting, QString::fromLatin1(c.greeting));
        EXPECT_EQ(t.subject, QStringLiteral("Payslip for December 2024 for ") + QString::fromLatin1(c.subjectName));
    }
    // The blanks matter: the date brings its own leading space and the tag its own trailing one,
    // which gives the double spaces in the result, while the blanks around the description are
    // trimmed.
    EXPECT_EQ(slipFileTitle(QStringLiteral("ABC"), QStringLiteral("B"), QStringLiteral(" 311224"), 12, slipFileTag(QStringLiteral("001"), QStringLiteral("12")),
                            QStringLiteral("J S"), QStringLiteral("  Head office         ")),
              QStringLiteral("ABC B Pay  311224(12) #001-12  J S - Head office"));
    // Blanks around both parts are dropped and one is kept at the end, as the title above relies
    // on.
    EXPECT_EQ(slipFileTag(QStringLiteral("  1"), QStringLiteral(" 12")), QStringLiteral("#1-12 "));
}

} // namespace
