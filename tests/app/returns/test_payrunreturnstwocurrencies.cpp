// The year-end returns of a company paying both currencies, over what the pay run stored: taken
// on in December 2026 at the cross rate 25 (Currency Flags at both currencies with the additional
// US$ salary), three employees paid in cash through their own routines: one in ZWG only, one in
// both, one in US$ only; December paid by pay generation and closed by the pay update. Every
// figure of an employee's record stands in one currency: the local amounts of the period of both
// currencies at its rate, the US$ ones as they are, whether or not the employee himself was paid
// any US$. Complete YTD Totals' converted bucket is the local bucket at the rate, line by line;
// the ITF16's both-currency return carries each employee's PAYE (the local PAYE at the rate plus
// the US$ PAYE, as the year's deduction lines hold them) on his P6 row, and its trailer is the sum
// of its records.
#include "p6company.h"

#include "common/amounts.h"

#include <QFile>
#include <QSqlQuery>
#include <array>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kZwgOnly = QStringLiteral("    1"), kBoth = QStringLiteral("    2"), kUsdOnly = QStringLiteral("    3");

class ReturnsTwoCurrencies : public qvtest::PayRunCompany<> {
protected:
    int year = 0;
    double rate = 0;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany(QStringLiteral("M"), 2026);
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        const struct {
            const QString& number;
            const char* first;
            double zwg, usd;
        } staff[] = {{kZwgOnly, "Tendai", 22000, 0}, {kBoth, "Farai", 11000, 500}, {kUsdOnly, "Rutendo", 0, 1600}};
        for (const auto& s : staff) {
            createEmployee(s.number, ppt, QString::fromLatin1(s.first));
            setSalary(s.number, s.zwg, s.usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        year = ctx().c2taxyear;
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        rate = num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = 1"), {year});
        ASSERT_EQ(cents(rate), 2500);
        ASSERT_EQ(scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and "
                                        "c7period = 1"),
                         {year})
                      .toString()
                      .trimmed(),
                  QStringLiteral("E"))
            << "December paid in both currencies";
    }

    // A line of the employee's Complete YTD Totals: the allowance or the deduction side's buckets.
    std::array<double, 4> buckets(const QString& number, int seq, bool allowance)
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1 from qvytdtotals where y10comp = 'ABC' and y10number = ? and y10seq = ?")
                                             .arg(allowance ? QStringLiteral("y10a1amt, y10amt2, y10amt3, y10amt4")
                                                            : QStringLiteral("y10d1amt, y10amt5, y10amt6, y10amt7")),
                                         {number, seq});
        std::array<double, 4> b{};
        if (q.next())
            for (int i = 0; i < 4; ++i)
                b[size_t(i)] = q.value(i).toDouble();
        return b;
    }
    // The year's stored deduction lines of `code`, in that code's own currency.
    double dedn(const QString& number, int code)
    {
        return num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2year = ? and "
                                  "y2dedn = ?"),
                   {number, year, code});
    }
};

TEST_F(ReturnsTwoCurrencies, EveryFigureOfARecordIsInOneCurrency)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, qvtest::closedPeriodsYtdTotals(year, 1, 1)).ok);
    for (const QString& number : {kZwgOnly, kBoth, kUsdOnly}) {
        SCOPED_TRACE(number.toStdString());
        // Gross (103) and total deductions (102): the converted bucket is the local one at the rate.
        for (const auto& [seq, allowance] : {std::pair{103, true}, std::pair{102, false}, std::pair{103, false}}) {
            const std::array<double, 4> b = buckets(number, seq, allowance);
            EXPECT_LE(std::llabs(cents(b[2]) - cents(b[1] / rate)), 2) << "line " << seq << (allowance ? " earnings" : " deductions");
        }
    }
    const std::array<double, 4> zwgDedns = buckets(kZwgOnly, 102, false);
    ASSERT_GT(zwgDedns[1], 0) << "the ZWG-only employee's NSSA and PAYE";
    EXPECT_EQ(cents(zwgDedns[3]), 0);

    zimra::Itf16Options o = qvtest::itf16Return(year, QStringLiteral("E"));
    o.bothCurrencyYear = true;
    const zimra::Itf16Result r = zimra::runItf16(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    ASSERT_FALSE(r.passes.empty());
    const zimra::Itf16Pass& both = r.passes.front();
    ASSERT_EQ(both.pass, 1);
    EXPECT_EQ(both.records, 3);
    long long salaryUnits = 0, payeUnits = 0;
    for (const QString& number : {kZwgOnly, kBoth, kUsdOnly}) {
        SCOPED_TRACE(number.toStdString());
        QSqlQuery p = dm().ibquorin.exec(QStringLiteral("select p8salary, p8paye from qvp6 where p8comp = 'ABC' and p8number = ? and p8year = ?"),
                                         {number, both.yearCode});
        ASSERT_TRUE(p.next());
        // The year's PAYE by hand: the local PAYE (code 100) at the period's rate, the US$ PAYE (111).
        const double paye = double(b05frate(dedn(number, 100), rate)) + dedn(number, 111);
        EXPECT_GT(paye, 0);
        EXPECT_LE(std::llabs(cents(p.value(1).toDouble()) - cents(paye)), 1) << "P6 PAYE " << p.value(1).toDouble() << ", by hand " << paye;
        salaryUnits += cents(p.value(0).toDouble());
        payeUnits += cents(p.value(1).toDouble());
    }
    QFile fds(both.path);
    ASSERT_TRUE(fds.open(QIODevice::ReadOnly)) << both.path.toStdString();
    const QByteArray all = fds.readAll();
    EXPECT_TRUE(all.endsWith(zimra::itf16TrailerRecord(3, salaryUnits, payeUnits, year).bytes)) << all.right(60).constData();
    EXPECT_EQ(both.payeUnits, payeUnits);
}

} // namespace
