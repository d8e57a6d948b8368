// The earnings and deductions files for re-import and the leave-due file opened from their menu
// items, offscreen.
#include "inputmenufixture.h"
#include "exports/leavedueexport.h"
#include "exports/reimportfiles.h"
#include "exports/sheetcells.h"
#include "screens/exports/exportscreens.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class ExportsMenu : public InputMenuTest {
protected:
    QTemporaryDir out;

    void SetUp() override
    {
        InputMenuTest::SetUp();
        sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Head Office')"));
        for (const char* n : {"00010", "00011"})
            sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number) values ('ABC', '  1', ?)"), {QString::fromLatin1(n)});
        sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values ('ABC', '00010', 1, 12, 0, 500)"));
        sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values ('ABC', '00010', 14, 3, 0, 20)"));
        sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary) values ('ABC', '00011', 2025, 2, 700)"));
        qv::installExportScreens();
        menu->FormActivate();
    }
    QString stored()
    {
        return rows(QStringLiteral("select e2comp, e2number, e2seq, e2amt from qvearn order by 1, 2, 3")) + QLatin1Char('\n')
               + rows(QStringLiteral("select m1comp, m1number, m1name from qvmaster order by 1, 2")) + QLatin1Char('\n')
               + rows(QStringLiteral("select m2comp, m2number, m2lvedue, m2lvetaken, m2cashlieu from qvmoney order by 1, 2"));
    }
};

TEST_F(ExportsMenu, CurrentEarningsItemWritesBothFilesNamesTheRowWithoutASlotAndCloses)
{
    const QString before = stored();
    QString caption, name;
    bool periodShown = true;
    openFromMenu("currentearn", "qvecurrentpay", [&](QDialog* d) {
        caption = d->windowTitle();
        name = e(d, "edtfilename")->text();
        periodShown = e(d, "edtfromperiod")->isVisible();
        e(d, "edtfolder")->setText(out.path());
        qvtest::press(e(d, "edtfromppt"), Qt::Key_F10);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(caption, QStringLiteral("Export of details for the Current Period"));
    EXPECT_EQ(name, QStringLiteral("ABCcallows  310325.csv"));
    EXPECT_FALSE(periodShown);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to create this Excel File?")));
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("Employee 00010: earnings code 3 amount 20.00 (sequence 14) is not in the file")))
        << dialogs->last().toStdString();
    EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(QStringLiteral("ABCcallows  310325.csv"))));
    EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(QStringLiteral("ABCcdedns  310325.csv"))));
    EXPECT_EQ(stored(), before);
}

TEST_F(ExportsMenu, NoClosesTheScreenWithoutAFileAndTheItemWaitsForPayGeneration)
{
    dialogs->answer(qv::Answer::No);
    openFromMenu("currentearn", "qvecurrentpay", [&](QDialog* d) {
        e(d, "edtfolder")->setText(out.path());
        w<QPushButton>(d, "btnexcel")->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    sql(QStringLiteral("update qvparam set p7flag87 = 'N' where p7comp = 'ABC'"));
    qv::ctx().p7flag87 = QStringLiteral("N");
    opened.clear();
    menu->click(QStringLiteral("currentearn"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExportsMenu, YearToDateItemTakesThePeriodChosen)
{
    QString caption;
    openFromMenu("YTDEarningsforReimport1", "qvecurrentpay", [&](QDialog* d) {
        caption = d->windowTitle();
        EXPECT_TRUE(e(d, "edtfromperiod")->isVisible());
        EXPECT_EQ(e(d, "edtscryear")->text(), QStringLiteral("2025"));
        e(d, "edtfromperiod")->setText(QStringLiteral("2"));
        emit e(d, "edtfromperiod")->editingFinished();
        e(d, "edtfolder")->setText(out.path());
        w<QPushButton>(d, "btnexcel")->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(caption, QStringLiteral("Export of details for a Specific Period"));
    const QStringList files = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(',').toStdString();
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("ABCyallows "))) << files[0].toStdString();
    QFile f(QDir(out.path()).filePath(files[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4);   // two heading lines and 00011, the one paid in period 2
    EXPECT_TRUE(lines[2].startsWith("\"  1\",\"Head Office\",\"00011\",\"Moyo00011\"")) << lines[2].toStdString();
}

TEST_F(ExportsMenu, LeaveDueItemWritesTheFileIntoTheChosenFolderAndStoresNothing)
{
    const QString before = stored();
    QString path;
    openFromMenu("excelfilesdiscio_exportfiles_exportleavedue", "qvlveinout", [&](QDialog* d) {
        EXPECT_EQ(c(d, "cmbcurrent")->currentText(), QStringLiteral("Yes"));
        e(d, "directto")->setText(out.path());
        e(d, "edtfilename")->setText(qv::joinedPath(out.path(), qv::leaveDueFileName()));
        path = static_cast<qv::Tqvlveinout*>(d)->path();
        w<QPushButton>(d, "btnexcel")->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(path, QDir(out.path()).filePath(QStringLiteral("ABClvedue.csv")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\"Toskane\",")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\"  1\",\"00010\",")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\"  1\",\"00011\",")) << bytes.toStdString();
    EXPECT_EQ(stored(), before);
}

} // namespace
