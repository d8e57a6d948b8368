// Allowance and Deduction Generation opened from its menu item and driven offscreen by widget
// name: the option chosen, its value, the question word for word, Yes, and what the run wrote;
// the other company's rows untouched.
#include "codescreenfixture.h"
#include "screens/input/adgenscreens.h"
#include "screens/input/qvadgenscr.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using qv::Answer;

namespace {

// Drives the generation dialog against two companies that hold the same employee numbers, so only
// the company code keeps their rows apart and a run that ignored it would show in the XYZ counts.
// Each test opens the dialog through its menu item, queues an answer before the click or F9 that
// raises the question, and then reads the tables back with SQL.
class AdgenScreen : public CodeScreenTest {
protected:
    // The zero rates are written before Overtime is added, so they reach code 41 but not code 1.
    // The salary of 1000 is the base of the percentage test.
    void SetUp() override
    {
        CodeScreenTest::SetUp();
        qv::installAdgenScreens();
        allow(41, "Bonus", "T", "N");
        sql(QStringLiteral("update qvallow set a1bigrate = 0, a1rate = 0 where a1comp = 'ABC'"));
        allow(1, "Overtime", "O", "N");
        for (const char* comp : {"ABC", "XYZ"})
            for (const char* number : {"00001", "00002"})
                sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1grade, m1name, m1salary, m1days, m1absent, "
                                   "m1minwage, m1endyr, m1enddm) values (?, ?, '  1', 'G1', 'Moyo', 1000, 22, 'N', 'N', 0, 0)"),
                    {QString::fromLatin1(comp), QString::fromLatin1(number)});
    }
    void open(std::function<void(QDialog*)> body) { openItem("alldedgen", "qvadgen", std::move(body)); }
};

TEST_F(AdgenScreen, MinimumWageFlagFromTheMenuItem)
{
    open([&](QDialog* d) {
        w<QRadioButton>(d, "rdbminimum")->click();
        EXPECT_EQ(w<QPushButton>(d, "btngen")->text(), QStringLiteral("Set Minimum Wage"));
        choose(c(d, "cmbminwage"), QStringLiteral("Yes"));
        // The list is emptied and Yes is queued before the click, because the click raises the
        // question at once and the check below compares the whole list of confirmations.
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        w<QPushButton>(d, "btngen")->click();
        EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm),
                  QStringList{QStringLiteral("Are you sure you want to Set Minimum Wage to Yes?")});
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1minwage = 'Y'")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'XYZ' and m1minwage = 'Y'")), 0);
    // The company's own flag is checked along with the employees' rows: it reads N for ABC after
    // the run while XYZ's reads Y.
    EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")), QStringLiteral("N"));
    EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'XYZ'")), QStringLiteral("Y"));
}

TEST_F(AdgenScreen, StandardAmountWithF9AndAnsweredNoWritesNothing)
{
    open([&](QDialog* d) {
        auto* list = w<QTableWidget>(d, "dbgallow");
        // Stays -1 when no row shows 41. The assertion then leaves only this lambda, so the counts
        // after open() still run.
        int row = -1;
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->item(r, 0)->text() == QStringLiteral("41")) row = r;
        ASSERT_GE(row, 0);
        emit list->cellClicked(row, 0);
        EXPECT_EQ(e(d, "edtcode")->text(), QStringLiteral("41"));
        type(e(d, "edtamt"), QStringLiteral("75"));
        // Finishing the edit reformats the field from 75 to 75.00, which is also how the question
        // words the amount.
        emit e(d, "edtamt")->editingFinished();
        EXPECT_EQ(e(d, "edtamt")->text(), QStringLiteral("75.00"));
        dialogs->clear();
        dialogs->answer(Answer::No);
        codetest::press(e(d, "edtamt"), Qt::Key_F9);
        EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm),
                  QStringList{QStringLiteral("Are you sure you want to Generate Amounts of 75.00?")});
        // Counted over both companies while the dialog is still open: a row written after No would
        // otherwise be mistaken for the work of the second F9.
        EXPECT_EQ(count(QStringLiteral("select count(*) from qvearn")), 0);
        dialogs->answer(Answer::Yes);
        codetest::press(e(d, "edtamt"), Qt::Key_F9);
    });
    // One row for each of the two ABC employees.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvearn where e2comp = 'ABC' and e2allow = 41 and e2amt = 75 and e2seq = 1")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvearn where e2comp = 'XYZ'")), 0);
}

TEST_F(AdgenScreen, RoundingStepChosenIsTheOneUsed)
{
    open([&](QDialog* d) {
        w<QRadioButton>(d, "rdbpbasic")->click();
        auto* list = w<QTableWidget>(d, "dbgallow");
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->item(r, 0)->text() == QStringLiteral("41")) emit list->cellClicked(r, 0);
        type(e(d, "edtamt"), QStringLiteral("12.3"));
        emit e(d, "edtamt")->editingFinished();
        // A step of 100 tells the cases apart: 123 rounded to the nearest 100 would be 100, and a
        // step of 10 would give 130, so the 200 expected below shows both the step and the upward
        // direction.
        typeInto(c(d, "cmbround"), QStringLiteral("100"));
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        w<QPushButton>(d, "btngen")->click();
        EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm),
                  QStringList{QStringLiteral("Are you sure you want to Generate Amounts of 12.30%?")});
    });
    // 12.3 % of 1000.00 = 123.00, up to the next 100
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvearn where e2comp = 'ABC' and e2allow = 41 and e2amt = 200")), 2);
}

} // namespace
