// The Common Reports run over rows written by hand: a company with two updated periods of history
// and a current period, beside a second company whose employees have the same numbers (and ten
// times the figures). What stays here is what the pay run cannot make, or makes only over more
// years than a test pays: employees who left before the viewed year with history of another actual
// year, the edges of the accumulation and of the transfer record (a net a cent under the minimum,
// amounts set straight into the reader), a bank's branch table; and the filter texts, the
// month-by-month comparison and the refusals, whose run-made cases are in
// tests/app/reports/test_payruncommonrun.cpp and test_payruncommonrun2.cpp.
#include "common/outputnotices.h"
#include "payroll/calc/nssa.h"
#include "reports/common/commonrun.h"
#include "reports/common/commonoptions.h"
#include "reports/period/combinedacnts.h"
#include "reports/statutory/payelistings.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"

#include "common/companytest.h"
#include "common/filters.h"
#include "common/sharedvars.h"
#include "db/filter.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "support/fixtures.h"
#include "reports/employeenumbers.h"

#include <QFile>
#include <QStringList>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using reporttest::E1;
using reporttest::E2;
using reporttest::E3;

// The pay-master amounts of an employee of `comp`, as cents: rowamt1..6 and rowamt10, the mark.
struct Row {
    long long r1, r2, r3, r4, r5, r6, r10;
    QString mark;
    bool operator==(const Row& o) const
    {
        return r1 == o.r1 && r2 == o.r2 && r3 == o.r3 && r4 == o.r4 && r5 == o.r5 && r6 == o.r6 && r10 == o.r10 && mark == o.mark;
    }
};

class CommonRunTest : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
            addCompany(comp, comp == QLatin1String("ABC") ? 1 : 10);
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2taxyear = 2025;
        c.viewyear = 2025;
        c.workyear = 2025;
        c.actyear = 2025;
        c.c2period = 3;
        c.yearupdates = 2;
        c.p7flag122 = QStringLiteral("E");
        c.periodmode = QStringLiteral("E");
        c.p7flag41 = QStringLiteral("N");
        c.c2sw = QStringLiteral("S");
        c.c2nec = QStringLiteral("NEA");
        c.c3crossrate = 25;
        c.q1greyrate = 30;
        c.c3finalfds = QStringLiteral("N");
        c.absentmode = QStringLiteral("N");
        c.fromppt = QStringLiteral("001");
        c.toppt = QStringLiteral("002");
        c.p7minbank = 50;
        c.printmode = QStringLiteral("P");
        c.fromperiod = 1;
        c.toperiod = 2;
        dm().ibquorin.commit();
    }

    // The company's pay points, employees, pay masters, month-to-date rows (period 3), history of
    // periods 1 and 2, control totals of period 3 and company totals; amounts times `k`. Two
    // companies in one file, which no run makes (the take-on gives each company a database file of
    // its own); the figures are chosen by hand for the cases above that no run can make.
    void addCompany(const QString& comp, double k)
    {
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
            // By hand: the pay points of two companies in one file.
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        struct Emp {
            QString number, ppt, nec, pmethod, acnt;
            double salary, net;
        };
        const Emp emps[] = {{E1, QStringLiteral("001"), QStringLiteral("NEA"), QStringLiteral("T"), QStringLiteral("123"), 1200, 40},
                            {E2, QStringLiteral("001"), QStringLiteral("NEB"), QStringLiteral("C"), QStringLiteral("456"), 700, 600},
                            {E3, QStringLiteral("002"), QStringLiteral("NEA"), QStringLiteral("T"), QString(), 300, 300}};
        for (const Emp& e : emps) {
            // By hand: employees of two companies under the same numbers, their nets chosen for the cases.
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, "
                                "m1enddm, m1salary, m1net, m1nec, m1pmethod, m1acnt) values (?, ?, ?, 'Moyo', 'Tendai', 'Y', 'N', 0, 0, "
                                "?, ?, ?, ?, ?)"),
                 {comp, e.number, e.ppt, e.salary * k, e.net * k, e.nec, e.pmethod, e.acnt});
            // The marks and amounts a run before left.
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid, p6total1, p6btotal1, p5current, "
                                "p5fpension, p5fnec, p5empnec) values (?, ?, ?, 'Moyo', 'Q', 77, 77, 'Y', 'Y', 'Y', ?)"),
                 {comp, e.ppt, e.number, e.nec});
        }
        auto mtd = [&](const QString& number, const QString& cols, const QVariantList& vals) {
            QVariantList b{comp, number};
            for (const QVariant& v : vals)
                b << v.toDouble() * k;
            // By hand: the second company's rows, and this company's figures chosen for the cases no run makes.
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, ") + cols + QStringLiteral(") values (?, ?")
                     + QStringLiteral(", ?").repeated(int(vals.size())) + QStringLiteral(")"),
                 b);
        };
        mtd(E1, QStringLiteral("m3salary, m3pensione, m3pensionc, m3nece, m3necc, m3union, m3fune, m3func, m3netsal"),
            {1200, 12, 22, 5, 6, 7, 2, 3, 1150});
        mtd(E2, QStringLiteral("m3salary, m3pension2e, m3pension2c, m3nstsal, m3penue, m3penuc"), {700, 9, 10, 20, 4, 5});
        mtd(E3, QStringLiteral("m3salary"), {300});
        auto tran = [&](const QString& number, int period, const QString& cols, const QVariantList& vals) {
            QVariantList b{comp, number, 2025, period};
            for (const QVariant& v : vals)
                b << v.toDouble() * k;
            // By hand: the second company's history, and this company's chosen for the cases no run makes.
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, ") + cols
                     + QStringLiteral(") values (?, ?, ?, ?") + QStringLiteral(", ?").repeated(int(vals.size())) + QStringLiteral(")"),
                 b);
        };
        tran(E1, 1, QStringLiteral("t1netsal, t1pensione, t1pensionc, t1nece, t1necc, t1union"), {1000, 10, 20, 3, 4, 5});
        tran(E1, 2, QStringLiteral("t1netsal, t1pensione, t1pensionc, t1union"), {1100, 11, 21, 6});
        tran(E2, 1, QStringLiteral("t1netsal, t1pension2e, t1pension2c, t1nece, t1necc"), {500, 7, 8, 2, 1});
        tran(E2, 2, QStringLiteral("t1netsal, t1pension2e, t1pension2c, t1penue, t1penuc, t1nstsalary"), {600, 7, 8, 2, 3, 40});
        tran(E3, 1, QStringLiteral("t1netsal, t1gross"), {300, 300});
        tran(E3, 2, QStringLiteral("t1netsal, t1gross"), {300, 300});
        // A history row of another year is never read: by hand, since a company taken on for 2025
        // has no 2024 periods paid by the runs.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1pensione, t1nece, t1union) values (?, ?, 2024, 2, 500, 500, 500)"),
             {comp, E1});
        for (int period = 1; period <= 3; ++period)
            // By hand: the company-total rows the pay generation would write, for the history above.
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, 'E')"),
                 {comp, period});
        int seq = 1;
        for (int code : {90, 88, 92, 94, 86})
            // By hand: the control totals of the current period beside the month-to-date rows above.
            exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6dcode, c6damt) values (?, '001', 2025, 3, ?, ?, 1)"),
                 {comp, seq++, code});
    }

    Row stored(const QString& number, const QString& comp = QStringLiteral("ABC"))
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p6btotal1, p6btotal2, p6total1, p6total2, p5amt1, p5amt2, p5amt8, p5fmedaid "
                                                        "from qvpmaster where p5comp = ? and p5number = ?"),
                                         {comp, number});
        if (!q.next())
            return {-1, -1, -1, -1, -1, -1, -1, QStringLiteral("missing")};
        auto c = [&](int i) { return std::llround(q.value(i).toDouble() * 100); };
        return {c(0), c(1), c(2), c(3), c(4), c(5), c(6), q.value(7).toString().trimmed()};
    }

    bool run(int reportno, const QString& scope, CommonRunBoxes boxes = {})
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = scope;
        if (scope == QLatin1String("P")) {
            c.fromperiod = 1;
            c.toperiod = 2;
        }
        return preparerun(boxes);
    }
};

} // namespace

// The filter texts of the run parse and select, on each company's rows, the rows worked by hand.
TEST_F(CommonRunTest, FilterTextsSelectTheRowsWorkedByHand)
{
    exec(QStringLiteral("update qvpmaster set p5paye = 0, p5nstpaye = 0, p5gross = 0, p5net = 0"));
    ctx().filtertext.clear();
    exec(QStringLiteral("update qvpmaster set p5fpension = 'N', p5funion = 'Y', p5gross = 10 where p5number = ?"), {E2});
    exec(QStringLiteral("update qvpmaster set p5fpen2 = 'Y', p5herenow = 'Y', p5pmethod = 'C' where p5number = ?"), {E3});
    exec(QStringLiteral("update qvtran set t1salary = 5 where t1number = ? and t1period = 1"), {E3});
    commonrun().allflag = QStringLiteral("N");
    struct FilterCase {
        int reportno;
        QString nec;       // "Specific NEC" box
        QString chosen;
        QString fds;
        int pmaster;       // pay-master rows of company ABC
        int tran;          // history rows of ABC (periods 1, 2 and the other year)
    };
    const FilterCase cases[] = {
        {4, {}, {}, {}, 2, 4},
        {10, {}, {}, {}, 1, 4},
        {9, {}, {}, {}, 3, 3},
        {9, QStringLiteral("Yes"), QStringLiteral("NEA"), {}, 2, 3},
        {13, QStringLiteral("Yes"), QStringLiteral("NEB"), {}, 1, 3},
        {14, {}, {}, {}, 1, 3},
        {14, QStringLiteral("Yes"), QStringLiteral("NEB"), {}, 1, 3},
        {7, {}, {}, {}, 3, 1},
        {2, {}, {}, {}, 1, 3},
        {2, {}, {}, QStringLiteral("Just Positive"), 0, 3},
        {25, {}, {}, {}, 3, 0},
        {64, {}, {}, {}, 0, 4},
        {18, {}, {}, {}, 1, 3},
        // No one pays PAYE: without "Print Staff with No PAYE" no pay-master row is kept.
        {1, {}, {}, {}, 0, 5},
    };
    ctx().mixedcurrency = true;
    for (const FilterCase& fc : cases) {
        SCOPED_TRACE(QStringLiteral("report %1 %2 %3").arg(fc.reportno).arg(fc.nec, fc.fds).toStdString());
        commonrun().boxes.boxes.cmbnec = fc.nec;
        commonrun().chosennec = fc.chosen;
        commonrun().boxes.boxes.cmbfdsfilter = fc.fds;
        ctx().c3finalfds = fc.fds.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
        ctx().p7flag83 = QStringLiteral("A");
        ctx().fromperiod = 1;
        ctx().toperiod = 2;
        const QString p = pmasterFilterText(fc.reportno);
        const QString t = tranFilterText(fc.reportno, QString());
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            ctx().c2comp = comp;
            Table& pm = dm().qvpmastertbl.ensureOpen();
            pm.applyFilter(withCompany(p, QStringLiteral("p5")));
            int n = 0;
            for (pm.first(); !pm.eof(); pm.next()) {
                EXPECT_EQ(pm.field("p5comp").asString(), comp);
                ++n;
            }
            EXPECT_EQ(n, fc.pmaster) << p.toStdString();
            Table& tr = dm().qvtrantbl.ensureOpen();
            tr.applyFilter(withCompany(t, QStringLiteral("t1")));
            n = 0;
            for (tr.first(); !tr.eof(); tr.next()) {
                EXPECT_EQ(tr.field("t1comp").asString(), comp);
                ++n;
            }
            EXPECT_EQ(n, t.isEmpty() ? 7 : fc.tran) << t.toStdString();
        }
        ctx().c2comp = QStringLiteral("ABC");
    }
    // With it, every employee's row of the company, for the listing and the advice alike.
    commonrun().allflag = QStringLiteral("Y");
    for (int reportno : {1, 22}) {
        Table& pm = dm().qvpmastertbl.ensureOpen();
        pm.applyFilter(withCompany(pmasterFilterText(reportno), QStringLiteral("p5")));
        int n = 0;
        for (pm.first(); !pm.eof(); pm.next())
            ++n;
        EXPECT_EQ(n, 3) << reportno;
    }
    commonrun().allflag = QStringLiteral("N");
    // The final-FDS text of report 2 over one period closes its parenthesis and parses.
    ctx().c3finalfds = QStringLiteral("Y");
    ctx().fromperiod = ctx().toperiod = 2;
    const QString fds = tranFilterText(2, QString());
    EXPECT_EQ(fds.count(QLatin1Char('(')), fds.count(QLatin1Char(')')));
    Table& tr = dm().qvtrantbl.ensureOpen();
    EXPECT_NO_THROW(tr.applyFilter(withCompany(fds, QStringLiteral("t1"))));
}

// Report 45 narrows the pay masters to the employees who left before the viewed year (never the
// company-total row, never one who left in the year or is still there) and their history to the
// rows of that year; both filters the run leaves select this company's rows worked by hand only.
TEST_F(CommonRunTest, LeaversOfReport45AndTheirHistoryOfTheYear)
{
    // By hand: a company-total row among the pay masters marked as having left in 2023, and history
    // rows of the tax year whose actual year is the year before, which no run writes. The leavers and the history of the year
    // over run-made data: app_payruncommonrun2's PcrLeavers.LeaversOfReport45AndTheirHistoryOfTheYear.
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        exec(QStringLiteral("update qvpmaster set p5endyr = 2024 where p5comp = ? and p5number = ?"), {comp, E1});
        exec(QStringLiteral("update qvpmaster set p5endyr = 2025 where p5comp = ? and p5number = ?"), {comp, E2});
        exec(QStringLiteral("update qvpmaster set p5endyr = 0 where p5comp = ? and p5number = ?"), {comp, E3});
        // By hand: a company-total row among the pay masters marked as having left.
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5endyr) values (?, '999', '99999', 'Totals', 2023)"),
             {comp});
        exec(QStringLiteral("update qvtran set t1actyear = 2025 where t1comp = ? and t1year = 2025 and t1period = 1"), {comp});
        exec(QStringLiteral("update qvtran set t1actyear = 2024 where t1comp = ? and t1year = 2025 and t1period = 2"), {comp});
    }
    // XYZ's left in 2023 too: with the same numbers, more rows that are not this company's.
    exec(QStringLiteral("update qvpmaster set p5endyr = 2023 where p5comp = 'XYZ'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(run(45, QStringLiteral("P"))) << commonrun().message.toStdString();
    const QString pfilter = dm().qvpmasterptbl.filter(), tfilter = dm().qvtranptbl.filter();
    EXPECT_TRUE(dm().qvpmasterptbl.filtered());
    EXPECT_TRUE(dm().qvtranptbl.filtered());
    EXPECT_EQ(leaverFilterText(2025), QStringLiteral("(p5number <> '99999') and ((p5endyr <> 0) and (p5endyr < 2025))"));
    auto rowsOf = [](Table& t, const QString& filter, const char* comp, const char* number) {
        t.applyFilter(filter);
        QStringList rows;
        for (t.first(); !t.eof(); t.next())
            rows << t.field(QLatin1String(comp)).asString() + QLatin1Char('|') + t.field(QLatin1String(number)).asString().trimmed();
        return rows;
    };
    EXPECT_EQ(rowsOf(dm().qvpmastertbl.ensureOpen(), pfilter, "p5comp", "p5number"), QStringList{QStringLiteral("ABC|") + E1.trimmed()})
        << pfilter.toStdString();
    // Period 1 of every employee of the company: the rows of the actual year 2025.
    EXPECT_EQ(rowsOf(dm().qvtrantbl.ensureOpen(), tfilter, "t1comp", "t1number").size(), 3) << tfilter.toStdString();
    for (const QString& r : rowsOf(dm().qvtrantbl.ensureOpen(), tfilter, "t1comp", "t1number"))
        EXPECT_TRUE(r.startsWith(QLatin1String("ABC|"))) << r.toStdString();
}

// A number without its record routine or layout, e-mail and SMS are refused before anything runs;
// a run that selects nobody says so and outputs nothing.
TEST_F(CommonRunTest, RefusalsComeBeforeTheRun)
{
    struct Case {
        int reportno;
        const char* scope;
        const char* mode;
        bool refused;
    };
    const Case cases[] = {{2, "C", "P", false}, {2, "P", "P", false},  {18, "C", "F", false}, {38, "C", "P", false},
                          {13, "C", "P", false}, {13, "P", "P", false}, {8, "P", "P", true},   {22, "C", "P", false},
                          {2, "C", "M", false}, {2, "C", "S", true},  {154, "P", "P", false}, {2, "C", "E", false},
                          {48, "C", "E", false}, {13, "C", "E", false}, {13, "C", "F", false}, {56, "C", "P", false},
                          {56, "C", "E", false}, {60, "C", "F", false}, {60, "C", "S", false}, {60, "P", "F", false}, {60, "P", "S", true},
                          {58, "P", "P", false}, {58, "P", "E", false}, {58, "P", "S", true}};
    for (const Case& k : cases) {
        const QString text = notInThisVersion(k.reportno, QLatin1String(k.scope), QLatin1String(k.mode));
        EXPECT_EQ(text.isEmpty(), !k.refused) << k.reportno << k.scope << k.mode;
        if (k.refused) {
            EXPECT_EQ(text, QStringLiteral("Report %1 is not in this version").arg(k.reportno));
        }
    }
    // Report 52 runs as "Sum up Control Totals" and prints the year's control totals, in every output.
    const std::pair<const char*, const char*> control[] = {{"N", "P"}, {"Y", "P"}, {"N", "F"}, {"N", "E"}, {"Y", "E"}};
    for (const auto& [option, mode] : control) {
        request().menuoption = QLatin1String(option);
        EXPECT_TRUE(notInThisVersion(52, QStringLiteral("P"), QLatin1String(mode)).isEmpty()) << option << mode;
    }
    ctx().reportno = 8;
    ctx().callmode = QStringLiteral("P");
    EXPECT_FALSE(runCommonReport({}));
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("Report 8 is not in this version"));
    EXPECT_EQ(stored(E1).mark, QStringLiteral("Q"));
}

// The run's currency choice by the report's row: the reports that list either currency take
// "US$" and "Both" from the currency box, the others only "Both"; the unions of a two-union
// company their first, second or both; report 47 the transfer run's currency; report 55 the US$
// box for the services paying in either; report 93 of 2024 the US$ box.
TEST_F(CommonRunTest, CurrencyChoiceOfEachReport)
{
    struct Case {
        int reportno;
        const char* nostra;
        const char* usd;
        const char* paycurrency;
        const char* twounions;
        const char* service;
        int viewyear;
        const char* choice;
    };
    const Case cases[] = {
        {1, "US$", "No", "", "N", "", 2025, "Y"},     {1, "Both", "No", "", "N", "", 2025, "B"},   {23, "ZWG", "Yes", "", "N", "", 2025, "N"},
        {2, "US$", "Yes", "", "N", "", 2025, "N"},    {2, "Both", "No", "", "N", "", 2025, "B"},   {44, "US$", "No", "", "N", "", 2025, "Y"},
        {14, "1st", "No", "", "Y", "", 2025, "1"},    {14, "2nd", "No", "", "Y", "", 2025, "2"},   {14, "US$", "No", "", "Y", "", 2025, "B"},
        {14, "Both", "No", "", "N", "", 2025, "B"},   {14, "US$", "No", "", "N", "", 2025, "N"},   {47, "US$", "No", "Y", "N", "", 2025, "Y"},
        {47, "US$", "No", "", "N", "", 2025, "N"},    {55, "ZWG", "Yes", "", "N", "B", 2025, "Y"}, {55, "US$", "No", "", "N", "E", 2025, "Y"},
        {55, "US$", "No", "N", "N", "B", 2025, "N"},  {93, "Both", "Yes", "", "N", "", 2024, "Y"}, {93, "Both", "Yes", "", "N", "", 2025, "B"},
        {158, "US$", "Yes", "", "N", "", 2025, "N"},
    };
    for (const Case& k : cases) {
        CommonRunBoxes b;
        b.boxes.cmbnostra = QLatin1String(k.nostra);
        b.boxes.cmbusd = QLatin1String(k.usd);
        b.paycurrency = QLatin1String(k.paycurrency);
        ctx().q1flag75 = QLatin1String(k.twounions);
        ctx().viewyear = k.viewyear;
        request().serviceletter = QLatin1String(k.service);
        EXPECT_EQ(currencyChoiceOf(k.reportno, b), QLatin1String(k.choice)) << k.reportno << " " << k.nostra << " " << k.service;
    }
}

// The report list lines and the number taken back from them.
TEST(CommonRunList, NumberOfAListLine)
{
    const std::pair<const char*, int> cases[] = {{"5 Specific Current Allowance", 5},
                                                 {"154 Zimra PAYE Differences", 154},
                                                 {" 9 NEC Report", 9},
                                                 {"15", 15},
                                                 {"Zimra", 0},
                                                 {"", 0}};
    for (const auto& [line, n] : cases)
        EXPECT_EQ(reportNumberOfListLine(QLatin1String(line)), n) << line;
    EXPECT_EQ(reportListLine(154, QStringLiteral("Zimra PAYE Differences")), QStringLiteral("154 Zimra PAYE Differences"));
}

// The dispatch rows: each report and scope goes to its layout, and every built row has an opener.
// The rows come report by report, in the order of the reports' numbers.
TEST(CommonRunList, DispatchRows)
{
    const std::pair<int, const char*> built[] = {
        {1, ""},     {2, "C"},   {2, "P"},    {3, ""},     {4, "C"},   {4, "P"},   {5, "C"},    {5, ""},     {6, "C"},   {6, ""},
        {7, "P"},    {9, "C"},   {9, "P"},    {10, "C"},   {10, "P"},  {11, ""},   {12, ""},    {13, "else"}, {13, "P"}, {14, "else"},
        {14, "P"},   {16, "C"},  {17, "C"},   {18, "C"},   {18, "P"},  {19, "P"},  {20, "P"},   {22, ""},    {23, ""},   {25, ""},
        {26, "C"},   {26, "P"},  {27, ""},    {28, "P"},   {28, "C"},  {29, "else"}, {29, "P"}, {31, ""},    {32, "C"},  {32, "P"},
        {33, "C"},   {33, "P"},  {35, "C"},   {36, "C"},   {38, "C"},  {39, "C"},  {40, "C"},   {41, "P"},   {42, "P"},  {43, "C"},
        {44, "P"},   {45, "P"},  {45, "C"},   {46, ""},    {47, "C"},  {48, "C"},  {49, "C"},   {50, "C"},   {51, "P"},  {52, ""},
        {53, ""},    {54, ""},   {56, "C"},   {57, ""},    {58, "P"},  {59, "P"},  {60, "C"},   {60, "P"},   {62, ""},   {63, "C"},
        {64, "C"},   {64, "P"},  {65, "C"},   {66, "C"},   {67, ""},   {69, ""},   {93, "P"},   {96, "P"},   {154, ""},  {156, ""},
        {157, ""},   {158, ""}};
    ASSERT_EQ(dispatchRows().size(), std::size(built));
    for (size_t i = 0; i < std::size(built); ++i) {
        EXPECT_EQ(dispatchRows()[i].reportno, built[i].first);
        EXPECT_EQ(dispatchRows()[i].scope, QLatin1String(built[i].second));
        EXPECT_TRUE(bool(dispatchRows()[i].open));
    }
    EXPECT_EQ(dispatchRows()[1].layout, QStringLiteral("Combined Payroll Summary"));
    EXPECT_EQ(dispatchRows()[0].layout, kCurrentPayeTitle);
}

// A report is built in a scope when its row has a layout for it: the printed run refuses every
// other report number and scope before anything runs, and a report's row without a layout (its
// rules serve the spreadsheet or another report) is refused too.
TEST(CommonRunList, BuiltIsALayoutOfTheReportsRow)
{
    std::vector<int> numbers;
    for (const CommonReport& rep : commonReports())
        numbers.push_back(rep.reportno);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()) << "one row per report number";
    for (int r = 1; r <= 160; ++r) {
        if (r == 26 || r == 29)   // these go by their layout choice (earncostlayouts.h)
            continue;
        const CommonReport* rep = commonReport(r);
        for (const char* scope : {"C", "P"}) {
            bool layout = false;
            if (rep)
                for (const ScopeLayout& l : rep->layouts)
                    layout = layout || l.scope.isEmpty() || l.scope == QLatin1String(scope)
                             || (l.scope == QLatin1String("else") && QLatin1String(scope) != QLatin1String("P"));
            EXPECT_EQ(notInThisVersion(r, QLatin1String(scope), QStringLiteral("P")).isEmpty(), layout) << r << scope;
        }
    }
    // Rows with rules and no printed layout of their own.
    for (int r : {8, 15, 21, 34, 37, 68}) {
        ASSERT_NE(commonReport(r), nullptr) << r;
        EXPECT_TRUE(commonReport(r)->layouts.empty()) << r;
        EXPECT_EQ(notInThisVersion(r, QStringLiteral("P"), QStringLiteral("P")), notInThisVersionText(r));
    }
    // The current period's report 28 runs and prints nothing; report 7 is of past periods only.
    EXPECT_TRUE(notInThisVersion(28, QStringLiteral("C"), QStringLiteral("P")).isEmpty());
    EXPECT_EQ(notInThisVersion(7, QStringLiteral("C"), QStringLiteral("P")), notInThisVersionText(7));
    EXPECT_EQ(commonReport(155), nullptr);
}

// The current-code check by the report's row: the codes of each report (the first the run's code)
// and whether the period's control totals must have one; the medical aid of reports 32 and 43 by
// the run's currency. A report without codes has no check.
TEST(CommonRunList, CurrentCodesOfEachReport)
{
    struct Case {
        int reportno;
        const char* choice;
        std::vector<int> codes;
        const char* name;   // the first code's
        bool needed;
    };
    const Case cases[] = {
        {4, "N", {90}, "Pension", true},           {9, "N", {92, 82}, "NEC", true},           {10, "N", {88}, "Pension", true},
        {14, "B", {94, 115, 125}, "Union", true},  {16, "N", {92, 82}, "NEC", true},          {17, "Y", {93}, "Medical Aid", true},
        {32, "N", {93}, "Medical Aid", true},      {32, "Y", {83}, "US$ Medical Aid", true},  {33, "Y", {93}, "Medical Aid", true},
        {40, "N", {93}, "Medical Aid", true},      {43, "Y", {83}, "US$ Medical Aid", true},  {43, "B", {93}, "Medical Aid", true},
        {65, "N", {65}, "US$ Medical Aid", false}, {68, "N", {93}, "Medical Aid", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(k.reportno).arg(QLatin1String(k.choice)).toStdString());
        request().currencychoice = QLatin1String(k.choice);
        const CommonReport* rep = commonReport(k.reportno);
        ASSERT_NE(rep, nullptr);
        ASSERT_TRUE(bool(rep->codes));
        const std::vector<std::pair<int, QString>> codes = rep->codes();
        std::vector<int> numbers;
        for (const auto& [code, name] : codes)
            numbers.push_back(code);
        EXPECT_EQ(numbers, k.codes);
        EXPECT_EQ(codes.front().second, QLatin1String(k.name));
        EXPECT_EQ(rep->codesneeded, k.needed);
    }
    request().currencychoice.clear();
    for (int r : {1, 2, 3, 22, 23, 29, 47, 64})
        EXPECT_FALSE(bool(commonReport(r)->codes)) << r;
}

// The option boxes of a report: shown or not, caption and default, character for character.
TEST(CommonRunList, OptionRules)
{
    struct Case {
        int reportno;
        const char* scope;
        const char* mode;     // company currency mode
        const char* box;
        bool shown;
        const char* caption;
        const char* def;
    };
    const Case cases[] = {
        {2, "C", "N", "cmball", true, "Filter for PAYE", "No"},
        {1, "C", "N", "cmball", true, "Print Staff with No PAYE", "Yes"},
        {1, "C", "A", "cmball", true, "Print Staff with No PAYE", "No"},
        {29, "C", "N", "cmball", true, "Print Overtime", "No"},
        {63, "C", "N", "cmball", true, "Exclude Staff paying Pension", "Yes"},
        {4, "P", "N", "cmbsalary", true, "Print Salary", "Yes"},
        {9, "P", "N", "cmbsalary", true, "Print Salary", "No"},
        {2, "C", "A", "cmbsalary", true, "Print Cents", "No"},
        {11, "C", "N", "cmbsalary", true, "Print Qty when Rate", "No"},
        {19, "P", "N", "cmbsalary", true, "Just Print Gross Diffs", "Yes"},
        {13, "P", "N", "cmbsalary", true, "Print First Name", "Yes"},
        {13, "C", "N", "cmbsalary", false, "", "No"},
        {48, "C", "N", "cmbusd", true, "Include Cash Staff", "Yes"},
        {29, "C", "N", "cmbusd", true, "Convert Amts to US$", "Yes"},
        {29, "C", "A", "cmbusd", false, "", "No"},
        {9, "P", "N", "cmbnec", true, "Specific NEC", "No"},
        {17, "C", "N", "cmbnec", true, "Specific Medical Aid", "No"},
        {1, "C", "N", "cmbnec", true, "Print Over 55s only?", "No"},
        {2, "C", "N", "cmbpmethod", true, "Payment Method", "All"},
        {4, "C", "N", "cmbpmethod", false, "Payment Method", "All"},
        {2, "C", "N", "cmbnewpage", true, "PayPoint Page Change", "No"},
        {38, "C", "N", "cmbnewpage", true, "Cost Centre Page Change", "No"},
        {36, "C", "N", "cmbnewpage", true, "Change Page for Grade", "No"},
        {22, "C", "N", "cmbnewpage", false, "PayPoint Page Change", "No"},
        {4, "P", "N", "cmbrange", true, "Pay Period Range", "No"},
        {4, "C", "N", "cmbrange", false, "Pay Period Range", "No"},
        {154, "C", "N", "cmbrange", true, "Pay Period Range", "No"},
        {44, "P", "N", "cmbwhat", true, "Field to Print", "PAYE"},
        // The pay-point totals box is never shown; its caption and text go by the report.
        {4, "C", "E", "cmbppt", false, "Output Pay Point Totals", "Yes"},
        {65, "C", "E", "cmbppt", false, "Output Pay Point Totals", "Yes"},
        {17, "C", "E", "cmbppt", false, "Output Pay Point Totals", "No"},
        {32, "C", "E", "cmbppt", false, "Output Pay Point Totals", "No"},
        {11, "C", "E", "cmbppt", false, "Output Pay Point Totals", "No"},
        {1, "C", "E", "cmbppt", false, "Output Pay Point Totals", "Yes"},
        {1, "C", "N", "cmbppt", false, "Excel Format for Re-Import", "No"},
        {5, "C", "N", "cmbppt", false, "Excel Format for Re-Import", "No"},
        {6, "P", "N", "cmbppt", false, "Print Each Pay Point", "No"},
        {34, "C", "N", "cmbppt", false, "Excel Format for Re-Import", "Yes"},
        {63, "C", "N", "cmbppt", false, "Excel Format for Re-Import", "No"},
        {22, "P", "N", "cmbppt", false, "Print Each Pay Point", "No"},
        {26, "P", "N", "cmbppt", false, "Use Pay Point in Given Pay Period ", "No"},
        {35, "C", "N", "cmbppt", false, "Export Cost Centre Totals for Excel", "No"},
        {38, "C", "N", "cmbppt", false, "Export Cost Centre Totals for Excel", "Yes"},
    };
    for (const Case& k : cases) {
        OptionFacts f;
        f.reportno = k.reportno;
        f.callmode = QLatin1String(k.scope);
        f.p7flag122 = QLatin1String(k.mode);
        f.periodmode = QLatin1String(k.mode);
        f.viewyear = 2025;
        const OptionRule r = optionRule(f, QLatin1String(k.box));
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(k.reportno).arg(QLatin1String(k.scope), QLatin1String(k.box)).toStdString());
        EXPECT_EQ(r.box, QLatin1String(k.box));
        EXPECT_EQ(r.shown, k.shown);
        EXPECT_EQ(r.caption, QLatin1String(k.caption));
        EXPECT_EQ(r.defaulttext, QLatin1String(k.def));
    }
    // Reports 37 and 41 keep the pay-point totals box as it was: no rule sets it.
    for (const int r : {37, 41}) {
        OptionFacts g;
        g.reportno = r;
        g.callmode = QStringLiteral("C");
        EXPECT_TRUE(optionRule(g, QStringLiteral("cmbppt")).box.isEmpty()) << r;
    }
    // The currency box offers "Both" only where two currencies are in use.
    OptionFacts f;
    f.reportno = 1;
    f.callmode = QStringLiteral("C");
    f.p7flag122 = QStringLiteral("E");
    f.periodmode = QStringLiteral("E");
    f.twocurrencies = true;
    EXPECT_EQ(optionRule(f, QStringLiteral("cmbnostra")).items, (QStringList{QStringLiteral("ZWG"), QStringLiteral("US$"), QStringLiteral("Both")}));
    EXPECT_EQ(optionRule(f, QStringLiteral("cmbnostra")).defaulttext, QStringLiteral("Both"));
    f.twocurrencies = false;
    EXPECT_EQ(optionRule(f, QStringLiteral("cmbnostra")).items, (QStringList{QStringLiteral("ZWG"), QStringLiteral("US$")}));

    // The transfer files' boxes follow the service.
    struct ServiceCase {
        int reportno;
        const char* service;
        const char* mode;
        const char* box;
        bool shown;
        const char* caption;
        const char* def;
    };
    const ServiceCase services[] = {
        {55, "B", "E", "cmbbank", true, "Company Bank", "First Bank"},
        {55, "B", "E", "cmballperiods", true, "Prefix Account with Quote", "Yes"},
        {55, "E", "E", "cmballperiods", true, "Prefix Account with Quote", "No"},
        {55, "N", "E", "cmbbank", false, "Company Bank", "First Bank"},
        {55, "C", "E", "cmballperiods", false, "Prefix Account with Quote", "No"},
        {55, "R", "E", "cmbbank", false, "Company Bank", "First Bank"},
        {47, "S", "E", "cmbbank", true, "Company Bank", "First Bank"},
        {2, "B", "E", "cmbbank", false, "Company Bank", "First Bank"},
        {55, "N", "E", "cmbnotification", true, "Notification Method", "SMS"},
        {55, "B", "E", "cmbnotification", false, "Notification Method", "SMS"},
        {55, "B", "E", "cmbusd", true, "Export US$ Amounts", "No"},
        {55, "R", "C", "cmbusd", true, "Export US$ Amounts", "No"},
        {55, "B", "N", "cmbusd", false, "Export US$ Amounts", "No"},
        {55, "B", "A", "cmbusd", false, "Export US$ Amounts", "Yes"},
        {55, "Y", "E", "cmbusd", false, "Export US$ Amounts", "Yes"},
        {55, "T", "N", "cmbusd", true, "Output Amts in Cents", "No"},
        {55, "T", "E", "cmbusd", true, "Output Amts in Cents", "No"},
        {55, "T", "A", "cmbusd", true, "Output Amts in Cents", "Yes"},
        {55, "R", "E", "cmbnec", false, "Specific Bank and Branch", "No"},
        {55, "Z", "E", "cmbnec", true, "Specific Bank and Branch", "No"},
    };
    for (const ServiceCase& k : services) {
        OptionFacts g;
        g.reportno = k.reportno;
        g.callmode = QStringLiteral("C");
        g.p7flag122 = QLatin1String(k.mode);
        g.periodmode = QLatin1String(k.mode);
        g.serviceletter = QLatin1String(k.service);
        g.notifymethod = QStringLiteral("S");
        const OptionRule r = optionRule(g, QLatin1String(k.box));
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(k.reportno).arg(QLatin1String(k.service), QLatin1String(k.box)).toStdString());
        EXPECT_EQ(r.shown, k.shown);
        EXPECT_EQ(r.caption, QLatin1String(k.caption));
        EXPECT_EQ(r.defaulttext, QLatin1String(k.def));
    }
}

// The period accumulation's edge cases, one table: each case sets the amounts of one read (and
// the few context values it names), accumulates once or twice, and gives the report row, the
// selection and the reason worked by hand.
TEST_F(CommonRunTest, PeriodAccumulationEdgeCases)
{
    // The read's amounts are set straight into the reader, no stored row: the edges (a US$ PAYE
    // alone, a council's own salary rule, medical aid in the two currencies, a grey-market rate of
    // 3) are the accumulation's own, whatever the pay run would store.
    struct Amount {
        Amt amt;
        double value;
    };
    struct Case {
        const char* what;
        int reportno;
        std::vector<Amount> amounts;
        std::function<void()> setup;
        int reads;                                 // the same read accumulated this many times
        std::vector<std::pair<int, double>> row;   // rowamt index and value
        bool selected;
        const char* reason = "";
    };
    Context& c = ctx();
    const Case cases[] = {
        {"PAYE without the all box leaves out an employee with no PAYE", 1, {{Amt::gross, 500}}, [] { commonrun().allflag = QStringLiteral("N"); }, 1,
         {{1, 0}}, false},
        {"PAYE with US$ PAYE only", 1, {{Amt::gross, 500}, {Amt::nstpaye, 5}}, [] { commonrun().allflag = QStringLiteral("N"); }, 1,
         {{1, 500}, {4, 5}}, true},
        {"NEC of a council 'agr' takes the net salary", 9, {{Amt::salary, 100}, {Amt::netsal, 90}, {Amt::nece, 1}},
         [] { ctx().c2nec = QStringLiteral("agr"); }, 2, {{1, 180}, {3, 2}}, true},
        {"NEC of another council takes the salary", 9, {{Amt::salary, 100}, {Amt::netsal, 90}, {Amt::necc, 1}}, {}, 1, {{1, 100}, {4, 1}}, true},
        {"NEC paid in US$ with the all box: at the cross rate", 9, {{Amt::salary, 100}, {Amt::nece, 2}, {Amt::necc, 3}},
         [] {
             ctx().p7flag122 = QStringLiteral("A");
             commonrun().allflag = QStringLiteral("Y");
         },
         1, {{1, 2500}, {3, 50}, {4, 75}}, true},
        {"second pension alone selects for report 10", 10, {{Amt::salary, 100}, {Amt::pension2e, 3}}, {}, 1, {{3, 3}, {10, 100}}, true},
        {"second pension alone does not select for report 4", 4, {{Amt::salary, 100}, {Amt::pension2e, 3}}, {}, 1, {{3, 0}, {10, 0}}, false},
        {"medical aid in both currencies adds nothing", 17, {{Amt::medaide, 5}, {Amt::medaidtot, 5}},
         [] { request().currencychoice = QStringLiteral("B"); }, 1, {{1, 0}}, false},
        {"medical aid in US$", 17, {{Amt::nstmedaide, 5}, {Amt::umedaiddep, 2}, {Amt::nstmedaidc, 4}},
         [] { request().currencychoice = QStringLiteral("Y"); }, 1, {{1, 5}, {3, 2}, {4, 4}, {5, 7}, {6, 4}}, true},
        {"costs over a range show the last period read only", 29, {{Amt::gross, 300}, {Amt::nstgr, 20}},
         [] {
             ctx().q1greyrate = 3;
             commonrun().boxes.boxes.cmbusd = QStringLiteral("Yes");
         },
         2, {{3, 120}, {7, 1.2}, {8, 0.6}, {6, 121.8}}, true},
        {"costs in US$: the leave allowance at the cross rate", 29, {{Amt::lallowval, 50}, {Amt::lallowusdval, 2}},
         [] { commonrun().boxes.boxes.cmbusd = QStringLiteral("Yes"); }, 1, {{18, 4}, {6, 4}}, true},
        {"costs in the company's currency: the US$ parts at the cross rate", 29,
         {{Amt::gross, 300}, {Amt::nstgr, 20}, {Amt::netsal, 200}, {Amt::nstsal, 10}, {Amt::lallowval, 50}, {Amt::lallowusdval, 2}},
         [] {
             ctx().q1greyrate = 1;
             commonrun().compwcifrate = 2;
         },
         1, {{3, 800}, {7, 8}, {8, 4}, {9, 9}, {18, 100}, {6, 921}}, true},
        {"basic salary of 0 is not listed", 7, {{Amt::netsal, 10}}, {}, 1, {{1, 0}}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.reportno = k.reportno;
        c.callmode = QStringLiteral("P");
        c.viewperiod = 1;
        c.periodcurrency[1] = QStringLiteral("N");
        c.p7flag122 = QStringLiteral("N");
        c.p7flag41 = QStringLiteral("N");
        c.c2nec = QStringLiteral("NEA");
        c.c3crossrate = 25;
        c.q1greyrate = 30;
        c.p7sector.clear();
        commonrun() = CommonRun{};
        commonrun().allflag = QStringLiteral("N");
        request().currencychoice = QStringLiteral("N");
        if (k.setup)
            k.setup();
        c.willprint = QStringLiteral("R");
        clearaccumulators();
        for (int i = 0; i < k.reads; ++i) {
            commonrun().amt.fill(0);
            for (const Amount& a : k.amounts)
                commonrun().amt[size_t(a.amt)] = a.value;
            periodaccum();
        }
        for (const auto& [index, value] : k.row)
            EXPECT_EQ(std::llround(double(commonrun().rowamt[size_t(index)]) * 100), std::llround(value * 100)) << "rowamt" << index;
        EXPECT_EQ(c.willprint == QLatin1String("Y"), k.selected);
    }
}

// Report 48's reasons at the edges: a net just under the minimum bank amount, exactly at it, no
// account number, and cash staff only with "Include Cash Staff".
TEST_F(CommonRunTest, NonTransferableReasonsAtTheEdges)
{
    // The nets a cent under and at the minimum bank amount are set straight into the context: the
    // run-made reasons are app_payruncommonrun's NonTransferableNetPayGivesTheReason.
    struct Case {
        const char* pmethod;
        double net;
        const char* acnt;
        const char* includeCash;
        const char* reason;   // empty: not listed
    };
    const Case cases[] = {{"T", 49.99, "1", "No", "Net < Minimum"}, {"T", 50, "1", "No", ""}, {"T", 50, "", "No", "No Account Number"},
                          {"T", 0, "", "No", ""},                   {"C", 10, "", "No", ""}, {"C", 10, "", "Yes", "Cash"},
                          {"Q", 10, "", "Yes", "Cash"}};
    Context& c = ctx();
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 '%3' %4").arg(QLatin1String(k.pmethod)).arg(k.net).arg(QLatin1String(k.acnt), QLatin1String(k.includeCash)).toStdString());
        c.reportno = 48;
        c.p7flag83 = QStringLiteral("A");
        c.p7minbank = 50;
        c.netpaykind = QStringLiteral("T");
        c.m1pmethod = QLatin1String(k.pmethod);
        c.m1net = k.net;
        c.m1acnt = QLatin1String(k.acnt);
        c.m1whyleft.clear();
        commonrun() = CommonRun{};
        commonrun().boxes.boxes.cmbusd = QLatin1String(k.includeCash);
        c.willprint = QStringLiteral("R");
        clearaccumulators();
        periodaccum();
        EXPECT_EQ(c.willprint == QLatin1String("Y"), *k.reason != 0);
        EXPECT_EQ(c.m1whyleft, QLatin1String(k.reason));
    }
}

namespace {

// The payee name of a transfer line: the characters kept, the cut to 30, the split at the first
// blank and the cut of each part to 20.
TEST(CombinedAccounts, PayeeNamesCleanedSplitAndCut)
{
    EXPECT_EQ(qv::cleanPayeeName(QStringLiteral("Mary-Jane"), QStringLiteral("O'Brien")), QStringLiteral("Mary-Jane O'Brien"));
    EXPECT_EQ(qv::cleanPayeeName(QStringLiteral("Ann (Jo)"), QStringLiteral("Moyo")), QStringLiteral("Ann Jo Moyo"));
    EXPECT_EQ(qv::cleanPayeeName(QString(25, QLatin1Char('A')), QString(15, QLatin1Char('B'))),
              QString(25, QLatin1Char('A')) + QLatin1Char(' ') + QString(4, QLatin1Char('B')));
    struct Case {
        const char* name;
        const char* first;
        const char* surname;
    };
    const Case cases[] = {{"Tendai Moyo", "Tendai ", "Moyo"}, {"Single", "Single", "Single"},
                          {"Anna Maria Dube", "Anna ", "Maria Dube"},
                          {"Abcdefghijklmnopqrstuvwxyz Zyxwvutsrqponmlkjihgfedcba", "Abcdefghijklmnopqrst", "Zyxwvutsrqponmlkjihg"}};
    for (const Case& k : cases) {
        QString first, surname;
        qv::splitPayeeName(QLatin1String(k.name), first, surname);
        EXPECT_EQ(first, QLatin1String(k.first)) << k.name;
        EXPECT_EQ(surname, QLatin1String(k.surname)) << k.name;
    }
}

// The record of report 47: who is paid, which amount (the minimum, the bank amount under payee
// postings, the US$ net of a US$ run), and an employee paid through another takes that one's
// account, identity number and name.
TEST_F(CommonRunTest, TransferRecordPaysTheRightAmountAccountAndName)
{
    // The nets and bank amounts at the edges (9.99 under a minimum of 10, a bank amount of 9.50) are
    // written on the master by hand: the run-made transfer run is app_payruncommonrun's
    // TransferRunOfReport47KeepsEachServicesOwnField.
    Context& c = ctx();
    c.p7flag83 = QStringLiteral("A");
    c.p7flag100 = QStringLiteral("N");
    c.p7flag112 = QStringLiteral("N");
    c.p7flag122 = QStringLiteral("N");
    c.p7minbank = 10;
    request().serviceletter = QStringLiteral("S");
    request().currencychoice = QStringLiteral("N");
    exec(QStringLiteral("update qvmaster set m1idno = '63-222222B07', m1name = 'Dube', m1acnt = '456' where m1comp = 'ABC' and m1number = ?"), {E2});
    struct Case {
        double net, bankamt;
        const char* payees;
        const char* pmethod;
        const char* willprint;
        double amount;
    };
    const Case cases[] = {{9.99, 0, "N", "B", "N", 0},   {10.00, 0, "N", "B", "Y", 10.00}, {500, 0, "Y", "B", "N", 0},
                          {500, 9.5, "Y", "B", "N", 0},  {500, 20, "Y", "B", "Y", 20},     {500, 0, "N", "C", "N", 0},
                          {500, 0, "N", "Q", "N", 0}};
    for (const Case& k : cases) {
        exec(QStringLiteral("update qvmaster set m1net = ?, m1bankamt = ?, m1acnt = '123', m1masterman = '' where m1comp = 'ABC' and m1number = ?"),
             {k.net, k.bankamt, E1});
        c.p7flag99 = QLatin1String(k.payees);
        c.m1number = E1;
        c.m1pmethod = QLatin1String(k.pmethod);
        transferrecord();
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(k.net).arg(k.bankamt).arg(QLatin1String(k.payees), QLatin1String(k.pmethod)).toStdString());
        EXPECT_EQ(c.willprint, QLatin1String(k.willprint));
        EXPECT_DOUBLE_EQ(double(commonrun().rowamt[3]), k.amount);
    }
    // A US$ run of a company paying both currencies pays the US$ net.
    c.p7flag99 = QStringLiteral("N");
    c.p7flag122 = QStringLiteral("E");
    request().currencychoice = QStringLiteral("Y");
    exec(QStringLiteral("update qvmaster set m1net = 900, m1nstnet = 35.5 where m1comp = 'ABC' and m1number = ?"), {E1});
    c.m1pmethod = QStringLiteral("B");
    transferrecord();
    EXPECT_EQ(c.willprint, QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(double(commonrun().rowamt[3]), 35.5);
    EXPECT_TRUE(transferRecordRefusal().isEmpty());
    c.p7flag99 = QStringLiteral("Y");
    EXPECT_FALSE(transferRecordRefusal().isEmpty());
    // Paid through another employee: his account, identity number and name.
    c.p7flag122 = QStringLiteral("N");
    request().currencychoice = QStringLiteral("N");
    exec(QStringLiteral("update qvmaster set m1masterman = ?, m1bankamt = 75 where m1comp = 'ABC' and m1number = ?"), {E2, E1});
    c.m1pmethod = QStringLiteral("B");
    transferrecord();
    EXPECT_EQ(c.willprint, QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(double(commonrun().rowamt[3]), 75);
    EXPECT_EQ(c.reptext1, QStringLiteral("63-222222B07"));
    EXPECT_EQ(c.reptext2, QStringLiteral("456"));
    EXPECT_EQ(c.reptext3, QStringLiteral("Dube"));
    EXPECT_EQ(c.reptext4, QStringLiteral("Dube"));
}

// The bank and branch of a Stanbic line: the branch sort code, the line's amount kept as its
// second pay amount, and the branch number as a number (0 for a text that is no number, or for a
// branch not on file, whose sort code is empty).
TEST_F(CommonRunTest, StanbicLineReadsTheEmployeesBankAndBranch)
{
    Context& c = ctx();
    // By hand: a bank's branch table with a branch number that is no number, one that is empty and
    // another company's branch, no pay figures.
    exec(QStringLiteral("insert into qvbnk (b3comp, b3bank, b3name) values ('ABC', 3, 'Stanbic')"));
    exec(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1sortcode, b1branchno) values ('ABC', 3, 10, '03101', ' 12 ')"));
    exec(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1sortcode, b1branchno) values ('ABC', 3, 11, '03111', '1X')"));
    exec(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1sortcode, b1branchno) values ('ABC', 3, 12, '03121', '')"));
    exec(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1sortcode, b1branchno) values ('XYZ', 3, 13, '99999', '7')"));
    struct Case {
        int branch;
        const char* sortcode;
        int number;
    };
    const Case cases[] = {{10, "03101", 12}, {11, "03111", 0}, {12, "03121", 0}, {13, "", 0}, {10, "03101", 12}, {99, "", 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.branch);
        c.m1bank = 3;
        c.m1branch = k.branch;
        transferline().branchnumber = 55;
        commonrun().rowamt[3] = 123.45L;
        commonrun().rowamt[4] = 0;
        readempbank();
        EXPECT_EQ(c.branchsortcode.trimmed(), QLatin1String(k.sortcode));
        EXPECT_EQ(transferline().branchnumber, k.number);
        EXPECT_EQ(double(commonrun().rowamt[4]), double(123.45L));
    }
}

} // namespace

namespace {

} // namespace

// The spreadsheet dispatch's rows: what it runs, what it ends silently, what is not built yet and
// what it does not serve (answered with its own message, character for character).
TEST(CommonRunList, ExcelDispatchRows)
{
    enum Kind { Runs, Silent, Later, NotServed };
    struct Case {
        int reportno;
        const char* scope;
        const char* ppt;
        Kind kind;
        const char* layout;
    };
    const Case cases[] = {
        {2, "C", "N", Runs, "Combined Payroll Summary"}, {2, "P", "N", Runs, "Payroll Summary by Period"},
        {7, "C", "N", NotServed, ""},                    {7, "P", "N", Runs, "YTD Basic Salary"},
        {9, "X", "N", Runs, "YTD NEC Report"},          {13, "C", "N", Runs, "Excel Payroll Summary"},
        {13, "P", "N", Runs, "YTD NEC Construction Report"}, {16, "P", "N", NotServed, ""},
        {18, "P", "N", NotServed, ""},                   {18, "C", "N", Runs, "Personnel Summary"},
        {22, "C", "N", NotServed, ""},                   {23, "P", "N", NotServed, ""},
        {28, "C", "N", Silent, ""},                      {28, "P", "N", Runs, "YTD Earnings with Bonus"},
        {5, "C", "Y", Silent, ""},                       {5, "C", "N", Runs, "Specific Current Allowance"},
        {6, "P", "Y", Silent, ""},                       {45, "P", "N", NotServed, ""},
        {47, "P", "N", NotServed, ""},                   {55, "C", "N", Silent, ""},
        {49, "C", "N", Runs, "Account File"},            {49, "P", "N", Later, ""},
        {67, "C", "N", Runs, "Summarised Earnings for NSSA"},
        {67, "P", "N", Runs, "Summarised Earnings for NSSA"}, {15, "C", "N", NotServed, ""},
        {52, "P", "N", Runs, "YTD Control Totals"},
        {58, "P", "N", Runs, "Specific Allowance for last 3 Periods"}, {58, "C", "N", NotServed, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(k.reportno).arg(QLatin1String(k.scope), QLatin1String(k.ppt)).toStdString());
        const ExcelDispatchRow* row = excelDispatchRow(k.reportno, QLatin1String(k.scope), QLatin1String(k.ppt));
        ASSERT_EQ(row == nullptr, k.kind == NotServed);
        const QString box = QLatin1String(k.ppt) == QLatin1String("Y") ? QStringLiteral("Yes") : QStringLiteral("No");
        const QString refusal = notInThisVersion(k.reportno, QLatin1String(k.scope), QStringLiteral("E"), box);
        EXPECT_EQ(refusal.isEmpty(), k.kind != Later);
        if (!row)
            continue;
        EXPECT_EQ(row->layout, QLatin1String(k.layout));
        EXPECT_EQ(bool(row->open), k.kind == Runs);
        EXPECT_EQ(row->built, k.kind != Later);
    }
    EXPECT_EQ(notAvailableInExcelText(7), QStringLiteral("We are sorry but this option 7 is not available in Excel "));
}

namespace {

// Report 44 over past periods: each employee's net pay of periods 1 and 2 in the month columns of
// their pay days, the current net pay and its difference from period 2; "Filter Changes" with 20%
// keeps only the employee whose pay moved by more; the spreadsheet prints the stored columns.
TEST_F(CommonRunTest, MonthByMonthComparisonOfNetPay)
{
    // Periods paid in both currencies (the fixture's): the ZWG net pay of each period.
    Context& c = ctx();
    c.p7flag87 = QStringLiteral("Y");
    for (int p = 1; p <= 3; ++p)
        c.periodpayday[size_t(p)] = QStringLiteral("25/%1/2025").arg(p, 2, 10, QLatin1Char('0'));
    exec(QStringLiteral("update qvpmaster set p5endyr = 0, p5enddm = 0, p5absent = 'N'"));
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        const double k = comp == QLatin1String("ABC") ? 1 : 10;
        for (const auto& [number, p1, p2, now] : std::vector<std::tuple<QString, double, double, double>>{{E1, 100, 120, 150}, {E2, 500, 500, 500}}) {
            exec(QStringLiteral("update qvtran set t1rtnet = ? where t1comp = ? and t1number = ? and t1year = 2025 and t1period = 1"), {p1 * k, comp, number});
            exec(QStringLiteral("update qvtran set t1rtnet = ? where t1comp = ? and t1number = ? and t1year = 2025 and t1period = 2"), {p2 * k, comp, number});
            exec(QStringLiteral("update qvmtd set m3net = ? where m3comp = ? and m3number = ?"), {now * k, comp, number});
        }
    }
    dm().ibquorin.commit();
    auto col = [&](const QString& number, const char* column) {
        return dm().ibquorin.scalar(QStringLiteral("select ") + QLatin1String(column) + QStringLiteral(" from qvpmaster where p5comp = 'ABC' and p5number = ?"),
                                    {number}).toDouble();
    };
    CommonRunBoxes b;
    b.boxes.cmbwhat = QStringLiteral("Net Pay");
    b.boxes.cmbnostra = QStringLiteral("ZWG");
    b.boxes.cmbfilter = QStringLiteral("No");
    b.boxes.cmbjustincr = QStringLiteral("No");
    b.boxes.edtpcent = 20;
    ASSERT_TRUE(run(44, QStringLiteral("P"), b)) << commonrun().message.toStdString();
    EXPECT_EQ(stored(E1).mark, QStringLiteral("Y"));
    EXPECT_EQ(stored(E2).mark, QStringLiteral("Y"));
    EXPECT_EQ(stored(E3).mark, QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(col(E1, "p6total1"), 100);   // January
    EXPECT_DOUBLE_EQ(col(E1, "p6total2"), 120);   // February
    EXPECT_DOUBLE_EQ(col(E1, "p6btotal1"), 0);    // March is the current period, not history
    EXPECT_DOUBLE_EQ(col(E1, "p5amt9"), 150);     // current
    EXPECT_DOUBLE_EQ(col(E1, "p5amt10"), 30);     // difference
    EXPECT_DOUBLE_EQ(col(E2, "p5amt10"), 0);
    // Only a move of more than 20%: employee 1 rose by 25%, employee 2 not at all.
    b.boxes.cmbfilter = QStringLiteral("Yes");
    ASSERT_TRUE(run(44, QStringLiteral("P"), b));
    EXPECT_EQ(stored(E1).mark, QStringLiteral("Y"));
    EXPECT_EQ(stored(E2).mark, QStringLiteral("N"));
    b.boxes.edtpcent = 25;   // exactly 25% is not above 25
    ASSERT_TRUE(run(44, QStringLiteral("P"), b));
    EXPECT_EQ(stored(E1).mark, QStringLiteral("N"));
    EXPECT_EQ(stored(E1, QStringLiteral("XYZ")).mark, QStringLiteral("Q"));

    // The spreadsheet of the unfiltered run.
    b.boxes.cmbfilter = QStringLiteral("No");
    QTemporaryDir dir;
    vars().outfilepath = dir.filePath(QStringLiteral("ABC Compare.csv"));
    c.printmode = QStringLiteral("E");
    c.reportno = 44;
    c.callmode = QStringLiteral("P");
    ASSERT_TRUE(runCommonReport(b)) << dialogs->texts().join('|').toStdString();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray sheet = f.readAll();
    EXPECT_TRUE(sheet.contains("\"Month by Month Comparison\",\"ZWG Net Pay\"")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("\"001\",\"Point 001\",\"1\",\"Moyo\",\"\",\"100.00\",\"120.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\","
                               "\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"150.00\",\"30.00\""))
        << sheet.toStdString();
    EXPECT_FALSE(sheet.contains("\"3\",\"Moyo\"")) << sheet.toStdString();
}

} // namespace
