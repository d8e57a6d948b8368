// The current-period NEC screens driven offscreen: refused without NEC deductions in the period,
// the transport return written as a PDF file and read back, the mining return previewed; each
// request ends the screen; with "Specific NEC" the council clicked in the grid is the one returned.
#include "screens/returns/qvqgengnecscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "reports/reportoutput.h"
#include "screens/previewviewers.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

using screentest::Viewer;

// One employee of the transport council, with dues in both currencies, in the current period 3 of
// 2025. The control row that allows a return is left out of SetUp, so a test must call deductions
// to get past the refusal. There is no TearDown here: a test that installs a viewer has to remove
// it itself.
class NecScreens : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();   // period 3 of 2025
        sql("update QVCOMPANY set C2NEC = 'TR', C2NECNO = 'NEC-42'");
        sql("insert into QVNEC (N2NEC, N2NAME, N2ADDR1, N2ADDR2) values ('TR', 'Transport', 'P O Box 1', 'Harare')");
        sql("insert into QVGRADE (G1COMP, G1GRADE) values ('ABC', 'D1')");
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1GRADE, M1NEC, M1SEX, M1ABSENT) values ('ABC', '00001', 'D1', 'TR', 'M', 'N')");
        // Dues of 8 + 16 = 24 in the one currency and 1 + 2 = 3 in the other; the tests look for
        // these sums.
        sql("insert into QVMTD (M3COMP, M3NUMBER, M3NETSAL, M3NECE, M3NECC, M3USDNECE, M3USDNECC) values ('ABC', '00001', 800, 8, 16, 1, 2)");
        for (int p = 1; p <= 2; ++p)
            sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', '999', 2025, ?, ?)",
                {p, QStringLiteral("28/0%1/2025").arg(p)});
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
    }
    // Adds the control row for period 3 with deduction code 92. Whether the screen accepts the
    // request turns on this row, not on the amounts in QVMTD, which are there in every test.
    void deductions() { sql("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6DCODE) values ('ABC', '999', 2025, 3, 1, 92)"); }
};

// The employee has dues, yet without the control row the request is refused, and the screen closes
// all the same.
TEST_F(NecScreens, RefusedWithoutNecDeductions)
{
    ctx().callmode = "N";
    auto s = std::make_unique<qv::Tqvqgengnec>();
    s->show();
    QApplication::processEvents();
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_TRUE(dialogs->saw("No NEC Deductions for this Current Pay Period"));
    EXPECT_FALSE(s->isVisible());
    // The refusal comes before the work table is filled, so QVNECENG is still empty.
    EXPECT_EQ(value("select count(*) from QVNECENG").toInt(), 0);
}

// Uses two screens in turn over the same data: the general one as a PDF and the mining one as a
// preview.
TEST_F(NecScreens, TransportPdfAndMiningPreview)
{
    deductions();
    // The mode letter is set before construction; R gives the transport caption checked below.
    ctx().callmode = "R";
    auto s = std::make_unique<qv::Tqvqgengnec>();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->windowTitle(), "Current NEC Report for Transport Operating Industry");
    // The screen puts the company's current period and year in the context on opening; the test
    // never set them.
    EXPECT_EQ(ctx().c2period, 3);
    EXPECT_EQ(ctx().c2taxyear, 2025);
    s->findChild<QPushButton*>("btnpdf")->click();
    // Unlike the preview, the PDF asks first, and the file is written after that question.
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Create this PDF"));
    ASSERT_TRUE(QFile::exists(s->lastFile())) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(s->lastFile().contains("ABC Current Engineering NEC")) << s->lastFile().toStdString();
    EXPECT_FALSE(s->isVisible());
    QProcess p;
    p.start("pdftotext", {"-layout", s->lastFile(), "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Monthly Return of Dues to the Council")) << text.toStdString();
    EXPECT_TRUE(text.contains("P O Box 1")) << text.toStdString();
    EXPECT_TRUE(text.contains("NEC-42")) << text.toStdString();
    // The employee's 8 and the employer's 16 added up.
    EXPECT_TRUE(text.contains("24.00")) << text.toStdString();

    QStringList seen;
    qv::rep::setReportViewer(std::make_unique<Viewer>(&seen));
    // Turned on only after the PDF, so that the mining return is made for two currencies.
    sql("update QVPARAM set P7FLAG122 = 'E'");
    auto m = std::make_unique<qv::Tqvqgminenec>();
    m->show();
    QApplication::processEvents();
    m->findChild<QPushButton*>("btnpreview")->click();
    // The viewer holds the address of the local list seen, so it has to go before the test
    // returns.
    qv::rep::setReportViewer(nullptr);
    // Grade D1 with one man, no women, one in all; then 8 + 16 = 24 and 1 + 2 = 3 for the two
    // currencies.
    EXPECT_TRUE(seen.contains("D1 1 0 1 8.00 16.00 24.00 1.00 2.00 3.00")) << seen.join('\n').toStdString();
}

// A second council with one employee is added, so the return must contain the clicked council's
// figures and none of the other's.
TEST_F(NecScreens, CouncilClickedInTheGrid)
{
    deductions();
    sql("insert into QVNEC (N2NEC, N2NAME) values ('EN', 'Engineering')");
    sql("insert into QVMASTER (M1COMP, M1NUMBER, M1GRADE, M1NEC, M1SEX, M1ABSENT) values ('ABC', '00002', 'D1', 'EN', 'F', 'N')");
    sql("insert into QVMTD (M3COMP, M3NUMBER, M3NETSAL, M3NECE, M3NECC) values ('ABC', '00002', 500, 5, 10)");
    ctx().callmode = "N";
    QStringList seen;
    qv::rep::setReportViewer(std::make_unique<Viewer>(&seen));
    auto s = std::make_unique<qv::Tqvqgengnec>();
    s->show();
    QApplication::processEvents();
    auto* grid = s->findChild<QTableWidget*>("dbgnec");
    // The grid stays hidden until a specific council is asked for.
    EXPECT_FALSE(grid->isVisible());
    s->findChild<QComboBox*>("cmbnec")->setCurrentText("Yes");
    ASSERT_TRUE(grid->isVisible());
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), "EN");
    EXPECT_EQ(s->findChild<QLineEdit*>("edtcode")->text(), "TR");
    // The grid is in code order, EN before TR, so the company's own council, TR, is row 1 and must
    // be the row selected at the start.
    EXPECT_EQ(grid->currentRow(), 1);
    // The click goes to the viewport, where an item view receives its mouse events, at the centre
    // of the cell in row 0.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 1)).center());
    EXPECT_EQ(s->findChild<QLineEdit*>("edtcode")->text(), "EN");
    EXPECT_EQ(s->findChild<QLineEdit*>("edtdesc")->text(), "Engineering");
    s->findChild<QPushButton*>("btnpreview")->click();
    qv::rep::setReportViewer(nullptr);
    const QString text = seen.join('\n');
    EXPECT_TRUE(text.contains("5.00 10.00 15.00")) << text.toStdString();
    // 16.00 is the employer's amount of the TR employee; finding it would mean that both councils
    // were counted.
    EXPECT_FALSE(text.contains("16.00")) << text.toStdString();
}

} // namespace
