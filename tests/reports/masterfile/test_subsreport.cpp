// The subscriptions report on company ABC beside company XYZ with the same employee numbers: the
// printed lines are the QVSUBS rows of the range (amount 0 left out), the employee counts and totals
// their sums per pay point and for the company, an employee who left before the year is not
// printed, and the subscriptions themselves are never written.
#include "reports/masterfile/subsreport.h"

#include "common/companytest.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/engine/reportrender.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

class SubsReport : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        held_ = setDialogs(std::make_unique<ScriptedDialogs>());
        Context& c = ctx();
        c.c2taxyear = 2024;
        c.c2period = 6;
        c.c2paydate = QStringLiteral("25/06/2024");
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Office')"), {k});
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '002', 'Mine')"), {k});
            exec(QStringLiteral("insert into qvparam (p7comp) values (?)"), {k});
            // 1001 and 1002 at the office, 1003 at the mine, 1004 left in 2023.
            const std::tuple<const char*, const char*, int> staff[] = {{"1001", "001", 0}, {"1002", "001", 0}, {"1003", "002", 0}, {"1004", "001", 2023}};
            for (const auto& [number, ppt, endyr] : staff)
                exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1absent, m1endyr, m1enddm) "
                                    "values (?, ?, ?, 'F', ?, 'N', ?, 0)"),
                     {k, QString::fromLatin1(number), QStringLiteral("Name") + QString::fromLatin1(number), QString::fromLatin1(ppt), endyr});
        }
        sub("ABC", "1001", 2, 10.25, "R2");
        sub("ABC", "1001", 3, 11.75, "R3");
        sub("ABC", "1001", 7, 99, "late");    // after the range
        sub("ABC", "1002", 3, 0, "zero");     // amount 0: neither printed nor counted
        sub("ABC", "1003", 1, 5, "M1");
        sub("ABC", "1004", 2, 44, "left");    // left before the year
        sub("XYZ", "1001", 2, 777, "other");
        dm().ibquorin.commit();
    }
    void TearDown() override
    {
        setDialogs(std::move(held_));
        CompanyTest::TearDown();
    }
    void sub(const char* comp, const char* number, int period, double amt, const char* refer)
    {
        exec(QStringLiteral("insert into qvsubs (s1comp, s1number, s1year, s1period, s1actyear, s1amt, s2refer, s2date) values (?, ?, 2024, ?, 2024, ?, ?, ?)"),
             {QString::fromLatin1(comp), QString::fromLatin1(number), period, amt, QString::fromLatin1(refer),
              QStringLiteral("25/%1/2024").arg(period, 2, 10, QLatin1Char('0'))});
    }
    std::unique_ptr<Dialogs> held_;
};

TEST_F(SubsReport, LinesAreTheRowsOfTheRangeAndTotalsTheirSums)
{
    SubsOptions o;
    o.year = 2024;
    o.fromperiod = 1;
    o.toperiod = 6;
    const QVariant before = scalar(QStringLiteral("select list(s1number || s1period || s1amt) from qvsubs"));
    SubsResult r;
    ASSERT_TRUE(runSubscriptions(o, r));
    EXPECT_EQ(r.read, 3);     // 1004 left before the year
    EXPECT_EQ(r.marked, 2);   // 1001 and 1003
    SubsResult n;
    rep::LayoutPtr lay = subscriptionsLayout(o, &n);
    EXPECT_EQ(n.lines, 3);
    const rep::Document doc = rep::render(*lay, true);
    const QStringList lines = rep::pageLines(doc, 0);
    const auto has = [&](const QString& l) { return lines.contains(l); };
    EXPECT_TRUE(has(QStringLiteral("1001 Name1001 2 25/02/2024 R2 10.25"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(has(QStringLiteral("1001 Name1001 3 25/03/2024 R3 11.75")));
    EXPECT_TRUE(has(QStringLiteral("1003 Name1003 1 25/01/2024 M1 5.00")));
    EXPECT_TRUE(has(QStringLiteral("1 Employees Printed Pay Point Totals 22.00"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(has(QStringLiteral("1 Employees Printed Pay Point Totals 5.00")));
    EXPECT_TRUE(has(QStringLiteral("2 Employees Printed Company Totals 27.00")));
    const QString all = lines.join('\n');
    for (const char* absent : {"Name1002", "Name1004", "777", "99.00"})
        EXPECT_FALSE(all.contains(QString::fromLatin1(absent))) << absent;
    EXPECT_EQ(scalar(QStringLiteral("select list(s1number || s1period || s1amt) from qvsubs")), before);
}

TEST_F(SubsReport, AFailurePartWayKeepsTheWorkRowsAndPrintsNothingUnderEnquiryAccess)
{
    // A first run under enquiry access leaves its marks; then the work row of one employee cannot
    // be written: the run stops, keeps nothing, prints nothing and says so once.
    ctx().accesslevel = QStringLiteral("E");
    const auto workRows = [&] {
        dm().ibquorin.commit();
        return scalar(QStringLiteral("select list(p5comp || p5number || p5fmedaid || coalesce(p5ppt, '')) from (select p5comp, p5number, p5fmedaid, p5ppt "
                                     "from qvpmaster order by p5comp, p5number)"))
                   .toString()
               + scalar(QStringLiteral("select list(p1comp || p1ppt || p1print || p1count1) from (select p1comp, p1ppt, p1print, p1count1 from qvppt "
                                       "order by p1comp, p1ppt)"))
                     .toString();
    };
    SubsOptions o;
    o.year = 2024;
    o.fromperiod = 1;
    o.toperiod = 6;
    SubsResult r;
    ASSERT_TRUE(runSubscriptions(o, r));
    EXPECT_EQ(r.marked, 2);
    const QString rows = workRows();
    const QVariant subs = scalar(QStringLiteral("select list(s1number || s1period || s1amt) from qvsubs"));
    exec(QStringLiteral("create exception subs_refused 'refused'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger subs_refuse for qvpmaster before insert or update as begin "
                        "if (new.p5number = '1003') then exception subs_refused; end"));
    dm().ibquorin.commit();
    auto& shown = dynamic_cast<ScriptedDialogs&>(dialogs());
    shown.clear();
    // Would mark 1001 alone with other totals: 1003's row changes, and is refused (a row holding
    // the run's values already is not written again).
    o.fromperiod = o.toperiod = 2;
    EXPECT_FALSE(subscriptionsPreview(o, r));
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(shown.texts().size(), 1) << shown.texts().join('\n').toStdString();
    EXPECT_EQ(workRows(), rows);
    EXPECT_EQ(scalar(QStringLiteral("select list(s1number || s1period || s1amt) from qvsubs")), subs);
    exec(QStringLiteral("drop trigger subs_refuse"));
    exec(QStringLiteral("drop exception subs_refused"));
    dm().ibquorin.commit();
}

TEST_F(SubsReport, NewPagePerPayPointWhenChosen)
{
    SubsOptions o;
    o.year = 2024;
    o.fromperiod = 1;
    o.toperiod = 6;
    for (bool newPage : {false, true}) {
        o.newPage = newPage;
        SubsResult r;
        ASSERT_TRUE(runSubscriptions(o, r));
        rep::LayoutPtr lay = subscriptionsLayout(o);
        EXPECT_EQ(rep::render(*lay, true).pages.size(), newPage ? 2u : 1u);
    }
}

} // namespace
