// Month-to-date reads, the steps of the month-to-date listing and the earlier-leaver filters.
#include "payroll/records/mtdreads.h"

#include "common/companytest.h"
#include "common/context.h"
#include "common/worktables.h"
#include "payroll/rules/payrun.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class MtdReads : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        clearPayEmployee();
        ctx().m1number = QStringLiteral("00010");
    }
};

TEST_F(MtdReads, MonthToDateValuesAndTheEmployersShare)
{
    // A month-to-date row with a figure of its own in every column the read takes, so each is seen to
    // come from its column (a run's row repeats figures across columns).
    exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3salary, m3net, m3nstnet, m3nece, m3necc, m3pensione, "
                        "m3pensionc, m3nssae, m3nssac, m3medaide, m3medaiddep, m3medaidc, m3union, m3savings, m3roundall, "
                        "m3fune, m3func, m3pension2c, m3mandev, m3stds, m3wcifamt) values ('ABC', '00010', 1000, 800, 40, "
                        "3, 4, 50, 60, 45, 46, 20, 5, 25, 7, 8, 0.5, 2, 1, 9, 11, 12, 13)"));
    // Another company's row under the same number (two companies in one file).
    exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3salary) values ('XYZ', '00010', 9999)"));
    f11readakmtd();
    const PayEmployee& e = payemp();
    EXPECT_EQ(ctx().foundflag, "Y");
    EXPECT_DOUBLE_EQ(e.m3salary, 1000);
    EXPECT_DOUBLE_EQ(e.m3net, 800);
    EXPECT_DOUBLE_EQ(e.m3nstnet, 40);
    EXPECT_DOUBLE_EQ(e.m3medaide, 25);   // own and dependants'
    EXPECT_DOUBLE_EQ(e.m3roundall, 0.5);
    EXPECT_DOUBLE_EQ(e.m3wcifamt, 13);
    EXPECT_DOUBLE_EQ(e.mtdcompany, 4 + 60 + 46 + 25 + 1 + 9);
    // An employee without a month-to-date row reads zeros.
    ctx().m1number = QStringLiteral("00011");
    f11readakmtd();
    EXPECT_DOUBLE_EQ(payemp().m3salary, 0);
    EXPECT_DOUBLE_EQ(payemp().mtdcompany, 0);
}

TEST_F(MtdReads, MoneyRowAndAMissingOne)
{
    exec(QStringLiteral("insert into qvmoney (m2comp, m2number, m2negall, m2roundall) values ('ABC', '00010', 12.5, 0.75)"));
    f12readmoney();
    EXPECT_DOUBLE_EQ(payemp().m2negall, 12.5);
    EXPECT_DOUBLE_EQ(payemp().m2roundall, 0.75);
    // The next employee has no money row: nothing of the previous employee's is carried over.
    ctx().m1number = QStringLiteral("00011");
    f12readmoney();
    EXPECT_DOUBLE_EQ(payemp().m2negall, 0);
    EXPECT_DOUBLE_EQ(payemp().m2roundall, 0);
}

TEST_F(MtdReads, AllocationMarksEmployeesWithAmounts)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    f15allocate();
    EXPECT_EQ(payrun().yesflag, "N");
    EXPECT_EQ(c.printcount, 0);
    e.m3pensione = 1;
    e.m3union = 2;
    e.m3nssae = 3;
    e.m3savings = 4;
    e.m3nece = 5;
    e.m2negall = 6;
    e.m3medaide = 7;
    e.m3roundall = 8;
    f15allocate();
    EXPECT_EQ(payrun().yesflag, "Y");
    EXPECT_EQ(c.willprint, "Y");
    EXPECT_EQ(c.printcount, 1);
    const double got[] = {e.y10a1amt, e.y10a1qty, e.y10a2amt, e.y10a2qty, e.y10d1amt, e.y10d1qty, e.y10d2amt, e.y10d2qty};
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(got[i], i + 1);
}

TEST_F(MtdReads, StandardDeductionsStepWritesTheSummaryRow)
{
    Context& c = ctx();
    WorkListVars& v = worklistvars();
    c.c2nec = QStringLiteral("AAM");
    v.empnec = QStringLiteral("AAM");
    v.m1current = QStringLiteral("Y");
    c.m1ppt = c.c7ppt = QStringLiteral("001");
    // the listing walks the master rows: the summary row hangs on the employee's
    exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt) values ('ABC', '00010', '001')"));
    exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt) values ('ABC', '00012', '001')"));
    // His month-to-date row holding only the two figures the listing reads, so what it adds up is
    // plain (the listing's read is tested alone, without a pay run).
    exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3pensione, m3nece) values ('ABC', '00010', 50, 3)"));
    f10readstd();
    EXPECT_EQ(payrun().yesflag, "Y");
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select y10a1amt from qvytdtotals where y10comp = 'ABC' and y10number = '00010' and y10seq = 0")).toDouble(), 50);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select y10d1amt from qvytdtotals where y10number = '00010'")).toDouble(), 3);
    EXPECT_EQ(scalar(QStringLiteral("select p5fmedaid from qvpmaster where p5number = '00010'")).toString().trimmed(), "Y");
    // Another council's employee is not read, and his pay-master row is not marked.
    c.m1number = QStringLiteral("00012");
    // Another council's employee's row, which the listing must not read.
    exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3pensione) values ('ABC', '00012', 70)"));
    v.empnec = QStringLiteral("AAC");
    f10readstd();
    EXPECT_EQ(payrun().yesflag, "N");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvytdtotals where y10number = '00012'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select p5fmedaid from qvpmaster where p5number = '00012'")).toString().trimmed(), "N");
    // ... unless the whole staff is asked for.
    c.staffscope = QStringLiteral("Y");
    f10readstd();
    EXPECT_EQ(payrun().yesflag, "Y");
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select y10a1amt from qvytdtotals where y10number = '00012'")).toDouble(), 70);
}

TEST_F(MtdReads, EarningsCheckForTheChosenCode)
{
    Context& c = ctx();
    exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values ('ABC', '00010', 1, 5, 0)"));
    exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values ('ABC', '00010', 2, 7, 10)"));
    exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values ('XYZ', '00010', 1, 5, 10)"));
    payrun().chosencode = 5;
    f13readearn();
    EXPECT_EQ(payrun().yesflag, "N");
    EXPECT_EQ(c.printcount, 0);
    payrun().chosencode = 7;
    f13readearn();
    EXPECT_EQ(payrun().yesflag, "Y");
    EXPECT_EQ(c.printcount, 1);
}

struct ExempCase {
    int year;
    const char* before;
    const char* m1;   // z44mexemp's result
};

class EarlierLeavers : public ::testing::TestWithParam<ExempCase> {
protected:
    void SetUp() override { resetContext(); }
    void TearDown() override { resetContext(); }
};

TEST_P(EarlierLeavers, FilterConditions)
{
    const ExempCase& x = GetParam();
    Context& c = ctx();
    c.viewyear = x.year;
    c.filtertext = QString::fromLatin1(x.before);
    z44mexemp();
    EXPECT_EQ(c.filtertext, QString::fromLatin1(x.m1));
    c.filtertext = QString::fromLatin1(x.before);
    z43exemp();
    QString p5 = QString::fromLatin1(x.m1).replace(QStringLiteral("m1exemp"), QStringLiteral("p5exemp"));
    if (x.year == 2008)
        p5.replace(QStringLiteral(" p5exemp <> '4'"), QStringLiteral("  p5exemp <> '4'"));
    EXPECT_EQ(c.filtertext, p5);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EarlierLeavers,
    ::testing::Values(
        ExempCase{2005, "", " m1exemp <> '4'"},
        ExempCase{2008, "", " m1exemp <> '4' and m1exemp <> '5' and m1exemp <> '6' and m1exemp <> '7'"},
        ExempCase{2013, "",
                  " m1exemp <> '4' and m1exemp <> '5' and m1exemp <> '6' and m1exemp <> '7' and m1exemp <> '8' and "
                  "m1exemp <> '9' and m1exemp <> 'A' and m1exemp <> 'B' and m1exemp <> 'C'"},
        ExempCase{2015, "m1ppt = '001'",
                  "m1ppt = '001' and  m1exemp <> '4' and m1exemp <> '5' and m1exemp <> '6' and m1exemp <> '7' and "
                  "m1exemp <> '8' and m1exemp <> '9' and m1exemp <> 'A' and m1exemp <> 'B' and m1exemp <> 'C' and "
                  "m1exemp <> 'D' and m1exemp <> 'F'"},
        ExempCase{2024, "x = 1",
                  "x = 1 and  m1exemp <> '4' and m1exemp <> '5' and m1exemp <> '6' and m1exemp <> '7' and "
                  "m1exemp <> '8' and m1exemp <> '9'"}));

} // namespace
