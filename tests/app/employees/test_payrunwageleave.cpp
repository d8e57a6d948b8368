// The US$ rounding on the monetary details screen over what the pay run stored, driven offscreen
// by widget name: a company made by the take-on run, an employee made through his own routine, and
// periods paid by pay generation and closed by the pay update in the currency modes saved through
// Currency Flags, each period's mode as its company totals keep it. A company paying in both
// currencies shows the US$ rounding apart; once it pays in US$ alone the US$ rounding carried joins
// the rounding carried when the period before (or the last period of the year before) was paid in
// another mode, and only then.
#include "common/startup.h"
#include "screens/employees/qvwagescr.h"
#include "wagescreenrun.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

const QString kQsbLeaveWorker = QStringLiteral("   10");

template <class Base>
class QsbWageLeaveBase : public qvtest::WageScreenRun<Base> {
protected:
    using Run = qvtest::WageScreenRun<Base>;
    using Run::createEmployee;
    using Run::dialogs;
    using Run::exec;
    using Run::openWageScreen;
    using Run::ppt;
    using Run::scalar;
    using Run::setCurrencyMode;
    using Run::setSalary;
    using Run::takeOnCompany;
    // The company in mode `mode` with employee 10 on a local and a US$ salary.
    void makeCompany(const QString& mode)
    {
        takeOnCompany();
        if (::testing::Test::HasFatalFailure())
            return;
        setCurrencyMode(mode);
        if (::testing::Test::HasFatalFailure())
            return;
        createEmployee(kQsbLeaveWorker, ppt, QStringLiteral("Tendai"));
        setSalary(kQsbLeaveWorker, 3000, 120, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    // The rounding carried into the open period, as Monetary Details keeps it typed: 1.00 local,
    // 0.30 US$, and this period's US$ rounding allowance 0.40.
    static void carryRounding()
    {
        exec(QStringLiteral("update qvmoney set m2uroundall = 0.4, m2uroundbf = 0.3, m2roundbf = 1, m2negbf = 0 where m2comp = 'ABC' and m2number = ?"),
             {kQsbLeaveWorker});
    }
    template <class T>
    static T* child(QWidget* s, const char* name)
    {
        T* w = s->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QString boxText(QWidget* s, const char* name) { return child<QLineEdit>(s, name)->text(); }
    static bool boxHidden(QWidget* s, const char* name) { return child<QWidget>(s, name)->isHidden(); }
    static QString storedMode(int year, int period)
    {
        return scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                      {year, period})
            .toString()
            .trimmed();
    }
};

// Period 3 paid in US$ alone, period 1 paid so too, period 2 in the mode of the case: the US$
// rounding carried joins the rounding carried only after a period paid in both currencies, and the
// save stores it so; after a period paid in US$ alone it stays apart.
struct QsbRoundingCase {
    const char* before;    // the mode period 2 was paid in
    const char* roundbf;   // the rounding carried shown
    long long usdKept;     // the US$ rounding carried the save keeps apart, in cents
};
class QsbWageLeaveModes : public QsbWageLeaveBase<::testing::TestWithParam<QsbRoundingCase>> {};

TEST_P(QsbWageLeaveModes, UsdRoundingJoinsOnlyAfterAPeriodPaidInAnotherMode)
{
    const QsbRoundingCase& k = GetParam();
    makeCompany(QStringLiteral("A"));
    if (HasFatalFailure())
        return;
    payHistory(2, {}, [&](int closed) {
        setCurrencyMode(closed == 1 ? QString::fromLatin1(k.before) : QStringLiteral("A"));
        setSalary(kQsbLeaveWorker, 3000, 120, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
    });
    if (HasFatalFailure())
        return;
    ASSERT_EQ(storedMode(historyYear, closedPeriods.front()), QStringLiteral("A"));
    ASSERT_EQ(storedMode(historyYear, closedPeriods.back()), QLatin1String(k.before));
    carryRounding();
    auto s = openWageScreen(kQsbLeaveWorker);
    ASSERT_EQ(ctx().c2period, openPeriod);
    EXPECT_EQ(boxText(s.get(), "edtroundbf"), QLatin1String(k.roundbf));
    child<QPushButton>(s.get(), "btnupdate2")->click();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(cents(money("qvmoney", "m2", kQsbLeaveWorker, "m2roundbf")), cents(QString::fromLatin1(k.roundbf).toDouble()));
    EXPECT_EQ(cents(money("qvmoney", "m2", kQsbLeaveWorker, "m2uroundbf")), k.usdKept);
    s->close();
}
INSTANTIATE_TEST_SUITE_P(BeforeMode, QsbWageLeaveModes, ::testing::Values(QsbRoundingCase{"A", "1.00", 30}, QsbRoundingCase{"E", "1.30", 0}),
                         [](const ::testing::TestParamInfo<QsbRoundingCase>& i) { return std::string("PaidIn") + i.param.before; });

class QsbWageLeaveRun : public QsbWageLeaveBase<::testing::Test> {};

// In both currencies the US$ rounding shows apart. Period 1 of a year paid in US$ alone after a
// year that ended paid in both currencies: the US$ rounding carried joins the rounding carried,
// once, and the save stores it so (the US$ one emptied).
TEST_F(QsbWageLeaveRun, UsdRoundingShowsInBothCurrenciesAndJoinsInAnAllUsdYear)
{
    makeCompany(QStringLiteral("E"));
    if (HasFatalFailure())
        return;
    carryRounding();
    {
        auto s = openWageScreen(kQsbLeaveWorker);
        EXPECT_FALSE(boxHidden(s.get(), "edturoundall"));
        EXPECT_EQ(boxText(s.get(), "edturoundall"), QStringLiteral("0.40"));
        EXPECT_EQ(boxText(s.get(), "edturoundbf"), QStringLiteral("0.30"));
        EXPECT_FALSE(child<QLabel>(s.get(), "lblroundbf")->isHidden());
        EXPECT_TRUE(boxHidden(s.get(), "edtroundall")) << "no rounding allowance";
        EXPECT_TRUE(boxHidden(s.get(), "edtnegbf"));
        EXPECT_EQ(boxText(s.get(), "edtnegbf"), QString());
        s->close();
    }
    // The rest of the year paid and closed in both currencies, the next year started and paid in
    // US$ alone.
    const int year = ctx().c2taxyear;
    for (;;) {
        const int period = ctx().c2period;
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        if (period == 12) {
            startNextTaxYear();
            break;
        }
        startNextPeriod();
        if (HasFatalFailure())
            return;
    }
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ctx().c2taxyear, year + 1);
    ASSERT_EQ(ctx().c2period, 1);
    ASSERT_EQ(storedMode(year, 12), QStringLiteral("E"));
    setCurrencyMode(QStringLiteral("A"));
    if (HasFatalFailure())
        return;
    carryRounding();
    auto s = openWageScreen(kQsbLeaveWorker);
    EXPECT_EQ(boxText(s.get(), "edtroundbf"), QStringLiteral("1.30"));
    EXPECT_TRUE(boxHidden(s.get(), "edturoundbf"));
    child<QPushButton>(s.get(), "btnupdate2")->click();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(cents(money("qvmoney", "m2", kQsbLeaveWorker, "m2roundbf")), 130);
    EXPECT_EQ(cents(money("qvmoney", "m2", kQsbLeaveWorker, "m2uroundbf")), 0) << "carried once, not twice";
    s->close();
}

} // namespace
