// Account Number Maintenance driven offscreen: a fresh company gets "One Ac" and the standard
// accounts; Net Pay switches All Departments on and saves under "One Ac" with code 200; a save to
// a department that is not on file is refused with its message; F11 empties this company's
// accounts only; F8 writes the list to the company's csv folder.
#include "screens/exports/qvcostacntscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

class AccountScreen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update qvparam set p7flag89 = 'N' where p7comp = 'ABC'");
        sql("insert into qvdepart (d7comp, d7dept, d7desc) values ('ABC', '    12', 'Workshop')");
        sql("insert into qvallow (a1comp, a1allow, a1desc) values ('ABC', 5, 'Housing')");
        sql("insert into qvacnt (a2comp, a2cost, a2ad, a2code, a2acnt) values ('XYZ', 'One Ac', 'P', 200, '      9999')");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
    }
    int accounts(const char* comp) { return value("select count(*) from qvacnt where a2comp = ?", {comp}).toInt(); }
};

TEST_F(AccountScreen, NetPaySavesUnderAllDepartmentsAndF11EmptiesThisCompanyOnly)
{
    qv::Tqvcostacnt screen;
    EXPECT_EQ(value("select count(*) from qvacno where a4comp = 'ABC'").toInt(), 7);
    EXPECT_EQ(screen.department(), "One Ac");
    auto* type = screen.findChild<QComboBox*>("cmbad");
    auto* all = screen.findChild<QComboBox*>("cmball");
    all->setCurrentText("No");
    EXPECT_EQ(screen.department(), "    12");
    type->setCurrentText("Net Pay");
    EXPECT_EQ(all->currentText(), "Yes");
    screen.findChild<QLineEdit*>("edtacno")->setText("4200");
    QTest::keyClick(&screen, Qt::Key_F9);
    EXPECT_EQ(value("select a2acnt from qvacnt where a2comp = 'ABC' and a2cost = 'One Ac' and a2ad = 'P' and a2code = 200").toString(), "      4200");
    dialogs->answer(qv::Answer::Yes);
    QTest::keyClick(&screen, Qt::Key_F11);
    EXPECT_TRUE(dialogs->saw("Are you sure you want to delete all combinations? "));
    EXPECT_EQ(accounts("ABC"), 0);
    EXPECT_EQ(accounts("XYZ"), 1);
}

TEST_F(AccountScreen, SaveToAMissingDepartmentIsRefusedWithItsMessage)
{
    qv::Tqvcostacnt screen;
    screen.findChild<QComboBox*>("cmball")->setCurrentText("No");
    screen.findChild<QComboBox*>("cmbad")->setCurrentText("Allowance");
    // The department vanished since the list was read.
    sql("delete from qvdepart where d7comp = 'ABC' and d7dept = '    12'");
    screen.findChild<QLineEdit*>("edtacno")->setText("4000");
    screen.findChild<QPushButton*>("btnupdate")->click();
    EXPECT_TRUE(dialogs->saw("Please enter a valid Department"));
    EXPECT_EQ(accounts("ABC"), 0);
}

TEST_F(AccountScreen, F8WritesTheAccountListToTheCompanysCsvFolder)
{
    qv::Tqvcostacnt screen;
    screen.findChild<QComboBox*>("cmbad")->setCurrentText("PAYE");
    screen.findChild<QLineEdit*>("edtacno")->setText("4300");
    QTest::keyClick(&screen, Qt::Key_F9);
    QTest::keyClick(&screen, Qt::Key_F8);
    EXPECT_TRUE(screen.spreadsheetPath().endsWith("/ABC/csv/ABCcostacnts .csv"));
    QFile f(screen.spreadsheetPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("\"\",\"One Ac\",\"Clearing Dept\",\"T\",\"PAYE\",\"120\",\" \",\"      4300\",\"PAYE\"\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\"\",\"1\",\"Cost Codes\"")) << bytes.toStdString();
}

} // namespace
