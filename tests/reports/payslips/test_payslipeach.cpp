// Individual PDF payslips e-mailed for company ABC beside XYZ with the same employee numbers, a
// local SMTP server (tests/support/smtpstub.py) with a certificate made for the test, over rows
// written by hand for the one case no run makes: a current employee paid in neither currency is
// named in the end message as having no payslip. The pay generation drops an employee it pays
// nothing (his pay-master row neither current nor here now), so no run keeps such a row. The
// e-mailed and individual payslips of periods the runs paid are tested over those runs
// (tests/app/reports/test_payrunpayslips.cpp). Also the file names, greetings and subjects.
#include "reports/payslips/payslipeach.h"
#include "reports/payslips/payslips.h"
#include "reports/engine/reportoutput.h"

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
using qvtest::TestCertificates;

namespace {

const QString kPassword = QStringLiteral("abcd efgh ijkl mnop");

using reporttest::PreviewCounter;

struct SlipEmp {
    QString comp = QStringLiteral("ABC"), ppt = QStringLiteral("001"), number, surname, first, inits, sex = QStringLiteral("M");
    double salary = 0, overtime = 0, paye = 0, net = 0;
    double usdsal = 0, usdnet = 0;
    QString anyrtgs = QStringLiteral("Y"), anynts = QStringLiteral("N");
    QString email;           // p6longemail ("-": no personal row)
    QString shortEmail;      // p6email
};

// Every line of every page of a PDF held in memory.
QString attachedPdfText(const QByteArray& bytes, const QString& folder)
{
    const QString file = folder + QStringLiteral("/attached.pdf");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write(bytes);
    f.close();
    QStringList lines;
    const int pages = qvtest::pdfPageCount(file);
    for (int p = 1; p <= pages; ++p) lines += qvtest::pdfPageLines(file, p);
    return lines.join(QLatin1Char('\n'));
}

class PayslipEach : public qvtest::CompanyTest {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    std::unique_ptr<Keyring> previousKeyring;
    TestCertificates certs;
    TestCertificates::Pair good;
    std::vector<SlipEmp> emps;
    int previews = 0;

    void SetUp() override
    {
        CompanyTest::SetUp();
        ensureRootFolders();
        ASSERT_TRUE(certs.ok());
        good = certs.make(QStringLiteral("good"), QStringLiteral("IP:127.0.0.1"), true);
        ASSERT_TRUE(certs.ok());
        previousKeyring = setKeyring(std::make_unique<MemoryKeyring>());
        keyring().store(kBuiltInMailKey, kPassword);
        setSetting(kMailHostSetting, QStringLiteral("127.0.0.1"));
        setSetting(kMailUserSetting, QStringLiteral("payslips@quorin.test"));
        setSetting(kMailPayslipSenderSetting, QStringLiteral("payslips@quorin.test"));
        setSetting(kMailCaFileSetting, certs.ca());
        mailvars() = MailSettings();

        Context& c = ctx();
        c.c2name = QStringLiteral("ABC Holdings");
        c.compfolder = QStringLiteral("ABC");
        c.c2period = 6;
        c.c2paydate = QStringLiteral("25/06/2024");
        c.c2paid = QStringLiteral("M");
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
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            // Two companies in one file. By hand: the period of the case below, whose current
            // employee paid in neither currency no run keeps.
            exec(QStringLiteral("insert into qvparam (p7comp, p7flag68) values (?, 'B')"), {comp});
            // The payslip options of each company, with the rows above.
            exec(QStringLiteral("insert into qvquest (q1comp, q1seq) values (?, '0')"), {comp});
            // The pay point of each company, with the rows above.
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', ?)"),
                 {comp, comp == QLatin1String("ABC") ? QStringLiteral("Head office") : QStringLiteral("Elsewhere")});
            for (const char* p : {"001", "999"}) {
                // The totals of the period, with the rows above.
                addTotals(2024, 6, QStringLiteral("N"), QString::fromLatin1(p), comp);
                exec(QStringLiteral("update qvcotots set c7gross = 5000, c7net = 4000, c7anyrtgs = 'Y', c7rtnogross = 3, c7nstnogross = 2 "
                                    "where c7comp = ? and c7ppt = ?"),
                     {comp, QString::fromLatin1(p)});
            }
        }
        // The other company: the same numbers, its own names, amounts and addresses.
        for (const char* n : {"00001", "00002", "00003", "00004", "00005"}) {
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
        rep::setReportViewer(std::make_unique<PreviewCounter>(&previews));
    }
    void TearDown() override
    {
        setKeyring(std::move(previousKeyring));
        CompanyTest::TearDown();
    }

    void add(const SlipEmp& s)
    {
        // By hand: the period of the case below, whose current employee paid in neither currency
        // no run keeps.
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5endyr, p5enddm, p5absent, p5current, p5herenow, p5anyrtgs, "
                            "p5anynts, p5pslip) values (?, ?, ?, 0, 0, 'N', 'Y', 'Y', ?, ?, 'B')"),
             {s.comp, s.ppt, s.number, s.anyrtgs, s.anynts});
        // The employee of that pay-master row, by hand with it.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1inits, m1sex, m1ppt, m1cost, m1idno, m1job, m1grade) "
                            "values (?, ?, ?, ?, ?, ?, ?, 'C1', 'ID1', 'Clerk', 'G1')"),
             {s.comp, s.number, s.surname, s.first, s.inits, s.sex, s.ppt});
        // His month-to-date row, by hand with it.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3salary, m3net, m3earnings, m3prgross, m3totdedns, m3paye, m3nstsal, "
                            "m3nstnet, m3prnstgross) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {s.comp, s.number, s.salary, s.net, s.overtime, s.salary + s.overtime, s.paye, s.paye, s.usdsal, s.usdnet, s.usdsal});
        // His payslip lines, by hand with it.
        exec(QStringLiteral("insert into qvpayallow (p3comp, p3number, p3all1, p3desc1, p3amt1) values (?, ?, 5, 'Overtime', ?)"),
             {s.comp, s.number, s.overtime});
        // His payslip deduction lines, by hand with it.
        exec(QStringLiteral("insert into qvpaydedn (p4comp, p4number, p4ded1, p4desc1, p4amt1) values (?, ?, 100, 'PAYE', ?)"),
             {s.comp, s.number, s.paye});
        if (s.email != QLatin1String("-"))
            // His e-mail address as the personal details screen keeps it.
            exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6longemail, p6email) values (?, ?, ?, ?)"),
                 {s.comp, s.number, s.email, s.shortEmail});
        if (s.comp == QLatin1String("ABC")) emps.push_back(s);
    }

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

    QString slipFolder() const { return ctx().payslippdffolder; }
};

// Mode "E" with e-mail: the employee paid in both currencies gets the both-currency slip; a
// current employee with no payslip in the period (paid in neither currency, kept current: a row
// no run keeps, see the heading) gets no file and no e-mail, even when an earlier file of his
// name lies in the folder, and the end message names him; picked employees get one "sent"
// message each.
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
    payslipreq().specificstaff = QStringLiteral("Y");
    payslipreq().picked[1] = QStringLiteral("00001");
    payslipreq().picked[2] = QStringLiteral("00002");
    // An earlier run's file of the same name.
    ctx().kindletter = QStringLiteral("Q");
    b61subfolders();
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
    EXPECT_EQ(payslipreq().pdffiles.size(), 1);
    const QStringList messages = dialogs->texts(ScriptedDialogs::Kind::Message);
    EXPECT_EQ(messages, (QStringList{kEmailSentFor + QStringLiteral("00001"),
                                     kEmailsSent + QStringLiteral("\n\n") + kNoEmailTo + QStringLiteral("\n00002 R Dube: no payslip")}));
}

TEST(PayslipEachNames, FileNamesGreetingsAndSubjects)
{
    struct Case {
        const char *first, *surname, *inits, *sex, *sort;
        const char *fileName, *greeting, *subjectName;
    };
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
        in.fileName = slipFileName(in.names, QString::fromLatin1(c.sort));
        in.paydate = QStringLiteral("31/12/2024");
        EXPECT_EQ(in.fileName, QString::fromLatin1(c.fileName)) << c.first << "|" << c.inits << "|" << c.sort;
        const SlipMailText t = slipMailText(in);
        EXPECT_EQ(t.greeting, QString::fromLatin1(c.greeting));
        EXPECT_EQ(t.subject, QStringLiteral("Payslip for December 2024 for ") + QString::fromLatin1(c.subjectName));
    }
    EXPECT_EQ(slipFileTitle(QStringLiteral("ABC"), QStringLiteral("B"), QStringLiteral(" 311224"), 12, slipFileTag(QStringLiteral("001"), QStringLiteral("12")),
                            QStringLiteral("J S"), QStringLiteral("  Head office         ")),
              QStringLiteral("ABC B Pay  311224(12) #001-12  J S - Head office"));
    EXPECT_EQ(slipFileTag(QStringLiteral("  1"), QStringLiteral(" 12")), QStringLiteral("#1-12 "));
}

} // namespace
