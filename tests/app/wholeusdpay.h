#pragma once
// The month-to-date figures of an employee paid wholly in US$ as a pay run (the new one or the
// old one) stored them, in cents, and what every such employee's figures answer: gross less every
// deduction is his net, and his US$ side, his PAYE working and his money record are that same pay;
// and the company of such employees as the take-on run makes it, its periods paid by the runs.

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "support/payruncompany.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>

namespace qvtest {

inline long long wholeUsdCents(const QString& sql, const QVariantList& binds)
{
    return std::llround(qv::dm().ibquorin.scalar(sql, binds).toDouble() * 100);
}

inline long long wholeUsdMtd(const QString& number, const char* column)
{
    return wholeUsdCents(QStringLiteral("select %1 from qvmtd where m3comp = 'ABC' and m3number = ?").arg(QLatin1String(column)), {number});
}

struct WholeUsdPay {
    long long gross = 0, dedns = 0, odedns = 0, tax = 0, net = 0;
};

inline WholeUsdPay wholeUsdPay(const QString& number)
{
    return {wholeUsdMtd(number, "m3gross"), wholeUsdMtd(number, "m3dedns"), wholeUsdMtd(number, "m3odedns"), wholeUsdMtd(number, "m3paye"),
            wholeUsdMtd(number, "m3net")};
}

// The checks, for the employee's PAYE working of tax year `year`, period `period`.
inline void expectWholeUsdPayAddsUp(const QString& number, const WholeUsdPay& p, int year, int period)
{
    // The company's own figures: gross less every deduction is the net.
    EXPECT_EQ(p.gross - p.dedns - p.odedns - p.tax, p.net);
    EXPECT_EQ(wholeUsdMtd(number, "m3totdedns"), p.dedns + p.odedns + p.tax);
    // The US$ figures: the same pay, adding up.
    const long long usdgross = wholeUsdMtd(number, "m3nstgr"), usdnet = wholeUsdMtd(number, "m3nstnet"), usdpaye = wholeUsdMtd(number, "m3nstpaye");
    const long long usddedns = wholeUsdMtd(number, "m3nstdedns"), usdodedns = wholeUsdMtd(number, "m3nstodedns");
    EXPECT_EQ(usdgross - usddedns - usdodedns - usdpaye, usdnet);
    EXPECT_EQ(wholeUsdMtd(number, "m3nsttotdedns"), usddedns + usdodedns + usdpaye);
    EXPECT_EQ(usdgross, p.gross);
    EXPECT_EQ(usdpaye, p.tax);
    EXPECT_EQ(usddedns, p.dedns);
    EXPECT_EQ(usdodedns, p.odedns);
    EXPECT_EQ(usdnet, p.net);
    EXPECT_EQ(wholeUsdMtd(number, "m3prnstgross"), p.gross);
    // The PAYE working record and the money record carry the same US$ figures.
    const auto working = [&](const char* column) {
        return wholeUsdCents(QStringLiteral("select %1 from qvpaye where p2comp = 'ABC' and p2number = ? and p2taxyear = ? and p2period = ?")
                                 .arg(QLatin1String(column)),
                             {number, year, period});
    };
    EXPECT_EQ(working("p2nstpaye"), p.tax);
    EXPECT_EQ(working("p2nstnet"), p.net);
    EXPECT_EQ(working("p2nstgr"), p.gross);
    const auto money = [&](const char* column) {
        return wholeUsdCents(QStringLiteral("select %1 from qvmoney where m2comp = 'ABC' and m2number = ?").arg(QLatin1String(column)), {number});
    };
    EXPECT_EQ(money("m2nstgross"), p.gross);
    EXPECT_EQ(money("m2nstpaye"), p.tax);
    EXPECT_EQ(money("m2nstnet"), p.net);
}

// Two employees of a company paying in US$ only: Moyo and Banda.
inline const QString kWholeUsdMoyo = QStringLiteral("    7"), kWholeUsdBanda = QStringLiteral("   12");

// The company "ABC" made by the take-on run with Moyo and Banda, paying in US$ only in one of two
// years: 2024, whose first three months were paid in ZWL, or 2025 in US$ only; its periods paid by
// pay generation and closed by the pay update.
template <class Base>
class WholeUsdCompany : public PayRunCompany<Base> {
protected:
    using Run = PayRunCompany<Base>;

    void staff()
    {
        this->createEmployee(kWholeUsdMoyo, this->ppt, QStringLiteral("Tendai"));
        this->createEmployee(kWholeUsdBanda, this->ppt, QStringLiteral("Chipo"), QStringLiteral("F"), QStringLiteral("Banda"));
    }
    // The month's pay in the currency the company pays in: salaries, Moyo's housing allowance
    // line and his deduction line (codes of the take-on's tables), both paid in cash.
    void month(double factor)
    {
        Run::setSalary(kWholeUsdMoyo, 1000 * factor, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        Run::setSalary(kWholeUsdBanda, 1500 * factor, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        Run::exec(QStringLiteral("delete from qvearn where e2comp = 'ABC'"));
        Run::exec(QStringLiteral("delete from qvless where l1comp = 'ABC'"));
        this->addEarning(kWholeUsdMoyo, 1, 14, 150 * factor, 0, QStringLiteral("N"));
        this->addDeduction(kWholeUsdMoyo, 1, 4, 40 * factor, QStringLiteral("N"));
    }

    // January to March 2024 paid in ZWL and closed, April started in US$ only with its month's
    // pay entered, not yet generated. A failure fails the test: the caller stops on
    // HasFatalFailure().
    void zwlThenUsdStarted()
    {
        this->zwlChangeover2024([&] { staff(); }, [&](double factor) { month(factor); }, 0);
        if (::testing::Test::HasFatalFailure())
            return;
        // The ZWL cross rates of January to March 2024, by hand: this program refuses a rate above
        // 4000, so none of its runs stores a rate of ZWL.
        Run::exec(QStringLiteral("update qvcodates set c3crossrate = 5903.39 where c3comp = 'ABC' and c3year = 2024 and c3period <= ?"),
                  {this->zwlClosed.back()});
        this->startNextPeriod();
        if (::testing::Test::HasFatalFailure())
            return;
        this->setCurrencyMode(QStringLiteral("A"));
        if (::testing::Test::HasFatalFailure())
            return;
        month(1);
    }

    // 2025 in US$ only: period 1 paid and closed, period 2 generated. A failure fails the test:
    // the caller stops on HasFatalFailure().
    void usdOnlyYear()
    {
        this->takeOnCompany();
        if (::testing::Test::HasFatalFailure())
            return;
        this->setCurrencyMode(QStringLiteral("A"));
        if (::testing::Test::HasFatalFailure())
            return;
        staff();
        month(1);
        // The pay update clears the month's lines: the next month's are entered again.
        this->payHistory(1, {}, [&](int) { month(1); });
    }

    static long long mtd(const QString& number, const char* column) { return wholeUsdMtd(number, column); }
    // A figure of the employee's PAYE working of the current period, in cents.
    static long long working(const QString& number, const char* column)
    {
        return wholeUsdCents(QStringLiteral("select %1 from qvpaye where p2comp = 'ABC' and p2number = ? and p2taxyear = ? and p2period = ?")
                                 .arg(QLatin1String(column)),
                             {number, qv::ctx().c2taxyear, qv::ctx().c2period});
    }
};

} // namespace qvtest
