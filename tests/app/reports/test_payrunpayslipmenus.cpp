// The payslip items of the main menu over what the pay run stored: a company made by the take-on
// run paying the local currency on the bordered layout, two employees made through their own
// routine with their e-mail addresses, period 1 paid by pay generation and closed by the pay update
// and period 2 generated, a third employee taken on for period 2 only (or, for a year without
// pay updates, period 1 generated alone). "Payslips" with individual
// PDFs e-mailed to staff (the run's status boxes, the closing name chosen on the e-mail screen, one
// message per employee of the period); "Past Payslips" (period 1's stored history to a PDF, each
// slip the employee's stored figures, no row changed); a company without pay updates says so.
#include "common/mailsettings.h"
#include "platform/keyring.h"
#include "platform/progress.h"
#include "platform/settings.h"
#include "reports/payslips/pastsliplayouts.h"
#include "reports/payslips/payslipeach.h"
#include "reports/payslips/payslips.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "screens/backup/backupscreens.h"
#include "screens/reports/reportscreens.h"
#include "support/smtpstub.h"
#include "payrunmenufixture.h"
#include "support/printedamount.h"
#include "support/previewviewers.h"

#include "../reports/pdftext.h"

#include <QFile>
#include <QComboBox>
#include <QFileInfo>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace qv;

namespace {


struct QpbSlipStaff {
    const char* number;
    const char* surname;
    double salary;
};
const QpbSlipStaff kQpbSlipStaff[] = {{"    1", "Moyo", 22000}, {"    2", "Dube", 18000}};
const QString kQpbSlipNewcomer = QStringLiteral("    3");


class QpbSlipMenusRun : public PayRunMenuTest {
protected:
    void SetUp() override
    {
        PayRunMenuTest::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure()) return;
        // The bordered layout, as the Payslips screen stores the layout of its last run; the
        // company's contact as Company Details saves it.
        exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvcompany set c2contact = 'Rudo Banda', c2cell = '0772000000' where c2comp = 'ABC'"));
        for (const QpbSlipStaff& s : kQpbSlipStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QString::fromLatin1(s.surname));
            setSalary(number, s.salary, 0, QStringLiteral("m1pmethod = 'C'"));
            if (qpbAddresses()) qpbEmail(number, QString::fromLatin1(s.surname).toLower() + QStringLiteral("@abc.test"));
        }
        if (qpbPaid()) {
            payHistory(1, {}, [this](int) {
                // Taken on for period 2: no history of period 1.
                createEmployee(kQpbSlipNewcomer, ppt, QStringLiteral("Farai"), QStringLiteral("M"), QStringLiteral("Newcomer"));
                setSalary(kQpbSlipNewcomer, 9000, 0, QStringLiteral("m1pmethod = 'C'"));
                qpbEmail(kQpbSlipNewcomer, QStringLiteral("newcomer@abc.test"));
            });
            if (HasFatalFailure()) return;
        } else {
            generatePeriod();
            if (HasFatalFailure()) return;
        }
        openMenu([] {
            installReportScreens();
            installBackupScreens();
        });
        if (HasFatalFailure()) return;
        rep::setReportViewer(std::make_unique<qvtest::PreviewCounter>(&previews));
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        PayRunMenuTest::TearDown();
    }
    virtual bool qpbPaid() const { return true; }
    virtual bool qpbAddresses() const { return true; }
    // Whether the Payslips screen offers e-mailing once individual PDFs are asked for.
    bool qpbEmailOffered()
    {
        bool shown = false;
        openFromMenu("PayslipsbyPayPoint1", "Tqvqpslipmenu", [&](QDialog* d) {
            c(d, "cmbprintall")->setCurrentText(QStringLiteral("Yes"));
            shown = c(d, "cmbemail")->isVisible();
        });
        return shown;
    }
    // The e-mail switch the last generation saved.
    static QString qpbEmailSwitch()
    {
        return scalar(QStringLiteral("select q1flag18 from qvquest where q1comp = 'ABC' and q1seq = '0'")).toString().trimmed();
    }
    // The employee's e-mail address as the Personal Details screen saves it.
    static void qpbEmail(const QString& number, const QString& address)
    {
        exec(QStringLiteral("update or insert into qvpersonal (p6comp, p6number, p6longemail) values ('ABC', ?, ?) matching (p6comp, p6number)"),
             {number, address});
    }
    static QStringList qpbRows(const char* table)
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from ") + QLatin1String(table));
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i) cols << q.value(i).toString();
            out << cols.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }

    int previews = 0;
};

// Period 1 generated, no pay update yet.
class QpbSlipMenusUnpaid : public QpbSlipMenusRun {
protected:
    bool qpbPaid() const override { return false; }
};
// The same, no employee with an e-mail address.
class QpbSlipMenusNoAddress : public QpbSlipMenusUnpaid {
protected:
    bool qpbAddresses() const override { return false; }
};

TEST_F(QpbSlipMenusRun, PayslipsWithBothOptionsYesMailEachEmployeeSignedByTheChosenOriginator)
{
    // The generation found the employees' addresses: e-mailing is offered.
    ASSERT_EQ(qpbEmailSwitch(), QStringLiteral("Y"));
    qvtest::TestCertificates certs;
    ASSERT_TRUE(certs.ok());
    const auto cert = certs.make(QStringLiteral("mail"), QStringLiteral("IP:127.0.0.1"), true);
    qvtest::SmtpStub stub(cert);
    auto previousKeyring = setKeyring(std::make_unique<MemoryKeyring>());
    keyring().store(kBuiltInMailKey, QStringLiteral("abcd efgh ijkl mnop"));
    setSetting(kMailHostSetting, QStringLiteral("127.0.0.1"));
    setSetting(kMailPortSetting, QString::number(stub.port()));
    setSetting(kMailUserSetting, QStringLiteral("payslips@quorin.test"));
    setSetting(kMailCaFileSetting, certs.ca());
    setSetting(supportNameSetting(1), QStringLiteral("Chipo"));
    setSetting(supportAddressSetting(1), QStringLiteral("chipo@support.test"));
    setSetting(supportNameSetting(6), QStringLiteral("Farai"));
    setSetting(supportAddressSetting(6), QStringLiteral("farai@support.test"));
    mailvars().emailoriginator.clear();
    dialogs->setDefaultAnswer(Answer::Yes);

    // The e-mail screen: the recipient list with entry 6 shown; the originator chosen there
    // closes the payslip e-mails.
    openFromMenu("EmailSettings1", "Tqvemail", [&](QDialog* d) {
        EXPECT_EQ(c(d, "cmbrecipient")->currentText(), QStringLiteral("Farai"));
        EXPECT_EQ(e(d, "edtrecipient")->text(), QStringLiteral("farai@support.test"));
        EXPECT_EQ(c(d, "cmborigin")->currentText(), QStringLiteral("Operator"));
        EXPECT_EQ(e(d, "edtorigin")->text(), QStringLiteral("Rudo Banda"));
        c(d, "cmborigin")->setCurrentText(QStringLiteral("Chipo"));
        EXPECT_EQ(e(d, "edtorigin")->text(), QStringLiteral("Chipo"));
        c(d, "cmborigin")->setCurrentText(QStringLiteral("Nobody"));   // not in the list: entry 1
        EXPECT_EQ(c(d, "cmborigin")->currentText(), QStringLiteral("Chipo"));
    });
    EXPECT_EQ(mailvars().emailoriginator, QStringLiteral("Chipo"));

    QStringList status;
    int gauge = -1;
    openFromMenu("PayslipsbyPayPoint1", "Tqvqpslipmenu", [&](QDialog* d) {
        c(d, "cmbearly")->setCurrentText(QStringLiteral("Print All"));
        c(d, "cmbprintall")->setCurrentText(QStringLiteral("Yes"));
        c(d, "cmbemail")->setCurrentText(QStringLiteral("Yes"));
        EXPECT_FALSE(e(d, "edttcount")->isVisible());
        e(d, "edtcomm2")->setText(QStringLiteral("Thank you"));
        w<QPushButton>(d, "btnsend")->click();
        for (const char* box : {"edtnumber", "edtname", "edtread", "edtempcount", "edttcount", "edtsent", "edtstarttime"})
            status << e(d, box)->text();
        gauge = w<QProgressBar>(d, "gaugeupdate")->value();
        EXPECT_FALSE(e(d, "edtcurrenttime")->text().isEmpty());
    });
    // The last employee, three read of three current, four outputs (the approval's preview, three
    // PDFs), three messages.
    ASSERT_EQ(status.size(), 7) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(status.mid(0, 6), (QStringList{kQpbSlipNewcomer, QStringLiteral("Newcomer"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("4"),
                                             QStringLiteral("3")}))
        << status.join('|').toStdString();
    EXPECT_EQ(status[6], payslipreq().eachstart);
    EXPECT_EQ(gauge, 3);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(dialogs->saw(kEmailsSent)) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const auto msgs = stub.messages();
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[0].headers.value(QStringLiteral("to")), QStringLiteral("moyo@abc.test"));
    EXPECT_EQ(msgs[1].headers.value(QStringLiteral("to")), QStringLiteral("dube@abc.test"));
    EXPECT_EQ(msgs[2].headers.value(QStringLiteral("to")), QStringLiteral("newcomer@abc.test"));
    for (const auto& m : msgs) {
        const QString body = QString::fromUtf8(m.parts[0].payload);
        EXPECT_TRUE(body.endsWith(QLatin1String("<br /><br />Kind Regards<br />Chipo"))) << body.toStdString();
        EXPECT_TRUE(body.contains(QLatin1String("<br /><br />Thank you")));
    }
    setKeyring(std::move(previousKeyring));
}

TEST_F(QpbSlipMenusRun, PastPayslipsPrintTheLastUpdatedPeriodsStoredHistoryToAPdfAndChangeNothing)
{
    dialogs->setDefaultAnswer(Answer::Yes);
    const char* const tables[] = {"qvpayallow", "qvpaydedn", "qvpayline", "qvpmaster", "qvppt", "qvltran", "qvtran", "qvmaster",
                                  "qvcompany", "qvcodates", "qvtmaster", "qvmtd", "qvytdallow", "qvytddedn"};
    // Taken before the screen opens: opening it writes nothing either. QVQUEST is left out: the
    // company load of every screen fills its empty settings with their defaults.
    dm().ibquorin.commit();
    std::vector<QStringList> before;
    for (const char* t : tables) before.push_back(qpbRows(t));
    const int period = closedPeriods.at(0);
    const QString payday = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, period})
                               .toString()
                               .trimmed();
    const QString title = pastFileTitle(QStringLiteral("ABC"), payday);
    QString file;
    // The employee boxes while the run reads: every employee in range, in order, with his name and
    // the records read so far.
    QStringList seen;
    openFromMenu("reports_reportsbyperiod_seldomused_pastpayslips", "Tqvqgpayslip", [&](QDialog* d) {
        QObject::connect(&progress(), &Progress::changed, d, [&seen, d] {
            const QString n = e(d, "edtnumber")->text();
            if (!n.isEmpty() && e(d, "edtnumber")->isVisible())
                seen << n.trimmed() + QLatin1Char(' ') + e(d, "edtname")->text() + QLatin1Char(' ') + e(d, "edtempcount")->text();
        });
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Past Payslip"));
        EXPECT_EQ(e(d, "edtscryear")->text(), QString::number(historyYear));
        EXPECT_EQ(e(d, "edtupdates")->text(), QStringLiteral("1"));
        EXPECT_EQ(c(d, "cmbperiod")->currentText(), QString::number(period));
        EXPECT_TRUE(e(d, "edtfilename")->text().startsWith(title + QLatin1Char('.'))) << e(d, "edtfilename")->text().toStdString();
        // One pay point: the employee range is offered.
        EXPECT_TRUE(e(d, "edtfrommanno")->isVisible());
        QTest::keyClick(c(d, "cmbperiod"), Qt::Key_F10);
        file = repvars().pdffile;
        EXPECT_EQ(e(d, "edtprint")->text(), QStringLiteral("2"));
        // After the run the boxes keep the last employee read and the count.
        EXPECT_EQ(e(d, "edtnumber")->text().trimmed(), kQpbSlipNewcomer.trimmed());
        EXPECT_EQ(e(d, "edtname")->text(), QStringLiteral("Newcomer"));
        EXPECT_EQ(e(d, "edtempcount")->text(), QStringLiteral("3"));
    });
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.front(), QStringLiteral("1 Moyo 1"));
    for (const QString& s : seen)
        EXPECT_TRUE(s == QStringLiteral("1 Moyo 1") || s == QStringLiteral("2 Dube 2") || s == QStringLiteral("3 Newcomer 3")) << s.toStdString();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this PDF?")));
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString() << " " << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(QFileInfo(file).fileName(), title + QStringLiteral(".pdf"));
    QStringList pages;
    for (int p = 1; p <= qvtest::pdfPageCount(file); ++p) pages << qvtest::pdfPageLines(file, p);
    const QString text = pages.join(QLatin1Char('\n'));
    for (const QpbSlipStaff& s : kQpbSlipStaff) {
        SCOPED_TRACE(s.number);
        const QString number = QString::fromLatin1(s.number);
        EXPECT_TRUE(text.contains(QString::fromLatin1(s.surname))) << text.toStdString();
        for (const char* column : {"t1gross", "t1net"}) {
            const double stored = num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                                          .arg(QLatin1String(column)),
                                      {number, historyYear, period});
            ASSERT_GT(cents(stored), 0) << column;
            EXPECT_TRUE(text.contains(qvtest::printedAmount(stored))) << column << " " << stored << "\n" << text.toStdString();
        }
    }
    // No history in the period: no payslip.
    EXPECT_FALSE(text.contains(QStringLiteral("Newcomer"))) << text.toStdString();
    for (size_t i = 0; i < std::size(tables); ++i) EXPECT_EQ(qpbRows(tables[i]), before[i]) << tables[i];
    QFile::remove(file);
}

TEST_F(QpbSlipMenusUnpaid, AYearWithoutPayUpdatesSaysSoAndAsksNothing)
{
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvcntr where c8comp = 'ABC'")).toInt(), 0);
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    openFromMenu("reports_reportsbyperiod_seldomused_pastpayslips", "Tqvqgpayslip", [&](QDialog* d) {
        EXPECT_EQ(c(d, "cmbperiod")->count(), 0);
        w<QPushButton>(d, "btnpreview")->click();
    });
    EXPECT_EQ(dialogs->texts(), QStringList{kNoUpdatesThisYear});
    EXPECT_EQ(previews, 0);
}

// E-mailing payslips is offered after a generation that met an employee with an e-mail address,
// and not after one that met none; the Payslips screen follows the switch the run saved.
TEST_F(QpbSlipMenusUnpaid, EmailIsOfferedAfterAGenerationThatMetAnAddress)
{
    EXPECT_EQ(qpbEmailSwitch(), QStringLiteral("Y"));
    EXPECT_TRUE(qpbEmailOffered());
}

TEST_F(QpbSlipMenusNoAddress, EmailIsNotOfferedAfterAGenerationThatMetNoAddress)
{
    EXPECT_EQ(qpbEmailSwitch(), QStringLiteral("N"));
    EXPECT_FALSE(qpbEmailOffered());
}

} // namespace
