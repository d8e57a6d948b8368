// Increase Basic Salary opened from its menu item and driven offscreen by widget name: the
// supervisor password (kept hashed) checked before anything runs, the question word for word,
// F9 without it, and the salaries written; the other company's untouched.
#include "codescreenfixture.h"
#include "platform/passwordhash.h"
#include "screens/input/adgenscreens.h"

#include <QPushButton>

using qv::Answer;

namespace {

// Companies ABC and XYZ get the same two employees with the same salary and rate, so only the
// company code tells their rows apart. A raise that ignored the company would show in
// raised("XYZ").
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
        // Ten percent takes the salary from 1000 to 1100 and the rate from 50 to 55. Both must
        // match, so a row with only one of them raised, or raised twice (1210), is not counted.
        return count(QStringLiteral("select count(*) from qvmaster where m1comp = ? and m1salary = 1100 and m1rate = 55"),
                     {QString::fromLatin1(comp)});
    }
};

TEST_F(IncrScreen, TenPercentAfterTheQuestion)
{
    open([&](QDialog* d) {
        // isVisibleTo asks whether the field would show when the dialog does, so the answer does
        // not depend on the dialog itself being on screen.
        EXPECT_FALSE(e(d, "edtsuperpass")->isVisibleTo(d)) << "no supervisor password";
        type(e(d, "edtamt"), QStringLiteral("10"));
        // Setting text from code does not finish the edit as a user would, so the signal is sent
        // by hand; its handler turns "10" into "10.00".
        emit e(d, "edtamt")->editingFinished();
        EXPECT_EQ(e(d, "edtamt")->text(), QStringLiteral("10.00"));
        dialogs->clear();
        // The answer is queued before the click, because the question is asked and answered while
        // click() is still running.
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
    // Set before the screen opens, as the password field is shown only when there is a password.
    // The context holds the hash, not the text.
    qv::ctx().c2superpass = qv::hashPassword(QStringLiteral("boss1"));
    open([&](QDialog* d) {
        ASSERT_TRUE(e(d, "edtsuperpass")->isVisibleTo(d));
        dialogs->answer(Answer::Ok);
        e(d, "edtsuperpass")->setText(QStringLiteral("wrong"));
        emit e(d, "edtsuperpass")->editingFinished();
        EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid Password - Reenter?"));
        // A wrong password empties the field and leaves it on screen for another try.
        EXPECT_TRUE(e(d, "edtsuperpass")->text().isEmpty());
        // Typed in capitals although the hash was made from "boss1": the check does not depend on
        // case. Once accepted, the field is hidden.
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
    // The password is set but never typed here. F9 must then close the screen with the amount of
    // 10 entered and no salary raised.
    qv::ctx().c2superpass = qv::hashPassword(QStringLiteral("boss1"));
    open([&](QDialog* d) {
        type(e(d, "edtamt"), QStringLiteral("10"));
        codetest::press(e(d, "edtamt"), Qt::Key_F9);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(raised("ABC"), 0);
}

} // namespace
