// Past payslips of a month paid in both currencies and closed: a company made by the take-on run
// with Currency Flags at Both Currencies, an employee paid in both currencies with a US$ medical
// aid and one paid locally only, the period paid by pay generation and closed by the pay update;
// the past payslip of that period is read back and its medical aid compared with what the update
// stored, each currency apart.
#include "reports/pastsliplayouts.h"
#include "reports/pdftext.h"
#include "reports/reportheads.h"
#include "support/payruncompany.h"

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
        PastSlipRequest rq;
        rq.comp = QStringLiteral("ABC");
        rq.year = year;
        rq.period = period;
        rq.mode = QStringLiteral("E");
        rq.fromppt = ppt;
        rq.toppt = QStringLiteral("999");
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
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y2dedn, y2amt, y2money from qvytddedn where y2comp = 'ABC' and y2number = ? and "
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

} // namespace
