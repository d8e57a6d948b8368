// Report definitions of QVREPORT: the lists by kind, the first row, the locate by number and the
// loading of a row into the definition in hand, on a company beside another company's rows.
#include "reports/reportdefs.h"

#include "common/companytest.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The tests here drive the report-definition routines on QVREPORT rows of a company in hand and
// check what they leave in shared state. A test puts its inputs into ctx() and reportdefvars(),
// such as the list mode or the number to find, calls a routine, then reads the answer from the Y/N
// flags in ctx() and the loaded row from userreportdef(). Rows under a second company show up a
// read or write that forgets the company. The later tests need a company that starts without
// definitions, so they use a bare fixture and read the table back by SQL.
class ReportDefs : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // Tests set the list mode and the single-column sign through this accessor, so they are
        // put back to their defaults before each test.
        reportdefvars() = ReportDefVars{};
        // The numbers sit on the edges of the lists: 12 and 21, 100 and 101, 999 and 1001. 10
        // belongs to both U and V, while 1000 is in none of U, V, P and T and shows only under M
        // and Q.
        for (int n : {3, 10, 12, 21, 100, 101, 999, 1000, 1001, 1021}) add("ABC", n);
        // 5, 22 and 150 would fall among ABC's numbers, and 1001 exists in both companies, so a
        // list without the company filter would show extra or doubled numbers.
        for (int n : {5, 22, 150, 1001}) add("XYZ", n);
    }
    void add(const char* comp, int number)
    {
        // The name repeats company and number, as in "ABC 21", so a row loaded from the wrong
        // company is seen even where the numbers agree.
        exec(QStringLiteral("insert into QVREPORT (R2COMP, R2REPNO, R2NAME) values (?, ?, ?)"),
             {QString::fromLatin1(comp), number, QStringLiteral("%1 %2").arg(QString::fromLatin1(comp)).arg(number)});
    }
    // The numbers of the list, from its first row on.
    QList<int> list(const char* mode)
    {
        reportdefvars().replistmode = QString::fromLatin1(mode);
        h03firstreport();
        QList<int> numbers;
        // Without rows the definition in hand is still the earlier one, so its number must not be
        // taken into the list.
        if (ctx().anyrows != QLatin1String("Y")) return numbers;
        numbers << userreportdef().exportno;
        Table& t = dm().qvreporttbl;
        // The first number came from the loaded definition, so the walk begins with next(). This
        // relies on h03firstreport() leaving the table on its first row.
        for (t.next(); !t.eof(); t.next()) numbers << t.field("r2repno").asInteger();
        return numbers;
    }
};

TEST_F(ReportDefs, EachListHoldsItsNumbersOfThisCompanyOnly)
{
    struct Case {
        const char* mode;
        // Compared in order as well as in content: the list must come out ascending.
        QList<int> numbers;
    } cases[] = {{"U", {3, 10, 12}},
                 {"V", {10, 21, 100}},
                 {"P", {101, 999}},
                 {"T", {1001, 1021}},
                 {"M", {3, 10, 12, 21, 100, 101, 999, 1000, 1001, 1021}},
                 {"Q", {3, 10, 12, 21, 100, 101, 999, 1000, 1001, 1021}}};
    for (const Case& k : cases) {
        // A left-over number, so that the 0 expected below can only come from h03firstreport()
        // clearing it.
        ctx().reportno = 55;
        EXPECT_EQ(list(k.mode), k.numbers) << k.mode;
        EXPECT_EQ(ctx().anyrows, QStringLiteral("Y")) << k.mode;
        EXPECT_EQ(ctx().reportno, 0) << k.mode;
        // The first row must be loaded and not just counted: for V the list starts on 10, so the
        // name is "ABC 10".
        EXPECT_EQ(userreportdef().repname, QStringLiteral("ABC %1").arg(k.numbers.first())) << k.mode;
    }
    // A company without definitions: no rows, and the definition in hand stays.
    ctx().c2comp = QStringLiteral("NEW");
    EXPECT_TRUE(list("M").isEmpty());
    EXPECT_EQ(ctx().anyrows, QStringLiteral("N"));
    // 3 is the first row of the last case, Q.
    EXPECT_EQ(userreportdef().exportno, 3);
}

TEST_F(ReportDefs, ARowIsLoadedWithEmptyNumbersAsZeroAndEmptySignsAsPlus)
{
    // Only some fields are filled, with gaps between them, so that each empty one has to come back
    // with its default. Number and sign fields are left out independently: column 1 has a first
    // sign but no operands, column 10 only a width.
    exec(QStringLiteral("update QVREPORT set R2NAME = 'Overtime', R2MY = 'P', R2RDNAMES = 'N', R2FTYPE1 = 1, R2CODE1 = 25, "
                        "R2FTYPE9 = 9, R2CODE9 = 12, R2FTYPE12 = 10, R2FTYPE15 = 4, R2CODE15 = 42, R2WIDTH1 = 14, "
                        "R2WIDTH10 = 9, R2A12 = 2, R2B12 = 3, R2C12 = 4, R2ASIGN12 = '*', R2BSIGN12 = '-', "
                        "R2ASIGN1 = '-' where R2COMP = 'ABC' and R2REPNO = 21"));
    // The sign starts as Y in both cases: with report 50 it must turn to N, with 150 it must be Y
    // afterwards. The definition is 21 both times, so the report number makes the difference.
    struct Case {
        int reportno;
        const char* singlecolumn;
    } cases[] = {{50, "N"}, {150, "Y"}};
    for (const Case& k : cases) {
        reportdefvars().singlecolumn = QStringLiteral("Y");
        // Emptied so that the second case can't pass on what the first one loaded.
        userreportdef() = UserReportDef{};
        ctx().reportno = k.reportno;
        // This is the number h04locatereport() looks for; reportno above is not the one searched.
        ctx().exportno = 21;
        h04locatereport();
        EXPECT_EQ(ctx().foundflag, QStringLiteral("Y"));
        const UserReportDef& d = userreportdef();
        EXPECT_EQ(d.exportno, 21);
        EXPECT_EQ(d.repname, QStringLiteral("Overtime"));
        EXPECT_EQ(d.reptype, QStringLiteral("P"));
        EXPECT_EQ(d.includenames, QStringLiteral("N"));
        QStringList columns;
        // Columns count from 1, as the R2 field names do; element 0 is not looked at.
        for (int i = 1; i <= kReportColumns; ++i) {
            const ReportColumnDef& c = d.column[std::size_t(i)];
            // One column reads type:code:width:A sign B sign C, so column 12 becomes
            // "10:0:60:2*3-4".
            columns << QStringLiteral("%1:%2:%3:%4%5%6%7%8")
                           .arg(c.fieldtype)
                           .arg(c.code)
                           .arg(c.width)
                           .arg(c.operanda)
                           .arg(c.signa)
                           .arg(c.operandb)
                           .arg(c.signb)
                           .arg(c.operandc);
        }
        // An empty width is 0 except in columns 11 to 13, where it becomes 60. Column 10 keeps its
        // stored 9, and column 15 has no width stored and gives 0.
        EXPECT_EQ(columns.join(QLatin1Char(' ')),
                  QStringLiteral("1:25:14:0-0+0 0:0:0:0+0+0 0:0:0:0+0+0 0:0:0:0+0+0 0:0:0:0+0+0 0:0:0:0+0+0 0:0:0:0+0+0 "
                                 "0:0:0:0+0+0 9:12:0:0+0+0 0:0:9:0+0+0 0:0:60:0+0+0 10:0:60:2*3-4 0:0:60:0+0+0 "
                                 "0:0:0:0+0+0 4:42:0:0+0+0"));
        EXPECT_EQ(reportdefvars().singlecolumn, QString::fromLatin1(k.singlecolumn)) << k.reportno;
    }
}

TEST_F(ReportDefs, ANumberIsFoundOnlyAmongTheCompanysRowsAndAMissingOneKeepsTheDefinition)
{
    reportdefvars().replistmode = QStringLiteral("M");
    // List M holds all ten ABC numbers, so 1021 is within reach of the locate.
    h09filterreports();
    ctx().exportno = 1021;
    h04locatereport();
    // The checks below compare with this loaded definition, so the test stops here if it was not
    // found.
    ASSERT_EQ(ctx().foundflag, QStringLiteral("Y"));
    EXPECT_EQ(userreportdef().repname, QStringLiteral("ABC 1021"));
    // Another company's number, and a number nobody has.
    for (int n : {150, 77}) {
        // 150 exists under XYZ only, and 77 under no company yet.
        ctx().exportno = n;
        h04locatereport();
        EXPECT_EQ(ctx().foundflag, QStringLiteral("N")) << n;
        EXPECT_EQ(userreportdef().exportno, 1021) << n;
        EXPECT_EQ(userreportdef().repname, QStringLiteral("ABC 1021")) << n;
    }
    // A row written by a statement after the component read its rows is found.
    add("ABC", 77);
    // The number in hand is still 77 from the loop's last pass, so only the new row can change the
    // answer.
    h04locatereport();
    EXPECT_EQ(ctx().foundflag, QStringLiteral("Y"));
    EXPECT_EQ(userreportdef().repname, QStringLiteral("ABC 77"));
}

// The company's definitions, as "number name type t1/c1 ... t8/c8" lines.
QStringList samples(const QString& comp)
{
    QStringList out;
    // Values 0 to 2 are number, name and type, 3 to 18 the eight type/code pairs, and 19 the ninth
    // type.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select R2REPNO, R2NAME, R2MY, R2FTYPE1, R2CODE1, R2FTYPE2, R2CODE2, R2FTYPE3, R2CODE3, R2FTYPE4, R2CODE4, "
                       "R2FTYPE5, R2CODE5, R2FTYPE6, R2CODE6, R2FTYPE7, R2CODE7, R2FTYPE8, R2CODE8, R2FTYPE9 from QVREPORT "
                       "where R2COMP = ? order by R2REPNO"),
        {comp});
    while (q.next()) {
        QString line = q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString().trimmed() + QLatin1Char(' ') + q.value(2).toString();
        for (int i = 0; i < 8; ++i) line += QLatin1Char(' ') + q.value(3 + 2 * i).toString() + QLatin1Char('/') + q.value(4 + 2 * i).toString();
        // The ninth type closes the line: "-" for null, so a field left unwritten can be told from
        // a stored 0.
        line += QLatin1Char(' ') + (q.value(19).isNull() ? QStringLiteral("-") : q.value(19).toString());
        out << line;
    }
    return out;
}

// No rows are put in here, because the samples are written only for a company that has no
// definitions.
class SampleLayouts : public qvtest::CompanyTest {};

TEST_F(SampleLayouts, ACompanyWithoutDefinitionsGetsTheFourSamplesAndAnotherCompanyNothing)
{
    // The other company's rows do not count as this company's.
    exec(QStringLiteral("insert into QVREPORT (R2COMP, R2REPNO, R2NAME) values ('XYZ', 21, 'Theirs')"));
    const QStringList before = samples(QStringLiteral("XYZ"));
    ctx().anyrows = QStringLiteral("N");
    ctx().exportno = 3;   // a number left in hand does not stop the samples
    h02anyreports();
    EXPECT_EQ(ctx().anyrows, QStringLiteral("Y"));
    // Each line ends in "-", as a sample fills no more than eight columns; sample 12 fills six and
    // leaves 0/0 in the last two.
    const QStringList expected{
        "3 Employee Takeon M 7/0 2/21 2/22 2/23 1/1 1/2 1/21 1/22 -",
        "10 New Employee Details M 4/6 4/17 4/7 6/1 4/8 4/15 4/16 4/9 -",
        "11 Basic Employee Details M 4/18 4/7 4/8 4/16 6/1 4/13 6/2 4/22 -",
        "12 Standard TxtaCash M 4/4 4/6 4/17 6/1 4/7 4/19 0/0 0/0 -",
    };
    EXPECT_EQ(samples(QStringLiteral("ABC")), expected);
    EXPECT_EQ(samples(QStringLiteral("XYZ")), before);
    // The component sees them: the input-layout list starts on 3.
    reportdefvars().replistmode = QStringLiteral("U");
    h03firstreport();
    EXPECT_EQ(userreportdef().exportno, 3);
    EXPECT_EQ(userreportdef().repname, QStringLiteral("Employee Takeon"));
}

TEST_F(SampleLayouts, ACompanyWithAnyDefinitionGetsNoneEvenWhenTheSampleNumbersAreMissing)
{
    // 25 is not a sample number, so the samples could be written without a clash; one definition
    // of any number must be enough to hold them back.
    exec(QStringLiteral("insert into QVREPORT (R2COMP, R2REPNO, R2NAME, R2MY) values ('ABC', 25, 'Mine', 'P')"));
    h02anyreports();
    EXPECT_EQ(ctx().anyrows, QStringLiteral("Y"));
    EXPECT_EQ(samples(QStringLiteral("ABC")), QStringList{"25 Mine P 0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0 -"});
}

TEST_F(SampleLayouts, CreateReportWritesTheNumberInHandOnlyWhenItIsFree)
{
    exec(QStringLiteral("insert into QVREPORT (R2COMP, R2REPNO, R2NAME, R2MY) values ('ABC', 40, 'Kept', 'Y')"));
    UserReportDef& d = userreportdef();
    // No type is set after this, yet the row written below reads M.
    d = UserReportDef{};
    d.repname = QStringLiteral("Written");
    d.column[1].fieldtype = 4;
    d.column[1].code = 17;
    d.column[2].fieldtype = 6;
    d.column[2].code = 2;
    d.column[9].fieldtype = 9;   // beyond the eight columns a sample holds
    d.column[9].code = 10;
    // The number tested is the one written, whatever exportno holds.
    ctx().exportno = 40;
    // 40 is taken and 41 is free. A test on exportno would find 40 here and write nothing; in the
    // second call it would find 41 taken instead of seeing that 40 is.
    ctx().reportno = 41;
    h181createreport();
    ctx().exportno = 41;
    ctx().reportno = 40;
    h181createreport();
    // Row 40 keeps its name and type, and 41 ends in "-" although column 9 was filled in the
    // definition.
    EXPECT_EQ(samples(QStringLiteral("ABC")),
              (QStringList{"40 Kept Y 0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0 -", "41 Written M 4/17 6/2 0/0 0/0 0/0 0/0 0/0 0/0 -"}));
}

} // namespace
