// Report captions: currency, tax year, periods and pay dates, pay points and employees, file stamp.
#include "common/captions.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

using qv::ctx;
using qv::vars;

// Every row starts from reset globals, because b30caption takes the letter from the context and
// writes its results to both the context and the shared variables. Letters N, U and Y give no
// caption; U and Y also switch to the dollar mask. The comparison is exact, so the blank at the
// end of the Rand caption counts.
TEST(Captions, CurrencyCaptionAndMask)
{
    struct Case {
        const char* letter;
        const char* caption;
        const char* mask;
    } cases[] = {
        {"N", "", "#,###,###,##0.00"},
        {"E", "All Amounts Printed in Euros", "#,###,###,##0.00"},
        {"R", "All Amounts Printed in Rand ", "#,###,###,##0.00"},
        {"B", "All Amounts Printed in Pula", "#,###,###,##0.00"},
        {"P", "All Amounts Printed in Pounds Sterling", "#,###,###,##0.00"},
        {"U", "", "$#,##0.00"},
        {"Y", "", "$#,##0.00"},
    };
    for (const auto& c : cases) {
        qv::resetContext();
        qv::resetSharedVars();
        // The stale text shows that a letter without a caption clears the field and does not
        // merely leave it alone.
        ctx().currcaption = QStringLiteral("old");
        ctx().currletter = c.letter;
        qv::b30caption();
        EXPECT_EQ(ctx().currcaption, c.caption) << c.letter;
        EXPECT_EQ(vars().printmask, c.mask) << c.letter;
    }
}

// The stamp is a blank followed by day, month and two-digit year. callmode C takes it from
// c2paydate, so 31/01/2025 gives " 310125"; P takes it from periodpayday at toperiod, where
// "5-Mar-25" gives " 050325" with the day padded. Without a date, only the blank is left.
TEST(Captions, FileDateStamp)
{
    qv::resetContext();
    qv::resetSharedVars();
    ctx().c2paydate = QStringLiteral("31/01/2025");
    ctx().callmode = QStringLiteral("C");
    qv::h44filedate();
    EXPECT_EQ(vars().filedate, " 310125");
    ctx().callmode = QStringLiteral("P");
    ctx().toperiod = 3;
    ctx().periodpayday[3] = QStringLiteral("5-Mar-25");
    qv::h44filedate();
    EXPECT_EQ(vars().filedate, " 050325");
    // c2paydate still holds 31/01/2025 here, so the lone blank shows that mode P does not fall
    // back on it.
    ctx().periodpayday[3].clear();
    qv::h44filedate();
    EXPECT_EQ(vars().filedate, " ");
    ctx().toperiod = 500;   // outside the table: no pay day
    qv::h44filedate();
    EXPECT_EQ(vars().filedate, " ");
    ctx().callmode = QStringLiteral("C");
    ctx().c2paydate.clear();
    qv::h44filedate();
    EXPECT_EQ(vars().filedate, " ");
}

// Company ABC has pay days for periods 1 to 6 of 2025, and XYZ alone has period 7. The caption
// routines look these up by the company and year in the context, so SetUp fills both after the
// reset.
class PeriodCaptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        qv::resetContext();
        qv::resetSharedVars();
        ctx().c2comp = QStringLiteral("ABC");
        ctx().viewyear = 2025;
        auto& db = company.db();
        const char* days[] = {"31/01/2025", "28/02/2025", "28/03/2025", "25/04/2025", "30/05/2025", "27/06/2025"};
        // Periods count from 1 and the array from 0: period 3 gets days[2], 28/03/2025.
        for (int p = 1; p <= 6; ++p)
            db.exec(QStringLiteral("INSERT INTO QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY) VALUES ('ABC', 2025, ?, ?)"), {p, QString(days[p - 1])});
        db.exec(QStringLiteral("INSERT INTO QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY) VALUES ('XYZ', 2025, 7, '25/07/2025')"));
    }
    qvtest::TempCompany company;
};

// Equal from and to periods give the single form, and only frompaydate is filled. A one-digit
// period has two blanks before it here, but one blank in the range form.
TEST_F(PeriodCaptions, OnePeriod)
{
    ctx().fromperiod = 3;
    ctx().toperiod = 3;
    qv::b40periodcaption(company.dm());
    EXPECT_EQ(vars().yearcaption, "Tax Year 2025");
    EXPECT_EQ(vars().periodcaption, "Pay Period  3");
    EXPECT_EQ(vars().datecaption, "Pay Date 28/03/2025");
    EXPECT_EQ(vars().frompaydate, "28/03/2025");
    EXPECT_EQ(vars().topaydate, "");
    EXPECT_EQ(ctx().foundflag, "Y");

    // With usepaidfrom on, the prepared text replaces the "Pay Date" caption exactly as it stands.
    vars().usepaidfrom = QStringLiteral("Y");
    vars().paidfromcaption = QStringLiteral("Paid From 28/3/25-29/3 /25");
    qv::b40periodcaption(company.dm());
    EXPECT_EQ(vars().datecaption, "Paid From 28/3/25-29/3 /25");
}

TEST_F(PeriodCaptions, ARange)
{
    ctx().fromperiod = 1;
    ctx().toperiod = 6;
    qv::b40periodcaption(company.dm());
    EXPECT_EQ(vars().periodcaption, "Pay Period 1 to Pay Period 6");
    EXPECT_EQ(vars().datecaption, "From 31/01/2025 to 27/06/2025");

    ctx().toperiod = 7;   // another company's period is not ours
    qv::b40periodcaption(company.dm());
    EXPECT_EQ(vars().datecaption, "From 31/01/2025 to ");
}

// Only mode P raises period 0 to 1, and it writes the 1 back into the context. foundflag is N
// afterwards although frompaydate was filled, so it does not tell whether the start date exists.
TEST_F(PeriodCaptions, PeriodZeroOfARangeStartsAtPeriodOne)
{
    ctx().fromperiod = 0;
    ctx().toperiod = 2;
    ctx().callmode = QStringLiteral("P");
    qv::b40periodcaption(company.dm());
    EXPECT_EQ(ctx().fromperiod, 1);
    EXPECT_EQ(vars().frompaydate, "31/01/2025");
    EXPECT_EQ(ctx().foundflag, "N");
    EXPECT_EQ(vars().periodcaption, "Pay Period 1 to Pay Period 2");

    // The call above changed fromperiod to 1, so it must be zeroed again. Mode C keeps the 0,
    // which has no pay day, hence the two blanks in "From  to".
    ctx().fromperiod = 0;
    ctx().callmode = QStringLiteral("C");
    qv::b40periodcaption(company.dm());
    EXPECT_EQ(ctx().fromperiod, 0);
    EXPECT_EQ(vars().frompaydate, "");
    EXPECT_EQ(vars().datecaption, "From  to 28/02/2025");
}

TEST_F(PeriodCaptions, ThisPeriodAndPayPointCaptions)
{
    ctx().c2period = 2;
    qv::b41thisperiod(company.dm());
    EXPECT_EQ(ctx().fromperiod, 2);
    EXPECT_EQ(ctx().toperiod, 2);
    EXPECT_EQ(vars().datecaption, "Pay Date 28/02/2025");

    // Different pay points give a pay point range and no employee caption. Equal ones give a
    // single pay point, ignoring lastpptshortname, and the employee range with its numbers still
    // padded to five characters.
    ctx().fromppt = QStringLiteral("001");
    ctx().toppt = QStringLiteral("003");
    vars().pptshortname = QStringLiteral("Head Office");
    vars().lastpptshortname = QStringLiteral("Farm");
    vars().firstemp = QStringLiteral("    1");
    vars().lastemp = QStringLiteral("   99");
    qv::b42printcaptions(company.dm());
    EXPECT_EQ(vars().pptcaption, "From Pay Point 001 Head Office to 003 Farm");
    EXPECT_EQ(vars().empcaption, "");
    ctx().toppt = QStringLiteral("001");
    qv::b42printcaptions(company.dm());
    EXPECT_EQ(vars().pptcaption, "Pay Point 001 Head Office");
    EXPECT_EQ(vars().empcaption, "From Employee     1 to Employee    99");
}

} // namespace
