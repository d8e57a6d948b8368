// The previous-period transactions pages: a past period's rows of this company, the totals of its
// history rows, and a page without rows left unprinted.
#include "importtest.h"
#include "reports/ytd/prevperiodlayout.h"
#include "reports/engine/reportoutput.h"

#include <gtest/gtest.h>

using namespace importtest;

namespace {

class PrevPeriodTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        for (const char* comp : {"ABC", "XYZ"}) {
            for (int period : {2, 3}) {
                // By hand: an allowance line with its cost centre and pay point, and below a history row
                // with a figure of its own in each column the pages print (salary, allowances, short time,
                // deductions, other deductions, PAYE, net, benefits, gross, second pension), so that each
                // printed figure is seen to come from its own column and the totals line to add them (the
                // company here is made of bare rows, not by the take-on, and no pay run is made on it; the
                // allowances page over a run's own lines is in tests/app/reports/test_payrunusdnetsalary.cpp). The
                // same rows in period 3, left out as the request is for period 2, and in the other company
                // (two companies in one file).
                exec("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1QTY, Y1AMT, Y1COST, Y1PPT) "
                     "values (?, '    1', 2024, ?, 1, 12, 2, 150.5, 'CC1', '  1')",
                     {comp, period});
                // His history row of the period (see above).
                exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1SALARY, T1ALLOWS, T1STAMT, T1ANET, T1DEDNS, T1ODEDNS, T1PAYE, "
                     "T1NET, T1BEN, T1AGROSS, T1PENSION2E) values (?, '    1', 2024, ?, 1000, 200, 50, 0, 30, 20, 100.25, 999.75, 5, 1150, 7)",
                     {comp, period});
                // A second employee with a salary only, whose row the employee range picks out alone.
                exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1SALARY, T1ALLOWS, T1STAMT, T1NET) "
                     "values (?, '    2', 2024, ?, 500, 0, 0, 500)",
                     {comp, period});
            }
        }
        commit();
    }
    qv::PrevPeriodRequest request() const
    {
        qv::PrevPeriodRequest r;
        r.year = 2024;
        r.period = 2;
        r.program = "Quorin";
        r.version = "9";
        r.company = "Abc Ltd";
        r.payDate = "29/02/2024";
        r.periodCaption = "2";
        r.yearCaption = "2024";
        r.runOn = "01/03/2024 10:00";
        return r;
    }
};

TEST_F(PrevPeriodTest, ThePagesOfAPastPeriod)
{
    const auto pages = qv::fillPrevPeriodPages(request());
    ASSERT_EQ(pages[0].pages.size(), 1u);
    const QStringList allow = qv::rep::pageLines(pages[0], 0);
    EXPECT_EQ(allow.value(0), "Quorin Transaction Enquiry Version 9");
    EXPECT_TRUE(allow.contains("Pay Date 29/02/2024 Period 2 Year 2024")) << allow.join('\n').toStdString();
    EXPECT_TRUE(allow.contains("1 Moyo 1 12 2.00 150.50 CC1 1")) << allow.join('\n').toStdString();
    // The totals of the period's history rows: gross less short time, salary, ..., their sums.
    EXPECT_EQ(allow.last(), "Totals 1650.00 1500.00 0.00 200.00 30.00 20.00 100.25 1499.75 5.00 1150.00");
    EXPECT_TRUE(pages[1].pages.empty());   // no deduction rows: not printed
    ASSERT_EQ(pages[2].pages.size(), 1u);
    const QStringList tran = qv::rep::pageLines(pages[2], 0);
    EXPECT_EQ(tran.last(), allow.last());
    const QByteArray csv = qv::rep::csvBytes(pages[3]);
    EXPECT_TRUE(csv.startsWith("\"Quorin\"")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("\"1\",\"Moyo\",\"7.00\"")) << csv.toStdString();
    EXPECT_EQ(csv.count("\"Moyo\""), 2);   // employees 1 and 2 of this company and period only
    // An employee range.
    auto r = request();
    r.fromNumber = r.toNumber = "    2";
    const auto two = qv::fillPrevPeriodPages(r);
    EXPECT_TRUE(two[0].pages.empty());
    EXPECT_EQ(qv::rep::pageLines(two[2], 0).last(), "Totals 500.00 500.00 0.00 0.00 0.00 0.00 0.00 500.00 0.00 0.00");
}

} // namespace
