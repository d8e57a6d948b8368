// The cost centre analysis over pay the program itself made: a company made by the take-on run, its
// employees made through their own routine in three cost centres, their salaries, a housing
// allowance, a car benefit and a rent deduction entered as input, two periods paid by pay
// generation and closed by the pay update and the third generated. Each row of the analysis is what
// the run stored for its employees, the total line the sum of its rows, the journal balances row by
// row, and nothing but the analysis's own work tables is written.
#include "exports/costanalysis.h"
#include "support/payruncompany.h"

#include "codes/allowcodes.h"
#include "exports/costlayouts.h"
#include "input/multcost.h"
#include "reports/pdftext.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/exports/qvaccumscr.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <map>

using namespace qv;

namespace {

// The employees' inputs are entered here; the cost centres besides the take-on's own are kept as
// the cost centre screen keeps them.
const QString kCstShop = QStringLiteral("  SHOP");
const QString kCstFarm = QStringLiteral("  FARM");
const QString kCstIdle = QStringLiteral("  IDLE");

struct CstStaff {
    const char* number;
    int centre;   // 0 the take-on's cost centre, 1 SHOP, 2 FARM
    double salary, usdSalary;
    double housing;   // allowance 14
    double car;       // allowance 10, a benefit
    double rent;      // deduction 7
};
const CstStaff kCstStaff[] = {
    {"    1", 0, 30000, 200, 2000, 0, 500},
    {"    2", 1, 20000, 100, 0, 1500, 0},
    {"    3", 2, 9000, 0, 600, 0, 250},
};

class CstAnalysis : public qvtest::PayRunCompany<> {
protected:
    QString centreOf(int i) const { return i == 0 ? cost : i == 1 ? kCstShop : kCstFarm; }

    // The company in currency mode `mode`, its three employees and their input; `started` as for
    // payHistory, `closed` periods paid and closed and the next one generated.
    void cstCompany(const QString& mode = QStringLiteral("N"), int closed = 2, const std::function<void(int)>& started = {},
                    const std::function<void()>& input = {})
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode);
        if (HasFatalFailure())
            return;
        for (const QString& c : {kCstShop, kCstFarm, kCstIdle})
            exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1nosplit) values ('ABC', ?, ?, 'N')"),
                 {c, QStringLiteral("Centre ") + c.trimmed()});
        const QString takeOnCost = cost;
        const bool both = mode == QLatin1String("E");
        for (const CstStaff& s : kCstStaff) {
            const QString number = QString::fromLatin1(s.number);
            cost = s.centre == 0 ? takeOnCost : s.centre == 1 ? kCstShop : kCstFarm;
            createEmployee(number, ppt);
            setSalary(number, s.salary, both ? s.usdSalary : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            int seq = 1;
            if (s.housing != 0)
                addEarning(number, seq++, 14, s.housing, 0, QStringLiteral("N"));
            if (s.car != 0)
                addEarning(number, seq++, 10, s.car, 0, QStringLiteral("N"));
            if (s.rent != 0)
                addDeduction(number, 1, 7, s.rent, QStringLiteral("N"));
        }
        cost = takeOnCost;
        if (input)
            input();
        payHistory(closed, {}, started);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
    }

    // A row of the employee's time in cost centre `centre`, `days` days, saved as the multiple cost
    // centre screen saves it.
    void saveSplit(const QString& number, const QString& centre, double days)
    {
        MultRow row;
        row.cost = centre;
        row.qty[0] = days;
        f48storeallows();   // the allowance codes the columns read, as the screen loads them
        const MultEmployee e = multEmployee(number, days);
        double rate = e.rate, salary = e.salary;
        multWorkingPay(ctx().c2sw == QLatin1String("S"), days, rate, salary);
        row.amt = multValues(row.qty, multColumns(), rate, e.overtimeBase);
        std::vector<MultRow> all = multRows(number);
        all.push_back(row);
        ASSERT_EQ(saveMultRow(number, row, multTotals(all)), QString()) << dialogs->texts().join('\n').toStdString();
    }

    costs::CostOptions current() const
    {
        const Context& c = ctx();
        costs::CostOptions o;
        o.comp = QStringLiteral("ABC");
        o.current = true;
        o.year = c.c2taxyear;
        o.fromPeriod = o.toPeriod = o.currentPeriod = c.c2period;
        o.payDate = c.c2paydate;
        o.currencyMode = c.p7flag122.isEmpty() ? QStringLiteral("N") : c.p7flag122;
        o.mixedCurrency = o.currencyMode == QLatin1String("E") || o.currencyMode == QLatin1String("C");
        o.country = c.c2country;
        o.companyNec = c.c2nec;
        o.payFrequency = c.c2paid;
        o.crossRate = 25;
        return o;
    }
    costs::CostOptions updated(int from, int to, bool actual = false) const
    {
        costs::CostOptions o = current();
        o.current = false;
        o.year = historyYear;
        o.fromPeriod = from;
        o.toPeriod = to;
        o.actual = actual;
        o.mixedCurrency = false;
        return o;
    }
    static bool analyse(const costs::CostOptions& o, costs::CostResult& r)
    {
        QString error;
        const bool ok = costs::runCostAnalysis(dm().ibquorin, o, r, &error);
        EXPECT_TRUE(ok) << error.toStdString();
        dm().ibquorin.commit();
        return ok;
    }

    static double cell(const QString& row, int code, const char* field)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvytdcost where y9comp = 'ABC' and y9cost = ? and y9code = ?").arg(QLatin1String(field)),
                   {row, code});
    }
    // Every amount of the total line is the sum of the rows'.
    static void expectTotalIsSum()
    {
        for (const char* f : {"y9amtd", "y9aytd", "y9dmtd", "y9dytd", "y9cmtd", "y9cytd", "y9maqty", "y9mdqty", "y9mcqty"}) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y9code, sum(iif(y9cost <> 'zzzzzz', %1, 0)), sum(iif(y9cost = 'zzzzzz', %1, 0)) "
                                                            "from qvytdcost where y9comp = 'ABC' group by y9code")
                                                 .arg(QString::fromLatin1(f)));
            while (q.next())
                EXPECT_EQ(cents(q.value(1).toDouble()), cents(q.value(2).toDouble())) << f << " code " << q.value(0).toInt();
        }
    }
    // Every row of `table` as text, sorted; with `comp` only that company's.
    static QStringList rows(const QString& table, const QString& comp = QString())
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from ") + table);
        while (q.next()) {
            if (!comp.isEmpty() && q.value(0).toString().trimmed() != comp)
                continue;
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join('|');
        }
        out.sort();
        return out;
    }
    // What the pay run stored, which no analysis may change.
    static QStringList stored()
    {
        QStringList all;
        for (const char* t : {"qvearn", "qvless", "qvmtd", "qvmaster", "qvloan", "qvtran", "qvytdallow", "qvytddedn", "qvpmaster", "qvmcost"})
            all << QString::fromLatin1(t) << rows(QString::fromLatin1(t));
        return all;
    }
    // A sum over the month-to-date records of the employees of cost centre `centre` (as their
    // master now says), or of all of them when `centre` is empty.
    static double mtdOf(const QString& centre, const char* expr)
    {
        QString sql = QStringLiteral("select coalesce(sum(%1), 0) from qvmtd t join qvmaster m on m.m1comp = t.m3comp and m.m1number = t.m3number "
                                     "where t.m3comp = 'ABC'")
                          .arg(QLatin1String(expr));
        QVariantList binds;
        if (!centre.isEmpty()) {
            sql += QStringLiteral(" and m.m1cost = ?");
            binds << centre;
        }
        return num(sql, binds);
    }
    // A sum over the history rows of periods from .. to, of cost centre `centre` as each row keeps
    // it (all when empty). The pay update keeps the cost centre without its leading blanks.
    double tranOf(const QString& centre, int from, int to, const char* expr) const
    {
        QString sql = QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?")
                          .arg(QLatin1String(expr));
        QVariantList binds{historyYear, from, to};
        if (!centre.isEmpty()) {
            sql += QStringLiteral(" and trim(t1cost) = ?");
            binds << centre.trimmed();
        }
        return num(sql, binds);
    }
    // The year-to-date allowance lines of `code` over periods from .. to, of the lines' own cost
    // centre `centre` (all when empty).
    double ytdAllowOf(const QString& centre, int code, int from, int to) const
    {
        QString sql = QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1year = ? and y1period between ? and ? "
                                     "and y1allow = ?");
        QVariantList binds{historyYear, from, to, code};
        if (!centre.isEmpty()) {
            sql += QStringLiteral(" and trim(y1cost) = ?");
            binds << centre.trimmed();
        }
        return num(sql, binds);
    }
};

// The current period: each cost centre's salary, allowances, deductions, PAYE, gross and net are
// the month-to-date figures and input lines of the employees the master puts in it; a cost centre
// without employees is not printed; the total line is the sum of the rows and of the period's
// stored pay; nothing the pay run stored is changed, a second company's analysis and journal stand,
// and a second run gives the same rows.
TEST_F(CstAnalysis, CurrentPeriodRowsAreTheStoredPayOfEachCostCentre)
{
    cstCompany();
    if (HasFatalFailure())
        return;
    // Two companies in one file: the other company's earlier analysis and journal.
    exec(QStringLiteral("insert into qvytdcost (y9comp, y9cost, y9code, y9amtd) values ('XYZ', ?, 14, 77)"), {cost});
    exec(QStringLiteral("insert into qvjsage (j3comp, j3acnt, j3desc, j3dramt) values ('XYZ', 'OLD', 'Old line', 5)"));
    dm().ibquorin.commit();
    const QStringList before = stored();
    const QStringList otherCost = rows(QStringLiteral("qvytdcost"), QStringLiteral("XYZ")),
                      otherJournal = rows(QStringLiteral("qvjsage"), QStringLiteral("XYZ"));
    costs::CostResult r;
    ASSERT_TRUE(analyse(current(), r));
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(rows(QStringLiteral("qvytdcost"), QStringLiteral("XYZ")), otherCost);
    EXPECT_EQ(rows(QStringLiteral("qvjsage"), QStringLiteral("XYZ")), otherJournal);

    ASSERT_GT(mtdOf(QString(), "m3gross"), 0);
    for (int i = 0; i < 3; ++i) {
        const QString c = centreOf(i);
        SCOPED_TRACE(c.toStdString());
        const CstStaff& s = kCstStaff[i];
        EXPECT_EQ(cents(cell(c, 0, "y9amtd")), cents(mtdOf(c, "m3netsal")));
        EXPECT_EQ(cents(cell(c, 0, "y9amtd")), cents(s.salary));
        EXPECT_EQ(cents(cell(c, 14, "y9amtd")), cents(s.housing));
        EXPECT_EQ(cents(cell(c, 10, "y9amtd")), cents(s.car));
        EXPECT_EQ(cents(cell(c, 7, "y9dmtd")), cents(s.rent));
        EXPECT_EQ(cents(cell(c, 100, "y9dmtd")), cents(mtdOf(c, "m3paye")));
        EXPECT_GT(cell(c, 100, "y9dmtd"), 0);
        EXPECT_EQ(cents(cell(c, 91, "y9dmtd")), cents(mtdOf(c, "m3nssae")));
        EXPECT_EQ(cents(cell(c, 91, "y9cmtd")), cents(mtdOf(c, "m3nssac")));
        // The employees counted, the gross, the printed mark.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c1acnt, c1mtd, c1print from qvcost where c1comp = 'ABC' and c1cost = ?"), {c});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString().trimmed(), QStringLiteral("1"));
        EXPECT_EQ(cents(q.value(1).toDouble()), cents(mtdOf(c, "m3gross")));
        EXPECT_EQ(q.value(2).toString().trimmed(), QStringLiteral("Y"));
    }
    EXPECT_EQ(scalar(QStringLiteral("select c1print from qvcost where c1comp = 'ABC' and c1cost = ?"), {kCstIdle}).toString().trimmed(), QStringLiteral("N"));
    int printed = 0;
    for (const costs::CostRow& row : r.rows)
        printed += row.hasData() ? 1 : 0;
    EXPECT_EQ(printed, 3);
    // The total line: the period's stored pay.
    EXPECT_EQ(cents(cell(costs::kTotalLine, 0, "y9amtd")), cents(mtdOf(QString(), "m3netsal")));
    EXPECT_EQ(cents(cell(costs::kTotalLine, 100, "y9dmtd")), cents(mtdOf(QString(), "m3paye")));
    EXPECT_EQ(cents(cell(costs::kTotalLine, 410, "y9amtd")), cents(mtdOf(QString(), "m3gross")));
    EXPECT_EQ(cents(cell(costs::kTotalLine, 410, "y9dmtd")), cents(mtdOf(QString(), "m3net")));
    expectTotalIsSum();
    EXPECT_EQ(scalar(QStringLiteral("select c2costaccum from qvcompany where c2comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(scalar(QStringLiteral("select c2costmonth from qvcompany where c2comp = 'ABC'")).toInt(), openPeriod);
    // A second run gives the same rows.
    const QStringList first = rows(QStringLiteral("qvytdcost"));
    ASSERT_TRUE(analyse(current(), r));
    EXPECT_EQ(rows(QStringLiteral("qvytdcost")), first);
}

// The updated periods by the employee's present cost centre or by the one each period was paid
// in: "    1" moves from the take-on's cost centre to FARM once period 1 is closed (as the employee
// screen saves his cost centre). By the present one his whole range is FARM's; by the actual one
// each period's history and year-to-date lines stand under the cost centre they were kept with.
// The total line is the range's stored pay either way, and nothing the runs stored is changed.
TEST_F(CstAnalysis, UpdatedPeriodsByThePresentOrTheActualCostCentre)
{
    cstCompany(QStringLiteral("N"), 2, [&](int closed) {
        if (closed == 1)
            exec(QStringLiteral("update qvmaster set m1cost = ? where m1comp = 'ABC' and m1number = '    1'"), {kCstFarm});
    });
    if (HasFatalFailure())
        return;
    const int from = closedPeriods.front(), to = closedPeriods.back();
    ASSERT_EQ(tranOf(cost, from, from, "1"), 1.0) << "period 1 of \"    1\" kept under the take-on's cost centre";
    ASSERT_EQ(tranOf(kCstFarm, to, to, "1"), 2.0) << "period 2 of \"    1\" and \"    3\" kept under FARM";
    for (bool actual : {false, true}) {
        SCOPED_TRACE(actual ? "actual" : "present");
        const QStringList before = stored();
        costs::CostResult r;
        ASSERT_TRUE(analyse(updated(from, to, actual), r));
        EXPECT_EQ(stored(), before);
        for (const QString& c : {cost, kCstShop, kCstFarm}) {
            SCOPED_TRACE(c.toStdString());
            // By the present cost centre the take-on's is nobody's; FARM has both employees' range.
            const double salary = actual ? tranOf(c, from, to, "t1netsal")
                                         : c == cost ? 0 : c == kCstFarm ? tranOf(cost, from, to, "t1netsal") + tranOf(kCstFarm, from, to, "t1netsal")
                                                                         : tranOf(c, from, to, "t1netsal");
            EXPECT_EQ(cents(cell(c, 0, "y9amtd")), cents(salary));
            const double paye = actual ? tranOf(c, from, to, "t1paye")
                                       : c == cost ? 0 : c == kCstFarm ? tranOf(cost, from, to, "t1paye") + tranOf(kCstFarm, from, to, "t1paye")
                                                                       : tranOf(c, from, to, "t1paye");
            EXPECT_EQ(cents(cell(c, 100, "y9dmtd")), cents(paye));
            const double housing = actual ? ytdAllowOf(c, 14, from, to)
                                          : c == cost ? 0 : c == kCstFarm ? ytdAllowOf(QString(), 14, from, to) : ytdAllowOf(c, 14, from, to);
            EXPECT_EQ(cents(cell(c, 14, "y9amtd")), cents(housing));
        }
        EXPECT_GT(cell(cost, 0, "y9amtd") + cell(kCstFarm, 0, "y9amtd"), 0);
        if (actual) {
            EXPECT_EQ(cents(cell(cost, 14, "y9amtd")), cents(kCstStaff[0].housing)) << "his housing of period 1";
            EXPECT_EQ(cents(cell(kCstFarm, 14, "y9amtd")), cents(kCstStaff[0].housing + 2 * kCstStaff[2].housing));
        }
        EXPECT_EQ(cents(cell(costs::kTotalLine, 0, "y9amtd")), cents(tranOf(QString(), from, to, "t1netsal")));
        EXPECT_EQ(cents(cell(costs::kTotalLine, 100, "y9dmtd")), cents(tranOf(QString(), from, to, "t1paye")));
        EXPECT_EQ(cents(cell(costs::kTotalLine, 14, "y9amtd")), cents(ytdAllowOf(QString(), 14, from, to)));
        EXPECT_EQ(cents(cell(costs::kTotalLine, 10, "y9amtd")), cents(ytdAllowOf(QString(), 10, from, to)));
        expectTotalIsSum();
    }
}

// The journal of the updated periods by the actual cost centre: one row for each cost centre a
// period was paid in (the take-on's, SHOP and FARM, "    1" having moved), each balancing, its net
// pay lines the range's stored nets with the car benefit beside them.
TEST_F(CstAnalysis, UpdatedPeriodsJournalBalancesPerActualCostCentre)
{
    cstCompany(QStringLiteral("N"), 2, [&](int closed) {
        if (closed == 1)
            exec(QStringLiteral("update qvmaster set m1cost = ? where m1comp = 'ABC' and m1number = '    1'"), {kCstFarm});
    });
    if (HasFatalFailure())
        return;
    const int from = closedPeriods.front(), to = closedPeriods.back();
    costs::CostOptions o = updated(from, to, true);
    o.journal = true;
    costs::CostResult r;
    ASSERT_TRUE(analyse(o, r));
    ASSERT_EQ(r.journal.size(), 3u);
    long double net = 0;
    for (const costs::JournalRow& j : r.journal) {
        EXPECT_EQ(cents(double(j.debits)), cents(double(j.credits))) << j.cost.toStdString();
        long double rowNet = 0;
        for (const costs::JournalLine& l : j.lines)
            if (l.letter == QLatin1Char('P'))
                rowNet += l.credit;
        EXPECT_EQ(cents(double(rowNet)), cents(tranOf(j.cost, from, to, "t1net") + tranOf(j.cost, from, to, "t1ben"))) << j.cost.toStdString();
        net += rowNet;
    }
    EXPECT_EQ(cents(double(net)), cents(tranOf(QString(), from, to, "t1net + t1ben")));
    // The signed journal lines add up to nothing; the net pay account is the range's nets and benefits.
    std::map<QString, double> lines;
    double sum = 0;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select j3acnt, j3dramt from qvjsage where j3comp = 'ABC'"));
    while (q.next()) {
        lines[q.value(0).toString().trimmed()] += q.value(1).toDouble();
        sum += q.value(1).toDouble();
    }
    EXPECT_EQ(cents(sum), 0);
    EXPECT_EQ(cents(lines[QStringLiteral("11120")]), -cents(tranOf(QString(), from, to, "t1net + t1ben")));
    EXPECT_EQ(cents(lines[QStringLiteral("11115")]), -cents(tranOf(QString(), from, to, "t1paye")));
}

// Report 1 over updated periods: the first column the range's last period, the second the whole
// range, each the year-to-date lines and history the runs kept; the cost centre's gross likewise.
// Its journal is the month's and balances.
TEST_F(CstAnalysis, ReportOneHoldsTheLastPeriodAndTheWholeRange)
{
    cstCompany();
    if (HasFatalFailure())
        return;
    const int from = closedPeriods.front(), to = closedPeriods.back();
    costs::CostOptions o = updated(from, to);
    o.reportno = 1;
    costs::CostResult r;
    ASSERT_TRUE(analyse(o, r));
    for (int i = 0; i < 3; ++i) {
        const QString c = centreOf(i);
        SCOPED_TRACE(c.toStdString());
        EXPECT_EQ(cents(cell(c, 14, "y9amtd")), cents(ytdAllowOf(c, 14, to, to)));
        EXPECT_EQ(cents(cell(c, 14, "y9aytd")), cents(ytdAllowOf(c, 14, from, to)));
        EXPECT_EQ(cents(cell(c, 0, "y9amtd")), cents(tranOf(c, to, to, "t1netsal")));
        EXPECT_EQ(cents(cell(c, 0, "y9aytd")), cents(tranOf(c, from, to, "t1netsal")));
        EXPECT_EQ(cents(cell(c, 100, "y9dmtd")), cents(tranOf(c, to, to, "t1paye")));
        EXPECT_EQ(cents(cell(c, 100, "y9dytd")), cents(tranOf(c, from, to, "t1paye")));
        EXPECT_EQ(cents(cell(c, 91, "y9cmtd")), cents(tranOf(c, to, to, "t1nssac")));
        EXPECT_EQ(cents(cell(c, 91, "y9cytd")), cents(tranOf(c, from, to, "t1nssac")));
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c1mtd, c1ytd from qvcost where c1comp = 'ABC' and c1cost = ?"), {c});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(cents(q.value(0).toDouble()), cents(tranOf(c, to, to, "t1gross")));
        EXPECT_EQ(cents(q.value(1).toDouble()), cents(tranOf(c, from, to, "t1gross")));
    }
    EXPECT_GT(cell(cost, 0, "y9aytd"), cell(cost, 0, "y9amtd"));
    expectTotalIsSum();
    o.journal = true;
    ASSERT_TRUE(analyse(o, r));
    ASSERT_FALSE(r.journal.empty());
    for (const costs::JournalRow& j : r.journal)
        EXPECT_EQ(cents(double(j.debits)), cents(double(j.credits))) << j.cost.toStdString();
}

// A 2024 history whose first period was paid in ZWL and the second in ZWG: the analysis of both
// periods, as the screen sets it up, headed in ZWG, restates the ZWL period's local amounts in ZWG (at the fixed rate of the
// changeover, to the cent) before adding the ZWG period's, so each cost centre holds twice its
// employees' pay of a month, and the total line the sum of the rows.
TEST_F(CstAnalysis, ZwlPeriodOf2024IsRestatedInZwgBeforeItIsAdded)
{
    zwlCompany2024(
        [&] {
            for (const QString& c : {kCstShop, kCstFarm})
                exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1nosplit) values ('ABC', ?, ?, 'N')"),
                     {c, QStringLiteral("Centre ") + c.trimmed()});
            const QString own = cost;
            for (const CstStaff& s : kCstStaff) {
                cost = s.centre == 0 ? own : s.centre == 1 ? kCstShop : kCstFarm;
                createEmployee(QString::fromLatin1(s.number), ppt);
                if (s.housing != 0)
                    addEarning(QString::fromLatin1(s.number), 1, 14, s.housing, 0, QStringLiteral("N"));
            }
            cost = own;
        },
        [&](double factor) {
            for (const CstStaff& s : kCstStaff) {
                const QString number = QString::fromLatin1(s.number);
                setSalary(number, s.salary * factor, 0, QStringLiteral("m1pmethod = 'C'"));
                exec(QStringLiteral("update qvearn set e2amt = ? where e2comp = 'ABC' and e2number = ? and e2allow = 14"), {s.housing * factor, number});
            }
        });
    if (HasFatalFailure())
        return;
    ASSERT_EQ(zwlClosed.size(), 1u);
    const int from = closedPeriods.front(), to = closedPeriods.back();
    ASSERT_EQ(cents(tranOf(QString(), from, from, "t1netsal")), cents((9000 + 20000 + 30000) * kZwlPerZwg)) << "period 1 paid in ZWL";
    // The options as the screen takes them for the updated periods of the year: the ZWL period
    // among them, as the history's company totals mark it.
    ctx().printmode = QStringLiteral("P");
    ctx().reportno = 2;
    ctx().periodrange = QStringLiteral("N");
    Tqvaccum screen;
    screen.findChild<QComboBox*>(QStringLiteral("cmbcurrent"))->setCurrentText(QStringLiteral("No"));
    ctx().viewyear = 2024;
    ctx().fromperiod = from;
    ctx().toperiod = to;
    costs::CostOptions o = screen.options();
    ASSERT_FALSE(o.current);
    ASSERT_EQ(o.year, 2024);
    ASSERT_EQ(o.fromPeriod, from);
    ASSERT_EQ(o.toPeriod, to);
    ASSERT_EQ(o.zwlPeriods.count(zwlClosed.front()), 1u) << "the ZWL period of the range";
    EXPECT_TRUE(o.zwlPeriods.at(zwlClosed.front()) == 0 || o.zwlPeriods.at(zwlClosed.front()) == kZwlPerZwg)
        << "the ZiG rate, not the cross rate: " << o.zwlPeriods.at(zwlClosed.front());
    EXPECT_EQ(o.zwlPeriods.count(to), 0u) << "the ZWG period";
    costs::CostResult r;
    ASSERT_TRUE(analyse(o, r));
    auto restated = [&](const QString& c, const char* expr) {
        return std::round(tranOf(c, from, from, expr) / kZwlPerZwg * 100) / 100 + tranOf(c, to, to, expr);
    };
    for (int i = 0; i < 3; ++i) {
        const QString c = centreOf(i);
        SCOPED_TRACE(c.toStdString());
        const CstStaff& s = kCstStaff[i];
        EXPECT_EQ(cents(cell(c, 0, "y9amtd")), cents(2 * s.salary));
        EXPECT_EQ(cents(cell(c, 0, "y9amtd")), cents(restated(c, "t1netsal")));
        EXPECT_EQ(cents(cell(c, 14, "y9amtd")), cents(2 * s.housing));
        EXPECT_EQ(cents(cell(c, 100, "y9dmtd")), cents(restated(c, "t1paye")));
        EXPECT_EQ(cents(cell(c, 91, "y9cmtd")), cents(restated(c, "t1nssac")));
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c1mtd from qvcost where c1comp = 'ABC' and c1cost = ?"), {c});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(cents(q.value(0).toDouble()), cents(restated(c, "t1gross")));
    }
    expectTotalIsSum();
}

// Split costs over the current period: "    1"'s time of the period saved in two cost centres (12
// days in the take-on's, 10 in SHOP) by the multiple cost centre screen, the period paid with split
// costing on. Without the split his pay stands whole under his own cost centre, the AIDS levy
// lines the levy the run stored beside each PAYE; with it each of his amounts is spread by the
// rows' share of his hours (0.5454 for 12 of 22, to the cent, the last row taking the rest), so
// that his rows add up to what the run stored. Each split row counts him once with its hours as
// its net time; the journal balances row by row.
TEST_F(CstAnalysis, SplitCostsSpreadAnEmployeeOverHisSplitRows)
{
    takeOnCompany();
    if (HasFatalFailure())
        return;
    setCurrencyMode(QStringLiteral("N"));
    if (HasFatalFailure())
        return;
    exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1nosplit) values ('ABC', ?, 'Shop', 'N')"), {kCstShop});
    const QString one = QStringLiteral("    1"), two = QStringLiteral("    2");
    createEmployee(one, ppt);
    setSalary(one, 30000, 0, QStringLiteral("m1pmethod = 'C', m1days = 22"));
    addEarning(one, 1, 14, 2200, 0, QStringLiteral("N"));
    const QString own = cost;
    cost = kCstShop;
    createEmployee(two, ppt);
    setSalary(two, 20000, 0, QStringLiteral("m1pmethod = 'C', m1days = 22"));
    cost = own;
    exec(QStringLiteral("update qvparam set p7flag43 = 'Y' where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ctx().accesslevel = QStringLiteral("Y");
    saveSplit(one, cost, 12);
    saveSplit(one, kCstShop, 10);
    if (HasFatalFailure())
        return;
    // Two companies in one file: another company's split row for "    2", which is not his.
    exec(QStringLiteral("insert into qvmcost (c10comp, c10number, c10cost, c10hours) values ('XYZ', ?, ?, 10)"), {two, cost});
    generatePeriod();
    if (HasFatalFailure())
        return;
    dm().ibquorin.commit();
    auto of = [&](const QString& number, const char* f) { return money("qvmtd", "m3", number, f); };
    ASSERT_GT(of(one, "m3aids"), 0);
    ASSERT_EQ(cents(of(one, "m3netsal")), 3000000) << "22 days of the rows at his rate";
    // The first row's part of an amount of "    1", and the last row's.
    // His share in the first row: 12 of 22 to four decimals as the program rounds them
    // (nearest of 5,454.5454 - 0.1 ten-thousandths: 0.5454).
    const double share = std::round(12.0 / 22 * 10000 - 0.1) / 10000;
    ASSERT_EQ(share, 0.5454);
    auto first = [&](double v) { return std::round(v * share * 100) / 100; };
    auto last = [&](double v) { return v - first(v); };
    for (bool split : {false, true}) {
        SCOPED_TRACE(split ? "split" : "whole");
        const QStringList before = stored();
        costs::CostOptions o = current();
        o.aids = true;
        o.splitCosts = split;
        o.journal = true;
        costs::CostResult r;
        ASSERT_TRUE(analyse(o, r));
        EXPECT_EQ(stored(), before);
        struct Line {
            int code;
            const char* field;
            double ownPart, shopPart;
        };
        const double salary = of(one, "m3netsal"), levy = of(one, "m3aids"), excl = of(one, "m3paye") - levy;
        const std::vector<Line> lines = {
            {0, "y9amtd", split ? first(salary) : salary, (split ? last(salary) : 0) + of(two, "m3netsal")},
            {14, "y9amtd", split ? first(2200) : 2200, split ? last(2200) : 0},
            {102, "y9dmtd", split ? first(levy) : levy, (split ? last(levy) : 0) + of(two, "m3aids")},
            {101, "y9dmtd", split ? first(excl) : excl, (split ? last(excl) : 0) + of(two, "m3paye") - of(two, "m3aids")},
            {100, "y9dmtd", 0, 0},
            {91, "y9cmtd", split ? first(of(one, "m3nssac")) : of(one, "m3nssac"), (split ? last(of(one, "m3nssac")) : 0) + of(two, "m3nssac")},
        };
        for (const Line& l : lines) {
            EXPECT_EQ(cents(cell(cost, l.code, l.field)), cents(l.ownPart)) << l.code;
            EXPECT_EQ(cents(cell(kCstShop, l.code, l.field)), cents(l.shopPart)) << l.code;
        }
        EXPECT_EQ(cents(cell(costs::kTotalLine, 0, "y9amtd")), cents(mtdOf(QString(), "m3netsal")));
        EXPECT_EQ(cents(cell(costs::kTotalLine, 102, "y9dmtd")), cents(mtdOf(QString(), "m3aids")));
        EXPECT_EQ(cents(cell(costs::kTotalLine, 101, "y9dmtd") + cell(costs::kTotalLine, 102, "y9dmtd")), cents(mtdOf(QString(), "m3paye")));
        expectTotalIsSum();
        auto work = [&](const QString& c, const char* f) {
            return scalar(QStringLiteral("select %1 from qvcost where c1comp = 'ABC' and c1cost = ?").arg(QLatin1String(f)), {c});
        };
        EXPECT_EQ(work(kCstShop, "c1acnt").toString().trimmed(), split ? QStringLiteral("2") : QStringLiteral("1"));
        EXPECT_EQ(work(cost, "c1acnt").toString().trimmed(), QStringLiteral("1"));
        if (split)
            EXPECT_EQ(cents(work(cost, "c1nettime").toDouble()), 1200);
        ASSERT_FALSE(r.journal.empty());
        for (const costs::JournalRow& j : r.journal)
            EXPECT_EQ(cents(double(j.debits)), cents(double(j.credits))) << j.cost.toStdString();
    }
}

// The journal of the current period: a row for each cost centre paid, each balancing; the net pay
// account credits the stored nets with the car benefit beside them, PAYE the stored PAYE, and an
// allowance the accounts screen maps to an account of its own is debited there, out of the gross
// pay account; a second journal replaces the first. The Pastel file holds the journal's lines, the
// description's quotes doubled, the amounts as stored.
TEST_F(CstAnalysis, CurrentJournalBalancesMapsAnAllowanceAndWritesThePastelFile)
{
    cstCompany();
    if (HasFatalFailure())
        return;
    costs::CostOptions o = current();
    o.journal = true;
    costs::CostResult r;
    ASSERT_TRUE(analyse(o, r));
    auto journal = [] {
        std::map<QString, double> lines;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select j3acnt, j3dramt from qvjsage where j3comp = 'ABC'"));
        while (q.next())
            lines[q.value(0).toString().trimmed()] += q.value(1).toDouble();
        return lines;
    };
    const std::map<QString, double> unmapped = journal();
    // Allowance 14 mapped to an account of its own, a code table row as the accounts screen keeps it.
    exec(QStringLiteral("insert into qvacnt (a2comp, a2cost, a2ad, a2code, a2acnt, a2desc) values ('ABC', 'One Ac', 'A', 14, '      4000', 'Housing \"Staff\"')"));
    dm().ibquorin.commit();
    ASSERT_TRUE(analyse(o, r));
    ASSERT_EQ(r.journal.size(), 3u);
    for (const costs::JournalRow& j : r.journal)
        EXPECT_EQ(cents(double(j.debits)), cents(double(j.credits))) << j.cost.toStdString();
    const std::map<QString, double> lines = journal();
    double sum = 0;
    for (const auto& kv : lines)
        sum += kv.second;
    EXPECT_EQ(cents(sum), 0);
    const double housing = kCstStaff[0].housing + kCstStaff[2].housing, car = kCstStaff[1].car;
    // The cost centres keep no department: the mapped account stands without one.
    ASSERT_TRUE(lines.count(QStringLiteral("-4000"))) << "the mapped account";
    EXPECT_EQ(cents(lines.at(QStringLiteral("-4000"))), cents(housing));
    ASSERT_EQ(cents(mtdOf(QString(), "m3ben")), cents(car));
    // The gross pay with the benefit, less the mapped allowance once it has an account of its own.
    EXPECT_EQ(cents(unmapped.at(QStringLiteral("11110"))), cents(mtdOf(QString(), "m3gross") + mtdOf(QString(), "m3ben")));
    EXPECT_EQ(cents(lines.at(QStringLiteral("11110"))), cents(unmapped.at(QStringLiteral("11110")) - housing));
    EXPECT_EQ(cents(lines.at(QStringLiteral("11120"))), -cents(mtdOf(QString(), "m3net") + mtdOf(QString(), "m3ben")));
    EXPECT_EQ(cents(lines.at(QStringLiteral("11115"))), -cents(mtdOf(QString(), "m3paye")));

    // The Pastel file: one line a journal line.
    qvtest::TempRoot files;
    const QString path = files.file(QStringLiteral("ABC Pastel.csv"));
    QString error;
    ASSERT_TRUE(costs::writePastelFile(dm().ibquorin, QStringLiteral("ABC"), ctx().c2paydate, false, path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QDate pay = QDate::fromString(ctx().c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    ASSERT_TRUE(pay.isValid());
    const QString head = QStringLiteral("\"%1/%2/%3\",\"%2\",\"%1\",\"%3\",").arg(pay.month()).arg(pay.day()).arg(pay.year());
    auto line = [&](const QString& account, const QString& desc, double amount) {
        return (head + QStringLiteral("\"%1\",\"%2\",\"%3\",\"0\"\r\n").arg(account.leftJustified(20), desc, costs::pastelAmount(amount))).toLatin1();
    };
    EXPECT_TRUE(bytes.contains(line(QStringLiteral("     11120"), QStringLiteral("Net Pay"), lines.at(QStringLiteral("11120"))))) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(line(QStringLiteral("     11115"), QStringLiteral("PAYE"), lines.at(QStringLiteral("11115"))))) << bytes.toStdString();
    const QByteArray quoted("\"Housing \"\"Staff\"\"\"");
    EXPECT_TRUE(bytes.contains(quoted)) << bytes.toStdString();
    EXPECT_EQ(bytes.count("\r\n"), num(QStringLiteral("select count(*) from qvjsage where j3comp = 'ABC'")));
    // With the converted amounts: a ninth field and the company's total line, debits less credits 0.
    const QByteArray nine = costs::pastelCsv(dm().ibquorin, QStringLiteral("ABC"), ctx().c2paydate, true);
    const QByteArray totalLine = ("\"" + ctx().c2paydate.trimmed() + QStringLiteral("\",\"%1\",\"%2\",\"%3\",\"Company\",\"Total\",").arg(pay.day()).arg(pay.month()).arg(pay.year()))
                                     .toLatin1();
    EXPECT_TRUE(nine.contains(totalLine)) << nine.toStdString();
    EXPECT_TRUE(nine.endsWith("\"0\"\r\n")) << nine.toStdString();
    EXPECT_EQ(nine.count("\r\n"), bytes.count("\r\n") + 1);
}

// A journal that does not balance is refused, naming the cost centre and the difference, and every
// table stays as it was; so does a run that fails while posting or while writing the journal.
TEST_F(CstAnalysis, AJournalThatCannotBeWrittenLeavesEveryTableAsBefore)
{
    cstCompany();
    if (HasFatalFailure())
        return;
    costs::CostOptions o = current();
    o.journal = true;
    costs::CostResult r;
    ASSERT_TRUE(analyse(o, r));
    auto tables = [] {
        QStringList all;
        for (const char* t : {"qvjsage", "qvytdcost", "qvcost", "qvcompany", "qvacno"})
            all << QString::fromLatin1(t) << rows(QString::fromLatin1(t));
        return all;
    };
    const QStringList before = tables(), pay = stored();
    struct Case {
        const char* name;
        const char* ddl[2];
        const char* message;
    };
    const Case cases[] = {
        {"a failure while posting",
         {"create exception qvcsttestpost 'forced posting failure'",
          "create trigger qvcsttestposttrg for qvytdcost before insert as begin if (new.y9code = 410) then exception qvcsttestpost; end"},
         "forced posting failure"},
        {"a failure while writing the journal",
         {"create exception qvcsttestjnl 'forced journal failure'",
          "create trigger qvcsttestjnltrg for qvjsage before insert as begin if (new.j3acnt starting with '     11115') then exception qvcsttestjnl; end"},
         "forced journal failure"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (const char* d : k.ddl)
            exec(QString::fromLatin1(d));
        dm().ibquorin.commit();
        QString error;
        EXPECT_FALSE(costs::runCostAnalysis(dm().ibquorin, o, r, &error));
        EXPECT_TRUE(error.contains(QLatin1String(k.message))) << error.toStdString();
        dm().ibquorin.commit();
        EXPECT_EQ(tables(), before);
        exec(QStringLiteral("drop trigger ") + QString::fromLatin1(k.ddl[1]).section(QLatin1Char(' '), 2, 2));
        dm().ibquorin.commit();
    }
    // A net the run never stores, one cent off his gross less his deductions, written by hand to
    // show that a row which does not balance stops the journal.
    exec(QStringLiteral("update qvmtd set m3net = m3net + 1 where m3comp = 'ABC' and m3number = '    1'"));
    dm().ibquorin.commit();
    const QStringList damaged = stored();
    QString error;
    EXPECT_FALSE(costs::runCostAnalysis(dm().ibquorin, o, r, &error));
    EXPECT_TRUE(error.contains(QLatin1String("1.00"))) << error.toStdString();
    EXPECT_TRUE(error.contains(cost.trimmed())) << error.toStdString();
    dm().ibquorin.commit();
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(stored(), damaged);
    EXPECT_NE(damaged, pay);
}

// By pay point over the updated periods: "    3" paid at a second pay point from the start and
// "    2" moved to it once period 1 is closed (as the employee screen saves his pay point). Each pay
// point's row holds the history and year-to-date lines of the periods paid there; the total line is
// the range's; the pay-point layout prints a group per pay point with its lines.
TEST_F(CstAnalysis, ByPayPointTakesThePayPointOfEachPeriod)
{
    const QString branch = QStringLiteral("  2");
    cstCompany(QStringLiteral("N"), 2, [&](int closed) {
        if (closed == 1) {
            // A second pay point, a code table row as the Pay Points screen saves it.
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Branch')"), {branch});
            exec(QStringLiteral("update qvmaster set m1ppt = ? where m1comp = 'ABC' and m1number in ('    2', '    3')"), {branch});
        }
    });
    if (HasFatalFailure())
        return;
    const int from = closedPeriods.front(), to = closedPeriods.back();
    auto tranAt = [&](const QString& p, const char* expr) {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ? and t1ppt = ?")
                       .arg(QLatin1String(expr)),
                   {historyYear, from, to, p});
    };
    auto ytdAt = [&](const QString& p, int code) {
        return num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1year = ? and y1period between ? and ? "
                                  "and y1ppt = ? and y1allow = ?"),
                   {historyYear, from, to, p, code});
    };
    ASSERT_EQ(tranAt(branch, "1"), 2.0) << "period 2 of \"    2\" and \"    3\" paid at the branch";
    costs::CostOptions o = updated(from, to);
    o.byPayPoint = true;
    costs::CostResult r;
    ASSERT_TRUE(analyse(o, r));
    for (const QString& p : {ppt, branch}) {
        SCOPED_TRACE(p.toStdString());
        EXPECT_EQ(cents(cell(p, 0, "y9amtd")), cents(tranAt(p, "t1netsal")));
        EXPECT_EQ(cents(cell(p, 100, "y9dmtd")), cents(tranAt(p, "t1paye")));
        EXPECT_EQ(cents(cell(p, 14, "y9amtd")), cents(ytdAt(p, 14)));
        EXPECT_EQ(cents(cell(p, 10, "y9amtd")), cents(ytdAt(p, 10)));
    }
    // The branch: period 2 of both; the first pay point: "    1" both periods, the others period 1.
    EXPECT_EQ(cents(cell(branch, 0, "y9amtd")), cents(kCstStaff[1].salary + kCstStaff[2].salary));
    EXPECT_EQ(cents(cell(ppt, 0, "y9amtd")), cents(2 * kCstStaff[0].salary + kCstStaff[1].salary + kCstStaff[2].salary));
    EXPECT_EQ(cents(cell(costs::kTotalLine, 0, "y9amtd")), cents(tranOf(QString(), from, to, "t1netsal")));
    expectTotalIsSum();

    costs::CostCaptions cap;
    cap.current = false;
    cap.newPage = false;
    costs::Tqvaccumform form;
    form.build(dm().ibquorin, QStringLiteral("ABC"), true, cap);
    qvtest::TempRoot files;
    const QString pdf = files.file(QStringLiteral("ppt.pdf"));
    ASSERT_TRUE(rep::writePdf(rep::render(*form.QuickRep3), pdf));
    QString all;
    for (int page = 1; page <= qvtest::pdfPageCount(pdf); ++page)
        all += qvtest::pdfPageLines(pdf, page).join('\n') + '\n';
    EXPECT_TRUE(all.contains(QStringLiteral("Pay Point 2 Branch"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("14 Housing Allowance ") + QLocale(QLocale::English).toString(cell(branch, 14, "y9amtd"), 'f', 2)))
        << all.toStdString();
}

// A cost-centre range leaves the others out: from FARM to SHOP (as the screen takes the codes,
// right-justified) the rows and the total line are theirs alone, the take-on's cost centre ("     1")
// before the range.
TEST_F(CstAnalysis, ACostCentreRangeLeavesTheOthersOut)
{
    cstCompany();
    if (HasFatalFailure())
        return;
    costs::CostOptions o = current();
    o.fromCost = costs::costKey(QStringLiteral("FARM"));
    o.toCost = costs::costKey(QStringLiteral("SHOP"));
    costs::CostResult r;
    ASSERT_TRUE(analyse(o, r));
    EXPECT_TRUE(r.messages.isEmpty()) << r.messages.join('\n').toStdString();
    EXPECT_EQ(cents(cell(cost, 0, "y9amtd")), 0);
    EXPECT_EQ(cents(cell(cost, 14, "y9amtd")), 0);
    EXPECT_EQ(cents(cell(kCstFarm, 0, "y9amtd")), cents(kCstStaff[2].salary));
    EXPECT_EQ(cents(cell(costs::kTotalLine, 0, "y9amtd")), cents(mtdOf(kCstFarm, "m3netsal") + mtdOf(kCstShop, "m3netsal")));
    EXPECT_EQ(cents(cell(costs::kTotalLine, 14, "y9amtd")), cents(kCstStaff[2].housing));
    EXPECT_EQ(cents(cell(costs::kTotalLine, 410, "y9amtd")), cents(mtdOf(kCstFarm, "m3gross") + mtdOf(kCstShop, "m3gross")));
    EXPECT_EQ(cents(cell(costs::kTotalLine, 100, "y9dmtd")), cents(mtdOf(kCstFarm, "m3paye") + mtdOf(kCstShop, "m3paye")));
    expectTotalIsSum();
}

// The spreadsheet and the printed report of the current period show the posted rows: each cost
// centre's salary, housing and PAYE lines as the run stored them, the company's gross and net pay on
// the total line; the printed journal its gross pay.
TEST_F(CstAnalysis, SpreadsheetReportAndJournalLayoutsShowThePostedRows)
{
    cstCompany();
    if (HasFatalFailure())
        return;
    costs::CostResult r;
    ASSERT_TRUE(analyse(current(), r));
    costs::CostCaptions c;
    c.company = QStringLiteral("ABC Acme Trading");
    c.version = QStringLiteral("V1");
    c.dateCaption = QStringLiteral("Paydate ") + ctx().c2paydate;
    c.yearCaption = QStringLiteral("Pay Period  %1").arg(openPeriod);
    c.updates = QStringLiteral("Pay Updates 2");
    c.costCentres = 3;
    costs::Tqvecostform sheet;
    sheet.build(dm().ibquorin, QStringLiteral("ABC"), c, QStringLiteral("05/03/2025 10:00"));
    const QByteArray csv = rep::csvBytes(rep::render(*sheet.QuickRep2, false));
    auto amount = [](double v) { return QByteArray::number(v, 'f', 2); };
    const QList<QByteArray> lines = csv.split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[1], "\"Cost\",\"Centre\",\"Allow\",\"Code\",\"Allowance\",\"Dedn\",\"Code\",\"Dedns\",\"Company\",\"Code\",\"Company\",\"Allowance\"\r");
    const QByteArray salaryLine = "\"0\",\"Net Salary\",\"" + amount(cell(cost, 0, "y9amtd")) + "\",";
    const QByteArray housingLine = "\"14\",\"Housing Allowance\",\"" + amount(cell(cost, 14, "y9amtd")) + "\",";
    const QByteArray payeLine = "\"100\",\"PAYE\",\"" + amount(cell(cost, 100, "y9dmtd")) + "\",";
    EXPECT_TRUE(csv.contains(salaryLine)) << csv.toStdString();
    EXPECT_TRUE(csv.contains(housingLine)) << csv.toStdString();
    EXPECT_TRUE(csv.contains(payeLine)) << csv.toStdString();
    const QByteArray total = "\"zzzzzz\",\"Total Costs\",\"410\",\"Gross Pay\",\"" + amount(mtdOf(QString(), "m3gross")) + "\",\"410\",\"Net Pay\",\"" +
                             amount(mtdOf(QString(), "m3net")) + "\",";
    EXPECT_TRUE(csv.contains(total)) << csv.toStdString();
    const QByteArray withBenefits = "\"zzzzzz\",\"Total Costs\",\"411\",\"Gross + Benefits\",\"" +
                                    amount(mtdOf(QString(), "m3gross + m3ben")) + "\",\"411\",\"Net + Benefits\",\"" +
                                    amount(mtdOf(QString(), "m3net + m3ben")) + "\",";
    EXPECT_TRUE(csv.contains(withBenefits)) << csv.toStdString();
    // The printed total line is the sum of the printed cost centres' lines.
    std::map<QByteArray, std::pair<long long, long long>> gross;   // cost centre -> gross, net in cents
    for (const QByteArray& l : lines) {
        const QList<QByteArray> f = l.trimmed().split(',');
        if (f.size() >= 8 && f[2] == "\"410\"")
            gross[f[0]] = {cents(f[4].mid(1, f[4].size() - 2).toDouble()), cents(f[7].mid(1, f[7].size() - 2).toDouble())};
    }
    ASSERT_EQ(gross.size(), 4u);
    long long sumGross = 0, sumNet = 0;
    for (const auto& [centre, g] : gross)
        if (centre != "\"zzzzzz\"") {
            sumGross += g.first;
            sumNet += g.second;
        }
    EXPECT_EQ(gross["\"zzzzzz\""].first, sumGross);
    EXPECT_EQ(gross["\"zzzzzz\""].second, sumNet);

    costs::Tqvaccumform form;
    form.build(dm().ibquorin, QStringLiteral("ABC"), false, c);
    qvtest::TempRoot files;
    const QString pdf = files.file(QStringLiteral("costs.pdf"));
    ASSERT_TRUE(rep::writePdf(rep::render(*form.QuickRep1), pdf));
    QString all;
    for (int page = 1; page <= qvtest::pdfPageCount(pdf); ++page)
        all += qvtest::pdfPageLines(pdf, page).join('\n') + '\n';
    const QLocale en(QLocale::English);
    EXPECT_TRUE(all.contains(QStringLiteral("Cost Centre Analysis")));
    EXPECT_TRUE(all.contains(QStringLiteral("Cost Centre SHOP Centre SHOP"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("14 Housing Allowance ") + en.toString(cell(cost, 14, "y9amtd"), 'f', 2))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("100 PAYE ") + en.toString(cell(kCstShop, 100, "y9dmtd"), 'f', 2))) << all.toStdString();

    costs::CostOptions o = current();
    o.journal = true;
    ASSERT_TRUE(analyse(o, r));
    costs::Tqvjournalform journal;
    journal.build(dm().ibquorin, QStringLiteral("ABC"), c, QStringLiteral("05/03/2025 10:00"));
    const QString jpdf = files.file(QStringLiteral("journal.pdf"));
    ASSERT_TRUE(rep::writePdf(rep::render(*journal.QuickRep1), jpdf));
    const QString jt = qvtest::pdfPageLines(jpdf, 1).join('\n');
    EXPECT_TRUE(jt.contains(QStringLiteral("Salaries Journal")));
    EXPECT_TRUE(jt.contains(QStringLiteral("11110 Gross Pay ") + en.toString(mtdOf(QString(), "m3gross") + mtdOf(QString(), "m3ben"), 'f', 2))) << jt.toStdString();
}

// A company paying both currencies: "    1"'s overtime (allowance 1, kept in both currencies as
// the allowance codes screen marks it "B") is paid in US$ as well, which the pay run books as its
// US$ back-pay line (code 221). Over the current period the US$ salary and the US$ PAYE stand on
// the US$ side, and the local journal holds none of them and balances. Over the updated periods of
// two currencies the US$ back-pay line is on the US$ side too, so the local gross is the history's.
TEST_F(CstAnalysis, BothCurrenciesKeepTheUsSideApart)
{
    const QString one = QStringLiteral("    1");
    cstCompany(
        QStringLiteral("E"), 2,
        [&](int) {
            // The overtime of the month, entered again each period (the pay update clears it).
            addEarning(one, 5, 1, 0, 4, QStringLiteral("N"));
        },
        [&] {
            exec(QStringLiteral("update qvallow set a1nstflag = 'B' where a1comp = 'ABC' and a1allow = 1"));
            addEarning(one, 5, 1, 0, 4, QStringLiteral("N"));
        });
    if (HasFatalFailure())
        return;
    const int from = closedPeriods.front(), to = closedPeriods.back();
    const double usdBackPay = num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1year = ? and y1period between ? and ? "
                                                 "and y1allow = 221"),
                                  {historyYear, from, to});
    ASSERT_GT(usdBackPay, 0) << "the US$ overtime booked as its back-pay line";

    // The current period.
    {
        costs::CostOptions o = current();
        o.journal = true;
        costs::CostResult r;
        ASSERT_TRUE(analyse(o, r));
        for (int i = 0; i < 3; ++i) {
            const QString c = centreOf(i);
            SCOPED_TRACE(c.toStdString());
            EXPECT_EQ(cents(cell(c, 0, "y9amtd")), cents(mtdOf(c, "m3netsal")));
            EXPECT_EQ(cents(cell(c, 100, "y9aytd")), cents(mtdOf(c, "m3nstsal")));
            EXPECT_EQ(cents(cell(c, 100, "y9aytd")), cents(kCstStaff[i].usdSalary));
            EXPECT_EQ(cents(cell(c, 111, "y9dytd")), cents(mtdOf(c, "m3nstpaye")));
            EXPECT_EQ(cents(cell(c, 111, "y9dmtd")), 0);
            EXPECT_EQ(cents(cell(c, 100, "y9dmtd")), cents(mtdOf(c, "m3paye")));
        }
        EXPECT_GT(cell(costs::kTotalLine, 111, "y9dytd"), 0);
        // The overtime kept in both currencies: the pay run keeps its local amount and its US$
        // part on the line itself; each stands on its side, so the US$ gross is the US$ salary and
        // the US$ overtime.
        auto earn = [&](int code, const char* f) {
            return num(QStringLiteral("select coalesce(sum(%1), 0) from qvearn where e2comp = 'ABC' and e2number = ? and e2allow = ?").arg(QLatin1String(f)),
                       {one, code});
        };
        ASSERT_GT(earn(1, "e2ntsamt"), 0);
        ASSERT_GT(earn(1, "e2rtgsamt"), 0);
        EXPECT_EQ(cents(cell(cost, 1, "y9aytd")), cents(earn(1, "e2ntsamt")));
        EXPECT_EQ(cents(cell(cost, 1, "y9amtd")), cents(earn(1, "e2rtgsamt")));
        EXPECT_EQ(cents(cell(cost, 410, "y9aytd")), cents(mtdOf(cost, "m3nstsal") + earn(1, "e2ntsamt")));
        EXPECT_EQ(cents(cell(cost, 410, "y9amtd")), cents(mtdOf(cost, "m3gross")));
        expectTotalIsSum();
        ASSERT_EQ(r.journal.size(), 3u);
        for (const costs::JournalRow& j : r.journal) {
            for (const costs::JournalLine& l : j.lines) {
                EXPECT_NE(l.code, 111) << j.cost.toStdString();
                EXPECT_FALSE(l.letter == QLatin1Char('A') && l.code == 100) << j.cost.toStdString();
            }
            EXPECT_EQ(cents(double(j.debits)), cents(double(j.credits))) << j.cost.toStdString();
        }
    }
    // The updated periods, which mix the currencies.
    {
        costs::CostOptions o = updated(from, to);
        o.mixedCurrency = true;
        costs::CostResult r;
        ASSERT_TRUE(analyse(o, r));
        EXPECT_EQ(cents(cell(cost, 221, "y9aytd")), cents(usdBackPay));
        EXPECT_EQ(cents(cell(cost, 221, "y9amtd")), 0);
        EXPECT_EQ(cents(cell(cost, 1, "y9amtd")), cents(ytdAllowOf(cost, 1, from, to)));
        for (int i = 0; i < 3; ++i) {
            const QString c = centreOf(i);
            SCOPED_TRACE(c.toStdString());
            EXPECT_EQ(cents(cell(c, 410, "y9amtd")), cents(tranOf(c, from, to, "t1gross")));
            EXPECT_EQ(cents(cell(c, 100, "y9aytd")), cents(tranOf(c, from, to, "t1nstsalary")));
        }
        expectTotalIsSum();
    }
}

// A company paid in US$ only whose chosen period's currency usage reads "N": the local NSSA
// deduction the run stored counts as the US$ one (91 as 81); otherwise it keeps its code. The
// company's own contribution keeps its code either way, and the total line is the sum of the rows.
TEST_F(CstAnalysis, PaidInUsOnlyTheLocalFundCodesAreTheirUsOnes)
{
    cstCompany(QStringLiteral("A"));
    if (HasFatalFailure())
        return;
    ASSERT_GT(mtdOf(QString(), "m3nssae"), 0);
    for (bool usdOnly : {false, true}) {
        SCOPED_TRACE(usdOnly ? "US$ codes" : "own codes");
        costs::CostOptions o = current();
        o.usdOnlyCodes = usdOnly;
        o.journal = true;
        costs::CostResult r;
        ASSERT_TRUE(analyse(o, r));
        for (int i = 0; i < 3; ++i) {
            const QString c = centreOf(i);
            SCOPED_TRACE(c.toStdString());
            EXPECT_EQ(cents(cell(c, 91, "y9dmtd")), usdOnly ? 0 : cents(mtdOf(c, "m3nssae")));
            EXPECT_EQ(cents(cell(c, 81, "y9dmtd")), usdOnly ? cents(mtdOf(c, "m3nssae")) : 0);
            EXPECT_EQ(cents(cell(c, 91, "y9cmtd")), cents(mtdOf(c, "m3nssac")));
            EXPECT_EQ(cents(cell(c, 0, "y9amtd")), cents(mtdOf(c, "m3netsal")));
        }
        expectTotalIsSum();
        for (const costs::JournalRow& j : r.journal)
            EXPECT_EQ(cents(double(j.debits)), cents(double(j.credits))) << j.cost.toStdString();
    }
}

// The company costs of the period: the leave allowance the run valued (96) and, with the bonus
// provision on, a period's share of each employee's salary (105: a twelfth for a monthly company),
// over the current period from the month-to-date records and over updated periods from the history.
TEST_F(CstAnalysis, LeaveAllowanceAndTheBonusProvisionAreCompanyCosts)
{
    cstCompany();
    if (HasFatalFailure())
        return;
    ASSERT_GT(mtdOf(QString(), "m3lallowval"), 0);
    const int from = closedPeriods.front(), to = closedPeriods.back();
    for (bool current : {true, false}) {
        SCOPED_TRACE(current ? "current" : "updated");
        costs::CostOptions o = current ? this->current() : updated(from, to);
        o.bonusProvision = true;
        o.payFrequency = QStringLiteral("M");
        costs::CostResult r;
        ASSERT_TRUE(analyse(o, r));
        for (int i = 0; i < 3; ++i) {
            const QString c = centreOf(i);
            SCOPED_TRACE(c.toStdString());
            EXPECT_EQ(cents(cell(c, 96, "y9cmtd")), cents(current ? mtdOf(c, "m3lallowval") : tranOf(c, from, to, "t1lveallow")));
            EXPECT_EQ(cents(cell(c, 105, "y9cmtd")), cents(current ? kCstStaff[i].salary / 12 : 2 * kCstStaff[i].salary / 12));
        }
        EXPECT_GT(cell(costs::kTotalLine, 96, "y9cmtd"), 0);
        expectTotalIsSum();
    }
}

// The WCIF breakdown: each industry council in use (the company's own first) with its employees
// counted once, their salary as the run stored it (the period's record, the history for updated
// periods) and its levy at the council's rate.
TEST_F(CstAnalysis, WcifBreakdownCountsEachEmployeeOnceUnderHisCouncil)
{
    cstCompany(QStringLiteral("N"), 2, {}, [] {
        // The councils as the Industry Councils screen keeps them (code table rows), the employees'
        // council as the employee screen saves it.
        exec(QStringLiteral("insert into qvnec (n2nec, n2name, n2wcif) values ('ENG', 'Engineering', 1.5)"));
        exec(QStringLiteral("insert into qvnec (n2nec, n2name, n2wcif) values ('COM', 'Commerce', 2)"));
        exec(QStringLiteral("update qvmaster set m1nec = iif(m1number = '    2', 'COM', 'ENG') where m1comp = 'ABC'"));
        exec(QStringLiteral("update qvcompany set c2autonec = 'N' where c2comp = 'ABC'"));
    });
    if (HasFatalFailure())
        return;
    const int from = closedPeriods.front(), to = closedPeriods.back();
    auto salaryOf = [&](bool current, const char* where) {
        return current ? num(QStringLiteral("select coalesce(sum(m3netsal), 0) from qvmtd where m3comp = 'ABC' and ") + QLatin1String(where))
                       : num(QStringLiteral("select coalesce(sum(t1netsal), 0) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ? and ") +
                                 QString::fromLatin1(where).replace(QLatin1String("m3number"), QLatin1String("t1number")),
                             {historyYear, from, to});
    };
    for (bool current : {true, false}) {
        SCOPED_TRACE(current ? "current" : "updated");
        costs::CostOptions o = current ? this->current() : updated(from, to);
        o.companyNec = QStringLiteral("COM");
        costs::CostResult r;
        ASSERT_TRUE(analyse(o, r));
        ASSERT_EQ(r.wcif.size(), 2u);
        EXPECT_EQ(r.wcif[0].code, QStringLiteral("COM"));
        EXPECT_EQ(r.wcif[0].staff, 1);
        const double com = salaryOf(current, "m3number = '    2'"), eng = salaryOf(current, "m3number <> '    2'");
        EXPECT_EQ(cents(double(r.wcif[0].salary)), cents(com));
        EXPECT_EQ(cents(double(r.wcif[0].amount)), cents(std::round(com * 2) / 100));
        EXPECT_EQ(r.wcif[1].name, QStringLiteral("Engineering"));
        EXPECT_EQ(r.wcif[1].staff, 2);
        EXPECT_EQ(cents(double(r.wcif[1].salary)), cents(eng));
        EXPECT_EQ(cents(eng), cents(current ? kCstStaff[0].salary + kCstStaff[2].salary : 2 * (kCstStaff[0].salary + kCstStaff[2].salary)));
        EXPECT_EQ(cents(double(r.wcif[1].amount)), cents(std::round(eng * 1.5) / 100));
        if (!current)
            continue;
        // The printed breakdown of the current period.
        costs::CostCaptions cap;
        cap.wcif = r.wcif;
        costs::Tqvaccumform form;
        form.build(dm().ibquorin, QStringLiteral("ABC"), false, cap);
        qvtest::TempRoot files;
        const QString pdf = files.file(QStringLiteral("wcif.pdf"));
        ASSERT_TRUE(rep::writePdf(rep::render(*form.QuickRep1), pdf));
        QString all;
        for (int page = 1; page <= qvtest::pdfPageCount(pdf); ++page)
            all += qvtest::pdfPageLines(pdf, page).join('\n') + '\n';
        const QLocale en(QLocale::English);
        EXPECT_TRUE(all.contains(QStringLiteral("WCIF Breakdown"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("ENG Engineering 2 1.5 %1 %2").arg(en.toString(eng, 'f', 0), en.toString(double(r.wcif[1].amount), 'f', 2))))
            << all.toStdString();
    }
}

// The councils' allowances of type "P" (a back pay, allowance 12, of "    1" each period) add to
// the WCIF base of his council; report 2 puts every such allowance under the first council, the
// company's own. Over the current period from the input, over updated periods from the year-to-date
// lines the run kept.
TEST_F(CstAnalysis, CouncilAllowancesAddToTheWcifBase)
{
    const QString one = QStringLiteral("    1");
    const double backPay = 700;
    cstCompany(QStringLiteral("N"), 2, {}, [&] {
        // The councils as the Industry Councils screen keeps them (code table rows), the employees'
        // council as the employee screen saves it.
        exec(QStringLiteral("insert into qvnec (n2nec, n2name, n2wcif) values ('ENG', 'Engineering', 1.5)"));
        exec(QStringLiteral("insert into qvnec (n2nec, n2name, n2wcif) values ('COM', 'Commerce', 2)"));
        exec(QStringLiteral("update qvmaster set m1nec = iif(m1number = '    2', 'COM', 'ENG') where m1comp = 'ABC'"));
        exec(QStringLiteral("update qvcompany set c2autonec = 'N' where c2comp = 'ABC'"));
        addEarning(one, 7, 12, backPay, 0, QStringLiteral("N"));
    });
    if (HasFatalFailure())
        return;
    const int from = closedPeriods.front(), to = closedPeriods.back();
    ASSERT_EQ(scalar(QStringLiteral("select a1type from qvallow where a1comp = 'ABC' and a1allow = 12")).toString().trimmed(), QStringLiteral("P"));
    const double ytdBackPay = ytdAllowOf(QString(), 12, from, to);
    ASSERT_EQ(cents(ytdBackPay), cents(2 * backPay));
    struct Case {
        bool current;
        int reportno;
    };
    for (const Case& k : {Case{true, 3}, Case{true, 2}, Case{false, 3}}) {
        SCOPED_TRACE((k.current ? "current, report " : "updated, report ") + std::to_string(k.reportno));
        costs::CostOptions o = k.current ? current() : updated(from, to);
        o.companyNec = QStringLiteral("COM");
        o.reportno = k.reportno;
        costs::CostResult r;
        ASSERT_TRUE(analyse(o, r));
        ASSERT_EQ(r.wcif.size(), 2u);
        const double periods = k.current ? 1 : 2;
        const double allowances = k.current ? backPay : ytdBackPay;
        const double com = periods * kCstStaff[1].salary + (k.reportno == 2 ? allowances : 0);
        const double eng = periods * (kCstStaff[0].salary + kCstStaff[2].salary) + (k.reportno == 2 ? 0 : allowances);
        EXPECT_EQ(cents(double(r.wcif[0].base())), cents(com));
        EXPECT_EQ(cents(double(r.wcif[0].amount)), cents(std::round(com * 2) / 100));
        EXPECT_EQ(cents(double(r.wcif[1].base())), cents(eng));
        EXPECT_EQ(cents(double(r.wcif[1].amount)), cents(std::round(eng * 1.5) / 100));
    }
}

// A percentage split (currency mode "C", 40% in US$ at the cross rate 25): an input of a code the
// allowance and deduction codes screens keep in both currencies ("B") is split, its US$ share to the cent on the
// US$ side and the rest turned into local currency at the period's rate; without a cross rate
// nothing can be converted, the run is refused and nothing is changed.
TEST_F(CstAnalysis, ModeCSplitsAnInputByTheUsSharePercentageAndTheCrossRate)
{
    cstCompany(QStringLiteral("C"), 2, {}, [] {
        exec(QStringLiteral("update qvallow set a1nstflag = 'B' where a1comp = 'ABC' and a1allow = 14"));
        exec(QStringLiteral("update qvdedn set d1nstflag = 'B' where d1comp = 'ABC' and d1dedn = 7"));
        exec(QStringLiteral("update qvparam set p7nstamt = 40 where p7comp = 'ABC'"));
    });
    if (HasFatalFailure())
        return;
    costs::CostOptions o = current();
    o.usdPercent = 40;
    o.crossRate = 25;
    costs::CostResult r;
    ASSERT_TRUE(analyse(o, r));
    for (int i = 0; i < 3; ++i) {
        const QString c = centreOf(i);
        SCOPED_TRACE(c.toStdString());
        const double input = num(QStringLiteral("select coalesce(sum(e2amt), 0) from qvearn where e2comp = 'ABC' and e2allow = 14 and e2number = ?"),
                                 {QString::fromLatin1(kCstStaff[i].number)});
        const double usd = std::round(input * 40) / 100;
        EXPECT_EQ(cents(cell(c, 14, "y9aytd")), cents(usd));
        EXPECT_EQ(cents(cell(c, 14, "y9amtd")), cents((input - usd) * 25));
        const double rent = num(QStringLiteral("select coalesce(sum(l1amt), 0) from qvless where l1comp = 'ABC' and l1dedn = 7 and l1number = ?"),
                                {QString::fromLatin1(kCstStaff[i].number)});
        EXPECT_EQ(cents(rent), cents(kCstStaff[i].rent));
        const double usdRent = std::round(rent * 40) / 100;
        EXPECT_EQ(cents(cell(c, 7, "y9dytd")), cents(usdRent));
        EXPECT_EQ(cents(cell(c, 7, "y9dmtd")), cents((rent - usdRent) * 25));
    }
    EXPECT_GT(cell(cost, 14, "y9aytd"), 0);
    expectTotalIsSum();
    const QStringList before = rows(QStringLiteral("qvytdcost"));
    o.crossRate = 0;
    QString error;
    EXPECT_FALSE(costs::runCostAnalysis(dm().ibquorin, o, r, &error));
    EXPECT_TRUE(error.contains(QLatin1String("cross rate"))) << error.toStdString();
    dm().ibquorin.commit();
    EXPECT_EQ(rows(QStringLiteral("qvytdcost")), before);
}

// "Separate Medical Aids": "    1" a member of the first society in code order, "    2" of the
// second (the medical aid entered by amount as Monetary Details keeps it). Together, the
// contributions the run stored are one medical-aid line (93); separately the second society's are
// its own line (113) under its name, on the deduction and the company side.
TEST_F(CstAnalysis, SeparateMedicalAidsSplitBySociety)
{
    QStringList societies;
    cstCompany(QStringLiteral("N"), 2, {}, [&] {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m4medaid from qvmedaid where m4comp = 'ABC' order by m4medaid"));
        while (q.next())
            societies << q.value(0).toString();
        if (societies.size() < 2) {
            // A second society as the medical aid societies screen keeps it (a code table row).
            exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values ('ABC', 'ZZZ', 'Second Society')"));
            societies << QStringLiteral("ZZZ");
        }
        const double own[] = {200, 300}, company[] = {250, 350};
        for (int i = 0; i < 2; ++i) {
            const QString number = QString::fromLatin1(kCstStaff[i].number);
            exec(QStringLiteral("update qvmaster set m1medaid = ?, m1mscheme = 'G', m1medaidno = ?, m1paymedaid = 'A', m1self = 'Y', m1medmember = 'Y' "
                                "where m1comp = 'ABC' and m1number = ?"),
                 {societies[i], QStringLiteral("MA") + number.trimmed(), number});
            exec(QStringLiteral("update qvmoney set m2medaide = ?, m2medaidc = ? where m2comp = 'ABC' and m2number = ?"), {own[i], company[i], number});
        }
    });
    if (HasFatalFailure())
        return;
    auto mtd = [&](int i, const char* f) { return money("qvmtd", "m3", QString::fromLatin1(kCstStaff[i].number), f); };
    ASSERT_GT(mtd(0, "m3medaide"), 0);
    ASSERT_GT(mtd(1, "m3medaide"), 0);
    ASSERT_EQ(text("qvmtd", "m3", QString::fromLatin1(kCstStaff[1].number), "m3empmedaid"), societies[1].trimmed());
    const QString second = scalar(QStringLiteral("select m4name from qvmedaid where m4comp = 'ABC' and m4medaid = ?"), {societies[1]}).toString().trimmed();
    for (bool separate : {false, true}) {
        SCOPED_TRACE(separate ? "separate" : "together");
        costs::CostOptions o = current();
        o.separateMedAid = separate;
        o.journal = true;
        costs::CostResult r;
        ASSERT_TRUE(analyse(o, r));
        EXPECT_EQ(cents(cell(costs::kTotalLine, 93, "y9dmtd")), cents(mtd(0, "m3medaide") + (separate ? 0 : mtd(1, "m3medaide"))));
        EXPECT_EQ(cents(cell(costs::kTotalLine, 113, "y9dmtd")), separate ? cents(mtd(1, "m3medaide")) : 0);
        EXPECT_EQ(cents(cell(kCstShop, 113, "y9cmtd")), separate ? cents(mtd(1, "m3medaidc")) : 0);
        EXPECT_EQ(cents(cell(cost, 93, "y9cmtd")), cents(mtd(0, "m3medaidc")));
        if (separate)
            EXPECT_EQ(scalar(QStringLiteral("select c9ddesc from qvytdcost where y9comp = 'ABC' and y9cost = ? and y9code = 113"), {kCstShop}).toString().trimmed(),
                      second.left(20));
        expectTotalIsSum();
        for (const costs::JournalRow& j : r.journal)
            EXPECT_EQ(cents(double(j.debits)), cents(double(j.credits))) << j.cost.toStdString();
    }
}

// Report 1 of the current month reads the employees' own records: once the period is generated
// the employee screen raises "    1"'s salary and marks "    3" absent. Report 1 takes the salary
// from the employee's record and the rounding from his money record and leaves the absent employee
// out; report 2 prints the period's month-to-date figures of all three.
TEST_F(CstAnalysis, ReportOneOfTheCurrentMonthReadsTheEmployeesOwnRecords)
{
    cstCompany();
    if (HasFatalFailure())
        return;
    const QString one = QStringLiteral("    1"), three = QStringLiteral("    3");
    exec(QStringLiteral("update qvmaster set m1salary = 32000 where m1comp = 'ABC' and m1number = ?"), {one});
    exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = ?"), {three});
    dm().ibquorin.commit();
    for (int reportno : {1, 2}) {
        SCOPED_TRACE("report " + std::to_string(reportno));
        costs::CostOptions o = current();
        o.reportno = reportno;
        costs::CostResult r;
        ASSERT_TRUE(analyse(o, r));
        const bool own = reportno == 1;
        EXPECT_EQ(cents(cell(cost, 0, "y9amtd")), own ? 3200000 : cents(mtdOf(cost, "m3netsal")));
        EXPECT_EQ(cents(cell(cost, 99, "y9amtd")), cents(own ? money("qvmoney", "m2", one, "m2roundall") : mtdOf(cost, "m3roundall")));
        EXPECT_EQ(cents(cell(kCstFarm, 0, "y9amtd")), own ? 0 : cents(kCstStaff[2].salary));
        EXPECT_EQ(cents(cell(kCstShop, 0, "y9amtd")), cents(kCstStaff[1].salary));
        EXPECT_EQ(cents(cell(costs::kTotalLine, 0, "y9amtd")), own ? 3200000 + cents(kCstStaff[1].salary) : cents(mtdOf(QString(), "m3netsal")));
        expectTotalIsSum();
        EXPECT_EQ(cents(num(QStringLiteral("select c1curr from qvcost where c1comp = 'ABC' and c1cost = 'zzzzzz'"))),
                  cents(num(QStringLiteral("select coalesce(sum(c1curr), 0) from qvcost where c1comp = 'ABC' and c1cost <> 'zzzzzz'"))));
    }
}

// Any number of cost centres: 431 employees made through their routine, each in a cost centre of
// his own, paid by one pay generation; each cost centre has its row, and the total line is the
// period's stored pay.
TEST_F(CstAnalysis, ManyCostCentresHaveNoLimit)
{
    takeOnCompany();
    if (HasFatalFailure())
        return;
    setCurrencyMode(QStringLiteral("N"));
    if (HasFatalFailure())
        return;
    const int many = 431;
    const QString own = cost;
    for (int i = 0; i < many; ++i) {
        cost = costs::costKey(QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')));
        exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1nosplit) values ('ABC', ?, 'Many', 'N')"), {cost});
        const QString number = QStringLiteral("%1").arg(1000 + i, 5);
        createEmployee(number, ppt);
        setSalary(number, 1000 + i, 0, QStringLiteral("m1pmethod = 'C'"));
    }
    cost = own;
    generatePeriod();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC'")), double(many));
    costs::CostResult r;
    ASSERT_TRUE(analyse(current(), r));
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvytdcost where y9comp = 'ABC' and y9code = 0 and y9cost starting with '  M'")), double(many));
    EXPECT_EQ(cents(cell(costs::costKey(QStringLiteral("M430")), 0, "y9amtd")), cents(1430));
    EXPECT_EQ(cents(cell(costs::kTotalLine, 0, "y9amtd")), cents(mtdOf(QString(), "m3netsal")));
    EXPECT_EQ(cents(cell(costs::kTotalLine, 0, "y9amtd")), cents(many * 1000 + many * (many - 1) / 2));
    expectTotalIsSum();
}

} // namespace
