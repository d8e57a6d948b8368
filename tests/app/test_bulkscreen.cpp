// Bulk Input opened from its menu item and driven offscreen by widget name: short time of 300.01
// days refused and reset, 300 kept, F9 saving and calling up the next employee, and the save of the
// last employee moving past the end and closing the screen; the other company untouched.
#include "codescreenfixture.h"
#include "screens/input/adgenscreens.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Companies ABC and XYZ get the same two employee numbers, so a save that left out its company
// condition would also change the XYZ rows, which the tests count at the end.
class BulkScreen : public CodeScreenTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the updates below need the ABC rows to exist: an
        // update that matches no row changes nothing.
        CodeScreenTest::SetUp();
        qv::installAdgenScreens();
        // the screen reads the company afresh when it opens
        sql(QStringLiteral("update qvcompany set c2sw = 'W', c2timehd = 'D', c2stimehd = 'D', c2otimehd = 'H', c2hpday = 8, "
                           "c2paydate = '28/03/2025' where c2comp = 'ABC'"));
        sql(QStringLiteral("update qvparam set p7flag89 = 'N' where p7comp = 'ABC'"));
        // The figures agree with each other: salary 1000 over 20 days is the stored rate of 50.
        // Short time starts at 0, so any other value found later was put there by the screen.
        for (const char* comp : {"ABC", "XYZ"})
            for (const char* number : {"00001", "00002"})
                sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1grade, m1name, m1salary, m1rate, m1days, "
                                   "m1absent, m1minwage, m1status, m1endyr, m1enddm, m1stime) "
                                   "values (?, ?, '  1', 'G1', 'Moyo', 1000, 50, 20, 'N', 'N', 'N', 0, 0, 0)"),
                    {QString::fromLatin1(comp), QString::fromLatin1(number)});
    }
};

TEST_F(BulkScreen, ShortTimeForEachEmployeeThenTheScreenCloses)
{
    // Set inside the callback, where the dialog can be reached. It starts false, so a callback
    // that never ran fails the test as well.
    bool closed = false;
    openItem("bulk", "qvbulk", [&](QDialog* d) {
        EXPECT_EQ(c(d, "cmballded")->currentText(), QStringLiteral("Days Worked")) << "a wages company";
        c(d, "cmballded")->setCurrentText(QStringLiteral("Short Time"));
        EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("00001"));
        EXPECT_EQ(w<QLabel>(d, "lbldays")->text(), QStringLiteral("Enter Days"));
        e(d, "edtqty")->setText(QStringLiteral("300.01"));
        // setText does not emit editingFinished, so the signal is sent by hand to run the check
        // that leaving the field would run.
        emit e(d, "edtqty")->editingFinished();
        EXPECT_EQ(dialogs->last(), QStringLiteral("Maximum Days allowed is 300"));
        // A refused quantity goes back to zero and is not cut down to the limit of 300.
        EXPECT_EQ(e(d, "edtqty")->text(), QStringLiteral("0.00"));
        e(d, "edtqty")->setText(QStringLiteral("300"));
        emit e(d, "edtqty")->editingFinished();
        // 300 days at the stored rate of 50 a day.
        EXPECT_EQ(e(d, "edtamt")->text(), QStringLiteral("15,000.00"));
        codetest::press(e(d, "edtqty"), Qt::Key_F9);
        EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("00002")) << "automatic call-up";
        e(d, "edtqty")->setText(QStringLiteral("2"));
        emit e(d, "edtqty")->editingFinished();
        w<QPushButton>(d, "btnupdate")->click();
        // Read straight after the click, while the callback still holds the dialog.
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed) << "past the last employee the screen closes";
    // Quantity and amount stand in the condition, so a count of 1 means that one row holds both.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '00001' and m1stime = 300 "
                                   "and m1stamt = 15000")),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '00002' and m1stime = 2 "
                                   "and m1stamt = 100")),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'XYZ' and m1stime <> 0")), 0);
    EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")), QStringLiteral("N"));
}

} // namespace

namespace {

// Overtime keyed in hours for a company whose normal time is in days: valued at the employee's
// pay rate as the rate routines work it out (performance pay counts), not at his stored rate.
TEST_F(BulkScreen, OvertimeAtTheWorkedOutRate)
{
    sql(QStringLiteral("update qvcompany set c2useperform = 'Y' where c2comp = 'ABC'"));
    allow(1, "Overtime", "O", "N");
    sql(QStringLiteral("update qvallow set a1bigrate = 1.5 where a1comp = 'ABC' and a1allow = 1"));
    // This row makes the two rates differ. Without it the worked-out rate is 1000 / 20 / 8 = 6.25
    // an hour, the same as the stored 50 / 8, and 4 hours at 1.5 give 37.50 either way. With the
    // 200 it is 1200 / 20 / 8 = 7.50, which gives 45.00.
    sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values ('ABC', '00002', 1, 90, 0, 200)"));
    openItem("BulkInput1", "qvbulk", [&](QDialog* d) {
        c(d, "cmballded")->setCurrentText(QStringLiteral("Allowance"));
        auto* list = w<QTableWidget>(d, "dbgallow");
        // The row is found by its code, not its position. If none matches, the check of
        // edtallowcode below stops the callback.
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->item(r, 0)->text() == QStringLiteral("1")) emit list->cellClicked(r, 0);
        ASSERT_EQ(e(d, "edtallowcode")->text(), QStringLiteral("1"));
        // Moves past 00001 without saving, which is why no earnings row may exist for that number
        // at the end.
        w<QPushButton>(d, "btnnext")->click();
        ASSERT_EQ(e(d, "edtempno")->text(), QStringLiteral("00002"));
        e(d, "edtqty")->setText(QStringLiteral("4"));
        emit e(d, "edtqty")->editingFinished();
        EXPECT_EQ(e(d, "edtamt")->text(), QStringLiteral("45.00")) << "4 hours x (1000 + 200) / 20 days / 8 hours x 1.5";
        codetest::press(e(d, "edtqty"), Qt::Key_F9);
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvearn where e2comp = 'ABC' and e2number = '00002' and e2allow = 1 "
                                   "and e2qty = 4 and e2amt = 45")),
              1);
    // The new overtime row must stand beside the earlier allowance 90 row, not replace it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvearn where e2comp = 'ABC' and e2number = '00002' and e2allow = 90 "
                                   "and e2amt = 200")),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvearn where e2number = '00001' or e2comp = 'XYZ'")), 0);
}

} // namespace
