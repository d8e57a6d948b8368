// The employee transaction spreadsheet written through the report engine from a real company
// database: the report chosen by the archived switch, the period's currency mode and the converted
// switch, compared line by line with the file.
#include "reports/exceltrans.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "reports/reportheads.h"
#include "support/fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Each test starts from the same small history, changes the switches it is about, runs
// prepexceltrans and reads back the CSV it wrote. SetUp fills the shared context, the export's own
// settings and the tables; tran adds one history row whose figures follow from the salary, and
// written turns the output file into lines. The settings live outside the fixture object, so they
// must be in place before prepexceltrans is called, and the file is read only after it returns.
class ExcelTrans : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2period = 3;
        c.callmode = QStringLiteral("C");
        c.holdoutput = QStringLiteral("N");
        c.m1number = QStringLiteral("00001");
        c.m1first = QStringLiteral("Tendai");
        c.m1name = QStringLiteral("Moyo");
        c.versioncaption = QStringLiteral("Version 9");
        c.compheading = QStringLiteral("ABC Abc Ltd");
        c.periodmode = QStringLiteral("N");
        // The tests set archived and converted on this shared object, so it goes back to its
        // defaults here; otherwise one test's choice would carry over into the next.
        exceltransvars() = ExcelTransVars{};
        vars().outfilepath = dir.filePath(QStringLiteral("trans.csv"));
        // Both companies hold the same employee number and the same rows, so a report that ignored
        // the company would list four periods and total 4400.00 in salary instead of 2200.00.
        for (const char* comp : {"ABC", "XYZ"}) {
            tran(comp, 2024, 1, 1000, 50, 25);
            tran(comp, 2024, 2, 1200, 0, 0);
        }
        tran("ABC", 2023, 12, 9999, 0, 0);   // another year
        // Only period 1 gets a row here and in qvcodates, so period 2 shows how the export prints
        // blank days left, release and currency.
        exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7actyear, c7rel, c7pdaysleft) "
                            "values ('ABC', '999', 2024, 1, 2024, 'R1', 20)"));
        exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3currency) values ('ABC', 2024, 1, 'N')"));
        // The figures differ from those of period 1 in qvtran (salary 800 against 1000), so the
        // printed amounts tell which table was read.
        exec(QStringLiteral("insert into qvxtran (x4comp, x4number, x4taxyear, x4period, x4paydate, x4netsal, x4allows, x4gross, x4dedns, "
                            "x4odedns, x4paye, x4net, x4ben) values ('ABC', '00001', 2024, 1, '31/01/2024', 800, 10, 810, 20, 5, 30, 755, 1)"));
        qv::dm().ibquorin.commit();
    }
    void tran(const char* comp, int year, int period, double salary, double allows, double stamt)
    {
        // The 115 taken off the net is the fixed 10 + 5 + 100 of deductions and PAYE: 1000 + 50 -
        // 25 - 115 gives 910. The half, tenth and twentieth of the salary keep the currency
        // columns distinct.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1salary, t1allows, t1stamt, t1dedns, "
                            "t1odedns, t1paye, t1net, t1ben, t1rtsalary, t1nstsalary, t1nstnet, t1amt1, t1amt10, t1crossrate) "
                            "values (?, '00001', ?, ?, ?, ?, ?, ?, 10, 5, 100, ?, 2, ?, ?, ?, 7, 8, 26.5)"),
             {QString::fromLatin1(comp), year, period, QStringLiteral("28/%1/%2").arg(period, 2, 10, QLatin1Char('0')).arg(year), salary,
              allows, stamt, salary + allows - stamt - 115, salary / 2, salary / 10, salary / 20});
    }
    QStringList written()
    {
        QFile f(vars().outfilepath);
        // A file that can't be opened comes back as one marker line, so the line count check fails
        // and prints the reason.
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no file>")};
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        // The last CRLF leaves an empty piece after the split. Only that one is dropped, so an
        // extra blank line would still be counted.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    QTemporaryDir dir;
    qvtest::ScriptedDialogsGuard dialogs;
};

TEST_F(ExcelTrans, OneCurrencyPeriodWritesTheFirstReport)
{
    ASSERT_TRUE(prepexceltrans()) << dialogs->last().toStdString();
    const QStringList lines = written();
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    // Nine filled cells are padded with four empty ones to match the thirteen headings below.
    EXPECT_EQ(lines[0], QStringLiteral("\"Quorin\",\"Version 9\",\"ABC Abc Ltd\",\"Pay Date \",\"Transaction Enquiry\",\"Number\","
                                       "\"00001\",\"Name\",\"Tendai Moyo\",\"\",\"\",\"\",\"\""));
    EXPECT_EQ(lines[1], QStringLiteral("\"Period\",\"PayDate\",\"Days Left\",\"Release\",\"Salary\",\"Allowances\",\"Gross - STime\","
                                       "\"Std Dedns\",\"Sundry Dedns\",\"PAYE\",\"Net Pay\",\"Benefits\",\"Currency\""));
    EXPECT_EQ(lines[2], QStringLiteral("\"1\",\"28/01/2024\",\"20\",\"R1\",\"1000.00\",\"50.00\",\"1025.00\",\"10.00\",\"5.00\",\"100.00\","
                                       "\"910.00\",\"2.00\",\"N\""));
    EXPECT_EQ(lines[3], QStringLiteral("\"2\",\"28/02/2024\",\"\",\"\",\"1200.00\",\"0.00\",\"1200.00\",\"10.00\",\"5.00\",\"100.00\","
                                       "\"1085.00\",\"2.00\",\"\""));
    EXPECT_EQ(lines[4], QStringLiteral("\"Totals\",\"\",\"\",\"\",\"2200.00\",\"50.00\",\"2225.00\",\"20.00\",\"10.00\",\"200.00\","
                                       "\"1995.00\",\"4.00\",\"\""));
}

TEST_F(ExcelTrans, ArchivedEmployeesTakeTheOlderHistoryWithoutCurrency)
{
    exceltransvars().archived = QStringLiteral("Y");
    ASSERT_TRUE(prepexceltrans());
    const QStringList lines = written();
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("\"Period\",\"PayDate\",\"Net Salary\",\"Allowances\",\"Gross\",\"Std Dedns\",\"Sundry Dedns\","
                                       "\"PAYE\",\"Net Pay\",\"Benefits\""));
    EXPECT_EQ(lines[2], QStringLiteral("\"1\",\"31/01/2024\",\"800.00\",\"10.00\",\"810.00\",\"20.00\",\"5.00\",\"30.00\",\"755.00\",\"1.00\""));
    EXPECT_EQ(lines[3], QStringLiteral("\"Totals\",\"\",\"800.00\",\"10.00\",\"810.00\",\"20.00\",\"5.00\",\"30.00\",\"755.00\",\"1.00\""));
}

TEST_F(ExcelTrans, TwoCurrencyPeriodsSplitOrConvertTheFigures)
{
    ctx().periodmode = QStringLiteral("E");
    ASSERT_TRUE(prepexceltrans());
    QStringList lines = written();
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    // A plain split on commas works because no cell checked here contains one; the quotes stay on
    // each piece.
    QStringList heads = lines[1].split(QLatin1Char(','));
    ASSERT_EQ(heads.size(), 21);
    EXPECT_EQ(heads[4], QStringLiteral("\"ZWG Salary\""));
    EXPECT_EQ(heads[12], QStringLiteral("\"US$ Salary\""));
    EXPECT_EQ(heads[20], QStringLiteral("\"Currency\""));
    // Period 1 has a salary of 1000, stored as 500 in t1rtsalary and 100 in t1nstsalary.
    EXPECT_EQ(lines[2].split(QLatin1Char(','))[4], QStringLiteral("\"500.00\"")) << "the ZWG salary";
    EXPECT_EQ(lines[2].split(QLatin1Char(','))[12], QStringLiteral("\"100.00\"")) << "the US$ salary";

    // The second run keeps mode E and the same path, so five lines again means the file was
    // replaced, not appended to.
    exceltransvars().converted = true;
    ASSERT_TRUE(prepexceltrans());
    lines = written();
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    heads = lines[1].split(QLatin1Char(','));
    ASSERT_EQ(heads.size(), 23);
    EXPECT_EQ(heads[12], QStringLiteral("\"Gross US$ Equiv\""));
    EXPECT_EQ(heads[22], QStringLiteral("\"CrossRate\""));
    const QStringList first = lines[2].split(QLatin1Char(','));
    // The 7 and 8 come from t1amt1 and t1amt10, in the positions where the split salaries stood
    // before.
    EXPECT_EQ(first[4], QStringLiteral("\"7.00\""));
    EXPECT_EQ(first[12], QStringLiteral("\"8.00\""));
    EXPECT_EQ(first[22], QStringLiteral("\"26.5000\""));
    EXPECT_EQ(lines[4].split(QLatin1Char(','))[22], QStringLiteral("\"\"")) << "a rate has no total";
}

} // namespace
