// Allowance codes as a clerk keeps them, opened from the main menu's Allowance Codes item and
// driven offscreen by widget name and key: which codes may be taken on, found and deleted, what a
// save writes with the row, and the currency setting of codes with amounts this year.
#include "codescreenfixture.h"
#include "common/codereads.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

using codetest::press;
using qv::Answer;
using qv::ctx;

namespace {

// Shared starting point for the tests of the allowance code screen. Each test begins with the same
// ABC rows, plus one row of XYZ that must stay out of ABC's way, then opens the screen, works its
// boxes by name and compares the stored rows as text joined by bars. Messages and answers pass
// through `dialogs`, and settings such as tax year and currency mode are put into `ctx()` before
// the screen is opened.
class AllowCodes : public CodeScreenTest {
protected:
    void SetUp() override
    {
        CodeScreenTest::SetUp();
        allow(1, "Overtime Time & Half", "O", "N");
        allow(15, "Housing Benefit", "B", "N");
        allow(21, "Gross Housing", "T", "N", "Y");
        // Plain taxable codes that all read "Code", so a test can rename or retype one and tell
        // from the text whether the save reached the row.
        for (int code : {30, 31, 33, 34, 40, 41, 43, 44}) allow(code, "Code", "T", "N");
        // Code 42 names 41 as its back pay code. That link is what keeps 41 from being deleted and
        // what the back pay box shows for 42.
        allow(42, "Backed", "O", "N");
        sql(QStringLiteral("update qvallow set a1backpaycode = 41 where a1comp = 'ABC' and a1allow = 42"));
        allow(90, "Performance", "T", "N");
        // 105 lies in the gap between 99 and 121, so the row exists in the table but the screen
        // must not list or find it.
        allow(105, "Hidden", "T", "N");
        allow(121, "High Code", "T", "N");
        sql(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type) values ('XYZ', 50, 'Other', 'Other', 'T')"));
    }
    // The last two amounts are local currency and US$. The tests count period 2 as updated this
    // year and period 5 as not yet updated, and that decides whether the amounts hold a code's
    // settings.
    void control(int period, int code, double zwl, double usd) { allowControl(period, code, zwl, usd); }
    // The body runs while the dialog is up. Checks on what was finally stored are mostly made
    // after this returns.
    void open(std::function<void(QDialog*)> body) { openItem("setallow", "qvearn", std::move(body)); }
    // The text runs description, short name, type, Regular, Clear, rate, currency letter and one
    // more flag, so section 6 is the currency letter and sections 2 to 4 are type, Regular and
    // Clear. A missing row reads "-".
    QString row(int code, const char* comp = "ABC") { return allowRow(code, comp); }
    // Every allowance row of both companies once the screen has opened (the opening writes the
    // company's missing built-in codes).
    QString afterOpening()
    {
        // The empty body makes the opening itself the only action. A listing taken before any
        // opening would lack the built-in codes and later differ for that reason alone.
        open([](QDialog*) {});
        return everything();
    }
    QString everything() { return allAllowances(); }
};

} // namespace

// Taking a code on is checked at both sides of each range edge, and the final comparison shows
// that take-on alone, without a save, writes no row.
TEST_F(AllowCodes, NewCodesOnlyInTheirRanges)
{
    const QString before = afterOpening();
    // Code 80 was not seeded for ABC, so its presence shows that the opening wrote it. XYZ must
    // not gain one.
    EXPECT_TRUE(before.contains(QStringLiteral("ABC|80|US$ Backpay|"))) << before.toStdString();
    EXPECT_FALSE(before.contains(QStringLiteral("XYZ|80|")));
    open([&](QDialog* d) {
        // The refusals differ by cause: 20, 81, 120 and 181 lie just outside the ranges, while 21,
        // 80 and 121 are refused because their rows exist. 22, 79, 122 and 180 are free codes at
        // the edges and are accepted.
        struct Case {
            const char* typed;
            bool accepted;
            const char* message;
        } cases[] = {{"20", false, "Invalid Allowance Code"}, {"21", false, "Record already exists"},
                     {"22", true, ""},                        {"79", true, ""},
                     {"80", false, "Record already exists"},
                     {"81", false, "Invalid Allowance Code"}, {"120", false, "Invalid Allowance Code"},
                     {"121", false, "Record already exists"}, {"122", true, ""},
                     {"180", true, ""},                       {"181", false, "Invalid Allowance Code"}};
        for (const Case& k : cases) {
            // Cleared each round because an accepted code is expected to leave no message, and an
            // earlier refusal would otherwise still be the last one.
            dialogs->clear();
            w<QPushButton>(d, "btntakeon")->click();
            typeKey(e(d, "edtallow"), QString::fromLatin1(k.typed));
            // The key-entry box closes on an accepted code and stays open on a refused one.
            // isVisibleTo asks about the box relative to the dialog, so it does not depend on the
            // dialog itself being shown.
            EXPECT_EQ(e(d, "edtallow")->isVisibleTo(d), !k.accepted) << k.typed;
            EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message)) << k.typed;
            if (k.accepted) {
                EXPECT_EQ(e(d, "edtearning")->text(), QString::fromLatin1(k.typed));
            }
        }
        // With the key-entry edit open after a refused code, F9 writes no row.
        w<QPushButton>(d, "btntakeon")->click();
        typeKey(e(d, "edtallow"), QStringLiteral("85"));
        press(e(d, "edtallow"), Qt::Key_F9);
    });
    // Codes 22, 79, 122 and 180 were accepted but not saved, so the rows must match the first
    // listing exactly.
    EXPECT_EQ(everything(), before);
}

// A code outside the screen's ranges, or one of another company, must be refused on entry and
// leave the code on show in place, with its saved edit intact.
TEST_F(AllowCodes, CodesOutsideTheScreenAreNeverFoundNorListed)
{
    open([&](QDialog* d) {
        // The screen opens on the company's lowest code.
        EXPECT_EQ(e(d, "edtearning")->text(), QStringLiteral("1"));
        // Every ABC code 1-99 and 121-180 (the built-in 80, 93, 94, 95 among them): 105 and the
        // other company's 50 are not listed.
        EXPECT_EQ(w<QTableWidget>(d, "dbgallow")->rowCount(), 18);
        // Code 31 is changed and saved first, so the refusals below have a known code to fall back
        // to.
        typeKey(e(d, "edtearning"), QStringLiteral("31"));
        type(e(d, "edtdesc"), QStringLiteral("Shift"));
        press(e(d, "edtdesc"), Qt::Key_F9);
        for (const char* typed : {"105", "50"}) {
            dialogs->clear();
            typeKey(e(d, "edtearning"), QString::fromLatin1(typed));
            EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid Allowance Code - Please re-enter")) << typed;
            EXPECT_EQ(e(d, "edtearning")->text(), QStringLiteral("31"));
        }
        EXPECT_EQ(w<QTableWidget>(d, "dbgallow")->rowCount(), 18);
    });
    // The new description was also written to the short name. The two refused entries that
    // followed left the row alone.
    EXPECT_EQ(row(31), QStringLiteral("Shift|Shift|T|Y|N|2.5|N|N"));
}

// Each way a code can be held against deletion is set up once, followed by a code whose only uses
// belong to the other company and which must go.
TEST_F(AllowCodes, CodesInUseAreNotDeleted)
{
    sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values ('ABC', '    1', 1, 30, 10)"));
    // Makes 43 one of ABC's automatic allowances, the reason expected for its refusal below.
    sql(QStringLiteral("update qvparam set p7acode2 = 43 where p7comp = 'ABC'"));
    // Another company's use of code 44 does not hold ABC's code 44.
    sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values ('XYZ', '    1', 1, 44, 10)"));
    // Two companies in one file: the other company's year-to-date totals of code 44, by hand.
    sql(QStringLiteral("insert into qvytdcallow (y6comp, y6year, y6allow, y6amt) values ('XYZ', 2025, 44, 5)"));
    // 15 and 121 have no use set up here, so their refusal comes from the code itself. 30 is held
    // by an employee's pay, 41 by code 42 and 43 by the company's parameters.
    struct Case {
        int code;
        const char* message;
    } cases[] = {{15, "Cannot Delete Allowance Code 15"},
                 {121, "Cannot Delete Allowance Code 121"},
                 {30, "Cannot Delete this code as employees have it in their pay"},
                 {41, "Cannot Delete this code as it is another code's Backpay Code"},
                 {43, "Cannot Delete this code as it is an Automatic Allowance"}};
    open([&](QDialog* d) {
        for (const Case& k : cases) {
            typeKey(e(d, "edtearning"), QString::number(k.code));
            dialogs->clear();
            // A Yes stands ready for any confirmation, so a delete that wrongly got past the
            // checks would go through and be caught by the row check below.
            dialogs->answer(Answer::Yes);
            press(e(d, "edtdesc"), Qt::Key_F6);
            EXPECT_TRUE(dialogs->saw(QString::fromLatin1(k.message))) << k.code << dialogs->last().toStdString();
            EXPECT_NE(row(k.code), QStringLiteral("-")) << k.code;
        }
        // 44 appears in XYZ's pay and XYZ's year-to-date totals. Neither may stop ABC from
        // deleting its own row.
        typeKey(e(d, "edtearning"), QStringLiteral("44"));
        dialogs->answer(Answer::Yes);
        press(e(d, "edtdesc"), Qt::Key_F6);
    });
    EXPECT_EQ(row(44), QStringLiteral("-"));
}

// Saving code 90 touches three tables: the allowance row, the company's performance name and a
// parameter flag. Either all three change or none does.
TEST_F(AllowCodes, ASaveOfCode90NamesThePerformanceAllowanceOrWritesNothing)
{
    sql(QStringLiteral("create exception QV_TEST_REFUSED 'refused by the test'"));
    // The trigger fails the company update for the single name "Refused". The later save as
    // "Attendance" passes through the same trigger, so both outcomes are tested with one set-up.
    sql(QStringLiteral("create trigger QV_TEST_COMPANY for QVCOMPANY before update as begin "
                       "if (new.C2PERFORMNAME = 'Refused') then exception QV_TEST_REFUSED; end"));
    // Taken after an opening, so the built-in rows are already there and the comparison after the
    // refused save shows only what that save did.
    const QString before = afterOpening();
    open([&](QDialog* d) {
        typeKey(e(d, "edtearning"), QStringLiteral("90"));
        type(e(d, "edtdesc"), QStringLiteral("Refused"));
        dialogs->clear();
        press(e(d, "edtdesc"), Qt::Key_F9);
        // Exactly one message is required before its text is judged. ASSERT here leaves the
        // lambda, not the whole test, so the checks after open() still run.
        ASSERT_EQ(dialogs->texts().size(), 1);
        EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Allowance Code 90 was not saved")));
        // The refused edits stay on screen.
        EXPECT_EQ(e(d, "edtdesc")->text(), QStringLiteral("Refused"));
    });
    EXPECT_EQ(everything(), before);
    // The company name and the flag are read separately because the allowance listing does not
    // cover their tables.
    EXPECT_EQ(text(QStringLiteral("select c2performname from qvcompany where c2comp = 'ABC'")), QStringLiteral("Old Perform"));
    EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")), QStringLiteral("Y"));
    open([&](QDialog* d) {
        typeKey(e(d, "edtearning"), QStringLiteral("90"));
        type(e(d, "edtdesc"), QStringLiteral("Attendance"));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    EXPECT_EQ(row(90), QStringLiteral("Attendance|Attendance|T|Y|N|2.5|N|N"));
    // After the good save ABC has the new name and its flag has gone from Y to N, while XYZ keeps
    // both of its values.
    EXPECT_EQ(text(QStringLiteral("select c2performname from qvcompany where c2comp = 'ABC'")), QStringLiteral("Attendance"));
    EXPECT_EQ(text(QStringLiteral("select c2performname from qvcompany where c2comp = 'XYZ'")), QStringLiteral("Xyz Perform"));
    EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")), QStringLiteral("N"));
    EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'XYZ'")), QStringLiteral("Y"));
}

// Bad text in a box must be caught both when the box is left and when F9 is pressed inside it. A
// refused save must not write the other edits waiting on the screen.
TEST_F(AllowCodes, EveryPathToASaveMakesTheChecksAndKeepsWhatIsNotANumber)
{
    const QString before = afterOpening();
    open([&](QDialog* d) {
        typeKey(e(d, "edtearning"), QStringLiteral("30"));
        // An empty description is refused by the save with a message, so the row keeps its old
        // name.
        type(e(d, "edtdesc"), QString());
        dialogs->clear();
        press(e(d, "edtdesc"), Qt::Key_F9);
        EXPECT_EQ(dialogs->last(), QStringLiteral("Please enter a valid name"));
        type(e(d, "edtdesc"), QStringLiteral("Shift"));
        // type() also leaves the box, which is when the rate is judged. The refused "1.2.3" is
        // replaced by the former rate, shown with three decimals.
        type(e(d, "edtrate"), QStringLiteral("1.2.3"));
        EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Invalid Amount")));
        EXPECT_EQ(e(d, "edtrate")->text(), QStringLiteral("2.500"));
        // F9 straight from the rate: the bad text is refused, the old rate put back, nothing saved.
        e(d, "edtrate")->setText(QStringLiteral("1.2.3"));
        dialogs->clear();
        press(e(d, "edtrate"), Qt::Key_F9);
        EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Invalid Amount")));
        EXPECT_EQ(e(d, "edtrate")->text(), QStringLiteral("2.500"));
        // The row still reads "Code" although "Shift" is on the screen, so the F9 that refused the
        // rate saved nothing at all.
        EXPECT_EQ(row(30), QStringLiteral("Code|Code|T|Y|N|2.5|N|N"));
        EXPECT_EQ(e(d, "edtdesc")->text(), QStringLiteral("Shift"));
        // The old rate is back in the box, so this second F9 has nothing to refuse and saves the
        // waiting description.
        press(e(d, "edtrate"), Qt::Key_F9);
    });
    EXPECT_EQ(row(30), QStringLiteral("Shift|Shift|T|Y|N|2.5|N|N"));
    // With code 30's description cut from both listings the rest must be equal, which shows that
    // no other listed value and no other row moved.
    EXPECT_EQ(everything().remove(QStringLiteral("ABC|30|Shift|")), QString(before).remove(QStringLiteral("ABC|30|Code|")));
}

TEST_F(AllowCodes, ANewCodeStartsFromTheDefaultsAndUnknownLettersAreKept)
{
    // Gives code 33 a type letter outside the known ones. A rename must carry it through the save
    // unchanged.
    sql(QStringLiteral("update qvallow set a1type = 'K' where a1comp = 'ABC' and a1allow = 33"));
    open([&](QDialog* d) {
        // Another code is put on show first, so that values left over from it in the boxes would
        // turn up in the new code.
        typeKey(e(d, "edtearning"), QStringLiteral("21"));
        EXPECT_EQ(e(d, "edtdesc")->text(), QStringLiteral("Gross Housing"));
        w<QPushButton>(d, "btntakeon")->click();
        typeKey(e(d, "edtallow"), QStringLiteral("22"));
        type(e(d, "edtdesc"), QStringLiteral("New Code"));
        press(e(d, "edtdesc"), Qt::Key_F9);
        typeKey(e(d, "edtearning"), QStringLiteral("33"));
        type(e(d, "edtdesc"), QStringLiteral("Renamed"));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    // A new code starts as taxable, Regular Y, Clear N and rate 0. The seeded rows carry 2.5, so a
    // rate copied from the code last shown would be noticed.
    EXPECT_EQ(row(22), QStringLiteral("New Code|New Code|T|Y|N|0|N|N"));
    EXPECT_EQ(row(33).section(QLatin1Char('|'), 0, 2), QStringLiteral("Renamed|Renamed|K"));
}

// The currency box translates a letter into a word that depends on mode and type, and a save that
// did not touch the box must write back the stored letter, not the one its word would give.
TEST_F(AllowCodes, TheCurrencyWordShownAndTheLetterKept)
{
    // In mode E the words are ZWG, US$ and Both; in mode N they are No, Yes and Just US$. A letter
    // that does not suit the type still gets a word: B on type T in mode E reads ZWG, yet B must
    // remain stored.
    struct Case {
        const char* mode;
        const char* q57;
        const char* type;
        const char* stored;
        const char* shown;
    } cases[] = {{"E", "N", "T", "J", "ZWG"},   {"E", "N", "G", "B", "Both"}, {"E", "N", "T", "B", "ZWG"},
                 {"E", "N", "O", "B", "Both"},  {"E", "N", "T", "Y", "US$"},  {"N", "Y", "T", "Y", "Yes"},
                 {"N", "N", "G", "J", "Just US$"}, {"N", "N", "T", "J", "No"}};
    for (const Case& k : cases) {
        ctx().p7flag122 = QString::fromLatin1(k.mode);
        ctx().periodmode = QStringLiteral("B");   // a period paid in both currencies
        ctx().q1flag57 = QString::fromLatin1(k.q57);
        // The same row serves each case, so type, letter and description are all put back. The
        // last round left "Changed" in it, and typing that again would be no edit.
        sql(QStringLiteral("update qvallow set a1type = ?, a1nstflag = ?, a1desc = 'Code' where a1comp = 'ABC' and a1allow = 34"),
            {QString::fromLatin1(k.type), QString::fromLatin1(k.stored)});
        open([&](QDialog* d) {
            typeKey(e(d, "edtearning"), QStringLiteral("34"));
            EXPECT_EQ(c(d, "cmbnstflag")->currentText(), QString::fromLatin1(k.shown)) << k.mode << k.type << k.stored;
            // The description is changed so that F9 has something to save and the currency letter
            // is written along with it.
            type(e(d, "edtdesc"), QStringLiteral("Changed"));
            press(e(d, "edtdesc"), Qt::Key_F9);
        });
        EXPECT_EQ(row(34).section(QLatin1Char('|'), 6, 6), QString::fromLatin1(k.stored)) << k.mode << k.type << k.stored;
    }
}

// A code's currency setting is fixed once this year's updated periods hold amounts that the new
// setting would put in the other currency.
TEST_F(AllowCodes, ACurrencyChangeThatWouldMoveThisYearsAmountsIsRefused)
{
    ctx().p7flag122 = QStringLiteral("E");
    ctx().periodmode = QStringLiteral("E");
    control(2, 31, 100, 0);   // local amounts in an updated period
    control(2, 33, 0, 50);    // US$ amounts in an updated period
    control(5, 34, 100, 0);   // local amounts in a period not yet updated
    // Code 33 needs type G as well as letter B: in mode E a type T code with B reads ZWG, and
    // choosing ZWG would then be no change.
    sql(QStringLiteral("update qvallow set a1nstflag = 'B', a1type = 'G' where a1comp = 'ABC' and a1allow = 33"));
    // 31 has 100 local in period 2, so US$ is refused and N stays. 33 has US$ 50 there, so ZWG is
    // refused and B stays. 34 has amounts in period 5 alone and 30 has none, so both become Y.
    struct Case {
        int code;
        const char* word;
        bool refused;
        const char* saved;
    } cases[] = {{31, "US$", true, "N"}, {33, "ZWG", true, "B"}, {34, "US$", false, "Y"}, {30, "US$", false, "Y"}};
    for (const Case& k : cases) {
        open([&](QDialog* d) {
            typeKey(e(d, "edtearning"), QString::number(k.code));
            dialogs->clear();
            choose(c(d, "cmbnstflag"), QString::fromLatin1(k.word));
            EXPECT_EQ(dialogs->saw(QStringLiteral("This Code has already been used this Year with a different US$ Setting")),
                      k.refused) << k.code;
            // F9 is pressed after a refusal too, to show that the refused choice does not slip in
            // with the save.
            press(e(d, "edtdesc"), Qt::Key_F9);
        });
        EXPECT_EQ(row(k.code).section(QLatin1Char('|'), 6, 6), QString::fromLatin1(k.saved)) << k.code;
    }
}

// The question comes at the save, not when the type is chosen, and the answer decides whether the
// row and the box take the new type.
TEST_F(AllowCodes, ATypeChangeOfACodeWithThisYearsAmountsAsksFirst)
{
    control(2, 30, 100, 0);
    // The No case must come first: it leaves the row taxable, so the Yes case starts from the same
    // state. The other way round there would be no type change left to ask about.
    struct Case {
        Answer answer;
        const char* saved;
    } cases[] = {{Answer::No, "T|N"}, {Answer::Yes, "N|N"}};
    for (const Case& k : cases) {
        open([&](QDialog* d) {
            typeKey(e(d, "edtearning"), QStringLiteral("30"));
            choose(c(d, "cmbtype"), QStringLiteral("Non Taxable"));
            // Cleared after the type is chosen, so the message judged below can only come from the
            // save.
            dialogs->clear();
            dialogs->answer(k.answer);
            press(e(d, "edtdesc"), Qt::Key_F9);
            EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Allowance Code 30 has amounts in this year's updated periods")))
                << dialogs->last().toStdString();
            if (k.answer == Answer::No) {
                // Answering No also puts the old type back in the box, so a further F9 would not
                // ask about the same change again.
                EXPECT_EQ(c(d, "cmbtype")->currentText(), QStringLiteral("Taxable"));
            }
        });
        EXPECT_EQ(row(30).section(QLatin1Char('|'), 2, 2) + QLatin1Char('|') + row(30).section(QLatin1Char('|'), 6, 6),
                  QString::fromLatin1(k.saved));
    }
    // A code without amounts changes type without a question.
    open([&](QDialog* d) {
        typeKey(e(d, "edtearning"), QStringLiteral("31"));
        choose(c(d, "cmbtype"), QStringLiteral("Non Taxable"));
        dialogs->clear();
        press(e(d, "edtdesc"), Qt::Key_F9);
        EXPECT_TRUE(dialogs->texts().isEmpty());
    });
    EXPECT_EQ(row(31).section(QLatin1Char('|'), 2, 2), QStringLiteral("N"));
}

// The back pay code has to be a different code that is on file and within the screen's reach, and
// the leave types offered must be limited to the company at work.
TEST_F(AllowCodes, TheBackPayCodeMustBeAnotherUsableCodeAndLeaveTypesAreThisCompanys)
{
    sql(QStringLiteral("insert into qvlvetype (l2comp, l2lvetype, l2desc) values ('ABC', 'SI', 'Sick')"));
    sql(QStringLiteral("insert into qvlvetype (l2comp, l2lvetype, l2desc) values ('XYZ', 'XX', 'Other Company')"));
    open([&](QDialog* d) {
        QStringList types;
        for (int i = 0; i < c(d, "cmblvetype")->count(); ++i) types << c(d, "cmblvetype")->itemText(i);
        // SI was added for ABC above and LE was not, yet both are offered. XX belongs to XYZ and
        // must be absent.
        EXPECT_EQ(types, QStringList({QStringLiteral("LE"), QStringLiteral("SI")}));
        typeKey(e(d, "edtearning"), QStringLiteral("42"));
        EXPECT_TRUE(e(d, "edtbackpayallow")->isVisibleTo(d));
        EXPECT_EQ(e(d, "edtbackpayallow")->text(), QStringLiteral("41"));
        // Four ways to be unusable: 42 is the code itself, 105 has a row but lies outside the
        // screen's ranges, and 85 and 66 have no row. After each refusal the box goes back to 41.
        for (const char* typed : {"42", "105", "85", "66"}) {
            dialogs->clear();
            type(e(d, "edtbackpayallow"), QString::fromLatin1(typed));
            EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid Allowance Code ") + QString::fromLatin1(typed) +
                                           QStringLiteral(" - Please re-enter"));
            EXPECT_EQ(e(d, "edtbackpayallow")->text(), QStringLiteral("41"));
        }
        type(e(d, "edtbackpayallow"), QStringLiteral("31"));
        EXPECT_EQ(e(d, "edtbackpaydesc")->text(), QStringLiteral("Code"));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    EXPECT_EQ(value(QStringLiteral("select a1backpaycode from qvallow where a1comp = 'ABC' and a1allow = 42")).toInt(), 31);
    EXPECT_EQ(text(QStringLiteral("select l2desc from qvlvetype where l2comp = 'ABC' and l2lvetype = 'LE'")), QStringLiteral("Normal"));
}

// The leave type can be typed or clicked in the grid. Both must keep to ABC's types, while a bad
// type already stored is reported without being replaced.
TEST_F(AllowCodes, ALeavePayCodeTakesItsLeaveTypeFromThisCompanysGrid)
{
    sql(QStringLiteral("insert into qvlvetype (l2comp, l2lvetype, l2desc) values ('ABC', 'SI', 'Sick')"));
    sql(QStringLiteral("insert into qvlvetype (l2comp, l2lvetype, l2desc) values ('XYZ', 'XX', 'Other Company')"));
    allow(7, "Leave Pay", "L", "N");
    allow(25, "Sick Leave Pay", "L", "N");
    allow(26, "Odd Leave Pay", "L", "N");
    // 25 gets a type that is on file and 26 one that is not, to tell a normal showing from one
    // that reports a fault in the data.
    sql(QStringLiteral("update qvallow set a1lvetype = 'SI' where a1comp = 'ABC' and a1allow = 25"));
    sql(QStringLiteral("update qvallow set a1lvetype = 'ZZ' where a1comp = 'ABC' and a1allow = 26"));
    // Reads the column directly, since the text from row() does not include the leave type.
    auto lvetype = [this](int code) {
        return text(QStringLiteral("select a1lvetype from qvallow where a1comp = 'ABC' and a1allow = ?"), {code});
    };
    open([&](QDialog* d) {
        auto* grid = w<QTableWidget>(d, "dbglvetype");
        // Code 7 never shows the leave-type controls.
        typeKey(e(d, "edtearning"), QStringLiteral("7"));
        EXPECT_FALSE(c(d, "cmblvetype")->isVisibleTo(d));
        EXPECT_FALSE(grid->isVisibleTo(d));
        typeKey(e(d, "edtearning"), QStringLiteral("25"));
        EXPECT_TRUE(c(d, "cmblvetype")->isVisibleTo(d));
        EXPECT_TRUE(w<QLabel>(d, "lbllvetype")->isVisibleTo(d));
        EXPECT_EQ(e(d, "edtlvedesc")->text(), QStringLiteral("Sick"));
        ASSERT_TRUE(grid->isVisibleTo(d));
        QStringList listed;
        for (int r = 0; r < grid->rowCount(); ++r) listed << grid->item(r, 0)->text() + QLatin1Char('=') + grid->item(r, 1)->text();
        EXPECT_EQ(listed, QStringList({QStringLiteral("LE=Normal"), QStringLiteral("SI=Sick")}));
        // A typed type that is not this company's is refused and the box keeps its type.
        dialogs->clear();
        typeInto(c(d, "cmblvetype"), QStringLiteral("XX"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid Leave Type"));
        EXPECT_EQ(c(d, "cmblvetype")->currentText(), QStringLiteral("SI"));
        // A grid row clicked: its type and description, the grid hidden, the change saved.
        emit grid->cellClicked(0, 1);
        EXPECT_EQ(c(d, "cmblvetype")->currentText(), QStringLiteral("LE"));
        EXPECT_EQ(e(d, "edtlvedesc")->text(), QStringLiteral("Normal"));
        EXPECT_FALSE(grid->isVisibleTo(d));
        // The click has to mark the screen as changed, or the F9 below would have no edit to save.
        EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // A press on the description box brings the hidden grid back. sendEvent delivers at once,
        // so the event may live on the stack.
        QApplication::sendEvent(e(d, "edtlvedesc"), &click);
        EXPECT_TRUE(grid->isVisibleTo(d));
        press(e(d, "edtdesc"), Qt::Key_F9);
        // A stored type that is not on file is reported when the code is shown, and kept.
        dialogs->clear();
        typeKey(e(d, "edtearning"), QStringLiteral("26"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid Leave Type"));
        EXPECT_EQ(e(d, "edtlvedesc")->text(), QString());
        // The rename must save even though the leave type is invalid, and ZZ must still be there
        // afterwards.
        type(e(d, "edtdesc"), QStringLiteral("Renamed"));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    EXPECT_EQ(lvetype(25), QStringLiteral("LE"));
    EXPECT_EQ(lvetype(26), QStringLiteral("ZZ"));
    EXPECT_EQ(row(26).section(QLatin1Char('|'), 0, 0), QStringLiteral("Renamed"));
}

// The box shows the percentage without decimals, but the stored value may have them, so the
// rounded text may be written only when the clerk has really changed it.
TEST_F(AllowCodes, TheShareOfA2019AllowancePaidInUsdIsAPercentage)
{
    ctx().c2taxyear = 2019;
    ctx().periodmode = QStringLiteral("B");   // a period paid in both currencies: the currency box shows
    // 37.5 is chosen because it shows as 38, so a save that wrote the displayed text back would be
    // seen. Code 30 tests the untouched box and code 31 the edited one.
    sql(QStringLiteral("update qvallow set a1nstflag = 'Y', a1nstpcent = 37.5 where a1comp = 'ABC' and a1allow in (30, 31)"));
    auto percent = [this](int code) {
        return value(QStringLiteral("select a1nstpcent from qvallow where a1comp = 'ABC' and a1allow = ?"), {code}).toDouble();
    };
    open([&](QDialog* d) {
        QLineEdit* pcent = e(d, "edtnstpcent");
        typeKey(e(d, "edtearning"), QStringLiteral("30"));
        EXPECT_EQ(c(d, "cmbnstflag")->currentText(), QStringLiteral("Yes"));
        ASSERT_TRUE(pcent->isVisibleTo(d));
        EXPECT_TRUE(w<QLabel>(d, "lblnstpcent")->isVisibleTo(d));
        EXPECT_EQ(pcent->text(), QStringLiteral("38"));
        // Saved without touching the box: the stored 37.5, not the rounded 38.
        type(e(d, "edtdesc"), QStringLiteral("Renamed"));
        press(e(d, "edtdesc"), Qt::Key_F9);
        typeKey(e(d, "edtearning"), QStringLiteral("31"));
        // Bad text leaves 0 in the box, not the former value as the rate box does. 101 is just
        // over the limit, and 100 is accepted as the highest share.
        struct Case {
            const char* typed;
            const char* message;
            const char* after;
        } cases[] = {{"101", "Invalid Percentage", "0"}, {"1.2.3", "Invalid Percentage", "0"},
                     {"-1", "Invalid Percentage", "0"}, {"100", "", "100"}};
        for (const Case& k : cases) {
            dialogs->clear();
            type(pcent, QString::fromLatin1(k.typed));
            EXPECT_EQ(dialogs->texts().isEmpty() ? QString() : dialogs->last(), QString::fromLatin1(k.message)) << k.typed;
            EXPECT_EQ(pcent->text(), QString::fromLatin1(k.after)) << k.typed;
        }
        // F9 straight from the box: the text is judged first and nothing is saved.
        pcent->setFocus();
        codetest::focusIn(pcent);
        // Setting the text does not leave the box, so F9 is the first to judge the 150.
        pcent->setText(QStringLiteral("150"));
        dialogs->clear();
        press(pcent, Qt::Key_F9);
        EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid Percentage"));
        // The row keeps 37.5: neither the 150 nor the 0 that replaces refused text was written.
        EXPECT_DOUBLE_EQ(percent(31), 37.5);
        type(pcent, QStringLiteral("60"));
        press(pcent, Qt::Key_F9);
        // The box shows only while the currency box reads "Yes".
        typeKey(e(d, "edtearning"), QStringLiteral("33"));
        EXPECT_EQ(c(d, "cmbnstflag")->currentText(), QStringLiteral("No"));
        EXPECT_FALSE(pcent->isVisibleTo(d));
        // The percentage box follows the currency box at once, without a save or another showing
        // of the code.
        choose(c(d, "cmbnstflag"), QStringLiteral("Yes"));
        EXPECT_TRUE(pcent->isVisibleTo(d));
    });
    EXPECT_DOUBLE_EQ(percent(30), 37.5);
    EXPECT_DOUBLE_EQ(percent(31), 60);
    // Other tax years never show it.
    ctx().c2taxyear = 2025;
    // The stored setting is still Yes, so the tax year alone is what hides the box in this
    // opening.
    open([&](QDialog* d) {
        typeKey(e(d, "edtearning"), QStringLiteral("30"));
        EXPECT_EQ(c(d, "cmbnstflag")->currentText(), QStringLiteral("Yes"));
        EXPECT_FALSE(e(d, "edtnstpcent")->isVisibleTo(d));
    });
}

// Some types dictate Clear and Regular. Severance pay does so for new and existing codes, Back Pay
// Rate only while a code is being taken on.
TEST_F(AllowCodes, SeverancePayAndANewBackPayRateCodeAreClearedEachPeriodAndNotRegular)
{
    auto regClear = [this](int code) { return row(code).section(QLatin1Char('|'), 2, 4); };
    // Stored against the severance rule, with Regular Y and Clear N, so that the save below has
    // both to correct.
    sql(QStringLiteral("update qvallow set a1type = 'S', a1reg = 'Y', a1clear = 'N' where a1comp = 'ABC' and a1allow = 40"));
    // With amounts in an updated period a change of type would raise a question, which makes the
    // silence expected from the rename below meaningful.
    control(2, 40, 100, 0);
    open([&](QDialog* d) {
        // A new code of type "Back Pay Rate": Clear "Yes", Regular "No" as the type box is left.
        w<QPushButton>(d, "btntakeon")->click();
        typeKey(e(d, "edtallow"), QStringLiteral("23"));
        type(e(d, "edtdesc"), QStringLiteral("Rate Backpay"));
        EXPECT_EQ(c(d, "cmbclear")->currentText(), QStringLiteral("No"));
        choose(c(d, "cmbtype"), QStringLiteral("Back Pay Rate"));
        EXPECT_EQ(c(d, "cmbclear")->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(c(d, "cmbreg")->currentText(), QStringLiteral("No"));
        press(e(d, "edtdesc"), Qt::Key_F9);
        // An existing code made "Back Pay Rate" keeps its Clear and Regular settings.
        typeKey(e(d, "edtearning"), QStringLiteral("30"));
        choose(c(d, "cmbtype"), QStringLiteral("Back Pay Rate"));
        EXPECT_EQ(c(d, "cmbclear")->currentText(), QStringLiteral("No"));
        press(e(d, "edtdesc"), Qt::Key_F9);
        // Severance pay, new or not: Clear "Yes", Regular "No" and not to be changed.
        typeKey(e(d, "edtearning"), QStringLiteral("31"));
        choose(c(d, "cmbtype"), QStringLiteral("Severance Pay"));
        EXPECT_EQ(c(d, "cmbclear")->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(c(d, "cmbreg")->currentText(), QStringLiteral("No"));
        EXPECT_FALSE(c(d, "cmbreg")->isEnabled());
        // Clear can still be picked for severance pay, but choosing No is turned back to Yes.
        choose(c(d, "cmbclear"), QStringLiteral("No"));
        EXPECT_EQ(c(d, "cmbclear")->currentText(), QStringLiteral("Yes"));
        press(e(d, "edtdesc"), Qt::Key_F9);
        // A benefit is always regular: its Regular box is not to be changed.
        typeKey(e(d, "edtearning"), QStringLiteral("15"));
        EXPECT_FALSE(c(d, "cmbreg")->isEnabled());
        typeKey(e(d, "edtearning"), QStringLiteral("33"));
        EXPECT_TRUE(c(d, "cmbreg")->isEnabled());
        // A severance code stored "regular", with this year's amounts: a rename asks nothing.
        typeKey(e(d, "edtearning"), QStringLiteral("40"));
        type(e(d, "edtdesc"), QStringLiteral("Severance"));
        dialogs->clear();
        press(e(d, "edtdesc"), Qt::Key_F9);
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();
    });
    // The rename also brought code 40 into line: Regular went from Y to N and Clear from N to Y,
    // without a question.
    EXPECT_EQ(regClear(40), QStringLiteral("S|N|Y"));
    EXPECT_EQ(regClear(23), QStringLiteral("R|N|Y"));
    // Code 30 took type R but kept Regular Y and Clear N, unlike the newly taken-on 23, which has
    // the same type.
    EXPECT_EQ(regClear(30), QStringLiteral("R|Y|N"));
    EXPECT_EQ(regClear(31), QStringLiteral("S|N|Y"));
}

// The box can be double-clicked, typed in or picked from, and each way must end on a word allowed
// for the code's mode and type.
TEST_F(AllowCodes, TheCurrencyBoxStepsOnADoubleClickAndTurnsOtherTextsIntoItsWords)
{
    ctx().periodmode = QStringLiteral("B");   // a period paid in both currencies: the currency box shows
    // Each step: "dbl" double-clicks, "type:<text>" types and leaves, "choose:<text>" picks from the
    // list; then the word the box reads. The letter saved is the last word's.
    struct Case {
        const char* mode;
        const char* type;
        const char* stored;
        // A code of type O stored as Both steps to US$, ZWG and US$ again: Both is shown if stored
        // but cannot be reached anew, and picking it from ZWG gives ZWG. Type G may have Both, so
        // its steps are Both, US$, ZWG.
        std::vector<std::pair<const char*, const char*>> steps;
        const char* saved;
    } cases[] = {
        {"E", "T", "N", {{"dbl", "US$"}, {"dbl", "ZWG"}, {"dbl", "US$"}}, "Y"},
        {"E", "G", "N", {{"dbl", "Both"}, {"dbl", "US$"}, {"dbl", "ZWG"}}, "N"},
        {"E", "O", "B", {{"dbl", "US$"}, {"dbl", "ZWG"}, {"dbl", "US$"}}, "Y"},
        {"N", "T", "N", {{"dbl", "Yes"}, {"dbl", "No"}}, "N"},
        {"N", "G", "N", {{"dbl", "Just US$"}, {"dbl", "Yes"}, {"dbl", "No"}, {"dbl", "Just US$"}}, "J"},
        {"E", "O", "N", {{"choose:Both", "ZWG"}}, "N"},
        {"E", "G", "N", {{"type:Dollars", "Both"}}, "B"},
        {"E", "T", "N", {{"type:Dollars", "ZWG"}, {"type:US$", "US$"}}, "Y"},
        {"N", "T", "N", {{"type:x", "Yes"}}, "Y"},
        {"N", "M", "N", {{"type:x", "Just US$"}}, "J"},
    };
    for (const Case& k : cases) {
        ctx().p7flag122 = QString::fromLatin1(k.mode);
        // Earlier rounds saved their last word to this same row, so its type and letter are set
        // again before the screen reads it.
        sql(QStringLiteral("update qvallow set a1type = ?, a1nstflag = ? where a1comp = 'ABC' and a1allow = 34"),
            {QString::fromLatin1(k.type), QString::fromLatin1(k.stored)});
        open([&](QDialog* d) {
            typeKey(e(d, "edtearning"), QStringLiteral("34"));
            QComboBox* box = c(d, "cmbnstflag");
            ASSERT_TRUE(box->isVisibleTo(d));
            for (const auto& [step, word] : k.steps) {
                const QString s = QString::fromLatin1(step);
                // The part before the colon picks the action, and the rest is the text: mid(5)
                // drops "type:" and mid(7) drops "choose:".
                if (s == QLatin1String("dbl"))
                    doubleClick(box);
                else if (s.startsWith(QLatin1String("type:")))
                    typeInto(box, s.mid(5));
                else
                    choose(box, s.mid(7));
                EXPECT_EQ(box->currentText(), QString::fromLatin1(word)) << k.mode << k.type << k.stored << " " << step;
            }
            press(e(d, "edtdesc"), Qt::Key_F9);
        });
        // Several steps may pass before the one F9, so the letter stored must be that of the last
        // word alone.
        EXPECT_EQ(row(34).section(QLatin1Char('|'), 6, 6), QString::fromLatin1(k.saved)) << k.mode << k.type << k.stored;
    }
}

TEST_F(AllowCodes, ASaveWhileAMajorRunHoldsTheLockIsRefusedAndTheEditsStay)
{
    // The lock is taken before the screen opens, so opening and editing must still work and just
    // the save is refused.
    lockMajorRun();
    open([&](QDialog* d) {
        typeKey(e(d, "edtearning"), QStringLiteral("30"));
        type(e(d, "edtdesc"), QStringLiteral("Shift"));
        // The save, the stored row and the text on screen are handed over as functions, so they
        // can be run and read again at different moments instead of being fixed now.
        expectLockRefusal([&] { press(e(d, "edtdesc"), Qt::Key_F9); }, [&] { return row(30); },
                          [&] { return e(d, "edtdesc")->text(); });
    });
    // The row does end with "Shift", so the kept edit was saved once the lock no longer stood in
    // the way.
    EXPECT_EQ(row(30).section(QLatin1Char('|'), 0, 0), QStringLiteral("Shift"));
}

// Passing the check when the word is chosen is not enough, because the totals may change between
// the choice and the save.
TEST_F(AllowCodes, TheCurrencyCheckRunsAgainAtTheSave)
{
    ctx().p7flag122 = QStringLiteral("E");
    ctx().periodmode = QStringLiteral("E");
    open([&](QDialog* d) {
        typeKey(e(d, "edtearning"), QStringLiteral("30"));
        dialogs->clear();
        choose(c(d, "cmbnstflag"), QStringLiteral("US$"));
        // Code 30 has no amounts at this point, so the choice of US$ passes without a message.
        EXPECT_TRUE(dialogs->texts().isEmpty());
        // Local amounts reach the totals of an updated period before the save (another station).
        control(2, 30, 100, 0);
        press(e(d, "edtdesc"), Qt::Key_F9);
        EXPECT_EQ(dialogs->last(), QStringLiteral("This Code has already been used this Year with a different US$ Setting"));
    });
    // The letter is still N: the amounts that arrived in between made the save refuse the US$
    // setting.
    EXPECT_EQ(row(30).section(QLatin1Char('|'), 6, 6), QStringLiteral("N"));
}

TEST_F(AllowCodes, TheNavigatorStepsWithoutAnInsertButton)
{
    open([&](QDialog* d) {
        EXPECT_EQ(d->findChild<QPushButton*>(QStringLiteral("DBNav1Insert")), nullptr);
        w<QPushButton>(d, "DBNav1First")->click();
        const QString first = e(d, "edtearning")->text().trimmed();
        w<QPushButton>(d, "DBNav1Next")->click();
        const QString second = e(d, "edtearning")->text().trimmed();
        // The codes are compared as numbers, since as text 15 would sort before 2.
        EXPECT_LT(first.toInt(), second.toInt());
        w<QPushButton>(d, "DBNav1Prior")->click();
        EXPECT_EQ(e(d, "edtearning")->text().trimmed(), first);
        w<QPushButton>(d, "DBNav1Last")->click();
        // The highest code the screen lists (1-99, 121-180), the other company's rows aside.
        EXPECT_EQ(e(d, "edtearning")->text().trimmed(),
                  text(QStringLiteral("select max(a1allow) from qvallow where a1comp = 'ABC' and a1allow between 121 and 180")));
    });
}

// Showing a code puts consistent values in the boxes without touching the row, whereas the read
// the runs use writes the corrected values back.
TEST_F(AllowCodes, ShowingACodeWritesNothingWhileTheRunsReadStillMendsTheRow)
{
    // Code 12 stored as a taxable code with a rate; code 34 a benefit with a rate and a Regular
    // caption that disagrees with its letter.
    allow(12, "Back Pay", "T", "N");
    sql(QStringLiteral("update qvallow set a1rdesc = 'No' where a1comp = 'ABC' and a1allow in (12, 34)"));
    sql(QStringLiteral("update qvallow set a1type = 'B' where a1comp = 'ABC' and a1allow = 34"));
    const QString select = QStringLiteral("select a1type, a1tdesc, a1bigrate, a1rdesc from qvallow where a1comp = 'ABC' and a1allow = ?");
    // Both rows are read before the screen opens, so a write made by the opening, the showing or
    // the leaving would be noticed.
    const QString stored12 = cells(select, {12}), stored34 = cells(select, {34});
    open([&](QDialog* d) {
        struct Case {
            int code;
            const char* type;
        } cases[] = {{12, "Back Pay"}, {34, "Benefit"}};
        for (const Case& k : cases) {
            typeKey(e(d, "edtearning"), QString::number(k.code));
            // The boxes differ from the row on purpose: 12 is stored as taxable and shows Back
            // Pay, and both codes show a zero rate although a rate is stored.
            EXPECT_EQ(c(d, "cmbtype")->currentText(), QString::fromLatin1(k.type)) << k.code;
            EXPECT_EQ(e(d, "edtrate")->text(), QStringLiteral("0.000")) << k.code;
        }
        // Moves off code 34, so that a write made on leaving a code would be caught for it as well
        // as for 12.
        typeKey(e(d, "edtearning"), QStringLiteral("1"));
    });
    EXPECT_EQ(cells(select, {12}), stored12);
    EXPECT_EQ(cells(select, {34}), stored34);

    qv::dm().qvallowtbl.setFiltered(false);
    // The read takes its company and code from the context and reports through foundflag, so these
    // must be set before each call.
    ctx().c2comp = QStringLiteral("ABC");
    for (int code : {12, 34}) {
        ctx().allowcode = code;
        qv::e88readallow();
        ASSERT_EQ(ctx().foundflag, QStringLiteral("Y")) << code;
    }
    // The read changed the type from T to P with its caption, set the rate to 0 and made the
    // Regular caption Yes.
    EXPECT_EQ(cells(select, {12}), QStringLiteral("P|Back Pay|0|Yes"));
    // For 34 the comparison starts at section 2, the rate and the Regular caption, which are the
    // two values that were out of step with a benefit.
    EXPECT_EQ(cells(select, {34}).section(QLatin1Char('|'), 2), QStringLiteral("0|Yes"));
}
