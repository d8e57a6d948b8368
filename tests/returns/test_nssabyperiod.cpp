// The NSSA report by period: the per-period conversion, a whole run beside a second company with
// the same numbers (its year-to-date rows, its q1flag52 and its pay points untouched), the rows
// written (QVYTDTOTALS, QVPPT; the history's t1insure left as stored), the printed totals against
// the rows, and the rate caption of a 2019 period. The conversion to US$ and the runs that must
// stop are over a history the pay run made, in the app tests (app_payrunnssabyperiod).
#include "returns/nssa/nssabyperiod.h"

#include "reports/reportoutput.h"
#include "reports/reportrender.h"

#include "support/company.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace qv::nssa;

TEST(NssaByPeriod, PeriodConversion)
{
    struct Case {
        const char* mode;
        long double rate, amount, expected;
    } cases[] = {
        {"A", 25, 10, 250}, {"B", 13.5L, 2, 27}, {"A", 1, 12.34L, 12.34L}, {"N", 25, 10, 10},
        {"E", 25, 10, 10},  {"C", 0, 10, 10},    {"N", 0, 7, 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(double(byPeriodAmount(c.amount, c.mode, c.rate)), double(c.expected)) << c.mode << " " << double(c.rate);
    EXPECT_THROW(byPeriodAmount(10, "A", 0), std::runtime_error);
    EXPECT_THROW(byPeriodAmount(10, "B", -1), std::runtime_error);
    // "Convert Amts to US$": the US$ periods as they are, the others divided by their rate.
    const Case usd[] = {
        {"A", 25, 10, 10}, {"B", 0, 2, 2}, {"N", 25, 100, 4}, {"E", 3, 10, 3.33L}, {"C", 1, 12.34L, 12.34L}, {"N", 8, -5, -0.63L},
    };
    for (const auto& c : usd)
        EXPECT_DOUBLE_EQ(double(byPeriodAmount(c.amount, c.mode, c.rate, true)), double(c.expected)) << c.mode << " " << double(c.rate);
    EXPECT_THROW(byPeriodAmount(10, "N", 0, true), std::runtime_error);
    EXPECT_THROW(byPeriodAmount(10, "E", -2, true), std::runtime_error);
}

struct NssaByPeriodFixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds); }

    void employee(const QString& comp, const QString& number, const QString& ppt, const QString& council,
                  const QString& etype = "P")
    {
        exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1nssano, m1idno, m1nec) "
             "values (?, ?, ?, ?, 'First', 'N1', 'ID1', ?)",
             {comp, number, ppt, "Name" + number.trimmed(), council});
        exec("insert into qvpersonal (p6comp, p6number, p6etype) values (?, ?, ?)", {comp, number, etype});
        exec("insert into qvpmaster (p5comp, p5ppt, p5number) values (?, ?, ?)", {comp, ppt, number});
    }
    // netsal, backpay, nssai, nssae, nssac; t1insure holds the insurable earnings, as the pay
    // update stores them.
    void tran(const QString& comp, const QString& number, int p, double netsal, double backpay, double nssai, double e,
              double c)
    {
        // Each case's history, by hand: two companies in one file and figures no one run makes.
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1backpaysal, t1nssai, t1nssae, t1nssac, t1insure) "
             "values (?, ?, 2025, ?, ?, ?, ?, ?, ?, ?)",
             {comp, number, p, netsal, backpay, nssai, e, c, nssai});
    }
    // The history rows of `comp` whose t1insure is no longer the insurable earnings stored.
    int rewrittenInsure(const char* comp)
    {
        return one("select count(*) from qvtran where t1comp = ? and t1insure is distinct from t1nssai", {QString::fromLatin1(comp)}).toInt();
    }
    void books(const QString& comp)
    {
        exec("insert into qvquest (q1comp, q1seq, q1flag52) values (?, '0', 'A')", {comp});
        for (const char* p : {"001", "002"})
            exec("insert into qvppt (p1comp, p1ppt, p1desc, p1total1) values (?, ?, 'Pay point', 99)", {comp, QString::fromLatin1(p)});
        exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, 3, 'N')", {comp});
        exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, 4, 'A')", {comp});
        exec("insert into qvcodates (c3comp, c3year, c3period, c3crossrate) values (?, 2025, 3, 25)", {comp});
        exec("insert into qvcodates (c3comp, c3year, c3period, c3crossrate) values (?, 2025, 4, 20)", {comp});
        // The Complete YTD Totals' row of an earlier run.
        exec("insert into qvytdtotals (y10comp, y10number, y10seq, y10a1amt) values (?, '00099', 1, 5)", {comp});
        employee(comp, "00001", "001", "E01");
        tran(comp, "00001", 3, 1000, 100, 1000, 45, 45);        // ZWG period
        tran(comp, "00001", 4, 50, 0, 50, 2.25, 2.25);          // US$ period at 20
        tran(comp, "00001", 5, 777, 0, 777, 9, 9);              // outside the range
        employee(comp, "00002", "002", "e01");                  // the same council in other letters
        tran(comp, "00002", 3, 2000, 0, 2000, 90, 90);
        employee(comp, "00003", "002", "T02");                  // NSSA only, no WCIF salary
        tran(comp, "00003", 3, 0, 0, 0, -5, -5);
        employee(comp, "00004", "001", "E01", "N");             // employment type "N": never computed
        tran(comp, "00004", 3, 3000, 0, 3000, 135, 135);
        exec("insert into qvnec (n2nec, n2name, n2wcif) values ('E01', 'Engineering', 1.5)");
    }
    ByPeriodOptions options(const QString& comp)
    {
        ByPeriodOptions o;
        o.comp = comp;
        o.companyMode = "N";
        o.year = 2025;
        o.fromPeriod = 3;
        o.toPeriod = 4;
        o.companyCouncil = "E01";
        return o;
    }
};

TEST(NssaByPeriodRun, ThisCompanysRowsAndTotals)
{
    NssaByPeriodFixture f;
    f.books("A01");
    f.exec("delete from qvnec");
    f.books("B01");
    f.exec("insert into qvnec (n2nec, n2name, n2wcif) values ('T02', 'Transport', 2)");
    ByPeriodResult r = runNssaByPeriod(f.db(), f.options("A01"));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    ASSERT_EQ(r.lines.size(), 3u);
    // 00001: 1100 + 50 x 20 WCIF salary, insurable unconverted 1050, NSSA 45 + 45 x 20 each way.
    const ByPeriodLine& a = r.lines[0];
    EXPECT_EQ(a.number, "00001");
    EXPECT_DOUBLE_EQ(double(a.wcifSalary), 2100);
    EXPECT_DOUBLE_EQ(double(a.insurable), 1050);
    EXPECT_DOUBLE_EQ(double(a.employeeNssa), 90);
    EXPECT_DOUBLE_EQ(double(a.employerNssa), 90);
    EXPECT_DOUBLE_EQ(double(a.wcif), 31.5);
    EXPECT_DOUBLE_EQ(double(r.lines[1].wcif), 30);  // "e01" takes E01's 1.5 %
    EXPECT_EQ(r.lines[2].number, "00003");
    EXPECT_TRUE(r.lines[2].paysNssa);
    EXPECT_EQ(r.councils, (std::vector<QString>{"E01"}));
    EXPECT_TRUE(r.missingCouncils.isEmpty());

    // QVYTDTOTALS holds this run's rows of A01 only; B01's earlier row stays.
    QSqlQuery q = f.db().exec("select y10number, y10a1amt, y10a1qty, y10a2amt, y10a2qty, y10d1amt, y10d2amt from qvytdtotals "
                              "where y10comp = 'A01' order by y10number");
    std::vector<QString> seen;
    while (q.next())
        seen.push_back(q.value(0).toString().trimmed() + ":" + QString::number(q.value(1).toDouble()) + "/"
                       + QString::number(q.value(2).toDouble()) + "/" + QString::number(q.value(3).toDouble()) + "/"
                       + QString::number(q.value(4).toDouble()) + "/" + QString::number(q.value(5).toDouble()) + "/"
                       + QString::number(q.value(6).toDouble()));
    EXPECT_EQ(seen, (std::vector<QString>{"00001:2100/1050/90/90/180/31.5", "00002:2000/2000/90/90/180/30",
                                          "00003:0/0/-5/-5/-10/0"}));
    EXPECT_EQ(f.one("select count(*) from qvytdtotals where y10comp = 'B01' and y10number = '00099'").toInt(), 1);
    // The year-to-date totals of A01 are not ready for the ITF16 file any more; B01's still are.
    EXPECT_EQ(f.one("select q1flag52 from qvquest where q1comp = 'A01'").toString().trimmed(), "N");
    EXPECT_EQ(f.one("select q1flag52 from qvquest where q1comp = 'B01'").toString().trimmed(), "A");
    // The history is only read: t1insure keeps the insurable earnings stored, in both companies.
    EXPECT_GT(f.one("select count(*) from qvtran where t1comp = 'A01'").toInt(), 0);
    EXPECT_EQ(f.rewrittenInsure("A01"), 0);
    EXPECT_EQ(f.rewrittenInsure("B01"), 0);
    // The pay points' WCIF and counts; B01's pay points keep their figures.
    QSqlQuery p = f.db().exec("select p1ppt, p1print, p1count1, p1count2, p1total1 from qvppt where p1comp = 'A01' order by p1ppt");
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(1).toString(), "Y");
    EXPECT_EQ(p.value(2).toInt(), 1);
    EXPECT_EQ(p.value(3).toInt(), 1);
    EXPECT_DOUBLE_EQ(p.value(4).toDouble(), 31.5);
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(2).toInt(), 2);
    EXPECT_EQ(p.value(3).toInt(), 2);
    EXPECT_DOUBLE_EQ(p.value(4).toDouble(), 30);
    EXPECT_DOUBLE_EQ(f.one("select sum(p1total1) from qvppt where p1comp = 'B01'").toDouble(), 198);
    EXPECT_EQ(f.one("select count(*) from qvpmaster where p5comp = 'A01' and p5fmedaid = 'Y'").toInt(), 3);
    EXPECT_EQ(f.one("select count(*) from qvpmaster where p5comp = 'B01' and p5fmedaid = 'Y'").toInt(), 0);

    // Printed: each pay point's totals and the company totals are the sums of its lines.
    Tqvqgnssaform form;
    ByPeriodCaptions cap;
    cap.company = "A01 Test";
    form.build(r, cap);
    const qv::rep::Document doc = qv::rep::render(*form.QuickRep1);
    const QString text = qv::rep::pageLines(doc, 0).join('\n');
    EXPECT_TRUE(text.contains("Pay Point Totals 2,100.00 1,050.00 90.00 90.00 180.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("Pay Point Totals 2,000.00 2,000.00 85.00 85.00 170.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("Company Totals 4,100.00 3,050.00 175.00 175.00 350.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("Total for Workmen's Comp 61.50")) << text.toStdString();
    EXPECT_TRUE(text.contains("Employees Paying NSSA 3")) << text.toStdString();
    // "Print Totals Only": no employee lines, the same totals.
    Tqvqgnssaform totals;
    cap.totalsOnly = true;
    totals.build(r, cap);
    const QString totalsText = qv::rep::pageLines(qv::rep::render(*totals.QuickRep1), 0).join('\n');
    EXPECT_TRUE(totalsText.contains("Only Totals Printed")) << totalsText.toStdString();
    EXPECT_FALSE(totalsText.contains("Name00001")) << totalsText.toStdString();
    EXPECT_TRUE(totalsText.contains("Company Totals 175.00 175.00 350.00")) << totalsText.toStdString();

    // The second company with the same numbers gives the same figures plus its own council.
    const ByPeriodResult b = runNssaByPeriod(f.db(), f.options("B01"));
    ASSERT_TRUE(b.ok) << b.failure.toStdString();
    EXPECT_EQ(b.lines.size(), 3u);
    EXPECT_EQ(f.one("select count(*) from qvytdtotals where y10comp = 'A01'").toInt(), 3);
    // Specific council only: the council compared without regard to case.
    ByPeriodOptions only = f.options("A01");
    only.chosenCouncil = "e01";
    r = runNssaByPeriod(f.db(), only);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(f.one("select count(*) from qvytdtotals where y10comp = 'A01'").toInt(), 2);
    // A council without a record is named, not passed over in silence.
    f.employee("A01", "00005", "001", "ZZ9");
    f.tran("A01", "00005", 3, 100, 0, 100, 1, 1);
    r = runNssaByPeriod(f.db(), f.options("A01"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.missingCouncils, QStringList{"ZZ9"});
    EXPECT_EQ(r.councils, (std::vector<QString>{"E01", "ZZ9"}));
}

TEST(NssaByPeriodRun, RateCaptionOfOne2019Period)
{
    NssaByPeriodFixture f;
    for (int p = 1; p <= 2; ++p) {
        // A 2019 year: Start of Pay offers no start for a tax year three or more years before
        // today's, so no run of this program pays a 2019 period; its periods are written here.
        f.exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values ('A01', '999', 2019, ?, ?)",
               {p, p == 1 ? "A" : "N"});
        f.exec("insert into qvcodates (c3comp, c3year, c3period, c3crossrate) values ('A01', 2019, ?, 2.5)", {p});
    }
    struct Case {
        int from, to;
        double rate;
    } cases[] = {{1, 1, 2.5}, {1, 2, 0}, {2, 2, 0}};
    for (const auto& c : cases) {
        ByPeriodOptions o = f.options("A01");
        o.year = 2019;
        o.fromPeriod = c.from;
        o.toPeriod = c.to;
        const ByPeriodResult r = runNssaByPeriod(f.db(), o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_DOUBLE_EQ(double(r.singleRate), c.rate) << c.from << "-" << c.to;
        Tqvqgnssaform form;
        form.build(r, ByPeriodCaptions{});
        const QString text = qv::rep::pageLines(qv::rep::render(*form.QuickRep1), 0).join('\n');
        EXPECT_EQ(text.contains("US$ Rate Used = 2.5"), c.rate > 0) << text.toStdString();
    }
}

} // namespace
