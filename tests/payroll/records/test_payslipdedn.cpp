// The payslip deduction lines and the QVPAYDEDN record: the statutory lines, the payslip's line
// limit and its overflow, the periods a pay covers, the two blocks of the record with their sundry
// lines, and the leave and bank fields.
#include "payroll/records/payslipdedn.h"

#include "payroll/records/controlaccum.h"
#include "paysliptest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Checks deductions in two stages. buildstatlines() and buildslotlines() turn the employee's
// amounts into numbered register lines, which list() returns as code and amount pairs;
// writepaydedn() spreads such lines over the QVPAYDEDN row, which code(), amt() and desc() read
// back. Tests of the second stage put lines into the register with dednLine(), so that they do not
// depend on the first.
class PayslipDedn : public paytest::PayslipTest {
protected:
    void SetUp() override
    {
        PayslipTest::SetUp();
        Context& c = ctx();
        // The captions come out as line descriptions; the statutory test expects "NSSA" on its
        // second line.
        c.nssacaption = QStringLiteral("NSSA");
        c.neccaption = QStringLiteral("NEC");
        c.q1flag46 = QStringLiteral("N");
        // "Y" gives each contribution a line of its own; the test for contributions that are not
        // itemised switches this to "N".
        paygen().twocurrlines = QStringLiteral("Y");
        clearpayslipdednlines();
        // Ten leaves room for the lines of the ordinary cases. The two overflow tests lower
        // maxdednlines to reach the limit with few amounts.
        linesregs().maxdednlines = linesregs().maxdednlines2 = 10;
    }
    // linecounter stands on the next free line, so the filled ones run from 1 to linecounter - 1.
    // The bound of 20 stops the loop should the counter run further.
    std::vector<std::pair<int, double>> list()
    {
        std::vector<std::pair<int, double>> out;
        const LinesRegisters& r = linesregs();
        for (int n = 1; n < r.linecounter && n <= 20; ++n) out.emplace_back(r.dednlines[size_t(n)].code, r.dednlines[size_t(n)].amount);
        return out;
    }
    QString P4(const char* f, int n) { return QStringLiteral("%1%2").arg(QLatin1String(f)).arg(n); }
    int code(int n) { return stored("QVPAYDEDN", "P4", P4("P4DED", n)).toInt(); }
    double amt(int n) { return stored("QVPAYDEDN", "P4", P4("P4AMT", n)).toDouble(); }
    QString desc(int n) { return storedText("QVPAYDEDN", "P4", P4("P4DESC", n)); }
};

// Each amount is different where the order matters, so a swapped pair would show. The list is
// PAYE, NSSA, pension, NEC, medical aid, union, funeral and savings; PAYE of 250.004 comes out as
// 250.
TEST_F(PayslipDedn, StatutoryLinesInTheirOrderWithTheControlTotals)
{
    PayEmployee& e = payemp();
    ctx().m2medaide = 30;
    e.zwgpayeamt = 250.004L;
    e.m2nssae = 45;
    e.m2nssac = 45;
    e.m2pensione = 60;
    e.m2nece = 12;
    e.m2union = 8;
    e.m2fune = 5;
    e.m2savings = 20;
    buildstatlines();
    const std::vector<std::pair<int, double>> want = {{100, 250}, {91, 45}, {90, 60}, {92, 12}, {93, 30}, {94, 8}, {86, 5}, {95, 20}};
    EXPECT_EQ(list(), want);
    EXPECT_EQ(linesregs().dednlines[1].desc, QStringLiteral("PAYE"));
    EXPECT_EQ(linesregs().dednlines[2].desc, QStringLiteral("NSSA"));
    EXPECT_EQ(linesregs().dednlines[7].desc, QStringLiteral("Funeral Ins"));
    const CodeTotal& nssa = codetotal(91, companycolumn());
    EXPECT_DOUBLE_EQ(double(nssa.damt), 45);
    EXPECT_DOUBLE_EQ(double(nssa.dqty), 45);   // the employer's share
}

TEST_F(PayslipDedn, LeavePeriodsMultiplyTheContributions)
{
    PayEmployee& e = payemp();
    e.periodsnow = 2;   // one period of leave paid in advance
    e.m2pensione = 60.5;
    ctx().m2medaide = 30.25;
    e.m2fune = 4.1;
    buildstatlines();
    const std::vector<std::pair<int, double>> want = {{90, 121}, {93, 60.5}, {86, 8.2}};
    EXPECT_EQ(list(), want);
}

// The funeral amount is listed under 86 as long as that code is not a US$ one, and under 124 once
// dednusd[86] is "Y".
TEST_F(PayslipDedn, FuneralCodeFollowsTheCurrencyOfCode86)
{
    payemp().m2fune = 5;
    buildstatlines();
    EXPECT_EQ(linesregs().dednlines[1].code, 86);
    clearpayslipdednlines();
    ctx().dednusd[86] = QStringLiteral("Y");
    buildstatlines();
    EXPECT_EQ(linesregs().dednlines[1].code, 124);
}

TEST_F(PayslipDedn, ZwgLinesAboveTheLimitGoToTheOverflow)
{
    PayEmployee& e = payemp();
    linesregs().maxdednlines = 6;
    ctx().m2medaide = 30;
    e.zwgpayeamt = 100;
    e.m2nssae = 10;
    e.m2pensione = 20;
    e.pension2e = 25;
    e.m2nece = 12;
    e.m2union = 8;                 // line 7: above the limit
    e.m2fune = 5;                  // likewise
    e.usdloanrepaytotal = 40;      // US$ loans are not limited and not lost
    buildstatlines();
    const std::vector<std::pair<int, double>> want = {{100, 100}, {91, 10}, {90, 20}, {88, 25}, {92, 12}, {93, 30}, {114, 40}};
    EXPECT_EQ(list(), want);
    EXPECT_DOUBLE_EQ(linesregs().dednoverflow, 13);
}

// Without itemising, PAYE is listed under code 0 instead of 100 and the pension of 20 gets no
// line. Its control total must still be kept, or the company totals would fall short of what was
// deducted.
TEST_F(PayslipDedn, NotItemisedContributionsMakeNoLine)
{
    paygen().twocurrlines = QStringLiteral("N");
    PayEmployee& e = payemp();
    e.zwgpayeamt = 100;
    e.m2pensione = 20;
    e.m2penue = 3;
    e.loanrepaytotal = 15;
    buildstatlines();
    const std::vector<std::pair<int, double>> want = {{0, 100}, {84, 3}, {98, 15}};
    EXPECT_EQ(list(), want);
    EXPECT_DOUBLE_EQ(double(codetotal(90, companycolumn()).damt), 20);   // still in the control totals
}

// Slots 1 to 5 hold codes 21 to 25 with amounts 1 to 5. Three fit, and 4 + 5 = 9 goes to the
// overflow; the loan of 50 under code 501 is in neither, as it would otherwise be counted twice.
TEST_F(PayslipDedn, SlotLinesUpToTheLimitThenOverflow)
{
    PayEmployee& e = payemp();
    linesregs().maxdednlines = 3;
    for (int i = 1; i <= 5; ++i) e.dednslots[size_t(i)] = PayEmployee::DednSlot{20 + i, double(i), 0};
    e.dednslots[6] = PayEmployee::DednSlot{501, 50, 0};   // a loan: in the "Loan Dedn" line
    buildslotlines();
    const std::vector<std::pair<int, double>> want = {{21, 1}, {22, 2}, {23, 3}};
    EXPECT_EQ(list(), want);
    EXPECT_DOUBLE_EQ(linesregs().dednoverflow, 4 + 5);
}

// Code 20 + n carries 10 * n, so the tenth and eleventh lines make 100 + 110 = 210 in field 10.
// Field 11 at zero shows that the excess does not run on into the US$ block.
TEST_F(PayslipDedn, PercentageModeElevenZwgLinesEndInSundryZwg)
{
    percentageSplit();
    for (int n = 1; n <= 11; ++n) {
        ctx().dednusd[size_t(20 + n)] = QStringLiteral("B");
        dednLine(n, 20 + n, 10 * n);
    }
    writepaydedn();
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(code(n), 20 + n) << n;
    EXPECT_DOUBLE_EQ(amt(10), 100 + 110);
    EXPECT_EQ(desc(10), QStringLiteral("Sundry ZWG"));
    EXPECT_DOUBLE_EQ(amt(11), 0);
}

TEST_F(PayslipDedn, PercentageModeUsdLinesPastTheNinthAreSummedNotLost)
{
    percentageSplit();
    for (int n = 1; n <= 11; ++n) dednLine(n, 200 + n, n);   // codes 191-499 count as US$
    writepaydedn();
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(code(10 + n), 200 + n) << n;
    EXPECT_DOUBLE_EQ(amt(20), 10 + 11);
    EXPECT_EQ(desc(20), QStringLiteral("Sundry US$"));
    // The sundry field carries code 20 rather than 210 or 211, the codes of the lines summed in
    // it.
    EXPECT_EQ(code(20), 20);
    EXPECT_DOUBLE_EQ(amt(1), 0);
}

// The US$ lines come after twelve ZWG ones, yet start at field 11, since each block has its own
// position. The ZWG lines past the ninth are summed as 10 + 11 + 12 = 33.
TEST_F(PayslipDedn, ZwgLinesNeverRunIntoTheUsdBlock)
{
    bothCurrencies();
    for (int n = 1; n <= 12; ++n) dednLine(n, 20 + n, n);
    ctx().dednusd[83] = QStringLiteral("Y");
    dednLine(13, 83, 7);
    dednLine(14, 81, 6);      // US$ NSSA
    writepaydedn();
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(code(n), 20 + n) << n;
    EXPECT_DOUBLE_EQ(amt(10), 10 + 11 + 12);
    EXPECT_EQ(code(11), 83);
    EXPECT_DOUBLE_EQ(amt(11), 7);
    EXPECT_EQ(code(12), 81);
    EXPECT_DOUBLE_EQ(amt(12), 6);
}

TEST_F(PayslipDedn, CodesFrom191AreUsdForTheFirstEmployeeToo)
{
    bothCurrencies();
    // The currency setting of 250 has to be "N" here, so that field 11 can be reached through the
    // code's range and not through the setting.
    ASSERT_EQ(ctx().dednusd[250], QStringLiteral("N"));
    dednLine(1, 250, 9);
    writepaydedn();
    EXPECT_EQ(code(11), 250);
    EXPECT_EQ(code(1), 0);
}

// Code 90 takes the fund's name from p7penname even though its line says "Pension"; code 31 keeps
// the description of its line. The leave flag "M" selects the maternity text.
TEST_F(PayslipDedn, DescriptionsLeaveLoanAndBankFields)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.p7penname = QStringLiteral("Mining Pension Fund");
    dednLine(1, 90, 60, QStringLiteral("Pension"));
    dednLine(2, 31, 5);
    paygen().m1lveflag = QStringLiteral("M");
    e.m2lvedue = 12.5;
    e.loanrepaytotal = 100;
    e.loanbaltotal = 900;
    c.m1bank = 3;
    c.m1branch = 21;
    c.m1acnt = QStringLiteral("4455667788");
    writepaydedn();
    EXPECT_EQ(desc(1), QStringLiteral("Mining Pension Fund"));
    EXPECT_EQ(desc(2), QStringLiteral("Deduction 31"));
    EXPECT_EQ(storedText("QVPAYDEDN", "P4", "P4RETURNLVE"), QStringLiteral("On Maternity Leave Until"));
    EXPECT_DOUBLE_EQ(stored("QVPAYDEDN", "P4", "P4LVEDUE").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(stored("QVPAYDEDN", "P4", "P4LOANAMT").toDouble(), 100);
    EXPECT_DOUBLE_EQ(stored("QVPAYDEDN", "P4", "P4LOANBAL").toDouble(), 900);
    EXPECT_EQ(stored("QVPAYDEDN", "P4", "P4BANK").toInt(), 3);
    EXPECT_EQ(stored("QVPAYDEDN", "P4", "P4BRANCH").toInt(), 21);
    EXPECT_EQ(storedText("QVPAYDEDN", "P4", "P4ACNT"), QStringLiteral("4455667788"));
}

// The stored bank and branch come from the QVMASTER row of the employee named in m1masterman, and
// the account from m1masteracnt. His own bank 3 must not appear, or the pay would be sent to the
// wrong place.
TEST_F(PayslipDedn, PayHandedToAnotherEmployeeGoesToHisAccount)
{
    Context& c = ctx();
    addEmployee(QStringLiteral("00002"));
    exec(QStringLiteral("update QVMASTER set M1BANK = 7, M1BRANCH = 44 where M1COMP = 'ABC' and M1NUMBER = '00002'"));
    c.p7flag99 = QStringLiteral("Y");
    c.m1masterman = QStringLiteral("00002");
    c.m1masteracnt = QStringLiteral("998877");
    c.m1bank = 3;
    writepaydedn();
    EXPECT_EQ(stored("QVPAYDEDN", "P4", "P4BANK").toInt(), 7);
    EXPECT_EQ(stored("QVPAYDEDN", "P4", "P4BRANCH").toInt(), 44);
    EXPECT_EQ(storedText("QVPAYDEDN", "P4", "P4ACNT"), QStringLiteral("998877"));
    EXPECT_EQ(storedText("QVPAYDEDN", "P4", "P4PAYEE"), QStringLiteral("Tendai Moyo"));
}

} // namespace
