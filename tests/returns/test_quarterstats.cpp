// The quarterly employment statistics: the conversion of a transaction row row by row as the
// combine / currency / period-mode table gives it, quarters by pay-date month, employment types and
// the benefits of the allowance rows. The runs over a history the pay run made (the five work rows,
// an employee counted once, another quarter or pay point left out, a missing personal record made
// permanent, a second company untouched, a failed run keeping nothing) are in the app tests
// (app_payrunquarterstats).
#include "returns/stats/quarterstats.h"

#include <gtest/gtest.h>

namespace {

using namespace qv::stats;

QuarterTran sample()
{
    QuarterTran t;
    t.gross = 1000;
    t.rtgross = 2000;
    t.nstgross = 300;
    t.pensionc = 50;
    t.penuc = 7;
    t.medaidc = 40;
    t.nstmedaidc = 3;
    t.nssac = 30;
    t.usdnssac = 2;
    t.pension2c = 20;
    return t;
}

TEST(QuarterStats, ConversionTableRowByRow)
{
    const struct {
        bool combine, usd;
        const char* mode;
        double wages, p1, p2, p3, p4;
    } cases[] = {
        {false, true, "N", 0, 0, 0, 0, 0},           {false, true, "A", 1000, 57, 43, 30, 20},
        {false, true, "E", 300, 7, 3, 2, 0},         {false, false, "A", 0, 0, 0, 0, 0},
        {false, false, "N", 1000, 50, 40, 30, 20},   {false, false, "E", 2000, 50, 40, 30, 20},
        {true, true, "A", 1000, 57, 43, 30, 20},     {true, true, "E", 200 + 300, 5 + 7, 4 + 3, 3 + 2, 2},
        {true, false, "A", 10000, 770, 430, 300, 0}, {true, false, "N", 1000, 50, 40, 30, 20},
        {true, false, "C", 3000 + 2000, 70 + 50, 30 + 40, 20 + 30, 20},
        // A ZWG-only period in combined US$ statistics: its amounts divided by its rate.
        {true, true, "N", 100, 5, 4, 3, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.combine ? "Combine " : "Separate ") + (k.usd ? "US$ " : "ZWG ") + k.mode);
        const QuarterWages w = convertWages(sample(), k.combine, k.usd, QString::fromLatin1(k.mode), 10);
        EXPECT_DOUBLE_EQ(double(w.wages), k.wages);
        EXPECT_DOUBLE_EQ(double(w.pension), k.p1);
        EXPECT_DOUBLE_EQ(double(w.medicalAid), k.p2);
        EXPECT_DOUBLE_EQ(double(w.nssa), k.p3);
        EXPECT_DOUBLE_EQ(double(w.pension2), k.p4);
        EXPECT_DOUBLE_EQ(double(w.contributions()), k.p1 + k.p2 + k.p3 + k.p4);
    }
    // Conversions come to cents.
    QuarterTran t;
    t.rtgross = 100;
    EXPECT_DOUBLE_EQ(double(convertWages(t, true, true, "E", 3).wages), 33.33);
}

TEST(QuarterStats, QuartersByPayDateMonthAndTypes)
{
    const struct {
        const char* date;
        int quarter;
    } dates[] = {{"31/01/2025", 1}, {"31/03/2025", 1}, {"01/04/2025", 2}, {"30/06/2025", 2}, {"1/7/2025", 3},
                 {"30/09/2025", 3}, {"31/10/2025", 4}, {"24/12/2025", 4}, {"", 0},           {"31/13/2025", 0}};
    for (const auto& d : dates) EXPECT_EQ(quarterOf(QString::fromLatin1(d.date)), d.quarter) << d.date;
    const struct {
        const char* type;
        int row;
    } types[] = {{"D", 0}, {"P", 1}, {"", 1}, {"F", 1}, {"N", 1}, {"T", 2}, {"C", 3}, {"R", 4}, {"S", -1}, {"X", -1}};
    for (const auto& t : types) EXPECT_EQ(quarterRowOf(QString::fromLatin1(t.type)), t.row) << t.type;
}

TEST(QuarterStats, BenefitsOfTheAllowanceRows)
{
    auto al = [](int code, const char* type, const char* usd, const char* ben, double amount) {
        QuarterAllowance a;
        a.code = code;
        a.type = type;
        a.usdFlag = usd;
        a.benefitType = ben;
        a.amount = amount;
        return a;
    };
    // Housing in ZWG, a US$ benefit, a code above 220 (a US$ amount in ZWG statistics), a type
    // other than "B".
    const std::vector<QuarterAllowance> rows{al(5, "B", "N", "H", 100), al(6, "B", "Y", "", 10), al(230, "B", "N", "", 4),
                                             al(7, "A", "N", "H", 999)};
    const struct {
        bool combine, usd;
        const char* mode;
        double housing, benefits;
    } cases[] = {{true, false, "E", 100, 100 + 40},  {true, true, "E", 10, 10 + 0.4}, {false, false, "E", 100, 40},
                 {false, false, "A", 0, 0},          {false, true, "E", 0, 10},     {false, true, "N", 0, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.combine ? "Combine " : "Separate ") + (k.usd ? "US$ " : "ZWG ") + k.mode);
        const auto [housing, benefits] = addBenefits(rows, k.combine, k.usd, QString::fromLatin1(k.mode), 10);
        EXPECT_DOUBLE_EQ(double(housing), k.housing);
        EXPECT_DOUBLE_EQ(double(benefits), k.benefits);
    }
}

} // namespace
