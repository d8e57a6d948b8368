// The rounding listing over a rounding of less than a cent, which no run stores (a company beside a
// second company), and the short-time amount's unit conversion. The seldom-used listings over what
// the pay run stored (rounding, short time, basic salary, negative pay with and without absent
// staff and of a period paid in US$ alone, the master file never written) are tested in
// app_payrunseldomlistings.
#include "reports/period/seldomlistings.h"

#include "common/companytest.h"
#include "reports/engine/reportrender.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class Seldom : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2name = QStringLiteral("ABC Traders");
        c.c2period = 3;
        c.yearupdates = 2;
        c.p7flag87 = QStringLiteral("N");
        c.p7flag122 = QStringLiteral("N");
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Office')"), {k});
            // number, rounding brought forward, rounding allowance
            const std::tuple<const char*, double, double> staff[] = {{"1001", 0, 0.004}, {"1002", 0, 0}, {"1003", 0.3, 0}};
            for (const auto& [n, rbf, rall] : staff) {
                const QString number = QString::fromLatin1(n);
                // By hand with the month-to-date rows below: the master row of an employee whose rounding no run stores.
                exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1fullname, m1ppt, m1absent, m1current, m1endyr, m1enddm, "
                                    "m1grade) values (?, ?, ?, 'F', ?, '001', 'N', 'Y', 0, 0, 'G1')"),
                     {k, number, QStringLiteral("Name") + number, QStringLiteral("Full ") + number});
                // By hand with the master row: his work row.
                exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fullname, p5fmedaid, p5endyr, p5enddm) values (?, '001', ?, ?, ?, 'N', 0, 0)"),
                     {k, number, QStringLiteral("Name") + number, QStringLiteral("Full ") + number});
                // By hand: a rounding allowance of less than a cent (0.004), which no run stores (the run rounds to the cent), beside
                // whole-cent ones, in two companies in one file.
                exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3roundbf, m3roundall) values (?, ?, ?, ?)"), {k, number, rbf, rall});
            }
        }
    }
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
    QStringList marked() { return table(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y' order by p5number")); }
    static QStringList linesOf(rep::Layout& lay)
    {
        const rep::Document doc = rep::render(lay, true);
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all;
    }
    static FrameOptions all()
    {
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
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("1001"), QStringLiteral("1003")}));
    auto rows = roundingRows(all());
    const QStringList lines = linesOf(*roundingLayout(QStringLiteral("P"), false, rows.get()));
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("1001 Name1001 0.00 0.00"))) << "0.004 prints as 0.00 but is listed";
    EXPECT_TRUE(lines.contains(QStringLiteral("1003 Name1003 0.30 0.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Current Rounding Amounts"))) << text.toStdString();
}

// The short-time amount in the normal-time unit: days of short time on hours of normal time
// times the hours a day, hours on days divided by them (not by 0), the same unit as it is.
TEST(SeldomShortTimeAmount, InTheNormalTimeUnit)
{
    struct Case {
        double rate, hours;
        const char *stimehd, *timehd;
        double hpday, amount;
    };
    const Case cases[] = {{80, 4, "H", "D", 8, 40}, {10, 4, "D", "H", 8, 320}, {10, 4, "H", "H", 8, 40}, {10, 4, "H", "D", 0, 40},
                          {10, 4, "D", "D", 8, 40}, {9.5, 3, "H", "D", 7.5, 3.8}};
    for (const Case& k : cases)
        EXPECT_DOUBLE_EQ(shortTimeAmount(k.rate, k.hours, QLatin1String(k.stimehd), QLatin1String(k.timehd), k.hpday), k.amount)
            << k.rate << " x " << k.hours << " " << k.stimehd << " on " << k.timehd;
}

} // namespace
