// The overtime listings on a company beside a second company with the same employee numbers, pay
// points and cost centres: the shared overtime rule as a table (units, absent time, "Just Print"
// at 0.004 and 0.01, two currencies), the values each run writes and prints, the two-currency
// overtime counted once, the four-rates columns of a one-currency period, the file names, the
// codes saved in the settings row, the cost-centre list, and that no run writes the master file
// or keeps anything when it fails part way.
#include "reports/overtimereport.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "reports/reportrender.h"
#include "support/fixtures.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Runs the overtime listings against a small two-company database and checks the figures three
// ways: as the bare rule, as stored work rows, and as rendered lines or a spreadsheet file. A run
// marks the chosen employees in qvpmaster and writes their figures there; the layout then prints
// from those rows, so a test runs first and renders second. Both companies share employee numbers
// and quantities, but XYZ's money is ten times ABC's, which exposes a missing company condition.
// Tests change the context or a few rows after SetUp to reach one case, and compare table
// snapshots to show what a run left alone.
class Overtime : public qvtest::CompanyTest {
protected:
    // Collects the dialog texts, which the tests read to explain a failure or to count the
    // messages shown.
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2name = QStringLiteral("ABC Traders");
        c.c2period = 3;
        c.c2paydate = QStringLiteral("25/03/2024");
        c.yearupdates = 2;
        // N in both fields gives the one-currency case; tests of two currencies set both to E
        // before the run.
        c.p7flag122 = QStringLiteral("N");
        c.periodmode = QStringLiteral("N");
        c.p7flag44 = QStringLiteral("N");
        c.c2timehd = c.c2otimehd = c.c2stimehd = QStringLiteral("H");
        // Eight hours make a day wherever days and hours are converted, and 180 is the normal time
        // from which absent time is worked out.
        c.c2hpday = 8;
        c.c2normaltime = 180;
        c.q1otime1 = 11;
        c.q1otime2 = 12;
        c.fromppt = QStringLiteral("001");
        c.toppt = QStringLiteral("002");
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            // Applied to money, not to quantities or the rate, so a wrong company's row changes
            // the amounts while the hours still look right.
            const double f = k == QLatin1String("ABC") ? 1 : 10;
            for (const char* ppt : {"001", "002"})
                exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {k, QString::fromLatin1(ppt), QStringLiteral("Point ") + ppt});
            for (const char* cost : {"C1", "C2"})
                exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc) values (?, ?, ?)"), {k, QString::fromLatin1(cost), QStringLiteral("Centre ") + cost});
            // Code 15 has another type than the rest and must be passed over as overtime. Code 16
            // is overtime but comes after 13 and 14, so it gets no place among the four when 11
            // and 12 are chosen.
            const std::tuple<int, const char*, const char*, int> codes[] = {{11, "O", "Time Half", 1}, {12, "O", "Double", 2}, {13, "O", "Sunday", 2},
                                                                              {14, "O", "Holiday", 3}, {15, "N", "Bonus", 1}, {16, "O", "Night", 1}};
            for (const auto& [code, type, shortName, rate] : codes)
                exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1type, a1short, a1desc, a1bigrate) values (?, ?, ?, ?, ?, ?)"),
                     {k, code, QString::fromLatin1(type), QString::fromLatin1(shortName), QStringLiteral("Desc ") + QString::fromLatin1(shortName), rate * 1.5});
            // number, pay point, cost centre, current, days, salary, rate, time and a half (qty, amount), double time, short time (qty, amount)
            const std::tuple<const char*, const char*, const char*, const char*, double, double, double, double, double, double, double, double, double> staff[] = {
                {"1001", "001", "C1", "Y", 176, 1760, 10, 2, 30, 1, 20, 0, 0},
                {"1002", "001", "C2", "Y", 176, 1000, 5, 0, 0, 0, 0, 8, 40},
                {"1003", "002", "C1", "Y", 100, 500, 5, 0.004, 0.05, 0, 0, 0, 0},
                {"1004", "002", "C2", "N", 176, 900, 5, 5, 75, 0, 0, 0, 0}};
            for (const auto& [n, ppt, cost, current, days, salary, rate, q1, a1, q2, a2, sq, sa] : staff) {
                const QString number = QString::fromLatin1(n);
                // The US$ salary is 50 here and 40 in the month-to-date row below, so a result
                // shows which record it came from. The 7 and the Q are marker values that would
                // show up as changed if a run wrote to these columns.
                exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1fullname, m1ppt, m1cost, m1absent, m1current, m1endyr, "
                                    "m1enddm, m1days, m1salary, m1rate, m1nstsal, m1stamt, m1flag1) values (?, ?, ?, 'F', ?, ?, ?, 'N', ?, 0, 0, ?, ?, ?, ?, 7, 'Q')"),
                     {k, number, QStringLiteral("Name") + number, QStringLiteral("Full ") + number, QString::fromLatin1(ppt), QString::fromLatin1(cost),
                      QString::fromLatin1(current), days, salary * f, rate, 50 * f});
                // The 999 stands for a figure left by an earlier run. A new run has to clear it
                // even for an employee it does not select, which the check on 1004 relies on.
                exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fullname, p5fmedaid, p5endyr, p5enddm, p6total1) "
                                    "values (?, ?, ?, ?, ?, 'N', 0, 0, 999)"),
                     {k, QString::fromLatin1(ppt), number, QStringLiteral("Name") + number, QStringLiteral("Full ") + number});
                // The US$ part of the short time is a quarter of its quantity, so 1002 has 8
                // hours, 40 and US$ 2.
                exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3salary, m3nstsal, m3stqty, m3stime, m3nststamt) values (?, ?, ?, ?, ?, ?, ?)"),
                     {k, number, salary * f, 40 * f, sq, sa * f, sq / 4});
                exec(QStringLiteral("insert into qvpayallow (p3comp, p3number, p3otimeq1, p3otime1, p3otimeq2, p3otime2) values (?, ?, ?, ?, ?, ?)"),
                     {k, number, q1, a1 * f, q2, a2 * f});
            }
            exec(QStringLiteral("insert into qvquest (q1comp, q1seq, q1otime1, q1otime2) values (?, '0', 11, 12)"), {k});
        }
        // The second company's cost-centre list stays as it is.
        exec(QStringLiteral("insert into qvcmaster (e3comp, e3cost, e3number) values ('XYZ', 'C1', '1001')"));
    }

    // Turns a query result into one text per row with the columns joined by a bar, so whole tables
    // compare as string lists. Values are trimmed because fixed-width columns come back padded.
    // The queries need an order by, or equal tables could compare as different.
    static QStringList table(const QString& sql)
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(sql);
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString().trimmed();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    // A snapshot of what a run must leave as it was, with whole rows selected so a change in a
    // column no test names is still caught. ABC's own qvpmaster and qvcmaster rows are left out
    // because the runs rewrite them.
    static QStringList untouched()
    {
        return table(QStringLiteral("select * from qvmaster order by m1comp, m1number")) + table(QStringLiteral("select * from qvmtd order by m3comp, m3number")) +
               table(QStringLiteral("select * from qvpayallow order by p3comp, p3number")) + table(QStringLiteral("select * from qvearn order by e2comp, e2number, e2seq")) +
               table(QStringLiteral("select * from qvpmaster where p5comp = 'XYZ' order by p5ppt, p5number")) +
               table(QStringLiteral("select * from qvcmaster where e3comp = 'XYZ'"));
    }
    // The run's selection is kept in p5fmedaid: Y means the employee is in the listing.
    static QStringList marked() { return table(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y' order by p5number")); }
    // The work row's figures: btotal1, btotal2, total1, total2, amt1, amt2, amt3.
    static QString row(const char* number)
    {
        return table(QStringLiteral("select p6btotal1, p6btotal2, p6total1, p6total2, p5amt1, p5amt2, p5amt3 from qvpmaster where p5comp = 'ABC' and p5number = '%1'")
                         .arg(QString::fromLatin1(number)))
            .value(0);
    }
    static QStringList linesOf(rep::Layout& lay)
    {
        const rep::Document doc = rep::render(lay, true);
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all;
    }
    static OvertimeOptions options(int reportno = 1, bool just = false)
    {
        OvertimeOptions o;
        o.reportno = reportno;
        o.ranges.fromppt = QStringLiteral("001");
        o.ranges.toppt = QStringLiteral("002");
        o.justOvertime = just;
        o.otime1 = 11;
        o.otime2 = 12;
        return o;
    }
    // Prints what the last run stored and does not run anything itself. The row source is held in
    // a local so that it outlives the rendering that reads from it.
    QStringList printed(const OvertimeOptions& o, const QString& printmode = QStringLiteral("P"))
    {
        auto rows = overtimeRows(o.ranges);
        return linesOf(*overtimeLayout(o, printmode, overtimeCodes(o.otime1, o.otime2), rows.get()));
    }
    // Adds an earnings line with its total and its two currency parts. These lines are separate
    // from the qvpayallow slots filled in SetUp, so a code 11 or 12 line describes overtime that
    // is already in a slot.
    void earn(const char* number, int seq, int code, double qty, double amt, double zwg, double usd, const char* comp = "ABC")
    {
        exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt, e2rtgsamt, e2ntsamt) values (?, ?, ?, ?, ?, ?, ?, ?)"),
             {QString::fromLatin1(comp), QString::fromLatin1(number), seq, code, qty, amt, zwg, usd});
    }
};

TEST(OvertimeRule, FiguresOfOneEmployee)
{
    struct Case {
        const char* what;
        QString timehd, otimehd, stimehd;
        bool absent, two, four, just, current;
        OvertimeInput in;
        double netTime, netAmount, shortQty, shortAmount;
        bool printed;
    };
    // The base employee has 22 units of time, a salary of 2,200, a rate of 100 and US$ 50, so an
    // expected result reads as 22 and 2,200 plus or minus the case's overtime and short time.
    auto input = [](double q1, double a1, double q2, double a2, double sq = 0, double sa = 0) {
        OvertimeInput in;
        in.current = true;
        in.days = 22;
        in.salary = 2200;
        in.rate = 100;
        in.usdSalary = 50;
        in.qty = {q1, q2, 0, 0};
        in.amt = {a1, a2, 0, 0};
        in.shortQty = sq;
        in.shortAmount = sa;
        return in;
    };
    // Used for both the two-currency and the four-rates case. The amounts add up to 590 but the
    // currency parts to 390 and US$ 8, so the net tells which set was counted: 2,200 + 390 = 2,590
    // or 2,200 + 590 = 2,790.
    OvertimeInput twoCurrency = input(2, 300, 1, 200);
    twoCurrency.qty[2] = 0.5;
    twoCurrency.amt[2] = 90;
    twoCurrency.zwg = {100, 200, 90, 0};
    twoCurrency.usd = {8, 0, 0, 0};
    OvertimeInput notCurrent = input(5, 500, 0, 0);
    notCurrent.current = false;
    const QString D = QStringLiteral("D"), H = QStringLiteral("H");
    // Worked example for the first case: 22 + 16 / 8 + 8 / 8 = 25 days and 2,200 + 300 + 200 =
    // 2,700. In the second the conversion goes the other way: 22 + 2 * 8 = 38 hours. For absent
    // time, 180 - 22 = 158 at a rate of 100 gives 15,800.
    const Case cases[] = {
        // Normal time in days, overtime in hours: 16 hours are 2 days.
        {"hours of overtime in a days company", D, H, D, false, false, false, false, true, input(16, 300, 8, 200), 25, 2700, 0, 0, true},
        // Overtime in days, normal time in hours: 2 days of overtime are 16 hours.
        {"days of overtime in an hours company", H, D, H, false, false, false, false, true, input(2, 300, 0, 0), 38, 2500, 0, 0, true},
        // Short time of 8 hours in a days company is one day off the net time; its amount is money and stays.
        {"short time in hours", D, D, H, false, false, false, false, true, input(0, 0, 0, 0, 8, 100), 21, 2100, 8, 100, true},
        // Absent time: the normal time of the period less the days worked, at the rate, not taken off the pay.
        {"absent time", D, D, D, true, false, false, false, true, input(1, 150, 0, 0), 23, 2350, 158, 15800, true},
        {"just: 0.004 is no overtime", D, D, D, false, false, false, true, true, input(0.004, 1, 0, 0), 22.004, 2201, 0, 0, false},
        {"just: 0.01 stored as a float", D, D, D, false, false, false, true, true, input(double(0.01f), 1, 0, 0), 22.01, 2201, 0, 0, true},
        {"just: -0.01", D, D, D, false, false, false, true, true, input(-0.01, -1, 0, 0), 21.99, 2199, 0, 0, true},
        {"net time 0 is not printed", D, D, D, false, false, false, false, true, input(0, 0, 0, 0, 22, 2200), 0, 0, 22, 2200, false},
        {"not current", D, D, D, false, false, false, false, false, notCurrent, 0, 0, 0, 0, false},
        // Two currencies: the currency parts of all four codes, the third code's quantity too, short time not taken off.
        {"two currencies", D, D, D, false, true, false, false, true, twoCurrency, 25.5, 2590, 0, 0, true},
        // Four rates in one currency: codes 3 and 4 count in the net time and amount.
        {"four rates", D, D, D, false, false, true, false, true, twoCurrency, 25.5, 2790, 0, 0, true},
    };
    for (const Case& k : cases) {
        OvertimeUnits u;
        u.timehd = k.timehd;
        u.otimehd = k.otimehd;
        u.stimehd = k.stimehd;
        u.hpday = 8;
        u.normaltime = 180;
        u.absent = k.absent;
        OvertimeInput in = k.in;
        // Overrides the flag the input was built with, so the table column decides.
        in.current = k.current;
        const OvertimeFigures f = overtimeFigures(in, u, k.two, k.four, k.just);
        EXPECT_NEAR(f.netTime, k.netTime, 1e-6) << k.what;
        EXPECT_NEAR(f.netAmount, k.netAmount, 1e-6) << k.what;
        EXPECT_NEAR(f.shortQty, k.shortQty, 1e-6) << k.what;
        EXPECT_NEAR(f.shortAmount, k.shortAmount, 1e-6) << k.what;
        EXPECT_EQ(f.printed, k.printed) << k.what;
        if (k.two) {
            // The US$ net is the salary of 50 plus the 8 of the first code.
            EXPECT_NEAR(f.netUsd, 58, 1e-6) << k.what;
        }
    }
}

// The two free places are filled in code order with overtime allowances not already chosen:
// choosing 13 and 11 leaves 12 and 14. The chosen codes keep the order in which they were given.
TEST_F(Overtime, FurtherCodesAreTheFirstTwoOtherOvertimeAllowances)
{
    OvertimeCodes codes = overtimeCodes(11, 12);
    EXPECT_EQ(codes.code, (std::array<int, 4>{11, 12, 13, 14}));
    EXPECT_EQ(codes.short3, QStringLiteral("Sunday"));
    EXPECT_EQ(codes.short4, QStringLiteral("Holiday"));
    codes = overtimeCodes(13, 11);
    EXPECT_EQ(codes.code, (std::array<int, 4>{13, 11, 12, 14}));
    // XYZ keeps its codes 13 and 14, so the zeros and the empty name also prove that the search
    // stays within this company.
    exec(QStringLiteral("delete from qvallow where a1comp = 'ABC' and a1allow > 12"));
    codes = overtimeCodes(11, 12);
    EXPECT_EQ(codes.code, (std::array<int, 4>{11, 12, 0, 0}));
    EXPECT_TRUE(codes.short3.isEmpty());
}

TEST_F(Overtime, OneCurrencyReportWritesAndPrintsItsOwnFigures)
{
    const QStringList before = untouched();
    // Puts other codes in the settings row first, so finding 11 and 12 there afterwards shows that
    // the run saved the codes it was given.
    exec(QStringLiteral("update qvquest set q1otime1 = 1, q1otime2 = 2 where q1comp = 'ABC'"));
    FrameCounts n;
    ASSERT_TRUE(overtimeRun(options(), n));
    EXPECT_EQ(n.marked, 3);
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")})) << "1004 is not current";
    // Short time (quantity, amount), net amount, net time, time and a half (converted, amount), double time.
    EXPECT_EQ(row("1001"), QStringLiteral("0|0|1810|179|2|30|1"));
    EXPECT_EQ(row("1002"), QStringLiteral("8|40|960|168|0|0|0"));
    EXPECT_EQ(row("1004"), QStringLiteral("0|0|0|0|0|0|0")) << "the earlier run's figures go";
    EXPECT_EQ(table(QStringLiteral("select q1comp, q1otime1, q1otime2 from qvquest order by q1comp")),
              (QStringList{QStringLiteral("ABC|11|12"), QStringLiteral("XYZ|11|12")}));
    const QStringList lines = printed(options());
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("1001 Name1001 176 1,760 2 30 1 20 179.00 1,810.00"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("1002 Name1002 176 1,000 8 40 168.00 960.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Overtime Report"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("1004"))) << text.toStdString();
    // Pay point 001: 1,810 + 960; the company: and 1003's 500.05.
    EXPECT_TRUE(text.contains(QStringLiteral("2,770.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("3,270.05"))) << text.toStdString();
    EXPECT_EQ(untouched(), before);
}

TEST_F(Overtime, JustPrintTakesOvertimeOfAtLeastOneCent)
{
    // 1002 has short time but no overtime, so it drops out together with 1003.
    FrameCounts n;
    ASSERT_TRUE(overtimeRun(options(1, true), n));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("1001")}) << "0.004 is no overtime";
    // Raises 1003 to the limit. The second run marks afresh, so 1003 joins 1001 without anything
    // being cleared by hand.
    exec(QStringLiteral("update qvpayallow set p3otimeq1 = 0.01 where p3comp = 'ABC' and p3number = '1003'"));
    ASSERT_TRUE(overtimeRun(options(1, true), n));
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("1001"), QStringLiteral("1003")}));
    const QString text = printed(options(1, true)).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Only Overtime"))) << text.toStdString();
}

TEST_F(Overtime, DaysOfOvertimeCountInHoursOfNetTime)
{
    ctx().c2otimehd = QStringLiteral("D");
    FrameCounts n;
    // The work row stores the converted 16 and 8 hours and the net time is 176 + 16 + 8 = 200,
    // while the printed line below still shows the quantities as entered, 2 and 1.
    ASSERT_TRUE(overtimeRun(options(), n));
    // 2 days and 1 day at 8 hours a day.
    EXPECT_EQ(row("1001"), QStringLiteral("0|0|1810|200|16|30|8"));
    const QStringList lines = printed(options());
    EXPECT_TRUE(lines.contains(QStringLiteral("1001 Name1001 176 1,760 2 30 1 20 200.00 1,810.00"))) << lines.join('\n').toStdString();
}

TEST_F(Overtime, AbsentTimeIsNotTakenOffThePay)
{
    // With this switch on, the worked-out absent time takes the place of the stored short time:
    // 1002 shows 4 and 20 instead of 8 and 40, and its net stays at the full 1,000 and 176.
    ctx().p7flag44 = QStringLiteral("Y");
    FrameCounts n;
    ASSERT_TRUE(overtimeRun(options(), n));
    // 180 - 176 = 4 hours at 5.00.
    EXPECT_EQ(row("1002"), QStringLiteral("4|20|1000|176|0|0|0"));
    const QString text = printed(options()).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Absent Time"))) << text.toStdString();
}

TEST_F(Overtime, TwoCurrenciesCountEachEarningsLineOnce)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("E");
    c.periodmode = QStringLiteral("E");
    // The lines the pay run summed into the slots (2 and 1 hours), a third code and a line of no overtime code.
    earn("1001", 1, 11, 2, 30, 25, 0.2);
    earn("1001", 2, 12, 1, 20, 0, 0.8);
    earn("1001", 3, 13, 3, 45, 45, 0);
    // Large figures on a code that is not overtime, and on the other company's line below, would
    // show up clearly in the net if either were counted.
    earn("1001", 4, 15, 9, 99, 99, 9);
    earn("1001", 1, 11, 7, 70, 70, 7, "XYZ");
    const QStringList before = untouched();
    FrameCounts n;
    ASSERT_TRUE(overtimeRun(options(), n));
    // Time and a half ZWG, US$; net ZWG 1,760 + 25 + 45; net time 176 + 2 + 1 + 3; double time ZWG, US$; net US$ 40 + 0.2 + 0.8.
    EXPECT_EQ(row("1001"), QStringLiteral("25|0.2|1830|182|0|0.8|41"));
    // Short time is not taken off in two currencies: 1,000 and 176 - 8.
    EXPECT_EQ(row("1002"), QStringLiteral("0|0|1000|168|0|0|40"));
    const QStringList lines = printed(options());
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("1001 Name1001 176 1,760.00 40.00 2 25 .2 1 .8 182.00 1,830.00 41"))) << text.toStdString();
    EXPECT_EQ(untouched(), before);
}

TEST_F(Overtime, FourRatesInOneCurrencyFillTheFurtherCodes)
{
    earn("1001", 1, 13, 3, 45, 0, 0);
    earn("1001", 2, 14, 1.5, 30, 0, 0);
    // The 2 hours and 30 of code 11 are already in the slots; counting this line again would give
    // 185.5 and 1,915.
    earn("1001", 3, 11, 2, 30, 0, 0);
    earn("1002", 1, 16, 4, 40, 0, 0);
    FrameCounts n;
    ASSERT_TRUE(overtimeRun(options(2), n));
    // Otime 3 (quantity, amount), net 1,760 + 30 + 20 + 45 + 30, net time 176 + 2 + 1 + 3 + 1.5, Otime 4.
    EXPECT_EQ(row("1001"), QStringLiteral("3|45|1885|183.5|1.5|30|0"));
    EXPECT_EQ(row("1002"), QStringLiteral("0|0|960|168|0|0|0")) << "code 16 is not one of the four";
    const QStringList lines = printed(options(2));
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Overtime Report 4 Rates"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Sunday"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Holiday"))) << text.toStdString();
    // This layout prints the full name where the two-rate report prints the short one.
    EXPECT_TRUE(lines.contains(QStringLiteral("1001 Full 1001 176 1,760 2 30 1 20 3 45 1.5 30 183.50 1,885.00"))) << text.toStdString();
}

TEST_F(Overtime, NetAmountsToTheCentWhateverReportNumberAnotherScreenLeft)
{
    // 150,000.01 + 30 + 20: a single-precision column holds 150,050.015625.
    exec(QStringLiteral("update qvmaster set m1salary = 150000.01 where m1comp = 'ABC' and m1number = '1001'"));
    // A leftover report number from elsewhere. The runs have to go by their options and leave this
    // value as they found it.
    ctx().reportno = 29;
    FrameCounts n;
    ASSERT_TRUE(overtimeRun(options(), n));
    // The net in front of this ending is not compared, because the stored column may not hold the
    // cents. The printed line is the real check: 150,050.015625 would round to 150,050.02 instead
    // of .01.
    EXPECT_TRUE(row("1001").endsWith(QStringLiteral("|179|2|30|1"))) << row("1001").toStdString();
    QStringList lines = printed(options());
    EXPECT_TRUE(lines.contains(QStringLiteral("1001 Name1001 176 1,760 2 30 1 20 179.00 150,050.01"))) << lines.join('\n').toStdString();
    ASSERT_TRUE(costOvertimeRun(CostOvertimeOptions{}, n));
    // The cost-centre run uses the same columns differently: here p5amt1 holds the double-time
    // amount of 20, where the other run put the 2 hours of time and a half. A layout therefore has
    // to follow its own run.
    EXPECT_TRUE(row("1001").endsWith(QStringLiteral("|179|20|0|0"))) << row("1001").toStdString();
    auto rows = costOvertimeRows();
    lines = linesOf(*costOvertimeLayout(CostOvertimeOptions{}, QStringLiteral("P"), rows.get()));
    EXPECT_TRUE(lines.contains(QStringLiteral("1001 Name1001 176 150,000.01 2 30 1 20 179.00 150,050.01"))) << lines.join('\n').toStdString();
    EXPECT_EQ(ctx().reportno, 29);
}

TEST_F(Overtime, TheSpreadsheetFile)
{
    QTemporaryDir out;
    Context& c = ctx();
    c.csvfolder = c.pdffolder = out.path();
    c.outfileext = QStringLiteral("csv");
    c.printmode = QStringLiteral("E");
    // Sets the file name before the report is produced; the test then opens the file through the
    // shared path.
    overtimeFileName(1, false);
    FrameCounts n;
    ASSERT_TRUE(overtimeReport(options(), n)) << dialogs->texts().join('|').toStdString();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << vars().outfilepath.toStdString();
    // Splitting on the line feed leaves the carriage return at the end of each line, which is why
    // the expected texts end in one. The size check below keeps the fixed indexes up to 7 within
    // the list.
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[2], QByteArray("\"Pay Point\",\"Pay Desc\",\"Employee\",\"\",\"Normal Time\",\"Salary\",\"Time & Half\",\"Amount\",\"Double Time\","
                                   "\"Amount\",\"Short Time\",\"Amount\",\"Net Time\",\"Net\"\r"));
    EXPECT_EQ(lines[4], QByteArray("\"001\",\"Point 001\",\"1001\",\"Name1001\",\"176.00\",\"1,760\",\"2\",\"30\",\"1\",\"20\",\"\",\"\",\"179.00\",\"1,810.00\"\r"));
    EXPECT_EQ(lines[5], QByteArray("\"001\",\"Point 001\",\"1002\",\"Name1002\",\"176.00\",\"1,000\",\"\",\"\",\"\",\"\",\"8\",\"40\",\"168.00\",\"960.00\"\r"));
    // Totals of the three printed employees: 176 + 176 + 100 = 452 of normal time, and 179 + 168 +
    // 100.004, printed as 447.00. The 0.004 and 0.05 of 1003 vanish in the rounded overtime
    // columns but the 0.05 remains in the net.
    EXPECT_EQ(lines[7], QByteArray("\"3\",\"Employees Printed\",\"\",\"\",\"452.00\",\"3,260\",\"2.00\",\"30\",\"1.00\",\"20\",\"8.00\",\"40.00\","
                                   "\"447.00\",\"3,270.05\"\r"));
}

TEST_F(Overtime, FileNames)
{
    struct Case {
        int reportno;
        const char *periodmode, *flag122;
        bool just;
        const char* name;
    };
    // The date is the pay date as day, month and two-digit year. The currency label follows the
    // mode: N gives ZWG, A gives US$, and E and C both give Both. Just is added when the
    // overtime-only choice is on.
    const Case cases[] = {{1, "N", "N", true, "ABC Current Overtime 250324 ZWG Just.csv"},
                          {1, "A", "A", false, "ABC Current Overtime 250324 US$.csv"},
                          {2, "E", "E", false, "ABC Current 4 Overtime 250324 Both.csv"},
                          {1, "C", "C", true, "ABC Current Overtime 250324 Both Just.csv"}};
    Context& c = ctx();
    c.callmode = QStringLiteral("C");
    c.outfileext = QStringLiteral("csv");
    for (const Case& k : cases) {
        c.periodmode = QString::fromLatin1(k.periodmode);
        c.p7flag122 = QString::fromLatin1(k.flag122);
        overtimeFileName(k.reportno, k.just);
        EXPECT_EQ(vars().outfilename, QString::fromLatin1(k.name));
    }
    c.periodmode = QStringLiteral("N");
    c.p7flag122 = QStringLiteral("N");
    costOvertimeFileName();
    // The cost-centre name says Single for one currency where the other report says ZWG, and it
    // has two spaces before the date. Both are part of the expected name.
    EXPECT_EQ(vars().outfilename, QStringLiteral("ABC Current Overtime by Cost  250324 Single.csv"));
}

TEST_F(Overtime, ByCostCentreListsItsOwnRunAndKeepsTheMasterFile)
{
    const QStringList before = untouched();
    CostOvertimeOptions o;
    FrameCounts n;
    ASSERT_TRUE(costOvertimeRun(o, n));
    // The list is grouped by the employee's cost centre, so 1001 and 1003 come together although
    // their pay points differ; 1004 is left out as not current.
    EXPECT_EQ(table(QStringLiteral("select e3cost, e3number from qvcmaster where e3comp = 'ABC' order by e3cost, e3number")),
              (QStringList{QStringLiteral("C1|1001"), QStringLiteral("C1|1003"), QStringLiteral("C2|1002")}));
    auto rows = costOvertimeRows();
    const QStringList lines = linesOf(*costOvertimeLayout(o, QStringLiteral("P"), rows.get()));
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Cost Centre C1 Centre C1"))) << text.toStdString();
    // Salary, short time (hours, amount) and the net of the run.
    EXPECT_TRUE(lines.contains(QStringLiteral("1001 Name1001 176 1,760.00 2 30 1 20 179.00 1,810.00"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("1002 Name1002 176 1,000.00 8 40 168.00 960.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cost Centre Totals"))) << text.toStdString();
    EXPECT_EQ(untouched(), before) << "M1FLAG1 is never written";
    // Just the overtime: 1001 alone.
    o.justOvertime = true;
    ASSERT_TRUE(costOvertimeRun(o, n));
    EXPECT_EQ(table(QStringLiteral("select e3number from qvcmaster where e3comp = 'ABC'")), QStringList{QStringLiteral("1001")});
}

TEST_F(Overtime, ByCostCentreInTwoCurrenciesPrintsTheSalaryAndShortTimePairs)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("E");
    c.periodmode = QStringLiteral("E");
    earn("1001", 1, 11, 2, 30, 25, 0.2);
    // Code 14 takes the fourth place, so its hour and its ZWG 15 count although this is not the
    // four-rates report.
    earn("1001", 2, 14, 1, 15, 15, 0);
    FrameCounts n;
    ASSERT_TRUE(costOvertimeRun(CostOvertimeOptions{}, n));
    // In order: salary in ZWG and US$, short time in ZWG and US$, then its hours. The salary pair
    // comes from the master row, hence 50 and not 40.
    EXPECT_EQ(table(QStringLiteral("select p5amt8, p5amt9, p5amt10, p5amt11, p5amt12 from qvpmaster where p5comp = 'ABC' and p5number = '1002'")),
              QStringList{QStringLiteral("1000|50|40|2|8")});
    // Time and a half ZWG, US$, net ZWG 1,760 + 25 + 15, net time 176 + 2 + 1 + 1, double time, net US$ 50 + 0.2.
    EXPECT_EQ(row("1001"), QStringLiteral("25|0.2|1800|180|0|0|50.2"));
    auto rows = costOvertimeRows();
    const QStringList lines = linesOf(*costOvertimeLayout(CostOvertimeOptions{}, QStringLiteral("P"), rows.get()));
    EXPECT_TRUE(lines.contains(QStringLiteral("1002 Name1002 176 1,000.00 50.00 8 40 2 168.00 1,000.00 50.00"))) << lines.join('\n').toStdString();
}

TEST_F(Overtime, AFailurePartWayLeavesTheWorkRowsAndCodesAsBefore)
{
    FrameCounts n;
    // Two good runs first, so the work rows, the list and the settings hold real results that a
    // failed run could damage.
    ASSERT_TRUE(overtimeRun(options(), n));
    ASSERT_TRUE(costOvertimeRun(CostOvertimeOptions{}, n));
    dm().ibquorin.commit();
    exec(QStringLiteral("create exception ot_forced 'forced failure'"));
    // The third employee's row is refused as it is marked: after the first two have been written.
    exec(QStringLiteral("create trigger ot_fail for qvpmaster before insert or update as begin if (new.p5number = '1003' and new.p5comp = 'ABC' "
                        "and new.p5fmedaid = 'Y') then exception ot_forced; end"));
    dm().ibquorin.commit();
    // Taken after the trigger is in place and across both companies. It adds qvquest and qvppt to
    // the work tables, so a saved code or a pay point figure that survived the failure would show.
    const QStringList rows = table(QStringLiteral("select * from qvpmaster order by p5comp, p5ppt, p5number")) +
                             table(QStringLiteral("select * from qvcmaster order by e3comp, e3cost, e3number")) +
                             table(QStringLiteral("select * from qvquest order by q1comp")) + table(QStringLiteral("select * from qvppt order by p1comp, p1ppt"));
    OvertimeOptions o = options();
    // A code different from the saved 11; if the run kept its settings after failing, both the
    // qvquest row and the context would show 13.
    o.otime1 = 13;
    EXPECT_FALSE(overtimeRun(o, n));
    EXPECT_FALSE(costOvertimeRun(CostOvertimeOptions{true, false}, n));
    EXPECT_EQ(table(QStringLiteral("select * from qvpmaster order by p5comp, p5ppt, p5number")) +
                  table(QStringLiteral("select * from qvcmaster order by e3comp, e3cost, e3number")) +
                  table(QStringLiteral("select * from qvquest order by q1comp")) + table(QStringLiteral("select * from qvppt order by p1comp, p1ppt")),
              rows);
    EXPECT_EQ(ctx().q1otime1, 11);
    // One message for each failed run, and none from the two that succeeded.
    ASSERT_EQ(dialogs->texts().size(), 2) << dialogs->texts().join('|').toStdString();
}

} // namespace
