// The cost centre analysis over a hand-made file, for what no pay run of this program makes: inputs
// under a stale cost centre, a back-pay input with its US$ amount, month-to-date rows without their
// AIDS levy, loans and codes of another program, an employee in a cost centre no longer on file or
// kept without its leading blanks, another program's 2024 history, stored leave values; and that
// nothing stored besides the work tables is touched (a second company with the same codes and
// numbers included). The analysis over the pay runs' own history is tested in
// app_payruncostanalysis.
#include "exports/costanalysis.h"

#include "support/company.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <map>

using namespace qv;
using namespace qv::costs;

namespace {

struct Fixture : ::testing::Test {
    qvtest::TempCompany company;
    Database& db = company.db();

    // Every row of a table as text, sorted.
    QStringList rows(const QString& table, bool = false)
    {
        QStringList out;
        QSqlQuery q = db.exec(QStringLiteral("select * from ") + table);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
            out << cells.join('|');
        }
        out.sort();
        return out;
    }
    void x(const QString& sql, const QVariantList& b = {}) { db.exec(sql, b); }

    // The cases here are those no pay run of this program makes; the run-made ones are in
    // app_payruncostanalysis. The file is written by hand: two companies with the same codes and
    // numbers (two companies in one file), employees numbered "00001" with another program's cost
    // centre codes, and the rows each case needs, each saying at its insert why no run makes it.
    void SetUp() override
    {
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            // The company row by hand: a company of the hand-made file (no take-on makes two of one code set).
            x("insert into qvcompany (c2comp, c2name, c2paydate, c2taxyear, c2period, c2f6, c2costaccum) values (?, ?, '05/03/2025', 2025, 3, 'N', 'N')",
              {comp, comp + " Ltd"});
            // The code tables of the hand-made file: departments, cost centres, pay points and codes,
            // as the codes screens keep them.
            for (const char* d : {"    12", "    13", "    14"}) x("insert into qvdepart (d7comp, d7dept, d7desc) values (?, ?, 'Dept')", {comp, d});
            const char* costs[][2] = {{"   A01", "    12"}, {"   A02", "    13"}, {"   A03", "    14"}, {"   A04", "    12"}, {"   A05", "    13"}};
            for (auto& c : costs)
                x("insert into qvcost (c1comp, c1cost, c1desc, c1dept, c1acnt) values (?, ?, ?, ?, '')", {comp, c[0], QString("Centre ") + c[0], c[1]});
            x("insert into qvcost (c1comp, c1cost, c1desc) values (?, 'zzzzzz', 'Totals')", {comp});
            for (const char* p : {"001", "002"}) x("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, 'Point')", {comp, p});
            x("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1nstflag) values (?, 5, 'Housing', 'T', 'N')", {comp});
            x("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1nstflag) values (?, 8, 'Overtime', 'O', 'N')", {comp});
            x("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values (?, 20, 'Union \"A\" Sub', 'N')", {comp});
            x("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values (?, 100, 'PAYE', 'N')", {comp});
            x("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values (?, 152, 'Staff Loan', 'N')", {comp});
            x("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values (?, 512, 'Loan 12', 'N')", {comp});
            x("insert into qvdcomp (d6comp, d6code, d6desc) values (?, 90, 'Pension Co')", {comp});
            // Employees: 00001 in A01 (pay point 001), 00002 in A02 (002), 00003 in A03 (001).
            const char* emps[][3] = {{"00001", "   A01", "001"}, {"00002", "   A02", "002"}, {"00003", "   A03", "001"}};
            for (auto& e : emps)
                // Masters by hand: another program's employees, kept with its pay points and cost centres.
                x("insert into qvmaster (m1comp, m1number, m1cost, m1ppt, m1current) values (?, ?, ?, ?, 'Y')", {comp, e[0], e[1], e[2]});
            // The current period: salary, allowances, deductions and the stored net.
            // By hand: a month-to-date row without the AIDS levy the pay run stores beside every PAYE
            // (a row written before the file kept it), of a pension the take-on's codes do not hold.
            x("insert into qvmtd (m3comp, m3number, m3cost, m3ppt, m3netsal, m3salary, m3gross, m3paye, m3pensione, m3pensionc, m3net) "
              "values (?, '00001', '   A01', '001', 1000, 1000, 1100, 103, 50, 50, 937)",
              {comp});
            // By hand: a month-to-date row without its AIDS levy, as above.
            x("insert into qvmtd (m3comp, m3number, m3cost, m3ppt, m3netsal, m3salary, m3gross, m3paye, m3net) "
              "values (?, '00002', '   A02', '002', 2000, 2000, 2000, 200, 1760)",
              {comp});
            // By hand: a month-to-date row whose net time (160) is no run's days of a month.
            x("insert into qvmtd (m3comp, m3number, m3cost, m3ppt, m3netsal, m3salary, m3gross, m3net, m3nettime) "
              "values (?, '00003', '   A03', '001', 500, 500, 550, 550, 160)",
              {comp});
            // Input rows carry a stale cost centre: the analysis books them under the present one.
            // By hand: pay generation stamps every input with the employee's present cost centre, so
            // no run leaves one under another.
            x("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2cost) values (?, '00001', 1, 5, 100, '   A05')", {comp});
            // By hand: a back-pay input (225) with its US$ amount; the pay run keeps the US$ part of a
            // line on the line itself and writes no such input.
            x("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2ntsamt, e2cost) values (?, '00002', 1, 225, 0, 30, '   A02')", {comp});
            // By hand: an input of the hand-made overtime code 8 (the take-on's 8 is cash in lieu of leave).
            x("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2qty, e2cost) values (?, '00003', 1, 8, 50, 2, '   A03')", {comp});
            // By hand: a deduction input under a stale cost centre, as the first earning above.
            x("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt, l1cost) values (?, '00001', 1, 20, 10, '   A05')", {comp});
            // By hand: a loan of account 512, another program's loan code.
            x("insert into qvloan (l6comp, l6number, l6loanno, l6acnt, l6amt, l6repay, l6bal, l6curr) values (?, '00002', '0000001', '512', 400, 40, 400, 'N')",
              {comp});
            // Two updated periods: 00001 moved from A01 to A04 in period 2 (his year-to-date rows still
            // say A01); 00002 in A02 both periods.
            for (int p = 1; p <= 2; ++p) {
                // By hand: history kept under its cost centre right-justified ("   A01"), as another
                // program kept it (the pay update keeps it without its leading blanks), with a pension
                // the take-on's codes do not hold.
                x("insert into qvtran (t1comp, t1number, t1year, t1period, t1cost, t1ppt, t1netsal, t1salary, t1gross, t1net, t1pensione, t1pensionc) "
                  "values (?, '00001', 2025, ?, ?, ?, 1000, 1000, 1100, 922, 50, 50)",
                  {comp, p, p == 1 ? "   A01" : "   A04", p == 1 ? "001" : "002"});
                // By hand: history as above.
                x("insert into qvtran (t1comp, t1number, t1year, t1period, t1cost, t1ppt, t1netsal, t1salary, t1gross, t1net) "
                  "values (?, '00002', 2025, ?, '   A02', '002', 2000, 2000, 2015, 1790)",
                  {comp, p});
                // By hand: a year-to-date line kept under the cost centre he had before his move
                // (the pay update keeps the period's own).
                x("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1cost, y1ppt) values (?, '00001', 2025, ?, 1, 5, 100, '   A01', '001')",
                  {comp, p});
                // Back pay of overtime (228) counts as overtime (8).
                // By hand: no run of this program books a line under 228 in a company paying one currency.
                x("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1cost, y1ppt) values (?, '00002', 2025, ?, 3, 228, 15, '   A02', '002')",
                  {comp, p});
                // The pay update keeps the net salary as allowance 0 as well: counted once, from the history row.
                // By hand: the line beside the hand-made history above.
                x("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1cost, y1ppt) values (?, '00001', 2025, ?, 0, 0, 1000, '   A01', '001')",
                  {comp, p});
                // By hand: PAYE lines of the hand-made history, without the levy lines the pay update writes.
                x("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2cost, y2ppt) values (?, '00001', 2025, ?, 1, 100, 128, '   A01', '001')",
                  {comp, p});
                // By hand: as above.
                x("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2cost, y2ppt) values (?, '00002', 2025, ?, 1, 100, 200, '   A02', '002')",
                  {comp, p});
                // By hand: a loan deduction of code 152, another program's loan code.
                x("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2cost, y2ppt) values (?, '00002', 2025, ?, 2, 152, 25, '   A02', '002')",
                  {comp, p});
            }
        }
        // The other company's earlier analysis and journal, which no run of ABC may touch.
        // By hand: two companies in one file.
        x("insert into qvytdcost (y9comp, y9cost, y9code, y9amtd) values ('XYZ', '   A01', 5, 77)");
        // By hand: two companies in one file.
        x("insert into qvjsage (j3comp, j3acnt, j3desc, j3dramt) values ('XYZ', 'OLD', 'Old line', 5)");
    }

    CostOptions current() const
    {
        CostOptions o;
        o.comp = QStringLiteral("ABC");
        o.current = true;
        o.year = 2025;
        o.fromPeriod = o.toPeriod = o.currentPeriod = 3;
        o.payDate = QStringLiteral("05/03/2025");
        return o;
    }
    CostOptions updated(bool actual) const
    {
        CostOptions o = current();
        o.current = false;
        o.actual = actual;
        o.fromPeriod = 1;
        o.toPeriod = 2;
        return o;
    }
    double cell(const QString& cost, int code, const char* field, const QString& comp = QStringLiteral("ABC"))
    {
        return db.scalar(QStringLiteral("select %1 from qvytdcost where y9comp = ? and y9cost = ? and y9code = ?").arg(field), {comp, cost, code})
            .toDouble();
    }
    QStringList stored()
    {
        QStringList all;
        for (const char* t : {"qvearn", "qvless", "qvmtd", "qvmaster", "qvloan", "qvtran", "qvytdallow", "qvytddedn", "qvpmaster"})
            all << QString::fromLatin1(t) << rows(QString::fromLatin1(t), false);
        return all;
    }
    QStringList otherCompany()
    {
        QStringList all;
        for (const char* t : {"qvytdcost", "qvcost", "qvjsage", "qvcompany", "qvacno"}) {
            QSqlQuery q = db.exec(QStringLiteral("select * from %1").arg(QString::fromLatin1(t)));
            while (q.next())
                if (q.value(0).toString().trimmed() == QLatin1String("XYZ")) {
                    QStringList cells;
                    for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
                    all << cells.join('|');
                }
        }
        all.sort();
        return all;
    }
    // Every amount of the total line is the sum of the rows.
    void expectTotalIsSum()
    {
        for (const char* f : {"y9amtd", "y9aytd", "y9dmtd", "y9dytd", "y9cmtd", "y9cytd", "y9maqty", "y9mdqty", "y9mcqty"}) {
            QSqlQuery q = db.exec(QStringLiteral("select y9code, sum(iif(y9cost <> 'zzzzzz', %1, 0)), sum(iif(y9cost = 'zzzzzz', %1, 0)) "
                                                 "from qvytdcost where y9comp = 'ABC' group by y9code")
                                      .arg(QString::fromLatin1(f)));
            while (q.next())
                EXPECT_NEAR(q.value(1).toDouble(), q.value(2).toDouble(), 0.001) << f << " code " << q.value(0).toInt();
        }
    }
};

TEST_F(Fixture, CurrentRunBooksInputsUnderThePresentCostCentreAndWritesNothingStored)
{
    const QStringList before = stored();
    const QStringList other = otherCompany();
    CostResult r;
    QString error;
    ASSERT_TRUE(runCostAnalysis(db, current(), r, &error)) << error.toStdString();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(otherCompany(), other);
    // Housing of 00001 under A01 (his present cost centre), not A05 where the stale input row says.
    EXPECT_DOUBLE_EQ(cell("   A01", 5, "y9amtd"), 100);
    EXPECT_DOUBLE_EQ(cell("   A05", 5, "y9amtd"), 0);
    EXPECT_DOUBLE_EQ(cell("   A01", 20, "y9dmtd"), 10);
    EXPECT_DOUBLE_EQ(cell("   A01", 0, "y9amtd"), 1000);
    EXPECT_DOUBLE_EQ(cell("   A01", 100, "y9dmtd"), 103);
    EXPECT_DOUBLE_EQ(cell("   A01", 90, "y9dmtd"), 50);
    EXPECT_DOUBLE_EQ(cell("   A01", 90, "y9cmtd"), 50);
    // Back pay 225 under allowance 5, second column, from its US$ amount.
    EXPECT_DOUBLE_EQ(cell("   A02", 5, "y9aytd"), 30);
    EXPECT_DOUBLE_EQ(cell("   A02", 5, "y9amtd"), 0);
    // Overtime 8 with its hours; the loan repayment as deduction 98.
    EXPECT_DOUBLE_EQ(cell("   A03", 8, "y9amtd"), 50);
    EXPECT_DOUBLE_EQ(cell("   A02", 98, "y9dmtd"), 40);
    // Totals lines.
    EXPECT_DOUBLE_EQ(cell("zzzzzz", 410, "y9amtd"), 1100 + 2000 + 550);
    EXPECT_DOUBLE_EQ(cell("zzzzzz", 410, "y9dmtd"), 3650 - (10 + 103 + 50 + 200 + 40));
    expectTotalIsSum();
    // QVCOST work columns: the employees counted, the gross, the printed mark.
    QSqlQuery q = db.exec("select c1acnt, c1mtd, c1print, c1nettime from qvcost where c1comp = 'ABC' and c1cost = '   A03'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), "1");
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 550);
    EXPECT_EQ(q.value(2).toString().trimmed(), "Y");
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 160);
    EXPECT_EQ(db.scalar("select c1print from qvcost where c1comp = 'ABC' and c1cost = '   A05'").toString().trimmed(), "N");
    EXPECT_EQ(db.scalar("select c2costaccum from qvcompany where c2comp = 'ABC'").toString().trimmed(), "Y");
    EXPECT_EQ(db.scalar("select c2costmonth from qvcompany where c2comp = 'ABC'").toInt(), 3);
    // A second run gives the same rows.
    const QStringList first = rows("qvytdcost", false);
    ASSERT_TRUE(runCostAnalysis(db, current(), r, &error));
    EXPECT_EQ(rows("qvytdcost", false), first);
}

TEST_F(Fixture, AidsLevySplitsPayeIntoItsParts)
{
    CostOptions o = current();
    o.aids = true;
    CostResult r;
    ASSERT_TRUE(runCostAnalysis(db, o, r));
    EXPECT_DOUBLE_EQ(cell("   A01", 102, "y9dmtd"), 3);
    EXPECT_DOUBLE_EQ(cell("   A01", 101, "y9dmtd"), 100);
    EXPECT_DOUBLE_EQ(cell("   A01", 100, "y9dmtd"), 0);
    expectTotalIsSum();
}

// The levy the pay run stores beside each employee's PAYE (m3aids; the fixture's month-to-date rows
// are written by hand, as above) is the levy line, whole or spread over the split rows by the same
// shares as the PAYE, instead of 3/103 of each row's PAYE.
TEST_F(Fixture, AidsLevyLinesAreTheStoredLevyWholeOrSpread)
{
    x("update qvmtd set m3aids = 3.01 where m3comp = 'ABC' and m3number = '00001'");
    x("update qvmtd set m3aids = 5.80 where m3comp = 'ABC' and m3number = '00002'");
    x("update qvmtd set m3aids = 0 where m3comp = 'ABC' and m3number = '00003'");
    // By hand: split rows of the hand-made employee (the run-made split is in app_payruncostanalysis);
    // this case needs month-to-date rows without their levy, which no run leaves.
    x("insert into qvmcost (c10comp, c10number, c10cost, c10hours) values ('ABC', '00001', '   A01', 96)");
    // By hand: as above.
    x("insert into qvmcost (c10comp, c10number, c10cost, c10hours) values ('ABC', '00001', '   A04', 64)");
    struct Line {
        const char* cost;
        double levy, excl;
    };
    struct Case {
        bool split, without;   // `without`: 00002's row keeps no levy (written before the file kept it)
        std::vector<Line> lines;
    };
    for (const Case& k : {Case{false, false, {{"   A01", 3.01, 99.99}, {"   A02", 5.80, 194.20}, {"zzzzzz", 8.81, 294.19}}},
                          Case{true, false, {{"   A01", 1.81, 59.99}, {"   A04", 1.20, 40.00}, {"   A02", 5.80, 194.20}, {"zzzzzz", 8.81, 294.19}}},
                          // His PAYE of 200 split as 5.83; the total line is still the sum of its rows.
                          Case{false, true, {{"   A01", 3.01, 99.99}, {"   A02", 5.83, 194.17}, {"zzzzzz", 8.84, 294.16}}}}) {
        SCOPED_TRACE(k.split ? "split costs" : k.without ? "a row without its levy" : "whole");
        if (k.without)
            x("update qvmtd set m3aids = null where m3comp = 'ABC' and m3number = '00002'");
        CostOptions o = current();
        o.aids = true;
        o.splitCosts = k.split;
        CostResult r;
        QString error;
        ASSERT_TRUE(runCostAnalysis(db, o, r, &error)) << error.toStdString();
        for (const Line& l : k.lines) {
            EXPECT_NEAR(cell(QString::fromLatin1(l.cost), 102, "y9dmtd"), l.levy, 0.001) << l.cost;
            EXPECT_NEAR(cell(QString::fromLatin1(l.cost), 101, "y9dmtd"), l.excl, 0.001) << l.cost;
        }
        expectTotalIsSum();
    }
}

TEST_F(Fixture, UpdatedRunByCurrentOrActualCostCentre)
{
    struct Case {
        bool actual;
        double a01, a04;
    };
    for (const Case& c : {Case{false, 200, 0}, Case{true, 100, 100}}) {
        const QStringList before = stored();
        CostResult r;
        QString error;
        ASSERT_TRUE(runCostAnalysis(db, updated(c.actual), r, &error)) << error.toStdString();
        EXPECT_EQ(stored(), before);
        EXPECT_DOUBLE_EQ(cell("   A01", 5, "y9amtd"), c.a01) << c.actual;
        EXPECT_DOUBLE_EQ(cell("   A04", 5, "y9amtd"), c.a04) << c.actual;
        EXPECT_DOUBLE_EQ(cell("   A01", 0, "y9amtd"), c.a01 * 10) << c.actual;
        EXPECT_DOUBLE_EQ(cell("zzzzzz", 5, "y9amtd"), 200);
        EXPECT_DOUBLE_EQ(cell("zzzzzz", 100, "y9dmtd"), 2 * 128 + 2 * 200);
        EXPECT_DOUBLE_EQ(cell("   A02", 8, "y9amtd"), 30) << "228 under 8";
        EXPECT_DOUBLE_EQ(cell("   A02", 228, "y9amtd"), 0);
        // The loan deduction 152 and its loan line 512.
        EXPECT_DOUBLE_EQ(cell("   A02", 152, "y9dmtd"), 50);
        EXPECT_DOUBLE_EQ(cell("   A02", 512, "y9dmtd"), 50);
        expectTotalIsSum();
    }
}

TEST_F(Fixture, UpdatedPeriodsJournalBalancesPerActualCostCentre)
{
    CostOptions o = updated(true);
    o.journal = true;
    CostResult r;
    QString error;
    ASSERT_TRUE(runCostAnalysis(db, o, r, &error)) << error.toStdString();
    ASSERT_EQ(r.journal.size(), 3u);   // A01, A02 and A04 (00001 moved in period 2)
    long double net = 0;
    for (const JournalRow& j : r.journal) {
        EXPECT_NEAR(double(j.debits), double(j.credits), 0.001) << j.cost.toStdString();
        for (const JournalLine& l : j.lines)
            if (l.letter == QLatin1Char('P')) net += l.credit;
    }
    EXPECT_NEAR(double(net), 2 * 922 + 2 * 1790, 0.001);   // the stored nets of the range
    // The loan deduction 152 is journalled with its amount.
    EXPECT_NEAR(db.scalar("select j3dramt from qvjsage where j3comp = 'ABC' and j3acnt starting with '     11112'").toDouble(), -(2 * 50 + 2 * 25), 0.001);   // pension and loan
}

TEST_F(Fixture, JournalBalancesPerRowMapsAccountsAndWritesThePastelFile)
{
    // The account of allowance 5, a code table row as the accounts screen keeps it.
    x("insert into qvacnt (a2comp, a2cost, a2ad, a2code, a2acnt, a2desc) values ('ABC', 'One Ac', 'A', 5, '      4000', 'Housing \"Staff\"')");
    // By hand: an earlier journal's line of an account no journal of this program writes.
    x("insert into qvjsage (j3comp, j3acnt, j3desc, j3dramt) values ('ABC', 'STALE', 'Stale line', 9)");
    const QStringList other = otherCompany();
    CostOptions o = current();
    o.journal = true;
    CostResult r;
    QString error;
    ASSERT_TRUE(runCostAnalysis(db, o, r, &error)) << error.toStdString();
    EXPECT_EQ(otherCompany(), other);
    // Per row debits = credits; P is the stored net.
    ASSERT_EQ(r.journal.size(), 3u);
    for (const JournalRow& j : r.journal) EXPECT_NEAR(double(j.debits), double(j.credits), 0.001) << j.cost.toStdString();
    std::map<QString, std::pair<double, double>> lines;
    QSqlQuery q = db.exec("select j3acnt, j3dramt, j3cramt from qvjsage where j3comp = 'ABC'");
    double sum = 0;
    while (q.next()) {
        lines[q.value(0).toString().leftJustified(20).left(20)] = {q.value(1).toDouble(), q.value(2).toDouble()};
        sum += q.value(1).toDouble();
    }
    EXPECT_FALSE(lines.count(QStringLiteral("STALE").leftJustified(20)));
    const QString mapped = QStringLiteral("    12-4000").leftJustified(20);
    ASSERT_TRUE(lines.count(mapped));
    EXPECT_DOUBLE_EQ(lines[mapped].first, 100);
    // Gross without the mapped allowance; net pay the stored nets; PAYE.
    EXPECT_DOUBLE_EQ(lines[QStringLiteral("     11110").leftJustified(20)].first, 1000 + 2000 + 550);
    EXPECT_DOUBLE_EQ(lines[QStringLiteral("     11120").leftJustified(20)].first, -(937 + 1760 + 550));
    EXPECT_DOUBLE_EQ(lines[QStringLiteral("     11115").leftJustified(20)].first, -303);
    EXPECT_NEAR(sum, 0, 0.001);   // signed amounts: debits less credits
    EXPECT_EQ(db.scalar("select count(*) from qvacno where a4comp = 'ABC'").toInt(), 7);
    // The Pastel file, byte for byte (8 fields, m/d/yyyy, the quote doubled).
    qvtest::TempRoot root;
    const QString path = root.file("ABC Pastel.csv");
    ASSERT_TRUE(writePastelFile(db, "ABC", "05/03/2025", false, path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QByteArray expected = ""
                                "\"3/5/2025\",\"5\",\"3\",\"2025\",\"     11110          \",\"Gross Pay\",\"3550\",\"0\"\r\n"
                                "\"3/5/2025\",\"5\",\"3\",\"2025\",\"     11112          \",\"Sundry Deductions\",\"-100\",\"0\"\r\n"
                                "\"3/5/2025\",\"5\",\"3\",\"2025\",\"     11113          \",\"Company Expense(Dr)\",\"50\",\"0\"\r\n"
                                "\"3/5/2025\",\"5\",\"3\",\"2025\",\"     11114          \",\"Company Clearing(Cr)\",\"-50\",\"0\"\r\n"
                                "\"3/5/2025\",\"5\",\"3\",\"2025\",\"     11115          \",\"PAYE\",\"-303\",\"0\"\r\n"
                                "\"3/5/2025\",\"5\",\"3\",\"2025\",\"     11120          \",\"Net Pay\",\"-3247\",\"0\"\r\n"
                                "\"3/5/2025\",\"5\",\"3\",\"2025\",\"    12-4000         \",\"Housing \"\"Staff\"\"\",\"100\",\"0\"\r\n";
    EXPECT_EQ(bytes, expected);
    // With the converted amounts: nine fields and the total line.
    const QByteArray nine = pastelCsv(db, "ABC", "05/03/2025", true);
    EXPECT_TRUE(nine.endsWith("\"05/03/2025\",\"5\",\"3\",\"2025\",\"Company\",\"Total\",\"0\",\"0\",\"0\"\r\n")) << nine.toStdString();
}

TEST_F(Fixture, TwoCurrencyPeriodKeepsTheUsSideOutOfTheLocalJournal)
{
    // A company paying in both currencies: US$ PAYE (111) on the second column, the local net pay
    // (M3NET) as the journal's net; M3RTGSNET, the net of a percentage split, is set apart from it
    // here so that a journal reading it in this mode would not balance.
    x("update qvmtd set m3nstpaye = 7, m3rtgsnet = 0.5 where m3comp = 'ABC'");
    // 00003's overtime is paid in US$: his local net is his salary.
    x("update qvmtd set m3net = 500 where m3comp = 'ABC' and m3number = '00003'");
    x("update qvallow set a1nstflag = 'Y' where a1comp = 'ABC' and a1allow = 8");
    CostOptions o = current();
    o.currencyMode = "E";
    o.mixedCurrency = true;
    o.journal = true;
    CostResult r;
    QString error;
    ASSERT_TRUE(runCostAnalysis(db, o, r, &error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(cell("zzzzzz", 111, "y9dytd"), 21);
    EXPECT_DOUBLE_EQ(cell("zzzzzz", 111, "y9dmtd"), 0);
    // Overtime flagged US$ goes to the second column; the local journal no longer holds it.
    EXPECT_DOUBLE_EQ(cell("   A03", 8, "y9aytd"), 50);
    for (const JournalRow& j : r.journal) {
        for (const JournalLine& l : j.lines) EXPECT_NE(l.code, 111);
        EXPECT_NEAR(double(j.debits), double(j.credits), 0.001) << j.cost.toStdString();
    }
}

TEST_F(Fixture, LeaveValuesAndTheBonusProvisionAreCompanyCosts)
{
    x("update qvmtd set m3lallowval = 12.5, m3lvepay = 40 where m3comp = 'ABC' and m3number = '00001'");
    struct Case {
        const char* frequency;
        double provision;   // of 00001's salary of 1,000
    };
    for (const Case& c : {Case{"M", 83.33}, Case{"W", 19.23}}) {
        CostOptions o = current();
        o.bonusProvision = true;
        o.payFrequency = c.frequency;
        CostResult r;
        ASSERT_TRUE(runCostAnalysis(db, o, r));
        EXPECT_DOUBLE_EQ(cell("   A01", 96, "y9cmtd"), 12.5);
        EXPECT_DOUBLE_EQ(cell("   A01", 107, "y9cmtd"), -40);
        EXPECT_DOUBLE_EQ(cell("   A01", 105, "y9cmtd"), c.provision) << c.frequency;
        expectTotalIsSum();
    }
}

TEST_F(Fixture, ALoanRepaymentIsNeverMoreThanWhatIsStillOwed)
{
    // 00002's loan of 400 has 375 repaid already: this period's repayment is the 25 still owed.
    // By hand: a repayment of the loan of another program's loan code (see the fixture).
    x("insert into qvlntran (l5comp, l5number, l5loanno, l5date, l5type, l5taxyear, l5period, l5amt) "
      "values ('ABC', '00002', '0000001', '2025/02/28', 'P', 2025, 2, 375)");
    x("update qvmtd set m3net = m3net + 15 where m3comp = 'ABC' and m3number = '00002'");
    const QStringList loans = rows("qvloan");
    CostOptions o = current();
    o.journal = true;
    CostResult r;
    QString error;
    ASSERT_TRUE(runCostAnalysis(db, o, r, &error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(cell("   A02", 98, "y9dmtd"), 25);
    EXPECT_EQ(rows("qvloan"), loans);
}

TEST_F(Fixture, AnUnknownCostCentreIsBookedOnRowOneAfterItsMessage)
{
    // By hand: an employee in a cost centre no longer on file, which the employee and cost centre
    // screens do not leave (another program's files).
    x("insert into qvmaster (m1comp, m1number, m1cost, m1ppt) values ('ABC', '00004', '   Z99', '001')");
    // By hand: his month-to-date row, beside that master.
    x("insert into qvmtd (m3comp, m3number, m3netsal, m3gross, m3net) values ('ABC', '00004', 300, 300, 300)");
    for (bool split : {false, true}) {
        CostOptions o = current();
        o.splitCosts = split;
        CostResult r;
        ASSERT_TRUE(runCostAnalysis(db, o, r));
        ASSERT_EQ(r.messages.size(), 1) << split;
        EXPECT_TRUE(r.messages.front().contains("Z99") || r.messages.front().contains("00004")) << r.messages.front().toStdString();
        EXPECT_TRUE(r.messages.front().endsWith("Assuming Cost Centre A01")) << r.messages.front().toStdString();
        EXPECT_DOUBLE_EQ(cell("   A01", 0, "y9amtd"), 1300) << split;
        expectTotalIsSum();
    }
}

TEST_F(Fixture, AnalysisCodesAreMadeOnceAndTheAidsCodesRewrittenForZimbabwe)
{
    // Code table rows as the codes screens keep them, one of the second company (two companies in one file).
    x("insert into qvallow (a1comp, a1allow, a1desc) values ('ABC', 198, 'My Benefits')");
    // As above.
    x("insert into qvdedn (d1comp, d1dedn, d1desc) values ('XYZ', 101, 'Own 101')");
    ensureAnalysisCodes(db, "ABC", "Zim");
    ensureAnalysisCodes(db, "XYZ", "Bot");
    auto text = [&](const char* sql) { return db.scalar(sql).toString().trimmed(); };
    EXPECT_EQ(text("select a1desc from qvallow where a1comp = 'ABC' and a1allow = 198"), "My Benefits");
    EXPECT_EQ(text("select a1desc from qvallow where a1comp = 'ABC' and a1allow = 201"), "Gross Pay + Benefits");
    EXPECT_EQ(text("select d1desc from qvdedn where d1comp = 'ABC' and d1dedn = 101"), "PAYE Excl Aids");
    EXPECT_EQ(text("select d1desc from qvdedn where d1comp = 'ABC' and d1dedn = 102"), "Aids Levy");
    EXPECT_EQ(text("select d6desc from qvdcomp where d6comp = 'ABC' and d6code = 201"), "Total Company Cost");
    EXPECT_EQ(text("select d1desc from qvdedn where d1comp = 'XYZ' and d1dedn = 101"), "Own 101");
    EXPECT_EQ(db.scalar("select count(*) from qvdedn where d1comp = 'XYZ' and d1dedn = 102").toInt(), 0);
}

TEST_F(Fixture, ACostCentreStoredWithoutItsLeadingBlanksIsReadRightJustified)
{
    x("update qvmaster set m1cost = 'A03' where m1comp = 'ABC' and m1number = '00003'");
    const QStringList before = stored();
    CostResult r;
    ASSERT_TRUE(runCostAnalysis(db, current(), r));
    EXPECT_TRUE(r.messages.isEmpty()) << r.messages.join('\n').toStdString();
    EXPECT_DOUBLE_EQ(cell("   A03", 8, "y9amtd"), 50);
    EXPECT_EQ(stored(), before);   // the employee record is left as it is
}

TEST(PastelAmount, MaskOfTwoOptionalDecimals)
{
    EXPECT_EQ(pastelAmount(1234.5), "1234.5");
    EXPECT_EQ(pastelAmount(-50), "-50");
    EXPECT_EQ(pastelAmount(0.07), "0.07");
    EXPECT_EQ(pastelAmount(0), "0");
    EXPECT_EQ(pastelAmount(12.345), "12.35");
}

} // namespace

TEST_F(Fixture, TheCompanysFundAndUnionNamesDescribeTheirCodes)
{
    x("update qvmtd set m3union = 5, m3net = m3net - 5 where m3comp = 'ABC' and m3number = '00002'");
    for (bool named : {false, true}) {
        if (named)
            // The fund names as the Company Parameters screen saves them.
            x("update or insert into qvparam (p7comp, p7unionname, p7penname) values ('ABC', 'Workers Union', 'Staff Pension') matching (p7comp)");
        CostResult r;
        ASSERT_TRUE(runCostAnalysis(db, current(), r));
        auto desc = [&](const char* cost, int code, const char* field) {
            return db.scalar(QStringLiteral("select %1 from qvytdcost where y9comp = 'ABC' and y9cost = ? and y9code = ?").arg(field), {cost, code})
                .toString()
                .trimmed();
        };
        EXPECT_EQ(desc("   A01", 90, "c9ddesc"), named ? "Staff Pension" : "") << named;
        EXPECT_EQ(desc("   A01", 90, "c9cdesc"), named ? "Staff Pension" : "") << named;
        EXPECT_EQ(desc("   A02", 94, "c9ddesc"), named ? "Workers Union" : "") << named;
        EXPECT_EQ(desc("zzzzzz", 94, "c9ddesc"), named ? "Workers Union" : "") << named;
    }
}

TEST_F(Fixture, PaidInUsOnlyTheLocalFundCodesAreTheirUsOnes)
{
    x("update qvmtd set m3union = 5, m3nssae = 7, m3net = m3net - 12 where m3comp = 'ABC' and m3number = '00002'");
    for (bool usdOnly : {false, true}) {
        CostOptions o = current();
        o.currencyMode = "A";
        o.usdOnlyCodes = usdOnly;
        o.journal = true;
        CostResult r;
        QString error;
        ASSERT_TRUE(runCostAnalysis(db, o, r, &error)) << error.toStdString();
        // Deductions 90 -> 84, 91 -> 81, 94 -> 115; the company's pension contribution keeps its code.
        EXPECT_DOUBLE_EQ(cell("   A01", 90, "y9dmtd"), usdOnly ? 0 : 50);
        EXPECT_DOUBLE_EQ(cell("   A01", 84, "y9dmtd"), usdOnly ? 50 : 0);
        EXPECT_DOUBLE_EQ(cell("   A01", 90, "y9cmtd"), 50);
        EXPECT_DOUBLE_EQ(cell("   A02", 81, "y9dmtd"), usdOnly ? 7 : 0);
        EXPECT_DOUBLE_EQ(cell("   A02", 115, "y9dmtd"), usdOnly ? 5 : 0);
        EXPECT_DOUBLE_EQ(cell("zzzzzz", 94, "y9dmtd"), usdOnly ? 0 : 5);
        expectTotalIsSum();
    }
}

TEST_F(Fixture, WcifOf2024MissingFromTheHistoryIsWorkedOutWithItsDifferenceLines)
{
    for (const char* t : {"update qvtran set t1year = 2024", "update qvytdallow set y1year = 2024", "update qvytddedn set y2year = 2024"}) x(t);
    // A council, a code table row as the Industry Councils screen keeps it.
    x("insert into qvnec (n2nec, n2name, n2wcif) values ('ENG', 'Engineering', 1.5)");
    x("update qvmaster set m1nec = 'ENG'");
    // Housing is a regular allowance (smaller than the salary: not counted); deduction 30 is short time.
    x("update qvallow set a1reg = 'Y' where a1allow = 5");
    // A short-time code, a code table row as the deduction codes screen keeps it.
    x("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag, d1type) values ('ABC', 30, 'Short Time', 'N', 'S')");
    // By hand: a short-time line of the hand-made 2024 history (another program's year).
    x("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2cost, y2ppt) values ('ABC', '00002', 2024, 1, 9, 30, 100, '   A02', '002')");
    CostOptions o = updated(false);
    o.year = 2024;
    const QStringList before = stored();
    CostResult r;
    QString error;
    ASSERT_TRUE(runCostAnalysis(db, o, r, &error)) << error.toStdString();
    // Each history row keeps its base and levy as worked out; nothing else is changed.
    QStringList kept;
    QSqlQuery w = db.exec(QStringLiteral("select t1number, t1period, t1wcifamt, t1wcif, t1usdwcifamt, t1usdwcif from qvtran "
                                         "where t1comp = 'ABC' and t1year = 2024 order by t1number, t1period"));
    while (w.next())
        kept << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(w.value(0).toString().trimmed())
                    .arg(w.value(1).toInt())
                    .arg(w.value(2).toDouble(), 0, 'f', 2)
                    .arg(w.value(3).toDouble(), 0, 'f', 2)
                    .arg(w.value(4).toDouble(), 0, 'f', 2)
                    .arg(w.value(5).toDouble(), 0, 'f', 2);
    EXPECT_EQ(kept.join('\n').toStdString(),
              "00001 1 1000.00 15.00 0.00 0.00\n00001 2 1000.00 15.00 0.00 0.00\n00002 1 1900.00 28.50 0.00 0.00\n00002 2 2000.00 30.00 0.00 0.00");
    // Run again, the history's WCIF is read back as it was written: the same levies, nothing
    // worked out again, no difference lines.
    ASSERT_TRUE(runCostAnalysis(db, o, r, &error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(cell("   A01", 110, "y9cmtd"), 30);
    EXPECT_DOUBLE_EQ(cell("   A02", 110, "y9cmtd"), 58.5);
    EXPECT_EQ(db.scalar("select count(*) from qvytdcost where y9comp = 'ABC' and y9code between 422 and 425").toInt(), 0);
    x("update qvtran set t1wcifamt = null, t1usdwcifamt = null, t1wcif = null, t1usdwcif = null");
    EXPECT_EQ(stored(), before);
    ASSERT_TRUE(runCostAnalysis(db, o, r, &error)) << error.toStdString();
    // 00001: 1,000 a period at 1.5% = 15.00 twice; 00002: 1,900 then 2,000 = 28.50 + 30.00.
    EXPECT_DOUBLE_EQ(cell("   A01", 110, "y9cmtd"), 30);
    EXPECT_DOUBLE_EQ(cell("   A02", 110, "y9cmtd"), 58.5);
    EXPECT_DOUBLE_EQ(cell("   A01", 422, "y9cmtd"), 0);
    EXPECT_DOUBLE_EQ(cell("   A01", 424, "y9cmtd"), 30);
    EXPECT_DOUBLE_EQ(cell("zzzzzz", 424, "y9cmtd"), 88.5);
    EXPECT_EQ(db.scalar("select c9cdesc from qvytdcost where y9comp = 'ABC' and y9cost = '   A02' and y9code = 424").toString().trimmed(), "Extra WCIF");
    expectTotalIsSum();
    // The history holds a WCIF: nothing is worked out, no difference lines.
    x("update qvtran set t1wcifamt = 0, t1usdwcifamt = 0, t1wcif = 0, t1usdwcif = 0");
    x("update qvtran set t1wcifamt = 1000, t1wcif = 15 where t1comp = 'ABC' and t1number = '00001'");
    ASSERT_TRUE(runCostAnalysis(db, o, r, &error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(cell("   A01", 110, "y9cmtd"), 30);
    EXPECT_DOUBLE_EQ(cell("   A02", 110, "y9cmtd"), 0);
    EXPECT_EQ(db.scalar("select count(*) from qvytdcost where y9comp = 'ABC' and y9code between 422 and 425").toInt(), 0);
    // Another tax year: nothing is worked out either.
    x("update qvtran set t1wcifamt = 0, t1wcif = 0");
    for (const char* t : {"update qvtran set t1year = 2025", "update qvytdallow set y1year = 2025", "update qvytddedn set y2year = 2025"}) x(t);
    ASSERT_TRUE(runCostAnalysis(db, updated(false), r, &error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(cell("zzzzzz", 110, "y9cmtd"), 0);
}

TEST_F(Fixture, WithOneCouncilTheLeviesAreWorkedOutPerRow)
{
    // Councils, code table rows as the Industry Councils screen keeps them.
    x("insert into qvnec (n2nec, n2name, n2wcif) values ('ENG', 'Engineering', 1.5)");
    // As above.
    x("insert into qvnec (n2nec, n2name, n2wcif) values ('COM', 'Commerce', 2)");
    // The levies the pay run kept, which a run with one council works out afresh.
    x("update qvmtd set m3nec = 'ENG', m3mandev = 999, m3stds = 99 where m3comp = 'ABC'");
    CostOptions o = current();
    o.mandev = o.stds = true;
    o.crossRate = 2;
    CostResult r;
    QString error;
    ASSERT_TRUE(runCostAnalysis(db, o, r, &error)) << error.toStdString();
    // A01: salary 1,000 + housing 100 + the pension contribution 50 -> 11.50; Standards (1,100) 5.50.
    EXPECT_DOUBLE_EQ(cell("   A01", 108, "y9cmtd"), 11.5);
    EXPECT_DOUBLE_EQ(cell("   A01", 109, "y9cmtd"), 5.5);
    // A02: 2,000 and US$ back pay 30: US$ Mandev 0.30; Standards (2,000 + 30 at 2) / 200 = 10.30.
    EXPECT_DOUBLE_EQ(cell("   A02", 108, "y9cmtd"), 20);
    EXPECT_DOUBLE_EQ(cell("   A02", 122, "y9cytd"), 0.3);
    EXPECT_DOUBLE_EQ(cell("   A02", 109, "y9cmtd"), 10.3);
    // A03: 500 + overtime 50.
    EXPECT_DOUBLE_EQ(cell("   A03", 108, "y9cmtd"), 5.5);
    EXPECT_DOUBLE_EQ(cell("zzzzzz", 108, "y9cmtd"), 37);
    expectTotalIsSum();
    // The US$ side of the Standards levy kept apart (two currencies): 123 of 30 / 200.
    o.stdsUsdApart = true;
    o.currencyMode = "E";
    o.mixedCurrency = true;
    ASSERT_TRUE(runCostAnalysis(db, o, r, &error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(cell("   A02", 109, "y9cmtd"), 10);
    EXPECT_DOUBLE_EQ(cell("   A02", 123, "y9cytd"), 0.15);
    // Two councils in use: the levies as the pay run kept them.
    x("update qvmtd set m3nec = 'COM' where m3comp = 'ABC' and m3number = '00002'");
    ASSERT_TRUE(runCostAnalysis(db, current(), r, &error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(cell("   A01", 108, "y9cmtd"), 999);
    EXPECT_DOUBLE_EQ(cell("   A01", 109, "y9cmtd"), 99);
}

TEST_F(Fixture, ReportOneOfTheCurrentMonthReadsTheEmployeesOwnRecords)
{
    x("update qvmaster set m1salary = 1200, m1lrate = 50 where m1comp = 'ABC' and m1number = '00001'");
    x("update qvmaster set m1salary = 2000, m1lrate = 50 where m1comp = 'ABC' and m1number = '00002'");
    // 00003 is absent this month: report 1 leaves him out.
    x("update qvmaster set m1salary = 500, m1absent = 'Y' where m1comp = 'ABC' and m1number = '00003'");
    // By hand: money records of the hand-made employees with a stored leave value and leave due,
    // which a take-on employee's record holds none of.
    x("insert into qvmoney (m2comp, m2number, m2roundall, m2roundbf, m2lveval, m2lvedue) values ('ABC', '00001', 0.4, 0.25, 350, 7)");
    // No stored value: his leave due at his leave rate. By hand: as above.
    x("insert into qvmoney (m2comp, m2number, m2roundall, m2lveval, m2lvedue) values ('ABC', '00002', 0, 0, 3)");
    // By hand: as above.
    x("insert into qvmoney (m2comp, m2number, m2lveval) values ('ABC', '00003', 90)");
    // By hand: two companies in one file.
    x("insert into qvmoney (m2comp, m2number, m2lveval) values ('XYZ', '00001', 1000)");
    auto curr = [&](const char* cost) {
        return db.scalar("select c1curr from qvcost where c1comp = 'ABC' and c1cost = ?", {cost}).toDouble();
    };
    struct Case {
        int reportno;
        double salary, roundall, roundbf, a01Leave, a02Leave, a03Salary;
    };
    for (const Case& c : {Case{1, 1200, 0.4, 0.25, 350, 150, 0}, Case{2, 1000, 0, 0, 0, 0, 500}}) {
        CostOptions o = current();
        o.reportno = c.reportno;
        CostResult r;
        QString error;
        ASSERT_TRUE(runCostAnalysis(db, o, r, &error)) << error.toStdString();
        EXPECT_DOUBLE_EQ(cell("   A01", 0, "y9amtd"), c.salary) << c.reportno;
        EXPECT_DOUBLE_EQ(cell("   A01", 99, "y9amtd"), c.roundall) << c.reportno;
        EXPECT_DOUBLE_EQ(cell("   A01", 99, "y9dmtd"), c.roundbf) << c.reportno;
        EXPECT_DOUBLE_EQ(cell("   A03", 0, "y9amtd"), c.a03Salary) << c.reportno;
        EXPECT_DOUBLE_EQ(curr("   A01"), c.a01Leave) << c.reportno;
        EXPECT_DOUBLE_EQ(curr("   A02"), c.a02Leave) << c.reportno;
        EXPECT_DOUBLE_EQ(curr("   A03"), 0) << c.reportno;
        EXPECT_DOUBLE_EQ(curr("zzzzzz"), c.a01Leave + c.a02Leave) << c.reportno;
        expectTotalIsSum();
    }
}

TEST_F(Fixture, ModeETakesTheLocalAmountOfLeaveAndCommissionTypesWhenSplit)
{
    x("update qvallow set a1type = 'L' where a1comp = 'ABC' and a1allow = 5");
    x("update qvearn set e2rtgsamt = 80 where e2comp = 'ABC' and e2allow = 5");
    for (bool split : {false, true}) {
        CostOptions o = current();
        o.currencyMode = "E";
        o.mixedCurrency = true;
        o.localForTypesCL = split;
        CostResult r;
        QString error;
        ASSERT_TRUE(runCostAnalysis(db, o, r, &error)) << error.toStdString();
        EXPECT_DOUBLE_EQ(cell("   A01", 5, "y9amtd"), split ? 80 : 100) << split;
        EXPECT_DOUBLE_EQ(cell("   A01", 5, "y9aytd"), 0) << split;
    }
}
