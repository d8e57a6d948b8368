// The NSSA report by period: the per-period conversion, the states no run makes (a council kept in
// other letters, a contribution paid back without pay) and the rate caption of a 2019 period. The
// runs over a history the pay run made (the lines, work rows, pay points and printed totals beside
// a second company, the conversion to US$, the runs that must stop) are in the app tests
// (app_payrunnssabyperiod).
#include "returns/nssa/nssabyperiod.h"

#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"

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

    void employee(const QString& comp, const QString& number, const QString& ppt, const QString& council)
    {
        exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1nssano, m1idno, m1nec) "
             "values (?, ?, ?, ?, 'First', 'N1', 'ID1', ?)",
             {comp, number, ppt, "Name" + number.trimmed(), council});
        exec("insert into qvpersonal (p6comp, p6number, p6etype) values (?, ?, 'P')", {comp, number});
        exec("insert into qvpmaster (p5comp, p5ppt, p5number) values (?, ?, ?)", {comp, ppt, number});
    }
    // netsal, nssai, nssae, nssac; t1insure holds the insurable earnings, as the pay update stores them.
    void tran(const QString& comp, const QString& number, int p, double netsal, double nssai, double e, double c)
    {
        // The history of a council kept in other letters and of a refund without pay, states no run
        // of this program makes (see the case below).
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1backpaysal, t1nssai, t1nssae, t1nssac, t1insure) "
             "values (?, ?, 2025, ?, ?, 0, ?, ?, ?, ?)",
             {comp, number, p, netsal, nssai, e, c, nssai});
    }
    ByPeriodOptions options(const QString& comp)
    {
        ByPeriodOptions o;
        o.comp = comp;
        o.companyMode = "N";
        o.year = 2025;
        o.fromPeriod = 3;
        o.toPeriod = 3;
        o.companyCouncil = "E01";
        return o;
    }
};

// Two states no run of this program makes, on hand rows: an employee's council kept in other
// letters ("e01"; the employee screen stores the code picked from the council list, so only a file
// of another release holds it so) counts as that council, at its WCIF rate and in its slot; and a
// contribution paid back without pay (the run works each share out of the period's earnings) puts
// its employee on the report as paying NSSA, with no WCIF salary and no WCIF. The rest of the run
// (the lines, work rows, pay points and printed totals of a run-made history, a second company, a
// specific council, a council without its record) is in app_payrunnssabyperiod.
TEST(NssaByPeriodRun, CouncilInOtherLettersAndNssaWithoutPay)
{
    NssaByPeriodFixture f;
    f.exec("insert into qvquest (q1comp, q1seq, q1flag52) values ('A01', '0', 'A')");
    f.exec("insert into qvppt (p1comp, p1ppt, p1desc) values ('A01', '  1', 'Pay point')");
    // The period of the history above, written with it.
    f.exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values ('A01', '999', 2025, 3, 'N')");
    f.exec("insert into qvcodates (c3comp, c3year, c3period, c3crossrate) values ('A01', 2025, 3, 25)");
    f.exec("insert into qvnec (n2nec, n2name, n2wcif) values ('E01', 'Engineering', 1.5)");
    f.employee("A01", "    1", "  1", "E01");
    f.tran("A01", "    1", 3, 1000, 1000, 45, 45);
    f.employee("A01", "    2", "  1", "e01");
    f.tran("A01", "    2", 3, 2000, 2000, 90, 90);
    f.employee("A01", "    3", "  1", "E01");
    f.tran("A01", "    3", 3, 0, 0, -5, -5);
    const ByPeriodResult r = runNssaByPeriod(f.db(), f.options("A01"));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_DOUBLE_EQ(double(r.lines[0].wcif), 15);
    EXPECT_DOUBLE_EQ(double(r.lines[1].wcif), 30);   // "e01" takes E01's 1.5 %
    EXPECT_EQ(r.councils, (std::vector<QString>{"E01"}));
    EXPECT_TRUE(r.missingCouncils.isEmpty());
    EXPECT_EQ(r.lines[2].number, "3");
    EXPECT_TRUE(r.lines[2].paysNssa);
    EXPECT_DOUBLE_EQ(double(r.lines[2].wcifSalary), 0);
    EXPECT_DOUBLE_EQ(double(r.lines[2].wcif), 0);
    EXPECT_EQ(r.payingNssa, 3);
    EXPECT_DOUBLE_EQ(f.one("select y10d1amt from qvytdtotals where y10comp = 'A01' and y10number = '    3'").toDouble(), -10);
    EXPECT_DOUBLE_EQ(f.one("select y10d2amt from qvytdtotals where y10comp = 'A01' and y10number = '    3'").toDouble(), 0);
    // The pay point: one WCIF slot, 45.00 of WCIF, three paying NSSA of three printed.
    EXPECT_DOUBLE_EQ(f.one("select p1total1 from qvppt where p1comp = 'A01' and p1ppt = '  1'").toDouble(), 45);
    EXPECT_EQ(f.one("select p1count2 from qvppt where p1comp = 'A01' and p1ppt = '  1'").toInt(), 3);
    Tqvqgnssaform form;
    form.build(r, ByPeriodCaptions{});
    const QString text = qv::rep::pageLines(qv::rep::render(*form.QuickRep1), 0).join('\n');
    EXPECT_TRUE(text.contains("Employees Paying NSSA 3")) << text.toStdString();
    EXPECT_TRUE(text.contains("Company Totals 3,000.00 3,000.00 130.00 130.00 260.00")) << text.toStdString();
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
