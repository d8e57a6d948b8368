// The leave corrections of "Adjust Leave Details", each alone and two together, on two employees
// of ABC with leave rows of 2008-2010 and of this year; company XYZ holds the same rows under the
// same numbers and is never touched. A refused write leaves every table as before.
#include "common/companytest.h"

#include "repairs/leavecorrections.h"
#include "support/fixtures.h"
#include "support/tablerows.h"

#include <functional>

using qv::LeaveOptions;
using qv::RepairOutcome;

namespace {

// rowsOf and the refused-write test read these tables in this order, so two snapshots can be
// compared as plain lists. A change to a table outside the list, such as QVMASTER, does not show
// in them.
const QStringList kLeaveFixTables{"QVLTRAN", "QVTRAN", "QVMONEY", "QVLVETYPE"};

// The helpers are public because the checks in the case table reach them through a
// LeaveCorrections reference; C++ refuses a derived test class protected access through a base
// reference. scalar is re-exported below for the same reason.
class LeaveCorrections : public qvtest::CompanyTest {
public:
    using CompanyTest::scalar;
    // A member lives as long as the test object. The SetUp and TearDown calls that the case loop
    // makes by hand do not construct it again, which is why the cases look at the last message and
    // not at a count.
    qvtest::ScriptedDialogsGuard dialogs;

    // Runs once from the test framework and again before each entry of the case table, so
    // everything the cases rely on must be written here. Both companies get their rows in one
    // loop, which makes XYZ an exact copy to compare against.
    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::ctx().accesslevel = "Y";
        qv::ctx().c2paydate = "25/06/2024";
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString c = comp;
            exec("insert into qvcompany (c2comp, c2poweron) values (?, 'N')", {c});
            exec("insert into qvlvetype (l2comp, l2lvetype, l2max, l2lveallow) values (?, 'LE', 30, 2.5)", {c});
            exec("insert into qvlvetype (l2comp, l2lvetype, l2max, l2lveallow) values (?, 'SI', 90, 0)", {c});
            // The first date of a period is the one its journal is expected to carry: a new
            // journal of period 2 has 25/02/2024 in l3datefrom and 2024/02/25 in l3from.
            addPeriod(c, 2024, 2, "25/02/2024", "29/02/2024");
            addPeriod(c, 2024, 3, "25/03/2024", "31/03/2024");
            // Numbers are text, right-aligned in five characters, and the queries below compare
            // them with their leading blanks. 99999 gets master and money rows but no leave row
            // and no pay-period row.
            for (const char* n : {"    1", "    2", "99999"}) {
                exec("insert into qvmaster (m1comp, m1number, m1name) values (?, ?, 'Moyo')", {c, QString(n)});
                // Due 12, brought forward 5 and allowance 2.5 differ from one another, so a
                // correction that writes the wrong one of the three columns shows up in the
                // checks.
                exec("insert into qvmoney (m2comp, m2number, m2lvedue, m2lvebf, m2lveallow) values (?, ?, 12, 5, 2.5)", {c, QString(n)});
            }
            // Employee 1: rows of 2008 to 2010 and of this year.
            leave(c, "    1", 2008, 3, "LE", "A", "2008/03/25", 2, 2008);
            // This row and the next differ in the actual year, 2008 against 2009. The "cill 2008"
            // case removes the first and keeps the second, although both have tax year 2008 and
            // type P.
            leave(c, "    1", 2008, 4, "LE", "P", "2008/04/25", 1, 2008);
            leave(c, "    1", 2008, 5, "LE", "P", "2008/05/25", 1, 2009);
            // The description decides here: an SI row that says "Normal Leave" is turned into LE
            // by the sick option, while the next row, which says "Sick Leave", stays SI.
            leave(c, "    1", 2009, 5, "SI", "T", "2009/05/25", 3, 2009, "Normal Leave");
            leave(c, "    1", 2009, 6, "SI", "T", "2009/06/25", 1, 2009, "Sick Leave");
            // Of the three journals from here on, the reversal takes only this one. The second has
            // the same comment but belongs to 2023, and the third is of 2024 but its comment stops
            // at "Exceed".
            leave(c, "    1", 2024, 2, "LE", "J", "2024/02/25", 4, 2024, "Normal Leave", "Exceeded Maximum Leave Days");
            leave(c, "    1", 2023, 2, "LE", "J", "2023/02/25", 4, 2023, "Normal Leave", "Exceeded Maximum Leave Days");
            leave(c, "    1", 2024, 2, "LE", "J", "2024/02/26", 1, 2024, "Normal Leave", "Exceed");
            // With the two rows after it this gives employee 1 three rows of period 3 in 2024, of
            // types C, J and T. The reversal of journals must take only the J, the reversal of
            // cill only the C, and the period move all three.
            leave(c, "    1", 2024, 3, "LE", "C", "2024/03/25", 6, 2024);
            leave(c, "    1", 2024, 3, "LE", "J", "2024/03/25", 2, 2024);
            leave(c, "    1", 2024, 3, "LE", "T", "2024/03/20", 1, 2024);
            leave(c, "    2", 2024, 3, "LE", "T", "2024/03/21", 2, 2024);
            leave(c, "    2", 2024, 4, "LE", "T", "2024/03/21", 5, 2024);   // period 3's row moved to 4 would take this key
            tran(c, "    1", 2023, 12, 2023);
            tran(c, "    1", 2024, 3, 2024);
            tran(c, "    1", 2010, 5, 2010);
            // Employee 2 has history for period 2 only. The journal case for period 3 therefore
            // passes him over, while the one for period 2 writes him a new journal.
            tran(c, "    2", 2024, 2, 2024);
        }
        // Committed so that a rollback inside a run cannot take the fixture away; the comparison
        // after a refused write depends on it.
        qv::dm().ibquorin.commit();
    }

    // The tax year and the actual year are separate arguments because some corrections choose by
    // one and some by the other. The from date is year-first text, and l3sem is the same for each
    // row.
    void leave(const QString& c, const QString& n, int year, int period, const char* lvetype, const char* ttype, const char* from, double qty,
               int actyear, const QString& ldesc = "Normal Leave", const QString& comment = QString())
    {
        exec("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty, l3actyear, l3ldesc, l3comment, l3sem) "
             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1')",
             {c, n, year, period, QString(lvetype), QString(ttype), QString(from), qty, actyear, ldesc, comment});
    }
    // The four figures add up to 13.5 a row and none is 0, so a cleared column can be told from
    // one that was left alone.
    void tran(const QString& c, const QString& n, int year, int period, int actyear)
    {
        // A pay-period row with leave figures (one of 2010 among them, beside the leave rows of 2008 to
        // 2010), bare: the repairs program links no take-on run to make a company the pay runs could pay.
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1lveallow, t1lvejnls, t1lvetaken, t1cill) "
             "values (?, ?, ?, ?, ?, 2.5, 1, 3, 7)",
             {c, n, year, period, actyear});
    }

    // The rows of one company in the four tables.
    static QStringList rowsOf(const QString& comp)
    {
        QStringList out;
        // A row counts for the company when its text begins with the code and the separator, so
        // the company must be the first column of each listed table. The table name in front keeps
        // rows of different tables apart.
        for (const QString& t : kLeaveFixTables)
            for (const QString& r : qvtest::tableRows(t, false))
                if (r.startsWith(comp + "|")) out << t + ":" + r;
        return out;
    }
    // Gives the keys of one ABC employee as year/period, the two types joined, and the from date,
    // as in "2024/2 LEJ 2024/02/25". Quantity and comment are not part of it, so a check on those
    // needs its own query.
    QStringList leaveKeys(const QString& number)
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec("select l3taxyear, l3period, l3lvetype, l3ttype, l3from from qvltran where l3comp = 'ABC' and l3number = ? "
                                            "order by 1, 2, 3, 4, 5",
                                            {number});
        while (q.next())
            out << QStringLiteral("%1/%2 %3%4 %5").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                                                                                              q.value(4).toString().trimmed());
        return out;
    }
    // A null converts to 0, so a sum over no rows reads as 0.
    double num(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toDouble(); }
    // The column name is pasted into the text because SQL cannot bind a column; the values are
    // bound. The company is fixed to ABC.
    double tranField(const char* field, const QString& n, int year, int period)
    {
        return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?").arg(field), {n, year, period});
    }
    double money(const char* field, const QString& n)
    {
        return num(QStringLiteral("select %1 from qvmoney where m2comp = 'ABC' and m2number = ?").arg(field), {n});
    }
};

// One entry of the case table: the name goes into the failure trace, tick sets the options on top
// of the year 2024, and check receives employee 1's keys as they stood before the run.
struct Case {
    const char* name;
    std::function<void(LeaveOptions&)> tick;
    std::function<void(LeaveCorrections&, const QStringList& before1)> check;
};

// Takes exactly one copy of each key away and fails if a key was not there. A mistyped key in an
// expectation is thus reported itself, instead of leaving the list whole.
QStringList without(QStringList l, const QStringList& gone)
{
    for (const QString& g : gone) EXPECT_TRUE(l.removeOne(g)) << g.toStdString();
    return l;
}

TEST_F(LeaveCorrections, EachOptionAloneAndTwoTogether)
{
    const QStringList before1 = leaveKeys("    1");
    const QStringList before2 = leaveKeys("    2");
    const std::vector<Case> cases{
        {"reverse", [](LeaveOptions& o) { o.reverse = true; },
         [&](LeaveCorrections& t, const QStringList& b) {
             EXPECT_EQ(t.leaveKeys("    1"), without(b, {"2024/2 LEJ 2024/02/25"})) << "earlier years and short comments stay";
             // The reversed journal was for 4 days, yet the leave due stays at 12: this option
             // deletes the row without settling its quantity.
             EXPECT_EQ(t.money("m2lvedue", "    1"), 12) << "the balances are not changed";
         }},
        {"previous", [](LeaveOptions& o) { o.previous = true; },
         [&](LeaveCorrections& t, const QStringList&) {
             for (const QString& k : t.leaveKeys("    1")) EXPECT_TRUE(k.startsWith("2024/")) << k.toStdString();
             EXPECT_EQ(t.tranField("t1cill", "    1", 2023, 12), 0);
             EXPECT_EQ(t.tranField("t1lveallow", "    1", 2010, 5), 0);
             EXPECT_EQ(t.tranField("t1lveallow", "    1", 2024, 3), 2.5) << "this year's history stays";
             // Only the brought-forward figure goes from 5 to 0. The leave due is checked next to
             // it because both stand in the same qvmoney row.
             EXPECT_EQ(t.money("m2lvebf", "    1"), 0);
             EXPECT_EQ(t.money("m2lvedue", "    1"), 12);
         }},
        {"clear", [](LeaveOptions& o) { o.clear = true; },
         [&](LeaveCorrections& t, const QStringList&) {
             // Counted over the whole company and not for one employee, since this option leaves
             // no leave row of any year.
             EXPECT_EQ(t.num("select count(*) from qvltran where l3comp = 'ABC'"), 0);
             EXPECT_EQ(t.num("select sum(t1lveallow + t1lvejnls + t1lvetaken + t1cill) from qvtran where t1comp = 'ABC'"), 0);
             EXPECT_EQ(t.money("m2lvedue", "    2"), 0);
             EXPECT_EQ(t.money("m2lvebf", "    2"), 0);
         }},
        {"remove", [](LeaveOptions& o) { o.remove = true; o.year = 2024; o.fromPeriod = 3; },
         [&](LeaveCorrections& t, const QStringList&) {
             // Removal starts at period 3 of 2024, so employee 1's allowance of 2.5 becomes 0 and
             // employee 2's row of period 2, just below the limit, keeps it.
             EXPECT_EQ(t.tranField("t1lveallow", "    1", 2024, 3), 0);
             EXPECT_EQ(t.tranField("t1lveallow", "    2", 2024, 2), 2.5);
         }},
        {"sick", [](LeaveOptions& o) { o.sick = true; },
         [&](LeaveCorrections& t, const QStringList& b) {
             // The converted row keeps its year, period and date, and only SI becomes LE. The new
             // key is appended at the end, so both lists are sorted before they are compared.
             QStringList want = without(b, {"2009/5 SIT 2009/05/25"});
             want << "2009/5 LET 2009/05/25";
             want.sort();
             QStringList got = t.leaveKeys("    1");
             got.sort();
             EXPECT_EQ(got, want);
             // 12 days due plus the 3 of the converted row make 15. The SI row of 1 day described
             // as sick leave adds nothing.
             EXPECT_EQ(t.money("m2lvedue", "    1"), 15) << "the leave due takes the converted quantity, never 0";
             EXPECT_EQ(t.money("m2lvedue", "    2"), 12);
         }},
        {"period", [](LeaveOptions& o) { o.period = true; o.year = 2024; o.fromPeriod = 3; o.toPeriod = 4; },
         [&](LeaveCorrections& t, const QStringList&) {
             // The C, J and T rows of period 3 have moved. The condition on the tax year keeps the
             // 2008 row of period 4 out of the count.
             EXPECT_EQ(t.num("select count(*) from qvltran where l3comp = 'ABC' and l3number = '    1' and l3period = 4 and l3taxyear = 2024"), 3);
             EXPECT_EQ(t.leaveKeys("    2"), QStringList({"2024/3 LET 2024/03/21", "2024/4 LET 2024/03/21"})) << "a taken key leaves the row where it is";
             // A quantity of 2 shows that the row was neither merged with the 5 days already in
             // period 4 nor overwritten by them.
             EXPECT_EQ(t.num("select l3qty from qvltran where l3comp = 'ABC' and l3number = '    2' and l3period = 3"), 2);
             EXPECT_TRUE(t.dialogs->last().contains("Employee 2 year 2024 period 3 LE/T 2024/03/21")) << t.dialogs->last().toStdString();
         }},
        {"cill 2008", [](LeaveOptions& o) { o.cill = true; },
         [&](LeaveCorrections& t, const QStringList& b) {
             EXPECT_EQ(t.leaveKeys("    1"), without(b, {"2008/3 LEA 2008/03/25", "2008/4 LEP 2008/04/25"})) << "a P row of another actual year stays";
         }},
        {"journal", [](LeaveOptions& o) { o.journal = true; o.fromPeriod = 3; o.days = 1.5; },
         [&](LeaveCorrections& t, const QStringList& b) {
             // The run adds to the existing J row of 2024/03/25, so the keys stay the same while
             // the quantity goes from 2 to 3.5, the comment is replaced, and the history figure
             // goes from 1 to 2.5.
             EXPECT_EQ(t.leaveKeys("    1"), b) << "the journal of that key exists already";
             EXPECT_EQ(t.num("select l3qty from qvltran where l3comp = 'ABC' and l3number = '    1' and l3period = 3 and l3ttype = 'J'"), 3.5);
             EXPECT_EQ(t.scalar("select l3comment from qvltran where l3comp = 'ABC' and l3number = '    1' and l3period = 3 and l3ttype = 'J'")
                           .toString()
                           .trimmed(),
                       "Global Journal Adjustment");
             EXPECT_EQ(t.tranField("t1lvejnls", "    1", 2024, 3), 2.5);
             EXPECT_EQ(t.leaveKeys("    2"), QStringList({"2024/3 LET 2024/03/21", "2024/4 LET 2024/03/21"})) << "no history row of period 3: no journal";
         }},
        {"reverse journals", [](LeaveOptions& o) { o.jnl = true; o.year = 2024; o.fromPeriod = 3; },
         [&](LeaveCorrections& t, const QStringList& b) {
             // Both the leave row and its figure in the history go here, unlike the reversal of
             // cill below, which deletes the C row and leaves t1cill at 7.
             EXPECT_EQ(t.leaveKeys("    1"), without(b, {"2024/3 LEJ 2024/03/25"}));
             EXPECT_EQ(t.tranField("t1lvejnls", "    1", 2024, 3), 0);
         }},
        {"reverse cill", [](LeaveOptions& o) { o.revcill = true; o.year = 2024; o.fromPeriod = 3; },
         [&](LeaveCorrections& t, const QStringList& b) {
             EXPECT_EQ(t.leaveKeys("    1"), without(b, {"2024/3 LEC 2024/03/25"}));
             EXPECT_EQ(t.tranField("t1cill", "    1", 2024, 3), 7) << "the history is not changed";
         }},
        {"remove cill", [](LeaveOptions& o) { o.y2008 = true; o.year = 2010; },
         [&](LeaveCorrections& t, const QStringList&) {
             // tick replaces the year 2024 set by the loop with 2010, so only the pay-period row
             // of that year loses its 7.
             EXPECT_EQ(t.tranField("t1cill", "    1", 2010, 5), 0);
             EXPECT_EQ(t.tranField("t1cill", "    1", 2024, 3), 7);
         }},
        {"range", [](LeaveOptions& o) { o.range = true; o.fromPeriod = 2; o.toPeriod = 3; o.days = 1.25; },
         [&](LeaveCorrections& t, const QStringList&) {
             // The days replace the old allowance: 2.5 becomes 1.25 and not 3.75. Periods 2 and 3
             // are both inside the range, and period 12 of 2023 is outside it by its year.
             EXPECT_EQ(t.tranField("t1lveallow", "    1", 2024, 3), 1.25);
             EXPECT_EQ(t.tranField("t1lveallow", "    2", 2024, 2), 1.25);
             EXPECT_EQ(t.tranField("t1lveallow", "    1", 2023, 12), 2.5);
         }},
        {"range backwards", [](LeaveOptions& o) { o.range = true; o.fromPeriod = 3; o.toPeriod = 2; o.days = 1.25; },
         [&](LeaveCorrections& t, const QStringList&) {
             // A range from 3 to 2 holds no period, so nothing changes, yet the loop still expects
             // Done and not a refusal.
             EXPECT_EQ(t.tranField("t1lveallow", "    1", 2024, 3), 2.5);
             EXPECT_EQ(t.tranField("t1lveallow", "    2", 2024, 2), 2.5);
         }},
        {"maximum and allowance", [](LeaveOptions& o) { o.maximum = true; o.maximumDays = 45; o.lveallow = true; o.newAllowance = 1.83333; },
         [&](LeaveCorrections& t, const QStringList&) {
             EXPECT_EQ(t.num("select l2max from qvlvetype where l2comp = 'ABC' and l2lvetype = 'LE'"), 45);
             // The allowance is kept to three decimals, 1.83333 becoming 1.833; the narrow
             // tolerance would reject the value as it was entered.
             EXPECT_NEAR(t.money("m2lveallow", "    2"), 1.833, 1e-9);
         }},
        {"sick with reverse", [](LeaveOptions& o) { o.sick = true; o.reverse = true; },
         [&](LeaveCorrections& t, const QStringList&) {
             // Both options touch employee 1's money row. If the reversal wrote back a figure read
             // before the conversion, the result would be 12 and not 12 + 3 = 15.
             EXPECT_EQ(t.money("m2lvedue", "    1"), 15) << "the money write of the reversal keeps the leave due";
             EXPECT_EQ(t.num("select count(*) from qvltran where l3comp = 'ABC' and l3comment starting with 'Exceeded' and l3actyear = 2024"), 0);
         }},
        {"journal and pastleave", [](LeaveOptions& o) { o.journal = true; o.pastleave = true; o.fromPeriod = 2; o.days = 2; },
         [&](LeaveCorrections& t, const QStringList&) {
             // One value of days serves both options: the allowance is set to 2, while the journal
             // figure is raised from 1 to 3. The leave row is new here, so its comment is "Global
             // Journal" without "Adjustment".
             EXPECT_EQ(t.tranField("t1lveallow", "    2", 2024, 2), 2);
             EXPECT_EQ(t.tranField("t1lvejnls", "    2", 2024, 2), 3);
             EXPECT_EQ(t.scalar("select l3comment from qvltran where l3comp = 'ABC' and l3number = '    2' and l3period = 2 and l3ttype = 'J'")
                           .toString()
                           .trimmed(),
                       "Global Journal");
             // The two columns hold the same day in different order, day first and year first;
             // joining them checks both in one query.
             EXPECT_EQ(t.scalar("select l3datefrom || l3from from qvltran where l3comp = 'ABC' and l3number = '    2' and l3period = 2 and l3ttype = 'J'")
                           .toString(),
                       "25/02/20242024/02/25");
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Start each case from the fixture: undo the previous case by rebuilding the database.
        TearDown();
        // The snapshots that follow must be taken after this rebuild, or they would describe the
        // rows the previous case left behind.
        SetUp();
        const QStringList xyz = rowsOf("XYZ");
        const QStringList b1 = leaveKeys("    1");
        LeaveOptions o;
        // Set before tick, so that an entry can replace it, as "remove cill" does with 2010.
        o.year = 2024;
        k.tick(o);
        EXPECT_EQ(qv::runLeaveCorrections(o), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
        k.check(*this, b1);
        EXPECT_EQ(rowsOf("XYZ"), xyz) << "the other company is untouched";
    }
    (void)before1;
    (void)before2;
}

// Works on the options alone and runs no correction. An empty refusal means the choice is
// accepted.
TEST_F(LeaveCorrections, TheChoiceCheckAndTheConfirmation)
{
    LeaveOptions o;
    EXPECT_EQ(qv::leaveChoiceRefusal(o), qv::kLeaveTickOne);
    EXPECT_EQ(qv::leaveRunCaption(o), "");
    o.clear = o.previous = o.sick = true;
    // clear and previous exclude each other, and this refusal comes out although sick is ticked as
    // well.
    EXPECT_EQ(qv::leaveChoiceRefusal(o), qv::kLeaveOneClear) << "refused even with other boxes ticked";
    o = {};
    o.range = true;
    o.pastleave = true;
    EXPECT_EQ(qv::leaveChoiceRefusal(o), "Please just select one of those options ");
    o.pastleave = false;
    o.journal = true;
    // range is still ticked from above, so range with journal is refused in the same way as range
    // with pastleave.
    EXPECT_EQ(qv::leaveChoiceRefusal(o), qv::kLeaveOneOfThose);
    // With two boxes ticked the question speaks of the ticked choices in general, whereas the
    // caption names one of them, here the range. With a single box ticked, as below, the question
    // names that choice.
    EXPECT_EQ(qv::leaveConfirmation(o), "Are you sure you want to Correct Leave as per the ticked choices?");
    EXPECT_EQ(qv::leaveRunCaption(o), "Add Leave Allowance for Range of Pay Periods");
    o = {};
    o.y2008 = true;
    o.year = 2010;
    EXPECT_EQ(qv::leaveChoiceRefusal(o), "");
    EXPECT_EQ(qv::leaveConfirmation(o), "Are you sure you want to Remove CILL  for 2010");
    o = {};
    o.maximum = true;
    EXPECT_EQ(qv::leaveConfirmation(o), "Are you sure you want to Set Maximum Leave Days");
}

// The maximum is a figure of the leave type, so with nothing else ticked there is no employee to
// read and r.read stays 0.
TEST_F(LeaveCorrections, MaximumAloneChangesOnlyTheLeaveTypeAndWalksNoEmployee)
{
    const QStringList before = rowsOf("ABC");
    LeaveOptions o;
    o.maximum = true;
    o.maximumDays = 40;
    qv::LeaveRunResult r;
    EXPECT_EQ(qv::runLeaveCorrections(o, &r), RepairOutcome::Done);
    EXPECT_EQ(r.read, 0);
    const QStringList after = rowsOf("ABC");
    // Equal sizes are needed before the loop below compares the two lists index by index.
    EXPECT_EQ(after.size(), before.size());
    int changed = 0;
    for (int i = 0; i < after.size(); ++i) changed += after[i] != before[i] ? 1 : 0;
    // Exactly one row of ABC differs in the four tables, and the next query shows that it is the
    // LE row, from 30 to 40.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(num("select l2max from qvlvetype where l2comp = 'ABC' and l2lvetype = 'LE'"), 40);
    EXPECT_EQ(dialogs->last(), "Set Maximum Leave Days now complete");
}

TEST_F(LeaveCorrections, ARefusedWriteLeavesEveryTableAsBeforeWithOneMessage)
{
    // The exception is committed first because the trigger that raises it refers to it by name.
    exec("create exception no_second 'employee 2 is refused'");
    qv::dm().ibquorin.commit();
    // Refuses updates of one employee in one company only, so the run gets some way before it
    // fails and has earlier changes to take back.
    exec("create trigger qvtran_no_second for qvtran before update as begin "
         "if (new.t1number = '    2' and new.t1comp = 'ABC') then exception no_second; end");
    qv::dm().ibquorin.commit();
    QStringList before;
    // Whole tables are read here, not one company's rows, so the comparison covers XYZ too.
    for (const QString& t : kLeaveFixTables) before << qvtest::tableRows(t, false);
    LeaveOptions o;
    o.clear = true;   // the company's leave rows go before the walk, employee 1 is corrected, employee 2 refused
    o.maximum = true;
    o.maximumDays = 10;
    EXPECT_EQ(qv::runLeaveCorrections(o), RepairOutcome::Failed);
    QStringList after;
    for (const QString& t : kLeaveFixTables) after << qvtest::tableRows(t, false);
    EXPECT_EQ(after, before);
    // One entry in all means the error was shown once and no completion message went with it.
    // ASSERT stops the test before last() is asked for a message that may not exist.
    ASSERT_EQ(dialogs->entries().size(), 1u) << dialogs->texts().join('\n').toStdString();
    EXPECT_TRUE(dialogs->last().contains("employee 2 is refused"));
}

} // namespace
