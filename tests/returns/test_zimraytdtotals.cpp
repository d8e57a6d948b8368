// The Complete YTD Totals run: buckets by period letter (A, N, E) and the period counts; still on
// hand rows, a period of both currencies with benefits, non-taxable allowances, medical-aid
// dependants and medical expenses, the tax credits by semester of 2024, the 2024 periods of both
// currencies paid in ZWL, the layout of both kinds, the ITF16 records byte for byte and duplicate
// TINs. The runs over a history the pay run made are in the app tests (app_payrunytdtotals).
#include "returns/zimra/zimraytdtotals.h"

#include "returns/zimra/zimraitf16.h"
#include "returns/zimra/zimratins.h"
#include "reports/ytdtotalslayout.h"

#include "support/company.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using namespace qv::zimra;

struct YtdTotalsFixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }

    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }
    // A period of the year; in 2024 one paid in ZiG unless `zig` says "N" (still ZWL).
    void period(const QString& comp, int year, int p, const QString& letter, double rate, const char* zig = "Y")
    {
        exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7zigused) values (?, '999', ?, ?, ?, ?)",
             {comp, year, p, letter, zig});
        exec("insert into qvcodates (c3comp, c3year, c3period, c3crossrate, c3currency) values (?, ?, ?, ?, ?)",
             {comp, year, p, rate, rate == 1.0 ? QString() : QStringLiteral("E")});
    }
    void employee(const QString& comp, const QString& number, const QString& ppt, const QString& surname,
                  const QString& first)
    {
        // The surname where the employee routines keep it (M1NAME).
        exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1zperiods, m1uperiods) "
             "values (?, ?, ?, ?, ?, 7, 7)",
             {comp, number, ppt, surname, first});
        exec("insert into qvpmaster (p5comp, p5ppt, p5number, p5fmedaid) values (?, ?, ?, 'N')", {comp, ppt, number});
    }
    void allow(const QString& comp, const QString& number, int year, int p, int seq, int code, double amt,
               const QString& sem = QStringLiteral("1"))
    {
        exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1sem) "
             "values (?, ?, ?, ?, ?, ?, ?, ?)",
             {comp, number, year, p, seq, code, amt, sem.isEmpty() ? QVariant() : QVariant(sem)});
    }
    void dedn(const QString& comp, const QString& number, int year, int p, int seq, int code, double amt,
              double meddep = 0)
    {
        exec("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt, y2meddep, y2sem) "
             "values (?, ?, ?, ?, ?, ?, ?, ?, '1')",
             {comp, number, year, p, seq, code, amt, meddep});
    }
    void control(const QString& comp, int year, int p, int seq, int acode, const QString& amoney, int dcode,
                 const QString& dmoney)
    {
        exec("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6amoney, c6dcode, c6dmoney) "
             "values (?, '999', ?, ?, ?, ?, ?, ?, ?)",
             {comp, year, p, seq, acode, amoney, dcode, dmoney});
    }
    void codes(const QString& comp)
    {
        exec("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Head Office')", {comp});
        exec("insert into qvallow (a1comp, a1allow, a1desc, a1type) values (?, 5, 'Housing', 'A')", {comp});
        exec("insert into qvallow (a1comp, a1allow, a1desc, a1type) values (?, 30, 'Car Benefit', 'B')", {comp});
        exec("insert into qvallow (a1comp, a1allow, a1desc, a1type) values (?, 40, 'Meals', 'N')", {comp});
        exec("insert into qvallow (a1comp, a1allow, a1desc, a1type) values (?, 250, 'US$ Allowance', 'A')", {comp});
        exec("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type) values (?, 100, 'PAYE', 'PAYE', 'P')", {comp});
        exec("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type) values (?, 93, 'Medical Aid', 'Med Aid', 'M')",
             {comp});
    }
    // A US$-only company: periods 1 and 2 "A".
    void singleCurrency(const QString& comp)
    {
        codes(comp);
        period(comp, 2024, 1, "A", 1);
        period(comp, 2024, 2, "A", 1);
        employee(comp, "00001", "001", QString::fromUtf8("O\u2019Neil"), "Mary, Ann");
        allow(comp, "00001", 2024, 1, 1, 0, 1200.00);
        allow(comp, "00001", 2024, 2, 1, 5, 1234.50, QString());  // blank semester
        dedn(comp, "00001", 2024, 1, 2, 100, 100.25);
    }
    // A company of both currencies: period 1 "N", period 2 "A", period 3 "E" at 10.
    void mixedCurrency(const QString& comp)
    {
        codes(comp);
        period(comp, 2024, 1, "N", 1);
        period(comp, 2024, 2, "A", 1);
        period(comp, 2024, 3, "E", 10);
        control(comp, 2024, 3, 1, 0, "N", 100, "N");
        control(comp, 2024, 3, 2, 250, "Y", 93, "N");
        control(comp, 2024, 3, 3, 40, "N", 0, "");
        employee(comp, "00001", "001", "Moyo", "Tendai");
        allow(comp, "00001", 2024, 1, 1, 0, 1000);
        dedn(comp, "00001", 2024, 1, 2, 100, 100);
        allow(comp, "00001", 2024, 2, 1, 0, 200);
        allow(comp, "00001", 2024, 2, 2, 30, 50);
        dedn(comp, "00001", 2024, 2, 3, 100, 20);
        allow(comp, "00001", 2024, 3, 1, 0, 1000);
        allow(comp, "00001", 2024, 3, 2, 250, 60);
        allow(comp, "00001", 2024, 3, 3, 40, 30);
        dedn(comp, "00001", 2024, 3, 4, 100, 50);
        dedn(comp, "00001", 2024, 3, 5, 93, 40, 10);
        exec("insert into qvmedexp (m5comp, m5number, m5year, m5period, m5date, m5refer, m5amt) "
             "values (?, '00001', 2024, 3, '15/03/2024', 'R1', 20)",
             {comp});
    }
    YtdTotalsOptions options(const QString& comp, int from, int to, const QString& mode)
    {
        YtdTotalsOptions o;
        o.comp = comp;
        o.year = 2024;
        o.fromPeriod = from;
        o.toPeriod = to;
        o.companyMode = mode;
        o.spreadsheet = true;
        o.csvPath = root.file(comp + " YTD Totals.csv");
        return o;
    }
    QByteArray file(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    int count(const QString& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds).toInt(); }
};

// Reads one QVYTDTOTALS line as "code:b1/b2/b3/b4|code:b1/b2/b3/b4".
QString line(qv::Database& db, const QString& comp, const QString& number, int seq)
{
    QSqlQuery q = db.exec("select y10a1code, y10a1amt, y10amt2, y10amt3, y10amt4, y10d1code, y10d1amt, y10amt5, y10amt6, "
                          "y10amt7 from qvytdtotals where y10comp = ? and y10number = ? and y10seq = ?",
                          {comp, number, seq});
    if (!q.next())
        return "none";
    auto side = [&](int at) {
        if (q.value(at).isNull())
            return QString("-");
        QStringList b;
        for (int i = 1; i <= 4; ++i)
            b << QString::number(q.value(at + i).toDouble(), 'f', 2);
        return q.value(at).toString() + ":" + b.join('/');
    };
    return side(0) + "|" + side(5);
}

TEST(ZimraYtdTotals, BucketRules)
{
    struct Case {
        const char *view, *letter, *flag, *type;
        int code;
        bool allowance, empUsd, periodUsd;
        const char *q91, *q93;
        double amount, rate;
        Buckets expected;
    } cases[] = {
        {"A", "A", "Y", "A", 5, true, true, true, "N", "N", 50, 1, {50, 0, 0, 0}},         // one currency: bucket 1
        {"B", "N", "N", "A", 5, true, false, false, "N", "N", 80, 1, {80, 0, 0, 0}},       // ZWG-only period
        {"B", "A", "N", "A", 5, true, false, false, "Y", "N", 70, 1, {70, 0, 0, 0}},       // US$ period, q1flag91 "Y"
        {"B", "A", "N", "A", 5, true, false, false, "N", "N", 70, 1, {0, 0, 0, 70}},       // US$ period: bucket 4
        {"B", "E", "N", "A", 0, true, true, true, "N", "N", 1000, 10, {0, 1000, 100, 0}},  // salary converted
        {"B", "E", "N", "A", 5, true, false, false, "N", "Y", 500, 4, {0, 500, 125, 0}},   // local-only rule
        {"B", "E", "N", "A", 5, true, false, false, "N", "N", 500, 4, {0, 500, 500, 0}},   // not divided
        {"B", "E", "Y", "A", 5, true, true, true, "N", "N", 60, 10, {0, 0, 0, 60}},        // US$ line
        {"B", "E", "N", "A", 221, true, true, true, "N", "N", 60, 10, {0, 0, 0, 60}},      // above the US$ boundary
        {"B", "C", "J", "A", 5, true, true, true, "N", "N", 60, 10, {0, 0, 0, 60}},        // "J" in a "C" period
        {"B", "E", "N", "A", 100, true, false, false, "N", "N", 60, 10, {0, 0, 0, 60}},    // code 100
        {"B", "E", "N", "", 100, false, false, true, "N", "N", 50, 10, {0, 50, 5, 0}},     // deduction, US$ period
        {"B", "E", "N", "", 100, false, false, false, "N", "N", 50, 10, {0, 50, 50, 0}},   // deduction, local period
        {"B", "E", "Y", "", 111, false, true, true, "N", "N", 30, 10, {0, 0, 0, 30}},      // US$ deduction
    };
    for (const auto& c : cases) {
        BucketInput in;
        in.viewMode = c.view;
        in.letter = c.letter;
        in.flag = c.flag;
        in.type = c.type;
        in.code = c.code;
        in.allowance = c.allowance;
        in.employeeUsd = c.empUsd;
        in.employeePeriodUsd = c.periodUsd;
        in.q1flag91 = c.q91;
        in.q1flag93 = c.q93;
        in.amount = c.amount;
        in.rate = c.rate;
        const Buckets b = bucketsOf(in);
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(double(b[size_t(i)]), double(c.expected[size_t(i)]))
                << c.view << " " << c.letter << " " << c.flag << " code " << c.code << " bucket " << i + 1;
    }
}

TEST(ZimraYtdTotals, PeriodCounts)
{
    struct Case {
        const char* mode;
        int zwg, usd;
        bool monthly;
        int zwgOnly, mixed;
    } cases[] = {
        {"N", 5, 3, true, 5, 0},  {"A", 5, 3, true, 0, 3},  {"E", 5, 3, true, 5, 3},
        {"E", 26, 26, false, 6, 6}, {"E", 0, 0, false, 0, 0}, {"E", 13, 39, false, 3, 9},
    };
    for (const auto& c : cases) {
        const PeriodCounts p = periodCounts(c.mode, c.zwg, c.usd, c.monthly);
        EXPECT_EQ(p.zwgOnly, c.zwgOnly) << c.mode << c.zwg << "/" << c.usd;
        EXPECT_EQ(p.mixed, c.mixed) << c.mode << c.zwg << "/" << c.usd;
    }
}

TEST(ZimraYtdTotals, MixedCurrencyBucketsLinesAndTotals)
{
    YtdTotalsFixture f;
    f.mixedCurrency("A01");
    f.mixedCurrency("B02");
    const YtdTotalsResult r = runYtdTotals(f.db(), f.options("A01", 1, 3, "E"));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.viewMode, "B");

    // Allowances 0, 30, 250, 419 (meals are non-taxable); deductions 93 (less the dependants),
    // 100, 418 (the dependants).
    EXPECT_EQ(line(f.db(), "A01", "00001", 1), "0:1000.00/1000.00/100.00/200.00|93:0.00/30.00/3.00/0.00");
    EXPECT_EQ(line(f.db(), "A01", "00001", 2), "30:0.00/0.00/0.00/50.00|100:100.00/50.00/5.00/20.00");
    EXPECT_EQ(line(f.db(), "A01", "00001", 3), "250:0.00/0.00/0.00/60.00|418:0.00/10.00/1.00/0.00");
    EXPECT_EQ(line(f.db(), "A01", "00001", 4), "419:0.00/30.00/3.00/0.00|-");
    EXPECT_EQ(line(f.db(), "A01", "00001", 5), "none");
    EXPECT_DOUBLE_EQ(f.db().scalar("select y10d2amt from qvytdtotals where y10comp = 'A01' and y10seq = 1").toDouble(), 10.0);
    EXPECT_EQ(line(f.db(), "A01", "00001", 101), "408:0.00/0.00/0.00/50.00|-");
    EXPECT_EQ(line(f.db(), "A01", "00001", 102), "409:0.00/0.00/0.00/60.00|409:100.00/90.00/9.00/20.00");
    EXPECT_EQ(line(f.db(), "A01", "00001", 103), "410:1000.00/1000.00/100.00/260.00|410:900.00/910.00/91.00/240.00");
    EXPECT_EQ(line(f.db(), "A01", "00001", 104), "411:1000.00/1000.00/100.00/310.00|411:900.00/910.00/91.00/290.00");
    EXPECT_EQ(line(f.db(), "A01", "00001", 105), "-|420:0.00/20.00/2.00/0.00");

    // Period counts: one ZWG-only period, two with US$.
    EXPECT_EQ(f.count("select m1zperiods from qvmaster where m1comp = 'A01'"), 1);
    EXPECT_EQ(f.count("select m1uperiods from qvmaster where m1comp = 'A01'"), 2);

    // Two currencies: allowance and deduction totals in rows of their own; the pay point's rows
    // are the sums of its employee's lines.
    EXPECT_DOUBLE_EQ(f.db().scalar("select a3amt4 from qvallp where a3comp = 'A01' and a3ppt = '999' and a3allow = 410").toDouble(),
                     260.0);
    EXPECT_DOUBLE_EQ(f.db().scalar("select d4damt2 from qvdedp where d4comp = 'A01' and d4ppt = '001' and d4dedn = 409").toDouble(),
                     90.0);
    EXPECT_EQ(f.count("select count(*) from qvallp where a3comp = 'A01' and a3ppt = '001'"),
              f.count("select count(*) from qvallp where a3comp = 'A01' and a3ppt = '999'"));

    QByteArray expected = QByteArray(
        "00001,001,Moyo,Tendai,1000,1000,100,200,,0,0,0,60,0,0,0,50,1000,1000,100,260,1000,1000,100,310,"
        "100,50,5,20,0,100,90,9,20,900,910,91,240,900,910,91,290,0,20,2,0,0,0,,,,\r\n");
    const QByteArray text = f.file(f.root.file("A01 YTD Totals.csv"));
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].count(','), 51);  // 4 + 48 cells
    const QByteArray g = "Just ZWG,Joint ZWG,Conv ZWG,Just US$,";
    EXPECT_EQ(lines[1], "--,--,--,--," + g + "Just US$," + g + g + g + g + g + "Just US$," + g + g + g + g + ",,,,,\r");
    EXPECT_EQ(lines[2] + "\n", expected);
}

// Tax credits of the over-55, blind and disabled: one credit per reason, by year and range.
TEST(ZimraYtdTotals, TaxCreditsByYearAndRange)
{
    struct Case {
        const char* name;
        int year, from, to, semester;
        bool semesterFilter;
        const char* birth;
        const char* blind;
        const char* line105;  // "-" when no line
        const char* creditCells;  // the spreadsheet's age-credit cells
    };
    const Case cases[] = {
        // 2024, period 1 to the last updated: p1 ZWG-only in semester 1 (37,500 at the fixed ZiG
        // rate, 15.01), p2 and p3 with US$ (75 each); over 55 and blind, twice.
        {"whole year", 2024, 1, 3, 0, false, "01/06/1960", "Y", "420:30.02/0.00/0.00/300.00|420:0.00/20.00/2.00/0.00",
         "30.02,300"},
        // Part of the year, all semesters: 75 at each period's rate (1 and 10).
        {"part of the year", 2024, 2, 3, 0, false, "01/06/1960", "Y",
         "420:1650.00/0.00/0.00/0.00|420:0.00/20.00/2.00/0.00", "1650,0"},
        // Semester 1 alone (period 1): 37,500 for each reason.
        {"semester 1", 2024, 1, 3, 1, true, "01/06/1960", "Y", "420:75000.00/0.00/0.00/0.00|420:0.00/20.00/2.00/0.00",
         "75000,0"},
        // 55 on 31 December and not blind: no credits, the medical expenses alone.
        {"no reason", 2024, 1, 3, 0, false, "01/01/1969", "N", "-|420:0.00/20.00/2.00/0.00", "0,0"},
        // 56 on 31 December (born on 31 December), not blind: one credit.
        {"one reason", 2024, 2, 3, 0, false, "31/12/1968", "N", "420:825.00/0.00/0.00/0.00|420:0.00/20.00/2.00/0.00",
         "825,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YtdTotalsFixture f;
        f.mixedCurrency("A01");
        f.exec("update qvcodates set c3sem = '1' where c3period = 1");
        f.exec("update qvcodates set c3sem = '2' where c3period > 1");
        f.exec("update qvmaster set m1blind = ?", {c.blind});
        f.exec("insert into qvdates (d3comp, d3number, d3birth) values ('A01', '00001', ?)", {c.birth});
        YtdTotalsOptions o = f.options("A01", c.from, c.to, "E");
        o.year = c.year;
        o.semester = c.semester;
        o.semesterFilter = c.semesterFilter;
        const YtdTotalsResult r = runYtdTotals(f.db(), o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(line(f.db(), "A01", "00001", 105), c.line105 == QString("-") ? QString("none") : QString(c.line105));
        const QList<QByteArray> lines = f.file(o.csvPath).split('\n');
        ASSERT_EQ(lines.size(), 4);
        EXPECT_TRUE(lines[2].endsWith("," + QByteArray(c.creditCells) + ",,,,\r")) << lines[2].toStdString();
    }

    // The pay point and the company carry the credits too.
    YtdTotalsFixture f;
    f.mixedCurrency("A01");
    f.exec("update qvcodates set c3sem = '1' where c3period = 1");
    f.exec("update qvmaster set m1disabled = 'Y'");
    ASSERT_TRUE(runYtdTotals(f.db(), f.options("A01", 1, 3, "E")).ok);
    EXPECT_DOUBLE_EQ(f.db().scalar("select a3amt4 from qvallp where a3comp = 'A01' and a3ppt = '999' and a3allow = 420").toDouble(),
                     150.0);
    EXPECT_DOUBLE_EQ(f.db().scalar("select a3amt from qvallp where a3comp = 'A01' and a3ppt = '001' and a3allow = 420").toDouble(),
                     15.01);

    // Before 2024: the run's credits once, 37,500 and 75; a US$-only view keeps the US$ one.
    YtdTotalsFixture g;
    g.codes("A01");
    g.period("A01", 2023, 1, "A", 1);
    g.period("A01", 2023, 2, "A", 1);
    g.employee("A01", "00001", "001", "Moyo", "Tendai");
    g.allow("A01", "00001", 2023, 1, 1, 0, 500);
    g.exec("update qvmaster set m1blind = 'Y', m1disabled = 'Y'");
    YtdTotalsOptions o = g.options("A01", 1, 1, "A");
    o.year = 2023;
    ASSERT_TRUE(runYtdTotals(g.db(), o).ok);
    EXPECT_EQ(line(g.db(), "A01", "00001", 105), "420:150.00/0.00/0.00/0.00|-");
}

// 2024: the lines of periods still paid in ZWL are restated in ZiG (cents of amount / 2498.7242)
// before they are bucketed: every line of a ZWG-only period, the local lines of a period of both
// currencies; US$ lines and the periods paid in ZiG keep their amounts.
TEST(ZimraYtdTotals, ZwlPeriodsOf2024RestatedInZig)
{
    YtdTotalsFixture f;
    f.codes("A01");
    f.period("A01", 2024, 1, "N", 1, "N");    // ZWL, local only
    f.period("A01", 2024, 2, "E", 10, "N");   // ZWL, both currencies
    f.period("A01", 2024, 5, "N", 1, "Y");    // ZiG
    f.control("A01", 2024, 2, 1, 0, "N", 100, "N");
    f.control("A01", 2024, 2, 2, 250, "Y", 93, "Y");
    f.employee("A01", "00001", "001", "Moyo", "Tendai");
    f.allow("A01", "00001", 2024, 1, 1, 0, 2498724.20);   // 1,000.00 ZiG
    f.dedn("A01", "00001", 2024, 1, 2, 100, 249872.42);   // 100.00
    f.allow("A01", "00001", 2024, 2, 1, 0, 4997448.40);   // 2,000.00 ZiG, converted at 10: 200.00
    f.allow("A01", "00001", 2024, 2, 2, 250, 60);         // US$ line: as it is
    f.dedn("A01", "00001", 2024, 2, 3, 100, 499744.84);   // 200.00 ZiG, 20.00 converted
    f.dedn("A01", "00001", 2024, 2, 4, 93, 40);           // a US$ line: as it is
    f.allow("A01", "00001", 2024, 5, 1, 0, 700);          // ZiG period: as it is
    const YtdTotalsResult r = runYtdTotals(f.db(), f.options("A01", 1, 5, "E"));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(line(f.db(), "A01", "00001", 1), "0:1700.00/2000.00/200.00/0.00|93:0.00/0.00/0.00/40.00");
    EXPECT_EQ(line(f.db(), "A01", "00001", 2), "250:0.00/0.00/0.00/60.00|100:100.00/200.00/20.00/0.00");
}

// The YTD Totals layout over the run's work tables: the spreadsheet byte for byte (a side shown
// only where its amount is not 0, the name with its comma kept in one cell, the company totals),
// and the printed pages read back line by line.
TEST(ZimraYtdTotals, LayoutOfTheWorkTables)
{
    YtdTotalsFixture f;
    f.singleCurrency("A01");
    f.singleCurrency("B02");
    YtdTotalsOptions o = f.options("A01", 1, 2, "A");
    o.spreadsheet = false;
    ASSERT_TRUE(runYtdTotals(f.db(), o).ok);
    ASSERT_TRUE(runYtdTotals(f.db(), f.options("B02", 1, 2, "A")).ok);
    qv::rep::YtdTotalsLayoutOptions l;
    l.comp = "A01";
    l.companyName = "Abc, Traders";
    l.viewYear = 2024;
    l.periodMode = "A";
    l.rangeCaption = "Periods 1 to 2";
    l.semesterCaption = qv::rep::ytdSemesterCaption(2024, false, 0);
    l.version = "V1";
    l.runDate = "15/12/2026";
    l.updates = "2";
    EXPECT_EQ(qv::rep::ytdTotalsLayoutCsv(f.db(), l),
              "Toskane,Year to Date Totals,\"Abc, Traders\",Employee Range,Periods 1 to 2,Screen Year 2024,V1,15/12/2026\r\n"
              "Pay Point,Desc,Number,Name,Allowance,Descr,Amount,Deduction,Descr,Amount\r\n"
              "001,Head Office,00001,\"Mary, Ann O\x92Neil\",0,Salary,1200.00,100,PAYE,100.25\r\n"
              "001,Head Office,00001,\"Mary, Ann O\x92Neil\",5,Housing,1234.50,,,\r\n"
              "001,Head Office,00001,\"Mary, Ann O\x92Neil\",409,Total Allows,1234.50,409,Tot Dedns,100.25\r\n"
              "001,Head Office,00001,\"Mary, Ann O\x92Neil\",410,Gross Pay,2434.50,410,Net Pay,2334.25\r\n"
              "Company Totals\r\n"
              "999,,,,0,Salary,1200.00,,,\r\n"
              "999,,,,5,Housing,1234.50,,,\r\n"
              "999,,,,,,,100,PAYE,100.25\r\n"
              "999,,,,409,Total Allows,1234.50,409,Tot Dedns,100.25\r\n"
              "999,,,,410,Gross Pay,2434.50,410,Net Pay,2334.25\r\n"
              "999,,,,411,Gross + Ben,2434.50,411,Net + Ben,2334.25\r\n");

    // Printed, one currency: a page for the pay point, one for the company's totals.
    const qv::rep::Document doc = qv::rep::buildYtdTotalsDocument(f.db(), l);
    ASSERT_EQ(doc.pages.size(), 2u);
    const QStringList page1 = qv::rep::pageLines(doc, 0);
    const QStringList body = page1.mid(4);
    EXPECT_EQ(body, QStringList({"Pay Point 001 Head Office", "Code Allowance US$ Code Deduction US$",
                                 QString::fromUtf8("Employee 00001 Mary, Ann O\u2019Neil"),
                                 "0 Salary 1,200.00 100 PAYE P 100.25", "5 Housing A 1,234.50",
                                 "409 Total Allows 1,234.50 409 Tot Dedns 100.25",
                                 "410 Gross Pay 2,434.50 410 Net Pay 2,334.25", "Pay Point Totals 001 Head Office",
                                 "Code Allowance US$ Code Deduction US$", "0 Salary 1,200.00", "5 Housing 1,234.50",
                                 "100 PAYE 100.25", "409 Total Allows 1,234.50 409 Tot Dedns 100.25",
                                 "410 Gross Pay 2,434.50 410 Net Pay 2,334.25",
                                 "411 Gross + Ben 2,434.50 411 Net + Ben 2,334.25", "Employees 1"}));
    EXPECT_EQ(page1.at(2), "Periods 1 to 2   All Semesters");
    EXPECT_EQ(qv::rep::pageLines(doc, 1).at(4), "Company Totals");

    // Printed, two currencies: the employee's period counts and the four buckets; the staff
    // counts of the pay point.
    YtdTotalsFixture g;
    g.mixedCurrency("A01");
    ASSERT_TRUE(runYtdTotals(g.db(), g.options("A01", 1, 3, "E")).ok);
    l.periodMode = "B";
    const QStringList mixed = qv::rep::pageLines(qv::rep::buildYtdTotalsDocument(g.db(), l), 0);
    EXPECT_TRUE(mixed.contains("Employee 00001 Tendai Moyo Ppt 001 ZWG Periods 1 US$ Periods 2")) << mixed.join('|').toStdString();
    EXPECT_TRUE(mixed.contains("0 Salary 1,000.00 1,000.00 100.00 200.00 93 Med Aid 0.00 30.00 3.00 0.00"))
        << mixed.join('|').toStdString();
    EXPECT_TRUE(mixed.contains("Employees 1 Just ZWL 0 Paid Both Currencies 1")) << mixed.join('|').toStdString();
    EXPECT_EQ(qv::rep::ytdSemesterCaption(2021, true, 2), "All Semesters");
    EXPECT_EQ(qv::rep::ytdSemesterCaption(2024, true, 2), "Semester 2");
}

// The ITF16 file built from the totals: its records agree with the P6 rows and with the totals.
Itf16Options itf16Options(YtdTotalsFixture& f, const QString& comp)
{
    Itf16Options o;
    o.comp = comp;
    o.companyCode = comp;
    o.companyName = "Acme";
    o.year = 2024;
    o.semester = 1;
    o.twoSemesters = true;
    o.periodMode = "A";
    o.tinAtChoice = o.tinOnScreen = "2000123456";
    o.runDate = QDate(2024, 8, 2);
    o.currentPeriod = 8;
    o.folder = f.root.path();
    return o;
}

TEST(ZimraYtdTotals, Itf16FromTheTotals)
{
    YtdTotalsFixture f;
    f.singleCurrency("A01");
    f.singleCurrency("B02");
    f.exec("insert into qvp6 (p8comp, p8ppt, p8number, p8year, p8salary) values ('B02', '001', '00001', 20242, 5)");
    ASSERT_TRUE(runYtdTotals(f.db(), f.options("A01", 1, 2, "A")).ok);
    const Itf16Result r = runItf16(f.db(), itf16Options(f, "A01"));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    ASSERT_EQ(r.passes.size(), 1u);
    EXPECT_EQ(r.passes[0].yearCode, 20242);
    EXPECT_EQ(r.passes[0].records, 1);

    const QByteArray header = "HDR" "20240731" "2000123456" "2000123456" + QByteArray(12 + 26, ' ') + "Acme"
                              + QByteArray(10, ' ') + "20240802" "02" "00" "08" "01" "0" "0" + QByteArray(352, ' ') + "\r\n";
    QByteArray tax = "TAX" + QByteArray(9, ' ') + "1" "001" "00001" + QByteArray(18, ' ') + "O\x92Neil" + QByteArray(15, ' ')
                     + "Mary, Ann" + QByteArray(12 + 8 + 8, ' ') + "20240405" + "000000243450";
    for (int i = 0; i < 16; ++i)
        tax += "000000000000";
    tax += "000000010025";
    for (int i = 0; i < 12; ++i)
        tax += "000000000000";
    tax += "\r\n";
    const QByteArray trailer = "TRL000001000000000002435000000000010025\r\n";
    EXPECT_EQ(f.file(f.root.file("ITF16 A01 2024 Sem 1 Acme Just US$.fds")), header + tax + trailer);

    // One P6 row per TAX record, with the same figures; the second company's row stands.
    EXPECT_EQ(f.count("select count(*) from qvp6 where p8comp = 'A01' and p8year = 20242"), 1);
    EXPECT_DOUBLE_EQ(f.db().scalar("select p8salary from qvp6 where p8comp = 'A01'").toDouble(), 2434.5);
    EXPECT_DOUBLE_EQ(f.db().scalar("select p8paye from qvp6 where p8comp = 'A01'").toDouble(), 100.25);
    EXPECT_EQ(f.count("select p8p6no from qvp6 where p8comp = 'A01'"), 1);
    EXPECT_EQ(f.db().scalar("select p8currency from qvp6 where p8comp = 'A01'").toString().trimmed(), "US$");
    EXPECT_DOUBLE_EQ(f.db().scalar("select p8salary from qvp6 where p8comp = 'B02'").toDouble(), 5.0);

    // A second run replaces the rows of its year code, never adds to them.
    ASSERT_TRUE(runItf16(f.db(), itf16Options(f, "A01")).ok);
    EXPECT_EQ(f.count("select count(*) from qvp6 where p8comp = 'A01'"), 1);
}

TEST(ZimraTins, DuplicatesOfThisCompanyOnly)
{
    YtdTotalsFixture f;
    auto emp = [&](const char* comp, const char* number, const char* tin, const char* first, const char* name) {
        f.exec("insert into qvmaster (m1comp, m1number, m1tinno, m1first, m1name) values (?, ?, ?, ?, ?)",
               {comp, number, tin ? QVariant(tin) : QVariant(), first, name});
    };
    emp("A01", "00001", "2000111111", "Tendai", "Moyo");
    emp("A01", "00002", "2000111111", "Chipo", "Banda");
    emp("A01", "00003", "2000222222", "Joe", "Phiri");
    emp("A01", "00004", "", "Ann", "Dube");
    emp("A01", "00005", "", "Sam", "Ncube");
    emp("A01", "00006", nullptr, "Tom", "Sibanda");
    emp("A01", "00007", nullptr, "Ruth", "Zulu");
    emp("B02", "00001", "2000222222", "Joe", "Phiri");  // the same TIN in another company
    const QStringList lines = duplicateTinLines(f.db(), "A01");
    EXPECT_EQ(lines, QStringList({"TIN: 2000111111 - Chipo Banda", "TIN: 2000111111 - Tendai Moyo"}));
    EXPECT_TRUE(duplicateTinLines(f.db(), "B02").isEmpty());
    EXPECT_EQ(duplicateTinMessage(lines), "Duplicate TIN Numbers found:\n\nTIN: 2000111111 - Chipo Banda\n"
                                          "TIN: 2000111111 - Tendai Moyo\n\nPlease correct these before creating the TaRMS report");
}

} // namespace
