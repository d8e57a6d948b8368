// Past payslips of a month paid in both currencies and closed: a company made by the take-on run
// with Currency Flags at Both Currencies, an employee paid in both currencies with a US$ medical
// aid and one paid locally only, the period paid by pay generation and closed by the pay update;
// the past payslip of that period is read back and its medical aid compared with what the update
// stored, each currency apart.
#include "reports/payslips/pastsliplayouts.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "support/payruncompany.h"
#include "payslippdf.h"

#include <QDir>
#include <QLocale>
#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class TwoCurrencyPastSlips : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag122 = 'E', p7flag68 = 'B' where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
        createEmployee(QStringLiteral("00002"), ppt, QStringLiteral("Zwgonly"));
        setSalary(QStringLiteral("00002"), 22000, 0, QStringLiteral("m1pmethod = 'C'"));
        createEmployee(QStringLiteral("00004"), ppt, QStringLiteral("Bothaid"));
        setSalary(QStringLiteral("00004"), 11000, 1000, QStringLiteral("m1pmethod = 'C', m1paymedaid = 'A'"));
        // The US$ medical aid as Monetary Details keeps a fixed contribution.
        exec(QStringLiteral("update qvmoney set m2nstmedaide = 50, m2nstmedaidc = 50 where m2comp = 'ABC' and m2number = '00004'"));
        year = scalar(QStringLiteral("select c2taxyear from qvcompany where c2comp = 'ABC'")).toInt();
        period = scalar(QStringLiteral("select c2period from qvcompany where c2comp = 'ABC'")).toInt();
        payAndClosePeriod();
    }
    QString slipText()
    {
        Context& c = ctx();
        c.printmode = QStringLiteral("F");
        c.pdffolder = QDir(qv::filesFolder()).filePath(QStringLiteral("pdf"));
        QDir().mkpath(c.pdffolder);
        const PastSlipRequest rq = qvtest::pastSlipRequest(year, period, QStringLiteral("E"), ppt);
        dialogs->clear();
        EXPECT_EQ(runpastslips(rq, nullptr), PastRunResult::Printed) << dialogs->texts().join('|').toStdString();
        QStringList lines;
        for (int p = 1; p <= qvtest::pdfPageCount(repvars().pdffile); ++p) lines << qvtest::pdfPageLines(repvars().pdffile, p) << QStringLiteral("----");
        return lines.join(QLatin1Char('\n'));
    }
    int year = 0, period = 0;
};

// Each deduction line the pay update stored for the period stands on the employee's past slip
// once, with its code, its name and its amount, in the column of its currency: the local PAYE and
// NSSA under "ZWG Deductions", the US$ PAYE, NSSA and medical aid under "US$ Deductions"; the US$
// medical aid is nowhere among the local figures.
TEST_F(TwoCurrencyPastSlips, EachDeductionStandsInItsOwnCurrencysColumn)
{
    ASSERT_FALSE(slipText().isEmpty());
    const auto pages = qvtest::pdfPageWords(repvars().pdffile);
    ASSERT_EQ(pages.size(), 2u);
    for (const auto& page : pages) {
        // The page's words in reading order, and the left edges of the two deduction columns.
        QString number;
        double zwgColumn = -1, usdColumn = -1;
        for (size_t i = 0; i + 1 < page.size(); ++i) {
            if (page[i].text == QLatin1String("ZWG") && page[i + 1].text == QLatin1String("Deductions")) zwgColumn = page[i].x0;
            if (page[i].text == QLatin1String("US$") && page[i + 1].text == QLatin1String("Deductions")) usdColumn = page[i].x0;
            if (page[i].text == QLatin1String("No.")) number = page[i + 1].text;
        }
        ASSERT_GT(zwgColumn, 0);
        ASSERT_GT(usdColumn, zwgColumn);
        ASSERT_FALSE(number.isEmpty());
        // A line is US$ by the currency the update stored with it or by its code's own (the US$ PAYE,
        // 111, is stored without the mark).
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y2dedn, y2amt, case when y2money = 'Y' or exists (select 1 from qvdedn where "
                                                        "d1comp = y2comp and d1dedn = y2dedn and d1nstflag = 'Y') then 'Y' else 'N' end "
                                                        "from qvytddedn where y2comp = 'ABC' and y2number = ? and "
                                                        "y2actyear = ? and y2period = ? and y2amt <> 0"),
                                         {number, year, period});
        int lines = 0;
        while (q.next()) {
            const QString code = QString::number(q.value(0).toInt());
            const QString amount = QLocale(QLocale::English).toString(q.value(1).toDouble(), 'f', 2);
            const bool usd = q.value(2).toString().trimmed() == QLatin1String("Y");
            ++lines;
            // The code's word and, on its line, the amount; the code stands in its column.
            int found = 0;
            for (size_t i = 0; i < page.size(); ++i) {
                if (page[i].text != code) continue;
                bool amountOnLine = false;
                for (const qvtest::PdfWord& w : page)
                    if (std::abs(w.y0 - page[i].y0) < 2 && w.x0 > page[i].x0 && w.x0 < page[i].x0 + 190 && w.text == amount) amountOnLine = true;
                if (!amountOnLine) continue;
                ++found;
                const double column = usd ? usdColumn : zwgColumn;
                EXPECT_GE(page[i].x0, column - 30) << number.toStdString() << " code " << code.toStdString();
                EXPECT_LT(page[i].x0, column + 150) << number.toStdString() << " code " << code.toStdString();
            }
            EXPECT_EQ(found, 1) << number.toStdString() << " code " << code.toStdString() << " " << amount.toStdString() << "\n"
                                << slipText().toStdString();
        }
        EXPECT_GE(lines, 2) << number.toStdString();
    }
    // The US$ medical aid as the update stored it: a line of its own in US$.
    EXPECT_EQ(cents(num(QStringLiteral("select sum(y2amt) from qvytddedn where y2comp = 'ABC' and y2number = '00004' and y2dedn = 83 and "
                                       "y2money = 'Y'"))),
              5000);
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(t1medaidtot), 0) from qvtran where t1comp = 'ABC' and t1number = '00004'"))), 0);
}

// Each currency's totals stand on the slip: the local gross, total deductions and net pay, and on
// the line below the US$ gross, total deductions and net pay, each the sum of its own column's
// lines and the figures the update stored for the period (t1nstgross, t1nstnet): the gross of
// the US$ salary, the deductions the US$ PAYE, NSSA and medical aid.
TEST_F(TwoCurrencyPastSlips, EachCurrencysTotalsAreTheSumsOfItsLines)
{
    const QString text = slipText();
    ASSERT_FALSE(text.isEmpty());
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const char* number : {"00002", "00004"}) {
        SCOPED_TRACE(number);
        const QVariantList b{QString::fromLatin1(number), year, period};
        const double usdGross = num(QStringLiteral("select t1nstgross from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"), b);
        const double usdNet = num(QStringLiteral("select t1nstnet from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"), b);
        const double usdDedns = num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? and "
                                                   "y2actyear = ? and y2period = ? and y2dedn not in (88, 89, 97, 98, 99) and (y2money = 'Y' or "
                                                   "exists (select 1 from qvdedn where d1comp = y2comp and d1dedn = y2dedn and d1nstflag = 'Y'))"), b);
        if (QLatin1String(number) == QLatin1String("00004")) {
            ASSERT_NE(cents(usdGross), 0);
            ASSERT_NE(cents(usdDedns), 0);
        }
        EXPECT_EQ(cents(usdGross - usdDedns), cents(usdNet));
        // An amount of 0 prints blank, as the slip's other totals do.
        const auto shown = [&](double v) { return cents(v) == 0 ? QString() : QLatin1Char(' ') + qvtest::printedAmount(v); };
        const QString usdLine =
            QStringLiteral("US$ Gross Pay%1 US$ Total Dedns%2 US$ Net Pay%3").arg(shown(usdGross), shown(usdDedns), shown(usdNet));
        EXPECT_EQ(lines.filter(usdLine).size(), 1) << usdLine.toStdString() << "\n" << text.toStdString();
    }
}

// The US$ salary (allowance 100) stands in the US$ income with its name, as every line does.
TEST_F(TwoCurrencyPastSlips, TheUsdSalaryLineCarriesItsName)
{
    const QString text = slipText();
    ASSERT_FALSE(text.isEmpty());
    const double usd = num(QStringLiteral("select y1amt from qvytdallow where y1comp = 'ABC' and y1number = '00004' and y1actyear = ? and "
                                          "y1period = ? and y1allow = 100"),
                           {year, period});
    ASSERT_NE(cents(usd), 0);
    const QString line = QStringLiteral("100 US$ Salary ") + QLocale(QLocale::English).toString(usd, 'f', 2);
    EXPECT_EQ(text.split(QLatin1Char('\n')).filter(line).size(), 1) << line.toStdString() << "\n" << text.toStdString();
}

} // namespace
