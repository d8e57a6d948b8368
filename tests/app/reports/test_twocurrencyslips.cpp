// Payslips of a month paid in both currencies: a company made by the take-on run with Currency
// Flags at Both Currencies, four employees made by their own routine (US$ only, ZWG only, both, both
// with a US$ medical aid), the period paid by pay generation; the whole run's payslip PDF is read
// back page by page and each employee's slip compared with what the run stored for him.
#include "reports/payslips/payslips.h"
#include "reports/pdftext.h"
#include "app/twocurrencymonth.h"

#include <QDir>
#include <QLocale>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class TwoCurrencySlips : public qvtest::TwoCurrencyMonth {
protected:
    // The whole run's payslips as one PDF: the lines of each page.
    std::vector<QStringList> printedPages(const QString& layout = QString())
    {
        Context& c = ctx();
        c.printmode = QStringLiteral("F");
        c.pdffolder = QDir(qv::filesFolder()).filePath(QStringLiteral("pdf"));
        QDir().mkpath(c.pdffolder);
        resetPayslipRequest();
        loadStoredPayslipOptions();
        payslipreq().earlychoice = QStringLiteral("A");
        if (!layout.isEmpty()) {
            // As the screen sets them when its layout is changed to another one.
            payslipreq().typeletter = layout;
            payslipreq().changed = QStringLiteral("Y");
        }
        dialogs->clear();
        EXPECT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        std::vector<QStringList> pages;
        const QString pdf = payslipreq().pdffile;
        for (int p = 1; p <= qvtest::pdfPageCount(pdf); ++p) pages.push_back(qvtest::pdfPageLines(pdf, p));
        return pages;
    }
    static QString amountText(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
    static QString wholeText(const std::vector<QStringList>& pages)
    {
        QString all;
        for (const QStringList& p : pages) all += p.join(QLatin1Char('\n')) + QStringLiteral("\n----\n");
        return all;
    }
    // The page of the employee's slip (one slip a page here), empty when he has none.
    static QString slipOf(const std::vector<QStringList>& pages, const QString& name)
    {
        for (const QStringList& p : pages) {
            const QString text = p.join(QLatin1Char('\n'));
            if (text.contains(name)) return text;
        }
        return {};
    }
    // The name the deduction code has in the company's code table; the lines the run makes of
    // codes without a row (US$ medical aid) keep the run's own name.
    static QString codeDescription(int code)
    {
        const QString d = scalar(QStringLiteral("select d1desc from qvdedn where d1comp = 'ABC' and d1dedn = ?"), {code}).toString().trimmed();
        return d.isEmpty() && code == 83 ? QStringLiteral("US$ Med Aid") : d;
    }
};

// Every employee gets exactly one payslip: the both-currency slip when he has US$ lines, the
// bordered slip of the local currency otherwise; nobody's slip is printed twice.
TEST_F(TwoCurrencySlips, EachEmployeeGetsTheOneSlipHisCurrenciesCallFor)
{
    const std::vector<QStringList> pages = printedPages();
    ASSERT_FALSE(pages.empty());
    const QString all = wholeText(pages);
    struct Case {
        const char* first;
        bool usd;   // the both-currency slip
    };
    for (const Case& k : {Case{"Usdonly", true}, Case{"Zwgonly", false}, Case{"Bothpay", true}, Case{"Bothaid", true}}) {
        const QString name = QString::fromLatin1(k.first) + QStringLiteral(" Moyo");
        int slips = 0;
        for (const QStringList& p : pages)
            for (const QString& line : p)
                if (line.contains(name)) ++slips;
        EXPECT_EQ(slips, 1) << k.first << "\n" << all.toStdString();
        EXPECT_EQ(slipOf(pages, name).contains(QStringLiteral("US$ Deductions")), k.usd) << k.first << "\n" << all.toStdString();
    }
}

// Each deduction line of a slip carries its code, the code's name and the amount the run stored
// in that slot, in the column of its currency; the nets and the year-to-date medical aid are the
// stored ones (one month of US$ 50 shows 50 to date, not 100).
TEST_F(TwoCurrencySlips, EachLineCarriesItsNameAndTheStoredFigures)
{
    const std::vector<QStringList> pages = printedPages();
    const QString all = wholeText(pages);
    for (const char* first : {"Usdonly", "Bothpay", "Bothaid"}) {
        const QString name = QString::fromLatin1(first) + QStringLiteral(" Moyo");
        const QString number = scalar(QStringLiteral("select m1number from qvmaster where m1comp = 'ABC' and m1first = ?"),
                                      {QString::fromLatin1(first)}).toString();
        const QString slip = slipOf(pages, name);
        ASSERT_FALSE(slip.isEmpty()) << first << "\n" << all.toStdString();
        int lines = 0;
        for (int slot = 1; slot <= 20; ++slot) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p4ded%1, p4desc%1, p4amt%1 from qvpaydedn where p4comp = 'ABC' and p4number = ?")
                                                 .arg(slot),
                                             {number});
            ASSERT_TRUE(q.next()) << first;
            const int code = q.value(0).toInt();
            const QString desc = q.value(1).toString().trimmed();
            const double amount = q.value(2).toDouble();
            if (amount == 0) continue;
            ++lines;
            const QString codeName = codeDescription(code);
            EXPECT_FALSE(codeName.isEmpty()) << code;
            EXPECT_EQ(desc, codeName) << first << " slot " << slot;
            EXPECT_TRUE(slip.contains(QString::number(code) + QLatin1Char(' ') + codeName + QLatin1Char(' ') + amountText(amount)))
                << first << " slot " << slot << "\n" << slip.toStdString();
        }
        EXPECT_GE(lines, 2) << first;   // PAYE and NSSA in US$ at least
        EXPECT_TRUE(slip.contains(QStringLiteral("Net Pay ") + amountText(money("qvmtd", "m3", number, "m3nstnet"))))
            << first << "\n" << slip.toStdString();
    }
    const QString aid = slipOf(pages, QStringLiteral("Bothaid Moyo"));
    EXPECT_EQ(cents(money("qvmtd", "m3", QStringLiteral("00004"), "m3nstytdmedaide")), 5000);
    EXPECT_TRUE(aid.contains(QStringLiteral("83 US$ Medical Aid 50.00")) || aid.contains(QStringLiteral("83 ") + codeDescription(83) + QStringLiteral(" 50.00")))
        << aid.toStdString();
    EXPECT_TRUE(aid.contains(QStringLiteral("YTD US$ M/Aid 50.00"))) << aid.toStdString();
    EXPECT_TRUE(aid.contains(QStringLiteral("YTD US Co M/Aid 50.00"))) << aid.toStdString();
    EXPECT_FALSE(aid.contains(QStringLiteral("100.00"))) << aid.toStdString();
}


// The company totals page prints each currency's medical aid in its own figures: the ZWG line the
// local contributions and their staff, the US$ line the US$ ones, neither adding the other
// currency into it; both are the sums of what the run stored for the employees.
TEST_F(TwoCurrencySlips, TotalsPagePrintsEachCurrencysMedicalAidApart)
{
    const std::vector<QStringList> pages = printedPages();
    QString totals;
    for (const QStringList& p : pages)
        if (p.join(QLatin1Char('\n')).contains(QStringLiteral("Company Totals"))) totals = p.join(QLatin1Char('\n'));
    ASSERT_FALSE(totals.isEmpty()) << wholeText(pages).toStdString();
    struct Side {
        const char* caption;
        const char* sum;
        const char* counted;
    };
    for (const Side& k : {Side{"Medical Aid", "m3medaide + m3medaiddep", "m3medaidc <> 0 or m3medaide + m3medaiddep <> 0"},
                          Side{"US$ Medical Aid", "m3nstmedaide + m3umedaiddep", "m3nstmedaidc <> 0 or m3nstmedaide + m3umedaiddep <> 0"}}) {
        const QString where = QStringLiteral(" from qvmtd where m3comp = 'ABC' and m3number <> '99999' and (%1)").arg(QString::fromLatin1(k.counted));
        const double amount = num(QStringLiteral("select coalesce(sum(%1), 0)").arg(QString::fromLatin1(k.sum)) + where);
        const int staff = scalar(QStringLiteral("select count(*)") + where).toInt();
        // The caption, its amount (blank when 0) and its staff, on a line of their own or closing
        // the line of the allowance beside it.
        const QString line = QString::fromLatin1(k.caption) + (amount != 0 ? QLatin1Char(' ') + amountText(amount) : QString())
                             + QLatin1Char(' ') + QString::number(staff);
        bool found = false;
        for (const QString& l : totals.split(QLatin1Char('\n'))) {
            const QString t = l.trimmed();
            if (t == line || (t.endsWith(QLatin1Char(' ') + line) && !t.endsWith(QStringLiteral("US$ ") + line))) found = true;
        }
        EXPECT_TRUE(found) << line.toStdString() << "\n" << totals.toStdString();
    }
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(m3nstmedaide + m3umedaiddep), 0) from qvmtd where m3comp = 'ABC'"))), 5000);
}

// The cost-centre payslip's company totals under each cost centre: the local medical aid apart
// from the US$ one, and the negative pay what the local deductions leave (no US$ figure taken
// out of it).
TEST_F(TwoCurrencySlips, CostCentreTotalsKeepTheUsdMedicalAidApart)
{
    const std::vector<QStringList> pages = printedPages(QStringLiteral("C"));
    QString totals;
    for (const QStringList& p : pages)
        if (p.join(QLatin1Char('\n')).contains(QStringLiteral("Amount Deducted"))) totals = p.join(QLatin1Char('\n'));
    ASSERT_FALSE(totals.isEmpty()) << wholeText(pages).toStdString();
    const QStringList lines = totals.split(QLatin1Char('\n'));
    auto hasLine = [&lines](const QString& want) {
        for (const QString& l : lines) {
            const QString t = l.trimmed();
            if (t == want || (t.endsWith(QLatin1Char(' ') + want) && !t.endsWith(QStringLiteral("US$ ") + want))) return true;
        }
        return false;
    };
    EXPECT_TRUE(hasLine(QStringLiteral("Medical Aid 0"))) << totals.toStdString();
    EXPECT_TRUE(hasLine(QStringLiteral("US$ Medical Aid 1 50.00"))) << totals.toStdString();
    EXPECT_FALSE(totals.contains(QStringLiteral("-50.00"))) << totals.toStdString();
}

} // namespace
