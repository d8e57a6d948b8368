// The leave files' screens offscreen: journals and leave brought forward, and leave taken, from their
// menu items (the file check, the question, the kind box, F9); the leave journal file from the
// screen registry (no menu item opens it).
#include "inputmenufixture.h"
#include "input/leavefileimport.h"
#include "screens/input/leavefilescr.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using qv::ctx;

namespace {

// Drives the leave file screens against two companies that hold the same starting leave row. The
// imports run for ABC, and the XYZ row is a control: it must come through unchanged.
class LeaveFileMenu : public InputMenuTest {
protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        InputMenuTest::SetUp();
        qv::installLeaveFileScreens();
        menu->FormActivate();
        // Starting at Y gives the later checks for N their meaning, because the flag can read N
        // only if the import changed it. The values go into ctx() as well as the tables, so both
        // agree before a screen opens.
        sql(QStringLiteral("update qvparam set p7flag87 = 'Y'"));
        sql(QStringLiteral("update qvcompany set c2hpday = 8"));
        ctx().c2hpday = 8;
        ctx().p7flag87 = ctx().salgenread = QStringLiteral("Y");
        for (const char* comp : {"ABC", "XYZ"}) {
            sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '  1', 'Head')"), {QString::fromLatin1(comp)});
            sql(QStringLiteral("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty) "
                               "values (?, '00010', 2024, 12, 'LE', 'J', '2024/12/31', 5)"),
                {QString::fromLatin1(comp)});
        }
        // The heading line must not become a leave row. In the data, ppt 1 and number 10 stand for
        // the stored keys '  1' and '00010'.
        write("jnl.csv", "Ppt,No,Days,x\n1,10,2.5,x\n1,11,4,x\n");
    }
    // Opening write-only replaces a file of the same name. The QFile closes at the end of the
    // function, so the bytes are on disk before a screen reads them.
    void write(const char* name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // Gives one company's leave as text, fields split by | and rows by ;, in order of number and
    // then date. A row without a description ends in a bare |, as the starting row does.
    QString leave(const char* comp = "ABC")
    {
        return rows(QStringLiteral("select l3number, l3ttype, l3from, l3qty, l3tdesc from qvltran where l3comp = '%1' order by 1, 3")
                        .arg(QLatin1String(comp)));
    }
    QString flag87() { return text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")); }
};

TEST_F(LeaveFileMenu, JournalsAndLeaveDueFromTheMenu)
{
    const QString path = dir.filePath(QStringLiteral("jnl.csv"));
    // One Ok is enough for two clicks on the read button, since the click on the missing file asks
    // no question.
    dialogs->answer(qv::Answer::Ok);
    QString defaultAfterToggle;
    openFromMenu("exceljnls", "qvleaveinput", [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Read Leave Excel File"));
        QComboBox* kind = c(d, "cmbad");
        EXPECT_EQ(kind->currentText(), QStringLiteral("Journal"));
        EXPECT_TRUE(e(d, "edtfilename")->text().endsWith(QStringLiteral("/Journal.csv")));
        // A double click switches the kind and with it the default file name. The second double
        // click brings the box back to Journal for the run below.
        QTest::mouseDClick(kind, Qt::LeftButton);
        defaultAfterToggle = e(d, "edtfilename")->text();
        QTest::mouseDClick(kind, Qt::LeftButton);
        w<QDateEdit>(d, "dtppaydate")->setDate(QDate(2025, 3, 1));
        e(d, "edtfilename")->setText(dir.filePath(QStringLiteral("none.csv")));
        w<QPushButton>(d, "btnread")->click();   // no such file: no question, no run
        EXPECT_TRUE(d->isVisible());
        e(d, "edtfilename")->setText(path);
        w<QPushButton>(d, "btnread")->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(defaultAfterToggle.endsWith(QStringLiteral("/Leave Due.csv"))) << defaultAfterToggle.toStdString();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("File does not exist. Please click on required file")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("You are about to Input Leave Journals from ") + path));
    // Journals are added to what is there: the 2024 row stays, and the date box supplies
    // 2025/03/01 for both new rows.
    EXPECT_EQ(leave(), QStringLiteral("00010|J|2024/12/31|5|;00010|J|2025/03/01|2.5|Journal;00011|J|2025/03/01|4|Journal"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
    // Forgets the first visit's messages, so the question checked below must come from the second.
    dialogs->clear();
    dialogs->answer(qv::Answer::Ok);
    openFromMenu("exceljnls", "qvleaveinput", [&](QDialog* d) {
        // The kind is set before the file name, because a change of kind can put a default name in
        // that box.
        c(d, "cmbad")->setCurrentText(QStringLiteral("Leave Due"));
        w<QDateEdit>(d, "dtppaydate")->setDate(QDate(2025, 3, 1));
        e(d, "edtfilename")->setText(path);
        w<QPushButton>(d, "btnread")->click();
    });
    EXPECT_TRUE(dialogs->saw(QStringLiteral("You are about to Input  Leave Bfwd Details from ") + path));
    // Leave brought forward replaces instead of adding: the 2024 row and both journals from the
    // first run are gone for ABC.
    EXPECT_EQ(leave(), QStringLiteral("00010|J|2025/03/01|2.5|B/Forward;00011|J|2025/03/01|4|B/Forward"));
    EXPECT_EQ(leave("XYZ"), QStringLiteral("00010|J|2024/12/31|5|"));
}

TEST_F(LeaveFileMenu, LeaveTakenOnF9)
{
    // Dates in the file are day first. Two days from 03/03/2025 are stored as type T, dated
    // 2025/03/03, with quantity -2, because leave taken reduces the balance.
    write("taken.csv", "h\n1,10,2,03/03/2025,04/03/2025,Trip,Moyo\n");
    openFromMenu("ImportLeaveTaken1", "qvleaveinput", [&](QDialog* d) {
        EXPECT_TRUE(c(d, "cmbad")->isHidden());
        e(d, "edtfilename")->setText(dir.filePath(QStringLiteral("taken.csv")));
        qvtest::press(e(d, "edtfilename"), Qt::Key_F9);
        EXPECT_FALSE(d->isVisible());
    });
    // F9 must start the import without asking, so no recorded message may begin like the
    // confirmation.
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.startsWith(QStringLiteral("You are about to"))) << t.toStdString();
    EXPECT_EQ(leave(), QStringLiteral("00010|J|2024/12/31|5|;00010|T|2025/03/03|-2|Leave Taken"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
}

TEST_F(LeaveFileMenu, LeaveJournalFileFromTheRegistry)
{
    // Two lines stand above the data and a totals line below it. Just the middle row for number 11
    // may be imported.
    write("adallow.csv", "Report\nPpt,No,Days,Name\n1,11,7,Moyo\nCompany Totals,,7,\n");
    // Does the menu's part by hand: creates the screen by its registered name, runs it modally
    // with body as the driver, then deletes it, as it has no parent. Clearing drive keeps a body
    // that refers to this test's locals from being used again.
    auto open = [&](std::function<void(QDialog*)> body) {
        QDialog* d = qv::screens().create(QStringLiteral("Tqvlveinput"), nullptr);
        ASSERT_NE(d, nullptr);
        drive = std::move(body);
        qv::screens().runModal(d);
        drive = nullptr;
        delete d;
    };
    // The answers are used in order: Cancel for the first click, Ok for the second.
    dialogs->answer(qv::Answer::Cancel);
    dialogs->answer(qv::Answer::Ok);
    open([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Import Leave Journal"));
        EXPECT_EQ(e(d, "edtdescr")->text(), QStringLiteral("Leave Brought Forward"));
        EXPECT_TRUE(c(d, "cmboldno")->isHidden());
        EXPECT_TRUE(e(d, "edtfilename")->text().endsWith(QStringLiteral("/adallow.csv")));
        w<QDateEdit>(d, "dtpdate")->setDate(QDate(2025, 2, 28));
        e(d, "edtfilename")->setText(dir.filePath(QStringLiteral("adallow.csv")));
        w<QPushButton>(d, "btnread")->click();   // Cancel: stays
        EXPECT_TRUE(d->isVisible());
        w<QPushButton>(d, "btnread")->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Import Leave Journal?  from ") + dir.filePath(QStringLiteral("adallow.csv"))));
    // The import clears ABC's earlier leave, even for 00010, who is not in the file.
    EXPECT_EQ(leave(), QStringLiteral("00011|J|2025/02/28|7|Journal"));
    // The 7 days also reach the employee's brought-forward figure in qvmoney. The cast keeps the
    // comparison free of decimal formatting.
    EXPECT_EQ(text(QStringLiteral("select cast(m2lvebf as integer) from qvmoney where m2comp = 'ABC' and m2number = '00011'")), QStringLiteral("7"));
    EXPECT_EQ(leave("XYZ"), QStringLiteral("00010|J|2024/12/31|5|"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
}

} // namespace
