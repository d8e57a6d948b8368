// The Common Reports run over what the pay run stored: a company made by the take-on run paying in
// both currencies (or in the local one, with or without the net-salary switch, deducting union
// dues or NEC levies), its employees made through their own routine (one with a pension typed on
// his money record in both currencies, funeral insurance worked automatically, a day's short time
// and a raise in the third period; one with neither; one at a second pay point with a local
// pension, a second fund and funeral insurance; a deduction line of two of them), two periods paid
// by pay generation and closed by the pay update and a third generated. The pay-master rows each report
// leaves are the sums of the stored history (by period) or of the month-to-date rows (current),
// the employees counted are those the rows select, the filter texts select the rows the runs
// wrote, a refused or failed run keeps nothing, and a second company's rows under the same
// numbers are never read or changed.
#include "common/filters.h"
#include "common/outputnotices.h"
#include "company/systemsettings.h"
#include "db/filter.h"
#include "db/table.h"
#include "common/sharedvars.h"
#include "payroll/calc/nssa.h"
#include "reports/common/commonprep.h"
#include "reports/common/commonrun.h"
#include "reports/period/monthcompare.h"
#include "reports/engine/reportrequest.h"
#include "support/payruncompany.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kCmrPaid = QStringLiteral("    1");   // pension in both currencies and funeral insurance
const QString kCmrNone = QStringLiteral("    2");   // neither
const QString kCmrFarm = QStringLiteral("    3");   // at the second pay point: local pension and funeral
const QString kCmrSecond = QStringLiteral("  2");
constexpr int kCmrDedn = 21;

// The pay-master amounts of an employee as cents: rowamt1 .. 6 and rowamt10 as the row writer
// places them (p6btotal1, p6btotal2, p6total1, p6total2, p5amt1, p5amt2, p5amt8), and the mark.
struct CmrRow {
    long long r1 = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0, r6 = 0, r10 = 0;
    QString mark = QStringLiteral("N");
    bool operator==(const CmrRow& o) const
    {
        return r1 == o.r1 && r2 == o.r2 && r3 == o.r3 && r4 == o.r4 && r5 == o.r5 && r6 == o.r6 && r10 == o.r10 && mark == o.mark;
    }
};
std::ostream& operator<<(std::ostream& os, const CmrRow& r)
{
    return os << "{" << r.r1 << "," << r.r2 << "," << r.r3 << "," << r.r4 << "," << r.r5 << "," << r.r6 << "," << r.r10 << ","
              << r.mark.toStdString() << "}";
}

// One read of an employee's pay as the run stored it: a closed period's history row or the
// generated period's month-to-date row.
struct CmrRead {
    double salary, nstsal, nststamt, pensione, pensionc, penue, penuc, fune, func, netsal, unionamt, usdunion, pension2e, pension2c;
};

class CmrRun : public qvtest::PayRunCompany<> {
protected:
    // The company's payment currency ("E" both, "N" local only) and its net-salary switch (the
    // pensionable salary the net salary), as Currency Flags and System Settings save them.
    virtual QString cmrMode() const { return QStringLiteral("E"); }
    virtual bool cmrNetSalary() const { return false; }
    // The cross rates the next periods are started at (25 past the list's end).
    virtual QStringList cmrRates() const { return {}; }
    // The clerk's further choices once the employees are made, before the first period is paid.
    virtual void cmrBeforePay() {}

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(cmrMode());
        if (HasFatalFailure())
            return;
        if (cmrNetSalary()) {
            SystemSettings settings;
            ASSERT_TRUE(readSystemSettings(settings));
            settings.flag41 = QStringLiteral("Y");
            ASSERT_EQ(saveSystemSettings(settings), SettingsSave::Written) << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        }
        // Pensions as typed on the money record; funeral insurance worked out by the run.
        exec(QStringLiteral("update qvcompany set c2autopension = 'N' where c2comp = 'ABC'"));
        exec(QStringLiteral("update qvparam set p7autofun = 'Y', p7fune = 0.5, p7func = 0.25 where p7comp = 'ABC'"));
        // A second pay point as the Pay Points screen saves one (a code table row).
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) "
                            "select p1comp, ?, 'Farm', p1bank, p1branch, p1autocill from qvppt where p1comp = 'ABC' and p1ppt = ?"),
             {kCmrSecond, ppt});
        createEmployee(kCmrPaid, ppt);
        createEmployee(kCmrNone, ppt, QStringLiteral("Rudo"));
        createEmployee(kCmrFarm, kCmrSecond, QStringLiteral("Farai"));
        for (const QString& n : {kCmrPaid, kCmrNone, kCmrFarm})
            if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = ?"), {n}) == 0)
                // The money record Monetary Details makes on its first save, where the salary routine made none.
                exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', ?)"), {n});
        // The first employee loses a day to short time each period.
        setSalary(kCmrPaid, 1000, 40, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1penfl = 'Y', m1deductfun = 'Y', m1stime = 1"));
        setSalary(kCmrNone, 700, 20, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1penfl = 'N', m1deductfun = 'N'"));
        setSalary(kCmrFarm, 600, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1penfl = 'Y', m1deductfun = 'Y'"));
        exec(QStringLiteral("update qvmoney set m2pensione = 80, m2pensionc = 160, m2penue = 4, m2penuc = 8 where m2comp = 'ABC' and m2number = ?"),
             {kCmrPaid});
        // The farm employee's second fund typed beside his first, as Monetary Details keeps it.
        exec(QStringLiteral("update qvmoney set m2pensione = 30, m2pensionc = 60, m2gratuity = 9, m2taxable = 10 where m2comp = 'ABC' and m2number = ?"),
             {kCmrFarm});
        // A deduction line of code 21 each period for the first employee and the farm employee,
        // the farm employee's at his own pay point, as the deductions screen keeps them.
        addDeduction(kCmrPaid, 1, kCmrDedn, 5, QStringLiteral("N"));
        exec(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt, l1curr, l1cost, l1ppt) values ('ABC', ?, 1, ?, 2, 'N', ?, ?)"),
             {kCmrFarm, kCmrDedn, cost, kCmrSecond});
        cmrBeforePay();
        if (HasFatalFailure())
            return;
        // A raise for the first employee from the third period on, given once the two periods are
        // closed: the closed periods' history keeps the salary they were paid.
        payHistory(2, cmrRates(), [&](int closed) {
            if (closed == 2)
                setSalary(kCmrPaid, 1100, 40,
                          QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1penfl = 'Y', m1deductfun = 'Y', m1stime = 1"));
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods.size(), 2u);
        cmrOtherCompany();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        Context& c = ctx();
        c.viewyear = historyYear;
        ASSERT_EQ(c.p7flag41.trimmed() == QLatin1String("Y"), cmrNetSalary());
        ASSERT_EQ(c.p7flag122, cmrMode());
    }

    // A second company "XYZ" in the same file with this company's employees, pay masters, history
    // and month-to-date rows under the same numbers, its figures ten times these and each pay-master
    // row holding 77 and the mark "Q": two companies in one file, which no run makes (the take-on
    // gives each company a database file of its own).
    static void cmrOtherCompany()
    {
        static const QStringList tens{"salary", "nstsalary", "nstsal", "nststamt", "pensione", "pensionc", "penue", "penuc", "fune", "func"};
        for (const auto& [table, prefix] : {std::pair{"qvmaster", "m1"}, {"qvpmaster", "p5"}, {"qvmtd", "m3"}, {"qvtran", "t1"}}) {
            QStringList cols, picks;
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ?"),
                                             {QString::fromLatin1(table).toUpper()});
            while (q.next())
                cols << q.value(0).toString().toLower();
            const QString pre = QLatin1String(prefix);
            for (const QString& col : cols) {
                if (col == pre + QLatin1String("comp"))
                    picks << QStringLiteral("'XYZ'");
                else if (pre == QLatin1String("p5") && (col == QLatin1String("p6btotal1") || col == QLatin1String("p6total1")))
                    picks << QStringLiteral("77");
                else if (pre == QLatin1String("p5") && (col == QLatin1String("p6btotal2") || col == QLatin1String("p6total2") || col == QLatin1String("p5amt1")
                                                        || col == QLatin1String("p5amt2") || col == QLatin1String("p5amt8")))
                    picks << QStringLiteral("0");
                else if (pre == QLatin1String("p5") && col == QLatin1String("p5fmedaid"))
                    picks << QStringLiteral("'Q'");
                else if (col.startsWith(pre) && tens.contains(col.mid(2)))
                    picks << col + QStringLiteral(" * 10");
                else
                    picks << col;
            }
            // Two companies in one file: no run writes another company's rows here.
            exec(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4comp = 'ABC'")
                     .arg(QLatin1String(table), cols.join(QStringLiteral(", ")), picks.join(QStringLiteral(", ")), pre));
        }
    }

    static CmrRow payMaster(const QString& number, const QString& comp = QStringLiteral("ABC"))
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p6btotal1, p6btotal2, p6total1, p6total2, p5amt1, p5amt2, p5amt8, p5fmedaid "
                                                        "from qvpmaster where p5comp = ? and p5number = ?"),
                                         {comp, number});
        if (!q.next())
            return {-1, -1, -1, -1, -1, -1, -1, QStringLiteral("missing")};
        auto c = [&](int i) { return std::llround(q.value(i).toDouble() * 100); };
        return {c(0), c(1), c(2), c(3), c(4), c(5), c(6), q.value(7).toString().trimmed()};
    }
    static CmrRow otherCompanysRow() { return {7700, 0, 7700, 0, 0, 0, 0, QStringLiteral("Q")}; }

    // The employee's reads as the run stored them: the closed periods' history rows ("P", the
    // salary the master's, as the period reader takes it) or the generated period's month-to-date
    // row ("C").
    std::vector<CmrRead> reads(const QString& number, const QString& scope) const
    {
        std::vector<CmrRead> out;
        const bool current = scope == QLatin1String("C");
        QSqlQuery q = current
                          ? dm().ibquorin.exec(QStringLiteral("select m3salary, m3nstsal, m3nststamt, m3pensione, m3pensionc, m3penue, m3penuc, m3fune, "
                                                              "m3func, m3netsal, m3union, m3usdunion, m3pension2e, m3pension2c from qvmtd where m3comp = 'ABC' and m3number = ?"),
                                               {number})
                          : dm().ibquorin.exec(QStringLiteral("select m1salary, t1nstsalary, t1nststamt, t1pensione, t1pensionc, t1penue, t1penuc, "
                                                              "t1fune, t1func, t1netsal, t1union, t1usdunion, t1pension2e, t1pension2c from qvtran join qvmaster on m1comp = t1comp and m1number = t1number "
                                                              "where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period between ? and ? "
                                                              "order by t1period"),
                                               {number, historyYear, closedPeriods.front(), closedPeriods.back()});
        while (q.next()) {
            auto v = [&](int i) { return q.value(i).toDouble(); };
            out.push_back({v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10), v(11), v(12), v(13)});
        }
        return out;
    }

    // The row each report's rule makes of the stored reads, at the cross rate 25 of the periods,
    // every period of the company paid in its one currency mode.
    CmrRow expectedRow(int reportno, const std::vector<CmrRead>& list) const
    {
        const bool both = cmrMode() == QLatin1String("E"), net = cmrNetSalary();
        CmrRow row;
        bool selected = false;
        for (const CmrRead& p : list) {
            switch (reportno) {
            case 4:
            case 10:
                // The first fund (4) or the second (10), with the US$ contributions beside.
                if (reportno == 4 ? cents(p.pensione) || cents(p.pensionc) || cents(p.penue) || cents(p.penuc)
                                  : cents(p.pension2e) || cents(p.pension2c)) {
                    const long long e = cents(reportno == 4 ? p.pensione : p.pension2e), co = cents(reportno == 4 ? p.pensionc : p.pension2c);
                    selected = true;
                    row.r3 += e;
                    row.r4 += co;
                    // The fund's two local contributions together.
                    row.r2 += e + co;
                    row.r5 += cents(p.penue);
                    row.r6 += cents(p.penuc);
                    // The pensionable salary: the local salary (the net salary under the switch) and,
                    // in a period of both currencies, the US$ salary (with its short time unless
                    // under the switch) at the cross rate.
                    row.r10 += cents(net ? p.netsal : p.salary) + (both ? cents((p.nstsal + (net ? 0 : p.nststamt)) * 25) : 0);
                }
                break;
            case 64:
                if (cents(p.penue) || cents(p.penuc)) {
                    selected = true;
                    row.r1 += cents(p.nstsal);
                    row.r3 += cents(p.penue);
                    row.r4 += cents(p.penuc);
                }
                break;
            case 7:
                if (cents(p.salary)) {
                    selected = true;
                    row.r1 += cents(p.salary);
                }
                break;
            case 14:
                if (cents(p.unionamt) || cents(p.usdunion)) {
                    selected = true;
                    row.r1 += cents(p.salary);
                    row.r3 += cents(p.unionamt);
                    row.r4 += cents(p.usdunion);
                }
                break;
            case 25:
                if (cents(p.fune) || cents(p.func)) {
                    selected = true;
                    row.r1 += cents(p.fune);
                    row.r2 += cents(p.func);
                }
                break;
            default:
                ADD_FAILURE() << "no rule for report " << reportno;
            }
        }
        row.mark = selected ? QStringLiteral("Y") : QStringLiteral("N");
        return row;
    }

    bool runReport(int reportno, const QString& scope, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = scope;
        c.viewyear = historyYear;
        c.fromperiod = closedPeriods.front();
        c.toperiod = closedPeriods.back();
        dialogs->clear();
        return preparerun(boxes);
    }
    static QStringList employees() { return {kCmrPaid, kCmrNone, kCmrFarm}; }
    // The first column of each row of a statement bound to `comp`.
    static QStringList rows(const char* sql, const QString& comp)
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QString::fromLatin1(sql), {comp});
        while (q.next())
            out << q.value(0).toString().trimmed();
        return out;
    }

    // The pension report (4) over the closed periods and in the current one: each employee's row
    // the rule over his stored pay, the two contributing employees counted, the other company's
    // rows as they were.
    void expectPensionRows()
    {
        for (const char* scope : {"P", "C"}) {
            const QString s = QLatin1String(scope);
            SCOPED_TRACE(scope);
            const std::vector<CmrRead> paid = reads(kCmrPaid, s);
            ASSERT_FALSE(paid.empty());
            for (const CmrRead& p : paid) {
                ASSERT_NE(cents(p.pensione), 0);
                // Over the closed periods the period reader's salary is the master's, since raised,
                // and the history's net salary the one paid then: the switch makes a difference.
                if (s == QLatin1String("P"))
                    ASSERT_LT(cents(p.netsal), cents(p.salary));
            }
            ASSERT_TRUE(runReport(4, s)) << dialogs->texts().join('|').toStdString();
            EXPECT_EQ(commonrun().printcount, 2);
            for (const QString& e : employees()) {
                EXPECT_EQ(payMaster(e), expectedRow(4, reads(e, s))) << e.toStdString();
                EXPECT_EQ(payMaster(e, QStringLiteral("XYZ")), otherCompanysRow()) << e.toStdString();
            }
        }
    }
};

// Each report's pay-master rows are its rule over the figures the runs stored: over the closed
// periods the history, in the current period the generated month-to-date rows; an employee the
// rule does not select gets an empty row marked "N". The employees counted are those selected,
// and the second company's rows keep their figures and marks.
TEST_F(CmrRun, EachReportsRowsAreItsRuleOverTheStoredPay)
{
    if (HasFatalFailure())
        return;
    // The runs stored what the rules read: both pensions and the funeral premium of the first
    // employee, the local pension and premium of the farm employee, nothing of either for the
    // second; the US$ salaries in a period of both currencies.
    for (const char* scope : {"P", "C"}) {
        SCOPED_TRACE(scope);
        const std::vector<CmrRead> paid = reads(kCmrPaid, QLatin1String(scope)), none = reads(kCmrNone, QLatin1String(scope)),
                                   farm = reads(kCmrFarm, QLatin1String(scope));
        ASSERT_EQ(paid.size(), QLatin1String(scope) == QLatin1String("P") ? 2u : 1u);
        ASSERT_EQ(farm.size(), paid.size());
        ASSERT_EQ(none.size(), paid.size());
        for (const CmrRead& p : paid) {
            ASSERT_NE(cents(p.pensione), 0);
            ASSERT_NE(cents(p.penue), 0);
            ASSERT_NE(cents(p.fune), 0);
            ASSERT_NE(cents(p.nstsal), 0);
        }
        for (const CmrRead& p : farm) {
            ASSERT_NE(cents(p.pensione), 0);
            ASSERT_NE(cents(p.pension2e), 0);
            ASSERT_EQ(cents(p.penue) + cents(p.penuc), 0);
            ASSERT_NE(cents(p.fune), 0);
        }
        for (const CmrRead& p : none)
            ASSERT_EQ(cents(p.pensione) + cents(p.pensionc) + cents(p.penue) + cents(p.penuc) + cents(p.fune) + cents(p.func), 0);
    }
    struct Case {
        int reportno;
        const char* scope;
        int count;   // the employees the rule selects, by the figures above
    };
    // The funeral report over past periods prints the history itself (no walk): current only.
    const Case cases[] = {{4, "P", 2}, {4, "C", 2}, {10, "P", 1}, {10, "C", 1}, {64, "P", 1}, {64, "C", 1}, {7, "P", 3}, {25, "C", 2}};
    for (const Case& k : cases) {
        const QString scope = QLatin1String(k.scope);
        SCOPED_TRACE(QStringLiteral("report %1 scope %2").arg(k.reportno).arg(scope).toStdString());
        ASSERT_TRUE(runReport(k.reportno, scope)) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(commonrun().printcount, k.count);
        EXPECT_EQ(commonrun().emptyrun, k.count > 0 ? QStringLiteral("N") : QStringLiteral("Y"));
        int selected = 0;
        for (const QString& e : employees()) {
            const CmrRow expected = expectedRow(k.reportno, reads(e, scope));
            EXPECT_EQ(payMaster(e), expected) << e.toStdString();
            selected += expected.mark == QLatin1String("Y");
            EXPECT_EQ(payMaster(e, QStringLiteral("XYZ")), otherCompanysRow()) << e.toStdString();
        }
        EXPECT_EQ(selected, k.count);
        // Run again: the same rows, not added to the first run's.
        std::vector<CmrRow> first;
        for (const QString& e : employees())
            first.push_back(payMaster(e));
        ASSERT_TRUE(runReport(k.reportno, scope)) << dialogs->texts().join('|').toStdString();
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(payMaster(employees()[int(i)]), first[i]);
    }
}

// The filter texts the run builds select, on each company's rows, the rows the runs wrote for the
// report: the pay masters the pay generation marked for the fund, the history rows of the closed
// periods with a contribution, a salary or a premium; never the other company's.
TEST_F(CmrRun, FilterTextsSelectTheRowsTheRunsWrote)
{
    if (HasFatalFailure())
        return;
    ctx().mixedcurrency = true;
    commonrun() = CommonRun{};
    commonrun().allflag = QStringLiteral("N");
    const QString p1 = QString::number(closedPeriods.front()), p2 = QString::number(closedPeriods.back());
    const auto numbers = [](const QStringList& list) {
        QStringList out;
        for (const QString& n : list)
            out << n.trimmed();
        return out;
    };
    // The employees the pay generation stored PAYE for this period, in either currency (none at
    // these salaries).
    QStringList payers;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number from qvmtd where m3comp = 'ABC' and (m3paye <> 0 or m3nstpaye <> 0) order by m3number"));
    while (q.next())
        payers << q.value(0).toString().trimmed();
    ASSERT_TRUE(payers.isEmpty()) << payers.join(' ').toStdString();
    const QStringList all = numbers(employees());
    struct Case {
        int reportno;
        bool ownPmaster;       // the report has a pay-master text of its own
        QStringList pmaster;   // numbers
        QStringList tran;      // number/period (none when the report has no history text of its own)
    };
    const Case cases[] = {
        // The current staff here now (the summary), those with pay (personnel), those paying PAYE
        // (the PAYE listing without "Print Staff with No PAYE": no history text; no one here).
        {2, true, all, {"1/" + p1, "1/" + p2, "2/" + p1, "2/" + p2, "3/" + p1, "3/" + p2}},
        {18, true, all, {}},
        {1, true, payers, {}},
        {4, true, numbers({kCmrPaid, kCmrFarm}), {"1/" + p1, "1/" + p2, "3/" + p1, "3/" + p2}},
        {10, true, numbers({kCmrFarm}), {"1/" + p1, "1/" + p2, "3/" + p1, "3/" + p2}},
        {64, true, numbers({kCmrPaid}), {"1/" + p1, "1/" + p2, "3/" + p1, "3/" + p2}},
        {7, false, {}, {"1/" + p1, "1/" + p2, "2/" + p1, "2/" + p2, "3/" + p1, "3/" + p2}},
        {25, false, {}, {"1/" + p1, "1/" + p2, "3/" + p1, "3/" + p2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reportno);
        ctx().reportno = k.reportno;
        ctx().filtertext.clear();
        // Every payment method, as the run sets it for these reports.
        ctx().p7flag83 = QStringLiteral("A");
        const QString p = pmasterFilterText(k.reportno);
        const QString t = tranFilterText(k.reportno, QString());
        EXPECT_EQ(t.isEmpty(), k.tran.isEmpty()) << t.toStdString();
        EXPECT_EQ(!p.isEmpty(), k.ownPmaster) << p.toStdString();
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            ctx().c2comp = comp;
            if (!p.isEmpty()) {
                Table& pm = dm().qvpmastertbl.ensureOpen();
                pm.applyFilter(withCompany(p, QStringLiteral("p5")));
                QStringList found;
                for (pm.first(); !pm.eof(); pm.next()) {
                    EXPECT_EQ(pm.field("p5comp").asString(), comp);
                    found << pm.field("p5number").asString().trimmed();
                }
                found.sort();
                EXPECT_EQ(found, k.pmaster) << comp.toStdString() << " " << p.toStdString();
            }
            if (t.isEmpty())
                continue;
            Table& tr = dm().qvtrantbl.ensureOpen();
            tr.applyFilter(withCompany(t, QStringLiteral("t1")));
            QStringList found;
            for (tr.first(); !tr.eof(); tr.next()) {
                EXPECT_EQ(tr.field("t1comp").asString(), comp);
                found << tr.field("t1number").asString().trimmed() + QLatin1Char('/') + tr.field("t1period").asString().trimmed();
            }
            found.sort();
            EXPECT_EQ(found, k.tran) << comp.toStdString() << " " << t.toStdString();
        }
        ctx().c2comp = QStringLiteral("ABC");
    }
}

// A current report whose deduction codes the generated period's control totals do not hold stops
// before anything is written: one code named in the message, several said as a whole.
TEST_F(CmrRun, AMissingCodeOfThePeriodStopsTheRunBeforeAnythingIsWritten)
{
    if (HasFatalFailure())
        return;
    const QVariantList period{historyYear, openPeriod};
    ASSERT_GT(num(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6taxyear = ? and c6period = ? and c6dcode = 90"), period), 0);
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6taxyear = ? and c6period = ? and c6dcode in (93, 94, 115, 125)"),
                  period),
              0);
    // A mark no run leaves, so that any row the refused run wrote would show.
    exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Q' where p5comp = 'ABC'"));
    dm().ibquorin.commit();
    struct Case {
        int reportno;
        const char* message;
    };
    const Case cases[] = {{17, "No Deductions for Code 93 Medical Aid in this Current Pay Period"},
                          {14, "No Deductions for This Code in this Current Pay Period"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reportno);
        EXPECT_FALSE(runReport(k.reportno, QStringLiteral("C")));
        EXPECT_EQ(dialogs->texts(), QStringList{QLatin1String(k.message)});
        for (const QString& e : employees())
            EXPECT_EQ(payMaster(e).mark, QStringLiteral("Q")) << e.toStdString();
    }
    // The code the period holds lets the run go on.
    EXPECT_TRUE(runReport(4, QStringLiteral("C"))) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(payMaster(kCmrPaid).mark, QStringLiteral("Y"));
}

// A failure part way through the walk keeps nothing of the run and is reported once: the rows
// written before the failing employee are rolled back with the rest.
TEST_F(CmrRun, AFailurePartWayKeepsNothingAndIsReportedOnce)
{
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(runReport(7, QStringLiteral("P"))) << dialogs->texts().join('|').toStdString();
    std::vector<CmrRow> before;
    for (const QString& e : employees())
        before.push_back(payMaster(e));
    ASSERT_EQ(before[0].mark, QStringLiteral("Y"));
    // The walk reaches the farm employee last (his pay point after the first): his row refuses
    // the write.
    exec(QStringLiteral("create exception qv_cmr_refused 'refused'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger qv_cmr_refuse for qvpmaster before update as begin "
                        "if (new.p5number = '    3' and new.p5comp = 'ABC') then exception qv_cmr_refused; end"));
    dm().ibquorin.commit();
    EXPECT_FALSE(runReport(4, QStringLiteral("P")));
    EXPECT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(commonrun().anyrows, QStringLiteral("N"));
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(payMaster(employees()[int(i)]), before[i]) << employees()[int(i)].toStdString();
    for (const QString& e : employees())
        EXPECT_EQ(payMaster(e, QStringLiteral("XYZ")), otherCompanysRow());
}

// The payroll summary over the closed periods posts the year's staff of each pay point from the
// pay points of the history rows the update wrote, the company-total row the whole, and marks the
// pay points with staff; in the current period with the cost order chosen it marks the cost
// centres of the current pay masters. The other company's pay points and cost centres stay.
TEST_F(CmrRun, PayrollSummaryCountsTheStaffOfEachPayPoint)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(scalar(QStringLiteral("select count(distinct t1number) from qvtran where t1comp = 'ABC' and t1ppt = ?"), {kCmrSecond}).toInt(), 1);
    const QString unused = QStringLiteral("C2");
    // A second cost centre that no one is on, as the Cost Centres screen saves it (a code table row).
    exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1print) values ('ABC', ?, 'Q')"), {unused});
    for (const QString& code : {cost, unused})
        // The other company's cost centres: two companies in one file.
        exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1print) values ('XYZ', ?, 'Q')"), {code});
    // The other company's pay points, their counts and marks left at values no run writes: two
    // companies in one file.
    exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1print, p7ytdemp) select 'XYZ', p1ppt, p1desc, 'Q', 9 from qvppt where p1comp = 'ABC'"));
    exec(QStringLiteral("update qvppt set p1print = 'Q', p7ytdemp = 9 where p1comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(runReport(2, QStringLiteral("P"))) << dialogs->texts().join('|').toStdString();
    const auto point = [&](const char* comp, const QString& code, const char* col) {
        return scalar(QStringLiteral("select %1 from qvppt where p1comp = ? and p1ppt = ?").arg(QLatin1String(col)), {QLatin1String(comp), code})
            .toString()
            .trimmed();
    };
    EXPECT_EQ(point("ABC", ppt, "p7ytdemp"), QStringLiteral("2"));
    EXPECT_EQ(point("ABC", kCmrSecond, "p7ytdemp"), QStringLiteral("1"));
    EXPECT_EQ(point("ABC", QStringLiteral("999"), "p7ytdemp"), QStringLiteral("3"));
    EXPECT_EQ(point("ABC", ppt, "p1print"), QStringLiteral("Y"));
    EXPECT_EQ(point("ABC", kCmrSecond, "p1print"), QStringLiteral("Y"));
    for (const QString& code : {ppt, kCmrSecond}) {
        EXPECT_EQ(point("XYZ", code, "p7ytdemp"), QStringLiteral("9"));
        EXPECT_EQ(point("XYZ", code, "p1print"), QStringLiteral("Q"));
    }

    ctx().q1flag87 = QStringLiteral("Y");
    CommonRunBoxes b;
    b.boxes.cmbpptorder = QStringLiteral("Yes");
    ASSERT_TRUE(runReport(2, QStringLiteral("C"), b)) << dialogs->texts().join('|').toStdString();
    const auto mark = [&](const char* comp, const QString& code) {
        return scalar(QStringLiteral("select c1print from qvcost where c1comp = ? and c1cost = ?"), {QLatin1String(comp), code}).toString().trimmed();
    };
    EXPECT_EQ(mark("ABC", cost), QStringLiteral("Y"));
    EXPECT_EQ(mark("ABC", unused), QStringLiteral("N"));
    EXPECT_EQ(mark("XYZ", cost), QStringLiteral("Q"));
    EXPECT_EQ(mark("XYZ", unused), QStringLiteral("Q"));
}

// Every row the walk writes carries the print mark "N", never a mark an earlier layout left; an
// employee without a pay-master row gets one with his names.
TEST_F(CmrRun, EveryRowWrittenStartsFromItsOwnMarks)
{
    if (HasFatalFailure())
        return;
    // The farm employee's pay-master row removed by hand: the employee routine makes one for
    // every employee, so no run leaves a current employee without it.
    exec(QStringLiteral("delete from qvpmaster where p5comp = 'ABC' and p5number = ?"), {kCmrFarm});
    // A print mark an earlier layout left on the employees' rows, which no pay run writes.
    exec(QStringLiteral("update qvpmaster set p6print = 'Y' where p5comp = 'ABC' and p5number <> '99999'"));
    dm().ibquorin.commit();
    for (const char* scope : {"P", "C"}) {
        SCOPED_TRACE(scope);
        ctx().repprint = QStringLiteral("Y");
        ASSERT_TRUE(runReport(7, QLatin1String(scope))) << dialogs->texts().join('|').toStdString();
        // The employees' rows (the company-total row "99999" is no employee's).
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select p5number, p6print from qvpmaster where p5comp = 'ABC' and p5number <> '99999' order by p5number"));
        QStringList marks;
        while (q.next())
            marks << q.value(0).toString().trimmed() + QLatin1Char('=') + q.value(1).toString().trimmed();
        EXPECT_EQ(marks.join(QLatin1Char(' ')), QStringLiteral("1=N 2=N 3=N"));
        EXPECT_EQ(scalar(QStringLiteral("select trim(p5name) || '|' || trim(p5firstname) || '|' || trim(p5fmedaid) from qvpmaster "
                                        "where p5comp = 'ABC' and p5number = ?"),
                         {kCmrFarm})
                      .toString(),
                  QStringLiteral("Moyo|Farai|Y"));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'XYZ' and p6print = 'N'")).toInt(), 0);
    }
}

// A print mark left on a pay-master row the walk does not reach (a row of the employee at a pay
// point he is not at) is cleared; the other company's marks stay.
TEST_F(CmrRun, MarksOutsideTheWalkAreCleared)
{
    if (HasFatalFailure())
        return;
    const QString gone = QStringLiteral("  9");
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
        // A row of the first employee at a pay point he is not at, as a release before this one
        // left it when an employee moved: the pay-master routine now removes the old row, so no
        // run of this program makes it.
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid) values (?, ?, ?, 'Moyo', 'Y')"), {comp, gone, kCmrPaid});
    for (const char* scope : {"P", "C"}) {
        SCOPED_TRACE(scope);
        exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Y' where p5ppt = ?"), {gone});
        dm().ibquorin.commit();
        ASSERT_TRUE(runReport(4, QLatin1String(scope))) << dialogs->texts().join('|').toStdString();
        const auto mark = [&](const char* comp) {
            return scalar(QStringLiteral("select p5fmedaid from qvpmaster where p5comp = ? and p5ppt = ?"), {QLatin1String(comp), gone}).toString().trimmed();
        };
        EXPECT_EQ(mark("ABC"), QStringLiteral("N"));
        EXPECT_EQ(mark("XYZ"), QStringLiteral("Y"));
        EXPECT_EQ(payMaster(kCmrPaid).mark, QStringLiteral("Y"));
    }
}

// The costs per employee (29) without US$ amounts take a grey-market rate of 1 for the run only:
// the company's rate and currency mode come back. A rate of 0, grey-market or cross, is refused
// before anything is written.
TEST_F(CmrRun, TheRunsOwnRatesComeBackAndARateOfZeroIsRefused)
{
    if (HasFatalFailure())
        return;
    // The grey-market rate of the company's settings row.
    exec(QStringLiteral("update qvquest set q1greyrate = 30 where q1comp = 'ABC' and q1seq = '0'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(ctx().q1greyrate, 30);
    ASSERT_EQ(ctx().p7flag122, QStringLiteral("E"));
    CommonRunBoxes b;
    b.boxes.cmbusd = QStringLiteral("No");
    b.boxes.cmbsalary = QStringLiteral("No");
    ASSERT_TRUE(runReport(29, QStringLiteral("C"), b)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(ctx().q1greyrate, 30);
    EXPECT_EQ(ctx().p7flag122, QStringLiteral("E"));
    // A mark no run leaves, so that any row a refused run wrote would show.
    exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Q' where p5comp = 'ABC'"));
    dm().ibquorin.commit();
    b.boxes.cmbusd = QStringLiteral("Yes");
    ctx().q1greyrate = 0;
    EXPECT_FALSE(runReport(29, QStringLiteral("C"), b));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("The Grey Market Rate and the Cross Rate must not be 0 for the Costs per Employee")});
    EXPECT_EQ(ctx().q1greyrate, 0);
    ctx().q1greyrate = 30;
    ctx().c3crossrate = 0;
    EXPECT_FALSE(runReport(29, QStringLiteral("C"), b));
    EXPECT_EQ(dialogs->texts().size(), 1);
    for (const QString& e : employees())
        EXPECT_EQ(payMaster(e).mark, QStringLiteral("Q")) << e.toStdString();
}

// A report not in this version is refused before anything runs.
TEST_F(CmrRun, AReportNotInThisVersionIsRefusedBeforeAnythingRuns)
{
    if (HasFatalFailure())
        return;
    // A mark no run leaves, so that any row the refused run wrote would show.
    exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Q' where p5comp = 'ABC'"));
    dm().ibquorin.commit();
    Context& c = ctx();
    c.reportno = 8;
    c.callmode = QStringLiteral("P");
    c.printmode = QStringLiteral("P");
    c.fromperiod = closedPeriods.front();
    c.toperiod = closedPeriods.back();
    dialogs->clear();
    EXPECT_FALSE(runCommonReport({}));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Report 8 is not in this version")});
    for (const QString& e : employees())
        EXPECT_EQ(payMaster(e).mark, QStringLiteral("Q")) << e.toStdString();
}

// A company paying in the local currency only; one with the net-salary switch on, in both
// currencies and in the local currency only.
class CmrRunLocal : public CmrRun {
protected:
    QString cmrMode() const override { return QStringLiteral("N"); }
};
class CmrRunNetSalary : public CmrRun {
protected:
    bool cmrNetSalary() const override { return true; }
};
class CmrRunLocalNetSalary : public CmrRun {
protected:
    QString cmrMode() const override { return QStringLiteral("N"); }
    bool cmrNetSalary() const override { return true; }
};

// In the local currency alone without the switch the history is read summed per employee: the
// master salary once for every period with a contribution, the contributions to the cent.
TEST_F(CmrRunLocal, PensionRowsTakeTheSalaryOnceForEveryPeriodWithAContribution)
{
    if (HasFatalFailure())
        return;
    expectPensionRows();
}

// Under the net-salary switch the pensionable salary is each period's net salary, in a period of
// both currencies with the US$ salary at the cross rate beside it.
TEST_F(CmrRunNetSalary, ThePensionableSalaryIsTheNetSalaryUnderTheSwitch)
{
    if (HasFatalFailure())
        return;
    expectPensionRows();
}

TEST_F(CmrRunLocalNetSalary, ThePensionableSalaryIsTheNetSalaryUnderTheSwitch)
{
    if (HasFatalFailure())
        return;
    expectPensionRows();
}

// Report 6 over the closed periods as the spreadsheet of "Specific Deduction by Period": each
// employee's lines of the code in the range as the pay update stored them, the company total
// their sum; the employee without the code and the other company's lines not in it.
TEST_F(CmrRun, SpecificDeductionByPeriodSheetSumsTheStoredLines)
{
    if (HasFatalFailure())
        return;
    const QString desc = scalar(QStringLiteral("select d1desc from qvdedn where d1comp = 'ABC' and d1dedn = ?"), {kCmrDedn}).toString().trimmed();
    const auto stored = [&](const QString& comp, const QString& number) {
        return num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = ? and y2number = ? and y2dedn = ? and y2year = ? "
                                  "and y2period between ? and ?"),
                   {comp, number, kCmrDedn, historyYear, closedPeriods.front(), closedPeriods.back()});
    };
    ASSERT_GT(stored(QStringLiteral("ABC"), kCmrPaid), 0);
    ASSERT_GT(stored(QStringLiteral("ABC"), kCmrFarm), 0);
    ASSERT_EQ(stored(QStringLiteral("ABC"), kCmrNone), 0);
    // The other company's lines of the code under the same numbers: two companies in one file,
    // which no run makes.
    exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2ppt, y2dedn, y2amt) "
                        "select 'XYZ', y2number, y2year, y2period, y2seq, y2ppt, y2dedn, y2amt * 10 from qvytddedn where y2comp = 'ABC'"));
    dm().ibquorin.commit();
    Context& c = ctx();
    c.printmode = QStringLiteral("E");
    c.dedncode = kCmrDedn;
    vars().outfilepath = QDir(filesFolder()).filePath(QStringLiteral("ABC Dedn.csv"));
    QFile::remove(vars().outfilepath);
    c.reportno = 6;
    c.callmode = QStringLiteral("P");
    c.fromperiod = closedPeriods.front();
    c.toperiod = closedPeriods.back();
    dialogs->clear();
    ASSERT_TRUE(runCommonReport(CommonRunBoxes{})) << dialogs->texts().join('|').toStdString();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("\"Specific Deduction by Period\",\"Deduction Code %1 %2\"").arg(kCmrDedn).arg(desc))) << all.toStdString();
    const auto money = [](double v) { return QStringLiteral("\"%1\"").arg(v, 0, 'f', 2); };
    // Each employee's line: his pay point, his number and surname, the stored sum.
    const auto lineOf = [&](const QString& number) {
        const QStringList found = lines.filter(QStringLiteral("\",\"%1\",\"Moyo\",").arg(number.trimmed()));
        return found.size() == 1 ? found.first() : QStringLiteral("<%1 lines>").arg(found.size());
    };
    const QString paid = lineOf(kCmrPaid), farm = lineOf(kCmrFarm);
    EXPECT_TRUE(paid.startsWith(QLatin1Char('"') + ppt.trimmed() + QLatin1Char('"'))) << paid.toStdString();
    EXPECT_TRUE(paid.contains(money(stored(QStringLiteral("ABC"), kCmrPaid)))) << paid.toStdString();
    EXPECT_TRUE(farm.startsWith(QLatin1Char('"') + kCmrSecond.trimmed() + QLatin1Char('"'))) << farm.toStdString();
    EXPECT_TRUE(farm.contains(money(stored(QStringLiteral("ABC"), kCmrFarm)))) << farm.toStdString();
    EXPECT_EQ(lineOf(kCmrNone), QStringLiteral("<0 lines>")) << all.toStdString();
    const QStringList total = lines.filter(QStringLiteral("\"Company Totals\""));
    ASSERT_EQ(total.size(), 1) << all.toStdString();
    EXPECT_TRUE(total.first().startsWith(QStringLiteral("\"Company Totals\",\"2\",\"Employees Printed\""))) << total.first().toStdString();
    EXPECT_TRUE(total.first().contains(money(stored(QStringLiteral("ABC"), kCmrPaid) + stored(QStringLiteral("ABC"), kCmrFarm))))
        << total.first().toStdString();
}

// Report 55 run without the screen writes its service's transfer file from the payments the pay
// generation posted for the period: the employee paid into his account, at the run's net.
TEST_F(CmrRunLocal, TransferFileOfReport55IsThePaymentsTheRunPosted)
{
    if (HasFatalFailure())
        return;
    // The bank and its branch (code table rows), the company's paying account at it, as their
    // screens save them.
    exec(QStringLiteral("update or insert into qvbnk (b3comp, b3bank, b3name) values ('ABC', 1, 'CBZ Bank') matching (b3comp, b3bank)"));
    exec(QStringLiteral("update or insert into qvbranch (b1comp, b1bank, b1branch, b1sortcode) values ('ABC', 1, 1, '06101') matching (b1comp, b1bank, b1branch)"));
    exec(QStringLiteral("delete from qvcobank where b4comp = 'ABC'"));
    exec(QStringLiteral("insert into qvcobank (b4comp, b4bank, b4branch, b4acnt, b4curr1) values ('ABC', 1, 1, '777', 'N')"));
    // Rudo paid into her account at CBZ, as the employee screen saves it; the pay generated again.
    exec(QStringLiteral("update qvmaster set m1pmethod = 'B', m1bank = 1, m1branch = 1, m1acnt = '123' where m1comp = 'ABC' and m1number = ?"), {kCmrNone});
    generatePeriod();
    if (HasFatalFailure())
        return;
    QSqlQuery row = dm().ibquorin.exec(QStringLiteral("select b7net, trim(b7fullname), trim(b7longsortcode) from qvbtransfer where b7comp = 'ABC'"));
    ASSERT_TRUE(row.next());
    const double net = row.value(0).toDouble();
    const QString name = row.value(1).toString(), longcode = row.value(2).toString();
    ASSERT_FALSE(row.next()) << "one payment only";
    ASSERT_GT(net, 0);
    EXPECT_EQ(cents(net), cents(num(QStringLiteral("select m3net from qvmtd where m3comp = 'ABC' and m3number = ?"), {kCmrNone})));
    Context& c = ctx();
    c.reportno = 55;
    c.callmode = QStringLiteral("C");
    c.printmode = QStringLiteral("E");
    c.fromppt.clear();
    c.toppt.clear();
    c.m1pmethod = QStringLiteral("B");
    request().serviceletter = QStringLiteral("B");
    request().pmethodcaption = QStringLiteral("Bank Transfer");
    vars().outfilepath = QDir(filesFolder()).filePath(QStringLiteral("cbz.csv"));
    QFile::remove(vars().outfilepath);
    CommonRunBoxes b;
    b.cmbbank = QStringLiteral("First Bank");
    b.cmbpmethod = QStringLiteral("Bank Transfer");
    dialogs->clear();
    ASSERT_TRUE(runCommonReport(b)) << dialogs->texts().join('|').toStdString();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(lines[1], c.c2paydate.toLatin1() + ",CBZ Bank," + longcode.toLatin1() + ",123," + name.toLatin1() + "," + QByteArray::number(net, 'f', 2)
                            + ",ZWG," + c.c2name.toLatin1() + ",777\r");
}

// The work tables a report starts from empty are emptied on this company's rows only, inside the
// run; the cost-centre table of report 63 only with its cost-centre order chosen.
TEST_F(CmrRun, WorkTablesAreEmptiedForThisCompanyOnly)
{
    if (HasFatalFailure())
        return;
    struct Case {
        int reportno;
        const char* aids;   // "Print Aids Levy" box (report 63's cost-centre order)
        const char* table;
        const char* comp;   // company column
        bool emptied;
    };
    const Case cases[] = {{51, "No", "qvtemp", "t4comp", true},
                          {57, "No", "qvalpha", "a9comp", true},
                          {63, "Yes", "qvcmaster", "e3comp", true},
                          {63, "No", "qvcmaster", "e3comp", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("report %1 %2").arg(k.reportno).arg(QLatin1String(k.aids)).toStdString());
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            exec(QStringLiteral("delete from qvtemp where t4comp = ?"), {comp});
            exec(QStringLiteral("delete from qvalpha where a9comp = ?"), {comp});
            exec(QStringLiteral("delete from qvcmaster where e3comp = ?"), {comp});
            // Work rows as an earlier run of the reports left them, under keys this run does not
            // write again (and the other company's: two companies in one file).
            exec(QStringLiteral("insert into qvtemp (t4comp, t4number, t4seq) values (?, ?, 1)"), {comp, kCmrPaid});
            exec(QStringLiteral("insert into qvalpha (a9comp, a9alpha, a9seq) values (?, 'AB', 1)"), {comp});
            exec(QStringLiteral("insert into qvcmaster (e3comp, e3cost, e3number) values (?, 'C1', ?)"), {comp, kCmrPaid});
        }
        dm().ibquorin.commit();
        CommonRunBoxes b;
        b.boxes.cmbaids = QLatin1String(k.aids);
        ASSERT_TRUE(runReport(k.reportno, QStringLiteral("C"), b)) << dialogs->texts().join('|').toStdString();
        // Report 57 writes its own index rows afresh: the rows counted are those left before it.
        const QString before = k.reportno == 57 ? QStringLiteral(" and a9alpha = 'AB'") : QString();
        const auto rows = [&](const char* comp) {
            return scalar(QStringLiteral("select count(*) from %1 where %2 = ?").arg(QLatin1String(k.table), QLatin1String(k.comp)) + before,
                          {QLatin1String(comp)})
                .toInt();
        };
        EXPECT_EQ(rows("ABC"), k.emptied ? 0 : 1);
        EXPECT_EQ(rows("XYZ"), 1);
    }
}

// Every filter text the run can build, for every report number and the switches that change the
// texts, parses on its table and, narrowed to the company, never reaches the other company's rows.
TEST_F(CmrRun, EveryFilterTextParsesAndKeepsToTheCompany)
{
    if (HasFatalFailure())
        return;
    struct Switches {
        const char* all;
        const char* nec;
        const char* fds;
        const char* finalfds;
        int from, to;
        const char* menuoption;
        bool mixed;
        const char* pmethod;
        const char* flag99;
    };
    const Switches variants[] = {
        {"N", "No", "", "N", 1, 2, "Y", false, "A", "N"},
        {"Y", "Yes", "Just Positive", "Y", 2, 2, "N", true, "T", "Y"},
        {"Y", "Yes", "Just Negative", "Y", 1, 2, "Y", false, "C", "Y"},
        {"N", "No", "Just Non-Zero", "Y", 2, 2, "N", true, "T", "N"},
    };
    Context& c = ctx();
    Table& pm = dm().qvpmastertbl.ensureOpen();
    Table& tr = dm().qvtrantbl.ensureOpen();
    int texts = 0, pmasterRows = 0, tranRows = 0;
    for (const Switches& v : variants) {
        for (int r = 1; r <= 160; ++r) {
            SCOPED_TRACE(QStringLiteral("report %1 all %2 nec %3 fds '%4'").arg(r).arg(QLatin1String(v.all), QLatin1String(v.nec), QLatin1String(v.fds)).toStdString());
            c.reportno = r;
            c.c3finalfds = QLatin1String(v.finalfds);
            c.fromperiod = v.from;
            c.toperiod = v.to;
            c.mixedcurrency = v.mixed;
            c.p7flag83 = QLatin1String(v.pmethod);
            c.p7flag99 = QLatin1String(v.flag99);
            c.filtertext.clear();
            request().menuoption = QLatin1String(v.menuoption);
            CommonRun& run = commonrun();
            run.allflag = QLatin1String(v.all);
            run.boxes.boxes.cmbnec = QLatin1String(v.nec);
            run.boxes.boxes.cmbfdsfilter = QLatin1String(v.fds);
            run.chosennec = QStringLiteral("NE'A");
            run.chosenmedaid = QStringLiteral("CIM");
            const QString p = pmasterFilterText(r);
            const QString t = tranFilterText(r, QString());
            texts += int(!p.isEmpty()) + int(!t.isEmpty());
            EXPECT_EQ(p.count(QLatin1Char('(')), p.count(QLatin1Char(')'))) << p.toStdString();
            EXPECT_EQ(t.count(QLatin1Char('(')), t.count(QLatin1Char(')'))) << t.toStdString();
            ASSERT_NO_THROW(pm.applyFilter(withCompany(p, QStringLiteral("p5")))) << p.toStdString();
            for (pm.first(); !pm.eof(); pm.next(), ++pmasterRows)
                ASSERT_EQ(pm.field("p5comp").asString(), QStringLiteral("ABC")) << p.toStdString();
            ASSERT_NO_THROW(tr.applyFilter(withCompany(t, QStringLiteral("t1")))) << t.toStdString();
            for (tr.first(); !tr.eof(); tr.next(), ++tranRows)
                ASSERT_EQ(tr.field("t1comp").asString(), QStringLiteral("ABC")) << t.toStdString();
        }
    }
    // The texts were built (not every report fell through to an empty text), and they selected
    // rows the runs wrote.
    EXPECT_GT(texts, 100);
    EXPECT_GT(pmasterRows, 0);
    EXPECT_GT(tranRows, 0);
}

// The walk's load puts a missing pension number (and a short grade, right-justified) on the
// employee's own master row; the other company's masters, which the walk never reads, keep theirs.
TEST_F(CmrRun, TheLoadsRepairsReachTheWalkedMastersOnly)
{
    if (HasFatalFailure())
        return;
    // The second employee's pension number and the farm employee's grade as the employee screen
    // saves them, in both companies.
    exec(QStringLiteral("update qvmaster set m1pensionno = 'P-77' where m1number = ?"), {kCmrNone});
    exec(QStringLiteral("update qvmaster set m1grade = 'G4' where m1number = ?"), {kCmrFarm});
    exec(QStringLiteral("update qvmaster set m1pensionno = '' where m1number <> ?"), {kCmrNone});
    dm().ibquorin.commit();
    const auto masters = [](const char* comp) {
        QStringList seen;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number, m1pensionno, m1grade from qvmaster where m1comp = ? order by m1number"),
                                         {QLatin1String(comp)});
        while (q.next())
            seen << q.value(0).toString().trimmed() + QLatin1Char('=') + q.value(1).toString().trimmed() + QLatin1Char('/')
                        + QString(q.value(2).toString()).replace(QRegularExpression(QStringLiteral(" +$")), QString());
        return seen;
    };
    const QStringList other = masters("XYZ"), before = masters("ABC");
    ASSERT_EQ(other, before);
    // The employees' grades as the take-on left them, beside the one typed short.
    const QString grade = field("qvmaster", "m1", kCmrPaid, "m1grade").toString().replace(QRegularExpression(QStringLiteral(" +$")), QString());
    ASSERT_EQ(before, (QStringList{QStringLiteral("1=/") + grade, QStringLiteral("2=P-77/") + grade, QStringLiteral("3=/G4"), QStringLiteral("99999=/")}));
    ASSERT_TRUE(runReport(4, QStringLiteral("P"))) << dialogs->texts().join('|').toStdString();
    // The company-total row is no employee's: the walk does not load it.
    EXPECT_EQ(masters("ABC"),
              (QStringList{QStringLiteral("1=n/a/") + grade, QStringLiteral("2=P-77/") + grade, QStringLiteral("3=n/a/    G4"), QStringLiteral("99999=/")}));
    EXPECT_EQ(masters("XYZ"), other);
}

// The spreadsheet run of a report it does not serve runs the preparation and then says so; with
// nobody selected it says "No Information to Print " instead. Neither writes a file. The button's
// own checks: report 47 with the dual payment and no cash advances, and a range in a year without
// pay updates.
TEST_F(CmrRun, SpreadsheetRunAnswersWhatItDoesNotServe)
{
    if (HasFatalFailure())
        return;
    vars().outfilepath = QDir(filesFolder()).filePath(QStringLiteral("ABC Report.csv"));
    QFile::remove(vars().outfilepath);
    Context& c = ctx();
    c.reportno = 7;
    c.callmode = QStringLiteral("C");
    dialogs->clear();
    EXPECT_EQ(b30excel({}), ExcelOutcome::NotAvailable) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("We are sorry but this option 7 is not available in Excel "));
    EXPECT_EQ(commonrun().printcount, 3);
    // A pay point with no one at it.
    c.fromppt = QStringLiteral("  7");
    c.toppt = QStringLiteral("  7");
    EXPECT_EQ(b30excel({}), ExcelOutcome::NoInformation);
    EXPECT_EQ(dialogs->texts().last(), kNoInformationToPrint);
    EXPECT_FALSE(QFile::exists(vars().outfilepath));
    // The dual payment switched on (as the Company Flags screen saves it) after a period paid
    // without it: no cash advances stored.
    ASSERT_EQ(cents(num(QStringLiteral("select coalesce(sum(c7cashpd), 0) from qvcotots where c7comp = 'ABC'"))), 0);
    c.reportno = 47;
    c.p7flag112 = QStringLiteral("Y");
    c.p7flag99 = QStringLiteral("N");
    EXPECT_EQ(excelButtonRefusal(), QStringLiteral("There are no Amounts allocated to Cash Advances "));
    c.p7flag112 = QStringLiteral("N");
    EXPECT_EQ(excelButtonRefusal(), QString());
    // A year before its first update, as the company stood before its first pay update.
    c.reportno = 4;
    c.callmode = QStringLiteral("P");
    c.yearupdates = 0;
    EXPECT_EQ(excelButtonRefusal(), QStringLiteral("No Pay Updates Run this Year "));
    EXPECT_EQ(c.fromperiod, 0);
    EXPECT_EQ(c.toperiod, 0);
}

// Report 49: the account file of the employees paid by the run's method (never cash or cheque),
// each at the net the pay generation stored, a surname's comma a blank, the total line the sum of
// the lines; a failure at an employee keeps the old file and the pay masters as they were.
TEST_F(CmrRunLocal, AccountFileOfReport49IsTheStoredNetsOfThoseNotPaidInCash)
{
    if (HasFatalFailure())
        return;
    // As the employee screen saves them: the first and the farm employee paid by transfer into
    // their accounts, the farm employee's surname with a comma; the second in cash.
    exec(QStringLiteral("update qvmaster set m1pmethod = 'T', m1acnt = '123' where m1comp = 'ABC' and m1number = ?"), {kCmrPaid});
    exec(QStringLiteral("update qvmaster set m1pmethod = 'T', m1acnt = '789', m1name = 'Ncube, Jr' where m1comp = 'ABC' and m1number = ?"), {kCmrFarm});
    generatePeriod();
    if (HasFatalFailure())
        return;
    const auto net = [](const QString& number) {
        const double m1 = money("qvmaster", "m1", number, "m1net");
        EXPECT_EQ(cents(m1), cents(money("qvmtd", "m3", number, "m3net"))) << number.toStdString();
        return m1;
    };
    const double paid = net(kCmrPaid), farm = net(kCmrFarm);
    ASSERT_GT(paid, 0);
    ASSERT_GT(farm, 0);
    ASSERT_EQ(text("qvmaster", "m1", kCmrPaid, "m1pmethod"), QStringLiteral("T"));
    ASSERT_EQ(text("qvmaster", "m1", kCmrFarm, "m1pmethod"), QStringLiteral("T"));
    Context& c = ctx();
    c.reportno = 49;
    c.callmode = QStringLiteral("C");
    c.printmode = QStringLiteral("E");
    vars().outfilepath = QDir(filesFolder()).filePath(QStringLiteral("ABC Accounts.csv"));
    QFile::remove(vars().outfilepath);
    const auto file = [&] {
        QFile f(vars().outfilepath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    };
    CommonRunBoxes b;
    b.cmbpmethod = QStringLiteral("All");
    dialogs->clear();
    ASSERT_TRUE(runCommonReport(b)) << dialogs->texts().join('|').toStdString();
    const auto amount = [](double v) { return QByteArray::number(v, 'f', 2); };
    const QByteArray expected = c.c2name.trimmed().toLatin1() + ",Payroll\r\n"
                                + "123,1,Moyo," + amount(paid) + "\r\n"
                                + "789,3,Ncube  Jr," + amount(farm) + "\r\n"
                                + "Total," + amount(double(cents(paid) + cents(farm)) / 100) + "\r\n";
    EXPECT_EQ(file(), expected);
    EXPECT_EQ(dialogs->texts().count(writtenNotice(vars().outfilepath)), 1) << "the file named once: " << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(payMaster(kCmrPaid).mark, QStringLiteral("Y"));
    EXPECT_EQ(payMaster(kCmrNone).mark, QStringLiteral("N"));
    EXPECT_EQ(payMaster(kCmrPaid, QStringLiteral("XYZ")).mark, QStringLiteral("Q"));

    // The farm employee's row refuses the write; the nets changed since, and a mark no run leaves
    // on the rows, so that anything the failed run kept would show.
    exec(QStringLiteral("create exception qv_cmr_refused49 'refused'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger qv_cmr_refuse49 for qvpmaster before update as begin "
                        "if (new.p5number = '    3' and new.p5comp = 'ABC') then exception qv_cmr_refused49; end"));
    exec(QStringLiteral("update qvmaster set m1net = 999 where m1comp = 'ABC'"));
    exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Q' where p5comp = 'ABC'"));
    dm().ibquorin.commit();
    dialogs->clear();
    EXPECT_FALSE(runCommonReport(b));
    EXPECT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->texts().join('|').contains(QStringLiteral("file written"), Qt::CaseInsensitive)) << "only the failure";
    EXPECT_EQ(file(), expected);
    EXPECT_EQ(payMaster(kCmrPaid).mark, QStringLiteral("Q"));
}

// Report 44 over the closed periods: each employee's net pay of each period as the pay update
// stored it, in the month column of its pay day, the current net pay the pay generation stored
// and its difference from the period before; "Filter Changes" keeps only the employee whose pay
// moved by more than the percentage given (the first employee, raised in the current period).
TEST_F(CmrRun, MonthByMonthComparisonOfTheStoredNetPay)
{
    if (HasFatalFailure())
        return;
    Context& c = ctx();
    ASSERT_EQ(c.p7flag87.trimmed(), QStringLiteral("Y"));
    // The pay days of the periods, from the calendar rows the take-on and Start of Pay wrote.
    QSqlQuery days = dm().ibquorin.exec(QStringLiteral("select c3period, c3payday from qvcodates where c3comp = 'ABC' and c3year = ?"), {historyYear});
    while (days.next()) {
        const int p = days.value(0).toInt();
        if (p >= 0 && p < int(c.periodpayday.size()))
            c.periodpayday[size_t(p)] = days.value(1).toString().trimmed();
    }
    const auto netOf = [&](const QString& number, int period) {
        return num(QStringLiteral("select t1rtnet from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                   {number, historyYear, period});
    };
    const auto monthOf = [&](int period) { return QDate::fromString(c.periodpayday[size_t(period)], QStringLiteral("dd/MM/yyyy")).month(); };
    ASSERT_NE(monthOf(closedPeriods.front()), monthOf(closedPeriods.back()));
    const auto col = [&](const QString& number, const QString& column) {
        return cents(num(QStringLiteral("select %1 from qvpmaster where p5comp = 'ABC' and p5number = ?").arg(column), {number}));
    };
    CommonRunBoxes b;
    b.boxes.cmbwhat = QStringLiteral("Net Pay");
    b.boxes.cmbnostra = QStringLiteral("ZWG");
    b.boxes.cmbfilter = QStringLiteral("No");
    b.boxes.cmbjustincr = QStringLiteral("No");
    b.boxes.edtpcent = 1;
    ASSERT_TRUE(runReport(44, QStringLiteral("P"), b)) << dialogs->texts().join('|').toStdString();
    for (const QString& e : employees()) {
        SCOPED_TRACE(e.toStdString());
        EXPECT_EQ(payMaster(e).mark, QStringLiteral("Y"));
        for (int p : closedPeriods) {
            ASSERT_NE(cents(netOf(e, p)), 0) << p;
            EXPECT_EQ(col(e, monthCompareColumn(monthOf(p))), cents(netOf(e, p))) << p;
        }
        const long long now = cents(money("qvmtd", "m3", e, "m3net"));
        EXPECT_EQ(col(e, QStringLiteral("p5amt9")), now);
        EXPECT_EQ(col(e, QStringLiteral("p5amt10")), now - cents(netOf(e, closedPeriods.back())));
        EXPECT_EQ(payMaster(e, QStringLiteral("XYZ")).mark, QStringLiteral("Q"));
    }
    // The raise moved the first employee's net pay; the others' moved by less than 1 %.
    const auto moved = [&](const QString& number) {
        const double before = netOf(number, closedPeriods.back());
        return (money("qvmtd", "m3", number, "m3net") - before) / before * 100;
    };
    const double percent = moved(kCmrPaid);
    ASSERT_GT(percent, 2);
    for (const QString& e : {kCmrNone, kCmrFarm})
        ASSERT_LT(std::abs(moved(e)), 1) << e.toStdString();
    b.boxes.cmbfilter = QStringLiteral("Yes");
    b.boxes.edtpcent = int(percent) - 1;
    ASSERT_TRUE(runReport(44, QStringLiteral("P"), b)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(payMaster(kCmrPaid).mark, QStringLiteral("Y"));
    EXPECT_EQ(payMaster(kCmrNone).mark, QStringLiteral("N"));
    EXPECT_EQ(payMaster(kCmrFarm).mark, QStringLiteral("N"));
    b.boxes.edtpcent = int(percent) + 1;
    runReport(44, QStringLiteral("P"), b);
    EXPECT_EQ(payMaster(kCmrPaid).mark, QStringLiteral("N"));
}

// Report 5 over the current period as a spreadsheet for re-import: the pay-point file is the
// allowance lines of the code at the pay points whose control totals the pay generation wrote with
// it, in key order, a comma in a name a blank, put in place whole; not asked for re-import, the
// report's own sheet with each employee's sum and the company total; a run that fails at an
// employee keeps the file that was there and leaves the pay masters as they were.
TEST_F(CmrRun, PayPointFileOfReport5IsTheLinesOfThePayPointsWithTheCode)
{
    if (HasFatalFailure())
        return;
    constexpr int code = 14;
    const QString desc = scalar(QStringLiteral("select a1desc from qvallow where a1comp = 'ABC' and a1allow = ?"), {code}).toString().trimmed();
    ASSERT_FALSE(desc.isEmpty());
    // The lines of the code as the earnings screen keeps them: two of the first employee, one of
    // the farm employee at his pay point, one of 0 for the second; the names as the employee
    // screen saves them.
    addEarning(kCmrPaid, 11, code, 300, 0, QStringLiteral("N"));
    addEarning(kCmrPaid, 12, code, 20, 0, QStringLiteral("N"));
    addEarning(kCmrNone, 11, code, 0, 0, QStringLiteral("N"));
    exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2qty, e2curr, e2cost, e2ppt) values ('ABC', ?, 11, ?, 45.5, 0, 'N', ?, ?)"),
         {kCmrFarm, code, cost, kCmrSecond});
    exec(QStringLiteral("update qvmaster set m1first = 'Tendai' where m1comp = 'ABC' and m1number = ?"), {kCmrPaid});
    exec(QStringLiteral("update qvmaster set m1name = 'Ncube, Jr' where m1comp = 'ABC' and m1number = ?"), {kCmrFarm});
    generatePeriod();
    if (HasFatalFailure())
        return;
    for (const QString& point : {ppt, kCmrSecond})
        ASSERT_GT(num(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6ppt = ? and c6taxyear = ? and c6period = ? and c6acode = ?"),
                      {point, historyYear, openPeriod, code}),
                  0)
            << point.toStdString();
    // The other company's lines of the code under the same numbers, ten times these: two
    // companies in one file, which no run makes.
    exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2qty, e2curr, e2cost, e2ppt) "
                        "select 'XYZ', e2number, e2seq, e2allow, e2amt * 10, e2qty, e2curr, e2cost, e2ppt from qvearn where e2comp = 'ABC' and e2allow = ?"),
         {code});
    dm().ibquorin.commit();
    Context& c = ctx();
    c.reportno = 5;
    c.callmode = QStringLiteral("C");
    c.printmode = QStringLiteral("E");
    c.allowcode = code;
    c.versioncaption = QStringLiteral("Version 9");
    vars().outfilepath = QDir(filesFolder()).filePath(QStringLiteral("ABC Allow.csv"));
    QFile::remove(vars().outfilepath);
    CommonRunBoxes b;
    b.cmbppt = QStringLiteral("Yes");
    dialogs->clear();
    ASSERT_TRUE(runCommonReport(b)) << dialogs->texts().join('|').toStdString();
    const QByteArray point = QString(ppt).remove(QRegularExpression(QStringLiteral(" +$"))).toLatin1();
    const QByteArray expected = "Quorin,ABC " + c.c2name.trimmed().toLatin1() + ",Allowance Code 14," + desc.toLatin1() + ",Pay Date "
                                + c.c2paydate.toLatin1() + ",Version 9\r\n"
                                  "Pay Point,Number,Amount,Name\r\n"
                                // The keys in their stored, right-justified form.
                                + point + "," + kCmrPaid.toLatin1() + ",300.00,Tendai Moyo\r\n"
                                + point + "," + kCmrPaid.toLatin1() + ",20.00,Tendai Moyo\r\n"
                                + kCmrSecond.toLatin1() + "," + kCmrFarm.toLatin1() + ",45.50,Farai Ncube  Jr\r\n";
    const auto file = [&] {
        QFile f(vars().outfilepath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    };
    EXPECT_EQ(file().toStdString(), expected.toStdString());
    // Not asked for as a spreadsheet for re-import: the report's own spreadsheet, elsewhere.
    const QString reimport = vars().outfilepath;
    vars().outfilepath = QDir(filesFolder()).filePath(QStringLiteral("ABC Allow sheet.csv"));
    b.cmbppt = QStringLiteral("No");
    dialogs->clear();
    EXPECT_TRUE(runCommonReport(b)) << dialogs->texts().join('|').toStdString();
    {
        QFile f(vars().outfilepath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString sheet = QString::fromUtf8(f.readAll());
        const QStringList lines = sheet.split(QStringLiteral("\r\n"));
        EXPECT_TRUE(sheet.contains(QStringLiteral("\"Specific Current Allowance\",\"Allowance Code 14 %1 - ZWG\"").arg(desc))) << sheet.toStdString();
        const QStringList paid = lines.filter(QStringLiteral("\",\"1\",\"Moyo\","));
        ASSERT_EQ(paid.size(), 1) << sheet.toStdString();
        EXPECT_TRUE(paid.first().startsWith(QLatin1Char('"') + ppt.trimmed() + QLatin1Char('"')));
        EXPECT_TRUE(paid.first().contains(QStringLiteral(",\"320.00\","))) << paid.first().toStdString();
        EXPECT_TRUE(sheet.contains(QStringLiteral("\"Company Totals\",\"2\",\"Employees Printed\",\"-----\",\"-----\",\"365.50\""))) << sheet.toStdString();
    }
    vars().outfilepath = reimport;

    // A failure at the farm employee: the old file and the pay masters as before.
    exec(QStringLiteral("create exception qv_cmr_refused5 'refused'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger qv_cmr_refuse5 for qvpmaster before update as begin "
                        "if (new.p5number = '    3' and new.p5comp = 'ABC') then exception qv_cmr_refused5; end"));
    exec(QStringLiteral("update qvearn set e2amt = 999 where e2comp = 'ABC' and e2allow = ?"), {code});
    dm().ibquorin.commit();
    const CmrRow before = payMaster(kCmrPaid);
    b.cmbppt = QStringLiteral("Yes");
    dialogs->clear();
    EXPECT_FALSE(runCommonReport(b));
    EXPECT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(file().toStdString(), expected.toStdString());
    EXPECT_EQ(payMaster(kCmrPaid), before);
}

// Report 67 reads the first period of its range: the viewed period, that period's cross rate for
// the NSSA ceiling (the company's rate given back after the run) and, over past periods, the
// history of the range of this company only.
class CmrRunSecondRate : public CmrRun {
protected:
    QStringList cmrRates() const override { return {QStringLiteral("40")}; }
};

TEST_F(CmrRunSecondRate, SummarisedEarningsReadTheFirstPeriodOfTheRange)
{
    if (HasFatalFailure())
        return;
    const int second = closedPeriods.back();
    ASSERT_EQ(cents(num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, second})),
              4000);
    Context& c = ctx();
    ASSERT_EQ(cents(c.c3crossrate), 2500);
    c.viewperiod = openPeriod;
    c.reportno = 67;
    c.callmode = QStringLiteral("P");
    c.fromperiod = second;
    c.toperiod = second;
    dialogs->clear();
    ASSERT_TRUE(preparerun({})) << commonrun().message.toStdString();
    EXPECT_EQ(c.viewperiod, second);
    const QString payday = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, second})
                               .toString()
                               .trimmed();
    const int month = QDate::fromString(payday, QStringLiteral("dd/MM/yyyy")).month();
    ASSERT_GT(month, 0);
    EXPECT_DOUBLE_EQ(c.maxnssa, double(nssaCeilingOf(historyYear, month, 40)));
    EXPECT_NE(nssaCeilingOf(historyYear, month, 40), nssaCeilingOf(historyYear, month, 25));
    EXPECT_DOUBLE_EQ(c.c3crossrate, 25);
    Table& tr = dm().qvtrantbl;
    ASSERT_TRUE(tr.filtered());
    QStringList rows;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1comp, t1period from qvtran where ") + tr.filter() + QStringLiteral(" order by 1, 2"));
    while (q.next())
        rows << q.value(0).toString().trimmed() + QString::number(q.value(1).toInt());
    const QString one = QStringLiteral("ABC") + QString::number(second);
    EXPECT_EQ(rows, (QStringList{one, one, one})) << tr.filter().toStdString();
}

// The non-transferable net pays of report 48 over the nets the pay generation stored: a transfer
// below the minimum bank amount, a transfer with no account number, and the cash staff only with
// "Include Cash Staff".
TEST_F(CmrRunLocal, NonTransferableNetPayGivesTheReason)
{
    if (HasFatalFailure())
        return;
    // As the employee screen saves them: the farm employee paid by transfer into his account, the
    // second in cash; the pay generated again.
    exec(QStringLiteral("update qvmaster set m1pmethod = 'T', m1acnt = '123' where m1comp = 'ABC' and m1number = ?"), {kCmrFarm});
    generatePeriod();
    if (HasFatalFailure())
        return;
    // The first employee set to be paid by transfer once the pay was generated, his account
    // number not yet entered (the pay generation itself pays an employee without an account in
    // cash).
    exec(QStringLiteral("update qvmaster set m1pmethod = 'T', m1acnt = '' where m1comp = 'ABC' and m1number = ?"), {kCmrPaid});
    dm().ibquorin.commit();
    const double low = money("qvmaster", "m1", kCmrFarm, "m1net");
    ASSERT_GT(low, 1);
    ASSERT_GT(money("qvmaster", "m1", kCmrPaid, "m1net"), std::floor(low) + 1);
    ASSERT_EQ(text("qvmaster", "m1", kCmrFarm, "m1pmethod"), QStringLiteral("T"));
    ASSERT_EQ(text("qvmaster", "m1", kCmrNone, "m1pmethod"), QStringLiteral("C"));
    Context& c = ctx();
    c.netpaykind = QStringLiteral("T");
    // A minimum bank amount just above the farm employee's net, as the company settings keep one.
    c.p7minbank = std::floor(low) + 1;
    const auto reason = [](const QString& e) { return text("qvpmaster", "p5", e, "p5field1"); };
    for (const bool cash : {true, false}) {
        SCOPED_TRACE(cash);
        CommonRunBoxes b;
        b.boxes.cmbusd = cash ? QStringLiteral("Yes") : QStringLiteral("No");
        ASSERT_TRUE(runReport(48, QStringLiteral("C"), b)) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(commonrun().printcount, cash ? 3 : 2);
        EXPECT_EQ(reason(kCmrFarm), QStringLiteral("Net < Minimum"));
        EXPECT_EQ(reason(kCmrPaid), QStringLiteral("No Account Number"));
        EXPECT_EQ(payMaster(kCmrNone).mark, cash ? QStringLiteral("Y") : QStringLiteral("N"));
        if (cash)
            EXPECT_EQ(reason(kCmrNone), QStringLiteral("Cash"));
        EXPECT_EQ(payMaster(kCmrPaid, QStringLiteral("XYZ")).mark, QStringLiteral("Q"));
    }
    // Below the net, the transfer into an account is not listed.
    c.p7minbank = std::floor(low) - 1;
    ASSERT_TRUE(runReport(48, QStringLiteral("C"))) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(payMaster(kCmrFarm).mark, QStringLiteral("N"));
    EXPECT_EQ(payMaster(kCmrPaid).mark, QStringLiteral("Y"));
}

// A company deducting union dues (2 % of the salary, the rate saved on System Settings, the
// union switch on the company's record), the first employee a member as the employee screen
// saves it.
class CmrRunUnion : public CmrRun {
protected:
    void cmrBeforePay() override
    {
        SystemSettings settings;
        ASSERT_TRUE(readSystemSettings(settings));
        settings.unionpcent = 2;
        ASSERT_EQ(saveSystemSettings(settings), SettingsSave::Written) << dialogs->texts().join('\n').toStdString();
        exec(QStringLiteral("update qvcompany set c2f7 = 'Y' where c2comp = 'ABC'"));
        exec(QStringLiteral("update qvmaster set m1unionfl = 'Y' where m1comp = 'ABC' and m1number = ?"), {kCmrPaid});
        exec(QStringLiteral("update qvmaster set m1unionfl = 'N' where m1comp = 'ABC' and m1number <> ?"), {kCmrPaid});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

// The union report's rows (14) over the closed periods and in the current one: the member's
// salary and his dues as the runs stored them, the others empty; the filter texts
// select his pay master and his history rows.
TEST_F(CmrRunUnion, UnionRowsAreTheStoredDuesOfTheMember)
{
    if (HasFatalFailure())
        return;
    for (const char* scope : {"P", "C"}) {
        const QString s = QLatin1String(scope);
        SCOPED_TRACE(scope);
        // The union's code is kept in local currency: the local dues take his US$ salary at the
        // cross rate, and there are no US$ dues.
        for (const CmrRead& p : reads(kCmrPaid, s)) {
            ASSERT_NE(cents(p.unionamt), 0);
            ASSERT_EQ(cents(p.usdunion), 0);
        }
        for (const QString& e : {kCmrNone, kCmrFarm})
            for (const CmrRead& p : reads(e, s))
                ASSERT_EQ(cents(p.unionamt) + cents(p.usdunion), 0);
        ASSERT_TRUE(runReport(14, s)) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(commonrun().printcount, 1);
        for (const QString& e : employees()) {
            EXPECT_EQ(payMaster(e), expectedRow(14, reads(e, s))) << e.toStdString();
            EXPECT_EQ(payMaster(e, QStringLiteral("XYZ")), otherCompanysRow()) << e.toStdString();
        }
    }
    commonrun() = CommonRun{};
    ctx().reportno = 14;
    Table& pm = dm().qvpmastertbl.ensureOpen();
    pm.applyFilter(withCompany(pmasterFilterText(14), QStringLiteral("p5")));
    QStringList found;
    for (pm.first(); !pm.eof(); pm.next())
        found << pm.field("p5comp").asString() + pm.field("p5number").asString().trimmed();
    EXPECT_EQ(found, QStringList{QStringLiteral("ABC1")});
    Table& tr = dm().qvtrantbl.ensureOpen();
    tr.applyFilter(withCompany(tranFilterText(14, QString()), QStringLiteral("t1")));
    found.clear();
    for (tr.first(); !tr.eof(); tr.next())
        found << tr.field("t1comp").asString() + tr.field("t1number").asString().trimmed() + QLatin1Char('/') + tr.field("t1period").asString().trimmed();
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral("ABC1/%1").arg(closedPeriods.front()), QStringLiteral("ABC1/%1").arg(closedPeriods.back())}));
}

// An employee read after one with figures shows only his own: every amount the reader has no
// field for starts at 0, and the second employee, read after the first, has an empty pension row.
TEST_F(CmrRun, AReadStartsFromNothing)
{
    if (HasFatalFailure())
        return;
    // The period reader of report 40 reads every amount of a period, those only the history holds
    // among them.
    ASSERT_NE(cents(num(QStringLiteral("select sum(abs(t1rtnet)) from qvtran where t1comp = 'ABC'"))), 0);
    ASSERT_TRUE(runReport(40, QStringLiteral("P"))) << dialogs->texts().join('|').toStdString();
    EXPECT_NE(double(commonrun().amt[size_t(Amt::t1rtnet)]), 0);
    ASSERT_TRUE(runReport(3, QStringLiteral("C"))) << dialogs->texts().join('|').toStdString();
    for (const AmtSource& src : amountSources())
        if (!*src.mtd && src.amt != Amt::medaidtot)
            EXPECT_EQ(double(commonrun().amt[size_t(src.amt)]), 0) << src.tran;
    ASSERT_TRUE(runReport(4, QStringLiteral("C"))) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(payMaster(kCmrPaid).mark, QStringLiteral("Y"));
    EXPECT_EQ(payMaster(kCmrNone), CmrRow{});
}

// A company whose second employee pays a local medical aid by amount (Cimas, scheme General), as
// Monetary Details keeps it.
class CmrRunMedicalAid : public CmrRun {
protected:
    void cmrBeforePay() override
    {
        exec(QStringLiteral("update qvmaster set m1paymedaid = 'A', m1medaid = 'CIM', m1mscheme = 'G', m1self = 'Y', m1medaidno = 'CIM2' "
                            "where m1comp = 'ABC' and m1number = ?"),
             {kCmrNone});
        exec(QStringLiteral("update qvmoney set m2medaide = 10, m2medaidc = 15 where m2comp = 'ABC' and m2number = ?"), {kCmrNone});
    }
};

// Report 32 in the current period lists the medical-aid members instead of walking the
// employees: the run's list holds the company's societies and schemes, the member's pair marked;
// the earlier list of this company is gone, the other company's stays.
TEST_F(CmrRunMedicalAid, MedicalAidReportBuildsItsListFromTheStoredContributions)
{
    if (HasFatalFailure())
        return;
    ASSERT_NE(cents(money("qvmtd", "m3", kCmrNone, "m3medaide")), 0);
    ASSERT_GT(num(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6taxyear = ? and c6period = ? and c6dcode = 93"),
                  {historyYear, openPeriod}),
              0);
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
        // A list row of a society no longer on file ("OLD"), as an earlier list left it before the
        // society was removed (and the other company's: two companies in one file).
        exec(QStringLiteral("insert into qvmedmaster (m7comp, m7medaid, m7mscheme, m7number) values (?, 'OLD', 'A', ?)"), {comp, kCmrFarm});
    dm().ibquorin.commit();
    // The ZWG list: in a company of both currencies the local contributions count only in it.
    CommonRunBoxes b;
    b.boxes.cmbnostra = QStringLiteral("ZWG");
    ASSERT_TRUE(runReport(32, QStringLiteral("C"), b)) << dialogs->texts().join('|').toStdString();
    const int pairs = num(QStringLiteral("select count(*) from qvmedaid a join qvmscheme s on s.m6comp = a.m4comp and s.m6medaid = a.m4medaid "
                                         "where a.m4comp = 'ABC'"));
    ASSERT_EQ(int(commonrun().medaidschemes.size()), pairs);
    QStringList used;
    for (const MedaidScheme& m : commonrun().medaidschemes)
        if (m.used == QLatin1String("Y"))
            used << QString(m.pair).remove(QLatin1Char(' '));
    EXPECT_EQ(used, QStringList{QStringLiteral("CIMG")});
    EXPECT_EQ(rows("select trim(m7medaid) || trim(m7mscheme) || trim(m7number) from qvmedmaster where m7comp = ?", QStringLiteral("ABC")),
              QStringList{QStringLiteral("CIMG2")});
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvmedmaster where m7comp = 'XYZ'")), 1);
}

// A company whose NEC levies are typed on the money records (not worked out by the run), as
// Monetary Details keeps them: the first employee of council "NEA", the farm employee of "NEB",
// the second paying none.
class CmrRunNec : public CmrRun {
protected:
    void cmrBeforePay() override
    {
        exec(QStringLiteral("update qvcompany set c2autonec = 'N' where c2comp = 'ABC'"));
        // The two councils as the NEC screen saves them (code table rows, copies of the take-on's).
        for (const char* council : {"NEA", "NEB"})
            exec(QStringLiteral("insert into qvnec select ?, %1 from qvnec where n2nec = 'Com'").arg(necColumnsButCode()), {QLatin1String(council)});
        exec(QStringLiteral("update qvmaster set m1paynec = 'Y', m1nec = 'NEA' where m1comp = 'ABC' and m1number = ?"), {kCmrPaid});
        exec(QStringLiteral("update qvmaster set m1paynec = 'Y', m1nec = 'NEB' where m1comp = 'ABC' and m1number = ?"), {kCmrFarm});
        exec(QStringLiteral("update qvmaster set m1paynec = 'N', m1nec = 'NEA' where m1comp = 'ABC' and m1number = ?"), {kCmrNone});
        exec(QStringLiteral("update qvmoney set m2nece = 3, m2necc = 4 where m2comp = 'ABC' and m2number = ?"), {kCmrPaid});
        exec(QStringLiteral("update qvmoney set m2nece = 2, m2necc = 1 where m2comp = 'ABC' and m2number = ?"), {kCmrFarm});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    static QString necColumnsButCode()
    {
        QStringList cols;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = 'QVNEC' "
                                                        "order by rdb$field_position"));
        while (q.next())
            cols << q.value(0).toString().toLower();
        EXPECT_EQ(cols.value(0), QStringLiteral("n2nec"));
        return cols.mid(1).join(QStringLiteral(", "));
    }
    struct CmrNec {
        double salary, nece, necc, usdnece, usdnecc, netsal;
    };
    std::vector<CmrNec> necReads(const QString& number, const QString& scope) const
    {
        QSqlQuery q = scope == QLatin1String("C")
                          ? dm().ibquorin.exec(QStringLiteral("select m3salary, m3nece, m3necc, m3usdnece, m3usdnecc, m3netsal from qvmtd where m3comp = 'ABC' and m3number = ?"),
                                               {number})
                          : dm().ibquorin.exec(QStringLiteral("select m1salary, t1nece, t1necc, t1usdnece, t1usdnecc, t1netsal from qvtran join qvmaster on m1comp = t1comp "
                                                              "and m1number = t1number where t1comp = 'ABC' and t1number = ? and t1year = ? and "
                                                              "t1period between ? and ?"),
                                               {number, historyYear, closedPeriods.front(), closedPeriods.back()});
        std::vector<CmrNec> out;
        while (q.next())
            out.push_back({q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble(),
                           q.value(5).toDouble()});
        return out;
    }
    // The NEC rule over the stored reads: the salary of each period with a levy, the employee's
    // and the company's levies in both currencies.
    CmrRow necRow(const QString& number, const QString& scope) const
    {
        CmrRow row;
        for (const CmrNec& p : necReads(number, scope))
            if (cents(p.nece) || cents(p.necc) || cents(p.usdnece) || cents(p.usdnecc)) {
                row.mark = QStringLiteral("Y");
                // The salary, or under the net-salary switch the net salary.
                row.r1 += cents(cmrNetSalary() ? p.netsal : p.salary);
                row.r3 += cents(p.nece);
                row.r4 += cents(p.necc);
                // The two local levies together.
                row.r2 += cents(p.nece) + cents(p.necc);
                row.r5 += cents(p.usdnece);
                row.r6 += cents(p.usdnecc);
            }
        return row;
    }
};

// The NEC report's rows (9) over the closed periods and in the current one are the rule over the
// levies the runs stored; a chosen council reads that council's employees only, and the
// pay-master filter of the run is narrowed to it.
TEST_F(CmrRunNec, NecRowsAreTheStoredLeviesAndAChosenCouncilReadsItsOwn)
{
    if (HasFatalFailure())
        return;
    for (const char* scope : {"P", "C"}) {
        const QString s = QLatin1String(scope);
        SCOPED_TRACE(scope);
        for (const QString& e : {kCmrPaid, kCmrFarm})
            ASSERT_EQ(necRow(e, s).mark, QStringLiteral("Y")) << e.toStdString() << ": the run stored no levy";
        ASSERT_EQ(necRow(kCmrNone, s).mark, QStringLiteral("N"));
        ASSERT_TRUE(runReport(9, s)) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(commonrun().printcount, 2);
        for (const QString& e : employees()) {
            EXPECT_EQ(payMaster(e), necRow(e, s)) << e.toStdString();
            EXPECT_EQ(payMaster(e, QStringLiteral("XYZ")), otherCompanysRow()) << e.toStdString();
        }
    }
    CommonRunBoxes b;
    b.boxes.cmbnec = QStringLiteral("Yes");
    b.boxes.specificnec = QStringLiteral("NEB");
    ASSERT_TRUE(runReport(9, QStringLiteral("P"), b)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(commonrun().printcount, 1);
    EXPECT_EQ(payMaster(kCmrPaid).mark, QStringLiteral("N"));
    EXPECT_EQ(payMaster(kCmrFarm), necRow(kCmrFarm, QStringLiteral("P")));
    EXPECT_TRUE(pmasterFilterText(9).contains(QStringLiteral("p5empnec = 'NEB'")));
    // The pay-master filter selects the chosen council's member alone, of this company.
    Table& pm = dm().qvpmastertbl.ensureOpen();
    pm.applyFilter(withCompany(pmasterFilterText(9), QStringLiteral("p5")));
    QStringList found;
    for (pm.first(); !pm.eof(); pm.next())
        found << pm.field("p5comp").asString() + pm.field("p5number").asString().trimmed();
    EXPECT_EQ(found, QStringList{QStringLiteral("ABC3")});
}

// Under the net-salary switch the NEC report's salary is each period's stored net salary (below
// the master salary after the first employee's raise).
class CmrRunNecNetSalary : public CmrRunNec {
protected:
    bool cmrNetSalary() const override { return true; }
};

TEST_F(CmrRunNecNetSalary, NecRowsTakeTheStoredNetSalaryUnderTheSwitch)
{
    if (HasFatalFailure())
        return;
    for (const CmrNec& p : necReads(kCmrPaid, QStringLiteral("P")))
        ASSERT_LT(cents(p.netsal), cents(p.salary));
    for (const char* scope : {"P", "C"}) {
        const QString s = QLatin1String(scope);
        SCOPED_TRACE(scope);
        ASSERT_TRUE(runReport(9, s)) << dialogs->texts().join('|').toStdString();
        for (const QString& e : employees())
            EXPECT_EQ(payMaster(e), necRow(e, s)) << e.toStdString();
    }
}

// Report 47 run as the screen runs it, one service at a time, over the nets the pay generation
// stored: each employee paid through the service has his line in his pay-master row with the
// service's own field: Stanbic ("S") the sort code of his branch (empty when his branch is not on
// file) and the amount again as the listing's amount; ZB Bank ("Z") his identity number in its
// long printed form; TxtaCash ("T") the amount in cents. The other company's rows are left alone.
TEST_F(CmrRunLocal, TransferRunOfReport47KeepsEachServicesOwnField)
{
    if (HasFatalFailure())
        return;
    // Stanbic and two of its branches as their screens save them (code table rows); a third
    // branch on file for the other company only (two companies in one file).
    exec(QStringLiteral("update or insert into qvbnk (b3comp, b3bank, b3name) values ('ABC', 3, 'Stanbic') matching (b3comp, b3bank)"));
    exec(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1sortcode, b1branchno) values ('ABC', 3, 10, '03101', '12')"));
    exec(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1sortcode, b1branchno) values ('ABC', 3, 20, '03202', 'AB')"));
    exec(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1sortcode) values ('XYZ', 3, 30, '09999')"));
    struct Emp {
        QString number;
        const char* acnt;
        int branch;
        const char* idno;
    };
    const Emp emps[] = {{kCmrPaid, "123", 10, "63 222222 B 07"}, {kCmrNone, "456", 30, "tba"}, {kCmrFarm, "789", 20, "08-123456-C-44"}};
    // Each paid into his account at Stanbic, his first name and identity number as the employee
    // screen saves them; the first one's address as Personal Details keeps it. The pay generated
    // again.
    for (const Emp& e : emps)
        exec(QStringLiteral("update qvmaster set m1pmethod = 'B', m1acnt = ?, m1bank = 3, m1branch = ?, m1idno = ?, m1first = 'Tendai' "
                            "where m1comp = 'ABC' and m1number = ?"),
             {QLatin1String(e.acnt), e.branch, QLatin1String(e.idno), e.number});
    exec(QStringLiteral("update or insert into qvpersonal (p6comp, p6number, p6addr1) values ('ABC', ?, '4 Fife Ave') matching (p6comp, p6number)"),
         {kCmrPaid});
    generatePeriod();
    if (HasFatalFailure())
        return;
    std::vector<double> nets;
    for (const Emp& e : emps) {
        nets.push_back(money("qvmaster", "m1", e.number, "m1net"));
        ASSERT_GT(nets.back(), 0) << e.number.toStdString();
        ASSERT_EQ(text("qvmaster", "m1", e.number, "m1pmethod"), QStringLiteral("B")) << e.number.toStdString();
    }
    Context& c = ctx();
    c.reportno = 47;
    c.callmode = QStringLiteral("C");
    c.printmode = QStringLiteral("E");
    c.p7flag99 = QStringLiteral("N");
    c.p7flag100 = QStringLiteral("N");
    c.p7flag112 = QStringLiteral("N");
    c.p7minbank = 0;
    c.iddash = 1;
    request().pmethodcaption = QStringLiteral("Bank Transfer");
    const auto field = [&](const QString& comp, const QString& number, const char* col) {
        return scalar(QStringLiteral("select %1 from qvpmaster where p5comp = ? and p5number = ?").arg(QLatin1String(col)), {comp, number});
    };
    const QString xyzBefore = field(QStringLiteral("XYZ"), kCmrPaid, "p5field1").toString();
    struct Service {
        const char* letter;
        const char* field1[3];   // p5field1 of each employee; p5field3 "Tendai" but for TxtaCash
    };
    const Service services[] = {
        {"S", {"03101", "", "03202"}},
        {"Z", {"63-222222B07", "", "08-123456C44"}},
        {"T", {"63 222222 B 07", "tba", "08-123456-C-44"}},
    };
    for (const Service& sv : services) {
        SCOPED_TRACE(sv.letter);
        request().serviceletter = QLatin1String(sv.letter);
        vars().outfilepath = QDir(filesFolder()).filePath(QLatin1String(sv.letter) + QStringLiteral(".csv"));
        QFile::remove(vars().outfilepath);
        CommonRunBoxes b;
        b.cmbpmethod = QStringLiteral("Bank Transfer");
        b.paycurrency = QStringLiteral("N");
        dialogs->clear();
        ASSERT_TRUE(runCommonReport(b)) << dialogs->texts().join('|').toStdString();
        for (int i = 0; i < 3; ++i) {
            const Emp& e = emps[i];
            SCOPED_TRACE(e.number.toStdString());
            const bool txta = QLatin1String(sv.letter) == QLatin1String("T");
            EXPECT_EQ(field(QStringLiteral("ABC"), e.number, "p5fmedaid").toString().trimmed(), QStringLiteral("Y"));
            EXPECT_EQ(field(QStringLiteral("ABC"), e.number, "p5field1").toString().trimmed(), QLatin1String(sv.field1[i]));
            EXPECT_EQ(field(QStringLiteral("ABC"), e.number, "p5field2").toString().trimmed(), QLatin1String(e.acnt));
            EXPECT_EQ(field(QStringLiteral("ABC"), e.number, "p5field3").toString().trimmed(),
                      txta ? QString::number(cents(nets[size_t(i)])) : QStringLiteral("Tendai"));
            EXPECT_EQ(cents(field(QStringLiteral("ABC"), e.number, "p6total1").toDouble()), cents(nets[size_t(i)]));
            // The listing's amount is kept for a Stanbic line only.
            EXPECT_EQ(cents(field(QStringLiteral("ABC"), e.number, "p6total2").toDouble()),
                      QLatin1String(sv.letter) == QLatin1String("S") ? cents(nets[size_t(i)]) : 0);
        }
        EXPECT_EQ(field(QStringLiteral("XYZ"), kCmrPaid, "p5field1").toString(), xyzBefore);
    }
    // The Stanbic listing shows each line's sort code and amount, byte for byte.
    QFile f(QDir(filesFolder()).filePath(QStringLiteral("S.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray sheet = f.readAll();
    const QByteArray month = QLocale(QLocale::English).monthName(QDate::fromString(c.c2paydate, QStringLiteral("dd/MM/yyyy")).month(), QLocale::ShortFormat).toLatin1();
    const auto amount = [](double v) { return QByteArray::number(v, 'f', 2); };
    const QByteArray lines = "\"Moyo\",\"123\",\"03101\",\"" + amount(nets[0]) + "\",\"ZWG\",\"Salary " + month + "\",\"4 Fife Ave\",\"\"\r\n"
                             "\"Moyo\",\"456\",\"\",\"" + amount(nets[1]) + "\",\"ZWG\",\"Salary " + month + "\",\"\",\"\"\r\n"
                             "\"Moyo\",\"789\",\"03202\",\"" + amount(nets[2]) + "\",\"ZWG\",\"Salary " + month + "\",\"\",\"\"\r\n";
    EXPECT_TRUE(sheet.contains(lines)) << sheet.toStdString() << "\nwanted\n" << lines.toStdString();
}

// The remittance advice over an earlier period, one started at another cross rate (40) than the
// current one: once it is dispatched the company's mode, cross rate and viewed period are its own.
TEST_F(CmrRunSecondRate, PeriodValuesOfTheDispatchComeBack)
{
    if (HasFatalFailure())
        return;
    Context& c = ctx();
    ASSERT_EQ(cents(c.c3crossrate), 2500);
    c.reportno = 22;
    c.callmode = QStringLiteral("P");
    c.printmode = QStringLiteral("F");
    c.pdffolder = filesFolder();
    c.fromperiod = closedPeriods.back();
    c.toperiod = closedPeriods.back();
    c.viewperiod = openPeriod;
    dialogs->clear();
    b25select();
    EXPECT_EQ(c.p7flag122, QStringLiteral("E"));
    EXPECT_EQ(cents(c.c3crossrate), 2500);
    EXPECT_EQ(c.viewperiod, openPeriod);
}

// Report 44 as a spreadsheet over the closed periods: its title with the figure and currency
// compared, and for each employee his stored net pay of each closed period in the column of its
// pay day's month (January first), nothing in the other months, the current net pay and its
// difference from the last closed period; run twice, the same lines but for the heading's time.
TEST_F(CmrRun, MonthByMonthSpreadsheetPrintsTheStoredColumns)
{
    if (HasFatalFailure())
        return;
    Context& c = ctx();
    QSqlQuery days = dm().ibquorin.exec(QStringLiteral("select c3period, c3payday from qvcodates where c3comp = 'ABC' and c3year = ?"), {historyYear});
    while (days.next()) {
        const int p = days.value(0).toInt();
        if (p >= 0 && p < int(c.periodpayday.size()))
            c.periodpayday[size_t(p)] = days.value(1).toString().trimmed();
    }
    const auto netOf = [&](const QString& number, int period) {
        return cents(num(QStringLiteral("select t1rtnet from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                         {number, historyYear, period}));
    };
    const auto monthOf = [&](int period) { return QDate::fromString(c.periodpayday[size_t(period)], QStringLiteral("dd/MM/yyyy")).month(); };
    const auto plain = [](long long v) { return QString::number(v / 100.0, 'f', 2); };
    CommonRunBoxes b;
    b.boxes.cmbwhat = QStringLiteral("Net Pay");
    b.boxes.cmbnostra = QStringLiteral("ZWG");
    b.boxes.cmbfilter = QStringLiteral("No");
    b.boxes.cmbjustincr = QStringLiteral("No");
    b.boxes.edtpcent = 1;
    QStringList first;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        QDir().mkpath(filesFolder());
        vars().outfilepath = QDir(filesFolder()).filePath(QStringLiteral("ABC Compare.csv"));
        c.printmode = QStringLiteral("E");
        c.reportno = 44;
        c.callmode = QStringLiteral("P");
        c.viewyear = historyYear;
        c.fromperiod = closedPeriods.front();
        c.toperiod = closedPeriods.back();
        dialogs->clear();
        ASSERT_TRUE(runCommonReport(b)) << dialogs->texts().join('|').toStdString();
        c.printmode = QStringLiteral("P");
        QFile f(vars().outfilepath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty())
                lines << QString::fromUtf8(l).trimmed();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.join('\n').contains(QLatin1String("\"Month by Month Comparison\",\"ZWG Net Pay\""))) << lines.join('\n').toStdString();
        for (const QString& e : employees()) {
            SCOPED_TRACE(e.toStdString());
            QStringList cells(12, QStringLiteral("0.00"));
            for (int p : closedPeriods)
                cells[monthOf(p) - 1] = plain(netOf(e, p));
            const long long now = cents(money("qvmtd", "m3", e, "m3net"));
            cells << plain(now) << plain(now - netOf(e, closedPeriods.back()));
            const QString tail = QLatin1Char('"') + cells.join(QStringLiteral("\",\"")) + QLatin1Char('"');
            const QString key = QStringLiteral("\"%1\",\"Moyo\",").arg(e.trimmed());
            QStringList found;
            for (const QString& l : lines)
                if (l.contains(key))
                    found << l;
            ASSERT_EQ(found.size(), 1) << lines.join('\n').toStdString();
            EXPECT_TRUE(found.first().endsWith(tail)) << found.first().toStdString() << "\n" << tail.toStdString();
        }
        lines.removeFirst();
        if (pass == 0)
            first = lines;
        else
            EXPECT_EQ(lines, first);
    }
}

} // namespace
