// The Bank Transfers screen, driven offscreen: the file names its options build, the disc written
// by F2 after its question (and nothing written on Cancel), the ZB Bank file from its button.
#include "screens/payments/qvbanktfrscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/outputnotices.h"
#include "db/qvdtmscr.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

// Seeds one company bank, one branch and one pending transfer of 250.75, then drives the bank
// transfer dialog and compares the files it writes with the exact text expected. File names are
// built from the chosen options, so the tests read the name box first and look for the same name
// in a temporary folder. The disc, the ZB Bank file and the Simple file each ask a question that
// must have its answer set beforehand. The last two cases also check the shared work list and a
// disc made for an earlier period.
class BankTransfersScreen : public h6test::LoaderTest {
protected:
    // Each test gets its own folder, removed with the fixture, so a file found there was written
    // by that test.
    QTemporaryDir out;

    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update QVPARAM set P7FLAG87 = 'Y', P7FLAG89 = 'N', P7FLAG122 = 'E', P7FLAG83 = 'A', P7FLAG60 = 'N'");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ) values ('ABC', '0')");
        sql("insert into QVBNK (B3COMP, B3BANK, B3NAME, B3BNUMBER) values ('ABC', 1, 'CBZ Bank', 'F')");
        sql("insert into QVBRANCH (B1COMP, B1BANK, B1BRANCH, B1NAME, B1SORTCODE) values ('ABC', 1, 1, 'Main', '6101')");
        sql("insert into QVCOBANK (B4COMP, B4NAME, B4BANK, B4BRANCH, B4ACNT, B4CURR1, B4SORTCODE, B4SENDERID, B4RECID, B4FILEID)"
            " values ('ABC', 'CBZ Head', 1, 1, '4455', 'N', '06101', 'SND1', 'R1', 3)");
        // The net 250.75, account 98765 and long sort code 0006101 are the values looked for in
        // the written files.
        sql("insert into QVBTRANSFER (B7COMP, B7NUMBER, B7BANK, B7BRANCH, B7ACNT, B7NET, B7PMETHOD, B7NST, B7FIELD1, B7FIELD2,"
            " B7FIELD3, B7FULLNAME, B7PPT, B7EARLY, B7EMPNO, B7SORTCODE, B7LONGSORTCODE) values ('ABC', '    1', 1, 1, '98765',"
            " 250.75, 'B', 'N', '63-1A', 'Ann', 'Moyo', 'Ann Moyo', '  1', 'N', '    1', '06101', '0006101')");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        // The company's period as the menu loads it when the company opens.
        ctx().c2taxyear = 2025;
        ctx().c2period = 3;
    }

    std::unique_ptr<qv::Tqvbanktfr> open()
    {
        auto s = std::make_unique<qv::Tqvbanktfr>();
        s->show();
        QApplication::processEvents();
        // The folder is set once the screen is up, so nothing that happens during opening can
        // change where the files go.
        ctx().csvfolder = out.path();
        return s;
    }
    void key(QWidget* w, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::processEvents();
    }
    template <class T>
    T* child(QWidget* s, const char* name)
    {
        T* w = s->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

TEST_F(BankTransfersScreen, FileNamesFollowTheOptions)
{
    // The name function is first checked on its own with fixed options. The date becomes ddMMyy,
    // 31 March 2025 giving 310325, and the second call shows the extra words for a passport file
    // in the CSV4 layout.
    EXPECT_EQ(qv::bankTransferBaseName({"ABC", 2, false, "", "", false, 5, true, QDate(2025, 3, 31), false}), "ABCbank2 USD 310325");
    EXPECT_EQ(qv::bankTransferBaseName({"ABC", 2, false, "", "", true, 10, true, QDate(2025, 3, 31), false}),
              "ABCbank2 Ppt CSV4  USD 310325");
    auto s = open();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtdiscname")->text(), "ABCbank0 ZWG 310325.tfr");
    child<QComboBox>(s.get(), "cmbstanbic")->setCurrentText("Yes");
    QApplication::processEvents();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtdiscname")->text(), "ABCbank0 ZWG 310325Stanbic.tfr");
    // isVisibleTo asks whether the button would show inside its screen, which does not depend on
    // the window being exposed offscreen.
    EXPECT_TRUE(child<QPushButton>(s.get(), "btnver3")->isVisibleTo(s.get()));
}

TEST_F(BankTransfersScreen, F2WritesTheDiscAfterItsQuestionAndCloses)
{
    auto s = open();
    dialogs->answer(qv::Answer::No);
    key(s.get(), Qt::Key_F2);
    // Answering No must leave no file at all, not even an empty one.
    EXPECT_FALSE(QFile::exists(out.filePath("ABCbank0 ZWG 310325.tfr")));
    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    key(s.get(), Qt::Key_F2);
    // The closing words, then the file written on a line of its own.
    EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to create the Bank Transfer Disc ?",
                                             qv::kDiscComplete + QLatin1Char('\n') + qv::writtenNotice(out.filePath("ABCbank0 ZWG 310325.tfr"))}));
    QFile f(out.filePath("ABCbank0 ZWG 310325.tfr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Header, one payment and trailer make three lines; the text after the last line break is the
    // fourth piece.
    ASSERT_EQ(lines.size(), 4);
    // The header carries the sender SND1 and receiver R1 of the company bank record, and the
    // number 4 where that record's file id is 3.
    EXPECT_TRUE(lines[0].startsWith("UHL20250331     SND1R1       000004Salary Deposits004")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("PAY0006101" + QByteArray(15, '0') + "98765")) << lines[1].toStdString();
    // The amount is written in cents without a point and filled with zeros on the left: 250.75
    // becomes 25075, and 19 zeros before it make 24 digits.
    EXPECT_TRUE(lines[2].startsWith("UTLZWG" + QByteArray(24, '0') + QByteArray(19, '0') + "25075000000000001")) << lines[2].toStdString();
    EXPECT_EQ(s->result(), QDialog::Accepted);
}

TEST_F(BankTransfersScreen, ZbBankButtonWritesItsFile)
{
    auto s = open();
    dialogs->answer(qv::Answer::Yes);
    child<QPushButton>(s.get(), "btnzbbank")->click();
    QApplication::processEvents();
    QFile f(out.filePath("ABCbank0 ZWG 310325.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    // The whole file is compared, so column order, CRLF line ends and the absence of further rows
    // are covered together. The month in the last column follows the pay date, 31/03/2025 giving
    // March.
    EXPECT_EQ(f.readAll(), "Pay Date,Bank Name,Sort Code,Acnt, Name, First Name,Net Amount,Currency,Company Name,Company Acnt,Refer\r\n"
                           "31/03/2025,CBZ Head,0006101,98765,Moyo,Ann,250.75,002,Abc Traders,4455,March Salary\r\n");
}

// The Simple file's walk lists each employee it pays in the work list QVTPMASTER, which every walk
// starts empty; another company's list is never touched.
TEST_F(BankTransfersScreen, SimpleFileListsItsEmployeesInTheWorkList)
{
    // This form updates the employee when company and number match and inserts one otherwise, so
    // it works whether or not the fixture already holds employee 1.
    sql("update or insert into QVMASTER (M1COMP, M1NUMBER, M1FIRST, M1NAME, M1PPT, M1BANK) values ('ABC', '    1', 'Ann', 'Moyo',"
        " '  1', 1) matching (M1COMP, M1NUMBER)");
    // A leftover row for ABC shows that the list is emptied before it is filled, and the XYZ row
    // shows that the emptying is limited to the company.
    sql("insert into QVTPMASTER (T7COMP, T7PPT, T7NUMBER, T7NAME) values ('ABC', '  2', '    9', 'Old Row')");
    sql("insert into QVTPMASTER (T7COMP, T7PPT, T7NUMBER, T7NAME) values ('XYZ', '  1', '    1', 'Other Company')");
    // Each row becomes one text, trimmed because numbers are stored padded on the left. The order
    // by makes the result comparable as a list. The XYZ row was given no first name, bank or full
    // name and reads as "||0|" at its end.
    const auto worklist = [] {
        QStringList rows;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select t7comp, t7ppt, t7number, t7name, t7first, t7bank, t7fullname"
                                                            " from qvtpmaster order by t7comp, t7ppt, t7number"));
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < 7; ++i) f << q.value(i).toString().trimmed();
            rows << f.join(QLatin1Char('|'));
        }
        return rows;
    };
    auto s = open();
    key(s.get(), Qt::Key_F7);
    dialogs->answer(qv::Answer::Yes);
    child<QPushButton>(s.get(), "btnsimple")->click();
    QApplication::processEvents();
    EXPECT_EQ(worklist(), QStringList({"ABC|1|1|Moyo|Ann|1|Ann Moyo", "XYZ|1|1|Other Company||0|"}))
        << dialogs->texts().join('|').toStdString();
    // The ZB Bank file's walk lists nobody: the company's list is left empty.
    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    child<QPushButton>(s.get(), "btnzbbank")->click();
    QApplication::processEvents();
    EXPECT_EQ(worklist(), QStringList({"XYZ|1|1|Other Company||0|"})) << dialogs->texts().join('|').toStdString();
}

TEST_F(BankTransfersScreen, EarlierPeriodDiscFromThePeriodBoxes)
{
    // The employees already present get the same bank details and a current net of 10, so bank
    // details alone cannot explain who is paid.
    sql("update QVMASTER set M1BANK = 1, M1BRANCH = 1, M1ACNT = '555', M1PMETHOD = 'B', M1ABSENT = 'N', M1NET = 10, M1PPT = '  1'"
        " where M1COMP = 'ABC'");
    sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1BANK, M1BRANCH, M1ACNT, M1PMETHOD, M1ABSENT, M1NET, M1PPT) values"
        " ('ABC', '    7', 'Sibanda', 1, 1, '555', 'B', 'N', 10, '  1')");
    // Only employee 7 gets a period 2 record, and its net of 80.5 differs from the current net of
    // 10, so the file shows which of the two was used.
    sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NET) values ('ABC', '    7', 2025, 2, 80.5)");
    auto s = open();
    child<QComboBox>(s.get(), "cmbcurrent")->setCurrentText("No");
    child<QLineEdit>(s.get(), "edttoperiod")->setText("2");
    QApplication::processEvents();
    // The "p" before the extension marks an earlier period; the date in the name is still that of
    // the current one.
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtdiscname")->text(), "ABCbank0 ZWG 310325p.tfr");
    const qv::DiscRun r = s->options(5);
    // Year and period are joined into one number, 2025 x 100 + 2 = 202502, so one check covers
    // both.
    EXPECT_EQ(r.year * 100 + r.period, 202502);
    ctx().c2period = 3;   // the company's current period (the start-up of the fixture leaves another)
    dialogs->answer(qv::Answer::Yes);
    child<QPushButton>(s.get(), "btnver3")->click();
    QFile f(out.filePath("ABCbank0 ZWG 310325p.tfr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Four pieces again leave room for one payment, so nobody without a period 2 record is on the
    // disc.
    ASSERT_EQ(lines.size(), 4);
    // 8050 is 80.50 in cents, taken from the period 2 record; the current net would have given
    // 1000.
    EXPECT_TRUE(lines[1].contains("Sibanda000000000000000000008050")) << lines[1].toStdString();
}

} // namespace
