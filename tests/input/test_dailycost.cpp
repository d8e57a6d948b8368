// The daily cost valuation and the conversion of the old daily table on a real company database
// (company ABC beside company XYZ with the same employees, cost centres and rows).
#include "importtest.h"

#include "input/dailycost.h"
#include "input/dailywork.h"
#include "reports/engine/reportoutput.h"

#include <gtest/gtest.h>

using namespace importtest;
using qv::ctx;

namespace {

// Fixture with two companies holding the same rows. The tests run the valuation for ABC and read
// the tables back as text, with XYZ as the control: a statement that lost its company condition
// would change XYZ too, and its texts before and after would differ. The expected strings are
// worked out from the rows of SetUp, so a new quantity, rate or code there has to be carried into
// them.
class DailyCostTest : public ImportTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the updates below change employee, pay master and
        // parameter rows that this method does not insert itself.
        ImportTest::SetUp();
        qv::Context& c = ctx();
        c.p7flag89 = QStringLiteral("N");
        c.c2sw = QStringLiteral("W");
        // Employee 1 comes to 2.5 at 25, 2 at 40 and 1 at 40, so 62.50 + 80.00 + 40.00 = 182.50;
        // his row of day 40 adds nothing.
        for (const char* comp : {"ABC", "XYZ"}) {
            centre(comp, "PICK", "Y", "N", 4, 100);
            centre(comp, "FARM", "N", "N", 0, 0);
            centre(comp, "FIXED", "Y", "F", 4, 100);   // not split: the employee's rate
            centre(comp, "ODD", "X", "N", 4, 100);     // neither task nor time: nothing
            day(comp, "    1", 3, "PICK", 2.5);
            day(comp, "    1", 4, "FARM", 2);
            day(comp, "    1", 40, "FARM", 1);          // out of the month: deleted
            day(comp, "    1", 5, "FIXED", 1);
            day(comp, "    2", 6, "FARM", 0);           // nothing valued: the standard cost
            day(comp, "    3", 7, "ODD", 3);
            day(comp, "  123", 8, "GONE", 1);           // cost centre not on file: his rate
            day(comp, "00045", 1, "FARM", 9, "N");      // an earlier run's standard row
            exec("update QVPMASTER set P5FMEDAID = 'Y' where P5COMP = ? and P5NUMBER = '   77'", {comp});
            // Pay point 3 has nobody: the marks and counts of an earlier run go.
            for (const char* ppt : {"  1", "  2", "  3"})
                exec("insert into QVPPT (P1COMP, P1PPT, P1DESC, P1PRINT, P1COUNT1, P1BTOTAL1) values (?, ?, '', 'Y', 9, 999)", {comp, ppt});
        }
        // There is no company condition, so both companies get the same values. An employee
        // without a valued row is expected to get 2 days and 80.00 in FARM, which agrees with
        // M1DAYS at M1RATE (2 x 40) and with M1SALARY alike.
        exec("update QVMASTER set M1CURRENT = 'Y', M1COST = 'FARM', M1DAYS = 2, M1RATE = 40, M1SALARY = 80, M1INHOUSE = 'N'");
        // Employee 1 is the one the "Cash Paid" selection is expected to find, and the zero net
        // keeps him out of "Net".
        exec("update QVMASTER set M1CASHPD = 100, M1NET = 0 where M1NUMBER = '    1'");
        // Starting at N lets a test see whether a run has changed the stored flag.
        exec("update QVPARAM set P7FLAG111 = 'N'");
        commit();
    }
    // A task centre is worth amt / qty for one unit, so PICK with 100 for 4 gives 25. C1PRINT
    // starts at Y so that marks() can show a run clearing it.
    void centre(const QString& comp, const char* code, const char* task, const char* nosplit, double qty, double amt)
    {
        exec("insert into QVCOST (C1COMP, C1COST, C1DESC, C1TASK, C1NOSPLIT, C1CBUDG, C1MBUDG, C1PRINT) values (?, ?, ?, ?, ?, ?, ?, 'Y')",
             {comp, code, QStringLiteral("Desc ") + code, task, nosplit, qty, amt});
    }
    // The number is stored as passed, so callers give the padding themselves. D9AMT is left out,
    // so an amount read back later was put there by the run. Without a split the column is NULL
    // and reads back as an empty last cell, as in 1|4|FARM|2|80|.
    void day(const QString& comp, const char* n, int d, const char* cost, double qty, const char* split = nullptr)
    {
        exec("insert into QVDAYMAN (D9COMP, D9NUMBER, D9DAY, D9COST, D9QTY, D9SPLIT) values (?, ?, ?, ?, ?, ?)",
             {comp, n, d, cost, qty, split ? QVariant(QString::fromLatin1(split)) : QVariant()});
    }
    // Gives the result as one string, cells joined by | and rows by ;. The statement must have
    // exactly one parameter, the company, and its own order by, or the comparison would depend on
    // the order of the rows. Cells are trimmed, so "    1" and "   1" look the same here and a
    // test that must tell them apart has to count rows.
    QString table(const char* sql, const char* comp = "ABC")
    {
        // Commits what the test has written so far before it is read back through the query object
        // of the program.
        commit();
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QString::fromLatin1(sql), {QString::fromLatin1(comp)});
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString().trimmed();
            out << cells.join('|');
        }
        return out.join(';');
    }
    // Numbers sort as text and a space comes before a digit, which is why 00045 stands after 123
    // in the expected strings.
    QString dayman(const char* comp = "ABC")
    {
        return table("select D9NUMBER, D9DAY, D9COST, D9QTY, D9AMT, D9SPLIT from QVDAYMAN where D9COMP = ? order by D9NUMBER, D9DAY, D9COST", comp);
    }
    // The work table that the cost centre report fills; the employee report keeps its standard
    // rows in QVDAYMAN instead.
    QString daycost(const char* comp = "ABC")
    {
        return table("select D8NUMBER, D8DAY, D8COST, D8QTY, D8AMT from QVDAYCOST where D8COMP = ? order by D8NUMBER, D8DAY, D8COST", comp);
    }
    // The marked employees, then a slash and the number of cost centres still marked. Before a run
    // this is 77/4, from the mark and the four centres of SetUp.
    QString marks(const char* comp = "ABC")
    {
        return table("select P5NUMBER from QVPMASTER where P5COMP = ? and P5FMEDAID = 'Y' order by P5NUMBER", comp) + '/'
               + table("select count(*) from QVCOST where C1COMP = ? and C1PRINT = 'Y'", comp);
    }
    QString ppts(const char* comp = "ABC")
    {
        return table("select P1PPT, P1PRINT, P1COUNT1, P1BTOTAL1 from QVPPT where P1COMP = ? order by P1PPT", comp);
    }
    // One text over the tables a run may write, for comparing before with after. It sees just the
    // columns named in these queries; a run that starts writing another table or column needs it
    // added here.
    QString everything(const char* comp = "ABC")
    {
        return dayman(comp) + '/' + daycost(comp) + '/' + marks(comp) + '/' + table("select P7FLAG111 from QVPARAM where P7COMP = ?", comp)
               + '/' + ppts(comp);
    }
};

// The rule without a database: a centre that is not on file or not split gives the employee's rate
// of 40, a task gives amount over quantity, and a time centre gives the employee's rate. A zero
// result sends the employee to the standard cost, and a task quantity of 0 must end there and not
// in a division.
TEST_F(DailyCostTest, TheRateOfARowByItsCostCentre)
{
    struct Case {
        bool found;
        const char *task, *nosplit;
        double qty, amt, rate;
    } cases[] = {
        {true, "Y", "N", 4, 100, 25},     // 2.5 of them: 62.50
        {true, "N", "N", 4, 100, 40},     // time: the employee's rate
        {true, "Y", "F", 4, 100, 40},     // not split
        {true, "X", "N", 4, 100, 0},      // neither: nothing, so the standard cost
        {true, "Y", "N", 0, 100, 0},      // a task without a quantity
        {false, "Y", "N", 4, 100, 40},    // not on file: the employee's rate
    };
    for (const Case& k : cases)
        EXPECT_DOUBLE_EQ(qv::dailyRowRate(k.found, QString::fromLatin1(k.task), QString::fromLatin1(k.nosplit), k.qty, k.amt, 40), k.rate)
            << k.task << k.nosplit << k.found;
}

TEST_F(DailyCostTest, TheEmployeeReportValuesRowsAndGivesTheSameStandardRowsTwice)
{
    // Taken before the first run, so that the comparison at the end covers both runs.
    const QString theirs = everything("XYZ");
    qv::DailyRunOptions o;
    qv::DailyRunResult r;
    ASSERT_TRUE(qv::runDailyValuation(o, r)) << dialogs->texts().join('\n').toStdString();
    const QString once = dayman();
    // Employees 2 and 3 keep their own rows, worth nothing, and get a standard row on day 1 beside
    // them. For 00045 the old standard row of 9 is replaced by 2 days and 80.00, and the row of
    // day 40 is gone.
    EXPECT_EQ(once, QStringLiteral("1|3|PICK|2.5|62.5|;1|4|FARM|2|80|;1|5|FIXED|1|40|;"
                                   "2|1|FARM|2|80|N;2|6|FARM|0|0|;3|1|FARM|2|80|N;3|7|ODD|3|0|;"
                                   "123|8|GONE|1|40|;00045|1|FARM|2|80|N"));
    EXPECT_EQ(marks(), QStringLiteral("1;2;3;123;00045/0")) << "77's mark of another report is cleared";
    EXPECT_EQ(ctx().p7flag111, QStringLiteral("Y"));
    // The second run meets the standard rows of the first. They have to be replaced, not added to
    // or taken as worked days, so the text must come out identical.
    ASSERT_TRUE(qv::runDailyValuation(o, r));
    EXPECT_EQ(dayman(), once);
    EXPECT_EQ(r.marked, 5);
    EXPECT_EQ(everything("XYZ"), theirs);
}

TEST_F(DailyCostTest, EachPayPointGetsTheCountAndValueOfItsMarkedEmployees)
{
    struct Case {
        int reportNo;
        const char* select;
        const char* expected;
    } cases[] = {
        // 1 (182.50), 2 and 00045 (standard 80.00 each) in 1; 3 (standard 80.00) and 123 (40.00) in 2.
        {1, "All", "1|Y|3|342.5;2|Y|2|120;3|N|0|0"},
        {2, "All", "1|Y|3|342.5;2|Y|2|120;3|N|0|0"},
        {1, "Cash Paid", "1|Y|1|182.5;2|N|0|0;3|N|0|0"},
    };
    // Moves 3 and 123 to pay point 2 in both companies. Pay point 1 then holds 182.50 + 80.00 +
    // 80.00 = 342.50 and pay point 2 holds 80.00 + 40.00 = 120.00.
    exec("update QVMASTER set M1PPT = '  2' where M1NUMBER in ('    3', '  123')");
    commit();
    const QString theirs = ppts("XYZ");
    // The cases share one database and their order matters: the last one finds pay point 2 at Y, 2
    // and 120 from the run before and must bring it back to N and zeros.
    for (const Case& k : cases) {
        qv::DailyRunOptions o;
        o.reportNo = k.reportNo;
        o.specificDay = false;
        o.select = QString::fromLatin1(k.select);
        qv::DailyRunResult r;
        ASSERT_TRUE(qv::runDailyValuation(o, r)) << dialogs->texts().join('\n').toStdString();
        EXPECT_EQ(ppts(), QString::fromLatin1(k.expected)) << k.reportNo << k.select;
    }
    EXPECT_EQ(ppts("XYZ"), theirs);
}

TEST_F(DailyCostTest, CashPaidAndNetTakeOnlyThosePaidSo)
{
    qv::DailyRunOptions o;
    qv::DailyRunResult r;
    o.select = QStringLiteral("Cash Paid");
    ASSERT_TRUE(qv::runDailyValuation(o, r));
    EXPECT_EQ(r.marked, 1);
    // The grouping gives one line for an employee however many valued rows he has; employee 1 has
    // three. An amount on anyone else would show that the selection was passed over while valuing.
    EXPECT_EQ(table("select D9NUMBER from QVDAYMAN where D9COMP = ? and D9AMT > 0 group by D9NUMBER"), QStringLiteral("1"));
    o.select = QStringLiteral("Net");
    ASSERT_TRUE(qv::runDailyValuation(o, r));
    EXPECT_EQ(r.marked, 0);
}

TEST_F(DailyCostTest, EveryPayMasterRowOfAMarkedEmployeeIsMarkedAndNoOtherRow)
{
    // Employee 1 keeps a pay master row in the pay point he left (the pay run makes the new one;
    // the old one stays until the period's pay masters are made again), and "   1" is another
    // number than "    1": written here, as no run of this fixture makes either row.
    exec("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5ABSENT) values ('ABC', '  2', '    1', 'N')");
    // A number one space shorter, in the same pay point as the real row, so that a match on the
    // trimmed number would be caught.
    exec("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5ABSENT) values ('ABC', '  1', '   1', 'N')");
    commit();
    const QString theirs = marks("XYZ");
    qv::DailyRunOptions o;
    o.select = QStringLiteral("Cash Paid");   // employee 1 alone
    qv::DailyRunResult r;
    ASSERT_TRUE(qv::runDailyValuation(o, r)) << dialogs->texts().join('\n').toStdString();
    // Counts employees and not pay master rows: one here, although two rows are marked.
    EXPECT_EQ(r.marked, 1);
    // Trimming hides the difference between the two numbers, but a wrongly marked "   1" would add
    // a second 1|1 to the list. The mark that 77 had from SetUp must be gone as well.
    EXPECT_EQ(table("select P5PPT, P5NUMBER from QVPMASTER where P5COMP = ? and P5FMEDAID = 'Y' order by P5PPT, P5NUMBER"),
              QStringLiteral("1|1;2|1"));
    EXPECT_EQ(marks("XYZ"), theirs);
}

// On one day the rows of other days do not count, so employee 1 keeps FARM at 80.00 alone and his
// 62.50 and 40.00 of days 3 and 5 stay out. Standard rows are put on day 1 even though day 4 was
// asked for.
TEST_F(DailyCostTest, TheCostCentreReportOnASpecificDayListsThatDayOnly)
{
    qv::DailyRunOptions o;
    o.reportNo = 2;
    o.specificDay = true;
    o.day = 4;
    qv::DailyRunResult r;
    ASSERT_TRUE(qv::runDailyValuation(o, r));
    // 1 has day 4 in FARM; everyone else is without a valued row that day: the standard cost.
    EXPECT_EQ(daycost(), QStringLiteral("1|4|FARM|2|80;2|1|FARM|2|80;3|1|FARM|2|80;123|1|FARM|2|80;00045|1|FARM|2|80"));
    // The standard costs go to the work table; the earlier standard row of day 1 was not taken.
    EXPECT_EQ(table("select D9NUMBER from QVDAYMAN where D9COMP = ? and D9SPLIT = 'N'"), QStringLiteral("00045"));
    // The stored flag keeps the N of SetUp after this report.
    EXPECT_EQ(table("select P7FLAG111 from QVPARAM where P7COMP = ?"), QStringLiteral("N"));
}

// The valuation has to be all or nothing. The trigger refuses employee 123 alone, so rows of
// others can already be written when the run breaks off, and these must be undone too.
TEST_F(DailyCostTest, AValuationThatFailsPartWayKeepsEveryTableAsItWas)
{
    // A row from before the run: if the work table were emptied and that not rolled back, this row
    // would be missing from the second text.
    exec("insert into QVDAYCOST (D8COMP, D8COST, D8NUMBER, D8DAY, D8QTY, D8AMT) values ('ABC', 'OLD', '   77', 1, 1, 1)");
    exec("create exception daycost_refused 'row refused'");
    exec("create trigger daycost_refuse for QVDAYCOST before insert as begin if (new.D8NUMBER = '  123') then exception daycost_refused; end");
    commit();
    const QString before = everything();
    qv::DailyRunOptions o;
    o.reportNo = 2;
    qv::DailyRunResult r;
    EXPECT_FALSE(qv::runDailyValuation(o, r));
    EXPECT_FALSE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty());
    // Covers the deletions as well: the row of day 40, the mark of 77 and the old pay point
    // figures of 9 and 999 must all still be there.
    EXPECT_EQ(everything(), before);
}

TEST_F(DailyCostTest, TheConversionDropsRowsWithoutQuantityAndEmptiesTheTable)
{
    const QString theirs = dayman("XYZ");
    exec("insert into QVDAILY (D2COMP, D2NUMBER, D2COST, D2DAY, D2QTY) values ('ABC', '    1', 'FARM', 2, 1.5)");
    exec("insert into QVDAILY (D2COMP, D2NUMBER, D2COST, D2DAY, D2QTY) values ('ABC', '    1', 'PICK', 2, 0)");
    exec("insert into QVDAILY (D2COMP, D2NUMBER, D2COST, D2DAY, D2QTY) values ('ABC', '    2', 'PICK', 3, -1)");
    commit();
    qv::DailyConvertResult r;
    ASSERT_TRUE(qv::convertDailyTable(r));
    EXPECT_EQ(r.records, 1);
    // The converted row stands alone, so the eight rows that SetUp gave ABC in QVDAYMAN have been
    // replaced and not added to. It arrives with amount 0 and split Y, and the quantities 0 and -1
    // are left out.
    EXPECT_EQ(dayman(), QStringLiteral("1|2|FARM|1.5|0|Y"));
    EXPECT_EQ(dayman("XYZ"), theirs);
}

} // namespace

namespace {

// The employee report lists the pay points the run marked for printing only: a pay-master row left in
// a pay point where the run found nobody (employee 2's row from before he moved) is not listed, so he
// is printed once, under his own pay point.
TEST_F(DailyCostTest, TheEmployeeReportListsOnlyThePayPointsMarkedForPrinting)
{
    exec("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5ABSENT) values ('ABC', '  3', '    2', 'N')");
    commit();
    qv::DailyRunOptions o;
    qv::DailyRunResult r;
    ASSERT_TRUE(qv::runDailyValuation(o, r)) << dialogs->texts().join('\n').toStdString();
    // All five employees are in pay point 1: 342.50 + 120.00 = 462.50.
    EXPECT_EQ(ppts(), QStringLiteral("1|Y|5|462.5;2|N|0|0;3|N|0|0"));
    const QString csv = QString::fromUtf8(qv::rep::csvBytes(
        qv::dailyCostDocument(o, QStringLiteral("E"), QStringLiteral("FARM"), QStringLiteral("PICK"), QStringLiteral("31/03/2024 at 10:00"))));
    // The opening quote is part of the search text, so the footer "Employees in Pay Point" is not
    // counted as a heading.
    EXPECT_EQ(csv.count(QStringLiteral("\"Pay Point\"")), 1) << csv.toStdString();
    EXPECT_FALSE(csv.contains(QStringLiteral("\"Pay Point\",\"\",\"\",\"3\""))) << csv.toStdString();
    // Were employee 2 listed twice, this footer would exceed 5 employees, 15.50 and 462.50.
    EXPECT_TRUE(csv.contains(QStringLiteral("\"Employees\",\"\",\"\",\"\",\"\",\"\",\"5\",\"15.50\",\"\",\"462.50\""))) << csv.toStdString();
}

TEST_F(DailyCostTest, TheReportsListTheStoredRowsGroupedWithTheirSums)
{
    qv::DailyRunOptions o;
    o.reportNo = 2;
    qv::DailyRunResult r;
    // The document is built from what the run has stored, so each report needs its own run first.
    ASSERT_TRUE(qv::runDailyValuation(o, r));
    const QByteArray csv = qv::rep::csvBytes(qv::dailyCostDocument(o, QStringLiteral("E"), QStringLiteral("FARM"), QStringLiteral("PICK"),
                                                                   QStringLiteral("31/03/2024 at 10:00")));
    // The work table of the range; each footer the count and sums of its lines.
    const QByteArray byCost =
        "\"ABC \",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Daily Costs by Cost Centre\",\"\"\r\n"
        "\"Pay Date \",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Run on 31/03/2024 at 10:00\"\r\n"
        "\"Number\",\"Surname\",\"\",\"\",\"First Name\",\"Day\",\"Quantity\",\"Amount\",\"\",\"\"\r\n"
        "\"Cost Centre\",\"\",\"FARM\",\"Desc FARM\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"1\",\"Moyo\",\"\",\"\",\"\",\"4\",\"2.00\",\"80.00\",\"\",\"\"\r\n"
        "\"2\",\"Moyo\",\"\",\"\",\"\",\"1\",\"2.00\",\"80.00\",\"\",\"\"\r\n"
        "\"3\",\"Moyo\",\"\",\"\",\"\",\"1\",\"2.00\",\"80.00\",\"\",\"\"\r\n"
        "\"00045\",\"Moyo\",\"\",\"\",\"\",\"1\",\"2.00\",\"80.00\",\"\",\"\"\r\n"
        "\"Line Items\",\"\",\"4\",\"\",\"\",\"\",\"8.00\",\"320.00\",\"\",\"\"\r\n"
        "\"Cost Centre\",\"\",\"FIXED\",\"Desc FIXED\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"1\",\"Moyo\",\"\",\"\",\"\",\"5\",\"1.00\",\"40.00\",\"\",\"\"\r\n"
        "\"Line Items\",\"\",\"1\",\"\",\"\",\"\",\"1.00\",\"40.00\",\"\",\"\"\r\n"
        "\"Cost Centre\",\"\",\"GONE\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"123\",\"Moyo\",\"\",\"\",\"\",\"8\",\"1.00\",\"40.00\",\"\",\"\"\r\n"
        "\"Line Items\",\"\",\"1\",\"\",\"\",\"\",\"1.00\",\"40.00\",\"\",\"\"\r\n"
        "\"Cost Centre\",\"\",\"PICK\",\"Desc PICK\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"1\",\"Moyo\",\"\",\"\",\"\",\"3\",\"2.50\",\"62.50\",\"\",\"\"\r\n"
        "\"Line Items\",\"\",\"1\",\"\",\"\",\"\",\"2.50\",\"62.50\",\"\",\"\"\r\n"
        "\"Company Totals\",\"\",\"7\",\"\",\"\",\"\",\"12.50\",\"462.50\",\"\",\"\"\r\n";
    // Compared byte for byte, empty columns and CRLF line ends included. Rows worth nothing are
    // absent here: day 6 of employee 2 and the ODD row of 3. The totals are 8 + 1 + 1 + 2.5 =
    // 12.50 and 320 + 40 + 40 + 62.50 = 462.50.
    EXPECT_EQ(csv, byCost) << csv.toStdString();
    o.reportNo = 1;
    ASSERT_TRUE(qv::runDailyValuation(o, r));
    const QByteArray emp = qv::rep::csvBytes(qv::dailyCostDocument(o, QStringLiteral("E"), QStringLiteral("FARM"), QStringLiteral("PICK"),
                                                                   QStringLiteral("31/03/2024 at 10:00")));
    // The marked employees' rows by pay point and employee, with his count of days.
    const QByteArray byEmployee =
        "\"ABC \",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Daily Costs by Employee\",\"\"\r\n"
        "\"Pay Date \",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Run on 31/03/2024 at 10:00\"\r\n"
        "\"Day\",\"Cost\",\"\",\"\",\"Description\",\"\",\"\",\"Quantity\",\"\",\"Amount\",\"\",\"\"\r\n"
        "\"Pay Point\",\"\",\"\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"3\",\"PICK\",\"\",\"\",\"Desc PICK\",\"\",\"\",\"2.50\",\"\",\"62.50\",\"\",\"\"\r\n"
        "\"4\",\"FARM\",\"\",\"\",\"Desc FARM\",\"\",\"\",\"2.00\",\"\",\"80.00\",\"\",\"\"\r\n"
        "\"5\",\"FIXED\",\"\",\"\",\"Desc FIXED\",\"\",\"\",\"1.00\",\"\",\"40.00\",\"\",\"\"\r\n"
        "\"Total\",\"\",\"Days Worked\",\"\",\"\",\"\",\"3\",\"5.50\",\"\",\"182.50\",\"\",\"\"\r\n"
        "\"2\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"1\",\"FARM\",\"\",\"\",\"Desc FARM\",\"\",\"\",\"2.00\",\"\",\"80.00\",\"\",\"\"\r\n"
        "\"6\",\"FARM\",\"\",\"\",\"Desc FARM\",\"\",\"\",\"0.00\",\"\",\"0.00\",\"\",\"\"\r\n"
        "\"Total\",\"\",\"Days Worked\",\"\",\"\",\"\",\"2\",\"2.00\",\"\",\"80.00\",\"\",\"\"\r\n"
        "\"3\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"1\",\"FARM\",\"\",\"\",\"Desc FARM\",\"\",\"\",\"2.00\",\"\",\"80.00\",\"\",\"\"\r\n"
        "\"7\",\"ODD\",\"\",\"\",\"Desc ODD\",\"\",\"\",\"3.00\",\"\",\"0.00\",\"\",\"\"\r\n"
        "\"Total\",\"\",\"Days Worked\",\"\",\"\",\"\",\"2\",\"5.00\",\"\",\"80.00\",\"\",\"\"\r\n"
        "\"123\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"8\",\"GONE\",\"\",\"\",\"\",\"\",\"\",\"1.00\",\"\",\"40.00\",\"\",\"\"\r\n"
        "\"Total\",\"\",\"Days Worked\",\"\",\"\",\"\",\"1\",\"1.00\",\"\",\"40.00\",\"\",\"\"\r\n"
        "\"00045\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"1\",\"FARM\",\"\",\"\",\"Desc FARM\",\"\",\"\",\"2.00\",\"\",\"80.00\",\"\",\"\"\r\n"
        "\"Total\",\"\",\"Days Worked\",\"\",\"\",\"\",\"1\",\"2.00\",\"\",\"80.00\",\"\",\"\"\r\n"
        "\"Employees in Pay Point\",\"\",\"\",\"\",\"\",\"\",\"5\",\"15.50\",\"\",\"462.50\",\"\",\"\"\r\n"
        "\"Employees\",\"\",\"\",\"\",\"\",\"\",\"5\",\"15.50\",\"\",\"462.50\",\"\",\"\"\r\n";
    // Here the rows worth nothing are listed and count as days, so employee 2 shows 2 days for a
    // quantity of 2.00. The 3.00 of ODD lifts the quantity from 12.50 to 15.50, while the amount
    // stays at 462.50 as in the other report.
    EXPECT_EQ(emp, byEmployee) << emp.toStdString();
}

} // namespace
