// The payslip items of the main menu, offscreen, for company ABC beside company XYZ with the same
// employee numbers: "Payslips" with individual PDFs e-mailed to staff (the run's status boxes, the
// closing name chosen on the e-mail screen, one message per employee of this company), and "Past
// Payslips" (the chosen period's history to a PDF, no row changed; a year without pay updates
// says so).
#include "codescreenfixture.h"
#include "common/mailsettings.h"
#include "platform/keyring.h"
#include "platform/progress.h"
#include "platform/settings.h"
#include "reports/pastsliplayouts.h"
#include "reports/payslipeach.h"
#include "reports/payslips.h"
#include "reports/reportheads.h"
#include "reports/reportoutput.h"
#include "screens/backup/backupscreens.h"
#include "screens/reports/reportscreens.h"
#include "support/smtpstub.h"

#include "../reports/pdftext.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using qv::ctx;

namespace {

// Counts previews instead of showing them. The viewer is handed over as a unique_ptr, so a test
// cannot ask it anything afterwards; the count therefore goes through a pointer to an int which
// the fixture holds and this class does not own.
class Viewer : public qv::rep::ReportViewer {
public:
    explicit Viewer(int* n) : n_(n) {}
    void preview(const qv::rep::Document&, int) override { ++*n_; }

private:
    int* n_;
};

// Builds two companies that share the employee numbers 00001 and 00002 and differ in surname and
// mail address, so a query that forgets the company shows up as a wrong name or an extra message.
class PayslipMenus : public CodeScreenTest {
protected:
    void SetUp() override
    {
        CodeScreenTest::SetUp();
        qv::installReportScreens();
        qv::installBackupScreens();
        // The contact name set here is what the e-mail screen later shows as its originator while
        // "Operator" is selected.
        sql(QStringLiteral("update qvcompany set c2paydate = '31/03/2025', c2paid = 'M', c2contact = 'Rudo Banda', c2cell = '0772000000' "
                           "where c2comp = 'ABC'"));
        // There is no where clause, so this reaches the parameters of both companies.
        sql(QStringLiteral("update qvparam set p7flag68 = 'B', p7flag122 = 'N', p7flag52 = 'N'"));
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1flag18) values (?, '0', 'Y')"), {k});
            sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Head Office')"), {k});
            for (const auto& [n, name] : {std::pair{"00001", "Moyo"}, std::pair{"00002", "Dube"}}) {
                const QString number = QString::fromLatin1(n);
                const QString surname = k == QLatin1String("ABC") ? QString::fromLatin1(name) : QStringLiteral("Other");
                sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1current, m1absent, m1endyr, m1enddm, "
                                   "m1pmethod, m1salary) values (?, ?, ?, 'Tendai', '001', 'Y', 'N', 0, 0, 'C', 500)"),
                    {k, number, surname});
                sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5endyr, p5enddm, p5absent, p5current, p5herenow, "
                                   "p5anyrtgs, p5fmedaid) values (?, '001', ?, 0, 0, 'N', 'Y', 'Y', 'Y', 'Y')"),
                    {k, number});
                // The net pay follows from the deduction stored next: 500 less 50 PAYE is 450. Two
                // such employees give the company totals below, gross 1000 and net 900, so a
                // change to one figure needs the others changed with it.
                sql(QStringLiteral("insert into qvmtd (m3comp, m3number, m3salary, m3net) values (?, ?, 500, 450)"), {k, number});
                sql(QStringLiteral("insert into qvpaydedn (p4comp, p4number, p4ded1, p4desc1, p4amt1) values (?, ?, 100, 'PAYE', 50)"),
                    {k, number});
                sql(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6longemail) values (?, ?, ?)"),
                    {k, number, surname.toLower() + QStringLiteral("@") + k.toLower() + QStringLiteral(".test")});
            }
        }
        // The pay of the period in hand (the first of 2025: no pay update yet).
        for (const char* p : {"001", "999"})
            sql(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7gross, c7net, c7anyrtgs, c7rtnogross) values "
                               "('ABC', ?, 2025, 1, 1000, 900, 'Y', 2)"),
                {QString::fromLatin1(p)});
        // Ownership passes to the report code; the counter stays here, where the tests read it.
        qv::rep::setReportViewer(std::make_unique<Viewer>(&previews));
    }

    int previews = 0;
};

// Goes from a local mail server to the finished messages: the settings point the mailer at the
// stub, the e-mail screen leaves the chosen originator in the shared mail variables, the payslip
// run uses it, and the stub's messages are read back at the end.
TEST_F(PayslipMenus, PayslipsWithBothOptionsYesMailEachEmployeeSignedByTheChosenOriginator)
{
    qvtest::TestCertificates certs;
    ASSERT_TRUE(certs.ok());
    const auto cert = certs.make(QStringLiteral("mail"), QStringLiteral("IP:127.0.0.1"), true);
    qvtest::SmtpStub stub(cert);
    // The keyring is shared by the whole process, so the one in place is kept and put back as the
    // last step. The mail key stored next goes into the temporary one.
    auto previousKeyring = qv::setKeyring(std::make_unique<qv::MemoryKeyring>());
    qv::keyring().store(qv::kBuiltInMailKey, QStringLiteral("abcd efgh ijkl mnop"));
    qv::setSetting(qv::kMailHostSetting, QStringLiteral("127.0.0.1"));
    // The port is known once the stub exists, so the stub has to be built before the settings are
    // written.
    qv::setSetting(qv::kMailPortSetting, QString::number(stub.port()));
    qv::setSetting(qv::kMailUserSetting, QStringLiteral("payslips@quorin.test"));
    qv::setSetting(qv::kMailCaFileSetting, certs.ca());
    // Two entries with a gap between them: entry 6 is the recipient shown when the screen opens,
    // and entry 1 is what an unknown originator falls back to.
    qv::setSetting(qv::supportNameSetting(1), QStringLiteral("Chipo"));
    qv::setSetting(qv::supportAddressSetting(1), QStringLiteral("chipo@support.test"));
    qv::setSetting(qv::supportNameSetting(6), QStringLiteral("Farai"));
    qv::setSetting(qv::supportAddressSetting(6), QStringLiteral("farai@support.test"));
    // This variable outlives a screen. A name left in it by an earlier test could change which
    // originator the screen opens with, and the check for "Operator" relies on a fresh start.
    qv::mailvars().emailoriginator.clear();
    dialogs->setDefaultAnswer(qv::Answer::Yes);

    // The e-mail screen: the recipient list with entry 6 shown; the originator chosen there
    // closes the payslip e-mails.
    openItem("EmailSettings1", "Tqvemail", [&](QDialog* d) {
        EXPECT_EQ(c(d, "cmbrecipient")->currentText(), QStringLiteral("Farai"));
        EXPECT_EQ(e(d, "edtrecipient")->text(), QStringLiteral("farai@support.test"));
        EXPECT_EQ(c(d, "cmborigin")->currentText(), QStringLiteral("Operator"));
        EXPECT_EQ(e(d, "edtorigin")->text(), QStringLiteral("Rudo Banda"));
        c(d, "cmborigin")->setCurrentText(QStringLiteral("Chipo"));
        EXPECT_EQ(e(d, "edtorigin")->text(), QStringLiteral("Chipo"));
        c(d, "cmborigin")->setCurrentText(QStringLiteral("Nobody"));   // not in the list: entry 1
        EXPECT_EQ(c(d, "cmborigin")->currentText(), QStringLiteral("Chipo"));
    });
    // The choice has to survive the closing of the screen, since the payslip run below picks it up
    // from here and not from the dialog.
    EXPECT_EQ(qv::mailvars().emailoriginator, QStringLiteral("Chipo"));

    QStringList status;
    // Starts at a value the finished bar cannot have, so the comparison with 2 fails if the
    // callback never ran.
    int gauge = -1;
    openItem("PayslipsbyPayPoint1", "Tqvqpslipmenu", [&](QDialog* d) {
        c(d, "cmbearly")->setCurrentText(QStringLiteral("Print All"));
        c(d, "cmbprintall")->setCurrentText(QStringLiteral("Yes"));
        c(d, "cmbemail")->setCurrentText(QStringLiteral("Yes"));
        EXPECT_FALSE(e(d, "edttcount")->isVisible());
        // This text is looked for again in the body of both messages, set off by two line breaks
        // ahead of the closing.
        e(d, "edtcomm2")->setText(QStringLiteral("Thank you"));
        // The run is over when click returns, which is why the boxes can be read on the next line
        // without waiting.
        w<QPushButton>(d, "btnsend")->click();
        // The order of the names has to match the expected list after the callback, as the two are
        // compared position by position.
        for (const char* box : {"edtnumber", "edtname", "edtread", "edtempcount", "edttcount", "edtsent", "edtstarttime"})
            status << e(d, box)->text();
        gauge = w<QProgressBar>(d, "gaugeupdate")->value();
        EXPECT_FALSE(e(d, "edtcurrenttime")->text().isEmpty());
    });
    // The last employee, two read of two current, three outputs (the approval's preview, two
    // PDFs), two messages.
    EXPECT_EQ(status, (QStringList{QStringLiteral("00002"), QStringLiteral("Dube"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("2"), qv::payslipreq().eachstart}));
    // The bar ends at the number of employees, not at a percentage.
    EXPECT_EQ(gauge, 2);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(dialogs->saw(qv::kEmailsSent)) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const auto msgs = stub.messages();
    // Two messages and not four: the employees of XYZ with the same numbers get none. This has to
    // be an ASSERT, because the lines below index both entries.
    ASSERT_EQ(msgs.size(), 2u);
    // The messages follow employee number, 00001 before 00002; sorted by surname, Dube would come
    // first.
    EXPECT_EQ(msgs[0].headers.value(QStringLiteral("to")), QStringLiteral("moyo@abc.test"));
    EXPECT_EQ(msgs[1].headers.value(QStringLiteral("to")), QStringLiteral("dube@abc.test"));
    for (const auto& m : msgs) {
        const QString body = QString::fromUtf8(m.parts[0].payload);
        // Checked with endsWith so that the closing name is the very last text, and it must be
        // Chipo as chosen, not the company contact Rudo Banda.
        EXPECT_TRUE(body.endsWith(QLatin1String("<br /><br />Kind Regards<br />Chipo"))) << body.toStdString();
        EXPECT_TRUE(body.contains(QLatin1String("<br /><br />Thank you")));
    }
    qv::setKeyring(std::move(previousKeyring));
}

// Adds pay history to the two companies: updates for periods 1 and 2, and transactions in period 2
// for employee 00001 alone, so that 00002 is read by the run but has nothing to print.
class PastPayslipMenu : public PayslipMenus {
protected:
    void SetUp() override
    {
        PayslipMenus::SetUp();
        for (int p = 1; p <= 2; ++p) {
            const QString payday = p == 1 ? QStringLiteral("31/01/2025") : QStringLiteral("28/02/2025");
            sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', '', 2025, ?, ?)"), {p, payday});
            sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday, c3crossrate) values ('ABC', 2025, ?, ?, ?, 1)"),
                {p, payday, payday});
        }
        // Period 3 has dates but no row in qvcntr. The screen must therefore offer period 2, the
        // last one updated, and not the last one in the calendar.
        sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday, c3crossrate) values ('ABC', 2025, 3, "
                           "'31/03/2025', '31/03/2025', 1)"));
        for (const char* comp : {"ABC", "XYZ"}) {
            // The amounts tell the companies apart in the PDF text. Both nets are the gross less
            // the PAYE of 100: 1234 gives 1134, and 98765 gives 98665.
            const bool abc = QLatin1String(comp) == QLatin1String("ABC");
            sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1paydate, t1gross, t1net, t1salary, t1paye, "
                               "t1dedns, t1odedns) values (?, '00001', 2025, 2, '001', '28/02/2025', ?, ?, ?, 100, 0, 0)"),
                {QString::fromLatin1(comp), abc ? 1234.0 : 98765.0, abc ? 1134.0 : 98665.0, abc ? 1234.0 : 98765.0});
            // The single earnings line equals the gross of the transaction above, so the payslip's
            // detail and its total agree.
            sql(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1qty, y1amt, y1actyear) "
                               "values (?, '00001', 2025, 2, 1, 1, 0, ?, 2025)"),
                {QString::fromLatin1(comp), abc ? 1234.0 : 98765.0});
        }
    }
    // Takes a snapshot of a table as one string per row, for comparing before and after. The table
    // name is joined into the SQL because a name cannot be bound. A null column and an empty one
    // give the same empty cell.
    QStringList rows(const char* table)
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select * from ") + QLatin1String(table));
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i) cols << q.value(i).toString();
            out << cols.join(QLatin1Char('|'));
        }
        // A select without an order by promises no row order, so sorting keeps two snapshots of
        // the same rows equal.
        out.sort();
        return out;
    }
};

TEST_F(PastPayslipMenu, PastPayslipsPrintTheLastUpdatedPeriodToAPdfAndChangeNothing)
{
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    const char* const tables[] = {"qvpayallow", "qvpaydedn", "qvpayline", "qvpmaster", "qvppt", "qvltran", "qvtran", "qvmaster", "qvcompany", "qvcodates", "qvtmaster"};
    // Taken before the screen opens: opening it writes nothing either (the pay points' print marks
    // and counts of the last run stay). QVQUEST is left out: the company load of every screen fills
    // its empty settings with their defaults.
    sql(QStringLiteral("update qvppt set p1print = 'Y', p1count1 = 2, p1count2 = 1 where p1comp = 'ABC'"));
    // Entry i belongs to tables[i]; the comparison at the end pairs them by index.
    std::vector<QStringList> before;
    for (const char* t : tables) before.push_back(rows(t));
    QString file;
    // The employee boxes while the run reads: every employee in range, in order, with his name and
    // the records read so far.
    QStringList seen;
    openItem("reports_reportsbyperiod_seldomused_pastpayslips", "Tqvqgpayslip", [&](QDialog* d) {
        // The dialog is passed as the context object, so Qt drops the connection when the dialog
        // is destroyed and the lambda cannot touch its boxes afterwards.
        QObject::connect(&qv::progress(), &qv::Progress::changed, d, [&seen, d] {
            const QString n = e(d, "edtnumber")->text();
            if (!n.isEmpty() && e(d, "edtnumber")->isVisible())
                seen << n + QLatin1Char(' ') + e(d, "edtname")->text() + QLatin1Char(' ') + e(d, "edtempcount")->text();
        });
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Past Payslip"));
        EXPECT_EQ(e(d, "edtscryear")->text(), QStringLiteral("2025"));
        EXPECT_EQ(e(d, "edtupdates")->text(), QStringLiteral("2"));
        EXPECT_EQ(c(d, "cmbperiod")->currentText(), QStringLiteral("2"));
        // The date part is the pay day of the chosen period, 28/02/2025 written as 280225. The
        // check stops at the dot; the extension is checked on the file itself.
        EXPECT_TRUE(e(d, "edtfilename")->text().startsWith(QStringLiteral("ABC Past Payslip 2025  280225."))) << e(d, "edtfilename")->text().toStdString();
        // One pay point: the employee range is offered.
        EXPECT_TRUE(e(d, "edtfrommanno")->isVisible());
        QTest::keyClick(c(d, "cmbperiod"), Qt::Key_F10);
        file = qv::repvars().pdffile;
        // One payslip printed although two employees were read, as the count box below shows:
        // 00002 has no transaction in period 2.
        EXPECT_EQ(e(d, "edtprint")->text(), QStringLiteral("1"));
        // After the run the boxes keep the last employee read and the count.
        EXPECT_EQ(e(d, "edtnumber")->text(), QStringLiteral("00002"));
        EXPECT_EQ(e(d, "edtname")->text(), QStringLiteral("Dube"));
        EXPECT_EQ(e(d, "edtempcount")->text(), QStringLiteral("2"));
    });
    // Guards the call to front, which is not allowed on an empty list.
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.front(), QStringLiteral("00001 Moyo 1"));
    // Progress can be signalled several times for one employee, so repeats are accepted; what must
    // not appear is a mix such as the new number with the old name or count.
    for (const QString& s : seen) EXPECT_TRUE(s == QStringLiteral("00001 Moyo 1") || s == QStringLiteral("00002 Dube 2")) << s.toStdString();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this PDF?")));
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString() << " " << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("ABC Past Payslip 2025  280225.pdf"));
    const QString text = qvtest::pdfPageLines(file, 1).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("1,234.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Moyo"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("98,765.00")));
    EXPECT_FALSE(text.contains(QStringLiteral("Dube")));   // no history in the period: no payslip
    for (size_t i = 0; i < std::size(tables); ++i) EXPECT_EQ(rows(tables[i]), before[i]) << tables[i];
    QFile::remove(file);
}

TEST_F(PastPayslipMenu, AYearWithoutPayUpdatesSaysSoAndAsksNothing)
{
    // Removes the updates of both companies, which leaves the period list with nothing to offer.
    sql(QStringLiteral("delete from qvcntr"));
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    openItem("reports_reportsbyperiod_seldomused_pastpayslips", "Tqvqgpayslip", [&](QDialog* d) {
        EXPECT_EQ(c(d, "cmbperiod")->count(), 0);
        w<QPushButton>(d, "btnpreview")->click();
    });
    // Compares the whole list, so a question asked before or after the message would fail the test
    // even though the default answer would have let it pass.
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kNoUpdatesThisYear});
    EXPECT_EQ(previews, 0);
}

} // namespace
