// The comparison of the three stores: agreeing stores give no marks and no verdict; a difference
// of 1.50 is marked and shown, one of 0.50 is not; PAYE or standard deductions out of line give
// their verdicts; another company's rows and other pay points' control rows never count.
#include "common/companytest.h"

#include "repairs/balancecompare.h"
#include "support/fixtures.h"

using qv::BalanceVerdict;
using qv::ctx;

namespace {

class BalanceCompare : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    int seq = 0;

    void SetUp() override
    {
        CompanyTest::SetUp();
        auto& c = ctx();
        c.viewyear = 2024;
        c.c2period = 3;
        c.yearupdates = 2;
        c.p7flag122 = "N";
        exec("insert into qvquest (q1comp, q1seq, q1flag6) values ('ABC', '0', 'N')");
        for (const QString comp : {"ABC", "XYZ"}) {
            exec("insert into qvallow (a1comp, a1allow, a1type) values (?, 14, 'A')", {comp});
            exec("insert into qvallow (a1comp, a1allow, a1type) values (?, 30, 'B')", {comp});
        }
            for (int period = 1; period <= 2; ++period) {
            addTotals(2024, period, "N");
            addTotals(2024, period, "N", "999", "XYZ");
            // One employee a period: salary 1000, housing 200, a benefit 50, PAYE 100, NSSA 40, a loan 30.
            payPeriod("ABC", period, 1);
            // XYZ's figures, in the same numbers, are ten times as big.
            payPeriod("XYZ", period, 10);
            // A pay point's own control rows never count.
            control("ABC", period, "  1", 0, 99999, 100, 99999);
        }
        qv::dm().ibquorin.commit();
    }

    void control(const QString& comp, int period, const QString& ppt, int acode, double aamt, int dcode, double damt)
    {
        exec("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6aamt, c6dcode, c6damt) "
             "values (?, ?, 2024, ?, ?, ?, ?, ?, ?)",
             {comp, ppt, period, ++seq, acode, aamt, dcode, damt});
    }
    void payPeriod(const QString& comp, int period, double k)
    {
        // The period's history row, its year-to-date rows and its control rows below, written to agree in
        // round figures the expected cells are worked from (the cases then put one store out of line):
        // bare, as the repairs program links no take-on run to make a company the pay runs could pay.
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary, t1netsal, t1allows, t1ben, t1paye, t1dedns, "
             "t1odedns, t1net, t1stamt, t1nststamt) values (?, '    1', 2024, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)",
             {comp, period, 1000 * k, 1000 * k, 200 * k, 50 * k, 100 * k, 40 * k, 30 * k, 1030 * k});
        const int allow[][2] = {{0, 1000}, {14, 200}, {30, 50}};
        // The period's allowances: salary, housing and a benefit.
        for (const auto& a : allow)
            exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, '    1', 2024, ?, ?, ?, ?)",
                 {comp, period, ++seq, a[0], a[1] * k});
        const int dedn[][2] = {{100, 100}, {91, 40}, {4, 30}};
        // The period's deductions: PAYE, NSSA and a loan.
        for (const auto& d : dedn)
            exec("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values (?, '    1', 2024, ?, ?, ?, ?)",
                 {comp, period, ++seq, d[0], d[1] * k});
        control(comp, period, "999", 0, 1000 * k, 100, 100 * k);
        control(comp, period, "999", 14, 200 * k, 91, 40 * k);
        control(comp, period, "999", 30, 50 * k, 4, 30 * k);
    }

    // The stores as SetUp made them.
    void restore()
    {
        for (const char* t : {"qvtran", "qvytdallow", "qvytddedn", "qvcontrol"}) exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        for (int period = 1; period <= 2; ++period) {
            payPeriod("ABC", period, 1);
            payPeriod("XYZ", period, 10);
            control("ABC", period, "  1", 0, 99999, 100, 99999);
        }
        qv::dm().ibquorin.commit();
    }

    static QString marksOf(const qv::BalanceComparison& r, int side)
    {
        QStringList out;
        for (int row = 0; row < qv::BrRowCount; ++row)
            if (r.marks[size_t(side)][size_t(row)]) out << qv::balanceRowLabel(qv::BalanceRow(row));
        return out.join(',');
    }
};

TEST_F(BalanceCompare, AgreeingStoresShowTheSameFiguresWithNoMarksAndNoVerdict)
{
    const qv::BalanceComparison r = qv::compareBalances(2024, 1, 2);
    struct Expect {
        qv::BalanceRow row;
        double value;
    };
    const std::vector<Expect> expected = {{qv::BrSalary, 2000},   {qv::BrNetSalary, 2000}, {qv::BrAllowBen, 500}, {qv::BrGross, 2400},
                                          {qv::BrGrossBen, 2500}, {qv::BrPaye, 200},       {qv::BrStdDedns, 80}, {qv::BrOthDedns, 60},
                                          {qv::BrTotDedns, 340},  {qv::BrNet, 2060},       {qv::BrBenefits, 100}, {qv::BrNetBen, 2160}};
    for (int col = 0; col < qv::BcColumnCount; ++col)
        for (const Expect& e : expected)
            EXPECT_DOUBLE_EQ(double(r.cells[size_t(col)][e.row]), e.value) << "column " << col << " " << qv::balanceRowLabel(e.row).toStdString();
    EXPECT_EQ(marksOf(r, 0), "");
    EXPECT_EQ(marksOf(r, 1), "");
    EXPECT_FALSE(r.diffGross[0] || r.diffGross[1] || r.diffNet[0] || r.diffNet[1]);
    EXPECT_EQ(r.verdict, BalanceVerdict::None);
    EXPECT_EQ(r.employeesIncluded, 2);
    EXPECT_EQ(scalar("select q1flag6 from qvquest where q1comp = 'ABC'").toString().trimmed(), "Y");
    EXPECT_TRUE(dialogs->entries().empty());
}

TEST_F(BalanceCompare, EachDifferenceGivesItsMarksAndVerdict)
{
    struct Case {
        const char* name;
        const char* change;   // made by hand on the stores
        const char* transactionMarks;
        const char* controlMarks;
        double diffGross;     // under the Transactions column, 0 for none
        BalanceVerdict verdict;
    };
    const std::vector<Case> cases = {
        {"a year-to-date amount 1.50 more", "update qvytdallow set y1amt = y1amt + 1.50 where y1comp = 'ABC' and y1period = 1 and y1allow = 14",
         "Allowances + Benefits,Gross,Gross + Benefits,Net", "", 1.50, BalanceVerdict::NotBalanced},
        {"a year-to-date amount 0.50 more", "update qvytdallow set y1amt = y1amt + 0.50 where y1comp = 'ABC' and y1period = 1 and y1allow = 14",
         "", "", 0, BalanceVerdict::None},
        {"control PAYE 5 less", "update qvcontrol set c6damt = c6damt - 5 where c6comp = 'ABC' and c6ppt = '999' and c6period = 2 and c6dcode = 100",
         "", "PAYE,Total Deductions,Net", 0, BalanceVerdict::NotBalanced},
        // 5 of the NSSA moved to a loan: the standard deductions differ, the net does not.
        {"standard deductions only",
         "update qvcontrol set c6damt = c6damt + case when c6dcode = 91 then -5 else 5 end where c6comp = 'ABC' and c6ppt = '999' "
         "and c6period = 2 and c6dcode in (91, 4)",
         "", "", 0, BalanceVerdict::GrossNetBalanced},
        {"other deductions only", "update qvcontrol set c6damt = c6damt + 5 where c6comp = 'ABC' and c6ppt = '999' and c6period = 2 and c6dcode = 4",
         "", "Other Deductions,Total Deductions,Net", 0, BalanceVerdict::GrossPayeStdBalanced},
        {"another company's rows", "update qvytdallow set y1amt = y1amt + 500 where y1comp = 'XYZ'", "", "", 0, BalanceVerdict::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QString::fromLatin1(c.change));
        const qv::BalanceComparison r = qv::compareBalances(2024, 1, 2);
        EXPECT_EQ(marksOf(r, 0), QString::fromLatin1(c.transactionMarks));
        EXPECT_EQ(marksOf(r, 1), QString::fromLatin1(c.controlMarks));
        EXPECT_EQ(r.diffGross[0], c.diffGross != 0);
        EXPECT_DOUBLE_EQ(double(r.cells[qv::BcTransactions][qv::BrDiffGross]), c.diffGross);
        EXPECT_EQ(r.verdict, c.verdict);
        restore();
    }
}

TEST_F(BalanceCompare, AFigureOffByExactly099Disagrees)
{
    struct Case {
        double a, b;
        bool agree;
    };
    for (const Case& c : std::vector<Case>{{100, 100.98, true}, {100, 100.99, false}, {100.99, 100, false}, {0, -0.5, true}})
        EXPECT_EQ(qv::balancesAgree(c.a, c.b), c.agree) << c.a << " " << c.b;
}

TEST_F(BalanceCompare, In2019TheSwitchIsWrittenOnlyWhenPayeAgrees)
{
    exec("update qvtran set t1year = 2019");
    exec("update qvytdallow set y1year = 2019");
    exec("update qvytddedn set y2year = 2019");
    exec("update qvcontrol set c6taxyear = 2019");
    exec("update qvcotots set c7taxyear = 2019");
    ctx().viewyear = 2019;
    exec("update qvcontrol set c6damt = c6damt - 5 where c6comp = 'ABC' and c6ppt = '999' and c6dcode = 100");
    qv::compareBalances(2019, 1, 2);
    EXPECT_EQ(scalar("select q1flag6 from qvquest where q1comp = 'ABC'").toString().trimmed(), "N");
    exec("update qvcontrol set c6damt = c6damt + 5 where c6comp = 'ABC' and c6ppt = '999' and c6dcode = 100");
    EXPECT_TRUE(qv::compareBalances(2019, 1, 2).paye6Written);
    EXPECT_EQ(scalar("select q1flag6 from qvquest where q1comp = 'ABC'").toString().trimmed(), "Y");
}

} // namespace
