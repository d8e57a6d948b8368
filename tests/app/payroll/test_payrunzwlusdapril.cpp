// The PAYE of the first US$ month of a 2024 year whose first months were paid in ZWL: a company
// made by the take-on run for tax year 2024 (monthly) paying in the local currency only, one
// employee made through his own routine on a salary of US$ 1,000 and a housing allowance of
// US$ 150 (their ZWL amounts in January to March, at the ZWL rate of 5,903.39 per US$), January to
// March paid in ZWL and closed by the runs, April started and generated in US$ only. January to
// March are no US$ periods of his: the year's US$ working is April to December (nine pays), so
// April's PAYE is the tax the US$ tables give on nine months of April's taxable pay, shared over
// the nine, which is a plain month's tax on it; the ZWL months' income is not taxed again in US$.
// The same when April and May are paid in ZWG first and June is the first US$ month (seven pays):
// neither the ZWL nor the ZWG months' income is taxed again.
#include "common/context.h"
#include "support/payruncompany.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kPmnyMoyo = QStringLiteral("    7");

// The US$ monthly bands of 2024 (upper ends) and their rates in per cent; the top rate above 3,000.
constexpr double kPmnyUsdBands[] = {100, 300, 1000, 2000, 3000};
constexpr double kPmnyUsdRates[] = {0, 20, 25, 30, 35, 40};

// The tax of `taxable` on the monthly bands made `pays` months wide, before the levy.
double pmnyBandTax(double taxable, int pays)
{
    double tax = 0, lower = 0;
    for (size_t k = 0; k <= std::size(kPmnyUsdBands); ++k) {
        const double upper = k < std::size(kPmnyUsdBands) ? kPmnyUsdBands[k] * pays : 1e18;
        if (taxable > lower)
            tax += (std::min(taxable, upper) - lower) * kPmnyUsdRates[k] / 100;
        lower = upper;
    }
    return tax;
}
double pmnyCents(double v) { return std::round(v * 100) / 100; }

class PmnyAprilInUsd : public qvtest::PayRunCompany<>, public ::testing::WithParamInterface<int> {
protected:
    void month(double factor)
    {
        setSalary(kPmnyMoyo, 1000 * factor, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        exec(QStringLiteral("delete from qvearn where e2comp = 'ABC'"));
        addEarning(kPmnyMoyo, 1, 14, 150 * factor, 0, QStringLiteral("N"));
    }
    void SetUp() override
    {
        PayRunCompany::SetUp();
        // The ZWG months paid before the first US$ one.
        zwlChangeover2024([&] { createEmployee(kPmnyMoyo, ppt, QStringLiteral("Tendai")); }, [&](double factor) { month(factor); }, GetParam());
        if (HasFatalFailure())
            return;
        ASSERT_EQ(zwlClosed, (std::vector<int>{1, 2, 3}));
        // The ZWL cross rates of January to March 2024, by hand: this program refuses a rate above
        // 4000, so none of its runs stores a rate of ZWL.
        exec(QStringLiteral("update qvcodates set c3crossrate = 5903.39 where c3comp = 'ABC' and c3year = 2024 and c3period <= 3"));
        startNextPeriod();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("A"));
        if (HasFatalFailure())
            return;
        month(1);
        generatePeriod();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ctx().c2period, usdPeriod());
    }
    static int usdPeriod() { return 4 + GetParam(); }
    static double pmnyWorking(int period, const char* column)
    {
        return num(QStringLiteral("select %1 from qvpaye where p2comp = 'ABC' and p2number = ? and p2taxyear = 2024 and p2period = ?")
                       .arg(QLatin1String(column)),
                   {kPmnyMoyo, period});
    }
};

// April's PAYE worked by hand from the tables: his regular pay less his NSSA as the run stored
// it, over the nine US$ months of the year (April's and the eight left), the bands nine months
// wide, the levy 3 per cent of the tax, shared over the nine pays. It is a plain month's tax on
// his taxable pay to the cent, and well below what taxing the ZWL months' income again gave.
TEST_P(PmnyAprilInUsd, FirstUsdMonthPaysAPlainMonthsTax)
{
    if (HasFatalFailure())
        return;
    const int p = usdPeriod();
    const double nssa = pmnyWorking(p, "p2nssa");
    ASSERT_GT(nssa, 0);
    const double monthly = 1150 - nssa;
    const int pays = 13 - p;
    const double tax = pmnyCents(pmnyBandTax(monthly * pays, pays));
    const double levy = pmnyCents(tax * 0.03);
    const double byHand = pmnyCents((tax + levy) / pays);
    // With the NSSA the take-on's rates give in April (9.02): 2,315.65 tax and 69.47 levy, 265.01 a
    // month; in June (31.50 on the US$ ceiling) 258.07.
    EXPECT_EQ(cents(byHand), GetParam() == 0 ? 26501 : 25807) << "NSSA " << nssa;
    EXPECT_EQ(cents(pmnyWorking(p, "p2paye")), cents(byHand));
    EXPECT_EQ(cents(money("qvmtd", "m3", kPmnyMoyo, "m3paye")), cents(byHand));
    EXPECT_EQ(cents(money("qvmtd", "m3", kPmnyMoyo, "m3nstpaye")), cents(byHand));
    // A plain month's tax on the same pay, with its levy.
    const double plain = pmnyCents(pmnyBandTax(monthly, 1));
    EXPECT_LE(std::abs(cents(plain + pmnyCents(plain * 0.03)) - cents(byHand)), 1);
    // The working is the US$ months': no ZWL month's gross in the year to date, nine pays.
    EXPECT_EQ(cents(pmnyWorking(p, "p2ytdgross")), 0);
    EXPECT_EQ(cents(pmnyWorking(p, "p2taxable")), cents(monthly * pays));
    EXPECT_EQ(std::llround(pmnyWorking(p, "p2makeannual")), pays);
    // The ZWL months were taxed in ZWL and are left as they were.
    for (int period : zwlClosed)
        EXPECT_GT(pmnyWorking(period, "p2paye"), 100000) << period;
}

INSTANTIATE_TEST_SUITE_P(ZwgMonthsFirst, PmnyAprilInUsd, ::testing::Values(0, 2));

} // namespace
