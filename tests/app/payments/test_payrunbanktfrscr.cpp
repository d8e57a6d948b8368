// The Bank Transfers screen over what the pay run stored, driven offscreen by widget name: a
// company made by the take-on run paying in the local currency, its bank, branch and paying account
// saved as their code screens save them, two employees made through their own routine and paid
// into their accounts, two periods paid by pay generation and closed by the pay update and a third
// generated. The file names follow the options; F2 writes the disc of the payments the generation
// posted after its question (nothing on Cancel); the ZB Bank file holds the same payments; the
// Simple file lists the employees it pays in the work list of this company only; a closed period
// chosen in the period boxes is paid at the net its history holds.
#include "common/context.h"
#include "common/outputnotices.h"
#include "common/startup.h"
#include "screens/payments/qvbanktfrscr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace qv;

namespace {

struct QsbBankStaff {
    const char* number;
    const char* first;
    const char* surname;
    const char* acnt;
    double salary;
};
const QsbBankStaff kQsbBankStaff[] = {
    {"    1", "Ann", "Moyo", "98765", 6000},
    {"    7", "Tino", "Sibanda", "555", 4400},
};

// A count or an amount in cents as the disc writes it: zero-filled to `width`.
QByteArray qsbDigits(long long v, int width) { return QByteArray::number(v).rightJustified(width, '0'); }

class QsbBankTfrRun : public qvtest::PayRunCompany<> {
protected:
    QTemporaryDir out;
    QDate payday;   // the open period's pay date

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // The bank and its branch (code table rows) and the company's paying account at it with
        // its disc identities, as their screens save them.
        exec(QStringLiteral("update or insert into qvbnk (b3comp, b3bank, b3name, b3bnumber) values ('ABC', 1, 'CBZ Bank', 'F') "
                            "matching (b3comp, b3bank)"));
        exec(QStringLiteral("update or insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode) values ('ABC', 1, 1, 'Main', '6101') "
                            "matching (b1comp, b1bank, b1branch)"));
        exec(QStringLiteral("delete from qvcobank where b4comp = 'ABC'"));
        exec(QStringLiteral("insert into qvcobank (b4comp, b4name, b4bank, b4branch, b4acnt, b4curr1, b4sortcode, b4senderid, b4recid, b4fileid) "
                            "values ('ABC', 'CBZ Head', 1, 1, '4455', 'N', '06101', 'SND1', 'R1', 3)"));
        // Every payment method offered first, as System Settings saves it.
        exec(QStringLiteral("update qvparam set p7flag83 = 'A', p7flag60 = 'N' where p7comp = 'ABC'"));
        for (const QsbBankStaff& e : kQsbBankStaff) {
            const QString number = QString::fromLatin1(e.number);
            createEmployee(number, ppt, QString::fromLatin1(e.first), QStringLiteral("M"), QString::fromLatin1(e.surname));
            // Paid into his account at CBZ, as the employee screen saves it.
            setSalary(number, e.salary, 0,
                      QStringLiteral("m1pmethod = 'B', m1bank = 1, m1branch = 1, m1acnt = '%1'").arg(QLatin1String(e.acnt)));
        }
        payHistory(2);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        payday = QDate::fromString(ctx().c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
        ASSERT_TRUE(payday.isValid()) << ctx().c2paydate.toStdString();
    }

    std::unique_ptr<Tqvbanktfr> open()
    {
        auto s = std::make_unique<Tqvbanktfr>();
        s->show();
        QApplication::processEvents();
        ctx().csvfolder = out.path();
        return s;
    }
    static void key(QWidget* w, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::processEvents();
    }
    template <class T>
    static T* child(QWidget* s, const char* name)
    {
        T* w = s->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // "ABCbank0 ZWG <pay date>" and what follows.
    QString baseName(const QString& tail = QString()) const
    {
        return QStringLiteral("ABCbank0 ZWG ") + payday.toString(QStringLiteral("ddMMyy")) + tail;
    }
    // The payments the pay generation posted for the open period, by employee number without its
    // blanks.
    static std::map<QString, double> posted()
    {
        std::map<QString, double> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select b7empno, b7net from qvbtransfer where b7comp = 'ABC' and b7nst = 'N'"));
        while (q.next())
            out[q.value(0).toString().trimmed()] = q.value(1).toDouble();
        return out;
    }
};

TEST_F(QsbBankTfrRun, FileNamesFollowTheOptions)
{
    EXPECT_EQ(bankTransferBaseName({"ABC", 2, false, "", "", false, 5, true, QDate(2025, 3, 31), false}), "ABCbank2 USD 310325");
    EXPECT_EQ(bankTransferBaseName({"ABC", 2, false, "", "", true, 10, true, QDate(2025, 3, 31), false}), "ABCbank2 Ppt CSV4  USD 310325");
    auto s = open();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtdiscname")->text(), baseName(QStringLiteral(".tfr")));
    child<QComboBox>(s.get(), "cmbstanbic")->setCurrentText(QStringLiteral("Yes"));
    QApplication::processEvents();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtdiscname")->text(), baseName(QStringLiteral("Stanbic.tfr")));
    EXPECT_TRUE(child<QPushButton>(s.get(), "btnver3")->isVisibleTo(s.get()));
}

// F2 asks first; Cancel writes nothing. Then the disc: the header, one payment per employee the
// pay generation posted, at the amount it posted (his stored net of the period), and the trailer
// with their sum and count; the disc total is kept on the period's company-total row.
TEST_F(QsbBankTfrRun, F2WritesTheDiscOfThePostedPaymentsAfterItsQuestion)
{
    const std::map<QString, double> paid = posted();
    ASSERT_EQ(paid.size(), 2u);
    long long total = 0;
    for (const QsbBankStaff& e : kQsbBankStaff) {
        const QString number = QString::fromLatin1(e.number);
        ASSERT_TRUE(paid.count(number.trimmed())) << e.number;
        EXPECT_GT(cents(paid.at(number.trimmed())), 0);
        EXPECT_EQ(cents(paid.at(number.trimmed())), cents(money("qvmtd", "m3", number, "m3net"))) << e.number;
        total += cents(paid.at(number.trimmed()));
    }
    const QString file = out.filePath(baseName(QStringLiteral(".tfr")));
    auto s = open();
    dialogs->answer(Answer::No);
    key(s.get(), Qt::Key_F2);
    EXPECT_FALSE(QFile::exists(file));
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    key(s.get(), Qt::Key_F2);
    // The closing words, then the file written on a line of its own.
    EXPECT_EQ(dialogs->texts(), QStringList({QStringLiteral("Are you sure you want to create the Bank Transfer Disc ?"),
                                             kDiscComplete + QLatin1Char('\n') + writtenNotice(file)}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5);   // header, two payments, trailer and the empty rest
    const QByteArray date = payday.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    // The disc's number follows the paying account's file number, which each pay update moves on.
    const int fileid = scalar(QStringLiteral("select b4fileid from qvcobank where b4comp = 'ABC'")).toInt();
    EXPECT_EQ(fileid, 3 + int(closedPeriods.size()));
    EXPECT_TRUE(lines[0].startsWith("UHL" + date + "     SND1R1       " + qsbDigits(fileid + 1, 6) + "Salary Deposits004")) << lines[0].toStdString();
    for (const QsbBankStaff& e : kQsbBankStaff) {
        const QString number = QString::fromLatin1(e.number);
        const QByteArray account = "PAY0006101" + QByteArray(e.acnt).rightJustified(20, '0');
        const QByteArray amount = QByteArray(e.first) + ' ' + e.surname + qsbDigits(cents(paid.at(number.trimmed())), 24);
        int found = 0;
        for (int i = 1; i <= 2; ++i)
            if (lines[i].startsWith(account) && lines[i].contains(amount))
                ++found;
        EXPECT_EQ(found, 1) << e.number << "\n" << lines[1].toStdString() << "\n" << lines[2].toStdString();
    }
    EXPECT_TRUE(lines[3].startsWith("UTLZWG" + QByteArray(24, '0') + qsbDigits(total, 24) + "000000" + qsbDigits(2, 6)))
        << lines[3].toStdString();
    EXPECT_EQ(s->result(), QDialog::Accepted);
    EXPECT_EQ(cents(num(QStringLiteral("select c7trfamt from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                        {historyYear, openPeriod})),
              total);
}

// The ZB Bank file from its button: a line per payment the generation posted, at its amount, with
// the pay date, the paying bank and account and the month's reference.
TEST_F(QsbBankTfrRun, ZbBankButtonWritesThePostedPayments)
{
    const std::map<QString, double> paid = posted();
    ASSERT_EQ(paid.size(), 2u);
    auto s = open();
    dialogs->answer(Answer::Yes);
    child<QPushButton>(s.get(), "btnzbbank")->click();
    QApplication::processEvents();
    QFile f(out.filePath(baseName(QStringLiteral(".csv"))));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(lines[0], "Pay Date,Bank Name,Sort Code,Acnt, Name, First Name,Net Amount,Currency,Company Name,Company Acnt,Refer\r");
    const QString reference = QLocale(QLocale::English).monthName(payday.month()) +
                              (ctx().c2sw.trimmed() == QLatin1String("S") ? QStringLiteral(" Salary") : QStringLiteral(" Wage"));
    for (const QsbBankStaff& e : kQsbBankStaff) {
        const QString want = QStringList{ctx().c2paydate.trimmed(), QStringLiteral("CBZ Head"), QStringLiteral("0006101"), QLatin1String(e.acnt),
                                         QLatin1String(e.surname), QLatin1String(e.first),
                                         QString::number(paid.at(QString::fromLatin1(e.number).trimmed()), 'f', 2), QStringLiteral("002"), ctx().c2name,
                                         QStringLiteral("4455"), reference}
                                 .join(QLatin1Char(',')) +
                             QLatin1Char('\r');
        EXPECT_EQ(std::count(lines.begin(), lines.end(), want.toLatin1()), 1) << want.toStdString();
    }
}

// The Simple file's walk lists each employee it pays in the work list QVTPMASTER, which every walk
// starts empty; another company's list is never touched. The ZB Bank file's walk lists nobody.
TEST_F(QsbBankTfrRun, SimpleFileListsItsEmployeesInTheWorkList)
{
    // Work rows as an earlier walk left them: this company's under a key no walk of it writes
    // again, and another company's (two companies in one file).
    exec(QStringLiteral("insert into qvtpmaster (t7comp, t7ppt, t7number, t7name) values ('ABC', '  2', '    9', 'Old Row')"));
    exec(QStringLiteral("insert into qvtpmaster (t7comp, t7ppt, t7number, t7name) values ('XYZ', '  1', '    1', 'Other Company')"));
    const auto worklist = [] {
        QStringList rows;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t7comp, t7ppt, t7number, t7name, t7first, t7bank, t7fullname"
                                                        " from qvtpmaster order by t7comp, t7ppt, t7number"));
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < 7; ++i)
                f << q.value(i).toString().trimmed();
            rows << f.join(QLatin1Char('|'));
        }
        return rows;
    };
    QStringList want;
    for (const QsbBankStaff& e : kQsbBankStaff)
        want << QStringList{QStringLiteral("ABC"), ppt.trimmed(), QString::fromLatin1(e.number).trimmed(), QLatin1String(e.surname),
                            QLatin1String(e.first), QStringLiteral("1"), QLatin1String(e.first) + QLatin1Char(' ') + QLatin1String(e.surname)}
                    .join(QLatin1Char('|'));
    want << QStringLiteral("XYZ|1|1|Other Company||0|");
    auto s = open();
    key(s.get(), Qt::Key_F7);
    dialogs->answer(Answer::Yes);
    child<QPushButton>(s.get(), "btnsimple")->click();
    QApplication::processEvents();
    EXPECT_EQ(worklist(), want) << dialogs->texts().join('|').toStdString();
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    child<QPushButton>(s.get(), "btnzbbank")->click();
    QApplication::processEvents();
    EXPECT_EQ(worklist(), QStringList({QStringLiteral("XYZ|1|1|Other Company||0|")})) << dialogs->texts().join('|').toStdString();
}

// "Current Period" No and the last closed period in the period box: the disc pays each employee
// the net his history of that period holds, not the open period's.
TEST_F(QsbBankTfrRun, EarlierPeriodDiscPaysTheNetOfThatPeriodsHistory)
{
    const int closed = closedPeriods.back();
    // A second salary for the open period, generated again, so that its nets differ from the
    // closed period's.
    exec(QStringLiteral("update qvmaster set m1salary = m1salary + 1000 where m1comp = 'ABC'"));
    generatePeriod();
    if (HasFatalFailure())
        return;
    auto s = open();
    child<QComboBox>(s.get(), "cmbcurrent")->setCurrentText(QStringLiteral("No"));
    child<QLineEdit>(s.get(), "edttoperiod")->setText(QString::number(closed));
    QApplication::processEvents();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtdiscname")->text(), baseName(QStringLiteral("p.tfr")));
    const DiscRun r = s->options(5);
    EXPECT_EQ(r.year * 100 + r.period, historyYear * 100 + closed);
    dialogs->answer(Answer::Yes);
    child<QPushButton>(s.get(), "btnver3")->click();
    QFile f(out.filePath(baseName(QStringLiteral("p.tfr"))));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QByteArray body = f.readAll();
    const QList<QByteArray> lines = body.split('\n');
    ASSERT_EQ(lines.size(), 5) << body.toStdString();
    long long total = 0;
    for (const QsbBankStaff& e : kQsbBankStaff) {
        const QString number = QString::fromLatin1(e.number);
        const double then = num(QStringLiteral("select t1net from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                                {number, historyYear, closed});
        EXPECT_GT(cents(then), 0);
        EXPECT_NE(cents(then), cents(money("qvmtd", "m3", number, "m3net"))) << e.number;
        total += cents(then);
        EXPECT_TRUE(body.contains(QByteArray(e.surname) + qsbDigits(cents(then), 24))) << e.number << "\n" << body.toStdString();
    }
    EXPECT_TRUE(lines[3].contains(qsbDigits(total, 24) + "000000" + qsbDigits(2, 6))) << lines[3].toStdString();
}

} // namespace
