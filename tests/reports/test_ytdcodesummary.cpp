// The year-to-date code summary files of reports 112 and 113 on a company beside another company
// with the same employee numbers: the files byte for byte, the same count of value fields on every
// line, an empty code list, the work rows of the preview modes (each employee's values from 0) and
// a write that fails mid-file leaving the previous file whole.
#include "reports/ytdcodesummary.h"

#include "common/companytest.h"
#include "db/qvdtmscr.h"
#include "support/childrun.h"
#include "support/fixtures.h"

#include <csignal>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Every test starts from the rows SetUp writes and commits. The amounts are picked so that a row
// read from the wrong company, pay point, period or code changes a figure in the expected text.
class CodeSummary : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // the company-total control lines of 2024: allowances 12, 30, 92 (not a listed code), 95;
        // deductions 5, 85, 88 (not listed); another pay point's and another company's lines too
        control(1, 1, 12, 5);
        // The arguments are period, sequence, allowance code and deduction code. A deduction code
        // of 0, as on the line with 95, means the line carries an allowance alone.
        control(1, 2, 30, 85);
        control(2, 3, 92, 88);
        control(2, 4, 95, 0);
        // Codes 40 and 7 sit on a line of pay point 1, not of the company total 999, and 41 and 9
        // belong to XYZ. None of the four may become a column.
        control(1, 5, 40, 7, "  1");
        control(1, 6, 41, 9, "999", "XYZ");
        // The 77s and the 'Y' stand for what an earlier run left behind. The preview test expects
        // them replaced in ABC's rows and untouched in XYZ's.
        for (const char* comp : {"ABC", "XYZ"})
            for (const auto& [ppt, number] : {std::pair{"  1", "00001"}, {"  1", "00002"}, {"  2", "00003"}})
                exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5endyr, p5amt1, p5amt5, p5fmedaid) "
                                    "values (?, ?, ?, 'Name', 0, 77, 77, 'Y')"),
                     {QString::fromLatin1(comp), QString::fromLatin1(ppt), QString::fromLatin1(number)});
        // Code 0 is the salary, so the two rows of 1000 make the 2000 of the Salary column.
        ytd("ABC", "00001", 1, 0, 1000);
        ytd("ABC", "00001", 2, 0, 1000);
        ytd("ABC", "00001", 1, 12, 150.5);
        ytd("ABC", "00001", 3, 30, 0);
        ytd("ABC", "00001", 4, 12, 999);    // after the range
        ytd("ABC", "00002", 1, 30, 0);      // all zero: no line
        // A negative amount must be subtracted in the totals: 150.5 - 20 gives the 130.5 of code
        // 12.
        ytd("ABC", "00003", 2, 12, -20);
        ytd("ABC", "00003", 3, 95, 0.25);
        ytd("ABC", "00003", 3, 92, 44);     // a code that is no column
        ytd("XYZ", "00001", 1, 12, 5000);   // another company's employee of the same number
        // 00003 has just code 88, which is no column, so the deductions file has no line for that
        // employee.
        for (const auto& [number, period, code, amt] : {std::tuple{"00001", 1, 5, 12.5}, {"00001", 2, 85, 30.0}, {"00002", 3, 85, 10.0},
                                                        {"00003", 1, 88, 3.0}})
            exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values ('ABC', ?, 2024, ?, ?, ?, ?)"),
                 {QString::fromLatin1(number), period, ++seq, code, amt});
        exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values ('XYZ', '00001', 2024, 1, 1, 5, 900)"));
        // The commit matters for the kill test, whose child process reads these rows through its
        // own connection.
        dm().ibquorin.commit();
    }
    void control(int period, int seq, int acode, int dcode, const char* ppt = "999", const char* comp = "ABC")
    {
        exec(QStringLiteral("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6ACODE, C6ANUM, C6DCODE, C6DNUM) "
                            "values (?, ?, 2024, ?, ?, ?, 1, ?, ?)"),
             {QString::fromLatin1(comp), QString::fromLatin1(ppt), period, seq, acode, dcode, dcode ? 1 : 0});
    }
    // The shared counter gives each row its own sequence number, so several rows of one employee,
    // period and code can stand side by side.
    void ytd(const char* comp, const char* number, int period, int code, double amt)
    {
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, ?, 2024, ?, ?, ?, ?)"),
             {QString::fromLatin1(comp), QString::fromLatin1(number), period, ++seq, code, amt});
    }
    // Periods 1 to 3 leave out the 999 stored in period 4. Mode "E" puts the employee lines in the
    // file, while "P" sends them to the work rows.
    CodeSummaryOptions options(int report, const QString& mode = QStringLiteral("E"))
    {
        CodeSummaryOptions o;
        o.report = report;
        o.year = 2024;
        o.fromperiod = 1;
        o.toperiod = 3;
        o.printmode = mode;
        o.path = QDir(dir.path()).filePath(QStringLiteral("ABC All YTD.csv"));
        return o;
    }
    QByteArray file(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    int seq = 0;
    QTemporaryDir dir;
    qvtest::ScriptedDialogsGuard dialogs;
};

TEST_F(CodeSummary, AllowancesFileByteForByte)
{
    const CodeSummaryOptions o = options(112);
    const CodeSummaryResult r = a120longsumm(o);
    ASSERT_TRUE(r.ok) << dialogs->last().toStdString();
    EXPECT_EQ(r.codes, (std::vector<int>{12, 30, 95}));
    // 00002 has a single allowance row of amount 0, so it is not counted.
    EXPECT_EQ(r.printed, 2);
    EXPECT_EQ(file(o.path), QByteArray("Ppt,Number,Salary,  Cd 12,  Cd 30,  Cd 95,\r\n"
                                       "  1,00001,2000,150.5,0,0,\r\n"
                                       "  2,00003,0,-20,0,0.25,\r\n"
                                       ",end,2000,130.5,0,0.25\r\n"));
}

TEST_F(CodeSummary, DeductionsFileHasAsManyValuesOnEveryLine)
{
    const CodeSummaryOptions o = options(113);
    ASSERT_TRUE(a120longsumm(o).ok) << dialogs->last().toStdString();
    const QByteArray bytes = file(o.path);
    EXPECT_EQ(bytes, QByteArray("Ppt,Number,  Cd 5,  Cd 85,\r\n"
                                "  1,00001,12.5,30,\r\n"
                                "  1,00002,0,10,\r\n"
                                ",end,12.5,40\r\n"));
    // the values after the pay point and number (after ",end," on the totals line)
    for (QByteArray line : bytes.split('\n')) {
        // The text ends in a line feed, so the split leaves an empty last piece.
        if (line.isEmpty())
            continue;
        // Splitting at the line feed leaves the carriage return on the line, where it would count
        // as text in the last field.
        line.chop(1);
        const QList<QByteArray> f = line.split(',');
        // Employee and heading lines end in a comma and so split into one extra empty field: "
        // 1,00001,12.5,30," gives 5 fields, less 3 is 2 values. The totals line has no closing
        // comma: ",end,12.5,40" gives 4, less 2 is 2.
        const qsizetype values = line.startsWith(",end,") ? f.size() - 2 : f.size() - 3;
        EXPECT_EQ(values, 2) << line.toStdString();
    }
}

TEST_F(CodeSummary, AnEmptyCodeListKeepsTheSalaryAloneOrNoColumn)
{
    // The columns come from the control lines, but the salary does not. Without codes report 112
    // still prints 00001 with 2000, and drops 00003, whose salary is 0.
    exec(QStringLiteral("delete from qvcontrol"));
    dm().ibquorin.commit();
    const struct {
        int report;
        const char* bytes;
    } cases[] = {{112, "Ppt,Number,Salary,\r\n  1,00001,2000,\r\n,end,2000\r\n"}, {113, "Ppt,Number,\r\n,end,\r\n"}};
    for (const auto& k : cases) {
        const CodeSummaryOptions o = options(k.report);
        ASSERT_TRUE(a120longsumm(o).ok);
        EXPECT_EQ(file(o.path), QByteArray(k.bytes)) << k.report;
    }
}

// Reads both companies in a fixed order, so that one comparison shows what a run changed and what
// it left alone.
QStringList workRows()
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5comp, p5number, p5amt1, p5amt2, p5amt3, p5amt4, p5amt5, p5fmedaid from qvpmaster "
                                                    "order by p5comp, p5number"));
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 8; ++i)
            cells << q.value(i).toString().trimmed();
        rows << cells.join('|');
    }
    return rows;
}

TEST_F(CodeSummary, PreviewModeFillsTheWorkRowsOfThisCompanyOnly)
{
    const CodeSummaryOptions o = options(112, QStringLiteral("P"));
    ASSERT_TRUE(a120longsumm(o).ok) << dialogs->last().toStdString();
    // In preview mode the file holds the heading and the totals, with no employee lines between
    // them.
    EXPECT_EQ(file(o.path), QByteArray("Ppt,Number,Salary,  Cd 12,  Cd 30,  Cd 95,\r\n,end,2000,130.5,0,0.25\r\n"));
    // The salary goes to p5amt1 and codes 12, 30 and 95 to p5amt2 to p5amt4. The old 77 in p5amt5
    // must become 0 although no column uses it, and 00002, with nothing to show, gets the mark
    // 'N'.
    const QStringList rows = workRows();
    // 00003's salary is 0: nothing of 00001's carries over; the other company's rows as they were
    EXPECT_EQ(rows, (QStringList{"ABC|00001|2000|150.5|0|0|0|Y", "ABC|00002|0|0|0|0|0|N", "ABC|00003|0|-20|0|0.25|0|Y",
                                 "XYZ|00001|77|0|0|0|77|Y", "XYZ|00002|77|0|0|0|77|Y", "XYZ|00003|77|0|0|0|77|Y"}));
}

TEST_F(CodeSummary, AWriteFailingMidFileLeavesTheOldFile)
{
    const CodeSummaryOptions o = options(112);
    {
        QFile old(o.path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old file\r\n");
    }
    summaryWriteFault() = [](int line) { return line < 3; };
    const CodeSummaryResult r = a120longsumm(o);
    // The hook outlives this test, so it is cleared before the first check, whatever that check
    // finds.
    summaryWriteFault() = nullptr;
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Cannot Create File "))) << dialogs->last().toStdString();
    EXPECT_EQ(file(o.path), QByteArray("old file\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ABC All YTD.csv")}) << "no temporary file left";
}

// The child's part of the kill test: the preview-mode run on the parent's file, killed after the
// second employee's work row.
TEST(CodeSummaryChild, RunAndDie)
{
    const QByteArray db = qgetenv("QV_CODESUMMARY_CHILD_DB"), path = qgetenv("QV_CODESUMMARY_CHILD_FILE");
    if (db.isEmpty())
        GTEST_SKIP() << "started only by the kill test";
    // This test has no fixture, so it opens the parent's database and sets the company and year
    // itself.
    dm().ibquorin.setDatabaseName(QString::fromLocal8Bit(db));
    dm().ibquorin.open();
    ctx().c2comp = QStringLiteral("ABC");
    ctx().c2taxyear = ctx().viewyear = 2024;
    CodeSummaryOptions o;
    o.report = 112;
    o.year = 2024;
    o.fromperiod = 1;
    o.toperiod = 3;
    o.printmode = QStringLiteral("P");
    o.path = QString::fromLocal8Bit(path);
    // SIGKILL cannot be caught, so no rollback, destructor or file clean-up of the program runs
    // after the second row.
    o.afterRow = [](int row) {
        if (row == 2)
            std::raise(SIGKILL);
    };
    a120longsumm(o);
    FAIL() << "the run was not stopped";
}

TEST_F(CodeSummary, AKilledRunLeavesTheWorkRowsAndTheFileAndARerunFinishes)
{
    // The rows are taken before the kill, while they still hold the 77s of SetUp.
    const QStringList before = workRows();
    const CodeSummaryOptions o = options(112, QStringLiteral("P"));
    const QString dbfile = dm().ibquorin.databaseName();
    // The parent lets go of the database before the child opens it, and opens it again once the
    // child is dead.
    dm().closeAll();
    dm().ibquorin.close();
    // The child inherits the environment, so the file path must be set before it starts.
    qputenv("QV_CODESUMMARY_CHILD_FILE", QFile::encodeName(o.path));
    const int status = qvtest::runChildTest("CodeSummaryChild.RunAndDie", "QV_CODESUMMARY_CHILD_DB", QFile::encodeName(dbfile));
    qunsetenv("QV_CODESUMMARY_CHILD_FILE");
    // A child that skipped, failed or ran to its end exits normally, and the checks below would
    // then prove nothing.
    ASSERT_TRUE(qvtest::killedBySigkill(status)) << "child status " << status;
    dm().ibquorin.open();
    // The child had passed two work rows when it died. Finding the old values shows that they were
    // not committed one by one.
    EXPECT_EQ(workRows(), before);
    EXPECT_FALSE(QFile::exists(o.path));
    // The rerun in the parent also shows that the killed run left nothing behind that stops the
    // next one.
    ASSERT_TRUE(a120longsumm(o).ok) << dialogs->last().toStdString();
    EXPECT_EQ(workRows().first(), QStringLiteral("ABC|00001|2000|150.5|0|0|0|Y"));
}

} // namespace
