/*
 * Runs the work-list routines against a real company database and checks the rows, flags and
 * messages they leave. An empty database is built once and copied for each database test, so tests
 * can write freely. A test inserts its input rows, sets the shared context and work-list
 * variables, calls a routine and then queries the tables over the same connection. Steps that
 * belong to other layers are reached through the callbacks in workListServices(), which tests fill
 * with recorders. A derived fixture adds employees and summary rows for the listing run; two plain
 * tests need no fixture.
 */
#include "common/context.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "common/worktables.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "db/schema.h"
#include "platform/progress.h"
#include "platform/settings.h"
#include "support/fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::ctx;
using qv::dm;
using qv::worklistvars;

namespace {

// Builds the empty database on the first call and hands back the same path afterwards. The folder
// is static as well, because a local QTemporaryDir would delete the file on return.
QString templateDatabase()
{
    static QTemporaryDir dir;
    static QString file = [] {
        const QString f = dir.filePath(QStringLiteral("template.fdb"));
        qv::createCompanyDatabase(f);
        return f;
    }();
    return file;
}

class WorkTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = dir.filePath(QStringLiteral("company.fdb"));
        // QFile::copy refuses to overwrite, so the target must not exist yet; the fixture's own
        // temporary folder sees to that.
        ASSERT_TRUE(QFile::copy(templateDatabase(), file));
        // A copied file takes over the permissions of its source, so write access is set here
        // instead of being relied on.
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qv::resetContext();
        qv::resetWorkListVars();
        // A callback left from an earlier test could refer to local variables of that test which
        // no longer exist.
        qv::workListServices() = {};
        qv::progress().setProcessEvents(false);
        ctx().c2comp = QStringLiteral("ABC");
        ctx().dbfile = file;
        dm().ibquorin.setDatabaseName(file);
        dm().ibquorin.open();
    }
    // Tables are closed before the transaction is rolled back and the connection shut. The
    // database file goes last, when the fixture's members are destroyed.
    void TearDown() override
    {
        qv::workListServices() = {};
        dm().closeAll();
        dm().ibquorin.rollback();
        dm().ibquorin.close();
    }

    // The helpers share the connection opened in SetUp, so rows inserted by a test can be queried
    // without a commit.
    void sql(const QString& statement, const QVariantList& binds = {}) { dm().ibquorin.exec(statement, binds); }
    int count(const QString& statement, const QVariantList& binds = {}) { return dm().ibquorin.scalar(statement, binds).toInt(); }
    // Returns the first column of each row as text, in query order, so a test that expects several
    // rows needs an order by. A null reads as an empty text, which is why some queries use
    // coalesce.
    QStringList column(const QString& statement, const QVariantList& binds = {})
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(statement, binds);
        while (q.next()) {
            // Only the right end is trimmed: the leading blanks in "    1" belong to the employee
            // number.
            QString t = q.value(0).toString();
            while (t.endsWith(QLatin1Char(' '))) t.chop(1);   // the padding of CHAR columns
            out << t;
        }
        return out;
    }

    void mtd(const char* comp, const char* number, const char* ppt, const char* cost, const char* grade,
             std::initializer_list<std::pair<const char*, double>> amounts = {})
    {
        QString cols = QStringLiteral("m3comp, m3number, m3ppt, m3cost, m3grade");
        QString marks = QStringLiteral("?, ?, ?, ?, ?");
        QVariantList binds{QString::fromLatin1(comp), QString::fromLatin1(number), QString::fromLatin1(ppt), QString::fromLatin1(cost),
                           QString::fromLatin1(grade)};
        // Column names must go into the statement text, since a bind mark can only stand for a
        // value. Names, marks and values have to grow together and in the same order.
        for (const auto& [col, amt] : amounts) {
            cols += QStringLiteral(", ") + QString::fromLatin1(col);
            marks += QStringLiteral(", ?");
            binds << amt;
        }
        // The work tables' input, only the columns under test: the common layer's tests link no pay
        // run to write the period's figures.
        sql(QStringLiteral("insert into qvmtd (%1) values (%2)").arg(cols, marks), binds);
    }
    void employee(const char* comp, const char* number, const char* cost, double gross, double net, const char* absent)
    {
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1cost, m1gross, m1net, m1absent, m1name, m1first, m1idno) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(comp), QString::fromLatin1(number), QString::fromLatin1(cost), gross, net, QString::fromLatin1(absent),
             QStringLiteral("Name%1").arg(QString::fromLatin1(number).trimmed()), QStringLiteral("First"), QString::fromLatin1(number)});
    }
    void payPoint(const char* comp, const char* ppt) { sql(QStringLiteral("insert into qvppt (p1comp, p1ppt) values (?, ?)"), {QString::fromLatin1(comp), QString::fromLatin1(ppt)}); }
    void costCentre(const char* comp, const char* cost)
    {
        // The print mark starts as Y, so a test can see a routine turn it to N.
        sql(QStringLiteral("insert into qvcost (c1comp, c1cost, c1print) values (?, ?, 'Y')"), {QString::fromLatin1(comp), QString::fromLatin1(cost)});
    }
    void grade(const char* comp, const char* g)
    {
        sql(QStringLiteral("insert into qvgrade (g1comp, g1grade, g1print) values (?, ?, 'Y')"), {QString::fromLatin1(comp), QString::fromLatin1(g)});
    }
    // The current employee as the current-employee record leaves it.
    void current(const char* number, const char* ppt, const char* name, const char* first)
    {
        // Only variables are set and no qvmaster row is written; the routines under test take the
        // employee from memory. The names are passed on uncut.
        ctx().m1number = QString::fromLatin1(number);
        ctx().m1ppt = QString::fromLatin1(ppt);
        worklistvars().m1name = QString::fromLatin1(name);
        worklistvars().m1first = QString::fromLatin1(first);
        worklistvars().empfullname = QString::fromLatin1(first) + QStringLiteral(" ") + QString::fromLatin1(name);
    }

    QTemporaryDir dir;
    QString file;
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
};

} // namespace

TEST_F(WorkTables, PayPointListIsMadeFromTheMonthToDateRowsOnlyWhenEmpty)
{
    mtd("ABC", "    1", "P01", "C1", "G1");
    mtd("ABC", "    2", "P02", "C1", "G1");
    mtd("XYZ", "    3", "P01", "C1", "G1");
    // Another company's list is not touched.
    sql(QStringLiteral("insert into qvqpmaster (q2comp, q2ppt, q2number) values ('XYZ', 'P09', '    9')"));
    int resets = 0;
    QStringList marked;
    // These lambdas hold references to local variables; TearDown clears them, so they are not
    // called after the test has ended.
    qv::workListServices().resetPptMarks = [&] { ++resets; };
    qv::workListServices().markPptUsed = [&](const QString& p) { marked << p; };

    qv::f192makeqptbl();
    // N tells that the company had no list on entry, so it was built; the XYZ row did not count as
    // one.
    EXPECT_EQ(ctx().foundflag, QStringLiteral("N"));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(marked, (QStringList{QStringLiteral("P01"), QStringLiteral("P02")}));
    // Employee 3 shares pay point P01 but belongs to XYZ, so it must not appear here.
    EXPECT_EQ(column(QStringLiteral("select q2ppt || '/' || q2number from qvqpmaster where q2comp = 'ABC' order by q2number")),
              (QStringList{QStringLiteral("P01/    1"), QStringLiteral("P02/    2")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvqpmaster where q2comp = 'XYZ'")), 1);
    EXPECT_EQ(worklistvars().reccount, 2);
    EXPECT_FALSE(qv::progress().running());

    // A list that holds rows is left alone.
    mtd("ABC", "    4", "P01", "C1", "G1");
    qv::f192makeqptbl();
    EXPECT_EQ(ctx().foundflag, QStringLiteral("Y"));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvqpmaster where q2comp = 'ABC'")), 2);
}

TEST_F(WorkTables, OneEmployeeRowsReplaceTheOldRow)
{
    current("   12", "P01", "Mukanya", "Tinotenda Rufaro Chiedza Farai");
    qv::f191createqpmaster();
    current("   12", "P01", "Mukanya-Moyo", "Tino");
    qv::f191createqpmaster();
    // Inner columns keep their CHAR padding because only the end of the whole line is trimmed. A
    // single line with the second name proves that the first row was replaced.
    EXPECT_EQ(column(QStringLiteral("select q2name || '|' || q2first || '|' || q2fullname from qvqpmaster")),
              QStringList{QStringLiteral("Mukanya-Moyo                  |Tino                |Tino Mukanya-Moyo")});

    payPoint("ABC", "P01");
    current("   12", "P01", "Moyo", "Tatenda Tinashe Kudakwashe");
    worklistvars().m1bank = 7;
    qv::f195createtpmaster();
    EXPECT_EQ(ctx().foundflag, QStringLiteral("Y"));   // the pay point was read
    // The changed bank number tells a replaced row from an old one left in place: the result must
    // show 8, not 7.
    worklistvars().m1bank = 8;
    qv::f195createtpmaster();
    EXPECT_EQ(column(QStringLiteral("select t7first || '|' || t7bank from qvtpmaster where t7comp = 'ABC'")),
              QStringList{QStringLiteral("Tatenda Tinashe Kuda|8")});   // first name cut to 20
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(WorkTables, PayslipListWritesOneRowAndNeedsThePayPoint)
{
    current("    5", "P01", "Banda", "Chipo");
    worklistvars().medaidkey = QStringLiteral("CIM");
    worklistvars().psliptype = QStringLiteral("B");
    qv::f201createtmaster();   // no such pay point: nothing
    EXPECT_EQ(ctx().foundflag, QStringLiteral("N"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvtmaster")), 0);

    payPoint("ABC", "P01");
    // The pay point was inserted by plain SQL after the table had been searched, so the table is
    // refreshed before the next lookup.
    dm().qvppttbl.refresh();
    qv::f201createtmaster();
    // The new name must not show up in the result: this routine keeps an existing row, unlike
    // f191createqpmaster and f195createtpmaster.
    worklistvars().m1name = QStringLiteral("Changed");
    qv::f201createtmaster();   // the row exists: nothing more
    // Joining a null with || makes the whole text null in SQL, so an unset t6sc is turned into a
    // dash.
    EXPECT_EQ(column(QStringLiteral("select t6ppt || '|' || t6name || '|' || t6firstname || '|' || t6medaid || '|' || t6psliptype || '|' || "
                                    "coalesce(t6sc, '-') from qvtmaster")),
              QStringList{QStringLiteral("P01|Banda                         |Chipo               |CIM|B|-")});
}

TEST_F(WorkTables, SeniorCitizenMarkOnlyForTheSetCompany)
{
    payPoint("ABC", "P01");
    ctx().c2paydate = QStringLiteral("31/03/2025");
    current("    1", "P01", "Old", "A");
    ctx().d3birth = QStringLiteral("31/03/1965");   // 60 on the pay date
    // The employee has reached the age, but no company is set yet, so the row stays unmarked.
    qv::f201createtmaster();
    // The setting is in small letters while the company is ABC, so the match must ignore case.
    qv::setSetting(QStringLiteral("SeniorCitizenCompany"), QStringLiteral("abc"));
    current("    2", "P01", "Old", "B");
    qv::f201createtmaster();
    current("    3", "P01", "Young", "C");
    ctx().d3birth = QStringLiteral("01/04/1965");   // 60 one day later
    qv::f201createtmaster();
    EXPECT_EQ(column(QStringLiteral("select t6number || ':' || coalesce(t6sc, '-') from qvtmaster order by t6number")),
              (QStringList{QStringLiteral("    1:-"), QStringLiteral("    2:SC"), QStringLiteral("    3:-")}));
}

TEST_F(WorkTables, CostCentreListOfPaidEmployees)
{
    employee("ABC", "    1", "C1", 100, 80, "N");
    employee("ABC", "    2", "C1", 100, 80, "Y");   // absent
    employee("ABC", "    3", "C2", 0, 0, "N");      // no pay
    employee("ABC", "    4", "C2", 0, 5, "N");      // net only
    employee("ABC", "99999", "C1", 100, 80, "N");   // company totals row
    employee("XYZ", "    6", "C1", 100, 80, "N");
    ctx().staffscope = QStringLiteral("A");
    worklistvars().paidonly = QStringLiteral("Y");
    qv::f200createcmaster();
    EXPECT_EQ(column(QStringLiteral("select e3cost || '/' || e3number from qvcmaster where e3comp = 'ABC' order by e3number")),
              (QStringList{QStringLiteral("C1    /    1"), QStringLiteral("C2    /    4")}));
    // The count covers the employees read, not the rows written: ABC has five rows, the totals row
    // is left out, and two of the remaining four are listed.
    EXPECT_EQ(worklistvars().reccount, 4);

    worklistvars().paidonly = QStringLiteral("N");
    qv::f200createcmaster();
    // Without the paid-only rule the absent and the unpaid employee are listed too. Four rows, not
    // six, also show that the old list was cleared first.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvcmaster where e3comp = 'ABC'")), 4);

    // The scope chooses the filter of the employee filters; a caller's own filter is kept.
    QStringList calls;
    qv::workListServices().e33fpptandmaster = [&] { calls << QStringLiteral("C"); };
    qv::workListServices().e32filterpptman = [&] { calls << QStringLiteral("Y"); };
    qv::workListServices().e28filtercurrentmaster = [&] { calls << QStringLiteral("other"); };
    // C and Y have filters of their own; T stands here for a scope that falls through to the
    // current-employee filter.
    for (const char* scope : {"C", "Y", "T"}) {
        ctx().staffscope = QString::fromLatin1(scope);
        qv::f200createcmaster();
    }
    // The scope is still T from the loop, so a filter call here would add a second "other" to the
    // list.
    worklistvars().prefiltered = QStringLiteral("Y");
    qv::f200createcmaster();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("C"), QStringLiteral("Y"), QStringLiteral("other")}));
}

TEST_F(WorkTables, MedicalAidListInUsDollarsAndItsPrintMarks)
{
    costCentre("ABC", "C1");
    costCentre("ABC", "C2");
    costCentre("ABC", "C3");
    costCentre("XYZ", "C1");
    mtd("ABC", "    1", "P01", "C1", "G1", {{"m3medaide", 10}});                          // local only
    mtd("ABC", "    2", "P01", "C2", "G1", {{"m3nstmedaide", 5}});                        // US$ only
    mtd("ABC", "    3", "P01", "C2", "G1", {{"m3umedaiddep", 2}, {"m3medaidc", 1}});      // both
    mtd("XYZ", "    4", "P01", "C1", "G1", {{"m3nstmedaide", 5}});
    ctx().reportno = 66;
    worklistvars().medaidcurrency = QStringLiteral("Y");
    qv::f202cmastermtd();
    // Employee 1 has a local amount only and drops out; employee 3 has both kinds and is listed on
    // the strength of the US$ one.
    EXPECT_EQ(column(QStringLiteral("select e3cost || '/' || e3number from qvcmaster order by e3number")),
              (QStringList{QStringLiteral("C2    /    2"), QStringLiteral("C2    /    3")}));
    // C1 and C3 turn to N because no listed employee belongs to them. The XYZ cost centre keeps
    // its Y, since only the current company is marked.
    EXPECT_EQ(column(QStringLiteral("select c1comp || c1cost || c1print from qvcost order by c1comp, c1cost")),
              (QStringList{QStringLiteral("ABCC1    N"), QStringLiteral("ABCC2    Y"), QStringLiteral("ABCC3    N"),
                           QStringLiteral("XYZC1    Y")}));

    worklistvars().medaidcurrency = QStringLiteral("N");
    qv::f202cmastermtd();
    // The same rows under the other currency swap employee 2 for employee 1, and the earlier list
    // is gone.
    EXPECT_EQ(column(QStringLiteral("select e3cost || '/' || e3number from qvcmaster order by e3number")),
              (QStringList{QStringLiteral("C1    /    1"), QStringLiteral("C2    /    3")}));
}

TEST_F(WorkTables, CouncilListByGrade)
{
    // The two leading blanks are part of the grade key and must match the month-to-date rows.
    grade("ABC", "  WGR1");
    grade("ABC", "  WGR2");
    mtd("ABC", "    1", "P01", "C1", "  WGR1", {{"m3nece", 3}});
    mtd("ABC", "    2", "P01", "C1", "  WGR2", {{"m3usdnece", 3}});   // US$ council amounts only: not listed
    mtd("ABC", "    3", "P01", "C1", "  WGR2");
    ctx().reportno = 36;
    qv::f202cmastermtd();
    // This report puts the grade in the column that otherwise holds the cost centre. Employee 3
    // has no council amount at all and is left out.
    EXPECT_EQ(column(QStringLiteral("select e3cost || '/' || e3number from qvcmaster")), QStringList{QStringLiteral("  WGR1/    1")});
    EXPECT_EQ(column(QStringLiteral("select g1grade || g1print from qvgrade order by g1grade")),
              (QStringList{QStringLiteral("  WGR1Y"), QStringLiteral("  WGR2N")}));
}

TEST_F(WorkTables, FailedCostCentreRowIsReportedAndTheRunGoesOn)
{
    ctx().reportno = 1;
    // The writing step is called directly here, so the start step has to come first, and the test
    // must finish the progress itself.
    qv::f202startcmaster();
    worklistvars().m1cost = QStringLiteral("C1");
    ctx().m1number = QStringLiteral("    7");
    qv::f203writecmaster();
    // Writing the same employee again fails on purpose; the message names both the cost centre and
    // the employee.
    qv::f203writecmaster();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Error posting Cost Centre C1 for Employee     7")});
    ctx().m1number = QStringLiteral("    8");
    qv::f203writecmaster();
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvcmaster")), 2);
    qv::progress().finish();
}

TEST_F(WorkTables, StandardDeductionSheetByPayPointRangeAndSociety)
{
    // Three different local columns are filled, so the sheet cannot depend on one of them alone.
    // Employee 3 stays out at first because P03 lies beyond the range.
    mtd("ABC", "    1", "P01", "C1", "G1", {{"m3medaide", 10}});
    mtd("ABC", "    2", "P02", "C1", "G1", {{"m3medaidc", 10}});
    mtd("ABC", "    3", "P03", "C1", "G1", {{"m3medaiddep", 10}});
    mtd("ABC", "    4", "P02", "C1", "G1", {{"m3nstmedaide", 10}});   // US$ only: not on the sheet
    sql(QStringLiteral("update qvmtd set m3empmedaid = 'CIM' where m3number in ('    1', '    2')"));
    ctx().fromppt = QStringLiteral("P01");
    ctx().toppt = QStringLiteral("P02");
    QStringList marked;
    qv::workListServices().markPptUsed = [&](const QString& p) { marked << p; };
    qv::f222tpmastermtd();
    EXPECT_EQ(column(QStringLiteral("select a7ppt || '/' || a7number from qvastd order by a7number")),
              (QStringList{QStringLiteral("P01  /    1"), QStringLiteral("P02  /    2")}));
    EXPECT_EQ(marked, (QStringList{QStringLiteral("P01"), QStringLiteral("P02")}));

    sql(QStringLiteral("update qvmtd set m3empmedaid = 'PSM' where m3number = '    2'"));
    // The range now takes in employee 3 as well, but that row has no society and employee 2 has
    // moved to another, so only employee 1 is left.
    ctx().toppt = QStringLiteral("P03");
    worklistvars().bymedaid = QStringLiteral("Y");
    ctx().medaidcode = QStringLiteral("CIM");
    qv::f222tpmastermtd();
    EXPECT_EQ(column(QStringLiteral("select a7number from qvastd")), QStringList{QStringLiteral("    1")});
}

TEST(NecCodeShape, BlanksGoToTheFrontAndBecomeA)
{
    // Codes are brought to three characters: "12 " becomes " 12" and then A12. A blank in the
    // middle moves to the front too, so "A B" gives AAB. Four characters pass through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"M", "AAM"}, {"M  ", "AAM"}, {" 12", "A12"}, {"12 ", "A12"}, {"A B", "AAB"}, {"", "AAA"}, {"ENG", "ENG"}, {"LONG", "LONG"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(qv::shapeNecCode(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

namespace {

// Prepares the listing run f01readmaster: the callbacks write their calls into steps, so a test
// can compare the order of the calls and the values seen at each one.
class MonthToDateListing : public WorkTables {
protected:
    void master(const char* comp, const char* number, const char* ppt, const char* current, const char* nec)
    {
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1current, m1nec, m1name, m1first, m1idno) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(comp), QString::fromLatin1(number), QString::fromLatin1(ppt), QString::fromLatin1(current),
             QString::fromLatin1(nec), QStringLiteral("Name%1").arg(QString::fromLatin1(number).trimmed()), QStringLiteral("First"),
             QString::fromLatin1(number)});
    }
    void summaryRow(const char* comp, const char* number)
    {
        // A bare summary row: the common layer's tests link no pay run.
        sql(QStringLiteral("insert into qvytdtotals (y10comp, y10number, y10seq) values (?, ?, 0)"),
            {QString::fromLatin1(comp), QString::fromLatin1(number)});
    }
    void SetUp() override
    {
        // The base set-up goes first: it opens the database the rows below need and empties the
        // callbacks, which would otherwise wipe the recorders set here.
        WorkTables::SetUp();
        master("ABC", "    1", "P01", "Y", "M");
        master("ABC", "    2", "P02", "N", "ENG");
        // The totals row and the XYZ employee are there to be skipped; neither may appear in
        // steps.
        master("ABC", "99999", "999", "Y", "M");
        master("XYZ", "    3", "P01", "Y", "M");
        // Only employee 1 gets a month-to-date row, so employee 2 shows what a step sees when
        // there is none.
        mtd("ABC", "    1", "P01", "C1", "G1");
        summaryRow("ABC", "    1");
        summaryRow("XYZ", "    3");
        ctx().c2nec = QStringLiteral("M");
        qv::WorkListServices& s = qv::workListServices();
        s.e00readppts = [this] {
            steps << QStringLiteral("ppts");
            // The company's old summary rows are gone before the pay points are read.
            EXPECT_EQ(count(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC'")), 0);
        };
        s.e04updateppt = [this] { steps << QStringLiteral("update"); };
        auto step = [this](const char* name) {
            // The recorder outlives the call that makes it, so name is copied; a reference to the
            // parameter would be dead by then. The context and work-list values are read when the
            // step runs, not when it is built.
            return [this, name] {
                const qv::WorkListVars& v = worklistvars();
                steps << QStringLiteral("%1 %2 %3 %4 %5 %6")
                             .arg(QString::fromLatin1(name), ctx().m1number.trimmed(), ctx().m1ppt.trimmed(), v.m1current, v.empnec,
                                  ctx().c2nec);
            };
        };
        s.f10readstd = step("std");
        s.f13readearn = step("earn");
        s.f20pmaster = step("pmaster");
    }
    QStringList steps;
};

} // namespace

TEST_F(MonthToDateListing, StandardDeductionModeRunsTheListingStepForEveryEmployee)
{
    worklistvars().readmode = QStringLiteral("M");
    // The step sees the employee's month-to-date row through the master link.
    QStringList mtdSeen;
    // The earlier recorder is copied into old before it is replaced, so the new step can still
    // write to steps as well as look at the table.
    qv::workListServices().f10readstd = [&, old = qv::workListServices().f10readstd] {
        old();
        qv::Table& t = dm().qvmtdtbl;
        mtdSeen << (t.eof() ? QStringLiteral("-") : t.field("m3number").asString().trimmed());
    };
    qv::f01readmaster();
    // Employee 2 is not current but is listed in this mode. Both council codes reach the step
    // already shaped, M as AAM.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("ppts"), QStringLiteral("std 1 P01 Y AAM AAM"), QStringLiteral("std 2 P02 N ENG AAM"),
                                  QStringLiteral("update")}));
    EXPECT_EQ(mtdSeen, (QStringList{QStringLiteral("1"), QStringLiteral("-")}));
    // The stored council code is given back; another company's summary rows stay.
    EXPECT_EQ(ctx().c2nec, QStringLiteral("M"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'XYZ'")), 1);
    // Two employees are counted, so the totals row is left out here too.
    EXPECT_EQ(worklistvars().reccount, 2);
    EXPECT_FALSE(dm().qvmastertbl.isActive());
    EXPECT_FALSE(qv::progress().running());
}

TEST_F(MonthToDateListing, EarningsModeChecksCurrentEmployeesAndWritesEveryPayMasterRow)
{
    worklistvars().readmode = QStringLiteral("A");
    qv::f01readmaster();
    // The earnings step runs only for employee 1, who is current, and before that employee's pay
    // master step, which runs for both.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("ppts"), QStringLiteral("earn 1 P01 Y AAM AAM"), QStringLiteral("pmaster 1 P01 Y AAM AAM"),
                                  QStringLiteral("pmaster 2 P02 N ENG AAM"), QStringLiteral("update")}));
}

TEST_F(MonthToDateListing, AFailingStepGivesTheCouncilCodeBack)
{
    worklistvars().readmode = QStringLiteral("M");
    qv::workListServices().f10readstd = [] { throw qv::DbError(QStringLiteral("step failed")); };
    EXPECT_THROW(qv::f01readmaster(), qv::DbError);
    // During the run the code is held as AAM, so it has to be put back even when an exception
    // leaves the routine early.
    EXPECT_EQ(ctx().c2nec, QStringLiteral("M"));
    EXPECT_FALSE(qv::progress().running());

    // A failing write-back ends the progress too.
    qv::workListServices().f10readstd = nullptr;
    qv::workListServices().e04updateppt = [] { throw qv::DbError(QStringLiteral("write-back failed")); };
    EXPECT_THROW(qv::f01readmaster(), qv::DbError);
    EXPECT_FALSE(qv::progress().running());
}

TEST(ReportWorkValues, ClearCodesZeroesTheCountersSumsAndAmounts)
{
    qv::resetSharedVars();
    qv::SharedVars& w = qv::vars();
    // The values start out non-zero, since otherwise a routine that did nothing would pass.
    w.repcount1 = w.repcount4 = w.repcount5 = w.repcount8 = 3;
    w.repsum1 = w.repsum3 = w.repsum4 = 1.5L;
    // This sum is kept with the SQL variables and not with the shared ones, so the routine has to
    // clear both places.
    qv::sqlvars().repsum2 = 2.5;
    w.repwork1 = w.repwork4 = 7;
    w.repamt1 = w.repamt10 = w.repamt20 = 9;
    w.repsum0 = w.repsum7 = 4;   // not work totals of this routine
    qv::f00clearcodes();
    for (int n : {w.repcount1, w.repcount4, w.repcount5, w.repcount8}) EXPECT_EQ(n, 0);
    for (long double a : {w.repsum1, w.repsum3, w.repsum4, w.repwork1, w.repwork4, w.repamt1, w.repamt10, w.repamt20}) EXPECT_EQ(a, 0);
    EXPECT_EQ(qv::sqlvars().repsum2, 0);
    EXPECT_EQ(w.repsum0, 4);
    EXPECT_EQ(w.repsum7, 4);
}
