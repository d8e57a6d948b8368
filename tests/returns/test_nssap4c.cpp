// The NSSA P4C list: the period windows (a start on the period's last day belongs to it, period 1
// opens at the end of period 0 or the year's first day), the two amounts stored on the master
// record of this company only, the year's NSSA converted from the other currency at each period's
// own rate, a rate of 0 refused with nothing stored, and the month names.
#include "returns/nssa/nssap4c.h"

#include "reports/reportrender.h"

#include "support/company.h"
#include "support/fixtures.h"

#include <QDate>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using namespace qv::nssa;

int day(const char* date) { return QDate::fromString(QString::fromLatin1(date), "dd/MM/yyyy").dayOfYear(); }

TEST(NssaP4c, MonthNames)
{
    EXPECT_EQ(p4cMonthName(1, "31/01/2025"), "January");
    EXPECT_EQ(p4cMonthName(12, ""), "December");
    // A weekly payroll's period 14 is named by the month of its end day.
    EXPECT_EQ(p4cMonthName(14, "04/04/2025"), "April");
    EXPECT_EQ(p4cMonthName(14, ""), "");
}

struct NssaP4cFixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds); }

    void period(const QString& comp, int p, const char* mode, const char* endday, double rate)
    {
        exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, ?)",
             {comp, p, QString::fromLatin1(mode)});
        exec("insert into qvcodates (c3comp, c3year, c3period, c3endday, c3crossrate) values (?, 2025, ?, ?, ?)",
             {comp, p, QString::fromLatin1(endday), rate});
    }
    void employee(const QString& comp, const QString& number, const char* start, const char* end = nullptr)
    {
        exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1nssano, m1startyr, m1startdm, m1endyr, m1enddm, "
             "m1amount1, m1amount2) values (?, ?, '001', ?, 'First', 'N1', 2025, ?, ?, ?, -1, -1)",
             {comp, number, "Name" + number, day(start), end ? 2025 : 0, end ? day(end) : 0});
        exec("insert into qvdates (d3comp, d3number, d3start, d3end) values (?, ?, ?, ?)",
             {comp, number, QString::fromLatin1(start), end ? QString::fromLatin1(end) : QString()});
        exec("insert into qvmoney (m2comp, m2number, m2nssae, m2nssac) values (?, ?, 4.5, 4.5)", {comp, number});
    }
    void tran(const QString& comp, const QString& number, int p, double e, double c)
    {
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1nssae, t1nssac) values (?, ?, 2025, ?, ?, ?)",
             {comp, number, p, e, c});
    }
    void books(const QString& comp)
    {
        period(comp, 1, "N", "31/01/2025", 25);
        period(comp, 2, "A", "28/02/2025", 26);
        period(comp, 3, "N", "31/03/2025", 27);
        employee(comp, "00001", "01/01/2025");                 // the year's first day: period 1
        employee(comp, "00002", "31/01/2025");                 // period 1's last day
        employee(comp, "00003", "01/02/2025");                 // period 2
        employee(comp, "00004", "28/02/2025", "31/03/2025");   // period 2; left in period 3
        tran(comp, "00002", 1, 45, 45);                        // ZWG 90
        tran(comp, "00002", 2, 2, 2);                          // US$ 4 at 26
        tran(comp, "00002", 3, 50, 50);                        // after period 2
    }
    P4cOptions options(const QString& comp, int p, bool terminated = false)
    {
        P4cOptions o;
        o.comp = comp;
        o.companyMode = "N";
        o.year = 2025;
        o.period = p;
        o.terminated = terminated;
        return o;
    }
    QStringList numbers(const P4cResult& r)
    {
        QStringList out;
        for (const P4cLine& l : r.lines)
            out << l.number;
        return out;
    }
};

TEST(NssaP4cRun, PeriodWindowsAndStoredAmounts)
{
    NssaP4cFixture f;
    f.books("A01");
    f.books("B01");
    struct Case {
        int period;
        bool terminated;
        QStringList numbers;
    } cases[] = {
        {1, false, {"00001", "00002"}}, {2, false, {"00003", "00004"}}, {3, false, {}}, {3, true, {"00004"}},
        {2, true, {}},
    };
    for (const auto& c : cases) {
        const P4cResult r = runP4c(f.db(), f.options("A01", c.period, c.terminated));
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(f.numbers(r), c.numbers) << c.period << c.terminated;
    }
        P4cResult r = runP4c(f.db(), f.options("A01", 1));
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(double(r.lines[1].ytd), 90);
    EXPECT_DOUBLE_EQ(double(r.lines[1].mtd), 9);
    EXPECT_DOUBLE_EQ(double(r.lines[0].ytd), 0);  // no rows in the year
    // Period 2 is paid in US$: the ZWG period 1 goes in at its own rate (90 / 25), period 3 not at all.
    f.exec("update qvmaster set m1startdm = ? where m1number = '00002'", {day("01/02/2025")});
    r = runP4c(f.db(), f.options("A01", 2));
    ASSERT_EQ(f.numbers(r), (QStringList{"00002", "00003", "00004"}));
    EXPECT_DOUBLE_EQ(double(r.lines[0].ytd), 7.6);  // 90 / 25 + 4
    EXPECT_DOUBLE_EQ(f.one("select m1amount2 from qvmaster where m1comp = 'A01' and m1number = '00002'").toDouble(), 7.6);
    EXPECT_DOUBLE_EQ(f.one("select m1amount1 from qvmaster where m1comp = 'A01' and m1number = '00002'").toDouble(), 9);
    // A ZWG period takes the US$ period at its rate: 90 + 4 x 26 + 100.
    f.exec("update qvmaster set m1startdm = ? where m1number = '00002'", {day("01/03/2025")});
    r = runP4c(f.db(), f.options("A01", 3));
    ASSERT_EQ(f.numbers(r), QStringList{"00002"});
    EXPECT_DOUBLE_EQ(double(r.lines[0].ytd), 294);
    // The other company's records are not touched.
    EXPECT_EQ(f.one("select count(*) from qvmaster where m1comp = 'B01' and m1amount2 <> -1").toInt(), 0);

    // The printed list: one line per employee, the sums under them.
    Tqvqep4cform form;
    form.build(r, P4cCaptions{});
    const QStringList lines = qv::rep::pageLines(qv::rep::render(*form.QuickRep1), 0);
    EXPECT_TRUE(lines.contains("1 Employees Printed 9.00 294.00")) << lines.join('\n').toStdString();
}

TEST(NssaP4cRun, RateOfZeroStoresNothing)
{
    NssaP4cFixture f;
    f.books("A01");
    f.exec("update qvcodates set c3crossrate = 0 where c3period = 1");
    f.exec("update qvmaster set m1startdm = ? where m1number = '00002'", {day("01/02/2025")});
    const P4cResult r = runP4c(f.db(), f.options("A01", 2));  // the US$ period 2 needs period 1's rate
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains("period 1")) << r.failure.toStdString();
    EXPECT_EQ(f.one("select count(*) from qvmaster where m1comp = 'A01' and m1amount1 <> -1").toInt(), 0);
}

} // namespace
