// Report definitions of QVREPORT: the lists by kind, the first row, the locate by number and the
// loading of a row into the definition in hand, on a company beside another company's rows; a
// prepared run's heading lines and its columns counted by what they read.
#include "reports/user/reportdefs.h"

#include "common/companytest.h"
#include "db/qvdtmscr.h"
#include "reports/user/userfields.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The fixture gives "ABC" ten definitions and "XYZ" four, and the tests select or locate among
// them. Lists go through replistmode and h03firstreport(), single rows through exportno and
// h04locatereport(); both leave the row they loaded in userreportdef().
class ReportDefs : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        reportdefvars() = ReportDefVars{};
        // The numbers sit on the edges of the lists: 100 and 101 fall in different ones, and so do
        // 999 and 1001, while 1000 appears just in the lists of modes "M" and "Q".
        for (int n : {3, 10, 12, 21, 100, 101, 999, 1000, 1001, 1021}) add("ABC", n);
        // 5, 22, 150 and 1001 lie between or on this company's numbers, so a list that ignored the
        // company would show an extra entry.
        for (int n : {5, 22, 150, 1001}) add("XYZ", n);
    }
    void add(const char* comp, int number)
    {
        // The name holds company and number, for example "ABC 21", so a test can tell from the
        // name alone whose row was loaded.
        exec(QStringLiteral("insert into QVREPORT (R2COMP, R2REPNO, R2NAME) values (?, ?, ?)"),
             {QString::fromLatin1(comp), number, QStringLiteral("%1 %2").arg(QString::fromLatin1(comp)).arg(number)});
    }
    // The numbers of the list, from its first row on.
    QList<int> list(const char* mode)
    {
        reportdefvars().replistmode = QString::fromLatin1(mode);
        h03firstreport();
        QList<int> numbers;
        // This check has to come before the definition is read: with no rows, userreportdef()
        // still holds the one loaded earlier, and its number would look like a result.
        if (ctx().anyrows != QLatin1String("Y")) return numbers;
        // The first number comes from the loaded definition and the others from the table, so the
        // list is right just when h03firstreport() loads the row on which it leaves the table.
        numbers << userreportdef().exportno;
        Table& t = dm().qvreporttbl;
        // The loop moves on before it reads, because the first row has been taken already. The
        // table is at its end afterwards.
        for (t.next(); !t.eof(); t.next()) numbers << t.field("r2repno").asInteger();
        return numbers;
    }
};

TEST_F(ReportDefs, EachListHoldsItsNumbersOfThisCompanyOnly)
{
    struct Case {
        const char* mode;
        QList<int> numbers;
    } cases[] = {{"U", {3, 10, 12}},
                 {"V", {10, 21, 100}},
                 {"P", {101, 999}},
                 {"T", {1001, 1021}},
                 {"M", {3, 10, 12, 21, 100, 101, 999, 1000, 1001, 1021}},
                 {"Q", {3, 10, 12, 21, 100, 101, 999, 1000, 1001, 1021}}};
    for (const Case& k : cases) {
        // An arbitrary number, so that the 0 expected below must come from the call.
        ctx().reportno = 55;
        EXPECT_EQ(list(k.mode), k.numbers) << k.mode;
        EXPECT_EQ(ctx().anyrows, QStringLiteral("Y")) << k.mode;
        EXPECT_EQ(ctx().reportno, 0) << k.mode;
        EXPECT_EQ(userreportdef().repname, QStringLiteral("ABC %1").arg(k.numbers.first())) << k.mode;
    }
    // A company without definitions: no rows, and the definition in hand stays.
    ctx().c2comp = QStringLiteral("NEW");
    EXPECT_TRUE(list("M").isEmpty());
    EXPECT_EQ(ctx().anyrows, QStringLiteral("N"));
    // The last mode above started on number 3, and that definition stays loaded when the list
    // turns out empty.
    EXPECT_EQ(userreportdef().exportno, 3);
}

TEST_F(ReportDefs, ARowIsLoadedWithEmptyNumbersAsZeroAndEmptySignsAsPlus)
{
    // Just some fields are set and the others stay null. Column 12 gets both signs and column 1
    // gets sign A alone, so a set sign and a defaulted one can be seen side by side.
    exec(QStringLiteral("update QVREPORT set R2NAME = 'Overtime', R2MY = 'P', R2RDNAMES = 'N', R2FTYPE1 = 1, R2CODE1 = 25, "
                        "R2FTYPE9 = 9, R2CODE9 = 12, R2FTYPE12 = 10, R2FTYPE15 = 4, R2CODE15 = 42, R2WIDTH1 = 14, "
                        "R2WIDTH10 = 9, R2A12 = 2, R2B12 = 3, R2C12 = 4, R2ASIGN12 = '*', R2BSIGN12 = '-', "
                        "R2ASIGN1 = '-' where R2COMP = 'ABC' and R2REPNO = 21"));
    struct Case {
        int reportno;
        const char* singlecolumn;
    } cases[] = {{50, "N"}, {150, "Y"}};
    // Both runs load row 21 with singlecolumn at "Y". With 50 in ctx().reportno the load sets it
    // to "N", with 150 it leaves it, so the number that matters here is reportno and not exportno.
    for (const Case& k : cases) {
        reportdefvars().singlecolumn = QStringLiteral("Y");
        // An empty definition makes sure that what is compared below was loaded in this pass.
        userreportdef() = UserReportDef{};
        ctx().reportno = k.reportno;
        ctx().exportno = 21;
        h04locatereport();
        EXPECT_EQ(ctx().foundflag, QStringLiteral("Y"));
        const UserReportDef& d = userreportdef();
        EXPECT_EQ(d.exportno, 21);
        EXPECT_EQ(d.repname, QStringLiteral("Overtime"));
        EXPECT_EQ(d.reptype, QStringLiteral("P"));
        EXPECT_EQ(d.includenames, QStringLiteral("N"));
        QStringList columns;
        // Columns are numbered from 1, as in the field names of the table.
        for (int i = 1; i <= kReportColumns; ++i) {
            const ReportColumnDef& c = d.column[std::size_t(i)];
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
        // Each entry reads type:code:width:operands with signs. Column 1 gives 1:25:14:0-0+0, its
        // null operands read as 0 and its null second sign as plus. Columns 11 to 13 come out with
        // width 60 although none was given, while 14 and 15 come out with 0.
        EXPECT_EQ(columns.join(QLatin1Char(' ')),
                  QStringLiteral("1:25:14:0-0+0 0:0:0:0+0+0 0:0:0:0+0+0 0:0:0:0+0+0 0:0:0:0+0+0 0:0:0:0+0+0 0:0:0:0+0+0 "
                                 "0:0:0:0+0+0 9:12:0:0+0+0 0:0:9:0+0+0 0:0:60:0+0+0 10:0:60:2*3-4 0:0:60:0+0+0 "
                                 "0:0:0:0+0+0 4:42:0:0+0+0"));
        EXPECT_EQ(reportdefvars().singlecolumn, QString::fromLatin1(k.singlecolumn)) << k.reportno;
    }
}

TEST_F(ReportDefs, ANumberIsFoundOnlyAmongTheCompanysRowsAndAMissingOneKeepsTheDefinition)
{
    // Mode "M" takes in all of the company's numbers, so a number not found below is absent from
    // the company and not merely outside the current list.
    reportdefvars().replistmode = QStringLiteral("M");
    h09filterreports();
    ctx().exportno = 1021;
    h04locatereport();
    ASSERT_EQ(ctx().foundflag, QStringLiteral("Y"));
    EXPECT_EQ(userreportdef().repname, QStringLiteral("ABC 1021"));
    // Another company's number, and a number nobody has.
    for (int n : {150, 77}) {
        // A failed search reports "N" and leaves the earlier definition whole. A caller must
        // therefore check foundflag before using what is in userreportdef().
        ctx().exportno = n;
        h04locatereport();
        EXPECT_EQ(ctx().foundflag, QStringLiteral("N")) << n;
        EXPECT_EQ(userreportdef().exportno, 1021) << n;
        EXPECT_EQ(userreportdef().repname, QStringLiteral("ABC 1021")) << n;
    }
    // A row written by a statement after the component read its rows is found.
    add("ABC", 77);
    // exportno still holds 77 from the last pass of the loop, so the same search that failed there
    // is repeated now that the row exists.
    h04locatereport();
    EXPECT_EQ(ctx().foundflag, QStringLiteral("Y"));
    EXPECT_EQ(userreportdef().repname, QStringLiteral("ABC 77"));
}

// The company's definitions, as "number name type t1/c1 ... t8/c8" lines.
QStringList samples(const QString& comp)
{
    QStringList out;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select R2REPNO, R2NAME, R2MY, R2FTYPE1, R2CODE1, R2FTYPE2, R2CODE2, R2FTYPE3, R2CODE3, R2FTYPE4, R2CODE4, "
                       "R2FTYPE5, R2CODE5, R2FTYPE6, R2CODE6, R2FTYPE7, R2CODE7, R2FTYPE8, R2CODE8, R2FTYPE9 from QVREPORT "
                       "where R2COMP = ? order by R2REPNO"),
        {comp});
    while (q.next()) {
        QString line = q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString().trimmed() + QLatin1Char(' ') + q.value(2).toString();
        // The pairs start at field 3: pass 0 reads fields 3 and 4, pass 7 reads 17 and 18. A null
        // number prints as 0 here, which is why an unwritten pair shows as 0/0.
        for (int i = 0; i < 8; ++i) line += QLatin1Char(' ') + q.value(3 + 2 * i).toString() + QLatin1Char('/') + q.value(4 + 2 * i).toString();
        // Field 19 is the type of column 9. It is tested for null explicitly, since its text alone
        // would not tell null from a stored 0.
        line += QLatin1Char(' ') + (q.value(19).isNull() ? QStringLiteral("-") : q.value(19).toString());
        out << line;
    }
    return out;
}

// This fixture adds no definitions, so each test decides which rows exist before the samples are
// asked for.
class SampleLayouts : public qvtest::CompanyTest {};

TEST_F(SampleLayouts, ACompanyWithoutDefinitionsGetsTheFourSamplesAndAnotherCompanyNothing)
{
    // The other company's rows do not count as this company's.
    exec(QStringLiteral("insert into QVREPORT (R2COMP, R2REPNO, R2NAME) values ('XYZ', 21, 'Theirs')"));
    // The text of the other company's rows is kept so that the test can show they are unchanged
    // after the samples are written.
    const QStringList before = samples(QStringLiteral("XYZ"));
    ctx().anyrows = QStringLiteral("N");
    ctx().exportno = 3;   // a number left in hand does not stop the samples
    h02anyreports();
    EXPECT_EQ(ctx().anyrows, QStringLiteral("Y"));
    const QStringList expected{
        "3 Employee Takeon M 7/0 2/21 2/22 2/23 1/1 1/2 1/21 1/22 -",
        "10 New Employee Details M 4/6 4/17 4/7 6/1 4/8 4/15 4/16 4/9 -",
        "11 Basic Employee Details M 4/18 4/7 4/8 4/16 6/1 4/13 6/2 4/22 -",
        "12 Standard TxtaCash M 4/4 4/6 4/17 6/1 4/7 4/19 0/0 0/0 -",
    };
    // The dash ending each line shows that column 9 is left null by the samples. Report 12 uses
    // six columns, and its last two pairs are 0/0.
    EXPECT_EQ(samples(QStringLiteral("ABC")), expected);
    EXPECT_EQ(samples(QStringLiteral("XYZ")), before);
    // The component sees them: the input-layout list starts on 3.
    reportdefvars().replistmode = QStringLiteral("U");
    // The samples are read back through the list functions, which proves that the table component
    // sees the new rows as well as a direct query does.
    h03firstreport();
    EXPECT_EQ(userreportdef().exportno, 3);
    EXPECT_EQ(userreportdef().repname, QStringLiteral("Employee Takeon"));
}

TEST_F(SampleLayouts, ACompanyWithAnyDefinitionGetsNoneEvenWhenTheSampleNumbersAreMissing)
{
    // 25 is not one of the sample numbers, so the samples are held back by the presence of a
    // definition and not by a clash of numbers.
    exec(QStringLiteral("insert into QVREPORT (R2COMP, R2REPNO, R2NAME, R2MY) values ('ABC', 25, 'Mine', 'P')"));
    h02anyreports();
    EXPECT_EQ(ctx().anyrows, QStringLiteral("Y"));
    EXPECT_EQ(samples(QStringLiteral("ABC")), QStringList{"25 Mine P 0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0 -"});
}

TEST_F(SampleLayouts, CreateReportWritesTheNumberInHandOnlyWhenItIsFree)
{
    exec(QStringLiteral("insert into QVREPORT (R2COMP, R2REPNO, R2NAME, R2MY) values ('ABC', 40, 'Kept', 'Y')"));
    UserReportDef& d = userreportdef();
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
    ctx().reportno = 41;
    h181createreport();
    ctx().exportno = 41;
    ctx().reportno = 40;
    h181createreport();
    // Row 40 keeps its name and type "Y". Row 41 ends in a dash because column 9 of the definition
    // was not written.
    EXPECT_EQ(samples(QStringLiteral("ABC")),
              (QStringList{"40 Kept Y 0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0 -", "41 Written M 4/17 6/2 0/0 0/0 0/0 0/0 0/0 0/0 -"}));
}


// Preparing a run: the heading lines of each column and the columns counted by what they read.
class PreparedRun : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        reportdefvars() = ReportDefVars{};
        ctx().timecaption = QStringLiteral("Days Worked");
        // Both companies have allowance 5 under different descriptions, so the heading of column 1
        // shows whose table was read.
        exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('ABC', 5, 'Overtime')"));
        exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('XYZ', 5, 'Other Overtime')"));
        exec(QStringLiteral("insert into QVDEDN (D1COMP, D1DEDN, D1DESC) values ('ABC', 20, 'Union')"));
        exec(QStringLiteral("insert into QVDEDN (D1COMP, D1DEDN, D1DESC) values ('ABC', 90, 'PAYE')"));
        // Standing earnings of the other company only; standing deductions of this one.
        exec(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ) values ('XYZ', '00001', 1)"));
        exec(QStringLiteral("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ) values ('ABC', '00001', 1)"));
        // Report 21: allowance, two deductions, two company columns, master file, date, time
        // worked, pay total, calculation, uniform, blank.
        const int columns[][2] = {{1, 5}, {2, 20}, {2, 90}, {3, 30}, {3, 95}, {4, 1}, {6, 1}, {7, 0}, {9, 1}, {10, 0}, {8, 1}, {5, 0}};
        // Names and values grow side by side and must stay in step, as the statement pairs them by
        // position. Five fixed fields and twelve pairs make 29 of each.
        QStringList names{QStringLiteral("R2COMP"), QStringLiteral("R2REPNO"), QStringLiteral("R2NAME"), QStringLiteral("R2MY"),
                          QStringLiteral("R2RDNAMES")};
        QVariantList values{QStringLiteral("ABC"), 21, QStringLiteral("Checks"), QStringLiteral("M"), QStringLiteral("Y")};
        for (int i = 0; i < 12; ++i) {
            names << QStringLiteral("R2FTYPE%1").arg(i + 1) << QStringLiteral("R2CODE%1").arg(i + 1);
            values << columns[i][0] << columns[i][1];
        }
        // The first placeholder is written out and the others are repeated, so their number
        // follows the list: 1 + 28 for 29 names.
        exec(QStringLiteral("insert into QVREPORT (") + names.join(QStringLiteral(", ")) + QStringLiteral(") values (?") +
                 QStringLiteral(", ?").repeated(names.size() - 1) + QStringLiteral(")"),
             values);
        // The names switch is left null here, in contrast to the "Y" of report 21; the heading
        // test relies on the difference.
        exec(QStringLiteral("insert into QVREPORT (R2COMP, R2REPNO, R2NAME, R2MY, R2FTYPE1, R2CODE1) values ('ABC', 5, 'Layout', 'M', 4, 1)"));
    }
    // The order matters: the type is written to the row before h04locatereport() loads it, and the
    // field catalogue is filled before h05reportfields() prepares headings and counts. The third
    // argument goes to p7flag87, which affects what the counts include.
    void prepare(int number, const char* reptype, const char* generated)
    {
        exec(QStringLiteral("update QVREPORT set R2MY = ? where R2COMP = 'ABC' and R2REPNO = ?"), {QString::fromLatin1(reptype), number});
        ctx().exportno = number;
        ctx().p7flag87 = QString::fromLatin1(generated);
        h04locatereport();
        h12userfields();
        h05reportfields();
    }
};

TEST_F(PreparedRun, ColumnsAreCountedByWhatTheyRead)
{
    struct Case {
        const char* reptype;
        const char* generated;
        bool earnings;   // standing earnings of this company
        ReportFieldCounts counts;
    } cases[] = {
        // allowances, deductions, companyLow, companyHigh, master, paydeductions, dates, timeworked, totals, nothing
        {"M", "N", false, {0, 1, 1, 1, 1, 0, 1, 1, 0, 3}},
        {"M", "Y", true, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
        // The year to date: the year-to-date tables hold nothing; the pay totals are read.
        {"Y", "N", true, {0, 0, 1, 1, 1, 0, 1, 1, 1, 3}},
        // One field: column 1 alone.
        {"A", "Y", true, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // In the first three cases the counts add up to 9 of the 12 columns, as calculation, uniform
    // and blank are counted nowhere. The first case has 6 readable columns and 3 under nothing:
    // the allowance, deduction 90 and the pay total.
    for (const Case& k : cases) {
        // Removed in every pass, so that a case without earnings does not inherit the row of an
        // earlier one and a case with them has exactly one.
        exec(QStringLiteral("delete from QVEARN where E2COMP = 'ABC'"));
        if (k.earnings) exec(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ) values ('ABC', '00001', 1)"));
        prepare(21, k.reptype, k.generated);
        const ReportFieldCounts& c = reportdefvars().counts;
        // The counts are printed by name, so a failure shows which one differs.
        EXPECT_EQ(c, k.counts) << k.reptype << k.generated << " allow " << c.allowances << " dedn " << c.deductions << " low " << c.companyLow
                               << " high " << c.companyHigh << " master " << c.master << " pay " << c.paydeductions << " dates " << c.dates
                               << " time " << c.timeworked << " totals " << c.totals << " nothing " << c.nothing;
    }
}

TEST_F(PreparedRun, HeadingLinesAndTheIncludeNamesSwitch)
{
    prepare(21, "M", "Y");
    const UserReportDef& d = userreportdef();
    const UserFieldCatalogue& cat = userfields();
    EXPECT_EQ(d.column[1].headline1, "Overtime");
    EXPECT_EQ(d.column[2].headline1, "Union");
    EXPECT_EQ(d.column[3].headline1, "PAYE");
    // Compared with the catalogue and not with fixed words, so rewording a field there does not
    // break this test. A pay total fills two heading lines, lower in the first and upper in the
    // second.
    EXPECT_EQ(d.column[6].headline1, cat.master[1].name);
    EXPECT_EQ(d.column[7].headline1, cat.dates[1].heading);
    EXPECT_EQ(d.column[8].headline1, "Days Worked");
    EXPECT_EQ(d.column[9].headline1, cat.totals[1].lower);
    EXPECT_EQ(d.column[9].headline2, cat.totals[1].upper);
    EXPECT_TRUE(d.column[10].headline1.isEmpty());
    EXPECT_TRUE(d.column[11].headline1.isEmpty());
    // Above number 8 names are left out whatever the row holds; number 5 with none takes them.
    EXPECT_EQ(d.includenames, "N");
    prepare(5, "M", "Y");
    // Here the row's switch is null and the number is below the limit, so the prepared definition
    // includes names.
    EXPECT_EQ(userreportdef().includenames, "Y");
    // A number not on file keeps the definition in hand.
    ctx().exportno = 77;
    // The name is changed by hand and h05reportfields() is then called alone, without a locate
    // before it, so an unchanged name shows that this function itself leaves the definition in
    // place.
    userreportdef().repname = QStringLiteral("In hand");
    h05reportfields();
    EXPECT_EQ(userreportdef().repname, "In hand");
}

} // namespace
