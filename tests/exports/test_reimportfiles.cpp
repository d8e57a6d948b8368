// The earnings and deductions files for re-import: byte for byte, nothing stored written, the rows
// without a slot named, and the files read back by the period import.
#include "input/importtest.h"
#include "exports/quotedline.h"
#include "exports/reimportfiles.h"
#include "input/periodimport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <cmath>

using namespace importtest;

namespace {

using exporttest::line;

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ReimportTest : public ImportTest {
protected:
    const QStringList kWatched{"QVEARN", "QVLESS", "QVMTD", "QVMASTER", "QVMONEY", "QVPMASTER", "QVPAYALLOW", "QVPAYDEDN", "QVPPT", "QVTRAN"};

    void SetUp() override
    {
        ImportTest::SetUp();
        qv::Context& c = qv::ctx();
        c.c2name = QStringLiteral("Abc Ltd");
        c.c2paydate = QStringLiteral("31/01/2025");
        c.idcaption = QStringLiteral("ID Number");
        c.nssacaption = QStringLiteral("NSSA Emp");
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '  1', 'Head Office')", {comp});
        }
        // Another company with the same numbers and its own pay.
        earn("    1", 1, 12, 777, "XYZ");
        exec("update QVMASTER set M1NAME = 'Moyo, Jr', M1COST = 'C1', M1IDNO = '63-1' where M1COMP = 'ABC' and M1NUMBER = '    1'");
        exec("update QVMASTER set M1NAME = '=HYPERLINK(\"x\")', M1ABSENT = 'Y' where M1COMP = 'ABC' and M1NUMBER = '    2'");
        exec("update QVPMASTER set P5COST = 'C1', P5ABSENT = 'Y' where P5COMP = 'ABC' and P5NUMBER in ('    1', '    2')");
        exec("insert into QVCOST (C1COMP, C1COST, C1DESC) values ('ABC', 'C1', 'Stores')");
        exec("update QVMONEY set M2LVEALLOW = 2.5 where M2COMP = 'ABC' and M2NUMBER = '    1'");
        earn("    1", 1, 12, 500);
        exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('ABC', '    1', 2, 5, 1.5, 0.5)");
        earn("    1", 3, 7, -50);
        earn("    1", 4, 99, 10);        // code 99: left out
        earn("    1", 5, 3, 1234.567);
        earn("    1", 11, 3, 20);        // no slot
        less("    1", 1, 21, 80);
        less("    1", 2, 3, 0.5);
        less("    1", 12, 21, 7);        // no slot
        // By hand: figures no run stores (a gross to a tenth of a cent, a PAYE of -50), so that
        // each column is seen to be its own field and the rounding of the file shows;
        // app_payrunreimport reads the run's own rows.
        exec("insert into QVMTD (M3COMP, M3NUMBER, M3SALARY, M3EARNINGS, M3GROSS, M3PAYE, M3NET, M3NSSAE, M3ROUNDBF) "
             "values ('ABC', '    1', 1040, 0.5, 1234.567, -50, 1000, 12, 3)");
        // Two companies in one file: the other company's row under the same number.
        exec("insert into QVMTD (M3COMP, M3NUMBER, M3SALARY) values ('XYZ', '    1', 999)");
        // Two updated periods of 2024.
        for (int p : {1, 2}) {
            // By hand like the current rows above: a history the update never writes alone (a
            // salary and PAYE without the rest of the period's figures, one allowance and one
            // deduction line each).
            exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1SALARY, T1PAYE, T1NET) values ('ABC', '    1', 2024, ?, ?, 10, 900)",
                 {p, 1000 + p});
            // His one allowance line of the period, an amount of its own in each period.
            exec("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1QTY, Y1AMT) values ('ABC', '    1', 2024, ?, 1, 12, 0, ?)",
                 {p, 100 * p});
            // His one deduction line of the period, likewise.
            exec("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT) values ('ABC', '    1', 2024, ?, 1, 21, ?)",
                 {p, 10 * p});
        }
        // Two companies in one file: the other company's history under the same number.
        exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1SALARY) values ('XYZ', '    1', 2024, 2, 5)");
        commit();
    }

    qv::ReimportOptions options(bool ytd = false)
    {
        qv::ReimportOptions o;
        o.yearToDate = ytd;
        o.year = 2024;
        o.period = 2;
        o.fromEmp = QStringLiteral("    1");
        o.toEmp = QStringLiteral("    2");
        o.folder = dir.path();
        o.program = QStringLiteral("Quorin Rep 7");
        o.version = QStringLiteral("Version 9");
        o.periodDate = QStringLiteral("31 January 2025");
        o.payDay = ytd ? QStringLiteral("29/02/2024") : QStringLiteral("31/01/2025");
        o.runOn = QStringLiteral("01/02/2025 10:00");
        return o;
    }

    std::map<QString, QStringList> snapshot()
    {
        std::map<QString, QStringList> s;
        for (const QString& t : kWatched) s[t] = rows(t);
        return s;
    }
};

TEST_F(ReimportTest, CurrentFilesByteForByteAndNothingStoredChanges)
{
    const auto before = snapshot();
    qv::ReimportRun run;
    ASSERT_TRUE(qv::runReimportFiles(options(), run));
    EXPECT_EQ(before, snapshot());
    ASSERT_EQ(run.files.size(), 2);
    EXPECT_EQ(QFileInfo(run.files[0]).fileName(), QStringLiteral("ABCcallows  310125.csv"));
    EXPECT_EQ(QFileInfo(run.files[1]).fileName(), QStringLiteral("ABCcdedns  310125.csv"));
    EXPECT_EQ(run.employees, 2);

    QStringList heads{"Ppt", "Name", "Number", "Name", "Cost Centre", "Cost Descr", "Grade", "ID Number", "Rate", "Days", "Salary",
                      "Earnings", "Benefit", "Gross", "Std Dedns", "Sun Dedns", "PAYE", "NSSA Emp", "Pension", "Net Pay"};
    for (int i = 1; i <= 10; ++i) heads << QStringLiteral("Allow%1").arg(i) << QStringLiteral("Qty%1").arg(i) << QStringLiteral("Amt%1").arg(i);
    heads << "Lve All" << "Amt10";
    QStringList one{"  1", "Head Office", "    1", "Moyo  Jr", "C1", "Stores", "", "63-1", "40", "26", "1040", ".5", "", "1234.57", "", "", "-50",
                    "12", "", "1000", "12", "", "500", "5", "1.5", ".5", "7", "", "-50", "", "", "", "3", "", "1234.57"};
    while (one.size() < 50) one << "";
    one << "2.5";
    QStringList two{"  1", "Head Office", "    2", "'=HYPERLINK(\"x\")", "", "Stores", "", "", "40", "26"};
    const QByteArray earnings = line({"Quorin Rep 7", "Version 9", "Abc Ltd", "", "31 January 2025", "Run on", "01/02/2025 10:00", "Current Earnings"}, 52)
                                + line(heads, 52) + line(one, 52) + line(two, 52);
    EXPECT_EQ(bytesOf(run.files[0]), earnings);

    QStringList dheads{"Ppt", "Name", "Number", "Name", "Cost Centre", "Cost Descr", "Grade", "ID No", "PenE", "PenC", "Pen2 E", "Pen2 C",
                       "NSSA Emp", "NSSA C", "Medaid E", "Medaid C", "NEC E", "NEC C", "Union"};
    for (int i = 1; i <= 10; ++i) dheads << QStringLiteral("Dedn%1").arg(i) << QStringLiteral("Amt%1").arg(i);
    dheads << "Loan Amt" << "Roundall" << "Roundbf" << "Stime Qty" << "STime" << "" << "Round BF";
    QStringList done{"  1", "Head Office", "    1", "Moyo  Jr", "C1", "Stores", "", "63-1", "", "", "", "", "12", "", "", "", "", "", "",
                     "21", "80", "3", ".5"};
    while (done.size() < 41) done << "";
    done << "3" << "" << "" << "3";
    QStringList dtwo{"  1", "Head Office", "    2", "'=HYPERLINK(\"x\")", "", "Stores", "", ""};
    QStringList dhead{"Quorin Rep 7", "Version 9", "Abc Ltd", "31 January 2025", "Pay Date", "31/01/2025", "", "Run on", "01/02/2025 10:00",
                      "Current Deductions"};
    while (dhead.size() < 42) dhead << "";
    dhead << "Amt10";
    EXPECT_EQ(bytesOf(run.files[1]), line(dhead, 46) + line(dheads, 46) + line(done, 46) + line(dtwo, 46));

    // The rows without a slot are named; code 99 is left out silently.
    ASSERT_EQ(run.unplaced.size(), 2) << run.unplaced.join('\n').toStdString();
    EXPECT_EQ(run.unplaced[0], QStringLiteral("Employee 1: earnings code 3 amount 20.00 (sequence 11) is not in the file"));
    EXPECT_EQ(run.unplaced[1], QStringLiteral("Employee 1: deduction code 21 amount 7.00 (sequence 12) is not in the file"));
}

TEST_F(ReimportTest, YearToDateRunTakesThePeriodsRowsAndItsPayDay)
{
    const auto before = snapshot();
    qv::ReimportRun run;
    ASSERT_TRUE(qv::runReimportFiles(options(true), run));
    EXPECT_EQ(before, snapshot());
    ASSERT_EQ(run.files.size(), 2);
    EXPECT_EQ(QFileInfo(run.files[0]).fileName(), QStringLiteral("ABCyallows  290224.csv"));
    EXPECT_EQ(QFileInfo(run.files[1]).fileName(), QStringLiteral("ABCydedns  290224.csv"));
    // Only employee 1 was paid in period 2; his period's salary, PAYE, net and rows.
    EXPECT_EQ(run.employees, 1);
    const QList<QByteArray> lines = bytesOf(run.files[0]).split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[2].startsWith("\"  1\",\"Head Office\",\"    1\",\"Moyo  Jr\",\"C1\",\"Stores\",\"\",\"63-1\",\"40\",\"26\",\"1002\",\"\",\"\",\"\","
                                    "\"\",\"\",\"10\",\"\",\"\",\"900\",\"12\",\"\",\"200\",\"\""))
        << lines[2].toStdString();
    const QList<QByteArray> dl = bytesOf(run.files[1]).split('\n');
    ASSERT_EQ(dl.size(), 4);
    EXPECT_TRUE(dl[2].contains("\"21\",\"20\",\"\"")) << dl[2].toStdString();
    // A period without pay gives files of the headings only.
    qv::ReimportOptions o = options(true);
    o.period = 5;
    ASSERT_TRUE(qv::runReimportFiles(o, run));
    EXPECT_EQ(run.employees, 0);
    EXPECT_EQ(QFileInfo(run.files[0]).fileName(), QStringLiteral("ABCyallows  290224.csv"));
}

TEST_F(ReimportTest, FilesReadBackGiveTheRowsThatFit)
{
    // A comma in a description would cut the line where the import splits it.
    exec("update QVCOST set C1DESC = 'Stores, North' where C1COMP = 'ABC'");
    commit();
    qv::ReimportRun run;
    ASSERT_TRUE(qv::runReimportFiles(options(), run));
    auto rowsOf = [this](const char* sql) {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QString::fromLatin1(sql));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).typeId() == QMetaType::Double || q.value(i).typeId() == QMetaType::Float
                              ? QString::number(std::round(q.value(i).toDouble() * 100) / 100, 'f', 2)
                              : q.value(i).toString());
            out << cells.join('|');
        }
        return out;
    };
    const char* earnSql = "select E2SEQ, E2ALLOW, E2QTY, E2AMT from QVEARN where E2COMP = 'ABC' and E2NUMBER = '    1' "
                          "and E2SEQ between 1 and 10 and E2ALLOW <> 99 order by E2SEQ";
    const char* lessSql = "select L1SEQ, L1DEDN, L1AMT from QVLESS where L1COMP = 'ABC' and L1NUMBER = '    1' and L1SEQ between 1 and 10 order by L1SEQ";
    const QStringList earnBefore = rowsOf(earnSql), lessBefore = rowsOf(lessSql);
    const QStringList xyz = rows("QVEARN", "XYZ");
    ASSERT_EQ(earnBefore.size(), 4);
    auto e = qv::import::runPeriodImport(qv::import::PeriodFile::Earnings, 2, run.files[0]);
    commit();
    EXPECT_TRUE(e.committed) << e.message.toStdString() << e.refused.join('\n').toStdString();
    auto d = qv::import::runPeriodImport(qv::import::PeriodFile::Deductions, 2, run.files[1]);
    commit();
    EXPECT_TRUE(d.committed) << d.message.toStdString() << d.refused.join('\n').toStdString();
    EXPECT_EQ(rowsOf(earnSql), earnBefore);
    EXPECT_EQ(rowsOf(lessSql), lessBefore);
    EXPECT_EQ(rows("QVEARN", "XYZ"), xyz);
}

TEST_F(ReimportTest, FileNamesAndAFolderThatCannotBeWritten)
{
    EXPECT_EQ(qv::reimportFileName(false, true, "31/01/2025"), QStringLiteral("ABCcallows  310125.csv"));
    EXPECT_EQ(qv::reimportFileName(true, false, ""), QStringLiteral("ABCydedns  .csv"));
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qv::ReimportOptions o = options();
    o.folder = dir.filePath("file/sub");
    qv::ReimportRun run;
    EXPECT_FALSE(qv::runReimportFiles(o, run));
    EXPECT_TRUE(run.files.isEmpty());
    EXPECT_TRUE(dialogs->last().startsWith("Cannot write ")) << dialogs->last().toStdString();
}

} // namespace
