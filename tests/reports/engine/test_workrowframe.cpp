// The work-row run of the current-period report screens on a real company database: what a run
// marks, that an older run's marks never print again, that the registers start from nothing for
// each employee, the ranges and absentees, and that a failure part way keeps nothing.
#include "reports/engine/workrowframe.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "db/dberror.h"
#include "platform/dialogs.h"
#include "reports/engine/reportrender.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

class WorkRowFrame : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs_ = d.get();
        held_ = setDialogs(std::move(d));
        ctx().c2period = 6;
        for (const char* comp : {"ABC", "XYZ"})
            for (const char* ppt : {"001", "002", "003"})
                exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"),
                     {QString::fromLatin1(comp), QString::fromLatin1(ppt), QStringLiteral("Point ") + QString::fromLatin1(ppt)});
        // 1001, 1002 at 001; 1003 at 002; 1004 absent at 002; 1005 left last year at 003.
        addEmployee(QStringLiteral("1001"), QStringLiteral("001"));
        addEmployee(QStringLiteral("1002"), QStringLiteral("001"));
        addEmployee(QStringLiteral("1003"), QStringLiteral("002"));
        addEmployee(QStringLiteral("1004"), QStringLiteral("002"), QStringLiteral("Y"));
        addEmployee(QStringLiteral("1005"), QStringLiteral("003"), QStringLiteral("N"), 2023);
        // The other company's same numbers, marked by a run of its own.
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5fmedaid, p6total1) values ('XYZ', '001', '1001', 'Y', 99)"));
        exec(QStringLiteral("update qvppt set p1print = 'Y', p1count1 = 1 where p1comp = 'XYZ'"));
    }
    void TearDown() override
    {
        setDialogs(std::move(held_));
        CompanyTest::TearDown();
    }

    void addEmployee(const QString& number, const QString& ppt, const QString& absent = QStringLiteral("N"), int endyr = 0)
    {
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1absent, m1endyr, m1enddm) "
                            "values ('ABC', ?, ?, ?, ?, ?, ?, ?)"),
             {number, QStringLiteral("Surname") + number, QStringLiteral("First") + number, ppt, absent, endyr, endyr ? 200 : 0});
    }

    FrameOptions allPoints() const
    {
        FrameOptions o;
        o.fromppt = QStringLiteral("001");
        o.toppt = QStringLiteral("003");
        return o;
    }

    // Every employee printed with 10 in the first register.
    static FrameSteps everyone()
    {
        FrameSteps s;
        s.employee = [](const FrameEmployee&) {
            vars().repamt1 = 10;
            return true;
        };
        return s;
    }

    QStringList printed(const FrameOptions& o)
    {
        QStringList out;
        auto rows = printedWorkRows(o);
        for (rows->first(); !rows->eof(); rows->next())
            out << rows->value(QStringLiteral("p5ppt")).toString() + QLatin1Char('/') + rows->value(QStringLiteral("p5number")).toString();
        return out;
    }

    // The stored rows of a table in key order, every column, as one text.
    QString snapshot(const QString& table, const QString& order)
    {
        QString out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from ") + table + QStringLiteral(" order by ") + order);
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                out += q.value(i).toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
        return out;
    }

    ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<Dialogs> held_;
};

TEST_F(WorkRowFrame, MarksTheCurrentEmployeesAndTheirPayPoints)
{
    FrameCounts n;
    FrameSteps s;
    // 1003 has nothing to print: a row, but not marked.
    s.employee = [](const FrameEmployee& e) {
        vars().repamt1 = 10;
        return e.number != QLatin1String("1003");
    };
    ASSERT_TRUE(runWorkRows(allPoints(), s, n));
    EXPECT_EQ(n.read, 3);   // the absentee and the leaver are not read
    EXPECT_EQ(n.marked, 2);
    EXPECT_EQ(printed(allPoints()), (QStringList{QStringLiteral("001/1001"), QStringLiteral("001/1002")}));
    EXPECT_EQ(scalar(QStringLiteral("select p5fmedaid from qvpmaster where p5comp = 'ABC' and p5number = '1003'")).toString().trimmed(), QStringLiteral("N"));
    // Pay point 002 has nobody marked: no header, not marked printed.
    EXPECT_EQ(scalar(QStringLiteral("select p1print from qvppt where p1comp = 'ABC' and p1ppt = '002'")).toString(), QStringLiteral("N"));
    EXPECT_EQ(scalar(QStringLiteral("select p1count1 from qvppt where p1comp = 'ABC' and p1ppt = '001'")).toInt(), 2);
    // The other company is untouched.
    EXPECT_EQ(scalar(QStringLiteral("select p5fmedaid from qvpmaster where p5comp = 'XYZ'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvppt where p1comp = 'XYZ' and p1print = 'Y' and p1count1 = 1")).toInt(), 3);
    EXPECT_TRUE(dialogs_->entries().empty());
}

TEST_F(WorkRowFrame, AnEmployeeMovedOrNoLongerReadPrintsNoOlderFigures)
{
    addEmployee(QStringLiteral("1006"), QStringLiteral("002"));
    FrameCounts n;
    ASSERT_TRUE(runWorkRows(allPoints(), everyone(), n));
    ASSERT_EQ(printed(allPoints()).size(), 4);
    // 1001 moves to 003 and 1003 leaves; both their pay points still print others: the second run
    // prints 1001 once, under 003, and not 1003.
    exec(QStringLiteral("update qvmaster set m1ppt = '003' where m1comp = 'ABC' and m1number = '1001'"));
    exec(QStringLiteral("update qvmaster set m1endyr = 2023, m1enddm = 100 where m1comp = 'ABC' and m1number = '1003'"));
    ASSERT_TRUE(runWorkRows(allPoints(), everyone(), n));
    EXPECT_EQ(printed(allPoints()), (QStringList{QStringLiteral("001/1002"), QStringLiteral("002/1006"), QStringLiteral("003/1001")}));
    EXPECT_EQ(scalar(QStringLiteral("select p1count1 from qvppt where p1comp = 'ABC' and p1ppt = '001'")).toInt(), 1);
}

TEST_F(WorkRowFrame, RegistersStartFromNothingForEachEmployeeAndTheDefaultMapping)
{
    // A report run before left a report number with a mapping of its own, and registers set.
    ctx().reportno = 156;
    vars().repamt3 = 77;
    FrameSteps s;
    s.employee = [](const FrameEmployee& e) {
        if (e.number == QLatin1String("1001")) {
            vars().repamt3 = 50;   // P5AMT1
            vars().repamt6 = 6;    // P5AMT4 of reports 156 and 157 only
            ctx().repbtotal2 = 4;
        }
        return true;
    };
    FrameCounts n;
    ASSERT_TRUE(runWorkRows(allPoints(), s, n));
    auto amt = [&](const char* number, const char* column) {
        return scalar(QStringLiteral("select coalesce(") + QLatin1String(column)
                      + QStringLiteral(", 0) from qvpmaster where p5comp = 'ABC' and p5number = ?"),
                      {QString::fromLatin1(number)})
            .toDouble();
    };
    EXPECT_EQ(amt("1001", "p5amt1"), 50);
    EXPECT_EQ(amt("1002", "p5amt1"), 0);    // not the previous employee's 50
    EXPECT_EQ(amt("1003", "p5amt1"), 0);
    EXPECT_EQ(amt("1001", "p5amt4"), 0);    // the default mapping, not report 156's
    EXPECT_EQ(amt("1001", "p6btotal2"), 4);
    EXPECT_EQ(amt("1002", "p6btotal2"), 0);
    EXPECT_EQ(ctx().reportno, 156);         // given back to the caller
}

TEST_F(WorkRowFrame, RangesAndAbsentees)
{
    struct Case {
        const char *from, *to, *first, *last, *absent;
        QStringList expected;
    };
    const Case cases[] = {
        {"001", "003", "", "", "N", {QStringLiteral("001/1001"), QStringLiteral("001/1002"), QStringLiteral("002/1003")}},
        {"002", "003", "", "", "A", {QStringLiteral("002/1003"), QStringLiteral("002/1004")}},
        {"002", "002", "", "", "X", {QStringLiteral("002/1004")}},
        // One pay point: the employee range holds.
        {"001", "001", "1002", "1002", "N", {QStringLiteral("001/1002")}},
        // Two pay points: the employee range is ignored.
        {"001", "002", "1002", "1002", "N", {QStringLiteral("001/1001"), QStringLiteral("001/1002"), QStringLiteral("002/1003")}},
    };
    for (const Case& k : cases) {
        FrameOptions o;
        o.fromppt = QString::fromLatin1(k.from);
        o.toppt = QString::fromLatin1(k.to);
        o.firstemp = QString::fromLatin1(k.first);
        o.lastemp = QString::fromLatin1(k.last);
        o.showabsent = QString::fromLatin1(k.absent);
        FrameCounts n;
        ASSERT_TRUE(runWorkRows(o, everyone(), n));
        EXPECT_EQ(printed(o), k.expected) << k.from << "-" << k.to << " " << k.first << " " << k.absent;
    }
}

TEST_F(WorkRowFrame, AFailurePartWayKeepsNothingAndIsReportedOnce)
{
    FrameCounts n;
    ASSERT_TRUE(runWorkRows(allPoints(), everyone(), n));
    const QString pmaster = snapshot(QStringLiteral("qvpmaster"), QStringLiteral("p5comp, p5ppt, p5number"));
    const QString ppt = snapshot(QStringLiteral("qvppt"), QStringLiteral("p1comp, p1ppt"));
    FrameSteps s;
    s.start = [] {
        dm().ibquorin.exec(QStringLiteral("insert into qvallp (a3comp, a3allow, a3ppt, a3number, a3seq, a3amt) values ('ABC', 5, '001', '1001', 1, 3)"));
    };
    s.employee = [](const FrameEmployee& e) {
        if (e.number == QLatin1String("1003"))
            throw DbError(QStringLiteral("disk full"));
        vars().repamt1 = 20;
        return e.number == QLatin1String("1001");
    };
    EXPECT_FALSE(runWorkRows(allPoints(), s, n));
    EXPECT_FALSE(n.ran);
    EXPECT_EQ(snapshot(QStringLiteral("qvpmaster"), QStringLiteral("p5comp, p5ppt, p5number")), pmaster);
    EXPECT_EQ(snapshot(QStringLiteral("qvppt"), QStringLiteral("p1comp, p1ppt")), ppt);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvallp")).toInt(), 0);
    ASSERT_EQ(dialogs_->entries().size(), 1u);
    EXPECT_EQ(dialogs_->last(), kWorkRowsFailed + QStringLiteral("disk full"));
}

TEST_F(WorkRowFrame, ARunAgainWritesOnlyTheRowsThatChangeAndAFailedRunLeavesNothingHeld)
{
    FrameCounts n;
    ASSERT_TRUE(runWorkRows(allPoints(), everyone(), n));
    const QString pmaster = snapshot(QStringLiteral("qvpmaster"), QStringLiteral("p5comp, p5ppt, p5number"));
    // Every work row of the company is refused from now on but those with 20 of other employees
    // than 1003: a run with the same figures stores nothing anew and succeeds, with the same rows.
    exec(QStringLiteral("create exception wrf_refused 'refused'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger wrf_refuse for qvpmaster before update as begin "
                        "if (new.p5comp = 'ABC' and (new.p6total1 <> 20 or new.p5number = '1003')) then exception wrf_refused; end"));
    dm().ibquorin.commit();
    ASSERT_TRUE(runWorkRows(allPoints(), everyone(), n));
    EXPECT_EQ(n.marked, 3);
    EXPECT_EQ(snapshot(QStringLiteral("qvpmaster"), QStringLiteral("p5comp, p5ppt, p5number")), pmaster);
    EXPECT_TRUE(dialogs_->entries().empty());
    // Other figures: 1001 and 1002 are written, 1003 is refused: the run keeps nothing.
    FrameSteps twenty;
    twenty.employee = [](const FrameEmployee&) {
        vars().repamt1 = 20;
        return true;
    };
    EXPECT_FALSE(runWorkRows(allPoints(), twenty, n));
    EXPECT_EQ(snapshot(QStringLiteral("qvpmaster"), QStringLiteral("p5comp, p5ppt, p5number")), pmaster);
    exec(QStringLiteral("drop trigger wrf_refuse"));
    exec(QStringLiteral("drop exception wrf_refused"));
    dm().ibquorin.commit();
    // 1001 and 1002 were written by the failed run before it was undone: the next run writes them
    // again.
    ASSERT_TRUE(runWorkRows(allPoints(), twenty, n));
    EXPECT_EQ(scalar(QStringLiteral("select list(cast(p6total1 as integer)) from (select p6total1 from qvpmaster where p5comp = 'ABC' order by p5number)")).toString(),
              QStringLiteral("20,20,20"));
}

TEST_F(WorkRowFrame, LayoutPrintsEachMarkedPayPointWithItsCountAndTotals)
{
    FrameSteps s;
    s.employee = [](const FrameEmployee& e) {
        vars().repamt3 = e.number == QLatin1String("1001") ? 100.25 : 50;   // P5AMT1
        return e.number != QLatin1String("1003");                            // 002 has nobody printed
    };
    FrameCounts n;
    ASSERT_TRUE(runWorkRows(allPoints(), s, n));
    for (const bool newPage : {false, true}) {
        auto rows = printedWorkRows(allPoints());
        rep::Layout l(QStringLiteral("QuickRep1"));
        l.bands.reserve(6);
        rep::Band& d = l.addBand(QStringLiteral("dtb"), rep::BandKind::Detail, 12);
        d.add(rep::Element::text(QStringLiteral("qrdnumber"), 0, 0, QStringLiteral("p5number"), 40));
        d.add(rep::Element::number(QStringLiteral("qrdamt"), 300, 0, QStringLiteral("p5amt1"), QStringLiteral("##,###,###,##0.00"), 80)).right();
        addPptBands(l, QStringLiteral("dtbppt"), {QStringLiteral("p5amt1")}, {300}, 80, newPage, false);
        l.rows = rows.get();
        const rep::Document doc = rep::render(l, true);
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        const QString text = all.join(QLatin1Char('\n'));
        EXPECT_EQ(int(doc.pages.size()), 1) << text.toStdString();   // one pay point printed: one page either way
        EXPECT_TRUE(text.contains(QStringLiteral("Point 001"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Point 002"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("150.25"))) << text.toStdString();   // pay point and company totals
        EXPECT_TRUE(text.contains(QStringLiteral("Company Totals"))) << text.toStdString();
        EXPECT_TRUE(text.contains(kEndOfReport.trimmed())) << text.toStdString();
    }
    // Two pay points with a page each when asked.
    exec(QStringLiteral("update qvmaster set m1ppt = '003' where m1comp = 'ABC' and m1number = '1002'"));
    ASSERT_TRUE(runWorkRows(allPoints(), s, n));
    for (const bool newPage : {false, true}) {
        auto rows = printedWorkRows(allPoints());
        rep::Layout l(QStringLiteral("QuickRep1"));
        l.bands.reserve(6);
        l.addBand(QStringLiteral("dtb"), rep::BandKind::Detail, 12).add(rep::Element::text(QStringLiteral("qrdnumber"), 0, 0, QStringLiteral("p5number"), 40));
        addPptBands(l, QStringLiteral("dtbppt"), {QStringLiteral("p5amt1")}, {300}, 80, newPage, false);
        l.rows = rows.get();
        const rep::Document doc = rep::render(l, true);
        EXPECT_EQ(int(doc.pages.size()), newPage ? 2 : 1);
    }
}

} // namespace
