// Report 62, the payroll summary per pay point by period, through the Common Reports run over a
// company beside a second company whose employees have the same numbers and ten times the
// figures: every line against the sums of the company's history rows per pay point and period
// (an employee moved between pay points counted under each; a row naming no pay point under the
// employee's own), the pay-point and company totals the sums of the lines, both currencies side by
// side, the current period's request giving the year's updated periods, no stored figure written,
// and no spreadsheet.
#include "reports/commonrun.h"
#include "reports/earncostlayouts.h"
#include "reports/pdftext.h"
#include "reports/reportheads.h"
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
// Employee 1 moved from 001 to 002 in period 2; employee 4's period-2 row names no pay point (his
// own is 002); employee 2 had no pay in period 2; period 3 and 2024 lie outside the range.
const PptTran kPptHistory[] = {
    {"    1", 2025, 1, "001", 22, 1000.1, 200.2, 30, 100.35, 17.5, 5.05},
    {"    1", 2025, 2, "002", 21, 1000.1, 250.45, 30, 110.4, 17.5, 0},
    {"    2", 2025, 1, "001", 20, 600, 0, 0, 0, 12, 0},
    {"    2", 2025, 2, "001", 0, 0, 0, 0, 0, 0, 0},
    {"    3", 2025, 1, "002", 22, 2300.4, 155.55, 75.25, 310.75, 60.1, 45.45},
    {"    3", 2025, 2, "002", 18.5, 2300.4, 99.99, 75.25, 300.01, 60.1, 0},
    {"    4", 2025, 2, "", 10, 450, 50, 0, 0, 9, 1},
    {"    1", 2025, 3, "002", 99, 9999, 9999, 9999, 9999, 9999, 9999},
    {"    3", 2024, 1, "002", 99, 9999, 9999, 9999, 9999, 9999, 9999},
};

struct PptEmp {
    const char* number;
    const char* ppt;
    const char* first;
};
const PptEmp kPptStaff[] = {{"    1", "002", "Tendai"}, {"    2", "001", "Rudo"}, {"    3", "002", "Farai"}, {"    4", "002", "Chipo"}};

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
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1ppt, t1nettime, t1netsal, t1allows, "
                                "t1gross, t1ben, t1paye, t1dedns, t1odedns, t1net) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {comp, QLatin1String(t.number), t.year, t.year, t.period, QLatin1String(t.ppt), t.time * k, t.netsal * k, t.allows * k,
                  t.gross() * k, t.ben * k, t.paye * k, t.dedns * k, t.odedns * k, t.net() * k});
        for (int period = 1; period <= 3; ++period) {
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
            for (const char* ppt : {"001", "002", "999"})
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

// One currency: each line the sums of its pay point's history rows of the period, the totals the
// sums of the lines, the time under the company's caption; nothing of the other company or
// outside the range; no stored figure changed.
TEST_F(PayPointPeriods, EveryLineIsItsPayPointsHistoryOfThePeriod)
{
    const QStringList before = storedRows();
    const QString pdf = runReport(QStringLiteral("P"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(storedRows(), before);
    const QStringList lines = pdfLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(kPeriodSummaryTitle)) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("All Amounts in ZWG"))) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Hours ZWG ZWG ZWG ZWG ZWG ZWG"))) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Year Period Staff Worked Salary Allowances Gross PAYE Dedns Net"))) << all.toStdString();
    const auto sums = history(QStringLiteral("sum(t.t1netsal), sum(t.t1allows), sum(t.t1gross), sum(t.t1paye), sum(t.t1dedns + t.t1odedns), "
                                             "sum(t.t1net)"));
    // 001: employees 1 and 2 in period 1, nobody paid in period 2; 002: employee 3 in period 1,
    // employees 1, 3 and 4 in period 2.
    ASSERT_EQ(sums.size(), 2);
    EXPECT_EQ(sums[QStringLiteral("001")].keys(), QList<int>{1});
    EXPECT_EQ(sums[QStringLiteral("001")][1].staff, 2);
    EXPECT_EQ(sums[QStringLiteral("002")][2].staff, 3);
    const QStringList expected =
        expectedLines(sums, [](int, const std::vector<double>& v) { return std::vector<double>(v.begin() + 1, v.end()); });
    const int first = lines.indexOf(expected.first());
    ASSERT_GE(first, 0) << all.toStdString();
    EXPECT_EQ(lines.mid(first, expected.size()), expected) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("9,999"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Employees in"))) << all.toStdString();
    // The one message names the file written, and it is there.
    ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs->texts()[0].startsWith(QStringLiteral("PDF file written: "))) << dialogs->texts()[0].toStdString();
    EXPECT_TRUE(QFileInfo(dialogs->texts()[0].section(QStringLiteral(" file written: "), 1)).isFile()) << dialogs->texts()[0].toStdString();

    // From the current period: the year's updated periods (1 and 2), the same lines; the request
    // keeps its scope.
    const QString current = runReport(QStringLiteral("C"));
    ASSERT_FALSE(current.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList currentLines = pdfLines(current);
    const int at = currentLines.indexOf(expected.first());
    ASSERT_GE(at, 0) << currentLines.join('\n').toStdString();
    EXPECT_EQ(currentLines.mid(at, expected.size()), expected);
    EXPECT_EQ(ctx().callmode, QStringLiteral("C"));

    // No spreadsheet of it; a range without history says so.
    EXPECT_TRUE(runReport(QStringLiteral("P"), QStringLiteral("E")).isEmpty());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("We are sorry but this option 62 is not available in Excel "))) << dialogs->texts().join('|').toStdString();
    ctx().fromperiod = ctx().toperiod = 5;
    EXPECT_TRUE(runReport(QStringLiteral("P")).isEmpty());
    EXPECT_TRUE(dialogs->saw(kNoInformationToPrint)) << dialogs->texts().join('|').toStdString();
}

// Both currencies: period 1 paid in both (its US$ parts, and its local parts with the local PAYE
// and deductions), period 2 in US$ only; the US$ amounts and the local ones side by side.
TEST_F(PayPointPeriods, BothCurrenciesSideBySide)
{
    exec(QStringLiteral("update qvcotots set c7usenostra = 'E' where c7period = 1"));
    exec(QStringLiteral("update qvcotots set c7usenostra = 'A' where c7period = 2"));
    exec(QStringLiteral("update qvtran set t1nstsalary = 100, t1nstearn = 20, t1nstgross = 120, t1nstpaye = 12, t1nstdedns = 3, t1nstodedns = 2, "
                        "t1nstnet = 103, t1rtpaye = 50, t1rtdedns = 7, t1rtodedns = 1 where t1comp = 'ABC' and t1period = 1 and t1gross <> 0"));
    dm().ibquorin.commit();
    ctx().p7flag122 = ctx().periodmode = QStringLiteral("E");
    const QString pdf = runReport(QStringLiteral("P"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Paid in Both Currencies"))) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Year Period Staff Worked Salary Allowances Gross PAYE Dedns Net Salary Allowances Gross PAYE Dedns Net")))
        << all.toStdString();
    const auto sums = history(QStringLiteral("sum(t.t1netsal), sum(t.t1allows), sum(t.t1gross), sum(t.t1paye), sum(t.t1dedns + t.t1odedns), "
                                             "sum(t.t1net), sum(t.t1nstsalary), sum(t.t1nstearn), sum(t.t1nstgross), sum(t.t1nstpaye), "
                                             "sum(t.t1nstdedns + t.t1nstodedns), sum(t.t1nstnet), sum(t.t1rtpaye), sum(t.t1rtdedns + t.t1rtodedns)"));
    const QStringList expected = expectedLines(sums, [](int period, const std::vector<double>& v) {
        // v: time, then local salary, allowances, gross, PAYE, deductions, net, US$ the same, the
        // local PAYE and deductions of a period paid in both.
        if (period == 1)
            return std::vector<double>{v[7], v[8], v[9], v[10], v[11], v[12], v[1], v[2], v[3], v[13], v[14], v[6]};
        return std::vector<double>{v[1], v[2], v[3], v[4], v[5], v[6], 0, 0, 0, 0, 0, 0};
    });
    const int first = lines.indexOf(expected.first());
    ASSERT_GE(first, 0) << all.toStdString();
    EXPECT_EQ(lines.mid(first, expected.size()), expected) << all.toStdString();
}
