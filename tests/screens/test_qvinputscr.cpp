// The standard import screen driven offscreen by widget name: the type list, the allowance grid,
// the file list, the confirmation character for character, F9 and the read button, a lock held
// by another station's major run.
#include "screens/input/qvinputscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/input/importscreens.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

// Fixture of the import tests below. SetUp seeds the database, the shared context and the screen
// registry; open() builds the screen and writes the file to import. After that a test drives
// widgets found by name: it chooses a code and a file, scripts the dialog answers, triggers the
// read, then compares earnings() or the boxes with exact text. The order matters, since path and
// the file list are filled by open().
class InputScreen : public h6test::LoaderTest {
protected:
    // Answers the screen's dialogs from a script and records their texts. An answer has to be set
    // before the click or key that raises the question, because the read runs to its end inside
    // that call.
    qvtest::ScriptedDialogsGuard dialogs;
    // A fresh folder for each test, deleted with the fixture, so the file list shows just what the
    // test wrote.
    QTemporaryDir folder;
    // Empty until open() sets it. Tests that replace the file's contents open this same path
    // afterwards, so the name already in the list stays valid.
    QString path;

    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        // P7FLAG87 starts at 'Y' so that its change to 'N' by an import can be seen. P7FLAG4 at
        // 'N' keeps the automatic-allowance refusal out of the way, and C2POWERON at 'N' means
        // that no major run holds the company.
        sql("update QVPARAM set P7FLAG87 = 'Y', P7FLAG89 = 'N', P7FLAG122 = 'N', P7FLAG4 = 'N'");
        sql("update QVCOMPANY set C2POWERON = 'N'");
        // The three codes differ on purpose: 3 has a blank type, 12 has type 'O' and a rate of
        // 1.5, and 150 lies above the limit of 120, so the grid has to leave it out.
        sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE) values ('ABC', 3, 'Bonus', '', 1)");
        sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE) values ('ABC', 12, 'Overtime', 'O', 1.5)");
        sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE) values ('ABC', 150, 'Leave Pay', 'L', 1)");
        // Employee numbers are stored right-aligned in five characters and pay points in three, so
        // the "1" of a file has to find "    1" here.
        for (const char* n : {"    1", "    2"})
            sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1PPT, M1RATE, M1ENDYR, M1ENDDM) values ('ABC', ?, 'Moyo', '  1', 40, 0, 0)",
                {QString(n)});
        // The context is shared by the whole program, not owned by the fixture, so the values the
        // screen needs are set again before each test.
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        // Registers the screen under "Tqvinput"; open() can create it by that name only after this
        // call.
        qv::installImportScreens();
    }

    // Creates the screen without a parent, so the returned pointer is its sole owner. The file is
    // written after the screen is shown and setText does not emit editingFinished, so the list is
    // filled by an explicit call once both file and folder are in place.
    std::unique_ptr<qv::Tqvinput> open()
    {
        std::unique_ptr<qv::Tqvinput> s(static_cast<qv::Tqvinput*>(qv::screens().create("Tqvinput", nullptr)));
        s->show();
        QApplication::processEvents();
        path = folder.filePath("ABC overtime.csv");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("No,Hours,Name\n1,8,Moyo\n2,4,Moyo\n");
        f.close();
        child<QLineEdit>(s.get(), "edtfolder")->setText(folder.path());
        s->fillFileList();
        return s;
    }
    // Finds a child widget by type and object name. EXPECT_NE is used because gtest's fatal
    // assertions need a function returning void; a wrong name is reported with that name and null
    // is returned.
    template <class W>
    W* child(QWidget* s, const char* name)
    {
        W* w = s->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Chooses the top row, which is the newest file. The click goes to the viewport because that
    // is where an item view receives its mouse events, and visualItemRect is given in viewport
    // coordinates.
    void clickFile(QWidget* s)
    {
        auto* list = child<QTreeWidget>(s, "ListView1");
        ASSERT_GE(list->topLevelItemCount(), 1);
        const QRect r = list->visualItemRect(list->topLevelItem(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Compares codes as integers, so padding in the cell does not matter. The row is scrolled into
    // view first, since a click at the position of a row outside the viewport would miss it. An
    // absent code fails the test by name.
    void clickCode(QWidget* s, int code)
    {
        auto* grid = child<QTableWidget>(s, "dbgallow");
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text().toInt() == code) {
                grid->scrollToItem(grid->item(r, 0));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(r, 0)).center());
                return;
            }
        ADD_FAILURE() << "code " << code << " not in the grid";
    }
    QStringList earnings()
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec("select E2NUMBER, E2ALLOW, E2QTY, E2AMT from QVEARN order by E2NUMBER");
        while (q.next()) out << QStringLiteral("%1:%2:%3:%4").arg(q.value(0).toString().trimmed()).arg(q.value(1).toInt()).arg(q.value(2).toDouble()).arg(q.value(3).toDouble());
        return out;
    }
};

TEST_F(InputScreen, BothMenuItemsOpenTheSameScreen)
{
    EXPECT_TRUE(qv::screens().has("Tqvinput"));
    auto s = open();
    auto* type = child<QComboBox>(s.get(), "cmbad");
    // The basic list holds Allowance, Days Worked, Deduction and Salary; the options button swaps
    // in the full list of 38 and changes its own caption to offer the way back.
    EXPECT_EQ(type->count(), 4);
    EXPECT_EQ(type->currentText(), "Allowance");
    QTest::mouseClick(child<QPushButton>(s.get(), "btnoptions"), Qt::LeftButton);
    EXPECT_EQ(type->count(), 38);
    EXPECT_EQ(child<QPushButton>(s.get(), "btnoptions")->text(), "Show Basic Options (F1)");
    // The allowance grid offers no leave-pay code above 120.
    auto* grid = child<QTableWidget>(s.get(), "dbgallow");
    // SetUp stored three codes for the company; 150 is dropped, which leaves 3 and 12.
    EXPECT_EQ(grid->rowCount(), 2);
}

TEST_F(InputScreen, ReadButtonConfirmsAndImportsThenCloses)
{
    auto s = open();
    clickCode(s.get(), 12);
    // The pay-point option is off because the file from open() starts with the employee number and
    // has no pay-point column before it.
    child<QComboBox>(s.get(), "cmbppt")->setCurrentText("No");
    clickFile(s.get());
    dialogs->answer(qv::Answer::Yes);
    QTest::mouseClick(child<QPushButton>(s.get(), "btnread"), Qt::LeftButton);
    const QStringList confirms = dialogs->texts(qv::ScriptedDialogs::Kind::Confirm);
    ASSERT_EQ(confirms.size(), 1);
    // The text is compared exactly, including the two spaces after "to".
    EXPECT_EQ(confirms[0], "You are about to  Import Allowance code  - 12 Overtime from " + QFileInfo(path).absoluteFilePath());
    // Code 12 stores the hours as quantity, and the amount equals hours times its rate of 1.5: 8
    // gives 12 and 4 gives 6.
    EXPECT_EQ(earnings(), QStringList({"1:12:8:12", "2:12:4:6"}));
    EXPECT_EQ(s->result(), QDialog::Accepted);
    // SetUp left this flag at 'Y', so the 'N' comes from the import.
    EXPECT_EQ(qv::dm().ibquorin.scalar("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'").toString().trimmed(), "N");
}

TEST_F(InputScreen, F9RunsTheSameImportAndNoReadsNothing)
{
    auto s = open();
    clickCode(s.get(), 3);
    child<QComboBox>(s.get(), "cmbppt")->setCurrentText("No");
    clickFile(s.get());
    dialogs->answer(qv::Answer::No);
    // The key is sent to the type list, not to the screen itself, so this also checks that F9
    // works while a child widget has the focus.
    QTest::keyClick(child<QComboBox>(s.get(), "cmbad"), Qt::Key_F9);
    EXPECT_TRUE(earnings().isEmpty());
    EXPECT_TRUE(s->isVisible());
    dialogs->answer(qv::Answer::Yes);
    QTest::keyClick(child<QComboBox>(s.get(), "cmbad"), Qt::Key_F9);
    // Code 3 has a blank type, so the file's figure goes into the amount and the quantity stays 0,
    // unlike code 12, where 8 becomes quantity 8 and amount 12.
    EXPECT_EQ(earnings(), QStringList({"1:3:0:8", "2:3:0:4"}));
}

TEST_F(InputScreen, LockHeldByAnotherStationRefusesTheRun)
{
    auto s = open();
    clickCode(s.get(), 12);
    child<QComboBox>(s.get(), "cmbppt")->setCurrentText("No");
    clickFile(s.get());
    // The lock is set after the screen is open and the file chosen, so the refusal proves that it
    // is looked at when the run starts and not just when the screen opens.
    sql("update QVCOMPANY set C2POWERON = 'Y'");
    ctx().accesslevel = "N";
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    QTest::mouseClick(child<QPushButton>(s.get(), "btnread"), Qt::LeftButton);
    EXPECT_TRUE(dialogs->saw(qv::import::kMajorRunHeld));
    EXPECT_TRUE(earnings().isEmpty());
}

// A run refused (an automatic allowance chosen, another station's major run holding the company, a
// bad line in the file) writes nothing, whether the button or F9 asked for it, and leaves the
// screen usable: once the cause is gone the same screen imports the file.
TEST_F(InputScreen, RefusedRunsLeaveTheScreenUsable)
{
    // Makes code 12 the automatic allowance. This has no effect while P7FLAG4 is 'N', so it can
    // stay in place for the other cases and for the import after each mend.
    sql("update QVPARAM set P7ACODE1 = 12");
    // One cause of refusal: the SQL that creates it, the SQL that removes it, the exact last
    // message, and whether the user was asked to confirm first. The file defaults to the good one,
    // so only a case about its contents has to give another.
    struct Case {
        const char* name;
        const char* setup;    // made before the run
        const char* mend;     // made after the refusal
        QString message;
        bool asked;           // the confirmation came before the refusal
        QByteArray file = "No,Hours,Name\n1,8,Moyo\n2,4,Moyo\n";
    };
    const Case cases[] = {
        {"automatic allowance", "update QVPARAM set P7FLAG4 = 'Y'", "update QVPARAM set P7FLAG4 = 'N'", qv::import::kAutomaticAllowance, false},
        {"lock held", "update QVCOMPANY set C2POWERON = 'Y'", "update QVCOMPANY set C2POWERON = 'N'", qv::import::kMajorRunHeld, true},
        {"bad line", "update QVPARAM set P7FLAG4 = 'N'", "update QVPARAM set P7FLAG4 = 'N'",
         "The file was not imported: 1 line(s) refused. Nothing has been changed.\nLine 3, employee 2: \"4h\" is not a plain number within 999,999,999.99", true,
         "No,Hours,Name\n1,8,Moyo\n2,4h,Moyo\n"},
    };
    // Each cause runs twice, once by button and once by F9. The passes share one database, so the
    // earnings of the previous successful import are deleted before the next refusal is tested.
    for (const Case& k : cases)
        for (const bool f9 : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (f9 ? " F9" : " button"));
            sql("delete from QVEARN");
            sql(k.setup);
            ctx().accesslevel = "N";
            auto s = open();
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(k.file);
            f.close();
            clickCode(s.get(), 12);
            child<QComboBox>(s.get(), "cmbppt")->setCurrentText("No");
            clickFile(s.get());
            // Drops the dialogs recorded in earlier passes, so the count of confirmations and the
            // last message belong to this run. The default answer is set after the clear.
            dialogs->clear();
            dialogs->setDefaultAnswer(qv::Answer::Yes);
            // Used for the refused run and for the repeat, so both are asked for in the same way
            // within a pass.
            auto read = [&] {
                if (f9)
                    QTest::keyClick(child<QComboBox>(s.get(), "cmbad"), Qt::Key_F9);
                else
                    QTest::mouseClick(child<QPushButton>(s.get(), "btnread"), Qt::LeftButton);
            };
            read();
            EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm).size(), k.asked ? 1 : 0);
            EXPECT_EQ(dialogs->last(), k.message);
            EXPECT_TRUE(earnings().isEmpty());
            EXPECT_TRUE(s->isVisible());
            EXPECT_TRUE(child<QPushButton>(s.get(), "btnread")->isVisible());
            EXPECT_TRUE(child<QPushButton>(s.get(), "btnexit")->isVisible());
            // The cause mended, the same screen reads the file.
            sql(k.mend);
            // The context has a p7flag4 of its own, which is set to agree with the mended table.
            ctx().p7flag4 = "N";
            ctx().accesslevel = "Y";
            // Puts the good contents under the same name. The file is not clicked again, so the
            // repeat relies on the choice surviving the refusal.
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write("No,Hours,Name\n1,8,Moyo\n2,4,Moyo\n");
            f.close();
            read();
            // An exact match of two rows shows that the refused attempt left nothing behind to be
            // doubled.
            EXPECT_EQ(earnings(), QStringList({"1:12:8:12", "2:12:4:6"}));
            EXPECT_EQ(s->result(), QDialog::Accepted);
        }
}

// F9 makes the button's rebuild of the ID-number index after an ID-number import.
TEST_F(InputScreen, F9RebuildsTheIdIndexAfterIdNumbers)
{
    auto s = open();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("No,ID\n1,63-123456A78,x\n");
    f.close();
    // "ID Number" is not among the four basic entries, so the full list has to be shown before it
    // can be chosen.
    QTest::mouseClick(child<QPushButton>(s.get(), "btnoptions"), Qt::LeftButton);
    child<QComboBox>(s.get(), "cmbad")->setCurrentText("ID Number");
    child<QComboBox>(s.get(), "cmbppt")->setCurrentText("No");
    clickFile(s.get());
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    QTest::keyClick(child<QComboBox>(s.get(), "cmbad"), Qt::Key_F9);
    EXPECT_EQ(s->result(), QDialog::Accepted);
    QStringList ids;
    QSqlQuery q = qv::dm().ibquorin.exec("select I2IDNO, I2NUMBER from QVIDNUMBER where I2COMP = 'ABC'");
    while (q.next()) ids << q.value(0).toString().trimmed() + "|" + q.value(1).toString().left(5);
    // The hyphen of "63-123456A78" is gone in the index, while the employee number keeps its
    // five-character padding.
    EXPECT_EQ(ids, QStringList({"63123456A78|    1"}));
}

} // namespace

TEST_F(InputScreen, LoanTransactionsTakeTheClearingChosen)
{
    sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  1', 'Head Office')");
    sql("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6AMT) values ('ABC', '    1', '    100', 500)");
    sql("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5AMT, L5TAXYEAR) values ('ABC', '    1', '    100', '2020/01/31', 'R', 50, 2020)");
    // The tax year is copied from the company row, so this transaction falls in the current year
    // whatever year the fixture's company is in. The row above it is fixed at 2020 and must
    // survive a "YTD" clearing.
    sql("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5AMT, L5TAXYEAR) select 'ABC', '    1', '    100', '2024/01/31', "
        "'R', 50, C2TAXYEAR from QVCOMPANY where C2COMP = 'ABC'");
    auto s = open();
    QTest::mouseClick(child<QPushButton>(s.get(), "btnoptions"), Qt::LeftButton);
    child<QComboBox>(s.get(), "cmbad")->setCurrentText("Loan Transactions");
    auto* trans = child<QComboBox>(s.get(), "cmbtrans");
    // For loan transactions the three-way clearing box takes the place of the Yes/No remove box,
    // and the label changes with it.
    EXPECT_TRUE(trans->isVisible());
    EXPECT_FALSE(child<QComboBox>(s.get(), "cmbremove")->isVisible());
    EXPECT_EQ(s->findChild<QLabel*>("lblremove")->text(), "Remove Existing Trans: All / YTD / None");
    EXPECT_EQ(trans->currentText(), "All");
    trans->setCurrentText("YTD");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // The data line follows two heading lines. Its date is day first, so 05/03/2025 is stored as
    // 2025/03/05, a form that sorts correctly as text.
    f.write("Ppt,x,No\nh\n1,x,1,Moyo,100,05/03/2025,250,J,3,2025,Journal,REF,Comment,x\n");
    f.close();
    clickFile(s.get());
    dialogs->answer(qv::Answer::Yes);
    QTest::mouseClick(child<QPushButton>(s.get(), "btnread"), Qt::LeftButton);
    QStringList dates;
    QSqlQuery q = qv::dm().ibquorin.exec("select L5DATE from QVLNTRAN where L5COMP = 'ABC' order by L5DATE");
    while (q.next()) dates << q.value(0).toString().trimmed();
    EXPECT_EQ(dates, QStringList({"2020/01/31", "2025/03/05"}));   // this tax year's cleared, earlier kept
}

namespace {

// Returns the visible help texts in the order of the names here, so comparing with a single name
// also proves the others hidden. The screen must be shown already, because isVisible is false
// while a parent is hidden.
QStringList shownMemos(QWidget* s)
{
    QStringList out;
    for (const char* name : {"memallow", "Memonoppt", "Memo1", "Memobank", "Memomedaid", "memolvetaken", "Memopersonal", "Memouniform"}) {
        auto* memo = s->findChild<QPlainTextEdit*>(QString::fromLatin1(name));
        EXPECT_NE(memo, nullptr) << name;
        if (memo && memo->isVisible()) out << QString::fromLatin1(name);
    }
    return out;
}

// The code chosen shows in its boxes; a code typed there chooses its grid row, another key is
// refused with "Non Numeric Field"; each type shows the help text of its layout, the general one
// by the pay-point option; the new-number box is there for the start and birth dates only.
TEST_F(InputScreen, CodeBoxesHelpTextsAndNumericKeys)
{
    auto s = open();
    auto* code = child<QLineEdit>(s.get(), "edtallow");
    // The first code of the grid is already chosen when the screen opens.
    EXPECT_EQ(code->text(), "3");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtadesc")->text(), "Bonus");
    clickCode(s.get(), 12);
    EXPECT_EQ(code->text(), "12");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtadesc")->text(), "Overtime");
    code->setFocus();
    QTest::keyClick(code, Qt::Key_X);
    EXPECT_EQ(code->text(), "12");
    EXPECT_TRUE(dialogs->saw("Non Numeric Field")) << dialogs->texts().join('|').toStdString();
    code->setText("3");
    // setText does not emit editingFinished, so the signal is sent by hand, as if the user had
    // pressed Enter or left the box.
    emit code->editingFinished();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtadesc")->text(), "Bonus");
    EXPECT_TRUE(child<QLineEdit>(s.get(), "edtdedn")->isHidden());

    EXPECT_EQ(shownMemos(s.get()), QStringList({"memallow"}));
    child<QComboBox>(s.get(), "cmbppt")->setCurrentText("No");
    EXPECT_EQ(shownMemos(s.get()), QStringList({"Memonoppt"}));
    QTest::mouseClick(child<QPushButton>(s.get(), "btnoptions"), Qt::LeftButton);
    auto* type = child<QComboBox>(s.get(), "cmbad");
    // "Start Date" expects Memonoppt because the pay-point option was set to "No" above; the other
    // three have a help text of their own whatever that option says.
    const struct {
        const char* entry;
        QStringList memos;
        bool newNumber;
    } cases[] = {{"Leave Taken", {"memolvetaken"}, false}, {"Medical Aid", {"Memomedaid"}, false},
                 {"Start Date", {"Memonoppt"}, true},      {"Bank No", {"Memobank"}, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.entry);
        ASSERT_GE(type->findText(QString::fromLatin1(k.entry)), 0);
        type->setCurrentText(QString::fromLatin1(k.entry));
        EXPECT_EQ(shownMemos(s.get()), k.memos);
        EXPECT_EQ(child<QLineEdit>(s.get(), "edtnewnumber")->isVisible(), k.newNumber);
        EXPECT_TRUE(child<QLineEdit>(s.get(), "edtallow")->isHidden());
    }
}

// A click in the folder box opens "Change Excel Folder": the folder chosen lists its files and
// the file name is proposed in it again.
TEST_F(InputScreen, AClickInTheFolderBoxChangesTheFolder)
{
    QTemporaryDir other;
    QFile f(QDir(other.path()).filePath("ABC salary.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("No,Salary,Name\n1,100,Moyo\n");
    f.close();
    qv::RangeDialogs& rd = qv::rangeDialogs();
    const auto before = rd.showexfolder;
    // Stands in for the folder dialog: it reports the choice through the context and returns true
    // for a folder chosen. The hook belongs to the program, not to this screen, and this lambda
    // refers to a local folder, so the earlier one must be put back before the test ends.
    rd.showexfolder = [&] {
        ctx().csvfolder = other.path();
        return true;
    };
    auto s = open();
    auto* box = child<QLineEdit>(s.get(), "edtfolder");
    QTest::mouseClick(box, Qt::LeftButton);
    rd.showexfolder = before;
    EXPECT_EQ(box->text(), other.path());
    auto* list = child<QTreeWidget>(s.get(), "ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "ABC salary.csv");
    // The proposed name is the company code and "input" in the new folder, not the file that was
    // found there.
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), QDir(other.path()).filePath("ABC input"));
}

// The progress boxes of a run: the last line written with its employee's name and amount, the
// records read, the number of employees and the times.
TEST_F(InputScreen, TheProgressBoxesFollowTheRun)
{
    auto s = open();
    clickCode(s.get(), 12);
    child<QComboBox>(s.get(), "cmbppt")->setCurrentText("No");
    clickFile(s.get());
    dialogs->answer(qv::Answer::Yes);
    QTest::mouseClick(child<QPushButton>(s.get(), "btnread"), Qt::LeftButton);
    ASSERT_EQ(s->result(), QDialog::Accepted);
    // The boxes keep the values of the last line, "2,4,Moyo". The amount box shows the file's 4,
    // not the 6 stored after the rate of 1.5, and the count of 2 leaves out the header line.
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtnumber")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtname")->text(), "Moyo");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtcount")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtamt")->text(), "4");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtempcount")->text(), "2");
    // Only the length is checked, as the time itself varies: a clock time such as 16:42:05 has
    // eight characters.
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtstarttime")->text().size(), 8);
    EXPECT_FALSE(child<QLineEdit>(s.get(), "edtcurrenttime")->text().isEmpty());
}

// A start-date file under old employee numbers: the line of old number 901 is written to employee
// 2, whose number the new-number box shows.
TEST_F(InputScreen, TheNewNumberOfAnOldOneIsShown)
{
    // Written by hand: the old-number table is filled by the user import's Old Number column,
    // which this screen's tests do not run.
    sql("insert into QVNEWNO (N3COMP, N3OLDNO, N3NUMBER, N3NAME) values ('ABC', '  901', '    2', 'Moyo')");
    // Employee 2 already has a start date, so the import meets an existing row of the employee the
    // old number leads to.
    sql("insert into QVDATES (D3COMP, D3NUMBER, D3START) values ('ABC', '    2', '01/01/2020')");
    auto s = open();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("No,Date,Name\n901,01/02/2025,Moyo\n");
    f.close();
    QTest::mouseClick(child<QPushButton>(s.get(), "btnoptions"), Qt::LeftButton);
    child<QComboBox>(s.get(), "cmbad")->setCurrentText("Start Date");
    child<QComboBox>(s.get(), "cmbppt")->setCurrentText("No");
    child<QComboBox>(s.get(), "cmbnegative")->setCurrentText("Yes");
    clickFile(s.get());
    dialogs->answer(qv::Answer::Yes);
    QTest::mouseClick(child<QPushButton>(s.get(), "btnread"), Qt::LeftButton);
    ASSERT_EQ(s->result(), QDialog::Accepted) << dialogs->texts().join('|').toStdString();
    // Both boxes show 2, not the 901 in the file, so the old number was translated before the line
    // was reported. The amount box holds the date as the file wrote it.
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtnewnumber")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtnumber")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtamt")->text(), "01/02/2025");
}

} // namespace

namespace {

// Sends a lone double-click event. QTest::mouseDClick would add presses and releases, and a press
// on a combo box opens its list. sendEvent delivers at once and does not take the event over, so
// it can live on the stack; processEvents then lets queued work finish.
void doubleClick(QWidget* w)
{
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dbl);
    QApplication::processEvents();
}

// A double-click steps the type list to its next entry (after the last, the first), each step
// mapping the type again (its header count); the option boxes take their other value or next
// entry; a click in the header count makes it 1.
TEST_F(InputScreen, DoubleClicksStepTheBoxesAndAClickMakesTheHeaderCountOne)
{
    auto s = open();
    auto* type = child<QComboBox>(s.get(), "cmbad");
    auto* lines = child<QLineEdit>(s.get(), "edtlines");
    ASSERT_EQ(type->currentText(), "Allowance");
    // Starting from Allowance, four steps go through the basic list and wrap round to it. Salary
    // is the entry with two header lines, so the change to "2" and back shows that each step maps
    // the type again.
    const std::pair<const char*, const char*> steps[] = {{"Days Worked", "1"}, {"Deduction", "1"}, {"Salary", "2"}, {"Allowance", "1"}};
    for (const auto& [entry, header] : steps) {
        doubleClick(type);
        EXPECT_EQ(type->currentText(), entry);
        EXPECT_EQ(lines->text(), header) << entry;
    }
    // A value no type has set here, so the click has something to change.
    lines->setText("7");
    QTest::mouseClick(lines, Qt::LeftButton);
    EXPECT_EQ(lines->text(), "1");

    auto* specific = child<QComboBox>(s.get(), "cmbspecific");
    auto* ppt = child<QLineEdit>(s.get(), "edtfromppt");
    ASSERT_EQ(specific->currentText(), "No");
    EXPECT_FALSE(ppt->isVisible());
    doubleClick(specific);
    EXPECT_EQ(specific->currentText(), "Yes");
    EXPECT_TRUE(ppt->isVisible());
    doubleClick(specific);
    EXPECT_EQ(specific->currentText(), "No");
    EXPECT_FALSE(ppt->isVisible());
    auto* remove = child<QComboBox>(s.get(), "cmbremove");
    ASSERT_EQ(remove->currentText(), "Yes");
    doubleClick(remove);
    EXPECT_EQ(remove->currentText(), "No");
    // Checks that the options handed to the import follow the box and not just its displayed text.
    EXPECT_FALSE(s->options().remove);

    auto* trans = child<QComboBox>(s.get(), "cmbtrans");
    // The box starts at "All", so three steps pass through the other two entries and wrap back.
    for (const char* t : {"YTD", "None", "All"}) {
        doubleClick(trans);
        EXPECT_EQ(trans->currentText(), t);
    }
    auto* uniform = child<QComboBox>(s.get(), "cmbuniform");
    ASSERT_EQ(uniform->currentText(), "Overalls");
    doubleClick(uniform);
    EXPECT_EQ(uniform->currentText(), "Hat");
    // Jumps further down the list, so a second pair of neighbours is checked without stepping
    // through all the entries.
    uniform->setCurrentText("Coat");
    doubleClick(uniform);
    EXPECT_EQ(uniform->currentText(), "Shoes");
}

// "Specific Pay Point": a click in its boxes opens the pay-point range dialog; the first pay
// point chosen is shown and is the last one too, and the run is asked for that pay point alone.
TEST_F(InputScreen, ThePayPointBoxTakesTheFirstPayPointChosen)
{
    qv::RangeDialogs& rd = qv::rangeDialogs();
    const auto before = rd.showpprange;
    rd.showpprange = [] {
        ctx().fromppt = "  2";
        ctx().fromppttext = "Bulawayo";
        ctx().toppt = "  9";
        ctx().toppttext = "Mutare";
        return true;
    };
    auto s = open();
    // The pay-point boxes are hidden while this option is "No", so it is turned to "Yes" before
    // one of them is clicked.
    doubleClick(child<QComboBox>(s.get(), "cmbspecific"));
    auto* ppt = child<QLineEdit>(s.get(), "edtfromppt");
    ASSERT_TRUE(ppt->isVisible());
    QTest::mouseClick(child<QLineEdit>(s.get(), "edtfrompptdesc"), Qt::LeftButton);
    rd.showpprange = before;
    EXPECT_EQ(ppt->text(), "  2");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfrompptdesc")->text(), "Bulawayo");
    // The "  9" set by the dialog has been overwritten in the context, so what reads the range
    // there sees a single pay point.
    EXPECT_EQ(ctx().toppt, "  2");
    EXPECT_EQ(ctx().toppttext, "Bulawayo");
    const qv::import::ImportOptions o = s->options();
    EXPECT_TRUE(o.specificPpt);
    EXPECT_EQ(o.ppt, "  2");
}

// The file list: every file of the folder, newest first, with the date and the time it was last
// written in columns of their own; the file chosen shows its date beside "Last Modified", which
// is hidden while the file named does not exist.
TEST_F(InputScreen, TheFileListShowsEachFilesDateAndTime)
{
    auto s = open();
    const QString older = folder.filePath("ABC salary.csv");
    QFile f(older);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("No,Salary,Name\n1,100,Moyo\n");
    f.close();
    const QDateTime then(QDate(2026, 3, 4), QTime(7, 5));
    const QDateTime now(QDate(2026, 11, 30), QTime(16, 42));
    // ReadWrite keeps the contents, where WriteOnly alone would empty the file. The file has to be
    // open for its time to be set, and this is done after the writing because a later write would
    // change the time again.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(then, QFileDevice::FileModificationTime));
    f.close();
    QFile g(path);
    ASSERT_TRUE(g.open(QIODevice::ReadWrite));
    ASSERT_TRUE(g.setFileTime(now, QFileDevice::FileModificationTime));
    g.close();
    // open() filled the list before the second file and these times existed, so it has to be
    // filled again.
    s->fillFileList();
    auto* list = child<QTreeWidget>(s.get(), "ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->headerItem()->text(0), "FileName");
    EXPECT_EQ(list->headerItem()->text(1), "Date");
    const QStringList first{list->topLevelItem(0)->text(0), list->topLevelItem(0)->text(1), list->topLevelItem(0)->text(2)};
    const QStringList second{list->topLevelItem(1)->text(0), list->topLevelItem(1)->text(1), list->topLevelItem(1)->text(2)};
    EXPECT_EQ(first, (QStringList{"ABC overtime.csv", "30/11/2026", "16:42"}));
    EXPECT_EQ(second, (QStringList{"ABC salary.csv", "04/03/2026", "07:05"}));

    auto* modified = child<QLineEdit>(s.get(), "edtmodified");
    auto* caption = child<QLabel>(s.get(), "lblmodified");
    // The name first proposed is not that of an existing file, which is why the date and its
    // caption are still hidden.
    EXPECT_FALSE(QFileInfo::exists(child<QLineEdit>(s.get(), "edtfilename")->text()));
    EXPECT_FALSE(caption->isVisible());
    EXPECT_FALSE(modified->isVisible());
    clickFile(s.get());
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), path);
    EXPECT_TRUE(caption->isVisible());
    // The box joins the two list columns, day first and without seconds.
    EXPECT_EQ(modified->text(), "30/11/2026 16:42");
}

} // namespace
