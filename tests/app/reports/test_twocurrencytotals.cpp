// The summaries and control totals of a month paid in both currencies: a company made by the
// take-on run with Currency Flags at Both Currencies, four employees made by their own routine (US$
// only, local only, both, both with a US$ medical aid), the period paid by pay generation. The
// payroll summary from the menu, the run log's two summaries and the control totals are read back
// from their PDFs and each total compared with the sum of what the run stored, currency by currency.
#include "app/menuversion.h"
#include "app/qvmenuscr.h"
#include "common/sharedvars.h"
#include "reports/period/controltotals.h"
#include "reports/common/monthendset.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/qveperreportscr.h"
#include "screens/reports/reportscreens.h"
#include "app/twocurrencymonth.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class TwoCurrencyTotals : public qvtest::TwoCurrencyMonth {
protected:
    void SetUp() override
    {
        TwoCurrencyMonth::SetUp();
        if (HasFatalFailure())
            return;
        Context& c = ctx();
        c.pdffolder = QDir(qv::filesFolder()).filePath(QStringLiteral("pdf"));
        QDir().mkpath(c.pdffolder);
    }
    void TearDown() override
    {
        if (screensInstalled) {
            screens().setModalRunner({});
            for (const QString& n : screens().names())
                screens().unregisterScreen(n);
            menuHooks() = savedHooks;
        }
        TwoCurrencyMonth::TearDown();
    }
    static QStringList pdfLines(const QString& pdf)
    {
        QStringList lines;
        for (int p = 1; p <= qvtest::pdfPageCount(pdf); ++p) lines += qvtest::pdfPageLines(pdf, p);
        return lines;
    }
    // The Payroll Summary as the clerk prints it: the menu item, its Common Reports screen, F10.
    QStringList summaryFromTheMenu()
    {
        ctx().accesslevel = QStringLiteral("Y");
        savedHooks = menuHooks();
        screensInstalled = true;
        menuHooks().readParameters = [] {};
        menuHooks().readCalendar = [] {};
        menuHooks().currencyCaption = [] {};
        menuHooks().reloadCompany = [] {};
        installReportScreens();
        QStringList text;
        screens().setModalRunner([&](QDialog* d) {
            auto* s = qobject_cast<Tqveperreport*>(d);
            EXPECT_NE(s, nullptr);
            if (!s)
                return 0;
            s->show();
            QApplication::processEvents();
            dialogs->clear();
            dialogs->answer(Answer::Yes);
            repvars().pdffile.clear();
            qvtest::press(s, Qt::Key_F10);
            text = pdfLines(repvars().pdffile);
            qvtest::press(s, Qt::Key_Escape);
            return s->result();
        });
        auto menu = std::make_unique<Tqvmenu>();
        menu->click(QStringLiteral("Pay Run|Payroll Summary"));
        return text;
    }
    // A run-log summary, written as the month-end log step writes it.
    QStringList logSummary(bool combined)
    {
        ctx().printmode = QStringLiteral("F");
        repvars().pdffile.clear();
        EXPECT_TRUE(combined ? d14printnstsummary() : d12printsummary()) << dialogs->texts().join('|').toStdString();
        return pdfLines(repvars().pdffile);
    }

    static QString whole(double v) { return QLocale(QLocale::English).toString(v, 'f', 0); }
    static QString money2(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
    static double sum(const QString& what)
    {
        return num(QStringLiteral("select coalesce(sum(") + what + QStringLiteral("), 0) from qvmtd where m3comp = 'ABC' and m3number <> '99999'"));
    }

    MenuHooks savedHooks;
    bool screensInstalled = false;
};

// Each summary lists every employee paid once (the US$-only one too, never the company-totals row),
// counts them, and its company line carries every column, each the sum of the stored figures of
// its own currency: the US$ columns the US$ ones, the local columns the local ones.
TEST_F(TwoCurrencyTotals, EverySummaryListsEachEmployeeOnceAndTotalsEachCurrency)
{
    struct Source {
        const char* name;
        std::function<QStringList()> print;
    };
    const Source sources[] = {
        {"payroll summary from the menu", [this] { return summaryFromTheMenu(); }},
        {"run log combined summary", [this] { return logSummary(true); }},
        {"run log summary", [this] { return logSummary(false); }},
    };
    // The company line: the US$ salary, allowances, gross, PAYE, deductions, net and benefits, then
    // the local salary, allowances, gross, PAYE, standard and sundry deductions, net and pay days.
    const QStringList columns{whole(sum("m3nstsal")),  whole(sum("m3nstallow")), whole(sum("m3nstgr")),  whole(sum("m3nstpaye")),
                              whole(sum("m3nstdedns + m3nstodedns")), whole(sum("m3nstnet")), whole(sum("m3nstben")),
                              whole(sum("m3netsal")),  whole(sum("m3earnings")), whole(sum("m3gross")),  whole(sum("m3paye")),
                              whole(sum("m3dedns")),   whole(sum("m3odedns")),   whole(sum("m3net")),    whole(sum("m3annualpdays"))};
    const QString companyLine = QStringLiteral("Company Totals ") + columns.join(QLatin1Char(' '));
    ASSERT_NE(cents(sum("m3nstnet")), 0);
    ASSERT_NE(cents(sum("m3net")), 0);
    for (const Source& s : sources) {
        const QStringList lines = s.print();
        const QString all = lines.join(QLatin1Char('\n'));
        ASSERT_FALSE(lines.isEmpty()) << s.name << " " << dialogs->texts().join('|').toStdString();
        for (const char* first : {"Usdonly", "Zwgonly", "Bothpay", "Bothaid"}) {
            const QString name = QString::fromLatin1(first) + QStringLiteral(" Moyo");
            EXPECT_EQ(lines.filter(name).size(), 1) << s.name << " " << first << "\n" << all.toStdString();
        }
        EXPECT_FALSE(all.contains(QStringLiteral("99999"))) << s.name << "\n" << all.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Staff in Company 4"))) << s.name << "\n" << all.toStdString();
        EXPECT_TRUE(lines.contains(companyLine)) << s.name << "\n" << companyLine.toStdString() << "\n" << all.toStdString();
    }
}

// The control totals sheet of the run: a line with only a deduction prints no earnings code or
// name beside it, and the manpower development bases are each currency's own: the local gross and
// NSSA, the US$ gross and US$ NSSA, as the company totals store them.
TEST_F(TwoCurrencyTotals, ControlTotalsKeepEachLineAndLevyBaseToItsOwnFigures)
{
    ctx().printmode = QStringLiteral("F");
    repvars().pdffile.clear();
    ASSERT_TRUE(d11printcotots()) << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfLines(repvars().pdffile);
    const QString all = lines.join(QLatin1Char('\n'));
    // Code 0 is the local salary's one line; the deduction-only lines begin with their own code.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^0 Net Salary"))).size(), 1) << all.toStdString();
    const int dednLines = scalar(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6acode is null "
                                                "and c6dcode is not null")).toInt();
    ASSERT_GT(dednLines, 0);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c6dcode, c6dednname from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and "
                                                    "c6acode is null and c6dcode is not null"));
    while (q.next()) {
        const QString start = QString::number(q.value(0).toInt()) + QLatin1Char(' ') + q.value(1).toString().trimmed();
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(start))).size(), 1)
            << start.toStdString() << "\n" << all.toStdString();
    }
    // The bases: no benefits, short time or pension here, so gross and the employees' NSSA.
    const double local = sum("m3gross") + sum("m3nssae"), usd = sum("m3nstgr") + sum("m3usdnssae");
    ASSERT_NE(cents(sum("m3usdnssae")), 0);
    const auto stored = [](const char* f) {
        return num(QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7period = ?").arg(QLatin1String(f)),
                   {ctx().c2period});
    };
    EXPECT_EQ(cents(stored("c7mandevamt")), cents(local));
    EXPECT_EQ(cents(stored("c7usdmandevamt")), cents(usd));
    EXPECT_TRUE(all.contains(QStringLiteral("Man Dev ") + money2(local) + QLatin1Char(' '))) << money2(local).toStdString() << "\n" << all.toStdString();
}

// The US$ salary's line (allowance 100) on the control totals sheet carries its name, as every
// other earnings line does.
TEST_F(TwoCurrencyTotals, ControlTotalsNameTheUsdSalaryLine)
{
    ASSERT_GT(scalar(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6acode = 100")).toInt(), 0);
    ctx().printmode = QStringLiteral("F");
    repvars().pdffile.clear();
    ASSERT_TRUE(d11printcotots()) << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfLines(repvars().pdffile);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^100 US\\$ Salary "))).size(), 1) << lines.join('\n').toStdString();
}

// Every earnings line of the built-in codes (the US$ salary, the net rounding, the allowance, gross
// and gross-with-benefits totals) prints its built-in name, whether the code's row comes from the
// code load at the start of pay generation or is missing, and the allowance total counts the
// employees whose allowances it holds.
TEST_F(TwoCurrencyTotals, ControlTotalsNameEveryBuiltInLineAndCountItsStaff)
{
    for (const bool rowsGone : {false, true}) {
        SCOPED_TRACE(rowsGone ? "without the code rows" : "with the code rows pay generation's start wrote");
        if (rowsGone) {
            // A company whose built-in code rows were never written: the old pay run does not load the
            // codes, and files from before the load ran at pay generation's start have none.
            exec(QStringLiteral("delete from qvallow where a1comp = 'ABC' and a1allow in (100, 101, 409, 410, 411)"));
            qv::dm().ibquorin.commit();
        }
        ctx().printmode = QStringLiteral("F");
        repvars().pdffile.clear();
        ASSERT_TRUE(d11printcotots()) << dialogs->texts().join('|').toStdString();
        const QStringList lines = pdfLines(repvars().pdffile);
        const QString all = lines.join(QLatin1Char('\n'));
        struct Case {
            int code;
            const char* name;
        };
        int checked = 0;
        for (const Case& k : {Case{100, "US$ Salary"}, Case{101, "ZWG Roundup"}, Case{409, "Total Allowances"}, Case{410, "Gross Pay"},
                              Case{411, "Gross + Benefits"}}) {
            const double amount = num(QStringLiteral("select coalesce(sum(c6aamt), 0) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6acode = ?"),
                                      {k.code});
            if (cents(amount) == 0)
                continue;   // no such line this month
            ++checked;
            const QString start = QString::number(k.code) + QLatin1Char(' ') + QLatin1String(k.name) + QLatin1Char(' ');
            EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(start))).size(), 1)
                << start.toStdString() << "\n" << all.toStdString();
        }
        EXPECT_GE(checked, 4) << all.toStdString();
        const int withAllowances = scalar(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC' and m3number <> '99999' and "
                                                         "(m3earnings <> 0 or m3nstallow <> 0)")).toInt();
        ASSERT_GT(withAllowances, 0);
        EXPECT_EQ(scalar(QStringLiteral("select c6anum from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6acode = 409")).toInt(), withAllowances);
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^409 Total Allowances %1 ").arg(withAllowances))).size(), 1) << all.toStdString();
    }
}

// The run log's summary lists every payment method: the method the pay run leaves in the context
// (its last employee's) is not printed as the report's choice, and is there again after it.
TEST_F(TwoCurrencyTotals, TheLogSummaryListsEveryPaymentMethod)
{
    for (const bool combined : {false, true}) {
        ctx().m1pmethod = QStringLiteral("C");
        const QStringList lines = logSummary(combined);
        const QString all = lines.join(QLatin1Char('\n'));
        ASSERT_FALSE(lines.isEmpty()) << combined;
        EXPECT_FALSE(all.contains(QStringLiteral(" payments only"))) << combined << "\n" << all.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Staff in Company 4"))) << combined << "\n" << all.toStdString();
        EXPECT_EQ(ctx().m1pmethod, QStringLiteral("C")) << combined;
    }
}

} // namespace
