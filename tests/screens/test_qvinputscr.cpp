// The standard import screen driven offscreen by widget name: the type list, the allowance grid,
// the file list, the confirmation character for character, F9 and the read button, a lock held
// by another station's major run.
#include "screens/input/qvinputscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "screens/common/screenregistry.h"
#include "screens/input/importscreens.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

class InputScreen : public h6test::LoaderTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    QTemporaryDir folder;
    QString path;

    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update QVPARAM set P7FLAG87 = 'Y', P7FLAG89 = 'N', P7FLAG122 = 'N', P7FLAG4 = 'N'");
        sql("update QVCOMPANY set C2POWERON = 'N'");
        sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE) values ('ABC', 3, 'Bonus', '', 1)");
        sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE) values ('ABC', 12, 'Overtime', 'O', 1.5)");
        sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE) values ('ABC', 150, 'Leave Pay', 'L', 1)");
        for (const char* n : {"    1", "    2"})
            sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1PPT, M1RATE, M1ENDYR, M1ENDDM) values ('ABC', ?, 'Moyo', '  1', 40, 0, 0)",
                {QString(n)});
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        qv::installImportScreens();
    }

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
    template <class W>
    W* child(QWidget* s, const char* name)
    {
        W* w = s->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void clickFile(QWidget* s)
    {
        auto* list = child<QTreeWidget>(s, "ListView1");
        ASSERT_GE(list->topLevelItemCount(), 1);
        const QRect r = list->visualItemRect(list->topLevelItem(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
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
    EXPECT_EQ(type->count(), 4);
    EXPECT_EQ(type->currentText(), "Allowance");
    QTest::mouseClick(child<QPushButton>(s.get(), "btnoptions"), Qt::LeftButton);
    EXPECT_EQ(type->count(), 38);
    EXPECT_EQ(child<QPushButton>(s.get(), "btnoptions")->text(), "Show Basic Options (F1)");
    // The allowance grid offers no leave-pay code above 120.
    auto* grid = child<QTableWidget>(s.get(), "dbgallow");
    EXPECT_EQ(grid->rowCount(), 2);
}

TEST_F(InputScreen, ReadButtonConfirmsAndImportsThenCloses)
{
    auto s = open();
    clickCode(s.get(), 12);
    child<QComboBox>(s.get(), "cmbppt")->setCurrentText("No");
    clickFile(s.get());
    dialogs->answer(qv::Answer::Yes);
    QTest::mouseClick(child<QPushButton>(s.get(), "btnread"), Qt::LeftButton);
    const QStringList confirms = dialogs->texts(qv::ScriptedDialogs::Kind::Confirm);
    ASSERT_EQ(confirms.size(), 1);
    EXPECT_EQ(confirms[0], "You are about to  Import Allowance code  - 12 Overtime from " + QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(earnings(), QStringList({"1:12:8:12", "2:12:4:6"}));
    EXPECT_EQ(s->result(), QDialog::Accepted);
    EXPECT_EQ(qv::dm().ibquorin.scalar("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'").toString().trimmed(), "N");
}

TEST_F(InputScreen, F9RunsTheSameImportAndNoReadsNothing)
{
    auto s = open();
    clickCode(s.get(), 3);
    child<QComboBox>(s.get(), "cmbppt")->setCurrentText("No");
    clickFile(s.get());
    dialogs->answer(qv::Answer::No);
    QTest::keyClick(child<QComboBox>(s.get(), "cmbad"), Qt::Key_F9);
    EXPECT_TRUE(earnings().isEmpty());
    EXPECT_TRUE(s->isVisible());
    dialogs->answer(qv::Answer::Yes);
    QTest::keyClick(child<QComboBox>(s.get(), "cmbad"), Qt::Key_F9);
    EXPECT_EQ(earnings(), QStringList({"1:3:0:8", "2:3:0:4"}));
}

TEST_F(InputScreen, LockHeldByAnotherStationRefusesTheRun)
{
    auto s = open();
    clickCode(s.get(), 12);
    child<QComboBox>(s.get(), "cmbppt")->setCurrentText("No");
    clickFile(s.get());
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
    sql("update QVPARAM set P7ACODE1 = 12");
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
            dialogs->clear();
            dialogs->setDefaultAnswer(qv::Answer::Yes);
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
            ctx().p7flag4 = "N";
            ctx().accesslevel = "Y";
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write("No,Hours,Name\n1,8,Moyo\n2,4,Moyo\n");
            f.close();
            read();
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
    EXPECT_EQ(ids, QStringList({"63123456A78|    1"}));
}

} // namespace

TEST_F(InputScreen, LoanTransactionsTakeTheClearingChosen)
{
    sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  1', 'Head Office')");
    sql("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6AMT) values ('ABC', '    1', '    100', 500)");
    sql("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5AMT, L5TAXYEAR) values ('ABC', '    1', '    100', '2020/01/31', 'R', 50, 2020)");
    sql("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5AMT, L5TAXYEAR) select 'ABC', '    1', '    100', '2024/01/31', "
        "'R', 50, C2TAXYEAR from QVCOMPANY where C2COMP = 'ABC'");
    auto s = open();
    QTest::mouseClick(child<QPushButton>(s.get(), "btnoptions"), Qt::LeftButton);
    child<QComboBox>(s.get(), "cmbad")->setCurrentText("Loan Transactions");
    auto* trans = child<QComboBox>(s.get(), "cmbtrans");
    EXPECT_TRUE(trans->isVisible());
    EXPECT_FALSE(child<QComboBox>(s.get(), "cmbremove")->isVisible());
    EXPECT_EQ(s->findChild<QLabel*>("lblremove")->text(), "Remove Existing Trans: All / YTD / None");
    EXPECT_EQ(trans->currentText(), "All");
    trans->setCurrentText("YTD");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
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
