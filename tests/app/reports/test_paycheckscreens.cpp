// The pay-run check listings of the current period opened from their items of the main menu over a
// company made by the take-on run, offscreen: the control totals, cash and payment schedule
// screens, the seldom-used listings waiting for the pay generation, and no stored figure changed
// by any of them. ("YTD Transactions", the brought- and carried-forward totals, the current
// standard deductions, the seldom-used listings, the pay-point costs and the overtime screens are
// tested over the run's own periods in test_payruncheckscreens.cpp.)
#include "app/menuversion.h"
#include "app/qvmenuscr.h"
#include "common/sharedvars.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/qvqacosthoursscr.h"
#include "screens/reports/qvqahoursscr.h"
#include "screens/reports/qvqhtranscr.h"
#include "screens/reports/reportscreens.h"
#include "support/widgetevents.h"
#include "support/payruncompany.h"
#include "support/tablerows.h"
#include "app/previewviewers.h"
#include "app/widgetfinders.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using apptest::Capture;

// Each test gets a taken-on company with two employees, a capturing report viewer and a menu whose
// loading hooks do nothing. Tests open a screen with openFromMenu, send it keys, then read
// previewed, dialogs and stored(). TearDown undoes the global settings, because they outlive the
// fixture.
class TranScreen : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        // A fatal assertion inside a helper leaves that helper alone, so the set-up has to look
        // for it here before it builds on the company.
        if (HasFatalFailure()) return;
        ctx().accesslevel = QStringLiteral("Y");
        // The copy must be taken before the hooks below are replaced, since TearDown puts this
        // copy back for the tests that follow.
        saved = menuHooks();
        menuHooks().readParameters = [] {};
        menuHooks().readCalendar = [] {};
        menuHooks().currencyCaption = [] {};
        menuHooks().reloadCompany = [] {};
        installReportScreens();
        installPayRunCheckScreens();
        rep::setReportViewer(std::make_unique<Capture>(&previewed));
        for (const char* n : {"00001", "00002"}) {
            createEmployee(QString::fromLatin1(n), ppt);
            // The pay-master list row the employee screen keeps.
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid, p5endyr, p5enddm) "
                                "values ('ABC', ?, ?, 'Moyo', 'N', 0, 0)"),
                 {ppt, QString::fromLatin1(n)});
        }
        // The date pattern holds one digit for the month: p = 1 gives 25/01/2025. A period of 10
        // or more would need another pattern.
        for (int p = 1; p <= 2; ++p)
            exec(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', ?, 2025, ?, ?)"),
                 {cost, p, QStringLiteral("25/0%1/2025").arg(p)});
        dm().ibquorin.commit();
    }
    void TearDown() override
    {
        rangeDialogs().showperiodrange = savedRange;
        // Capture was given the address of previewed, so the viewer is cleared while that list
        // still exists. The base class closes its own set-up last.
        rep::setReportViewer({});
        screens().setModalRunner({});
        for (const QString& n : screens().names()) screens().unregisterScreen(n);
        menuHooks() = saved;
        PayRunCompany::TearDown();
    }
    // Puts the rows of three tables into one list, so one comparison with a copy taken earlier
    // shows a change in any of them. Rows that a test adds to other tables, such as qvcontrol, do
    // not disturb it.
    static QStringList stored()
    {
        return qvtest::tableRows(QStringLiteral("qvmaster"), false) + qvtest::tableRows(QStringLiteral("qvtran"), false)
               + qvtest::tableRows(QStringLiteral("qvcotots"), false);
    }
    // Opens the screen from the menu and runs `body` on it while it is shown; false when it closed
    // itself before the body ended.
    template <class S = Tqvqhtran, class Body>
    void openFromMenu(const Body& body, const char* item = "YTDTransactions1")
    {
        // Reset on each call, because a test may open several screens and must not read the result
        // of the one before.
        shown = false;
        // Stands in for the modal loop: the dialog is shown, its queued events run, the body acts
        // on it and it is closed, all before the menu click returns. That is why a test can read
        // its results straight after openFromMenu.
        screens().setModalRunner([&](QDialog* d) {
            shown = true;
            d->show();
            QApplication::processEvents();
            // A dialog of another class still sets shown but skips the body, so shown by itself
            // does not prove which screen came up.
            if (auto* s = qobject_cast<S*>(d)) body(s);
            d->close();
            return 0;
        });
        Tqvmenu menu;
        menu.click(QString::fromLatin1(item));
    }

    MenuHooks saved;
    // Copied when the fixture is built, which is before SetUp installs the report screens, so
    // TearDown gives back the handler that stood before the test.
    std::function<bool()> savedRange = rangeDialogs().showperiodrange;
    // Filled by Capture and added to by each preview until a test clears it.
    QStringList previewed;
    bool shown = false;
};


using apptest::child;

TEST_F(TranScreen, ControlTotalsByPeriodPreviewTheRangeWithoutAQuestion)
{
    if (HasFatalFailure()) return;
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc) values ('ABC', 777, 'Site Bonus')"));
    // Period 1 gets 100 and period 2 gets 200, each with quantity 1, so the range 1 to 2 must come
    // to quantity 2.00 and amount 300.00.
    for (int p = 1; p <= 2; ++p)
        exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6aamt, c6aqty) values ('ABC', ?, 2025, ?, 777, ?, 1)"),
             {ppt, p, 100.0 * p});
    dm().ibquorin.commit();
    const QStringList before = stored();
    openFromMenu<Tqvqgcontrol>(
        [&](Tqvqgcontrol* s) {
            EXPECT_EQ(child<QLineEdit>(s, "edtfromperiod")->text(), QStringLiteral("1"));
            EXPECT_EQ(child<QLineEdit>(s, "edttoperiod")->text(), QStringLiteral("2"));
            qvtest::pressInFocus(s, Qt::Key_F5);
            // This screen stays open after its preview, unlike the cash and payment schedule
            // screens, which close themselves.
            EXPECT_TRUE(s->isVisible());
        },
        "reports_reportsbyperiod_seldomused_controltotalallowances");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    // On a string list, contains looks for a whole entry, so the complete printed line has to
    // match and not just a part of it.
    EXPECT_TRUE(previewed.contains(QStringLiteral("777 Site Bonus 2.00 300.00"))) << previewed.join('\n').toStdString();
    EXPECT_EQ(stored(), before);

    // The deductions from their own item: the same range, the deduction lines only.
    exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values ('ABC', 778, 'Canteen')"));
    // The amount goes into c6damt, where the allowance rows use c6aamt. Those rows stay in the
    // table, so the listing has to leave them out by itself.
    exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6damt) values ('ABC', ?, 2025, 2, 778, 12.5)"), {ppt});
    dm().ibquorin.commit();
    // The allowance listing is still in the list, and its "Site Bonus" would make the check for
    // absence below fail.
    previewed.clear();
    openFromMenu<Tqvqgdcontrol>(
        [&](Tqvqgdcontrol* s) {
            EXPECT_EQ(child<QLineEdit>(s, "edttoperiod")->text(), QStringLiteral("2"));
            qvtest::pressInFocus(s, Qt::Key_F5);
        },
        "reports_reportsbyperiod_seldomused_controltotaldeductions");
    ASSERT_TRUE(shown);
    const QString text = previewed.join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Control Total Deductions by Period"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("778 Canteen"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Site Bonus"))) << text.toStdString();
    // The copy taken at the start still serves, because the rows added since then went into qvdedn
    // and qvcontrol, which stored() does not read.
    EXPECT_EQ(stored(), before);
}

TEST_F(TranScreen, CashScreensPreviewAndTheCoinageFileOfTheChoiceShown)
{
    if (HasFatalFailure()) return;
    exec(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp = 'ABC'"));
    // These figures differ on purpose from the coin rows below: the coin rows would add up to 2
    // notes and 200, so a preview of 3 and 300 can only have come from this row.
    exec(QStringLiteral("insert into qvcash (c5comp, c5z50k, c5zamt1, c5zother) values ('ABC', 3, 300, 0.75)"));
    exec(QStringLiteral("update qvpmaster set p5current = 'Y', p5pmethod = 'C', p5net = 100, p5herenow = 'Y' where p5comp = 'ABC'"));
    // Leaves 00001 at 'Y' and 00002 at 'P', so the coinage choice of those already paid early has
    // exactly one employee to find.
    exec(QStringLiteral("update qvpmaster set p5herenow = 'P' where p5comp = 'ABC' and p5number = '00002'"));
    for (const char* n : {"00001", "00002"})
        exec(QStringLiteral("insert into qvcoin (c4comp, c4number, c4z50k, c4zamt1, c4zother, c4rem) values ('ABC', ?, 1, 100, 0.5, 0.5)"),
             {QString::fromLatin1(n)});
    dm().ibquorin.commit();
    const QStringList before = stored();
    bool open = true;
    openFromMenu<Tqvcash>(
        [&](Tqvcash* s) {
            qvtest::pressInFocus(s, Qt::Key_F8);
            EXPECT_TRUE(s->isVisible()) << "Print does nothing";
            EXPECT_TRUE(previewed.isEmpty());
            qvtest::pressInFocus(s, Qt::Key_F5);
            // Noted inside the body, because openFromMenu closes the dialog afterwards in any case
            // and a later look could not tell who closed it.
            open = s->isVisible();
        },
        "cashzim");
    ASSERT_TRUE(shown) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(open);
    EXPECT_TRUE(previewed.contains(QStringLiteral("$100 3 300"))) << previewed.join('\n').toStdString();
    EXPECT_TRUE(previewed.contains(QStringLiteral("Loose Change 0.75"))) << previewed.join('\n').toStdString();

    // The Botswana analysis, registered under its class name.
    {
        // Made straight from the registry, without the menu or the modal runner. It has no parent,
        // so the unique_ptr owns it and the test has to show it itself.
        std::unique_ptr<QDialog> d(screens().create(QStringLiteral("Tqvcashbots"), nullptr));
        ASSERT_TRUE(d);
        d->show();
        QApplication::processEvents();
        qvtest::pressInFocus(d.get(), Qt::Key_F5);
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(previewed.contains(QStringLiteral("P100 3 300"))) << previewed.join('\n').toStdString();
    }

    QString file;
    openFromMenu<Tqvqcoinage>(
        [&](Tqvqcoinage* s) {
            EXPECT_EQ(child<QLineEdit>(s, "edtfilename")->text(), QStringLiteral("Cash by Pay Point"));
            child<QComboBox>(s, "cmbearly")->setCurrentText(QStringLiteral("Already Paid Early"));
            // The folder has to exist before F8 writes the file into it; mkpath also succeeds when
            // it is already there.
            QDir().mkpath(ctx().csvfolder);
            qvtest::pressInFocus(s, Qt::Key_F8);
            file = vars().outfilepath;
            open = s->isVisible();
        },
        "cashppt");
    EXPECT_FALSE(open);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString text = QString::fromLatin1(f.readAll());
    // Only 00002 was paid early: one $100 note.
    EXPECT_TRUE(text.contains(QStringLiteral("\"1\",\"100\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Already Paid Early"))) << text.toStdString();
    EXPECT_EQ(stored(), before);
}

// Before this period's pay is generated the basic salary, tax-free usage, short time and negative
// pay items open no screen; the rounding amounts open theirs at once.
TEST_F(TranScreen, SeldomUsedListingsWaitForThePayGeneration)
{
    if (HasFatalFailure()) return;
    exec(QStringLiteral("update qvparam set p7flag87 = 'N' where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    const char* const waiting[] = {"reports_currentearnings_basicsalary", "reports_currentearnings_seldomused_taxfreeusage",
                                   "reports_currentdeductions_seldomused_shorttime", "reports_currentdeductions_seldomused_negativepay"};
    for (const char* item : waiting) {
        // The body is empty and the class is plain QDialog, so any dialog at all would set shown
        // and fail the check.
        openFromMenu<QDialog>([](QDialog*) {}, item);
        EXPECT_FALSE(shown) << item;
    }
    // Opened under the same flag, this item also proves that the four refusals above do not come
    // from a menu click that reaches nothing.
    openFromMenu<QDialog>([](QDialog*) {}, "reports_currentearnings_seldomused_roundingamounts");
    EXPECT_TRUE(shown);
}

// Counts print jobs in place of a printer and reports success, so the screen carries on as after a
// real print. The counter belongs to the test and must outlive this object.
class PrintCapture : public rep::ReportPrinter {
public:
    explicit PrintCapture(int* jobs) : jobs_(jobs) {}
    bool print(const rep::Document&, QString*) override
    {
        ++*jobs_;
        return true;
    }

private:
    int* jobs_;
};

TEST_F(TranScreen, PaymentScheduleFromItsItemPreviewsAndPrintsThenCloses)
{
    if (HasFatalFailure()) return;
    exec(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp = 'ABC'"));
    // The screen's start-up settles the period: every period of the year has the line.
    for (int period = 1; period <= 12; ++period)
        exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6dcode, c6dednname, c6damt, c6dqty) "
                            "values ('ABC', '999', 2025, ?, 1, 20, 'Union', 10, 5)"),
             {period});
    dm().ibquorin.commit();
    // The context is set as well as the table, because SetUp emptied the hook that reads the
    // parameters and the new value would not arrive through it.
    ctx().p7flag87 = QStringLiteral("Y");
    int jobs = 0;
    rep::setReportPrinter(std::make_unique<PrintCapture>(&jobs));
    const QStringList before = stored();
    bool open = true;
    const char* const item = "reports_currentdeductions_seldomused_paymentschedule";
    openFromMenu<Tqvqpayment>(
        [&](Tqvqpayment* s) {
            qvtest::pressInFocus(s, Qt::Key_F5);
            open = s->isVisible();
        },
        item);
    ASSERT_TRUE(shown) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(open);
    EXPECT_TRUE(previewed.contains(QStringLiteral("20 Union 10.00 5 15.00 ____________ ____________ ____________ ____________")))
        << previewed.join('\n').toStdString();
    // The preview closed the screen, so it is opened again for F8. The count covers both openings,
    // and a total of 1 shows that the preview sent nothing to the printer.
    openFromMenu<Tqvqpayment>([&](Tqvqpayment* s) { qvtest::pressInFocus(s, Qt::Key_F8); }, item);
    EXPECT_EQ(jobs, 1);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << "no question";
    // Takes the printer away before the local counter it points to goes out of scope.
    rep::setReportPrinter(nullptr);
    EXPECT_EQ(stored(), before);
}

} // namespace
