// The PAYE record routines over one employee with PAYE rows in a local-only, a US$-only and a
// two-currency period (and another company's employee under the same number): the report row by
// the currency box, the AIDS levy contained in a PAYE figure as its 3/103, the adjustments of
// reports 156 and 157, and the selection.
#include "reports/payerecords.h"
#include "reports/commonrun.h"
#include "reports/payereads.h"

#include "db/separateread.h"

#include "common/companytest.h"
#include "reports/employeenumbers.h"

#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using reporttest::E1;
using reporttest::E2;

class PayeRecords : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2taxyear = c.viewyear = 2025;
        c.c2period = 4;
        c.p7flag122 = QStringLiteral("E");
        c.periodcurrency.fill(QString());
        c.periodcurrency[1] = QStringLiteral("N");
        c.periodcurrency[2] = QStringLiteral("A");
        c.periodcurrency[3] = QStringLiteral("E");
        c.periodrate.fill(25);
        c.fromperiod = 1;
        c.toperiod = 3;
        c.viewperiod = 4;
        // Period, code, amount.
        const std::tuple<int, int, double> rows[] = {{1, 100, 1030},  {2, 111, 103}, {3, 100, 206},   {3, 111, 51.5},
                                                     {1, 132, 20.6},  {3, 131, 10.3}, {2, 100, 51.5}, {4, 100, 999}};
        int seq = 0;
        for (const auto& [period, code, amount] : rows) {
            ytd(QStringLiteral("ABC"), E1, period, ++seq, code, amount);
            ytd(QStringLiteral("XYZ"), E1, period, seq, code, amount * 7);
        }
        ytd(QStringLiteral("ABC"), E2, 1, 1, 100, 0);
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3rtgspaye, m3nstpaye, m3netsal, m3nstsal, m3paye, m3zwgadjust, "
                            "m3usdadjust) values ('ABC', ?, 1030, 103, 5000, 300, 1133, 20.6, 10.3)"),
             {E1});
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3rtgspaye, m3nstpaye) values ('XYZ', ?, 7, 7)"), {E1});
        dm().ibquorin.commit();
    }
    void ytd(const QString& comp, const QString& number, int period, int seq, int code, double amount)
    {
        exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values (?, ?, 2025, ?, ?, ?, ?)"),
             {comp, number, period, seq, code, amount});
    }

    // The record of `number` for report `r` in `scope` with the currency box and staff switch.
    void record(int r, const char* scope, const QString& number, const char* box = "", bool all = false)
    {
        Context& c = ctx();
        c.reportno = r;
        c.callmode = QLatin1String(scope);
        c.m1number = number;
        CommonRun& run = commonrun();
        run.boxes.boxes.cmbnostra = QLatin1String(box);
        run.allflag = all ? QStringLiteral("Y") : QStringLiteral("N");
        clearaccumulators();
        c.willprint = QStringLiteral("R");
        b16checkrec();
    }
    static double at(int k) { return double(commonrun().rowamt[size_t(k)]); }
    static bool selected() { return ctx().willprint == QLatin1String("Y"); }
};

struct Want {
    int k;
    double value;
};

void expectRow(std::initializer_list<Want> wants, const char* what)
{
    std::array<double, 23> all{};
    for (const Want& w : wants)
        all[size_t(w.k)] = w.value;
    for (int k = 1; k <= 20; ++k)
        EXPECT_NEAR(double(commonrun().rowamt[size_t(k)]), all[size_t(k)], 0.0001) << what << " rowamt" << k;
}

TEST_F(PayeRecords, YearToDatePayeByCurrencyBox)
{
    // "Both": PAYE with its levy part (3/103) beside the PAYE before the levy, per currency.
    record(1, "P", E1, "Both");
    EXPECT_TRUE(selected());
    expectRow({{1, 1030 + 206}, {3, 30 + 6}, {4, 1000 + 200}, {2, 103 + 51.5 + 51.5}, {7, 3 + 1.5 + 1.5}, {10, 100 + 50 + 50}},
              "report 1, Both");
    // Any other box: the local PAYE also in US$ at the period's rate, the US$ PAYE as it is.
    record(22, "P", E1, "ZWG");
    expectRow({{1, 1236}, {2, 206}, {3, 41.2 + 8.24}, {4, 41.2 + 8.24 + 206}}, "report 22, ZWG");
}

TEST_F(PayeRecords, CurrentPayeByCurrencyBox)
{
    struct Case {
        const char* box;
        std::initializer_list<Want> want;
    };
    const Case cases[] = {
        {"ZWG", {{1, 1030}, {2, 103}, {5, 5000}, {6, 300}, {3, 2575}, {4, 1030 + 2575}}},
        {"US$", {{1, 1030}, {2, 103}, {5, 5000}, {6, 300}, {3, 41.2}, {4, 103 + 41.2}}},
        // 1030.00 holds a levy of 30.00 and 103.00 one of 3.00.
        {"Both", {{1, 1030}, {2, 103}, {5, 5000}, {6, 300}, {3, 30}, {4, 1000}, {7, 3}, {10, 100}}},
    };
    for (const Case& k : cases) {
        record(22, "C", E1, k.box);
        EXPECT_TRUE(selected()) << k.box;
        expectRow(k.want, k.box);
    }
}

TEST_F(PayeRecords, StaffWithoutPayeOnlyWhenAsked)
{
    record(1, "P", E2, "Both");
    EXPECT_FALSE(selected());
    record(1, "P", E2, "Both", true);
    EXPECT_TRUE(selected());
    expectRow({}, "no PAYE");
    record(1, "C", E2, "Both");
    EXPECT_FALSE(selected());
}

TEST_F(PayeRecords, PayeAdjustments)
{
    // 157 over the range: the US$-only period's PAYE (51.50 of code 100), the US$ PAYE of code 111
    // (103.00 and 51.50) and the adjustment of code 132 (20.60).
    record(157, "P", E1);
    EXPECT_TRUE(selected());
    const double paye = 51.5 + 103 + 51.5, payelevy = 1.5 + 3 + 1.5;
    expectRow({{1, paye - payelevy}, {2, payelevy}, {3, paye}, {4, 20}, {5, 0.6}, {6, 20.6}, {9, paye - payelevy + 20}, {7, payelevy + 0.6},
               {8, paye + 20.6}},
              "157 P");
    // 156 in scope "C" of a two-currency company: the local PAYE and the local adjustment.
    record(156, "C", E1);
    EXPECT_TRUE(selected());
    expectRow({{1, 1000}, {2, 30}, {3, 1030}, {4, 20}, {5, 0.6}, {6, 20.6}, {9, 1020}, {7, 30.6}, {8, 1050.6}}, "156 C");
    // 157 in scope "C" of a company paid in the local currency only: nobody.
    ctx().p7flag122 = QStringLiteral("N");
    record(157, "C", E1);
    EXPECT_FALSE(selected());
    expectRow({}, "157 C local company");
}

// The PAYE rows read on a connection of their own as report 1's run starts stand only for the
// company, year, range and "every employee" switch they were read for: with any of them changed
// before the walk asks for them, they are dropped and the rows read again on the run's connection.
TEST_F(PayeRecords, SeparateReadOfAnotherRangeCompanyOrSwitchIsReadAgain)
{
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool all;
    };
    const Change changes[] = {{"nothing", [] {}, false},
                              {"first period", [] { ctx().fromperiod = 2; }, false},
                              {"last period", [] { ctx().toperiod = 1; }, false},
                              {"company", [] { ctx().c2comp = QStringLiteral("XYZ"); }, false},
                              {"year", [] { ctx().viewyear = 2024; }, false},
                              {"every employee", [] {}, true}};
    struct Seen {
        std::array<long double, 23> one, two;
        bool oneSelected, twoSelected;
        bool operator==(const Seen&) const = default;
    };
    // Employee 1's row and employee 2's selection (his one row is of amount 0), each read afresh.
    auto records = [&](bool all) {
        Seen s{};
        commonrun().payeytd.reset();
        record(1, "P", E1, "Both", all);
        s.one = commonrun().rowamt;
        s.oneSelected = selected();
        record(1, "P", E2, "Both", all);
        s.two = commonrun().rowamt;
        s.twoSelected = selected();
        return s;
    };
    auto startRun = [] {
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.viewyear = 2025;
        c.fromperiod = 1;
        c.toperiod = 3;
        c.reportno = 1;
        c.callmode = QStringLiteral("P");
        commonrun().allflag = QStringLiteral("N");
    };
    PayeReadSettings& settings = payereadsettings();
    const PayeReadCounts& counts = payereadcounts();
    settings.separate = false;
    startRun();
    const Seen unchanged = records(false);
    for (const Change& k : changes) {
        settings.separate = false;
        startRun();
        k.apply();
        const Seen plain = records(k.all);
        // Each change makes other figures or another selection than the run's start would.
        EXPECT_EQ(plain == unchanged, std::string(k.what) == "nothing") << k.what;
        settings.separate = true;
        startRun();
        const PayeReadCounts before = counts;
        startpayereads();
        k.apply();
        const Seen got = records(k.all);
        droppayereads();
        EXPECT_TRUE(got == plain) << k.what;
        const bool same = std::string(k.what) == "nothing";
        EXPECT_EQ(counts.taken, before.taken + (same ? 1 : 0)) << k.what;
        EXPECT_EQ(counts.differed, before.differed + (same ? 0 : 1)) << k.what;
    }
    // A read that fails (its connection cannot open) leaves the rows to the run's own read.
    settings.login = [] {
        ConnectionLogin l = ConnectionLogin::of(dm().ibquorin);
        l.path += QStringLiteral(".missing");
        return l;
    };
    startRun();
    const PayeReadCounts before = counts;
    startpayereads();
    EXPECT_TRUE(records(false) == unchanged);
    droppayereads();
    EXPECT_EQ(counts.failed, before.failed + 1);
    settings.login = {};
    settings.separate = true;
}

// Reports 154 and 158 over three months, of which ZIMRA sent two: its PAYE (with the levy) beside
// his own, the month without ZIMRA's figures left out and marked; then with the third month sent.
TEST_F(PayeRecords, ZimraComparisonLeavesOutTheMonthsZimraDidNotSend)
{
    Context& c = ctx();
    for (int p = 1; p <= 3; ++p) {
        c.monthperiod[size_t(p)] = p;
        c.periodcalmonth[size_t(p)] = p;
    }
    c.yearupdates = 3;
    commonrun().rangebox = QStringLiteral("Yes");
    auto zimra = [&](const QString& comp, int month, double usd, double usdlevy, double zwg, double zwglevy) {
        exec(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month, z2zimusd, z2zimuaids, z2zimzwg, z2zimzaids) "
                            "values (?, ?, 2025, ?, ?, ?, ?, ?)"),
             {comp, E1, month, usd, usdlevy, zwg, zwglevy});
    };
    zimra(QStringLiteral("ABC"), 1, 0, 0, 1000, 30);
    zimra(QStringLiteral("ABC"), 3, 100, 3, 500, 15);
    zimra(QStringLiteral("XYZ"), 2, 900, 9, 900, 9);
    const std::tuple<int, double, double, double> own[] = {{1, 1000, 0, 0}, {2, 50, 0, 0}, {3, 0, 100, 500}};
    for (const auto& [period, paye, nstpaye, rtpaye] : own)
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1paye, t1nstpaye, t1rtpaye) values ('ABC', ?, 2025, ?, "
                            "?, ?, ?)"),
             {E1, period, paye, nstpaye, rtpaye});
    dm().ibquorin.commit();
    record(154, "P", E1);
    EXPECT_TRUE(selected());
    expectRow({{3, 100}, {4, 3}, {5, 1500}, {6, 45}, {7, 20.6}, {8, 20}, {9, 0.6}, {10, 123.6}, {11, 120}, {12, 3.6}, {13, 103}, {14, 1545}},
              "two months of three");
    EXPECT_EQ(commonrun().zimramissing, QStringLiteral("*"));
    zimra(QStringLiteral("ABC"), 2, 51.5, 0, 0, 0);
    dm().ibquorin.commit();
    record(154, "P", E1);
    expectRow({{3, 150}, {4, 4.5}, {5, 1500}, {6, 45}, {7, 20.6}, {8, 20}, {9, 0.6}, {10, 123.6}, {11, 120}, {12, 3.6}, {13, 154.5},
               {14, 1545}},
              "all three months");
    EXPECT_EQ(commonrun().zimramissing, QString());
    // Report 158 splits the same months with the adjustments (none here): each currency's own and
    // ZIMRA's totals and the differences of the totals, ZIMRA's less ours and ours less ZIMRA's.
    record(158, "P", E1);
    EXPECT_TRUE(selected());
    expectRow({{3, 150}, {4, 4.5}, {5, 1500}, {8, 150}, {9, 45}, {10, -4.5}, {11, 1500}, {12, -45}, {13, 154.5}, {14, 1545}}, "158 split");
    EXPECT_EQ(commonrun().zimramissing, QString());
}

} // namespace
