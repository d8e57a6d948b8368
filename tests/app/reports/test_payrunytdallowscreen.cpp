// "Allowances + Deductions by Period" opened from the main menu over what the pay run stored: a
// company made by the take-on run paying in both currencies (no employees, no screen), two
// employees made through their own routine with a local and a US$ salary and an allowance, three
// periods paid by pay generation and closed by the pay update and a fourth generated. The options,
// the period buttons, F3/F4, "Show Other Grid", the preview (F5, no question), the comma-separated
// file (F8) and the PDF (its image) with their questions, the PDF read back; the lines shown are the
// employee's stored year-to-date lines of the period or the year, "Just PAYE" his PAYE lines and
// "Just Std Dedns" his standard deductions; no stored year-to-date line changed by any of it.
#include "app/menuversion.h"
#include "app/qvmenuscr.h"
#include "common/sharedvars.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/engine/reportshared.h"
#include "common/formatting.h"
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
#include <tuple>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using apptest::Capture;

class PappYtdAllowScreen : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        ctx().accesslevel = QStringLiteral("Y");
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
        rangeDialogs().showperiodrange = savedRange;
        rep::setReportViewer({});
        screens().setModalRunner({});
        for (const QString& n : screens().names()) screens().unregisterScreen(n);
        menuHooks() = saved;
        PayRunCompany::TearDown();
    }
    // The employees, their salaries and the allowance of "    1", and the run's history: three
    // periods paid and closed, the fourth generated. A failure fails the test: the caller stops
    // on HasFatalFailure().
    void staffAndLines()
    {
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure()) return;
        for (const auto& [number, surname, zwg, usd] : {std::tuple{"    1", "Moyo", 30000.0, 400.0}, std::tuple{"    2", "Banda", 12000.0, 150.0}}) {
            createEmployee(QString::fromLatin1(number), ppt, QString(), QStringLiteral("M"), QString::fromLatin1(surname));
            setSalary(QString::fromLatin1(number), zwg, usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        payHistory(3, {}, [this](int) {
            // The month's allowance, as the earnings screen keeps it (the pay update clears the
            // month's lines once paid).
            if (!scalar(QStringLiteral("select count(*) from qvearn where e2comp = 'ABC' and e2number = '    1' and e2allow = 14")).toInt())
                addEarning(QStringLiteral("    1"), 1, 14, 1250, 0, QStringLiteral("N"));
        });
        if (HasFatalFailure()) return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3}));
        dm().ibquorin.commit();
        ctx().m1number = QStringLiteral("    1");   // the employee in hand, shown first
        dialogs->clear();
    }
    // The stored lines of `table` (qvytdallow y1, qvytddedn y2) of "    1" in the history year, of
    // `period` (every period when 0) and under `more`.
    int storedLines(const char* table, const char* prefix, int period, const QString& more = QString()) const
    {
        QString sql = QStringLiteral("select count(*) from %1 where %2comp = 'ABC' and %2number = '    1' and %2year = ?")
                          .arg(QLatin1String(table), QLatin1String(prefix));
        QVariantList binds{historyYear};
        if (period > 0) {
            sql += QStringLiteral(" and %1period = ?").arg(QLatin1String(prefix));
            binds << period;
        }
        return scalar(sql + more, binds).toInt();
    }
    static QStringList stored()
    {
        return qvtest::tableRows(QStringLiteral("qvytdallow"), false) + qvtest::tableRows(QStringLiteral("qvytddedn"), false);
    }
    // Opens the screen from the menu and runs `body` on it while it is shown.
    void openFromMenu(const std::function<void(Tqvytdallow*)>& body)
    {
        shown = false;
        screens().setModalRunner([&](QDialog* d) {
            shown = true;
            d->show();
            QApplication::processEvents();
            if (auto* s = qobject_cast<Tqvytdallow*>(d)) body(s);
            d->close();
            return 0;
        });
        Tqvmenu menu;
        menu.click(QStringLiteral("YTD Enquiries|Allowances + Deductions by Period"));
    }

    MenuHooks saved;
    std::function<bool()> savedRange = rangeDialogs().showperiodrange;
    QStringList previewed;
    bool shown = false;
};

// A key as the box with the focus gets it.
void pappAllowPress(QWidget* w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    QApplication::sendEvent(target, &e);
}

using apptest::child;

TEST_F(PappYtdAllowScreen, NoEmployeesNoScreen)
{
    if (HasFatalFailure()) return;
    exec(QStringLiteral("delete from qvmaster where m1comp = 'ABC'"));
    openFromMenu([](Tqvytdallow*) {});
    EXPECT_FALSE(shown);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Please take on employees first")));
}

TEST_F(PappYtdAllowScreen, OptionsOutputsAndNavigationWriteNothing)
{
    if (HasFatalFailure()) return;
    staffAndLines();
    if (HasFatalFailure()) return;
    const QStringList before = stored();
    const int periodLines = storedLines("qvytdallow", "y1", 3), yearLines = storedLines("qvytdallow", "y1", 0);
    // The rounding (code 99) is no taxable earning: "Just Taxable Earnings", "Yes" to begin with,
    // leaves it out.
    const int taxableLines = storedLines("qvytdallow", "y1", 0, QStringLiteral(" and y1allow <> 99"));
    ASSERT_LT(taxableLines, yearLines) << "the run rounded the cash pay";
    const double taxableTotal = num(QStringLiteral("select sum(y1amt) from qvytdallow where y1comp = 'ABC' and y1number = '    1' and y1year = ? "
                                                   "and y1allow <> 99"),
                                    {historyYear});
    const int yearDedns = storedLines("qvytddedn", "y2", 0);
    const int payeLines = storedLines("qvytddedn", "y2", 0, QStringLiteral(" and y2dedn in (100, 111, 131, 132)"));
    const QString standard = QStringLiteral(" and y2dedn in (81, 82, 84, 88, 90, 91, 92, 94, 115, 125, 126)");
    const int stdLines = storedLines("qvytddedn", "y2", 0, standard);
    ASSERT_GT(periodLines, 1) << "the salary and the allowance at least";
    ASSERT_GT(payeLines, 0) << "PAYE paid at these salaries";
    ASSERT_GT(stdLines, 0) << "NSSA at least";
    EXPECT_LT(stdLines + payeLines, yearDedns) << "the rounding is neither";
    bool closedByF4 = false;
    openFromMenu([&](Tqvytdallow* s) {
        EXPECT_EQ(s->employeeShown(), QStringLiteral("    1"));
        EXPECT_EQ(s->periodShown(), 3) << "the last updated period of the current year";
        ASSERT_EQ(int(s->shownAllowLines().size()), periodLines);
        for (const auto& l : s->shownAllowLines()) EXPECT_EQ(l.period, 3);
        EXPECT_EQ(child<QLineEdit>(s, "edtfilepathname")->text().section(QLatin1Char('/'), -1),
                  QStringLiteral("ABC    1 Moyo  YTD allow 2025 period 3.csv"));
        // The one-period preview is headed by its period.
        pappAllowPress(s, Qt::Key_F5);
        EXPECT_TRUE(previewed.join('|').contains(QStringLiteral("Period 3 "))) << previewed.join('|').toStdString();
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
        EXPECT_EQ(s->periodShown(), 3);
        EXPECT_EQ(int(s->shownAllowLines().size()), periodLines);
        // Period buttons: down to 0 and no further, up past the last update to empty grids.
        for (int i = 0; i < 5; ++i) child<QPushButton>(s, "btnlastp")->click();
        EXPECT_EQ(s->periodShown(), 0);
        for (int i = 0; i < 5; ++i) child<QPushButton>(s, "btnnextp")->click();
        EXPECT_EQ(s->periodShown(), 5);
        EXPECT_TRUE(s->shownAllowLines().empty());
        // All periods.
        child<QComboBox>(s, "cmball")->setCurrentText(QStringLiteral("Yes"));
        EXPECT_EQ(int(s->shownAllowLines().size()), taxableLines);
        EXPECT_EQ(int(s->shownDednLines().size()), yearDedns);
        child<QComboBox>(s, "cmbtaxable")->setCurrentText(QStringLiteral("No"));
        EXPECT_EQ(int(s->shownAllowLines().size()), yearLines) << "every earning";
        child<QComboBox>(s, "cmbtaxable")->setCurrentText(QStringLiteral("Yes"));
        EXPECT_EQ(int(s->shownAllowLines().size()), taxableLines);
        // "Just PAYE" and "Just Std Dedns": the box changed last wins.
        child<QComboBox>(s, "cmbjustpaye")->setCurrentText(QStringLiteral("Yes"));
        child<QComboBox>(s, "cmbjustdedns")->setCurrentText(QStringLiteral("Yes"));
        EXPECT_EQ(child<QComboBox>(s, "cmbjustpaye")->currentText(), QStringLiteral("No"));
        EXPECT_EQ(int(s->shownDednLines().size()), stdLines) << "the standard deductions alone";
        child<QComboBox>(s, "cmbjustpaye")->setCurrentText(QStringLiteral("Yes"));
        EXPECT_EQ(child<QComboBox>(s, "cmbjustdedns")->currentText(), QStringLiteral("No"));
        EXPECT_EQ(int(s->shownDednLines().size()), payeLines) << "the PAYE lines alone";
        EXPECT_TRUE(child<QLineEdit>(s, "edtfilepathname")->text().endsWith(QStringLiteral(" YTD allow 2025 All Tax PAYE.csv")));
        // "Show Other Grid" swaps the history grids.
        const bool one = child<QTableView>(s, "dbgtran")->isVisible();
        child<QPushButton>(s, "btnoptions")->click();
        EXPECT_EQ(child<QTableView>(s, "dbgtran")->isVisible(), !one);
        EXPECT_EQ(child<QTableView>(s, "dbgnsttran")->isVisible(), one);
        // F5 previews without a question.
        dialogs->clear();
        pappAllowPress(s, Qt::Key_F5);
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        const QString text = previewed.join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QStringLiteral("All Periods"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Employee YTD Deductions")));
        EXPECT_TRUE(text.contains(QStringLiteral("Pay Days Left")));
        // F8: No writes no file, Yes writes it.
        const QString csv = child<QLineEdit>(s, "edtfilepathname")->text();
        QFile::remove(csv);
        dialogs->answer(Answer::No);
        pappAllowPress(s, Qt::Key_F8);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to create this Excel File?")));
        EXPECT_FALSE(QFileInfo::exists(csv));
        dialogs->answer(Answer::Yes);
        pappAllowPress(s, Qt::Key_F8);
        EXPECT_TRUE(QFileInfo::exists(csv)) << csv.toStdString() << dialogs->texts().join(QLatin1Char(124)).toStdString();
        // The PDF image: No makes no file.
        const QString pdfPath = joinPath(folderUnderRoot(ctx().pdffolder), QFileInfo(csv).completeBaseName() + QStringLiteral(".pdf"));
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
        EXPECT_TRUE(pdfText.contains(QStringLiteral("Totals 0.00 ") + formatFloat(taxableTotal, reportshared::kWhole) + QLatin1Char(' ')))
            << "the total of the lines shown, as stored\n" << pdfText.toStdString();
        // F3 and F4 step through the employees; F4 before the first closes.
        pappAllowPress(s, Qt::Key_F3);
        EXPECT_EQ(s->employeeShown(), QStringLiteral("    2"));
        pappAllowPress(s, Qt::Key_F4);
        EXPECT_EQ(s->employeeShown(), QStringLiteral("    1"));
        pappAllowPress(s, Qt::Key_F4);
        closedByF4 = !s->isVisible();
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(closedByF4);
    EXPECT_EQ(stored(), before);
}

TEST_F(PappYtdAllowScreen, CurrencyBoxStepsAndReadOnlyBoxesTakeOnlyDigits)
{
    if (HasFatalFailure()) return;
    staffAndLines();
    if (HasFatalFailure()) return;
    const int taxableLines = storedLines("qvytdallow", "y1", 0, QStringLiteral(" and y1allow <> 99"));
    openFromMenu([&](Tqvytdallow* s) {
        auto* currency = child<QComboBox>(s, "cmbcurrency");
        child<QComboBox>(s, "cmball")->setCurrentText(QStringLiteral("Yes"));
        const char* steps[] = {"Just ZWG", "Just US$", "Both Currencies", "All"};
        for (const char* step : steps) {
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(currency, &dbl);
            EXPECT_EQ(currency->currentText(), QString::fromLatin1(step));
        }
        currency->setCurrentText(QStringLiteral("Dollars"));
        EXPECT_EQ(currency->currentText(), QStringLiteral("All")) << "any other text reads All";
        EXPECT_EQ(int(s->shownAllowLines().size()), taxableLines);
        dialogs->clear();
        auto* ppt = child<QLineEdit>(s, "edtppt");
        QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(ppt, &a);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Non Numeric Field")));
        dialogs->clear();
        QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        QApplication::sendEvent(ppt, &seven);
        EXPECT_FALSE(dialogs->saw(QStringLiteral("Non Numeric Field")));
        // A number typed in the number box: found, or not found and the box cleared.
        auto* number = child<QLineEdit>(s, "edtempno");
        number->setText(QStringLiteral("2"));
        s->edtempnoExit();
        EXPECT_EQ(s->employeeShown(), QStringLiteral("    2"));
        number->setText(QStringLiteral("12345"));
        s->edtempnoExit();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Employee Not Found")));
        EXPECT_EQ(s->employeeShown(), QStringLiteral("    2"));
        EXPECT_TRUE(number->text().isEmpty());
        // "Just Allows", the PAYE screens' entry, previews the allowances of the periods' range.
        previewed.clear();
        child<QPushButton>(s, "btnshowallows")->click();
        EXPECT_TRUE(previewed.join(QLatin1Char('|')).contains(QStringLiteral("Periods 1 to 3"))) << previewed.join(QLatin1Char('|')).toStdString();
    });
    EXPECT_TRUE(shown);
}

} // namespace
