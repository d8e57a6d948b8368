// The month-to-date record of the period: the contributions of the periods a pay covers, the
// month-end zeroing, the WCIF and employer levies with the pay points' totals, the fields written
// only in an ordinary run, the row written afresh on a second working, the short update, the year's
// medical aid and the additions to the control accumulators.
#include "payroll/records/mtdrecord.h"

#include "common/context.h"
#include "common/runtransaction.h"
#include "payroll/records/controlaccum.h"
#include "payroll/records/cotaccum.h"
#include "payroll/paygen/paygen.h"
#include "payroll/payrolltest.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/writeback.h"
#include "employees/currentemployee.h"
#include "common/flagtexts.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using qv::flagtext::Y;
using qv::flagtext::N;

// Exercises the month-to-date posting: a test puts pay figures into the shared registers (context,
// pay generation, pay employee, pay run), mtdprepare() works and posts them, and the test reads
// the qvmtd row back along with the pay point and control totals. SetUp() adds one employee and
// calls base(), which gives the same known starting pay each time. A test changes just the
// registers it is about and must do so between base() and mtdprepare(). The later tests use the
// short update, the write-back and the counts, which work on the same row and registers.
class MtdRecord : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addEmployee(QStringLiteral("00001"));
        commit();
        base();
    }

    // The registers of an employee paid 1,000.00 in the local currency at pay point "  2" of a
    // monthly company (each case of a table starts from it again).
    void base()
    {
        // The resets come first because they would wipe the values set further down. The
        // accumulators are cleared too, since mtdprepare() adds to them and a table of cases would
        // otherwise pile one case onto the next.
        resetPayGen();
        clearPayEmployee();
        payrun() = PayRun{};
        Context& c = ctx();
        c.m1number = QStringLiteral("00001");
        c.m2medaide = c.m2medaidc = c.m2medaiddep = c.m2nstmedaide = c.m2nstmedaidc = c.m2umedaiddep = 0;
        c.p6etype.clear();
        c.fullsalary = 0;
        const char* codes[] = {"  1", "  2", "  3", "999"};
        // The pay point table is used from index 1. With pptcount at 3 the fourth entry, "999",
        // lies beyond the counted pay points.
        for (int i = 1; i <= 4; ++i) c.ppttable[size_t(i)].pptcode = QLatin1String(codes[i - 1]);
        c.pptcount = 3;
        c.m1ppt = QStringLiteral("  2");
        // Needs the table, the count and m1ppt to be in place already. For "  2" the index is 2,
        // which is why the tests look at element 2 of the pay point arrays.
        findpptindex();
        clearcodetotals();
        clearcontrolfigures();
        clearmtdvalues();
        c.m1name = QStringLiteral("Moyo");
        c.m1first = QStringLiteral("Tendai");
        c.m1grade = QStringLiteral("12");
        c.m1nec = QStringLiteral("ENG");
        c.c3finalfds = N;
        c.c2f6 = N;
        // Monthly pay with the four contribution switches at "N" is the plain case: no
        // contribution is held back. The weekly tests change these same registers.
        c.c2paid = QStringLiteral("M");
        c.c2monthend = N;
        c.c2f2 = c.c2f3 = c.c2f4 = c.c2f5 = N;
        // Must not be zero here, since with no periods left the levy step is skipped and every
        // levy expectation of 10.00 and 5.00 would read 0.
        c.c2pdaysleft = 6;
        c.p7flag37 = c.p7flag57 = Y;
        c.q1flag63 = N;
        c.periodmode = QStringLiteral("N");
        // Matters only where a US$ base is converted: 40 in US$ counts as 1,000 in the local
        // currency.
        c.c3crossrate = 25;
        c.zwgonly = true;
        c.bothmode = c.pcentmode = c.usdmode = c.anyusd = false;
        c.companywcif = 0;
        c.necinuse = 1;
        c.m1salary = 1000;
        c.netsal = 1000;
        c.m1rate = 46.15;
        c.m1days = 21.67;
        PayGen& g = paygen();
        g.gross = 1000;
        g.netpay = 800;
        g.paye = 150;
        g.dedns = 50;
        g.otherdedns = 0;
        g.totaldedns = 200;
        g.paycurrency = QStringLiteral("Z");
        g.forecastpay = Y;
        g.m1lveflag = QStringLiteral("H");
        g.m1returnlve = QStringLiteral("01/02/2024");
        PayEmployee& e = payemp();
        e.zwggross = 1000;
        e.zwgnet = 800;
        e.anyearn = Y;
        e.m2whichunion = QStringLiteral("A");
        c.p7unionname = QStringLiteral("Engineering Union");
    }

    // Gives the employee's row keyed by upper-case column name, or an empty map when there is no
    // row. Callers that go on to expect zeros or nulls should check for the empty map first,
    // because a missing row looks the same to them.
    QVariantMap row()
    {
        // Closes the pending work first, so that the query sees what the code under test has just
        // written.
        commit();
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvmtd where m3comp = 'ABC' and m3number = '00001'"));
        QVariantMap out;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out.insert(q.record().fieldName(i).toUpper(), q.value(i));
        return out;
    }
    // Counts the rows of the whole company and not of one employee, so a stray row under another
    // number shows up as well.
    int rows() { commit(); return scalar(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC'")).toInt(); }
    // A null or absent column reads as 0 here, so an expected 0.0 does not tell whether the column
    // was written. Use null() where that difference matters.
    static double a(const QVariantMap& r, const char* f) { return r.value(QString::fromLatin1(f)).toDouble(); }
    static QString t(const QVariantMap& r, const char* f) { return r.value(QString::fromLatin1(f)).toString().trimmed(); }
    // Also true for a column that is not in the map, so a misspelt field name passes unnoticed.
    static bool null(const QVariantMap& r, const char* f) { return r.value(QString::fromLatin1(f)).isNull(); }
};

TEST_F(MtdRecord, LevyBaseGivesManpowerDevelopmentAndStandardsLevies)
{
    mtdprepare();
    const QVariantMap r = row();
    ASSERT_FALSE(r.isEmpty());
    // Base 1,000.00: manpower development 1 %, standards 0.5 %.
    EXPECT_DOUBLE_EQ(a(r, "M3MANDEV"), 10.00);
    EXPECT_DOUBLE_EQ(a(r, "M3STDS"), 5.00);
    EXPECT_DOUBLE_EQ(a(r, "M3USDMANDEV"), 0.0);
    const PayRun& pr = payrun();
    EXPECT_DOUBLE_EQ(double(pr.pptmandevbase[2]), 1000.0);
    EXPECT_DOUBLE_EQ(double(pr.pptstdsbase[2]), 1000.0);
    // Levy mode 1: the control totals work the levies on the pay point's total base.
    EXPECT_DOUBLE_EQ(double(pr.pptmandev[2]), 0.0);
    // The employee's own levies reach the control figures even though the pay point's levy total
    // above stays at zero: 1 % and 0.5 % of 1,000.00.
    EXPECT_DOUBLE_EQ(controls().emp.zwgmandev, 10.0);
    EXPECT_DOUBLE_EQ(controls().emp.zwgstds, 5.0);
    EXPECT_TRUE(paygen().failures.isEmpty()) << paygen().failures.join('\n').toStdString();
}

TEST_F(MtdRecord, LevyBasesByCase)
{
    // Each case changes the registers through a function, because base() has to run first and
    // would undo anything set earlier. Benefits add to the base and short time reduces it: 1,000 +
    // 300 - 100 = 1,200, so 12.00 and 6.00. Pension deductibles and employer medical aid raise the
    // manpower base only: 1,000 + 150 + 50 gives 12.00, while the standards levy stays at 5.00.
    struct Case {
        const char* name;
        std::function<void()> set;
        double mandev, stds, usdmandev, usdstds;
    } cases[] = {
        {"levy switches off", [] { ctx().p7flag37 = N; ctx().p7flag57 = N; }, 0, 0, 0, 0},
        {"final FDS period", [] { ctx().c3finalfds = Y; }, 0, 0, 0, 0},
        {"no periods left: no levy step", [] { ctx().c2pdaysleft = 0; }, 0, 0, 0, 0},
        {"benefits and short time", [] { payemp().p2ben = 300; payemp().zwgstdedns = 100; }, 12.0, 6.0, 0, 0},
        // Monthly company: the pension deductibles and the employer medical aid count.
        {"pension and employer medical aid",
         [] { payemp().pendedzwg = 150; ctx().m2medaidc = 50; }, 12.0, 5.0, 0, 0},
        // Weekly, month-end processing off, c2f2 and c2f5 "Y": neither counts.
        {"weekly with month-end contributions",
         [] {
             // The same 150 and 50 as in the monthly case, but here they stay out of the base, so
             // manpower development falls from 12.00 back to 10.00.
             payemp().pendedzwg = 150;
             ctx().m2medaidc = 50;
             ctx().c2paid = QStringLiteral("W");
             ctx().c2f2 = Y;
             ctx().c2f5 = Y;
         },
         10.0, 5.0, 0, 0},
        // Paid in both currencies, the standards levy in both: a US$ base of its own.
        {"two currencies",
         [] {
             // Each currency is levied on its own gross: 600 gives 6.00 and 3.00, and 400 in US$
             // gives 4.00 and 2.00.
             ctx().zwgonly = false;
             ctx().bothmode = true;
             ctx().q1flag63 = Y;
             payemp().zwggross = 600;
             payemp().usdgross = 400;
         },
         6.0, 3.0, 4.0, 2.0},
        // The standards levy not in both currencies: the US$ standards base is converted and added
        // to the local one.
        {"two currencies, US$ standards converted",
         [] {
             // At the cross rate of 25 the 40 in US$ becomes 1,000, so the local standards base is
             // 1,600 and the levy 8.00, with no US$ standards levy. Manpower development is not
             // converted: 6.00 on the 600 and 0.40 on the 40.
             ctx().zwgonly = false;
             ctx().bothmode = true;
             ctx().q1flag63 = N;
             payemp().zwggross = 600;
             payemp().usdgross = 40;
         },
         6.0, 8.0, 0.40, 0},
    };
    for (const Case& k : cases) {
        // Restores the registers but does not delete the row of the preceding case; mtdprepare()
        // replaces that row, so the figures read below belong to this case.
        base();
        k.set();
        mtdprepare();
        const QVariantMap r = row();
        EXPECT_DOUBLE_EQ(a(r, "M3MANDEV"), k.mandev) << k.name;
        EXPECT_DOUBLE_EQ(a(r, "M3STDS"), k.stds) << k.name;
        EXPECT_DOUBLE_EQ(a(r, "M3USDMANDEV"), k.usdmandev) << k.name;
        EXPECT_DOUBLE_EQ(a(r, "M3USDSTDS"), k.usdstds) << k.name;
    }
}

TEST_F(MtdRecord, PerEmployeeLevyModeAddsThePayPointsLevies)
{
    // In this mode the levies themselves are added up by pay point, next to the bases, which grow
    // in either mode.
    payrun().levymode = 2;
    mtdprepare();
    // The second working starts from empty month-to-date values, while the pay point totals are
    // kept on purpose: 10 + 10 = 20 and 1,000 + 1,000 = 2,000.
    payemp().mtd = {};
    mtdprepare();   // the same pay point again
    EXPECT_DOUBLE_EQ(double(payrun().pptmandev[2]), 20.0);
    EXPECT_DOUBLE_EQ(double(payrun().pptstds[2]), 10.0);
    EXPECT_DOUBLE_EQ(double(payrun().pptmandevbase[2]), 2000.0);
    EXPECT_DOUBLE_EQ(double(payrun().pptmandev[1]), 0.0);
}

TEST_F(MtdRecord, LeavePaidInAdvanceDoublesPensionMedicalAidFuneralAndNssa)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    // One period in advance means that the pay covers two, this one and the next, so each
    // contribution below is posted twice: 55.55 becomes 111.10.
    e.m2lveperiods = 1;
    e.m2pensione = 55.55;
    e.m2pensionc = 60.10;
    c.m2medaide = 30.25;
    c.m2medaidc = 45.00;
    c.m2medaiddep = 12.40;
    e.m2fune = 3.15;
    e.m2func = 4.05;
    e.m2nssae = 45.00;
    e.m2nssac = 45.00;
    mtdprepare();
    const QVariantMap r = row();
    EXPECT_DOUBLE_EQ(a(r, "M3PENSIONE"), 111.10);
    EXPECT_DOUBLE_EQ(a(r, "M3PENSIONC"), 120.20);
    EXPECT_DOUBLE_EQ(a(r, "M3MEDAIDE"), 60.50);
    EXPECT_DOUBLE_EQ(a(r, "M3MEDAIDC"), 90.00);
    EXPECT_DOUBLE_EQ(a(r, "M3MEDAIDDEP"), 24.80);
    EXPECT_DOUBLE_EQ(a(r, "M3FUNE"), 6.30);
    EXPECT_DOUBLE_EQ(a(r, "M3FUNC"), 8.10);
    EXPECT_DOUBLE_EQ(a(r, "M3NSSAE"), 90.00);
    EXPECT_DOUBLE_EQ(a(r, "M3NSSAC"), 90.00);
    // The year's medical aid is this period's when there is no earlier period: employee with dependants.
    EXPECT_DOUBLE_EQ(a(r, "M3YTDMEDAIDE"), 85.30);
    // The year figures start from the doubled amounts: 60.50 + 24.80 = 85.30 for the employee, and
    // 90.00 for the company.
    EXPECT_DOUBLE_EQ(a(r, "M3YTDMEDAIDC"), 90.00);
}

TEST_F(MtdRecord, YearMedicalAidAddsTheUpdatedPeriods)
{
    Context& c = ctx();
    c.c2taxyear = 2024;
    // Two periods are updated, so periods 1 and 2 are read from the transactions and the current
    // one is added from the registers, three in all. Counting the stored period 3 as well would
    // give 100.00 instead of 75.00.
    c.yearupdates = 2;
    for (int period : {1, 2, 3})   // period 3 is not updated yet
        insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", "ABC"}, {"T1NUMBER", "00001"}, {"T1YEAR", 2024}, {"T1PERIOD", period},
                                             {"T1MEDAIDE", 20.0}, {"T1MEDAIDC", 30.0}, {"T1MEDAIDDEP", 5.0},
                                             {"T1NSTMEDAIDE", 2.0}, {"T1NSTMEDAIDC", 3.0}, {"T1UMEDAIDDEP", 1.0}});
    // A row of another tax year with a conspicuous amount: if the year were not part of the
    // selection, the total would be out by 999.
    insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", "ABC"}, {"T1NUMBER", "00001"}, {"T1YEAR", 2023}, {"T1PERIOD", 1},
                                         {"T1MEDAIDE", 999.0}});
    commit();
    c.m2medaide = 20;
    c.m2medaidc = 30;
    c.m2medaiddep = 5;
    c.m2nstmedaide = 2;
    c.m2nstmedaidc = 3;
    c.m2umedaiddep = 1;
    mtdprepare();
    const QVariantMap r = row();
    EXPECT_DOUBLE_EQ(a(r, "M3YTDMEDAIDE"), 75.0);     // (20 + 5) x 3
    EXPECT_DOUBLE_EQ(a(r, "M3YTDMEDAIDC"), 90.0);     // 30 x 3
    EXPECT_DOUBLE_EQ(a(r, "M3NSTYTDMEDAIDE"), 9.0);   // (2 + 1) x 3
    EXPECT_DOUBLE_EQ(a(r, "M3NSTYTDMEDAIDC"), 9.0);   // 3 x 3
}

// In a weekly company each switch at "Y" holds back one contribution until month end: c2f2
// pension, c2f3 council dues, c2f4 union and c2f5 medical aid. With month-end processing on, the
// switch has no effect.
TEST_F(MtdRecord, MonthEndContributionsOfAWeeklyCompany)
{
    struct Case {
        const char* sw;
        const char* monthend;
        double pension, medaid, nec, unionamt;
    } cases[] = {
        {"c2f2", "N", 0, 30, 12, 4},
        {"c2f3", "N", 55, 30, 0, 4},
        {"c2f4", "N", 55, 30, 12, 0},
        {"c2f5", "N", 55, 0, 12, 4},
        {"c2f2", "Y", 55, 30, 12, 4},   // month-end processing: all kept
    };
    for (const auto& k : cases) {
        base();
        Context& c = ctx();
        PayEmployee& e = payemp();
        c.c2paid = QStringLiteral("W");
        c.c2monthend = QLatin1String(k.monthend);
        // Points into the context itself, so the assignment below sets the real switch. base() has
        // just put all four at "N", which leaves exactly one on.
        QString* sw = QLatin1String(k.sw) == QLatin1String("c2f2") ? &c.c2f2
                      : QLatin1String(k.sw) == QLatin1String("c2f3") ? &c.c2f3
                      : QLatin1String(k.sw) == QLatin1String("c2f4") ? &c.c2f4
                                                                       : &c.c2f5;
        *sw = Y;
        e.m2pensione = e.m2pensionc = 55;
        c.m2medaide = c.m2medaidc = 30;
        e.m2nece = e.m2necc = 12;
        e.m2union = 4;
        mtdprepare();
        const QVariantMap r = row();
        const std::string name = std::string(k.sw) + " month end " + k.monthend;
        EXPECT_DOUBLE_EQ(a(r, "M3PENSIONE"), k.pension) << name;
        EXPECT_DOUBLE_EQ(a(r, "M3PENSIONC"), k.pension) << name;
        EXPECT_DOUBLE_EQ(a(r, "M3MEDAIDE"), k.medaid) << name;
        EXPECT_DOUBLE_EQ(a(r, "M3NECC"), k.nec) << name;
        EXPECT_DOUBLE_EQ(a(r, "M3UNION"), k.unionamt) << name;
    }
}

TEST_F(MtdRecord, SeparateAllowanceRunLeavesTheContributionFieldsAlone)
{
    // The row is still posted with gross and PAYE, but the contribution columns are left null and
    // not written as 0. The pension and NSSA amounts are set to show that even existing figures
    // are not posted.
    ctx().c2f6 = Y;
    payemp().m2pensione = 55;
    payemp().m2nssae = 20;
    mtdprepare();
    const QVariantMap r = row();
    // Without this check an absent row would satisfy all the null expectations that follow.
    ASSERT_FALSE(r.isEmpty());
    for (const char* f : {"M3STIME", "M3NSTSTAMT", "M3BEN", "M3PENSIONE", "M3MEDAIDE", "M3NSSAE", "M3MAXNSSA", "M3NECE",
                          "M3UNION", "M3SAVINGS", "M3LOANAMT", "M3BACKPAYSAL", "M3YTDMEDAIDE", "M3PENSION2E", "M3CMEDEXP",
                          "M3REGZWLALLOW", "M3REGBOTHALLOW"})
        EXPECT_TRUE(null(r, f)) << f;
    EXPECT_DOUBLE_EQ(a(r, "M3GROSS"), 1000.0);
    EXPECT_DOUBLE_EQ(a(r, "M3PAYE"), 150.0);
}

TEST_F(MtdRecord, UsdNegativePayOnlyForUsdPaye)
{
    // The amount alone is not enough: with the pay currency "Z" from base() the column stays null,
    // and only "U" lets the same 12.5 through.
    payemp().m2nstnegall = 12.5;
    mtdprepare();
    EXPECT_TRUE(null(row(), "M3NSTNEGALL"));
    paygen().paycurrency = QStringLiteral("U");
    mtdprepare();
    EXPECT_DOUBLE_EQ(a(row(), "M3NSTNEGALL"), 12.5);
}

TEST_F(MtdRecord, RecordFieldsOfACurrentEmployee)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.fullsalary = 1100;
    c.m1medaidno = QStringLiteral("M123");
    paygen().m1medaid = QStringLiteral("CIM");
    paygen().m1mscheme = QStringLiteral("A");
    paygen().cashpaid = 25;
    e.ot1amt = 40.123;
    e.ot2amt = 10;
    e.ot1hours = 4;
    e.ot2hours = 1;
    e.m2roundbf = 0.35;
    e.netrounding = 0.65;   // the period's rounding of the net pay
    e.p2ytaxfreeb = 100;
    e.p2ctaxfreeb = 20;
    e.zwgearnings = 200.004;
    mtdprepare();
    const QVariantMap r = row();
    EXPECT_DOUBLE_EQ(a(r, "M3NETSAL"), 1000.0);
    EXPECT_DOUBLE_EQ(a(r, "M3FULLSALARY"), 1100.0);
    EXPECT_DOUBLE_EQ(a(r, "M3RATE"), 46.15);
    EXPECT_DOUBLE_EQ(a(r, "M3NET"), 800.0);
    EXPECT_DOUBLE_EQ(a(r, "M3TOTDEDNS"), 200.0);
    EXPECT_DOUBLE_EQ(a(r, "M3PRNET"), 800.0);
    EXPECT_DOUBLE_EQ(a(r, "M3EARNINGS"), 200.0);
    EXPECT_DOUBLE_EQ(a(r, "M3OTIME"), 5.0);
    // The two overtime amounts are added and then rounded to cents: 40.123 + 10 = 50.123, stored
    // as 50.12. The hours are added likewise, 4 + 1 = 5.
    EXPECT_DOUBLE_EQ(a(r, "M3OTIMEAMT"), 50.12);
    EXPECT_DOUBLE_EQ(a(r, "M3ROUNDALL"), 0.65);
    EXPECT_DOUBLE_EQ(a(r, "M3ROUNDBF"), 0.35);
    EXPECT_TRUE(null(r, "M3UROUNDALL"));
    // The tax-free bonus is the year's earlier part plus this period's, 100 + 20, while the
    // used-so-far column takes only the 100.
    EXPECT_DOUBLE_EQ(a(r, "M3TAXFREE"), 120.0);
    EXPECT_DOUBLE_EQ(a(r, "M3USEDSOFAR"), 100.0);
    EXPECT_DOUBLE_EQ(a(r, "M3CASHPD"), 25.0);
    EXPECT_EQ(t(r, "M3FULLNAME"), "Tendai Moyo");
    // Compared without trimming, because the grade is stored right-aligned in six characters.
    EXPECT_EQ(r.value("M3GRADE").toString().left(6), "    12");
    EXPECT_EQ(t(r, "M3PPT"), "2");
    EXPECT_EQ(t(r, "M3EMPMEDAID"), "CIM");
    EXPECT_EQ(t(r, "M3SCHEME"), "A");
    EXPECT_EQ(t(r, "M3MEDAIDNO"), "M123");
    EXPECT_EQ(t(r, "M3EMPNEC"), "ENG");
    EXPECT_EQ(t(r, "M3LVEFLAG"), "H");
    EXPECT_EQ(t(r, "M3RETURNLVE"), "");   // at work: no return date
    EXPECT_EQ(t(r, "M3UNIONNAME"), "Engineering Union");
    EXPECT_EQ(t(r, "M3TWOJOBS"), "Y");
    EXPECT_EQ(t(r, "M3ANYPAY"), "Y");
    EXPECT_EQ(t(r, "M3ANYUSD"), "N");
}

// An employee paid only his salary (no earnings line) whose net pay was rounded: the rounding went
// into his gross, so the record shows it, and shows that he had pay; without any pay there is
// neither.
TEST_F(MtdRecord, RoundingOfASalaryWithoutEarningsLines)
{
    PayEmployee& e = payemp();
    e.anyearn = N;
    // The gross already contains the 0.50 of rounding. A gross above zero is what marks the
    // employee as paid here, since the earnings flag is "N".
    e.p2gross = 1000.50;
    e.netrounding = 0.50;
    mtdprepare();
    QVariantMap r = row();
    EXPECT_DOUBLE_EQ(a(r, "M3ROUNDALL"), 0.50);
    EXPECT_EQ(t(r, "M3ANYPAY"), "Y");

    // Clears the first working's values; with both grosses at zero as well, nothing is left that
    // could count as pay.
    clearmtdvalues();
    e.p2gross = 0;
    e.usdgross = 0;
    e.netrounding = 0;
    mtdprepare();
    r = row();
    EXPECT_DOUBLE_EQ(a(r, "M3ROUNDALL"), 0.0);
    EXPECT_EQ(t(r, "M3ANYPAY"), "N");
}

TEST_F(MtdRecord, SecondUnionAndCompanyMedicalAidSociety)
{
    // Any union name in the context is passed over for "B", and the fixed text is posted instead.
    payemp().m2whichunion = QStringLiteral("B");
    ctx().q1compmedaid = QStringLiteral("PSM");
    // With the flag at "A" the return date is posted; with the "H" that base() sets, the same date
    // is left out.
    paygen().m1lveflag = QStringLiteral("A");
    mtdprepare();
    const QVariantMap r = row();
    EXPECT_EQ(t(r, "M3UNIONNAME"), "2nd Union");
    EXPECT_EQ(t(r, "M3EMPMEDAID"), "PSM");
    EXPECT_EQ(t(r, "M3RETURNLVE"), "01/02/2024");
}

TEST_F(MtdRecord, SecondWorkingReplacesTheRow)
{
    payemp().m2pensione = 55;
    mtdprepare();
    ASSERT_EQ(rows(), 1);
    // The employee worked again with no pension: nothing of the first working survives.
    payemp().mtd = {};
    // Dropping the pension is the point of the test: if the second posting merely edited the
    // fields that have amounts, the old 55 would remain.
    payemp().m2pensione = 0;
    paygen().gross = 900;
    mtdprepare();
    EXPECT_EQ(rows(), 1);
    const QVariantMap r = row();
    EXPECT_DOUBLE_EQ(a(r, "M3PENSIONE"), 0.0);
    EXPECT_DOUBLE_EQ(a(r, "M3GROSS"), 900.0);
}

TEST_F(MtdRecord, WcifPayAndLevy)
{
    Context& c = ctx();
    c.companywcif = 1.5;
    // Joins the net salary in the levy's base: 1,000 + 200 = 1,200, and 1.5 % of that is 18.00.
    payemp().m3backpaysal = 200;
    mtdprepare();
    QVariantMap r = row();
    EXPECT_DOUBLE_EQ(a(r, "M3WCIFAMT"), 1200.0);   // net salary plus back pay
    EXPECT_DOUBLE_EQ(a(r, "M3WCIF"), 18.0);
    EXPECT_DOUBLE_EQ(double(payrun().pptwcifpay[2]), 1200.0);
    EXPECT_DOUBLE_EQ(double(payrun().pptwciflevy[2]), 0.0);   // one council in use
    EXPECT_DOUBLE_EQ(controls().emp.wcifamt, 1200.0);

    // Employment type "N": no WCIF.
    base();
    // Set again because base() has put the rate back to 0. With a zero rate the levy would be nil
    // anyway and the employment type would not be tested.
    c.companywcif = 1.5;
    c.p6etype = N;
    mtdprepare();
    r = row();
    EXPECT_DOUBLE_EQ(a(r, "M3WCIFAMT"), 0.0);
    EXPECT_DOUBLE_EQ(a(r, "M3WCIF"), 0.0);
}

TEST_F(MtdRecord, ControlAccumulatorsOfTheEmployee)
{
    Context& c = ctx();
    c.m1days = 22;
    payemp().daysworked = 22;
    payemp().p2ben = 100;
    mtdprepare();
    // Every figure is added twice, to the employee's pay point column and to the company column,
    // and both must agree. Column 1, another pay point, is checked below to have received nothing.
    for (int index : {2, companycolumn()}) {
        EXPECT_DOUBLE_EQ(double(codetotal(0, index).aamt), 1000.0) << index;
        EXPECT_DOUBLE_EQ(double(codetotal(0, index).aqty), 22.0) << index;
        EXPECT_EQ(codetotal(0, index).anum, 1) << index;
        EXPECT_DOUBLE_EQ(double(codetotal(408, index).aamt), 100.0) << index;
        EXPECT_DOUBLE_EQ(double(codetotal(410, index).aamt), 1000.0) << index;
        EXPECT_EQ(codetotal(410, index).dnum, 1) << index;
    }
    EXPECT_EQ(codetotal(0, 1).anum, 0);
}

TEST_F(MtdRecord, ShortUpdateEditsTheRowOrInsertsIt)
{
    PayGen& g = paygen();
    g.gross = 1000;
    g.otherdedns = 30;
    g.dedns = 20;
    g.paye = 150;
    // With no row to edit the short update inserts one. It works out the totals itself: deductions
    // 150 + 30 + 20 = 200, net 1,000 - 200 = 800.
    ASSERT_TRUE(writemtdshort());   // no row yet
    QVariantMap r = row();
    EXPECT_DOUBLE_EQ(a(r, "M3TOTDEDNS"), 200.0);
    EXPECT_DOUBLE_EQ(a(r, "M3NET"), 800.0);
    EXPECT_DOUBLE_EQ(a(r, "M3SALARY"), 1000.0);
    EXPECT_DOUBLE_EQ(a(r, "M3NETSAL"), 1000.0);

    mtdprepare();
    ASSERT_DOUBLE_EQ(a(row(), "M3MANDEV"), 10.0);
    // The net must follow from the new deductions, 1,000 - (100 + 30 + 20) = 850, and not from the
    // net pay register, which still holds 800.
    g.paye = 100;
    ASSERT_TRUE(writemtdshort());
    r = row();
    EXPECT_EQ(rows(), 1);
    EXPECT_DOUBLE_EQ(a(r, "M3PAYE"), 100.0);
    EXPECT_DOUBLE_EQ(a(r, "M3NET"), 850.0);
    EXPECT_DOUBLE_EQ(a(r, "M3MANDEV"), 10.0);   // the rest of the row stays
}

// The short update carries the contributions the pay deducts: for leave paid one period ahead,
// those of two periods, as the full update writes them.
TEST_F(MtdRecord, ShortUpdateOfLeavePaidAheadCarriesTheContributionsOfEveryPeriodCovered)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.m2lveperiods = 1;
    e.m2pensione = 55.55;
    c.m2medaide = 30.25;
    e.m2fune = 3.15;
    e.m2nssae = 45.00;
    e.m2nece = 12.35;
    mtdprepare();
    const QVariantMap full = row();
    // Runs on the registers that the full update has already worked with, so the doubling must not
    // be applied again: pension stays 111.10 and does not become 222.20.
    ASSERT_TRUE(writemtdshort());
    const QVariantMap shortrow = row();
    const struct {
        const char* field;
        double value;
    } cases[] = {{"M3PENSIONE", 111.10}, {"M3MEDAIDE", 60.50}, {"M3FUNE", 6.30}, {"M3NSSAE", 90.00}, {"M3NECE", 24.70}};
    for (const auto& k : cases) {
        EXPECT_DOUBLE_EQ(a(shortrow, k.field), k.value) << k.field;
        // Checked against the full row as well as the fixed value, so that the two ways of writing
        // the row cannot drift apart.
        EXPECT_DOUBLE_EQ(a(shortrow, k.field), a(full, k.field)) << k.field;
    }
}

TEST_F(MtdRecord, FailedPostIsNotedForTheRun)
{
    // The table refuses this employee's row.
    exec(QStringLiteral("alter table qvmtd add constraint qvmtd_refuse check (m3number <> '00001')"));
    // The constraint has to be in force before the write. The refusal then comes back as false
    // plus one noted failure with the employee's number, and does not stop the test with an error.
    commit();
    EXPECT_FALSE(writemtd());
    ASSERT_EQ(paygen().failures.size(), 1);
    EXPECT_TRUE(paygen().failures.first().contains(kMtdPostError + QStringLiteral("00001")))
        << paygen().failures.first().toStdString();
}

TEST_F(MtdRecord, ClearWorkValuesClearsTheMonthToDateValues)
{
    // The tax year decides which bonus limits are set again, so it must be chosen before the call.
    ctx().c2taxyear = 2022;
    payemp().mtd.mandev = 10;
    payemp().mtd.pensione = 5;
    qv::clearworkvalues();
    EXPECT_EQ(double(payemp().mtd.mandev), 0.0);
    EXPECT_EQ(double(payemp().mtd.pensione), 0.0);
    EXPECT_EQ(double(payemp().bonuslimit2), 500000.0);   // the year's bonus limits are set again
}

TEST_F(MtdRecord, WriteBackOfACurrentEmployeeWritesTheRowBeforeTheMaster)
{
    Context& c = ctx();
    e51locatemaster();
    ASSERT_EQ(c.foundflag, Y);
    c.m1current = Y;
    c.p7flag99 = N;
    // Given after the master has been located, so that the levy base is 1,000 whatever salary the
    // master row holds.
    c.m1salary = 1000;
    c.netsal = 1000;
    PayGen& g = paygen();
    g.callmode = QStringLiteral("C");
    g.currentpay = Y;
    g.m1status = N;
    g.m1medmember = N;
    // The write-back reaches these steps through calls registered by name. The two that post the
    // row are bound to the real functions, and the payment and payslip steps are empty because
    // this test does not look at them.
    installWriteBackCall(QStringLiteral("writemtd"), [] { mtdprepare(); });
    installWriteBackCall(QStringLiteral("shortmtd"), [] { writemtdshort(); });
    installWriteBackCall(QStringLiteral("netpaypayment"), [] {});
    installWriteBackCall(QStringLiteral("payslipextralines"), [] {});
    qv::writeback();
    const QVariantMap r = row();
    ASSERT_FALSE(r.isEmpty());
    EXPECT_DOUBLE_EQ(a(r, "M3GROSS"), 1000.0);
    EXPECT_DOUBLE_EQ(a(r, "M3MANDEV"), 10.0);
    // One employee counted once: the write-back must run the posting a single time, or this count
    // and the amounts beside it would double.
    EXPECT_EQ(codetotal(0, 2).anum, 1);
    EXPECT_TRUE(paygen().failures.isEmpty()) << paygen().failures.join('\n').toStdString();
}

// The counts after the write-back take the figures of the row just written without reading it
// back: they are the figures the row gives back, and a later write of the row, another employee's
// row or a rolled-back write is never taken for them.
class WrittenMtdFigures : public MtdRecord {
protected:
    void SetUp() override
    {
        MtdRecord::SetUp();
        // Starts the pay point's counts from nothing, so that the gross and net read below come
        // from this test's employee alone.
        clearcompanyaccum();
    }
    static double rtgross() { return double(cototsaccum(2)[cot::c7rtgross]); }
    static double rtnet() { return double(cototsaccum(2)[cot::c7rtnet]); }
};

TEST_F(WrittenMtdFigures, AreTheFiguresTheTableKeeps)
{
    // A gross kept to one decimal and a net in single precision.
    exec(QStringLiteral("alter table qvmtd drop m3gross"));
    // The narrower types make the table change what it is given: 1000.37 is kept as 1000.4, and
    // 800.13 has no exact single-precision value. Figures taken straight from the registers would
    // therefore differ from the row.
    exec(QStringLiteral("alter table qvmtd add m3gross numeric(15, 1)"));
    exec(QStringLiteral("alter table qvmtd drop m3net"));
    exec(QStringLiteral("alter table qvmtd add m3net float"));
    commit();
    dm().ibquorin.forgetMeta();
    paygen().gross = 1000.37;
    paygen().netpay = 800.13;
    mtdprepare();
    addcountcategories();
    const QVariantMap r = row();
    ASSERT_DOUBLE_EQ(a(r, "M3GROSS"), 1000.4);
    // Makes sure that single precision really altered the net; otherwise the comparison below
    // could not tell the stored figure from the register.
    ASSERT_NE(a(r, "M3NET"), 800.13);
    // Exact equality is intended, without the tolerance used elsewhere, because the counts must
    // hold the very value the row gives back.
    EXPECT_EQ(rtgross(), a(r, "M3GROSS"));
    EXPECT_EQ(rtnet(), a(r, "M3NET"));
}

TEST_F(WrittenMtdFigures, GiveWayToTheShortUpdateOfTheRow)
{
    mtdprepare();
    // The full posting left 1,000 and 800 behind. After the short update the counts must use 900
    // and 900 - (150 + 50) = 700, though the net pay register still says 800.
    paygen().gross = 900;
    ASSERT_TRUE(writemtdshort());
    addcountcategories();
    EXPECT_DOUBLE_EQ(rtgross(), 900.0);
    EXPECT_DOUBLE_EQ(rtnet(), 700.0);   // the short update's net: the gross less its deductions
}

TEST_F(WrittenMtdFigures, BelongToTheEmployeeAndTheTransactionThatWroteThem)
{
    insertRow(QStringLiteral("QVMTD"), {{"M3COMP", "ABC"}, {"M3NUMBER", "00002"}, {"M3GROSS", 700}, {"M3NET", 600}});
    commit();
    mtdprepare();
    // Only the employee number changes between the posting and the count. The figures just written
    // are those of 00001, so the count has to read the row of 00002.
    ctx().m1number = QStringLiteral("00002");
    addcountcategories();
    EXPECT_DOUBLE_EQ(rtgross(), 700.0);
    EXPECT_DOUBLE_EQ(rtnet(), 600.0);
    // Removes the row committed by the first half; otherwise it would still be there after the
    // rollback and the zeros below would not hold.
    exec(QStringLiteral("delete from qvmtd where m3comp = 'ABC' and m3number = '00001'"));
    commit();

    // Written in a run that is rolled back: the employee has no row.
    base();
    clearcompanyaccum();
    {
        // Nothing commits inside this block, so leaving it rolls the posting back. row() and
        // rows() must not be called in here, since both commit.
        RunTransaction run;
        mtdprepare();
    }
    addcountcategories();
    EXPECT_DOUBLE_EQ(rtgross(), 0.0);
    EXPECT_DOUBLE_EQ(rtnet(), 0.0);
    EXPECT_EQ(rows(), 1);   // employee 00002's row only
    EXPECT_TRUE(paygen().failures.isEmpty()) << paygen().failures.join('\n').toStdString();
}

} // namespace
