// The cost centre analysis screen driven offscreen: opened as "NAV Interface" (printmode "A") it
// offers "Pastel CSV File", which writes the journal file and closes the screen; F8 previews the
// salaries journal; F5 previews the analysis and the keys are dead after a run; "Reset Pay Points"
// is refused while another station holds the major-run lock and otherwise copies the period's pay
// point and cost centre onto the year-to-date allowances.
#include "screens/exports/qvaccumscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "reports/reportoutput.h"
#include "reports/reportrender.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include "common/passwords.h"
#include <gtest/gtest.h>

using qv::ctx;

namespace {

// Runs the screen against a small seeded company and checks what a run leaves behind: files, table
// rows, questions asked and the first page of a preview. SetUp fills the tables and the global
// context and installs this viewer, which copies the page into the fixture instead of opening a
// window. A test calls open() before it constructs the screen, since the mode and report number
// travel through the context. Answers are queued before the click or key that asks, because the
// question is answered while that call is still running.
struct AccumViewer : qv::rep::ReportViewer {
    // Borrowed pointers into the fixture, which must outlive the installed viewer.
    QStringList* seen;
    int* shown;
    AccumViewer(QStringList* s, int* n) : seen(s), shown(n) {}
    void preview(const qv::rep::Document& doc, int) override
    {
        *seen = qv::rep::pageLines(doc, 0);
        ++*shown;
    }
};

class CostScreen : public h6test::LoaderTest {
protected:
    QStringList seen;
    int shown = 0;

    // GoogleTest makes a new fixture object for each test, so a viewer left installed would write
    // through pointers to a destroyed one. It goes first, then the base class cleans up.
    void TearDown() override
    {
        qv::rep::setReportViewer(nullptr);
        LoaderTest::TearDown();
    }
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update qvparam set p7flag87 = 'Y', p7flag88 = 'N', p7flag43 = 'N', p7flag122 = 'N' where p7comp = 'ABC'");
        sql("update qvcompany set c2f6 = 'N', c2poweron = 'N' where c2comp = 'ABC'");
        // Cost codes are padded on the left to six characters. The same padded form has to appear
        // in the employee, transaction and allowance rows for them to match.
        sql("insert into qvcost (c1comp, c1cost, c1desc, c1dept) values ('ABC', '   A01', 'Workshop', '    12')");
        sql("insert into qvcost (c1comp, c1cost, c1desc, c1dept) values ('ABC', 'zzzzzz', 'Totals', '')");
        sql("insert into qvallow (a1comp, a1allow, a1desc, a1type) values ('ABC', 5, 'Housing', 'T')");
        sql("insert into qvmaster (m1comp, m1number, m1cost, m1ppt, m1current) values ('ABC', '00001', '   A01', '001', 'Y')");
        // The amounts balance: gross 1100 less PAYE 100 is net 1000. The journal tests look for
        // these as 1100, -100 and -1000.
        sql("insert into qvmtd (m3comp, m3number, m3netsal, m3gross, m3paye, m3net) values ('ABC', '00001', 1000, 1100, 100, 1000)");
        sql("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values ('ABC', '00001', 1, 5, 100)");
        // In period 2 the transaction has A02 and 002 while the allowance line still has A01 and
        // 001. That difference is what a pay point reset has to copy; period 1 already agrees.
        for (int p = 1; p <= 2; ++p) {
            sql("insert into qvtran (t1comp, t1number, t1year, t1period, t1cost, t1ppt) values ('ABC', '00001', 2025, ?, ?, ?)",
                {p, p == 1 ? "   A01" : "   A02", p == 1 ? "001" : "002"});
            sql("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1cost, y1ppt) "
                "values ('ABC', '00001', 2025, ?, 1, 5, 100, '   A01', '001')",
                {p});
        }
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        qv::rep::setReportViewer(std::make_unique<AccumViewer>(&seen, &shown));
    }
    // Call it before constructing the screen. It also sets periodrange back to N, so a test that
    // wants the year-to-date form sets Y after this call.
    void open(const QString& printmode, int reportno)
    {
        ctx().printmode = printmode;
        ctx().reportno = reportno;
        ctx().periodrange = "N";
    }
};

TEST_F(CostScreen, NavInterfaceWritesThePastelFileAndCloses)
{
    open("A", 2);
    qv::Tqvaccum screen;
    auto* pastel = screen.findChild<QPushButton*>("btnpastel");
    ASSERT_TRUE(pastel);
    EXPECT_TRUE(pastel->isVisibleTo(&screen));
    EXPECT_EQ(screen.fileTitle(), "ABC Pastel 31 03 2025 C");
    dialogs->answer(qv::Answer::Yes);
    pastel->click();
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Create the Pastel CSV Journal?"));
    EXPECT_EQ(screen.result(), QDialog::Rejected);
    QFile f(QDir(ctx().csvfolder).filePath("ABC Pastel 31 03 2025 C.csv"));
    // Stops the test here if the file is missing, with its path in the message.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QByteArray bytes = f.readAll();
    // The date is month first without leading zeros, the account is padded with blanks inside its
    // quotes, and the line ends in CR LF. The three amounts checked, 1100, -1000 and -100, add up
    // to zero.
    EXPECT_TRUE(bytes.contains("\"3/31/2025\",\"31\",\"3\",\"2025\",\"     11110          \",\"Gross Pay\",\"1100\",\"0\"\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\"     11120          \",\"Net Pay\",\"-1000\",\"0\"\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\"     11115          \",\"PAYE\",\"-100\",\"0\"\r\n")) << bytes.toStdString();
}

TEST_F(CostScreen, AFailedJournalIsReportedOnceAndLeavesNoFile)
{
    sql("create exception qvtestjnl 'forced journal failure'");
    // Makes the database itself reject the first journal row, so the failure arrives in the middle
    // of the run, after the question has been answered.
    sql("create trigger qvtestjnltrg for qvjsage before insert as begin exception qvtestjnl; end");
    open("A", 2);
    qv::Tqvaccum screen;
    dialogs->answer(qv::Answer::Yes);
    screen.findChild<QPushButton*>("btnpastel")->click();
    const QStringList errors = dialogs->texts(qv::ScriptedDialogs::Kind::Error);
    // Must hold before front() is called, which is undefined on an empty list.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains("forced journal failure")) << errors.front().toStdString();
    EXPECT_FALSE(QFile::exists(QDir(ctx().csvfolder).filePath("ABC Pastel 31 03 2025 C.csv")));
    // The failure leaves no accumulated cost rows, and the company's accumulation mark stays
    // blank. A null mark passes too, since it reads as an empty string.
    EXPECT_EQ(value("select count(*) from qvytdcost where y9comp = 'ABC'").toInt(), 0);
    EXPECT_EQ(value("select c2costaccum from qvcompany where c2comp = 'ABC'").toString().trimmed(), "");
}

TEST_F(CostScreen, DoubleClicksToggleAndTheYearBoxTakesNumbersOnly)
{
    open("P", 2);
    qv::Tqvaccum screen;
    auto* stime = screen.findChild<QComboBox*>("cmbstime");
    auto* both = screen.findChild<QComboBox*>("cmbboth");
    QTest::mouseDClick(stime, Qt::LeftButton);
    EXPECT_EQ(stime->currentText(), "Yes");
    // The choice feeds the file name, so switching it to Yes adds the suffix at once.
    EXPECT_TRUE(screen.fileTitle().endsWith(" C Stime")) << screen.fileTitle().toStdString();
    QStringList seenBoth;
    // Three double clicks step through three different choices, in the order listed below.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseDClick(both, Qt::LeftButton);
        seenBoth << both->currentText();
    }
    EXPECT_EQ(seenBoth, QStringList({"Both MTD & YTD", "Year to Date Only", "Month to Date Only"}));
    QTest::keyClick(screen.findChild<QLineEdit*>("edtscryear"), Qt::Key_A);
    EXPECT_TRUE(dialogs->saw("Non Numeric Field"));
}

TEST_F(CostScreen, ReportThreeIsTheZwgJournal)
{
    open("P", 3);
    qv::Tqvaccum screen;
    // The report number alone turns the analysis into the journal; the print mode is the same P as
    // in the other analysis tests.
    EXPECT_EQ(screen.windowTitle(), "Cost Journal in ZWG");
    EXPECT_TRUE(screen.fileTitle().startsWith("ABC ZWG Journal ")) << screen.fileTitle().toStdString();
}

TEST_F(CostScreen, F10WritesThePdfAndEscapeCloses)
{
    open("P", 2);
    qv::Tqvaccum screen;
    dialogs->answer(qv::Answer::Yes);
    QTest::keyClick(&screen, Qt::Key_F10);
    EXPECT_TRUE(dialogs->saw("Are you sure you want to create the Cost Centre Analysis PDF?"));
    // lastFile() holds the full path, so the ending is compared here and the file itself looked up
    // next.
    EXPECT_TRUE(screen.lastFile().endsWith("ABC CostcentreA 31 03 2025 C.pdf")) << screen.lastFile().toStdString();
    EXPECT_TRUE(QFile::exists(screen.lastFile()));
    screen.findChild<QPushButton*>("btnexit")->click();
    EXPECT_EQ(screen.result(), QDialog::Rejected);
}

TEST_F(CostScreen, YearToDateCallTakesTheUpdatedPeriodsOfTheYear)
{
    sql("update qvparam set p7flag87 = 'N' where p7comp = 'ABC'");
    open("P", 2);
    // Has to follow open(), which writes N, and come before the constructor, which acts on it.
    ctx().periodrange = "Y";
    qv::Tqvaccum screen;
    EXPECT_EQ(screen.findChild<QComboBox*>("cmbrange")->currentText(), "Yes");
    EXPECT_FALSE(screen.findChild<QComboBox*>("cmbcurrent")->isVisibleTo(&screen));
    // The constructor writes the period range into the shared context: from 1 up to the number of
    // updated periods.
    EXPECT_EQ(ctx().fromperiod, 1);
    EXPECT_EQ(ctx().toperiod, ctx().yearupdates);
    EXPECT_FALSE(screen.options().current);
}

TEST_F(CostScreen, TheMonthEndSetRunsTheAnalysisWithoutTheWindow)
{
    struct Case {
        const char* printmode;
        const char* ending;
    };
    // The mode picks the output, F for PDF and E for CSV, under the same base name.
    for (const Case& c : {Case{"F", ".pdf"}, Case{"E", ".csv"}}) {
        open(c.printmode, 1);
        QString file;
        // No screen is built here; the function hands the written path back through the pointer.
        ASSERT_TRUE(qv::d83costcentre(&file)) << c.printmode;
        EXPECT_TRUE(file.endsWith(QStringLiteral("ABC CostcentreA 31 03 2025 C") + c.ending)) << file.toStdString();
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm).isEmpty()) << "nothing asked";
    }
}

TEST_F(CostScreen, F8PreviewsTheSalariesJournalOnlyOutsidePreviewMode)
{
    open("P", 2);
    {
        qv::Tqvaccum screen;
        QTest::keyClick(&screen, Qt::Key_F8);
        EXPECT_EQ(shown, 0);
        EXPECT_FALSE(dialogs->saw("Are you sure you want to Create the Journal?"));
    }
    open("A", 2);
    qv::Tqvaccum screen;
    dialogs->answer(qv::Answer::Yes);
    QTest::keyClick(&screen, Qt::Key_F8);
    // A hard stop, because seen holds a page only after the viewer has been called.
    ASSERT_EQ(shown, 1);
    EXPECT_TRUE(seen.join('\n').contains("Salaries Journal")) << seen.join('\n').toStdString();
    EXPECT_TRUE(seen.join('\n').contains("11110 Gross Pay 1,100.00")) << seen.join('\n').toStdString();
}

TEST_F(CostScreen, F5PreviewsAndTheKeysAreDeadAfterARun)
{
    open("P", 2);
    qv::Tqvaccum screen;
    // No answer is queued for this key, unlike for the button further down.
    QTest::keyClick(&screen, Qt::Key_F5);
    ASSERT_EQ(shown, 1);
    EXPECT_TRUE(seen.join('\n').contains("Cost Centre Analysis"));
    EXPECT_TRUE(seen.join('\n').contains("5 Housing 100.00")) << seen.join('\n').toStdString();
    // The screen stays busy after the run has finished, which is why the second F5 leaves the
    // count at 1.
    EXPECT_TRUE(screen.busy());
    QTest::keyClick(&screen, Qt::Key_F5);
    EXPECT_EQ(shown, 1);
    // The button still works.
    dialogs->answer(qv::Answer::Yes);
    screen.findChild<QPushButton*>("btnpreview")->click();
    EXPECT_EQ(shown, 2);
    // A completed run marks the company as accumulated, the mark that stays blank when the journal
    // fails.
    EXPECT_EQ(value("select c2costaccum from qvcompany where c2comp = 'ABC'").toString().trimmed(), "Y");
}

TEST_F(CostScreen, ResetPayPointsIsRefusedUnderTheLockAndCopiesThePeriodsOtherwise)
{
    open("P", 2);
    ctx().viewyear = 2025;
    ctx().fromperiod = 1;
    ctx().toperiod = 2;
    qv::Tqvaccum screen;
    // Set a second time because constructing a screen can rewrite the range in the context, as the
    // year-to-date call does. The click has to find periods 1 to 2.
    ctx().fromperiod = 1;
    ctx().toperiod = 2;
    // Reads the table afresh on each call. Ordering by period makes two lists comparable line by
    // line, and trimming takes the padding off the codes.
    auto rows = [&] {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec("select y1period, y1ppt, y1cost from qvytdallow where y1comp = 'ABC' order by y1period");
        while (q.next()) out << QString("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toString().trimmed(), q.value(2).toString().trimmed());
        return out;
    };
    const QStringList before = rows();
    sql("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'");
    sql("update qvparam set p7flag89 = 'Y' where p7comp = 'ABC'");
    // One Yes is queued and No is the fallback, so the first question is accepted and whatever is
    // asked after it is declined.
    dialogs->setDefaultAnswer(qv::Answer::No);
    dialogs->answer(qv::Answer::Yes);   // the question; the override is refused
    screen.findChild<QPushButton*>("btnfixppt")->click();
    EXPECT_TRUE(dialogs->saw(qv::costs::kResetPayPointsQuestion));
    EXPECT_EQ(rows(), before);
    // Releases the lock and leaves p7flag89 at Y, so the company's c2poweron is the one setting
    // that differs between the two clicks.
    sql("update qvcompany set c2poweron = 'N' where c2comp = 'ABC'");
    dialogs->answer(qv::Answer::Yes);
    screen.findChild<QPushButton*>("btnfixppt")->click();
    // Period 1 comes out as it was; period 2 takes 002 and A02 from its transaction.
    EXPECT_EQ(rows(), QStringList({"1 001 A01", "2 002 A02"}));
}

// Under enquiry-only access "Reset Pay Points" is not offered, and a click that reaches it anyway
// changes no year-to-date line.
TEST_F(CostScreen, ResetPayPointsFollowsTheAccessLevel)
{
    open("P", 2);
    ctx().viewyear = 2025;
    ctx().fromperiod = 1;
    ctx().toperiod = 2;
    auto rows = [&] {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec("select y1period, y1ppt, y1cost from qvytdallow where y1comp = 'ABC' order by y1period");
        while (q.next()) out << QString("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toString().trimmed(), q.value(2).toString().trimmed());
        return out;
    };
    const QStringList before = rows();
    // Set before the screen exists, as the button's visibility is checked right after
    // construction.
    ctx().accesslevel = "E";
    {
        qv::Tqvaccum screen;
        ctx().fromperiod = 1;
        ctx().toperiod = 2;
        auto* reset = screen.findChild<QPushButton*>("btnfixppt");
        ASSERT_TRUE(reset);
        EXPECT_FALSE(reset->isVisibleTo(&screen));
        // With Yes as the fallback, unchanged rows cannot be put down to a declined question; the
        // access level has to stop the run.
        dialogs->setDefaultAnswer(qv::Answer::Yes);
        // click() acts on a hidden button as long as it is enabled, so the handler is reached
        // although the button is not shown.
        reset->click();
        EXPECT_TRUE(dialogs->saw(qv::kEnquireOnly)) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(rows(), before);
    }
    ctx().accesslevel = "Y";
    qv::Tqvaccum screen;
    EXPECT_TRUE(screen.findChild<QPushButton*>("btnfixppt")->isVisibleTo(&screen));
}

} // namespace

TEST_F(CostScreen, TheRunTakesTheCompanysLevyAndCurrencySettings)
{
    open("P", 2);
    qv::Tqvaccum screen;
    // The settings change after the screen was built, and the options below still reflect them:
    // options() reads the context when called.
    ctx().p7flag37 = "Y";
    ctx().p7flag57 = "Y";
    ctx().q1flag63 = "Y";
    ctx().p7nstamt = 40;
    // With the current period's own rate at zero, the cross rate comes from c3crossrate, here 25.
    ctx().periodrate[size_t(ctx().c2period)] = 0;
    ctx().c3crossrate = 25;
    ctx().p7flag122 = "C";
    qv::costs::CostOptions o = screen.options();
    EXPECT_TRUE(o.mandev);
    EXPECT_TRUE(o.stds);
    EXPECT_TRUE(o.stdsUsdApart);
    EXPECT_DOUBLE_EQ(o.usdPercent, 40);
    EXPECT_DOUBLE_EQ(o.crossRate, 25);
    EXPECT_FALSE(o.usdOnlyCodes);
    ctx().p7flag37 = "N";
    // The letter A alone does not switch the fund codes; with no company totals stored for the
    // period the answer is still false.
    ctx().p7flag122 = "A";
    o = screen.options();
    EXPECT_FALSE(o.mandev);
    // Paid in US$ only: the period's company totals decide whether the local fund codes are the US$ ones.
    EXPECT_FALSE(o.usdOnlyCodes);
    // The totals row is keyed to the context's current tax year and period, under pay point 999.
    // The next options() call on the same screen picks it up and turns the answer to true.
    sql("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values ('ABC', '999', ?, ?, 'E')", {ctx().c2taxyear, ctx().c2period});
    o = screen.options();
    EXPECT_TRUE(o.usdOnlyCodes);
}
