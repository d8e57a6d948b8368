// Loan codes as a clerk keeps them, opened from the main menu's Loan Codes item and driven
// offscreen by widget name and key: which codes may be taken on and deleted, and the US$ setting
// of a code with loans.
#include "codescreenfixture.h"
#include "screens/codes/refscreen.h"

#include <QPushButton>
#include <QTableWidget>

using codetest::press;
using qv::Answer;
using qv::ctx;

namespace {

// Every test starts with ABC holding loan-range codes 502 to 505 and the ordinary code 30, while
// XYZ holds a 505 of its own. The screen adds 501 when it opens, so ABC's loan codes then run from
// 501 to 505.
class LoanCodes : public CodeScreenTest {
protected:
    void SetUp() override
    {
        CodeScreenTest::SetUp();
        bothCurrencyCompany();
        dedn(30, "Ordinary Deduction", "A", "N", "N");
        dedn(502, "Car Loan", "F", "N", "N");
        // The type letter X is deliberate: it is a letter the type box does not know, and the US$
        // test ends by saving this row.
        dedn(503, "Odd Loan", "X", "N", "N");
        dedn(504, "Loan", "M", "N", "N");
        dedn(505, "Loan", "M", "N", "N");
        // The same number under the second company shows up any delete or navigator step that
        // forgets to filter by company.
        sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type) values ('XYZ', 505, 'Other', 'Other', 'M')"));
    }
    void control(int period, int code, double zwl, double usd) { dednControl(period, code, zwl, usd); }
    void open(std::function<void(QDialog*)> body) { openItem("LoanCodes1", "qvldedn", std::move(body)); }
    // The row comes back as fields joined by "|". The tests use field 0 for the description, 1 for
    // the short name, 2 for the type letter and 6 for the US$ setting. A lone "-" means there is
    // no such row.
    QString row(int code, const char* comp = "ABC") { return dednRow(code, comp); }
    // Every deduction row of both companies once the screen has opened (the opening writes the
    // company's loan code 501).
    QString afterOpening()
    {
        // An empty body is enough, because opening the screen is what writes 501.
        open([](QDialog*) {});
        return everything();
    }
    QString everything() { return allDeductions(); }
};

} // namespace

TEST_F(LoanCodes, Loan501IsMadeAndNewCodesOnlyInTheirRange)
{
    const QString before = afterOpening();
    EXPECT_TRUE(before.contains(QStringLiteral("ABC|501|Standard Loan|M|"))) << before.toStdString();
    EXPECT_FALSE(before.contains(QStringLiteral("XYZ|501|")));
    open([&](QDialog* d) {
        // The five rows are 501 to 505 of ABC; code 30 and XYZ's 505 must not be counted.
        EXPECT_EQ(w<QTableWidget>(d, "dbgdedn")->rowCount(), 5);
        // 500 and 551 lie just outside the range 501 to 550 and are turned away without a message,
        // while 501 is in range but taken. The accepted 550 must stay last, since the typing after
        // the loop fills in its row.
        struct Case {
            const char* typed;
            bool accepted;
            const char* message;
        } cases[] = {{"500", false, ""}, {"551", false, ""}, {"501", false, "Record already exists"}, {"550", true, ""}};
        for (const Case& k : cases) {
            dialogs->clear();
            w<QPushButton>(d, "btntakeon")->click();
            typeKey(e(d, "edtdedn"), QString::fromLatin1(k.typed));
            // The key field hides once a code is accepted, so its still being visible is the sign
            // of a refusal.
            EXPECT_EQ(e(d, "edtdedn")->isVisibleTo(d), !k.accepted) << k.typed;
            // With no dialog shown the left side is a null QString, which Qt compares as equal to
            // the empty message of the case.
            EXPECT_EQ(dialogs->texts().isEmpty() ? QString() : dialogs->last(), QString::fromLatin1(k.message)) << k.typed;
        }
        type(e(d, "edtdesc"), QStringLiteral("Education Loan Fund"));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    // The short name is the first 12 characters of the description, so "Education Loan Fund" gives
    // "Education Lo". The type was never chosen and is stored as M.
    EXPECT_EQ(row(550).section(QLatin1Char('|'), 0, 2), QStringLiteral("Education Loan Fund|Education Lo|M"));
}

TEST_F(LoanCodes, CodesWithLoansOrTotalsAreNotDeleted)
{
    // The balance is 0 on purpose: the loan row alone blocks the deletion, whatever is still owed.
    sql(QStringLiteral("insert into qvloan (l6comp, l6number, l6loanno, l6acnt, l6bal) values ('ABC', '    1', '      1', '502', 0)"));
    // A code in use through a year-to-date total of 2024, the year before this hand-made company's
    // current year (2025): no run of it closed that year, and the check counts any year's totals.
    sql(QStringLiteral("insert into qvytdcdedn (y7comp, y7year, y7dedn, y7amt) values ('ABC', 2024, 503, 5)"));
    // XYZ's loan on its own 505 must not stop ABC's 505 from being deleted at the end.
    sql(QStringLiteral("insert into qvloan (l6comp, l6number, l6loanno, l6acnt, l6bal) values ('XYZ', '    1', '      1', '505', 10)"));
    struct Case {
        int code;
        const char* message;
    } cases[] = {{501, "You cannot delete Loan Code 501"},
                 {502, "Cannot Delete this code as employees have loans on it"},
                 {503, "Cannot Delete this code as it has YTD Totals"}};
    open([&](QDialog* d) {
        for (const Case& k : cases) {
            // The key must really be found, or F6 would act on another row. A failed ASSERT leaves
            // only this lambda, so the checks after open() still run.
            ASSERT_TRUE(static_cast<qv::RefScreen*>(d)->chooseKey(QString::number(k.code)));
            dialogs->clear();
            dialogs->answer(Answer::Ok);
            press(e(d, "edtdesc"), Qt::Key_F6);
            EXPECT_TRUE(dialogs->saw(QString::fromLatin1(k.message))) << k.code << dialogs->last().toStdString();
            EXPECT_NE(row(k.code), QStringLiteral("-")) << k.code;
        }
        // 505 has neither loans nor totals in ABC, so the same key and answer that were refused
        // above delete it here.
        ASSERT_TRUE(static_cast<qv::RefScreen*>(d)->chooseKey(QStringLiteral("505")));
        dialogs->answer(Answer::Ok);
        press(e(d, "edtdesc"), Qt::Key_F6);
    });
    EXPECT_EQ(row(505), QStringLiteral("-"));
    EXPECT_NE(row(505, "XYZ"), QStringLiteral("-"));
}

TEST_F(LoanCodes, TheUsdSettingStaysWhileLoansHaveABalanceOrAmountsWouldMove)
{
    sql(QStringLiteral("insert into qvloan (l6comp, l6number, l6loanno, l6acnt, l6bal) values ('ABC', '    1', '      1', '502', 150)"));
    control(2, 504, 80, 0);   // local amounts in an updated period
    // 502 is held by its loan balance of 150 and 504 by the 80 booked in period 2; 505 has neither
    // and may change. The last column is the setting stored after F9.
    struct Case {
        int code;
        const char* message;
        const char* saved;
    } cases[] = {{502, "Loans of Loan Code 502 still have a balance: the US$ setting cannot change", "N"},
                 {504, "This Code has already been used this Year with a different US$ Setting", "N"},
                 {505, "", "Y"}};
    for (const Case& k : cases) {
        open([&](QDialog* d) {
            ASSERT_TRUE(static_cast<qv::RefScreen*>(d)->chooseKey(QString::number(k.code)));
            EXPECT_TRUE(c(d, "cmbnstflag")->isVisibleTo(d));
            dialogs->clear();
            choose(c(d, "cmbnstflag"), QStringLiteral("Yes"));
            // The message is read before F9 is pressed, so the refusal has to come from the choice
            // itself and not from the save.
            EXPECT_EQ(dialogs->texts().isEmpty() ? QString() : dialogs->last(), QString::fromLatin1(k.message)) << k.code;
            press(e(d, "edtdesc"), Qt::Key_F9);
        });
        // F9 follows a refused choice too, so an N here shows that the refused "Yes" did not reach
        // the row.
        EXPECT_EQ(row(k.code).section(QLatin1Char('|'), 6, 6), QString::fromLatin1(k.saved)) << k.code;
    }
    // A stored type letter the box does not know is shown and saved as interest on balance.
    EXPECT_EQ(row(503).section(QLatin1Char('|'), 2, 2), QStringLiteral("X"));
    open([&](QDialog* d) {
        ASSERT_TRUE(static_cast<qv::RefScreen*>(d)->chooseKey(QStringLiteral("503")));
        EXPECT_EQ(c(d, "cmbltype")->currentText(), QStringLiteral("Interest on Bal"));
        // Nothing was edited, yet F9 writes the row, and the type the box shows replaces the
        // stored X with M.
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    EXPECT_EQ(row(503).section(QLatin1Char('|'), 2, 2), QStringLiteral("M"));
}

TEST_F(LoanCodes, ASaveWhileAMajorRunHoldsTheLockIsRefusedAndTheEditsStay)
{
    lockMajorRun();
    open([&](QDialog* d) {
        ASSERT_TRUE(static_cast<qv::RefScreen*>(d)->chooseKey(QStringLiteral("504")));
        type(e(d, "edtdesc"), QStringLiteral("Holiday Loan"));
        // The helper is handed the save to try, a reader of the stored row and a reader of the
        // field on the screen, so it can look at both sides of the refusal.
        expectLockRefusal([&] { press(e(d, "edtdesc"), Qt::Key_F9); }, [&] { return row(504); },
                          [&] { return e(d, "edtdesc")->text(); });
    });
    // The new description is stored in the end, so the edit that outlived the refusal was saved
    // within the same session.
    EXPECT_EQ(row(504).section(QLatin1Char('|'), 0, 0), QStringLiteral("Holiday Loan"));
}

TEST_F(LoanCodes, ANewCodeIsWrittenAsShownAndLeavesTheGeneratedPayAlone)
{
    open([&](QDialog* d) {
        w<QPushButton>(d, "btntakeon")->click();
        typeKey(e(d, "edtdedn"), QStringLiteral("520"));
        // Without a description nothing is written and the operator is sent back to it.
        dialogs->clear();
        press(e(d, "edtdesc"), Qt::Key_F9);
        EXPECT_EQ(dialogs->last(), QStringLiteral("Please enter a Loan Description"));
        // Accepting the key 520 writes nothing by itself; the row appears only with a complete
        // save.
        EXPECT_EQ(row(520), QStringLiteral("-"));
        type(e(d, "edtdesc"), QStringLiteral("School Fees Advance"));
        choose(c(d, "cmbltype"), QStringLiteral("Fixed Interest"));
        choose(c(d, "cmbnstflag"), QStringLiteral("Yes"));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    // The short name is cut after 12 characters and loses its trailing blank, leaving "School
    // Fees". F and Y come from the two boxes.
    EXPECT_EQ(row(520), QStringLiteral("School Fees Advance|School Fees|F|||0|Y|0|0"));
    EXPECT_EQ(text(QStringLiteral("select d1tdesc from qvdedn where d1comp = 'ABC' and d1dedn = 520")),
              QStringLiteral("Fixed Interest"));
    // The flag is checked in the table and in the context, since a save could change either one
    // alone.
    EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")), QStringLiteral("Y"));
    EXPECT_EQ(ctx().p7flag87, QStringLiteral("Y"));
}

TEST_F(LoanCodes, TheNavigatorStepsThroughThisCompanysLoanCodesAndInsertTakesOnANewOne)
{
    open([&](QDialog* d) {
        auto shown = [&] { return e(d, "edtloancode")->text().trimmed(); };
        auto click = [&](const char* which) {
            // The joined name is a temporary that lives until the end of the full expression, so
            // its pointer stays valid during the lookup.
            w<QPushButton>(d, (QByteArray("DBNav1") + which).constData())->click();
        };
        // Each click and the code then shown: the ends stay put, the other company's 505 is never reached.
        struct Case {
            const char* which;
            const char* code;
        } cases[] = {{"Last", "505"}, {"Next", "505"}, {"Prior", "504"}, {"First", "501"}, {"Prior", "501"}, {"Next", "502"}};
        // The last step leaves the screen on 502, which the edit below relies on.
        for (const Case& k : cases) {
            click(k.which);
            EXPECT_EQ(shown(), QString::fromLatin1(k.code)) << k.which;
        }
        // A changed row asks the save question first; No leaves the row as stored and moves on.
        type(e(d, "edtdesc"), QStringLiteral("Changed Loan"));
        dialogs->clear();
        dialogs->answer(Answer::No);
        click("Next");
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Do you want to save the changes you made? ")));
        EXPECT_EQ(shown(), QStringLiteral("503"));
        EXPECT_EQ(row(502).section(QLatin1Char('|'), 0, 0), QStringLiteral("Car Loan"));
        // Insert does the same as the take-on button: the key field opens and the description is
        // emptied.
        click("Insert");
        EXPECT_TRUE(e(d, "edtdedn")->isVisibleTo(d));
        EXPECT_EQ(e(d, "edtdesc")->text(), QString());
        typeKey(e(d, "edtdedn"), QStringLiteral("530"));
        type(e(d, "edtdesc"), QStringLiteral("Bicycle Loan"));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    EXPECT_EQ(row(530).section(QLatin1Char('|'), 0, 2), QStringLiteral("Bicycle Loan|Bicycle Loan|M"));
}
