// The standard deductions export: the work rows of one kind and the re-import sheet, byte for
// byte; the sheet read back by the import posts the same figures.
#include "importtest.h"
#include "input/stddedexport.h"
#include "input/stddedimport.h"
#include "reports/engine/reportoutput.h"

#include <gtest/gtest.h>

using namespace importtest;

namespace {

class StdDednExportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        qv::Context& c = qv::ctx();
        c.c2name = QStringLiteral("Abc Ltd");
        c.c2f6 = QStringLiteral("N");
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '  1', 'Head Office')", {comp});
            exec("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '  2', 'Farm')", {comp});
            for (int d : {90, 93, 94}) exec("insert into QVDEDN (D1COMP, D1DEDN, D1DESC) values (?, ?, 'D')", {comp, d});
            exec("insert into QVASTD (A7COMP, A7PPT, A7NUMBER, A7AMT2) values (?, '  9', '  999', 5)", {comp});   // an earlier run's row
        }
        exec("update QVMASTER set M1FIRST = 'Zo\u00eb Rudo', M1NEC = 'N1', M1MEDAID = 'CIM' where M1NUMBER = '    1'");
        exec("update QVMASTER set M1PPT = '  2', M1NAME = 'Banda', M1NEC = 'N2', M1MEDAID = 'PSM' where M1NUMBER = '    2'");
        exec("update QVMASTER set M1ABSENT = 'Y' where M1NUMBER = '  123'");
        struct Mtd {
            const char* number;
            double pene, penc, mede, meddep, medc, uni;
        } mtd[] = {{"    1", 1234.5, 80, 10, 2.5, 30, 7},
                   {"    2", 0, 20, 0, 0, 0, 0},      // the company's share alone lists him
                   {"    3", 0, 0, 0, 0, 0, 0},       // nothing: not listed
                   {"  123", 50, 50, 5, 0, 5, 3}};   // absent: left out
        for (const char* comp : {"ABC", "XYZ"})
            for (const Mtd& m : mtd)
                // By hand: a figure of its own in each column a kind reads (pension 1234.50 and 80, medical
                // aid 10 with 2.50 for dependants and 30 from the company, union 7), so that each kind is seen
                // to take its own columns and the sheet's totals to add the rows they list (the company here is
                // made of bare rows, not by the take-on, and no pay run is made on it). The same rows in the
                // other company (two companies in one file).
                exec("insert into QVMTD (M3COMP, M3NUMBER, M3PENSIONE, M3PENSIONC, M3MEDAIDE, M3MEDAIDDEP, M3MEDAIDC, M3UNION) "
                     "values (?, ?, ?, ?, ?, ?, ?, ?)",
                     {comp, m.number, m.pene, m.penc, m.mede, m.meddep, m.medc, m.uni});
        commit();
    }
    qv::StdDednExportOptions opts(int kind = 2) const
    {
        qv::StdDednExportOptions o;
        o.kind = kind;
        o.heads.program = QStringLiteral("Quorin");
        o.heads.version = QStringLiteral("Version 9");
        o.heads.period = QStringLiteral("Period 3");
        o.heads.runDate = QStringLiteral("01/03/2024");
        o.heads.runTime = QStringLiteral("10:00");
        return o;
    }
    QStringList workRows(const QString& comp = "ABC")
    {
        commit();
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec("select A7PPT, A7NUMBER, A7FIRST, A7AMT2, A7AMT3 from QVASTD where A7COMP = ? order by A7PPT, A7NUMBER", {comp});
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5").arg(q.value(0).toString().left(3), q.value(1).toString().left(5), q.value(2).toString().trimmed())
                       .arg(q.value(3).toDouble())
                       .arg(q.value(4).toDouble());
        return out;
    }
};

TEST_F(StdDednExportTest, TheReimportSheetByteForByte)
{
    qv::StdDednExportRun run;
    ASSERT_TRUE(qv::runStdDednExport(opts(), "E", run));
    EXPECT_EQ(run.listed, 2);
    EXPECT_EQ(workRows(), QStringList({"  1|    1|Zo\u00eb Rudo|1234.5|80", "  2|    2|Banda|0|20"}));
    EXPECT_EQ(workRows("XYZ"), QStringList({"  9|  999||5|0"}));
    const QByteArray expected = "\"Quorin\",\"Version 9\",\"Comp Name\",\"Period 3\",\"Run on\",\"01/03/2024 10:00\",\"Current Deductions for Pension\",\"\"\r\n"
                                "\"Pay Point\",\"Number\",\"Employee\",\"Name\",\"Employee\",\"First Name\",\"\",\"\"\r\n"
                                "\"  1\",\"    1\",\"1234.50\",\"Moyo\",\"80.00\",\"Zo\xEB Rudo\",\"End\",\"\"\r\n"
                                "\"  2\",\"    2\",\"0.00\",\"Banda\",\"20.00\",\"Banda\",\"End\",\"\"\r\n"
                                "\"Company Totals\",\"\",\"1234.50\",\"\",\"100.00\",\"\",\"2\",\"Employees Printed\"\r\n";
    EXPECT_EQ(qv::rep::csvBytes(run.doc), expected);
}

TEST_F(StdDednExportTest, KindsAsTheTableGivesThem)
{
    struct Case {
        const char* name;
        int kind;
        QStringList rows;
    } cases[] = {
        {"medical aid: the member's and the dependants' shares", 5, {"  1|    1|Zo\u00eb Rudo|12.5|30"}},
        {"union: the employee's share only, no company share", 6, {"  1|    1|Zo\u00eb Rudo|7|0"}},
        {"savings: nobody", 7, {}},
    };
    for (const Case& c : cases) {
        qv::StdDednExportRun run;
        EXPECT_EQ(qv::runStdDednExport(opts(c.kind), "E", run), !c.rows.isEmpty()) << c.name;
        EXPECT_EQ(workRows(), c.rows) << c.name;
        EXPECT_EQ(run.listed, c.rows.size()) << c.name;
    }
    // PAYE lists nobody and says so.
    dialogs->clear();
    qv::StdDednExportRun run;
    EXPECT_FALSE(qv::runStdDednExport(opts(9), "E", run));
    EXPECT_TRUE(dialogs->saw(qv::kNoRecordsToPrint));
    EXPECT_EQ(workRows(), QStringList());
    EXPECT_EQ(workRows("XYZ"), QStringList({"  9|  999||5|0"}));
    // A separate allowance run writes nothing.
    qv::ctx().c2f6 = QStringLiteral("Y");
    EXPECT_FALSE(qv::runStdDednExport(opts(), "E", run));
    EXPECT_TRUE(dialogs->saw(qv::kNoStdDednSeparateRun));
}

TEST_F(StdDednExportTest, OneCouncilOrSocietyAndItsHeading)
{
    auto o = opts();
    o.specific = true;
    o.council = QStringLiteral("N2");
    o.councilName = QStringLiteral("Farming NEC");
    qv::StdDednExportRun run;
    ASSERT_TRUE(qv::runStdDednExport(o, "P", run));
    EXPECT_EQ(workRows(), QStringList({"  2|    2|Banda|0|20"}));
    const QStringList page = qv::rep::pageLines(run.doc, 0);
    EXPECT_TRUE(page.join('\n').contains("NEC Farming NEC")) << page.join('\n').toStdString();
    EXPECT_TRUE(page.join('\n').contains("Pay Point Totals 1 Employees Printed 0.00 20.00")) << page.join('\n').toStdString();
    o = opts(5);
    o.specific = true;
    o.council = QStringLiteral("CIM");
    o.councilName = QStringLiteral("Cimas");
    ASSERT_TRUE(qv::runStdDednExport(o, "P", run));
    EXPECT_EQ(workRows(), QStringList({"  1|    1|Zo\u00eb Rudo|12.5|30"}));
    EXPECT_TRUE(qv::rep::pageLines(run.doc, 0).join('\n').contains("M/Aid Cimas"));
}

TEST_F(StdDednExportTest, YearToDateSumsTheHistoryOfThePeriodRange)
{
    for (int period : {1, 2, 3}) {
        // By hand: a pension of its own in each period (100.10 times the period) so that the sum shows
        // exactly which periods of the range it took; on a fixed salary a pay run deducts the same
        // pension every month.
        exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PENSIONE, T1PENSIONC) values ('ABC', '    1', 2024, ?, ?, 10)",
             {period, 100.10 * period});
        // Another company's history under the same number (two companies in one file).
        exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PENSIONE, T1PENSIONC) values ('XYZ', '    1', 2024, ?, 999, 999)", {period});
    }
    // A row of the year before, in the range's periods: the same 2024 company would need a whole 2023
    // year paid and closed before it, which this fixture's hand-made company cannot run.
    exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PENSIONE, T1PENSIONC) values ('ABC', '    1', 2023, 2, 555, 5)");
    commit();
    auto o = opts();
    o.mode = QLatin1Char('P');
    o.year = 2024;
    o.fromPeriod = 2;
    o.toPeriod = 3;
    qv::StdDednExportRun run;
    ASSERT_TRUE(qv::runStdDednExport(o, "E", run));
    EXPECT_EQ(workRows(), QStringList({"  1|    1|Zo\u00eb Rudo|500.5|20"}));
}

TEST_F(StdDednExportTest, EachKindsSheetReadBackPostsTheMonthToDateFiguresToTheCent)
{
    exec("update QVMTD set M3FUNE = 11.11, M3FUNC = 1, M3PENSION2E = 22.22, M3PENSION2C = 2, M3NSSAE = 33.33, M3NSSAC = 3, M3NECE = 44.44, "
         "M3NECC = 4, M3SAVINGS = 55.55, M3STIME = 66.67 where M3COMP = 'ABC' and M3NUMBER = '    1'");
    for (int d : {86, 88, 91, 92, 95, 96}) exec("insert into QVDEDN (D1COMP, D1DEDN, D1DESC) values ('ABC', ?, 'D')", {d});
    commit();
    for (int kind = 0; kind < 9; ++kind) {
        const qv::StdDednKind& k = qv::stdDednKinds()[size_t(kind)];
        qv::StdDednExportRun run;
        ASSERT_TRUE(qv::runStdDednExport(opts(kind), "E", run)) << kind;
        qv::import::StdDednImportOptions io;
        io.code = k.code;
        const auto r = qv::import::runStdDednImport(io, file(qv::rep::csvBytes(run.doc)));
        commit();
        ASSERT_TRUE(r.committed) << kind << r.message.toStdString();
        QSqlQuery q = qv::dm().ibquorin.exec("select M3NUMBER, " + k.mtdEmployee + " from QVMTD where M3COMP = 'ABC' and M3NUMBER in ('    1', '    2')");
        int checked = 0;
        while (q.next()) {
            const double amt = q.value(1).toDouble();
            const QVariant posted = value("select Y2AMT from QVYTDDEDN where Y2COMP = 'ABC' and Y2NUMBER = ? and Y2PERIOD = 22 and Y2DEDN = ?",
                                          {q.value(0), io.code});
            if (amt == 0) {
                EXPECT_FALSE(posted.isValid()) << kind;   // 0 writes nothing
            } else {
                EXPECT_EQ(qRound64(posted.toDouble() * 100), qRound64(amt * 100)) << k.name.toStdString();
                EXPECT_DOUBLE_EQ(value("select Y8AMT from QVYTDLESS where Y8COMP = 'ABC' and Y8NUMBER = ? and Y8DEDN = ?", {q.value(0), io.code}).toDouble(),
                                 posted.toDouble())
                    << k.name.toStdString();
                ++checked;
            }
        }
        EXPECT_EQ(checked, 1) << k.name.toStdString();
    }
}

} // namespace
