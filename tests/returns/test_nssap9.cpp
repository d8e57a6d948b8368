// The NSSA P9 claim form: the 65th birthday, age and words of the form, the twelve-month look-back
// into QVTEMP (a US$ period in the US$ columns, a row a year before the last pay left out, this
// company's work rows only), an end date outside the range, and the former employee's age worked out
// from the archived birth date.
#include "reports/nssap9.h"

#include "reports/reportrender.h"

#include "support/company.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using namespace qv::nssa;

TEST(NssaP9, Words)
{
    EXPECT_EQ(p9SixtyFifth("15/06/1960", "30/06/2025"), "15/06/2025");
    EXPECT_EQ(p9SixtyFifth("", "30/06/2025"), "30/06/2026");
    EXPECT_EQ(p9Age("15/06/1960", "14/06/2025"), 64);
    EXPECT_EQ(p9Age("15/06/1960", "15/06/2025"), 65);
    EXPECT_EQ(p9Age("", "15/06/2025"), 0);
    EXPECT_EQ(p9SexWord("M"), "Male");
    EXPECT_EQ(p9SexWord("F"), "Female");
    const std::pair<const char*, const char*> marital[] = {{"", "Single"}, {"S", "Single"}, {"M", "Married"}, {"D", "Divorced"},
                                                           {"W", "Widowed"}, {"X", "Separated"}};
    for (const auto& [code, word] : marital)
        EXPECT_EQ(p9MaritalWord(code), word) << code;
}

struct NssaP9Fixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds); }

    void books(const QString& comp)
    {
        for (int p = 1; p <= 6; ++p)
            exec("insert into qvcodates (c3comp, c3year, c3period, c3endday) values (?, 2025, ?, ?)",
                 {comp, p, QStringLiteral("28/%1/2025").arg(p, 2, 10, QLatin1Char('0'))});
        exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, 2, 'A')", {comp});
        exec("insert into qvmaster (m1comp, m1number, m1name, m1first, m1sex) values (?, '00001', 'Moyo', 'Rudo', 'M')", {comp});
        exec("insert into qvdates (d3comp, d3number, d3birth, d3end) values (?, '00001', '15/06/1960', '15/03/2025')", {comp});
        exec("insert into qvmaster (m1comp, m1number, m1name) values (?, '00002', 'Still')", {comp});
        exec("insert into qvdates (d3comp, d3number, d3end) values (?, '00002', '')", {comp});
        auto tran = [&](const QString& number, int year, int p, const char* pay, double e, double salary) {
            exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1nssai, t1nssae, t1nssac, t1salary, t1gross) "
                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {comp, number, year, p, QString::fromLatin1(pay), salary, e, e, salary, salary});
        };
        tran("00001", 2024, 3, "28/03/2024", 9, 200);   // 365 days before the last pay: out
        tran("00001", 2024, 4, "28/04/2024", 10, 300);
        tran("00001", 2025, 1, "28/01/2025", 11, 400);
        tran("00001", 2025, 2, "28/02/2025", 1.5, 50);  // US$ period
        tran("00001", 2025, 3, "28/03/2025", 12, 500);
        tran("00002", 2025, 1, "28/01/2025", 11, 400);
    }
};

TEST(NssaP9Run, LookBackOfTheLastTwelveMonths)
{
    NssaP9Fixture f;
    f.books("A01");
    f.books("B01");
    f.exec("insert into qvtemp (t4comp, t4number, t4seq, t4amt1) values ('A01', '00001', 9, 99)");  // the last run's row
    P9CurrentOptions o{"A01", "00001", "N", 2025, 1, 6};
    const P9Result r = runP9Current(f.db(), o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_TRUE(r.inRange);
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[0].payDate, "28/04/2024");
    EXPECT_DOUBLE_EQ(r.rows[2].employee, 0);
    EXPECT_DOUBLE_EQ(r.rows[2].usdEmployee, 1.5);
    EXPECT_DOUBLE_EQ(r.rows[2].usdEmployer, 1.5);
    EXPECT_DOUBLE_EQ(r.rows[3].employee, 12);
    EXPECT_DOUBLE_EQ(r.lastSalary, 500);
    EXPECT_EQ(f.one("select count(*) from qvtemp where t4comp = 'A01'").toInt(), 4);
    EXPECT_DOUBLE_EQ(f.one("select sum(t4amt1) from qvtemp where t4comp = 'A01'").toDouble(), 33);
    EXPECT_DOUBLE_EQ(f.one("select sum(t4amt4) from qvtemp where t4comp = 'A01'").toDouble(), 1.5);

    // The printed totals are the rows' sums.
    P9Particulars p;
    ASSERT_TRUE(readP9Current(f.db(), "A01", "00001", p));
    Tqvqnssap9 form;
    form.build(p, r, P9Captions{}, false);
    const QStringList lines = qv::rep::pageLines(qv::rep::render(*form.QuickRep1), 0);
    EXPECT_TRUE(lines.contains("Totals 1,250.00 33.00 33.00 1.50 1.50")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Sex Male")) << lines.join('\n').toStdString();

    // An employee who has not left: no rows, and the work rows of the last employee are gone.
    f.exec("insert into qvtemp (t4comp, t4number, t4seq) values ('A01', '00002', 1)");
    const P9Result s = runP9Current(f.db(), P9CurrentOptions{"A01", "00002", "N", 2025, 1, 6});
    ASSERT_TRUE(s.ok);
    EXPECT_FALSE(s.inRange);
    EXPECT_TRUE(s.rows.empty());
    EXPECT_EQ(f.one("select count(*) from qvtemp where t4number = '00002'").toInt(), 0);
    // Leaving after the range's last period is outside it too.
    EXPECT_FALSE(runP9Current(f.db(), P9CurrentOptions{"A01", "00001", "N", 2025, 1, 2}).inRange);
    EXPECT_EQ(f.one("select count(*) from qvtemp where t4comp = 'B01'").toInt(), 0);
}

// A period of both currencies in which the employee was paid only in US$ keeps his pay in its US$
// columns (the local gross, net and PAYE are 0): it is still his last pay, so the look-back runs
// from it and the April 2024 row falls out of the twelve months.
TEST(NssaP9Run, APeriodPaidOnlyInUsdIsTheLastPay)
{
    NssaP9Fixture f;
    f.books("A01");
    f.exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1usenostra, t1gross, t1net, t1paye, t1nstgross, "
           "t1nstnet, t1nstpaye) values ('A01', '00001', 2025, 4, '28/04/2025', 'E', 0, 0, 0, 800, 640, 160)");
    const P9Result r = runP9Current(f.db(), P9CurrentOptions{"A01", "00001", "N", 2025, 1, 6});
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].payDate, "28/01/2025");
}

TEST(NssaP9Run, FormerEmployeesAgeFromTheArchive)
{
    NssaP9Fixture f;
    f.exec("insert into qvxmaster (x2comp, x2number, x2name, x2first, x2birth, x2enddate, x2sex) values "
           "('A01', '00007', 'Banda', 'Joe', '20/07/1960', '31/05/2025', 'F')");
    f.exec("insert into qvxtran (x4comp, x4number, x4taxyear, x4period, x4paydate, x4nssai, x4nssae, x4nssac, x4salary) values "
           "('A01', '00007', 2025, 5, '28/05/2025', 800, 36, 36, 800)");
    P9Particulars p;
    ASSERT_TRUE(readP9Former(f.db(), "A01", "00007", p));
    EXPECT_EQ(p.age, 64);
    EXPECT_FALSE(readP9Former(f.db(), "B01", "00007", p));
    const P9Result r = readP9FormerRows(f.db(), "A01", "00007");
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.lastSalary, 800);
    Tqvqnssap9 form;
    form.build(p, r, P9Captions{}, true);
    const QStringList lines = qv::rep::pageLines(qv::rep::render(*form.QuickRep2), 0);
    EXPECT_TRUE(lines.contains("Age 64")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Last Salary 800.00")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Totals 800.00 36.00 36.00")) << lines.join('\n').toStdString();
}

} // namespace
