// Increase Basic Salary opened from its menu item and driven offscreen by widget name: the
// supervisor password (kept hashed) checked before anything runs, the question word for word,
// F9 without it, and the salaries written; the other company's untouched.
#include "codescreenfixture.h"
#include "platform/passwordhash.h"
#include "screens/input/adgenscreens.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using qv::Answer;

namespace {

class IncrScreen : public CodeScreenTest {
protected:
    void SetUp() override
    {
        CodeScreenTest::SetUp();
        qv::installAdgenScreens();
        for (const char* comp : {"ABC", "XYZ"})
            for (const char* number : {"00001", "00002"})
                sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1grade, m1name, m1salary, m1rate, m1days, "
                                   "m1absent, m1minwage, m1status, m1endyr, m1enddm) "
                                   "values (?, ?, '  1', 'G1', 'Moyo', 1000, 50, 20, 'N', 'N', 'N', 0, 0)"),
                    {QString::fromLatin1(comp), QString::fromLatin1(number)});
    }
    void open(std::function<void(QDialog*)> body) { openItem("incrbasic", "qvincrbasic", std::move(body)); }
    int raised(const char* comp)
    {
        return count(QStringLiteral("select count(*) from qvmaster where m1comp = ? and m1salary = 1100 and m1rate = 55"),
                     {QString::fromLatin1(comp)});
    }
};

TEST_F(IncrScreen, TenPercentAfterTheQuestion)
{
    open([&](QDialog* d) {
        EXPECT_FALSE(e(d, "edtsuperpass")->isVisibleTo(d)) << "no supervisor password";
        type(e(d, "edtamt"), QStringLiteral("10"));
        emit e(d, "edtamt")->editingFinished();
        EXPECT_EQ(e(d, "edtamt")->text(), QStringLiteral("10.00"));
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        w<QPushButton>(d, "btngen")->click();
        EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm),
                  QStringList{QStringLiteral("Are you sure you want to Amend these Salaries?")});
        EXPECT_FALSE(d->isVisible()) << "all pay points and grades: the screen closes";
    });
    EXPECT_EQ(raised("ABC"), 2);
    EXPECT_EQ(raised("XYZ"), 0);
    EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")), QStringLiteral("N"));
}

TEST_F(IncrScreen, SupervisorPasswordFirst)
{
    // the screen reads the company as stored when it opens
    sql(QStringLiteral("update qvcompany set c2superpass = ? where c2comp = 'ABC'"), {qv::hashPassword(QStringLiteral("boss1"))});
    open([&](QDialog* d) {
        ASSERT_TRUE(e(d, "edtsuperpass")->isVisibleTo(d));
        dialogs->answer(Answer::Ok);
        e(d, "edtsuperpass")->setText(QStringLiteral("wrong"));
        emit e(d, "edtsuperpass")->editingFinished();
        EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid Password - Reenter?"));
        EXPECT_TRUE(e(d, "edtsuperpass")->text().isEmpty());
        e(d, "edtsuperpass")->setText(QStringLiteral("BOSS1"));
        emit e(d, "edtsuperpass")->editingFinished();
        EXPECT_FALSE(e(d, "edtsuperpass")->isVisibleTo(d));
        type(e(d, "edtamt"), QStringLiteral("10"));
        codetest::press(e(d, "edtamt"), Qt::Key_F9);
    });
    EXPECT_EQ(raised("ABC"), 2);
}

TEST_F(IncrScreen, WithoutThePasswordF9ClosesAndChangesNothing)
{
    // the screen reads the company as stored when it opens
    sql(QStringLiteral("update qvcompany set c2superpass = ? where c2comp = 'ABC'"), {qv::hashPassword(QStringLiteral("boss1"))});
    open([&](QDialog* d) {
        type(e(d, "edtamt"), QStringLiteral("10"));
        codetest::press(e(d, "edtamt"), Qt::Key_F9);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(raised("ABC"), 0);
}

// A password stored since the company was last read is still asked for.
TEST_F(IncrScreen, PasswordAsStoredWhenTheScreenOpens)
{
    qv::ctx().c2superpass.clear();
    sql(QStringLiteral("update qvcompany set c2superpass = ? where c2comp = 'ABC'"), {qv::hashPassword(QStringLiteral("boss1"))});
    open([&](QDialog* d) { EXPECT_TRUE(e(d, "edtsuperpass")->isVisibleTo(d)); });
}

// The amount takes only number keys: a stray letter would read as 0, and a fixed amount of 0
// would clear every salary. Double-clicks step the boxes.
TEST_F(IncrScreen, AmountKeysAndDoubleClicks)
{
    open([&](QDialog* d) {
        QLineEdit* amt = e(d, "edtamt");
        amt->setText(QStringLiteral("1"));
        amt->setCursorPosition(1);
        dialogs->clear();
        codetest::press(amt, Qt::Key_O, QStringLiteral("O"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Non Numeric Field"));
        EXPECT_EQ(amt->text(), QStringLiteral("1"));
        codetest::press(amt, Qt::Key_0, QStringLiteral("0"));
        EXPECT_EQ(amt->text(), QStringLiteral("10"));
        struct Step {
            const char* box;
            const char* from;
            const char* to;
        } steps[] = {{"cmbchoice", "Percentage", "Fixed Amount"}, {"cmbchoice", "Fixed Amount", "Amount"},
                     {"cmbincrease", "Increase", "Decrease"},     {"cmbratesal", "Rate", "Salary"},
                     {"cmbround", "No", "Yes"},                   {"cmbcurrency", "Both", "ZIG"},
                     {"cmbcurrency", "ZIG", "US$"},               {"cmballppts", "Yes", "No"}};
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(s.box) + " " + s.from);
            QComboBox* box = c(d, s.box);
            box->setCurrentText(QString::fromLatin1(s.from));
            doubleClick(box);
            EXPECT_EQ(box->currentText(), QString::fromLatin1(s.to));
        }
        EXPECT_EQ(w<QLabel>(d, "lblamt")->text(), QStringLiteral("Decrease Amount"));
    });
}

// A run for one pay point keeps the screen open for the next group; with several users at work the
// lists are read again, so that a pay point another user added meanwhile can be chosen next.
TEST_F(IncrScreen, ListsReadAgainAfterARunForOnePayPoint)
{
    qv::ctx().p7flag89 = QStringLiteral("Y");
    sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Head Office')"));
    open([&](QDialog* d) {
        auto* ppts = w<QTableWidget>(d, "dbgppt");
        ASSERT_EQ(ppts->rowCount(), 1);
        c(d, "cmballppts")->setCurrentText(QStringLiteral("No"));
        emit ppts->cellClicked(0, 0);
        EXPECT_EQ(e(d, "edtppt")->text(), QStringLiteral("  1"));
        sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  2', 'Branch')"));
        type(e(d, "edtamt"), QStringLiteral("10"));
        dialogs->answer(Answer::Yes);
        w<QPushButton>(d, "btngen")->click();
        EXPECT_TRUE(d->isVisible()) << "one pay point: the screen stays for the next group";
        ASSERT_EQ(ppts->rowCount(), 2);
        EXPECT_EQ(ppts->item(1, 1)->text(), QStringLiteral("Branch"));
        EXPECT_EQ(e(d, "edtppt")->text(), QStringLiteral("  1")) << "the pay point chosen stays chosen";
    });
    EXPECT_EQ(raised("ABC"), 2);
    EXPECT_EQ(raised("XYZ"), 0);
}

} // namespace
