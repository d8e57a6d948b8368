// Grades: the look-up with its left-justified retry, the default grade of an employee without
// one, and the read with the currency portions of the split sectors.
#include "codes/defaultrecords.h"
#include "codes/grades.h"
#include "codes/minwagegrades.h"

#include "common/context.h"
#include "codes/companycodes.h"
#include "employees/employeerows.h"

#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

using codetest::ABC;
using codetest::OTHER;

class GradeTest : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        qv::dm().qvgradetbl.setFiltered(false);
        qv::dm().qvgradetbl.setFilter(QString());
        addGrade(OTHER, QStringLiteral("  A0"), 5);
    }
};

TEST_F(GradeTest, LocateRightAndLeftJustifiedCodes)
{
    qv::Context& c = qv::ctx();
    addGrade(ABC, QStringLiteral("  WGR1"), 300);
    addGrade(ABC, QStringLiteral("WGR2"), 200);   // stored left-justified
    struct Case {
        const char* typed;
        const char* found;
        const char* code;
        double min;
    } cases[] = {
        {"  WGR1", "Y", "  WGR1", 300},
        {"WGR1", "N", "WGR1  ", 0},     // the retry looks for the left-justified code
        {"  WGR2", "Y", "WGR2", 200},
        {"  A0", "N", "A0    ", 0},     // the other company's grade
    };
    for (const Case& k : cases) {
        c.m1grade = QString::fromUtf8(k.typed);
        c.g1newmin = 99;
        qv::f129locategrade();
        EXPECT_EQ(c.foundflag, QString::fromUtf8(k.found)) << k.typed;
        EXPECT_EQ(c.m1grade, QString::fromUtf8(k.code)) << k.typed;
        EXPECT_DOUBLE_EQ(c.g1newmin, k.min) << k.typed;
    }
    c.m1grade = QStringLiteral("  WGR1");
    qv::f129locategrade();
    EXPECT_EQ(c.g1desc, QStringLiteral("Grade"));
    EXPECT_EQ(c.gradedescshown, QStringLiteral("Grade"));
    EXPECT_EQ(c.g1minflag, QStringLiteral("N"));
    EXPECT_EQ(c.necgradefound, QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(c.g1necminimum, 300);   // not a council grade: its own minimum
}

TEST_F(GradeTest, EmployeeWithoutGradeInCompanyWithoutGrades)
{
    qv::Context& c = qv::ctx();
    addEmployee(ABC, QStringLiteral("   12"), {{"M1GRADE", QVariant()}});
    c.m1number = QStringLiteral("   12");
    c.m1grade.clear();
    qv::f129locategrade();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.m1grade, QStringLiteral("  WGR1"));
    EXPECT_EQ(c.g1desc, QStringLiteral("Worker Grade 1"));
    EXPECT_EQ(masterText(QStringLiteral("m1grade"), ABC, QStringLiteral("   12")), QStringLiteral("  WGR1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvgrade where g1comp = ?"), {ABC}).toInt(), 1);

    // With grades, the first one is given.
    addGrade(ABC, QStringLiteral("   AAA"), 50);
    qv::dm().qvgradetbl.close();
    c.m1grade.clear();
    qv::f129locategrade();
    EXPECT_EQ(c.m1grade, QStringLiteral("   AAA"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvgrade where g1comp = ?"), {ABC}).toInt(), 2);
}

// After the default grade is written the employee is read again: the record in hand shows the
// stored row. A number not on file is not looked up (an archived employee of that number does not
// replace the record in hand).
TEST_F(GradeTest, DefaultGradeReadsTheEmployeeAgain)
{
    qv::Context& c = qv::ctx();
    addGrade(ABC, QStringLiteral("  WGR1"), 300);
    addEmployee(ABC, QStringLiteral("   12"), {{"M1GRADE", QVariant()}, {"M1NAME", QStringLiteral("Chuma")}});
    addDates(ABC, QStringLiteral("   12"), QStringLiteral("01/01/1980"), QStringLiteral("01/02/2015"));
    addEmployee(OTHER, QStringLiteral("   12"), {{"M1GRADE", QVariant()}, {"M1NAME", QStringLiteral("Other")}});
    c.m1number = QStringLiteral("   12");
    c.m1name = QStringLiteral("Stale");
    c.m1salary = 0;
    c.d3start.clear();
    c.m1grade.clear();
    qv::f129locategrade();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.m1grade, QStringLiteral("  WGR1"));
    EXPECT_EQ(c.m1name, QStringLiteral("Chuma"));
    EXPECT_DOUBLE_EQ(c.m1salary, 2200);
    EXPECT_EQ(c.d3start, QStringLiteral("01/02/2015"));
    EXPECT_EQ(masterText(QStringLiteral("m1grade"), ABC, QStringLiteral("   12")), QStringLiteral("  WGR1"));
    EXPECT_EQ(masterText(QStringLiteral("m1grade"), OTHER, QStringLiteral("   12")), QString());

    insertRow(QStringLiteral("QVXMASTER"), {{"X2COMP", ABC}, {"X2NUMBER", "   99"}, {"X2NAME", "Archived"}});
    c.searcharchive = QStringLiteral("Y");
    c.m1number = QStringLiteral("   99");
    c.m1name = QStringLiteral("Typed");
    c.m1grade.clear();
    qv::f129locategrade();
    EXPECT_EQ(c.m1grade, QStringLiteral("  WGR1"));
    EXPECT_EQ(c.m1name, QStringLiteral("Typed"));
}

TEST_F(GradeTest, SplitSectorPortions)
{
    qv::Context& c = qv::ctx();
    addGrade(ABC, QStringLiteral("    A1"), 80);
    c.secagr = true;
    c.p7flag122 = QStringLiteral("E");
    c.q1flag73 = QStringLiteral("N");
    c.q1flag86 = QStringLiteral("Y");
    c.q1pcentusd = 65;
    c.q1flag61 = QStringLiteral("Y");
    c.c3crossrate = 25;
    qv::f168setupsgrades();   // the council table holds "    a1": compared in any case
    c.m1grade = QStringLiteral("    A1");
    qv::f129locategrade();
    EXPECT_EQ(c.necgradefound, QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(c.g1usdportion, 52);
    EXPECT_DOUBLE_EQ(c.g1rtgsportion, 28);
    EXPECT_DOUBLE_EQ(c.g1mining, 52);
    EXPECT_DOUBLE_EQ(c.gradezwgequiv, 2000);
    EXPECT_DOUBLE_EQ(c.gradeusdmin, 80);
    c.q1flag61 = QStringLiteral("N");   // not a forex generator: no US$ portion
    c.q1flag73 = QStringLiteral("N");
    qv::f129locategrade();
    EXPECT_DOUBLE_EQ(c.g1usdportion, 0);
    EXPECT_DOUBLE_EQ(c.g1rtgsportion, 28);
}

TEST_F(GradeTest, FirstRateOfAFarm)
{
    qv::Context& c = qv::ctx();
    addGrade(ABC, QStringLiteral("    a1"), 300);
    c.p7flag85 = QStringLiteral("Y");
    c.p7flag97 = QStringLiteral("S");
    c.c2normaltime = 200;
    qv::f100firstrecs();
    EXPECT_EQ(c.firstgrade, QStringLiteral("    a1"));
    EXPECT_DOUBLE_EQ(c.firstrate, 1.5);
}

} // namespace
