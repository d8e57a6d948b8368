// The overtime listings' own rule as a table (units, absent time, "Just Print" at 0.004 and 0.01,
// two currencies, four rates), the file names, and "Just Print" over a quantity of overtime below
// a cent, which no pay run stores. The listings over a run-made period are app_payrunovertime.
#include "reports/period/overtimereport.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "reports/engine/reportrender.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class Overtime : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2name = QStringLiteral("ABC Traders");
        c.c2period = 3;
        c.c2paydate = QStringLiteral("25/03/2024");
        c.yearupdates = 2;
        c.p7flag122 = QStringLiteral("N");
        c.periodmode = QStringLiteral("N");
        c.p7flag44 = QStringLiteral("N");
        c.c2timehd = c.c2otimehd = c.c2stimehd = QStringLiteral("H");
        c.c2hpday = 8;
        c.c2normaltime = 180;
        c.q1otime1 = 11;
        c.q1otime2 = 12;
        c.fromppt = QStringLiteral("001");
        c.toppt = QStringLiteral("001");
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '001', 'Point 001')"));
        for (const auto& [code, shortName] : {std::pair{11, "Time Half"}, std::pair{12, "Double"}})
            exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1type, a1short, a1desc, a1bigrate) values ('ABC', ?, 'O', ?, ?, 1.5)"),
                 {code, QString::fromLatin1(shortName), QStringLiteral("Desc ") + QString::fromLatin1(shortName)});
        // number, salary, time and a half (hours, amount): 1003's 0.004 hours are below the cent
        // the pay run stores its overtime slots to (its hours are written as cents), so no run
        // makes his rows; 1001, paid 2 hours, stands beside him in the same company.
        const std::tuple<const char*, double, double, double> staff[] = {{"1001", 1760, 2, 30}, {"1003", 500, 0.004, 0.05}};
        for (const auto& [n, salary, q1, a1] : staff) {
            const QString number = QString::fromLatin1(n);
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1fullname, m1ppt, m1cost, m1absent, m1current, m1endyr, "
                                "m1enddm, m1days, m1salary, m1rate, m1nstsal, m1stamt, m1flag1) values ('ABC', ?, ?, 'F', ?, '001', 'C1', 'N', 'Y', 0, 0, "
                                "176, ?, 5, 0, 7, 'Q')"),
                 {number, QStringLiteral("Name") + number, QStringLiteral("Full ") + number, salary});
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fullname, p5fmedaid, p5endyr, p5enddm, p6total1) "
                                "values ('ABC', '001', ?, ?, ?, 'N', 0, 0, 999)"),
                 {number, QStringLiteral("Name") + number, QStringLiteral("Full ") + number});
            // The period's salary beside the sub-cent overtime of the same hand-made company.
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3salary, m3nstsal, m3stqty, m3stime, m3nststamt) values ('ABC', ?, ?, 0, 0, 0, 0)"),
                 {number, salary});
            // The overtime slots: 0.004 hours, a quantity below the cent no run stores.
            exec(QStringLiteral("insert into qvpayallow (p3comp, p3number, p3otimeq1, p3otime1, p3otimeq2, p3otime2) values ('ABC', ?, ?, ?, 0, 0)"),
                 {number, q1, a1});
        }
        exec(QStringLiteral("insert into qvquest (q1comp, q1seq, q1otime1, q1otime2) values ('ABC', '0', 11, 12)"));
    }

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
    static QStringList marked() { return table(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y' order by p5number")); }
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
        o.ranges.toppt = QStringLiteral("001");
        o.justOvertime = just;
        o.otime1 = 11;
        o.otime2 = 12;
        return o;
    }
    QStringList printed(const OvertimeOptions& o, const QString& printmode = QStringLiteral("P"))
    {
        auto rows = overtimeRows(o.ranges);
        return linesOf(*overtimeLayout(o, printmode, overtimeCodes(o.otime1, o.otime2), rows.get()));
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
    OvertimeInput twoCurrency = input(2, 300, 1, 200);
    twoCurrency.qty[2] = 0.5;
    twoCurrency.amt[2] = 90;
    twoCurrency.zwg = {100, 200, 90, 0};
    twoCurrency.usd = {8, 0, 0, 0};
    OvertimeInput notCurrent = input(5, 500, 0, 0);
    notCurrent.current = false;
    const QString D = QStringLiteral("D"), H = QStringLiteral("H");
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
        in.current = k.current;
        const OvertimeFigures f = overtimeFigures(in, u, k.two, k.four, k.just);
        EXPECT_NEAR(f.netTime, k.netTime, 1e-6) << k.what;
        EXPECT_NEAR(f.netAmount, k.netAmount, 1e-6) << k.what;
        EXPECT_NEAR(f.shortQty, k.shortQty, 1e-6) << k.what;
        EXPECT_NEAR(f.shortAmount, k.shortAmount, 1e-6) << k.what;
        EXPECT_EQ(f.printed, k.printed) << k.what;
        if (k.two) {
            EXPECT_NEAR(f.netUsd, 58, 1e-6) << k.what;
        }
    }
}

TEST_F(Overtime, JustPrintTakesOvertimeOfAtLeastOneCent)
{
    FrameCounts n;
    ASSERT_TRUE(overtimeRun(options(1, true), n));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("1001")}) << "0.004 is no overtime";
    exec(QStringLiteral("update qvpayallow set p3otimeq1 = 0.01 where p3comp = 'ABC' and p3number = '1003'"));
    ASSERT_TRUE(overtimeRun(options(1, true), n));
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("1001"), QStringLiteral("1003")}));
    const QString text = printed(options(1, true)).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Only Overtime"))) << text.toStdString();
}

TEST_F(Overtime, FileNames)
{
    struct Case {
        int reportno;
        const char *periodmode, *flag122;
        bool just;
        const char* name;
    };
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
    EXPECT_EQ(vars().outfilename, QStringLiteral("ABC Current Overtime by Cost  250324 Single.csv"));
}

} // namespace
