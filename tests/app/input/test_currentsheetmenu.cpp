// "Excel Codes" and "Current Allowances and Deductions" opened from their menu items, offscreen.
#include "common/outputnotices.h"
#include "inputmenufixture.h"
#include "screens/common/rangehandlers.h"
#include "screens/input/currentsheetscr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using qv::ctx;

namespace {

// Fixture for opening the code setup and spreadsheet screens from their menu items. It gives
// companies ABC and XYZ identical allowance and deduction codes, clears the code slots in qvparam
// and adds one earnings amount. The static helpers drive the widgets with synthetic mouse events,
// and the tests then compare the screen, the database and the written files with this data.
class CurrentSheetMenu : public InputMenuTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the inserts and the menu used below rely on
        // what it prepares.
        InputMenuTest::SetUp();
        for (const char* comp : {"ABC", "XYZ"}) {
            // Codes 92 and 90 are there to be left out: the code lists in the first test must
            // offer only 5 and 93, and only 21.
            for (int a : {5, 92, 93})
                sql(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc) values (?, ?, ?)"), {QString::fromLatin1(comp), a, QStringLiteral("Allow %1").arg(a)});
            for (int d : {21, 90})
                sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values (?, ?, ?)"), {QString::fromLatin1(comp), d, QStringLiteral("Dedn %1").arg(d)});
        }
        // There is no where clause, so the slots of every company become 0. A slot holding 0 shows
        // as an empty box on the screen.
        sql(QStringLiteral("update qvparam set p7all1 = 0, p7all2 = 0, p7all3 = 0, p7all4 = 0, p7all5 = 0, p7all6 = 0, p7all7 = 0, p7ded1 = 0, "
                           "p7ded2 = 0, p7ded3 = 0, p7ded4 = 0, p7ded5 = 0, p7ded6 = 0, p7ded7 = 0"));
        // The amount 45.5 on allowance 93 for employee 00010 is the figure looked for later in the
        // exported allowances file.
        sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values ('ABC', '00010', 1, 93, 0, 45.5)"));
        qv::installCurrentSheetScreens();
        menu->FormActivate();
    }
    static void clickCell(QTableWidget* grid, int row)
    {
        // visualItemRect gives viewport coordinates, so the click must go to the viewport and not
        // to the table itself. The row needs an item in column 0, since its rectangle supplies the
        // click point.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
    }
    static void clickBox(QWidget* box)
    {
        // Only a press is sent, with no release. sendEvent delivers it synchronously, so the box
        // has already reacted when this returns and the event can live on the stack.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &press);
    }
    static QStringList codesOf(QTableWidget* grid)
    {
        // Collects column 0 from top to bottom, so comparing the result checks the order as well
        // as the contents. Each row must have an item there, as the pointer is dereferenced.
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, 0)->text();
        return out;
    }
};

TEST_F(CurrentSheetMenu, ExcelCodesOffersTheCodesASlotTakesAndF9Saves)
{
    // Filled inside the callback while the dialog is open, and compared after it has closed.
    QStringList allowances, deductions;
    openFromMenu("setexcodes", "qvexcodes", [&](QDialog* d) {
        for (int i = 1; i <= 7; ++i) {
            EXPECT_TRUE(e(d, QStringLiteral("edtacode%1").arg(i).toLatin1())->text().isEmpty());
            EXPECT_TRUE(e(d, QStringLiteral("edtdcode%1").arg(i).toLatin1())->text().isEmpty());
        }
        auto* grid = w<QTableWidget>(d, "dbgallow");
        EXPECT_FALSE(grid->isVisible());
        clickBox(e(d, "edtacode2"));
        EXPECT_TRUE(grid->isVisible());
        allowances = codesOf(grid);
        clickCell(grid, 1);   // 93
        EXPECT_EQ(e(d, "edtacode2")->text(), QStringLiteral("93"));
        EXPECT_EQ(e(d, "edtadesc2")->text(), QStringLiteral("Allow 93"));
        // Pressing the description box brings up the code list just as pressing the code box does,
        // here for deduction slot 7.
        clickBox(e(d, "edtddesc7"));
        auto* dgrid = w<QTableWidget>(d, "dbgdedn");
        deductions = codesOf(dgrid);
        clickCell(dgrid, 0);   // 21
        qvtest::press(e(d, "edtacode1"), Qt::Key_F9);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(allowances, QStringList({"5", "93"}));
    EXPECT_EQ(deductions, QStringList({"21"}));
    // Columns come back joined with a bar. Slots 2 and 7 hold the picked 93 and 21, while their
    // neighbours stay 0.
    EXPECT_EQ(rows(QStringLiteral("select p7all1, p7all2, p7all3, p7ded1, p7ded6, p7ded7 from qvparam where p7comp = 'ABC'")),
              QStringLiteral("0|93|0|0|0|21"));
    // XYZ has the same codes on offer, so its zeros show that the save touched only the current
    // company.
    EXPECT_EQ(rows(QStringLiteral("select p7all2, p7ded7 from qvparam where p7comp = 'XYZ'")), QStringLiteral("0|0"));
    // Esc leaves without saving.
    openFromMenu("setexcodes", "qvexcodes", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtacode2")->text(), QStringLiteral("93"));
        clickBox(e(d, "edtacode3"));
        // Row 0 is code 5. It goes into slot 3 on the screen only, so the column must still be 0
        // after Esc.
        clickCell(w<QTableWidget>(d, "dbgallow"), 0);
        qvtest::press(e(d, "edtacode1"), Qt::Key_Escape);
    });
    EXPECT_EQ(rows(QStringLiteral("select p7all3 from qvparam where p7comp = 'ABC'")), QStringLiteral("0"));
}

TEST_F(CurrentSheetMenu, TheSpreadsheetsFromTheMenuOnF8)
{
    sql(QStringLiteral("update qvparam set p7all1 = 93 where p7comp = 'ABC'"));
    QTemporaryDir out;
    qv::RangeDialogs& rd = qv::rangeDialogs();
    // The handlers are shared beyond this test, so the folder chooser is kept here and put back
    // once the dialog is done.
    const auto before = rd.showexfolder;
    rd.showexfolder = [&] {
        ctx().csvfolder = out.path();
        return true;
    };
    dialogs->answer(qv::Answer::No);
    openFromMenu("excelfilesdiscio_exportfiles_currentallowancesanddeductions", "qvexshow", [&](QDialog* d) {
        // The folder box reacts to a button release, unlike the code boxes, which react to a
        // press. By the time of a release no button is held, hence NoButton for the held buttons.
        QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e(d, "edtfolder"), &click);
        EXPECT_EQ(e(d, "edtfolder")->text(), out.path());
        qvtest::press(e(d, "edtfilename"), Qt::Key_F8);   // No: nothing written
        EXPECT_TRUE(d->isVisible());
        dialogs->answer(qv::Answer::Yes);
        qvtest::press(e(d, "edtfilename"), Qt::Key_F8);
        EXPECT_FALSE(d->isVisible());
    });
    rd.showexfolder = before;
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to create this Excel File?")));
    // Sorting by name fixes the indexes used below: "showall" comes before "showded". The size is
    // asserted fatally because both entries are then read.
    const QStringList files = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(',').toStdString();
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("ABCshowall "))) << files[0].toStdString();
    EXPECT_TRUE(files[1].startsWith(QStringLiteral("ABCshowded "))) << files[1].toStdString();
    // Both files named in one message.
    EXPECT_EQ(dialogs->last(), qv::writtenNotice(QDir(out.path()).filePath(files[0])) + QLatin1Char('\n') +
                                   qv::writtenNotice(QDir(out.path()).filePath(files[1])))
        << dialogs->texts().join('|').toStdString();
    QFile f(QDir(out.path()).filePath(files[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("\"Allow 93\"")) << bytes.toStdString();
    // The pay point is written in its padded form, three characters wide, so pay point 1 appears
    // as two spaces and a 1.
    EXPECT_TRUE(bytes.contains("\"00010\",\"Moyo00010\",\"  1\"")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(",\"45.5\",")) << bytes.toStdString();
    // Rows are joined with semicolons, so both employees must be flagged in qvpmaster, in number
    // order.
    EXPECT_EQ(rows(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y' order by p5number")),
              QStringLiteral("00010;00011"));
}

} // namespace

namespace {

// Adds pay points and two pay rows that differ in pay point and payment method, so that each
// filter on the pay export screen keeps one employee and drops the other.
class CurrentPayMenu : public CurrentSheetMenu {
protected:
    void SetUp() override
    {
        CurrentSheetMenu::SetUp();
        // Pay point 999 is added to be left out: the screen's list must show only the first two.
        for (const char* ppt : {"  1", "  2", "999"})
            sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, ?)"), {QString::fromLatin1(ppt), QStringLiteral("Ppt ") + ppt});
        // Employee 00010 is at pay point 1 with method C, and 00011 below is at pay point 2 with
        // method B. Choosing Cash must therefore leave only 00010, with 250.5.
        sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5absent, p5net, p5pmethod) values "
                           "('ABC', '  1', '00010', 'Moyo00010', 'Tendai', 'N', 250.5, 'C')"));
        sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5absent, p5net, p5pmethod) values "
                           "('ABC', '  2', '00011', 'Moyo00011', 'Tendai', 'N', 80, 'B')"));
        // Puts 00011 at pay point 2 in qvmaster too, matching its pay row.
        sql(QStringLiteral("update qvmaster set m1ppt = '  2' where m1comp = 'ABC' and m1number = '00011'"));
    }
};

TEST_F(CurrentPayMenu, BothMenuItemsOpenTheScreenAndEachFileNamesItsPayPoint)
{
    QTemporaryDir out;
    qv::RangeDialogs& rd = qv::rangeDialogs();
    const auto before = rd.showexfolder;
    rd.showexfolder = [&] {
        ctx().csvfolder = out.path();
        return true;
    };
    sql(QStringLiteral("update qvparam set p7flag87 = 'N' where p7comp = 'ABC'"));
    // The flag is set in the table above and in the context here, so the two agree whichever one
    // is read.
    ctx().p7flag87 = ctx().salgenread = QStringLiteral("N");
    QStringList pptCodes;
    openFromMenu("excelfilesdiscio_exportfiles_currentpay", "qvexpay", [&](QDialog* d) {
        // Before pay generation only the input sheet and the leave due.
        EXPECT_TRUE(w<QPushButton>(d, "btninput")->isVisible());
        EXPECT_TRUE(w<QPushButton>(d, "btnlvedue")->isVisible());
        EXPECT_FALSE(w<QPushButton>(d, "btncurrent")->isVisible());
        EXPECT_FALSE(w<QPushButton>(d, "btnnetpay")->isVisible());
        EXPECT_FALSE(w<QTableWidget>(d, "dbgppt")->isVisible());
        QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e(d, "edtfolder"), &click);
        // Answering No to all pay points is what reveals the pay point list, which was hidden
        // until now.
        c(d, "cmballppts")->setCurrentText(QStringLiteral("No"));
        auto* grid = w<QTableWidget>(d, "dbgppt");
        EXPECT_TRUE(grid->isVisible());
        pptCodes = codesOf(grid);
        // Row 1 is pay point 2, so the input file must hold 00011 and not 00010.
        clickCell(grid, 1);
        w<QPushButton>(d, "btninput")->click();
        EXPECT_TRUE(d->isVisible());   // the screen stays for further files
    });
    EXPECT_EQ(pptCodes, QStringList({"  1", "  2"}));
    // The three spaces before the 2 are one from the message text and two from the padded code.
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Create Excel Input file  for Pay Point   2")));
    QStringList files = QDir(out.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("ABC Input "))) << files[0].toStdString();
    EXPECT_EQ(dialogs->last(), qv::writtenNotice(QDir(out.path()).filePath(files[0])));
    QFile f(QDir(out.path()).filePath(files[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("\"  2\",\"00011\",\"\",\"Moyo00011\",\"Tendai\"")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("00010")) << bytes.toStdString();
    // After pay generation: the net pay file of cash-paid employees, from the pay run's menu item.
    sql(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp = 'ABC'"));
    ctx().p7flag87 = ctx().salgenread = QStringLiteral("Y");
    // Forgets the messages of the first half, so the checks below can match only what the second
    // opening shows.
    dialogs->clear();
    openFromMenu("exportNetPay1", "qvexpay", [&](QDialog* d) {
        QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e(d, "edtfolder"), &click);
        EXPECT_TRUE(w<QPushButton>(d, "btnnetpay")->isVisible());
        c(d, "cmbpmethod")->setCurrentText(QStringLiteral("Cash"));
        w<QPushButton>(d, "btnnetpay")->click();
        // The export button leaves the screen open, so Esc is needed to close it.
        qvtest::press(e(d, "edtfilename"), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    rd.showexfolder = before;
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Create Excel File with Net Pay ")));
    // The input file from the first half is still in this folder, so the name pattern picks out
    // the net pay file alone.
    files = QDir(out.path()).entryList({QStringLiteral("ABC Current Net Advances*")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile n(QDir(out.path()).filePath(files[0]));
    ASSERT_TRUE(n.open(QIODevice::ReadOnly));
    const QByteArray net = n.readAll();
    // The stored 250.5 is written with two decimals, as 250.50.
    EXPECT_TRUE(net.contains("\"  1\",\"00010\",\"250.50\",\"Moyo00010\",\"Tendai\"")) << net.toStdString();
    EXPECT_FALSE(net.contains("00011")) << net.toStdString();
    EXPECT_TRUE(dialogs->saw(qv::writtenNotice(QDir(out.path()).filePath(files[0])))) << dialogs->texts().join('|').toStdString();
}

} // namespace
