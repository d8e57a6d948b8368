// Period tables written by the export and read back by the import, between two company databases;
// the refusals that leave every table as it was; the justification of key columns; master files
// into pay point 50.
#include "backup/periodtables.h"

#include "../common/companytest.h"
#include "support/childrun.h"
#include "support/fixtures.h"
#include "backup/filebytes.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <csignal>

using namespace qv::periodtables;

namespace {

// Every row of a table as exact text (doubles to 17 digits, nulls marked), sorted.
QStringList exactRows(const QString& table, const QString& where = QString(), const QVariantList& binds = {})
{
    // Makes two databases comparable as text. 17 digits are enough to tell any two different
    // doubles apart, and sorting removes the order in which the engine happens to return the rows.
    // Rows that occur twice stay twice, so a doubled import would show.
    QStringList out;
    QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select * from ") + table + where, binds);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            // A null gets a mark of its own, because toString would give the same empty text for a
            // null and for an empty value.
            if (v.isNull())
                cells << QStringLiteral("<null>");
            else if (v.typeId() == QMetaType::Double)
                cells << QString::number(v.toDouble(), 'g', 17);
            else
                cells << v.toString();
        }
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

QStringList allTables()
{
    // Takes in all companies and periods, without a condition, so a comparison before and after
    // also catches damage to rows an import had no business with.
    QStringList all;
    for (const auto& t : kPeriodTables) all << exactRows(QLatin1String(t.table));
    return all;
}

using backuptest::fileBytes;

// An existing file is replaced, as WriteOnly cuts it to nothing. The file is closed when the
// function returns, so the import that follows reads all the bytes. A failed ASSERT leaves this
// function but not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The folder is the link between export and import: both helpers use it, and it stays the same
// when switchToOther changes the database. The scripted dialogs answer the questions and keep the
// texts for the tests to look at.
class PeriodTablesTest : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        // The base class goes first, as it prepares the company. Without a valid folder the
        // helpers below would have nowhere to write.
        CompanyTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    // One period's rows of every table for a company; `tag` changes the amounts and texts.
    void fill(const QString& comp, int year, int period, const QString& tag, double base)
    {
        // One call writes seven rows: one each of control, totals and history, and two each of
        // allowances and deductions. The dividing by three gives amounts such as 5 / 3 = 1.666...,
        // which show whether the digits after the cents survive the file.
        exec("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6aamt, c6damt, c6dednname) values (?, '  1', ?, ?, 90, ?, ?, ?)",
             {comp, year, period, base, base / 3, QStringLiteral("Rent, \"flat\" ") + tag});
        // The period's company total, bare like its control row above: texts and amounts chosen for the
        // file layout (quotes, commas, sub-cent figures), and the backup tests link neither the take-on run
        // nor the pay update.
        exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7gross, c7net, c7count) values (?, '999', ?, ?, ?, ?, 2)",
             {comp, year, period, base * 2, base});
        for (int seq = 1; seq <= 2; ++seq) {
            // Two allowance rows, their amounts with a tenth (base + seq + 0.1).
            exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1qty, y1cost, y1ppt) values (?, '  123', ?, ?, ?, 7, ?, 1.5, '     1', '  1')",
                 {comp, year, period, seq, base + seq + 0.1});
            // Two deduction rows with negative amounts and half a tenth.
            exec("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2cost, y2ppt) values (?, '  123', ?, ?, ?, 12, ?, '     1', '  1')",
                 {comp, year, period, seq, -(base + seq) - 0.05});
        }
        // The history row, its account text holding a comma and quotes.
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1gross, t1paye, t1net, t1paydate, t1nstacnt, t1cost, t1ppt) "
             "values (?, '  123', ?, ?, ?, 0.1, ?, '25/05/2024', ?, '     1', '  1')",
             {comp, year, period, base, base - 0.1, QStringLiteral("A,\"B\" ") + tag + QStringLiteral(" ")});
    }

    QStringList rowsOf(const PeriodTable& t, const QString& comp, int period)
    {
        // The table's own description supplies the column names, as they differ from table to
        // table. The year is not part of the condition, so the rows of a period in two different
        // years would come back together.
        return exactRows(QLatin1String(t.table), QStringLiteral(" where %1 = ? and %2 = ?").arg(QLatin1String(t.company), QLatin1String(t.period)),
                         {comp, period});
    }

    QStringList exportPeriods(const QString& from, const QString& to, bool range, const QString& year = QStringLiteral("2024"))
    {
        // Gives the names of the files written, in the order they were written. An empty list
        // means that the export was refused.
        ExportChoice c;
        c.folder = folder.path();
        c.fromPeriod = from;
        c.toPeriod = to;
        c.range = range;
        c.year = year;
        return runExport(c);
    }

    bool importPeriod(const QString& period, const QString& year = QStringLiteral("2024"), const QString& ytd = QStringLiteral("Yes"))
    {
        // With `ytd` at "Yes" the run takes the period tables, and with "No" it takes the master
        // files. The tests on master files therefore have to pass all three arguments.
        ImportChoice c;
        c.folder = folder.path();
        c.period = period;
        c.year = year;
        c.ytdOnly = ytd;
        return runImport(c);
    }

    // Points the data module at a second company database.
    void switchToOther()
    {
        // Whatever the data module has open goes before the connection it depends on. The company
        // in the context stays ABC, so the import that follows is for the same company in another
        // database.
        qv::dm().closeAll();
        qv::dm().ibquorin.close();
        other = std::make_unique<qvtest::TempCompany>(false);
        qv::dm().ibquorin.setDatabaseName(other->fileName());
        qv::dm().ibquorin.open();
    }

    QString file(const QString& name) const { return folder.filePath(name); }

    qvtest::ScriptedDialogsGuard dialogs;
    QTemporaryDir folder;
    std::unique_ptr<qvtest::TempCompany> other;
};

} // namespace

TEST(PeriodTableLines, QuotedValuesStayWholeAndUnquotedOnesAreCutAtEveryComma)
{
    struct Case {
        QString line;
        QStringList values;
        bool broken;
    };
    // A doubled quote inside quotes stands for one quote, and a comma there belongs to the value.
    // Without quotes each comma ends a value, and the blank in " flat" is kept. A quote that is
    // never closed gives the text up to the end of the line and sets `broken`. Blanks in front of
    // a key must survive, as the keys are stored padded.
    const Case cases[] = {
        {"\"ABC\",\"Rent, \"\"flat\"\"\",\"12.5\"", {"ABC", "Rent, \"flat\"", "12.5"}, false},
        {"\"\",\"x\"", {"", "x"}, false},
        {"ABC,Rent, flat,12.5", {"ABC", "Rent", " flat", "12.5"}, false},
        {"\"A\",\"open", {"A", "open"}, true},
        {"\"  123\",\"  1\"", {"  123", "  1"}, false},
    };
    for (const Case& c : cases) {
        bool broken = false;
        EXPECT_EQ(splitLine(c.line, &broken), c.values) << c.line.toStdString();
        EXPECT_EQ(broken, c.broken) << c.line.toStdString();
    }
    // The way back: the value put in quotes and its own quotes doubled, which is the form
    // splitLine takes apart.
    EXPECT_EQ(quoteValue(QStringLiteral("a \"b\", c")), QStringLiteral("\"a \"\"b\"\", c\""));
}

TEST(PeriodTableLines, FileNamesAndTheirPeriod)
{
    EXPECT_EQ(exportFileName("QVTRAN", 5, 2024), QStringLiteral("QVTRAN Period 5 Year 2024.csv"));
    struct Case {
        QString name;
        int period;
        bool belongs;
    };
    // 15 contains the digit 5, so a search for the period as a piece of the name would take the
    // wrong file. The period has to match as a whole number, and the year has to match as well.
    const Case cases[] = {
        {"QVTRAN Period 5 Year 2024.csv", 5, true},
        {"QVTRAN Period 15 Year 2024.csv", 5, false},
        {"QVTRAN Period 5 Year 2023.csv", 5, false},
        {"QVTRAN Period 15 Year 2024.csv", 15, true},
    };
    for (const Case& c : cases) EXPECT_EQ(belongsToPeriod(c.name, c.period, 2024), c.belongs) << c.name.toStdString();
    EXPECT_STREQ(periodTableOfName("QVTRAN Period 5 Year 2024.csv")->table, "QVTRAN");
    EXPECT_STREQ(periodTableOfName("QVYTDALLOW Period 5 Year 2024.csv")->table, "QVYTDALLOW");
    // The right numbers in the name are not enough. A name that leads to no table gives a null
    // pointer, which callers must check before using it.
    EXPECT_EQ(periodTableOfName("notes 5 2024.csv"), nullptr);
    EXPECT_STREQ(masterTableOfName("QVPMASTER.csv")->table, "QVPMASTER");
    EXPECT_STREQ(masterTableOfName("QVLNTRAN.csv")->table, "QVLNTRAN");
}

TEST_F(PeriodTablesTest, APeriodMovesToAnotherDatabaseFieldByFieldAndNothingElseChanges)
{
    fill("ABC", 2024, 5, "src", 1234.56);
    fill("ABC", 2024, 4, "src4", 10);
    // The same period for another company in the same tables. Its rows must not get into the
    // files, which the search for XYZ in the history file checks.
    fill("XYZ", 2024, 5, "other", 99);
    QStringList source;
    // Read before the switch, since afterwards the connection leads to the other database.
    for (const auto& t : kPeriodTables) source << rowsOf(t, "ABC", 5);

    const QStringList files = exportPeriods("5", "5", false);
    ASSERT_EQ(files.size(), 5);
    EXPECT_TRUE(dialogs->saw("Are you sure you want to export period 5 of year 2024?"));
    EXPECT_TRUE(dialogs->saw("EXPORT COMPLETE!"));
    // this company's rows only; inner quotes doubled, CR LF, amounts with a point
    const QByteArray tran = fileBytes(file("QVTRAN Period 5 Year 2024.csv"));
    // The line begins with data and the key keeps its leading blanks inside the quotes. With one
    // history row there is one line end, so the period files carry no caption line.
    EXPECT_TRUE(tran.startsWith("\"ABC\",\"  123\",\"2024\",\"5\",")) << tran.constData();
    EXPECT_TRUE(tran.contains("\"A,\"\"B\"\" src \"")) << tran.constData();
    EXPECT_TRUE(tran.contains("\"1234.56\"")) << tran.constData();
    EXPECT_TRUE(tran.endsWith("\r\n"));
    EXPECT_EQ(tran.count("\r\n"), 1);
    EXPECT_FALSE(tran.contains("XYZ"));

    switchToOther();
    // These rows have the same keys as the ones in the files. The import has to delete them before
    // it inserts, or the keys would clash.
    fill("ABC", 2024, 5, "old", 5);    // replaced
    fill("ABC", 2024, 4, "keep", 7);   // another period: stays
    fill("XYZ", 2024, 5, "xyz", 8);    // another company with the same numbers: stays
    QStringList untouched;
    for (const auto& t : kPeriodTables) untouched << rowsOf(t, "ABC", 4) << rowsOf(t, "XYZ", 5);

    dialogs->clear();
    EXPECT_TRUE(importPeriod("5"));
    EXPECT_TRUE(dialogs->saw("Are you sure you want to import period 5 of year 2024?"));
    // The message lists the tables by the alphabet, while the export writes QVTRAN last.
    EXPECT_TRUE(dialogs->saw("Successfully imported: \r\n- QVCONTROL\r\n- QVCOTOTS\r\n- QVTRAN\r\n- QVYTDALLOW\r\n- QVYTDDEDN"))
        << dialogs->texts().join("\n").toStdString();
    QStringList imported, after;
    for (const auto& t : kPeriodTables) {
        imported << rowsOf(t, "ABC", 5);
        after << rowsOf(t, "ABC", 4) << rowsOf(t, "XYZ", 5);
    }
    // Compared as exact text, so an amount changed in its last digit or a lost blank would fail
    // here.
    EXPECT_EQ(imported, source);
    EXPECT_EQ(after, untouched);
}

TEST_F(PeriodTablesTest, ARangeWritesFifteenFilesInTableOrderPerPeriod)
{
    fill("ABC", 2024, 3, "a", 1);
    const QStringList files = exportPeriods("3", "5", true);
    QStringList expected;
    // Three periods with five tables each make the fifteen names. The lists are compared in order,
    // so the period is the outer loop and the tables follow in the order the export writes them.
    for (int p = 3; p <= 5; ++p)
        for (const char* t : {"QVCONTROL", "QVCOTOTS", "QVYTDALLOW", "QVYTDDEDN", "QVTRAN"}) expected << exportFileName(t, p, 2024);
    EXPECT_EQ(files, expected);
    for (const QString& f : expected) EXPECT_TRUE(QFile::exists(file(f))) << f.toStdString();
    // Period 4 has no rows. Its file is written all the same, with nothing in it, so an empty file
    // is a regular result of an export.
    EXPECT_TRUE(fileBytes(file("QVTRAN Period 4 Year 2024.csv")).isEmpty());
    // "Pay Period Range" No: one period only, whatever the to box holds
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    EXPECT_EQ(exportPeriods("3", "5", false).size(), 5);
}

TEST_F(PeriodTablesTest, TypedSqlInThePeriodOrYearIsRefusedBeforeAnything)
{
    fill("ABC", 2024, 5, "a", 1);
    // Put into a statement as text, this would match all rows. It has to be refused as not being a
    // number, before a file is written.
    EXPECT_TRUE(exportPeriods("5 or 1=1", "5", false).isEmpty());
    EXPECT_TRUE(exportPeriods("5", "5", false, "2024 or 1=1").isEmpty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    // A proper export comes first so that the import finds files for period 5. The refusals below
    // can then only come from what was typed.
    ASSERT_EQ(exportPeriods("5", "5", false).size(), 5);

    const QStringList before = allTables();
    dialogs->clear();
    EXPECT_FALSE(importPeriod("5 or 1=1"));
    EXPECT_FALSE(importPeriod("5", "2024 or 1=1"));
    // The question must not appear at all, which shows that the check comes before the user is
    // asked to confirm.
    EXPECT_FALSE(dialogs->saw("Are you sure you want to import period 5 or 1=1 of year 2024?"));
    EXPECT_EQ(allTables(), before);
    dialogs->clear();
    EXPECT_TRUE(qv::periodtables::justifyColumns("5 or 1=1", "2024") == false);
    EXPECT_EQ(allTables(), before);
}

TEST_F(PeriodTablesTest, AFileOfAnotherCompanyIsRefusedAndNothingChanges)
{
    fill("XYZ", 2024, 5, "x", 3);
    fill("ABC", 2024, 5, "a", 1);
    // The company is changed for the export alone. File names carry no company code, so these
    // files look like ABC's own, and the import can see the difference only in the rows.
    qv::ctx().c2comp = "XYZ";
    ASSERT_EQ(exportPeriods("5", "5", false).size(), 5);
    qv::ctx().c2comp = "ABC";
    const QStringList before = allTables();
    dialogs->clear();
    EXPECT_FALSE(importPeriod("5"));
    EXPECT_EQ(allTables(), before);
    EXPECT_TRUE(dialogs->last().contains("holds rows of company XYZ")) << dialogs->last().toStdString();
    // The folder holds files for all five tables, and none of them may be reported as imported
    // when one company check fails.
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.startsWith("Successfully imported")) << t.toStdString();
}

TEST_F(PeriodTablesTest, ABadValueInTheFourthFileLeavesAllFiveTablesAsBefore)
{
    fill("ABC", 2024, 5, "a", 1);
    for (int n = 100; n < 103; ++n)
        // More deduction rows of numbers outside the history, so that the spoilt line is the fourth file's
        // third; bare, as no pay update is linked in the backup tests.
        exec("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2amt) values ('ABC', ?, 2024, 5, 1, 2)", {QString::number(n).rightJustified(5)});
    ASSERT_EQ(exportPeriods("5", "5", false).size(), 5);
    // the fourth file written (QVYTDDEDN): its third line's amount spoilt
    const QString path = file("QVYTDDEDN Period 5 Year 2024.csv");
    // Splitting at the line feed leaves the carriage return at the end of each line, so joining
    // the lines again restores the CR LF of the export.
    QList<QByteArray> lines = fileBytes(path).split('\n');
    ASSERT_GE(lines.size(), 3);
    // Cutting at each comma is enough here, because the deduction rows hold no text with a comma
    // in it. The new value has a comma and a letter, so it cannot be read as an amount.
    QList<QByteArray> fields = lines[2].split(',');
    fields[7] = "\"12,50x\"";
    lines[2] = fields.join(',');
    writeFile(path, lines.join('\n'));
    exec("update qvtran set t1gross = 1 where t1comp = 'ABC'");   // the rest differs from the files
    const QStringList before = allTables();
    dialogs->clear();
    EXPECT_FALSE(importPeriod("5"));
    EXPECT_EQ(allTables(), before);
    EXPECT_TRUE(dialogs->last().contains("line 3 of QVYTDDEDN Period 5 Year 2024.csv")) << dialogs->last().toStdString();
    EXPECT_TRUE(dialogs->last().contains("Nothing was imported."));
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.startsWith("Successfully imported")) << t.toStdString();

    // a duplicate key found only by the database: rolled back whole, the table and line named
    ASSERT_EQ(exportPeriods("5", "5", false).size(), 5);
    QByteArray tran = fileBytes(file("QVTRAN Period 5 Year 2024.csv"));
    writeFile(file("QVTRAN Period 5 Year 2024.csv"), tran + tran);
    // The control file holds 1 for this amount, from fill. If the control table stayed imported
    // after the failure, the 77 would be gone and the comparison below would show it.
    exec("update qvcontrol set c6aamt = 77 where c6comp = 'ABC'");
    const QStringList before2 = allTables();
    dialogs->clear();
    EXPECT_FALSE(importPeriod("5"));
    EXPECT_EQ(allTables(), before2);
    EXPECT_TRUE(dialogs->last().startsWith("Error importing (QVTRAN): ")) << dialogs->last().toStdString();
    EXPECT_TRUE(dialogs->last().contains("line 2 of QVTRAN Period 5 Year 2024.csv")) << dialogs->last().toStdString();
}

TEST_F(PeriodTablesTest, OnlyThePeriodTypedIsImported)
{
    fill("ABC", 2024, 5, "five", 5);
    fill("ABC", 2024, 15, "fifteen", 15);
    ASSERT_EQ(exportPeriods("5", "5", false).size(), 5);
    ASSERT_EQ(exportPeriods("15", "15", false).size(), 5);
    // Empties the history for both periods while the files for both lie in the folder. A row for
    // period 15 could come back only if its file were taken too.
    exec("delete from qvtran");
    dialogs->clear();
    EXPECT_TRUE(importPeriod("5"));
    EXPECT_EQ(scalar("select count(*) from qvtran where t1period = 5").toInt(), 1);
    EXPECT_EQ(scalar("select count(*) from qvtran where t1period = 15").toInt(), 0);
    dialogs->clear();
    EXPECT_FALSE(importPeriod("6"));
    EXPECT_TRUE(dialogs->saw("Files for period 6 year 2024 not found in folder."));
    // A blank counts as nothing entered and gets a message of its own, different from the one for
    // a period without files.
    EXPECT_FALSE(importPeriod(" "));
    EXPECT_TRUE(dialogs->saw("Please enter the tax year and period"));
    // files that name no table are reported at the end
    writeFile(file("notes 5 2024.csv"), "x\r\n");
    dialogs->clear();
    EXPECT_TRUE(importPeriod("5"));
    EXPECT_EQ(dialogs->last(), QStringLiteral("The table names do not exist"));
}

TEST_F(PeriodTablesTest, JustifyRightJustifiesThePeriodsKeysOfThisCompanyOnly)
{
    for (const char* comp : {"ABC", "XYZ"}) {
        // Keys stored unjustified ("123", "1"), the damage the justification mends: no run writes them
        // so (the runs store keys justified).
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1cost, t1ppt) values (?, '123', 2024, 5, '1', '1')", {comp});
        // Period 4: outside the period justified, kept as it is.
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1cost, t1ppt) values (?, '123', 2024, 4, '1', '1')", {comp});
        // A year-to-date allowance row with unjustified keys.
        exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1cost, y1ppt) values (?, '77', 2024, 5, 1, 'AB', '2')", {comp});
        // A year-to-date deduction row with unjustified keys.
        exec("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2cost, y2ppt) values (?, '12345', 2024, 5, 1, 'ABCDEF', '150')", {comp});
    }
    // Covers both things the run must leave alone, the other company and the other period, in one
    // list.
    const QStringList otherBefore = exactRows("qvtran", " where t1comp = 'XYZ' or t1period = 4");
    std::vector<int> gauge;
    EXPECT_TRUE(justifyColumns("5", "2024", [&](int g) { gauge.push_back(g); }));
    // The gauge rises by 9 with each report, from 0 to 90, and then goes straight to 100, so that
    // the last report always shows a full bar.
    EXPECT_EQ(gauge, (std::vector<int>{0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 100}));
    EXPECT_TRUE(dialogs->saw("Starting justification now"));
    EXPECT_EQ(dialogs->last(), QStringLiteral("column correction completed!"));
    auto text = [&](const QString& sql) { return scalar(sql).toString(); };
    // The widths are 5 for the number, 6 for the cost centre and 3 for the pay point: "123"
    // becomes "  123", and "1" becomes five blanks and a 1, or two blanks and a 1.
    EXPECT_EQ(text("select t1number || '|' || t1cost || '|' || t1ppt from qvtran where t1comp = 'ABC' and t1period = 5"),
              QStringLiteral("  123|     1|  1"));
    EXPECT_EQ(text("select y1number || '|' || y1cost || '|' || y1ppt from qvytdallow where y1comp = 'ABC'"), QStringLiteral("   77|    AB|  2"));
    // values as long as the width or longer stay
    EXPECT_EQ(scalar("select count(*) from qvytddedn where y2comp = 'ABC' and y2number = '12345' and y2cost = 'ABCDEF' and y2ppt = '150'").toInt(), 1);
    EXPECT_EQ(exactRows("qvtran", " where t1comp = 'XYZ' or t1period = 4"), otherBefore);
    // Looks at the first two characters only, so blanks stored after the value do not matter. A
    // justified value would begin with a blank.
    EXPECT_EQ(text("select y1number from qvytdallow where y1comp = 'XYZ'").left(2), QStringLiteral("77"));
}

TEST_F(PeriodTablesTest, AMasterFileReplacesThePayPoint50RowsOfThisCompany)
{
    // Three rows for three outcomes: ABC in pay point 50 is replaced, ABC in pay point 1 stays,
    // and XYZ in pay point 50 stays.
    exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2ppt) values ('ABC', '  100', 1, 5, 10, ' 50')");
    exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2ppt) values ('ABC', '  200', 1, 5, 20, '  1')");
    exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2ppt) values ('XYZ', '  100', 1, 5, 30, ' 50')");
    // the period files start the run; the master file is read by its caption line, unknown columns skipped
    fill("ABC", 2024, 5, "a", 1);
    ASSERT_EQ(exportPeriods("5", "5", false).size(), 5);
    // Columns are matched by the caption line and not by position. The file has no company column,
    // and its rows are stored under the current company, as the count for ABC below shows.
    writeFile(file("QVEARN.csv"),
              "\"E2NUMBER\",\"E2SEQ\",\"E2ALLOW\",\"E2AMT\",\"E2PPT\",\"NOSUCH\"\r\n"
              "\"  300\",\"1\",\"7\",\"12.5\",\" 50\",\"x\"\r\n"
              "\"  301\",\"2\",\"8\",\"-0.5\",\" 50\",\"y\"\r\n");
    dialogs->clear();
    EXPECT_TRUE(importPeriod("5", "2024", "No"));
    // The row of pay point 1 and the two rows from the file. The old row of pay point 50 is gone.
    EXPECT_EQ(exactRows("qvearn", " where e2comp = 'ABC'").size(), 3);
    EXPECT_EQ(scalar("select count(*) from qvearn where e2comp = 'ABC' and e2number = '  100'").toInt(), 0);
    EXPECT_EQ(scalar("select e2amt from qvearn where e2comp = 'ABC' and e2number = '  200'").toDouble(), 20);
    EXPECT_EQ(scalar("select e2amt from qvearn where e2comp = 'ABC' and e2number = '  301'").toDouble(), -0.5);
    EXPECT_EQ(scalar("select e2amt from qvearn where e2comp = 'XYZ'").toDouble(), 30);
    EXPECT_TRUE(dialogs->saw("Successfully imported: \r\n- QVEARN"));
    EXPECT_EQ(dialogs->last(), QStringLiteral("The table names do not exist"));   // the period files name no master table
    // another company's master file: refused whole
    writeFile(file("QVEARN.csv"), "\"E2COMP\",\"E2NUMBER\",\"E2SEQ\",\"E2PPT\"\r\n\"XYZ\",\"  400\",\"1\",\" 50\"\r\n");
    const QStringList before = exactRows("qvearn");
    EXPECT_FALSE(importPeriod("5", "2024", "No"));
    EXPECT_EQ(exactRows("qvearn"), before);
}

// A plain test without the fixture, so it has to provide its own dialogs, connection and company
// code. In an ordinary run the variable is empty and it is skipped.
TEST(PeriodTablesChild, ImportAndDie)
{
    const QByteArray db = qgetenv("QV_PERIOD_CHILD_DB");
    if (db.isEmpty()) GTEST_SKIP() << "started only by the kill test";
    qv::setDialogs(std::make_unique<qv::ScriptedDialogs>());
    qv::dm().ibquorin.setDatabaseName(QString::fromLocal8Bit(db));
    qv::dm().ibquorin.open();
    qv::ctx().c2comp = "ABC";
    ImportChoice c;
    c.folder = QString::fromLocal8Bit(qgetenv("QV_PERIOD_CHILD_FOLDER"));
    c.period = "5";
    c.year = "2024";
    c.ytdOnly = "Yes";
    // Called with the name of a table during the run. The process dies at QVTRAN, while the import
    // is still going and before it can commit or roll back.
    c.afterTable = [](const QString& table) {
        if (table == QLatin1String("QVTRAN")) std::raise(SIGKILL);
    };
    runImport(c);
    // Reached only when the hook never fired. The parent notices as well, because the child then
    // did not end by SIGKILL.
    FAIL() << "the run was not stopped";
}

TEST_F(PeriodTablesTest, AKilledImportLeavesEveryTableAsBefore)
{
    fill("ABC", 2024, 5, "a", 1);
    ASSERT_EQ(exportPeriods("5", "5", false).size(), 5);
    // Both changes make the tables differ from the files just exported, where the values were 1
    // and not 77, and -2.05 and -3.05 and not 3. Any table left half imported would bring the old
    // values back.
    exec("update qvcontrol set c6aamt = 77");
    exec("update qvytddedn set y2amt = 3");
    // The child works through a connection of its own and sees only what is committed. The rows
    // read next must be the state it starts from.
    qv::dm().ibquorin.commit();
    const QStringList before = allTables();
    // The name is noted and the connection closed, so that the child is alone on the database
    // while it runs.
    const QString db = qv::dm().ibquorin.databaseName();
    qv::dm().closeAll();
    qv::dm().ibquorin.close();
    // The child inherits this process's environment, which is how the folder reaches it.
    // runChildTest passes on one variable, the one with the database.
    qputenv("QV_PERIOD_CHILD_FOLDER", QFile::encodeName(folder.path()));
    const int status = qvtest::runChildTest("PeriodTablesChild.ImportAndDie", "QV_PERIOD_CHILD_DB", QFile::encodeName(db));
    ASSERT_TRUE(qvtest::killedBySigkill(status)) << "child status " << status;
    qv::dm().ibquorin.open();
    // The killed process never committed, so the engine drops its changes when the database is
    // next used. The import relies on this by doing all its tables in one transaction.
    EXPECT_EQ(allTables(), before);
}
