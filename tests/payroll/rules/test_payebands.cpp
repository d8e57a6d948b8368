// The PAYE band walk (fractions of a cent kept), the band fields of the PAYE working record and the
// tax indicator with the AIDS part of a PAYE amount.
#include "payrolltest.h"

#include "common/context.h"
#include "db/table.h"
#include "payroll/rules/payebands.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/pensionlevy.h"
#include "payroll/amounts.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// A set of upper limits and rates written as the tax-year loader writes it: widths from the limits,
// 0 from the open top band up.
void setBands(std::initializer_list<double> uppers, std::initializer_list<double> rates)
{
    Context& c = ctx();
    c.bandupper = {};
    c.bandwidth = {};
    c.bandrate = {};
    int i = 1;
    for (double r : rates) c.bandrate[size_t(i++)] = r;
    i = 1;
    double below = 0;
    for (double u : uppers) {
        c.bandupper[size_t(i)] = u;
        c.bandwidth[size_t(i)] = u - below;
        below = u;
        ++i;
    }
    payemp().yfactor = 1;   // the period's own set, not made annual
}

void usdMonthlyBands() { setBands({100, 300, 1000, 2000, 3000}, {0, 20, 25, 30, 35, 40, 0, 0}); }

using paytest::cents;

// A band's tax keeps its fractions of a cent; only the period's tax is rounded (payewithlevy).
TEST(PayeBands, BandTaxKeepsFractionsOfACent)
{
    struct Case {
        long double amount, rate, tax;
    } cases[] = {
        {1234.56L, 20, 246.912L},
        {1000, 20, 200},
        {30.77L, 25, 7.6925L},
        {0.01L, 35, 0.0035L},
        {0, 25, 0},
    };
    for (const Case& k : cases)
        EXPECT_NEAR(double(bandtax(k.amount, k.rate)), double(k.tax), 1e-12) << double(k.amount);

    // The walk adds the bands' taxes as they are: 40 + 175 + 300 + 500.03 at 35 % = 175.0105.
    ctx().actyear = 2024;
    usdMonthlyBands();
    EXPECT_NEAR(double(taxbands(2500.03L)), 690.0105, 1e-9);
    EXPECT_NEAR(double(payemp().bandtaxamt[5]), 175.0105, 1e-9);
}

// The walk's total follows the published tables: the pay at the rate of the band reached less the
// deduct of that band printed to the cent for a pay period, also when the set is made annual.
// US$ weekly 230.78: 69.234 - 19.62 (19.616) = 49.614, not the 49.618 of the bands' own taxes.
TEST(PayeBands, TotalTakesTheDeductToTheCentOfAPeriod)
{
    ctx().actyear = 2025;
    for (int periods : {1, 52}) {
        SCOPED_TRACE(periods);
        setBands({23.08 * periods, 69.23 * periods, 230.77 * periods, 461.54 * periods, 692.31 * periods},
                 {0, 20, 25, 30, 35, 40, 0, 0});
        payemp().yfactor = periods;
        EXPECT_NEAR(double(taxbands(230.78L * periods)), 49.614 * periods, 1e-9);
        const PayEmployee& e = payemp();
        long double sum = 0;
        for (int b = 1; b <= 8; ++b)
            sum += e.bandtaxamt[size_t(b)];
        EXPECT_NEAR(double(sum), double(e.bandtotal), 1e-9);   // the band reached takes the rounding
        EXPECT_NEAR(double(e.bandtaxamt[4]), 0.0030 * periods - 0.004 * periods, 1e-9);
    }
}

TEST(PayeBands, WalkFillsEachBandAndTheMarginalRate)
{
    ctx().actyear = 2024;
    usdMonthlyBands();
    const long double total = taxbands(2500);
    const PayEmployee& e = payemp();
    const long double amounts[] = {0, 100, 200, 700, 1000, 500, 0, 0, 0};
    const long double taxes[] = {0, 0, 40, 175, 300, 175, 0, 0, 0};
    for (int b = 1; b <= 8; ++b) {
        EXPECT_EQ(cents(e.bandamt[size_t(b)]), amounts[b]) << b;
        EXPECT_EQ(cents(e.bandtaxamt[size_t(b)]), taxes[b]) << b;
    }
    EXPECT_EQ(cents(total), 690);
    EXPECT_EQ(e.bandmarginal, 35);
    EXPECT_EQ(e.bandremain, 0);

    // Above the last limit the open band (width 0) takes the rest at its rate.
    EXPECT_EQ(cents(taxbands(4000)), 1265);   // 865 to 3000, then 1000 at 40 %
    EXPECT_EQ(payemp().bandmarginal, 40);
    EXPECT_EQ(cents(payemp().bandamt[6]), 1000);
}

TEST(PayeBands, EdgesOfTheWalk)
{
    ctx().actyear = 2024;
    usdMonthlyBands();
    // Exactly the first width: all in band 1, no marginal rate reached.
    EXPECT_EQ(taxbands(100), 0);
    EXPECT_EQ(cents(payemp().bandamt[1]), 100);
    EXPECT_EQ(payemp().bandamt[2], 0);
    EXPECT_EQ(payemp().bandmarginal, 0);
    // Nothing taxable: no tax, and nothing left of the previous walk.
    taxbands(2500);
    EXPECT_EQ(taxbands(-10), 0);
    for (int b = 1; b <= 8; ++b)
        EXPECT_EQ(payemp().bandtaxamt[size_t(b)], 0) << b;
    // Width 0 in band 3: the whole remainder goes into band 3.
    setBands({100, 300}, {0, 20, 25, 30, 35, 40, 0, 0});
    EXPECT_EQ(cents(taxbands(5300)), 1290);   // 40 + 5000 at 25 %
    EXPECT_EQ(cents(payemp().bandamt[3]), 5000);
    EXPECT_EQ(payemp().bandamt[4], 0);
}

TEST(PayeBands, Year2006WalksFiveBands)
{
    setBands({100, 300, 1000, 2000, 3000}, {0, 20, 25, 30, 35, 40, 45, 50});
    ctx().actyear = 2006;
    // Band 5's width is 1000; the 2000 above it stays untaxed.
    EXPECT_EQ(cents(taxbands(5000)), 865);
    EXPECT_EQ(cents(payemp().bandremain), 2000);
    EXPECT_EQ(payemp().bandamt[6], 0);
    EXPECT_EQ(payemp().bandtaxamt[8], 0);
    ctx().actyear = 2024;
    EXPECT_EQ(cents(taxbands(5000)), 1665);   // 865 + 2000 at 40 %
}

struct IndicatorCase {
    const char* ind;
    const char* finalfds;
    long double paye, taxamt, gross, expected;
};

TEST(PayeBands, TaxIndicatorAdjustsThePeriodsPaye)
{
    const IndicatorCase cases[] = {
        {"A", "N", 300.004L, 50, 2000, 300},
        {"B", "N", 300, 50, 2000, 350},        // directive added
        {"C", "N", 300, 75.556L, 2000, 75.56L},   // permanent override
        {"D", "N", 300, 80, 2000, 80},         // temporary override
        {"E", "N", 300, 50, 1234.56L, 246.91L},   // 20 % of gross and benefits
        {"C", "Y", 300, 75, 2000, 0},          // Final FDS: only normal PAYE
        {"A", "Y", 300, 75, 2000, 300},
    };
    for (const IndicatorCase& k : cases) {
        clearPayEmployee();
        Context& c = ctx();
        c.m1taxind = k.ind;
        c.c3finalfds = k.finalfds;
        c.q1flag94 = "Y";
        PayEmployee& e = payemp();
        e.payeworking = k.paye;
        e.m2taxamt = k.taxamt;
        e.grossbenefits = k.gross;
        applytaxindicator();
        EXPECT_EQ(cents(e.payeworking), k.expected) << k.ind << k.finalfds;
    }
}

TEST(PayeBands, AidsPartContainedInThePaye)
{
    Context& c = ctx();
    c.m1taxind = "A";
    c.c3finalfds = "N";
    c.q1flag94 = "N";
    struct Case {
        long double paye, aids;
    } cases[] = {{1000.17L, 29.13L}, {103, 3}, {0, 0}, {51.5L, 1.5L}};
    for (const Case& k : cases) {
        payemp().payeworking = k.paye;
        payemp().aidslevy = 999;
        applytaxindicator();
        EXPECT_EQ(cents(payemp().aidslevy), k.aids) << double(k.paye);
    }
    // With q1flag94 other than "N" the levy the PAYE step worked out stays.
    c.q1flag94 = "Y";
    payemp().payeworking = 1000.17L;
    payemp().aidslevy = 12.34L;
    applytaxindicator();
    EXPECT_EQ(cents(payemp().aidslevy), 12.34L);
}

TEST(PayeBands, BothCurrencyOverrideTakesTheUsdDirective)
{
    Context& c = ctx();
    c.m1taxind = "D";
    c.c3finalfds = "N";
    c.bothmode = true;
    payemp().m2taxamt = 500;
    payemp().m2nsttaxamt = 20;
    applytaxindicator();
    EXPECT_EQ(cents(payemp().payeworking), 500);
    EXPECT_EQ(cents(payemp().p2nstpaye), 20);
}

class PayeBandFields : public paytest::PayrollTest {};

TEST_F(PayeBandFields, BandResultsAndCumulativeTaxOnTheWorkingRecord)
{
    Context& c = ctx();
    c.actyear = 2024;
    c.viewyear = 2024;
    usdMonthlyBands();
    insertRow("QVPAYE", {{"P2COMP", "ABC"}, {"P2NUMBER", "00001"}, {"P2TAXYEAR", 2024}, {"P2PERIOD", 3},
                         {"P2CUMTAX6", 77.0}, {"P2RAMT10", 5.0}});
    commit();
    taxbands(2500);
    Table t(dm().ibquorin, "payerow", "QVPAYE");
    t.setFilter("p2comp = 'ABC' and p2number = '00001'");
    t.setFiltered(true);
    t.ensureOpen();
    t.first();
    ASSERT_FALSE(t.eof());
    t.edit();
    writebandfields(t);
    t.post();
    commit();
    const auto f = [&](const char* name) {
        return scalar(QStringLiteral("select %1 from qvpaye where p2comp = 'ABC' and p2number = '00001'").arg(name)).toDouble();
    };
    EXPECT_DOUBLE_EQ(f("p2ramt3"), 700);
    EXPECT_DOUBLE_EQ(f("p2ramt10"), 0);   // bands 9 to 11 stay 0
    EXPECT_DOUBLE_EQ(f("p2tamt2"), 40);
    EXPECT_DOUBLE_EQ(f("p2tamt5"), 175);
    EXPECT_DOUBLE_EQ(f("p2cumtax1"), 0);
    EXPECT_DOUBLE_EQ(f("p2cumtax2"), 40);
    EXPECT_DOUBLE_EQ(f("p2cumtax3"), 215);
    EXPECT_DOUBLE_EQ(f("p2cumtax5"), 690);
    EXPECT_DOUBLE_EQ(f("p2cumtax6"), 690);   // the stored 77 is worked again
    EXPECT_DOUBLE_EQ(f("p2cumtax8"), 690);
}

} // namespace
