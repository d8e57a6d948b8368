// The YTD Standard Deductions run's choices that need no data (the routes, openers and names by
// report number and the currency of the range; the NSSA earnings rule) and its pay-master writes
// in blocks over many employees. The reports' figures over the pay run's own history are tested
// in app_payrunytdstddedns.
#include "reports/ytd/ytdstddedns.h"

#include "common/companytest.h"
#include "common/context.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class YtdStdManyRows : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2taxyear = c.viewyear = 2025;
        dm().ibquorin.commit();
    }

    YtdStdOptions options(int reportno)
    {
        YtdStdOptions o;
        o.reportno = reportno;
        o.year = 2025;
        o.fromperiod = 1;
        o.toperiod = 3;
        o.periodcurrency[1] = o.periodcurrency[2] = QStringLiteral("N");
        o.periodcurrency[3] = QStringLiteral("E");
        o.viewmode = QStringLiteral("E");
        o.crossrate = 25;
        return o;
    }
};

TEST(YtdStdRoutes, ByReportNumberAndCurrencyState)
{
    struct Case {
        int reportno;
        const char* rangecurrency;
        const char* neckind;
        YtdStdRoute route;
        const char* opener;
        bool available;
    };
    const Case cases[] = {
        {2, "Y", "", YtdStdRoute::WorkTable, "printtransummary", true},
        {2, "N", "", YtdStdRoute::WorkTable, "printtransummary", true},
        {5, "Y", "", YtdStdRoute::WorkTable, "printytdallow", true},
        {9, "N", "", YtdStdRoute::TransFilter, "printytdunion", true},
        {10, "Y", "", YtdStdRoute::WorkTable, "", true},
        {67, "Y", "", YtdStdRoute::WorkTable, "", true},
        {68, "Y", "", YtdStdRoute::AllowWalk, "printytdzimrasummary", true},
        {83, "Y", "", YtdStdRoute::WorkTable, "printytdmedaid", true},
        {88, "Y", "", YtdStdRoute::WorkTable, "printytdstd", true},
        {90, "Y", "", YtdStdRoute::TransFilter, "printytdstd", true},
        {90, "N", "", YtdStdRoute::WorkTable, "printytdstd", true},
        {91, "Y", "", YtdStdRoute::WorkTable, "", true},
        {92, "Y", "S", YtdStdRoute::TransFilter, "printytdnecstd", true},
        {92, "N", "B", YtdStdRoute::WorkTable, "printytdneccon", true},
        {92, "Y", "T", YtdStdRoute::TransFilter, "printnecengtransport", true},
        {93, "Y", "", YtdStdRoute::WorkTable, "printytdmedaid", true},
        {94, "Y", "", YtdStdRoute::TransFilter, "printunion", true},
        {94, "N", "", YtdStdRoute::WorkTable, "printunion", true},
        {96, "Y", "", YtdStdRoute::WorkTable, "printytdstd", true},
        {101, "Y", "", YtdStdRoute::PayeExport, "preppayeexcel", true},
        {151, "Y", "", YtdStdRoute::NssaFile, "", true},
        {152, "Y", "", YtdStdRoute::PensionFile, "", true},
        {191, "Y", "", YtdStdRoute::WorkTable, "printytdnssa", true},
        {92, "Y", "X", YtdStdRoute::TransFilter, "", false},
        {7, "Y", "", YtdStdRoute::WorkTable, "", false},
    };
    for (const Case& k : cases) {
        const QString rc = QString::fromLatin1(k.rangecurrency), nk = QString::fromLatin1(k.neckind);
        EXPECT_EQ(ytdStdRoute(k.reportno, rc), k.route) << k.reportno;
        EXPECT_EQ(ytdStdOpener(k.reportno, rc, nk), QString::fromLatin1(k.opener)) << k.reportno << k.rangecurrency;
        EXPECT_EQ(ytdStdAvailable(k.reportno, rc, nk), k.available) << k.reportno << k.rangecurrency;
    }
    EXPECT_EQ(h36stdnames(88).name, QStringLiteral("2nd Pension"));
    EXPECT_EQ(h36stdnames(151).title, QStringLiteral("NSSA Short"));
    EXPECT_EQ(h36stdnames(67).name, QString());
    EXPECT_EQ(h36stdnames(67).title, QStringLiteral("Quorin"));
}

TEST_F(YtdStdManyRows, ManyPayMasterRowsArePostedAndClearedWhole)
{
    // Enough employees for the pay-master writes to go in blocks as well as one by one.
    const int extra = 230;
    for (int i = 100; i < 100 + extra; ++i) {
        const QString number = QString::number(i).rightJustified(5, QLatin1Char(' '));
        // By hand: 230 employees made and paid through the runs would take the test minutes; the
        // walk's block writes need only their masters, pay-master rows and two history rows each.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm) "
                            "values ('ABC', ?, '002', 'Sibanda', 'K', 'Y', 'N', 0, 0)"),
             {number});
        // Columns the reports do not write, which stay as stored when a row is written afresh:
        // values of the pay-master row no run of this program leaves (a middle name, a spare text,
        // a null amount, an end year to come), by hand.
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid, p6btotal1, p5salary, p5midname, p5field8, "
                            "p5amt40, p5endyr) values ('ABC', '002', ?, 'Sibanda', 'N', 7, ?, 'Zoë', 'Kept', null, 2030)"),
             {number, i + 0.25});
        for (int p = 1; p <= 2; ++p)
            // By hand, with the masters above: the history of the two local-currency periods.
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1zimorusd, t1netsal) values ('ABC', ?, 2025, ?, 'X', ?)"),
                 {number, p, double(i)});
    }
    dm().ibquorin.commit();
    auto count = [](const char* where) {
        return dm().ibquorin.scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5number >= '  100' and ")
                                    + QString::fromLatin1(where))
            .toInt();
    };
    YtdStdResult r;
    ASSERT_TRUE(runYtdStdWorkTable(options(2), r));
    // Each one's local salary of the two ZWG periods, marked.
    EXPECT_EQ(count("p5fmedaid = 'Y' and p6btotal1 = 2 * cast(p5number as integer)"), extra);
    // A report they have nothing for takes their marks away, whole.
    ASSERT_TRUE(runYtdStdWorkTable(options(88), r));
    EXPECT_EQ(count("p5fmedaid = 'N'"), extra);
    EXPECT_EQ(count("p5fmedaid = 'N' and p6btotal1 = 2 * cast(p5number as integer)"), extra);
    EXPECT_EQ(count("p5salary = cast(p5number as integer) + 0.25 and p5field8 = 'Kept' and p5amt40 is null and p5endyr = 2030 "
                    "and p5name = 'Sibanda'"),
              extra);
    EXPECT_EQ(dm().ibquorin.scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5number >= '  100' and p5midname = ?"),
                                   {QStringLiteral("Zoë")})
                  .toInt(),
              extra);
}

TEST(YtdStdNssaRule, EarningsCountTheNetSalaryOnceWithItsOwnBackPay)
{
    YtdStdOptions o;
    o.reportno = 191;
    o.crossrate = 25;
    o.periodcurrency[1] = QStringLiteral("E");
    o.periodcurrency[2] = QStringLiteral("A");
    const QStringList& f = ytdStdTranFields();
    auto row = [&](std::initializer_list<std::pair<const char*, double>> values) {
        QList<double> v(f.size(), 0.0);
        for (const auto& [name, a] : values)
            v[f.indexOf(QString::fromLatin1(name))] = a;
        return v;
    };
    YtdStdEmployee e;
    e.wcifrate = 2;
    YtdStdCompanyTotals company;
    // A two-currency period: 1000 local with 100 back pay, US$ 10 at 25.
    ytdStdAccumulate(o, row({{"t1netsal", 1000}, {"t1backpaysal", 100}, {"t1nstsalary", 10}, {"t1nssae", 5}, {"t1nssai", 900}}), "X", 1, e,
                     company);
    EXPECT_DOUBLE_EQ(e.t.btotal1, 1350);
    EXPECT_DOUBLE_EQ(e.t.btotal2, 27);
    EXPECT_DOUBLE_EQ(e.t.amt[3], 0.2);
    EXPECT_DOUBLE_EQ(company.usdwcif, 0.2);
    EXPECT_DOUBLE_EQ(e.t.total1, 900);
    EXPECT_TRUE(e.t.hasamounts);
    // A US$ period: the salary converted at the cross rate.
    ytdStdAccumulate(o, row({{"t1netsal", 20}}), "A", 2, e, company);
    EXPECT_DOUBLE_EQ(e.t.btotal1, 1850);
    EXPECT_DOUBLE_EQ(company.earnings, 1850);
    EXPECT_DOUBLE_EQ(company.secondearnings, 1850);
}

} // namespace
