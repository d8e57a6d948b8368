// The YTD Transaction Report over what the pay run stored: a company made by the take-on run paying
// in both currencies, three employees through their own routine on two pay points (a housing
// allowance, a deduction, a bonus in one period), three periods paid by pay generation and closed by
// the pay update and a fourth generated. Over periods 2 to 3: the employees with history in the
// range are marked, every printed line is its history row as the update stored it, the employee,
// pay-point and company totals are the sums of those rows, the stored figures are untouched and a
// second print gives the same text.
#include "common/sharedvars.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportlayout.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/ytd/ytdtranreport.h"
#include "support/payruncompany.h"
#include "support/previewviewers.h"

#include <QRegularExpression>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include "support/untimed.h"

using namespace qv;

namespace {

// The printed columns, in their order: the local block, then the US$ block; each a sum of history
// columns. The first one (the salary) is not summed over pay points and the company.
const char* const kYtrColumns[] = {"t1netsal",        "t1allows",   "t1gross",    "t1dedns + t1odedns", "t1paye",     "t1net",
                                   "t1ben",           "t1nstsalary", "t1nstearn", "t1nstgross",         "t1nstdedns + t1nstodedns",
                                   "t1nstpaye",       "t1nstnet",   "t1nstben"};

// Fixture that builds one pay history in SetUp and recomputes the expected report lines in SQL
// straight from qvtran, so that the tests compare the report with the stored rows and not with
// fixed figures. The expected text goes through the same display formatter as the report's cells,
// joined by single spaces as the page lines are.
class YtrRun : public qvtest::PayRunCompany<> {
protected:
    // The key is written with its padding, as it is inserted into qvppt and later bound in the
    // queries; a plain "2" would be a different string and match neither.
    QString second = QStringLiteral("  2");

    // Order matters: the company first, then the currency mode, the second pay point before the
    // employee placed on it, then the pay runs, and last the foreign rows, which the pay runs
    // therefore never see.
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        // A fatal assertion inside a helper only leaves that helper, so each stage is checked here
        // before the next one builds on it.
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Field')"), {second});
        // Employees 1 and 2 share the first pay point and employee 3 stands alone on the second,
        // so the two pay-point totals differ from each other and from the company's: local
        // salaries of 15,000 + 9,000 against 12,000. Employee 3 has no US$ salary, which also
        // brings an employee paid in local currency alone into a report with both blocks.
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 15000, 250, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    2"), 9000, 120, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(QStringLiteral("    3"), second, QStringLiteral("Farai"));
        setSalary(QStringLiteral("    3"), 12000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addEarning(QStringLiteral("    1"), 1, 14, 1100, 0, QStringLiteral("Y"));
        addDeduction(QStringLiteral("    2"), 1, 6, 75, QStringLiteral("N"));
        // Three closed periods are needed because options() reads closedPeriods[1] and
        // closedPeriods[2]. The callback acts on one of its calls alone, so employee 3's extra
        // 3,200 does not repeat through the whole history.
        payHistory(3, {}, [this](int closed) {
            if (closed == 2)
                addEarning(QStringLiteral("    3"), 2, 4, 3200, 0, QStringLiteral("Y"));
        });
        if (HasFatalFailure())
            return;
        // Two companies in one file: another company's history under the same numbers and pay
        // point, and a history row of another year, neither of which may print.
        for (const char* number : {"    1", "    3"})
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1netsal, t1gross, t1net) "
                                "values ('XYZ', ?, ?, ?, '28/02/2025', 90909, 90909, 90909)"),
                 {QString::fromLatin1(number), historyYear, closedPeriods[1]});
        // A year before this company's first (no run of it can leave a row there).
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1netsal, t1gross, t1net) "
                            "values ('ABC', '    2', ?, ?, '28/02/2024', 80808, 80808, 80808)"),
             {historyYear - 1, closedPeriods[1]});
        // Committed so that the added rows stay in place whatever a test's report run later
        // commits or rolls back.
        dm().ibquorin.commit();
        ctx().c2name = QStringLiteral("ABC Traders");
    }
    void TearDown() override
    {
        // A test may have installed a viewer that points at its own local document list; it is
        // dropped here so that nothing printed later reaches a list that is gone.
        rep::setReportViewer(nullptr);
        PayRunCompany::TearDown();
    }

    // The usual selection: both pay points and the second and third closed periods. The first
    // closed period and the generated one stay outside, so a line from either would show up as an
    // error. Tests change the returned copy to narrow the range or switch the layout.
    YtdTranOptions options() const
    {
        YtdTranOptions o;
        o.year = historyYear;
        o.fromperiod = closedPeriods[1];
        o.toperiod = closedPeriods[2];
        o.ranges.fromppt = ppt;
        o.ranges.toppt = second;
        o.periodmode = QStringLiteral("E");
        return o;
    }
    // Prints from the marks already stored, so runYtdTranRows must have run first with matching
    // options; `employees` is the count it returned and is what the "Employees Printed" line
    // shows. The layout takes a bare pointer to the rows, so `rows` is declared first and outlives
    // both the layout and the rendering.
    QStringList printed(const YtdTranOptions& o, int employees) const
    {
        auto rows = ytdTranLines(o);
        rep::LayoutPtr lay = ytdTranLayout(o, rows.get(), employees);
        const rep::Document doc = rep::render(*lay, true);
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all;
    }
    // The two benefit columns, t1ben and t1nstben, are recognised by their ending and use a
    // pattern with optional decimals; the other twelve have two fixed decimals. A wrong pattern
    // here would make every comparison of a whole line fail, even with the right amount.
    static QString cell(double v, const char* column)
    {
        return rep::displayText(v, QString::fromLatin1(column).endsWith(QLatin1String("ben")) ? QStringLiteral("##,###,###,##0.##")
                                                                                              : QStringLiteral("###,###,##0.00"));
    }
    // The stored history of `number` (empty: everyone; `payPoint` set: his pay point's), summed
    // over the range: one figure per printed column.
    std::vector<double> sums(const QString& where, const QVariantList& binds) const
    {
        // Each column name is wrapped by itself, so "t1dedns + t1odedns" becomes
        // "coalesce(t1dedns, 0) + coalesce(t1odedns, 0)". Without that, a null in one part would
        // make the row's whole sum null and lose the other part.
        QString sql = QStringLiteral("select ");
        for (size_t i = 0; i < std::size(kYtrColumns); ++i)
            sql += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("sum(") +
                   QString::fromLatin1(kYtrColumns[i]).replace(QRegularExpression(QStringLiteral("(t1\\w+)")), QStringLiteral("coalesce(\\1, 0)")) +
                   QStringLiteral(")");
        // The three fixed values come first because `where` is appended after their placeholders;
        // the caller's binds must follow the order of the marks in its own text. The join to
        // qvmaster lets a caller filter by m1ppt, which the history query takes from the employee
        // and not from the history row.
        QVariantList b{historyYear, closedPeriods[1], closedPeriods[2]};
        b << binds;
        QSqlQuery q = dm().ibquorin.exec(sql + QStringLiteral(" from qvtran t join qvmaster m on m.m1comp = t.t1comp and m.m1number = t.t1number "
                                                              "where t.t1comp = 'ABC' and t.t1year = ? and t.t1period between ? and ?") + where,
                                         b);
        // An aggregate without grouping returns one row even when nothing matches, with nulls that
        // read as 0, so the result then holds fourteen zeros. It is empty only if the query gives
        // no row at all, which is why the caller checks the size before indexing.
        std::vector<double> out;
        if (q.next())
            for (size_t i = 0; i < std::size(kYtrColumns); ++i)
                out.push_back(q.value(int(i)).toDouble());
        return out;
    }
    // Needs a full set of figures from sums(). Employee totals include the salary; pay-point and
    // company totals start at index 1, since the report does not sum the salary at those levels.
    QString totalsLine(const QString& label, const std::vector<double>& s, bool withSalary) const
    {
        QStringList cells{label};
        for (size_t i = withSalary ? 0 : 1; i < std::size(kYtrColumns); ++i)
            cells << cell(s[i], kYtrColumns[i]);
        return cells.join(QLatin1Char(' '));
    }
    // Flattens each row to one string for before-and-after comparison. A null and an empty string
    // look alike here, and the queries used for snapshots carry an order so that equal contents
    // give equal lists.
    QStringList table(const QString& sql) const
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(sql);
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(YtrRun, EveryLineIsItsStoredHistoryRowAndEveryTotalTheirSum)
{
    // Taken before the first run and compared after the second, so a change made by either run to
    // the history or to qvmtd is caught.
    const QStringList before = table(QStringLiteral("select * from qvtran order by t1number, t1year, t1period")) +
                               table(QStringLiteral("select * from qvmtd order by m3number"));
    const YtdTranOptions o = options();
    FrameCounts n;
    ASSERT_TRUE(runYtdTranRows(o, n));
    EXPECT_EQ(n.marked, 3);
    const QStringList lines = printed(o, n.marked);
    const QString text = lines.join(QLatin1Char('\n'));
    for (const char* number : {"    1", "    2", "    3"}) {
        const QString no = QString::fromLatin1(number);
        for (int period : {closedPeriods[1], closedPeriods[2]}) {
            // The period condition narrows the range already built into sums(), leaving one
            // history row, so the sum is that row's own figures. The binds become year, from, to,
            // number, period.
            const std::vector<double> row = sums(QStringLiteral(" and t.t1number = ? and t.t1period = ?"), {no, period});
            ASSERT_EQ(row.size(), std::size(kYtrColumns));
            const QString paydate = scalar(QStringLiteral("select t1paydate from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? "
                                                          "and t1period = ?"),
                                           {no, historyYear, period})
                                        .toString()
                                        .trimmed();
            QStringList cells{QString::number(period), paydate};
            for (size_t i = 0; i < std::size(kYtrColumns); ++i)
                cells << cell(row[i], kYtrColumns[i]);
            EXPECT_TRUE(lines.contains(cells.join(QLatin1Char(' ')))) << cells.join(QLatin1Char(' ')).toStdString() << "\n" << text.toStdString();
        }
        EXPECT_TRUE(lines.contains(totalsLine(QStringLiteral("Totals"), sums(QStringLiteral(" and t.t1number = ?"), {no}), true)))
            << totalsLine(QStringLiteral("Totals"), sums(QStringLiteral(" and t.t1number = ?"), {no}), true).toStdString() << "\n"
            << text.toStdString();
    }
    // Selected by the employee's pay point, so this is the sum for employees 1 and 2 over both
    // periods.
    const std::vector<double> office = sums(QStringLiteral(" and m.m1ppt = ?"), {ppt});
    EXPECT_TRUE(lines.contains(totalsLine(QStringLiteral("Pay PointTotals"), office, false)))
        << totalsLine(QStringLiteral("Pay PointTotals"), office, false).toStdString() << "\n" << text.toStdString();
    const std::vector<double> company = sums(QString(), {});
    EXPECT_TRUE(lines.contains(totalsLine(QStringLiteral("Company Totals"), company, false)))
        << totalsLine(QStringLiteral("Company Totals"), company, false).toStdString() << "\n" << text.toStdString();
    // Index 9 is t1nstgross. Were the US$ history empty, the lines above would still match as rows
    // of zeros, so this proves the US$ block was tested with real amounts.
    EXPECT_GT(company[9], 0) << "the US$ gross of the range";
    EXPECT_TRUE(lines.contains(QStringLiteral("Employees Printed 3"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("90,909"))) << "the other company";
    EXPECT_FALSE(text.contains(QStringLiteral("80,808"))) << "another year";
    // Pay dates end in the year, followed by a space or a line end, so the two counts together
    // find each date once: 3 employees times 2 periods gives 6. A line from the first closed
    // period or from the generated one would raise the count.
    EXPECT_EQ(text.count(QStringLiteral("/%1 ").arg(historyYear)) + text.count(QStringLiteral("/%1\n").arg(historyYear)), 6)
        << "two lines each, none of the first or the generated period\n" << text.toStdString();

    // The second run starts from the marks the first one left, so equal text also shows that the
    // marking does not build up from run to run.
    ASSERT_TRUE(runYtdTranRows(o, n));
    EXPECT_EQ(qvtest::untimed(printed(o, n.marked)), qvtest::untimed(lines)) << "printed twice";
    EXPECT_EQ(table(QStringLiteral("select * from qvtran order by t1number, t1year, t1period")) +
                  table(QStringLiteral("select * from qvmtd order by m3number")),
              before);
}

TEST_F(YtrRun, MarksTheEmployeesInRangeWithHistoryInThePeriodsOnly)
{
    const QStringList other = table(QStringLiteral("select * from qvpmaster where p5comp = 'XYZ'"));
    // The first period alone: everyone paid then.
    YtdTranOptions o = options();
    // options() covers the second and third closed periods and both pay points, so all three
    // employees are marked.
    FrameCounts n;
    ASSERT_TRUE(runYtdTranRows(o, n));
    EXPECT_EQ(n.marked, 3);
    // One pay point, one employee of it.
    o.ranges.toppt = ppt;
    // Both ends of the employee range are the same padded number, which together with the single
    // pay point leaves employee 2 alone.
    o.ranges.firstemp = o.ranges.lastemp = QStringLiteral("    2");
    ASSERT_TRUE(runYtdTranRows(o, n));
    EXPECT_EQ(n.marked, 1);
    // The earlier run had marked all three, so this also checks that the marks of employees 1 and
    // 3 were taken away and not merely that employee 2 was marked.
    EXPECT_EQ(table(QStringLiteral("select trim(p5number) from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y'")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(table(QStringLiteral("select * from qvpmaster where p5comp = 'XYZ'")), other);
    const QStringList lines = printed(o, n.marked);
    EXPECT_TRUE(lines.contains(QStringLiteral("Employees Printed 1"))) << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("Tendai"))) << lines.join('\n').toStdString();
}

TEST_F(YtrRun, WithoutTransactionsOnlyThePayPointsAndTheCompanyPrint)
{
    YtdTranOptions o = options();
    FrameCounts n;
    ASSERT_TRUE(runYtdTranRows(o, n));
    const QString all = printed(o, n.marked).join(QLatin1Char('\n'));
    // The marks are not rebuilt: the same selection is printed with and without transactions, so
    // the company line must be identical in both texts.
    o.printTrans = false;
    const QStringList lines = printed(o, n.marked);
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_FALSE(text.contains(QStringLiteral("Tendai"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("/02/%1").arg(historyYear))) << text.toStdString();
    const QString company = totalsLine(QStringLiteral("Company Totals"), sums(QString(), {}), false);
    EXPECT_TRUE(lines.contains(company)) << company.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(all.contains(company));
    // Employee 3 is the only one on this pay point, so its totals must still be worked out from
    // his rows although none of them is printed.
    EXPECT_TRUE(lines.contains(totalsLine(QStringLiteral("Pay PointTotals"), sums(QStringLiteral(" and m.m1ppt = ?"), {second}), false)))
        << text.toStdString();
}

TEST_F(YtrRun, OneCurrencyYearPrintsWithoutTheUsBlockAndAPayPointPerPage)
{
    YtdTranOptions o = options();
    FrameCounts n;
    ASSERT_TRUE(runYtdTranRows(o, n));
    // Changed after the marking run, so only the choice of layout differs: "A" gives the upright
    // page with one currency block, "E" the wide page with both.
    o.periodmode = QStringLiteral("A");
    auto rows = ytdTranLines(o);
    rep::LayoutPtr lay = ytdTranLayout(o, rows.get(), n.marked);
    EXPECT_EQ(lay->name, QStringLiteral("QuickRep2"));
    EXPECT_LT(lay->page.width, lay->page.height);
    EXPECT_EQ(lay->element(QStringLiteral("qrlzwl11")).caption, QStringLiteral("US$"));
    // The local block alone: the line ends with the benefits.
    const std::vector<double> row = sums(QStringLiteral(" and t.t1number = ? and t.t1period = ?"), {QStringLiteral("    1"), closedPeriods[1]});
    QStringList cells{QString::number(closedPeriods[1]),
                      scalar(QStringLiteral("select t1paydate from qvtran where t1comp = 'ABC' and t1number = '    1' and t1year = ? and t1period = ?"),
                             {historyYear, closedPeriods[1]})
                          .toString()
                          .trimmed()};
    // The first seven columns, t1netsal to t1ben, form the local block. The match is on a whole
    // line, so a US$ cell printed after the benefits would make it fail.
    for (size_t i = 0; i < 7; ++i)
        cells << cell(row[i], kYtrColumns[i]);
    const QStringList lines = printed(o, n.marked);
    EXPECT_TRUE(lines.contains(cells.join(QLatin1Char(' ')))) << cells.join(QLatin1Char(' ')).toStdString() << "\n" << lines.join('\n').toStdString();
    o.periodmode = QStringLiteral("E");
    // Replaces the layout while `rows`, which the new one points at as well, stays alive.
    lay = ytdTranLayout(o, rows.get(), n.marked);
    EXPECT_EQ(lay->name, QStringLiteral("QuickRep1"));
    EXPECT_GT(lay->page.width, lay->page.height);
    EXPECT_EQ(lay->element(QStringLiteral("qrlzwl1")).caption, QStringLiteral("ZWG"));
    EXPECT_EQ(lay->element(QStringLiteral("qrlusdnstsalary")).caption, QStringLiteral("US$"));

    // A new pay point starts a new page when asked.
    auto pages = [&](bool newPage) {
        // `o` is captured by reference, so the layouts here use the "E" mode set just above. Each
        // call fetches its own rows, because rendering reads through them.
        o.newPage = newPage;
        auto r = ytdTranLines(o);
        rep::LayoutPtr l = ytdTranLayout(o, r.get(), n.marked);
        return int(rep::render(*l, true).pages.size());
    };
    EXPECT_EQ(pages(false), 1);
    EXPECT_EQ(pages(true), 2);
}

// Needs no company or database. The semester is added only when the year has two semesters, one of
// them is asked for and the mode is "E"; the other four cases each break one of these conditions
// or more. The two spaces before the year are part of the name.
TEST(YtrNames, FileNames)
{
    struct Case {
        int year;
        bool twosem, onesem;
        int semester;
        const char *mode, *name;
    };
    const Case cases[] = {
        {2025, false, true, 1, "E", "ABC YTD Transactions  2025.pdf"},
        {2024, true, true, 2, "E", "ABC YTD Transactions  2024 Sem 2.pdf"},
        {2024, true, false, 2, "E", "ABC YTD Transactions  2024.pdf"},
        {2024, true, true, 1, "A", "ABC YTD Transactions  2024.pdf"},
        {2024, true, true, 1, "N", "ABC YTD Transactions  2024.pdf"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ytdTranFileName(QStringLiteral("ABC"), k.year, k.twosem, k.onesem, k.semester, QString::fromLatin1(k.mode)),
                  QString::fromLatin1(k.name));
}

TEST_F(YtrRun, ThePdfReadBackAndAHoldLeftByAnotherScreenIgnored)
{
    std::vector<rep::Document> docs;
    rep::setReportViewer(std::make_unique<qvtest::DocumentCapture>(&docs));
    Context& c = ctx();
    c.pdffolder = c.csvfolder = qv::filesFolder();
    vars().outfilename = ytdTranFileName(QStringLiteral("ABC"), historyYear, false, false, 1, QStringLiteral("E"));
    vars().outfilepath = QDir(qv::filesFolder()).filePath(vars().outfilename);
    // "F" writes the PDF to the path set above. The hold flag is set on purpose: the report must
    // put out its file even so.
    c.printmode = QStringLiteral("F");
    c.holdoutput = QStringLiteral("Y");
    // Ordered by company too, because this snapshot takes in the other company's rows as well.
    const QStringList before = table(QStringLiteral("select * from qvtran order by t1comp, t1number, t1year, t1period"));
    FrameCounts n;
    ASSERT_TRUE(ytdTranReport(options(), n)) << dialogs->texts().join('|').toStdString();
    const QString pdf = repvars().pdffile;
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    EXPECT_EQ(QFileInfo(pdf).fileName(), QStringLiteral("ABC YTD Transactions  %1.pdf").arg(historyYear));
    const QString text = qvtest::pdfLines(pdf).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("YTD Transaction Report"))) << text.toStdString();
    EXPECT_TRUE(text.contains(totalsLine(QStringLiteral("Company Totals"), sums(QString(), {}), false))) << text.toStdString();
    EXPECT_EQ(table(QStringLiteral("select * from qvtran order by t1comp, t1number, t1year, t1period")), before);

    // A preview goes out too, though another screen left its output held.
    c.printmode = QStringLiteral("P");
    // Set again before the second run, so the preview meets the held state whatever the first run
    // left in the flag.
    c.holdoutput = QStringLiteral("Y");
    ASSERT_TRUE(ytdTranReport(options(), n));
    // The list was never cleared, so one document in all means that the PDF run sent nothing to
    // the viewer and the preview sent exactly one.
    EXPECT_EQ(docs.size(), 1u);
}

TEST_F(YtrRun, AFailurePartWayKeepsTheWorkRowsAsTheyWere)
{
    FrameCounts n;
    // A successful run first, so there are real marks on all three employees for the failing run
    // to disturb.
    ASSERT_TRUE(runYtdTranRows(options(), n));
    const QStringList rows = table(QStringLiteral("select * from qvpmaster order by p5comp, p5number"));
    const QStringList ppts = table(QStringLiteral("select * from qvppt order by p1comp, p1ppt"));
    // The exception has to exist before the trigger that names it. The trigger refuses an update
    // of employee 1 alone, so work on other rows can succeed before the run fails.
    exec(QStringLiteral("create exception qvtest_refused 'refused'"));
    exec(QStringLiteral("create trigger qvtest_refuse for qvpmaster before update as begin "
                        "if (new.p5number = '    1') then exception qvtest_refused; end"));
    // Firebird puts the new trigger into effect at commit. The commit also settles the first run's
    // marks, so a rollback in the failing run returns to them and not to an earlier state.
    dm().ibquorin.commit();
    YtdTranOptions o = options();
    o.ranges.fromppt = o.ranges.toppt = second;   // would mark Farai alone, Tendai no more
    dialogs->clear();
    EXPECT_FALSE(runYtdTranRows(o, n));
    // The list was emptied just before the run, so this requires that the user is told of the
    // failure once, not once for each row or step.
    EXPECT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
    // Whatever was changed before the refusal must be undone too, in the pay-master rows and in
    // the pay-point rows; a half-finished run would leave marks belonging to neither selection.
    EXPECT_EQ(table(QStringLiteral("select * from qvpmaster order by p5comp, p5number")), rows);
    EXPECT_EQ(table(QStringLiteral("select * from qvppt order by p1comp, p1ppt")), ppts);
}

} // namespace
