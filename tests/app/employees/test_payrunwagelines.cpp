// The monetary details screen's lines over what the pay run stored, driven offscreen by widget
// name: a company made by the take-on run, an employee made through his own routine and periods
// paid by pay generation and closed by the pay update. A back-pay rate line shows the difference
// between his daily rate now and the one his last closed period was paid at; in 2024 the rounding
// and negative pay carried from a period paid in ZWL into the first period paid in ZiG show in ZiG,
// and a save stores them as they were, or as typed over.
#include "common/startup.h"
#include "screens/employees/qvwagescr.h"
#include "wagescreenrun.h"
#include "support/printedamount.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

const QString kQsbWorker = QStringLiteral("   10");


class QsbWageLinesRun : public qvtest::WageScreenRun<> {
protected:
    static void save(QWidget* s) { s->findChild<QPushButton*>(QStringLiteral("btnupdate2"))->click(); }
    static double carried(const char* column) { return money("qvmoney", "m2", kQsbWorker, column); }

    // The company of 2024 with the employee on a local salary, January and February paid in ZWL
    // and closed, March started: the first period paid in ZiG.
    void firstZigPeriodOf2024()
    {
        zwlCompany2024([&] { createEmployee(kQsbWorker, ppt, QStringLiteral("Tendai")); },
                       [&](double factor) { setSalary(kQsbWorker, 3000 * factor, 0, QStringLiteral("m1pmethod = 'C'")); }, 2, 0);
        if (HasFatalFailure())
            return;
        startNextPeriod();
        if (HasFatalFailure())
            return;
        setSalary(kQsbWorker, 3000, 0, QStringLiteral("m1pmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(ctx().c2taxyear, 2024);
        ASSERT_EQ(ctx().c2period, zwlClosed.back() + 1);
        ASSERT_GT(ctx().c3zigrate, 1);
    }
};

// A back-pay rate line shows the rate difference beside its quantity: his daily rate now against
// the one of the last closed period (the net salary the pay update stored over its days), in
// cents; the amount the quantity times that difference.
TEST_F(QsbWageLinesRun, ABackPayRateLineShowsTheDifferenceFromTheLastClosedPeriodsRate)
{
    takeOnCompany();
    if (HasFatalFailure())
        return;
    createEmployee(kQsbWorker, ppt, QStringLiteral("Tendai"));
    setSalary(kQsbWorker, 2600, 0, QStringLiteral("m1pmethod = 'C'"));
    // The back-pay rate code, as the Allowance Code screen saves it.
    exec(QStringLiteral("update or insert into qvallow (a1comp, a1allow, a1desc, a1type, a1bigrate, a1nstflag) "
                        "values ('ABC', 40, 'Back Pay Rate', 'R', 0, 'N') matching (a1comp, a1allow)"));
    payHistory(1);
    if (HasFatalFailure())
        return;
    const int closed = closedPeriods.back();
    const double netsal = num(QStringLiteral("select t1netsal from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                              {kQsbWorker, historyYear, closed});
    const double days = num(QStringLiteral("select t1nettime from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                            {kQsbWorker, historyYear, closed});
    ASSERT_GT(cents(netsal), 0);
    ASSERT_GT(days, 0);
    // His daily rate raised since, as the pay increase leaves it.
    exec(QStringLiteral("update qvmaster set m1rate = 140 where m1comp = 'ABC' and m1number = ?"), {kQsbWorker});
    const double diff = std::round((140 - std::round(netsal / days * 10000) / 10000) * 100) / 100;
    ASSERT_GT(cents(diff), 0);
    auto s = openWageScreen(kQsbWorker);
    typeInto(s.get(), "edtcd1", QStringLiteral("40"));
    typeInto(s.get(), "edtq1", QStringLiteral("2"));
    EXPECT_EQ(box(s.get(), "edtrate1")->text(), qvtest::printedAmount(diff)) << netsal << " over " << days;
    EXPECT_EQ(box(s.get(), "edtamt1")->text(), qvtest::printedAmount(2 * diff));
    s->close();
}

// 2024: rounding and negative pay carried from February, paid in ZWL, into March, the first period
// paid in ZiG, show in ZiG at the period's rate and count so in the sundry deductions (a deduction
// line of 25.00 beside them); a save leaves the stored ZWL figures for the run to restate.
TEST_F(QsbWageLinesRun, CarriedRoundingOf2024IsShownInZig)
{
    firstZigPeriodOf2024();
    if (HasFatalFailure())
        return;
    const double rate = ctx().c3zigrate;
    const int code = scalar(QStringLiteral("select min(d1dedn) from qvdedn where d1comp = 'ABC' and d1type = 'S' and d1dedn > 0")).toInt();
    ASSERT_GT(code, 0);
    addDeduction(kQsbWorker, 1, code, 25, QStringLiteral("N"));
    // The carried amounts as Monetary Details keeps them typed in ZWL: the figures of a carried
    // balance of exactly one ZiG and a half.
    const double roundbf = std::round(rate * 100) / 100, negbf = std::round(rate / 2 * 100) / 100;
    exec(QStringLiteral("update qvmoney set m2roundbf = ?, m2negbf = ? where m2comp = 'ABC' and m2number = ?"), {roundbf, negbf, kQsbWorker});
    auto s = openWageScreen(kQsbWorker);
    EXPECT_EQ(box(s.get(), "edtroundbf")->text(), QStringLiteral("1.00"));
    EXPECT_EQ(box(s.get(), "edtnegbf")->text(), QStringLiteral("0.50"));
    EXPECT_EQ(box(s.get(), "edttotdedn")->text(), QStringLiteral("26.00"));
    save(s.get());
    EXPECT_EQ(cents(carried("m2roundbf")), cents(roundbf)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(cents(carried("m2negbf")), cents(negbf));
    s->close();
}

// In a 2025 period a carried amount is shown as stored: nothing is restated.
TEST_F(QsbWageLinesRun, CarriedRoundingOfAnotherYearIsShownAsStored)
{
    takeOnCompany();
    if (HasFatalFailure())
        return;
    createEmployee(kQsbWorker, ppt, QStringLiteral("Tendai"));
    setSalary(kQsbWorker, 3000, 0, QStringLiteral("m1pmethod = 'C'"));
    payHistory(1);
    if (HasFatalFailure())
        return;
    // The carried amount as Monetary Details keeps it typed.
    exec(QStringLiteral("update qvmoney set m2roundbf = 2498.72 where m2comp = 'ABC' and m2number = ?"), {kQsbWorker});
    auto s = openWageScreen(kQsbWorker);
    EXPECT_EQ(box(s.get(), "edtroundbf")->text(), QStringLiteral("2,498.72"));
    s->close();
}

// In the first ZiG period of 2024 a carried amount the operator types over is stored as typed.
TEST_F(QsbWageLinesRun, CarriedRoundingTypedOverIsStoredAsTyped)
{
    firstZigPeriodOf2024();
    if (HasFatalFailure())
        return;
    // The carried amount as Monetary Details keeps it typed in ZWL: one ZiG's worth.
    exec(QStringLiteral("update qvmoney set m2roundbf = ? where m2comp = 'ABC' and m2number = ?"),
         {std::round(ctx().c3zigrate * 100) / 100, kQsbWorker});
    auto s = openWageScreen(kQsbWorker);
    EXPECT_EQ(box(s.get(), "edtroundbf")->text(), QStringLiteral("1.00"));
    typeInto(s.get(), "edtroundbf", QStringLiteral("3"));
    save(s.get());
    EXPECT_EQ(cents(carried("m2roundbf")), 300) << dialogs->texts().join('|').toStdString();
    s->close();
}

} // namespace
