// The bulk marks, resets and copies on a file holding two companies with the same employee
// numbers: each changes the open company's rows as it should and never a row of the other; a
// partner row of the other company marks nothing; a column empty everywhere stays empty.
#include "common/companytest.h"

#include "common/bulkmarks.h"
#include "common/sqlhelpers.h"
#include "db/dberror.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <functional>

using qv::ctx;
using qv::sqlvars;

namespace {

class BulkMarks : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        for (const QString comp : {"ABC", "XYZ"}) {
            // Employee 1 is current, 2 is not; both have edit modes and loan marks set.
            const QString pmethod1 = comp == "ABC" ? "B" : "Q";
            exec("insert into qvmaster (m1comp, m1number, m1current, m1editmode, m1flag1, m1pmethod) values (?, '    1', 'Y', 'Y', 'Y', ?)",
                 {comp, pmethod1});
            exec("insert into qvmaster (m1comp, m1number, m1current, m1editmode, m1flag1, m1pmethod) values (?, '    2', 'N', 'Y', 'Y', 'C')",
                 {comp});
            for (const QString number : {"    1", "    2", "    3"})
                exec("insert into qvpmaster (p5comp, p5ppt, p5number, p5fmedaid, p5anynts, p5anyrtgs, p5nstpmethod, p5current) "
                     "values (?, '  1', ?, 'N', 'Y', 'Y', 'X', 'N')",
                     {comp, number});
            for (const QString number : {"    1", "    2"}) {
                exec("insert into qvearn (e2comp, e2number, e2seq, e2curr) values (?, ?, 1, 'N')", {comp, number});
                exec("insert into qvless (l1comp, l1number, l1seq, l1curr) values (?, ?, 1, 'N')", {comp, number});
            }
        }
        // Month-to-date rows: ABC's employee 2; employee 1 only in XYZ. Bare: the marks read only
        // which employees have one, and the repairs program links no take-on run to make a company
        // the pay runs could pay.
        exec("insert into qvmtd (m3comp, m3number) values ('ABC', '    2')");
        // XYZ's employee 1 (two companies in one file).
        exec("insert into qvmtd (m3comp, m3number) values ('XYZ', '    1')");
        // History: ABC's employee 1 in period 2 of 2024 with both pension amounts; XYZ's employee 2
        // the same; ABC's employee 2 in 2023 only. Bare like the month-to-date rows: the marks read
        // only these columns.
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1pensione, t1pensionc, t1penue, t1penuc, t1moved) "
             "values ('ABC', '    1', 2024, 2, 5, 5, 0, 0, 'Y')");
        // XYZ's employee 2 (two companies in one file).
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1pensione, t1pensionc, t1penue, t1penuc, t1moved) "
             "values ('XYZ', '    2', 2024, 2, 5, 5, 3, 3, 'Y')");
        // ABC's employee 2, in 2023 only.
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1pensione, t1pensionc, t1penue, t1penuc, t1moved) "
             "values ('ABC', '    2', 2023, 2, 5, 5, 3, 3, 'Y')");
        qv::dm().ibquorin.commit();
        ctx().viewyear = 2024;
        ctx().fromperiod = 1;
        ctx().toperiod = 3;
        ctx().callmode = "P";
    }

    // The column's values of one company in number order ("-" for null), e.g. "Y,N".
    QString column(const QString& table, const QString& col, const QString& comp)
    {
        const QString prefix = col.left(2);
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select %1 from %2 where %3comp = ? order by %3number").arg(col, table, prefix), {comp});
        QStringList out;
        while (q.next()) out << (q.value(0).isNull() ? QStringLiteral("-") : q.value(0).toString().trimmed());
        return out.join(',');
    }
};

struct MemberCase {
    const char* name;
    std::function<void()> run;
    const char* table;
    const char* column;
    const char* abcAfter;
};

TEST_F(BulkMarks, EachMemberChangesOnlyTheOpenCompany)
{
    const std::vector<MemberCase> cases = {
        {"n540cleareditmodes", [] { qv::n540cleareditmodes(); }, "qvmaster", "m1editmode", "N,N"},
        {"n497resetm1flag", [] { qv::n497resetm1flag(); }, "qvmaster", "m1flag1", "N,N"},
        {"n487anyrtgs", [] { qv::n487anyrtgs(); }, "qvpmaster", "p5anyrtgs", "N,N,N"},
        // Employee 1's month-to-date row is XYZ's: he stays non-current.
        {"n445setcurrstatus", [] { qv::n445setcurrstatus(); }, "qvearn", "e2curr", "N,Y"},
        {"n445setcurrstatus (deductions)", [] { qv::n445setcurrstatus(); }, "qvless", "l1curr", "N,Y"},
        {"n433earnless", [] { qv::n433earnless(); }, "qvearn", "e2curr", "Y,N"},
        // The orphan pay-master row (3) keeps its method.
        {"n682setnstpmethod", [] { qv::n682setnstpmethod(); }, "qvpmaster", "p5nstpmethod", "B,C,X"},
        // XYZ's employee 2 has history in the range, ABC's only in 2023.
        {"n505flaganytrans", [] { qv::n505flaganytrans(); }, "qvpmaster", "p5fmedaid", "Y,N,N"},
        {"n620setfmedaid", [] { qv::n620setfmedaid(); }, "qvpmaster", "p5fmedaid", "Y,N,N"},
        {"n501sqltran", [] { qv::n501sqltran(); }, "qvpmaster", "p5fmedaid", "Y,N,N"},
        {"n501sqltran outside a range", [] { ctx().callmode = "R"; qv::n501sqltran(); }, "qvpmaster", "p5fmedaid", "Y,N,N"},
        // Pension report: t1pensione of ABC's 1; other reports t1penue, which ABC's 1 has as 0.
        {"n437setpmaster (pension)", [] { ctx().reportno = 4; qv::n437setpmaster(); }, "qvpmaster", "p5fmedaid", "Y,N,N"},
        {"n437setpmaster (other)", [] { ctx().reportno = 2; qv::n437setpmaster(); }, "qvpmaster", "p5fmedaid", "N,N,N"},
        {"b436sett1moved", [] { qv::b436sett1moved(); }, "qvtran", "t1moved", "N,Y"},
        {"n443execsql",
         [] {
             sqlvars().sqltable = "qvmaster";
             sqlvars().sqlfield = "m1current";
             qv::n443execsql();
         },
         "qvmaster", "m1current", "N,N"},
        {"n434setcurr: the pay-master of current employees",
         [] {
             auto& v = sqlvars();
             v.sqltable = "qvpmaster";
             v.sqlfield = "p5current";
             v.sqltable2 = "qvmaster";
             v.sqlfield2 = "m1current";
             v.sqlfield3 = "m1number";
             v.sqlfield4 = "p5number";
             qv::n434setcurr();
         },
         "qvpmaster", "p5current", "Y,N,N"},
        {"n446mtdcurr: deductions of employees with a month-to-date row",
         [] {
             auto& v = sqlvars();
             v.sqltable = "qvmtd";
             v.sqlfield = "m3number";
             v.sqltable2 = "qvless";
             v.sqlfield2 = "l1number";
             v.sqlfield3 = "l1curr";
             qv::n446mtdcurr();
         },
         "qvless", "l1curr", "N,Y"},
        {"n438setnonzeroes: pay-master of employees with a pension in 2024",
         [] {
             auto& v = sqlvars();
             v.sqltable = "qvpmaster";
             v.sqlfield = "p5number";
             v.sqltable2 = "qvtran";
             v.sqlfield2 = "t1pensione";
             v.sqlfield3 = "t1number";
             v.sqlfield4 = "p5fmedaid";
             v.sqlwhere3 = "qvtran.t1year = ?";
             v.sqlwhere3binds = {2024};
             qv::n438setnonzeroes();
         },
         "qvpmaster", "p5fmedaid", "Y,N,N"},
        {"n435clearflag: the marks of current employees",
         [] {
             auto& v = sqlvars();
             v.sqltable = "qvmaster";
             v.sqlfield4 = "m1flag1";
             v.sqlwhere2 = "where m1current = 'Y'";
             v.sqlwhere2binds = {};
             qv::n435clearflag();
         },
         "qvmaster", "m1flag1", "N,Y"},
        {"n447runsql: earnings of current employees",
         [] {
             auto& v = sqlvars();
             v.sqltable = "qvmaster";
             v.sqlfield = "m1number";
             v.sqlfield4 = "m1current";
             v.sqltable2 = "qvearn";
             v.sqlfield2 = "e2number";
             v.sqlfield3 = "e2curr";
             qv::n447runsql();
         },
         "qvearn", "e2curr", "Y,N"},
        {"n430sqlreset",
         [] {
             auto& v = sqlvars();
             v.sqltable = "qvtran";
             v.sqlfield = "t1number";
             v.sqlfield5 = "t1moved";
             v.sqlvalue = "Z";
             v.sqlwhere = "where t1year = ?";
             v.sqlwherebinds = {2023};
             qv::n430sqlreset();
         },
         "qvtran", "t1moved", "Y,Z"},
    };
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString xyzBefore = column(c.table, c.column, "XYZ");
        qv::dm().ibquorin.exec("savepoint before_member");
        c.run();
        EXPECT_EQ(column(c.table, c.column, "ABC"), QString::fromLatin1(c.abcAfter));
        EXPECT_EQ(column(c.table, c.column, "XYZ"), xyzBefore);
        // Each case starts from the same rows.
        exec("update qvpmaster set p5fmedaid = 'N', p5anyrtgs = 'Y', p5nstpmethod = 'X', p5current = 'N'");
        exec("update qvmaster set m1editmode = 'Y', m1flag1 = 'Y', m1current = case when m1number = '    1' then 'Y' else 'N' end");
        exec("update qvearn set e2curr = 'N'");
        exec("update qvless set l1curr = 'N'");
        exec("update qvtran set t1moved = 'Y'");
        qv::dm().ibquorin.commit();
        ctx().callmode = "P";
    }
    EXPECT_TRUE(dialogs->entries().empty()) << dialogs->texts().join('\n').toStdString();
}

// The year-to-date allowance rows and their partners: the pay point copied from the employee's
// pay-master row of this company (a row whose only partner is XYZ's keeps its pay point; other
// years and codes keep theirs), and the pay-master marks of employees with rows of one code in the
// range. XYZ's rows are never changed.
TEST_F(BulkMarks, PartnerRowsOfTheYearToDateAllowances)
{
    exec("update qvpmaster set p5ppt = '  7' where p5comp = 'ABC' and p5number = '    2'");
    exec("insert into qvpmaster (p5comp, p5ppt, p5number, p5fmedaid) values ('XYZ', '  9', '    4', 'N')");
    struct Row {
        const char* number;
        int year, period, allow;
    };
    const Row rows[] = {{"    1", 2024, 2, 5}, {"    2", 2024, 3, 5}, {"    4", 2024, 2, 5}, {"    2", 2023, 2, 5}, {"    1", 2024, 2, 6},
                        {"    2", 2024, 9, 5}};
    int seq = 0;
    // Year-to-date rows in both companies (two companies in one file) under a stale pay point "OLD"
    // for the copy to replace, a pay point no company holds; bare, as the repairs program links no
    // take-on run to make a company the pay runs could pay.
    for (const QString comp : {"ABC", "XYZ"})
        for (const Row& r : rows)
            exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1ppt) values (?, ?, ?, ?, ?, ?, 'OLD')",
                 {comp, QString::fromLatin1(r.number), r.year, r.period, ++seq, r.allow});
    qv::dm().ibquorin.commit();
    auto ppts = [this](const QString& comp) {
        return scalar("select list(trim(y1ppt), ',') from (select y1ppt from qvytdallow where y1comp = ? order by y1seq)", {comp}).toString();
    };
    const QString xyz = ppts("XYZ");
    ctx().allowcode = 5;
    auto& v = sqlvars();
    v.sqltable = "qvytdallow";
    v.sqlfield = "y1number";
    v.sqlfield5 = "y1year";
    v.sqlfield6 = "y1allow";
    v.sqlfield8 = "y1period";
    v.sqlfield3 = "y1ppt";
    v.sqltable2 = "qvpmaster";
    v.sqlfield2 = "p5number";
    v.sqlfield4 = "p5ppt";
    qv::n453sqlppt();
    // The whole year and code, period 9 too; employee 4's partner is XYZ's only.
    EXPECT_EQ(ppts("ABC"), "1,7,OLD,OLD,OLD,7");
    EXPECT_EQ(ppts("XYZ"), xyz);

    // p5fmedaid of the employees with code-5 rows in periods 1-3 of 2024: ABC's 1 and 2, not the
    // orphan 4 (no pay-master row) and not 3.
    ctx().kindletter = "A";
    v.selcode = 5;
    v.sqlfield4 = "y1period";
    v.sqlfield6 = "y1year";
    v.sqlfield5 = "y1allow";
    qv::n449setcurrent();
    qv::n450setp5ok();
    EXPECT_EQ(column("qvpmaster", "p5fmedaid", "ABC"), "Y,Y,N");
    EXPECT_EQ(column("qvpmaster", "p5fmedaid", "XYZ"), "N,N,N,N");
    // Code 6 only employee 1.
    exec("update qvpmaster set p5fmedaid = 'N'");
    v.selcode = 6;
    qv::n449setcurrent();
    qv::n450setp5ok();
    EXPECT_EQ(column("qvpmaster", "p5fmedaid", "ABC"), "Y,N,N");
    EXPECT_TRUE(dialogs->entries().empty()) << dialogs->texts().join('\n').toStdString();
}

// The cost centres of the month-to-date rows and the count of them; this company's rows only.
TEST_F(BulkMarks, CostCentresOfTheMonthToDateRows)
{
    for (const QString comp : {"ABC", "XYZ"})
        for (const char* cost : {"C1", "C2", "C3"})
            exec("insert into qvcost (c1comp, c1cost, c1flag1, c1print) values (?, ?, 'Y', 'Y')", {comp, QLatin1String(cost)});
    exec("update qvmtd set m3cost = 'C2' where m3comp = 'ABC'");
    exec("update qvmtd set m3cost = 'C3' where m3comp = 'XYZ'");
    qv::dm().ibquorin.commit();
    qv::n444costusage();
    auto marks = [this](const QString& comp) {
        return scalar("select list(trim(c1flag1) || trim(c1print), ',') from (select c1flag1, c1print from qvcost where c1comp = ? "
                      "order by c1cost)",
                      {comp})
            .toString();
    };
    EXPECT_EQ(marks("ABC"), "NN,YN,NN");
    EXPECT_EQ(marks("XYZ"), "YY,YY,YY");
    EXPECT_EQ(ctx().costcount, 2);
}

// The imported ZIMRA figures of one month of the viewed year are deleted; XYZ's stay.
TEST_F(BulkMarks, ZimraFiguresOfOneMonth)
{
    for (const QString comp : {"ABC", "XYZ"})
        for (int month : {3, 4})
            exec("insert into qvzimratax (z2comp, z2number, z2year, z2period, z2month) values (?, '    1', 2024, ?, ?)", {comp, month, month});
    qv::dm().ibquorin.commit();
    sqlvars().thismonth = 3;
    qv::n688resetzimratax();
    EXPECT_EQ(scalar("select list(z2period, ',') from qvzimratax where z2comp = 'ABC'").toString(), "4");
    EXPECT_EQ(scalar("select count(*) from qvzimratax where z2comp = 'XYZ'").toInt(), 2);
}

TEST_F(BulkMarks, AColumnEmptyEverywhereStaysEmpty)
{
    exec("update qvmaster set m1flag1 = null where m1comp = 'ABC'");
    exec("update qvpmaster set p5fmedaid = null where p5comp = 'ABC'");
    qv::dm().ibquorin.commit();
    qv::n497resetm1flag();
    qv::n487anyrtgs();
    EXPECT_EQ(column("qvmaster", "m1flag1", "ABC"), "-,-");
    EXPECT_EQ(column("qvpmaster", "p5anyrtgs", "ABC"), "Y,Y,Y") << "guarded by the empty p5fmedaid";
    EXPECT_EQ(sqlvars().sqlcount, 0);
}

TEST_F(BulkMarks, ARefusedStatementEndsTheMemberAndUndoesItsEarlierStatements)
{
    // The second statement of n487anyrtgs is refused: the first one's change goes with it.
    exec("create exception no_rtgs 'refused'");
    qv::dm().ibquorin.commit();
    exec("create trigger qvpmaster_no_rtgs for qvpmaster before update as begin if (new.p5anyrtgs = 'N') then exception no_rtgs; end");
    qv::dm().ibquorin.commit();
    EXPECT_THROW(qv::n487anyrtgs(), qv::DbError);
    EXPECT_EQ(column("qvpmaster", "p5anynts", "ABC"), "Y,Y,Y");
}

TEST_F(BulkMarks, ExecmgSqlReportsARefusalInStepok)
{
    qv::ExecmgSql({"update qvmaster set m1flag1 = 'Q'", "where m1comp = 'ABC'"});
    EXPECT_EQ(ctx().stepok, "Y");
    EXPECT_EQ(column("qvmaster", "m1flag1", "ABC"), "Q,Q");
    qv::ExecmgSql({"update qvmaster set m1nosuchcolumn = 1"});
    EXPECT_EQ(ctx().stepok, "N");
}

} // namespace
