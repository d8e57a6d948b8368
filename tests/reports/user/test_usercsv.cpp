// The comma-separated outputs of the user report runner (Tqvexcsv) over the marked work rows of a
// company beside another company's: the definition's spreadsheet (amount columns only where not
// 0, text columns as stored), the blank import file with the codes over the headings (report 10
// without pay point and names) and the personnel extract of report 33. After each, printmode is "E".
#include "reports/user/usercsv.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportheads.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Runs previewusercsv against a small hand-made database and compares the file it writes cell by
// cell. SetUp inserts the rows, points the shared outfilepath into a temporary directory and fills
// a definition that the tests then adjust. A test must set the shared printmode before the call,
// because it selects the output and the call leaves "E" behind. The spreadsheet and the extract
// are read back through body(), which drops the title line, while the import file has no such line
// and is read directly.
class UserCsv : public qvtest::CompanyTest {
protected:
    // Gives both companies the same pay point, numbers and amounts, so a query that forgets the
    // company filter shows up as extra rows, the name "Other" or doubled totals. Only 00001 of ABC
    // gets a master row, which leaves 00002 to show what happens when joined data is absent.
    void SetUp() override
    {
        CompanyTest::SetUp();
        for (const char* comp : {"ABC", "XYZ"}) {
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '  1', 'Head Office')"), {QString::fromLatin1(comp)});
            // 00002 is inserted before 00001, so the expected files also prove the ordering by
            // number. The mark goes to p5fmedaid: 00003 has "N" and must stay out of rows, counts
            // and sums, where its 99 would turn 150.5 into 249.5.
            const struct {
                const char *ppt, *number, *name, *mark;
                double amt1;
            } rows[] = {{"  1", "00002", "Banda", "Y", 0}, {"  1", "00001", "Moyo", "Y", 150.5}, {"  1", "00003", "Ncube", "N", 99}};
            for (const auto& r : rows)
                exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5field1, p5field2, p5field4, "
                                    "p5amt1, p5amt5, p5fmedaid) values (?, ?, ?, ?, 'Tendai', 'Perm', 'M', 'Shona', ?, 40, ?)"),
                     {QString::fromLatin1(comp), QString::fromLatin1(r.ppt), QString::fromLatin1(r.number),
                      QString::fromLatin1(comp) == QLatin1String("ABC") ? QString::fromLatin1(r.name) : QStringLiteral("Other"), r.amt1,
                      QString::fromLatin1(r.mark)});
        }
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1idno, m1salary) values ('ABC', '00001', 'Moyo', '63-1', 1000)"));
        dm().ibquorin.commit();
        vars().outfilepath = QDir(dir.path()).filePath(QStringLiteral("ABC User.csv"));
        def.reportno = 21;
        def.name = QStringLiteral("My Report");
        def.heads = {QStringLiteral("Overtime"), QStringLiteral("Grade"), QString(), QString(), QString(), QString(), QString(), QString()};
        // Kind "A" makes the spreadsheet take a column from its p5amt field and "T" from its
        // p5field text. Column 1 therefore shows 150.5 rather than "Perm", and the 40 in p5amt5
        // stays hidden because column 5 is text.
        def.kinds = {QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T"),
                     QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T")};
        def.codes = {12, 0, 0, 0, 0, 0, 0, 0};
    }
    // The file's lines without the first (the title with the run's date and version).
    QStringList body()
    {
        QFile f(vars().outfilepath);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        first = lines.value(0);
        lines.removeFirst();
        // A file ending in a line break splits into one empty last entry, which is dropped so that
        // the list holds real lines only.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // A line of quoted cells, padded with empty ones to n.
    static QString cells(std::initializer_list<const char*> texts, int n)
    {
        // For example, the text "2" with n = 3 gives "2","","" with each cell quoted. More texts
        // than n are all kept, and quotes inside a text are not escaped.
        QStringList c;
        for (const char* t : texts)
            c << QLatin1Char('"') + QString::fromLatin1(t) + QLatin1Char('"');
        while (c.size() < n)
            c << QStringLiteral("\"\"");
        return c.join(QLatin1Char(','));
    }

    QTemporaryDir dir;
    UserCsvDef def;
    QString first;
    qvtest::ScriptedDialogsGuard dialogs;
};

TEST_F(UserCsv, DefinitionSpreadsheetShowsAmountsOnlyWhereNotZero)
{
    ctx().printmode = QStringLiteral("E");
    ASSERT_TRUE(previewusercsv(def)) << dialogs->last().toStdString();
    EXPECT_EQ(ctx().printmode, QStringLiteral("E"));
    const QStringList lines = body();
    EXPECT_TRUE(first.contains(QStringLiteral("\"Client Reports\",\"My Report\""))) << first.toStdString();
    // Fifteen columns (only the first two defined), the pay-point description and "End"; last the
    // company's employees and the sum of the amount column.
    EXPECT_EQ(lines, (QStringList{
                         cells({"Pay Point", "Number", "Name", "First Name", "Overtime", "Grade"}, 21),
                         cells({"  1", "00001", "Moyo", "Tendai", "150.5", "M", "", "Shona", "", "", "", "", "", "", "", "", "", "", "",
                                "Head Office", "End"},
                               21),
                         cells({"  1", "00002", "Banda", "Tendai", "", "M", "", "Shona", "", "", "", "", "", "", "", "", "", "", "",
                                "Head Office", "End"},
                               21),
                         cells({"2", "Company Employees", "--", "--", "150.5"}, 21)}))
        << lines.join('\n').toStdString();
}

TEST_F(UserCsv, DefinitionSpreadsheetHasColumnsNineToFifteenWithTheirTotals)
{
    // Column 9 must total 1000.25 + 0.5 = 1000.75, and column 15 must total 7 - 2 = 5. The rows of
    // the other company and of 00003 carry amounts too, so either one leaking in changes these
    // sums.
    exec(QStringLiteral("update qvpmaster set p5amt9 = 1000.25, p5amt15 = 7 where p5comp = 'ABC' and p5number = '00001'"));
    exec(QStringLiteral("update qvpmaster set p5amt9 = 1000, p5amt15 = 8 where p5comp = 'XYZ'"));
    exec(QStringLiteral("update qvpmaster set p5amt9 = 0.5, p5amt15 = -2 where p5comp = 'ABC' and p5number = '00002'"));
    exec(QStringLiteral("update qvpmaster set p5amt9 = 5000 where p5comp = 'ABC' and p5number = '00003'"));   // not marked
    exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3start) values ('ABC', '00001', '01/03/2019')"));
    dm().ibquorin.commit();
    // The arrays count from 0, so index 8 is column 9 and is filled from p5amt9. With four
    // identifying cells in front, it lands in the thirteenth cell of a line.
    def.heads[8] = QStringLiteral("Ninth");
    def.kinds[8] = QStringLiteral("A");
    def.heads[9] = QStringLiteral("ID");
    def.sources[9] = QStringLiteral("m1idno");      // a master-file column beyond the eighth
    def.heads[10] = QStringLiteral("Started");
    def.sources[10] = QStringLiteral("d3start");    // a date column
    def.sources[11] = QStringLiteral("1; drop");    // never a field name: read as nothing
    def.heads[14] = QStringLiteral("Last");
    def.kinds[14] = QStringLiteral("A");
    ctx().printmode = QStringLiteral("E");
    ASSERT_TRUE(previewusercsv(def)) << dialogs->last().toStdString();
    const QStringList lines = body();
    // 00002 has no master or dates row, yet its line is still printed, with the ID and start date
    // empty. Employee lines show amounts plainly, as 1000.25, while the total line groups
    // thousands, as 1,000.75.
    EXPECT_EQ(lines, (QStringList{
                         cells({"Pay Point", "Number", "Name", "First Name", "Overtime", "Grade", "", "", "", "", "", "", "Ninth", "ID",
                                "Started", "", "", "", "Last"},
                               21),
                         cells({"  1", "00001", "Moyo", "Tendai", "150.5", "M", "", "Shona", "", "", "", "", "1000.25", "63-1",
                                "01/03/2019", "", "", "", "7", "Head Office", "End"},
                               21),
                         cells({"  1", "00002", "Banda", "Tendai", "", "M", "", "Shona", "", "", "", "", "0.5", "", "", "", "", "",
                                "-2", "Head Office", "End"},
                               21),
                         cells({"2", "Company Employees", "--", "--", "150.5", "", "", "", "", "", "", "", "1,000.75", "", "", "", "",
                                "", "5"},
                               21)}))
        << lines.join('\n').toStdString();
}

TEST_F(UserCsv, BlankImportFileCarriesTheCodesAndReport10NoNames)
{
    for (int report : {21, 10}) {
        SCOPED_TRACE(report);
        def.reportno = report;
        // Set again on every pass, because the previous call has left "E" in the shared printmode.
        ctx().printmode = QStringLiteral("I");
        ASSERT_TRUE(previewusercsv(def)) << dialogs->last().toStdString();
        EXPECT_EQ(ctx().printmode, QStringLiteral("E"));
        QFile f(vars().outfilepath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        if (report == 21) {
            EXPECT_EQ(lines.value(0), QStringLiteral("\"Pay\",\"Code\",\"Last\",\"First \",\"12\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"end\""));
            EXPECT_EQ(lines.value(1), QStringLiteral("\"Point\",\"Number\",\"Name\",\"Name\",\"Overtime\",\"Grade\",\"\",\"\",\"\",\"\",\"\",\"\",\"end\""));
            // The import file takes the text fields whatever the column's kind, so column 1 holds
            // "Perm" here and not 150.5.
            EXPECT_EQ(lines.value(2), QStringLiteral("\"  1\",\"00001\",\"Moyo\",\"Tendai\",\"Perm\",\"M\",\"\",\"Shona\",\"\",\"\",\"\",\"\",\"end\""));
        } else {
            EXPECT_EQ(lines.value(0), QStringLiteral("\"Code\",\"12\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"end\""));
            EXPECT_EQ(lines.value(2), QStringLiteral("\"00001\",\"Perm\",\"M\",\"\",\"Shona\",\"\",\"\",\"\",\"\",\"end\""));
        }
        // The fifth entry is the empty text after the final line break. Both passes write to the
        // same path, so this count also shows that the second run replaced the file instead of
        // adding to it.
        EXPECT_EQ(lines.size(), 5) << "two title rows, the two marked rows of this company";
    }
}

TEST_F(UserCsv, Report33WritesThePersonnelExtract)
{
    def.reportno = 33;
    ctx().printmode = QStringLiteral("P");
    ASSERT_TRUE(previewusercsv(def)) << dialogs->last().toStdString();
    EXPECT_EQ(ctx().printmode, QStringLiteral("E"));
    const QStringList lines = body();
    // Stops the test before lines[3] is read, since indexing past the end of the list is not
    // allowed.
    ASSERT_GE(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"Pay Point\",\"Number\",\"Name\",\"DOBirth\",\"ID No\""))) << lines[0].toStdString();
    // The ID number and the salary of 1000 come from the master row, and the 40 is p5amt5, which
    // the spreadsheet leaves out. The birth date is empty because this test inserts no dates row.
    EXPECT_EQ(lines[1], QStringLiteral("\"  1\",\"00001\",\"Moyo\",\"\",\"63-1\",\"\",\"\",\"Perm\",\"M\",\"\",\"1000\",\"Shona\",\"0\",\"40\",\"0\""))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("\"Employees Printed\",\"2\","))) << lines.join('\n').toStdString();
}

} // namespace
