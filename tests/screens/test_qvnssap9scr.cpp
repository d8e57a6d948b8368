// The P9 screens driven offscreen: an employee without look-back rows is told so and nothing is
// printed, stepping past the last employee closes the screen, and the former employee's form (its
// age from the archived birth date) is written as a PDF file; on both screens the name look-up and
// a click on the employee grid choose the employee, and the rows grid shows what the form prints.
#include "screens/returns/qvnssap9scr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "screens/mouseclicks.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

// Each test starts from one current employee (00001, no end date, in QVMASTER) and one who is only
// in the archive (00007, in QVXMASTER). Neither has look-back rows, so a test that needs some adds
// them itself.
class P9Screens : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST) values ('ABC', '00001', 'Moyo', 'Rudo')");
        // Born on 15/06/1960, this employee turns 65 on 15/06/2025, the date expected in edt65.
        sql("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3END) values ('ABC', '00001', '15/06/1960', '')");
        // Joe Banda would turn 65 on 20/07/2025 but left on 31/05/2025, so his age at the end date
        // is 64, the figure expected in edtage.
        sql("insert into QVXMASTER (X2COMP, X2NUMBER, X2NAME, X2FIRST, X2BIRTH, X2ENDDATE) values "
            "('ABC', '00007', 'Banda', 'Joe', '20/07/1960', '31/05/2025')");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
    }
};

TEST_F(P9Screens, EmployeeWithoutRowsIsTold)
{
    auto s = std::make_unique<qv::Tqvnssap9>();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->findChild<QLineEdit*>("edt65")->text(), "15/06/2025");
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_EQ(s->printed(), 0);
    EXPECT_TRUE(dialogs->last().contains("Employee 00001")) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->last().contains("no P9 was printed")) << dialogs->last().toStdString();
    // 00001 is the only row in QVMASTER, so one step forward already passes the last employee.
    s->findChild<QPushButton*>("btnnext")->click();
    EXPECT_FALSE(s->isVisible());
}

TEST_F(P9Screens, FormerEmployeePdf)
{
    auto s = std::make_unique<qv::Tqvnssaxp9>();
    s->show();
    QApplication::processEvents();
    auto* no = s->findChild<QLineEdit*>("edtempno");
    ASSERT_TRUE(s->showEmployee("00007"));
    EXPECT_EQ(s->findChild<QLineEdit*>("edtage")->text(), "64");
    EXPECT_EQ(no->text(), "00007");
    s->findChild<QPushButton*>("btnpdf")->click();
    ASSERT_TRUE(QFile::exists(s->lastFile())) << dialogs->texts().join('|').toStdString();
    QProcess p;
    // Needs pdftotext on the path; the final "-" sends the text to standard output. If the tool
    // cannot be started, waitForFinished returns false and the test stops at the assertion.
    p.start("pdftotext", {"-layout", s->lastFile(), "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("NSSA P9 Claim Form")) << text.toStdString();
    EXPECT_TRUE(text.contains("Banda")) << text.toStdString();
    EXPECT_FALSE(s->showEmployee("00099"));
    EXPECT_TRUE(dialogs->last().contains("not in the Archive File"));
}

using screentest::clickRow;

// Chooses an entry as a user would. QComboBox emits activated only on user action, so setting the
// index from code is not enough and the signal is emitted by hand. A failed assertion here leaves
// only this helper, not the calling test.
void choose(QComboBox* lookup, const QString& number)
{
    const int i = lookup->findData(number);
    ASSERT_GE(i, 0) << number.toStdString();
    lookup->setCurrentIndex(i);
    emit lookup->activated(i);
}

TEST_F(P9Screens, FormerEmployeeByGridAndLookup)
{
    sql("insert into QVXMASTER (X2COMP, X2NUMBER, X2NAME, X2FIRST, X2BIRTH, X2ENDDATE) values "
        "('ABC', '00009', 'Zulu', 'Ann', '01/02/1970', '30/04/2025')");
    // Only 00009 gets a look-back row. The rows grid therefore shows one line for period 4 and has
    // to be emptied when 00007 is chosen afterwards; a line left standing would belong to the
    // wrong person.
    sql("insert into QVXTRAN (X4COMP, X4NUMBER, X4TAXYEAR, X4PERIOD, X4PAYDATE, X4NSSAI, X4NSSAE, X4NSSAC, X4SALARY) values "
        "('ABC', '00009', 2025, 4, '28/04/2025', 800, 36, 36, 800)");
    auto s = std::make_unique<qv::Tqvnssaxp9>();
    s->show();
    QApplication::processEvents();
    auto* grid = s->findChild<QTableWidget*>("dbgemp");
    auto* rows = s->findChild<QTableWidget*>("dbgrows");
    // SetUp's 00007 and the 00009 added above; row 1 is 00009.
    ASSERT_EQ(grid->rowCount(), 2);
    clickRow(grid, 1);
    EXPECT_EQ(s->findChild<QLineEdit*>("edtempno")->text(), "00009");
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfirst")->text(), "Ann");
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->item(0, 0)->text(), "4");
    EXPECT_EQ(rows->item(0, 3)->text(), "36.00");
    choose(s->findChild<QComboBox*>("dblpname"), "00007");
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfirst")->text(), "Joe");
    EXPECT_EQ(rows->rowCount(), 0);
}

} // namespace
