// Deduction codes as a clerk keeps them, opened from the main menu's Deduction Codes item and
// driven offscreen by widget name and key: which codes may be taken on and deleted, when a
// deduction is taken, what a save writes with the row, and the currency setting.
#include "codescreenfixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using codetest::press;
using qv::Answer;
using qv::ctx;

namespace {

// Seeds company ABC with one deduction for each situation the tests need, plus a code 44 of
// company XYZ that ABC's screen must leave alone. Tests change rows by SQL or settings through the
// shared context before they open the screen, act inside the callback passed to the opening
// helper, and read the stored row back afterwards. Adding or removing a seeded code can alter
// several tests, since new-code entry, deletion and the navigator's last record all depend on
// which codes exist.
class DednCodes : public CodeScreenTest {
protected:
    void SetUp() override
    {
        CodeScreenTest::SetUp();
        bothCurrencyCompany();
        dedn(1, "Pension Fund", "P", "N", "N");
        dedn(14, "Advance", "C", "Y", "N");
        dedn(15, "Medical", "M", "N", "N");
        // These codes are alike on purpose, so that a test can give one of them a single
        // distinguishing use. The deletion test, for example, puts 30 in an employee's pay, gives
        // 40 a yearly total and makes 31 automatic, while 44 stays unused within ABC and can go.
        for (int code : {21, 30, 31, 33, 40, 44}) dedn(code, "Code", "A", "N", "N");
        dedn(25, "Union Dues", "U", "N", "N");
        // The percentage test needs a stored value that differs from a new code's 0: the box shows
        // 2.50, and the same figure must come back after an unreadable entry.
        sql(QStringLiteral("update qvdedn set d1percent = 2.5 where d1comp = 'ABC' and d1dedn = 25"));
        dedn(90, "Loan Levy", "A", "N", "N");
        dedn(141, "High Code", "A", "N", "N");
        sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type) values ('XYZ', 44, 'Other', 'Other', 'A')"));
    }
    // The last two amounts are local currency first, then US$. Which of them is not zero decides
    // which currency setting the code has already been used with.
    void control(int period, int code, double zwl, double usd) { dednControl(period, code, zwl, usd); }
    void open(std::function<void(QDialog*)> body) { openItem("setdedn", "qvdedn", std::move(body)); }
    // The row comes back as one text with "|" between the fields, or "-" when there is no such
    // row. Counted from 0 the fields are description, short description, type, clear letter, clear
    // wording, percentage, currency letter, back-pay code and US$ back-pay code, so section 6 to 8
    // of code 33 can read "Y|21|31".
    QString row(int code, const char* comp = "ABC") { return dednRow(code, comp); }
    // Every deduction row of both companies once the screen has opened (the opening writes the
    // company's missing built-in codes).
    QString afterOpening()
    {
        open([](QDialog*) {});
        return everything();
    }
    QString everything() { return allDeductions(); }
};

} // namespace

// The cases sit on the edges of the ranges: 80 is accepted and 81 refused, 140 refused, 180
// accepted and 181 refused. Code 141 lies inside the upper range but is already seeded, so it must
// answer that the record exists and not that the number is invalid.
TEST_F(DednCodes, NewCodesOnlyInTheirRanges)
{
    // The snapshot is taken after a first opening because opening can itself add rows. Taken
    // earlier, it would differ from the final state even if no new code had been stored.
    const QString before = afterOpening();
    open([&](QDialog* d) {
        struct Case {
            const char* typed;
            bool accepted;
            const char* message;
        } cases[] = {{"12", true, ""},
                     {"14", false, "Record already exists"},
                     {"21", false, "Record already exists"},
                     {"80", true, ""},
                     {"81", false, "Invalid Deduction"},
                     {"140", false, "Invalid Deduction"},
                     {"141", false, "Record already exists"},
                     {"142", true, ""},
                     {"180", true, ""},
                     {"181", false, "Invalid Deduction"}};
        for (const Case& k : cases) {
            dialogs->clear();
            w<QPushButton>(d, "btntakeon")->click();
            typeKey(e(d, "edtdedn"), QString::fromLatin1(k.typed));
            // An accepted number closes the entry box and a refused one leaves it open for another
            // try. The message check relies on the dialogs having been cleared, so that an
            // accepted code leaves an empty last message.
            EXPECT_EQ(e(d, "edtdedn")->isVisibleTo(d), !k.accepted) << k.typed;
            EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message)) << k.typed;
            if (k.accepted) {
                EXPECT_EQ(e(d, "edtdeduct")->text(), QString::fromLatin1(k.typed));
                EXPECT_EQ(c(d, "cmbtype")->currentText(), QStringLiteral("After Tax"));
                EXPECT_EQ(c(d, "cmbclear")->currentText(), QStringLiteral("Yes"));
            }
        }
    });
    // No case presses F9, so the accepted codes 12, 80, 142 and 180 must leave no row behind when
    // the next take-on starts or the screen closes.
    EXPECT_EQ(everything(), before);
}

TEST_F(DednCodes, CodesInUseAreNotDeleted)
{
    sql(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) values ('ABC', '    1', 1, 30, 10)"));
    // A code in use through a year-to-date total of 2024, the year before this hand-made company's
    // current year (2025): no run of it closed that year, and the check counts any year's totals.
    sql(QStringLiteral("insert into qvytdcdedn (y7comp, y7year, y7dedn, y7amt) values ('ABC', 2024, 40, 5)"));
    // Each refusal needs its own kind of use. Here code 31 becomes one of the company's automatic
    // deductions, and the next statement makes 21 the US$ back-pay code of 33.
    sql(QStringLiteral("update qvquest set q1dcode3 = 31 where q1comp = 'ABC'"));
    sql(QStringLiteral("update qvdedn set d1usdbackdedn = 21 where d1comp = 'ABC' and d1dedn = 33"));
    // Another company's uses of code 44 do not hold ABC's code 44.
    sql(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) values ('XYZ', '    1', 1, 44, 10)"));
    sql(QStringLiteral("update qvquest set q1dcode1 = 44 where q1comp = 'XYZ'"));
    // XYZ now uses the number 44 in an employee's pay, as an automatic deduction and as a back-pay
    // code. A check that looked at the number without the company would refuse to delete ABC's 44
    // and fail the test.
    sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type, d1backdedn) values ('XYZ', 45, 'Other', 'Other', 'A', 44)"));
    // Codes 15 and 141 are given no use in this test, so their refusal must come from the number
    // itself. The other four are refused because of the uses inserted above, each with its own
    // wording.
    struct Case {
        int code;
        const char* message;
    } cases[] = {{15, "Cannot Delete Code 15"},
                 {141, "Cannot Delete Code 141"},
                 {30, "Cannot Delete this code as employees have it in their pay"},
                 {40, "Cannot Delete this code as it has YTD Totals"},
                 {31, "Cannot Delete this code as it is an Automatic Deduction"},
                 {21, "Cannot Delete this code as it is another code's Backpay Code"}};
    open([&](QDialog* d) {
        for (const Case& k : cases) {
            typeKey(e(d, "edtdeduct"), QString::number(k.code));
            dialogs->clear();
            dialogs->answer(Answer::Ok);
            press(e(d, "edtdesc"), Qt::Key_F6);
            // The whole list of dialogs is searched, not just the last one, so the refusal is
            // found even if another dialog comes after it. The stored row is then checked as well,
            // because a message alone would not prove that the code survived.
            EXPECT_TRUE(dialogs->saw(QString::fromLatin1(k.message))) << k.code << dialogs->last().toStdString();
            EXPECT_NE(row(k.code), QStringLiteral("-")) << k.code;
        }
        typeKey(e(d, "edtdeduct"), QStringLiteral("44"));
        dialogs->answer(Answer::Ok);
        press(e(d, "edtdesc"), Qt::Key_F6);
    });
    EXPECT_EQ(row(44), QStringLiteral("-"));
    // Both companies hold a code 44, so a delete that matched on the number alone would take this
    // row too.
    EXPECT_EQ(row(44, "XYZ").section(QLatin1Char('|'), 0, 0), QStringLiteral("Other"));
}

TEST_F(DednCodes, WhenADeductionIsTakenIsKeptUnlessClearChanges)
{
    sql(QStringLiteral("update qvdedn set d1clear = 'M', d1cdesc = 'M/E' where d1comp = 'ABC' and d1dedn = 31"));
    // Neither "3" nor "Z" is among the letters the tests see the screen write. They show that a
    // save after a change of description keeps stored values the boxes cannot express, and does
    // not overwrite them with what the boxes happen to display.
    sql(QStringLiteral("update qvdedn set d1clear = '3', d1type = 'Z' where d1comp = 'ABC' and d1dedn = 33"));
    // A monthly company: only "Y" reads "Yes"; a description change keeps "M", "3" and the type "Z".
    open([&](QDialog* d) {
        for (const char* code : {"31", "33"}) {
            typeKey(e(d, "edtdeduct"), QString::fromLatin1(code));
            EXPECT_EQ(c(d, "cmbclear")->currentText(), QStringLiteral("No")) << code;
            EXPECT_FALSE(c(d, "cmbmend")->isVisibleTo(d));
            EXPECT_FALSE(c(d, "cmbweek")->isVisibleTo(d));
            type(e(d, "edtdesc"), QStringLiteral("Renamed"));
            press(e(d, "edtdesc"), Qt::Key_F9);
        }
    });
    // The new description is also written to the short description, while the type and both clear
    // fields keep their seeded values.
    EXPECT_EQ(row(31).section(QLatin1Char('|'), 0, 4), QStringLiteral("Renamed|Renamed|A|M|M/E"));
    EXPECT_EQ(row(33).section(QLatin1Char('|'), 2, 3), QStringLiteral("Z|3"));
    // A weekly company: Clear "No" with Month End Only is stored "M"/"M/E".
    ctx().c2paid = QStringLiteral("W");
    // The screen is opened again so that it starts under the weekly setting just placed in the
    // context. Code 30 goes from "No" to "Month End Only" and is stored as "M" with "M/E"; code 14
    // is switched to "No", falls to "All Weeks" and is stored as "N" with "No".
    open([&](QDialog* d) {
        typeKey(e(d, "edtdeduct"), QStringLiteral("30"));
        EXPECT_EQ(c(d, "cmbclear")->currentText(), QStringLiteral("No"));
        EXPECT_TRUE(c(d, "cmbweek")->isVisibleTo(d));
        choose(c(d, "cmbweek"), QStringLiteral("Month End Only"));
        press(e(d, "edtdesc"), Qt::Key_F9);
        typeKey(e(d, "edtdeduct"), QStringLiteral("14"));
        choose(c(d, "cmbclear"), QStringLiteral("No"));
        EXPECT_EQ(c(d, "cmbweek")->currentText(), QStringLiteral("All Weeks"));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    EXPECT_EQ(row(30).section(QLatin1Char('|'), 3, 4), QStringLiteral("M|M/E"));
    EXPECT_EQ(row(14).section(QLatin1Char('|'), 3, 4), QStringLiteral("N|No"));
}

TEST_F(DednCodes, Code90MarksTheCompanysSettingsAndABadPercentageKeepsTheOld)
{
    open([&](QDialog* d) {
        typeKey(e(d, "edtdeduct"), QStringLiteral("90"));
        type(e(d, "edtdesc"), QStringLiteral("Levy"));
        press(e(d, "edtdesc"), Qt::Key_F9);
        typeKey(e(d, "edtdeduct"), QStringLiteral("25"));
        EXPECT_TRUE(e(d, "edtpercent")->isVisibleTo(d));
        // The label is found by its caption and the result is null when no label carries it, so
        // the assertion below has to come before the calls that use the pointer. Inside the
        // callback a failed assertion leaves only the callback, and the checks after the screen
        // closes still run.
        auto percentLabel = [d] {
            for (QLabel* l : d->findChildren<QLabel*>())
                if (l->text() == QLatin1String("Percentage of Basic")) return l;
            return static_cast<QLabel*>(nullptr);
        };
        ASSERT_NE(percentLabel(), nullptr);
        EXPECT_TRUE(percentLabel()->isVisibleTo(d));
        // The percentage box and its label must follow the type together: hidden for Pension, back
        // for Union. The type is returned to Union before the save, so the percentage still
        // applies to the row.
        choose(c(d, "cmbtype"), QStringLiteral("Pension"));
        EXPECT_FALSE(e(d, "edtpercent")->isVisibleTo(d));
        EXPECT_FALSE(percentLabel()->isVisibleTo(d));
        choose(c(d, "cmbtype"), QStringLiteral("Union"));
        EXPECT_TRUE(percentLabel()->isVisibleTo(d));
        dialogs->clear();
        type(e(d, "edtpercent"), QStringLiteral("1.2.3"));
        EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Invalid Amount")));
        EXPECT_EQ(e(d, "edtpercent")->text(), QStringLiteral("2.50"));
        // Setting the text directly skips the check made on leaving the box, so F9 is the first to
        // meet the bad value. The stored percentage must still be 2.5 afterwards.
        e(d, "edtpercent")->setText(QStringLiteral("1.2.3"));
        press(e(d, "edtpercent"), Qt::Key_F9);
        type(e(d, "edtbackpaydedn"), QStringLiteral("81"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid Deduction Code - Please re-enter"));
        EXPECT_EQ(e(d, "edtbackpaydedn")->text(), QStringLiteral("0"));
    });
    EXPECT_EQ(row(25).section(QLatin1Char('|'), 5, 5), QStringLiteral("2.5"));
    EXPECT_EQ(row(90).section(QLatin1Char('|'), 0, 0), QStringLiteral("Levy"));
    EXPECT_EQ(text(QStringLiteral("select q1flag24 from qvquest where q1comp = 'ABC'")), QStringLiteral("Z"));
    // Saving code 90 marks the settings of the company that owns it. XYZ's row is read to show
    // that the update is limited to ABC.
    EXPECT_EQ(text(QStringLiteral("select q1flag24 from qvquest where q1comp = 'XYZ'")), QStringLiteral("N"));
    EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")), QStringLiteral("N"));
}

TEST_F(DednCodes, ANewCodeStartsFromTheDefaultsAndTheCurrencyStaysWhileUsed)
{
    // Code 33 gets values unlike the defaults in all three currency and back-pay fields. It is the
    // record on screen when code 50 is taken on, so any value carried over would show up in the
    // new row.
    sql(QStringLiteral("update qvdedn set d1nstflag = 'Y', d1backdedn = 21, d1usdbackdedn = 31 where d1comp = 'ABC' and d1dedn = 33"));
    control(2, 33, 0, 40);   // US$ amounts in an updated period
    open([&](QDialog* d) {
        typeKey(e(d, "edtdeduct"), QStringLiteral("33"));
        EXPECT_EQ(c(d, "cmbnstflag")->currentText(), QStringLiteral("US$"));
        dialogs->clear();
        choose(c(d, "cmbnstflag"), QStringLiteral("ZWG"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("This Code has already been used this Year with a different US$ Setting"));
        EXPECT_EQ(c(d, "cmbnstflag")->currentText(), QStringLiteral("US$"));
        w<QPushButton>(d, "btntakeon")->click();
        typeKey(e(d, "edtdedn"), QStringLiteral("50"));
        type(e(d, "edtdesc"), QStringLiteral("New Deduction"));
        press(e(d, "edtdesc"), Qt::Key_F9);
        typeKey(e(d, "edtdeduct"), QStringLiteral("31"));
        // Code 31 has no amounts this year, so the change that was refused for code 33 goes
        // through here.
        choose(c(d, "cmbnstflag"), QStringLiteral("US$"));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    // The short description is the first 12 characters of the description, which turns "New
    // Deduction" into "New Deductio". The rest are the defaults: After Tax, cleared, no
    // percentage, local currency and no back-pay codes.
    EXPECT_EQ(row(50), QStringLiteral("New Deduction|New Deductio|A|Y|Yes|0|N|0|0"));
    EXPECT_EQ(row(33).section(QLatin1Char('|'), 6, 8), QStringLiteral("Y|21|31"));
    EXPECT_EQ(row(31).section(QLatin1Char('|'), 6, 6), QStringLiteral("Y"));
}

// Codes 160 and 161 are put through the same steps to pin the limit. In mode "C" a double click
// takes 160 from ZWG to Both but 161 to US$, and typing "Both" is kept for 160 but falls back to
// ZWG for 161. In mode "E" code 40 accepts "Both" only when the additional salary setting is "Y",
// and 161 refuses it even then.
TEST_F(DednCodes, ACodeAbove160IsNeverPaidInBothCurrencies)
{
    dedn(91, "Levy", "A", "N", "N");
    dedn(160, "Below", "A", "N", "N");
    dedn(161, "Above", "A", "N", "N");
    // Each case: mode, "Additional US$ Salary", code, the step ("dbl" or "type:<text>"), the word
    // the box then reads and the letter saved.
    struct Case {
        const char* mode;
        const char* q25;
        int code;
        const char* step;
        const char* word;
        const char* saved;
    } cases[] = {
        {"E", "N", 161, "type:US$", "ZWG", "N"},  {"E", "N", 161, "dbl", "US$", "Y"},
        {"C", "N", 160, "dbl", "Both", "B"},      {"C", "N", 161, "dbl", "US$", "Y"},
        {"C", "N", 160, "type:Both", "Both", "B"}, {"C", "N", 161, "type:Both", "ZWG", "N"},
        {"E", "N", 40, "type:Both", "ZWG", "N"},  {"E", "Y", 40, "type:Both", "Both", "B"},
        {"E", "Y", 161, "type:Both", "ZWG", "N"}, {"C", "N", 40, "type:Rand", "ZWG", "N"},
    };
    for (const Case& k : cases) {
        ctx().p7flag122 = QString::fromLatin1(k.mode);
        ctx().q1flag25 = QString::fromLatin1(k.q25);
        // Codes 40, 160 and 161 come up in several cases and each case saves its result. Without
        // this reset a case could start from the letter saved before it, and the check that the
        // box first reads ZWG would fail.
        sql(QStringLiteral("update qvdedn set d1nstflag = 'N' where d1comp = 'ABC' and d1dedn = ?"), {k.code});
        open([&](QDialog* d) {
            typeKey(e(d, "edtdeduct"), QString::number(k.code));
            QComboBox* box = c(d, "cmbnstflag");
            ASSERT_TRUE(box->isVisibleTo(d));
            EXPECT_EQ(box->currentText(), QStringLiteral("ZWG"));
            // A step other than "dbl" loses its first five characters, the prefix "type:", so
            // "type:US$" enters "US$".
            const QString step = QString::fromLatin1(k.step);
            if (step == QLatin1String("dbl"))
                doubleClick(box);
            else
                typeInto(box, step.mid(5));
            EXPECT_EQ(box->currentText(), QString::fromLatin1(k.word)) << k.mode << k.q25 << k.code << k.step;
            press(e(d, "edtdesc"), Qt::Key_F9);
        });
        EXPECT_EQ(row(k.code).section(QLatin1Char('|'), 6, 6), QString::fromLatin1(k.saved)) << k.mode << k.q25 << k.code << k.step;
    }
    // Code 91 of a company paying in both currencies reads "Both" and is not to be changed.
    ctx().p7flag122 = QStringLiteral("E");
    // The additional salary setting is still "N" from the last case, so for code 91 "Both" does
    // not depend on it, unlike for code 40.
    open([&](QDialog* d) {
        typeKey(e(d, "edtdeduct"), QStringLiteral("91"));
        EXPECT_EQ(c(d, "cmbnstflag")->currentText(), QStringLiteral("Both"));
        EXPECT_FALSE(c(d, "cmbnstflag")->isEnabled());
    });
}

TEST_F(DednCodes, ASaveWhileAMajorRunHoldsTheLockIsRefusedAndTheEditsStay)
{
    lockMajorRun();
    open([&](QDialog* d) {
        typeKey(e(d, "edtdeduct"), QStringLiteral("30"));
        type(e(d, "edtdesc"), QStringLiteral("Canteen"));
        // The save, the stored row and the text on screen are passed as callbacks, so the helper
        // can run the save itself and read the other two when it needs them.
        expectLockRefusal([&] { press(e(d, "edtdesc"), Qt::Key_F9); }, [&] { return row(30); },
                          [&] { return e(d, "edtdesc")->text(); });
    });
    // The edit kept on screen through the refusal must still reach the table in the end.
    EXPECT_EQ(row(30).section(QLatin1Char('|'), 0, 0), QStringLiteral("Canteen"));
}

TEST_F(DednCodes, ATypeChangeOfACodeWithThisYearsAmountsAsksFirst)
{
    control(2, 30, 100, 0);
    struct Case {
        Answer answer;
        const char* saved;
    } cases[] = {{Answer::No, "A"}, {Answer::Yes, "B"}};
    // The order of the cases matters: "No" leaves the stored type at "A", so the second case again
    // makes a real change to Before Tax. With "Yes" first, the type would already be "B" and there
    // would be nothing left to ask about.
    for (const Case& k : cases) {
        open([&](QDialog* d) {
            typeKey(e(d, "edtdeduct"), QStringLiteral("30"));
            choose(c(d, "cmbtype"), QStringLiteral("Before Tax"));
            dialogs->clear();
            dialogs->answer(k.answer);
            press(e(d, "edtdesc"), Qt::Key_F9);
            EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Deduction Code 30 has amounts in this year's updated periods")))
                << dialogs->last().toStdString();
            if (k.answer == Answer::No) {
                EXPECT_EQ(c(d, "cmbtype")->currentText(), QStringLiteral("After Tax"));
            }
        });
        EXPECT_EQ(row(30).section(QLatin1Char('|'), 2, 2), QString::fromLatin1(k.saved));
    }
    // A code without amounts changes type without a question.
    open([&](QDialog* d) {
        typeKey(e(d, "edtdeduct"), QStringLiteral("31"));
        choose(c(d, "cmbtype"), QStringLiteral("Pension"));
        dialogs->clear();
        press(e(d, "edtdesc"), Qt::Key_F9);
        EXPECT_TRUE(dialogs->texts().isEmpty());
    });
    EXPECT_EQ(row(31).section(QLatin1Char('|'), 2, 2), QStringLiteral("P"));
}

TEST_F(DednCodes, TheCurrencyCheckRunsAgainAtTheSaveAndTheFilterSurvivesItsCommit)
{
    dedn(100, "Outside", "A", "N", "N");
    dedn(501, "Standard Loan", "M", "N", "N");
    open([&](QDialog* d) {
        const int listed = w<QTableWidget>(d, "dbgdedn")->rowCount();
        typeKey(e(d, "edtdeduct"), QStringLiteral("30"));
        dialogs->clear();
        choose(c(d, "cmbnstflag"), QStringLiteral("US$"));
        EXPECT_TRUE(dialogs->texts().isEmpty());
        // Local amounts reach the totals of an updated period before the save (another station).
        control(2, 30, 100, 0);
        // The choice of US$ was allowed when it was made, because the code had no amounts then.
        // The save must look at the totals again, or a code with local amounts would be stored as
        // US$.
        press(e(d, "edtdesc"), Qt::Key_F9);
        EXPECT_EQ(dialogs->last(), QStringLiteral("This Code has already been used this Year with a different US$ Setting"));
        EXPECT_EQ(row(30).section(QLatin1Char('|'), 6, 6), QStringLiteral("N"));
        // Going back to ZWG agrees with the local amounts now in the totals, so the next save
        // passes and the new description is stored.
        choose(c(d, "cmbnstflag"), QStringLiteral("ZWG"));
        type(e(d, "edtdesc"), QStringLiteral("Canteen"));
        press(e(d, "edtdesc"), Qt::Key_F9);
        EXPECT_EQ(row(30).section(QLatin1Char('|'), 0, 0), QStringLiteral("Canteen"));
        // The save was committed at once (multi-user "Y"): codes outside the screen stay outside.
        for (const char* typed : {"100", "501"}) {
            dialogs->clear();
            typeKey(e(d, "edtdeduct"), QString::fromLatin1(typed));
            EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid Deduction Code - Please re-enter")) << typed;
        }
        // Codes 100 and 501 exist in the table but do not belong to this screen. If the reload
        // after the commit lost its filter, they would appear in the grid and raise the row count.
        EXPECT_EQ(w<QTableWidget>(d, "dbgdedn")->rowCount(), listed);
    });
    EXPECT_EQ(row(30).section(QLatin1Char('|'), 6, 6), QStringLiteral("N"));
}

TEST_F(DednCodes, AClickEmptiesABackPayCodeAndANewCodesUsdBackPayCodeIsJudgedAtTheSave)
{
    ctx().q1flag25 = QStringLiteral("Y");
    sql(QStringLiteral("update qvdedn set d1nstflag = 'B', d1backdedn = 21, d1usdbackdedn = 31 where d1comp = 'ABC' and d1dedn = 33"));
    // The box gets the focus and then a left press sent directly to it, so its handling is
    // complete when the call returns and the text can be checked at once.
    auto click = [](QLineEdit* edit) {
        codetest::focusIn(edit);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
    };
    open([&](QDialog* d) {
        typeKey(e(d, "edtdeduct"), QStringLiteral("33"));
        for (const char* box : {"edtbackpaydedn", "edtusdbackdedn"}) {
            // The change mark is kept along with the code, since emptying a box and leaving it
            // must restore both. Otherwise a mere click would count as an edit.
            const QString before = e(d, box)->text(), mark = ctx().changed;
            click(e(d, box));
            EXPECT_EQ(e(d, box)->text(), QString()) << box;
            // Left empty, the box gets its code back; a code that is no deduction of 1-80 is refused.
            codetest::focusOut(e(d, box));
            EXPECT_EQ(e(d, box)->text(), before) << box;
            EXPECT_EQ(ctx().changed, mark) << box;   // a code put back is no change
            click(e(d, box));
            dialogs->clear();
            e(d, box)->setText(QStringLiteral("81"));
            codetest::focusOut(e(d, box));
            EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid Deduction Code - Please re-enter")) << box;
            EXPECT_EQ(e(d, box)->text(), before) << box;
        }
        press(e(d, "edtdesc"), Qt::Key_F9);
        EXPECT_EQ(row(33).section(QLatin1Char('|'), 6, 8), QStringLiteral("B|21|31"));

        // A new code's US$ back-pay box is empty on entry: leaving it does not judge the code, the save does.
        w<QPushButton>(d, "btntakeon")->click();
        typeKey(e(d, "edtdedn"), QStringLiteral("50"));
        type(e(d, "edtdesc"), QStringLiteral("New Deduction"));
        typeInto(c(d, "cmbnstflag"), QStringLiteral("Both"));
        ASSERT_TRUE(e(d, "edtusdbackdedn")->isVisibleTo(d));
        EXPECT_EQ(e(d, "edtusdbackdedn")->text(), QString());
        dialogs->clear();
        type(e(d, "edtusdbackdedn"), QStringLiteral("81"));
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();
        EXPECT_EQ(e(d, "edtusdbackdedn")->text(), QStringLiteral("81"));
        // The 81 that was let through on leaving the box is refused here, and no row for code 50
        // may exist yet. With 31 in its place the same new record saves, giving "B", no ordinary
        // back-pay code and 31 for US$.
        press(e(d, "edtdesc"), Qt::Key_F9);
        EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid Deduction Code - Please re-enter"));
        EXPECT_EQ(row(50), QStringLiteral("-"));
        type(e(d, "edtusdbackdedn"), QStringLiteral("31"));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    EXPECT_EQ(row(50).section(QLatin1Char('|'), 6, 8), QStringLiteral("B|0|31"));
}

TEST_F(DednCodes, TheNavigatorReachesTheEndsAndItsInsertTakesOnANewCode)
{
    open([&](QDialog* d) {
        w<QPushButton>(d, "DBNav1Last")->click();
        // 141 is the highest code seeded for ABC and 1 the lowest, so a new seeded code above 141
        // would change this expectation.
        EXPECT_EQ(e(d, "edtdeduct")->text().trimmed(), QStringLiteral("141"));
        w<QPushButton>(d, "DBNav1First")->click();
        EXPECT_EQ(e(d, "edtdeduct")->text().trimmed(), QStringLiteral("1"));
        w<QPushButton>(d, "DBNav1Insert")->click();
        EXPECT_TRUE(e(d, "edtdedn")->isVisibleTo(d));
    });
}
