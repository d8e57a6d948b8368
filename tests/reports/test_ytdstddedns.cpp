// The YTD Standard Deductions run's work-table route over company "ABC" beside "XYZ", whose
// employees have the same numbers and ten times the figures: the route table, the QVASTD rows and
// pay-master posts against the history summed by hand, the council and society choices, the
// employees missing from the masters, and a run that never writes the employees' stored records
// and keeps nothing when it fails part way.
#include "reports/ytdstddedns.h"

#include "common/companytest.h"
#include "common/context.h"
#include "employees/employeefilters.h"
#include "support/fixtures.h"
#include "support/tablerows.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The tests share one set of data and one set of base options, which each test adjusts to its
// report. The results are read back through astdRows() for the work table, marked() for the
// pay-master marks and storedTables() for what a run must leave alone.
class YtdStdRun : public qvtest::CompanyTest {
protected:
    // The guard keeps the messages a run shows, so a test can print them when a run fails
    // unexpectedly or check for kYtdStdRunFailed when it should fail.
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        // The councils carry no company, so both companies share them. Their different rates, 1.5
        // and 2, let the NSSA P4 test tell whose rate was applied.
        exec(QStringLiteral("insert into qvnec (n2nec, n2name, n2wcif) values ('N1', 'Council One', 1.5)"));
        exec(QStringLiteral("insert into qvnec (n2nec, n2name, n2wcif) values ('N2', 'Council Two', 2)"));
        // XYZ's pay history is ten times ABC's, so a sum that mixes the companies cannot equal the
        // expected one by chance.
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
            addCompany(comp, comp == QLatin1String("ABC") ? 1 : 10);
        // Another company's work rows and marks, which no run of ABC may touch.
        exec(QStringLiteral("insert into qvastd (a7comp, a7ppt, a7number, a7name, a7amt1) values ('XYZ', '001', '    1', 'Old', 5)"));
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2taxyear = c.viewyear = 2025;
        // Committed here, the data survives the rollback of a run that is made to fail.
        dm().ibquorin.commit();
    }

    // The factor k applies to the pay history alone; names, councils, societies and dates are the
    // same in both companies. Employee numbers are right-aligned in five places, "    1", and must
    // be written that way in each table for the rows to match.
    void addCompany(const QString& comp, double k)
    {
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        // 1: council N1, society 7; 2: council N2, society 9, left on 10/01/2025; 3: council N1.
        const std::tuple<const char*, const char*, const char*, const char*, const char*, const char*> emps[] = {
            {"    1", "001", "Tendai", "N1", "  7", ""}, {"    2", "001", "Rudo", "N2", "  9", "10/01/2025"},
            {"    3", "002", "Farai", "N1", "  7", ""}};
        for (const auto& [num, ppt, first, nec, medaid, end] : emps) {
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, "
                                "m1grade, m1nec, m1medaid, m1idno, m1job, m1tinno) values (?, ?, ?, 'Moyo', ?, 'Y', 'N', 0, 0, 'G4', ?, ?, ?, "
                                "'Clerk', ?)"),
                 {comp, QString::fromLatin1(num), QString::fromLatin1(ppt), QString::fromLatin1(first), QString::fromLatin1(nec),
                  QString::fromLatin1(medaid), QStringLiteral("63-00") + QString::fromLatin1(num).trimmed(),
                  QStringLiteral("T") + QString::fromLatin1(num).trimmed()});
            // An empty end date means the employee has not left. Employee 2's date, 10/01/2025,
            // lies before two of the period ends although pay follows in all three periods, which
            // the end-date test relies on.
            exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth, d3start, d3end) values (?, ?, '01/02/1980', '01/01/2020', ?)"),
                 {comp, QString::fromLatin1(num), QString::fromLatin1(end)});
            // All three employees start marked 'Y', so a run has to clear the marks of those it
            // does not report. The tax number 'OLD' differs from the master's "T1" to "T3", so
            // copying the master's number over it would show in storedTables().
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p5tinno) "
                                "values (?, ?, ?, 'Moyo', ?, 'Y', 'OLD')"),
                 {comp, QString::fromLatin1(ppt), QString::fromLatin1(num), QString::fromLatin1(first)});
        }
        // Employee 4 is in the archive only, employee 5 nowhere.
        exec(QStringLiteral("insert into qvxmaster (x2comp, x2number, x2name, x2first, x2ppt) values (?, '    4', 'Banda', 'Jo', '002')"), {comp});
        // Periods 1 and 2 in ZWG, 3 in both currencies (cross rate 25).
        const char* ends[] = {"", "31/01/2025", "28/02/2025", "31/03/2025"};
        // Period numbers start at 1, which is why the first entry of the date list is an empty
        // filler.
        for (int p = 1; p <= 3; ++p) {
            exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday, c3crossrate) values (?, 2025, ?, ?, ?, 25)"),
                 {comp, p, QString::fromLatin1(ends[p]), QString::fromLatin1(ends[p])});
        }
        // Adds one history row with just the amounts named, each multiplied by k; the columns not
        // named take the table's default. The column list and the placeholders grow together, so
        // the bound values stay in step with them.
        auto tran = [&](const char* num, int period, const QList<std::pair<const char*, double>>& amounts) {
            QString cols = QStringLiteral("t1comp, t1number, t1year, t1period, t1zimorusd");
            QString marks = QStringLiteral("?, ?, 2025, ?, 'X'");
            QVariantList binds{comp, QString::fromLatin1(num), period};
            for (const auto& [f, a] : amounts) {
                cols += QStringLiteral(", ") + QString::fromLatin1(f);
                marks += QStringLiteral(", ?");
                binds << a * k;
            }
            exec(QStringLiteral("insert into qvtran (%1) values (%2)").arg(cols, marks), binds);
        };
        // Employees 1 and 2 are paid alike in each period, so most of their range totals are three
        // times one figure, such as 3 x 50 = 150 of pension. The US$ amounts appear in period 3
        // alone, the two-currency period.
        for (int p = 1; p <= 3; ++p) {
            tran("    1", p, {{"t1salary", 1000}, {"t1netsal", 1000}, {"t1pensione", 50}, {"t1pensionc", 75}, {"t1pension2e", 10},
                            {"t1pension2c", 12}, {"t1nece", 8}, {"t1necc", 9}, {"t1union", 4}, {"t1medaide", 30}, {"t1medaidc", 30},
                            {"t1nstmedaide", p == 3 ? 2.0 : 0.0}, {"t1nstsalary", p == 3 ? 40.0 : 0.0}, {"t1penue", p == 3 ? 2.0 : 0.0},
                            {"t1nssae", 45}, {"t1nssac", 45}, {"t1nssai", 1000}});
            // The local short time falls in period 2 and the US$ short time in period 3, so no
            // period has both.
            tran("    2", p, {{"t1salary", 600}, {"t1netsal", 600}, {"t1nece", 5}, {"t1necc", 6}, {"t1medaide", 20}, {"t1medaidc", 25},
                            {"t1stamt", p == 2 ? 15.0 : 0.0}, {"t1stime", p == 2 ? 3.0 : 0.0}, {"t1nststamt", p == 3 ? 1.5 : 0.0}});
        }
        // Employee 3 is paid in one period, with union in both currencies there. That tells a
        // count of periods from a count of amounts.
        tran("    3", 2, {{"t1salary", 800}, {"t1netsal", 800}, {"t1pensione", 20}, {"t1pensionc", 30}, {"t1nece", 7}, {"t1necc", 7},
                        {"t1union", 3}, {"t1usdunion", 1}});
        // Employees 4 and 5 have history but no current master. Both pay second pension, so report
        // 88 has to find a name and pay point for them some other way or do without.
        tran("    4", 1, {{"t1salary", 300}, {"t1pension2e", 3}, {"t1pension2c", 4}});
        tran("    5", 2, {{"t1salary", 200}, {"t1pension2e", 1}, {"t1pension2c", 2}});
    }

    // The currency of each period is held at the index of its number: "N" for the ZWG periods 1
    // and 2, "E" for period 3 with both. The currency of the whole range is left for the tests
    // that depend on it.
    YtdStdOptions options(int reportno)
    {
        YtdStdOptions o;
        o.reportno = reportno;
        o.year = 2025;
        o.fromperiod = 1;
        o.toperiod = 3;
        o.periodcurrency[1] = o.periodcurrency[2] = QStringLiteral("N");
        o.periodcurrency[3] = QStringLiteral("E");
        o.viewmode = QStringLiteral("E");
        o.crossrate = 25;
        return o;
    }

    // The QVASTD rows of ABC: "number|ppt|name|desc|amt1..amt17" in cents.
    QStringList astdRows()
    {
        QStringList out;
        // A row has fourteen cells: five of text, the last from a7field1, then amounts 1 to 5 and
        // 10 to 13. An expected row can be read by counting cells from the left.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a7number, a7ppt, a7name, a7desc, a7field1, a7amt1, a7amt2, a7amt3, a7amt4, "
                                                        "a7amt5, a7amt10, a7amt11, a7amt12, a7amt13 from qvastd where a7comp = 'ABC' "
                                                        "order by a7number"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 5; ++i)
                cells << q.value(i).toString().trimmed();
            // Whole cents compare exactly as text, where a sum of doubles might print with a stray
            // last digit.
            for (int i = 5; i < 14; ++i)
                cells << QString::number(std::llround(q.value(i).toDouble() * 100));
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // Employees 4 and 5 have no pay-master row and so can never appear here, even when a report
    // prints them.
    QStringList marked()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y' order by p5number"));
        while (q.next())
            out << q.value(0).toString().trimmed();
        return out;
    }

    // Covers both companies. Of the pay master it takes just the key and the tax number, because
    // the reports post amounts and marks to the other columns.
    QStringList storedTables()
    {
        QStringList all;
        for (const char* t : {"qvdates", "qvmaster", "qvpersonal", "qvtran", "qvxmaster"})
            all << qvtest::tableRows(QString::fromLatin1(t), false);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5comp, p5number, p5tinno from qvpmaster order by 1, 2"));
        while (q.next())
            all << q.value(0).toString() + q.value(1).toString() + q.value(2).toString();
        return all;
    }
};

TEST(YtdStdRoutes, ByReportNumberAndCurrencyState)
{
    // The route, the opener and the availability are asked for separately, so one case holds the
    // expected answer to all three.
    struct Case {
        int reportno;
        const char* rangecurrency;
        const char* neckind;
        YtdStdRoute route;
        const char* opener;
        bool available;
    };
    // Reports 90 and 94 change route with the range's currency: "Y" goes through the filter and
    // "N" through the work table. The last two cases are an unknown kind of report 92 and an
    // unknown report number. An empty opener alone does not mean unavailable: 10, 67, 91, 151 and
    // 152 have none and can still be run.
    const Case cases[] = {
        {2, "Y", "", YtdStdRoute::WorkTable, "printtransummary", true},
        {2, "N", "", YtdStdRoute::WorkTable, "printtransummary", true},
        {5, "Y", "", YtdStdRoute::WorkTable, "printytdallow", true},
        {9, "N", "", YtdStdRoute::TransFilter, "printytdunion", true},
        {10, "Y", "", YtdStdRoute::WorkTable, "", true},
        {67, "Y", "", YtdStdRoute::WorkTable, "", true},
        {68, "Y", "", YtdStdRoute::AllowWalk, "printytdzimrasummary", true},
        {83, "Y", "", YtdStdRoute::WorkTable, "printytdmedaid", true},
        {88, "Y", "", YtdStdRoute::WorkTable, "printytdstd", true},
        {90, "Y", "", YtdStdRoute::TransFilter, "printytdstd", true},
        {90, "N", "", YtdStdRoute::WorkTable, "printytdstd", true},
        {91, "Y", "", YtdStdRoute::WorkTable, "", true},
        {92, "Y", "S", YtdStdRoute::TransFilter, "printytdnecstd", true},
        {92, "N", "B", YtdStdRoute::WorkTable, "printytdneccon", true},
        {92, "Y", "T", YtdStdRoute::TransFilter, "printnecengtransport", true},
        {93, "Y", "", YtdStdRoute::WorkTable, "printytdmedaid", true},
        {94, "Y", "", YtdStdRoute::TransFilter, "printunion", true},
        {94, "N", "", YtdStdRoute::WorkTable, "printunion", true},
        {96, "Y", "", YtdStdRoute::WorkTable, "printytdstd", true},
        {101, "Y", "", YtdStdRoute::PayeExport, "preppayeexcel", true},
        {151, "Y", "", YtdStdRoute::NssaFile, "", true},
        {152, "Y", "", YtdStdRoute::PensionFile, "", true},
        {191, "Y", "", YtdStdRoute::WorkTable, "printytdnssa", true},
        {92, "Y", "X", YtdStdRoute::TransFilter, "", false},
        {7, "Y", "", YtdStdRoute::WorkTable, "", false},
    };
    for (const Case& k : cases) {
        const QString rc = QString::fromLatin1(k.rangecurrency), nk = QString::fromLatin1(k.neckind);
        EXPECT_EQ(ytdStdRoute(k.reportno, rc), k.route) << k.reportno;
        EXPECT_EQ(ytdStdOpener(k.reportno, rc, nk), QString::fromLatin1(k.opener)) << k.reportno << k.rangecurrency;
        EXPECT_EQ(ytdStdAvailable(k.reportno, rc, nk), k.available) << k.reportno << k.rangecurrency;
    }
    EXPECT_EQ(h36stdnames(88).name, QStringLiteral("2nd Pension"));
    EXPECT_EQ(h36stdnames(151).title, QStringLiteral("NSSA Short"));
    // A report without a name of its own still gets a general title.
    EXPECT_EQ(h36stdnames(67).name, QString());
    EXPECT_EQ(h36stdnames(67).title, QStringLiteral("Quorin"));
}

TEST_F(YtdStdRun, SecondPensionRowsAreTheHistorySumsAndArchivedEmployeesStandAlone)
{
    // The snapshot comes before the run so that the last check can show the run wrote nothing to
    // the stored records.
    const QStringList before = storedTables();
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(options(88), r)) << dialogs->texts().join('|').toStdString();
    // 1: 3 x (10, 12); 4 from the archive by name; 5 by number alone; 2 and 3 paid none.
    EXPECT_EQ(astdRows(), (QStringList{QStringLiteral("1|001|Tendai Moyo|63-001||0|3000|3600|0|0|0|0|0|0"),
                                       QStringLiteral("4|002|Jo Banda|||0|300|400|0|0|0|0|0|0"),
                                       QStringLiteral("5||5|||0|100|200|0|0|0|0|0|0")}));
    // The count takes in employees 4 and 5, who have no master record.
    EXPECT_EQ(r.printcount, 3);
    // Employees 2 and 3 began with a mark and have lost it. Employees 4 and 5 have no pay-master
    // row that could take one.
    EXPECT_EQ(marked(), QStringList{QStringLiteral("1")});
    // Employee 2 is at the same pay point but pays no second pension, so the count is 1 and not 2.
    EXPECT_EQ(scalar(QStringLiteral("select p1count1 from qvppt where p1comp = 'ABC' and p1ppt = '001'")).toInt(), 1);
    // Pay point 002 is printed for the sake of employee 4, whose pay point comes from the archive.
    EXPECT_EQ(scalar(QStringLiteral("select p1print from qvppt where p1comp = 'ABC' and p1ppt = '002'")).toString().trimmed(), QStringLiteral("Y"));
    // The other company as it was.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvastd where a7comp = 'XYZ'")).toInt(), 1);
    // These are the three marks XYZ was set up with.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'XYZ' and p5fmedaid = 'Y'")).toInt(), 3);
    EXPECT_EQ(storedTables(), before);
}

TEST_F(YtdStdRun, PensionInBothCurrenciesPostsThePayMasterWithCompefSummed)
{
    YtdStdOptions o = options(90);
    // With "N" report 90 goes through the work table; with "Y" its route is the filter.
    o.rangecurrency = QStringLiteral("N");
    o.compef = true;
    o.mining = true;
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(o, r)) << dialogs->texts().join('|').toStdString();
    // This report leaves its figures in the pay master and none in QVASTD, so they are read from
    // there. Employee 2 pays no pension and must not be marked.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5number, p6total1, p6total2, p5amt1, p5amt3, p5amt4, p5amt7 from qvpmaster "
                                                    "where p5comp = 'ABC' and p5fmedaid = 'Y' order by p5number"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7").arg(q.value(0).toString().trimmed()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble())
                    .arg(q.value(3).toDouble()).arg(q.value(4).toDouble()).arg(q.value(5).toDouble()).arg(q.value(6).toDouble());
    // 1: pension 3 x 50 / 75, US$ 2 in period 3, salary 3000, US$ salary 40, COMPEF 3 x 22.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1|150|225|2|3000|40|66"), QStringLiteral("3|20|30|0|800|0|17.6")}));
    // The company figure is the sum of the employees': 66 + 17.6 = 83.6, which is 2.2% of the
    // salaries 3000 and 800.
    EXPECT_DOUBLE_EQ(r.company.compef, 83.6);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvastd where a7comp = 'ABC'")).toInt(), 0);
}

TEST_F(YtdStdRun, NecOfOneCouncilAndUnionPeriodCounts)
{
    YtdStdOptions o = options(92);
    o.rangecurrency = QStringLiteral("N");
    // The council choice leaves employee 2 alone, with NEC of 3 x 5 = 15 and 3 x 6 = 18. Employees
    // 1 and 3 pay NEC too, but to N1.
    o.specific = true;
    o.council = QStringLiteral("N2");
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(o, r));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("2")});
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select p6total1 from qvpmaster where p5comp = 'ABC' and p5number = '    2'")).toDouble(), 15);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select p6total2 from qvpmaster where p5comp = 'ABC' and p5number = '    2'")).toDouble(), 18);

    // Fresh options drop the council choice, which would otherwise carry over into the union
    // report.
    o = options(94);
    o.rangecurrency = QStringLiteral("N");
    ASSERT_TRUE(runYtdStdWorkTable(o, r));
    // Employee 2 was marked by the run before and pays no union, so the marks are those of the
    // latest run and do not pile up.
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    // Employee 1: union in three periods; 3: one period, local 3 and US$ 1.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select p5amt7 from qvpmaster where p5comp = 'ABC' and p5number = '    1'")).toDouble(), 3);
    // The local union is summed in p6total1, here 3 x 4 = 12, and the US$ union in p6total2, while
    // p5amt7 counts the periods. Employee 3's two amounts lie in the same period and count as one.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select p6total1 from qvpmaster where p5comp = 'ABC' and p5number = '    1'")).toDouble(), 12);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select p6total2 from qvpmaster where p5comp = 'ABC' and p5number = '    3'")).toDouble(), 1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select p5amt7 from qvpmaster where p5comp = 'ABC' and p5number = '    3'")).toDouble(), 1);
}

TEST_F(YtdStdRun, EngineeringNecRebuildsTheGradeTableOfThisCompany)
{
    // Grade 'OLD' belongs to no employee, so it can disappear only if ABC's grades are removed
    // before the new ones are written. XYZ's row has the grade ABC's run writes, to show that the
    // company is part of the key.
    exec(QStringLiteral("insert into qvneceng (n2comp, n2grade, n2count, n2nece) values ('ABC', 'OLD', 9, 99)"));
    exec(QStringLiteral("insert into qvneceng (n2comp, n2grade, n2count, n2nece) values ('XYZ', 'G4', 9, 99)"));
    dm().ibquorin.commit();
    YtdStdOptions o = options(92);
    o.neckind = QStringLiteral("E");
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(o, r));
    // Employees 1 to 3 of grade G4: NEC 3 x 8 + 3 x 5 + 7 and 3 x 9 + 3 x 6 + 7.
    EXPECT_EQ(qvtest::tableRows(QStringLiteral("qvneceng"), false).filter(QStringLiteral("ABC|")),
              QStringList{QStringLiteral("ABC|G4|3|0|4600|5200|0|0|0|0|0")})
        << qvtest::tableRows(QStringLiteral("qvneceng"), false).join('\n').toStdString();
    // The 99 would be gone if the rebuild had matched on the grade alone.
    EXPECT_EQ(scalar(QStringLiteral("select n2nece from qvneceng where n2comp = 'XYZ'")).toDouble(), 99);
}

TEST_F(YtdStdRun, MedicalAidOfOneSocietyInEitherCurrency)
{
    YtdStdOptions o = options(93);
    o.specific = true;
    // The society is given as "7" but stored as "  7", so the choice has to match whatever the
    // padding.
    o.society = QStringLiteral("7");
    o.council = QStringLiteral("N2");   // the society decides, not the council
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(o, r));
    // Employee 3 is in society 7 as well but has paid no medical aid, and so gets no row. The 9000
    // twice is 3 x 30 for each side, in cents.
    EXPECT_EQ(astdRows(), QStringList{QStringLiteral("1|001|Tendai Moyo|63-001||9000|0|9000|0|0|0|0|0|0")});
    // The second run uses the same result and work table. Finding one row afterwards shows that
    // the first run's row was replaced.
    o.usd = true;
    ASSERT_TRUE(runYtdStdWorkTable(o, r));
    EXPECT_EQ(astdRows(), QStringList{QStringLiteral("1|001|Tendai Moyo|63-001||200|0|0|0|0|0|0|0|0")});
}

TEST_F(YtdStdRun, ShortTimeWithUsDollarsOnly)
{
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(options(96), r));
    // In cents: 15.00 and 3.00 from period 2, then the US$ 1.50 from period 3.
    EXPECT_EQ(astdRows(), QStringList{QStringLiteral("2|001|Rudo Moyo|63-002||0|1500|300|150|0|0|0|0|0")});
    // The result lists all five employees, with or without a printed row. The size is asserted
    // because the next check reads the second of them.
    ASSERT_EQ(r.employees.size(), 5);
    // The flag is set because period 3 has US$ short time and no local short time beside it.
    EXPECT_TRUE(r.employees[1].t.usdshorttime);
}

TEST_F(YtdStdRun, PayrollSummaryInATwoCurrencyPeriod)
{
    // Period 3 gets separate local figures, 900 and 800, beside the 1000 already in t1netsal. A
    // run that took the wrong column there would report 3000 and not 2900.
    exec(QStringLiteral("update qvtran set t1rtsalary = 900, t1rtnet = 800, t1nstnet = 30 where t1comp = 'ABC' and t1number = '    1' and t1period = 3"));
    exec(QStringLiteral("update qvtran set t1net = 700 where t1comp = 'ABC' and t1number = '    1' and t1period < 3"));
    dm().ibquorin.commit();
    YtdStdOptions o = options(2);
    o.rangecurrency = QStringLiteral("N");
    // The range holds one pay point and one employee. Employee 2 is at the same pay point and has
    // a salary, so a missing mark there shows that the employee range works; the "1" is given
    // without padding.
    o.fromppt = o.toppt = QStringLiteral("001");
    o.firstemp = o.lastemp = QStringLiteral("1");
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(o, r));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("1")});
    // Local salary: 1000 + 1000 (net salary of the one-currency periods) + 900 (local side of period 3).
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select p6btotal1 from qvpmaster where p5comp = 'ABC' and p5number = '    1'")).toDouble(), 2900);
    // The net pay follows the same split: 700 + 700 from the one-currency periods and 800 from the
    // local side of period 3.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select p5amt13 from qvpmaster where p5comp = 'ABC' and p5number = '    1'")).toDouble(), 2200);
    // US$ salary and net of period 3.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select p5amt1 from qvpmaster where p5comp = 'ABC' and p5number = '    1'")).toDouble(), 40);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select p5amt8 from qvpmaster where p5comp = 'ABC' and p5number = '    1'")).toDouble(), 30);
}

TEST_F(YtdStdRun, EndDateBeforeAPaidPeriodMovesInMemoryOnly)
{
    const QStringList before = storedTables();
    // This date matches no pay day or period end of the test data, so a run that replaced it would
    // be noticed.
    ctx().c2paydate = QStringLiteral("25/03/2025");
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(options(86), r));
    EXPECT_EQ(ctx().c2paydate, QStringLiteral("25/03/2025"));   // the pay date stays as loaded
    // This refers into the result, so it holds as long as the result is not filled again.
    const YtdStdEmployee& rudo = r.employees[1];
    ASSERT_EQ(rudo.number.trimmed(), QStringLiteral("2"));
    EXPECT_TRUE(rudo.endmoved);
    // Employee 2 left on 10/01/2025 but was paid up to period 3, so the date moves to that
    // period's end. The stored date, checked next, stays as it was.
    EXPECT_EQ(rudo.end, QStringLiteral("31/03/2025"));
    EXPECT_EQ(scalar(QStringLiteral("select d3end from qvdates where d3comp = 'ABC' and d3number = '    2'")).toString().trimmed(),
              QStringLiteral("10/01/2025"));
    EXPECT_EQ(storedTables(), before);
}

TEST_F(YtdStdRun, AFailureMidWalkKeepsTheWorkTablesAsTheyWere)
{
    // The new-page choice is saved with the run's work rows, and not at all by a run that fails.
    exec(QStringLiteral("update or insert into qvparam (p7comp, p7flag61) values ('ABC', 'N') matching (p7comp)"));
    dm().ibquorin.commit();
    // The context starts with the same 'N' as the table, so the 'Y' seen after the first run can
    // come only from that run.
    ctx().p7flag61 = QStringLiteral("N");
    ctx().printmode = QStringLiteral("P");
    // Reads the stored setting, which is checked beside the copy in the context, because a failing
    // run must change neither.
    auto savedNewPage = [] {
        return dm().ibquorin.scalar(QStringLiteral("select p7flag61 from qvparam where p7comp = 'ABC'")).toString().trimmed();
    };
    // A good run comes first, so the tables hold real work rows that the failing run could lose.
    YtdStdOptions first = options(88);
    first.newpage = QStringLiteral("Y");
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(first, r));
    EXPECT_EQ(savedNewPage(), QStringLiteral("Y"));
    EXPECT_EQ(ctx().p7flag61, QStringLiteral("Y"));
    // The snapshots are taken after the good run and cover both companies.
    const QStringList astd = qvtest::tableRows(QStringLiteral("qvastd"), false);
    const QStringList pmaster = qvtest::tableRows(QStringLiteral("qvpmaster"), false);
    const QStringList ppt = qvtest::tableRows(QStringLiteral("qvppt"), false);
    // The exception is created and committed first, because the trigger made next names it.
    exec(QStringLiteral("create exception qvtestfail 'forced failure'"));
    dm().ibquorin.commit();
    // Report 88 writes rows for employees 1, 4 and 5. Refusing employee 4's row makes the run fail
    // while it is writing and not when it starts.
    exec(QStringLiteral("create trigger qvtestastd for qvastd before insert as begin if (new.a7number = '    4') then exception qvtestfail; end"));
    dm().ibquorin.commit();
    YtdStdOptions failing = options(88);
    // 'N' differs from the saved 'Y', so a setting that slipped through in spite of the failure
    // would be seen.
    failing.newpage = QStringLiteral("N");
    ASSERT_FALSE(runYtdStdWorkTable(failing, r));
    EXPECT_TRUE(dialogs->texts().join('|').contains(kYtdStdRunFailed)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(savedNewPage(), QStringLiteral("Y"));
    EXPECT_EQ(ctx().p7flag61, QStringLiteral("Y"));
    // Equal rows mean that the removal of the previous rows was undone together with the new
    // inserts.
    EXPECT_EQ(qvtest::tableRows(QStringLiteral("qvastd"), false), astd);
    EXPECT_EQ(qvtest::tableRows(QStringLiteral("qvpmaster"), false), pmaster);
    EXPECT_EQ(qvtest::tableRows(QStringLiteral("qvppt"), false), ppt);
}

TEST_F(YtdStdRun, PayeMarksOfThisCompanyOnlyAndNothingElseWritten)
{
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
        exec(QStringLiteral("insert into qvpaye (p2comp, p2number, p2taxyear, p2period, p2paye) values (?, '    2', 2025, 3, 10)"), {comp});
    // XYZ's employee 3 has PAYE in the period and ABC's has none. A match on the number alone
    // would mark ABC's employee 3.
    exec(QStringLiteral("insert into qvpaye (p2comp, p2number, p2taxyear, p2period, p2paye) values ('XYZ', '    3', 2025, 3, 10)"));
    // This row is in period 2, so employee 1 must not be marked for period 3.
    exec(QStringLiteral("insert into qvpaye (p2comp, p2number, p2taxyear, p2period, p2paye) values ('ABC', '    1', 2025, 2, 10)"));
    dm().ibquorin.commit();
    const QStringList before = storedTables();
    ASSERT_TRUE(runYtdStdPayeMarks(2025, 3));
    // All three employees were marked at the start, so the old marks of 1 and 3 have been cleared.
    EXPECT_EQ(marked(), QStringList{QStringLiteral("2")});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'XYZ' and p5fmedaid = 'Y'")).toInt(), 3);
    EXPECT_EQ(storedTables(), before);   // the tax numbers of the pay run stay
    // A statement that fails keeps the marks as they were.
    exec(QStringLiteral("create exception qvtestfail 'forced failure'"));
    dm().ibquorin.commit();
    // The trigger refuses to set a mark but lets one be cleared, so the call fails at the marking.
    exec(QStringLiteral("create trigger qvtestpm for qvpmaster before update as begin if (new.p5fmedaid = 'Y') then exception qvtestfail; end"));
    dm().ibquorin.commit();
    // A call that succeeded would now mark 2 and 3. One that cleared the marks and then failed
    // without undoing it would leave none.
    exec(QStringLiteral("insert into qvpaye (p2comp, p2number, p2taxyear, p2period, p2paye) values ('ABC', '    3', 2025, 3, 10)"));
    dm().ibquorin.commit();
    EXPECT_FALSE(runYtdStdPayeMarks(2025, 3));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("2")});
    EXPECT_TRUE(dialogs->texts().join('|').contains(kYtdStdRunFailed));
}

TEST_F(YtdStdRun, NssaP4WritesEachPayPointsWcifByCouncilAfterTheWalk)
{
    // XYZ's pay points have the same codes as ABC's. The 99 and 9 give them figures that a run
    // writing by code alone would overwrite.
    exec(QStringLiteral("update qvppt set p1total1 = 99, p1count2 = 9 where p1comp = 'XYZ'"));
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(options(91), r));
    // 001: employee 1 (council N1 at 1.5%) earns 1000 + 1000 + (1000 + US$40 at 25) = 4000, employee
    // 2 (N2 at 2%) 3 x 600; 002: employee 3 (N1) 800. Only employee 1 pays NSSA.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p1ppt, p1print, p1count1, p1count2, p1total1, p1total2, p1btotal1 from qvppt "
                                                    "where p1comp = 'ABC' order by p1ppt"));
    // The pay points are read in order and their amounts printed with two decimals, so the rows
    // compare as plain text.
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString(), q.value(3).toString())
                    .arg(q.value(4).toDouble(), 0, 'f', 2)
                    .arg(q.value(5).toDouble(), 0, 'f', 2)
                    .arg(q.value(6).toDouble(), 0, 'f', 2);
    // Each employee's earnings take the rate of their own council: 4000 x 1.5% + 1800 x 2% = 60 +
    // 36 = 96 for pay point 001, and 800 x 1.5% = 12 for 002. No single rate on the 5800 of pay
    // point 001 would do. The counts are employees first, then those who pay NSSA.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("001|Y|2|1|96.00|5800.00|5800.00"), QStringLiteral("002|Y|1|0|12.00|800.00|800.00")}));
    EXPECT_EQ(dm().ibquorin.scalar(QStringLiteral("select count(*) from qvppt where p1comp = 'XYZ' and p1total1 = 99 and p1count2 = 9")).toInt(), 2);
    // The company figure is the sum of the two pay points, 96 + 12.
    EXPECT_DOUBLE_EQ(r.company.wcif, 108);
}

TEST_F(YtdStdRun, FilterRouteOfCurrentStaffMarksOnlyTheCurrentEmployees)
{
    // Employee 3 left on day 31 of the year; employee 1 is absent.
    exec(QStringLiteral("update qvmaster set m1endyr = 2025, m1enddm = 31 where m1comp = 'ABC' and m1number = '    3'"));
    exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = '    1'"));
    dm().ibquorin.commit();
    Context& c = ctx();
    // The leaver's day, 31 of 2025, comes before this last period end, so employee 3 counts as
    // gone by then.
    c.p7lastendday = QStringLiteral("31/03/2025");
    struct Case {
        const char* staffscope;
        const char* absentmode;
        QStringList marked;
    };
    // Employees 1 and 3 are the ones with pension, which report 90 looks for. Employee 2 is
    // current but pays none, so no case expects that mark.
    const Case cases[] = {
        {"P", "Y", {QStringLiteral("1"), QStringLiteral("3")}},   // every employee of the ranges
        {"Y", "Y", {QStringLiteral("1")}},                        // current: the leaver is out
        {"Y", "N", {}},                                           // and the absentee too
    };
    for (const Case& k : cases) {
        c.staffscope = QString::fromLatin1(k.staffscope);
        c.absentmode = QString::fromLatin1(k.absentmode);
        YtdStdOptions o = options(90);
        o.rangecurrency = QStringLiteral("Y");
        // The filter route needs just the marks and no work rows, so the run stops short of the
        // report's figures.
        o.marksonly = true;
        // currentMasterCondition() takes no arguments, so the scope and the absent mode must be in
        // the context before it is called. Scope "P" leaves the condition out.
        if (c.staffscope == QLatin1String("Y"))
            o.currentcondition = currentMasterCondition();
        YtdStdResult r;
        ASSERT_TRUE(runYtdStdWorkTable(o, r)) << k.staffscope;
        EXPECT_EQ(marked(), k.marked) << k.staffscope << k.absentmode;
        // The run must hand back the staff scope as it found it.
        EXPECT_EQ(c.staffscope, QString::fromLatin1(k.staffscope));
    }
}

TEST_F(YtdStdRun, ManyPayMasterRowsArePostedAndClearedWhole)
{
    // Enough employees for the pay-master writes to go in blocks as well as one by one.
    const int extra = 230;
    // The numbers run from 100 to 329, padded to five places like the others, so none of them
    // meets the fixture's 1 to 5.
    for (int i = 100; i < 100 + extra; ++i) {
        const QString number = QString::number(i).rightJustified(5, QLatin1Char(' '));
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm) "
                            "values ('ABC', ?, '002', 'Sibanda', 'K', 'Y', 'N', 0, 0)"),
             {number});
        // Columns the reports do not write, which stay as stored when a row is written afresh.
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid, p6btotal1, p5salary, p5midname, p5field8, "
                            "p5amt40, p5endyr) values ('ABC', '002', ?, 'Sibanda', 'N', 7, ?, 'Zoë', 'Kept', null, 2030)"),
             {number, i + 0.25});
        // Two periods at the employee's own number make each total different: employee 100 gets 2
        // x 100 = 200. A block that posted figures to the wrong row would show, and so would the
        // old 7.
        for (int p = 1; p <= 2; ++p)
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1zimorusd, t1netsal) values ('ABC', ?, 2025, ?, 'X', ?)"),
                 {number, p, double(i)});
    }
    dm().ibquorin.commit();
    // The numbers are compared as text, which works because of the padding: "    1" sorts before "
    // 100", so the fixture's employees stay out of the count.
    auto count = [](const char* where) {
        return dm().ibquorin.scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5number >= '  100' and ")
                                    + QString::fromLatin1(where))
            .toInt();
    };
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(options(2), r));
    // Each one's local salary of the two ZWG periods, marked.
    EXPECT_EQ(count("p5fmedaid = 'Y' and p6btotal1 = 2 * cast(p5number as integer)"), extra);
    // A report they have nothing for takes their marks away, whole.
    ASSERT_TRUE(runYtdStdWorkTable(options(88), r));
    // Report 88 finds no second pension for these employees, so their marks go.
    EXPECT_EQ(count("p5fmedaid = 'N'"), extra);
    // The amount posted by report 2 stays when the mark is taken away, so the mark and not the
    // amount tells whether a row belongs to the current report.
    EXPECT_EQ(count("p5fmedaid = 'N' and p6btotal1 = 2 * cast(p5number as integer)"), extra);
    // These columns hold values no report posts, among them a null and a fraction, which a row
    // rewritten as a whole has to carry over unchanged.
    EXPECT_EQ(count("p5salary = cast(p5number as integer) + 0.25 and p5field8 = 'Kept' and p5amt40 is null and p5endyr = 2030 "
                    "and p5name = 'Sibanda'"),
              extra);
    // The name is bound as a parameter because count() builds its condition with fromLatin1, which
    // would garble the accented letter.
    EXPECT_EQ(dm().ibquorin.scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5number >= '  100' and p5midname = ?"),
                                   {QStringLiteral("Zoë")})
                  .toInt(),
              extra);
}

TEST_F(YtdStdRun, ZimraReturnARowPerEmployeeWithCreditsCodesAndMedical)
{
    // Each entry is the code, its type, whether it is regular and whether it is in US$. Codes 10
    // and 15 have the same type and flags as code 1, so only the code itself can send them to
    // their own columns.
    const std::tuple<int, const char*, const char*, const char*> codes[] = {
        {1, "T", "Y", "N"}, {2, "T", "N", "N"}, {3, "X", "Y", "N"}, {15, "T", "Y", "N"}, {4, "B", "Y", "N"}, {5, "T", "Y", "Y"}, {10, "T", "Y", "N"}};
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        for (const auto& [code, type, reg, usd] : codes)
            exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1reg, a1nstflag) values (?, ?, 'A', ?, ?, ?)"),
                 {comp, code, QString::fromLatin1(type), QString::fromLatin1(reg), QString::fromLatin1(usd)});
        int seq = 0;
        // Each period pays ten times the code, so a range total names its code: 3 x 20 = 60 can
        // come only from code 2.
        for (int p = 1; p <= 3; ++p)
            for (const auto& [code, type, reg, usd] : codes)
                exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, '    1', 2025, ?, ?, ?, ?)"),
                     {comp, p, ++seq, code, code * 10.0});
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, '    2', 2025, 2, 1, 1, 5)"), {comp});
        // Period 4 lies after the range. Its 500 would turn the first amount from 30 into 530.
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, '    1', 2025, 4, 1, 1, 500)"), {comp});
        // Two of the expenses fall in the range, 40 local and 10 in "U". The 99 in period 7 and
        // the 77 of 2024 must be left out.
        const std::tuple<int, int, double, const char*> exp[] = {{2025, 2, 40, ""}, {2025, 3, 10, "U"}, {2025, 7, 99, ""}, {2024, 2, 77, ""}};
        int m = 0;
        for (const auto& [year, period, amount, cur] : exp)
            exec(QStringLiteral("insert into qvmedexp (m5comp, m5number, m5year, m5period, m5date, m5refer, m5amt, m5curr) values (?, '    1', ?, ?, "
                                "'01/01/2025', ?, ?, ?)"),
                 {comp, year, period, QString::number(++m), amount, QString::fromLatin1(cur)});
    }
    // Born on 01/06/1969, employee 2 is 56 at the end of 2025 and so gets the age credit on top of
    // the one for the blind. Employee 1, born in 1980, gets neither.
    exec(QStringLiteral("update qvdates set d3birth = '01/06/1969' where d3number = '    2'"));
    exec(QStringLiteral("update qvmaster set m1blind = 'Y' where m1number = '    2'"));
    dm().ibquorin.commit();
    YtdStdOptions o = options(68);
    // This is the 100 in employee 2's credit of 3 x (75 + 100) = 525; the 75 is not set by this
    // test.
    o.blindcredit = 100;
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdZimra(o, r)) << dialogs->texts().join('|').toStdString();
    // Employee 3 has no allowance rows and is not written.
    EXPECT_EQ(r.printcount, 2);   // every employee written is counted, so the summary prints
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The position in the text is the number of the amount column. For employee 1 the sixth is
    // 450, code 15 at 3 x 150, and the seventh 300, code 10 at 3 x 100; the last four are the
    // halves 45, 20, 5 and 1.
    auto amounts = [&](const char* number) {
        QStringList a;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a7amt1, a7amt2, a7amt3, a7amt4, a7amt5, a7amt6, a7amt7, a7amt8, a7amt9, a7amt10, "
                                                        "a7amt11, a7amt12, a7amt13, a7amt14, a7amt15, a7amt16, a7amt17, a7amt18, a7amt19, a7amt20, "
                                                        "a7amt21, a7amt22 from qvastd where a7comp = 'ABC' and a7number = ?"),
                                         {QString::fromLatin1(number)});
        EXPECT_TRUE(q.next()) << number;
        for (int i = 0; i < 22; ++i)
            a << QString::number(q.value(i).toDouble());
        return a.join(QLatin1Char(' '));
    };
    // 1: regular 3 x 10, non-regular 3 x 20, "X" 3 x 30, code 15 and 10 in their own columns before
    // the regular split, "B" 3 x 40, US$ regular code 5 3 x 50; no credits (45 at the year's end);
    // half of medical aid 90 / US$ 2, half the range's expenses 40 local and 10 other.
    EXPECT_EQ(amounts("    1"), QStringLiteral("30 90 0 60 0 450 300 0 120 150 0 0 0 0 0 0 0 0 45 20 5 1"));
    // 2: one row of code 1; 56 at the year's end and blind: (75 + 100) for each of 3 history rows.
    EXPECT_EQ(amounts("    2"), QStringLiteral("5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 525 30 0 0 0"));
    // This is the row the fixture put there; XYZ's allowances and expenses have added none.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvastd where a7comp = 'XYZ'")).toInt(), 1);
}

TEST(YtdStdNssaRule, EarningsCountTheNetSalaryOnceWithItsOwnBackPay)
{
    YtdStdOptions o;
    o.reportno = 191;
    o.crossrate = 25;
    // "E" is a period in both currencies and "A" one in US$, where t1netsal itself is a US$
    // amount.
    o.periodcurrency[1] = QStringLiteral("E");
    o.periodcurrency[2] = QStringLiteral("A");
    const QStringList& f = ytdStdTranFields();
    // Builds a history row in the order of ytdStdTranFields(), with 0 for the amounts not named. A
    // name must be one of those fields, since indexOf gives -1 for any other.
    auto row = [&](std::initializer_list<std::pair<const char*, double>> values) {
        QList<double> v(f.size(), 0.0);
        for (const auto& [name, a] : values)
            v[f.indexOf(QString::fromLatin1(name))] = a;
        return v;
    };
    // The employee and the company totals are carried through both calls, so the later figures
    // include the first period.
    YtdStdEmployee e;
    e.wcifrate = 2;
    YtdStdCompanyTotals company;
    // A two-currency period: 1000 local with 100 back pay, US$ 10 at 25.
    ytdStdAccumulate(o, row({{"t1netsal", 1000}, {"t1backpaysal", 100}, {"t1nstsalary", 10}, {"t1nssae", 5}, {"t1nssai", 900}}), "X", 1, e,
                     company);
    // The back pay is added once and the US$ converted: 1000 + 100 + 10 x 25 = 1350.
    EXPECT_DOUBLE_EQ(e.t.btotal1, 1350);
    // The employee's rate of 2 is a percentage: 2% of 1350 is 27.
    EXPECT_DOUBLE_EQ(e.t.btotal2, 27);
    // The US$ part is kept in its own currency as well, 2% of 10, and is not converted.
    EXPECT_DOUBLE_EQ(e.t.amt[3], 0.2);
    EXPECT_DOUBLE_EQ(company.usdwcif, 0.2);
    // This comes from t1nssai as stored and not from the earnings worked out above.
    EXPECT_DOUBLE_EQ(e.t.total1, 900);
    EXPECT_TRUE(e.t.hasamounts);
    // A US$ period: the salary converted at the cross rate.
    ytdStdAccumulate(o, row({{"t1netsal", 20}}), "A", 2, e, company);
    // The second period adds 20 x 25 = 500 to the 1350.
    EXPECT_DOUBLE_EQ(e.t.btotal1, 1850);
    // With one employee, the company's earnings must equal that employee's.
    EXPECT_DOUBLE_EQ(company.earnings, 1850);
    EXPECT_DOUBLE_EQ(company.secondearnings, 1850);
}

} // namespace
