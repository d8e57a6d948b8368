// The month walked as a new user walks it, through the program's own windows and their real
// modal loops (the program's main flow run in-process on the offscreen platform, the operator's
// steps taken by zero-delay timers on the window in front): F7 and the take-on of a new company,
// the log-on, three employees (one paid by bank transfer), Start of Pay, Pay Generation, the
// payslips previewed and written as PDF, the Pay Update, the next period's Start of Pay, Exit.
// After every screen the menu is back and the program still running; the program ends with 0.
#include "app/program.h"
#include "app/qvmenuscr.h"
#include "walkroad.h"
#include "db/qvdtmscr.h"
#include "platform/folders.h"
#include "support/fixtures.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDirIterator>
#include <QFocusEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QSqlQuery>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>

using namespace qvtest;

namespace {

// One walk through the month, run once for the test cases below.
struct Walk : qvtest::WalkRoad {
    QString paydateAfterUpdate, paydateAfterStart, storedContact, paidPayDate;
    QString backupZip;   // the zip made from the Backup screen after the pay run
    std::map<QString, double> nets;   // employee number -> net pay of the period, as generated
    QString payslipText;              // the text of the payslip PDF
    QStringList payslipPdfs;
    QString storedAccount;            // the first employee's account as stored
    void run();
};

void Walk::run()
{
    // F7 on the start screen: the take-on of a new company (a year with built-in tax tables).
    takeOn(QStringLiteral("2025"), QStringLiteral("ABC"), QStringLiteral("Acme Trading"));
    // Logged on (no password): three employees on Complete Staff Details.
    backAtMenu(QStringLiteral("log-on"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("CompleteStaffDetails1")); });
    struct Employee {
        const char* number;
        const char* first;
        const char* surname;
        const char* idno;
        const char* salary;
    };
    static const Employee staff[] = {{"1", "Rutendo", "Chiwenga", "63-123456X42", "2200"},
                                     {"2", "Tendai", "Moyo", "63-223456Y42", "1800"},
                                     {"3", "Farai", "Ncube", "63-323456Z42", "1500"}};
    for (const Employee& e : staff) {
        driver.then(QStringLiteral("staff details for ") + QLatin1String(e.number),
                    [](QWidget* w) { return namedWindow(w, "qvmtmaster"); },
                    [e](QWidget* w) {
                        walkChild<QPushButton>(w, "btntakeon")->click();
                        typeInto(walkChild<QLineEdit>(w, "edtnumber"), QString::fromLatin1(e.number));
                        typeInto(walkChild<QLineEdit>(w, "Edtfirst"), QString::fromLatin1(e.first));
                        typeInto(walkChild<QLineEdit>(w, "edtname"), QString::fromLatin1(e.surname));
                        typeInto(walkChild<QLineEdit>(w, "edtidno"), QString::fromLatin1(e.idno));
                        typeInto(walkChild<QLineEdit>(w, "edtjob"), QStringLiteral("Clerk"));
                        typeInto(walkChild<QLineEdit>(w, "edtsalary"), QString::fromLatin1(e.salary));
                        walkChild<QPushButton>(w, "btnupdate")->click();
                    });
    }
    driver.then("staff details closed", [](QWidget* w) { return namedWindow(w, "qvmtmaster"); },
                [](QWidget* w) { walkChild<QPushButton>(w, "btnexit")->click(); });
    // The first employee paid by bank transfer.
    backAtMenu(QStringLiteral("Complete Staff Details"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("BankingAcntDetails1")); });
    driver.then("bank account details", [](QWidget* w) { return namedWindow(w, "qvfinancial"); },
                [](QWidget* w) {
                    typeInto(walkChild<QComboBox>(w, "cmbpmethod"), QStringLiteral("Transfer"));
                    typeInto(walkChild<QLineEdit>(w, "edtbank"), QStringLiteral("1"));
                    typeInto(walkChild<QLineEdit>(w, "edtbranch"), QStringLiteral("1"));
                    typeInto(walkChild<QLineEdit>(w, "edtacno"), QStringLiteral("4455667788"));
                    walkChild<QPushButton>(w, "btnupdate")->click();
                });
    driver.then("bank account details closed", [](QWidget* w) { return namedWindow(w, "qvfinancial"); },
                [](QWidget* w) { walkChild<QPushButton>(w, "btnexit")->click(); });
    // Start of Pay: the period's rate (30), then the contact details it asks for.
    backAtMenu(QStringLiteral("Bank Account Details"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("start1")); });
    startOfPay(QStringLiteral("period 1"), QStringLiteral("30"));
    answer(QStringLiteral("Please enter a Valid Contact Name"), QMessageBox::Ok);
    startOfPay(QStringLiteral("period 1, contact given"), QStringLiteral("30"));
    // Pay Generation, without the backup before it.
    backAtMenu(QStringLiteral("Start of Pay"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("paygen")); });
    answer(QStringLiteral("Do you want to Backup your Database before running the Pay Generation?"), QMessageBox::No);
    driver.then("pay generation", [](QWidget* w) { return namedWindow(w, "Tqvpaygen"); },
                [](QWidget* w) { walkChild<QPushButton>(w, "btngen")->click(); });
    // The run says once where its control totals report went.
    answer(QStringLiteral("The pay generation is posted; the control totals report is in "), QMessageBox::Ok);
    // The run log's payroll summary is written without a question; the log backup is made.
    answer(QStringLiteral("Do you want to Backup your Database after completing the Pay Generation?"), QMessageBox::Yes);
    // The Backup screen: the folder it proposes is taken (a double-click on it) and zipped.
    driver.then("backup screen", [](QWidget* w) { return namedWindow(w, "qvbacke"); },
                [this](QWidget* w) {
                    const QString proposed = walkChild<QLineEdit>(w, "edtdirectto")->text();
                    backupZip = proposed + QStringLiteral("/ABC quorinm.zip");
                    auto* list = walkChild<QListWidget>(w, "directto");
                    emit list->itemDoubleClicked(list->findItems(QStringLiteral("."), Qt::MatchExactly).value(0));
                    walkChild<QPushButton>(w, "btnzip")->click();
                });
    answer(QStringLiteral("Backing up Data Base to "), QMessageBox::Ok);
    answer(QStringLiteral("Zip Backup Created in "), QMessageBox::Ok);
    // The payslips: previewed, then written as PDF.
    backAtMenu(QStringLiteral("Pay Generation"), [this](qv::Tqvmenu* m) {
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select p5number, p5mnet from qvpmaster where p5comp = 'ABC' and p5number <> '99999'"));
        while (q.next())
            nets[q.value(0).toString().trimmed()] = q.value(1).toDouble();
        paidPayDate = qv::dm().ibquorin.scalar(QStringLiteral("select c2paydate from qvcompany where c2comp = 'ABC'"))
                          .toString()
                          .trimmed();
        storedAccount = qv::dm().ibquorin.scalar(QStringLiteral("select m1acnt from qvmaster where m1comp = 'ABC' and m1number = '    1'"))
                            .toString()
                            .trimmed();
        m->click(QStringLiteral("PayslipsbyPayPoint1"));
    });
    driver.then("payslips preview", [](QWidget* w) { return namedWindow(w, "Tqvqpslipmenu"); },
                [](QWidget* w) { QTest::keyClick(walkChild<QLineEdit>(w, "edtcomment"), Qt::Key_F5); });
    driver.then("payslip preview window", [](QWidget* w) { return w && w->isVisible() && !namedWindow(w, "Tqvqpslipmenu") && !qobject_cast<QMessageBox*>(w) && !namedWindow(w, "qvmenu"); },
                [this](QWidget* w) {
                    log += QStringLiteral("preview: ") + describeWindow(w) + QLatin1Char('\n');
                    w->close();
                });
    backAtMenu(QStringLiteral("Payslips preview"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("PayslipsbyPayPoint1")); });
    driver.then("payslips PDF", [](QWidget* w) { return namedWindow(w, "Tqvqpslipmenu"); },
                [](QWidget* w) { QTest::keyClick(walkChild<QLineEdit>(w, "edtcomment"), Qt::Key_F10); });
    answer(QStringLiteral("Are you sure you want to Create this PDF?"), QMessageBox::Yes);
    answer(QStringLiteral("PDF file written: "), QMessageBox::Ok);
    // The screen closes after its output (or is closed with Esc when it stays).
    driver.then("payslips closed", [](QWidget* w) {
                    if (namedWindow(w, "Tqvqpslipmenu"))
                        QTest::keyClick(w, Qt::Key_Escape);
                    return namedWindow(w, "qvmenu");
                }, [](QWidget*) {});
    // The Pay Update, then the next period's Start of Pay.
    backAtMenu(QStringLiteral("Payslips PDF"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("PayUpdate1")); });
    driver.then("pay update", [](QWidget* w) { return namedWindow(w, "Tqvpayupdate"); },
                [](QWidget* w) { walkChild<QPushButton>(w, "btnupdate")->click(); });
    answer(QStringLiteral("Are you sure you want to Run the Pay Update now?"), QMessageBox::Yes);
    answer(QStringLiteral("The Pay Update of period 1 of 2025 is done: "), QMessageBox::Ok);
    answer(QStringLiteral("Do you want to Backup your Database after the Pay Update?"), QMessageBox::No);
    backAtMenu(QStringLiteral("Pay Update"), [this](qv::Tqvmenu* m) {
        paydateAfterUpdate = m->findChild<QLabel*>(QStringLiteral("lblpaydate"))->text();
        m->click(QStringLiteral("start1"));
    });
    // The contact details given in period 1 were kept: period 2 starts without asking for them.
    startOfPay(QStringLiteral("period 2"), QStringLiteral("30"));
    backAtMenu(QStringLiteral("next Start of Pay"), [this](qv::Tqvmenu* m) {
        paydateAfterStart = m->findChild<QLabel*>(QStringLiteral("lblpaydate"))->text();
        storedContact = qv::dm().ibquorin.scalar(QStringLiteral("select c2contact from qvcompany where c2comp = 'ABC'"))
                            .toString()
                            .trimmed();
        walkChild<QPushButton>(m, "btnexit")->click();
    });
    answer(QStringLiteral("Would you like to Backup now?"), QMessageBox::No);   // the company's exit reminder

    walk();
    QDirIterator pdfs(qv::rootFolder(), {QStringLiteral("*Payslip*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
    while (pdfs.hasNext()) {
        const QString pdf = pdfs.next();
        payslipPdfs << pdf;
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        payslipText += QString::fromUtf8(p.readAllStandardOutput()).simplified() + QLatin1Char('\n');
    }
}

// The walk, once for the test cases of this file (in a root folder of its own).
const Walk& walked()
{
    static qvtest::TempRoot root;
    static Walk walk;
    static bool done = false;
    if (!done) {
        done = true;
        walk.run();
    }
    return walk;
}

// A net as a payslip prints it.
QString money(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

TEST(WalkTheMonth, ANewCompanyPaidForAMonthThroughTheProgramsOwnWindows)
{
    const Walk& w = walked();
    EXPECT_TRUE(w.driver.done()) << w.log.toStdString() << "\ntaken: " << w.driver.taken().join(" / ").toStdString()
                                 << "\nmessages: " << w.messages.join(" / ").toStdString();
    EXPECT_EQ(w.result, 0);
    // After every screen the menu was shown again with the program running.
    EXPECT_EQ(w.menuBack, (QStringList{QStringLiteral("log-on"), QStringLiteral("Complete Staff Details"),
                                       QStringLiteral("Bank Account Details"), QStringLiteral("Start of Pay"),
                                       QStringLiteral("Pay Generation"), QStringLiteral("Payslips preview"),
                                       QStringLiteral("Payslips PDF"), QStringLiteral("Pay Update"),
                                       QStringLiteral("next Start of Pay")}));
    // The period closed shows the next one with its own pay date, and Start of Pay keeps it.
    EXPECT_TRUE(w.paydateAfterUpdate.endsWith(QLatin1String(" Period 2"))) << w.paydateAfterUpdate.toStdString();
    EXPECT_EQ(w.paydateAfterUpdate, w.paydateAfterStart);
    EXPECT_EQ(w.storedContact, QStringLiteral("Joe Banda"));
    // The backup offered after the pay run was made, and the run's log backup beside the logs.
    EXPECT_TRUE(QFileInfo::exists(w.backupZip)) << w.backupZip.toStdString();
    EXPECT_FALSE(QDir(qv::joinPath(qv::filesFolder(), QStringLiteral("ABC/vorel/log/backup")))
                     .entryList({QStringLiteral("ABC quorinm* After *.zip")}, QDir::Files)
                     .isEmpty());
    // The pay generation and the payslips each said once what they wrote and where: the files are
    // there, the payslips' the one found.
    const auto namedFile = [&w](const QString& starts) {
        QStringList files;
        for (const QString& m : w.messages)
            if (m.startsWith(starts)) files << QDir::fromNativeSeparators(m.mid(starts.size()));
        return files;
    };
    const QStringList control = namedFile(QStringLiteral("The pay generation is posted; the control totals report is in "));
    ASSERT_EQ(control.size(), 1) << w.messages.join(" / ").toStdString();
    EXPECT_TRUE(QFileInfo(control.first()).isFile()) << control.first().toStdString();
    const QStringList slips = namedFile(QStringLiteral("PDF file written: "));
    ASSERT_EQ(slips.size(), 1) << w.messages.join(" / ").toStdString();
    EXPECT_TRUE(QFileInfo(slips.first()).isFile()) << slips.first().toStdString();
    EXPECT_TRUE(w.payslipPdfs.contains(slips.first())) << w.payslipPdfs.join(" / ").toStdString();
    // Each employee's net is on the payslips.
    ASSERT_EQ(w.nets.size(), 3u);
    ASSERT_FALSE(w.payslipPdfs.isEmpty());
    for (const auto& [number, net] : w.nets) {
        EXPECT_GT(net, 0) << number.toStdString();
        EXPECT_TRUE(w.payslipText.contains(money(net))) << number.toStdString() << " " << money(net).toStdString() << "\n"
                                                         << w.payslipText.toStdString();
    }
}

// The account stored for the employee paid by transfer is printed on his payslip.
TEST(WalkTheMonth, BankAccountOnPayslip)
{
    const Walk& w = walked();
    ASSERT_FALSE(w.payslipPdfs.isEmpty());
    ASSERT_EQ(w.storedAccount, QStringLiteral("4455667788"));
    EXPECT_TRUE(w.payslipText.contains(QLatin1String("4455667788"))) << w.payslipText.toStdString();
}

// "Paid By" says how the net was paid: the two employees taken on without an account are paid in
// cash (the control totals count them so), whatever method they were taken on with.
TEST(WalkTheMonth, PaidByOnPayslipIsHowTheNetWasPaid)
{
    const Walk& w = walked();
    ASSERT_FALSE(w.payslipPdfs.isEmpty());
    for (const char* line : {"Rutendo Chiwenga Paid By Bank", "Tendai Moyo Paid By Cash", "Farai Ncube Paid By Cash"})
        EXPECT_TRUE(w.payslipText.contains(QLatin1String(line))) << line << "\n" << w.payslipText.toStdString();
    EXPECT_FALSE(w.payslipText.contains(QLatin1String("Paid By Transfer"))) << w.payslipText.toStdString();
}

// The payslips carry the pay date of the period paid.
TEST(WalkTheMonth, PayDateOnPayslip)
{
    const Walk& w = walked();
    ASSERT_FALSE(w.payslipPdfs.isEmpty());
    ASSERT_EQ(w.paidPayDate.size(), 10) << w.paidPayDate.toStdString();
    EXPECT_TRUE(w.payslipText.contains(w.paidPayDate)) << w.paidPayDate.toStdString() << "\n" << w.payslipText.toStdString();
}

} // namespace
