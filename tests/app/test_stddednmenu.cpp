// The standard deductions screens opened from their menu items, offscreen.
#include "inputmenufixture.h"
#include "input/stddedimport.h"
#include "screens/input/stddednscreens.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using qv::ctx;

namespace {

// Drives the import of current standard deductions from its menu item to the rows it leaves in
// qvytddedn. SetUp adds deduction codes for two companies and an employee of the second, then
// installs the screens and activates the menu. A test writes a small CSV, opens the screen through
// openFromMenu, works it inside the callback, and afterwards compares the recorded questions and
// the posted rows.
class StdDednMenu : public InputMenuTest {
protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        InputMenuTest::SetUp();
        for (const char* comp : {"ABC", "XYZ"})
            for (int d : {90, 91, 95})
                sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values (?, ?, ?)"),
                    {QString::fromLatin1(comp), d, QStringLiteral("Dedn %1").arg(d)});
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1current, m1absent, m1endyr, m1enddm) "
                           "values ('XYZ', '00010', '  1', 'Other', 'Y', 'N', 0, 0)"));
        qv::installStdDednScreens();
        menu->FormActivate();
    }
    // The file name is fixed, so a second call in one test replaces the first file and returns the
    // same path. The QFile goes out of scope on return, which closes and flushes it before the
    // screen reads it.
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("stdded.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QString ytdRows()
    {
        // There is no filter on company, so a row posted to XYZ, which also has an employee 00010,
        // would show up in the comparison.
        return rows(QStringLiteral("select y2comp, y2number, y2period, y2seq, y2dedn, y2amt from qvytddedn order by y2comp, y2number, y2seq"));
    }
};

TEST_F(StdDednMenu, ImportFromTheMenuPostsTheChosenCodeAndCloses)
{
    // Two heading lines match the default of 2 in edtlines. Employee 10 is posted as 00010 with
    // 120.5; the line for 11 has amount 0 and leaves no row.
    const QString path = write("h\nh\n1,10,120.50,Moyo,30,Tendai,End\n1,11,0,Moyo,0,Tendai,End\n");
    QString asked;
    openFromMenu("excelfilesdiscio_otherimportfiles_importcurrentstddedns", "qvinstddedns", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtlines")->text(), QStringLiteral("2"));
        EXPECT_EQ(w<QComboBox>(d, "cmbppt")->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(w<QComboBox>(d, "cmbspecific")->currentText(), QStringLiteral("No"));
        EXPECT_EQ(e(d, "edtdedn")->text(), QStringLiteral("90"));
        EXPECT_TRUE(w<QPlainTextEdit>(d, "Memo1")->isVisible());
        EXPECT_FALSE(w<QPlainTextEdit>(d, "memo2")->isVisible());
        // Code 95 takes the three-field instructions; back to 91.
        auto* grid = w<QTableWidget>(d, "dbgdedn");
        // Rows follow the codes 90, 91, 95, so row 2 is code 95 and row 1, clicked below, is 91,
        // the code expected in the posted row.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, 0)).center());
        EXPECT_EQ(e(d, "edtdedn")->text(), QStringLiteral("95"));
        EXPECT_TRUE(w<QPlainTextEdit>(d, "memo2")->isVisible());
        EXPECT_FALSE(w<QPlainTextEdit>(d, "Memo1")->isVisible());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 0)).center());
        e(d, "edtfilename")->setText(path);
        w<QPushButton>(d, "btnread")->click();
        asked = dialogs->texts().isEmpty() ? QString() : dialogs->texts().first();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(asked, qv::import::stdDednConfirmText(path));
    EXPECT_EQ(ytdRows(), QStringLiteral("ABC|00010|22|4|91|120.5"));
    EXPECT_EQ(text(QStringLiteral("select y8amt from qvytdless where y8comp = 'ABC' and y8number = '00010' and y8dedn = 91")), QStringLiteral("120.5"));
}

TEST_F(StdDednMenu, NoToTheQuestionAndARefusedFileLeaveTheScreenOpenAndF9Runs)
{
    const QString bad = write("h\nh\n1,10,\"1,500.00\",Moyo,0,x\n");
    dialogs->answer(qv::Answer::No);
    openFromMenu("excelfilesdiscio_otherimportfiles_importcurrentstddedns", "qvinstddedns", [&](QDialog* d) {
        e(d, "edtfilename")->setText(bad);
        w<QPushButton>(d, "btnread")->click();
        EXPECT_TRUE(d->isVisible());
        dialogs->answer(qv::Answer::Yes);
        w<QPushButton>(d, "btnread")->click();   // refused: the thousands comma cuts the amount
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(w<QPushButton>(d, "btnread")->isVisible());
        e(d, "edtfilename")->setText(dir.filePath(QStringLiteral("none.csv")));
        w<QPushButton>(d, "btnread")->click();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("File does not exist. Please click on required file")));
    });
    // Neither the declined question, the refused file nor the absent file may have posted
    // anything.
    EXPECT_EQ(ytdRows(), QString());
    const QString good = write("h\nh\n1,10,75,Moyo,0,x\n");
    // The good file has the same path as the bad one, so its confirmation text is the same too.
    // Clearing first keeps the earlier question from satisfying the check at the end.
    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    openFromMenu("excelfilesdiscio_otherimportfiles_importcurrentstddedns", "qvinstddedns", [&](QDialog* d) {
        e(d, "edtfilename")->setText(good);
        // F9 in the file name box must do what btnread does. The grid is not touched here, so the
        // amount goes to the default code 90.
        qvtest::press(e(d, "edtfilename"), Qt::Key_F9);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(dialogs->saw(qv::import::stdDednConfirmText(good)));
    EXPECT_EQ(ytdRows(), QStringLiteral("ABC|00010|22|4|90|75"));
}

} // namespace
