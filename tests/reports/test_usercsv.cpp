// The comma-separated outputs of the user report runner (Tqvexcsv) over the marked work rows of a
// company beside another company's: the definition's spreadsheet (amount columns only where not
// 0, text columns as stored), the blank import file with the codes over the headings (report 10
// without pay point and names) and the personnel extract of report 33. After each, printmode is "E".
#include "reports/usercsv.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "reports/reportheads.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Seeds the same pay point and employee numbers under companies ABC and XYZ, has previewusercsv
// write its file and compares the lines with literal text. SetUp fills def and the output path;
// each test then sets the report number and ctx().printmode, which together choose the layout,
// before the run. The run leaves printmode at "E", so the mode has to be set again before another
// run. XYZ's rows differ only in their name, "Other", so a row taken from the wrong company shows
// in the compared text.
class UserCsv : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        for (const char* comp : {"ABC", "XYZ"}) {
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '  1', 'Head Office')"), {QString::fromLatin1(comp)});
            // 00002 goes in before 00001, so the expected files also prove the ordering by number.
            // 00003 is marked "N" and must not appear, and Banda's amount of 0 is the case for the
            // blank amount cell.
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
        // Only 00001 of ABC gets a master row; report 33 shows its ID number and salary.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1idno, m1salary) values ('ABC', '00001', 'Moyo', '63-1', 1000)"));
        dm().ibquorin.commit();
        vars().outfilepath = QDir(dir.path()).filePath(QStringLiteral("ABC User.csv"));
        def.reportno = 21;
        def.name = QStringLiteral("My Report");
        def.heads = {QStringLiteral("Overtime"), QStringLiteral("Grade"), QString(), QString(), QString(), QString(), QString(), QString()};
        // Column 1 is an amount and the others are text, so the spreadsheet shows p5amt1 (150.5)
        // in column 1 and p5field2 ("M") in column 2. The 40 in p5amt5 stays out, because column 5
        // is text.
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
        // Splitting even an empty file gives one empty string, so removeFirst has an element to
        // remove.
        first = lines.value(0);
        lines.removeFirst();
        // The line break after the last row leaves an empty string at the end of the split, which
        // is not a row.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    QTemporaryDir dir;
    UserCsvDef def;
    // Filled by body(), so a test must call that before looking at the title.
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
    EXPECT_EQ(lines, (QStringList{
                         "\"Pay Point\",\"Number\",\"Name\",\"First Name\",\"Overtime\",\"Grade\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"",
                         "\"  1\",\"00001\",\"Moyo\",\"Tendai\",\"150.5\",\"M\",\"\",\"Shona\",\"\",\"\",\"\",\"\",\"Head Office\",\"End\"",
                         "\"  1\",\"00002\",\"Banda\",\"Tendai\",\"\",\"M\",\"\",\"Shona\",\"\",\"\",\"\",\"\",\"Head Office\",\"End\""}))
        << lines.join('\n').toStdString();
}

TEST_F(UserCsv, BlankImportFileCarriesTheCodesAndReport10NoNames)
{
    for (int report : {21, 10}) {
        SCOPED_TRACE(report);
        def.reportno = report;
        ctx().printmode = QStringLiteral("I");
        ASSERT_TRUE(previewusercsv(def)) << dialogs->last().toStdString();
        EXPECT_EQ(ctx().printmode, QStringLiteral("E"));
        // Read here without body(), which would drop the first line: in this file that line holds
        // the codes being checked.
        QFile f(vars().outfilepath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        if (report == 21) {
            EXPECT_EQ(lines.value(0), QStringLiteral("\"Pay\",\"Code\",\"Last\",\"First \",\"12\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"end\""));
            EXPECT_EQ(lines.value(1), QStringLiteral("\"Point\",\"Number\",\"Name\",\"Name\",\"Overtime\",\"Grade\",\"\",\"\",\"\",\"\",\"\",\"\",\"end\""));
            // The import file shows the stored text "Perm" in column 1, although the definition
            // makes that column an amount.
            EXPECT_EQ(lines.value(2), QStringLiteral("\"  1\",\"00001\",\"Moyo\",\"Tendai\",\"Perm\",\"M\",\"\",\"Shona\",\"\",\"\",\"\",\"\",\"end\""));
        } else {
            EXPECT_EQ(lines.value(0), QStringLiteral("\"Code\",\"12\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"end\""));
            EXPECT_EQ(lines.value(2), QStringLiteral("\"00001\",\"Perm\",\"M\",\"\",\"Shona\",\"\",\"\",\"\",\"\",\"end\""));
        }
        // Two headings, two rows and the empty string after the final line break make 5.
        EXPECT_EQ(lines.size(), 5) << "two title rows, the two marked rows of this company";
    }
}

TEST_F(UserCsv, Report33WritesThePersonnelExtract)
{
    def.reportno = 33;
    // Starting from "P" shows that the run itself changes the mode to "E".
    ctx().printmode = QStringLiteral("P");
    ASSERT_TRUE(previewusercsv(def)) << dialogs->last().toStdString();
    EXPECT_EQ(ctx().printmode, QStringLiteral("E"));
    const QStringList lines = body();
    ASSERT_GE(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"Pay Point\",\"Number\",\"Name\",\"DOBirth\",\"ID No\""))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("\"  1\",\"00001\",\"Moyo\",\"\",\"63-1\",\"\",\"\",\"Perm\",\"M\",\"\",\"1000\",\"Shona\",\"0\",\"40\",\"0\""))
        << lines[1].toStdString();
    // The count is 2 although 00002 has no master row.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("\"Employees Printed\",\"2\","))) << lines.join('\n').toStdString();
}

} // namespace
