#pragma once
// A company made by the take-on run paying in the local currency alone, and its two employees made
// through their own routine at the take-on's pay point: Tendai Moyo and Rudo Banda. `Fixture` is
// qvtest::PayRunCompany<> or a fixture made from it; the history the pay update stored read back.
#include "support/payruncompany.h"

#include <QString>
#include <gtest/gtest.h>

namespace qvtest {

template <class Fixture>
class TwoLocalStaff : public Fixture {
protected:
    // The take-on company of tax year `taxYear`, paid monthly, paying in the local currency alone.
    // A failure fails the test: the caller stops on HasFatalFailure().
    void localCompany(int taxYear = 2025)
    {
        this->takeOnCompany(QStringLiteral("M"), taxYear);
        if (::testing::Test::HasFatalFailure())
            return;
        this->setCurrencyMode(QStringLiteral("N"));
    }
    // Tendai Moyo as `first` and Rudo Banda as `second`, each on his salary in the local currency;
    // `more` sets their further master fields (how they are paid).
    void tendaiAndRudo(const QString& first, double firstSalary, const QString& second, double secondSalary,
                       const QString& more = QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"))
    {
        this->createEmployee(first, this->ppt, QStringLiteral("Tendai"));
        this->createEmployee(second, this->ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Banda"));
        this->setSalary(first, firstSalary, 0, more);
        this->setSalary(second, secondSalary, 0, more);
    }
    // Two periods paid and closed, the third generated; the company read again, with full access.
    // A failure fails the test: the caller stops on HasFatalFailure().
    void twoClosedOneOpen()
    {
        this->payHistory(2);
        if (::testing::Test::HasFatalFailure())
            return;
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        qv::ctx().accesslevel = QStringLiteral("Y");
    }

    // The employee's field `column` of the history row the pay update stored for `period` of
    // tax year `year`.
    static double tranField(const QString& number, int year, int period, const QString& column)
    {
        return Fixture::num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?").arg(column),
                            {number, year, period});
    }
};

} // namespace qvtest
