// The NEC minimum-wage tables on a real company database: which table a sector and pay date load,
// the grades they post into QVGRADE (and only the current company's), the table-grade check, and
// the sector tables themselves.
#include "codes/minwagegrades.h"
#include "codes/sectorwages.h"

#include "common/context.h"
#include "employees/employeerows.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

// A copy of one QVGRADE row. A null amount reads as 0, just like the defaults here, so a zero
// alone does not tell whether the grade exists; found does.
struct Grade {
    QString desc;
    double newmin = 0, minwage = 0, usd = 0, rtgs = 0, fixed = 0, lastmine = 0, mining = 0, hort = 0, necmin = 0;
    double nece = 0, ourmin = 0;
    bool found = false;
};

// A test normally calls load() to fill the in-memory wage table and post it into QVGRADE, then
// reads the stored rows with grade(). Whatever a test does, TearDown afterwards checks that the
// other company's rows and the caller's grade code are unchanged.
class WageTest : public EmployeeTest {
protected:

    // A statement beside the data module: its tables read the rows afresh afterwards.
    void change(const QString& sql)
    {
        exec(sql);
        for (qv::Table* t : {&qv::dm().qvnectbl, &qv::dm().qvgradetbl, &qv::dm().qvmastertbl, &qv::dm().qvquesttbl})
            t->close();
    }
    void SetUp() override
    {
        EmployeeTest::SetUp();
        qv::Context& c = qv::ctx();
        // These switches are the common starting point: set rates paid, one currency, monthly pay
        // and no hourly conversion. A test changes just the ones it is about, before it calls
        // load().
        c.q1flag73 = QStringLiteral("Y");
        c.q1flag25 = QStringLiteral("N");
        c.p7flag122 = QStringLiteral("N");
        c.p7flag97 = QStringLiteral("S");
        c.c2paid = QStringLiteral("M");
        c.necuserates = QStringLiteral("Y");
        // A marker that belongs to no wage table. The routines use m1grade while they work and
        // must put it back, so a test that sets it itself has to restore this value before it
        // ends.
        c.m1grade = QStringLiteral("  MINE");
        // The other company's grades under the same codes.
        for (const char* g : {"     1", "    a1", "    b4", "  WGR1", "     3"})
            addGrade(QStringLiteral("XYZ"), QString::fromLatin1(g), 1.23);
    }

    void TearDown() override
    {
        // The other company's grades are never touched.
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select G1DESC, G1NEWMIN, G1NECMINIMUM from QVGRADE where G1COMP = 'XYZ'"));
        // The rows are counted because the loop alone would pass with no row to look at, for
        // instance if the grades had been deleted.
        int n = 0;
        while (q.next()) {
            ++n;
            EXPECT_EQ(q.value(0).toString().trimmed(), QStringLiteral("Grade"));
            EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1.23);
            EXPECT_TRUE(q.value(2).isNull());
        }
        EXPECT_EQ(n, 5);
        EXPECT_EQ(qv::ctx().m1grade, QStringLiteral("  MINE"));   // the caller's grade is kept
        // The base class comes last, since the check above still needs the database and the
        // context.
        EmployeeTest::TearDown();
    }

    // Unlike a plain addGrade, this closes the grade table afterwards, so a row added after an
    // earlier load is seen by the next one.
    void newGrade(const QString& code, double newmin)
    {
        addGrade(QStringLiteral("ABC"), code, newmin);
        qv::dm().qvgradetbl.close();
    }

    // The sector and the pay date, written day/month/year, choose the table. The changerates
    // argument, Y unless given, says whether amounts are to be posted over the company's own.
    void load(const char* sector, const char* paydate, const char* changerates = "Y")
    {
        qv::Context& c = qv::ctx();
        c.p7sector = QString::fromLatin1(sector);
        c.c2paydate = QString::fromLatin1(paydate);
        qv::f131checkgraderate(QString::fromLatin1(changerates));
    }

    // The code must match in padding and in case, so asking for "    a1" and for "    A1" shows
    // which of the two spellings is stored.
    Grade grade(const QString& code)
    {
        // A direct query reads the stored row, whatever the data module's grade table currently
        // holds or is filtered to.
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select G1DESC, G1NEWMIN, G1MINWAGE, G1USDPORTION, G1RTGSPORTION, G1FIXEDRTGS, "
                           "G1LASTMINEUSD, G1MINING, G1HORTMIN, G1NECMINIMUM, G1NECE, G1OURMIN from QVGRADE "
                           "where G1COMP = 'ABC' and G1GRADE = ?"),
            {code});
        Grade g;
        if (!q.next())
            return g;
        g.found = true;
        g.desc = q.value(0).toString().trimmed();
        // The pointers follow the select list: column 0 is the description, so the first pointer
        // takes column 1, G1NEWMIN, and the eleventh takes column 11, G1OURMIN. A column added to
        // one list must be added at the same place in the other, and the loop's 11 raised.
        double* v[] = {&g.newmin, &g.minwage, &g.usd, &g.rtgs, &g.fixed, &g.lastmine, &g.mining, &g.hort, &g.necmin, &g.nece, &g.ourmin};
        for (int i = 0; i < 11; ++i)
            *v[i] = q.value(i + 1).toDouble();
        return g;
    }
    int gradeCount() { return scalar(QStringLiteral("select count(*) from QVGRADE where G1COMP = 'ABC'")).toInt(); }
    QStringList tableCodes()
    {
        QStringList out;
        // Grades sit in slots 1 to 16, so the loop leaves slot 0 out.
        for (int i = 1; i <= 16; ++i)
            out << qv::ctx().necwagetable[size_t(i)].grade;
        // Empty slots are dropped from the end alone; a gap in the middle stays as an empty text.
        // The size is therefore the position of the last filled slot, and 0 when nothing is
        // loaded.
        while (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
};

TEST_F(WageTest, MiningBeforeAndFromJuly2025)
{
    // This date and the 01/07/2025 used below are the two sides of the change of table.
    load("Min", "30/06/2025");
    Grade g = grade(QStringLiteral("     1"));
    ASSERT_TRUE(g.found);
    EXPECT_EQ(g.desc, QStringLiteral("Grade 1"));
    EXPECT_DOUBLE_EQ(g.newmin, 387.66);
    EXPECT_DOUBLE_EQ(g.minwage, 369.20);
    EXPECT_DOUBLE_EQ(g.lastmine, 239.98);
    EXPECT_DOUBLE_EQ(g.usd, 0);   // ZWG only: the US$ column is not filled
    EXPECT_DOUBLE_EQ(g.necmin, 387.66);
    // With no US$ portion, the whole 387.66 falls to this side of the split.
    EXPECT_DOUBLE_EQ(g.rtgs, 387.66);
    EXPECT_EQ(gradeCount(), 13);

    load("Min", "01/07/2025");
    g = grade(QStringLiteral("     1"));
    EXPECT_DOUBLE_EQ(g.newmin, 391.39);
    // The second load runs over the same rows, so the 239.98 posted before has to be overwritten
    // with 0, not left standing.
    EXPECT_DOUBLE_EQ(g.lastmine, 0);
    g = grade(QStringLiteral("    13"));
    EXPECT_DOUBLE_EQ(g.newmin, 907.77);
    EXPECT_DOUBLE_EQ(g.minwage, 856.30);

    // Both currencies with an additional US$ salary: the US$ portion and the split.
    qv::ctx().p7flag122 = QStringLiteral("E");
    qv::ctx().q1flag25 = QStringLiteral("Y");
    // Going back to the June date brings back the 387.66 total that the split below is worked
    // from.
    load("Min", "30/06/2025");
    g = grade(QStringLiteral("     1"));
    EXPECT_DOUBLE_EQ(g.usd, 263.61);
    EXPECT_DOUBLE_EQ(g.mining, 263.61);
    // The rest of the wage after the US$ portion: 387.66 - 263.61 = 124.05. It comes from a
    // subtraction, so a tiny rounding difference is allowed.
    EXPECT_NEAR(g.rtgs, 124.05, 1e-9);
}

TEST_F(WageTest, CompanyNotPayingSetRatesKeepsItsGradesButMining)
{
    addGrade(QStringLiteral("ABC"), QStringLiteral("    a1"), 50);
    qv::ctx().q1flag73 = QStringLiteral("N");
    load("Agr", "01/07/2025", "N");
    EXPECT_DOUBLE_EQ(grade(QStringLiteral("    a1")).newmin, 50);
    EXPECT_EQ(gradeCount(), 1);
    EXPECT_EQ(tableCodes().size(), 10);   // loaded all the same

    // Mining still creates its grades with their names and NEC minimums, amounts left alone.
    newGrade(QStringLiteral("     2"), 77);
    change(QStringLiteral("update QVGRADE set G1DESC = 'Old name' where G1COMP = 'ABC' and G1GRADE = '     2'"));
    load("Min", "30/06/2025", "N");
    // Thirteen mining grades and the farm grade a1 make 14; grade 2 already existed and is
    // renamed, not added again.
    EXPECT_EQ(gradeCount(), 14);
    Grade g = grade(QStringLiteral("     2"));
    EXPECT_EQ(g.desc, QStringLiteral("Grade 2"));
    EXPECT_DOUBLE_EQ(g.newmin, 77);
    EXPECT_DOUBLE_EQ(g.necmin, 390.76);
    // Grade 5 did not exist, so it is created with its NEC minimum of 411.16 but without a wage of
    // its own.
    g = grade(QStringLiteral("     5"));
    EXPECT_DOUBLE_EQ(g.newmin, 0);
    EXPECT_DOUBLE_EQ(g.necmin, 411.16);

    // Changerates "Y" while the company does not pay the set rates: no loader runs.
    load("Agr", "01/07/2025", "Y");
    // The mining codes of the load before must be gone from memory. That is why the check below
    // does not find a1, although that grade is still in QVGRADE.
    EXPECT_TRUE(tableCodes().isEmpty());
    qv::ctx().m1grade = QStringLiteral("    a1");
    qv::f171checknecgrade();
    EXPECT_EQ(qv::ctx().necgradefound, QStringLiteral("N"));
    qv::ctx().m1grade = QStringLiteral("  MINE");
}

TEST_F(WageTest, FarmTablesAndTheNewRatesSwitch)
{
    load("Agr", "01/06/2025");
    EXPECT_TRUE(qv::ctx().farmnewrates);
    Grade g = grade(QStringLiteral("    A1"));   // posted codes are in capitals
    EXPECT_EQ(g.desc, QStringLiteral("Grade a1"));
    EXPECT_DOUBLE_EQ(g.newmin, 80);
    EXPECT_DOUBLE_EQ(g.hort, 110);
    EXPECT_DOUBLE_EQ(g.usd, 52);
    EXPECT_DOUBLE_EQ(grade(QStringLiteral("    C2")).newmin, 159);

    // One day before the new rates begin. The horticulture minimum of 110 from the first load must
    // be written back to 0 along with the lower wage.
    load("Agr", "31/05/2025");
    EXPECT_FALSE(qv::ctx().farmnewrates);
    g = grade(QStringLiteral("    A1"));
    EXPECT_DOUBLE_EQ(g.newmin, 75);
    EXPECT_DOUBLE_EQ(g.hort, 0);
    // Still ten after two loads: the second one updated the grades the first one created.
    EXPECT_EQ(gradeCount(), 10);

    load("Hor", "01/05/2025");
    EXPECT_DOUBLE_EQ(grade(QStringLiteral("    B3")).newmin, 143);
    EXPECT_DOUBLE_EQ(grade(QStringLiteral("    B3")).hort, 0);
}

TEST_F(WageTest, GradeInAnotherCaseIsUpdatedNotDoubled)
{
    addGrade(QStringLiteral("ABC"), QStringLiteral("    a1"), 10);
    // The update goes through change() so that the load reads 4.5 and 9 from a reopened table; an
    // old copy of the row could otherwise write its former values back.
    change(QStringLiteral("update QVGRADE set G1NECE = 4.5, G1OURMIN = 9 where G1COMP = 'ABC' and G1GRADE = '    a1'"));
    load("Tim", "31/12/2024");
    // Ten and not eleven, because the table's A1 was matched to the company's a1 regardless of
    // case.
    EXPECT_EQ(gradeCount(), 10);
    EXPECT_FALSE(grade(QStringLiteral("    A1")).found);
    Grade g = grade(QStringLiteral("    a1"));
    EXPECT_DOUBLE_EQ(g.newmin, 135);
    EXPECT_DOUBLE_EQ(g.minwage, 127);
    EXPECT_DOUBLE_EQ(g.nece, 4.5);    // fields outside the table keep their values
    EXPECT_DOUBLE_EQ(g.ourmin, 9);

    load("Tim", "01/01/2025");
    EXPECT_DOUBLE_EQ(grade(QStringLiteral("    a1")).newmin, 142);
    // A2 was not there before the loads, so it is created in capitals, while the older a1 next to
    // it keeps its spelling.
    EXPECT_DOUBLE_EQ(grade(QStringLiteral("    A2")).usd, 139);

    // A farm company whose council does not use the set rates keeps farm grades in lower case;
    // a grade kept in capitals is the one updated.
    newGrade(QStringLiteral("    Z1"), 1);
    qv::Context& c = qv::ctx();
    c.p7sector = QStringLiteral("Agr");
    c.necuserates = QStringLiteral("N");
    c.changerates = QStringLiteral("Y");
    c.m1grade = QStringLiteral("    z1");
    c.wagegradedesc = QStringLiteral("Grade z1");
    c.wagenewmin = 66;
    // Posts one grade straight from the context, without a loader: the code from m1grade, the name
    // and the amounts from the wage fields set above.
    qv::f134postgrade();
    c.m1grade = QStringLiteral("  MINE");
    // Asked to post z1, the routine must find Z1 and replace its 1 with 66; a separate z1 row
    // would mean the grade had been doubled.
    EXPECT_FALSE(grade(QStringLiteral("    z1")).found);
    EXPECT_DOUBLE_EQ(grade(QStringLiteral("    Z1")).newmin, 66);
}

TEST_F(WageTest, NothingStaleIsPosted)
{
    // Transport with both currencies fills the US$ portion; Construction fills no US$ column,
    // so its grades carry none.
    qv::Context& c = qv::ctx();
    c.p7flag122 = QStringLiteral("E");
    c.q1flag25 = QStringLiteral("Y");
    // Half of the wage becomes the US$ portion: 363 / 2 = 181.5, which leaves 181.5 for the other
    // currency. This load also fills the US$ column that the next one must not inherit.
    load("Tra", "01/01/2025");
    Grade g = grade(QStringLiteral("    B4"));
    EXPECT_DOUBLE_EQ(g.newmin, 363);
    EXPECT_DOUBLE_EQ(g.minwage, 363);
    EXPECT_DOUBLE_EQ(g.usd, 181.5);
    EXPECT_DOUBLE_EQ(g.mining, 181.5);
    EXPECT_DOUBLE_EQ(g.rtgs, 181.5);
    EXPECT_DOUBLE_EQ(grade(QStringLiteral("    S3")).newmin, 617);

    // Leftover posting values (as a grade read would leave them) are not written either.
    c.wagelastmineusd = 99;
    c.wagefixedrtgs = 98;
    load("Con", "01/01/2020");
    g = grade(QStringLiteral("   BEI"));
    // The name is "Grade " followed by the six-character code with its blanks, so three blanks of
    // padding and the one after the word make four.
    EXPECT_EQ(g.desc, QStringLiteral("Grade    BEI"));
    EXPECT_DOUBLE_EQ(g.newmin, 108.29);
    EXPECT_DOUBLE_EQ(g.usd, 0);
    EXPECT_DOUBLE_EQ(g.lastmine, 0);
    EXPECT_DOUBLE_EQ(g.fixed, 0);
    // The table in memory is checked to its last slot, since Transport had filled US$ portions
    // there and a later posting would pick up any that remained.
    for (int i = 1; i <= 16; ++i)
        EXPECT_DOUBLE_EQ(c.necwagetable[size_t(i)].usdportion, 0) << i;
}

TEST_F(WageTest, HourlyRates)
{
    qv::Context& c = qv::ctx();
    // R turns the table's amounts into hourly rates by dividing them by the normal hours in
    // c2normaltime.
    c.p7flag97 = QStringLiteral("R");
    c.c2normaltime = 0;   // no hours: amounts as they are
    load("Lum", "01/02/2025");
    EXPECT_DOUBLE_EQ(grade(QStringLiteral("    A1")).newmin, 230);
    c.c2normaltime = 195;
    load("Lum", "01/02/2025");
    Grade g = grade(QStringLiteral("    A1"));
    EXPECT_DOUBLE_EQ(g.newmin, 1.1795);   // 230 / 195 to four decimals
    EXPECT_DOUBLE_EQ(g.usd, 1.13);        // 220 / 195 to cents
}

TEST_F(WageTest, TextileByPayFrequency)
{
    // The day before the textile table starts: no codes are loaded and nothing is posted.
    load("Tex", "31/01/2023");
    EXPECT_TRUE(tableCodes().isEmpty());
    EXPECT_EQ(gradeCount(), 0);

    qv::ctx().c2paid = QStringLiteral("W");
    load("Tex", "01/02/2023");
    Grade g = grade(QStringLiteral("     3"));
    EXPECT_EQ(g.desc, QStringLiteral("Grade 3"));
    EXPECT_DOUBLE_EQ(g.newmin, 47.84);
    // The two portions add up to the wage: 26.31 + 21.53 = 47.84.
    EXPECT_DOUBLE_EQ(g.rtgs, 26.31);
    EXPECT_DOUBLE_EQ(g.fixed, 26.31);
    EXPECT_DOUBLE_EQ(g.usd, 21.53);
    EXPECT_DOUBLE_EQ(g.lastmine, 0);
    EXPECT_EQ(gradeCount(), 16);

    qv::ctx().c2paid = QStringLiteral("M");
    load("Tex", "01/02/2024");
    EXPECT_DOUBLE_EQ(grade(QStringLiteral("    16")).newmin, 402.60);

    // A fortnightly payroll: the grades are recognised, not rewritten with zeros.
    qv::ctx().c2paid = QStringLiteral("F");
    load("Tex", "01/02/2024");
    EXPECT_EQ(tableCodes().size(), 16);
    // A pay frequency without a table still loads the sixteen codes, but with zero amounts. Grade
    // 16 must therefore keep the 402.60 of the monthly load.
    EXPECT_DOUBLE_EQ(qv::ctx().necwagetable[3].newmin, 0);
    EXPECT_DOUBLE_EQ(grade(QStringLiteral("    16")).newmin, 402.60);
}

TEST_F(WageTest, OtherSectorsPostTheirGrades)
{
    // The date pairs mostly stand on either side of a change, such as 31/07/2023 and 01/08/2023
    // for Com. The name is compared separately because it need not repeat the code: Mot's grade "
    // 1" is called "Grade a1".
    struct Case {
        const char* sector;
        const char* paydate;
        const char* code;
        const char* desc;
        double newmin, minwage;
        int grades;
    } cases[] = {
        {"Com", "31/07/2023", "    1A", "Grade 1a", 0, 150, 13},
        {"Com", "01/08/2023", "    12", "Grade 12", 488, 0, 13},
        {"Fur", "01/04/2025", "     J", "Grade J", 279, 0, 10},
        {"Fur", "31/03/2025", "     A", "Grade A", 80000, 0, 10},
        {"Mot", "30/06/2019", "     1", "Grade a1", 0, 0, 11},
        {"Mot", "01/07/2019", "    11", "Grade a11", 797.44, 0, 11},
        {"Kap", "30/09/2019", "    C2", "Grade c2", 600, 410, 10},
        {"Ago", "01/11/2021", "    B5", "Grade b5", 19470, 13907, 10},
        {"Ago", "31/10/2021", "    B5", "Grade b5", 13907, 0, 10},
        {"Tea", "31/01/2020", "    A3", "Grade a3", 719, 0, 10},
        {"Tea", "01/02/2020", "    A3", "Grade a3", 719, 466, 10},
        {"Eng", "01/06/2025", "  TRN1", "Grade   TRN1", 425.82, 401.72, 16},
        {"Eng", "31/05/2025", "   SW4", "Grade    SW4", 326.07, 326.07, 16},
        {"Lum", "31/01/2025", "    B5", "Grade B5", 356, 0, 8},
    };
    for (const Case& k : cases) {
        // Starting from no grades makes the count below the sector's own number, and keeps a code
        // shared by two sectors from carrying over an amount.
        change(QStringLiteral("delete from QVGRADE where G1COMP = 'ABC'"));
        load(k.sector, k.paydate);
        const Grade g = grade(QString::fromLatin1(k.code));
        // A missing grade would read as zeros, and several cases expect 0, so its existence has to
        // be settled first.
        ASSERT_TRUE(g.found) << k.sector << " " << k.code;
        EXPECT_EQ(g.desc, QString::fromLatin1(k.desc)) << k.sector;
        EXPECT_DOUBLE_EQ(g.newmin, k.newmin) << k.sector << " " << k.paydate;
        EXPECT_DOUBLE_EQ(g.minwage, k.minwage) << k.sector << " " << k.paydate;
        EXPECT_EQ(gradeCount(), k.grades) << k.sector;
    }
    // This reads the grades left by the last case of the loop, so the Lum case has to stay last.
    EXPECT_DOUBLE_EQ(grade(QStringLiteral("    B1")).usd, 231);   // Lumber before February 2025

    // Furniture: every position carries the US$ portion; J is a table grade.
    load("Fur", "01/04/2025");
    EXPECT_DOUBLE_EQ(grade(QStringLiteral("     C")).usd, 90);
    qv::ctx().m1grade = QStringLiteral("     j");
    qv::f171checknecgrade();
    EXPECT_EQ(qv::ctx().necgradefound, QStringLiteral("Y"));
    // The lower-case j matches J, the last of the ten grades, hence position 10.
    EXPECT_EQ(qv::ctx().necgradepos, 10);
    qv::ctx().m1grade = QStringLiteral("  MINE");

    // Plastics fills amounts but has no grades; an unknown sector loads nothing.
    change(QStringLiteral("delete from QVGRADE where G1COMP = 'ABC'"));
    load("Pla", "01/01/2026");
    EXPECT_TRUE(tableCodes().isEmpty());
    EXPECT_DOUBLE_EQ(qv::ctx().necwagetable[10].newmin, 352.32);
    load("Tou", "01/01/2026");
    // The unknown sector has to clear the 352.32 that Plastics left in this slot.
    EXPECT_DOUBLE_EQ(qv::ctx().necwagetable[10].newmin, 0);
    EXPECT_EQ(gradeCount(), 0);
}

TEST_F(WageTest, TableGradeCheck)
{
    qv::Context& c = qv::ctx();
    qv::f168setupsgrades();
    // Case is ignored but padding is not: "    A1" is found at position 1, while "a1" without its
    // blanks is not.
    struct Case {
        const char* grade;
        const char* found;
        int pos;
    } cases[] = {{"    a1", "Y", 1}, {"    A1", "Y", 1}, {"    C2", "Y", 10}, {"a1", "N", 0}, {"  WGR1", "N", 0}, {"", "N", 0}};
    for (const Case& k : cases) {
        c.m1grade = QString::fromLatin1(k.grade);
        qv::f171checknecgrade();
        EXPECT_EQ(c.necgradefound, QString::fromLatin1(k.found)) << k.grade;
        // A miss must also reset the position; the bare a1 follows C2, which was found at position
        // 10.
        EXPECT_EQ(c.necgradepos, k.pos) << k.grade;
    }
    c.m1grade = QStringLiteral("  MINE");
}

TEST_F(WageTest, LatestRatesFollowTheStoredSetting)
{
    // The stored setting is N while the context is given Y below, so the expected N can only come
    // from the record.
    exec(QStringLiteral("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG73) values ('ABC', '0', 'N')"));
    qv::Context& c = qv::ctx();
    c.p7sector = QStringLiteral("Tim");
    c.c2paydate = QStringLiteral("01/01/2025");
    c.q1flag73 = QStringLiteral("Y");
    qv::f170latestrates();
    EXPECT_EQ(c.changerates, QStringLiteral("N"));
    // The ten codes are loaded even with the rates switched off; it is the posting into QVGRADE
    // that is left out.
    EXPECT_EQ(tableCodes().size(), 10);
    EXPECT_EQ(gradeCount(), 0);
    change(QStringLiteral("update QVQUEST set Q1FLAG73 = 'Y' where Q1COMP = 'ABC'"));
    qv::f170latestrates();
    EXPECT_EQ(c.changerates, QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(grade(QStringLiteral("    C2")).newmin, 282);
}

TEST(SectorTables, RowsFitTheTable)
{
    for (const qv::wagedata::Sector& s : qv::wagedata::sectors()) {
        // The table in memory has slots 1 to 16 for a sector's grades, so a longer list would not
        // fit.
        EXPECT_LE(s.inForce.rows.size(), 16u) << s.code;
        EXPECT_LE(s.earlier.rows.size(), 16u) << s.code;
        EXPECT_LE(s.codes.size(), 16u) << s.code;
        // Amounts and codes are paired by position, so their counts must agree. A sector may have
        // amounts without codes, and is passed over here.
        if (!s.codes.empty() && !s.inForce.rows.empty()) {
            EXPECT_EQ(s.inForce.rows.size(), s.codes.size()) << s.code;
        }
    }
    EXPECT_EQ(qv::wagedata::sectors().size(), 16u);
    // Textile: a weekly and a monthly table of sixteen grades, amounts as the council gives them.
    for (const qv::wagedata::Set* set : {&qv::wagedata::textileWeeklySet(), &qv::wagedata::textileMonthlySet()})
        EXPECT_EQ(set->rows.size(), 16u);
    // These rows count from 0, unlike the table in memory: rows[2] is grade 3 and rows[15] is
    // grade 16.
    EXPECT_DOUBLE_EQ(qv::wagedata::textileWeeklySet().rows[2].newmin, 47.84);
    EXPECT_DOUBLE_EQ(qv::wagedata::textileMonthlySet().rows[15].usdportion, 181.17);
}

} // namespace
