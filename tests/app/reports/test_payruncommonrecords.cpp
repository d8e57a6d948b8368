// The cash in lieu of leave of the last three periods (report 58) over what the pay run stored: a
// company made by the take-on run for tax year 2025 (local currency only), employees made through
// their own routine: one paid a day's cash in lieu of leave (allowance 8) in period 1 and two days
// in periods 2 and 3 on a salary rising each period, one paid two days in period 3 with no days on
// his record, one paid none; three periods paid by pay generation and closed by the pay update and
// the fourth started. Each employee's record holds what the pay update posted for each period,
// what his leave rate of that period's pay gives for the days paid (so a line valued by the run
// at the period's own rate differs by nothing) and the differences; the run's work rows hold them;
// a second company's rows under the same numbers never count.
#include "reports/common/commonprep.h"
#include "reports/common/commonrecords.h"
#include "reports/common/commonrun.h"
#include "common/filters.h"
#include "common/ytdvalues.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kRecCillPaid = QStringLiteral("    1"), kRecCillNoDays = QStringLiteral("    2"), kRecCillNone = QStringLiteral("    3");

class RecCill : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(kRecCillPaid, ppt, QStringLiteral("Tendai"));
        createEmployee(kRecCillNoDays, ppt, QStringLiteral("Rudo"));
        createEmployee(kRecCillNone, ppt, QStringLiteral("Farai"));
        const double days[3][2] = {{1, 0}, {2, 0}, {2, 2}};   // his days and the second employee's, each period
        for (int i = 0; i < 3; ++i) {
            setSalary(kRecCillPaid, 30000 + 3000 * i, 0, QStringLiteral("m1pmethod = 'C'"));
            setSalary(kRecCillNoDays, 20000, 0, QStringLiteral("m1pmethod = 'C'"));
            setSalary(kRecCillNone, 15000, 0, QStringLiteral("m1pmethod = 'C'"));
            // The period's cash in lieu of leave, valued at the leave rate as the wage screen values
            // it; last period's line gone, as the pay update leaves it.
            exec(QStringLiteral("delete from qvearn where e2comp = 'ABC' and e2allow = 8"));
            const QString numbers[2] = {kRecCillPaid, kRecCillNoDays};
            for (int e = 0; e < 2; ++e)
                if (days[i][e] > 0)
                    addEarning(numbers[e], 9, 8, std::round(days[i][e] * money("qvmaster", "m1", numbers[e], "m1lrate") * 100) / 100, days[i][e],
                               QStringLiteral("N"));
            payAndClosePeriod();
            if (HasFatalFailure())
                return;
            startNextPeriod();
            if (HasFatalFailure())
                return;
        }
        ASSERT_EQ(ctx().c2period, 4);
        // No days on the second employee's record, as the employee screen saves it.
        exec(QStringLiteral("update qvmaster set m1days = 0 where m1comp = 'ABC' and m1number = ?"), {kRecCillNoDays});
        recCillOtherCompany();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // Two companies in one file: the take-on gives each company a database file of its own, so a
    // second company "XYZ" holding this company's history, year-to-date allowance lines and pay
    // masters under the same numbers, each amount ten times this company's, is written by hand.
    static void recCillOtherCompany()
    {
        const struct {
            const char* table;
            QStringList tenfold;
        } copies[] = {{"QVTRAN", {QStringLiteral("T1SALARY"), QStringLiteral("T1NETSAL")}},
                      {"QVYTDALLOW", {QStringLiteral("Y1AMT"), QStringLiteral("Y1QTY")}},
                      {"QVPMASTER", {}}};
        // The second company's rows, by hand: two companies in one file.
        for (const auto& k : copies)
            copyToSecondCompany(k.table, k.tenfold, 10);
        // The second company's work rows as a run before left them.
        exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Q', p6btotal1 = 0, p6total1 = 0, p6total2 = 0 where p5comp = 'XYZ'"));
    }

    // The cash in lieu of leave the pay update posted for the employee in `period`, and its days.
    static double recCillPaid(const QString& number, int period, const char* what = nullptr)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = 2025 and "
                                  "y1period = ? and y1allow = 8")
                       .arg(what ? QLatin1String(what) : ytdAllowValue()),
                   {number, period});
    }
    static long long recCillAt(int k) { return std::llround(double(commonrun().rowamt[size_t(k)]) * 100); }
    static long long recCillMonth(int k) { return std::llround(double(commonrun().monthamt[size_t(k)]) * 100); }
};

// Each employee's record, the last three periods found as the run finds them (3, 2 and 1): what
// the pay update posted, what the period's own pay gives for those days (the same, the run having
// valued each line at the period's rate, so no difference; nothing for the employee with no days
// on his record, whose whole payment shows as the difference); the employee paid none not selected;
// the run's work rows the same figures, the other company's untouched; run twice, the same.
TEST_F(RecCill, CillOfTheLastThreePeriodsAgainstTheRunsOwn)
{
    if (HasFatalFailure())
        return;
    Context& c = ctx();
    ASSERT_EQ(c.p7flag87.trimmed(), QStringLiteral("N"));
    for (const auto& [p, days] : std::vector<std::pair<int, double>>{{1, 1}, {2, 2}, {3, 2}})
        ASSERT_EQ(recCillPaid(kRecCillPaid, p, "y1qty"), days) << p;
    // The rising salary gives each period's two days another value.
    ASSERT_GT(cents(recCillPaid(kRecCillPaid, 3)), cents(recCillPaid(kRecCillPaid, 2)));
    ASSERT_GT(cents(recCillPaid(kRecCillNoDays, 3)), 0);
    struct Want {
        const QString& number;
        bool selected;
        long long paid[3], expected[3];
    };
    const auto paid = [&](const QString& n, int p) { return cents(recCillPaid(n, p)); };
    const Want wants[] = {
        {kRecCillPaid, true, {paid(kRecCillPaid, 3), paid(kRecCillPaid, 2), paid(kRecCillPaid, 1)},
         {paid(kRecCillPaid, 3), paid(kRecCillPaid, 2), paid(kRecCillPaid, 1)}},
        {kRecCillNoDays, true, {paid(kRecCillNoDays, 3), 0, 0}, {0, 0, 0}},
        {kRecCillNone, false, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.number.toStdString());
        c.reportno = 58;
        c.callmode = QStringLiteral("P");
        c.m1number = w.number;
        c.m1days = num(QStringLiteral("select m1days from qvmaster where m1comp = 'ABC' and m1number = ?"), {w.number});
        c.m1salary = 9999;
        commonrun() = CommonRun{};
        commonrun().last3 = findlast3periods(c.c2comp, c.c2taxyear, c.c2period, false, c.yearupdates);
        ASSERT_EQ(commonrun().last3[0].period, 3);
        ASSERT_EQ(commonrun().last3[2].period, 1);
        commonrun().monthamt.fill(7);   // whatever an earlier employee left
        c.willprint = QStringLiteral("N");
        last3cillrecord();
        EXPECT_EQ(c.willprint == QLatin1String("Y"), w.selected);
        EXPECT_EQ(recCillAt(1), w.paid[0]);
        EXPECT_EQ(recCillAt(3), w.paid[1]);
        EXPECT_EQ(recCillAt(4), w.paid[2]);
        EXPECT_EQ(recCillMonth(7), w.selected ? w.expected[0] : 0);
        EXPECT_EQ(recCillMonth(8), w.expected[1]);
        EXPECT_EQ(recCillMonth(9), w.expected[2]);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(recCillMonth(10 + k), w.expected[k] - w.paid[k]) << k;
        // The employee's own salary is his again.
        EXPECT_EQ(c.m1salary, 9999);
        EXPECT_EQ(c.viewyear, 2025);
    }
    // Report 58 through the Common Reports run: each employee's pay-master row holds what was paid,
    // what was expected and the differences; the other company's rows are as they were.
    for (int twice = 0; twice < 2; ++twice) {
        c.reportno = 58;
        c.callmode = QStringLiteral("P");
        c.printmode = QStringLiteral("F");
        c.fromperiod = 1;
        c.toperiod = 3;
        dialogs->clear();
        ASSERT_TRUE(runCommonReport({})) << dialogs->texts().join('|').toStdString();
        const auto stored = [&](const char* comp, const QString& number) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p6btotal1, p6total1, p6total2, p5amt3, p5amt4, p5amt5, p5amt6, p5amt7, "
                                                            "p5amt8, p5fmedaid from qvpmaster where p5comp = ? and p5number = ?"),
                                             {QLatin1String(comp), number});
            QStringList out;
            if (!q.next())
                return QStringLiteral("missing");
            for (int i = 0; i < 9; ++i)
                out << QString::number(cents(q.value(i).toDouble()));
            out << q.value(9).toString().trimmed();
            return out.join(QLatin1Char(' '));
        };
        for (const Want& w : wants) {
            if (!w.selected) {
                EXPECT_EQ(stored("ABC", w.number).right(1), QStringLiteral("N"));
                continue;
            }
            QStringList want;
            for (long long v : w.paid)
                want << QString::number(v);
            for (long long v : w.expected)
                want << QString::number(v);
            for (int k = 0; k < 3; ++k)
                want << QString::number(w.expected[k] - w.paid[k]);
            want << QStringLiteral("Y");
            EXPECT_EQ(stored("ABC", w.number), want.join(QLatin1Char(' '))) << w.number.toStdString();
            EXPECT_EQ(stored("XYZ", w.number).right(1), QStringLiteral("Q"));
        }
        EXPECT_EQ(c.viewyear, 2025);
    }
}

} // namespace

// The cash in lieu of leave of the last three periods across a change of tax year: a company taken
// on for 2024 (monthly, local currency), its twelve periods paid and closed, 2025 started through
// Start of Pay and its first two periods paid and closed, the third started; an employee paid two
// days' cash in lieu of leave (allowance 8, valued at his leave rate of the period) in December 2024
// and in February 2025, on a salary raised at the new year.
namespace {

const QString kPcrCill = QStringLiteral("    1");

class PcrCillYears : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany(QStringLiteral("M"), 2024);
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(kPcrCill, ppt);
        setSalary(kPcrCill, 30000, 0, QStringLiteral("m1pmethod = 'C'"));
        for (;;) {
            const int year = ctx().c2taxyear, period = ctx().c2period;
            if (year == 2025 && period == 3)
                break;
            if (year == 2025 && period == 1)
                setSalary(kPcrCill, 36000, 0, QStringLiteral("m1pmethod = 'C'"));
            // The period's cash in lieu of leave, valued at the leave rate as the wage screen
            // values it; last period's line gone, as the pay update leaves it.
            exec(QStringLiteral("delete from qvearn where e2comp = 'ABC' and e2allow = 8"));
            if ((year == 2024 && period == 12) || (year == 2025 && period == 2))
                addEarning(kPcrCill, 9, 8, std::round(2 * money("qvmaster", "m1", kPcrCill, "m1lrate") * 100) / 100, 2, QStringLiteral("N"));
            payAndClosePeriod();
            if (HasFatalFailure())
                return;
            if (year == 2024 && period == 12)
                startNextTaxYear();
            else
                startNextPeriod();
            if (HasFatalFailure())
                return;
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    static long long pcrAt(int k) { return std::llround(double(commonrun().rowamt[size_t(k)]) * 100); }
    static long long pcrMonth(int k) { return std::llround(double(commonrun().monthamt[size_t(k)]) * 100); }
    static long long pcrPaid(int year, int period)
    {
        return cents(num(QStringLiteral("select coalesce(sum(%1), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? and "
                                        "y1period = ? and y1allow = 8")
                             .arg(ytdAllowValue()),
                         {kPcrCill, ytdYear(year), period}));
    }
};

// The last three periods found from the second update of 2025 are February and January 2025 and
// December 2024; the record holds what the pay update posted for each and what the leave rate of
// each period's own pay, in its own tax year, gives for the days paid (the same: the run valued
// each line at that rate); the viewed year and period, and the row period, are the run's again
// after the employee.
TEST_F(PcrCillYears, CillGivesTheViewedYearBack)
{
    if (HasFatalFailure())
        return;
    Context& c = ctx();
    ASSERT_EQ(c.c2taxyear, 2025);
    ASSERT_EQ(c.yearupdates, 2);
    const long long december = pcrPaid(2024, 12), february = pcrPaid(2025, 2);
    ASSERT_GT(december, 0);
    // The raise gives February's two days another value than December's.
    ASSERT_GT(february, december);
    ASSERT_EQ(pcrPaid(2025, 1), 0);
    c.reportno = 58;
    c.callmode = QStringLiteral("P");
    c.m1number = kPcrCill;
    c.m1days = num(QStringLiteral("select m1days from qvmaster where m1comp = 'ABC' and m1number = ?"), {kPcrCill});
    c.viewyear = 2025;
    c.viewperiod = 3;
    c.rowperiod = 0;
    commonrun() = CommonRun{};
    commonrun().last3 = findlast3periods(c.c2comp, c.c2taxyear, c.c2period, false, c.yearupdates);
    ASSERT_EQ(commonrun().last3[0].year, 2025);
    ASSERT_EQ(commonrun().last3[0].period, 2);
    ASSERT_EQ(commonrun().last3[2].year, 2024);
    ASSERT_EQ(commonrun().last3[2].period, 12);
    commonrun().monthamt.fill(7);   // whatever an earlier employee left
    c.willprint = QStringLiteral("N");
    last3cillrecord();
    EXPECT_EQ(c.willprint, QStringLiteral("Y"));
    EXPECT_EQ(c.viewyear, 2025);
    EXPECT_EQ(c.viewperiod, 3);
    EXPECT_EQ(c.rowperiod, 0);
    EXPECT_EQ(pcrAt(1), february);
    EXPECT_EQ(pcrAt(3), 0);
    EXPECT_EQ(pcrAt(4), december);
    EXPECT_EQ(pcrMonth(7), february);
    EXPECT_EQ(pcrMonth(8), 0);
    EXPECT_EQ(pcrMonth(9), december);
    for (int k = 10; k <= 12; ++k)
        EXPECT_EQ(pcrMonth(k), 0) << k;
}

} // namespace
