// The WCIF pay and levy pay generation stores for an employee paid in two currencies: a company
// made by the take-on run paying its US$ part as a percentage of the gross (40 % of an 800 US$
// salary) or both currencies side by side (a 20,000.00 local salary and an 800 US$ one), an
// employee made through his routine, with or without two days of short time, the period paid by
// pay generation at the cross rate 25. The local WCIF pay is the local part of the pay after its
// short time (the month-to-date net salary), the US$ WCIF pay the US$ part, each levied at the
// council's WCIF rate.
#include "support/payruncompany.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct PnfWcifCase {
    const char* mode;
    int shortDays;
};
const PnfWcifCase kPnfWcifCases[] = {{"C", 0}, {"C", 2}, {"E", 0}, {"E", 2}};

class PnfWcif : public qvtest::PayRunCompany<::testing::TestWithParam<PnfWcifCase>> {};

TEST_P(PnfWcif, LocalAndUsdWcifPayAreTheirOwnPartsOfThePay)
{
    const PnfWcifCase& p = GetParam();
    const QString mode = QString::fromLatin1(p.mode);
    const bool percent = mode == QLatin1String("C");
    takeOnCompany();
    ASSERT_FALSE(HasFatalFailure());
    setCurrencyMode(mode);
    ASSERT_FALSE(HasFatalFailure());
    // The US$ percentage as the Currency Flags screen saves it.
    if (percent)
        exec(QStringLiteral("update qvparam set p7nstamt = 40 where p7comp = 'ABC'"));
    const QString n = QStringLiteral("    1");
    createEmployee(n, ppt);
    setSalary(n, percent ? 800 : 20000, percent ? 0 : 800,
              QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1stime = %1").arg(p.shortDays));
    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    const double rate = num(QStringLiteral("select n2wcif from qvnec where n2nec = (select c2nec from qvcompany where c2comp = 'ABC')"));
    ASSERT_GT(cents(rate), 0) << "the take-on's council levies no WCIF";
    auto m = [&](const char* f) { return money("qvmtd", "m3", n, f); };
    // The local part of the pay after its short time, as the run paid it.
    const double local = m("m3netsal");
    if (percent) {
        // 60 % of 800 US$ at 25, less the short time of two days of 22 on it.
        EXPECT_EQ(cents(local), p.shortDays == 0 ? cents(12000) : cents(12000 - std::round(12000.0 * 2 / 22)));
        EXPECT_EQ(cents(m("m3usdwcifamt")), cents(320));
    } else {
        EXPECT_EQ(cents(local), cents(20000 - std::round(20000.0 * p.shortDays / 22 * 100) / 100));
        EXPECT_EQ(cents(m("m3usdwcifamt")), cents(m("m3nstsal")));
    }
    EXPECT_EQ(cents(m("m3wcifamt")), cents(local)) << "WCIF pay " << m("m3wcifamt") << ", local pay " << local;
    EXPECT_EQ(cents(m("m3wcif")), std::llround(m("m3wcifamt") * rate));
    EXPECT_EQ(cents(m("m3usdwcif")), std::llround(m("m3usdwcifamt") * rate));
}

INSTANTIATE_TEST_SUITE_P(Modes, PnfWcif, ::testing::ValuesIn(kPnfWcifCases), [](const ::testing::TestParamInfo<PnfWcifCase>& i) {
    return std::string(i.param.mode) + "_shortdays" + std::to_string(i.param.shortDays);
});

} // namespace
