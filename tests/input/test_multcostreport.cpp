// The multiple cost centre report on a real company database (company ABC beside company XYZ):
// the shares of other earnings and employer costs, the rows deleted and printed, the cost-centre
// range, the spreadsheet byte for byte and the analysis through pdftotext, and a run that fails
// part way keeping nothing.
#include "importtest.h"

#include "input/multcost.h"
#include "input/multcostreport.h"
#include "reports/engine/reportoutput.h"
#include "../reports/pdftext.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace importtest;
using qv::ctx;

namespace {

class MultCostReportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        qv::Context& c = ctx();
        c.p7flag89 = QStringLiteral("N");
        c.c2timehd = c.c2otimehd = QStringLiteral("H");
        c.c2paydate = QStringLiteral("31/03/2024");
        c.c2name = QStringLiteral("Co");
        c.yearupdates = 2;
        c.c2period = 3;
        c.c2sw = QStringLiteral("W");
        for (const char* comp : {"ABC", "XYZ"}) {
            allow(comp, 1, "O", 1.5);
            allow(comp, 2, "O", 2);
            for (const char* cc : {"FARM", "SHOP", "ZOO"})
                exec("insert into QVCOST (C1COMP, C1COST, C1DESC, C1NOSPLIT) values (?, ?, ?, 'N')", {comp, cc, QStringLiteral("Desc ") + cc});
            // 1: 6 and 2 hours, other earnings 100.00 and employer costs 40.00 + leave 2 x 5.00.
            split(comp, "    1", "FARM", 6);
            split(comp, "    1", "SHOP", 2);
            // 2: three equal rows, one of them outside the range.
            split(comp, "    2", "FARM", 1);
            split(comp, "    2", "SHOP", 1);
            split(comp, "    2", "ZOO", 1);
            // 3: a row without time.
            split(comp, "    3", "FARM", 0);
            // 123: overtime only.
            split(comp, "  123", "SHOP", 0, 2);
            earn("    1", 1, 5, 100, comp);
            earn("    1", 2, 1, 999, comp);   // overtime: not other earnings
            earn("    2", 1, 5, 100, comp);
            // By hand: his month-to-date row holding only the two employer figures the report's costs
            // read (NSSA 30, NEC 10), so that the 40.00 of employer costs is plainly these two beside the
            // hand-made split rows above (the company here is made of bare rows, not by the take-on, and
            // no pay run is made on it). The same row in the other company (two companies in one file).
            exec("insert into QVMTD (M3COMP, M3NUMBER, M3NSSAC, M3NECC) values (?, '    1', 30, 10)", {comp});
        }
        exec("update QVMASTER set M1CURRENT = 'Y', M1RATE = 10, M1LRATE = 5, M1INHOUSE = 'N'");
        exec("update QVMONEY set M2LVEALLOW = 2, M2ROUNDALL = 0");
        commit();
    }
    void split(const QString& comp, const char* n, const char* cost, double hours, double ot1 = 0)
    {
        exec("insert into QVMCOST (C10COMP, C10NUMBER, C10COST, C10HOURS, C10OTIME1) values (?, ?, ?, ?, ?)", {comp, n, cost, hours, ot1});
    }
    QString table(const char* sql, const char* comp = "ABC")
    {
        commit();
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QString::fromLatin1(sql), {QString::fromLatin1(comp)});
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString().trimmed();
            out << cells.join('|');
        }
        return out.join(';');
    }
    QString splits(const char* comp = "ABC")
    {
        return table("select C10NUMBER, C10COST, C10AMT, C10AMT1, C10SUNDRY, C10SAMT, C10PRINT from QVMCOST where C10COMP = ? "
                     "order by C10NUMBER, C10COST",
                     comp);
    }
    QString work(const char* comp = "ABC") { return table("select E3COST, E3NUMBER from QVCMASTER where E3COMP = ? order by E3COST, E3NUMBER", comp); }
    qv::MultReportOptions range() { return {QStringLiteral("FARM"), QStringLiteral("SHOP"), QStringLiteral("31/03/2024 at 10:00")}; }
};

TEST_F(MultCostReportTest, SharesAddUpToTheAmountTheLastRowTakingTheRest)
{
    struct Case {
        std::vector<double> weights;
        double amount;
        std::vector<double> shares;
    } cases[] = {
        {{6, 2}, 100, {75, 25}},
        {{1, 1, 1}, 100, {33.33, 33.33, 33.34}},
        {{1, 0, 1}, 1.01, {0.5, 0, 0.51}},
        {{1, 1, 0}, 1.01, {0.5, 0.51, 0}},
        {{0, 0}, 100, {0, 0}},
        {{2, 2}, -10.01, {-5.01, -5}},
    };
    for (const Case& k : cases) {
        const std::vector<double> got = qv::multShares(k.weights, k.amount);
        ASSERT_EQ(got.size(), k.shares.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], k.shares[i]) << k.amount << " row " << i;
    }
}

TEST_F(MultCostReportTest, RowsAreValuedSharedMarkedAndListedForTheRange)
{
    const QString theirs = splits("XYZ") + '/' + work("XYZ");
    qv::MultReportRun r;
    ASSERT_TRUE(qv::runMultCostReport(range(), QStringLiteral("E"), r)) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(r.printed, 3);
    // 1: 100.00 and 40.00 + 10.00 over 6 and 2 hours; 2: 100.00 and 10.00 over three rows; 3's row
    // without time is gone; 123's overtime-only row prints.
    EXPECT_EQ(splits(), QStringLiteral("1|FARM|60|0|75|37.5|Y;1|SHOP|20|0|25|12.5|Y;"
                                       "2|FARM|10|0|33.33|3.33|Y;2|SHOP|10|0|33.33|3.33|Y;2|ZOO|10|0|33.34|3.34|Y;"
                                       "123|SHOP|0|30|0|10|Y"));
    EXPECT_EQ(work(), QStringLiteral("FARM|1;FARM|2;SHOP|1;SHOP|2;SHOP|123;ZOO|2"));
    EXPECT_EQ(splits("XYZ") + '/' + work("XYZ"), theirs);
    const QByteArray csv = qv::rep::csvBytes(r.doc);
    // ZOO is outside the range; each footer sums its lines; the total amount includes column 3.
    const QByteArray expected =
        "\"ABC Co\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Multiple Cost Centre Report\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"Pay Date 31/03/2024\",\"\",\"\",\"\",\"\",\"\",\"Pay Period 3\",\"\",\"Pay Updates 2\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Run on 31/03/2024 at 10:00\",\"\",\"\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"Normal\",\"\",\"Normal\",\"\",\"Time and Half\",\"Time and Half\",\"Double Time\",\"Double Time\",\"\",\"Other\",\"Company\",\"\",\"Total\",\"Total\"\r\n"
        "\"Number\",\"Surname\",\"\",\"\",\"\",\"Hours\",\"\",\"Amount\",\"\",\"Hours\",\"Amount\",\"Hours\",\"Amount\",\"\",\"Earnings\",\"Amounts\",\"\",\"Hours\",\"Amount\"\r\n"
        "\"Cost Centre\",\"\",\"FARM\",\"\",\"Desc FARM\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"1\",\"Moyo\",\"\",\"\",\"\",\"6.00\",\"\",\"60.00\",\"\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"\",\"75.00\",\"37.50\",\"\",\"6.00\",\"172.50\"\r\n"
        "\"2\",\"Moyo\",\"\",\"\",\"\",\"1.00\",\"\",\"10.00\",\"\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"\",\"33.33\",\"3.33\",\"\",\"1.00\",\"46.66\"\r\n"
        "\"Employee / Cost Lines\",\"\",\"\",\"2\",\"\",\"7.00\",\"\",\"70.00\",\"\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"\",\"108.33\",\"40.83\",\"\",\"7.00\",\"219.16\"\r\n"
        "\"Cost Centre\",\"\",\"SHOP\",\"\",\"Desc SHOP\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"1\",\"Moyo\",\"\",\"\",\"\",\"2.00\",\"\",\"20.00\",\"\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"\",\"25.00\",\"12.50\",\"\",\"2.00\",\"57.50\"\r\n"
        "\"2\",\"Moyo\",\"\",\"\",\"\",\"1.00\",\"\",\"10.00\",\"\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"\",\"33.33\",\"3.33\",\"\",\"1.00\",\"46.66\"\r\n"
        "\"123\",\"Moyo\",\"\",\"\",\"\",\"0.00\",\"\",\"0.00\",\"\",\"2.00\",\"30.00\",\"0.00\",\"0.00\",\"\",\"0.00\",\"10.00\",\"\",\"2.00\",\"40.00\"\r\n"
        "\"Employee / Cost Lines\",\"\",\"\",\"3\",\"\",\"3.00\",\"\",\"30.00\",\"\",\"2.00\",\"30.00\",\"0.00\",\"0.00\",\"\",\"58.33\",\"25.83\",\"\",\"5.00\",\"144.16\"\r\n"
        "\"Company Totals\",\"\",\"\",\"5\",\"\",\"10.00\",\"\",\"100.00\",\"\",\"2.00\",\"30.00\",\"0.00\",\"0.00\",\"\",\"166.66\",\"66.66\",\"\",\"12.00\",\"363.32\"\r\n"
        "\"3 Employees printed\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    EXPECT_EQ(csv, expected) << csv.toStdString();
}

TEST_F(MultCostReportTest, TheAnalysisLeavesColumnThreeOutOfTheTotalAndSumsTimeValuesWhole)
{
    exec("update QVMCOST set C10OTIME3 = 1 where C10COMP = 'ABC' and C10NUMBER = '    1' and C10COST = 'FARM'");
    exec("update QVALLOW set A1TYPE = 'O', A1BIGRATE = 2 where A1COMP = 'ABC' and A1ALLOW = 63");
    exec("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE) select 'ABC', 63, 'Code 63', 'O', 2 from RDB$DATABASE "
         "where not exists (select 1 from QVALLOW where A1COMP = 'ABC' and A1ALLOW = 63)");
    commit();
    qv::MultReportRun r;
    ASSERT_TRUE(qv::runMultCostReport(range(), QStringLiteral("F"), r));
    EXPECT_EQ(table("select C10AMT3 from QVMCOST where C10COMP = ? and C10NUMBER = '    1' and C10COST = 'FARM'"), QStringLiteral("20"));
    const QString path = dir.filePath(QStringLiteral("split.pdf"));
    QString error;
    ASSERT_TRUE(qv::rep::writePdf(r.doc, path, &error)) << error.toStdString();
    const QString text = qvtest::pdfPageLines(path, 1).join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Multiple Cost Centre Analysis")));
    // Employee 1 in FARM, 7 of his 9 hours: 60.00 + 77.78 + 38.89, the 20.00 of column 3 left out.
    EXPECT_TRUE(text.contains(QStringLiteral("1 Moyo FARM Desc FARM 6.00 60.00 0.00 0.00 0.00 0.00 77.78 38.89 6.00 176.67")))
        << text.toStdString();
    // The FARM footer's normal amount 70.00 and the company's 100.00 without decimals.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b70\\b")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("70.00"))) << text.toStdString();
}

TEST_F(MultCostReportTest, ARunThatFailsPartWayKeepsEveryTableAsItWas)
{
    exec("insert into QVCMASTER (E3COMP, E3COST, E3NUMBER) values ('ABC', 'OLD', '   77')");
    exec("create exception cmaster_refused 'row refused'");
    exec("create trigger cmaster_refuse for QVCMASTER before insert as begin if (new.E3NUMBER = '  123') then exception cmaster_refused; end");
    commit();
    const QString before = splits() + '/' + work();
    qv::MultReportRun r;
    EXPECT_FALSE(qv::runMultCostReport(range(), QStringLiteral("E"), r));
    EXPECT_FALSE(r.ran);
    EXPECT_TRUE(r.doc.pages.empty());
    EXPECT_FALSE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty());
    EXPECT_EQ(splits() + '/' + work(), before) << "values, shares, marks, deletions and the work list all undone";
}

} // namespace
