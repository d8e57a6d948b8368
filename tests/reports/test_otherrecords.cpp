// The last-three-periods, comparison and termination records of the Common Reports run: the
// employee's own rows of this company only (a second company holds the same employee numbers
// with other figures), the figures worked by hand, and the edges of the selections.
#include "reports/commonrun.h"
#include "reports/otherrecords.h"

#include "common/companytest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Checks the record routines that fill commonrun().rowamt and set willprint for the employee held
// in the context. SetUp stores one employee in two companies, with XYZ's amounts ten times ABC's,
// so a figure read from the wrong company stands out. A test sets its switches in the context,
// calls a routine and reads the slots back through at(). The context and commonrun() keep their
// values between calls, so a test that calls a routine more than once resets them itself. The
// comparison and leaving-date rules take their input as arguments and are tested as tables.
class OtherRecords : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        // The number is padded to five characters, exactly as the inserts below store it; without
        // the padding it would not be the same text.
        c.m1number = QStringLiteral("    1");
        c.c2taxyear = c.viewyear = 2025;
        c.c2period = 3;
        c.willprint = QStringLiteral("N");
        commonrun() = CommonRun{};
        // Latest period first. The expected changes below run from the later period to the earlier
        // one.
        commonrun().last3 = {YearPeriod{2025, 3}, YearPeriod{2025, 2}, YearPeriod{2025, 1}};
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            const double k = comp == QLatin1String("ABC") ? 1 : 10;
            for (const auto& [period, paye, usd] : std::vector<std::tuple<int, double, double>>{{1, 70, 2}, {2, 80, 3}, {3, 95, 5}})
                exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1paye, t1nstpaye) values (?, '    1', 2025, ?, ?, ?)"),
                     {comp, period, paye * k, usd * k});
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3paye, m3nstpaye) values (?, '    1', ?, ?)"), {comp, 100 * k, 6 * k});
            exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values (?, '    1', 1, 14, ?)"), {comp, 60 * k});
            int seq = 0;
            // Sequences 1, 2 and 3 go to periods 2, 3 and 1, so a search that trusts the sequence
            // instead of the period picks the wrong amounts.
            for (const auto& [period, amt] : std::vector<std::pair<int, double>>{{2, 50}, {3, 55}, {1, 40}})
                exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, '    1', 2025, ?, ?, 14, ?)"),
                     {comp, period, ++seq, amt * k});
            exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3end) values (?, '    1', ?)"),
                 {comp, comp == QLatin1String("ABC") ? QStringLiteral("10/03/2025") : QStringLiteral("10/01/2025")});
        }
        dm().ibquorin.commit();
    }
    static double at(int k) { return double(commonrun().rowamt[size_t(k)]); }
};

TEST_F(OtherRecords, LastThreePaye)
{
    // r[i] is the expected rowamt[i]; r[0] is a filler. In the mixed case slots 1 and 2 are the
    // latest pair, 3 and 4 period 2, 5 and 6 the change (100 - 80 = 20, 6 - 3 = 3), 7 and 8 period
    // 1, 9 and 10 the next change (10 and 1). With one currency, slots 4, 6, 8 and 10 stay 0 but
    // slot 2 is still filled.
    struct Case {
        const char* what;
        const char* generated;
        bool mixed;
        double r[11];
    } cases[] = {
        // Generated: the latest PAYE from the month-to-date record, then periods 2 and 1.
        {"generated, one currency", "Y", false, {0, 100, 6, 80, 0, 20, 0, 70, 0, 10, 0}},
        {"generated, mixed", "Y", true, {0, 100, 6, 80, 3, 20, 3, 70, 2, 10, 1}},
        // Not generated: the latest from period 1's history row (period 3 of the search).
        {"not generated", "N", true, {0, 95, 5, 80, 3, 15, 2, 70, 2, 10, 1}},
    };
    for (const Case& k : cases) {
        // Without this, a slot the routine leaves alone would keep the case before's figure and
        // the expected zeros would prove nothing.
        commonrun().rowamt.fill(0);
        ctx().p7flag87 = QLatin1String(k.generated);
        ctx().mixedcurrency = k.mixed;
        ctx().willprint = QStringLiteral("N");
        last3payerecord();
        for (int i = 1; i <= 10; ++i)
            EXPECT_DOUBLE_EQ(at(i), k.r[i]) << k.what << " rowamt" << i;
        EXPECT_EQ(ctx().willprint, QStringLiteral("Y")) << k.what;
    }
    // Nothing in any period: not selected.
    ctx().m1number = QStringLiteral("    9");
    ctx().willprint = QStringLiteral("N");
    last3payerecord();
    EXPECT_EQ(ctx().willprint, QStringLiteral("N"));
}

TEST_F(OtherRecords, LastThreeAllowance)
{
    ctx().allowcode = 14;
    last3allowrecord();
    EXPECT_DOUBLE_EQ(at(1), 60);   // current lines
    EXPECT_DOUBLE_EQ(at(3), 55);   // period 3 (the latest of the search)
    EXPECT_DOUBLE_EQ(at(4), 50);   // period 2
    // Changes between neighbours: 60 - 55 here, 55 - 50 in the next slot.
    EXPECT_DOUBLE_EQ(at(5), 5);
    EXPECT_DOUBLE_EQ(at(6), 5);
    EXPECT_EQ(ctx().willprint, QStringLiteral("Y"));
}

TEST(CompareDiffs, OutsideOneSelects)
{
    // d[1] selects by its size once it is beyond 1.00, so -1.01 counts and exactly 1.00 does not.
    // A difference in d[4] selects just when both switches are off.
    struct Case {
        double d1, d4;
        bool allbox, grossdiffs, selected;
    } cases[] = {{1.00, 0, false, false, false}, {1.01, 0, false, false, true}, {-1.01, 0, true, true, true},
                 {0, 5, false, false, true},     {0, 5, false, true, false},   {0, 5, true, false, false}};
    for (const Case& k : cases) {
        CompareDiffs d;
        d.d[1] = k.d1;
        d.d[4] = k.d4;
        EXPECT_EQ(compareSelects(d, k.allbox, k.grossdiffs), k.selected) << k.d1 << " " << k.d4 << " " << k.allbox << k.grossdiffs;
    }
}

TEST_F(OtherRecords, Terminations)
{
    // The upper date is excluded: leaving on 25/03 with that same upper date is not selected.
    // Report 41 also needs the date to lie after the lower one. An empty or impossible date such
    // as 31/02 gives false.
    struct Case {
        int report;
        const char *leaving, *to, *from;
        bool selected;
    } cases[] = {{42, "10/03/2025", "25/03/2025", "", true},          {42, "25/03/2025", "25/03/2025", "", false},
                 {41, "10/03/2025", "25/03/2025", "25/02/2025", true}, {41, "10/02/2025", "25/03/2025", "25/02/2025", false},
                 {42, "", "25/03/2025", "", false},                    {42, "31/02/2025", "25/03/2025", "", false}};
    for (const Case& k : cases)
        EXPECT_EQ(leftInRange(k.report, QLatin1String(k.leaving), QLatin1String(k.to), QLatin1String(k.from)), k.selected)
            << k.report << " " << k.leaving;
    // The employee's own leaving date of this company (the other company's is January).
    Context& c = ctx();
    c.reportno = 41;
    c.fromperiod = 3;
    c.toperiod = 3;
    // The window is the one in the report 41 cases above: 10/03/2025 falls inside it, while the
    // other company's 10/01/2025 would leave willprint at N.
    c.periodpayday[2] = QStringLiteral("25/02/2025");
    c.periodpayday[3] = QStringLiteral("25/03/2025");
    terminationrecord();
    EXPECT_EQ(c.willprint, QStringLiteral("Y"));
}

} // namespace
