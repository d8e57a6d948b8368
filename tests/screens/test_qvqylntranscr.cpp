// The loan transaction screen driven offscreen from both menu items: the recapture item's F9 writes
// the re-input file at once and closes; the report's preview asks first, No changes nothing, and
// the specific loan code comes from the grid.
#include "common/outputnotices.h"
#include "screens/reports/qvqylntranscr.h"
#include "screens/reports/qvqgltranscr.h"
#include "screens/reports/qvqgmedexpscr.h"
#include "screens/reports/qvqgsubsscr.h"
#include "screens/reports/qvqkloanintscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/common/screenregistry.h"
#include "support/widgetevents.h"
#include "screens/previewviewers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using screentest::Capture;

// Gives two employees one loan and one repayment each, under different codes (1001 has 501, 1002
// has 505), so the names on a page show which loans a selection let through. The tests open a
// screen, send it keys or clicks with the answer to its question set beforehand, and then look at
// docs, the dialog texts, the database and whether the screen closed. The other report screens use
// the same employees and add the rows they need.
class LoanTransScreen : public h6test::LoaderTest {
protected:
    std::vector<rep::Document> docs;

    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update QVPARAM set P7FLAG87 = 'Y', P7FLAG122 = 'N'");
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Office')");
        sql("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1NSTFLAG) values ('ABC', 501, 'Staff Loan', 'N')");
        sql("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1NSTFLAG) values ('ABC', 505, 'Car Loan', 'N')");
        for (const char* n : {"1001", "1002"}) {
            sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1FULLNAME, M1ABSENT, M1ENDYR, M1ENDDM) "
                "values ('ABC', ?, '001', ?, 'First', 'First Surname', 'N', 0, 0)",
                {QString::fromLatin1(n), QStringLiteral("Name") + QString::fromLatin1(n)});
            // The medical flag P5FMEDAID starts as 'N' for both employees, which lets the preview
            // test count the 'Y' rows after a No and expect none.
            sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FMEDAID, P5ENDYR, P5ENDDM) values ('ABC', '001', ?, ?, 'N', 0, 0)",
                {QString::fromLatin1(n), QStringLiteral("Name") + QString::fromLatin1(n)});
        }
        const int year = 2025;   // the tax year of the company
        // The loan number is seven characters wide with leading blanks, and the transactions below
        // carry the same form, so the two match as text.
        sql("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6ACNT, L6AMT, L6REPAY, L6BAL, L6TAXYEAR, L6PERIOD, L6DATE) "
            "values ('ABC', '1001', '      1', '501', 500, 50, 500, ?, 1, '01/01/2025')",
            {year});
        sql("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6ACNT, L6AMT, L6REPAY, L6BAL, L6TAXYEAR, L6PERIOD, L6DATE) "
            "values ('ABC', '1002', '      1', '505', 900, 90, 900, ?, 1, '01/01/2025')",
            {year});
        // The entry holds its date twice: year first in L5DATE and day first in L5TRANDATE. The
        // re-input file is expected to show the year-first one.
        sql("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5AMT, L5TAXYEAR, L5PERIOD, L5TDESC, L5TRANDATE) "
            "values ('ABC', '1001', '      1', '2025/01/31', 'R', 50, ?, 1, 'Repayment', '31/01/2025')",
            {year});
        sql("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5AMT, L5TAXYEAR, L5PERIOD, L5TDESC, L5TRANDATE) "
            "values ('ABC', '1002', '      1', '2025/01/31', 'R', 90, ?, 1, 'Repayment', '31/01/2025')",
            {year});
        ctx().c2comp = QStringLiteral("ABC");
        ctx().accesslevel = QStringLiteral("Y");
        rep::setReportViewer(std::make_unique<Capture>(&docs));
    }
    void TearDown() override
    {
        // Dropped before the fixture goes, because the viewer writes into docs through a pointer.
        rep::setReportViewer(nullptr);
        LoaderTest::TearDown();
    }
    std::unique_ptr<Tqvqylntran> open(int reportno)
    {
        // The report number tells the one screen class which menu item it serves: 2 for the
        // recapture file, 1 for the report. It is set before the screen is built, as the tests
        // look at the result straight after opening.
        ctx().reportno = reportno;
        ctx().callmode = QStringLiteral("C");
        auto s = std::make_unique<Tqvqylntran>();
        s->show();
        QApplication::processEvents();
        return s;
    }
};

TEST_F(LoanTransScreen, RecaptureF9WritesTheReinputFileAtOnceAndCloses)
{
    installLoanReportScreens();
    EXPECT_TRUE(screens().has(QStringLiteral("Tqvqylntran")));
    auto s = open(2);
    // The recapture item offers no preview, while the report item in the next test does.
    EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("imgpreview"))->isVisible());
    const QString name = s->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text();
    EXPECT_TRUE(name.startsWith(QStringLiteral("ABC LoanTrans "))) << name.toStdString();
    // The file needs an existing folder, and the path is known only once the screen has opened.
    QDir().mkpath(QFileInfo(vars().outfilepath).path());
    // The key goes to a box inside the screen, as it would with the user in a field, and the
    // screen still has to act on it.
    qvtest::press(s->findChild<QWidget*>(QStringLiteral("cmbpdup")), Qt::Key_F9);
    QApplication::processEvents();
    // No question: only the message naming the file written.
    EXPECT_EQ(dialogs->texts(), QStringList{qv::writtenNotice(vars().outfilepath, true)}) << dialogs->texts().join('|').toStdString();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << vars().outfilepath.toStdString();
    // Text that ends in a line break splits into one piece more than it has lines, the last one
    // empty, so four lines give five pieces.
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5);   // two heading lines, two transactions, the end
    // Index 2 is the first line after the headings. The amount 50 is written with two decimals and
    // the loan number keeps its leading blanks.
    EXPECT_TRUE(lines[2].startsWith("\"001\",\"Office\",\"1001\",\"Name1001\",\"      1\",\"2025/01/31\",\"50.00\",\"R\"")) << lines[2].toStdString();
    EXPECT_FALSE(s->isVisible());
}

TEST_F(LoanTransScreen, PreviewAsksFirstAndTheGridChoosesTheCode)
{
    auto s = open(1);
    EXPECT_TRUE(s->findChild<QWidget*>(QStringLiteral("imgpreview"))->isVisible());
    QTableWidget* grid = s->findChild<QTableWidget*>(QStringLiteral("dbgdedn"));
    EXPECT_FALSE(grid->isVisible());
    // Choosing Yes brings up the grid of loan codes and starts on its first row, 501.
    s->findChild<QComboBox*>(QStringLiteral("cmbspecific"))->setCurrentText(QStringLiteral("Yes"));
    ASSERT_TRUE(grid->isVisible());
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtdedn"))->text(), QStringLiteral("501"));
    // The signal is raised directly, which needs no mouse position. Rows count from 0, so row 1 is
    // the second code, 505.
    grid->cellClicked(1, 0);
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtdesc"))->text(), QStringLiteral("Car Loan"));

    // The answer is set before the click because the question is put and answered inside it.
    dialogs->answer(Answer::No);
    s->btnpreviewClick();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Preview this report?")});
    EXPECT_TRUE(docs.empty());
    // Both employees started with 'N', so a count of 0 shows that No stops the work before any
    // employee is marked.
    EXPECT_EQ(value(QStringLiteral("select count(*) from qvpmaster where p5fmedaid = 'Y'")).toInt(), 0);
    EXPECT_TRUE(s->isVisible());

    dialogs->answer(Answer::Yes);
    s->btnpreviewClick();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const QString text = rep::pageLines(docs[0], 0).join(QLatin1Char('\n'));
    // Code 505 was taken from the grid, so employee 1002 is listed and 1001, whose loan is under
    // 501, is left out.
    EXPECT_TRUE(text.contains(QStringLiteral("Name1002"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Name1001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Specific Code 505"))) << text.toStdString();
    // The balance is still the 900 put in by SetUp although a repayment of 90 is on file: the
    // listing reads the loan and does not post to it.
    EXPECT_EQ(value(QStringLiteral("select l6bal from qvloan where l6number = '1002'")).toDouble(), 900.0);
    EXPECT_FALSE(s->isVisible());
}

TEST_F(LoanTransScreen, InterestListingPreviewsAfterTheQuestionAndHasNoSpreadsheet)
{
    // Interest is type 'I' and is given to 1002 alone. Employee 1001 has just a repayment, so that
    // name on the page would mean the type was ignored.
    sql("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5AMT, L5TAXYEAR, L5PERIOD, L5TDESC, L5TRANDATE) "
        "values ('ABC', '1002', '      1', '2025/01/30', 'I', 12.34, 2025, 1, 'Interest', '30/01/2025')");
    installLoanReportScreens();
    ASSERT_TRUE(screens().has(QStringLiteral("Tqvqkloanint")));
    // Set before the screen is built, to the year of the interest entry.
    ctx().viewyear = 2025;
    auto s = std::make_unique<Tqvqkloanint>();
    s->show();
    QApplication::processEvents();
    EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("edtfromppt"))->isVisible());
    EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("imgexcel"))->isVisible());
    EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("cmbabsent"))->isVisible());
    EXPECT_TRUE(s->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text().startsWith(QStringLiteral("ABC Loan Interest")));
    QWidget* box = s->findChild<QWidget*>(QStringLiteral("cmball"));
    // F8 must bring up nothing at all here, neither a question nor a message, in keeping with the
    // hidden spreadsheet picture.
    qvtest::press(box, Qt::Key_F8);
    EXPECT_TRUE(dialogs->texts().isEmpty());
    dialogs->answer(Answer::No);
    qvtest::press(box, Qt::Key_F5);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Preview this report?")});
    EXPECT_TRUE(docs.empty());
    // No leaves the screen open, so the same screen can be asked again with Yes.
    EXPECT_TRUE(s->isVisible());
    dialogs->answer(Answer::Yes);
    qvtest::press(box, Qt::Key_F5);
    // One document after two presses of F5: the one answered with No added nothing.
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const QString text = rep::pageLines(docs[0], 0).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("12.34"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Name1002"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Name1001"))) << text.toStdString();
    EXPECT_FALSE(s->isVisible());
}

TEST_F(LoanTransScreen, SubscriptionsPreviewAtOnceAndClose)
{
    sql("insert into QVSUBS (S1COMP, S1NUMBER, S1YEAR, S1PERIOD, S1ACTYEAR, S1AMT, S2REFER, S2DATE) values ('ABC', '1001', 2025, 1, 2025, 15.5, 'UNION', '31/01/2025')");
    installLoanReportScreens();
    ASSERT_TRUE(screens().has(QStringLiteral("Tqvqgsubs")));
    auto s = std::make_unique<Tqvqgsubs>();
    s->show();
    QApplication::processEvents();
    // Compared with the context and not with a fixed year, as the test sets no viewing year
    // itself.
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtscryear"))->text(), QString::number(ctx().viewyear));
    EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("imgpdf"))->isVisible());
    // No answer is prepared, since this screen goes straight to the preview, unlike the loan and
    // interest screens.
    qvtest::press(s->findChild<QWidget*>(QStringLiteral("cmbnewpage")), Qt::Key_F5);
    QApplication::processEvents();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(docs.size(), 1u);
    const QString text = rep::pageLines(docs[0], 0).join(QLatin1Char('\n'));
    // The amount 15.5 is printed with two decimals, next to its reference.
    EXPECT_TRUE(text.contains(QStringLiteral("UNION 15.50"))) << text.toStdString();
    EXPECT_FALSE(s->isVisible());
}

TEST_F(LoanTransScreen, MedicalExpensesAskFirstAndStayOpen)
{
    // The expense belongs to society AAA; the last part of the test asks for BBB and so must find
    // nobody.
    sql("insert into QVMEDEXP (M5COMP, M5NUMBER, M5YEAR, M5PERIOD, M5DATE, M5REFER, M5AMT, M5MEDAID, M5CURR, M5DATEFROM) "
        "values ('ABC', '1001', 2025, 1, '2025/01/10', 'DOC1', 30, 'AAA', 'N', '10/01/2025')");
    installLoanReportScreens();
    ASSERT_TRUE(screens().has(QStringLiteral("Tqvqgmedexp")));
    auto s = std::make_unique<Tqvqgmedexp>();
    s->show();
    QApplication::processEvents();
    QComboBox* ytd = s->findChild<QComboBox*>(QStringLiteral("cmbytd"));
    EXPECT_EQ(ytd->currentText(), QStringLiteral("YTD"));
    // With Current the period boxes go away and the file name carries one period, "Per 1".
    ytd->setCurrentText(QStringLiteral("Current"));
    EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("edtfromperiod"))->isVisible());
    EXPECT_TRUE(s->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text().startsWith(QStringLiteral("ABC Med Exp 2025 Per 1")))
        << s->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text().toStdString();
    QWidget* box = s->findChild<QWidget*>(QStringLiteral("cmbnewpage"));
    dialogs->answer(Answer::No);
    qvtest::press(box, Qt::Key_F5);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Create this Report?")});
    EXPECT_TRUE(docs.empty());
    dialogs->answer(Answer::Yes);
    qvtest::press(box, Qt::Key_F5);
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(rep::pageLines(docs[0], 0).join(QLatin1Char('\n')).contains(QStringLiteral("DOC1")));
    // The screen stays after a finished report, unlike the others tested here, which is why the
    // next selection can be made on it without opening it again.
    EXPECT_TRUE(s->isVisible());
    // Another society: nobody, the message, nothing printed.
    sql("insert into QVMEDAID (M4COMP, M4MEDAID, M4NAME) values ('ABC', 'BBB', 'Beta')");
    // Yes turns on the choice of one society, and the code typed next says which.
    s->findChild<QComboBox*>(QStringLiteral("cmbmedaid"))->setCurrentText(QStringLiteral("Yes"));
    s->findChild<QLineEdit*>(QStringLiteral("edtcode"))->setText(QStringLiteral("BBB"));
    dialogs->answer(Answer::Yes);
    qvtest::press(box, Qt::Key_F5);
    // Still the one document from before, so an empty selection sends no blank report to the
    // viewer.
    EXPECT_EQ(docs.size(), 1u);
    // The texts of the earlier questions are still in the list, so the message is looked for at
    // its end.
    EXPECT_EQ(dialogs->texts().last(), kNoMedicalExpenses);
}

TEST_F(LoanTransScreen, LeaveScreensAskFirstAndClose)
{
    // The types are put in with LE before SI; the screen opens on the first, and row 1 of the grid
    // is the second.
    sql("insert into QVLVETYPE (L2COMP, L2LVETYPE, L2DESC, L2MAX) values ('ABC', 'LE', 'Normal Leave', 0)");
    sql("insert into QVLVETYPE (L2COMP, L2LVETYPE, L2DESC, L2MAX) values ('ABC', 'SI', 'Sick Leave', 0)");
    installLoanReportScreens();
    ASSERT_TRUE(screens().has(QStringLiteral("Tqvqgltran")));
    ASSERT_TRUE(screens().has(QStringLiteral("Tqvqglptran")));
    {
        // The inner block ends the first screen's life before the second one is built.
        auto s = std::make_unique<Tqvqgltran>();
        s->show();
        QApplication::processEvents();
        EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtltype"))->text(), QStringLiteral("Normal Leave"));
        QTableWidget* grid = s->findChild<QTableWidget*>(QStringLiteral("dbgltype"));
        EXPECT_FALSE(grid->isVisible());
        // The signal reaches the screen although the grid is hidden, so the grid need not be
        // opened first.
        grid->cellClicked(1, 0);
        EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtltype"))->text(), QStringLiteral("Sick Leave"));
        EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("imgexcel"))->isVisible());
        QWidget* box = s->findChild<QWidget*>(QStringLiteral("cmbcurrent"));
        dialogs->answer(Answer::No);
        qvtest::press(box, Qt::Key_F5);
        EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Preview this report?")});
        EXPECT_TRUE(docs.empty());
        dialogs->answer(Answer::Yes);
        qvtest::press(box, Qt::Key_F5);
        ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(rep::pageLines(docs[0], 0).join(QLatin1Char('\n')).contains(QStringLiteral("Sick Leave")));
        EXPECT_FALSE(s->isVisible());
    }
    // Removes the first screen's texts, so a failure below prints only what the second screen
    // said.
    dialogs->clear();
    auto s = std::make_unique<Tqvqglptran>();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->findChild<QComboBox*>(QStringLiteral("cmbtype"))->currentText(), QStringLiteral("Leave Journals"));
    dialogs->answer(Answer::Yes);
    qvtest::press(s->findChild<QWidget*>(QStringLiteral("cmball")), Qt::Key_F5);
    // The documents add up over the whole test: docs[0] is the first screen's preview and docs[1]
    // is this one.
    ASSERT_EQ(docs.size(), 2u) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(rep::pageLines(docs[1], 0).join(QLatin1Char('\n')).contains(QStringLiteral("Leave Journal Transaction Listing")));
    EXPECT_FALSE(s->isVisible());
}

} // namespace
