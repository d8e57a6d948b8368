// The monetary details screen over what the pay run stored: a company made by the take-on run, an
// employee made through his own routine, periods paid by pay generation and closed by the pay
// update. The previous salary is the one the pay update stored for the last closed period (the
// year before's last one in period 1), and what is paid this month cannot pass what the employee
// is due after the net the pay generation stored.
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

const QString kPsoWorker = QStringLiteral("   10");

QString psoWhole(double v) { return QLocale(QLocale::English).toString(std::round(v), 'f', 0); }

class PsoWageScreenRun : public qvtest::WageScreenRun<> {
protected:
    // The company of `year` with employee 10 on a local salary of `salary`.
    void makeCompany(int year, double salary)
    {
        takeOnCompany(QStringLiteral("M"), year);
        if (HasFatalFailure())
            return;
        createEmployee(kPsoWorker, ppt, QStringLiteral("Tendai"));
        setSalary(kPsoWorker, salary, 0, QStringLiteral("m1pmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    static double storedSalary(int year, int period)
    {
        return num(QStringLiteral("select t1salary from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                   {kPsoWorker, year, period});
    }
};

TEST_F(PsoWageScreenRun, PreviousSalaryIsTheOneStoredForTheLastClosedPeriodOfItsOwnCompany)
{
    makeCompany(2025, 2800);
    if (HasFatalFailure())
        return;
    payAndClosePeriod();
    if (HasFatalFailure())
        return;
    startNextPeriod();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ctx().c2period, 2);
    const double stored = storedSalary(2025, 1);
    ASSERT_EQ(cents(stored), cents(2800));
    // This month's raise: the screen shows last month's salary beside it.
    exec(QStringLiteral("update qvmaster set m1salary = 3100, m1oldnumber = 'A17' where m1comp = 'ABC' and m1number = ?"), {kPsoWorker});
    exec(QStringLiteral("update qvparam set p7flag54 = 'Y' where p7comp = 'ABC'"));
    // Two companies in one file: another company's employee of the same number in the same period,
    // whose salary the screen must not show.
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary) values ('XYZ', ?, 2025, 1, 9999)"), {kPsoWorker});
    auto s = openWageScreen(kPsoWorker);
    EXPECT_EQ(box(s.get(), "edtlast")->text(), psoWhole(stored));
    EXPECT_FALSE(box(s.get(), "edtlast")->isHidden());
    EXPECT_EQ(box(s.get(), "edtoldnumber")->text(), QStringLiteral("A17"));
    EXPECT_FALSE(box(s.get(), "edtoldnumber")->isHidden());
    s->close();
    // Enquiring stores nothing: the history stays as the pay update wrote it.
    EXPECT_EQ(cents(storedSalary(2025, 1)), cents(stored));
}

TEST_F(PsoWageScreenRun, InPeriodOneThePreviousSalaryIsTheYearBeforesLastClosedPeriod)
{
    makeCompany(2024, 2700);
    if (HasFatalFailure())
        return;
    for (int period = 1; period <= 12; ++period) {
        ASSERT_EQ(ctx().c2period, period);
        // The salary of each month differs, so that only the last one can match.
        exec(QStringLiteral("update qvmaster set m1salary = ? where m1comp = 'ABC' and m1number = ?"), {2000 + 60 * period, kPsoWorker});
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        if (period < 12)
            startNextPeriod();
        else
            startNextTaxYear();
        if (HasFatalFailure())
            return;
    }
    ASSERT_EQ(ctx().c2taxyear, 2025);
    ASSERT_EQ(ctx().c2period, 1);
    const double stored = storedSalary(2024, 12);
    ASSERT_EQ(cents(stored), cents(2720));
    ASSERT_NE(cents(storedSalary(2024, 11)), cents(stored));
    auto s = openWageScreen(kPsoWorker);
    EXPECT_EQ(box(s.get(), "edtlast")->text(), psoWhole(stored));
    EXPECT_FALSE(box(s.get(), "edtlast")->isHidden());
    s->close();
}

TEST_F(PsoWageScreenRun, PaidThisMonthCannotPassTheArrearsDueAndTheStoredNet)
{
    makeCompany(2025, 3000);
    if (HasFatalFailure())
        return;
    exec(QStringLiteral("update qvparam set p7flag114 = 'Y' where p7comp = 'ABC'"));
    generatePeriod();
    if (HasFatalFailure())
        return;
    const double net = money("qvmtd", "m3", kPsoWorker, "m3net");
    ASSERT_GT(net, 0);
    // The arrears as the loans and arrears screen keeps them.
    exec(QStringLiteral("update qvmaster set m1arrears = 100, m1outstbal = 100, m1pdnow = 0 where m1comp = 'ABC' and m1number = ?"),
         {kPsoWorker});
    auto s = openWageScreen(kPsoWorker);
    EXPECT_FALSE(box(s.get(), "edtpdnow")->isHidden());
    EXPECT_EQ(box(s.get(), "edtarrears")->text(), QStringLiteral("100.00"));
    struct Typed {
        double amount;
        bool refused;
    };
    // Due: the arrears less what is paid now, plus the net the pay generation stored.
    const Typed typed[] = {{100 + net + 0.01, true}, {100 + net + 50, true}, {100 + net, false}, {100 + net - 10, false}};
    for (const Typed& t : typed) {
        dialogs->clear();
        const QString text = QString::number(t.amount, 'f', 2);
        typeInto(s.get(), "edtpdnow", text);
        if (t.refused) {
            EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Amount Paid more than Employee Due")}) << text.toStdString();
            EXPECT_NE(box(s.get(), "edtpdnow")->text(), qvtest::printedAmount(t.amount)) << text.toStdString();
        } else {
            EXPECT_TRUE(dialogs->texts().isEmpty()) << text.toStdString() << dialogs->texts().join('|').toStdString();
            EXPECT_EQ(box(s.get(), "edtpdnow")->text(), qvtest::printedAmount(t.amount)) << text.toStdString();
        }
    }
    dialogs->clear();
    s->findChild<QPushButton*>(QStringLiteral("btnupdate2"))->click();
    EXPECT_EQ(cents(num(QStringLiteral("select m1pdnow from qvmaster where m1comp = 'ABC' and m1number = ?"), {kPsoWorker})),
              cents(100 + net - 10));
    // The save leaves the stored net as the pay generation wrote it.
    EXPECT_EQ(cents(money("qvmtd", "m3", kPsoWorker, "m3net")), cents(net));
    s->close();
}

} // namespace
