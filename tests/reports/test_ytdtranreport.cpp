// The YTD Transaction Report on a company beside a second company with the same employee numbers and
// pay points: who the run marks, that every printed line is its history row and the employee,
// pay-point and company totals are their sums, "Print Transactions" "No", the one-currency layout,
// the page per pay point, the file names, the PDF read back, a hold left by another screen, and that
// a failure part way keeps the work rows as they were and the stored figures are never touched.
#include "reports/ytdtranreport.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "pdftext.h"
#include "platform/dialogs.h"
#include "reports/reportheads.h"
#include "reports/reportoutput.h"
#include "reports/reportrender.h"
#include "support/fixtures.h"
#include "reports/previewviewers.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

using reporttest::Capture;

// Runs against a company database from the base fixture, with dialogs and report viewer swapped
// for test doubles. A typical test calls runYtdTranRows to mark the work rows, then printed() to
// turn them into text lines. The order matters, since the lines printed are those of the employees
// last marked.
class YtdTran : public qvtest::CompanyTest {
protected:
    // The base fixture comes first because the context and the inserts below need its open
    // company. Each setting replaced here is put back in TearDown.
    void SetUp() override
    {
        CompanyTest::SetUp();
        auto d = std::make_unique<ScriptedDialogs>();
        // The raw pointer is taken before the move, as ownership then passes to setDialogs. It is
        // what lets a test count the messages shown.
        dialogs_ = d.get();
        held_ = setDialogs(std::move(d));
        rep::setReportViewer(std::make_unique<Capture>(&docs));
        Context& c = ctx();
        c.c2period = 6;
        c.c2paydate = QStringLiteral("28/06/2024");
        c.c2name = QStringLiteral("ABC Traders");
        c.p7flag122 = QStringLiteral("E");
        // Both companies get identical pay points and employee numbers, so a statement that
        // forgets the company key picks up rows from XYZ and changes a count or a total.
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Office')"), {k});
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '002', 'Field')"), {k});
            // Two employees in each pay point: 1001 and 1002 in Office, 1003 and 1004 in Field.
            // With periods 3 to 4, Office prints two people and Field one.
            const std::pair<const char*, const char*> staff[] = {{"1001", "001"}, {"1002", "001"}, {"1003", "002"}, {"1004", "002"}};
            for (const auto& [number, ppt] : staff)
                exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1fullname, m1ppt, m1absent, m1endyr, m1enddm) "
                                    "values (?, ?, ?, 'F', ?, ?, 'N', 0, 0)"),
                     {k, QString::fromLatin1(number), QStringLiteral("Name") + QString::fromLatin1(number),
                      QStringLiteral("Full ") + QString::fromLatin1(number), QString::fromLatin1(ppt)});
        }
        // Salaries encode company and period: period 3 gives 103 for ABC and 903 for XYZ, so a
        // stray figure on the report shows where it came from.
        for (int p = 1; p <= 6; ++p) {
            tran("ABC", "1001", p, 100 + p);
            tran("XYZ", "1001", p, 900 + p);   // the same number in the other company
        }
        tran("ABC", "1002", 3, 200);
        tran("ABC", "1003", 4, 300);
        tran("ABC", "1004", 1, 400);   // nothing in the periods chosen
        tran("ABC", "1003", 4, 999, 2023);   // another year
    }
    // Undoes SetUp in reverse. The viewer goes first because its Capture holds a pointer to docs,
    // and the base teardown runs last. After setDialogs hands back the held dialogs, dialogs_ must
    // not be used.
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        setDialogs(std::move(held_));
        CompanyTest::TearDown();
    }
    // One history row: every amount follows from the salary, so the sums can be worked by hand.
    void tran(const char* comp, const char* number, int period, double salary, int year = 2024)
    {
        // Gross is salary plus the 10 of allowances, and net takes off 4 + 1 + 20 = 25: a salary
        // of 103 gives 113 and 88. The US$ figures are the same on every row (7 + 3 = 10, less 1,
        // 0.5 and 2, is 6.5), so a US$ total also tells how many rows were summed: 19.50 is three.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1paydate, t1netsal, t1allows, t1gross, "
                            "t1dedns, t1odedns, t1paye, t1net, t1ben, t1nstsalary, t1nstearn, t1nstgross, t1nstdedns, t1nstodedns, "
                            "t1nstpaye, t1nstnet, t1nstben) values (?, ?, ?, ?, ?, ?, ?, 10, ?, 4, 1, 20, ?, 2, 7, 3, 10, 1, 0.5, 2, 6.5, 1)"),
             {QString::fromLatin1(comp), QString::fromLatin1(number), year, year, period,
              QStringLiteral("28/%1/%2").arg(period, 2, 10, QLatin1Char('0')).arg(year), salary, salary + 10, salary + 10 - 25});
    }
    // The default choice covers both pay points and periods 3 to 4 of 2024. Employee range,
    // printTrans and newPage stay at the defaults of YtdTranOptions, which the tests override one
    // at a time.
    YtdTranOptions options(int from = 3, int to = 4)
    {
        YtdTranOptions o;
        o.year = 2024;
        o.fromperiod = from;
        o.toperiod = to;
        o.ranges.fromppt = QStringLiteral("001");
        o.ranges.toppt = QStringLiteral("002");
        o.periodmode = QStringLiteral("E");
        return o;
    }
    // Renders the report in memory and returns the text of its pages in order, as one list. The
    // caller must have run runYtdTranRows with the same options first, and passes its marked count
    // as employees. The rows object is held in a local because the layout only gets a raw pointer
    // to it and render still reads through it.
    QStringList printed(const YtdTranOptions& o, int employees, int* pages = nullptr)
    {
        auto rows = ytdTranLines(o);
        rep::LayoutPtr lay = ytdTranLayout(o, rows.get(), employees);
        const rep::Document doc = rep::render(*lay, true);
        if (pages)
            *pages = int(doc.pages.size());
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all;
    }
    // Flattens a query to one string per row, with values joined by a bar, so whole tables compare
    // with a single EXPECT_EQ. Trimming removes the padding of fixed-width columns; a null reads
    // the same as an empty string. Queries returning several rows should carry an order by, or
    // equal contents may compare as different.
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
    // Snapshot of the employee master and the history for both companies. Selecting every column
    // means any write to them by a run shows up, whichever field it hits.
    QStringList stored()
    {
        return table(QStringLiteral("select * from qvmaster order by m1comp, m1number"))
               + table(QStringLiteral("select * from qvtran order by t1comp, t1number, t1year, t1period"));
    }

    // Filled by the Capture viewer through a pointer, so it has to outlive that viewer.
    std::vector<rep::Document> docs;
    // Not owned; valid only between SetUp and TearDown.
    ScriptedDialogs* dialogs_ = nullptr;
    // The dialogs in place before the test, kept alive here until TearDown returns them.
    std::unique_ptr<Dialogs> held_;
};

// Matches a whole line, not a part of one, so an extra or missing column fails the check.
bool hasLine(const QStringList& lines, const QString& line) { return lines.contains(line); }

TEST_F(YtdTran, MarksTheEmployeesInRangeWithHistoryInThePeriodsOnly)
{
    const QStringList before = stored();
    const QStringList other = table(QStringLiteral("select * from qvpmaster where p5comp = 'XYZ'"));
    FrameCounts n;
    ASSERT_TRUE(runYtdTranRows(options(), n));
    EXPECT_EQ(n.read, 4);
    EXPECT_EQ(n.marked, 3);
    EXPECT_EQ(table(QStringLiteral("select p5number, p5fmedaid from qvpmaster where p5comp = 'ABC' order by p5number")),
              (QStringList{QStringLiteral("1001|Y"), QStringLiteral("1002|Y"), QStringLiteral("1003|Y"), QStringLiteral("1004|N")}));
    // One pay point: within it the employee range.
    YtdTranOptions o = options();
    o.ranges.fromppt = o.ranges.toppt = QStringLiteral("001");
    o.ranges.firstemp = o.ranges.lastemp = QStringLiteral("1002");
    // The counts still hold 4 and 3 from the first run, so a marked count of 1 shows they start
    // afresh.
    ASSERT_TRUE(runYtdTranRows(o, n));
    EXPECT_EQ(n.marked, 1);
    // 1001 and 1003 were marked a moment ago; finding 1002 alone proves the second run also takes
    // old marks away.
    EXPECT_EQ(table(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y'")), QStringList{QStringLiteral("1002")});
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(table(QStringLiteral("select * from qvpmaster where p5comp = 'XYZ'")), other);
}

TEST_F(YtdTran, EveryLineIsItsHistoryRowAndEveryTotalTheirSum)
{
    FrameCounts n;
    const YtdTranOptions o = options();
    ASSERT_TRUE(runYtdTranRows(o, n));
    const QStringList lines = printed(o, n.marked);
    const QString text = lines.join(QLatin1Char('\n'));
    // 1001: periods 3 and 4 of the six; the other company's 1001 and the other year never print.
    // Period, pay date, salary, allowances, gross, deductions (both kinds), PAYE, net, benefits,
    // then the US$ salary, earnings, gross, deductions (both kinds), PAYE, net and benefits.
    EXPECT_TRUE(hasLine(lines, QStringLiteral("1001 Name1001"))) << text.toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("3 28/03/2024 103.00 10.00 113.00 5.00 20.00 88.00 2 7.00 3.00 10.00 1.50 2.00 6.50 1")))
        << text.toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("4 28/04/2024 104.00 10.00 114.00 5.00 20.00 89.00 2 7.00 3.00 10.00 1.50 2.00 6.50 1")))
        << text.toStdString();
    // Four lines in all: two for 1001, one each for 1002 and 1003. The count covers the whole
    // text, so a heading showing the 28/06/2024 pay date would raise it too.
    EXPECT_EQ(text.count(QStringLiteral("28/0")), 4) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("90"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("999"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("1004"))) << text.toStdString();
    // Employee totals: every column summed over his lines.
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Totals 207.00 20.00 227.00 10.00 40.00 177.00 4 14.00 6.00 20.00 3.00 4.00 13.00 2")))
        << text.toStdString();
    // Office: 1001's two lines and 1002's one; the first salary is not summed there.
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Pay PointTotals 30.00 437.00 15.00 60.00 362.00 6 21.00 9.00 30.00 4.50 6.00 19.50 3")))
        << text.toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Employees Printed 2"))) << text.toStdString();
    // Company: Office and Field (1003's one line).
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Company Totals 40.00 747.00 20.00 80.00 647.00 8 28.00 12.00 40.00 6.00 8.00 26.00 4")))
        << text.toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Employees Printed 3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" End of Report "))) << text.toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("001 Office")));
    EXPECT_TRUE(hasLine(lines, QStringLiteral("002 Field")));
    EXPECT_TRUE(text.contains(QStringLiteral("From Pay Point 001 Office to 002 Field"))) << text.toStdString();
}

TEST_F(YtdTran, WithoutTransactionsOnlyThePayPointsAndTheCompanyPrint)
{
    FrameCounts n;
    YtdTranOptions o = options();
    o.printTrans = false;
    ASSERT_TRUE(runYtdTranRows(o, n));
    const QStringList lines = printed(o, n.marked);
    const QString text = lines.join(QLatin1Char('\n'));
    // The prefix covers all four employees at once.
    EXPECT_FALSE(text.contains(QStringLiteral("Name100"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("28/03/2024"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Totals 207.00"))) << text.toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("001 Office")));
    // The sums equal those of the full report: the history rows still feed the totals when their
    // own lines are left out.
    EXPECT_TRUE(text.contains(QStringLiteral("Pay PointTotals 30.00 437.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Company Totals 40.00 747.00"))) << text.toStdString();
}

TEST_F(YtdTran, OneCurrencyYearPrintsWithoutTheUsBlockUnderUsLabels)
{
    FrameCounts n;
    YtdTranOptions o = options();
    o.periodmode = QStringLiteral("A");
    ASSERT_TRUE(runYtdTranRows(o, n));
    // Kept in a variable because both layouts below are built over the same rows.
    auto rows = ytdTranLines(o);
    rep::LayoutPtr lay = ytdTranLayout(o, rows.get(), n.marked);
    EXPECT_EQ(lay->name, QStringLiteral("QuickRep2"));
    EXPECT_LT(lay->page.width, lay->page.height);
    EXPECT_EQ(lay->element(QStringLiteral("qrlzwl11")).caption, QStringLiteral("US$"));
    const QStringList lines = printed(o, n.marked);
    // The line ends at the benefits figure 2, and as hasLine wants the full line, this also proves
    // that no US$ columns follow.
    EXPECT_TRUE(hasLine(lines, QStringLiteral("3 28/03/2024 103.00 10.00 113.00 5.00 20.00 88.00 2"))) << lines.join('\n').toStdString();
    // Two currencies: landscape, "ZWG" over the first block, "US$" over the second.
    o.periodmode = QStringLiteral("E");
    lay = ytdTranLayout(o, rows.get(), n.marked);
    EXPECT_EQ(lay->name, QStringLiteral("QuickRep1"));
    EXPECT_GT(lay->page.width, lay->page.height);
    EXPECT_EQ(lay->element(QStringLiteral("qrlzwl1")).caption, QStringLiteral("ZWG"));
    EXPECT_EQ(lay->element(QStringLiteral("qrlusdnstsalary")).caption, QStringLiteral("US$"));
}

TEST_F(YtdTran, ANewPayPointStartsANewPageWhenAsked)
{
    FrameCounts n;
    YtdTranOptions o = options();
    ASSERT_TRUE(runYtdTranRows(o, n));
    int pages = 0;
    // Only the page count is wanted. Office and Field share one page by default and take one each
    // once newPage is set.
    printed(o, n.marked, &pages);
    EXPECT_EQ(pages, 1);
    o.newPage = true;
    printed(o, n.marked, &pages);
    EXPECT_EQ(pages, 2);
}

TEST_F(YtdTran, FileNames)
{
    struct Case {
        int year;
        bool twosem, onesem;
        int semester;
        const char *mode, *name;
    };
    // The semester appears only when both flags are set and the mode is "E". Each other row breaks
    // one of those conditions and gets the plain name, even where a semester number is passed.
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

TEST_F(YtdTran, ThePdfReadBackAndAHoldLeftByAnotherScreenIgnored)
{
    qvtest::TempRoot root;
    Context& c = ctx();
    c.pdffolder = root.path();
    c.csvfolder = root.path();
    // Name and path are set before the run, and the PDF is then expected under that name.
    vars().outfilename = ytdTranFileName(QStringLiteral("ABC"), 2024, false, false, 1, QStringLiteral("E"));
    vars().outfilepath = root.file(vars().outfilename);
    c.printmode = QStringLiteral("F");
    c.holdoutput = QStringLiteral("Y");
    const QStringList before = stored();
    FrameCounts n;
    ASSERT_TRUE(ytdTranReport(options(), n));
    const QString pdf = repvars().pdffile;
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    EXPECT_EQ(QFileInfo(pdf).fileName(), QStringLiteral("ABC YTD Transactions  2024.pdf"));
    const QStringList lines = qvtest::pdfPageLines(pdf, 1);
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("YTD Transaction Report"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("3 28/03/2024 103.00 10.00 113.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Company Totals 40.00 747.00"))) << text.toStdString();
    EXPECT_EQ(stored(), before);

    // A preview goes out too, though another screen left its output held.
    c.printmode = QStringLiteral("P");
    // Set again so that the preview starts from a held state, whatever the first run left there.
    c.holdoutput = QStringLiteral("Y");
    ASSERT_TRUE(ytdTranReport(options(), n));
    // Exactly one document: the preview reached the viewer, and the earlier file run did not.
    EXPECT_EQ(docs.size(), 1u);
}

TEST_F(YtdTran, AFailurePartWayKeepsTheWorkRowsAsTheyWere)
{
    FrameCounts n;
    ASSERT_TRUE(runYtdTranRows(options(), n));
    // The baseline is the state after a successful run, with 1001 to 1003 marked and 1004 not, so
    // a half-finished second run would be visible against it.
    const QStringList rows = table(QStringLiteral("select * from qvpmaster order by p5comp, p5number"));
    const QStringList ppts = table(QStringLiteral("select * from qvppt order by p1comp, p1ppt"));
    // Moving to period 1 has to take the mark off 1003, and the trigger refuses that update. Other
    // employees may already have been changed by then, which is the part that must be undone.
    exec(QStringLiteral("create exception qvtest_refused 'refused'"));
    exec(QStringLiteral("create trigger qvtest_refuse for qvpmaster before update as begin "
                        "if (new.p5number = '1003') then exception qvtest_refused; end"));
    // The commit puts the trigger into effect and fixes the baseline rows, so a rollback inside
    // the run cannot reach back past them.
    dm().ibquorin.commit();
    YtdTranOptions o = options(1, 1);   // would mark 1001 and 1004 only
    EXPECT_FALSE(runYtdTranRows(o, n));
    // The failure is reported to the user once, besides the false result.
    EXPECT_EQ(dialogs_->texts().size(), 1);
    EXPECT_EQ(table(QStringLiteral("select * from qvpmaster order by p5comp, p5number")), rows);
    EXPECT_EQ(table(QStringLiteral("select * from qvppt order by p1comp, p1ppt")), ppts);
}

} // namespace
