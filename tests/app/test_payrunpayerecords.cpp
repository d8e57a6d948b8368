// The PAYE record of reports 1 and 22 over what the pay run stored. A company made by the take-on
// run for tax year 2024 (monthly, local currency only), one employee made through his own routine
// on a salary of 5,000,000 ZWG (its ZWL amount in January to March), January to March paid in ZWL
// and April in ZWG, each paid by pay generation and closed by the pay update: the record of a range
// of 2024 holds the ZWL periods' PAYE restated in ZWG (cents of the stored amount over 2498.7242)
// beside the ZWG period's as stored, by each period's own mark, whatever the mark of the period the
// session is in; the run's work row holds the record; run twice, the same row.
#include "reports/commonrun.h"
#include "reports/payerecords.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kRecPaid = QStringLiteral("    1");
constexpr double kRecSalary = 5000000;

class RecZig2024 : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        zwlChangeover2024([&] { createEmployee(kRecPaid, ppt); },
                          [&](double factor) { setSalary(kRecPaid, kRecSalary * factor, 0, QStringLiteral("m1pmethod = 'C'")); }, 1);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3, 4}));
        ASSERT_EQ(zwlClosed, (std::vector<int>{1, 2, 3}));
    }

    // The PAYE (deduction 100) the pay update posted for the employee in `period`.
    static double recPosted(int period)
    {
        return num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2year = 2024 and "
                                  "y2period = ? and y2dedn = 100"),
                   {kRecPaid, period});
    }
    // A ZWL amount restated in ZWG as the reports restate it: over the fixed rate, to cents.
    static long long recZwg(double zwl) { return std::llround(zwl / kZwlPerZwg * 100); }
    // The levy a PAYE figure holds (its 3/103), in cents.
    static long long recLevy(long long paye) { return std::llround(double(paye) - double(paye) / 1.03); }

    // Report `reportno` over periods `from` to `to` of 2024 with the currency box `box`, printed;
    // false when the run fails.
    bool recRun(int reportno, int from, int to, const QString& box)
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = QStringLiteral("P");
        c.printmode = QStringLiteral("F");
        c.viewyear = 2024;
        c.fromperiod = from;
        c.toperiod = to;
        CommonRunBoxes boxes;
        boxes.boxes.cmbnostra = box;
        boxes.boxes.cmbsalary = QStringLiteral("No");
        boxes.cmbppt = QStringLiteral("No");
        dialogs->clear();
        return runCommonReport(boxes);
    }
    // A figure of the employee's work row the run wrote, in cents.
    static long long recWork(const char* column) { return cents(money("qvpmaster", "p5", kRecPaid, column)); }
};

// Over each range of the year, with the session's current period unpaid (its mark reads as ZWL)
// and then generated in ZWG: the local PAYE of the record (the work row's first total) is each ZWL
// period's PAYE restated and the ZWG period's as stored; with the "Both" box its levy and the PAYE
// less the levy beside it, the restated figures' own; run twice, the same.
TEST_F(RecZig2024, ZwlPeriodsRestatedByTheirOwnMarks)
{
    if (HasFatalFailure())
        return;
    for (int p = 1; p <= 4; ++p)
        ASSERT_GT(recPosted(p), 0) << p;
    // The ZWL periods' PAYE is the ZWL amount: far above a ZWG period's.
    ASSERT_GT(recPosted(1), 100 * recPosted(4));
    struct Range {
        int from, to;
    };
    const Range ranges[] = {{1, 4}, {1, 3}, {3, 4}, {4, 4}};
    for (const bool generated : {false, true}) {
        SCOPED_TRACE(generated ? "current period generated in ZWG" : "current period not yet paid");
        if (generated) {
            startNextPeriod();
            ASSERT_FALSE(HasFatalFailure());
            generatePeriod();
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_EQ(ctx().zigused, QStringLiteral("Y"));
        } else {
            // The session is in the period after April, which has no company-total row yet.
            ASSERT_EQ(ctx().c2period, 5);
            ASSERT_EQ(ctx().zigused, QStringLiteral("N"));
        }
        for (const Range& r : ranges) {
            SCOPED_TRACE(QStringLiteral("periods %1 to %2").arg(r.from).arg(r.to).toStdString());
            long long local = 0, levy = 0;
            for (int p = r.from; p <= r.to; ++p) {
                const bool zwl = p <= 3;
                const long long paye = zwl ? recZwg(recPosted(p)) : cents(recPosted(p));
                local += paye;
                levy += recLevy(paye);
            }
            ASSERT_TRUE(recRun(1, r.from, r.to, QStringLiteral("ZWG"))) << dialogs->texts().join('|').toStdString();
            EXPECT_EQ(recWork("p6btotal1"), local);
            EXPECT_EQ(recWork("p6btotal2"), 0) << "no US$ PAYE";
            ASSERT_TRUE(recRun(1, r.from, r.to, QStringLiteral("Both"))) << dialogs->texts().join('|').toStdString();
            EXPECT_EQ(recWork("p6btotal1"), local);
            EXPECT_EQ(recWork("p6total1"), levy);
            EXPECT_EQ(recWork("p6total2"), local - levy);
            ASSERT_TRUE(recRun(1, r.from, r.to, QStringLiteral("Both")));
            EXPECT_EQ(recWork("p6btotal1"), local) << "run twice";
            EXPECT_EQ(recWork("p6total1"), levy) << "run twice";
        }
    }
}

} // namespace
