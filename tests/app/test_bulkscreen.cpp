// Bulk Input opened from its menu item and driven offscreen by widget name: short time of 300.01
// days refused and reset, 300 kept, F9 saving and calling up the next employee, and the save of the
// last employee moving past the end and closing the screen; the other company untouched.
#include "codescreenfixture.h"
#include "screens/input/adgenscreens.h"

#include <QLabel>
#include <QPushButton>

namespace {

class BulkScreen : public CodeScreenTest {
protected:
    void SetUp() override
    {
        CodeScreenTest::SetUp();
        qv::installAdgenScreens();
        qv::Context& c = qv::ctx();
        c.c2sw = QStringLiteral("W");
        c.c2timehd = c.c2stimehd = QStringLiteral("D");
        c.p7flag89 = QStringLiteral("N");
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
    bool closed = false;
    openItem("bulk", "qvbulk", [&](QDialog* d) {
        EXPECT_EQ(c(d, "cmballded")->currentText(), QStringLiteral("Days Worked")) << "a wages company";
        c(d, "cmballded")->setCurrentText(QStringLiteral("Short Time"));
        EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("00001"));
        EXPECT_EQ(w<QLabel>(d, "lbldays")->text(), QStringLiteral("Enter Days"));
        e(d, "edtqty")->setText(QStringLiteral("300.01"));
        emit e(d, "edtqty")->editingFinished();
        EXPECT_EQ(dialogs->last(), QStringLiteral("Maximum Days allowed is 300"));
        EXPECT_EQ(e(d, "edtqty")->text(), QStringLiteral("0.00"));
        e(d, "edtqty")->setText(QStringLiteral("300"));
        emit e(d, "edtqty")->editingFinished();
        EXPECT_EQ(e(d, "edtamt")->text(), QStringLiteral("15,000.00"));
        codetest::press(e(d, "edtqty"), Qt::Key_F9);
        EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("00002")) << "automatic call-up";
        e(d, "edtqty")->setText(QStringLiteral("2"));
        emit e(d, "edtqty")->editingFinished();
        w<QPushButton>(d, "btnupdate")->click();
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed) << "past the last employee the screen closes";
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
