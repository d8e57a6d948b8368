// The set-up lists screen offscreen: the file name before and after a list is chosen, the
// preview without a question, No to the spreadsheet question writing nothing, "Create Excel
// Files for All" writing the eight files, and the department accounts button by the company switch.
#include "screens/reports/qvqrsetupscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/sharedvars.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/common/screenregistry.h"
#include "screens/previewviewers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using screentest::Capture;

// Runs the screen against a small database for company ABC and collects previewed reports in docs,
// so a test can read the pages, the dialogs and the files on disk after a click. SetUp puts in the
// rows and the viewer, open() builds the screen on them, and TearDown takes the viewer out again.
class SetupScreen : public h6test::LoaderTest {
protected:
    std::vector<rep::Document> docs;
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("insert into QVGRADE (G1COMP, G1GRADE, G1DESC, G1MINWAGE) values ('ABC', 'A1', 'Clerk', 100)");
        sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('ABC', 4, 'Bonus')");
        // A row of another company, there so that the spreadsheet test can prove that ABC's file
        // leaves it out.
        sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('XYZ', 5, 'Theirs')");
        ctx().c2comp = QStringLiteral("ABC");
        rep::setReportViewer(std::make_unique<Capture>(&docs));
    }
    void TearDown() override
    {
        // The viewer was given the address of docs, which dies with the fixture, so it is dropped
        // here while docs still exists.
        rep::setReportViewer(nullptr);
        LoaderTest::TearDown();
    }
    std::unique_ptr<Tqvqrsetup> open(const char* flag2 = "N")
    {
        // Written before the screen is built, so the flag is in place whenever the screen reads
        // it.
        sql("update QVPARAM set P7FLAG2 = ?", {QString::fromLatin1(flag2)});
        auto s = std::make_unique<Tqvqrsetup>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    QString fileName(Tqvqrsetup& s) { return s.findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text(); }
    // Works from the shared output path, so it is called once a screen is open and a list chosen.
    QString folder() { return QFileInfo(vars().outfilepath).absolutePath(); }
};

TEST_F(SetupScreen, FileNamesFollowTheChosenList)
{
    auto s = open();
    // The opening name has no blank after the company, while a click on the same list gives "ABC
    // allows.csv", so the next check proves the click was handled.
    EXPECT_EQ(fileName(*s), "ABCallows.csv");
    s->findChild<QRadioButton*>(QStringLiteral("rdballow"))->click();
    EXPECT_EQ(fileName(*s), "ABC allows.csv");
    s->findChild<QRadioButton*>(QStringLiteral("rdbminimum"))->click();
    EXPECT_EQ(fileName(*s), "ABCminwage.csv");
    EXPECT_EQ(ctx().reportno, 9);
    EXPECT_FALSE(s->findChild<QRadioButton*>(QStringLiteral("rdbcostacnt"))->isVisible());
    EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("cmbnewpage"))->isVisible());
    EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("edtfromppt"))->isVisible());
    auto t = open("Y");
    EXPECT_TRUE(t->findChild<QRadioButton*>(QStringLiteral("rdbcostacnt"))->isVisible());
}

TEST_F(SetupScreen, PreviewAsksNothingAndNoToTheSpreadsheetWritesNothing)
{
    auto s = open();
    s->findChild<QRadioButton*>(QStringLiteral("rdbminimum"))->click();
    s->btnpreviewClick();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(docs.size(), 1u);
    // The page is the grades list although minimum wages was the button chosen.
    EXPECT_TRUE(rep::pageLines(docs[0], 0).join('\n').contains(QStringLiteral("Grades Printed")));
    // The minimum wages went out as the grades list.
    EXPECT_EQ(fileName(*s), "ABC grade.csv");
    s->findChild<QRadioButton*>(QStringLiteral("rdballow"))->click();
    // The folder is made before the No, so a missing file is due to the answer and not to a
    // missing folder.
    QDir().mkpath(folder());
    dialogs->answer(Answer::No);
    s->btnexcelClick();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to create this Excel File?")});
    EXPECT_FALSE(QFileInfo::exists(vars().outfilepath));
    dialogs->answer(Answer::Yes);
    s->btnexcelClick();
    ASSERT_TRUE(QFileInfo::exists(vars().outfilepath)) << vars().outfilepath.toStdString() << dialogs->texts().join('|').toStdString();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("\"4\",\"Bonus\","));
    EXPECT_FALSE(bytes.contains("Theirs"));
}

TEST_F(SetupScreen, ExcelFilesForAllWriteEightFilesWithoutAQuestion)
{
    auto s = open();
    s->findChild<QRadioButton*>(QStringLiteral("rdbppt"))->click();
    const QString dir = folder();
    // Emptied first, so the names read back are those written by this one click.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    s->findChild<QPushButton*>(QStringLiteral("btnall"))->click();
    // No question; one message at the end naming the folder and its files.
    ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->texts()[0].startsWith(QStringLiteral("8 spreadsheet files written in ") + QDir::toNativeSeparators(QDir(dir).absolutePath()) + QStringLiteral(":\n")))
        << dialogs->texts()[0].toStdString();
    QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name);
    // Looking for the line break before the name keeps a match inside the folder path from
    // counting.
    for (const QString& file : files) EXPECT_TRUE(dialogs->texts()[0].contains(QLatin1Char('\n') + file)) << file.toStdString();
    EXPECT_EQ(files, (QStringList{"ABC allows.csv", "ABC bnk.csv", "ABC branch.csv", "ABC cost.csv", "ABC dedns.csv", "ABC grade.csv",
                                  "ABC medaid.csv", "ABC ppt.csv"}));
    // The list chosen before stays chosen.
    EXPECT_EQ(fileName(*s), "ABC ppt.csv");
    // Report number 6 belongs to the list chosen at the start, so the run through the eight lists
    // has put it back.
    EXPECT_EQ(ctx().reportno, 6);
}

TEST_F(SetupScreen, TheMenuOpensTheScreenByItsName)
{
    installSetupListsScreen();
    std::unique_ptr<QDialog> d(screens().create(QStringLiteral("Tqvqrsetup"), nullptr));
    // The cast gives null for a missing dialog as well as for one of another class, so one check
    // covers both.
    EXPECT_NE(qobject_cast<Tqvqrsetup*>(d.get()), nullptr);
}

} // namespace
