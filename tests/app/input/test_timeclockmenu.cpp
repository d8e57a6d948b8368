// The time clocks' screens offscreen: EziTime and Baztech from their menu items (the folder through
// the shared folder dialog, the overtime codes from the grid, the Yes/No boxes, the question, F9),
// and Time Link from the screen registry (no menu item opens it): the button's marking and F9's
// reading without it.
#include "inputmenufixture.h"
#include "platform/folders.h"
#include "screens/common/rangehandlers.h"
#include "screens/input/timeclockscr.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using qv::ctx;

namespace {

// Drives the time clock screens from outside: a clock file goes into a temporary folder, the
// screen is opened, and a callback sets its boxes and starts the read. The outcome is then checked
// in the database, through the employee's days and short time, the earnings rows and p7flag87,
// which a read turns from Y to N. A second company, XYZ, has the same employee numbers, so a read
// that ignored the company would show. Checks that a dialog has closed itself sit inside the
// callback, because the modal runner rejects a dialog still visible once the callback returns.
QString clock(int hours, int minutes) { return QString::number(hours).rightJustified(9) + QString::number(minutes).rightJustified(2, '0'); }
// One fixed-width line: five blanks, the number right-justified to five, three blanks, then three
// 11-character clock fields with single blanks between them. clock(4, 30) gives eight blanks and
// 430, the last two digits being minutes. Normal time thus fills positions 14 to 24 and the first
// overtime 26 to 36; a number longer than five characters isn't cut and would shift them.
QByteArray ezi(const char* no, const QString& normal, const QString& ot1, const QString& ot2)
{
    return ("     " + QString::fromLatin1(no).rightJustified(5) + "   " + normal + " " + ot1 + " " + ot2 + "\r\n").toLatin1();
}

// Sends a left-button release with no press before it, so the widget reacts through its release
// handling. sendEvent delivers at once, which lets the caller check the effect on the next line.
void releaseClick(QWidget* w)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

class TimeClockMenu : public InputMenuTest {
protected:
    QTemporaryDir dir;
    // The folder dialog handler found at SetUp. TearDown must put it back, because the replacement
    // captures this fixture and can't be called after it is gone.
    std::function<bool()> savedFolder;

    void SetUp() override
    {
        InputMenuTest::SetUp();
        qv::installTimeClockScreens();
        menu->FormActivate();
        sql(QStringLiteral("update qvcompany set c2timehd = 'H', c2otimehd = 'H', c2hpday = 8, c2normaltime = 5"));
        // Starting values for the expected results: an employee that a read leaves alone still
        // shows 22|0|N, and overtime is priced from the rate of 2.4. The XYZ employees are
        // inserted after this update and so bring their own 22 days.
        sql(QStringLiteral("update qvmaster set m1days = 22, m1stime = 0, m1rate = 2.4"));
        sql(QStringLiteral("update qvparam set p7flag87 = 'Y', p7acode1 = 0, p7acode2 = 0, p7acode3 = 0, p7acode4 = 0"));
        // The first overtime code is stored as 21 and the second left at 0, so the screen opens
        // with one code filled and the other still to be picked.
        for (const char* comp : {"ABC", "XYZ"})
            sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1otime1, q1otime2) values (?, '0', 21, 0)"), {QString::fromLatin1(comp)});
        for (const char* n : {"00010", "00011"}) {
            sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5absent, p5days, p5endyr) values ('ABC', '  1', ?, 'N', 22, 0)"),
                {QString::fromLatin1(n)});
            sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1absent, m1days, m1endyr) values ('XYZ', ?, '  1', 'X', 'N', 22, 0)"),
                {QString::fromLatin1(n)});
        }
        allow(21, "Overtime 1.5", "O", "N");
        allow(22, "Overtime 2", "O", "N");
        // Type B among the type O allowances: it must stay out of the overtime grid, which is
        // expected to hold two rows.
        allow(7, "Bonus", "B", "N");
        Context& c = ctx();
        // Repeats the values written to the tables above, so code that reads the context and code
        // that reads the database see the same settings.
        c.c2timehd = c.c2otimehd = QStringLiteral("H");
        c.c2hpday = 8;
        c.c2normaltime = 5;
        c.p7acode1 = c.p7acode2 = c.p7acode3 = c.p7acode4 = 0;
        c.p7flag87 = c.salgenread = QStringLiteral("Y");
        savedFolder = qv::rangeDialogs().showexfolder;
        qv::rangeDialogs().showexfolder = [this] {
            ctx().csvfolder = dir.path();
            return true;
        };
        write("clock.asc", ezi("10", clock(4, 30), clock(3, 0), clock(1, 0)));
        // Must not be listed by the EziTime screen, which is expected to show clock.asc alone.
        write("other.csv", "x\n");
    }
    void TearDown() override
    {
        qv::rangeDialogs().showexfolder = savedFolder;
        // Undoes the root folder set by the Time Link test, whose temporary folder is deleted with
        // the fixture.
        qv::setRootFolder(QString());
        InputMenuTest::TearDown();
    }
    using Context = qv::Context;
    // The file closes when f goes out of scope, so its bytes are on disk before a screen reads
    // them. A name with a subfolder needs that folder to exist already.
    void write(const char* name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QString flag87() { return text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")); }
    // Gives days, short time and the absent mark as one string, such as 5|0.5|N.
    QString master(const char* n, const char* comp = "ABC")
    {
        return cells(QStringLiteral("select cast(m1days as numeric(9, 2)), cast(m1stime as numeric(9, 2)), m1absent from qvmaster "
                                    "where m1comp = ? and m1number = ?"),
                     {QString::fromLatin1(comp), QString::fromLatin1(n)});
    }
    QString earnRows() { return rows(QStringLiteral("select e2comp, e2number, e2seq, e2allow, e2qty, e2amt from qvearn order by 1, 2, 3")); }
};

TEST_F(TimeClockMenu, EziTimeFromItsMenuItem)
{
    dialogs->answer(qv::Answer::Yes);
    QStringList files;
    QString code2, desc2, stimeAfterToggles;
    bool gridShown = false, gridHiddenAfter = false, closed = false;
    openFromMenu("excelfilesdiscio_discfileio_ezitime", "qvtimeezi", [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Read Ezi Fingerprint Ascii File"));
        EXPECT_EQ(w<QPushButton>(d, "btnread")->text(), QStringLiteral("Read Eazi File"));
        releaseClick(e(d, "edtfolder"));
        auto* list = w<QListWidget>(d, "flbcurrent");
        for (int i = 0; i < list->count(); ++i) files << list->item(i)->text();
        EXPECT_EQ(e(d, "edtcode1")->text(), QStringLiteral("21"));
        EXPECT_EQ(e(d, "edtdesc1")->text(), QStringLiteral("Overtime 1.5"));
        auto* grid = w<QTableWidget>(d, "dbgallow");
        EXPECT_TRUE(grid->isHidden());
        // The grid serves the box that was clicked: row 1, the second allowance, fills code 2,
        // while the read still books the first overtime to 21.
        releaseClick(e(d, "edtcode2"));
        gridShown = !grid->isHidden();
        EXPECT_EQ(grid->rowCount(), 2);   // the overtime allowances only
        emit grid->cellClicked(1, 0);
        code2 = e(d, "edtcode2")->text();
        desc2 = e(d, "edtdesc2")->text();
        gridHiddenAfter = grid->isHidden();
        QComboBox* stime = c(d, "cmbstime");
        EXPECT_EQ(stime->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(c(d, "cmbabsent")->currentText(), QStringLiteral("No"));
        // One double-click turns Yes to No and the next turns it back, so the read below runs with
        // the box at its initial Yes.
        QTest::mouseDClick(stime, Qt::LeftButton);
        EXPECT_EQ(stime->currentText(), QStringLiteral("No"));
        QTest::mouseDClick(stime, Qt::LeftButton);
        stimeAfterToggles = stime->currentText();
        list->setCurrentRow(0);
        EXPECT_EQ(e(d, "edtfilename")->text(), dir.filePath(QStringLiteral("clock.asc")));
        w<QPushButton>(d, "btnread")->click();
        closed = !d->isVisible();
    });
    EXPECT_EQ(files, QStringList{QStringLiteral("clock.asc")});
    EXPECT_TRUE(gridShown);
    EXPECT_EQ(code2, QStringLiteral("22"));
    EXPECT_EQ(desc2, QStringLiteral("Overtime 2"));
    EXPECT_TRUE(gridHiddenAfter);
    EXPECT_EQ(stimeAfterToggles, QStringLiteral("Yes"));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Read this File?")));
    // 4:30 is 4.5 hours against a normal time of 5, which leaves 0.5 as short time.
    EXPECT_EQ(master("00010"), QStringLiteral("5|0.5|N"));
    // Three hours at 2.4 x 1.5 give 10.8, and one hour at 2.4 x 2 gives 4.8.
    EXPECT_EQ(earnRows(), QStringLiteral("ABC|00010|1|21|3|10.8;ABC|00010|2|22|1|4.8"));
    // The code picked from the grid is saved along with the read, for the current company; XYZ
    // keeps its 0.
    EXPECT_EQ(text(QStringLiteral("select q1otime2 from qvquest where q1comp = 'ABC'")), QStringLiteral("22"));
    EXPECT_EQ(text(QStringLiteral("select q1otime2 from qvquest where q1comp = 'XYZ'")), QStringLiteral("0"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
}

TEST_F(TimeClockMenu, NoClosesWithoutReadingAndBaztechRunsOnF9)
{
    dialogs->answer(qv::Answer::No);
    openFromMenu("excelfilesdiscio_discfileio_ezitime", "qvtimeezi", [&](QDialog* d) {
        e(d, "edtfilename")->setText(dir.filePath(QStringLiteral("clock.asc")));
        w<QPushButton>(d, "btnread")->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(master("00010"), QStringLiteral("22|0|N"));
    EXPECT_EQ(flag87(), QStringLiteral("Y"));
    // Days 4 and ST 1 add up to the 5|1 expected below. Employee 00011 has no line, which is the
    // case the absent setting acts on.
    write("baz.csv", "x,No,Surname,First,Days,OT1,OT2,More,ST\na,10,Moyo,T,4,0,0,0,1\n");
    // Drops the question recorded in the first half, which the loop after the F9 run would
    // otherwise find.
    dialogs->clear();
    openFromMenu("excelfilesdiscio_discfileio_baztechclockcardinput", "qvtimeezi", [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Read Baztech CSV File"));
        c(d, "cmbabsent")->setCurrentText(QStringLiteral("Yes"));
        e(d, "edtfilename")->setText(dir.filePath(QStringLiteral("baz.csv")));
        qvtest::press(e(d, "edtfilename"), Qt::Key_F9);
        EXPECT_FALSE(d->isVisible());
    });
    for (const QString& t : dialogs->texts()) EXPECT_NE(t, QStringLiteral("Are you sure you want to Read this File?"));
    EXPECT_EQ(master("00010"), QStringLiteral("5|1|N"));
    EXPECT_EQ(master("00011"), QStringLiteral("0|0|Y"));   // assumed absent
    EXPECT_EQ(master("00011", "XYZ"), QStringLiteral("22|0|N"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
}

TEST_F(TimeClockMenu, TimeLinkFromTheRegistry)
{
    qv::setRootFolder(dir.path());   // the data folder is <root>/files
    QDir(dir.path()).mkpath(QStringLiteral("files"));
    write("files/timeclk.csv", "No,Name,x,Days,OT1,OT2\n10,Moyo,x,20,2,\n");
    // Does for a registry screen what openFromMenu does for a menu item: drive is set before
    // runModal, since the modal runner calls it while the dialog is up. The dialog has no parent,
    // so it is deleted here. A failed ASSERT_NE leaves this lambda alone and the test goes on.
    auto open = [&](std::function<void(QDialog*)> body) {
        QDialog* d = qv::screens().create(QStringLiteral("Tqvtimelink"), nullptr);
        ASSERT_NE(d, nullptr);
        drive = std::move(body);
        qv::screens().runModal(d);
        drive = nullptr;
        delete d;
    };
    open([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Time Link Input"));
        EXPECT_EQ(e(d, "edtfilename")->text(), QDir(dir.path()).filePath(QStringLiteral("files/timeclk.csv")));
        qvtest::press(e(d, "edtfilename"), Qt::Key_F9);   // without the marking
        EXPECT_FALSE(d->isVisible());
    });
    // The 20 days read and 2 short make up the 22.
    EXPECT_EQ(master("00010"), QStringLiteral("22|2|N"));
    // Not in the file, yet unchanged after F9; the button's run below turns the same employee to
    // 0|0|Y.
    EXPECT_EQ(master("00011"), QStringLiteral("22|0|N"));
    // OT1 of 2 is priced at 2 x 2.4 x 1.5 = 7.2, and the empty OT2 field makes no row.
    EXPECT_EQ(earnRows(), QStringLiteral("ABC|00010|1|1|2|7.2"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
    open([&](QDialog* d) {
        w<QPushButton>(d, "btnread")->click();
        EXPECT_FALSE(d->isVisible());
    });
    // Reading the same file again gives the same figures; the short time isn't taken off twice.
    EXPECT_EQ(master("00010"), QStringLiteral("22|2|N"));
    EXPECT_EQ(master("00011"), QStringLiteral("0|0|Y"));
    EXPECT_EQ(master("00011", "XYZ"), QStringLiteral("22|0|N"));
}

} // namespace
