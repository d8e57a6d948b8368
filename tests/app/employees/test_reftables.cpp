// Grades, councils, categories and uniform sizes as a clerk keeps them, each screen opened from its
// main-menu item and driven offscreen by widget name and key, on a database that holds a second
// company.
#include "codescreenfixture.h"
#include "common/amounts.h"
#include "common/formatting.h"
#include "common/session.h"
#include "screens/employees/employeescreens.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <functional>
#include <memory>

using qv::Answer;
using qv::ctx;

namespace {

using qvtest::focusIn;
using qvtest::focusOut;
using qvtest::press;

// Common ground for the five groups of tests: one company, ABC, whose settings stand both in the
// tables and in the shared context, so a screen finds the same pay date, council, basis and sector
// wherever it reads them. The grade, council, category and uniform fixtures derive from it and add
// their own rows; the location tests use it as it is.
class RefTables : public CodeScreenTest {
protected:
    void SetUp() override
    {
        // The base goes first: the two updates below need ABC's company and parameter rows, and an
        // update that matches no row changes nothing and raises no error.
        CodeScreenTest::SetUp();
        sql(QStringLiteral("update qvcompany set c2paydate = '25/03/2025', c2nec = 'GEN' where c2comp = 'ABC'"));
        sql(QStringLiteral("update qvparam set p7flag97 = 'S', p7sector = 'All' where p7comp = 'ABC'"));
        // Starting answers for ABC. The tests of published wages turn q1flag73 to N, and the
        // percentage test also sets q1flag86 to Y and q1pcentusd to 40.
        sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1flag61, q1flag73, q1flag86, q1pcentusd) "
                           "values ('ABC', '0', 'N', 'Y', 'N', 0)"));
        sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday) values ('ABC', 2025, 3, '25/03/2025')"));
        // The context repeats what was just written to the tables. A test that needs another
        // setting may have to change the row, the context or both.
        Context& c = ctx();
        c.c2country = QStringLiteral("Zim");
        c.c2period = 3;
        c.c2paydate = QStringLiteral("25/03/2025");
        c.c2nec = QStringLiteral("GEN");
        // The factor between the two bases of a grade: a Salary of 2.5 is a Rate of 2.5 / 195 =
        // 0.0128, and a Rate of 2.5 is a Salary of 2.5 x 195 = 487.5. The category tests replace
        // it with 26.
        c.c2normaltime = 195;
        c.p7flag97 = QStringLiteral("S");
        c.p7sector = QStringLiteral("All");
    }
    using Context = qv::Context;
    // A double-click on a box that takes no typing (or on any widget).
    static void doubleClickOn(QWidget* widget)
    {
        // The event is sent straight to the widget, with no press or release before it, so only
        // the double-click handling is exercised. sendEvent returns after delivery and does not
        // take the event over, so an event on the stack is enough and the caller can check the
        // result at once.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(widget, &dbl);
    }
};

// ---- grades ----

class Grades : public RefTables {
protected:
    // ABC has two grades, so that there is one to step to and one "other" grade to convert. XYZ
    // has a grade with the same code as ABC's first: a query that forgets the company would show
    // "Other" or change the 3.
    void SetUp() override
    {
        RefTables::SetUp();
        grade("ABC", "    G1", "Clerk", 2.5);
        grade("ABC", "    G2", "Driver", 1);
        grade("XYZ", "    G1", "Other", 3);
    }
    // The code is bound just as given, so the caller supplies the padding: four blanks and two
    // characters for a normal six-character code. Apart from the minimum the amounts are 0 and the
    // two switches N, which lets a test see what a save has added.
    void grade(const char* comp, const char* code, const char* desc, double newmin)
    {
        sql(QStringLiteral("insert into qvgrade (g1comp, g1grade, g1desc, g1newmin, g1nece, g1gcolaamt, g1usdportion, "
                           "g1rtgsportion, g1mining, g1hortmin, g1ourmin, g1bonusrate, g1exclude, g1minflag) "
                           "values (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 'N', 'N')"),
            {QString::fromLatin1(comp), QString::fromLatin1(code), QString::fromLatin1(desc), newmin});
    }
    // The whole table as one string, columns parted by | and rows by a semicolon, in order of
    // company and code. The brackets keep the padding of a code visible, so "[    G1]" and "[G1
    // ]" do not compare equal. Both companies are included, so one comparison also proves that XYZ
    // was left alone.
    QString grades()
    {
        return rows("select g1comp, '[' || g1grade || ']', trim(g1desc), g1newmin, g1nece, g1gcolaamt, g1usdportion, "
                    "g1rtgsportion, g1mining, g1ourmin, g1exclude, g1minflag from qvgrade order by 1, 2");
    }
    // The tests expect N here after a save that went through and Y where a save or delete was
    // refused, so it shows an unwanted write even when the grades themselves look unchanged.
    QString flag87() { return text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")); }
};

TEST_F(Grades, CodesAreJustifiedToSixAndFoundAgain)
{
    // A grade stored left-justified is found by its code too.
    grade("ABC", "A1    ", "Left", 4);
    // Each code is filled with blanks on the left to six characters: two characters get four
    // blanks, one gets five. The letter case is kept, so "a1" is stored as "    a1" and stays
    // apart from the "A1    " added above.
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"a1", "    a1"}, {"5", "     5"}, {"12", "    12"}};
    openItem("setgrade", "qvgrade", [&](QDialog* d) {
        for (const Case& k : cases) {
            w<QPushButton>(d, "btntakeon")->click();
            typeKey(e(d, "edtgrade"), QString::fromLatin1(k.typed));
            // The box for a new code disappears once the code is accepted; still being there would
            // mean that it was refused.
            EXPECT_FALSE(e(d, "edtgrade")->isVisibleTo(d)) << k.typed;
            type(e(d, "edtdesc"), QStringLiteral("Grade ") + QString::fromLatin1(k.typed));
            w<QPushButton>(d, "btnupdate")->click();
        }
        for (const Case& k : cases) {
            // G1 is shown before each search. Without that step a search that found nothing could
            // leave the wanted description standing from before and the check would pass for the
            // wrong reason.
            typeKey(e(d, "edtcategory"), QStringLiteral("G1"));
            typeKey(e(d, "edtcategory"), QString::fromLatin1(k.typed));
            EXPECT_EQ(e(d, "edtdesc")->text(), QStringLiteral("Grade ") + QString::fromLatin1(k.typed)) << k.typed;
        }
        // Two grades now differ only in case and padding, "    a1" and "A1    ". The capital must
        // reach the left-justified one, whose description is "Left".
        typeKey(e(d, "edtcategory"), QStringLiteral("A1"));
        EXPECT_EQ(e(d, "edtdesc")->text(), QStringLiteral("Left"));
    });
    // Read after the screen has closed, so it is the stored padding that is compared and not what
    // a box shows. A search for each part is used because the seeded grades are in the string as
    // well.
    const QString all = grades();
    for (const Case& k : cases)
        EXPECT_TRUE(all.contains(QStringLiteral("ABC|[") + QString::fromLatin1(k.stored) + QStringLiteral("]|Grade ")))
            << k.stored << " in " << all.toStdString();
}

TEST_F(Grades, ChangingTheBasisConvertsEveryGradeOfTheCompanyAndSaysHowMany)
{
    // Row and context are both moved to the Rate basis before the screen opens, so the stored 2.5
    // is read as a rate and is shown unconverted.
    sql(QStringLiteral("update qvparam set p7flag97 = 'R' where p7comp = 'ABC'"));
    ctx().p7flag97 = QStringLiteral("R");
    openItem("setgrade", "qvgrade", [&](QDialog* d) {
        typeKey(e(d, "edtcategory"), QStringLiteral("G1"));
        EXPECT_EQ(e(d, "edtminwage")->text(), QStringLiteral("2.5"));
        // The shown figure follows the box at once: 2.5 x 195 = 487.5. The report on the other
        // grades is looked for after F9.
        w<QComboBox>(d, "cmbminsw")->setCurrentText(QStringLiteral("Salary"));
        EXPECT_EQ(e(d, "edtminwage")->text(), QStringLiteral("487.5"));
        press(e(d, "edtdesc"), Qt::Key_F9);
        // The count leaves out the grade being saved and the other company's grade: ABC has G1 and
        // G2, G1 is on the screen, so one is left.
        EXPECT_TRUE(dialogs->saw(QStringLiteral("1 other grade was converted to the Salary basis")));
        // Another grade shown afterwards is in the saved unit.
        typeKey(e(d, "edtcategory"), QStringLiteral("G2"));
        EXPECT_EQ(e(d, "edtminwage")->text(), QStringLiteral("195"));
    });
    // G1 became 2.5 x 195 = 487.5 and G2 1 x 195 = 195, while XYZ keeps its 3. Grades and basis
    // flag have to change together: a converted amount under the old flag would be read in the
    // wrong unit, 195 times out.
    EXPECT_EQ(grades(), QStringLiteral("ABC|[    G1]|Clerk|487.5|0|0|0|0|0|0|N|N;"
                                       "ABC|[    G2]|Driver|195|0|0|0|0|0|0|N|N;"
                                       "XYZ|[    G1]|Other|3|0|0|0|0|0|0|N|N"));
    EXPECT_EQ(text(QStringLiteral("select p7flag97 from qvparam where p7comp = 'ABC'")), QStringLiteral("S"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
    EXPECT_EQ(ctx().p7flag87, QStringLiteral("N"));
}

TEST_F(Grades, AShownGradeIsInTheBasisTheBoxReadsWhicheverWayItIsReached)
{
    // Switched to Rate and not saved: every grade shown (key edit, grid, stepping) is a rate.
    openItem("setgrade", "qvgrade", [&](QDialog* d) {
        // The screen has opened on G1 by itself, so the conversion is seen without a code being
        // typed.
        w<QComboBox>(d, "cmbminsw")->setCurrentText(QStringLiteral("Rate"));
        EXPECT_EQ(e(d, "edtminwage")->text(), QStringLiteral("0.0128"));   // 2.5 / 195
        // The answer is lined up before the key, because the save question comes up while the key
        // is being handled. No leaves the new basis unsaved, yet G2 must still be shown as a rate,
        // since the box reads Rate.
        dialogs->answer(Answer::No);
        press(e(d, "edtdesc"), Qt::Key_F3);
        EXPECT_EQ(e(d, "edtcategory")->text(), QStringLiteral("G2"));
        EXPECT_EQ(e(d, "edtminwage")->text(), QStringLiteral("0.0051"));   // 1 / 195
    });
}

TEST_F(Grades, ANormalTimeOfZeroGivesAMessageNeverADivision)
{
    // Going from Salary to Rate divides by the normal time. With 0 the switch has to be refused as
    // a whole: the box returns to Salary and the amount stays 2.5, so that label and figure still
    // agree.
    ctx().c2normaltime = 0;
    const QString before = grades();
    openItem("setgrade", "qvgrade", [&](QDialog* d) {
        w<QComboBox>(d, "cmbminsw")->setCurrentText(QStringLiteral("Rate"));
        EXPECT_TRUE(dialogs->saw(QStringLiteral("The company's normal time is 0: the grades cannot be converted between Rate and Salary")));
        EXPECT_EQ(w<QComboBox>(d, "cmbminsw")->currentText(), QStringLiteral("Salary"));
        EXPECT_EQ(e(d, "edtminwage")->text(), QStringLiteral("2.5"));
    });
    EXPECT_EQ(grades(), before);
}

TEST_F(Grades, AnNecGradeShowsThePublishedMinimumAsARate)
{
    // The sector Com together with q1flag73 = N makes the screen take its minimum from the
    // published wage table, and p7flag97 = R asks for it as a rate.
    sql(QStringLiteral("update qvparam set p7flag97 = 'R', p7sector = 'Com' where p7comp = 'ABC'"));
    sql(QStringLiteral("update qvquest set q1flag73 = 'N' where q1comp = 'ABC'"));
    openItem("setgrade", "qvgrade", [&](QDialog* d) {
        // The entry is copied while the screen is open. The two asserts guard against a blank or
        // zero entry, with which the later comparison would prove nothing. A failed assert leaves
        // just this lambda; the check after openItem still runs.
        const Context::NecWage nec = ctx().necwagetable[1];
        ASSERT_FALSE(nec.grade.trimmed().isEmpty());
        ASSERT_GT(nec.newmin, 0);
        w<QPushButton>(d, "btntakeon")->click();
        typeKey(e(d, "edtgrade"), nec.grade.trimmed());
        // The expected text is worked out with the program's own rounding and format, so the test
        // does not depend on which wage the table holds. 195 is the normal time set by the
        // fixture.
        EXPECT_EQ(e(d, "edtminwage")->text(), qv::formatFloat(qv::b09fourdec((long double)nec.newmin / 195),
                                                               QStringLiteral("#,###,###,##0.####")));
        EXPECT_EQ(w<QLabel>(d, "lblsetrates")->text(), QStringLiteral("Program Rates Set by NEC"));
        type(e(d, "edtdesc"), QStringLiteral("Published"));
        // Saved first, so that the F6 below meets a grade that is on file. The dialogs are then
        // cleared, and the last message can come only from the delete.
        press(e(d, "edtdesc"), Qt::Key_F9);
        // Not deleted: it is a grade the council sets.
        dialogs->clear();
        press(e(d, "edtdesc"), Qt::Key_F6);
        EXPECT_EQ(dialogs->last(), QStringLiteral("Cannot delete fixed grades set by NEC"));
    });
    // Proves both halves at once: the F9 stored the grade and the F6 did not remove it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvgrade where g1comp = 'ABC' and g1desc = 'Published'")), 1);
}

TEST_F(Grades, AgricultureRefusesAUsPortionAboveTheMinimum)
{
    // The sector Agr, published wages on and p7flag122 = E bring up the US$ portion. The minimum
    // is raised to 250 because the fixture's 2.5 leaves no room for a sensible portion.
    sql(QStringLiteral("update qvparam set p7sector = 'Agr' where p7comp = 'ABC'"));
    sql(QStringLiteral("update qvquest set q1flag73 = 'N' where q1comp = 'ABC'"));
    sql(QStringLiteral("update qvgrade set g1newmin = 250 where g1comp = 'ABC' and g1grade = '    G1'"));
    ctx().p7flag122 = QStringLiteral("E");
    const QString before = grades();
    openItem("setgrade", "qvgrade", [&](QDialog* d) {
        typeKey(e(d, "edtcategory"), QStringLiteral("G1"));
        // 300 is above the minimum of 250, so the box goes back to the 0 it held and the minimum
        // is not touched. The 200 typed afterwards lies below 250 and stays.
        type(e(d, "edtusdportion"), QStringLiteral("300"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("The US$ portion must be less than 250"));
        EXPECT_EQ(e(d, "edtusdportion")->text(), QStringLiteral("0"));
        EXPECT_EQ(e(d, "edtminwage")->text(), QStringLiteral("250"));
        // Within the minimum it is taken.
        type(e(d, "edtusdportion"), QStringLiteral("200"));
        EXPECT_EQ(e(d, "edtusdportion")->text(), QStringLiteral("200"));
    });
    // Nothing was saved here, so neither the refused nor the accepted portion may have reached the
    // table.
    EXPECT_EQ(grades(), before);
}

TEST_F(Grades, APercentageOfTheSetUsWageSplitsTheInHouseMinimum)
{
    sql(QStringLiteral("update qvparam set p7sector = 'Agr' where p7comp = 'ABC'"));
    // q1flag86 = Y turns on the split by percentage and q1pcentusd gives the share, 40. A
    // published minimum of 250 would be split into 250 x 40 / 100 = 100 in US$ and 250 - 100 = 150
    // for the rest.
    sql(QStringLiteral("update qvquest set q1flag73 = 'N', q1flag86 = 'Y', q1pcentusd = 40 where q1comp = 'ABC'"));
    ctx().p7flag122 = QStringLiteral("E");
    // Declared outside the driver because the check on the stored row, after the screen has
    // closed, works from the same published minimum.
    double total = 0;
    openItem("setgrade", "qvgrade", [&](QDialog* d) {
        const Context::NecWage nec = ctx().necwagetable[1];
        ASSERT_FALSE(nec.grade.trimmed().isEmpty());
        total = nec.newmin;
        ASSERT_GT(total, 0);
        typeKey(e(d, "edtcategory"), nec.grade.trimmed());
        // If the search did not land on the published grade, it is not among ABC's grades yet and
        // is taken on here, with a description by which the last query can find it.
        if (e(d, "edtcategory")->text() != nec.grade.trimmed()) {
            w<QPushButton>(d, "btntakeon")->click();
            typeKey(e(d, "edtgrade"), nec.grade.trimmed());
            type(e(d, "edtdesc"), QStringLiteral("Published"));
        }
        // Only the US$ part is rounded. The other part is the total less that rounded figure, not
        // a separately rounded 60 per cent, so the two add up to the minimum again with no cent
        // lost or gained.
        const double usd = double(qv::b10cents((long double)total * 40 / 100));
        const QString mask = QStringLiteral("#,###,###,##0.##");
        EXPECT_TRUE(w<QComboBox>(d, "cmbuseusdpcent")->isVisibleTo(d));
        EXPECT_EQ(e(d, "edtinhouseusd")->text(), qv::formatFloat(usd, mask));
        EXPECT_EQ(e(d, "edtinhousezwg")->text(), qv::formatFloat(total - usd, mask));
        EXPECT_EQ(e(d, "edtinhouseminimum")->text(), qv::formatFloat(total, mask));
        // Out of range is refused and the split stays.
        type(e(d, "edtpcentusd"), QStringLiteral("101"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("%age cannot be < 0 or > 100 - Please reenter the correct figure"));
        EXPECT_EQ(e(d, "edtinhouseusd")->text(), qv::formatFloat(usd, mask));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    // The row stores the two parts, the US$ part in g1usdportion and the remainder in g1ourmin.
    // The refused 101 must have left no trace: both figures still follow from 40 per cent.
    EXPECT_EQ(rows("select g1usdportion, g1ourmin from qvgrade where g1comp = 'ABC' and g1desc = 'Published'"),
              QStringLiteral("%1|%2").arg(double(qv::b10cents((long double)total * 0.4))).arg(total - double(qv::b10cents((long double)total * 0.4))));
}

TEST_F(Grades, ANewGradeStartsCleanWhateverTheGradeShownBefore)
{
    // G1 gets values that differ from a new grade's in five columns. If the screen carried its
    // fields over when a grade is taken on, the 5, 6, 7, 8 or Y would turn up in N1.
    sql(QStringLiteral("update qvgrade set g1nece = 5, g1gcolaamt = 6, g1mining = 7, g1ourmin = 8, g1exclude = 'Y' "
                       "where g1comp = 'ABC' and g1grade = '    G1'"));
    openItem("setgrade", "qvgrade", [&](QDialog* d) {
        typeKey(e(d, "edtcategory"), QStringLiteral("G1"));
        w<QPushButton>(d, "btntakeon")->click();
        typeKey(e(d, "edtgrade"), QStringLiteral("N1"));
        type(e(d, "edtdesc"), QStringLiteral("New"));
        type(e(d, "edtminwage"), QStringLiteral("100"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    // Only the 100 was typed. The other amounts must be 0 and both switches N, although G1 with
    // its Y was on the screen just before.
    EXPECT_EQ(rows("select g1newmin, g1nece, g1gcolaamt, g1usdportion, g1rtgsportion, g1mining, g1ourmin, g1hortmin, "
                   "g1bonusrate, g1exclude, g1minflag from qvgrade where g1comp = 'ABC' and g1grade = '    N1'"),
              QStringLiteral("100|0|0|0|0|0|0|0|0|N|N"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
}

TEST_F(Grades, AGradeInUseIsNotDeleted)
{
    // The cases build on each other in one database: the first puts an employee on G1, the second
    // moves that same employee to XYZ and so frees the grade in ABC. Their order cannot be
    // changed.
    struct Case {
        const char* use;        // the employee row naming G1
        const char* message;    // "" deleted
    } cases[] = {
        {"insert into qvmaster (m1comp, m1number, m1grade) values ('ABC', '    1', '    G1')",
         "Cannot Delete Grade G1: it is used by 1 employee"},
        {"update qvmaster set m1comp = 'XYZ'", ""},
    };
    for (const Case& k : cases) {
        sql(QString::fromLatin1(k.use));
        // Emptied for each case, so that the last message cannot be one left by the case before.
        dialogs->clear();
        openItem("setgrade", "qvgrade", [&](QDialog* d) {
            typeKey(e(d, "edtcategory"), QStringLiteral("G1"));
            // A Yes stands ready in both cases. In the first the grade must survive even so,
            // because the use by an employee rules out the delete whatever the answer.
            dialogs->answer(Answer::Yes);
            press(e(d, "edtdesc"), Qt::Key_F6);
            if (*k.message) {
                EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message));
            } else {
                EXPECT_TRUE(dialogs->saw(QStringLiteral("Confirm you would like to Delete Grade G1 Clerk")));
            }
        });
        EXPECT_EQ(count(QStringLiteral("select count(*) from qvgrade where g1comp = 'ABC' and g1grade = '    G1'")),
                  *k.message ? 1 : 0)
            << k.use;
    }
    // XYZ has a grade G1 too, and by now the employee naming G1 belongs to XYZ. ABC's delete must
    // not reach that row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvgrade where g1comp = 'XYZ'")), 1);
}

TEST_F(Grades, ARefusedNewCodeThenSaveAndDeleteChangeNoRow)
{
    const QString before = grades();
    openItem("setgrade", "qvgrade", [&](QDialog* d) {
        w<QPushButton>(d, "btntakeon")->click();
        // G2 exists already, so the new code is refused while the screen is still taking a grade
        // on. Typing on and pressing F9 or F6 must then act on no row: not on G2, whose code was
        // typed, and not on the grade shown before.
        typeKey(e(d, "edtgrade"), QStringLiteral("G2"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Record already exists"));
        type(e(d, "edtdesc"), QStringLiteral("Changed"));
        // Should either key ask a question, it gets a Yes, the answer that would do the most harm.
        // The table has to be the same even then.
        dialogs->answer(Answer::Yes);
        press(e(d, "edtdesc"), Qt::Key_F9);
        press(e(d, "edtdesc"), Qt::Key_F6);
    });
    EXPECT_EQ(grades(), before);
    EXPECT_EQ(flag87(), QStringLiteral("Y"));
}

TEST_F(Grades, TheSaveQuestionChecksAndTestsTheLock)
{
    const QString before = grades();
    openItem("setgrade", "qvgrade", [&](QDialog* d) {
        // An emptied description is refused on the question's path too.
        type(e(d, "edtdesc"), QString());
        dialogs->answer(Answer::Yes);
        // The signal is raised directly because no real mouse is at work offscreen. Row 1 is G2,
        // and leaving a changed grade brings up the save question. Its Yes must pass the same
        // checks as F9, so the empty description is refused.
        emit w<QTableWidget>(d, "dbggrade")->cellClicked(1, 0);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Please enter a Grade Description")));
        // Under a major run's lock the question's Yes writes nothing.
        sql(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
        type(e(d, "edtdesc"), QStringLiteral("Locked"));
        // Two answers in the order in which the questions come: Yes to saving, then No to
        // overriding the lock. The lock was set while the screen was already open, so it has to be
        // read at the moment of saving and not just on opening.
        dialogs->answer(Answer::Yes);
        dialogs->answer(Answer::No);
        emit w<QTableWidget>(d, "dbggrade")->cellClicked(1, 0);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)")));
    });
    EXPECT_EQ(grades(), before);
    EXPECT_EQ(flag87(), QStringLiteral("Y"));
}

TEST_F(Grades, TheSectorOtherIsStoredAsAllAndTheSettingsAreSavedAsShown)
{
    sql(QStringLiteral("update qvparam set p7sector = 'Com' where p7comp = 'ABC'"));
    // One F9 saves the grade and the company settings together. The sector code Com is shown by
    // its full name, and "Other" goes back to the table as All.
    openItem("setgrade", "qvgrade", [&](QDialog* d) {
        EXPECT_EQ(w<QComboBox>(d, "cmbsector")->currentText(), QStringLiteral("Commercial"));
        w<QComboBox>(d, "cmbsector")->setCurrentText(QStringLiteral("Other"));
        w<QDateEdit>(d, "dtppaydate")->setDate(QDate(2025, 3, 28));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    EXPECT_EQ(text(QStringLiteral("select p7sector from qvparam where p7comp = 'ABC'")), QStringLiteral("All"));
    // The pay date is kept as day/month/year text in two places, the company row and the calendar
    // row of the period. Both must follow, or the two would disagree about the same pay day.
    EXPECT_EQ(text(QStringLiteral("select c2paydate from qvcompany where c2comp = 'ABC'")), QStringLiteral("28/03/2025"));
    EXPECT_EQ(text(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC'")), QStringLiteral("28/03/2025"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
}

TEST_F(Grades, TheNavigatorWalksThisCompanysGradesInTheBasisShownAndInsertTakesOneOn)
{
    openItem("setgrade", "qvgrade", [&](QDialog* d) {
        // Each step starts from where the one before it ended, so the order counts. Next on the
        // last grade and Prior on the first stay where they are: G2 stays G2 and G1 stays G1.
        struct Step {
            const char* button;
            const char* grade;
        } steps[] = {{"DBNav1Last", "G2"}, {"DBNav1Next", "G2"}, {"DBNav1Prior", "G1"}, {"DBNav1Prior", "G1"},
                     {"DBNav1Next", "G2"}, {"DBNav1First", "G1"}};
        for (const Step& k : steps) {
            w<QPushButton>(d, k.button)->click();
            EXPECT_EQ(e(d, "edtcategory")->text(), QString::fromLatin1(k.grade)) << k.button;
            EXPECT_NE(e(d, "edtdesc")->text(), QStringLiteral("Other")) << k.button;   // never the other company's
        }
        // Switched to Rate and not saved: the grade the navigator reaches is converted too.
        w<QComboBox>(d, "cmbminsw")->setCurrentText(QStringLiteral("Rate"));
        // The switched basis counts as a change, so moving on brings up the save question. After
        // No the stored amounts are still salaries, and G2 is shown as 1 / 195 = 0.0051.
        dialogs->answer(Answer::No);
        w<QPushButton>(d, "DBNav1Next")->click();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Do you want to save the changes you made? ")));
        EXPECT_EQ(e(d, "edtcategory")->text(), QStringLiteral("G2"));
        EXPECT_EQ(e(d, "edtminwage")->text(), QStringLiteral("0.0051"));   // 1 / 195
        // Insert does what the take-on button does: it opens the box for a new code. The code is
        // then filled up like any other, and N5 is stored with four blanks in front.
        w<QPushButton>(d, "DBNav1Insert")->click();
        EXPECT_TRUE(e(d, "edtgrade")->isVisibleTo(d));
        typeKey(e(d, "edtgrade"), QStringLiteral("N5"));
        type(e(d, "edtdesc"), QStringLiteral("Navigated"));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvgrade where g1comp = 'ABC' and g1grade = '    N5'")), 1);
}

TEST_F(Grades, ADoubleClickStepsTheSectorAndTogglesTheBasis)
{
    // The pairs follow the sector list, with "Other" leading back to the first entry. Each case
    // sets its own starting sector, so they do not depend on one another. The step from Mining is
    // tested at the end, through the code that is stored.
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {{"Agriculture", "Agro"},   {"Agro", "Engineering"}, {"Engineering", "Commercial"},
                 {"Commercial", "Construction"}, {"Tourism", "Transport"}, {"Transport", "Other"},
                 {"Other", "Agriculture"}};
    openItem("setgrade", "qvgrade", [&](QDialog* d) {
        auto* sector = w<QComboBox>(d, "cmbsector");
        for (const Case& k : cases) {
            sector->setCurrentText(QString::fromLatin1(k.from));
            doubleClickOn(sector);
            EXPECT_EQ(sector->currentText(), QString::fromLatin1(k.to)) << k.from;
        }
        auto* basis = w<QComboBox>(d, "cmbminsw");
        typeKey(e(d, "edtcategory"), QStringLiteral("G1"));
        doubleClickOn(basis);
        EXPECT_EQ(basis->currentText(), QStringLiteral("Rate"));
        EXPECT_EQ(e(d, "edtminwage")->text(), QStringLiteral("0.0128"));   // 2.5 / 195
        // The way back must give 2.5 exactly. Multiplying the displayed figure would give 0.0128 x
        // 195 = 2.496, so the rounded text cannot be the source of the conversion.
        doubleClickOn(basis);
        EXPECT_EQ(basis->currentText(), QStringLiteral("Salary"));
        EXPECT_EQ(e(d, "edtminwage")->text(), QStringLiteral("2.5"));
        // What these two boxes start with depends on the settings, so the expected value is taken
        // from the box itself. The second double-click puts it back, which keeps the save at the
        // end free of a change to them.
        for (const char* box : {"cmbusesetwage", "cmbforexearner"}) {
            auto* yesNo = w<QComboBox>(d, box);
            const QString before = yesNo->currentText();
            doubleClickOn(yesNo);
            EXPECT_EQ(yesNo->currentText(), before == QStringLiteral("Yes") ? QStringLiteral("No") : QStringLiteral("Yes")) << box;
            doubleClickOn(yesNo);
            EXPECT_EQ(yesNo->currentText(), before) << box;
        }
        // The stepped sector is the one saved.
        sector->setCurrentText(QStringLiteral("Mining"));
        doubleClickOn(sector);
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    // The step from Mining is proved by the stored code, Mot. The basis was toggled twice and must
    // be saved as the S it began with.
    EXPECT_EQ(text(QStringLiteral("select p7sector from qvparam where p7comp = 'ABC'")), QStringLiteral("Mot"));
    EXPECT_EQ(text(QStringLiteral("select p7flag97 from qvparam where p7comp = 'ABC'")), QStringLiteral("S"));
}

// ---- councils ----

class Councils : public RefTables {
protected:
    // Two councils, one by percentage (P) and one with a fixed company amount of 12 (C). The
    // council table has no company column, so both are shared by ABC and XYZ; that is why the
    // delete tests look at use by any company.
    void SetUp() override
    {
        RefTables::SetUp();
        // GEN is the company's council; its currency flag is empty; its hidden values are set.
        sql(QStringLiteral("insert into qvnec (n2nec, n2name, n2fflag, n2fixedamt, n2epcent, n2cpcent, n2maxnec, n2minnec, "
                           "n2minnssa, n2colanec, n2colaunion, n2usenecrates, n2useminwage, n2unionpcent, n2cola, n2nstflag) "
                           "values ('GEN', 'General', 'P', 0, 1.5, 1.5, 40, 5, 6, 7, 8, 'N', 'G', 2.5, 'N', '')"));
        sql(QStringLiteral("insert into qvnec (n2nec, n2name, n2fflag, n2fixedamt, n2cola, n2nstflag) "
                           "values ('MIN', 'Mining', 'C', 12, 'N', 'Y')"));
        sql(QStringLiteral("insert into qvquest (q1comp, q1seq) values ('XYZ', '0')"));
    }
    // The shared table as one string, with the padding of the three-character code kept in
    // brackets. It includes columns that a screen may hide, such as n2minnssa and n2colaunion, so
    // a save that blanks them is noticed.
    QString councils()
    {
        return rows("select '[' || n2nec || ']', trim(n2name), n2fflag, n2fixedamt, n2epcent, n2cpcent, n2maxnec, n2minnec, "
                    "n2minnssa, n2colanec, n2colaunion, n2usenecrates, n2useminwage, n2unionpcent, n2nstflag from qvnec order by 1");
    }
    // As with the grades, N is expected after a save and Y when nothing was written. It is ABC's
    // flag, even though the councils belong to no single company.
    QString flag87() { return text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")); }
};

TEST_F(Councils, CodesLoseTheirBlanksAndNeedThreeCharacters)
{
    openItem("setnec", "qvnec", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtthisnec")->text(), QStringLiteral("GEN"));
        w<QPushButton>(d, "btnnew")->click();
        // Two characters are too few and the box stays open. "A B" has three and passes, but loses
        // its blank and is stored as "AB " in the three-character column. The check on the length
        // thus comes before the blank is taken out.
        typeKey(e(d, "edtnec"), QStringLiteral("AB"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Please Enter 3 Characters"));
        EXPECT_TRUE(e(d, "edtnec")->isVisibleTo(d));
        typeKey(e(d, "edtnec"), QStringLiteral("A B"));
        EXPECT_FALSE(e(d, "edtnec")->isVisibleTo(d));
        type(e(d, "edtname"), QStringLiteral("Abattoirs"));
        press(e(d, "edtname"), Qt::Key_F9);
        // Going to GEN first makes sure that the name has to change when AB is looked up. Here two
        // characters are enough, since this box searches for a council and does not make one.
        typeKey(e(d, "edtthisnec"), QStringLiteral("GEN"));
        typeKey(e(d, "edtthisnec"), QStringLiteral("AB"));
        EXPECT_EQ(e(d, "edtname")->text(), QStringLiteral("Abattoirs"));
    });
    // Besides the code this fixes what a new council starts with: kind P, a fixed amount of 0 and
    // an employee percentage of 1.
    EXPECT_TRUE(councils().contains(QStringLiteral("[AB ]|Abattoirs|P|0|1|"))) << councils().toStdString();
    EXPECT_EQ(flag87(), QStringLiteral("N"));
}

TEST_F(Councils, ASaveKeepsTheValuesTheScreenHasNoControlFor)
{
    // With Y the box for NEC rates is hidden. The screen must then write back what it read,
    // because there is no visible box from which the value could be taken.
    ctx().q1flag73 = QStringLiteral("Y");   // the NEC-rates box is hidden
    openItem("setnec", "qvnec", [&](QDialog* d) {
        EXPECT_FALSE(w<QComboBox>(d, "cmbusenecmin")->isVisibleTo(d));
        EXPECT_FALSE(w<QComboBox>(d, "cmbnstflag")->isVisibleTo(d));   // one council in use at most
        type(e(d, "edtname"), QStringLiteral("General Council"));
        press(e(d, "edtname"), Qt::Key_F9);
    });
    // Only the name was typed. Of the other values just the currency flag changes, from empty to
    // N; the hidden 6, 7, 8 and G come back as stored. MIN was not shown and keeps its empty
    // columns.
    EXPECT_EQ(councils(), QStringLiteral("[GEN]|General Council|P|0|1.5|1.5|40|5|6|7|8|N|G|2.5|N;"
                                         "[MIN]|Mining|C|12|0|0|0|0|0|0|0|||0|Y"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
}

TEST_F(Councils, AnAmountThatIsNotANumberIsNotStoredAndFixedKindsStoreNoCompanyAmountByGrade)
{
    openItem("setnec", "qvnec", [&](QDialog* d) {
        // Text that is no number is thrown away and the stored 40 returns, shown with two
        // decimals. The F9 after it must therefore write 40 again, neither 4.5 nor 0.
        type(e(d, "edtmaxnec"), QStringLiteral("4.5.6"));
        EXPECT_EQ(e(d, "edtmaxnec")->text(), QStringLiteral("40.00"));
        press(e(d, "edtname"), Qt::Key_F9);
        typeKey(e(d, "edtthisnec"), QStringLiteral("MIN"));
        EXPECT_TRUE(e(d, "edtamt")->isVisibleTo(d));
        // MIN holds a company amount of 12. When the amounts go by grade the box for it is hidden,
        // and the save has to store 0; otherwise the 12 would live on unseen in a kind that has no
        // company amount.
        w<QComboBox>(d, "cmbfixed")->setCurrentText(QStringLiteral("Fixed Amt by Grade"));
        EXPECT_FALSE(e(d, "edtamt")->isVisibleTo(d));
        type(e(d, "edtname"), QStringLiteral("Mines"));
        press(e(d, "edtname"), Qt::Key_F9);
    });
    const QString all = councils();
    EXPECT_TRUE(all.contains(QStringLiteral("[GEN]|General|P|0|1.5|1.5|40|"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("[MIN]|Mines|Y|0|"))) << all.toStdString();
}

TEST_F(Councils, ARefusedCodeThenSaveAndDeleteChangeNoCouncil)
{
    const QString before = councils();
    openItem("setnec", "qvnec", [&](QDialog* d) {
        w<QPushButton>(d, "btnnew")->click();
        // MIN is taken already. After the refusal neither MIN nor GEN, shown before it, may be
        // changed by F9 or removed by F6, even with a Yes waiting.
        typeKey(e(d, "edtnec"), QStringLiteral("MIN"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Record already exists"));
        type(e(d, "edtname"), QStringLiteral("Overwritten"));
        dialogs->answer(Answer::Yes);
        press(e(d, "edtname"), Qt::Key_F9);
        press(e(d, "edtname"), Qt::Key_F6);
    });
    EXPECT_EQ(councils(), before);
    EXPECT_EQ(flag87(), QStringLiteral("Y"));
}

TEST_F(Councils, ACouncilInUseIsNotDeletedByAnyCompany)
{
    // The cases run in this order on one database. GEN is held by ABC's own company row. MIN is
    // first held by an employee of XYZ, which counts although ABC is the company at work, and the
    // third case moves that employee to GEN so that MIN is free.
    struct Case {
        const char* code;
        const char* use;        // "" none
        const char* message;    // "" deleted
    } cases[] = {
        {"GEN", "", "Cannot Delete NEC GEN: it is used by 1 company"},
        {"MIN", "insert into qvmaster (m1comp, m1number, m1nec) values ('XYZ', '    1', 'MIN')",
         "Cannot Delete NEC MIN: it is used by 1 employee"},
        {"MIN", "update qvmaster set m1nec = 'GEN'", ""},
    };
    for (const Case& k : cases) {
        if (*k.use) sql(QString::fromLatin1(k.use));
        dialogs->clear();
        openItem("setnec", "qvnec", [&](QDialog* d) {
            typeKey(e(d, "edtthisnec"), QString::fromLatin1(k.code));
            dialogs->answer(Answer::Yes);
            press(e(d, "edtname"), Qt::Key_F6);
            if (*k.message) {
                EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message));
            } else {
                EXPECT_TRUE(dialogs->saw(QStringLiteral("Confirm you would like to Delete NEC MIN Mining")));
            }
        });
        // The bound code is the one of the case: one row must remain where a message was expected,
        // and none where the delete went through.
        EXPECT_EQ(count(QStringLiteral("select count(*) from qvnec where n2nec = ?"), {QString::fromLatin1(k.code)}),
                  *k.message ? 1 : 0)
            << k.code << " " << k.use;
    }
}

TEST_F(Councils, APayPointNamingACouncilKeepsIt)
{
    // A pay point can name a council as well, with no employee in it. Deleting MIN would leave the
    // pay point with a code that is not on file.
    sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1nec) values ('ABC', '  1', 'Point', 'MIN')"));
    openItem("setnec", "qvnec", [&](QDialog* d) {
        typeKey(e(d, "edtthisnec"), QStringLiteral("MIN"));
        dialogs->answer(Answer::Yes);
        press(e(d, "edtname"), Qt::Key_F6);
        EXPECT_EQ(dialogs->last(), QStringLiteral("Cannot Delete NEC MIN: it is used by 1 pay point"));
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvnec")), 2);
}

TEST_F(Councils, DeletingTheLastCouncilClosesTheScreen)
{
    // MIN is left as the single council, and no company row names a council any more, so nothing
    // stands in the way of the delete.
    sql(QStringLiteral("delete from qvnec where n2nec = 'GEN'"));
    sql(QStringLiteral("update qvcompany set c2nec = null"));
    bool open_ = true;
    openItem("setnec", "qvnec", [&](QDialog* d) {
        dialogs->answer(Answer::Yes);
        press(e(d, "edtname"), Qt::Key_F6);
        // Asked inside the driver straight after the key: with no council left to show, the screen
        // has to close by itself and not wait for another key.
        open_ = d->isVisible();
    });
    EXPECT_FALSE(open_);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvnec")), 0);
}

TEST_F(Councils, ADoubleClickStepsTheKindAndTheCurrencyAndTogglesTheSwitches)
{
    ctx().p7flag122 = QStringLiteral("C");   // US$, ZWG and Both offered
    openItem("setnec", "qvnec", [&](QDialog* d) {
        auto* kind = w<QComboBox>(d, "cmbfixed");
        struct Step {
            const char* kind;
            // Whether the box for the company amount is visible after the step. Only "Fixed Amt by
            // Company" uses it; the other two kinds hide it.
            bool amountShown;
        } kinds[] = {{"Fixed Amt by Grade", false}, {"Fixed Amt by Company", true}, {"Percentage", false}};
        // GEN starts as Percentage, so three double-clicks go once round the list and end where
        // they began. That is why the row saved below still has the kind P.
        for (const Step& k : kinds) {
            doubleClickOn(kind);
            EXPECT_EQ(kind->currentText(), QString::fromLatin1(k.kind));
            EXPECT_EQ(e(d, "edtamt")->isVisibleTo(d), k.amountShown) << k.kind;
        }
        auto* currency = w<QComboBox>(d, "cmbnstflag");
        EXPECT_EQ(currency->currentText(), QStringLiteral("ZWG"));
        // GEN's empty currency flag is shown as ZWG. The five steps go past the end of the
        // three-entry list and stop at US$, which the save stores as Y.
        for (const char* to : {"Both", "US$", "ZWG", "Both", "US$"}) {
            doubleClickOn(currency);
            EXPECT_EQ(currency->currentText(), QString::fromLatin1(to));
        }
        EXPECT_TRUE(e(d, "edtpercent")->isVisibleTo(d));
        // Yes here hides the percentage box and is left standing; it is the Y in the second column
        // of the row checked at the end.
        doubleClickOn(w<QComboBox>(d, "cmbcompnec"));
        EXPECT_EQ(w<QComboBox>(d, "cmbcompnec")->currentText(), QStringLiteral("Yes"));
        EXPECT_FALSE(e(d, "edtpercent")->isVisibleTo(d));
        for (const char* box : {"cmbnssa", "cmbhardship"}) {
            doubleClickOn(w<QComboBox>(d, box));
            EXPECT_EQ(w<QComboBox>(d, box)->currentText(), QStringLiteral("Yes")) << box;
            doubleClickOn(w<QComboBox>(d, box));
            EXPECT_EQ(w<QComboBox>(d, box)->currentText(), QStringLiteral("No")) << box;
        }
        // COLA on brings up its allowance box and marks the screen as changed. The second
        // double-click, before the save, turns it off again, so N is stored.
        doubleClickOn(w<QComboBox>(d, "cmbcola"));
        EXPECT_TRUE(e(d, "edtcolallow")->isVisibleTo(d));
        EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
        doubleClickOn(w<QComboBox>(d, "cmbcola"));
        press(e(d, "edtname"), Qt::Key_F9);
    });
    EXPECT_EQ(rows("select n2fflag, n2allcompany, n2dedsal, n2hardship, n2cola, n2nstflag from qvnec where n2nec = 'GEN'"),
              QStringLiteral("P|Y|N|N|N|Y"));
}

TEST_F(Councils, TheKindBoxShowsItsNoteWhileItHasTheFocus)
{
    openItem("setnec", "qvnec", [&](QDialog* d) {
        auto* note = w<QLabel>(d, "Memo1");
        EXPECT_FALSE(note->isVisibleTo(d));
        // The focus events are sent by the helpers, because an offscreen window may never get the
        // real focus. The note has to come with the one event and go with the other.
        focusIn(w<QComboBox>(d, "cmbfixed"));
        EXPECT_TRUE(note->isVisibleTo(d));
        EXPECT_EQ(note->text(), QStringLiteral("NEC can be a percentage of \nSalary or a fixed amount\nby Grade or for the Company"));
        focusOut(w<QComboBox>(d, "cmbfixed"));
        EXPECT_FALSE(note->isVisibleTo(d));
    });
}

TEST_F(Councils, TheScreenOpensOnTheCompanysCouncilElseTheFirstInUseElseADefaultOne)
{
    // The company's council is not on file: the first council its current employees are in.
    sql(QStringLiteral("update qvcompany set c2nec = 'ZZZ' where c2comp = 'ABC'"));
    // The code ZZZ is put in the row and in the context alike, so GEN cannot be reached through
    // either. The employee added next is the only one placed in a council, hence MIN.
    ctx().c2nec = QStringLiteral("ZZZ");
    sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1nec, m1current, m1salary) values ('ABC', '    1', 'MIN', 'Y', 100)"));
    openItem("setnec", "qvnec", [&](QDialog* d) { EXPECT_EQ(e(d, "edtthisnec")->text(), QStringLiteral("MIN")); });
    // No council at all: the default council is made and becomes the company's.
    sql(QStringLiteral("delete from qvnec"));
    openItem("setnec", "qvnec", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtthisnec")->text(), QStringLiteral("Com"));
        EXPECT_EQ(e(d, "edtname")->text(), QStringLiteral("Commercial"));
    });
    // Opening the screen is enough to write here: with the table empty it makes one council and
    // enters it on ABC's company row. XYZ's row is checked as well, since the default is meant for
    // the open company alone.
    EXPECT_EQ(rows("select n2nec, n2name, n2fflag from qvnec"), QStringLiteral("Com|Commercial|P"));
    EXPECT_EQ(text(QStringLiteral("select c2nec from qvcompany where c2comp = 'ABC'")), QStringLiteral("Com"));
    EXPECT_EQ(text(QStringLiteral("select c2nec from qvcompany where c2comp = 'XYZ'")), QString());
}

// ---- locations ----

TEST_F(RefTables, ANewLocationLeftEmptyReturnsOrAsksToAbandon)
{
    // Set inside the driver while the dialog can still be asked. Starting with true, it fails the
    // check below if the driver never gets that far.
    bool stillOpen = true;
    openItem("FingerprintLocations1", "qvlocation", [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Fingerprint Locations"));   // named as the menu item
        // No location: a new one at once; leaving it empty asks, No stays, Yes closes.
        EXPECT_TRUE(e(d, "edtplace")->isVisibleTo(d));
        // One answer for each attempt to leave the box empty. No must leave the box for the new
        // code open, and Yes must close the screen, as there is no location to go back to.
        dialogs->answer(Answer::No);
        typeKey(e(d, "edtplace"), QString());
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Do you want to abandon this? ")));
        EXPECT_TRUE(e(d, "edtplace")->isVisibleTo(d));
        dialogs->answer(Answer::Yes);
        typeKey(e(d, "edtplace"), QString());
        stillOpen = d->isVisible();
    });
    EXPECT_FALSE(stillOpen);
    // With a location shown before, an empty new code goes back to it without a question.
    sql(QStringLiteral("insert into qvlocation (l7comp, l7place, l7desc) values ('ABC', '  7', 'Gate')"));
    // The earlier question would otherwise still be the last message, and the final check that
    // nothing was asked could not succeed.
    dialogs->clear();
    openItem("FingerprintLocations1", "qvlocation", [&](QDialog* d) {
        w<QPushButton>(d, "btnnew")->click();
        typeKey(e(d, "edtplace"), QString());
        EXPECT_FALSE(e(d, "edtplace")->isVisibleTo(d));
        // The stored code "  7" is shown without its blanks. Code and description both come back,
        // so it is the former location that returns and not an empty screen.
        EXPECT_EQ(e(d, "edtlocation")->text(), QStringLiteral("7"));
        EXPECT_EQ(e(d, "edtplacedesc")->text(), QStringLiteral("Gate"));
        stillOpen = d->isVisible();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dialogs->last(), QString());
}

TEST_F(RefTables, ALocationWithoutTimesOrMarginIsSavedWithEmptyTimesAndMarginZero)
{
    sql(QStringLiteral("insert into qvlocation (l7comp, l7place, l7desc) values ('ABC', '  7', 'Gate')"));
    openItem("FingerprintLocations1", "qvlocation", [&](QDialog* d) {
        // The row was inserted without times, so its columns are null. They have to appear as
        // empty boxes, not as a time such as midnight that a save would then store.
        EXPECT_EQ(e(d, "dtpclockin")->text(), QString());
        EXPECT_EQ(e(d, "dtpclockout")->text(), QString());
        type(e(d, "edtplacedesc"), QStringLiteral("Main Gate"));
        press(e(d, "edtplacedesc"), Qt::Key_F9);
    });
    // coalesce would turn a null into "-". The three bars in a row therefore mean that both times
    // were saved as empty text, and the 0 at the end is the margin.
    EXPECT_EQ(rows("select trim(l7desc), coalesce(l7clockin, '-'), coalesce(l7clockout, '-'), l7margin from qvlocation"),
              QStringLiteral("Main Gate|||0"));
}

// ---- categories ----

class Categories : public RefTables {
protected:
    // Round figures to work from: of G1's minimum of 260, 100 is in US$, which leaves 160. The
    // month has 26 days and the rate is 25. G2 has no US$ portion, so its daily minimum in US$ is
    // 0. XYZ has a category of its own that ABC must never show.
    void SetUp() override
    {
        RefTables::SetUp();
        Context& c = ctx();
        c.p7flag119 = QStringLiteral("Y");
        c.c2normaltime = 26;
        c.c3crossrate = 25;
        sql(QStringLiteral("insert into qvgrade (g1comp, g1grade, g1desc, g1newmin, g1usdportion) values ('ABC', '    G1', 'Clerk', 260, 100)"));
        sql(QStringLiteral("insert into qvgrade (g1comp, g1grade, g1desc, g1newmin, g1usdportion) values ('ABC', '    G2', 'Driver', 520, 0)"));
        // The suffix of the column is not a count of days in order: c11day0 is the rate with no
        // absence, c11day6 the one for one day absent and c11day1 the one for two.
        sql(QStringLiteral("insert into qvcat (c11comp, c11grade, c11cat, c11desc, c11day0, c11day6, c11day1) "
                           "values ('ABC', '    G1', 'A', 'First', 12, 11, 10)"));
        sql(QStringLiteral("insert into qvcat (c11comp, c11grade, c11cat, c11desc) values ('XYZ', '    G1', 'B', 'Other')"));
    }
    // The day columns are read as 0, 6, 1, 2, which is the order of none, one, two and three days
    // absent. Both companies are included.
    QString cats()
    {
        return rows("select c11comp, '[' || c11grade || ']', c11cat, c11desc, c11day0, c11day6, c11day1, c11day2 "
                    "from qvcat order by 1, 2, 3");
    }
};

TEST_F(Categories, TheRatesAreWorkedOutAgainstTheGradesMinimumInEveryCell)
{
    // The market rate is needed for the first two checks only: (260 - 100) x 30 = 4,800, and 4800
    // / 26 = 184.62.
    ctx().q1greyrate = 30;
    openItem("Categories1", "qvcat", [&](QDialog* d) {
        // The minimum at the market rate is worked out, never shown.
        EXPECT_EQ(e(d, "edtmarket0")->text(), QStringLiteral("4,800"));   // 160 x 30
        EXPECT_EQ(e(d, "edtday3")->text(), QStringLiteral("184.62"));     // 4800 / 26
        EXPECT_FALSE(e(d, "edtmarket0")->isVisibleTo(d));
        EXPECT_FALSE(e(d, "edtday3")->isVisibleTo(d));
        EXPECT_EQ(e(d, "edtgrade")->text(), QStringLiteral("G1"));
        EXPECT_EQ(e(d, "edtcat")->text(), QStringLiteral("A"));
        EXPECT_EQ(w<QTableWidget>(d, "dbgcat")->rowCount(), 1);   // this company's categories only
        // By the day: 100 / 26 = 3.85, 160 / 26 = 6.15 and 160 x 25 / 26 = 153.85. By the month a
        // rate is multiplied by the days left: 12 x 26 = 312, 11 x 25 = 275, 10 x 24 = 240. The
        // daily figure is rounded before it is multiplied: 6.15 x 24 = 147.6 and 153.85 x 24 =
        // 3,692.4, where the unrounded values would give 147.69 and 3,692.31.
        struct Cell {
            const char* name;
            const char* shown;
        } cells[] = {{"edtminwage", "100"}, {"edtday0", "3.85"},  {"edtzwl0", "160"},     {"edtday1", "6.15"},
                     {"edtbank0", "4,000"}, {"edtday2", "153.85"}, {"edtamt1", "10"},      {"edtav1", "6.15"},
                     {"edtabs1", "240"},    {"edtmav1", "147.6"},  {"edtrtgs1", "3,692.4"}, {"edtamt6", "11"},
                     {"edtabs6", "275"},    {"edtamt0", "12"},     {"edtabs0", "312"}};
        for (const Cell& c : cells) EXPECT_EQ(e(d, c.name)->text(), QString::fromLatin1(c.shown)) << c.name;
    });
}

TEST_F(Categories, ARateBelowTheDailyMinimumIsRefusedAndTheOneDayRateIsStoredInDaySix)
{
    openItem("Categories1", "qvcat", [&](QDialog* d) {
        // The limit is the rounded daily minimum in US$, 100 / 26 = 3.85. A rate of 3.84 is
        // refused and the former 11 returns; 3.85, equal to the limit, is taken. Text that is no
        // number becomes 0.
        type(e(d, "edtamt6"), QStringLiteral("3.84"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Basic Should always be greater than the Minimum Wage"));
        EXPECT_EQ(e(d, "edtamt6")->text(), QStringLiteral("11"));
        type(e(d, "edtamt6"), QStringLiteral("3.85"));
        EXPECT_EQ(e(d, "edtamt6")->text(), QStringLiteral("3.85"));
        type(e(d, "edtamt2"), QStringLiteral("abc"));
        EXPECT_EQ(e(d, "edtamt2")->text(), QStringLiteral("0"));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    // The 3.85 typed in the second row stands in c11day6, between c11day0 and c11day1 in this
    // list. The other rates and XYZ's category are as they were.
    EXPECT_EQ(cats(), QStringLiteral("ABC|[    G1]|A|First|12|3.85|10|0;XYZ|[    G1]|B|Other|0|0|0|0"));
}

TEST_F(Categories, NewCategoriesBelongToTheChosenGradeAndALetterInAnyCaseIsOneCategory)
{
    openItem("Categories1", "qvcat", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtdesc")->maxLength(), 20);
        w<QPushButton>(d, "btnnew")->click();
        // G1 has an "A", and the small letter counts as the same category. The test is made within
        // the grade: after the click on G2 the same "a" is accepted, and it is stored as typed.
        typeKey(e(d, "edtnewcat"), QStringLiteral("a"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Category a already exists"));
        emit w<QTableWidget>(d, "dbggrade")->cellClicked(1, 0);
        EXPECT_EQ(e(d, "edtgdesc")->text(), QStringLiteral("Driver"));
        typeKey(e(d, "edtnewcat"), QStringLiteral("a"));
        EXPECT_FALSE(e(d, "edtnewcat")->isVisibleTo(d));
        // Without a description the save is refused and the new category stays on the screen, so
        // it can be completed and saved by the second F9. The 20 passes because G2's minimum in
        // US$ is 0.
        press(e(d, "edtdesc"), Qt::Key_F9);
        EXPECT_EQ(dialogs->last(), QStringLiteral("Please enter a Category Description"));
        type(e(d, "edtdesc"), QStringLiteral("Drivers a"));
        type(e(d, "edtamt0"), QStringLiteral("20"));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    EXPECT_EQ(cats(), QStringLiteral("ABC|[    G1]|A|First|12|11|10|0;ABC|[    G2]|a|Drivers a|20|0|0|0;XYZ|[    G1]|B|Other|0|0|0|0"));
}

TEST_F(Categories, OnlyTheRowsTheCompanyCountsAreShown)
{
    // The fixture's Y is replaced by 2. With it the rows for four and five days absent disappear
    // while the row for six stays, so the visible rows are not simply the first few.
    ctx().p7flag119 = QStringLiteral("2");
    openItem("Categories1", "qvcat", [&](QDialog* d) {
        EXPECT_TRUE(e(d, "edtamt2")->isVisibleTo(d));    // 3 days absent
        EXPECT_FALSE(e(d, "edtamt3")->isVisibleTo(d));   // 4 days absent
        EXPECT_FALSE(e(d, "edtamt4")->isVisibleTo(d));   // 5 days absent
        EXPECT_TRUE(e(d, "edtamt5")->isVisibleTo(d));    // 6 days absent
    });
}

TEST_F(Categories, ANormalTimeOfZeroGivesAMessageNeverADivision)
{
    // The daily minimum is the grade's minimum divided by the normal time. With 0 the worked-out
    // cell stays empty, but the rate of 12, which was entered and not derived, is still shown.
    ctx().c2normaltime = 0;
    openItem("Categories1", "qvcat", [&](QDialog* d) {
        EXPECT_TRUE(dialogs->saw(QStringLiteral("The company's normal time is 0: the category rates cannot be worked out per day")));
        EXPECT_EQ(e(d, "edtday0")->text(), QString());
        EXPECT_EQ(e(d, "edtamt0")->text(), QStringLiteral("12"));
    });
}

TEST_F(Categories, TheNavigatorWalksTheCategoriesOfEveryGradeOfThisCompany)
{
    // ABC now has a category under each grade. XYZ's new one sorts after them under the same grade
    // code, so a walk that ignored the company would go on to it from G2 B.
    sql(QStringLiteral("insert into qvcat (c11comp, c11grade, c11cat, c11desc, c11day0) values ('ABC', '    G2', 'B', 'Second', 30)"));
    sql(QStringLiteral("insert into qvcat (c11comp, c11grade, c11cat, c11desc) values ('XYZ', '    G2', 'C', 'Other')"));
    openItem("Categories1", "qvcat", [&](QDialog* d) {
        struct Step {
            const char* button;
            const char* grade;
            const char* cat;
            const char* desc;
        } steps[] = {{"DBNav1Next", "G2", "B", "Second"}, {"DBNav1Next", "G2", "B", "Second"},
                     {"DBNav1First", "G1", "A", "First"}, {"DBNav1Prior", "G1", "A", "First"},
                     {"DBNav1Last", "G2", "B", "Second"}, {"DBNav1Prior", "G1", "A", "First"}};
        for (const Step& k : steps) {
            w<QPushButton>(d, k.button)->click();
            EXPECT_EQ(e(d, "edtgrade")->text(), QString::fromLatin1(k.grade)) << k.button;
            EXPECT_EQ(e(d, "edtcat")->text(), QString::fromLatin1(k.cat)) << k.button;
            EXPECT_EQ(e(d, "edtdesc")->text(), QString::fromLatin1(k.desc)) << k.button;
        }
        // The grade reached is the one worked against: G2 has no US$ portion.
        w<QPushButton>(d, "DBNav1Last")->click();
        EXPECT_EQ(e(d, "edtgdesc")->text(), QStringLiteral("Driver"));
        EXPECT_EQ(e(d, "edtminwage")->text(), QStringLiteral("0"));
        EXPECT_EQ(e(d, "edtamt0")->text(), QStringLiteral("30"));
        // A changed rate asks before the navigator moves.
        type(e(d, "edtamt0"), QStringLiteral("31"));
        // Yes is lined up before the button, since the question comes while the move is being
        // handled. The 31 must be saved under G2 before G1 is shown; the query after the screen
        // has closed confirms it.
        dialogs->answer(Answer::Yes);
        w<QPushButton>(d, "DBNav1First")->click();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Do you want to save the changes you made? ")));
    });
    EXPECT_EQ(rows("select c11day0 from qvcat where c11comp = 'ABC' and c11grade = '    G2'"), QStringLiteral("31"));
}

TEST_F(Categories, ACategoryGivenToEmployeesIsNotDeleted)
{
    // Two cases in a fixed order: the employee inserted by the first is moved to XYZ by the
    // second. From then on nobody in ABC has the category, and the same keys delete it.
    struct Case {
        const char* use;
        const char* message;   // "" deleted
    } cases[] = {
        {"insert into qvmaster (m1comp, m1number, m1grade, m1cat) values ('ABC', '    1', '    G1', 'A')",
         "Cannot Delete Category G1 A: it is used by 1 employee"},
        {"update qvmaster set m1comp = 'XYZ'", ""},
    };
    for (const Case& k : cases) {
        sql(QString::fromLatin1(k.use));
        dialogs->clear();
        openItem("Categories1", "qvcat", [&](QDialog* d) {
            dialogs->answer(Answer::Yes);
            press(e(d, "edtdesc"), Qt::Key_F6);
            if (*k.message) {
                EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message));
            } else {
                EXPECT_TRUE(dialogs->saw(QStringLiteral("Confirm you would like to Delete Category G1 A")));
            }
        });
        EXPECT_EQ(count(QStringLiteral("select count(*) from qvcat where c11comp = 'ABC'")), *k.message ? 1 : 0) << k.use;
    }
    // XYZ's category is still there although ABC has just lost its last one.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvcat where c11comp = 'XYZ'")), 1);
}

// ---- uniform sizes ----

class Uniforms : public RefTables {
protected:
    void SetUp() override
    {
        RefTables::SetUp();
        // openForEmployee below creates the screen by its name instead of going through the menu,
        // so the names have to be registered before a test starts.
        qv::installEmployeeScreens();
        for (const char* n : {"    1", "    2"})
            employee("ABC", "  1", n, 0);
        // XYZ has a row for an employee number that ABC uses as well. It must come through each
        // save and delete of ABC unchanged.
        sql(QStringLiteral("insert into qvuniform (u1comp, u1number, u1shoes, u1qshoes) values ('XYZ', '    1', '9', 1)"));
    }
    // An employee with its pay-master row (`endYear` 0 while employed).
    void employee(const char* comp, const char* ppt, const char* number, int endYear)
    {
        const QString name = QStringLiteral("Worker ") + QString::fromLatin1(number).trimmed();
        // The employee is marked as current whatever endYear says. Someone who has left is told
        // only by the end year in the pay-master row below, so that row is what the list has to
        // look at.
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1current) values (?, ?, ?, ?, ?, 'Y')"),
            {QString::fromLatin1(comp), QString::fromLatin1(number), name, QStringLiteral("First ") + QString::fromLatin1(number).trimmed(),
             QString::fromLatin1(ppt)});
        sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5endyr, p5enddm, p5absent) values (?, ?, ?, ?, ?, 0, 'N')"),
            {QString::fromLatin1(comp), QString::fromLatin1(ppt), QString::fromLatin1(number), name, endYear});
    }
    // The grid as the user sees it, one "pay point|number|name" string for each row, so that order
    // and content are compared together.
    QStringList listed(QDialog* d)
    {
        QStringList out;
        auto* grid = w<QTableWidget>(d, "dbgpmaster");
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, 0)->text() + QLatin1Char('|') + grid->item(r, 1)->text() + QLatin1Char('|') + grid->item(r, 2)->text();
        return out;
    }
    // The screen opened as another employee screen opens it, for the one employee it remembers.
    void openForEmployee(const char* number, std::function<void(QDialog*)> body)
    {
        // These two values are what a calling screen leaves behind: the mark that it is the caller
        // and the employee it was showing. They have to be set before the screen is created and
        // run.
        ctx().calledfrom = QStringLiteral("T");
        ctx().m1number = QString::fromLatin1(number);
        // The driver must be in place before runModal, which does not return until the screen has
        // closed. It is cleared afterwards so that a screen opened later is not driven by it.
        drive = std::move(body);
        std::unique_ptr<QDialog> screen(qv::screens().create(QStringLiteral("Tqvuniform"), nullptr));
        ASSERT_NE(screen, nullptr);
        qv::screens().runModal(screen.get());
        drive = nullptr;
    }
    // ABC's and XYZ's rows together, sizes first and then quantities. An employee who was never
    // saved has no row at all, which is different from a row with empty sizes.
    QString uniforms()
    {
        return rows("select u1comp, '[' || u1number || ']', u1shoes, u1overalls, u1boots, u1qshoes, u1qover, u1qboots "
                    "from qvuniform order by 1, 2");
    }
};

TEST_F(Uniforms, TheSizeListsAreMadeOnceAndTheRowsTakeTheCompanysTitles)
{
    // The type of a title is the number of the row it renames: 5 goes to the fifth label and 1 to
    // the first. XYZ's title for row 2 must be ignored, so that row keeps its built-in name,
    // Overalls.
    sql(QStringLiteral("insert into qvtitle (t3comp, t3type, t3code, t3name) values ('ABC', '5', 'Uni', 'Wellingtons')"));
    sql(QStringLiteral("insert into qvtitle (t3comp, t3type, t3code, t3name) values ('ABC', '1', 'Uni', 'Safety Shoes')"));
    sql(QStringLiteral("insert into qvtitle (t3comp, t3type, t3code, t3name) values ('XYZ', '2', 'Uni', 'Not Ours')"));
    openItem("uniforms", "qvuniform", [&](QDialog* d) {
        EXPECT_EQ(w<QLabel>(d, "lblitem1")->text(), QStringLiteral("Safety Shoes"));
        EXPECT_EQ(w<QLabel>(d, "lblitem2")->text(), QStringLiteral("Overalls"));
        EXPECT_EQ(w<QLabel>(d, "lblitem5")->text(), QStringLiteral("Wellingtons"));
        auto items = [&](const char* box) {
            QStringList out;
            auto* b = w<QComboBox>(d, box);
            for (int i = 0; i < b->count(); ++i) out << b->itemText(i);
            return out;
        };
        // Reads the stored sizes of one item in their size order, to compare them with a box entry
        // by entry. The name hides the fixture's own listed within this lambda.
        auto listed = [&](int item) {
            QStringList out;
            QSqlQuery q = qv::dm().ibquorin.exec(
                QStringLiteral("select u2sdesc from qvusize where u2comp = 'ABC' and u2item = ? order by u2size"), {item});
            while (q.next()) out << q.value(0).toString().trimmed();
            return out;
        };
        // Checked first because two empty lists would be equal too. The item numbers are crossed
        // against what the order of the rows suggests: the shoes box takes item 5 and the boots
        // box item 1.
        EXPECT_FALSE(listed(5).isEmpty());
        EXPECT_EQ(items("cmbshoes"), listed(5));
        EXPECT_EQ(items("cmbboots"), listed(1));
    });
    // Opening the screen for the first time fills the size table. A second opening must find the
    // sizes there and add none, so the count stays the same.
    const int sizes = count(QStringLiteral("select count(*) from qvusize where u2comp = 'ABC'"));
    openItem("uniforms", "qvuniform", [&](QDialog*) {});
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvusize where u2comp = 'ABC'")), sizes);
}

TEST_F(Uniforms, ASaveWritesTheEmployeesRowAndMovesOn)
{
    openItem("uniforms", "qvuniform", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("1"));
        // A chosen size and a typed quantity, while the emptied overalls quantity has to be stored
        // as 0. F9 saves and goes on to employee 2, and F4 steps back to show that the 2 was kept.
        w<QComboBox>(d, "cmbshoes")->setCurrentText(QStringLiteral("8"));
        type(e(d, "edtqshoes"), QStringLiteral("2"));
        type(e(d, "edtqover"), QString());
        press(e(d, "edtqshoes"), Qt::Key_F9);
        EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("2"));
        press(e(d, "edtqshoes"), Qt::Key_F4);
        EXPECT_EQ(e(d, "edtqshoes")->text(), QStringLiteral("2"));
        type(e(d, "edtqshoes"), QStringLiteral("3"));
        // The button does the same as F9: it saves the 3 over the earlier 2 in the same row and
        // moves on to employee 2 once more.
        w<QPushButton>(d, "btnupdate")->click();
    });
    // Employee 2 was shown but never saved: no row.
    EXPECT_EQ(uniforms(), QStringLiteral("ABC|[    1]|8|||3|0|0;XYZ|[    1]|9|||1|0|0"));
}

TEST_F(Uniforms, TheListIsThePayMasterListOfTheCompanysCurrentEmployees)
{
    // Employee 7 is added after 1 and 2 but has an earlier pay point, so the list has to sort by
    // pay point before number. Employees 3 and 4 must not appear.
    employee("ABC", "  0", "    7", 0);      // an earlier pay point: listed first
    employee("ABC", "  1", "    3", 2024);   // left last year
    employee("XYZ", "  1", "    4", 0);      // another company's
    // A pay-master row whose employee has moved to another pay point is not offered.
    sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5endyr, p5enddm, p5absent) "
                       "values ('ABC', '  2', '    1', 'Moved', 0, 0, 'N')"));
    openItem("uniforms", "qvuniform", [&](QDialog* d) {
        EXPECT_EQ(listed(d), (QStringList{QStringLiteral("0|7|Worker 7"), QStringLiteral("1|1|Worker 1"),
                                          QStringLiteral("1|2|Worker 2")}));
        EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("7"));
        EXPECT_EQ(e(d, "edtfirst")->text(), QStringLiteral("First 7"));
        // From 7, the first in the list, two steps lead over 1 to 2. The name box has to follow
        // the number.
        press(e(d, "edtqshoes"), Qt::Key_F3);
        press(e(d, "edtqshoes"), Qt::Key_F3);
        EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("2"));
        EXPECT_EQ(w<QComboBox>(d, "dblpname")->currentText(), QStringLiteral("Worker 2"));
    });
}

TEST_F(Uniforms, ShowFirstOffOpensOnNoEmployeeUntilOneIsChosen)
{
    // Only N opens the screen with nobody chosen. An empty setting behaves like Y and shows the
    // first employee.
    struct Case {
        const char* showfirst;
        const char* shown;
    } cases[] = {{"N", ""}, {"Y", "1"}, {"", "1"}};
    for (const Case& k : cases) {
        ctx().c2showfirst = QString::fromLatin1(k.showfirst);
        openItem("uniforms", "qvuniform", [&](QDialog* d) {
            EXPECT_EQ(e(d, "edtempno")->text(), QString::fromLatin1(k.shown)) << k.showfirst;
            if (!*k.shown) {
                // With no employee chosen there is nobody to save for, so the button gives a
                // message and writes nothing. A click on the second row then chooses employee 2.
                w<QPushButton>(d, "btnupdate")->click();
                EXPECT_EQ(dialogs->last(), QStringLiteral("Please enter an Employee Number"));
                emit w<QTableWidget>(d, "dbgpmaster")->cellClicked(1, 0);
                EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("2"));
            }
        });
    }
    // Choosing or showing an employee makes no row; that takes a save.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvuniform where u1comp = 'ABC'")), 0);
}

TEST_F(Uniforms, OpenedForOneEmployeeTheButtonSavesAndCloses)
{
    openForEmployee("    2", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("2"));
        type(e(d, "edtqover"), QStringLiteral("4"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    // Opened for one employee there is nobody to move on to, so the save also ends the screen.
    // Only employee 2 has been given a row, with the quantity of 4.
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(uniforms(), QStringLiteral("ABC|[    2]||||0|4|0;XYZ|[    1]|9|||1|0|0"));
    // From the menu the same screen walks the list whatever the last screen left behind.
    openItem("uniforms", "qvuniform", [&](QDialog* d) {
        // The context still holds employee 2 from the call before. The menu has to clear the
        // caller's mark, after which the screen starts at the head of the list and a save moves on
        // instead of closing.
        EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("1"));
        type(e(d, "edtqover"), QStringLiteral("5"));
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("2"));
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(ctx().calledfrom, QStringLiteral("N"));
}

TEST_F(Uniforms, EmptyingTheTableRemovesThisCompanysRowsOnlyAndTestsTheLock)
{
    // ABC needs a row of its own here, otherwise an emptied table could not be told from one that
    // was left alone.
    sql(QStringLiteral("insert into qvuniform (u1comp, u1number, u1shoes, u1qshoes) values ('ABC', '    1', '7', 1)"));
    sql(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
    const QString before = uniforms();
    openItem("uniforms", "qvuniform", [&](QDialog* d) {
        // Yes to emptying the table, then No to overriding the lock, in the order in which they
        // are asked. Without the override no row may go.
        dialogs->answer(Answer::Yes);
        dialogs->answer(Answer::No);
        press(e(d, "edtqshoes"), Qt::Key_F6);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Empty this Table? ")));
        EXPECT_TRUE(dialogs->saw(QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)")));
    });
    EXPECT_EQ(uniforms(), before);
    // With the lock released a single Yes is enough. The shown quantity must fall from 1 to 0, or
    // the next save would bring the old figure back.
    sql(QStringLiteral("update qvcompany set c2poweron = 'N' where c2comp = 'ABC'"));
    openItem("uniforms", "qvuniform", [&](QDialog* d) {
        dialogs->answer(Answer::Yes);
        press(e(d, "edtqshoes"), Qt::Key_F6);
        EXPECT_EQ(e(d, "edtqshoes")->text(), QStringLiteral("0"));
    });
    EXPECT_EQ(uniforms(), QStringLiteral("XYZ|[    1]|9|||1|0|0"));
}

} // namespace
