// Where each US$ net is paid, in a month paid in both currencies by each pay run: a company made by
// the take-on run with Currency Flags at Both Currencies and an additional US$ salary, its two
// paying accounts typed on Company Bank Details (ZWG at CBZ, US$ at Stanbic). Three employees: one
// paid in both currencies with a ZWG account and a US$ account of his own, one paid in both
// currencies with a ZWG account only, one paid only in US$ into his US$ account. An employee with a
// US$ account of his own is paid his US$ net into it; only the one without has it go through his
// ZWG account. The US$ Bank Transfer Disc and the Stanbic US$ layout pay each US$ row into the
// account, bank and branch the run stored, and the disc's paying side is the US$ paying account:
// its account and its branch's sort code.
#include "app/qvmenuscr.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/outputnotices.h"
#include "payments/transferdisc.h"
#include "screens/reports/qveperreportscr.h"
#include "support/payruncompany.h"
#include "twopayingaccounts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

enum class Run { PayGeneration, OldPayRun };

class UsdAccountTransfers : public qvtest::PayRunCompany<::testing::TestWithParam<Run>> {
protected:
    int cbz = 0, stanbic = 0, first = 0;
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        setCurrencyMode(QStringLiteral("E"), true);
        if (HasFatalFailure()) return;
        cbz = scalar(QStringLiteral("select b3bank from qvbnk where b3comp = 'ABC' and b3name = 'CBZ'")).toInt();
        stanbic = scalar(QStringLiteral("select b3bank from qvbnk where b3comp = 'ABC' and b3name = 'Stanbic'")).toInt();
        first = scalar(QStringLiteral("select b3bank from qvbnk where b3comp = 'ABC' and b3name = 'First Capital'")).toInt();
        ASSERT_GT(cbz, 0);
        ASSERT_GT(stanbic, 0);
        ASSERT_GT(first, 0);
        ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvbranch where b1comp = 'ABC' and b1bank = ? and b1branch = 2"), {first}).toInt(), 1);
        // The branches' sort codes, as the clerk types them on the branch screen (the take-on's
        // branches carry none): the two paying branches and the employees' US$ branch.
        for (const auto& [bank, branch, code] : {std::tuple{cbz, 1, "06105"}, std::tuple{stanbic, 1, "03100"}, std::tuple{first, 2, "02102"}})
            exec(QStringLiteral("update qvbranch set b1sortcode = ? where b1comp = 'ABC' and b1bank = ? and b1branch = ?"),
                 {QString::fromLatin1(code), bank, branch});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        qvtest::typeTwoPayingAccounts(*dialogs, cbz, stanbic);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(a003startup());
        struct Staff {
            const char* number;
            const char* surname;
            double zwg, usd;
            const char* pmethod;
            const char* acnt;      // his ZWG account at CBZ
            const char* usdacnt;   // his US$ account at First Capital, branch 2 ("" for none)
        };
        for (const Staff& s : {Staff{"00001", "Banda", 20000, 300, "B", "1001", "2001"}, Staff{"00002", "Chari", 21000, 400, "B", "1002", ""},
                               Staff{"00003", "Dube", 0, 800, "C", "", "2003"}}) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt, QString(), QStringLiteral("M"), QString::fromLatin1(s.surname));
            const bool usdacnt = *s.usdacnt != 0;
            setSalary(number, s.zwg, s.usd,
                      QStringLiteral("m1pmethod = '%1', m1nstpmethod = 'B', m1bank = %2, m1branch = %3, m1acnt = '%4', m1nstbank = %5, "
                                     "m1nstbranch = %6, m1nstacnt = '%7'")
                          .arg(QString::fromLatin1(s.pmethod))
                          .arg(*s.acnt ? cbz : 0)
                          .arg(*s.acnt ? 1 : 0)
                          .arg(QString::fromLatin1(s.acnt))
                          .arg(usdacnt ? first : 0)
                          .arg(usdacnt ? 2 : 0)
                          .arg(QString::fromLatin1(s.usdacnt)));
        }
        if (GetParam() == Run::PayGeneration) {
            generatePeriod();
        } else {
            ASSERT_EQ(generateByTheOldRun(), oldpay::Outcome::Finished) << dialogs->texts().join('\n').toStdString();
        }
        if (HasFatalFailure()) return;
        ctx().accesslevel = QStringLiteral("Y");
        bank.install(true);
    }
    void TearDown() override
    {
        bank.uninstall();
        PayRunCompany::TearDown();
    }
    qvtest::BankMenuScreens bank;
    std::function<void(QDialog*)>& drive = bank.drive;

    // The month paid again by the fixture's run.
    void payAgain()
    {
        if (GetParam() == Run::PayGeneration) {
            generatePeriod();
        } else {
            ASSERT_EQ(generateByTheOldRun(), oldpay::Outcome::Finished) << dialogs->texts().join('\n').toStdString();
        }
    }
    // The disc written through Bank Transfers > Bank Transfer Disc with its currency box at
    // `currency` and its transfer box at `transfer`, into `folder` unless empty: the disc's name.
    QString writeDisc(const QString& currency, const QString& transfer, const QString& folder)
    {
        QString disc;
        drive = [&](QDialog* d) {
            if (!folder.isEmpty()) ctx().csvfolder = folder;
            d->findChild<QComboBox*>(QStringLiteral("cmbnostra"))->setCurrentText(currency);
            d->findChild<QComboBox*>(QStringLiteral("cmbtransfer"))->setCurrentText(transfer);
            QApplication::processEvents();
            disc = d->findChild<QLineEdit*>(QStringLiteral("edtdiscname"))->text();
            dialogs->clear();
            dialogs->answer(qv::Answer::Yes);
            QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
            QApplication::sendEvent(d, &f2);
            QApplication::processEvents();
        };
        qv::Tqvmenu menu;
        menu.click(QStringLiteral("BankTransferDisc2"));
        return disc;
    }
    // The Stanbic US$ layout written through Standard Layouts from the US$ paying account, into
    // `folder` unless empty. False when the screen was not reached.
    bool writeStanbicUsd(const QString& folder)
    {
        bool reached = false;
        drive = [&](QDialog* d) {
            if (!qobject_cast<qv::Tqveperreport*>(d)) return;
            reached = true;
            if (!folder.isEmpty()) ctx().csvfolder = folder;
            // Paid from the second paying account, the US$ one.
            d->findChild<QComboBox*>(QStringLiteral("cmbbank"))->setCurrentText(QStringLiteral("Second Bank"));
            QApplication::processEvents();
            dialogs->clear();
            dialogs->answer(qv::Answer::Yes);
            QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
            QApplication::sendEvent(d, &f8);
            QApplication::processEvents();
        };
        qv::Tqvmenu menu;
        menu.click(QStringLiteral("&Pay Run|Bank Transfers|Standard Layouts|Stanbic US$"));
        return reached;
    }
    // The PAY records of a disc.
    static QStringList payRecords(const QString& path)
    {
        QStringList out;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.startsWith("PAY")) out << QString::fromLatin1(line);
        return out;
    }

    // The US$ rows as "employee account bank branch net", by employee.
    static QStringList usdRows()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select b7empno, b7acnt, b7bank, b7branch, b7net from qvbtransfer where b7comp = 'ABC' "
                                                        "and b7nst = 'Y' order by b7empno"));
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed())
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).toInt())
                       .arg(cents(q.value(4).toDouble()));
        return out;
    }
    // Each US$ net as the run stored it, in cents.
    static long long usdNet(const char* number) { return cents(money("qvmtd", "m3", QString::fromLatin1(number), "m3nstnet")); }
};

// The rows each run stores, and the same rows after pay generation pays the first employee again
// alone (his row of the first run taken out, not doubled, nor left beside a new one).
TEST_P(UsdAccountTransfers, EachUsdNetGoesToTheUsdAccountOfItsOwnElseThroughTheZwgAccount)
{
    ASSERT_FALSE(HasFatalFailure());
    for (const char* n : {"00001", "00002", "00003"}) ASSERT_GT(usdNet(n), 0) << n;
    const QStringList expected{QStringLiteral("00001 2001 %1 2 %2").arg(first).arg(usdNet("00001")),
                               QStringLiteral("00002 1002 %1 1 %2").arg(cbz).arg(usdNet("00002")),
                               QStringLiteral("00003 2003 %1 2 %2").arg(first).arg(usdNet("00003"))};
    EXPECT_EQ(usdRows(), expected);
    if (GetParam() == Run::PayGeneration) {
        ASSERT_EQ(startRun(QStringLiteral("00001")), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        EXPECT_EQ(usdRows(), expected) << "00001 paid again alone";
    }
}

// The US$ disc through Bank Transfers > Bank Transfer Disc: a record for each US$ row with the
// branch's sort code, the account and the stored US$ net; the paying side the US$ account 2222 and
// its Stanbic branch's code 03100, not the employee's.
TEST_P(UsdAccountTransfers, TheUsdDiscPaysEachIntoHisAccountFromTheUsdPayingAccount)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString folder = QDir(qv::filesFolder()).filePath(QStringLiteral("usddiscs"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(writeDisc(QStringLiteral("US$"), QStringLiteral("All"), folder));
    const QString said = dialogs->texts().join('|');
    EXPECT_TRUE(dialogs->saw(qv::kDiscComplete + QLatin1Char('\n') + qv::writtenNotice(path))) << said.toStdString();
    // Each PAY record: destination sort code at 3 (7), account at 10 (20), originator sort code at
    // 61 (7), paying account at 68 (20), amount in cents at 162 (24).
    QStringList paid;
    for (const QString& r : payRecords(path))
        paid << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(r.mid(3, 7), QString::number(r.mid(10, 20).toLongLong()), r.mid(61, 7).trimmed(), r.mid(68, 20))
                    .arg(r.mid(162, 24).toLongLong());
    paid.sort();
    QStringList expected{QStringLiteral("0002102 2001 03100 00000000000000002222 %1").arg(usdNet("00001")),
                         QStringLiteral("0006105 1002 03100 00000000000000002222 %1").arg(usdNet("00002")),
                         QStringLiteral("0002102 2003 03100 00000000000000002222 %1").arg(usdNet("00003"))};
    expected.sort();
    EXPECT_EQ(paid, expected) << said.toStdString();
}

// Standard Layouts > Stanbic US$: a line for each US$ row with his surname, the account the run
// paid, that account's branch sort code and the stored US$ net.
TEST_P(UsdAccountTransfers, TheStanbicUsdLayoutCarriesEachUsdAccount)
{
    ASSERT_FALSE(HasFatalFailure());
    QTemporaryDir out;
    ASSERT_TRUE(writeStanbicUsd(out.path())) << dialogs->texts().join('|').toStdString();
    QStringList lines;
    for (const QString& name : QDir(out.path()).entryList(QDir::Files)) {
        QFile f(QDir(out.path()).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n'))
                if (!l.trimmed().isEmpty()) lines << QString::fromLatin1(l.trimmed()).section(QLatin1Char(','), 0, 3);
    }
    lines.sort();
    const auto amount = [](const char* n) { return QString::number(double(usdNet(n)) / 100.0, 'f', 2); };
    QStringList expected{QStringLiteral("Banda,2001,02102,") + amount("00001"), QStringLiteral("Chari,1002,06105,") + amount("00002"),
                         QStringLiteral("Dube,2003,02102,") + amount("00003")};
    EXPECT_EQ(lines, expected) << dialogs->texts().join('|').toStdString();
}

// A disc or line file of which no row is chosen (the second paying account pays the rows of banks
// flagged for it, and the take-on flags none; no transfer is paid early) is refused, saying why: no
// file, no row marked, the stored transfer total kept.
TEST_P(UsdAccountTransfers, ADiscOrLineFileWithNoRowChosenIsRefused)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString folder = QDir(qv::filesFolder()).filePath(QStringLiteral("emptydiscs"));
    QDir().mkpath(folder);
    const QVariantList period{ctx().c2taxyear, ctx().c2period};
    const auto stored = [&] {
        return cents(num(QStringLiteral("select c7trfamt from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                         period));
    };
    const long long total = stored();
    const QString path = QDir(folder).filePath(writeDisc(QStringLiteral("US$"), QStringLiteral("Second Bank"), folder));
    const QString said = dialogs->texts().join('|');
    EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("No transfer of this disc's choice (US$, Second Bank): the disc was not written"))) << said.toStdString();
    EXPECT_FALSE(said.contains(qv::kDiscComplete)) << said.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvbtransfer where b7comp = 'ABC' and b7print = 'Y'")).toInt(), 0);
    EXPECT_EQ(stored(), total);

    // The line files of the same screen ("Transfers in Excel", the CSV4 file, the ZB Bank file).
    const struct {
        const char* button;
        const char* currency;
        const char* transfer;
        const char* early;
    } files[] = {
        {"btnexcel", "US$", "Second Bank", "Staff Not Paid Yet"},  {"btnzbbank", "US$", "Second Bank", "Staff Not Paid Yet"},
        {"btnexcel", "ZWG", "All", "Print Early Paid Only"},       {"btncsv4", "ZWG", "All", "Print Early Paid Only"},
        {"btnzbbank", "ZWG", "All", "Print Early Paid Only"},
    };
    for (const auto& k : files) {
        SCOPED_TRACE(std::string(k.button) + ' ' + k.currency + ' ' + k.transfer + ' ' + k.early);
        bool reached = false;
        drive = [&](QDialog* d) {
            reached = true;
            ctx().csvfolder = folder;
            d->findChild<QComboBox*>(QStringLiteral("cmbnostra"))->setCurrentText(QString::fromLatin1(k.currency));
            d->findChild<QComboBox*>(QStringLiteral("cmbtransfer"))->setCurrentText(QString::fromLatin1(k.transfer));
            d->findChild<QComboBox*>(QStringLiteral("cmbearly"))->setCurrentText(QString::fromLatin1(k.early));
            QApplication::processEvents();
            dialogs->clear();
            dialogs->answer(qv::Answer::Yes);
            d->findChild<QPushButton*>(QString::fromLatin1(k.button))->click();
            QApplication::processEvents();
        };
        qv::Tqvmenu menu;
        menu.click(QStringLiteral("BankTransferDisc2"));
        ASSERT_TRUE(reached);
        const QString shown = dialogs->texts().join('|');
        EXPECT_TRUE(shown.contains(QStringLiteral("No transfer of this file's choice (%1, %2): the file was not written")
                                       .arg(QString::fromLatin1(k.currency), QString::fromLatin1(k.transfer))))
            << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("has been created"))) << shown.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList()) << shown.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvbtransfer where b7comp = 'ABC' and b7print = 'Y'")).toInt(), 0);
        EXPECT_EQ(stored(), total);
    }
}

// The employees' branches had no sort codes when the month was paid; the clerk types them on the
// branch screen afterwards. The US$ disc and the ZB Bank file of the ZWG transfers pay them with
// the codes the branches have now, as Standard Layouts does.
TEST_P(UsdAccountTransfers, TheDiscTakesSortCodesTypedAfterTheRun)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString branches = QStringLiteral(" where b1comp = 'ABC' and ((b1bank = ? and b1branch = 1) or (b1bank = ? and b1branch = 2))");
    exec(QStringLiteral("update qvbranch set b1sortcode = ''") + branches, {cbz, first});
    payAgain();
    if (HasFatalFailure()) return;
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvbtransfer where b7comp = 'ABC' and coalesce(trim(b7sortcode), '') = ''")).toInt(), 5);
    exec(QStringLiteral("update qvbranch set b1sortcode = case when b1bank = ? then '06105' else '02102' end") + branches, {cbz, cbz, first});
    dm().ibquorin.commit();
    const QString folder = QDir(qv::filesFolder()).filePath(QStringLiteral("latecodes"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(writeDisc(QStringLiteral("US$"), QStringLiteral("All"), folder));
    QString said = dialogs->texts().join('|');
    EXPECT_TRUE(dialogs->saw(qv::kDiscComplete + QLatin1Char('\n') + qv::writtenNotice(path))) << said.toStdString();
    QStringList codes;
    for (const QString& r : payRecords(path)) codes << r.mid(3, 7) + QLatin1Char(' ') + QString::number(r.mid(10, 20).toLongLong());
    codes.sort();
    EXPECT_EQ(codes, QStringList({QStringLiteral("0002102 2001"), QStringLiteral("0002102 2003"), QStringLiteral("0006105 1002")}))
        << said.toStdString();

    // The ZB Bank file of the ZWG transfers: its sort code column.
    QString sheet;
    drive = [&](QDialog* d) {
        ctx().csvfolder = folder;
        d->findChild<QComboBox*>(QStringLiteral("cmbnostra"))->setCurrentText(QStringLiteral("ZWG"));
        QApplication::processEvents();
        dialogs->clear();
        dialogs->answer(qv::Answer::Yes);
        d->findChild<QPushButton*>(QStringLiteral("btnzbbank"))->click();
        QApplication::processEvents();
        sheet = QDir(folder).filePath(d->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text());
    };
    {
        qv::Tqvmenu menu;
        menu.click(QStringLiteral("BankTransferDisc2"));
    }
    said = dialogs->texts().join('|');
    QFile f(sheet);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << sheet.toStdString() << " " << said.toStdString();
    QStringList rows;
    for (const QByteArray& line : f.readAll().split('\n').mid(1))
        if (!line.trimmed().isEmpty()) rows << QString::fromLatin1(line).section(QLatin1Char(','), 2, 3);
    rows.sort();
    EXPECT_EQ(rows, QStringList({QStringLiteral("0006105,1001"), QStringLiteral("0006105,1002")})) << said.toStdString();
}

// After the program is started again no export folder is chosen: the log-on makes the company's
// csv folder the export folder, and without even that the bank files still go under the company's
// folder, never into the folder the program was started from; the closing words name the folder
// as well as the file.
TEST_P(UsdAccountTransfers, BankFilesAfterARestartGoUnderTheCompanysFolder)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString own = QDir::cleanPath(qv::joinPath(qv::joinPath(qv::filesFolder(), ctx().compfolder), QStringLiteral("csv")));
    const QString started = QDir::currentPath();
    const QStringList before = QDir(started).entryList(QDir::Files);
    for (const bool logOn : {true, false}) {
        SCOPED_TRACE(logOn ? "logged on" : "no folder at all");
        // A fresh program's context has no export folder.
        ctx().csvfolder.clear();
        if (logOn) {
            qv::b76mgpass();
            EXPECT_EQ(QDir::cleanPath(ctx().csvfolder), own);
        }
        ASSERT_TRUE(writeStanbicUsd(QString()));
        QString said = dialogs->texts().join('|');
        const QStringList sheets = QDir(own).entryList({QStringLiteral("*Stanbic*")}, QDir::Files);
        ASSERT_EQ(sheets.size(), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(QDir(own).filePath(sheets[0])))) << said.toStdString();
        QFile::remove(QDir(own).filePath(sheets[0]));
        const QString disc = writeDisc(QStringLiteral("US$"), QStringLiteral("All"), QString());
        said = dialogs->texts().join('|');
        EXPECT_TRUE(QFile::exists(QDir(own).filePath(disc))) << said.toStdString();
        EXPECT_TRUE(dialogs->saw(qv::kDiscComplete + QLatin1Char('\n') + qv::writtenNotice(QDir(own).filePath(disc)))) << said.toStdString();
        QFile::remove(QDir(own).filePath(disc));
    }
    EXPECT_EQ(QDir(started).entryList(QDir::Files), before);
}

INSTANTIATE_TEST_SUITE_P(EachRun, UsdAccountTransfers, ::testing::Values(Run::PayGeneration, Run::OldPayRun),
                         [](const ::testing::TestParamInfo<Run>& i) { return i.param == Run::PayGeneration ? "PayGeneration" : "OldPayRun"; });

} // namespace
