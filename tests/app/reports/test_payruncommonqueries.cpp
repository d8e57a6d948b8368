// The set-based statements and counts around a Common Reports run over what the pay run stored: a
// company made by the take-on run for tax year 2024, its employees made through their own routine
// (one with a pension typed on his money record, medical aid by amounts, funeral insurance worked
// automatically, a day's short time, an allowance and a deduction; one moved to a second pay point
// through the pay-master routine in the second period; one on that pay point throughout; one who
// joins in the third period), period 1 paid in ZWL in local currency only (its ZWL cross rate as
// the release that paid it kept it), period 2 in US$ only and periods 3 and 4 in both currencies,
// each paid by pay generation and closed by the pay update. The work amounts filled and cleared
// are read against the stored columns, divided by 2498.7242 where the period is still in ZWL and
// the report's kind allows it; the distinct-employee counts against the staff of each pay point;
// the ZWL marks against the marks the runs left. A second company's rows under the same numbers
// are never read or changed. A company of 2025 shows nothing divided.
#include "codes/paypoints.h"
#include "common/currency.h"
#include "db/dberror.h"
#include "employees/paymaster.h"
#include "payroll/paygen/oneemployeepay.h"
#include "platform/settings.h"
#include "reports/common/commonqueries.h"
#include "returns/zimra/zimrapayeimport.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kCqPaid = QStringLiteral("    1");    // every figure the fills read
const QString kCqMoved = QStringLiteral("    2");   // at the first pay point, at the second from period 2
const QString kCqFarm = QStringLiteral("    3");    // at the second pay point throughout
const QString kCqLate = QStringLiteral("    4");    // joins in period 3
constexpr int kCqAllow = 14, kCqDedn = 21, kCqNoCode = 11;

class CqRun : public qvtest::PayRunCompany<> {
protected:
    QString second;   // the second pay point

    // A stored amount divided as the fills divide a ZWL period's, in cents.
    static long long cqDivided(double v) { return std::llround(v / kZwlPerZwg * 100); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        second = QStringLiteral("  2");
        int month = 0;
        zwlCompany2024(
            [&] {
                exec(QStringLiteral("update qvcompany set c2autopension = 'N' where c2comp = 'ABC'"));
                exec(QStringLiteral("update qvparam set p7autofun = 'Y', p7fune = 0.5, p7func = 0.25 where p7comp = 'ABC'"));
                // A second pay point as the Pay Points screen saves one (a code table row).
                exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) "
                                    "select p1comp, ?, 'Farm', p1bank, p1branch, p1autocill from qvppt where p1comp = 'ABC' and p1ppt = ?"),
                     {second, ppt});
                createEmployee(kCqPaid, ppt);
                createEmployee(kCqMoved, ppt, QStringLiteral("Rudo"));
                createEmployee(kCqFarm, second, QStringLiteral("Farai"));
                for (const QString& n : {kCqPaid, kCqMoved, kCqFarm})
                    if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = ?"), {n}) == 0)
                        // The money record Monetary Details makes on its first save, where the salary routine made none.
                        exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', ?)"), {n});
                addEarning(kCqPaid, 1, kCqAllow, 50, 0, QStringLiteral("N"));
                addDeduction(kCqPaid, 1, kCqDedn, 20, QStringLiteral("N"));
                addEarning(kCqMoved, 1, kCqAllow, 50, 0, QStringLiteral("N"));
                // The farm employee's lines at his own pay point, as the earnings and deductions
                // screens keep them.
                exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2qty, e2curr, e2cost, e2ppt) "
                                    "values ('ABC', ?, 1, ?, 50, 0, 'N', ?, ?)"),
                     {kCqFarm, kCqAllow, cost, second});
                // His deduction line at his pay point, as the deductions screen keeps it.
                exec(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt, l1curr, l1cost, l1ppt) "
                                    "values ('ABC', ?, 1, ?, 20, 'N', ?, ?)"),
                     {kCqFarm, kCqDedn, cost, second});
            },
            [&](double factor) {
                ++month;
                if (month == 2) {
                    // Period 1's ZWL cross rate, by hand: this program refuses a rate above 4000,
                    // so none of its runs stores a rate of ZWL.
                    exec(QStringLiteral("update qvcodates set c3crossrate = 5903.39 where c3comp = 'ABC' and c3year = 2024 and c3period = 1"));
                    setCurrencyMode(QStringLiteral("A"));
                }
                if (month == 3)
                    setCurrencyMode(QStringLiteral("E"));
                if (HasFatalFailure())
                    return;
                const bool both = month == 3;
                setSalary(kCqPaid, 1000 * factor, both ? 40 : 0,
                          QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1deductfun = 'Y', m1paymedaid = 'A', m1medmember = 'Y', "
                                         "m1self = 'Y', m1penfl = 'Y', m1stime = 1"));
                exec(QStringLiteral("update qvmoney set m2pensione = ?, m2pensionc = ?, m2medaide = ?, m2medaidc = ? where m2comp = 'ABC' and m2number = ?"),
                     {80 * factor, 160 * factor, 24 * factor, 30 * factor, kCqPaid});
                setSalary(kCqMoved, 500 * factor, both ? 20 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                setSalary(kCqFarm, 600 * factor, both ? 20 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                exec(QStringLiteral("update qvearn set e2amt = ? where e2comp = 'ABC' and e2allow = ?"), {std::round(50 * factor * 100) / 100, kCqAllow});
                exec(QStringLiteral("update qvless set l1amt = ? where l1comp = 'ABC' and l1dedn = ?"), {std::round(20 * factor * 100) / 100, kCqDedn});
                if (month == 2) {
                    // He moves to the second pay point through the pay-master routine the employee
                    // screen calls.
                    Context& c = ctx();
                    c.m1number = kCqMoved;
                    c.m1name = QStringLiteral("Moyo");
                    c.m1first = QStringLiteral("Rudo");
                    c.m1cost = cost;
                    c.oldppt = ppt;
                    c.c7ppt = second;
                    b80chgpmaster();
                }
                if (month == 3) {
                    createEmployee(kCqLate, ppt, QStringLiteral("Tino"));
                    setSalary(kCqLate, 20, 10, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                }
            },
            1, 3);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3, 4}));
        ASSERT_EQ(zwlClosed, (std::vector<int>{1}));
        otherCompany();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        Context& c = ctx();
        c.viewyear = 2024;
        a312storenstusage();
        ASSERT_EQ(c.periodcurrency[1], QStringLiteral("N"));
        ASSERT_EQ(c.periodcurrency[2], QStringLiteral("A"));
        ASSERT_EQ(c.periodcurrency[3], QStringLiteral("E"));
        ASSERT_EQ(c.periodcurrency[4], QStringLiteral("E"));
        c.fromperiod = 1;
        c.toperiod = 4;
    }

    // Two companies in one file: the take-on gives each company a database file of its own, so a
    // second company "XYZ" with this company's history under the same numbers, each work amount 5,
    // its company-total marks the other way round and a settings row of its own is written by hand.
    static void otherCompany()
    {
        QStringList cols, picks;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = 'QVTRAN'"));
        while (q.next())
            cols << q.value(0).toString().toLower();
        for (const QString& col : cols)
            picks << (col == QLatin1String("t1comp")                                  ? QStringLiteral("'XYZ'")
                      : QRegularExpression(QStringLiteral("^t1amt\\d+$")).match(col).hasMatch() ? QStringLiteral("5")
                                                                                      : col);
        // The second company's history, by hand: two companies in one file.
        exec(QStringLiteral("insert into qvtran (%1) select %2 from qvtran where t1comp = 'ABC'").arg(cols.join(QStringLiteral(", ")), picks.join(QStringLiteral(", "))));
        // The second company's company-total rows of the year, by hand for the same reason.
        exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7zigused, c7usenostra) select 'XYZ', c7ppt, c7taxyear, c7period, "
                             "case when c7zigused = 'Y' then 'N' else 'Y' end, c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999'"));
        // The second company's settings row, by hand for the same reason.
        exec(QStringLiteral("update or insert into qvquest (q1comp, q1seq, q1lastrepno) values ('XYZ', '0', 0) matching (q1comp, q1seq)"));
    }

    // A stored column (or sum of columns) of an employee's history row of a period, and a work
    // amount of it in cents.
    static double stored(const QString& expr, int period, const QString& number = kCqPaid, const QString& comp = QStringLiteral("ABC"))
    {
        return num(QStringLiteral("select %1 from qvtran where t1comp = ? and t1number = ? and t1year = 2024 and t1period = ?").arg(expr),
                   {comp, number, period});
    }
    static long long col(const QString& name, int period, const QString& comp = QStringLiteral("ABC"), const QString& number = kCqPaid)
    {
        return cents(stored(name, period, number, comp));
    }
    // XYZ's work amounts of every row, all still 5.
    static void expectOtherCompanyUntouched()
    {
        EXPECT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'XYZ' and (t1amt1 <> 5 or t1amt7 <> 5 or t1amt16 <> 5)")), 0);
        EXPECT_GT(num(QStringLiteral("select count(*) from qvtran where t1comp = 'XYZ'")), 0);
    }
};

// The sixteen work amounts are cleared over the range only, and only the company's.
TEST_F(CqRun, ClearingTakesTheRangeOfThisCompany)
{
    if (HasFatalFailure())
        return;
    ctx().reportno = 2;
    n545convertrtgs();
    const long long period1 = col(QStringLiteral("t1amt1"), 1), period4 = col(QStringLiteral("t1amt1"), 4);
    ASSERT_NE(period1, 0);
    ASSERT_NE(period4, 0);
    ASSERT_NE(col(QStringLiteral("t1amt7"), 2), 0);
    ASSERT_NE(col(QStringLiteral("t1amt1"), 3), 0);
    ctx().fromperiod = 2;
    ctx().toperiod = 3;
    n542cleart1amts();
    EXPECT_EQ(col(QStringLiteral("t1amt1"), 1), period1);
    EXPECT_EQ(col(QStringLiteral("t1amt1"), 4), period4);
    QStringList all;
    for (int i = 1; i <= 16; ++i)
        all << QStringLiteral("abs(t1amt%1)").arg(i);
    EXPECT_EQ(num(QStringLiteral("select sum(%1) from qvtran where t1comp = 'ABC' and t1year = 2024 and t1period in (2, 3)").arg(all.join('+'))), 0);
    expectOtherCompanyUntouched();
}

// The fill of each report kind, period by period, against the stored columns: period 1 (mode
// "N", still in ZWL) divided where the kind's switch allows it, period 2 (mode "A") the US$
// amounts from the local columns, period 3 (both currencies, paid with ZiG) copies.
TEST_F(CqRun, FillsByKindModeAndMark)
{
    if (HasFatalFailure())
        return;
    struct Cell {
        const char* column;
        int period;
        const char* source;   // the stored columns the amount comes from; "0" for none
        bool divided;
    };
    struct Case {
        int reportno;
        int toperiod;
        const char* fundconvert;   // as the screen leaves it (medical aid)
        std::vector<Cell> cells;
    };
    const Case cases[] = {
        // Summary: local amounts divided in period 1 (US$ left at 0), US$ from the local columns
        // and local left at 0 in period 2, the RTGS copies and the US$ columns in period 3.
        {2, 3, "N", {{"t1amt1", 1, "t1netsal", true}, {"t1amt2", 1, "t1allows", true}, {"t1amt3", 1, "t1ben + t1gross", true},
                     {"t1amt4", 1, "t1dedns + t1odedns", true}, {"t1amt5", 1, "t1paye", true}, {"t1amt6", 1, "t1net", true},
                     {"t1amt7", 1, "0", false}, {"t1amt1", 2, "0", false}, {"t1amt6", 2, "0", false}, {"t1amt7", 2, "t1netsal", false},
                     {"t1amt8", 2, "t1allows", false}, {"t1amt9", 2, "t1ben + t1gross", false}, {"t1amt1", 3, "t1rtsalary", false},
                     {"t1amt3", 3, "t1rtben + t1rtgross", false}, {"t1amt7", 3, "t1nstsalary", false},
                     {"t1amt9", 3, "t1nstben + t1nstgross", false}}},
        // Pension over periods 1 .. 1: the last period still in ZWL, so period 1 is divided.
        {4, 1, "N", {{"t1amt1", 1, "t1pensione", true}, {"t1amt2", 1, "t1pensionc", true}, {"t1amt3", 1, "t1salary", true}}},
        // Pension over periods 1 .. 3: the last period paid with ZiG, and period 1 divided all the
        // same (a range over the changeover is printed in ZWG); period 3 copied.
        {10, 3, "N", {{"t1amt1", 1, "t1pensione", true}, {"t1amt3", 3, "t1salary", false}}},
        // Funeral: always divided where the period allows; never in a US$-only period.
        {25, 3, "N", {{"t1amt1", 1, "t1salary", true}, {"t1amt2", 1, "t1fune", true}, {"t1amt3", 1, "t1func", true},
                      {"t1amt2", 2, "t1fune", false}, {"t1amt3", 3, "t1func", false}}},
        // Pension and NSSA: the NSSA amounts overwrite t1amt4 and t1amt5, both divided in period 1.
        {91, 2, "N", {{"t1amt1", 1, "t1pensione", true}, {"t1amt4", 1, "t1nssae", true}, {"t1amt4", 2, "t1nssae", false}}},
        // Medical aid with the switch the screen left.
        {93, 2, "Y", {{"t1amt1", 1, "t1medaide", true}, {"t1amt2", 1, "t1medaidc", true}, {"t1amt1", 2, "t1medaide", false}}},
        {93, 2, "N", {{"t1amt1", 1, "t1medaide", false}}},
        // Short time: the local amount divided, the US$ amount never.
        {96, 3, "N", {{"t1amt2", 1, "t1stamt", true}, {"t1amt2", 3, "t1stamt", false}, {"t1amt3", 3, "t1nststamt", false}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("report %1 to %2 switch %3").arg(k.reportno).arg(k.toperiod).arg(QLatin1String(k.fundconvert)).toStdString());
        Context& c = ctx();
        c.reportno = k.reportno;
        c.fromperiod = 1;
        c.toperiod = 3;
        n542cleart1amts();
        c.toperiod = k.toperiod;
        convertSwitches() = ConvertSwitches{};
        convertSwitches().fundconvert = QLatin1String(k.fundconvert);
        n545convertrtgs();
        for (const Cell& cell : k.cells) {
            SCOPED_TRACE(QStringLiteral("%1 of period %2 from %3").arg(QLatin1String(cell.column)).arg(cell.period).arg(QLatin1String(cell.source)).toStdString());
            const QString source = QLatin1String(cell.source);
            const double from = source == QLatin1String("0") ? 0 : stored(source, cell.period);
            if (source != QLatin1String("0"))
                EXPECT_NE(cents(from), 0) << "the run stored no figure to fill from";
            EXPECT_EQ(col(QLatin1String(cell.column), cell.period), cell.divided ? cqDivided(from) : cents(from));
        }
        // The report number is recorded in the company's settings; the other company is untouched.
        EXPECT_EQ(scalar(QStringLiteral("select q1lastrepno from qvquest where q1comp = 'ABC' and q1seq = '0'")).toInt(), k.reportno);
        EXPECT_EQ(scalar(QStringLiteral("select q1lastrepno from qvquest where q1comp = 'XYZ'")).toInt(), 0);
        expectOtherCompanyUntouched();
    }
}

// The single-column fills of one period: the medical-aid copy only in the period paid in both
// currencies, the two-column fill (the second column kept as stored for the short-time report), and
// a column name that is not a name refused with nothing changed.
TEST_F(CqRun, SingleColumnFillsOfOnePeriod)
{
    if (HasFatalFailure())
        return;
    for (int p = 1; p <= 3; ++p) {
        ctx().viewperiod = p;
        n555zigmedaid(QStringLiteral("t1amt1"), QStringLiteral("t1medaide"));
    }
    EXPECT_EQ(col(QStringLiteral("t1amt1"), 1), 0);
    EXPECT_EQ(col(QStringLiteral("t1amt1"), 2), 0);
    ASSERT_NE(col(QStringLiteral("t1medaide"), 3), 0);
    EXPECT_EQ(col(QStringLiteral("t1amt1"), 3), col(QStringLiteral("t1medaide"), 3));
    expectOtherCompanyUntouched();

    // n556converttwo in period 1 (still in ZWL, local currency only).
    ctx().viewperiod = 1;
    struct Case {
        int reportno;
        bool secondDivided;
    };
    for (const Case& k : {Case{96, false}, Case{25, true}}) {
        SCOPED_TRACE(k.reportno);
        ctx().reportno = k.reportno;
        n556converttwo(QStringLiteral("t1stamt"), QStringLiteral("t1salary"));
        ASSERT_NE(col(QStringLiteral("t1stamt"), 1), 0);
        EXPECT_EQ(col(QStringLiteral("t1amt1"), 1), cqDivided(stored(QStringLiteral("t1stamt"), 1)));
        EXPECT_EQ(col(QStringLiteral("t1amt2"), 1),
                  k.secondDivided ? cqDivided(stored(QStringLiteral("t1salary"), 1)) : col(QStringLiteral("t1salary"), 1));
        expectOtherCompanyUntouched();
    }
    // n547just: divided when asked in the ZWL period, copied otherwise.
    n547just(QStringLiteral("t1amt3"), QStringLiteral("t1salary"), QStringLiteral("Y"));
    EXPECT_EQ(col(QStringLiteral("t1amt3"), 1), cqDivided(stored(QStringLiteral("t1salary"), 1)));
    n547just(QStringLiteral("t1amt3"), QStringLiteral("t1salary"), QStringLiteral("N"));
    EXPECT_EQ(col(QStringLiteral("t1amt3"), 1), col(QStringLiteral("t1salary"), 1));

    const QString before = scalar(QStringLiteral("select list(t1amt1 || '/' || t1amt2 || '/' || t1net, ';') from qvtran")).toString();
    EXPECT_THROW(n547just(QStringLiteral("t1amt1 = 0, t1net"), QStringLiteral("t1salary"), QStringLiteral("N")), DbError);
    EXPECT_THROW(n555zigmedaid(QStringLiteral("t1amt1"), QStringLiteral("(select 1 from rdb$database)")), DbError);
    EXPECT_THROW(n556converttwo(QStringLiteral("t1stamt"), QStringLiteral("t1nststamt;")), DbError);
    EXPECT_EQ(scalar(QStringLiteral("select list(t1amt1 || '/' || t1amt2 || '/' || t1net, ';') from qvtran")).toString(), before);
}

// The work amounts of one history row of the company, as the fill left them; an employee without
// a row of the period reads all 0, never the second company's.
TEST_F(CqRun, ReadsTheWorkAmountsOfTheRow)
{
    if (HasFatalFailure())
        return;
    ctx().reportno = 2;
    n545convertrtgs();
    const TranAmts a = n592rdtranamts(kCqPaid, 3);
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ(std::llround(double(a[size_t(i)]) * 100), col(QStringLiteral("t1amt%1").arg(i), 3)) << i;
    EXPECT_NE(std::llround(double(a[1]) * 100), 0);
    EXPECT_NE(std::llround(double(a[7]) * 100), 0);
    const TranAmts none = n592rdtranamts(kCqLate, 2);
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ(double(none[size_t(i)]), 0) << i;
}

// The year's distinct employees per pay point and in all (the employee who moved counts at both
// pay points and once in all; the one who joined after the range not at all), and per allowance
// and deduction code, in or out of a pay-point range.
TEST_F(CqRun, DistinctEmployeeCounts)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(text("qvmaster", "m1", kCqMoved, "m1ppt"), second.trimmed());
    // His history rows at the pay point of each period (compared without the column's padding).
    ASSERT_EQ(scalar(QStringLiteral("select trim(t1ppt) from qvtran where t1comp = 'ABC' and t1number = ? and t1period = 1"), {kCqMoved}).toString(),
              ppt.trimmed());
    ASSERT_EQ(scalar(QStringLiteral("select trim(t1ppt) from qvtran where t1comp = 'ABC' and t1number = ? and t1period = 2"), {kCqMoved}).toString(),
              second.trimmed());
    Context& c = ctx();
    c.fromperiod = 1;
    c.toperiod = 2;
    ASSERT_TRUE(e00readppts());
    int first = 0, farm = 0;
    for (int i = 1; i <= c.pptcount; ++i) {
        if (c.ppttable[size_t(i)].pptcode.trimmed() == ppt.trimmed())
            first = i;
        if (c.ppttable[size_t(i)].pptcode.trimmed() == second.trimmed())
            farm = i;
    }
    ASSERT_GT(first, 0);
    ASSERT_GT(farm, 0);
    c.ppttable[size_t(c.pptcount + 1)].pptytdstaff = 9;
    n531countytdstaff();
    EXPECT_EQ(c.ppttable[size_t(first)].pptytdstaff, 2);   // paid and moved
    EXPECT_EQ(c.ppttable[size_t(farm)].pptytdstaff, 2);    // moved and farm
    EXPECT_EQ(c.ppttable[size_t(c.pptcount + 1)].pptytdstaff, 3);
    c.toperiod = 3;
    n531countytdstaff();
    EXPECT_EQ(c.ppttable[size_t(first)].pptytdstaff, 3);   // and the late joiner
    EXPECT_EQ(c.ppttable[size_t(c.pptcount + 1)].pptytdstaff, 4);

    // The allowance and the deduction: three employees over periods 1 .. 2, two of them at the
    // first pay point in some period of it (the farm employee never).
    c.toperiod = 2;
    c.fromppt = ppt;
    c.toppt = ppt;
    ASSERT_GT(num(QStringLiteral("select count(*) from qvytdallow where y1comp = 'ABC' and y1allow = ? and y1number = ? and y1ppt = ?"),
                  {kCqAllow, kCqFarm, second}),
              0);
    for (const bool partial : {false, true}) {
        SCOPED_TRACE(partial);
        EXPECT_EQ(n533ytdallowances({kCqAllow, kCqNoCode}, partial), (std::map<int, int>{{kCqAllow, partial ? 2 : 3}, {kCqNoCode, 0}}));
        EXPECT_EQ(n534ytddedns({kCqDedn, kCqNoCode}, partial), (std::map<int, int>{{kCqDedn, partial ? 1 : 2}, {kCqNoCode, 0}}));
    }
}

// The ZWL mark of a 2024 period, the one the restating of every report reads: the period the
// company paid in ZWL (its company-total row not marked as paid with ZiG) is in ZWL, those the
// runs marked as paid with ZiG are not, a later period without a row is unknown; a row from
// before the mark (null) is in ZWL; a company kept on ZWL for its first three periods is in ZWL
// there whatever its rows say. The periods restated are those in ZWL not paid in US$ only.
TEST_F(CqRun, TheZwlMarkOfAPeriod)
{
    if (HasFatalFailure())
        return;
    struct Case {
        int period;
        bool keptOnZwl;
        const char* mark;
    };
    const Case cases[] = {
        {1, false, "Y"}, {2, false, "N"}, {3, false, "N"}, {4, false, "N"}, {5, false, "X"},
        {1, true, "Y"},  {2, true, "Y"},  {3, true, "Y"},  {4, true, "N"}, {5, true, "X"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(k.period).arg(k.keptOnZwl).toStdString());
        setSetting(QStringLiteral("Clients/PreZigCompanies"), k.keptOnZwl ? QStringLiteral("xyz, abc") : QString());
        EXPECT_EQ(periodZigMark(k.period), QLatin1String(k.mark));
    }
    setSetting(QStringLiteral("Clients/PreZigCompanies"), QString());
    EXPECT_EQ(zwlPeriods2024(1, 5), (std::vector<int>{1}));
    // Kept on ZWL: period 2 is paid in US$ only and stays as stored.
    setSetting(QStringLiteral("Clients/PreZigCompanies"), QStringLiteral("abc"));
    EXPECT_EQ(zwlPeriods2024(1, 5), (std::vector<int>{1, 3}));
    setSetting(QStringLiteral("Clients/PreZigCompanies"), QString());

    // A company-total row from before the mark was kept, by hand: every run of this program
    // writes the mark, so none leaves it null.
    exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7zigused) values ('ABC', '999', 2024, 5, null)"));
    EXPECT_EQ(periodZigMark(5), QStringLiteral("Y"));
    ctx().periodcurrency[5] = QStringLiteral("N");
    EXPECT_EQ(zwlPeriods2024(1, 5), (std::vector<int>{1, 5}));

    // A summed term restates those periods only; a name that is not a column is refused.
    EXPECT_EQ(zwgTerm(QStringLiteral("t1salary"), {1, 5}),
              QStringLiteral("case when t1period in (1,5) then cast((coalesce(t1salary, 0) / 2498.7242) as numeric (10,2)) else coalesce(t1salary, 0) end"));
    EXPECT_EQ(zwgTerm(QStringLiteral("t1salary"), {}), QStringLiteral("coalesce(t1salary, 0)"));
    EXPECT_THROW(zwgTerm(QStringLiteral("t1salary) from rdb$database --"), {1}), DbError);
    // Summed over the history, the term gives the ZWL period restated beside the ZWG ones.
    const double summed = num(QStringLiteral("select sum(%1) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024")
                                  .arg(zwgTerm(QStringLiteral("t1salary"), zwlPeriods2024(1, 3))),
                              {kCqPaid});
    EXPECT_EQ(cents(summed), cqDivided(stored(QStringLiteral("t1salary"), 1)) + col(QStringLiteral("t1salary"), 2) + col(QStringLiteral("t1salary"), 3)
                                 + col(QStringLiteral("t1salary"), 4));
}

// The report number is recorded in the company's settings row only; without one nothing changes.
TEST_F(CqRun, LastReportNumberOfThisCompany)
{
    if (HasFatalFailure())
        return;
    n544lastrepno(7);
    EXPECT_EQ(scalar(QStringLiteral("select q1lastrepno from qvquest where q1comp = 'ABC' and q1seq = '0'")).toInt(), 7);
    EXPECT_EQ(scalar(QStringLiteral("select q1lastrepno from qvquest where q1comp = 'XYZ'")).toInt(), 0);
    EXPECT_EQ(ctx().q1lastrepno, 7);
    // A company without a settings row, by hand: the take-on writes one for every company, so only
    // a company of an older release lacks it.
    exec(QStringLiteral("delete from qvquest where q1comp = 'ABC' and q1seq = '0'"));
    n544lastrepno(9);
    EXPECT_EQ(ctx().q1lastrepno, 7);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvquest where q1comp = 'ABC' and q1seq = '0'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select q1lastrepno from qvquest where q1comp = 'XYZ'")).toInt(), 0);
}

// The print marks of pay masters and cost centres: this company's only. A cost centre is marked
// when a current pay master of this company names it.
TEST_F(CqRun, MarksAreThisCompanys)
{
    if (HasFatalFailure())
        return;
    const QString c2 = QStringLiteral("C2"), c3 = QStringLiteral("C3");
    // Two cost centres more, as the Cost Centres screen saves them (code table rows).
    for (const QString& code : {c2, c3})
        exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1print) values ('ABC', ?, 'Q')"), {code});
    const int payMasters = num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC'"));
    ASSERT_GE(payMasters, 4);
    // The marks a fund file's run leaves on the employees it wrote, by hand: this test runs none.
    exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Y' where p5comp = 'ABC'"));
    // The late joiner's row once he has left, on a cost centre of his own, by hand: the leaving
    // and the cost centre are the employee screen's, which this test does not drive.
    exec(QStringLiteral("update qvpmaster set p5current = 'N', p5cost = ? where p5comp = 'ABC' and p5number = ?"), {c3, kCqLate});
    // The second company's pay masters (current, on C2) and cost centres, by hand: two companies
    // in one file.
    exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid, p5cost, p5current) "
                        "select 'XYZ', p5ppt, p5number, p5name, 'Y', ?, 'Y' from qvpmaster where p5comp = 'ABC'"),
         {c2});
    for (const QString& code : {cost, c2})
        // The second company's cost centres, by hand for the same reason.
        exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1print) values ('XYZ', ?, 'Q')"), {code});
    n490resetfmedaid();
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'N'")), payMasters);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'XYZ' and p5fmedaid = 'Y'")), payMasters);
    n448costsused();
    const auto mark = [&](const char* comp, const QString& code) {
        return scalar(QStringLiteral("select c1print from qvcost where c1comp = ? and c1cost = ?"), {QLatin1String(comp), code}).toString().trimmed();
    };
    EXPECT_EQ(mark("ABC", cost), QStringLiteral("Y"));
    EXPECT_EQ(mark("ABC", c2), QStringLiteral("N"));   // only the other company's pay masters name it
    EXPECT_EQ(mark("ABC", c3), QStringLiteral("N"));   // only a pay master no longer current
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvcost where c1comp = 'ABC' and c1print = 'Y'")), 1);
    EXPECT_EQ(mark("XYZ", cost), QStringLiteral("Q"));
    EXPECT_EQ(mark("XYZ", c2), QStringLiteral("Q"));
}

// Pay points with staff not ended before the year before the viewed year are printed; one whose
// staff all ended earlier is not; the other company's staff never count.
TEST_F(CqRun, PayPointsStillInUse)
{
    if (HasFatalFailure())
        return;
    const QString third = QStringLiteral("  3"), left = QStringLiteral("    5");
    // A third pay point as the Pay Points screen saves one (a code table row).
    exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) "
                        "select p1comp, ?, 'Mine', p1bank, p1branch, p1autocill from qvppt where p1comp = 'ABC' and p1ppt = ?"),
         {third, ppt});
    createEmployee(left, third, QStringLiteral("Chipo"));
    // The year he left, as Personal Dates saves it.
    exec(QStringLiteral("update qvmaster set m1endyr = 2022, m1enddm = 1231 where m1comp = 'ABC' and m1number = ?"), {left});
    // The second company's pay point and its employee there who never left, by hand: two
    // companies in one file.
    exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1print) values ('XYZ', ?, 'Mine', 'N')"), {third});
    // The second company's employee, by hand for the same reason.
    exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1endyr) values ('XYZ', ?, ?, 'Moyo', 0)"), {left, third});
    // The marks as a report's run leaves them before this one.
    exec(QStringLiteral("update qvppt set p1print = 'N' where p1comp in ('ABC', 'XYZ')"));
    const auto printed = [&](const char* comp, const QString& point) {
        return scalar(QStringLiteral("select p1print from qvppt where p1comp = ? and p1ppt = ?"), {QLatin1String(comp), point}).toString().trimmed();
    };
    struct Case {
        int endyr;
        bool used;
        const char* third;   // the third pay point's mark
    };
    // 2023 is not after 2023, the year before the viewed one.
    for (const Case& k : {Case{2022, false, "N"}, Case{2023, false, "N"}, Case{2024, true, "Y"}}) {
        SCOPED_TRACE(k.endyr);
        exec(QStringLiteral("update qvmaster set m1endyr = ? where m1comp = 'ABC' and m1number = ?"), {k.endyr, left});
        ctx().viewyear = 2024;
        EXPECT_EQ(n601pptsused(), k.used);
        EXPECT_EQ(printed("ABC", ppt), QStringLiteral("Y"));
        EXPECT_EQ(printed("ABC", second), QStringLiteral("Y"));
        EXPECT_EQ(printed("ABC", third), QLatin1String(k.third));
        EXPECT_EQ(printed("XYZ", third), QStringLiteral("N"));
    }
}

// The latest month with ZIMRA's figures, imported from ZIMRA's file by the employees' TINs,
// counting down from the month after the updates.
TEST_F(CqRun, LatestZimraMonth)
{
    if (HasFatalFailure())
        return;
    Context& c = ctx();
    ASSERT_EQ(c.yearupdates, 4);
    c.p7flag87 = QStringLiteral("Y");
    ZimraMonth z = n484anyzimra();
    EXPECT_EQ(z.found, QStringLiteral("N"));
    EXPECT_EQ(z.raw, 0);
    EXPECT_EQ(z.month, 1);
    EXPECT_EQ(c.toperiod, 1);
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        const QString path = root.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    zimra::TinImportOptions tins;
    tins.comp = QStringLiteral("ABC");
    tins.path = write(QStringLiteral("tins.csv"), "Pay Point,Number,TIN\r\n" + ppt.trimmed().toLatin1() + ",1,100000001\r\n");
    tins.withNames = false;
    const zimra::PayeImportResult t = zimra::importTins(dm().ibquorin, tins);
    ASSERT_TRUE(t.ok) << t.failure.toStdString() << t.refused.join('|').toStdString();
    ASSERT_EQ(t.written, 1) << t.unknown.join('|').toStdString();
    const auto import = [&](const QByteArray& rows) {
        zimra::ZimraTaxImportOptions o;
        o.comp = QStringLiteral("ABC");
        o.path = write(QStringLiteral("zimra.csv"), "TIN,Name,Year,Month,PAYE US$,PAYE ZWG,AIDS US$,AIDS ZWG\r\n" + rows);
        const zimra::PayeImportResult r = zimra::importZimraTax(dm().ibquorin, o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString() << r.refused.join('|').toStdString();
        ASSERT_TRUE(r.unknown.isEmpty()) << r.unknown.join('|').toStdString();
    };
    // The other company's figures of month 4 are not this company's: two companies in one file,
    // by hand.
    exec(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month) values ('XYZ', ?, 2024, 4)"), {kCqPaid});
    // Month 2 of 2024 and month 3 of the year before.
    import("100000001,Moyo,2024,February,10,20,1,2\r\n100000001,Moyo,2023,March,10,20,1,2\r\n");
    if (HasFatalFailure())
        return;
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvzimratax where z2comp = 'ABC'")), 2);
    z = n484anyzimra();
    EXPECT_EQ(z.found, QStringLiteral("2"));
    EXPECT_EQ(z.raw, 2);
    EXPECT_EQ(z.month, 2);
    EXPECT_EQ(c.toperiod, 2);
    // Report 158 before pay generation starts at the last update: month 5 is not looked at.
    import("100000001,Moyo,2024,May,10,20,1,2\r\n");
    if (HasFatalFailure())
        return;
    c.reportno = 158;
    c.p7flag87 = QStringLiteral("N");
    EXPECT_EQ(n484anyzimra().month, 2);
    c.p7flag87 = QStringLiteral("Y");
    EXPECT_EQ(n484anyzimra().month, 5);
}

// A company of tax year 2024 made by the take-on run whose first period was paid in ZWL in the
// local currency (its ZWL cross rate kept as the release that paid it kept it) and which pays its
// second period in US$ only: a year of two currency modes.
class CqMixedYear : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        zwlCompany2024([&] { createEmployee(kCqPaid, ppt); },
                       [&](double factor) { setSalary(kCqPaid, 1000 * factor, 0, QStringLiteral("m1pmethod = 'C'")); }, 1, 0);
        if (HasFatalFailure())
            return;
        // The ZWL cross rate of January 2024, by hand: this program refuses a rate above 4000, so
        // none of its runs stores a rate of ZWL.
        exec(QStringLiteral("update qvcodates set c3crossrate = 5903.39 where c3comp = 'ABC' and c3year = 2024 and c3period = ?"),
             {closedPeriods.front()});
        startNextPeriod();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("A"));
        if (HasFatalFailure())
            return;
        setSalary(kCqPaid, 1000, 0, QStringLiteral("m1pmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    static QString pay()
    {
        return scalar(QStringLiteral("select m3gross || '|' || m3dedns || '|' || m3paye || '|' || m3net from qvmtd where m3comp = 'ABC' and m3number = ?"), {kCqPaid})
            .toString();
    }
};

// Monetary Details' calculation for one employee, in a session that never opened the
// pay-generation screen: the year-to-date of the ZWL period is converted at its rate before the
// US$ tax is worked out, so the period's PAYE is a part of its pay and its deductions none below 0.
TEST_F(CqMixedYear, OneEmployeeRunTakesTheYearsModesFromTheCompany)
{
    if (HasFatalFailure())
        return;
    resetPayGen();
    dialogs->clear();
    ASSERT_EQ(runOneEmployeePay(kCqPaid, OneEmployeeRun::NetPay), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    ASSERT_TRUE(a003startup());
    EXPECT_EQ(paygen().mixedyear, QStringLiteral("Y"));
    const auto mtd = [](const char* column) { return money("qvmtd", "m3", kCqPaid, column); };
    ASSERT_GE(cents(mtd("m3gross")), 100000);
    EXPECT_GT(cents(mtd("m3paye")), 0);
    EXPECT_LT(cents(mtd("m3paye")), cents(mtd("m3gross")) / 2) << pay().toStdString();
    EXPECT_GE(cents(mtd("m3dedns")), 0) << pay().toStdString();
    EXPECT_GT(cents(mtd("m3net")), cents(mtd("m3gross")) / 2) << pay().toStdString();
}

// A company of tax year 2025 made by the take-on run, one employee paid a funeral premium, the
// first period paid and closed by the runs and the second generated: no period of the year is in
// ZWL, so no fill divides, whatever a company-total row says.
class CqRun2025 : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7autofun = 'Y', p7fune = 0.5, p7func = 0.25 where p7comp = 'ABC'"));
        createEmployee(kCqPaid, ppt);
        setSalary(kCqPaid, 20000, 0, QStringLiteral("m1pmethod = 'C', m1deductfun = 'Y', m1stime = 1"));
        payHistory(1);
        if (HasFatalFailure())
            return;
        // A first period marked as not paid with ZiG: the mark of a release from before ZiG,
        // which no run of this program writes (it marks every period it pays).
        exec(QStringLiteral("update qvcotots set c7zigused = 'N' where c7comp = 'ABC' and c7taxyear = ? and c7period = ?"),
             {historyYear, closedPeriods.front()});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().viewyear = historyYear;
        a312storenstusage();
    }
};

TEST_F(CqRun2025, OutsideTwentyTwentyFourNothingIsDivided)
{
    if (HasFatalFailure())
        return;
    const int p = closedPeriods.front();
    EXPECT_EQ(periodZigMark(p), QStringLiteral("N"));
    EXPECT_EQ(periodZigMark(openPeriod + 1), QStringLiteral("X"));
    EXPECT_TRUE(zwlPeriods2024(1, 12).empty());
    const auto storedCol = [&](const char* column) {
        return cents(num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?").arg(QLatin1String(column)),
                         {kCqPaid, historyYear, p}));
    };
    ASSERT_NE(storedCol("t1fune"), 0);
    ASSERT_NE(storedCol("t1stamt"), 0);
    Context& c = ctx();
    c.fromperiod = p;
    c.toperiod = p;
    c.reportno = 25;
    n545convertrtgs();
    EXPECT_EQ(storedCol("t1amt1"), storedCol("t1salary"));
    EXPECT_EQ(storedCol("t1amt2"), storedCol("t1fune"));
    c.viewperiod = p;
    n547just(QStringLiteral("t1amt3"), QStringLiteral("t1salary"), QStringLiteral("Y"));
    EXPECT_EQ(storedCol("t1amt3"), storedCol("t1salary"));
    c.reportno = 96;
    n556converttwo(QStringLiteral("t1stamt"), QStringLiteral("t1salary"));
    EXPECT_EQ(storedCol("t1amt1"), storedCol("t1stamt"));
}

} // namespace
