// The end of a full run: the parameter record's run settings (the last end-of-period date, the
// generation mark, the levy switches the operator turned on, the printed marks of the two reports,
// the payslip type of two-currency companies), the settings record of sequence "0", and the
// arrears of an employee added into the company totals.
#include "payrolltest.h"

#include "payroll/records/cotaccum.h"
#include "payroll/paygen/paygen.h"
#include "payroll/records/runendposting.h"
#include "payroll/records/tranreads.h"

using namespace qv;

namespace {

// Drives runEndFlagsOf directly, with no rows stored: each case gives the stored flags and the
// run's settings, and the five resulting flags are compared one by one.
TEST(RunEndFlags, RulesOfTheParameterRecord)
{
    // Both RunEndFlags lists are filled by position. As the cases show, the first two flags follow
    // mandev and stds, the next two are the printed marks and the last is the payslip type, so
    // changing the member order of RunEndFlags would shift these values.
    struct Case {
        const char* what;
        RunEndFlags stored;
        const char *mandev, *stds, *p7flag87, *p7flag122;
        RunEndFlags expected;
    };
    // "Yes" turns a levy switch on, while "No" leaves a stored Y as it is. The printed marks fall
    // to N when p7flag87 is Y and stay when it is N. Payslip type L turns into B under p7flag122
    // E, where Y and M are kept; under A or N the L stays.
    const Case cases[] = {
        {"levy switches turned on", {"N", "N", "Y", "Y", "Y"}, "Yes", "Yes", "Y", "N", {"Y", "Y", "N", "N", "Y"}},
        {"the operator left them on No", {"N", "N", "Y", "Y", "Y"}, "No", "No", "Y", "N", {"N", "N", "N", "N", "Y"}},
        {"already on stays on", {"Y", "Y", "N", "N", "Y"}, "No", "No", "Y", "N", {"Y", "Y", "N", "N", "Y"}},
        {"marks stay when the pay is not generated", {"N", "N", "Y", "Y", "Y"}, "No", "No", "N", "N", {"N", "N", "Y", "Y", "Y"}},
        {"mode E with payslip L gets B", {"N", "N", "N", "N", "L"}, "No", "No", "Y", "E", {"N", "N", "N", "N", "B"}},
        {"mode E keeps Y", {"N", "N", "N", "N", "Y"}, "No", "No", "Y", "E", {"N", "N", "N", "N", "Y"}},
        {"mode E keeps M", {"N", "N", "N", "N", "M"}, "No", "No", "Y", "E", {"N", "N", "N", "N", "M"}},
        {"mode A keeps L", {"N", "N", "N", "N", "L"}, "No", "No", "Y", "A", {"N", "N", "N", "N", "L"}},
        {"mode N keeps L", {"N", "N", "N", "N", "L"}, "No", "No", "Y", "N", {"N", "N", "N", "N", "L"}},
    };
    for (const Case& k : cases) {
        RunEndInput in;
        in.stored = k.stored;
        in.mandev = k.mandev;
        in.stds = k.stds;
        in.p7flag87 = k.p7flag87;
        in.p7flag122 = k.p7flag122;
        const RunEndFlags f = runEndFlagsOf(in);
        EXPECT_EQ(f.p7flag37, k.expected.p7flag37) << k.what;
        EXPECT_EQ(f.p7flag57, k.expected.p7flag57) << k.what;
        EXPECT_EQ(f.p7flag35, k.expected.p7flag35) << k.what;
        EXPECT_EQ(f.p7flag36, k.expected.p7flag36) << k.what;
        EXPECT_EQ(f.p7flag68, k.expected.p7flag68) << k.what;
    }
}

class RunEndPostingTest : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        resetPayGen();
        Context& c = ctx();
        // The stored values differ from what a full run should leave: mark X against G, period 7
        // against 0, both printed marks on, and payslip type L, which mode E turns into B.
        exec("insert into qvparam (p7comp, p7lastendday, p7flag91, p7flag37, p7flag57, p7flag35, p7flag36, p7flag68, p7period) "
             "values ('ABC', '31/01/2024', 'X', 'N', 'N', 'Y', 'Y', 'L', 7)");
        // The same starting values under a second company show whether the update is limited to
        // the current one.
        exec("insert into qvparam (p7comp, p7lastendday, p7flag91, p7flag37, p7flag35) values ('XYZ', '31/01/2024', 'X', 'N', 'Y')");
        commit();
        c.p7lastendday = "31/03/2024";
        c.p7flag87 = "Y";
        c.p7flag122 = "E";
        // Differs from the stored 7, so a full run and a one-employee run can be told apart by
        // whether this 0 reaches the record.
        c.p7period = 0;
        c.q1flag18 = "Y";
        c.q1flag33 = "Y";
        c.q1flag83 = "Y";
    }
    // The column name is put into the text because SQL cannot bind identifiers; the company is
    // bound. Trimming removes CHAR padding, so that one-letter flags compare equal.
    QString param(const char* field, const QString& comp = "ABC")
    {
        commit();
        return scalar(QStringLiteral("select %1 from qvparam where p7comp = ?").arg(QLatin1String(field)), {comp}).toString().trimmed();
    }
    QString quest(const char* field)
    {
        commit();
        return scalar(QStringLiteral("select %1 from qvquest where q1comp = 'ABC' and q1seq = '0'").arg(QLatin1String(field)))
            .toString()
            .trimmed();
    }
};

TEST_F(RunEndPostingTest, FullRunStoresItsSettings)
{
    // Each flag is stored as the opposite of the value expected below, so a flag that the run did
    // not write fails its check.
    exec("insert into qvquest (q1comp, q1seq, q1flag18, q1flag33, q1flag7, q1flag83, q1flag96, q1flag97) "
         "values ('ABC', '0', 'N', 'N', 'Y', 'N', 'N', 'Y')");
    commit();
    paygen().mandev = "Yes";
    paygen().otherjob = "No";
    paygen().zimradiffs = "Yes";
    postparameters();
    EXPECT_TRUE(paygen().failures.isEmpty());
    EXPECT_EQ(param("p7lastendday"), "31/03/2024");
    EXPECT_EQ(param("p7flag91"), "G");
    EXPECT_EQ(param("p7period"), "0") << "the period counter of a full run";
    EXPECT_EQ(param("p7flag37"), "Y");
    EXPECT_EQ(param("p7flag57"), "N") << "written with p7flag37, unchanged";
    EXPECT_EQ(param("p7flag35"), "N");
    EXPECT_EQ(param("p7flag36"), "N");
    EXPECT_EQ(param("p7flag68"), "B");
    EXPECT_EQ(param("p7flag35", "XYZ"), "Y") << "another company's parameters stay";
    EXPECT_EQ(param("p7lastendday", "XYZ"), "31/01/2024");
    EXPECT_EQ(quest("q1flag18"), "Y");
    EXPECT_EQ(quest("q1flag33"), "Y");
    EXPECT_EQ(quest("q1flag7"), "N");
    EXPECT_EQ(quest("q1flag83"), "Y");
    EXPECT_EQ(quest("q1flag96"), "Y");
    EXPECT_EQ(quest("q1flag97"), "N");
}

TEST_F(RunEndPostingTest, OneEmployeeRunKeepsThePeriodCounterAndNoSettingsRowIsFine)
{
    // With fullrun off, the 0 in the context must not replace the stored 7.
    paygen().fullrun = false;
    postparameters();
    EXPECT_TRUE(paygen().failures.isEmpty());
    EXPECT_EQ(param("p7period"), "7");
    EXPECT_EQ(param("p7flag37"), "N") << "cmbmandev left on No";
    // postparameters ran here without a settings row of sequence "0": it must neither report a
    // failure nor create the row.
    commit();
    EXPECT_EQ(scalar("select count(*) from qvquest where q1comp = 'ABC'").toInt(), 0) << "no settings row is made";
}

TEST_F(RunEndPostingTest, ArrearsOfAnEmployeeGoToHisPayPoint)
{
    Context& c = ctx();
    addEmployee("00001");
    // History from the arrears start (period 1 of 2024): 30.00 paid back, 50.00 net.
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1payback, t1net) values ('ABC', '00001', 2024, 1, "
         "2024, 30, 50)");
    // History rows from the arrears start, as the pay update posts them (the pay update is not part
    // of this program, which holds the pay routines only).
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1payback, t1net) values ('ABC', '00001', 2023, 12, "
         "2023, 1000, 1000)");
    commit();
    c.c2taxyear = 2024;
    c.c2period = 3;
    c.p7startarr = 124;   // period 1 of 2024
    // Chooses the totals slot that the employee's amounts go to; slot 2 is checked against slot 1,
    // which must stay at 0.
    c.pptindex = 2;
    c.m1number = "00001";
    paygen().m1arrears = 100;
    paygen().m1pdnow = 20;
    paygen().netpay = 500;
    // Empties the company totals first, since the arrears are added to them and the sums expected
    // below count from 0.
    clearcompanyaccum();
    addarrears();
    const CototsAccum& p = cototsaccum(2);
    EXPECT_DOUBLE_EQ(double(p[cot::c7bfwd]), 120) << "100 - 30 paid back + 50 net";
    EXPECT_DOUBLE_EQ(double(p[cot::c7pdnow]), 20);
    EXPECT_DOUBLE_EQ(double(p[cot::c7cfwd]), 600) << "120 - 20 + 500";
    EXPECT_DOUBLE_EQ(double(p[cot::c7arrears]), 100);
    EXPECT_DOUBLE_EQ(double(cototsaccum(1)[cot::c7cfwd]), 0) << "only the employee's pay point";
    commit();
    // The stored balance is the 120 from before this period's payment and net pay, the same as
    // c7bfwd, not the 600 carried forward.
    EXPECT_DOUBLE_EQ(scalar("select m1outstbal from qvmaster where m1comp = 'ABC' and m1number = '00001'").toDouble(), 120);
    cleararrearstotals();
    EXPECT_DOUBLE_EQ(double(cototsaccum(2)[cot::c7cfwd]), 0);
}

} // namespace
