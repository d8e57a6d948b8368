// The salaries journal of the cost centre analysis over a period that the pay run itself paid
// and closed: a company made by the take-on run, an employee made through his own routine with a
// car benefit (allowance 10, a benefit of the take-on's codes) beside his salary, the period paid
// by pay generation and closed by the pay update. The journal balances, the benefit standing on
// the debit side within the gross pay and on the credit side with the net pay.
#include "exports/costanalysis.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <map>

using namespace qv;

namespace {

class PayRunJournal : public qvtest::PayRunCompany<> {};

TEST_F(PayRunJournal, ABenefitStandsOnBothSidesOfTheJournal)
{
    takeOnCompany();
    if (HasFatalFailure())
        return;
    exec(QStringLiteral("update qvparam set p7flag122 = 'N' where p7comp = 'ABC'"));
    const QString number = QStringLiteral("    4");
    createEmployee(number, ppt);
    setSalary(number, 30000, 0, QStringLiteral("m1pmethod = 'C'"));
    addEarning(number, 1, 10, 2500, 0, QStringLiteral("N"));
    const int year = ctx().c2taxyear, period = ctx().c2period;
    payAndClosePeriod();
    if (HasFatalFailure())
        return;
    auto tran = [&](const char* col) {
        return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?").arg(QLatin1String(col)),
                   {number, year, period});
    };
    const double benefit = tran("t1ben"), net = tran("t1net");
    ASSERT_EQ(cents(benefit), 250000);
    ASSERT_GT(net, 0);

    costs::CostOptions o;
    o.comp = QStringLiteral("ABC");
    o.current = false;
    o.year = year;
    o.fromPeriod = o.toPeriod = period;
    o.currentPeriod = ctx().c2period;
    o.payDate = ctx().c2paydate;
    o.journal = true;
    costs::CostResult r;
    QString error;
    ASSERT_TRUE(costs::runCostAnalysis(dm().ibquorin, o, r, &error)) << error.toStdString();
    ASSERT_FALSE(r.journal.empty());
    for (const costs::JournalRow& j : r.journal)
        EXPECT_EQ(cents(double(j.debits)), cents(double(j.credits))) << j.cost.toStdString();
    // The net pay account credits the stored net and the benefit; the signed amounts add to 0.
    std::map<QString, double> lines;
    double sum = 0;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select j3acnt, j3dramt from qvjsage where j3comp = 'ABC'"));
    while (q.next()) {
        lines[q.value(0).toString().trimmed()] = q.value(1).toDouble();
        sum += q.value(1).toDouble();
    }
    EXPECT_EQ(cents(lines[QStringLiteral("11120")]), -cents(net + benefit));
    EXPECT_EQ(cents(sum), 0);
}

} // namespace
