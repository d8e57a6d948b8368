// Company totals, release stamps and codes in use: the rules, without a database.
#include "common/codesinuse.h"
#include "common/cototals.h"
#include "common/release.h"

#include <gtest/gtest.h>

namespace {

using namespace qv;

TEST(TotalsRules, ZigUsedAndLocalName)
{
    // From the year 2025 the answer is Y even against a stored N; for 2024 the stored flag decides
    // and an empty one counts as N.
    EXPECT_EQ(zigUsedOf(2025, QString()), QStringLiteral("Y"));
    EXPECT_EQ(zigUsedOf(2025, QStringLiteral("N")), QStringLiteral("Y"));
    EXPECT_EQ(zigUsedOf(2024, QString()), QStringLiteral("N"));
    EXPECT_EQ(zigUsedOf(2024, QStringLiteral("Y")), QStringLiteral("Y"));
    EXPECT_EQ(localNameOf(2025, QStringLiteral("Y")), QStringLiteral("ZWG"));
    EXPECT_EQ(localNameOf(2024, QStringLiteral("Y")), QStringLiteral("ZWG"));
    EXPECT_EQ(localNameOf(2024, QStringLiteral("N")), QStringLiteral("ZWL"));
}

TEST(TotalsRules, DualPayslips)
{
    DualPayslipInput in;
    in.p7flag68 = QStringLiteral("S");
    in.p7flag122 = QStringLiteral("E");
    in.rtnosalary = 2;   // some employees have no local salary
    in.nstnoamt = 3;     // some have no US$ amount
    DualPayslips d = dualPayslipsOf(in);
    EXPECT_EQ(d.dualpayslips, QStringLiteral("Y"));
    EXPECT_EQ(d.rtgap, QStringLiteral("Y"));
    EXPECT_EQ(d.nstgap, QStringLiteral("Y"));

    // Only p7flag122 changes, so the gap that stays, rtgap, does not hang on it, while
    // dualpayslips and nstgap do.
    in.p7flag122 = QStringLiteral("C");
    d = dualPayslipsOf(in);
    EXPECT_EQ(d.dualpayslips, QStringLiteral("N"));
    EXPECT_EQ(d.rtgap, QStringLiteral("Y"));
    EXPECT_EQ(d.nstgap, QStringLiteral("N"));

    // The two-payslip layout decides by the payslip counts alone.
    DualPayslipInput t;
    t.p7flag68 = QStringLiteral("T");
    t.c7nprint = 4;
    t.c7bprint = 1;
    t.rtnosalary = 5;
    d = dualPayslipsOf(t);
    EXPECT_EQ(d.dualpayslips, QStringLiteral("Y"));
    EXPECT_EQ(d.rtgap, QStringLiteral("N"));
    // A zero in c7bprint is enough to turn the answer to N, although c7nprint is still 4.
    t.c7bprint = 0;
    EXPECT_EQ(dualPayslipsOf(t).dualpayslips, QStringLiteral("N"));
}

TEST(TotalsRules, CarriedForwardByUsageLetter)
{
    CarriedForward cf;
    PeriodFigures f;
    f.gross = 1000;
    f.net = 800;
    f.rtgross = 300;
    f.rtnet = 250;
    f.nstgross = 70;
    f.nstnet = 55;
    // N adds the gross to the local side and A to the US$ side, 1000 each. E then adds 300 local
    // and 70 US$, giving 1300 and 1070. The totals take the full gross in all three calls, hence
    // 3000 and not 2370.
    addToCarriedForward(cf, QStringLiteral("N"), f);
    addToCarriedForward(cf, QStringLiteral("A"), f);
    addToCarriedForward(cf, QStringLiteral("E"), f);   // split figures, not the gross
    EXPECT_DOUBLE_EQ(cf.localGross, 1300);
    EXPECT_DOUBLE_EQ(cf.localNet, 1050);
    EXPECT_DOUBLE_EQ(cf.usdGross, 1070);
    EXPECT_DOUBLE_EQ(cf.usdNet, 855);
    EXPECT_DOUBLE_EQ(cf.totalGross, 3000);
    EXPECT_DOUBLE_EQ(cf.totalNet, 2400);
}

TEST(ReleaseRules, NewPayeRuleOf2025Stamps)
{
    struct Case { const char* stamp; bool expected; };
    const Case cases[] = {
        {"7.9.9.14 ", false}, {"7.9.9.14", false}, {"7.9.9.13", false}, {"7.9.9.19", false},
        {"7.9.9.1 ", true}, {"7.9.9.1", true}, {"7.9.9.10", true}, {"7.9.9.12", true}, {"7.9.9.2", true},
        {"7.9.9.9", true}, {"7.9.5.3", true}, {"7.9.1", true}, {"7.9.8.4", true},
        {"7.9.0.1", false}, {"7.8.9.1", false}, {"8.9.5.1", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isNewPayeRule(QString::fromLatin1(c.stamp)), c.expected) << "'" << c.stamp << "'";
}

TEST(ReleaseRules, OldReleasesAndReleaseNumbers)
{
    EXPECT_TRUE(isOldRelease(QStringLiteral("7.9.1.1")));
    EXPECT_TRUE(isOldRelease(QStringLiteral("7.9.1.2")));
    EXPECT_FALSE(isOldRelease(QStringLiteral("7.9.1.3")));
    EXPECT_FALSE(isOldRelease(QStringLiteral("7.9.2.1")));
    EXPECT_FALSE(isOldRelease(QString()));
    // The text is kept up to and including the fourth dot; a stamp with fewer dots comes back
    // whole.
    EXPECT_EQ(releaseOf(QStringLiteral("7.9.9.14.2201")), QStringLiteral("7.9.9.14."));
    EXPECT_EQ(releaseOf(QStringLiteral("7.9.5")), QStringLiteral("7.9.5"));
}

TEST(CodesRules, ListedCodes)
{
    EXPECT_FALSE(isListedAllowanceCode(110));
    EXPECT_TRUE(isListedAllowanceCode(250));
    EXPECT_TRUE(isListedDeductionCode(115));
    EXPECT_FALSE(isListedDeductionCode(95));
    // The codes sit on both sides of the edges, such as 95 in and 96 out, 120 out and 121 in, 407
    // in and 408 out.
    for (int c : {1, 91, 93, 94, 95, 100, 121, 180, 221, 407})
        EXPECT_TRUE(isListedAllowanceCode(c)) << c;
    for (int c : {92, 96, 99, 101, 120, 181, 220, 408})
        EXPECT_FALSE(isListedAllowanceCode(c)) << c;
    for (int c : {1, 86, 89, 98, 100, 111, 120, 141, 180})
        EXPECT_TRUE(isListedDeductionCode(c)) << c;
    for (int c : {87, 88, 90, 99, 110, 121, 140, 181})
        EXPECT_FALSE(isListedDeductionCode(c)) << c;
}

TEST(CodesRules, ACodeIsListedOnceAndTheListHasRoomFor420)
{
    // Codes are stored from index 1, so count is also the index of the last one, and 420 codes
    // need 421 slots.
    std::array<int, 421> list{};
    int count = 0;
    EXPECT_TRUE(addCodeOnce(list, count, 12));
    EXPECT_TRUE(addCodeOnce(list, count, 5));
    EXPECT_FALSE(addCodeOnce(list, count, 12));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(list[1], 12);
    EXPECT_EQ(list[2], 5);
    // Starting at 1000 avoids the two codes already listed. The loop ends only when count reaches
    // 420, so it relies on each new code raising count.
    for (int c = 1000; count < 420; ++c)
        addCodeOnce(list, count, c);
    // The loop stopped at 1417, so 9999 is a new code and is refused only because the list is
    // full.
    EXPECT_FALSE(addCodeOnce(list, count, 9999));
    EXPECT_EQ(count, 420);
}

} // namespace
