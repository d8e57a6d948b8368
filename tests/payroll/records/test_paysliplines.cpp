// The short payslip record: earnings lines 1 to 6 with the sundry line, the deduction lines with
// negative pay and the overflow, payment method and account, the two-column form, and deduction
// lines 11 to 13 for the payslip setting "P".
#include "payroll/records/paysliplines.h"

#include "payroll/records/payslipdedn.h"
#include "paysliptest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Starts each test with eight deduction lines, a payment text and a bank account, then writes the
// QVPAYLINE row and reads it back through v() for numbers and t() for text. The payslip kind
// decides where the overflow goes, and the wide form and setting "P" use the same columns for
// other contents, so a column's name does not tell what it holds.
class PayslipLines : public paytest::PayslipTest {
protected:
    void SetUp() override
    {
        PayslipTest::SetUp();
        clearpayslipdednlines();
        // Deduction n has code 20 + n and amount n, so a stored amount shows which line it came
        // from.
        for (int n = 1; n <= 8; ++n) dednLine(n, 20 + n, n);
        // Set by hand, since these tests do not run the payment step that works the text out.
        payemp().zwgpaytext = QStringLiteral("Transfer");
        Context& c = ctx();
        c.m1bank = 3;
        c.m1branch = 21;
        c.m1acnt = QStringLiteral("4455667788");
    }
    double v(const QString& f) { return stored("QVPAYLINE", "P7", f).toDouble(); }
    QString t(const QString& f) { return storedText("QVPAYLINE", "P7", f); }
};

TEST_F(PayslipLines, LineSixIsSundryOnlyWhenMoreThanItsOwnAmount)
{
    linesregs().payslipkind = QStringLiteral("Y");
    for (int n = 1; n <= 6; ++n) earnLine(n, 10 + n, 100 * n, n);
    writepayline();
    EXPECT_DOUBLE_EQ(v("P7AMT5"), 500);
    EXPECT_DOUBLE_EQ(v("P7QTY5"), 5);
    EXPECT_EQ(t("P7ADESC5"), QStringLiteral("Allowance 15"));
    EXPECT_DOUBLE_EQ(v("P7AMT6"), 600);
    EXPECT_EQ(t("P7ADESC6"), QStringLiteral("Allowance 16"));

    earnLine(7, 17, 70);
    payemp().zwgsundryallow = 3.8;   // the rounding no line could take
    writepayline();
    EXPECT_DOUBLE_EQ(v("P7AMT6"), 673.8);
    EXPECT_EQ(t("P7ADESC6"), QStringLiteral("Sundry"));
    EXPECT_DOUBLE_EQ(v("P7QTY6"), 6);
}

// The overflow of 5 is added to field 7, giving 12, and the text changes to "Other Dedns". Field 8
// keeps its own amount and description, and the loop leaves out 7 for that reason.
TEST_F(PayslipLines, DeductionLinesPaymentMethodAndAccount)
{
    linesregs().payslipkind = QStringLiteral("M");
    linesregs().dednoverflow = 5;
    writepayline();
    for (int n : {1, 2, 3, 4, 5, 6, 8}) EXPECT_DOUBLE_EQ(v(QStringLiteral("P7DAMT%1").arg(n)), n) << n;
    EXPECT_DOUBLE_EQ(v("P7DAMT7"), 7 + 5);
    EXPECT_EQ(t("P7DDESC7"), QStringLiteral("Other Dedns"));
    EXPECT_EQ(t("P7DDESC8"), QStringLiteral("Deduction 28"));
    EXPECT_EQ(t("P7PAYMETHOD"), QStringLiteral("Transfer"));
    EXPECT_EQ(stored("QVPAYLINE", "P7", "P7BANK").toInt(), 3);
    EXPECT_EQ(stored("QVPAYLINE", "P7", "P7BRANCH").toInt(), 21);
    EXPECT_EQ(t("P7ACNT"), QStringLiteral("4455667788"));
}

// Negative pay of -50 needs field 7 for itself, so the overflow joins field 6 instead: 6 + 5 = 11,
// with the "Other Dedns" text moving along.
TEST_F(PayslipLines, NegativePayTakesLineSevenAndTheOverflowMovesToSix)
{
    linesregs().payslipkind = QStringLiteral("Y");
    linesregs().dednoverflow = 5;
    payemp().m2negall = -50;
    writepayline();
    EXPECT_DOUBLE_EQ(v("P7DAMT7"), -50);
    EXPECT_EQ(t("P7DDESC7"), QStringLiteral("Negative Pay"));
    EXPECT_DOUBLE_EQ(v("P7DAMT6"), 6 + 5);
    EXPECT_EQ(t("P7DDESC6"), QStringLiteral("Other Dedns"));
}

// The analysis kind's row takes this run's payment method and bank, not those a row of an earlier
// run held (the row stands here as an earlier run left it).
TEST_F(PayslipLines, KindNWritesThisRunsPaymentMethodAndBank)
{
    insertRow(QStringLiteral("QVPAYLINE"), {{"P7COMP", QStringLiteral("ABC")}, {"P7NUMBER", QStringLiteral("00001")},
                                            {"P7PAYMETHOD", QStringLiteral("Cash")}, {"P7BANK", 9}});
    linesregs().payslipkind = QStringLiteral("N");
    linesregs().dednoverflow = 5;
    writepayline();
    EXPECT_EQ(t("P7PAYMETHOD"), QStringLiteral("Transfer"));
    EXPECT_EQ(stored("QVPAYLINE", "P7", "P7BANK").toInt(), 3);
    EXPECT_EQ(t("P7ACNT"), QStringLiteral("4455667788"));
    EXPECT_DOUBLE_EQ(v("P7DAMT6"), 6);
    EXPECT_DOUBLE_EQ(v("P7DAMT7"), 7);
    EXPECT_DOUBLE_EQ(v("P7DAMT11"), 5);
    // Still one row: the earlier one was changed and no second one added.
    EXPECT_EQ(rows("QVPAYLINE", "P7"), 1);
}

TEST_F(PayslipLines, TwoColumnFormCarriesEarningsLinesElevenToTwenty)
{
    for (int n = 11; n <= 20; ++n) earnLine(n, n, 10 * n, n);
    writepaylinewide();
    EXPECT_DOUBLE_EQ(v("P7AMT1"), 110);
    EXPECT_DOUBLE_EQ(v("P7QTY5"), 15);
    EXPECT_EQ(t("P7ADESC5"), QStringLiteral("Allowance 15"));
    EXPECT_DOUBLE_EQ(v("P7DAMT1"), 16);     // quantity of line 16
    EXPECT_DOUBLE_EQ(v("P7DAMT6"), 160);    // amount of line 16
    EXPECT_DOUBLE_EQ(v("P7DAMT10"), 200);
    EXPECT_EQ(t("P7DDESC5"), QStringLiteral("Allowance 20"));
}

TEST_F(PayslipLines, PayslipSettingPWritesDeductionLinesElevenToThirteen)
{
    ctx().p7flag68 = QStringLiteral("P");
    // Removes the eight lines from SetUp before the thirteen of this test are entered.
    clearpayslipdednlines();
    for (int n = 1; n <= 13; ++n) dednLine(n, 20 + n, n);
    linesregs().dednoverflow = 4.5;
    writepaydedn();
    EXPECT_DOUBLE_EQ(v("P7AMT1"), 11);
    EXPECT_DOUBLE_EQ(v("P7QTY1"), 31);
    EXPECT_EQ(t("P7ADESC3"), QStringLiteral("Deduction 33"));
    EXPECT_DOUBLE_EQ(v("P7AMT4"), 4.5);
    EXPECT_EQ(t("P7ADESC4"), QStringLiteral("Sundry Dedns"));
}

} // namespace
