// "Allowances + Deductions by Period" opened from the main menu over a company made by the
// take-on run: no employees, no screen; the options, the period buttons, F3/F4, "Show Other Grid",
// the preview (F5, no question), the comma-separated file (F8) and the PDF (its image) with their
// questions, the PDF read back, and no stored year-to-date line changed by any of it.
#include "app/menuversion.h"
#include "app/qvmenuscr.h"
#include "common/sharedvars.h"
#include "reports/pdftext.h"
#include "reports/reportheads.h"
#include "reports/reportoutput.h"
#include "reports/reportrender.h"
#include "platform/folders.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/qvytdallowscr.h"
#include "screens/reports/reportscreens.h"
#include "support/payruncompany.h"
#include "support/tablerows.h"
#include "app/previewviewers.h"
#include "app/widgetfinders.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using apptest::Capture;

class YtdAllowScreen : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        // A fatal failure inside takeOnCompany returns only from that function, so it has to be
        // checked here before the setup goes on; the tests check it again for the same reason.
        if (HasFatalFailure()) return;
        ctx().accesslevel = QStringLiteral("Y");
        // The hooks are copied before they are replaced, because TearDown restores them from this
        // copy.
        saved = menuHooks();
        menuHooks().readParameters = [] {};
        menuHooks().readCalendar = [] {};
        menuHooks().currencyCaption = [] {};
        menuHooks().reloadCompany = [] {};
        installReportScreens();
        rep::setReportViewer(std::make_unique<Capture>(&previewed));
    }
    void TearDown() override
    {
        // Tests put their own lambda in place of the period range dialog; the one found when the
        // fixture was made goes back here.
        rangeDialogs().showperiodrange = savedRange;
        rep::setReportViewer({});
        screens().setModalRunner({});
        // The registry is emptied so that the next SetUp can register its screens afresh.
        for (const QString& n : screens().names()) screens().unregisterScreen(n);
        menuHooks() = saved;
        PayRunCompany::TearDown();
    }
    // Gives two employees one allowance and one deduction line in each of periods 1 to 3, which
    // makes 2 x 3 x 2 = 12 stored lines. Tests that need figures call it before opening the
    // screen.
    void staffAndLines()
    {
        createEmployee(QStringLiteral("00001"), ppt);
        createEmployee(QStringLiteral("00002"), ppt);
        exec(QStringLiteral("update qvcodates set c3currency = 'Z' where c3comp = 'ABC'"));
        for (int p = 1; p <= 3; ++p) {
            // These rows mark periods 1 to 3 as updated, which is why the screen opens on period
            // 3. The date pattern puts a fixed zero before the month, so it suits single-digit
            // periods only.
            exec(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', ?, 2025, ?, ?)"),
                 {cost, p, QStringLiteral("25/0%1/2025").arg(p)});
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7crossrate, c7rel) "
                                "values ('ABC', '999', 2025, ?, 'E', 25, 'R')"),
                 {p});
            for (const char* n : {"00001", "00002"}) {
                // The amount is 100 times the period, so an employee has 100, 200 and 300,
                // together the 600 looked for in the PDF.
                exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1qty, y1amt, y1sem, y1type, "
                                    "y1moved, y1nstamt, y1rtgsamt, y1justrtgs) values ('ABC', ?, 2025, ?, 1, 1, 1, ?, '1', 'Q', 'Y', 3, 4, 5)"),
                     {QString::fromLatin1(n), p, 100.0 * p});
                // Deduction 100 carries 10, 20 and 30. It is the line that "Just PAYE" keeps and
                // "Just Std Dedns" leaves out.
                exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2qty, y2amt, y2sem, y2moved, "
                                    "y2stddedn, y2ntsamt) values ('ABC', ?, 2025, ?, 1, 100, 0, ?, '1', 'Y', 'Q', 9)"),
                     {QString::fromLatin1(n), p, 10.0 * p});
            }
        }
        // Once committed, the lines cannot be lost to a later rollback while the screen is in use.
        dm().ibquorin.commit();
        ctx().m1number = QStringLiteral("00001");   // the employee in hand, shown first
    }
    // A snapshot of both year-to-date tables as text rows; comparing one taken before with one
    // taken after shows changed values as well as added or missing rows.
    static QStringList stored()
    {
        return qvtest::tableRows(QStringLiteral("qvytdallow"), false) + qvtest::tableRows(QStringLiteral("qvytddedn"), false);
    }
    // Opens the screen from the menu and runs `body` on it while it is shown.
    void openFromMenu(const std::function<void(Tqvytdallow*)>& body)
    {
        shown = false;
        // Runs in place of the modal loop: it shows the dialog, lets pending events finish, calls
        // the body and closes the dialog. All of this happens inside menu.click, so the body's
        // results are ready when openFromMenu returns.
        screens().setModalRunner([&](QDialog* d) {
            shown = true;
            d->show();
            QApplication::processEvents();
            // The body runs only if the dialog is the expected screen. For another dialog shown
            // would still be true, but nothing would be tested on it.
            if (auto* s = qobject_cast<Tqvytdallow*>(d)) body(s);
            d->close();
            return 0;
        });
        Tqvmenu menu;
        menu.click(QStringLiteral("YTD Enquiries|Allowances + Deductions by Period"));
    }

    MenuHooks saved;
    // Initialised when the fixture object is made, before a test can replace the dialog, so it
    // holds the handler to restore.
    std::function<bool()> savedRange = rangeDialogs().showperiodrange;
    QStringList previewed;
    bool shown = false;
};

// A key as the box with the focus gets it.
void ytdAllowPress(QWidget* w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    // With no focused child the window itself gets the key. sendEvent delivers it at once, so the
    // effect can be checked on the next line.
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    QApplication::sendEvent(target, &e);
}

using apptest::child;

TEST_F(YtdAllowScreen, NoEmployeesNoScreen)
{
    if (HasFatalFailure()) return;
    exec(QStringLiteral("delete from qvmaster where m1comp = 'ABC'"));
    openFromMenu([](Tqvytdallow*) {});
    // The runner sets shown as soon as a dialog is started, so false means that the menu stopped
    // before opening the screen.
    EXPECT_FALSE(shown);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Please take on employees first")));
}

TEST_F(YtdAllowScreen, OptionsOutputsAndNavigationWriteNothing)
{
    if (HasFatalFailure()) return;
    staffAndLines();
    const QStringList before = stored();
    // 6 allowance and 6 deduction lines. Stopping on another count keeps the final comparison from
    // passing on two empty snapshots.
    ASSERT_EQ(before.size(), 12);
    bool closedByF4 = false;
    openFromMenu([&](Tqvytdallow* s) {
        EXPECT_EQ(s->employeeShown(), QStringLiteral("00001"));
        EXPECT_EQ(s->periodShown(), 3) << "the last updated period of the current year";
        ASSERT_EQ(s->shownAllowLines().size(), 1u);
        EXPECT_EQ(s->shownAllowLines()[0].period, 3);
        // The suggested name is made of company, employee, year and period; only the part after
        // the last slash is compared, so the folder does not matter.
        EXPECT_EQ(child<QLineEdit>(s, "edtfilepathname")->text().section(QLatin1Char('/'), -1),
                  QStringLiteral("ABC00001 Moyo  YTD allow 2025 period 3.csv"));
        // The one-period preview is headed by its period.
        ytdAllowPress(s, Qt::Key_F5);
        EXPECT_TRUE(previewed.join('|').contains(QStringLiteral("Period 3 "))) << previewed.join('|').toStdString();
        // The expected date is read from the calendar table qvcodates, not from the dates that
        // staffAndLines writes to qvcntr.
        const QString payday3 = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = 3"))
                                    .toString()
                                    .trimmed();
        EXPECT_TRUE(previewed.join(QLatin1Char('|')).contains(QStringLiteral("Pay Date ") + payday3)) << "the pay date of the period printed";
        // A year swap: the earlier year has no lines; back to this year.
        rangeDialogs().showperiodrange = [] {
            ctx().viewyear = 2023;
            return true;
        };
        s->edtscryearClick();
        EXPECT_EQ(child<QLineEdit>(s, "edtscryear")->text(), QStringLiteral("2023"));
        EXPECT_EQ(s->periodShown(), 1) << "two or more years back starts at period 1";
        EXPECT_TRUE(s->shownAllowLines().empty());
        rangeDialogs().showperiodrange = [] {
            ctx().viewyear = 2025;
            return true;
        };
        s->edtscryearClick();
        // Back in the current year the screen goes to the last updated period again and does not
        // stay on period 1.
        EXPECT_EQ(s->periodShown(), 3);
        EXPECT_EQ(s->shownAllowLines().size(), 1u);
        // Period buttons: down to 0 and no further, up past the last update to empty grids.
        for (int i = 0; i < 5; ++i) child<QPushButton>(s, "btnlastp")->click();
        // Three clicks lead from 3 to 0 and the other two change nothing.
        EXPECT_EQ(s->periodShown(), 0);
        for (int i = 0; i < 5; ++i) child<QPushButton>(s, "btnnextp")->click();
        // Going up there is no stop at the last updated period: five clicks from 0 give 5, where
        // no lines are stored.
        EXPECT_EQ(s->periodShown(), 5);
        EXPECT_TRUE(s->shownAllowLines().empty());
        // All periods.
        child<QComboBox>(s, "cmball")->setCurrentText(QStringLiteral("Yes"));
        // The screen still stands on the empty period 5, so the three lines show that "All"
        // overrides the period.
        EXPECT_EQ(s->shownAllowLines().size(), 3u);
        EXPECT_EQ(s->shownDednLines().size(), 3u);
        // "Just PAYE" and "Just Std Dedns": the box changed last wins.
        child<QComboBox>(s, "cmbjustpaye")->setCurrentText(QStringLiteral("Yes"));
        child<QComboBox>(s, "cmbjustdedns")->setCurrentText(QStringLiteral("Yes"));
        EXPECT_EQ(child<QComboBox>(s, "cmbjustpaye")->currentText(), QStringLiteral("No"));
        EXPECT_TRUE(s->shownDednLines().empty()) << "PAYE is no standard deduction";
        child<QComboBox>(s, "cmbjustpaye")->setCurrentText(QStringLiteral("Yes"));
        EXPECT_EQ(child<QComboBox>(s, "cmbjustdedns")->currentText(), QStringLiteral("No"));
        EXPECT_EQ(s->shownDednLines().size(), 3u);
        // The name follows the options: "All" takes the place of the period and "Tax PAYE" is
        // added for the filter set just before.
        EXPECT_TRUE(child<QLineEdit>(s, "edtfilepathname")->text().endsWith(QStringLiteral(" YTD allow 2025 All Tax PAYE.csv")));
        // "Show Other Grid" swaps the history grids.
        const bool one = child<QTableView>(s, "dbgtran")->isVisible();
        child<QPushButton>(s, "btnoptions")->click();
        EXPECT_EQ(child<QTableView>(s, "dbgtran")->isVisible(), !one);
        EXPECT_EQ(child<QTableView>(s, "dbgnsttran")->isVisible(), one);
        // F5 previews without a question.
        dialogs->clear();
        ytdAllowPress(s, Qt::Key_F5);
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        // The list has not been cleared since the first F5, so the texts looked for here are ones
        // that a one-period preview would not give, such as "All Periods".
        const QString text = previewed.join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QStringLiteral("All Periods"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Employee YTD Deductions")));
        EXPECT_TRUE(text.contains(QStringLiteral("Pay Days Left")));
        // F8: No writes no file, Yes writes it.
        const QString csv = child<QLineEdit>(s, "edtfilepathname")->text();
        // A file left from before would spoil both checks, the one that No writes nothing and the
        // one that Yes does.
        QFile::remove(csv);
        dialogs->answer(Answer::No);
        ytdAllowPress(s, Qt::Key_F8);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to create this Excel File?")));
        EXPECT_FALSE(QFileInfo::exists(csv));
        dialogs->answer(Answer::Yes);
        ytdAllowPress(s, Qt::Key_F8);
        EXPECT_TRUE(QFileInfo::exists(csv)) << csv.toStdString() << dialogs->texts().join(QLatin1Char(124)).toStdString();
        // The PDF image: No makes no file.
        const QString pdfPath = joinPath(folderUnderRoot(ctx().pdffolder), QFileInfo(csv).completeBaseName() + QStringLiteral(".pdf"));
        // The PDF shares the csv file's base name but lies in the PDF folder. An old copy is
        // removed so that its presence later proves this run wrote it.
        QFile::remove(pdfPath);
        dialogs->answer(Answer::No);
        child<QToolButton>(s, "imgpdf")->click();
        EXPECT_FALSE(QFileInfo::exists(pdfPath)) << pdfPath.toStdString();
        dialogs->answer(Answer::Yes);
        child<QToolButton>(s, "imgpdf")->click();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this PDF?")));
        const QString pdf = repvars().pdffile;
        EXPECT_EQ(pdf, pdfPath);
        ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
        const QString pdfText = qvtest::pdfPageLines(pdf, 1).join(QLatin1Char('\n'));
        EXPECT_TRUE(pdfText.contains(QStringLiteral("All Periods"))) << pdfText.toStdString();
        // 100 + 200 + 300 for periods 1 to 3 of employee 00001.
        EXPECT_TRUE(pdfText.contains(QStringLiteral("600"))) << "the total of the three periods";
        // F3 and F4 step through the employees; F4 before the first closes.
        ytdAllowPress(s, Qt::Key_F3);
        EXPECT_EQ(s->employeeShown(), QStringLiteral("00002"));
        ytdAllowPress(s, Qt::Key_F4);
        EXPECT_EQ(s->employeeShown(), QStringLiteral("00001"));
        ytdAllowPress(s, Qt::Key_F4);
        // Read before the runner calls close() itself; afterwards the screen would be hidden in
        // any case.
        closedByF4 = !s->isVisible();
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(closedByF4);
    // Compared after the screen has closed, so that writes made on closing would show as well.
    EXPECT_EQ(stored(), before);
}

TEST_F(YtdAllowScreen, CurrencyBoxStepsAndReadOnlyBoxesTakeOnlyDigits)
{
    if (HasFatalFailure()) return;
    staffAndLines();
    openFromMenu([&](Tqvytdallow* s) {
        auto* currency = child<QComboBox>(s, "cmbcurrency");
        child<QComboBox>(s, "cmball")->setCurrentText(QStringLiteral("Yes"));
        // The order a double click steps through, starting from "All"; the fourth step comes back
        // to it, which proves the list wraps round.
        const char* steps[] = {"Just ZWG", "Just US$", "Both Currencies", "All"};
        for (const char* step : steps) {
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(currency, &dbl);
            EXPECT_EQ(currency->currentText(), QString::fromLatin1(step));
        }
        currency->setCurrentText(QStringLiteral("Dollars"));
        EXPECT_EQ(currency->currentText(), QStringLiteral("All")) << "any other text reads All";
        EXPECT_EQ(s->shownAllowLines().size(), 3u);
        dialogs->clear();
        auto* ppt = child<QLineEdit>(s, "edtppt");
        // The event carries the character "a" as its text, which the keys sent by ytdAllowPress do
        // not, so a check on the typed character has something to look at.
        QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(ppt, &a);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Non Numeric Field")));
        // The message from the letter is still recorded; without clearing it the check for the
        // digit 7 would find it and fail.
        dialogs->clear();
        QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        QApplication::sendEvent(ppt, &seven);
        EXPECT_FALSE(dialogs->saw(QStringLiteral("Non Numeric Field")));
        // A number typed in the number box: found, or not found and the box cleared.
        auto* number = child<QLineEdit>(s, "edtempno");
        number->setText(QStringLiteral("00002"));
        // Setting the text does not make the box lose the focus, so the exit handler is called
        // directly.
        s->edtempnoExit();
        EXPECT_EQ(s->employeeShown(), QStringLiteral("00002"));
        number->setText(QStringLiteral("12345"));
        s->edtempnoExit();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Employee Not Found")));
        // A failed search clears the box but leaves the employee on display as before, so the
        // screen never stands without one here.
        EXPECT_EQ(s->employeeShown(), QStringLiteral("00002"));
        EXPECT_TRUE(number->text().isEmpty());
        // "Just Allows", the PAYE screens' entry, previews the allowances of the periods' range.
        previewed.clear();
        child<QPushButton>(s, "btnshowallows")->click();
        // The earlier previews were cleared, so the heading comes from this button. It names the
        // whole range, periods 1 to 3, and not a single period.
        EXPECT_TRUE(previewed.join(QLatin1Char('|')).contains(QStringLiteral("Periods 1 to 3"))) << previewed.join(QLatin1Char('|')).toStdString();
    });
    EXPECT_TRUE(shown);
}

} // namespace
