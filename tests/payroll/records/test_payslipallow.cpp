// The payslip allowance record: the two blocks, the two halves of a two-currency line, the sundry
// lines, the totals and payment methods, and the row written whether or not it existed.
#include "payroll/records/payslipallow.h"

#include "payroll/records/payslipfields.h"
#include "paysliptest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Fills earnings lines in memory, calls writepayallow() and reads the resulting QVPAYALLOW row
// back field by field. In a two-currency payslip, fields 1 to 10 hold the ZWG block and 11 to 20
// the US$ block, and the tenth field of a block turns into a sum when its lines do not fit. The
// helpers build the numbered column names, so code(11) reads P3ALL11, the first US$ code.
class PayslipAllow : public paytest::PayslipTest {
protected:
    QString P3(const char* f, int n) { return QStringLiteral("%1%2").arg(QLatin1String(f)).arg(n); }
    int code(int n) { return stored("QVPAYALLOW", "P3", P3("P3ALL", n)).toInt(); }
    double amt(int n) { return stored("QVPAYALLOW", "P3", P3("P3AMT", n)).toDouble(); }
    QString desc(int n) { return storedText("QVPAYALLOW", "P3", P3("P3DESC", n)); }
};

TEST_F(PayslipAllow, TwelveZwgLinesOfATwoCurrencyPayslipEndInSundryAllow)
{
    bothCurrencies();
    ctx().p7flag68 = QStringLiteral("T");
    linesregs().payslipkind = QStringLiteral("B");
    for (int n = 1; n <= 12; ++n) earnLine(n, 10 + n, 100 + n, 0, 100 + n, 0);
    writepayallow();
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(code(n), 10 + n) << n;
        EXPECT_DOUBLE_EQ(amt(n), 100 + n) << n;
        EXPECT_EQ(desc(n), QStringLiteral("Allowance %1").arg(10 + n)) << n;
    }
    EXPECT_DOUBLE_EQ(amt(10), 110 + 111 + 112);
    EXPECT_EQ(desc(10), QStringLiteral("Sundry Allow"));
    for (int n = 11; n <= 20; ++n) EXPECT_DOUBLE_EQ(amt(n), 0) << n;   // the US$ block is left alone
}

// The boundary case: ten lines just fit, so field 10 keeps its own code 20, amount and description
// and must not become the sundry line.
TEST_F(PayslipAllow, TenZwgLinesAllKeepTheirOwnLines)
{
    bothCurrencies();
    ctx().p7flag68 = QStringLiteral("T");
    linesregs().payslipkind = QStringLiteral("B");
    for (int n = 1; n <= 10; ++n) earnLine(n, 10 + n, 10 * n, 0, 10 * n, 0);
    writepayallow();
    EXPECT_EQ(code(10), 20);
    EXPECT_DOUBLE_EQ(amt(10), 100);
    EXPECT_EQ(desc(10), QStringLiteral("Allowance 20"));
}

TEST_F(PayslipAllow, ZwgOnlyEmployeeWalkedOverTwentyLinesGetsEveryLine)
{
    ctx().p7flag68 = QStringLiteral("T");
    linesregs().payslipkind = QStringLiteral("T");
    for (int n = 1; n <= 12; ++n) earnLine(n, 10 + n, 100 + n, 0, 100 + n, 0);
    writepayallow();
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(code(n), 10 + n) << n;
        EXPECT_DOUBLE_EQ(amt(n), 100 + n) << n;
    }
}

TEST_F(PayslipAllow, TwoCurrencyLinesSplitIntoAZwgAndAUsdHalf)
{
    bothCurrencies();
    Context& c = ctx();
    c.p7flag68 = QStringLiteral("B");
    linesregs().payslipkind = QStringLiteral("B");
    c.allowtypes[5] = QStringLiteral("O");
    c.allowusd[5] = QStringLiteral("B");
    c.allowusd[30] = QStringLiteral("B");   // taxable, both currencies: one ZWG line
    c.allowusd[40] = QStringLiteral("Y");   // a US$ code
    // The arguments after the code are the whole amount, the quantity, the ZWG part and the US$
    // part; here 300 goes to field 1 and 20 to field 11.
    earnLine(1, 5, 450, 10, 300, 20, QStringLiteral("O"));
    earnLine(2, 95, 60, 0, 40, 5);
    earnLine(3, 30, 75, 0, 75, 0);
    earnLine(4, 0, 0);                       // no line: no gap
    earnLine(5, 40, 12, 0, 0, 12);
    writepayallow();
    EXPECT_EQ(code(1), 5);
    EXPECT_DOUBLE_EQ(amt(1), 300);
    EXPECT_DOUBLE_EQ(stored("QVPAYALLOW", "P3", "P3QTY1").toDouble(), 10);
    // The US$ half of code 5 is stored as 225, 220 higher, whereas code 95 below keeps its number
    // in both blocks.
    EXPECT_EQ(code(11), 225);
    EXPECT_DOUBLE_EQ(amt(11), 20);
    EXPECT_EQ(code(2), 95);
    EXPECT_DOUBLE_EQ(amt(2), 40);
    EXPECT_EQ(code(12), 95);
    EXPECT_DOUBLE_EQ(amt(12), 5);
    EXPECT_EQ(code(3), 30);
    EXPECT_DOUBLE_EQ(amt(3), 75);
    EXPECT_EQ(code(13), 40);
    EXPECT_DOUBLE_EQ(amt(13), 12);
    EXPECT_EQ(code(4), 0);
    EXPECT_EQ(code(14), 0);
}

TEST_F(PayslipAllow, ElevenUsdLinesEndInSundryUsd)
{
    bothCurrencies();
    Context& c = ctx();
    c.p7flag68 = QStringLiteral("T");
    linesregs().payslipkind = QStringLiteral("B");
    for (int n = 1; n <= 11; ++n) {
        c.allowusd[size_t(230 + n)] = QStringLiteral("Y");
        earnLine(n, 230 + n, n, 0, 0, n);
    }
    writepayallow();
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(code(10 + n), 230 + n) << n;
    EXPECT_DOUBLE_EQ(amt(20), 10 + 11);
    EXPECT_EQ(desc(20), QStringLiteral("Sundry US$"));
    EXPECT_DOUBLE_EQ(amt(1), 0);
}

TEST_F(PayslipAllow, TotalsAndPaymentMethodsAreWritten)
{
    PayEmployee& e = payemp();
    linesregs().payslipkind = QStringLiteral("B");
    // A third decimal shows the rounding to two places on the way to the row: 123.456 is stored as
    // 123.46, and the hours 7.126 as 7.13.
    e.ot1amt = 123.456;
    e.ot1hours = 7.126;
    e.ot2amt = 50;
    e.ot2hours = 2;
    e.housingamt = 200;
    e.transportamt = 80;
    e.autoallow1 = 15;
    e.autoallow2 = 25;
    e.zwgpaytext = QStringLiteral("Cash");
    e.usdpaytext = QStringLiteral("Transfer");
    writepayallow();
    EXPECT_NEAR(stored("QVPAYALLOW", "P3", "P3OTIME1").toDouble(), 123.46, 1e-4);   // a single-precision column
    EXPECT_NEAR(stored("QVPAYALLOW", "P3", "P3OTIMEQ1").toDouble(), 7.13, 1e-4);
    EXPECT_DOUBLE_EQ(stored("QVPAYALLOW", "P3", "P3OTIME2").toDouble(), 50);
    EXPECT_DOUBLE_EQ(stored("QVPAYALLOW", "P3", "P3HOUSING").toDouble(), 200);
    EXPECT_DOUBLE_EQ(stored("QVPAYALLOW", "P3", "P3TRANSPORT").toDouble(), 80);
    EXPECT_DOUBLE_EQ(stored("QVPAYALLOW", "P3", "P3EARNCODE1").toDouble(), 15);
    EXPECT_DOUBLE_EQ(stored("QVPAYALLOW", "P3", "P3EARNCODE2").toDouble(), 25);
    EXPECT_EQ(storedText("QVPAYALLOW", "P3", "P3PAYMETHOD"), QStringLiteral("Cash"));
    EXPECT_EQ(storedText("QVPAYALLOW", "P3", "P3USDPMETHOD"), QStringLiteral("Transfer"));
}

TEST_F(PayslipAllow, RowIsInsertedWhenAbsentAndChangedWhenPresent)
{
    linesregs().payslipkind = QStringLiteral("B");
    ASSERT_EQ(rows("QVPAYALLOW", "P3"), 0);
    earnLine(1, 11, 100, 0, 100);
    earnLine(2, 12, 50, 0, 50);
    writepayallow();
    EXPECT_EQ(rows("QVPAYALLOW", "P3"), 1);
    EXPECT_DOUBLE_EQ(amt(2), 50);
    payemp().earnlines[2] = PayEmployee::EarnLine{};
    // The description is kept in an array of its own, so resetting the earnings line does not
    // empty it.
    payemp().printdesc[2].clear();
    writepayallow();
    EXPECT_EQ(rows("QVPAYALLOW", "P3"), 1);
    EXPECT_DOUBLE_EQ(amt(1), 100);
    EXPECT_DOUBLE_EQ(amt(2), 0);   // nothing of the earlier working stays
    EXPECT_EQ(code(2), 0);
}

} // namespace
