// The leave capture screen and its transaction dialog, driven offscreen by widget name on a real
// company database: list and single-employee modes, a transaction added and changed through the
// dialog, enquiry access, and the print's text.
#include "screens/input/leavecapscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "input/leavetrans.h"
#include "input/mexp.h"
#include "reports/pdftext.h"
#include "screens/common/screenregistry.h"
#include "screens/common/subrecords.h"
#include "screens/input/leaveaddscr.h"
#include "screens/input/leavescreens.h"
#include "screens/input/mexpscr.h"
#include "screens/input/ytdtranservice.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using qv::ctx;

namespace {

// Runs the leave, medical expense and gratuity screens against a database filled in SetUp with
// three employees and four leave rows. Context values set before a screen is built decide its
// mode: calledfrom "T" with savedemp gives one employee, accesslevel "E" enquiry only. Dialogs
// opened through the screen registry go to a runner that shows them, hands them to the drive
// function and returns their result without waiting. The tests therefore set drive first, then
// press a button or call a handler, and compare both the widgets and the stored rows.
class LeaveScreens : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        // The base class goes first: the statements below need its database and the connection
        // made next.
        LoaderTest::SetUp();
        connectAbcTraders();
        // P7FLAG87 starts at 'Y' so that the tests can see a save turn it to 'N'.
        sql("update QVPARAM set P7FLAG89 = 'N', P7FLAG87 = 'Y', P7FLAG71 = 'N'");
        sql("insert into QVLVETYPE (L2COMP, L2LVETYPE, L2DESC) values ('ABC', 'LE', 'Normal Leave')");
        sql("insert into QVLVETYPE (L2COMP, L2LVETYPE, L2DESC) values ('ABC', 'SP', 'Special Leave')");
        // Three employees, so that stepping from 00010 reaches 00012 before it runs past the end.
        for (const char* n : {"00010", "00011", "00012"})
            sql(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1CURRENT, M1ABSENT, M1EXEMP, M1ENDYR, "
                               "M1ENDDM) values ('ABC', ?, '  1', ?, 'Tendai', 'Y', 'N', 'N', 0, 0)"),
                {QString::fromLatin1(n), QStringLiteral("Moyo") + QString::fromLatin1(n)});
        // periods 1 and 2 are updated
        sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'ALL', 2025, 1, '31/01/2025')");
        // With periods 1 and 2 updated the screens work in period 3: a new leave row is stored
        // there, and the expense screen offers three periods.
        sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'ALL', 2025, 2, '28/02/2025')");
        // normal leave: 12 days brought forward from 2024, 2 taken in period 1: due 10
        addLeave("00010", 2024, 12, "LE", "B", "2024/12/31", 12, 2024);
        addLeave("00010", 2025, 1, "LE", "T", "2025/01/10", -2, 2025);
        // special leave of this year: 2 taken, 5 journal: balance 3
        addLeave("00010", 2025, 2, "SP", "T", "2025/02/03", -2, 2025);
        addLeave("00010", 2025, 2, "SP", "J", "2025/02/04", 5, 2025);
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        // "N" opens the screens with the employee list; tests of the single-employee mode change
        // it to "T".
        ctx().calledfrom = "N";
        ctx().m1number = "00010";
        qv::installLeaveScreens();
        // Takes the place of a modal loop, which would block the test. Whatever the dialog is to
        // do must happen inside drive, since nothing waits for it afterwards.
        qv::screens().setModalRunner([this](QDialog* d) {
            d->show();
            QApplication::processEvents();
            // Counted before drive runs, so a dialog opened without a drive function is still
            // noticed.
            ++dialogsOpened;
            if (drive)
                drive(d);
            return d->result();
        });
    }
    void TearDown() override
    {
        // The runner holds this fixture's pointer and must not stay in the registry after the
        // test.
        qv::screens().setModalRunner(nullptr);
        LoaderTest::TearDown();
    }

    // The quantity carries its sign: leave taken is negative, a journal or an amount brought
    // forward positive. The date is year first, and the same text fills L3FROM and L3DATEFROM.
    void addLeave(const char* number, int year, int period, const char* lvetype, const char* ttype, const char* from, double qty, int actyear)
    {
        sql(QStringLiteral("insert into QVLTRAN (L3COMP, L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM, L3QTY, L3ACTYEAR, "
                           "L3DATEFROM) values ('ABC', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(number), year, period, QString::fromLatin1(lvetype), QString::fromLatin1(ttype), QString::fromLatin1(from),
             qty, actyear, QString::fromLatin1(from)});
    }

    // Set the context before calling this. The pending events are run so that work put off until
    // the screen is up is done before the first check.
    std::unique_ptr<qv::Tqvlvecap> open()
    {
        auto s = std::make_unique<qv::Tqvlvecap>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    template <typename T>
    static T* w(QWidget* screen, const char* name)
    {
        T* x = screen->findChild<T*>(QString::fromLatin1(name));
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // A wrong name is reported and null comes back.
        EXPECT_NE(x, nullptr) << name;
        return x;
    }
    static QString text(QWidget* s, const char* name) { return w<QLineEdit>(s, name)->text(); }
    static void key(QWidget* target, int k)
    {
        // Sent straight to the widget, so neither keyboard focus nor an active window is needed
        // offscreen.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    // The type grid's row of a leave type clicked.
    static void chooseType(qv::Tqvlvecap* s, const char* type)
    {
        // The type grid is opened first, as by its button, and the code is then looked up in
        // column 0. A type that is not listed clicks nothing and leaves the shown type as it was.
        s->btnlvetypeClick();
        auto* g = w<QTableWidget>(s, "dbgltype");
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 0)->text() == QLatin1String(type))
                s->dbgltypeCellClick(r);
    }
    double stored(const char* sqlText) { return value(QString::fromLatin1(sqlText)).toDouble(); }

    int dialogsOpened = 0;
    // Empty at first. A test may replace it between two dialogs, as the one that adds and then
    // changes a transaction does.
    std::function<void(QDialog*)> drive;
};

TEST_F(LeaveScreens, ListModeShowsTheFiguresAndStepsPastTheEndToClose)
{
    auto s = open();
    ASSERT_FALSE(s->singleMode());
    EXPECT_EQ(s->shownEmployee(), "00010");
    // Brought forward has one decimal, the other figures three: 12 - 2 = 10 due.
    EXPECT_EQ(text(s.get(), "edtlvebf"), "12.0");
    EXPECT_EQ(text(s.get(), "edtlvetaken"), "-2.000");
    EXPECT_EQ(text(s.get(), "edtlvedue"), "10.000");
    EXPECT_FALSE(w<QWidget>(s.get(), "dbgmaster")->isHidden());
    // Two normal leave rows are stored, but the one of 2024 counts as brought forward and is not
    // listed.
    EXPECT_EQ(w<QTableWidget>(s.get(), "dbgltran")->rowCount(), 1);

    chooseType(s.get(), "SP");
    EXPECT_FALSE(w<QWidget>(s.get(), "memspecial")->isHidden());
    EXPECT_EQ(w<QLabel>(s.get(), "lbldue")->text(), "Balance");
    EXPECT_EQ(text(s.get(), "edtlvetaken"), "-2.000");
    // Special leave has no part brought forward here: -2 taken and 5 from the journal give a
    // balance of 3.
    EXPECT_EQ(text(s.get(), "edtjournals"), "5.000");
    EXPECT_EQ(text(s.get(), "edtlvedue"), "3.000");
    // The balance is not just shown: it is also written to the employee's master row.
    EXPECT_EQ(stored("select m1amount1 from qvmaster where m1comp = 'ABC' and m1number = '00010'"), 3);
    chooseType(s.get(), "LE");
    EXPECT_TRUE(w<QWidget>(s.get(), "memspecial")->isHidden());

    // The key goes to an ordinary field, as it would from a clerk's typing; F3 steps to the next
    // employee.
    QWidget* focus = w<QLineEdit>(s.get(), "edtlvedue");
    key(focus, Qt::Key_F3);
    EXPECT_EQ(s->shownEmployee(), "00011");
    key(focus, Qt::Key_F3);
    EXPECT_EQ(s->shownEmployee(), "00012");
    key(focus, Qt::Key_F3);
    EXPECT_FALSE(s->isVisible()) << "past the last employee the screen closes";
}

TEST_F(LeaveScreens, SingleModeHidesTheListAndTheSteps)
{
    ctx().calledfrom = "T";
    // The context still holds 00010 in m1number, so seeing 00011 proves that savedemp decides in
    // this mode.
    ctx().savedemp = "00011";
    auto s = open();
    ASSERT_TRUE(s->singleMode());
    EXPECT_EQ(s->shownEmployee(), "00011");
    for (const char* name : {"dbgmaster", "dblpname", "cmbsort", "btnnext", "btnprior"})
        EXPECT_TRUE(w<QWidget>(s.get(), name)->isHidden()) << name;
    EXPECT_TRUE(w<QLineEdit>(s.get(), "edtempno")->isReadOnly());
    EXPECT_EQ(text(s.get(), "edtfirst"), "Tendai Moyo00011");
    // In list mode this key would move on to 00012.
    key(w<QLineEdit>(s.get(), "edtlvedue"), Qt::Key_F3);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->shownEmployee(), "00011");
}

// The employee screens' buttons open the leave and expense screens on their own employee.
TEST_F(LeaveScreens, FromAnEmployeeScreenOneEmployeeOnly)
{
    QStringList seen;
    // Serves both screens: the casts pick the checks for the one that was opened, and the hidden
    // widgets have the same names in both.
    drive = [&seen](QDialog* d) {
        seen << d->objectName();
        if (auto* cap = qobject_cast<qv::Tqvlvecap*>(d)) {
            EXPECT_TRUE(cap->singleMode());
            EXPECT_EQ(cap->shownEmployee(), "00011");
        } else if (auto* exp = qobject_cast<qv::Tqvmexp*>(d)) {
            EXPECT_TRUE(exp->singleMode());
            EXPECT_EQ(exp->shownEmployee(), "00011");
        }
        for (const char* name : {"dbgmaster", "btnnext", "btnprior"})
            EXPECT_TRUE(w<QWidget>(d, name)->isHidden()) << name;
        // Closes the dialog, so that the call that opened it gets a result and returns.
        d->reject();
    };
    // Only the employee is set; calledfrom is still "N", so the calls below must bring about the
    // single-employee mode themselves.
    ctx().m1number = "00011";
    qv::j20readleave();
    qv::j35readmexexp();
    // Also proves that both dialogs came up, and so that the checks inside drive really ran.
    EXPECT_EQ(seen, (QStringList{"qvlvecap", "qvmexp"}));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();
}

TEST_F(LeaveScreens, TheDialogAddsAndChangesATransaction)
{
    auto s = open();
    drive = [](QDialog* d) {
        w<QLineEdit>(d, "edtqty")->setText("3");
        w<QDateEdit>(d, "dtpfrom")->setDate(QDate(2025, 3, 10));
        // Setting the date from code does not leave the field, so its exit handler is called by
        // hand before the update.
        static_cast<qv::Tqvlveadd*>(d)->dtpfromExit();
        w<QPushButton>(d, "btnupdate")->click();
    };
    w<QPushButton>(s.get(), "btnchg")->click();
    EXPECT_EQ(dialogsOpened, 1);
    // The clerk types 3 and the row holds -3, as leave taken is stored negative.
    EXPECT_EQ(stored("select l3qty from qvltran where l3number = '00010' and l3from = '2025/03/10' and l3ttype = 'T'"), -3);
    // Both ends count: three days from the 10th are the 10th, 11th and 12th.
    EXPECT_EQ(value("select l3to from qvltran where l3number = '00010' and l3from = '2025/03/10'").toString().trimmed(), "12/03/2025");
    EXPECT_EQ(value("select m1returnlve from qvmaster where m1comp = 'ABC' and m1number = '00010'").toString().trimmed(), "12/03/2025");
    EXPECT_EQ(value("select p7flag87 from qvparam where p7comp = 'ABC'").toString().trimmed(), "N");
    // 10 days due less the 3 just taken.
    EXPECT_EQ(text(s.get(), "edtlvedue"), "7.000");

    // the row clicked in the grid is changed to 4 days: one row, due 6
    auto* grid = w<QTableWidget>(s.get(), "dbgltran");
    // The row is found by its date, so the test does not depend on the grid's order; -1 means not
    // found and stops the test below.
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 6)->text() == QLatin1String("10/03/2025"))
            row = r;
    ASSERT_GE(row, 0);
    drive = [](QDialog* d) {
        EXPECT_FALSE(static_cast<qv::Tqvlveadd*>(d)->adding());
        // The stored -3 is shown without its sign, so the 4 typed next is again a plain number of
        // days.
        EXPECT_EQ(w<QLineEdit>(d, "edtqty")->text(), "3.000");
        w<QLineEdit>(d, "edtqty")->setText("4");
        w<QPushButton>(d, "btnupdate")->click();
    };
    s->dbgltranCellClick(row);
    // One row in period 3 means that the change replaced the first entry and did not add a second.
    EXPECT_EQ(stored("select count(*) from qvltran where l3number = '00010' and l3lvetype = 'LE' and l3taxyear = 2025 and l3period = 3"), 1);
    EXPECT_EQ(stored("select l3qty from qvltran where l3number = '00010' and l3from = '2025/03/10'"), -4);
    // Counted from the 10 days before the entry: 10 - 4 = 6, not 7 - 4.
    EXPECT_EQ(text(s.get(), "edtlvedue"), "6.000");
}

TEST_F(LeaveScreens, EnquiryAccessOpensNoDialog)
{
    ctx().accesslevel = "E";
    auto s = open();
    EXPECT_TRUE(w<QPushButton>(s.get(), "btnchg")->isHidden());
    // The handlers are called directly, past the hidden button, to show that they refuse by
    // themselves.
    s->btnaddClick();
    s->dbgltranCellClick(0);
    EXPECT_EQ(dialogsOpened, 0);
    // the dialog itself saves and deletes nothing under enquiry access
    qv::leavedialog().adding = true;
    // Built without the capture screen, which would not open it; the adding mode is therefore set
    // by hand just before.
    qv::Tqvlveadd d;
    d.show();
    QApplication::processEvents();
    EXPECT_TRUE(w<QPushButton>(&d, "btnupdate")->isHidden());
    EXPECT_TRUE(w<QToolButton>(&d, "imgdelete")->isHidden());
    w<QLineEdit>(&d, "edtqty")->setText("1");
    // Hiding the save button does not disable its key, so F9 is tried as well. The four rows from
    // SetUp must be all there is.
    key(w<QLineEdit>(&d, "edtqty"), Qt::Key_F9);
    EXPECT_EQ(stored("select count(*) from qvltran where l3comp = 'ABC'"), 4);
}

TEST_F(LeaveScreens, ThePrintShowsNormalLeaveDueAfterAnotherType)
{
    auto s = open();
    // Special leave leaves a balance of 3 behind. After going back to normal leave the print must
    // say 10 again.
    chooseType(s.get(), "SP");
    chooseType(s.get(), "LE");
    ASSERT_TRUE(s->output(QStringLiteral("F")));
    const QStringList pdfs = QDir(ctx().pdffolder).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(pdfs.size(), 1);
    // Only the start of the name is compared, as more follows the employee number.
    EXPECT_TRUE(pdfs[0].startsWith("ABC Leave - Employee No 00010-")) << pdfs[0].toStdString();
    const QStringList lines = qvtest::pdfPageLines(QDir(ctx().pdffolder).filePath(pdfs[0]), 1);
    const QString all = lines.join(QLatin1Char('\n'));
    // On the list, contains asks for a whole line; on the joined text any part of a line will do.
    EXPECT_TRUE(lines.contains("Normal Leave Due 10")) << all.toStdString();
    EXPECT_TRUE(all.contains("Employee Leave Enquiry"));
    EXPECT_TRUE(lines.contains("Brought Forward 12.000")) << all.toStdString();
    EXPECT_TRUE(lines.contains("Total Leave Taken -2.000")) << all.toStdString();
}

// ---- medical expenses ----------------------------------------------------------------------

TEST_F(LeaveScreens, MedicalExpenseSavedFromTheScreenAndDeleted)
{
    // The only medical aid on file. The test never picks one, yet the saved expense must carry
    // CIM.
    sql("insert into QVMEDAID (M4COMP, M4MEDAID, M4NAME) values ('ABC', 'CIM', 'Cimas')");
    auto s = std::make_unique<qv::Tqvmexp>();
    s->show();
    QApplication::processEvents();
    ASSERT_FALSE(s->singleMode());
    EXPECT_EQ(s->shownEmployee(), "00010");
    EXPECT_EQ(w<QComboBox>(s.get(), "cmbperiod")->count(), 3) << "two pay updates: periods 1 to 3";
    w<QPushButton>(s.get(), "btnadd")->click();
    w<QLineEdit>(s.get(), "edtrefer")->setText("1234");
    w<QLineEdit>(s.get(), "edtamt")->setText("45.50");
    ASSERT_TRUE(s->saveClick());
    // Only the blanks at the end are dropped. Those in front belong to the value: 1234 is stored
    // right-aligned in twelve places, eight blanks and four digits.
    QString refer = value("select m5refer from qvmedexp where m5number = '00010'").toString();
    while (refer.endsWith(QLatin1Char(' ')))
        refer.chop(1);   // the server's padding of the column
    EXPECT_EQ(refer, "        1234");
    EXPECT_DOUBLE_EQ(stored("select m5amt from qvmedexp where m5number = '00010'"), 45.5);
    EXPECT_EQ(value("select m5medaid from qvmedexp where m5number = '00010'").toString().trimmed(), "CIM");
    EXPECT_EQ(value("select p7flag87 from qvparam where p7comp = 'ABC'").toString().trimmed(), "N");
    EXPECT_EQ(w<QTableWidget>(s.get(), "dbgmedexp")->rowCount(), 1);

    // Set back to 'Y', in the table and in the context, so that the 'N' checked below can only
    // come from the deletion.
    sql("update QVPARAM set P7FLAG87 = 'Y'");
    ctx().p7flag87 = ctx().salgenread = "Y";
    ASSERT_TRUE(s->deleteClick());
    EXPECT_EQ(stored("select count(*) from qvmedexp"), 0);
    EXPECT_EQ(value("select p7flag87 from qvparam where p7comp = 'ABC'").toString().trimmed(), "N");
}

TEST_F(LeaveScreens, MedicalExpensesUnderEnquiryDeleteNothing)
{
    // The reference is stored right-aligned in twelve places; the screen shows it as "77".
    sql("insert into QVMEDEXP (M5COMP, M5NUMBER, M5YEAR, M5PERIOD, M5DATE, M5REFER, M5AMT, M5DATEFROM) "
        "values ('ABC', '00010', 2025, 2, '2025/02/10', '          77', 10, '10/02/2025')");
    ctx().accesslevel = "E";
    ctx().calledfrom = "T";
    ctx().savedemp = "00010";
    auto s = std::make_unique<qv::Tqvmexp>();
    s->show();
    QApplication::processEvents();
    ASSERT_TRUE(s->singleMode());
    EXPECT_TRUE(w<QWidget>(s.get(), "dbgmaster")->isHidden());
    EXPECT_TRUE(w<QWidget>(s.get(), "imgdelete")->isHidden());
    EXPECT_TRUE(w<QWidget>(s.get(), "btnadd")->isHidden());
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtrefer")->text(), "77");
    // The key is tried first, then the delete and save handlers directly; one row left at the end
    // covers all three.
    key(w<QLineEdit>(s.get(), "edtamt"), Qt::Key_F6);
    EXPECT_FALSE(s->deleteClick());
    EXPECT_FALSE(s->saveClick());
    EXPECT_EQ(dialogs->last(), qv::kMexpEnquiryOnly);
    EXPECT_EQ(stored("select count(*) from qvmedexp"), 1);
}

// ---- gratuity transactions -------------------------------------------------------------------

TEST_F(LeaveScreens, GratuityEnquiryShowsTheTypedEmployeesPayments)
{
    sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1CURRENT, M1ABSENT) values ('ABC', '   42', '  1', 'Zulu', "
        "'Rudo', 'N', 'Y')");
    sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME) values ('ABC', '  1', '00010', 'Moyo')");
    sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME) values ('ABC', '  1', '   42', 'Zulu')");
    sql("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START, D3END) values ('ABC', '   42', '01/01/1980', '01/06/2010', "
        "'28/02/2025')");
    sql("insert into QVSERVICE (S2COMP, S2NUMBER, S2YEAR, S2PERIOD, S2DATE, S2AMT, S2YRS) values ('ABC', '   42', 2024, 6, "
        "'30/06/2024', 150, 14)");
    // The same employee number under another company: it must not add a second row to the grid.
    sql("insert into QVSERVICE (S2COMP, S2NUMBER, S2YEAR, S2PERIOD, S2DATE, S2AMT, S2YRS) values ('XYZ', '   42', 2024, 7, "
        "'31/07/2024', 99, 1)");
    auto s = std::make_unique<qv::Tqvservtran>();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->shownEmployee(), "00010");
    // Starting from an empty grid, the single row seen later proves that the grid is filled again
    // for the typed employee.
    EXPECT_EQ(w<QTableWidget>(s.get(), "dbgtran")->rowCount(), 0) << "no gratuity payments";
    auto* number = w<QLineEdit>(s.get(), "edtempno");
    number->setText("42");
    // Pads the typed 42 to the five places of the stored key, without which the employee would not
    // be found.
    s->edtempnoExit();
    EXPECT_EQ(number->text(), "   42");
    EXPECT_EQ(s->shownEmployee(), "   42");
    ASSERT_EQ(w<QTableWidget>(s.get(), "dbgtran")->rowCount(), 1);
    EXPECT_EQ(w<QTableWidget>(s.get(), "dbgtran")->item(0, 5)->text(), "150.00");
    EXPECT_EQ(text(s.get(), "edtterminated"), "Yes");
    EXPECT_EQ(text(s.get(), "edtcurrent"), "No");
    EXPECT_EQ(text(s.get(), "edtabsent"), "Yes");
    EXPECT_EQ(text(s.get(), "edtcontract"), "01/06/2010");
    // Not the year of the payment listed, which is 2024.
    EXPECT_EQ(text(s.get(), "edttaxyear"), "2025");
}

} // namespace
