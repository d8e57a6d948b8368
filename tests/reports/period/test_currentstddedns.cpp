// "Current Standard Deductions" on a company beside a second company with the same employee numbers:
// every printed amount is its QVMTD field, "Total" and "Total Pd" their named sums, only current
// pay-master rows print, the pension switch blanks its values but not the sub-captions, the days
// column takes the amount mask, "Leave" and "Bonus" never show what another report left, a separate
// allowance run is refused, and nothing stored changes.
#include "reports/period/currentstddedns.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "platform/dialogs.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/previewviewers.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

using reporttest::Capture;

class StdDedns : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs_ = d.get();
        held_ = setDialogs(std::move(d));
        rep::setReportViewer(std::make_unique<Capture>(&docs));
        Context& c = ctx();
        c.c2period = 6;
        c.c2paydate = QStringLiteral("28/06/2024");
        c.c2name = QStringLiteral("ABC Traders");
        c.c2f6 = QStringLiteral("N");
        c.amtmask = QStringLiteral("##,###,###,##0.00");
        c.nssacaption = QStringLiteral("NSSA");
        c.neccaption = QStringLiteral("NEC");
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            const double scale = k == QLatin1String("ABC") ? 1 : 100;
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Office')"), {k});
            // 1001 and 1002 current; 1003 has figures but no current pay-master row.
            const std::pair<const char*, const char*> staff[] = {{"1001", "Y"}, {"1002", "Y"}, {"1003", "N"}};
            int i = 0;
            for (const auto& [number, current] : staff) {
                const QString n = QString::fromLatin1(number);
                exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1absent, m1endyr, m1enddm, m1days, m1idno) "
                                    "values (?, ?, ?, 'F', '001', 'N', 0, 0, 22, 'ID')"),
                     {k, n, QStringLiteral("Name") + n});
                exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5current, p5fmedaid, p5amt1, p5amt2, p5endyr, p5enddm) "
                                    "values (?, '001', ?, ?, ?, 'N', 500, 600, 0, 0)"),
                     {k, n, QStringLiteral("Name") + n, QString::fromLatin1(current)});
                const double f = scale * (1 + i++);
                // By hand: every field a figure of its own, so that a column read from the wrong
                // field shows; a run leaves most of these 0 or equal to one another
                // (app_payruncurrentstddedns reads the run's own rows).
                exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3netsal, m3nssae, m3nece, m3pensione, m3pension2e, m3penue, m3medaide, "
                                    "m3medaiddep, m3nstmedaide, m3umedaiddep, m3union, m3fune, m3roundbf, m3uroundbf, m3pensionc, m3pension2c, "
                                    "m3nssac, m3necc, m3medaidc, m3func, m3mandev, m3stds, m3wcifamt) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {k, n, 1000 * f, 11 * f, 3 * f, 7 * f, 5 * f, 13 * f, 17 * f, 19 * f, 23 * f, 29 * f, 31 * f, 37 * f, 0.41 * f, 0.43 * f,
                      41 * f, 43 * f, 47 * f, 53 * f, 59 * f, 61 * f, 67 * f, 71 * f, 73 * f});
            }
        }
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        setDialogs(std::move(held_));
        CompanyTest::TearDown();
    }
    StdDednOptions options(int reportno)
    {
        StdDednOptions o;
        o.reportno = reportno;
        o.ranges.fromppt = QStringLiteral("001");
        o.ranges.toppt = QStringLiteral("001");
        return o;
    }
    QStringList printed(const StdDednOptions& o, const QString& mode = QStringLiteral("P"))
    {
        auto rows = stdDednLines(o);
        rep::LayoutPtr lay = stdDednLayout(o, mode, rows.get());
        const rep::Document doc = rep::render(*lay, mode != QLatin1String("E"));
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all;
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
    QStringList stored()
    {
        return table(QStringLiteral("select * from qvpmaster order by p5comp, p5number")) + table(QStringLiteral("select * from qvmtd order by m3comp, m3number"))
               + table(QStringLiteral("select * from qvmaster order by m1comp, m1number"));
    }

    std::vector<rep::Document> docs;
    ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<Dialogs> held_;
};

TEST_F(StdDedns, EmployeeAmountsAreTheirFieldsAndTotalTheNamedSum)
{
    const QStringList lines = printed(options(1));
    const QString text = lines.join(QLatin1Char('\n'));
    // Salary, days (amount mask), NSSA, NEC, pension 90/88 (7 + 5), pension 84, medical aid 93
    // (17 + 19), medical aid 83 (23 + 29), union, funeral, rounding, total, US$ rounding.
    // Total: 7 + 11 + 5 + 13 + 17 + 19 + 23 + 29 + 3 + 31 + 0.41 + 37 = 195.41 (no salary, no US$ rounding).
    EXPECT_TRUE(lines.contains(QStringLiteral("1001 Name1001 1,000 22.00 11.00 3.00 12 13 36 52.00 31.00 37 0.41 195.41 0.43"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("1002 Name1002 2,000 22.00 22.00 6.00 24 26 72 104.00 62.00 74 0.82 390.82 0.86"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("1003"))) << "no current pay-master row";
    EXPECT_FALSE(text.contains(QStringLiteral("1,100"))) << "the other company's figures";
    // Footer and summary: every column but the days.
    EXPECT_TRUE(lines.contains(QStringLiteral("2 Employees Printed 3,000 33.00 9.00 36.00 39 108 156.00 93.00 111.00 1.23 586.23 1.29")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Company Totals 3,000 33.00 9.00 36.00 39.00 108 156.00 93.00 111.00 1.23 586.23 1.29")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cdes 90/88"))) << text.toStdString();
}

TEST_F(StdDedns, ThePensionSwitchBlanksItsValuesButNotItsSubCaptions)
{
    ctx().c2autopension = QStringLiteral("Z");
    const QStringList lines = printed(options(1));
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("1001 Name1001 1,000 22.00 11.00 3.00 36 52.00 31.00 37 0.41 195.41 0.43"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cdes 90/88"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Code 84"))) << text.toStdString();
    const QStringList company = printed(options(2));
    EXPECT_TRUE(company.contains(QStringLiteral("1001 Name1001 47 53 59 61 67 71 73 454 454"))) << company.join('\n').toStdString();
}

TEST_F(StdDedns, CompanyContributionsWithTheirOwnLeaveAndBonus)
{
    const QStringList lines = printed(options(2));
    const QString text = lines.join(QLatin1Char('\n'));
    // Pension (7 + 41), NSSA, NEC, medical aid, funeral, Mandev, Stds, WCIF, Total Pd (41 + 43 + 47
    // + 59 + 53 + 67 + 71 + 73 = 454: no funeral), Leave and Bonus (nothing of their own: blank, never
    // the 500 and 600 another report left), Total.
    EXPECT_TRUE(lines.contains(QStringLiteral("1001 Name1001 48 47 53 59 61 67 71 73 454 454"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("500"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("600"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Company Totals 144 141 159 177 183 201 213 219 1,362 0 0 1,362"))) << text.toStdString();
}

TEST_F(StdDedns, ASeparateAllowanceRunIsRefusedAndNothingStoredChanges)
{
    const QStringList before = stored();
    ctx().printmode = QStringLiteral("P");
    ctx().c2f6 = QStringLiteral("Y");
    EXPECT_FALSE(stdDednReport(options(1)));
    EXPECT_EQ(dialogs_->texts(), QStringList{kNoStdDednsSeparateRun});
    EXPECT_TRUE(docs.empty());
    ctx().c2f6 = QStringLiteral("N");
    EXPECT_TRUE(stdDednReport(options(1)));
    EXPECT_TRUE(stdDednReport(options(2)));
    EXPECT_EQ(docs.size(), 2u);
    EXPECT_EQ(stored(), before);
}

} // namespace
