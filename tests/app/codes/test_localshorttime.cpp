// Short time of an employee paid in one currency (the company's own, or wholly US$) on a company
// made by the take-on run: the period's short time comes off his gross and his net as it comes off
// his salary, and the payslip's gross puts it back beside the deduction it shows.
#include "support/payruncompany.h"
#include "codes/allowcodes.h"

#include <QSqlQuery>
#include <cmath>

using qv::ctx;

namespace {

struct ShortTimeCase {
    const char* mode;   // the company's payment currency
    double salary;      // the month's salary of 22 days
    double shortDays;
    double shortAmount; // salary x days / 22, in cents
};

class OneCurrencyShortTime : public qvtest::PayRunCompany<::testing::TestWithParam<ShortTimeCase>> {};

TEST_P(OneCurrencyShortTime, ComesOffTheGrossAndTheNet)
{
    const ShortTimeCase& k = GetParam();
    takeOnCompany();
    ASSERT_FALSE(HasFatalFailure());
    if (QLatin1String(k.mode) != QLatin1String("N")) {
        setCurrencyMode(QString::fromLatin1(k.mode));
        ASSERT_FALSE(HasFatalFailure());
    }
    const QString n = QStringLiteral("    1"), other = QStringLiteral("    2");
    createEmployee(n, ppt);
    createEmployee(other, ppt);
    const QString shortTime = QStringLiteral("m1pmethod = 'C', m1days = 22, m1stime = %1").arg(k.shortDays);
    setSalary(n, k.salary, 0, shortTime);
    setSalary(other, k.salary, 0, QStringLiteral("m1pmethod = 'C', m1days = 22, m1stime = 0"));
    // The pay update clears the period's short time: the next period's is entered again.
    payHistory(1, {}, [&](int) { setSalary(n, k.salary, 0, shortTime); });
    ASSERT_FALSE(HasFatalFailure());

    // The period generated: his short time and salaries as the run stored them.
    EXPECT_EQ(cents(money("qvmtd", "m3", n, "m3stime")), cents(k.shortAmount));
    EXPECT_EQ(cents(money("qvmtd", "m3", n, "m3netsal")), cents(k.salary - k.shortAmount));
    // The gross is the salary after short time and the rounding of the net; the payslip's gross
    // adds the short time back, as its deductions show it.
    const double gross = money("qvmtd", "m3", n, "m3gross");
    const double rounding = money("qvmtd", "m3", n, "m3roundall");
    EXPECT_EQ(cents(gross), cents(k.salary - k.shortAmount + rounding));
    // The earnings are the gross without the salary it holds.
    EXPECT_EQ(cents(money("qvmtd", "m3", n, "m3earnings")), cents(rounding));
    // The local payslip's gross adds the short time back, beside the deduction it shows; a US$
    // employee's payslip works from the gross itself.
    if (QLatin1String(k.mode) == QLatin1String("N"))
        EXPECT_EQ(cents(money("qvmtd", "m3", n, "m3prgross")), cents(gross + k.shortAmount));
    EXPECT_EQ(cents(money("qvpmaster", "p5", n, "p5gross")), cents(gross));
    // The net is the gross less what was deducted, so the short time lowers it.
    EXPECT_EQ(cents(money("qvmtd", "m3", n, "m3net")),
              cents(gross - money("qvmtd", "m3", n, "m3paye") - money("qvmtd", "m3", n, "m3dedns")
                    - money("qvmtd", "m3", n, "m3odedns")));
    EXPECT_LT(money("qvmtd", "m3", n, "m3net"), money("qvmtd", "m3", other, "m3net"));
    // The colleague without short time is paid his whole salary.
    EXPECT_EQ(cents(money("qvmtd", "m3", other, "m3gross")), cents(k.salary + money("qvmtd", "m3", other, "m3roundall")));

    // The closed period's history holds his salary after short time, and the rounding of that
    // period's net (under the take-on's rounding amount of 1).
    ASSERT_EQ(closedPeriods.size(), 1u);
    const long long closed = cents(num(QStringLiteral("select t1gross from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? "
                                                      "and t1period = ?"),
                                       {n, historyYear, closedPeriods.front()}));
    EXPECT_GE(closed, cents(k.salary - k.shortAmount));
    EXPECT_LT(closed, cents(k.salary - k.shortAmount) + 100);
}

INSTANTIATE_TEST_SUITE_P(Modes, OneCurrencyShortTime,
                         ::testing::Values(ShortTimeCase{"N", 22000, 2, 2000}, ShortTimeCase{"N", 15000, 1.5, 1022.73},
                                           ShortTimeCase{"A", 1100, 2, 100}),
                         [](const auto& info) { return std::string(info.param.mode) + "_" + std::to_string(info.index); });

} // namespace

namespace {

// The built-in US$ allowance codes of a company taken on paying its own currency only, after its
// Currency Flags move it to US$ (or both currencies) and back: the allowance load keeps them local
// while the company pays only its own currency, and books them in US$ once it pays in US$.
class BuiltInUsdCodes : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    static QString stored(int code)
    {
        return scalar(QStringLiteral("select a1nstflag from qvallow where a1comp = 'ABC' and a1allow = ?"), {code}).toString().trimmed();
    }
};

TEST_P(BuiltInUsdCodes, FollowThePaymentCurrency)
{
    const QString mode = QString::fromLatin1(GetParam());
    takeOnCompany();
    ASSERT_FALSE(HasFatalFailure());
    createEmployee(QStringLiteral("    1"), ppt);
    setSalary(QStringLiteral("    1"), 1000, 0, QStringLiteral("m1pmethod = 'C', m1days = 22"));
    payHistory(1);
    ASSERT_FALSE(HasFatalFailure());
    const int usdCodes[] = {80, 103, 106, 107, 109, 111};
    // The allowance load, as the pay screens and the allowance screen run it.
    qv::f48storeallows();
    for (int code : usdCodes)
        EXPECT_EQ(stored(code), QStringLiteral("N")) << code << " paying only the local currency";

    setCurrencyMode(mode);
    ASSERT_FALSE(HasFatalFailure());
    qv::f48storeallows();
    for (int code : usdCodes) {
        EXPECT_EQ(stored(code), QStringLiteral("Y")) << code << " in mode " << mode.toStdString();
        EXPECT_EQ(ctx().allowusd[size_t(code)], QStringLiteral("Y")) << code;
    }
    // The local built-in codes stay local, and the company's own codes keep their flags.
    for (int code : {101, 104, 105, 108, 110})
        EXPECT_EQ(stored(code), QStringLiteral("N")) << code;

    setCurrencyMode(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    qv::f48storeallows();
    for (int code : usdCodes)
        EXPECT_EQ(stored(code), QStringLiteral("N")) << code << " back in the local currency";
}

INSTANTIATE_TEST_SUITE_P(Modes, BuiltInUsdCodes, ::testing::Values("E", "A"));

} // namespace
