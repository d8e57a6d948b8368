// The comparison and termination records of the Common Reports run: the edges of the selections
// and the employee's own leaving date of this company only (a second company holds the same
// employee number with another date). The last-three-periods records run over the pay run's own
// figures (tests/app/reports/test_payrunotherrecords.cpp).
#include "reports/common/commonrun.h"
#include "reports/common/otherrecords.h"

#include "common/companytest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class OtherRecords : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.m1number = QStringLiteral("    1");
        c.c2taxyear = c.viewyear = 2025;
        c.c2period = 3;
        c.willprint = QStringLiteral("N");
        commonrun() = CommonRun{};
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
            exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3end) values (?, '    1', ?)"),
                 {comp, comp == QLatin1String("ABC") ? QStringLiteral("10/03/2025") : QStringLiteral("10/01/2025")});
        dm().ibquorin.commit();
    }
};

TEST(CompareDiffs, OutsideOneSelects)
{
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
    c.periodpayday[2] = QStringLiteral("25/02/2025");
    c.periodpayday[3] = QStringLiteral("25/03/2025");
    terminationrecord();
    EXPECT_EQ(c.willprint, QStringLiteral("Y"));
}

} // namespace
