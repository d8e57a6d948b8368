// Control total allowances and deductions by period on a company beside a second company: lines of
// one pay point and line number in two periods sum to one row, a pay point missing from the
// pay-point table keeps its own code, a pay point with nothing to list prints its heading with a
// count of 0, every line number is summed, the viewed year is the one read, the other company's
// listing rows stay, and a failure part way keeps the listing as it was.
#include "reports/ytd/controlbyperiod.h"

#include "common/companytest.h"
#include "platform/dialogs.h"
#include "reports/engine/reportrender.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Loads one company database with control lines for two companies, runs the listing and checks it
// both as table rows and as printed text. The fixture seeds the same pay points and codes under
// ABC and XYZ, so that a read ignoring the company would change the figures. runControlByPeriod
// fills qvallp for allowances or qvdedp for deductions; table() then reads those tables back and
// printed() renders the layout made from the same options. The tests share the fixture's scripted
// dialogs, which take the place of the application's own between SetUp and TearDown.
class ControlByPeriod : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        auto d = std::make_unique<ScriptedDialogs>();
        // Ownership moves to setDialogs on the next line, so this raw pointer is taken first. It
        // is what lets a test count the messages shown, and it is valid only until TearDown puts
        // the earlier dialogs back.
        dialogs_ = d.get();
        held_ = setDialogs(std::move(d));
        ctx().c2name = QStringLiteral("ABC Traders");
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Office')"), {k});
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '002', 'Field')"), {k});
            exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc) values (?, 4, 'Bonus')"), {k});
            exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values (?, 7, 'Union')"), {k});
        }
        // pay point, period, line, allowance amount, quantity, deduction amount
        line("ABC", "001", 3, 4, 100, 2, 10);
        line("ABC", "001", 4, 4, 50.25, 1, 5);
        line("ABC", "001", 5, 4, 1000, 9, 1000);   // outside the periods chosen
        line("ABC", "002", 3, 4, 0, 0, 0);         // nothing to list
        line("ABC", "007", 3, 4, 70, 1, 7);        // not in the pay-point table
        line("ABC", "001", 3, 250, 3, 0, 0);       // a line number past 201
        line("ABC", "999", 3, 4, 5000, 5, 5000);   // the company's line
        line("XYZ", "001", 3, 4, 9000, 9, 9000);
        // Written out here because line() fixes the year at 2024. It has the same pay point,
        // period and line number as a 2024 row, so only the year tells them apart.
        exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6aamt, c6aqty) values ('ABC', '001', 2023, 3, 4, 800, 8)"));
        exec(QStringLiteral("insert into qvallp (a3comp, a3ppt, a3number, a3allow, a3seq, a3amt) values ('XYZ', '001', '1001', 4, 1, 1)"));
    }
    void TearDown() override
    {
        // Restored before the base class tears down, and by a move, which leaves held_ empty.
        setDialogs(std::move(held_));
        CompanyTest::TearDown();
    }
    // Adds one 2024 control line. seq is the line number the listing is keyed by; the deduction
    // code is 7 on each row, so a deduction listed under 4 shows that seq was used and not the
    // code.
    void line(const char* comp, const char* ppt, int period, int seq, double amt, double qty, double damt)
    {
        exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6aamt, c6aqty, c6dcode, c6damt) "
                            "values (?, ?, 2024, ?, ?, ?, ?, 7, ?)"),
             {QString::fromLatin1(comp), QString::fromLatin1(ppt), period, seq, amt, qty, damt});
    }
    // The range takes in periods 3 and 4 and ends at pay point 999, so the company's own line
    // falls inside it and has to be kept off the listing by the run itself.
    ControlByPeriodOptions options(bool deductions = false)
    {
        ControlByPeriodOptions o;
        o.deductions = deductions;
        o.year = 2024;
        o.fromperiod = 3;
        o.toperiod = 4;
        o.fromppt = QStringLiteral("001");
        o.toppt = QStringLiteral("999");
        return o;
    }
    // Gives each row as its trimmed values joined by '|', so one comparison covers values, row
    // count and order. A query that can return several rows needs an order by, or the comparison
    // depends on the order the database picks.
    QStringList table(const QString& sql)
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
    // The layout gets a plain pointer to the rows, so rows has to stay alive until render has
    // returned. The tests call this after a run with matching options.
    QStringList printed(const ControlByPeriodOptions& o)
    {
        auto rows = controlByPeriodRows(o);
        rep::LayoutPtr lay = controlByPeriodLayout(o, rows.get());
        const rep::Document doc = rep::render(*lay, true);
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all;
    }
    ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<Dialogs> held_;
};

TEST_F(ControlByPeriod, AllowancesSumPerPayPointAndLine)
{
    ControlByPeriodResult r;
    ASSERT_TRUE(runControlByPeriod(options(), r));
    // Six lines match company, year, periods and pay points: three of 001, one each of 002, 007
    // and 999. The count therefore includes the zero line and the company's line, though neither
    // reaches the listing.
    EXPECT_EQ(r.read, 6);
    EXPECT_EQ(table(QStringLiteral("select a3ppt, a3allow, a3qty, a3amt from qvallp where a3comp = 'ABC' order by a3ppt, a3allow")),
              (QStringList{QStringLiteral("001|4|3|150.25"), QStringLiteral("001|250|0|3"), QStringLiteral("007|4|1|70")}));
    EXPECT_EQ(table(QStringLiteral("select count(*) from qvallp where a3comp = 'XYZ'")), QStringList{QStringLiteral("1")});
    // 002 is marked for printing although it has no listing row; its heading and zero count are
    // checked below.
    EXPECT_EQ(table(QStringLiteral("select p1ppt, p1print from qvppt where p1comp = 'ABC' order by p1ppt")),
              (QStringList{QStringLiteral("001|Y"), QStringLiteral("002|Y")}));
    const QStringList lines = printed(options());
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("4 Bonus 3.00 150.25"))) << text.toStdString();
    // No description, and the quantity of 0 is left blank, so the line number is followed directly
    // by the amount.
    EXPECT_TRUE(lines.contains(QStringLiteral("250 3.00"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("2 Allowances Printed for Pay Point"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Pay Point 002 Field"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("0 Allowances Printed for Pay Point"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Pay Point 007"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("4 Bonus 1.00 70.00"))) << text.toStdString();
    // 2 for pay point 001, 0 for 002 and 1 for 007.
    EXPECT_TRUE(lines.contains(QStringLiteral("3 Allowances Printed for Company"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("5,000"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("800"))) << "another year";
}

TEST_F(ControlByPeriod, DeductionsAndTheViewedYear)
{
    ControlByPeriodResult r;
    ASSERT_TRUE(runControlByPeriod(options(true), r));
    EXPECT_EQ(table(QStringLiteral("select d4ppt, d4dedn, d4amt from qvdedp where d4comp = 'ABC' order by d4ppt, d4dedn")),
              (QStringList{QStringLiteral("001|4|15"), QStringLiteral("007|4|7")}));
    const QStringList lines = printed(options(true));
    EXPECT_TRUE(lines.contains(QStringLiteral("2 Deductions Printed for Company"))) << lines.join('\n').toStdString();
    // The 2023 row alone has quantity 8 and amount 800, so a run that mixed in 2024 would show
    // larger sums.
    ControlByPeriodOptions o = options();
    o.year = 2023;
    ASSERT_TRUE(runControlByPeriod(o, r));
    EXPECT_EQ(table(QStringLiteral("select a3ppt, a3allow, a3qty, a3amt from qvallp where a3comp = 'ABC'")), QStringList{QStringLiteral("001|4|8|800")});
}

TEST_F(ControlByPeriod, AFailurePartWayKeepsTheListingAsItWas)
{
    ControlByPeriodResult r;
    ASSERT_TRUE(runControlByPeriod(options(), r));
    const QStringList before = table(QStringLiteral("select * from qvallp order by a3comp, a3ppt, a3allow"));
    const QStringList ppts = table(QStringLiteral("select * from qvppt order by p1comp, p1ppt"));
    exec(QStringLiteral("create exception qvtest_refused 'refused'"));
    exec(QStringLiteral("create trigger qvtest_refuse for qvallp before insert as begin if (new.a3allow = 250) then exception qvtest_refused; end"));
    dm().ibquorin.commit();
    ControlByPeriodOptions o = options();
    o.fromperiod = 3;
    o.toperiod = 3;
    EXPECT_FALSE(runControlByPeriod(o, r));
    EXPECT_EQ(dialogs_->texts().size(), 1);
    EXPECT_EQ(table(QStringLiteral("select * from qvallp order by a3comp, a3ppt, a3allow")), before);
    EXPECT_EQ(table(QStringLiteral("select * from qvppt order by p1comp, p1ppt")), ppts);
}

} // namespace
