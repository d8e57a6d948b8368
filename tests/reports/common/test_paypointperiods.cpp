// Report 62, the payroll summary per pay point by period, through the Common Reports run over a
// history row that names no pay point (of an earlier version: the pay update writes every row's
// pay point), beside a second company whose employees have the same numbers and ten times the
// figures: the row counts under its employee's own pay point. The report over the run-made
// history is app_payrunpaypointperiods.
#include "reports/common/commonrun.h"
#include "reports/period/earncostlayouts.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/twocompanyreport.h"

#include "common/sharedvars.h"
#include "support/fixtures.h"
#include "reports/amounttexts.h"

#include <QFileInfo>
#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// 1234.5 -> "1,234.50".
using reporttest::money;

QString line(const QString& lead, const std::vector<double>& amounts)
{
    QStringList parts{lead};
    for (double a : amounts)
        parts << money(a);
    return parts.join(QLatin1Char(' '));
}

// One history row of ABC (XYZ's ten times): pay point ("" none), time, salary, allowances,
// benefits, PAYE, standard and sundry deductions; gross and net worked out.
struct PptTran {
    const char* number;
    int year, period;
    const char* ppt;
    double time, netsal, allows, ben, paye, dedns, odedns;
    double gross() const { return netsal + allows; }
    double net() const { return gross() - paye - dedns - odedns; }
};
// Employee 4's period-2 row names no pay point (his own is 002); employee 3's beside it names 002.
const PptTran kPptHistory[] = {
    {"    3", 2025, 2, "002", 18.5, 2300.4, 99.99, 75.25, 300.01, 60.1, 0},
    {"    4", 2025, 2, "", 10, 450, 50, 0, 0, 9, 1},
};

struct PptEmp {
    const char* number;
    const char* ppt;
    const char* first;
};
const PptEmp kPptStaff[] = {{"    3", "002", "Farai"}, {"    4", "002", "Chipo"}};

class PayPointPeriods : public qvtest::TwoCompanyReportTest {
protected:
    void SetUp() override
    {
        setUpCompanies();
        Context& c = ctx();
        c.p7flag87 = QStringLiteral("Y");
        c.fromperiod = 1;
        c.toperiod = 2;
        c.yearupdates = 2;
        c.timecaption = QStringLiteral("Hours Worked");
        dm().ibquorin.commit();
    }

    void addCompany(const QString& comp, double k) override
    {
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        for (const PptEmp& e : kPptStaff) {
            const QString number = QString::fromLatin1(e.number);
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm) "
                                "values (?, ?, ?, 'Moyo', ?, 'Y', 'N', 0, 0)"),
                 {comp, number, QLatin1String(e.ppt), QLatin1String(e.first)});
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fullname, p5fmedaid, p5current, "
                                "p5endyr, p5enddm, p5absent) values (?, ?, ?, 'Moyo', ?, ?, 'N', 'Y', 0, 0, 'N')"),
                 {comp, QLatin1String(e.ppt), number, QLatin1String(e.first), QLatin1String(e.first) + QStringLiteral(" Moyo")});
        }
        for (const PptTran& t : kPptHistory)
            // A history row naming no pay point is one of an earlier version (the pay update
            // writes every row's pay point), beside a row of the same period that names one.
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1ppt, t1nettime, t1netsal, t1allows, "
                                "t1gross, t1ben, t1paye, t1dedns, t1odedns, t1net) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {comp, QLatin1String(t.number), t.year, t.year, t.period, QLatin1String(t.ppt), t.time * k, t.netsal * k, t.allows * k,
                  t.gross() * k, t.ben * k, t.paye * k, t.dedns * k, t.odedns * k, t.net() * k});
        for (int period = 1; period <= 3; ++period) {
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
            for (const char* ppt : {"001", "002", "999"})
                // The periods' company-total rows of the same hand-made history.
                exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7gross) "
                                    "values (?, ?, 2025, ?, 'N', 1000)"),
                     {comp, QLatin1String(ppt), period});
        }
    }

    QString runReport(const QString& scope, const QString& printmode = QStringLiteral("F"))
    {
        Context& c = ctx();
        c.reportno = 62;
        c.callmode = scope;
        c.printmode = printmode;
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Ppt");
        vars().outfilename = QStringLiteral("ABC Ppt.csv");
        vars().outfilepath = out.filePath(QStringLiteral("ABC Ppt.csv"));
        QFile::remove(vars().outfilepath);
        QFile::remove(out.filePath(QStringLiteral("ABC Ppt.pdf")));
        if (!runCommonReport({}))
            return {};
        return printmode == QLatin1String("E") ? vars().outfilepath : repvars().pdffile;
    }

    static QStringList pdfLines(const QString& pdf)
    {
        QStringList lines;
        for (int p = 1; p <= qvtest::pdfPageCount(pdf); ++p)
            lines += qvtest::pdfPageLines(pdf, p);
        return lines;
    }

    // The company's history of 2025, periods 1 and 2, with pay, per pay point (the row's, else the
    // employee's) and period: staff, time, and the sums of the named columns.
    struct Sums {
        int staff = 0;
        std::vector<double> v;
    };
    QMap<QString, QMap<int, Sums>> history(const QString& columns)
    {
        QMap<QString, QMap<int, Sums>> out;
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select coalesce(nullif(trim(t.t1ppt), ''), m.m1ppt), t.t1period, count(distinct t.t1number), sum(t.t1nettime), %1 "
                           "from qvtran t left join qvmaster m on m.m1comp = t.t1comp and m.m1number = t.t1number where t.t1comp = 'ABC' "
                           "and t.t1year = 2025 and t.t1period between 1 and 2 and (t.t1gross <> 0 or t.t1net <> 0 or t.t1paye <> 0 or "
                           "t.t1dedns <> 0 or t.t1odedns <> 0) group by 1, 2")
                .arg(columns));
        while (q.next()) {
            Sums& s = out[q.value(0).toString().trimmed()][q.value(1).toInt()];
            s.staff = q.value(2).toInt();
            for (int i = 3; i < q.record().count(); ++i)
                s.v.push_back(q.value(i).toDouble());
        }
        return out;
    }

    // The lines expected of the history sums: per pay point its heading, a line per period, its
    // totals; then the company's totals. `amounts` turns a period's sums into the printed figures
    // after the time.
    template <class F>
    static QStringList expectedLines(const QMap<QString, QMap<int, Sums>>& sums, F amounts)
    {
        QStringList expected;
        std::vector<double> company;
        for (auto p = sums.cbegin(); p != sums.cend(); ++p) {
            expected << QStringLiteral("Pay Point %1 Point %1").arg(p.key());
            std::vector<double> total;
            for (auto s = p->cbegin(); s != p->cend(); ++s) {
                std::vector<double> v{s->v[0]};
                const std::vector<double> a = amounts(s.key(), s->v);
                v.insert(v.end(), a.begin(), a.end());
                expected << line(QStringLiteral("2025 %1 %2").arg(s.key()).arg(s->staff), v);
                total.resize(v.size(), 0.0);
                company.resize(v.size(), 0.0);
                for (size_t k = 0; k < v.size(); ++k) {
                    total[k] += v[k];
                    company[k] += v[k];
                }
            }
            expected << line(QStringLiteral("Pay Point Totals"), total);
        }
        expected << line(QStringLiteral("Company Totals"), company);
        return expected;
    }

    // Every stored row of the tables a report must leave as they were.
    QStringList storedRows()
    {
        QStringList rows;
        for (const char* table : {"qvtran", "qvmtd", "qvcotots", "qvmaster", "qvppt", "qvytdallow", "qvytddedn", "qvcontrol", "qvnec"}) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from %1").arg(QLatin1String(table)));
            while (q.next()) {
                QStringList cells{QLatin1String(table)};
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                rows << cells.join(QLatin1Char('|'));
            }
        }
        rows.sort();
        return rows;
    }
};

} // namespace

// The row naming no pay point counts under its employee's own pay point, beside his colleague's;
// nothing of the other company; no stored figure changed.
TEST_F(PayPointPeriods, ARowNamingNoPayPointCountsUnderTheEmployeesOwn)
{
    const QStringList before = storedRows();
    const QString pdf = runReport(QStringLiteral("P"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(storedRows(), before);
    const QStringList lines = pdfLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    const auto sums = history(QStringLiteral("sum(t.t1netsal), sum(t.t1allows), sum(t.t1gross), sum(t.t1paye), sum(t.t1dedns + t.t1odedns), "
                                             "sum(t.t1net)"));
    ASSERT_EQ(sums.size(), 1);
    EXPECT_EQ(sums[QStringLiteral("002")][2].staff, 2);
    const QStringList expected =
        expectedLines(sums, [](int, const std::vector<double>& v) { return std::vector<double>(v.begin() + 1, v.end()); });
    const int first = lines.indexOf(expected.first());
    ASSERT_GE(first, 0) << all.toStdString();
    EXPECT_EQ(lines.mid(first, expected.size()), expected) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("2025 2 2 28.50 2,750.40 149.99 2,900.39 300.01 70.10 2,530.28"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("27,504"))) << "the other company\n" << all.toStdString();
}
