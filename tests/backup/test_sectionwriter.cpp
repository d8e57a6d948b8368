// The section files of a company written for two employees and compared byte for byte with files
// written by hand: captions, masks (".00", "-12.50", "##0", "#########"), the "End" column, quotes
// doubled, the file names' date stamp and pay-point part, "Specific Period", "All", the 0.01 band of
// the year-to-date files and the company rows "999" of the control totals. Another company with
// the same numbers never appears.
#include "backup/sectionlayouts.h"
#include "backup/sectionwriter.h"

#include "../common/companytest.h"
#include "employees/employeefilters.h"
#include "support/fixtures.h"
#include "backup/filebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace qv::sections;

namespace {

using backuptest::fileBytes;

// Ends each given line with CRLF, the last one too, so an expected text must match the writer's
// closing line end as well as the ones between rows.
QByteArray lines(std::initializer_list<const char*> ls)
{
    QByteArray out;
    for (const char* l : ls) out += QByteArray(l) + "\r\n";
    return out;
}

// Fills two companies with the same numbers, ABC and XYZ, then sets a choice that covers ABC's pay
// points 1 and 2, year 2024 and period 5. The tests start from that choice and change a field or
// two before writing again. Files go to a temporary folder that lives as long as the fixture.
class SectionWriterTest : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // Both companies get the same employees, earnings and totals. A query that forgot the
        // company would write rows twice, and the byte comparisons and line counts below would
        // fail.
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '  1', 'One')", {comp});
            exec("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '  2', 'Two')", {comp});
            // Employee 101 carries the values that exercise the masks: 1234.5 becomes "1234.50", a
            // rate of 0 becomes ".00" and -12.5 becomes "-12.50". The padded keys and the account
            // number "0012345" must come out with their spaces and leading zeros.
            exec("insert into qvmaster (m1comp, m1number, m1ppt, m1absent, m1name, m1first, m1salary, m1rate, m1days, m1taxind, m1sex, m1status, "
                 "m1deps, m1mkids, m1cost, m1grade, m1bank, m1branch, m1acnt, m1stime, m1wife, m1nec, m1paynec, m1endyr) values "
                 "(?, '  101', '  1', 'N', 'Moyo', 'Tendai', 1234.5, 0, 22, 'A', 'M', 'S', 2, 0, '     1', '  Wgr1', 5, 12, '0012345', -12.5, 'Y', 'N', 'Y', 0)",
                 {comp});
            // Employee 102 leaves most columns null. The files show these as "" and not as ".00",
            // so null and zero must stay apart on the way to the mask.
            exec("insert into qvmaster (m1comp, m1number, m1ppt, m1absent, m1name, m1first, m1endyr) values (?, '  102', '  2', 'N', 'Ncube', 'Rudo', 0)",
                 {comp});
            exec("insert into qvallow (a1comp, a1allow, a1desc, a1short) values (?, 7, 'Housing allowance', 'Housing')", {comp});
            exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values (?, '  101', 1, 7, 1, 250)", {comp});
            // A line with neither quantity nor amount: the expected current earnings leave it out.
            exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values (?, '  101', 2, 7, 0, 0)", {comp});
            // Allowance 9 has no row in qvallow. The earning must still be written, with an empty
            // description, so the lookup may not drop rows that find no match.
            exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values (?, '  102', 1, 9, 2.5, -0.5)", {comp});
            for (const auto& [period, amt] : std::vector<std::pair<int, double>>{{4, 0.005}, {5, 0.02}, {5, -0.02}, {6, 100}}) {
                // Static, so the number runs on through both companies and through later tests in
                // the same process. The section prints no sequence number, so only the rising
                // order matters: 0.02 is entered before -0.02 and is expected before it.
                static int seq = 0;
                // Year-to-date rows with a sub-cent and a negative amount (0.005, -0.02) to see how the writer
                // rounds them: no run writes a sub-cent figure, and the backup tests link no pay update.
                exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1qty, y1amt, y1cost, y1actyear) values "
                     "(?, '  101', 2024, ?, ?, 7, 0, ?, '     1', 2024)",
                     {comp, period, ++seq, amt});
            }
            // A history row of period 0 with a negative net and a PAYE with half a cent (1000000.125), chosen
            // for the writer's layouts: no run writes a sub-cent figure, and no pay update is linked here.
            exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1gross, t1net, t1paye, t1cost, t1monthend, t1sem, t1actyear, t1ppt) "
                 "values (?, '  102', 2024, 0, '25/05/2024', 0.5, -3, 1000000.125, '     2', 'Y', '1', 2024, '  2')",
                 {comp});
            // Each pay point's and the company's totals of the period, bare: the backup tests link no pay update.
            for (const char* ppt : {"  1", "  2", "999"})
                exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7gross, c7net) values (?, ?, 2024, 5, 10, 8)", {comp, QString::fromLatin1(ppt)});
            // A company total of 2023, beside the period's.
            exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7gross, c7net) values (?, '999', 2023, 12, 1, 1)", {comp});
        }
        // The comma in the address and the quotes in the title are the two characters that can
        // break a quoted field. Only ABC needs this row, as the tests write no other company.
        exec("insert into qvpersonal (p6comp, p6number, p6addr1, p6title) values ('ABC', '  101', '12 Main Rd, Avondale', 'Mr \"T\"')");
        exec("insert into qvdates (d3comp, d3number, d3birth, d3start) values ('ABC', '  101', '01/02/1980', '03/04/2010')");
        // The stamp 250524 in the file names comes from the first of these dates, 25/05/2024; the
        // second would give 310524. Periods 6 and 9 get no such row, which a later test relies on.
        addPeriod("ABC", 2024, 5, "25/05/2024", "31/05/2024");
        qv::e27filterallmaster();
        choice.folder = dir.path();
        choice.viewyear = 2024;
        choice.actyear = 2024;
        choice.period = 5;
        // While the chosen range equals the company's first and last pay point, the file name
        // carries no pay-point part. Narrowing or widening toppt alone makes the part appear.
        choice.firstppt = choice.fromppt = "  1";
        choice.lastppt = choice.toppt = "  2";
    }
    // Writes one section with the current choice and returns the file's bytes. The check is an
    // EXPECT because a fatal assertion can't be used in a function that returns a value; an empty
    // list therefore gives empty bytes, and the caller's comparison fails instead of first()
    // running on nothing.
    QByteArray write(const QString& section)
    {
        const QStringList paths = writeSections({section}, choice);
        EXPECT_EQ(paths.size(), 1);
        return paths.isEmpty() ? QByteArray() : fileBytes(paths.first());
    }

    qvtest::ScriptedDialogsGuard dialogs;
    QTemporaryDir dir;
    WriterChoice choice;
};

} // namespace

TEST(SectionMasks, AmountsAndWholeNumbers)
{
    struct Case {
        Mask mask;
        double v;
        const char* text;
    };
    // Zero is where the masks differ most: ".00" for Amount, "0" for Plain and AtLeastOne, nothing
    // for NoZero. Amounts below one have no leading zero, so -0.5 gives "-.50", and Whole puts no
    // separator into 2024.
    const Case cases[] = {
        {Mask::Amount, 0, ".00"},       {Mask::Amount, 0.5, ".50"},    {Mask::Amount, -12.5, "-12.50"}, {Mask::Amount, 1234.565, "1234.57"},
        {Mask::Amount, 0.004, ".00"},   {Mask::Amount10, -0.5, "-.50"}, {Mask::Plain, 12.5, "12.5"},    {Mask::Plain, 0, "0"},
        {Mask::AtLeastOne, 0, "0"},     {Mask::NoZero, 0, ""},          {Mask::NoZero, 7, "7"},         {Mask::Whole, 2024, "2024"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatValue(c.mask, QString(), c.v), QString::fromLatin1(c.text)) << c.v;
    // The counts pin the number of columns, so a caption added or dropped is noticed even for
    // sections that have no byte comparison here, such as "money".
    EXPECT_EQ(writerCaptions("master").size(), 43);
    EXPECT_EQ(writerCaptions("money").size(), 19);
    EXPECT_EQ(writerCaptions("tran").size(), 41);
    EXPECT_EQ(writerCaptions("ytdmoney").size(), 35);
}

// Compares the whole file, so column order counts too: "Pay NEC" is the 39th column and "NEC" the
// 43rd, and employee 101 has Y in the first and N in the second to show a swap.
TEST_F(SectionWriterTest, MasterFileByteForByteWithItsName)
{
    const QString path = dir.filePath("ABC master 2024 250524.csv");
    EXPECT_EQ(writeSections({"master"}, choice), QStringList{path});
    EXPECT_EQ(fileBytes(path),
              lines({"\"Number\",\"Ppt\",\"Absent\",\"Name\",\"First Name\",\"Salary\",\"Rate\",\"Days\",\"TaxIndic\",\"Sex\",\"Status\",\"Min Wage\","
                     "\"Blind\",\"Disabled\",\"Deps\",\"Kids\",\"Inits\",\"Cost\",\"Grade\",\"Bank\",\"Branch\",\"Acno\",\"A/C Type\",\"AutoPen\",\"ID No\","
                     "\"Job\",\"MedAid\",\"MedAid No\",\"Shorttime\",\"PayMedAid\",\"MedScheme\",\"Other Job\",\"Self Med\",\"PayMethod\",\"PenFlag\","
                     "\"PensionNo\",\"NSSA Flag\",\"NSSA Number\",\"Pay NEC\",\"NEC  No\",\"UnionFlag\",\"Wife\",\"NEC\"",
                     "\"  101\",\"  1\",\"N\",\"Moyo\",\"Tendai\",\"1234.50\",\".00\",\"22.00\",\"A\",\"M\",\"S\",\"\",\"\",\"\",\"2\",\"0\",\"\",\"     1\","
                     "\"  Wgr1\",\"5\",\"12\",\"0012345\",\"\",\"\",\"\",\"\",\"\",\"\",\"-12.50\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Y\",\"\",\"\","
                     "\"Y\",\"N\"",
                     "\"  102\",\"  2\",\"N\",\"Ncube\",\"Rudo\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                     "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""}));
}

TEST_F(SectionWriterTest, PersonalDoublesInnerQuotes)
{
    const QByteArray bytes = write("personal");
    // Caption, two employees and the empty piece after the last line end make four. Splitting at
    // the line feed leaves the carriage return on each row, which is why the expected text ends
    // with it.
    const QList<QByteArray> ls = bytes.split('\n');
    ASSERT_EQ(ls.size(), 4);
    // The title is written in two columns, with its inner quotes doubled in both. The address
    // keeps its comma inside the quotes.
    EXPECT_EQ(ls[1], QByteArray("\"  101\",\"  1\",\"12 Main Rd, Avondale\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Mr \"\"T\"\"\","
                                "\"01/02/1980\",\"\",\"03/04/2010\",\"Mr \"\"T\"\"\"\r"));
    // Employee 102 has no personal row and no dates, yet gets a full line: 20 commas separate 21
    // fields.
    EXPECT_EQ(ls[2].count(','), 20);
}

TEST_F(SectionWriterTest, CurrentEarningsTransactionsAndYearToDateAllowances)
{
    // The description here is the short one, "Housing", while the year-to-date file further down
    // takes "Housing allowance". A quantity of 1 prints as "1.00" and -0.5 as "-.50".
    EXPECT_EQ(write("currearn"), lines({"\"Number\",\"Ppt\",\"Allowance\",\"Desc\",\"Qty\",\"Amt\",\"Seq\"",
                                        "\"  101\",\"  1\",\"7\",\"Housing\",\"1.00\",\"250.00\",\"1\"",
                                        "\"  102\",\"  2\",\"9\",\"\",\"2.50\",\"-.50\",\"1\""}));
    // The row has period 0 although the choice says 5, since without "Specific Period" the whole
    // year is taken. 1000000.125 is exact in binary, so the expected .13 shows that half a cent
    // goes up; rounding half to even would give .12.
    const QByteArray tran = write("tran");
    EXPECT_EQ(tran.split('\n').at(1),
              QByteArray("\"  2\",\"  102\",\"0\",\"25/05/2024\",\"\",\"\",\"\",\"     2\",\"\",\"\",\".50\",\"\",\"\",\"\",\"\",\"\",\"\",\"Y\",\"\",\"\","
                         "\"-3.00\",\"\",\"\",\"\",\"\",\"\",\"\",\"25/05/2024\",\"1000000.13\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"2024\",\"1\"\r"));
    // every period of the year; 0.005 left out, 0.02 and -0.02 written
    EXPECT_EQ(write("ytdallow"), lines({"\"Number\",\"Ppt\",\"Allowance\",\"Desc\",\"Year\",\"Period\",\"Qty\",\"Amt\",\"Period\",\"Cost\",\"End\"",
                                        "\"  101\",\"  1\",\"7\",\"Housing allowance\",\"2024\",\"5\",\".00\",\".02\",\"5\",\"     1\",\"End\"",
                                        "\"  101\",\"  1\",\"7\",\"Housing allowance\",\"2024\",\"5\",\".00\",\"-.02\",\"5\",\"     1\",\"End\"",
                                        "\"  101\",\"  1\",\"7\",\"Housing allowance\",\"2024\",\"6\",\".00\",\"100.00\",\"6\",\"     1\",\"End\""}));
    // With specific set, the period does limit the rows: two line ends are the caption and the
    // single row of period 6, the one of 100.
    choice.specific = true;
    choice.period = 6;
    const QByteArray six = write("ytdallow");
    EXPECT_EQ(six.count("\r\n"), 2);
    EXPECT_TRUE(six.contains("\"100.00\""));
}

TEST_F(SectionWriterTest, ControlTotalsKeepTheCompanyRowsAndAllTakesEveryYear)
{
    // The chosen range is now pay point 1 alone, which differs from the company's full range, so
    // the name gets its pay-point part: a separating space and then the padded "  1".
    choice.toppt = "  1";
    const QString name = sectionFileName("cotots", choice);
    EXPECT_EQ(name, QStringLiteral("ABC cotots 2024 250524   1"));
    const QByteArray bytes = fileBytes(writeSections({"cotots"}, choice).value(0));
    // Pay point 2 is outside the range and left out, but "999" stays, though it also lies beyond
    // toppt. The 2023 total is missing because the year is 2024.
    EXPECT_EQ(bytes, lines({"\"Ppt\",\"Tax Year\",\"Period\",\"Salary\",\"NetSal\",\"Allows\",\"Ben\",\"Gross\",\"ODedns\",\"PAYE\",\"Dedns\",\"Shortamt\",\"Net\"",
                            "\"  1\",\"2024\",\"5\",\"\",\"\",\"\",\"\",\"10.00\",\"\",\"\",\"\",\"\",\"8.00\"",
                            "\"999\",\"2024\",\"5\",\"\",\"\",\"\",\"\",\"10.00\",\"\",\"\",\"\",\"\",\"8.00\""}));
    choice.allYears = true;
    // Five line ends are the caption and ABC's four rows: 1, 2 and 999 of 2024 and 999 of 2023.
    // Pay point 2 is back although toppt is still 1, so here the pay-point limit falls away
    // together with the year.
    EXPECT_EQ(sectionBytes("cotots", choice).count("\r\n"), 5);
    // a range of pay points and a period without pay day
    choice.fromppt = "  1";
    choice.toppt = "  3";
    // No period row exists for 9, so the date stamp is empty but its separating space remains. The
    // four spaces after 2024 are two separators and the padding of "  1".
    choice.period = 9;
    EXPECT_EQ(sectionFileName("cotots", choice), QStringLiteral("ABC cotots 2024    1-  3"));
}
