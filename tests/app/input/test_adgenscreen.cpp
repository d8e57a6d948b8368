// Allowance and Deduction Generation opened from its menu item and driven offscreen by widget
// name: the option chosen, its value, the question word for word, Yes, and what the run wrote;
// the other company's rows untouched.
#include "codescreenfixture.h"
#include "screens/input/adgenscreens.h"
#include "screens/input/qvadgenscr.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using qv::Answer;

namespace {

// Drives the allowance and deduction generation dialog through its widgets against a small
// database and checks both what it shows and what it writes. Each test builds on the same starting
// rows for companies ABC and XYZ, opens the dialog from its menu item and passes the steps to
// perform as a callback. Answers to the confirmation question are set before the action that
// raises it, and the recorded questions are compared afterwards. Results are read back with SQL,
// often once the callback has ended.
class AdgenScreen : public CodeScreenTest {
protected:
    void SetUp() override
    {
        CodeScreenTest::SetUp();
        qv::installAdgenScreens();
        allow(41, "Bonus", "T", "N");
        // Runs before code 1 is added, so the zeroed rates cannot reach the Overtime row.
        sql(QStringLiteral("update qvallow set a1bigrate = 0, a1rate = 0 where a1comp = 'ABC'"));
        allow(1, "Overtime", "O", "N");
        // Both companies get the same two employee numbers, so a run that selected by number alone
        // would also change XYZ and fail the counts. The salary of 1000 and the minimum wage flag
        // N are the starting values the tests measure against.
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
        // Cleared first so that the comparison below sees the question of this run alone. The
        // answer has to be set before the click, because the question is asked while the click is
        // being handled.
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        w<QPushButton>(d, "btngen")->click();
        EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm),
                  QStringList{QStringLiteral("Are you sure you want to Set Minimum Wage to Yes?")});
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1minwage = 'Y'")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'XYZ' and m1minwage = 'Y'")), 0);
    // The parameter flag is held per company like the employee rows, and the two companies are
    // expected to end with different values: N for ABC, which was run, and Y for XYZ.
    EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")), QStringLiteral("N"));
    EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'XYZ'")), QStringLiteral("Y"));
}

TEST_F(AdgenScreen, StandardAmountWithF9AndAnsweredNoWritesNothing)
{
    open([&](QDialog* d) {
        auto* list = w<QTableWidget>(d, "dbgallow");
        // The row is looked up by its code, so the test does not depend on the order of the list;
        // -1 remains if code 41 is not there.
        int row = -1;
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->item(r, 0)->text() == QStringLiteral("41")) row = r;
        // A failed ASSERT inside the lambda leaves only the lambda, so the counts after open would
        // still run and fail as well.
        ASSERT_GE(row, 0);
        emit list->cellClicked(row, 0);
        EXPECT_EQ(e(d, "edtcode")->text(), QStringLiteral("41"));
        type(e(d, "edtamt"), QStringLiteral("75"));
        // The signal is emitted by hand to trigger the formatting without moving the focus. The
        // amount becomes 75.00, and the question below quotes it in that form.
        emit e(d, "edtamt")->editingFinished();
        EXPECT_EQ(e(d, "edtamt")->text(), QStringLiteral("75.00"));
        dialogs->clear();
        dialogs->answer(Answer::No);
        codetest::press(e(d, "edtamt"), Qt::Key_F9);
        EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm),
                  QStringList{QStringLiteral("Are you sure you want to Generate Amounts of 75.00?")});
        // Counted over the whole table while the dialog is still open, so it must come before the
        // second F9, which is answered Yes and does write.
        EXPECT_EQ(count(QStringLiteral("select count(*) from qvearn")), 0);
        dialogs->answer(Answer::Yes);
        codetest::press(e(d, "edtamt"), Qt::Key_F9);
    });
    // One row for each of the two ABC employees, holding the 75 itself: this option takes the
    // amount as typed, not as a percentage of the salary.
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
        // The step decides the result: 123.00 would stay 123 with a step of 1 and become 130 with
        // 10, so the 200 expected below shows that 100 was used.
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

// The screen reads the company as stored when it opens: the captions that depend on it follow
// what is stored, not what an earlier screen left in memory.
TEST_F(AdgenScreen, CaptionsFromTheCompanyAsStored)
{
    // Memory and database are given different values on purpose, and before the dialog opens,
    // since that is when the company is read. Captions taken from memory would not be backed by
    // the stored H and W.
    qv::ctx().c2timehd = QStringLiteral("D");
    qv::ctx().c2sw = QStringLiteral("S");
    sql(QStringLiteral("update qvcompany set c2timehd = 'H', c2sw = 'W' where c2comp = 'ABC'"));
    open([&](QDialog* d) {
        EXPECT_EQ(w<QRadioButton>(d, "rdbreset")->text(), QStringLiteral("Reset Hours per Period"));
        EXPECT_EQ(w<QRadioButton>(d, "rdbnstsal")->text(), QStringLiteral("Rate for Additional US$"));
    });
}

// The code and rounding boxes take only what a number is written with.
TEST_F(AdgenScreen, NumericBoxesRefuseOtherKeys)
{
    open([&](QDialog* d) {
        w<QRadioButton>(d, "rdbpbasic")->click();
        QLineEdit* round = c(d, "cmbround")->lineEdit();
        struct Key {
            int key;
            const char* text;
            bool refused;
        } keys[] = {{Qt::Key_A, "a", true}, {Qt::Key_Percent, "%", true}, {Qt::Key_Space, " ", true},
                    {Qt::Key_5, "5", false}, {Qt::Key_Period, ".", false}, {Qt::Key_Comma, ",", false},
                    {Qt::Key_Minus, "-", false}, {Qt::Key_Plus, "+", false}};
        for (const Key& k : keys) {
            SCOPED_TRACE(k.text);
            // Without this, the message raised by an earlier refused key would still be found when
            // an accepted key is tried.
            dialogs->clear();
            // Each key starts from "1" with the cursor behind it, so an accepted 5 gives "15" and
            // a refused letter leaves "1".
            round->setText(QStringLiteral("1"));
            round->setCursorPosition(1);
            codetest::press(round, k.key, QString::fromLatin1(k.text));
            EXPECT_EQ(dialogs->saw(QStringLiteral("Non Numeric Field")), k.refused);
            EXPECT_EQ(round->text(), k.refused ? QStringLiteral("1") : QStringLiteral("1") + QString::fromLatin1(k.text));
        }
        dialogs->clear();
        codetest::press(e(d, "edtcode"), Qt::Key_X, QStringLiteral("x"));
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Non Numeric Field")));
        // Kept to the end because it closes the dialog the other checks need.
        codetest::press(e(d, "edtgrade"), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible()) << "Esc closes";
    });
}

// Double-clicks step each box through its entries.
TEST_F(AdgenScreen, DoubleClicksStepTheBoxes)
{
    open([&](QDialog* d) {
        w<QRadioButton>(d, "rdbpbasic")->click();
        struct Step {
            const char* box;
            const char* from;
            const char* to;
        } steps[] = {{"cmbround", "1", "10"},          {"cmbround", "10000", "100000"}, {"cmbround", "100000", "0"},
                     {"cmbround", "0", "1"},           {"cmbpmethod", "Transfer", "EcoCash"},
                     {"cmbpmethod", "ZB Bank", "Cash"}, {"cmbpmethod", "MyCash", "ZB Bank"},
                     {"cmbusd", "ZWG", "US$"},         {"cmbusd", "US$", "ZWG"},
                     {"cmbminwage", "Yes", "No"},      {"cmballmethods", "Yes", "No"},
                     {"cmbspmethod", "All", "Cash"}};
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(s.box) + " " + s.from);
            QComboBox* box = c(d, s.box);
            // Each step sets its own starting entry, so the steps do not build on one another. The
            // rounding pairs include the wrap: 100000 goes to 0, and 0 to 1.
            box->setCurrentText(QString::fromLatin1(s.from));
            doubleClick(box);
            EXPECT_EQ(box->currentText(), QString::fromLatin1(s.to));
        }
        // Relies on the cmballmethods step having left that box on No. isVisibleTo asks whether
        // the widget would show if the dialog did, so it does not depend on the dialog's own
        // visibility.
        EXPECT_TRUE(w<QWidget>(d, "cmbspmethod")->isVisibleTo(d)) << "a specific method once not all are taken";
        // the pay-point box opens its list on "No"
        doubleClick(c(d, "cmballppts"));
        EXPECT_EQ(c(d, "cmballppts")->currentText(), QStringLiteral("No"));
        EXPECT_TRUE(w<QWidget>(d, "dbgppt")->isVisibleTo(d));
        // allowance to deduction: the percentage of a deduction replaces that of an allowance
        w<QRadioButton>(d, "rdballow")->click();
        doubleClick(c(d, "cmbad"));
        EXPECT_EQ(c(d, "cmbad")->currentText(), QStringLiteral("Deduction"));
        EXPECT_TRUE(w<QRadioButton>(d, "rdbdedn")->isChecked());
        EXPECT_FALSE(w<QRadioButton>(d, "rdballow")->isVisibleTo(d));
        EXPECT_TRUE(w<QWidget>(d, "dbgdedn")->isVisibleTo(d));
    });
}

// With several users at work the lists are read again after a run: a pay point another user
// added meanwhile can be chosen for the next one.
TEST_F(AdgenScreen, ListsReadAgainAfterARunWhenSeveralUsersWork)
{
    // Set before opening, together with a single pay point, so the first count of 1 is the list as
    // loaded.
    sql(QStringLiteral("update qvparam set p7flag89 = 'Y' where p7comp = 'ABC'"));
    sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Head Office')"));
    open([&](QDialog* d) {
        auto* ppts = w<QTableWidget>(d, "dbgppt");
        ASSERT_EQ(ppts->rowCount(), 1);
        sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  2', 'Branch')"));
        // Any run will do here; the minimum wage one needs no code or amount. The same table
        // widget is then expected to hold the row inserted while the dialog was open.
        w<QRadioButton>(d, "rdbminimum")->click();
        dialogs->answer(Answer::Yes);
        w<QPushButton>(d, "btngen")->click();
        EXPECT_EQ(ppts->rowCount(), 2);
    });
}

} // namespace
