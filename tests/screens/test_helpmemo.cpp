// The procedure help panels: each panel's lines, count, height and width as a table; headings
// numbered by their order; the texts composed from the company; a panel shown after a longer one
// keeps nothing of it; the year-end guide's panel buttons one panel at a time in Memo5 and its
// "Year End Notes" read back from the PDF.
#include "screens/common/helpmemo.h"

#include "common/context.h"
#include "common/session.h"
#include "input/arrears.h"
#include "periods/yearendguide.h"
#include "platform/folders.h"
#include "reports/masterfile/helppanels.h"
#include "reports/pdftext.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/periods/qvnewyearendscr.h"
#include "support/fixtures.h"
#include "screens/previewviewers.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>

using namespace qv;

namespace {

// Checks the help panels at three levels: the composed panel text, the memo it is shown in, and
// the year-end guide with its printed notes. SetUp fills the session's context with a company, and
// the panel builders run afterwards and put its code and year into their lines. Showing a panel
// also leaves its content behind for keptpanel(), which one test reads back. The last test drives
// the guide's buttons and catches the report in a local list instead of a viewer.
class HelpPanels : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the temporary root outlives the session and the
    // dialogs guard.
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    ScopedSession session;
    void SetUp() override
    {
        Context& c = ctx();
        // The expected texts further down name ABC and 2025, so they must change together with
        // these values.
        c.c2comp = QStringLiteral("ABC");
        c.c2taxyear = 2025;
        c.c2paid = QStringLiteral("M");
        c.c2paydate = QStringLiteral("25/03/2025");
    }
};

struct PanelCase {
    const char* name;
    // Held as a function so that the panel is composed inside the loop, after SetUp has filled the
    // context.
    std::function<HelpPanel()> build;
    const char* title;
    // The line count includes the title; numbered counts the headings alone.
    int lines, width, numbered;
};

TEST_F(HelpPanels, EachPanelsLinesHeightAndWidth)
{
    const PanelCase cases[] = {
        {"arrears", [] { return j03arrears1(); }, "Arrears Owing to Staff from Past Pay Days", 14, 660, 4},
        {"financial", [] { return j20financialpanel(); }, "Set Up Bank Account Details", 13, 710, 3},
        {"initial checks", [] { return j30checkbalpanel(); }, "Initial Checks", 27, 900, 6},
        {"recapture", [] { return j33redopayrun(); }, "Recapture Missing Pay Period", 15, 710, 4},
        {"final FDS", [] { return j35finalfdspanel(); }, "Final FDS Run", 12, 900, 3},
        {"returns", [] { return j40yendreturnspanel(); }, "Annual Returns", 16, 900, 5},
        {"loan interest", [] { return j50loaninterestpanel(12.5); }, "Calculation of Interest on Outstanding Loans", 9, 350, 0},
    };
    // One memo serves all the cases, so the 15 lines of "recapture" are also checked straight
    // after the 27 of "initial checks".
    QPlainTextEdit memo;
    for (const PanelCase& k : cases) {
        SCOPED_TRACE(k.name);
        const HelpPanel p = k.build();
        showPanel(&memo, p);
        const QStringList lines = memo.toPlainText().split(QLatin1Char('\n'));
        EXPECT_EQ(lines.value(0), QString::fromLatin1(k.title));
        EXPECT_EQ(lines.size(), k.lines);
        // Fifteen pixels a line and 21 over: 27 lines give 27 * 15 + 21 = 426.
        EXPECT_EQ(memo.height(), k.lines * 15 + 21);
        EXPECT_EQ(memo.width(), k.width);
        // Headings numbered 1, 2, 3 ... in their order; every other line indented by five blanks.
        int numbered = 0;
        for (int i = 1; i < lines.size(); ++i) {
            // Only the next number due is accepted. After "2. " a line starting "4. " is not
            // counted, and then fails the check for five blanks.
            if (lines[i].startsWith(QString::number(numbered + 1) + QStringLiteral(". ")))
                ++numbered;
            else
                EXPECT_TRUE(lines[i].startsWith(QStringLiteral("     "))) << lines[i].toStdString();
        }
        EXPECT_EQ(numbered, k.numbered);
        EXPECT_TRUE(memo.font().bold() && memo.font().italic());
    }
    // The arrears panel: 14 lines, 231 pixels, "4. Pay Update" last of its headings.
    showPanel(&memo, j03arrears1());
    EXPECT_EQ(memo.height(), 231);
    EXPECT_TRUE(memo.toPlainText().contains(QStringLiteral("\n4. Pay Update\n")));
}

TEST_F(HelpPanels, TextsComposedFromTheCompany)
{
    const QString checks = j30checkbalpanel().text().join(QLatin1Char('\n'));
    // The panel shows the folder with the platform's own separators, so the expected path is
    // converted too.
    const QString folder = QDir::toNativeSeparators(filesFolder() + QStringLiteral("/ABC/2025/Dec/Update"));
    EXPECT_TRUE(checks.contains(QStringLiteral("     Folder should read ") + folder)) << checks.toStdString();
    EXPECT_TRUE(checks.contains(QStringLiteral("Pay Period of 2025\n")));
    EXPECT_TRUE(checks.contains(QStringLiteral("P1 Return for 2025\n")));
    EXPECT_TRUE(j40yendreturnspanel().text().contains(QStringLiteral("     ITF16 file - ABC 2025 written to CSV subfolder")));
    const QStringList loan = j50loaninterestpanel(12.5).text();
    EXPECT_TRUE(loan.contains(QStringLiteral("     Multiply the O/S Bal by 12.5% giving Amt1")));
    EXPECT_TRUE(loan.contains(QStringLiteral("     Divide Amt1 by 12 Normal Periods giving Amt2"))) << loan.join('|').toStdString();
}

TEST_F(HelpPanels, AHeadingWithoutALineAndAPanelAfterALongerOne)
{
    // Positions 0 to 2 are walked. Position 0 has a heading without a line and position 1 a line
    // without a heading; neither leaves an empty row, and the heading at position 2 is numbered
    // "2." because headings are counted, not positions.
    HelpPanel p;
    p.title = QStringLiteral("T");
    p.positions = 3;
    p.width = 100;
    p.headings[0] = QStringLiteral("Alone");
    p.lines[1] = QStringLiteral("line");
    p.headings[2] = QStringLiteral("Second");
    EXPECT_EQ(p.text(), (QStringList{QStringLiteral("T"), QStringLiteral("1. Alone"), QStringLiteral("     line"), QStringLiteral("2. Second")}));
    QPlainTextEdit memo;
    j30checkbal(&memo);
    // A copy, taken before the next panel replaces the kept content.
    const HelpPanel longer = keptpanel();
    j35finalfds(&memo);
    EXPECT_EQ(memo.toPlainText().split(QLatin1Char('\n')).size(), 12);
    EXPECT_FALSE(memo.toPlainText().contains(QStringLiteral("Other Employment")));
    // The kept content is the last panel's, all of it.
    EXPECT_EQ(keptpanel().title, QStringLiteral("Final FDS Run"));
    for (int i = 8; i < 30; ++i) {
        EXPECT_TRUE(keptpanel().headings[size_t(i)].isEmpty()) << i;
        EXPECT_TRUE(keptpanel().lines[size_t(i)].isEmpty()) << i;
    }
    // The longer panel did fill position 20, so finding it empty above proves that it was cleared.
    EXPECT_FALSE(longer.lines[20].isEmpty());
}

using screentest::Capture;

TEST_F(HelpPanels, YearEndGuideShowsOnePanelAtATimeAndPrintsItsNotes)
{
    Tqvnewyearend s;
    struct Step {
        const char* button;
        const char* title;
    } steps[] = {{"btncheckbal", "Initial Checks"}, {"btnfinalfdsrun", "Final FDS Run"}, {"btnreturns", "Annual Returns"},
                 {"btnredo", "Recapture Missing Pay Period"}};
    for (const Step& k : steps) {
        auto* b = s.findChild<QPushButton*>(QLatin1String(k.button));
        ASSERT_NE(b, nullptr) << k.button;
        b->click();
        EXPECT_EQ(s.Memo5->toPlainText().section(QLatin1Char('\n'), 0, 0), QString::fromLatin1(k.title));
        // The test does not show the screen, and isVisible is false for a child of an unshown
        // window; isHidden tells the memo's own state.
        for (QPlainTextEdit* m : {s.Memo1, s.Memo2, s.Memo3, s.Memo4, s.Memo6, s.Memo7, s.Memo8}) EXPECT_TRUE(m->isHidden()) << k.button;
        EXPECT_FALSE(s.Memo5->isHidden());
    }
    // The last step left "Recapture Missing Pay Period" in Memo5, so the title has to change here.
    s.findChild<QToolButton*>(QStringLiteral("imghelp"))->click();
    EXPECT_EQ(s.Memo5->toPlainText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Initial Checks"));

    std::vector<rep::Document> docs;
    // The viewer keeps a pointer to docs, so docs must live until the viewer is replaced.
    rep::setReportViewer(std::make_unique<Capture>(&docs));
    j35finalfds(s.Memo5);   // the notes print the initial checks whatever panel was last built
    EXPECT_TRUE(s.btnnotesClick());
    // Taken out before the ASSERTs below, which may leave the test and destroy docs.
    rep::setReportViewer({});
    ASSERT_EQ(docs.size(), 1u);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("notes.pdf"));
    ASSERT_TRUE(rep::writePdf(docs[0], pdf));
    const QString text = qvtest::pdfPageLines(pdf, 1).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Year End Notes"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Initial Checks")));
    EXPECT_TRUE(text.contains(QStringLiteral("1. Backup after Pay Update")));
    EXPECT_TRUE(text.contains(QStringLiteral("6. Other Employment Flag")));
}

} // namespace
