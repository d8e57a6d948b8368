// The rounding, short time, salary and negative pay listings on a company beside a second company:
// who each marks, every printed figure its field, the short-time amount worked out in memory with
// the unit conversion, the salary change only against a last salary, negative pay with and without
// absent staff, and the master file never written (M1STAMT, M1FLAG1).
#include "reports/seldomlistings.h"

#include "common/companytest.h"
#include "common/currency.h"
#include "reports/reportrender.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// These tests follow four listings from marking to printed lines. For rounding, short time and
// negative pay a run first marks employees in QVPMASTER, then a rows object and a layout are made
// and rendered to text; the salary listing is made without a run. The choices come from ctx():
// period, time units and flags, which must be set before the rows are made. Snapshots of QVMASTER
// taken before and after a run show that the listings leave it alone.
class Seldom : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2name = QStringLiteral("ABC Traders");
        c.c2period = 3;
        // Two periods are updated while period 3 is current, so the last salary is the one of
        // period 2.
        c.yearupdates = 2;
        c.p7flag87 = QStringLiteral("N");
        c.p7flag122 = QStringLiteral("N");
        // The rate is by the day and short time by the hour, so the amount needs the 8 hours a
        // day: 80 x 4 / 8 = 40.
        c.c2timehd = QStringLiteral("D");
        c.c2stimehd = QStringLiteral("H");
        c.c2hpday = 8;
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Office')"), {k});
            // number, absent, short time, rate, salary, rounding bf, rounding allowance, negative bf, negative allowance
            const std::tuple<const char*, const char*, double, double, double, double, double, double, double> staff[] = {
                {"1001", "N", 4, 80, 1760, 0, 0.004, 0, 0}, {"1002", "N", 2, 50, 0, 0, 0, 0, 0},
                {"1003", "N", 0, 40, 880, 0.3, 0, 50, 0},   {"1004", "Y", 0, 40, 880, 0, 0, 0, -20}};
            // Each employee tests one choice: 1001 has rounding too small to print, 1002 short
            // time without a salary, 1003 rounding and negative pay brought forward, 1004 negative
            // pay while absent.
            for (const auto& [n, absent, stime, rate, salary, rbf, rall, negbf, negall] : staff) {
                const QString number = QString::fromLatin1(n);
                // M1STAMT 7 and M1FLAG1 'Q' are values no listing here would work out, so a write
                // to either shows in the snapshot.
                exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1fullname, m1ppt, m1absent, m1current, m1endyr, m1enddm, "
                                    "m1stime, m1rate, m1salary, m1stamt, m1flag1, m1grade, m1days) values (?, ?, ?, 'F', ?, '001', ?, 'Y', 0, 0, ?, ?, ?, 7, 'Q', 'G1', 22)"),
                     {k, number, QStringLiteral("Name") + number, QStringLiteral("Full ") + number, QString::fromLatin1(absent), stime, rate, salary});
                // Everyone starts unmarked at 'N'; marked() looks for 'Y'.
                exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fullname, p5fmedaid, p5endyr, p5enddm) values (?, '001', ?, ?, ?, 'N', 0, 0)"),
                     {k, number, QStringLiteral("Name") + number, QStringLiteral("Full ") + number});
                // The stored short-time amount is 99 for everyone, unlike the 40 worked out for
                // 1001, so the printed figure tells which source was used.
                exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3roundbf, m3roundall, m3stime, m3negbf, m3negall) values (?, ?, ?, ?, 99, ?, ?)"),
                     {k, number, rbf, rall, negbf, negall});
                exec(QStringLiteral("insert into qvmoney (m2comp, m2number, m2negbf, m2negall) values (?, ?, ?, ?)"), {k, number, negbf, negall});
            }
        }
        // The last updated period's salaries: 1001 had 1,600.00; 1003 none.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1salary) values ('ABC', '1001', 2024, 2024, 2, 1600)"));
        // An older salary that must lose to period 2: measured against 999 the change would be 761
        // and not 160.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1salary) values ('ABC', '1001', 2024, 2024, 1, 999)"));
    }
    QStringList table(const QString& sql)
    {
        // A row becomes one line of its trimmed values joined by "|", so whole tables can be
        // compared as lists.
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
    // All fields of both companies in a fixed order, so a change to any stored value makes the
    // snapshots differ, apart from padding blanks.
    QStringList master() { return table(QStringLiteral("select * from qvmaster order by m1comp, m1number")); }
    // Only ABC's marks are read.
    QStringList marked() { return table(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y' order by p5number")); }
    static QStringList linesOf(rep::Layout& lay)
    {
        const rep::Document doc = rep::render(lay, true);
        QStringList all;
        // Page by page, so a line is found whichever page it falls on.
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all;
    }
    static FrameOptions all()
    {
        // Only the pay point range is set, wide enough for 001; the other options keep their
        // defaults.
        FrameOptions o;
        o.fromppt = QStringLiteral("001");
        o.toppt = QStringLiteral("999");
        return o;
    }
};

TEST_F(Seldom, RoundingMarksAnyNonZeroAmount)
{
    FrameCounts n;
    ASSERT_TRUE(roundingRun(all(), n));
    // The test is on the stored amount and not the printed one: 0.004 counts for 1001 and 0.3 for
    // 1003, while 1002 and 1004 have zeros.
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("1001"), QStringLiteral("1003")}));
    // The layout is handed a plain pointer to these rows, so they are kept in a variable that
    // lasts until the rendering is done.
    auto rows = roundingRows(all());
    const QStringList lines = linesOf(*roundingLayout(QStringLiteral("P"), false, rows.get()));
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("1001 Name1001 0.00 0.00"))) << "0.004 prints as 0.00 but is listed";
    EXPECT_TRUE(lines.contains(QStringLiteral("1003 Name1003 0.30 0.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Current Rounding Amounts"))) << text.toStdString();
}

TEST_F(Seldom, ShortTimeWorkedOutInMemoryNeverStored)
{
    // Hours into a daily rate divide: 80 x 4 / 8 = 40.
    EXPECT_DOUBLE_EQ(shortTimeAmount(80, 4, QStringLiteral("H"), QStringLiteral("D"), 8), 40);
    // Days into an hourly rate multiply: 10 x 4 x 8 = 320.
    EXPECT_DOUBLE_EQ(shortTimeAmount(10, 4, QStringLiteral("D"), QStringLiteral("H"), 8), 320);
    EXPECT_DOUBLE_EQ(shortTimeAmount(10, 4, QStringLiteral("H"), QStringLiteral("H"), 8), 40);
    // With no hours a day the units are left unconverted, 10 x 4 = 40, which avoids a division by
    // zero.
    EXPECT_DOUBLE_EQ(shortTimeAmount(10, 4, QStringLiteral("H"), QStringLiteral("D"), 0), 40);
    const QStringList before = master();
    FrameCounts n;
    ASSERT_TRUE(shortTimeRun(n));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("1001")}) << "1002 has short time but no salary";
    auto rows = shortTimeRows();
    QStringList lines = linesOf(*shortTimeLayout(QStringLiteral("P"), false, rows.get()));
    // 80 x 4 hours / 8 hours a day = 40.00.
    EXPECT_TRUE(lines.contains(QStringLiteral("1001 Name1001 F 4.00 40.00"))) << lines.join('\n').toStdString();
    EXPECT_EQ(master(), before) << "M1STAMT is not written";
    // A generated period prints its own amounts.
    ctx().p7flag87 = QStringLiteral("Y");
    // Made again after the flag is changed; the marks of the one run above still serve.
    rows = shortTimeRows();
    lines = linesOf(*shortTimeLayout(QStringLiteral("P"), false, rows.get()));
    EXPECT_TRUE(lines.contains(QStringLiteral("1001 Name1001 F 4.00 99.00"))) << lines.join('\n').toStdString();
}

TEST_F(Seldom, SalaryChangeOnlyAgainstALastSalary)
{
    auto rows = salaryRows(all());
    const QStringList lines = linesOf(*salaryLayout(1, QStringLiteral("P"), false, rows.get()));
    const QString text = lines.join(QLatin1Char('\n'));
    // 1,760 against 1,600: 160.00 and 10.00 per cent.
    EXPECT_TRUE(text.contains(QStringLiteral("1001 Full 1001 G1 22 0 80.00 1,760 1,600 160.00 10.00"))) << text.toStdString();
    // 1003 has no transaction, so the last salary prints as 0.
    EXPECT_TRUE(text.contains(QStringLiteral("1003 Full 1003 G1 22 0 40.00 880 0"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("1004"))) << "absent";
    // The blank at the end of the text matters: a change or a percentage would follow the 0 after
    // a blank, so its absence proves that nothing more is printed.
    EXPECT_FALSE(text.contains(QStringLiteral("1003 Full 1003 G1 22 0 40.00 880 0 "))) << "no change printed without a last salary";
}

TEST_F(Seldom, NegativePayMarksItsOwnRowsAndKeepsTheMasterFile)
{
    const QStringList before = master();
    FrameCounts n;
    ASSERT_TRUE(negativePayRun(false, n));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("1003")});
    // The second run adds the absent 1004, whose only amount is an allowance of -20, and 1003
    // stays marked.
    ASSERT_TRUE(negativePayRun(true, n));
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("1003"), QStringLiteral("1004")}));
    auto rows = negativePayRows();
    const QStringList lines = linesOf(*negativePayLayout(true, rows.get()));
    const QString text = lines.join(QLatin1Char('\n'));
    // Pay point, number, full name, then the amount brought forward and the allowance.
    EXPECT_TRUE(lines.contains(QStringLiteral("001 1003 Full 1003 50.00 0.00"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("001 1004 Full 1004 0.00 -20.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Absent Employees Included"))) << text.toStdString();
    EXPECT_EQ(master(), before) << "M1FLAG1 is not written";
}

// Negative pay of a company paying both currencies: a current period paid in US$ alone (its
// company-total row's mode "A", read as the run reads it) prints one pair of columns headed US$;
// one paid in both currencies the ZWG and the US$ pairs. (The fixture's company-total row is
// written as its other rows are.)
TEST_F(Seldom, NegativePayOfAPeriodPaidInUsdAloneIsInUsd)
{
    Context& c = ctx();
    // The fixture sets this to N; E makes the company pay in both currencies.
    c.p7flag122 = QStringLiteral("E");
    // Matches the tax year of the company-total row below.
    c.viewyear = 2024;
    exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values ('ABC', '999', 2024, 3, 'A')"));
    FrameCounts n;
    ASSERT_TRUE(negativePayRun(true, n));
    for (const char* mode : {"A", "E"}) {
        SCOPED_TRACE(mode);
        // The same row is switched from A to E, so one run's marks serve both passes and only the
        // currency mode differs.
        exec(QStringLiteral("update qvcotots set c7usenostra = ? where c7comp = 'ABC' and c7period = 3"), {QString::fromLatin1(mode)});
        c.fromperiod = c.toperiod = c.c2period;
        // Called after the row's mode and the period range are set and before the rows and layout
        // are made, as the headings must follow that mode.
        a303currentusd();
        auto rows = negativePayRows();
        const QString text = linesOf(*negativePayLayout(true, rows.get())).join(QLatin1Char('\n'));
        const bool usd = QLatin1String(mode) == QLatin1String("A");
        // For A the title carries US$ once; for E it must not, and the check below expects US$ in
        // the column headings instead.
        EXPECT_EQ(text.contains(QStringLiteral("Absent Employees Included   US$")), usd) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("US$ Brought")), !usd) << text.toStdString();
    }
}

} // namespace
