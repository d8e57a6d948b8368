// The rules of the financial details: box texts to stored codes, amounts, master-employee checks.
#include "employees/financialdetails.h"

#include <gtest/gtest.h>

namespace {

// "B" is stored as "A" when both numbers are zero; a 1 in the last or a 5 in the middle keeps it
// "B". "C" and "D" go through unchanged even with both at zero.
TEST(FinancialRules, TaxIndicatorStored)
{
    EXPECT_EQ(qv::storedTaxIndicator("B", 0, 0), QStringLiteral("A"));
    EXPECT_EQ(qv::storedTaxIndicator("B", 0, 1), QStringLiteral("B"));
    EXPECT_EQ(qv::storedTaxIndicator("B", 5, 0), QStringLiteral("B"));
    EXPECT_EQ(qv::storedTaxIndicator("C", 0, 0), QStringLiteral("C"));
    EXPECT_EQ(qv::storedTaxIndicator("D", 0, 0), QStringLiteral("D"));
}

TEST(FinancialRules, AmountTexts)
{
    // One row covers both directions: the text is read into value, and the value is formatted back
    // into shown. An empty text is accepted as 0 but also sets the empty flag, so a caller can
    // tell it from a typed zero.
    struct Case {
        const char* text;
        bool ok;
        double value;
        bool empty;
        const char* shown;
    } cases[] = {{"1,234,567.5", true, 1234567.5, false, "1,234,567.50"},
                 {"", true, 0, true, "0.00"},
                 {" 12 ", true, 12, false, "12.00"},
                 {"-1,000", true, -1000, false, "-1,000.00"},
                 {"12a", false, 0, false, ""},
                 {"1.2.3", false, 0, false, ""}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        double v = 0;
        bool empty = false;
        EXPECT_EQ(qv::readAmountText(QString::fromLatin1(k.text), v, empty), k.ok);
        // In the refused rows value, empty and shown are fillers, so nothing after the result is
        // compared.
        if (!k.ok)
            continue;
        EXPECT_DOUBLE_EQ(v, k.value);
        EXPECT_EQ(empty, k.empty);
        EXPECT_EQ(qv::formatOverrideAmount(v), QString::fromLatin1(k.shown));
    }
}

TEST(FinancialRules, PensionPercentAndSwitches)
{
    // 55 and -1 are refused while both 0 and 50 pass, so zero counts as a valid percentage.
    EXPECT_FALSE(qv::pensionPercentAllowed(55));
    EXPECT_TRUE(qv::pensionPercentAllowed(50));
    EXPECT_TRUE(qv::pensionPercentAllowed(0));
    EXPECT_FALSE(qv::pensionPercentAllowed(-1));
    // The first switch governs the other two: off gives "N" even with both on. With it on, both
    // give "Y", the second alone "1", the third alone "2", and neither falls back to "N".
    EXPECT_EQ(qv::autopenCode(false, true, true), QStringLiteral("N"));
    EXPECT_EQ(qv::autopenCode(true, true, true), QStringLiteral("Y"));
    EXPECT_EQ(qv::autopenCode(true, true, false), QStringLiteral("1"));
    EXPECT_EQ(qv::autopenCode(true, false, true), QStringLiteral("2"));
    EXPECT_EQ(qv::autopenCode(true, false, false), QStringLiteral("N"));
    // Code to text and back must return the same code, so the two tables have to be changed
    // together.
    for (const char* code : {"E", "Y", "N"})
        EXPECT_EQ(qv::earlyStatusCode(qv::earlyStatusText(QString::fromLatin1(code))), QString::fromLatin1(code));
    EXPECT_EQ(qv::earlyStatusCode("anything"), QStringLiteral("N"));
}

TEST(FinancialRules, PayMethodsAndCaptions)
{
    EXPECT_EQ(qv::nextMainPayMethod("Cheque"), QStringLiteral("Cash"));
    EXPECT_EQ(qv::nextMainPayMethod("Cash"), QStringLiteral("Transfer"));
    EXPECT_EQ(qv::nextUsdPayMethod("MyCash"), QStringLiteral("Cash"));
    // The cell phone caption needs method "E" together with the flag "Y"; "T" with the same flag
    // keeps the plain account caption.
    EXPECT_EQ(qv::accountCaption("E", "Y"), QStringLiteral("Cell Phone Number"));
    EXPECT_EQ(qv::accountCaption("Z", "N"), QStringLiteral("Account Number"));
    EXPECT_EQ(qv::accountCaption("T", "Y"), QStringLiteral("Account Number"));
    EXPECT_EQ(qv::accountCaption("B", "Y"), QStringLiteral("Bank Account Number"));
}

TEST(FinancialRules, MasterEmployeeChecksInOrder)
{
    // The baseline passes, so a refusal further down comes from the one field its case spoils.
    qv::MasterEmployee ok;
    ok.found = true;
    ok.pmethod = "B";
    ok.acnt = "123";
    ok.cell = "0771";
    EXPECT_EQ(qv::masterEmployeeFailure(ok, "B", "N"), QString());
    struct Case {
        // Lambdas without captures convert to plain function pointers, which lets the table hold
        // the change as well as the expected text. The cash case passes "C" as the wanted method
        // too, otherwise the different-method refusal would apply.
        void (*spoil)(qv::MasterEmployee&);
        const char* pm;
        const char* flag100;
        const char* failure;
    } cases[] = {
        {[](qv::MasterEmployee& m) { m.found = false; }, "B", "N", "Invalid Employee"},
        {[](qv::MasterEmployee& m) { m.masterman = "    7"; }, "B", "N", "has his Net Pay paid to someone else."},
        {[](qv::MasterEmployee& m) { m.absent = "Y"; }, "B", "N", " - Master Employee is Absent."},
        {[](qv::MasterEmployee& m) { m.pmethod = "E"; }, "B", "N", "has a different Payment Method"},
        {[](qv::MasterEmployee& m) { m.pmethod = "C"; }, "C", "N", "Recipient cannot be Cash"},
        {[](qv::MasterEmployee& m) { m.cell.clear(); }, "B", "Y", "has no Cell Phone No."},
        {[](qv::MasterEmployee& m) { m.acnt.clear(); }, "B", "N", "has no Account No."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.failure);
        // Work on a fresh copy, or the damage of one case would carry over into the next.
        qv::MasterEmployee m = ok;
        k.spoil(m);
        EXPECT_EQ(qv::masterEmployeeFailure(m, QString::fromLatin1(k.pm), QString::fromLatin1(k.flag100)),
                  QString::fromLatin1(k.failure));
    }
}

TEST(FinancialRules, NonEmployeeRecipientChecks)
{
    // With the same empty first argument, method "E" asks for a cell phone number and "B" for an
    // account number. A missing name is reported through the box to return to, and the missing ID
    // is refused for "Z" but accepted for "B".
    EXPECT_EQ(qv::nonEmployeeRefusal("", "Chari", "", "E", "Y").message,
              QStringLiteral("Please enter an Cell phone Number for Payee"));
    EXPECT_EQ(qv::nonEmployeeRefusal("", "Chari", "", "B", "Y").message,
              QStringLiteral("Please enter an Account Number for Payee"));
    EXPECT_EQ(qv::nonEmployeeRefusal("1", "", "", "B", "N").box, QStringLiteral("edtmastername"));
    EXPECT_EQ(qv::nonEmployeeRefusal("1", "Chari", "", "Z", "N").message, QStringLiteral("Please enter a Payee ID No"));
    EXPECT_TRUE(qv::nonEmployeeRefusal("1", "Chari", "", "B", "N").message.isEmpty());
}

} // namespace
