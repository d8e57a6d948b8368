// Grades and categories: the new grade, the rewrite under the right-justified code, the grade list
// and its look-up, the category read and the report print marks, on a company database with a
// second company (AAA) whose rows must come through every test unchanged.
#include "codes/gradecategories.h"
#include "codes/grades.h"

#include "common/context.h"
#include "codes/companycodes.h"
#include "employees/employeerows.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

using codetest::ABC;
using codetest::OTHER;

// Each test starts from a second company's grades, cost centre and category, adds rows for ABC,
// runs the grade or category routines, and compares the context with the database. The second
// company's rows are recorded at the end of SetUp and compared again in TearDown, so a statement
// that forgets the company key fails whichever test ran it. Grade codes are six characters wide
// and right-justified, as in "  WGR1". Many tests store them left-justified or in another letter
// case to see whether a routine rewrites, matches or refuses them.
class GradeCategoryTest : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        // The table objects can carry a filter from earlier use, which would hide rows these tests
        // add.
        for (qv::Table* t : {&qv::dm().qvgradetbl, &qv::dm().qvcattbl, &qv::dm().qvcosttbl}) {
            t->setFiltered(false);
            t->setFilter(QString());
        }
        qv::Context& c = qv::ctx();
        c.p7flag97 = QStringLiteral("S");
        c.farmzwg = false;
        // The second company: a left-justified grade, a grade of the same code as ABC's, marks set.
        addGrade(OTHER, QStringLiteral("WGR2"), 11);
        addGrade(OTHER, QStringLiteral("  WGR1"), 12);
        exec(QStringLiteral("update qvgrade set g1print = 'Y' where g1comp = ?"), {OTHER});
        addCost(OTHER, QStringLiteral("ADMIN"));
        exec(QStringLiteral("update qvcost set c1print = 'Y' where c1comp = ?"), {OTHER});
        // The key is the one the category test uses for ABC, but with 99 for day 0 instead of 10,
        // so reading the wrong company's row shows in the amounts.
        addCategory(OTHER, QStringLiteral("    a1"), QStringLiteral("B"), QStringLiteral("Other B"), 99);
        // This has to come after the last insert or update above; a row changed later in SetUp
        // would be reported as damage done by the test.
        otherBefore_ = otherRows();
    }
    // The comparison comes before the base class's teardown because it still queries the database.
    // GoogleTest also calls TearDown when an ASSERT has ended the test body early, so the check is
    // made then too.
    void TearDown() override
    {
        EXPECT_EQ(otherRows(), otherBefore_) << "the second company's rows changed";
        EmployeeTest::TearDown();
    }

    // The day amounts are spread so that mixed-up columns show: day0 of 10 gives day1 of 9 and
    // day6 of 4. Days 2 to 5 are not given.
    void addCategory(const QString& comp, const QString& grade, const QString& cat, const QString& desc, double day0)
    {
        insertRow(QStringLiteral("QVCAT"),
                  {{"C11COMP", comp}, {"C11GRADE", grade}, {"C11CAT", cat}, {"C11DESC", desc}, {"C11DAY0", day0},
                   {"C11DAY1", day0 - 1}, {"C11DAY6", day0 - 6}});
    }
    // The values are bound first, then the company and the code, so they must stand in the order
    // of the question marks in the assignments. The code has to match the row as stored, blanks in
    // front included.
    void setGrade(const QString& grade, const QString& assignments, const QVariantList& values)
    {
        QVariantList binds = values;
        binds << ABC << grade;
        exec(QStringLiteral("update qvgrade set ") + assignments + QStringLiteral(" where g1comp = ? and g1grade = ?"),
             binds);
    }

    // Every row of a query, each column as name=value.
    QStringList rows(const QString& sql, const QVariantList& binds)
    {
        QSqlQuery q = qv::dm().ibquorin.exec(sql, binds);
        QStringList out;
        while (q.next()) {
            const QSqlRecord r = q.record();
            QStringList cols;
            for (int i = 0; i < r.count(); ++i)
                cols << r.fieldName(i) + QLatin1Char('=') + q.value(i).toString();
            out << cols.join(QLatin1Char(','));
        }
        return out;
    }
    // All columns are selected, so a change to any of them is noticed, and each query is ordered
    // so that two readings can be compared as lists.
    QStringList otherRows()
    {
        return rows(QStringLiteral("select * from qvgrade where g1comp = ? order by g1grade"), {OTHER})
               + rows(QStringLiteral("select * from qvcat where c11comp = ? order by c11grade, c11cat"), {OTHER})
               + rows(QStringLiteral("select * from qvcost where c1comp = ? order by c1cost"), {OTHER});
    }
    // The company's grade codes as stored (without the padding that follows them), in key order.
    QStringList gradeCodes()
    {
        // Only the trailing blanks are cut. Those in front stay, because they are what tells "
        // WGR2" from "WGR2".
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select g1grade from qvgrade where g1comp = ? order by g1grade"),
                                             {ABC});
        QStringList out;
        while (q.next())
            out << q.value(0).toString().replace(QRegularExpression(QStringLiteral(" +$")), QString());
        return out;
    }
    // A column name cannot be bound as a parameter, so it is put into the text of the statement;
    // the company and the grade are bound.
    QVariant gradeValue(const QString& grade, const char* column)
    {
        return scalar(QStringLiteral("select %1 from qvgrade where g1comp = ? and g1grade = ?").arg(QLatin1String(column)),
                      {ABC, grade});
    }
    // These are the codes in the list held in the context, whereas gradeCodes reads the table.
    // Tests compare the two to see that list and rows agree.
    QStringList listCodes()
    {
        QStringList out;
        for (const auto& e : qv::ctx().gradelist)
            out << e.code;
        return out;
    }

private:
    QStringList otherBefore_;
};

// The cases build on each other: the first creates "  WGR1", and the second needs it to be there
// already.
TEST_F(GradeCategoryTest, NewGradeOnlyWhenTheCompanyHasNone)
{
    qv::Context& c = qv::ctx();
    addGrade(ABC, QStringLiteral("    a1"), 80);
    struct Case {
        const char* code;
        bool created;
    } cases[] = {
        {"  WGR1", true},    // the other company's grade of that code does not count
        {"  WGR1", false},   // now it exists: untouched
        {"    a1", false},
        {"    A1", false},   // kept in lower case: the same grade
        {"", false},
        {"  ", false},
    };
    for (const Case& k : cases) {
        // The codes are read anew for each case, so the expected size is one more than before for
        // a created grade and unchanged otherwise.
        const QStringList before = gradeCodes();
        c.m1grade = QString::fromUtf8(k.code);
        qv::b38newgrade();
        EXPECT_EQ(gradeCodes().size(), before.size() + (k.created ? 1 : 0)) << k.code;
    }
    // A new grade is named after its code without the blanks. The grade "    a1" keeps the plain
    // "Grade" and the minimum of 80 it was stored with, although it was asked for in both letter
    // cases.
    EXPECT_EQ(gradeValue(QStringLiteral("  WGR1"), "g1desc").toString().trimmed(), QStringLiteral("Grade WGR1"));
    EXPECT_EQ(gradeValue(QStringLiteral("    a1"), "g1desc").toString().trimmed(), QStringLiteral("Grade"));
    EXPECT_DOUBLE_EQ(gradeValue(QStringLiteral("    a1"), "g1newmin").toDouble(), 80);

    // An existing grade keeps its name and amounts.
    setGrade(QStringLiteral("  WGR1"), QStringLiteral("g1desc = ?, g1newmin = ?"), {QStringLiteral("Clerk"), 150.0});
    // The row was changed by a direct statement, so the table is closed to keep an earlier reading
    // from being used.
    qv::dm().qvgradetbl.close();
    c.m1grade = QStringLiteral("  WGR1");
    qv::b38newgrade();
    EXPECT_EQ(gradeValue(QStringLiteral("  WGR1"), "g1desc").toString().trimmed(), QStringLiteral("Clerk"));
    EXPECT_DOUBLE_EQ(gradeValue(QStringLiteral("  WGR1"), "g1newmin").toDouble(), 150);

    // A code that the column cannot hold is refused, not cut into another code.
    c.m1grade = QStringLiteral("WGR1234");
    qv::b38newgrade();
    EXPECT_TRUE(dialogs->saw(qv::gradeCodeTooLong(QStringLiteral("WGR1234"))));
    // The two are "    a1" and "  WGR1". Cutting the seven characters to six would have added
    // "WGR123" as a third.
    EXPECT_EQ(gradeCodes().size(), 2);
}

// The look-up ignores letter case and puts the stored spelling back into m1grade, so code that
// uses it afterwards has the key of the row.
TEST_F(GradeCategoryTest, LocateFindsAGradeKeptInAnotherCase)
{
    qv::Context& c = qv::ctx();
    addGrade(ABC, QStringLiteral("    a1"), 80);
    c.m1grade = QStringLiteral("    A1");
    qv::f129locategrade();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.m1grade, QStringLiteral("    a1"));
    EXPECT_DOUBLE_EQ(c.g1newmin, 80);
}

TEST_F(GradeCategoryTest, ListRewritesLeftJustifiedCodesWithEveryField)
{
    qv::Context& c = qv::ctx();
    addGrade(ABC, QStringLiteral("  WGR1"), 300);
    addGrade(ABC, QStringLiteral("WGR2"), 200);   // kept left-justified
    // Many columns get values of their own, text, amounts and flags alike, so that one lost while
    // the row moves to its new code shows in the comparison.
    setGrade(QStringLiteral("WGR2"),
             QStringLiteral("g1desc = ?, g1minwage = ?, g1nece = ?, g1necc = ?, g1pense = ?, g1housing = ?, g1minflag = ?, "
                            "g1usdportion = ?, g1print = ?, g1ourmin = ?, g1necminimum = ?, g1yr3 = ?, g1aflag1 = ?"),
             {QStringLiteral("Driver"), 180.0, 2.5, 3.5, 4.25, 30.0, QStringLiteral("Y"), 120.0, QStringLiteral("Y"),
              210.0, 190.0, 7.0, QStringLiteral("Y")});
    const QStringList before = rows(QStringLiteral("select * from qvgrade where g1comp = ? and g1grade = ?"),
                                    {ABC, QStringLiteral("WGR2")});
    ASSERT_EQ(before.size(), 1);

    ASSERT_TRUE(qv::f136numgrades());
    EXPECT_EQ(gradeCodes(), (QStringList{QStringLiteral("  WGR1"), QStringLiteral("  WGR2")}));
    EXPECT_EQ(listCodes(), (QStringList{QStringLiteral("  WGR1"), QStringLiteral("  WGR2")}));
    EXPECT_EQ(c.gradecount, 2);
    QStringList after = rows(QStringLiteral("select * from qvgrade where g1comp = ? and g1grade = ?"),
                             {ABC, QStringLiteral("  WGR2")});
    ASSERT_EQ(after.size(), 1);
    // The code is the one column allowed to differ. It is turned back to its left-justified form,
    // with two blanks behind to fill the six characters, and then the whole row must be equal.
    EXPECT_EQ(after.first().replace(QStringLiteral("G1GRADE=  WGR2"), QStringLiteral("G1GRADE=WGR2  ")), before.first());

    // Built again: nothing to rewrite, the same list.
    ASSERT_TRUE(qv::f136numgrades());
    EXPECT_EQ(listCodes(), (QStringList{QStringLiteral("  WGR1"), QStringLiteral("  WGR2")}));
    // The list counts from 0 and follows the codes, so entry 1 is "  WGR2" with the values given
    // above.
    EXPECT_EQ(c.gradelist[1].name, QStringLiteral("Driver"));
    EXPECT_DOUBLE_EQ(c.gradelist[1].nece, 2.5);
    EXPECT_DOUBLE_EQ(c.gradelist[1].minwage, 180);
}

TEST_F(GradeCategoryTest, ListHoldsEachGradeOnce)
{
    // The same grade kept both ways: one row and one entry remain, with the left-justified row's
    // values, and a code kept with a blank inside joins up.
    addGrade(ABC, QStringLiteral("  WGR3"), 300);
    addGrade(ABC, QStringLiteral("WGR3"), 333);
    addGrade(ABC, QStringLiteral("W GR4"), 400);
    ASSERT_TRUE(qv::f136numgrades());
    // Three rows become two. "W GR4" loses its inner blank and is padded in front to "  WGR4".
    EXPECT_EQ(gradeCodes(), (QStringList{QStringLiteral("  WGR3"), QStringLiteral("  WGR4")}));
    EXPECT_EQ(listCodes(), gradeCodes());
    // The left-justified row's 333 replaces the 300 of the row that already had the right code.
    EXPECT_DOUBLE_EQ(gradeValue(QStringLiteral("  WGR3"), "g1newmin").toDouble(), 333);
    EXPECT_DOUBLE_EQ(gradeValue(QStringLiteral("  WGR4"), "g1newmin").toDouble(), 400);
}

TEST_F(GradeCategoryTest, RewriteKeepsTheStoredMinimumNotTheAdjustedOne)
{
    // A mining company paying a percentage of the set wage reads its minimums reduced; the rewrite
    // stores the minimum as it was kept.
    qv::Context& c = qv::ctx();
    // These settings together make the minimum come out reduced when read: 50 percent of 400 is
    // 200.
    c.secmin = true;
    c.p7flag122 = QStringLiteral("E");
    c.q1flag86 = QStringLiteral("Y");
    c.q1pcntsalary = 50;
    c.c3crossrate = 10;
    addGrade(ABC, QStringLiteral("WGR5"), 400);
    ASSERT_TRUE(qv::f136numgrades());
    // Had the rewrite saved the minimum from the list, the row would now hold 200, and another
    // rewrite could reduce it once more.
    EXPECT_DOUBLE_EQ(gradeValue(QStringLiteral("  WGR5"), "g1newmin").toDouble(), 400);
    ASSERT_EQ(c.gradecount, 1);
    EXPECT_DOUBLE_EQ(c.gradelist[0].newmin, 200);   // as read
}

TEST_F(GradeCategoryTest, ListColumnsAndTheDifference)
{
    qv::Context& c = qv::ctx();
    addGrade(ABC, QStringLiteral("    a1"), 300);
    setGrade(QStringLiteral("    a1"), QStringLiteral("g1minwage = ?, g1nece = ?"), {260.0, 1.75});
    // With 200 normal hours and a farm on "S", the minimum wage of 260 becomes 1.3 an hour and the
    // new minimum of 300 becomes 1.5.
    c.c2normaltime = 200;
    struct Case {
        bool farm;
        const char* held;
        double col4, col5, diff;
    } cases[] = {
        {false, "S", 260, 300, 40},
        {false, "R", 260, 300, 40},
        {true, "S", 1.3, 487.5, 486.2},        // 1.5 an hour x 325
        {true, "R", 260, 97500, 97240},
    };
    // Column 4 comes from g1minwage and column 5 from g1newmin, and the difference is column 5
    // less column 4. Only a farm on "S" divides by the normal hours, and only a farm multiplies
    // column 5 by 325: 300 x 325 is 97500, less 260 gives 97240.
    for (const Case& k : cases) {
        c.farmzwg = k.farm;
        c.p7flag97 = QString::fromUtf8(k.held);
        ASSERT_TRUE(qv::f136numgrades());
        ASSERT_EQ(c.gradecount, 1);
        EXPECT_DOUBLE_EQ(c.gradelist[0].column4, k.col4) << k.farm << k.held;
        EXPECT_DOUBLE_EQ(c.gradelist[0].column5, k.col5) << k.farm << k.held;
        // f137findgrade searches the list that f136numgrades has just built, so the list has to be
        // rebuilt before each search for the new settings to count.
        c.m1grade = QStringLiteral("    a1");
        qv::f137findgrade();
        // Positions count from 1, while gradelist is indexed from 0; position 0 means that nothing
        // was found.
        EXPECT_EQ(c.gradeposition, 1);
        EXPECT_DOUBLE_EQ(c.gradediffvalue, k.diff) << k.farm << k.held;
        // The amounts handed back are the stored ones in every case. Only the columns and the
        // difference depend on the settings.
        EXPECT_DOUBLE_EQ(c.g1newmin, 300);
        EXPECT_DOUBLE_EQ(c.g1minwage, 260);
        EXPECT_DOUBLE_EQ(c.g1nece, 1.75);
        EXPECT_EQ(c.gradedescshown, QStringLiteral("Grade"));
    }

    // A code that differs only in letter case is not in the list.
    c.m1grade = QStringLiteral("    A1");
    // Unlike f129locategrade, this search is exact. A miss also clears what the last hit left
    // behind, so no old amounts remain under a code that was not found.
    qv::f137findgrade();
    EXPECT_EQ(c.gradeposition, 0);
    EXPECT_TRUE(c.g1desc.isEmpty());
    EXPECT_DOUBLE_EQ(c.g1newmin, 0);
    EXPECT_DOUBLE_EQ(c.gradediffvalue, 0);
}

TEST_F(GradeCategoryTest, FarmWithoutNormalHoursIsToldAndGetsNoList)
{
    qv::Context& c = qv::ctx();
    // The code is left-justified on purpose: a list built in spite of the missing hours would have
    // rewritten it.
    addGrade(ABC, QStringLiteral("WGR2"), 200);
    c.farmzwg = true;
    c.p7flag97 = QStringLiteral("S");
    c.c2normaltime = 0;
    // An old count is put in to show that the refusal resets it and does not merely leave it
    // alone.
    c.gradecount = 7;
    EXPECT_FALSE(qv::f136numgrades());
    EXPECT_TRUE(dialogs->saw(qv::kNoNormalHours));
    EXPECT_EQ(c.gradecount, 0);
    EXPECT_TRUE(c.gradelist.empty());
    EXPECT_EQ(gradeCodes(), QStringList{QStringLiteral("WGR2")});   // nothing rewritten

    // Rates held per hour need no division: the list is built.
    c.p7flag97 = QStringLiteral("R");
    EXPECT_TRUE(qv::f136numgrades());
    EXPECT_EQ(c.gradecount, 1);
}

// Both parts of the key, grade and category, must match, each in either letter case. The last two
// cases miss on one part each.
TEST_F(GradeCategoryTest, CategoryInAnyLetterCase)
{
    qv::Context& c = qv::ctx();
    addCategory(ABC, QStringLiteral("    a1"), QStringLiteral("B"), QStringLiteral("Casual B"), 10);
    struct Case {
        const char* grade;
        const char* cat;
        const char* found;
    } cases[] = {
        {"    a1", "B", "Y"},
        {"    A1", "b", "Y"},
        {"    a1", "C", "N"},
        {"    a2", "B", "N"},
    };
    for (const Case& k : cases) {
        c.m1grade = QString::fromUtf8(k.grade);
        c.m1cat = QString::fromUtf8(k.cat);
        // Old values are planted before each read, so a miss that left the fields alone would be
        // seen.
        c.c11desc = QStringLiteral("stale");
        c.c11day0 = c.c11day6 = 55;
        qv::f290locatecat();
        EXPECT_EQ(c.foundflag, QString::fromUtf8(k.found)) << k.grade << k.cat;
        if (c.foundflag == QLatin1String("Y")) {
            // The stored spelling replaces what was asked for: "    A1" and "b" come back as "
            // a1" and "B".
            EXPECT_EQ(c.m1grade, QStringLiteral("    a1"));
            EXPECT_EQ(c.m1cat, QStringLiteral("B"));
            EXPECT_EQ(c.c11desc, QStringLiteral("Casual B"));
            EXPECT_DOUBLE_EQ(c.c11day0, 10);
            EXPECT_DOUBLE_EQ(c.c11day1, 9);
            // Day 2 was not given when the category was stored and is read as zero.
            EXPECT_DOUBLE_EQ(c.c11day2, 0);
            EXPECT_DOUBLE_EQ(c.c11day6, 4);
        } else {
            EXPECT_TRUE(c.c11desc.isEmpty());
            EXPECT_DOUBLE_EQ(c.c11day0, 0);
            EXPECT_DOUBLE_EQ(c.c11day6, 0);
        }
    }
}

// A report run clears the old marks, marks the chosen codes and then filters on the marks. "
// WGR3" and "FARM" start out marked, so a clear that missed them would show up in the lists.
TEST_F(GradeCategoryTest, PrintMarksOfGradesAndCostCentres)
{
    qv::Context& c = qv::ctx();
    addGrade(ABC, QStringLiteral("  WGR1"), 1);
    addGrade(ABC, QStringLiteral("  WGR2"), 2);
    addGrade(ABC, QStringLiteral("  WGR3"), 3);
    exec(QStringLiteral("update qvgrade set g1print = 'Y' where g1comp = ? and g1grade = ?"), {ABC, QStringLiteral("  WGR3")});
    addCost(ABC, QStringLiteral("ADMIN"));
    addCost(ABC, QStringLiteral("FARM"));
    addCost(ABC, QStringLiteral("zzzzzz"));
    exec(QStringLiteral("update qvcost set c1print = 'Y' where c1comp = ? and c1cost = ?"), {ABC, QStringLiteral("FARM")});

    qv::f204cleargprint();
    qv::f204clearcprint();
    for (const char* code : {"  WGR1", "MISSING"}) {
        // The code to mark is passed in m1cost for grades as well as for cost centres. A code
        // without a row, such as "MISSING", must add nothing to the list.
        c.m1cost = QString::fromUtf8(code);
        qv::f206postgprint();
    }
    for (const char* code : {"ADMIN", "zzzzzz", "NONE"}) {
        c.m1cost = QString::fromUtf8(code);
        qv::f205writec1print();
    }
    qv::f206filtergrade();
    qv::f206filtercost();

    QStringList shown;
    qv::Table& g = qv::dm().qvgradetbl.ensureOpen();
    for (g.first(); !g.eof(); g.next())
        shown << g.field("g1comp").asString() + g.field("g1grade").asString();
    // The second company's grades have been marked since SetUp, so their absence shows that the
    // filter also tests the company.
    EXPECT_EQ(shown, QStringList{QStringLiteral("ABC  WGR1")});
    shown.clear();
    qv::Table& k = qv::dm().qvcosttbl.ensureOpen();
    for (k.first(); !k.eof(); k.next())
        shown << k.field("c1comp").asString() + k.field("c1cost").asString();
    // Cost centre "zzzzzz" was marked too, as the check of its c1print shows, but the filter
    // leaves it out.
    EXPECT_EQ(shown, QStringList{QStringLiteral("ABCADMIN")});
    // The two are "  WGR2" and "  WGR3"; the mark the latter started with is now a stored "N".
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvgrade where g1comp = ? and g1print = 'N'"), {ABC}).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select c1print from qvcost where c1comp = ? and c1cost = 'zzzzzz'"), {ABC}).toString(),
              QStringLiteral("Y"));

    // A filter left on does not keep the next run's clear from the company's marked rows.
    qv::f204cleargprint();
    qv::f204clearcprint();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvgrade where g1comp = ? and g1print = 'Y'"), {ABC}).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcost where c1comp = ? and c1print = 'Y'"), {ABC}).toInt(), 0);
    // The filters are switched off so that they do not stay on the table objects after this test.
    qv::dm().qvgradetbl.setFiltered(false);
    qv::dm().qvcosttbl.setFiltered(false);
}

} // namespace
