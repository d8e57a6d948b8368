// The PAYE of a 2024 company's ZWG periods after the ZWL periods of the first semester: a company
// made by the take-on run for tax year 2024 (monthly), paying in the local currency only, one
// employee made through his own routine on a salary of 5,000,000 ZWG (its ZWL amount in January
// to March), January to March paid in ZWL and April and May in ZWG, each paid by pay generation
// and closed by the pay update. ZiG came in on 6 April 2024, the start of the year's second
// semester: the working of April and May counts the second semester's pay only, never the ZWL
// figures of the first.
#include "support/payruncompany.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kZwpPaid = QStringLiteral("    1");
constexpr double kZwpSalary = 5000000;

class ZwpSecondSemester : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        zwlChangeover2024([&] { createEmployee(kZwpPaid, ppt); },
                          [&](double factor) { setSalary(kZwpPaid, kZwpSalary * factor, 0, QStringLiteral("m1pmethod = 'C'")); }, 2);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3, 4, 5}));
        ASSERT_EQ(zwlClosed, (std::vector<int>{1, 2, 3}));
    }
    // A field of the PAYE working record the run wrote for `period`.
    static double zwpWorking(int period, const char* column)
    {
        return scalar(QStringLiteral("select %1 from qvpaye where p2comp = 'ABC' and p2number = ? and p2taxyear = 2024 and p2period = ?")
                          .arg(QLatin1String(column)),
                      {kZwpPaid, period})
            .toDouble();
    }
    // The year-to-date amount the pay update posted for deduction `code` (allowance `code` when
    // `allowance`) of `period`.
    static double zwpPosted(int period, int code, bool allowance = false)
    {
        return scalar(allowance ? QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? "
                                                 "and y1year = 2024 and y1period = ? and y1allow = ?")
                                : QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? "
                                                 "and y2year = 2024 and y2period = ? and y2dedn = ?"),
                      {kZwpPaid, period, code})
            .toDouble();
    }
};

// The pay dates put January to March in the first semester and April and May in the second, and
// the ZWL periods were taxed in ZWL: their PAYE is a part of their ZWL salary.
TEST_F(ZwpSecondSemester, ZwlPeriodsAreTheFirstSemesterAndTaxedInZwl)
{
    if (HasFatalFailure())
        return;
    for (int period : {1, 2, 3}) {
        EXPECT_EQ(scalar(QStringLiteral("select p2sem from qvpaye where p2comp = 'ABC' and p2number = ? and p2period = ?"), {kZwpPaid, period})
                      .toString()
                      .trimmed(),
                  QStringLiteral("1"))
            << period;
        EXPECT_EQ(cents(zwpPosted(period, 0, true)), cents(kZwpSalary * kZwlPerZwg)) << period;
        EXPECT_GT(cents(zwpPosted(period, 100)), cents(kZwpSalary * kZwlPerZwg) / 10) << period;
    }
    for (int period : {4, 5})
        EXPECT_EQ(scalar(QStringLiteral("select p2sem from qvpaye where p2comp = 'ABC' and p2number = ? and p2period = ?"), {kZwpPaid, period})
                      .toString()
                      .trimmed(),
                  QStringLiteral("2"))
            << period;
}

// April's working starts the second semester afresh: no gross or PAYE brought from the ZWL
// periods; May's brings April's ZWG salary and PAYE as the pay update posted them. Both periods
// pay a PAYE of their ZWG salary, the same each month on a steady salary to within the carried cent.
TEST_F(ZwpSecondSemester, ZwgPeriodsWorkOnTheSecondSemesterOnly)
{
    if (HasFatalFailure())
        return;
    EXPECT_EQ(cents(zwpWorking(4, "p2ytdgross")), 0);
    EXPECT_EQ(cents(zwpWorking(4, "p2ytdpaye")), 0);
    EXPECT_EQ(cents(zwpWorking(5, "p2ytdgross")), cents(zwpPosted(4, 0, true)));
    EXPECT_EQ(cents(zwpPosted(4, 0, true)), cents(kZwpSalary));
    EXPECT_EQ(cents(zwpWorking(5, "p2ytdpaye")), cents(zwpPosted(4, 100)));
    const double april = zwpPosted(4, 100), may = zwpPosted(5, 100);
    EXPECT_GT(cents(april), cents(kZwpSalary) / 4);
    EXPECT_LT(cents(april), cents(kZwpSalary) / 2);
    EXPECT_LE(std::llabs(cents(may) - cents(april)), 2) << "April " << april << ", May " << may;
    // The PAYE written on the working record is the one the pay update posted.
    for (int period : {4, 5})
        EXPECT_EQ(cents(zwpWorking(period, "p2paye")), cents(zwpPosted(period, 100))) << period;
}

} // namespace
