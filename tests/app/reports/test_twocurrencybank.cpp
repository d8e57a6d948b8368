// The transfer counts the Bank Transfer Disc item checks, in a month paid in both currencies: a
// company made by the take-on run with Currency Flags at Both Currencies, two employees paid into
// ZWG accounts and two paid in US$ into US$ accounts, the period paid by pay generation. The counts
// are those of the current period whatever year and period an earlier screen left in view. A month
// whose only transfers are in US$ (the ZWG pay in cash) reaches the disc through the menu item, and
// the US$ disc pays the US$ transfers the run stored.
#include "app/qvmenuscr.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/outputnotices.h"
#include "payments/transferdisc.h"
#include "screens/reports/qveperreportscr.h"
#include "screens/reports/reportscreens.h"
#include "support/payruncompany.h"
#include "twopayingaccounts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class TwoCurrencyBank : public qvtest::PayRunCompany<> {
protected:
    // How the two ZWG employees are paid: "B" into their banks, "C" in cash.
    virtual const char* zwgMethod() const { return "B"; }
    // The local-currency method of the two US$ employees (who have no local pay).
    virtual const char* usdLocalMethod() const { return "C"; }
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag122 = 'E', p7flag68 = 'B' where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
        // A bank and branch of the take-on's own list.
        const int bank = scalar(QStringLiteral("select min(b1bank) from qvbranch where b1comp = 'ABC'")).toInt();
        const int branch = scalar(QStringLiteral("select min(b1branch) from qvbranch where b1comp = 'ABC' and b1bank = ?"), {bank}).toInt();
        int i = 0;
        for (const char* n : {"00001", "00002", "00003", "00004"}) {
            const QString number = QString::fromLatin1(n);
            createEmployee(number, ppt);
            const bool usd = i >= 2;
            setSalary(number, usd ? 0 : 20000 + 1000 * i, usd ? 800 + 100 * i : 0,
                      QStringLiteral("m1pmethod = '%1', m1nstpmethod = '%2', m1bank = %3, m1branch = %4, m1acnt = '10%5', m1nstbank = %3, "
                                     "m1nstbranch = %4, m1nstacnt = '20%5'")
                          .arg(usd ? usdLocalMethod() : zwgMethod(), usd ? "B" : "C").arg(bank).arg(branch).arg(number));
            ++i;
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

// The viewed year and period as the report screens leave them (a year-to-date report of the year
// before, a period report of a later period): set in the context as those screens set it.
TEST_F(TwoCurrencyBank, TheDiscCountsAreThoseOfTheCurrentPeriod)
{
    const int year = ctx().c2taxyear, period = ctx().c2period;
    const int stored = int(num(QStringLiteral("select c7bank from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                               {year, period}));
    ASSERT_EQ(stored, 2) << "two ZWG transfers in the run's own totals";
    struct Case {
        const char* name;
        int viewyear, viewperiod;
    };
    for (const Case& k : {Case{"as loaded", year, period}, Case{"the year before", year - 1, period}, Case{"a later period", year, period + 4},
                          Case{"nothing viewed", 0, 0}}) {
        ctx().viewyear = k.viewyear;
        ctx().viewperiod = k.viewperiod;
        a310anytransfers();
        EXPECT_EQ(ctx().foundflag, QStringLiteral("Y")) << k.name;
        EXPECT_EQ(ctx().c7bank, stored) << k.name;
        EXPECT_EQ(ctx().viewyear, year) << k.name;
        EXPECT_EQ(ctx().viewperiod, period) << k.name;
    }
}

// The same month with the ZWG pay in cash: the only transfers are the two US$ ones.
class UsdOnlyTransfers : public TwoCurrencyBank {
protected:
    const char* zwgMethod() const override { return "C"; }
    void SetUp() override
    {
        TwoCurrencyBank::SetUp();
        if (HasFatalFailure()) return;
        ctx().accesslevel = QStringLiteral("Y");
        if (storedPayingAccount()) {
            // The company's own paying account: typed by the clerk on the company bank screen (whose
            // tests drive it), here the US$ account the US$ transfers are paid from; no run makes it, so
            // it is stored here as that screen stores it.
            exec(QStringLiteral("delete from qvcobank where b4comp = 'ABC'"));
            exec(QStringLiteral("insert into qvcobank (b4comp, b4name, b4bank, b4branch, b4acnt, b4curr1, b4sortcode, b4senderid, b4recid, b4fileid) "
                                "values ('ABC', 'CBZ Head', 1, 1, '4455', 'Y', '06101', 'SND1', 'R1', 3)"));
        }
        // The employees' branch with its sort code, as the clerk types it on the branch screen (the
        // take-on's branches carry none).
        exec(QStringLiteral("update qvbranch set b1sortcode = '6101' where b1comp = 'ABC' and b1bank = (select max(m1nstbank) from qvmaster "
                            "where m1comp = 'ABC') and b1branch = (select max(m1nstbranch) from qvmaster where m1comp = 'ABC')"));
        // The transfers of every payment method on the disc (the company's default method "All").
        exec(QStringLiteral("update qvparam set p7flag83 = 'A' where p7comp = 'ABC'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        bank.install(false);
    }
    void TearDown() override
    {
        bank.uninstall();
        TwoCurrencyBank::TearDown();
    }
    // Whether the set-up stores the company's one US$ paying account itself.
    virtual bool storedPayingAccount() const { return true; }
    qvtest::BankMenuScreens bank;
    std::function<void(QDialog*)>& drive = bank.drive;
    QString& screenName = bank.screenName;
};

TEST_F(UsdOnlyTransfers, TheMenuItemOpensTheScreenAndTheUsdDiscPaysTheUsdTransfers)
{
    ASSERT_FALSE(HasFatalFailure());
    const QVariantList period{ctx().c2taxyear, ctx().c2period};
    ASSERT_EQ(num(QStringLiteral("select c7bank from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"), period), 0);
    ASSERT_EQ(num(QStringLiteral("select c7nstnobank from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"), period), 2);
    const double usdNets = num(QStringLiteral("select sum(b7net) from qvbtransfer where b7comp = 'ABC' and b7nst = 'Y'"));
    ASSERT_GT(usdNets, 0);
    const QString folder = QDir(qv::filesFolder()).filePath(QStringLiteral("discs"));
    QDir().mkpath(folder);
    QString disc;
    drive = [&](QDialog* d) {
        ctx().csvfolder = folder;
        QComboBox* currency = d->findChild<QComboBox*>(QStringLiteral("cmbnostra"));
        ASSERT_NE(currency, nullptr);
        currency->setCurrentText(QStringLiteral("US$"));
        QApplication::processEvents();
        disc = d->findChild<QLineEdit*>(QStringLiteral("edtdiscname"))->text();
        dialogs->clear();
        dialogs->answer(qv::Answer::Yes);
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(d, &f2);
        QApplication::processEvents();
    };
    qv::Tqvmenu menu;
    dialogs->clear();
    menu.click(QStringLiteral("BankTransferDisc2"));
    EXPECT_EQ(screenName, QStringLiteral("qvbanktfr")) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->texts().join('|').contains(QStringLiteral("No Bank or Cell Phone"))) << dialogs->texts().join('|').toStdString();
    ASSERT_TRUE(disc.contains(QStringLiteral(" USD "))) << disc.toStdString();
    QFile f(QDir(folder).filePath(disc));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString() << "\n" << dialogs->texts().join('|').toStdString();
    int payments = 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("PAY")) ++payments;
    EXPECT_EQ(payments, 2);
    // The disc's total as the run keeps it on the company's row: the stored US$ nets.
    EXPECT_EQ(cents(num(QStringLiteral("select c7trfamt from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"), period)),
              cents(usdNets));
}

// Without split salary the US$ pay of an employee whose local pay is cash has no local account to
// go through: each US$ row carries his US$ account, bank, branch and method, once, and a second
// pay generation of one of them leaves the same rows (the first run's row taken out, not doubled).
TEST_F(UsdOnlyTransfers, EachUsdRowCarriesTheUsdAccountAndMethodOnce)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(ctx().q1flag57, QStringLiteral("Y"));
    const auto rows = [] {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select b7acnt, b7bank, b7branch, b7pmethod, b7net from qvbtransfer where "
                                                        "b7comp = 'ABC' and b7nst = 'Y' order by b7acnt"));
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(q.value(0).toString().trimmed()).arg(q.value(1).toInt()).arg(q.value(2).toInt())
                       .arg(q.value(3).toString().trimmed()).arg(q.value(4).toDouble(), 0, 'f', 2);
        return out;
    };
    QStringList expected;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1nstacnt, m1nstbank, m1nstbranch, m1nstpmethod, m1number from qvmaster where "
                                                    "m1comp = 'ABC' and m1nstsal > 0 order by m1nstacnt"));
    while (q.next())
        expected << QStringLiteral("%1 %2 %3 %4 %5").arg(q.value(0).toString().trimmed()).arg(q.value(1).toInt()).arg(q.value(2).toInt())
                        .arg(q.value(3).toString().trimmed())
                        .arg(money("qvmtd", "m3", q.value(4).toString(), "m3nstnet"), 0, 'f', 2);
    ASSERT_EQ(expected.size(), 2);
    EXPECT_EQ(rows(), expected);
    // Each of the two paid again alone: his row of the first run is taken out and paid anew. With
    // the payee switch on (p7flag99, the Company Flags' payee box) a row adds up the pay of all
    // paid into it, so what the first run put in must come out of the same row.
    for (const char* payee : {"N", "Y"}) {
        if (QLatin1String(payee) == QLatin1String("Y")) {
            exec(QStringLiteral("update qvparam set p7flag99 = 'Y' where p7comp = 'ABC'"));
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
            ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
            EXPECT_EQ(rows(), expected) << "payee switch on";
        }
        for (const char* number : {"00003", "00004"}) {
            ASSERT_EQ(startRun(QString::fromLatin1(number)), PayGenOutcome::Finished) << number << " " << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
            EXPECT_EQ(rows(), expected) << "payee switch " << payee << ", " << number << " paid again";
        }
    }
}

// Standard Layouts > Stanbic US$ of the month, written from the Common Reports screen: one line for
// each US$ transfer with the payee's surname, US$ account, his branch's sort code and the stored
// US$ net, in US$. While his branch has no sort code (as the take-on makes its branches) the file
// is refused, naming him, and nothing is written.
TEST_F(UsdOnlyTransfers, StanbicUsdLayoutWritesEachUsdTransferWithItsSortCode)
{
    ASSERT_FALSE(HasFatalFailure());
    qv::installReportScreens();
    QTemporaryDir out;
    bool reached = false;
    drive = [&](QDialog* d) {
        auto* s = qobject_cast<qv::Tqveperreport*>(d);
        ASSERT_NE(s, nullptr) << d->objectName().toStdString();
        reached = true;
        ctx().csvfolder = out.path();
        dialogs->clear();
        dialogs->answer(qv::Answer::Yes);
        QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
        QApplication::sendEvent(s, &f8);
        QApplication::processEvents();
    };
    const auto written = [&out] {
        QStringList lines;
        for (const QString& name : QDir(out.path()).entryList(QDir::Files)) {
            QFile f(QDir(out.path()).filePath(name));
            if (f.open(QIODevice::ReadOnly))
                for (const QByteArray& l : f.readAll().split('\n'))
                    if (!l.trimmed().isEmpty()) lines << QString::fromLatin1(l.trimmed());
            f.remove();
        }
        return lines;
    };
    const QVariantList nstBranch{scalar(QStringLiteral("select max(m1nstbank) from qvmaster where m1comp = 'ABC'")),
                                 scalar(QStringLiteral("select max(m1nstbranch) from qvmaster where m1comp = 'ABC'"))};
    // The branch without its sort code: refused, naming each payee.
    exec(QStringLiteral("update qvbranch set b1sortcode = '' where b1comp = 'ABC' and b1bank = ? and b1branch = ?"), nstBranch);
    exec(QStringLiteral("update qvbtransfer set b7sortcode = '', b7longsortcode = '' where b7comp = 'ABC'"));
    dm().ibquorin.commit();
    reached = false;
    {
        qv::Tqvmenu menu;
        menu.click(QStringLiteral("&Pay Run|Bank Transfers|Standard Layouts|Stanbic US$"));
    }
    ASSERT_TRUE(reached) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(written().isEmpty());
    const QString said = dialogs->texts().join('|');
    EXPECT_TRUE(said.contains(QStringLiteral("No sort code for the bank and branch of: 00003"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("00004"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("has been created"))) << said.toStdString();

    // The clerk types the branch's sort code: the file carries it, the rows as the run posted them.
    exec(QStringLiteral("update qvbranch set b1sortcode = '6101' where b1comp = 'ABC' and b1bank = ? and b1branch = ?"), nstBranch);
    dm().ibquorin.commit();
    reached = false;
    {
        qv::Tqvmenu menu;
        menu.click(QStringLiteral("&Pay Run|Bank Transfers|Standard Layouts|Stanbic US$"));
    }
    ASSERT_TRUE(reached);
    QStringList expected;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1name, m1nstacnt, m1number from qvmaster where m1comp = 'ABC' and m1nstsal > 0 "
                                                    "order by m1number"));
    while (q.next())
        expected << QStringLiteral("%1,%2,6101,%3,Salary Jan,USD,")
                        .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed())
                        .arg(num(QStringLiteral("select b7net from qvbtransfer where b7comp = 'ABC' and b7nst = 'Y' and b7empno = ?"),
                                 {q.value(2)}),
                             0, 'f', 2);
    ASSERT_EQ(expected.size(), 2);
    QStringList lines = written();
    lines.sort();
    expected.sort();
    EXPECT_EQ(lines, expected) << dialogs->texts().join('|').toStdString();
}

// The month with two ZWG and two US$ transfers, and the company's two paying accounts typed by the
// clerk on Company Bank Details: a ZWG account at CBZ first, a US$ account at Stanbic second, each
// with its sender ID. The disc of each currency, with the transfer box at "All", pays each transfer
// of its currency once at its stored net from that currency's account, and names its file.
class TwoPayingAccounts : public UsdOnlyTransfers {
protected:
    const char* zwgMethod() const override { return "B"; }
    bool storedPayingAccount() const override { return false; }
};

TEST_F(TwoPayingAccounts, EachCurrencyDiscPaysItsTransfersFromItsOwnAccount)
{
    ASSERT_FALSE(HasFatalFailure());
    const int cbz = scalar(QStringLiteral("select b3bank from qvbnk where b3comp = 'ABC' and b3name = 'CBZ'")).toInt();
    const int stanbic = scalar(QStringLiteral("select b3bank from qvbnk where b3comp = 'ABC' and b3name = 'Stanbic'")).toInt();
    ASSERT_GT(cbz, 0);
    ASSERT_GT(stanbic, 0);
    // The paying branches' sort codes, as the clerk types them on the branch screen (the take-on's
    // branches carry none); the company bank screen shows a branch's code and stores it with the set.
    exec(QStringLiteral("update qvbranch set b1sortcode = '06105' where b1comp = 'ABC' and b1bank = ? and b1branch = 1"), {cbz});
    exec(QStringLiteral("update qvbranch set b1sortcode = '03100' where b1comp = 'ABC' and b1bank = ? and b1branch = 1"), {stanbic});
    dm().ibquorin.commit();
    qvtest::typeTwoPayingAccounts(*dialogs, cbz, stanbic);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(a003startup());
    const QVariantList period{ctx().c2taxyear, ctx().c2period};
    const QString folder = QDir(qv::filesFolder()).filePath(QStringLiteral("twoaccountdiscs"));
    QDir().mkpath(folder);
    struct Case {
        const char* currency;   // the screen's currency box
        const char* nst;        // the transfer rows of that currency
        const char* paying;     // the account the disc pays from, as its records carry it
    };
    for (const Case& k : {Case{"US$", "Y", "00000000000000002222"}, Case{"ZWG", "N", "00000000000000001111"}}) {
        const QString currency = QString::fromLatin1(k.currency);
        QString disc;
        drive = [&](QDialog* d) {
            ctx().csvfolder = folder;
            QComboBox* cur = d->findChild<QComboBox*>(QStringLiteral("cmbnostra"));
            QComboBox* tfr = d->findChild<QComboBox*>(QStringLiteral("cmbtransfer"));
            ASSERT_NE(cur, nullptr);
            ASSERT_NE(tfr, nullptr);
            cur->setCurrentText(currency);
            tfr->setCurrentText(QStringLiteral("All"));
            QApplication::processEvents();
            disc = d->findChild<QLineEdit*>(QStringLiteral("edtdiscname"))->text();
            dialogs->clear();
            dialogs->answer(qv::Answer::Yes);
            QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
            QApplication::sendEvent(d, &f2);
            QApplication::processEvents();
        };
        {
            qv::Tqvmenu menu;
            dialogs->clear();
            menu.click(QStringLiteral("BankTransferDisc2"));
        }
        const QString said = dialogs->texts().join('|');
        ASSERT_EQ(screenName, QStringLiteral("qvbanktfr")) << k.currency << " " << said.toStdString();
        const QString path = QDir(folder).filePath(disc);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << k.currency << " " << said.toStdString();
        EXPECT_TRUE(dialogs->saw(qv::kDiscComplete + QLatin1Char('\n') + qv::writtenNotice(path))) << k.currency << " " << said.toStdString();
        // Each PAY record: the paying account at 68 (20), the currency at 88 + 2 (3), the amount in
        // cents at 162 (24).
        QStringList paid;
        long long total = 0;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (!line.startsWith("PAY")) continue;
            const QString r = QString::fromLatin1(line);
            EXPECT_EQ(r.mid(68, 20), QString::fromLatin1(k.paying)) << k.currency;
            EXPECT_EQ(r.mid(90, 3), QLatin1String(k.nst[0] == 'Y' ? "USD" : "ZWG")) << k.currency;
            paid << QString::number(r.mid(10, 20).toLongLong()) + QStringLiteral(" %1").arg(r.mid(162, 24).toLongLong());
            total += r.mid(162, 24).toLongLong();
        }
        QStringList stored;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select b7acnt, b7net from qvbtransfer where b7comp = 'ABC' and b7nst = ? and b7net > 0"),
                                         {QString::fromLatin1(k.nst)});
        long long storedTotal = 0;
        while (q.next()) {
            stored << QString::number(q.value(0).toString().trimmed().toLongLong()) + QStringLiteral(" %1").arg(cents(q.value(1).toDouble()));
            storedTotal += cents(q.value(1).toDouble());
        }
        ASSERT_EQ(stored.size(), 2) << k.currency;
        paid.sort();
        stored.sort();
        EXPECT_EQ(paid, stored) << k.currency;
        EXPECT_EQ(total, storedTotal) << k.currency;
        // The disc's total as the run keeps it on the company's row.
        EXPECT_EQ(cents(num(QStringLiteral("select c7trfamt from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                            period)),
                  storedTotal)
            << k.currency;
    }
}

} // namespace
