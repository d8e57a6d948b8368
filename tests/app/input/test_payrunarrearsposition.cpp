// The arrears position the arrears take-on shows, over the history the pay run stored: a company
// made by the take-on run, two employees through their own routine paid in cash, one period paid by
// pay generation and closed by the pay update before the arrears start, the arrears kept from the
// second period on (saved as the Company Flags screen saves the start), the initial arrears taken
// on through the arrears routine, the second period paid and closed and a third generated. The
// history before the start marks no arrears as running and counts in no sum; from the start on the
// net and the amounts paid back are the employee's stored history summed, and with arrears read
// at pay generation the net of the period generated is added and what is paid now taken off.
#include "company/companyflags.h"
#include "input/arrears.h"
#include "support/payruncompany.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class QinArrearsPosition : public qvtest::PayRunCompany<> {
protected:
    int startPeriod = 0;
    bool runningBeforeStart = true, runningAfterStart = false;
    double initialBefore = 0, initialAfter = 0;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    2"), 9000, 0, QStringLiteral("m1pmethod = 'C'"));
        payHistory(2, {}, [this](int closed) {
            if (closed != 1)
                return;
            // The second period just started: arrears kept from it on.
            startPeriod = ctx().c2period;
            readCompanyFlags();
            ctx().p7flag114 = QStringLiteral("Y");
            ASSERT_TRUE(takeArrearsStart(startPeriod, ctx().c2taxyear));
            ASSERT_EQ(saveCompanyFlags(false), FlagSave::Written) << dialogs->texts().join('|').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
            // Only the first period's history, before the start: no arrears running yet, so the
            // initial arrears taken on stand as entered.
            runningBeforeStart = arrearsHistoryExists();
            ASSERT_EQ(saveArrears(QStringLiteral("    1"), 500, 40), QString()) << dialogs->texts().join('|').toStdString();
            initialBefore = money("qvmaster", "m1", QStringLiteral("    1"), "m1arrears");
        });
        if (HasFatalFailure())
            return;
        // The second period closed: history from the start on, the initial arrears fixed.
        runningAfterStart = arrearsHistoryExists();
        ASSERT_EQ(saveArrears(QStringLiteral("    1"), 900, 30), QString()) << dialogs->texts().join('|').toStdString();
        initialAfter = money("qvmaster", "m1", QStringLiteral("    1"), "m1arrears");
        // Two companies in one file: the take-on gives each company a database file of its own, so
        // no run makes another company's history beside this one; it is copied as company "XYZ"'s
        // with ten times the net and the amount paid back.
        copyToSecondCompany("QVTRAN", {QStringLiteral("T1NET"), QStringLiteral("T1PAYBACK")}, 10);
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    // The employee's sum of `col` over his stored history of the periods from the start on.
    double fromStart(const char* col, const QString& number) const
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period >= ?")
                       .arg(QLatin1String(col)),
                   {number, historyYear, startPeriod});
    }
};

TEST_F(QinArrearsPosition, BeforeTheStartNothingRunsAndFromItTheStoredHistoryIsSummed)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(closedPeriods.size(), 2u);
    ASSERT_EQ(startPeriod, closedPeriods.back());
    EXPECT_FALSE(runningBeforeStart) << "history before the start marks arrears as running";
    EXPECT_EQ(cents(initialBefore), cents(500));
    EXPECT_TRUE(runningAfterStart);
    EXPECT_EQ(cents(initialAfter), cents(500)) << "the initial arrears changed once history from the start stood";
    const QString n1 = QStringLiteral("    1");
    // The period before the start was paid too: its net is not in the sums.
    ASSERT_GT(num(QStringLiteral("select t1net from qvtran where t1comp = 'ABC' and t1number = ? and t1period = ?"), {n1, closedPeriods.front()}), 0);
    const double net = fromStart("t1net", n1), back = fromStart("t1payback", n1);
    ASSERT_GT(net, 0);
    // What was to be paid back in the second period, as the pay update stored it.
    EXPECT_EQ(cents(back), cents(40));
    const double periodNet = money("qvmaster", "m1", n1, "m1net");
    ASSERT_GT(periodNet, 0);

    const struct {
        const char* atGeneration;   // arrears read at pay generation (p7flag87)
        bool showCurrent;
    } cases[] = {{"N", false}, {"Y", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.atGeneration);
        ctx().p7flag87 = QString::fromLatin1(k.atGeneration);
        const ArrearsPosition p = arrearsPosition(n1, 500, 30);
        EXPECT_EQ(cents(p.extranet), cents(net));
        EXPECT_EQ(cents(p.paidtodate), cents(back));
        EXPECT_EQ(p.showCurrent, k.showCurrent);
        EXPECT_EQ(cents(p.currentnet), k.showCurrent ? cents(periodNet) : 0);
        EXPECT_EQ(cents(p.outstanding), k.showCurrent ? cents(500 + net - back - 30 + periodNet) : cents(500 + net - back));
    }
    // The second employee has no arrears of his own: his sums are his history's, nothing paid back.
    ctx().p7flag87 = QStringLiteral("N");
    const ArrearsPosition p2 = arrearsPosition(QStringLiteral("    2"), 0, 0);
    EXPECT_EQ(cents(p2.extranet), cents(fromStart("t1net", QStringLiteral("    2"))));
    EXPECT_EQ(cents(p2.paidtodate), 0);
}

} // namespace
