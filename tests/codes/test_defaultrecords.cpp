// The company's first pay point, cost centre and grade, and the default pay-point range, read only
// from the current company's rows of a file that holds another company too.
#include "codes/defaultrecords.h"
#include "codes/paypoints.h"

#include "common/context.h"
#include "employees/employeerows.h"

#include <gtest/gtest.h>

#include <functional>

using emptest::EmployeeTest;

namespace {

class FirstRecordsTest : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        for (qv::Table* t : {&qv::dm().qvppttbl, &qv::dm().qvcosttbl, &qv::dm().qvgradetbl}) {
            t->setFiltered(false);
            t->setFilter(QString());
        }
        // The other company sorts first in every table.
        addPayPoint(QStringLiteral("AAA"), QStringLiteral("  0"));
        addCost(QStringLiteral("AAA"), QStringLiteral("AAAAAA"));
        addGrade(QStringLiteral("AAA"), QStringLiteral("    a1"), 999);
        addGrade(QStringLiteral("AAA"), QStringLiteral("    A0"), 999);
    }
};

TEST_F(FirstRecordsTest, CompanyWithoutRecords)
{
    qv::Context& c = qv::ctx();
    c.pptcount = 5;
    qv::f100firstrecs();
    EXPECT_TRUE(c.firstppt.isEmpty());
    EXPECT_EQ(c.pptcount, 0);
    EXPECT_TRUE(c.firstcost.isEmpty());
    EXPECT_EQ(c.costfound, QStringLiteral("N"));
    EXPECT_TRUE(c.firstgrade.isEmpty());
    EXPECT_EQ(c.firstrate, 0);

    qv::e09pptlist();
    EXPECT_EQ(c.fromppt, QStringLiteral("   "));
    EXPECT_TRUE(c.toppt.isEmpty());
}

TEST_F(FirstRecordsTest, FirstRecordsOfTheCompany)
{
    struct Case {
        const char* p7flag85;
        const char* p7flag97;
        double normaltime;
        const char* grade;
        double rate;
    } cases[] = {
        {"N", "S", 200, "  WGR1", 1.5},   // minimum 300 over 200 units
        {"N", "R", 200, "  WGR1", 300},
        {"N", "S", 0, "  WGR1", 0},       // no normal time: no rate
    };
    addPayPoint(QStringLiteral("ABC"), QStringLiteral("  1"));
    addPayPoint(QStringLiteral("ABC"), QStringLiteral("  4"));
    addCost(QStringLiteral("ABC"), QStringLiteral("zzzzzz"));
    addCost(QStringLiteral("ABC"), QStringLiteral("FARM"));
    addGrade(QStringLiteral("ABC"), QStringLiteral("  WGR1"), 300);
    addGrade(QStringLiteral("ABC"), QStringLiteral("  WGR5"), 80);
    for (const Case& k : cases) {
        qv::Context& c = qv::ctx();
        c.p7flag85 = QString::fromUtf8(k.p7flag85);
        c.p7flag97 = QString::fromUtf8(k.p7flag97);
        c.c2normaltime = k.normaltime;
        qv::f100firstrecs();
        EXPECT_EQ(c.firstppt, QStringLiteral("  1"));
        EXPECT_EQ(c.firstcost, QStringLiteral("FARM"));
        EXPECT_EQ(c.costfound, QStringLiteral("Y"));
        EXPECT_EQ(c.firstgrade, QString::fromUtf8(k.grade)) << k.p7flag85;
        EXPECT_DOUBLE_EQ(c.firstrate, k.rate) << k.p7flag85 << k.p7flag97;
    }
    qv::e09pptlist();
    EXPECT_EQ(qv::ctx().fromppt, QStringLiteral("  1"));
    EXPECT_EQ(qv::ctx().toppt, QStringLiteral("  4"));
    EXPECT_EQ(qv::ctx().firstppt, QStringLiteral("  1"));
    EXPECT_EQ(qv::ctx().lastppt, QStringLiteral("  4"));
}

TEST_F(FirstRecordsTest, FarmTakesGradeA1StoredEitherWay)
{
    qv::Context& c = qv::ctx();
    addGrade(QStringLiteral("ABC"), QStringLiteral("  WGR1"), 300);
    addGrade(QStringLiteral("ABC"), QStringLiteral("a1"), 80);   // stored left-justified
    c.p7flag85 = QStringLiteral("Y");
    c.p7flag97 = QStringLiteral("R");
    qv::f100firstrecs();
    EXPECT_EQ(c.firstgrade, QStringLiteral("a1"));
    EXPECT_EQ(c.m1grade, QStringLiteral("a1"));
    EXPECT_DOUBLE_EQ(c.firstrate, 80);
}

// The cost centres filtered again (as every employee of a pay run does) are read once, not first
// unfiltered and then filtered, and the cursor stands on the company's first cost centre.
TEST_F(FirstRecordsTest, CostCentreFilterReadsTheRowsOnce)
{
    addCost(QStringLiteral("ABC"), QStringLiteral("FARM"));
    addCost(QStringLiteral("ABC"), QStringLiteral("SHOP"));
    qv::Table& t = qv::dm().qvcosttbl;
    for (bool open : {false, true}) {
        if (!open)
            t.close();
        int reads = 0;
        const int id = t.addListener([&reads] { ++reads; });
        qv::e17filtercost();
        t.removeListener(id);
        EXPECT_EQ(reads, 1) << "open before: " << open;
        ASSERT_TRUE(t.isActive());
        EXPECT_TRUE(t.filtered());
        EXPECT_EQ(t.field("c1cost").asString(), QStringLiteral("FARM"));
        t.next();
        EXPECT_EQ(t.field("c1cost").asString(), QStringLiteral("SHOP"));
        t.next();
        EXPECT_TRUE(t.eof()) << "only the company's cost centres";
    }
}

// While a pay run holds the cost centres, the first cost centre of each employee's load comes from
// the rows the cursor read first; they are read again once QVCOST is written by another statement
// (and let go), the cursor's filter changed, the transaction ended or the hold ended. (A cost
// centre sorting first is added behind the hold's back to show whether the rows were read.)
TEST_F(FirstRecordsTest, HeldCostCentresAreReadOnceUntilTheyMayHaveChanged)
{
    qv::Context& c = qv::ctx();
    addCost(QStringLiteral("ABC"), QStringLiteral("FARM"));
    addCost(QStringLiteral("ABC"), QStringLiteral("SHOP"));
    qv::Table& t = qv::dm().qvcosttbl;
    auto first = [&c] {
        c.firstcost.clear();
        qv::f101firstcost();
        return c.firstcost;
    };
    qv::holdcostcentres(true);
    EXPECT_EQ(first(), QStringLiteral("FARM"));
    addCost(QStringLiteral("ABC"), QStringLiteral("BARN"));
    t.next();   // moved on by another routine
    EXPECT_EQ(first(), QStringLiteral("FARM"));
    EXPECT_EQ(t.field("c1cost").asString(), QStringLiteral("FARM"));
    qv::forgetcostcentres();
    EXPECT_EQ(first(), QStringLiteral("BARN"));

    struct Case {
        const char* what;
        const char* added;
        const char* before;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"another filter", "B3", "BARN", [&t] { t.setFilter(QStringLiteral("c1cost = 'SHOP'")); }},
        {"committed", "B2", "B3", [] { qv::dm().ibquorin.commit(); }},
        {"hold ended", "B1", "B2", [] { qv::holdcostcentres(false); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        addCost(QStringLiteral("ABC"), QLatin1String(k.added));
        EXPECT_EQ(first(), QLatin1String(k.before));
        k.change();
        EXPECT_EQ(first(), QLatin1String(k.added));
    }
}

TEST_F(FirstRecordsTest, FarmWithoutItsFirstGrade)
{
    qv::Context& c = qv::ctx();
    addGrade(QStringLiteral("ABC"), QStringLiteral("  WGR1"), 300);
    c.p7flag85 = QStringLiteral("Y");
    qv::f100firstrecs();
    EXPECT_TRUE(c.firstgrade.isEmpty());
    EXPECT_EQ(c.firstrate, 0);
}

} // namespace
