// A benefit of an employee paid wholly in US$ over what the runs store: a company made by the
// take-on run paying in US$ only (and, beside it, in local currency only), an employee with a
// salary, an allowance and a benefit line, the period paid by pay generation and closed by the pay
// update. The month-to-date benefits, the history row's benefits and the company's totals each hold
// the benefit line's year-to-date amount; the YTD Transaction Report over the history prints it.
#include "reports/engine/reportrender.h"
#include "reports/ytd/ytdtranreport.h"
#include "support/payruncompany.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kNtcNumber = QStringLiteral("    1");
constexpr double kNtcBenefit = 150;

class NtcUsdBenefit : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    int benefitCode = 0;
    QString mode() const { return QString::fromLatin1(GetParam()); }
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        // A benefit code of the take-on's own codes.
        benefitCode = scalar(QStringLiteral("select min(a1allow) from qvallow where a1comp = 'ABC' and a1type = 'B'")).toInt();
        ASSERT_GT(benefitCode, 0);
        createEmployee(kNtcNumber, ppt, QStringLiteral("Tendai"));
        setSalary(kNtcNumber, 1000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addEarning(kNtcNumber, 1, benefitCode, kNtcBenefit, 0, QStringLiteral("Y"));
        addEarning(kNtcNumber, 2, 14, 200, 0, QStringLiteral("Y"));
    }
    double ytdBenefit() const
    {
        return num(QStringLiteral("select sum(y1amt) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = 2025 and y1allow = ?"),
                   {kNtcNumber, benefitCode});
    }
};

// The benefit is in the month-to-date record's own figures, as the gross has the earnings; the
// company's figures in the company's currency carry it.
TEST_P(NtcUsdBenefit, GeneratedBenefitIsInTheMonthToDateBenefits)
{
    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(cents(money("qvmtd", "m3", kNtcNumber, "m3ben")), cents(kNtcBenefit));
    // The US$ twin keeps the US$ part: all of it in US$ only, none in local currency only.
    EXPECT_EQ(cents(money("qvmtd", "m3", kNtcNumber, "m3nstben")), mode() == QLatin1String("A") ? cents(kNtcBenefit) : 0);
}

TEST_P(NtcUsdBenefit, ClosedPeriodHistoryHoldsTheYtdBenefit)
{
    payAndClosePeriod();
    ASSERT_FALSE(HasFatalFailure());
    const double ytd = ytdBenefit();
    ASSERT_EQ(cents(ytd), cents(kNtcBenefit));
    EXPECT_EQ(cents(num(QStringLiteral("select t1ben from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2025 and t1period = 1"),
                        {kNtcNumber})),
              cents(ytd));
    // The company-total row of the period: its benefits in the company's currency.
    const char* total = mode() == QLatin1String("A") ? "c7nstben" : "c7ben";
    EXPECT_EQ(cents(num(QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = 2025 and c7period = 1")
                            .arg(QLatin1String(total)))),
              cents(ytd))
        << total;

    // The YTD Transaction Report of the period prints the history's benefits on his line.
    YtdTranOptions o;
    o.year = 2025;
    o.fromperiod = o.toperiod = 1;
    o.ranges.fromppt = o.ranges.toppt = ppt;
    o.periodmode = mode();
    FrameCounts n;
    ASSERT_TRUE(runYtdTranRows(o, n));
    ASSERT_EQ(n.marked, 1);
    auto rows = ytdTranLines(o);
    ASSERT_EQ(rows->count(), 1);
    rows->first();
    EXPECT_EQ(cents(rows->value(QStringLiteral("ben")).toDouble()), cents(ytd));
    const rep::Document doc = rep::render(*ytdTranLayout(o, rows.get(), 1), true);
    QStringList lines;
    for (int p = 0; p < int(doc.pages.size()); ++p)
        lines << rep::pageLines(doc, p);
    // The Benefits column, after the six pay figures, on his period line and on the company's
    // totals line; the layout prints it in whole units.
    const QString printedBenefit = QString::number(std::llround(ytd));
    auto tokens = [&](const QString& start) {
        for (const QString& l : lines)
            if (l.startsWith(start))
                return l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return QStringList();
    };
    const QStringList period = tokens(QStringLiteral("1 27/01/2025"));
    ASSERT_GT(period.size(), 8) << lines.join('\n').toStdString();
    EXPECT_EQ(period[8], printedBenefit) << lines.join('\n').toStdString();
    const QStringList company = tokens(QStringLiteral("Company Totals"));
    ASSERT_GT(company.size(), 7) << lines.join('\n').toStdString();
    EXPECT_EQ(company[7], printedBenefit) << lines.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, NtcUsdBenefit, ::testing::Values("A", "N"));

} // namespace
