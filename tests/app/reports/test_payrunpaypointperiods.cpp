// Report 62, the payroll summary per pay point by period, over what the pay run stored: a company
// made by the take-on run, employees through their own routine on two pay points, one of them
// moved to the other pay point after the first period, two periods paid by pay generation and
// closed by the pay update and a third generated. Every line is the sum of its pay point's
// history rows of the period, the pay-point and company totals the sums of the lines, the same
// from the current period's request, printed twice the same; nothing stored changes.
#include "common/sharedvars.h"
#include "reports/amounttexts.h"
#include "reports/common/commonrun.h"
#include "reports/period/earncostlayouts.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "support/payruncompany.h"

#include <QFile>
#include <functional>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class LayPppRun : public qvtest::PayRunCompany<> {
protected:
    QString second = QStringLiteral("  2");

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Field')"), {second});
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 1000.1, 0, QStringLiteral("m1pmethod = 'C'"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    2"), 600, 0, QStringLiteral("m1pmethod = 'C'"));
        createEmployee(QStringLiteral("    3"), second, QStringLiteral("Farai"));
        setSalary(QStringLiteral("    3"), 2300.4, 0, QStringLiteral("m1pmethod = 'C'"));
        addEarning(QStringLiteral("    3"), 1, 14, 155.55, 0, QStringLiteral("N"));
        addDeduction(QStringLiteral("    2"), 1, 6, 12, QStringLiteral("N"));
        payHistory(2, {}, [this](int closed) {
            // After the first period the first employee moves to the field, as the employee
            // screen moves him.
            if (closed == 1)
                exec(QStringLiteral("update qvmaster set m1ppt = ? where m1comp = 'ABC' and m1number = '    1'"), {second});
        });
        if (HasFatalFailure())
            return;
        // Two companies in one file: another company's history under the same number, pay point
        // and period, never read.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1ppt, t1nettime, t1netsal, t1gross, t1net) "
                            "values ('XYZ', '    1', ?, ?, ?, ?, 22, 90909, 90909, 90909)"),
             {historyYear, historyYear, closedPeriods[0], ppt});
        dm().ibquorin.commit();
        Context& c = ctx();
        c.p7flag87 = QStringLiteral("Y");
        c.fromperiod = closedPeriods[0];
        c.toperiod = closedPeriods[1];
        c.c2name = QStringLiteral("ABC Traders");
        c.pdffolder = c.csvfolder = qv::filesFolder();
    }

    QString runReport(const QString& scope)
    {
        Context& c = ctx();
        c.reportno = 62;
        c.callmode = scope;
        c.printmode = QStringLiteral("F");
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Ppt");
        vars().outfilename = QStringLiteral("ABC Ppt.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Ppt.csv"));
        QFile::remove(QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Ppt.pdf")));
        dialogs->clear();
        if (!runCommonReport({}))
            return {};
        return repvars().pdffile;
    }
    static QStringList pdfLines(const QString& pdf)
    {
        QStringList lines;
        for (int p = 1; p <= qvtest::pdfPageCount(pdf); ++p)
            lines += qvtest::pdfPageLines(pdf, p);
        return lines;
    }
    static QString line(const QString& lead, const std::vector<double>& amounts)
    {
        QStringList parts{lead};
        for (double a : amounts)
            parts << reporttest::money(a);
        return parts.join(QLatin1Char(' '));
    }
    // The stored history of the range with pay, per pay point of the row and period: staff,
    // time, salary, allowances, gross, PAYE, deductions, net.
    // A pay point as stored, the padding after it left off.
    static QString payPoint(QString p)
    {
        while (p.endsWith(QLatin1Char(' ')))
            p.chop(1);
        return p;
    }
    struct Sums {
        int staff = 0;
        std::vector<double> v;
    };
    QMap<QString, QMap<int, Sums>> history(const QString& more = QString()) const
    {
        QMap<QString, QMap<int, Sums>> out;
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select t.t1ppt, t.t1period, count(distinct t.t1number), sum(t.t1nettime), sum(t.t1netsal), sum(t.t1allows), "
                           "sum(t.t1gross), sum(t.t1paye), sum(t.t1dedns + t.t1odedns), sum(t.t1net)") + more +
                               QStringLiteral(" from qvtran t where t.t1comp = 'ABC' "
                           "and t.t1year = ? and t.t1period between ? and ? and (t.t1gross <> 0 or t.t1net <> 0 or t.t1paye <> 0 or "
                           "t.t1dedns <> 0 or t.t1odedns <> 0) group by 1, 2"),
            {historyYear, closedPeriods[0], closedPeriods[1]});
        while (q.next()) {
            Sums& s = out[payPoint(q.value(0).toString())][q.value(1).toInt()];
            s.staff = q.value(2).toInt();
            for (int i = 3; i < q.record().count(); ++i)
                s.v.push_back(q.value(i).toDouble());
        }
        return out;
    }
    QStringList expectedLines(const QString& more = QString(),
                              const std::function<std::vector<double>(int, const std::vector<double>&)>& amounts = {}) const
    {
        const auto sums = history(more);
        QStringList expected;
        std::vector<double> company;
        for (auto p = sums.cbegin(); p != sums.cend(); ++p) {
            const QString desc =
                scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {p.key()}).toString().trimmed();
            expected << QStringLiteral("Pay Point %1 %2").arg(p.key().trimmed(), desc);
            std::vector<double> total;
            for (auto s = p->cbegin(); s != p->cend(); ++s) {
                std::vector<double> v = s->v;
                if (amounts) {
                    const std::vector<double> a = amounts(s.key(), s->v);
                    v.assign(1, s->v[0]);
                    v.insert(v.end(), a.begin(), a.end());
                }
                expected << line(QStringLiteral("%1 %2 %3").arg(historyYear).arg(s.key()).arg(s->staff), v);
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
    static QStringList storedRows()
    {
        QStringList rows;
        for (const char* table : {"qvtran", "qvmtd", "qvcotots", "qvmaster", "qvppt", "qvytdallow", "qvytddedn", "qvcontrol"}) {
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

TEST_F(LayPppRun, EveryLineIsItsPayPointsStoredHistoryOfThePeriod)
{
    const auto sums = history();
    // The office: both employees in the first period, the second alone after the move; the field:
    // the third, then the first beside him.
    ASSERT_EQ(sums.size(), 2);
    EXPECT_EQ(sums[payPoint(ppt)][closedPeriods[0]].staff, 2);
    EXPECT_EQ(sums[payPoint(ppt)][closedPeriods[1]].staff, 1);
    EXPECT_EQ(sums[payPoint(second)][closedPeriods[0]].staff, 1);
    EXPECT_EQ(sums[payPoint(second)][closedPeriods[1]].staff, 2);
    const QStringList before = storedRows();
    const QString pdf = runReport(QStringLiteral("P"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(storedRows(), before);
    const QStringList lines = pdfLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(kPeriodSummaryTitle)) << all.toStdString();
    const QStringList expected = expectedLines();
    const int first = lines.indexOf(expected.first());
    ASSERT_GE(first, 0) << expected.join('\n').toStdString() << "\n" << all.toStdString();
    EXPECT_EQ(lines.mid(first, expected.size()), expected) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("90,909"))) << "the other company";

    // From the current period: the year's updated periods, the same lines.
    const QString current = runReport(QStringLiteral("C"));
    ASSERT_FALSE(current.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList currentLines = pdfLines(current);
    const int at = currentLines.indexOf(expected.first());
    ASSERT_GE(at, 0) << currentLines.join('\n').toStdString();
    EXPECT_EQ(currentLines.mid(at, expected.size()), expected);

    // Printed twice, the same lines.
    ctx().fromperiod = closedPeriods[0];
    ctx().toperiod = closedPeriods[1];
    const QString again = runReport(QStringLiteral("P"));
    ASSERT_FALSE(again.isEmpty());
    const QStringList againLines = pdfLines(again);
    EXPECT_EQ(againLines.mid(againLines.indexOf(expected.first()), expected.size()), expected);
    EXPECT_EQ(storedRows(), before);
}

TEST_F(LayPppRun, NoSpreadsheetAndARangeWithoutHistorySaysSo)
{
    Context& c = ctx();
    c.reportno = 62;
    c.callmode = QStringLiteral("P");
    c.printmode = QStringLiteral("E");
    c.outfileext = QStringLiteral("csv");
    vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Ppt.csv"));
    dialogs->clear();
    EXPECT_FALSE(runCommonReport({}));
    EXPECT_FALSE(QFile::exists(vars().outfilepath));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("We are sorry but this option 62 is not available in Excel "))) << dialogs->texts().join('|').toStdString();
    // The generated period has no history yet.
    c.fromperiod = c.toperiod = openPeriod;
    EXPECT_TRUE(runReport(QStringLiteral("P")).isEmpty());
    EXPECT_TRUE(dialogs->saw(kNoInformationToPrint)) << dialogs->texts().join('|').toStdString();
}

// The same staff in a company paying in both currencies in the first period and in US$ only
// after it (the payment currency saved through Currency Flags as the second period started).
class LayPppTwo : public LayPppRun {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Field')"), {second});
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 1000.1, 100, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(QStringLiteral("    3"), second, QStringLiteral("Farai"));
        setSalary(QStringLiteral("    3"), 2300.4, 80, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        payHistory(2, {}, [this](int closed) {
            if (closed == 1)
                setCurrencyMode(QStringLiteral("A"));
        });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        Context& c = ctx();
        c.p7flag87 = QStringLiteral("Y");
        c.fromperiod = closedPeriods[0];
        c.toperiod = closedPeriods[1];
        c.c2name = QStringLiteral("ABC Traders");
        c.pdffolder = c.csvfolder = qv::filesFolder();
        c.p7flag122 = c.periodmode = QStringLiteral("E");
    }
};

TEST_F(LayPppTwo, BothCurrenciesSideBySide)
{
    const QString pdf = runReport(QStringLiteral("P"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Paid in Both Currencies"))) << all.toStdString();
    const int p1 = closedPeriods[0];
    // v: time, local salary, allowances, gross, PAYE, deductions, net, then US$ the same, and the
    // local PAYE and deductions of a period paid in both.
    const QStringList expected = expectedLines(
        QStringLiteral(", sum(t.t1nstsalary), sum(t.t1nstearn), sum(t.t1nstgross), sum(t.t1nstpaye), sum(t.t1nstdedns + t.t1nstodedns), "
                       "sum(t.t1nstnet), sum(t.t1rtpaye), sum(t.t1rtdedns + t.t1rtodedns)"),
        [p1](int period, const std::vector<double>& v) {
            if (period == p1)
                return std::vector<double>{v[7], v[8], v[9], v[10], v[11], v[12], v[1], v[2], v[3], v[13], v[14], v[6]};
            return std::vector<double>{v[1], v[2], v[3], v[4], v[5], v[6], 0, 0, 0, 0, 0, 0};
        });
    const int first = lines.indexOf(expected.first());
    ASSERT_GE(first, 0) << expected.join('\n').toStdString() << "\n" << all.toStdString();
    EXPECT_EQ(lines.mid(first, expected.size()), expected) << expected.join('\n').toStdString() << "\n" << all.toStdString();
    // The first period's US$ gross and local gross, the second's (US$ only) gross: all paid.
    const auto sums = history(QStringLiteral(", sum(t.t1nstgross)"));
    for (const QString& p : {payPoint(ppt), payPoint(second)}) {
        EXPECT_GT(sums[p][p1].v.at(7), 0) << p.toStdString();
        EXPECT_GT(sums[p][p1].v.at(3), 0) << p.toStdString();
        EXPECT_GT(sums[p][closedPeriods[1]].v.at(3), 0) << p.toStdString();
    }
}

} // namespace
