// The Common Reports screen opened from the main menu's "Pay Run|Payroll Summary" over a company
// made by the take-on run with its pay generated: the PDF made with F10 and its confirmation,
// read back and compared with what the summary's opener prints directly; the file name; another
// report picked from the list; Esc.
#include "app/menuversion.h"
#include "app/qvmenuscr.h"
#include "reports/commonrun.h"
#include "reports/pdftext.h"
#include "reports/reportheads.h"
#include "reports/reporttitles.h"
#include "reports/summaries.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/qveperreportscr.h"
#include "screens/reports/reportscreens.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Builds a company with generated pay, then changes the menu hooks and the screen registry. Both
// outlive a single test, so TearDown has to undo each change.
class CommonReportsScreen : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        // An ASSERT that fails inside takeOnCompany leaves only that function, so the failure is
        // looked for here before employees are added to a half-made company.
        if (HasFatalFailure())
            return;
        const std::pair<const char*, double> staff[] = {{"00001", 30000}, {"00002", 20000}, {"00003", 12000}};
        for (const auto& [number, salary] : staff) {
            createEmployee(QString::fromLatin1(number), ppt);
            setSalary(QString::fromLatin1(number), salary, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        // The hooks are copied before they are replaced, so that TearDown can put them back. The
        // empty functions leave the context as the lines above set it, whoever calls them.
        saved = menuHooks();
        menuHooks().readParameters = [] {};
        menuHooks().readCalendar = [] {};
        menuHooks().currencyCaption = [] {};
        menuHooks().reloadCompany = [] {};
        installReportScreens();
    }
    void TearDown() override
    {
        // The runner holds references to local variables of the test body, which are gone by now,
        // so it is cleared before anything else.
        screens().setModalRunner({});
        for (const QString& n : screens().names())
            screens().unregisterScreen(n);
        menuHooks() = saved;
        PayRunCompany::TearDown();
    }

    // Joins the lines of all pages, counted from 1. A file with no pages gives an empty list,
    // which the test refuses before it compares anything.
    static QStringList pdfText(const QString& pdf)
    {
        QStringList lines;
        for (int p = 1; p <= qvtest::pdfPageCount(pdf); ++p)
            lines += qvtest::pdfPageLines(pdf, p);
        return lines;
    }

    MenuHooks saved;
};

void press(QWidget* w, int key)
{
    // sendEvent handles the key before it returns and does not take ownership, so the event can
    // live on the stack and its effects can be read on the next line.
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST_F(CommonReportsScreen, PayrollSummaryPdfFromTheMenu)
{
    if (HasFatalFailure())
        return;
    QString shownName, fileName, pdf, code;
    QStringList screenText;
    bool allowanceLabel = false;
    // Neither Rejected (0) nor Accepted (1), so a runner that was never called cannot pass for
    // Esc.
    int result = -1;
    // Takes the place of the modal loop: it works the screen and returns its result. It must be
    // set before the menu click that opens the screen.
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqveperreport*>(d);
        EXPECT_NE(s, nullptr);
        // EXPECT_NE does not stop the callback, and ASSERT_NE cannot be used in a lambda that
        // returns a value, so the null case is left by hand.
        if (!s)
            return 0;
        s->show();
        QApplication::processEvents();
        shownName = s->edtrepname->text();
        fileName = s->edtfilename->text();
        dialogs->clear();
        // The answer is set before F10 because the question comes up while the key is being
        // handled.
        dialogs->answer(Answer::Yes);
        press(s, Qt::Key_F10);
        pdf = repvars().pdffile;
        // Read now, since this PDF is deleted before the summary is printed a second time.
        screenText = pdfText(pdf);
        // Report 5 picked from the list: its name and its code panel.
        for (int i = 0; i < s->cmbreport->count(); ++i)
            if (s->cmbreport->itemText(i).startsWith(QLatin1String("5 ")))
                s->cmbreport->setCurrentIndex(i);
        code = s->edtrepno->text();
        allowanceLabel = s->lblallded->isVisibleTo(s) && s->lblallded->text() == QLatin1String("Allowance Code");
        press(s, Qt::Key_Escape);
        result = s->result();
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    // The runner above has finished by the time this returns, so the checks below see its captured
    // values.
    menu->click(QStringLiteral("Pay Run|Payroll Summary"));
    EXPECT_EQ(shownName, reportNameCaption(2, QStringLiteral("C")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this PDF"))) << dialogs->texts().join('|').toStdString();
    // The file name: company, the report's file word, payment method, period, year, the date stamp.
    const Context& c = ctx();
    // Picks day, month and two-digit year out of dd/mm/yyyy: 28/03/2025 becomes 280325.
    const QString stamp = c.c2paydate.left(2) + c.c2paydate.mid(3, 2) + c.c2paydate.mid(8, 2);
    EXPECT_EQ(fileName, QStringLiteral("ABC Curr Summary A Per %1 %2- %3.csv").arg(c.c2period).arg(c.c2paydate.right(4), stamp));
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
    ASSERT_FALSE(screenText.isEmpty());
    EXPECT_TRUE(screenText.join(QLatin1Char('\n')).contains(QStringLiteral("Moyo")));
    // The same summary printed by its opener directly.
    QFile::remove(pdf);
    ctx().printmode = QStringLiteral("F");
    // With the first PDF removed, the text compared next comes from the file printed here.
    ASSERT_TRUE(printpayrollsummary());
    EXPECT_EQ(pdfText(repvars().pdffile), screenText);
    EXPECT_EQ(code, QStringLiteral("5"));
    EXPECT_TRUE(allowanceLabel);
    EXPECT_EQ(result, int(QDialog::Rejected));
}

} // namespace
