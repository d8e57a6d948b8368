// The payment and payslip steps: line descriptions, payment-method texts, the rounding line, and
// a second working of one employee that starts from clean payslip rows.
#include "payroll/records/payslipfields.h"

#include "payroll/paygen/paysteps.h"
#include "paysliptest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Runs the steps that prepare a payslip from the employee's pay. makelinedescriptions() gives the
// earnings lines their printed text, makepayment() settles the payment-method texts and clears the
// rows of an earlier working, and makepayslip() places the rounding amount. The steps pass their
// results on through the employee, the context and the line registers, so the tests check those as
// well as the stored rows.
class PayslipFields : public paytest::PayslipTest {};

// Codes 101 and 102 get fixed texts whatever their own description says. For the others the type,
// the quantity and p7flag55 decide between the short name and a description cut to 16 or 20
// characters.
TEST_F(PayslipFields, LineDescriptions)
{
    Context& c = ctx();
    c.allowtypes[40] = QStringLiteral("B");
    c.allowshort[40] = QStringLiteral("Car");
    c.allowdesc[40] = QStringLiteral("Motor Vehicle Benefit");
    c.allowdesc[41] = QStringLiteral("Overtime at one and a half rate");   // 31 characters
    c.allowdesc[101] = QStringLiteral("Rounding up");
    c.allowdesc[102] = QStringLiteral("Rounding down");
    c.allowtypes[42] = QStringLiteral("N");
    c.allowdesc[42] = QStringLiteral("Non-taxable travel allowance paid");
    earnLine(1, 101, 3);
    earnLine(2, 102, -2);
    earnLine(3, 40, 500, 0, 0, 0, QStringLiteral("B"));
    earnLine(4, 41, 600, 10);                 // taxable with a quantity: first 16 characters
    earnLine(5, 41, 700, 0);                  // no quantity: the long description, cut to 20
    earnLine(6, 42, 80, 4, 0, 0, QStringLiteral("N"));                 // neither "T" nor "C": the long description
    struct Case {
        QString flag55;
        QString ben;
    };
    for (const Case& k : {Case{QStringLiteral("Y"), QStringLiteral("Car-Ben")}, Case{QStringLiteral("N"), QStringLiteral("Motor Vehicle Benefi")}}) {
        c.p7flag55 = k.flag55;
        makelinedescriptions();
        const PayEmployee& e = payemp();
        EXPECT_EQ(e.printdesc[1], QStringLiteral("Round Up"));
        EXPECT_EQ(e.printdesc[2], QStringLiteral("Round Down"));
        EXPECT_EQ(e.printdesc[3], k.ben);
        // The cut is made by length and not at a word, so the 16th character, a space, stays in
        // the text.
        EXPECT_EQ(e.printdesc[4], QStringLiteral("Overtime at one "));
        EXPECT_EQ(e.printdesc[5], QStringLiteral("Overtime at one and "));
        EXPECT_EQ(e.printdesc[6], QStringLiteral("Non-taxable travel a"));
    }
}

// The ZWG text follows m1pmethod and the US$ text m1nstpmethod. Kind "B" makes the same call write
// the allowance row, so both texts are also checked there, and the stored method itself has to
// stay "C".
TEST_F(PayslipFields, PaymentMethodTextsOfBothCurrencies)
{
    bothCurrencies();
    Context& c = ctx();
    c.m1pmethod = QStringLiteral("C");
    c.m1nstpmethod = QStringLiteral("Z");
    linesregs().payslipkind = QStringLiteral("B");
    makepayment();
    EXPECT_EQ(payemp().zwgpaytext, QStringLiteral("Cash"));
    EXPECT_EQ(payemp().usdpaytext, QStringLiteral("ZB Bank"));
    EXPECT_EQ(c.m1pmethod, QStringLiteral("C"));
    EXPECT_EQ(c.q1flag33, QStringLiteral("Y"));
    EXPECT_EQ(storedText("QVPAYALLOW", "P3", "P3PAYMETHOD"), QStringLiteral("Cash"));
    EXPECT_EQ(storedText("QVPAYALLOW", "P3", "P3USDPMETHOD"), QStringLiteral("ZB Bank"));
}

TEST_F(PayslipFields, UsdMethodOnlyForTransferOrZbInTwoCurrencies)
{
    Context& c = ctx();
    c.m1pmethod = QStringLiteral("B");
    c.m1nstpmethod = QStringLiteral("B");
    // An account is needed for "Transfer" to appear; without one the text would be "Cash", as the
    // next test shows.
    c.m1acnt = QStringLiteral("4455667788");
    makepayment();   // paid in ZWG only
    EXPECT_EQ(payemp().zwgpaytext, QStringLiteral("Transfer"));
    EXPECT_TRUE(payemp().usdpaytext.isEmpty());
    EXPECT_EQ(rows("QVPAYALLOW", "P3"), 0);   // payslip kind other than "T", "B", "M"
}

// The net of an employee without an account is paid in cash (the settlement falls back to it), so
// his payslip says "Cash", and his stored method is left for the settlement to change.
TEST_F(PayslipFields, TransferWithoutAnAccountIsPaidByCash)
{
    Context& c = ctx();
    c.m1pmethod = QStringLiteral("B");
    c.m1acnt.clear();
    // Both account fields are emptied, so neither can supply an account.
    c.m1acno.clear();
    makepayment();
    EXPECT_EQ(payemp().zwgpaytext, QStringLiteral("Cash"));
    EXPECT_EQ(c.m1pmethod, QStringLiteral("B"));
}

TEST_F(PayslipFields, RoundingTakesTheFirstFreeLineOrTheSundryAmount)
{
    PayEmployee& e = payemp();
    e.anyearn = QStringLiteral("Y");
    e.roundallow = 3.8;
    earnLine(1, 11, 100);
    earnLine(2, 12, 100);
    makepayslip();
    EXPECT_DOUBLE_EQ(e.earnlines[3].amount, 3.8);
    EXPECT_EQ(e.earnlines[3].shortdesc, QStringLiteral("Round Allow"));
    EXPECT_DOUBLE_EQ(e.zwgsundryallow, 0);

    for (int n = 1; n <= 6; ++n) earnLine(n, 10 + n, 10);
    makepayslip();
    EXPECT_DOUBLE_EQ(e.zwgsundryallow, 3.8);   // not lost
    for (int n = 1; n <= 6; ++n) EXPECT_DOUBLE_EQ(e.earnlines[size_t(n)].amount, 10);
}

// A salary is pay: an employee without earnings lines whose net was rounded gets the line too.
TEST_F(PayslipFields, RoundingLineOfASalaryWithoutEarningsLines)
{
    PayEmployee& e = payemp();
    // anyearn is "N" on purpose: the gross pay has to be enough for the rounding line.
    e.anyearn = QStringLiteral("N");
    e.p2gross = 10000.25;
    e.roundallow = 0.25;
    makepayslip();
    EXPECT_DOUBLE_EQ(e.earnlines[1].amount, 0.25);
    EXPECT_EQ(e.earnlines[1].shortdesc, QStringLiteral("Round Allow"));
}

// Two separate reasons to leave the rounding out: first there is neither an earnings mark nor
// gross pay, then there is an earnings mark but c2f6 says a separate run. In the second case the
// amount must not land in the sundry amount either.
TEST_F(PayslipFields, NoRoundingLineInASeparateAllowanceRunOrWithoutPay)
{
    PayEmployee& e = payemp();
    e.roundallow = 3.8;
    e.anyearn = QStringLiteral("N");
    makepayslip();
    EXPECT_DOUBLE_EQ(e.earnlines[1].amount, 0);
    e.anyearn = QStringLiteral("Y");
    ctx().c2f6 = QStringLiteral("Y");
    makepayslip();
    EXPECT_DOUBLE_EQ(e.earnlines[1].amount, 0);
    EXPECT_DOUBLE_EQ(e.zwgsundryallow, 0);
}

// Each table gets four rows, two employees in two companies, so a delete that misses either part
// of the key would take a row that is counted below. The 99 in field 5 marks a row as belonging to
// the earlier working.
TEST_F(PayslipFields, WorkingOneEmployeeAgainClearsHisPayslipRowsOnly)
{
    addEmployee(QStringLiteral("00001"));
    addEmployee(QStringLiteral("00002"));
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
        for (const QString& number : {QStringLiteral("00001"), QStringLiteral("00002")}) {
            insertRow(QStringLiteral("QVPAYALLOW"), {{"P3COMP", comp}, {"P3NUMBER", number}, {"P3AMT5", 99}});
            insertRow(QStringLiteral("QVPAYDEDN"), {{"P4COMP", comp}, {"P4NUMBER", number}, {"P4AMT5", 99}});
            insertRow(QStringLiteral("QVPAYLINE"), {{"P7COMP", comp}, {"P7NUMBER", number}, {"P7AMT5", 99}});
            insertRow(QStringLiteral("QVTMASTER"), {{"T6COMP", comp}, {"T6PPT", QStringLiteral("  7")}, {"T6NUMBER", number}});
        }
    paygen().fullrun = false;
    linesregs().payslipkind = QStringLiteral("B");
    earnLine(1, 11, 40);
    makepayment();
    // The allowance row exists again because kind "B" writes one; the zero in field 5 shows that
    // it does not carry on the old 99.
    EXPECT_DOUBLE_EQ(stored("QVPAYALLOW", "P3", "P3AMT5").toDouble(), 0);
    EXPECT_DOUBLE_EQ(stored("QVPAYALLOW", "P3", "P3AMT1").toDouble(), 40);
    EXPECT_EQ(rows("QVPAYDEDN", "P4"), 0);
    EXPECT_EQ(rows("QVPAYLINE", "P7"), 0);
    EXPECT_EQ(rows("QVTMASTER", "T6"), 0);
    EXPECT_EQ(rows("QVPAYDEDN", "P4", QStringLiteral("00002")), 1);
    EXPECT_EQ(rows("QVTMASTER", "T6", QStringLiteral("00002")), 1);
    EXPECT_EQ(rows("QVPAYDEDN", "P4", QStringLiteral("00001"), QStringLiteral("XYZ")), 1);
    EXPECT_EQ(rows("QVTMASTER", "T6", QStringLiteral("00001"), QStringLiteral("XYZ")), 1);
}

// Installs both functions under their step names and then calls them through paystep, the way a
// run reaches them, instead of directly.
TEST_F(PayslipFields, InstalledAsTheRunsPaymentAndPayslipSteps)
{
    installPayStep(QStringLiteral("makepayment"), makepayment);
    installPayStep(QStringLiteral("makepayslip"), makepayslip);
    bothCurrencies();
    addEmployee(QStringLiteral("00001"));
    insertRow(QStringLiteral("QVPPT"), {{"P1COMP", QStringLiteral("ABC")}, {"P1PPT", ctx().m1ppt}});
    linesregs().payslipkind = QStringLiteral("Y");
    ctx().p7flag68 = QStringLiteral("Y");
    earnLine(1, 11, 250, 0, 250);
    payemp().zwgpayeamt = 20;
    ctx().m1acnt = QStringLiteral("4455667788");
    // Payment has to come before the payslip: it sets the text stored in P7PAYMETHOD, and in the
    // working of one employee it clears payslip rows, so rows written earlier would be lost.
    paystep::makepayment();
    paystep::makepayslip();
    EXPECT_EQ(rows("QVPAYALLOW", "P3"), 0);                 // kind "Y" has no allowance record
    EXPECT_DOUBLE_EQ(stored("QVPAYLINE", "P7", "P7AMT1").toDouble(), 250);
    // The PAYE of 20 was put on the employee and not on a deduction line, so the steps themselves
    // must have built that line.
    EXPECT_DOUBLE_EQ(stored("QVPAYLINE", "P7", "P7DAMT1").toDouble(), 20);
    EXPECT_EQ(storedText("QVPAYLINE", "P7", "P7PAYMETHOD"), QStringLiteral("Transfer"));
    EXPECT_EQ(rows("QVTMASTER", "T6"), 1);                  // paid in both currencies: on the payslip list
}

} // namespace
